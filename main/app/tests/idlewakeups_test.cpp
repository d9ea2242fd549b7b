// The wired program at rest with only its main window: after each of several
// starts the window thread is woken by its main tick alone, counted in
// process (timer events by receiver, and the thread's own count of the times
// it slept and was woken), not timed.
#include "main/app/tests/wiredstart.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QPointer>
#include <QThread>
#include <QTimerEvent>

namespace {

// What woke the window thread while it counted: timer events by receiver,
// and each return from a wait of the event loop.
class WakeCount : public QObject
{
public:
    WakeCount()
    {
        m_switchesAtStart = VoluntarySwitches();
        qApp->installEventFilter(this);
    }
    ~WakeCount() override { qApp->removeEventFilter(this); }

    int timerEvents() const
    {
        int n = 0;
        for (const int c : byReceiver)
            n += c;
        return n;
    }
    QString receivers() const
    {
        QStringList out;
        for (auto it = byReceiver.cbegin(); it != byReceiver.cend(); ++it)
            out << it.key() + QLatin1Char(' ') + QString::number(it.value());
        return out.join(QStringLiteral(", "));
    }

    // The times the window thread slept and was woken, as the kernel
    // counts them for it.
    int wakes() const { return int(VoluntarySwitches() - m_switchesAtStart); }
    static qint64 VoluntarySwitches()
    {
        QFile status(QStringLiteral("/proc/thread-self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:"))
                return line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        return 0;
    }
    QMap<QString, int> byReceiver;
    QObject *ignored = nullptr;

protected:
    qint64 m_switchesAtStart = 0;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Timer && watched != ignored && watched->thread() == thread()) {
            QString name = QString::fromLatin1(watched->metaObject()->className());
            if (!watched->objectName().isEmpty())
                name += QLatin1Char('/') + watched->objectName();
            if (watched->parent())
                name += QStringLiteral(" in ") +
                        QString::fromLatin1(watched->parent()->metaObject()->className());
            const int id = static_cast<QTimerEvent *>(event)->timerId();
            for (const auto &t : QAbstractEventDispatcher::instance()->registeredTimers(watched))
                if (t.timerId == id)
                    name += QStringLiteral(" every ") + QString::number(t.interval) +
                            QStringLiteral(" ms");
            ++byReceiver[name];
        }
        return false;
    }
};

constexpr int kIdleStarts = 6;
constexpr int kIdleCountMs = 3000;

} // namespace

// The main tick runs twice a second; nothing else may keep the window thread
// awake once the start is over, whichever way the servers' answers came in.
TEST(IdleWakeUps, AfterEachStartOnlyTheMainTickWakesTheWindowThread)
{
    REQUIRE_CLEAN_SESSION_BUS();
    for (int run = 0; run < kIdleStarts; ++run) {
        SCOPED_TRACE(run);
        auto start = std::make_unique<WiredStart>();
        start->skipExpressSetup();
        // The main window only: no window of the first start reopens.
        start->g.Settings->save(QStringLiteral("Settings"), QStringLiteral("OpenWindowsOnStart"),
                                QStringLiteral("False"));
        start->window->load();
        ASSERT_FALSE(start->window->startupFailed()) << start->trace().toStdString();
        ASSERT_TRUE(start->comesReady());
        // The start's own steps (the reopening, the one-off repairs) end.
        QTest::qWait(1500);

        WakeCount count;
        QEventLoop rest;
        QTimer end;
        end.setSingleShot(true);
        QObject::connect(&end, &QTimer::timeout, &rest, &QEventLoop::quit);
        count.ignored = &end;
        end.start(kIdleCountMs);
        rest.exec();

        // Two ticks a second, one more for the tick already due at the
        // start of the count; anything else fires at most once (a due
        // time), never again and again; the thread sleeps between.
        const int ticks = 2 * kIdleCountMs / 1000 + 1;
        for (auto it = count.byReceiver.cbegin(); it != count.byReceiver.cend(); ++it)
            EXPECT_LE(it.value(), it.key().contains(QLatin1String("Timer1 in")) ? ticks : 1)
                << count.receivers().toStdString();
        EXPECT_LE(count.wakes(), ticks + 2) << count.receivers().toStdString();
        start->window->close();
        start.reset();
        ASSERT_TRUE(QTest::qWaitFor(noServerOnBus, kWaitMs)) << "the servers did not end";
    }
}
