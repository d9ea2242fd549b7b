#include "main/spots/manager/spotmanager.h"

#include "main/core/alertqueues.h"
#include "main/core/eventloopturn.h"
#include "main/core/focuscall.h"
#include "main/core/fontchanges.h"
#include "main/core/globals.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/altmenukeys.h"
#include "main/core/widgets/busypointer.h"
#include "main/core/widgets/separatorline.h"
#include "main/core/widgets/textpanes.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logoperations.h"
#include "main/spots/manager/dxpanelinfo.h"
#include "main/spots/manager/dxpanelnotes.h"
#include "main/spots/manager/dxpanelspots.h"
#include "main/spots/manager/gridlayout.h"
#include "main/spots/manager/incomingpanes.h"
#include "main/spots/manager/selectedspotedits.h"
#include "main/spots/manager/selectionrelease.h"
#include "main/spots/manager/spotannouncer.h"
#include "main/spots/manager/spotcommandset.h"
#include "main/spots/manager/spotdialogs.h"
#include "main/spots/manager/spotheader.h"
#include "main/spots/manager/spotlistmodel.h"
#include "main/spots/manager/spotmanagerdialogs.h"
#include "main/spots/manager/spotmanagerkeys.h"
#include "main/spots/manager/spotshortcutbar.h"
#include "main/spots/manager/spottuner.h"
#include "main/spots/manager/stationinfofetch.h"
#include "main/spots/rules/ruleengine.h"
#include "main/spots/rules/spotlistbuilder.h"
#include "main/spots/spotintake.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

// The DX Spot Manager window: building it, its settings, its opening and
// closing, and the grid's stored layout.
namespace velorin::spots::manager {

namespace {

QString Yn(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

Form6::Form6(Globals &g, QuickFilterState &filter, AlertQueues &queues,
             SpotManagerPresence &presence, std::unique_ptr<Services> services, QWidget *parent)
    : QWidget(parent), m_g(g), m_filter(filter), m_queues(queues), m_presence(presence),
      m_s(std::move(services)), m_tuner(std::make_unique<SpotTuner>(m_g, *m_s)),
      m_spotEdits(std::make_unique<SelectedSpotEdits>(m_g, *m_s, rows()))
{
    Q_ASSERT(m_s);
    MarkPassesItsOwnKeyReleases(*this);
    setObjectName(QStringLiteral("Form6"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_announcer = new SpotAnnouncer(m_g, m_queues, *m_s, this);
    m_infoFetch = new StationInfoFetch(*m_s, this);
    m_dialogs = new SpotManagerDialogs(m_g, m_filter, *m_s, *this, *this);
    connect(m_dialogs, &SpotManagerDialogs::folderGone, this, &Form6::FixCaption);
    connect(new ActivationWatch(this), &ActivationWatch::activated, this, &Form6::Form_Activate);
    m_keys = new SpotManagerKeys(m_g, *m_s, rows(), *m_tuner, *m_dialogs, this);
    m_keyPreview = new WindowKeyPreview(this, *this);
    connect(m_keys, &SpotManagerKeys::holdToggleAsked, this, &Form6::toggleHold);
    connect(m_keys, &SpotManagerKeys::webHalted, this, [this] { m_webStopped = true; });
    connect(m_keys, &SpotManagerKeys::deleteAsked, this, [this] {
        m_spotEdits->DeleteSelectedSpot();
        m_refreshGridNow = true;
    });
    connect(m_keys, &SpotManagerKeys::commandAsked, this, &Form6::execute);
    connect(m_keys, &SpotManagerKeys::goToFolderAsked, this,
            [this] { m_dialogs->openGoToFolder(*m_folders); });
    connect(m_keys, &SpotManagerKeys::folderStepAsked, this, &Form6::stepFolder);
    connect(m_keys, &SpotManagerKeys::webSpotsAsked, this, &Form6::GetWebSpots);
    connect(m_keys, &SpotManagerKeys::rowAsked, this, &Form6::selectRow);
    connect(m_keys, &SpotManagerKeys::tuneAsked, this, [this] { TuneToSelectedSpot(false); });
    connect(m_keys, &SpotManagerKeys::folderViewAsked, this, &Form6::FolderView);
    connect(m_keys, &SpotManagerKeys::quickFilterToggleAsked, this, &Form6::ToggleQuickFilter);
    connect(m_spotEdits.get(), &SelectedSpotEdits::spotChanged, this, &Form6::RefreshSpotGrid);
    connect(m_spotEdits.get(), &SelectedSpotEdits::spotDeleted, this, &Form6::showListAt);
    connect(m_dialogs, &SpotManagerDialogs::dupeRuleApplied, this, [this](const QString &rule) {
        m_dupeRule = rule;
        saveSetting(QStringLiteral("SpotDupeRule"), m_dupeRule);
    });
    connect(m_dialogs, &SpotManagerDialogs::spotsReloadAsked, this, [this] {
        EmptySpotListToRefetch(m_g.SpotListDb, m_g);
        // The spots fetched now are keyed by the new rule.
        askSpotsNow();
        BuildSpotListQuery(m_g.SpotGrid.order());
    });
    connect(m_infoFetch, &StationInfoFetch::failed, this,
            [this](const QString &text) { m_s->warningNotice(text); });
    connect(m_infoFetch, &StationInfoFetch::fetched, this, [this](const StationInfo &info) {
        m_info->showStation(info.call, info.card, info.bio, info.comments, info.news, info.activity,
                            ActivityLabel(info.activity), m_selectedTab);
    });
    if (m_g.ShuttingDown)
        return; // a window opened while the program ends stays empty
    DebugTrace(QStringLiteral("Form6 load start"));
    // Reading the rules, folders and list holds the window a moment.
    const BusyPointer busy;
    m_outside = IsWindowOutside(m_g, qint32(OutsideWindowToken::DXSpotManager));
    DeleteSpotCounts(m_g.SpotListDb, m_g);
    // Every rule belongs to a named profile before the rules are read.
    FillMissingRuleProfiles(m_g.SpotListDb);
    if (m_s->rules())
        if (const QString error = m_s->rules()->loadActiveRules(); !error.isEmpty())
            DebugTrace(error + QStringLiteral(": Rebuilding rules"));
    m_list = m_s->rules() ? &m_s->rules()->spotList()
                          : new spots::SpotListBuilder(m_g, m_filter, m_queues, this);
    m_model = new SpotListModel(this);
    buildWindow();
    m_grid->applySpotFont();
    connect(m_g.Fonts.get(), &FontChanges::changed, this, [this](FontUse which) {
        if (which != FontUse::Spot || m_closing || m_g.ShuttingDown)
            return;
        m_spotFontOwed = true;
        if (!m_pumping)
            takeOwedSpotFont();
    });
    SetStatusStyle(m_g.SpotManager.DXSMStatusStyle());
    m_presence.opened();
    if (m_g.SpotFolders.selected() == 0)
        m_g.SpotFolders.select(1);
    m_folders->RefreshFolderList1();
    loadSettings();
    followGridLook();

    if (m_s->intake()) {
        m_s->intake()->windowLoaded();
        m_panes->follow(*m_s->intake());
        // The caption names a cluster source once its spot lines came, and
        // each batch rewrites it: a profile or web source chosen elsewhere
        // shows with the next spot lines.
        connect(m_s->intake(), &SpotIntake::sourceSeen, this, [this](SpotIntake::Pane source) {
            (source == SpotIntake::Pane::Telnet ? m_telnetSeen : m_packetSeen) = true;
            FixCaption();
        });
        // A batch worked off takes the keyboard back to the grid when the
        // operator is here, also when all its spots were known already.
        connect(m_s->intake(), &SpotIntake::batchEnded, this, [this] { ReturnFocusToGrid(); });
        connect(m_s->intake(), &SpotIntake::statusChanged, this,
                [this](const QString &text) { m_status->showMessage(text); });
        // Web work and spot batches show the arrow-and-hourglass over the
        // window and the grid; the window stays usable meanwhile.
        showWaitPointer(m_s->intake()->waitPointer());
        connect(m_s->intake(), &SpotIntake::waitPointerChanged, this, &Form6::showWaitPointer);
    }
    connect(m_list, &spots::SpotListBuilder::built, this, &Form6::showList);
    // A change of the quick filter anywhere requeries the list once, on the
    // next turn: the writer's action has finished by then.
    connect(&m_filter, &QuickFilterState::changed, this, [this] {
        if (!std::exchange(m_filterChangeQueued, true))
            QMetaObject::invokeMethod(this, &Form6::followQuickFilter, Qt::QueuedConnection);
    });
    if (m_s->rules())
        connect(m_s->rules(), &RuleEngine::passFinished, this,
                [this](bool, bool heldBack) { afterRulePass(!heldBack); });

    BuildSpotListQuery(m_g.SpotGrid.order());
    m_g.SpotList->setGridRefreshOwed(true);
    if (m_model->rowCount() == 0) {
        bool empty = false;
        ReadFirstRow(m_g.SpotListDb, QStringLiteral("SELECT count(*) FROM spots"), {},
                     [&](const QSqlQuery &q) { empty = q.value(0).toInt() == 0; });
        if (empty) {
            m_g.SpotList->setGridRefreshOwed(false);
            m_s->speakDialog(QStringLiteral("The Spot List is empty."));
        }
    }
    m_status->showMessage(QStringLiteral("Idle"));
    // What the web requests last said, until they say more.
    if (m_s->intake() && !m_s->intake()->statusText().isEmpty())
        m_status->showMessage(m_s->intake()->statusText());

    m_layoutPath = GridLayoutPath(m_g.DataPath, m_s->programPath());
    if (QString error; !m_grid->loadLayout(m_layoutPath, &error)) {
        DebugTrace(error + QStringLiteral(": Loading grid style"));
        m_status->showMessage(error + QStringLiteral("; the grid's own columns are shown"));
    }
    m_webStopped = false;
    personaliseHeaderPage();
    m_refreshGridNow = true;

    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setInterval(m_outside ? 1000 : 500);
    connect(m_timer2, &QTimer::timeout, this, &Form6::timer2Tick);
    connect(&m_queues, &AlertQueues::announcementsQueued, this, &Form6::followAnnouncements);
    connect(&m_queues, &AlertQueues::popupsQueued, this, &Form6::followAnnouncements);
    m_release = new SelectionRelease(m_g, m_timer2->interval(), this);
    connect(m_release, &SelectionRelease::released, this, &Form6::releaseSelection);
    m_release->restart();
    if (m_s->clockBeat())
        connect(m_s->clockBeat(), &QTimer::timeout, m_header, &SpotHeader::updateClock);
    else
        m_header->runOwnClock();
    m_minute = new QTimer(this);
    m_minute->setSingleShot(true);
    connect(m_minute, &QTimer::timeout, this, &Form6::pumpTick);
    m_pumpTurns = AfterEachEventLoopTurn(this, [this] { pumpTick(); });
    // What other windows change of the stored spots shows at once.
    SpotListState &spotList = *m_g.SpotList;
    connect(&spotList, &SpotListState::spotsAddedElsewhere, this, [this] {
        m_refreshGridNow = true;
        pumpTick();
    });
    connect(&spotList, &SpotListState::folderCountsChanged, this, [this] {
        m_folderCountsStale = true;
        pumpTick();
    });
    connect(&spotList, &SpotListState::spotToSelectAsked, this, &Form6::pumpTick);

    m_loading = false;
    m_grid->mergeCells(m_gridMerge);
    FixCaption();
    // The grid opens on the folder the tree shows selected, the stored one.
    QString folder = m_folders ? m_folders->GetTreeVText() : QString();
    if (folder.isEmpty())
        folder = QStringLiteral("Inbox");
    UpdateFolderFilter(folder);
    m_header->updateClock();
    updateCommands();
}

Form6::~Form6()
{
    // A window deleted without its close still tells it; a closed one has
    // done so already (and a twin may have opened since).
    if (m_model && !m_closing)
        m_presence.closed();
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
    // Rules at the toolbar's and at the header strip's bottom edge.
    layout->addWidget(SeparatorLine("Line2", this));
    m_header = new SpotHeader(m_g, this);
    layout->addWidget(m_header);
    layout->addWidget(SeparatorLine("Line1", this));

    auto *picture2 = new QSplitter(Qt::Horizontal, this);
    picture2->setObjectName(QStringLiteral("Picture2"));
    m_shortcutBar = new SpotShortcutBar(*picture2);
    connect(m_shortcutBar, &SpotShortcutBar::placeSelected, this, &Form6::placeSelected);
    // A save while the window stays open keeps the width the operator dragged to.
    connect(m_shortcutBar, &SpotShortcutBar::widthDragged, this, &Form6::keepSideBarWidth);
    createSidePanels();
    m_shortcutBar->selectShownPanel();

    m_mainArea = new QStackedWidget(picture2);
    m_grid = new SpotGrid(m_g, *m_model, nullptr);
    m_grid->viewport()->installEventFilter(this);
    m_grid->installEventFilter(this);
    m_panes = new IncomingPanes(*m_grid, nullptr);
    m_browser = new QTextBrowser;
    m_browser->setObjectName(QStringLiteral("WebBrowser1"));
    m_browser->setOpenLinks(false);
    m_mainArea->addWidget(m_panes);
    m_mainArea->addWidget(m_browser);
    picture2->setStretchFactor(1, 1);
    layout->addWidget(picture2, 1);

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    // Every build of the list names its order here, whoever asked for it,
    // without hiding what the requests last said.
    m_listOrder = new QLabel(m_status);
    m_listOrder->setObjectName(QStringLiteral("ListOrder"));
    m_status->addPermanentWidget(m_listOrder);
    layout->addWidget(m_status);

    m_commands = new SpotCommandSet(*this);
    m_commands->buildMenus(*m_bars);
    // The tune history outlives the window: a new one lists it again.
    m_commands->showTuneHistory(m_tuner->history());
    // Filter, View, Web Source and Rotor keep their letters against the
    // main window's File, View, Window and Radio menus.
    new AltMenuKeys(this, m_bars);
    connect(m_commands, &SpotCommandSet::triggered, this, &Form6::execute);
    connect(m_commands, &SpotCommandSet::aboutToShow, this, &Form6::updateCommands);

    // The spot's age shown follows the list and the row the grid stands on.
    const auto listChanged = [this] { ++m_listChanges; };
    connect(m_model, &QAbstractItemModel::modelReset, this, listChanged);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, listChanged);
    connect(m_model, &QAbstractItemModel::dataChanged, this, listChanged);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, listChanged);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, listChanged);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, listChanged);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &now, const QModelIndex &before) {
                const qint64 id = now.isValid()
                                      ? m_model->value(now.row(), QStringLiteral("id")).toLongLong()
                                      : 0;
                if (now.isValid())
                    m_selectedSpot = id;
                // The same spot again after a requery is no new choice: no
                // AutoTune. Another cell of the row the grid stands on is.
                const bool sameRow = before.isValid() && before.row() == now.row();
                const QScopedValueRollback<bool> same(
                    m_refreshing, m_refreshing || (id != 0 && id == m_lastRowSpot && !sameRow));
                if (id != 0)
                    m_lastRowSpot = id;
                m_grid->verticalHeader()->viewport()->update();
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

// --- Settings ----------------------------------------------------------------

QString Form6::setting(const QString &key, const QString &def) const
{
    return m_g.Settings ? StoredSetting(*m_g.Settings, key, def) : def;
}

void Form6::saveSetting(const QString &key, const QVariant &value) const
{
    if (m_g.Settings)
        StoreSetting(*m_g.Settings, key, value);
}

QString Form6::dataFile(const QString &relative) const
{
    return m_g.DataPath + QLatin1Char('/') + relative;
}

void Form6::loadSettings()
{
    // Read as the settings loader reads a number: " 1050" and "1050.0" are 1050.
    const qint32 source =
        m_g.Settings
            ? StoredWhole(*m_g.Settings, QStringLiteral("SelectedSpotSource"), 1049).value_or(1049)
            : 1049;
    m_selectedSpotSource = source >= 1048 && source <= 1061 ? source : 1049;
    m_reverse = setting(QStringLiteral("Reverse"), QStringLiteral("0"));
    // A flag reads as every stored flag does ("-1" and "1" are on as well);
    // a text that is no flag is off.
    auto flag = [this](const char *key, bool def) {
        const QString text =
            setting(QLatin1String(key), def ? QStringLiteral("True") : QStringLiteral("False"));
        return SettingToBool(text).value_or(false);
    };
    m_gridMerge = flag("GridMerge", false);
    const SpotDupeRule rule = ValidSpotDupeRule(setting(QStringLiteral("SpotDupeRule")));
    m_dupeRule = rule.toSetting();
    if (m_s->intake())
        m_s->intake()->setDupeRule(rule);
    m_shortcutBar->setShown(flag("FolderShows", false));
    m_header->setVisible(flag("StatusShows", true));
    const QString text = setting(QStringLiteral("DXSMText"), QStringLiteral("50:80:50:Y:N"));
    const PaneLayout panes = ParseDXSMText(text);
    m_panes->restore(panes.splits, ParseDXSMHeight(setting(QStringLiteral("DXSMHeight"),
                                                           QStringLiteral("800:800:800"))));
    ShowIncomingText(panes.incomingShown);
    m_status->setVisible(!panes.statusHidden);
    if (m_reverse == QLatin1String("1"))
        m_header->setReversed(true);
    m_shortcutBar->restore(setting(QStringLiteral("DXSMShortcutStatus")),
                           setting(QStringLiteral("DXSMShortcutCount"), QStringLiteral("1")),
                           m_g.SpotManager.DXShortcut());
    int sideBarWidth = m_g.SpotManager.SplitPosition();
    if (sideBarWidth <= 100) {
        // A position never kept: the bar starts just short of it.
        m_g.SpotManager.keepSplitPosition(2020);
        sideBarWidth = 2000;
    }
    m_shortcutBar->restoreWidth(sideBarWidth);
}

void Form6::keepSideBarWidth()
{
    if (const std::optional<int> width = m_shortcutBar->widthToKeep())
        m_g.SpotManager.keepSplitPosition(*width);
}

QWidget *Form6::hostWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : window();
}

void Form6::saveSettings()
{
    saveSetting(QStringLiteral("DXSMShortcutStatus"), m_shortcutBar->statusText());
    saveSetting(QStringLiteral("DXSMShortcutCount"), m_shortcutBar->largeButtons());
    saveSetting(QStringLiteral("SelectedSpotSource"), m_selectedSpotSource);
    // The window's own state: a maximised main window holds a normal one.
    if (hostWindow()->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    saveSetting(QStringLiteral("SpotDupeRule"),
                m_s->intake() ? m_s->intake()->dupeRule().toSetting() : m_dupeRule);
    saveSetting(QStringLiteral("GridMerge"), Yn(m_gridMerge));
    saveSetting(QStringLiteral("Reverse"), m_reverse);
    saveSetting(QStringLiteral("SpotsWindowState"), 0);
    // What the window shows, also when it closes unseen (a main window in
    // the system tray).
    saveSetting(QStringLiteral("FolderShows"), Yn(m_shortcutBar->isVisibleTo(this)));
    saveSetting(QStringLiteral("StatusShows"), Yn(m_header->isVisibleTo(this)));
    const bool shown = m_panes->shown();
    saveSetting(QStringLiteral("DXSMText"),
                FormatDXSMText(m_panes->splitsToKeep(isVisible()), !m_status->isHidden(), shown));
    saveSetting(QStringLiteral("DXSMHeight"),
                FormatDXSMHeight(m_panes->heightsToKeep(isVisible())));
}

void Form6::closeEvent(QCloseEvent *event)
{
    // Opened while the program ends nothing was started; a second close (the
    // host asks, then the sub-window again) has nothing left to do.
    if (!m_model || m_closing) {
        event->accept();
        return;
    }
    // A rule pass does not hold the window: it ends at its next spot and
    // leaves the spots as they were for the next pass.
    if (intakeBusy()) {
        m_header->setBusy(false);
        event->ignore();
        showMessage(QStringLiteral("Spot processing now, please wait."));
        return;
    }
    m_closing = true;
    if (m_s->rules())
        m_s->rules()->cancel();
    m_timer2->stop();
    m_header->setClockRunning(false);
    if (m_s->clockBeat())
        disconnect(m_s->clockBeat(), nullptr, m_header, nullptr);
    m_release->setRunning(false);
    m_minute->stop();
    m_hold = true;
    saveSettings();
    if (m_s->intake()) {
        disconnect(m_s->intake(), nullptr, this, nullptr);
        disconnect(m_s->intake(), nullptr, m_panes, nullptr);
    }
    if (m_s->rules())
        disconnect(m_s->rules(), nullptr, this, nullptr);
    disconnect(m_list, nullptr, this, nullptr);
    disconnect(m_g.SpotList.get(), nullptr, this, nullptr);
    if (QString error; !m_grid->saveLayout(m_layoutPath, &error))
        m_status->showMessage(QStringLiteral("The grid layout was not saved: ") + error);
    // A logged contact's re-test still waiting goes with the window, whether
    // or not its layout could be kept.
    if (m_s->intake())
        m_s->intake()->dropRetest();
    m_folders->SaveTreeState();
    QString noteError;
    if (!m_notes->save(&noteError) && !noteError.isEmpty())
        showMessage(QStringLiteral("The note was not saved: ") + noteError);
    m_presence.closed();
    m_g.SpotList->setGridRefreshOwed(false);
    m_s->voicePurge();
    StopWave();
    keepSideBarWidth();
    event->accept();
}

bool Form6::intakeBusy() const
{
    return m_s->intake() && m_s->intake()->busy();
}

bool Form6::busy() const
{
    return intakeBusy() || (m_s->rules() && m_s->rules()->running());
}

void Form6::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    CaptionHostWindow(*this);
    if (m_header)
        m_header->setClockRunning(true);
    if (m_release)
        m_release->setRunning(true);
}

void Form6::Form_Activate()
{
    if (m_g.ShuttingDown)
        return;
    m_closing = false;
    // Spots Settings may have changed the underlines while another window
    // was in front.
    if (m_model)
        m_model->setLinkColumns(m_g.DXSMSingleClick == 1 && m_g.DXSMHideUnderlines == 0);
    // A stored folder beyond the tree (settings read back meanwhile) names
    // no node; the default folder stands for it.
    if (!m_folders || m_g.SpotFolders.selected() > m_folders->nodeCount())
        m_g.SpotFolders.select(3);
}

void Form6::showMessage(const QString &text)
{
    m_s->message(text);
}

} // namespace velorin::spots::manager
