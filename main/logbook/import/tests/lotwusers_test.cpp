#include "main/core/globals.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/import/lotwusers.h"
#include "testsupport/modalanswer.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace velorin {
namespace {

using testing::ModalAnswer;

// Answers every request with the same body, then closes; with the list's
// date unless told to give none.
class ListServer : public QTcpServer
{
public:
    explicit ListServer(QByteArray body, bool dated = true) : m_body(std::move(body))
    {
        const QByteArray date =
            dated ? QByteArray("Last-Modified: Wed, 03 Jan 2024 10:00:00 GMT\r\n") : QByteArray();
        connect(this, &QTcpServer::newConnection, this, [this, date] {
            QTcpSocket *s = nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, s, [this, s, date] {
                if (!s->readAll().contains("\r\n\r\n"))
                    return;
                s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n" + date +
                         "Content-Length: " + QByteArray::number(m_body.size()) +
                         "\r\nConnection: close\r\n\r\n" + m_body);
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
    EXPECT_EQ(said.value(0), "Latest LoTW Users data was created: Wed, 03 Jan 2024 10:00:00 GMT. "
                             "Import this data now?");
    EXPECT_EQ(said.last(), "LoTW user calls imported: 3");
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(0, 255, 0));
}

// The list's date goes into the question and the setting as the server
// wrote it, and the next opening shows it; a server that gives none gets
// none kept, where the date of the day would be made up. The open window
// keeps the date it showed at opening.
TEST(LotwUsers, TheListsDateIsAskedKeptAndShownAsTheServerWroteIt)
{
    const struct
    {
        bool dated;
        QString date;
    } cases[] = {{true, QStringLiteral("Wed, 03 Jan 2024 10:00:00 GMT")}, {false, QString()}};
    for (const auto &c : cases) {
        QTemporaryDir dir;
        Globals g;
        g.DataPath = dir.path();
        g.Settings = std::make_shared<SettingsStore>(
            dir.filePath("Velorin.ini"), platform::DataProtection::Backend::KeyFileOnly);
        StoreSetting(*g.Settings, QStringLiteral("LoTWLast"), QStringLiteral("2023-05-01"));
        const QString before = QStringLiteral("Current LoTW Users data created: 2023-05-01");
        ListServer server("K1AB\r\nW1AW\r\n", c.dated);
        {
            Form105 w(g, server.url());
            QStringList said;
            w.messageBox = [&](const QString &text, int, int) {
                said << text;
                return int(QMessageBox::Yes);
            };
            w.show();
            QSignalSpy ended(&w, &Form105::importEnded);
            QTest::mouseClick(w.findChild<QPushButton *>("PushButton3"), Qt::LeftButton);
            ASSERT_TRUE(ended.wait(15000));
            EXPECT_EQ(said.value(0), QStringLiteral("Latest LoTW Users data was created: ") +
                                         c.date + QStringLiteral(". Import this data now?"));
            EXPECT_EQ(said.last(), QStringLiteral("LoTW user calls imported: 2"));
            EXPECT_EQ(w.findChild<QLabel *>("Label2")->text(), before);
        }
        EXPECT_EQ(StoredSetting(*g.Settings, QStringLiteral("LoTWLast")), c.date);
        Form105 again(g, server.url());
        EXPECT_EQ(again.findChild<QLabel *>("Label2")->text(),
                  c.dated ? QStringLiteral("Current LoTW Users data created: ") + c.date
                          : QString());
    }
}

// A server's error page is told in the window's own box as the server wrote
// it: its tags are shown, not read as markup that would hide them.
TEST(LotwUsers, AnErrorPageIsToldAsTheServerWroteIt)
{
    QTemporaryDir dir;
    Globals g;
    g.DataPath = dir.path();
    ListServer server("<html><body><p>Down for maintenance</p></body></html>\n");
    Form105 w(g, server.url());
    w.show();
    QString told;
    Qt::TextFormat format = Qt::AutoText;
    const velorin::testing::ModalAnswer<QMessageBox> answer([&](QMessageBox &box) {
        told = box.text();
        format = box.textFormat();
        box.button(QMessageBox::Ok)->click();
    });
    QSignalSpy ended(&w, &Form105::importEnded);
    QTest::mouseClick(w.findChild<QPushButton *>("PushButton3"), Qt::LeftButton);
    ASSERT_TRUE(ended.wait(15000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.answered(); }, 5000));
    EXPECT_TRUE(told.contains(QStringLiteral("<html><body><p>Down for maintenance")))
        << told.toStdString();
    EXPECT_EQ(format, Qt::PlainText);
}

// The window's clock fills the call box with a new focus call only while
// another window of the program is in front: another application in front
// leaves what the operator typed.
TEST(LotwUsers, TheClockLeavesTheTypedCallWhileAnotherApplicationIsInFront)
{
    QTemporaryDir dir;
    Globals g;
    g.DataPath = dir.path();
    g.focus().setCall("W1AW");
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *w = new Form105(g, QStringLiteral("http://127.0.0.1:1/"), &dialog);
    w->isLotw = [](const QString &) { return QStringLiteral("N"); };
    layout->addWidget(w);
    QWidget other; // another window of the program
    other.show();
    dialog.show();
    auto *timer = w->findChild<QTimer *>(QStringLiteral("Timer1"));
    auto *box = w->findChild<QLineEdit *>("FlatEdit1");
    ASSERT_TRUE(timer && box);
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isActiveWindow(); }, 2000));
    EXPECT_EQ(box->text(), QStringLiteral("W1AW"));
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("dl1abc"));
    ASSERT_EQ(box->text(), QStringLiteral("DL1ABC"));
    // The operator switches to another application; the focus call moves on.
    QApplication::setActiveWindow(nullptr);
    ASSERT_FALSE(dialog.isActiveWindow());
    g.focus().setCall("G3XYZ");
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    EXPECT_EQ(box->text(), QStringLiteral("DL1ABC"));
    // Another window of the program in front: the clock shows the focus call.
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.isActiveWindow(); }, 2000));
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    EXPECT_EQ(box->text(), QStringLiteral("G3XYZ"));
}

// Letters typed anywhere in the call come out in capitals where they were
// typed: a mend in the middle of a call keeps the cursor there.
TEST(LotwUsers, LettersTypedIntoTheCallAreCapitalsWhereTyped)
{
    QTemporaryDir dir;
    Globals g;
    g.DataPath = dir.path();
    Form105 w(g, QStringLiteral("http://127.0.0.1:1/"));
    w.isLotw = [](const QString &) { return QStringLiteral("N"); };
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto *box = w.findChild<QLineEdit *>("FlatEdit1");
    ASSERT_TRUE(box);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("k1bc"));
    EXPECT_EQ(box->text(), QStringLiteral("K1BC"));
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_Right);
    QTest::keyClicks(box, QStringLiteral("zz"));
    EXPECT_EQ(box->text(), QStringLiteral("KZZ1BC"));
    EXPECT_EQ(box->cursorPosition(), 3);
}

// A call the operator typed stays through the window's own question box and
// a turn in another application, while the focus call moves on; coming
// back from another window of the program shows the focus call.
TEST(LotwUsers, TheTypedCallStaysThroughTheWindowsOwnBoxAndAnotherApplication)
{
    QTemporaryDir dir;
    Globals g;
    g.DataPath = dir.path();
    g.focus().setCall("W1AW");
    ListServer server("K1AB,2024-01-01,12:00:00\nW1AW,2024-01-02,13:00:00\n");
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *w = new Form105(g, server.url(), &dialog);
    w->isLotw = [](const QString &) { return QStringLiteral("N"); };
    layout->addWidget(w);
    const auto activate = [](QWidget *window) {
        QApplication::setActiveWindow(window);
        return QTest::qWaitFor([window] { return window->isActiveWindow(); }, 5000);
    };
    QWidget other; // another window of the program
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    ASSERT_TRUE(activate(&other));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_TRUE(activate(&dialog));
    auto *box = w->findChild<QLineEdit *>("FlatEdit1");
    auto *timer = w->findChild<QTimer *>(QStringLiteral("Timer1"));
    ASSERT_TRUE(box && timer);
    EXPECT_EQ(box->text(), QStringLiteral("W1AW"));
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("dl1abc"));
    ASSERT_EQ(box->text(), QStringLiteral("DL1ABC"));

    // The question of the import: the focus call moves on while it is asked.
    QSignalSpy ended(w, &Form105::importEnded);
    ModalAnswer<QMessageBox> no([&](QMessageBox &question) {
        g.focus().setCall("G3XYZ");
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
        question.button(QMessageBox::No)->click();
    });
    QTest::mouseClick(w->findChild<QPushButton *>("PushButton3"), Qt::LeftButton);
    ASSERT_TRUE(ended.wait(15000));
    EXPECT_TRUE(no.answered());
    ASSERT_TRUE(activate(&dialog));
    EXPECT_EQ(w->findChild<QLabel *>("Label1")->text(), QStringLiteral("Import cancelled"));
    EXPECT_EQ(box->text(), QStringLiteral("DL1ABC"));

    // Another application in front and back.
    QApplication::setActiveWindow(nullptr);
    ASSERT_FALSE(dialog.isActiveWindow());
    g.focus().setCall("K9AAA");
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    ASSERT_TRUE(activate(&dialog));
    EXPECT_EQ(box->text(), QStringLiteral("DL1ABC"));

    // Another window of the program and back: the focus call shows.
    ASSERT_TRUE(activate(&other));
    ASSERT_TRUE(activate(&dialog));
    EXPECT_EQ(box->text(), QStringLiteral("K9AAA"));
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

// Cancel while the calls go in ends the import: the stored list and its
// date stay as the last import left them, never a new list under the old
// date.
TEST(LotwUsers, CancelWhileTheCallsGoInKeepsTheStoredListAndItsDate)
{
    QTemporaryDir dir;
    Globals g;
    g.DataPath = dir.path();
    g.Settings = std::make_shared<SettingsStore>(dir.filePath("Velorin.ini"),
                                                 platform::DataProtection::Backend::KeyFileOnly);
    StoreSetting(*g.Settings, QStringLiteral("LoTWLast"), QStringLiteral("2023-05-01"));
    QString error;
    ASSERT_TRUE(ReplaceLotwUsers(LotwUsersPath(g.DataPath), {"K1AB", "W1AW"}, &error))
        << error.toStdString();
    QByteArray body;
    for (int i = 0; i < 250000; ++i)
        body += "K" + QByteArray::number(i % 10) + "A" + QByteArray::number(i) + "\r\n";
    ListServer server(body);
    auto *dialog = new QDialog;
    auto *w = new Form105(g, server.url(), dialog);
    (new QVBoxLayout(dialog))->addWidget(w);
    bool asked = false;
    w->messageBox = [&](const QString &, int, int) {
        asked = true;
        return int(QMessageBox::Yes);
    };
    dialog->show();
    QTest::mouseClick(w->findChild<QPushButton *>("PushButton3"), Qt::LeftButton);
    // The operator's next press, once the question is answered and the calls
    // have started to go in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked; }, 60000));
    QTest::mouseClick(w->findChild<QPushButton *>("PushButton1"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 60000));
    delete dialog; // as the command's dialog goes when it closes
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(60000));
    DbConnection c(LotwUsersPath(g.DataPath));
    QSqlQuery q(c.db());
    ASSERT_TRUE(q.exec("SELECT call FROM LoTW ORDER BY call"));
    QStringList calls;
    while (q.next())
        calls << q.value(0).toString();
    EXPECT_EQ(calls, QStringList({"K1AB", "W1AW"}));
    EXPECT_EQ(StoredSetting(*g.Settings, QStringLiteral("LoTWLast")), QStringLiteral("2023-05-01"));
}

} // namespace
} // namespace velorin
