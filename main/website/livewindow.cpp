/*
 * Builds and drives the live web site window: a web pane beside a list of live stations and a
 * small chat page, under a bar of commands. Menu actions and command numbers end in the same
 * methods, which change the shared LiveSite state first and then call LoadLivePage, which builds
 * the address from it. Station lists arrive through the cmnWeb_ methods and rebuild the tree;
 * choosing a station there sets both the page shown and the record SyncMyRadio follows. Site
 * requests, radio sync and capture mail finish in callbacks, so flags such as m_syncing and
 * m_capturing hold back a second run until the first has ended. One class serves an inside and an
 * outside window, and m_o.outside picks the differences.
 */
#include "main/website/livewindow.h"
#include "main/core/hookmembers.h"

#include "main/core/focuscall.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/internetstate.h"
#include "main/core/settingsstore.h"
#include "main/core/storedtables.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/localpage.h"
#include "main/spots/tracker/windowhost.h"
#include "main/website/dialogcontrols.h"
#include "main/website/frameplacement.h"
#include "main/website/siteclient.h"
#include "main/website/stationnote.h"
#include "main/website/stationweb/screencapture.h"
#include "main/website/webpane.h"

#include "main/core/settingkeys.h"
#include "platform/privatefile.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>

namespace velorin::website {

namespace {

// One entry of the bar or the View menu. The id is the key in the command table, and the tool name
// becomes the action's object name, by which tool() finds it again.
struct ViewCommand
{
    int id;
    const char *tool;
    const char *caption;
};

// Checkable choices. Their names matter as much as their ids: viewChoice() and refreshChecks()
// compare these exact strings, so a renamed tool must be changed there too.
constexpr ViewCommand kViewChoices[] = {
    {1025, "puStatus", "Status Panel"},     {1026, "puSmeter", "S-meter"},
    {1027, "puLiveSite", "Full Live Site"}, {1028, "mnuRadio", "Radio"},
    {1029, "puDynamic", "Auto Refresh"},    {1030, "puStatic", "Manual Refresh"},
};

// Plain commands without a check mark; each id needs a route in routeCommands().
constexpr ViewCommand kBarCommands[] = {
    {1021, "tbRefresh", "Refresh"},
    {1022, "bStalk", "&Sync My Radio"},
    {1023, "mnuSendoraNote", "Sendora Note"},
    {1024, "puScreenCapture", "Email Screen Capture"},
};

// Design sizes of the side panes (twips).
constexpr int kTreeWidth = 1500;
// Height of the chat pane; its width is that of the tree above it.
constexpr int kChatSize = 1500;

} // namespace

// The order matters: the bar and all panes must exist before load() runs, because load() checks
// actions, fills the chat pane and, outside, starts the first page.
Form20::Form20(Globals &g, std::unique_ptr<LiveLinks> links, Options options, QWidget *parent)
    : QWidget(parent), m_g(g), m_l(std::move(links)), m_o(options)
{
    Q_ASSERT(m_l);
    m_client = new SiteClient(m_l->siteAccess(), this);
    setObjectName(m_o.outside ? QStringLiteral("Form45") : QStringLiteral("Form20"));
    setWindowTitle(QStringLiteral("VelorinLive!"));
    // The ways out of a capture emit captureDone instead of clearing the flag themselves, so a new
    // way out must emit it too or no further capture can start.
    connect(this, &Form20::captureDone, this, [this] { m_capturing = false; });
    routeCommands();
    buildBar();

    WebPaneOptions pane;
    // The outside twin writes its page's script errors to the trace.
    if (m_o.outside)
        pane.scriptError = [](const QString &error) {
            DebugTrace(QStringLiteral("Live page script error: ") + error);
        };
    m_pane = CreateWebPane(this, pane);
    m_page = m_pane->widget();
    m_page->setObjectName(QStringLiteral("WebBrowser1"));
    // The success flag is ignored: paneLoaded() judges by the address the pane holds, not by how
    // the load ended.
    m_pane->setLoadFinished([this](bool) { paneLoaded(); });

    WebBrowser2 = Named<QTextBrowser>(this, "WebBrowser2");
    WebBrowser2->setOpenExternalLinks(true);
    WebBrowser2->setFrameShape(QFrame::NoFrame);
    if (!m_o.outside) {
        WebBrowser2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        WebBrowser2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    TreeView3 = Named<QTreeWidget>(this, "TreeView3");
    TreeView3->setHeaderHidden(true);
    TreeView3->setRootIsDecorated(false);
    TreeView3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TreeView3->setMouseTracking(true);
    // An item view receives its mouse moves at the viewport, so the filter sits there and not on
    // the tree. Mouse tracking makes moves arrive without a pressed button.
    TreeView3->viewport()->installEventFilter(this);
    // A station reached with the arrow keys is watched as a clicked one; the
    // other buttons move no station.
    LeftButtonSelectsOnly(TreeView3);
    OnItemChosen(TreeView3, this, [this](QTreeWidgetItem *item) {
        // BuildLiveUserTree() selects the watched station itself; without this test that selection
        // would count as the operator's choice and reload the page.
        if (!m_buildingTree)
            nodeClicked(item);
    });

    StatusBar1 = Named<QStatusBar>(this, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    m_status = new QLabel(StatusBar1);
    m_status->setObjectName(QStringLiteral("Panel1"));
    StatusBar1->addWidget(m_status, 1);

    // Asks for the chat users at most once per tick, and only after a new station list. Lists
    // arriving at seconds 1 and 3 set the same flag, so the tick at second 5 sends one request and
    // the next tick none.
    Timer1 = Named<QTimer>(this, "Timer1");
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (!m_usersListed)
            return;
        m_l->getChatUsers();
        m_usersListed = false;
    });
    Timer1->start();

    // The keys act while the focus is in this window or one of its children, so other windows can
    // use the same keys.
    const auto shortcut = [this](const QKeySequence &keys, std::function<void()> run) {
        auto *s = new QShortcut(keys, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        // Held, a key sends its spot once, not again at each repeat.
        s->setAutoRepeat(false);
        connect(s, &QShortcut::activated, this, std::move(run));
    };
    // The frequency is read when the key is pressed, not when the shortcut is made.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { m_l->sendSpot(m_g.Rig().lFrequency); });
    // Alt+S is the bar's own "&Sync My Radio": a shortcut of the same keys
    // beside it would make the key ambiguous, acting at every other press.
    // Kept from the page: a page must not open or save windows of its own.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_N), [] {});
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_O), [] {});

    connect(new radio::tracker::ActivationWatch(this), &radio::tracker::ActivationWatch::activated,
            this, [this] { activate(); });
    load();
    // The calendar follows a save in Live Settings while the window is open.
    connect(m_g.Tables.get(), &StoredTables::saved, this, [this](StoredTable saved) {
        // Other tables are saved through the same signal; just the live options can change the
        // calendar link.
        if (saved == StoredTable::LiveOptions)
            showChatPane();
    });
}

// The window stores its place as it closes: the program's closing closes it
// before the settings are closed.
Form20::~Form20() = default;

// Creates the View menu, the bar commands and the Status menu. The object names given here are
// what tool(), and through it refreshChecks() and load(), look up.
void Form20::buildBar()
{
    CommandBars1 = Named<QMenuBar>(this, "CommandBars1");
    CommandBars1->setNativeMenuBar(false);
    m_viewPopup = CommandBars1->addMenu(QStringLiteral("View"));
    m_viewPopup->setObjectName(QStringLiteral("ViewPopup"));
    m_viewPopup->menuAction()->setObjectName(QStringLiteral("tbView"));
    const auto add = [this](QWidget *where, const ViewCommand &c, bool checkable) {
        auto *a = new QAction(QLatin1String(c.caption), where);
        a->setObjectName(QLatin1String(c.tool));
        a->setProperty("commandId", c.id);
        a->setCheckable(checkable);
        where->addAction(a);
        return a;
    };
    for (const ViewCommand &c : kViewChoices) {
        // The separator divides the choice of page from the choice of how it refreshes.
        if (c.id == 1029)
            m_viewPopup->addSeparator();
        QAction *a = add(m_viewPopup, c, true);
        const QString name = QLatin1String(c.tool);
        connect(a, &QAction::triggered, this, [this, name] { viewChoice(name); });
    }
    connect(m_viewPopup, &QMenu::aboutToShow, this, [this] {
        // The full-site mark is taken from what the pane shows, not from the last menu choice, as
        // links in the page can lead elsewhere. Until the pane has an address, the one last asked
        // for stands in.
        const QString shown = m_pane->url().isEmpty() ? m_requested : m_pane->url().toString();
        m_g.LiveSite.showFullSite(ShowsFullLiveSite(shown));
        refreshChecks();
    });
    for (const ViewCommand &c : kBarCommands) {
        QAction *a = add(CommandBars1, c, false);
        const int id = c.id;
        connect(a, &QAction::triggered, this, [this, id] {
            RunOrReportCommand(*this, m_commandTable, id);
            // Refresh from the bar also puts the window back online. The same command run through
            // execute() reloads the page without this step.
            if (id == 1021)
                m_l->setLiveOnline(true);
        });
    }
    QMenu *status = CommandBars1->addMenu(QStringLiteral("Status"));
    status->setObjectName(QStringLiteral("StatusPopup"));
    // Exclusive, so checking one status unchecks the previous one.
    m_statusTools = new QActionGroup(this);
    m_statusTools->setExclusive(true);
    for (const LiveStatusTool &t : LiveStatusTools()) {
        QString caption = QLatin1String(t.caption);
        // The note must be an empty string, not null, when there is none, as its first character
        // is read here. Text after a tab is drawn in the menu's shortcut column.
        if (*t.note)
            caption += QLatin1Char('\t') + QLatin1String(t.note);
        auto *a = new QAction(caption, m_statusTools);
        a->setObjectName(QLatin1String(t.tool));
        a->setCheckable(true);
        status->addAction(a);
        const int code = t.code;
        // The triggered signal comes from a user's choice and not from setChecked(), so load() can
        // mark the current status without setting it again.
        connect(a, &QAction::triggered, this,
                [this, code] { m_l->internet().setLiveStatus(qint16(code)); });
    }
}

// Searches all children by object name and gives null when none matches, so callers test the
// result.
QAction *Form20::tool(const QString &name) const
{
    return findChild<QAction *>(name);
}

// Maps the command numbers to the methods behind them, so that execute() and the bar share one
// table. View actions call viewChoice() directly, and their routes here lead to the same place.
void Form20::routeCommands()
{
    CommandTable &t = m_commandTable;
    t.route(1021, [this](int) { LoadLivePage(); });
    t.route(1022, [this](int) { SyncMyRadio(); });
    t.route(1023, [this](int) { SiteNote(); });
    t.route(1024, [this](int) { EmailScreenCapture(); });
    for (const ViewCommand &c : kViewChoices)
        t.route(c.id, [this, name = QString::fromLatin1(c.tool)](int) { viewChoice(name); });
}

bool Form20::execute(int id)
{
    return m_commandTable.execute(id);
}

// Changes one part of the shared view state, then reloads. A name that is neither the full site, a
// refresh choice, the S-meter nor the radio page means the status panel.
void Form20::viewChoice(const QString &name)
{
    if (name == QLatin1String("puLiveSite")) {
        m_g.LiveSite.showFullSite(true);
    } else if (name == QLatin1String("puStatic") || name == QLatin1String("puDynamic")) {
        m_g.LiveSite.showStatic(name == QLatin1String("puStatic"));
    } else {
        m_g.LiveSite.showPanel(name == QLatin1String("puSmeter")   ? SMeterPanel
                               : name == QLatin1String("mnuRadio") ? RadioPanel
                                                                   : StatusPanel);
    }
    // A click toggles a checkable action by itself: choosing "Manual Refresh" while it is already
    // checked would uncheck it. Setting all marks from the state puts that right.
    refreshChecks();
    LoadLivePage();
}

// Derives the check marks from the LiveSite state alone. With panel 3 and no full site, "S-meter"
// is checked and both refresh choices are enabled; with panel 10, "Radio" is checked and both are
// disabled, though one keeps its mark.
void Form20::refreshChecks()
{
    const bool full = m_g.LiveSite.fullSite();
    const int panel = m_g.LiveSite.panel();
    const auto set = [this](const char *name, bool checked) {
        if (QAction *a = tool(QLatin1String(name)))
            a->setChecked(checked);
    };
    set("puStatus", panel == StatusPanel && !full);
    set("puSmeter", panel == SMeterPanel && !full);
    set("puLiveSite", full);
    set("mnuRadio", panel == RadioPanel && !full);
    set("puDynamic", !m_g.LiveSite.staticPages());
    set("puStatic", m_g.LiveSite.staticPages());
    // The activity page and the full site have no static form.
    const bool refreshChoice = !full && panel != RadioPanel;
    for (const char *name : {"puStatic", "puDynamic"})
        if (QAction *a = tool(QLatin1String(name)))
            a->setEnabled(refreshChoice);
}

QString Form20::host() const
{
    return m_l->siteAccess().host;
}

// Brings the finished window to its starting state. Inside, no page is loaded here; activate()
// does that.
void Form20::load()
{
    const QString cursorFile = m_g.DataPath + QStringLiteral("/html/hand.cur");
    // Drawn once per window, from 0 up to but not including 1000000. The page address and the
    // frequency query in SyncMyRadio() both carry the session id, so they must not use different
    // ones.
    m_sessionId = QRandomGenerator::global()->generateDouble() * 1000000;
    DebugTrace(QStringLiteral("Live window opening."));
    refreshChecks();
    m_l->setLiveOnline(true);
    // Page addresses use the call in lower case, while LiveSite keeps the call as it was listed.
    // BuildLiveUserTree() compares against that one, so the two are not interchangeable.
    m_watchedCall = m_g.LiveSite.watchedCall().toLower();
    showChatPane();
    if (QAction *a = tool(LiveStatusToolName(m_l->internet().liveStatus())))
        a->setChecked(true);
    // Kept as a property for eventFilter(), which falls back to the standard hand when it is not
    // set.
    if (QFile::exists(cursorFile))
        TreeView3->setProperty("handCursor", cursorFile);
    // Outside, the page follows the chat pane's loading.
    if (m_o.outside)
        LoadLivePage();
}

// The chat pane, with the calendar Live Settings names while it is on.
void Form20::showChatPane()
{
    QString calendar = m_g.GmailAddress;
    // An empty address makes the chat page leave out its calendar link.
    if (!m_g.CalendarEnabled)
        calendar.clear();
    const QString chatPage = m_g.DataPath + QStringLiteral("/html/chat.htm");
    QDir().mkpath(m_g.DataPath + QStringLiteral("/html"));
    velorin::platform::PrivateSaveFile chat(chatPage);
    // Each step runs only if the one before succeeded, so a page that failed to open or write is
    // not committed. write() reports failure with -1.
    const bool written =
        chat.open(QIODevice::WriteOnly) &&
        chat.write(
            LiveChatPage(m_g.DataPath, LiveChatAddress(m_l->chatHost()), calendar).toUtf8()) >= 0 &&
        chat.commit();
    // Stage 2: the window is bound to the web server and online, the chat page comes next.
    if (!written)
        DebugTrace(QStringLiteral("Live load error at 2.  Descr: ") + chat.errorString());
    // Runs after a failed write as well; the failure is traced and does not stop the window.
    ShowLocalPage(*WebBrowser2, chatPage);
}

// Restores the stored place at the first show only; a window hidden and shown again stays where
// the operator left it.
void Form20::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    if (m_g.NoInit)
        return;
    QString key = QLatin1String(kDefaultLiveWindow);
    // Without a settings store the design place is used: top 500, left 500, width 8430 and height
    // 6500, all in twips.
    if (m_g.Settings)
        key = StoredSetting(*m_g.Settings, QStringLiteral("LiveWindow"), key);
    const QRect twips = ParseLiveWindowKey(key);
    PlaceFrame(this, QRect(TwipsToPixels(twips.x()), TwipsToPixels(twips.y()),
                           TwipsToPixels(twips.width()), TwipsToPixels(twips.height())));
}

void Form20::closeEvent(QCloseEvent *event)
{
    m_pane->stop();
    // A window never shown has no place worth keeping, and after a load error the stored one is
    // left untouched. Pixels are turned back into twips, the unit showEvent() reads.
    if (m_g.Settings && m_placed && !m_g.LoadErrorDetected) {
        const QRect r = FrameRect(this);
        StoreSetting(*m_g.Settings, QStringLiteral("LiveWindow"),
                     LiveWindowKey(QRect(r.x() * TwipsPerPixel, r.y() * TwipsPerPixel,
                                         r.width() * TwipsPerPixel, r.height() * TwipsPerPixel)));
    }
    // Both kinds of window go online in load(), but closing takes just the outside one offline.
    if (m_o.outside)
        m_l->setLiveOnline(false);
    // Answers still on their way would tune the radio or write to the status line of a closed
    // window.
    m_client->cancel();
    event->accept();
}

void Form20::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPanes();
}

// Puts the tree and the chat pane in a right-hand column of fixed width and gives the page the
// rest. A minimized window is skipped, so its panes keep their sizes.
void Form20::layoutPanes()
{
    if (isMinimized())
        return;
    const auto [top, s] = PlaceBars(*this, *CommandBars1, *StatusBar1);
    const int w = width(), h = height();
    const int paneWidth = std::max(0, w - TwipsToPixels(kTreeWidth));
    int treeHeight = TreeView3->height();
    // The tree takes what the bars and the chat pane leave, less 2 pixels. With h 500, top 25, s
    // 20 and a chat pane of 100 pixels it is 353 high; the chat pane then runs from 378 to 478,
    // just above the status bar at 480. In a window too low for this, the tree keeps its former
    // height.
    if (h - s - TwipsToPixels(kChatSize) > 0)
        treeHeight = h - 2 - s - TwipsToPixels(kChatSize) - top;
    TreeView3->setGeometry(paneWidth, top, TwipsToPixels(kTreeWidth), std::max(0, treeHeight));
    WebBrowser2->setGeometry(paneWidth, top + TreeView3->height(), TwipsToPixels(kTreeWidth),
                             TwipsToPixels(kChatSize));
    if (h - s > 0)
        m_page->setGeometry(0, top, paneWidth, h - top - s);
}

// Runs each time the window becomes active. The outside window does not reload here, since load()
// has already started its page.
void Form20::activate()
{
    // Without the web server the live list is not fetched anew; the page
    // still loads.
    if (!m_l->resetFlashCount(0))
        DebugTrace(QStringLiteral("Live activate error."));
    if (!m_o.outside)
        LoadLivePage();
}

// Counts instead of switching, because the uses overlap. A sync raises the count to 1, a page load
// meanwhile to 2 and back to 1, and the busy cursor stays until the sync's answer brings it to 0.
// Each busy(true) therefore needs exactly one busy(false).
void Form20::busy(bool on)
{
    m_busy += on ? 1 : -1;
    if (m_busy > 0)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

// Shows the text in the status line and traces it. The text stays until the next message or until
// a successful sync clears it.
void Form20::say(const QString &text)
{
    m_status->setText(text);
    DebugTrace(QStringLiteral("Live: ") + text);
}

QString Form20::statusText() const
{
    return m_status->text();
}

// An empty address blanks the pane, but m_requested keeps it as given, empty and not
// "about:blank".
void Form20::navigate(const QString &address)
{
    m_requested = address;
    m_pane->load(QUrl(address.isEmpty() ? QStringLiteral("about:blank") : address));
}

// Shows the current view. Outside, it merely blanks the pane, and paneLoaded() goes on to the real
// address once the blank page has loaded. Inside, the full site goes to openWeb() and the pane
// keeps its page.
void Form20::LoadLivePage()
{
    busy(true);
    if (m_o.outside) {
        navigate(QString());
    } else if (m_g.LiveSite.fullSite()) {
        m_l->openWeb(FullLiveSiteUrl(host(), m_watchedCall));
    } else {
        navigate(LivePageUrl(host(), m_watchedCall, m_g.LiveSite.panel(),
                             m_g.LiveSite.staticPages(), sessionId()));
    }
    busy(false);
}

// Second half of an outside load. The finished blank page has no "http" in its address, so the
// real page is requested; when that one finishes, the test ends the chain, which would otherwise
// load for ever.
void Form20::paneLoaded()
{
    if (!m_o.outside || m_pane->url().toString().contains(QLatin1String("http")))
        return;
    const QString address = m_g.LiveSite.fullSite()
                                ? FullLiveSiteUrl(host(), m_watchedCall)
                                : LivePageUrl(host(), m_watchedCall, m_g.LiveSite.panel(),
                                              m_g.LiveSite.staticPages(), sessionId());
    // An unknown panel stays blank rather than loading blank for ever.
    if (!address.isEmpty())
        navigate(address);
}

// Only stores the list; the red marks change when the next station list rebuilds the tree.
void Form20::cmnWeb_ChatUserList(const QString &List)
{
    m_chatUsers = List;
}

void Form20::cmnWeb_WebLiveDir(const QString &DirData)
{
    // Calls hold no markup: an error page is an error answer too.
    constexpr qsizetype kLongestList = 1 << 20;
    const std::optional<QStringList> users =
        DirData.contains(QLatin1Char('<')) || DirData.size() > kLongestList ? std::nullopt
                                                                            : LiveUsers(DirData);
    // An error answer leaves the previous stations and tree standing, and just its first 200
    // characters go to the trace.
    if (!users) {
        DebugTrace(QStringLiteral("LiveUserError: ") + DirData.left(200));
        return;
    }
    DebugTrace(QStringLiteral("LiveUsers: ") + m_g.UtcDateText + QLatin1Char(' ') +
               m_g.UtcTimeText + QLatin1Char('|') + DirData);
    m_liveUsers = *users;
    BuildLiveUserTree();
    // Lets the next timer tick ask for the chat users. An answer without ";" names no station, so
    // nothing is asked.
    if (DirData.contains(QLatin1Char(';')))
        m_usersListed = true;
}

// Fills the tree anew from m_liveUsers and selects the watched station again, since clearing loses
// the selection. If that station is no longer listed, nothing is selected.
void Form20::BuildLiveUserTree()
{
    // Restores the flag however the method is left, so later choices in the tree count again.
    const QScopedValueRollback building(m_buildingTree, true);
    TreeView3->clear();
    QTreeWidgetItem *selected = nullptr;
    for (const QString &call : std::as_const(m_liveUsers)) {
        auto *item = new QTreeWidgetItem(TreeView3, {call});
        QFont bold = item->font(0);
        bold.setBold(true);
        item->setFont(0, bold);
        const bool chat = IsChatUser(call, m_chatUsers);
        item->setForeground(0, chat ? QColor(Qt::red) : QColor(Qt::black));
        item->setToolTip(0, LiveUserTip(call, true, chat));
        if (call == m_g.LiveSite.watchedCall())
            selected = item;
    }
    TreeView3->sortItems(0, Qt::AscendingOrder);
    if (selected)
        TreeView3->setCurrentItem(selected);
}

// Shows a hand over a station and the normal cursor elsewhere. The event is passed on to the base
// class, so the tree still handles the move itself.
bool Form20::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TreeView3->viewport() && event->type() == QEvent::MouseMove) {
        const auto *move = static_cast<QMouseEvent *>(event);
        if (TreeView3->itemAt(move->position().toPoint())) {
            const QString file = TreeView3->property("handCursor").toString();
            const QPixmap picture(file);
            // A missing or unreadable cursor file gives a null picture, and the standard pointing
            // hand is used.
            TreeView3->viewport()->setCursor(picture.isNull() ? QCursor(Qt::PointingHandCursor)
                                                              : QCursor(picture));
        } else {
            TreeView3->viewport()->unsetCursor();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Makes the chosen station the watched one. m_watchedCall serves the page address and
// LiveSite.watch() serves the sync and the tree's selection, so both must be set, and before the
// page is loaded.
void Form20::nodeClicked(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString call = item->text(0);
    m_watchedCall = call.toLower();
    // The activity page is not a station's page, so choosing a station there returns to the status
    // panel.
    if (m_g.LiveSite.panel() == RadioPanel) {
        m_g.LiveSite.showPanel(StatusPanel);
        refreshChecks();
    }
    m_g.LiveSite.watch(call);
    SetFocusCallSign(m_g, call);
    LoadLivePage();
}

// Fetches a frequency or a live record and tunes the radio to it. With the activity page chosen,
// the frequency comes from the session's query; otherwise it comes from the watched station's
// record. m_syncing and the busy cursor last until the final answer.
void Form20::SyncMyRadio()
{
    // One sync at a time; a note on its way holds none back.
    if (m_syncing)
        return;
    m_syncing = true;
    m_client->setAccess(m_l->siteAccess());
    const SiteAccess &a = m_client->access();
    busy(true);
    if (m_g.LiveSite.panel() == RadioPanel) {
        m_client->Get(a.url(QStringLiteral("/programs/GetFreq.php?sid=") + sessionId()),
                      [this](const SiteAnswer &answer) {
                          busy(false);
                          m_syncing = false;
                          if (const std::optional<qint32> f = ActivityFrequency(answer.text())) {
                              TuneToActivityFrequency(m_g, *f);
                              m_status->clear();
                          } else {
                              say(QStringLiteral("No frequency came from VelorinLive; the radio "
                                                 "was left as it is."));
                          }
                          emit radioSynced();
                      });
        return;
    }
    // The station asked for: the operator may watch another before the answer.
    const QString call = m_g.LiveSite.watchedCall().toUpper();
    // Encoding keeps a call with a slash in one path segment: N0CALL/P is asked for as
    // /incoming/N0CALL%2FPflash.txt.
    const QString address =
        a.url(QStringLiteral("/incoming/") + QString::fromLatin1(QUrl::toPercentEncoding(call)) +
              QStringLiteral("flash.txt"));
    // An empty first answer is asked for once more, and the second is followed whatever it holds.
    // The busy state is not ended in between, because followFlash() ends it exactly once on either
    // path.
    m_client->Get(address, [this, address, call](const SiteAnswer &answer) {
        if (!answer.text().isEmpty()) {
            followFlash(call, answer.text());
            return;
        }
        m_client->Get(address,
                      [this, call](const SiteAnswer &again) { followFlash(call, again.text()); });
    });
}

// Common end of a station sync. The call is passed in for the message, as the watched station may
// have changed since the request.
void Form20::followFlash(const QString &call, const QString &answer)
{
    busy(false);
    m_syncing = false;
    const std::optional<LiveRecord> record = ParseLiveRecord(answer);
    // A record whose receive frequency is missing or reads as 0 must not reach the radio.
    // Frequencies are in 10 Hz units, so 14.074 MHz arrives as 1407400.
    if (!record || record->rxFrequency <= 0) {
        say(QStringLiteral("No live record of ") + call +
            QStringLiteral(" to follow; the radio was left as it is."));
    } else {
        FollowLiveRecord(m_g, *record, m_l->radio());
        m_status->clear();
    }
    // Sent after a failure too: it tells that the sync has ended, not that the radio was tuned.
    emit radioSynced();
}

// Asks for a note and sends it to the site; an empty text, as after a cancelled question, sends
// nothing.
void Form20::SiteNote()
{
    sNote = m_l->askNote();
    if (sNote.isEmpty())
        return;
    m_client->setAccess(m_l->siteAccess());
    SendStationNote(*m_client, sNote, [this](const QString &answer) { emit noteSent(answer); });
}

// Saves a picture of the page pane and looks up the recipient, then hands over to
// mailScreenCapture(). The file name is the same each time, so a second capture during the lookup
// would overwrite the picture about to be sent.
void Form20::EmailScreenCapture()
{
    // One capture mail at a time: its recipient may be looked up meanwhile.
    if (m_capturing)
        return;
    m_capturing = true;
    const auto tell = [this](const QString &text, const QString &title) {
        m_l->message(text, title);
    };
    const QString file = m_g.DataPath + QStringLiteral("/html/vllive.jpg");
    const QPixmap picture = m_page->grab();
    if (picture.isNull())
        DebugTrace(QStringLiteral("MyCapture error: the page pane has no picture to capture"));
    QString error;
    if (!stationweb::SaveCaptureJpeg(picture, file, &error)) {
        DebugTrace(QStringLiteral("SaveJPG error: ") + error);
        tell(QStringLiteral("The screen capture could not be saved (") + error +
                 QStringLiteral("); nothing was sent."),
             QStringLiteral("Velorin"));
        emit captureDone();
        return;
    }
    // Fixed before the lookup, so both questions concern the same station even if the operator
    // picks another meanwhile.
    const QString focus = GetFocusCallSign(m_g);
    // Asked twice, the second time anew; the window goes on meanwhile.
    const QPointer<Form20> self(this);
    m_l->emailAddress(focus, [self, focus, file](const QString &first) {
        if (!self)
            return;
        if (IsMailAddress(first.trimmed()))
            return self->mailScreenCapture(file, first.trimmed());
        // The second answer is passed on even when it is no address; mailScreenCapture() then asks
        // the operator.
        self->m_l->emailAddress(focus, [self, file](const QString &second) {
            if (self)
                self->mailScreenCapture(file, second.trimmed());
        });
    });
}

// Sends the saved picture, asking for the recipient if the given text has no "@". The address is
// taken by value because the operator's answer replaces it.
void Form20::mailScreenCapture(const QString &file, QString to)
{
    const LiveCaptureWording wording = CaptureWording(m_o.outside);
    // The failed address is offered for correction. A cancelled question gives no value, which
    // becomes an empty string and ends in the message below without a mail.
    if (!IsMailAddress(to))
        to = m_l->askText(QStringLiteral("Recipient's e-mail address not found. Please enter it "
                                         "below:"),
                          to)
                 .value_or(QString())
                 .trimmed();
    if (!IsMailAddress(to)) {
        m_l->message(QStringLiteral("Email address not found."), QStringLiteral("Velorin"));
        emit captureDone();
        return;
    }
    stationweb::CaptureMail mail;
    // The mail's answer may come after the window has closed.
    mail.inform = [self = QPointer<Form20>(this), title = wording.title](const QString &text) {
        if (!self)
            return;
        self->m_l->message(text, title);
        emit self->captureDone();
    };
    mail.send = [this](const QString &to, const QString &subject, const QString &body,
                       const QString &attachment, std::function<void(const QString &)> done) {
        m_l->sendMail(to, subject, body, attachment, std::move(done));
    };
    // Must come after both hooks are assigned and before the mail uses them.
    CheckHooksSet(mail);
    // Panel, frequency and time are read here, when the mail is put together, not when the picture
    // was taken.
    stationweb::SendCaptureMail(
        mail, {to, wording.subject,
               LiveCaptureBody(m_g.LiveSite.panel(),
                               FormatFrequency(m_g.Rig().lFrequency, m_g.FrequencyFormat),
                               m_g.UtcTimeText, m_g.MyName, m_g.MyCall, host()),
               file, wording.sent, wording.notSent});
}

} // namespace velorin::website
