#include "main/designers/common/hatchlines.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace velorin::designers;

namespace {

HatchLine X(int x1, int y1, int dx, int dy)
{
    return {QStringLiteral("x"), x1, y1, dx, dy};
}
HatchLine Y(int x1, int y1, int dx, int dy)
{
    return {QStringLiteral("y"), x1, y1, dx, dy};
}

// Rising lines of a box whose sides are multiples of 30: from the left edge
// for k = 0 .. h/30 - 1, from the bottom edge for k = 0 .. w/30 - 2.
QList<HatchLine> Rising(int x, int y, int w, int h)
{
    QList<HatchLine> lines;
    for (int k = 0; k <= h / 30 - 1; ++k) {
        const int d = std::min(h - 30 * k, w);
        lines << X(x, y + h - 30 * k, d, -d);
    }
    for (int k = 0; k <= w / 30 - 2; ++k) {
        const int d = std::min(w - 30 * k, h);
        lines << X(x + 30 * k, y + h, d, -d);
    }
    return lines;
}

// How far a point lies from an ellipse's outline, in units of its half axes.
double OffOutline(double px, double py, double cx, double cy, double a, double b)
{
    const double u = (px - cx) / a, v = (py - cy) / b;
    return std::abs(std::sqrt(u * u + v * v) - 1);
}

} // namespace

// Each family runs for k up to its last line ([h/30 - 1] from the left
// edge, [w/30 - 2] from the bottom or top edge), the far corner left bare.
TEST(HatchLines, RectanglePatterns)
{
    struct Case
    {
        const char *what;
        int x, y, w, h, kind;
        const char *style;
        QList<HatchLine> lines;
    };
    const QList<Case> cases = {
        {"horizontal lines 30 apart",
         10,
         20,
         300,
         90,
         4,
         "6",
         {X(10, 50, 300, 0), X(10, 80, 300, 0)}},
        {"vertical lines", 0, 0, 90, 40, 4, "7", {Y(30, 0, 0, 40), Y(60, 0, 0, 40)}},
        {"cross hatch of a report box",
         0,
         0,
         90,
         90,
         7,
         "3",
         {X(0, 30, 90, 0), X(0, 60, 90, 0), Y(30, 0, 0, 90), Y(60, 0, 0, 90)}},
        // Rising from the left edge at 90, 60, 30; from the bottom edge for
        // k = 0 .. 8: x + 240 ends on the right edge 60 long, and no line
        // starts at x + 270.
        {"rising, far corner bare",
         10,
         20,
         300,
         90,
         4,
         "2",
         {X(10, 110, 90, -90), X(10, 80, 60, -60), X(10, 50, 30, -30), X(10, 110, 90, -90),
          X(40, 110, 90, -90), X(70, 110, 90, -90), X(100, 110, 90, -90), X(130, 110, 90, -90),
          X(160, 110, 90, -90), X(190, 110, 90, -90), X(220, 110, 90, -90), X(250, 110, 60, -60)}},
        {"falling, tall and narrow", 0, 0, 60, 300, 4, "5",
         [] {
             QList<HatchLine> l;
             for (int k = 0; k <= 8; ++k)
                 l << X(0, 30 * k, 60, 60);
             // From the top edge k = 0 only.
             l << X(0, 270, 30, 30) << X(0, 0, 60, 60);
             return l;
         }()},
        {"drawn leftwards and upwards", 310, 110, -300, -90, 4, "2", Rising(10, 20, 300, 90)},
        {"both diagonals",
         0,
         0,
         40,
         40,
         4,
         "4",
         // [40/30 - 1] = 0 from the left edge; [40/30 - 2] = -1: none from the
         // top or bottom edge.
         {X(0, 0, 40, 40), X(0, 40, 40, -40)}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HatchLines(c.x, c.y, c.w, c.h, c.kind, QLatin1String(c.style)), c.lines)
            << c.what;
}

TEST(HatchLines, StylesWithoutLinesAndLinesBeyondSixteenBits)
{
    for (const char *style : {"0", "1", "", "8", "02"})
        EXPECT_TRUE(HatchLines(0, 0, 300, 300, 4, QLatin1String(style)).isEmpty()) << style;
    EXPECT_TRUE(HatchLines(0, 0, 300, 300, 3, QStringLiteral("2")).isEmpty()); // not a shape
    // Lines whose numbers do not fit 16 bits are left out.
    EXPECT_TRUE(HatchLines(40000, 0, 120, 60, 4, QStringLiteral("6")).isEmpty());
    EXPECT_EQ(HatchLines(32760, 0, 120, 60, 4, QStringLiteral("6")).size(), 1);
    EXPECT_TRUE(HatchLines(0, 0, 0, 0, 6, QStringLiteral("2")).isEmpty()); // a flat ellipse
}

TEST(HatchLines, CircleChordsEndOnTheOutline)
{
    const int x = 100, y = 50, d = 300;
    const double r = d / 2.0, cx = x + r, cy = y + r;
    const auto lines = HatchLines(x, y, d, d, 5, QStringLiteral("4"));
    ASSERT_GT(lines.size(), 20);
    for (const HatchLine &l : lines) {
        EXPECT_EQ(l.name, QStringLiteral("x"));
        EXPECT_LT(OffOutline(l.x1, l.y1, cx, cy, r, r), 0.02);
        EXPECT_LT(OffOutline(l.x1 + l.dx, l.y1 + l.dy, cx, cy, r, r), 0.02);
    }
    // Horizontal chords as halves from the centre line, 30 below the top each.
    const auto halves = HatchLines(0, 0, 90, 90, 5, QStringLiteral("6"));
    ASSERT_EQ(halves.size(), 6);
    EXPECT_EQ(halves[0], Y(45, 30, 42, 0));
    EXPECT_EQ(halves[1], Y(45, 30, -42, 0));
    EXPECT_EQ(halves[4], Y(45, 90, 0, 0));
}

TEST(HatchLines, EllipseDiagonalsLeaveTheCapsBare)
{
    const int x = 0, y = 0, w = 300, h = 300;
    const auto lines = HatchLines(x, y, w, h, 6, QStringLiteral("2"));
    // c from -150 to 150 in steps of 30.
    EXPECT_EQ(lines.size(), 11);
    double furthest = 0;
    for (const HatchLine &l : lines) {
        EXPECT_LT(OffOutline(l.x1, l.y1, 150, 150, 150, 150), 0.02);
        EXPECT_LT(OffOutline(l.x1 + l.dx, l.y1 + l.dy, 150, 150, 150, 150), 0.02);
        // Rising: x + y is the same along the line.
        EXPECT_NEAR(l.x1 + l.y1, l.x1 + l.dx + l.y1 + l.dy, 2);
        furthest = std::max(furthest, std::abs(l.x1 + l.y1 - 300.0));
    }
    // No chord beyond the band of the half axis (150): the caps stay bare,
    // unlike a circle of the same size.
    EXPECT_NEAR(furthest, 150, 1);
    EXPECT_GT(HatchLines(x, y, w, h, 5, QStringLiteral("2")).size(), lines.size());
    // Horizontal and vertical chords run outline to outline.
    const auto cross = HatchLines(0, 0, 120, 60, 6, QStringLiteral("3"));
    ASSERT_FALSE(cross.isEmpty());
    EXPECT_EQ(cross[1], X(120, 30, -120, 0));
}
