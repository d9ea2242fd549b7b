/*
 * Ties the SIP agent to the station: fetches the account, starts and registers the agent, opens
 * its line, places and answers calls, and turns the agent's signals into messages, traces and
 * sounds. Setting up runs from ConnectVoIP through startAndRegister, perhaps a name look-up, and
 * startWith to StartVoIPAgent. The answers may arrive late, so a guarded pointer covers the link's
 * lifetime and a generation number drops look-ups that a newer set-up has replaced. Calls depend
 * on that set-up, because the numbers they dial are worked out from the extension it stored.
 */
#include "main/website/voip/voiplink.h"

#include "main/core/alertqueues.h"
#include "main/core/globals.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/website/voip/rtpaudio.h"
#include "main/website/voip/sipagent.h"
#include "main/website/voip/sipcallers.h"

#include <QDir>
#include <QHash>
#include <QHostInfo>
#include <QPointer>
#include <utility>

namespace velorin::voip {

namespace {
const QString Title = QStringLiteral("Velorin VoIP");

// A code without a text, such as NoError, shows nothing.
void ShowVoipError(VoipPorts &ports, int code)
{
    const QString text = VoipErrorText(code);
    if (!text.isEmpty())
        ports.message(text, Title);
}
} // namespace

// Status 408 gets words of its own; others show the peer's status and reason, as in "The call to
// 1001 did not go through: 503 Service Unavailable." The target and the finished explanation go in
// with one arg call, so a "%1" inside either is left alone.
QString CallFailedText(const QString &target, int status, const QString &reason)
{
    const QString why = status == 408 ? QStringLiteral("nobody answered.")
                                      : QStringLiteral("%1 %2.").arg(status).arg(reason);
    return QStringLiteral("The call to %1 did not go through: %2").arg(target, why);
}

// Covers more codes than SipAgent::Error has. Each error code the agent declares apart from
// NoError needs an entry here, or its failure would pass without a message. The texts are read as
// Latin-1, so other characters would come out garbled. An unknown code gives an empty string.
QString VoipErrorText(int code)
{
    static const QHash<int, const char *> texts = {
        {10, "VoIP is not enabled."},
        {11, "Can't open local communication port. Another softphone (x-Ten, x-Lite or Skype "
             "etc) is already running. Please close it first."},
        {13, "Fail to initialize VoIP task window."},
        {14, "Can't access Input/Mic device or device is already in use."},
        {15, "Can't access Output/Speaker device or device is already in use."},
        {16, "Input/Mic device is not open."},
        {17, "Output/Speaker device is not open."},
        {18, "Your sound device does not support mic volume."},
        {19, "Your sound device does not support speaker volume."},
        {20, "Recording media initialization failure."},
        {21, "Can't open the wave file."},
        {22, "Provided SIP URI is not valid."},
        {23, "Codec is not supported."},
        {24, "Error creating SDP (Session Description Protocol) request."},
        {25, "Error creating CONNECTION request. Please check the provided SIP URI is valid."},
        {26, "Error creating REGISTER request. Please check the provided SIP URI is valid."},
        {27, "Error creating UN-REGISTER request. Please check the provided SIP URI is valid."},
        {28, "Error creating DISCONNECT request."},
        {29, "Line No is not valid."},
        {30, "Line is already busy."},
        {31, "Line is not open."},
        {32, "Invalid Call-Id."},
        {33, "Provided value is not valid."},
        {34, "Selected line is not in voice session."},
        {35, "Error reading wave file."},
        {36, "Error writing wave file."},
        {37, "Unsupported wave file format."},
        {38, "Error creating CANCEL request."},
        {40, "Unable to find contact or contact is not added."},
        {41, "Remote user is not online or remote user has failed to subscribe to the SIP "
             "SERVER"},
        {42, "Error creating chat status message."},
        {43, "Error adding contact message."},
    };
    const auto it = texts.constFind(code);
    return it == texts.constEnd() ? QString() : QString::fromLatin1(it.value());
}

// The agent is a child of this object and is deleted with it. All its signals are connected here,
// before ConnectVoIP can start it, so no event of a set-up goes unheard.
VoipLink::VoipLink(Globals &g, AlertQueues &queues, std::unique_ptr<VoipPorts> ports,
                   QObject *parent)
    : QObject(parent), m_g(g), m_queues(queues), m_p(std::move(ports)), m_agent(new SipAgent(this))
{
    Q_ASSERT(m_p);
    setObjectName(QStringLiteral("VoipLink"));
    connect(m_agent, &SipAgent::incomingCall, this, &VoipLink::incoming);
    connect(m_agent, &SipAgent::connected, this, &VoipLink::connectedTo);
    connect(m_agent, &SipAgent::dtmf, this, &VoipLink::digit);
    // hangUp may have sent callUp(false) for this call already, so receivers must accept hearing
    // it twice.
    connect(m_agent, &SipAgent::callDisconnected, this, [this](int line) {
        emit callUp(false);
        DebugTrace(QStringLiteral("Call on line %1 disconnected.").arg(line));
    });
    // The call never came up, so there is no callUp(false) to send, only the reason to show.
    connect(m_agent, &SipAgent::callFailed, this,
            [this](const QString &target, int status, const QString &reason) {
                m_p->message(CallFailedText(target, status, reason), Title);
            });
    connect(m_agent, &SipAgent::connectionLost, this, [this] {
        emit callUp(false);
        DebugTrace(QStringLiteral("VoIP session lost."));
    });
    connect(m_agent, &SipAgent::registrationFailed, this, [this](const QString &reason) {
        emit registration(false);
        m_p->message(QStringLiteral("Failed to register your VoIP connection.\r\n\r\n") + reason,
                     Title);
    });
    connect(m_agent, &SipAgent::tryingToRegister, this,
            [] { DebugTrace(QStringLiteral("VoIP is trying to register")); });
    connect(m_agent, &SipAgent::registered, this,
            [] { DebugTrace(QStringLiteral("VoIP successfully registered.")); });
    connect(m_agent, &SipAgent::reregistered, this,
            [] { DebugTrace(QStringLiteral("VoIP has successfully re-registered")); });
    connect(m_agent, &SipAgent::ringing, this, [](const QString &id, bool started) {
        DebugTrace((started ? QStringLiteral("Ringing start with id: ")
                            : QStringLiteral("Ringing stop with id: ")) +
                   id);
    });
    connect(m_agent, &SipAgent::diagnosticMessage, this,
            [](const QString &message, const QString &address, quint16 port) {
                DebugTrace(QStringLiteral("VoIP incoming diagnostic message: ") + message +
                           QStringLiteral(" from IP: ") + address + QStringLiteral(" port: ") +
                           QString::number(port));
            });
}

VoipLink::~VoipLink() = default;

LinesOpened OpenVoIPLines(LineOpener &lines, VoipPorts &ports, int count)
{
    constexpr int FirstMediaPort = 7000;
    LinesOpened r;
    int media = FirstMediaPort;
    int taken = 0;
    // Sets open to false itself, because the value may still be true from the line opened before.
    const auto noPort = [&] {
        ports.message(QStringLiteral("Unable to open VoIP RTP communication port."), Title);
        r.open = false;
    };
    while (r.line < count) {
        // A port number past the last one would wrap round to the low ports.
        if (media > 65535) {
            noPort();
            break;
        }
        r.open = lines.openLine(r.line, quint16(media));
        if (!r.open) {
            const int code = lines.lastError();
            // Only a taken port is worth another try. Other errors concern the line or the agent,
            // so they are shown and end the search.
            if (code != SipAgent::PortTaken) {
                ShowVoipError(ports, code);
                break;
            }
            // The count of taken ports runs over all lines together. For one line the search gives
            // up at the 1001st taken port, which is 9000.
            if (++taken >= count + 1000) {
                noPort();
                break;
            }
        } else {
            ++r.line;
        }
        media += 2;
    }
    return r;
}

void VoipLink::ShowVoIPError()
{
    ShowVoipError(*m_p, m_agent->lastError());
}

// Asks for extension, domain and password in turn, each question put from the answer to the one
// before. Each step checks the guarded pointer before it touches the link. Once all are known,
// startAndRegister takes over.
void VoipLink::ConnectVoIP()
{
    hangUp(); // a call on line 0 ends, and the station is told so now
    // The three answers come one after another; the link may be gone by then.
    QPointer<VoipLink> self(this);
    m_p->accountField(QStringLiteral("SIPExtension"), [self](const QString &extension) {
        if (!self)
            return;
        self->m_p->accountField(
            QStringLiteral("SIPDomain"), [self, extension](const QString &domain) {
                if (!self)
                    return;
                // An account without a domain uses the stored default domain and password but
                // keeps its own extension. With no settings store both are empty, and the station
                // then runs without a registrar.
                if (domain.isEmpty()) {
                    SettingsStore *s = self->m_g.Settings.get();
                    if (s)
                        s->protectClearValue(SettingSection(QStringLiteral("VoIPDefaultPassword")),
                                             QStringLiteral("VoIPDefaultPassword"));
                    self->startAndRegister(
                        extension,
                        s ? StoredSetting(*s, QStringLiteral("VoIPDefaultDomain")) : QString(),
                        s ? StoredSetting(*s, QStringLiteral("VoIPDefaultPassword")) : QString());
                    return;
                }
                self->m_p->accountField(QStringLiteral("SIPPassword"),
                                        [self, extension, domain](const QString &password) {
                                            if (self)
                                                self->startAndRegister(extension, domain, password);
                                        });
            });
    });
}

// Stores the account, builds the caller policy from it and starts the agent, at once or after a
// name look-up. The policy must be complete first, since the agent picks its listen address from
// it.
void VoipLink::startAndRegister(const QString &extension, const QString &domain,
                                const QString &password)
{
    m_extension = extension;
    m_domain = domain;
    m_password = password;
    // A new account may be told about its missing extension once more.
    m_noExtensionTold = false;
    // The remote station registers two above the account's number: 1000 becomes 1002. An extension
    // that is not a number is kept unchanged.
    if (const std::optional<qint64> number = ExtensionNumber(extension);
        m_g.Link.remote() && number)
        m_extension = QString::number(*number + 2);
    DebugTrace(QStringLiteral("VoIP likes extension ") + m_extension);
    // Who may call: through the registrar when we register, else the
    // allowed addresses. A registrar given by name is looked up first: we
    // listen, and name ourselves, on the address we use towards it.
    CallerPolicy callers;
    const QString host = SipDomainHost(m_domain);
    // Registering takes both an extension and a host; if either is missing, the allowed addresses
    // decide who may call.
    callers.registrar = !m_extension.isEmpty() && !host.isEmpty();
    // Uses the shifted number, so a remote station on 1002 expects 1001 and 1000.
    callers.ownExtensions = OwnPeerExtensions(m_extension, m_g.Link.remote());
    if (m_g.Settings)
        callers.allowed = ParseAllowedAddresses(
            StoredSetting(*m_g.Settings, AllowedCallersKey, AllowedCallersDefault));
    // Raised even when no look-up follows, so that one still pending from an earlier set-up finds
    // itself outdated.
    const quint64 generation = ++m_generation;
    // Switched off, nothing starts: no look-up either.
    if (!m_g.Live.voipEnabled() || !callers.registrar || !QHostAddress(host).isNull()) {
        if (callers.registrar)
            callers.registrarAddresses = {QHostAddress(host)};
        startWith(callers);
        return;
    }
    // With this object as context, Qt drops the answer if the link is deleted first. The policy is
    // captured by value because the local one is gone by then.
    QHostInfo::lookupHost(host, this, [this, generation, callers, host](const QHostInfo &info) {
        // The dropped set-up emits no connectDone; the newer one emits its own.
        if (generation != m_generation)
            return; // a later ConnectVoIP took over
        CallerPolicy found = callers;
        // A failed look-up still starts the agent. The list is then empty, and CallerAllowed
        // refuses all sources.
        found.registrarAddresses = info.addresses();
        if (found.registrarAddresses.isEmpty())
            DebugTrace(QStringLiteral("VoIP cannot find ") + host + QStringLiteral(": ") +
                       info.errorString());
        startWith(found);
    });
}

// Last stage of the set-up. Whichever way it goes, connectDone is emitted exactly once, also when
// VoIP is off or the agent did not start, so whoever waits for it is released.
void VoipLink::startWith(const CallerPolicy &callers)
{
    // Must come before StartVoIPAgent, which compares and binds the listen address that follows
    // from this policy.
    m_agent->setCallers(callers);
    const bool started = StartVoIPAgent();
    // Without an extension there is nothing to register; the agent is left running for direct
    // calls.
    if (!m_extension.isEmpty() && started) {
        DebugTrace(QStringLiteral("VoIP about to register to Proxy."));
        // The first step that fails ends the set-up, said once.
        const auto failed = [this](const char *trace) {
            DebugTrace(QLatin1String(trace));
            ShowVoIPError();
            emit connectDone();
        };
        if (!m_agent->registerAccount(1800))
            return failed("VoIP registration failed.");
        if (!m_agent->disableAutomaticGain())
            return failed("VoIP disable AGC failed.");
        if (!m_agent->enableNoiseCancellation())
            return failed("VoIP noise cancellation failed.");
    }
    DebugTrace(QStringLiteral("VoIP completed ConnectVoIP."));
    emit connectDone();
}

// Finds a SIP port, starts the agent there and opens its one line. True means the line is open,
// not that the registrar has accepted the account; that comes later through the agent's signals.
bool VoipLink::StartVoIPAgent()
{
    if (!m_g.Live.voipEnabled())
        return false;
    emit registration(true);
    // A missing store or a value that does not read as a whole number gives 5060.
    const int first =
        m_g.Settings ? StoredWhole(*m_g.Settings, QStringLiteral("VoIPPort"), 5060).value_or(5060)
                     : 5060;
    const QString lan = SipAgent::localAddress();
    DebugTrace(QStringLiteral("VoIP finds this computer on LAN IP: ") + lan +
               QStringLiteral(" trying ") + m_domain);
    // A running agent stays where it is and takes the account it is given
    // now: its own port would read as taken.
    int port = m_agent->running() && m_agent->boundAddress() == m_agent->listenAddress()
                   ? m_agent->sipPort()
                   : first;
    // Tries upwards while ports are taken, so 5060 in use leads to 5061. It stops below 7000,
    // where OpenVoIPLines begins with the media ports.
    for (; port < 7000; ++port) {
        const bool ok = m_agent->initialize(lan, port, m_extension, m_password, m_domain);
        DebugTrace(QStringLiteral("VoIP InitializeEx returns: ") +
                   (ok ? QStringLiteral("True") : QStringLiteral("False")));
        if (ok)
            break;
        if (m_agent->lastError() != SipAgent::PortTaken) {
            ShowVoIPError();
            break;
        }
    }
    DebugTrace(QStringLiteral("VoIP is listening on port ") + QString::number(port));
    // Reached when the ports below 7000 were all taken, and also when the stored port is 7000 or
    // higher, as the loop then never runs.
    if (port >= 7000) {
        m_p->message(QStringLiteral("Can't open SIP communication port."),
                     QStringLiteral("Velorin"));
        return false;
    }
    DebugTrace(QStringLiteral("VoIP setting up codecs."));
    DebugTrace(QStringLiteral("VoIP opening lines."));
    DebugTrace(QStringLiteral("VoIP now opening line."));
    const LinesOpened lines = OpenVoIPLines(*m_agent, *m_p, 1);
    DebugTrace(QStringLiteral("VoIP open line %1 returned: ").arg(lines.line) +
               (lines.open ? QStringLiteral("True") : QStringLiteral("False")));
    // The result is only traced: a line without keep-alives still counts as open.
    const bool kept = m_agent->setKeepAlive(10);
    DebugTrace(QStringLiteral("VoIP KeepAlive returned: ") +
               (kept ? QStringLiteral("True") : QStringLiteral("False")));
    return lines.open;
}

// Gives the audio devices set for a radio letter, in either case. Letters other than B, C and D
// get A's devices, so the caller always has a pair to pass on.
void VoipLink::devicesFor(const QString &letter, int *in, int *out) const
{
    const QString l = letter.toUpper();
    if (l == QLatin1String("B")) {
        *in = m_g.pVoIPInB;
        *out = m_g.pVoIPOutB;
    } else if (l == QLatin1String("C")) {
        *in = m_g.pVoIPInC;
        *out = m_g.pVoIPOutC;
    } else if (l == QLatin1String("D")) {
        *in = m_g.pVoIPInD;
        *out = m_g.pVoIPOutD;
    } else {
        *in = m_g.pVoIPInA;
        *out = m_g.pVoIPOutA;
    }
}

// Answers each call the agent announces at once, without asking the operator, on the current
// radio's devices. Whether the caller is allowed is not checked here. The levels are set after the
// attempt, whether it worked or not.
void VoipLink::incoming(const QString &callId, const QString &caller)
{
    Q_UNUSED(callId)
    devicesFor(m_g.Rig().sRadioLetter, &m_in, &m_out);
    const bool ok = m_agent->answer(m_in, m_out);
    UpdateVoIPLevels();
    // One pass of arg: a "%" in the caller's name stays as it is.
    DebugTrace(QStringLiteral("Incoming call from: %1 using rig %2 with audio devices (in out) "
                              "%3 %4 with connection result = %5")
                   .arg(caller, m_g.Rig().sRadioLetter, QString::number(m_in),
                        QString::number(m_out),
                        ok ? QStringLiteral("True") : QStringLiteral("False")));
    if (!ok)
        m_p->message(QStringLiteral("Incoming call failed, no input device specified.\r\n\r\n"
                                    "Check Fle>Settings>Live>Audio>VoIP."),
                     QStringLiteral("Velorin"));
}

// Runs when a call comes up, placed or received. m_announceCall marks one call only, so it is
// cleared before the announcements play; otherwise the next call would play them too.
void VoipLink::connectedTo(const QString &address)
{
    emit callUp(true);
    if (m_announceCall) {
        m_announceCall = false;
        if (!m_queues.announcements().isEmpty())
            m_p->playAnnouncements();
    } else {
        // A call not placed for announcements discards what waited.
        m_queues.clearAnnouncements();
    }
    DebugTrace(QStringLiteral("Now connected to IP: ") + address);
}

// Handles a key pressed at the far end: star drops the waiting announcements and stops speech, 0
// says hello. The key's sound is played as well, with star.wav standing for "*" and, for instance,
// 5.wav for 5.
void VoipLink::digit(const QString &d)
{
    QString name = d;
    if (d == QLatin1String("*")) {
        m_queues.clearAnnouncements();
        m_p->voicePurge();
        name = QStringLiteral("star");
    } else if (d == QLatin1String("0")) {
        m_p->say(QStringLiteral("hello"));
    }
    // The key sounds ship with the program and a start puts them in the data
    // folder; the working folder is wherever the program was started from.
    m_p->playSound(
        QDir(m_g.DataPath).filePath(QStringLiteral("audio/DTMF/") + name + QStringLiteral(".wav")));
}

// Common end of both dialling commands. The devices are remembered even if the call cannot be
// placed.
void VoipLink::dialTarget(const QString &target, int in, int out, bool announce)
{
    m_in = in;
    m_out = out;
    const bool ok = m_agent->dial(target, in, out);
    if (!ok)
        ShowVoIPError();
    // Set only after dial has returned, so connectedTo must run later than that to see it. A
    // failed dial clears the flag; a call without announcements leaves it untouched.
    if (announce)
        m_announceCall = ok;
    DebugTrace(QStringLiteral("VoIP called: %1 using audio in device: %2 and audio out device: "
                              "%3 returned: %4")
                   .arg(target, QString::number(in), QString::number(out),
                        ok ? QStringLiteral("True") : QStringLiteral("False")));
}

// Calls the phone that belongs to the station pair, to play announcements to it. A busy or
// unopened line ends the attempt silently, since the call is tried again on a timer.
void VoipLink::VoIPCallMobile()
{
    // A line that did not open takes no call: the set-up said so once, the
    // announcement timer must not say it again on every pass.
    if (!m_g.Live.voipEnabled() || !m_agent->lineUsable())
        return;
    // No number, no neighbour to dial. The announcement calls come again
    // and again: the operator is told once for the account.
    const std::optional<qint64> extension = ExtensionNumber(m_extension);
    if (!extension) {
        // exchange reads the flag and sets it in one step: the first pass shows the message, later
        // ones stay quiet until startAndRegister resets it.
        if (!std::exchange(m_noExtensionTold, true))
            tellNoExtension();
        return;
    }
    // The phone sits between the two stations, so both reach the same one: home 1000 dials 1000 +
    // 1, remote 1002 dials 1002 - 1, each time 1001.
    const QString target = QString::number(m_g.Link.remote() ? *extension - 1 : *extension + 1);
    int in = 0, out = 0;
    // The remote station always uses the devices of A, whichever radio is selected.
    devicesFor(m_g.Link.remote() ? QStringLiteral("A") : m_g.Rig().sRadioLetter, &in, &out);
    dialTarget(target, in, out, true);
}

// Only the remote station can place this call; at home the command does nothing. The home station
// is two below, so 1002 dials 1000. Waiting announcements are not meant for this call, hence the
// false.
void VoipLink::CallHomeStation()
{
    if (!m_g.Live.voipEnabled() || !m_g.Link.remote())
        return;
    const std::optional<qint64> extension = ExtensionNumber(m_extension);
    if (!extension) {
        tellNoExtension(); // the operator's own command: each time
        return;
    }
    const QString target = QString::number(*extension - 2);
    int in = 0, out = 0;
    devicesFor(QStringLiteral("A"), &in, &out);
    dialTarget(target, in, out, false);
}

void VoipLink::tellNoExtension()
{
    DebugTrace(QStringLiteral("VoIP call without an extension: nothing dialled."));
    m_p->message(QStringLiteral("The VoIP call needs your VoIP extension, and no station web site "
                                "account has given one.\r\n\r\n"
                                "Check File>Settings>Live, then register VoIP again."),
                 Title);
}

// Applies the current radio's input and output levels to the agent's audio. Unlike devicesFor,
// which falls back to A, an unknown letter here leaves the levels as they are.
void VoipLink::UpdateVoIPLevels()
{
    const QString l = m_g.Rig().sRadioLetter.toUpper();
    int in = 0, out = 0;
    if (l == QLatin1String("A")) {
        in = m_g.VoIPInLevelA;
        out = m_g.VoIPOutLevelA;
    } else if (l == QLatin1String("B")) {
        in = m_g.VoIPInLevelB;
        out = m_g.VoIPOutLevelB;
    } else if (l == QLatin1String("C")) {
        in = m_g.VoIPInLevelC;
        out = m_g.VoIPOutLevelC;
    } else if (l == QLatin1String("D")) {
        in = m_g.VoIPInLevelD;
        out = m_g.VoIPOutLevelD;
    } else {
        return;
    }
    m_agent->audio()->setInputLevel(in);
    m_agent->audio()->setOutputLevel(out);
}

// Fails while no call is on the line, and the operator then sees the text for NotInVoiceSession.
void VoipLink::applyLineSwitch(int which, bool on)
{
    if (!m_agent->switchLine(which, on))
        ShowVoIPError();
}

// The busy check and the signal come before the agent's own hangUp, because the line may no longer
// read as busy afterwards. With no call on the line no signal goes out, so ConnectVoIP can call
// this every time.
void VoipLink::hangUp()
{
    // The call is over for the station once it hangs up, whichever command
    // or selection did it; the far end's answer to the hang-up comes later.
    if (m_agent->lineBusy())
        emit callUp(false);
    m_agent->hangUp();
}

bool VoipLink::lineBusy() const
{
    return m_agent->lineBusy();
}

} // namespace velorin::voip
