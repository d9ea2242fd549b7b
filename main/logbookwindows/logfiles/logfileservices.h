#pragma once

#include "main/core/hookmembers.h"

#include <QList>
#include <QString>
#include <functional>

namespace velorin {

// What the log dialogs reach of the main window and the log window. A member
// left empty does nothing (the log window closed, no caption to refresh).
struct LogFileServices
{
    // The main window's caption for the current log.
    std::function<void()> updateMainCaption;
    // The main window's next tick opens the preferred log window (bStartLogEdit).
    std::function<void()> startLogEdit;
    // The open log window's LogAllContacts.
    std::function<void()> logAllContacts;
    // The contacts selected in the open log window's grid, in selection order.
    std::function<QList<qint64>()> selectedContacts;
    // Message boxes titled "Velorin" (icon and buttons as QMessageBox takes
    // them); tests answer them.
    std::function<int(const QString &text, int icon, int buttons)> messageBox;
    using Members = MemberList<&LogFileServices::updateMainCaption, &LogFileServices::startLogEdit,
                               &LogFileServices::logAllContacts, &LogFileServices::selectedContacts,
                               &LogFileServices::messageBox>;
    using Optional = MemberList<
        // Empty: the program's message box; tests answer.
        &LogFileServices::messageBox>;
};

} // namespace velorin
