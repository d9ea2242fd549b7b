#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace velorin {

// How a text's leading number is read. Only ASCII digits count: a digit of
// another script ends the number like any other character.
struct LeadingNumberRules
{
    enum class Blanks {
        None,    // the number must start the text
        Spaces,  // spaces before the number are skipped
        Leading, // any white space before the number is skipped
        Inside,  // white space before and inside the number is skipped (old val())
    };
    Blanks blanks = Blanks::Leading;
    bool sign = true;
    // "e" or "E" with digits; with Blanks::Inside also "d" or "D" as val() took it.
    bool exponent = false;
};

// The run of characters that forms the leading number, blanks taken out:
// sign, digits with at most one point, exponent as the rules allow. A lone
// point stays (".x" gives "."); an exponent without digits is left off.
QString LeadingNumberRun(const QString &text, LeadingNumberRules rules = {});

// The value of that run; 0 when the text begins with no number or the number
// does not fit a double.
double LeadingNumber(const QString &text, LeadingNumberRules rules = {});

// The value of that run, 0 when the text begins with no number; nothing
// when its digits run past a double, an overflow as with a whole number
// past its range.
std::optional<double> LeadingNumberUnlessOverflow(const QString &text,
                                                  LeadingNumberRules rules = {});

// The same value, or nothing when the text begins with no number.
std::optional<double> LeadingNumberIfAny(const QString &text, LeadingNumberRules rules = {});

} // namespace velorin
