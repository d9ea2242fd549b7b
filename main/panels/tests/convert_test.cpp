/*
 * Checks the unit conversions as plain text results, then the Convert panel built on them. The
 * conversion test walks a table of typed texts and expected lines. The panel tests send real key,
 * wheel and mouse events and read the unit, the result lines and the header back. Tests that
 * depend on geometry, focus or painted pixels first show the panel and wait until the window
 * system has exposed it, because layout and focus are not settled before that.
 */
#include "main/core/widgets/itemchoice.h"
#include "main/panels/convertpanel.h"
#include "main/panels/unitconversion.h"
#include "testsupport/combolist.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace velorin::panels {
namespace {

TEST(ShowConversions, TheTableOfUnits)
{
    struct Case
    {
        int unit;
        const char *text;
        std::vector<const char *> lines; // the filled lines, the rest empty
    };
    // The rows from "1.2.3" on hold the edge cases. "1.2.3" counts as 1.2, and 1.2 * 0.45359 =
    // 0.544 shows 0.5. A lone point and letters count as 0. 15 cm and 1.45 m end on a decimal half
    // and must round up to 0.2 and 1.5.
    const Case cases[] = {
        {1,
         "1",
         {"100.0 Centimeters", "1.0 Meters", "0.0 Kilometers", "39.4 Inches", "3.3 Feet",
          "1.1 Yards", "0.0 Miles"}},
        {2, "1", {"100000.0 Centimeters", "1000.0 Meters"}},
        {0, "100", {"", "", "", "", "", "1.1 Yards"}},
        {3, "63360", {"", "", "", "", "", "", "1.0 Miles"}},
        {5, "1", {"", "", "", "63360.0 Inches"}},
        {4, "3", {"", "", "", "", "", "1.0 Yards"}},
        {7, "212", {"100.0 Deg Celsius", "212.0 Deg Fahrenheit"}},
        {6, "100", {"100.0 Deg Celsius", "212.0 Deg Fahrenheit"}},
        {8, "1", {"1.0 Kilograms", "2.2 Pounds"}},
        {9, "1.2.3", {"0.5 Kilograms", "1.2 Pounds"}},
        {1, ".", {"0.0 Centimeters", "0.0 Meters"}},
        {0, "15", {"15.0 Centimeters", "0.2 Meters"}},
        {1, "1.45", {"145.0 Centimeters", "1.5 Meters"}},
        {1, "abc", {"0.0 Centimeters"}},
    };
    for (const Case &c : cases) {
        const std::array<QString, 8> got = ShowConversions(c.unit, QLatin1String(c.text));
        for (size_t i = 0; i < c.lines.size(); ++i) {
            if (*c.lines[i]) {
                EXPECT_EQ(got[i], QLatin1String(c.lines[i])) << c.unit << " " << c.text << " " << i;
            }
        }
        EXPECT_TRUE(got[7].isEmpty());
        if (c.unit >= 6) {
            for (size_t i = 2; i < 8; ++i) {
                EXPECT_TRUE(got[i].isEmpty()) << c.unit << " " << i;
            }
        }
    }
    // No typed text must give no lines at all, unlike "." above, which counts as zero.
    for (int unit = 0; unit < UnitCount; ++unit)
        for (const QString &line : ShowConversions(unit, QString()))
            EXPECT_TRUE(line.isEmpty());
}

TEST(ConvertPanel, OpensAtOneCentimetreAndTheArrowsStayInRange)
{
    // Empty PanelCalls mean no closePanel, which is why the last check of this test finds no
    // Button1.
    ConvertPanel panel({});
    EXPECT_EQ(panel.number()->text(), QStringLiteral("1.0"));
    EXPECT_EQ(panel.unit(), 0);
    EXPECT_EQ(panel.resultLine(0)->text(), QStringLiteral("1.0 Centimeters"));
    EXPECT_TRUE(panel.header()->text().contains(QStringLiteral("---")));
    EXPECT_TRUE(panel.header()->text().contains(QStringLiteral("<b>Centimeters</b>")));
    // The arrows stop at the ends instead of wrapping: Up at unit 0 stays at 0, and Down at unit
    // 9, further below, stays at 9.
    QTest::keyClick(panel.number(), Qt::Key_Up);
    EXPECT_EQ(panel.unit(), 0);
    QTest::keyClick(panel.number(), Qt::Key_Down);
    EXPECT_EQ(panel.unit(), 1);
    EXPECT_EQ(panel.number()->text(), QStringLiteral("1.0")); // the key is consumed
    EXPECT_EQ(panel.resultLine(0)->text(), QStringLiteral("100.0 Centimeters"));
    // Unit 4 is feet, so the accepted "3" gives 3 / 3 = 1.0 on the Yards line.
    panel.setUnit(4);
    panel.number()->clear();
    QTest::keyClicks(panel.number(), QStringLiteral("3x"));
    EXPECT_EQ(panel.number()->text(), QStringLiteral("3")); // letters do not enter
    EXPECT_EQ(panel.resultLine(5)->text(), QStringLiteral("1.0 Yards"));
    panel.setUnit(9);
    QTest::keyClick(panel.number(), Qt::Key_Down);
    EXPECT_EQ(panel.unit(), 9);
    EXPECT_TRUE(panel.header()->text().contains(QStringLiteral("<b>Pounds</b>")));
    panel.number()->clear();
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(panel.resultLine(i)->text().isEmpty());
    EXPECT_FALSE(panel.findChild<QPushButton *>(QStringLiteral("Button1")));
}

// The panel shown at a common size; its unit selector.
QScrollBar *ShownSelector(ConvertPanel &panel)
{
    // The size is fixed before showing, so the layout works on known dimensions. Null means the
    // window was not exposed or has no selector; callers assert on it.
    panel.resize(220, 300);
    panel.show();
    if (!QTest::qWaitForWindowExposed(&panel))
        return nullptr;
    return panel.findChild<QScrollBar *>(QStringLiteral("ScrollBar1"));
}

TEST(ConvertPanel, TheUnitSelectorStandsRightAgainstTheHeader)
{
    ConvertPanel panel({});
    QScrollBar *selector = ShownSelector(panel);
    ASSERT_TRUE(selector);
    const QRect header = panel.header()->geometry();
    ASSERT_GT(header.width(), 0);
    // x + width is the first column to the right of the header; QRect::right() would be one less.
    EXPECT_EQ(selector->x(), header.x() + header.width());
    EXPECT_EQ(selector->y(), header.y());
    EXPECT_EQ(selector->height(), header.height());
}

// A wheel turned over the unit selector while the number box has the
// focus leaves the unit; in the selector's focus it steps.
TEST(ConvertPanel, TheWheelMovesTheUnitSelectorOnlyInItsFocus)
{
    velorin::ComboBoxesPickOnlyOnPurpose(qApp);
    ConvertPanel panel({});
    QScrollBar *selector = ShownSelector(panel);
    ASSERT_TRUE(selector);
    panel.number()->setFocus();
    // Focus arrives through the event loop, so it is polled for up to five seconds rather than
    // read at once.
    ASSERT_TRUE(QTest::qWaitFor([&panel] { return panel.number()->hasFocus(); }, 5000));
    velorin::testing::TurnTheWheelOver(selector);
    EXPECT_EQ(panel.unit(), 0);
    // A click on the selector gives it the focus; the wheel then moves it.
    QTest::mouseClick(selector, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([selector] { return selector->hasFocus(); }, 5000));
    // The click may itself move the selector, so the wheel is measured from the unit found after
    // it.
    const int clicked = panel.unit();
    velorin::testing::TurnTheWheelOver(selector);
    EXPECT_GT(panel.unit(), clicked);
}

// The band is filled with its colour; the number box standing on it is
// still drawn as an edit field of its own.
TEST(ConvertPanel, TheBandIsFilledAndTheNumberBoxKeepsItsField)
{
    ConvertPanel panel({});
    panel.resize(220, 300);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    const QColor bandColour(247, 236, 228);
    auto *band = panel.findChild<QWidget *>(QStringLiteral("Shape1"));
    ASSERT_TRUE(band);
    // grab() paints child widgets as well, so the sample is taken in the bottom left corner, one
    // pixel in from the edges.
    const QImage filled = band->grab().toImage();
    EXPECT_EQ(filled.pixelColor(1, filled.height() - 2), bandColour);
    // Right of the typed "1.0", where only the field's own colour shows.
    const QImage field = panel.number()->grab().toImage();
    EXPECT_NE(field.pixelColor(field.width() - 6, field.height() / 2), bandColour);
    // Base is the palette role an edit field fills its background with; it must not have taken
    // over the band's colour.
    EXPECT_NE(panel.number()->palette().color(QPalette::Base), bandColour);
}

TEST(ConvertPanel, ItsCloseButtonOnlyWhereTheHostHasNone)
{
    // The counter is declared before the panel because the callback holds a reference to it for as
    // long as the panel lives.
    int closed = 0;
    PanelCalls host;
    host.closePanel = [&] { ++closed; };
    ConvertPanel panel(host);
    auto *close = panel.findChild<QPushButton *>(QStringLiteral("Button1"));
    ASSERT_TRUE(close);
    close->click();
    EXPECT_EQ(closed, 1);
}

} // namespace
} // namespace velorin::panels
