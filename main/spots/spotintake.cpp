#include "main/spots/spotintake.h"

#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/core/spotretest.h"
#include "main/core/timezones.h"
#include "main/core/tracelog.h"
#include "main/spots/clusterspotline.h"
#include "main/spots/spotlookups.h"
#include "main/spots/webspots.h"

#include <QElapsedTimer>
#include <QTimer>
#include <utility>

namespace velorin::spots {

namespace {

// The packet and telnet panes keep their newest text: once the pane and the
// new text reach the limit, the text before the last separator at or before
// the limit goes.
QString TrimmedPane(const QString &combined, QChar separator, qsizetype limit)
{
    if (combined.size() < limit)
        return combined;
    const qsizetype p = combined.lastIndexOf(separator, limit - 1);
    if (p <= 0)
        return combined;
    return combined.right(p);
}

// Drops the oldest whole lines until the text fits `limit`; the number of
// characters dropped.
qsizetype DropOldestLines(QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return 0;
    qsizetype cut = text.size() - limit;
    // On to the end of the line the cut falls in.
    while (cut < text.size() && text.at(cut) != QLatin1Char('\r') &&
           text.at(cut) != QLatin1Char('\n'))
        ++cut;
    while (cut < text.size() &&
           (text.at(cut) == QLatin1Char('\r') || text.at(cut) == QLatin1Char('\n')))
        ++cut;
    text.remove(0, cut);
    return cut;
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
           QStringLiteral("/programs/spot_out.php?id=") + QString::number(g.LastWebSpotNumber) +
           ServiceFilterText(g.SendoraSpotFilter);
}

SpotIntake::SpotIntake(Globals &g, std::unique_ptr<SpotStore> store, SpotLookups &lookups,
                       Hooks hooks, QObject *parent)
    : QObject(parent), m_g(g), m_store(std::move(store)), m_lookups(lookups),
      m_hooks(std::move(hooks)),
      m_rule(SpotDupeRule::fromSetting(
          GetSettingValue(SettingsStore::applicationName(), QStringLiteral("Settings"),
                          QStringLiteral("SpotDupeRule"), QString(kDefaultSpotDupeRule)))),
      m_lastRuleRun(QDateTime::currentDateTimeUtc())
{
    QString error;
    if (m_store && !m_store->open(&error))
        TraceAlways(QStringLiteral("Spot intake: ") + error);
    m_pump = new QTimer(this);
    m_pump->setTimerType(Qt::PreciseTimer);
    m_pump->setInterval(BusyPumpMs);
    connect(m_pump, &QTimer::timeout, this, &SpotIntake::tick);
    m_pump->start();
}

SpotIntake::~SpotIntake() = default;

void SpotIntake::setLastSpotUpdate(const QDateTime &t)
{
    m_g.LastSpotUpdate = t;
}

QString SpotIntake::paneText(Pane pane) const
{
    return m_panes[int(pane)];
}

void SpotIntake::showStatus(const QString &text)
{
    if (m_status == text)
        return;
    m_status = text;
    emit statusChanged(text);
}

void SpotIntake::appendPane(Pane pane, const QString &text)
{
    QString &backlog = pane == Pane::Packet ? m_packetBacklog : m_telnetBacklog;
    backlog += text;
    const QChar separator = pane == Pane::Packet ? QChar(10) : QChar(13);
    m_panes[int(pane)] = TrimmedPane(m_panes[int(pane)] + backlog, separator, kPaneLimit);
    backlog.clear();
    emit paneChanged(pane, m_panes[int(pane)]);
}

// --- Server events: they only collect. ---

void SpotIntake::bound(QString &text, const char *source)
{
    if (const qsizetype n = DropOldestLines(text, kHeldTextLimit)) {
        m_dropped += n;
        DebugTrace(QStringLiteral("Spot intake: %1 characters of older %2 text let go")
                       .arg(n)
                       .arg(QLatin1String(source)));
    }
}

void SpotIntake::DXFromNode(const QString &message)
{
    emit sourceSeen(Pane::Packet);
    m_packetBuffer += message;
    bound(m_packetBuffer, "packet");
    wake();
    if (!m_g.SpotHold)
        m_packetPending = true;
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
    m_telnetStaging += spot;
    bound(m_telnetStaging, "telnet");
    wake();
    // A batch goes on only whole, with at least one complete line, and only
    // when the previous one has been taken.
    if (!m_hold && !m_g.SpotHold && !m_telnetPending && telnetBatchDue() &&
        m_telnetStaging.contains(QChar(13))) {
        m_telnetPending = true;
        m_telnetBuffer += m_telnetStaging;
        m_telnetStaging.clear();
    }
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
    if (!m_g.SpotHold)
        m_webPending = true;
    if (page.at(0).unicode() != 0) {
        QString &pane = m_panes[int(Pane::Web)];
        pane = (WithoutBell(page) + pane).left(kWebPaneLimit);
        emit paneChanged(Pane::Web, pane);
    }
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
        } else
            showStatus(QStringLiteral("Not online"));
    }
    if (m_serviceTestWait) {
        m_serviceTestWait = false;
        if (status)
            m_fetchList = true;
        else
            showStatus(QStringLiteral("Not online"));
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
    auto picture = [this](int p) {
        if (m_hooks.connectionPicture)
            m_hooks.connectionPicture(p);
    };
    auto online = [this](bool on) {
        if (m_hooks.setWebConnectionStatus)
            m_hooks.setWebConnectionStatus(on);
    };
    switch (status) {
    case 1:
        showStatus(QStringLiteral("Looking up the IP address of the web cluster..."));
        m_responseDone = false;
        break;
    case 2:
        showStatus(QStringLiteral("Successfully found the IP address of the web cluster..."));
        picture(404);
        m_g.InternetOffline = false;
        online(true);
        break;
    case 3:
        showStatus(QStringLiteral("Connecting to the web cluster..."));
        break;
    case 4:
        showStatus(QStringLiteral("Connected to the web cluster..."));
        picture(404);
        break;
    case 5:
        showStatus(QStringLiteral("Sending a request to the web cluster..."));
        break;
    case 6:
        showStatus(QStringLiteral("Successfully sent the request."));
        break;
    case 7:
        if (!m_responseDone)
            showStatus(QStringLiteral("Receiving a response from the web cluster..."));
        break;
    case 9:
        showStatus(QStringLiteral("Disconnecting from the web cluster..."));
        break;
    case 10:
        showStatus(QStringLiteral("Disconnected from the web cluster."));
        m_serviceBusy = false;
        break;
    case 11:
        if (m_g.IgnoreInternetErrors)
            break;
        showStatus(QStringLiteral("An error occurred."));
        m_g.InternetOffline = true;
        m_stop = true;
        m_fetchPage = false;
        m_fetchList = false;
        online(false);
        picture(402);
        break;
    case 12:
        showStatus(QStringLiteral("Done"));
        m_serviceBusy = false;
        m_responseDone = true;
        break;
    case 100:
        showStatus(QStringLiteral("Web access cancelled."));
        m_stop = true;
        m_serviceBusy = false;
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
    m_g.SpotHold = hold;
    if (m_hooks.tncHold)
        m_hooks.tncHold(hold);
    // Released: everything held goes on at the next tick, in order.
    if (!hold) {
        wake();
        if (!m_webPages.isEmpty())
            m_webPending = true;
        if (!m_packetBuffer.isEmpty())
            m_packetPending = true;
    }
}

void SpotIntake::setStopped(bool stopped)
{
    m_stop = stopped;
}

void SpotIntake::getWebSpots()
{
    m_stop = false;
    m_webTestWait = true;
    m_g.WebSpotsDue = false;
    if (m_hooks.startConnectionTest)
        m_hooks.startConnectionTest();
}

void SpotIntake::getSendoraSpots()
{
    m_serviceBusy = true;
    m_stop = false;
    m_serviceTestWait = true;
    m_g.SendoraSpotsDue = false;
    if (m_hooks.startConnectionTest)
        m_hooks.startConnectionTest();
}

// --- The pump. ---

void SpotIntake::tick()
{
    if (m_g.ShuttingDown)
        return;
    if (!m_telnetStaging.isEmpty())
        TelnetDXSpot(QString());
    if (!m_userHold)
        m_hold = m_g.SpotHold;
    if (m_g.LastSpotUpdate.isValid()) {
        if (m_g.WindowHold) // the query pause of the rule editor and telnet hold
            m_g.LastSpotUpdate = QDateTime::currentDateTimeUtc();
        const bool anyAuto = m_g.WebClusterEnable || m_g.AutoWebUpdate || m_g.SendoraSpotEnable ||
                             m_g.AutoSendoraUpdate;
        if (!anyAuto && !m_serviceBusy) {
            showStatus(QStringLiteral("Auto Update disabled"));
        } else if (!m_serviceBusy) {
            const qint64 n = m_g.LastSpotUpdate.secsTo(QDateTime::currentDateTimeUtc()) / 60;
            if (n > 0)
                showStatus(
                    QStringLiteral("Spots queried ") + QString::number(n) +
                    (n == 1 ? QStringLiteral(" minute ago.") : QStringLiteral(" minutes ago.")));
        }
    }
    if (m_g.SpotHold || m_stop)
        return;
    if (m_packetPending) {
        queueClusterText(m_packetBuffer, QStringLiteral("Packet"));
        m_packetBuffer.clear();
        m_packetPending = false;
    }
    if (m_telnetPending && telnetBatchDue()) {
        queueClusterText(m_telnetBuffer, QStringLiteral("Telnet"));
        m_telnetBuffer.clear();
        m_telnetPending = false;
        m_g.IntervalSpotsDue = !m_g.UseInterval;
    }
    startWebRequests();
    mailRequests();
    if (m_webPending && !m_hold) {
        for (const QString &page : std::as_const(m_webPages))
            m_pageWork.push_back(page);
        m_webPages.clear();
        m_webPending = false;
        DebugTrace(QStringLiteral("Process DX Old"));
    }
    if (!m_webPages.isEmpty() && !m_g.SpotHold)
        m_webPending = true;
    workSlice();
    // A contact just logged: the notify rules test the call's spots again.
    if (!busy() && TakeSpotRetestRequest(m_g)) {
        m_lastRuleRun = QDateTime::currentDateTimeUtc();
        if (m_hooks.applyRules)
            m_hooks.applyRules();
        if (m_hooks.rebuildList)
            m_hooks.rebuildList();
        FinishSpotRetest(m_g);
    }
    if (m_lastRuleRun.secsTo(QDateTime::currentDateTimeUtc()) > 300 && !busy()) {
        m_lastRuleRun = QDateTime::currentDateTimeUtc();
        if (m_hooks.applyRules)
            m_hooks.applyRules();
        if (m_hooks.rebuildList)
            m_hooks.rebuildList();
    }
    // Nothing waiting: a look once a second until spots come in again.
    const bool waiting = !m_telnetStaging.isEmpty() || m_telnetPending || m_packetPending ||
                         m_webPending || !m_webPages.isEmpty() || m_fetchPage || m_sendMail ||
                         busy();
    if (const int wanted = waiting ? BusyPumpMs : IdlePumpMs; m_pump->interval() != wanted)
        m_pump->setInterval(wanted);
}

void SpotIntake::wake()
{
    if (m_pump && m_pump->interval() != BusyPumpMs)
        m_pump->start(BusyPumpMs);
}

void SpotIntake::startWebRequests()
{
    if (m_g.WebSpotsDue && m_g.AutoWebUpdate && m_g.WebClusterEnable && m_g.WebOnline && !m_hold)
        getWebSpots();
    if (m_g.SendoraSpotsDue && m_g.AutoSendoraUpdate && m_g.SendoraSpotEnable && m_g.WebOnline &&
        !m_hold && !m_serviceBusy)
        getSendoraSpots();
    if (m_fetchPage && !m_hold) {
        m_wideColumns = m_g.WebClusterURL.toLower().contains(QLatin1String("summit"));
        m_fetchPage = false;
        const QString address = m_oneShotAddress.isEmpty() ? m_g.WebClusterURL : m_oneShotAddress;
        m_oneShotAddress.clear();
        if (m_hooks.getWebClusterSpots)
            m_hooks.getWebClusterSpots(address);
        m_g.WebSpotsDue = false;
    }
    if (m_fetchList && !m_hold) {
        m_fetchList = false;
        const bool active = m_hooks.activeConnection && m_hooks.activeConnection();
        if (!active) {
            if (!m_g.IgnoreInternetErrors) {
                m_g.WebOnline = false;
                m_g.InternetOffline = true;
                if (m_hooks.connectionPicture)
                    m_hooks.connectionPicture(403);
                if (m_hooks.setWebConnectionStatus)
                    m_hooks.setWebConnectionStatus(false);
            }
            return;
        }
        const QString address = ServiceSpotListAddress(m_g);
        if (m_hooks.getSendoraSpots)
            m_hooks.getSendoraSpots(address);
        m_g.SendoraSpotsDue = false;
    }
}

void SpotIntake::mailRequests()
{
    if (m_sendMail) {
        m_sendMail = false;
        if (m_hooks.sendAlertMail)
            m_hooks.sendAlertMail();
    }
    if (std::exchange(m_g.AlertMailPending, false) && !m_g.AlertMailQueue.isEmpty()) {
        m_mailTestWait = true;
        if (m_hooks.startConnectionTest)
            m_hooks.startConnectionTest();
    }
}

void SpotIntake::queueClusterText(const QString &text, const QString &source)
{
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype end = text.indexOf(QChar(13), from);
        const qsizetype lf = text.indexOf(QChar(10), from);
        if (end < 0 || (lf >= 0 && lf < end))
            end = lf;
        const qsizetype stop = end < 0 ? text.size() : end;
        const QString line = text.mid(from, stop - from);
        if (!line.trimmed().isEmpty())
            m_clusterWork.push_back({line, source});
        from = stop + 1;
    }
}

bool SpotIntake::telnetBatchDue() const
{
    return !m_g.UseInterval || m_g.IntervalSpotsDue;
}

SpotStoreOptions SpotIntake::storeOptions() const
{
    SpotStoreOptions o;
    o.countyLookup = m_g.SpotWASCountyLookup;
    o.spotterAuto = m_g.SpotterAuto;
    o.lookupSpotter = m_g.LookupSpotter;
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
        spots.append(
            ClusterIncomingSpot(std::get<ClusterSpot>(parsed), work.source, m_rule, utcNow.date()));
    }
    if (spots.isEmpty())
        return 0;
    const StoreOutcome out = m_store->store(spots, m_lookups, storeOptions());
    if (!out.ok) {
        TraceAlways(QStringLiteral("Spots not stored: ") + out.error);
        return 0;
    }
    return out.stored;
}

int SpotIntake::storePage(const QString &page)
{
    const QDateTime utcNow = QDateTime::currentDateTimeUtc();
    const WebParseOutcome parsed = LooksLikeHtmlPage(page)
                                       ? WebPageSpots(page, m_rule, utcNow)
                                       : WebListSpots(page, m_wideColumns, m_rule, utcNow);
    for (const QString &why : parsed.rejected)
        TraceAlways(QStringLiteral("Web spot skipped, ") + why);
    m_g.LastWebSpotNumber = std::max(m_g.LastWebSpotNumber, parsed.highestServiceNumber);
    m_g.LastSpotUpdate = QDateTime::currentDateTimeUtc();
    if (parsed.spots.isEmpty())
        return 0;
    const StoreOutcome out = m_store->store(parsed.spots, m_lookups, storeOptions());
    if (!out.ok) {
        TraceAlways(QStringLiteral("Web spots not stored: ") + out.error);
        return 0;
    }
    return out.stored;
}

void SpotIntake::finishBatch(int stored)
{
    m_storedSinceRules += stored;
    m_storedTotal += stored;
    if (stored > 0)
        emit batchStored(stored);
    // The rules run once the burst is worked off, not per slice.
    if (busy() || m_storedSinceRules == 0 || m_hold)
        return;
    m_storedSinceRules = 0;
    m_lastRuleRun = QDateTime::currentDateTimeUtc();
    if (m_hooks.applyRules)
        m_hooks.applyRules();
    if (m_hooks.rebuildList)
        m_hooks.rebuildList();
}

} // namespace velorin::spots
