// The spot road as the operator meets it: cluster lines from a node on
// 127.0.0.1 through the web server, the spot intake, the spot table and the
// notify rules to rows of the DX Spot Manager's list, at 100 lines a second,
// against the same lines stored by the intake with no window (the baseline).
// Each figure is the time from a line's arrival from the web server to its
// row in the window's list (to its stored row for the baseline): the median
// and the worst of the burst.
#include "benchspotlist.h"
#include "benchspotlookups.h"
#include "main/core/alertqueues.h"
#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/core/settingsstore.h"
#include "main/spots/manager/spotlistmodel.h"
#include "main/spots/manager/spotmanager.h"
#include "main/spots/manager/tests/testspotservices.h"
#include "main/spots/rules/quickfilterstate.h"
#include "main/spots/rules/ruleengine.h"
#include "main/spots/spotintake.h"
#include "main/spots/spotstore.h"
#include "main/spots/tests/testintakehooks.h"
#include "main/spots/tests/testrulehooks.h"
#include "netservers/nimbrel/nimbrelserver.h"
#include "netservers/tests/testservers.h"
#include "qtbenchmain.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace velorin;
using namespace velorin::spots;

namespace {

constexpr int kLines = 300; // a burst of three seconds
constexpr int kLineGapMs = 1000 / 100;
constexpr int kListSpots = 2000; // already in the list when the burst starts
constexpr int kRules = 20;
constexpr int kBurstWaitMs = 10000;

QString CallOf(int line)
{
    return QStringLiteral("Q%1AB%2").arg(line % 10).arg(line);
}

QByteArray LineOf(int line)
{
    const QByteArray call = CallOf(line).toLatin1();
    return "DX de W" + QByteArray::number(line % 10) + "XY:" + QByteArray(6, ' ') +
           QByteArray::number(14000 + line % 300) + ".0  " + call.leftJustified(13, ' ') +
           QByteArray("cq contest").leftJustified(31, ' ') + "1234Z FN31\r\n";
}

// A spot list of `kListSpots` spots and `kRules` colour rules of profile
// "Bench", switched on.
QString MakeSpotList(const QString &path)
{
    MakeBenchSpotList(
        path, kListSpots,
        QStringLiteral("INSERT INTO spots (dx, frequency, freqstr, note, \"from\", webtime, "
                       "webdate, source, band, mode, continent, dxcc, dxccnumber, \"index\", "
                       "Foldername, tested, priority) VALUES (?, ?, ?, 'cq', 'QQ9ZZ', '1200', "
                       "'17 Dec', 'Telnet', 20, 'CW', 'EU', 'Entity', 100, ?, 'Inbox', 1, 0)"),
        [](int i) {
            const int frequency = 1400000 + (i % 3000) * 10;
            return QVariantList{QStringLiteral("K%1ZZ%2").arg(i % 10).arg(i), frequency,
                                QString::number(frequency / 100.0, 'f', 2),
                                QStringLiteral("old%1").arg(i)};
        });
    static const char *const continents[] = {"EU", "NA", "AS", "OC", "SA", "AF"};
    InsertBenchRows(path,
                    QStringLiteral("INSERT INTO response (RuleName, RuleUsed, RuleNumber, AndOr, "
                                   "Expansion4, Used0, Condition0, Used1, Condition1, Action0, "
                                   "ColorNumber) VALUES (?, 1, ?, 1, 'Bench', ?, ?, ?, ?, 1, ?)"),
                    kRules, [](int r) {
                        return QVariantList{QStringLiteral("Rule %1").arg(r),
                                            r,
                                            r % 2 == 0,
                                            QStringLiteral("Q%1*").arg(r % 10),
                                            r % 2 == 1,
                                            QLatin1String(continents[r % 6]),
                                            0x10101 * r};
                    });
    return path;
}

// The cluster node in a thread of its own, sending one line every 10 ms
// once started, and keeping when it sent each.
class Node
{
public:
    explicit Node(const QElapsedTimer &clock) : m_clock(clock), m_sent(kLines, 0)
    {
        m_thread.start();
        m_home.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &m_home,
            [this] {
                m_node = std::make_unique<velorin::testing::TestClusterNode>();
                m_pace = std::make_unique<QTimer>();
                m_pace->setTimerType(Qt::PreciseTimer);
                m_pace->setInterval(kLineGapMs);
                QObject::connect(m_pace.get(), &QTimer::timeout, [this] {
                    if (m_next >= kLines) {
                        m_pace->stop();
                        return;
                    }
                    m_sent[size_t(m_next)] = m_clock.nsecsElapsed();
                    m_node->send(LineOf(m_next++));
                });
                m_port = m_node->port();
            },
            Qt::BlockingQueuedConnection);
    }
    ~Node()
    {
        QMetaObject::invokeMethod(
            &m_home,
            [this] {
                m_pace.reset();
                m_node.reset();
            },
            Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    quint16 port() const { return m_port; }
    bool hasClient() const
    {
        bool has = false;
        QMetaObject::invokeMethod(
            const_cast<QObject *>(&m_home), [this, &has] { has = m_node->hasClient(); },
            Qt::BlockingQueuedConnection);
        return has;
    }
    void start()
    {
        QMetaObject::invokeMethod(&m_home, [this] { m_pace->start(); });
    }
    // Read once the node is done with them.
    std::vector<qint64> sentTimes() const
    {
        std::vector<qint64> out;
        QMetaObject::invokeMethod(
            const_cast<QObject *>(&m_home), [this, &out] { out = m_sent; },
            Qt::BlockingQueuedConnection);
        return out;
    }

private:
    const QElapsedTimer &m_clock;
    QThread m_thread;
    QObject m_home;
    std::unique_ptr<velorin::testing::TestClusterNode> m_node;
    std::unique_ptr<QTimer> m_pace;
    std::vector<qint64> m_sent;
    int m_next = 0;
    quint16 m_port = 0;
};

// One burst through the road; the latencies of its lines in milliseconds.
class Burst
{
public:
    explicit Burst(bool withWindow)
    {
        m_g.SpotListDb = MakeSpotList(m_dir.filePath(QStringLiteral("SpotList.db")));
        m_g.Log.setPath(m_dir.filePath(QStringLiteral("Logbook.db")));
        m_g.DataPath = m_dir.path();
        m_g.TimeZone.useOffset(0);
        m_g.NotifyRules.chooseProfile(QStringLiteral("Bench"));
        m_g.NotifyRules.setSpotNotify(true);
        m_g.Settings =
            std::make_shared<SettingsStore>(m_dir.filePath(QStringLiteral("Velorin.ini")),
                                            platform::DataProtection::Backend::KeyFileOnly);
        QFile ini(m_dir.filePath(QStringLiteral("Nimbrel.ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Settings]\nHttpTimeoutSeconds=2\n");
        ini.close();
        netservers::NimbrelSetup setup;
        setup.folders = {m_dir.path(), m_dir.filePath(QStringLiteral("Logs"))};
        setup.settingsPath = ini.fileName();
        m_web = std::make_unique<netservers::clsWeb>(setup);
        velorin::spots::fakes::TestIntakeHooks hooks;
        if (withWindow) {
            m_rules = std::make_unique<RuleEngine>(
                m_g, m_filter, m_queues, std::make_unique<velorin::spots::fakes::TestRuleHooks>());
            m_rules->loadActiveRules();
            m_rules->buildSpotListQuery(0);
            RuleEngine *rules = m_rules.get();
            hooks.on.applyRules = [rules] { rules->applySpotRules(); };
            hooks.on.rebuildList = [rules] { rules->listAfterStore(); };
        }
        const LoadedRules &notifyRules =
            m_rules ? static_cast<const LoadedRules &>(*m_rules) : m_loadedRules;
        m_intake = std::make_unique<SpotIntake>(
            m_g, m_internet, std::make_unique<SpotStore>(m_g.SpotListDb, QString()), m_lookups,
            notifyRules, std::make_unique<velorin::spots::fakes::TestIntakeHooks>(hooks));
        // The arrival is stamped before the intake takes the text.
        QObject::connect(m_web.get(), &netservers::clsWeb::TelnetDXSpot, m_intake.get(),
                         [this](const QString &batch) {
                             for (int n = int(batch.count(QStringLiteral("\r\n"))); n > 0; --n)
                                 m_arrived.append(m_clock.nsecsElapsed());
                         });
        QObject::connect(m_web.get(), &netservers::clsWeb::TelnetDXSpot, m_intake.get(),
                         &SpotIntake::TelnetDXSpot);
        if (withWindow) {
            auto s = std::make_unique<manager::TestServices>();
            s->on.intake = m_intake.get();
            s->on.rules = m_rules.get();
            s->on.message = [](const QString &) {};
            s->on.confirm = [](const QString &) { return true; };
            s->on.runDialog = [](QDialog &) { return 0; };
            s->on.programPath = m_dir.filePath(QStringLiteral("program"));
            m_window = new manager::Form6(m_g, m_filter, m_queues, m_presence, std::move(s));
            m_window->resize(1200, 700);
            m_window->show();
            QObject::connect(m_window.data(), &manager::Form6::listRefreshed, m_window.data(),
                             [this] { findRows(); });
        } else {
            QObject::connect(m_intake.get(), &SpotIntake::batchStored, m_intake.get(),
                             [this] { findStored(); });
        }
    }

    ~Burst()
    {
        if (m_window)
            delete m_window.data();
    }

    // Sends the lines at their pace from the node's own thread (a node is
    // another machine: it does not wait for this one) and waits for every
    // row; false when a line never reached its row.
    bool run()
    {
        Node node(m_clock);
        m_web->TelnetConnect(QStringLiteral("127.0.0.1"), short(node.port()));
        QEventLoop loop;
        QTimer giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, &loop, &QEventLoop::quit);
        giveUp.start(kBurstWaitMs);
        m_done = [&loop] { loop.quit(); };
        QTimer connected;
        QObject::connect(&connected, &QTimer::timeout, &loop, [&] {
            if (!node.hasClient())
                return;
            connected.stop();
            m_clock.start();
            node.start();
        });
        connected.start(5);
        loop.exec();
        m_done = nullptr;
        m_sent = node.sentTimes();
        m_web->TelnetClose();
        return m_rows.size() == kLines;
    }

    // Arrival to row of every line, in milliseconds.
    QList<double> latencies() const
    {
        QList<double> out;
        for (int i = 0; i < m_rows.size() && i < m_arrived.size(); ++i)
            out.append(double(m_rows.at(i) - m_arrived.at(i)) / 1e6);
        return out;
    }
    // From the node's send to the row: the arrival's own wait included.
    double worstFromTheNode() const
    {
        qint64 worst = 0;
        for (int i = 0; i < m_rows.size() && i < int(m_sent.size()); ++i)
            worst = std::max(worst, m_rows.at(i) - m_sent.at(size_t(i)));
        return double(worst) / 1e6;
    }

private:
    void found()
    {
        if (m_rows.size() == kLines && m_done)
            m_done();
    }
    // Lines reach the list in the order they came.
    void findRows()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const manager::SpotListModel &model = *m_window->model();
        while (m_rows.size() < m_arrived.size() &&
               model.findRow(QStringLiteral("dx"), CallOf(int(m_rows.size()))) >= 0)
            m_rows.append(now);
        found();
    }
    void findStored()
    {
        const qint64 now = m_clock.nsecsElapsed();
        while (m_rows.size() < m_intake->storedTotal())
            m_rows.append(now);
        found();
    }

    QTemporaryDir m_dir;
    Globals m_g;
    InternetState m_internet;
    QuickFilterState m_filter;
    AlertQueues m_queues;
    manager::SpotManagerPresence m_presence;
    TableSpotLookups m_lookups;
    std::unique_ptr<netservers::clsWeb> m_web;
    std::unique_ptr<RuleEngine> m_rules;
    velorin::spots::fakes::TestLoadedRules m_loadedRules; // without the window
    std::unique_ptr<SpotIntake> m_intake;
    QPointer<manager::Form6> m_window;
    QElapsedTimer m_clock;
    QList<qint64> m_arrived;
    QList<qint64> m_rows;
    std::vector<qint64> m_sent;
    std::function<void()> m_done;
};

void RunBursts(benchmark::State &state, bool withWindow)
{
    QList<double> all;
    double worstFromNode = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Burst burst(withWindow);
        state.ResumeTiming();
        if (!burst.run()) {
            state.SkipWithError("not every line reached its row");
            return;
        }
        all += burst.latencies();
        worstFromNode = std::max(worstFromNode, burst.worstFromTheNode());
    }
    std::sort(all.begin(), all.end());
    state.counters["lines"] = double(all.size());
    state.counters["median_ms"] = all.isEmpty() ? 0 : all.at(all.size() / 2);
    state.counters["worst_ms"] = all.isEmpty() ? 0 : all.constLast();
    state.counters["worst_from_node_ms"] = worstFromNode;
}

// The baseline: the intake alone stores the lines, no rules, no window.
void BM_BaselineLinesStoredWithoutWindow(benchmark::State &state)
{
    RunBursts(state, false);
}
BENCHMARK(BM_BaselineLinesStoredWithoutWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LineToSpotManagerRow(benchmark::State &state)
{
    RunBursts(state, true);
}
BENCHMARK(BM_LineToSpotManagerRow)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
