/*
 * Runs HttpClient against servers on the loopback address: a Python https server with its own
 * certificate, a page server, a hand-written socket server and a scripted FTP server. The waiting
 * calls hand their result straight back, while get() answers through the progress and finished
 * signals, which tests collect in lambdas as the event loop runs. The static fetch() is called on
 * plain threads to count what a transfer leaves there. Tests with the https peer skip without
 * openssl, and a request to it can succeed only after trust().
 */
#include "platform/httpclient.h"
#include "testservers.h"
#include "testsupport/loopbackcertificate.h"
#include "testsupport/scriptedftpserver.h"
#include "testsupport/tempfolder.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <pthread.h>
#include <thread>

using velorin::platform::HttpClient;
using velorin::testing::LoopbackCertificate;
using velorin::testing::TempFolder;
using velorin::testing::TestHttpServer;

namespace {
constexpr int kHttpWaitMs = 15000;

// An https server on 127.0.0.1 with a certificate nobody vouches for until
// the test trusts it.
class HttpsPeer
{
public:
    // Blocks until the script has printed its port, has ended or the time is up. A failure on the
    // way leaves m_port at 0, so tests assert up() before they use base().
    HttpsPeer()
    {
        if (!m_certificate.made())
            return;
        // With "-c" Python puts that option in sys.argv[0], so the certificate and key reach the
        // script as argv[1] and argv[2].
        m_server.start(QStringLiteral(VELORIN_PYTHON3),
                       {QStringLiteral("-c"), QString::fromLatin1(kScript), m_certificate.cert(),
                        m_certificate.key()});
        QString banner;
        const QRegularExpression port(QStringLiteral("port (\\d+)"));
        (void)QTest::qWaitFor(
            [&] {
                banner += QString::fromUtf8(m_server.readAllStandardOutput());
                return port.match(banner).hasMatch() || m_server.state() == QProcess::NotRunning;
            },
            kHttpWaitMs);
        m_port = port.match(banner).captured(1).toInt();
    }
    ~HttpsPeer()
    {
        // The script serves forever and has to be killed. Waiting for its end keeps QProcess from
        // being destroyed with a running child.
        m_server.kill();
        m_server.waitForFinished();
    }

    bool up() const { return m_port > 0; }
    QString base() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_port); }
    void trust() { m_certificate.trust(); }

private:
    // Port 0 lets the system pick a free port, so the script must print it. The flush matters:
    // output to a pipe is buffered, and the constructor would otherwise wait in vain. The slice
    // [4:] cuts "/to/", leaving the full target address for Location.
    static constexpr const char *kScript = R"(
import http.server, ssl, sys
class H(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        # "/to/<address>" answers with a redirect to that address.
        if self.path.startswith("/to/"):
            self.send_response(302)
            self.send_header("Location", self.path[4:])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        super().do_GET()
server = http.server.HTTPServer(("127.0.0.1", 0), H)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(sys.argv[1], sys.argv[2])
server.socket = context.wrap_socket(server.socket, server_side=True)
print("port", server.server_address[1], flush=True)
server.serve_forever()
)";

    // Order matters: the certificate is built from the folder, so the folder comes first.
    // Destruction runs in reverse and takes the process before the files it was given.
    TempFolder m_dir;
    LoopbackCertificate m_certificate{m_dir};
    QProcess m_server;
    int m_port = 0;
};

// How many thread-specific values the calling thread holds (glibc reads a
// key nobody made as empty).
int ThreadValuesHeld()
{
    int held = 0;
    // POSIX has no call that lists the keys in use, so the whole range is walked and non-null
    // values are counted.
    for (pthread_key_t key = 0; key < PTHREAD_KEYS_MAX; ++key)
        if (pthread_getspecific(key))
            ++held;
    return held;
}

} // namespace

TEST(HttpClient, UntrustedCertificateIsRefused)
{
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        GTEST_SKIP() << "openssl is not installed";
    HttpsPeer server;
    ASSERT_TRUE(server.up());
    HttpClient client;
    // trust() has not been called, so the request must fail although the server is up and would
    // serve the page.
    const HttpClient::Result result = client.getAndWait(server.base() + QStringLiteral("/"));
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.body.isEmpty());
    EXPECT_TRUE(result.error.contains(QStringLiteral("certificate"), Qt::CaseInsensitive))
        << result.error.toStdString();
}

TEST(HttpClient, AnHttpsRequestIsNeverRedirectedToPlainHttp)
{
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        GTEST_SKIP() << "openssl is not installed";
    HttpsPeer server;
    ASSERT_TRUE(server.up());
    server.trust();
    TestHttpServer plain;
    HttpClient client;
    const HttpClient::Result refused = client.getAndWait(server.base() + QStringLiteral("/to/") +
                                                         plain.base() + QStringLiteral("/id?x=1"));
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.error,
              QStringLiteral("a redirect from https to another protocol was refused"));
    EXPECT_TRUE(refused.body.isEmpty());
    EXPECT_TRUE(plain.requests().isEmpty()) << "nothing reached the plain server";
    // Redirects that keep https are followed.
    const HttpClient::Result followed = client.getAndWait(server.base() + QStringLiteral("/to/") +
                                                          server.base() + QStringLiteral("/"));
    EXPECT_TRUE(followed.ok()) << followed.error.toStdString();
    EXPECT_EQ(followed.httpStatus, 200);
}

// A transfer hands back the TLS library's state of the thread it ran on. A
// thread holding it has it freed by its own exit and again by the library's
// clean-up at process exit: a pool thread still ending as the program quit
// brought it down ("double free").
TEST(HttpClient, ATransferLeavesNoTlsStateOnItsThread)
{
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        GTEST_SKIP() << "openssl is not installed";
    HttpsPeer server;
    ASSERT_TRUE(server.up());
    server.trust();
    const QString page = server.base() + QStringLiteral("/");
    // The library's one-time start leaves a marker (no state) on the thread
    // that runs it: it runs first, on a thread of its own.
    std::thread([&] {
        const std::atomic<bool> abort{false};
        (void)HttpClient::fetch(page, {}, abort);
    }).join();
    // Counted before any transfer on the thread, then after each of two:
    // the second makes its state anew and hands it back too.
    int before = -1;
    // Filled on the second thread and read after join(), which orders the accesses, so capturing
    // by reference needs no lock.
    QList<int> after;
    QList<HttpClient::Result> results;
    std::thread([&] {
        (void)QThread::currentThread(); // Qt's own record of the thread, made before counting
        const std::atomic<bool> abort{false};
        before = ThreadValuesHeld();
        for (int n = 0; n < 2; ++n) {
            results << HttpClient::fetch(page, {}, abort);
            after << ThreadValuesHeld();
        }
    }).join();
    for (const HttpClient::Result &r : results)
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
    // State left behind by a transfer would make its entry larger than the count taken before.
    EXPECT_EQ(after, QList<int>({before, before}));
}

TEST(HttpClient, RefusesOtherSchemesAndReportsHttpErrors)
{
    TestHttpServer server;
    server.setPage("/ok", "fine");
    HttpClient client;
    EXPECT_EQ(client.getAndWait(QStringLiteral("file:///etc/passwd")).error,
              QStringLiteral("not an http or https address"));
    EXPECT_EQ(client.getAndWait(server.base() + QStringLiteral("/ok")).body, QByteArray("fine"));
    // A 404 still counts as an answer: the status is filled in, but the body stays empty and the
    // error text names the status.
    const HttpClient::Result missing = client.getAndWait(server.base() + QStringLiteral("/no"));
    EXPECT_TRUE(missing.body.isEmpty());
    EXPECT_EQ(missing.httpStatus, 404);
    EXPECT_EQ(client.lastErrorText(), QStringLiteral("HTTP status 404"));
}

// The date of a page is the Last-Modified text of the page's own answer, as
// the server wrote it: a redirect's date is not the page's.
TEST(HttpClient, TheLastModifiedTextIsThePagesOwn)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
        QTcpSocket *s = server.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
            const QByteArray request = s->readAll();
            const QByteArray date = "Last-Modified: Mon, 01 Jan 2024 08:00:00 GMT\r\n";
            if (request.startsWith("GET /moved "))
                s->write("HTTP/1.1 302 Found\r\nLocation: /dated\r\n" + date +
                         "Content-Length: 0\r\n\r\n");
            else if (request.startsWith("GET /gone "))
                s->write("HTTP/1.1 302 Found\r\nLocation: /undated\r\n" + date +
                         "Content-Length: 0\r\n\r\n");
            else if (request.startsWith("GET /dated "))
                s->write("HTTP/1.1 200 OK\r\nlast-modified:  Wed, 03 Jan 2024 10:00:00 GMT \r\n"
                         "Content-Length: 2\r\n\r\nok");
            else
                s->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        });
    });
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    // Both redirects carry a date of 1 January. /moved must report the 3 January of the page it
    // leads to, and /gone nothing, because its final page has no date.
    const struct
    {
        const char *path;
        QString text;
    } cases[] = {{"/dated", QStringLiteral("Wed, 03 Jan 2024 10:00:00 GMT")},
                 {"/moved", QStringLiteral("Wed, 03 Jan 2024 10:00:00 GMT")},
                 {"/gone", QString()}};
    for (const auto &c : cases) {
        HttpClient client;
        // The server above answers from this same thread, so the call works only because events
        // keep being handled while it waits.
        const HttpClient::Result r = client.getAndWait(base + QLatin1String(c.path), kHttpWaitMs);
        EXPECT_TRUE(r.ok()) << c.path << " " << r.error.toStdString();
        EXPECT_EQ(r.lastModifiedText, c.text) << c.path;
    }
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
    // Waits until the request has reached the server, so the abort hits a transfer under way and
    // not one that has yet to start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests().isEmpty(); }, kHttpWaitMs));
    EXPECT_TRUE(client.isRunning());
    client.abort();
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kHttpWaitMs));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.has_value(); }, kHttpWaitMs));
    EXPECT_EQ(*received, page.size());
    ASSERT_GE(percents.size(), 2);
    EXPECT_EQ(percents.last(), -1);
    EXPECT_EQ(percents.at(percents.size() - 2), 100);
    // The range stops before the -1 marker, which would break the order. Equal neighbours pass, so
    // a percentage may be reported twice.
    EXPECT_TRUE(std::is_sorted(percents.cbegin(), percents.cend() - 1));
}

// A reply that comes after the wait gave up lands nowhere, and the client
// goes on working.
TEST(HttpClient, ABoundedWaitEndsAndALateReplyIsDropped)
{
    TestHttpServer server;
    server.setMode(TestHttpServer::Mode::NeverAnswer);
    HttpClient client;
    // The limit is in milliseconds and the message in whole seconds, rounded up: 200 ms reads as 1
    // s and not 0 s.
    const HttpClient::Result silent = client.getAndWait(server.base() + QStringLiteral("/s"), 200);
    EXPECT_EQ(silent.error, QStringLiteral("no answer within 1 s"));
    EXPECT_TRUE(silent.body.isEmpty());
    server.setMode(TestHttpServer::Mode::Pages);
    server.setPage("/ok", "fine");
    EXPECT_EQ(client.getAndWait(server.base() + QStringLiteral("/ok")).body, QByteArray("fine"));
}

namespace {

// An FTP server without TLS.
QByteArray PlainFtpReply(const QByteArray &command)
{
    // USER gets the usual request for a password, so a client that went on without TLS would
    // reveal itself by sending PASS. Other commands, a request for TLS among them, are refused.
    return command.startsWith("USER") ? "331 password please" : "500 not understood";
}

} // namespace

TEST(HttpClient, AnFtpPasswordIsNeverSentWithoutTls)
{
    velorin::testing::ScriptedFtpServer server(PlainFtpReply);
    HttpClient client;
    const HttpClient::FtpListing listing =
        client.listFtpAndWait(QStringLiteral("127.0.0.1:") + QString::number(server.serverPort()),
                              QStringLiteral("k1abc"), QStringLiteral("hunter2"),
                              QStringLiteral("incoming"), QStringLiteral("*.txt"), true, 5000);
    EXPECT_TRUE(listing.error.contains(QStringLiteral("TLS"))) << listing.error.toStdString();
    EXPECT_TRUE(listing.files.isEmpty());
    // The user name must stay unsent as well: the client has to give up before the login begins,
    // not halfway through it.
    for (const QByteArray &command : server.commands) {
        EXPECT_FALSE(command.startsWith("PASS")) << command.constData();
        EXPECT_FALSE(command.startsWith("USER")) << command.constData();
    }
}
