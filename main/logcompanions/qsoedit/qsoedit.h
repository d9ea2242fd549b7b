#pragma once

#include "main/core/widgets/windowhelpers.h"

#include "main/core/widgets/activationwatch.h"
#include "main/logcompanions/qsoedit/callfacts.h"
#include "main/logcompanions/qsoedit/qsoeditrows.h"

#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>
#include <utility>

class QAction;
class QKeyEvent;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QToolBar;
class QToolButton;

namespace velorin {

class Form23;
class LogViewState;
class LogGrid;
class QsoEditModel;
struct Globals;

// What QSO Edit reaches outside itself, implemented by the program.
class QsoEditServices
{
public:
    virtual ~QsoEditServices() = default;
    // The log window in use (the child or its outside twin), asked afresh.
    virtual Form23 *logWindow() = 0;
    virtual const CallFacts &facts() = 0;
    // Message boxes over `parent`, title "Velorin"; tests answer them. The
    // log window's own boxes, or the program's without one.
    virtual int messageBox(QWidget *parent, const QString &text, int icon, int buttons);
    // Shows the delete confirmation over `parent`; true when the contact
    // may go.
    virtual bool deleteConfirmation(Globals &g, QWidget *parent);
    // The Prefix Grid: entity number (0 for no pick) and country.
    virtual std::pair<qint16, QString> pickEntity(const QString &wpx) = 0;
    // The QSL manager picked from GoList for a call.
    virtual QString goListManager(const QString &call) = 0;
};

// "QSO Edit": one contact of the log window as a Field/Data grid with its
// comment, saved back, stepped through the log, looked up and deleted.
class Form34 : public QDialog, private WindowKeys, public ToolDispatch
{
    Q_OBJECT

public:
    // `view` is the log window's: the field row to start on is kept there.
    Form34(Globals &g, LogViewState &view, std::unique_ptr<QsoEditServices> services,
           QWidget *parent = nullptr);
    ~Form34() override;

    // State other windows read or set.
    QString tState, tCounty, sWPX, sCall, sDXManager, sNewCountry;
    qint16 iNewDXCC = 0;
    bool bBusy = false;
    bool bQSOChanged = false;
    QsoEditRows aQSOData;

    void LoadQSOGrid();
    bool SaveQSOEdits();
    QString CheckQsoFields();
    void SetQsoFieldValue(const QString &caption, const QVariant &value);

    void OK();
    void NextQSO();
    void PreviousQSO();
    void PickDXCCNumber();
    void DeleteShownContact();
    void DeleteAllListedContacts();
    void DeleteSelectedContacts();
    void FillFromCallLookup();
    // A toolbar tool by name: the open pop-up is committed first.
    void toolClicked(const QString &name);
    bool knowsTool(const QString &name) const override;
    // The pop-up of the current Data cell, as its cell button opens it.
    void openPicker();
    // Closes the open pop-up and takes its value into the Data cell (after
    // a scroll of the grid, a QSL address only when it changed).
    void commitPicker(bool scrolled = false);

    QTableView *grid() const { return m_grid; }
    QAction *tool(const QString &name) const { return m_tools.value(name); }
    QMenu *popupBand() const { return m_popup; }
    int currentFieldRow() const;

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool windowKeyPressed(QKeyEvent &event) override;
    bool windowKeyReleased(QKeyEvent &event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitToFields();
    Form23 *logWindow() const;
    LogGrid *logGrid() const;
    int message(const QString &text, int icon, int buttons) const;
    void speak(const QString &text) const;
    bool speechOn() const;
    void buildWindow();
    void fillCounties(const QString &state, const QString &select);
    void showAdifFields(qint64 id);
    void moveToFieldRow(int row);
    void setCell(int row, const QString &text);
    void markEdited() { bQSOChanged = true; }
    void cellEdited(int row);
    void currentFieldChanged();
    void placeCellButton();
    void stepContact(int direction);
    void afterDelete(qint64 keepId, bool requery, const QStringList &deletedCalls);
    void refreshLogWindow(qint64 id);
    void setStepCaption();
    void listChosen(QListWidget *list);
    bool altKey(QKeyEvent *key, bool release);
    void setText2Roles(bool inBox);

    Globals &m_g;
    LogViewState &m_logView;
    const std::unique_ptr<QsoEditServices> m_s;
    QsoEditModel *m_model = nullptr;
    QToolBar *m_bar = nullptr;
    QMenu *m_popup = nullptr;
    QHash<QString, QAction *> m_tools;
    QTableView *m_grid = nullptr;
    QToolButton *m_cellButton = nullptr;
    QPlainTextEdit *m_comment = nullptr;
    QLabel *m_adifLabel = nullptr;
    QTableWidget *m_adifFields = nullptr;
    int m_adifExtraHeight = 0; // the room the ADIF fields added to the window
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QListWidget *m_modes = nullptr;      // List1
    QListWidget *m_flags = nullptr;      // List2
    QListWidget *m_counties = nullptr;   // List3
    QPlainTextEdit *m_address = nullptr; // Text2
    // The row the open picker stands under: its choice goes there, wherever
    // the grid's current row has moved meanwhile.
    int m_pickerRow = -1;
    int pickerRow() const;
    int m_pressedAltKey = 0;
    bool m_loading = false;
    // The contact the rows were loaded from: saves and the single delete go
    // to it, wherever the log grid's current row has gone meanwhile.
    qint64 m_shownId = -1;
};

// Shows QSO Edit modally over the log window in use; false when no log
// window has a query to edit.
bool OpenQsoEdit(Globals &g, std::unique_ptr<QsoEditServices> services, QWidget *parent);

} // namespace velorin
