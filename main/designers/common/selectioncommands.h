#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

namespace velorin::canvas {
class Pic;
}

namespace velorin::designers {

class DesignerBar;

// The commands both designers give the object selected on their canvas
// (fonts, colours, line width, drawing order, the fill tool) and the
// "Fonts" band that shows a text's font. Font commands change nothing
// unless a text object is selected.
class SelectionCommands
{
public:
    SelectionCommands(canvas::Pic &pic, DesignerBar &bar) : m_pic(pic), m_bar(bar) {}

    // The selected object when it is a text, else empty.
    QString selectedText() const;
    void setTextAttribute(const QString &pair, bool markChanged);
    // The call sign's face is the design's (`callFont`), other texts get a
    // font code.
    void updateFont(const QString &fontName, QString &callFont);
    void updateBold(const QString &boldOn);
    void updateItalic(bool on);
    void updateUnderline(bool on);
    void updateStrikethrough(bool on);
    void updateSize(const QString &newSize);

    // The font box's list of faces for texts other than the call sign.
    void fillFontList();
    // The band shows an object's styles and half its size (`blankLed`:
    // in the form with a blank before it).
    void showFontsOf(const QString &objectName, bool blankLed);
    void showSelectionFonts(bool blankLed);
    void showCallFonts(const QStringList &faces, const QString &callFont, bool blankLed);

    // The text command on a selected text: what `editText` gives back
    // replaces it (an empty answer leaves it). False when no text is
    // selected.
    bool editSelectedText(const std::function<QString(const QString &)> &editText);

    // An arrow key (37 left, 38 up, 39 right, 40 down) moves the selection a
    // pixel: left or up while its left or top stays above `lowest`, right or
    // down while it stays below the canvas's `width` or `height`. An arrow
    // key is used up (set to 0) either way. True when the selection moved.
    bool nudge(int &keyCode, int lowest, double width, double height);

    // "miBack", "miForward", "miFront" on the selection; false when nothing
    // moved ("Background" stays where it is).
    bool arrange(const QString &id);
    // The next line width of the selection; its colours and fill kept.
    QString cycleLineWidth();
    void lineColour(int red, int green, int blue);
    // The first bracketed colour of the selected text becomes the colour.
    void fontColour(int red, int green, int blue, const QString &callFont);
    // The fill tool at (x, y): a shape or the report box takes the style and
    // colour, a text the colour; false when no object is there (the
    // background's turn).
    bool fillAt(int x, int y, int red, int green, int blue, const QString &fillStyle,
                const QString &callFont);

private:
    canvas::Pic &m_pic;
    DesignerBar &m_bar;
};

// The objects whose top-left corner lies inside the area, borders excluded,
// in drawing order.
QStringList ObjectsStartingInside(const canvas::Pic &pic, const QRect &area);

// The picture tool's drop: the picture file at `path` as a picture object
// `name` as wide as the drag (`draggedWidth` pixels), its proportions kept,
// at the dragged area's place. False when the file does not load.
bool PlaceDraggedPicture(canvas::Pic &pic, const QString &path, const QString &name,
                         int draggedWidth);

} // namespace velorin::designers
