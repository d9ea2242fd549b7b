/*
 * Feeds tables of texts to the readers that take a number from the start of a text and ignore what
 * follows. LeadingNumberRun and LeadingNumberText give the characters taken, LeadingNumber gives
 * their value, and LeadingNumberUnlessOverflow also tells an overflow from a true 0. The rule sets
 * below vary which blanks are passed over, whether a sign is allowed and whether an exponent is
 * read.
 */
#include "main/core/conversions.h"
#include "main/core/leadingnumber.h"

#include <gtest/gtest.h>

using namespace velorin;
using Blanks = LeadingNumberRules::Blanks;

namespace {

// The defaults pass over spaces and tabs before the number and take a sign, but read no exponent:
// "1e5" is 1.
constexpr LeadingNumberRules Plain{};
// A sign is not skipped but ends the reading, so "-5" gives 0 and not 5.
constexpr LeadingNumberRules Unsigned{.sign = false};
constexpr LeadingNumberRules DigitsOnly{.blanks = Blanks::None, .sign = false};
// Only the space character is passed over; a tab in front means no number.
constexpr LeadingNumberRules AfterSpaces{.blanks = Blanks::Spaces};
constexpr LeadingNumberRules WithExponent{.exponent = true};
constexpr LeadingNumberRules SpacesAndExponent{.blanks = Blanks::Spaces, .exponent = true};
// The one set here that allows blanks between the characters of a number, so " 1 2 3" reads as
// 123.
constexpr LeadingNumberRules OldVal{.blanks = Blanks::Inside, .exponent = true};

} // namespace

TEST(LeadingNumber, EachRuleSetReadsItsCases)
{
    const struct
    {
        // UTF-16 text lets the table hold digits of other scripts, which must end a number just as
        // a letter does.
        const char16_t *text;
        LeadingNumberRules rules;
        double value;
    } cases[] = {
        // Blanks, sign and one point.
        {u" 24.5", Plain, 24.5},
        {u"  25wpm", Plain, 25},
        {u"\t14.025 MHz", Plain, 14.025},
        {u"12pt", Plain, 12},
        {u"", Plain, 0},
        {u"abc", Plain, 0},
        {u"-3", Plain, -3},
        {u"+.5", Plain, 0.5},
        {u"5.", Plain, 5},
        {u".", Plain, 0},
        {u"-", Plain, 0},
        {u"- 3", Plain, 0},
        {u"1.2.3", Plain, 1.2},
        {u"1e5", Plain, 1},
        {u"-75.7W", Plain, -75.7},
        {u"nan", Plain, 0},
        {u"inf", Plain, 0},
        // A digit of another script is no digit.
        {u"12\u0663", Plain, 12},
        {u"\u0663", Plain, 0},
        {u"7\uff18", Plain, 7},
        // No sign.
        {u"160M", Unsigned, 160},
        {u".7M", Unsigned, 0.7},
        {u"-5", Unsigned, 0},
        {u" 20", Unsigned, 20},
        // Nothing before the number.
        {u"1.2.3", DigitsOnly, 1.2},
        {u" 12", DigitsOnly, 0},
        {u".", DigitsOnly, 0},
        {u"1\u0663", DigitsOnly, 1},
        // Spaces only.
        {u"  -2.5x", AfterSpaces, -2.5},
        {u"\t5", AfterSpaces, 0},
        // Exponent with digits of its own.
        {u" 1.5e3Hz", WithExponent, 1500},
        {u"2E-2", WithExponent, 0.02},
        {u"1.e2", WithExponent, 100},
        {u"3e", WithExponent, 3},
        {u"3e+", WithExponent, 3},
        {u"3ex", WithExponent, 3},
        {u"3d2", WithExponent, 3},
        {u".e5", WithExponent, 0},
        {u"1e999", WithExponent, 0},
        {u"-1e999", WithExponent, 0},
        {u"1e\u0663", WithExponent, 1},
        {u"  612.5 Hz", SpacesAndExponent, 612.5},
        {u"4e2", SpacesAndExponent, 400},
        {u"\t4e2", SpacesAndExponent, 0},
        // The old val(): blanks anywhere in the number, "d" as exponent too.
        {u" 1 2 3", OldVal, 123},
        {u"- 5", OldVal, -5},
        {u"\t1\n2\r", OldVal, 12},
        {u"1 e 2", OldVal, 100},
        {u"1D2", OldVal, 100},
        {u"2.5e", OldVal, 2.5},
        {u"1e5.5", OldVal, 100000},
        {u"--5", OldVal, 0},
        {u"+", OldVal, 0},
        {u"1e999", OldVal, 0},
        {u"20M", OldVal, 20},
    };
    // An exponent counts only when digits follow it, so "3e+" falls back to 3. It takes no point
    // either: "1e5.5" under OldVal stops after "1e5" and gives 100000. An overflow such as "1e999"
    // reads as 0 here, the same as no number at all.
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // The comparison allows for rounding in the last places. The rules go into the message
        // because the same text appears under several sets with different results.
        EXPECT_DOUBLE_EQ(LeadingNumber(text, c.rules), c.value)
            << text.toStdString() << " blanks " << int(c.rules.blanks) << " sign " << c.rules.sign
            << " exponent " << c.rules.exponent;
    }
}

// The run may hold characters that make no number: ".x" gives ".", whose value would be 0.
// LeadingNumberText takes no sign, so "-20" gives an empty run, while a no-break space in front is
// passed over.
TEST(LeadingNumber, TheRunKeepsTheTextOfTheNumber)
{
    const struct
    {
        const char16_t *text;
        const char *run;
    } cases[] = {
        {u"14.025MHz", "14.025"},
        {u" 5.", "5."},
        {u".x", "."},
        {u"M20", ""},
        {u"-20", ""},
        {u"\u00a07", "7"},
        {u"1.2.3", "1.2"},
        {u"12\u0663", "12"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LeadingNumberText(QString::fromUtf16(c.text)), QLatin1String(c.run))
            << QString::fromUtf16(c.text).toStdString();
    // The run is put into one form and not copied as it stands: the blanks are dropped, "D"
    // becomes "e" and the "x" ends it, which leaves "1e2".
    EXPECT_EQ(
        LeadingNumberRun(QStringLiteral(" 1 D 2x"), {.blanks = Blanks::Inside, .exponent = true}),
        QStringLiteral("1e2"));
    EXPECT_EQ(LeadingNumberRun(QStringLiteral("-4E+1"), {.exponent = true}),
              QStringLiteral("-4e+1"));
}

// Digits past a double overflow; a text without a number, or one too small
// to hold, reads as 0.
TEST(LeadingNumber, AnOverflowIsNoZero)
{
    // 400 nines are close to 1e400, while a double ends near 1.8e308.
    const QString huge(400, QLatin1Char('9'));
    const struct
    {
        QString text;
        LeadingNumberRules rules;
        // Empty means overflow alone; 0.0 stands both for no number and for one too small, such as
        // "1e-999". The rules decide which applies: "1e999" overflows with an exponent allowed but
        // is 1 under Plain, which stops at the "e".
        std::optional<double> value;
    } cases[] = {
        {huge, Plain, std::nullopt},
        {QLatin1Char('-') + huge, Plain, std::nullopt},
        {huge + QStringLiteral("e-10"), Plain, std::nullopt},
        {QStringLiteral("1e999"), WithExponent, std::nullopt},
        {QStringLiteral("-1e999"), WithExponent, std::nullopt},
        {QStringLiteral("1 e 999"), OldVal, std::nullopt},
        {QStringLiteral("1e-999"), WithExponent, 0.0},
        {QStringLiteral("1e999"), Plain, 1.0},
        {QStringLiteral("25wpm"), Plain, 25.0},
        {QStringLiteral("abc"), Plain, 0.0},
        {QStringLiteral("-"), Plain, 0.0},
        {QString(), Plain, 0.0},
    };
    // Only the start of the text is printed, with its size, to keep the 400 digits out of a
    // failure message.
    for (const auto &c : cases)
        EXPECT_EQ(LeadingNumberUnlessOverflow(c.text, c.rules), c.value)
            << c.text.left(20).toStdString() << " size " << c.text.size();
}
