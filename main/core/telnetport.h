#pragma once

#include <QString>
#include <optional>

namespace velorin {

// The port of a telnet node as its node list entry writes it: the number at
// the start of the text rounded to a whole one (halves to the even), 1 to
// 65535; nothing for any other text.
std::optional<quint16> TelnetPortNumber(const QString &portText);

} // namespace velorin
