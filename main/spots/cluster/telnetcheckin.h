#pragma once

#include "main/spots/cluster/telnetnodes.h"
#include "netservers/common/clusterlogin.h"

#include <QStringList>
#include <memory>

namespace velorin::cluster {

// The automatic check-in of one telnet connection: answers the node's login
// prompt once and its password prompt once, only to text of this
// connection. A node without login prompt and password never checks in.
// After the check-in, the first further text asks once for recent spots
// when that is wanted.
class TelnetCheckIn
{
public:
    // A new connection to `node`.
    void start(const TelnetNodeEntry &node);
    void stop();
    // The received pane was emptied; the check-in itself goes on.
    void paneCleared()
    {
        if (m_login)
            m_login->forgetSeen();
    }
    // Lines to send (without line end) in answer to text shown.
    QStringList feed(const QString &shown, bool autoSend);
    bool checkedIn() const { return m_checkedIn; }
    // A check-in is under way for a connection (not after stop()).
    bool started() const { return m_login != nullptr; }
    // The spot request is due again (the node menu opened).
    void allowAutoSend() { m_autoSendDone = false; }

private:
    std::unique_ptr<netservers::ClusterLogin> m_login;
    bool m_checkedIn = false;
    bool m_autoSendDone = false;
};

// Takes every complete line (ended by CR, LF or both; no empty lines) from the
// front of `pending`. A line that grows past `maxLine` without an end is
// given up, so a node that never ends its lines costs no memory.
QStringList TakeCompleteLines(QString &pending, qsizetype maxLine = 16384);

} // namespace velorin::cluster
