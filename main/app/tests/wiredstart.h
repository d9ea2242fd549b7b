#pragma once

// The program as a first start wires it, on a home of its own, for the tests
// that drive it end to end.
#include "main/app/stationservices.h"
#include "main/app/tests/programhome.h"
#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"
#include "main/radio/config/notresponding.h"
#include "testsupport/kenwoodonpty.h"
#include "testsupport/tempfolder.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMessageBox>
#include <QObject>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using velorin::Globals;
using velorin::MDIForm1;
using velorin::SettingsStore;
using velorin::StationServices;
using velorin::testing::TempFolder;

constexpr int kWaitMs = 10000;

// Every window that can stand outside the main window does.
inline constexpr const char *kEveryOutsideToken =
    "|1||2||4||6||7||8||23||45||49||57||62||65||100||107||400||402|";

inline bool onBus(const char *service)
{
    auto *bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(QLatin1String(service)).value();
}

// The antenna table's preferred antenna of band key `band` ("15R"): a
// tribander turned by rotor 1, a `rotor` model on `port` ("none" for none)
// at 9600 baud, 8N1.
inline ::testing::AssertionResult TribanderOnRotor(const QString &antennasDb, const QString &band,
                                                   const QString &rotor, const QString &port)
{
    const QString connection = QStringLiteral("antenna table");
    bool stored = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(antennasDb);
        if (db.open()) {
            QSqlQuery q(db);
            const auto row = [&q](const QString &sql, const QVariantList &values) {
                if (!q.prepare(sql))
                    return false;
                for (const QVariant &v : values)
                    q.addBindValue(v);
                return q.exec();
            };
            stored =
                row(QStringLiteral("INSERT INTO bands VALUES (?, '2')"), {band}) &&
                row(QStringLiteral("INSERT INTO antennas (Number, Description, Rotor, \"Offset\") "
                                   "VALUES (2, 'Tribander', 1, 0)"),
                    {}) &&
                row(QStringLiteral(
                        "INSERT INTO rotors (Number, Description, StopBearing, Port, "
                        "Baud, Data, Parity, Stop) VALUES (1, ?, 0, ?, 9600, 8, 'N', 1)"),
                    {rotor, port});
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return stored ? ::testing::AssertionSuccess()
                  : ::testing::AssertionFailure() << "the antenna table was not written";
}

inline bool noServerOnBus()
{
    return !onBus("org.quorvane.Tavrix") && !onBus("org.quorvane.Nimbrel") &&
           !onBus("org.quorvane.Dunmere");
}

// Skips a test without a session bus; a server of another run that stays on
// it fails it (the last run's servers may still be on their way out).
#define REQUIRE_CLEAN_SESSION_BUS()                                                                \
    if (!QDBusConnection::sessionBus().isConnected())                                              \
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";                  \
    ASSERT_TRUE(QTest::qWaitFor(noServerOnBus, kWaitMs)) << "a server of another run is on the "   \
                                                            "bus"

using SimulatedKenwood = velorin::testing::KenwoodOnPty;

// Closes every modal box (the connector error boxes) and keeps its text
// and title.
class ModalBoxCatcher
{
public:
    ModalBoxCatcher()
    {
        auto *timer = new QTimer(&m_owner);
        QObject::connect(timer, &QTimer::timeout, &m_owner, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->text();
                titles << box->windowTitle();
                box->accept();
            }
        });
        timer->start(10);
    }
    QStringList texts;
    QStringList titles;

private:
    QObject m_owner;
};

// A first start: a home of its own whose documents folder holds an empty
// data folder, the settings file and trace log beside it, and the main window
// wired to the real subsystems. The servers started go by the test's HOME.
struct WiredStart
{
    // A restart passes the first start's home on.
    std::shared_ptr<TempFolder> homeKept = std::make_shared<TempFolder>();
    TempFolder &home = *homeKept;
    Globals g;
    int endedWith = -1;
    QStringList warnings;
    std::unique_ptr<MDIForm1> window;
    StationServices *services = nullptr;
    std::optional<velorin::testing::OwnBoxes> ownBoxes;

    explicit WiredStart(std::shared_ptr<TempFolder> earlierHome = {})
        : homeKept(earlierHome ? std::move(earlierHome) : std::make_shared<TempFolder>()),
          home(*homeKept)
    {
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DOCUMENTS_DIR");
        velorin::testing::UseProgramHome(home, g);
        services = &velorin::testing::WireProgramWindow(window, g);
        window->hooks.endProgram = [this](int code) { endedWith = code; };
        ownBoxes.emplace(*window);
        window->messageBox = [this](const QString &text, int, int) {
            warnings << text;
            return int(QMessageBox::Ok);
        };
        window->noticeBox = [this](const QString &text, int) { warnings << text; };
    }

    QString data(const char *relative) const
    {
        return g.DataPath + QLatin1Char('/') + QLatin1String(relative);
    }
    QString trace() const { return QString::fromUtf8(home.readFile(QStringLiteral("vllog.txt"))); }

    // Main ticks (and `more`, each time) until `done` holds or the time is up.
    // They come fifty times faster than the program's: a radio between two
    // states for half a second has waited the fifty ticks after which the
    // operator is asked whether to keep trying; the answer here is to keep
    // trying, so the tick, which waits for the answer, goes on.
    bool ticksUntil(const std::function<bool()> &done, const std::function<void()> &more = {})
    {
        return QTest::qWaitFor(
            [&] {
                if (auto *prompt = window->findChild<velorin::radio::config::Dialog17 *>())
                    if (!prompt->isHidden())
                        prompt->findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
                window->tick().Timer1_Timer();
                if (more)
                    more();
                return done();
            },
            kWaitMs);
    }

    // Radio A a TS-2000 on `port`, current, and no express set-up.
    void radioA(const QString &port)
    {
        SettingsStore &store = *g.Settings;
        store.save(QStringLiteral("RigA"), QStringLiteral("CurrentRigA"),
                   QStringLiteral("TS-2000"));
        store.save(QStringLiteral("RigA"), QStringLiteral("CurrentRigManufacturerA"), 2);
        store.save(QStringLiteral("RigA"), QStringLiteral("RigPortA"), port);
        store.save(QStringLiteral("RigA"), QStringLiteral("RigBaudA"), QStringLiteral("9600"));
        store.save(QStringLiteral("Settings"), QStringLiteral("RigNowOn"), QStringLiteral("A"));
        store.save(QStringLiteral("Settings"), QStringLiteral("ExpressSetupOff"),
                   QStringLiteral("True"));
        store.sync();
    }

    // No first-run radio set-up: a slow machine's ticks would reach it, and
    // its modal window would sit over what a test opens.
    void skipExpressSetup()
    {
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("ExpressSetupOff"),
                         QStringLiteral("True"));
    }

    // Brought up with no first-run radio set-up in the way.
    ::testing::AssertionResult loadsReadyWithoutExpressSetup()
    {
        skipExpressSetup();
        return loadsReady();
    }

    // The same, with none of last run's windows reopened.
    ::testing::AssertionResult loadsReadyWithNoWindows()
    {
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("OpenWindowsOnStart"),
                         QStringLiteral("False"));
        return loadsReadyWithoutExpressSetup();
    }

    // Activation and ticks until the station is ready (or the time is up).
    bool comesReady() { return velorin::testing::ComesReady(*window, g, kWaitMs); }

    // Loads and brings the station up; what stood in the way when it did not.
    ::testing::AssertionResult loadsReady()
    {
        window->load();
        if (window->startupFailed())
            return ::testing::AssertionFailure() << trace().toStdString();
        if (!comesReady())
            return ::testing::AssertionFailure() << "the station did not come ready";
        return ::testing::AssertionSuccess();
    }

    // Brought up with neither the first-run radio set-up nor last run's
    // windows.
    ::testing::AssertionResult loadsReadyWithoutWindows()
    {
        skipExpressSetup();
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("OpenWindowsOnStart"),
                         QStringLiteral("False"));
        return loadsReady();
    }

    // Opens each window through its opener, as its menu entry opens it, and
    // closes it again after `whileOpen` (told whether the opener opened it);
    // dialogs that a window opens with come and go.
    void openEachWindow(const std::function<void(const QString &opener, bool opened)> &whileOpen)
    {
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget *m = QApplication::activeModalWidget())
                m->close();
        });
        closer.start();
        for (const QString &opener : window->opener().registeredOpeners()) {
            const bool opened = window->opener().open(opener);
            QTest::qWait(0);
            whileOpen(opener, opened);
            velorin::testing::CloseFrameWindows(window.get());
            for (const QString &form : window->opener().loadedForms())
                window->opener().closeForm(form);
        }
    }

    // Without the express set-up, up to a running spot intake and rule engine.
    ::testing::AssertionResult loadsReadyForSpots()
    {
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("ExpressSetupOff"),
                         QStringLiteral("True"));
        if (auto ready = loadsReady(); !ready)
            return ready;
        if (!ticksUntil([this] { return services->spotIntake && services->ruleEngine; }))
            return ::testing::AssertionFailure() << "no spot intake and rule engine";
        return ::testing::AssertionSuccess();
    }
};

// An outside program's call of a method of External, as gdbus makes it.
inline void CallExternal(QProcess &gdbus, const QString &method, const QStringList &args)
{
    gdbus.start(QStringLiteral("gdbus"),
                QStringList{QStringLiteral("call"), QStringLiteral("--session"),
                            QStringLiteral("--dest"), QStringLiteral("org.quorvane.Velorin"),
                            QStringLiteral("--object-path"), QStringLiteral("/External"),
                            QStringLiteral("--method"),
                            QStringLiteral("org.quorvane.Velorin.External.") + method} +
                    args);
}

} // namespace
