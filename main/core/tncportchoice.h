#pragma once

#include <QString>
#include <optional>

namespace velorin {

// The serial port the packet TNC uses, "none" when it has none. The spot
// settings choose it; a radio set up on the same port takes it away, and so
// does a conflict found when the packet node opens. A setting, which the
// settings table fills at the start.
class TncPortChoice
{
public:
    // "none" while the port is let go to a radio this session.
    QString port() const { return released() ? QStringLiteral("none") : m_port; }
    bool none() const { return port() == QLatin1String("none"); }

    void choose(const QString &port)
    {
        m_port = port;
        m_released.reset();
    }
    // The TNC lets its port go to a radio for this run only: the stored
    // setting keeps the operator's port for the next start.
    void release() { m_released = m_port; }

private:
    bool released() const { return m_released && *m_released == m_port; }

    // The settings table fills and saves the stored value without telling
    // anyone; a new stored value ends the release.
    friend struct TncPortSettingField;

    QString m_port;
    std::optional<QString> m_released; // the port let go
};

} // namespace velorin
