#pragma once

#include "main/radio/rigconnector.h"

#include <QByteArray>
#include <QtGlobal>

namespace velorin::radio {

// The road of the radio server connectors made while it lives: the server's
// private socket (the program's own road) or the session bus, where
// dbus-monitor hears every call. The road before comes back with its end.
class RadioRoad
{
public:
    enum Road { Peer, Bus };

    explicit RadioRoad(Road road)
        : m_had(qEnvironmentVariableIsSet(RadioRoadVariable)), m_old(qgetenv(RadioRoadVariable))
    {
        if (road == Bus)
            qputenv(RadioRoadVariable, "bus");
        else
            qunsetenv(RadioRoadVariable);
    }
    ~RadioRoad()
    {
        if (m_had)
            qputenv(RadioRoadVariable, m_old);
        else
            qunsetenv(RadioRoadVariable);
    }
    RadioRoad(const RadioRoad &) = delete;
    RadioRoad &operator=(const RadioRoad &) = delete;

private:
    const bool m_had;
    const QByteArray m_old;
};

} // namespace velorin::radio
