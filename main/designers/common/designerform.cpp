/*
 * Holds what the designers share: it builds the window in steps, turns keys, canvas presses and
 * bar clicks into edits, and passes file work to m_files, tool state to m_tools, the selected
 * object to m_selection and messages to designerLinks. The steps depend on each other:
 * measureScreen comes before what is sized in twips, startFrame before the controls inside
 * m_content, addDrawingBar before addSideControls, and wireControls after the canvases and pickers
 * exist. Edits end in bDesignChanged, which savedOrLet reads to decide whether to ask about
 * saving.
 */
#include "main/designers/common/designerform.h"

#include "main/canvas/canvascontrol.h"
#include "main/canvas/objectpainter.h"
#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/namedchild.h"
#include "main/designers/common/arrlemblem.h"
#include "main/designers/common/canvasediting.h"
#include "main/designers/common/colourpalette.h"
#include "main/designers/common/designerbar.h"
#include "main/designers/common/designerformat.h"
#include "main/designers/common/designerhost.h"
#include "main/designers/common/designerlinks.h"
#include "main/designers/common/designertools.h"
#include "main/designers/common/designprinting.h"
#include "main/designers/common/fieldpicker.h"
#include "main/designers/common/fillstylepicker.h"
#include "main/designers/common/ownerdrawn.h"
#include "main/designers/common/pastepicture.h"
#include "main/designers/common/selectioncommands.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QSet>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <utility>

namespace velorin::designers {

DesignerForm::DesignerForm(Globals &g, DesignerTraits traits, QWidget *parent)
    : QWidget(parent), m_g(g), m_traits(std::move(traits))
{}

QString DesignerForm::dataFolder() const
{
    return m_g.DataPath;
}

DesignerForm::~DesignerForm()
{
    // The frame may deactivate the window while it is being taken down.
    m_tools.reset();
    // Override cursors form a stack for the whole application, so a form destroyed while still
    // waiting has to take its own one off.
    if (m_waitCursor)
        QApplication::restoreOverrideCursor();
}

void DesignerForm::closeEvent(QCloseEvent *event)
{
    // The frame closes its content once more after the content agreed.
    if (!m_unloaded && !Form_QueryUnload()) {
        event->ignore();
        return;
    }
    m_unloaded = true;
    unloading();
    endWaiting();
    QWidget::closeEvent(event);
}

void DesignerForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show places the window; hiding and showing it again leaves it where the
    // operator put it.
    if (m_placed)
        return;
    m_placed = true;
    // The opener places a new window after making it: the designer keeps
    // its own place.
    QTimer::singleShot(0, this, [this] {
        placeWindow();
        followFrame();
    });
}

void DesignerForm::startWaiting()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The flag stands for one cursor on the stack, so each startWaiting needs its endWaiting
    // before the next. endWaiting itself may be called again without harm, as closeEvent does.
    m_waitCursor = true;
}

void DesignerForm::endWaiting()
{
    if (m_waitCursor) {
        m_waitCursor = false;
        QApplication::restoreOverrideCursor();
    }
}

QVBoxLayout *DesignerForm::startFrame()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The window takes its size from the layout and cannot be resized by hand. m_content is made
    // here but not yet added: the caller does that with the layout it gets back.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("content"));
    return outer;
}

void DesignerForm::addStatusBar(QVBoxLayout &outer)
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->hide();
    outer.addWidget(StatusBar1);
}

void DesignerForm::addFieldPicker(const QString &caption, const QStringList &captions)
{
    Picture4 = new QFrame(m_content);
    Picture4->setObjectName(QStringLiteral("Picture4"));
    auto *fieldsLabel = new QLabel(caption, Picture4);
    fieldsLabel->move(2, 0);
    List1 = new FieldPicker(captions, m_content);
    // The mouse events of a scrolling list arrive at its viewport, not at the list itself, so the
    // filter goes there.
    List1->viewport()->installEventFilter(this);
}

void DesignerForm::addCanvas()
{
    Picture3 = new QFrame(m_content);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setMouseTracking(true);
    Picture3->installEventFilter(this);
    Shape1 = new QFrame(Picture3);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setAutoFillBackground(true);
    QPalette shadow = Shape1->palette();
    shadow.setColor(QPalette::Window, QColor(128, 128, 128));
    Shape1->setPalette(shadow);
    // The card's drawn shadow, no control: the mouse over it is over the frame.
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Pic1 = new canvas::Pic(Picture3);
    Pic1->setObjectName(QStringLiteral("Pic1"));
    Pic1->setFrameShape(QFrame::NoFrame);
    Pic1->setFillNumbering(canvas::FillNumbering::Designer);
    // Pic1 and Shape1 are siblings in Picture3; with the canvas on top, the shadow shows only
    // where it reaches out beyond the card.
    Pic1->raise();
    m_activatingPress = new ActivatingPress(Pic1, *this);
}

void DesignerForm::addPrintCanvas(QWidget *holder)
{
    Pic2 = new canvas::Pic(holder);
    Pic2->setObjectName(QStringLiteral("Pic2"));
    Pic2->setFillNumbering(canvas::FillNumbering::Designer);
}

void DesignerForm::addSideControls()
{
    // The palette and the fill picker are laid out in twips, so m_tppX must have been measured by
    // now.
    Picture1 = new ColourPalette(m_tppX, m_content);
    Picture1->installEventFilter(this);
    Picture5 = new FillStylePicker(m_tppX, m_content);
    Picture5->installEventFilter(this);
    Label3 = NamedChild<QLabel>("Label3", "Fill Pattern", m_content);
    Label1 = NamedChild<QLabel>("Label1", "X = ", m_content);
    Label1->setMinimumWidth(Label1->fontMetrics().horizontalAdvance(QStringLiteral("X =  5.50''")) +
                            4);
    Label2 = NamedChild<QLabel>("Label2", "Y = ", m_content);
    Label2->setMinimumWidth(Label1->minimumWidth());
    Combo1 = new QComboBox(m_content);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->hide();
    // The fonts band shares m_content with the controls just made, and later siblings are stacked
    // above earlier ones. Raising it puts it back on top, which needs addDrawingBar to have run
    // first.
    FontsBand->raise();
}

void DesignerForm::addDrawingBar(const QList<ToolSpec> &popupTools,
                                 const QList<ToolSpec> &looseTools)
{
    ActiveBar1 = new DesignerBar(this);
    PaintBand = ActiveBar1->addBand(QStringLiteral("Paint"), QStringLiteral("Paint Tools"),
                                    DesignerPaintTools(), this);
    FontsBand = ActiveBar1->addBand(QStringLiteral("Fonts"), QStringLiteral("Fonts"),
                                    DesignerFontTools(), m_content);
    FontsBand->setAutoFillBackground(true);
    if (!popupTools.isEmpty())
        ActiveBar1->addPopupBand(QStringLiteral("RightMouse"), QStringLiteral("PopupBand1"),
                                 popupTools);
    ActiveBar1->addTools(
        QList<ToolSpec>{{"miPrint", "Print...", "Print", "Print current file"},
                        {"miCut", "C&ut", "Delete", "Cut current selection to clipboard"}} +
        looseTools);
    // A click reaches DesignerToolClick only when KnowsOrReportsTool accepts its id.
    connect(ActiveBar1, &DesignerBar::ToolClick, this, [this](const QString &id) {
        if (KnowsOrReportsTool(*this, *this, id))
            DesignerToolClick(id);
    });
    connect(ActiveBar1, &DesignerBar::ComboChange, this, &DesignerForm::DesignerComboChange);
}

void DesignerForm::wireControls()
{
    // The canvases, the list and both pickers must exist by now: connecting a null sender only
    // logs a warning and leaves the signal without effect.
    connect(Pic1, &canvas::Pic::MouseAction, this, &DesignerForm::canvasPointer);
    connect(
        Pic1, &canvas::Pic::ObjectChanged, this,
        [this](const QString &name, int left, int top) { Pic1_ObjectChanged(name, left, top); });
    // Both canvases run through the same two handlers; the role tells the drawing code whether it
    // serves the screen or the print.
    for (const auto &[pic, role] :
         {std::pair{Pic1, CanvasRole::Design}, std::pair{Pic2, CanvasRole::Print}}) {
        // The loop's names are structured bindings, which a C++17 lambda cannot capture directly,
        // so each is copied into a capture of its own. The copies also outlive the loop.
        connect(pic, &canvas::Pic::Repaint, this,
                [pic = pic, role = role] { RepaintDesignerCanvas(*pic, role); });
        connect(pic, &canvas::Pic::DrawObject, this,
                [this, role = role](const QString &name, int kind, int left, int top, int width,
                                    int height, const QString &text, const QString &attributes) {
                    drawObject(role, name, kind, left, top, width, height, text, attributes);
                });
    }
    connect(List1, &FieldPicker::ItemCheck, this, &DesignerForm::List1_ItemCheck);
    connect(List1, &FieldPicker::Click, this, &DesignerForm::List1_Click);
    connect(Picture1, &ColourPalette::Press, this, &DesignerForm::Picture1_MouseDown);
    connect(Picture5, &FillStylePicker::Press, this, &DesignerForm::Picture5_MouseDown);

    // The window sees every key before its controls.
    new WindowKeyPreview(this, *this);
}

void DesignerForm::Pic1_ObjectChanged(const QString &name, int left, int top)
{
    // The canvas reports a change that has already happened, so the design counts as changed
    // whatever the object's kind.
    bDesignChanged = true;
    const int index = Pic1->ObjectIndex(name);
    const int kind = Pic1->ObjectKind(index);
    if (kind == 7)
        reloadPicture(name);
    const bool bold =
        Pic1->GetObjectAttribString(name, QStringLiteral("FontBold")) == QLatin1String("1");
    // The report box is known by its name, not its kind; its new corner is copied into the form's
    // own fields.
    if (name == QLatin1String("report")) {
        lReportLeft = left;
        lReportTop = top;
    }
    if (kind == 2)
        textBoxChanged(name, index, bold);
    Pic1->setChanged(true);
    Pic1->Redraw();
}

void DesignerForm::drawObject(CanvasRole role, const QString &name, int kind, int left, int top,
                              int width, int height, const QString &text, const QString &attributes)
{
    const bool print = role == CanvasRole::Print;
    // The boxes the form draws itself are handed over as callbacks. They carry the role, so that
    // one definition draws on Pic1 or Pic2.
    OwnerDrawnBoxes boxes;
    boxes.report = [this, print](canvas::Pic &pic, int l, int t, int w, int h, const QString &def) {
        m_files->drawReportBox(pic, print, l, t, w, h, def);
    };
    boxes.arrl = [this, print](canvas::Pic &pic, int l, int t, int w, int h) {
        DrawArrlEmblem(pic, print, iFactor, l, t, w, h);
    };
    boxes.mapShown = [this, role](int w, int h) { mapShown(role, w, h); };
    DrawDesignerObject(print ? *Pic2 : *Pic1, role, name, kind, left, top, width, height, text,
                       attributes, boxes);
}

void DesignerForm::loadDefaults()
{
    iFactor = 4;
    // This only notes the band as hidden; the bar's RecalcLayout takes it off the screen.
    ActiveBar1->setBandVisible(QStringLiteral("Fonts"), false);
    bSelectionMade = false;
    sQsoOrder = QStringLiteral(" ORDER BY Call, time_start ASC");
    // The current colour starts as black. showLoadedTools shows it in the palette, so these
    // defaults must be set before that.
    iColorR = iColorG = iColorB = 0;
    iFitFontSize = 144;
    Pic1->setBackColor(16777215);
    Pic1->setFontName(QStringLiteral("15"));
    sCurrentFont = QStringLiteral("Arial");
    Pic1->SetFontName(sCurrentFont);
}

void DesignerForm::showLoadedTools(const QString &sizePrefix)
{
    if (QComboBox *sizes = ActiveBar1->combo(QStringLiteral("miFontSize"))) {
        // Clearing first keeps a repeated call from doubling the list. It then holds each size
        // from 6 to 28 and every fourth from 32 to 144, 52 entries in all.
        sizes->clear();
        for (int s = 6; s <= 28; ++s)
            sizes->addItem(sizePrefix + QString::number(s));
        for (int s = 32; s <= 144; s += 4)
            sizes->addItem(sizePrefix + QString::number(s));
    }
    iBackgroundR = iBackgroundG = iBackgroundB = 255;
    Picture1->showCurrentColour(QColor(iColorR, iColorG, iColorB));
    Pic1->setMarkColor(255);
    ActiveBar1->setChecked(QStringLiteral("tbQSLSelect"), true);
    ActiveBar1->setEnabled(QStringLiteral("tbQSLLineColor"), false);
    ActiveBar1->setEnabled(QStringLiteral("tbQSLLineStyle"), false);
    Combo1->clear();
    Combo1->addItems(QFontDatabase::families());
    Pic1->SelectObject(QString());
}

void DesignerForm::endLoad()
{
    sFillStyle = QStringLiteral("1");
    Picture5->showSample(sFillStyle);
    Pic1->setBackColor(16777215);
    for (const char *id : {"miFront", "miBack", "miForward"})
        ActiveBar1->setEnabled(QLatin1String(id), false);
    Pic1->setMouseFlag(1);
    Pic1->ResetView(2, false);
}

void DesignerForm::createDesignBitmaps()
{
    // 1440 twips to the inch, divided by twips per pixel, gives pixels per inch. At 96 dpi a pixel
    // is 15 twips, so a card 5.5 inches wide gives 5.5 * 96 = 528 pixels.
    const int w = int(RoundEven(1440 / m_tppX * vCardWidth));
    const int h = int(RoundEven(1440 / m_tppY * vCardHeight));
    // The bitmaps follow the card's size except bitmap2, which stays at 2000 by 1000 pixels
    // whatever the card measures.
    for (const auto &[name, width, height] :
         {std::tuple{"bitmap1", w, h}, std::tuple{"clipboard", w, h},
          std::tuple{"bitmap2", 2000, 1000}, std::tuple{"backgroundfill", w, h},
          std::tuple{"", w, h}}) {
        Pic1->setBackColor(16777215);
        Pic1->CreateBitmap(QLatin1String(name), width, height);
    }
}

void DesignerForm::NewQSLDesign()
{
    m_files->newDesign();
}

void DesignerForm::SaveQslScript()
{
    // A save can return false without an error text; then nothing is shown.
    if (!m_files->save() && !m_files->lastError().isEmpty())
        notice(m_files->lastError(), QMessageBox::Warning);
}

void DesignerForm::SaveAsQslScript()
{
    m_files->saveAs();
}

void DesignerForm::PrintPreview()
{
    m_files->preview();
}

void DesignerForm::DoPrint()
{
    m_files->print();
}

bool DesignerForm::savedOrLet(const QString &question, const QString &notSaved)
{
    // The order carries the meaning: an unchanged design passes without a question, a No passes
    // without saving, and only a Yes starts the save. The result is false in one case, a wanted
    // save that failed.
    if (bDesignChanged &&
        ask(question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) ==
            QMessageBox::Yes &&
        !m_files->save()) {
        // Closing now would lose the changes the operator wanted kept.
        const QString why = m_files->lastError();
        notice(notSaved + (why.isEmpty() ? QString() : QStringLiteral("\n\n") + why),
               QMessageBox::Warning);
        return false;
    }
    return true;
}

void DesignerForm::dropScratchPicture()
{
    const QString temp = QDir(dataFolder()).filePath(QStringLiteral("temp.bmp"));
    // A file that is not there is no failure, and one that cannot be deleted is only traced, so
    // the caller goes on either way.
    if (canvas::Pic::FileExists(temp) && !QFile::remove(temp))
        DebugTrace(m_traits.traceName + QStringLiteral(": temp.bmp could not be deleted"));
}

bool DesignerForm::keepPrintPicture(const QImage &picture, int icon)
{
    const QString temp = QDir(dataFolder()).filePath(QStringLiteral("temp.bmp"));
    canvas::WritePictureFile(picture, temp, "BMP");
    // Whether the picture was kept is judged by the file being there, not by what the write
    // reports.
    if (canvas::Pic::FileExists(temp))
        return true;
    notice(QStringLiteral("Can't find enlarged file."), icon);
    return false;
}

void DesignerForm::keepPlace(qint32 &left, qint32 &top) const
{
    const QWidget *h = host();
    // The place is kept in twips, not pixels: at 15 twips per pixel, x = 100 is kept as 1500. It
    // is the host's position that counts, not the form's inside it.
    left = qint32(std::lround(h->x() * m_tppX));
    top = qint32(std::lround(h->y() * m_tppY));
}

void DesignerForm::makeTools()
{
    // The selection commands come first because the tools are given a reference to them; both need
    // the canvas and the bar to exist.
    m_selection = std::make_unique<SelectionCommands>(*Pic1, *ActiveBar1);
    // The tool switches in the order ToolFlags lists them.
    const ToolFlags flags{&bDrawMode,         &bColorPicker, &bLineTool,      &bSquareTool,
                          &bCircleTool,       &bEllipseTool, &bSolidRectTool, &bSolidCircleTool,
                          &bSolidEllipseTool, &bZoomTool,    &bTextTool,      &bPictureTool,
                          &bAreaTool,         &bFillTool};
    m_tools = std::make_unique<DesignerTools>(*Pic1, *ActiveBar1, *m_selection, flags,
                                              m_traits.editAfterReset);
}

void DesignerForm::measureScreen()
{
    const double linked = designerLinks().dpi;
    // A resolution given by the links goes before the screen's own, and 96 stands in when neither
    // is above zero. 96 dpi gives 15 twips per pixel, 120 dpi gives 12.
    const double dpiX = linked > 0 ? linked : logicalDpiX();
    const double dpiY = linked > 0 ? linked : logicalDpiY();
    m_dpi = dpiX > 0 ? dpiX : 96;
    m_tppX = 1440.0 / m_dpi;
    m_tppY = 1440.0 / (dpiY > 0 ? dpiY : 96);
}

void DesignerForm::ResetDrawTools()
{
    // m_tools is empty before makeTools and again once the destructor has reset it, and a reset
    // may still be asked for then.
    if (m_tools)
        m_tools->reset();
}

void DesignerForm::UpdateObjectMenus()
{
    m_tools->disableObjectMenus();
}

void DesignerForm::UpdateToolButtons()
{
    m_tools->enableToolButtons();
}

void DesignerForm::UpdateSize(const QString &newSize)
{
    m_selection->updateSize(newSize);
}

void DesignerForm::FillToolbarFontList()
{
    m_selection->fillFontList();
}

void DesignerForm::notice(const QString &text, int icon)
{
    // Traced before it is shown, so the trace already holds the text while the message is still
    // open.
    DebugTrace(m_traits.traceName + QStringLiteral(": ") + text);
    designerLinks().notice(text, icon);
}

DesignerForm::DesignEdit::DesignEdit(DesignerForm &form)
    : m_form(form), m_before(form.Pic1->objects())
{}

DesignerForm::DesignEdit::~DesignEdit()
{
    // Comparing at the end of the scope covers early returns too, and a key that altered nothing
    // does not mark the design. The flag is only ever set here, so an earlier change stays marked.
    if (m_form.Pic1->objects() != m_before)
        m_form.bDesignChanged = true;
}

void DesignerForm::Form_KeyUp(int &keyCode, int shift)
{
    const DesignEdit edit(*this);
    // The whole modifier state is compared, so Ctrl counts only when held alone.
    const bool ctrl = shift == 2;
    switch (keyCode) {
    case 46:
        deleteSelected();
        UpdateToolButtons();
        // keyCode is a reference, and 0 hands the key back as used up. Z, V and C are used up in
        // the same way even without Ctrl, when they do nothing.
        keyCode = 0;
        break;
    case 'Z':
        // bJustCut allows one undo: deleting a single object sets it, the first Ctrl+Z clears it,
        // and a second does nothing until the next such deletion.
        if (ctrl && bJustCut) {
            bJustCut = false;
            Pic1->Undo();
            Pic1->Redraw();
            setFocus();
        }
        keyCode = 0;
        break;
    case 'V':
        if (ctrl)
            pasteFromClipboard();
        keyCode = 0;
        break;
    case 'C':
        if (ctrl) {
            if (m_traits.copyClearsClipboard)
                QApplication::clipboard()->clear();
            Pic1->CopyToClipboard(QString());
        }
        keyCode = 0;
        break;
    default:
        break;
    }
}

void DesignerForm::canvasPointer(int action, int keys, int x, int y)
{
    // The canvas holds the mouse from its press: a release already ended
    // beside it is not the canvas's to handle again, nor is one that had no
    // press of its own (a double click's second).
    if (action == 3) {
        // The press mark is read into a variable before the test, so both marks are cleared even
        // when the release is dropped. Left standing, one would spoil the next press and release.
        const bool pressed = std::exchange(bDragFromCanvas, false);
        if (std::exchange(bReleaseEndedBeside, false) || !pressed)
            return;
    }
    // The press that brought the designer up only does that.
    const bool activating = (action == 1 || action == 2) && m_activatingPress->take();
    if (!TakeCanvasPointer(this, designerActive() && !activating, *Pic1,
                           ActiveBar1->isChecked(QStringLiteral("tbQSLSelect")))) {
        if (m_traits.arrowOnInactiveClick)
            setPointer(0);
        return;
    }
    // Action 0 is a move, 1 a left press, 2 a right press and 3 the release of the left button.
    switch (action) {
    case 0:
        pointerMoved(x, y);
        FollowOwnerDrawnDrag(*Pic1, keys);
        break;
    case 1:
        // Set only for a press that got this far. One refused above leaves it false, and its
        // release is then dropped as well.
        bDragFromCanvas = true;
        leftPress(keys, x, y);
        break;
    case 2:
        rightPress();
        break;
    case 3:
        leftRelease(keys, x, y);
        break;
    default:
        break;
    }
}

void DesignerForm::Form_KeyDown(int &keyCode, int shift)
{
    const DesignEdit edit(*this);
    // A key that arrives while a nudge is still running is used up here, so nudges do not run
    // inside one another.
    if (bNudgeBusy) {
        keyCode = 0;
        return;
    }
    if (keyCode == 27) {
        // Both ways reset the tools and mark the select tool; this one also brings the object
        // menus and tool buttons up to date.
        if (m_traits.escapeRefreshesTools) {
            UpdateObjectMenus();
            ResetDrawTools();
            UpdateToolButtons();
            ActiveBar1->setChecked(QStringLiteral("tbQSLSelect"), true);
        } else {
            backToSelect();
        }
        return;
    }
    if (shift == 2)
        nudgeSelection(keyCode, m_traits.nudgeLeast);
}

bool DesignerForm::pointerOverPickers(const QObject *watched)
{
    if (watched != List1->viewport() && watched != Picture1 && watched != Picture5)
        return false;
    setPointer(1);
    return true;
}

void DesignerForm::showToolPointer(int x, int y)
{
    if (m_tools->fillOrPicker()) {
        // The pointer is set only when it differs, since this runs on mouse moves.
        if (pointer() != 99)
            setPointer(99);
    } else if (m_tools->armed()) {
        if (pointer() != 2)
            setPointer(2);
    } else {
        // With no tool armed, the pointer is 0 over an object and 1 beside it.
        setPointer(Pic1->ObjectAt(x, y).isEmpty() ? 1 : 0);
    }
}

void DesignerForm::deleteSelectionWith(const std::function<void(const QString &)> &remove)
{
    // Only the area the operator sees: the rectangle a tool drew its object
    // in, or a picture was measured by, is no selection.
    const bool areaShown = Pic1->TrackerShown();
    Pic1->HideTracker();
    const QString selected = Pic1->SelectedObject();
    // A selected object goes before the area, and an area under one pixel in either direction is
    // not taken as one.
    if (selected.isEmpty() && areaShown && Pic1->TrackerWidth() >= 1 &&
        Pic1->TrackerHeight() >= 1) {
        // The names are gathered before the first removal, so taking objects away does not disturb
        // the search.
        const QStringList taken =
            ObjectsStartingInside(*Pic1, QRect(Pic1->TrackerLeft(), Pic1->TrackerTop(),
                                               Pic1->TrackerWidth(), Pic1->TrackerHeight()));
        for (const QString &name : taken)
            remove(name);
        // With no height left, the same area cannot pass the size test again at the next deletion.
        Pic1->setTrackerHeight(0);
    } else if (selected != QLatin1String("Background")) {
        remove(selected);
        bJustCut = true;
    }
    backToSelect();
    Pic1->SelectObject(QString());
    setPointer(0);
    Pic1->Redraw();
}

void DesignerForm::backToSelect()
{
    ResetDrawTools();
    ActiveBar1->setChecked(QStringLiteral("tbQSLSelect"), true);
}

void DesignerForm::endCanvasEditing()
{
    Pic1->setEditObjects(false);
    Pic1->SelectObject(QString());
    setPointer(0);
}

void DesignerForm::pasteFromClipboard()
{
    const PastedPicture pasted =
        PastePictureObject(*Pic1, QDir(dataFolder()).filePath(QStringLiteral("bmps")), now());
    // A paste without error and without a name added nothing, so there is nothing to redraw.
    if (!pasted.error.isEmpty())
        notice(pasted.error, QMessageBox::Warning);
    else if (!pasted.name.isEmpty() && m_traits.redrawAfterPaste)
        Pic1->Redraw();
}

void DesignerForm::setCaption(const QString &caption)
{
    m_inPreview = false;
    SetDesignerTitle(this, caption);
}

void DesignerForm::setPreviewCaption(const QString &caption)
{
    m_inPreview = true;
    SetDesignerTitle(this, caption);
}

QWidget *DesignerForm::host() const
{
    // The cast lets const methods such as keepPlace ask for the host, as DesignerHost takes a
    // widget that is not const.
    return DesignerHost(const_cast<DesignerForm *>(this));
}

int DesignerForm::ask(const QString &text, int icon, int buttons)
{
    return designerLinks().ask(text, icon, buttons);
}

int DesignerForm::askTitled(const QString &title, const QString &text, int icon, int buttons)
{
    return designerLinks().askTitled(title, text, icon, buttons);
}

bool DesignerForm::designerActive() const
{
    return designerLinks().isActive(this);
}

QTime DesignerForm::now() const
{
    return designerLinks().now();
}

QTime DesignerLinks::now()
{
    return QTime::currentTime();
}

bool DesignerLinks::isActive(const QWidget *designer)
{
    return DesignerIsActive(designer);
}

void DesignerForm::setPointer(int pointer)
{
    m_pointer = pointer;
    // A child widget's own cursor wins over its parent's, so the form and the canvas viewport are
    // both given the pointer.
    SetDesignerPointer({this, Pic1->viewport()}, pointer, m_customCursor);
}

} // namespace velorin::designers
