#pragma once

#include <QString>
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

// A pairing code shorter than this is soon found by trying codes: the
// operator is told when choosing one.
constexpr qsizetype ShortPairingCode = 6;
inline bool PairingCodeIsShort(const QString &code)
{
    return !code.isEmpty() && code.size() < ShortPairingCode;
}

} // namespace velorin
