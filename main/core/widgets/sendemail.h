#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "main/core/mailclient.h"

namespace velorin {

// How SendEmail asks for a missing recipient; empty members use dialogs.
struct MailPrompts
{
    std::function<std::optional<QString>(const QString &preset)> askRecipient; // nothing: Cancel
    std::function<void(const QString &message)> notFound;
};

// Sends one plain-text mail with at most one attachment. Without a usable
// recipient the operator is asked; a recipient typed then is written back.
// Returns "ok", "" when no recipient was given, or why the mail failed. The
// window keeps painting while the server is reached.
QString SendEmail(QString &recipient, const QString &subject, const QString &body,
                  const QString &attachment, const MailSettings &settings,
                  const MailPrompts &prompts = {});

} // namespace velorin
