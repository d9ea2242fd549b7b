#include "main/awards/awardwindowlayout.h"

namespace velorin::awards {

namespace {

// The tallest window that keeps its designed heights and tops.
constexpr int SmallestResizedHeight = 3000;
// Between the award list and the Refresh button.
constexpr int ButtonGap = 75;

} // namespace

AwardWindowLayout AwardWindowDesignLayout()
{
    AwardWindowLayout l;
    l.grid1 = QRect(0, 0, 10215, 5475);
    l.command2 = QRect(0, 0, 855, 375);
    l.combo1 = QRect(0, 0, 3015, 315);
    l.label1 = QRect(0, 0, 450, 255);
    l.check1 = QRect(0, 0, 1695, 375);
    l.command1 = QRect(0, 0, 975, 375);
    l.bar = QRect(0, 0, 10455, 140);
    // The row under the grid as a 7290 twips high window with a status bar
    // and a menu band of 300 each places it.
    return LayOutAwardWindow(l, 10535, AwardWindowDesignHeight, 300, 300);
}

AwardWindowLayout LayOutAwardWindow(const AwardWindowLayout &current, int width, int height,
                                    int statusBarHeight, int menuBandHeight)
{
    AwardWindowLayout l = current;
    // A step that would give a control a negative size is left out.
    if (width - 150 >= 0)
        l.grid1.setWidth(width - 150);
    l.command2.moveLeft(width - 1200);
    l.combo1.moveLeft(width - l.combo1.width() - 500);
    // The list keeps clear of the Refresh button that would cover its arrow.
    if (l.combo1.left() + l.combo1.width() > l.command2.left() - ButtonGap)
        l.combo1.moveLeft(l.command2.left() - ButtonGap - l.combo1.width());
    l.label1.moveLeft(l.combo1.left() - l.label1.width() - 75);
    l.check1.moveLeft(l.label1.left() - l.check1.width() - 200);
    l.command1.moveLeft(l.check1.left() - l.command1.width() - 200);
    l.bar.moveLeft(0);
    if (width - 80 >= 0)
        l.bar.setWidth(width - 80);
    if (height > SmallestResizedHeight) {
        const int gridHeight = height - 1100 - statusBarHeight - menuBandHeight;
        if (gridHeight >= 0)
            l.grid1.setHeight(gridHeight);
        l.command2.moveTop(l.grid1.top() + l.grid1.height() + l.bar.height() - 30);
        l.bar.moveTop(l.command2.top() - 200);
        l.combo1.moveTop(l.command2.top() + 20);
        l.label1.moveTop(l.combo1.top() + 50);
        l.check1.moveTop(l.command2.top());
        l.command1.moveTop(l.command2.top());
    }
    return l;
}

} // namespace velorin::awards

namespace velorin::awards {

QRect WholeLabelRect(const QRect &designed, int textWidth)
{
    QRect r = designed;
    if (textWidth > r.width())
        r.setLeft(r.right() + 1 - textWidth);
    return r;
}

} // namespace velorin::awards
