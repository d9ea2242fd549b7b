/*
 * Builds the byte strings that radio commands carry and reads numbers, modes and split states back
 * out of replies, for the protocol classes to share. Frequencies come in as whole counts of 10 Hz,
 * so a builder that needs Hz multiplies by ten. The functions keep no state of their own;
 * yaesuCwMode is the one that changes its caller's data, by rewriting the settings. Readers answer
 * input they cannot use with a fixed value such as 0, -1, an empty name or nothing.
 */
#include "rigserver/cat/protocols/protocolhelpers.h"

#include <algorithm>
#include <cmath>

#include "rigserver/cat/catbytes.h"

namespace tavrix::cat::protocols {

CatWrite write(const QByteArray &bytes, const char *label, bool waitBefore)
{
    return {bytes, QString::fromLatin1(label), waitBefore};
}

QByteArray hzText(qint32 frequency, int digits)
{
    // The product is made in 64 bits: 2.4 GHz is 240000000 units, and ten times that is past the
    // qint32 range. A number longer than the asked digits is kept whole.
    return QByteArray::number(qint64(frequency) * 10).rightJustified(digits, '0');
}

QByteArray mhzText(qint32 frequency)
{
    // Eight digits keep two places in front of the point: 702500 gives "07025000" and then
    // "07.025000".
    QByteArray hz = hzText(frequency, 8);
    return hz.left(hz.size() - 6) + '.' + hz.right(6);
}

QByteArray yaesuLowFirst(qint32 frequency)
{
    const QByteArray d = QByteArray::number(frequency).rightJustified(8, '0').right(8);
    // 1402500 is padded to "01402500" and goes out as 00 25 40 01.
    return QByteArray() + packedDigits(d[6], d[7]) + packedDigits(d[4], d[5]) +
           packedDigits(d[2], d[3]) + packedDigits(d[0], d[1]);
}

QByteArray yaesuHighFirst(qint32 frequency)
{
    const QByteArray d = QByteArray::number(frequency).rightJustified(8, '0').right(8);
    return QByteArray() + packedDigits(d[0], d[1]) + packedDigits(d[2], d[3]) +
           packedDigits(d[4], d[5]) + packedDigits(d[6], d[7]);
}

QByteArray widenDigits(const WidenColumn &column, qint32 frequency)
{
    if (frequency < 0)
        return {};
    const QByteArray d = QByteArray::number(frequency);
    const int n = int(d.size());
    if (n < 1 || n > 9)
        return d;
    // byCount starts at one digit, so 1402500 uses entry 6; KenwoodDigits holds {1, 1} there and
    // gives "014025000".
    const Widen w = column.byCount[n - 1];
    if (w.front < 0)
        return d;
    return QByteArray(w.front, '0') + d + QByteArray(w.behind, '0');
}

char digitAt(const QByteArray &digits, int i)
{
    return i >= 1 && i <= digits.size() ? digits[i - 1] : '0';
}

QString commonModeName(int code)
{
    return codedModeName(code, {{0, "lsb"},
                                {1, "usb"},
                                {2, "cw"},
                                {3, "am"},
                                {4, "fm"},
                                {5, "rtty"},
                                {6, "pkt"},
                                {12, "cwr"},
                                {15, "rttyu"}});
}

QString codedModeName(int code, std::initializer_list<CodedMode> names)
{
    for (const CodedMode &m : names)
        if (m.code == code)
            return QString::fromLatin1(m.name);
    return {};
}

int bandwidthChoice(const QString &choices, int position)
{
    const QChar c = choices.size() >= position ? choices.at(position - 1) : QChar();
    // Only 0-9: a digit of another script is no filter number.
    return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0;
}

QString listedModeName(int code, std::initializer_list<const char *> names)
{
    if (code < 0 || code >= int(names.size()))
        return {};
    return QString::fromLatin1(names.begin()[code]);
}

QString yaesuCwModeName(int code, const QString &cwSideband)
{
    const bool usb = cwSideband == QLatin1String("usb");
    if (code == 2)
        return usb ? QStringLiteral("cw") : QStringLiteral("cwr");
    if (code == 12)
        return usb ? QStringLiteral("cwr") : QStringLiteral("cw");
    return commonModeName(code);
}

QString yaesuCwMode(const QString &mode, ModeSettings &settings)
{
    if (settings.cwSideband == QLatin1String("cus"))
        settings.cwSideband = QStringLiteral("usb");
    if (settings.cwSideband != QLatin1String("lsb"))
        return mode;
    QString commanded = mode;
    // The first test's "cwr" meets the second test when it is the mode
    // tested there.
    const QString &tested = settings.againAsCommanded ? commanded : mode;
    // With againAsCommanded, `tested` refers to `commanded` itself, so "cw" becomes "cwr" here and
    // "cw" again below; without it the result stays "cwr". A copy in place of the reference would
    // lose this.
    if (tested == QLatin1String("cw"))
        commanded = QStringLiteral("cwr");
    if (tested == QLatin1String("cwr"))
        commanded = QStringLiteral("cw");
    return commanded;
}

quint8 at(const QByteArray &reply, int oneBased)
{
    return oneBased >= 1 && oneBased <= reply.size() ? quint8(reply[oneBased - 1]) : 0;
}

qint64 bcdNumber(const QByteArray &reply, std::initializer_list<int> positions)
{
    qint64 value = 0;
    for (int p : positions) {
        // Each byte adds two digits: 01 40 25 00 builds up 1, 140, 14025 and 1402500.
        const int v = unpackBcd(at(reply, p));
        if (v < 0)
            return -1;
        value = value * 100 + v;
    }
    return value;
}

qint32 roundedDivide(double value)
{
    // The caller has already divided. In the default rounding mode a half goes to the even
    // neighbour, so 2.5 gives 2 and 3.5 gives 4.
    return qint32(std::nearbyint(value));
}

int meterReading(double value)
{
    const double whole = std::nearbyint(value);
    // The range is tested on the double, since converting one that does not fit an int is
    // undefined; NaN fails the comparison and gives 0.
    return whole >= -32768 && whole <= 32767 ? int(whole) : 0;
}

std::optional<int> codeFrom(const int *table, int size, int value)
{
    if (value < 0 || value >= size || table[value] < 0)
        return std::nullopt;
    return table[value];
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::optional<int> textAnswerNumber(const QByteArray &reply, const char *prefix)
{
    const QByteArray head(prefix);
    if (!reply.startsWith(head) || !reply.endsWith(';'))
        return std::nullopt;
    const QByteArray digits = reply.mid(head.size(), reply.size() - head.size() - 1);
    // At most four digits pass, so toInt() cannot overflow; "CW;" has none and gives nothing.
    if (digits.isEmpty() || digits.size() > 4 ||
        !std::all_of(digits.begin(), digits.end(), isDigit))
        return std::nullopt;
    return digits.toInt();
}

std::optional<int> splitAfterFT(const QByteArray &reply)
{
    const qsizetype i = reply.indexOf("FT");
    if (i < 0)
        return std::nullopt;
    return int(leadingNumber(reply.mid(i + 2, 1)));
}

} // namespace tavrix::cat::protocols
