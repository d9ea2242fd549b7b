#include "main/core/globals.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/import/lotwusers.h"

#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velorin {
namespace {

// Answers every request with the same body, then closes.
class ListServer : public QTcpServer
{
public:
    explicit ListServer(QByteArray body) : m_body(std::move(body))
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *s = nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, s, [this, s] {
                if (!s->readAll().contains("\r\n\r\n"))
                    return;
                s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
                         "Last-Modified: Wed, 03 Jan 2024 10:00:00 GMT\r\nContent-Length: " +
                         QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" +
                         m_body);
                s->disconnectFromHost();
            });
        });
        listen(QHostAddress::LocalHost);
    }
    QString url() const
    {
        return QString("http://127.0.0.1:%1/lotw-user-activity.csv").arg(serverPort());
    }

private:
    QByteArray m_body;
};

TEST(LotwUsers, ListsAreCallsOnly)
{
    QStringList calls;
    QString error;
    EXPECT_TRUE(
        ParseLotwUserList("K1AB,2024-01-01,12:00:00\nw1aw,2024-01-02,13:00:00\n", &calls, &error));
    EXPECT_EQ(calls, QStringList({"K1AB", "W1AW"}));
    EXPECT_TRUE(ParseLotwUserList("K1AB\r\nDL1A\r\n", &calls, &error));
    EXPECT_EQ(calls.size(), 2);
    EXPECT_FALSE(ParseLotwUserList("<html><body>Maintenance</body></html>", &calls, &error));
    EXPECT_TRUE(error.contains("not a list of calls")) << error.toStdString();
    EXPECT_FALSE(ParseLotwUserList("K1AB\nthis is not a call\n", &calls, &error));
}

// The window shows the count of calls stored while they go in.
TEST(LotwUsers, ReplacingCountsTheCallsAsTheyGoIn)
{
    QTemporaryDir dir;
    const QString db = LotwUsersPath(dir.path());
    std::atomic<qint64> added{0};
    QString error;
    ASSERT_TRUE(ReplaceLotwUsers(db, {"K1AB", "W1AW", "DL1A"}, &error, &added))
        << error.toStdString();
    EXPECT_EQ(added.load(), 3);
    added = 0;
    ASSERT_TRUE(ReplaceLotwUsers(db, {"G3XYZ"}, &error, &added));
    EXPECT_EQ(added.load(), 1);
}

TEST(LotwUsers, DownloadFromTheServerFillsTheListAndColoursTheBox)
{
    QTemporaryDir dir;
    Globals g;
    g.DataPath = dir.path();
    g.focus().setCall("W1AW");
    ListServer server(
        "K1AB,2024-01-01,12:00:00\nW1AW,2024-01-02,13:00:00\nDL1A,2024-01-03,10:00:00\n");
    Form105 w(g, server.url());
    const QString db = LotwUsersPath(g.DataPath);
    w.isLotw = [&](const QString &call) {
        DbConnection c(db);
        QSqlQuery q(c.db());
        q.prepare("SELECT 1 FROM LoTW WHERE call = ?");
        q.addBindValue(call);
        return c.isOpen() && q.exec() && q.next() ? QString("Y") : QString("N");
    };
    QStringList said;
    w.messageBox = [&](const QString &text, int, int) {
        said << text;
        return int(QMessageBox::Yes);
    };
    auto *box = w.findChild<QLineEdit *>("FlatEdit1");
    box->setText("W1AW");
    w.checkCall();
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(255, 0, 0));
    QSignalSpy ended(&w, &Form105::importEnded);
    w.startImport();
    ASSERT_TRUE(ended.wait(15000));
    EXPECT_EQ(said.value(0), "Latest LoTW Users data was created: 2024-01-03 10:00:00 UTC. Import "
                             "this data now?");
    EXPECT_EQ(said.last(), "LoTW user calls imported: 3");
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(0, 255, 0));
}

TEST(LotwUsers, AListAboveFourMegabytesIsStreamedAndItsOwnLimitHolds)
{
    QTemporaryDir dir;
    Globals g;
    g.DataPath = dir.path();
    QByteArray body = "Callsign,Date,Time\n";
    for (int i = 0; i < 250000; ++i)
        body += "K" + QByteArray::number(i % 10) + "A" + QByteArray::number(i) +
                ",2024-01-01,12:00:00\n";
    ASSERT_GT(body.size(), 4 << 20);
    ListServer server(body);
    Form105 w(g, server.url());
    QStringList said;
    w.messageBox = [&](const QString &text, int, int) {
        said << text;
        return int(QMessageBox::Yes);
    };
    QSignalSpy ended(&w, &Form105::importEnded);
    w.startImport();
    EXPECT_TRUE(w.isBusy());
    ASSERT_TRUE(ended.wait(60000));
    EXPECT_EQ(said.last(), "LoTW user calls imported: 250000") << said.join('|').toStdString();
    const auto stored = [&] {
        DbConnection c(LotwUsersPath(g.DataPath));
        QSqlQuery q(c.db());
        return q.exec("SELECT count(*) FROM LoTW") && q.next() ? q.value(0).toInt() : -1;
    };
    EXPECT_EQ(stored(), 250000);

    // Above the list's own limit: refused, the stored list kept, no file left.
    said.clear();
    w.maxListBytes = 1 << 20;
    w.startImport();
    ASSERT_TRUE(ended.wait(60000));
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.at(0).startsWith("The LoTW user list could not be imported: "))
        << said.at(0).toStdString();
    EXPECT_EQ(stored(), 250000);
    EXPECT_EQ(QDir(dir.filePath("Databases")).entryList(QDir::Files), QStringList{"LoTWUsers.db"});
}

} // namespace
} // namespace velorin
