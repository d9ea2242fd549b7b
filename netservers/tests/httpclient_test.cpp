#include "platform/httpclient.h"
#include "testservers.h"
#include "testsupport/tempfolder.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

using velorin::platform::HttpClient;
using velorin::testing::TempFolder;
using velorin::testing::TestHttpServer;

namespace {
constexpr int kWaitMs = 15000;

// An https server on 127.0.0.1 with a certificate nobody vouches for.
const char *const kHttpsServer = R"(
import http.server, ssl, sys
server = http.server.HTTPServer(("127.0.0.1", 0), http.server.SimpleHTTPRequestHandler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(sys.argv[1], sys.argv[2])
server.socket = context.wrap_socket(server.socket, server_side=True)
print("port", server.server_address[1], flush=True)
server.serve_forever()
)";
} // namespace

TEST(HttpClient, UntrustedCertificateIsRefused)
{
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        GTEST_SKIP() << "openssl is not installed";
    TempFolder temp;
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-days"), QStringLiteral("1"),
                   QStringLiteral("-keyout"), temp.file(QStringLiteral("key.pem")),
                   QStringLiteral("-out"), temp.file(QStringLiteral("cert.pem"))});
    ASSERT_TRUE(openssl.waitForFinished(kWaitMs));
    ASSERT_EQ(openssl.exitCode(), 0);

    QProcess server;
    server.start(QStringLiteral(VELORIN_PYTHON3),
                 {QStringLiteral("-c"), QString::fromLatin1(kHttpsServer),
                  temp.file(QStringLiteral("cert.pem")), temp.file(QStringLiteral("key.pem"))});
    QString banner;
    const QRegularExpression portPattern(QStringLiteral("port (\\d+)"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            banner += QString::fromUtf8(server.readAllStandardOutput());
            return portPattern.match(banner).hasMatch();
        },
        kWaitMs));

    HttpClient client;
    const HttpClient::Result result =
        client.getAndWait(QStringLiteral("https://127.0.0.1:") +
                          portPattern.match(banner).captured(1) + QStringLiteral("/"));
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.body.isEmpty());
    EXPECT_TRUE(result.error.contains(QStringLiteral("certificate"), Qt::CaseInsensitive))
        << result.error.toStdString();
    server.kill();
    server.waitForFinished();
}

TEST(HttpClient, RefusesOtherSchemesAndReportsHttpErrors)
{
    TestHttpServer server;
    server.setPage("/ok", "fine");
    HttpClient client;
    EXPECT_EQ(client.getAndWait(QStringLiteral("file:///etc/passwd")).error,
              QStringLiteral("not an http or https address"));
    EXPECT_EQ(client.getAndWait(server.base() + QStringLiteral("/ok")).body, QByteArray("fine"));
    const HttpClient::Result missing = client.getAndWait(server.base() + QStringLiteral("/no"));
    EXPECT_TRUE(missing.body.isEmpty());
    EXPECT_EQ(missing.httpStatus, 404);
    EXPECT_EQ(client.lastErrorText(), QStringLiteral("HTTP status 404"));
}

TEST(HttpClient, AbortEndsARunningRequestPromptly)
{
    TestHttpServer server;
    server.setMode(TestHttpServer::Mode::NeverAnswer);
    HttpClient client;
    std::optional<HttpClient::Result> result;
    QObject::connect(&client, &HttpClient::finished,
                     [&](const HttpClient::Result &r) { result = r; });
    client.get(server.base() + QStringLiteral("/slow"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests().isEmpty(); }, kWaitMs));
    EXPECT_TRUE(client.isRunning());
    client.abort();
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kWaitMs));
    EXPECT_EQ(result->error, QStringLiteral("aborted"));
    EXPECT_FALSE(client.isRunning());
}

// A long transfer reports how far it has come, up to the whole, before its
// result.
TEST(HttpClient, ProgressComesInPercentsBeforeTheResult)
{
    TestHttpServer server;
    const QByteArray page(2 * 1024 * 1024, 'x');
    server.setPage("/big", page);
    HttpClient client;
    QList<int> percents;
    std::optional<qsizetype> received;
    QObject::connect(&client, &HttpClient::progress, [&](int p) { percents << p; });
    QObject::connect(&client, &HttpClient::finished, [&](const HttpClient::Result &r) {
        received = r.body.size();
        percents << -1; // the result's place among the reports
    });
    client.get(server.base() + QStringLiteral("/big"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.has_value(); }, kWaitMs));
    EXPECT_EQ(*received, page.size());
    ASSERT_GE(percents.size(), 2);
    EXPECT_EQ(percents.last(), -1);
    EXPECT_EQ(percents.at(percents.size() - 2), 100);
    EXPECT_TRUE(std::is_sorted(percents.cbegin(), percents.cend() - 1));
}

// A reply that comes after the wait gave up lands nowhere, and the client
// goes on working.
TEST(HttpClient, ABoundedWaitEndsAndALateReplyIsDropped)
{
    TestHttpServer server;
    server.setMode(TestHttpServer::Mode::NeverAnswer);
    HttpClient client;
    const HttpClient::Result silent = client.getAndWait(server.base() + QStringLiteral("/s"), 200);
    EXPECT_EQ(silent.error, QStringLiteral("no answer within 1 s"));
    EXPECT_TRUE(silent.body.isEmpty());
    server.setMode(TestHttpServer::Mode::Pages);
    server.setPage("/ok", "fine");
    EXPECT_EQ(client.getAndWait(server.base() + QStringLiteral("/ok")).body, QByteArray("fine"));
}

namespace {

// An FTP server without TLS that records every command it is sent.
class PlainFtpServer : public QTcpServer
{
public:
    PlainFtpServer()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                s->write("220 plain FTP\r\n");
                connect(s, &QTcpSocket::readyRead, this, [this, s] {
                    while (s->canReadLine()) {
                        const QByteArray line = s->readLine().trimmed();
                        commands << line;
                        s->write(line.startsWith("USER") ? "331 password please\r\n"
                                                         : "500 not understood\r\n");
                    }
                });
            }
        });
    }
    QList<QByteArray> commands;
};

} // namespace

TEST(HttpClient, AnFtpPasswordIsNeverSentWithoutTls)
{
    PlainFtpServer server;
    HttpClient client;
    const HttpClient::FtpListing listing =
        client.listFtpAndWait(QStringLiteral("127.0.0.1:") + QString::number(server.serverPort()),
                              QStringLiteral("k1abc"), QStringLiteral("hunter2"),
                              QStringLiteral("incoming"), QStringLiteral("*.txt"), true, 5000);
    EXPECT_TRUE(listing.error.contains(QStringLiteral("TLS"))) << listing.error.toStdString();
    EXPECT_TRUE(listing.files.isEmpty());
    for (const QByteArray &command : server.commands) {
        EXPECT_FALSE(command.startsWith("PASS")) << command.constData();
        EXPECT_FALSE(command.startsWith("USER")) << command.constData();
    }
}
