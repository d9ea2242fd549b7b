/*
 * Lets a phone control the station over TCP, one served phone at a time. A new connection waits in
 * m_unpaired until a piece of its stream carries the pairing code; handlePieces() then makes it
 * m_served and passes its commands through handle() to the ports. The other way, a 100 ms tick
 * sends the radio's state when it changes and feeds the site's meter. The pairing guard judges by
 * address who may try a code; guard() fetches it and notices a changed code. Aborting a socket can
 * run its disconnected handler at once, so later code looks its state up again.
 */
#include "main/website/phonelink/phonelink.h"

#include "main/core/eventloopturn.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/textencoders.h"
#include "main/core/tracelog.h"
#include "main/core/wholenumber.h"
#include "main/radio/rigdesk.h"

#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <sys/socket.h>

namespace velorin::phonelink {

namespace {
// How long the stream may pause inside a piece before the piece counts as
// whole (the phone writes each message at once).
constexpr int PieceSettleMs = 300;

// A peer as the pairing guard counts it: its address, an IPv4 one in its
// own form also when it came on an IPv6 socket.
QString PeerName(const QHostAddress &address)
{
    // v4 also comes back true for an IPv4-mapped IPv6 address, so one phone has one name whichever
    // socket family it used. A native IPv6 peer leaves it false and keeps its own text.
    bool v4 = false;
    const quint32 ip = address.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip).toString() : address.toString();
}
QString PeerName(const QTcpSocket *socket)
{
    return PeerName(socket->peerAddress());
}

// The addresses of the interfaces that are up, in their order.
QList<QHostAddress> StationAddresses()
{
    QList<QHostAddress> out;
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        // Up means enabled; Running adds that the interface is operational. One that is enabled
        // without a working link is left out, as a phone could not reach the station through it.
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            !flags.testFlag(QNetworkInterface::IsRunning))
            continue;
        for (const QNetworkAddressEntry &e : i.addressEntries())
            out << e.ip();
    }
    return out;
}

// Any is the wildcard for both families and does not compare equal to the two single-family ones,
// so each is tested.
bool ListensEverywhere(const QHostAddress &a)
{
    return a == QHostAddress(QHostAddress::Any) || a == QHostAddress(QHostAddress::AnyIPv4) ||
           a == QHostAddress(QHostAddress::AnyIPv6);
}
} // namespace

// Text that names no address gives nullopt rather than Any, so that SetMobile() can trace the bad
// setting before it falls back to every address.
std::optional<QHostAddress> PhoneListenAddress(const QString &setting)
{
    const QString s = setting.trimmed();
    if (s.isEmpty() || s.compare(QLatin1String("any"), Qt::CaseInsensitive) == 0)
        return QHostAddress(QHostAddress::Any);
    if (s.compare(QLatin1String("loopback"), Qt::CaseInsensitive) == 0)
        return QHostAddress(QHostAddress::LocalHost);
    // QHostAddress parses literal addresses and looks up no names, so a host name ends as null
    // here.
    const QHostAddress a(s);
    if (a.isNull())
        return std::nullopt;
    return a;
}

// A wildcard is no address a phone can dial, so a real one is picked from `local`, in its order.
// Listening on Any with an IPv6 address listed before an IPv4 one still gives the IPv4 one; IPv6
// is taken there when no IPv4 address fits. With no candidate the result is a loopback address.
QHostAddress PhoneReachableAddress(const QHostAddress &listening, const QList<QHostAddress> &local)
{
    if (!ListensEverywhere(listening))
        return listening;
    auto first =
        [&](QAbstractSocket::NetworkLayerProtocol protocol) -> std::optional<QHostAddress> {
        for (const QHostAddress &a : local)
            if (a.protocol() == protocol && !a.isLoopback() && !a.isLinkLocal() &&
                !ListensEverywhere(a))
                return a;
        return std::nullopt;
    };
    // An IPv6-only listener accepts no IPv4 connection, so no IPv4 address is offered, not even as
    // the last resort.
    if (listening == QHostAddress(QHostAddress::AnyIPv6))
        return first(QAbstractSocket::IPv6Protocol)
            .value_or(QHostAddress(QHostAddress::LocalHostIPv6));
    if (const auto v4 = first(QAbstractSocket::IPv4Protocol))
        return *v4;
    if (listening == QHostAddress(QHostAddress::Any))
        if (const auto v6 = first(QAbstractSocket::IPv6Protocol))
            return *v6;
    return QHostAddress(QHostAddress::LocalHost);
}

// `ports` must not be null; it is used without a check throughout. The server and the timers are
// children of the link and end with it.
PhoneLink::PhoneLink(Globals &g, std::unique_ptr<PhoneLinkPorts> ports, QObject *parent)
    : QObject(parent), m_g(g), m_p(std::move(ports)), m_server(new QTcpServer(this)),
      m_timer3(new QTimer(this)), m_trim(new QTimer(this)),
      m_pairingClock(std::make_unique<PairingClock>()), m_summary(new QTimer(this))
{
    Q_ASSERT(m_p);
    setObjectName(QStringLiteral("PhoneLink"));
    m_timer3->setObjectName(QStringLiteral("Timer3"));
    connect(m_server, &QTcpServer::newConnection, this, &PhoneLink::accept);
    m_timer3->setInterval(100);
    connect(m_timer3, &QTimer::timeout, this, &PhoneLink::tick);
    m_timer3->start();
    m_trim->setSingleShot(true);
    connect(m_trim, &QTimer::timeout, this, [this] { makeRoom(m_limits.unpaired, false); });
    m_summary->setSingleShot(true);
    connect(m_summary, &QTimer::timeout, this, &PhoneLink::summarise);
    // m_clock measures how long a connection has waited for makeRoom(). The guard's waits run on
    // m_pairingClock, which setClock() can replace, so the times of the two must not be mixed.
    m_clock.start();
    // A phone that pairs, or the station site switched on, wakes the tick.
    AfterEachEventLoopTurn(this, [this] {
        if (m_asleep && (connected() || m_g.VelorinLive)) {
            m_asleep = false;
            m_timer3->start();
        }
    });
}

PhoneLink::~PhoneLink() = default;

// The flag is cleared before the transmitter is released and the signal goes out, so that
// connected() is already false for whoever reacts. No disconnect notice or push message is sent on
// this path, unlike in dropped().
void PhoneLink::close()
{
    m_timer3->stop();
    m_asleep = false; // nothing wakes the tick again
    m_trim->stop();
    m_server->close();
    if (m_connected) {
        m_connected = false;
        letGoOfTransmitter();
        emit servedChanged(false);
    }
    // Each connection is forgotten as it ends, as when its peer closes.
    m_served.clear();
    // m_served is empty by now, so the disconnected handlers find no served phone and do not run
    // dropped() a second time. The sockets are found as direct children because accept() reparents
    // them to the link.
    for (QTcpSocket *socket : findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly))
        socket->disconnectFromHost();
}

quint16 PhoneLink::port() const
{
    return m_server->serverPort();
}

QHostAddress PhoneLink::listenAddress() const
{
    return m_server->serverAddress();
}

// Without a listener the server's address is null and the text empty; there is no reachable
// address to work out.
QString PhoneLink::publishedAddress() const
{
    if (!m_server->isListening())
        return m_server->serverAddress().toString();
    return PhoneReachableAddress(m_server->serverAddress(), StationAddresses()).toString();
}

// The new guard starts without any counted wrong codes. Connections that wait already keep the
// pairing timeout they were started with.
void PhoneLink::setLimits(const PhoneLinkLimits &limits)
{
    m_limits = limits;
    m_guard = PairingGuard(limits.pairing());
    m_guardCode.reset(); // the known networks are read again
}

// The steady clock does not jump when the system time is set, so waits are neither cut short nor
// stretched. Its values mean something only as differences.
qint64 PairingClock::nowMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Times taken from the old clock cannot be compared with the new one's. The guard, the start of
// the summary and the end of the last announced hold are therefore all dropped with it.
void PhoneLink::setClock(std::unique_ptr<PairingClock> clock)
{
    m_pairingClock = std::move(clock);
    m_guard = PairingGuard(m_limits.pairing());
    m_guardCode.reset();
    m_summaryFrom.reset();
    m_heldToldUntil = 0;
}

// The flag alone is not enough: the served socket may already be closing while its disconnected
// signal is still to come, and nothing should be written to it then.
bool PhoneLink::connected() const
{
    return m_connected && m_served && m_served->state() == QAbstractSocket::ConnectedState;
}

qint32 PhoneLink::GetMobileStatus() const
{
    return m_server->isListening() || connected() ? 1 : 0;
}

// Zero in `wanted` asks for the stored port. The listener is left alone while a phone is
// connected, but the addresses are stored and published on each call.
void PhoneLink::SetMobile(qint32 wanted)
{
    const SettingsStore *s = m_g.Settings.get();
    // A port outside 0..65535 (0: any free one), asked or stored, is no port:
    // the default, not its low 16 bits.
    const qint32 stored =
        s ? StoredWhole(*s, QStringLiteral("MobilePort"), 30001).value_or(30001) : 30001;
    const qint32 asked = wanted ? wanted : stored;
    // The range is checked before the cast: 70000 becomes 30001 here, where the cast alone would
    // give 4464, and -1 would give 65535.
    const quint16 port = quint16(asked >= 0 && asked <= 65535 ? asked : 30001);
    const auto chosen = PhoneListenAddress(m_g.MobileListenAddress);
    if (!chosen)
        DebugTrace(QStringLiteral("Phone link: \"") + m_g.MobileListenAddress +
                   QStringLiteral("\" names no address; listening on every address"));
    const QHostAddress address = chosen.value_or(QHostAddress(QHostAddress::Any));
    if (!connected() && (!m_server->isListening() || m_server->serverPort() != port ||
                         m_server->serverAddress() != address)) {
        // A listening QTcpServer refuses another listen(), so the old one is closed first. If the
        // new listen() fails, the link is left with no listener and the reason goes to the trace.
        m_server->close();
        if (!m_server->listen(address, port))
            DebugTrace(QStringLiteral("Phone link cannot listen on port ") + QString::number(port) +
                       QStringLiteral(": ") + m_server->errorString());
    }
    if (PairingCodeIsShort(pairingCode()))
        m_p->statusLine(QStringLiteral("Phone link: the pairing code has fewer than %1 characters "
                                       "and is soon guessed; choose a longer one.")
                            .arg(ShortPairingCode));
    const QString local = publishedAddress();
    if (m_g.Settings)
        StoreSetting(*m_g.Settings, QStringLiteral("MobileIP"), local);
    // By this way nothing is sent to the site and no public address is asked for; the local
    // address was stored above all the same.
    if (m_p->viaVirtualPort())
        return;
    publish(QStringLiteral("RemoteIP"), local);
    // The server's own port is published, not `port`: with 0 the system picks one, and while a
    // phone is connected the listener may still be on an earlier port.
    publish(QStringLiteral("RemotePort"), QString::number(m_server->serverPort()));
    const QString internet =
        s ? StoredSetting(*s, QStringLiteral("InternetIP")).toUpper() : QString();
    // A stored name under one of these domains is taken as it is; a bare numeric address is asked
    // for anew. The test works on the upper-case copy, so "shack.net" passes as "SHACK.NET".
    // Without settings the text is empty and the lookup runs.
    if (!internet.isEmpty() && internet != QLatin1String("ERROR") &&
        (internet.contains(QStringLiteral(".COM")) || internet.contains(QStringLiteral(".NET")) ||
         internet.contains(QStringLiteral(".ORG")))) {
        // Read again because `internet` was turned to upper case for the test; the site gets the
        // spelling that was stored.
        publish(QStringLiteral("InternetIP"), StoredSetting(*s, QStringLiteral("InternetIP")));
    } else {
        // The answer may come after the link is gone, so the callback holds a guarded pointer and
        // not `this`.
        QPointer<PhoneLink> self(this);
        m_p->publicAddress([self](const QString &answer) {
            if (!self)
                return;
            if (self->m_g.Settings)
                StoreSetting(*self->m_g.Settings, QStringLiteral("InternetIP"), answer);
            self->publish(QStringLiteral("InternetIP"), answer);
        });
    }
    publish(QStringLiteral("VelorinVer"), m_g.VersionText);
}

void PhoneLink::publish(const QString &field, const QString &value)
{
    m_p->sendSiteField(field, value);
}

// True means the text was handed to the socket, not that the phone has it. The text goes out as
// Latin-1 and exactly as given, so the caller supplies any marks around a message.
bool PhoneLink::Send(const QString &text)
{
    if (!connected())
        return false;
    m_served->write(text.toLatin1());
    return true;
}

int PhoneLink::unpairedCount() const
{
    return int(m_unpaired.size());
}

// Takes all pending connections, since one newConnection signal may stand for several. The guard
// is asked before a byte is read; a connection that passes gets a joiner, a pairing timeout and a
// settle timer, and is served later, from handlePieces().
void PhoneLink::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        if (pairingVerdict(socket->peerAddress()) != PairingGuard::Verdict::Open) {
            tellIfFirstPairingsHeld(PeerName(socket));
            refuse(socket);
            // No disconnected handler is connected yet for a refused socket, so its deletion is
            // arranged here.
            socket->deleteLater();
            continue;
        }
        // The oldest waiting ones make room, after the newer ones have had
        // the time to send their code: a phone that comes with it is never
        // kept out by connections that hold their place.
        makeRoom(m_limits.unpaired * 8 - 1, true);
        // What the program has not read yet stays with the sender.
        socket->setReadBufferSize(m_limits.bytesPerTurn * 4);
        m_joiners.insert(socket, PieceJoiner{});
        // Appending keeps the list in order of arrival, which makeRoom() relies on when it takes
        // the first entry as the oldest.
        m_unpaired.append({socket, m_clock.elapsed()});
        // With a limit of 4, the call above leaves at most 31 waiting whatever their age, so this
        // connection is at most the 32nd. This second call brings the number down towards 4, but
        // closes only those whose grace is over.
        makeRoom(m_limits.unpaired, false);
        auto *pairing = new QTimer(socket);
        pairing->setSingleShot(true);
        // The timer is not stopped when the phone pairs, so it may fire for a served socket; the
        // first check ends that. The second is needed because hearOut() may have paired or closed
        // the connection meanwhile.
        connect(pairing, &QTimer::timeout, this, [this, socket] {
            if (!waitsToPair(socket))
                return;
            hearOut(socket);
            if (waitsToPair(socket))
                closeSilent(socket);
        });
        pairing->start(m_limits.pairingMs);
        // readFrom() restarts this timer whenever the joiner still holds an unfinished piece, so
        // it fires after a pause in the stream and not at a fixed time after its start.
        auto *settle = new QTimer(socket);
        settle->setSingleShot(true);
        settle->setInterval(PieceSettleMs);
        m_flushTimers.insert(socket, settle);
        connect(settle, &QTimer::timeout, this, [this, socket] { flush(socket); });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // Runs for each ending of an accepted connection, also from inside abort(). The socket may
        // then still be in use further up the call stack, which is why it is deleted later and not
        // here.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (socket == m_served)
                dropped(socket);
            forget(socket);
            m_joiners.remove(socket);
            m_flushTimers.remove(socket);
            socket->deleteLater();
        });
    }
}

// One busy sender cannot hold up the event loop. With bytesPerTurn at 100000 and more waiting, one
// turn reads 65536 and then 34464 bytes, and the rest waits for the next turn.
void PhoneLink::readFrom(QTcpSocket *socket)
{
    // A bounded share per turn of the event loop; the rest on the next one.
    qint64 budget = m_limits.bytesPerTurn;
    while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesAvailable() > 0) {
        if (budget <= 0) {
            // readyRead announces new data, not bytes that are already buffered, so the rest needs
            // a call of its own. With the socket as context the call lapses if the socket is
            // deleted first.
            QTimer::singleShot(0, socket, [this, socket] { readFrom(socket); });
            return;
        }
        const QByteArray bytes = socket->read(std::min<qint64>(budget, 64 * 1024));
        budget -= bytes.size();
        auto it = m_joiners.find(socket);
        if (bytes.isEmpty() || it == m_joiners.end())
            return;
        const QStringList pieces = it->append(QString::fromLatin1(bytes));
        // Copied before the pieces are handled: they may close the connection, and its handler
        // then removes the joiner that `it` points to. For the same reason the timer is looked up
        // afresh afterwards.
        const bool holding = it->holding();
        handlePieces(socket, pieces);
        // A refused connection is gone by now.
        if (QTimer *settle = m_flushTimers.value(socket); settle && holding)
            settle->start();
    }
}

// Takes what the joiner holds as a whole piece, for a sender that puts no end mark after its last
// one. The iterator is not used once handlePieces() runs, which may remove the entry.
void PhoneLink::flush(QTcpSocket *socket)
{
    auto it = m_joiners.find(socket);
    if (it == m_joiners.end())
        return;
    if (const auto piece = it->flush())
        handlePieces(socket, {*piece});
}

// Read from the settings at each use, so a changed code counts from the next piece on. Without
// settings the code is empty, and pairs() accepts nobody.
QString PhoneLink::pairingCode() const
{
    SettingsStore *s = m_g.Settings.get();
    if (!s)
        return QString();
    // A code written into the file by hand is sealed there from now on.
    const QString key = QStringLiteral("MobilePairingCode");
    s->protectClearValue(SettingSection(key), key);
    return StoredSetting(*s, key);
}

// The check for an empty code comes first so that an empty token cannot match a code that was not
// set.
bool PhoneLink::pairs(const QString &piece) const
{
    const QString code = pairingCode();
    const auto token = PieceToken(piece, PieceSeparator(piece));
    return !code.isEmpty() && token && *token == code;
}

namespace {
// The networks phones paired from, kept sealed with the code they paired
// with: a code changed while the program was not running knows none.
const QString PairedNetworksKey = QStringLiteral("MobilePairedNetworks");
} // namespace

// An unchanged code returns the guard as it is. With no remembered code, as at the start or after
// setLimits() or setClock(), the known networks are loaded from the settings. A code that differs
// from the remembered one clears the counts and the networks.
PairingGuard &PhoneLink::guard()
{
    const QString code = pairingCode();
    if (m_guardCode && code == *m_guardCode)
        return m_guard;
    SettingsStore *s = m_g.Settings.get();
    m_guard.reset();
    if (!m_guardCode && s) {
        // The link starts: the networks known before are known again.
        QStringList kept = StoredSetting(*s, PairedNetworksKey).split(QLatin1Char('\n'));
        // The stored text is the code, a line break and the networks separated by spaces. Fewer or
        // more than two lines, or another code, loads nothing.
        if (!code.isEmpty() && kept.size() == 2 && kept.first() == code)
            m_guard.know(kept.last().split(QLatin1Char(' '), Qt::SkipEmptyParts));
    } else if (s && HasStoredSetting(*s, PairedNetworksKey)) {
        // Otherwise these networks would be known again if the old code were set once more and the
        // program restarted.
        StoreSetting(*s, PairedNetworksKey, QString()); // the code changed
    }
    m_guardCode = code;
    return m_guard;
}

// Writes the form that guard() reads back. guard() must have run before, as it sets m_guardCode;
// without that nothing is stored.
void PhoneLink::keepKnownNetworks()
{
    if (SettingsStore *s = m_g.Settings.get(); s && m_guardCode)
        StoreSetting(*s, PairedNetworksKey,
                     *m_guardCode + QLatin1Char('\n') +
                         m_guard.knownNetworks().join(QLatin1Char(' ')));
}

// Asks without counting anything against the peer. accept() calls it for a new connection and
// handlePieces() again before a code is looked at, as the address may have been put on hold in
// between.
PairingGuard::Verdict PhoneLink::pairingVerdict(const QHostAddress &peer)
{
    PairingGuard &g = guard();
    const qint64 now = m_pairingClock->nowMs();
    // Whatever the door does, what has run out is forgotten.
    g.sweep(now);
    return g.verdict(PeerName(peer), now);
}

void PhoneLink::tellIfFirstPairingsHeld(const QString &peer)
{
    PairingGuard &g = guard();
    const qint64 now = m_pairingClock->nowMs();
    const PairingGuard::Hold hold = g.hold(peer, now);
    if (hold != PairingGuard::Hold::Strangers && hold != PairingGuard::Hold::Newcomers)
        return;
    // The end of the hold, not its length, tells whether it was announced. At 1000 with 5000 ms to
    // wait it is 6000; at 3000 with 3000 ms left it is 6000 again, and nothing more is said.
    const qint64 until = now + g.waitMs(peer, now);
    if (until <= m_heldToldUntil)
        return;
    m_heldToldUntil = until;
    // Seconds are rounded up, so 4001 ms reads as 5 s and the text does not name too short a wait.
    m_p->statusLine(
        QStringLiteral("Phone link: first pairings are held for %1 s after too many wrong codes "
                       "from %2; a phone that paired before comes in from its network.")
            .arg((until - now + 999) / 1000)
            .arg(hold == PairingGuard::Hold::Strangers
                     ? QStringLiteral("strangers")
                     : QStringLiteral("more addresses than the link keeps apart")));
}

qint64 PhoneLink::pairingWaitMs(const QHostAddress &peer)
{
    return guard().waitMs(PeerName(peer), m_pairingClock->nowMs());
}

// The wrong code is counted first, because the texts below read the counts and the wait back from
// the guard. The phone gets no answer; its connection just ends.
void PhoneLink::refuseCode(QTcpSocket *socket)
{
    const QString peer = PeerName(socket);
    PairingGuard &g = guard();
    const qint64 now = m_pairingClock->nowMs();
    const auto verdict = g.wrongCode(peer, now);
    DebugTrace(QStringLiteral("Phone link: a wrong pairing code from ") + peer +
               QStringLiteral(" was refused"));
    // The hold on everyone takes precedence: its text is shown even if this code also stopped the
    // address itself.
    if (g.everyoneWaits(now))
        m_p->statusLine(QStringLiteral("Phone link: %1 wrong pairing codes from strangers, the "
                                       "last from %2; a phone waits %3 s unless it comes "
                                       "from a network it paired from before.")
                            .arg(g.wrongCodesFromAll())
                            .arg(peer)
                            .arg((g.waitMs(peer, now) + 999) / 1000));
    else if (verdict == PairingGuard::Verdict::Stopped)
        m_p->statusLine(
            QStringLiteral("Phone link: %1 was stopped after wrong pairing codes (%2 in a "
                           "row); it may try again once the pairing code is changed.")
                .arg(peer)
                .arg(g.allowed()));
    else
        m_p->statusLine(
            QStringLiteral("Phone link: wrong pairing code from %1 (%2 of %3); its next "
                           "try waits %4 s.")
                .arg(peer)
                .arg(g.wrongCodes(peer))
                .arg(g.allowed())
                .arg((g.waitMs(peer, now) + 999) / 1000));
    // Comes last, since the disconnected handler it sets off forgets the socket and schedules its
    // deletion.
    socket->abort();
}

// Closes the oldest waiting connections until `most` are left. With `now` their age does not
// matter; without it, those still in their grace stay and m_trim calls again later.
void PhoneLink::makeRoom(int most, bool now)
{
    // At 10000 with a grace of 2000 this is 8000: a connection waiting since 7500 may go, one
    // since 8600 stays. If that one is then the first of too many, the timer is set to 8600 - 8000
    // = 600 ms.
    const qint64 graceOver = m_clock.elapsed() - m_limits.graceMs;
    // A limit of 0 makes accept() pass -1; the lower bound of 0 then ends the loop before first()
    // is asked of an empty list. Each round takes one entry off the list, by pairing it or by
    // closing it.
    while (unpairedCount() > std::max(most, 0) && (now || m_unpaired.first().since <= graceOver)) {
        QTcpSocket *oldest = m_unpaired.first().socket;
        // A phone whose code came but was not looked at yet pairs now; the
        // room it makes otherwise is not its address's silence.
        hearOut(oldest);
        if (waitsToPair(oldest)) {
            forget(oldest);
            count(Closed::MadeRoom);
            oldest->abort();
        }
    }
    // The rest go once their grace is over.
    if (unpairedCount() > std::max(most, 0) && !m_trim->isActive())
        m_trim->start(int(std::max<qint64>(1, m_unpaired.first().since - graceOver)));
}

void PhoneLink::forget(QTcpSocket *socket)
{
    m_unpaired.removeIf([socket](const Waiting &w) { return w.socket == socket; });
}

// Compares pointers and does not touch the socket, so it can be asked about one that was just
// closed.
bool PhoneLink::waitsToPair(const QTcpSocket *socket) const
{
    return std::any_of(m_unpaired.cbegin(), m_unpaired.cend(),
                       [socket](const Waiting &w) { return w.socket == socket; });
}

// The guard hears of a silence, not of a wrong code. Besides the pairing timeout, a piece that has
// a separator but no token ends here.
void PhoneLink::closeSilent(QTcpSocket *socket)
{
    forget(socket);
    guard().silent(PeerName(socket), m_pairingClock->nowMs());
    count(Closed::Silent);
    socket->abort();
}

void PhoneLink::refuse(QTcpSocket *socket)
{
    // Refused while it waits: it gains nothing, and its wait stays as it was.
    count(Closed::Refused);
    socket->abort();
}

// Gives a waiting connection its last chance before it is closed: what has arrived is read at
// once, and an unfinished rest counts as a piece. It may pair or close the socket, so callers ask
// waitsToPair() afterwards.
void PhoneLink::hearOut(QTcpSocket *socket)
{
    if (!m_joiners.contains(socket) || socket->state() != QAbstractSocket::ConnectedState)
        return;
    QByteArray bytes = socket->read(PieceJoiner::MaxPiece);
    // What the system holds for the socket and it has not fetched yet (it
    // would on its next turn of the event loop).
    if (bytes.size() < PieceJoiner::MaxPiece) {
        // A short read means that Qt's buffer is empty, so bytes taken straight from the system
        // follow in the right order. MSG_DONTWAIT keeps the call from blocking; when nothing is
        // there or it fails, nothing is added.
        char more[PieceJoiner::MaxPiece];
        const auto got = ::recv(int(socket->socketDescriptor()), more,
                                size_t(PieceJoiner::MaxPiece - bytes.size()), MSG_DONTWAIT);
        if (got > 0)
            bytes.append(more, qsizetype(got));
    }
    handlePieces(socket, m_joiners[socket].append(QString::fromLatin1(bytes)));
    if (!waitsToPair(socket))
        return;
    // Reached when the whole pieces settled nothing; the rest is then taken without waiting for
    // the settle timer.
    if (const auto it = m_joiners.find(socket); it != m_joiners.end())
        if (const auto piece = it->flush())
            handlePieces(socket, {*piece});
}

// The first closed connection opens a period and later ones are added to it, so that many closings
// give one message. The period ends by the timer or by the check below, whichever comes first.
void PhoneLink::count(Closed why)
{
    const qint64 now = m_pairingClock->nowMs();
    if (!m_summaryFrom) {
        m_summaryFrom = now;
        m_summary->start(m_limits.summaryMs); // tells the last ones after a lull
    }
    ++m_closed[int(why)];
    if (now - *m_summaryFrom >= m_limits.summaryMs)
        summarise();
}

void PhoneLink::summarise()
{
    // count() may call this before the timer fires; stopping the timer keeps it from cutting the
    // next period short.
    m_summary->stop();
    if (!m_summaryFrom)
        return;
    // Rounded up and at least 1: 0 ms reads as 1 s, 2500 ms as 3 s.
    const qint64 seconds =
        std::max<qint64>(1, (m_pairingClock->nowMs() - *m_summaryFrom + 999) / 1000);
    m_summaryFrom.reset();
    // Each exchange reads a count and sets it to zero, so the next period starts empty.
    const int refused = std::exchange(m_closed[int(Closed::Refused)], 0);
    const int room = std::exchange(m_closed[int(Closed::MadeRoom)], 0);
    const int silent = std::exchange(m_closed[int(Closed::Silent)], 0);
    DebugTrace(QStringLiteral("Phone link: in the last %1 s %2 connections were refused while "
                              "their address waited, %3 made room for newer ones and %4 sent "
                              "no pairing code in time")
                   .arg(seconds)
                   .arg(refused)
                   .arg(room)
                   .arg(silent));
    m_p->statusLine(QStringLiteral("Phone link: %1 connections that did not pair were refused or "
                                   "closed in the last %2 s.")
                        .arg(refused + room + silent)
                        .arg(seconds));
}

// The gate between the stream and the commands. An unpaired socket must pass the guard and then
// show the code; the piece that pairs it is also carried out as a command.
void PhoneLink::handlePieces(QTcpSocket *socket, const QStringList &pieces)
{
    // With this setting at 1 a served phone must send the code with each piece, not just with the
    // first.
    const bool everyPiece =
        m_g.Settings && StoredWhole(*m_g.Settings, QStringLiteral("MobilePwdProt"), 0) == 1;
    for (const QString &piece : pieces) {
        // Tested for each piece, because handling the one before may have ended the connection.
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            return;
        const QChar separator = PieceSeparator(piece);
        // Skipped without closing the connection; an unpaired one goes on waiting until its
        // timeout.
        if (!piece.contains(separator))
            continue;
        // Taken before serve() changes m_served, so the piece that has just paired is not checked
        // for its code a second time below.
        const bool served = socket == m_served;
        if (!served) {
            // A peer that waits after a wrong code has none looked at.
            if (pairingVerdict(socket->peerAddress()) != PairingGuard::Verdict::Open) {
                tellIfFirstPairingsHeld(PeerName(socket));
                refuse(socket);
                return;
            }
            // Only a paired phone is served; anyone else is shown the door.
            if (!pairs(piece)) {
                // A token that does not match counts as a wrong code against the address. A piece
                // with no token is treated as silence instead.
                if (PieceToken(piece, separator)) {
                    refuseCode(socket);
                    return;
                }
                closeSilent(socket);
                return;
            }
            // The network must be known to the guard before the list is written, or the stored
            // list would lack it.
            guard().paired(PeerName(socket));
            keepKnownNetworks();
            serve(socket);
        }
        // The served phone's pieces are traced before their code is checked.
        DebugTrace(QStringLiteral("Socket data: ") + PieceWithoutToken(piece, separator));
        if (served && everyPiece && !pairs(piece))
            return; // the rest of the read is dropped, without a reply
        handle(piece.split(separator));
    }
}

// The newest paired phone wins. For a replaced one servedChanged(false) goes out before
// servedChanged(true).
void PhoneLink::serve(QTcpSocket *socket)
{
    if (m_served && m_served != socket) {
        // The earlier phone is let go; it may have left the transmitter keyed.
        // Its end, which may come inside the disconnect, is no second drop.
        QTcpSocket *earlier = m_served;
        // Must come before m_served is cleared, as dropped() ignores a socket that is not the
        // served one.
        dropped(earlier);
        m_served = nullptr;
        earlier->disconnectFromHost();
    }
    forget(socket);
    m_served = socket;
    m_connected = true;
    // This sets the pace but does not start a stopped timer; the check after each event loop turn
    // wakes a sleeping tick.
    m_timer3->setInterval(100);
    m_p->popState(QStringLiteral("iPhone is connected"));
    m_p->hangUpVoip();
    emit servedChanged(true);
}

// Ends the service, not the connection: closing the socket and cleaning up after it are left to
// the caller. The transmitter is released before the notices go out.
void PhoneLink::dropped(QTcpSocket *socket)
{
    if (!socket || socket != m_served)
        return;
    m_connected = false;
    letGoOfTransmitter();
    m_p->popState(QStringLiteral("iPhone is disconnected"));
    const bool alert =
        m_g.Settings && StoredWhole(*m_g.Settings, QStringLiteral("MobileDisconnectAlert"), 0) == 1;
    if (alert) {
        // The call is percent-encoded, so a slash in it becomes %2F and cannot be read as part of
        // the query.
        const QString url = QStringLiteral("https://") + m_p->siteHost() +
                            QStringLiteral("/pem/Mobile_Push.php?call=") +
                            QString::fromLatin1(QUrl::toPercentEncoding(m_g.MyCall)) +
                            QStringLiteral("&dx=MOBILE_DISCONNECT");
        m_p->postMessage(url);
        DebugTrace(QStringLiteral("iPhone push: ") + url);
    }
    emit servedChanged(false);
}

// The key is let up only if the phone had put it down or was tuning. m_tune must end false, or the
// next tune command would let the key up instead of pressing it.
void PhoneLink::letGoOfTransmitter()
{
    m_p->setPTT(false);
    if (m_keyDown || m_tune)
        key(false);
    m_tune = false;
}

// Missing fields read as empty text, so short pieces need no length check. pieceHandled is emitted
// for unknown commands too.
void PhoneLink::handle(const QStringList &fields)
{
    const QString command = fields.value(0).toLower();
    if (command == QLatin1String("mobile"))
        mobile(fields);
    else if (command == QLatin1String("macro"))
        macro(fields);
    else if (command == QLatin1String("cwmacro")) {
        Send(QStringLiteral("^cwOK"));
        sendCwText(fields.value(2));
    } else if (command == QLatin1String("sync"))
        sync(fields);
    else if (command == QLatin1String("stopmeter"))
        m_meterStopped = true;
    emit pieceHandled(command);
}

void PhoneLink::mobile(const QStringList &f)
{
    radio::RigDesk desk(m_g);
    // Holds back status messages for 20 ticks, about 2 s, while the radio follows the changes
    // below. The phone is thus not sent the states in between.
    m_hold = 20;
    Send(QStringLiteral("^OK"));
    desk.commandMode(f.value(4));
    m_p->retune();
    const qint32 rx = PhoneNumber(f.value(1));
    const qint32 tx = PhoneNumber(f.value(2));
    // Zero or less leaves the frequency as it is; the mode, split and focus call in the same piece
    // still apply.
    if (rx > 0) {
        m_g.focus().setContactInProgress(false);
        m_p->setFrequencyDirect(rx);
        m_snapshot.frequency = rx;
    }
    m_g.focus().setContactInProgress(false);
    // Split needs both a transmit frequency and a 1 in the next field; anything else ends a split
    // that was on.
    if (tx > 0 && PhoneNumber(f.value(3)) == 1) {
        m_p->setSplitFrequencyDirect(tx);
        desk.splitOn(true);
        m_snapshot.split = tx;
        m_snapshot.splitOn = true;
    } else {
        m_p->endSplit();
        m_snapshot.splitOn = false;
        desk.splitOn(false);
    }
    if (!f.value(6).isEmpty())
        SetFocusCallSign(m_g, f.value(6));
    m_snapshot.focusCall = f.value(6);
    const QString radio = f.value(7);
    if (radio.contains(QStringLiteral("velorin"), Qt::CaseInsensitive)) {
        // The last character of the field is the radio's letter. The radio is selected only if the
        // letter differs from the current one, compared without regard to case.
        const QString letter = radio.right(1).toLower();
        if (letter != m_g.Rig().sRadioLetter.toLower())
            m_p->radioSelect(letter.toUpper());
    }
}

// m_keyDown is noted on both paths, so that letGoOfTransmitter() knows of a pressed key when the
// phone drops out. With the keyer on, the key is worked by the characters [ and ] in the CW text.
void PhoneLink::key(bool down)
{
    m_keyDown = down;
    if (m_g.Link.cwWinKeyer().contains(QStringLiteral("ON=1"))) {
        m_p->sendCW(down ? QStringLiteral("[") : QStringLiteral("]"));
        return;
    }
    if (down)
        m_p->keyDown();
    else
        m_p->keyUp();
}

// CW text, radio commands and stored messages send their own reply and return. The other kinds get
// ^OK before they are carried out, so the reply does not say that they worked; Nothing gets no
// reply.
void PhoneLink::macro(const QStringList &f)
{
    const QString argument = f.value(2);
    const MacroRequest r = ParseMacroArgument(argument);
    switch (r.kind) {
    case MacroRequest::Nothing:
        return;
    case MacroRequest::Cw:
        Send(QStringLiteral("^cwOK"));
        sendCwText(argument);
        return;
    case MacroRequest::RadioCommand:
        Send(QStringLiteral("^OK"));
        // Decoding comes before the first character is cut off; an encoded one takes three
        // characters in the raw text, and mid(1) would leave two of them.
        m_p->sendRadioCommand(UrlDecode(argument).mid(1));
        return;
    case MacroRequest::StoredMessage:
        Send(QStringLiteral("^OK"));
        m_p->sendStoredMessage(PhoneNumber(f.value(1)));
        return;
    default:
        break;
    }
    Send(QStringLiteral("^OK"));
    switch (r.kind) {
    case MacroRequest::Tx:
        m_p->setPTT(true);
        break;
    case MacroRequest::Rx:
        m_p->setPTT(false);
        break;
    // The rotor turned now, as the main window's rotor keys and the map
    // turn it; a stop also ends the turn the map follows.
    case MacroRequest::RotorStop:
        if (m_g.Antennas.rotorEnabled()) {
            m_p->rotorStop(m_g.Antennas.currentRotorCode());
            m_g.Antennas.clearMapBearing();
        }
        break;
    case MacroRequest::Rotor:
        // A bearing past the rotor's whole-number range turns nothing.
        if (const auto bearing = WholeNumberOf<qint16>(r.number))
            m_p->rotorAzimuth(m_g.Antennas.currentRotorCode(), *bearing);
        break;
    case MacroRequest::Tune:
        // One command for both directions: the first presses the key, the next lets it up.
        m_tune = !m_tune;
        key(m_tune);
        break;
    case MacroRequest::Key:
        key(true);
        break;
    case MacroRequest::CwSpeed:
        // A speed outside 16 bits, or one without an element length, changes nothing. The code
        // speed and the interval are set together so that they keep matching.
        if (const auto speed = WholeNumberOf<qint16>(r.number))
            if (const auto ms = PhoneCwElementMs(*speed)) {
                m_g.Keying.setCodeSpeed(*speed);
                m_p->setCWInterval(*ms);
            }
        break;
    case MacroRequest::Escape:
        m_p->sendCW(QString(QChar(27)));
        break;
    default:
        break;
    }
}

void PhoneLink::sendCwText(const QString &raw)
{
    m_p->sendCW(PhoneCwText(raw, m_g.MyCall, GetFocusCallSign(m_g)));
}

void PhoneLink::sync(const QStringList &f)
{
    if (!m_p->rigComm(true))
        m_p->setUpRig();
    const QString which = f.value(1);
    // These two ask for a log and get no status; any other value, also a missing one, gets the
    // full status.
    if (which == QLatin1String("1") || which == QLatin1String("2")) {
        m_p->getSyncLog(which);
        return;
    }
    PhoneStatus s = current();
    // With split off, the old split frequency would mislead the phone, so it is sent the receive
    // frequency in both places.
    if (!s.splitOn)
        s.split = s.frequency;
    Send(MobileStatusMessage(s));
    m_meterStopped = false;
}

PhoneStatus PhoneLink::current() const
{
    PhoneStatus s;
    s.frequency = m_g.Rig().lFrequency;
    s.split = m_g.Rig().lSplitFrequency;
    s.mode = m_g.Rig().sMode;
    s.splitOn = m_g.Rig().bSplitOn;
    s.focusCall = GetFocusCallSign(m_g);
    s.transmit = m_p->ptt();
    return s;
}

void PhoneLink::tick()
{
    // Nothing goes out before the station has come up on the screen.
    if (!m_p->mainWindowActivated())
        return;
    // m_asleep stays false here, so the check after each event loop turn does not start the timer
    // again.
    if (m_g.ShuttingDown) {
        m_timer3->stop();
        return;
    }
    const bool linked = connected();
    if (linked && m_g.Settings &&
        StoredWhole(*m_g.Settings, QStringLiteral("MobileEnabled"), 0) == 1) {
        // Counting from 20, the twentieth tick finds 1 and takes the radio's state as already
        // known. From the next tick on, a status goes out only for changes after that, and the
        // phone's own settings are not echoed.
        if (m_hold > 0) {
            if (m_hold == 1)
                m_snapshot = current();
            --m_hold;
        } else if (const PhoneStatus now = current(); !(now == m_snapshot)) {
            m_snapshot = now;
            const QString message = MobileStatusMessage(now);
            DebugTrace(QStringLiteral("Send to iPhone: ") + message);
            Send(message);
        }
    }
    webMeter();
    // With no phone and no site there is nothing to send: the tick sleeps.
    if (!linked && !m_g.VelorinLive && m_timer3->isActive()) {
        // A timer that was stopped elsewhere during this tick does not come here, so m_asleep
        // marks only a stop that may be undone.
        m_timer3->stop();
        m_asleep = true;
    }
}

// Called on each tick, it counts ticks between posts and sends the meter's lowest, highest and
// average since the last one.
void PhoneLink::webMeter()
{
    if (!m_g.VelorinLive) {
        m_meterTicks = 0;
        return;
    }
    // With an acknowledgement the third call posts, as the count goes 0, 1, 2. Without one it
    // takes until the count is 41, the 42nd call or about 4.2 s, so a lost answer does not end the
    // posts.
    if (!((m_meterTicks > 1 && m_meterAcknowledged) || m_meterTicks > 40)) {
        ++m_meterTicks;
        return;
    }
    m_meterAcknowledged = false;
    if (m_g.SMeter.included()) {
        QString lowest = QStringLiteral("255"), highest = QStringLiteral("0"),
                average = QStringLiteral("0");
        m_p->meterWindow(lowest, highest, average);
        QString low = QStringLiteral("0"), high = QStringLiteral("0"), avg = QStringLiteral("0");
        // A lowest value above the highest means that the window holds no reading; the zeros are
        // then sent unscaled.
        if (!(lowest == QLatin1String("255") && highest == QLatin1String("0"))) {
            const QString cal = m_g.SMeter.calibration();
            low = QString::number(SMeterScale(lowest.toInt(), cal));
            high = QString::number(SMeterScale(highest.toInt(), cal));
            avg = QString::number(SMeterScale(average.toInt(), cal));
        }
        const QString status = m_p->siteStatusText();
        // While the site's status shows this word nothing is posted, but the window is still
        // cleared below and those readings are not sent later.
        if (!status.contains(QStringLiteral("Data"))) {
            m_p->postMeter(
                QStringLiteral("https://") + m_p->siteHost() + QLatin1Char('/') +
                QString::fromLatin1(QUrl::toPercentEncoding(m_p->accountCall().toLower())) +
                QStringLiteral("/submeter.php?") + WebMeterQuery(low, high, avg));
            // The order is highest, average, lowest, each followed by a colon: 2, 9 and 5 as low,
            // high and average give 9:5:2: here.
            m_p->sendMeterField(QStringLiteral("Smeter"), high + QLatin1Char(':') + avg +
                                                              QLatin1Char(':') + low +
                                                              QLatin1Char(':'));
        }
    }
    m_p->clearMeterWindow();
    m_meterTicks = 0;
}

} // namespace velorin::phonelink
