#pragma once

#include "testsupport/loopbackcertificate.h"
#include "testsupport/tempfolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

namespace velorin::testing {

// A station web site on 127.0.0.1 for tests: an https server that records
// every request and answers from a table, and an FTP server
// (python3-pyftpdlib) without TLS: the account "station" has a password,
// which the client never sends in clear, and "anonymous" (no password)
// uploads. The https certificate becomes the trusted one (SSL_CERT_FILE)
// while it runs. It ends with the test, and by itself after five minutes.
class SitePeer
{
public:
    static constexpr const char *kUser = "station";
    static constexpr const char *kPassword = "s3cret&pw";

    SitePeer()
    {
        m_root = m_dir.makeFolder(QStringLiteral("ftproot"));
        if (!m_certificate.made())
            return;
        setAnswers({});
        m_server.start(QStringLiteral(VELORIN_PYTHON3),
                       {QStringLiteral("-c"), QString::fromLatin1(kScript), m_certificate.cert(),
                        m_certificate.key(), m_root, m_dir.file("answers.json"),
                        m_dir.file("requests.txt")});
        QString banner;
        static const QRegularExpression ports(QStringLiteral("https (\\d+)\\s+ftp (\\d+)"));
        (void)QTest::qWaitFor(
            [&] {
                banner += QString::fromUtf8(m_server.readAllStandardOutput());
                return ports.match(banner).hasMatch() || m_server.state() == QProcess::NotRunning;
            },
            30000);
        const QRegularExpressionMatch m = ports.match(banner);
        if (!m.hasMatch())
            return;
        m_https = m.captured(1).toInt();
        m_ftp = m.captured(2).toInt();
        m_certificate.trust();
    }

    ~SitePeer()
    {
        m_server.kill();
        m_server.waitForFinished();
    }

    bool up() const { return m_https > 0 && m_ftp > 0; }
    // "127.0.0.1:port" of the https server (the site host setting).
    QString webHost() const { return QStringLiteral("127.0.0.1:%1").arg(m_https); }
    QString ftpHost() const { return QStringLiteral("127.0.0.1:%1").arg(m_ftp); }
    // The folder the FTP account logs into.
    QString ftpRoot() const { return m_root; }

    // Bodies per path, answered in turn from the first again (the last one
    // repeats); other paths get an empty body.
    void setAnswers(const QMap<QString, QStringList> &answers)
    {
        QJsonObject o;
        for (auto it = answers.begin(); it != answers.end(); ++it)
            o.insert(it.key(), QJsonArray::fromStringList(it.value()));
        m_dir.writeFile(QStringLiteral("answers.json"), QJsonDocument(o).toJson());
    }

    // Every request so far: path and query as sent.
    QStringList requests() const
    {
        return QString::fromUtf8(m_dir.readFile(QStringLiteral("requests.txt")))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QStringList requestsTo(const QString &path) const
    {
        QStringList out;
        for (const QString &r : requests())
            if (QUrl(r).path() == path)
                out << r;
        return out;
    }
    // The values of a request's query, decoded as a web server does.
    static QMap<QString, QString> values(const QString &request)
    {
        QString query = QUrl(r(request)).query(QUrl::FullyEncoded);
        query.replace(QLatin1Char('+'), QLatin1String("%20"));
        QMap<QString, QString> out;
        for (const QString &pair : query.split(QLatin1Char('&'))) {
            const qsizetype eq = pair.indexOf(QLatin1Char('='));
            out.insert(QUrl::fromPercentEncoding(pair.left(eq).toUtf8()),
                       QUrl::fromPercentEncoding(pair.mid(eq + 1).toUtf8()));
        }
        return out;
    }

private:
    static QString r(const QString &request) { return QStringLiteral("https://x") + request; }

    static constexpr const char *kScript = R"(
import http.server, ssl, sys, threading, json, os, urllib.parse
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import ThreadedFTPServer
cert, key, root, answers_path, log_path = sys.argv[1:6]
threading.Timer(300, os._exit, [0]).start()
counts = {}
seen = {}
lock = threading.Lock()
class H(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        path = urllib.parse.urlsplit(self.path).path
        with lock:
            with open(log_path, 'a') as f:
                f.write(self.path + "\n")
            stamp = os.stat(answers_path).st_mtime_ns
            if stamp != seen.get("stamp"):
                seen["stamp"] = stamp
                counts.clear()
            with open(answers_path) as f:
                answers = json.load(f)
            seq = answers.get(path, [""])
            n = counts.get(path, 0)
            counts[path] = n + 1
        body = seq[min(n, len(seq) - 1)].encode()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *a):
        pass
httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), H)
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(cert, key)
httpd.socket = ctx.wrap_socket(httpd.socket, server_side=True)
auth = DummyAuthorizer()
auth.add_user("station", "s3cret&pw", root, perm="elradfmwMT")
auth.add_anonymous(root, perm="elradfmwMT")
class F(FTPHandler):
    pass
F.authorizer = auth
ftpd = ThreadedFTPServer(("127.0.0.1", 0), F)
print("https", httpd.server_address[1], "ftp", ftpd.address[1], flush=True)
threading.Thread(target=ftpd.serve_forever, daemon=True).start()
httpd.serve_forever()
)";

    TempFolder m_dir;
    LoopbackCertificate m_certificate{m_dir};
    QString m_root;
    QProcess m_server;
    int m_https = 0;
    int m_ftp = 0;
};

} // namespace velorin::testing
