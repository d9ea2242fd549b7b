/*
 * Gives the map tests a ready station: a temporary data folder, settings, a spot list and a band
 * plan, along with links that record what the map asks of the program. SetUp fills the settings
 * and databases before the test body runs; the test then adds spots and calls open for a map whose
 * timer is stopped. Calls from the map go through the links into the fixture's lists, where the
 * test reads them.
 */
#pragma once

#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/spots/map/circlemap.h"
#include "main/spots/rules/quickfilterstate.h"
#include "main/spots/tracker/tests/trackerfixture.h"
#include "testsupport/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTimer>
#include <functional>
#include <memory>

namespace velorin::testing {

// The map's links as a test sets them; an empty one does nothing and
// answers no key taken, no beacons and no shipped maps folder.
struct TestMapLinks final : radio::map::MapLinks
{
    // The hooks carry the names of the methods they stand behind, which one class can't hold as
    // both data and function; the nested struct keeps them apart.
    struct
    {
        std::function<void(qint16 rotor, qint16 azimuth)> turnRotorTo;
        std::function<void(qint16 rotor)> setRotorStop;
        std::function<bool(QKeyEvent &event)> keyPressed;
        std::function<bool(QKeyEvent &event)> keyReleased;
        std::function<int()> beaconSlots;
        std::function<QString(int slot, int item)> beaconData;
        std::function<void()> openInstantWebPage;
        std::function<void(const QString &page)> showAtlasPage;
        std::function<void()> showBandFilterDialog;
        std::function<void(const QString &text)> message;
        QString shippedMapsFolder;
    } on;
    void turnRotorTo(qint16 rotor, qint16 azimuth) override
    {
        // Calling an empty std::function throws, so each hook is tested before use.
        if (on.turnRotorTo)
            on.turnRotorTo(rotor, azimuth);
    }
    void setRotorStop(qint16 rotor) override
    {
        if (on.setRotorStop)
            on.setRotorStop(rotor);
    }
    bool keyPressed(QKeyEvent &event) override
    {
        return on.keyPressed ? on.keyPressed(event) : false;
    }
    bool keyReleased(QKeyEvent &event) override
    {
        return on.keyReleased ? on.keyReleased(event) : false;
    }
    int beaconSlots() override { return on.beaconSlots ? on.beaconSlots() : 0; }
    QString beaconData(int slot, int item) override
    {
        return on.beaconData ? on.beaconData(slot, item) : QString();
    }
    void openInstantWebPage() override
    {
        if (on.openInstantWebPage)
            on.openInstantWebPage();
    }
    void showAtlasPage(const QString &page) override
    {
        if (on.showAtlasPage)
            on.showAtlasPage(page);
    }
    void showBandFilterDialog() override
    {
        if (on.showBandFilterDialog)
            on.showBandFilterDialog();
    }
    void message(const QString &text) override
    {
        if (on.message)
            on.message(text);
    }
    QString shippedMapsFolder() override { return on.shippedMapsFolder; }
};

// A station at 40 N, 75 W with the shipped coastline file in its data
// folder, a spot list with the standard folders and a band plan with one
// ignored segment.
struct MapFixture : ::testing::Test
{
    // Members are destroyed in reverse order, so the folder goes last, after the settings that
    // hold paths into it.
    TempFolder dir;
    Globals g;
    QuickFilterState filter; // the spot manager's quick filter
    QStringList messages;
    // Each entry is a rotor and the azimuth it was sent to, in the order of the calls.
    QList<std::pair<int, int>> turns;
    QList<int> stops;
    QString atlasPage;

    void SetUp() override
    {
        g.DataPath = dir.path();
        dir.makeFolder(QStringLiteral("Maps"));
        // The Maps folder has to exist first, as QFile::copy makes no folders. A failure here ends
        // SetUp, and GoogleTest then skips the test body.
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELORIN_SHIPPED_MAPS "/MAPPER.PNT"),
                                dir.file(QStringLiteral("Maps/MAPPER.PNT"))));
        g.SpotListDb = MakeSpotList(dir);
        g.BandPlanDb = dir.file(QStringLiteral("BandPlan.db"));
        {
            // The block destroys the query before its connection, and both before the set-up goes
            // on.
            DbConnection c(g.BandPlanDb, DbConnection::Mode::CreateIfMissing);
            QSqlQuery q(c.db());
            q.exec(QStringLiteral("CREATE TABLE BandDetails (freql DOUBLE, freqh DOUBLE, "
                                  "ignore BOOLEAN)"));
            q.exec(QStringLiteral("INSERT INTO BandDetails VALUES (10100, 10150, 1), "
                                  "(14000, 14350, 0)"));
        }
        g.MyLatitude = QStringLiteral("40");
        g.MyLongitude = QStringLiteral("-75");
        g.MapScale = 100;
        g.ShowGrayline = false;
        g.MapShowSpots = true;
        g.MapShowBeacons = false;
        g.ShowMapAngles = true;
        g.DrawNewMap = true;
        g.NumberMapPins = 25;
        // Five hours behind UTC suits the station's longitude: -75 / 15 = -5.
        g.TimeZone.useOffset(-5);
        g.Antennas.RotorNumber = 1;
        g.Antennas.RotorReady[0] = true;
        g.Antennas.CurrentRotorCode = 1;
        WritableRig(g).sBand = QStringLiteral("20M");
    }

    // The hooks capture this fixture, so a map using these links must be gone before the fixture
    // is. A map held in a local variable of the test body is.
    TestMapLinks links()
    {
        TestMapLinks l;
        l.on.message = [this](const QString &text) { messages << text; };
        l.on.turnRotorTo = [this](qint16 rotor, qint16 az) { turns.append({rotor, az}); };
        l.on.setRotorStop = [this](qint16 rotor) { stops << rotor; };
        l.on.showAtlasPage = [this](const QString &page) { atlasPage = page; };
        l.on.beaconSlots = [] { return 3; };
        l.on.beaconData = [](int slot, int item) -> QString {
            static const char *const rows[3][3] = {
                {"4U1UN", "40.75", "-73.97"}, {"", "", ""}, {"OH2B", "60.3", "x"}};
            // Item 1 selects the first column, item 4 the second and any other item the third:
            // slot 1 with item 4 gives "40.75". Slots count from 1 to 3. The second row is blank
            // and the third has a longitude that isn't a number, so the map also meets unusable
            // beacons.
            const int column = item == 1 ? 0 : item == 4 ? 1 : 2;
            return QString::fromLatin1(rows[slot - 1][column]);
        };
        return l;
    }

    // The caller owns the map. Set g, filter and the spots first if the map is to open with them.
    std::unique_ptr<radio::map::Form8> open()
    {
        auto f =
            std::make_unique<radio::map::Form8>(g, filter, std::make_unique<TestMapLinks>(links()));
        f->Timer1->stop(); // ticks are driven by the tests
        return f;
    }

    // Band and frequency are stored as given, with no check of one against the other, so a spot
    // off 20 m needs its band passed too. Position and colour are variants, so a test can store
    // text or null in place of a number.
    void addSpot(const QString &call, int frequency, const QVariant &lat, const QVariant &lon,
                 const QVariant &colour = 0, const QString &folder = QStringLiteral("Inbox"),
                 int band = 20, int pinStyle = 0)
    {
        // The values follow the order of the placeholders, not of the parameters: pin style comes
        // before folder and band. Time and hide flag are fixed.
        Exec(
            g.SpotListDb,
            QStringLiteral("INSERT INTO spots (dx, frequency, webtime, latitude, longitude, color, "
                           "pinstyle, foldername, band, hide) VALUES (?, ?, '1234', ?, ?, ?, ?, "
                           "?, ?, 0)"),
            {call, frequency, lat, lon, colour, pinStyle, folder, band});
    }
};

} // namespace velorin::testing
