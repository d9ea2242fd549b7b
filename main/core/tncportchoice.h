#pragma once

#include <QString>

namespace velorin {

// The serial port the packet TNC uses, "none" when it has none. The spot
// settings choose it; a radio set up on the same port takes it away, and so
// does a conflict found when the packet node opens. A setting, which the
// settings table fills at the start.
class TncPortChoice
{
public:
    const QString &port() const { return m_port; }
    bool none() const { return m_port == QLatin1String("none"); }

    void choose(const QString &port) { m_port = port; }
    // The TNC lets its port go to a radio.
    void release() { m_port = QStringLiteral("none"); }

private:
    // The settings table fills the stored value without telling anyone.
    friend struct TncPortSettingField;

    QString m_port;
};

} // namespace velorin
