#pragma once

#include <QString>

namespace velorin::calldata {

// CQ and ITU zone of a US state from its two-letter abbreviation, compared in
// lower case; "00" when it is not one of the listed states.
QString CQZoneFromState(const QString &state);
QString ITUZoneFromState(const QString &state);

// Upper case after a blank, ".", ",", "/", "-" or "(" and at the start; lower
// case elsewhere: "MAIN ST. EAST" gives "Main St. East".
QString CapitalizeWords(const QString &text);

// `text` without leading and trailing blanks; tabs, CR and LF stay.
QString TrimBlanks(const QString &text);

// Tidies post-office boxes and punctuation of an address line.
QString NormalizePOBox(const QString &text);

// "20240621" gives "21 Jun 2024"; an eight-character text that is no date
// gives its month/day/year reading; any other length gives empty.
QString FormatCompactDate(const QString &text);

} // namespace velorin::calldata
