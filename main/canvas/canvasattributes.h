#pragma once

#include <QColor>
#include <QString>
#include <QVariant>
#include <optional>

namespace velorin::canvas {

// Attribute strings are "Key=Value" pairs joined by (or each ended by) ";".
// Keys compare without regard to case: callers spell "ForeColor" and
// "Forecolor" alike.

// The value of one key, or an empty string when the key is absent.
QString AttributeString(const QString &attributes, const QString &key);

// The leading number of a key's value; 0 when absent or not a number.
double AttributeValue(const QString &attributes, const QString &key);
// The pen width an object's "PenWidth" attribute gives, in whole pixels
// (the fraction dropped): 1 for none below 1 and for one beyond the canvas's
// 16-bit pen, never a number wrapped into the int's range.
int AttributePenWidth(const QString &attributes);
// An object's whole-number attribute as the canvas's 16-bit settings take
// it (the fraction dropped); `none` when absent or beyond 16 bits.
int AttributeShort(const QString &attributes, const QString &key, int none);
// Whether the string holds `key` at all (with or without a value).
bool HasAttribute(const QString &attributes, const QString &key);

// Keys of `changes` replace the same keys of `attributes`, in place; new keys
// are appended. Every pair of the result ends with ";".
QString MergeAttributes(const QString &attributes, const QString &changes);

// "RGB(r,g,b)" with or without blanks, or a whole number r + 256 g + 65536 b.
std::optional<QColor> ParseColourText(const QString &text);

// The colour number of a colour text read number by number: red after its
// first "(", green after its first ",", blue after its second "," (each from
// the start of the text when its mark is missing), each the leading number
// there rounded half to even, 0 without one; so a text without numbers is
// black. Nothing when the sum leaves the range of a colour number.
std::optional<qint32> ColourNumberOfText(const QString &text);

// A colour attribute, or `fallback` when absent or unreadable.
QColor AttributeColour(const QString &attributes, const QString &key, const QColor &fallback);

// The colour number r + 256 g + 65536 b.
inline int ColourNumber(const QColor &colour)
{
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

// A colour number as a style or a setting stores it; a store that holds
// none (null, empty, not a whole number) gives the reader's default colour.
qint32 StoredColourNumber(const QVariant &stored, qint32 fallback);

// The colour of a number r + 256 g + 65536 b; with the top bit set, the low
// byte names a system colour (15 button face, 5 window, 8 window text, ...),
// taken from the application's palette.
QColor ColourFromNumber(int n);

// Font codes of attribute strings ("1" Arial ... "14" Wingdings). A code not
// in the table gives "Arial"; a text that is no number is taken as a face.
QString FontNameFromCode(const QString &code);
QString FontCodeFromName(const QString &name);

} // namespace velorin::canvas
