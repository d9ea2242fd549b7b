#pragma once

#include <QByteArray>
#include <initializer_list>

namespace tavrix::cat {

// Bytes from small numbers (0..255 each).
QByteArray bytes(std::initializer_list<int> values);

// Two decimal digits as one packed-decimal byte (first digit high).
char packedDigits(char high, char low);

// A packed-decimal byte as its two digits' value; -1 when a nibble is not a
// decimal digit.
int unpackBcd(quint8 byte);

// The leading decimal number of a text (blanks skipped, sign allowed); 0 when
// there is none. Reading stops at the first character that cannot continue.
qint64 leadingNumber(const QByteArray &text);

// Hertz to 10 Hz units, to the nearest whole number, halves to even.
qint32 hertzToUnits(qint64 hertz);

// Big-endian unsigned value of `count` bytes from `from` (0-based).
quint64 bigEndian(const QByteArray &data, int from, int count);

} // namespace tavrix::cat
