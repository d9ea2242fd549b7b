#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace velorin {
class LogViewState;
}

namespace velorin {

// What the log dialogs reach of the main window and the log window,
// implemented by the program.
class LogFileServices
{
public:
    virtual ~LogFileServices() = default;
    // The main window's caption for the current log.
    virtual void updateMainCaption() = 0;
    // The main window's next tick opens the preferred log window (bStartLogEdit).
    virtual void startLogEdit() = 0;
    // The open log window's LogAllContacts; nothing while none is open.
    virtual void logAllContacts() = 0;
    // What the log window shows (whether one is open, All Contacts).
    virtual LogViewState &logView() = 0;
    // The contacts selected in the open log window's grid, in selection
    // order; none while no log window is open.
    virtual QList<qint64> selectedContacts() = 0;
    // Message boxes over `parent` under `title` (icon and buttons as
    // QMessageBox takes them); tests answer them.
    virtual int messageBox(QWidget *parent, const QString &title, const QString &text, int icon,
                           int buttons);
};

} // namespace velorin
