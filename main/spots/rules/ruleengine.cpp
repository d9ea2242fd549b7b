#include "main/spots/rules/ruleengine.h"

#include "main/core/alertqueues.h"
#include "main/core/globals.h"
#include "main/core/storedtables.h"
#include "main/core/textencoders.h"
#include "main/core/tracelog.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/stationrules.h"
#include "main/radio/rigdesk.h"
#include "main/spots/rules/textmatch.h"
#include "main/spots/rules/workedcheck.h"

#include "platform/privatefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QSqlQuery>
#include <QtConcurrent/QtConcurrentRun>

namespace velorin::spots {

namespace {

constexpr qint64 kBulletinLifeSeconds = 86400;
// After a failed bulletin fetch, passes go on with the bulletin we have
// for this long before the service is asked again.
constexpr qint64 kBulletinRetrySeconds = 600;

// What the callsign control answers when the service has no bulletin.
bool IsNewsFailure(const QString &news)
{
    static const char *const failures[] = {"No DX News found", "No news found at Sendora",
                                           "ERROR: Please Retry (session timeout)"};
    if (news.trimmed().isEmpty())
        return true;
    for (const char *f : failures)
        if (news == QLatin1String(f))
            return true;
    return false;
}

QString ReadBulletin(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll());
}

} // namespace

RuleEngine::RuleEngine(Globals &g, const QuickFilterState &filter, AlertQueues &queues,
                       std::unique_ptr<Hooks> hooks, QObject *parent)
    : QObject(parent), m_g(g), m_queues(queues), m_hooks(std::move(hooks)),
      m_spotList(g, filter, queues)
{
    Q_ASSERT(m_hooks);
    connect(&m_spotList, &SpotListBuilder::awardCounted, this, &RuleEngine::awardCounted);
    // The next pass takes the rules as they are stored now.
    if (g.Tables)
        RereadWhenSaved(*g.Tables, StoredTable::NotifyRules, this, [this] { loadActiveRules(); });
}

RuleEngine::~RuleEngine()
{
    m_cancel = true;
    if (m_watcher)
        m_watcher->waitForFinished();
}

QString RuleEngine::loadActiveRules()
{
    DbConnection c(m_g.SpotListDb);
    QString error = c.errorText();
    m_rules = c.isOpen() ? LoadActiveRules(c.db(), m_g.NotifyRules.currentRuleProfile(), &error)
                         : ActiveRuleTable();
    // Rules that could not be read are no loaded rules, empty or not.
    m_rulesRead = c.isOpen() && error.isEmpty();
    return error;
}

bool RuleEngine::applySpotRules()
{
    m_g.SpotList->tell(SpotListState::BandSpotterSpots);
    if (!m_hooks->spotManagerLoaded())
        return false;
    if (running()) {
        // No pass inside another: this one runs when the current one ends.
        m_again = true;
        return true;
    }
    if (m_g.RulesSuspended)
        return false;
    if (!m_g.NotifyRules.spotNotify()) {
        if (!m_g.SpotList->hold())
            m_hooks->cleanUpSpots();
        return false;
    }
    if (m_rules.noRules() || m_spotList.query().sql.isEmpty())
        return false;
    if (!fetchBulletinFirst())
        start();
    return true;
}

void RuleEngine::listAfterStore()
{
    if (!running())
        m_spotList.build(m_g.SpotGrid.order());
}

bool RuleEngine::bulletinWanted() const
{
    // Only a rule the walk tests can ask for it: a switched-off rule never
    // reaches its worked condition.
    for (int r = 0; r < m_rules.upperRow(); ++r) {
        const QVariant key = m_rules.cell(r, rcol::WorkedKey);
        if (RuleCellTrue(m_rules.cell(r, rcol::RuleUsed)) &&
            RuleCellTrue(m_rules.cell(r, rcol::conditionUsed(9))) && WorkedKeyActive(key) &&
            (WorkedKeyFlags(key.toString()) & worked::Bulletin))
            return true;
    }
    return false;
}

QString RuleEngine::bulletinPath() const
{
    return QDir(m_g.DataPath).filePath(QStringLiteral("html/dx.txt"));
}

bool RuleEngine::bulletinStale() const
{
    const QFileInfo info(bulletinPath());
    // The spot information and the instant web page share the file and keep
    // a failed answer in it: that is no bulletin to wait a day on.
    return !info.exists() ||
           info.lastModified().secsTo(QDateTime::currentDateTime()) > kBulletinLifeSeconds ||
           IsNewsFailure(ReadBulletin(bulletinPath()));
}

bool RuleEngine::storeBulletin(const QString &news)
{
    // A failed fetch keeps the bulletin we have.
    if (IsNewsFailure(news))
        return false;
    const QString path = bulletinPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    velorin::platform::PrivateSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(news.toLocal8Bit()) < 0 || !out.commit()) {
        TraceAlways(QStringLiteral("DX news: the bulletin could not be kept in ") + path);
        // The passes test against it all the same.
        m_unsavedNews = news;
        return true;
    }
    m_unsavedNews.clear();
    return true;
}

bool RuleEngine::fetchBulletinFirst()
{
    if (!bulletinWanted() || !bulletinStale())
        return false;
    if (m_newsTried.isValid() &&
        m_newsTried.secsTo(QDateTime::currentDateTimeUtc()) < kBulletinRetrySeconds)
        return false;
    // The pass starts once the answer is in; the window thread never waits.
    m_newsBusy = true;
    QPointer<RuleEngine> self(this);
    const bool asked = m_hooks->dxNewsLater([self](const QString &news) {
        if (!self)
            return;
        self->m_newsBusy = false;
        // While the bulletin is still not fresh (the service failed, or the
        // file could not be written) the service is not asked again for a while.
        self->storeBulletin(news);
        self->m_newsTried = self->bulletinStale() ? QDateTime::currentDateTimeUtc() : QDateTime();
        self->m_again = false;
        self->applySpotRules();
    });
    if (asked)
        return true;
    m_newsBusy = false;
    return false;
}

QString RuleEngine::bulletinFor()
{
    if (!bulletinWanted())
        return {};
    // A bulletin its file could not keep stands until the file holds a fresh one.
    if (!m_unsavedNews.isEmpty() && bulletinStale())
        return m_unsavedNews;
    return ReadBulletin(bulletinPath());
}

void RuleEngine::start()
{
    RulePassInput in;
    in.rules = m_rules;
    in.nowUtc = QDateTime::currentDateTimeUtc();
    in.logbookPath = m_g.Log.path();
    in.bandPlanPath = m_g.BandPlanDb;
    in.currentLogName = m_g.Log.logName();
    const AllLogsFilter all = BuildAllLogsFilter(m_g.Log.allLogSelected(), m_g.Log.logName());
    in.allLogs = all.names;
    in.bulletin = bulletinFor();
    in.lookupSpotter = m_g.LookupSwitches.LookupSpotter();
    in.kilometres = m_g.KM;
    in.spotDestination = m_g.SpotDestination;
    in.phoneAlerts = m_g.PagerEnabled;
    in.packetConnected = m_g.Cluster->packetNodeConnected();
    in.externalPresent = m_g.Externals.present();
    in.trackerActive = m_g.DXTracker.active() && m_hooks->dxTracker();
    in.activeConnection = m_hooks->activeConnection();
    in.spotHold = m_g.SpotList->hold();
    in.frequencyFormat = m_g.FrequencyFormat;
    in.myCall = m_g.MyCall;
    in.announceQueueLength = m_queues.announcements().size();
    in.cancel = &m_cancel;
    m_cancel = false;
    const QString path = m_g.SpotListDb;
    m_watcher = std::make_unique<QFutureWatcher<RulePassOutcome>>();
    connect(m_watcher.get(), &QFutureWatcherBase::finished, this, &RuleEngine::finish);
    m_watcher->setFuture(QtConcurrent::run([path, in] {
        DbConnection c(path);
        if (!c.isOpen()) {
            RulePassOutcome o;
            o.error = c.errorText();
            return o;
        }
        QSqlQuery pragma(c.db());
        pragma.exec(QStringLiteral("PRAGMA busy_timeout = 5000"));
        // As the intake's writer: the commit does not wait for the disk.
        pragma.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
        return RunRulePass(c.db(), in);
    }));
}

void RuleEngine::finish()
{
    m_last = m_watcher->result();
    m_watcher.reset();
    // A hold that came while the pass ran stops it as one found at its start.
    if (m_last.completed && m_g.SpotList->hold())
        m_last.heldBack = true;
    if (m_last.completed)
        apply(m_last);
    else if (!m_last.error.isEmpty())
        DebugTrace(QStringLiteral("Rule pass: ") + m_last.error);
    // The list shows what the pass changed and the spots stored meanwhile.
    m_spotList.build(m_g.SpotGrid.order());
    emit passFinished(m_last.completed, m_last.heldBack);
    if (m_again) {
        m_again = false;
        applySpotRules();
    }
}

void RuleEngine::applyTracker(const RulePassOutcome &o, DXTrackerMeters *tracker)
{
    if (o.tracker.isEmpty())
        return;
    if (!tracker)
        return;
    tracker->ZOrder(1);
    const qint16 scanStart = tracker->GetScanPosition();
    for (const TrackerMark &t : o.tracker)
        tracker->SetMe(t.red, t.green, t.blue, t.marker, t.frequency, t.label, 0);
    if (m_g.SpotList->hold())
        return;
    tracker->ReDoMeters();
    // The focus call kept while no contact is entered, not one waiting for the log window.
    const qint16 meter = tracker->GetBinFromFrequency(m_g.Rig().lFrequency, m_g.focus().call());
    tracker->CurrentMeter(meter > 0 ? meter : scanStart, false);
}

void RuleEngine::apply(const RulePassOutcome &o)
{
    Globals &g = m_g;
    if (o.announceDestination)
        m_queues.announce(o.announce, AlertQueues::AnnounceDestination(*o.announceDestination));
    else
        m_queues.announce(o.announce);
    m_queues.queuePopups(o.popups);
    m_queues.queueMail(o.mailLines);
    if (o.folderCountsChanged)
        g.SpotList->tell(SpotListState::FolderCounts);
    for (const QString &line : o.packetLines)
        m_hooks->sendTextToTnc(line + QStringLiteral("\n\r"));
    for (const QString &query : o.webQueries)
        m_hooks->postMessage(g.WebClusterSendSpot, query);
    if (!o.externalText.isEmpty())
        emit externalSpotLines(o.externalText);
    for (const UploadSpot &u : o.uploads) {
        const SpotterFacts facts = m_hooks->spotterFacts(u.from, u.dx);
        m_hooks->postMessage(
            SpotUploadAddress(g.StationSiteHost, SpotUploadXml(u, facts, g.MyCall)), {});
    }
    DXTrackerMeters *tracker = g.DXTracker.active() ? m_hooks->dxTracker() : nullptr;
    applyTracker(o, tracker);
    if (o.tuneFrequency) {
        const QString focus = g.focus().latest(); // as it was before this tune
        radio::RigDesk(g).tune(*o.tuneFrequency); // tuned at the next frequency report
        if (tracker) {
            const qint16 meter = tracker->GetBinFromFrequency(*o.tuneFrequency, focus);
            if (meter > 0) {
                tracker->ReDoMeters();
                tracker->CurrentMeter(meter, false);
            }
            m_hooks->spotManagerToBack();
        }
        m_hooks->setFocusCall(o.tuneCall);
        g.SpotList->selectSpot(o.tuneCall);
    }
    if (!o.phoneText.isEmpty()) {
        DebugTrace(QStringLiteral("iPhone to be sent: ") + o.phoneText);
        pushSpotToPhone(o.phoneText);
    }
    if (!o.heldBack)
        m_hooks->cleanUpSpots();
    // As every alert mail: the spot pump sends it once a connection test answered.
    if (o.alertMailPending)
        m_queues.sendMailAfterTest();
}

void RuleEngine::pushSpotToPhone(const QString &alert)
{
    const QString dx = alert.section(QLatin1Char('|'), 0, 0);
    const QString picture = PhonePicture(m_hooks->photo(dx), m_hooks->abbreviation(dx),
                                         m_g.StationSiteHost, m_g.StationSiteHost);
    const QString address = PhonePushAddress(alert, m_g.MyCall, m_g.StationSiteHost, picture);
    if (address.isEmpty())
        return;
    m_hooks->postMessage(address, {});
    DebugTrace(QStringLiteral("iPhone push: ") + address);
}

} // namespace velorin::spots
