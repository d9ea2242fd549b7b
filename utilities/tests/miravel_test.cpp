/*
 * Drives a TCP echo window through its widgets and checks what clients receive, what the log and
 * title say and which messages appear. Three plain tests check helper functions by value alone.
 * The window tests share a fixture that builds a fresh window in a temporary folder, collects
 * messages as text and answers questions from a flag. A usual test calls listen(), then
 * connectClient(), and waits on the log or the client count before checking further, because
 * connections and echoes advance while the event loop runs. The icon test builds its own window,
 * since it needs real message boxes.
 */
#include "testsupport/loopbackcertificate.h"
#include "testsupport/portclaim.h"
#include "testsupport/tempfolder.h"
#include "testsupport/waitfor.h"
#include "utilities/miravel/echoserver.h"
#include "utilities/miravel/miravelwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>
#include <memory>

using namespace velorin::miravel;
using velorin::testing::TempFolder;
using velorin::testing::WaitForEqual;

TEST(MiravelLogic, AddressesAreSortedAndAllListed)
{
    // The addresses go in unsorted and mixed, so a result in input order would fail. 33 go in and
    // 32 are expected: the thirty 10.0.0.x entries fill places 0 to 29, the two other IPv4
    // addresses follow, and the IPv6 loopback has no place.
    QList<QHostAddress> addresses{QHostAddress(QStringLiteral("192.168.1.20")),
                                  QHostAddress(QStringLiteral("::1")),
                                  QHostAddress(QStringLiteral("127.0.0.1"))};
    for (int i = 0; i < 30; ++i)
        addresses << QHostAddress(QStringLiteral("10.0.0.%1").arg(i));
    const QStringList texts = LocalAddressTexts(addresses);
    // An ASSERT, because the checks below index into the list and a shorter one would be read past
    // its end.
    ASSERT_EQ(texts.size(), 32); // more than a 512-byte table ever held
    EXPECT_EQ(texts.first(), QStringLiteral("10.0.0.0"));
    EXPECT_EQ(texts[30], QStringLiteral("127.0.0.1"));
    EXPECT_EQ(texts.last(), QStringLiteral("192.168.1.20"));
}

TEST(MiravelLogic, BoxNumbers)
{
    struct Case
    {
        const char *text;
        int low, high;
        // Empty means the text gives no number for this box, either because it lies outside low to
        // high or because it is too large to hold.
        std::optional<int> expected;
    };
    // Blanks around a number are ignored, and text that is no number counts as 0, so "x" passes
    // where low is 0. Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The range
    // is checked without wrapping: 65536 is refused and does not turn into 0, and the twenty-digit
    // number gives nothing.
    const Case cases[] = {
        {"999", 0, 999, 999},    {"1000", 0, 999, {}},       {"0", 0, 999, 0},
        {" 12 ", 0, 999, 12},    {"65535", 1, 65535, 65535}, {"65536", 1, 65535, {}},
        {"70000", 1, 65535, {}}, {"0", 1, 65535, {}},        {"x", 0, 999, 0},
        {"2.5", 0, 999, 2},      {"3.5", 0, 999, 4},         {"99999999999999999999", 0, 999, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BoxNumber(QString::fromLatin1(c.text), c.low, c.high), c.expected) << c.text;
}

TEST(MiravelLogic, LogIsCutBeforeItPasses30000Characters)
{
    // 29990 characters plus the 20 of the line plus "\r\n" make 30012, which passes 30000. The old
    // log is therefore cut to 5000 characters before the line goes on, and 5000 + 20 + 2 is the
    // 5022 expected below.
    const QString log(29990, 'a');
    const QString line(20, 'h');
    const QString next = AppendBounded(log, line);
    EXPECT_EQ(next.size(), 5000 + 22);
    EXPECT_TRUE(next == QString(5000, 'a') + line + QStringLiteral("\r\n"));
    // 29990 + 5 + 2 = 29997 stays under the limit, so nothing is cut.
    EXPECT_EQ(AppendBounded(log, QStringLiteral("hello")).size(), 29997); // still fits
    EXPECT_EQ(AppendBounded(QStringLiteral("x\r\n"), QStringLiteral("y")),
              QStringLiteral("x\r\ny\r\n"));
}

// The state shared by the window tests. GoogleTest builds a new object for each test, so ports,
// clients, messages and box contents do not carry over from one test to the next.
class MiravelWindow : public ::testing::Test
{
protected:
    // The list stands for the machine's own addresses, which keeps the tests independent of the
    // network they run on. A derived fixture passes a different one.
    explicit MiravelWindow(const QStringList &addresses = {QStringLiteral("127.0.0.1")})
        : window(dir.path(), addresses)
    {
        // With both hooks replaced no box waits for an operator. The lambdas hold this and read
        // the members when called, so a test can change answer between two clicks.
        window.showMessage = [this](const QString &t, QMessageBox::Icon) { messages << t; };
        window.ask = [this](const QString &) { return answer; };
    }
    // findChild matches both the type and the object name and gives null if either is wrong.
    // Callers use the result unchecked, so a renamed widget ends the test run at the first use.
    template <typename T> T *child(const char *name)
    {
        return window.findChild<T *>(QString::fromLatin1(name));
    }
    // Fills the boxes as an operator would and clicks cmdListen once. The button toggles, so call
    // this while the window is paused: a call while it listens would pause it. The port is
    // returned whether or not listening began, and the caller finds out when its client connects.
    quint16 listen(int limit = 10)
    {
        child<QLineEdit>("editLocalPort")->setText(QStringLiteral("0"));
        // Port 0 is refused by the box check; take a free port instead,
        // claimed against the tests running alongside.
        const quint16 port = velorin::testing::ClaimFreePorts(1, 20000, 32000);
        child<QLineEdit>("editLocalPort")->setText(QString::number(port));
        // Must be set before the click, because an empty limit box disables the button and a click
        // on a disabled button does nothing. The first window test empties the box just before it
        // calls listen().
        child<QLineEdit>("editMaxClients")->setText(QString::number(limit));
        QTest::mouseClick(child<QPushButton>("cmdListen"), Qt::LeftButton);
        return port;
    }
    // Only starts the connection; it completes while a later wait runs the event loop. The caller
    // must keep the returned pointer for as long as the client is to stay, because destroying the
    // socket closes the connection.
    std::unique_ptr<QTcpSocket> connectClient(quint16 port)
    {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QHostAddress::LocalHost, port);
        return s;
    }
    // Waits until the log holds text; a failure shows the log.
    ::testing::AssertionResult logShows(const QString &text)
    {
        // qWaitFor processes events between its checks, which is what lets the client and the
        // window exchange data at all. A blocking sleep here would stop both.
        if (QTest::qWaitFor([&] { return window.logText().contains(text); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the log: " << window.logText().toStdString();
    }
    ::testing::AssertionResult clientsBecome(int count)
    {
        // Compares for equality, so a count that passes through the wanted number between two
        // checks can be missed. Tests therefore wait after each step that changes it.
        return WaitForEqual([&] { return window.server()->connectedClients(); }, count);
    }
    // UnconnectedState is reached when the server has hung up and the client has noticed, which
    // takes a run of the event loop, so the state is polled and not read once.
    static ::testing::AssertionResult closed(const QAbstractSocket &s)
    {
        return WaitForEqual([&] { return s.state(); }, QAbstractSocket::UnconnectedState);
    }
    // Collects from the socket until size bytes have come or five seconds have passed. The pieces
    // are added up because TCP may split an answer anywhere. After a timeout the bytes so far are
    // returned, so the caller's comparison fails and shows them; bytes beyond size are returned
    // too.
    static QByteArray receive(QTcpSocket &s, int size)
    {
        QByteArray got;
        QTest::qWaitFor([&] { return (got += s.readAll()).size() >= size; }, 5000);
        return got;
    }

    // Declared before window because members are built in this order and the window's constructor
    // is given the folder's path. The folder also outlives the window for the same reason.
    TempFolder dir;
    formMain window;
    QStringList messages;
    // What the window hears when it asks the operator to confirm something; true stands for
    // consent.
    bool answer = true;
};

TEST_F(MiravelWindow, StartsPausedAndEchoesExactly)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Velorin TCP Test [Paused] [0 iPhones]"));
    EXPECT_EQ(child<QLineEdit>("editLocalPort")->text(), QStringLiteral("30001"));
    EXPECT_EQ(child<QLineEdit>("editMaxClients")->text(), QStringLiteral("10"));
    EXPECT_FALSE(child<QPushButton>("cmdDisconnect")->isEnabled());
    // An empty limit box switches the button off. listen() fills the box again below, which must
    // switch it back on, or the click would have no effect.
    child<QLineEdit>("editMaxClients")->clear();
    EXPECT_FALSE(child<QPushButton>("cmdListen")->isEnabled());

    const quint16 port = listen();
    EXPECT_EQ(child<QPushButton>("cmdListen")->text(), QStringLiteral("Pause"));
    auto c = connectClient(port);
    ASSERT_TRUE(clientsBecome(1));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Velorin TCP Test [1 iPhones]"));
    c->write("hello");
    EXPECT_EQ(receive(*c, 5), QByteArray("hello"));
    ASSERT_TRUE(logShows(QStringLiteral("iPhone says: hello\r\n")));
    EXPECT_TRUE(
        window.logText().startsWith(QStringLiteral("Accepted connection from iPhone 1 at ")));

    // 2500 bytes come back whole, echoed in chunks of at most 1024.
    QByteArray big(2500, 'z');
    c->write(big);
    EXPECT_EQ(receive(*c, 2500), big);
    // Pieces of at most 1024 bytes need at least three lines for 2500 bytes, for instance 1024 +
    // 1024 + 452. The count may be higher, since TCP can deliver smaller pieces, hence "at least"
    // and not "exactly".
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return window.logText().count(QStringLiteral("iPhone says: z")) >= 3;
    })) << window.logText().toStdString();
    // The prefix has 13 characters, so the longest line allowed is 1037. The log ends in "\r\n",
    // which makes the last part of the split empty; it passes as well.
    for (const QString &line : window.logText().split(QStringLiteral("\r\n")))
        EXPECT_LE(line.size(), int(strlen("iPhone says: ")) + 1024);

    c->disconnectFromHost();
    ASSERT_TRUE(clientsBecome(0));
    ASSERT_TRUE(logShows(QStringLiteral("iPhone 1 disconnected")));
    EXPECT_TRUE(messages.isEmpty());
}

// Each new line leaves the caret at the end with nothing selected, also
// after the log was cut, whatever the operator had selected before.
TEST_F(MiravelWindow, EachLogLineMovesTheCaretToTheEndAndClearsTheSelection)
{
    auto *view = child<QPlainTextEdit>("viewOutput");
    // textCursor() returns a copy, so the lambda fetches a new one at each call; a cursor kept
    // from before would not show where the caret has moved.
    const auto caretAtEnd = [view] {
        const QTextCursor c = view->textCursor();
        return !c.hasSelection() && c.atEnd();
    };
    const quint16 port = listen();
    auto c = connectClient(port);
    ASSERT_TRUE(logShows(QStringLiteral("Accepted connection from iPhone 1")));
    c->write("hello");
    EXPECT_EQ(receive(*c, 5), QByteArray("hello"));
    ASSERT_TRUE(logShows(QStringLiteral("iPhone says: hello")));
    EXPECT_TRUE(caretAtEnd());

    // Selecting everything makes the next check mean something: without it the caret would still
    // stand at the end from the line before.
    view->selectAll();
    c->write("again");
    EXPECT_EQ(receive(*c, 5), QByteArray("again"));
    ASSERT_TRUE(logShows(QStringLiteral("iPhone says: again")));
    EXPECT_TRUE(caretAtEnd());

    // Enough to pass 30000 characters: the view is rebuilt from the cut log.
    view->selectAll();
    // 32000 bytes pass the limit of 30000 on their own, whatever the log held before, so at least
    // one cut happens while they are echoed.
    const QByteArray big(32000, 'z');
    c->write(big);
    EXPECT_EQ(receive(*c, int(big.size())), big);
    // Every chunk is logged before its echo leaves, so the cut has happened.
    ASSERT_LT(window.logText().size(), 30000);
    EXPECT_TRUE(caretAtEnd());
}

TEST_F(MiravelWindow, LimitRejectsTheEleventhAndSocketsAreReused)
{
    const quint16 port = listen();
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    for (int i = 0; i < 10; ++i) {
        clients.push_back(connectClient(port));
        // Waiting after each client fixes the order in which they are numbered: clients[0] is
        // iPhone 1 and clients[1] is iPhone 2, on which the second half of the test relies.
        ASSERT_TRUE(clientsBecome(i + 1));
    }
    // The port still takes the connection; the server then logs the rejection and hangs up. That
    // is why the test looks for a log line and a closed socket, and finds the count still at 10.
    auto eleventh = connectClient(port);
    ASSERT_TRUE(logShows(QStringLiteral("Rejected connection from iPhone at ")));
    ASSERT_TRUE(closed(*eleventh));
    EXPECT_EQ(window.server()->connectedClients(), 10);

    clients[1]->disconnectFromHost();
    ASSERT_TRUE(logShows(QStringLiteral("iPhone 2 disconnected")));
    // Read after iPhone 2 has gone and before its successor comes. The same count afterwards,
    // together with the number 2 given out again, shows that the server took up a socket it
    // already had.
    const int created = window.server()->socketsCreated();
    auto again = connectClient(port);
    ASSERT_TRUE(logShows(QStringLiteral("Accepted connection from iPhone 2 at ")));
    EXPECT_EQ(window.server()->socketsCreated(), created);
}

TEST_F(MiravelWindow, PauseKeepsClientsAndDisconnectAllEndsThem)
{
    const quint16 port = listen();
    auto a = connectClient(port);
    auto b = connectClient(port);
    ASSERT_TRUE(clientsBecome(2));
    // The second click on the same button pauses: the title gains its mark, yet both clients stay
    // connected and are still echoed.
    QTest::mouseClick(child<QPushButton>("cmdListen"), Qt::LeftButton);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Velorin TCP Test [Paused] [2 iPhones]"));
    a->write("still");
    EXPECT_EQ(receive(*a, 5), QByteArray("still"));

    // Listen again with a limit below the clients keeps them: the limit follows.
    child<QLineEdit>("editMaxClients")->setText(QStringLiteral("1"));
    // Two clients are connected and the box says 1. Listening begins all the same, and the box is
    // corrected to 2.
    QTest::mouseClick(child<QPushButton>("cmdListen"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>("editMaxClients")->text(), QStringLiteral("2"));

    // First the operator declines, and nobody may be cut off; then the same click with consent
    // ends both clients.
    answer = false;
    QTest::mouseClick(child<QPushButton>("cmdDisconnect"), Qt::LeftButton);
    EXPECT_EQ(window.server()->connectedClients(), 2);
    answer = true;
    QTest::mouseClick(child<QPushButton>("cmdDisconnect"), Qt::LeftButton);
    // Read without waiting: the server counts its clients as gone as soon as the click returns.
    // The clients themselves learn of it through the event loop, so their state is waited for.
    EXPECT_EQ(window.server()->connectedClients(), 0);
    ASSERT_TRUE(closed(*a));
    ASSERT_TRUE(closed(*b));
    EXPECT_TRUE(window.server()->isListening());
}

TEST_F(MiravelWindow, BadBoxesAndAPortInUse)
{
    // One bad box at a time, so that each click yields one message. The port goes first while the
    // limit still holds its starting value of 10; then the port is put right and the limit goes
    // one past 999.
    child<QLineEdit>("editLocalPort")->setText(QStringLiteral("70000"));
    QTest::mouseClick(child<QPushButton>("cmdListen"), Qt::LeftButton);
    child<QLineEdit>("editLocalPort")->setText(QStringLiteral("30001"));
    child<QLineEdit>("editMaxClients")->setText(QStringLiteral("1000"));
    QTest::mouseClick(child<QPushButton>("cmdListen"), Qt::LeftButton);
    EXPECT_EQ(messages, (QStringList{QStringLiteral("The specified port number is invalid"),
                                     QStringLiteral("The specified maximum number of iPhones is "
                                                    "invalid")}));
    EXPECT_FALSE(window.server()->isListening());

    // Called without a port, listen() takes a free one from the system. The object holds it until
    // the test ends, so the window's attempt on the same address must collide.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost));
    messages.clear();
    child<QLineEdit>("editMaxClients")->setText(QStringLiteral("10"));
    child<QLineEdit>("editLocalPort")->setText(QString::number(taken.serverPort()));
    QTest::mouseClick(child<QPushButton>("cmdListen"), Qt::LeftButton);
    EXPECT_EQ(messages,
              QStringList{QStringLiteral("Another application is already listening on this port")});
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Velorin TCP Test [Paused] [0 iPhones]"));

    messages.clear();
    // No part of an IPv4 address may exceed 255, so 300 cannot be listened on. It is neither a bad
    // port, a bad limit nor a taken port, so it ends in the general message. Only its beginning is
    // compared, as an error number follows.
    window.findChild<QComboBox *>(QStringLiteral("editLocalAddress"))
        ->setEditText(QStringLiteral("300.1.1.1"));
    QTest::mouseClick(child<QPushButton>("cmdListen"), Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("An unexpected error occurred (Error ")));
    EXPECT_FALSE(window.server()->isListening());
}

// Every message box is the program's, with the icon of its kind: the
// operator's mistakes, a taken port and a missing certificate warn; an
// unexpected failure is a plain note.
TEST(MiravelBoxes, EachMessageBearsItsIcon)
{
    TempFolder dir;
    // showMessage is left as the window sets it, so real message boxes appear as children of the
    // window and their icon and title can be read.
    formMain window(dir.path(), {QStringLiteral("127.0.0.1")});
    auto *address = window.findChild<QComboBox *>(QStringLiteral("editLocalAddress"));
    auto *port = window.findChild<QLineEdit *>(QStringLiteral("editLocalPort"));
    auto *limit = window.findChild<QLineEdit *>(QStringLiteral("editMaxClients"));
    auto *listen = window.findChild<QPushButton *>(QStringLiteral("cmdListen"));
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost));
    const QString takenPort = QString::number(taken.serverPort());
    // Gives null for no box and also for two or more, so a message shown twice fails the test just
    // as a missing one does.
    const auto onlyBox = [&window]() -> QMessageBox * {
        const QList<QMessageBox *> boxes = window.findChildren<QMessageBox *>();
        return boxes.size() == 1 ? boxes.first() : nullptr;
    };
    const struct
    {
        const char *address;
        QString port;
        const char *limit, *text;
        QMessageBox::Icon icon;
    } rows[] = {
        {"127.0.0.1", "30001", "1000", "The specified maximum number of iPhones is invalid",
         QMessageBox::Warning},
        {"127.0.0.1", "70000", "10", "The specified port number is invalid", QMessageBox::Warning},
        {"127.0.0.1", takenPort, "10", "Another application is already listening on this port",
         QMessageBox::Warning},
        {"300.1.1.1", "30001", "10", "An unexpected error occurred (Error ", QMessageBox::NoIcon},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text);
        // Boxes of the row before are deleted first, or onlyBox() would count them along with the
        // new one.
        qDeleteAll(window.findChildren<QMessageBox *>());
        address->setEditText(QString::fromLatin1(r.address));
        port->setText(r.port);
        limit->setText(QString::fromLatin1(r.limit));
        QTest::mouseClick(listen, Qt::LeftButton);
        // The box is looked up right after the click, which works because showing it does not hold
        // up the caller until it is closed.
        QMessageBox *box = onlyBox();
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->text().startsWith(QString::fromLatin1(r.text)))
            << box->text().toStdString();
        EXPECT_EQ(box->icon(), r.icon);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Miravel"));
    }

    // Secure mode without a certificate: the client's socket warns.
    qDeleteAll(window.findChildren<QMessageBox *>());
    // Frees the port so that the window can now have it. The limit box still holds the 10 of the
    // last row, so address and port are what needs putting right.
    taken.close();
    address->setEditText(QStringLiteral("127.0.0.1"));
    port->setText(takenPort);
    QTest::mouseClick(listen, Qt::LeftButton);
    ASSERT_TRUE(window.server()->isListening());
    // Ticked while the window is already listening: the mode applies to the connection that comes
    // next, without a pause in between.
    window.findChild<QCheckBox *>(QStringLiteral("chkSecure"))->setChecked(true);
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, window.server()->serverPort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return onlyBox() != nullptr; }));
    EXPECT_TRUE(onlyBox()->text().contains(QStringLiteral("certificate")));
    EXPECT_EQ(onlyBox()->icon(), QMessageBox::Warning);
}

// A key a box does not take is swallowed with a beep; "." passes only in
// the address box.
TEST_F(MiravelWindow, RefusedKeysAreSwallowedWithABeep)
{
    // Counts the signal that goes with a refused key, so the test needs no sound.
    QSignalSpy beeps(&window, &formMain::keyRefused);
    auto *port = child<QLineEdit>("editLocalPort");
    auto *limit = child<QLineEdit>("editMaxClients");
    // The combo box is editable, and the keys must go to the line edit inside it, where typing
    // takes place.
    QLineEdit *address = child<QComboBox>("editLocalAddress")->lineEdit();
    const struct
    {
        QLineEdit *box;
        char key;
        bool taken;
    } rows[] = {
        {port, 'a', false},    {port, '.', false},   {port, '-', false},   {port, '7', true},
        {limit, 'x', false},   {limit, '-', false},  {limit, '3', true},   {address, 'a', false},
        {address, '-', false}, {address, '.', true}, {address, '5', true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.box->objectName().toStdString() + " " + r.key);
        // Emptied before each key, so the text afterwards is that one character or nothing. The
        // signals are compared with the number before the key, as the spy keeps counting across
        // rows.
        r.box->clear();
        const qsizetype before = beeps.size();
        QTest::keyClick(r.box, r.key);
        EXPECT_EQ(r.box->text(), r.taken ? QString(QLatin1Char(r.key)) : QString());
        EXPECT_EQ(beeps.size(), before + (r.taken ? 0 : 1));
    }
}

TEST_F(MiravelWindow, SecureModeEchoesOverTlsAndWarnsWithoutACertificate)
{
    const quint16 port = listen();
    window.findChild<QCheckBox *>(QStringLiteral("chkSecure"))->setChecked(true);
    // No certificate yet: the warning names openssl and the client goes.
    auto plain = connectClient(port);
    ASSERT_TRUE(WaitForEqual([&] { return messages.size(); }, 1));
    EXPECT_TRUE(messages[0].contains(QStringLiteral("using openssl with the name: localhost")));
    ASSERT_TRUE(closed(*plain));

    velorin::testing::LoopbackCertificate certificate(dir);
    ASSERT_TRUE(certificate.made());
    // The window looks for these two names in the folder it was given. They are put there while it
    // runs, and the next client is served with them, so the files are not looked for at start
    // alone.
    ASSERT_TRUE(QFile::copy(certificate.cert(), dir.file(QStringLiteral("localhost.crt"))));
    ASSERT_TRUE(QFile::copy(certificate.key(), dir.file(QStringLiteral("localhost.key"))));
    QSslSocket tls;
    // Set before connecting: the certificate was made for the test and no authority vouches for
    // it, so a verifying client would break off the handshake.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    tls.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tls.isEncrypted(); }, 10000))
        << tls.errorString().toStdString();
    tls.write("secret hello");
    EXPECT_EQ(receive(tls, 12), QByteArray("secret hello"));
    // Still the one warning from the client without a certificate; the encrypted one added none.
    EXPECT_EQ(messages.size(), 1);
}

namespace {

// A client that sends and never reads: the echo waiting for it stays within
// the limit, and all of it still comes back once the client reads.
TEST_F(MiravelWindow, EchoWaitsForAClientThatDoesNotRead)
{
    constexpr qint64 Limit = 4096;
    // Set before a client connects, so the small limit holds from its first byte.
    window.server()->setWriteLimit(Limit);
    const quint16 port = listen();
    auto c = std::make_unique<QTcpSocket>();
    // Small system buffers on the client's side: the echo backs up soon.
    c->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    c->connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(clientsBecome(1));
    c->setReadBufferSize(1); // Qt takes no more from the system than it must
    // 2 MiB is far more than the limit. The alphabet runs on through the data, and since 26 does
    // not divide 1024, neighbouring pieces of 1024 bytes start with different letters, so a lost
    // or swapped piece shows.
    QByteArray flood(2 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < flood.size(); ++i)
        flood[i] = char('a' + i % 26);
    c->write(flood);
    qint64 most = 0;
    // The first client has number 1. Reaching the limit proves that the echo really backed up;
    // without it the upper bound checked below would hold trivially.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            most = std::max(most, window.server()->pendingEcho(1));
            return most >= Limit;
        },
        20000));
    // Keeps watching for another 200 ms, since a server that went on reading would grow past the
    // limit only after reaching it.
    for (int i = 0; i < 20; ++i) {
        QTest::qWait(10);
        most = std::max(most, window.server()->pendingEcho(1));
    }
    // A chunk that is taken while the echo is still below the limit can carry it over, by less
    // than one chunk's length.
    EXPECT_LE(most, Limit + EchoServer::kChunk);
    // 0 lifts the bound on Qt's read buffer, so the client now drains the connection and the
    // server can go on.
    c->setReadBufferSize(0);
    QByteArray got;
    QTest::qWaitFor([&] { return (got += c->readAll()).size() >= flood.size(); }, 60000);
    // Compared inside EXPECT_TRUE so that a failure prints the length received and not two
    // megabytes of text.
    EXPECT_TRUE(got == flood) << got.size();
    // The view holds what the log holds, line for line.
    const QString view = child<QPlainTextEdit>("viewOutput")->toPlainText();
    // The log ends each line with "\r\n", while the view puts "\n" between lines and has none
    // after the last. Adding one and converting the others makes the two comparable.
    EXPECT_EQ(view + "\n", QString(window.logText()).replace("\r\n", "\n"));
}

TEST_F(MiravelWindow, MissingCertificateIsToldOnce)
{
    const quint16 port = listen();
    window.findChild<QCheckBox *>(QStringLiteral("chkSecure"))->setChecked(true);
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    for (int i = 0; i < 5; ++i)
        clients.push_back(connectClient(port));
    // Waiting until the five sockets are closed means that each client has been dealt with before
    // the messages are counted.
    for (auto &c : clients)
        ASSERT_TRUE(closed(*c));
    // Five clients make one message and four log lines: the first is told to the operator, the
    // rest are just logged.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(WaitForEqual(
        [&] { return window.logText().count("Rejected connection: no security certificate"); }, 4))
        << window.logText().toStdString();
}

} // namespace

// A machine whose only listed address begins with the one the operator types.
class MiravelWindowOnALongerAddress : public MiravelWindow
{
protected:
    MiravelWindowOnALongerAddress() : MiravelWindow({QStringLiteral("127.0.0.10")}) {}
};

TEST_F(MiravelWindowOnALongerAddress, TheAddressTypedIsTheOneListenedOn)
{
    window.show();
    window.activateWindow();
    // Keyboard focus goes to the active window, so waiting for focus below could not succeed
    // before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto *address = child<QComboBox>("editLocalAddress");
    address->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([address] { return address->hasFocus(); }, 5000));
    // With the old text selected, the first key replaces it; otherwise the typed address would be
    // added to 127.0.0.10.
    address->lineEdit()->selectAll();
    QTest::keyClicks(address->lineEdit(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(address->currentText(), QStringLiteral("127.0.0.1"));
    const quint16 port = listen();
    ASSERT_TRUE(window.server()->isListening()) << messages.join('|').toStdString();
    auto c = connectClient(port);
    EXPECT_TRUE(clientsBecome(1));
}

TEST_F(MiravelWindow, AClickIntoABoxSelectsItsWholeText)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto *address = child<QComboBox>("editLocalAddress");
    for (QLineEdit *box : {child<QLineEdit>("editLocalPort"), address->lineEdit(),
                           child<QLineEdit>("editMaxClients")}) {
        SCOPED_TRACE(box->objectName().toStdString() + " in " +
                     box->parentWidget()->objectName().toStdString());
        // With an empty box the comparison below would hold without any selection.
        ASSERT_FALSE(box->text().isEmpty());
        // Near the left edge and at mid height, within the text field. An ordinary click would
        // place the caret there and select nothing. The selection is then waited for, since it may
        // follow after the click has been handled.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->selectedText() == box->text(); }, 2000))
            << box->selectedText().toStdString();
    }
}

TEST_F(MiravelWindow, ReturnOrEnterPressesTheFocusedButton)
{
    // Set by hand and not through listen(), which would click the button itself and leave the key
    // nothing to prove.
    const quint16 port = velorin::testing::ClaimFreePorts(1, 20000, 32000);
    child<QLineEdit>("editLocalPort")->setText(QString::number(port));
    window.show();
    QApplication::setActiveWindow(&window);
    auto *listenButton = child<QPushButton>("cmdListen");
    listenButton->setFocus();
    QTest::keyClick(listenButton, Qt::Key_Return);
    // The caption tells how often the button was pressed: one press gives "Pause", and a key
    // handled twice would already be back at "Listen".
    EXPECT_EQ(listenButton->text(), QStringLiteral("Pause"));
    QTest::keyClick(listenButton, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(listenButton->text(), QStringLiteral("Listen"));
}
