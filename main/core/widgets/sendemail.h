#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "main/core/mailclient.h"

class QObject;

namespace velorin {

// How SendEmail asks for a missing recipient; empty members use dialogs.
struct MailPrompts
{
    std::function<std::optional<QString>(const QString &preset)> askRecipient; // nothing: Cancel
    std::function<void(const QString &message)> notFound;
};

// What became of a mail: "ok", "" when no recipient was given, or why it
// failed; and the recipient, as typed when the operator was asked.
struct MailOutcome
{
    QString result;
    QString recipient;
};

// Sends one plain-text mail with at most one attachment. Without a usable
// recipient the operator is asked first. The transfer runs on a thread of
// its own; `done` comes back on `context`'s thread (not at all when
// `context` is gone), and the window goes on taking input meanwhile: callers
// keep their command from starting a second mail until then.
void SendEmail(const QString &recipient, const QString &subject, const QString &body,
               const QString &attachment, const MailSettings &settings, QObject *context,
               std::function<void(const MailOutcome &outcome)> done,
               const MailPrompts &prompts = {});

} // namespace velorin
