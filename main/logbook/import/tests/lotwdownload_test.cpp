#include "calldata/lookup/pellumcontrol.h"
#include "calldata/lookup/pellumshared.h"
#include "calldata/lookup/webjob.h"
#include "importfixture.h"
#include "main/core/globals.h"
#include "main/core/inifile.h"
#include "main/core/logviewstate.h"
#include "main/logbook/import/checklog.h"
#include "main/logbook/import/importwindow.h"
#include "main/logbook/import/logupdatewindow.h"
#include "main/logbook/import/lotwdownloadwindow.h"
#include "testsupport/modalanswer.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace velorin {
namespace {

using testing::FakeEntities;
using testing::ImportFolder;

constexpr int WaitMs = 20000;

// The LoTW report service on 127.0.0.1 over https with a certificate of its
// own; a wrong password gets the service's HTML page. Every request is logged
// as one JSON line. It ends by itself after two minutes.
const char *const LotwServer = R"(
import http.server, json, os, ssl, sys, threading, urllib.parse
cert, key, report, log = sys.argv[1:5]
class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        url = urllib.parse.urlparse(self.path)
        query = urllib.parse.parse_qs(url.query)
        with open(log, "a") as f:
            f.write(json.dumps({"path": url.path, "query": query}) + "\n")
        if url.path != "/lotwuser/lotwreport.adi":
            self.send_error(404)
            return
        body = open(report, "rb").read() if query.get("password") == ["s3cr&t pw"] else \
            b"<html><body>Username/password incorrect</body></html>"
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
threading.Timer(120, lambda: os._exit(0)).start()
print("port", server.server_address[1], flush=True)
server.serve_forever()
)";

const QByteArray kStatusReport =
    "ARRL Logbook of the World Status Report\n<PROGRAMID:4>LoTW\n"
    "<APP_LoTW_LASTQSL:19>2024-02-01 20:59:55\n<APP_LoTW_NUMREC:1>2\n<eoh>\n"
    "<CALL:4>K1AB<BAND:3>20M<MODE:3>SSB<QSO_DATE:8>20240115<TIME_ON:6>124000<QSL_RCVD:1>Y"
    "<STATE:2>CT<eor>\n"
    "<CALL:4>K9ZZ<BAND:3>20M<MODE:2>CW<QSO_DATE:8>20240115<TIME_ON:4>1400<eor>\n";

struct LotwHttpsDownload : ::testing::Test
{
    ImportFolder f;
    QString data = f.dir.filePath("Quorvane/Velorin");
    Globals g;
    LogViewState logView;
    FakeEntities entities;
    QProcess server;
    QString base;
    QStringList said;

    void SetUp() override
    {
        if (QStandardPaths::findExecutable("openssl").isEmpty())
            GTEST_SKIP() << "openssl is not installed";
        for (const char *folder : {"Databases", "Logs", "adif"})
            ASSERT_TRUE(QDir().mkpath(data + "/" + folder));
        g.DataPath = data;
        g.Log.setPath(f.logbook);
        g.BandPlanDb = f.bandPlan;
        g.Log.setLogName("Main");
        {
            DbConnection c(f.logbook);
            QSqlQuery q(c.db());
            ASSERT_TRUE(q.exec("INSERT INTO MainLog (id, log_name, call, time_start, band, mode, "
                               "qsl_received, state) VALUES (7, 'Main', 'K1AB', "
                               "'2024-01-15 12:30:00', '20M', 'USB', 'N', 'MA')"));
        }

        const QString cert = f.dir.filePath("cert.pem"), key = f.dir.filePath("key.pem");
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj",
                                  "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                                  "-days", "1", "-keyout", key, "-out", cert});
        ASSERT_TRUE(openssl.waitForFinished(WaitMs));
        ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
        qputenv("SSL_CERT_FILE", cert.toLocal8Bit()); // the test's own authority

        server.start(VELORIN_PYTHON3,
                     {"-c", LotwServer, cert, key, f.write("report.adi", kStatusReport),
                      f.dir.filePath("requests.log")});
        const QRegularExpression port("port (\\d+)");
        QString banner;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                banner += QString::fromUtf8(server.readAllStandardOutput());
                return port.match(banner).hasMatch();
            },
            WaitMs));
        base = "https://127.0.0.1:" + port.match(banner).captured(1);
        calldata::ResetPellumShared();
    }

    // The callsign control, its every service on the local server.
    std::unique_ptr<calldata::PellumControl> makePellum() const
    {
        auto pellum = std::make_unique<calldata::PellumControl>(
            calldata::PellumEnvironment{f.dir.path(), f.dir.filePath("program")});
        calldata::ServiceHosts hosts;
        for (QString *h : {&hosts.qrz, &hosts.qrzFiles, &hosts.site, &hosts.eqsl, &hosts.lotw,
                           &hosts.nwsXml, &hosts.noaa, &hosts.iwin, &hosts.wech})
            *h = base;
        calldata::PellumControl::setServiceHosts(hosts);
        pellum->SetWebConnectionStatus(true);
        return pellum;
    }

    void TearDown() override
    {
        qunsetenv("SSL_CERT_FILE");
        server.kill();
        server.waitForFinished();
        calldata::ResetPellumShared();
    }

    QList<QJsonObject> requests() const
    {
        QFile log(f.dir.filePath("requests.log"));
        QList<QJsonObject> out;
        if (log.open(QIODevice::ReadOnly))
            for (const QByteArray &line : log.readAll().split('\n'))
                if (!line.isEmpty())
                    out << QJsonDocument::fromJson(line).object();
        return out;
    }
};

QString Param(const QJsonObject &request, const char *key)
{
    const QJsonArray values = request.value("query").toObject().value(QLatin1String(key)).toArray();
    return values.size() == 1 ? values.first().toString() : "<missing>";
}

TEST_F(LotwHttpsDownload, DownloadOverHttpsIsImportedAndRepairedInTheLog)
{
    const auto pellum = makePellum();

    Form26 w(g, entities);
    w.messageBox = [this](const QString &text, int, int buttons) {
        said << text;
        return buttons & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok;
    };
    w.downloadLotw = [&] { return DownloadLotwReport(g, pellum.get(), &w); };
    w.show();
    w.findChild<QListWidget *>("List1")->setCurrentRow(0);
    ASSERT_EQ(w.findChild<QListWidget *>("List1")->currentItem()->text(), "LoTW (Download Now)");
    w.findChild<QComboBox *>("Combo1")->setEditText("Main");

    // The download window: a wrong password first (the service answers a web
    // page), then the right one. Clicks are posted so that no download waits
    // inside this timer.
    int step = 0;
    QStringList downloadSaid;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto *d = qobject_cast<Form92 *>(QApplication::activeModalWidget());
        if (!d)
            return;
        const auto set = [d](const char *box, const QString &text) {
            d->findChild<QLineEdit *>(box)->setText(text);
        };
        const auto ok = [d] {
            QMetaObject::invokeMethod(d->findChild<QPushButton *>("Command1"), "click",
                                      Qt::QueuedConnection);
        };
        if (step == 0) {
            d->messageBox = [&](const QString &text, int, int) {
                downloadSaid << text;
                step = 2;
                return int(QMessageBox::Cancel);
            };
            set("Text1", "K1AB");
            set("Text2", "wrong");
            set("Text3", "2024-01-01");
            set("Text4", "K1AB/P");
            step = 1;
            ok();
        } else if (step == 2) {
            set("Text2", "s3cr&t pw");
            step = 3;
            ok();
        }
    });
    driver.start(10);
    QSignalSpy finished(&w, &Form26::importFinished);
    QSignalSpy updateWanted(&w, &Form26::logUpdateWanted);
    QTest::mouseClick(w.findChild<QPushButton *>("Command2"), Qt::LeftButton);
    driver.stop();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(WaitMs));

    EXPECT_EQ(downloadSaid,
              QStringList{"Velorin encountered an LoTW download error, display error?"});
    const QList<QJsonObject> seen = requests();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(Param(seen[1], "login"), "k1ab");
    EXPECT_EQ(Param(seen[1], "password"), "s3cr&t pw");
    EXPECT_EQ(Param(seen[1], "qso_qslsince"), "2024-01-01");
    EXPECT_EQ(Param(seen[1], "qso_owncall"), "K1AB/P");
    EXPECT_TRUE(QFile::exists(data + "/adif/LoTWK1AB2024-01-01K1AB-P.adi"));

    // The confirmation is in the log, the account kept, the next download
    // continues from the report's last confirmation.
    const QVariantMap k1ab = f.rows("id = 7")[0];
    EXPECT_EQ(k1ab["qsl_received"].toString(), "Y");
    EXPECT_EQ(k1ab["qsl_received_type"].toString(), "LoTW");
    const QString ini = LotwIniPath(data);
    EXPECT_EQ(ReadIniString("LoTW", "user", ini), "K1AB");
    EXPECT_EQ(ReadIniString("LoTW", "mycall", ini), "K1AB/P");
    EXPECT_EQ(ReadIniString("LoTW", "startdate", ini), "2024-02-01");
    QFile iniFile(ini);
    ASSERT_TRUE(iniFile.open(QIODevice::ReadOnly));
    EXPECT_FALSE(iniFile.readAll().contains("s3cr"));
    EXPECT_EQ(ReadLotwAccount(ini).password, "s3cr&t pw");

    // The Log Update window the import asks its opener for: the state LoTW
    // reported.
    ASSERT_EQ(updateWanted.count(), 1);
    Form91 update(g, logView);
    update.messageBox = w.messageBox;
    auto *warnings = update.findChild<QListWidget *>("List1");
    ASSERT_EQ(warnings->count(), 1);
    EXPECT_TRUE(warnings->item(0)->text().contains("State mismatch for K1AB"))
        << warnings->item(0)->text().toStdString();
    EXPECT_EQ(update.findChild<QListWidget *>("List2")->count(), 1); // K9ZZ
    update.SelectAll(true);
    update.Repair();
    EXPECT_EQ(f.rows("id = 7")[0]["state"].toString(), "CT");
}

TEST_F(LotwHttpsDownload, CancelledDownloadImportsNothing)
{
    const auto pellum = makePellum();
    const velorin::testing::ModalAnswer<Form92> answer([](Form92 &d) {
        QTest::mouseClick(d.findChild<QPushButton *>("Command2"), Qt::LeftButton);
    });
    EXPECT_EQ(DownloadLotwReport(g, pellum.get(), nullptr), "");
    EXPECT_TRUE(requests().isEmpty());
    EXPECT_FALSE(QFile::exists(LotwIniPath(data)));
}

} // namespace
} // namespace velorin
