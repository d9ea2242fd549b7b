/*
 * Builds and runs the window in which a label is laid out and previewed. The constructor makes the
 * controls and then runs Form_Load, which opens the label sources and either the default template
 * or a new design; the first Form_Activate ends the loading state. Opening templates, setting the
 * stock and closing the preview are handed to m_printing, which works on this window.
 * AppliedLabelStock remembers the stock last laid out, so that an activation can tell whether the
 * setting has changed since. The shared designer behaviour comes from DesignerForm, tuned by the
 * options the constructor passes.
 */
#include "main/designers/labels/labeldesigner.h"

#include "main/canvas/canvascontrol.h"
#include "main/core/globals.h"
#include "main/core/storedtables.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/itemchoice.h"
#include "main/designers/common/canvasediting.h"
#include "main/designers/common/colourpalette.h"
#include "main/designers/common/designerbar.h"
#include "main/designers/common/designerformat.h"
#include "main/designers/common/designerhost.h"
#include "main/designers/common/designertools.h"
#include "main/designers/common/designprinting.h"
#include "main/designers/common/fieldpicker.h"
#include "main/designers/common/fillstylepicker.h"
#include "main/designers/common/keypreview.h"
#include "main/designers/common/ownerdrawn.h"
#include "main/designers/common/pastepicture.h"
#include "main/designers/common/selectioncommands.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <utility>

namespace velorin::designers::labels {

namespace {

// The window's fixed sizes, in twips.
constexpr int WindowWidth = 10440;
constexpr int WindowHeight = 6960;
constexpr int FrameLeft = 1400, FrameWidth = 8840, FrameHeight = 5760;
constexpr int CanvasLeft = 1440;

// Form_Load ticks miPageLayout by its id and buildBars hangs the zoom menu on miZoom, so an id
// changed here must be changed there too.
QList<ToolSpec> SheetTools()
{
    return {
        {"print", "Print...", "Print", "Print current file"},
        {"miFilter", "Filter", "Filter Labels", ""},
        {"miFirst", "First", "First Label", ""},
        {"miPrevious", "Previous", "Previous Label Page", ""},
        {"miPage", "", "", ""},
        {"miNext", "Next", "Next Label Page", ""},
        {"miLast", "Last", "Last Label Page", ""},
        {"miNormal", "Normal", "Page Width View", "View normal"},
        {"miPageLayout", "Page Layout", "Page View", "View page layout"},
        {"twopages", "Two Pages", "", ""},
        {"thumbnail", "Thumb Nail", "", ""},
        {"miZoom", "Zoom", "Zoom", ""},
        {"miClose", "Close", "Back to Designer", ""},
    };
}

QList<ToolSpec> SheetPopupTools()
{
    return {{"puOpen", "Open...", "", ""},
            {"puLabelSettings", "Label Settings...", "", ""},
            {"puFilterSettings", "Filter Settings...", "", ""},
            {"puReportGrid", "Report Grid...", "", ""}};
}

// These tools belong to no band of the bar, yet Form_Load still reaches miAllLogs by its id to
// untick it.
QList<ToolSpec> SheetLooseTools()
{
    return {{"save", "&Save", "Save", "Saves current active file"},
            {"miAllLogs", "All Logs", "Include All Logs", ""}};
}

} // namespace

Form32::Form32(Globals &g, std::unique_ptr<LabelDesignerLinks> links,
               std::unique_ptr<LabelPrinting> printing, QWidget *parent)
    : DesignerForm(g,
                   {.traceName = QStringLiteral("Label designer"),
                    .copyClearsClipboard = true,
                    .redrawAfterPaste = true,
                    .arrowOnInactiveClick = true,
                    .straightLineWithAlt = true,
                    .prefixAnyCase = true,
                    .landscapeReadout = true,
                    .fillKeepsBackground = true,
                    .fillBandMissIsEight = true,
                    .callEntry = CallEntry,
                    .fieldObjectCount = LabelFieldObjectCount,
                    .noLinesEntry = NoLinesEntry,
                    .noHeadersEntry = NoHeadersEntry,
                    .contactTexts = {"Msg", "Amp", "Ant", "Pwr", "Rig", "Mgr"}},
                   parent),
      m_links(std::move(links)), m_printing(std::move(printing))
{
    // Form_Load calls through both m_links and m_printing without testing them, so the caller has
    // to hand over both.
    Q_ASSERT(m_links);
    setObjectName(QStringLiteral("Form32"));
    setWindowTitle(QStringLiteral("Label Designer"));
    lStartRecord = 1;
    // The size is in inches, since LayoutLabelCanvas multiplies it by 1440: 4 by 1 gives a canvas
    // of 5760 by 1440 twips.
    vCardWidth = 4;
    vCardHeight = 1;
    m_files = std::make_unique<FormPrinting<Form32>>(*this);
    measureScreen();
    buildControls();
    // Form_Load sets tips, ticks and geometry on the controls, so it can run only after
    // buildControls.
    Form_Load();
}

Form32::~Form32() = default;

// --- Controls --------------------------------------------------------------------

void Form32::buildBars()
{
    addDrawingBar({}, {});

    ActiveBar2 = new DesignerBar(this);
    PrintBand =
        ActiveBar2->addBand(QStringLiteral("Print"), QStringLiteral("Print"), SheetTools(), this);
    ActiveBar2->addPopupBand(QStringLiteral("Zoom"), QStringLiteral("Zoom"), PreviewZoomTools());
    ActiveBar2->addPopupBand(QStringLiteral("RightMouse"), QStringLiteral("PopupBand1"),
                             SheetPopupTools());
    ActiveBar2->addTools(SheetLooseTools());
    ActiveBar2->dropDown(QStringLiteral("miZoom"), QStringLiteral("Zoom"));
    connect(ActiveBar2, &DesignerBar::ToolClick, this, &Form32::SheetToolClick);
    connect(ActiveBar2, &DesignerBar::BandOpen, this, &Form32::SheetPopupOpen);
}

void Form32::buildControls()
{
    QVBoxLayout *outer = startFrame();
    m_content->setMouseTracking(true);
    // eventFilter needs the moves and releases that happen around the label, not only those on the
    // label itself.
    m_content->installEventFilter(this);
    buildBars();
    outer->addWidget(PaintBand);
    outer->addWidget(PrintBand);
    outer->addWidget(m_content);
    addStatusBar(*outer);

    addFieldPicker(QStringLiteral("Label fields"), LabelFieldCaptions());

    addCanvas();
    // The canvas gets its mouse events through its viewport, so the filter has to sit there to see
    // a drag let go outside the canvas.
    Pic1->viewport()->installEventFilter(this);
    // The print canvas sits deeper than the label canvas: the main window's
    // commands take the first canvas they find.
    auto *printHolder = new QWidget(m_content);
    // The hidden holder keeps the print canvas out of sight as well, since a child cannot show
    // while its parent is hidden.
    printHolder->hide();
    addPrintCanvas(printHolder);
    prt = new QFrame(m_content);
    prt->setObjectName(QStringLiteral("prt"));
    prt->hide();
    DBList1 = new QListWidget(m_content);
    DBList1->setObjectName(QStringLiteral("DBList1"));
    DBList1->hide();

    makeTools();
    addSideControls();

    wireControls();
    // A call reached with the arrow keys is picked as a clicked one. The
    // call shown picked is the one the print's selection takes: only the
    // left button moves it.
    LeftButtonSelectsOnly(DBList1);
    // While the list is being filled its current row can move without the user, and
    // m_fillingQsoList keeps that from counting as a choice.
    OnItemChosen(DBList1, this, [this](QListWidgetItem *) {
        if (!m_fillingQsoList)
            QsoListClick();
    });
    DBList1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBList1, &QWidget::customContextMenuRequested, this, [this] {
        // In the preview the sheet menu is offered from this list. While designing, it comes from
        // a right press on Picture3 in eventFilter.
        if (inPreview())
            ActiveBar2->popupAt(QStringLiteral("RightMouse"), QCursor::pos());
    });
}

// --- Opening ---------------------------------------------------------------------------

void Form32::Form_Load()
{
    // Form_QueryUnload takes this back once the closing is agreed.
    m_g.Report.setLabelDesignerLoaded(true);
    startWaiting();
    m_g.Report.setUseSelection(false);
    // This stays true until the first Form_Activate, so that a stock change found there does not
    // count as a change to the design.
    StillLoading = true;
    iReportGrid = m_g.Reports.ReportGridFormat();
    lStartRecord = 1;
    lBackgroundColour = 16777215;
    m_links->restoreMaximizedWindows();
    bDesignChanged = false;
    const bool tips = m_g.DisplayToolTips;
    Pic1->setToolTip(tips ? QStringLiteral("Label design canvas") : QString());
    prt->setToolTip(tips ? QStringLiteral("Label preview") : QString());
    List1->setToolTip(tips ? QStringLiteral("List of Label fields") : QString());
    ActiveBar1->setToolTipsShown(tips);
    ActiveBar2->setToolTipsShown(tips);
    const qint16 stock = m_g.Reports.labelStock();
    // Applying the stock and noting it in AppliedLabelStock belong together: without the note, the
    // next activation would take the stock for a new one and size the canvas again.
    m_printing->SetLabelStock(*this, stock);
    AppliedLabelStock = stock;
    loadDefaults();
    samples = LabelFieldSources{};
    const int contactCount = m_printing->OpenLabelSources(*this);
    showQsoList();
    if (iReportGrid == 1 || iReportGrid == 2)
        lReportColumns = {0, 1080, 2304, 3024, 3744, 4464, 5184};
    Pic1->setEditObjects(true);
    LayoutLabelCanvas();

    bool loaded = false;
    if (!m_g.Reports.LabelDefaultScript().isEmpty()) {
        StartTemplate = sTemplateFile = m_g.Reports.LabelDefaultScript();
        bool ask = false;
        loaded = m_printing->OpenLabelTemplate(*this, ask);
    }
    // Both a missing default template and one that would not open end here. The file name is
    // cleared so that the new design does not pass for the template that failed.
    if (!loaded) {
        sTemplateFile.clear();
        StartNewDesign();
        // The new design's grid format reaches every holder, this window too.
        if (m_g.Tables)
            m_g.Tables->tellReportSettingsSaved(m_g.Reports);
    }
    // What loading has put on the canvas is the starting point and does not count as a change by
    // the user.
    Pic1->setChanged(false);
    Pic1->CopyBitmap(QString(), QStringLiteral("bitmap2"));
    Pic1->Redraw();

    showLoadedTools(QString());
    ActiveBar1->RecalcLayout();
    ActiveBar2->setBandVisible(QStringLiteral("Print"), false);
    ActiveBar2->setChecked(QStringLiteral("miPageLayout"), true);
    previewZoomMode = 3;
    ActiveBar2->setChecked(QStringLiteral("miAllLogs"), false);
    // The count was taken when the sources were opened, well above. An empty log does not stop the
    // loading: the design is already in place, and the notice only tells of it.
    if (contactCount == 0)
        notice(QStringLiteral("No log entries have been found."), QMessageBox::Information);
    PreviewRequested = false;
    ActiveBar2->setEnabled(QStringLiteral("puFilterSettings"), false);
    ActiveBar2->setEnabled(QStringLiteral("puLabelSettings"), true);
    ActiveBar2->setEnabled(QStringLiteral("puReportGrid"), true);
    ActiveBar2->RecalcLayout();
    endLoad();
}

void Form32::StartNewDesign()
{
    m_g.Reports.setReportGridFormat(1);
    AddFieldObject(ReportEntry);
    setCaption(QStringLiteral("Label Designer (Template new) Avery Label ") +
               QString::number(AppliedLabelStock));
    // The object this tick stands for was added just above, so the flag marks the tick as the
    // code's own and not the user's.
    bIgnoreItemCheck = true;
    List1->setTicked(ReportEntry, true);
    // An unchanged tick raises no event to take the flag.
    bIgnoreItemCheck = false;
}

// --- Layout -------------------------------------------------------------------------

void Form32::LayoutLabelCanvas()
{
    // Both helpers round to the nearest pixel, each with the factor of its own direction: at 15
    // twips a pixel, 1440 twips give 96 pixels.
    const auto px = [this](double twips) { return int(std::lround(twips / m_tppX)); };
    const auto py = [this](double twips) { return int(std::lround(twips / m_tppY)); };
    const double canvasW = 1440 * vCardWidth, canvasH = 1440 * vCardHeight;
    // The canvas is centred from top to bottom: a label one inch high leaves (5760 - 1440) / 2 =
    // 2160 twips above it and as many below.
    const double canvasTop = (FrameHeight - canvasH) / 2;
    // The field list as wide as its longest entry; the label frame (the
    // canvas within it) and what is beside it move over by what it takes
    // beyond its own place.
    const int listWidth = std::max(px(FrameLeft - 60), List1->widthForEntries());
    // The usual place is 1340 twips, 89 pixels at 15 twips a pixel. A list that needs 120 pixels
    // moves the rest by 31, and one that fits moves nothing.
    const int shift = listWidth - px(FrameLeft - 60);
    Picture3->setGeometry(px(FrameLeft) + shift, 0, px(FrameWidth), py(FrameHeight));
    Pic1->setFixedSize(px(canvasW), py(canvasH));
    Pic1->move(px(CanvasLeft), py(canvasTop));
    // Shape1 has the canvas's size but lies 75 twips further right and down, so it looks out along
    // the right and lower edges, 5 pixels wide at 15 twips a pixel.
    Shape1->setGeometry(px(CanvasLeft + 75), py(canvasTop + 75), px(canvasW), py(canvasH));

    createDesignBitmaps();
    Pic1->setBackColor(lBackgroundColour);

    const int paletteTop = FrameHeight + 50;
    Picture1->move(px(20), py(paletteTop));
    // The palette's width is in pixels and is turned back into twips before the margin of 20 and
    // the gap of 1000 are added. Label3 stands in that gap, 800 twips left of the picker.
    const int pickerLeft = int(Picture1->width() * m_tppX) + 20 + 1000;
    Picture5->move(px(pickerLeft), py(paletteTop));
    Label3->move(px(pickerLeft - 800), py(paletteTop + 200));
    // listWidth is already in pixels and must not go through px again. Picture4 ends at 260 twips,
    // and the list runs from 270 to 5750, just short of the frame's height.
    Picture4->setGeometry(px(30), py(10), listWidth, py(250));
    List1->setGeometry(px(30), py(10 + 250 + 10), listWidth, py(FrameHeight - 280));
    Label1->move(px(WindowWidth - 1000) + shift, py(paletteTop + 40));
    Label2->move(px(WindowWidth - 1000) + shift, py(paletteTop + 40 + 270));
    DBList1->setGeometry(0, 0, px(1500), py(WindowHeight - 760));
    prt->setGeometry(px(1600), 0, px(WindowWidth - 1500 - 100), py(WindowHeight - 760));
    QSize size(px(WindowWidth) + shift, py(WindowHeight));
    // The window grows beyond its design size when Label1 or Picture5 would reach past the edge,
    // which keeps 4 pixels free beyond them.
    size.setWidth(std::max(size.width(), Label1->x() + Label1->minimumWidth() + 4));
    size.setHeight(std::max(size.height(), Picture5->geometry().bottom() + 4));
    m_content->setFixedSize(size);
    FontsBand->setFixedWidth(
        std::max(int(std::lround(5000 / m_tppX)), FontsBand->sizeHint().width()));
    FontsBand->move(Picture3->geometry().topLeft() + QPoint(4, 4));
    // A host window around the designer is fitted to the new size, but not before m_placed is set.
    // When the designer is its own host there is nothing further to fit.
    if (QWidget *hw = host(); hw != this && m_placed)
        hw->adjustSize();
}

double Form32::canvasPixelsWide() const
{
    // This reads the widget itself, so the answer is right only after LayoutLabelCanvas has given
    // the canvas its size. The height below works the same way.
    return Pic1->width();
}

double Form32::canvasPixelsHigh() const
{
    return Pic1->height();
}

// --- Window, host and placement ------------------------------------------------------------

void Form32::placeWindow()
{
    // The left and top used here are the ones keepPlace is given when the designer closes.
    PlaceDesignerWindow(this, m_g.LabelDesignerLeft, m_g.LabelDesignerTop, m_g.MainWindowWidth,
                        m_g.MainWindowHeight, m_tppX, m_tppY);
}

void Form32::followFrame()
{
    FollowActivation(
        this, [this] { Form_Activate(); }, [this] { Form_Deactivate(); });
    // A designer that is already active when the two handlers are set gets its activation by hand,
    // as no change of state is left to bring it.
    if (designerActive())
        Form_Activate();
}

// --- Activation -------------------------------------------------------------------------

void Form32::Form_Activate()
{
    ResetDrawTools();
    DesignerActive = true;
    const qint16 stock = m_g.Reports.labelStock();
    // The stock is a setting outside this window and may change while the designer is in the
    // background. The canvas is sized again only when it differs from the stock last laid out.
    if (stock != AppliedLabelStock) {
        AppliedLabelStock = stock;
        if (!StillLoading)
            bDesignChanged = true;
        m_printing->SizeLabelCanvas(*this);
    }
    ActiveBar1->setChecked(QStringLiteral("tbQSLSelect"), true);
    StatusBar1->clearMessage();
    // The flag is cleared only here, after the stock check above has read it.
    StillLoading = false;
    endWaiting();
}

void Form32::CloseForSheetChange()
{
    if (m_unloaded)
        return;
    // An unsaved design keeps the window open. The notice is shown once, and later calls return
    // silently for as long as changes remain.
    if (bDesignChanged) {
        if (!m_sheetNoticeShown)
            notice(QStringLiteral("Dymo labels are not laid out in the Label Designer. Save the "
                                  "label design and the designer closes."),
                   QMessageBox::Information);
        m_sheetNoticeShown = true;
        return;
    }
    // The close waits for the event loop, so the caller can finish before the window goes. With
    // the host as context, the timer is dropped if the host is destroyed first.
    QTimer::singleShot(0, host(), &QWidget::close);
}

void Form32::Form_Deactivate()
{
    ResetDrawTools();
    // The first departure after each activation also ends the canvas editing.
    if (!DesignerActive)
        return;
    DesignerActive = false;
    endCanvasEditing();
}

// --- Keys -----------------------------------------------------------------------------------

bool Form32::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseMove && !pointerOverPickers(watched)) {
        // While the designer is inactive, a move over the frame or its surroundings takes the
        // canvas out of editing. In an active designer a move over m_content resets the pointer,
        // and one over Picture3 does nothing here.
        if ((watched == Picture3 || watched == m_content) && !designerActive())
            Pic1->setEditObjects(false);
        else if (watched == m_content)
            setPointer(0);
    } else if (type == QEvent::MouseButtonPress && watched == Picture3) {
        // The right button alone, beside the label, offers the sheet menu.
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->buttons() == Qt::RightButton && !inPreview())
            ActiveBar2->popupAt(QStringLiteral("RightMouse"), mouse->globalPosition().toPoint());
    } else if (type == QEvent::MouseButtonRelease) {
        // A drag ended beside the canvas still makes its object. A press on
        // the canvas holds the mouse, so that release comes to the canvas.
        // Only the left button drags: another one let go there ends nothing.
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        // True for a release that reaches the viewport at a point outside its rectangle: on a
        // canvas 384 pixels wide, x = 390 counts and x = 383 does not. A release inside is left to
        // the canvas.
        const bool held = watched == Pic1->viewport() &&
                          !Pic1->viewport()->rect().contains(mouse->position().toPoint());
        if (mouse->button() != Qt::LeftButton ||
            !(held || watched == Picture3 || watched == m_content) || !besideCanvasAt(global))
            return QWidget::eventFilter(watched, event);
        // A click beside the canvas is no drag from it: nothing to finish.
        if (bDrawMode && std::exchange(bDragFromCanvas, false)) {
            // The object is made in the canvas's own pixels, so a point left of or above the
            // canvas comes out negative and one past the far edge larger than the canvas.
            const QPoint at = Pic1->viewport()->mapFromGlobal(global);
            bDrawMode = false;
            // The filter does not swallow the event, so a held release still goes on to the
            // canvas. The flag records that its drag has already been finished here.
            bReleaseEndedBeside = held;
            CreateToolObject(at.x(), at.y(), DesignerShiftState(mouse->modifiers()));
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool Form32::besideCanvasAt(const QPoint &globalPosition) const
{
    const QPoint at = m_content->mapFromGlobal(globalPosition);
    // A point outside the designer's content, over another window for instance, is not beside the
    // canvas, and a drag let go there is not finished here.
    if (!m_content->rect().contains(at))
        return false;
    // childAt gives the visible child under the point, or null over bare ground. Text labels count
    // as bare ground, while the canvas, the lists and the pickers answer false.
    const QWidget *under = m_content->childAt(at);
    return !under || under == Picture3 || under == Shape1 || qobject_cast<const QLabel *>(under);
}

void Form32::mouseMoveEvent(QMouseEvent *event)
{
    setPointer(0);
    QWidget::mouseMoveEvent(event);
}

// --- Closing ------------------------------------------------------------------------------

bool Form32::Form_QueryUnload()
{
    // This is the one step that can refuse the closing, so it comes before anything is dropped or
    // written back.
    if (!savedOrLet(QStringLiteral("Save Label Design Changes?"),
                    QStringLiteral("The label design was not saved, so the designer stays open.")))
        return false;
    dropScratchPicture();
    keepPlace(m_g.LabelDesignerLeft, m_g.LabelDesignerTop);
    m_printing->ClosePreview(*this);
    // The template in use becomes the default, which the next Form_Load opens.
    m_g.Reports.setLabelDefaultScript(sTemplateFile);
    StartTemplate.clear();
    PreviewRequested = false;
    m_g.Reports.setLabelStartRow(1);
    m_g.Report.setLabelDesignerLoaded(false);
    return true;
}

void Form32::unloading()
{
    PreviewRequested = false;
}

// --- Called by name ----------------------------------------------------------------------

void Form32::RemoteOpenQslScript()
{
    // Form_Load passes false for the default template. The result is not used here, as no new
    // design is started when the opening fails.
    bool ask = true;
    m_printing->OpenLabelTemplate(*this, ask);
}

// The main window's Print Preview takes the designer's own preview road.
void Form32::PrintmeLabels()
{
    DesignerToolClick(QStringLiteral("miPrintpreview"));
}

} // namespace velorin::designers::labels
