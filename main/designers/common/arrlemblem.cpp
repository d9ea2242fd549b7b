#include "main/designers/common/arrlemblem.h"

#include "main/canvas/canvascontrol.h"
#include "main/designers/common/designerformat.h"
#include "main/designers/common/textfit.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace velorin::designers {

namespace {

struct Point
{
    double x, y;
};

// The coil on a grid 250 wide (centre line at 130) and 311 high.
constexpr std::array<Point, 53> CoilOutline = {{
    {130, 0},   {130, 34},  {89, 44},   {40, 54},   {16, 73},   {1, 97},    {30, 116},  {89, 122},
    {126, 124}, {180, 119}, {236, 109}, {247, 101}, {227, 91},  {179, 82},  {128, 78},  {68, 83},
    {26, 100},  {4, 121},   {0, 136},   {4, 157},   {36, 166},  {84, 174},  {127, 174}, {190, 171},
    {231, 162}, {246, 154}, {237, 144}, {207, 136}, {162, 132}, {127, 131}, {78, 133},  {23, 158},
    {3, 177},   {0, 191},   {6, 210},   {33, 224},  {87, 232},  {129, 234}, {192, 229}, {238, 219},
    {250, 209}, {230, 198}, {195, 192}, {142, 190}, {71, 195},  {24, 214},  {9, 234},   {1, 246},
    {7, 265},   {29, 276},  {80, 281},  {130, 285}, {130, 311},
}};

QString PointList(std::initializer_list<Point> points)
{
    QStringList parts;
    for (const Point &p : points)
        parts << QString::number(p.x, 'g', 15) << QString::number(p.y, 'g', 15);
    return parts.join(QLatin1Char(' '));
}

int Rgb(int r, int g, int b)
{
    return r + 256 * g + 65536 * b;
}

void DrawCoil(canvas::Pic &pic, double x, double coilTop, double w, double h, double mastTop,
              double mastBottom)
{
    const double cx = x + 0.5 * w;
    QStringList parts{QString::number(cx, 'g', 15), QString::number(mastTop, 'g', 15)};
    for (const Point &p : CoilOutline) {
        const long long px = RoundEven((p.x - 130) * 0.25 * w / 250 + cx);
        const long long py = RoundEven(p.y * 0.25 * h / 300 + coilTop + 0.02 * h);
        parts << QString::number(px) << QString::number(py);
    }
    parts << QString::number(cx, 'g', 15) << QString::number(mastBottom, 'g', 15);
    pic.Polyline(parts.join(QLatin1Char(' ')));
}

} // namespace

void DrawArrlEmblem(canvas::Pic &pic, bool printCanvas, int factor, int xi, int yi, int wi, int hi)
{
    const double x = xi, y = yi, w = wi, h = hi;
    // A step whose whole-number sums leave 16 bits fails and is left out; the
    // steps without such sums are drawn all the same.
    const auto fits = [](std::initializer_list<double> sums) {
        return std::all_of(sums.begin(), sums.end(), FitsShortValue);
    };
    const bool rightFits = fits({x + w}), bottomFits = fits({y + h});
    const int f = std::max(1, factor);
    const int p = printCanvas ? f : 1;
    const int d = printCanvas ? (w > 50 * f ? 4 * f : 2 * f) : (w > 50 ? 4 : 2);
    const double cx = x + 0.5 * w;
    const int yellow = Rgb(255, 255, 0);

    // Outer diamond, filled black; its outline takes the colour in force.
    pic.setFillStyle(1);
    pic.setFillColor(0);
    pic.setPenWidth(p);
    if (rightFits && bottomFits)
        pic.Polygon(PointList({{cx, y}, {x + w, y + h / 2}, {cx, y + h}, {x, y + h / 2}, {cx, y}}));

    // Inner border, twice as far in at top and bottom as at the sides.
    pic.setPenWidth(2 * p);
    pic.setForeColor(yellow);
    if (rightFits && bottomFits && fits({y + 2 * d, x + w - d, y + h - 2 * d, x + d}))
        pic.Polyline(PointList({{cx, y + 2 * d},
                                {x + w - d, y + h / 2},
                                {cx, y + h - 2 * d},
                                {x + d, y + h / 2},
                                {cx, y + 2 * d}}));

    // Ground: five shrinking bars.
    pic.setPenWidth(p);
    pic.setForeColor(yellow);
    const double groundTop = y + 0.66 * h;
    const double t = printCanvas ? double(RoundEven(3.0 * f / 2)) : 3.0;
    const double k[5] = {0.1, 0.08, 0.06, 0.04, 0.02};
    for (int i = 0; i < 5; ++i) {
        const double row = groundTop + i * t;
        pic.Polyline(PointList({{cx - k[i] * w, row}, {cx + k[i] * w, row}}));
    }

    // Antenna: a bar with a V below it.
    const double bar = y + 0.25 * h, tip = y + 0.33 * h;
    pic.Polyline(PointList({{cx - 0.1 * w, bar}, {cx + 0.1 * w, bar}}));
    pic.Polyline(PointList({{cx - 0.1 * w, bar}, {cx, tip}}));
    pic.Polyline(PointList({{cx + 0.1 * w, bar}, {cx, tip}}));

    if (fits({tip, bar, groundTop}))
        DrawCoil(pic, x, double(RoundEven(tip)), w, h, double(RoundEven(bar)),
                 double(RoundEven(groundTop)));

    // Letters: the first size at which "A" is wider than the bound.
    pic.setFontBold(true);
    pic.setFontName(QStringLiteral("1"));
    if (h == 0)
        return;
    const double bound = 0.22 * w * w * 2.25 / h;
    const auto tooWide = [&pic, bound](int size) {
        pic.setFontSize(size);
        return pic.GetTextWidth(QStringLiteral("A")) > bound;
    };
    // Widths grow with the size: the first size too wide is found by halving.
    int size = 1024;
    if (tooWide(8)) {
        size = 8;
    } else if (tooWide(1024)) {
        size = FirstReaching(8, 1024, tooWide);
    }
    pic.setFontSize(size);
    const double a = pic.GetTextWidth(QStringLiteral("A"));
    const double e = pic.GetTextHeight();
    const auto text = [&pic](double tx, double ty, const char *letter) {
        pic.DrawText(int(RoundEven(tx)), int(RoundEven(ty)), QLatin1String(letter));
    };
    text(cx - 0.5 * a, y + 0.1 * h, "A");
    text(x + 0.7 * a, y + 0.5 * h - 0.5 * e, "R");
    if (rightFits)
        text(x + w - 1.7 * a, y + 0.5 * h - 0.5 * e, "R");
    if (bottomFits)
        text(cx - 0.5 * a, y + h - e - 0.13 * h, "L");
}

} // namespace velorin::designers
