/*
 * Runs the control's callsign look-ups against a local server with scripted answers and checks the
 * mapped record, the requests that went out, the status signals and the trace files. A test routes
 * answers to a path, looks a call up, then reads the getters or pellumShared().Record, which holds
 * one station at a time and is replaced by the next look-up. Routed answers are served in the
 * order of the requests, and a lone one serves repeated requests. QrzTest covers the login, the
 * session key and the queue of look-ups; SiteLookupTest covers the other source, which needs no
 * login here but asks only while connected.
 */
#include "calldata/lookup/pellumshared.h"
#include "calldata/lookup/webjob.h"
#include "webfixture.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velorin::calldata;
using namespace velorin::calldata::testing;

namespace {

// Login and Record both hand out this key, so the one kept after a login and the one sent with a
// query can be compared with it.
const QString Key = QStringLiteral("2331uf894c4bd29f3923f3bacf02c532d7bd9");
// The characters & ; # % and the blank have a meaning in a URL, so this password arrives whole
// only if it was percent-encoded.
const QString Password = QStringLiteral("p&s;w#r% d");

QString Login(const QString &key = Key)
{
    return QStringLiteral("<?xml version=\"1.0\"?><QRZDatabase version=\"1.34\"><Session><Key>") +
           key + QStringLiteral("</Key><Count>123</Count></Session></QRZDatabase>");
}

// Only the call and the names vary. Street, city and the rest are the same for every station, so a
// test for leftovers checks that such a field is empty after a look-up that found nothing. The CQ
// zone of 0 is there to make the control fall back on the state's zone.
QString Record(const QString &call, const QString &fname, const QString &name)
{
    return QStringLiteral("<QRZDatabase><Callsign><call>%1</call><fname>%2</fname><name>%3</name>"
                          "<addr1>8711 E PINNACLE PEAK RD 193</addr1><addr2>SCOTTSDALE</addr2>"
                          "<state>AZ</state><zip>85255</zip><country>United States</country>"
                          "<lat>34.23456</lat><lon>-112.34356</lon><grid>DM32af</grid>"
                          "<class>E</class><email>flloyd@qrz.com</email><cqzone>0</cqzone>"
                          "<ituzone>06</ituzone><image>/hampages/p.jpg</image></Callsign>"
                          "<Session><Key>%4</Key></Session></QRZDatabase>")
        .arg(call, fname, name, Key);
}

// The server reports a parameter as an array of its values. Only a parameter sent exactly once
// gives its value; one that is absent or sent twice reads as "<missing>", so a comparison with the
// expected text fails.
QString Param(const QJsonObject &request, const char *key)
{
    const QJsonArray values =
        request.value(QStringLiteral("params")).toObject().value(QLatin1String(key)).toArray();
    return values.size() == 1 ? values.first().toString() : QStringLiteral("<missing>");
}

// A control with a QRZ account and a server that grants its logins. The answers to callsign
// queries are left to the test, which must route /xml/current/ itself if it expects a record.
class QrzTest : public WebServiceTest
{
protected:
    void SetUp() override
    {
        WebServiceTest::SetUp();
        control->SetCDSource(QStringLiteral("QRZ SUBSCRIPTION"));
        // The blanks and capitals are there on purpose: the login must send this as "n0call".
        control->SetMyCall(QStringLiteral(" N0CALL "));
        control->SetQRZPassword(Password);
        server->route(QStringLiteral("/xml/"), {Login()});
    }
};

TEST_F(QrzTest, LogsInWithEncodedValuesAndMapsTheRecord)
{
    server->route(
        QStringLiteral("/xml/current/"),
        {Record(QStringLiteral("K7BQ"), QStringLiteral("FRED L"), QStringLiteral("LLOYD"))});
    lookUp(QStringLiteral("K7BQ"));
    // The full name joins both name fields as sent, while FirstName keeps only the first word, so
    // "FRED L" gives "FRED".
    EXPECT_EQ(control->GetFullName(QStringLiteral("K7BQ")), QStringLiteral("FRED L LLOYD"));
    const CallRecord &r = pellumShared().Record;
    EXPECT_EQ(r.FirstName, QStringLiteral("FRED"));
    EXPECT_EQ(r.LicenseClass, QStringLiteral("Extra"));
    EXPECT_EQ(r.DXLatitude, QStringLiteral("34.23456"));
    EXPECT_EQ(r.CQZone, QStringLiteral("03")); // 0 gives the state's zone
    EXPECT_EQ(r.ITUZone, QStringLiteral("06"));
    // QTH and Address are composed and their capitals softened: SCOTTSDALE becomes Scottsdale,
    // while the lone E and the state AZ stay as they are. The plain Street field keeps the
    // service's capitals.
    EXPECT_EQ(r.QTH, QStringLiteral("8711 E Pinnacle Peak Rd 193, Scottsdale, AZ 85255"));
    EXPECT_EQ(r.Address, QStringLiteral("Fred L Lloyd, K7BQ\r\n8711 E Pinnacle Peak Rd "
                                        "193\r\nScottsdale, AZ 85255"));
    EXPECT_EQ(control->GetDataSource(), QStringLiteral("QRZ via Subscription"));

    const auto logins = server->requests(QStringLiteral("/xml/"));
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(Param(logins[0], "username"), QStringLiteral("n0call"));
    // The server hands back decoded values, so equality here shows that the encoding survived the
    // whole way.
    EXPECT_EQ(Param(logins[0], "password"), Password);
    const auto queries = server->requests(QStringLiteral("/xml/current/"));
    ASSERT_EQ(queries.size(), 1);
    EXPECT_EQ(Param(queries[0], "s"), Key);
    EXPECT_EQ(Param(queries[0], "callsign"), QStringLiteral("k7bq"));
}

// A zone in digits of another script reads as no zone: the state's stands.
TEST_F(QrzTest, AZoneOfAnotherScriptGivesTheStatesZone)
{
    server->route(QStringLiteral("/xml/current/"),
                  {Record(QStringLiteral("K7BQ"), QStringLiteral("FRED"), QStringLiteral("LLOYD"))
                       .replace(QStringLiteral("<cqzone>0</cqzone>"),
                                QStringLiteral("<cqzone>\u0663</cqzone>"))});
    lookUp(QStringLiteral("K7BQ"));
    EXPECT_EQ(pellumShared().Record.CQZone, QStringLiteral("03"));
}

// A zone the service writes with a digit of another script reads as no
// zone (the state's, as 0 does), not as the zone that digit stands for.
TEST_F(QrzTest, AZoneOfAnotherScriptsDigitsGivesTheStatesZone)
{
    // The two Arabic-Indic digits spell 12, which differs from Arizona's 06, so a zone read by
    // digit value would show up here.
    server->route(QStringLiteral("/xml/current/"),
                  {Record(QStringLiteral("K7BQ"), QStringLiteral("FRED L"), QStringLiteral("LLOYD"))
                       .replace(QStringLiteral("<ituzone>06</ituzone>"),
                                QStringLiteral("<ituzone>\u0661\u0662</ituzone>"))});
    lookUp(QStringLiteral("K7BQ"));
    const CallRecord &r = pellumShared().Record;
    EXPECT_EQ(r.FirstName, QStringLiteral("FRED"));
    EXPECT_EQ(r.ITUZone, QStringLiteral("06")); // Arizona's
}

TEST_F(QrzTest, ManyGettersOfOneCallMakeOneRequest)
{
    server->route(
        QStringLiteral("/xml/current/"),
        {Record(QStringLiteral("K7BQ"), QStringLiteral("FRED"), QStringLiteral("LLOYD"))});
    lookUp(QStringLiteral("K7BQ/P"));
    control->GetFullName(QStringLiteral("K7BQ/P"));
    control->GetStreet(QStringLiteral("K7BQ/P"));
    control->GetEmailAddress(QStringLiteral("K7BQ\\P"));
    EXPECT_EQ(server->requests(QStringLiteral("/xml/current/")).size(), 1);
    // A held record serves only the call as it was asked. K7BQ is not K7BQ/P, so this is the
    // second request, and the same call in lower case below makes the third.
    lookUp(QStringLiteral("K7BQ"));
    EXPECT_EQ(server->requests(QStringLiteral("/xml/current/")).size(), 2);
    lookUp(QStringLiteral("k7bq"));
    EXPECT_EQ(server->requests(QStringLiteral("/xml/current/")).size(), 3);
    // The session key is kept: one login for all of them.
    EXPECT_EQ(server->requests(QStringLiteral("/xml/")).size(), 1);
}

// Three look-ups in a row get a good record, then two differently worded refusals. The good one
// comes first so that there is a station whose data could be left behind.
TEST_F(QrzTest, AnswersThatFindNothingNeverKeepThePreviousStation)
{
    const QString notFound = QStringLiteral("<QRZDatabase><Session><Error>Not found: W1XYZ</Error>"
                                            "<Key>%1</Key></Session></QRZDatabase>")
                                 .arg(Key);
    const QString notInDatabase =
        QStringLiteral("<QRZDatabase><Session><Error>W2XYZ not found in database</Error>"
                       "</Session></QRZDatabase>");
    server->route(QStringLiteral("/xml/current/"),
                  {Record(QStringLiteral("K7BQ"), QStringLiteral("FRED"), QStringLiteral("LLOYD")),
                   notFound, notInDatabase});
    lookUp(QStringLiteral("K7BQ"));
    EXPECT_EQ(control->GetStreet(QStringLiteral("K7BQ")),
              QStringLiteral("8711 E PINNACLE PEAK RD 193"));

    lookUp(QStringLiteral("W1XYZ"));
    // The name is a single blank after this answer, unlike the empty one after the "not found in
    // database" answer below, so a caller cannot tell a missing name by isEmpty() alone.
    EXPECT_EQ(control->GetFullName(QStringLiteral("W1XYZ")), QStringLiteral(" "));
    EXPECT_EQ(control->GetDataSource(), QStringLiteral("No data found at QRZ"));
    EXPECT_TRUE(pellumShared().Record.Street.isEmpty());

    lookUp(QStringLiteral("W2XYZ"));
    EXPECT_TRUE(control->GetStreet(QStringLiteral("W2XYZ")).isEmpty());
    const CallRecord &r = pellumShared().Record;
    // This wording of the refusal is reported in DataStatus, where the "Not found:" one above is
    // seen in the data source.
    EXPECT_EQ(r.DataStatus, QStringLiteral("Call not found in QRZ database."));
    EXPECT_TRUE(r.FullName.isEmpty());
    // The position is the entity's, not the last station's.
    EXPECT_EQ(r.DXLatitude, QStringLiteral("37.6"));
}

TEST_F(QrzTest, SessionTimeoutDropsTheKeyAndTheNextLookupLogsIn)
{
    server->route(
        QStringLiteral("/xml/current/"),
        {QStringLiteral("<QRZDatabase><Session><Error>Session Timeout</Error></Session>"
                        "</QRZDatabase>"),
         Record(QStringLiteral("K7BQ"), QStringLiteral("FRED"), QStringLiteral("LLOYD"))});
    lookUp(QStringLiteral("K1AAA"));
    EXPECT_TRUE(control->GetFullName(QStringLiteral("K1AAA")).isEmpty());
    EXPECT_EQ(control->GetDataSource(), QStringLiteral("ERROR: Please Retry (session timeout)"));
    // The failed query is not repeated with a new login: the count stays at one, and the user is
    // told to retry. Only the next look-up finds the key gone and logs in, which makes two.
    EXPECT_EQ(server->requests(QStringLiteral("/xml/")).size(), 1);
    lookUp(QStringLiteral("K7BQ"));
    EXPECT_EQ(control->GetFirstName(QStringLiteral("K7BQ")), QStringLiteral("FRED"));
    EXPECT_EQ(server->requests(QStringLiteral("/xml/")).size(), 2);
}

TEST_F(QrzTest, RefusedLoginOrNoPasswordRaisesConnectionErrorAndQueriesNothing)
{
    // The spy has to stand before the look-up, as it records only what is emitted after it was
    // made.
    QSignalSpy status(control.get(), &PellumControl::WebStatus);
    // This replaces the login answer the fixture routed. Without a key in the answer there is no
    // session, so no callsign query may follow.
    server->route(QStringLiteral("/xml/"),
                  {QStringLiteral("<QRZDatabase><Session><Error>Username/password incorrect"
                                  "</Error></Session></QRZDatabase>")});
    lookUp(QStringLiteral("K7BQ"));
    EXPECT_EQ(server->requests(QStringLiteral("/xml/")).size(), 1);
    EXPECT_TRUE(server->requests(QStringLiteral("/xml/current/")).isEmpty());
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last().at(0).toString(), QStringLiteral("Connection error."));

    control->SetQRZPassword(QString());
    // Emptied so that the status read below can only come from the second look-up, not from the
    // refused login before it.
    status.clear();
    lookUp(QStringLiteral("K7BX"));
    // Counted over all paths: the one request is still the refused login, so without a password
    // not even a login is sent.
    EXPECT_EQ(server->requests().size(), 1);
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last().at(0).toString(), QStringLiteral("Connection error."));
}

TEST_F(QrzTest, BiographyIsAskedOnlyWhenWantedAndPointsAtTheFileServer)
{
    // The record and the biography are asked for on the same path, so the order of these two
    // answers matters: the record is served first, the biography second.
    server->route(QStringLiteral("/xml/current/"),
                  {Record(QStringLiteral("K7BQ"), QStringLiteral("FRED"), QStringLiteral("LLOYD")),
                   QStringLiteral("<p>Hi <img src=\"/hampages/img.jpg\"></p>")});
    lookUp(QStringLiteral("K7BQ"), false);
    const QString bio = control->GetBiography(QStringLiteral("K7BQ"));
    // The image path is rewritten from /hampages/ to /q/ on the file host. The fixture points that
    // host at the same server, hence base() here.
    EXPECT_EQ(bio, QStringLiteral("<p>Hi <img src=\"") + server->base() +
                       QStringLiteral("/q/img.jpg\"></p>"));
    const auto requests = server->requests(QStringLiteral("/xml/current/"));
    ASSERT_EQ(requests.size(), 2);
    // The biography query differs from the record query by naming the call in "html".
    EXPECT_EQ(Param(requests[1], "html"), QStringLiteral("k7bq"));
}

TEST_F(QrzTest, TracesAndStatusTextsNeverShowThePasswordOrTheKey)
{
    // Tracing must be on before the look-up, or the login and the query would leave nothing to
    // check.
    control->SetDevel(true);
    QSignalSpy status(control.get(), &PellumControl::WebStatus);
    server->route(
        QStringLiteral("/xml/current/"),
        {Record(QStringLiteral("K7BQ"), QStringLiteral("FRED"), QStringLiteral("LLOYD"))});
    lookUp(QStringLiteral("K7BQ"));
    // A trace could show the password as typed or as it stands in the URL, where & turns into %26
    // and the blank into %20, so both spellings are looked for.
    const QString encodedPassword = QString::fromLatin1(QUrl::toPercentEncoding(Password));
    for (const QString &text :
         {readLog(QStringLiteral("pelog.txt")), readLog(QStringLiteral("QRZ_Session.txt"))}) {
        // readLog gives an empty text for a file that is not there, and an empty text contains no
        // secret. Without this line the checks below would pass with no trace written at all.
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.contains(Key));
        EXPECT_FALSE(text.contains(Password));
        EXPECT_FALSE(text.contains(encodedPassword));
    }
    EXPECT_TRUE(
        readLog(QStringLiteral("pelog.txt")).contains(QStringLiteral("QRZ callsign query: ")));
    ASSERT_FALSE(status.isEmpty());
    // The last status is the URL text of a request, meant for display, so the session key must be
    // left out of it too.
    const QString url = status.last().at(0).toString();
    EXPECT_TRUE(url.startsWith(QStringLiteral("URL: "))) << url.toStdString();
    EXPECT_FALSE(url.contains(Key));
}

// The session trace starts with the first callsign query made while tracing
// is on, and the control's later requests go there even with tracing off.
TEST_F(QrzTest, TheSessionTraceStartsWithATracedQueryAndStaysOn)
{
    server->route(
        QStringLiteral("/xml/current/"),
        {Record(QStringLiteral("K7BQ"), QStringLiteral("FRED"), QStringLiteral("LLOYD")),
         Record(QStringLiteral("K7BX"), QStringLiteral("ANN"), QStringLiteral("LEE")),
         Record(QStringLiteral("W1AW"), QStringLiteral("HIRAM"), QStringLiteral("MAXIM"))});
    // One control goes through these cases in order, and the order is the test: off before the
    // trace has started, on to start it, then off again with the trace still running. So W1AW is
    // traced though its devel is false, while K7BQ with the same setting is not.
    const struct
    {
        const char *call;
        bool devel;
        bool traced;
    } cases[] = {{"K7BQ", false, false}, {"K7BX", true, true}, {"W1AW", false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.call);
        control->SetDevel(c.devel);
        lookUp(QLatin1String(c.call));
        // Queries carry the call in lower case, so the text looked for is lowered as well, as in
        // "callsign=k7bx".
        EXPECT_EQ(
            readLog(QStringLiteral("QRZ_Session.txt"))
                .contains(QStringLiteral("callsign=") + QString::fromLatin1(c.call).toLower()),
            c.traced);
    }
    // The login came before the trace was started.
    EXPECT_FALSE(readLog(QStringLiteral("QRZ_Session.txt")).contains(QStringLiteral("username")));
}

// An answer whose session key runs across the traced length shows no part of it.
TEST_F(QrzTest, TheTracedAnswerShowsNoPartOfACutKey)
{
    control->SetDevel(true);
    const QString head = QStringLiteral("<QRZDatabase><Session><Key>");
    // Blanks pad the text so that the key straddles position 200. The key has 37 characters, half
    // of which is 18, so it starts at 182 and its first 18 characters fall within the first 200. A
    // trace that cut the answer first and looked for the whole key afterwards would find no match
    // and show those 18.
    const QString answer = head.leftJustified(200 - Key.size() / 2, QLatin1Char(' ')) + Key +
                           QStringLiteral("</Key></Session></QRZDatabase>");
    // Checks the set-up itself: with a head longer than the padding or another key, the cut might
    // miss the key and the test would prove nothing.
    ASSERT_TRUE(answer.left(200).contains(Key.left(Key.size() / 2)));
    server->route(QStringLiteral("/xml/current/"), {answer});
    lookUp(QStringLiteral("K7BQ"));
    const QString log = readLog(QStringLiteral("pelog.txt"));
    // The answer must have been traced at all for the next check to mean something.
    EXPECT_TRUE(log.contains(QStringLiteral("QRZ call query data: ")));
    EXPECT_FALSE(log.contains(Key.left(Key.size() / 2)));
}

// Answers a service must survive: nothing mapped, the record empty, no crash.
TEST_F(QrzTest, BadAnswersMapNothingAndLoseNothing)
{
    // The name goes into the failure message; serve changes what the server answers on the path
    // and is run only when its case is reached.
    struct Case
    {
        const char *name;
        std::function<void()> serve;
    };
    const QString path = QStringLiteral("/xml/current/");
    const Case cases[] = {
        {"empty", [&] { server->route(path, {QString()}); }},
        {"html", [&] { server->route(path, {QStringLiteral("<html><body>Oops</body></html>")}); }},
        {"truncated",
         [&] { server->route(path, {QStringLiteral("<QRZDatabase><Callsign><fname>JO")}); }},
        {"ten megabytes", [&] { server->flood(path, 10 << 20); }},
        {"not found status", [&] { server->route(path, {QStringLiteral("gone")}, 404); }},
    };
    // Numbers the calls so that no look-up repeats an earlier one and is answered from a held
    // record. Five cases of two look-ups use K7BQ0 to K7BQ9.
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a good record, which also replaces the bad route of the case
        // before. Had the record been empty already, the checks below could not tell a cleared one
        // from one left alone.
        server->route(path, {Record(QStringLiteral("K7BQ"), QStringLiteral("FRED"),
                                    QStringLiteral("LLOYD"))});
        lookUp(QStringLiteral("K7BQ%1").arg(n++));
        c.serve();
        lookUp(QStringLiteral("K7BQ%1").arg(n++));
        const CallRecord &r = pellumShared().Record;
        EXPECT_TRUE(r.Street.isEmpty());
        EXPECT_TRUE(r.EmailAddress.isEmpty());
        // The name need not be empty, only not the previous station's.
        EXPECT_NE(r.FullName, QStringLiteral("FRED LLOYD"));
    }
}

TEST_F(QrzTest, RefusedConnectionIsAConnectionError)
{
    // Copied from the hosts in force so that only the QRZ one changes; the others stay on the
    // local server.
    ServiceHosts hosts = pellumShared().Hosts;
    hosts.qrz = QStringLiteral("http://127.0.0.1:1");
    PellumControl::setServiceHosts(hosts);
    QSignalSpy status(control.get(), &PellumControl::WebStatus);
    lookUp(QStringLiteral("K7BQ"));
    EXPECT_TRUE(control->GetStreet(QStringLiteral("K7BQ")).isEmpty());
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last().at(0).toString(), QStringLiteral("Connection error."));
}

TEST_F(QrzTest, AServerThatNeverAnswersTimesOut)
{
    // Shortened from the fixture's 3000 and 8000 so that the test need not wait that long. The
    // fixture sets them again for the next test.
    PellumControl::setWebTimeouts(1000, 1000);
    server->hang(QStringLiteral("/xml/"));
    QSignalSpy status(control.get(), &PellumControl::WebStatus);
    lookUp(QStringLiteral("K7BQ"));
    EXPECT_TRUE(control->GetFullName(QStringLiteral("K7BQ")).isEmpty());
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last().at(0).toString(), QStringLiteral("Connection error."));
    // Giving up is not enough: the control must also close the connection, which only the server
    // can see.
    EXPECT_TRUE(server->waitForClosed(QStringLiteral("/xml/")));
}

TEST_F(QrzTest, StopWebEndsARequestTheServerNeverAnswers)
{
    server->route(
        QStringLiteral("/xml/current/"),
        {Record(QStringLiteral("K7BQ"), QStringLiteral("FRED"), QStringLiteral("LLOYD"))});
    // This look-up fetches the session key, so that the next one goes straight to the callsign
    // query, the path that is made to hang below.
    lookUp(QStringLiteral("K7BQ"));
    server->hang(QStringLiteral("/xml/current/"));
    QTimer watch;
    // Polls until the server has the second callsign query. The first was K7BQ's, so two means
    // that K7ZZ's is out and StopWeb has a request to end; a stop before that would come too
    // early. The timer can fire because lookUp runs the event loop while it waits.
    QObject::connect(&watch, &QTimer::timeout, control.get(), [&] {
        if (server->requests(QStringLiteral("/xml/current/")).size() == 2) {
            watch.stop();
            control->StopWeb();
        }
    });
    watch.start(20);
    lookUp(QStringLiteral("K7ZZ"));
    EXPECT_TRUE(control->GetFullName(QStringLiteral("K7ZZ")).isEmpty());
    EXPECT_TRUE(pellumShared().Record.Street.isEmpty());
    EXPECT_TRUE(control->webStopped());
    EXPECT_TRUE(server->waitForClosed(QStringLiteral("/xml/current/")));
}

// A stop ends the lookup under way, not the next: asked after it, with the
// session key held, a lookup is answered.
TEST_F(QrzTest, ALookupAskedAfterAStopIsAnswered)
{
    server->route(QStringLiteral("/xml/current/"),
                  {Record(QStringLiteral("K7BQ"), QStringLiteral("FRED"), QStringLiteral("LLOYD")),
                   Record(QStringLiteral("K7ZZ"), QStringLiteral("ZED"), QStringLiteral("ZULU"))});
    lookUp(QStringLiteral("K7BQ"));
    ASSERT_EQ(control->GetFullName(QStringLiteral("K7BQ")), QStringLiteral("FRED LLOYD"));
    // Made after the first look-up, so the signals it holds can only belong to what follows the
    // stop.
    QSignalSpy answered(control.get(), &PellumControl::CallDataOK);
    control->StopWeb();
    lookUp(QStringLiteral("K7ZZ"));
    EXPECT_EQ(control->GetFullName(QStringLiteral("K7ZZ")), QStringLiteral("ZED ZULU"));
    EXPECT_FALSE(answered.isEmpty());
    EXPECT_EQ(server->requests(QStringLiteral("/xml/")).size(), 1); // the key was kept
}

// A call query that times out, with the session key held: asked twice, it
// maps nothing, keeps nothing of the previous station and keeps the key.
TEST_F(QrzTest, ACallQueryThatTimesOutMakesUpNothing)
{
    server->route(
        QStringLiteral("/xml/current/"),
        {Record(QStringLiteral("K7BQ"), QStringLiteral("FRED"), QStringLiteral("LLOYD"))});
    lookUp(QStringLiteral("K7BQ"));
    ASSERT_EQ(control->GetFullName(QStringLiteral("K7BQ")), QStringLiteral("FRED LLOYD"));
    // Shortened only now, so the first look-up still had the fixture's longer times to log in and
    // be answered.
    PellumControl::setWebTimeouts(1000, 1000);
    server->hang(QStringLiteral("/xml/current/"));
    lookUp(QStringLiteral("K7ZZ"));
    const CallRecord &r = pellumShared().Record;
    for (const QString *field : {&r.FullName, &r.Street, &r.City, &r.GridSquare, &r.Photo})
        EXPECT_TRUE(field->isEmpty()) << field->toStdString();
    EXPECT_TRUE(control->GetDataSource().isEmpty());
    // The country still comes from the database, by the prefix K, and needs no web answer.
    EXPECT_EQ(control->GetPrefixCountry(QStringLiteral("K7ZZ")), QStringLiteral("United States"));
    // One request for K7BQ and two for K7ZZ, as a query that times out is sent once more.
    EXPECT_EQ(server->requests(QStringLiteral("/xml/current/")).size(), 3);
    EXPECT_EQ(server->requests(QStringLiteral("/xml/")).size(), 1);
    // A timeout says nothing about the session, so the key is kept, where a "Session Timeout"
    // answer drops it.
    EXPECT_EQ(pellumShared().QRZSessionKey, Key);
}

// The getters never wait for the web callbook: a call it has not answered
// for gets its entity's data at once, nothing of the event loop runs inside,
// and a lookup that is out keeps its record whole.
TEST_F(QrzTest, GettersNeverWaitForTheWebCallbook)
{
    server->route(
        QStringLiteral("/xml/current/"),
        {Record(QStringLiteral("K1AAA"), QStringLiteral("ANN"), QStringLiteral("FIRST"))});
    bool timerRan = false;
    // A probe: with no delay it fires as soon as the event loop runs, so a getter that waited for
    // the web inside would set timerRan.
    QTimer::singleShot(0, [&timerRan] { timerRan = true; });
    EXPECT_TRUE(control->GetFullName(QStringLiteral("K1BBB")).isEmpty());
    EXPECT_EQ(control->GetPrefixCountry(QStringLiteral("K1BBB")), QStringLiteral("United States"));
    EXPECT_EQ(control->GetDXLatitude(QStringLiteral("K1BBB")).toString(), QStringLiteral("37.6"));
    EXPECT_FALSE(control->HoldsLookup(QStringLiteral("K1BBB")));
    EXPECT_FALSE(control->AnswersAtOnce(QStringLiteral("K1BBB")));
    // Every getter that reads the callbook's record (awards, the station
    // settings' zones, the spot rules' photo, the clip's entity, ...).
    using Getter = QString (PellumControl::*)(const QString &);
    // The values are not looked at. What counts is checked after the loop: no event was handled
    // and no request was sent. The table takes only getters of this one signature, so a getter
    // with another return type has to be called on its own, as the DXCC number is below.
    for (const Getter getter :
         {&PellumControl::GetState, &PellumControl::GetCQZone, &PellumControl::GetITUZone,
          &PellumControl::GetGridSquare, &PellumControl::GetCounty, &PellumControl::GetPhoto,
          &PellumControl::GetBiography, &PellumControl::GetCountryAbbreviation,
          &PellumControl::GetEmailAddress, &PellumControl::GetDataStatus,
          &PellumControl::GetSunrise})
        (control.get()->*getter)(QStringLiteral("K1BBB"));
    EXPECT_EQ(control->GetDXCCNumber(QStringLiteral("K1BBB")), 291);
    control->GetDXDistance(QStringLiteral("K1BBB"));
    EXPECT_FALSE(timerRan);
    EXPECT_TRUE(server->requests().isEmpty());

    bool answered = false;
    control->LookupLater(QStringLiteral("K1AAA"), true, [&answered] { answered = true; });
    // Asked while the request is out (its answer comes through this
    // thread's event loop): at once, from the entity.
    ASSERT_TRUE(pellumShared().LookupRequestInFlight);
    // Asks about another call than the one in flight. The answer that arrives later must still be
    // mapped for K1AAA, which the checks after the wait show.
    EXPECT_TRUE(control->GetFirstName(QStringLiteral("K1BBB")).isEmpty());
    EXPECT_EQ(control->GetPrefixCountry(QStringLiteral("K1BBB")), QStringLiteral("United States"));
    ASSERT_TRUE(QTest::qWaitFor([&answered] { return answered; }, 10000));
    EXPECT_EQ(control->GetFullName(QStringLiteral("K1AAA")), QStringLiteral("ANN FIRST"));
    EXPECT_EQ(pellumShared().Record.Street, QStringLiteral("8711 E PINNACLE PEAK RD 193"));
    // The zone of the answered call comes from its record: the record stays.
    control->GetCQZone(QStringLiteral("K1AAA"));
    EXPECT_TRUE(control->HoldsLookup(QStringLiteral("K1AAA")));
    EXPECT_EQ(control->GetFirstName(QStringLiteral("K1AAA")), QStringLiteral("ANN"));
    // One request in all: none of the getters, before, during or after the look-up, sent its own.
    EXPECT_EQ(server->requests(QStringLiteral("/xml/current/")).size(), 1);
}

// The lookup without waiting: the caller goes on at once, the answer comes by
// callback, the getters then answer without asking again, and a second
// lookup asked for meanwhile follows the first.
TEST_F(QrzTest, LookupLaterAnswersByCallbackAndRunsNothingInside)
{
    server->route(
        QStringLiteral("/xml/current/"),
        {Record(QStringLiteral("K1AAA"), QStringLiteral("ANN"), QStringLiteral("FIRST")),
         Record(QStringLiteral("K1BBB"), QStringLiteral("BOB"), QStringLiteral("SECOND"))});
    QStringList answered;
    bool timerRan = false;
    QTimer::singleShot(0, [&timerRan] { timerRan = true; });
    // The name is read inside the callback because that is when the record belongs to this call;
    // the second look-up replaces it. A callback that came too early or too late would put a wrong
    // or empty name in the list.
    control->LookupLater(QStringLiteral("K1AAA"), true,
                         [&] { answered << control->GetFullName(QStringLiteral("K1AAA")); });
    control->LookupLater(QStringLiteral("K1BBB"), true,
                         [&] { answered << control->GetFullName(QStringLiteral("K1BBB")); });
    EXPECT_FALSE(timerRan); // nothing of the event loop ran inside the calls
    EXPECT_TRUE(answered.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.size() == 2; }, 10000));
    EXPECT_EQ(answered, QStringList({QStringLiteral("ANN FIRST"), QStringLiteral("BOB SECOND")}));
    EXPECT_EQ(server->requests(QStringLiteral("/xml/current/")).size(), 2);
    // The last call's record serves its getters without a request.
    EXPECT_EQ(control->GetFirstName(QStringLiteral("K1BBB")), QStringLiteral("BOB"));
    EXPECT_EQ(server->requests(QStringLiteral("/xml/current/")).size(), 2);
    bool again = false;
    // The call is the one held, so the callback runs inside LookupLater, before it returns.
    // Callers must be ready for both: an answer at once and one that comes later through the event
    // loop.
    control->LookupLater(QStringLiteral("K1BBB"), true, [&again] { again = true; });
    EXPECT_TRUE(again); // at once
}

// A control gone while its request is out calls nobody back.
TEST_F(QrzTest, LookupLaterOfAControlThatWentCallsNobody)
{
    server->route(
        QStringLiteral("/xml/current/"),
        {Record(QStringLiteral("K1AAA"), QStringLiteral("ANN"), QStringLiteral("FIRST"))});
    auto other = makeControl();
    bool called = false;
    // Sends the request; the control is destroyed on the next line, before the event loop has run
    // and could bring the answer.
    other->LookupLater(QStringLiteral("K1AAA"), true, [&called] { called = true; });
    other.reset();
    QTest::qWait(300); // a late call back, were one to come: the gone control marks nothing
    EXPECT_FALSE(called);
    // The mark is shared by the controls. If it stayed set, look-ups asked of another control
    // would wait behind a request that no longer exists.
    EXPECT_FALSE(pellumShared().LookupRequestInFlight);
}

// Lookups asked for while a request is out go in the order they were asked;
// one whose control went meanwhile is dropped and the next takes its turn.
TEST_F(QrzTest, WaitingLookupsGoInTurnAndAGoneControlsTurnIsDropped)
{
    // There is no record for K1BBB, since its query must never go out. If it did, it would take
    // K1CCC's answer and the names below would no longer match their calls.
    server->route(
        QStringLiteral("/xml/current/"),
        {Record(QStringLiteral("K1AAA"), QStringLiteral("ANN"), QStringLiteral("FIRST")),
         Record(QStringLiteral("K1CCC"), QStringLiteral("CAL"), QStringLiteral("THIRD")),
         Record(QStringLiteral("K1DDD"), QStringLiteral("DON"), QStringLiteral("FOURTH"))});
    QStringList answered;
    // Makes a callback that notes the name held when the call is answered, so the list shows the
    // order of the answers as well as their content.
    const auto answer = [&](const char *call) {
        return [&answered, this, call] { answered << control->GetFullName(QLatin1String(call)); };
    };
    auto other = makeControl();
    bool otherCalled = false;
    control->LookupLater(QStringLiteral("K1AAA"), true, answer("K1AAA"));
    other->LookupLater(QStringLiteral("K1BBB"), true, [&otherCalled] { otherCalled = true; });
    control->LookupLater(QStringLiteral("K1CCC"), true, answer("K1CCC"));
    control->LookupLater(QStringLiteral("K1DDD"), true, answer("K1DDD"));
    // K1AAA went out at once and is not in the queue; K1BBB, K1CCC and K1DDD wait. The queue is
    // shared, so a look-up of the other control stands in the same line.
    EXPECT_EQ(pellumShared().LookupsWaiting.size(), 3u);
    other.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.size() == 3; }, 10000));
    EXPECT_EQ(answered, QStringList({QStringLiteral("ANN FIRST"), QStringLiteral("CAL THIRD"),
                                     QStringLiteral("DON FOURTH")}));
    EXPECT_FALSE(otherCalled);
    const QList<QJsonObject> asked = server->requests(QStringLiteral("/xml/current/"));
    ASSERT_EQ(asked.size(), 3);
    // The query ends with the call, so its ending shows which look-up was sent in which turn.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(asked[i]
                        .value(QStringLiteral("query"))
                        .toString()
                        .endsWith(QStringList({"=k1aaa", "=k1ccc", "=k1ddd"}).at(i)))
            << asked[i].value(QStringLiteral("query")).toString().toStdString();
    EXPECT_TRUE(pellumShared().LookupsWaiting.empty());
    EXPECT_FALSE(pellumShared().LookupRequestInFlight);
}

// A control that uses the site's own look-up. The connection is not switched on here, as one test
// needs it off at first; the others switch it on themselves before they look a call up.
class SiteLookupTest : public WebServiceTest
{
protected:
    void SetUp() override
    {
        WebServiceTest::SetUp();
        control->SetCDDXSource(QStringLiteral("sendora subscription"));
    }
};

TEST_F(SiteLookupTest, AsksOnlyWhileConnectedAndRepeatsAnEmptyAnswerOnce)
{
    // The tags for the first and the last name differ only in case, <Name> and <name>, so they
    // have to be matched exactly or one would overwrite the other.
    server->route(QStringLiteral("/programs/look_up.php"),
                  {QString(), QStringLiteral("<Name>Mary Ann</Name><name>Jones</name>"
                                             "<City>leeds</City><County>West Yorks</County>"
                                             "<Class>P</Class><Last>2024-01-02</Last>"
                                             "<Mode>CW</Mode><Frequency>14.025</Frequency>")});
    lookUp(QStringLiteral("G4ABC"));
    // Not connected, so nothing was sent and the empty answer routed first is still to be served.
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_TRUE(control->GetDataSource().isEmpty());

    control->SetWebConnectionStatus(true);
    lookUp(QStringLiteral("g4abd"));
    EXPECT_EQ(control->GetFirstName(QStringLiteral("g4abd")), QStringLiteral("Mary"));
    const CallRecord &r = pellumShared().Record;
    EXPECT_EQ(r.FullName, QStringLiteral("Mary Ann Jones"));
    EXPECT_EQ(r.LicenseClass, QStringLiteral("Technician Plus"));
    EXPECT_EQ(r.Mode, QStringLiteral("CW"));
    EXPECT_EQ(r.QTH, QStringLiteral("Leeds, West Yorks"));
    EXPECT_EQ(control->GetDataSource(), QStringLiteral("Sendora Subscription"));
    const auto requests = server->requests(QStringLiteral("/programs/look_up.php"));
    // Both requests belong to G4ABD: the first got the empty answer, the repeat got the record.
    ASSERT_EQ(requests.size(), 2);
    // This service gets the call in upper case, whatever the caller typed, while the QRZ query
    // sends it in lower case.
    EXPECT_EQ(Param(requests[1], "call"), QStringLiteral("G4ABD"));
}

TEST_F(SiteLookupTest, NotFoundInTheDatabaseWritesOnlyTheStatus)
{
    control->SetWebConnectionStatus(true);
    server->route(QStringLiteral("/programs/look_up.php"),
                  {QStringLiteral("Not found: G4ABC not found in database")});
    lookUp(QStringLiteral("G4ABC"));
    // As with QRZ, the refusal goes to DataStatus and the data source, and the text of the answer
    // is not taken for a name.
    EXPECT_EQ(pellumShared().Record.DataStatus,
              QStringLiteral("Call not found in Sendora database."));
    EXPECT_EQ(control->GetDataSource(), QStringLiteral("No data found at Sendora"));
    EXPECT_TRUE(pellumShared().Record.FullName.isEmpty());
}

// A site that never answers: asked twice, nothing of the previous station
// stays and no data source is named.
TEST_F(SiteLookupTest, ASiteThatTimesOutMakesUpNothing)
{
    control->SetWebConnectionStatus(true);
    server->route(QStringLiteral("/programs/look_up.php"),
                  {QStringLiteral("<Name>Mary</Name><name>Jones</name><City>leeds</City>"
                                  "<Mode>CW</Mode>")});
    // Fills the record first, so that the empty fields checked after the timeout show that it was
    // cleared.
    lookUp(QStringLiteral("G4ABC"));
    ASSERT_EQ(pellumShared().Record.FullName, QStringLiteral("Mary Jones"));
    PellumControl::setWebTimeouts(1000, 1000);
    server->hang(QStringLiteral("/programs/look_up.php"));
    lookUp(QStringLiteral("G4ABD"));
    const CallRecord &r = pellumShared().Record;
    for (const QString *field : {&r.FullName, &r.City, &r.Mode})
        EXPECT_TRUE(field->isEmpty()) << field->toStdString();
    EXPECT_TRUE(control->GetDataSource().isEmpty());
    // The entity found by the prefix G does not depend on the site, so it stands even when the
    // look-up fails.
    EXPECT_EQ(control->GetPrefixCountry(QStringLiteral("G4ABD")), QStringLiteral("England"));
    // One request for G4ABC and two for G4ABD, which is asked again after its first timeout.
    EXPECT_EQ(server->requests(QStringLiteral("/programs/look_up.php")).size(), 3);
}

} // namespace
