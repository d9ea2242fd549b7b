/*
 * Switches the CW key and PTT over serial lines or a parallel port, or keys a WinKeyer, as config
 * says, with each change going out through m_hw. keyDown and keyUp choose by keyerType; pttOn and
 * pttOff choose by port, trying LPT names before serial ones. A parallel write carries the key and
 * PTT bits together, so m_keyDownOnPttPort and m_pttOnCwPort remember the other function's state
 * for a shared port. Lines on the rig's port are switched only while config.rigLinesAllowed is
 * set.
 */
#include "rigserver/keying/keylines.h"

#include "rigserver/keying/bandrelay.h"

#include <QRegularExpression>

namespace tavrix::keying {

QString plainPortName(const QString &name)
{
    return QString(name).remove(QLatin1Char(':')).toUpper();
}

int lptNumber(const QString &name)
{
    // The match may lie anywhere in the name and takes a single digit from 1 to 9, so "LPT0" gives
    // 0 and a longer number counts by its first digit.
    static const QRegularExpression lpt(QStringLiteral("LPT([1-9])"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto m = lpt.match(name);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

Line KeyLines::cwLine() const
{
    return config.cwLine == QLatin1String("dtr") ? Line::DTR : Line::RTS;
}

Line KeyLines::pttLine() const
{
    return config.pttLine == 1 ? Line::RTS : Line::DTR;
}

LinePort KeyLines::pttSerialPort() const
{
    const QString p = plainPortName(config.pttPort);
    // The CW port is tried first, so a name shared by CW and the rig counts as CW.
    if (p == plainPortName(config.cwPort))
        return LinePort::CW;
    return p == plainPortName(config.rigPort) ? LinePort::Rig : LinePort::PTT;
}

quint8 KeyLines::keyingMask(const QString &port) const
{
    // Only a name the band decoder drives takes D0 from the keying.
    const int relay = relayPortNumber(config.relayPort);
    const bool shared = relay != 0 && relay == lptNumber(port);
    // Alone on the port the mask is 8 + 4 + 1 = 0x0D; with the band decoder on the same port it is
    // 0x0C, which leaves D0 as the decoder set it.
    return quint8(ParallelKeyUpBit | ParallelPttBit | (shared ? 0 : ParallelAlwaysBit));
}

void KeyLines::writeParallel(const QString &port, bool keyIsDown, bool ptt)
{
    if (lptNumber(port) == 0)
        return;
    // Key up with PTT on gives 1 + 4 + 8 = 0x0D, and key down without PTT gives 0x01. D0 is in the
    // bits each time; the mask decides whether it is written.
    const quint8 bits =
        quint8(ParallelAlwaysBit | (ptt ? ParallelPttBit : 0) | (keyIsDown ? 0 : ParallelKeyUpBit));
    if (!m_hw.writeParallel(port, keyingMask(port), bits))
        m_hw.trace(QStringLiteral("Parallel port write failed: ") + port);
}

void KeyLines::writeParallelKey(const QString &port, bool down)
{
    writeParallel(port, down, m_pttOnCwPort);
}

void KeyLines::writeParallelPtt(const QString &port, bool on)
{
    writeParallel(port, m_keyDownOnPttPort, on);
}

void KeyLines::switchCwLine(bool down)
{
    if (config.cwParallel) {
        // Stored for later PTT writes: one that comes while the key is down then keeps D3 low
        // instead of releasing the key.
        m_keyDownOnPttPort = down && config.cwPort == config.pttPort;
        writeParallelKey(config.cwPort, down);
    } else if (config.cwOnRigPort) {
        if (config.rigLinesAllowed)
            m_hw.setLine(LinePort::Rig, cwLine(), down);
    } else {
        m_hw.setLine(LinePort::CW, cwLine(), down);
    }
}

bool KeyLines::releaseRigPort()
{
    if (!config.rigLinesAllowed)
        return false;
    const bool key = config.keyerType == 0 && !config.cwParallel && config.cwOnRigPort;
    // An empty PTT port has to be ruled out first, because pttSerialPort would match it to an
    // empty rig port name.
    const bool ptt = !config.pttPort.isEmpty() && lptNumber(config.pttPort) == 0 &&
                     pttSerialPort() == LinePort::Rig;
    if (key)
        m_hw.setLine(LinePort::Rig, cwLine(), false);
    if (ptt)
        m_hw.setLine(LinePort::Rig, pttLine(), false);
    return key || ptt;
}

qint16 KeyLines::keyDown()
{
    switch (config.keyerType) {
    case 0:
        switchCwLine(true);
        return 0;
    case 1:
        if (!config.winKeyerOpen)
            return 0;
        // The queue is emptied before the immediate key command goes out. With the WinKeyer closed
        // keyDown leaves the queue alone, while keyUp empties it all the same.
        if (clearQueue)
            clearQueue();
        return qint16(
            m_hw.writeKeyer(QByteArray("\x0B\x01", 2), QStringLiteral("WinKey key immediate")));
    default:
        return 0;
    }
}

qint16 KeyLines::keyUp()
{
    switch (config.keyerType) {
    case 0:
        switchCwLine(false);
        break;
    case 1:
        if (clearQueue)
            clearQueue();
        // The length is given because the second byte is zero, where a plain C string would end.
        if (config.winKeyerOpen)
            m_hw.writeKeyer(QByteArray("\x0B\x00", 2), QStringLiteral("WinKey key immediate"));
        break;
    default:
        break;
    }
    return 0;
}

qint16 KeyLines::pttOn()
{
    const QString p = QString(config.pttPort).remove(QLatin1Char(':'));
    const QString c = QString(config.cwPort).remove(QLatin1Char(':'));
    // Kept for later key writes: on a shared parallel port they then hold D2 on while the key goes
    // down and up.
    m_pttOnCwPort = p == c;
    m_hw.trace(QStringLiteral("fPTTOn entered for port ") +
               (p.isEmpty() ? QStringLiteral("none") : p));
    if (p.isEmpty())
        return 0;
    if (const int lpt = lptNumber(p)) {
        writeParallelPtt(p, true);
        m_hw.trace(QStringLiteral("PTT set to ") +
                   (m_keyDownOnPttPort ? QStringLiteral("True") : QStringLiteral("False")) +
                   QStringLiteral(" via LPT%1").arg(lpt));
        return 0;
    }
    const LinePort port = pttSerialPort();
    if (port == LinePort::PTT) {
        const bool ok = m_hw.setLine(LinePort::PTT, pttLine(), true);
        m_hw.trace(QStringLiteral("fPTTOn other port ") + config.pttPort +
                   QStringLiteral(" returns ") + QString::number(ok ? 1 : 0));
    } else if (port == LinePort::Rig) {
        // A rig whose lines are not free is left alone, and says nothing.
        if (config.rigLinesAllowed) {
            m_hw.setLine(LinePort::Rig, pttLine(), true);
            m_hw.trace(QStringLiteral("fPTTOn rig port ") + config.pttPort +
                       QStringLiteral(" returns 0"));
        }
    } else {
        m_hw.setLine(LinePort::CW, pttLine(), true);
        m_hw.trace(QStringLiteral("fPTTOn cw port ") + config.pttPort +
                   QStringLiteral(" returns 0"));
    }
    return 0;
}

qint16 KeyLines::pttOff()
{
    const QString p = QString(config.pttPort).remove(QLatin1Char(':'));
    const QString r = QString(config.rigPort).remove(QLatin1Char(':'));
    // Cleared ahead of the early returns, so later key writes no longer carry PTT.
    m_pttOnCwPort = false;
    m_hw.trace(QStringLiteral("fPTTOff entered for ") + (p.isEmpty() ? QStringLiteral("none") : p) +
               QStringLiteral(" with rig port: ") + r);
    if (p.isEmpty())
        return 0;
    if (const int lpt = lptNumber(p)) {
        writeParallelPtt(p, false);
        m_hw.trace(QStringLiteral("LPT%1 PTT off").arg(lpt));
        return 0;
    }
    const LinePort port = pttSerialPort();
    if (port == LinePort::PTT) {
        const bool ok = m_hw.setLine(LinePort::PTT, pttLine(), false);
        m_hw.trace(QStringLiteral("fPTTOff other port returned ") + QString::number(ok ? 1 : 0));
    } else if (port == LinePort::Rig) {
        if (config.rigLinesAllowed) {
            m_hw.setLine(LinePort::Rig, pttLine(), false);
            m_hw.trace(QStringLiteral("fPTTOff rig port DTR is LOW"));
            m_hw.trace(QStringLiteral("fPTTOff rig port RTS is LOW"));
        }
    } else {
        m_hw.setLine(LinePort::CW, pttLine(), false);
        m_hw.trace(QStringLiteral("fPTTOff cw port returned 0"));
    }
    return 0;
}

} // namespace tavrix::keying
