/*
 * Checks the beacon timetable and the weather lookup, first as plain functions and then through a
 * whole control. The beacon tests replace the shared clock and drive the timer tick by hand, so no
 * real time passes. The weather tests fill a station table, route canned replies on a local
 * server, ask for a call's weather and then read the getters. They also count the server's
 * requests, which shows when a kept report was used, and read the station marks over a second
 * database connection.
 */
#include "calldata/entity/beacons.h"
#include "calldata/entity/weather.h"
#include "calldata/lookup/callrecord.h"
#include "calldata/lookup/pellumshared.h"
#include "webfixture.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

using namespace velorin::calldata;
using namespace velorin::calldata::testing;

namespace {

TEST(BeaconSchedule, SlotsOfTheCycle)
{
    struct Case
    {
        QTime time;
        int base;
    };
    // A slot lasts 10 seconds and 18 of them make a 180-second cycle. 12:02:59 is second 179, so
    // 179 / 10 + 1 = 18; 12:03:05 is second 185, which wraps to 5 and gives slot 1 again.
    for (const Case &c : {Case{QTime(12, 0, 0), 1}, Case{QTime(12, 2, 59), 18},
                          Case{QTime(12, 3, 5), 1}, Case{QTime(12, 1, 15), 8}})
        EXPECT_EQ(BeaconBaseSlot(c.time), c.base) << c.time.toString().toStdString();
    EXPECT_EQ(BeaconCurrentSlot(1, 17), 18);
    // 5 + 14 = 19, one past the last slot, wraps to 1.
    EXPECT_EQ(BeaconCurrentSlot(5, 14), 1);
    EXPECT_EQ(BeaconCurrentSlot(1, 0), 1);
    // Offsets may be negative or reach the ends of a 16-bit integer. The remainder of a negative
    // number is negative in C++, so a bare % would leave the range 1 to 18.
    for (int offset : {-1, -17, -18, -32768, 32767, 1000})
        for (int base = 1; base <= 18; ++base) {
            const int c = BeaconCurrentSlot(base, offset);
            EXPECT_TRUE(c >= 1 && c <= 18) << offset << " " << base;
        }
    EXPECT_EQ(BeaconCurrentSlot(1, -1), 18);
}

TEST(BeaconSchedule, TableRowsAndFields)
{
    EXPECT_EQ(BeaconField(1, 1), QStringLiteral("4U1UN"));
    EXPECT_EQ(BeaconField(18, 1), QStringLiteral("YV5B"));
    // Rows and fields count from 1; an index outside the table gives an empty text, not a
    // neighbour's entry.
    EXPECT_TRUE(BeaconField(0, 1).isEmpty());
    EXPECT_TRUE(BeaconField(1, 0).isEmpty());
    EXPECT_TRUE(BeaconField(19, 1).isEmpty());
    EXPECT_TRUE(BeaconField(1, 6).isEmpty());
}

class BeaconControlTest : public ControlTest
{
protected:
    void setClock(const QTime &t)
    {
        // The time is captured by value, so the clock stands still until the next setClock. It is
        // shared, so a control made earlier sees the new time too.
        pellumShared().Clock = [t] { return QDateTime(QDate(2024, 6, 21), t); };
    }
};

TEST_F(BeaconControlTest, OneEventPerSlotOnTheChosenBand)
{
    setClock(QTime(12, 0, 0));
    auto control = makeControl();
    EXPECT_EQ(control->GetBeaconSlots(), 18);
    // The control's getter takes row 19 as row 1 once more, where BeaconField gives nothing; 37
    // and -3 are out of range for both.
    EXPECT_EQ(control->GetBeaconData(19, 1), QStringLiteral("4U1UN"));
    EXPECT_TRUE(control->GetBeaconData(37, 1).isEmpty());
    EXPECT_TRUE(control->GetBeaconData(-3, 1).isEmpty());
    // With offset 17 and base slot 1 at 12:00:00, the current slot is 18. The tick at 12:00:09 is
    // still in the same slot and must raise no second event.
    control->SetBeaconBandOffset(17);
    QSignalSpy changes(control.get(), &PellumControl::BeaconChange);
    control->BeaconTimerTick();
    setClock(QTime(12, 0, 9));
    control->BeaconTimerTick();
    ASSERT_EQ(changes.size(), 1);
    // The slot number arrives as text with a leading blank.
    EXPECT_EQ(changes[0].at(0).toString(), QStringLiteral(" 18"));
    EXPECT_EQ(changes[0].at(1).toString(), QStringLiteral("YV5B"));
    EXPECT_EQ(control->GetBeaconCurrentBaseSlot(), 1);
    EXPECT_EQ(control->GetBeaconCurrentSlot(), 18);

    // A window opened later keeps the band the host chose.
    auto other = makeControl();
    // Ten seconds on, the base slot is 2, and 2 + 17 = 19 wraps to 1. Had making the second
    // control reset the shared offset, the event would carry slot 2.
    setClock(QTime(12, 0, 10));
    control->BeaconTimerTick();
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[1].at(0).toString(), QStringLiteral(" 1"));

    // StopWeb silences the event but not the schedule: second 20 still moves the base slot to 20 /
    // 10 + 1 = 3.
    control->StopWeb();
    setClock(QTime(12, 0, 20));
    control->BeaconTimerTick();
    EXPECT_EQ(changes.size(), 2);
    EXPECT_EQ(control->GetBeaconCurrentBaseSlot(), 3);
}

TEST(WeatherStations, SearchStopsWithinTenMilesAndSkipsMissingOnes)
{
    const auto row = [](const char *id, double lat, double lon, const char *rbsn = nullptr) {
        WeatherStationRow r;
        r.location = QLatin1String(id);
        r.place = QStringLiteral("Place ") + QLatin1String(id);
        r.latitude = lat;
        r.longitude = lon;
        // Without a mark the field keeps its default, as for a station never marked.
        if (rbsn)
            r.rbsn = QLatin1String(rbsn);
        return r;
    };
    const double lat = 40.0, lon = -100.0;
    const double mile = 1 / 69.05; // degrees of latitude
    struct Case
    {
        const char *name;
        QVector<WeatherStationRow> rows;
        const char *chosen;
    };
    // The rows are tried in order, so the result need not be the nearest station: at 8 miles EIGHT
    // ends the search before THREE is looked at. In the tie both stations lie 20 miles away, north
    // and south, and the first stays. GONE sits right on the position but carries the mark "I", so
    // the search passes it by.
    const Case cases[] = {
        {"the 8-mile station stops the search",
         {row("FAR", lat + 30 * mile, lon), row("EIGHT", lat + 8 * mile, lon),
          row("THREE", lat + 3 * mile, lon)},
         "EIGHT"},
        {"a tie goes to the earlier row",
         {row("ONE", lat + 20 * mile, lon), row("TWO", lat - 20 * mile, lon)},
         "ONE"},
        {"a missing station is skipped",
         {row("GONE", lat, lon, "I"), row("NEXT", lat + 12 * mile, lon, "A")},
         "NEXT"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ClosestWeatherStation best = FindClosestWeatherStation(c.rows, lat, lon, false);
        EXPECT_EQ(best.id, QLatin1String(c.chosen));
    }
    // With no rows, found stays false and the distance keeps its large start value, so callers
    // must test found before using miles.
    const ClosestWeatherStation none = FindClosestWeatherStation({}, lat, lon, false);
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.miles, 100000);
}

TEST(WeatherPages, ValuesByLabelAndByTag)
{
    const QString page = QStringLiteral(
        "<TR><TD>Temperature</TD><TD><FONT FACE=\"Arial\"><B>57 F (14 C)</B></FONT></TD></TR>"
        "<TR><TD>Wind</TD><TD>x</TD><TD>Wind: <FONT FACE=\"Arial\">NW 10<BR>gusting</FONT>");
    // Labels match in any case, and tags inside the value, such as the bold ones, are dropped.
    EXPECT_EQ(ExtractWeatherValue(page, QStringLiteral("temperature"), false),
              QStringLiteral("57 F (14 C)"));
    // The colon is part of the label, so the plain "Wind" cell is passed over. The line break
    // inside the value becomes " - ".
    EXPECT_EQ(ExtractWeatherValue(page, QStringLiteral("wind:"), false),
              QStringLiteral("NW 10 - gusting"));
    EXPECT_TRUE(ExtractWeatherValue(page, QStringLiteral("sky"), false).isEmpty());
    const QString xml =
        QStringLiteral("<temp_f>75.0</temp_f><pressure_string>30.01 in</pressure_string>");
    // With the last argument true, the label is translated to an element name: "temperature" reads
    // temp_f and "barometer:" reads pressure_string. A label without a matching element gives an
    // empty text.
    EXPECT_EQ(ExtractWeatherValue(xml, QStringLiteral("temperature"), true),
              QStringLiteral("75.0"));
    EXPECT_EQ(ExtractWeatherValue(xml, QStringLiteral("barometer:"), true),
              QStringLiteral("30.01 in"));
    EXPECT_TRUE(ExtractWeatherValue(xml, QStringLiteral("sky"), true).isEmpty());
}

TEST(WeatherPages, RoundupColumnsFromTheHeader)
{
    const QString page =
        QStringLiteral("<PRE>National Weather Service hourly roundup\n"
                       "CITY           SKY/WX    TMP DP  RH WIND       PRES   REMARKS\n"
                       "ROLLA          SUNNY     75  60  60 S6         30.01R HAZE\n</PRE>");
    CallRecord r;
    // The city is found in any case, and each value is cut out at the column where its heading
    // stands. Sky and wind come back in lower case, and the pressure loses its trailing letter:
    // "30.01R" gives "30.01".
    ParseWeatherRoundup(r, page, QStringLiteral("Rolla"));
    EXPECT_EQ(r.Sky, QStringLiteral("sunny"));
    EXPECT_EQ(r.Temperature, QStringLiteral("75"));
    EXPECT_EQ(r.Dew, QStringLiteral("60"));
    EXPECT_EQ(r.Relative, QStringLiteral("60"));
    EXPECT_EQ(r.Wind, QStringLiteral("s6"));
    EXPECT_EQ(r.Altimeter, QStringLiteral("30.01"));
    // A city the page does not list leaves the record as it was.
    CallRecord untouched;
    ParseWeatherRoundup(untouched, page, QStringLiteral("Nowhere"));
    EXPECT_TRUE(untouched.Sky.isEmpty());
}

class WeatherTest : public WebServiceTest
{
protected:
    void SetUp() override
    {
        WebServiceTest::SetUp();
        // Stations around the entity position the lookups give (37.6, -91.87).
        addStation("KAAA", 37.65, -91.87);
        // KAAA lies 0.05 degrees north of the position, about 3.5 miles, and KBBB 0.10 degrees,
        // about 7. Both are close enough to end the search, so KAAA is taken unless it is marked,
        // and KBBB is the one to fall back on.
        addStation("KBBB", 37.70, -91.87);
        control->SetCDSource(QStringLiteral("QRZ VIA INTERNET"));
        control->SetCDDXSource(QStringLiteral("QRZ VIA INTERNET"));
        EXPECT_EQ(control->SetWeatherSourceSite(QStringLiteral("TGSV")), 1);
        // The name must match in case: 1 means accepted, 0 refused.
        EXPECT_EQ(control->SetWeatherSourceSite(QStringLiteral("tgsv")), 0);
    }

    void addStation(const char *id, double lat, double lon)
    {
        db->exec(QStringLiteral("INSERT INTO Weather (Location, Place, State, Country, Stn_Lat, "
                                "Stn_Lon) VALUES (?, ?, 'MO', 'United States', ?, ?)"),
                 {QLatin1String(id), QStringLiteral("Rolla"), lat, lon});
    }

    QVariant rbsn(const char *id)
    {
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("weather-check")));
        q.prepare(QStringLiteral("SELECT RBSN FROM Weather WHERE Location = ?"));
        q.addBindValue(QLatin1String(id));
        return q.exec() && q.next() ? q.value(0) : QVariant(QStringLiteral("<none>"));
    }

    void TearDown() override
    {
        // The query in rbsn() is local, so none is alive when the connection goes. For tests that
        // never called openCheck the name is unknown and this does nothing.
        QSqlDatabase::removeDatabase(QStringLiteral("weather-check"));
        WebServiceTest::TearDown();
    }

    // The weather query of the call, its answer waited for in the test.
    qint16 weather(const QString &call)
    {
        return awaitAnswer<qint16>([&](std::function<void(qint16)> done) {
            control->GetWeatherLater(call, std::move(done));
        });
    }

    void openCheck()
    {
        // A connection of its own to the same file, so the tests see the marks as they are stored
        // there and not through the control.
        QSqlDatabase check =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("weather-check"));
        check.setDatabaseName(bandPlanPath());
        // ASSERT_TRUE needs a void function, and a failure here leaves only this helper, not the
        // calling test.
        ASSERT_TRUE(check.open());
    }
};

// The report has a weather element, yet GetSky is expected to stay empty for it, because the sky
// label has no element in the XML form.
const QString Observation = QStringLiteral(
    "<?xml version=\"1.0\"?><current_observation><station_id>KAAA</station_id>"
    "<observation_time>Last Updated on Jun 21 2024, 11:53 am CDT</observation_time>"
    "<weather>Fair</weather><temp_f>75.0</temp_f><relative_humidity>60</relative_humidity>"
    "<wind_string>South at 5.8 MPH</wind_string><pressure_string>1016.4 mb</pressure_string>"
    "<dewpoint_string>60.1 F</dewpoint_string><visibility_mi>10.00</visibility_mi>"
    "</current_observation>");

TEST_F(WeatherTest, OneRequestServesEveryGetterOfTheCall)
{
    server->route(QStringLiteral("/xml/current_obs/display.php"), {Observation});
    control->GetFullName(QStringLiteral("K0ABC"));
    EXPECT_EQ(weather(QStringLiteral("K0ABC")), 0);
    EXPECT_EQ(control->GetTemperature(QStringLiteral("K0ABC")), QStringLiteral("75.0"));
    EXPECT_EQ(control->GetWind(QStringLiteral("K0ABC")), QStringLiteral("South at 5.8 MPH"));
    EXPECT_EQ(control->GetAltimeter(QStringLiteral("K0ABC")), QStringLiteral("1016.4 mb"));
    EXPECT_TRUE(control->GetSky(QStringLiteral("K0ABC")).isEmpty());
    EXPECT_EQ(control->GetWeatherStation(QStringLiteral("K0ABC")), QStringLiteral("Rolla, MO"));
    // The getters above read the one kept report, so a single request is on record, for the
    // nearest station.
    const auto requests = server->requests(QStringLiteral("/xml/current_obs/display.php"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0]
                  .value(QStringLiteral("params"))
                  .toObject()
                  .value(QStringLiteral("stid"))
                  .toArray()
                  .first()
                  .toString(),
              QStringLiteral("KAAA"));
    EXPECT_EQ(weather(QStringLiteral("K0ABC")), 0);
    control->GetFullName(QStringLiteral("K0ABD"));
    EXPECT_EQ(weather(QStringLiteral("K0ABD")), 0);
    // Asking again for K0ABC adds no request, while K0ABD adds one although it gets the same
    // station: reports are kept by call, not by station.
    EXPECT_EQ(server->requests(QStringLiteral("/xml/current_obs/display.php")).size(), 2);
}

// The getters never wait for a report: a call whose weather has not come
// answers "not found" at once, with nothing of the event loop run inside and
// nothing asked of the service.
TEST_F(WeatherTest, GettersNeverWaitForTheReport)
{
    server->route(QStringLiteral("/xml/current_obs/display.php"), {Observation});
    control->GetFullName(QStringLiteral("K0ABC"));
    bool timerRan = false;
    // A zero timer fires as soon as an event loop turns, so timerRan shows whether a getter ran
    // one inside.
    QTimer::singleShot(0, [&timerRan] { timerRan = true; });
    EXPECT_EQ(control->GetTemperature(QStringLiteral("K0ABC")), QStringLiteral("not found"));
    EXPECT_EQ(control->GetWeatherStation(QStringLiteral("K0ABC")), QStringLiteral("not found"));
    EXPECT_FALSE(timerRan);
    EXPECT_TRUE(server->requests().isEmpty());

    // Asked for later: the answer comes through the event loop, and queries
    // asked for meanwhile follow the first in turn: one the first answers at
    // once, then another call's own fetch.
    std::optional<qint16> first, second, third;
    control->GetWeatherLater(QStringLiteral("K0ABC"), [&first](qint16 r) { first = r; });
    control->GetWeatherLater(QStringLiteral("K0ABC"), [&](qint16 r) {
        EXPECT_TRUE(first.has_value());
        second = r;
    });
    control->GetWeatherLater(QStringLiteral("K0ABD"), [&](qint16 r) {
        EXPECT_TRUE(second.has_value());
        third = r;
    });
    // The callback must not run inside GetWeatherLater itself, not even for the first query.
    EXPECT_FALSE(first.has_value());
    // Waiting for the third answer is enough, since the callbacks themselves check that the
    // earlier ones came before.
    ASSERT_TRUE(QTest::qWaitFor([&third] { return third.has_value(); }, 20000));
    EXPECT_EQ(*first, 0);
    EXPECT_EQ(*second, 0);
    EXPECT_EQ(*third, 0);
    EXPECT_EQ(control->GetTemperature(QStringLiteral("K0ABD")), QStringLiteral("75.0"));
    // Three queries but two requests: the second K0ABC query was served by the first one's report.
    EXPECT_EQ(server->requests(QStringLiteral("/xml/current_obs/display.php")).size(), 2);
}

// A service that never answers: the query gives up after its time-out
// (asked twice, as an empty answer is), marks no station, and the call's
// first getter answers "not found".
TEST_F(WeatherTest, AServiceThatNeverAnswersTimesOut)
{
    openCheck();
    // Must be set before the query goes out; with short limits the two attempts end soon.
    PellumControl::setWebTimeouts(1000, 1000);
    server->hang(QStringLiteral("/xml/current_obs/display.php"));
    control->GetFullName(QStringLiteral("K0ABC"));
    EXPECT_EQ(weather(QStringLiteral("K0ABC")), 2);
    EXPECT_EQ(server->requests(QStringLiteral("/xml/current_obs/display.php")).size(), 2);
    EXPECT_TRUE(rbsn("KAAA").isNull());
    EXPECT_EQ(control->GetTemperature(QStringLiteral("K0ABC")), QStringLiteral("not found"));
    // After a failed query only the first getter says "not found" and the next one is empty. A
    // call whose weather was never asked for differs: there each getter tried says "not found".
    EXPECT_TRUE(control->GetWind(QStringLiteral("K0ABC")).isEmpty());
}

// An error answer of the service (HTTP 500) is no report; the station stays
// usable. A control closed while its query is out gets nothing back.
TEST_F(WeatherTest, AnErrorAnswerMarksNothingAndAClosedControlGetsNothing)
{
    openCheck();
    server->route(QStringLiteral("/xml/current_obs/display.php"), {QString()}, 500);
    control->GetFullName(QStringLiteral("K0ABC"));
    EXPECT_EQ(weather(QStringLiteral("K0ABC")), 2);
    // Null means KAAA carries no mark, so later searches may still choose it.
    EXPECT_TRUE(rbsn("KAAA").isNull());
    EXPECT_EQ(control->GetTemperature(QStringLiteral("K0ABC")), QStringLiteral("not found"));

    server->hang(QStringLiteral("/xml/current_obs/display.php"));
    bool answered = false;
    control->GetFullName(QStringLiteral("K0ABD"));
    control->GetWeatherLater(QStringLiteral("K0ABD"), [&answered](qint16) { answered = true; });
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            // An empty answer is asked for twice, so K0ABC used two requests and the third is
            // K0ABD's, now hanging. Closing the control earlier could end the query before it
            // reached the server.
            return server->requests(QStringLiteral("/xml/current_obs/display.php")).size() == 3;
        },
        20000));
    control.reset();
    // The server sees the connection drop, which shows that closing the control aborts the request
    // instead of leaving it to its time-out.
    EXPECT_TRUE(server->waitForClosed(QStringLiteral("/xml/current_obs/display.php")));
    QTest::qWait(50); // an answer, were one to come: the closed query marks nothing
    EXPECT_FALSE(answered);
}

TEST_F(WeatherTest, OnlyTheServicesOwnNotFoundMarksAStation)
{
    openCheck();
    ServiceHosts hosts = pellumShared().Hosts;
    const QString working = hosts.nwsXml;
    // Port 1 on the local machine is expected to have no listener, so the connection fails and the
    // service itself says nothing about the station.
    hosts.nwsXml = QStringLiteral("http://127.0.0.1:1");
    PellumControl::setServiceHosts(hosts);
    control->GetFullName(QStringLiteral("K0ABC"));
    EXPECT_EQ(weather(QStringLiteral("K0ABC")), 2);
    EXPECT_EQ(control->GetTemperature(QStringLiteral("K0ABC")), QStringLiteral("not found"));
    EXPECT_TRUE(rbsn("KAAA").isNull());

    hosts.nwsXml = working;
    PellumControl::setServiceHosts(hosts);
    // The replies are served in order: KAAA gets "Station not found" and is marked "I", then the
    // same query goes on to KBBB, which gets the report. The call therefore still ends with 0.
    server->route(QStringLiteral("/xml/current_obs/display.php"),
                  {QStringLiteral("Station not found"), Observation});
    control->GetFullName(QStringLiteral("K0ABD"));
    EXPECT_EQ(weather(QStringLiteral("K0ABD")), 0);
    EXPECT_EQ(control->GetTemperature(QStringLiteral("K0ABD")), QStringLiteral("75.0"));
    EXPECT_EQ(rbsn("KAAA").toString(), QStringLiteral("I"));
    EXPECT_TRUE(rbsn("KBBB").isNull());
    const auto requests = server->requests(QStringLiteral("/xml/current_obs/display.php"));
    // The failed attempt on port 1 never reached this server, so both requests belong to K0ABD.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].value(QStringLiteral("query")).toString(), QStringLiteral("stid=KBBB"));
}

TEST_F(WeatherTest, OtherEntitiesReadTheNoaaPageByLabels)
{
    // State is left out on purpose of the check below: without it, the station text ends in the
    // country where the United States stations show the state.
    db->exec(
        QStringLiteral("INSERT INTO Weather (Location, Place, Country, Stn_Lat, Stn_Lon) "
                       "VALUES ('EGLL', 'London / Heathrow', 'United Kingdom', 51.48, -0.45)"));
    server->route(QStringLiteral("/weather/current/EGLL.html"),
                  {QStringLiteral("<TR><TD>Temperature</TD><TD><FONT FACE=\"Arial\">57 F (14 C)"
                                  "</FONT></TD></TR><TR><TD>Sky conditions</TD><TD>"
                                  "<FONT FACE=\"Arial\">mostly cloudy</FONT></TD></TR>")});
    control->GetFullName(QStringLiteral("G4ABC"));
    EXPECT_EQ(weather(QStringLiteral("G4ABC")), 0);
    EXPECT_EQ(control->GetTemperature(QStringLiteral("G4ABC")), QStringLiteral("57 F (14 C)"));
    // The HTML page is read by its cell labels, so here the sky does have a value, unlike in the
    // XML report.
    EXPECT_EQ(control->GetSky(QStringLiteral("G4ABC")), QStringLiteral("mostly cloudy"));
    EXPECT_EQ(control->GetWeatherStation(QStringLiteral("G4ABC")),
              QStringLiteral("London / Heathrow, United Kingdom"));
    EXPECT_EQ(server->requests(QStringLiteral("/weather/current/EGLL.html")).size(), 1);
}

// A position kept as text counts by its leading number, as every other
// position of the record does: "37.65 N" is 37.65, not a station at 0.
TEST_F(WeatherTest, AStationsPositionIsTheLeadingNumberOfItsText)
{
    // KAAA has the same position as KTXT and would hide which one was parsed, so the table starts
    // empty.
    db->exec(QStringLiteral("DELETE FROM Weather"));
    db->exec(QStringLiteral("INSERT INTO Weather (Location, Place, State, Country, Stn_Lat, "
                            "Stn_Lon) VALUES ('KTXT', 'Rolla', 'MO', 'United States', "
                            "'37.65 N', ' -91.87W')"));
    addStation("KBBB", 37.70, -91.87);
    server->route(QStringLiteral("/xml/current_obs/display.php"), {Observation});
    control->GetFullName(QStringLiteral("K0ABC"));
    EXPECT_EQ(weather(QStringLiteral("K0ABC")), 0);
    const auto requests = server->requests(QStringLiteral("/xml/current_obs/display.php"));
    ASSERT_EQ(requests.size(), 1);
    // Read as 0, KTXT would lie thousands of miles off and KBBB would be asked instead.
    EXPECT_EQ(requests[0].value(QStringLiteral("query")).toString(), QStringLiteral("stid=KTXT"));
    // 37.65 - 37.6 is 0.05 degrees of latitude, about 3.5 miles, so the limit of 4 holds only if
    // both texts were read as numbers.
    EXPECT_LT(control->GetDistanceToWeatherStation(QStringLiteral("K0ABC")).toDouble(), 4);
}

} // namespace
