/*
 * Converts between the byte layouts of rig commands and plain numbers: binary, packed decimal,
 * decimal text and big-endian. The functions keep no state, and odd input gives a fixed or partial
 * result instead of an error.
 */
#include "rigserver/cat/catbytes.h"

#include <cmath>
#include <limits>

namespace tavrix::cat {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    out.reserve(int(values.size()));
    for (int v : values)
        out.append(char(v & 0xFF));
    return out;
}

char packedDigits(char high, char low)
{
    return char(((high - '0') & 0x0F) << 4 | ((low - '0') & 0x0F));
}

int unpackBcd(quint8 byte)
{
    const int hi = byte >> 4;
    const int lo = byte & 0x0F;
    if (hi > 9 || lo > 9)
        return -1;
    return hi * 10 + lo;
}

qint64 leadingNumber(const QByteArray &text)
{
    int i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Stopping this far below the limit keeps both the next multiply-and-add and the final
        // negation within range; a longer number returns the digits read so far.
        if (value > std::numeric_limits<qint64>::max() / 20)
            break;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

qint32 hertzToUnits(qint64 hertz)
{
    qint64 q = hertz / 10;
    const qint64 r = hertz % 10;
    // With 15 Hz, q is 1 and r is 5, so the odd q goes up to 2; 25 Hz stays at 2. Negative values
    // mirror this, since % keeps the sign.
    if (r > 5 || (r == 5 && (q % 2) != 0))
        ++q;
    else if (r < -5 || (r == -5 && (q % 2) != 0))
        --q;
    if (q > std::numeric_limits<qint32>::max() || q < std::numeric_limits<qint32>::min())
        return 0;
    return qint32(q);
}

quint64 bigEndian(const QByteArray &data, int from, int count)
{
    quint64 value = 0;
    for (int i = 0; i < count; ++i) {
        const int at = from + i;
        // Bytes past the end count as zero, so those present keep their place: 0x12 alone, read as
        // two bytes, gives 0x1200.
        value = value << 8 | (at < data.size() ? quint8(data[at]) : 0);
    }
    return value;
}

} // namespace tavrix::cat
