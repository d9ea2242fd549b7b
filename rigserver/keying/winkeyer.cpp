/*
 * Talks to a WinKeyer over a serial port that its owner opens and closes. open() waits out a
 * pause, hostOpen() asks for host mode, and the first byte that comes back is taken as the
 * version, which ends the answer wait and raises versionReceived; the settings block is sent by a
 * separate sendSettings() call. Text made ready by winKeyerText() is put in queue and leaves one
 * byte per queueTick() unless the keyer has reported XOFF. Incoming bytes go through received()
 * and decodeWinKeyerBytes() and come out as signals. Both directions share m_versionPending and
 * m_xoff.
 */
#include "rigserver/keying/winkeyer.h"

#include "platform/serialports.h"
#include "rigserver/cat/tracetext.h"

#include <QRegularExpression>
#include <QSerialPort>
#include <cmath>

namespace tavrix::keying {

namespace {

// Clamps before the cast, since converting an out-of-range double to quint8 is undefined. In the
// default rounding mode 2.5 gives 2 and 3.5 gives 4; -1 gives 0 and 300 gives 255.
quint8 roundEven(double v)
{
    return quint8(qBound(0.0, std::nearbyint(v), 255.0));
}

} // namespace

double winKeyerSetting(const QString &settings, const QString &key)
{
    // The first occurrence of the key counts. An empty key matches at position 0, so the number is
    // read from the start of the text; the hang time below relies on that.
    const int at = int(settings.indexOf(key));
    if (at < 0)
        return 0;
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?[0-9]*\\.?[0-9]+"));
    const auto m = number.match(settings.mid(at + key.size()));
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0;
}

QList<KeyerByte> winKeyerLoadDefaults(const QString &settings, int version)
{
    // The additions build on 68: Swap=1 together with Ultimatic gives 68 + 8 + 32 = 108. The words
    // are matched anywhere in the settings, in exactly this case.
    int mode = 68;
    if (settings.contains(QLatin1String("Swap=1")))
        mode += 8;
    if (settings.contains(QLatin1String("Iambic A")))
        mode += 16;
    if (settings.contains(QLatin1String("Ultimatic")))
        mode += 32;
    if (settings.contains(QLatin1String("Bug")))
        mode += 48;
    const int at = int(settings.indexOf(QLatin1String("Hang")));
    // Skips the four letters and the one character after them: "Hang=0.5" leaves "0.5", which
    // times ten becomes a tail byte of 5.
    const double hang = at < 0 ? 0 : winKeyerSetting(settings.mid(at + 5), QString());
    static const quint8 pins[] = {4, 5, 6, 8, 9, 10};
    const int output = int(winKeyerSetting(settings, QStringLiteral("Output=")));
    // The setting is an index, not the register value: Output=3 sends 8. An index outside 0 to 5
    // sends 4, the same as index 0.
    const quint8 pin = output >= 0 && output <= 5 ? pins[output] : 4;
    // The keyer assigns these values by position after the command byte, so neither their order
    // nor their number may change.
    return {
        {0x0F, QStringLiteral("WinKey load defaults")},
        {quint8(mode), QStringLiteral("Mode register")},
        {18, QStringLiteral("Speed 18 WPM")},
        // About 800 Hz: 62500 / 78 in WK3 mode, 4000 / 5 on a WK2.
        {quint8(version >= WinKeyer3Version ? 78 : 5), QStringLiteral("Sidetone frequency")},
        {roundEven(winKeyerSetting(settings, QStringLiteral("Weight="))), QStringLiteral("Weight")},
        {0, QStringLiteral("WinKey lead in time")},
        {roundEven(hang * 10), QStringLiteral("Tail time")},
        {roundEven(winKeyerSetting(settings, QStringLiteral("MinWPM="))),
         QStringLiteral("Min wpm")},
        {25, QStringLiteral("WPM Range 37 WPM")},
        {0, QStringLiteral("First extension")},
        {0, QStringLiteral("Key compensation")},
        {12, QStringLiteral("Farnsworth wpm")},
        {37, QStringLiteral("Paddle setpoint")},
        {roundEven(winKeyerSetting(settings, QStringLiteral("Ratio="))),
         QStringLiteral("Dit/Dah ratio")},
        {pin, QStringLiteral("Pin config")},
        {0, QStringLiteral("Pot Range")},
    };
}

QByteArray winKeyerText(const QString &text, const MorseMacros &macros, int fastWpm)
{
    const QString esc(QChar(0x1B));
    // Upper case comes first because the patterns below are in capitals; 'a and 'x would not be
    // found otherwise.
    QString t = text.toUpper();
    t.replace(QLatin1String("%"), serialNumberText(macros));
    t.replace(QLatin1String("@"), esc + QStringLiteral("AR"));
    t.replace(QLatin1String("_"), esc + QStringLiteral("BT"));
    t.replace(QLatin1String("#"), esc + QStringLiteral("KN"));
    t.replace(QLatin1String("'A"), esc + QStringLiteral("AR"));
    t.replace(QLatin1String("'K"), esc + QStringLiteral("KN"));
    t.replace(QLatin1String("'B"), esc + QStringLiteral("BK"));
    t.replace(QLatin1String("'C"), esc + QStringLiteral("CL"));
    t.replace(QLatin1String("'S"), esc + QStringLiteral("SK"));
    t.replace(QLatin1String("'Z"), esc + QStringLiteral("AS"));
    t.replace(QLatin1String(">"), QString(QChar(0x1C)) + QChar(qBound(5, fastWpm, 99)));
    t.replace(QLatin1String("<"), QString(QChar(0x1E)));
    t.replace(QLatin1String("'*"), macros.myCall.toUpper());
    t.replace(QLatin1String("'X"), macros.dxCall.toUpper());
    return t.toLatin1();
}

WinKeyerReport decodeWinKeyerBytes(const QByteArray &bytes, bool versionPending, int minWpm)
{
    WinKeyerReport r;
    // The version byte must not reach the bit tests below: a version of 30 fits none of them and
    // would be lost. An empty read leaves version at -1, so the wait goes on.
    if (versionPending) {
        if (!bytes.isEmpty())
            r.version = quint8(bytes.at(0));
        return r;
    }
    for (const char ch : bytes) {
        const quint8 b = quint8(ch);
        // The top two bits tell the bytes apart: 11 is a status, 10 a speed, and the rest are
        // echoes if printable, else dropped. Status 0xC0 gives Idle with xoff false; 0xC5 has BUSY
        // and XOFF set, so it gives no Idle and xoff true.
        if ((b & 0xC0) == 0xC0) {
            r.hasStatus = true;
            // BUSY is the value-4 bit, XOFF the value-1 bit.
            if ((b & 0x04) == 0)
                r.events.append(WinKeyerEvent{WinKeyerEvent::Idle});
            r.xoff = (b & 0x01) != 0;
        } else if ((b & 0xC0) == 0x80) {
            // The low six bits count up from the minimum speed: 0x8F with minWpm 10 is 15 + 10 =
            // 25 WPM.
            r.events.append(WinKeyerEvent{WinKeyerEvent::Speed, (b & 0x3F) + minWpm});
        } else if (b >= 32 && b <= 126) {
            r.events.append(WinKeyerEvent{WinKeyerEvent::Echo, b});
        }
    }
    return r;
}

WinKeyer::WinKeyer(QSerialPort &port, QObject *parent) : QObject(parent), m_port(port)
{
    m_pause.setSingleShot(true);
    m_answer.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, &WinKeyer::hostOpen);
    connect(&m_answer, &QTimer::timeout, this, &WinKeyer::timedOut);
}

bool WinKeyer::portOpen() const
{
    return m_port.isOpen();
}

// The bytes are traced even when the port is closed, in which case 0 is returned and no answer
// wait starts. A failed write (-1) is also returned as 0.
qint32 WinKeyer::write(const QByteArray &bytes, const QString &label, bool expectAnswer)
{
    Q_EMIT trace(label + QLatin1Char(' ') + cat::hex(bytes));
    if (!m_port.isOpen())
        return 0;
    const qint64 written = m_port.write(bytes);
    if (expectAnswer)
        m_answer.start(answerTimeoutMs);
    return qint32(qMax<qint64>(written, 0));
}

void WinKeyer::open(const QString &settings)
{
    // Kept because timedOut() opens again with them and received() reads MinWPM from them.
    m_settings = settings;
    m_pause.start(openPauseMs);
}

void WinKeyer::hostOpen()
{
    m_versionPending = true;
    // An XOFF left from an earlier session would hold the queue back until a new status byte came.
    m_xoff = false;
    write(QByteArray("\x00\x02", 2), QStringLiteral("WinKey host open"), true);
}

void WinKeyer::close()
{
    m_pause.stop();
    m_answer.stop();
    m_versionPending = false;
    if (!m_port.isOpen())
        return;
    write(QByteArray("\x00\x03", 2), QStringLiteral("WinKey close"), false);
    // Sent before the port closes, or the keyer stays in host mode; two
    // bytes at 1200 baud take under 20 ms.
    if (!velorin::platform::DrainSerialPort(m_port, closeDrainMs))
        Q_EMIT trace(QStringLiteral("WinKey close not sent in time"));
}

void WinKeyer::stopWaiting()
{
    m_pause.stop();
    m_answer.stop();
    m_versionPending = false;
}

void WinKeyer::timedOut()
{
    // Commands other than host open may also start the answer timer; their expiry ends here
    // without effect.
    if (!m_versionPending)
        return;
    m_versionPending = false;
    Q_EMIT trace(QStringLiteral("WinKeyer port timed out."));
    write(QByteArray("\x00\x03", 2), QStringLiteral("WinKey close"), false);
    // There is no limit on tries: at the default times a silent keyer is asked again about every
    // two seconds, until close(), stopWaiting() or a closed port breaks the cycle.
    open(m_settings);
}

void WinKeyer::sendSettings(int version, int keyerType, bool keyerOpen)
{
    Q_EMIT trace(QStringLiteral("Winkeyer settings: ") + m_settings);
    if (!keyerOpen || !m_port.isOpen())
        return;
    // A WK2 does not know the WK3 mode command.
    if (version >= WinKeyer3Version)
        write(QByteArray("\x00\x14", 2), QStringLiteral("Set WK3 mode"), false);
    if (keyerType != 1)
        return;
    // By now a WK3 has been sent its mode command, which the sidetone byte chosen for it counts
    // on.
    for (const KeyerByte &b : winKeyerLoadDefaults(m_settings, version))
        write(QByteArray(1, char(b.value)), b.label, false);
}

void WinKeyer::queueTick()
{
    // Before host mode (the pause, or the version still to come) the keyer
    // would take the text for nothing.
    if (queue.isEmpty() || !m_port.isOpen() || m_xoff || initialising())
        return;
    // A byte, not a letter, per tick: a prosign's Escape and its two letters take three ticks.
    const QByteArray one = queue.left(1);
    queue.remove(0, 1);
    write(one, QStringLiteral("WinKey send character"), false);
    Q_EMIT trace(QStringLiteral("CW sent ") + QString::fromLatin1(one));
}

void WinKeyer::received()
{
    const QByteArray bytes = m_port.readAll();
    if (bytes.isEmpty())
        return;
    Q_EMIT trace(QStringLiteral("CW In: ") + cat::hex(bytes) + QLatin1Char(' ') +
                 QString::fromLatin1(bytes));
    const int minWpm = int(winKeyerSetting(m_settings, QStringLiteral("MinWPM=")));
    const WinKeyerReport r = decodeWinKeyerBytes(bytes, m_versionPending, minWpm);
    if (r.version >= 0) {
        m_answer.stop();
        m_versionPending = false;
        Q_EMIT trace(QStringLiteral("Winkey version: ") + cat::hex(bytes.left(1)));
        Q_EMIT status(1);
        Q_EMIT versionReceived(r.version);
        return;
    }
    // A read without a status byte leaves m_xoff alone, or a lone echo would reopen the queue
    // while the keyer's buffer is full.
    if (r.hasStatus)
        m_xoff = r.xoff;
    // In the order the keyer sent them: the last character's echo comes
    // before the idle that follows it.
    for (const WinKeyerEvent &e : r.events) {
        switch (e.kind) {
        case WinKeyerEvent::Idle:
            Q_EMIT idle();
            break;
        case WinKeyerEvent::Speed:
            if (e.value != m_lastSpeed) {
                m_lastSpeed = e.value;
                Q_EMIT speed(e.value);
            }
            break;
        case WinKeyerEvent::Echo: {
            const QString c(QChar(e.value));
            Q_EMIT trace(QStringLiteral("CW text: ") + c);
            Q_EMIT echoed(c);
            break;
        }
        }
    }
}

} // namespace tavrix::keying
