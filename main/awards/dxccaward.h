#pragma once

#include "main/core/widgets/windowhelpers.h"

#include "main/awards/awardviewstate.h"
#include "main/awards/awardwindowlayout.h"
#include "main/awards/dxccawardcontroller.h"
#include "main/awards/recordsheet.h"

#include <QDate>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTableView;
class QTimer;
class QUrl;

namespace velorin::printing {
class PreviewPane;
class PrintSurface;
} // namespace velorin::printing

namespace velorin::awards {

// What the award window asks of the rest of the program.
class Form70Services
{
public:
    virtual ~Form70Services() = default;
    // Opens a window through the main window's openers ("OpenEntityEditor",
    // "OpenAdvancedLog").
    virtual bool openWindow(const QString &opener) = 0;
    // The log window forgets a list it waits to show for an award window:
    // the log is wanted on the focus call instead.
    virtual void dropLogTextQuery() = 0;
    // The Entity Editor, modal, on the entity of `prefix`.
    virtual void editEntity(const QString &prefix) = 0;
    // Opens a file in the desktop's program for it (the filled forms).
    virtual bool openUrl(const QUrl &url) = 0;
    // The keys every window passes on (radio choice, messages, Escape,
    // help); true when the key was taken.
    virtual bool handleFunctionKey(const QKeyEvent &key) = 0;
    // The DXCC number of a call's prefix, as decimal text.
    virtual QString quickDxccNumber(const QString &call) = 0;
    // The Composite Award Selection, modal, for the window's view ticks: its
    // choice, nothing on Cancel.
    virtual std::optional<QString> chooseCompositeAwards(const QString &current,
                                                         AwardView view) = 0;
};

// "DXCC Award": one DXCC category at a time with its entities, chosen
// contacts and marks, the log view of submitted contacts, the DXCC order
// preview, the record sheets, the status printout and the application
// forms. The data behind it is the DxccAwardController.
class Form70 : public QWidget, private AwardWindowHooks, public ToolDispatch
{
    Q_OBJECT

public:
    Form70(Globals &g, std::unique_ptr<Form70Services> services, QWidget *parent = nullptr);
    ~Form70() override;

    DxccAwardController &award() const { return *m_award; }
    // How the window talks to the operator (tests answer in his place).
    void setPrompts(std::shared_ptr<AwardPrompts> prompts);
    // The date the marks and forms take; today unless set.
    void setToday(const QDate &today);

    // Public members of the form.
    QString sActiveAwards() const { return m_award->activeAwards(); }
    void setActiveAwards(const QString &awards) { m_award->setActiveAwards(awards); }
    QString sCurrentLog() const { return m_currentLog; }
    bool bBypass = false;

    // The window's events.
    void Form_Activate();
    void Command1_Click();
    void Check1_Click();

    // The views and the menu states.
    void RefreshAwardGrid();
    void SetAwardViewTools();
    void SetCompositeViewTools();
    void SetLogViewTools();
    void EnableDxccTools(bool bEnable);
    void ShowDxccOrderPreview();
    void ApplyWorkedEntitiesView();
    void RemoveSubmittedStatus(bool clearAll);

    // The menu bar and the grids' pop-up menu: what is set before a band
    // opens, and the commands by tool name.
    void prepareBand(const QString &band);
    void runTool(const QString &tool);
    bool knowsTool(const QString &name) const override;
    void preparePopup();
    void runPopupTool(const QString &tool);
    QAction *tool(const QString &name) const { return m_tools.value(name); }

    // Output.
    // The record sheet's rows; -1 when the table cannot be read.
    int SelectDxccSheetRows();
    void CreateDoc();
    void FillDxccApplicationForm(int choice);
    void Printme70(QTableView *grid);
    void SetupPrinter();
    // The last status printout's window (tests).
    printing::PreviewPane *statusPrintout() const;

    // One tick of Timer1: the grid follows the focus call's entity.
    void lookupTick();

    // Width, height, left and top of the window in twips (its sub-window
    // when it has one).
    int twipsWidth() const;
    int twipsHeight() const;
    int twipsLeft() const;
    int twipsTop() const;
    AwardWindowLayout layout() const { return m_layout; }
    printing::PrintSurface *prt1() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    QAction *addTool(QMenu *band, const char *name, const char *caption, bool check = false);
    void wireAward();
    void restoreView();
    void place();
    void applyLayout();
    QWidget *host() const;
    bool keyDown(QKeyEvent *key);
    // The menu bar tool an Alt key runs or opens (Alt+C, V, M, P); null for
    // any other key.
    QAction *altKeyTool(int key) const;

    bool checked(const char *tool) const;
    void setChecked(const char *tool, bool on);
    void setEnabledTool(const char *tool, bool on);
    void pushViewFlags();
    void pullViewFlags();
    ViewFlags viewFlags() const;
    void setColumnShown(int column, bool shown);
    void setColumnCaption(int column, const QString &caption);
    int currentEntityRow() const;
    void rememberCurrentLink();
    void goToCallLink();
    void hidePrt1();
    bool busy() const;
    void notice(const QString &text, QMessageBox::Icon icon) const;
    QMessageBox::StandardButton ask(const QString &text) const;
    QDate today() const;
    QString awardFolderFile(const QString &name) const;
    std::optional<QString> chooseComposite();

    // Commands.
    void getEntities(bool worked);
    void closeSheet();
    void markRows(const QString &command);
    bool editEntity();
    void toggleColumn(const QString &tool);
    void submitLogViewContact();
    void showLogForCall();
    void printVisibleGrid();
    void deleteKey();
    // What the award data asks of the window.
    void setAwardMenuStates() override;
    void setCompositeMenuStates() override;
    void setLogViewMenuStates() override;
    void refreshAwardGrid() override;
    void enableLookupTimer() override;
    void clearOrderPreview() override;
    void removeSubmittedStatus() override;
    void chooseCompositeAwards() override;
    // Which rows of the entity table the grid shows after a re-selection.
    enum class EntitySelection { Normal, Composite, OrderPreview };
    void reselectEntities(EntitySelection selection);
    void finishRemoval(int firstVisible, int currentRow);

    Globals &m_g;
    const std::unique_ptr<Form70Services> m_s;
    DxccAwardController *m_award;
    std::shared_ptr<AwardPrompts> m_prompts;
    QDate m_today;

    QWidget *m_client = nullptr;
    EntityGrid *m_grid1 = nullptr;
    LogViewGrid *m_grid2 = nullptr;
    printing::PreviewPane *m_prt1 = nullptr;
    QComboBox *m_combo1 = nullptr;
    QLabel *m_label1 = nullptr;
    QCheckBox *m_check1 = nullptr;
    QPushButton *m_command1 = nullptr;
    QPushButton *m_command2 = nullptr;
    QProgressBar *m_bar = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QList<QLabel *> m_panels;
    QMenuBar *m_activeBar2 = nullptr;
    QMenu *m_activeBar1 = nullptr;
    QHash<QString, QAction *> m_tools;
    QHash<QString, QMenu *> m_bands;
    QTimer *m_timer1 = nullptr;
    printing::PrintSurface *m_gridPrintSettings = nullptr;
    QPointer<printing::PreviewPane> m_printout;

    AwardWindowLayout m_layout;
    QString m_currentLog;
    Form70SavedState m_saved;
    bool m_firstActivation = true;
    bool m_placed = false;
    bool m_activating = false;
    // The key last taken at the control with the focus: the window does not
    // take it again when the control passes it up.
    const QKeyEvent *m_keySeen = nullptr;
    QPointer<QWidget> m_keySeenAt;
    QString m_lastFocusCall;
    DxccSheet m_sheet = DxccSheet::Standard;
    QVector<EntityRow> m_sheetRows;
};

} // namespace velorin::awards
