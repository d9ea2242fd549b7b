#pragma once

#include <QString>

namespace velorin {

// How the program reaches the current radio: its network address and port,
// its WinKeyer settings, and whether it is a remote radio reached over the
// voice link. Choosing a radio sets the address and keyer from its set-up;
// the radio set-up finds out whether it is remote. All are settings, which
// the settings table fills at the start.
class RigLink
{
public:
    const QString &radioIP() const { return m_radioIP; }
    const QString &radioPort() const { return m_radioPort; }
    const QString &cwWinKeyer() const { return m_cwWinKeyer; }
    // "VoIPRemote": the current radio is a remote one.
    bool remote() const { return m_remote; }

    void adopt(const QString &ip, const QString &port, const QString &winKeyer)
    {
        m_radioIP = ip;
        m_radioPort = port;
        m_cwWinKeyer = winKeyer;
    }
    void setCwWinKeyer(const QString &winKeyer) { m_cwWinKeyer = winKeyer; }
    void setRemote(bool remote) { m_remote = remote; }

private:
    // The settings table fills the stored values without telling anyone.
    friend struct RigLinkSettingFields;

    QString m_radioIP;
    QString m_radioPort;
    QString m_cwWinKeyer;
    bool m_remote = false;
};

} // namespace velorin
