#pragma once

#include "main/core/widgets/windowhelpers.h"

#include "main/awards/wasaward.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QWidget>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTableView;
class QUrl;

namespace velorin {
struct Globals;
}
namespace velorin::printing {
class PreviewPane;
}

namespace velorin::awards {

class AwardWindowFrame;

// What the WAS award window asks of the rest of the program.
class Form87Services
{
public:
    virtual ~Form87Services() = default;
    // Makes the call the focus call and shows the log window.
    virtual void displayContacts(const QString &call) = 0;
    // Opens a file in the desktop's program for it (the filled form).
    virtual bool openUrl(const QUrl &url) = 0;
    // A message box (icon a QMessageBox::Icon).
    virtual void message(const QString &text, int icon) = 0;
};

// The 50 state rows of WAStemp as the grid shows them; confirmed rows grey.
class WasRowsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        StateColumn,
        NameColumn,
        CallColumn,
        DateColumn,
        BandColumn,
        ModeColumn,
        ConfirmedColumn,
        ColumnCount
    };
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const QVector<WasRow> &rows() const { return m_rows; }
    void setRows(const QVector<WasRow> &rows);

private:
    QVector<WasRow> m_rows;
};

// "WAS Award": one contact against each of the 50 states for a chosen WAS
// award and endorsement, kept in the award links; the record sheet and the
// application form.
class Form87 : public QWidget, public ToolDispatch
{
    Q_OBJECT

public:
    Form87(Globals &g, std::unique_ptr<Form87Services> services, QWidget *parent = nullptr);
    ~Form87() override;

    // The window's events.
    void Form_Activate();
    void Combo1_GotFocus();
    void Combo1_Click();
    void Combo2_Click();
    void Command1_Click();
    void ToolClick(const QString &tool);
    bool knowsTool(const QString &name) const override;
    void BandOpening(const QString &band);
    void Grid_CellButton(int row);
    void List1_Click(int index);
    void Grid_RightButton(int row, const QPoint &globalPos);

    // The award links and the rows.
    qint32 GetWasAwardRef();
    void LoadWasSelections(qint32 slot);
    void SaveWasSelections();
    void AutoSelectWasQsos();
    void ClearWasSelections(bool rebind);
    void RemoveUnconfirmedWasQsos(bool rebind);
    void ShowWasCounts();
    void EnableWasTools(bool normal);

    // Output.
    int SelectWasSheetRows();
    void CreateDoc();
    void FillWasApplicationForm();

    const QVector<WasRow> &rows() const { return m_model->rows(); }
    QComboBox *awardBox() const { return m_combo1; }
    QComboBox *endorsementBox() const { return m_combo2; }
    QListWidget *contactList() const { return m_list; }
    QTableView *grid() const { return m_grid; }
    QAction *tool(const QString &name) const { return m_tools.value(name); }
    QMenu *band(const QString &name) const { return m_bands.value(name); }
    QLabel *panel(int number) const { return m_panels.value(number - 1); }
    QPushButton *autoSelectButton() const { return m_command1; }
    printing::PreviewPane *prt1() const { return m_prt1; }
    QString rememberedAward() const { return m_award; }
    QString rememberedBand() const { return m_band; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    QAction *addTool(QMenu *band, const char *name, const char *caption, bool check = false);
    // All Logs with no log chosen: the search counts the current log, and
    // the operator is told once for the search he asked for.
    void tellWhenNoLogsChosen() const;
    void fillEndorsements(const QString &award);
    bool allLogs() const;
    LogScope scope() const;
    WasSearch search() const;
    QVector<WasContact> contacts(const QString &state, bool unconfirmed);
    void setRows(const QVector<WasRow> &rows);
    // The rows, when there are any, changed by `edit`, and the counts anew.
    void editRows(void (*edit)(QVector<WasRow> &rows));
    void layOut();
    void notice(const QString &text) const;
    void showCounts(const WasCounts &counts);

    Globals &m_g;
    const std::unique_ptr<Form87Services> m_s;
    AwardWindowFrame *m_frame = nullptr;
    WasRowsModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_command1 = nullptr;
    QLabel *m_label1 = nullptr;
    QComboBox *m_combo1 = nullptr;
    QLabel *m_label2 = nullptr;
    QComboBox *m_combo2 = nullptr;
    QMenuBar *m_bar = nullptr;
    QMenu *m_popup = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QList<QLabel *> m_panels;
    QProgressBar *m_progress = nullptr;
    printing::PreviewPane *m_prt1 = nullptr;
    QHash<QString, QAction *> m_tools;
    QHash<QString, QMenu *> m_bands;
    QStringList m_digitalModes;
    QStringList m_phoneModes;
    QString m_award; // the award and endorsement WAStemp holds
    QString m_band;
    bool m_loading = true;
    bool m_refilling = false;
    bool m_foundConfirmed = false;
    // The slot whose stored choices the last load could not read.
    std::optional<qint32> m_unreadSlot;
    int m_listRow = -1;
    QList<QStringList> m_sheetBody;
    struct BottomRow
    {
        int command1Left = 1530, label1Left = 2825, combo1Left = 3475, label2Left = 4890;
        int combo2Left = 5085, top = 2475, gridHeight = 2400;
    } m_bottom;

public:
    const BottomRow &bottomRow() const { return m_bottom; }
};

} // namespace velorin::awards
