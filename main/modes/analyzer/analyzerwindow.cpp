/*
 * Runs the spectrum window: an audio display with scales, spot labels, read-outs and a toolbar,
 * whose clicks, keys and menu picks become tuning requests. Tools, popups and letter keys meet in
 * runCommand, and requests leave through m_links or a RigDesk. The radio's answers come back
 * through the cmnTavrix methods and through Rig(), which a 100 ms timer compares with the window's
 * own copy of the split, pitch and device state. The constructor leaves bLoading set until
 * activate clears it, and the cmnTavrix methods do nothing while m_radioBound is false.
 */
#include "main/modes/analyzer/analyzerwindow.h"

#include "audioctl/audioctrl.h"
#include "main/canvas/canvascontrol.h"
#include "main/core/digitaloffset.h"
#include "main/core/focuscall.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/activationwatch.h"
#include "main/logbook/dbconnection.h"
#include "main/mainwindow/windowopener.h"
#include "main/modes/analyzer/analyzerspots.h"
#include "main/modes/analyzer/inputpicker.h"
#include "main/radio/rigdesk.h"
#include "main/radio/virtualkeys.h"
#include "main/spots/rules/dxtrackermeters.h"
#include "main/spots/tracker/windowhost.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSet>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <utility>

namespace velorin::modes::analyzer {

namespace {

// Layout numbers and the kept mouse position are in twips, widget geometry is in pixels. Multiply
// by Tpp on the way in and use Px on the way out.
constexpr int Tpp = TwipsPerPixel;
const QString TrackerLabel = QStringLiteral("Spectrum Analyzer");
const QString Background = QStringLiteral("background");

int Px(int twips)
{
    return int(std::lround(double(twips) / Tpp));
}

// A timer that was just started gives the present moment as milliseconds from its reference
// clock's origin. Differences between two calls mean something, the value by itself is no time of
// day.
qint64 SteadyMs()
{
    QElapsedTimer clock;
    clock.start();
    return clock.msecsSinceReference();
}

// The band "Spectrum": tool, caption, tool tip, checkable.
struct ToolRow
{
    const char *name;
    const char *caption;
    const char *tip;
    bool checkable;
};
// The rows stand on the bar in this order. The names are the keys of m_tools and are matched again
// in commandRows, knowsTool and runCommand, so a name changed here has to change there too. Qt
// flips a checkable tool before its command runs, which is why the commands set the check mark
// themselves from the real state.
constexpr ToolRow BarTools[] = {
    {"wa", "Waterfa&ll", "Waterfall Sprectrum", true},
    {"sp", "A&mplitude", "Amplitude vs Frequency Spectrum", true},
    {"ra", "Ra&ster", "Raster Spectrum", true},
    {"os", "S&cope", "Oscilloscope Display", true},
    {"wi", "&Wide", "Wide Receiver Passband", false},
    {"na", "&Narrow", "Narrow Receiver Bandwidth", false},
    {"up", "&Up 2 kHz", "Tune VFO up 2 kHz", false},
    {"do", "&Dn 2 kHz", "Tune VFO down 2 kHz", false},
    {"sn", "Free&ze", "Stop Display", true},
    {"un", "Und&o", "Undo last frequency change", false},
    {"spl", "Spl&it", "Turn on/off split mode", true},
    {"mar", "Marker", "Display frequency marker", true},
    {"rxa", "R&x A", "Monitor Main Receiver", true},
    {"rxb", "Rx &B", "Monitor Sub Receiver", true},
    {"BtoA", "A = B", "Copy Sub VFO to Main", false},
    {"AtoB", "B = A", "Copy Main VFO to Sub", false},
};

// Popup items by tool name and caption.
struct PopupItem
{
    const char *name;
    const char *caption;
};
// Captions may repeat but names may not: "Split +5" is both puCWSplit5 and puUSBSplit5, and a
// second row with the same name would replace the first in m_tools. A new item also needs a row in
// one of the tables below or a branch in runCommand, and a name knowsTool accepts.
constexpr PopupItem PopupItems[] = {
    {"puCWAdd", "Add Local Spot"},       {"puCWWIH", "Who Is Here?"},
    {"puCWWT", "What's This?"},          {"puTuneMain", "Tune Main"},
    {"puUSBTuneMainm1", "Tune Main -1"}, {"puLSBTuneMain1", "Tune Main +1"},
    {"puCWReverse", "CW Reverse"},       {"puCWNormal", "CW Normal"},
    {"puRTTYReverse", "RTTY Reverse"},   {"puRTTYNormal", "RTTY Normal"},
    {"puCWSplit1", "Split +1"},          {"puCWSplit2", "Split +2"},
    {"puCWSplit5", "Split +5"},          {"puCWSplit10", "Split +10"},
    {"puCWSplitm1", "Split -1"},         {"puCWSplitm2", "Split -2"},
    {"puCWSplitm5", "Split -5"},         {"puCWSplitm10", "Split -10"},
    {"puUSBSplit5", "Split +5"},         {"puUSBSplit10", "Split +10"},
    {"puUSBSplitm5", "Split -5"},        {"puUSBSplitm10", "Split -10"},
    {"puRTTYSplit1", "Split +1"},        {"puRTTYSplitm1", "Split -1"},
    {"puCWEDSPOff", "EDSP Off"},         {"puCWEDSP240", "EDSP 240"},
    {"puCWEDSP120", "EDSP 120"},         {"puCWEDSP60", "EDSP 60"},
    {"puUSBEDSPOff", "EDSP Off"},        {"puUSBSetLPF", "Set LPF Cutoff"},
    {"puUSBSetHPF", "Set HPF Cutoff"},
};

// One popup menu and its items in the order shown. The same action may stand in several menus.
struct PopupBand
{
    const char *name;
    std::initializer_list<const char *> tools;
};
// The band names are what popupAt is asked for. Each tool listed must already be in m_tools when
// buildPopups runs, since the look-up gives null for an unknown name.
const PopupBand PopupBands[] = {
    {"CWUSBPopup",
     {"puCWAdd", "puCWWIH", "puCWWT", "puTuneMain", "puUSBTuneMainm1", "puCWReverse", "puCWSplit1",
      "puCWSplit2", "puCWSplit5", "puCWSplit10", "puCWEDSPOff", "puCWEDSP240", "puCWEDSP120",
      "puCWEDSP60"}},
    {"CWLSBPopup",
     {"puCWAdd", "puCWWIH", "puCWWT", "puTuneMain", "puLSBTuneMain1", "puCWNormal", "puCWSplitm1",
      "puCWSplitm2", "puCWSplitm5", "puCWSplitm10", "puCWEDSPOff", "puCWEDSP240", "puCWEDSP120",
      "puCWEDSP60"}},
    {"USBPopup",
     {"puCWWIH", "puTuneMain", "puUSBTuneMainm1", "puUSBSplit5", "puUSBSplit10", "puUSBSplitm5",
      "puUSBSplitm10", "puUSBEDSPOff", "puUSBSetLPF", "puUSBSetHPF"}},
    {"LSBPopup",
     {"puCWWIH", "puTuneMain", "puLSBTuneMain1", "puUSBSplitm5", "puUSBSplitm10", "puUSBSplit5",
      "puUSBSplit10", "puUSBEDSPOff", "puUSBSetLPF", "puUSBSetHPF"}},
    {"RTTYLSBPopup", {"puCWWIH", "puTuneMain", "puRTTYReverse", "puRTTYSplit1", "puRTTYSplitm1"}},
    {"RTTYUSBPopup", {"puCWWIH", "puTuneMain", "puRTTYNormal", "puRTTYSplit1", "puRTTYSplitm1"}},
    {"SpectrumPopup", {"puTuneMain"}},
};

// The split items' steps in 10-Hz units.
struct SplitItem
{
    const char *name;
    qint32 step;
};
// The captions count in kilohertz: "Split +1" is 100 steps of 10 Hz, which is 1 kHz, and "Split
// -10" is -1000. The sign is relative to the main frequency, see splitStep.
constexpr SplitItem SplitItems[] = {
    {"puCWSplit1", 100},    {"puCWSplit2", 200},     {"puCWSplit5", 500},
    {"puCWSplit10", 1000},  {"puCWSplitm1", -100},   {"puCWSplitm2", -200},
    {"puCWSplitm5", -500},  {"puCWSplitm10", -1000}, {"puUSBSplit5", 500},
    {"puUSBSplit10", 1000}, {"puUSBSplitm5", -500},  {"puUSBSplitm10", -1000},
    {"puRTTYSplit1", 100},  {"puRTTYSplitm1", -100},
};

struct EdspItem
{
    const char *name;
    const char *mode;
    qint16 bandwidth; // 0: the audio frequency under the last press
};
// The "Off" rows pass 1 because 0 is already taken: runCommand replaces a 0 with the audio
// frequency at the height of the last press, which is how the two cutoff items get their value.
constexpr EdspItem EdspItems[] = {
    {"puCWEDSPOff", "cw", 1},   {"puCWEDSP60", "cw", 60},   {"puCWEDSP120", "cw", 120},
    {"puCWEDSP240", "cw", 240}, {"puUSBEDSPOff", "lpf", 1}, {"puUSBSetLPF", "lpf", 0},
    {"puUSBSetHPF", "hpf", 0},
};

struct ModeItem
{
    const char *name;
    const char *mode;
};
constexpr ModeItem ModeItems[] = {{"puCWReverse", "cwr"},
                                  {"puCWNormal", "cw"},
                                  {"puRTTYReverse", "rttyu"},
                                  {"puRTTYNormal", "rtty"}};

// Without a focus policy a click on the field leaves the keyboard where it was, which a read-only
// flag alone would not do.
QLineEdit *ReadOut(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(QStringLiteral("0"), parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QLabel *Caption(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// A frequency scale: a tick every 500 Hz, the kilohertz written at each
// whole one. `at` gives the pixel of a frequency along the scale.
QPixmap ScalePicture(QSize size, bool vertical, const std::function<double(int hz)> &at)
{
    QPixmap picture(size);
    picture.fill(Qt::black);
    QPainter p(&picture);
    QFont font = p.font();
    font.setPixelSize(vertical ? 7 : 9);
    p.setFont(font);
    p.setPen(Qt::white);
    // The range is fixed at 4 kHz, giving nine ticks, five of them with a number. A tick that
    // falls outside the picture is clipped by the painter.
    for (int hz = 0; hz <= 4000; hz += 500) {
        const int v = int(std::lround(at(hz)));
        const bool whole = hz % 1000 == 0;
        if (vertical) {
            p.drawLine(0, v, whole ? 3 : 1, v);
            if (whole)
                p.drawText(QRect(3, v - 5, size.width() - 3, 10), Qt::AlignLeft | Qt::AlignVCenter,
                           QString::number(hz / 1000));
        } else {
            // The number's box is 20 pixels wide and centred on the tick, then pushed inside the
            // picture so that "0k" at the edge is not cut in half. The picture has to be at least
            // 20 pixels wide, or the bounds of the clamp would cross.
            p.drawLine(v, 0, v, whole ? 4 : 2);
            if (whole)
                p.drawText(
                    QRect(std::clamp(v - 10, 0, size.width() - 20), 3, 20, size.height() - 3),
                    Qt::AlignCenter, QString::number(hz / 1000) + QStringLiteral("k"));
        }
    }
    return picture;
}

} // namespace

qint64 SpectrumLinks::steadyMs()
{
    return SteadyMs();
}

namespace {

// Alt and a command letter is the window's before it is a menu letter of
// the main window ("&Live", "&Window").
bool IsAltCommandLetter(const QKeyEvent &key)
{
    return IsAltCharacter(key) && !ToolOfLetterKey(radio::ToVirtualKey(key).code).isEmpty();
}

} // namespace

// The order of the steps matters. The popups use actions that buildToolbar made, the scales are
// drawn from positions that layoutControls set, and the event filters go on once the child widgets
// exist. The links are taken over by the window and must not be null.
Form1::Form1(Globals &g, std::unique_ptr<SpectrumLinks> links, QWidget *parent)
    : QWidget(parent), m_g(g), m_links(std::move(links)), m_ownKeys(new OwnKeyPresses(this))
{
    Q_ASSERT(m_links);
    setObjectName(QStringLiteral("SpectrumAnalyzer"));
    setWindowTitle(QStringLiteral("Spectrum Analyzer"));
    buildControls();
    buildToolbar();
    buildPopups();
    layoutControls();
    drawScales();

    // Load: the device, the window state, the radio and the picture.
    Audio1->setDevice(qint16(std::clamp<qint32>(m_g.Spectrum.device(), -1, 32767)));
    lDeviceInUse = m_g.Spectrum.device();
    bMonoInUse = m_g.SpectrumMono;
    bFirstActivate = true;
    bLoading = true;
    history.clear();
    bFrozen = false;
    // The time of the last tick, in tenths of a second. Starting at the present keeps the first
    // tick from measuring its gap from zero.
    ResetCounter = RoundHalfEven(nowTenths());
    sDisplayCode = QStringLiteral("wa");
    setToolEnabled(QStringLiteral("un"), false);
    setToolEnabled(QStringLiteral("re"), false);
    lHistoryFrequency = m_g.Rig().lFrequency;
    bMarkerOn = false;
    geometry = DisplayGeometry::forPixels(Audio1->width(), Audio1->height());
    m_links->setPassiveCWPitch(m_g.Rig().iCWPassivePitch);
    if (m_g.SpectrumRx->onReceiverA())
        SelectMainReceiver();
    else
        SelectSubReceiver();
    bSplitOn = m_g.Rig().bSplitOn;
    setToolChecked(QStringLiteral("spl"), bSplitOn);
    if (m_g.Spectrum.markers()) {
        bMarkerOn = true;
        setToolChecked(QStringLiteral("mar"), true);
    }
    ApplyDisplayMode();
    ShowScalesAndMarker();
    DrawSplitMarker();
    {
        // Moving the handle here must not run the slider's own slot; the gain is applied once by
        // the explicit call that follows.
        const QSignalBlocker quiet(Slider1);
        Slider1->setValue(GainPosition(m_g.Spectrum.gain()));
    }
    int level = Slider1->value();
    ApplyGainSlider(level);
    SetUpSpotCanvas();
    iCWPitch = m_links->cwPitch();
    Pic1->SelectObject(QString());
    // Decides from here on how receivers are switched: with dual receive by the audio channel,
    // without it by telling the radio to change VFO. MonitorMainReceiver below already depends on
    // it.
    bDualRx = m_links->checkForDualRx();
    // Radios that cannot copy one VFO to the other.
    if (m_links->rigData(13) == QLatin1String("N")) {
        setToolEnabled(QStringLiteral("BtoA"), false);
        setToolEnabled(QStringLiteral("AtoB"), false);
    }
    bRadioHasEdsp = m_links->rigData(8) == QLatin1String("Y");
    // Whichever receiver was selected further up, the window opens listening to the main one.
    MonitorMainReceiver();
    // Stays set until the first activation, so the resizing that comes with placing the window
    // does not thaw or reset the audio display.
    bLoading = true;
    // Key preview: the window sees every key before its controls.
    for (QWidget *child : findChildren<QWidget *>())
        if (!qobject_cast<QMenu *>(child))
            child->installEventFilter(this);
    // Qt keeps one entry for each filter object, so a viewport already reached by the loop does
    // not report its events twice.
    Pic1->viewport()->installEventFilter(this);
    SpectrumTimer->start();
    connect(new radio::tracker::ActivationWatch(this), &radio::tracker::ActivationWatch::activated,
            this, [this] { activate(); });
    // The marks follow the spot list at the tick, which also waits out a hold.
    connect(m_g.SpotList.get(), &SpotListState::spectrumSpotsChanged, this,
            [this] { m_spotMarksStale = true; });
    // The split keys turn the display to the other receiver.
    connect(m_g.SpectrumRx.get(), &AnalyzerReceiver::receiverChanged, this, &Form1::followReceiver);
}

Form1::~Form1() = default;

// --- Controls -------------------------------------------------------------------

void Form1::buildControls()
{
    // The raw pointers set here belong to their parent widgets, so they go with the window and
    // must not be deleted by hand.
    Audio1 = new audio::CAudioCtrl(this);
    Audio1->setObjectName(QStringLiteral("Audio1"));
    connect(Audio1, &audio::CAudioCtrl::MouseDown, this,
            [this](short b, short s, int x, int y) { Audio1_MouseDown(b, s, x, y); });
    connect(Audio1, &audio::CAudioCtrl::MouseMove, this,
            [this](short b, short s, int x, int y) { Audio1_MouseMove(b, s, x, y); });
    connect(Audio1, &audio::CAudioCtrl::MouseUp, this,
            [this](short b, short s, int x, int y) { Audio1_MouseUp(b, s, x, y); });
    // Click and DblClick bring neither position nor button. Their handlers use what
    // Audio1_MouseDown stored, so the press has to be handled first.
    connect(Audio1, &audio::CAudioCtrl::Click, this, [this] { Audio1_Click(); });
    connect(Audio1, &audio::CAudioCtrl::DblClick, this, [this] { Audio1_DblClick(); });

    Pic1 = new canvas::Pic(this);
    Pic1->setObjectName(QStringLiteral("Pic1"));
    Pic1->setFrameShape(QFrame::NoFrame);
    Pic1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Pic1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Pic1->viewport()->setMouseTracking(true);
    connect(Pic1, &canvas::Pic::MouseAction, this,
            [this](int kind, int, int x, int y) { Pic1_MouseAction(kind, x, y); });
    connect(Pic1, &canvas::Pic::ObjectChanged, this,
            [this](const QString &name, int, int, int, int) { Pic1->SetObjectOrder(name, 0); });
    // Nothing is drawn on the canvas's own picture: the labels are objects,
    // so the picture needs no fresh copy of the background.
    connect(Pic1, &canvas::Pic::Repaint, this, [this] {
        // The labels are painted while the waterfall is shown. The other views skip this step,
        // though the labels stay in the canvas's list and are there again when the waterfall
        // returns.
        if (sDisplayCode == QLatin1String("wa")) {
            Pic1->PaintBegin();
            Pic1->PaintObjects();
            Pic1->PaintEnd();
        }
        Pic1->ShowBitmap(QString(), 1);
        Pic1->ResetView(2, false);
    });

    ScaleLSB = Caption(this, "ScaleLSB", QString());
    ScaleUSB = Caption(this, "ScaleUSB", QString());
    ScaleLSBVert = Caption(this, "ScaleLSBVert", QString());
    ScaleUSBVert = Caption(this, "ScaleUSBVert", QString());

    Label1 = Caption(this, "Label1", QStringLiteral("Main VFO-A"));
    Label2 = Caption(this, "Label2", QStringLiteral("Sub VFO-B"));
    Label3 = Caption(this, "Label3", QStringLiteral("Split"));
    Label4 = Caption(this, "Label4", QStringLiteral("Cursor"));
    MainFrequency = ReadOut(this, "MainFrequency");
    SplitFrequency = ReadOut(this, "SplitFrequency");
    CurrentSplit = ReadOut(this, "CurrentSplit");
    CursorRelative = ReadOut(this, "CursorRelative");

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    // A drawn frame, no control: the mouse over it is over the window.
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // With tracking on, moves arrive without a button held, and eventFilter uses them to put the
    // normal pointer back over the panel.
    Picture1->setMouseTracking(true);

    Slider1 = new QSlider(Qt::Horizontal, Picture1);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setRange(0, 10);
    Slider1->setPageStep(1);
    Slider1->setTickPosition(QSlider::TicksBelow);
    // ApplyGainSlider takes a reference and may correct the number, hence the local copy. The
    // corrected position is not written back to the slider.
    connect(Slider1, &QSlider::valueChanged, this, [this](int value) {
        int position = value;
        ApplyGainSlider(position);
    });

    // The focus holders: small, beside the display, never in the way.
    Check1 = new QCheckBox(this);
    // A hidden widget could not hold the focus, so this one and Text1 are placed outside the
    // window's area instead.
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(-40, -40, 1, 1);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(-40, -40, 1, 1);

    SpectrumTimer = new QTimer(this);
    SpectrumTimer->setObjectName(QStringLiteral("SpectrumTimer"));
    // Ten ticks a second. The stall check, the split state, the split read-outs and the refresh of
    // stale spot labels all wait for this beat.
    SpectrumTimer->setInterval(100);
    connect(SpectrumTimer, &QTimer::timeout, this, &Form1::SpectrumTimer_Timer);
    setMouseTracking(true);
}

void Form1::buildToolbar()
{
    ActiveBar1 = new QToolBar(QStringLiteral("Spectrum Control"), Picture1);
    ActiveBar1->setObjectName(QStringLiteral("ActiveBar1"));
    ActiveBar1->setOrientation(Qt::Vertical);
    ActiveBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QFont font = ActiveBar1->font();
    font.setPointSize(8);
    ActiveBar1->setFont(font);
    // Sixteen tools and the slider share the panel's height.
    ActiveBar1->layout()->setSpacing(0);
    ActiveBar1->setContentsMargins(0, 0, 0, 0);
    // The one place where actions are made: the name serves as object name, as key in m_tools and
    // as argument of toolClick. Qt sends triggered for a user's choice but not for setChecked, so
    // code may set check marks without running a command.
    auto make = [this](const QString &name, const QString &caption, const QString &tip,
                       bool checkable) {
        auto *a = new QAction(caption, this);
        a->setObjectName(name);
        a->setToolTip(tip);
        a->setCheckable(checkable);
        connect(a, &QAction::triggered, this, [this, name] { toolClick(name); });
        m_tools.insert(name, a);
        return a;
    };
    for (const ToolRow &t : BarTools) {
        QAction *a = make(QLatin1String(t.name), QLatin1String(t.caption), QLatin1String(t.tip),
                          t.checkable);
        ActiveBar1->addAction(a);
        // The button exists once the action has been added to the bar. The fixed vertical policy
        // keeps it at its own height instead of stretching.
        if (QWidget *button = ActiveBar1->widgetForAction(a))
            button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // Redo stands on no band: only the history commands reach it.
    make(QStringLiteral("re"), QStringLiteral("Redo"), QStringLiteral("Redo last change"), false);
    // These actions go on no toolbar; they are made here so that buildPopups finds them.
    for (const PopupItem &p : PopupItems)
        make(QLatin1String(p.name), QLatin1String(p.caption), QString(), false);
}

void Form1::buildPopups()
{
    for (const PopupBand &b : PopupBands) {
        auto *menu = new QMenu(this);
        menu->setObjectName(QLatin1String(b.name));
        for (const char *t : b.tools)
            menu->addAction(m_tools.value(QLatin1String(t)));
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { bandOpening(menu); });
        // Runs whether or not an item was chosen: the cross or arrow pointer goes and the window
        // has the keyboard again.
        connect(menu, &QMenu::aboutToHide, this, [this] {
            setPointer(0);
            setFocus();
        });
        m_bands.insert(menu->objectName(), menu);
    }
}

void Form1::layoutControls()
{
    // A fixed layout, done once by the constructor: resizing the host does not move the controls.
    // The caption delta lengthens the right-hand panel and its frame, nothing else.
    const int caption = m_g.CaptionHeightDelta;
    Audio1->setGeometry(Px(720), Px(480), Px(5300), Px(3945));
    Shape1->setGeometry(Px(7410), 0, Px(1725), Px(5400 + caption));
    Picture1->setGeometry(Px(7440), 0, Px(1695), Px(5400 + caption));
    // The bar is as tall as its buttons ask for and the slider hangs below it, so the toolbar must
    // be filled before this runs.
    ActiveBar1->setGeometry(0, 0, Picture1->width(), ActiveBar1->sizeHint().height());
    Slider1->setGeometry(Px(10), ActiveBar1->height() + Px(50), Picture1->width(), Px(255) + 8);
    ScaleLSB->setGeometry(Px(848), Px(4440), Px(5300), Px(195));
    ScaleUSB->setGeometry(Px(752), Px(4440), Px(5300), Px(195));
    ScaleLSBVert->setGeometry(Px(6048), Px(360), Px(150), Px(4095));
    ScaleUSBVert->setGeometry(Px(6048), Px(464), Px(150), Px(4095));
    const struct
    {
        QWidget *w;
        int left, width;
        bool box;
    } row[] = {{Label1, 220, 855, false},        {Label2, 2260, 855, false},
               {Label3, 4420, 375, false},       {Label4, 5620, 495, false},
               {MainFrequency, 1180, 855, true}, {SplitFrequency, 3100, 975, true},
               {CurrentSplit, 4780, 615, true},  {CursorRelative, 6100, 615, true}};
    // 8 points, smaller where the desktop's font is wider than the captions.
    QFont rowFont = Label1->font();
    rowFont.setPointSize(8);
    // The first loop places the controls and shrinks one shared font until each caption fits, the
    // second hands it out, so all eight end up the same size. It stops at 6 points even when a
    // caption is still too wide.
    for (const auto &r : row) {
        r.w->setGeometry(Px(r.left), Px(r.box ? 5100 - 30 : 5100), Px(r.width), Px(255) + 2);
        if (auto *label = qobject_cast<QLabel *>(r.w))
            while (rowFont.pointSize() > 6 &&
                   QFontMetrics(rowFont).horizontalAdvance(label->text()) > label->width())
                rowFont.setPointSize(rowFont.pointSize() - 1);
    }
    for (const auto &r : row)
        r.w->setFont(rowFont);
    // The labels' canvas reaches to the right-hand panel: calls in the
    // desktop's bold font are wider than the canvas's design width.
    Pic1->setGeometry(Px(6200), Px(400), std::max(Px(799), Px(7410) - Px(6200) - 2), Px(4095));
}

void Form1::drawScales()
{
    // 0 Hz at the display's left edge (upper sideband) or right edge.
    const double pixelsPerHz = 2970.0 / 2125.0 / Tpp;
    // Ticks are worked out in window coordinates and then moved into each label by subtracting its
    // origin, so they line up with the display although the labels start a little beside it. 1000
    // Hz lies about 1398 twips from the zero edge (1000 * 2970 / 2125).
    const int left = Audio1->x(), right = Audio1->x() + Audio1->width();
    ScaleUSB->setPixmap(ScalePicture(
        ScaleUSB->size(), false, [&](int hz) { return left - ScaleUSB->x() + hz * pixelsPerHz; }));
    ScaleLSB->setPixmap(ScalePicture(
        ScaleLSB->size(), false, [&](int hz) { return right - ScaleLSB->x() - hz * pixelsPerHz; }));
    // The waterfall: 0 Hz at the bottom (upper sideband) or at the top.
    const int top = Audio1->y(), bottom = Audio1->y() + Audio1->height();
    // Pixels count downwards, so the upper sideband subtracts: one kilohertz lies 1000 /
    // hzPerPixel pixels above the bottom edge. The lower sideband adds the same distance from the
    // top.
    ScaleUSBVert->setPixmap(ScalePicture(ScaleUSBVert->size(), true, [&](int hz) {
        return bottom - ScaleUSBVert->y() - hz / geometry.hzPerPixel;
    }));
    ScaleLSBVert->setPixmap(ScalePicture(ScaleLSBVert->size(), true, [&](int hz) {
        return top - ScaleLSBVert->y() + hz / geometry.hzPerPixel;
    }));
}

// Gives null for a name that has no action. The setters below then do nothing and the two queries
// answer false, so callers need no check of their own.
QAction *Form1::tool(const QString &name) const
{
    return m_tools.value(name);
}

QMenu *Form1::band(const QString &name) const
{
    return m_bands.value(name);
}

void Form1::setToolChecked(const QString &name, bool on)
{
    if (QAction *a = tool(name))
        a->setChecked(on);
}

void Form1::setToolEnabled(const QString &name, bool on)
{
    if (QAction *a = tool(name))
        a->setEnabled(on);
}

bool Form1::toolChecked(const QString &name) const
{
    const QAction *a = tool(name);
    return a && a->isChecked();
}

bool Form1::toolEnabled(const QString &name) const
{
    const QAction *a = tool(name);
    return a && a->isEnabled();
}

// 0 drops the window's own cursor, 2 is the cross and other codes the arrow. The last code is
// remembered because mouse moves call this all the time.
void Form1::setPointer(int pointer)
{
    if (m_pointer == pointer)
        return;
    m_pointer = pointer;
    if (pointer == 0)
        unsetCursor();
    else
        setCursor(pointer == 2 ? Qt::CrossCursor : Qt::ArrowCursor);
}

// --- Window ---------------------------------------------------------------------

bool Form1::noRadio() const
{
    return m_g.Rig().sRigModel.isEmpty() || m_g.Rig().sRigModel == QLatin1String("none");
}

// Tenths of a second as a fraction: 12340 ms gives 123.4. ResetCounter and StallResetDue work in
// the same unit.
double Form1::nowTenths() const
{
    return double(m_links->steadyMs()) / 100.0;
}

// Built anew at each call, so the rules for drawing and tuning get one set of values that does not
// change under them when the radio moves on. A copy should not be kept across events.
RadioView Form1::radioView() const
{
    RadioView r;
    r.frequency = m_g.Rig().lFrequency;
    r.split = m_g.Rig().lSplitFrequency;
    r.onReceiverA = m_g.SpectrumRx->onReceiverA();
    r.cwPitch = m_links->cwPitch();
    r.rttyOffset = DigitalOffsetHz(m_g);
    return r;
}

// The CW sideband is asked for in the modes cw and cwr; other modes pass an empty value. The
// result goes into sMode, which may therefore differ from Rig().sMode, and TuneToClick hands both
// on.
QString Form1::modeOfRadio(const QString &mode) const
{
    const QString m = mode.toLower();
    const bool cw = m == QLatin1String("cw") || m == QLatin1String("cwr");
    return ModeWithCwSwap(mode, cw ? m_links->rigCwUsb() : QString());
}

// Used for the main and the split reports alike. The band plan is consulted when the window's mode
// equals the RTTY mode, whatever the case of the letters; otherwise an empty plan is passed.
qint32 Form1::shownFrequency(qint32 reported)
{
    const bool rttyMode = sMode.toUpper() == m_g.RTTYMode.toUpper();
    const QString plan = rttyMode ? m_links->bandPlanMode(reported) : QString();
    return ShownRadioFrequency(reported, sMode, m_g.RTTYMode, plan, m_g.DigitalMode->openWindow(),
                               DigitalOffsetHz(m_g));
}

bool Form1::event(QEvent *e)
{
    // Accepting a ShortcutOverride tells Qt to deliver the press as an ordinary key, so Alt and a
    // command letter reaches keyDown and keyUp instead of opening a menu.
    if (e->type() == QEvent::ShortcutOverride && IsAltCommandLetter(*static_cast<QKeyEvent *>(e)))
        e->accept();
    // The first Show places the window; later ones leave it where the user put it. The filter on
    // the host is what brings the frame's resizing and minimizing to onHostResized.
    if (e->type() == QEvent::Show && !m_placed) {
        m_placed = true;
        applyPlacement();
        if (QWidget *host = radio::tracker::HostOf(this); host != this)
            host->installEventFilter(this);
    }
    // A window of its own is its own host.
    if ((e->type() == QEvent::Resize || e->type() == QEvent::WindowStateChange) && isWindow())
        onHostResized();
    return QWidget::event(e);
}

bool Form1::eventFilter(QObject *watched, QEvent *e)
{
    // Events arrive here from the child controls, from the canvas's viewport and from the host
    // frame, so the cases first tell the senders apart. The host's own keys are left to it.
    switch (e->type()) {
    case QEvent::ShortcutOverride:
        if (watched != radio::tracker::HostOf(this) &&
            IsAltCommandLetter(*static_cast<QKeyEvent *>(e)))
            e->accept();
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // Every key of the window comes here first and stops here.
        if (watched == radio::tracker::HostOf(this) && watched != this)
            break;
        auto *key = static_cast<QKeyEvent *>(e);
        // Repeats are dropped for releases but not for presses: a held key may call keyDown many
        // times, while its command in keyUp runs once.
        if (e->type() == QEvent::KeyPress)
            keyDown(*key);
        else if (!key->isAutoRepeat())
            keyUp(*key);
        // Nothing is passed on to the control with the focus, so arrow keys do not move the slider
        // and Text1 receives no typing.
        return true;
    }
    // The bar's buttons carry their tips for good, so switching tips off means swallowing this
    // event. The read-outs and the slider have their tips emptied in activate instead.
    case QEvent::ToolTip:
        if (!m_showTips && watched->parent() == ActiveBar1)
            return true;
        break;
    case QEvent::MouseMove:
        if (watched == Picture1)
            setPointer(0);
        break;
    case QEvent::MouseButtonRelease:
        // A click on the groove as well as a drag of the handle gives the
        // keys back to the spot labels.
        if (watched == Slider1)
            Pic1->setFocus();
        break;
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        if (watched == radio::tracker::HostOf(this) && watched != this)
            onHostResized();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, e);
}

void Form1::keyPressEvent(QKeyEvent *e)
{
    // Reached when the window itself has the focus; keys of its children come through eventFilter,
    // and both ways end in keyDown. Accepting keeps the key from travelling on to the parent
    // widget.
    e->accept();
    keyDown(*e);
}

void Form1::keyReleaseEvent(QKeyEvent *e)
{
    e->accept();
    if (!e->isAutoRepeat())
        keyUp(*e);
}

void Form1::mouseMoveEvent(QMouseEvent *e)
{
    setPointer(0);
    QWidget::mouseMoveEvent(e);
}

void Form1::onHostResized()
{
    // Placing the window resizes the host before the first activation, and the audio display must
    // not react to that.
    if (bLoading)
        return;
    QWidget *host = radio::tracker::HostOf(this);
    if (host->isMinimized()) {
        Audio1->Freeze();
    } else {
        Audio1->Thaw();
        Audio1->QuickReset();
    }
}

void Form1::applyPlacement()
{
    // The host is the frame around this window or, when there is none, the window itself. The
    // stored twips, or the defaults when there is no settings store, go through SpectrumPlacement
    // before they become pixels.
    QWidget *host = radio::tracker::HostOf(this);
    Placement stored;
    if (m_g.Settings) {
        auto read = [&](const char *key) {
            return StoredTwips(StoredSetting(*m_g.Settings, QLatin1String(key)));
        };
        stored = {read("SpectrumLeft"), read("SpectrumTop"), read("SpectrumWidth"),
                  read("SpectrumHeight")};
    }
    const Placement p = SpectrumPlacement(stored, m_g.MainWindowHeight, m_g.MainWindowWidth,
                                          m_g.CaptionHeightDelta);
    const QRect wanted(Px(p.left), Px(p.top), Px(p.width), Px(p.height));
    QList<QRect> areas;
    // A host inside a parent is kept within that parent, counted from its own corner. A free one
    // may stand on any screen, less the space the desktop reserves.
    if (host->parentWidget()) {
        areas << QRect(QPoint(0, 0), host->parentWidget()->size());
    } else {
        for (const QScreen *screen : QGuiApplication::screens())
            areas << screen->availableGeometry();
    }
    const QRect r = PlaceOnVisibleArea(wanted, areas, QSize(Px(9384), Px(5950)));
    host->resize(r.size());
    host->move(r.topLeft());
}

void Form1::savePlacement()
{
    QWidget *host = radio::tracker::HostOf(this);
    // A minimized or maximized host has no size worth coming back to, so the values stored before
    // remain. After a load error nothing is written over the settings either.
    if (!m_g.Settings || m_g.LoadErrorDetected ||
        (host->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        return;
    SettingsStore &store = *m_g.Settings;
    StoreSetting(store, QStringLiteral("SpectrumLeft"), host->x() * Tpp);
    StoreSetting(store, QStringLiteral("SpectrumTop"), host->y() * Tpp);
    StoreSetting(store, QStringLiteral("SpectrumHeight"), host->height() * Tpp);
    StoreSetting(store, QStringLiteral("SpectrumWidth"), host->width() * Tpp);
}

void Form1::closeEvent(QCloseEvent *e)
{
    e->accept();
    // The frame closes its window once more after the opener did.
    if (m_closed)
        return;
    // Set before the rest, this flag keeps the timer, the delayed device change and followReceiver
    // from acting on a closed window, and it lets the placement and the gain be stored once.
    m_closed = true;
    m_radioBound = false;
    SpectrumTimer->stop();
    Audio1->Stop();
    savePlacement();
    m_g.Spectrum.keepGain(qint16(Slider1->value()));
}

void Form1::activate()
{
    // Forgets the last reported mode, so the next report counts even when it names the same mode
    // and the view is brought up to date.
    sLastRigMode.clear();
    m_showTips = m_g.DisplayToolTips;
    const struct
    {
        QWidget *w;
        const char *tip;
    } tips[] = {{MainFrequency, "Main VFO frequency"},
                {SplitFrequency, "Sub VFO frequency"},
                {CurrentSplit, "VFO Frequency Difference"},
                {CursorRelative, "Cursor Frequency relative to VFO"},
                {Slider1, "Audio In Level Adjustment"}};
    for (const auto &t : tips) {
        t.w->setToolTip(m_showTips ? QLatin1String(t.tip) : QString());
        if (t.w != Slider1)
            t.w->setCursor(Qt::ArrowCursor);
    }
    sMode = modeOfRadio(m_g.Rig().sMode);
    // Needs the sMode set just above, and is done at the first activation; afterwards the radio's
    // mode reports keep the view current.
    if (bFirstActivate) {
        bFirstActivate = false;
        ShowSidebandView();
    }
    // The focus is not given here but at the end of a later tick, and then if this window is still
    // the active one.
    bFocusText = true;
    bLoading = false;
}

// --- Keys -------------------------------------------------------------------------

void Form1::addTrackerEntry(bool fromKey)
{
    // Space and the double click differ. Space needs a loaded tracker and passes 0 for both
    // frequencies. The double click needs an active one and, with split off, passes the main and
    // the split frequency, taking a pending value above zero before the reported one because the
    // radio may not have followed yet.
    spots::DXTrackerMeters *tracker = m_links->tracker();
    if (fromKey) {
        if (!m_g.DXTracker.loaded() || !tracker)
            return;
        tracker->ZOrder(1);
        tracker->SetMe(255, 0, 0, false, 0, TrackerLabel, 0);
    } else {
        // The cast gives null for a missing tracker as well as for one that is no widget, so it
        // may stand before the null check.
        if (auto *w = dynamic_cast<QWidget *>(tracker))
            w->setCursor(Qt::CrossCursor);
        if (!tracker || !m_g.DXTracker.active())
            return;
        const CurrentRadio &r = m_g.Rig();
        if (r.bSplitOn)
            tracker->SetMe(255, 0, 0, false, 0, TrackerLabel, 0);
        else
            tracker->SetMe(255, 0, 0, false,
                           r.lPendingFrequency > 0 ? r.lPendingFrequency : r.lFrequency,
                           TrackerLabel, r.lPendingSplit > 0 ? r.lPendingSplit : r.lSplitFrequency);
    }
    const qint16 n = tracker->GetLatestMeter();
    if (n > 0)
        tracker->CurrentMeter(n, false);
    tracker->ZOrder(0);
}

// Presses serve the space bar and the function keys; letter commands wait for the release in
// keyUp. Space counts as handled while it repeats, but adds one entry for each press. A key
// without a virtual code is not handled.
bool Form1::keyDown(QKeyEvent &e)
{
    if (e.key() == Qt::Key_Space) {
        if (!e.isAutoRepeat())
            addTrackerEntry(true);
        return true;
    }
    const radio::VirtualKey vk = radio::ToVirtualKey(e);
    return vk.code != 0 && m_links->functionKey(vk.code, vk.shift);
}

// The order of the tries decides who gets a key: the global keys first, then the command letters,
// then the split keys. Ctrl held alone goes straight to the split keys, so Ctrl with a command
// letter does not run the tool. A release that cameUpHere turns down is ignored.
bool Form1::keyUp(QKeyEvent &e)
{
    const radio::VirtualKey vk = radio::ToVirtualKey(e);
    if (vk.code == 0 || !m_ownKeys->cameUpHere(e))
        return false;
    if (m_links->globalKey(vk.code, vk.shift))
        return true;
    if (vk.shift == radio::ShiftMask::Ctrl)
        return m_links->splitKey(vk.code, vk.shift);
    const QString name = ToolOfLetterKey(vk.code);
    if (!name.isEmpty()) {
        runCommand(name);
        return true;
    }
    return m_links->splitKey(vk.code, vk.shift);
}

// --- Toolbar and popups ------------------------------------------------------------

void Form1::toolClick(const QString &name)
{
    // The way in for toolbar and popup choices. Letter keys call runCommand directly from keyUp
    // and so pass by both this check and commonTail.
    if (!KnowsOrReportsTool(*this, *this, name))
        return;
    runCommand(name);
    // The help item leaves out the tail, which would put the focus back on Check1.
    if (name != QLatin1String("puCWWT"))
        commonTail();
}

void Form1::commonTail()
{
    Check1->setFocus();
    ShowScalesAndMarker();
    // With both last values at zero the radio's next reports above zero count as new even when
    // nothing has changed, so the read-outs are written again.
    lLastSplitFrequency = 0;
    lLastFrequency = 0;
    DrawSplitMarker();
}

// Commands that need no argument, as pointers to member functions. Both knowsTool and runCommand
// read this table, so a row added here is known and run without further changes.
std::span<const Form1::CommandRow> Form1::commandRows()
{
    static const CommandRow Commands[] = {
        {"wa", &Form1::ShowWaterfall},       {"sp", &Form1::ShowAmplitude},
        {"ra", &Form1::ShowRaster},          {"os", &Form1::ShowScope},
        {"wi", &Form1::SetWideBandwidth},    {"na", &Form1::SetNarrowBandwidth},
        {"up", &Form1::StepTuneUp},          {"do", &Form1::StepTuneDown},
        {"sn", &Form1::ToggleFreeze},        {"un", &Form1::UndoFrequencyChange},
        {"spl", &Form1::ToggleSplit},        {"rxa", &Form1::MonitorMainReceiver},
        {"rxb", &Form1::MonitorSubReceiver},
    };
    return Commands;
}

// The hand-written set holds the names run by the chain of branches at the end of runCommand. A
// new branch there needs its name here, while new table rows are found by themselves.
bool Form1::knowsTool(const QString &name) const
{
    static const QSet<QString> names{
        "mar",     "BtoA",    "AtoB",  "re", "puTuneMain", "puUSBTuneMainm1", "puLSBTuneMain1",
        "puCWAdd", "puCWWIH", "puCWWT"};
    const auto named = [&name](const auto &rows) {
        return std::any_of(std::begin(rows), std::end(rows),
                           [&name](const auto &row) { return name == QLatin1String(row.name); });
    };
    const std::span<const CommandRow> commands = commandRows();
    return names.contains(name) || named(SplitItems) || named(EdspItems) || named(ModeItems) ||
           std::any_of(commands.begin(), commands.end(),
                       [&name](const CommandRow &row) { return name == QLatin1String(row.first); });
}

// Looks through the four tables first and then the single branches; the first match ends the
// search. A name that matches nothing has no effect, which is why toolClick checks names
// beforehand.
void Form1::runCommand(const QString &name)
{
    const CurrentRadio &r = m_g.Rig();
    radio::RigDesk desk(m_g);
    for (const auto &[tool, command] : commandRows())
        if (name == QLatin1String(tool)) {
            (this->*command)();
            return;
        }
    for (const SplitItem &s : SplitItems)
        if (name == QLatin1String(s.name)) {
            splitStep(s.step);
            return;
        }
    for (const EdspItem &e : EdspItems)
        if (name == QLatin1String(e.name)) {
            // A row's own bandwidth goes out as it is. For a row with 0 the frequency at the last
            // press is clamped before it is narrowed to 16 bits, so it cannot wrap to another
            // sign.
            edspRequest(e.bandwidth > 0 ? e.bandwidth
                                        : qint16(std::clamp<qint32>(
                                              GetAudioFrequencyFromY(sngMouseY), -32768, 32767)),
                        QLatin1String(e.mode));
            return;
        }
    for (const ModeItem &m : ModeItems)
        if (name == QLatin1String(m.name)) {
            desk.markModeCommanded();
            desk.tune(r.lFrequency);
            desk.newMode(QLatin1String(m.mode));
            return;
        }
    if (name == QLatin1String("mar")) {
        // Switching on draws nothing by itself: the next ShowScalesAndMarker does, which
        // commonTail calls after a tool click. Switching off removes the marker at once.
        bMarkerOn = !bMarkerOn;
        m_g.Spectrum.switchMarkers(bMarkerOn);
        setToolChecked(QStringLiteral("mar"), bMarkerOn);
        if (!bMarkerOn)
            Audio1->DrawMarker(0);
    } else if (name == QLatin1String("BtoA")) {
        desk.tune(r.lSplitFrequency);
    } else if (name == QLatin1String("AtoB")) {
        // When split is off here, the copy is followed by a request to end split, so that setting
        // the B frequency does not amount to starting one.
        desk.tuneSplit(r.lFrequency);
        if (!bSplitOn)
            desk.endSplit();
    } else if (name == QLatin1String("re")) {
        // With nothing ahead in the history, the frequency last noted in lHistoryFrequency is
        // used. The tool goes out after one step, and UndoFrequencyChange is what lights it again.
        if (const auto next = history.redo())
            lHistoryFrequency = *next;
        desk.tune(lHistoryFrequency);
        setToolEnabled(QStringLiteral("re"), false);
    } else if (name == QLatin1String("puTuneMain")) {
        // The request tells TuneToClick to act on the main frequency for one click. The position
        // is that of the press that opened the popup, not of the click on the menu item.
        bTuneMainRequested = true;
        TuneToClick(sngMouseX, sngMouseY);
        setPointer(2);
    } else if (name == QLatin1String("puUSBTuneMainm1") ||
               name == QLatin1String("puLSBTuneMain1")) {
        // 64 bits keep the step from overflowing. The step is 1 kHz: from 1402500 the "Tune Main
        // -1" item goes to 1402400. A result of zero or less is not sent.
        const qint64 f =
            qint64(r.lFrequency) + (name.startsWith(QLatin1String("puLSB")) ? 100 : -100);
        if (r.lFrequency > 0 && f > 0)
            m_links->setFrequencyDirect(qint32(f));
    } else if (name == QLatin1String("puCWAdd")) {
        m_links->sendSpot();
    } else if (name == QLatin1String("puCWWIH")) {
        // 0 covers several cases: no spot list, no spot near, the answer "no", or a spot on the
        // very same frequency. None of them tunes.
        const qint32 n = FindWhoIsHere();
        if (const auto f = TuningTarget(r.lFrequency, n); n != 0 && f)
            m_links->setFrequencyDirect(*f);
    } else if (name == QLatin1String("puCWWT")) {
        m_links->showHelp();
    }
}

void Form1::splitStep(qint32 step)
{
    const CurrentRadio &r = m_g.Rig();
    radio::RigDesk desk(m_g);
    // Without a known frequency there is nothing to split from, nor beyond
    // the top of the frequency range.
    const auto split = TuningTarget(r.lFrequency, step);
    if (r.lFrequency <= 0 || !split || *split <= 0)
        return;
    // With the main frequency at 1402500, "Split +5" puts the split at 1403000, 5 kHz higher.
    desk.tuneSplit(*split);
    setToolChecked(QStringLiteral("spl"), true);
    // Set ahead of the radio's report. Until that comes, the timer sees the pending split
    // frequency and does not take the difference for a split that went off.
    bSplitOn = true;
    desk.splitOnlyFrequency(false);
}

void Form1::edspRequest(qint16 bandwidth, const QString &mode)
{
    radio::RigDesk(m_g).edsp(bandwidth, mode);
}

void Form1::bandOpening(QMenu *menu)
{
    // Runs each time a menu is about to show. As the menus share their actions, an item greyed for
    // one is grey in the others too.
    if (bRadioHasEdsp || !menu->objectName().toLower().contains(QLatin1String("popup")))
        return;
    for (QAction *a : menu->actions())
        if (NeedsEdsp(a->objectName()))
            a->setEnabled(false);
}

void Form1::popupAt(const QString &bandName)
{
    // A band name without a menu shows nothing. popup returns at once, so the handler of the press
    // ends first and the choice arrives later as a triggered action.
    if (QMenu *menu = band(bandName))
        menu->popup(QCursor::pos());
}

// --- Mouse ----------------------------------------------------------------------------

void Form1::Audio1_MouseDown(short button, short, int x, int y)
{
    // Position, in twips, and button are kept for Click, DblClick and the popup commands, which
    // get neither. Button 1 is the left one and 2 the right one. Any press also withdraws Redo.
    sngMouseX = float(x * Tpp);
    sngMouseY = float(y * Tpp);
    m_lastButton = button;
    setToolEnabled(QStringLiteral("re"), false);
    if (button == 2) {
        setPointer(1);
        popupAt(PopupBandOfMode(sMode));
    }
}

void Form1::Audio1_Click()
{
    // Only the left button tunes: the right one's release belongs to its
    // popup, the middle one has no command here.
    if (m_lastButton != 1 || m_g.Rig().lPendingFrequency >= 1)
        return;
    // A click made while an earlier frequency is still pending has been turned away above, so
    // quick clicks do not pile up.
    radio::RigDesk(m_g).markModeCommanded();
    TuneToClick(sngMouseX, sngMouseY);
    setPointer(2);
}

void Form1::Audio1_MouseUp(short, short, int x, int y)
{
    // The display keeps the mouse while a button is held, so a drag may be released outside it.
    // Then the normal pointer and the window's focus are restored.
    const float xt = float(x * Tpp), yt = float(y * Tpp);
    if (xt > Audio1->width() * Tpp || xt < 0 || yt < 0 || yt > Audio1->height() * Tpp) {
        setPointer(0);
        setFocus();
    }
}

void Form1::Audio1_MouseMove(short, short, int x, int y)
{
    const float xt = float(x * Tpp), yt = float(y * Tpp);
    if (xt > Audio1->width() * Tpp || xt < 0 || yt < 0 || yt > Audio1->height() * Tpp) {
        setPointer(0);
        return;
    }
    setPointer(2);
    // Where CursorReadout gives no value, the read-out keeps its last number.
    if (const auto hz =
            CursorReadout(sDisplayCode, sMode, bReversed, xt, yt, geometry, radioView()))
        CursorRelative->setText(QString::number(*hz));
}

void Form1::Audio1_DblClick()
{
    if (m_lastButton != 1)
        return;
    addTrackerEntry(false);
}

void Form1::Pic1_MouseAction(int kind, int x, int y)
{
    // Kind 0 renews the tool tip from the label under the pointer, kind 1 beside a label ends
    // object editing, and kind 5 takes the label: its call becomes the focus call and the radio is
    // tuned to its height.
    switch (kind) {
    case 0: {
        setPointer(0);
        Pic1->setToolTip(Pic1->ObjectAt(x, y).trimmed());
        break;
    }
    case 1: {
        if (Pic1->ObjectAt(x, y).isEmpty())
            Pic1->setEditObjects(false);
        break;
    }
    case 5: {
        const QString name = Pic1->ObjectAt(x, y).trimmed();
        if (name.isEmpty())
            return;
        const QString call = CallOfLabel(name);
        if (!call.isEmpty())
            SetFocusCallSign(m_g, call);
        // The canvas lies to the right of the display, so its x means nothing there. A fixed 10
        // twips stands in, and the height decides.
        TuneToClick(10, float(y * Tpp));
        // The call is read back rather than taken from the label: a label without a call selects
        // by the focus call that was set before.
        m_g.SpotList->selectSpot(GetFocusCallSign(m_g));
        break;
    }
    default:
        break;
    }
}

// --- Views and scales ---------------------------------------------------------------

void Form1::setScanDirection(qint16 direction)
{
    // The audio control starts its picture afresh on every call: only a
    // change of direction is handed on.
    if (direction == m_scanDirection)
        return;
    m_scanDirection = direction;
    Audio1->SetScanDirection(direction);
}

void Form1::ShowSidebandView()
{
    const SidebandView v = SidebandViewOf(sMode, m_g.Rig().sMode, noRadio());
    // Must be set before ShowScalesAndMarker, which picks the scale by it. Click tuning, the
    // cursor read-out and the spot labels read it as well.
    bReversed = v.reversed;
    radio::tracker::SetHostCaption(this, v.caption);
    setScanDirection(v.scanDirection);
    ShowScalesAndMarker();
}

void Form1::RefreshModeView()
{
    ShowSidebandView();
}

void Form1::ApplyDisplayMode()
{
    // The view is taken from the stored name. A name that fits no display mode leaves the picture
    // and the check marks as they are.
    const DisplayMode *mode = DisplayModeNamed(m_g.Spectrum.view());
    if (!mode)
        return;
    Audio1->Mode(mode->view);
    if (mode->view == 1)
        Audio1->Freeze();
    Audio1->Thaw();
    // Compares addresses, so it relies on DisplayModeNamed pointing into the very table that
    // DisplayModes gives. Then one of the four picture tools is checked and the others are
    // cleared.
    for (const DisplayMode &m : DisplayModes())
        setToolChecked(QLatin1String(m.code), &m == mode);
}

void Form1::ShowScalesAndMarker()
{
    // One value decides for all four labels, so no two scales can be visible together.
    const Scale shown = ShownScale(sDisplayCode, bReversed);
    ScaleLSB->setVisible(shown == Scale::Lsb);
    ScaleUSB->setVisible(shown == Scale::Usb);
    ScaleLSBVert->setVisible(shown == Scale::LsbVertical);
    ScaleUSBVert->setVisible(shown == Scale::UsbVertical);
    // The colour, a cyan of 0, 255, 255, matters just while the marker is on. The marker is drawn
    // either way, with MarkerPosition told whether it is on.
    if (bMarkerOn) {
        Audio1->setMarkerR(0);
        Audio1->setMarkerB(255);
        Audio1->setMarkerG(255);
    }
    const RadioView r = radioView();
    Audio1->DrawMarker(
        MarkerPosition(bMarkerOn, sMode, sDisplayCode, r.cwPitch, r.rttyOffset, geometry));
}

// Keeps two notes of the picture in step: sDisplayCode, which scales, clicks and labels go by, and
// the stored view name, which ApplyDisplayMode reads back. The loop therefore has to come first.
// An unknown code changes neither.
void Form1::showPicture(const QString &code)
{
    for (const DisplayMode &m : DisplayModes())
        if (code == QLatin1String(m.code)) {
            sDisplayCode = code;
            m_g.Spectrum.showView(QLatin1String(m.name));
        }
    ApplyDisplayMode();
    ShowScalesAndMarker();
}

void Form1::ShowWaterfall()
{
    showPicture(QStringLiteral("wa"));
}

void Form1::ShowAmplitude()
{
    showPicture(QStringLiteral("sp"));
}

void Form1::ShowRaster()
{
    showPicture(QStringLiteral("ra"));
}

void Form1::ShowScope()
{
    showPicture(QStringLiteral("os"));
}

void Form1::ToggleFreeze()
{
    bFrozen = !bFrozen;
    setToolChecked(QStringLiteral("sn"), bFrozen);
    if (bFrozen)
        Audio1->Freeze();
    else
        Audio1->Thaw();
}

// GainPosition may correct the position, and the correction is written into the caller's variable.
// GainValue then turns the position into the level for the control.
void Form1::ApplyGainSlider(int &position)
{
    position = GainPosition(position);
    Audio1->SetGain(qint16(RoundHalfEven(GainValue(position))));
}

// --- Positions and tuning -------------------------------------------------------------

qint32 Form1::GetAudioFrequencyFromY(float y) const
{
    return AudioFrequencyFromY(y, sMode, geometry);
}

qint32 Form1::GetAudioFrequencyFromX(float x) const
{
    return AudioFrequencyFromX(x, sMode, geometry);
}

// Gathers the window's and the radio's state into one input, lets the rule decide what the click
// means and carries out the answer. The rule itself touches neither radio nor window, so state it
// needs has to be put into the input here.
void Form1::TuneToClick(float x, float y)
{
    const CurrentRadio &r = m_g.Rig();
    radio::RigDesk desk(m_g);
    ClickTuneInput in;
    in.displayCode = sDisplayCode;
    in.mode = sMode;
    in.radioMode = r.sMode;
    in.reversed = bReversed;
    in.splitShown = bSplitOn;
    in.dualRx = bDualRx;
    in.tuneMainRequested = bTuneMainRequested;
    in.x = x;
    in.y = y;
    in.geometry = geometry;
    in.radio = radioView();
    // The namespace is needed: without it the name would mean this method.
    const ClickTuneResult t = analyzer::TuneToClick(in);
    const qint32 n = t.target;
    // A refused click still uses the request up: the next click must not
    // tune the main frequency in its place.
    if (t.mainRow)
        bTuneMainRequested = false;
    switch (t.action) {
    case ClickTune::Nothing:
        return;
    // The one case that enters the history and lights Undo. The base and the target are stored as
    // a pair, so Undo has a frequency to return to.
    case ClickTune::Main:
        lHistoryFrequency = n;
        m_links->setFrequencyDirect(n);
        desk.frequencyChangeSeen();
        history.pushClick(t.base, n);
        setToolEnabled(QStringLiteral("un"), true);
        break;
    case ClickTune::SplitFromMain:
        lHistoryFrequency = n;
        m_links->setSplitFrequencyDirect(n);
        break;
    case ClickTune::SubOnly:
        desk.splitOnlyFrequency(true);
        lHistoryFrequency = n;
        m_links->setSplitFrequencyDirect(n);
        break;
    case ClickTune::MainAsSplit:
        lHistoryFrequency = n;
        desk.splitKnown(n);
        m_links->setFrequencyDirect(n);
        break;
    }
}

// Gives the step to tune by in 10-Hz units, or 0 when there is nothing to do. A list that cannot
// be opened is noted in the trace and otherwise treated like an empty one.
qint32 Form1::FindWhoIsHere()
{
    if (m_g.SpotListDb.isEmpty())
        return 0;
    DbConnection c(m_g.SpotListDb);
    if (!c.isOpen()) {
        DebugTrace(QStringLiteral("Who Is Here: spot list not opened: ") + c.errorText());
        return 0;
    }
    // Read once, so the question and the offset agree even if the radio is tuned while the
    // question is on the screen.
    const qint32 f = m_g.Rig().lFrequency;
    const auto spot = FindNearbySpot(c.db(), f);
    if (!spot)
        return 0;
    if (!m_links->askYesNo(WhoIsHereQuestion(*spot, f)))
        return 0;
    return WhoIsHereOffset(*spot, f);
}

// --- Receivers and the split line ------------------------------------------------------

void Form1::clearSplitDisplay()
{
    // Clears the line, the tool and the window's own flag without telling the radio. The timer
    // uses it when the radio itself reported split off; ClearSplitMarker adds the request to end
    // split.
    Audio1->setLineR(0);
    Audio1->setLineG(0);
    Audio1->setLineB(0);
    Audio1->DrawLine(0);
    setToolChecked(QStringLiteral("spl"), false);
    bSplitOn = false;
}

void Form1::ClearSplitMarker()
{
    clearSplitDisplay();
    radio::RigDesk(m_g).endSplit();
}

void Form1::followReceiver(bool onA)
{
    // While this window itself is choosing, the signal it causes must not start a second choice
    // inside the first. A receiver whose tool is already checked needs nothing done.
    if (m_choosingReceiver || m_closed)
        return;
    if (!onA && !toolChecked(QStringLiteral("rxb")))
        SelectSubReceiver();
    else if (onA && !toolChecked(QStringLiteral("rxa")))
        SelectMainReceiver();
    else
        return;
    ShowScalesAndMarker();
    DrawSplitMarker();
}

void Form1::SelectMainReceiver()
{
    // On leaving, the former value comes back, not simply false, so a call made while the guard is
    // already set does not lift it for its caller.
    const QScopedValueRollback<bool> choosing(m_choosingReceiver, true);
    m_g.SpectrumRx->select(true);
    setToolChecked(QStringLiteral("rxb"), false);
    setToolChecked(QStringLiteral("rxa"), true);
    Audio1->SetChannel(m_g.SpectrumMono ? 3 : 0);
    // Back on A by any road (X, split, the radio's split ending): Undo as
    // it was before the turn to B.
    if (std::exchange(m_undoHeld, false) && bUndoEnabled)
        setToolEnabled(QStringLiteral("un"), true);
}

void Form1::SelectSubReceiver()
{
    const QScopedValueRollback<bool> choosing(m_choosingReceiver, true);
    // With SpectrumMono set, a request for B ends on A: receiver, channel and both check marks are
    // set as SelectMainReceiver would, and the dual receive state is not asked for again.
    if (m_g.SpectrumMono) {
        m_g.SpectrumRx->select(true);
        Audio1->SetChannel(3);
        setToolChecked(QStringLiteral("rxa"), true);
        setToolChecked(QStringLiteral("rxb"), false);
        return;
    }
    const bool dual = m_links->checkForDualRx();
    m_g.SpectrumRx->select(false);
    bDualRx = dual;
    // Channel 2 is used with dual receive. Without it the display stays on channel 0, the same as
    // for receiver A.
    Audio1->SetChannel(dual ? 2 : 0);
    setToolChecked(QStringLiteral("rxa"), false);
    setToolChecked(QStringLiteral("rxb"), true);
}

void Form1::DrawSplitMarker()
{
    // Both split flags go in, the window's and the radio's, because they differ while a request is
    // under way. The rule may also answer that the present line is to be left alone.
    const SplitLine line =
        SplitMarkerOf(bSplitOn, m_g.Rig().bSplitOn, sMode, sDisplayCode, radioView(), geometry);
    switch (line.kind) {
    case SplitLine::Remove:
        Audio1->DrawLine(0);
        break;
    case SplitLine::Untouched:
        break;
    case SplitLine::Draw:
        Audio1->setLineR(line.red);
        Audio1->setLineG(line.green);
        Audio1->setLineB(line.blue);
        Audio1->DrawLine(line.position);
        break;
    }
}

void Form1::ShowMainFrequency(qint32 frequency)
{
    MainFrequency->setText(FormatFrequency(frequency, m_g.FrequencyFormat));
    DrawSplitMarker();
    // The labels are drawn again when a frequency was known before. cmnTavrix_NewFrequency has
    // stored the new value by then, so from there any report above zero redraws them.
    if (lLastFrequency > 0)
        DrawSpotMarks();
    lLastFrequency = frequency;
}

// --- Spot labels ----------------------------------------------------------------------

void Form1::SetUpSpotCanvas()
{
    Pic1->setEditObjects(false);
    Pic1->setBackColor(0);
    Pic1->setFontSize(8);
    const int width = std::max(RoundHalfEven(800.0 / Tpp), Pic1->width());
    const int height = RoundHalfEven(4096.0 / Tpp);
    Pic1->CreateBitmap(Background, width, height);
    // The unnamed bitmap is the canvas's own picture. It gets its background once, here.
    Pic1->CopyBitmap(Background, QString());
    DrawSpotMarks();
}

void Form1::DrawSpotMarks()
{
    // The old labels go first and the table is read again at each call, so this costs a query
    // every time. When the list cannot be read, the reason goes to the trace and the canvas stays
    // empty rather than showing outdated labels.
    Pic1->ClearObjects();
    if (!m_g.SpotListDb.isEmpty()) {
        DbConnection c(m_g.SpotListDb);
        QString error;
        const QList<SpotLabel> labels = c.isOpen()
                                            ? SpotLabelsOf(c.db(), sMode, bReversed, radioView(),
                                                           double(Pic1->height()) * Tpp, &error)
                                            : QList<SpotLabel>();
        if (!c.isOpen())
            error = c.errorText();
        if (!error.isEmpty())
            DebugTrace(QStringLiteral("Spectrum spot labels not read: ") + error);
        QList<canvas::CanvasObject> items;
        items.reserve(labels.size());
        for (const SpotLabel &l : labels)
            items.append({l.name, canvas::KindText, 0, l.top, 100, 10, l.text, l.attributes});
        Pic1->AddObjects(items);
    }
    Pic1->Redraw();
}

// --- Tuning commands ------------------------------------------------------------------

void Form1::ToggleSplit()
{
    const CurrentRadio &r = m_g.Rig();
    radio::RigDesk desk(m_g);
    if (!bSplitOn) {
        // An end of split still waiting would end the new split at once.
        desk.keepSplit();
        // The B frequency is kept if it lies within 3000 units, 30 kHz, of the main one. With main
        // at 1402500 a split of 1403000 stays, while 702500 is replaced by 1402500. The difference
        // is taken in 64 bits so that it cannot overflow.
        desk.tuneSplit(std::abs(qint64(r.lSplitFrequency) - r.lFrequency) <= 3000
                           ? r.lSplitFrequency
                           : r.lFrequency);
        setToolChecked(QStringLiteral("spl"), true);
        SelectMainReceiver();
        bSplitOn = true;
        desk.splitOnlyFrequency(false);
    } else {
        desk.endSplit();
        setToolChecked(QStringLiteral("spl"), false);
        bSplitOn = false;
        SelectMainReceiver();
        ClearSplitMarker();
    }
    // An end of split that is still waiting is carried out now: the waiting request is withdrawn
    // and the radio is told directly, so it cannot strike later.
    if (r.bEndSplitPending) {
        desk.keepSplit();
        desk.tuneSplit(0);
        m_links->endSplitFreq();
        if (m_g.EnableDualReceiver)
            m_links->setRxDual(QStringLiteral("Off"));
        desk.splitOn(false);
    }
    if (r.lPendingSplit > 0) {
        // Copied because r refers to live state that the calls below may change. The frequency
        // goes out directly, then the request for it is withdrawn.
        const qint32 split = r.lPendingSplit;
        m_links->setSplitFrequencyDirect(split);
        desk.tuneSplit(0);
    }
}

void Form1::setBandwidth(const QString &width)
{
    if (m_g.SpectrumRx->onReceiverA())
        radio::RigDesk(m_g).bandwidth(width);
    else
        m_links->setBandwidthB(width);
    // Remembered for stepTune, whichever receiver it was set for.
    sBandwidth = width;
}

void Form1::SetWideBandwidth()
{
    setBandwidth(QStringLiteral("wide"));
}

void Form1::SetNarrowBandwidth()
{
    setBandwidth(QStringLiteral("narrow"));
}

void Form1::stepTune(qint32 step)
{
    const CurrentRadio &r = m_g.Rig();
    radio::RigDesk desk(m_g);
    // Nothing to step from while no frequency is known, nor to step to
    // beyond the top of the frequency range.
    if (!m_g.SpectrumRx->onReceiverA()) {
        // With B shown the step moves the split frequency, and neither the history nor Undo is
        // touched.
        const auto split = TuningTarget(r.lSplitFrequency, step);
        if (split && *split > 0 && r.lSplitFrequency > 0)
            m_links->setSplitFrequencyDirect(*split);
        return;
    }
    const auto target = TuningTarget(r.lFrequency, step);
    if (r.lFrequency <= 0 || !target || *target <= 0)
        return;
    // The frequency to come back to, copied before tuning because r refers to live state.
    const qint32 v = r.lFrequency;
    history.push(v);
    m_links->setFrequencyDirect(*target);
    desk.frequencyChangeSeen();
    setToolEnabled(QStringLiteral("un"), true);
    // A step ends a narrow bandwidth that was set from this window. One set elsewhere is not known
    // to sBandwidth and stays.
    if (sBandwidth == QLatin1String("narrow")) {
        desk.bandwidth(QStringLiteral("wide"));
        sBandwidth = QStringLiteral("wide");
    }
    // Stepping the main frequency also ends split, on the display and on the radio.
    if (bSplitOn)
        ClearSplitMarker();
    DrawSpotMarks();
}

void Form1::StepTuneUp()
{
    stepTune(200);
}

void Form1::StepTuneDown()
{
    stepTune(-200);
}

void Form1::UndoFrequencyChange()
{
    if (!m_g.SpectrumRx->onReceiverA() || history.empty())
        return;
    // The result is used without a test, so the check for an empty history above has to stay in
    // front of it.
    const qint32 v = *history.undo();
    if (v > 0)
        m_links->setFrequencyDirect(v);
    radio::RigDesk(m_g).frequencyChangeSeen();
    // Using up the last entry greys Undo. Redo is lit in any case, for one step.
    if (history.empty())
        setToolEnabled(QStringLiteral("un"), false);
    setToolEnabled(QStringLiteral("re"), true);
}

// A second turn to B (or one after the radio's split turned the display)
// finds Undo greyed by the first: the state of receiver A stays kept.
void Form1::keepUndoState()
{
    // On a first turn to B with Undo lit, true is kept and the tool is then greyed. On a second
    // turn the tool is grey and m_undoHeld is set, so the kept true is not overwritten.
    const bool enabled = toolEnabled(QStringLiteral("un"));
    if (enabled || !m_undoHeld)
        bUndoEnabled = enabled;
}

void Form1::holdUndoForSubReceiver()
{
    // Has to come before the tool is greyed, or the state kept would be the greyed one.
    keepUndoState();
    m_undoHeld = true;
    setToolEnabled(QStringLiteral("un"), false);
}

void Form1::MonitorMainReceiver()
{
    // Undo gets back the state it had on receiver A. SelectMainReceiver then clears the hold.
    if (bUndoEnabled)
        setToolEnabled(QStringLiteral("un"), true);
    // With dual receive a change of the audio channel is enough; without it the radio has to be
    // switched to VFO A as well.
    if (bDualRx) {
        SelectMainReceiver();
        radio::RigDesk(m_g).splitOnlyFrequency(true);
    } else {
        m_links->setSplit(QStringLiteral("A"));
        SelectMainReceiver();
    }
    DrawSpotMarks();
}

void Form1::MonitorSubReceiver()
{
    const CurrentRadio &r = m_g.Rig();
    radio::RigDesk desk(m_g);
    if (bDualRx) {
        SelectSubReceiver();
        desk.splitOnlyFrequency(true);
        holdUndoForSubReceiver();
    } else {
        keepUndoState();
        m_links->setSplit(QStringLiteral("B"));
        SelectSubReceiver();
        // When no B frequency is known, B starts on the main frequency: it is noted as the known
        // split and then set.
        if (r.lSplitFrequency == 0 && r.lFrequency > 0) {
            desk.splitKnown(r.lFrequency);
            m_links->setFrequencyDirect(r.lFrequency);
        }
    }
    DrawSpotMarks();
}

// --- Radio server events -----------------------------------------------------------------

void Form1::cmnTavrix_NewFrequency(qint32 frequency)
{
    if (!m_radioBound)
        return;
    const qint32 f = shownFrequency(frequency);
    if (f == lLastFrequency)
        return;
    lLastFrequency = f;
    ShowMainFrequency(f);
}

void Form1::cmnTavrix_NewSplitFrequency(qint32 frequency)
{
    if (!m_radioBound || frequency == lLastSplitFrequency)
        return;
    // The report is only noted here. The timer writes the read-outs, so several reports between
    // two ticks cost one update, with the latest value.
    bSplitChanged = true;
    lNewSplitFrequency = shownFrequency(frequency);
}

void Form1::cmnTavrix_RigChanged()
{
    if (!m_radioBound)
        return;
    // Another radio may use another CW sideband and may or may not have EDSP, so both are asked
    // again before the view is renewed.
    sMode = modeOfRadio(m_g.Rig().sMode);
    bRadioHasEdsp = m_links->rigData(8) == QLatin1String("Y");
    RefreshModeView();
    ShowSidebandView();
    ShowMainFrequency(m_g.Rig().lFrequency);
}

void Form1::frameMinimized(bool minimized)
{
    if (minimized)
        Audio1->Freeze();
    else
        Audio1->Thaw();
}

void Form1::cmnTavrix_RigMode(const QString &mode)
{
    if (!m_radioBound || mode == sLastRigMode)
        return;
    // The mode is remembered as reported, before any CW swap, so that the next report is compared
    // with its like.
    sLastRigMode = mode;
    sMode = modeOfRadio(mode);
    RefreshModeView();
    ShowMainFrequency(m_g.Rig().lFrequency);
}

// --- Refresh timer ------------------------------------------------------------------------

void Form1::SpectrumTimer_Timer()
{
    // A tick never starts while one runs or while a new device settles.
    if (m_inTick || m_deviceChanging || m_closed)
        return;
    const QScopedValueRollback<bool> running(m_inTick, true);
    // Without a radio no mode report comes to renew the view, so the tick does it.
    if (noRadio())
        RefreshModeView();
    // A changed setting is noticed here, whether it came from the input picker or from elsewhere.
    if (lDeviceInUse != m_g.Spectrum.device() || bMonoInUse != m_g.SpectrumMono) {
        if (HostIsActive(this))
            setFocus();
        Audio1->setDevice(qint16(std::clamp<qint32>(m_g.Spectrum.device(), -1, 32767)));
        m_deviceChanging = true;
        // The rest of the tick runs once the device had a second to settle.
        QTimer::singleShot(1000, this, [this] {
            // The window is the context of this call, so Qt drops it if the window is destroyed
            // within the second. A window that is closed but still exists is caught by the test
            // below.
            m_deviceChanging = false;
            if (m_closed)
                return;
            const QScopedValueRollback<bool> running(m_inTick, true);
            lDeviceInUse = m_g.Spectrum.device();
            bMonoInUse = m_g.SpectrumMono;
            // A new device brings the display back to receiver A and sets the channel again, which
            // may have changed with the mono setting.
            SelectMainReceiver();
            continueTick(true);
        });
        return;
    }
    continueTick(false);
}

void Form1::continueTick(bool)
{
    // The order counts: the split state is settled before the read-outs are written, since they
    // depend on bSplitOn, and the focus comes last.
    const CurrentRadio &r = m_g.Rig();
    radio::RigDesk desk(m_g);
    // While no usable input is there, the picker is offered at each tick and bStarted stays false,
    // so listening starts by itself once an input appears. The rest of the tick runs meanwhile.
    if (!bStarted && !offerInputWhenMissing()) {
        Audio1->Start();
        bStarted = true;
    }
    // During a hold the marks for stale labels, a changed split and the focus stay set and are
    // worked off afterwards. ResetCounter is not renewed either, so the next gap includes the
    // hold.
    if (m_g.SpotList->hold())
        return;
    if (StallResetDue(nowTenths(), ResetCounter))
        Audio1->QuickReset();
    // Renewed after the check, so the gap measured is the one between two ticks.
    ResetCounter = RoundHalfEven(nowTenths());
    // A split asked for here and not yet reported by the radio is no split
    // going off: ending it now would end the new split as well.
    const bool splitAwaited = bSplitOn && !r.bSplitOn && r.lPendingSplit > 0;
    if (bSplitOn != r.bSplitOn && !splitAwaited) {
        bSplitOn = r.bSplitOn;
        // The split read-outs follow at the radio's next split report.
        lLastSplitFrequency = 0;
        if (bSplitOn) {
            setToolChecked(QStringLiteral("spl"), true);
            {
                // The sub receiver is chosen below.
                const QScopedValueRollback<bool> choosing(m_choosingReceiver, true);
                m_g.SpectrumRx->setOnReceiverA(true);
            }
            DrawSplitMarker();
            // SelectSubReceiver asks for dual receive again and may change bDualRx, so the value
            // from before is what decides below.
            const bool dual = bDualRx;
            SelectSubReceiver();
            if (dual) {
                desk.splitOnlyFrequency(true);
                holdUndoForSubReceiver();
            } else if (r.lSplitFrequency == 0 && r.lFrequency > 0) {
                // With split on but no B frequency known, both VFOs are set to the main frequency.
                // It is copied since r refers to live state that the first call may change.
                const qint32 f = r.lFrequency;
                m_links->setSplitFrequencyDirect(f);
                m_links->setFrequencyDirect(f);
            }
        } else {
            // The radio reported split off: nothing is left to end. Asking
            // it to end split would end a split set since its report.
            SelectMainReceiver();
            clearSplitDisplay();
        }
    }
    // The mark is cleared before drawing, so a change of the list signalled during the drawing
    // sets it again for the next tick.
    if (std::exchange(m_spotMarksStale, false)) {
        DrawSpotMarks();
    }
    const qint16 pitch = m_links->cwPitch();
    if (iCWPitch != pitch) {
        iCWPitch = pitch;
        // The marker's place depends on the pitch, so it has to move along; without a marker there
        // is nothing to redraw.
        if (bMarkerOn)
            ShowScalesAndMarker();
    }
    if (bSplitChanged) {
        bSplitChanged = false;
        // With dual receive each noted report is written, without it just a frequency that differs
        // from the last one shown.
        const bool show = bDualRx || lLastSplitFrequency != lNewSplitFrequency;
        if (show) {
            SplitFrequency->setText(FormatFrequency(lNewSplitFrequency, m_g.FrequencyFormat));
            DrawSplitMarker();
            lLastSplitFrequency = lNewSplitFrequency;
        }
        // The offset is counted from the last main frequency shown. With neither dual receive nor
        // split the field reads 0.
        CurrentSplit->setText(bDualRx || bSplitOn
                                  ? SplitOffsetText(lNewSplitFrequency, lLastFrequency)
                                  : QStringLiteral(" 0"));
        // With B shown, a new split frequency moves what is on display, so the labels have to
        // follow.
        if (!m_g.SpectrumRx->onReceiverA())
            DrawSpotMarks();
    }
    // Only while this is still the window worked in: a window brought
    // forward since the activation keeps the focus.
    if (std::exchange(bFocusText, false) && HostIsActive(this))
        Text1->setFocus();
}

bool Form1::offerInputWhenMissing()
{
    // True means no usable input, with the picker on screen. Any listed input satisfies a setting
    // of -1. With two inputs, numbered 0 and 1, a stored 2 is out of range and brings up the
    // picker.
    QStringList names;
    for (const QAudioDevice &d : audio::CAudioCtrl::inputDevices())
        names << d.description();
    // A device of -1 is the desktop's default input.
    if (!names.isEmpty() && m_g.Spectrum.device() < names.size()) {
        if (inputPicker)
            inputPicker->hide();
        return false;
    }
    if (!inputPicker) {
        inputPicker = new InputPicker(this);
        connect(inputPicker, &InputPicker::picked, this, [this](int index) {
            // The next tick takes the device and starts listening.
            m_g.Spectrum.chooseDevice(index);
            inputPicker->hide();
        });
    }
    // The picker is made once, but gets the present names at each call, so an input plugged in
    // meanwhile appears in its list.
    inputPicker->offer(names);
    const QRect area = Audio1->geometry();
    inputPicker->setGeometry(area.left() + 8, area.top() + 8, area.width() - 16,
                             inputPicker->sizeHint().height());
    inputPicker->show();
    inputPicker->raise();
    return true;
}

} // namespace velorin::modes::analyzer
