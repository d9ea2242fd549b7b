#pragma once

#include <QString>
#include <QStringList>

namespace tavrix::keying {

// International Morse patterns ("." dot, "-" dash) at index = character code
// minus 47: "0".."9" at 1..10, "A".."Z" at 18..43; every other index empty.
const QStringList &morseTable();
// The table's pattern of one character; empty when it has none.
QString morsePattern(QChar c);

// The words per minute of a dot interval (whole part of 1200 / interval),
// held to what keyers and radios take: 5 to 99.
int wpmForInterval(int intervalMs);

// Text settings the macros of a CW text expand from.
struct MorseMacros
{
    QString serialNumber = QStringLiteral("001");
    QString dxCall;
    QString myCall;
    bool send0AsT = false;
};

// Element pattern of one character outside an escape: punctuation, letters,
// digits; anything else is a word space "|".
QString characterPattern(QChar c);
// Element pattern of a prosign or macro code after "'" (or "%"): `ptt` is set
// to 1 for "T" (transmit on), 0 for "R" (off), left alone otherwise.
// `keepEscape` tells whether the next character is a code too (a space).
QString escapePattern(QChar code, const MorseMacros &macros, int &ptt, bool &keepEscape);
// The serial number as sent by "%" with zeros as "T" when wanted (the text
// form handed to keyers that do their own Morse).
QString serialNumberText(const MorseMacros &macros);

} // namespace tavrix::keying
