#pragma once

#include <QPoint>
#include <QRect>

namespace velorin::designers::qsl {

// Where card printing puts the two cards of a sheet, twips.
struct CardPrintSlots
{
    qint32 lSlot1Left = 0, lSlot1Top = 0, lCardHeightTw = 0, lCardWidthTw = 0, lSlot2Left = 0,
           lSlot2Top = 0;
};

// Sizes of the window's design that the layout pass does not set, twips.
struct DesignSizes
{
    int paletteWidth = 3855, paletteHeight = 615;
    int chooserWidth = 4350, chooserHeight = 585;
    int toolPanelHeight = 240;
    int fieldPickerWidth = 1500;
};

// One layout pass of the designer window for an orientation, in twips of
// the window's client area (the card area's children in its own twips).
struct DesignerGeometry
{
    double vCardHeight = 3.5, vCardWidth = 5.5;
    int windowWidth = 0, windowHeight = 0;
    QRect cardArea;    // Picture3
    QRect canvas;      // Pic1, inside the card area
    QRect shadow;      // Shape1, inside the card area
    QRect toolPanel;   // Picture4
    QRect fieldPicker; // List1
    QRect palette;     // Picture1
    QRect chooser;     // Picture5
    QPoint fillLabel;  // Label3
    QPoint xLabel, yLabel;
    CardPrintSlots printSlots;
};

// `previousSlot1Top` stays when the index card offset overflows 16 bits.
DesignerGeometry LayoutDesigner(bool portrait, qint16 indexCardV, qint32 captionExtra,
                                qint32 previousSlot1Top = 0, const DesignSizes &sizes = {});

} // namespace velorin::designers::qsl
