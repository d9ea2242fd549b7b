#include "main/modes/digital/mmttylink.h"

#include "main/core/tracelog.h"
#include "main/mainwindow/fldigi/fldigixmlrpc.h"
#include "main/modes/digital/fldigipresence.h"
#include "main/modes/digital/fldigirequestqueue.h"

#include <QTimer>
#include <cmath>
#include <utility>

namespace velorin::modes {

namespace {

// Characters of the engine's own notation in its transmit buffer (wait,
// mark, carrier stop, diddle, transmit): fldigi has no such controls and
// would send them as text.
bool IsEngineControl(char c)
{
    return c == '^' || c == '_' || c == '~' || c == '[' || c == ']' || c == '#';
}

// What fldigi's text.add_tx can take inside a request (which is sent as
// one line: a line break goes as bytes).
bool IsPlainText(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x7F;
}

// fldigi's requests for a run of transmit text: plain text as a string,
// control and 8-bit bytes as base64.
QList<QByteArray> TextRequests(const QByteArray &text)
{
    QList<QByteArray> out;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool plain = IsPlainText(text.at(i));
        qsizetype j = i;
        while (j < text.size() && IsPlainText(text.at(j)) == plain)
            ++j;
        const QByteArray run = text.mid(i, j - i);
        out << (plain ? FldigiRequest(QStringLiteral("text.add_tx"), QString::fromLatin1(run))
                      : FldigiBytesRequest(QStringLiteral("text.add_tx_bytes"), run));
        i = j;
    }
    return out;
}

qint32 Scaled(double value, double from, double to)
{
    const double v = std::nearbyint(value * to / from);
    return qint32(qBound(0.0, v, to));
}

} // namespace

MmttyLink::MmttyLink(std::unique_ptr<Services> services, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_startTimer(new QTimer(this))
{
    Q_ASSERT(m_services);
    m_requests = new FldigiRequestQueue(
        [this] { return FldigiEndpoint(m_host, m_port, timeoutMs); }, TextRequests, this);
    connect(m_requests, &FldigiRequestQueue::settled, this, &MmttyLink::settled);
    m_startTimer->setSingleShot(true);
    connect(m_startTimer, &QTimer::timeout, this, &MmttyLink::waitForEngine);
}

MmttyLink::~MmttyLink() = default;

void MmttyLink::setEndpoint(const QString &host, int port)
{
    m_host = host;
    m_port = port;
}

qint32 MmttyLink::transmitBufferCount() const
{
    return qint32(qMax<qint64>(0, m_handed - m_echoed));
}

void MmttyLink::StartMMTTY()
{
    m_state = State::Starting;
    m_present = true;
    askName([this](bool answered) {
        if (answered) {
            linked();
            return;
        }
        // Said at once, before a start that may take a while.
        setPresent(false);
        DebugTrace(QStringLiteral("fldigi does not answer: starting it"));
        const auto started = [this](bool ok) {
            if (m_state != State::Starting)
                return;
            if (!ok) {
                m_state = State::Silent;
                m_services->message(FldigiSilentMessage(false, m_host, m_port));
                return;
            }
            m_ownEngine = true;
            m_startClock.start();
            m_startTimer->start(startAskMs);
        };
        m_services->startEngine(started);
    });
}

void MmttyLink::waitForEngine()
{
    if (m_state != State::Starting)
        return;
    askName([this](bool answered) {
        if (m_state != State::Starting)
            return;
        if (answered) {
            linked();
        } else if (m_startClock.elapsed() < startWaitMs) {
            m_startTimer->start(startAskMs);
        } else {
            m_state = State::Silent;
            m_services->message(FldigiSilentMessage(true, m_host, m_port));
        }
    });
}

void MmttyLink::askName(std::function<void(bool answered)> done)
{
    enqueue({FldigiRequest(QStringLiteral("fldigi.name"))}, [done](const Replies &r) {
        done(!ReadFldigiReply(r.value(0)).value_or(QString()).isEmpty());
    });
}

void MmttyLink::linked()
{
    m_state = State::Linked;
    setPresent(true);
    DebugTrace(QStringLiteral("fldigi linked"));
    enqueue({FldigiRequest(QStringLiteral("modem.set_by_name"), QStringLiteral("RTTY"))},
            [](const Replies &r) {
                // fldigi answers the old modem's name, or "No such modem".
                const QString answer = ReadFldigiReply(r.value(0)).value_or(QString());
                if (answer.compare(QLatin1String("No such modem"), Qt::CaseInsensitive) == 0)
                    DebugTrace(QStringLiteral("fldigi has no RTTY modem"));
            });
    // The word posted while fldigi was not there reaches it now.
    if (m_wordPosted)
        sendSwitches(m_postedWord, true);
}

void MmttyLink::StopMMTTY(bool endOwnEngine, bool cutOff)
{
    const bool started = m_state != State::Closed;
    m_state = State::Closed;
    m_startTimer->stop();
    // The fldigi this link started ends with it; one found running stays.
    const bool terminate = std::exchange(m_ownEngine, false) && endOwnEngine;
    m_requests->finish(cutOff && started, terminate);
    m_pollQueued = false;
}

void MmttyLink::post(int kind, qint32 value)
{
    emit posted(kind, value);
    if (m_state == State::Closed)
        return;
    switch (kind) {
    case MmttyKind::Character:
        queueCharacter(char(value & 0xFF));
        break;
    case MmttyKind::Receive:
        if (value == MmttyReceive::Transmit) {
            m_returnCutOff.asked();
            enqueue({FldigiRequest(QStringLiteral("main.tx"))});
        } else if (value == MmttyReceive::AfterBuffer) {
            // fldigi goes back to receive once the text before it is sent.
            // In receive there is nothing to return from: a mark left in
            // its text would end the next transmission where it stands.
            if (m_polledTransmit || m_returnCutOff.awaitsTransmission())
                enqueue({FldigiRequest(QStringLiteral("text.add_tx"), QStringLiteral("^r"))});
            else
                DebugTrace(QStringLiteral("fldigi receives already: no return to receive"));
        } else if (value == MmttyReceive::Now) {
            // Cut off: what was not sent is dropped, as the engine does.
            m_returnCutOff.release();
            m_requests->enqueueCutOff(true);
            m_handed = m_echoed = 0;
        }
        break;
    case MmttyKind::Switches:
        m_postedWord = value;
        m_wordPosted = true;
        ++m_switchSeq;
        sendSwitches(value, !m_engineWordKnown);
        break;
    case MmttyKind::SquelchLevel:
        // fldigi's level runs from 0 to 100.
        enqueue({FldigiDoubleRequest(QStringLiteral("main.set_squelch_level"),
                                     qBound(0, value, 1024) * 100.0 / 1024.0)});
        break;
    default:
        // Handle, close, bar command, figures, notch, profiles: fldigi has
        // no method for them.
        if (kind != MmttyKind::Handle)
            DebugTrace(QStringLiteral("fldigi takes no message of kind ") + QString::number(kind));
        break;
    }
}

void MmttyLink::queueCharacter(char byte)
{
    const bool cr = byte == '\r';
    const bool lfAfterCr = byte == '\n' && m_lastWasCr;
    m_lastWasCr = cr;
    if (lfAfterCr || byte == '\0' || IsEngineControl(byte))
        return;
    // fldigi ends a line with a new line and sends it as CR LF.
    if (cr || byte == '\n')
        byte = '\n';
    m_handed += byte == '\n' ? 2 : 1;
    // Characters posted one after another go out in one request.
    m_requests->enqueueText(QByteArray(1, byte));
}

void MmttyLink::sendSwitches(qint32 word, bool all)
{
    struct Setter
    {
        qint32 bit;
        const char *method;
        bool inverted;
    };
    // NET (transmit follows the receive frequency) is fldigi's lock off.
    static const Setter setters[] = {{MmttySwitch::Afc, "main.set_afc", false},
                                     {MmttySwitch::Squelch, "main.set_squelch", false},
                                     {MmttySwitch::Reverse, "main.set_reverse", false},
                                     {MmttySwitch::Net, "main.set_lock", true}};
    QList<QByteArray> requests;
    for (const Setter &s : setters) {
        const bool on = (word & s.bit) != 0;
        if (all || on != ((m_engineWord & s.bit) != 0))
            requests << FldigiBoolRequest(QString::fromLatin1(s.method), on != s.inverted);
    }
    m_engineWord = word;
    m_engineWordKnown = true;
    if (!requests.isEmpty() && m_state != State::Starting)
        enqueue(requests);
}

void MmttyLink::poll()
{
    if (m_state != State::Linked && m_state != State::Silent)
        return;
    if (m_pollQueued || (m_lastPoll.isValid() && m_lastPoll.elapsed() < pollSpacingMs))
        return;
    m_pollQueued = true;
    m_lastPoll.start();
    // The switches change rarely: every fourth poll asks for them.
    const bool withSwitches = m_pollCount++ % 4 == 0;
    QList<QByteArray> r{FldigiRequest(QStringLiteral("main.get_trx_status")),
                        FldigiRequest(QStringLiteral("tx.get_data")),
                        FldigiRequest(QStringLiteral("rx.get_data")),
                        FldigiRequest(QStringLiteral("modem.get_quality")),
                        FldigiRequest(QStringLiteral("main.get_squelch_level")),
                        FldigiRequest(QStringLiteral("modem.get_carrier"))};
    if (withSwitches)
        r << FldigiRequest(QStringLiteral("main.get_afc"))
          << FldigiRequest(QStringLiteral("main.get_squelch"))
          << FldigiRequest(QStringLiteral("main.get_reverse"))
          << FldigiRequest(QStringLiteral("main.get_lock"));
    const quint64 seq = m_switchSeq;
    enqueue(r, [this, withSwitches, seq](const Replies &replies) {
        m_pollQueued = false;
        pollDone(replies, withSwitches, seq);
    });
}

void MmttyLink::pollDone(const Replies &r, bool withSwitches, quint64 switchSeq)
{
    const std::optional<QString> status = ReadFldigiReply(r.value(0));
    if (!status) {
        // fldigi gone mid-transmission sends nothing more: back to receive,
        // so the window lets go of the radio's PTT; should it come back
        // still transmitting, its transmission is cut off then.
        const bool transmitting = m_polledTransmit || transmitState != 0;
        m_returnCutOff.silent(transmitting);
        if (transmitting) {
            m_polledTransmit = false;
            transmitState = 0;
            m_handed = m_echoed = 0;
            notify(MmttyNote::TransmitState, 0);
        }
        setPresent(false);
        return;
    }
    const bool transmits = *status == QLatin1String("tx") || *status == QLatin1String("tune");
    const bool cutOff = m_returnCutOff.cutOff(!m_present, transmits);
    if (!m_present)
        DebugTrace(QStringLiteral("fldigi answers again"));
    if (cutOff)
        m_requests->enqueueCutOff(true);
    // Back after a silence (or a late start): it gets the modem and the
    // switches again.
    if (!m_present)
        linked();
    bool transmitting = m_polledTransmit;
    // A transmission being cut off counts as ended.
    if (!cutOff && transmits)
        transmitting = true;
    else if (cutOff || *status == QLatin1String("rx"))
        transmitting = false;
    const bool began = transmitting && !m_polledTransmit;
    const bool ended = !transmitting && m_polledTransmit;
    m_polledTransmit = transmitting;
    if (began) {
        transmitState = 1;
        notify(MmttyNote::TransmitState, 1);
    }
    // What fldigi sent comes back as the engine's echo while it transmits.
    const QByteArray echo = ReadFldigiBytes(r.value(1)).value_or(QByteArray());
    m_echoed += echo.size();
    if (m_echoed > m_handed)
        m_echoed = m_handed;
    for (const char c : echo) {
        transmitState = 1;
        incomingChar = static_cast<unsigned char>(c);
        notify(MmttyNote::Character, incomingChar);
    }
    transmitState = transmitting ? 1 : 0;
    if (ended)
        notify(MmttyNote::TransmitState, 0);
    for (const char c : ReadFldigiBytes(r.value(2)).value_or(QByteArray())) {
        incomingChar = static_cast<unsigned char>(c);
        notify(MmttyNote::Character, incomingChar);
    }
    const std::optional<double> quality = ReadFldigiNumber(r.value(3));
    const std::optional<double> squelch = ReadFldigiNumber(r.value(4));
    if (quality || squelch) {
        const qint32 lo = quality ? Scaled(*quality, 100, 1024) : (levels & 0xFFFF);
        const qint32 hi = squelch ? Scaled(*squelch, 100, 1024) : ((levels >> 16) & 0xFFFF);
        levels = (hi << 16) | lo;
        newFrame = true;
        notify(MmttyNote::Levels, levels);
    }
    if (const std::optional<qint32> carrier = ReadFldigiWhole(r.value(5)); carrier && *carrier > 0)
        carrierHz = *carrier;
    // A switch changed here after this poll began: fldigi's answer is older.
    if (!withSwitches || switchSeq != m_switchSeq)
        return;
    const std::optional<bool> afc = ReadFldigiBool(r.value(6));
    const std::optional<bool> sq = ReadFldigiBool(r.value(7));
    const std::optional<bool> rev = ReadFldigiBool(r.value(8));
    const std::optional<bool> lock = ReadFldigiBool(r.value(9));
    if (!afc || !sq || !rev || !lock)
        return;
    qint32 word = m_postedWord & ~(MmttySwitch::Afc | MmttySwitch::Squelch | MmttySwitch::Reverse |
                                   MmttySwitch::Net);
    word |= (*afc ? MmttySwitch::Afc : 0) | (*sq ? MmttySwitch::Squelch : 0) |
            (*rev ? MmttySwitch::Reverse : 0) | (*lock ? 0 : MmttySwitch::Net);
    m_engineWord = word;
    m_engineWordKnown = true;
    if (word == m_lastReportedWord)
        return;
    m_lastReportedWord = word;
    m_postedWord = word;
    reportedSwitches = word;
    notify(MmttyNote::Switches, word);
}

void MmttyLink::setPresent(bool present)
{
    if (m_present == present)
        return;
    m_present = present;
    DebugTrace(present ? QStringLiteral("fldigi answers") : QStringLiteral("fldigi is silent"));
    emit presenceChanged(present);
}

void MmttyLink::notify(int kind, qint32 value)
{
    if (!m_services->handsOn())
        return;
    emit notification(kind, value);
}

void MmttyLink::enqueue(const QList<QByteArray> &requests, Done done)
{
    m_requests->enqueue(requests, std::move(done));
}

bool MmttyLink::idle() const
{
    return m_requests->idle();
}

} // namespace velorin::modes
