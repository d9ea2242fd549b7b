#pragma once

#include "main/logbook/import/messagebox.h"

#include <QWidget>
#include <functional>

class QListWidget;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace velorin {

struct Globals;
class LogViewState;

// The Log Update window: the warnings of the last LoTW import, whose LoTW
// values Repair copies into the contacts, and the confirmations without a
// contact in the current log.
class Form91 : public QWidget
{
    Q_OBJECT

public:
    // `importProgress`: the Import window's bar, which shows the reading of
    // the import log.
    // `view` is the log window's, which ShowInLog turns to the call's contacts.
    Form91(Globals &g, LogViewState &view, QProgressBar *importProgress = nullptr,
           QWidget *parent = nullptr);

    AskFunction messageBox;

    void Repair();
    void SelectAll(bool checked);
    void ShowInLog();

signals:
    // The log window is to show the call (the focus call is already set).
    void showInLog(const QString &call);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void updateStatus();
    int ask(const QString &text);

    Globals &m_g;
    LogViewState &m_logView;
    QTabWidget *SSTab1;
    QListWidget *List1;
    QListWidget *List2;
    QPushButton *Command1, *Command2, *Command3, *Command4, *Command5;
    QStatusBar *StatusBar1;
};

} // namespace velorin
