#pragma once

#include "main/canvas/canvasobject.h"
#include "main/core/widgets/windowhelpers.h"

#include "main/designers/common/designerhost.h"
#include "main/designers/common/fieldplacement.h"
#include "main/designers/common/keypreview.h"

#include <QCursor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QComboBox;
class QFrame;
class QLabel;
class QStatusBar;
class QTime;
class QToolBar;
class QVBoxLayout;

namespace velorin {
struct Globals;
namespace canvas {
class Pic;
}
} // namespace velorin

namespace velorin::designers {

class ColourPalette;
class DesignFiles;
class DesignerBar;
class DesignerTools;
class FieldPicker;
class FillStylePicker;
class SelectionCommands;
enum class CanvasRole;
struct ToolSpec;
class DesignerLinks;
struct ToolFlags;

// Where the two designers' shared behaviour differs.
struct DesignerTraits
{
    QString traceName;                 // leads the designer's lines in the trace log
    bool copyClearsClipboard = false;  // Ctrl+C empties the clipboard before the copy
    bool redrawAfterPaste = false;     // the canvas is redrawn after a picture is pasted
    bool arrowOnInactiveClick = false; // a click that only brings the designer up shows the arrow
    bool editAfterReset = false;       // a tool reset leaves the canvas's objects editable
    bool reselectAfterArrange = false; // the selection tool comes back after a drawing order move
    bool straightLineWithAlt = false;  // Alt, not Shift, keeps a line level or upright
    bool prefixAnyCase = false;        // "arr" and "lin" name prefixes in any letter case
    bool landscapeReadout = false;     // the read-out takes 5.5 by 3.5 inches whatever the size
    bool fillKeepsBackground = false;  // a background fill becomes the background colour
    bool fillBandMissIsEight = false;  // a press in the pattern band on no cell gives "8"
    int callEntry = 0;                 // the field list's row of the Call field
    int nudgeLeast = 0;                // an arrow key moves the selection no further out
    bool escapeRefreshesTools = false; // Escape also refreshes the object menus and tools
    int fieldObjectCount = 0;          // the field list's rows that are field objects
    int noLinesEntry = -1, noHeadersEntry = -1; // the report block's switches in the list
    // The texts whose text tool is off: printing fills them per contact.
    QStringList contactTexts;
};

// What the QSL Card Designer and the Label Designer are alike: the drawing
// bar, the canvas and its enlarged print copy, the field picker, palette
// and fill pattern picker, the read-outs, the tools and the selection's
// font commands, and what they ask of the frame.
class DesignerForm : public QWidget,
                     private DesignerKeys,
                     public ToolDispatch,
                     private DesignerActivity
{
    Q_OBJECT
    Q_PROPERTY(bool bJustCut MEMBER bJustCut)
    Q_PROPERTY(bool bDesignChanged MEMBER bDesignChanged)
    Q_PROPERTY(bool inPreview READ inPreview)

public:
    ~DesignerForm() override;

    Globals &globals() const { return m_g; }
    QString dataFolder() const;

    // --- Controls ---
    DesignerBar *ActiveBar1 = nullptr; // the drawing and font tools
    QToolBar *PaintBand = nullptr, *FontsBand = nullptr;
    FieldPicker *List1 = nullptr;
    canvas::Pic *Pic1 = nullptr; // the design
    canvas::Pic *Pic2 = nullptr; // the enlarged copy, never shown
    ColourPalette *Picture1 = nullptr;
    QFrame *Picture3 = nullptr, *Picture4 = nullptr, *Shape1 = nullptr;
    FillStylePicker *Picture5 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    QComboBox *Combo1 = nullptr; // the fonts the call sign may take
    QStatusBar *StatusBar1 = nullptr;
    QWidget *content() const { return m_content; }

    // --- Tools and the selection's fonts ---
    void ResetDrawTools();
    void UpdateObjectMenus();
    void UpdateToolButtons();
    void UpdateSize(const QString &newSize);
    void FillToolbarFontList();
    // The Fonts band for the selected object when it is a text; back in the
    // design, the selection left before the preview gets its tools again.
    void ShowSelectedTextFonts();

    // Key codes as the window's key handlers know them (37..40 arrows, 46
    // Delete, 27 Escape, letters as capitals); shift 1 Shift, 2 Ctrl, 4 Alt.
    // A code set to 0 is swallowed. Delete, Ctrl+Z, Ctrl+V and Ctrl+C.
    void Form_KeyUp(int &keyCode, int shift);
    // The last cut can still be undone.
    bool bJustCut = false;

    // A message (OK only), traced, and a question to the operator
    // (QMessageBox buttons in, the one pressed out).
    void notice(const QString &text, int icon);
    int ask(const QString &text, int icon, int buttons);
    int askTitled(const QString &title, const QString &text, int icon, int buttons);
    // The design view's caption, and the print preview's: the view is kept
    // apart from the caption, which carries the template's name.
    void setCaption(const QString &caption);
    void setPreviewCaption(const QString &caption);
    bool inPreview() const { return m_inPreview; }
    // The enlarged copy for preview and print, kept as temp.bmp in the data
    // folder; false, told with `icon`, when no such file is there after it.
    bool keepPrintPicture(const QImage &picture, int icon);

    // The designer's pixels and twips.
    double twipsPerPixelX() const { return m_tppX; }
    double twipsPerPixelY() const { return m_tppY; }

    // --- The design's state (names as the printing services know them) ---
    QString sTemplateFile;
    bool bDesignChanged = false;
    bool bSelectionMade = false;
    // The next tick of the field list is the program's own.
    bool bIgnoreItemCheck = false;
    bool bNudgeBusy = false;
    bool bRemoveLines = false;
    bool bRemoveHeaders = false;
    qint32 lStartRecord = 0;
    qint32 iFactor = 4;
    qint16 iReportGrid = 1;
    // The design's size in inches.
    double vCardHeight = 5.5, vCardWidth = 3.5;
    qint32 lBackgroundColour = 16777215;
    qint16 iColorR = 0, iColorG = 0, iColorB = 0;
    qint16 iBackgroundR = 255, iBackgroundG = 255, iBackgroundB = 255;
    QString sFillStyle = QStringLiteral("1");
    QString sCurrentFont = QStringLiteral("Arial");
    qint16 iFitFontSize = 144;
    QString sQsoOrder;
    std::array<qint32, 7> lReportColumns{};
    qint32 lReportLeft = 0, lReportTop = 0;
    // The selection's line width, as the line style tool last left it.
    QString tint;

    // Tools.
    bool bDrawMode = false, bLineTool = false, bSquareTool = false, bCircleTool = false,
         bEllipseTool = false, bSolidRectTool = false, bSolidCircleTool = false,
         bSolidEllipseTool = false, bTextTool = false, bPictureTool = false, bAreaTool = false,
         bZoomTool = false, bFillTool = false, bColorPicker = false;
    qint16 iZoomLevel = 0;
    qint32 lPressX = 0, lPressY = 0;
    qint16 iSelectedWidth = 0, iSelectedHeight = 0;
    // What the last drag made.
    QString NewShapeName, NewTextName;

    // The drawing bar's combos: the selection takes the font and size.
    void DesignerComboChange(const QString &id);
    void UpdateFont(const QString &fontName);

    // --- Called by name from the main window ---
    Q_INVOKABLE void NewQSLDesign();
    // A design that could not be written says why.
    Q_INVOKABLE void SaveQslScript();
    Q_INVOKABLE void SaveAsQslScript();
    Q_INVOKABLE void PrintPreview();
    Q_INVOKABLE void DoPrint();

    // --- Window life ---
    // Key codes as Form_KeyUp takes them.
    // Escape: back to the selection tool; Ctrl and an arrow: the selection
    // moves; no key while it moves.
    void Form_KeyDown(int &keyCode, int shift);
    virtual void DesignerToolClick(const QString &id) = 0;
    // The bar's tools both designers act on; each adds its own.
    bool knowsTool(const QString &id) const override;

    // --- The field list, palette and fill patterns ---
    virtual void AddFieldObject(int entry) = 0;
    virtual void RemoveFieldObject(int entry) = 0;
    void List1_ItemCheck(int index);
    void List1_Click();
    // Palette and fill pattern presses, in twips of those controls.
    void Picture1_MouseDown(double xTwips, double yTwips);
    void Picture5_MouseDown(double xTwips, double yTwips);

protected:
    DesignerForm(Globals &g, DesignerTraits traits, QWidget *parent);

    // The designer's own links to the frame and the desktop.
    virtual DesignerLinks &designerLinks() const = 0;
    // What the Delete key does to the selection.
    virtual void deleteSelected() = 0;
    // The canvas's mouse (0 move, 1 left press, 2 right press, 3 left
    // release) to the handlers below; a click on an inactive designer only
    // brings it up.
    void canvasPointer(int action, int keys, int x, int y);
    void pointerMoved(int x, int y);
    void leftPress(int keys, int x, int y);
    virtual void rightPress() = 0;
    // The release that ends a drawing drag makes the armed tool's object.
    // Beside the canvas (a drag that ended off it, which the canvas never
    // hears) it also puts the tool down as the canvas does: its button up,
    // the new object selected, the Select tool back.
    void leftRelease(int keys, int x, int y, bool besideCanvas = false);
    // Set when a release the canvas still reports (it holds the mouse from
    // its press) has already been ended beside it.
    bool bReleaseEndedBeside = false;
    // A left press on the canvas has not come up yet: only such a drag is
    // finished by a release beside the canvas.
    bool bDragFromCanvas = false;
    // The pointer over (x, y) as the armed tool has it: the tool's own
    // while filling or picking a colour, the cross while drawing, else the
    // hand over an object.
    void showToolPointer(int x, int y);
    // The pointer over the field list, palette or fill patterns; false over
    // another control.
    bool pointerOverPickers(const QObject *watched);
    // The first showing places the window (`placeWindow`) once the opener
    // is done with it, then follows the frame's activation (`followFrame`).
    void showEvent(QShowEvent *event) override;
    virtual void placeWindow() = 0;
    virtual void followFrame() = 0;
    // Whether the design may close (asks to save it); then what the
    // designer lets go of as it closes.
    virtual bool Form_QueryUnload() = 0;
    // Before closing: a changed design is saved if the operator asks; false
    // when it was to be saved and could not be (`notSaved` says so, and why).
    bool savedOrLet(const QString &question, const QString &notSaved);
    // The pasted picture's scratch file goes; the window's place is kept.
    void dropScratchPicture();
    void keepPlace(qint32 &left, qint32 &top) const;
    virtual void unloading() {}
    void closeEvent(QCloseEvent *event) override;
    // The wait cursor over a load, once.
    void startWaiting();
    void endWaiting();
    // The cut: the selected object, or every object starting inside the
    // dragged area, each through `remove`; "Background" stays.
    void deleteSelectionWith(const std::function<void(const QString &name)> &remove);
    // Every tool off and the selection tool on.
    void backToSelect();
    // Another window has the activation: the canvas neither edits nor
    // selects, and the pointer is no tool's.
    void endCanvasEditing();
    // A picture from the clipboard as a new object at the top left.
    void pasteFromClipboard();
    // The selection's commands and the tools, once the bar and the canvas
    // are there.
    void makeTools();
    // The pixels and twips of the screen, or of the links' dots per inch.
    void measureScreen();

    // The drawing bar's commands both designers have; false for another id.
    bool commonToolClick(const QString &id);
    void selectTool();
    void leaveZoom();
    void textCommand();
    // The Fonts band for the Call object or for another text.
    virtual void showFontTools(bool call) = 0;
    virtual void showGrid(bool on) = 0;
    // The design canvas's size in twips, and in pixels.
    virtual QSizeF canvasTwips() const = 0;
    virtual QSizeF canvasPixels() const = 0;
    // The field list's row of a field object.
    virtual std::optional<int> fieldEntryOf(const QString &name) const = 0;
    // The picture the picture tool places: the chosen file, empty after Cancel.
    virtual QString choosePicture() = 0;

    void toolAvailability(int kind, const QString &name);
    void showTextFonts(const QString &name);
    // The armed shape tool and its switch, in the order the releases test them.
    std::pair<QString, bool *> armedShape();
    // The drag's corners in order; `oneExchange`: one of the two was swapped.
    void normaliseDrag(int &x, int &y, bool *oneExchange);
    QString newName(const QString &prefix) const;
    // What a release makes with the armed tool (into NewShapeName, NewTextName).
    QString addLine(int x, int y, bool straight);
    QString addShape(const QString &tool, int x, int y, bool besideCanvas);
    // The text tool's size: on the canvas in tenths from 10.0 until 10 times
    // the text's width reaches 1.35 times the drag (`fitStep` 1); beside it
    // in whole sizes from 10 until the width reaches 1.33 times the drag
    // (`fitStep` 10).
    bool addText(int x, int y, int fitStep);
    void releasePicture();
    void releaseArea();
    void disableLineTools();
    void PickCanvasColour(int x, int y);
    void FillAtPoint(int x, int y);
    void backgroundFill(int x, int y);

    // Field objects. A list row past the fields and the report switches.
    virtual void otherEntryTicked(int, bool) {}
    bool fieldOnCanvas(const QString &name) const;
    // The field is not on the canvas yet: the canvas takes it as a change.
    bool startField(const QString &name);
    // A text field back where its removal kept it (false: never removed).
    bool addKeptText(const QString &name, const QString &text, const FieldPlacement &kept);
    // A box field back where it was kept (`restore`), else in `box`.
    void addBoxField(const QString &name, bool restore, const FieldPlacement &kept,
                     const QRect &box, const QString &attributes);
    void untickEntry(const QString &caption);
    // Off the canvas, its place kept (a box: its size too), its row unticked.
    void removeTextField(const QString &name, const QString &caption, FieldPlacement &kept);
    void removeBoxField(const QString &name, const QString &caption, FieldPlacement &kept);
    // An arrow key moves the selection, no further left or up than `least`;
    // the report block's place follows.
    void nudgeSelection(int &keyCode, int least);
    // The enlarged copy of the design on Pic2 (Pic2 emptied first).
    void copyForPrint(const QStringList &leftOut);

    // The frame window that holds the designer (itself when it stands alone).
    QWidget *host() const;
    bool designerActive() const override;

    // The window's parts, in the order the designers build them: the frame
    // layout with the content below the bars, the status bar under it, the
    // field picker, the canvas on its frame and shadow, the print copy in
    // `holder`, and the palette, fill patterns and read-outs (after
    // the bars: the Fonts band is raised over them).
    QVBoxLayout *startFrame();
    void addStatusBar(QVBoxLayout &outer);
    void addFieldPicker(const QString &caption, const QStringList &captions);
    void addCanvas();
    void addPrintCanvas(QWidget *holder);
    void addSideControls();
    // The drawing bar: the Paint and Fonts bands, the right button's pop-up
    // when there are `popupTools`, and Print, Cut and `looseTools`.
    void addDrawingBar(const QList<ToolSpec> &popupTools, const QList<ToolSpec> &looseTools);
    // The timer, the canvases', field list's, palette's and fill patterns'
    // events and the window's keys to their handlers.
    void wireControls();
    // A picture or owner-drawn box on the design or its enlarged copy.
    void drawObject(CanvasRole role, const QString &name, int kind, int left, int top, int width,
                    int height, const QString &text, const QString &attributes);
    // The map picture was drawn at this size.
    virtual void mapShown(CanvasRole role, int width, int height) = 0;
    // An object moved or resized on the canvas; a picture box is drawn
    // again from its file, a text box's size follows the box.
    void Pic1_ObjectChanged(const QString &name, int left, int top);
    virtual void reloadPicture(const QString &name) = 0;
    virtual void textBoxChanged(const QString &name, int index, bool bold) = 0;
    // The load's defaults of the pen, font and selection; the tools as a
    // load leaves them (the font sizes led by `sizePrefix`); its end.
    void loadDefaults();
    void showLoadedTools(const QString &sizePrefix);
    void endLoad();
    // The canvas's white pictures at the design's size: its own, the
    // background's, the fill's and the clipboard's.
    void createDesignBitmaps();
    QTime now() const;
    void setPointer(int pointer);
    int pointer() const { return m_pointer; }

    Globals &m_g;
    // The window's printing, set by the designer.
    std::unique_ptr<DesignFiles> m_files;
    std::unique_ptr<SelectionCommands> m_selection;
    std::unique_ptr<DesignerTools> m_tools;
    QWidget *m_content = nullptr;
    QCursor m_customCursor;
    ActivatingPress *m_activatingPress = nullptr;
    double m_tppX = 15, m_tppY = 15;
    double m_dpi = 96;

    bool m_unloaded = false; // closed once, for good
    bool m_placed = false;   // shown and placed

private:
    void designerKeyDown(int &keyCode, int shift) override { Form_KeyDown(keyCode, shift); }
    void designerKeyUp(int &keyCode, int shift) override { Form_KeyUp(keyCode, shift); }
    // Marks the design changed when the objects on the canvas differ at the
    // end of a command from what they were at its start.
    class DesignEdit
    {
    public:
        explicit DesignEdit(DesignerForm &form);
        ~DesignEdit();
        DesignEdit(const DesignEdit &) = delete;
        DesignEdit &operator=(const DesignEdit &) = delete;

    private:
        DesignerForm &m_form;
        const QList<canvas::CanvasObject> m_before;
    };
    DesignerTraits m_traits;
    bool m_waitCursor = false;
    bool m_inPreview = false;
    int m_pointer = 0;
};

} // namespace velorin::designers
