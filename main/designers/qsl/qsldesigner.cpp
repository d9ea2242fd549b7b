/*
 * Sets up the card designer window, loads its first design and keeps its layout in step with
 * orientation and window size. The constructor builds the controls, attaches the printing object,
 * loads a design and then runs the layout pass, and each step uses what the one before it made.
 * DesignerLayout works out a DesignerGeometry in twips, and applyGeometry turns it into pixel
 * positions. Both run under the m_inLayout flag, which keeps the resizes they cause from starting
 * another pass. Activation takes up a waiting card request from the log window, and closing writes
 * paper, template and window place back to the settings. Printing and script loading are handed to
 * m_printing throughout.
 */
#include "main/designers/qsl/qsldesigner.h"

#include "main/canvas/canvascontrol.h"
#include "main/core/globals.h"
#include "main/core/storedtables.h"
#include "main/core/tracelog.h"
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
#include "main/designers/qsl/qslcardprinting.h"
#include "main/designers/qsl/qslcontacts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace velorin::designers::qsl {

namespace {

const QString Caption = QStringLiteral("QSL Card Designer");

QList<ToolSpec> PopupTools()
{
    return {
        {"puOpen", "Open...", "", ""},
        {"miEditPicture", "Edit Picture...", "", ""},
        {"puQSLSettings", "QSL Settings...", "", ""},
        {"puReportGrid", "Report Grid...", "", ""},
        {"puEmailTemplate", "E-mail Template...", "", ""},
        {"puSubmitTemplate", "Submit Template...", "", ""},
        {"mnuInstantQSLs", "Templates on the Web...", "", ""},
    };
}

QList<ToolSpec> LooseTools()
{
    return {
        {"puFilterSettings", "Filter Settings...", "", ""},
        {"mnuWebTemplates", "Web Templates...", "", ""},
    };
}

// Converts a twips rectangle to pixels, rounding position and size each on its own to the nearest
// whole pixel. At 15 twips a pixel, a width of 7920 becomes 528 and a left of 100 (6.67) becomes
// 7.
QRect Pixels(const QRect &twips, double tx, double ty)
{
    return QRect(int(std::lround(twips.left() / tx)), int(std::lround(twips.top() / ty)),
                 int(std::lround(twips.width() / tx)), int(std::lround(twips.height() / ty)));
}

} // namespace

Form28::Form28(Globals &g, std::unique_ptr<QslDesignerLinks> links,
               std::unique_ptr<QslCardPrinting> printing, QWidget *parent)
    : DesignerForm(g,
                   {.traceName = QStringLiteral("QSL designer"),
                    .editAfterReset = true,
                    .reselectAfterArrange = true,
                    .nudgeLeast = -50,
                    .escapeRefreshesTools = true,
                    .fieldObjectCount = FieldObjectCount,
                    .noLinesEntry = NoLinesEntry,
                    .noHeadersEntry = NoHeadersEntry,
                    .contactTexts = {"Msg", "Amp", "Ant", "Pwr", "Rig"}},
                   parent),
      m_links(std::move(links)), m_printing(std::move(printing))
{
    // The window reaches the frame through m_links without testing it for null, from Form_Load
    // onwards, so a caller must hand over a real object.
    Q_ASSERT(m_links);
    setObjectName(QStringLiteral("Form28"));
    setWindowTitle(Caption);
    m_files = std::make_unique<FormPrinting<Form28>>(*this);
    measureScreen();
    buildControls();
    // Must come before Form_Load, which may already ask m_printing to open the default script on
    // this window.
    m_printing->Attach(*this);
    Form_Load();
    // Runs after Form_Load because the design that was loaded or started decides the orientation
    // the layout reads from the report settings.
    DesignerLayout();
}

Form28::~Form28() = default;

// --- Controls --------------------------------------------------------------------

void Form28::buildBars()
{
    addDrawingBar(PopupTools(), LooseTools());
    connect(ActiveBar1, &DesignerBar::BandOpen, this, &Form28::DesignerPopupOpen);
}

void Form28::buildControls()
{
    QVBoxLayout *outer = startFrame();
    // The design's size is the least: a larger window (maximised, or its
    // frame dragged) gives its room to the card area.
    outer->setSizeConstraint(QLayout::SetMinimumSize);
    buildBars();
    outer->addWidget(PaintBand);
    outer->addWidget(m_content, 1);
    // Lets eventFilter see the content's resizes, so that the card area follows when the window
    // gives it more or less room.
    m_content->installEventFilter(this);
    addStatusBar(*outer);

    addFieldPicker(QStringLiteral("Card fields"), QslFieldCaptions());
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    addCanvas();
    addPrintCanvas(m_content);
    Pic2->hide();

    addSideControls();
    makeTools();
    wireControls();
}

// --- Opening ---------------------------------------------------------------------------

void Form28::Form_Load()
{
    m_g.Report.setUseSelection(false);
    bTrimGuidesOff = false;
    startWaiting();
    // Interim values: StartNewDesign sets its own, and the layout pass at the end of the
    // constructor takes both from the geometry.
    vCardHeight = 5.5;
    vCardWidth = 3.5;
    // Stays set until the first Form_Activate. Until then Form_Deactivate leaves
    // bEndEditingOnLeave alone, so losing the focus while opening does not count as the first
    // departure.
    bAwaitingActivate = true;
    // Taken before the stored card paper replaces prtPaperSize further down, so it holds the value
    // from before this load.
    iSavedPaperSize = qint16(prtPaperSize);
    bEndEditingOnLeave = true;
    iReportGrid = m_g.Reports.ReportGridFormat();
    lStartRecord = 0;
    m_links->restoreMaximizedWindows();
    lBackgroundColour = 16777215;
    bDesignChanged = false;
    const bool tips = m_g.DisplayToolTips;
    Pic1->setToolTip(tips ? QStringLiteral("QSL design canvas") : QString());
    List1->setToolTip(tips ? QStringLiteral("List of QSL fields") : QString());
    Picture1->setToolTip(tips ? QStringLiteral("Color Palette") : QString());
    ActiveBar1->setToolTipsShown(tips);
    loadDefaults();
    ActiveBar1->RecalcLayout();
    placeholders = FieldSources{};
    lReportColumns = {0, 1080, 2304, 3024, 3744, 4464, 5184};
    Pic1->setEditObjects(false);

    // Falls to a new design in two cases: no default script is stored, or the stored one could not
    // be opened. The window therefore comes up with a design either way.
    bool loaded = false;
    if (!m_g.Reports.QSLDefaultScript().isEmpty()) {
        sQSLScript = m_g.Reports.QSLDefaultScript();
        bool force = false;
        loaded = m_printing->OpenQslScript(*this, force);
    }
    if (!loaded) {
        StartNewDesign();
        // StartNewDesign has just written orientation and grid format to the report settings, so
        // the other holders of those settings have to hear of it.
        tellReportSettings();
    }

    showLoadedTools(QStringLiteral(" "));
    // The designer stays usable without contacts: only printing needs them.
    if (LogbookWithoutContacts(m_g.Log.path()))
        notice(QStringLiteral("No log entries have been found."), QMessageBox::Information);
    bFillReport = false;
    iCardExportCount = 1;
    // A stored paper of 0 or less counts as none and leaves prtPaperSize as it is.
    prtPaperSize = m_g.Reports.QSLCardPaper() > 0 ? m_g.Reports.QSLCardPaper() : prtPaperSize;
    bShowPreviewWindow = false;
    endLoad();
}

void Form28::tellReportSettings()
{
    // Without open tables there is nobody to tell, and the call does nothing.
    if (m_g.Tables)
        m_g.Tables->tellReportSettingsSaved(m_g.Reports);
}

void Form28::StartNewDesign()
{
    vCardHeight = 3.5;
    vCardWidth = 5.5;
    m_g.Reports.setQSLPortrait(false);
    bDesignPortrait = false;
    iReportGrid = 1;
    m_g.Reports.setReportGridFormat(2);
    // The canvas size is set here directly because on a first start no layout pass has run yet,
    // while the fields added below are placed by cardPixelsWide, which reads this geometry. At
    // 1440 twips an inch, 5.5 by 3.5 inches gives 7920 by 5040.
    m_geometry.canvas.setSize(QSize(int(1440 * vCardWidth), int(1440 * vCardHeight)));
    Pic1->setFillStyle(1);
    createDesignBitmaps();
    AddFieldObject(0);
    // The ticks only show which fields the design holds. The objects themselves come from the
    // explicit calls: entry 0 before this loop, entries 1 to 4 and the report box after it. A
    // field added to the starting design needs both.
    for (int entry : {0, 1, 2, 3, 4, ReportEntry}) {
        bIgnoreItemCheck = true;
        List1->setTicked(entry, true);
    }
    for (int entry : {1, 2, 3, 4})
        AddFieldObject(entry);
    AddReportObject();
    // Besides setting its own ticks, this lowers bIgnoreItemCheck again, which the loop above
    // raised and did not reset.
    ShowDesignSwitches();
    // Cleared once the starting fields are on the canvas, so that putting them there does not
    // count as a change to the design.
    Pic1->setChanged(false);
    Pic1->CopyBitmap(QString(), QStringLiteral("bitmap2"));
    Pic1->Redraw();
    setCaption(QStringLiteral("QSL Card Designer (Template new)"));
}

void Form28::StartEmptyDesign()
{
    sQSLScript.clear();
    // Brings card and canvas size in line with the orientation setting before the design bitmaps
    // are created below.
    DesignerLayout();
    sTemplateFile.clear();
    lBackgroundColour = 16777215;
    Pic1->setBackColor(16777215);
    createDesignBitmaps();
    Pic1->CopyBitmap(QStringLiteral("bitmap1"), QString());
    // Unticks the field entries with bIgnoreItemCheck raised. The objects go all at once in
    // ClearObjects below, not entry by entry.
    for (int i = 0; i < FieldEntryCount; ++i) {
        bIgnoreItemCheck = true;
        List1->setTicked(i, false);
    }
    bIgnoreItemCheck = false;
    // The switches still say how the card prints.
    ShowDesignSwitches();
    Pic1->ClearObjects();
    Pic1->Redraw();
    Pic1->SelectObject(QString());
    ActiveBar1->setBandVisible(QStringLiteral("Fonts"), false);
    ActiveBar1->RecalcLayout();
    setCaption(QStringLiteral("QSL Card Designer (Template unnamed)"));
    // The report box went with the other objects, so its remembered position is reset just as
    // RemoveReportObject does.
    lReportLeft = lReportTop = 0;
    bDesignChanged = true;
}

void Form28::ShowDesignSwitches()
{
    // The trim guides switch is stored the other way round from its tick: bTrimGuidesOff false
    // shows the entry ticked. The other two switches are shown as they stand.
    for (const auto &[entry, on] :
         {std::pair{NoLinesEntry, bRemoveLines}, std::pair{NoHeadersEntry, bRemoveHeaders},
          std::pair{TrimGuidesEntry, !bTrimGuidesOff}}) {
        bIgnoreItemCheck = true;
        List1->setTicked(entry, on);
    }
    bIgnoreItemCheck = false;
}

// --- Layout -------------------------------------------------------------------------

void Form28::DesignerLayout()
{
    // Moving controls and adjusting the host cause resize events. The flag makes event() and
    // eventFilter() pass those by, and a nested call ends here.
    if (m_inLayout)
        return;
    m_inLayout = true;
    // The current first slot top goes in, and the slots that come out replace cardPrintSlots
    // below, so one pass builds on the value of the pass before.
    m_geometry = LayoutDesigner(m_g.Reports.QSLPortrait(), m_g.Reports.QSLIndexCardV(),
                                m_g.CaptionHeightDelta, cardPrintSlots.lSlot1Top);
    vCardHeight = m_geometry.vCardHeight;
    vCardWidth = m_geometry.vCardWidth;
    cardPrintSlots = m_geometry.printSlots;
    Pic1->ResetView(2, false);
    applyGeometry();
    // The host takes a new design size (another orientation, another field
    // list width), unless it is maximised; the size it opened with is its own.
    if (QWidget *h = host(); m_placed && m_content->minimumSize() != m_designSize) {
        // An empty m_designSize means no design size has been noted yet. The first pass after
        // placement only notes it, and a later pass that finds another size also resizes the host.
        const bool opening = m_designSize.isEmpty();
        m_designSize = m_content->minimumSize();
        if (!opening && !h->isMaximized()) {
            h->adjustSize();
            // adjustSize may have changed the content's size, and the event filter ignored that
            // while m_inLayout was set, so the controls are placed again for the new room.
            applyGeometry();
        }
    }
    m_inLayout = false;
}

void Form28::applyGeometry()
{
    const DesignerGeometry &g = m_geometry;
    const auto px = [this](const QRect &r) { return Pixels(r, m_tppX, m_tppY); };
    // The read-outs need their width right of their place.
    // The field list as wide as its longest entry; the card area and what is
    // beside it move over by what it takes beyond its own place.
    QRect picker = px(g.fieldPicker);
    // With a place of 150 pixels and entries that need 180, the shift is 30: the list grows by 30,
    // and the card area and read-outs move right by 30. Entries that fit give 0, so the list never
    // gets narrower than its design.
    const int shift = std::max(0, List1->widthForEntries() - picker.width());
    picker.setWidth(picker.width() + shift);
    const QPoint over(shift, 0);
    QSize size = px(QRect(0, 0, g.windowWidth, g.windowHeight)).size();
    // The width is the larger of two needs: the design's own width plus the shift, or the right
    // end of the x read-out plus 4 pixels.
    size.setWidth(std::max(size.width() + shift, px(QRect(g.xLabel, QSize())).left() + shift +
                                                     Label1->minimumWidth() + 4));
    m_content->setMinimumSize(size);
    // The room beyond the design goes to the card area; the field list
    // reaches down with it, the palette row and the read-outs follow it.
    const QSize room = m_content->size().expandedTo(size) - size;
    const QPoint down(0, room.height());
    Picture4->setGeometry(px(g.toolPanel).adjusted(0, 0, shift, 0));
    List1->setGeometry(picker.adjusted(0, 0, 0, room.height()));
    Picture3->setGeometry(
        px(g.cardArea).translated(over).adjusted(0, 0, room.width(), room.height()));
    // The canvas keeps the card's size and its place inside the card area. Extra room widens only
    // the ground around it.
    Pic1->setFixedSize(px(g.canvas).size());
    Pic1->move(px(g.canvas).topLeft());
    Shape1->setGeometry(px(g.shadow));
    // Palette, pattern chooser and fill label follow the extra height only. Unlike the card area,
    // they do not move right with the wider list.
    Picture1->move(px(g.palette).topLeft() + down);
    Picture5->move(px(g.chooser).topLeft() + down);
    Label3->move(px(QRect(g.fillLabel, QSize())).topLeft() + down);
    const QPoint readouts = over + QPoint(room.width(), room.height());
    Label1->move(px(QRect(g.xLabel, QSize())).topLeft() + readouts);
    Label2->move(px(QRect(g.yLabel, QSize())).topLeft() + readouts);
    // The Fonts band floats over the top of the card area, 5000 twips wide
    // or as wide as its tools need.
    FontsBand->setFixedWidth(
        std::max(int(std::lround(5000 / m_tppX)), FontsBand->sizeHint().width()));
    FontsBand->move(Picture3->geometry().topLeft() + QPoint(4, 4));
}

double Form28::cardPixelsWide() const
{
    // Left unrounded on purpose of scale: 7920 twips at 15 a pixel give 528.0, and callers that
    // need whole pixels round the result themselves.
    return m_geometry.canvas.width() / m_tppX;
}

double Form28::cardPixelsHigh() const
{
    return m_geometry.canvas.height() / m_tppY;
}

// --- Window, host and placement ------------------------------------------------------------

void Form28::placeWindow()
{
    PlaceDesignerWindow(this, m_g.QSLDesignerLeft, m_g.QSLDesignerTop, m_g.MainWindowWidth,
                        m_g.MainWindowHeight, m_tppX, m_tppY);
}

void Form28::followFrame()
{
    FollowActivation(
        this, [this] { Form_Activate(); }, [this] { Form_Deactivate(); });
    // The window may already be active when the two handlers are connected, and no further
    // activation would then arrive, so the first one is run by hand.
    if (designerActive())
        Form_Activate();
}

bool Form28::event(QEvent *event)
{
    // The layout is put off to the event loop's next turn, so it runs after this resize has been
    // dealt with. With the window as the timer's context, the call is dropped if the window is
    // destroyed first.
    if (event->type() == QEvent::Resize && !m_inLayout && m_placed)
        QTimer::singleShot(0, this, &Form28::DesignerLayout);
    return QWidget::event(event);
}

// --- Activation -------------------------------------------------------------------------

void Form28::Form_Activate()
{
    iReportGrid = m_g.Reports.ReportGridFormat();
    StatusBar1->clearMessage();
    bWasActivated = true;
    QslCardRequest &request = cardRequest();
    if (request.pending()) {
        // List clicks stay ignored from here until the preview has been made, so the flag has to
        // be lowered at the end of this block.
        bIgnoreListClick = true;
        m_printing->LeaveAllLogs(*this);
        // With two or more contacts selected, the cards come from the selection and the request is
        // cleared. With fewer, the request keeps its id, from which the start position is looked
        // up below. The choice is made before OpenQsoSource opens the contacts.
        if (m_links->logSelectionCount() > 1) {
            m_g.Report.setUseSelection(true);
            request.clear();
        }
        m_printing->OpenQsoSource(*this);
        lStartRecord = m_printing->ContactPosition(*this, request.id);
        bShowPreviewWindow = true;
        m_printing->PrintPreview(*this);
        bIgnoreListClick = false;
    }
    UpdateObjectMenus();
    ResetDrawTools();
    UpdateToolButtons();
    ActiveBar1->setChecked(QStringLiteral("tbQSLSelect"), true);
    Pic1->setEditObjects(true);
    Pic1->SelectObject(QString());
    // From now on a departure counts, and the next Form_Deactivate may end the canvas editing.
    bAwaitingActivate = false;
    m_printing->Activated(*this);
    endWaiting();
}

void Form28::Form_Deactivate()
{
    ResetDrawTools();
    // The first departure after opening also ends the canvas editing;
    // coming back turns it on again.
    if (bAwaitingActivate || !bEndEditingOnLeave)
        return;
    bEndEditingOnLeave = false;
    endCanvasEditing();
}

// --- Keys -----------------------------------------------------------------------------------

bool Form28::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // A resize of the content alone changes neither orientation nor card size, so the controls are
    // only placed again from the geometry at hand. The flag covers the minimum size that
    // applyGeometry sets, which can resize the content once more.
    if (watched == m_content && type == QEvent::Resize && !m_inLayout) {
        m_inLayout = true;
        applyGeometry();
        m_inLayout = false;
    }
    // pointerOverPickers stands before the test for Picture3, so it is called for mouse moves over
    // other watched objects too. Swapping the tests would stop that. Editing is switched off only
    // for a move over the card area while the designer is not the active window.
    if (type == QEvent::MouseMove && !pointerOverPickers(watched) && watched == Picture3 &&
        !designerActive())
        Pic1->setEditObjects(false);
    return QWidget::eventFilter(watched, event);
}

void Form28::mousePressEvent(QMouseEvent *event)
{
    // The window's own right button: on its bare ground, not on a control
    // that handed the press on.
    const QWidget *under = childAt(event->position().toPoint());
    const bool bare =
        !under || under == m_content || under->objectName() == QLatin1String("PrintPreviewPage");
    if (event->button() == Qt::RightButton && bare)
        m_printing->ShowContactMenu(*this, event->globalPosition().toPoint());
    QWidget::mousePressEvent(event);
}

// --- Closing ------------------------------------------------------------------------------

bool Form28::Form_QueryUnload()
{
    // A designer that stays open keeps its paper and the log window's request.
    if (!savedOrLet(QStringLiteral("Save QSL Design Changes?"),
                    QStringLiteral("The QSL design was not saved, so the designer stays open.")))
        return false;
    // The paper is read while the preview is still there. ClosePreview comes near the end for that
    // reason.
    m_g.Reports.setQSLCardPaper(m_printing->PreviewPaperSize(*this));
    cardRequest().clear();
    // The template in use becomes the script that the next opening loads. An unnamed design leaves
    // this empty, and the next opening then starts a new design.
    m_g.Reports.setQSLDefaultScript(sTemplateFile);
    dropScratchPicture();
    keepPlace(m_g.QSLDesignerLeft, m_g.QSLDesignerTop);
    m_printing->ClosePreview(*this);
    bShowPreviewWindow = false;
    return true;
}

// --- Called by name ----------------------------------------------------------------------

void Form28::OpenQslScript(bool force)
{
    m_printing->OpenQslScript(*this, force);
}

void Form28::ShowPrinterDialog(const QString &control)
{
    m_printing->ShowPrinterDialog(*this, control);
}

int Form28::paperOfPrt()
{
    // A preview paper of 0 or less is reported as 1, so a comparison with the printer setup has a
    // real paper code on both sides.
    return CardPaperCode(m_printing->PreviewPaperSize(*this));
}

// The main window's Print Preview takes the designer's own preview road.
void Form28::PrintmeCard()
{
    DesignerToolClick(QStringLiteral("miPrintpreview"));
}

} // namespace velorin::designers::qsl
