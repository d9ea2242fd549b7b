#pragma once

#include "main/radio/rigconnector.h"

#include <QByteArray>
#include <QtGlobal>

namespace velorin::radio {

// The road of the radio server connectors made while it lives: the server's
// private socket with its lane beside it (the program's own road), the
// private socket alone, or the session bus, where dbus-monitor hears every
// call. The road before comes back with its end.
class RadioRoad
{
public:
    enum Road { Lane, Peer, Bus };
    static constexpr Road All[] = {Lane, Peer, Bus};
    static const char *name(Road road)
    {
        return road == Lane   ? "private socket and lane"
               : road == Peer ? "private socket"
                              : "session bus";
    }

    explicit RadioRoad(Road road)
        : m_had(qEnvironmentVariableIsSet(RadioRoadVariable)), m_old(qgetenv(RadioRoadVariable))
    {
        if (road == Bus)
            qputenv(RadioRoadVariable, "bus");
        else if (road == Peer)
            qputenv(RadioRoadVariable, "peer");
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
