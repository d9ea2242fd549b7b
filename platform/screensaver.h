#pragma once

#include <QDBusConnection>
#include <QString>

namespace velorin::platform {

// Keeps the desktop's screen saver from starting while an instance lives.
// The request goes through the desktop's inhibit call, so it never touches
// the user's own screen-saver setting and ends with the process even after
// a crash (the bus drops the inhibit with the connection).
class ScreenSaverInhibitor
{
public:
    static constexpr const char *Service = "org.freedesktop.ScreenSaver";
    static constexpr const char *Path = "/org/freedesktop/ScreenSaver";
    static constexpr const char *Interface = "org.freedesktop.ScreenSaver";

    ScreenSaverInhibitor(const QString &application, const QString &reason,
                         QDBusConnection bus = QDBusConnection::sessionBus());
    ~ScreenSaverInhibitor();
    ScreenSaverInhibitor(const ScreenSaverInhibitor &) = delete;
    ScreenSaverInhibitor &operator=(const ScreenSaverInhibitor &) = delete;

    // False when no desktop answered: then there is nothing to release.
    bool isActive() const { return m_cookie != 0; }
    uint cookie() const { return m_cookie; }
    void release();

private:
    QDBusConnection m_bus;
    uint m_cookie = 0;
};

} // namespace velorin::platform
