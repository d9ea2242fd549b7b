#pragma once

#include <QtGlobal>

namespace velorin {

// The telnet node in use: its number among the four stored addresses, 1 to 4
// (a setting; 0 or out of range before any was chosen).
class TelnetNodeChoice
{
public:
    qint16 current() const { return m_current; }
    void choose(qint16 node) { m_current = node; }

private:
    friend struct TelnetNodeFields;

    qint16 m_current = 0; // "TelnetCurrentURL"
};

} // namespace velorin
