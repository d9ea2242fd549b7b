/*
 * Draws the tuner and turns clicks, wheel, keys and typed text into frequency requests, which go
 * out through m_links or wait in the pending fields of the radio record. A 200 ms tick reads that
 * record back and moves pointers, boxes and pad marks when the radio's state has changed. Tools
 * are found by object name, so names tie the bars, the menu and the command methods together.
 * Controls have to exist before the bars and dial pictures that use them. The dial segment,
 * bandspread band and pointer position are shared by the click, wheel, key and tick paths.
 */
#include "main/radio/tuner/tunerwindow.h"

#include "main/canvas/canvascontrol.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/busypointer.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/returnpressesbuttons.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/radio/tuner/dialart.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <initializer_list>
#include <utility>

namespace velorin::radio::tuner {

QString TimeServerName(const Globals &g)
{
    // No settings store and a blank setting both end in the public pool.
    const QString named =
        g.Settings ? StoredSetting(*g.Settings, QStringLiteral("TimeServer")).trimmed() : QString();
    return named.isEmpty() ? QStringLiteral("pool.ntp.org") : named;
}

namespace {

// A control's font at a layout's point size.
void SetPointSize(QWidget &w, double points)
{
    QFont f = w.font();
    f.setPointSizeF(points);
    w.setFont(f);
}

// A tool of the window's bars: its object name, caption and tooltip.
struct ToolSpec
{
    const char *name;
    const char *caption;
    const char *tip;
    bool checkable;
};

// One name serves both dials, as each canvas keeps its own pictures and objects.
const QString PointerName = QStringLiteral("bmpPointer");
const QString MarkerAttributes = QStringLiteral("Transparent=1;ObjectBorder=0;Mask=0");

// Pixels of a length designed in twips at 15 twips per pixel.
int Px(double twips)
{
    // 370 twips give 24.67 and so 25 pixels; halves round away from zero.
    return int(std::lround(twips / 15.0));
}

// A clickable sign on the coverage dial. Its place is in dial pixels and its frequency in 10 Hz
// units. beaconOffset is added to the beacon clock's base slot to find the beacon now sending on
// that band.
struct Marker
{
    const char *name;
    int left, top;
    qint32 frequency;
    int beaconOffset; // -1 for a time station
};
// Signs are 16 pixels wide and centred on their frequency: 2500 kHz is pixel (2500 - 1080) / 5 =
// 284 of segment 3, and 284 - 8 = 276. The top is 50 times the segment number less one. Changing a
// scale in CoverageScales means working these places out again.
constexpr Marker kClocks[] = {{"wwv1", 276, 100, 250000, -1},
                              {"wwv2", 141, 150, 500000, -1},
                              {"wwv3", 391, 150, 1000000, -1},
                              {"wwv4", 217, 200, 1500000, -1},
                              {"wwv5", 417, 200, 2000000, -1}};
// Offsets count round 18 slots, so 17 is one slot back from the beacon on 14 MHz, 16 is two back,
// and so on.
constexpr Marker kBeacons[] = {{"beacon14", 181, 200, 1410000, 0},
                               {"beacon18", 341, 200, 1811000, 17},
                               {"beacon21", 63, 250, 2115000, 16},
                               {"beacon24", 214, 250, 2493000, 15},
                               {"beacon28", 345, 250, 2820000, 14}};

// keypadCommand makes the mode from the tool's name: without "pad" and the small x, "padLSBx"
// becomes "lsb". Renaming a tool therefore changes the mode that is commanded.
const QStringList ModeTools = {QStringLiteral("padLSBx"), QStringLiteral("padUSBx"),
                               QStringLiteral("padCW"),   QStringLiteral("padRTTY"),
                               QStringLiteral("padAM"),   QStringLiteral("padFM"),
                               QStringLiteral("padPKT")};

// Docking areas as the setting stores them; 1 is the row the layouts reserve.
int AreaCode(Qt::ToolBarArea area)
{
    switch (area) {
    case Qt::BottomToolBarArea:
        return 2;
    case Qt::LeftToolBarArea:
        return 3;
    case Qt::RightToolBarArea:
        return 4;
    // Covers the top area and whatever else may be reported. The code says nothing about floating,
    // so a caller that cares has to ask the bar itself.
    default:
        return 1;
    }
}

Qt::ToolBarArea AreaOf(int code)
{
    switch (code) {
    case 2:
        return Qt::BottomToolBarArea;
    case 3:
        return Qt::LeftToolBarArea;
    case 4:
        return Qt::RightToolBarArea;
    // An unknown code, such as one read from a garbled setting, docks the bar at the top.
    default:
        return Qt::TopToolBarArea;
    }
}

// A button per tool of `bar`, `columns` to a row, each click handed to
// `clicked` with its tool.
void LayToolsInRows(QWidget &bar, int columns, const std::function<void(QAction *)> &clicked)
{
    auto *grid = new QGridLayout(&bar);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(1);
    // Read once, so the tools have to be added before the rows are laid.
    const QList<QAction *> tools = bar.actions();
    for (qsizetype i = 0; i < tools.size(); ++i) {
        QAction *a = tools[i];
        auto *b = new QToolButton(&bar);
        // The button takes caption, tooltip and check mark from its tool, so later changes go to
        // the tool and show here.
        b->setDefaultAction(a);
        b->setAutoRaise(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Rows and columns count from 0: with three columns, the tool at i = 4 goes to row 1,
        // column 1.
        grid->addWidget(b, int(i / columns), int(i % columns));
        // triggered follows a click but not setChecked, so marks can be set from code without
        // running the command again. With the bar as context, the connection ends when the bar
        // does.
        QObject::connect(a, &QAction::triggered, &bar, [a, clicked] { clicked(a); });
    }
}

} // namespace

CoverageOverlays &SessionOverlays()
{
    // One set for the whole program: a tuner window closed and opened again shows the same
    // overlays. The ham band overlay is not among them; its flag is in m_g.Tuner.
    static CoverageOverlays overlays;
    return overlays;
}

TunerWindow::TunerWindow(Globals &g, std::unique_ptr<TunerLinks> links, bool outside,
                         QWidget *parent)
    : QMainWindow(parent), m_g(g), m_links(std::move(links)), m_outside(outside)
{
    DebugTrace(QStringLiteral("Tuner initialize"));
    DebugTrace(QStringLiteral("Tuner Load"));
    // Loading the dial pictures holds the window a moment.
    const BusyPointer busy;
    setObjectName(QStringLiteral("Tuner"));
    setWindowTitle(QStringLiteral("Tuner"));
    buildControls();
    buildToolbars();
    loadDials();
    bSmallSize = m_g.Tuner.tunerSizeSmall();
    // Meter only wins over small; 1 is the large layout.
    iTunerSize = m_g.Tuner.tunerMeterOnly() ? 3 : (bSmallSize ? 2 : 1);
    const CurrentRadio &r = WritableRig(m_g);
    // With split on, a window that is not outside follows the sub frequency, while the outside one
    // stays with the main frequency. tick makes the same choice for later reports.
    PlaceCoveragePointer(!m_outside && r.bSplitOn ? r.lSplitFrequency : r.lFrequency);
    // Comes after the pointer has been placed: each of these calls takes the pointer off and puts
    // it back where it stood, above the markers.
    ShowWWVMarkers();
    ShowBeaconMarkers();
    // The placement above has set the highlighted segment and the bandspread band, which these two
    // read.
    repaintCoverage();
    repaintBandspread();
    tool(QStringLiteral("cHamBands"))->setChecked(m_g.Tuner.form4HamBands());
    tool(QStringLiteral("cWWV"))->setChecked(SessionOverlays().wwv);
    tool(QStringLiteral("cBeacons"))->setChecked(SessionOverlays().beacons);
    tool(QStringLiteral("cBroadcast"))->setChecked(SessionOverlays().broadcast);
    if (m_g.DisplayToolTips) {
        Command3->setToolTip(QStringLiteral("Compress/Enlarge window"));
        FreqLabel->setToolTip(QStringLiteral("Main (A) VFO Frequency"));
        SplitFrequencyLabel->setToolTip(QStringLiteral("Sub (B) VFO Frequency"));
        Pic1->setToolTip(QStringLiteral("Signal Strength Meter"));
        Pic2->setToolTip(QStringLiteral("General Coverage Tuning Dial"));
        Pic3->setToolTip(QStringLiteral("Bandspread Tuning Dial for Ham bands"));
    }
    // Has to come before the size is applied, since the height depends on whether a pad sits in
    // the top row.
    restorePads();
    if (!m_g.Tuner.tunerShowToolbars())
        for (QToolBar *bar : {padMode, padSplit, padKeyPad})
            bar->hide();
    // ApplyTunerSize writes a corrected value back, so it is given a copy of the stored size. A
    // value below 1 shows no layout and leaves m_layout empty.
    qint16 size = m_g.Tuner.tunerSize();
    ApplyTunerSize(size);
    // Started last, as tick uses the boxes, dials and tools made above.
    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &TunerWindow::tick);
    Timer1->start();
    DebugTrace(QStringLiteral("End tuner load"));
}

TunerWindow::~TunerWindow() = default;

QAction *TunerWindow::tool(const QString &name) const
{
    // Searches the whole window, bars and menu included, and gives null for an unknown name. Two
    // tools of the same name could not be told apart.
    return findChild<QAction *>(name);
}

void TunerWindow::buildControls()
{
    m_area = new QWidget(this);
    setCentralWidget(m_area);
    auto pic = [this](const char *name, int w, int h) {
        auto *p = new canvas::Pic(m_area);
        p->setObjectName(QLatin1String(name));
        p->setFrameShape(QFrame::NoFrame);
        p->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        p->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        p->resize(w, h);
        // In a scrolling view the wheel arrives at the viewport and not at the view itself, so the
        // filter has to sit there.
        p->viewport()->installEventFilter(this);
        return p;
    };
    Pic1 = pic("Pic1", 247, 132);
    Pic2 = pic("Pic2", 450, 370);
    Pic3 = pic("Pic3", 600, 50);
    auto box = [this](const char *name, const QColor &fore, double points) {
        auto *e = new QLineEdit(m_area);
        e->setObjectName(QLatin1String(name));
        e->setStyleSheet(
            QStringLiteral("QLineEdit { background: rgb(64,64,0); color: %1; }").arg(fore.name()));
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(points);
        e->setFont(f);
        // The filter serves the wheel over the box, the selection when focus arrives and the entry
        // when it moves on.
        e->installEventFilter(this);
        return e;
    };
    FreqLabel = box("FreqLabel", QColor(255, 255, 0), 21.75);
    SplitFrequencyLabel = box("SplitFrequencyLabel", QColor(255, 128, 0), 15.75);
    // Enter tunes; so does the focus moving on to another control of this
    // window (not a click into another window).
    connect(FreqLabel, &QLineEdit::returnPressed, this, &TunerWindow::mainEntry);
    connect(SplitFrequencyLabel, &QLineEdit::returnPressed, this, &TunerWindow::subEntry);
    // Takes the focus after a click on the coverage dial, so that it does not rest in an entry
    // box. showLayout moves it out of sight.
    Text1 = new QLineEdit(m_area);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->installEventFilter(this);
    auto button = [this](const char *name, const char *caption) {
        auto *b = NamedChild<QPushButton>(name, caption, m_area);
        b->installEventFilter(this);
        // Both buttons do the same step, with the size in use remembered first.
        connect(b, &QPushButton::clicked, this, [this] { stepSize(true); });
        return b;
    };
    Command1 = button("Command1", ">>");
    Command3 = button("Command3", "<<");
    Label2 = NamedChild<QLabel>("Label2", "Main", m_area);
    Label3 = NamedChild<QLabel>("Label3", "Sub", m_area);
    Label4 = NamedChild<QLabel>("Label4", "", m_area);
    Label5 = NamedChild<QLabel>("Label5", "Beacon", m_area);
    Label6 = NamedChild<QLabel>("Label6", "", m_area);
    Label7 = NamedChild<QLabel>("Label7", "", m_area);
    // Action 2 opens the menu here, as it does on the two dials.
    connect(Pic1, &canvas::Pic::MouseAction, this, [this](int action, int, int, int) {
        if (action == 2)
            puRightMenu->popup(QCursor::pos());
    });
    connect(Pic2, &canvas::Pic::MouseAction, this,
            [this](int action, int, int x, int y) { coverageMouse(action, x, y); });
    connect(Pic3, &canvas::Pic::MouseAction, this,
            [this](int action, int, int x, int y) { bandspreadMouse(action, x, y); });
    connect(Pic2, &canvas::Pic::Repaint, this, &TunerWindow::repaintCoverage);
    connect(Pic3, &canvas::Pic::Repaint, this, &TunerWindow::repaintBandspread);
}

void TunerWindow::buildToolbars()
{
    auto bar = [this](const char *name, const char *caption) {
        return NamedChild<QToolBar>(name, caption, this);
    };
    auto addTool = [this](QWidget *b, const QString &name, const QString &caption,
                          const QString &tip, bool checkable) {
        QAction *a = b->addAction(caption);
        // tool() and the command methods go by this name, so the caption can change freely.
        a->setObjectName(name);
        a->setCheckable(checkable);
        if (m_g.DisplayToolTips)
            a->setToolTip(tip);
        return a;
    };
    auto addTools = [&addTool](QWidget *b, std::initializer_list<ToolSpec> tools) {
        for (const ToolSpec &t : tools)
            addTool(b, QLatin1String(t.name), QLatin1String(t.caption), QLatin1String(t.tip),
                    t.checkable);
    };
    padKeyPad = bar("padKeyPad", "Band");
    // Built from the same table that keypadCommand searches, so a tool and its target stay
    // together.
    for (const BandPad &p : BandPads())
        addTool(padKeyPad, QLatin1String(p.tool), QLatin1String(p.caption),
                QLatin1String(p.tooltip), true);
    padSplit = bar("padSplit", "Split");
    addTools(padSplit, {{"splitNone", "None", "No split", true},
                        {"splitM1", "-1 kHz", "Sub VFO 1 kHz below Main", false},
                        {"splitZero", "Zero", "Split with Sub equal to Main Frequency", false},
                        {"splitP1", "+1 kHz", "Sub VFO 1 kHz above Main", false}});
    padMode = bar("padMode", "Mode");
    addTools(padMode, {{"padLSBx", "LSB", "Lower Sideband", true},
                       {"padUSBx", "USB", "Upper Sideband", true},
                       {"padCW", "CW", "Morse Code", true},
                       {"padRTTY", "RTTY", "Radio Teletype", true},
                       {"padAM", "AM", "Amplitude Modulation", true},
                       {"padFM", "FM", "Frequency Modulation", true},
                       {"padPKT", "PKT", "Packet", true}});
    for (QToolBar *b : {padKeyPad, padSplit, padMode}) {
        // One handler serves the three pads and tells their tools apart by name, so a name may
        // occur on one pad only.
        connect(b, &QToolBar::actionTriggered, this,
                [this](QAction *a) { keypadCommand(a->objectName()); });
        // Comes when a pad starts to float or is docked. The flag is worked out afresh over the
        // three pads, since a single one docked in the top row is enough to need that row's
        // height.
        connect(b, &QToolBar::topLevelChanged, this, [this] {
            bNoPadInArea1 = true;
            for (QToolBar *p : {padKeyPad, padSplit, padMode})
                if (AreaCode(toolBarArea(p)) == 1 && !p->isFloating())
                    bNoPadInArea1 = false;
            // A minimised or maximised frame keeps its size; the flag is still up to date for the
            // next layout.
            if (!(host()->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
                ApplyTunerSize(iTunerSize);
        });
    }
    // The dial's tool bars hold their tools in rows, as their places beside
    // the dials do: a one-row bar would hide the last ones behind an arrow.
    ActiveBar2 = NamedChild<QWidget>("ActiveBar2", m_area);
    addTools(ActiveBar2, {{"cHamBands", "Ham Bands", "Show ham bands (red line)", true},
                          {"cBroadcast", "Broadcast", "Show broadcast bands (green line)", true},
                          {"cAll", "All", "Show all markers", false},
                          {"cWWV", "WWV", "Show WWV stations (yellow clocks)", true},
                          {"cBeacons", "Beacons", "Show DX beacons (yellow markers)", true},
                          {"cClear", "Clear", "Remove all markers", false}});
    LayToolsInRows(*ActiveBar2, 3, [this](QAction *a) { overlayTool(a->objectName()); });
    ActiveBar3 = NamedChild<QWidget>("ActiveBar3", m_area);
    addTools(ActiveBar3, {{"cUp", "Up", "Go to next higher band", false},
                          {"cDown", "Down", "Go to next lower band", false}});
    // One column puts Up above Down.
    LayToolsInRows(*ActiveBar3, 1, [this](QAction *a) { bandStep(a->objectName()); });
    for (QWidget *b :
         std::initializer_list<QWidget *>{padKeyPad, padSplit, padMode, ActiveBar2, ActiveBar3})
        ShowBarToolTips(m_g.DisplayToolTips, *b);
    puRightMenu = new QMenu(QStringLiteral("Context Menu"), this);
    puRightMenu->setObjectName(QStringLiteral("puRightMenu"));
    const char *items[][2] = {{"tbSize", "Size"},
                              {"tbOutside", "Outside"},
                              {"tbToolbars", "Toolbars"},
                              {"tbrReset", "Reset Toolbars"}};
    for (const auto &i : items) {
        QAction *a = puRightMenu->addAction(QLatin1String(i[1]));
        a->setObjectName(QLatin1String(i[0]));
    }
    tool(QStringLiteral("tbOutside"))->setCheckable(true);
    tool(QStringLiteral("tbToolbars"))->setCheckable(true);
    // Qt flips a checkable item at each click, so the marks are set from the kept state whenever
    // the menu opens.
    connect(puRightMenu, &QMenu::aboutToShow, this, [this] {
        tool(QStringLiteral("tbToolbars"))->setChecked(m_g.Tuner.tunerShowToolbars());
        tool(QStringLiteral("tbOutside"))->setChecked(m_g.outside().text().contains(u"|4|"));
    });
    connect(puRightMenu, &QMenu::triggered, this,
            [this](QAction *a) { menuCommand(a->objectName()); });
}

void TunerWindow::loadDials()
{
    // With 9 bits of colour or more the pointer object is 7 by 350 pixels, otherwise 6 by 300. The
    // picture is chosen by the same flag, so the two have to change together.
    const bool deep = Pic2->ColorDepth() >= 9;
    Pic1->SetBitmap(QStringLiteral("bmpDevice"), MeterFacePicture());
    Pic1->CreateBitmap(QString(), 247, 132);
    installEventFilter(this);
    new WindowKeyPreview(this, *this);
    // The size buttons are the window's only buttons: Return presses the one
    // in focus, and a release the window leaves goes on to the control.
    LetReturnPressButtons(this);
    MarkPassesItsOwnKeyReleases(*this);
    // The Tuner takes the wheel from the band spotter and the keyboard focus
    // goes to the size button on the next tick.
    connect(new ActivationWatch(this), &ActivationWatch::activated, this, [this] {
        m_g.BandSpotters.setActive(false);
        bRefocus = true;
    });
    Pic1->CopyBitmap(QStringLiteral("bmpDevice"), QString());
    // The needle runs from 0 to 500 and tick feeds it twice the signal level, so a level of 250 is
    // full scale.
    Pic1->CreateGauge(QStringLiteral("gauMeter"), QStringLiteral("bmpDevice"),
                      QStringLiteral("Left=0;Top=0;X=123;Y=125;Length=100;MinValue=0;"
                                     "MaxValue=500;MinAngle=145;MaxAngle=35;ForeColor=255;"
                                     "PenWidth=2"),
                      QString());
    Pic2->CreateBitmap(QString(), 450, 370);
    Pic2->SetBitmap(QStringLiteral("scale"), CoverageScalePicture());
    // repaintCoverage puts the same names together from iDialSegment, so the numbers have to match
    // the scales.
    for (int n = 1; n <= 7; ++n)
        Pic2->SetBitmap(QStringLiteral("band") + QString::number(n), CoverageStripPicture(n));
    Pic2->SetBitmap(QStringLiteral("hambands"), HamBandsOverlay());
    Pic2->SetBitmap(QStringLiteral("broadcast"), BroadcastOverlay());
    Pic2->SetBitmap(PointerName, CoveragePointerPicture(deep));
    for (const Marker &m : kClocks)
        Pic2->SetBitmap(QLatin1String(m.name), ClockMarkerPicture());
    Pic2->SetBitmap(QStringLiteral("wwv6"), ClockMarkerPicture());
    for (const Marker &m : kBeacons)
        Pic2->SetBitmap(QLatin1String(m.name), BeaconMarkerPicture());
    // Refers to the picture set just above. Left 90 is a first place, until PlaceCoveragePointer
    // moves the pointer.
    Pic2->AddObject(PointerName, 1, 90, 0, deep ? 7 : 6, deep ? 350 : 300, QString(),
                    MarkerAttributes);
    Pic3->CreateBitmap(QString(), 600, 50);
    Pic3->SetBitmap(PointerName, BandspreadPointerPicture());
    Pic3->AddObject(PointerName, 1, 90, 0, 4, 50, QString(), MarkerAttributes);
    // The pointer waits here until a frequency on one of the bandspread segments is placed.
    Pic3->SetObjectLeft(PointerName, 100);
}

// --- Dials ---

void TunerWindow::repaintCoverage()
{
    // Drawn from back to front: scale, overlays, then the strip of the highlighted segment.
    // Pointer and markers are canvas objects and are not drawn here.
    Pic2->CopyBitmap(QStringLiteral("scale"), QString());
    if (m_g.Tuner.form4HamBands())
        Pic2->DrawBitmapTransparent(QStringLiteral("hambands"), 0, 0);
    if (SessionOverlays().broadcast)
        Pic2->DrawBitmapTransparent(QStringLiteral("broadcast"), 0, 0);
    // 0 means no highlight, and the test also guards the table index.
    if (iDialSegment >= 1 && iDialSegment <= 7) {
        const CoverageScale &s = CoverageScales()[size_t(iDialSegment - 1)];
        Pic2->DrawBitmap(QStringLiteral("band") + QString::number(iDialSegment), s.stripX,
                         s.stripY);
    }
    Pic2->ShowBitmap(QString());
}

void TunerWindow::repaintBandspread()
{
    // Before any segment was chosen the dial shows 20 m.
    const BandspreadSegment *s = BandspreadSegmentForCode(iBandspreadBand ? iBandspreadBand : 20);
    if (!s)
        return;
    // Set again at each repaint under one name, because the picture depends on the segment shown.
    Pic3->SetBitmap(QStringLiteral("bandspread"), BandspreadPictureFor(m_g.DataPath, *s));
    Pic3->CopyBitmap(QStringLiteral("bandspread"), QString());
    Pic3->ShowBitmap(QString());
}

void TunerWindow::PlaceCoveragePointer(qint32 frequency)
{
    const CoveragePlacement p = PlaceOnCoverage(frequency);
    // Above 149 MHz both dials keep what they last showed.
    if (p.ignored)
        return;
    iDialSegment = 0;
    // Below 1 kHz the bandspread dial is left out, so it keeps its band and pointer. lPointerPixel
    // stays as well.
    if (p.zero) {
        iDialSegment = iPointerSegment = 5;
        iPointerOffset = 100;
        Pic2->SetObjectLeft(PointerName, 100);
        Pic2->Redraw();
        return;
    }
    iDialSegment = p.segment;
    // The pointer's line lies 2 pixels right of its picture's edge: for 1402500 the pixel is 186
    // and the left becomes 184. An unchanged pixel is not moved or redrawn, which spares work on
    // small frequency changes.
    if (p.pixel != lPointerPixel) {
        Pic2->SetObjectLeft(PointerName, p.pixel - 2);
        Pic2->Redraw();
    }
    lPointerPixel = iPointerOffset = p.pixel;
    iPointerSegment = iDialSegment;
    // The second dial follows with the rounded kHz, so one report moves both.
    PlaceBandspreadPointer(p.khz);
}

void TunerWindow::PlaceBandspreadPointer(qint32 khz)
{
    const BandspreadSegment *s = BandspreadSegmentForKhz(khz);
    if (!s) {
        // Off the segments the dial falls back to 20 m with its pointer left alone.
        // iBandspreadIndex also stays, so Up and Down go on from the last segment.
        iBandspreadBand = 20;
        return;
    }
    iBandspreadBand = s->bandCode;
    // At 1 kHz per pixel, 14025 lies 75 pixels from the origin 13950, which puts the picture's
    // left at 73.
    Pic3->SetObjectLeft(PointerName, khz - s->originKhz - 2);
    Pic3->Redraw();
    iBandspreadIndex = s->index;
    // 28c and 28d name no pad, so the mark set before them stays.
    if (!s->pad.isEmpty())
        UpdateFreqPad(s->pad);
}

void TunerWindow::TuneCoverageDial(int segment, int x)
{
    CurrentRadio &r = WritableRig(m_g);
    // Times 100 turns kHz into 10 Hz units: pixel 186 of segment 5 gives 1402500. The target stays
    // pending after the send, and windowKeyReleased sends it again as long as it is above 0.
    r.lPendingFrequency = CoverageKhzAt(segment, x) * 100;
    m_links->setFrequencyDirect(r.lPendingFrequency);
    iPointerOffset = x;
    iPointerSegment = segment;
}

void TunerWindow::TuneBandspreadSegment()
{
    CurrentRadio &r = WritableRig(m_g);
    // Raises a request; split is not switched off at this point.
    if (r.bSplitOn)
        r.bEndSplitPending = true;
    // Past the last segment no target is taken: a dial target still waiting
    // for the radio's report goes out again (with none, only the mode does).
    if (BandspreadSegmentByIndex(iBandspreadIndex))
        r.lPendingFrequency = SegmentTarget(m_g.LastBandFrequency, iBandspreadIndex);
    m_links->setFrequencyDirect(r.lPendingFrequency);
    // Cleared at once, or the next key release would send the same target again.
    r.lPendingFrequency = 0;
}

void TunerWindow::coverageMouse(int action, int x, int y)
{
    // Any mouse action drops the highlight; a click on a scale sets it again further down.
    iDialSegment = 0;
    if (action == 2) {
        puRightMenu->popup(QCursor::pos());
        return;
    }
    if (action != 3)
        return;
    CurrentRadio &r = WritableRig(m_g);
    // The next tick turns this into a focus change, if the window is still the active one.
    bRefocus = true;
    startTuningClick();
    // Off for each tuning click; beaconMarkerClicked turns it on again when a beacon was hit.
    bBeaconMode = false;
    const QString hit = Pic2->ObjectAt(x, y);
    const Marker *marker = nullptr;
    // The arrays become plain pointers in this list and lose their length, so the 5 below has to
    // match both tables.
    for (const auto *group : {kClocks, kBeacons})
        for (int i = 0; i < 5; ++i)
            if (hit == QLatin1String(group[i].name))
                marker = &group[i];
    if (marker) {
        // Time stations carry -1 and are tuned without the beacon display.
        if (marker->beaconOffset >= 0)
            beaconMarkerClicked(qint16(marker->beaconOffset));
        r.lPendingFrequency = marker->frequency;
        m_links->setFrequencyDirect(marker->frequency);
    } else {
        Pic2->SetObjectLeft(PointerName, x - 2);
        Pic2->Redraw();
        // The segment clicked is highlighted by the next repaint, not this one.
        const int segment = CoverageSegmentOfRow(y);
        // A row outside the dial gives 0, which leaves the highlight off and sends nothing.
        iDialSegment = segment;
        if (segment != 0) {
            TuneCoverageDial(segment, x);
            // Replaces the x that TuneCoverageDial stored with the pointer's left edge.
            iPointerOffset = x - 2;
        }
    }
    // Passed on after the branches above have settled the mode. While the watch is on, tick leaves
    // bBeaconMode and the beacon label standing when the frequency changes.
    m_g.SpotList->setBeaconWatch(bBeaconMode);
    Text1->setFocus();
}

void TunerWindow::beaconMarkerClicked(qint16 offset)
{
    bBeaconMode = true;
    iBeaconBand = offset;
    m_links->setBeaconBandOffset(offset);
    // The neighbours stay blank until the next BeaconChange fills them in.
    Label6->clear();
    Label7->clear();
    // The beacon sending now on that band: its call and entity.
    const qint16 slot = qint16(m_links->beaconBaseSlot() + offset);
    // Field 1 is the call, as BeaconChange also reads it for the neighbours, and field 2 the
    // entity.
    const auto field = [this, slot](qint16 f) { return m_links->beaconData(slot, f); };
    Label4->setText(field(1) + QLatin1Char(' ') + field(2));
}

void TunerWindow::cmnWeb_NewLocalTime(const QString &value)
{
    // Text that gives no number above 0 is ignored. With a beacon chosen, its band offset is
    // handed over again after the new time.
    if (value.trimmed().toDouble() > 0 && bBeaconMode)
        m_links->setBeaconBandOffset(iBeaconBand);
}

void TunerWindow::BeaconChange(const QString &slot, const QString &callsign, const QString &entity)
{
    QAction *beacons = tool(QStringLiteral("cBeacons"));
    // Without beacon markers or a chosen beacon the labels go blank, so no old call stays on view
    // once another frequency was clicked.
    if (!beacons || !beacons->isChecked() || !bBeaconMode) {
        Label7->clear();
        Label6->clear();
        Label4->clear();
        return;
    }
    const BeaconNeighbours n = BeaconNeighboursOf(slot);
    const auto call = [this](qint16 at) { return m_links->beaconData(at, 1); };
    Label6->setText(call(n.previous));
    // The beacon now sending is shown with its slot number in brackets, between the calls before
    // and after it.
    Label4->setText(callsign + QLatin1Char(' ') + entity + QStringLiteral(" (") + slot.trimmed() +
                    QLatin1Char(')'));
    Label7->setText(call(n.next));
}

// What every tuning click on either dial does first: the main frequency is
// the one tuned, the second receiver goes off and split ends.
void TunerWindow::startTuningClick()
{
    CurrentRadio &r = WritableRig(m_g);
    r.bTunedOnMain = true;
    r.bModemTuning = false;
    if (m_g.EnableDualReceiver)
        m_links->setRxDual(QStringLiteral("OFF"));
    // A request flag as in TuneBandspreadSegment, but raised here whether split is on or not.
    r.bEndSplitPending = true;
}

void TunerWindow::bandspreadMouse(int action, int x, int y)
{
    CurrentRadio &r = WritableRig(m_g);
    // Until the radio has reported a frequency the dial takes no click, not even for the menu.
    if (r.lFrequency == 0)
        return;
    if (action == 2) {
        puRightMenu->popup(QCursor::pos());
        return;
    }
    if (action != 3)
        return;
    m_g.DigitalMode->setWindowActive(false);
    startTuningClick();
    // Read before PlaceBandspreadPointer below, which may change the band.
    iDialSegment = CoverageSegmentOfBand(iBandspreadBand);
    if (const BandspreadSegment *s = BandspreadSegmentForCode(iBandspreadBand)) {
        // Pixel 75 of the 20 m dial is 13950 + 75 = 14025 kHz.
        const qint32 khz = s->originKhz + x;
        // May pass to a neighbour: pixel 560 of 28a is 28510 kHz, which belongs to 28b. s stays
        // valid, as it points into the static table.
        PlaceBandspreadPointer(khz);
        m_links->setFrequencyDirect(khz * 100);
        // Filed under the slot of the frequency itself, which need not be that of the segment
        // clicked. A frequency without a slot is not stored.
        StoreBandMemory(m_g.LastBandFrequency, khz * 100);
    }
    Pic3->Redraw();
    bRefocus = true;
}

// Shows or removes one group of markers, then puts the pointer back on top.
template <std::size_t N>
void ShowMarkerGroup(canvas::Pic &pic, const Marker (&group)[N], bool shown, int pointerOffset)
{
    // The pointer comes back where it stood: the offset names the pixel of
    // the frequency, two right of the pointer's left after a radio report.
    if (const int at = pic.ObjectIndex(PointerName))
        pointerOffset = pic.ObjectLeft(at);
    // Taken off first and added after the markers, because the order of adding decides what lies
    // on top.
    pic.DeleteObject(PointerName);
    // The canvas keeps an object per AddObject: a group shown again (All
    // over WWV) would otherwise be doubled and outlive Clear.
    for (const Marker &m : group) {
        pic.DeleteObject(QLatin1String(m.name));
        if (shown)
            pic.AddObject(QLatin1String(m.name), 1, m.left, m.top, 16, 16, QString(),
                          MarkerAttributes);
    }
    // The size is read from the picture, since loadDials chose between two of them.
    const QImage pointer = pic.bitmap(PointerName);
    pic.AddObject(PointerName, 1, 90, 0, pointer.width(), pointer.height(), QString(),
                  MarkerAttributes);
    // AddObject put the pointer at 90, so it has to be moved back to where it stood.
    pic.SetObjectLeft(PointerName, pointerOffset);
}

void TunerWindow::ShowWWVMarkers()
{
    ShowMarkerGroup(*Pic2, kClocks, SessionOverlays().wwv, iPointerOffset);
}

void TunerWindow::ShowBeaconMarkers()
{
    ShowMarkerGroup(*Pic2, kBeacons, SessionOverlays().beacons, iPointerOffset);
}

void TunerWindow::overlayTool(const QString &name)
{
    CoverageOverlays &o = SessionOverlays();
    // Flips the flag and then sets the mark from it, whatever the click has already done to the
    // mark. The flag is the state that counts.
    auto toggle = [this](const char *toolName, bool &flag) {
        QAction *a = tool(QLatin1String(toolName));
        flag = !flag;
        a->setChecked(flag);
    };
    if (name == QLatin1String("cHamBands")) {
        m_g.Tuner.setForm4HamBands(!m_g.Tuner.form4HamBands());
        tool(QStringLiteral("cHamBands"))->setChecked(m_g.Tuner.form4HamBands());
    } else if (name == QLatin1String("cBroadcast")) {
        toggle("cBroadcast", o.broadcast);
    } else if (name == QLatin1String("cWWV")) {
        toggle("cWWV", o.wwv);
        ShowWWVMarkers();
    } else if (name == QLatin1String("cBeacons")) {
        // Switching the beacons on may first set the clock by a time server.
        if (!o.beacons && m_links->online() && m_g.TimeAutoUpdate && m_g.TimeAtBeacon)
            m_links->startTimeFind(TimeServerName(m_g));
        // Has to follow the test above, which needs the flag as it was before the click.
        toggle("cBeacons", o.beacons);
        ShowBeaconMarkers();
    } else if (name == QLatin1String("cAll") || name == QLatin1String("cClear")) {
        const bool on = name == QLatin1String("cAll");
        // The flags are set first, as both Show methods further down read them.
        o.broadcast = o.wwv = o.beacons = on;
        m_g.Tuner.setForm4HamBands(on);
        for (const char *t : {"cHamBands", "cBroadcast", "cWWV", "cBeacons"})
            tool(QLatin1String(t))->setChecked(on);
        ShowBeaconMarkers();
        ShowWWVMarkers();
    } else {
        // An unknown name changes nothing, not even the focus.
        return;
    }
    Pic2->Redraw();
    Text1->setFocus();
}

// --- Entry and keypad ---

void TunerWindow::mainEntry()
{
    CurrentRadio &r = WritableRig(m_g);
    const FrequencyEntry entry = ReadFrequencyEntry(FreqLabel->text());
    if (entry.kind != FrequencyEntry::Kind::Tune) {
        // Nothing to tune: the box shows the radio again and no older
        // request is sent in its place; a frequency of 0 or below takes the
        // older one back, or the key's release and the next report would
        // still tune to it.
        if (entry.kind == FrequencyEntry::Kind::Drop)
            r.lPendingFrequency = 0;
        // Blank until a first report has given a frequency to show.
        FreqLabel->setText(lLastFrequency > 0 ? FormatFrequency(lLastFrequency, m_g.FrequencyFormat)
                                              : QString());
        return;
    }
    // Stays pending after the send, unlike the sub box's target, so a key release sends it once
    // more if nothing has cleared it by then.
    r.lPendingFrequency = entry.target;
    m_links->setFrequencyDirect(entry.target);
}

void TunerWindow::subEntry()
{
    CurrentRadio &r = WritableRig(m_g);
    const FrequencyEntry entry = ReadFrequencyEntry(SplitFrequencyLabel->text());
    if (entry.kind != FrequencyEntry::Kind::Tune) {
        // As for the main box, 0 or below takes back a waiting split target, and other text that
        // cannot be tuned leaves it.
        if (entry.kind == FrequencyEntry::Kind::Drop)
            r.lPendingSplit = 0;
        SplitFrequencyLabel->setText(lLastSplitFrequency > 0
                                         ? FormatFrequency(lLastSplitFrequency, m_g.FrequencyFormat)
                                         : QString());
        return;
    }
    r.lPendingSplit = entry.target;
    m_links->setSplitFrequencyDirect(entry.target);
    // Cleared after the send, because keypadCommand sends any split target above 0, whichever tool
    // was clicked.
    r.lPendingSplit = 0;
}

void TunerWindow::checkOnly(const QStringList &tools, const QString &checked)
{
    // At most one tool of the list ends up marked; an empty name clears the list. setChecked
    // raises no triggered signal, so no command runs.
    for (const QString &t : tools)
        if (QAction *a = tool(t))
            a->setChecked(t == checked);
}

qint16 TunerWindow::UpdateFreqPad(const QString &pad)
{
    QStringList pads;
    // The list comes from the pad table, so a pad added there is marked and cleared with the
    // others.
    for (const BandPad &p : BandPads())
        pads << QLatin1String(p.tool);
    checkOnly(pads, pad);
    return 0;
}

void TunerWindow::keypadCommand(const QString &name)
{
    CurrentRadio &r = WritableRig(m_g);
    // Pads keep their marks from the radio's state, not from the click.
    if (QAction *a = tool(name); a && a->isCheckable())
        a->setChecked(!a->isChecked());
    bool matched = false;
    for (const BandPad &p : BandPads()) {
        if (name != QLatin1String(p.tool))
            continue;
        matched = true;
        // A band pad leaves its target waiting in the record; the sends at the end of this method
        // are for modes and splits.
        if (r.bSplitOn)
            r.bEndSplitPending = true;
        r.lPendingFrequency = BandPadTarget(m_g.LastBandFrequency, p);
    }
    if (!matched && ModeTools.contains(name)) {
        // The current frequency becomes the target, as the send below asks for one above 0 before
        // it passes the new mode on.
        r.lPendingFrequency = r.lFrequency;
        r.bModeCommanded = true;
        r.sNewMode = name.mid(3).remove(u'x').toLower();
    } else if (name == QLatin1String("splitNone")) {
        // Has to be tested before the prefix "split", which this name carries too.
        r.bEndSplitPending = true;
    } else if (name.startsWith(QLatin1String("split"))) {
        if (m_links->checkForDualRx())
            m_links->stopSubRxWatch();
        // 100 units are 1 kHz; splitZero falls through to 0.
        const qint64 offset = name == QLatin1String("splitM1")   ? -100
                              : name == QLatin1String("splitP1") ? 100
                                                                 : 0;
        // Worked out in 64 bits, so that a frequency near the 32-bit limit cannot overflow before
        // the range test.
        const qint64 split = qint64(r.lFrequency) + offset;
        if (split <= std::numeric_limits<qint32>::max() && split >= 0)
            r.lPendingSplit = qint32(split);
    }
    if (r.lPendingFrequency > 0 && r.bModeCommanded && !matched && ModeTools.contains(name))
        m_links->setFrequencyDirect(r.lFrequency);
    // Runs for each tool, so a split target still waiting goes out with a mode or band click as
    // well. A split of 0 is not sent.
    if (r.lPendingSplit > 0)
        m_links->setSplitFrequencyDirect(r.lPendingSplit);
}

void TunerWindow::bandStep(const QString &name)
{
    // The index may reach 29, one past the last segment, where TuneBandspreadSegment takes no new
    // target. Down then comes back to 28, and stops at 1.
    if (name == QLatin1String("cUp") && iBandspreadIndex < 29) {
        ++iBandspreadIndex;
        TuneBandspreadSegment();
    } else if (name == QLatin1String("cDown") && iBandspreadIndex > 1) {
        --iBandspreadIndex;
        TuneBandspreadSegment();
    }
}

void TunerWindow::menuCommand(const QString &name)
{
    if (name == QLatin1String("tbSize")) {
        // From the menu, the size in use is not remembered before the step.
        stepSize(false);
    } else if (name == QLatin1String("tbOutside")) {
        m_links->moveOutside();
    } else if (name == QLatin1String("tbToolbars")) {
        const bool show = !m_g.Tuner.tunerShowToolbars();
        m_g.Tuner.setTunerShowToolbars(show);
        for (QToolBar *bar : {padMode, padSplit, padKeyPad})
            bar->setVisible(show);
        // The pad row accounts for 425 twips of a default height, so the size is worked out again.
        ReapplyTunerLayout();
    } else if (name == QLatin1String("tbrReset")) {
        ResetTunerToolbars();
    }
}

void TunerWindow::ResetTunerToolbars()
{
    m_g.Tuner.setTunerToolbarStatus(QStringLiteral("1,-1,-1,1,-1,-1,1,-1,-1"));
    // Each pad goes back to the top row with its second position value 0;
    // its first position value stays as it was, and the close stores both.
    QToolBar *bars[] = {padKeyPad, padSplit, padMode};
    for (int i = 0; i < 3; ++i) {
        // Adding a bar the window already has moves it, so this also brings back pads docked at a
        // side.
        addToolBar(Qt::TopToolBarArea, bars[i]);
        padPlacement[size_t(3 * i)] = 1;
        padPlacement[size_t(3 * i + 2)] = 0;
    }
    // Set before the size is applied, as padRowShown reads it.
    bNoPadInArea1 = false;
    m_g.Tuner.setTunerShowToolbars(true);
    for (QToolBar *bar : {padMode, padSplit, padKeyPad})
        bar->show();
    tool(QStringLiteral("tbToolbars"))->setChecked(true);
    ApplyTunerSize(iTunerSize);
}

void TunerWindow::restorePads()
{
    // Three numbers per pad, in the order band, split, mode, with the docking area first. The
    // reset and closeEvent count on the same order.
    padPlacement = ParseToolbarStatus(m_g.Tuner.tunerToolbarStatus());
    QToolBar *bars[] = {padKeyPad, padSplit, padMode};
    bNoPadInArea1 = true;
    for (int i = 0; i < 3; ++i) {
        const int area = padPlacement[size_t(3 * i)];
        addToolBar(AreaOf(area), bars[i]);
        if (area == 1)
            bNoPadInArea1 = false;
    }
}

bool TunerWindow::padRowShown() const
{
    // Hidden pads, or pads that are all docked elsewhere, leave the top row free, and the default
    // heights shrink by it.
    return m_g.Tuner.tunerShowToolbars() && !bNoPadInArea1;
}

// --- Sizes ---

QWidget *TunerWindow::host() const
{
    // As a subwindow, the frame is what has to be moved and sized. Otherwise the top-level window
    // is its own frame.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return sub;
    return window();
}

void TunerWindow::saveSize()
{
    // Turns pixels into twips, 700 becoming 10500. No layout is passed along, so this has to run
    // while the layout being measured is still showing.
    m_g.Tuner.rememberSize(host()->width() * 15, host()->height() * 15);
}

void TunerWindow::stepSize(bool rememberSize)
{
    if (rememberSize)
        saveSize();
    // Goes from 1 (large) to 2 (small) to 3 (meter) and back to 1.
    iTunerSize = iTunerSize >= 3 ? 1 : qint16(iTunerSize + 1);
    ApplyTunerSize(iTunerSize);
}

void TunerWindow::ApplyTunerSize(qint16 &mode)
{
    // mode is a reference, so the caller's value is corrected too and the next step counts from
    // it.
    if (mode > 3)
        mode = 1;
    m_g.Tuner.setTunerSize(mode);
    if (mode >= 1 && mode <= 3)
        showLayout(TunerLayout(mode));
    // Keeps the meter behind any control that overlaps it.
    Pic1->lower();
}

void TunerWindow::ReapplyTunerLayout()
{
    showLayout(iTunerSize == 3 ? TunerLayout::Meter
                               : (bSmallSize ? TunerLayout::Small : TunerLayout::Large));
}

void TunerWindow::showLayout(TunerLayout layout)
{
    const bool large = layout == TunerLayout::Large;
    const bool meter = layout == TunerLayout::Meter;
    m_layout = layout;
    m_g.Tuner.showLayout(layout == TunerLayout::Small, meter);
    // Large shows both dials, the meter and the boxes; small keeps the bandspread dial with Up and
    // Down; meter keeps the meter and the boxes.
    Pic1->setVisible(large || meter);
    Pic2->setVisible(large);
    Pic3->setVisible(!meter);
    for (QWidget *w :
         {static_cast<QWidget *>(FreqLabel), static_cast<QWidget *>(SplitFrequencyLabel),
          static_cast<QWidget *>(Label2), static_cast<QWidget *>(Label3)})
        w->setVisible(large || meter);
    for (QLabel *l : {Label4, Label5, Label6, Label7})
        l->setVisible(large);
    ActiveBar2->setVisible(large);
    ActiveBar3->setVisible(!meter);
    // Moved out of sight rather than hidden, because a hidden control cannot hold the keyboard
    // focus that clicks and arrow keys give it.
    Text1->move(-20000, 0);
    Command1->setVisible(meter);
    Command3->setVisible(true);
    Command3->resize(Px(370), Px(340));
    Command1->resize(Px(370), Px(340));
    // Controls keep the places the previous layout gave them, so each case has to place what it
    // shows. Lengths are in twips and pass through Px.
    switch (layout) {
    case TunerLayout::Large:
        Pic1->move(0, 0);
        Pic2->move(Px(3578), Px(20));
        Pic3->move(Px(1220), Px(5700));
        ActiveBar2->setGeometry(0, Px(3735), Px(3495), Px(855));
        ActiveBar3->setGeometry(0, Px(5700), Px(1200), Px(750));
        Command3->move(Px(9795), Px(5760));
        Command3->setText(QStringLiteral("<<"));
        Label2->move(Px(120), Px(2160));
        Label3->move(Px(120), Px(2760));
        Label5->setGeometry(Px(120), Px(3360), Px(615), Px(255));
        Label4->setGeometry(Px(840), Px(3360), Px(2415), Px(255));
        Label6->setGeometry(Px(840), Px(3090), Px(1150), Px(255));
        Label7->setGeometry(Px(2105), Px(3090), Px(1150), Px(255));
        FreqLabel->setGeometry(Px(840), Px(2040), Px(2415), Px(570));
        SplitFrequencyLabel->setGeometry(Px(840), Px(2640), Px(2415), Px(435));
        for (QWidget *w : {static_cast<QWidget *>(padKeyPad), static_cast<QWidget *>(padSplit),
                           static_cast<QWidget *>(padMode), static_cast<QWidget *>(Label5)})
            SetPointSize(*w, 8);
        SetPointSize(*Label2, 14);
        SetPointSize(*Label3, 10);
        // Comes after the font, which decides how much room the label needs.
        Label2->adjustSize();
        Label3->adjustSize();
        break;
    case TunerLayout::Small:
        Pic3->move(Px(1220), 0);
        ActiveBar3->setGeometry(0, 0, Px(1200), Px(750));
        Command3->move(Px(9795), Px(100));
        Command3->setText(QStringLiteral(">>"));
        break;
    case TunerLayout::Meter:
        Pic1->move(0, 0);
        Command3->move(Px(9795), Px(328));
        Command3->setText(QStringLiteral("<<"));
        Command1->move(Px(6500), Px(1500));
        FreqLabel->setGeometry(Px(4500), Px(300), Px(2415), Px(570));
        SplitFrequencyLabel->setGeometry(Px(4500), Px(900), Px(2415), Px(435));
        Label2->move(Px(3900), Px(400));
        Label3->move(Px(3900), Px(970));
        SetPointSize(*Label2, 14);
        SetPointSize(*Label3, 10);
        Label2->adjustSize();
        Label3->adjustSize();
        Label2->raise();
        Label3->raise();
        break;
    }
    setWindowSize(layout);
}

void TunerWindow::setWindowSize(TunerLayout layout)
{
    QWidget *h = host();
    // A maximised frame keeps the size it was given by that state.
    if (h->windowState() & Qt::WindowMaximized)
        return;
    // A size left at 0 counts as not remembered, and TunerLayoutSize fills in the default.
    RememberedSizes r;
    const TunerWindowState &kept = m_g.Tuner;
    r.largeWidth = kept.tunerLargeWidth();
    r.largeHeight = kept.tunerLargeHeight();
    r.smallWidth = kept.tunerSmallWidth();
    r.smallHeight = kept.tunerSmallHeight();
    r.meterWidth = kept.tunerMeterWidth();
    r.meterHeight = kept.tunerMeterHeight();
    // The answer is in twips. With nothing remembered, a scale of 1 and the pad row shown, large
    // is 10500 by 7350, which gives 700 by 490 pixels.
    const LayoutSize s = TunerLayoutSize(layout, r, padRowShown(), ScreenScale, 0);
    h->resize(Px(s.width), Px(s.height));
}

// --- Poll and wheel ---

void TunerWindow::tick()
{
    // Only while the Tuner is still the window worked in: a frame made active
    // for a moment on the way back from a dialog takes nothing.
    if (std::exchange(bRefocus, false) && HostIsActive(this))
        (Command3->isVisible() ? Command3 : Command1)->setFocus();
    // While the spot list holds, no report is taken in. The last values stay as they were, so the
    // first tick after the hold sees the difference.
    if (m_g.SpotList->hold())
        return;
    const CurrentRadio &r = WritableRig(m_g);
    // A wheel step leaves its frequency here until the radio reports it. In between, older reports
    // are passed over, or the pointer would jump back while the wheel turns.
    if (r.lFrequency == lWheelFrequency)
        lWheelFrequency = 0;
    if (r.lFrequency != lLastFrequency && r.lFrequency > 0 && lWheelFrequency == 0) {
        lLastFrequency = r.lFrequency;
        // The radio has moved and no beacon is watched, so the beacon label no longer fits the
        // frequency.
        if (!m_g.SpotList->beaconWatch()) {
            bBeaconMode = false;
            Label4->clear();
        }
        if (!r.bSplitOn || m_outside)
            PlaceCoveragePointer(r.lFrequency);
        FreqLabel->setText(FormatFrequency(r.lFrequency, m_g.FrequencyFormat));
    }
    // Compared without a test for 0, so that a split frequency taken away empties the box.
    if (r.lSplitFrequency != lLastSplitFrequency) {
        lLastSplitFrequency = r.lSplitFrequency;
        if (r.lFrequency > 0)
            SplitFrequencyLabel->setText(
                r.lSplitFrequency > 0 ? FormatFrequency(r.lSplitFrequency, m_g.FrequencyFormat)
                                      : QString());
        if (r.bSplitOn && !m_outside)
            PlaceCoveragePointer(r.lSplitFrequency);
    }
    const int gauge = 2 * int(m_g.Tuner.tunerSignalLevel());
    // A value beyond 16 bits is not passed on, and the needle stays where it was.
    if (gauge >= -32768 && gauge <= 32767)
        Pic1->SetGaugeValue(QStringLiteral("gauMeter"), gauge);
    // With the modem window active the RTTY pad is marked, whatever the radio's own mode is.
    // Setting the last mode to "rtty" makes a radio in USB count as changed, so the block below
    // runs and replaces the mark.
    const bool modem = r.iModemWindow > 0 && m_links->modemWindowActive();
    if (modem)
        sLastMode = QStringLiteral("rtty");
    else if (bModemShown)
        sLastMode.clear(); // the modem window is gone: show the radio's own mode again
    bModemShown = modem;
    const QString mode = r.sMode.toLower();
    if (mode != sLastMode) {
        sLastMode = mode;
        QString pad;
        if (modem) {
            pad = QStringLiteral("padRTTY");
        } else {
            // Two letters decide, so "cw-r" still marks CW. A mode outside the table leaves `pad`
            // empty, which clears the marks.
            const QString two = mode.left(2);
            const char *map[][2] = {{"cw", "padCW"},   {"ls", "padLSBx"}, {"us", "padUSBx"},
                                    {"rt", "padRTTY"}, {"pk", "padPKT"},  {"am", "padAM"},
                                    {"fm", "padFM"}};
            for (const auto &m : map)
                if (two == QLatin1String(m[0]))
                    pad = QLatin1String(m[1]);
        }
        checkOnly(ModeTools, pad);
    }
    tool(QStringLiteral("splitNone"))->setChecked(!r.bSplitOn);
    // Repeated at each tick that gets this far, so the links hold the band last chosen.
    m_links->setBeaconBandOffset(iBeaconBand);
}

void TunerWindow::cmnTavrix_RigSignalStrength(qint16 value)
{
    // Stored here and drawn by the next tick, so a quick run of reports does not move the needle
    // each time.
    m_g.Tuner.setTunerSignalLevel(value);
}

void TunerWindow::wheel(int angleDelta, bool shift)
{
    // Fine wheels send less than 120 at a time; two events of 60 make one notch.
    const int notches = Travel.add(angleDelta);
    if (notches == 0)
        return; // a part notch waits for the rest of its travel
    // The pointer's pixel after the step; a dial not placed yet has no
    // origin, sends nothing, and its placement for 0 kHz puts it on 20 m.
    const int x =
        WheelStepKhz(Pic3->ObjectLeft(Pic3->ObjectIndex(PointerName)) + 2, notches, shift);
    // x serves as pixel and as kHz from the origin: one notch up from 75 gives 76, and on 20 m
    // 13950 + 76 = 14026 kHz.
    const BandspreadSegment *s = BandspreadSegmentForCode(iBandspreadBand);
    const qint32 khz = s ? s->originKhz + x : 0;
    // Past the edge of its band the dial would fall back to 20 m, and the
    // next step tune the radio there: the wheel stops at the edge.
    if (s && !BandspreadSegmentForKhz(khz))
        return;
    iDialSegment = CoverageSegmentOfBand(iBandspreadBand);
    // Passes to the next segment where two meet: from 28500 in 28a, one step up lands on 28501 in
    // 28b.
    PlaceBandspreadPointer(khz);
    const qint32 f = khz * 100;
    if (f > 0)
        m_links->setFrequencyDirect(f);
    // Makes tick pass over older reports until this one arrives. With 0, from a dial without a
    // segment, nothing is held back.
    lWheelFrequency = f;
    lPointerPixel = x;
}

// --- Keys, mouse and closing ---

void TunerWindow::arrowKey(bool up)
{
    if (bSmallSize) {
        if (up && iBandspreadIndex > 1)
            --iBandspreadIndex;
        else if (!up && iBandspreadIndex < 12)
            ++iBandspreadIndex;
    } else {
        // Up goes to the scale above, which is lower in frequency, at the same pixel: from 14025
        // kHz at 186 in segment 5 to 2020 + 20 * 186 = 5740 kHz in segment 4. Down stops at
        // segment 6.
        if (up && iPointerSegment > 1)
            --iPointerSegment;
        else if (!up && iPointerSegment < 6)
            ++iPointerSegment;
        iDialSegment = iPointerSegment;
        TuneCoverageDial(iPointerSegment, iPointerOffset);
        Pic2->Redraw();
    }
    Text1->setFocus();
}

bool TunerWindow::windowKeyPressed(QKeyEvent &event)
{
    // The arrows tune; they move nothing in the boxes.
    return m_links->keyPressed(event) || event.key() == Qt::Key_Up || event.key() == Qt::Key_Down;
}

bool TunerWindow::windowKeyReleased(QKeyEvent &event)
{
    // The links see the release first, and an arrow they take does not tune here.
    const bool taken = m_links->keyReleased(event);
    const bool arrow = event.key() == Qt::Key_Up || event.key() == Qt::Key_Down;
    if (!taken && arrow)
        arrowKey(event.key() == Qt::Key_Up);
    // Runs after any key, so a target still waiting goes out again, including the one an arrow has
    // just set.
    if (m_g.Rig().lPendingFrequency > 0)
        m_links->setFrequencyDirect(m_g.Rig().lPendingFrequency);
    // Any other key comes up in its control too: Space clicks a button.
    return taken || arrow;
}

bool TunerWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The window filters itself too, and its own events have handlers below, such as wheelEvent.
    // Without this test a wheel turn on the surface would be taken here instead.
    if (watched == this)
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Wheel: {
        auto *w = static_cast<QWheelEvent *>(event);
        // Shift has to be held alone; together with another modifier the step stays at 1 kHz.
        wheel(w->angleDelta().y(), w->modifiers() == Qt::ShiftModifier);
        // Stops the event here, so neither the canvas nor the box acts on it.
        return true;
    }
    // The selection waits for the next turn of the event loop, because the mouse press that
    // brought the focus still has to place its cursor and would undo it. With the box as context,
    // the call is dropped if the box has gone.
    case QEvent::FocusIn:
        // A menu popping up over the box and giving the focus back is no entry.
        if (auto *box = qobject_cast<QLineEdit *>(watched);
            (box == FreqLabel || box == SplitFrequencyLabel) && !IsPopupFocusChange(event))
            QTimer::singleShot(0, box, [box] { box->setSelection(0, 20); });
        break;
    // The focus widget is already the one moving in. If there is none, or it lies outside this
    // window, the typed text is not taken as an entry.
    case QEvent::FocusOut:
        if (QWidget *next = QApplication::focusWidget();
            next && next != watched && isAncestorOf(next)) {
            if (watched == FreqLabel)
                mainEntry();
            else if (watched == SplitFrequencyLabel)
                subEntry();
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TunerWindow::mousePressEvent(QMouseEvent *event)
{
    // A label passes its presses on, but it is a control of its own: only
    // the window's surface (and the free end of a bar) opens the menu.
    if (!qobject_cast<QLabel *>(childAt(event->position().toPoint())))
        puRightMenu->popup(QCursor::pos());
    // Accepted over a label as well, so the press does not go on to the parent.
    event->accept();
}

void TunerWindow::wheelEvent(QWheelEvent *event)
{
    // Serves the parts of the window that have no filter; over the dials and boxes eventFilter
    // takes the wheel.
    wheel(event->angleDelta().y(), event->modifiers() == Qt::ShiftModifier);
    event->accept();
}

void TunerWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Sizing and placing are for the first showing; later ones keep what the user has made of the
    // window.
    if (std::exchange(m_placed, true))
        return;
    // The load sized the window before it had its frame: the frame takes
    // the layout's size now.
    if (m_layout)
        setWindowSize(*m_layout);
    // A place never kept: centred on the main window's width, 500 twips down.
    QWidget *h = host();
    // Each coordinate falls back by itself, 0 standing for not kept. With a main window of 15000
    // twips and a frame of 700 pixels, x is (1000 - 700) / 2 = 150; a frame wider than the main
    // window starts at 0.
    QPoint at = h->pos();
    if (m_g.Tuner.tunerLeft() == 0)
        at.setX(std::max(0, (m_g.MainWindowWidth / 15 - h->width()) / 2));
    // The whole-number division gives 33 pixels.
    if (m_g.Tuner.tunerTop() == 0)
        at.setY(500 / 15);
    h->move(at);
}

void TunerWindow::closeEvent(QCloseEvent *event)
{
    // Stored in twips at 15 per pixel, the unit the kept sizes use as well.
    m_g.Tuner.placeAt(host()->x() * 15, host()->y() * 15);
    m_g.Tuner.setMeterOnly(iTunerSize == 3);
    saveSize();
    QToolBar *bars[] = {padKeyPad, padSplit, padMode};
    // The areas are read from the window now, since a pad may have been dragged elsewhere. The
    // other two numbers of each pad go back as they were read or reset.
    for (int i = 0; i < 3; ++i)
        padPlacement[size_t(3 * i)] = AreaCode(toolBarArea(bars[i]));
    m_g.Tuner.setTunerToolbarStatus(FormatToolbarStatus(padPlacement));
    event->accept();
}

} // namespace velorin::radio::tuner
