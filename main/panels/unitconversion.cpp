/*
 * Turns a typed number into the result lines of the Convert panel. ShowConversions reads the
 * number, picks the factors for the unit and passes the values to a local helper, which rounds
 * each to one decimal and adds its unit name. The unit numbers used in the switch are also the
 * indexes of the name table, so both must change together.
 */
#include "main/panels/unitconversion.h"
#include "main/core/leadingnumber.h"

#include <cmath>

namespace velorin::panels {

QString UnitName(int unit)
{
    static const char *const names[] = {"Centimeters", "Meters", "Kilometers", "Inches",
                                        "Feet",        "Miles",  "Deg C",      "Deg F",
                                        "Kilograms",   "Pounds"};
    // The range test comes before the array access, so a neighbour such as -1 or 10 gives the
    // dashes.
    return unit >= 0 && unit < UnitCount ? QLatin1String(names[unit]) : QStringLiteral("---");
}

namespace {

// One decimal as the number reads in 15 digits, halves away from zero:
// 15 cm show 0.2 m, not the 0.1 of the binary 0.1499...
QString OneDecimal(double v)
{
    // For 0.15 the text is "0.15"; 0.15 * 10 is 1.5, which rounds to 2 and shows 0.2.
    const double shown = QString::number(v, 'g', 15).toDouble();
    return QString::number(std::round(shown * 10) / 10, 'f', 1);
}

} // namespace

std::array<QString, 8> ShowConversions(int unit, const QString &text)
{
    std::array<QString, 8> lines;
    if (text.isEmpty())
        return lines;
    // The box holds digits and points only: no blanks, no sign.
    const double x =
        LeadingNumber(text, {.blanks = LeadingNumberRules::Blanks::None, .sign = false});
    // Values and units are paired by position: `units` must be at least as long as `values`, and
    // `values` no longer than the eight lines.
    const auto fill = [&lines](std::initializer_list<double> values,
                               std::initializer_list<const char *> units) {
        size_t i = 0;
        auto u = units.begin();
        for (const double v : values) {
            lines[i++] = OneDecimal(v) + QLatin1String(*u);
            ++u;
        }
    };
    static const std::initializer_list<const char *> lengths = {
        " Centimeters", " Meters", " Kilometers", " Inches", " Feet", " Yards", " Miles"};
    // An unknown unit leaves the lines empty. Yards are a result only, never an input unit.
    switch (unit) {
    case 0:
        fill({x, x / 100, x / 100000, x * 0.3937, x * 0.0328, x * 0.0109, x * 0.0000062}, lengths);
        break;
    case 1:
        fill({x * 100, x, x / 1000, x * 39.37, x * 3.281, x * 3.281 / 3, x * 0.000621}, lengths);
        break;
    case 2:
        fill({x * 100000, x * 1000, x, x * 39370.078, x * 3281, x * 3281 / 3, x * 0.621}, lengths);
        break;
    case 3:
        fill({x * 2.54, x * 0.0254, x * 0.0000254, x, x / 12, x / 36, x / 12 / 5280}, lengths);
        break;
    case 4:
        fill({x * 2.54 * 12, x * 0.3048, x * 0.0003048, x * 12, x, x / 3, x / 5280}, lengths);
        break;
    case 5:
        fill({x * 160934.4, x * 1609.344, x * 1.6093, x * 12 * 5280, x * 5280, x * 5280 / 3, x},
             lengths);
        break;
    case 6:
        fill({x, 9 * x / 5 + 32}, {" Deg Celsius", " Deg Fahrenheit"});
        break;
    case 7:
        // 212 gives 5 * 180 / 9 = 100.0; an input of 0 gives -17.8, so results can be negative
        // though the input cannot.
        fill({5 * (x - 32) / 9, x}, {" Deg Celsius", " Deg Fahrenheit"});
        break;
    case 8:
        fill({x, x / 0.45359}, {" Kilograms", " Pounds"});
        break;
    case 9:
        fill({x * 0.45359, x}, {" Kilograms", " Pounds"});
        break;
    default:
        break;
    }
    return lines;
}

} // namespace velorin::panels
