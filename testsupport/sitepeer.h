#pragma once

#include "testsupport/loopbackcertificate.h"
#include "testsupport/tempfolder.h"

#include <QFile>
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
// every request (GET and multipart POST) and answers from a table, and two
// FTP servers (python3-pyftpdlib) on one folder: a plain one, where the
// account "station" has a password that the client never sends in clear and
// "anonymous" (no password) uploads, and one that takes only explicit TLS
// (python3-openssl), where "station" logs in. The https certificate becomes
// the trusted one (SSL_CERT_FILE) while it runs. It ends with the test, and
// by itself after five minutes.
//
// In site mode the https server also serves the files of the FTP folder's
// "public_html" for paths the table does not name (404 when missing) and
// stores the file of an upload script POST (fields "uploaded", "uid", "fol")
// as public_html/<uid>/<fol>/<file name>, answering "0".
class SitePeer
{
public:
    static constexpr const char *kUser = "station";
    static constexpr const char *kPassword = "s3cret&pw";

    // One answer: status, body (or `size` bytes of "x"), and how it comes.
    struct Reply
    {
        int status = 200;
        QByteArray body;
        qint64 size = -1;       // >= 0: a body of that many "x" instead
        int delayMs = 0;        // waits before answering
        bool silent = false;    // never answers (the client must give up)
        bool truncated = false; // promises more than it sends, then closes
    };

    // A field of a multipart POST as received; a file field's bytes in `data`.
    struct Field
    {
        QString name, value, fileName;
        QByteArray data;
        bool isFile = false;
    };
    struct Post
    {
        QString path; // path and query as sent
        QList<Field> fields;
        Field field(const QString &name) const
        {
            for (const Field &f : fields)
                if (f.name == name)
                    return f;
            return {};
        }
    };

    SitePeer()
    {
        m_root = m_dir.makeFolder(QStringLiteral("ftproot"));
        m_dir.makeFolder(QStringLiteral("received"));
        if (!m_certificate.made())
            return;
        writeConfig();
        m_server.start(QStringLiteral(VELORIN_PYTHON3),
                       {QStringLiteral("-c"), QString::fromLatin1(kScript), m_certificate.cert(),
                        m_certificate.key(), m_root, m_dir.file("answers.json"),
                        m_dir.file("requests.txt"), m_dir.file("posts.jsonl"),
                        m_dir.file("received")});
        QString banner;
        static const QRegularExpression ports(
            QStringLiteral("https (\\d+)\\s+ftp (\\d+)\\s+ftps (\\d+)"));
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
        m_ftps = m.captured(3).toInt();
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
    // The FTP server that takes only explicit TLS; empty without python3-openssl.
    QString ftpsHost() const
    {
        return m_ftps > 0 ? QStringLiteral("127.0.0.1:%1").arg(m_ftps) : QString();
    }
    // The folder the FTP accounts log into.
    QString ftpRoot() const { return m_root; }
    // A file of the station's folder as the site holds it.
    QString siteFile(const QString &folder, const QString &relative) const
    {
        return m_root + QStringLiteral("/public_html/") + folder + QLatin1Char('/') + relative;
    }

    // Bodies per path, answered in turn from the first again (the last one
    // repeats); other paths get an empty body (or, in site mode, the file).
    void setAnswers(const QMap<QString, QStringList> &answers)
    {
        QMap<QString, QList<Reply>> replies;
        for (auto it = answers.begin(); it != answers.end(); ++it)
            for (const QString &body : it.value())
                replies[it.key()] << Reply{200, body.toUtf8()};
        setReplies(replies);
    }
    // Full answers per path, in turn like setAnswers. Setting either table
    // starts every path's turn anew.
    void setReplies(const QMap<QString, QList<Reply>> &replies)
    {
        m_replies = replies;
        writeConfig();
    }
    void setSiteMode(bool on)
    {
        m_siteMode = on;
        writeConfig();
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
    // Every multipart POST so far, in order.
    QList<Post> posts() const
    {
        QList<Post> out;
        const QList<QByteArray> lines = m_dir.readFile(QStringLiteral("posts.jsonl")).split('\n');
        for (const QByteArray &line : lines) {
            if (line.trimmed().isEmpty())
                continue;
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            Post p;
            p.path = o.value(QStringLiteral("path")).toString();
            for (const QJsonValue &v : o.value(QStringLiteral("fields")).toArray()) {
                const QJsonObject f = v.toObject();
                Field field;
                field.name = f.value(QStringLiteral("name")).toString();
                field.isFile = f.contains(QStringLiteral("filename"));
                field.fileName = f.value(QStringLiteral("filename")).toString();
                QFile data(f.value(QStringLiteral("saved")).toString());
                if (data.open(QIODevice::ReadOnly))
                    field.data = data.readAll();
                field.value = field.isFile ? QString() : QString::fromUtf8(field.data);
                p.fields << field;
            }
            out << p;
        }
        return out;
    }
    QList<Post> postsTo(const QString &path) const
    {
        QList<Post> out;
        for (const Post &p : posts())
            if (QUrl(p.path).path() == path)
                out << p;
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

    void writeConfig()
    {
        QJsonObject answers;
        for (auto it = m_replies.begin(); it != m_replies.end(); ++it) {
            QJsonArray list;
            for (const Reply &reply : it.value())
                list.append(
                    QJsonObject{{QStringLiteral("status"), reply.status},
                                {QStringLiteral("body"), QString::fromLatin1(reply.body.toHex())},
                                {QStringLiteral("size"), double(reply.size)},
                                {QStringLiteral("delay"), reply.delayMs},
                                {QStringLiteral("silent"), reply.silent},
                                {QStringLiteral("truncated"), reply.truncated}});
            answers.insert(it.key(), list);
        }
        const QJsonObject config{{QStringLiteral("answers"), answers},
                                 {QStringLiteral("site"), m_siteMode}};
        m_dir.writeFile(QStringLiteral("answers.json"), QJsonDocument(config).toJson());
    }

    static constexpr const char *kScript = R"PY(
import http.server, ssl, sys, threading, json, os, re, time, urllib.parse
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import ThreadedFTPServer
from pyftpdlib.ioloop import IOLoop
cert, key, root, answers_path, log_path, posts_path, received = sys.argv[1:8]
threading.Timer(300, os._exit, [0]).start()
counts = {}
seen = {}
lock = threading.Lock()
MAX_BODY = 64 * 1024 * 1024
def config():
    stamp = os.stat(answers_path).st_mtime_ns
    if stamp != seen.get("stamp"):
        seen["stamp"] = stamp
        counts.clear()
    with open(answers_path) as f:
        return json.load(f)
def unquote_name(s):
    return s.replace('%22', '"').replace('%0D', '\r').replace('%0A', '\n')
def parse_multipart(body, boundary):
    fields = []
    for seg in body.split(b'--' + boundary)[1:]:
        if seg.startswith(b'--'):
            break
        if seg.startswith(b'\r\n'):
            seg = seg[2:]
        head, _, data = seg.partition(b'\r\n\r\n')
        if data.endswith(b'\r\n'):
            data = data[:-2]
        text = head.decode('utf-8', 'replace')
        name = re.search(r'(?<![A-Za-z])name="([^"]*)"', text)
        filename = re.search(r'filename="([^"]*)"', text)
        fields.append((unquote_name(name.group(1)) if name else '',
                       unquote_name(filename.group(1)) if filename else None, data))
    return fields
class H(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def answer(self, path, cfg):
        with lock:
            seq = cfg["answers"].get(path)
            n = counts.get(path, 0)
            counts[path] = n + 1
        if seq:
            return seq[min(n, len(seq) - 1)]
        return None
    def send(self, reply):
        if reply.get("silent"):
            time.sleep(120)
            self.close_connection = True
            return
        if reply.get("delay"):
            time.sleep(reply["delay"] / 1000.0)
        size = int(reply.get("size", -1))
        body = bytes.fromhex(reply.get("body", "")) if size < 0 else None
        length = size if size >= 0 else len(body)
        self.send_response(reply.get("status", 200))
        self.send_header("Content-Length", str(length + (1000 if reply.get("truncated") else 0)))
        self.end_headers()
        if body is not None:
            self.wfile.write(body)
        else:
            chunk = b'x' * 65536
            left = length
            try:
                while left > 0:
                    self.wfile.write(chunk[:min(left, len(chunk))])
                    left -= min(left, len(chunk))
            except OSError:
                pass
        if reply.get("truncated"):
            self.close_connection = True
    def site_file(self, path):
        rel = urllib.parse.unquote(path).lstrip('/')
        full = os.path.normpath(os.path.join(root, 'public_html', rel))
        if not full.startswith(os.path.join(root, 'public_html') + os.sep) or not os.path.isfile(full):
            return {"status": 404, "body": b"<html><body>Not Found</body></html>".hex()}
        with open(full, 'rb') as f:
            return {"status": 200, "body": f.read().hex()}
    def log_request_line(self):
        with lock:
            with open(log_path, 'a') as f:
                f.write(self.path + "\n")
    def do_GET(self):
        path = urllib.parse.urlsplit(self.path).path
        self.log_request_line()
        cfg = config()
        reply = self.answer(path, cfg)
        if reply is None:
            reply = self.site_file(path) if cfg.get("site") else {"body": ""}
        self.send(reply)
    def do_POST(self):
        path = urllib.parse.urlsplit(self.path).path
        self.log_request_line()
        length = int(self.headers.get("Content-Length", "0"))
        if length > MAX_BODY:
            self.send({"status": 413})
            return
        body = self.rfile.read(length)
        m = re.search(r'boundary=("?)([^";]+)\1', self.headers.get("Content-Type", ""))
        fields = parse_multipart(body, m.group(2).encode()) if m else []
        record = {"path": self.path, "fields": []}
        with lock:
            serial = len(os.listdir(received))
            for i, (name, filename, data) in enumerate(fields):
                saved = os.path.join(received, "%d-%d" % (serial, i))
                with open(saved, 'wb') as f:
                    f.write(data)
                entry = {"name": name, "saved": saved}
                if filename is not None:
                    entry["filename"] = filename
                record["fields"].append(entry)
            with open(posts_path, 'a') as f:
                f.write(json.dumps(record) + "\n")
        cfg = config()
        reply = self.answer(path, cfg)
        if reply is None and cfg.get("site"):
            values = {n: d for n, fn, d in fields if fn is None}
            files = [(fn, d) for n, fn, d in fields if n == "uploaded" and fn is not None]
            uid = values.get("uid", b"").decode()
            fol = values.get("fol", b".").decode()
            if files and uid and '..' not in uid + fol + files[0][0] and '/' not in files[0][0]:
                folder = os.path.join(root, 'public_html', uid, fol)
                os.makedirs(folder, exist_ok=True)
                with open(os.path.join(folder, files[0][0]), 'wb') as f:
                    f.write(files[0][1])
                reply = {"body": b"0".hex()}
            else:
                reply = {"body": b"100".hex()}
        self.send(reply or {"body": ""})
    def log_message(self, *a):
        pass
httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), H)
httpd.daemon_threads = True
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(cert, key)
httpd.socket = ctx.wrap_socket(httpd.socket, server_side=True)
auth = DummyAuthorizer()
auth.add_user("station", "s3cret&pw", root, perm="elradfmwMT")
auth.add_anonymous(root, perm="elradfmwMT")
class F(FTPHandler):
    pass
F.authorizer = auth
# Each server keeps a loop of its own: one shared loop in two threads breaks both.
ftpd = ThreadedFTPServer(("127.0.0.1", 0), F, ioloop=IOLoop())
ftps_port = 0
try:
    from pyftpdlib.handlers import TLS_FTPHandler, TLS_DTPHandler
    # A client may start the data connection's TLS before it names the
    # transfer (curl does); the handshake must go on meanwhile.
    class D(TLS_DTPHandler):
        def readable(self):
            if self._ssl_accepting or self._ssl_want_read:
                return True
            return super().readable()
    class T(TLS_FTPHandler):
        pass
    T.dtp_handler = D
    T.certfile = cert
    T.keyfile = key
    T.tls_control_required = True
    T.tls_data_required = True
    T.authorizer = auth
    ftpsd = ThreadedFTPServer(("127.0.0.1", 0), T, ioloop=IOLoop())
    ftps_port = ftpsd.address[1]
    threading.Thread(target=ftpsd.serve_forever, daemon=True).start()
except Exception:
    pass
print("https", httpd.server_address[1], "ftp", ftpd.address[1], "ftps", ftps_port, flush=True)
threading.Thread(target=ftpd.serve_forever, daemon=True).start()
httpd.serve_forever()
)PY";

    TempFolder m_dir;
    LoopbackCertificate m_certificate{m_dir};
    QString m_root;
    QProcess m_server;
    QMap<QString, QList<Reply>> m_replies;
    bool m_siteMode = false;
    int m_https = 0;
    int m_ftp = 0;
    int m_ftps = 0;
};

} // namespace velorin::testing
