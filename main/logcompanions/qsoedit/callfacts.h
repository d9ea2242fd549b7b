#pragma once

#include "main/core/hookmembers.h"

#include <QString>
#include <functional>

namespace velorin::calldata {
class PellumControl;
}

namespace velorin {

// What QSO Edit asks of the callsign control: a getter by its name
// ("GetCQZone", "GetCountryFromDXCC", ...) with its argument, answered as
// text, and the forgetting of cached answers before a look-up.
struct CallFacts
{
    std::function<QString(const QString &getter, const QString &argument)> ask;
    std::function<void()> forget;
    // Asks the callbook for a call without waiting; `ready` comes once it
    // has answered, and the getters then answer for that call at once.
    // Empty: the getters answer without a look-up.
    std::function<void(const QString &call, std::function<void()> ready)> lookUp;

    QString operator()(const QString &getter, const QString &argument) const
    {
        return ask ? ask(getter, argument) : QString();
    }
    using Members = MemberList<&CallFacts::ask, &CallFacts::forget, &CallFacts::lookUp>;
};

// The callsign control's getters behind CallFacts. An entity number that
// is not a 16-bit whole number answers an empty text.
CallFacts PellumCallFacts(calldata::PellumControl &pellum);

} // namespace velorin
