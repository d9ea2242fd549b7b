/*
 * Builds pop-up layouts from an alert text and the "|"-separated settings, and reads clicked texts
 * back into a frequency or a list of calls. Composing completes and applies the settings fields,
 * picks a style by its exact name, then places the items, measuring text through the function
 * passed in. An unknown style gives a layout with the settings applied but no items. Item order
 * matters, as it decides both what is painted on top and what a click finds.
 */
#include "main/mainwindow/popups/popuplayout.h"

#include "main/core/settingkeys.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velorin {

namespace {

const QColor TitleBlue(0, 61, 178);

struct ColourStyle
{
    const char *name;
    QColor backFill, backBorder, panelFill, panelBorder;
    int panelBottom;
};

const ColourStyle ColourStyles[] = {
    {"black", {10, 10, 10}, {255, 255, 255}, {70, 70, 70}, {200, 200, 200}, 5},
    {"blue", {50, 50, 255}, {255, 255, 255}, {70, 70, 250}, {200, 200, 200}, 125},
    {"green", {30, 120, 30}, {255, 255, 255}, {70, 130, 70}, {255, 255, 0}, 125},
    {"red", {255, 50, 50}, {255, 255, 0}, {230, 70, 70}, {255, 255, 0}, 125},
};

// The match is case-sensitive; null tells the composers to return without items.
const ColourStyle *colourStyle(const QString &style)
{
    for (const ColourStyle &c : ColourStyles)
        if (style == QLatin1String(c.name))
            return &c;
    return nullptr;
}

// Right and bottom are exclusive here, while QRect's corner constructor includes both corners,
// hence the - 1. ltrb(10, 30, 90, 35) covers columns 10 to 89 and rows 30 to 34, so it is 80 wide
// and 5 high.
QRect ltrb(int l, int t, int r, int b)
{
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

int bottom(const QRect &r)
{
    // QRect::bottom() is the last row inside, so one is added to get back to the exclusive edge
    // used by ltrb.
    return r.bottom() + 1;
}

void setBottom(QRect &r, int b)
{
    r.setBottom(b - 1);
}

PopupItem item(QRect rect, const QString &text, QColor colour, int alignment, bool bold = true)
{
    PopupItem i;
    i.rect = rect;
    i.text = text;
    i.textColour = colour;
    i.alignment = alignment;
    i.bold = bold;
    return i;
}

// The top stays and the bottom moves: a text 32 high starting at 30 ends at 62. Without a height
// function the rectangle keeps its given bottom.
void computeHeight(PopupItem &i, const PopupTextHeight &height)
{
    if (height)
        setBottom(i.rect, i.rect.top() + height(i.text, i.rect.width()));
}

// Fields of "PopupInfo", completed in memory only.
QStringList infoFields(const QString &popupInfo, bool spotAlert)
{
    QStringList f = popupInfo.split(QLatin1Char('|'));
    // A text of four fields gains the animation flag and, for a spot alert, then the display time.
    // Shorter texts are left alone, so their look stays unset and the last pop-up's values can
    // carry over.
    if (f.size() == 4)
        f << QStringLiteral("Y");
    if (spotAlert && f.size() == 5)
        f << QStringLiteral("5");
    return f;
}

void applyInfo(PopupLayout &l, const QStringList &f, bool spotAlert)
{
    bool ok = false;
    // Spots Settings writes the opacity as percent x 255 / 100: 50 % is 127.5.
    if (f.size() > 3)
        if (const double o = f.at(3).trimmed().toDouble(&ok); ok && std::isfinite(o))
            l.opacity = int(std::nearbyint(std::clamp(o, 0.0, 255.0)));
    if (f.size() > 4)
        l.animated = f.at(4) == QLatin1String("Y");
    // Seconds are capped at an hour before the conversion, which keeps the milliseconds within
    // int. Zero, negative or unreadable times stay unset; a notice ignores the field and takes
    // five seconds.
    if (spotAlert) {
        if (f.size() > 5)
            if (const double s = f.at(5).toDouble(&ok); ok && s > 0)
                l.displayMs = int(std::min(s, 3600.0) * 1000);
    } else {
        l.displayMs = 5000;
    }
    if (!f.isEmpty() && !f.at(0).isEmpty()) {
        // Read as every stored number is read: "812.0" still counts.
        const auto x = SettingToWhole(f.at(0), INT32_MIN, INT32_MAX);
        // value() gives an empty string when the text has a single field. The position is set just
        // when both coordinates can be read.
        const auto y = SettingToWhole(f.value(1), INT32_MIN, INT32_MAX);
        if (x && y)
            l.position = QPoint(int(*x), int(*y));
    }
}

void finishColourStyle(PopupLayout &l, int titleIndex)
{
    PopupItem &title = l.items[titleIndex];
    title.alignment = 0;
    title.textColour = Qt::white;
    title.bold = true;
    title.link = false;
}

// The colour styles: a background and a panel around the content, the
// panel reaching down to the content's bottom, then the title.
void composeColourStyle(PopupLayout &l, const ColourStyle &cs, const QList<PopupItem> &content,
                        int contentBottom, const QRect &titleRect, const QString &title)
{
    PopupItem back = item(ltrb(0, 0, 175, 130), QString(), Qt::black, 0);
    back.fill = cs.backFill;
    back.border = cs.backBorder;
    PopupItem panel = item(ltrb(5, 25, 170, std::max(cs.panelBottom, 26)), QString(), Qt::black, 0);
    panel.fill = cs.panelFill;
    panel.border = cs.panelBorder;
    // The frame follows the content: with content ending at 62 the panel ends there too, the
    // background ends at 92 and the window becomes 175 x 92.
    setBottom(panel.rect, contentBottom);
    setBottom(back.rect, bottom(panel.rect) + 30);
    l.items << back << panel << content << item(titleRect, title, Qt::black, 0);
    l.size = QSize(175, bottom(back.rect));
    l.theme = 5;
    finishColourStyle(l, int(l.items.size()) - 1);
}

} // namespace

PopupLayout ComposeSpotAlert(const QString &what, const QString &popupInfo,
                             const PopupTextHeight &height)
{
    QString text = what;
    // Commas, semicolons, hyphens and spaces separate fields too, so "Plus more" puts "Plus" among
    // the calls and "more" among the frequencies.
    for (const char sep : {',', ';', '-', ' '})
        text.replace(QLatin1Char(sep), QLatin1Char('|'));
    const QStringList f = text.split(QLatin1Char('|'));
    QString calls, freqs;
    // Field 0 is what stands before the first separator. "|CALLA|14.025|CALLB|7.012|" splits into
    // six fields: calls come from 1 and 3, frequencies from 2 and 4, and the i + 1 bound keeps the
    // empty last field from becoming a call.
    for (qsizetype i = 1; i + 1 < f.size(); i += 2)
        calls += f.at(i) + QStringLiteral("\r\n");
    for (qsizetype i = 2; i < f.size(); i += 2)
        freqs += f.at(i) + QStringLiteral("\r\n");

    PopupLayout l;
    const QStringList info = infoFields(popupInfo, true);
    applyInfo(l, info, true);
    const QString style = info.size() > 2 ? info.at(2) : QString();
    if (style == QLatin1String("2003") || style == QLatin1String("2007")) {
        const bool is2003 = style == QLatin1String("2003");
        l.items << item(is2003 ? ltrb(50, 15, 150, 40) : ltrb(0, 15, 175, 40),
                        QStringLiteral("DX Alert"), TitleBlue, is2003 ? 16 : 1);
        PopupItem c = item(ltrb(10, 30, 90, 35), calls, Qt::black, 0);
        c.role = PopupItem::Role::Calls;
        computeHeight(c, height);
        PopupItem q = item(ltrb(90, 30, 160, 35), freqs, Qt::black, 2);
        q.role = PopupItem::Role::Frequencies;
        // The 2003 style measures the frequencies by themselves, while 2007 ends them level with
        // the calls; the window height follows this column.
        if (is2003)
            computeHeight(q, height);
        else
            setBottom(q.rect, bottom(c.rect));
        l.items << c << q;
        l.size = QSize(175, bottom(q.rect) + 20);
        l.theme = 2;
        return l;
    }
    const ColourStyle *cs = colourStyle(style);
    if (!cs)
        return l;
    PopupItem c = item(ltrb(10, 30, 90, 35), calls, Qt::white, 0);
    c.role = PopupItem::Role::Calls;
    computeHeight(c, height);
    PopupItem q = item(ltrb(90, 30, 160, 35), freqs, Qt::white, 2);
    q.role = PopupItem::Role::Frequencies;
    setBottom(q.rect, bottom(c.rect));
    composeColourStyle(l, *cs, {c, q}, bottom(c.rect), ltrb(5, 5, 60, 20),
                       QStringLiteral("DX Alert"));
    return l;
}

PopupLayout ComposeStateNotice(const QString &what, const QString &popupInfo,
                               const PopupTextHeight &height)
{
    const QString body = what + QStringLiteral("\r\n");
    PopupLayout l;
    const QStringList info = infoFields(popupInfo, false);
    applyInfo(l, info, false);
    const QString style = info.size() > 2 ? info.at(2) : QString();
    if (style == QLatin1String("2003")) {
        l.items << item(ltrb(50, 15, 150, 40), QStringLiteral("Alert"), TitleBlue, 16);
        PopupItem b = item(ltrb(10, 30, 190, 35), body, Qt::black, 0);
        computeHeight(b, height);
        l.items << b;
        // No size is set in this style, so the window takes the last pop-up's size, or its own
        // default if there was none.
        l.theme = 2;
        return l;
    }
    if (style == QLatin1String("2007")) {
        l.items << item(ltrb(0, 15, 175, 40), QStringLiteral("Alert"), TitleBlue, 1);
        PopupItem b = item(ltrb(10, 30, 90, 35), body, Qt::black, 0);
        computeHeight(b, height);
        l.items << b;
        l.size = QSize(175, bottom(b.rect) + 20);
        l.theme = 2;
        return l;
    }
    const ColourStyle *cs = colourStyle(style);
    if (!cs)
        return l;
    const bool red = style == QLatin1String("red");
    PopupItem b = item(red ? ltrb(10, 30, 90, 35) : ltrb(10, 30, 190, 35), body, Qt::white, 0);
    computeHeight(b, height);
    composeColourStyle(l, *cs, {b}, bottom(b.rect), ltrb(5, 5, 160, 20), QStringLiteral("Alert"));
    return l;
}

std::optional<qint32> PopupClickFrequency(const QString &itemText, qint32 frequencyFormat)
{
    if (!itemText.contains(QLatin1Char('.')))
        return std::nullopt;
    QString t = itemText;
    // A column holds one line per spot, and just its first line is read: "14.025\r\n7.012\r\n"
    // tunes to 14.025.
    if (const qsizetype cr = t.indexOf(QLatin1Char('\r')); cr >= 0)
        t = t.left(cr);
    t.remove(QLatin1Char('\n'));
    t = t.trimmed();
    const bool onePoint = t.count(QLatin1Char('.')) == 1;
    // The watch alert shows 14025.00 (style 0) or 14.02500 (style 1), the
    // rule alerts 14.025: each point read as what it stands for.
    const bool kiloHertz = onePoint && t.size() - t.indexOf(QLatin1Char('.')) == 3 &&
                           (frequencyFormat == 0 || frequencyFormat == 2);
    bool ok = false;
    // With several points the digits are already in 10 Hz units once the points are dropped:
    // "14.025.00" becomes 1402500.
    const double n = onePoint ? t.toDouble(&ok) : QString(t).remove(QLatin1Char('.')).toDouble(&ok);
    // "nan" and "inf" read as numbers but name no frequency.
    if (!ok || !std::isfinite(n))
        return std::nullopt;
    // 14025.00 as kHz times 100 and 14.025 as MHz times 100000 both give 1402500.
    const double f = !onePoint ? n : kiloHertz ? n * 100 : n * 100000;
    // Checked before the conversion, so the result fits qint32. Rounding then matters because a
    // product such as 14.245 * 100000 may fall just below the whole number, and truncation would
    // lose a unit.
    if (f <= 0 || f > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(std::llround(f));
}

QString PopupClickCalls(const QString &itemText)
{
    QString t = itemText;
    // The longer phrase goes first; removing "Plus" alone would leave " more" behind as a call.
    t.remove(QStringLiteral("Plus more"));
    t.remove(QStringLiteral("Plus"));
    t.replace(QLatin1Char('\n'), QLatin1Char('|'));
    // Carriage returns must go before the double bars are joined, as they stand between them.
    // "CALLA\r\nCALLB\r\nPlus\r\n" becomes "CALLA|CALLB||" here, then "CALLA,CALLB,".
    t.remove(QLatin1Char('\r'));
    t.replace(QStringLiteral("||"), QStringLiteral("|"));
    t.replace(QLatin1Char('|'), QLatin1Char(','));
    return t;
}

} // namespace velorin
