#pragma once

#include "main/core/assignchanged.h"

#include <QObject>

namespace velorin {

// The program's standing on the internet: whether it is online, whether it
// regards itself as offline after a failed web request, the station's status
// on its live site, and the VoIP line. The main window owns the one record;
// writers change it here and readers hear each change by a signal.
class InternetState : public QObject
{
    Q_OBJECT

public:
    explicit InternetState(QObject *parent = nullptr) : QObject(parent) {}

    // The connection is up: a connection attempt or the web server's ping
    // says so.
    bool online() const { return m_online; }
    // Sets online and, as its opposite, offline.
    void setOnline(bool online)
    {
        if (AssignChanged(m_online, online))
            emit onlineChanged(online);
        setOffline(!online);
    }

    // The program regards itself as offline: after a failed connection or a
    // failed web request, until the main tick takes it from online again.
    bool offline() const { return m_offline; }
    void setOffline(bool offline)
    {
        if (AssignChanged(m_offline, offline))
            emit offlineChanged(offline);
    }

    // The live status the station web site shows: 0 Auto, 1 Listen, 2 use
    // focus call, 3 CQ, 4 QSO, 5 QRX, 6 QRL, 7 QRT, 10 working the list.
    qint16 liveStatus() const { return m_liveStatus; }
    void setLiveStatus(qint16 code)
    {
        if (AssignChanged(m_liveStatus, code))
            emit liveStatusChanged(code);
    }
    // The live status a timed contact replaced: kept here, not by the log
    // window, so a window reopened during the contact still gives it back.
    qint16 liveStatusBeforeContact() const { return m_liveStatusBeforeContact; }
    void keepLiveStatusBeforeContact(qint16 code) { m_liveStatusBeforeContact = code; }

    // The VoIP line: registered with its registrar, and a call up.
    bool voipRegistered() const { return m_voipRegistered; }
    void setVoipRegistered(bool registered)
    {
        if (AssignChanged(m_voipRegistered, registered))
            emit voipRegisteredChanged(registered);
    }
    bool voipConnected() const { return m_voipConnected; }
    void setVoipConnected(bool connected)
    {
        if (AssignChanged(m_voipConnected, connected))
            emit voipConnectedChanged(connected);
    }

signals:
    void onlineChanged(bool online);
    void offlineChanged(bool offline);
    void liveStatusChanged(qint16 code);
    void voipRegisteredChanged(bool registered);
    void voipConnectedChanged(bool connected);

private:
    bool m_online = false;
    bool m_offline = false;
    qint16 m_liveStatus = 0;
    qint16 m_liveStatusBeforeContact = 0;
    bool m_voipRegistered = false;
    bool m_voipConnected = false;
};

} // namespace velorin
