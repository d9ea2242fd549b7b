#pragma once

#include "main/spots/rules/alertmailer.h"

#include <functional>
#include <optional>

namespace velorin::spots::fakes {

// The alert mailer's hooks as a test sets them: nothing posted or told
// unless set, the store's mail settings unless `settings` holds others.
struct TestMailerHooks final : AlertMailer::Hooks
{
    struct
    {
        std::function<void(const QString &address, const QString &body)> postMessage;
        std::function<void(const QString &text)> mailFailed;
        std::optional<MailSettings> settings;
    } on;

    void postMessage(const QString &address, const QString &body) override
    {
        if (on.postMessage)
            on.postMessage(address, body);
    }
    void mailFailed(const QString &text) override
    {
        if (on.mailFailed)
            on.mailFailed(text);
    }
    MailSettings mailSettings(const QString &mailHost, const QString &myAddress) override
    {
        return on.settings ? *on.settings : AlertMailer::Hooks::mailSettings(mailHost, myAddress);
    }
};

} // namespace velorin::spots::fakes
