#include "main/designers/common/designerformat.h"
#include "main/designers/common/textfit.h"

#include <QTime>
#include <gtest/gtest.h>

using namespace velorin::designers;

TEST(DesignerFormat, NumbersInTheBlankLedForm)
{
    const std::pair<double, const char *> cases[] = {
        {24, " 24"},     {0.25, " .25"},  {24.5, " 24.5"},   {288.1, " 288.1"},
        {0, " 0"},       {-1.5, "-1.5"},  {-0.25, "-.25"},   {144.05, " 144.05"},
        {2.74, " 2.74"}, {24.3, " 24.3"}, {1e6, " 1000000"},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(NumberText(value), QLatin1String(text)) << value;
}

TEST(DesignerFormat, RoundingHalvesToEvenAndLeadingNumbers)
{
    EXPECT_EQ(RoundEven(2.5), 2);
    EXPECT_EQ(RoundEven(3.5), 4);
    EXPECT_EQ(RoundEven(-2.5), -2);
    EXPECT_EQ(RoundEven(264.035), 264);
    EXPECT_TRUE(FitsShortValue(32767.4));
    EXPECT_FALSE(FitsShortValue(32767.6));
    EXPECT_FALSE(FitsShortValue(-32769));

    const std::pair<const char *, double> numbers[] = {
        {" 24.5", 24.5}, {"12pt", 12}, {"", 0}, {"abc", 0}, {"-3", -3}, {"1.2.3", 1.2}};
    for (const auto &[text, value] : numbers)
        EXPECT_DOUBLE_EQ(LeadingNumber(QLatin1String(text)), value) << text;
    // A digit of another script ends the number as any other letter does.
    EXPECT_DOUBLE_EQ(LeadingNumber(QStringLiteral(u"12\u0663")), 12);
    EXPECT_EQ(ParseRgbColour(QStringLiteral(u"RGB(7\uff18,0,0)")), 7);
}

TEST(DesignerFormat, NamesAreTimedAndMadeUniqueBySuffix)
{
    EXPECT_EQ(TimedName(QStringLiteral("s"), QTime(12, 0, 10)), QStringLiteral("s43210"));
    EXPECT_EQ(TimedName(QStringLiteral("bmp"), QTime(17, 0)), QStringLiteral("bmp61200"));
    QStringList taken{"linp43200", "linp43200_2"};
    const auto isTaken = [&taken](const QString &n) { return taken.contains(n); };
    EXPECT_EQ(UniqueName(QStringLiteral("linn43200"), isTaken), QStringLiteral("linn43200"));
    // The prefix and the line's fourth letter stay in front.
    EXPECT_EQ(UniqueName(QStringLiteral("linp43200"), isTaken), QStringLiteral("linp43200_3"));
}

TEST(DesignerFormat, ColourTextsAndTheFirstBracketedColour)
{
    EXPECT_EQ(RgbText(255, 0, 0), QStringLiteral("RGB(255,0,0)"));
    EXPECT_EQ(RgbNumberText(255, 0, 0), QStringLiteral("RGB( 255, 0, 0)"));
    EXPECT_EQ(WithFirstColour(QStringLiteral("FontName=1;ForeColor=RGB( 0, 0, 0);FontSize= 24.5"),
                              255, 0, 0),
              QStringLiteral("FontName=1;ForeColor=RGB(255,0,0);FontSize= 24.5"));
    // Only the first colour changes.
    EXPECT_EQ(WithFirstColour(QStringLiteral("ForeColor=RGB(1,2,3);FillColor=RGB(4,5,6)"), 7, 8, 9),
              QStringLiteral("ForeColor=RGB(7,8,9);FillColor=RGB(4,5,6)"));
    // Without a bracketed colour nothing is made: the caller keeps the attributes.
    for (const char *attributes : {"", "FontName=1;FontSize=20", "ForeColor=255", ")x("})
        EXPECT_FALSE(WithFirstColour(QLatin1String(attributes), 1, 2, 3)) << attributes;
}

// A colour text is read as the designers write it and as a hand-edited
// template may hold it.
TEST(DesignerFormat, RgbColourTextsReadNumberByNumber)
{
    const struct
    {
        const char *text;
        qint32 value;
    } cases[] = {
        {"", 0},
        {"RGB(255,0,0)", 255},
        {"RGB( 0 , 0 , 255 )", 255 * 65536},
        {"RGB(0, 128, 255)", 16744448},
        {"RGB(255)", 255 * 65536}, // a lone number is blue
        {"255", 255 * 65536},
        {"RGB(10,20)", 10 + 20 * 65536},     // the last number is blue
        {"rgb(1,2,3)", 2 * 256 + 3 * 65536}, // "rgb(1" reads as 0
        {"RGB(300,0,0)", 300},               // not limited to 0..255
        {"RGB(1.5,2.5,0)", 2 + 2 * 256},     // halves to even
        {"RGB(x,y,z)", 0},
        {"RGB(0,0,99999)", 0}, // beyond 32 bits
        {"RGB(99999999999,0,0)", 0},
        {"RGB(0,99999999999,1)", 0}, // the sum is bounded, not each number
        {"RGB(-3000000000,0,255)", 0},
        {"RGB(2147483648,0,-1)", 2147418112},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseRgbColour(QLatin1String(c.text)), c.value) << c.text;
}

TEST(DesignerFormat, PointerReadOutStaysOnTheLandscapeCard)
{
    // A landscape card: 7921 twips (528 pixels) for 5.5 inches.
    const auto across = [](int x) {
        return PositionReadout(QStringLiteral("X"), x, 7921, 15, 5.5, 5.5);
    };
    EXPECT_EQ(across(0), QStringLiteral("X =  0''"));
    EXPECT_EQ(across(24), QStringLiteral("X =  .24''"));
    EXPECT_EQ(across(263), QStringLiteral("X =  2.73''"));
    EXPECT_EQ(across(-40), QStringLiteral("X =  0''"));
    EXPECT_EQ(across(2000), QStringLiteral("X =  5.5''"));
    // A portrait card reads down its 5.5 inches but stops at the landscape
    // card's 3.5; across, its 3.5 inches may run on to 5.5.
    EXPECT_EQ(PositionReadout(QStringLiteral("Y"), 200, 7921, 15, 5.5, 3.5),
              QStringLiteral("Y =  2.08''"));
    EXPECT_EQ(PositionReadout(QStringLiteral("Y"), 520, 7921, 15, 5.5, 3.5),
              QStringLiteral("Y =  3.5''"));
    EXPECT_EQ(PositionReadout(QStringLiteral("X"), 5000, 5041, 15, 3.5, 5.5),
              QStringLiteral("X =  5.5''"));
}

TEST(DesignerFormat, TextFitsTheFirstTenthThatReaches)
{
    // Widths proportional to the size: 100 twips a point.
    const auto width = [](double points) { return points * 100; };
    EXPECT_EQ(FitSizeTenths(10 * 2450, width), 245);
    EXPECT_EQ(FitSizeTenths(10 * 2451, width), 246);
    EXPECT_EQ(FitSizeTenths(-5, width), 100);        // a box dragged leftwards
    EXPECT_EQ(FitSizeTenths(10 * 1e9, width), 2881); // never reached
    // The measure grows with the size.
    const double small =
        TextWidthTwips(QStringLiteral("W1AW"), QStringLiteral("Arial"), 10, false, 96);
    const double large =
        TextWidthTwips(QStringLiteral("W1AW"), QStringLiteral("Arial"), 20, false, 96);
    EXPECT_GT(small, 0);
    EXPECT_NEAR(large / small, 2.0, 0.1);
    // Never narrower at a larger size, so the first size that reaches is found by halving.
    double last = 0;
    for (int tenths = 100; tenths <= 400; ++tenths) {
        const double w = TextWidthTwips(QStringLiteral("73 de W1AW"), QStringLiteral("Arial"),
                                        tenths / 10.0, false, 96);
        EXPECT_GE(w, last) << tenths;
        last = w;
    }
    EXPECT_GT(TextWidthTwips(QStringLiteral("W1AW"), QStringLiteral("Arial"), 20, true, 96), large);
}
