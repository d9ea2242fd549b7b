#pragma once

#include <QString>
#include <array>

namespace velorin::panels {

// Units of the Convert panel, in the order of its selector: Centimeters,
// Meters, Kilometers, Inches, Feet, Miles, Deg C, Deg F, Kilograms, Pounds.
constexpr int UnitCount = 10;
QString UnitName(int unit); // "---" outside 0..9

// The eight result lines for a number typed in `unit`: a length fills
// lines 0..6, a temperature or weight lines 0 and 1; an empty text none.
std::array<QString, 8> ShowConversions(int unit, const QString &text);

} // namespace velorin::panels
