#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace velorin {
class AlertQueues;
struct Globals;
} // namespace velorin

namespace velorin::voip {

class LineOpener;
class SipAgent;
struct CallerPolicy;

// The text the operator sees for an agent error; empty for codes without one.
QString VoipErrorText(int code);
// The operator's text for a call we placed that ended before it came up.
QString CallFailedText(const QString &target, int status, const QString &reason);

// What the VoIP link needs of the program.
class VoipPorts
{
public:
    virtual ~VoipPorts() = default;
    // A field of the station's site account ("SIPExtension", "SIPDomain",
    // "SIPPassword"); `done` hears the value (empty when none came).
    virtual void accountField(const QString &field, std::function<void(const QString &)> done) = 0;
    // A message box (text, title); never waits for the answer.
    virtual void message(const QString &text, const QString &title) = 0;
    virtual void voicePurge() = 0;
    virtual void say(const QString &text) = 0;
    virtual void playAnnouncements() = 0;
    virtual void playSound(const QString &file) = 0;
};

// How the line set-up ended: whether the last line tried is open, and the
// number of the line it stopped at (`count` when all are open).
struct LinesOpened
{
    bool open = false;
    int line = 0;
};
// Opens lines 0 .. count-1 on the even media ports from 7000. A port held
// by another program (11) moves the line to the next one, up to count +
// 1000 such tries; any other error is shown and ends the set-up.
LinesOpened OpenVoIPLines(LineOpener &lines, VoipPorts &ports, int count);

// The station's voice link to the phone app and between a remote station
// and its home: the account from the site, the agent on the first free SIP
// port, registration, answering on the radio's sound devices, announcement
// calls, the call home, the phone's keys and the levels.
class VoipLink : public QObject
{
    Q_OBJECT
public:
    // The announcements a call plays wait in `queues`, which outlive the link.
    VoipLink(Globals &g, AlertQueues &queues, std::unique_ptr<VoipPorts> ports,
             QObject *parent = nullptr);
    ~VoipLink() override;

    // Fetches the account, starts the agent and registers; without waiting.
    void ConnectVoIP();
    // With the account known: starts the agent, opens line 0, registers
    // (once a registrar given by name is found: connectDone follows then).
    void startAndRegister(const QString &extension, const QString &domain, const QString &password);
    bool StartVoIPAgent();
    void VoIPCallMobile();
    void CallHomeStation();
    void UpdateVoIPLevels();
    // Line switch 1 mutes what goes to the phone, switch 2 what comes from it;
    // without a call the agent's error is shown.
    void applyLineSwitch(int which, bool on);
    void hangUp();
    bool lineBusy() const;
    SipAgent *agent() const { return m_agent; }
    QString extension() const { return m_extension; }
    QString password() const { return m_password; }
    bool announceCall() const { return m_announceCall; }
    // The sound devices of the current call (pVoIPIn, pVoIPOut).
    std::pair<int, int> callDevices() const { return {m_in, m_out}; }

signals:
    // The sequence of ConnectVoIP has finished (registered or not).
    void connectDone();
    // A call came up or ended.
    void callUp(bool up);
    // The line took up its registration, or the registrar refused it.
    void registration(bool registered);

private:
    void startWith(const CallerPolicy &callers);
    void ShowVoIPError();
    void incoming(const QString &callId, const QString &caller);
    void connectedTo(const QString &address);
    void digit(const QString &digit);
    void devicesFor(const QString &letter, int *in, int *out) const;
    void dialTarget(const QString &target, int in, int out, bool announce);
    // Says that there is no extension to call from or to.
    void tellNoExtension();

    Globals &m_g;
    AlertQueues &m_queues;
    const std::unique_ptr<VoipPorts> m_p;
    SipAgent *m_agent;
    QString m_extension, m_domain, m_password;
    bool m_announceCall = false;
    bool m_noExtensionTold = false; // to the announcement calls, for this account
    quint64 m_generation = 0;
    int m_in = 0, m_out = 0;
};

} // namespace velorin::voip
