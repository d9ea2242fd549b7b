#pragma once

#include "main/logcompanions/findqso/findcriteria.h"
#include "main/logcompanions/findqso/qslstamp.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace velorin {

class LogGrid;
class LogWindowPort;
struct Globals;

namespace findqso {

// "Find QSO": narrows the log window's grid to the contacts that match a
// search, steps through them and stamps a QSL status on the current one.
// It keeps no result list: the grid's query is the result.
class Dialog8 : public QDialog
{
    Q_OBJECT

public:
    Dialog8(Globals &g, LogWindowPort &log, QWidget *parent = nullptr);

    // The buttons' actions.
    void Find();
    void Next();
    void Previous();
    void ToggleAdvanced();
    void SetPN();
    void Save();
    // Done: asks about an unwritten stamp, then closes (Cancel keeps it open).
    void Done();

    // What the search fields say now.
    FindFields fields() const;
    QslStamp stamp() const;
    bool qslChanged() const { return m_qslChanged; }
    bool advancedOpen() const;

    void reject() override; // Esc is Done

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void loadState();
    void placeOnScreen();
    void setAdvanced(bool open);
    LogGrid &grid() const;
    int rowCount() const;
    void emptySelection();
    void showFoundCount();
    void stepButtons();
    void selectCallText(int length);
    // Focus into the call box with its text chosen over `length` characters.
    void focusCall(int length);
    bool writeStamp(); // false when the database refused it
    void finishClosing();
    int message(const QString &text, int icon, int buttons) const;

    Globals &m_g;
    LogWindowPort &m_log;
    bool m_qslChanged = false;
    bool m_selectionEmptied = false;
    bool m_closing = false;
    int m_focusSelection = 20; // what the call box's next focus selects

    QLabel *m_callLabel = nullptr;
    QLineEdit *m_call = nullptr;
    QRadioButton *m_whole = nullptr, *m_firstPart = nullptr, *m_anywhere = nullptr;
    QGroupBox *m_advanced = nullptr;
    QLineEdit *m_after = nullptr, *m_before = nullptr, *m_comment = nullptr;
    QComboBox *m_band = nullptr, *m_mode = nullptr, *m_continent = nullptr;
    QComboBox *m_qslSentWanted = nullptr, *m_qslReceivedWanted = nullptr;
    QComboBox *m_qslSent = nullptr, *m_qslReceived = nullptr;
    QCheckBox *m_export = nullptr;
    QPushButton *m_find = nullptr, *m_next = nullptr, *m_previous = nullptr;
    QPushButton *m_more = nullptr, *m_done = nullptr, *m_setPN = nullptr, *m_save = nullptr;
    QStatusBar *m_status = nullptr;
    QLabel *m_count = nullptr;
};

// Shows Find QSO modally over the log window; true when it was shown.
bool ShowFindQso(Globals &g, LogWindowPort &log);

} // namespace findqso
} // namespace velorin
