#pragma once

#include <QCursor>
#include <QString>

namespace velorin::canvas {
class Pic;
}

namespace velorin::designers {

class DesignerBar;
class SelectionCommands;

// A designer window's tool switches; each points at the window's own.
struct ToolFlags
{
    bool *armed = nullptr; // a drawing tool is armed
    bool *picker = nullptr;
    bool *line = nullptr, *square = nullptr, *circle = nullptr, *ellipse = nullptr;
    bool *solidRect = nullptr, *solidCircle = nullptr, *solidEllipse = nullptr;
    bool *zoom = nullptr, *text = nullptr, *picture = nullptr, *area = nullptr, *fill = nullptr;
};

// The tools both designers arm from their drawing bar on their canvas: the
// shapes, text, picture, area, fill, colour picker and zoom, the font style
// switches and the drawing order.
class DesignerTools
{
public:
    // `editAfterReset`: a reset leaves the canvas's objects editable.
    DesignerTools(canvas::Pic &pic, DesignerBar &bar, SelectionCommands &selection, ToolFlags flags,
                  bool editAfterReset)
        : m_pic(pic), m_bar(bar), m_selection(selection), m_flags(flags),
          m_editAfterReset(editAfterReset)
    {}

    bool armed() const { return *m_flags.armed; }
    bool fillOrPicker() const { return *m_flags.fill || *m_flags.picker; }

    // Every tool off, the Fonts band hidden, nothing selected.
    void reset();
    // The object commands off (nothing selected to give them to).
    void disableObjectMenus();
    // The drawing tools on again.
    void enableToolButtons();

    // A shape tool id arms its shape; false for any other id.
    bool armShape(const QString &id);
    // The selection tool (the caller's pointer goes back to the arrow).
    void select();
    void armPicture();
    void armArea();
    void armText();
    // The fill tool and the colour picker take their cursor from the data
    // folder's "html" folder.
    QCursor armFill(const QString &dataFolder);
    QCursor armPicker(const QString &dataFolder);
    void enterZoom();
    // Back from zoom at full size (the caller's pointer goes back to the arrow).
    void leaveZoom(qint16 &zoomLevel);
    // "miBold", "miItalic", "miUnderline", "miStrikethrough": the button
    // flips and the selected text follows; false for any other id.
    bool toggleFontStyle(const QString &id);
    // "miBack", "miForward", "miFront" on the selection; `reselect`: the
    // selection tool comes back after a move.
    void arrange(const QString &id, bool reselect);

private:
    void disarm();

    canvas::Pic &m_pic;
    DesignerBar &m_bar;
    SelectionCommands &m_selection;
    ToolFlags m_flags;
    bool m_editAfterReset;
};

} // namespace velorin::designers
