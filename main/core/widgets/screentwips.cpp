#include "main/core/widgets/screentwips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace velorin {

namespace {

double DotsPerInch(const QWidget &widget, bool vertical)
{
    const QScreen *s = widget.screen() ? widget.screen() : QGuiApplication::primaryScreen();
    return s ? (vertical ? s->logicalDotsPerInchY() : s->logicalDotsPerInchX()) : 96.0;
}

} // namespace

int ScreenTwipsToPixels(const QWidget &widget, int twips, bool vertical)
{
    return int(std::lround(twips * DotsPerInch(widget, vertical) / 1440.0));
}

int ScreenPixelsToTwips(const QWidget &widget, int pixels, bool vertical)
{
    return int(std::lround(pixels * ScreenTwipsPerPixel(widget, vertical)));
}

double ScreenTwipsPerPixel(const QWidget &widget, bool vertical)
{
    const double dpi = DotsPerInch(widget, vertical);
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

} // namespace velorin
