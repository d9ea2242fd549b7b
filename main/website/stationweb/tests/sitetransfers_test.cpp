/*
 * Runs the station site's requests and uploads against servers on the local machine. SitePeer
 * answers the log posts and stores the uploaded files, so the tests can compare what arrived with
 * what was sent. The last test uses a plain QTcpServer instead, because it needs a peer that
 * accepts a request and then stays silent. Requests finish through callbacks, so each test runs
 * the event loop with qWaitFor until its result is there.
 */
#include "main/logbook/netlogrecord.h"
#include "main/website/stationweb/webtransfers.h"
#include "testsupport/refusedport.h"
#include "testsupport/sitepeer.h"
#include "testsupport/tempfolder.h"
#include "testsupport/waitfor.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::stationweb;
using velorin::testing::SitePeer;
using velorin::testing::TempFolder;

namespace {
// The longest a test waits for a result; qWaitFor returns as soon as its condition holds, so only
// a failure takes this long.
constexpr int kWaitMs = 30000;
}

// "Y" is one request; anything else, or nothing, is asked once more.
TEST(SiteTransfers, PutNetLogRepeatsOnceUnlessStored)
{
    SitePeer site;
    ASSERT_TRUE(site.up());
    // The lower-case "y" and the empty answer show that only an exact "Y" counts as stored. "N"
    // followed by "Y" shows that the repeat can still succeed.
    const struct
    {
        QStringList answers;
        int requests;
    } cases[] = {{{QStringLiteral("Y")}, 1},
                 {{QStringLiteral("y")}, 2},
                 {{QStringLiteral("N"), QStringLiteral("Y")}, 2},
                 {{QString()}, 2}};
    // The peer's list of requests grows over all cases, so each case counts only those added since
    // the one before.
    int before = 0;
    for (const auto &c : cases) {
        site.setAnswers({{QStringLiteral("/programs/log.php"), c.answers}});
        StationSite s;
        NetLogRecord r;
        r.call = QStringLiteral("K1ABC");
        r.name = QStringLiteral("Bob & Al = 100%");
        std::optional<QString> answer;
        // The callback writes to a local of this loop pass, so the wait below must see the answer
        // before the pass ends.
        s.PutNetLog(site.webHost(), r, NetLogContext{}, [&](const QString &a) { answer = a; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, kWaitMs));
        const QStringList sent = site.requestsTo(QStringLiteral("/programs/log.php"));
        EXPECT_EQ(sent.size() - before, c.requests) << c.answers.join(',').toStdString();
        // The last request is the repeat where there was one, so this also shows that a repeat
        // carries the name unchanged.
        EXPECT_EQ(SitePeer::values(sent.last()).value("name"), r.name);
        before = int(sent.size());
    }
}

TEST(SiteTransfers, SendFile1StoresInTheStationsFolder)
{
    SitePeer site;
    ASSERT_TRUE(site.up());
    TempFolder local;
    local.writeFile(QStringLiteral("clip.mp3"), QByteArray(100000, 'x'));
    const SiteAccount account{site.ftpHost(), QStringLiteral("anonymous"), QString()};
    QString log;
    EXPECT_TRUE(SendFile1(local.file(QStringLiteral("clip.mp3")), QStringLiteral("audio"),
                          QStringLiteral("W1AW"), account, &log))
        << log.toStdString();
    // The call "W1AW" appears in lower case in the remote path.
    QFile stored(site.ftpRoot() + QStringLiteral("/public_html/w1aw/audio/clip.mp3"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.size(), 100000);
    // An empty folder puts the file directly into the station's own folder. The log pointer is
    // left out here, which the function accepts.
    EXPECT_TRUE(SendFile1(local.file(QStringLiteral("clip.mp3")), QString(), QStringLiteral("W1AW"),
                          account));
    EXPECT_TRUE(QFile::exists(site.ftpRoot() + QStringLiteral("/public_html/w1aw/clip.mp3")));

    // A password never goes in clear: a server without TLS is refused.
    const SiteAccount station{site.ftpHost(), QLatin1String(SitePeer::kUser),
                              QLatin1String(SitePeer::kPassword)};
    local.writeFile(QStringLiteral("other.mp3"), "x");
    EXPECT_FALSE(SendFile1(local.file(QStringLiteral("other.mp3")), QString(),
                           QStringLiteral("W1AW"), station, &log));
    // The log has to give the reason for the refusal without showing the password, and the file
    // must not have reached the server.
    EXPECT_TRUE(log.contains(QStringLiteral("TLS"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String(SitePeer::kPassword)));
    EXPECT_FALSE(QFile::exists(site.ftpRoot() + QStringLiteral("/public_html/w1aw/other.mp3")));

    // A missing file, a server that is not there.
    EXPECT_FALSE(SendFile1(local.file(QStringLiteral("none.mp3")), QString(),
                           QStringLiteral("W1AW"), account));
    const velorin::testing::RefusedPort closed;
    ASSERT_NE(closed.port(), 0);
    // Only the host differs from the account that worked above, so the failure comes from the
    // closed port.
    SiteAccount gone = account;
    gone.host = QStringLiteral("127.0.0.1:%1").arg(closed.port());
    EXPECT_FALSE(
        SendFile1(local.file(QStringLiteral("clip.mp3")), QString(), QStringLiteral("W1AW"), gone));
}

// A site request reports how far it has come; closing the program abandons
// one under way, whose callback then hears an empty body.
TEST(SiteTransfers, RequestsReportProgressAndClosingAbandonsThem)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    // The server's handler reads this flag by reference when a request arrives, so changing it
    // switches the behaviour for later requests.
    bool answer = true;
    int unanswered = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket *socket = server.nextPendingConnection();
        // The socket pointer is captured by value, because the local variable is gone by the time
        // data arrives.
        QObject::connect(socket, &QTcpSocket::readyRead, [socket, &answer, &unanswered] {
            socket->readAll();
            if (!answer) {
                ++unanswered;
                return; // the peer never answers
            }
            const QByteArray body(512 * 1024, 'y');
            // The content length gives the client the total it needs to work out a percentage.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                          "\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
        });
    });
    const QString url = QStringLiteral("http://127.0.0.1:%1/big").arg(server.serverPort());
    StationSite s;
    QList<int> percents;
    QObject::connect(&s, &StationSite::transferProgress, [&](int p) { percents << p; });
    std::optional<QString> body;
    s.get(url, [&](const QString &b) { body = b; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return body.has_value(); }, kWaitMs));
    EXPECT_EQ(body->size(), 512 * 1024);
    ASSERT_FALSE(percents.isEmpty());
    EXPECT_EQ(percents.last(), 100);

    answer = false;
    // Without the reset the first body would still be there and the later checks would prove
    // nothing.
    body.reset();
    s.get(url, [&](const QString &b) { body = b; });
    // The peer has the request and keeps silent: nothing ends the transfer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return unanswered > 0; }, kWaitMs));
    // Delivers the events already queued, so that an answer that was on its way would show up in
    // the check below.
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    EXPECT_FALSE(body.has_value());
    s.abortTransfers();
    // The limit is much shorter than kWaitMs: the callback has to follow from the abort and not
    // from a long wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return body.has_value(); }, 5000));
    EXPECT_TRUE(body->isEmpty());
}
