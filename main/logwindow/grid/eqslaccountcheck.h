#pragma once

#include <QString>

namespace velorin {

struct Globals;

// What the opened eQSL account text ("user|password", or a password alone)
// holds.
struct EqslAccountParts
{
    bool hasUser = false;
    bool hasPassword = false;
    bool operator==(const EqslAccountParts &) const = default;
};
EqslAccountParts EqslAccountOf(const QString &opened);

// Whether the held (sealed) eQSL account has a password; it is opened once
// per change of what is held, not at every refresh of the menus.
class EqslAccountCheck
{
public:
    explicit EqslAccountCheck(const Globals &g) : m_g(g) {}
    // A password stored without a user counts, as the upload reads it.
    bool passwordSet();

private:
    const Globals &m_g;
    QString m_seen;
    bool m_known = false;
    EqslAccountParts m_parts;
};

} // namespace velorin
