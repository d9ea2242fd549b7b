#pragma once

#include <QString>
#include <optional>

namespace velorin::netservers {

// The TNC models Dunmere knows: rows 1 to 5, parameters 1 to 10 (model,
// maker, baud, parity, stop bits, data bits, mode command, two flags, and
// "Y" when the call may be set up in command mode). Row 0 and parameter 0
// hold empty texts.
namespace TncModels {
inline constexpr int kCount = 5;
inline constexpr int kParameters = 10;

// The cell; nothing outside rows 0..5 or parameters 0..10.
std::optional<QString> data(int number, int parameter);

// The number of the model named `name` (any letter case); 0 when none.
int numberOf(const QString &name);
} // namespace TncModels

// The serial device for a TNC port setting: a single digit n or "COMn"
// means the n-th serial port (/dev/ttyS<n-1>); any other text is the device
// name itself, without the ":" the port lists end it with.
QString TncPortDevice(const QString &port);

} // namespace velorin::netservers
