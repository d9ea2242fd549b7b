/*
 * Works out the radio control's decisions and conversions from their arguments alone, without
 * touching the radio, the windows or any changing shared state. Text from settings or the radio is
 * turned into ports, addresses, relay choices and status bits, and numbers into meter values,
 * keying intervals, tuning steps and headings. Where input may be unusable, several functions
 * return an empty optional, which callers must check before using the value.
 */
#include "main/radio/radiorules.h"

#include "main/core/wholenumber.h"
#include "main/radio/virtualkeys.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace velorin::radio {

CwHoldEnd CwHoldAfterKeying(const CwHoldCheck &check)
{
    if (check.windowHold)
        return CwHoldEnd::Keep;
    // The order matters: a window's hold wins over everything, and the hang time counts only with
    // a Morse window active and a delay of at least one second. With a delay of 5, five seconds
    // still keep the hold and six release it.
    if (!check.morseActive || check.delay < 1)
        return CwHoldEnd::Release;
    // The whole time since the activity counts: a hang time of a minute or
    // more still ends.
    if (!check.sinceActivity || *check.sinceActivity > check.delay)
        return CwHoldEnd::ReleaseAfterHang;
    return CwHoldEnd::Keep;
}

QString SerialNumberText(qint32 counter, qint16 length)
{
    QString text = QString::number(counter);
    // Counter 7 with length 3 gives "007", and 1234 stays whole. At most six zeros are added,
    // however large the length.
    if (length > 0 && text.size() <= length)
        text.prepend(QStringLiteral("000000").left(length - text.size()));
    return text;
}

QString CleanRigPort(const QString &port)
{
    QString clean = port;
    clean.remove(QLatin1Char(':'));
    // Spaces are trimmed only when "used" was found: "COM3: used" becomes "COM3".
    if (clean.contains(QLatin1String("used")))
        clean = clean.remove(QStringLiteral("used")).trimmed();
    return clean;
}

int ComPortNumber(const QString &port)
{
    static const QRegularExpression com(QStringLiteral("^COM([0-9]{1,3})$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(port.trimmed());
    const int n = m.hasMatch() ? m.captured(1).toInt() : 0;
    // Zero means no usable number, so "COM300" and "/dev/ttyS0" both give 0. Three digits at most
    // keep toInt from overflowing.
    return n < 256 ? n : 0;
}

bool NamesSerialPort(const QString &port, Qt::CaseSensitivity cs)
{
    return port.contains(QLatin1String("COM"), cs) || port.startsWith(QLatin1Char('/'));
}

std::optional<qint16> RigAddressValue(const QString &address)
{
    // Exactly two hexadecimal characters are accepted: "5E" gives 94, while "5" and "00" give
    // nothing.
    if (address.size() != 2)
        return std::nullopt;
    bool ok = false;
    const int value = address.toInt(&ok, 16);
    if (!ok || value <= 0)
        return std::nullopt;
    return qint16(value);
}

BandRelayChoice ParseBandRelay(const QString &parms)
{
    BandRelayChoice choice;
    if (!parms.contains(QLatin1String("ON")))
        return choice;
    choice.on = true;
    const qsizetype l = parms.indexOf(QLatin1Char('L'));
    if (l >= 0)
        choice.device = parms.mid(l);
    // "ON" was found above, so there is an N. Reading starts two characters after the first one:
    // "ON 3" gives relay 3.
    const qsizetype n = parms.indexOf(QLatin1Char('N'));
    choice.relay = WholeNumberOf<qint16>(LeadingNumber(parms.mid(n + 2))).value_or(0);
    return choice;
}

QString PstRotatorDefaultAddress(const QString &phoneLinkAddress)
{
    const QString address = phoneLinkAddress.trimmed();
    return address.isEmpty() ? QStringLiteral("127.0.0.1") : address;
}

bool BandRelayFollowsBand(const QString &parms)
{
    return parms.contains(QLatin1Char('|')) && parms.contains(QLatin1String("ON"));
}

QString RadioPortCwLine(const QString &handshaking, const QString &cwLine)
{
    // DTR is chosen only when the handshaking text starts with 0 and the line is exactly "dtr";
    // everything else gives RTS.
    const bool dtrFree = handshaking.startsWith(QLatin1Char('0'));
    return dtrFree && cwLine == QLatin1String("dtr") ? QStringLiteral("dtr")
                                                     : QStringLiteral("rts");
}

std::optional<qint32> ScaledSMeter(qint32 raw, const QString &calibration)
{
    const qsizetype bar = calibration.indexOf(QLatin1Char('|'));
    const double s9 = std::nearbyint(LeadingNumber(calibration.left(bar < 0 ? 0 : bar)));
    const double s40 = std::nearbyint(LeadingNumber(calibration.mid(bar + 1)));
    // Two straight lines meet at the first calibration point, which maps to 128; the second maps
    // to about 213. With "100|185", k1 is 0.78125, k2 is 1 and base is -28, so a raw 50 gives 64
    // and 185 gives 213.
    const double k1 = s9 / 128.0;
    const double k2 = (s40 - s9) / 85.0;
    const double base = std::nearbyint(s9 - 128.0 * k2);
    double n;
    if (raw <= s9) {
        if (k1 == 0)
            return std::nullopt;
        n = std::floor(raw / k1);
    } else {
        if (k2 == 0)
            return std::nullopt;
        n = std::floor((raw - base) / k2);
    }
    // Converting a double outside the qint32 range is undefined, so such results are refused
    // before the cast.
    if (!std::isfinite(n) || std::abs(n) > 1e9)
        return std::nullopt;
    return qint32(n);
}

qint16 RaisedMessageInterval(qint16 interval)
{
    // This also keeps zero out of the division below. An interval of 60 is 20 words per minute; 22
    // gives 54.5, rounded to 55.
    if (interval <= 0)
        return 30;
    const double wpm = 1200.0 / interval;
    if (wpm < 41)
        return qint16(std::nearbyint(1200.0 / (wpm + 2)));
    return 30;
}

qint16 LoweredMessageInterval(qint16 interval)
{
    if (interval <= 0)
        return 120;
    const double wpm = 1200.0 / interval;
    // From 60, or 20 words per minute, the step down to 18 gives 66.7, rounded to 67.
    if (wpm > 9)
        return qint16(std::nearbyint(1200.0 / (wpm - 2)));
    return 120;
}

std::optional<qint32> KeyTuneStep(qint16 keyCode, bool fine, bool withMainKeys)
{
    switch (keyCode) {
    case VK::Left:
        return fine ? -100 : -1000;
    case VK::Right:
        return fine ? 100 : 1000;
    case VK::Equal:
        if (!withMainKeys)
            return std::nullopt;
        [[fallthrough]];
    case VK::KeypadPlus:
        return fine ? 1 : 10;
    case VK::Minus:
        if (!withMainKeys)
            return std::nullopt;
        [[fallthrough]];
    case VK::KeypadMinus:
        return fine ? -1 : -10;
    default:
        return std::nullopt;
    }
}

qint32 RotorHeading(qint32 bearing, qint32 offset)
{
    // Only one turn is added or taken off: 10 - 30 gives 340, and 350 + 30 gives 20. Exactly 360
    // stays 360.
    qint32 heading = bearing - offset;
    if (heading > 360)
        heading -= 360;
    else if (heading < 0)
        heading = 360 - std::abs(heading);
    return heading;
}

std::optional<qint16> AimedRotorHeading(qint32 bearing, qint32 offset)
{
    const qint32 raw = bearing - offset;
    // The check comes before the cast, since a difference beyond 16 bits would otherwise turn into
    // another heading.
    if (raw < std::numeric_limits<qint16>::min() || raw > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(RotorHeading(bearing, offset));
}

qint32 LongPathHeading(qint32 heading)
{
    return heading >= 180 ? heading - 180 : heading + 180;
}

QString AntennaBandKey(const QString &band, QChar direction)
{
    QString number = QString::number(LeadingNumber(band), 'g', 10);
    // A band below one loses its leading zero, so "0.7" with direction N gives ".7N".
    if (number.startsWith(QLatin1String("0.")))
        number.remove(0, 1);
    return number + direction;
}

std::optional<RigStatusBits> ParseRigStatus(const QString &value)
{
    if (value.isEmpty())
        return std::nullopt;
    const ushort c = value.at(0).unicode();
    RigStatusBits bits;
    // The two bits have opposite senses: a clear bit 1 means dual receive is off, a set bit 0
    // means split is on. "3" (code 51) has both set.
    bits.dualRxOff = (c & 2) == 0;
    bits.splitOn = (c & 1) != 0;
    return bits;
}

std::optional<qint16> CwIntervalForSpeed(qint32 wordsPerMinute)
{
    // The speed is kept as a 16-bit number: a larger one changes nothing.
    if (wordsPerMinute <= 0 || wordsPerMinute > std::numeric_limits<qint16>::max())
        return std::nullopt;
    // Whole-number division drops the fraction: 35 words per minute gives 34, and speeds above
    // 1200 give 0.
    return qint16(1200 / wordsPerMinute);
}

} // namespace velorin::radio
