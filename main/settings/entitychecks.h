#pragma once

#include "main/core/leadingnumber.h"
#include <QString>

namespace velorin::settings {

struct EntityFields;

// The number a settings box begins with (blanks skipped, sign, exponent),
// 0 when none.
inline double LeadingNumber(const QString &text)
{
    return velorin::LeadingNumber(text, {.exponent = true});
}

// The entity tables keep east longitudes positive, the CTY file west ones:
// a text with "-" loses its first character, any other gets "-" in front.
QString TurnLongitudeSign(const QString &text);

// Month/day/year or year-month-day.
bool IsEntityDate(const QString &text);

// The same; nothing when its digits run past a double.
inline std::optional<double> LeadingNumberUnlessOverflow(const QString &text)
{
    return velorin::LeadingNumberUnlessOverflow(text, {.exponent = true});
}

// Zones, position, time offset (and, for the editor, the DXCC number) as
// the tables take them; the first problem as the operator's message, empty
// when every field can be written. Empty fields pass.
QString CheckEntityNumbers(const EntityFields &f, bool withDxcc);

// An "In use before" year: blank, or exactly four characters as typed.
bool IsInUseYear(const QString &text);

} // namespace velorin::settings
