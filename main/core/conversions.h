#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QtGlobal>

namespace velorin {

inline double MilesToKilometers(double miles)
{
    return miles * 1.61;
}

// Bits 0..15 as a signed number (65535 gives -1).
inline qint16 LoWordSigned(qint32 value)
{
    return static_cast<qint16>(static_cast<quint16>(static_cast<quint32>(value) & 0xFFFF));
}

// A stored DXCC number for the 16-bit look-ups; 0 (no entity) beyond their
// range, where cutting it would name another entity.
inline qint16 DxccOrNone(qint64 value)
{
    return value < -32768 || value > 32767 ? qint16(0) : qint16(value);
}

// The nearest whole number, away from zero at a half, held within qint64's
// range before the cast (a value beyond it gives that end of the range, NaN
// gives 0): std::llround of such a value is undefined.
qint64 RoundedInt64(double value);

// Bits 16..31 of a non-negative value.
inline qint16 HiWord(qint32 value)
{
    return static_cast<qint16>((value / 65536) & 0xFFFF);
}

// Occurrences of the pattern, overlapping ones counted separately; 0 when
// either is empty. Stops at 32767.
qint16 CountSubstring(const QString &text, const QString &pattern);

// First letter and every letter after a blank . , / - ( in upper case, the
// rest in lower case ("st. louis (mo)" gives "St. Louis (Mo)").
QString ToProperCase(const QString &text);

// The number a text begins with, after leading blanks: digits with at most
// one point ("14.025MHz" gives "14.025", "M20" the empty text).
QString LeadingNumberText(const QString &text);

// A date and time in the general form: the locale's short date, then the
// time with seconds; the date alone at midnight.
QString GeneralDateTimeText(const QDateTime &when, const QLocale &locale = QLocale());

} // namespace velorin
