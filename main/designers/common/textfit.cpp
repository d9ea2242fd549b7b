/*
 * Measures text in twips and fits font sizes and object widths to it. TextWidthTwips measures with
 * a font of its own, while the two object functions first give the canvas the object's font and
 * then ask the canvas for the width. FitSizeTenths searches in tenths of a point through
 * FirstReaching and takes the measuring as a callback.
 */
#include "main/designers/common/textfit.h"

#include "main/canvas/canvascontrol.h"
#include "main/designers/common/designerformat.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

namespace velorin::designers {

double TextWidthTwips(const QString &text, const QString &face, double points, bool bold,
                      double dpi)
{
    if (dpi <= 0 || points <= 0)
        return 0;
    // A device of the screen's resolution makes the measure the same on
    // every machine that reports that resolution.
    QImage device(1, 1, QImage::Format_RGB32);
    // An inch is 0.0254 metres, and adding 0.5 rounds: 96 dpi gives 3779.53 and so 3780 dots a
    // metre.
    const int dotsPerMeter = int(dpi / 0.0254 + 0.5);
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    QFont font(face);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    const double pixels = QFontMetricsF(font, &device).horizontalAdvance(text);
    return pixels * 1440.0 / dpi;
}

int FirstReaching(int low, int high, const std::function<bool(int)> &reaches)
{
    // The two ends are never tested here. Between 100 and 108 with the first hit at 103, it tries
    // 104, 102 and 103, then returns 103.
    while (high - low > 1) {
        const int mid = (low + high) / 2;
        if (reaches(mid))
            high = mid;
        else
            low = mid;
    }
    return high;
}

int FitSizeTenths(double limit, const std::function<double(double points)> &widthTwips)
{
    constexpr int First = 100, Last = 2880;
    const auto reaches = [&](int s) { return 10 * widthTwips(s / 10.0) >= limit; };
    // Both ends are tested first because FirstReaching takes them on trust.
    if (reaches(First))
        return First;
    if (!reaches(Last))
        return Last + 1;
    return FirstReaching(First, Last, reaches);
}

namespace {

void UseObjectFont(canvas::Pic &pic, const QString &name)
{
    pic.setFontSize(LeadingNumber(pic.GetObjectAttribString(name, QStringLiteral("FontSize"))));
    pic.setFontName(pic.GetObjectAttribString(name, QStringLiteral("FontName")));
    pic.setFontBold(LeadingNumber(pic.GetObjectAttribString(name, QStringLiteral("FontBold"))) !=
                    0);
}

} // namespace

void SetFittedObjectText(canvas::Pic &pic, const QString &name, const QString &text)
{
    pic.SetObjectText(name, text);
    UseObjectFont(pic, name);
    const int width = pic.GetTextWidth(text);
    // A width of zero or less leaves the object as wide as it was.
    if (width > 0)
        pic.SetObjectWidth(name, width);
}

void RefitCallObject(canvas::Pic &pic, const QString &name, const QString &call)
{
    const int index = pic.ObjectIndex(name);
    if (index < 1 || call.isEmpty())
        return;
    const double size = LeadingNumber(pic.GetObjectAttribString(name, QStringLiteral("FontSize")));
    UseObjectFont(pic, name);
    // The old text has to be measured before the new call replaces it, and in the same font, or
    // the ratio below would mean nothing.
    const int oldWidth = pic.GetTextWidth(pic.ObjectText(index));
    pic.SetObjectText(name, call);
    const int newWidth = pic.GetTextWidth(call);
    // A size of 24 with an old width of 1200 and a new one of 1600 becomes 18. The checks also
    // keep the division from meeting a zero.
    if (oldWidth > 0 && newWidth > 0 && size > 0)
        pic.SetObjectAttributes(
            name,
            QStringLiteral("FontSize=") + QString::number(size * oldWidth / newWidth, 'g', 15), 1);
}

} // namespace velorin::designers
