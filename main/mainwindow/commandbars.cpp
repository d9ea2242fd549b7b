/*
 * Fills a main window's menu bar and its eleven tool bars from tables of ids and captions, and
 * reports what the user picks or points at as command ids; the commands themselves are carried out
 * by whoever listens. build() has to run before loadLayout(), because the saved layout is matched
 * to tool bars that already exist. Tables go through addItems() to addCommand(), which makes the
 * action, wires its signals and records it in m_actions, the list the lookups search. Hovering,
 * leaving a button and closing a menu all meet in select(), which keeps the one highlighted id. A
 * command placed on both a menu and a bar has two separate actions with the same id, so their
 * marks do not follow each other by themselves.
 */
#include "main/mainwindow/commandbars.h"

#include "main/core/settingsstore.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace velorin {

namespace {

// One byte tags the layout so a layout from another build is not applied.
constexpr int LayoutVersion = 1;

// loadLayout() and saveLayout() both take the section name from here, so what one writes the other
// finds.
const QString barsSection()
{
    return QStringLiteral("VelorinBars");
}

} // namespace

// Makes no bars yet. The window is also the Qt parent, so it deletes this object and outlives the
// use of m_window. Until build() has run, toolBar() gives null for every number.
CommandBars::CommandBars(QMainWindow *window) : QObject(window), m_window(window) {}

// The one place where an action enters m_actions. An action made elsewhere is not found by
// action(), actions() or actionNamed() and does not raise commandExecuted.
QAction *CommandBars::addCommand(QWidget *to, int id, const QString &caption, const QString &name)
{
    // The window owns the action, not the menu or bar that shows it.
    auto *a = new QAction(caption, m_window);
    a->setProperty("commandId", id);
    // Without a name the id supplies one: 1046 becomes "cmd1046". Names are not unique, since a
    // menu item and a bar button of one command may carry the same.
    a->setObjectName(name.isEmpty() ? QStringLiteral("cmd%1").arg(id) : name);
    // Qt has already flipped a checkable action when triggered arrives, and "checked" is the new
    // state. An unmarked item that is clicked arrives as true and is set back to false; the mark
    // then changes only when somebody sets it to match the real state.
    connect(a, &QAction::triggered, this, [this, a](bool checked) {
        // A toggle command flips its own mark from the state it had: Qt's
        // flip is taken back first, or the command would undo itself.
        if (a->isCheckable()) {
            // Keeps toggled() silent while the mark is put back, so a listener does not take it
            // for a second change.
            const QSignalBlocker quiet(a);
            a->setChecked(!checked);
        }
        // Id and name are read when the action fires, so a later change to either is what gets
        // reported. The hover connection below keeps the id passed in at creation.
        emit commandExecuted(a->property("commandId").toInt(), a->objectName());
    });
    // A menu item highlighted or a tool button under the mouse is selected.
    connect(a, &QAction::hovered, this, [this, id] { select(id); });
    // Must come before the lookup below: a tool bar creates the button for an action only when the
    // action is added.
    to->addAction(a);
    // The filter sits on the button because Leave and ToolTip events go to the button, not to the
    // action. Menus need none of this; addMenu() ends their selection through aboutToHide.
    if (auto *bar = qobject_cast<QToolBar *>(to))
        if (QWidget *button = bar->widgetForAction(a))
            button->installEventFilter(this);
    // Order matters to action() and actionNamed(), which return the first match. build() fills the
    // menus before the bars, so the menu item wins over the button.
    m_actions.append(a);
    return a;
}

// One row of the tables in build(). Rows are filled by position, so a checkable row without an
// opener must write nullptr for the name, as in {1029, "Lar&ge Buttons", nullptr, true}.
struct CommandBars::Item
{
    int id; // -1: a separator
    // Read as Latin-1, so a character outside that set would come out wrong. The ampersand marks
    // the access key of the letter after it.
    const char *caption;
    const char *name = nullptr; // the opener's name, where the item opens a window
    bool checkable = false;
};

// Turns table rows into actions on a menu or a tool bar, in table order.
void CommandBars::addItems(QWidget *to, std::initializer_list<Item> items)
{
    for (const Item &i : items) {
        // Any negative id counts as a separator. On a tool bar such a row is skipped without
        // drawing anything, as only the menu case is handled.
        if (i.id < 0) {
            if (auto *m = qobject_cast<QMenu *>(to))
                m->addSeparator();
            continue;
        }
        QAction *a = addCommand(to, i.id, QString::fromLatin1(i.caption),
                                i.name ? QString::fromLatin1(i.name) : QString());
        // Can be set after the signals are connected, because the triggered handler asks
        // isCheckable() at the moment it runs.
        a->setCheckable(i.checkable);
    }
}

// Adds a menu to the menu bar and ties its opening and closing to this object's signals. The menu
// bar owns the result.
QMenu *CommandBars::addMenu(const char *caption, const char *name)
{
    QMenu *m = m_window->menuBar()->addMenu(QString::fromLatin1(caption));
    m->setObjectName(QString::fromLatin1(name));
    connect(m, &QMenu::aboutToShow, this, [this, m] { emit menuAboutToShow(m); });
    // A menu hides before its chosen item runs: the selection ends after it.
    connect(m, &QMenu::aboutToHide, this, [this] {
        // Queued, so the reset runs only once control is back in an event loop. Called directly,
        // it would set the selection to 0 before the chosen item is triggered, and
        // selectedCommand() would be lost to its handler.
        QMetaObject::invokeMethod(
            this, [this] { select(0); }, Qt::QueuedConnection);
    });
    return m;
}

// Meant to run once: a second call would append another set of actions and bars, and toolBar()
// would go on returning the first set. Menus come first, then the empty tool bars, then their
// buttons, since toolBar(n) needs the bars in place.
void CommandBars::build()
{
    QMenuBar *menu = m_window->menuBar();
    menu->setObjectName(QStringLiteral("CommandBar1"));
    // Matches the test for a negative id in addItems().
    constexpr int Sep = -1;

    addItems(addMenu("&File", "mnuFile"),
             {{57600, "&New"},
              {57601, "&Open..."},
              {57603, "&Save"},
              {57604, "Save &As..."},
              {Sep, ""},
              {1056, "New &Master Logbook..."},
              {1055, "Open Master &Logbook..."},
              {1049, "New Lo&g..."},
              {1051, "Open Log..."},
              {1052, "Save Log As..."},
              {Sep, ""},
              {CommandId::ImportLog, "&Import..."},
              {CommandId::ImportEditor, "Import &Editor"},
              {CommandId::ImportLotwUsers, "Import &LoTW Users"},
              {CommandId::ExportLog, "E&xport..."},
              {Sep, ""},
              {1087, "&Back Up Logbook..."},
              {CommandId::BackupSpotData, "Back Up &Spot Data"},
              {1089, "&Restore Logbook..."},
              {CommandId::DeleteDuplicates, "Delete &Duplicate Log Records..."},
              {1082, "Delete Current Log..."},
              {1200, "Delete All Logs..."},
              {1083, "Delete All Spots..."},
              {Sep, ""},
              {1062, "Print Set&up..."},
              {CommandId::Print, "Print Pre&view"},
              {57607, "&Print..."},
              {1060, "Go O&ffline"},
              {CommandId::Exit, "E&xit"}});

    addItems(addMenu("&Edit", "mnuEdit"), {{57643, "&Undo"},
                                           {Sep, ""},
                                           {57635, "Cu&t"},
                                           {57634, "&Copy"},
                                           {57637, "&Paste"},
                                           {CommandId::SelectAll, "Select &All"},
                                           {Sep, ""},
                                           {57636, "&Find..."}});

    // The third field becomes the object name that commandExecuted passes on. Rows without it,
    // such as 1046, report "cmd" and the id.
    addItems(addMenu("&View", "mnuView"), {{1030, "&Log", "OpenAdvancedLog"},
                                           {1198, "&Quick Log", "OpenBasicLog"},
                                           {1028, "DX &Spot Manager", "OpenSpotManager"},
                                           {1025, "&Tuner", "OpenTuner"},
                                           {1036, "Great Circle &Map", "OpenMap"},
                                           {1032, "&Band Spotter", "OpenBandSpotter"},
                                           {1031, "DX T&racker", "OpenDXTracker"},
                                           {1033, "Morse &Code", "OpenMorseCode"},
                                           {1026, "Spectrum &Analyzer", "OpenSpectrum"},
                                           {1209, "&UTC Time", "OpenClock"},
                                           {1185, "&Entity Status", "OpenDXCCEntityStatus"},
                                           {1034, "&Instant Web Page", "OpenInstantWebPage"},
                                           {1201, "RTT&Y", "OpenRTTY"},
                                           {1099, "T&elnet", "OpenTelnet"},
                                           {1098, "&Packet Cluster", "OpenPacketCluster"},
                                           {1100, "I&nternet Cluster", "OpenInternetCluster"},
                                           {1046, "N&otepad"},
                                           {1084, "Ham Band &Plan"},
                                           {CommandId::WorkedBefore, "Wor&ked Before"},
                                           {Sep, ""},
                                           {1029, "Lar&ge Buttons", nullptr, true},
                                           {1042, "Show on DX &Atlas"}});

    addItems(addMenu("&Awards", "mnuAwards"), {{1186, "DXCC &Summary"},
                                               {1187, "DXCC Entity Status &Grid: Mixed"},
                                               {1188, "DXCC &Award"},
                                               {1183, "WAS &Status", "OpenWASStatus"},
                                               {1182, "&WAS"},
                                               {1184, "WAS A&ward"},
                                               {1180, "WA&C"},
                                               {1181, "Fill WAC &Application"},
                                               {1179, "WA&Z Summary"}});

    // Ids 1064 to 1068 return on bar 9 and 1212 on bar 10. There is no action group here, so
    // nothing unmarks Radio A when Radio B is marked; the code that sets the marks has to do both,
    // on the menu and on the bar.
    addItems(addMenu("&Radio", "mnuRadio"), {{1064, "Radio A", nullptr, true},
                                             {1065, "Radio B", nullptr, true},
                                             {1066, "Radio C", nullptr, true},
                                             {1067, "Radio D", nullptr, true},
                                             {1068, "No Radio", nullptr, true},
                                             {Sep, ""},
                                             {1213, "&PTT", nullptr, true},
                                             {1211, "&Mode Tracking", nullptr, true},
                                             {1212, "Split &Down", nullptr, true},
                                             {1139, "SmartSDR &Split", nullptr, true},
                                             {1220, "Transmit on Slice &B", nullptr, true},
                                             {Sep, ""},
                                             {1166, "Rotor S&top"},
                                             {1167, "Rotor N"},
                                             {1168, "Rotor NE"},
                                             {1169, "Rotor E"},
                                             {1170, "Rotor SE"},
                                             {1171, "Rotor S"},
                                             {1172, "Rotor SW"},
                                             {1173, "Rotor W"},
                                             {1174, "Rotor NW"},
                                             {Sep, ""},
                                             {1038, "Program 1"},
                                             {1039, "Program 2"},
                                             {1040, "Program 3"},
                                             {1037, "Start Mi&xW"},
                                             {1214, "Velorin &VP Virtual Port"}});

    QMenu *tools = addMenu("&Tools", "mnuTools");
    addItems(tools,
             {{CommandId::SpeakTime, "Speak &Time"},
              {CommandId::SpeakClipboard, "Speak C&lipboard"},
              {CommandId::ToggleNoAudio, "&No Audio", nullptr, true},
              {Sep, ""},
              {CommandId::EntityEditor, "&Entity Editor...", "OpenEntityEditor"},
              {CommandId::CtyComparator, "&CTY Entity Comparator...", "OpenCtyComparator"},
              {CommandId::EntityGrid, "Entity &Grid", "OpenEntityGrid"},
              {CommandId::FccConversion, "&FCC Data Conversion...", "OpenFCCConversion"},
              {CommandId::ActivePrefixGrid, "&Active Prefix Grid", "OpenActivePrefixGrid"},
              {CommandId::InactivePrefixGrid, "&Inactive Prefix Grid", "OpenInactivePrefixGrid"},
              {Sep, ""},
              {CommandId::StationSettings, "&Station Settings..."},
              {CommandId::RadioSettings, "&Radio and Antenna Settings..."},
              {CommandId::ExpressSetup, "E&xpress Setup..."},
              {CommandId::ProgramSettings, "&Program Settings..."},
              {CommandId::SpotsSettings, "S&pots Settings..."},
              {1074, "&Live Settings..."},
              {1092, "Spotter &Distance..."},
              {1061, "Rep&ort Settings..."},
              {Sep, ""},
              {1094, "Log &Designer"},
              {1095, "&QSL Card Designer"},
              {1096, "&Label Designer"}});

    // 1115, 1116, 1119, 1120 and 1121 are also buttons on bar 12, so a change of their marks must
    // go through actions() to reach both places.
    addItems(addMenu("&Live", "mnuLive"), {{1148, "Velorin&Live!"},
                                           {1150, "vl:List &Manager"},
                                           {1093, "Connection &Test"},
                                           {1208, "Log &Sync"},
                                           {Sep, ""},
                                           {1116, "Auto", nullptr, true},
                                           {1115, "Listen", nullptr, true},
                                           {1117, "Use Focus Call", nullptr, true},
                                           {1120, "CQ", nullptr, true},
                                           {1119, "QSO", nullptr, true},
                                           {1118, "QRX", nullptr, true},
                                           {1121, "QRT", nullptr, true},
                                           {1122, "Work List", nullptr, true},
                                           {Sep, ""},
                                           {1151, "&Recorder"},
                                           {1141, "Record", nullptr, true},
                                           {1142, "Auto Record", nullptr, true},
                                           {1143, "Stop and Save"},
                                           {1144, "Play", nullptr, true},
                                           {1145, "Play Alternate", nullptr, true},
                                           {1146, "Stop", nullptr, true},
                                           {1163, "Stop Player"},
                                           {Sep, ""},
                                           {1216, "Register VoIP", nullptr, true},
                                           {1217, "Mute 1", nullptr, true},
                                           {1218, "Mute 2", nullptr, true},
                                           {1219, "VoIP Call", nullptr, true},
                                           {Sep, ""},
                                           {1044, "Capture Main Window and Mail..."},
                                           {1045, "Capture Screen and Mail..."}});

    addItems(addMenu("&Window", "mnuWindow"),
             {{CommandId::WindowCascade, "&Cascade"},
              {CommandId::WindowTileVertical, "Tile &Vertically"},
              {CommandId::WindowTileHorizontal, "Tile &Horizontally"},
              {CommandId::WindowArrange, "&Arrange Icons"}});

    addItems(addMenu("&Help", "mnuHelp"), {{CommandId::HelpContents, "&Contents"},
                                           {1191, "&Index"},
                                           {1190, "&Search"},
                                           {CommandId::ContextHelp, "&What's This?"},
                                           {1192, "&Tutorial Movie"},
                                           {1210, "User &Manual"},
                                           {1194, "Velorin &Home Page"},
                                           {1196, "&Forums"},
                                           {1195, "Check for &New Version"},
                                           {Sep, ""},
                                           {CommandId::About, "&About Velorin"}});

    // Eleven titles for bars 2 to 12, in bar order: bar 2 takes entry 0, bar 12 entry 10. Raising
    // BarCount needs another title here, or the loop reads past the end.
    static const char *const barTitles[] = {
        "Propagation", "Navigation", "Bands", "VHF/UHF Bands", "Modes",      "Edit",
        "Log",         "Rig",        "Split", "Audio",         "Live Status"};
    for (int n = 2; n <= BarCount; ++n) {
        auto *tb = new QToolBar(QString::fromLatin1(barTitles[n - 2]), m_window);
        // Qt saves and restores tool bars by object name. Renaming one makes a stored layout lose
        // that bar's place and visibility.
        tb->setObjectName(QStringLiteral("CommandBar%1").arg(n));
        // Covers the bar's own surface; addCommand() adds the filter to the buttons.
        tb->installEventFilter(this);
        m_window->addToolBar(Qt::TopToolBarArea, tb);
        // Appending in bar order is what lets toolBar() find bar n at index n - 2.
        m_toolBars.append(tb);
    }
    QStyle *st = QApplication::style();
    // Only the buttons of bar 3 pass through here. The other bars have no icons, and Qt shows the
    // caption of a button without an icon even in icon-only style.
    auto withIcon = [st](QAction *a, QStyle::StandardPixmap p) {
        a->setIcon(st->standardIcon(p));
        return a;
    };
    QToolBar *standard = toolBar(3);
    withIcon(addCommand(standard, 1030, QStringLiteral("Log"), QStringLiteral("OpenAdvancedLog")),
             QStyle::SP_FileDialogDetailedView);
    withIcon(addCommand(standard, 1028, QStringLiteral("Spots"), QStringLiteral("OpenSpotManager")),
             QStyle::SP_FileDialogListView);
    withIcon(addCommand(standard, 1025, QStringLiteral("Tuner"), QStringLiteral("OpenTuner")),
             QStyle::SP_MediaSeekForward);
    withIcon(addCommand(standard, 1036, QStringLiteral("Map"), QStringLiteral("OpenMap")),
             QStyle::SP_DriveNetIcon);
    withIcon(addCommand(standard, CommandId::About, QStringLiteral("About")),
             QStyle::SP_MessageBoxInformation);
    // A line of text more than a command: it bypasses addCommand(), so it is not in m_actions,
    // raises neither commandExecuted nor a selection, and action(CommandId::PropagationLine)
    // returns null. setPropagationText() reaches it through m_propagation instead.
    m_propagation = new QAction(QStringLiteral("Sendora Propagation:"), m_window);
    m_propagation->setObjectName(QStringLiteral("cmd1027"));
    m_propagation->setProperty("commandId", CommandId::PropagationLine);
    toolBar(2)->addAction(m_propagation);
    // Ids are handed out by position, 1103 for 160M up to 1112 for 6M, so inserting or reordering
    // a band shifts the ids after it. 2M follows with 1113 on its own bar.
    int bandId = 1103;
    for (const char *band : {"160M", "80M", "40M", "30M", "20M", "17M", "15M", "12M", "10M", "6M"})
        addCommand(toolBar(4), bandId++, QString::fromLatin1(band),
                   QStringLiteral("band") + QString::fromLatin1(band))
            ->setCheckable(true);
    addCommand(toolBar(5), 1113, QStringLiteral("2M"), QStringLiteral("band2M"))
        ->setCheckable(true);
    // By position again: CW is 1124, USB 1126, RTTY 1130. The object name is "mode" plus the
    // caption, for example "modeCW".
    int modeId = 1124;
    for (const char *mode : {"CW", "CWR", "USB", "LSB", "AM", "FM", "RTTY"})
        addCommand(toolBar(6), modeId++, QString::fromLatin1(mode),
                   QStringLiteral("mode") + QString::fromLatin1(mode))
            ->setCheckable(true);
    addItems(toolBar(7), {{57635, "Cut"}, {57634, "Copy"}, {57637, "Paste"}, {57643, "Undo"}});
    // 1198 is named OpenBasicLog on the View menu but "cmd1198" here; the id is what the two
    // share.
    addItems(toolBar(8), {{1197, "Log"}, {1198, "Quick Log"}, {1087, "Backup"}});
    // The radio buttons: set-ups A to D and no radio.
    int radioId = 1064;
    // Counts from 1064 for A to 1068 for None, the same ids as Radio A to No Radio on the menu.
    // The order of this list must therefore follow the menu's.
    for (const char *rig : {"A", "B", "C", "D", "None"}) {
        QAction *a =
            addCommand(toolBar(9), radioId++, QStringLiteral("Rig ") + QString::fromLatin1(rig),
                       QStringLiteral("rig") + QString::fromLatin1(rig));
        a->setCheckable(true);
    }
    addItems(toolBar(10), {{1133, "Split 0", nullptr, true},
                           {1134, "+1", nullptr, true},
                           {1135, "+2", nullptr, true},
                           {1136, "+5", nullptr, true},
                           {1137, "+10", nullptr, true},
                           {1138, "+20", nullptr, true},
                           {1212, "Down", nullptr, true}});
    // F1 is 1162, while F2 to F9 run from 1154 to 1161, so an id cannot be worked out from the key
    // number alone.
    addItems(toolBar(11), {{1162, "F1: A", nullptr, true},
                           {1154, "F2: B", nullptr, true},
                           {1155, "F3: C", nullptr, true},
                           {1156, "F4: D", nullptr, true},
                           {1157, "F5: E", nullptr, true},
                           {1158, "F6: F", nullptr, true},
                           {1159, "F7: G", nullptr, true},
                           {1160, "F8: H", nullptr, true},
                           {1161, "F9: I", nullptr, true},
                           {1164, "Stop", nullptr, true}});
    addItems(toolBar(12), {{1116, "Auto", nullptr, true},
                           {1115, "Listen", nullptr, true},
                           {1120, "CQ", nullptr, true},
                           {1119, "QSO", nullptr, true},
                           {1121, "QRT", nullptr, true}});
}

// Use this one to mark or enable a command, as it reaches the menu item and the buttons alike. The
// list is empty for an unknown id.
QList<QAction *> CommandBars::actions(int commandId) const
{
    QList<QAction *> out;
    for (QAction *a : m_actions)
        if (a->property("commandId").toInt() == commandId)
            out.append(a);
    return out;
}

// Returns null outside 1 to 12, by way of toolBar().
QWidget *CommandBars::bar(int number) const
{
    if (number == 1)
        return m_window->menuBar();
    return toolBar(number);
}

// Number 1 gives null, as the menu bar is no QToolBar. value() also gives null for an index the
// list does not have, which covers calls made before build().
QToolBar *CommandBars::toolBar(int number) const
{
    return number >= 2 && number <= BarCount ? m_toolBars.value(number - 2) : nullptr;
}

// First match only: action(1064) is the Radio menu's item, and marking it leaves the "Rig A"
// button as it was. Null when the id is unknown.
QAction *CommandBars::action(int commandId) const
{
    for (QAction *a : m_actions)
        if (a->property("commandId").toInt() == commandId)
            return a;
    return nullptr;
}

// Compares with case. "OpenMap" is on the View menu and on bar 3; the menu item is returned.
QAction *CommandBars::actionNamed(const QString &name) const
{
    for (QAction *a : m_actions)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void CommandBars::setPropagationText(const QString &text)
{
    // Null until build() has made the line; a text set earlier is dropped, not kept for later.
    if (m_propagation)
        m_propagation->setText(text);
}

// Leaves bar 3 as the only tool bar shown. The bars are used without a null check, so build() must
// have run.
void CommandBars::firstRunLayout()
{
    for (int n = 4; n <= BarCount; ++n)
        toolBar(n)->setVisible(false);
    toolBar(2)->setVisible(false);
    toolBar(3)->setVisible(true);
}

// A first run counts as success and returns true; firstRun is what tells it from a restored
// layout. False means a layout was stored but could not be used, and firstRun is then false too.
bool CommandBars::loadLayout(const SettingsStore &store, bool *firstRun)
{
    const bool saved = store.contains(barsSection(), QStringLiteral("Bars"));
    if (firstRun)
        *firstRun = !saved;
    if (!saved) {
        firstRunLayout();
        return true;
    }
    // With this option a single invalid character gives an empty result. Qt's default would skip
    // it and hand restoreState() shifted bytes.
    const QByteArray state =
        QByteArray::fromBase64(store.get(barsSection(), QStringLiteral("Bars")).toLatin1(),
                               QByteArray::AbortOnBase64DecodingErrors);
    // An empty state covers both a blank entry and a failed decoding. restoreState() refuses data
    // saved under another LayoutVersion, so raising that number sends users back to the first-run
    // layout once.
    if (state.isEmpty() || !m_window->restoreState(state, LayoutVersion)) {
        firstRunLayout();
        return false;
    }
    return true;
}

// The state is binary and the store takes text, hence Base64. Qt's state covers the window's dock
// widgets along with its tool bars. The result is the store's own answer.
bool CommandBars::saveLayout(SettingsStore &store) const
{
    return store.save(barsSection(), QStringLiteral("Bars"),
                      QString::fromLatin1(m_window->saveState(LayoutVersion).toBase64()));
}

// Changes the tool bars only, not the mark of the Large Buttons menu item, which the caller has to
// set.
void CommandBars::setButtonText(bool on)
{
    m_largeButtons = on;
    for (QToolBar *tb : m_toolBars)
        tb->setToolButtonStyle(on ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
}

// The flag takes effect in eventFilter(), so switching needs no change to the tooltips themselves.
void CommandBars::setDisplayToolTips(bool on)
{
    m_toolTips = on;
    // Reaches child widgets that addCommand() did not make, such as the button of the propagation
    // line. Repeated calls do no harm: Qt drops an earlier installation of the same filter before
    // adding it.
    for (QToolBar *tb : m_toolBars)
        for (QWidget *w : tb->findChildren<QWidget *>())
            w->installEventFilter(this);
}

void CommandBars::select(int commandId)
{
    // Moving within one item can raise hovered again; listeners hear only of real changes.
    if (commandId == m_selected)
        return;
    // Stored before the signal, so a listener that calls selectedCommand() gets the new id.
    m_selected = commandId;
    emit controlSelected(commandId);
}

// Swallows tooltips while they are off and ends the selection when the mouse leaves a button.
bool CommandBars::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true stops the event here, so the widget never shows its tip.
    if (event->type() == QEvent::ToolTip && !m_toolTips)
        return true;
    // Clears only if the button left is still the selected one. If the mouse goes from Log (1030)
    // to Spots (1028) and 1028 is already selected, the late Leave of 1030 changes nothing.
    if (event->type() == QEvent::Leave)
        if (auto *button = qobject_cast<QToolButton *>(watched))
            if (button->defaultAction() &&
                button->defaultAction()->property("commandId").toInt() == m_selected)
                select(0);
    // Leave events are passed on as well, since the button needs them to drop its highlighted
    // look.
    return QObject::eventFilter(watched, event);
}

} // namespace velorin
