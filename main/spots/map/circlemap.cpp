/*
 * Shows a great-circle map centred on the station, with grey line, beacons, spot pins, a bearing
 * line and rotor needles, and turns clicks, keys and menus into focus, tuning and rotor actions.
 * The picture is built from named bitmaps: DrawBaseMap or the cache file supplies the bare map,
 * ComposeMap lays the layers over it, and DrawBearingLine starts from a copy of the result.
 * Numbered commands run through execute, other items through itemClicked by name. A timer follows
 * pins, focus call, band and antennas unless tickHeld says to wait. Controls and scale must be in
 * place before RedoMap runs.
 */
#include "main/spots/map/circlemap.h"

#include "data/mapperfile.h"
#include "main/canvas/canvascontrol.h"
#include "main/canvas/canvasobject.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/bararrangement.h"
#include "main/core/widgets/busypointer.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/statepicture.h"
#include "main/core/widgets/toolbarmenu.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logbook/dbconnection.h"
#include "main/radio/rigdesk.h"
#include "main/spots/map/maplayers.h"
#include "main/spots/map/mappins.h"
#include "main/spots/rules/quickfilterstate.h"
#include "platform/filecase.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QSet>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace velorin::radio::map {

namespace {

// Bitmap names inside Pic1; an empty name is the canvas being drawn on. Raw is the bare base map,
// Work the picture so far between two layers, Composite the finished map without a bearing line,
// Device the one shown, and Hold the still kept while the map is zoomed.
const QString Composite = QStringLiteral("bmpComposite");
const QString Device = QStringLiteral("bmpDevice");
const QString Raw = QStringLiteral("bmpRaw");
const QString Work = QStringLiteral("bmpWork");
const QString GrayLine = QStringLiteral("bmpGrayLineFilled");
const QString Pins = QStringLiteral("bmpPins");
const QString Beacons = QStringLiteral("bmpBeacons");
const QString Hold = QStringLiteral("bmpHold");
const QString Needle = QStringLiteral("gauMeter");
const QString Needle1 = QStringLiteral("gauMeter1");

// Twips per pixel at the usual 96 dots per inch.
constexpr int Twips = 15;

// One menu or toolbar command. The id is both its route in the command table and its key in
// m_commands; the name is its object name and its key in m_items, which enableRotorTools and the
// Alt keys look up.
struct CommandSpec
{
    int id;
    const char *name;
    const char *caption;
    const char *tip;
};

// The View menu's items run 1026 to 1034 and 1044, 1045; the Rotor menu's
// 1035 to 1041 and 1043.
// The rotor commands that turn it by a step from the heading shown.
constexpr std::pair<int, int> kRotorSteps[] = {{1036, 5},  {1037, 20},  {1038, 45},
                                               {1039, -5}, {1040, -20}, {1041, -45}};

// The rows are added to the menu in this order, so moving a row moves the menu item.
const CommandSpec ViewCommands[] = {
    {1026, "tbMapGray", "&Refresh", "Refresh map"},
    {1027, "tbMapClear", "&Clear", "Clear map"},
    {1028, "tbMapZoom", "&Zoom", "Zoom map"},
    {1029, "tbMapHome", "&Home", ""},
    {1030, "tbResize", "R&esize", ""},
    {1031, "tbMapSpots", "&Spots", "Show DX Spots"},
    {1032, "tbMapBeacons", "&Beacons", "Display NCDXF/IARU Beacons"},
    {1033, "tbGrayline", "&Grayline", ""},
    {1034, "tbAngles", "&Angles", ""},
    {1044, "coAll", "All Spots", ""},
    {1045, "coSelected", "Selected Folder", ""},
};
const CommandSpec RotorCommands[] = {
    {1035, "tbMapLong", "&Long", "Show long path"},
    {1036, "tbMapCW", "&5 CW", "Rotor 5 degrees clockwise"},
    {1037, "mnu15CW", "&20 CW", ""},
    {1038, "mnu30CW", "&45 CW", ""},
    {1039, "tbMapCCW", "5 &CCW", "Rotor 5 degrees counterclockwise"},
    {1040, "mnu15CCW", "2&0 CCW", ""},
    {1041, "mnu30CCW", "45 CC&W", ""},
    {1043, "tbMapTrackRotor", "&Track rotor", "Yellow lines track rotor position"},
};
// These get an action but no menu of their own: buildControls places 1020 and 1025 in the band
// filter menu and 1022 and 1023 on the toolbar, while 1024 is run from the context menu's
// coRotateHere.
const CommandSpec BarCommands[] = {
    {1020, "mnuSpotFilter", "&Band Filter", ""},
    {1022, "tbMapGoDX", "&Go DX", "Rotor to DX"},
    {1023, "tbMapStop", "&Stop", "Stop rotor"},
    {1024, "coRotateHere", "&Rotate Here", ""},
    {1025, "puBandFilterSettings", "&Band Filter Settings...", ""},
};

// Three lists share one index: the item name, its caption below, and the filter's bands[i]. Index
// 3 is DX40, "40M" and bands[3], so a band must be added or moved in all of them together.
const char *const BandItems[] = {"DX160", "DX80", "DX75", "DX40", "DX30", "DX20", "DX17",
                                 "DX15",  "DX12", "DX10", "DX6",  "DX2",  "DX125"};
const char *const BandCaptions[] = {"160M", "80M", "75M", "40M", "30M", "20M",  "17M",
                                    "15M",  "12M", "10M", "6M",  "2M",  "1.25M"};

// Items switched on and off together with the rotor. A name that has no item, such as tbMapGoCW,
// is passed over by enableRotorTools. The track command 1043 is not listed and keeps its state,
// but disabling tbRotor closes the whole menu that holds it.
const char *const RotorTools[] = {"tbMapCCW",  "tbMapCW",   "tbMapGoCW", "tbMapGoCCW",
                                  "tbMapStop", "tbMapGoDX", "tbMapLong", "mnu30CCW",
                                  "mnu15CCW",  "mnu15CW",   "mnu30CW",   "tbRotor"};

// Reads a stored coordinate as a number. The limit itself is still accepted: with limit 90, a
// latitude of 90 passes, while 95 is traced and becomes 0. The text in what is used for the trace
// line alone.
double StationCoordinate(const QVariant &stored, double limit, const char *what)
{
    const double v = CoordinateValue(stored.toString());
    if (std::abs(v) > limit) {
        TraceAlways(QStringLiteral("Great circle map: %1 %2 is out of range, 0 used")
                        .arg(QLatin1String(what), stored.toString()));
        return 0;
    }
    return v;
}

} // namespace

// Takes ownership of links, which must not be null; the assert checks that in debug builds only.
// The globals and the filter are held by reference and must outlive the window.
Form8::Form8(Globals &g, QuickFilterState &filter, std::unique_ptr<MapLinks> links, QWidget *parent)
    : QWidget(parent), m_g(g), m_filter(filter), m_links(std::move(links))
{
    Q_ASSERT(m_links);
    setObjectName(QStringLiteral("Form8"));
    MarkPassesItsOwnKeyReleases(*this);
    setWindowTitle(QStringLiteral("Great Circle Map"));
    // ComposeMap asks this function for the time of the grey line, so replacing it moves the grey
    // line to another moment without touching the system clock.
    clock = [] { return QDateTime::currentDateTime(); };
    buildControls();
    new WindowKeyPreview(this, *this);

    // Without a settings store the folder choice keeps the value its member starts with.
    if (m_g.Settings) {
        const QString stored = StoredSetting(*m_g.Settings, QStringLiteral("DXSMSelectedFolder"),
                                             QStringLiteral("False"));
        const std::optional<bool> on = SettingToBool(stored);
        // A value that is no Boolean is told; the map then shows all spots.
        if (!on)
            m_links->message(QStringLiteral("Map error Type mismatch at "));
        m_selectedFolderOnly = on.value_or(false);
    }
    m_showAngles = m_g.Map.showMapAngles();
    // A stored scale of 0 is replaced without a trace line; other values that UsableMapScale
    // changes are reported.
    if (m_g.Map.scale() != UsableMapScale(m_g.Map.scale()) && m_g.Map.scale() != 0)
        TraceAlways(QStringLiteral("Great circle map: MapScale %1 is out of range, 100 used")
                        .arg(m_g.Map.scale()));
    // Must come before RedoMap, which takes the scale from m_geo when it rebuilds the geometry.
    m_geo.scale = UsableMapScale(m_g.Map.scale());
    m_numberMapPins = m_g.NumberMapPins;
    RedoMap();
    // As designed, or larger where the bars and the whole map need more, so
    // the map opens without a scroll bar.
    const int frame = 2 * Pic1->frameWidth();
    // Width and height are compared separately: the designed size is 7095 / 15 = 473 by 6840 / 15
    // = 456 pixels, and expandedTo raises just the side on which the bars, frame and canvas need
    // more.
    const QSize whole(m_geo.canvasSize() + frame, CommandBars1->sizeHint().height() +
                                                      m_geo.canvasSize() + frame +
                                                      StatusBar1->sizeHint().height());
    resize(QSize(7095 / Twips, 6840 / Twips).expandedTo(whole));
    setChecks();
    for (QMenu *menu : {puMapContext, puView, puRotor, PopupBand1})
        menu->setToolTipsVisible(m_g.DisplayToolTips);
    // Comes after RedoMap, because RedoMap sets up the needle gauges that noRotorPanel deletes.
    if (m_g.Antennas.rotorNumber() == 0)
        noRotorPanel();
    // The spot manager's quick filter changed: the pins follow on the next
    // turn, once the writer's action is done.
    connect(&m_filter, &QuickFilterState::changed, this, [this] {
        // The exchange returns the old flag, so several filter changes within one turn queue a
        // single followQuickFilter, which lowers the flag again.
        if (!std::exchange(m_filterChangeQueued, true))
            QMetaObject::invokeMethod(this, &Form8::followQuickFilter, Qt::QueuedConnection);
    });
    // The stored spots or the folder changed: the pins follow now, or at the
    // first tick the map is not held.
    m_pinsStale = !m_g.SpotList->mapFolder().isEmpty();
    // The flag is raised even when the map is held; timerTick calls showStalePins as soon as
    // tickHeld lets it through.
    connect(m_g.SpotList.get(), &SpotListState::mapSpotsChanged, this, [this] {
        m_pinsStale = true;
        if (!tickHeld())
            showStalePins();
    });
    Timer1->start();
}

Form8::~Form8() = default;

// Creates bars, canvas, status panels, menus and timer. RedoMap later writes to the rotor panel
// and the filter marks without testing for null, so these must exist before the constructor calls
// it.
void Form8::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CommandBars1 = NamedChild<QToolBar>("CommandBars1", this);
    Pic1 = new canvas::Pic(this);
    Pic1->setObjectName(QStringLiteral("Pic1"));
    m_barFrame = BarFrame(this, CommandBars1, Pic1);
    layout->addWidget(m_barFrame, 1);
    // Reads back what closeEvent keeps under the same "CircleMap" key; the two keys must stay
    // equal.
    RestoreBarArrangement(*m_barFrame, m_g.Settings.get(), QStringLiteral("CircleMap"));
    StatusBar1 = NamedChild<QStatusBar>("StatusBar1", this);
    StatusBar1->setSizeGripEnabled(false);
    // Panels by index: 0 distance, 1 bearing, 2 and 3 antennas, 4 rotor text. The first two stay
    // narrow with stretch 0, and the others share the remaining width.
    for (int i = 0; i < 5; ++i) {
        // Added before the fifth label so that the picture stands to the left of its text.
        if (i == 4) {
            // The rotor panel carries the main window's rotor picture.
            m_rotorPicture = NamedChild<QLabel>("Panel5Picture", StatusBar1);
            StatusBar1->addWidget(m_rotorPicture);
        }
        auto *panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panel->setMinimumWidth(i < 2 ? 50 : 90);
        StatusBar1->addWidget(panel, i < 2 ? 0 : 1);
        m_panels << panel;
    }
    layout->addWidget(StatusBar1);

    // Fills the command table before any action that could ask for a route is created.
    routeCommands();
    // Makes one action and registers it by number and by name. Its click carries the number to
    // execute, so the route and the marks are handled in one place.
    const auto make = [this](const CommandSpec &c) {
        auto *a = new QAction(QString::fromUtf8(c.caption), this);
        a->setObjectName(QLatin1String(c.name));
        // With no tip set, Qt falls back to the action's own text as its tooltip.
        if (*c.tip)
            a->setToolTip(QString::fromUtf8(c.tip));
        a->setData(c.id);
        connect(a, &QAction::triggered, this, [this, id = c.id] { execute(id); });
        m_commands.insert(c.id, a);
        m_items.insert(a->objectName(), a);
        return a;
    };
    puView = ToolBarMenu(this, QStringLiteral("View"), QStringLiteral("puView"));
    for (const CommandSpec &c : ViewCommands)
        puView->addAction(make(c));
    puRotor = ToolBarMenu(this, QStringLiteral("Rotor"), QStringLiteral("puRotor"));
    for (const CommandSpec &c : RotorCommands)
        puRotor->addAction(make(c));
    for (const CommandSpec &c : BarCommands)
        make(c);
    // Qt flips the mark of a checkable action on the click itself, before the command runs. The
    // setChecks call at the end of execute then replaces it with the true state.
    for (int id : {1028, 1031, 1032, 1033, 1034, 1043, 1044, 1045, 1020})
        m_commands.value(id)->setCheckable(true);

    PopupBand1 = ToolBarMenu(this, QStringLiteral("Band Filter"), QStringLiteral("PopupBand1"));
    PopupBand1->addAction(m_commands.value(1020));
    PopupBand1->addAction(m_commands.value(1025));
    PopupBand1->addSeparator();
    // Band items have no command number: the click goes by name to itemClicked. The name is
    // captured as a QString copy, which the connection keeps.
    const auto bandItem = [this](const char *name, const char *caption) {
        auto *a = PopupBand1->addAction(QString::fromUtf8(caption));
        a->setObjectName(QLatin1String(name));
        a->setCheckable(true);
        m_items.insert(a->objectName(), a);
        connect(a, &QAction::triggered, this,
                [this, n = QString::fromLatin1(name)] { itemClicked(n); });
    };
    bandItem("DXCurrent", "Current Band");
    for (size_t i = 0; i < std::size(BandItems); ++i)
        bandItem(BandItems[i], BandCaptions[i]);

    // The toolbar: band filter, view, Go DX, Stop, rotor. Their menus have no
    // access keys of their own: the window's Alt keys toggle the filter and
    // open the View and Rotor menus.
    AddToolBarMenus(CommandBars1, {PopupBand1, puView});
    puView->menuAction()->setObjectName(QStringLiteral("tbView"));
    CommandBars1->addAction(m_commands.value(1022));
    CommandBars1->addAction(m_commands.value(1023));
    AddToolBarMenus(CommandBars1, {puRotor});
    puRotor->menuAction()->setObjectName(QStringLiteral("tbRotor"));
    // The menu's toolbar button is registered as an item so that enableRotorTools can disable it
    // and Alt+O can ask whether it is enabled.
    m_items.insert(QStringLiteral("tbRotor"), puRotor->menuAction());

    puMapContext = NamedChild<QMenu>("puMapContext", "Circle Map", this);
    // Context items are also dispatched by name. coRotateHere takes over that name in m_items from
    // command 1024; the command itself remains reachable by its number.
    const auto contextItem = [this](const char *name, const char *caption) {
        auto *a = puMapContext->addAction(QString::fromUtf8(caption));
        a->setObjectName(QLatin1String(name));
        m_items.insert(a->objectName(), a);
        connect(a, &QAction::triggered, this,
                [this, n = QString::fromLatin1(name)] { itemClicked(n); });
        return a;
    };
    contextItem("coRotateHere", "&Rotate Here");
    contextItem("puMapRedraw", "&New Map");
    contextItem("coMapHome", "&Go Home");
    contextItem("coInstant", "&Instant Web");
    contextItem("coDetail", "&Detail Map");
    contextItem("coTime", "&Time Zones");
    contextItem("coWorld", "&World Political");
    connect(puMapContext, &QMenu::aboutToShow, this, &Form8::contextMenuAbout);

    Timer1 = NamedChild<QTimer>("Timer1", this);
    // Ten ticks a second at most; the steps of timerTick therefore return at once when nothing has
    // changed.
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &Form8::timerTick);
    connect(Pic1, &canvas::Pic::MouseAction, this, &Form8::canvasMouse);
}

// Gives null for a number without an action.
QAction *Form8::command(int id) const
{
    return m_commands.value(id);
}

// Gives null for a name without an item, which callers that use optional names must test.
QAction *Form8::item(const QString &name) const
{
    return m_items.value(name);
}

// Needs both the ready state and a picture that has really been set, as the label starts without
// one.
bool Form8::rotorPictureReady() const
{
    return m_rotorReady && !m_rotorPicture->pixmap().isNull();
}

// Panels are counted from 1 here, so 5 reads m_panels[4], the rotor text. A number outside the
// range gives an empty string.
QString Form8::panelText(int panel) const
{
    return panel >= 1 && panel <= m_panels.size() ? m_panels[panel - 1]->text() : QString();
}

// Looks for the coastline file in the user's data folder first, whatever the case of its name,
// then in the shipped folder. When neither has it, the user's path is still returned, so that
// DrawBaseMap's own existence test fails and reports it.
QString Form8::mapperPath() const
{
    const QString own = m_g.DataPath + QStringLiteral("/Maps/MAPPER.PNT");
    const QString found = platform::FindPathAnyCase(own);
    if (QFileInfo::exists(found))
        return found;
    if (const QString folder = m_links->shippedMapsFolder(); !folder.isEmpty()) {
        const QString shipped = folder + QStringLiteral("/MAPPER.PNT");
        if (QFileInfo::exists(shipped))
            return shipped;
    }
    return own;
}

QString Form8::cachePath() const
{
    return m_g.DataPath + QStringLiteral("/BMPs/circlemap.bmp");
}

// Copies the state into the menu marks and changes no state itself. 1044 and 1045 show one flag
// from both sides, so exactly one of them is marked.
void Form8::setChecks()
{
    m_commands.value(1032)->setChecked(m_g.Map.showBeacons());
    m_commands.value(1031)->setChecked(m_spotsOn);
    m_commands.value(1033)->setChecked(m_g.Map.showGrayline());
    m_commands.value(1034)->setChecked(m_showAngles);
    m_commands.value(1028)->setChecked(m_mapHeld);
    m_commands.value(1043)->setChecked(m_g.Map.trackRotor());
    m_commands.value(1044)->setChecked(!m_selectedFolderOnly);
    m_commands.value(1045)->setChecked(m_selectedFolderOnly);
    m_commands.value(1020)->setChecked(m_filter.filter().engaged);
}

// --- Layers and redraw ------------------------------------------------------------

void Form8::RedoMap()
{
    // RedoMap starts again from the station: it reads the position afresh, rebuilds the geometry
    // at the current scale and puts the map back on home. The longitude limit of 360 admits both
    // ways of writing a western one, such as -90 and 270.
    const double lat = StationCoordinate(m_g.MyLatitude, 90, "MyLatitude");
    const double lon = StationCoordinate(m_g.MyLongitude, 360, "MyLongitude");
    m_geo = MapGeometry::ForScale(m_geo.scale, lat, lon);
    m_spotsOn = m_g.Map.showSpots();
    m_centredOnHome = true;
    Pic1->setBackColor(0xFFFFFF);
    Pic1->CreateBitmap(QString(), m_geo.canvasSize(), m_geo.canvasSize());
    removeMarkers();
    Pic1->SetBitmap(QStringLiteral("ground"), GroundPicture(m_geo));
    Pic1->SetBitmap(QStringLiteral("globe"), GlobePicture(m_geo));
    // A cache that does not load, or was drawn for another size, is redrawn.
    bool cached = false;
    // A pending request for a new map skips the cache altogether. A loaded picture counts only if
    // both sides equal the canvas size for the present scale, because markers and pointer
    // positions are computed for that size.
    if (!m_g.Map.drawNewMap() && Pic1->LoadBitmap(cachePath(), Device)) {
        const QImage loaded = Pic1->bitmap(Device);
        cached = loaded.width() == m_geo.canvasSize() && loaded.height() == m_geo.canvasSize();
        if (!cached)
            DebugTrace(QStringLiteral("Great circle map: cache of another size, redrawn"));
    }
    if (cached) {
        // The cached picture takes the place of a fresh drawing: ComposeMap starts from Raw and
        // needs no coastlines.
        Pic1->CopyBitmap(Device, Raw);
        Pic1->CopyBitmap(Device, Work);
    } else {
        // Raises the request that the end of this method tests, so a missing or misfitting cache
        // leads to DrawBaseMap.
        m_g.Map.askRedraw();
    }
    m_centreX = RoundEven(m_geo.centreX);
    m_centreY = RoundEven(m_geo.centreY);
    SetUpRotorGauges();
    ShowSpotFilterState();
    m_grayLineOn = m_g.Map.showGrayline();
    // Kept for homeCommand, because newMapAtPointer overwrites the centre inside m_geo.
    m_homeLatSaved = m_geo.homeLat;
    m_homeLonSaved = m_geo.homeLon;
    // The request is marked as done only after a successful drawing. If the coastlines could not
    // be read it stays pending, and the next RedoMap tries again.
    if (m_g.Map.drawNewMap()) {
        if (DrawBaseMap(true))
            m_g.Map.drawn();
    } else {
        ComposeMap();
    }
    fitMapPicture();
}

// Draws the base map from the coastline file, stores it as Raw and composes the layers. It returns
// false, with the canvas blank and ComposeMap not run, if the file is missing, cannot be opened or
// holds no points. RedoMap alone asks for saving, as its map is centred on the station; a map
// centred elsewhere must not reach the cache.
bool Form8::DrawBaseMap(bool saveToCache)
{
    // The canvas is made blank first: a drawing that cannot read the
    // coastlines leaves no map of another centre or layer standing.
    Pic1->setBackColor(0xFFFFFF);
    Pic1->CreateBitmap(QString(), m_geo.canvasSize(), m_geo.canvasSize());
    removeMarkers();
    const QString path = mapperPath();
    QFile file(path);
    if (!file.exists()) {
        m_links->message(QStringLiteral("Can't find ") + m_g.DataPath +
                         QStringLiteral("/Maps/MAPPER.PNT"));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_links->message(QStringLiteral("Can't read ") + path + QStringLiteral(": ") +
                         file.errorString());
        return false;
    }
    const BusyPointer busy;
    const data::MapperContents coast = data::DecodeMapperFile(file.readAll());
    ++m_coastlineReads;
    // A map without coastlines is no base map: it is neither drawn nor kept
    // in the cache, so the file is read again once it is mended.
    if (coast.points.empty()) {
        m_links->message(QStringLiteral("Can't read ") + path +
                         QStringLiteral(": the file holds no coastline points."));
        return false;
    }
    // Damaged records do not stop the drawing: the usable points are drawn, and the skipped ones
    // are counted in the trace.
    if (coast.badRecords > 0 || coast.trailingBytes > 0)
        TraceAlways(QStringLiteral("Great circle map: %1 holds %2 usable points; %3 records with "
                                   "a bad line code and %4 trailing bytes skipped")
                        .arg(path)
                        .arg(coast.points.size())
                        .arg(coast.badRecords)
                        .arg(coast.trailingBytes));
    BaseMapOptions options;
    options.showAngles = m_showAngles;
    options.centredOnHome = m_centredOnHome;
    options.colourDepth = Pic1->ColorDepth();
    // The qualified name picks the free function; a plain DrawBaseMap here would find this method
    // instead.
    Pic1->SetBitmap(Raw, radio::map::DrawBaseMap(m_geo, coast.points, options));
    Pic1->CopyBitmap(Raw, Device);
    // The folder is created first, since writing into a missing one would fail. A failed save is
    // only traced: the map is on screen all the same, and the method still returns true.
    if (saveToCache) {
        QDir().mkpath(QFileInfo(cachePath()).absolutePath());
        if (!Pic1->SaveBitmap(cachePath(), Raw))
            TraceAlways(QStringLiteral("Great circle map: cannot write ") + cachePath());
    }
    ComposeMap();
    return true;
}

// Rebuilds the visible map from Raw in a fixed order: grey line, beacons, pins, each over the ones
// before. It ends by refreshing Device and Composite and putting the needles back. Commands that
// change a layer's switch call it rather than painting over the picture shown.
void Form8::ComposeMap()
{
    // The grey line and the spot pins are drawn afresh.
    const BusyPointer busy;
    Pic1->setBackColor(0xFFFFFF);
    // The canvas shows its markers over the picture: those of a layer that
    // is not drawn again would stay on the map and answer the pointer.
    removeMarkers();
    // The layer follows the window's switch, which takes the setting at every
    // redraw: a grey line painted is always one of now.
    if (m_grayLineOn) {
        // The time of day as a fraction of hours: 18:30 is 66,600,000 ms, which gives 18.5. The
        // UTC offset is passed along because the clock gives local time.
        const QDateTime now = clock();
        const double hours = now.time().msecsSinceStartOfDay() / 3600000.0;
        Pic1->SetBitmap(GrayLine,
                        DrawGrayLine(m_geo, m_centreX, m_centreY, m_g.TimeZone.utcOffsetHours(),
                                     hours, now.date(), m_sun));
    }
    // With no base map stored yet, the layers go onto a blank canvas of the right size.
    if (!Pic1->CopyBitmap(Raw, QString()))
        Pic1->CreateBitmap(QString(), m_geo.canvasSize(), m_geo.canvasSize());
    if (m_grayLineOn)
        Pic1->DrawBitmapTransparent(GrayLine, 0, 0);
    // DrawBeacons and DrawSpotPins both blank the canvas to draw their layer alone. Work carries
    // the picture across that: it is copied back, the layer is laid over it, and the sum is saved
    // to Work again.
    Pic1->CopyBitmap(QString(), Work);
    if (m_g.Map.showBeacons()) {
        DrawBeacons();
        Pic1->CopyBitmap(Work, QString());
        Pic1->DrawBitmapTransparent(Beacons, 0, 0);
        Pic1->CopyBitmap(QString(), Work);
    }
    if (m_spotsOn) {
        DrawSpotPins();
        Pic1->CopyBitmap(Work, QString());
        Pic1->DrawBitmapTransparent(Pins, 0, 0);
        Pic1->CopyBitmap(QString(), Work);
    }
    // Composite stays free of bearing lines, so DrawBearingLine can start from it; Device is the
    // copy that gets the line.
    Pic1->CopyBitmap(QString(), Device);
    Pic1->CopyBitmap(QString(), Composite);
    Pic1->ShowBitmap(Device);
    // The needles are shown again from the known target. The added 720 is this window's way of
    // asking for a display without a new aim; see SetRotorHeading.
    SetRotorHeading(m_rotor.rotorTarget + 720);
    fitMapPicture();
}

// The three go together. Both maps are keyed by marker name and pin names are numbered from 1 each
// time, so an entry left behind would give a new pin the text or spot of an old one.
void Form8::removeMarkers()
{
    Pic1->ClearObjects();
    m_tooltips.clear();
    m_pinSpots.clear();
}

void Form8::fitMapPicture()
{
    // The canvas scrolls a map larger than the window.
    Pic1->Redraw();
}

// Draws the pins alone on a blank canvas and saves that as the Pins layer; ComposeMap merges it.
// It replaces the current markers, tooltips and spot ids as well.
void Form8::DrawSpotPins()
{
    Pic1->CreateBitmap(QString(), m_geo.canvasSize(), m_geo.canvasSize());
    removeMarkers();
    std::vector<IgnoredRange> ignored;
    // The band plan is optional: if it does not open, no range is ignored and the pins are still
    // drawn. The connection lasts no longer than this if.
    if (DbConnection plan(m_g.BandPlanDb); plan.isOpen())
        ignored = ReadIgnoredRanges(plan.db());
    DbConnection spots(m_g.SpotListDb);
    if (!spots.isOpen()) {
        DebugTrace(QStringLiteral("Great circle map: no spot list: ") + spots.errorText());
        // The blank layer is stored even without a spot list, because ComposeMap lays Pins over
        // the map in either case and would otherwise show the pins of the last reading.
        Pic1->CopyBitmap(QString(), Pins);
        return;
    }
    // The query depends on the filter and the rig's band, which is why followBand composes the map
    // again when either changes.
    const MapSpotQuery query = BuildMapSpotQuery(ignored, m_filter.filter(), bandNumber());
    ++m_pinReads;
    QString error;
    const std::vector<MapPin> pins =
        ReadMapPins(spots.db(), query, {m_selectedFolderOnly, m_g.SpotList->mapFolder()},
                    m_numberMapPins, Pic1->ColorDepth(), &error);
    // A query error is traced, and the pins that were returned are still drawn.
    if (!error.isEmpty())
        DebugTrace(QStringLiteral("Great circle map: spot query: ") + error);
    QList<canvas::CanvasObject> objects;
    int n = 0;
    for (const MapPin &pin : pins) {
        const QPointF at = m_geo.project(pin.latitude, pin.longitude);
        const int x = RoundEven(at.x());
        const int y = RoundEven(at.y());
        // A pin whose corner does not fit the canvas's short coordinates is left out before the
        // counter moves, so the names stay consecutive.
        if (!canvas::FitsShort(x - 7) || !canvas::FitsShort(y - 7))
            continue;
        canvas::CanvasObject o;
        o.name = PinName(++n);
        o.kind = pin.square ? canvas::KindRectangle : canvas::KindCircle;
        // The corner lies 7 pixels up and left of the place: a spot at 200, 150 gets its corner at
        // 193, 143. DrawBearingLine adds 6 to come back near the middle, here 199, 149, so the two
        // offsets belong together.
        o.left = x - 7;
        o.top = y - 7;
        o.width = pin.square ? 10 : 12;
        o.height = o.width;
        o.attributes = PinAttributes(pin.fill);
        objects << o;
        // The tooltip doubles as the marker's label for hovering and searching; the id lets
        // TuneToPinSpot find this very spot.
        m_tooltips.insert(o.name, pin.tooltip);
        m_pinSpots.insert(o.name, pin.id);
    }
    Pic1->AddObjects(objects);
    Pic1->RenderObjects();
    Pic1->CopyBitmap(QString(), Pins);
}

void Form8::DrawBeacons()
{
    if (!m_g.Map.showBeacons())
        return;
    Pic1->CreateBitmap(QString(), m_geo.canvasSize(), m_geo.canvasSize());
    removeMarkers();
    const int beaconCount = m_links->beaconSlots();
    QList<canvas::CanvasObject> objects;
    // Slots are counted from 1. Field 1 holds the call, 4 the latitude and 5 the longitude; a slot
    // with a blank call is skipped.
    for (int slot = 1; slot <= beaconCount; ++slot) {
        const QString call = m_links->beaconData(slot, 1).trimmed();
        if (call.isEmpty())
            continue;
        const double lat = CoordinateValue(m_links->beaconData(slot, 4));
        const double lon = CoordinateValue(m_links->beaconData(slot, 5));
        const QPointF at = m_geo.project(lat, lon);
        canvas::CanvasObject o;
        // This name is a key: BeaconChange builds the same text to find the marker, and
        // focusSearch and canvasMouse recognise beacons by the word "Beacon".
        o.name = QStringLiteral("Beacon ") + call;
        o.kind = canvas::KindText;
        o.left = RoundEven(at.x());
        o.top = RoundEven(at.y()) - 12;
        o.width = 5;
        o.height = 5;
        o.text = QStringLiteral("+");
        o.attributes = QStringLiteral("ForeColor=RGB(255,0,0); FontSize=18; FontBold=0");
        objects << o;
    }
    Pic1->AddObjects(objects);
    Pic1->RenderObjects();
    Pic1->CopyBitmap(QString(), Beacons);
}

// Pins answer with their tooltip. Beacons have no entry in m_tooltips, so their object name serves
// instead.
QString Form8::markerLabel(int index) const
{
    const QString name = Pic1->ObjectName(index);
    const QString tip = m_tooltips.value(name);
    return tip.isEmpty() ? name : tip;
}

// Markers are counted from 1, which leaves 0 to mean none. If two markers share a label, the first
// is returned.
int Form8::markerIndexByLabel(const QString &label) const
{
    if (label.isEmpty())
        return 0;
    for (int i = 1; i <= Pic1->ObjectCount(); ++i)
        if (markerLabel(i) == label)
            return i;
    return 0;
}

// Draws a red line from the centre to a marker, or to the last pointer position when the index is
// 0. The bearing found becomes the focus bearing, which Go DX and the long path command use later.
void Form8::DrawBearingLine(int markerIndex)
{
    int x = m_pointerX;
    int y = m_pointerY;
    if (markerIndex != 0) {
        x = Pic1->ObjectLeft(markerIndex) + 6;
        y = Pic1->ObjectTop(markerIndex) + 6;
    }
    const int bearing = m_geo.pointBearing(x, y);
    m_g.focus().setBearing(bearing);
    // Starting from the clean picture wipes the previous line, so one line at most is visible.
    Pic1->CopyBitmap(Composite, QString());
    const int a = RoundEven(x - m_geo.centreX);
    const int b = RoundEven(m_geo.centreY - y);
    // A target outside the map's circle gets no line, though its bearing has already been stored.
    // b is turned round because canvas rows count downwards.
    if (std::sqrt(double(a) * a + double(b) * b) <= m_geo.radius) {
        Pic1->setForeColor(0x0000FF); // red
        Pic1->setPenWidth(4);
        Pic1->DrawLine(m_centreX, m_centreY, x, y);
        Pic1->setPenWidth(1);
    }
    // The line goes into Device alone; Composite must stay without it.
    Pic1->CopyBitmap(QString(), Device);
    Pic1->ShowBitmap(Device);
}

// --- Rotor ----------------------------------------------------------------------------

bool Form8::rotorPresent() const
{
    // The range test comes before rotorReady because the number is used as an index: rotor 3 reads
    // entry 2, and 0 or 5 must never get that far.
    const auto &a = m_g.Antennas;
    return a.rotorNumber() != 0 && a.rotorNumber() >= 1 && a.rotorNumber() <= 4 &&
           a.rotorReady(size_t(a.rotorNumber() - 1));
}

void Form8::SetRotorHeading(int value)
{
    // Moves the needles and, if step.turn says so, the rotor. Callers pass a plain bearing to aim,
    // such as 90, and add 720 to a reported or remembered one, here 810, when it is just to be
    // shown.
    Pic1->Redraw();
    // While the zoomed still is up neither needles nor rotor move, so a caller that ends the hold
    // must clear m_mapHeld before calling here.
    if (m_mapHeld)
        return;
    // On a map centred elsewhere the station's bearings do not apply; aiming the rotor also waits
    // until the map is back on home.
    if (!m_centredOnHome) {
        fitMapPicture();
        return;
    }
    if (m_g.Antennas.rotorNumber() <= 0) {
        showRotorPanel(false, QStringLiteral("No Rotor"));
        fitMapPicture();
        return;
    }
    const RotorHeadingStep step =
        SetRotorHeadingStep(m_rotor, value, m_g.Antennas.antennaOffset(), m_geo.beamWidth);
    // The turn goes to the links and the same azimuth to the antenna state, so both hold the same
    // aim.
    if (step.turn) {
        m_links->turnRotorTo(m_g.Antennas.currentRotorCode(), qint16(step.azimuth));
        m_g.Antennas.aimRotor(qint16(step.azimuth));
    }
    showRotorPanel(true, QStringLiteral("Rotor ") + QString::number(m_g.Antennas.rotorNumber()) +
                             QStringLiteral(" OK"));
    m_needle = step.needle;
    m_needle1 = step.needle1;
    Pic1->SetGaugeValue(Needle, m_needle);
    Pic1->SetGaugeValue(Needle1, m_needle1);
    fitMapPicture();
}

void Form8::SetUpRotorGauges()
{
    // Both needles are created from the same parameters and differ just in the value given to
    // them. Device must be shown before the heading is set on top of it.
    const QString needle = NeedleGaugeParameters(GaugeSetupText(m_geo));
    Pic1->CreateGauge(Needle, QString(), needle, QString());
    Pic1->CreateGauge(Needle1, QString(), needle, QString());
    Pic1->ShowBitmap(Device);
    m_gaugeShown = true;
    SetRotorHeading(m_rotor.rotorTarget + 720);
    fitMapPicture();
}

void Form8::deleteGauges()
{
    Pic1->DeleteGauge(Needle);
    Pic1->DeleteGauge(Needle1);
}

void Form8::enableRotorTools(bool on)
{
    // Names without an item are passed over, so the list may hold more than the window offers.
    for (const char *name : RotorTools)
        if (QAction *a = m_items.value(QLatin1String(name)))
            a->setEnabled(on);
}

// The state without a rotor: no needles, rotor tools off, and the panel says so. It may run
// repeatedly, as timerTick calls it at each antenna change without a rotor.
void Form8::noRotorPanel()
{
    deleteGauges();
    enableRotorTools(false);
    m_gaugeShown = false;
    Pic1->ShowBitmap(Device);
    showRotorPanel(false, QStringLiteral("No Rotor"));
}

void Form8::showRotorPanel(bool ready, const QString &text)
{
    // A null string leaves the panel's words as they are, while an empty but non-null one would
    // clear them. timerTick relies on this to change the picture alone.
    if (!text.isNull())
        m_panels[4]->setText(text);
    m_rotorReady = ready;
    // The picture follows the text height with a floor: a font 16 pixels high gives 14, and one of
    // 9 or less gives 8.
    const int size = std::max(8, m_panels[4]->fontMetrics().height() - 2);
    m_rotorPicture->setPixmap(
        StatePicturePixmap(ready ? StatePicture::On : StatePicture::Off, size));
}

// The target is stored as well as sent, because later redraws place the needles from
// m_rotor.rotorTarget.
void Form8::GoToTargetBearing()
{
    m_rotor.rotorTarget = RoundEven(m_g.focus().bearing());
    SetRotorHeading(RoundEven(m_g.focus().bearing()));
}

void Form8::StopRotor()
{
    m_links->setRotorStop(m_g.Antennas.currentRotorCode());
}

// A position reported by the rotor is shown with 720 added: a reported 45 arrives as 765 and must
// not be taken for an order to turn to 45.
void Form8::cmnTavrix_RotorPosition(int bearing)
{
    SetRotorHeading(bearing + 720);
}

// --- Filters ----------------------------------------------------------------------------

void Form8::ShowSpotFilterState()
{
    // The marks mirror the shared filter and never write to it, so this may be called after any
    // change from any window.
    const SpotQuickFilter &f = m_filter.filter();
    m_commands.value(1020)->setChecked(f.engaged);
    m_items.value(QStringLiteral("DXCurrent"))->setChecked(f.currentBand);
    for (size_t i = 0; i < std::size(BandItems); ++i)
        m_items.value(QLatin1String(BandItems[i]))->setChecked(f.bands[i]);
}

void Form8::ToggleSpotFilter()
{
    // The spot list follows through the filter's change.
    m_filter.update([](SpotQuickFilter &f) { f.engaged = !f.engaged; });
    m_commands.value(1020)->setChecked(m_filter.filter().engaged);
    // Makes the next followBand compose the map even if the filter has just been switched off,
    // when the band comparison alone would not. Resetting m_lastMapBand makes it see a band change
    // too.
    m_bandFilterChanged = true;
    m_lastMapBand = 1000;
}

void Form8::ToggleGrayLine()
{
    m_g.Map.setShowGrayline(!m_g.Map.showGrayline());
    m_grayLineOn = m_g.Map.showGrayline();
    m_commands.value(1033)->setChecked(m_g.Map.showGrayline());
    DrawBaseMap(false);
    // A fresh composition has no bearing line. Forgetting the last focus call makes focusSearch
    // look again at the next tick and draw the line anew; other commands that recompose clear it
    // for the same reason.
    m_lastFocusCall.clear();
}

void Form8::ZoomMapToWindow()
{
    // Measures the window against the designed height of 6840 twips and takes off 20: a window 912
    // pixels high is 13680 twips, so 200 - 20 gives a scale of 180 before UsableMapScale limits
    // it.
    m_geo.scale = UsableMapScale(RoundEven(height() * Twips * 100.0 / 6840 - 20));
    // Without this request RedoMap would try the cached picture first.
    m_g.Map.askRedraw();
    Pic1->ClearObjects();
    RedoMap();
}

int Form8::bandNumber() const
{
    // The band is kept as text in the rig's state; CoordinateValue serves here as the
    // text-to-number reader.
    return RoundEven(CoordinateValue(m_g.Rig().sBand));
}

void Form8::TuneToPinSpot()
{
    const QString marker = Pic1->ObjectAt(m_pointerX, m_pointerY);
    // Only spot pins have an id, so pressing a beacon or the empty map changes no frequency.
    const auto id = m_pinSpots.find(marker);
    if (id == m_pinSpots.end())
        return;
    // The pin's own spot, by its id: the call's other spots may be elsewhere.
    DbConnection spots(m_g.SpotListDb);
    if (!spots.isOpen())
        return;
    // The spot may have left the database since the pins were drawn; then nothing is tuned or
    // selected.
    const std::optional<qint32> frequency = PinSpotFrequency(spots.db(), *id);
    if (!frequency)
        return;
    radio::RigDesk(m_g).tune(*frequency);
    // The tooltip's first word is what gets selected in the spot list.
    m_g.SpotList->selectSpot(m_tooltips.value(marker).section(u' ', 0, 0));
}

QString Form8::DetailAtlasPage() const
{
    // The pointer's place is found by way of distance and bearing from the map's centre. The false
    // asks for miles whatever the user's unit, as PointAtDistanceBearing is given miles here.
    const int miles = m_geo.pointDistance(m_pointerX, m_pointerY, false);
    const int bearing = m_geo.pointBearing(m_pointerX, m_pointerY);
    const GeoPoint p = PointAtDistanceBearing(m_geo.homeLat, m_geo.homeLon, miles, bearing);
    return AtlasPageFor(p.latitude, p.longitude);
}

// --- Commands -------------------------------------------------------------------------------

void Form8::clearMap()
{
    // Switches beacons and spots off in the stored map settings too, so they stay off at the next
    // redraw. The grey line vanishes from the picture, but its switch stays on and the next
    // composition paints it again.
    m_g.Map.setShowBeacons(false);
    m_g.Map.setShowSpots(false);
    m_spotsOn = false;
    removeMarkers();
    Pic1->CopyBitmap(Raw, QString());
    Pic1->CopyBitmap(Raw, Hold);
    Pic1->CopyBitmap(Raw, Device);
    SetRotorHeading(m_rotor.rotorTarget + 720);
    Pic1->ResetView();
    endHold();
}

void Form8::zoomCommand()
{
    if (m_mapHeld) {
        // Cleared before SetRotorHeading, which does nothing while the map is held.
        m_mapHeld = false;
        Pic1->CopyBitmap(Hold, QString());
        Pic1->ResetView();
        SetRotorHeading(m_rotor.rotorTarget + 720);
        // Rotor tools come back only where a rotor is configured; otherwise they stay off as
        // noRotorPanel left them.
        if (m_g.Antennas.rotorNumber() > 0)
            enableRotorTools(true);
        m_lastFocusCall.clear();
    } else {
        // The canvas is saved first: Hold is both the picture that gets magnified and the one put
        // back when Zoom is pressed again.
        Pic1->CopyBitmap(QString(), Hold);
        Pic1->ZoomBitmap(Hold, 200);
        Pic1->ScrollTo(0, 50);
        Pic1->ScrollTo(1, 50);
        m_mapHeld = true;
        enableRotorTools(false);
    }
}

// The magnified still is the view's zoom: a command that lets the map go
// shows it at its normal size again and gives the rotor tools back, as Zoom
// does.
void Form8::endHold()
{
    // Does nothing when the map is not held, so commands may call it without asking. Unlike Zoom
    // it does not restore Hold, because its callers have already put a new picture in place.
    if (!std::exchange(m_mapHeld, false))
        return;
    Pic1->ResetView();
    if (m_g.Antennas.rotorNumber() > 0)
        enableRotorTools(true);
}

void Form8::homeCommand()
{
    m_centredOnHome = true;
    // The station's position as RedoMap saved it; the settings are not read again here.
    m_geo.homeLat = m_homeLatSaved;
    m_geo.homeLon = m_homeLonSaved;
    m_grayLineOn = m_g.Map.showGrayline();
    m_centreX = RoundEven(m_geo.centreX);
    m_centreY = RoundEven(m_geo.centreY);
    DrawBaseMap(false);
    m_items.value(QStringLiteral("puMapRedraw"))->setEnabled(true);
}

void Form8::newMapAtPointer()
{
    const double dx = m_pointerX - m_geo.centreX, dy = m_geo.centreY - m_pointerY;
    // Beyond the circle there is no place to centre on, and the rim itself counts as outside.
    if (std::hypot(dx, dy) >= m_geo.radius)
        return;
    // The place is worked out from the old centre, so it must be complete before homeLat and
    // homeLon are overwritten below.
    const int miles = m_geo.pointDistance(m_pointerX, m_pointerY, false);
    const int bearing = m_geo.pointBearing(m_pointerX, m_pointerY);
    GeoPoint p = PointAtDistanceBearing(m_geo.homeLat, m_geo.homeLon, miles, bearing);
    // Brings the longitude into -180 to 180: 190 becomes -170.
    p.longitude = std::remainder(p.longitude, 360.0);
    // A map centred elsewhere: no rotor heading of the station on it, until
    // Home brings the station back to the middle.
    m_centredOnHome = false;
    m_geo.homeLat = p.latitude;
    m_geo.homeLon = p.longitude;
    DrawBaseMap(false);
}

void Form8::routeCommands()
{
    // Binds each command number to its action. Handlers need not set menu marks, since execute
    // calls setChecks after them.
    CommandTable &t = m_commandTable;
    t.route(1020, [this](int) { ToggleSpotFilter(); });
    t.route(1022, [this](int) { GoToTargetBearing(); });
    t.route(1023, [this](int) { StopRotor(); });
    t.route(1024, [this](int) {
        m_g.focus().setBearing(m_geo.pointBearing(m_pointerX, m_pointerY));
        SetRotorHeading(RoundEven(m_g.focus().bearing()));
    });
    t.route(1025, [this](int) { m_links->showBandFilterDialog(); });
    t.route(1026, [this](int) {
        ComposeMap();
        endHold();
        m_lastFocusCall.clear();
    });
    t.route(1027, [this](int) { clearMap(); });
    t.route(1028, [this](int) { zoomCommand(); });
    t.route(1029, [this](int) { homeCommand(); });
    t.route(1030, [this](int) { ZoomMapToWindow(); });
    t.route(1031, [this](int) {
        m_g.Map.setShowSpots(!m_g.Map.showSpots());
        m_spotsOn = m_g.Map.showSpots();
        ComposeMap();
        endHold();
    });
    t.route(1032, [this](int) {
        m_g.Map.setShowBeacons(!m_g.Map.showBeacons());
        ComposeMap();
        endHold();
        m_lastFocusCall.clear();
    });
    t.route(1033, [this](int) { ToggleGrayLine(); });
    // The angles are part of the base map, so the cached picture no longer fits and a new drawing
    // is requested. RedoMap also brings the map back to the station.
    t.route(1034, [this](int) {
        m_showAngles = !m_showAngles;
        m_g.Map.setShowMapAngles(m_showAngles);
        Pic1->ClearObjects();
        m_g.Map.askRedraw();
        RedoMap();
        m_lastFocusCall.clear();
    });
    // The long path is the opposite direction: a bearing of 60 gives 240. A bearing of 300 gives
    // 480, which is passed on unreduced but stays below the 720 used for display.
    t.route(1035, [this](int) {
        m_rotor.rotorTarget = RoundEven(m_g.focus().bearing() + 180);
        SetRotorHeading(m_rotor.rotorTarget);
    });
    t.route(1043, [this](int) { m_g.Map.setTrackRotor(!m_g.Map.trackRotor()); });
    // Both menu items share one handler that flips the flag; setChecks then marks the one in
    // force, and the next free tick redraws the pins.
    t.route({1044, 1045}, [this](int) {
        m_selectedFolderOnly = !m_selectedFolderOnly;
        // The pins follow at once, not only when the folder changes.
        m_pinsStale = true;
    });
    // The rotor's steps from the heading shown.
    for (const auto &[command, step] : kRotorSteps)
        t.route(command, [this, step](int) {
            // The antenna offset is added to the heading before the step: heading 90, offset 10
            // and a step of -5 ask for 95.
            SetRotorHeading(m_rotor.rotorHeading + m_g.Antennas.antennaOffset() + step);
        });
}

// The common way in for numbered commands. The marks are refreshed even if the number had no
// route, which also undoes the mark Qt flipped on the click.
void Form8::execute(int id)
{
    RunOrReportCommand(*this, m_commandTable, id);
    setChecks();
}

bool Form8::knowsTool(const QString &name) const
{
    static const QSet<QString> names{"coRotateHere", "puMapRedraw", "coMapHome", "coInstant",
                                     "coWorld",      "coTime",      "coDetail"};
    // the band marks all start "DX"
    return names.contains(name) || name.startsWith(QLatin1String("DX"));
}

void Form8::itemClicked(const QString &name)
{
    // An unknown name stops here, so the chain below needs no final else.
    if (!KnowsOrReportsTool(*this, *this, name))
        return;
    // Current band and single bands exclude each other: choosing this one clears all the band
    // marks in the shared filter.
    if (name == QLatin1String("DXCurrent")) {
        m_filter.update([](SpotQuickFilter &f) {
            f.currentBand = true;
            f.bands.fill(false);
        });
        m_lastMapBand = 1000;
        ShowSpotFilterState();
        return;
    }
    if (name.startsWith(QLatin1String("DX"))) {
        ShowSpotFilterState(); // the marks only show the shared state
        return;
    }
    if (name == QLatin1String("coRotateHere")) {
        // Goes through execute rather than the method, so that the marks are refreshed as for a
        // menu command.
        execute(1024);
    } else if (name == QLatin1String("puMapRedraw")) {
        newMapAtPointer();
    } else if (name == QLatin1String("coMapHome")) {
        execute(1029);
    } else if (name == QLatin1String("coInstant")) {
        m_links->openInstantWebPage();
    } else if (name == QLatin1String("coWorld") || name == QLatin1String("coTime") ||
               name == QLatin1String("coDetail")) {
        // Covers the three atlas pages alone; the web page above does not depend on the maps.
        if (m_g.FactbookMapsMissing)
            return;
        if (name == QLatin1String("coWorld"))
            m_links->showAtlasPage(QString::fromLatin1(WorldAtlasPage));
        else if (name == QLatin1String("coTime"))
            m_links->showAtlasPage(QString::fromLatin1(TimeZoneAtlasPage));
        else
            m_links->showAtlasPage(DetailAtlasPage());
    }
}

void Form8::contextMenuAbout()
{
    // The web page is offered only with a marker under the pointer. canvasMouse stores the
    // position before it opens the menu, so this tests the place that was clicked.
    m_items.value(QStringLiteral("coInstant"))
        ->setEnabled(!Pic1->ObjectAt(m_pointerX, m_pointerY).isEmpty());
}

// --- Pointer -----------------------------------------------------------------------------------

void Form8::canvasMouse(int action, int, int x, int y)
{
    // Stored before anything else, because contextMenuAbout, DrawBearingLine(0) and TuneToPinSpot
    // read the position from these members.
    m_pointerX = x;
    m_pointerY = y;
    // Found from the label of the last hover, so it is 0 once that marker has gone from the map.
    int hovered = markerIndexByLabel(m_currentTooltip);
    // The call is the label's text up to the first blank. An empty label, or one without a blank,
    // leaves the focus call alone.
    const auto focusFromTooltip = [this] {
        const qsizetype blank = m_currentTooltip.indexOf(u' ');
        if (blank > 0)
            SetFocusCallSign(m_g, m_currentTooltip.left(blank).trimmed());
    };
    // Action 0 is a movement: it sets the tooltip and the first two panels, and draws nothing.
    // Action 1 picks a marker or a direction, and action 2 opens the menu.
    if (action == 0) {
        const QString marker = Pic1->ObjectAt(x, y);
        const QString tip = m_tooltips.value(marker);
        m_currentTooltip = (tip.isEmpty() ? marker : tip).trimmed();
        Pic1->setToolTip(m_currentTooltip);
        const double dx = x - m_geo.centreX;
        const double dy = m_geo.centreY - y;
        if (std::sqrt(dx * dx + dy * dy) < m_geo.radius) {
            m_panels[0]->setText(QString::number(m_geo.pointDistance(x, y, m_g.KM)) +
                                 (m_g.KM ? QStringLiteral(" km") : QStringLiteral(" mi")));
            m_panels[1]->setText(QString::number(m_geo.pointBearing(x, y)) + QChar(0x00B0));
        } else {
            m_panels[0]->setText(QStringLiteral("Launch"));
            m_panels[1]->setText(QStringLiteral("Lost"));
        }
    } else if (action == 2) {
        contextMenuAbout();
        puMapContext->popup(QCursor::pos());
        if (hovered > 0)
            focusFromTooltip();
    } else if (action == 1) {
        // A press picks: the label under the pointer, not only the last hovered.
        const QString marker = Pic1->ObjectAt(x, y);
        if (!marker.isEmpty()) {
            const QString tip = m_tooltips.value(marker);
            m_currentTooltip = (tip.isEmpty() ? marker : tip).trimmed();
            hovered = Pic1->ObjectIndex(marker);
        } else {
            hovered = 0;
        }
        // A press on the empty map draws the line to the pointer itself and stores that bearing
        // for Go DX.
        if (hovered <= 0) {
            DrawBearingLine(0);
            SetRotorHeading(m_rotor.rotorTarget + 720);
        } else {
            // Picking a marker by hand ends the beacon watch, so that BeaconChange does not pull
            // the line away again.
            m_g.SpotList->setBeaconWatch(false);
            focusFromTooltip();
            // A beacon gets neither a line nor a tuning from a press.
            if (!m_currentTooltip.contains(QLatin1String("Beacon"))) {
                DrawBearingLine(hovered);
                SetRotorHeading(m_rotor.rotorTarget + 720);
                TuneToPinSpot();
            }
        }
    }
}

// --- Timer and outside events ---------------------------------------------------------------

void Form8::focusSearch()
{
    const QString focus = m_g.focus().call();
    // Searches only after the focus call or the rig's frequency has changed; most ticks end here.
    if (focus == m_lastFocusCall && m_g.Rig().lFrequency == m_lastFrequency)
        return;
    m_lastFrequency = m_g.Rig().lFrequency;
    // Without a focus call there is nothing to look for (every label would match).
    if (!focus.isEmpty()) {
        for (int i = 1; i <= Pic1->ObjectCount(); ++i) {
            const QString label = markerLabel(i);
            // The focus call may stand anywhere in the label, and the first matching pin wins.
            if (label.contains(focus) && !label.contains(QLatin1String("Beacon"))) {
                DrawBearingLine(i);
                SetRotorHeading(m_rotor.rotorTarget + 720);
                Pic1->Redraw();
                break;
            }
        }
    }
    // Remembered even if no marker matched, so a call that is not on the map is not searched for
    // at each tick.
    m_lastFocusCall = focus;
}

bool Form8::tickHeld() const
{
    // The last test is a width in twips: 166 pixels make 2490 and hold the map, 167 make 2505 and
    // let it run.
    return isMinimized() || m_g.SpotList->hold() || width() * Twips < 2500;
}

void Form8::followBand()
{
    const int band = bandNumber();
    // A band change matters only while the filter is engaged. The flag covers changes of the
    // filter itself, including switching it off.
    if ((m_filter.filter().engaged && band != m_lastMapBand) || m_bandFilterChanged) {
        m_lastMapBand = qint16(band);
        ComposeMap();
        Pic1->Redraw();
        m_bandFilterChanged = false;
        m_lastFocusCall.clear();
    }
}

void Form8::followQuickFilter()
{
    // Lowered first, so that a change made while this runs can queue another call.
    m_filterChangeQueued = false;
    m_lastMapBand = 1000;
    m_bandFilterChanged = true;
    ShowSpotFilterState();
    // On a held map the raised flag remains, and the first free tick does the work through
    // followBand.
    if (!tickHeld())
        followBand();
}

void Form8::showStalePins()
{
    // The flag is lowered before composing, so a change that arrives meanwhile raises it again and
    // is not lost.
    if (!std::exchange(m_pinsStale, false))
        return;
    ComposeMap();
    m_lastFocusCall.clear();
    Pic1->Redraw();
}

void Form8::timerTick()
{
    if (tickHeld())
        return;
    m_resizePending = false;
    // Pins come first because composing replaces the markers that focusSearch then looks through.
    // If followBand composes afterwards, it clears the last focus call, and the search runs again
    // at the next tick.
    showStalePins();
    focusSearch();
    followBand();
    const auto &a = m_g.Antennas;
    // Panels, needles and rotor tools are touched only when an antenna description differs from
    // the last one shown, not at each tick.
    if (a.rxAntennaDescription() != m_lastRxAntenna ||
        a.txAntennaDescription() != m_lastTxAntenna) {
        if (a.rxAntennaDescription() == a.txAntennaDescription()) {
            m_panels[2]->setText(QStringLiteral("Ant: ") + a.rxAntennaDescription());
            m_panels[3]->clear();
        } else {
            m_panels[2]->setText(QStringLiteral("Rx: ") + a.rxAntennaDescription());
            m_panels[3]->setText(QStringLiteral("Tx: ") + a.txAntennaDescription());
        }
        m_lastRxAntenna = a.rxAntennaDescription();
        m_lastTxAntenna = a.txAntennaDescription();
        if (rotorPresent()) {
            // A waiting bearing already carries its 720, so it is passed on unchanged and then
            // cleared to be shown once. The gauges are deleted before they are created again under
            // the same names.
            if (m_g.Antennas.pendingMapBearing() >= 720) {
                deleteGauges();
                SetUpRotorGauges();
                SetRotorHeading(m_g.Antennas.pendingMapBearing());
                m_g.Antennas.clearMapBearing();
            }
            enableRotorTools(true);
            fitMapPicture();
            showRotorPanel(true, QString());
        } else {
            noRotorPanel();
        }
        Pic1->Redraw();
    }
}

void Form8::BeaconChange(const QString &call)
{
    if (!m_g.Map.showBeacons())
        return;
    // An index of 0 means that this beacon has no marker on the map; then the line stays where it
    // is.
    const int index = Pic1->ObjectIndex(QStringLiteral("Beacon ") + call);
    if (m_g.SpotList->beaconWatch() && index > 0)
        DrawBearingLine(index);
}

// --- Keys and window -----------------------------------------------------------------------------

// The map's keys act wherever the focus is: the canvas would take the
// arrows for its scroll bars.
bool Form8::windowKeyPressed(QKeyEvent &event)
{
    return m_links->keyPressed(event);
}

namespace {

// The map's Alt keys, which act as the key comes up.
bool MapAltKey(const QKeyEvent &event)
{
    static constexpr std::array keys{Qt::Key_B, Qt::Key_V, Qt::Key_G, Qt::Key_S, Qt::Key_O};
    // The modifiers must be Alt and nothing else: Alt+Shift+B is not one of these keys.
    return event.modifiers() == Qt::AltModifier &&
           std::find(keys.begin(), keys.end(), event.key()) != keys.end();
}

} // namespace

bool Form8::windowKeyBeforeShortcuts(const QKeyEvent &event) const
{
    // Answers for exactly the keys that windowKeyReleased acts on; both ask MapAltKey so that they
    // cannot drift apart.
    return MapAltKey(event);
}

bool Form8::windowKeyReleased(QKeyEvent &event)
{
    if (MapAltKey(event)) {
        // The rotor keys are the rotor tools': without a rotor or while the
        // map is held they do nothing, as the tools do.
        const auto toolOn = [this](const char *name) {
            const QAction *a = m_items.value(QLatin1String(name));
            return a && a->isEnabled();
        };
        // Returning true ends the key here, even when the tool is off and nothing was done; other
        // keys go on to the links. A key added to MapAltKey needs its case here.
        switch (event.key()) {
        case Qt::Key_B:
            ToggleSpotFilter();
            return true;
        case Qt::Key_V:
            puView->popup(mapToGlobal(QPoint(80, CommandBars1->height())));
            return true;
        case Qt::Key_G:
            if (toolOn("tbMapGoDX"))
                GoToTargetBearing();
            return true;
        case Qt::Key_S:
            if (toolOn("tbMapStop"))
                StopRotor();
            return true;
        case Qt::Key_O:
            if (toolOn("tbRotor"))
                puRotor->popup(mapToGlobal(QPoint(220, CommandBars1->height())));
            return true;
        default:
            break;
        }
    }
    return m_links->keyReleased(event);
}

void Form8::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_resizePending = true;
}

void Form8::closeEvent(QCloseEvent *event)
{
    // The words written here are the ones the constructor reads back through SettingToBool.
    if (m_g.Settings)
        StoreSetting(*m_g.Settings, QStringLiteral("DXSMSelectedFolder"),
                     m_selectedFolderOnly ? QStringLiteral("True") : QStringLiteral("False"));
    // Keeps the scale in use, so a size chosen with Resize returns when the window is next built.
    m_g.Map.setScale(qint16(m_geo.scale));
    m_g.Map.setShowMapAngles(m_showAngles);
    KeepBarArrangement(*m_barFrame, m_g.Settings.get(), QStringLiteral("CircleMap"));
    // Stopped so that a closed window no longer reads spots or composes maps on the timer's ticks.
    Timer1->stop();
    QWidget::closeEvent(event);
}

} // namespace velorin::radio::map
