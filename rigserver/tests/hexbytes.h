#pragma once

#include <QByteArray>

namespace tavrix::testing {

// The bytes of a hex text, spaces between them allowed: hx("FE FE 94 E0").
inline QByteArray hx(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace tavrix::testing
