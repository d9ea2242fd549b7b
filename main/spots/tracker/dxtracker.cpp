/*
 * Runs a tracker window with a chart of numbered frequency bins drawn as balls and a strip of
 * level bars, and steps the radio through the bins on a timer. Menus, command bar, mouse and keys
 * lead to the same few procedures, which change m_meters and then redraw from it; radio reports
 * move the pointers and fill the bar of the bin at iScanPosition. Bins, balls and bars share one
 * numbering from 1, so a change to one must be followed by a rebuild of the others. ReDoChart
 * records a new height, and ReDoBins then rescales the rows to it.
 */
#include "main/spots/tracker/dxtracker.h"

#include "main/core/widgets/activationwatch.h"

#include "main/canvas/canvasattributes.h"
#include "main/canvas/canvascontrol.h"
#include "main/canvas/canvasscript.h"
#include "main/core/focuscall.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/bararrangement.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/toolbarmenu.h"
#include "main/mainwindow/stretchplayer.h"
#include "main/radio/rigdesk.h"
#include "main/spots/tracker/windowhost.h"

#include <QAction>
#include <QApplication>
#include <QAudioOutput>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMediaPlayer>
#include <QMenu>
#include <QMessageBox>
#include <QSet>
#include <QSoundEffect>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <algorithm>
#include <chrono>

namespace velorin::radio::tracker {

namespace {

// Name of the threshold line on the meter strip. The code moves the line by this name but reads
// its place back as object 1.
const QString StopLine = QStringLiteral("Stop");
// Where the threshold line was left, in thousandths of the meter strip.
constexpr char ThresholdKey[] = "DXTrackerThreshold";
// Surface that holds the finished scale and centre line. repaintChart starts from it, so moving
// pointers do not need the scale drawn again.
const QString BaseSurface = QStringLiteral("base");

// Packs a colour with red in the lowest byte, so Rgb(0, 196, 0) is 196 * 256 = 50176. This is the
// reverse of the byte order in QRgb; the two cannot be mixed.
int Rgb(int r, int g, int b)
{
    return r + 256 * g + 65536 * b;
}

// The dwell tools and commands: name, id, hundredths of a second.
struct Dwell
{
    const char *tool;
    const char *caption;
    // Id of the matching entry in kDwellCommands, or -1 where the command bar has none, as for
    // three minutes.
    int command;
    // Dwell in hundredths of a second; the scan multiplies by 10 for milliseconds, so 200 waits
    // 2000 ms.
    qint32 hundredths;
};
constexpr Dwell kDwellTools[] = {{"pu1s", "1 sec", 1042, 100},    {"pu2s", "2 sec", 1043, 200},
                                 {"pu5s", "5 sec", 1045, 500},    {"pu10s", "10 sec", 1046, 1000},
                                 {"pu1min", "1 min", 1047, 6000}, {"pu3min", "3 min", -1, 18000}};
// Command 1048 is two minutes; the tool next to it is three.
constexpr std::pair<int, qint32> kDwellCommands[] = {{1042, 100},  {1043, 200},  {1045, 500},
                                                     {1046, 1000}, {1047, 6000}, {1048, 12000}};

// Milliseconds of a clock that does not go back or jump when the system time is set, so a scan
// neither stalls nor races. Its start point is arbitrary: compare two readings, do not show one.
qint64 SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The bin a ball's name stands for ("Ball12" is 12); 0 for anything else.
int BinOfName(const QString &name)
{
    if (!name.startsWith(QLatin1String("Ball")))
        return 0;
    // Text that is no number after the prefix gives 0, which is free to mean "no bin" because bins
    // count from 1. Callers still test the range, since a number can be below 1 or beyond the last
    // bin.
    bool ok = false;
    const int n = name.mid(4).toInt(&ok);
    return ok ? n : 0;
}

} // namespace

qint64 TrackerLinks::steadyMs()
{
    return SteadyMs();
}

void TrackerLinks::bell()
{
    QApplication::beep();
}

// Builds the bar and menus before it touches a tool or command, because those are looked up by
// object name and the result is used without a null test. The timer starts last, when the canvases
// and actions its tick uses exist.
Form57::Form57(Globals &g, std::unique_ptr<TrackerLinks> links, QWidget *parent)
    : QMainWindow(parent), m_g(g), m_links(std::move(links)), m_ownKeys(new OwnKeyPresses(this))
{
    routeCommands();
    Q_ASSERT(m_links);
    setWindowTitle(QStringLiteral("DX Tracker"));
    buildControls();
    buildCommandBar();
    buildMenus();
    RestoreBarArrangement(*this, m_g.Settings.get(), QStringLiteral("Tracker"));

    // The alarm sound: the letters' sound file when both halves are there.
    const QString audio = m_g.DataPath + QStringLiteral("/audio/");
    const bool comb3 = QFileInfo::exists(audio + QStringLiteral("comb3.wav"));
    if (comb3 && QFileInfo::exists(audio + QStringLiteral("xcomb3.wav"))) {
        // Wave1 is made only when both sound files are present, so soundAlarm tests the pointer as
        // well as bAlarmWave.
        Wave1 = NamedChild<QMediaPlayer>("Wave1", this);
        m_audio = new QAudioOutput(this);
        Wave1->setAudioOutput(m_audio);
        // A file the player cannot take leaves the alarm to the bell, not silent.
        connect(Wave1, &QMediaPlayer::errorOccurred, this, [this] { bAlarmWave = false; });
        connect(Wave1, &QMediaPlayer::mediaStatusChanged, this,
                [this](QMediaPlayer::MediaStatus s) {
                    if (s == QMediaPlayer::InvalidMedia)
                        bAlarmWave = false;
                });
        Wave1->setSource(QUrl::fromLocalFile(audio + QStringLiteral("xcomb3.wav")));
        // Plays from 40 s to 40.7 s of the file, then the player is stopped.
        connect(Wave1, &QMediaPlayer::positionChanged, this, [this](qint64 at) {
            // soundAlarm starts playback at 40000 ms, so stopping at 40700 leaves a tone of about
            // 0.7 s. The stop waits for a position report and can therefore come slightly late.
            if (at >= 40700)
                Wave1->stop();
        });
        bAlarmWave = true;
    } else if (!comb3 && m_g.Devel) {
        m_links->notice(QStringLiteral("File comb3.wav not found in audio folder."));
    }
    // The system's hand stands in for the shipped cursor file over a ball.
    bHandCursor = QFileInfo::exists(m_g.DataPath + QStringLiteral("/html/hand.cur"));
    if (!bHandCursor && m_g.Devel)
        m_links->notice(QStringLiteral("File hand.cur not found in Velorin folder."));

    const CurrentRadio &r = m_g.Rig();
    // This can still be 0 when the radio has not reported yet; takeCentre then sets the centre
    // from the first usable frequency.
    lCenterFrequency = r.bSplitOn ? r.lSplitFrequency : r.lFrequency;
    showCenter();
    tool(QStringLiteral("pu3K"))->setChecked(true);
    tool(QStringLiteral("pu1s"))->setChecked(true);
    CreateThresholdLine();
    tool(QStringLiteral("mnuRulesStop"))->setChecked(bStopOnAlarm);
    tool(QStringLiteral("mnuRulesIgnore"))->setChecked(bIgnoreAlarms);
    refreshCommandChecks();

    // The tick only checks whether a step is due, so dwell times are kept to about 100 ms. With a
    // one second dwell, a tick at exactly 1000 ms still waits and the next one steps.
    Timer1 = RunningTimer(this, QStringLiteral("Timer1"), 100, [this] { scanTick(); });
    connect(new ActivationWatch(this), &ActivationWatch::activated, this, [this] { activate(); });
    m_loaded = true;
    m_g.DXTracker.load();
}

// Reports the unload here too, so a window deleted without a close event does not stay marked as
// loaded.
Form57::~Form57()
{
    if (m_loaded) {
        m_g.DXTracker.unload();
        m_g.DXTracker.deactivate();
    }
}

// Finds a menu action by object name and returns null when buildMenus has made none of that name.
QAction *Form57::tool(const QString &name) const
{
    return findChild<QAction *>(name);
}

// The bar's actions carry names such as "cmd1024", built from the command id, so a missing id
// gives null.
QAction *Form57::command(int id) const
{
    return findChild<QAction *>(QStringLiteral("cmd") + QString::number(id));
}

void Form57::buildControls()
{
    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    auto pic = [this](const char *name, int back) {
        auto *p = new canvas::Pic(Splitter1);
        p->setObjectName(QLatin1String(name));
        p->setFrameShape(QFrame::NoFrame);
        p->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        p->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        p->setBackColor(back);
        p->setMinimumHeight(20);
        // Both the canvas and its viewport are watched: keys typed in a canvas must reach the
        // window's own handlers, and a resize of the viewport must start a new layout.
        p->viewport()->installEventFilter(this);
        p->installEventFilter(this);
        return p;
    };
    Pic1 = pic("Pic1", Rgb(0, 0, 0));
    Pic2 = pic("Pic2", Rgb(96, 96, 96));
    Splitter1->addWidget(Pic1);
    Splitter1->addWidget(Pic2);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    setCentralWidget(Splitter1);
    // The meter canvas: 900 twips (taller where its labels would overlap),
    // or what the operator left the divider at.
    QFont labels = font();
    labels.setPointSize(10);
    // Undoes the sum closeEvent stores: a strip 80 pixels high is kept as (80 + 20) * kPixelTwips
    // + 30 and comes back as 80. A stored 0 means no divider place was kept, and 20 is the least
    // height, matching the canvas minimum.
    const int meter =
        m_g.DXTracker.splitter() != 0
            ? std::max(20, (m_g.DXTracker.splitter() - 30) / kPixelTwips - 20)
            : DefaultMeterStripHeight(900 / kPixelTwips, QFontMetrics(labels).height());
    Splitter1->setSizes({200, meter});

    panel1 = NamedChild<QLabel>("panel1", this);
    panel2 = NamedChild<QLabel>("panel2", this);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(panel1, 1);
    statusBar()->addWidget(panel2, 1);

    connect(Pic1, &canvas::Pic::MouseAction, this,
            [this](int action, int, int x, int y) { chartMouse(action, x, y); });
    connect(Pic2, &canvas::Pic::MouseAction, this,
            [this](int action, int, int x, int y) { meterMouse(action, x, y); });
    connect(Pic1, &canvas::Pic::Repaint, this, &Form57::repaintChart);
    connect(Pic2, &canvas::Pic::Repaint, this, &Form57::repaintMeters);
}

void Form57::buildCommandBar()
{
    CommandBars1 = addToolBar(QStringLiteral("DX Tracker"));
    CommandBars1->setObjectName(QStringLiteral("CommandBars1"));
    CommandBars1->setMovable(true);
    auto add = [this](QWidget *owner, int id, const QString &caption, bool checkable) {
        return CommandAction(owner, id, caption, checkable, [this, id] { execute(id); });
    };
    CommandBars1->addAction(add(this, 1020, QStringLiteral("Local Spot"), false));
    CommandBars1->addAction(add(this, 1022, QStringLiteral("Reset"), false));
    CommandBars1->addAction(add(this, 1024, QStringLiteral("Scan"), true));
    CommandBars1->addAction(add(this, 1025, QStringLiteral("Beacons"), true));
    QMenu *spans = ToolBarMenu(this, QStringLiteral("Span"), QStringLiteral("mnuSpan"));
    for (const SpanRow &s : SpanTable())
        spans->addAction(add(spans, s.command, QLatin1String(s.caption), true));
    QMenu *dwell = ToolBarMenu(this, QStringLiteral("Dwell"), QStringLiteral("mnuDwell"));
    // Captions change to minutes from 6000 hundredths on: 500 reads "5 sec" and 12000 reads "2
    // min".
    for (const auto &[id, hundredths] : kDwellCommands)
        dwell->addAction(add(dwell, id,
                             hundredths >= 6000 ? QStringLiteral("%1 min").arg(hundredths / 6000)
                                                : QStringLiteral("%1 sec").arg(hundredths / 100),
                             true));
    AddToolBarMenus(CommandBars1, {spans, dwell});
    CommandBars1->addAction(add(this, 1050, QStringLiteral("Reset Alarms"), false));
    CommandBars1->addAction(add(this, 1053, QStringLiteral("Sound"), true));
}

void Form57::buildMenus()
{
    auto band = [this](const char *name, const QString &caption) {
        return NamedChild<QMenu>(name, caption, this);
    };
    auto toolIn = [this](QMenu *menu, const char *name, const QString &caption, bool checkable) {
        QAction *a = tool(QLatin1String(name));
        // An action is made and connected once per name. A second connection would run toolClick
        // twice for a click and turn a toggle straight back.
        if (!a) {
            a = NamedChild<QAction>(name, caption, this);
            a->setCheckable(checkable);
            const QString n = QLatin1String(name);
            connect(a, &QAction::triggered, this, [this, n] { toolClick(n); });
        }
        if (menu)
            menu->addAction(a);
        return a;
    };
    PopupBand1 = band("PopupBand1", QStringLiteral("Span"));
    for (const SpanRow &s : SpanTable())
        toolIn(PopupBand1, s.tool, QLatin1String(s.caption), true);
    PopupBand2 = band("PopupBand2", QStringLiteral("Scan &Time"));
    for (const Dwell &d : kDwellTools)
        toolIn(PopupBand2, d.tool, QLatin1String(d.caption), true);
    // The hidden first band keeps its tools' state for the other procedures.
    toolIn(nullptr, "puSet", QStringLiteral("&Set"), false);
    toolIn(nullptr, "puReset", QStringLiteral("Reset"), false);
    toolIn(nullptr, "puSel", QStringLiteral("+/- 3KHz"), false);
    toolIn(nullptr, "mnuBeaconScan", QStringLiteral("Beacon Preset"), true);
    toolIn(nullptr, "puViewSignal", QStringLiteral("&Signal Strength"), true);

    RightMouse = band("RightMouse", QString());
    toolIn(RightMouse, "rmRemove", QStringLiteral("&Remove This Point"), false);
    toolIn(RightMouse, "puResetFreq", QStringLiteral("Reset Center &Frequency"), false);
    toolIn(RightMouse, "puResetAlarms", QStringLiteral("Reset Alar&ms"), false);
    toolIn(RightMouse, "puSave", QStringLiteral("&Save"), false);
    toolIn(RightMouse, "puSaveAs", QStringLiteral("Save &As..."), false);
    toolIn(RightMouse, "puLoad", QStringLiteral("&Open..."), false);
    toolIn(RightMouse, "loadhere", QStringLiteral("Open &Here..."), false);
    toolIn(RightMouse, "puScan", QStringLiteral("S&can"), true);
    RightMouse->addMenu(PopupBand2);
    connect(RightMouse, &QMenu::aboutToShow, this, &Form57::prepareRightMouse);

    Rules = band("Rules", QString());
    toolIn(Rules, "mnuRulesIgnore", QStringLiteral("&Ignore Threshold"), true);
    // The same tool by its own caption in this band.
    auto *reset = NamedChild<QAction>("puResetAlarms", "&Reset Alarms", this);
    // This second action sends the same tool name as the one in the right mouse menu, so both end
    // in resetAlarms.
    connect(reset, &QAction::triggered, this,
            [this] { toolClick(QStringLiteral("puResetAlarms")); });
    Rules->addAction(reset);
    toolIn(Rules, "mnuRulesStop", QStringLiteral("&Stop Scan"), true);
    toolIn(Rules, "mnuRulesSound", QStringLiteral("Sound &Tone"), true);
    toolIn(Rules, "mnuRulesAdd", QStringLiteral("&Add to Spot List"), true);
}

void Form57::setCaption(const QString &text)
{
    SetHostCaption(this, text);
}

void Form57::showCenter()
{
    panel2->setText(QStringLiteral("Center Frequency: ") +
                    FormatFrequency(lCenterFrequency, m_g.FrequencyFormat));
}

int Form57::chartHeight() const
{
    return ViewSize(*Pic1).height();
}
int Form57::chartWidth() const
{
    return ViewSize(*Pic1).width();
}
int Form57::meterHeight() const
{
    return ViewSize(*Pic2).height();
}
int Form57::meterWidth() const
{
    return ViewSize(*Pic2).width();
}

// --- Activation and closing ----------------------------------------------------

void Form57::activate()
{
    m_g.DXTracker.activate();
    // Bringing the window to the front ends both holds, so meters and pointers follow the radio
    // again, and takes the split state from the radio afresh.
    bHoldMeters = false;
    bHoldFrequency = false;
    bSplitScan = m_g.Rig().bSplitOn;
    const CurrentRadio &r = m_g.Rig();
    takeCentre(r.bSplitOn ? r.lSplitFrequency : r.lFrequency);
}

void Form57::takeCentre(RadioFrequency frequency)
{
    // A window opened before the radio's first report (reopened at the
    // start) centres on the radio once its frequency is known.
    if (lCenterFrequency != 0 || frequency <= 0 || !m_meters.isEmpty())
        return;
    // Reached only while the centre is 0 and no bin exists. Bin rows are worked out from the
    // centre, so changing it under existing bins would leave the balls beside the wrong
    // frequencies.
    lCenterFrequency = frequency;
    showCenter();
    ReDoChart(false);
    Pic1->Redraw();
}

bool Form57::event(QEvent *event)
{
    if (event->type() == QEvent::Show && !m_shown) {
        // Set on the first show only; showing the window again starts no new first layout. Until
        // then layoutDue answers false, which keeps early redraws from laying out canvases without
        // real sizes.
        m_shown = true;
        // The layout has its sizes only once the window is shown.
        QTimer::singleShot(0, this, [this] { layoutCanvases(); });
    }
    return QMainWindow::event(event);
}

void Form57::closeEvent(QCloseEvent *event)
{
    // Nothing below may run for a second close, since it would store places and report the unload
    // again.
    if (!FirstClose(*event, m_closed))
        return;
    KeepBarArrangement(*this, m_g.Settings.get(), QStringLiteral("Tracker"));
    m_g.DXTracker.deactivate();
    KeepHostPlace(this,
                  {m_g.DXTrackerTop, m_g.DXTrackerLeft, m_g.DXTrackerHeight, m_g.DXTrackerWidth});
    // The divider and the threshold line come back where the operator left them.
    m_g.DXTracker.keepSplitter(qint16(std::min(32767, (Pic2->height() + 20) * kPixelTwips + 30)));
    if (m_g.Settings && meterHeight() > 0)
        StoreSetting(*m_g.Settings, QString::fromLatin1(ThresholdKey),
                     Pic2->ObjectTop(1) * 1000 / meterHeight());
    Timer1->stop();
    // The scan ends with the window: no step of it may reach the radio later.
    bScanning = false;
    withdrawScanTune();
    // With the bins gone, a late signal report stops at its range test, because position 1 is
    // beyond a list of size 0.
    m_meters.clear();
    iScanPosition = 1;
    m_g.DXTracker.unload();
    if (bBeaconScan)
        m_g.SpotList->setBeaconWatch(false);
}

// The sizes a layout depends on. The strip's width is left out because the vertical splitter gives
// both canvases the same width.
std::array<int, 3> Form57::canvasSizes() const
{
    return {chartWidth(), chartHeight(), meterHeight()};
}

// True when the canvases no longer have the sizes of the last layout. False before the first show,
// whatever the sizes are.
bool Form57::layoutDue() const
{
    return m_shown && m_laidOut != canvasSizes();
}

void Form57::layoutCanvases()
{
    // Must come first: ReDoChart, called below, runs this method again while a layout is due, and
    // the two would call each other without end.
    m_laidOut = canvasSizes();
    if (Pic1->ObjectCount() == 0 || bHoldMeters) {
        ReDoChart(true);
    } else {
        // CurrentMeter redraws the chart itself, so both branches pass through ReDoChart once.
        // That one pass moves the old centre to vLastCenterPixel for the rescaling that follows.
        ReDoMeterCanvas();
        ReDoMeters();
        CurrentMeter(iScanPosition, false);
    }
    ReDoBins(true);
    Pic1->Redraw();
    Pic2->SizeObject(StopLine, meterWidth(), 0);
    // The stored place is applied once, at the first layout with a real height. Later layouts
    // leave the line where it stands, so a resize does not undo the operator's move.
    if (!m_thresholdPlaced && meterHeight() > 0) {
        m_thresholdPlaced = true;
        const int stored =
            m_g.Settings
                ? StoredWhole(*m_g.Settings, QString::fromLatin1(ThresholdKey), 0).value_or(0)
                : 0;
        // A stored 0 counts as nothing stored and leaves the line where CreateThresholdLine put
        // it. Values above 1000 would fall below the strip and are ignored.
        if (stored > 0 && stored <= 1000)
            Pic2->SetObjectTop(StopLine, stored * meterHeight() / 1000);
    }
    // After a new size the window no longer holds a scan file name.
    sScanFile.clear();
}

// --- Chart ----------------------------------------------------------------------

void Form57::ReDoChart(bool rebuildMeters)
{
    // A new size is the layout's to take first, whatever redraws the chart
    // before it runs (a radio report, a scan step): its balls follow the new
    // height only from the height they stand for.
    if (layoutDue())
        layoutCanvases();
    const int w = chartWidth(), h = chartHeight();
    Pic1->CreateBitmap(QString(), w, h);
    DrawFrequencyScale();
    Pic1->setForeColor(Rgb(255, 0, 0));
    Pic1->setPenWidth(1);
    // Remembers the centre the ball rows still stand for. A second pass before ReDoBins would make
    // both centres equal, and the balls would keep rows of the old height.
    vLastCenterPixel = vCenterPixel;
    vCenterPixel = h / 2.0;
    // Rounds a half to the even number: a chart 201 pixels high has its centre at 100.5 and the
    // line on row 100.
    const int cy = int(std::nearbyint(vCenterPixel));
    Pic1->DrawLine(iLabelMargin, cy, w - 1, cy);
    Pic1->CopyBitmap(QString(), BaseSurface);
    // With false the bars' canvas stays untouched, which suits callers that redraw the meters
    // themselves or change only the chart.
    if (rebuildMeters)
        ReDoMeterCanvas();
}

void Form57::DrawFrequencyScale()
{
    if (lSpan == 0)
        return;
    const int w = chartWidth(), h = chartHeight();
    if (const SpanRow *row = SpanRowOf(lSpan)) {
        // The label strip's width depends on the span, and ball columns start after it. After a
        // change of span, balls placed before this line has run stand in the old columns.
        iLabelMargin = row->labelMargin;
        tool(QStringLiteral("puSel"))->setText(QLatin1String(row->caption));
    }
    Pic1->setFontBold(true);
    Pic1->setFontSize(10);
    Pic1->setPenWidth(1);
    for (const ScaleRow &r : FrequencyScaleRows(lSpan, h)) {
        const int y = int(std::nearbyint(r.y));
        Pic1->setForeColor(Rgb(128, 128, 128));
        Pic1->DrawLine(iLabelMargin, y, w, y);
        Pic1->setForeColor(Rgb(255, 255, 255));
        Pic1->DrawText(5, int(std::nearbyint(r.y - 7)), r.label);
    }
}

// Meter counts from 1 and must be in range. Balls are added in bin order after a clear, which
// makes ball n the n-th object on the chart; ObjectTop, ObjectText and ObjectCount are used on
// that footing.
void Form57::addBall(int meter)
{
    const Meter &m = m_meters[meter - 1];
    addObject(BallObject(meter, m, iLabelMargin, chartHeight(),
                         BallText(lCenterFrequency, lSpan, m.y, m)));
}

void Form57::addObject(const canvas::CanvasObject &o)
{
    Pic1->AddObject(o.name, o.kind, o.left, o.top, o.width, o.height, o.text, o.attributes);
}

// Puts the balls back from m_meters with their rows as they are, without the rescaling ReDoBins
// does.
void Form57::rebuildBalls()
{
    Pic1->ClearObjects();
    for (int i = 1; i <= m_meters.size(); ++i)
        addBall(i);
}

// Moves the rows to a new height or span as y * k + c and rebuilds the balls. A forced call looks
// at the height only; a new span is taken up when the call is not forced and the centre has not
// moved.
void Form57::ReDoBins(bool force)
{
    Pic1->ClearObjects();
    double k = 1, c = 0;
    if (vLastCenterPixel == 0) {
        // The first layout: rows follow from the frequencies.
        for (Meter &m : m_meters)
            m.y = ChartRow(m.frequency, lCenterFrequency, lSpan, vCenterPixel);
    } else {
        if (force || vLastCenterPixel != vCenterPixel) {
            // From height 200 to 300 the centre goes from 100 to 150, so k is 1.5 and a ball on
            // row 80 moves to 120. The pointers scale along, since they are not recomputed until
            // the next frequency report.
            k = vCenterPixel / vLastCenterPixel;
            lMainPointerPixel = int(std::nearbyint(lMainPointerPixel * k));
            lSplitPointerPixel = int(std::nearbyint(lSplitPointerPixel * k));
        } else if (lSpan != lLastSpan && lSpan != 0) {
            // Stretches about the centre line, which must not move. From span 10 to 5 with the
            // centre at 100, k is 2 and c is -100: row 80 goes to 60 and row 100 stays.
            k = double(lLastSpan) / lSpan;
            c = vCenterPixel - vCenterPixel * k;
            lLastSpan = lSpan;
        }
    }
    // The rows now stand for this centre line: a later redraw must not
    // stretch them a second time.
    vLastCenterPixel = vCenterPixel;
    if (!m_meters.isEmpty() && m_meters.first().frequency <= 0) {
        m_meters.clear();
        iScanPosition = 1;
    }
    for (int i = 1; i <= m_meters.size(); ++i) {
        Meter &m = m_meters[i - 1];
        m.y = m.y * k + c;
        addBall(i);
    }
    lLastMainFrequency = 0;
}

void Form57::repaintChart()
{
    // Starting from the clean base removes the pointers, cursor and connecting line of the last
    // repaint.
    Pic1->CopyBitmap(BaseSurface, QString());
    const int h = chartHeight(), w = chartWidth();
    // The connecting line needs two points; a single bin has only its ball.
    if (m_meters.size() >= 2) {
        QString points;
        for (int i = 1; i <= m_meters.size(); ++i)
            points += QString::number(ColumnLeft(i, iLabelMargin) + 6) + u' ' +
                      NumberText(DrawHeight(m_meters[i - 1].y, h)) + u' ';
        Pic1->setForeColor(Rgb(255, 0, 0));
        Pic1->setPenWidth(1);
        Pic1->Polyline(points);
    }
    if (Pic1->ObjectCount() >= 1 && iScanPosition >= 1 && iScanPosition <= Pic1->ObjectCount()) {
        // The scan cursor: from the current ball down the chart.
        const int x = iLabelMargin + 10 * iScanPosition + 6;
        const int t = Pic1->ObjectTop(iScanPosition);
        const int style = Pic1->DrawStyle();
        Pic1->setForeColor(Rgb(0, 255, 0));
        Pic1->setDrawStyle(2);
        Pic1->setPenWidth(1);
        Pic1->DrawLine(x, t + 6, x, t + 6 + meterHeight() * kPixelTwips);
        // The old draw style is put back so the pointers below are not drawn in the cursor's
        // style.
        Pic1->setDrawStyle(style);
    }
    auto pointer = [this, w](int y, int below, int at, int above) {
        Pic1->setPenWidth(2);
        Pic1->setForeColor(below);
        Pic1->DrawLine(iLabelMargin, y + 2, w, y + 2);
        Pic1->setPenWidth(1);
        Pic1->setForeColor(at);
        Pic1->DrawLine(iLabelMargin, y, w, y);
        Pic1->setPenWidth(2);
        Pic1->setForeColor(above);
        Pic1->DrawLine(iLabelMargin, y - 1, w, y - 1);
    };
    pointer(lMainPointerPixel, Rgb(0, 196, 0), Rgb(255, 255, 255), Rgb(0, 255, 0));
    if (m_g.Rig().bSplitOn)
        pointer(lSplitPointerPixel, Rgb(196, 196, 0), Rgb(255, 255, 255), Rgb(255, 255, 0));
    Pic1->setPenWidth(1);
    Pic1->ShowBitmap(QString());
}

// --- Meter canvas -------------------------------------------------------------------

void Form57::CreateThresholdLine()
{
    // This has to be the first object on the strip, because the threshold is read as ObjectTop(1)
    // when painting, saving and judging alarms.
    Pic2->setPenWidth(3);
    Pic2->AddObject(StopLine, canvas::KindLine, 0, 4, meterWidth(), 0, QString(),
                    QStringLiteral("Forecolor=RGB(128,0,0);PenWidth=3"));
}

void Form57::ReDoMeterCanvas()
{
    Pic2->CreateBitmap(QString(), meterWidth(), meterHeight());
    Pic2->setForeColor(Rgb(255, 0, 0));
    Pic2->Redraw();
}

void Form57::repaintMeters()
{
    if (!bViewSignal)
        return;
    const int h = meterHeight(), w = meterWidth();
    Pic2->CreateBitmap(QString(), w, h);
    Pic2->setPenWidth(1);
    Pic2->setFontSize(10);
    Pic2->setFontBold(false);
    Pic2->setForeColor(Rgb(255, 255, 255));
    Pic2->setFillColor(Rgb(255, 255, 255));
    // A low strip writes every second or fourth label, so none overlaps.
    const int step = SUnitLabelStep(h, Pic2->GetTextHeight());
    for (int i = 0; i <= 7; ++i) {
        // Eight marks divide the strip evenly: at a height of 80 they stand on rows 0, 10 and so
        // on to 70. With a step of 2, the marks 0, 2, 4 and 6 get a label.
        const int y = int(std::nearbyint(h * i / 8.0));
        Pic2->DrawLine(0, y, 3, y);
        if (i % step == 0)
            Pic2->DrawText(5, int(std::nearbyint(h * i / 8.0 - 8)), SUnitLabel(i));
    }
    const int t = Pic2->ObjectTop(1);
    Pic2->setForeColor(Rgb(255, 0, 0));
    Pic2->DrawLine(0, t - 2, w, t - 2);
    Pic2->setPenWidth(2);
    Pic2->setForeColor(Rgb(255, 128, 128));
    Pic2->DrawLine(0, t - 3, w, t - 3);
    Pic2->setPenWidth(1);
}

void Form57::DrawMeter(int index, bool alarm)
{
    // Redrawing an earlier bar must not lower the count, so it only grows here. Removing a bin, a
    // reset and a loaded scan set it themselves.
    iSigMeters = qint16(std::max<int>(iSigMeters, index));
    if (index < 1 || index > m_meters.size())
        return;
    Pic2->CreateLevelBar(QString::number(index),
                         MeterBarPlacement(index, iLabelMargin, meterHeight()),
                         MeterBarSpecification(10, m_meters[index - 1], alarm));
}

// Rebuilds the strip's bars from m_meters, so a level or alarm that is not stored there is lost. A
// bar's name is its bin number, which is why bars are remade after a bin goes.
void Form57::ReDoMeters()
{
    Pic2->ClearLevelBars();
    if (iSigMeters > 0) {
        // Brings the scan position back after the last bin was removed: position 5 with four bars
        // left becomes 4.
        if (iScanPosition > iSigMeters)
            iScanPosition = iSigMeters;
        for (int i = 1; i <= iSigMeters && i <= m_meters.size(); ++i) {
            DrawMeter(i, m_meters[i - 1].alarm);
            Pic2->SetLevelBarValue(QString::number(i), m_meters[i - 1].level);
        }
    }
    Pic1->Redraw();
    Pic2->Redraw();
}

// Makes a bin the current one and remakes its bar with the given alarm look. A number out of range
// still becomes the scan position, but no bar is touched and the label panel is emptied.
void Form57::CurrentMeter(qint16 which, bool alarm)
{
    iScanPosition = which;
    if (which >= 1 && which <= m_meters.size()) {
        const QString name = QString::number(which);
        // The reading has to be taken before the bar is deleted, so that the new bar can start at
        // the same level.
        const double level = Pic2->LevelBarValue(name);
        Pic2->DeleteLevelBar(name);
        Pic2->CreateLevelBar(name, MeterBarPlacement(which, iLabelMargin, meterHeight()),
                             MeterBarSpecification(int(level), m_meters[which - 1], alarm));
    }
    Pic2->Redraw();
    ReDoChart(false);
    Pic1->Redraw();
    panel1->setText(which >= 1 && which <= m_meters.size() ? m_meters[which - 1].label : QString());
    showCenter();
}

// --- Public procedures -----------------------------------------------------------------

void Form57::SetMe(qint16 red, qint16 green, qint16 blue, bool square, RadioFrequency frequency,
                   const QString &label, RadioFrequency splitFrequency)
{
    if (iScanPosition == 0)
        iScanPosition = 1;
    // The chart's background is black, so a black ball would not show; it is turned white.
    if (red == 0 && green == 0 && blue == 0)
        red = green = blue = 255;
    const CurrentRadio &r = m_g.Rig();
    // Full: the oldest meter goes and every ball moves one column left. The
    // chart has its width once shown, and keeps it while minimised.
    const int k = int(m_meters.size()) + 1;
    // Room runs out when the next column would not fit: at width 300 and margin 50, 240 pixels
    // hold 24 bins, and the 25th makes the oldest go. A window not yet shown has no real width, so
    // it does not roll.
    const bool rolled = m_shown && !m_meters.isEmpty() && chartWidth() - iLabelMargin - 10 < 10 * k;
    if (rolled)
        m_meters.removeFirst();
    RadioFrequency placed = frequency;
    // With no frequency given, the one asked for but not yet taken by the radio comes before the
    // reported one, so a bin set right after a tune lands on the new frequency. In a split scan
    // the row follows the split frequency.
    if (placed == 0) {
        if (bSplitScan)
            placed = r.lPendingSplit > 0 ? r.lPendingSplit : r.lSplitFrequency;
        else
            placed = r.lPendingFrequency > 0 ? r.lPendingFrequency : r.lFrequency;
    }
    Meter m;
    lLastSpan = lSpan;
    m.y = ChartRow(placed, lCenterFrequency, lSpan, vCenterPixel);
    m.frequency =
        frequency >= 1 ? frequency : (r.lPendingFrequency > 0 ? r.lPendingFrequency : r.lFrequency);
    // Without split both frequencies are equal, which is how the tooltip tells a plain bin from a
    // split one.
    if (!r.bSplitOn)
        m.split = m.frequency;
    else
        m.split = splitFrequency >= 1 ? splitFrequency
                                      : (r.lPendingSplit > 0 ? r.lPendingSplit : r.lSplitFrequency);
    m.red = std::clamp<int>(red, 0, 255);
    m.green = std::clamp<int>(green, 0, 255);
    m.blue = std::clamp<int>(blue, 0, 255);
    m.square = square;
    m.label = label;
    m_meters.append(m);
    if (rolled) {
        // One bin went and one came, so iSigMeters stays as it is. Each ball changes its column
        // and number, so both canvases are rebuilt instead of drawing just the new bin.
        ReDoBins(true);
        ReDoMeters();
        CurrentMeter(qint16(m_meters.size()), false);
        return;
    }
    // A new ball off the scale stands on the chart's edge; its row keeps the
    // true value.
    const double y = ClampedRow(placed, lCenterFrequency, lSpan, vCenterPixel, chartHeight());
    addObject(BallObjectAt(int(m_meters.size()), m, iLabelMargin, std::nearbyint(y),
                           BallText(lCenterFrequency, lSpan, y, m)));
    Pic1->setForeColor(Rgb(255, 0, 0));
    ++iSigMeters;
    DrawMeter(iSigMeters, false);
    Pic1->Redraw();
    Pic2->Redraw();
}

void Form57::ResetMe()
{
    const CurrentRadio &r = m_g.Rig();
    lCenterFrequency = r.bSplitOn ? r.lSplitFrequency : r.lFrequency;
    showCenter();
    // Cleared before the redraw so the chart and strip start empty around the new centre. The scan
    // is then stopped and a tune it still has waiting is withdrawn.
    m_meters.clear();
    Pic1->ClearObjects();
    ReDoChart(true);
    Pic1->Redraw();
    iScanPosition = 1;
    bScanning = false;
    withdrawScanTune();
    // Has to be tested before the flag is cleared below; otherwise the spot list would go on
    // watching beacons.
    if (bBeaconScan)
        m_g.SpotList->setBeaconWatch(false);
    bBeaconScan = false;
    tool(QStringLiteral("puScan"))->setChecked(false);
    tool(QStringLiteral("mnuBeaconScan"))->setChecked(false);
    setCaption(QStringLiteral("DX Tracker"));
    iSigMeters = 0;
    Pic2->ClearLevelBars();
    Pic2->Redraw();
    refreshCommandChecks();
}

qint16 Form57::GetLatestMeter()
{
    // Balls are added in bin order, so their count is also the number of the newest bin, and 0
    // when there is none.
    return qint16(Pic1->ObjectCount());
}

// Frequency of the bin at the scan position, or 0 when the position is outside the list, as after
// a reset.
RadioFrequency Form57::GetCurrentFrequency() const
{
    if (iScanPosition < 1 || iScanPosition > m_meters.size())
        return 0;
    return m_meters[iScanPosition - 1].frequency;
}

bool Form57::GetAlarmStatus(qint16 which) const
{
    return which >= 1 && which <= m_meters.size() && m_meters[which - 1].alarm;
}

// Searches from the newest bin back, so of several bins with the same frequency and label the
// latest is found. Both must match exactly; 0 means no such bin.
qint16 Form57::GetBinFromFrequency(RadioFrequency frequency, const QString &call)
{
    for (int i = int(m_meters.size()); i >= 1; --i)
        if (m_meters[i - 1].frequency == frequency && m_meters[i - 1].label == call)
            return qint16(i);
    return 0;
}

void Form57::ZOrder(int position)
{
    QWidget *host = HostOf(this);
    if (position == 1)
        host->lower();
    else
        host->raise();
}

void Form57::SelectSpan(int index)
{
    // Index counts from 1. An unknown index keeps the present span, and the rest then just
    // redraws.
    if (const auto span = HalfSpanOfIndex(index))
        lSpan = *span;
    // Equal centres send ReDoBins past its height branch to the one that stretches the rows for
    // the new span.
    vLastCenterPixel = vCenterPixel;
    ReDoBins(false);
    ReDoChart(false);
    Pic1->Redraw();
    if (Pic1->ObjectCount() >= 1) {
        ReDoMeters();
        const bool alarm = iScanPosition >= 1 && iScanPosition <= m_meters.size() &&
                           m_meters[iScanPosition - 1].alarm;
        CurrentMeter(iScanPosition, alarm);
    }
    MarkSpanItem();
    // The first pass placed the balls with the old label margin, and the chart has since taken the
    // new one. With the centres equal again k is 1, so this pass moves columns and leaves rows
    // alone.
    ReDoBins(true);
    Pic1->Redraw();
    refreshCommandChecks();
}

void Form57::MarkSpanItem()
{
    for (const SpanRow &s : SpanTable())
        tool(QLatin1String(s.tool))->setChecked(s.halfSpan == lSpan);
}

// Expects vLastCenterPixel to equal vCenterPixel; if they differ, ReDoBins also scales the rows
// that were just shifted.
void Form57::ShiftMarkers(double offset)
{
    for (Meter &m : m_meters)
        m.y += offset;
    ReDoBins(true);
}

// --- Scan files --------------------------------------------------------------------------

QString Form57::scanFolder() const
{
    const QString folder = m_g.DataPath + QStringLiteral("/scans");
    // Creates the folder when it is missing, so file dialogs and the beacon preset have a place to
    // work in.
    QDir().mkpath(folder);
    return folder;
}

bool Form57::writeScan(const QString &path)
{
    // The balls carry the chart's height in front of their texts, as saved.
    const QList<canvas::CanvasObject> balls =
        ScanFileObjects(m_meters, lCenterFrequency, lSpan, iLabelMargin, chartHeight());
    for (const canvas::CanvasObject &ball : balls)
        Pic1->SetObjectText(ball.name, ball.text);
    if (Pic1->SaveScript(path))
        return true;
    const QString error = Pic1->LastError();
    TraceAlways(QStringLiteral("DX Tracker: scan not saved to ") + path + QStringLiteral(": ") +
                error);
    m_links->message(QStringLiteral("The scan could not be saved to %1 (%2). The file there "
                                    "was left as it was.")
                         .arg(QDir::toNativeSeparators(path), error));
    return false;
}

void Form57::SaveMe()
{
    // No file is held before a scan is opened, nor after a reset, a new layout or a cancelled
    // Open, and then nothing is written.
    if (sScanFile.isEmpty())
        return;
    writeScan(sScanFile);
}

void Form57::SaveMeAs()
{
    if (Pic1->ObjectCount() == 0)
        return;
    QString path = m_links->saveFile(QStringLiteral("Save Scan As"), scanFolder());
    if (path.isEmpty())
        return;
    // "night" becomes "night.sca", while "night.txt" keeps its own ending. The path is not kept in
    // sScanFile, so a later Save does not go to this file.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".sca");
    writeScan(path);
}

void Form57::LoadMe(bool loadHere)
{
    const QString path = m_links->openFile(QStringLiteral("Open Scan"), scanFolder());
    if (path.isEmpty()) {
        // A cancelled Open forgets the file, so Save writes nowhere.
        sScanFile.clear();
        return;
    }
    // After a failed load the earlier file name and caption stay, just as the bins do.
    if (!LoadScanFile(path, loadHere))
        return;
    sScanFile = path;
    const QString name = QFileInfo(path).fileName();
    // The caption takes the name up to its first point: "a.b.sca" shows as "a".
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0)
        setCaption(QStringLiteral("DX Tracker (") + name.left(dot) + u')');
}

bool Form57::LoadScanFile(const QString &path, bool loadHere)
{
    if (path.isEmpty())
        return false;
    // The canvas reads the whole file first and keeps its balls on a fault.
    const bool read = Pic1->LoadScript(path);
    ScanRead scan;
    if (read)
        scan = ReadScanObjects(Pic1->objects(), chartHeight() * double(kPixelTwips), vCenterPixel,
                               loadHere ? std::optional<RadioFrequency>(m_g.Rig().lFrequency)
                                        : std::nullopt);
    if (!read || !scan.ok) {
        const QString why = read ? scan.error : Pic1->LastError();
        // The canvas has already swapped its balls for the file's when only the contents prove
        // unusable, so they are put back from m_meters. After a failed read the canvas still has
        // its own.
        if (read)
            rebuildBalls();
        TraceAlways(QStringLiteral("DX Tracker: scan not read from ") + path +
                    QStringLiteral(": ") + why);
        m_links->message(
            QStringLiteral("The scan file %1 could not be read: %2\nThe tracker was left as "
                           "it was.")
                .arg(QDir::toNativeSeparators(path), why));
        return false;
    }
    m_meters = scan.meters;
    // An empty scan leaves centre and span alone, as it has no bins to give them.
    if (!m_meters.isEmpty()) {
        lCenterFrequency = scan.center;
        lSpan = scan.halfSpan;
    }
    showCenter();
    // The rows are for the new span already; an older lLastSpan would make the next ReDoBins
    // stretch them again.
    lLastSpan = lSpan;
    if (!m_meters.isEmpty())
        radio::RigDesk(m_g).tune(m_meters.first().frequency);
    // Must be set before ReDoMeters, which draws no more bars than this count.
    iSigMeters = qint16(m_meters.size());
    // Takes the label margin of the loaded span, so it has to run before rebuildBalls sets the
    // columns.
    ReDoChart(false);
    ReDoMeters();
    rebuildBalls();
    MarkSpanItem();
    Pic1->Redraw();
    refreshCommandChecks();
    return true;
}

// --- Radio server events -------------------------------------------------------------------

void Form57::movePointer(RadioFrequency shown, RadioFrequency &last, int &row)
{
    last = shown;
    row = PointerRow(last, lCenterFrequency, lSpan, vCenterPixel, chartHeight());
    ReDoChart(false);
    Pic1->Redraw();
}

void Form57::cmnTavrix_NewFrequency(RadioFrequency frequency)
{
    // The readings are the bin's while the radio reports the bin: reached
    // as it comes there, left when the dial or another tune takes it away.
    // The bin is tuned as it stands; in RTTY the report shows it with the
    // offset on top. A bin without a frequency takes the radio as it is.
    if (iScanPosition >= 1 && iScanPosition <= m_meters.size()) {
        const RadioFrequency bin = m_meters[iScanPosition - 1].frequency;
        // Decided before the hold is looked at, so readings are matched to the right bin even
        // while the chart's pointer is held.
        if (bin != 0)
            bBinReached = frequency == bin || m_links->shownFrequency(frequency) == bin;
    }
    if (bHoldFrequency)
        return;
    // The chart and its pointer show the frequency as the station does, the
    // RTTY offset on top.
    const RadioFrequency shown = m_links->shownFrequency(frequency);
    // With split on, the centre belongs to the split frequency, and the split report sets it
    // instead.
    if (!m_g.Rig().bSplitOn)
        takeCentre(shown);
    movePointer(shown, lLastMainFrequency, lMainPointerPixel);
}

void Form57::cmnTavrix_NewSplitFrequency(RadioFrequency frequency)
{
    if (bHoldFrequency || !m_g.Rig().bSplitOn)
        return;
    const RadioFrequency shown = m_links->shownFrequency(frequency);
    takeCentre(shown);
    movePointer(shown, lLastSplitFrequency, lSplitPointerPixel);
}

void Form57::cmnTavrix_RigSignalStrength(qint16 value)
{
    // While the radio is still on its way to the bin, readings belong to the old frequency and are
    // dropped, so a strong signal there cannot alarm the new bin.
    if (bHoldMeters || !bBinReached || iScanPosition == 0 || iScanPosition > m_meters.size())
        return;
    Meter &m = m_meters[iScanPosition - 1];
    // The level is stored in the bin as well as the bar, because ReDoMeters takes it from here.
    // That happens even when alarms are ignored.
    m.level = value;
    Pic2->SetLevelBarValue(QString::number(iScanPosition), value);
    Pic2->Redraw();
    if (bIgnoreAlarms)
        return;
    // A bin raises its alarm once. Further strong readings do nothing more until resetAlarms
    // clears the mark.
    if (value <= AlarmThreshold(meterHeight(), Pic2->ObjectTop(1)) || m.alarm)
        return;
    // The scan stops before sound and spot, so the radio stays on the bin that raised the alarm.
    if (bStopOnAlarm)
        setScanning(false);
    if (bAlarmSound)
        soundAlarm();
    if (m.frequency != 0 && bSpotOnAlarm)
        AddAlarmSpot(m.frequency);
    m_meters[iScanPosition - 1].alarm = true;
    CurrentMeter(iScanPosition, true);
}

void Form57::BeaconChange(const QString &call)
{
    if (bBeaconScan)
        SetFocusCallSign(m_g, call);
}

// Tries the prepared wave first, then ding.wav, then the system bell, so missing sound files still
// leave an audible alarm.
void Form57::soundAlarm()
{
    if (bAlarmWave && Wave1) {
        PlayFrom(*Wave1, Wave1->source(), 40000);
        return;
    }
    const QString ding = m_g.DataPath + QStringLiteral("/audio/ding.wav");
    if (!QFileInfo::exists(ding)) {
        m_links->bell();
        return;
    }
    if (!m_ding) {
        // Made at the first use and kept for later alarms; the window owns it.
        m_ding = new QSoundEffect(this);
        m_ding->setSource(QUrl::fromLocalFile(ding));
    }
    m_ding->play();
}

void Form57::AddAlarmSpot(RadioFrequency frequency)
{
    const QString f = QString::number(frequency);
    // Only the last frequency is remembered: two alarms in a row on one frequency store one spot,
    // but A, B, A asks for three.
    if (f == sLastAlarmFrequency)
        return;
    sLastAlarmFrequency = f;
    if (!m_links->storeAlarmSpot(frequency))
        return;
    // The other windows are told only after the spot is stored, so what they read then includes
    // it.
    m_g.SpotList->tell(SpotListState::SpectrumSpots | SpotListState::SpotsAddedElsewhere |
                       SpotListState::BandSpotterSpots);
    m_links->applyRules();
}

// --- Scan ----------------------------------------------------------------------------------

void Form57::setScanning(bool on)
{
    // A start from here keeps the old due time, so the first step comes at the next tick if that
    // time has passed. Command 1024 waits a full dwell first.
    bScanning = on;
    if (!on)
        withdrawScanTune();
    tool(QStringLiteral("puScan"))->setChecked(on);
    refreshCommandChecks();
}

// What the scan asked of the radio and the radio has not taken yet goes
// with the scan: sent later it would retune the radio and change its split
// and mode while the operator works on.
void Form57::withdrawScanTune()
{
    // Taken out and emptied in one step, so one scan step is withdrawn once at most, whichever
    // return follows.
    const std::optional<ScanTune> t = std::exchange(m_scanTune, std::nullopt);
    if (!t)
        return;
    const CurrentRadio &r = m_g.Rig();
    if (r.lPendingFrequency != t->frequency)
        return; // taken, or another window's tune since
    radio::RigDesk desk(m_g);
    desk.tune(0);
    // The split is checked on its own, because the radio or another tune may have replaced it
    // while the main frequency still waits.
    if (t->split != 0 && r.lPendingSplit == t->split)
        desk.tuneSplit(0);
    if (t->endedSplit)
        desk.keepSplit();
    if (t->commandedMode && r.bModeCommanded)
        desk.newMode(r.sOldMode);
}

void Form57::setTrackerSplit(bool on)
{
    // Split commands go to the radio only when the state changes, so a scan through plain bins
    // does not repeat them at each step.
    if (bSplitScan == on)
        return;
    const CurrentRadio &r = m_g.Rig();
    radio::RigDesk desk(m_g);
    if (on)
        desk.splitOnlyFrequency(false);
    else
        desk.endSplit();
    desk.dualReceiveNextReport();
    desk.dualReceive(false);
    bSplitScan = on;
}

void Form57::tuneToRow(int y, int height)
{
    radio::RigDesk desk(m_g);
    const RadioFrequency f = FrequencyAtRow(y, lCenterFrequency, lSpan, vCenterPixel, height);
    lLastSpan = lSpan;
    // In a split scan, a click on the chart moves the split frequency and leaves the main one
    // alone.
    if (bSplitScan)
        desk.tuneSplit(f);
    else
        desk.tune(f);
}

// Meter counts from 1 and is not checked here; callers make sure the bin exists. Main frequency
// and split go first, and the split state is changed after them.
void Form57::tuneTo(int meter)
{
    radio::RigDesk desk(m_g);
    const Meter &m = m_meters[meter - 1];
    // The readings are the bin's once the radio says it is there; a bin
    // without a frequency leaves the radio where it is.
    bBinReached = m.frequency == 0;
    desk.tune(m.frequency);
    if (m.hasSplit())
        desk.tuneSplit(m.split);
    setTrackerSplit(m.hasSplit());
}

// Only a label that names a station moves the focus. The spot is then selected by the call the
// focus holds after the change.
void Form57::followFocus(const Meter &meter)
{
    if (!LabelNamesStation(meter.label))
        return;
    SetFocusCallSign(m_g, meter.label);
    m_g.SpotList->selectSpot(m_g.focus().call(), meter.frequency);
}

void Form57::selectBeaconBand(RadioFrequency frequency)
{
    // A frequency outside the beacon bands leaves the present band as it is.
    if (const auto offset = BeaconBandOffset(frequency); offset)
        m_links->setBeaconBandOffset(*offset);
}

void Form57::scanTick()
{
    if (m_g.SpotList->hold() || !bScanning || m_meters.isEmpty())
        return;
    const qint64 now = m_links->steadyMs();
    if (now <= lNextStepTime)
        return;
    ++iScanPosition;
    // Steps past the last bin to the first. It also repairs a position left outside the list, as
    // when bins were removed.
    if (iScanPosition > m_meters.size() || iScanPosition < 1)
        iScanPosition = 1;
    // Counted from now and not from the missed due time, so a delayed timer does not cause a burst
    // of quick steps.
    lNextStepTime = now + qint64(iDwellTime) * 10;
    if (bBeaconScan) {
        radio::RigDesk(m_g).commandMode(QStringLiteral("cw"));
    }
    tuneTo(iScanPosition);
    const Meter &tuned = m_meters[iScanPosition - 1];
    // Recorded after tuneTo, since the pending end of split is read from the state that call may
    // just have changed. withdrawScanTune needs this record to tell the scan's requests from the
    // operator's.
    m_scanTune = ScanTune{tuned.frequency, tuned.hasSplit() ? tuned.split : 0,
                          !tuned.hasSplit() && m_g.Rig().bEndSplitPending, bBeaconScan};
    selectBeaconBand(m_meters[iScanPosition - 1].frequency);
    // The bars must exist again before CurrentMeter, which reads the current level from the bar.
    ReDoMeters();
    CurrentMeter(iScanPosition, m_meters[iScanPosition - 1].alarm);
    followFocus(m_meters[iScanPosition - 1]);
}

// --- Mouse -----------------------------------------------------------------------------------

void Form57::chartMouse(int action, int x, int y)
{
    // Kept for removeBin and recentreOnBin: they run later, from the menu, and look up the ball at
    // this place.
    iMouseX = x;
    iMouseY = y;
    const int h = chartHeight();
    switch (action) {
    case 0: {
        const int n = BinOfName(Pic1->ObjectAt(x, y));
        if (n < 1 || n > m_meters.size()) {
            Pic1->setToolTip(QString());
            Pic1->viewport()->unsetCursor();
            return;
        }
        const Meter &m = m_meters[n - 1];
        const QString text = Pic1->ObjectText(n);
        // The label is what follows the first $ in the ball's text; without one the tooltip shows
        // no label.
        const qsizetype dollar = text.indexOf(u'$');
        const QString label = dollar < 0 ? QString() : text.mid(dollar + 1);
        const int style = m_g.FrequencyFormat;
        Pic1->setToolTip(m.split == m.frequency
                             ? FormatFrequency(m.frequency, style) + u' ' + label
                             : QStringLiteral("VFO A: ") + FormatFrequency(m.frequency, style) +
                                   QStringLiteral("; VFOB: ") + FormatFrequency(m.split, style) +
                                   u' ' + label);
        if (bHandCursor)
            Pic1->viewport()->setCursor(Qt::PointingHandCursor);
        return;
    }
    case 1: {
        // Comes before the new tune. Clicking the bin the scan is waiting for would otherwise have
        // its tune withdrawn as the scan's own.
        setScanning(false);
        const int n = BinOfName(Pic1->ObjectAt(x, y));
        if (n >= 1 && n <= m_meters.size()) {
            tuneTo(n);
            iScanPosition = qint16(n);
            ReDoMeterCanvas();
            ReDoMeters();
            CurrentMeter(qint16(n), m_meters[n - 1].alarm);
            followFocus(m_meters[n - 1]);
            // The radio has not reported the new bin yet, so the band is taken from the frequency
            // just asked for.
            if (bBeaconScan)
                selectBeaconBand(m_g.Rig().lPendingFrequency);
            return;
        }
        tuneToRow(y, h);
        return;
    }
    case 2: {
        // Removing a bin and recentring need a ball under the mouse, so both entries are disabled
        // elsewhere on the chart.
        const bool ball = BinOfName(Pic1->ObjectAt(x, y)) > 0;
        tool(QStringLiteral("rmRemove"))->setEnabled(ball);
        tool(QStringLiteral("puResetFreq"))->setEnabled(ball);
        RightMouse->popup(Pic1->viewport()->mapToGlobal(QPoint(x, y)));
        return;
    }
    case 5: {
        // The tune goes first: SetMe gets frequency 0 below and then takes the pending one, which
        // is the row clicked.
        tuneToRow(y, h);
        ReDoChart(false);
        // The number the new ball will have. If the chart was full, SetMe corrects it to the last
        // bin through CurrentMeter.
        iScanPosition = qint16(Pic1->ObjectCount() + 1);
        SetMe(255, 0, 0, false, 0, QStringLiteral("Tracker Click"), 0);
        ReDoMeters();
        CurrentMeter(iScanPosition, false);
        return;
    }
    default:
        return;
    }
}

void Form57::meterMouse(int action, int x, int y)
{
    switch (action) {
    case 0:
        Pic1->viewport()->unsetCursor();
        Pic2->setToolTip(Pic2->ObjectAt(x, y).isEmpty() ? QString()
                                                        : QStringLiteral("Stop Threshold"));
        return;
    case 1:
        // The line is kept inside the strip, even if the mouse was dragged beyond it.
        Pic2->SetObjectTop(StopLine, std::clamp(y, 0, meterHeight()));
        ReDoMeterCanvas();
        if (Pic1->ObjectCount() < 1)
            return;
        ReDoMeters();
        CurrentMeter(iScanPosition, false);
        return;
    case 2:
        Rules->popup(Pic2->viewport()->mapToGlobal(QPoint(x, y)));
        return;
    default:
        return;
    }
}

// --- Commands and tools --------------------------------------------------------------------

void Form57::refreshCommandChecks()
{
    // Brings the bar's marks in line with the state. Actions are used without a null test, so the
    // command bar must be built before the first call.
    command(1024)->setChecked(bScanning);
    command(1025)->setChecked(bBeaconScan);
    for (const SpanRow &s : SpanTable())
        command(s.command)->setChecked(lSpan == s.halfSpan);
    // A dwell of 18000 matches no command, so with three minutes chosen no dwell entry on the bar
    // is marked.
    for (const auto &[id, hundredths] : kDwellCommands)
        command(id)->setChecked(iDwellTime == hundredths);
}

void Form57::addLocalSpot(RadioFrequency split)
{
    // Frequency 0 makes SetMe take the radio's own frequency. A split of 0 does the same for the
    // split when it is on.
    SetMe(255, 0, 0, false, 0, QStringLiteral("Local Spot"), split);
    ReDoMeters();
    iScanPosition = qint16(Pic1->ObjectCount());
    CurrentMeter(iScanPosition, false);
}

void Form57::resetAlarms()
{
    for (Meter &m : m_meters)
        m.alarm = false;
    ReDoMeters();
    CurrentMeter(iScanPosition, false);
}

void Form57::removeBin()
{
    const QString name = Pic1->ObjectAt(iMouseX, iMouseY);
    const int b = BinOfName(name);
    if (name.isEmpty() || iSigMeters <= 0 || b < 1 || b > m_meters.size())
        return;
    // Keeps the cursor on its bin when an earlier one goes: at position 5, removing bin 3 gives 4.
    // If the current bin itself goes, the next one moves into its place.
    if (b < iScanPosition)
        --iScanPosition;
    m_meters.removeAt(b - 1);
    --iSigMeters;
    // Bars are remade first, which also pulls the position back if the last bin was removed; the
    // balls then get their new numbers.
    ReDoMeters();
    ReDoBins(true);
    if (!m_meters.isEmpty())
        CurrentMeter(iScanPosition, false);
    else
        Pic1->Redraw();
}

void Form57::recentreOnBin()
{
    if (!m_links->radioReady())
        return;
    const int b = BinOfName(Pic1->ObjectAt(iMouseX, iMouseY));
    if (b < 1 || b > m_meters.size())
        return;
    lCenterFrequency = m_g.Rig().lFrequency;
    showCenter();
    // Only the balls move: the bins keep the frequencies the scan tunes to.
    const double dy = vCenterPixel - m_meters[b - 1].y;
    // Redraws scale and strip around the new centre; the shift above had to be worked out before
    // this.
    ReDoChart(true);
    // Makes ReDoBins scale by 1, so the shift alone counts. With the centre at 100 and the chosen
    // ball at 70, the shift is 30 and a ball at 90 goes to 120.
    vLastCenterPixel = vCenterPixel;
    ShiftMarkers(dy);
    ReDoMeters();
    CurrentMeter(qint16(b), m_meters[b - 1].alarm);
    iScanPosition = qint16(b);
}

void Form57::setDwell(qint32 hundredths, bool reschedule)
{
    iDwellTime = hundredths;
    // The commands restart the wait with the new time. The menu tools leave the running wait
    // alone, so their dwell counts from the next step.
    if (reschedule)
        lNextStepTime = m_links->steadyMs() + qint64(iDwellTime) * 10;
    refreshCommandChecks();
}

void Form57::beaconPreset()
{
    // A second call ends the beacon scan but leaves its bins on the chart.
    if (bBeaconScan) {
        bScanning = false;
        withdrawScanTune();
        m_g.SpotList->setBeaconWatch(false);
        bBeaconScan = false;
        tool(QStringLiteral("mnuBeaconScan"))->setChecked(false);
        refreshCommandChecks();
        return;
    }
    const QString file = scanFolder() + QStringLiteral("/beacon.sca");
    // The span must be set before the file is made, because bin rows and columns are worked out
    // from it.
    SelectSpan(10);
    // An existing file is used as it is, so changes made to it are kept. If it cannot be written,
    // the load below fails and tells the operator.
    if (!QFileInfo::exists(file)) {
        const QList<Meter> beacons = BeaconMeters(BeaconScanCenter, lSpan, chartHeight() / 2.0);
        QString error;
        canvas::WriteFileAtomically(
            file,
            canvas::WriteCanvasScript(
                ScanFileObjects(beacons, BeaconScanCenter, lSpan, iLabelMargin, chartHeight())),
            &error);
    }
    if (!LoadScanFile(file, false))
        return;
    // Set only after a good load, so a failed one does not start a scan or a beacon watch over the
    // old bins.
    bBeaconScan = true;
    m_g.SpotList->setBeaconWatch(true);
    bScanning = true;
    tool(QStringLiteral("mnuBeaconScan"))->setChecked(true);
    lNextStepTime = m_links->steadyMs() + qint64(iDwellTime) * 10;
    refreshCommandChecks();
}

void Form57::routeCommands()
{
    CommandTable &t = m_commandTable;
    // The span number is the row's place in the table counted from 1, as SelectSpan expects: the
    // third row gives 3. Reordering the table changes these numbers, and with them the 10
    // beaconPreset asks for.
    for (const SpanRow &s : SpanTable())
        t.route(s.command,
                [this, span = int(&s - SpanTable().data()) + 1](int) { SelectSpan(span); });
    for (const auto &[command, hundredths] : kDwellCommands)
        t.route(command, [this, hundredths = hundredths](int) { setDwell(hundredths, true); });
    t.route(1020, [this](int) { addLocalSpot(0); });
    t.route(1022, [this](int) {
        ResetMe();
        // Forgets the opened file, so a Save after the reset cannot write over it.
        sScanFile.clear();
    });
    t.route(1024, [this](int) {
        bScanning = !bScanning;
        if (bScanning)
            lNextStepTime = m_links->steadyMs() + qint64(iDwellTime) * 10;
        else
            withdrawScanTune();
        refreshCommandChecks();
    });
    t.route(1025, [this](int) { beaconPreset(); });
    t.route(1050, [this](int) { resetAlarms(); });
    t.route(1053, [this](int) {
        bAlarmSound = !bAlarmSound;
        command(1053)->setChecked(bAlarmSound);
    });
}

void Form57::execute(int id)
{
    RunOrReportCommand(*this, m_commandTable, id);
}

bool Form57::knowsTool(const QString &name) const
{
    // A name toolClick handles must also be here or in one of the two tables; otherwise the click
    // is turned away before its branch is reached.
    static const QSet<QString> names{"rmRemove",     "puResetFreq",   "puResetAlarms",
                                     "puSave",       "puSaveAs",      "puLoad",
                                     "loadhere",     "puScan",        "mnuRulesIgnore",
                                     "mnuRulesStop", "mnuRulesSound", "mnuRulesAdd"};
    const auto named = [&name](const auto &rows) {
        return std::any_of(std::begin(rows), std::end(rows),
                           [&name](const auto &row) { return name == QLatin1String(row.tool); });
    };
    return names.contains(name) || named(kDwellTools) || named(SpanTable());
}

void Form57::toolClick(const QString &name)
{
    if (!KnowsOrReportsTool(*this, *this, name))
        return;
    // Keeps the span the rows now stand for, which ReDoBins needs to work out how far to stretch
    // them.
    lLastSpan = lSpan;
    for (const SpanRow &s : SpanTable())
        if (name == QLatin1String(s.tool)) {
            // the span tools choose the span as the command bar's span commands do
            SelectSpan(int(&s - SpanTable().data()) + 1);
            return;
        }
    for (const Dwell &d : kDwellTools)
        if (name == QLatin1String(d.tool)) {
            // The menu entries are independent check marks, so the others are cleared by hand to
            // leave one chosen.
            for (const Dwell &other : kDwellTools)
                tool(QLatin1String(other.tool))->setChecked(&other == &d);
            setDwell(d.hundredths, false);
            return;
        }
    auto toggle = [this, &name](bool &flag) {
        // The flag decides, and the mark is set from it, whatever the click has already done to
        // the mark.
        flag = !flag;
        tool(name)->setChecked(flag);
    };
    if (name == QLatin1String("rmRemove"))
        removeBin();
    else if (name == QLatin1String("puResetFreq"))
        recentreOnBin();
    else if (name == QLatin1String("puResetAlarms"))
        resetAlarms();
    else if (name == QLatin1String("puSave"))
        SaveMe();
    else if (name == QLatin1String("puSaveAs"))
        SaveMeAs();
    else if (name == QLatin1String("puLoad"))
        LoadMe(false);
    else if (name == QLatin1String("loadhere"))
        LoadMe(true);
    else if (name == QLatin1String("puScan"))
        // The tool's own mark has already changed with the click.
        setScanning(tool(name)->isChecked());
    else if (name == QLatin1String("mnuRulesIgnore"))
        toggle(bIgnoreAlarms);
    else if (name == QLatin1String("mnuRulesStop"))
        toggle(bStopOnAlarm);
    else if (name == QLatin1String("mnuRulesSound"))
        toggle(bAlarmSound);
    else if (name == QLatin1String("mnuRulesAdd"))
        toggle(bSpotOnAlarm);
    else
        return;
    refreshCommandChecks();
}

void Form57::prepareRightMouse()
{
    // Save needs both an opened file and a ball on the chart; the test further down takes it away
    // again when the chart is empty.
    tool(QStringLiteral("puSave"))->setEnabled(!sScanFile.isEmpty());
    const bool any = Pic1->ObjectCount() >= 1;
    tool(QStringLiteral("puSaveAs"))->setEnabled(any);
    if (!any)
        tool(QStringLiteral("puSave"))->setEnabled(false);
}

// --- Keys ----------------------------------------------------------------------------------

bool Form57::keyMovesScan(QKeyEvent &event)
{
    const int n = int(m_meters.size());
    int next = iScanPosition;
    switch (event.key()) {
    case Qt::Key_Right:
        // The arrows wrap: with five bins, Right from 5 goes to 1 and Left from 1 goes to 5. A
        // running scan is not stopped and goes on from the bin chosen.
        next = iScanPosition >= n ? 1 : iScanPosition + 1;
        break;
    case Qt::Key_Left:
        next = iScanPosition <= 1 ? n : iScanPosition - 1;
        break;
    case Qt::Key_Home:
        next = 1;
        break;
    case Qt::Key_End:
        next = n;
        break;
    default:
        return false;
    }
    // Without a ball on the chart the key does nothing at all.
    if (Pic1->ObjectCount() == 0 || n == 0)
        return true;
    iScanPosition = qint16(std::clamp(next, 1, n));
    tuneTo(iScanPosition);
    ReDoMeters();
    CurrentMeter(iScanPosition, m_meters[iScanPosition - 1].alarm);
    followFocus(m_meters[iScanPosition - 1]);
    return true;
}

void Form57::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    // Combinations with a modifier are offered to the split keys first. Those not taken there go
    // on to the normal handling.
    if ((event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) &&
        m_links->splitKey(*event))
        return;
    switch (event->key()) {
    case Qt::Key_Escape:
        // While a scan runs, Escape only stops it; without a scan it goes on to the function keys.
        if (bScanning) {
            setScanning(false);
            return;
        }
        break;
    case Qt::Key_Space:
        // Takes the radio's present split state first, because SetMe uses bSplitScan to choose
        // which frequency sets the new ball's row.
        bSplitScan = m_g.Rig().bSplitOn;
        addLocalSpot(m_g.Rig().bSplitOn ? m_g.Rig().lSplitFrequency : 0);
        return;
    default:
        if (keyMovesScan(*event))
            return;
        break;
    }
    m_links->functionKey(*event);
}

void Form57::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
    if (m_ownKeys->cameUpHere(*event))
        m_links->globalKey(*event);
}

bool Form57::eventFilter(QObject *watched, QEvent *event)
{
    // Keys the route takes end here, so a canvas does not use an arrow key for itself as well.
    if (RouteKeys(
            event, [this](QKeyEvent *e) { keyPressEvent(e); },
            [this](QKeyEvent *e) { keyReleaseEvent(e); }))
        return true;
    // The canvases take their new size before the layout runs again.
    if (event->type() == QEvent::Resize && m_shown &&
        (watched == Pic1->viewport() || watched == Pic2->viewport()))
        QTimer::singleShot(0, this, [this] {
            // One drag of the divider can queue several of these calls; the first lays out, and
            // the others find the sizes already taken.
            if (layoutDue())
                layoutCanvases();
        });
    return QMainWindow::eventFilter(watched, event);
}

} // namespace velorin::radio::tracker
