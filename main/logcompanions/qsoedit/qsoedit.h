#pragma once

#include "main/core/hookmembers.h"
#include "main/logcompanions/qsoedit/callfacts.h"
#include "main/logcompanions/qsoedit/qsoeditrows.h"

#include <QDialog>
#include <QHash>
#include <functional>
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
class LogGrid;
class QsoEditModel;
struct Globals;

// What QSO Edit reaches outside itself. Empty members fall back to the log
// window's own services or do nothing.
struct QsoEditServices
{
    // The log window in use (the child or its outside twin), asked afresh.
    std::function<Form23 *()> logWindow;
    CallFacts facts;
    // Message boxes, title "Velorin"; tests answer them.
    std::function<int(const QString &text, int icon, int buttons)> messageBox;
    // Shows the delete confirmation; it leaves its answer in iDeleteAnswer.
    std::function<void()> deleteConfirmation;
    // The Prefix Grid: entity number (0 for no pick) and country.
    std::function<std::pair<qint16, QString>(const QString &wpx)> pickEntity;
    // The QSL manager picked from GoList for a call.
    std::function<QString(const QString &call)> goListManager;
    using Members = MemberList<&QsoEditServices::logWindow, &QsoEditServices::facts,
                               &QsoEditServices::messageBox, &QsoEditServices::deleteConfirmation,
                               &QsoEditServices::pickEntity, &QsoEditServices::goListManager>;
    using Optional = MemberList<
        // Empty: the program's message box; tests answer.
        &QsoEditServices::messageBox,
        // Empty: the delete confirmation dialog; tests answer.
        &QsoEditServices::deleteConfirmation>;
};

// "QSO Edit": one contact of the log window as a Field/Data grid with its
// comment, saved back, stepped through the log, looked up and deleted.
class Form34 : public QDialog
{
    Q_OBJECT

public:
    Form34(Globals &g, QsoEditServices services, QWidget *parent = nullptr);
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
    void stepContact(int direction);
    void afterDelete(qint64 keepId, bool requery, const QStringList &deletedCalls);
    void refreshLogWindow(qint64 id);
    void setStepCaption();
    void listChosen(QListWidget *list);
    bool altKey(QKeyEvent *key, bool release);
    void setText2Roles(bool inBox);

    Globals &m_g;
    QsoEditServices m_s;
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
    int m_pressedAltKey = 0;
    bool m_loading = false;
};

// Shows QSO Edit modally over the log window in use; false when no log
// window has a query to edit.
bool OpenQsoEdit(Globals &g, QsoEditServices services, QWidget *parent);

} // namespace velorin
