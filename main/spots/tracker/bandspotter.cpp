/*
 * Shows a stretch of the band as a vertical strip with the spots as labels, and tunes the radio
 * from clicks, the wheel, the tabs and the step buttons. Frequencies count units of 10 Hz, so 100
 * units are 1 kHz, and higher ones lie further up. SetUpSpots queries the spots and paints them
 * into a named bitmap; the canvas's repaint copies that bitmap and draws scale and pointers over
 * it, so a moved pointer needs no new query. Hold and lock decide whether the view follows the
 * radio, and a timer picks up changes of split, mode and contact.
 */
#include "main/spots/tracker/bandspotter.h"

#include "main/core/widgets/activationwatch.h"

#include "main/canvas/canvasattributes.h"
#include "main/canvas/canvascontrol.h"
#include "main/canvas/objectpainter.h"
#include "main/core/conversions.h"
#include "main/core/focuscall.h"
#include "main/core/focuscallstate.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/sqlitestatement.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/altmenukeys.h"
#include "main/core/widgets/bararrangement.h"
#include "main/core/widgets/escapeonrelease.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/toolbarmenu.h"
#include "main/logbook/dbconnection.h"
#include "main/radio/rigdesk.h"
#include "main/spots/rules/rulerecord.h"
#include "main/spots/rules/spotfolders.h"
#include "main/spots/tracker/bandspotterfonts.h"
#include "main/spots/tracker/windowhost.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace velorin::radio::tracker {

namespace {

// Name under which spotPass stores the painted spots and repaint finds them again.
const QString SpotsSurface = QStringLiteral("spots");
const QString BandSpotterCaption = QStringLiteral("Band Spotter");

// Packs red into the lowest byte: Rgb(255, 0, 0) is 255 and Rgb(0, 0, 255) is 16711680.
int Rgb(int r, int g, int b)
{
    return r + 256 * g + 65536 * b;
}

// Unpacks what Rgb packs. QColor's own reading of a number has blue in the lowest byte, so passing
// `n` straight to it would swap red and blue.
QColor ColourOf(qint32 n)
{
    return QColor(n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF);
}

// The half-widths the view offers, in kHz, with their commands.
constexpr std::pair<int, int> kSpans[] = {{1023, 1},  {1024, 5},  {1030, 10},
                                          {1029, 20}, {1031, 50}, {1032, 100}};
// Command and font code. lFontNumber holds the code, not the place in the menu, and the codes have
// gaps.
constexpr std::pair<int, int> kFonts[] = {{1038, 1}, {1039, 2}, {1040, 7}, {1041, 12}, {1042, 13}};

// Lets a stored span through when the menu offers it and gives 20 otherwise: 50 stays 50, 30
// becomes 20. The drawing code divides by iSpan, so a stored 0 must not get through.
int SpanOrDefault(int span)
{
    for (const auto &[id, kHz] : kSpans)
        if (kHz == span)
            return span;
    return 20;
}

// Every open band spotter of one kind (inside or outside the frame).
QList<Form62 *> BandSpotters(bool outside)
{
    // There is no list of the windows to keep up to date: they are picked from the program's
    // widgets, and the property set in the constructor tells the two kinds apart.
    QList<Form62 *> out;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *b = qobject_cast<Form62 *>(w); b && b->property("outside").toBool() == outside)
            out << b;
    return out;
}

} // namespace

int SpotterLinks::runDialog(QDialog &dialog)
{
    // The window hands its key releases to the program-wide keys.
    CloseOnEscapeRelease(dialog);
    return dialog.exec();
}

// Takes the radio's frequency as the starting point, then reads the settings, builds the controls
// and connects timer and signals. refreshCommands comes last because it looks up the actions that
// buildCommands creates.
Form62::Form62(Globals &g, std::unique_ptr<SpotterLinks> links, bool outside, QWidget *parent)
    : QWidget(parent), m_g(g), m_links(std::move(links)), m_outside(outside),
      m_ownKeys(new OwnKeyPresses(this))
{
    routeCommands();
    Q_ASSERT(m_links);
    setObjectName(outside ? QStringLiteral("Form79") : QStringLiteral("Form62"));
    setProperty("outside", outside);
    setWindowTitle(BandSpotterCaption);
    m_g.BandSpotters.opened(outside);
    const CurrentRadio &r = m_g.Rig();
    radio::RigDesk desk(m_g);
    // 1402500 is 14025.00 kHz, a place to start from when the radio has no frequency yet.
    if (r.lFrequency == 0)
        desk.frequencyKnown(1402500);
    lFollowFrequency = lSetFrequency = r.lFrequency;
    // A later window opens on hold. bUserHold is set with it, or the end of the next contact would
    // release that hold in automaticHold.
    if (m_g.BandSpotters.firstLoad()) {
        bUserHold = false;
    } else {
        bHold = true;
        bUserHold = true;
    }
    iLabelLeft = 60;
    // Numbers read as the settings loader reads them (" 7", "7.0").
    const auto number = [this](const char *key, qint32 def) {
        // `def` serves twice: as the text for a key that is not stored, and through value_or for a
        // text that is no whole number in range.
        return SettingToWhole(setting(QLatin1String(key), QString::number(def)), INT32_MIN,
                              INT32_MAX)
            .value_or(def);
    };
    lFontNumber = qint32(number("BandSpotterFont", 12));
    if (const auto size =
            FontSizeFromText(setting(QStringLiteral("BandSpotterFontSize"), QStringLiteral("10"))))
        m_g.BandSpotterDrawing.setFontSize(*size);
    // The height follows whichever size is now in force, since an unreadable stored size leaves
    // the drawing's own: size 10 gives labels 12 pixels high.
    lLabelHeight = m_g.BandSpotterDrawing.fontSize() + 2;
    // Flags read as every stored flag is ("0" is off); a text that is no
    // flag leaves them on.
    const auto flag = [this](const char *key) {
        return SettingToBool(setting(QLatin1String(key), QStringLiteral("True"))).value_or(true);
    };
    m_g.BandSpotterDrawing.setFontBold(flag("BandSpotterFontBold"));
    // Labels of spots close together lie apart unless the operator chose
    // otherwise.
    lStack = number("BandSpotterStack", 1) == 1 ? 1 : 0;
    bShowTools = flag("BandSpotterTools");
    buildControls();
    buildCommands();
    RestoreBarArrangement(*m_barFrame, m_g.Settings.get(), QStringLiteral("BandSpotter"));
    TabControl1->setVisible(bShowTools);
    TabControl2->setVisible(bShowTools);
    lLockFrequency = r.lFrequency;
    // During a hold neither a new frequency nor the timer moves the tabs, so they have to be set
    // once here.
    if (bHold) {
        lHoldFrequency = r.lFrequency;
        SelectBandTab(r.sBand);
        selectModeTab(r.sMode);
    }
    ShowFrequencyLabel(r.lFrequency);
    iSpan = SpanOrDefault(m_g.BandSpotterDrawing.span());
    bExtendedData = m_g.BandSpotterDrawing.extendedData();
    // The connection stays open as long as the window exists. A list that cannot be opened is
    // traced, and spotPass then draws the band without labels.
    m_spots = std::make_unique<DbConnection>(m_g.SpotListDb);
    if (!m_spots->isOpen())
        DebugTrace(QStringLiteral("Band spotter: no spot list: ") + m_spots->errorText());

    SpectrumTimer =
        RunningTimer(this, QStringLiteral("SpectrumTimer"), 100, [this] { refreshTick(); });
    // The spot list changed: the spots show now, or when the hold lets go.
    connect(m_g.SpotList.get(), &SpotListState::bandSpotterSpotsChanged, this, [this] {
        // Several changes during a hold end in one redraw: the flag stays true until
        // showStaleSpots clears it, and the timer keeps trying.
        m_spotsStale = true;
        showStaleSpots();
    });
    auto *watch = new ActivationWatch(this);
    connect(watch, &ActivationWatch::activated, this, [this] { activate(); });
    connect(watch, &ActivationWatch::deactivated, this,
            [this] { m_g.BandSpotters.setActive(false); });
    refreshCommands();
}

Form62::~Form62() = default;

// Without a settings store this returns the default and saveSetting does nothing, so the window
// also works without one.
QString Form62::setting(const QString &key, const QString &def) const
{
    return m_g.Settings ? StoredSetting(*m_g.Settings, key, def) : def;
}

void Form62::saveSetting(const QString &key, const QVariant &value) const
{
    if (m_g.Settings)
        StoreSetting(*m_g.Settings, key, value);
}

// Finds the action by its object name, such as "cmd1021", and returns null when there is none.
// refreshCommands uses the result unchecked, so an id it asks for must have been added in
// buildCommands.
QAction *Form62::command(int id) const
{
    return findChild<QAction *>(QStringLiteral("cmd") + QString::number(id));
}

// The title read is that of the host around this widget, not the widget's own. closeEvent and the
// wheel tell the windows apart by it.
QString Form62::caption() const
{
    return HostOf(const_cast<Form62 *>(this))->windowTitle();
}

void Form62::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CommandBars1 = NamedChild<QToolBar>("CommandBars1", this);

    auto *middleArea = new QWidget(this);
    auto *middle = new QHBoxLayout(middleArea);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    auto *tabs = new QVBoxLayout;
    auto tabBar = [this](const char *name, const QStringList &captions) {
        auto *t = NamedChild<QTabBar>(name, this);
        t->setShape(QTabBar::RoundedWest);
        t->setExpanding(false);
        // Arrows where the window is too short for every tab: the window
        // never needs more than the main window's area.
        t->setUsesScrollButtons(true);
        // A west tab bar asks for its whole height unless it may shrink.
        t->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        // The strips take no focus, so a click on a tab does not draw the keyboard away from the
        // canvas.
        t->setFocusPolicy(Qt::NoFocus);
        for (const QString &c : captions)
            t->addTab(c);
        return t;
    };
    TabControl1 = tabBar("TabControl1", BandTabCaptions());
    TabControl2 = tabBar("TabControl2", ModeTabCaptions());
    // The strips take left clicks only, and the wheel tunes over them too.
    TabControl1->installEventFilter(this);
    TabControl2->installEventFilter(this);
    tabs->addWidget(TabControl1);
    tabs->addWidget(TabControl2);
    tabs->addStretch();
    middle->addLayout(tabs);
    Pic1 = new canvas::Pic(this);
    Pic1->setObjectName(QStringLiteral("Pic1"));
    Pic1->setFrameShape(QFrame::NoFrame);
    Pic1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Pic1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Pic1->setBackColor(Rgb(255, 255, 255));
    // The canvas is a scroll area: wheel and resize events of the drawing surface arrive at its
    // viewport, keys at the view itself. The filter therefore sits on both.
    Pic1->viewport()->installEventFilter(this);
    Pic1->installEventFilter(this);
    middle->addWidget(Pic1, 1);
    m_barFrame = BarFrame(this, CommandBars1, middleArea);
    layout->addWidget(m_barFrame, 1);

    Picture8 = NamedChild<QWidget>("Picture8", this);
    Picture8->setAutoFillBackground(true);
    QPalette p = Picture8->palette();
    p.setColor(QPalette::Window, Qt::black);
    Picture8->setPalette(p);
    auto *strip = new QHBoxLayout(Picture8);
    strip->setContentsMargins(4, 2, 4, 2);
    FreqLabel1 = NamedChild<QLabel>("FreqLabel1", Picture8);
    QFont f = FreqLabel1->font();
    f.setBold(true);
    f.setPointSize(12);
    FreqLabel1->setFont(f);
    strip->addWidget(FreqLabel1);
    layout->addWidget(Picture8);

    // tabBarClicked also reports a click on the tab that is already current, and it stays silent
    // when code calls setCurrentIndex. Following the radio with SelectBandTab therefore does not
    // tune it in turn.
    connect(TabControl1, &QTabBar::tabBarClicked, this, &Form62::bandTabSelected);
    connect(TabControl2, &QTabBar::tabBarClicked, this, &Form62::modeTabSelected);
    connect(Pic1, &canvas::Pic::MouseAction, this, &Form62::canvasMouse);
    connect(Pic1, &canvas::Pic::Repaint, this, &Form62::repaint);
}

void Form62::buildCommands()
{
    // An action made here just passes its id to execute; what it does stands in routeCommands. A
    // new command needs an entry in both.
    auto add = [this](QWidget *owner, int id, const QString &caption, bool checkable) {
        return CommandAction(owner, id, caption, checkable, [this, id] { execute(id); });
    };
    viewMenu = ToolBarMenu(this, QStringLiteral("&View"), QStringLiteral("mnuView"));
    viewMenu->addAction(add(viewMenu, 1021, QStringLiteral("&Hold"), true));
    viewMenu->addAction(add(viewMenu, 1022, QStringLiteral("&Stack"), true));
    viewMenu->addSeparator();
    for (const auto &[id, kHz] : kSpans)
        viewMenu->addAction(add(viewMenu, id, QStringLiteral("+/- %1 kHz").arg(kHz), true));
    viewMenu->addSeparator();
    viewMenu->addAction(add(viewMenu, 1026, QStringLiteral("&Call Only"), false));
    viewMenu->addAction(add(viewMenu, 1027, QStringLiteral("&Extended Data"), false));
    viewMenu->addAction(add(viewMenu, 1033, QStringLiteral("&Outside"), true));
    // Alt+V opens the View menu, though the main window's View menu
    // around the window carries the same letter.
    new AltMenuKeys(this, AddToolBarMenus(CommandBars1, {viewMenu}));
    CommandBars1->addAction(add(this, 1034, QStringLiteral("Lock"), true));
    CommandBars1->addAction(add(this, 1035, QStringLiteral("Tools"), true));
    for (const auto &[id, caption] :
         {std::pair{1036, QStringLiteral("Up")}, std::pair{1037, QStringLiteral("Down")}}) {
        QAction *a = add(this, id, caption, false);
        CommandBars1->addAction(a);
        // Held down, the step repeats.
        if (auto *b = qobject_cast<QToolButton *>(CommandBars1->widgetForAction(a))) {
            b->setAutoRepeat(true);
            b->setAutoRepeatInterval(500);
        }
    }
    QMenu *fonts = ToolBarMenu(this, QStringLiteral("Font"), QStringLiteral("mnuFont"));
    for (const auto &[id, number] : kFonts)
        fonts->addAction(add(fonts, id, QStringLiteral("Font %1").arg(number), true));
    fonts->addSeparator();
    fonts->addAction(add(fonts, 1043, QStringLiteral("Fonts..."), false));
    AddToolBarMenus(CommandBars1, {fonts});
    // The view menu's refresh runs the automatic hold before it shows Hold.
    connect(viewMenu, &QMenu::aboutToShow, this, &Form62::refreshCommands);
}

// Sets the marks from the members, not from the click. An action that Qt has toggled by itself is
// thus put right, and spans and fonts each show a single mark without an action group.
void Form62::refreshCommands()
{
    automaticHold();
    command(1021)->setChecked(bHold);
    command(1022)->setChecked(lStack == 1);
    for (const auto &[id, kHz] : kSpans)
        command(id)->setChecked(iSpan == kHz);
    command(1033)->setChecked(IsWindowOutside(m_g, 62));
    command(1034)->setChecked(bFreqLock);
    command(1035)->setChecked(bShowTools);
    for (const auto &[id, number] : kFonts)
        command(id)->setChecked(lFontNumber == number);
}

SpotterView Form62::view() const
{
    // Filled by position: the three flags and the three frequencies stand next to each other, so a
    // swapped pair would still compile.
    return {bHold, bFreqLock, bFreqLockOverride, lHoldFrequency, lLockFrequency, lFollowFrequency};
}

RadioFrequency Form62::centre() const
{
    return DisplayCentre(view());
}

int Form62::canvasHeight() const
{
    return ViewSize(*Pic1).height();
}

int Form62::canvasWidth() const
{
    return ViewSize(*Pic1).width();
}

// --- Activation and closing -------------------------------------------------------

void Form62::activate()
{
    m_g.BandSpotters.setActive(true);
}

void Form62::closeEvent(QCloseEvent *event)
{
    // A second close event stops here; otherwise the window would be reported closed to
    // BandSpotters twice and its settings written again.
    if (!FirstClose(*event, m_closed))
        return;
    KeepBarArrangement(*m_barFrame, m_g.Settings.get(), QStringLiteral("BandSpotter"));
    SpectrumTimer->stop();
    m_g.BandSpotters.closed();
    // Place, span and extended data are kept just for a window that still has the standard title,
    // and the next window starts from them. Font, stacking and tools below are saved whatever the
    // title.
    if (caption() == BandSpotterCaption) {
        KeepHostPlace(this, {m_g.BandSpotterTop, m_g.BandSpotterLeft, m_g.BandSpotterHeight,
                             m_g.BandSpotterWidth});
        m_g.BandSpotterDrawing.setSpan(qint16(iSpan));
        m_g.BandSpotterDrawing.setExtendedData(bExtendedData);
    }
    saveSetting(QStringLiteral("BandSpotterFontSize"), m_g.BandSpotterDrawing.fontSize());
    saveSetting(QStringLiteral("BandSpotterFontBold"), m_g.BandSpotterDrawing.fontBold()
                                                           ? QStringLiteral("True")
                                                           : QStringLiteral("False"));
    saveSetting(QStringLiteral("BandSpotterStack"), lStack);
    saveSetting(QStringLiteral("BandSpotterTools"),
                bShowTools ? QStringLiteral("True") : QStringLiteral("False"));
    saveSetting(QStringLiteral("BandSpotterFont"), lFontNumber);
}

// --- Following the radio ------------------------------------------------------------

void Form62::cmnTavrix_NewFrequency(RadioFrequency frequency)
{
    if (frequency == 0)
        return;
    const RadioFrequency f = m_links->shownFrequency(frequency);
    if (m_g.SpotList->hold() || bHold || m_g.ShuttingDown)
        return;
    // Steps, wheel turns and clicks announce themselves with echo.tuned(). From the reported and
    // the followed frequency, `echo` decides here whether this report is passed over.
    if (echo.ignores(f, lFollowFrequency))
        return;
    // A step or click moves the view but leaves lLastFollowed alone, so a late repeat of the old
    // frequency is dropped here and does not pull the view back.
    if (f == lLastFollowed)
        return;
    lLastFollowed = f;
    lFollowFrequency = f;
    CentreOnFrequency(f);
    SelectBandTab(BandFromFrequency(f).band);
}

void Form62::cmnTavrix_RigSplit(qint16 split)
{
    if (bHold)
        return;
    bSplit = split != 0;
    // The split affects just the pointers, which repaint draws over the stored bitmap, so the
    // spots need no new pass.
    Pic1->Redraw();
}

// lSetFrequency is the frequency shown last; the same one again, zero or a negative value returns
// before the costly spot pass. The centre is worked out from the hold, lock and follow
// frequencies, not from `f`, so a caller that wants the view to move must set the right one of
// these first.
void Form62::CentreOnFrequency(RadioFrequency f)
{
    if (f <= 0 || f == lSetFrequency)
        return;
    lSetFrequency = f;
    ShowFrequencyLabel(f);
    SetUpSpots();
}

void Form62::TakeHoldFrequency()
{
    // Without a lock the hold begins where the radio is, and lFollowFrequency goes there too, so
    // the next step starts from that frequency. With a lock the hold begins at the locked one.
    if (!bFreqLock) {
        lHoldFrequency = m_g.Rig().lFrequency;
        lFollowFrequency = m_g.Rig().lFrequency;
    } else {
        lHoldFrequency = lLockFrequency;
    }
    ShowFrequencyLabel(lHoldFrequency);
}

void Form62::toggleHold()
{
    bHold = !bHold;
    // A hold switched by hand during a contact is not remembered as the operator's standing
    // choice, so bUserHold still tells automaticHold what to return to afterwards.
    if (!m_g.focus().contactInProgress())
        bUserHold = bHold;
    if (bHold)
        TakeHoldFrequency();
}

// Acts on the start and the end of a contact; bAutoHold records that the start was handled, so the
// many calls in between do nothing. With the hold off, a contact turns it on and its end turns it
// off again. If bUserHold was already set, the hold outlasts the contact.
void Form62::automaticHold()
{
    if (m_g.focus().contactInProgress() && !bAutoHold) {
        bAutoHold = true;
        bHold = true;
        TakeHoldFrequency();
        SetUpSpots();
    } else if (!m_g.focus().contactInProgress() && bAutoHold) {
        bAutoHold = false;
        if (!bUserHold)
            bHold = false;
        SetUpSpots();
    }
}

void Form62::toggleLock()
{
    if (lHoldFrequency == 0)
        lHoldFrequency = m_g.Rig().lFrequency;
    bFreqLock = !bFreqLock;
    if (bFreqLock) {
        if (bHold) {
            lLockFrequency = lHoldFrequency;
        } else {
            // Counting the shown frequency as already followed keeps a repeated report of it from
            // starting another move.
            lLastFollowed = lSetFrequency;
            lLockFrequency = lSetFrequency;
        }
    } else {
        // Clicks and wheel turns may have taken the shown frequency away from the lock, so the
        // hold continues from what is shown now.
        lHoldFrequency = lSetFrequency;
    }
}

// Moves by nine tenths of the half-width. At +/- 20 kHz that is 90 * 20 = 1800 units or 18 kHz, so
// the old centre stays in view.
void Form62::step(bool up)
{
    // A step beyond the top of the frequency range goes nowhere.
    const auto target = TuningTarget(lFollowFrequency, qint64(up ? 90 : -90) * iSpan);
    if (!target)
        return;
    const RadioFrequency f = *target;
    lFollowFrequency = f;
    echo.tuned();
    // The radio is tuned just when neither hold nor lock is on. In the other cases the step shifts
    // the stored frequencies that the view is drawn from.
    if (bHold) {
        lHoldFrequency = f;
        if (bFreqLock)
            lLockFrequency = f;
    } else if (bFreqLock) {
        lLockFrequency = f;
    } else {
        m_links->setFrequencyDirect(f);
        RememberBandFrequency(m_g.LastBandFrequency, f);
    }
    CentreOnFrequency(f);
}

// --- Commands -------------------------------------------------------------------------

void Form62::routeCommands()
{
    CommandTable &t = m_commandTable;
    // `kHz = kHz` copies the number into the handler: before C++20 a lambda cannot capture a
    // structured binding by name, and the handler outlives the loop.
    for (const auto &[command, kHz] : kSpans)
        t.route(command, [this, kHz = kHz](int) { iSpan = kHz; });
    for (const auto &[command, number] : kFonts)
        t.route(command, [this, number = number](int) { lFontNumber = number; });
    t.route(1021, [this](int) { toggleHold(); });
    t.route(1022, [this](int) { lStack = lStack == 0 ? 1 : 0; });
    t.route(1026, [this](int) { bExtendedData = false; });
    t.route(1027, [this](int) { bExtendedData = true; });
    t.route(1033, [this](int) {
        // The window asking is closed by the opener: no redraw here.
        ToggleWindowOutside(m_g, 62);
        m_links->moveOutside();
    });
    t.route(1034, [this](int) { toggleLock(); });
    t.route(1035, [this](int) {
        bShowTools = !bShowTools;
        TabControl1->setVisible(bShowTools);
        TabControl2->setVisible(bShowTools);
        // Saved at once as well as on closing, so another band spotter opened meanwhile starts
        // with the new choice.
        saveSetting(QStringLiteral("BandSpotterTools"),
                    bShowTools ? QStringLiteral("True") : QStringLiteral("False"));
    });
    t.route({1036, 1037}, [this](int id) { step(id == 1036); });
    t.route(1043, [this](int) { openFonts(); });
}

void Form62::execute(int id)
{
    // The outside command has the opener close this window: nothing after it.
    const bool staysOpen = id != 1033;
    RunOrReportCommand(*this, m_commandTable, id);
    // The other commands may change span, font, stacking, hold or lock, so picture and marks are
    // both renewed without asking which one ran.
    if (staysOpen) {
        SetUpSpots();
        refreshCommands();
    }
}

void Form62::openFonts()
{
    Dialog30 dialog(m_g, this);
    m_links->runDialog(dialog);
    // The dialog may have changed the shared font size. The label height has to follow it before
    // execute redraws, or the text would no longer fit its box.
    lLabelHeight = m_g.BandSpotterDrawing.fontSize() + 2;
}

// --- The spot pass ----------------------------------------------------------------------

void Form62::SetUpSpots()
{
    // A call that arrives while a pass is running must not start a second one inside it, because
    // both would fill vSpotLabels. It leaves a note, and the loop below runs once more however
    // many such calls came.
    if (bBusy) {
        m_redrawAgain = true;
        return;
    }
    do {
        m_redrawAgain = false;
        bBusy = true;
        spotPass();
        bBusy = false;
    } while (m_redrawAgain);
}

void Form62::spotPass()
{
    ++redraws;
    // Emptied before anything can fail, so that the mouse does not hit labels of an earlier pass
    // when this one finds none.
    vSpotLabels.clear();
    const RadioFrequency c = centre();
    // With the centre at 1402500 and iSpan 20 the view runs from 1400500 to 1404500, that is 14005
    // to 14045 kHz.
    const RadioFrequency low = c - iSpan * 100, high = c + iSpan * 100;
    const int h = canvasHeight(), w = canvasWidth();
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The band in view pale green, beyond its edges red.
        QPainter p(&image);
        // Tries 21 points from the lower edge to the upper one. A view whose centre lies outside a
        // band still finds the band that reaches into it.
        for (RadioFrequency f = low; f <= high; f += std::max(1, iSpan * 10)) {
            const QString band = BandFromFrequency(f).band;
            if (band.isEmpty() || band.toLower() == QLatin1String("unk"))
                continue;
            const RadioFrequency l = GetBandLowEdge(band), u = GetBandHighEdge(band);
            const auto area = [&](RadioFrequency from, RadioFrequency to, QColor colour) {
                if (const auto rows = RangeRows(from, to, c, iSpan, h))
                    p.fillRect(QRectF(iLabelLeft + 3, rows->first, w, rows->second - rows->first),
                               colour);
            };
            area(l, u, QColor(200, 255, 200));
            // 200 units for each kHz of iSpan make the full height of the view, so the red is long
            // enough to fill what the band leaves free.
            area(l - iSpan * 200, l, QColor(207, 77, 77));
            area(u, u + iSpan * 200, QColor(207, 77, 77));
            // One band is coloured, the first one found from below.
            break;
        }
    }
    QList<SpotterSpot> spots;
    // At 1000 kHz or lower no spots are looked up.
    if (m_spots && m_spots->isOpen() && c > 100000) {
        const SpotterQuery query = BandSpotterQuery(m_g.SpotGrid.bandSpotterFilter(),
                                                    m_g.SpotGrid.bandSpotterBinds(), low, high);
        SqliteStatement q(m_spots->db(), query.sql);
        for (int i = 0; i < query.binds.size(); ++i)
            q.bind(i, query.binds[i]);
        // The columns are read by position, so these numbers and the column list of
        // BandSpotterQuery must be changed together.
        while (q.next()) {
            SpotterSpot s;
            s.dx = q.value(3).toString();
            if (bExtendedData) {
                s.webtime = q.value(4).toString();
                s.note = q.value(5).toString();
            }
            s.frequency = RadioFrequency(q.value(6).toLongLong());
            s.foreColor = qint32(q.value(7).toLongLong());
            s.color = qint32(q.value(8).toLongLong());
            s.folder = q.value(9).toString();
            s.useColor = q.value(10).toLongLong() != 0;
            spots.append(s);
        }
        // A failed query ends the loop just as the last row does. The spots read before the
        // failure are still drawn.
        if (!q.error().isEmpty())
            DebugTrace(QStringLiteral("Band spotter query: ") + q.error());
    }
    // Many spots share a few folders and each question goes to the database, so an answer is kept
    // for the length of this pass. The next pass asks again and sees folders that have moved.
    QHash<QString, bool> folders;
    const auto folderShown = [this, &folders](const QString &folder) {
        auto it = folders.constFind(folder);
        if (it != folders.cend())
            return *it;
        const QSqlDatabase db = m_spots->db();
        const bool shown =
            spots::IsUnderInboxFolder(db, folder) || spots::IsUnderBandEdgesFolder(db, folder);
        folders.insert(folder, shown);
        return shown;
    };
    paintLabels(image,
                SpotterLabels(spots, c, iSpan, h, m_g.FrequencyFormat, folderShown, bExtendedData));
    Pic1->SetBitmap(SpotsSurface, image);
    Pic1->Redraw();
}

// Settles the rows first, then draws leader lines, boxes and texts in that order, with later
// labels on top of earlier ones. On the way it fills vSpotLabels, from which canvasMouse learns
// what lies under the pointer.
void Form62::paintLabels(QImage &image, const QList<SpotterLabel> &labels)
{
    if (labels.isEmpty())
        return;
    // The labels moved: a tip left from the pointer's last rest may name
    // another label's rule.
    Pic1->setToolTip(QString());
    const int dy = lFontNumber == 12 ? 2 : (lFontNumber == 13 ? -1 : 0);
    // A label's row is its middle; taking off half the height gives its upper edge.
    const double half = lLabelHeight / 2.0;
    // The rows are the font size plus two pixels: the size counts pixels here.
    const QFont font = canvas::CanvasFont(canvas::FontNameFromCode(QString::number(lFontNumber)),
                                          m_g.BandSpotterDrawing.fontSize() * 0.75,
                                          m_g.BandSpotterDrawing.fontBold());
    // drawText takes the baseline, not the top of the text, so the ascent is added when drawing.
    const int ascent = QFontMetrics(font).ascent();
    // The width grows with the height: 12 pixels high makes 80 wide. For extended data it is the
    // host's width, at least 1 because an image without width is null.
    const int boxWidth = bExtendedData ? std::max(1, HostOf(this)->width())
                                       : int(std::nearbyint(lLabelHeight * 80.0 / 12));
    // Rows first: stacking moves a label relative to the one drawn before.
    struct Placed
    {
        double spotRow, row;
        qint32 back;
    };
    QList<Placed> placed;
    placed.reserve(labels.size());
    QList<double> spotRows;
    spotRows.reserve(labels.size());
    for (const SpotterLabel &l : labels)
        spotRows.append(l.row);
    const QList<double> rows = StackedLabelRows(spotRows, lLabelHeight, lStack == 1);
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const SpotterLabel &l = labels[i];
        qint32 back = l.color;
        // A spot that does not use its colours, or whose two colours are both 0, gets the general
        // background from DXSMBack. Its text colour is kept.
        if (!(l.useColor && (l.foreColor != 0 || l.color != 0)))
            back = m_g.DXSMBack;
        placed.append({double(l.row), rows[i], back});
        // What is stored is the upper edge and the background really drawn, since the mouse
        // compares against these rows and the tool tip looks up its rule by these colours.
        vSpotLabels.append({rows[i] - half, l.frequency, l.call, l.foreColor, back});
    }
    // Every box spans the same columns: a box that a later one drawn at the
    // same row covers whole is not drawn (in a crowded view most are).
    // A text under a later box one row higher shows nothing either.
    QList<bool> hidden(placed.size(), false), textHidden(placed.size(), false);
    QSet<int> tops;
    // Runs from the last label to the first because later ones lie on top. With upper edges 100,
    // 101 and 100 in drawing order, the last is drawn whole, the middle one keeps its box but
    // loses its text, and the first is left out.
    for (qsizetype i = placed.size() - 1; i >= 0; --i) {
        const int top = int(std::nearbyint(placed[i].row - half));
        hidden[i] = tops.contains(top);
        textHidden[i] = hidden[i] || tops.contains(top - 1);
        tops.insert(top);
    }
    QPainter p(&image);
    p.setFont(font);
    // Leader lines in one go; each box colour is drawn once and then copied.
    QList<QLineF> leaders;
    leaders.reserve(placed.size());
    // Labels left out below still get their line, so the place of each spot on the scale stays
    // marked.
    for (const Placed &at : placed)
        leaders.append(QLineF(iLabelLeft + 6, at.spotRow, iLabelLeft + 20, at.row));
    p.setPen(QPen(Qt::black, 1));
    p.drawLines(leaders);
    QHash<qint32, QImage> boxes;
    // The reference points into the hash and may become invalid with the next insertion, so it is
    // used up within the drawImage call.
    const auto boxOf = [&](qint32 back) -> const QImage & {
        auto it = boxes.find(back);
        if (it != boxes.end())
            return *it;
        QImage box(boxWidth, lLabelHeight, QImage::Format_ARGB32_Premultiplied);
        box.fill(Qt::transparent);
        QPainter b(&box);
        b.setPen(QPen(Qt::black, 1));
        // 0 stands for white here, while ColourOf(0) would give black.
        b.setBrush(back == 0 ? QColor(Qt::white) : ColourOf(back));
        // Qt draws the outline one pixel beyond the rectangle's width and height, so the rectangle
        // is one smaller each way to keep the border inside the image.
        b.drawRoundedRect(QRect(0, 0, boxWidth - 1, lLabelHeight - 1), 4, 2.5);
        return *boxes.insert(back, box);
    };
    for (qsizetype i = 0; i < placed.size(); ++i) {
        if (hidden[i])
            continue;
        const Placed &at = placed[i];
        const SpotterLabel &l = labels[i];
        p.drawImage(iLabelLeft + 20, int(std::nearbyint(at.row - half)), boxOf(at.back));
        if (textHidden[i])
            continue;
        p.setPen(ColourOf(l.foreColor));
        p.drawText(QPointF(iLabelLeft + 25, std::nearbyint(at.row + dy - half) + ascent),
                   bExtendedData ? l.text : l.call);
    }
}

// --- Repaint: scale, licence marks and pointers -----------------------------------------

void Form62::repaint()
{
    // A repaint can come before the first spot pass, when there is no such bitmap yet.
    if (Pic1->BitmapExists(SpotsSurface))
        Pic1->CopyBitmap(SpotsSurface, QString());
    DrawFrequencyScale();
    if (bHold)
        ShowFrequencyLabel(bFreqLock ? lSetFrequency : lHoldFrequency);
    // The override set by showStaleSpots lasts until one repaint has used it.
    bFreqLockOverride = false;
}

void Form62::paintRange(RadioFrequency low, RadioFrequency high, int colour, int fillStyle)
{
    // The rows depend on centre, span and canvas height, so they are worked out again at each
    // repaint.
    const auto rows = RangeRows(low, high, centre(), iSpan, canvasHeight());
    if (!rows)
        return;
    Pic1->setForeColor(colour);
    Pic1->setFillColor(colour);
    Pic1->setFillStyle(fillStyle);
    Pic1->setPenWidth(1);
    Pic1->DrawRectangle(iLabelLeft + 3, int(std::nearbyint(rows->first)), canvasWidth(),
                        int(std::nearbyint(rows->second - rows->first)));
}

void Form62::DrawFrequencyScale()
{
    if (m_g.Rig().lFrequency == 0)
        return;
    const RadioFrequency c = centre();
    // Without a centre the numbers run around 20000 kHz; around zero half of them would be
    // negative.
    const RadioFrequency f = c == 0 ? 2000000 : c;
    const int h = canvasHeight();
    const double pk = double(h) / (2.0 * iSpan); // pixels per kHz
    // How far the centre lies above the last full 0.1, 1 and 10 kHz. The marks move down by that
    // much: at centre 1402530 and 10 pixels per kHz, r100 is 30 and the kHz ticks sit 3 pixels
    // lower.
    const int r10 = f % 10, r100 = f % 100, r1000 = f % 1000;
    Pic1->setForeColor(Rgb(0, 0, 0));
    // The pen is as wide as the whole column, so a single line down its middle paints it black.
    Pic1->setPenWidth(iLabelLeft);
    Pic1->DrawLine(iLabelLeft / 2, 0, iLabelLeft / 2, h);
    Pic1->setPenWidth(2);
    Pic1->DrawLine(iLabelLeft + 2, 1, iLabelLeft + 2, h);
    Pic1->setForeColor(Rgb(255, 255, 255));
    Pic1->setPenWidth(1);
    const auto tick = [this](double y, int length) {
        const int row = int(std::nearbyint(y));
        Pic1->DrawLine(iLabelLeft - length, row, iLabelLeft, row);
    };
    // At +/- 1 kHz there is a tick for each 0.1 kHz, 21 in all; a wider view has one for each kHz.
    if (iSpan == 1) {
        for (int i = 0; i <= 20; ++i)
            tick(i * pk / 10 + pk * r10 / 100, 6);
    } else {
        for (int i = 0; i <= 2 * iSpan; ++i)
            tick(i * pk + pk * r100 / 100, 6);
    }
    Pic1->setFontSize(12);
    Pic1->setFontName(QStringLiteral("1"));
    Pic1->setFontBold(true);
    const auto label = [this](RadioFrequency at, double y) {
        const QString text = ScaleFrequencyText(at, m_g.FrequencyFormat);
        if (text.isEmpty())
            return;
        Pic1->setForeColor(canvas::ColourNumber(ScaleFrequencyColour(at)));
        Pic1->DrawText(4, int(std::nearbyint(y - 7)), text);
    };
    // At this span the loop below runs once, as 2 / 10 is 0 in whole numbers, so the numbers at
    // the full kHz are written here.
    if (iSpan == 1)
        for (int i = 0; i <= 2; ++i)
            label((f - r100) + 100 - 100 * i, i * pk + pk * r100 / 100);
    Pic1->setPenWidth(2);
    // With centre 1402500 and iSpan 20 the first number is 1402000 + 2000 = 1404000. Its row is 10
    // * pk * 500 / 1000, or 5 kHz below the upper edge at 1404500. The next ones follow at 10 kHz
    // each.
    for (int i = 0; i <= 2 * iSpan / 10; ++i) {
        const RadioFrequency at = (f - r1000) + 100 * iSpan - 1000 * i;
        const double y = i * 10 * pk + 10 * pk * r1000 / 1000;
        Pic1->setForeColor(Rgb(255, 255, 255));
        tick(y, 10);
        label(at, y);
    }
    // What the operator's licence class may not use, hatched in red.
    QString band = m_g.Rig().sBand;
    // When the radio names no band, the one at the upper edge of the view is tried, and then the
    // one at the lower edge.
    if (band.isEmpty() || band == QLatin1String("UNK"))
        band = BandFromFrequency(c + iSpan * 100).band;
    if (band == QLatin1String("UNK"))
        band = BandFromFrequency(c - iSpan * 100).band;
    const qint32 licence = m_g.LicenseClass;
    paintRange(GetClassBandEdge1(band, licence), GetClassBandEdge2(band, licence), Rgb(255, 0, 0),
               4);
    paintRange(GetClassBandEdge3(band, licence), GetClassBandEdge4(band, licence), Rgb(255, 0, 0),
               4);
    DrawFrequencyPointers();
    Pic1->ShowBitmap(QString());
}

// The two lines lie just above and just below `row` and leave the row itself free, so a tick there
// can still be seen between them.
void Form62::pointer(int row, int above, int below)
{
    Pic1->setPenWidth(1);
    Pic1->setForeColor(above);
    Pic1->DrawLine(1, row - 1, iLabelLeft + 2, row - 1);
    Pic1->setForeColor(below);
    Pic1->DrawLine(1, row + 1, iLabelLeft + 2, row + 1);
}

void Form62::DrawFrequencyPointers()
{
    const int h = canvasHeight();
    // The centre row rounds as every other row does, so the pointer sits on
    // the centre's tick on a canvas of odd height too.
    const int middle = int(std::nearbyint(h / 2.0));
    // Row of `f` when `reference` is in the middle; the canvas height stands for iSpan * 200
    // units. With iSpan 20, height 400 and `f` 500 units above, it is -500 / 4000 * 400 + 200 =
    // 150.
    const auto rowOf = [this, h](RadioFrequency reference, RadioFrequency f) {
        return int(std::nearbyint((double(reference) - f) / (iSpan * 200.0) * h + h / 2.0));
    };
    const int white = Rgb(255, 255, 255), grey = Rgb(200, 200, 200);
    const int red = Rgb(255, 0, 0), darkRed = Rgb(192, 0, 0);
    const int green = Rgb(0, 255, 0), darkGreen = Rgb(0, 192, 0);
    if ((!bHold && !bFreqLock) || (bFreqLockOverride && !bHold)) {
        // Here the view is centred on the followed frequency. During a split this pointer turns
        // green and leaves red to the one drawn last, at the split frequency.
        if (bSplit)
            pointer(middle, green, darkGreen);
        else
            pointer(middle, red, darkRed);
    } else if (bFreqLock) {
        // With a lock the scale stands still and the pointer moves instead, to where the shown
        // frequency lies from the centre.
        const int row = rowOf(bHold ? lHoldFrequency : lLockFrequency, lSetFrequency);
        if (bHold)
            pointer(row, white, grey);
        else if (bSplit)
            pointer(row, red, darkRed);
        else
            pointer(row, green, darkGreen);
    } else {
        pointer(middle, white, grey);
    }
    // Not drawn on hold. When the split is wider than the view the row lies outside the canvas and
    // nothing of it shows.
    if (bSplit && !bHold)
        pointer(rowOf(bFreqLock ? lLockFrequency : lFollowFrequency, m_g.Rig().lSplitFrequency),
                red, darkRed);
}

// --- Refresh tick, tabs and label ---------------------------------------------------------

void Form62::refreshTick()
{
    if (m_g.SpotList->hold() || m_g.ShuttingDown)
        return;
    showStaleSpots();
    // lSplitShown is the split frequency drawn last; comparing with it avoids a redraw at each
    // tick.
    if (bSplit && m_g.Rig().lSplitFrequency != lSplitShown) {
        lSplitShown = m_g.Rig().lSplitFrequency;
        Pic1->Redraw();
    }
    // Sets the mode tab in all windows of this kind, not just this one. The remembered mode keeps
    // it to one selection for each change.
    for (Form62 *s : BandSpotters(m_outside))
        if (!s->bHold && s->sBandSpotterMode != m_g.Rig().sMode) {
            s->selectModeTab(m_g.Rig().sMode);
            s->sBandSpotterMode = m_g.Rig().sMode;
        }
    // Belongs in each tick, for it also runs automaticHold: without it a contact would start the
    // hold only at the next command or opening of the View menu.
    refreshCommands();
}

void Form62::showStaleSpots()
{
    if (m_g.SpotList->hold() || m_g.ShuttingDown)
        return;
    for (Form62 *s : BandSpotters(m_outside)) {
        // The flag is cleared before the pass, so a change that arrives during SetUpSpots sets it
        // again and is not lost.
        if (!std::exchange(s->m_spotsStale, false))
            continue;
        s->bUpdateOK = true;
        s->SetUpSpots();
        s->bFreqLockOverride = true;
        // On hold the shown frequency returns to the lock or hold frequency, so a pointer moved
        // away from it goes back.
        if (s->bHold)
            s->lSetFrequency = s->bFreqLock ? s->lLockFrequency : s->lHoldFrequency;
    }
}

void Form62::SelectBandTab(const QString &band)
{
    const int tab = BandTabOfBand(band);
    // A band without a tab leaves the selection as it was.
    if (tab < 0)
        return;
    m_selectingTab = true;
    TabControl1->setCurrentIndex(tab);
    m_selectingTab = false;
}

void Form62::selectModeTab(const QString &mode)
{
    const int tab = ModeTabOfMode(mode);
    if (tab < 0)
        return;
    m_selectingTab = true;
    TabControl2->setCurrentIndex(tab);
    m_selectingTab = false;
}

void Form62::bandTabSelected(int index)
{
    // QTabBar reports -1 for a click beside the tabs.
    if (index < 0)
        return;
    const CurrentRadio &r = m_g.Rig();
    radio::RigDesk desk(m_g);
    // The frequency being left is recorded first: the held one on hold without a lock, the locked
    // one with a lock, otherwise the radio's. A later return to that band can then find it.
    RememberBandFrequency(m_g.LastBandFrequency, bHold && !bFreqLock
                                                     ? lHoldFrequency
                                                     : (bFreqLock ? lLockFrequency : r.lFrequency));
    const RadioFrequency target = BandTabTarget(TabControl1->tabText(index), m_g.LastBandFrequency);
    if (bHold) {
        lHoldFrequency = target;
        CentreOnFrequency(target);
    } else {
        desk.tune(target);
    }
    // A frequency pending by now, from the call above or from earlier, is sent directly, with
    // modem tuning switched off first.
    if (r.lPendingFrequency > 0) {
        desk.modemTuning(false);
        m_links->setFrequencyDirect(r.lPendingFrequency);
        desk.tune(0);
    }
}

void Form62::modeTabSelected(int index)
{
    if (index < 0)
        return;
    const QString mode = ModeOfTab(index);
    radio::RigDesk desk(m_g);
    // A tab without a mode of its own changes no mode, yet the two calls after it still run.
    if (!mode.isEmpty())
        desk.newMode(mode);
    desk.markModeCommanded();
    m_links->setFrequencyDirect(m_g.Rig().lFrequency);
}

void Form62::ShowFrequencyLabel(RadioFrequency f)
{
    FreqLabel1->setText(FormatFrequency(f, m_g.FrequencyFormat));
    // Grey on hold, green otherwise. The colour is chosen at the moment of the call, so a switched
    // hold shows in the label with the next call.
    const QColor colour = bHold ? QColor(200, 200, 200) : QColor(0, 255, 0);
    FreqLabel1->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}

// --- Wheel ------------------------------------------------------------------------------

void Form62::MouseWheelTune(qint32 wParam, qint32 lParam, const QString &windowName)
{
    for (QWidget *w : QApplication::allWidgets()) {
        auto *spotter = qobject_cast<Form62 *>(w);
        if (!spotter || spotter->caption() != windowName)
            continue;
        // The travel is gathered in the window that is turned, so part of a notch over one spotter
        // does not count for another.
        const int notches = spotter->Travel.add(HiWord(wParam));
        // Less than a whole notch waits for the next message.
        if (notches != 0)
            spotter->MouseWheel(qint16(notches), LoWordSigned(lParam), HiWord(lParam),
                                WheelModifier(LoWordSigned(wParam)));
        return;
    }
}

void Form62::MouseWheel(qint16 travel, qint16, qint16, int modifier)
{
    iWheelTotal = qint16(iWheelTotal + travel);
    WheelStep(iWheelTotal, modifier, travel);
}

// Off hold the radio and the view move together. On hold with a lock just the shown frequency
// moves, while the hold is put back on the lock. On hold without a lock the hold moves and takes
// the lock along.
void Form62::WheelStep(qint32 total, int modifier, int notches)
{
    // One step for each whole notch, in the notches' direction.
    const RadioFrequency s = WheelStepSize(modifier) * std::max(1, std::abs(notches));
    const int direction = notches < 0 ? -1 : 1;
    const qint64 move = qint64(direction) * s;
    lWheelLast = total;
    // A turn beyond the top of the frequency range moves nothing.
    if (!bHold) {
        // Before a frequency has been followed, the turn starts from the radio's own.
        const auto f =
            TuningTarget(lFollowFrequency == 0 ? m_g.Rig().lFrequency : lFollowFrequency, move);
        if (!f)
            return;
        lFollowFrequency = *f;
        CentreOnFrequency(lFollowFrequency);
        ShowFrequencyLabel(lFollowFrequency);
        // `echo` is told before the radio is tuned, so a report that comes straight back already
        // meets it.
        echo.tuned();
        m_links->setFrequencyDirect(lFollowFrequency);
    } else if (bFreqLock) {
        if (const auto f = TuningTarget(lSetFrequency, move)) {
            lHoldFrequency = lLockFrequency;
            CentreOnFrequency(*f);
        }
    } else if (const auto f = TuningTarget(lHoldFrequency, move)) {
        lHoldFrequency = *f;
        lLockFrequency = lHoldFrequency;
        CentreOnFrequency(lHoldFrequency);
    }
}

void Form62::wheelEvent(QWheelEvent *event)
{
    const Qt::KeyboardModifiers m = event->modifiers();
    // 4 and 8 are the Shift and Control bits of a Windows wheel message, the form MouseWheelTune
    // expects.
    const int keys = (m & Qt::ShiftModifier ? 4 : 0) | (m & Qt::ControlModifier ? 8 : 0);
    // The travel has to fit 16 bits with its sign; a larger value would come out of the packing
    // changed, perhaps reversed.
    const int delta = std::clamp(event->angleDelta().y(), -32768, 32767);
    const QPoint at = event->position().toPoint();
    // Going through quint16 keeps the sign bits of a negative number out of the other half: -120
    // becomes 0xFF88, and with Control held the whole is 0xFF880008.
    MouseWheelTune(qint32(quint32(quint16(delta)) << 16 | quint16(keys)),
                   qint32(quint32(quint16(at.y())) << 16 | quint16(at.x())), caption());
    event->accept();
}

// --- Mouse -----------------------------------------------------------------------------

void Form62::canvasMouse(int action, int keyFlags, int x, int y)
{
    radio::RigDesk desk(m_g);
    const int hit = HitLabel(vSpotLabels, x, y, iLabelLeft, lLabelHeight);
    // Action 0 without the left button just updates the tool tip. Tuning needs action 1 with that
    // button; other combinations are ignored.
    if (action == 0 && !(keyFlags & canvas::Pic::KeyLeft)) {
        if (hit < 0) {
            Pic1->setToolTip(QString());
            return;
        }
        const DrawnLabel &l = vSpotLabels[hit];
        QString tip = velorin::spots::ColourRuleTip(m_spots->db(), l.backColor, l.foreColor);
        // Two zero colours mean the spot carries none, so no rule is named for it.
        if (l.foreColor == 0 && l.backColor == 0)
            tip.clear();
        Pic1->setToolTip(tip);
        return;
    }
    if (action != 1 || !(keyFlags & canvas::Pic::KeyLeft))
        return;
    m_g.DigitalMode->setWindowActive(false);
    desk.modemTuning(false);
    if (hit >= 0 && vSpotLabels[hit].frequency >= 1) {
        // A copy on purpose: CentreOnFrequency below can run a spot pass, which empties
        // vSpotLabels while the call is still needed.
        const DrawnLabel l = vSpotLabels[hit];
        lFollowFrequency = l.frequency;
        echo.tuned();
        // On hold the frequency is handed to the desk to be parked; otherwise the radio is tuned
        // at once.
        if (bHold)
            desk.parkFrequency(l.frequency);
        else
            m_links->setFrequencyDirect(l.frequency);
        RememberBandFrequency(m_g.LastBandFrequency, l.frequency);
        if (bHold && !bFreqLock)
            lHoldFrequency = l.frequency;
        CentreOnFrequency(l.frequency);
        // Must come before selectSpot, which takes the call as the focus state now holds it.
        SetFocusCallSign(m_g, l.call);
        m_g.SpotList->selectSpot(GetFocusCallSign(m_g), l.frequency);
        m_g.focus().handOver(FocusHandOver::Spot);
        return;
    }
    const int h = canvasHeight();
    if (bFreqLock) {
        // A click beside the labels is measured from the frequency the view is centred on, here
        // the locked one. The lock itself does not change, and the radio stays where it is if the
        // hold is on as well.
        const RadioFrequency f = FrequencyAtSpotterRow(y, lLockFrequency, iSpan, h);
        lFollowFrequency = f;
        RememberBandFrequency(m_g.LastBandFrequency, f);
        if (!bHold) {
            echo.tuned();
            m_links->setFrequencyDirect(f);
        }
        CentreOnFrequency(f);
    } else if (bHold) {
        const RadioFrequency f = FrequencyAtSpotterRow(y, lHoldFrequency, iSpan, h);
        lHoldFrequency = f;
        CentreOnFrequency(f);
        RememberBandFrequency(m_g.LastBandFrequency, f);
    } else {
        const RadioFrequency f = FrequencyAtSpotterRow(y, lFollowFrequency, iSpan, h);
        lFollowFrequency = f;
        echo.tuned();
        m_links->setFrequencyDirect(f);
        RememberBandFrequency(m_g.LastBandFrequency, f);
        CentreOnFrequency(f);
    }
}

// --- Keys --------------------------------------------------------------------------------

void Form62::keyPressEvent(QKeyEvent *event)
{
    m_g.DigitalMode->setWindowActive(false);
    m_links->keyPressed(*event);
    // An ignored key event would travel on to the parent widget, so it is accepted in any case.
    event->accept();
}

void Form62::keyReleaseEvent(QKeyEvent *event)
{
    // Releases that m_ownKeys does not recognise are accepted too, but not passed on.
    if (m_ownKeys->cameUpHere(*event))
        m_links->keyReleased(*event);
    event->accept();
}

bool Form62::eventFilter(QObject *watched, QEvent *event)
{
    // Keys that reach the canvas or the strips are handled as if pressed in this window; returning
    // true keeps them from the child.
    if (RouteKeys(
            event, [this](QKeyEvent *e) { keyPressEvent(e); },
            [this](QKeyEvent *e) { keyReleaseEvent(e); }))
        return true;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A tab strip reports a press of any button as a click on its tab.
        if (qobject_cast<QTabBar *>(watched) &&
            static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return true;
        break;
    case QEvent::Wheel:
        wheelEvent(static_cast<QWheelEvent *>(event));
        // This also stops a tab strip from changing its tab on a wheel turn, as QTabBar would do
        // by itself.
        return true;
    case QEvent::Resize:
        // The filter sees the event before the canvas has handled it, so the work waits for the
        // event loop. With `this` as context it is dropped if the window is destroyed first.
        if (watched == Pic1->viewport())
            QTimer::singleShot(0, this, [this] {
                // The drawing surface needs its new size before the pass, which ends with a redraw
                // onto it.
                Pic1->CreateBitmap(QString(), canvasWidth(), canvasHeight());
                SetUpSpots();
            });
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velorin::radio::tracker
