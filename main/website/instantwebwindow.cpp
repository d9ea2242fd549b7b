/*
 * Shows a toolbar, a call box and an embedded browser, and writes a set of local HTML pages about
 * one call into the html folder. A new call first loads the intro page; the end of that load
 * requests a build, and the 200 ms timer runs it once the look-up is idle. The build gathers
 * m_data, writes the pages from it and loads the personal page. News, spot comments and weather
 * may arrive later, so their handlers compare the call they were asked for with m_data.Call before
 * touching the pages.
 */
#include "main/website/instantwebwindow.h"

#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/bararrangement.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/website/dialogcontrols.h"
#include "main/website/webpane.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

namespace velorin::website {

namespace {

// One toolbar button: `id` is the number the command table routes on, and `name` becomes the
// action's object name.
struct Command
{
    int id;
    const char *name;
    const char *caption;
    QStyle::StandardPixmap icon;
};

// Buttons in toolbar order. 1022 is routed too but has no button: the Return key in the call box
// runs it.
constexpr Command kCommands[] = {
    {1021, "tbFocusCall", "Focus Call", QStyle::SP_DialogYesButton},
    {1023, "tbLookUp", "Look Up", QStyle::SP_FileDialogContentsView},
    {1024, "tbBack", "Back", QStyle::SP_ArrowBack},
    {1025, "tbForward", "Forward", QStyle::SP_ArrowForward},
    {1026, "tbStop", "Stop", QStyle::SP_BrowserStop},
    {1027, "tbRefresh", "Refresh", QStyle::SP_BrowserReload},
    {1028, "tbWeather", "Weather", QStyle::SP_DriveNetIcon},
};

} // namespace

// The order matters: the toolbar actions must be in m_commands before RefreshCallBox, which
// reaches refreshEnabled, and the browser must exist before the intro page is loaded. The timer
// starts last, when the state that tick reads is set up.
Form7::Form7(Globals &g, std::unique_ptr<InstantWebLinks> links,
             std::unique_ptr<CallDataSource> source, Options options, QWidget *parent)
    : QWidget(parent), m_g(g), m_l(std::move(links)), m_source(std::move(source)), m_o(options)
{
    routeCommands();
    Q_ASSERT(m_l && m_source);
    setObjectName(m_o.outside ? QStringLiteral("Form80") : QStringLiteral("Form7"));
    setAttribute(Qt::WA_DeleteOnClose);
    MarkPassesItsOwnKeyReleases(*this);

    CommandBars1 = Named<QToolBar>(this, "CommandBars1");
    // Focus Call is added ahead of the loop so that the call box stands directly after it; the
    // loop then finds this action under 1021 and only completes it, while it creates the other
    // six.
    m_commands.insert(1021, CommandBars1->addAction(QStringLiteral("Focus Call")));
    m_callBox = new QLineEdit(CommandBars1);
    m_callBox->setObjectName(QStringLiteral("txtCall"));
    m_callBox->setMaximumWidth(140);
    CommandBars1->addWidget(m_callBox);
    for (const Command &c : kCommands) {
        QAction *a = m_commands.value(c.id);
        if (!a)
            a = CommandBars1->addAction(QLatin1String(c.caption));
        a->setObjectName(QLatin1String(c.name));
        a->setProperty("commandId", c.id);
        a->setIcon(style()->standardIcon(c.icon));
        m_commands.insert(c.id, a);
        const int id = c.id;
        connect(a, &QAction::triggered, this,
                [this, id] { RunOrReportCommand(*this, m_commandTable, id); });
    }
    connect(m_callBox, &QLineEdit::returnPressed, this, [this] { execute(1022); });
    connect(m_callBox, &QLineEdit::textEdited, this, [this](const QString &text) {
        // setText puts the cursor at the end, so its place is kept and restored for edits in the
        // middle of the call. setText does not emit textEdited, so this handler does not call
        // itself.
        if (text != text.toUpper()) {
            const int at = m_callBox->cursorPosition();
            m_callBox->setText(text.toUpper());
            m_callBox->setCursorPosition(at);
        }
    });

    WebPaneOptions pane;
    // The pages carry callbook and site texts: they may not read local files
    // beyond their own links.
    pane.generatedPages = true;
    m_browser = CreateWebPane(this, pane);
    WebBrowser1 = m_browser->widget();
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // The success flag is dropped: a failed load counts as a finished one, so a build is still
    // requested after it.
    m_browser->setLoadFinished([this](bool) { navigationComplete(); });

    StatusBar1 = Named<QStatusBar>(this, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    // The first panel takes the spare width and shows progress; the second shows the data source,
    // the third the map key.
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(StatusBar1);
        StatusBar1->addWidget(m_panels[i], i == 0 ? 1 : 0);
    }

    // The keyboard sink: takes the focus so local pages' keys reach the window.
    Text1 = Named<QLineEdit>(this, "Text1");
    Text1->setGeometry(-10000 / TwipsPerPixel, 0, 10, 10);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_barFrame = BarFrame(this, CommandBars1, WebBrowser1);
    layout->addWidget(m_barFrame, 1);
    RestoreBarArrangement(*m_barFrame, m_g.Settings.get(), QStringLiteral("IWP"));
    applyLargeButtons();
    layout->addWidget(StatusBar1);

    QDir().mkpath(htmlFolder());
    // A first run has no intro page yet.
    if (!QFile::exists(htmlFolder() + QStringLiteral("/intro.htm")))
        WritePageFile(htmlFolder() + QStringLiteral("/intro.htm"), IntroPage());
    resize(9672 / TwipsPerPixel, 6330 / TwipsPerPixel);
    setCaptionFor(GetFocusCallSign(m_g));
    RefreshCallBox();
    ClearPageData(m_data, m_weather);
    // Both flags are reset before the load starts, since the end of this intro page's load is what
    // requests the first build.
    m_buildRequested = false;
    m_navigationSeen = false;
    ShowPage(htmlFolder() + QStringLiteral("/intro.htm"));

    Timer1 = Named<QTimer>(this, "Timer1");
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &Form7::tick);
    Timer1->start();
    // Lets eventFilter see the browser's keys.
    WebBrowser1->installEventFilter(this);
    connect(new ActivationWatch(this), &ActivationWatch::activated, this, &Form7::Form_Activate);
    m_keyPreview = new WindowKeyPreview(this, *this);
    refreshEnabled();
}

Form7::~Form7() = default;

QString Form7::htmlFolder() const
{
    return m_g.DataPath + QStringLiteral("/html");
}

QAction *Form7::command(int id) const
{
    return m_commands.value(id);
}

// Panels count from 1 here: 1 gives m_panels[0], and a number outside 1 to 3 gives an empty text.
QString Form7::statusText(int panel) const
{
    return panel >= 1 && panel <= 3 ? m_panels[panel - 1]->text() : QString();
}

void Form7::setCaptionFor(const QString &call)
{
    setWindowTitle(call + QStringLiteral(" Instant Web Page"));
    // The frame around the window (its sub-window or top-level host) shows it.
    if (QWidget *host = parentWidget();
        host && (host->inherits("QMdiSubWindow") || host->isWindow()))
        host->setWindowTitle(windowTitle());
}

// Repeated calls with the same state do nothing, so StartIntroPage and ShowPage may both turn it
// on and one busy(false) ends it. After an intro page it stays on until the build is done or Stop
// is pressed.
void Form7::busy(bool on)
{
    if (on == m_busy)
        return;
    m_busy = on;
    if (on)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void Form7::ShowPage(const QString &path)
{
    busy(true);
    navigate(path);
}

// Loads without the busy pointer, for reloads that no later step would end with busy(false).
void Form7::navigate(const QString &path)
{
    m_browser->stop();
    m_browser->load(QUrl::fromLocalFile(path));
}

// A call needs at least three characters and no "*": "K1" and "K1A*" are refused, "K1A" passes.
bool Form7::qualifies(const QString &call) const
{
    return call.size() >= 3 && !call.contains(QLatin1Char('*'));
}

// While a contact is in progress the box keeps its own text, only upper-cased; otherwise it takes
// the focus call, or is emptied when that does not qualify. The result goes into the history, even
// when empty, so the history has an entry from the constructor on.
void Form7::RefreshCallBox()
{
    QString text;
    if (m_g.focus().contactInProgress())
        text = m_callBox->text().toUpper();
    else if (qualifies(m_g.focus().call()))
        text = m_g.focus().call();
    m_callBox->setText(text);
    AddToHistory(text);
}

// Only a repeat of the last entry is skipped; an older call may appear again. m_historyIndex
// counts from 1, and a new entry goes to the end and becomes current: with three entries and index
// 2, adding a fourth gives index 4.
void Form7::AddToHistory(const QString &call)
{
    if (!m_history.isEmpty() && m_history.last() == call)
        return;
    m_history.append(call);
    m_historyIndex = int(m_history.size());
    refreshEnabled();
}

// Index 1 is the oldest entry, so Back is off there; an index equal to the size is the newest, so
// Forward is off. With a single entry both are off.
void Form7::refreshEnabled()
{
    m_commands.value(1024)->setEnabled(m_historyIndex != 1);
    m_commands.value(1025)->setEnabled(m_historyIndex != m_history.size());
}

// Starts the cycle for a call without building anything: the flags are reset first, so the end of
// this load makes navigationComplete request a build, which tick then runs. `call` only sets the
// caption; the build picks its own call through pageCall.
void Form7::StartIntroPage(const QString &call)
{
    WritePageFile(htmlFolder() + QStringLiteral("/intro.htm"), IntroPage());
    busy(true);
    m_buildRequested = false;
    m_navigationSeen = false;
    setCaptionFor(call);
    ShowPage(htmlFolder() + QStringLiteral("/intro.htm"));
}

void Form7::navigationComplete()
{
    // Only the first load after an intro start requests a build. The personal page that the build
    // itself shows also ends up here, and without this check it would request the next build,
    // without end.
    if (!m_navigationSeen) {
        m_buildRequested = true;
        m_navigationSeen = true;
    }
    // Starts the two-tick wait again, so a build comes no sooner than one full timer interval
    // after the latest load.
    m_tickCount = 0;
    m_panels[1]->setText(m_source->dataSource());
    emit pageLoaded(m_browser->url());
}

// The call that tick compares with m_lastBuiltCall. It also remembers the last qualifying focus
// call and returns that while the focus call is empty, so clearing the focus does not look like a
// change of call.
QString Form7::candidateCall()
{
    const QString held = m_g.focus().call();
    if (qualifies(held))
        m_lastGoodFocusCall = held;
    if (!m_g.focus().contactInProgress() || m_useHeldFocusCall) {
        if (held.isEmpty())
            return m_lastGoodFocusCall;
        return qualifies(held) ? held : QString();
    }
    return m_g.focus().latest();
}

// The call the pages are built for. It chooses as candidateCall does, but an empty focus call
// gives an empty result here, not the last good one.
QString Form7::pageCall() const
{
    if (!m_g.focus().contactInProgress() || m_useHeldFocusCall)
        return qualifies(m_g.focus().call()) ? m_g.focus().call() : QString();
    return m_g.focus().latest();
}

void Form7::tick()
{
    // A timeout that arrives while a build is still running must not start a second one over the
    // same m_data.
    if (m_building)
        return;
    const QString candidate = candidateCall();
    // No request, or a look-up still running, sets the count back to 0, so the two ticks must
    // follow each other without a break.
    if (!m_buildRequested || m_g.wasLookup().busy()) {
        m_tickCount = 0;
    } else if (++m_tickCount >= 2) {
        m_tickCount = 0;
        // Provisional: BuildPagesForCall replaces it with the call it really used.
        m_lastBuiltCall = candidate;
        DebugTrace(QStringLiteral("Looking up: ") + candidate);
        BuildPagesForCall();
        m_buildRequested = false;
        m_panels[0]->setText(QStringLiteral("Done"));
        // Focus Call's override lasts for one build. The candidate is then stored as the latest
        // call, so that with a contact in progress the next tick finds the call just built and
        // does not start over.
        m_useHeldFocusCall = false;
        m_g.focus().setLatest(candidate);
    }
    // Follows a changed call by starting a new cycle, but not while a requested build is counting
    // its ticks.
    if (candidate != m_lastBuiltCall && m_g.focus().webPageFollows() && m_tickCount == 0 &&
        !candidate.isEmpty() && !m_g.wasLookup().busy() && m_callDataWaiting) {
        // m_lastBuiltCall changes only when the build runs, so without clearing this flag each
        // tick until then would load the intro page again.
        m_callDataWaiting = false;
        AddToHistory(candidate);
        StartIntroPage(candidate);
        RefreshCallBox();
    }
    // The option changed in Program Settings: the bar follows within a tick.
    if (m_largeButtonsApplied != m_g.ButtonText)
        applyLargeButtons();
}

void Form7::applyLargeButtons()
{
    // Large buttons carry their captions beside the pictures, as the main
    // window's bars do.
    m_largeButtonsApplied = m_g.ButtonText;
    CommandBars1->setToolButtonStyle(m_largeButtonsApplied ? Qt::ToolButtonTextBesideIcon
                                                           : Qt::ToolButtonIconOnly);
}

// Uses the same data path as htmlFolder, so that the page builders and the files written here
// agree on the html folder.
PageFrame Form7::pageFrame() const
{
    PageFrame f = m_l->frame();
    f.dataFolder = m_g.DataPath;
    return f;
}

void Form7::BuildPagesForCall()
{
    m_building = true;
    const QString call = pageCall();
    {
        // Lives to the end of this block, so the activity is over before m_building is cleared and
        // pagesBuilt is emitted.
        const InstantWebActivity::Build build(m_g.instantWeb());
        PageFrame frame = pageFrame();
        GatherInputs in;
        in.liveActive = frame.liveActive;
        in.orlimbActive = frame.orlimbActive;
        in.contactEntryActive = m_g.focus().contactInProgress();
        in.focusCall = GetFocusCallSign(m_g);
        const PersonalInputs personal = m_l->personal();
        in.showBio = personal.showBio;
        in.km = personal.km;
        in.utcOffsetHours = m_g.TimeZone.utcOffsetHours();
        in.nowLocal = QDateTime::currentDateTime();
        in.dataFolder = m_g.DataPath;
        in.frequencyStyle = m_g.FrequencyFormat;
        const LateCallData late = GatherInstantWebData(m_data, call, in, *m_source);
        if (!late.mapKey.isEmpty())
            m_panels[2]->setText(late.mapKey);
        m_lastBuiltCall = call;
        BuildAllPages(frame);
        AskLateCallData(late);
        ShowPage(htmlFolder() + QStringLiteral("/iPersonal.htm"));
        m_panels[0]->setText(QStringLiteral("Done"));
        busy(false);
    }
    m_building = false;
    emit pagesBuilt(call);
}

// The builders take m_data by non-const reference, and LocationLine may cut CountryName at its
// first colon, so an earlier page can change what later ones show; keep the order in mind when
// adding one. An abbreviation without a factbook row is cleared first, so no page uses it.
void Form7::BuildAllPages(PageFrame &frame)
{
    frame.country = LookUpFactbookRow(m_g.WorldFactsDb, m_data.CountryAbbreviation);
    if (!frame.country.found)
        m_data.CountryAbbreviation.clear();
    LocateFactbookFiles(frame, m_data.CountryAbbreviation);
    WritePersonalPage(frame, true);
    const QString folder = htmlFolder();
    if (frame.localFactbookMaps || frame.serviceActive())
        WritePageFile(folder + QStringLiteral("/iMaps.htm"), MapsPage(m_data, frame));
    WritePageFile(folder + QStringLiteral("/iLink.htm"),
                  LinksPage(m_data, frame, m_l->homeAddress()));
    WritePageFile(folder + QStringLiteral("/iCountry.htm"), CountryPage(m_data, frame));
    // Written first as a stand-by, so the previous call's weather is not shown while an answer is
    // pending or when weather is turned off.
    WritePageFile(folder + QStringLiteral("/iWeather.htm"), WeatherNotFoundPage(m_data, frame));
    if (m_g.ShowWeather)
        UpdateWeatherPage(frame, false);
}

// Used by the build and by later rewrites. `speak` is true only for the build, so a rewrite for a
// new clip count or late news does not announce the same texts again.
void Form7::WritePersonalPage(const PageFrame &frame, bool speak)
{
    PersonalInputs personal = m_l->personal();
    personal.notes = CallNotes(m_g.Log.path(), m_data.Call);
    personal.thanks = m_l->thanks(m_data.Call);
    if (personal.showGoogleMap) {
        personal.latitude = m_source->get("GetDXLatitude", m_data.Call);
        personal.longitude = m_source->get("GetDXLongitude", m_data.Call);
    }
    QStringList spoken;
    WritePageFile(htmlFolder() + QStringLiteral("/iPersonal.htm"),
                  PersonalPage(m_data, frame, personal, &spoken));
    if (speak)
        for (const QString &text : spoken)
            m_l->speak(text);
}

void Form7::ClipCountHeard(const QString &call, qint32 count)
{
    // During a build the count is the one the build takes.
    if (m_building || call != m_data.Call || m_lastBuiltCall != call || count == m_data.ClipCount)
        return;
    m_data.ClipCount = count;
    WritePersonalPage(countryFrame(), false); // said once, with the build
    ReloadIfShown(QStringLiteral("iPersonal.htm"));
}

// Works out the country part afresh from m_data, for rewrites that happen after the build's own
// frame is gone.
PageFrame Form7::countryFrame() const
{
    PageFrame f = pageFrame();
    f.country = LookUpFactbookRow(m_g.WorldFactsDb, m_data.CountryAbbreviation);
    LocateFactbookFiles(f, m_data.CountryAbbreviation);
    return f;
}

void Form7::ReloadIfShown(const QString &page)
{
    // Nothing waits for a page written again later: the pointer stays as it is.
    if (m_browser->url().fileName().compare(page, Qt::CaseInsensitive) == 0)
        navigate(htmlFolder() + QLatin1Char('/') + page);
}

// The answers can come after the window has been closed and deleted, so the handlers hold it
// through a QPointer and carry the call and data folder as copies.
void Form7::AskLateCallData(const LateCallData &late)
{
    const QString call = m_data.Call;
    const QString dataFolder = m_g.DataPath;
    QPointer<Form7> self(this);
    // An answer for a call whose pages were built again meanwhile only
    // keeps what outlives the pages.
    if (late.news)
        m_source->dxNewsLater([self, call, dataFolder](const QString &news) {
            IwpCallData kept;
            kept.Call = call;
            IwpCallData &d = self && self->m_data.Call == call ? self->m_data : kept;
            KeepDxNews(d, dataFolder, news);
            // Past this point `d` is m_data, which is possible only when `self` is not null.
            if (&d == &kept)
                return;
            self->WritePersonalPage(self->countryFrame(), false);
            self->ReloadIfShown(QStringLiteral("iPersonal.htm"));
        });
    if (late.spotComments)
        m_source->spotCommentsLater(call, [self, call, dataFolder](const QString &comments) {
            if (!self || self->m_data.Call != call)
                return;
            KeepSpotComments(self->m_data, dataFolder, comments);
            self->ReloadIfShown(QStringLiteral("iPersonal.htm"));
        });
}

// Fetches at once when offline or when the source does not answer weather later; otherwise the
// same `write` runs on the answer. It holds its own copy of `frame`, as the caller's may be gone
// by then. With `show` the page is brought up and the busy pointer ends; without it, it is only
// reloaded if already on view.
void Form7::UpdateWeatherPage(const PageFrame &frame, bool show)
{
    const PersonalInputs personal = m_l->personal();
    if (!m_l->offline())
        m_source->get("SetWeatherSourceSite", QStringLiteral("tgsv"));
    const QString call = m_data.Call;
    const bool km = personal.km;
    QPointer<Form7> self(this);
    const auto write = [self, call, km, frame, show] {
        // Pages built for another call meanwhile keep their own weather.
        if (!self || self->m_data.Call != call)
            return;
        self->m_weather = FetchWeatherValues(call, km, self->m_l->offline(), *self->m_source);
        const QString page = self->htmlFolder() + QStringLiteral("/iWeather.htm");
        WritePageFile(page, WeatherPage(self->m_data, frame, self->m_weather, km));
        if (show) {
            self->ShowPage(page);
            self->busy(false);
        } else {
            self->ReloadIfShown(QStringLiteral("iWeather.htm"));
        }
    };
    if (m_l->offline() || !m_source->answersLater().weather)
        write();
    else
        m_source->weatherLater(call, write);
}

void Form7::FetchWeatherNow()
{
    UpdateWeatherPage(countryFrame(), true);
}

void Form7::routeCommands()
{
    CommandTable &t = m_commandTable;
    t.route(1021, [this](int) {
        // Set before the cycle starts, so that candidateCall and pageCall take the focus call even
        // with a contact in progress.
        m_useHeldFocusCall = true;
        StartIntroPage(m_g.focus().call());
        RefreshCallBox();
    });
    t.route({1022, 1023}, [this](int) {
        const QString typed = m_callBox->text().toUpper();
        SetFocusCallSign(m_g, typed);
        // With a contact in progress the typed text is used as it stands; otherwise the focus call
        // is read back and must qualify.
        const QString call = m_g.focus().contactInProgress()
                                 ? typed
                                 : (qualifies(m_g.focus().call()) ? m_g.focus().call() : QString());
        AddToHistory(call);
        StartIntroPage(call);
        RefreshCallBox();
    });
    t.route(1024, [this](int) {
        // The index stays at 1 or above and counts from 1, the list from 0: from index 3 it goes
        // to 2 and reads entry 1, the second call. No page is started here; tick sees the changed
        // focus call and follows it.
        m_historyIndex = std::max(1, m_historyIndex - 1);
        if (!m_history.value(m_historyIndex - 1).isEmpty())
            SetFocusCallSign(m_g, m_history.value(m_historyIndex - 1));
        m_g.focus().setWebPageFollows(true);
        refreshEnabled();
    });
    t.route(1025, [this](int) {
        m_historyIndex = std::min(int(m_history.size()), m_historyIndex + 1);
        // A marker that matches no upper-case call, so tick sees a difference even if the call
        // reached is the one built last.
        m_lastBuiltCall = QStringLiteral("xyzzy");
        if (!m_history.value(m_historyIndex - 1).isEmpty())
            SetFocusCallSign(m_g, m_history.value(m_historyIndex - 1));
        refreshEnabled();
    });
    t.route(1026, [this](int) {
        busy(false);
        m_l->stopWeb();
    });
    t.route(1027, [this](int) {
        m_l->forgetLastLookups();
        // Forgets the built call along with the look-ups, so the same call counts as new.
        m_lastBuiltCall.clear();
        const QString call = m_g.focus().contactInProgress()
                                 ? m_g.focus().latest()
                                 : (qualifies(m_g.focus().call()) ? m_g.focus().call() : QString());
        StartIntroPage(call);
        RefreshCallBox();
    });
    t.route(1028, [this](int) {
        m_panels[0]->setText(QStringLiteral("Getting weather..."));
        busy(true);
        if (m_l->offline()) {
            if (m_l->askConnect()) {
                m_l->connect();
            } else {
                busy(false);
            }
        } else if (m_g.ShowWeather) {
            FetchWeatherNow();
        }
    });
}

bool Form7::execute(int id)
{
    return m_commandTable.execute(id);
}

// The window may have been put into its host after the caption was set, so the title is passed on
// again when it is shown.
void Form7::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (QWidget *host = parentWidget();
        host && (host->inherits("QMdiSubWindow") || host->isWindow()))
        host->setWindowTitle(windowTitle());
}

void Form7::Form_Activate()
{
    // Only the first activation moves the focus to the key sink; later ones leave it where the
    // user had it.
    if (std::exchange(m_firstActivation, false))
        Text1->setFocus();
}

// Loading and the timer are stopped before the close is accepted, since the window deletes itself
// on closing. The bar layout is kept under the same "IWP" key the constructor restores from.
void Form7::closeEvent(QCloseEvent *event)
{
    m_browser->stop();
    m_l->stopWeb();
    Timer1->stop();
    KeepBarArrangement(*m_barFrame, m_g.Settings.get(), QStringLiteral("IWP"));
    if (m_g.Settings && !m_g.NoInit) {
        // The state is judged on the window itself when it is top-level, otherwise on its parent,
        // and is stored only when neither minimized nor maximized.
        const QWidget *frame = window() == this ? this : parentWidget();
        const bool normal =
            frame && !(frame->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
        if (normal)
            StoreSetting(*m_g.Settings, QStringLiteral("InstantWebWindowState"),
                         QStringLiteral("0"));
    }
    event->accept();
}

bool Form7::windowKeyPressed(QKeyEvent &event)
{
    // A web page keeps its own keys.
    if (onWebPage())
        return false;
    if ((event.modifiers() & Qt::ControlModifier) && !inCallBox()) {
        if (event.key() == Qt::Key_A) {
            SelectAllPage();
            return true;
        }
        if (event.key() == Qt::Key_C) {
            m_browser->trigger(WebPaneAction::Copy);
            return true;
        }
    }
    // Escape clears the page's selection and is still handed on, unlike Ctrl+A and Ctrl+C above,
    // which end here.
    if (event.key() == Qt::Key_Escape)
        m_browser->trigger(WebPaneAction::Unselect);
    return m_l->keyPressed(event);
}

bool Form7::windowKeyReleased(QKeyEvent &event)
{
    // Every release is handed on from here, a web page's too, and only from
    // here: the window is marked, so the main window does not hand it again.
    if (onWebPage())
        return m_l->keyReleased(event);
    if ((event.modifiers() & Qt::ControlModifier) && !inCallBox()) {
        if (event.key() == Qt::Key_C || event.key() == Qt::Key_X)
            m_browser->trigger(WebPaneAction::Copy);
        else if (event.key() == Qt::Key_A)
            SelectAllPage();
    }
    return m_l->keyReleased(event);
}

bool Form7::inCallBox() const
{
    // The call box selects, copies and cuts its own text.
    return m_keyPreview->keyTarget() == m_callBox;
}

bool Form7::onWebPage() const
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == WebBrowser1 || WebBrowser1->isAncestorOf(focus)) &&
           m_browser->url().toString().contains(QStringLiteral("http"));
}

// Qt sends ShortcutOverride ahead of the key press itself, so moving the focus at this moment
// makes the press arrive at Text1. The event is not consumed.
bool Form7::eventFilter(QObject *watched, QEvent *event)
{
    // A key typed into a local page goes to the window's own handlers.
    if (event->type() == QEvent::ShortcutOverride && watched == WebBrowser1 &&
        !m_browser->url().toString().contains(QStringLiteral("http")))
        Text1->setFocus();
    return QWidget::eventFilter(watched, event);
}

void Form7::CopySelection()
{
    m_browser->trigger(WebPaneAction::Copy);
}

void Form7::SelectAllPage()
{
    // The engine's page selects only while it has the focus.
    WebBrowser1->setFocus();
    m_browser->trigger(WebPaneAction::SelectAll);
}

} // namespace velorin::website
