#include "main/spots/spotintake.h"

#include "main/core/eventloopturn.h"
#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/timezones.h"
#include "main/core/tracelog.h"
#include "main/spots/clusterspotline.h"
#include "main/spots/spotlookups.h"
#include "main/spots/webspots.h"

#include <QElapsedTimer>
#include <QScopedValueRollback>
#include <QTimer>
#include <utility>

namespace velorin::spots {

namespace {

// The packet and telnet panes keep their newest text: once the pane and the
// new text reach the limit, the text before the last separator at or before
// the limit goes; with no separator there (a line that never ends), the
// newest `limit` characters stay.
QString TrimmedPane(const QString &combined, QChar separator, qsizetype limit)
{
    if (combined.size() < limit)
        return combined;
    const qsizetype p = combined.lastIndexOf(separator, limit - 1);
    if (p <= 0)
        return combined.right(limit);
    return combined.right(p);
}

QString WithoutBell(QString text)
{
    text.remove(QChar(7));
    return text;
}

bool LooksLikeHtmlPage(const QString &page)
{
    return page.contains(QLatin1String("toptd")) ||
           page.contains(QLatin1String("ctl00_content_GridView2"));
}

} // namespace

QString ServiceFilterText(qint32 filter)
{
    if (filter <= 0)
        return {};
    static const char *const continents[] = {"", "NA", "SA", "EU", "AS", "AF", "OC", ""};
    QString out;
    if (const char *c = continents[filter & 7]; *c)
        out += QStringLiteral("&cont=") + QLatin1String(c);
    if (filter & 8)
        out += QStringLiteral("&spots=VLL");
    return out;
}

QString ServiceSpotListAddress(const Globals &g)
{
    return QStringLiteral("https://") + g.StationSiteHost +
           QStringLiteral("/programs/spot_out.php?id=") +
           QString::number(g.SpotList->lastWebSpotNumber()) +
           ServiceFilterText(g.SendoraSpotFilter);
}

SpotIntake::SpotIntake(Globals &g, InternetState &internet, std::unique_ptr<SpotStore> store,
                       SpotLookups &lookups, const LoadedRules &notifyRules,
                       std::unique_ptr<Hooks> hooks, QObject *parent)
    : QObject(parent), m_g(g), m_internet(internet), m_store(std::move(store)), m_lookups(lookups),
      m_notifyRules(notifyRules), m_hooks(std::move(hooks)),
      m_rule(SpotDupeRule::fromSetting(
          GetSetting(QStringLiteral("SpotDupeRule"), QString(kDefaultSpotDupeRule)))),
      m_lastRuleRun(QDateTime::currentDateTimeUtc())
{
    Q_ASSERT(m_hooks);
    QString error;
    if (m_store && !m_store->open(&error))
        TraceAlways(QStringLiteral("Spot intake: ") + error);
    m_lookups.tellLateAnswersTo(this);
    m_turn = new QTimer(this);
    m_turn->setSingleShot(true);
    m_turn->setInterval(0);
    connect(m_turn, &QTimer::timeout, this, &SpotIntake::tick);
    // The spot interval ran out at the main tick, or a logged contact asks
    // for its spots to be tested again: the next turn serves it.
    connect(m_g.SpotList.get(), &SpotListState::spotsDue, this, [this] {
        m_webDue = m_sendoraDue = m_intervalDue = true;
        wake();
    });
    connect(m_g.SpotList.get(), &SpotListState::retestAsked, this, [this] {
        m_retestDue = true;
        wake();
    });
    // The flags other windows set (hold, alert mail) are read once the
    // window thread has handled what woke it.
    // The minutes of the status text and the periodic rule run are read
    // from the clock in the same turns: the main tick wakes the thread
    // twice a second, so timers of their own would only add wake-ups.
    AfterEachEventLoopTurn(this, [this] { tick(); });
}

SpotIntake::~SpotIntake()
{
    m_lookups.tellLateAnswersTo(nullptr);
}

void SpotIntake::stationAnswered(const QString &call, const SpotLookups::Station &station)
{
    if (!m_store)
        return;
    QString error;
    const int changed = m_store->fillStation(call, station, m_lookups, storeOptions(), &error);
    if (changed < 0)
        TraceAlways(QStringLiteral("Callbook answer not stored: ") + error);
    else if (changed > 0)
        m_g.SpotList->tell(SpotListState::SpotsAddedElsewhere);
}

void SpotIntake::setLastSpotUpdate(const QDateTime &t)
{
    m_g.SpotList->setLastUpdate(t);
}

QString SpotIntake::paneText(Pane pane) const
{
    return m_panes[int(pane)];
}

void SpotIntake::showStatus(const QString &text)
{
    if (m_status == text)
        return;
    tellStatus(text);
}

void SpotIntake::tellStatus(const QString &text)
{
    m_status = text;
    emit statusChanged(text);
}

void SpotIntake::requestEnded()
{
    m_requestOut = false;
    followWaitPointer();
}

void SpotIntake::serviceRequestEnded()
{
    // Nothing was asked for, so no response will end it: the next interval
    // may ask again.
    m_serviceBusy = false;
    requestEnded();
}

void SpotIntake::followWaitPointer()
{
    const bool shown = m_requestOut || busy();
    if (shown != m_waitPointer) {
        m_waitPointer = shown;
        emit waitPointerChanged(shown);
    }
}

void SpotIntake::appendPane(Pane pane, const QString &text)
{
    QString &backlog = pane == Pane::Packet ? m_packetBacklog : m_telnetBacklog;
    backlog += text;
    const QChar separator = pane == Pane::Packet ? QChar(10) : QChar(13);
    QString &shown = m_panes[int(pane)];
    shown = TrimmedPane(shown + backlog, separator, kPaneLimit);
    // Windows add the new text and keep as much as the pane, so a chunk
    // costs its own size, not the pane's.
    emit paneAppended(pane, backlog, shown.size());
    backlog.clear();
}

// --- Server events: they only collect. ---

QStringList SpotIntake::waitingLines(Pane source) const
{
    const LineSource &from = lineSource(source);
    return QStringList(from.lines.begin(), from.lines.end());
}

void SpotIntake::takeText(Pane source, const QString &text)
{
    LineSource &to = lineSource(source);
    // Counted as they came, with a line end of two characters.
    for (QString &line : TakeLines(to.partial, text)) {
        to.characters += line.size() + 2;
        to.lines.push_back(std::move(line));
    }
    // What waits long (held, stopped) keeps its newest whole lines.
    qsizetype dropped = 0;
    while (to.characters > kHeldTextLimit && !to.lines.empty()) {
        dropped += to.lines.front().size() + 2;
        to.characters -= to.lines.front().size() + 2;
        to.lines.pop_front();
    }
    if (to.partial.size() > kHeldTextLimit) {
        dropped += to.partial.size();
        to.partial.clear();
    }
    if (dropped > 0) {
        m_dropped += dropped;
        DebugTrace(
            QStringLiteral("Spot intake: %1 characters of older %2 text let go")
                .arg(dropped)
                .arg(source == Pane::Packet ? QLatin1String("packet") : QLatin1String("telnet")));
    }
}

void SpotIntake::queueLines(Pane source)
{
    LineSource &from = lineSource(source);
    const QString name =
        source == Pane::Packet ? QStringLiteral("Packet") : QStringLiteral("Telnet");
    for (QString &line : from.lines)
        m_clusterWork.push_back({std::move(line), name});
    from.lines.clear();
    from.characters = 0;
}

void SpotIntake::DXFromNode(const QString &message)
{
    emit sourceSeen(Pane::Packet);
    takeText(Pane::Packet, message);
    // Held text waits for the next packet line after the hold, or for the
    // window's own release.
    if (!m_g.SpotList->hold())
        m_packetPending = true;
    wake();
}

void SpotIntake::ShowDXFromNode(const QString &message)
{
    DXFromNode(message);
}

void SpotIntake::RawDataFromNode(const QString &message)
{
    if (message.isEmpty() || message.at(0).unicode() == 0)
        return;
    appendPane(Pane::Packet, WithoutBell(message));
}

void SpotIntake::TelnetData(const QString &response)
{
    if (m_g.ShuttingDown || m_telnetBacklog.size() > 10000)
        return;
    if (response.isEmpty() || response.at(0).unicode() == 0)
        return;
    appendPane(Pane::Telnet, WithoutBell(response));
}

void SpotIntake::TelnetDXSpot(const QString &spot)
{
    if (m_g.ShuttingDown)
        return;
    emit sourceSeen(Pane::Telnet);
    takeText(Pane::Telnet, spot);
    wake();
}

void SpotIntake::WebData(const QString &text)
{
    if (m_g.ShuttingDown || text.isEmpty())
        return;
    QString page = text;
    page.replace(QLatin1Char('"'), QLatin1Char(' '));
    // Every page is kept, in the order it came, also while held: the newest
    // ones, up to the limit.
    m_webPages.append(page);
    wake();
    qsizetype held = 0;
    for (const QString &p : std::as_const(m_webPages))
        held += p.size();
    while (held > kHeldPagesLimit && m_webPages.size() > 1) {
        held -= m_webPages.constFirst().size();
        m_dropped += m_webPages.constFirst().size();
        DebugTrace(QStringLiteral("Spot intake: an older web page let go"));
        m_webPages.removeFirst();
    }
    // A held page waits for the pump unseen and untraced.
    if (m_g.SpotList->hold())
        return;
    m_webPending = true;
    m_webGateUntold = true;
    // A page that starts with a NUL waits for the pump, unshown and untraced.
    if (page.at(0).unicode() == 0)
        return;
    QString &pane = m_panes[int(Pane::Web)];
    pane = (WithoutBell(page) + pane).left(kWebPaneLimit);
    emit paneChanged(Pane::Web, pane);
    DebugTrace(QStringLiteral("Got DX spots from nimbrel"));
}

void SpotIntake::PingSuccess(bool status)
{
    if (m_g.ShuttingDown)
        return;
    if (m_webTestWait) {
        m_webTestWait = false;
        if (status) {
            m_fetchPage = true;
            wake();
        } else {
            tellStatus(QStringLiteral("Not online"));
            requestEnded();
        }
    }
    if (m_serviceTestWait) {
        m_serviceTestWait = false;
        if (status) {
            m_fetchList = true;
            wake();
        } else {
            tellStatus(QStringLiteral("Not online"));
            serviceRequestEnded();
        }
    }
    // A failed test leaves the queued mail for the next request.
    if (m_mailTestWait) {
        m_mailTestWait = false;
        if (status) {
            m_sendMail = true;
            wake();
        }
    }
}

void SpotIntake::WebResponse(short status)
{
    if (m_g.ShuttingDown)
        return;
    auto picture = [this](int p) { emit connectionPicture(p); };
    auto online = [this](bool on) { m_hooks->setWebConnectionStatus(on); };
    switch (status) {
    case 1:
        tellStatus(QStringLiteral("Looking up the IP address of the web cluster..."));
        m_responseDone = false;
        break;
    case 2:
        tellStatus(QStringLiteral("Successfully found the IP address of the web cluster..."));
        picture(404);
        m_internet.setOffline(false);
        online(true);
        break;
    case 3:
        tellStatus(QStringLiteral("Connecting to the web cluster..."));
        break;
    case 4:
        tellStatus(QStringLiteral("Connected to the web cluster..."));
        picture(404);
        break;
    case 5:
        tellStatus(QStringLiteral("Sending a request to the web cluster..."));
        break;
    case 6:
        tellStatus(QStringLiteral("Successfully sent the request."));
        break;
    case 7:
        if (!m_responseDone)
            tellStatus(QStringLiteral("Receiving a response from the web cluster..."));
        break;
    case 9:
        tellStatus(QStringLiteral("Disconnecting from the web cluster..."));
        break;
    case 10:
        tellStatus(QStringLiteral("Disconnected from the web cluster."));
        m_serviceBusy = false;
        requestEnded();
        break;
    case 11:
        if (m_g.IgnoreInternetErrors)
            break;
        tellStatus(QStringLiteral("An error occurred."));
        m_internet.setOffline(true);
        m_stop = true;
        m_fetchPage = false;
        m_fetchList = false;
        online(false);
        picture(402);
        requestEnded();
        break;
    case 12:
        tellStatus(QStringLiteral("Done"));
        m_serviceBusy = false;
        m_responseDone = true;
        requestEnded();
        break;
    case 100:
        tellStatus(QStringLiteral("Web access cancelled."));
        m_stop = true;
        m_serviceBusy = false;
        requestEnded();
        break;
    default:
        break;
    }
}

// --- Window commands. ---

void SpotIntake::setUserHold(bool hold)
{
    m_userHold = hold;
    m_hold = hold;
    m_g.SpotList->setHold(hold);
    m_hooks->tncHold(hold);
    // Released: everything held goes on at the next turn, in order.
    if (!hold) {
        wake();
        if (!m_webPages.isEmpty())
            m_webPending = true;
        if (!m_packet.lines.empty())
            m_packetPending = true;
    }
}

void SpotIntake::windowLoaded()
{
    m_stop = false;
    m_userHold = false;
    wake();
}

void SpotIntake::setStopped(bool stopped)
{
    m_stop = stopped;
    if (!stopped)
        wake();
}

void SpotIntake::getWebSpots()
{
    m_stop = false;
    m_webTestWait = true;
    m_webDue = false;
    m_hooks->startConnectionTest();
}

void SpotIntake::getSendoraSpots()
{
    // The busy flag keeps a due list from asking again until this request
    // ends; the list stops being due only once it is asked for.
    m_serviceBusy = true;
    m_stop = false;
    m_serviceTestWait = true;
    m_hooks->startConnectionTest();
}

// --- The pump. ---

void SpotIntake::tick()
{
    // A turn never runs inside another (a slice's store may let events run).
    if (m_g.ShuttingDown || m_ticking)
        return;
    const QScopedValueRollback<bool> ticking(m_ticking, true);
    if (!m_userHold)
        m_hold = m_g.SpotList->hold();
    if (m_g.SpotList->lastUpdate().isValid()) {
        if (m_g.SpotList->windowHold()) // the query pause of the rule editor and telnet hold
            m_g.SpotList->setLastUpdate(QDateTime::currentDateTimeUtc());
        const bool anyAuto = m_g.WebClusterEnable || m_g.AutoWebUpdate || m_g.SendoraSpotEnable ||
                             m_g.AutoSendoraUpdate;
        if (!anyAuto && !m_serviceBusy) {
            showStatus(QStringLiteral("Auto Update disabled"));
        } else if (!m_serviceBusy) {
            const qint64 n = (QDateTime::currentMSecsSinceEpoch() -
                              m_g.SpotList->lastUpdate().toMSecsSinceEpoch()) /
                             60000;
            // The text is made again only when its minutes moved on or
            // another text took its place.
            if (n > 0 && (n != m_queried.minutes || m_status != m_queried.text)) {
                m_queried = {n, QStringLiteral("Spots queried ") + QString::number(n) +
                                    (n == 1 ? QStringLiteral(" minute ago.")
                                            : QStringLiteral(" minutes ago."))};
                showStatus(m_queried.text);
            }
        }
    }
    if (m_g.SpotList->hold() || m_stop)
        return;
    if (m_packetPending) {
        queueLines(Pane::Packet);
        m_packetPending = false;
    }
    // Telnet lines go on as one batch, or once per automatic interval
    // under "UseInterval".
    if (!m_telnet.lines.empty() && !m_hold && telnetBatchDue()) {
        queueLines(Pane::Telnet);
        m_intervalDue = !m_g.UseInterval;
    }
    startWebRequests();
    mailRequests();
    // Web text waits whole while no notify rule is loaded; a later turn
    // takes it once the rules are there.
    if (m_webPending && !m_hold && m_notifyRules.rulesLoaded()) {
        for (const QString &page : std::as_const(m_webPages))
            m_pageWork.push_back(page);
        m_webPages.clear();
        m_webPending = false;
        DebugTrace(QStringLiteral("Process DX Old"));
    } else if (m_webPending && !m_hold && std::exchange(m_webGateUntold, false) &&
               std::any_of(m_webPages.cbegin(), m_webPages.cend(),
                           [](const QString &p) { return !LooksLikeHtmlPage(p); })) {
        // A list that waits for the rules is told once as a run that ended
        // early, with nothing worked out yet.
        UpdateUtcTime(m_g);
        for (const QString &line : WebListErrorTrace(QString(), 1, IncomingSpot{}, m_g.UtcYear))
            DebugTrace(line);
    }
    if (!m_webPages.isEmpty() && !m_g.SpotList->hold())
        m_webPending = true;
    workSlice();
    // A contact just logged: the notify rules test the call's spots again.
    if (!busy() && std::exchange(m_retestDue, false))
        runRules();
    // The rules again after a while without a run, so that conditions on a
    // spot's age take effect.
    if ((QDateTime::currentMSecsSinceEpoch() - m_lastRuleRun.toMSecsSinceEpoch()) / 1000 >
            kRuleRunSeconds &&
        !busy())
        runRules();
    followWaitPointer();
    // The rest of a burst in the next turn, once the loop has served the
    // window's own events.
    if (busy())
        wake();
}

void SpotIntake::mailWaiting()
{
    m_mailWaiting = true;
    wake();
}

void SpotIntake::wake()
{
    if (!m_turn->isActive())
        m_turn->start();
}

void SpotIntake::runRules()
{
    m_lastRuleRun = QDateTime::currentDateTimeUtc();
    m_hooks->applyRules();
    m_hooks->rebuildList();
}

void SpotIntake::startWebRequests()
{
    if (m_webDue && m_g.AutoWebUpdate && m_g.WebClusterEnable && m_internet.online() && !m_hold)
        getWebSpots();
    if (m_sendoraDue && m_g.AutoSendoraUpdate && m_g.SendoraSpotEnable && m_internet.online() &&
        !m_hold && !m_serviceBusy)
        getSendoraSpots();
    if (m_fetchPage && !m_hold) {
        m_wideColumns = m_g.SpotManager.WebClusterURL().toLower().contains(QLatin1String("summit"));
        m_fetchPage = false;
        const QString address =
            m_oneShotAddress.isEmpty() ? m_g.SpotManager.WebClusterURL() : m_oneShotAddress;
        m_oneShotAddress.clear();
        m_requestOut = true;
        m_hooks->getWebClusterSpots(address);
        m_webDue = false;
    }
    if (m_fetchList && !m_hold) {
        m_fetchList = false;
        const bool active = m_hooks->activeConnection();
        if (!active) {
            if (!m_g.IgnoreInternetErrors) {
                m_internet.setOnline(false);
                emit connectionPicture(403);
                m_hooks->setWebConnectionStatus(false);
            }
            serviceRequestEnded();
            return;
        }
        const QString address = ServiceSpotListAddress(m_g);
        m_requestOut = true;
        m_hooks->getSendoraSpots(address);
        m_sendoraDue = false;
    }
}

void SpotIntake::mailRequests()
{
    if (m_sendMail) {
        m_sendMail = false;
        m_hooks->sendAlertMail();
    }
    if (std::exchange(m_mailWaiting, false)) {
        m_mailTestWait = true;
        m_hooks->startConnectionTest();
    }
}

bool SpotIntake::telnetBatchDue() const
{
    return !m_g.UseInterval || m_intervalDue;
}

SpotStoreOptions SpotIntake::storeOptions() const
{
    SpotStoreOptions o;
    o.countyLookup = m_g.LookupSwitches.SpotWASCountyLookup();
    o.spotterAuto = m_g.LookupSwitches.SpotterAuto();
    o.lookupSpotter = m_g.LookupSwitches.LookupSpotter();
    o.kilometres = m_g.KM;
    o.myCall = m_g.MyCall;
    o.frequencyFormat = m_g.FrequencyFormat;
    return o;
}

void SpotIntake::workSlice()
{
    if (m_working || !busy())
        return;
    m_working = true;
    followWaitPointer();
    UpdateUtcTime(m_g);
    QElapsedTimer clock;
    clock.start();
    int stored = 0;
    while (busy() && clock.elapsed() < kSliceMs) {
        if (!m_clusterWork.empty()) {
            stored += storeClusterLines(kLinesPerBatch);
        } else {
            const QString page = m_pageWork.front();
            m_pageWork.pop_front();
            stored += storePage(page);
        }
    }
    m_working = false;
    // A batch worked off gives the window its normal pointer back, a
    // request still out included.
    if (!busy())
        m_requestOut = false;
    followWaitPointer();
    finishBatch(stored);
}

void SpotIntake::drain()
{
    while (busy())
        workSlice();
}

int SpotIntake::storeClusterLines(int maxLines)
{
    const QDateTime utcNow = QDateTime::currentDateTimeUtc();
    QList<IncomingSpot> spots;
    QStringList lines, tails;
    for (int i = 0; i < maxLines && !m_clusterWork.empty(); ++i) {
        const ClusterLine work = m_clusterWork.front();
        m_clusterWork.pop_front();
        const auto parsed = ParseClusterSpotLine(work.line, utcNow);
        if (const auto *rejected = std::get_if<LineRejected>(&parsed)) {
            if (rejected->garbled)
                TraceAlways(QStringLiteral("Spot line skipped (") + rejected->reason +
                            QStringLiteral("): ") + work.line.left(200));
            continue;
        }
        const ClusterSpot &spot = std::get<ClusterSpot>(parsed);
        spots.append(ClusterIncomingSpot(spot, work.source, m_rule, utcNow.date()));
        lines << work.line;
        tails << spot.tail;
    }
    if (spots.isEmpty())
        return 0;
    const StoreOutcome out = m_store->store(spots, m_lookups, storeOptions());
    if (!out.ok) {
        TraceAlways(QStringLiteral("Spots not stored: ") + out.error);
        DebugTrace(ClusterErrorTrace(out, lines, tails));
        return 0;
    }
    return out.stored;
}

QString ClusterErrorTrace(const StoreOutcome &outcome, const QStringList &lines,
                          const QStringList &tails)
{
    // The batch as a whole (its start or its end), the duplicate key of a
    // spot, or the writing of its row.
    int stage = 1;
    QString label = lines.join(QLatin1Char(' ')).left(200);
    if (const int i = outcome.failedSpot; i >= 0 && i < lines.size()) {
        stage = outcome.progress >= 13 ? 15 : 9;
        label = stage == 15 ? QStringLiteral("get lon: ") + lines.at(i) : tails.value(i);
    }
    return QStringLiteral("Telnet/Packet Processing error: ") + QString::number(stage) +
           QLatin1Char(' ') + label + QLatin1Char(' ') + outcome.error;
}

QStringList WebListErrorTrace(const QString &description, int progress, const IncomingSpot &last,
                              int utcYear)
{
    const QString err = QStringLiteral("err: ") + description;
    return {QStringLiteral("DXSM Spot Old error: ") + description + QStringLiteral("  iErr=") +
                QString::number(progress),
            QStringLiteral("mlongtime: ") + QString::number(qint64(last.longTime)),
            err,
            QStringLiteral("z year: ") + QString::number(utcYear),
            err,
            QStringLiteral("webdate: ") + last.dateText,
            err,
            QStringLiteral("w time: ") + last.timeText,
            err};
}

int SpotIntake::storePage(const QString &page)
{
    const QDateTime utcNow = QDateTime::currentDateTimeUtc();
    const WebParseOutcome parsed = LooksLikeHtmlPage(page)
                                       ? WebPageSpots(page, m_rule, utcNow)
                                       : WebListSpots(page, m_wideColumns, m_rule, utcNow);
    for (const QString &why : parsed.rejected)
        TraceAlways(QStringLiteral("Web spot skipped, ") + why);
    // The service's spots count as had once they are stored: a batch rolled
    // back is asked for again by the next request.
    const auto counted = [this, &parsed] {
        m_g.SpotList->setLastWebSpotNumber(
            std::max(m_g.SpotList->lastWebSpotNumber(), parsed.highestServiceNumber));
    };
    m_g.SpotList->setLastUpdate(QDateTime::currentDateTimeUtc());
    if (parsed.spots.isEmpty()) {
        if (QString error; !m_store->emptyStage(&error))
            TraceAlways(QStringLiteral("Web spots not staged: ") + error);
        counted();
        m_pageRunEnded = true;
        return 0;
    }
    const StoreOutcome out = m_store->store(parsed.spots, m_lookups, storeOptions());
    if (!out.ok) {
        TraceAlways(QStringLiteral("Web spots not stored: ") + out.error);
        // A list's run that breaks off tells how far it came and the values
        // it worked out last, those of its last spot, when tracing is on.
        if (!LooksLikeHtmlPage(page))
            for (const QString &line :
                 WebListErrorTrace(out.error, out.progress, parsed.spots.constLast(), m_g.UtcYear))
                DebugTrace(line);
        return 0;
    }
    counted();
    m_pageRunEnded = true;
    return out.stored;
}

void SpotIntake::finishBatch(int stored)
{
    m_storedSinceRules += stored;
    m_storedTotal += stored;
    if (stored > 0)
        emit batchStored(stored);
    emit batchEnded();
    // The rules run once the burst is worked off, not per slice.
    if (busy() || (m_storedSinceRules == 0 && !m_pageRunEnded) || m_hold)
        return;
    m_storedSinceRules = 0;
    m_pageRunEnded = false;
    runRules();
}

} // namespace velorin::spots
