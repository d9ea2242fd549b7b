/*
 * Computes the designer window's rectangles and the two print positions of a sheet from the
 * orientation and a few fixed sizes, without touching a widget. Later values build on earlier
 * ones, so the order of the blocks matters. Lengths are in twips, 1440 to the inch; only the card
 * size is kept in inches.
 */
#include "main/designers/qsl/qsllayout.h"

#include <cmath>

namespace velorin::designers::qsl {

DesignerGeometry LayoutDesigner(bool portrait, qint16 indexCardV, qint32 captionExtra,
                                qint32 previousSlot1Top, const DesignSizes &s)
{
    DesignerGeometry g;
    g.vCardHeight = portrait ? 5.5 : 3.5;
    g.vCardWidth = portrait ? 3.5 : 5.5;

    const int areaWidth = 8640;
    const int areaHeight = portrait ? 8280 : 5760;
    const QPoint canvasAt = portrait ? QPoint(360, 180) : QPoint(360, 360);
    g.windowWidth = areaWidth + 1550;
    // With the default sizes, portrait gives 8280 + 2000 = 10280 and landscape 5760 + 585 + 1000 =
    // 7345, each plus captionExtra.
    g.windowHeight = portrait ? areaHeight + 2000 + captionExtra
                              : areaHeight + s.chooserHeight + 1000 + captionExtra;

    g.toolPanel = QRect(30, 10, s.fieldPickerWidth, s.toolPanelHeight);
    // The card area stands right of the field picker.
    g.cardArea = QRect(s.fieldPickerWidth + 30, 0, areaWidth, areaHeight);

    const int paletteTop = g.cardArea.top() + areaHeight + 50;
    g.palette = QRect(20, paletteTop, s.paletteWidth, s.paletteHeight);
    g.chooser = QRect(20 + s.paletteWidth + 1000, paletteTop, s.chooserWidth, s.chooserHeight);
    g.fillLabel = QPoint(g.chooser.left() - 800, g.chooser.top() + 200);

    // With the defaults this is 10 + 240 + 10 = 260, and a landscape picker is 5500 high, ending
    // level with the card area.
    const int pickerTop = g.toolPanel.top() + g.toolPanel.height() + 10;
    g.fieldPicker =
        QRect(30, pickerTop, s.fieldPickerWidth, g.cardArea.top() + areaHeight - pickerTop);

    g.xLabel = QPoint(g.windowWidth - 900, g.chooser.top() + 40);
    g.yLabel = QPoint(g.xLabel.x(), g.xLabel.y() + 270);

    CardPrintSlots &p = g.printSlots;
    p.lSlot1Left = 1440;
    const int top = int(indexCardV) + 720;
    // An offset of 32047 gives 32767 and is taken; 32048 gives 32768 and keeps the previous value.
    p.lSlot1Top = top > 32767 ? previousSlot1Top : top; // summed in 16 bits
    p.lCardHeightTw = qint32(std::lround(g.vCardHeight * 1440));
    p.lCardWidthTw = qint32(std::lround(g.vCardWidth * 1440));
    // Portrait cards stand side by side, the second at 1440 + 5040 + 1440 = 7920. Landscape cards
    // stand one above the other, the second at 8640 from the top.
    p.lSlot2Left = portrait ? 1440 + p.lCardWidthTw + 1440 : 1440;
    p.lSlot2Top = portrait ? p.lSlot1Top : 8640;

    // One twip more than the card in both directions: a landscape canvas is 7921 by 5041.
    const int canvasHeight = int(std::lround(g.vCardHeight * 1440)) + 1;
    const int canvasWidth = int(std::lround(g.vCardWidth * 1440)) + 1;
    g.canvas = QRect(canvasAt, QSize(canvasWidth, canvasHeight));
    g.shadow = g.canvas.translated(75, 75);
    return g;
}

} // namespace velorin::designers::qsl
