#include "main/spots/manager/spotmanager.h"

#include "main/spots/rules/dxtracker.h"

#include "calldata/entity/geometry.h"
#include "main/core/focuscall.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/core/speechtext.h"
#include "main/core/timezones.h"
#include "main/core/tracelog.h"
#include "main/core/tunehistory.h"
#include "main/core/widgets/rowgrid.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logoperations.h"
#include "main/panels/convertpanel.h"
#include "main/panels/idtimerpanel.h"
#include "main/radio/radiorules.h"
#include "main/radio/virtualkeys.h"
#include "main/spots/manager/awardspanel.h"
#include "main/spots/manager/bandfilter.h"
#include "main/spots/manager/bandspanel.h"
#include "main/spots/manager/bearingpanel.h"
#include "main/spots/manager/continentpanel.h"
#include "main/spots/manager/dxpanelinfo.h"
#include "main/spots/manager/dxpanelnotes.h"
#include "main/spots/manager/dxpanelspots.h"
#include "main/spots/manager/folderdialogs.h"
#include "main/spots/manager/gridlayout.h"
#include "main/spots/manager/spotcommands.h"
#include "main/spots/manager/spotdialogs.h"
#include "main/spots/manager/spotinfo.h"
#include "main/spots/manager/spotlistmodel.h"
#include "main/spots/manager/spotterdistancedata.h"
#include "main/spots/manager/watchpanel.h"
#include "main/spots/neededspots.h"
#include "main/spots/rules/dxtracker.h"
#include "main/spots/rules/ruleengine.h"
#include "main/spots/rules/spotlistbuilder.h"
#include "main/spots/rules/spotlistquery.h"
#include "main/spots/rules/watchscan.h"
#include "main/spots/spotintake.h"
#include "platform/mediaplayback.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QAudioOutput>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMediaPlayer>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSplitter>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolBox>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

namespace velorin::spots::manager {

// Side panels, in the shortcut bar's order: caption, id, panel, the title of
// its caption strip and whether it has a panel menu (the filter panels
// bring theirs with their own reset).
struct SidePanelPlace
{
    const char *caption;
    int id;
    const char *panel;
    const char *title;
    bool menu;
};
namespace {

constexpr int kVkSpace = 32, kVkDelete = 46, kVkShift = 16, kVkAlt = 18;
const QString kDegree = QString(QChar(0xBA));

constexpr SidePanelPlace kSidePanels[] = {{"Spot Info", 406, "dxPanelInfo", "Spot Info", false},
                                          {"Folders", 400, "dxPanelSpots", "Folders", true},
                                          {"Bands", 402, "dxPanelBands", "Bands and Modes", true},
                                          {"Continent", 403, "dxPanelDXCont", "Continent", true},
                                          {"DX Bearing", 405, "dxPanelDir", "DX Bearing", true},
                                          {"Awards", 409, "dxPanelDXCC", "Awards", true},
                                          {"Watch", 408, "dxPanelHunt", "Watch", true},
                                          {"Convert", 410, "dxPanelConvert", "Convert", false},
                                          {"ID Timer", 411, "dxPanelTimer", "ID Timer", true},
                                          {"Notes", 401, "dxPanelNotes", "Notes", false}};

// The list orders of commands 1073..1087.
constexpr std::pair<int, int> kOrderCommands[] = {
    {1073, 0}, {1074, 1},   {1075, 2}, {1076, 3},   {1077, 90},  {1078, 40},  {1079, 50}, {1080, 6},
    {1081, 7}, {1082, 200}, {1083, 6}, {1084, 100}, {1085, 400}, {1086, 500}, {1087, 600}};

int BandNumber(const QString &band)
{
    return int(LeadingValue(band));
}

QString Yn(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

Form6::Form6(Globals &g, Services services, QWidget *parent)
    : QWidget(parent), m_g(g), m_s(std::move(services))
{
    setObjectName(QStringLiteral("Form6"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_releaseCounting = true;
    m_releaseReset = false;
    m_releaseTicks = 0;
    if (m_g.ShuttingDown)
        return; // a window opened while the program ends stays empty
    m_outside = IsWindowOutside(m_g, qint32(OutsideWindowToken::DXSpotManager));
    if (!m_s.message)
        m_s.message = [this](const QString &text) {
            QMessageBox::warning(this, QStringLiteral("Velorin"), text);
        };
    if (!m_s.confirm)
        m_s.confirm = [this](const QString &text) {
            return QMessageBox::question(this, QStringLiteral("Velorin"), text,
                                         QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
        };
    if (!m_s.runDialog)
        m_s.runDialog = [](QDialog &dialog) { return dialog.exec(); };
    DeleteSpotCounts(m_g.SpotListDb, m_g);
    // Every rule belongs to a named profile before the rules are read.
    FillMissingRuleProfiles(m_g.SpotListDb);
    if (m_s.rules)
        m_s.rules->loadActiveRules();
    m_list = m_s.rules ? &m_s.rules->spotList() : new spots::SpotListBuilder(m_g, this);
    m_model = new SpotListModel(this);
    m_g.TuneHistory.clear();
    buildWindow();
    buildCommands();
    applyGridFont();
    SetStatusStyle(m_g.DXSMStatusStyle);
    m_g.SpotManagerOpen = true;
    if (m_g.SpotSelectedFolder == 0)
        m_g.SpotSelectedFolder = 1;
    m_folders->RefreshFolderList1();
    loadSettings();

    if (m_s.intake) {
        connect(m_s.intake, &SpotIntake::paneChanged, this,
                [this](SpotIntake::Pane pane, const QString &text) {
                    QTextEdit *edit = pane == SpotIntake::Pane::Web      ? m_webText
                                      : pane == SpotIntake::Pane::Telnet ? m_telnetText
                                                                         : m_tncText;
                    edit->setPlainText(text);
                    edit->moveCursor(QTextCursor::End);
                });
        // The caption names a cluster source once its spot lines came.
        connect(m_s.intake, &SpotIntake::sourceSeen, this, [this](SpotIntake::Pane source) {
            bool &seen = source == SpotIntake::Pane::Telnet ? m_telnetSeen : m_packetSeen;
            if (!std::exchange(seen, true))
                FixCaption();
        });
        connect(m_s.intake, &SpotIntake::statusChanged, this,
                [this](const QString &text) { m_status->showMessage(text); });
    }
    connect(m_list, &spots::SpotListBuilder::built, this, &Form6::showList);
    if (m_s.rules)
        connect(m_s.rules, &RuleEngine::passFinished, this, [this] { afterRulePass(); });

    BuildSpotListQuery(m_g.GridIndex);
    if (m_model->rowCount() == 0 && m_s.speak) {
        bool empty = false;
        ReadFirstRow(m_g.SpotListDb, QStringLiteral("SELECT count(*) FROM spots"), {},
                     [&](const QSqlQuery &q) { empty = q.value(0).toInt() == 0; });
        if (empty)
            m_s.speak(QStringLiteral("The Spot List is empty."));
    }
    m_status->showMessage(QStringLiteral("Idle"));
    // What the web requests last said, until they say more.
    if (m_s.intake && !m_s.intake->statusText().isEmpty())
        m_status->showMessage(m_s.intake->statusText());

    m_layoutPath = GridLayoutPath(m_g.DataPath, m_s.programPath);
    applyGridLayout();
    m_waveFileFailed = !QFileInfo::exists(dataFile(QStringLiteral("audio/comb3.wav")));
    m_done = true;
    m_webStopped = false;
    personaliseHeaderPage();
    m_lastRuleRun = QDateTime::currentDateTimeUtc();
    m_refreshGridNow = true;

    m_timer2 = new QTimer(this);
    m_timer2->setInterval(m_outside ? 1000 : 500);
    connect(m_timer2, &QTimer::timeout, this, &Form6::timer2Tick);
    m_timer3 = new QTimer(this);
    m_timer3->setSingleShot(true);
    connect(m_timer3, &QTimer::timeout, this, &Form6::UpdateClockLabel);
    m_timer4 = new QTimer(this);
    m_timer4->setInterval(100);
    connect(m_timer4, &QTimer::timeout, this, &Form6::pumpTick);
    m_timer2->start();
    m_timer3->start();
    m_timer4->start();

    m_loading = false;
    applyGridMerge();
    FixCaption();
    QString folder =
        m_g.CurrentSpotFolder.isEmpty() ? QStringLiteral("Inbox") : m_g.CurrentSpotFolder;
    UpdateFolderFilter(folder);
    UpdateClockLabel();
    updateCommands();
}

Form6::~Form6()
{
    // A window deleted without its close still lets the flag go; a closed one
    // has done so already (and a twin may have set it again since).
    if (m_model && !m_closing)
        m_g.SpotManagerOpen = false;
}

// --- Building --------------------------------------------------------------

void Form6::buildWindow()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bars = new QMenuBar(this);
    m_bars->setObjectName(QStringLiteral("CommandBars2"));
    m_bars->setNativeMenuBar(false);
    layout->setMenuBar(m_bars);

    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("Picture1"));
    m_header->setAutoFillBackground(true);
    auto *head = new QGridLayout(m_header);
    auto label = [this](const char *name, const QString &text = {}) {
        auto *l = new QLabel(text, m_header);
        l->setObjectName(QLatin1String(name));
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    m_announce = label("Announce");
    QFont big = m_announce->font();
    big.setPointSize(big.pointSize() + 4);
    m_announce->setFont(big);
    m_announce1 = label("Announce1");
    m_label1 = label("Label1");
    m_label5 = label("Label5");
    m_country = label("CountryLabel", QStringLiteral("No spots"));
    m_elapsed = label("elapsed");
    m_clock = new QLabel(m_header);
    m_clock->setObjectName(QStringLiteral("Label6"));
    m_clock->setTextFormat(Qt::RichText);
    m_busy = new QProgressBar(m_header);
    m_busy->setObjectName(QStringLiteral("Button1"));
    m_busy->setRange(0, 0);
    m_busy->hide();
    auto *bearings = new QHBoxLayout;
    bearings->addWidget(m_label1);
    bearings->addWidget(m_label5);
    bearings->addStretch();
    head->addWidget(m_announce, 0, 0);
    head->addLayout(bearings, 0, 1);
    head->addWidget(m_clock, 0, 2, 3, 1);
    head->addWidget(m_announce1, 1, 0, 1, 2);
    head->addWidget(m_country, 2, 0);
    head->addWidget(m_busy, 2, 0);
    head->addWidget(m_elapsed, 2, 1);
    layout->addWidget(m_header);

    m_picture2 = new QSplitter(Qt::Horizontal, this);
    m_picture2->setObjectName(QStringLiteral("Picture2"));
    buildShortcutBar();
    for (const SidePanelPlace &p : kSidePanels) {
        QWidget *panel = createSidePanel(p);
        panel->setProperty("shortcutId", p.id);
        m_places.append({panel, p.id, QLatin1String(p.caption)});
    }
    rebuildShortcutBar();

    m_mainArea = new QStackedWidget(m_picture2);
    m_splitter3 = new QSplitter(Qt::Vertical);
    m_splitter3->setObjectName(QStringLiteral("Splitter3"));
    m_splitter1 = new QSplitter(Qt::Vertical, m_splitter3);
    m_splitter1->setObjectName(QStringLiteral("Splitter1"));
    m_splitter2 = new QSplitter(Qt::Horizontal, m_splitter3);
    m_splitter2->setObjectName(QStringLiteral("Splitter2"));
    m_grid = new QTableView(m_splitter1);
    m_grid->setObjectName(QStringLiteral("TDBGrid1"));
    m_grid->setModel(m_model);
    MakePickOnlyGrid(*m_grid);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Rows are dragged onto the Folders and Notes panels.
    m_grid->setDragEnabled(true);
    m_grid->setDragDropMode(QAbstractItemView::DragOnly);
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    m_grid->viewport()->setMouseTracking(true);
    auto pane = [](QWidget *parent, const char *name, const char *text) {
        auto *e = new QTextEdit(parent);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        e->setAcceptRichText(false);
        e->setFont(QFont(QStringLiteral("Courier New"), 9));
        e->setPlainText(QLatin1String(text));
        return e;
    };
    m_webText = pane(m_splitter1, "WebText", "Internet");
    m_telnetText = pane(m_splitter2, "TelnetText", "Telnet");
    m_tncText = pane(m_splitter2, "TNCText", "Packet");
    for (QTextEdit *e : {m_webText, m_telnetText, m_tncText})
        e->installEventFilter(this);
    m_browser = new QTextBrowser;
    m_browser->setObjectName(QStringLiteral("WebBrowser1"));
    m_browser->setOpenLinks(false);
    m_mainArea->addWidget(m_splitter3);
    m_mainArea->addWidget(m_browser);
    m_picture2->setStretchFactor(1, 1);
    layout->addWidget(m_picture2, 1);

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(m_status);

    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &now, const QModelIndex &) {
                const qint64 id = now.isValid()
                                      ? m_model->value(now.row(), QStringLiteral("id")).toLongLong()
                                      : 0;
                if (now.isValid())
                    m_selectedSpot = id;
                // The same spot again after a requery is no new choice: no AutoTune.
                const QScopedValueRollback<bool> same(
                    m_refreshing, m_refreshing || (id != 0 && id == m_lastRowSpot));
                if (id != 0)
                    m_lastRowSpot = id;
                rowChanged();
            });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { gridDoubleClicked(); });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int logical) { headerClicked(logical); });
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        m_grid->setFocus();
        contextMenu()->popup(m_grid->viewport()->mapToGlobal(at));
    });
}

QAction *Form6::addCommand(QMenu *menu, int id, const QString &caption, bool checkable)
{
    auto *a = new QAction(caption, this);
    a->setData(id);
    a->setCheckable(checkable);
    connect(a, &QAction::triggered, this, [this, id] { execute(id); });
    if (menu)
        menu->addAction(a);
    m_commands.insert(id, a);
    return a;
}

void Form6::buildCommands()
{
    QMenu *spots = m_bars->addMenu(QStringLiteral("&Spots"));
    addCommand(spots, 1027, QStringLiteral("&Hold"), true);
    addCommand(spots, 1030, QStringLiteral("&Get Web Spots Now"));
    addCommand(spots, 1031, QStringLiteral("&Stop Web Spots"), true);
    spots->addSeparator();
    addCommand(spots, 1039, QStringLiteral("Send &DX Spot..."));
    addCommand(spots, 1047, QStringLiteral("Delete &Old Spots"));
    addCommand(spots, 1062, QStringLiteral("Delete &All Spots"));
    addCommand(spots, 1063, QStringLiteral("&Notify Rules..."));
    addCommand(spots, 1038, QStringLiteral("&Back to Previous Spot"));
    m_tuneHistory = spots->addMenu(QStringLiteral("&Tune History"));
    addCommand(nullptr, 1029, QStringLiteral("&Tune History"));
    m_commands.value(1029)->setMenu(m_tuneHistory);
    spots->addSeparator();
    addCommand(spots, 1043, QStringLiteral("&Next Folder"));
    addCommand(spots, 1044, QStringLiteral("&Previous Folder"));
    addCommand(spots, 1046, QStringLiteral("&Go to Folder..."));
    addCommand(spots, 1045, QStringLiteral("&Folder Preferences..."));
    spots->addSeparator();
    addCommand(spots, 1064, QStringLiteral("Spot &Dupe Rules..."));

    QMenu *filter = m_bars->addMenu(QStringLiteral("&Filter"));
    addCommand(filter, 1023, QStringLiteral("&Quick Filter"), true);
    addCommand(filter, 1024, QStringLiteral("&Band Filter..."));
    addCommand(filter, 1025, QStringLiteral("&Reset All Filters"));

    QMenu *view = m_bars->addMenu(QStringLiteral("&View"));
    addCommand(view, 1035, QStringLiteral("&Folder Bar"), true);
    addCommand(view, 1037, QStringLiteral("&Header"), true);
    addCommand(view, 1066, QStringLiteral("&Status Bar"), true);
    addCommand(view, 1065, QStringLiteral("&Incoming Text"), true);
    addCommand(view, 1042, QStringLiteral("&Merge Cells"), true);
    addCommand(view, 1072, QStringLiteral("S&wap Header Labels"), true);
    addCommand(view, 1094, QStringLiteral("&Entity Status"));
    QMenu *colours = view->addMenu(QStringLiteral("Header &Colours"));
    addCommand(colours, 1068, QStringLiteral("Style &1"));
    addCommand(colours, 1070, QStringLiteral("Style &2"));
    addCommand(colours, 1069, QStringLiteral("Style &3"));
    addCommand(colours, 1071, QStringLiteral("Style &4"));
    QMenu *tips = view->addMenu(QStringLiteral("&Tips"));
    const char *const tipNames[] = {"&None", "&Spot Details", "&Underlying Rule", "&Worked Status"};
    for (int i = 0; i < 4; ++i)
        addCommand(tips, 1088 + i, QLatin1String(tipNames[i]), true);

    QMenu *sort = m_bars->addMenu(QStringLiteral("S&ort"));
    for (const auto &[id, order] : kOrderCommands) {
        const auto [by, name] = spots::SpotListOrder(order);
        addCommand(sort, id, name.isEmpty() ? QStringLiteral("as received") : name, true);
    }

    QMenu *web = m_bars->addMenu(QStringLiteral("&Web Source"));
    for (const WebSource &s : WebSources())
        addCommand(web, s.id, QLatin1String(s.name), true);

    QMenu *rotor = m_bars->addMenu(QStringLiteral("&Rotor"));
    addCommand(rotor, 1032, QStringLiteral("&Short Path"));
    addCommand(rotor, 1033, QStringLiteral("&Long Path"));
    addCommand(rotor, 1034, QStringLiteral("S&top"));

    // The context menu's items.
    addCommand(nullptr, 1095, QStringLiteral("&Outside"), true);
    addCommand(nullptr, 1294, QStringLiteral("&Send Telnet/Packet Cmd...      Ctrl+X"));
    addCommand(nullptr, 1295, QStringLiteral("Add Spot to &Notepad"));
    addCommand(nullptr, 1093, QStringLiteral("&Move Columns"), true);
    addCommand(nullptr, 1096, QStringLiteral("Print Pre&view..."));
    addCommand(nullptr, 1097, QStringLiteral("Stic&ky Spot"), true);
    addCommand(nullptr, 1098, QStringLiteral("Set &Priority..."));
    addCommand(nullptr, 1099, QStringLiteral("&Clear Priority"));
    addCommand(nullptr, 1100, QStringLiteral("Send Sp&ot...                              Ctrl+S"));
    addCommand(nullptr, 1101, QStringLiteral("&Add Spot to Spot List"));
    addCommand(nullptr, 1102, QStringLiteral("&Delete Spot"));
    addCommand(nullptr, 1103, QStringLiteral("Spotter Distance &List..."));
    addCommand(nullptr, 1104, QStringLiteral("AutoT&une"), true);
    addCommand(nullptr, 1105, QStringLiteral("Add to DX &Tracker"));
    addCommand(nullptr, 1106, QStringLiteral("&Reset Order"));
    addCommand(nullptr, 1107, QStringLiteral("&Hold"), true);
    addCommand(nullptr, 1108, QStringLiteral("&Instant Web"));
    addCommand(nullptr, 1109, QStringLiteral("&Edit Entity..."));
    addCommand(nullptr, 1110, QStringLiteral("D&X Atlas..."));
    addCommand(nullptr, 1111, QStringLiteral("Propa&gation..."));
    for (QMenu *m : m_bars->findChildren<QMenu *>())
        connect(m, &QMenu::aboutToShow, this, &Form6::updateCommands);
}

QMenu *Form6::contextMenu()
{
    auto *menu = new QMenu(QStringLiteral("Popup"), this);
    menu->setObjectName(QStringLiteral("Popup"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    static const struct
    {
        int id;
        bool group;
    } items[] = {{1095, false}, {1294, true},  {1295, false}, {1093, true},  {1096, false},
                 {1097, true},  {1098, false}, {1099, false}, {1100, true},  {1101, false},
                 {1102, false}, {1103, false}, {1104, true},  {1105, false}, {1106, true},
                 {1107, false}, {1108, false}, {1109, true},  {1110, false}, {1111, false}};
    for (const auto &item : items) {
        if (item.group)
            menu->addSeparator();
        menu->addAction(m_commands.value(item.id));
    }
    updateCommands();
    return menu;
}

// --- Settings ----------------------------------------------------------------

QString Form6::setting(const QString &key, const QString &def) const
{
    return m_g.Settings ? m_g.Settings->get(QStringLiteral("Settings"), key, def) : def;
}

void Form6::saveSetting(const QString &key, const QVariant &value) const
{
    if (m_g.Settings)
        m_g.Settings->save(QStringLiteral("Settings"), key, value);
}

QString Form6::dataFile(const QString &relative) const
{
    return m_g.DataPath + QLatin1Char('/') + relative;
}

void Form6::loadSettings()
{
    bool ok = false;
    const int source =
        setting(QStringLiteral("SelectedSpotSource"), QStringLiteral("1049")).toInt(&ok);
    m_selectedSpotSource = ok && source >= 1048 && source <= 1061 ? source : 1049;
    m_reverse = setting(QStringLiteral("Reverse"), QStringLiteral("0"));
    m_gridMerge = setting(QStringLiteral("GridMerge"), QStringLiteral("False"))
                      .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    const SpotDupeRule rule = ValidSpotDupeRule(setting(QStringLiteral("SpotDupeRule")));
    m_dupeRule = rule.toSetting();
    if (m_s.intake)
        m_s.intake->setDupeRule(rule);
    auto flag = [this](const char *key, const char *def) {
        return setting(QLatin1String(key), QLatin1String(def))
                   .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    };
    setSideBarShown(flag("FolderShows", "False"));
    m_header->setVisible(flag("StatusShows", "True"));
    const QString text = setting(QStringLiteral("DXSMText"), QStringLiteral("50:80:50:Y:N"));
    m_paneLayout = ParseDXSMText(text);
    ShowIncomingText(m_paneLayout.incomingShown);
    m_status->setVisible(!m_paneLayout.statusHidden);
    const PaneHeights h =
        ParseDXSMHeight(setting(QStringLiteral("DXSMHeight"), QStringLiteral("800:800:800")));
    m_telnetText->setProperty("storedHeight", h.telnet);
    m_webText->setProperty("storedHeight", h.web);
    m_tncText->setProperty("storedHeight", h.packet);
    if (m_reverse == QLatin1String("1"))
        applyHeaderLabels();
    loadShortcutState();
    if (m_g.SplitPosition <= 100)
        m_g.SplitPosition = 2020;
    // The side bar's width (twips at 15 per pixel) is set once the splitter
    // has its real width: sizes given before would be shared out by weight.
    m_sideBarWidth = m_g.SplitPosition / 15;
    m_picture2->installEventFilter(this);
    applySideBarWidth();
}

void Form6::applySideBarWidth()
{
    const int total = m_picture2->width() - m_picture2->handleWidth();
    if (m_sideBarWidth <= 0 || m_shortcutBar->isHidden() || !m_picture2->isVisible() ||
        total <= m_sideBarWidth)
        return;
    m_picture2->setSizes({m_sideBarWidth, total - m_sideBarWidth});
    m_sideBarWidth = 0;
}

void Form6::keepSideBarWidth()
{
    // A bar hidden, not laid out yet or not given its width yet has no width
    // to keep: the stored one stays.
    const int width = m_picture2->sizes().value(0);
    if (!m_shortcutBar->isHidden() && m_sideBarWidth == 0 && width > 0)
        m_g.SplitPosition = qint16(qBound(101, width * 15, 32000));
}

QWidget *Form6::hostWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : window();
}

void Form6::saveSettings()
{
    saveShortcutState();
    saveSetting(QStringLiteral("SelectedSpotSource"), m_selectedSpotSource);
    // The window's own state: a maximised main window holds a normal one.
    if (hostWindow()->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    saveSetting(QStringLiteral("SpotDupeRule"),
                m_s.intake ? m_s.intake->dupeRule().toSetting() : m_dupeRule);
    saveSetting(QStringLiteral("GridMerge"), Yn(m_gridMerge));
    saveSetting(QStringLiteral("Reverse"), m_reverse);
    saveSetting(QStringLiteral("SpotsWindowState"), 0);
    saveSetting(QStringLiteral("FolderShows"), Yn(m_shortcutBar->isVisible()));
    saveSetting(QStringLiteral("StatusShows"), Yn(m_header->isVisible()));
    auto percent = [](const QSplitter *s) {
        const QList<int> sizes = s->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        return total > 0 ? int(std::lround(100.0 * sizes.value(0) / total)) : 100;
    };
    std::array<int, 3> splits{m_paneLayout.splits};
    if (m_showIncoming && isVisible())
        splits = {percent(m_splitter1), percent(m_splitter2), percent(m_splitter3)};
    else if (!m_showIncoming)
        splits = {100, m_paneLayout.splits[1], 100};
    saveSetting(QStringLiteral("DXSMText"),
                FormatDXSMText(splits, !m_status->isHidden(), m_showIncoming));
    PaneHeights h;
    h.telnet = m_telnetText->property("storedHeight").toDouble();
    h.web = m_webText->property("storedHeight").toDouble();
    h.packet = m_tncText->property("storedHeight").toDouble();
    if (m_showIncoming && isVisible()) {
        h.telnet = m_telnetText->height() * 15;
        h.web = m_webText->height() * 15;
        h.packet = m_tncText->height() * 15;
    }
    saveSetting(QStringLiteral("DXSMHeight"), FormatDXSMHeight(h));
}

void Form6::closeEvent(QCloseEvent *event)
{
    // Opened while the program ends nothing was started; a second close (the
    // host asks, then the sub-window again) has nothing left to do.
    if (!m_model || m_closing) {
        event->accept();
        return;
    }
    if (busy()) {
        m_busy->hide();
        event->ignore();
        showMessage(QStringLiteral("Spot processing now, please wait."));
        return;
    }
    m_closing = true;
    m_timer2->stop();
    m_timer3->stop();
    m_timer4->stop();
    m_hold = true;
    saveSettings();
    if (m_s.intake)
        disconnect(m_s.intake, nullptr, this, nullptr);
    if (m_s.rules)
        disconnect(m_s.rules, nullptr, this, nullptr);
    disconnect(m_list, nullptr, this, nullptr);
    saveGridLayout();
    m_folders->SaveTreeState();
    QString noteError;
    if (!m_notes->save(&noteError) && !noteError.isEmpty())
        showMessage(QStringLiteral("The note was not saved: ") + noteError);
    m_g.SpotManagerOpen = false;
    if (m_s.voicePurge)
        m_s.voicePurge();
    StopWave();
    keepSideBarWidth();
    event->accept();
}

bool Form6::busy() const
{
    return (m_s.intake && m_s.intake->busy()) || (m_s.rules && m_s.rules->running());
}

void Form6::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    CaptionHostWindow(*this);
    m_closing = false;
    m_releaseTime = setting(QStringLiteral("DXSMReleaseTime"), QStringLiteral("0")).toInt();
    if (m_model)
        m_model->setLinkColumns(m_g.DXSMSingleClick == 1 && m_g.DXSMHideUnderlines == 0);
}

void Form6::showMessage(const QString &text)
{
    m_s.message(text);
}

// --- Grid layout ------------------------------------------------------------

void Form6::applyGridLayout()
{
    QString error;
    const std::optional<GridLayout> layout =
        LoadGridLayout(m_layoutPath, QStringLiteral("user"), &error);
    if (!error.isEmpty())
        m_status->showMessage(error + QStringLiteral("; the grid's own columns are shown"));
    // A layout with fewer than 16 columns is taken as damaged: the clean one stands.
    if (!layout || layout->columns.size() < 16)
        return;
    QHeaderView *h = m_grid->horizontalHeader();
    int visual = 0;
    for (const GridLayoutColumn &c : layout->columns) {
        const int logical = m_model->columnOfField(c.field);
        if (logical < 0)
            continue;
        h->moveSection(h->visualIndex(logical), visual++);
        if (c.width > 0)
            h->resizeSection(logical, c.width);
    }
}

void Form6::saveGridLayout()
{
    GridLayout layout;
    const QHeaderView *h = m_grid->horizontalHeader();
    for (int visual = 0; visual < h->count(); ++visual) {
        const int logical = h->logicalIndex(visual);
        layout.columns.append({m_model->fieldOfColumn(logical), h->sectionSize(logical)});
    }
    QString error;
    if (SaveGridLayout(m_layoutPath, QStringLiteral("user"), layout, &error))
        m_g.RuleRetestRequest = false;
    else
        m_status->showMessage(QStringLiteral("The grid layout was not saved: ") + error);
}

// --- List ---------------------------------------------------------------------

int Form6::currentRow() const
{
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void Form6::moveSelection(int move)
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    const int row = currentRow();
    switch (move) {
    case 1:
        selectRow(rows - 1);
        break;
    case 2:
        selectRow(qMin(rows - 1, row + 1));
        break;
    case 3:
        selectRow(qMax(0, row - 1));
        break;
    case 4:
        selectRow(0);
        break;
    default:
        break;
    }
}

bool Form6::selectRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return false;
    const int column = qMax(0, m_grid->currentIndex().column());
    m_grid->setCurrentIndex(m_model->index(row, column));
    return true;
}

QString Form6::currentField(const QString &field) const
{
    return m_model->text(currentRow(), field);
}

void Form6::BuildSpotListQuery(int order)
{
    QString name;
    {
        // The build comes back through showList, which reads the new list.
        const QScopedValueRollback<bool> own(m_ownBuild, true);
        name = m_list->build(order).orderName;
    }
    if (m_awardsPanel) // its pre-filter indicators follow the filters of the new list
        m_awardsPanel->SyncPreFilterButtons();
    if (!m_loading)
        m_status->showMessage(QStringLiteral("List Order: ") + name);
}

void Form6::showList(const SpotListQuery &query)
{
    m_listQuery = query;
    // The builder scanned the list for the watched calls already.
    m_listScanned = true;
    if (m_ownBuild)
        RefreshData1();
    else
        RefreshSpotGrid();
}

void Form6::RefreshData1()
{
    // A requery is no operator's choice of a spot: no speech, no AutoTune.
    const QScopedValueRollback<bool> refreshing(m_refreshing, true);
    const QString key = currentField(QStringLiteral("index"));
    QString error;
    // The builder's connection holds the award filter's temporary tables.
    const bool read = !m_listQuery.sql.isEmpty() &&
                      m_model->reload(m_list->connection(), m_listQuery.sql, m_listQuery.binds,
                                      &error);
    if (!read) {
        if (!error.isEmpty())
            m_status->showMessage(QStringLiteral("The spot list could not be read: ") + error);
    }
    placeHeaderPage(m_model->rowCount() == 0);
    applyGridMerge();
    // The requery returns to the spot that was current.
    if (!key.isEmpty())
        selectRow(m_model->findRow(QStringLiteral("index"), key));
    if (m_model->rowCount() == 0)
        rowChanged();
    scanWatchList();
    emit listRefreshed();
}

void Form6::scanWatchList()
{
    const SpotQuickFilter &f = m_g.SpotFilter;
    // A list the rule engine built has been scanned already.
    if (std::exchange(m_listScanned, false) || !f.watchMode || m_g.WatchResponse <= 0 ||
        f.watchCalls.trimmed().isEmpty())
        return;
    QList<WatchRow> rows;
    for (int r = 0; r < m_model->rowCount(); ++r)
        rows.append(
            {m_model->text(r, QStringLiteral("dx")), m_model->text(r, QStringLiteral("webtime")),
             m_model->text(r, QStringLiteral("webdate")), m_model->text(r, QStringLiteral("from")),
             m_model->text(r, QStringLiteral("note")),
             m_model->value(r, QStringLiteral("frequency")).toInt()});
    QueueWatchAlerts(m_g,
                     ScanWatchList(rows, f.watchCalls, m_g.WatchResponse, m_g.FrequencyFormat));
}

void Form6::placeHeaderPage(bool empty)
{
    m_mainArea->setCurrentWidget(empty ? static_cast<QWidget *>(m_browser) : m_splitter3);
}

void Form6::RefreshSpotGrid()
{
    if (m_g.ShuttingDown)
        return;
    const int column = m_grid->horizontalScrollBar()->value();
    int row = currentRow();
    if (row < 0 && m_model->rowCount() > 0)
        row = m_model->rowCount() - 1;
    const QString key = m_model->text(row, QStringLiteral("index"));
    RefreshData1();
    if (!key.isEmpty())
        selectRow(m_model->findRow(QStringLiteral("index"), key));
    m_grid->horizontalScrollBar()->setValue(column);
}

void Form6::UpdateFolderFilter(QString &folderText)
{
    m_grid->setUpdatesEnabled(false);
    folderText = FolderFromNodeText(folderText);
    m_currentFolder = folderText;
    m_g.CurrentSpotFolder = folderText;
    if (!ClearFolderCount(m_g.SpotListDb, folderText))
        m_grid->setStyleSheet(QStringLiteral("QTableView { background: white; }"));
    else
        m_grid->setStyleSheet(QString());
    int row = currentRow();
    if (row < 0 && m_model->rowCount() > 0)
        row = 0;
    const QString key = m_model->text(row, QStringLiteral("index"));
    BuildSpotListQuery(m_g.GridIndex);
    if (!key.isEmpty())
        selectRow(m_model->findRow(QStringLiteral("index"), key));
    m_grid->setUpdatesEnabled(true);
    m_folders->UpdateTrashFolder1();
    // ResumeSpotGrid: the focus call's first spot, unless the latest is wanted.
    const QString focus = GetFocusCallSign(m_g);
    if (!m_g.SelectLatest && !focus.isEmpty())
        selectRow(m_model->findRow(QStringLiteral("dx"), focus));
    if (currentRow() < 0)
        selectRow(0);
    FixCaption();
}

void Form6::afterRulePass()
{
    // The list of a completed pass came with its build; the grid returns to
    // the spot of the rule run.
    const QString key = m_rerunPending ? m_rerunKey : currentField(QStringLiteral("index"));
    m_rerunPending = false;
    if (!key.isEmpty())
        selectRow(m_model->findRow(QStringLiteral("index"), key));
    if (currentRow() < 0)
        selectRow(0);
    m_done = true;
    m_g.MapSpotsChanged = true;
}

void Form6::RerunSpotRules()
{
    if (!m_g.SpotManagerOpen || m_g.ShuttingDown)
        return;
    if (m_model->rowCount() > 0 && m_s.rules) {
        m_rerunKey = currentField(QStringLiteral("index"));
        m_rerunPending = true;
        m_s.rules->loadActiveRules();
        if (!m_s.rules->applySpotRules())
            afterRulePass();
        m_lastRuleRun = QDateTime::currentDateTimeUtc();
    }
    m_refreshGridNow = true;
}

void Form6::DeleteSelectedSpot()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const QString key = m_model->text(row, QStringLiteral("index"));
    if (!DeleteSpotToTrash(m_g.SpotListDb, key))
        return;
    // The spot that followed the deleted one is selected.
    int next = row + 1;
    if (next >= m_model->rowCount())
        next = row;
    const QString nextKey = m_model->text(next, QStringLiteral("index"));
    RefreshData1();
    if (!selectRow(m_model->findRow(QStringLiteral("index"), nextKey)))
        m_grid->setCurrentIndex({});
    m_g.SpectrumSpotsChanged = true;
    m_g.BandSpotterSpotsChanged = true;
}

void Form6::SetSpotSticky()
{
    if (currentRow() >= 0 &&
        SetSpotKeep(m_g.SpotListDb, currentField(QStringLiteral("index")), true))
        RefreshSpotGrid();
}

void Form6::ClearSpotSticky()
{
    if (currentRow() >= 0 &&
        SetSpotKeep(m_g.SpotListDb, currentField(QStringLiteral("index")), false))
        RefreshSpotGrid();
}

void Form6::SetSpotPriority(bool ask)
{
    if (currentRow() < 0)
        return;
    const QString key = currentField(QStringLiteral("index"));
    const std::optional<double> stored = SpotPriority(m_g.SpotListDb, key);
    if (!stored)
        return;
    QString answer = QStringLiteral("0");
    if (ask) {
        if (m_s.askPriority) {
            answer = m_s.askPriority(QString::number(*stored)).value_or(QStringLiteral("100"));
        } else {
            answer = QLatin1Char(' ') + QString::number(qint64(*stored));
            Form56 dialog(answer, this);
            runDialog(dialog);
        }
    }
    const std::optional<double> priority = PriorityFromAnswer(answer);
    if (priority && spots::manager::SetSpotPriority(m_g.SpotListDb, key, *priority))
        RefreshSpotGrid();
}

// --- Header -----------------------------------------------------------------

void Form6::rowChanged()
{
    if (m_g.ShuttingDown || m_inRowChange)
        return;
    m_inRowChange = true;
    m_country->setText(QString());
    const int row = currentRow();
    if (m_model->rowCount() == 0 || row < 0) {
        m_announce->setText(QStringLiteral("waiting for spots..."));
        for (QLabel *l : {m_announce1, m_label1, m_label5, m_elapsed})
            l->setText(QString());
        m_inRowChange = false;
        return;
    }
    const QString freq = m_model->text(row, QStringLiteral("freqstr"));
    const QString call = m_model->text(row, QStringLiteral("dx")).trimmed();
    m_announce->setText(call + QStringLiteral(" on ") + freq);
    const double lat = m_model->value(row, QStringLiteral("latitude")).toDouble();
    const double lon = m_model->value(row, QStringLiteral("longitude")).toDouble();
    const double myLat = m_g.MyLatitude.toDouble();
    const double myLon = m_g.MyLongitude.toDouble();
    const Callbook &cb = m_s.callbook;
    auto cbText = [&cb](const QString &c, const char *what) {
        return cb.text ? cb.text(c, QLatin1String(what)) : QString();
    };
    QString bearingText;
    if (m_g.LookUpBearingsInCallbook && call.contains(QLatin1Char('/'))) {
        const double b = cb.bearing ? cb.bearing(myLat, myLon, lat, lon)
                                    : calldata::GreatCircleBearing(myLat, myLon, lat, lon);
        bearingText = QString::number(qint64(std::nearbyint(b)));
    } else {
        const QString answer =
            cb.text
                ? cbText(call, m_g.LookUpBearingsInCallbook ? "BearingToDX" : "PrefixBearingToDX")
                : m_model->text(row, QStringLiteral("dxbearing"));
        const qint64 number = qint64(std::floor(LeadingValue(answer)));
        bearingText = (number >= 0 ? QStringLiteral(" ") : QString()) + QString::number(number);
    }
    m_g.DxBearing = LeadingValue(bearingText);
    m_spotBearing = qint16(std::nearbyint(m_g.DxBearing));
    m_label1->setText(bearingText + kDegree);
    m_label5->setText(QLatin1Char('/') + QString::number(ReciprocalBearing(m_spotBearing)) +
                      kDegree);

    const QVariant dxcc = m_model->value(row, QStringLiteral("dxcc"));
    if (!dxcc.isNull()) {
        const double offset = cb.hoursOffset ? cb.hoursOffset(call) : 0;
        const QDateTime there =
            QDateTime::currentDateTime().addSecs(qint64((offset - m_g.UtcOffsetHours) * 3600));
        QString line = HeaderEntityName(dxcc.toString());
        qint64 distance = qint64(std::floor(calldata::GreatCircleDistance(myLat, myLon, lat, lon)));
        if (m_g.KM)
            distance = qint64(std::floor(double(distance) * 1.6));
        if (cb.ambiguous && cb.ambiguous(call))
            line += QStringLiteral(" (???)");
        line += QLatin1Char(' ') + cbText(call, "QuickPrefixContinent") + QStringLiteral("  ") +
                QString::number(m_spotBearing) + kDegree + QStringLiteral("  ") +
                QString::number(distance) + QLatin1Char(' ') +
                (m_g.KM ? QStringLiteral("km") : QStringLiteral("mi")) + QStringLiteral("  CQ ") +
                cbText(call, "QuickPrefixCQZone") + QStringLiteral("  ITU ") +
                cbText(call, "QuickPrefixITUZone") + QStringLiteral("  Now ") +
                QString::number(there.time().hour()) + QLatin1Char(':') +
                there.toString(QStringLiteral("mm"));
        if (m_g.ShowSunriseSunset)
            line += QStringLiteral("; Rise ") + cbText(call, "SunriseText") +
                    QStringLiteral("; Set ") + cbText(call, "SunsetText");
        m_country->setText(line);
    }
    const QString time = HeaderTimeText(m_model->text(row, QStringLiteral("webtime")));
    const QString note = m_model->text(row, QStringLiteral("note")).trimmed();
    const QString spotter = m_model->text(row, QStringLiteral("from")).trimmed();
    if (m_g.SpeechAvailable && m_g.Voice.VoiceSpotManager && !m_loading && !m_refreshing)
        speakSelectedSpot(call, freq, note, spotter);
    m_announce1->setText(note + QStringLiteral(" (tnx ") +
                         HeaderSpotterText(spotter, m_model->text(row, QStringLiteral("source"))) +
                         QStringLiteral(") at ") + time + QLatin1Char('Z'));
    if (m_g.AutoTune && !m_loading && !m_refreshing && isActiveWindow())
        TuneToSelectedSpot(false);
    m_inRowChange = false;
    if (m_shortcutBar->isVisible() && m_shortcutBar->currentWidget() == m_places.value(0).panel)
        m_infoRefresh = true;

    const QString field = m_model->fieldOfColumn(m_grid->currentIndex().column());
    if (field == QLatin1String("keep") && m_gridClicked) {
        m_gridClicked = false;
        // The keep field by name: columns may have been moved.
        if (m_model->value(row, QStringLiteral("keep")).toInt() != 0)
            ClearSpotSticky();
        else
            SetSpotSticky();
    }
    if (m_g.DXSMSingleClick == 1 && m_gridClicked) {
        m_releaseReset = true;
        m_gridClicked = false;
        auto focus = [this, row](const QString &c) {
            SetFocusCallSign(m_g, c);
            m_g.NewFocusPending = true;
            m_g.FocusBand = m_model->text(row, QStringLiteral("band"));
            m_g.FocusMode = m_model->text(row, QStringLiteral("mode"));
        };
        if (field == QLatin1String("dx")) {
            focus(m_model->text(row, QStringLiteral("dx")));
        } else if (field == QLatin1String("from")) {
            const QString from = m_model->text(row, QStringLiteral("from"));
            focus(from.contains(QLatin1Char('-')) ? from.section(QLatin1Char('-'), 0, 0) : from);
        }
    }
}

void Form6::applyHeaderLabels()
{
    // The two label arrangements: bearings after the call, or before it.
    auto *grid = qobject_cast<QGridLayout *>(m_header->layout());
    if (!grid)
        return;
    const bool second = m_reverse == QLatin1String("1");
    m_label1->setAlignment(second ? Qt::AlignLeft : Qt::AlignRight);
    m_elapsed->setAlignment(second ? Qt::AlignRight : Qt::AlignLeft);
}

void Form6::UpdateClockLabel()
{
    const QPalette p = m_header->palette();
    const QColor back = p.color(QPalette::Window);
    QColor text = m_announce->palette().color(QPalette::WindowText);
    if (back == Qt::black)
        text = Qt::yellow;
    const QString utc = (QStringLiteral("00") + m_g.UtcTimeText).right(4);
    const QTime local = CurrentLocalDateTime().time();
    const QString utcText = utc.left(2) + QLatin1Char(':') + utc.right(2) + QLatin1Char(':') +
                            local.toString(QStringLiteral("ss"));
    const QString html =
        QStringLiteral("<div style='border:1px solid #767676;padding:4px;font-family:Arial;"
                       "color:%1;background:%2'><b>%3</b><br>%4</div>")
            .arg(text.name(), back.name(), utcText, local.toString(QStringLiteral("HH:mm:ss")));
    if (html != m_clock->text()) {
        m_clock->setText(html);
        // A label of fixed size takes new text without a new layout of the
        // header; the size moves only when the text's width does.
        const QSize size = m_clock->sizeHint();
        if (size != m_clock->minimumSize() || size != m_clock->maximumSize())
            m_clock->setFixedSize(size);
    }
    // The next call just after the next whole second.
    if (m_timer3 && !m_closing)
        m_timer3->start(1000 - local.msec() + 5);
}

void Form6::SetStatusStyle(int style)
{
    QColor announce, others, label1, background;
    bool bold = true;
    const QColor windowText = palette().color(QPalette::WindowText);
    switch (style) {
    case 1:
        announce = others = label1 = Qt::yellow;
        bold = false;
        background = Qt::black;
        break;
    case 2:
        announce = others = label1 = windowText;
        background = QColor(0xC0, 0xC0, 0xC0);
        break;
    case 3:
        announce = others = label1 = windowText;
        background = Qt::white;
        break;
    case 4:
        announce = label1 = QColor(0, 102, 153);
        others = windowText;
        background = QColor(0xF4, 0xF8, 0xFC);
        break;
    default:
        break;
    }
    if (announce.isValid()) {
        auto colour = [](QLabel *l, const QColor &c) {
            QPalette pal = l->palette();
            pal.setColor(QPalette::WindowText, c);
            l->setPalette(pal);
        };
        colour(m_announce, announce);
        QFont f = m_announce->font();
        f.setBold(bold);
        m_announce->setFont(f);
        for (QLabel *l : {m_announce1, m_country, m_elapsed})
            colour(l, others);
        colour(m_label1, label1);
        colour(m_label5, label1);
        QPalette pal = m_header->palette();
        pal.setColor(QPalette::Window, background);
        m_header->setPalette(pal);
    }
    m_statusStyle = style;
    m_g.DXSMStatusStyle = qint16(style);
    UpdateClockLabel();
}

void Form6::FixCaption()
{
    CaptionState s;
    s.autoWebUpdate = m_g.AutoWebUpdate;
    s.webClusterUrl = m_g.WebClusterURL;
    s.autoServiceUpdate = m_g.AutoSendoraUpdate;
    s.telnetSeen = m_telnetSeen;
    s.packetSeen = m_packetSeen;
    s.ruleProfile = m_g.CurrentRuleProfile;
    s.folderNodeText = m_currentFolder.isEmpty() ? QStringLiteral("Inbox") : m_currentFolder;
    setWindowTitle(SpotManagerCaption(s));
}

void Form6::ShowIncomingText(bool show)
{
    m_showIncoming = show;
    m_splitter2->setVisible(show);
    m_webText->setVisible(show);
    if (show) {
        auto place = [](QSplitter *s, int percent) {
            s->setSizes({percent * 10, (100 - percent) * 10});
        };
        place(m_splitter1, m_paneLayout.splits[0]);
        place(m_splitter2, m_paneLayout.splits[1]);
        place(m_splitter3, m_paneLayout.splits[2]);
    }
}

void Form6::personaliseHeaderPage()
{
    const QString path = dataFile(QStringLiteral("html/spotmanagerheader1.htm"));
    QFile f(path);
    if (!f.exists()) {
        // A data folder without the page gets the plain one.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile out(path);
        if (out.open(QIODevice::WriteOnly)) {
            out.write("<html><body><p><b>For CALL</b></p><p>DX Spot Manager: waiting for "
                      "spots...</p></body></html>");
            out.commit();
        }
        if (!f.exists()) {
            showMessage(QStringLiteral("DX Spot Manager File not found."));
            return;
        }
    }
    if (!f.open(QIODevice::ReadOnly))
        return;
    QString page = QString::fromUtf8(f.readAll());
    f.close();
    const qsizetype p1 = page.indexOf(QLatin1String("b>For"));
    const qsizetype p2 = p1 < 0 ? -1 : page.indexOf(QLatin1Char('<'), p1);
    if (p1 >= 0 && p2 >= 0 && p2 >= p1 + 6) {
        page = page.left(p1 + 6) + m_g.MyCall.toHtmlEscaped() + page.mid(p2);
        QSaveFile out(path);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(page.toUtf8());
            out.commit();
        }
    }
    m_browser->setHtml(page);
}

// --- Commands -----------------------------------------------------------------

void Form6::toggleHold()
{
    if (m_hold) {
        m_userHold = false;
        m_hold = false;
        m_g.SpotHold = false;
        if (m_s.intake)
            m_s.intake->setUserHold(false);
    } else {
        m_hold = true;
        m_userHold = true;
        m_g.SpotHold = true;
        if (m_s.intake)
            m_s.intake->setUserHold(true);
    }
    updateCommands();
}

// The spot as a meter of the open DX Tracker, in the spot's rule colour and
// pin shape; the tracker keeps its current meter unless the spot is the one
// the radio is on.
void Form6::addToTracker(int row)
{
    spots::DXTrackerMeters *tracker =
        m_g.DXTrackerActive && m_s.dxTracker ? m_s.dxTracker() : nullptr;
    if (!tracker)
        return;
    qint16 position = tracker->GetScanPosition();
    const qint32 colour = m_model->value(row, QStringLiteral("color")).toInt();
    const RadioFrequency frequency = m_model->value(row, QStringLiteral("frequency")).toInt();
    const QString call = m_model->value(row, QStringLiteral("dx")).toString();
    tracker->SetMe(
        qint16(colour & 0xFF), qint16((colour >> 8) & 0xFF), qint16((colour >> 16) & 0xFF),
        m_model->value(row, QStringLiteral("pinstyle")).toInt() != 0, frequency, call, 0);
    if (position > 0) {
        tracker->ReDoMeters();
        if (frequency == m_g.Rig.lFrequency && call == GetFocusCallSign(m_g))
            position = tracker->GetLatestMeter();
        tracker->CurrentMeter(position, false);
    }
    QWidget *host = hostWindow();
    host->raise();
    host->activateWindow();
}

void Form6::stopWeb()
{
    QAction *a = m_commands.value(1031);
    if (!m_webStopped) {
        if (m_s.webOperations)
            m_s.webOperations(false);
        m_webStopped = true;
        if (m_s.intake)
            m_s.intake->setStopped(true);
        if (m_s.voicePurge)
            m_s.voicePurge();
        // The busy state clears only when the batch in hand has ended.
        m_busy->hide();
        m_country->show();
    } else {
        if (m_s.webOperations)
            m_s.webOperations(true);
        m_webStopped = false;
        if (m_s.intake)
            m_s.intake->setStopped(false);
        m_country->show();
    }
    a->setChecked(m_webStopped);
}

void Form6::execute(int id)
{
    for (const auto &[command, order] : kOrderCommands)
        if (id == command) {
            BuildSpotListQuery(order);
            updateCommands();
            return;
        }
    if (id >= 1048 && id <= 1061) {
        m_g.FolderCountsChanged = true;
        DeleteSpots(m_g.SpotListDb, m_g);
        SelectWebSource(id);
        m_g.LastWebSpotNumber = 0;
        BuildSpotListQuery(m_g.GridIndex);
        updateCommands();
        return;
    }
    if (id >= 1088 && id <= 1091) {
        m_g.AltTooltips = qint16(id - 1088);
        updateCommands();
        return;
    }
    if (id >= 10000 && id <= 10010) {
        const int row = id - 10000;
        const QList<TuneHistoryEntry> &h = m_g.TuneHistory;
        if (row < 1 || row > h.size())
            return;
        const TuneHistoryEntry &e = h.at(row - 1);
        if (QAction *a = m_commands.value(id))
            SetFocusCallSign(m_g, CallFromHistoryCaption(a->text()));
        else
            SetFocusCallSign(m_g, e.call);
        if (m_s.radio.setFrequencyDirect)
            m_s.radio.setFrequencyDirect(e.frequency);
        if (e.split > 0)
            m_g.Rig.lPendingSplit = e.split;
        else
            m_g.Rig.bEndSplitPending = true;
        return;
    }
    const int row = currentRow();
    const bool any = m_model->rowCount() > 0;
    switch (id) {
    case 1023:
        ToggleQuickFilter();
        break;
    case 1024:
        OpenBandFilter();
        break;
    case 1025:
        ResetAllFilters();
        break;
    case 1103:
        OpenSpotterDistance();
        break;
    case 1027:
    case 1107:
        toggleHold();
        break;
    case 1030:
        m_g.LastSpotUpdate = QDateTime::currentDateTimeUtc();
        if (m_g.WebClusterEnable)
            GetWebSpots();
        if (m_g.SendoraSpotEnable)
            GetSendoraSpots();
        break;
    case 1031:
        stopWeb();
        break;
    case 1032:
        turnRotor(false);
        break;
    case 1033:
        turnRotor(true);
        break;
    case 1034:
        if (m_s.radio.stopRotor)
            m_s.radio.stopRotor(m_g.Antennas.CurrentRotorCode);
        break;
    case 1035:
        FolderView();
        break;
    case 1037:
        m_header->setVisible(m_header->isHidden());
        break;
    case 1038:
        if (m_prevFrequency > 0) {
            m_g.Rig.lPendingFrequency = m_prevFrequency;
            m_g.Rig.sNewMode = m_prevMode;
            selectRow(m_model->findRow(QStringLiteral("id"), m_selectedSpot));
            TuneToSelectedSpot(false);
            m_selectedSpot = 0;
        }
        break;
    case 1039:
    case 1100:
        if (m_s.sendSpot)
            spots::SendSpot(m_g, false, 0, m_s.sendSpot());
        break;
    case 1101:
        if (m_s.sendSpot) {
            const qint16 before = m_g.SpotDestination;
            m_g.SpotDestination = 8;
            spots::SendSpot(m_g, false, 0, m_s.sendSpot());
            m_g.SpotDestination = before;
        }
        break;
    case 1042:
        m_gridMerge = !m_gridMerge;
        applyGridMerge();
        break;
    case 1043:
        m_folders->NextFolder();
        FixCaption();
        break;
    case 1044:
        m_folders->PreviousFolder();
        FixCaption();
        break;
    case 1045:
        openFolderPreferences();
        break;
    case 1046:
        openGoToFolder();
        break;
    case 1064:
        openDupeRules();
        break;
    case 1047:
        if (m_s.cleanUpSpots)
            m_s.cleanUpSpots();
        RerunSpotRules();
        break;
    case 1062:
        DeleteSpots(m_g.SpotListDb, m_g);
        BuildSpotListQuery(m_g.GridIndex);
        break;
    case 1063:
        if (m_s.openNotifyRules)
            m_s.openNotifyRules();
        FixCaption();
        RerunSpotRules();
        m_g.MapSpotsChanged = true;
        hostWindow()->raise();
        m_grid->setFocus();
        break;
    case 1065:
        ShowIncomingText(!m_showIncoming);
        break;
    case 1066:
        m_status->setVisible(m_status->isHidden());
        break;
    case 1068:
        SetStatusStyle(1);
        break;
    case 1069:
        SetStatusStyle(3);
        break;
    case 1070:
        SetStatusStyle(2);
        break;
    case 1071:
        SetStatusStyle(4);
        break;
    case 1072:
        m_reverse = m_reverse == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0");
        applyHeaderLabels();
        break;
    case 1093:
        m_moveColumns = !m_moveColumns;
        m_grid->horizontalHeader()->setSectionsMovable(m_moveColumns);
        break;
    case 1095:
        if (m_s.moveOutside)
            m_s.moveOutside();
        return; // the window may be gone
    case 1096:
        Printme6();
        break;
    case 1097:
        if (row >= 0) {
            if (m_model->value(row, QStringLiteral("keep")).toInt() != 0)
                ClearSpotSticky();
            else
                SetSpotSticky();
        }
        break;
    case 1098:
        SetSpotPriority(true);
        break;
    case 1099:
        SetSpotPriority(false);
        break;
    case 1102:
        DeleteSelectedSpot();
        break;
    case 1104:
        m_g.AutoTune = !m_g.AutoTune;
        // The Bands panel's AutoTune button shows the same choice.
        if (m_bandsPanel)
            if (PanelButton *b = m_bandsPanel->button(QStringLiteral("AutoTune")))
                b->setOn(m_g.AutoTune);
        break;
    case 1105:
        if (any)
            addToTracker(row);
        break;
    case 1106:
        BuildSpotListQuery(0);
        break;
    case 1108:
        if (any) {
            SetFocusCallSign(m_g, currentField(QStringLiteral("dx")).trimmed());
            if (m_s.openInstantWeb)
                m_s.openInstantWeb();
        }
        break;
    case 1094:
        if (m_s.openEntityStatus)
            m_s.openEntityStatus();
        break;
    case 1110:
        m_dxAtlasFollow = !m_dxAtlasFollow;
        if (m_dxAtlasFollow && !showSpotOnDXAtlas())
            showMessage(QStringLiteral("DX Atlas could not be started: it does not run on this "
                                       "system."));
        break;
    case 1111:
        if (row >= 0)
            ShowPropagation(currentField(QStringLiteral("dx")));
        break;
    case 1294:
        openClusterCommand();
        break;
    case 1295:
        if (row >= 0 && m_s.appendToNotepad)
            m_s.appendToNotepad(QStringLiteral("\r\nDX: ") + currentField(QStringLiteral("dx")) +
                                QLatin1Char(' ') + currentField(QStringLiteral("freqstr")) +
                                QLatin1Char(' ') + currentField(QStringLiteral("note")) +
                                QLatin1Char(' ') + currentField(QStringLiteral("webtime")) +
                                QLatin1Char(' ') + currentField(QStringLiteral("webdate")));
        break;
    default:
        return; // not a command of this window
    }
    updateCommands();
}

void Form6::updateCommands()
{
    auto tick = [this](int id, bool on) {
        if (QAction *a = m_commands.value(id))
            a->setChecked(on);
    };
    auto enable = [this](int id, bool on) {
        if (QAction *a = m_commands.value(id))
            a->setEnabled(on);
    };
    tick(1023, m_g.SpotFilter.engaged);
    tick(1027, m_hold);
    tick(1107, m_hold);
    enable(1029, !m_g.TuneHistory.isEmpty());
    enable(1030, !m_hold);
    tick(1031, m_webStopped);
    for (int id : {1032, 1033, 1034})
        enable(id, m_rotorOK);
    tick(1035, !m_shortcutBar->isHidden());
    tick(1037, !m_header->isHidden());
    enable(1038, m_selectedSpot > 0);
    tick(1042, m_gridMerge);
    for (const WebSource &s : WebSources())
        tick(s.id, m_selectedSpotSource == s.id);
    tick(1065, m_showIncoming);
    tick(1066, !m_status->isHidden());
    tick(1072, m_reverse == QLatin1String("1"));
    for (const auto &[id, order] : kOrderCommands)
        tick(id, m_g.GridIndex == order);
    for (int i = 0; i < 4; ++i)
        tick(1088 + i, m_g.AltTooltips == i);
    tick(1093, m_moveColumns);
    tick(1095, IsWindowOutside(m_g, qint32(OutsideWindowToken::DXSpotManager)));
    tick(1097, m_model->value(currentRow(), QStringLiteral("keep")).toInt() != 0);
    tick(1104, m_g.AutoTune);
    enable(1106, m_g.GridIndex != 0);
}

void Form6::FolderView()
{
    const bool show = m_shortcutBar->isHidden();
    // A bar shown again takes the width it was left at.
    if (show)
        m_sideBarWidth = m_g.SplitPosition / 15;
    else
        keepSideBarWidth();
    setSideBarShown(show);
    applySideBarWidth();
}

void Form6::ToggleQuickFilter()
{
    SpotQuickFilter &f = m_g.SpotFilter;
    f.engaged = !f.engaged;
    m_rebuildRequest = true;
    f.changed = true;
    f.spotListBand = 1000;
}

void Form6::EngageQuickFilter(QWidget *typingIn)
{
    if (m_g.SpotFilter.engaged)
        return;
    const QString notice =
        QStringLiteral("Velorin has turned on the Quick Filter (see DX Spot Manager menu bar).");
    if (typingIn)
        QToolTip::showText(typingIn->mapToGlobal(QPoint(0, typingIn->height())), notice, typingIn,
                           {}, 10000);
    else if (m_s.inform)
        m_s.inform(notice);
    else
        showMessage(notice);
    ToggleQuickFilter();
}

void Form6::ResetAllFilters()
{
    SpotQuickFilter &f = m_g.SpotFilter;
    // Each panel clears its buttons with its flags; a missing one its flags.
    if (m_bandsPanel) {
        m_bandsPanel->ClearButtons();
        m_bandsPanel->ClearModeButtons();
    } else {
        for (const int i : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11})
            f.bands[size_t(i)] = false;
        f.band60m = f.phone = f.rtty = f.cw = false;
    }
    if (m_continentPanel) {
        m_continentPanel->ClearDXButtons();
    } else {
        f.dxContinents.fill(false);
        f.spotterContinents.fill(false);
    }
    if (m_bearingPanel)
        m_bearingPanel->ClearDirButtons();
    else
        f.bearings.fill(false);
    if (m_awardsPanel)
        m_awardsPanel->ClearDXCCButtons();
    else
        f.awards.fill(AwardNeedFlags{});
    if (m_watchPanel) {
        m_watchPanel->ClearWatch();
    } else {
        f.watchCalls.clear();
        f.watchMode = false;
    }
    f.markChanged();
}

int Form6::quickFilterBand() const
{
    return m_g.SpotFilter.spotListBand;
}

QWidget *Form6::makeSidePanel(const QString &name)
{
    PanelHost host;
    host.folderView = [this] { FolderView(); };
    host.resetAllFilters = [this] { ResetAllFilters(); };
    host.engageQuickFilter = [this] { EngageQuickFilter(); };
    host.engageQuickFilterWhileTyping = [this](QWidget *box) { EngageQuickFilter(box); };
    host.focusGrid = [this] { m_grid->setFocus(); };
    const auto message = [this](const QString &text) { showMessage(text); };
    if (name == QLatin1String("dxPanelBands"))
        return m_bandsPanel = new BandsPanel(m_g, host);
    if (name == QLatin1String("dxPanelDXCont"))
        return m_continentPanel = new ContinentPanel(m_g, host);
    if (name == QLatin1String("dxPanelDir")) {
        auto turn = [this](qint16 rotor, qint16 heading) {
            RotorLink link;
            if (m_s.radio.turnRotor)
                link.setRotorAzimuth = [this](qint16 r, qint16 a) -> std::optional<qint16> {
                    m_s.radio.turnRotor(r, a);
                    return qint16(1);
                };
            if (m_s.speak)
                link.speakSetBearing = [this](qint16 a) {
                    if (m_g.Voice.VoiceSetBearing)
                        m_s.speak(SetBearingSpeech(a));
                };
            TurnRotorTo(link, m_g.bRemote, m_g.pRotorEnabled, m_g.MapTrackRotor, rotor, heading);
        };
        return m_bearingPanel = new BearingPanel(m_g, host, turn);
    }
    if (name == QLatin1String("dxPanelDXCC")) {
        m_awardsPanel = new AwardsPanel(m_g, host, message);
        m_awardsPanel->ClearDXCCButtons(); // every opening starts with no award filter
        connect(m_list, &spots::SpotListBuilder::awardCounted, m_awardsPanel,
                &AwardsPanel::setCount);
        return m_awardsPanel;
    }
    if (name == QLatin1String("dxPanelHunt"))
        return m_watchPanel = new WatchPanel(m_g, host, message);
    panels::PanelCalls calls;
    calls.sendFlash = m_s.sendFlash;
    calls.alertTone = [this] { m_g.AnnounceQueue = QStringLiteral("|"); };
    if (name == QLatin1String("dxPanelConvert"))
        return new panels::ConvertPanel(calls);
    if (name == QLatin1String("dxPanelTimer"))
        return new panels::IdTimerPanel(calls);
    return nullptr;
}

void Form6::OpenBandFilter()
{
    Form68 dialog(m_g, this);
    runDialog(dialog);
}

void Form6::OpenSpotterDistance()
{
    Dialog25::Services s;
    s.locate = m_s.locateSpotter;
    s.help = m_s.spotterHelp;
    Dialog25 dialog(m_g, s, this);
    runDialog(dialog);
}

void Form6::GetWebSpots()
{
    m_webStopped = false;
    if (m_s.intake)
        m_s.intake->getWebSpots();
}

void Form6::GetSendoraSpots()
{
    if (m_s.intake)
        m_s.intake->getSendoraSpots();
}

void Form6::SelectWebSource(int id)
{
    const QString site =
        setting(QStringLiteral("WebClusterSite"), QStringLiteral("http://www.dxsummit.fi"));
    m_g.WebClusterURL = WebSourceAddress(id, site, m_g.WebClusterURLCustom);
    m_selectedSpotSource = id;
    GetWebSpots();
    FixCaption();
}

void Form6::turnRotor(bool longPath)
{
    const int heading = radio::RotorHeading(m_spotBearing, m_g.Antennas.AntennaOffset);
    m_g.DxBearing = heading;
    if (m_s.radio.turnRotor)
        m_s.radio.turnRotor(m_g.Antennas.CurrentRotorCode,
                            qint16(longPath ? radio::LongPathHeading(heading) : heading));
}

void Form6::rebuildTuneHistoryMenu()
{
    m_tuneHistory->clear();
    for (int id = 10000; id <= 10010; ++id)
        delete m_commands.take(id);
    const QList<TuneHistoryEntry> &h = m_g.TuneHistory;
    for (int row = int(h.size()), i = 1; row >= 1; --row, ++i)
        addCommand(m_tuneHistory, 10000 + row,
                   QLatin1Char('&') + QString::number(i) + QStringLiteral("    ") +
                       h.at(row - 1).call);
    updateCommands();
}

void Form6::ShowPropagation(const QString &)
{
    showMessage(QStringLiteral("Ham CAP is not installed, or version too old"));
}

void Form6::applyGridMerge()
{
    m_grid->clearSpans();
    if (!m_gridMerge)
        return;
    for (const QString &caption : MergedColumnCaptions()) {
        int column = -1;
        for (size_t i = 0; i < GridColumns().size(); ++i)
            if (caption.compare(QLatin1String(GridColumns()[i].caption), Qt::CaseInsensitive) == 0)
                column = int(i);
        if (column < 0)
            continue;
        int start = 0;
        const int rows = m_model->rowCount();
        for (int r = 1; r <= rows; ++r) {
            const bool same = r < rows && m_model->index(r, column).data() ==
                                              m_model->index(start, column).data();
            if (same)
                continue;
            if (r - start > 1)
                m_grid->setSpan(start, column, r - start, 1);
            start = r;
        }
    }
}

void Form6::applyGridFont()
{
    QFont f(m_g.SpotFontName.isEmpty() ? QStringLiteral("Arial") : m_g.SpotFontName,
            m_g.SpotFontSize > 0 ? m_g.SpotFontSize : 8);
    f.setBold(m_g.SpotFontBold);
    f.setItalic(m_g.SpotFontItalic);
    m_grid->setFont(f);
    m_grid->resizeRowsToContents();
}

void Form6::printList(QPrinter &printer) const
{
    QString html = QStringLiteral("<h3>Velorin DX Spot List</h3><table border='1' cellspacing='0' "
                                  "cellpadding='2' width='100%' style='font-size:7pt'><thead><tr>");
    const QHeaderView *h = m_grid->horizontalHeader();
    for (int v = 0; v < h->count(); ++v)
        html += QStringLiteral("<th>") +
                m_model->headerData(h->logicalIndex(v), Qt::Horizontal, Qt::DisplayRole)
                    .toString()
                    .toHtmlEscaped() +
                QStringLiteral("</th>");
    html += QStringLiteral("</tr></thead>");
    for (int r = 0; r < m_model->rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        for (int v = 0; v < h->count(); ++v)
            html += QStringLiteral("<td>") +
                    m_model->index(r, h->logicalIndex(v)).data().toString().toHtmlEscaped() +
                    QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    // Each page: the table's head again, and the footer with "Spot List",
    // the page number and the day of printing.
    QPainter painter(&printer);
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    const QFontMetricsF metrics(QFont(), &printer);
    const qreal footer = metrics.height() * 2;
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&printer);
    doc.setHtml(html);
    const QSizeF body(area.width(), area.height() - footer);
    doc.setPageSize(body);
    const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    painter.setFont(QFont());
    for (int page = 0; page < doc.pageCount(); ++page) {
        if (page > 0)
            printer.newPage();
        painter.save();
        painter.translate(0, -page * body.height());
        doc.drawContents(&painter, QRectF(QPointF(0, page * body.height()), body));
        painter.restore();
        const QRectF line(0, body.height() + footer / 2, body.width(), footer / 2);
        painter.drawText(line, Qt::AlignLeft, QStringLiteral("Spot List"));
        painter.drawText(line, Qt::AlignHCenter, QString::number(page + 1));
        painter.drawText(line, Qt::AlignRight, date);
    }
}

void Form6::Printme6()
{
    QPrintPreviewDialog preview(this);
    preview.setWindowTitle(QStringLiteral("Spot List Print Preview"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *printer) { printList(*printer); });
    preview.exec();
}

// --- Tuning -------------------------------------------------------------------

void Form6::gridDoubleClicked()
{
    m_gridClicked = false;
    if (m_model->rowCount() == 0)
        return;
    m_g.DigitalModeWindowActive = false;
    TuneToSelectedSpot(m_gridControl == 1);
    if (m_folders) // the tree's caption and the stored count alike
        m_folders->ClearFolderCount();
    m_g.FocusBand = currentField(QStringLiteral("band"));
    m_g.FocusMode = currentField(QStringLiteral("mode"));
}

void Form6::TuneToSelectedSpot(bool keepFrequency)
{
    // The tuning dial and the map stop following a beacon.
    m_g.BeaconWatch = false;
    const int row = currentRow();
    if (m_model->rowCount() == 0 || row < 0) {
        showMessage(QStringLiteral("No data in data1."));
        return;
    }
    CurrentRadio &r = m_g.Rig;
    m_prevFrequency = r.lFrequency;
    m_prevMode = r.sMode;
    SetFocusCallSign(m_g, m_model->text(row, QStringLiteral("dx")).trimmed());
    m_g.DxBearing = m_spotBearing;
    m_g.DxBearingDegrees = m_spotBearing;
    const QString note = m_model->text(row, QStringLiteral("note")).toLower();
    const qint32 freq = m_model->value(row, QStringLiteral("frequency")).toInt();
    const Radio &radio = m_s.radio;
    if (!keepFrequency) {
        if (note.contains(QLatin1String("rtty")) && m_g.ModeUseSpotHint) {
            r.bModeCommanded = true;
            r.sNewMode = QStringLiteral("RTTY");
        }
        const qint32 base = r.lPendingFrequency != 0 ? r.lPendingFrequency : freq;
        if (radio.setFrequencyDirect)
            radio.setFrequencyDirect(freq);
        const SplitHint hint = SplitFromNote(note, base);
        if (hint.value == 0) {
            r.bSplitOn = false;
            if (m_g.Synchronize && radio.setSplitFreq) {
                radio.setSplitFreq(freq, true, true);
                if (m_g.ModeTracking && radio.copyAtoB)
                    radio.copyAtoB();
            }
            if (m_g.EnableDualReceiver && radio.setRxDual)
                radio.setRxDual(QStringLiteral("Off"));
            if (radio.endSplitFreq)
                radio.endSplitFreq();
        } else {
            if (radio.checkForDualRx && radio.checkForDualRx())
                r.bSplitOnlyFreq = false;
            r.lPendingSplit = 0;
            r.bSplitOn = true;
            r.lPendingSplit = hint.frequency;
            if (hint.frequency > 0) {
                if (m_g.EnableDualReceiver && radio.setRxDual)
                    radio.setRxDual(QStringLiteral("On"));
                if (radio.setSplitFrequencyDirect)
                    radio.setSplitFrequencyDirect(hint.frequency);
                r.lPendingSplit = 0;
            }
        }
        // Band, tune history and antennas follow a real tune only: with the
        // frequency kept there is no spot frequency to follow.
        r.sBand = GetBandFromFrequency(m_g, freq);
        m_g.SpotFilter.spotListBand = qint16(BandNumber(r.sBand));
        AddToTuneHistory(m_g.TuneHistory, GetFocusCallSign(m_g), freq, r.lPendingSplit);
        rebuildTuneHistoryMenu();
    }
    m_g.NewFocusPending = true;
    followOnTracker(keepFrequency ? 0 : freq);
    if (!keepFrequency && radio.initRadioRotorAntennas)
        m_rotorOK = radio.initRadioRotorAntennas(m_g.AntennaBand) > 0;
    r.lPendingFrequency = 0;
    if (isActiveWindow())
        m_grid->setFocus();
    if (m_dxAtlasFollow)
        showSpotOnDXAtlas();
    m_g.BandSpotterRedraw = true;
    updateCommands();
}

bool Form6::showSpotOnDXAtlas()
{
    const int row = currentRow();
    if (row < 0 || !m_s.showDXAtlas)
        return false;
    return m_s.showDXAtlas(m_model->text(row, QStringLiteral("dx")).trimmed(),
                           m_model->value(row, QStringLiteral("color")).toInt());
}

// The tracker's meter of the spot becomes its current one; the spot
// manager stays in front of the tracker.
void Form6::followOnTracker(RadioFrequency frequency)
{
    DXTrackerMeters *tracker = m_g.DXTrackerActive && m_s.dxTracker ? m_s.dxTracker() : nullptr;
    if (!tracker)
        return;
    const qint16 meter = tracker->GetBinFromFrequency(
        frequency > 0 ? frequency : m_g.Rig.lFrequency, GetFocusCallSign(m_g));
    tracker->ReDoMeters();
    if (meter > 0)
        tracker->CurrentMeter(meter, false);
    hostWindow()->raise();
}

// --- Keys -----------------------------------------------------------------------

bool Form6::keyDown(int key, int modifiers)
{
    const int rows = m_model->rowCount();
    switch (key) {
    case 'Z':
        if (modifiers == 2 && m_prevFrequency > 0) {
            m_g.Rig.lPendingFrequency = m_prevFrequency;
            m_g.Rig.sNewMode = m_prevMode;
        }
        return false;
    case 'Y':
        if (modifiers == 2)
            openGoToFolder();
        return false;
    case 'I':
        return false;
    case 'L':
        if (modifiers == 2 || modifiers == 3) {
            if (modifiers == 2)
                m_folders->NextFolder();
            else
                m_folders->PreviousFolder();
            FixCaption();
            return true;
        }
        return false;
    case 'U':
        if (modifiers == 4)
            execute(1063);
        return false;
    case 'O':
    case 'A':
        if (modifiers == 4)
            turnRotor(key == 'A');
        return false;
    case 'D':
        if (modifiers == 4)
            toggleHold();
        return false;
    case 'P':
        if (modifiers == 4)
            GetWebSpots();
        return false;
    case 'S':
        if (modifiers == 4) {
            if (m_s.webOperations)
                m_s.webOperations(false);
            m_webStopped = true;
            if (m_s.intake)
                m_s.intake->setStopped(true);
            if (m_s.voicePurge)
                m_s.voicePurge();
            return true;
        }
        return false;
    case 35: // End
    case 36: // Home
        if (modifiers == 4) {
            if (rows > 0)
                selectRow(key == 35 ? rows - 1 : 0);
            return true;
        }
        return false;
    case kVkSpace:
        if (rows > 0 && currentRow() >= 0) {
            SetFocusCallSign(m_g, currentField(QStringLiteral("dx")));
            TuneToSelectedSpot(false);
            return true;
        }
        return false;
    default:
        break;
    }
    qint16 pass = 1;
    if (m_s.radio.handleSplitKey)
        pass = m_s.radio.handleSplitKey(qint16(key), qint16(modifiers));
    if (pass > 0 && m_s.radio.handleFunctionKey) {
        qint16 code = qint16(key);
        pass = m_s.radio.handleFunctionKey(code, qint16(modifiers));
    }
    return pass == 0;
}

void Form6::keyUp(int key, int modifiers)
{
    qint16 code = qint16(key);
    if (m_s.radio.handleGlobalKey)
        m_s.radio.handleGlobalKey(code, qint16(modifiers));
    if (code == 'X' && modifiers == 2) {
        openClusterCommand();
    } else if (code == kVkDelete) {
        DeleteSelectedSpot();
        m_refreshGridNow = true;
    } else if (code == 'I' && modifiers == 4) {
        FolderView();
    } else if (code == 'Q' && modifiers == 4) {
        ToggleQuickFilter();
    }
}

bool Form6::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_picture2) {
        if (type == QEvent::Resize || type == QEvent::Show)
            applySideBarWidth();
        return QWidget::eventFilter(watched, event);
    }
    if (watched == m_grid->viewport() && type == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex at = m_grid->indexAt(help->pos());
        if (!at.isValid() || !m_g.DisplayToolTips)
            return false;
        QToolTip::showText(help->globalPos(), cellTip(at.row()), m_grid->viewport());
        return true;
    }
    if (watched == m_grid->viewport() && type == QEvent::MouseMove) {
        // In single-click mode the two call columns read as links.
        const QString field =
            m_model->fieldOfColumn(m_grid->columnAt(static_cast<QMouseEvent *>(event)->pos().x()));
        if (m_g.DXSMSingleClick == 1 &&
            (field == QLatin1String("dx") || field == QLatin1String("from")))
            m_grid->viewport()->setCursor(Qt::PointingHandCursor);
        else
            m_grid->viewport()->unsetCursor();
        return false;
    }
    if (watched == m_grid->viewport() && type == QEvent::MouseButtonPress) {
        if (m_model->rowCount() > 0) {
            m_gridClicked = true;
            m_releaseReset = true;
        }
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QWidget::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    radio::VirtualKey vk = radio::ToVirtualKey(k->key(), k->modifiers());
    int code = vk.code;
    switch (k->key()) {
    case Qt::Key_Space:
        code = kVkSpace;
        break;
    case Qt::Key_Delete:
        code = kVkDelete;
        break;
    case Qt::Key_Shift:
        // A modifier's own press counts it as held, whatever the platform says.
        code = kVkShift;
        vk.shift |= 1;
        break;
    case Qt::Key_Alt:
        code = kVkAlt;
        vk.shift |= 4;
        break;
    default:
        break;
    }
    if (code == 0)
        return false;
    // Ctrl+X in a text pane opens the command dialog on release.
    if (watched == m_webText || watched == m_telnetText || watched == m_tncText) {
        if (type == QEvent::KeyRelease && code == 'X' && vk.shift == 2)
            openClusterCommand();
        return false;
    }
    if (watched == m_grid && type == QEvent::KeyPress) {
        if (code == kVkShift && vk.shift == 3)
            m_g.TDBGridShift = m_g.TDBGridShift == 0 ? 1 : 0;
        if (code == kVkAlt)
            m_gridControl = vk.shift == 6 ? 1 : 0;
    }
    if (watched == m_grid && type == QEvent::KeyRelease && !k->isAutoRepeat())
        m_gridControl = 0;
    if (watched != m_grid)
        return false;
    if (type == QEvent::KeyPress) {
        if (watched == m_grid && code != kVkSpace && m_s.radio.handleSplitKey &&
            m_s.radio.handleSplitKey(qint16(code), vk.shift) == 0)
            return true;
        return keyDown(code, vk.shift);
    }
    keyUp(code, vk.shift);
    return false;
}

QString Form6::cellTip(int row) const
{
    const int mode = m_g.TDBGridShift == 1 ? m_g.AltTooltips : 1;
    switch (mode) {
    case 0:
        return {};
    case 2:
        return RuleNameForColours(m_g.SpotListDb,
                                  m_model->value(row, QStringLiteral("color")).toLongLong(),
                                  m_model->value(row, QStringLiteral("forecolor")).toLongLong());
    case 3:
        return WorkedStatusText(m_g.LogbookPath, m_model->text(row, QStringLiteral("dx")).trimmed(),
                                m_model->value(row, QStringLiteral("band")).toInt(),
                                m_model->text(row, QStringLiteral("mode")));
    default:
        return m_model->text(row, QStringLiteral("dx")).trimmed() + QLatin1Char(' ') +
               m_model->text(row, QStringLiteral("freqstr")) + QStringLiteral(" tnx ") +
               m_model->text(row, QStringLiteral("from")).trimmed() + QLatin1Char(' ') +
               m_model->text(row, QStringLiteral("note")).trimmed();
    }
}

void Form6::headerClicked(int column)
{
    if (column < 0 || m_moveColumns || m_model->rowCount() == 0)
        return;
    const int scroll = m_grid->horizontalScrollBar()->value();
    const QString key = currentField(QStringLiteral("index"));
    const QString caption =
        m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toLower();
    BuildSpotListQuery(HeaderSortOrder(caption, m_g.GridIndex));
    selectRow(m_model->findRow(QStringLiteral("index"), key));
    m_grid->setFocus();
    m_grid->horizontalScrollBar()->setValue(scroll);
    updateCommands();
}

// --- Spot information -------------------------------------------------------------

void Form6::GetInfo(const QString &call)
{
    SpotInfoInput in;
    const int row = currentRow();
    if (call.isEmpty()) {
        if (row < 0)
            return;
        in.call = m_model->text(row, QStringLiteral("dx")).trimmed();
        in.spotLine = SpotInfoLine(in.call, m_model->text(row, QStringLiteral("freqstr")),
                                   m_model->text(row, QStringLiteral("from")),
                                   m_model->text(row, QStringLiteral("note")));
        in.rule = RuleNameForColours(m_g.SpotListDb,
                                     m_model->value(row, QStringLiteral("color")).toLongLong(),
                                     m_model->value(row, QStringLiteral("forecolor")).toLongLong());
        in.qsoStatus = WorkedStatusText(m_g.LogbookPath, in.call,
                                        m_model->value(row, QStringLiteral("band")).toInt(),
                                        m_model->text(row, QStringLiteral("mode")));
    } else {
        in.call = call;
    }
    auto text = [this, &in](const char *what) {
        return m_s.callbook.text ? m_s.callbook.text(in.call, QLatin1String(what)) : QString();
    };
    in.fullName = text("FullName");
    in.street = text("Street");
    in.city = text("City");
    in.state = text("State");
    in.country = text("Country");
    const bool commentsLater = bool(m_s.spotCommentsLater);
    if (!commentsLater)
        in.comments = text("SpotComments");
    in.showBio = m_g.ShowBio;
    if (in.showBio) {
        in.photo = text("Photo");
        in.biography = text("Biography");
    }
    const QString folder = dataFile(QStringLiteral("html"));
    const QString newsCache = folder + QStringLiteral("/dx.txt");
    QPointer<Form6> self(this);
    const int ask = ++m_infoAsks;
    // Shown once the site's answers are in; information asked for since wins.
    const auto show = [self, ask, folder](const SpotInfoInput &in, const QString &news) {
        if (!self || self->m_infoAsks != ask)
            return;
        const QString card = InfoBlockHtml(in);
        QDir().mkpath(folder);
        auto write = [&folder](const char *name, const QString &page) {
            QSaveFile f(folder + QLatin1Char('/') + QLatin1String(name));
            if (f.open(QIODevice::WriteOnly)) {
                f.write((page + QStringLiteral("\r\n")).toUtf8());
                f.commit();
            }
        };
        const QString bio = BiographyPage(in);
        const QString comments = CommentsPage(in.comments);
        write("wb3.htm", bio);
        write("wb.htm", comments);
        const std::optional<QString> bulletin = BulletinFor(news, in.call.toUpper());
        const QString newsPage = bulletin ? BulletinPage(in.call, *bulletin) : QString();
        write("wb2.htm", newsPage);
        const std::optional<QString> shownNews =
            bulletin ? std::optional<QString>(newsPage) : std::nullopt;
        const auto withActivity = [self, ask, call = in.call, card, bio, comments,
                                   shownNews](const QString &answer) {
            if (!self || self->m_infoAsks != ask)
                return;
            const ActivityRecords records = ParseSpotActivity(answer);
            self->m_info->showStation(call, card, bio, comments, shownNews, records,
                                      ActivityLabel(records), self->m_selectedTab);
        };
        if (self->m_s.spotActivity)
            self->m_s.spotActivity(in.call.toUpper(), withActivity);
        else
            withActivity(QString());
    };
    const auto withNews = [self, newsCache, show](const SpotInfoInput &in) {
        if (!self)
            return;
        const QDateTime now = QDateTime::currentDateTime();
        if (!self->m_s.dxNewsLater)
            return show(in, LoadDXNews(newsCache, now, self->m_s.dxNews));
        bool stale = false;
        const QString kept = LoadDXNews(newsCache, now, [&stale]() -> std::optional<QString> {
            stale = true;
            return std::nullopt;
        });
        if (!stale)
            return show(in, kept);
        self->m_s.dxNewsLater([newsCache, now, in, show](const QString &news) {
            show(in, LoadDXNews(newsCache, now, [news]() -> std::optional<QString> {
                     return news.isEmpty() ? std::nullopt : std::optional<QString>(news);
                 }));
        });
    };
    if (!commentsLater)
        return withNews(in);
    m_s.spotCommentsLater(in.call, [in, withNews](const QString &comments) mutable {
        in.comments = comments;
        withNews(in);
    });
}

// --- Side panels and their dialogs ---------------------------------------------------

QWidget *Form6::createSidePanel(const SidePanelPlace &place)
{
    const QString name = QLatin1String(place.panel);
    auto findHost = [this]() -> SidePanelHost * {
        SidePanelHost *found = m_s.findHost ? m_s.findHost() : nullptr;
        return found ? found : this;
    };
    if (name == QLatin1String("dxPanelSpots")) {
        m_folders = new dxPanelSpots(m_g, findHost, prompts());
        return m_folders;
    }
    if (name == QLatin1String("dxPanelInfo")) {
        m_info = new dxPanelInfo(m_g, findHost);
        return m_info;
    }
    if (name == QLatin1String("dxPanelNotes")) {
        m_notes = new dxPanelNotes(m_g, m_s.radio.setFrequencyDirect);
        return m_notes;
    }
    QWidget *content = makeSidePanel(name);
    // A filter panel with its own "TreeContext" reset menu keeps the frame's menu off.
    const bool ownMenu = content && content->findChild<QMenu *>(QStringLiteral("TreeContext"));
    const bool menu = place.menu && !ownMenu;
    SidePanel *frame = MakeFramePanel(m_g, findHost, name, QLatin1String(place.title), menu);
    if (content) {
        content->setObjectName(QString()); // the frame carries the place's name
        frame->setContent(content);
    }
    return frame;
}

PanelPrompts Form6::prompts()
{
    PanelPrompts p;
    p.message = [this](const QString &text) { m_s.message(text); };
    p.confirm = [this](const QString &text) { return m_s.confirm(text); };
    p.run = [this](QDialog &dialog) { return runDialog(dialog); };
    return p;
}

int Form6::runDialog(QDialog &dialog)
{
    return m_s.runDialog(dialog);
}

QWidget *Form6::spotGrid() const
{
    return m_grid;
}

void Form6::MarkQuickFilterChanged()
{
    m_g.SpotFilter.markChanged();
}

void Form6::openGoToFolder()
{
    Dialog21 dialog(m_g, *m_folders, this, this);
    runDialog(dialog);
    FixCaption();
}

void Form6::openFolderPreferences()
{
    Dialog22 dialog(m_g, *m_folders, this);
    runDialog(dialog);
}

void Form6::openDupeRules()
{
    Form99::Actions actions;
    actions.apply = [this](const SpotDupeRule &rule) {
        // The rule holds from now on and is kept at once, not only at close.
        m_dupeRule = rule.toSetting();
        if (m_s.intake)
            m_s.intake->setDupeRule(rule);
        saveSetting(QStringLiteral("SpotDupeRule"), m_dupeRule);
    };
    actions.reload = [this] {
        m_g.FolderCountsChanged = true;
        DeleteSpots(m_g.SpotListDb, m_g);
        if (m_g.WebClusterEnable)
            GetWebSpots();
        if (m_g.SendoraSpotEnable)
            GetSendoraSpots();
        BuildSpotListQuery(m_g.GridIndex);
    };
    Form99 dialog(ValidSpotDupeRule(m_dupeRule), actions, this);
    runDialog(dialog);
}

void Form6::openClusterCommand()
{
    Dialog16::Links links;
    links.telnetConnected = m_g.TelnetConnected;
    links.telnetSend = m_s.telnetSend;
    links.sendTextToTnc = m_s.sendTextToTnc;
    Dialog16 dialog(links, this);
    QPointer<Dialog16> open(&dialog);
    if (m_s.tncInitialized)
        m_s.tncInitialized([open](bool ready) {
            if (open)
                open->setTncInitialized(ready);
        });
    runDialog(dialog);
}

} // namespace velorin::spots::manager
