#pragma once

#include "main/canvas/objectnames.h"
#include "main/core/leadingnumber.h"

#include <QString>
#include <functional>
#include <optional>

class QTime;

namespace velorin::designers {

// The designers write numbers into attribute strings and read-outs in two
// forms: plain decimals, and this one, which puts a blank before a number
// that is not negative and no zero before the decimal point (" 24",
// " .25", "-1.5", " 288.1").
QString NumberText(double value);

using velorin::LeadingNumber;

// The nearest whole number, a half going to the even neighbour.
long long RoundEven(double value);

// Whether a value fits a 16-bit signed whole number.
bool FitsShortValue(double value);

// Object names: prefix + seconds since midnight, made unique with "_2", "_3".
using canvas::TimedName;
using canvas::UniqueName;

// "RGB(r,g,b)" and "RGB( r, g, b)" (each number in the blank-led form).
QString RgbText(int red, int green, int blue);
QString RgbNumberText(int red, int green, int blue);

// The attribute string with its first bracketed colour replaced by r,g,b
// (everything up to its first "(", "r,g,b", everything from its first ")"
// on); nothing when there is no "(" with a ")" after it.
std::optional<QString> WithFirstColour(const QString &attributes, int red, int green, int blue);

// The colour value r + 256 g + 65536 b of an attribute's colour text: every
// "RGB(" (this case only), ")" and blank taken out, red before the first
// comma, green before the next, blue in the rest; a component whose comma is
// missing is 0 and leaves the text whole (a lone number is blue). Each is the
// text's leading number, rounded halves to even and not limited to 0..255;
// 0 for an empty text or a sum beyond 32 bits.
qint32 ParseRgbColour(const QString &text);

// The pointer read-out "X = " + the position in inches + "''": `pointer`
// pixels into a control `controlTwips` wide, on a card `inches` long; the
// value stays within 0 and `limitInches`, the landscape card's side, also
// on a portrait card.
QString PositionReadout(const QString &axis, int pointer, double controlTwips, double twipsPerPixel,
                        double inches, double limitInches);

// A template's folder: its path up to and including the last separator
// ("/" or "\\"); empty for a bare name.
QString TemplateFolderOf(const QString &templateFile);

// The picture file of a design's picture object: the stored path when it
// names a folder and the file is there, else the same file name in the data
// folder's qsl folder, else beside the template; empty when none is found.
// `searched` is set when the stored path did not serve.
QString FindDesignPicture(const QString &stored, const QString &dataFolder,
                          const QString &templateFile, bool *searched = nullptr);

} // namespace velorin::designers
