#pragma once

#include <QtGlobal>

namespace velorin {

// The phone link's listener as the settings see it.
class PhoneLinkState
{
public:
    // Non-zero while the link's server socket is active: listening, or
    // serving a phone.
    virtual qint32 GetMobileStatus() const = 0;

protected:
    ~PhoneLinkState() = default;
};

} // namespace velorin
