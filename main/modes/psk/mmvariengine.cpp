#include "main/modes/psk/mmvariengine.h"

#include "main/core/textencoders.h"
#include "main/mainwindow/fldigi/fldigixmlrpc.h"
#include "main/modes/digital/fldigirequestqueue.h"
#include "main/modes/psk/psklogic.h"

#include <cmath>
#include <utility>

namespace velorin::modes::psk {

namespace {

QByteArray Request(const char *method)
{
    return FldigiRequest(QString::fromLatin1(method));
}

QByteArray Request(const char *method, const QString &text)
{
    return FldigiRequest(QString::fromLatin1(method), text);
}

bool Accepted(const QByteArray &reply)
{
    // A setter answers with a value; a fault or silence is a refusal.
    return ReadFldigiReply(reply).has_value() || ReadFldigiBool(reply).has_value();
}

} // namespace

QList<QByteArray> TransmitTextRequests(const QString &text)
{
    QList<QByteArray> out;
    QString plain;
    const auto flush = [&] {
        if (!plain.isEmpty())
            out << Request("text.add_tx", plain);
        plain.clear();
    };
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            continue; // a line break comes as CR
        if (c == QLatin1Char('\r')) {
            flush();
            out << FldigiBytesRequest(QStringLiteral("text.add_tx_bytes"), QByteArray("\n"));
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            flush();
            out << FldigiBytesRequest(QStringLiteral("text.add_tx_bytes"),
                                      QByteArray(1, char(c.unicode())));
        } else {
            plain += c;
        }
    }
    flush();
    return out;
}

MmvariEngine::MmvariEngine(QObject *parent) : QObject(parent)
{
    m_requests = new FldigiRequestQueue(
        [this] { return FldigiEndpoint(m_host, m_port, timeoutMs); }, {}, this);
    connect(m_requests, &FldigiRequestQueue::settled, this, &MmvariEngine::settled);
}

MmvariEngine::~MmvariEngine() = default;

void MmvariEngine::setEndpoint(const QString &host, int port)
{
    m_host = host;
    m_port = port;
}

void MmvariEngine::setRunning(bool on)
{
    if (on == m_running)
        return;
    m_running = on;
    m_requests->drop();
    m_polling = false;
    if (!on)
        return;
    m_greeted = false;
    // The window opens in receive: only a change from it is an event.
    m_state = 0;
    m_modem.clear();
    m_carrier.reset();
    m_lock.reset();
    hello();
}

void MmvariEngine::close(bool endOwnEngine, bool cutOff)
{
    const bool wasRunning = m_running;
    setRunning(false);
    // The fldigi started for this engine ends with it; one found running
    // stays.
    const bool terminate = std::exchange(m_ownEngine, false) && endOwnEngine;
    m_requests->finish(cutOff && wasRunning, terminate);
}

void MmvariEngine::hello()
{
    m_polling = true;
    enqueue({Request("fldigi.name"), Request("modem.get_names")}, [this](const Replies &r) {
        m_polling = false;
        const bool present = ReadFldigiReply(r.value(0)).has_value();
        setPresent(present);
        if (!present) {
            emit trace(QStringLiteral("fldigi does not answer"));
            return;
        }
        m_greeted = true;
        m_modems = ReadFldigiArray(r.value(1));
        emit modesKnown(m_modems);
    });
}

void MmvariEngine::setModem(const QString &family, double speed)
{
    const QString name = PskModemName(family, speed, m_modems);
    if (name.isEmpty()) {
        emit trace(QStringLiteral("fldigi has no modem ") + family + QLatin1Char(' ') +
                   ShortestNumber(speed));
        return;
    }
    enqueue({Request("modem.set_by_name", name)}, [this, name](const Replies &r) {
        if (!Accepted(r.value(0)))
            emit trace(QStringLiteral("fldigi refused modem ") + name);
    });
}

void MmvariEngine::setTransmitCarrier(int hertz)
{
    enqueue({FldigiIntRequest(QStringLiteral("modem.set_carrier"), hertz)});
}

void MmvariEngine::setReceiveCarrier(int hertz)
{
    setTransmitCarrier(hertz);
}

void MmvariEngine::setAfc(bool on)
{
    enqueue({FldigiBoolRequest(QStringLiteral("main.set_afc"), on)});
}

void MmvariEngine::setNet(bool on)
{
    // NET keeps the transmit carrier with the receive one: fldigi's lock
    // holds it apart.
    enqueue({FldigiBoolRequest(QStringLiteral("main.set_lock"), !on)});
}

void MmvariEngine::queueText(const QString &text)
{
    const QList<QByteArray> requests = TransmitTextRequests(text);
    if (!requests.isEmpty())
        enqueue(requests);
}

void MmvariEngine::clearQueue()
{
    enqueue({Request("text.clear_tx")});
}

void MmvariEngine::requestReceive()
{
    // In receive there is nothing to return from: a mark left in fldigi's
    // text would end the next transmission where it stands.
    if (!(m_state && *m_state != 0) && !m_returnCutOff.awaitsTransmission()) {
        emit trace(QStringLiteral("fldigi receives already: no return to receive"));
        return;
    }
    enqueue({Request("text.add_tx", QStringLiteral("^r"))});
}

void MmvariEngine::setTransmit(bool on, std::function<void(bool)> done)
{
    const auto answered = [this, on, done](const Replies &r) {
        const bool ok = Accepted(r.value(0));
        if (!ok)
            emit trace(QStringLiteral("fldigi did not take ") +
                       (on ? QStringLiteral("main.tx") : QStringLiteral("main.abort")));
        if (done)
            done(ok);
    };
    if (!m_running)
        return;
    // Off is the cut-off, whose text waits for the next transmission.
    if (on) {
        m_returnCutOff.asked();
        enqueue({Request("main.tx")}, answered);
    } else {
        m_returnCutOff.release();
        m_requests->enqueueCutOff(false, answered);
    }
}

void MmvariEngine::sendCwId(const QString &text)
{
    m_cwId = text;
    // Asked behind what is queued: a transmission just asked for counts.
    enqueue({Request("main.get_trx_status")}, [this](const Replies &r) {
        if (TransmitStateOf(ReadFldigiReply(r.value(0)).value_or(QString())) == 0)
            startCwId();
    });
}

void MmvariEngine::startCwId()
{
    if (m_cwId.isEmpty() || !m_cwReturn.isEmpty())
        return;
    const QString text = std::exchange(m_cwId, {});
    m_cwReturn = m_modem.isEmpty() ? QStringLiteral("BPSK31") : m_modem;
    m_cwKeyed = false;
    emit trace(QStringLiteral("MMVARI CW ID ") + text);
    m_returnCutOff.asked();
    // Keyed, the text, and back to receive after it.
    enqueue({Request("modem.set_by_name", QStringLiteral("CW")),
             Request("text.add_tx", text + QStringLiteral("^r")), Request("main.tx")},
            [this](const Replies &r) {
                if (!Accepted(r.value(2))) {
                    emit trace(QStringLiteral("fldigi did not take the CW identification"));
                    endCwId();
                }
            });
}

void MmvariEngine::endCwId()
{
    const QString back = std::exchange(m_cwReturn, {});
    m_cwKeyed = false;
    if (back.isEmpty())
        return;
    enqueue({Request("modem.set_by_name", back)});
    emit trace(QStringLiteral("MMVARI CW ID done, back to ") + back);
}

void MmvariEngine::poll()
{
    if (!m_running || m_polling)
        return;
    // fldigi did not answer yet (it may be starting): ask again.
    if (!m_greeted) {
        hello();
        return;
    }
    m_polling = true;
    enqueue({Request("main.get_trx_status"), Request("rx.get_data"), Request("tx.get_data"),
             Request("modem.get_name"), Request("modem.get_carrier"), Request("main.get_lock"),
             Request("main.get_status1"), Request("modem.get_quality")},
            [this](const Replies &r) {
                m_polling = false;
                pollDone(r);
            });
}

void MmvariEngine::pollDone(const Replies &r)
{
    const bool present = !r.value(0).isEmpty();
    const bool returned = present && m_present == false;
    setPresent(present);
    if (!present) {
        // fldigi gone mid-transmission sends nothing more: back to receive,
        // so the window lets go of the radio's PTT; should it come back
        // still transmitting, its transmission is cut off then.
        const bool transmitting = m_state && *m_state != 0;
        m_returnCutOff.silent(transmitting);
        if (transmitting) {
            m_state = 0;
            emit transmitState(0);
        }
        return;
    }
    const std::optional<int> reported =
        TransmitStateOf(ReadFldigiReply(r.value(0)).value_or(QString()));
    const bool cutOff = m_returnCutOff.cutOff(returned, reported && *reported != 0);
    if (cutOff)
        m_requests->enqueueCutOff(true);
    // A transmission being cut off counts as ended.
    const std::optional<int> state = cutOff ? std::optional<int>(0) : reported;
    const bool changed = state && state != m_state;
    // Received text, then what went out (the echo), a character at a time:
    // after a change to transmit, before a change back to receive, so the
    // last sent characters still count as sent.
    const auto characters = [this, &r] {
        for (int i : {1, 2}) {
            const QString text =
                DecodeWindows1252(ReadFldigiBytes(r.value(i)).value_or(QByteArray()));
            for (const QChar c : text)
                emit characterReceived(0, QString(c));
        }
    };
    if (changed && *state == 0)
        characters();
    if (changed) {
        m_state = state;
        emit transmitState(*state);
    }
    // What this poll read was read in the CW modem while one is on its way.
    const bool inCwId = !m_cwReturn.isEmpty();
    if (inCwId && state) {
        // The identification went out once fldigi keyed and came back.
        if (*state != 0)
            m_cwKeyed = true;
        else if (m_cwKeyed)
            endCwId();
    } else if (changed && *state == 0) {
        startCwId();
    }
    if (!changed || *state != 0)
        characters();
    // The CW modem of an identification is not the window's mode.
    if (const auto name = ReadFldigiReply(r.value(3)); name && *name != m_modem && !inCwId) {
        m_modem = *name;
        if (const auto modem = ParsePskModem(*name)) {
            emit speedReported(0, modem->speed);
            emit modeReported(modem->family);
        } else {
            emit modeReported(*name);
        }
    }
    if (const auto carrier = ReadFldigiWhole(r.value(4)); carrier && *carrier != m_carrier) {
        m_carrier = *carrier;
        emit transmitCarrierReported(*m_carrier);
        emit receiveCarrierReported(0, *m_carrier);
    }
    if (const auto lock = ReadFldigiBool(r.value(5)); lock && lock != m_lock) {
        m_lock = lock;
        emit netReported(!*lock);
    }
    if (const auto sn = SignalToNoise(ReadFldigiReply(r.value(6)).value_or(QString())))
        emit signalToNoise(*sn);
    if (const auto quality = ReadFldigiNumber(r.value(7)))
        emit qualityReported(int(std::lround(qBound(0.0, *quality, 100.0))));
}

void MmvariEngine::setPresent(bool present)
{
    if (m_present == present)
        return;
    m_present = present;
    emit presenceChanged(present);
}

void MmvariEngine::enqueue(const QList<QByteArray> &requests, Done done)
{
    if (m_running)
        m_requests->enqueue(requests, std::move(done));
}

bool MmvariEngine::idle() const
{
    return m_requests->idle();
}

} // namespace velorin::modes::psk
