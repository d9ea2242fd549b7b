// The operator's "show biography" option on the program's own roads: the
// log window's look-up and the spot look-ups, both made by the wiring, ask
// the web callbook for the biography exactly while the option is on.
#include "loggingstation.h"

#include "calldata/lookup/pellumshared.h"
#include "calldata/tests/webcallbook.h"
#include "main/app/stationservices.h"
#include "main/spots/spotlookups.h"

#include <QDBusConnection>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace velorin::testing {
namespace {

// The look-up of `call` has been answered: asked once more than `before`,
// and nothing in flight.
bool Answered(const calldata::testing::ServiceServer &server, int before)
{
    return QTest::qWaitFor(
        [&] {
            return CallbookQueries(server) > before &&
                   !calldata::pellumShared().LookupRequestInFlight;
        },
        kStationWaitMs);
}

TEST(BiographyWiring, TheLogWindowsLookupAsksTheBiographyWhileTheOptionIsOn)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    Station station;
    ASSERT_TRUE(station.start()) << station.boxes.join('|').toStdString();
    ASSERT_TRUE(station.services->Pellum);
    const auto server = StartWebCallbook(*station.home, *station.services->Pellum);
    ASSERT_TRUE(server->started());
    Form23 *log = station.openLog();
    ASSERT_TRUE(log);
    station.g.LogLookupType = 2; // the call box's look-up as it is left
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "not shown");
        calldata::pellumShared().LastCall.clear();
        station.g.ShowBio = shown;
        const int before = CallbookQueries(*server);
        const int biographies = BiographyQueries(*server);
        QApplication::setActiveWindow(log->window());
        auto *call = qobject_cast<QLineEdit *>(log->entryBox(QStringLiteral("Calltext")));
        ASSERT_TRUE(call);
        call->setFocus();
        call->selectAll();
        QTest::keyClicks(call, QStringLiteral("K1AAA"));
        QTest::keyClick(call, Qt::Key_Tab);
        ASSERT_TRUE(Answered(*server, before));
        EXPECT_EQ(BiographyQueries(*server) - biographies, shown ? 1 : 0);
    }
}

TEST(BiographyWiring, TheSpotLookupsAskTheBiographyWhileTheOptionIsOn)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    Station station;
    ASSERT_TRUE(station.start()) << station.boxes.join('|').toStdString();
    ASSERT_TRUE(station.services->Pellum && station.services->spotLookups);
    const auto server = StartWebCallbook(*station.home, *station.services->Pellum);
    ASSERT_TRUE(server->started());
    spots::SpotLookups &lookups = *station.services->spotLookups;
    const struct
    {
        bool shown;
        const char *call;
    } cases[] = {{false, "K1AAA"}, {true, "K1AAB"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown ? "shown" : "not shown");
        // The control is process-wide: a call an earlier test looked up
        // would be answered from it without asking the callbook.
        calldata::pellumShared().LastCall.clear();
        station.g.ShowBio = c.shown;
        const int before = CallbookQueries(*server);
        const int biographies = BiographyQueries(*server);
        lookups.callbook(QLatin1String(c.call));
        ASSERT_TRUE(Answered(*server, before));
        EXPECT_EQ(BiographyQueries(*server) - biographies, c.shown ? 1 : 0);
    }
}

} // namespace
} // namespace velorin::testing
