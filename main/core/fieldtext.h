#pragma once

#include <QString>

namespace velorin {

// Whether a text carries a control character (line break, tab, escape)
// or a line or paragraph separator: no single field of a contact may.
bool HasControlCharacter(const QString &text);

// Whether a text carries an invisible format character (U+202E, U+200B,
// the tag characters U+E0001..U+E007F and the rest of Unicode's category
// Cf, read by code point) or an unpaired surrogate half, which would make a
// call, band, mode or report look like another.
bool HasFormatCharacter(const QString &text);

// Whether a memo's text carries a control character other than its line
// ends CR and LF.
bool HasMemoControlCharacter(const QString &text);

// Whether an outside program's text may stand in a text column of a contact
// or spot as given: no control character, line or paragraph separator,
// invisible format character or unpaired surrogate half (a memo may hold its
// line ends CR and LF). The one check every text column takes.
enum class FieldLines { One, Memo };
bool IsFitFieldText(const QString &text, FieldLines lines = FieldLines::One);

// The text cut to `length` UTF-16 units (a column's size), never between
// the two halves of one character; a length of 0 or less cuts nothing.
QString CutToLength(const QString &text, qsizetype length);

} // namespace velorin
