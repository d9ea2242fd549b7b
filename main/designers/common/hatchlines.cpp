#include "main/designers/common/hatchlines.h"

#include "main/designers/common/designerformat.h"

#include <cmath>
#include <functional>

namespace velorin::designers {

namespace {

constexpr double Step = 30;

class Lines
{
public:
    QList<HatchLine> out;

    void add(const QString &name, double x1, double y1, double dx, double dy)
    {
        for (double v : {x1, y1, dx, dy})
            if (!FitsShortValue(v))
                return;
        out.append(
            {name, int(RoundEven(x1)), int(RoundEven(y1)), int(RoundEven(dx)), int(RoundEven(dy))});
    }
};

// Runs `body` for a real value from `from` to `to` in steps of 30.
void Sweep(double from, double to, const std::function<void(double)> &body)
{
    for (int i = 0;; ++i) {
        const double c = from + Step * i;
        if (!(c <= to))
            break;
        body(c);
    }
}

// A shape's four families of hatch lines.
struct HatchSweeps
{
    std::function<void()> rising, falling, across, down;
    bool risingFirst; // of the two diagonals, the rising family is drawn first
};

// The families a hatch style draws: 2 rising, 3 across then down, 4 both
// diagonals, 5 falling, 6 across, 7 down; any other none.
void DrawStyle(const HatchSweeps &s, int style)
{
    switch (style) {
    case 2:
        s.rising();
        break;
    case 3:
        s.across();
        s.down();
        break;
    case 4:
        if (s.risingFirst) {
            s.rising();
            s.falling();
        } else {
            s.falling();
            s.rising();
        }
        break;
    case 5:
        s.falling();
        break;
    case 6:
        s.across();
        break;
    case 7:
        s.down();
        break;
    default:
        break;
    }
}

double Trunc(double v)
{
    return std::trunc(v);
}

// --- Rectangles (and owner-drawn boxes) ---------------------------------------

struct Box
{
    double x, y, w, h;
};

// The last k of a family: [v], and no line at all when that is negative.
long long LastLine(double v)
{
    return RoundEven(v);
}

// The diagonal families start on an edge every 30 pixels, those from the
// left edge for k up to [h/30 - 1], those from the bottom or top edge up to
// [w/30 - 2]; each line runs to the opposite edge or the corner.
void RisingFromLeft(Lines &l, const Box &b)
{
    for (long long k = 0, n = LastLine(b.h / Step - 1); k <= n; ++k) {
        const double d = std::min(b.h - Step * double(k), b.w);
        l.add(QStringLiteral("x"), b.x, b.y + b.h - Step * double(k), d, -d);
    }
}

void RisingFromBottom(Lines &l, const Box &b)
{
    for (long long k = 0, n = LastLine(b.w / Step - 2); k <= n; ++k) {
        const double rest = b.w - Step * double(k);
        const double d = rest < b.h ? rest : b.h;
        l.add(QStringLiteral("x"), b.x + Step * double(k), b.y + b.h, d, -d);
    }
}

void FallingFromLeft(Lines &l, const Box &b)
{
    for (long long k = 0, n = LastLine(b.h / Step - 1); k <= n; ++k) {
        const double d = std::min(b.h - Step * double(k), b.w);
        l.add(QStringLiteral("x"), b.x, b.y + Step * double(k), d, d);
    }
}

void FallingFromTop(Lines &l, const Box &b)
{
    for (long long k = 0, n = LastLine(b.w / Step - 2); k <= n; ++k) {
        const double rest = b.w - Step * double(k);
        const double d = rest < b.h ? rest : b.h;
        l.add(QStringLiteral("x"), b.x + Step * double(k), b.y, d, d);
    }
}

void Horizontal(Lines &l, const Box &b, const QString &name)
{
    const long long n = LastLine(b.h / Step - 2);
    for (long long k = 0; k <= n; ++k)
        l.add(name, b.x, b.y + Step * double(k + 1), b.w, 0);
}

void Vertical(Lines &l, const Box &b, const QString &name)
{
    const long long n = LastLine(b.w / Step - 2);
    for (long long k = 0; k <= n; ++k)
        l.add(name, b.x + Step * double(k + 1), b.y, 0, b.h);
}

void Rectangle(Lines &l, const Box &b, int style)
{
    DrawStyle({[&] {
                   RisingFromLeft(l, b);
                   RisingFromBottom(l, b);
               },
               [&] {
                   FallingFromLeft(l, b);
                   FallingFromTop(l, b);
               },
               [&] { Horizontal(l, b, QStringLiteral("x")); },
               [&] { Vertical(l, b, QStringLiteral("y")); }, false},
              style);
}

// --- Circles: the radius from the height ---------------------------------------------

struct Circle
{
    double x, w, h, r, cx, cy;
};

void CircleRising(Lines &l, const Circle &c)
{
    Sweep(-1.41 * c.r, 1.41 * c.r, [&](double v) {
        const double s = std::sqrt(2 * c.r * c.r - v * v);
        const double a = Trunc((s + v) / 2), b = Trunc((v - s) / 2);
        const double p = Trunc(v - a), q = Trunc(v - b);
        l.add(QStringLiteral("x"), c.cx + a, c.cy + p, b - a, q - p);
    });
}

void CircleFalling(Lines &l, const Circle &c)
{
    Sweep(-1.41 * c.r, 1.41 * c.r, [&](double v) {
        const double s = std::sqrt(2 * c.r * c.r - v * v);
        const double a = Trunc((s - v) / 2), b = Trunc((-v - s) / 2);
        const double p = Trunc(v + a), q = Trunc(v + b);
        l.add(QStringLiteral("x"), c.cx + a, c.cy + p, b - a, q - p);
    });
}

void CircleHorizontal(Lines &l, const Circle &c)
{
    const long long n = LastLine(c.h / Step - 1);
    for (long long k = 0; k <= n; ++k) {
        const double t = std::min(1.0, (Step * double(k + 1) - c.r) / c.r);
        const double s = std::sqrt(1 - t * t);
        l.add(QStringLiteral("y"), c.cx, c.cy + c.r * t, c.r * s, 0);
        l.add(QStringLiteral("y"), c.cx, c.cy + c.r * t, -c.r * s, 0);
    }
}

void CircleVertical(Lines &l, const Circle &c)
{
    const long long n = LastLine(c.w / Step - 1);
    for (long long k = 0; k <= n; ++k) {
        const double t = std::min(1.0, (2 * Step * double(k + 1) - c.w) / c.w);
        const double s = std::sqrt(1 - t * t);
        const double at = c.x + c.w / 2 + c.w * t / 2;
        l.add(QStringLiteral("y"), at, c.cy, 0, c.r * s);
        l.add(QStringLiteral("y"), at, c.cy, 0, -c.r * s);
    }
}

void CircleHatch(Lines &l, const Box &b, int style)
{
    const double r = b.h / 2;
    const Circle c{b.x, b.w, b.h, r, b.x + r, b.y + r};
    DrawStyle({[&] { CircleRising(l, c); }, [&] { CircleFalling(l, c); },
               [&] { CircleHorizontal(l, c); }, [&] { CircleVertical(l, c); }, true},
              style);
}

// --- Ellipses --------------------------------------------------------------------

struct Ellipse
{
    double a, b, cx, cy, q, reach;
};

// The chords x + y = c (rising) and y - x = c (falling) from the centre,
// for c from -m to m, m the longer half axis: where the ellipse reaches
// beyond that band (up to the root of a² + b²) two caps stay unhatched.
void EllipseRising(Lines &l, const Ellipse &e)
{
    Sweep(-e.reach, e.reach, [&](double c) {
        const double d = std::sqrt(std::max(0.0, c * c - (c * c - e.b * e.b) * e.q));
        const double x1 = (c + d) / e.q, y1 = c - x1;
        const double x2 = (c - d) / e.q, y2 = c - x2;
        l.add(QStringLiteral("x"), e.cx + x1, e.cy + y1, x2 - x1, y2 - y1);
    });
}

void EllipseFalling(Lines &l, const Ellipse &e)
{
    Sweep(-e.reach, e.reach, [&](double c) {
        const double d = std::sqrt(std::max(0.0, c * c - (c * c - e.b * e.b) * e.q));
        const double x1 = (d - c) / e.q, y1 = c + x1;
        const double x2 = (-c - d) / e.q, y2 = c + x2;
        l.add(QStringLiteral("x"), e.cx + x1, e.cy + y1, x2 - x1, y2 - y1);
    });
}

void EllipseHorizontal(Lines &l, const Ellipse &e)
{
    Sweep(-e.b, e.b, [&](double v) {
        const double x = e.a * std::sqrt(std::max(0.0, 1 - v * v / (e.b * e.b)));
        l.add(QStringLiteral("x"), e.cx + x, e.cy + v, -2 * x, 0);
    });
}

void EllipseVertical(Lines &l, const Ellipse &e)
{
    Sweep(-e.a, e.a, [&](double u) {
        const double y = e.b * std::sqrt(std::max(0.0, 1 - u * u / (e.a * e.a)));
        l.add(QStringLiteral("x"), e.cx + u, e.cy + y, 0, -2 * y);
    });
}

void EllipseHatch(Lines &l, const Box &box, int style)
{
    const double a = box.w / 2, b = box.h / 2;
    if (a <= 0 || b <= 0)
        return; // a flat ellipse has no inside to hatch
    const Ellipse e{a, b, box.x + a, box.y + b, 1 + b * b / (a * a), a > b ? a : b};
    DrawStyle({[&] { EllipseRising(l, e); }, [&] { EllipseFalling(l, e); },
               [&] { EllipseHorizontal(l, e); }, [&] { EllipseVertical(l, e); }, false},
              style);
}

} // namespace

QList<HatchLine> HatchLines(int x, int y, int w, int h, int kind, const QString &style)
{
    static const QStringList styles = {"2", "3", "4", "5", "6", "7"};
    if (!styles.contains(style))
        return {};
    Box b{double(x), double(y), double(w), double(h)};
    if (b.h < 0) {
        b.y += b.h;
        b.h = -b.h;
    }
    if (b.w < 0) {
        b.x += b.w;
        b.w = -b.w;
    }
    const int s = style.toInt();
    Lines lines;
    switch (kind) {
    case 4:
    case 7:
        Rectangle(lines, b, s);
        break;
    case 5:
        CircleHatch(lines, b, s);
        break;
    case 6:
        EllipseHatch(lines, b, s);
        break;
    default:
        break;
    }
    return lines.out;
}

} // namespace velorin::designers
