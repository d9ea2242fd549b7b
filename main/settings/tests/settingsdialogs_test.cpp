#include "main/core/fontchanges.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/phonelinkstate.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/logoperations.h"
#include "main/mainwindow/help/contexthelp.h"
#include "main/mainwindow/help/popuptexts.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"
#include "main/settings/backgroundpreview.h"
#include "main/settings/globalsetting.h"
#include "main/settings/outsidewindows.h"
#include "main/settings/programsettings.h"
#include "main/settings/settingspagetree.h"
#include "main/settings/sitefield.h"
#include "main/settings/spotssettings.h"
#include "main/settings/telnetnodelist.h"
#include "main/settings/tncportsettings.h"
#include "main/spots/cluster/packetcluster.h"
#include "netservers/dunmere/dunmereserver.h"
#include "platform/httpclient.h"
#include "testsupport/doubleclick.h"
#include "testsupport/modalanswer.h"
#include "testsupport/privatebus.h"
#include "testsupport/ptypair.h"
#include "testsupport/tempfolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDBusConnection>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleValidator>
#include <QFile>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QWhatsThis>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

using namespace velorin;
using namespace velorin::settings;

// A session bus of the program's own: the windows whose links are bus
// servers need one whether or not the run brings one.
[[maybe_unused]] static ::testing::Environment *const ownSessionBus =
    ::testing::AddGlobalTestEnvironment(new velorin::testing::ProgramSessionBus);

namespace {

// A settings dialog's host as a test sets it (`on` holds the hooks): an
// empty hook does nothing, and the operator's boxes come up as dialogs.
template <class Services, class Hooks> struct TestSettingsHost : Services
{
    // Held by value, so copying a services object copies its std::function members. Many tests
    // fill one object and pass a copy to each dialog: a hook set after that copy was made does not
    // reach the dialog, while a captured reference still leads to the test's own variable.
    Hooks on;
    // Needs a member named showHelp in the Hooks type, as message() below needs one named message.
    // Both hook structs declare the two for this reason.
    void showHelp() override
    {
        if (on.showHelp)
            on.showHelp();
    }
    // Without a hook the call goes on to the real implementation in Services, and the box then
    // blocks accept() until something closes it. A test that expects a refusal therefore either
    // sets the hook or arranges a timer that closes the box.
    void message(QWidget *dialog, const QString &text, bool exclamation) override
    {
        if (on.message)
            on.message(text, exclamation);
        else
            Services::message(dialog, text, exclamation);
    }
};

// One optional callback for each service the Program Settings dialog asks for. An unset
// std::function is empty and is tested before each call, so a test names only the services it
// watches.
struct ProgramSettingsHooks
{
    std::function<void(qint32 port)> setMobile;
    // Borrowed pointer: the test keeps the state object alive for as long as the dialog may ask
    // for it. Null is what a dialog gets when the test gives none.
    const PhoneLinkState *mobileState = nullptr;
    std::function<void(bool live)> setLiveStatus;
    std::function<void(qint32 skinIndex)> applySkin;
    std::function<QString(const QUrl &)> httpGet;
    std::function<QStringList()> audioInputs;
    std::function<void(const QString &text, bool exclamation)> message;
    std::function<bool(const QString &commandLine)> startProgram;
    std::function<void()> refreshMainWindow;
    // Borrowed as well, usually from an MDIForm1 declared earlier in the same test, so that the
    // dialog is destroyed before the main window that owns the opener.
    WindowOpener *opener = nullptr;
    // The parent widget is left out of the hook's arguments. An empty string answered here stands
    // for a cancelled file dialog.
    std::function<QString(const QString &title, const QString &filter, const QString &folder)>
        openFile;
    // An empty optional means the operator cancelled, which differs from choosing an empty path.
    // The request number tells which backup folder is being picked.
    std::function<std::optional<QString>(qint32 request)> chooseBackupFolder;
    std::function<void()> showHelp;
    std::function<void(const QString &text)> speak;
    std::function<void(const QString &path)> storeMixWPath;
    std::function<void(bool off)> setNoRigTimeout;
};

// Joins the hooks to the interface the dialog calls. Most calls without a hook do nothing or
// answer an empty value, false or null; openFile, chooseBackupFolder and message hand over to the
// production class instead.
struct TestProgramSettingsServices final
    : TestSettingsHost<ProgramSettingsServices, ProgramSettingsHooks>
{
    void setMobile(qint32 port) override
    {
        if (on.setMobile)
            on.setMobile(port);
    }
    const PhoneLinkState *mobileState() override { return on.mobileState; }
    void setLiveStatus(bool live) override
    {
        if (on.setLiveStatus)
            on.setLiveStatus(live);
    }
    void applySkin(qint32 skinIndex) override
    {
        if (on.applySkin)
            on.applySkin(skinIndex);
    }
    QString httpGet(const QUrl &url) override { return on.httpGet ? on.httpGet(url) : QString(); }
    QStringList audioInputs() override { return on.audioInputs ? on.audioInputs() : QStringList(); }
    // Answers false without a hook, so the dialog is told that the program did not start. A test
    // that expects a successful start must return true from its own hook.
    bool startProgram(const QString &commandLine) override
    {
        return on.startProgram ? on.startProgram(commandLine) : false;
    }
    void refreshMainWindow() override
    {
        if (on.refreshMainWindow)
            on.refreshMainWindow();
    }
    WindowOpener *opener() override { return on.opener; }
    // A missing hook leads to the real file chooser, not to an empty answer. Tests that press a
    // browse button set the hook, since nobody would answer the chooser.
    QString openFile(QWidget *parent, const QString &title, const QString &filter,
                     const QString &folder) override
    {
        return on.openFile ? on.openFile(title, filter, folder)
                           : ProgramSettingsServices::openFile(parent, title, filter, folder);
    }
    std::optional<QString> chooseBackupFolder(QWidget *parent, qint32 request,
                                              const QString &current) override
    {
        return on.chooseBackupFolder
                   ? on.chooseBackupFolder(request)
                   : ProgramSettingsServices::chooseBackupFolder(parent, request, current);
    }
    void speak(const QString &text) override
    {
        if (on.speak)
            on.speak(text);
    }
    void storeMixWPath(const QString &path) override
    {
        if (on.storeMixWPath)
            on.storeMixWPath(path);
    }
    void setNoRigTimeout(bool off) override
    {
        if (on.setNoRigTimeout)
            on.setNoRigTimeout(off);
    }
};

// The same for the Spots Settings dialog, the TNC table among them.
struct SpotsSettingsHooks
{
    // Grouped under one name because short words such as size, data and number would say little
    // beside the other hooks. They answer the TncServerAccess calls of the services class below.
    struct
    {
        std::function<int()> size;
        std::function<QString(int row, int field)> data;
        std::function<int(const QString &model)> number;
        std::function<int(const QString &port, const QString &baud, const QString &parity,
                          const QString &data, const QString &stop)>
            initializePort;
        std::function<int(const QString &model)> setType;
    } tnc;
    std::function<QStringList()> serialPorts;
    std::function<void(const QString &stations)> popMessage;
    std::function<void()> saveAll;
    std::function<void(const QString &text, bool exclamation)> message;
    std::function<void()> showHelp;
};

// Plays both parts at once: the services the dialog owns and the TNC table behind them. Since
// tnc() answers *this at each call, a copied services object refers to its own hooks and never to
// those of the object it was copied from.
struct TestSpotsSettingsServices final
    : TestSettingsHost<SpotsSettingsServices, SpotsSettingsHooks>,
      TncServerAccess
{
    TncServerAccess &tnc() override { return *this; }
    QStringList serialPorts() override { return on.serialPorts ? on.serialPorts() : QStringList(); }
    void popMessage(const QString &stations) override
    {
        if (on.popMessage)
            on.popMessage(stations);
    }
    void saveAll() override
    {
        if (on.saveAll)
            on.saveAll();
    }
    // With no hook the table reports no rows, which lets tests that have nothing to do with the
    // TNC leave the whole group unset.
    int size() override { return on.tnc.size ? on.tnc.size() : 0; }
    QString data(int row, int field) override
    {
        return on.tnc.data ? on.tnc.data(row, field) : QString();
    }
    int number(const QString &model) override { return on.tnc.number ? on.tnc.number(model) : 0; }
    int initializePort(const QString &port, const QString &baud, const QString &parity,
                       const QString &data, const QString &stop) override
    {
        return on.tnc.initializePort ? on.tnc.initializePort(port, baud, parity, data, stop) : 0;
    }
    int setType(const QString &model) override
    {
        return on.tnc.setType ? on.tnc.setType(model) : 0;
    }
};

// One operator's program state in a temporary folder. The folder is declared before the Globals so
// that it is destroyed after them: the settings store inside Globals works on a file in that
// folder until the end.
struct Station
{
    velorin::testing::TempFolder dir;
    Globals g;
    QStringList messages;
    Station()
    {
        // Data folder and settings file both point into the temporary folder, so tests share no
        // stored state unless one deliberately opens another Station's file.
        g.DataPath = dir.path();
        g.NoSplash = true;
        g.MyCall = QStringLiteral("K1XYZ");
        g.Settings =
            std::make_shared<SettingsStore>(dir.file(QStringLiteral("Velorin.ini")),
                                            platform::DataProtection::Backend::KeyFileOnly);
    }
    // Returns a callback that appends each message text to `messages` and drops the icon flag. It
    // holds a plain pointer to this Station, so the Station must stay where it is and outlive
    // every dialog that was given the callback.
    auto recordMessages()
    {
        return [this](const QString &text, bool) { messages << text; };
    }
};

// A local web service: answers every GET with `body` and keeps the targets.
class SiteService : public QObject
{
public:
    // Request targets in order of arrival, path and query together and still percent-encoded, so a
    // test can check the exact escaping the dialog produced.
    QStringList targets;
    QByteArray body;
    QTcpServer server;
    SiteService()
    {
        // No port is given, so the system picks a free one and tests do not collide. base() reads
        // the number back afterwards.
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *s = server.nextPendingConnection();
            // The socket is the context object of the connection, so the lambda cannot run after
            // the socket is gone, while `this` supplies the body and the target list.
            connect(s, &QTcpSocket::readyRead, s, [this, s] {
                const QByteArray request = s->readAll();
                // The second word of the request is the target: "GET /a?x=1 HTTP/1.1" split at
                // blanks gives "/a?x=1" at index 1. A request without a blank would give an empty
                // target instead of failing.
                targets << QString::fromLatin1(request.split(' ').value(1));
                // Content-Length is computed from the current body, so a test may change `body`
                // between two requests and the client still reads exactly that many bytes.
                s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                         "\r\nConnection: close\r\n\r\n" + body);
                // Closes only after the pending bytes have been written, which matches the
                // "Connection: close" header and lets the client see the end of the answer.
                s->disconnectFromHost();
            });
        });
    }
    QString base() const
    {
        return QStringLiteral("http://127.0.0.1:") + QString::number(server.serverPort());
    }
};

// Real HTTP client used as the httpGet hook. SiteService answers through signals on the same
// thread, so the wait inside must keep the event loop running. FullyEncoded leaves escapes such as
// %26 intact; a decoded URL would turn an escaped "&" in a value into a parameter separator.
QString Get(const QUrl &url)
{
    platform::HttpClient http(platform::HttpClient::Options{2000, 4000, 1 << 16});
    return QString::fromUtf8(http.getAndWait(url.toString(QUrl::FullyEncoded), 5000).body);
}

// Searches all descendants for an object of type T with this object name and answers null when the
// name or the type does not match. The name alone is not enough: asking for a QLineEdit never
// returns a label of the same name.
template <typename T> T *Named(QWidget *w, const char *name)
{
    return w->findChild<T *>(QLatin1String(name));
}

// A window with an inside form and an outside twin, both plain widgets.
void RegisterPlainWindow(MDIForm1 &w, const char *opener, const char *token, const char *inside,
                         const char *outside)
{
    WindowKind k;
    k.opener = QLatin1String(opener);
    k.caption = QLatin1String(inside);
    // The token is the number that stands between bars in the outside-window list, such as "400"
    // in "|400|". Two windows may share one, as the RTTY and PSK registrations do, and then a
    // single tick speaks for both.
    k.tokens = {QLatin1String(token)};
    k.insideForm = QLatin1String(inside);
    k.outsideForm = QLatin1String(outside);
    k.placementKey = QLatin1String(inside);
    // Makes a fresh, empty widget at each opening, which is enough because the tests ask only
    // which form is loaded and never look inside it.
    k.create = [] { return new QWidget; };
    w.opener().registerWindow(k);
}

// Runs `work` on its own connection to the SQLite file.
template <typename Work> void WithDatabase(const QString &path, const Work &work)
{
    {
        // The handle lives in an inner block so that it is gone before removeDatabase() below; Qt
        // complains about removing a connection that is still in use. For the same reason `work`
        // must not let a query or a copy of the handle escape.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        // ASSERT macros leave the enclosing function with a plain return, so this helper and the
        // lambdas given to it that assert must return void.
        ASSERT_TRUE(db.open());
        work(db);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
}

} // namespace

// A press of the middle button on another node leaves the page shown.
TEST(SettingsPageTree, AMiddlePressLeavesThePageShown)
{
    // The dialog has to be shown and exposed first, because the test aims real mouse events at a
    // point computed from the laid-out tree.
    Station st;
    ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QTreeWidget *tree = d.pages()->tree();
    ASSERT_EQ(d.pages()->visiblePage(), QStringLiteral("Startup General"));
    QTreeWidgetItem *backup = tree->topLevelItem(3);
    ASSERT_TRUE(backup);
    // visualItemRect() answers in viewport coordinates, so the events must be sent to the viewport
    // and not to the tree widget itself.
    const QPoint at = tree->visualItemRect(backup).center();
    velorin::testing::DoubleClick(tree->viewport(), Qt::MiddleButton, at);
    EXPECT_EQ(d.pages()->selectedKey(), QStringLiteral("Startup General"));
    EXPECT_EQ(d.pages()->visiblePage(), QStringLiteral("Startup General"));
    // Counter-check at the same point: a left click there does change the selection, so the middle
    // press above was ignored for its button and not because it missed the node.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    EXPECT_NE(d.pages()->selectedKey(), QStringLiteral("Startup General"));
}

// Covers the optional panel argument of the constructor. What is selected in the tree and what
// page is visible are compared separately, since the two can differ.
TEST(SettingsPageTree, ProgramSettingsOpensOnTheAskedPage)
{
    Station st;
    {
        ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>());
        EXPECT_EQ(d.pages()->selectedKey(), QStringLiteral("Startup General"));
        EXPECT_EQ(d.pages()->visiblePage(), QStringLiteral("Startup General"));
        EXPECT_TRUE(d.pages()->tree()->topLevelItem(0)->isExpanded());
        EXPECT_FALSE(d.pages()->tree()->topLevelItem(3)->isExpanded()); // "Backup"
    }
    const struct
    {
        // `page` is the visible page and `selected` the tree's key. "Toolbars" shows its page
        // while the tree stays on "Startup General"; an unknown caption, or one that differs only
        // in case such as "backup destination", shows no page at all and also leaves the tree on
        // the first key.
        const char *panel, *page, *selected;
    } cases[] = {{"Backup Destination", "Backup Destination", "Backup Destination"},
                 {"Fonts", "Fonts", "Fonts"},
                 {"Toolbars", "Toolbars", "Startup General"},
                 {"backup destination", "", "Startup General"},
                 {"Nothing Here", "", "Startup General"},
                 {"Instant Web Page", "Instant Web Page", "Instant Web Page"}};
    for (const auto &c : cases) {
        ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>(),
                                QLatin1String(c.panel));
        EXPECT_EQ(d.pages()->visiblePage(), QLatin1String(c.page)) << c.panel;
        EXPECT_EQ(d.pages()->selectedKey(), QLatin1String(c.selected)) << c.panel;
    }
    SpotsSettingsDialog spots(st.g, std::make_unique<TestSpotsSettingsServices>());
    EXPECT_EQ(spots.pages()->selectedKey(), QStringLiteral("DX Spot Manager List"));
    // "Telnet" can be asked for, but no page answers to that key in this dialog, so ShowPage ends
    // with an empty visible page instead of keeping the previous one.
    spots.pages()->selectKey(QStringLiteral("Telnet"));
    spots.pages()->ShowPage(spots.pages()->selectedKey());
    EXPECT_EQ(spots.pages()->visiblePage(), QString());
}

// Works in two rounds over the same table: the first flips every box and cancels, the second flips
// them and presses OK. Because `stored` mixes true and false, a box wired to the wrong key or with
// inverted sense is likely to show in one of the rounds.
TEST(ProgramSettings, ControlsShowTheSettingsAndOkWritesThemBack)
{
    Station st;
    const struct
    {
        const char *key, *control;
        bool stored;
    } cases[] = {{"FastSystem", "Check4", false},          {"KM", "Check9", true},
                 {"ConnectOnStart", "Check1", false},      {"DisplayToolTips", "Check7", false},
                 {"BackupWhenChanges", "Check2", true},    {"MixWEnabled", "Check20", true},
                 {"LogEventModel", "Check21", true},       {"HamCapAlwaysOnTop", "CheckBox1", true},
                 {"SupressDeleteWarning", "Check19", true}};
    for (const auto &c : cases)
        SetGlobalFlag(st.g, QLatin1String(c.key), c.stored);
    // Token 65 makes Check29 appear ticked although token 23 is absent. OK then appends "|23|" for
    // the ticked box and leaves the old token in place, so "||65|" becomes "||65||23|".
    st.g.outside().setText(QStringLiteral("||65|"));
    {
        ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>());
        for (const auto &c : cases) {
            QCheckBox *box = Named<QCheckBox>(&d, c.control);
            ASSERT_NE(box, nullptr) << c.control;
            EXPECT_EQ(box->isChecked(), c.stored) << c.key;
            box->setChecked(!c.stored);
        }
        EXPECT_TRUE(Named<QCheckBox>(&d, "Check29")->isChecked()); // the older log token
        // Everything was flipped before this reject, so the comparison after the block proves that
        // ticking alone writes none of these flags.
        d.reject();
    }
    for (const auto &c : cases)
        EXPECT_EQ(GlobalSettingFlag(st.g, QLatin1String(c.key)), c.stored) << "Cancel " << c.key;
    {
        // A new dialog is built, as the earlier one still holds the flipped boxes. It loads the
        // unchanged settings, and the flip is therefore made from the stored values again.
        ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>());
        for (const auto &c : cases)
            Named<QCheckBox>(&d, c.control)->setChecked(!c.stored);
        d.accept();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    for (const auto &c : cases)
        EXPECT_EQ(GlobalSettingFlag(st.g, QLatin1String(c.key)), !c.stored) << "OK " << c.key;
    EXPECT_EQ(st.g.outside().text(), QStringLiteral("||65||23|"));
}

// The Audio Source list numbers each card as the recorder and the analyzer's
// own picker read the stored number: -1 the default input, input k as k.
TEST(ProgramSettings, AudioSourceStoresTheNumberTheRecorderReads)
{
    Station st;
    const QStringList inputs{"Card A", "Card B", "Card C"};
    // The recorder's reading of the stored number.
    const auto recorded = [&inputs](int device) {
        // QStringList::value() answers an empty string for an index out of range, so a wrong
        // device number shows up as a mismatch and not as a crash.
        return device == -1 ? QStringLiteral("Default Input") : inputs.value(device);
    };
    // Called once per dialog, because each dialog takes ownership of its services. The hook refers
    // to `inputs`, which lives to the end of the test.
    const auto services = [&inputs] {
        auto s = std::make_unique<TestProgramSettingsServices>();
        s->on.audioInputs = [&inputs] { return inputs; };
        return s;
    };
    for (int stored : {-1, 0, 1, 2}) {
        SCOPED_TRACE(stored);
        st.g.Spectrum.chooseDevice(stored);
        ProgramSettingsDialog d(st.g, services());
        auto *list = Named<QComboBox>(&d, "Combo1");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->currentText(), recorded(stored)) << "shown as the recorder takes it";
        d.reject();
    }
    // Each card picked with the keys, then OK.
    for (int pick = 1; pick <= inputs.size(); ++pick) {
        SCOPED_TRACE(pick);
        // Back to the default input before each round, so that the number found afterwards can
        // only come from this round's pick.
        st.g.Spectrum.chooseDevice(-1);
        ProgramSettingsDialog d(st.g, services());
        auto *list = Named<QComboBox>(&d, "Combo1");
        // One row more than there are cards: row 0 is the default input, and card k stands in row
        // k + 1.
        ASSERT_EQ(list->count(), inputs.size() + 1);
        list->setFocus();
        // Starting from row 0, two presses of Down reach row 2, "Card B", which must be stored as
        // device 1. Storing the row number unchanged would record "Card C".
        for (int i = 0; i < pick; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        ASSERT_EQ(list->currentText(), inputs.at(pick - 1));
        // Checked before OK as well: the choice takes effect as soon as the row changes, and
        // accept() must not shift or overwrite it.
        EXPECT_EQ(recorded(st.g.Spectrum.device()), inputs.at(pick - 1)) << "at the pick";
        d.accept();
        EXPECT_EQ(recorded(st.g.Spectrum.device()), inputs.at(pick - 1)) << "after OK";
    }
}

// The radio server keeps its own copy of "No Rig Timeout": OK tells it at
// once, not at the next set-up of the radio.
TEST(ProgramSettings, OkTellsTheRadioServerTheNoRigTimeoutChoice)
{
    for (const bool off : {true, false}) {
        SCOPED_TRACE(off);
        Station st;
        // Starts from the opposite value, so OK has to change the setting in both rounds and an
        // unchanged default cannot pass by chance.
        st.g.NoRigTimeout = !off;
        QList<bool> told;
        TestProgramSettingsServices s;
        s.on.setNoRigTimeout = [&told](bool value) { told << value; };
        ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>(s));
        Named<QCheckBox>(&d, "Check6")->setChecked(off);
        d.accept();
        ASSERT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(st.g.NoRigTimeout, off);
        // Compares the whole list: exactly one call with the new value. A repeated call or one
        // with the old value first would fail here too.
        EXPECT_EQ(told, QList<bool>{off});
    }
}

// Two outside programs are wrong at once, a missing file for the first and an empty path for the
// second, yet one message is expected. The checks stop at the first failure and run before any
// setting is written, so the unticked Check4 does not reach FastSystem.
TEST(ProgramSettings, AFailedProgramCheckAppliesNothing)
{
    Station st;
    st.g.FastSystem = true;
    TestProgramSettingsServices s;
    s.on.message = st.recordMessages();
    ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>(s));
    Named<QCheckBox>(&d, "Check4")->setChecked(false);
    Named<QCheckBox>(&d, "Check35")->setChecked(true);
    Named<QLineEdit>(&d, "Text3")->setText(st.dir.file(QStringLiteral("missing.exe")));
    Named<QCheckBox>(&d, "Check60")->setChecked(true);
    Named<QLineEdit>(&d, "Text6")->clear();
    d.accept();
    EXPECT_EQ(st.messages, QStringList{QStringLiteral("File not found for External Program 1.")});
    EXPECT_TRUE(st.g.FastSystem);
    EXPECT_NE(d.result(), QDialog::Accepted);

    // A real program followed by an argument passes.
    Named<QLineEdit>(&d, "Text3")->setText(QStringLiteral("/bin/sh -c true"));
    Named<QCheckBox>(&d, "Check60")->setChecked(false);
    d.accept();
    EXPECT_FALSE(st.g.FastSystem);
    // The check looks for the program at the start of the command line, so "/bin/sh -c true"
    // passes although no file has that whole name. An empty line is not a program.
    EXPECT_TRUE(CheckProgramFile(QStringLiteral("/bin/sh -c true")));
    EXPECT_FALSE(CheckProgramFile(QString()));
}

// Each missing outside program is told in the program's own box with the
// exclamation icon, and OK leaves the dialog open.
TEST(ProgramSettings, AMissingOutsideProgramIsToldWithTheExclamationIcon)
{
    Station st;
    const struct
    {
        const char *enabled, *path, *text;
    } programs[] = {{"Check35", "Text3", "File not found for External Program 1."},
                    {"Check60", "Text6", "File not found for External Program 2."},
                    {"Check61", "Text8", "File not found for External Program 3."}};
    for (const auto &p : programs) {
        SCOPED_TRACE(p.text);
        ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>());
        // All three programs are unticked first, so the message can only concern the one under
        // test.
        for (const auto &other : programs)
            Named<QCheckBox>(&d, other.enabled)->setChecked(false);
        Named<QCheckBox>(&d, p.enabled)->setChecked(true);
        Named<QLineEdit>(&d, p.path)->setText(st.dir.file(QStringLiteral("missing.exe")));
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The box is closed from the timer whatever it shows; a bounded
        // number of looks ends the wait.
        QTimer poll;
        // accept() blocks inside the message box's own event loop, where the timer still fires. At
        // 10 ms a look, 500 looks bound the polling to about five seconds when no box with a text
        // appears.
        int looks = 0;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                text = box->text();
                icon = box->icon();
                box->close();
            }
            if (!text.isEmpty() || ++looks > 500)
                poll.stop();
        });
        poll.start(10);
        d.accept();
        poll.stop();
        EXPECT_EQ(text, QString::fromLatin1(p.text));
        // QMessageBox::Warning is Qt's name for the exclamation icon.
        EXPECT_EQ(icon, QMessageBox::Warning);
        EXPECT_NE(d.result(), QDialog::Accepted);
    }
}

TEST(ProgramSettings, PhoneLinkOpensOnlyWhenEnabledAndTheTestKeepsItsKeysOnCancel)
{
    Station st;
    SiteService site;
    // Three parts separated by bars. The report puts a blank line after each, trims the last one,
    // and replaces the part that reports error 60 by the advice about port forwarding.
    site.body = "Reached|Error (60) on connect|done ";
    QList<qint32> listened;
    TestProgramSettingsServices s;
    s.on.setMobile = [&](qint32 port) { listened << port; };
    s.on.httpGet = Get;
    // The link starts disabled and on a port other than the one typed later, so any change of
    // these two keys can be traced to the test button.
    SaveSettingNow(st.g, QStringLiteral("MobileEnabled"), QStringLiteral("0"));
    SaveSettingNow(st.g, QStringLiteral("MobilePort"), QStringLiteral("30001"));
    {
        ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>(s));
        // Sends the dialog's web requests to the local service. It must be set before anything
        // that makes a request, here the button and elsewhere accept().
        d.siteBase = site.base();
        EXPECT_TRUE(listened.isEmpty());
        // A blank, an ampersand and an equals sign in one value: unescaped, the text would add a
        // parameter "x" to the query. The target checked below shows them as %20, %26 and %3D.
        Named<QLineEdit>(&d, "MyIP")->setText(QStringLiteral("my host&x=1"));
        Named<QLineEdit>(&d, "FlatEdit10")->setText(QStringLiteral("30002"));
        QPushButton *test = nullptr;
        for (QPushButton *b : d.findChildren<QPushButton *>())
            if (b->text() == QLatin1String("Test Port Forwarding"))
                test = b;
        ASSERT_NE(test, nullptr);
        // The request is waited for inside the click, so the target and the report can be checked
        // on the very next lines without another event loop.
        test->click();
        ASSERT_EQ(site.targets.size(), 1);
        EXPECT_EQ(site.targets[0],
                  QStringLiteral("/programs/rig_test.php?ip=my%20host%26x%3D1&po=30002"));
        EXPECT_EQ(Named<QPlainTextEdit>(&d, "report")->toPlainText(),
                  QStringLiteral("Reached\n\nTimed out. Check your Router's Port Forwarding "
                                 "settings.\n\ndone\n\n"));
        EXPECT_EQ(GlobalSettingText(st.g, QStringLiteral("MobileEnabled")), QStringLiteral("1"));
        d.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
        EXPECT_EQ(d.result(), int(QDialog::Rejected));
    }
    // What the test stored stays stored after Cancel.
    EXPECT_EQ(GlobalSettingText(st.g, QStringLiteral("MobileEnabled")), QStringLiteral("1"));
    EXPECT_EQ(GlobalSettingText(st.g, QStringLiteral("MobilePort")), QStringLiteral("30002"));
    // Puts both keys back, because the port test stored them and Cancel did not undo that.
    // Otherwise the next dialog would start with the link enabled.
    SaveSettingNow(st.g, QStringLiteral("MobileEnabled"), QStringLiteral("0"));
    SaveSettingNow(st.g, QStringLiteral("MobilePort"), QStringLiteral("30001"));

    site.targets.clear();
    site.body = "OK";
    {
        ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>(s));
        d.siteBase = site.base();
        Named<QCheckBox>(&d, "Check4")->setChecked(true);
        d.accept();
    }
    // `listened` is never cleared in this test, so the check covers both dialogs: neither the port
    // test nor an OK with the link disabled may start the listener.
    EXPECT_TRUE(listened.isEmpty());
    EXPECT_EQ(site.targets, QStringList{QStringLiteral(
                                "/programs/orlimbupdate.php?Call=K1XYZ&Field=AutoConnect&Data=Y")});

    // Unreachable service: the box names the failure, nothing is lost.
    site.server.close();
    // A closed QTcpServer reports port 0, so the base address built here leads nowhere and the
    // request must fail at once.
    ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>(s));
    d.siteBase = site.base();
    d.testPortForwarding();
    EXPECT_TRUE(
        Named<QPlainTextEdit>(&d, "report")->toPlainText().startsWith(QStringLiteral("Error:")));
}

// The listener as the phone link reports it.
struct Listener : PhoneLinkState
{
    bool up = false;
    // Nonzero means that the listener is up. The dialog reads this after its first attempt to
    // decide whether a second one is needed.
    qint32 GetMobileStatus() const override { return up ? 1 : 0; }
};

// The phone's pairing code as stored, and a word beside it while it is
// too short to hold off a peer that tries codes.
TEST(ProgramSettings, AShortPairingCodeIsToldBesideIt)
{
    Station st;
    SaveSettingNow(st.g, QStringLiteral("MobilePairingCode"), QStringLiteral("4711"));
    ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>());
    auto *code = Named<QLineEdit>(&d, "MobilePairingCode");
    auto *told = Named<QLabel>(&d, "PairingCodeShort");
    ASSERT_TRUE(code && told);
    EXPECT_EQ(code->text(), QStringLiteral("4711"));
    // isHidden() is used because the dialog is never shown: isVisible() would be false for every
    // child, while isHidden() tells only whether the label itself was hidden.
    EXPECT_FALSE(told->isHidden());
    // The border lies between five and six characters: "K1ABC" is told as short, "K1ABC7" is not.
    // An empty box gives no warning either. The long code is run last, so the label must also
    // disappear again after a short one.
    for (const auto &[text, shortOne] : {std::pair{"", false},
                                         {"K1ABC", true},
                                         {"K1ABC7", false},
                                         {"4711", true},
                                         {"correct horse battery", false}}) {
        code->setText(QString::fromLatin1(text));
        EXPECT_EQ(told->isHidden(), !shortOne) << text;
    }
    code->setText(QStringLiteral("12345"));
    d.accept(); // a short code is still the operator's choice
    EXPECT_EQ(GlobalSettingText(st.g, QStringLiteral("MobilePairingCode")),
              QStringLiteral("12345"));
}

// Where the phone link listens is the operator's choice on the Mobile Ports
// page (every address unless chosen), read back after a restart; a pairing
// code is kept as typed even when it looks like a sealed one.
TEST(ProgramSettings, TheListenChoiceAndThePairingCodeAreKeptAsChosen)
{
    Station st;
    {
        ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>());
        auto *listen = Named<QComboBox>(&d, "MobileListenAddress");
        ASSERT_TRUE(listen);
        // The default row carries empty data. The choice is compared by its data, not by the
        // caption the operator reads.
        EXPECT_EQ(listen->currentData().toString(), QString());
        const int loopback = listen->findData(QStringLiteral("loopback"));
        ASSERT_GE(loopback, 0);
        listen->setCurrentIndex(loopback);
        // The prefix imitates a stored, sealed value. If the code were stored as typed, reading it
        // back could mistake it for a sealed one, so the whole round trip through the file is
        // checked.
        Named<QLineEdit>(&d, "MobilePairingCode")->setText(QStringLiteral("enc1:K1ABC-7Q"));
        d.accept();
    }
    EXPECT_EQ(st.g.MobileListenAddress, QStringLiteral("loopback"));
    // The file has to be written out before a second store opens it, since the restarted station
    // sees only what is on disk.
    ASSERT_TRUE(st.g.Settings->sync());
    Station restarted;
    // The new Station's own store is replaced by one on the first station's file. Loading through
    // LoadGlobalSettings then repeats what the program does at start-up, and `st` must stay alive
    // because its folder holds that file.
    restarted.g.Settings = std::make_shared<SettingsStore>(
        st.dir.file(QStringLiteral("Velorin.ini")), platform::DataProtection::Backend::KeyFileOnly);
    MainWindowPlacement placement;
    ASSERT_TRUE(LoadGlobalSettings(*restarted.g.Settings, restarted.g, placement));
    EXPECT_EQ(restarted.g.MobileListenAddress, QStringLiteral("loopback"));
    EXPECT_EQ(GlobalSettingText(restarted.g, QStringLiteral("MobilePairingCode")),
              QStringLiteral("enc1:K1ABC-7Q"));
    ProgramSettingsDialog d(restarted.g, std::make_unique<TestProgramSettingsServices>());
    EXPECT_EQ(Named<QComboBox>(&d, "MobileListenAddress")->currentData().toString(),
              QStringLiteral("loopback"));
    EXPECT_EQ(Named<QLineEdit>(&d, "MobilePairingCode")->text(), QStringLiteral("enc1:K1ABC-7Q"));
}

// An enabled link is tried once at OK, and a second time only if it should connect by itself and
// still reports itself down. A disabled link is never tried, whatever the other box says.
TEST(ProgramSettings, AutoConnectTriesTheListenerOnceMoreWhenItIsDown)
{
    const struct
    {
        bool enabled, autoConnect, up;
        int listens;
    } cases[] = {
        {true, true, false, 2},
        {true, true, true, 1},
        {true, false, false, 1},
        {false, true, false, 0},
    };
    for (const auto &c : cases) {
        Station st;
        SiteService site;
        site.body = "OK";
        Listener listener;
        listener.up = c.up;
        QList<qint32> listened;
        TestProgramSettingsServices s;
        s.on.setMobile = [&](qint32 port) { listened << port; };
        s.on.mobileState = &listener;
        s.on.httpGet = Get;
        // Disabled before the dialog is built, because opening the dialog with an enabled link
        // already calls setMobile. The calls counted here are then only those made by accept().
        SaveSettingNow(st.g, QStringLiteral("MobileEnabled"), QStringLiteral("0"));
        ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>(s));
        d.siteBase = site.base();
        Named<QCheckBox>(&d, "CheckBox")->setChecked(c.enabled);
        Named<QCheckBox>(&d, "Auto1")->setChecked(c.autoConnect);
        Named<QLineEdit>(&d, "FlatEdit10")->setText(QStringLiteral("30005"));
        d.accept();
        // The constructor builds a list of `listens` copies of the typed port: 2 gives {30005,
        // 30005} and 0 gives an empty list. Count and port are thus checked in one comparison.
        EXPECT_EQ(listened, QList<qint32>(c.listens, 30005)) << c.enabled << c.autoConnect << c.up;
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
}

TEST(ProgramSettings, LoadShowsUnsetAndOddValuesAsStored)
{
    Station st;
    MainWindowPlacement placement;
    // Loading from an empty store matters: it applies the defaults of a first start, which can
    // differ from the values a bare Globals object begins with.
    ASSERT_TRUE(LoadGlobalSettings(*st.g.Settings, st.g, placement));
    {
        // An empty store, loaded as the start-up does: the phone link
        // connects by itself.
        ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>());
        EXPECT_TRUE(Named<QCheckBox>(&d, "Auto1")->isChecked());
        EXPECT_TRUE(Named<QRadioButton>(&d, "Option1")->isChecked());
        EXPECT_TRUE(Named<QRadioButton>(&d, "Option6")->isChecked());
        // With no address saved by a listener the label reads "ERROR". Further down, the hook
        // saves one while the dialog opens, and the label must pick it up.
        EXPECT_EQ(Named<QLabel>(&d, "cBIP1")->text(), QStringLiteral("ERROR"));
    }
    // Values outside the expected set follow. A small "y" does not tick the box, prompt modes 3
    // and "0" match no option, and skin 9 falls back to "System" in the list.
    SaveSettingNow(st.g, QStringLiteral("AutoConnect"), QStringLiteral("y"));
    SaveSettingNow(st.g, QStringLiteral("MobileEnabled"), QStringLiteral("1"));
    st.g.BackupLogAutoPrompt = 3;
    SetGlobalSetting(st.g, QStringLiteral("BackupLogShutdownPrompt"), QStringLiteral("0"));
    st.g.SkinIndex = 9;
    TestProgramSettingsServices s;
    // The listener saves the address it serves on, as the phone link does.
    s.on.setMobile = [&](qint32) {
        st.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("MobileIP"),
                            QStringLiteral("192.0.2.7"));
    };
    {
        ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>(s));
        EXPECT_FALSE(Named<QCheckBox>(&d, "Auto1")->isChecked());
        EXPECT_EQ(Named<QLabel>(&d, "cBIP1")->text(), QStringLiteral("192.0.2.7"));
        // Options 1 and 2 belong to the periodic backup, 5 and 6 to the one at shutdown. None is
        // checked because neither stored mode has an option of its own, and showing a default here
        // would make OK overwrite the stored value.
        for (const char *option : {"Option1", "Option2", "Option5", "Option6"})
            EXPECT_FALSE(Named<QRadioButton>(&d, option)->isChecked()) << option;
        EXPECT_EQ(Named<QComboBox>(&d, "ComboBox1")->currentText(), QStringLiteral("System"));
        // Untouched, OK keeps the modes; a pick is taken.
        Named<QRadioButton>(&d, "Option5")->click();
        d.accept();
    }
    // Only the shutdown pair was clicked, so its mode becomes 2, while the odd periodic mode 3
    // survives OK unchanged.
    EXPECT_EQ(st.g.BackupLogAutoPrompt, 3);
    EXPECT_EQ(GlobalSettingText(st.g, QStringLiteral("BackupLogShutdownPrompt")),
              QStringLiteral("2"));
}

TEST(ProgramSettings, OkWritesTheAnnouncementsInTheirOrderAndForcedSiteLinkDropsTheMeter)
{
    Station st;
    st.g.Sound.setSpeechAvailable(true);
    st.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("IncludeSmeterData"),
                        QStringLiteral("True"));
    {
        ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>());
        // Ticked in the reverse of the order in which they are stored. SpeakControl must still
        // begin with "al" and "h", so the text is built in a fixed order and not in that of the
        // clicks.
        for (const char *box : {"Check48", "Check46", "Check40", "Check39"})
            Named<QCheckBox>(&d, box)->setChecked(true);
        Named<QRadioButton>(&d, "Option4")->setChecked(true); // Local
        Named<QCheckBox>(&d, "Check58")->setChecked(true);    // Force Orlimb
        d.accept();
    }
    EXPECT_EQ(st.g.SpeakControl, QStringLiteral("|al|h|gb|dialog|local|"));
    EXPECT_TRUE(st.g.ForceOrlimb);
    // The stored "True" is only overruled while the site link is forced. OK must not write the
    // overruled state back, or unticking the option below could not bring the meter back.
    EXPECT_FALSE(st.g.SMeter.included());
    {
        ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>());
        EXPECT_TRUE(Named<QCheckBox>(&d, "Check40")->isChecked());
        EXPECT_TRUE(Named<QRadioButton>(&d, "Option4")->isChecked());
        Named<QCheckBox>(&d, "Check58")->setChecked(false);
        d.accept();
    }
    EXPECT_FALSE(st.g.ForceOrlimb);
    EXPECT_TRUE(st.g.SMeter.included()) << "the stored choice holds again";
}

// Separates choosing a font from announcing it: each picker is first cancelled and then accepted,
// and the signal may come only at the final OK.
TEST(ProgramSettings, FontPickersTakeTheChosenFontAndOkTellsEachOnce)
{
    Station st;
    ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>());
    // Watches the FontChanges object that the program's windows listen to. It is attached before
    // the first pick, so an early signal would be counted.
    QSignalSpy told(st.g.Fonts.get(), &FontChanges::changed);
    const struct
    {
        const char *picker, *box;
        FontUse use;
        bool outlineOnly;
    } rows[] = {{"Command8", "Text56", FontUse::Log, false},
                {"Command10", "Text58", FontUse::Code, false},
                {"Command6", "Text54", FontUse::Packet, true},
                {"Command7", "Text55", FontUse::Spot, false},
                {"Command9", "Text57", FontUse::WebCluster, false},
                {"Command2", "Text1", FontUse::Telnet, false}};
    for (const auto &r : rows) {
        for (const bool take : {false, true}) {
            const QString before = Named<QLineEdit>(&d, r.box)->text();
            bool outline = false;
            // The answer object has to exist before the click, since click() does not return until
            // the modal font dialog is closed. It also notes whether only scalable fonts were
            // offered, which the packet window alone asks for.
            const velorin::testing::ModalAnswer<QFontDialog> answer([&](QFontDialog &fonts) {
                outline = fonts.testOption(QFontDialog::ScalableFonts);
                take ? fonts.accept() : fonts.reject();
            });
            QPushButton *picker = Named<QPushButton>(&d, r.picker);
            ASSERT_NE(picker, nullptr) << r.picker;
            picker->click();
            EXPECT_EQ(told.count(), 0) << "a pick alone tells no window " << r.picker;
            EXPECT_EQ(outline, r.outlineOnly) << r.picker;
            if (!take) {
                EXPECT_EQ(Named<QLineEdit>(&d, r.box)->text(), before) << r.picker;
            }
        }
    }
    d.accept();
    ASSERT_EQ(told.count(), int(std::size(rows))) << "OK announces every chosen font once";
    // The rows stand in the order in which the signals are expected, so entry i of the spy must
    // carry the font use of row i.
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(told.at(int(i)).at(0).value<FontUse>(), rows[i].use) << rows[i].picker;
}

// A size typed between two whole points in the font dialog is taken at the
// even one.
TEST(ProgramSettings, AFontSizeTypedInHalfPointsGoesToTheEvenSize)
{
    Station st;
    ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>());
    // Halves go to the even neighbour: 10.5 becomes 10 and 11.5 becomes 12. Ordinary rounding up
    // would give 11 for the first, and cutting off would give 11 for the second.
    const std::pair<const char *, int> cases[] = {{"10.5", 10}, {"11.5", 12}};
    for (const auto &[typed, stored] : cases) {
        SCOPED_TRACE(typed);
        bool answered = false;
        const velorin::testing::ModalAnswer<QFontDialog> answer([&](QFontDialog &fonts) {
            // The font dialog gives its size box no public name, so it is found by its numeric
            // validator. The flag `answered` makes the test fail if no such box was found, instead
            // of passing with the old size.
            for (QLineEdit *box : fonts.findChildren<QLineEdit *>())
                if (qobject_cast<const QIntValidator *>(box->validator()) ||
                    qobject_cast<const QDoubleValidator *>(box->validator())) {
                    box->selectAll();
                    QTest::keyClicks(box, QLatin1String(typed));
                    answered = true;
                }
            fonts.accept();
        });
        Named<QPushButton>(&d, "Command10")->click();
        ASSERT_TRUE(answered) << "the font dialog's size box";
        // The size is searched with a blank on both sides, because the box shows the family, the
        // size and a closing blank. A plain search for "10" would also accept 100.
        EXPECT_TRUE(Named<QLineEdit>(&d, "Text58")
                        ->text()
                        .contains(QLatin1Char(' ') + QString::number(stored) + QLatin1Char(' ')))
            << Named<QLineEdit>(&d, "Text58")->text().toStdString();
    }
}

// A stored size is read as a 16-bit whole number: one written with a
// fraction or blanks is that number, one beyond the range or no number at
// all is no size.
TEST(ProgramSettings, FontPageShowsAStoredSizeOnlyWhenItFitsAWholePointSize)
{
    Station st;
    // 65546 is 65536 + 10: cut down to 16 bits it would become 10, so showing 0 proves that the
    // range is checked and the number does not wrap. "10.5" goes to the even 10, as in the font
    // dialog.
    const std::pair<const char *, const char *> cases[] = {
        {"12", "Arial 12 "},   {"10.0", "Arial 10 "}, {" 9 ", "Arial 9 "}, {"10.5", "Arial 10 "},
        {"70000", "Arial 0 "}, {"65546", "Arial 0 "}, {"abc", "Arial 0 "}, {"nan", "Arial 0 "}};
    for (const auto &[stored, shown] : cases) {
        SCOPED_TRACE(stored);
        st.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("CodeFontSize"),
                            QLatin1String(stored));
        ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>());
        EXPECT_EQ(Named<QLineEdit>(&d, "Text58")->text(), QLatin1String(shown));
        // The second word of the shown text is the size: "Arial 12 " gives "12". The dialog's own
        // copy of the font must agree with what the box displays.
        EXPECT_EQ(d.font(1).size,
                  QString::fromLatin1(shown).section(QLatin1Char(' '), 1, 1).toInt());
    }
}

// Counts the font changes a widget is sent.
struct FontChangeCount : QObject
{
    int count = 0;
    // Counts and then answers false, so the event still reaches the widget and the font really
    // changes.
    bool eventFilter(QObject *, QEvent *e) override
    {
        count += e->type() == QEvent::FontChange ? 1 : 0;
        return false;
    }
};

// A font chosen in the dialog reaches its open window at OK, once, while the
// window's own timer stands still; another font leaves the window alone.
TEST(ProgramSettings, OkHandsTheNewFontToItsWindowAtOnce)
{
    // The packet window's web link is a server on the session bus; without
    // one its error box would wait for an answer.
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus for the packet window's link";
    Station st;
    cluster::Form3 packet(st.g, {});
    // The window also polls by timer. With the timers stopped, a new font can reach it only
    // through the announcement made at OK.
    for (QTimer *t : packet.findChildren<QTimer *>())
        t->stop();
    auto *remote = packet.findChild<QTextEdit *>(QStringLiteral("RemoteText"));
    ASSERT_NE(remote, nullptr);
    FontChangeCount fontChanges;
    remote->installEventFilter(&fontChanges);
    const QFont before = remote->font();

    // Picks a font `grow` points larger than the window's, in italics, and
    // answers what the font dialog took.
    const auto chooseAndAccept = [&](const char *picker, int grow) {
        // The font is returned as the dialog reports it after setCurrentFont(), since the dialog
        // may settle on a size or family that differs from the one asked for. The later comparison
        // must use what was really taken.
        QFont taken;
        ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>());
        // Queued before the click and run by the font dialog's own event loop. The captured
        // references are valid there, because click() returns only once the dialog is closed.
        QTimer::singleShot(0, [&] {
            // Whatever stands in the font dialog's place is closed, so the
            // test ends when a check fails.
            QWidget *modal = QApplication::activeModalWidget();
            auto *fonts = qobject_cast<QFontDialog *>(modal);
            if (!fonts) {
                ADD_FAILURE() << "no font dialog: "
                              << (modal ? modal->metaObject()->className() : "nothing modal");
                if (modal)
                    modal->close();
                return;
            }
            QFont wanted = fonts->currentFont();
            wanted.setPointSize(before.pointSize() + grow);
            wanted.setItalic(true);
            fonts->setCurrentFont(wanted);
            taken = fonts->currentFont();
            fonts->accept();
        });
        Named<QPushButton>(&d, picker)->click();
        d.accept();
        return taken;
    };
    // The two calls use different growths, 11 and 7 points, so a telnet font that wrongly reached
    // the packet window could not be mistaken for the packet font.
    chooseAndAccept("Command2", 11);
    EXPECT_EQ(fontChanges.count, 0) << "the telnet font is not the packet window's";
    EXPECT_EQ(remote->font(), before);

    const QFont chosen = chooseAndAccept("Command6", 7);
    // Guards the next checks: if the font dialog had kept the old size, an unchanged window would
    // look like a success.
    ASSERT_NE(chosen.pointSize(), before.pointSize());
    EXPECT_EQ(fontChanges.count, 1);
    EXPECT_EQ(remote->font().family(), chosen.family());
    EXPECT_EQ(remote->font().pointSize(), chosen.pointSize());
    EXPECT_TRUE(remote->font().italic());
}

TEST(ProgramSettings, SMeterPointsFollowTheInstructions)
{
    Station st;
    // Two meter readings, S9 first and S9+40 second. Each press of the set button replaces one of
    // them and leaves the other.
    st.g.SMeterCalibrationMobile = QStringLiteral("128|212");
    ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>());
    QGroupBox *page = Named<QGroupBox>(&d, "Frame24");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title(), QStringLiteral("Mobile S-Meter"));
    QStringList labels;
    for (QLabel *l : page->findChildren<QLabel *>())
        labels << l->text();
    EXPECT_TRUE(labels.contains(QStringLiteral(
        "1. Select S9 below, then adjust your s-meter to S9 using RF gain, and finally click "
        "Set S-Meter")));
    EXPECT_TRUE(labels.contains(QStringLiteral(
        "2. Select S9+40, adjust s-meter to S9+40 using RF gain, click Set S-Meter")));
    QRadioButton *s9 = nullptr, *s940 = nullptr;
    QPushButton *set = nullptr, *reset = nullptr;
    // The page has exactly two options and two buttons that matter here, so whatever is not "S9"
    // is taken as the S9+40 option, and whatever is not "Reset" as the set button.
    for (QRadioButton *r : page->findChildren<QRadioButton *>())
        (r->text() == QLatin1String("S9") ? s9 : s940) = r;
    for (QPushButton *b : page->findChildren<QPushButton *>())
        (b->text() == QLatin1String("Reset") ? reset : set) = b;
    ASSERT_TRUE(s9 && s940 && set && reset);
    EXPECT_FALSE(s9->isChecked() || s940->isChecked());
    EXPECT_TRUE(s9->isEnabled() && s940->isEnabled());

    s9->click();
    // Feeds a reading as the radio would. The button stores the meter value of the moment, so the
    // reading must be placed before each click.
    st.g.RadioServer->setPhoneMeter(97);
    set->click();
    EXPECT_EQ(st.g.SMeterCalibrationMobile, QStringLiteral("97|212"));
    // Storing S9 moves the selection on to S9+40 and locks S9, which leads the operator through
    // the two steps in order. Reset restores both readings and the first step.
    EXPECT_TRUE(s940->isChecked());
    EXPECT_FALSE(s9->isEnabled());
    st.g.RadioServer->setPhoneMeter(201);
    set->click();
    EXPECT_EQ(st.g.SMeterCalibrationMobile, QStringLiteral("97|201"));
    reset->click();
    EXPECT_EQ(st.g.SMeterCalibrationMobile, QStringLiteral("128|212"));
    EXPECT_TRUE(s9->isChecked() && s9->isEnabled());
    EXPECT_FALSE(s940->isEnabled());
    d.reject();
    EXPECT_EQ(st.g.SMeterCalibrationMobile, QStringLiteral("128|212")) << "Cancel keeps it";

    // Neither option selected: the S9+40 point is the one replaced.
    ProgramSettingsDialog again(st.g, std::make_unique<TestProgramSettingsServices>());
    QPushButton *setAgain = nullptr;
    for (QPushButton *b : Named<QGroupBox>(&again, "Frame24")->findChildren<QPushButton *>())
        if (b->text() == QLatin1String("Set S-Meter"))
            setAgain = b;
    ASSERT_NE(setAgain, nullptr);
    st.g.RadioServer->setPhoneMeter(150);
    setAgain->click();
    EXPECT_EQ(st.g.SMeterCalibrationMobile, QStringLiteral("128|150"));
}

// The Toolbars and Spectrum Analyzer boxes act at the click, Cancel keeps
// what they did; the interval list keeps at most one tick; a folder typed
// into a path box is taken when the focus leaves it.
TEST(ProgramSettings, ClicksActAtOnceAndCancelKeepsThem)
{
    Station st;
    st.g.ShowBandbar = true;
    st.g.SpectrumMono = true;
    ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // Keyboard focus is given only inside the active window, and a test platform need not activate
    // a new window by itself. The hasFocus() waits below depend on this.
    QApplication::setActiveWindow(&d);
    const auto showPage = [&d](const char *caption) {
        // Both calls are needed: the opening test shows that a page such as "Toolbars" can be
        // visible without being the selected key, so selecting alone does not guarantee the page.
        d.pages()->selectKey(QLatin1String(caption));
        d.pages()->ShowPage(QLatin1String(caption));
    };
    const struct
    {
        const char *page, *box;
        // A function and not a value, because it must read the live setting after the click.
        std::function<bool()> changed;
    } boxes[] = {
        {"Toolbars", "Check11", [&] { return !st.g.ShowBandbar; }},
        {"Spectrum Analyzer", "CheckBox3", [&] { return !st.g.SpectrumMono; }},
    };
    for (const auto &b : boxes) {
        showPage(b.page);
        auto *box = Named<QCheckBox>(&d, b.box);
        ASSERT_TRUE(box && box->isVisible()) << b.box;
        // Aims at the tick mark near the left edge. The centre of a box stretched by its layout
        // can lie beyond its caption, where a click does nothing.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        EXPECT_TRUE(b.changed()) << b.box;
    }

    showPage("Backup Periodic");
    auto *list = Named<QListWidget>(&d, "List1");
    ASSERT_TRUE(list && list->isVisible());
    list->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->hasFocus(); }, 5000));
    const auto ticked = [list] {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                items << list->item(i)->text();
        return items;
    };
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Space);
    // Space ticks the first row, Down and Space tick the second and must clear the first, and
    // another Space clears the second. The list thus goes from "Every Hour" to "Every QSO" to
    // nothing, never holding two ticks.
    EXPECT_EQ(ticked(), QStringList{QStringLiteral("Every Hour")});
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(ticked(), QStringList{QStringLiteral("Every QSO")});
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(ticked(), QStringList{});

    showPage("Backup Destination");
    auto *periodic = Named<QLineEdit>(&d, "PeriodicLabel");
    auto *exit = Named<QLineEdit>(&d, "ExitLabel");
    ASSERT_TRUE(periodic && exit && periodic->isVisible());
    QTest::mouseClick(periodic, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([periodic] { return periodic->hasFocus(); }, 5000));
    periodic->selectAll();
    QTest::keyClicks(periodic, QStringLiteral("/typed"));
    // Clicking the other path box takes the focus away, and this is the moment the typed folder is
    // taken over into sBackupLogAutoPath.
    QTest::mouseClick(exit, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([exit] { return exit->hasFocus(); }, 5000));
    EXPECT_EQ(d.sBackupLogAutoPath, QStringLiteral("/typed"));

    d.reject();
    EXPECT_FALSE(st.g.ShowBandbar);
    EXPECT_FALSE(st.g.SpectrumMono);
    // Unlike the boxes above, the folder is held in the dialog until OK, so Cancel drops it.
    EXPECT_NE(GlobalSettingText(st.g, QStringLiteral("BackupLogAutoPath")),
              QStringLiteral("/typed"));
}

TEST(ProgramSettings, PortOutsideTheRangeIsRefused)
{
    Station st;
    TestProgramSettingsServices s;
    s.on.message = st.recordMessages();
    // The first two values lie directly outside 1 to 65535; the others are a text without a number
    // and an empty box.
    for (const char *port : {"0", "65536", "abc", ""}) {
        st.messages.clear();
        ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>(s));
        // Flips an unrelated setting, so that an OK which wrote anything before checking the port
        // would be noticed.
        Named<QCheckBox>(&d, "Check4")->setChecked(!st.g.FastSystem);
        const bool before = st.g.FastSystem;
        for (QCheckBox *b : d.findChildren<QCheckBox *>())
            if (b->text() == QLatin1String("Mobile Enabled"))
                b->setChecked(true);
        Named<QLineEdit>(&d, "FlatEdit10")->setText(QLatin1String(port));
        d.accept();
        EXPECT_EQ(st.g.FastSystem, before) << port;
        ASSERT_EQ(st.messages.size(), 1) << port;
        EXPECT_TRUE(st.messages[0].startsWith(QStringLiteral("Port"))) << port;
    }
}

TEST(BackgroundPreview, MarkerAndStoredPositionFollowThePercentages)
{
    // In this area of 200 by 150 the marker measures 40 by 30, a fifth each way. "25x50y" puts its
    // corner at 25 % of 200 and 50 % of 150, that is (50, 75); "30" without an "x" gives (60, 45);
    // "10xy" has no second number and gives (20, 0).
    const QSize area(200, 150);
    const struct
    {
        const char *position;
        QRect marker;
    } markers[] = {{"25x50y", {50, 75, 40, 30}},
                   {"30", {60, 45, 40, 30}}, // no "x": both numbers are the leading one
                   {"", {0, 0, 40, 30}},
                   {"junk", {0, 0, 40, 30}},
                   {"10xy", {20, 0, 40, 30}}};
    for (const auto &m : markers)
        EXPECT_EQ(ActualSizeMarker(QLatin1String(m.position), area), m.marker) << m.position;

    const struct
    {
        // The way back from a corner to percentages: 75 of 150 is 50, and 3 of 200 is 1.5, which
        // rounds to 2. Corners outside the area are allowed, -20 giving -10 and 300 giving 200,
        // but a result beyond 16 bits is held at 32767.
        QPoint corner;
        const char *text;
    } positions[] = {{{50, 75}, "25x50y"},
                     {{1, 0}, "0x0y"}, // 0.5 rounds to the even 0
                     {{3, 0}, "2x0y"}, // 1.5 rounds to the even 2
                     {{-20, 300}, "-10x200y"},
                     {{100000000, 0}, "32767x0y"}};
    for (const auto &p : positions)
        EXPECT_EQ(PicturePositionText(p.corner, area), QLatin1String(p.text)) << p.text;
    // An empty area has no width to divide by, so the text falls back to zero for both numbers.
    EXPECT_EQ(PicturePositionText({5, 5}, {}), QStringLiteral("0x0y"));
}

TEST(ProgramSettings, BackgroundPreviewShowsScalesAndDragsThePicture)
{
    Station st;
    const QString picture = st.dir.file(QStringLiteral("back.jpg"));
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture));
    st.g.DisplayPicturePath = picture;
    st.g.DisplayBackgroundPicture = true;
    st.g.DisplayPictureScale = 0;
    st.g.DisplayPicturePosition = QStringLiteral("25x50y");
    TestProgramSettingsServices s;
    // Also checks the window title, so a browse button wired to another picker would fail here.
    // The empty answer stands for Cancel.
    s.on.openFile = [&](const QString &title, const QString &, const QString &) {
        EXPECT_EQ(title, QStringLiteral("Locate Image"));
        return QString(); // Cancel
    };
    ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>(s));
    auto *preview = Named<BackgroundPreview>(&d, "Picture1");
    ASSERT_NE(preview, nullptr);
    auto *shown = Named<QLabel>(preview, "image1");
    // Loading shows the stored placement and the picture.
    EXPECT_EQ(preview->imageGeometry(), QRect(50, 75, 40, 30));
    EXPECT_FALSE(shown->pixmap().isNull());

    auto boxes = d.findChildren<QCheckBox *>();
    QCheckBox *display = nullptr;
    for (QCheckBox *b : boxes)
        if (b->text() == QLatin1String("Display Image"))
            display = b;
    ASSERT_NE(display, nullptr);
    display->setChecked(false);
    EXPECT_TRUE(shown->pixmap().isNull());
    EXPECT_EQ(Named<QLineEdit>(&d, "Text7")->text(), picture) << "the path stays";
    display->setChecked(true);
    EXPECT_FALSE(shown->pixmap().isNull());
    Named<QPushButton>(&d, "Command14")->click(); // Cancel changes nothing
    EXPECT_EQ(Named<QLineEdit>(&d, "Text7")->text(), picture);

    QRadioButton *scale = nullptr;
    for (QRadioButton *r : d.findChildren<QRadioButton *>())
        if (r->text() == QLatin1String("Scale to fit"))
            scale = r;
    ASSERT_NE(scale, nullptr);
    scale->click();
    // The geometry is counted from the inside of the frame, so a picture scaled to fit starts at
    // (0, 0) whatever the frame width. Moving contentsRect() to the origin gives the same
    // rectangle.
    EXPECT_EQ(preview->imageGeometry(),
              preview->contentsRect().translated(-preview->contentsRect().topLeft()));

    // Dragging with the left button places the corner; the right button does nothing.
    QTest::mousePress(preview, Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseRelease(preview, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(preview->imageGeometry().topLeft(), QPoint(0, 0));
    QTest::mousePress(preview, Qt::LeftButton, {}, QPoint(100, 30));
    QTest::mouseRelease(preview, Qt::LeftButton, {}, QPoint(100, 30));
    EXPECT_EQ(preview->imageGeometry().topLeft(), QPoint(100, 30));
    // Over the picture its corner follows the pointer too.
    QTest::mousePress(shown, Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseRelease(shown, Qt::LeftButton, {}, QPoint(10, 20));
    EXPECT_EQ(preview->imageGeometry().topLeft(), QPoint(112, 52));
    // Returns the corner to a round position before OK: 100 of 200 is 50 % and 30 of 150 is 20 %,
    // hence "50x20y".
    QTest::mousePress(preview, Qt::LeftButton, {}, QPoint(100, 30));
    QTest::mouseRelease(preview, Qt::LeftButton, {}, QPoint(100, 30));
    d.accept();
    EXPECT_EQ(st.g.DisplayPicturePosition, QStringLiteral("50x20y"));
    EXPECT_EQ(st.g.DisplayPictureScale, 1);
    EXPECT_TRUE(st.g.DisplayBackgroundPicture);
}

// Every page in turn, the tallest one too: the dialog keeps its size, OK,
// Cancel and Help stay inside it; the arrow keys walk the page tree.
TEST(ProgramSettings, EveryPageFitsTheDialogAndTheArrowKeysWalkTheTree)
{
    Station st;
    ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>());
    d.show();
    const QSize first = d.size();
    auto *tree = d.findChild<QTreeWidget *>(QStringLiteral("TreeV"));
    ASSERT_TRUE(tree);
    auto *buttons = d.findChild<QDialogButtonBox *>();
    ASSERT_TRUE(buttons);
    auto *pageTree = d.findChild<SettingsPageTree *>();
    ASSERT_TRUE(pageTree);
    QStringList visited;
    // Walks the nodes until a key turns up a second time, which is how the end of the tree is
    // noticed without knowing the number of pages. The limit of 200 ends the walk if keys never
    // repeat.
    for (int n = 1;; ++n) {
        pageTree->selectNode(n);
        const QString key = pageTree->selectedKey();
        if (visited.contains(key))
            break;
        visited << key;
        // Layout changes are normally applied later by an event. Forcing them here makes the sizes
        // below those of the page just selected.
        d.layout()->activate();
        EXPECT_EQ(d.size(), first) << key.toStdString();
        // A minimum height above the first size would force the window to grow as soon as the page
        // is shown, so this catches a page that is too tall even before the resize happens.
        EXPECT_LE(d.minimumSizeHint().height(), first.height()) << key.toStdString();
        EXPECT_TRUE(d.rect().contains(buttons->geometry())) << key.toStdString();
        if (n > 200)
            break;
    }
    // Makes sure the loop really visited pages; if the first two nodes shared a key, all checks
    // above would have passed on one page.
    ASSERT_GT(visited.size(), 10);
    // Down and Up: the page follows the tree.
    tree->setCurrentItem(tree->topLevelItem(0));
    const QString top = tree->currentItem()->text(0);
    QApplication::setActiveWindow(&d);
    tree->setFocus();
    const QList<QGroupBox *> pages = d.findChildren<QGroupBox *>(QRegularExpression("^Frame"));
    // The page is recognised by the title of the first visible group box whose name begins with
    // "Frame". Boxes nested in a page and named otherwise are not in the list.
    const auto shown = [&pages] {
        for (QGroupBox *p : pages)
            if (p->isVisible())
                return p->title();
        return QString();
    };
    const QString before = shown();
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_NE(tree->currentItem()->text(0), top);
    EXPECT_NE(shown(), before);
    QTest::keyClick(tree, Qt::Key_Up);
    EXPECT_EQ(shown(), before);
    // The middle and right buttons choose no node: the page stays.
    QTreeWidgetItem *next = tree->itemBelow(tree->currentItem());
    ASSERT_NE(next, nullptr);
    for (const Qt::MouseButton b : {Qt::MiddleButton, Qt::RightButton}) {
        const QPoint at = tree->visualItemRect(next).center();
        velorin::testing::DoubleClick(tree->viewport(), b, at);
        EXPECT_EQ(tree->currentItem()->text(0), top) << int(b);
        EXPECT_EQ(shown(), before) << int(b);
    }
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(next).center());
    EXPECT_NE(shown(), before);
}

// A new installation names no outside program: no Windows path is offered.
TEST(ProgramSettings, OutsideProgramsStartWithoutWindowsPaths)
{
    Station st;
    // The defaults are checked twice, once as stored and once as shown, since a box could be
    // filled with a path of its own when the setting is empty.
    for (const char *key : {"ExtParms", "Ext1Parms", "Ext2Parms", "MixWParms", "DXAtlasParms"})
        EXPECT_FALSE(GlobalSettingText(st.g, QLatin1String(key)).contains(QLatin1Char('\\')))
            << key;
    ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>());
    for (const char *box : {"Text3", "Text8", "Text2", "Text4"})
        EXPECT_FALSE(Named<QLineEdit>(&d, box)->text().contains(QLatin1Char('\\'))) << box;
}

TEST(ProgramSettings, BrowseCancelPutsTheStoredPathBack)
{
    Station st;
    // Each setting wraps its path differently: before the first bar here, the whole text for the
    // next one, the fourth bar-separated field for DX Atlas, and before the bar again for MixW.
    // Cancel must recover just the path from each form.
    SetGlobalSetting(st.g, QStringLiteral("ExtParms"), QStringLiteral("/opt/one|extra"));
    SetGlobalSetting(st.g, QStringLiteral("Ext2Parms"), QStringLiteral("/opt/three -x"));
    st.g.DXAtlasParms =
        QStringLiteral("|N|Y|c:\\program files (x86)\\afreet\\dx atlas\\dxatlas.exe|");
    st.g.MixWParms = QStringLiteral("/opt/mixw|7");
    QString answer;
    QStringList titles;
    TestProgramSettingsServices s;
    s.on.openFile = [&](const QString &title, const QString &, const QString &) {
        titles << title;
        return answer;
    };
    ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>(s));
    const struct
    {
        const char *button, *box, *afterCancel;
    } rows[] = {{"Command3", "Text3", "/opt/one"},
                {"Command5", "Text8", "/opt/three -x"},
                {"Command4", "Text2", "/opt/mixw"},
                {"Command11", "Text4", "c:\\program files (x86)\\afreet\\dx atlas\\dxatlas.exe"}};
    for (const auto &r : rows) {
        // A text that is neither stored nor answered. After Cancel the box must show the stored
        // path, so leaving the edit in place fails the check.
        Named<QLineEdit>(&d, r.box)->setText(QStringLiteral("edited"));
        answer.clear();
        Named<QPushButton>(&d, r.button)->click();
        EXPECT_EQ(Named<QLineEdit>(&d, r.box)->text(), QLatin1String(r.afterCancel)) << r.button;
        answer = QStringLiteral("/usr/bin/true");
        Named<QPushButton>(&d, r.button)->click();
        EXPECT_EQ(Named<QLineEdit>(&d, r.box)->text(), answer) << r.button;
    }
    EXPECT_EQ(titles.value(0), QStringLiteral("Locate External exe File"));
    // Each row presses its button twice, so row r owns the titles 2r and 2r + 1. Index 4 is the
    // first press for MixW and index 6 the first for DX Atlas.
    EXPECT_EQ(titles.value(4), QStringLiteral("Locate MixW"));
    EXPECT_EQ(titles.value(6), QStringLiteral("Locate DX Atlas"));
}

// "Test 1" to "Test 3" check the program file, then the tick, then the
// length, and start the box's whole line, untrimmed, with its arguments.
TEST(ProgramSettings, TestButtonsCheckTheFileTheTickAndTheLengthBeforeStarting)
{
    Station st;
    // A program named by one letter, found in the working folder.
    struct WorkingFolder
    {
        // Remembers the working folder and returns to it on every way out, including a failed
        // ASSERT. Declared after the Station, it is destroyed first, so the process has left the
        // temporary folder before that folder is removed.
        const QString before = QDir::currentPath();
        ~WorkingFolder() { QDir::setCurrent(before); }
    } keep;
    ASSERT_TRUE(QDir::setCurrent(st.dir.path()));
    QFile one(st.dir.file(QStringLiteral("x")));
    ASSERT_TRUE(one.open(QIODevice::WriteOnly));
    one.close();
    QList<QPair<QString, bool>> messages;
    QStringList started;
    TestProgramSettingsServices s;
    s.on.message = [&](const QString &text, bool exclamation) {
        messages.append({text, exclamation});
    };
    // True tells the dialog that the program started; the recorded line shows exactly what would
    // have been run.
    s.on.startProgram = [&](const QString &line) {
        started << line;
        return true;
    };
    ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>(s));
    // The page has to be visible, because the buttons are pressed with real mouse clicks.
    d.pages()->selectKey(QStringLiteral("External Program"));
    d.pages()->ShowPage(QStringLiteral("External Program"));
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    const auto testButton = [&d](const char *caption) -> QPushButton * {
        for (QPushButton *b : d.findChildren<QPushButton *>())
            if (b->text() == QLatin1String(caption))
                return b;
        return nullptr;
    };
    const struct
    {
        // The rows prove the order of the checks. Blanks with the box unticked still report the
        // missing file, so the file comes before the tick. The file "x" exists and is ticked, so
        // only its one-character length stops it. The line with blanks at both ends starts
        // unchanged.
        const char *button, *enabled, *box, *path;
        bool ticked;
        const char *message; // nullptr: the line starts
    } cases[] = {
        {"Test 1", "Check35", "Text3", "", true, "File not found."},
        {"Test 1", "Check35", "Text3", "  ", false, "File not found."},
        {"Test 2", "Check60", "Text6", "/bin/sh -c true", false,
         "Please check the Enabled option."},
        {"Test 3", "Check61", "Text8", "x", true, "Please provide a path and program name."},
        {"Test 2", "Check60", "Text6", " /bin/sh -c true ", true, nullptr},
        {"Test 3", "Check61", "Text8", "/bin/sh", true, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.button) + " \"" + c.path + '"');
        messages.clear();
        started.clear();
        Named<QCheckBox>(&d, c.enabled)->setChecked(c.ticked);
        Named<QLineEdit>(&d, c.box)->setText(QLatin1String(c.path));
        QPushButton *test = testButton(c.button);
        ASSERT_NE(test, nullptr);
        ASSERT_TRUE(test->isVisible());
        QTest::mouseClick(test, Qt::LeftButton);
        if (c.message) {
            // The false beside the text means that no exclamation icon is asked for, in contrast
            // to the missing-program messages given at OK.
            EXPECT_EQ(messages, (QList<QPair<QString, bool>>{{QLatin1String(c.message), false}}));
            EXPECT_TRUE(started.isEmpty());
        } else {
            EXPECT_TRUE(messages.isEmpty());
            EXPECT_EQ(started, QStringList{QLatin1String(c.path)});
        }
    }
}

TEST(ProgramSettings, HelpPreviewBackupFolderAndTheMixWPath)
{
    Station st;
    int helps = 0;
    QStringList spoken, stored;
    // Empty at first, so the first press of Browse counts as cancelled. The hook reads the
    // variable through a reference, and filling it later changes the answer of the same dialog.
    std::optional<QString> folder;
    QList<qint32> requests;
    TestProgramSettingsServices s;
    s.on.message = st.recordMessages();
    s.on.showHelp = [&] { ++helps; };
    s.on.speak = [&](const QString &text) { spoken << text; };
    s.on.chooseBackupFolder = [&](qint32 request) {
        requests << request;
        return folder;
    };
    s.on.storeMixWPath = [&](const QString &path) { stored << path; };
    st.g.Sound.setSpeechAvailable(true);
    {
        ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>(s));
        d.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Help)->click();
        EXPECT_EQ(helps, 1);

        auto *greeting = Named<QLineEdit>(&d, "Text5");
        greeting->clear();
        Named<QPushButton>(&d, "Button1")->click();
        EXPECT_EQ(st.messages,
                  QStringList{QStringLiteral("Please enter a message in the text box.")});
        EXPECT_TRUE(spoken.isEmpty());
        greeting->setText(QStringLiteral("Good morning"));
        Named<QPushButton>(&d, "Button1")->click();
        EXPECT_EQ(spoken, QStringList{QStringLiteral("Good morning")});

        auto *periodic = Named<QLineEdit>(&d, "PeriodicLabel");
        periodic->setText(QStringLiteral("/before"));
        // setText() does not emit editingFinished, so the signal is sent by hand to have the typed
        // folder taken over as it would be on leaving the box.
        Q_EMIT periodic->editingFinished();
        QPushButton *browse = nullptr;
        // The page holds more than one button with this caption. The first one found belongs to
        // the periodic folder, as the request number 1 in the check below confirms.
        for (QPushButton *b : periodic->parentWidget()->findChildren<QPushButton *>())
            if (b->text() == QLatin1String("Browse") && !browse)
                browse = b;
        ASSERT_NE(browse, nullptr);
        browse->click(); // Cancel keeps the folder
        EXPECT_EQ(periodic->text(), QStringLiteral("/before"));
        folder = st.dir.path();
        browse->click();
        EXPECT_EQ(periodic->text(), st.dir.path());
        EXPECT_EQ(requests, (QList<qint32>{1, 1}));

        Named<QLineEdit>(&d, "Text2")->setText(QStringLiteral("/opt/mixw/mixw3"));
        d.accept();
    }
    // Typing the path stores nothing; the list holds a single entry, made by the accept() above.
    EXPECT_EQ(stored, QStringList{QStringLiteral("/opt/mixw/mixw3")});
    EXPECT_EQ(st.g.BackupLogAutoPath, st.dir.path());

    // The path lands in the first log row only.
    const QString logbook = st.dir.file(QStringLiteral("Velorin.db"));
    // A real log file is used from here on, since StoreMixWPath is called directly and not through
    // the hook.
    ASSERT_TRUE(CreateEmptyLogbook(logbook));
    WithDatabase(logbook, [](QSqlDatabase &db) {
        QSqlQuery(db).exec(QStringLiteral("INSERT INTO LogList (Log_Name) VALUES ('Second')"));
    });
    EXPECT_TRUE(StoreMixWPath(logbook, QStringLiteral("/opt/mixw/mixw3")));
    WithDatabase(logbook, [](QSqlDatabase &db) {
        // coalesce turns a NULL path into an empty text, and the order by rowid makes "first row"
        // mean the row inserted first. The row added above must still be empty afterwards.
        QSqlQuery q(QStringLiteral("SELECT coalesce(MixWPath, '') FROM LogList ORDER BY rowid"),
                    db);
        QStringList paths;
        while (q.next())
            paths << q.value(0).toString();
        ASSERT_GE(paths.size(), 2);
        EXPECT_EQ(paths.first(), QStringLiteral("/opt/mixw/mixw3"));
        EXPECT_EQ(paths.last(), QString());
    });
    // The folder in this path does not exist, so the file cannot be opened, and the function must
    // report that by its result.
    EXPECT_FALSE(
        StoreMixWPath(st.dir.file(QStringLiteral("missing/none.db")), QStringLiteral("x")));
}

TEST(OutsideWindows, TheRttyWindowsTwinComesUpASecondAfterTheClose)
{
    Station st;
    MDIForm1 w(st.g);
    w.show();
    RegisterPlainWindow(w, "OpenRTTY", "400", "Form400", "Form104");
    ASSERT_TRUE(w.opener().open(QStringLiteral("OpenRTTY")));
    // The operator ticks "RTTY" and presses OK.
    TestProgramSettingsServices s;
    s.on.opener = &w.opener();
    ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>(s));
    Named<QCheckBox>(&d, "Check62")->setChecked(true);
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(st.g.outside().text().contains(QStringLiteral("|400|")));
    // Directly after OK neither form is loaded: the inside window has closed, and its twin waits
    // for a timer. The wait below runs the event loop that the timer needs.
    EXPECT_EQ(w.opener().loadedForm(QStringLiteral("Form400")), nullptr);
    EXPECT_EQ(w.opener().loadedForm(QStringLiteral("Form104")), nullptr) << "not at once";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return w.opener().loadedForm(QStringLiteral("Form104")) != nullptr; }, 5000));
}

// With both the RTTY and the PSK window open, the one opened first moves
// and the other keeps its form.
TEST(OutsideWindows, TickingRttyMovesTheDigitalWindowOpenedFirst)
{
    const struct
    {
        // `first` and `second` give the order of opening, `moved` and `twin` the inside form that
        // closes and the outside one that replaces it, and `stays` the form that must be left
        // alone.
        const char *first, *second, *moved, *twin, *stays;
    } cases[] = {{"OpenPSK", "OpenRTTY", "Form401", "Form402", "Form400"},
                 {"OpenRTTY", "OpenPSK", "Form400", "Form104", "Form401"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        Station st;
        MDIForm1 w(st.g);
        w.show();
        // Both windows are registered under token 400, so the tick alone does not say which one is
        // meant; the order of opening decides.
        RegisterPlainWindow(w, "OpenRTTY", "400", "Form400", "Form104");
        RegisterPlainWindow(w, "OpenPSK", "400", "Form401", "Form402");
        ASSERT_TRUE(w.opener().open(QLatin1String(c.first)));
        ASSERT_TRUE(w.opener().open(QLatin1String(c.second)));
        TestProgramSettingsServices s;
        s.on.opener = &w.opener();
        ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>(s));
        Named<QCheckBox>(&d, "Check62")->setChecked(true);
        d.accept();
        EXPECT_EQ(w.opener().loadedForm(QLatin1String(c.moved)), nullptr);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return w.opener().loadedForm(QLatin1String(c.twin)) != nullptr; }, 5000));
        EXPECT_NE(w.opener().loadedForm(QLatin1String(c.stays)), nullptr);
    }
}

TEST(OutsideWindows, TickingDxSpotManagerMovesTheOpenWindowOutAndBack)
{
    Station st;
    MDIForm1 w(st.g);
    w.show();
    RegisterPlainWindow(w, "OpenSpotManager", "6", "Form6", "Form76");
    ASSERT_TRUE(w.opener().open(QStringLiteral("OpenSpotManager")));
    ASSERT_NE(w.opener().loadedForm(QStringLiteral("Form6")), nullptr);

    // Goes out and then back with the same main window. Unlike the RTTY pair, this twin is
    // expected at once, with no wait between accept() and the checks.
    for (const bool outside : {true, false}) {
        TestProgramSettingsServices s;
        s.on.opener = &w.opener();
        ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>(s));
        Named<QCheckBox>(&d, "Check23")->setChecked(outside);
        d.accept();
        EXPECT_EQ(st.g.outside().text().contains(QStringLiteral("|6|")), outside);
        EXPECT_EQ(w.opener().loadedForm(QStringLiteral("Form76")) != nullptr, outside);
        EXPECT_EQ(w.opener().loadedForm(QStringLiteral("Form6")) != nullptr, !outside);
    }
    // Rows without a registered window change the list only.
    std::array<bool, OutsideChoiceCount> all{};
    all.fill(true);
    st.g.outside().setText(QStringLiteral("||"));
    // Every choice appends its token between two bars to the existing "||", which explains the
    // three bars at the start. The expected text also fixes the order of the choices.
    ApplyOutsideWindowChoices(st.g, all, &w.opener());
    EXPECT_EQ(st.g.outside().text(),
              QStringLiteral("|||1||6||49||57||62||7||23||2||4||8||100||400||107||45|"));
    all.fill(false);
    // The second choice stands for token 6. All other known tokens must go, including both copies
    // of "1", so "||1||100||1||107|" ends as "||6|". With a null opener the list is still
    // rewritten, only no window is moved.
    all[1] = true;
    st.g.outside().setText(QStringLiteral("||1||100||1||107|"));
    ApplyOutsideWindowChoices(st.g, all, nullptr);
    EXPECT_EQ(st.g.outside().text(), QStringLiteral("||6|"));
}

TEST(TelnetNodeList, FourNodesRoundTripAndTheTelnetWindowReadsThem)
{
    cluster::TelnetNodeTable nodes;
    for (int k = 0; k < 4; ++k) {
        const QString n = QString::number(k + 1);
        // Filled by position: name, host, port, login prompt, login, password prompt, password.
        // Every value carries the node number or a fixed prompt, so swapped nodes or fields show
        // up after the round trip.
        nodes[size_t(k)] = {QStringLiteral("Node ") + n,  QStringLiteral("node") + n + ".example",
                            QStringLiteral("730") + n,    QStringLiteral("login:"),
                            QStringLiteral("K1XYZ-") + n, QStringLiteral("password:"),
                            QStringLiteral("secret") + n};
    }
    // Signs other than the form's own separators are part of a value.
    nodes[1].password = QStringLiteral("Ab#1!?+~^|@{`");
    nodes[2].loginPrompt = QStringLiteral("Your call? (or SSID!)");
    EXPECT_TRUE(TelnetNodeValueProblem(nodes).isEmpty());
    // What is refused depends on the field: "|" is wrong in a name but allowed in the password
    // above, and "?" is wrong only when doubled there. The answer joins the node's number and the
    // field's caption; entry [1] is node 2.
    for (const auto &[field, value, refused] :
         {std::tuple{&cluster::TelnetNodeEntry::password, "pa%ss", "2 PWD"},
          std::tuple{&cluster::TelnetNodeEntry::password, "a??b", "2 PWD"},
          std::tuple{&cluster::TelnetNodeEntry::name, "Node|2", "2 Name"},
          std::tuple{&cluster::TelnetNodeEntry::loginPrompt, "call#", "2 Call Prompt"}}) {
        cluster::TelnetNodeTable bad = nodes;
        bad[1].*field = QLatin1String(value);
        EXPECT_EQ(TelnetNodeValueProblem(bad), QLatin1String(refused)) << value;
    }
    const QString stored = BuildTelnetNodeList(nodes);
    const auto back = cluster::ParseTelnetNodeList(stored, QStringLiteral("K1XYZ"));
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(back[size_t(k)].name, nodes[size_t(k)].name);
        EXPECT_EQ(back[size_t(k)].host, nodes[size_t(k)].host);
        EXPECT_EQ(back[size_t(k)].port, nodes[size_t(k)].port);
        EXPECT_EQ(back[size_t(k)].login, nodes[size_t(k)].login);
        EXPECT_EQ(back[size_t(k)].password, nodes[size_t(k)].password);
        EXPECT_EQ(back[size_t(k)].loginPrompt, nodes[size_t(k)].loginPrompt);
    }
    // The node number counts from 1, while the table is indexed from 0.
    EXPECT_EQ(cluster::CurrentTelnetNode(back, 3)->host, QStringLiteral("node3.example"));

    // Through the dialog: the page shows the stored nodes and OK keeps them.
    Station st;
    st.g.TelnetURL = stored;
    TestSpotsSettingsServices s;
    s.on.message = st.recordMessages();
    {
        SpotsSettingsDialog d(st.g, std::make_unique<TestSpotsSettingsServices>(s));
        // Text402 belongs to the third node; the boxes are not numbered in the order of the nodes.
        EXPECT_EQ(Named<QLineEdit>(&d, "Text402")->text(), QStringLiteral("secret3"));
        EXPECT_EQ(Named<QLineEdit>(&d, "Text402")->echoMode(), QLineEdit::Password);
        // The page shown as the operator sees it: every host from its start,
        // in a box wide enough for it.
        d.resize(10000 / 15, 5500 / 15);
        d.show();
        for (const char *box : {"Text4", "Text8", "Text12", "Text15"}) {
            const auto *host = Named<QLineEdit>(&d, box);
            // A cursor at the start keeps the beginning of a long host in view; after setText()
            // alone it would stand at the end.
            EXPECT_EQ(host->cursorPosition(), 0) << box;
            EXPECT_GE(host->width(), host->fontMetrics().horizontalAdvance(host->text())) << box;
        }
        d.accept();
    }
    // Held sealed, it opens to the same list.
    EXPECT_NE(st.g.TelnetURL, stored);
    // The stored text differs from the plain list because it is sealed, so it has to be opened
    // before it can be compared.
    EXPECT_EQ(OpenSecret(st.g, QStringLiteral("TelnetURL"), st.g.TelnetURL), stored);
    const QString held = st.g.TelnetURL;

    const struct
    {
        // The last two rows use `message` and not `box` to decide what to clear: a name without a
        // URL, and a URL without a name. The first two type a sign that the field cannot hold.
        const char *box, *value, *message;
    } refusals[] = {
        {"Text403", "pa%ss", "2 PWD"},
        {"Text24", "call#", "3 Call Prompt"},
        {"Text14", "", "URL not found"}, // name given, URL cleared below
        {"Text8", "", "Name not found"},
    };
    for (const auto &r : refusals) {
        st.messages.clear();
        SpotsSettingsDialog d(st.g, std::make_unique<TestSpotsSettingsServices>(s));
        if (QLatin1String(r.message) == QLatin1String("URL not found"))
            Named<QLineEdit>(&d, "Text15")->clear();
        else if (QLatin1String(r.message) == QLatin1String("Name not found"))
            Named<QLineEdit>(&d, "Text7")->clear();
        else
            Named<QLineEdit>(&d, r.box)->setText(QLatin1String(r.value));
        d.accept();
        ASSERT_EQ(st.messages.size(), 1) << r.box;
        EXPECT_TRUE(st.messages[0].contains(QLatin1String(r.message)))
            << st.messages[0].toStdString();
        // Compares the sealed text itself. A new seal would differ even for equal contents, so
        // equality shows that the refused OK did not rewrite the list at all.
        EXPECT_EQ(st.g.TelnetURL, held);
    }
}

// A hand-typed list whose last record lacks its "^": the nodes after it show
// the usual check-in values, so one the operator fills in logs in with the
// station's call.
TEST(SpotsSettings, NodesAfterAnOpenLastRecordKeepTheirCheckIn)
{
    Station st;
    // The first record is closed by "^", the second is left open. Node 3 has no record of its own,
    // and the page fills it from the open one together with a numbered name and the station's
    // call.
    st.g.TelnetURL = QStringLiteral("a.example|23@A^b.example|7000");
    TestSpotsSettingsServices s;
    s.on.message = st.recordMessages();
    {
        SpotsSettingsDialog d(st.g, std::make_unique<TestSpotsSettingsServices>(s));
        // Node 3: host, name, SSID and PWD Prompt; the open record read again.
        EXPECT_EQ(Named<QLineEdit>(&d, "Text12")->text(), QStringLiteral("b.example"));
        EXPECT_EQ(Named<QLineEdit>(&d, "Text11")->text(), QStringLiteral("Telnet 3"));
        EXPECT_EQ(Named<QLineEdit>(&d, "Text28")->text(), QStringLiteral("K1XYZ"));
        EXPECT_EQ(Named<QLineEdit>(&d, "Text301")->text(), QStringLiteral("password:"));
        Named<QLineEdit>(&d, "Text12")->setText(QStringLiteral("c.example"));
        Named<QLineEdit>(&d, "Text11")->setText(QStringLiteral("C"));
        d.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    }
    EXPECT_TRUE(st.messages.isEmpty()) << st.messages.join(QLatin1Char('|')).toStdString();
    // Parsed with another call than the station's on purpose. If the login had been left out of
    // the stored text, the parser's own fallback could supply "N0NE"; finding K1XYZ proves that it
    // was written.
    const auto back = cluster::ParseTelnetNodeList(
        OpenSecret(st.g, QStringLiteral("TelnetURL"), st.g.TelnetURL), QStringLiteral("N0NE"));
    EXPECT_EQ(back[2].host, QStringLiteral("c.example"));
    EXPECT_EQ(back[2].login, QStringLiteral("K1XYZ"));
    EXPECT_EQ(back[2].passwordPrompt, QStringLiteral("password:"));
}

// The page reads an open last record again for every node after it, each
// then named after its number; the Telnet window's node menu ends at it.
TEST(SpotsSettings, PageRepeatsAnOpenLastRecordForTheNodesAfterIt)
{
    Station st;
    st.g.TelnetURL = QStringLiteral("a|1@x^b|2@y");
    TestSpotsSettingsServices s;
    SpotsSettingsDialog d(st.g, std::make_unique<TestSpotsSettingsServices>(s));
    const struct
    {
        const char *name, *host, *port;
        const char *shownName, *shownHost, *shownPort;
    } nodes[] = {
        {"Text6", "Text4", "Text5", "x", "a", "1"},
        {"Text7", "Text8", "Text10", "Telnet 2", "b", "2"},
        {"Text11", "Text12", "Text13", "Telnet 3", "b", "2"},
        {"Text14", "Text15", "Text21", "Telnet 4", "b", "2"},
    };
    for (const auto &n : nodes) {
        EXPECT_EQ(Named<QLineEdit>(&d, n.name)->text(), QLatin1String(n.shownName)) << n.name;
        EXPECT_EQ(Named<QLineEdit>(&d, n.host)->text(), QLatin1String(n.shownHost)) << n.host;
        EXPECT_EQ(Named<QLineEdit>(&d, n.port)->text(), QLatin1String(n.shownPort)) << n.port;
    }
    // The same text read by the Telnet window's parser gives no third or fourth node, so the
    // repetition belongs to the settings page alone.
    const auto window = cluster::ParseTelnetNodeList(st.g.TelnetURL, QStringLiteral("K1XYZ"));
    EXPECT_EQ(window[2].host, QString());
    EXPECT_EQ(window[3].name, QString());
}

// A TNC port let go to a radio for this run shows as "none"; OK with the
// port left so keeps the operator's stored port for the next start.
TEST(SpotsSettings, OkLeavesATncPortLetGoToARadioStored)
{
    Station st;
    st.g.TelnetURL = QStringLiteral("node.example|7300@Node^");
    TestSpotsSettingsServices s;
    s.on.message = st.recordMessages();
    s.on.serialPorts = [] { return QStringList{QStringLiteral("/dev/ttyTNC")}; };
    const SettingKey &key = *GlobalSettingKey(QStringLiteral("TNCPort"));
    // The setting carries a colon after the device name, while the list of serial ports does not.
    // release() then lets the port go for this run without touching the stored text.
    ASSERT_TRUE(SetSettingField(key, st.g, QStringLiteral("/dev/ttyTNC:")));
    st.g.TNCPort.release();
    {
        SpotsSettingsDialog d(st.g, std::make_unique<TestSpotsSettingsServices>(s));
        EXPECT_EQ(d.sTNCPort, QStringLiteral("none"));
        d.accept();
    }
    EXPECT_TRUE(st.messages.isEmpty()) << st.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(st.g.TNCPort.port(), QStringLiteral("none"));
    // Two views of one setting: port() answers what this run uses, "none", while the field's
    // stored value is still the operator's port and is what the next start reads.
    EXPECT_EQ(SettingFieldValue(key, st.g).toString(), QStringLiteral("/dev/ttyTNC:"));
    // A port the operator picks counts at once.
    {
        SpotsSettingsDialog d(st.g, std::make_unique<TestSpotsSettingsServices>(s));
        d.sTNCPort = QStringLiteral("/dev/ttyTNC:");
        d.accept();
    }
    EXPECT_EQ(st.g.TNCPort.port(), QStringLiteral("/dev/ttyTNC:"));
}

TEST(SpotsSettings, OkReopensTheTncPortOnAPtyAndRefusesRadioPorts)
{
    // Runs the dialog against the real TNC class on a pseudo-terminal pair. The test is skipped
    // when that pair cannot be made.
    velorin::testing::TempFolder dir;
    velorin::testing::PtyPair pty(dir.file(QStringLiteral("tnc")),
                                  dir.file(QStringLiteral("node")));
    if (!pty.ready())
        GTEST_SKIP() << "socat is not available";
    netservers::clsTNC tnc(netservers::DunmereSetup{{dir.path(), dir.file(QStringLiteral("Logs"))},
                                                    dir.file(QStringLiteral("Dunmere.ini"))});
    Station st;
    st.g.TelnetURL = QStringLiteral("node.example|7300@Node^");
    // Gives one radio a port that also appears in the serial list, so the dialog must mark it as
    // used and refuse it for the TNC.
    st.g.Rigs[3].RigPort = QStringLiteral("/dev/ttyRADIO");
    QStringList opened;
    TestSpotsSettingsServices s;
    s.on.message = st.recordMessages();
    s.on.serialPorts = [&] { return QStringList{pty.rigEnd(), QStringLiteral("/dev/ttyRADIO")}; };
    s.on.tnc.size = [&] { return int(tnc.GetTNCSize()); };
    s.on.tnc.data = [&](int row, int field) { return tnc.GetTNCData(short(row), short(field)); };
    s.on.tnc.number = [&](const QString &m) { return int(tnc.GetTNCNumber(m)); };
    // Records the arguments in the order port, baud, parity, data, stop before passing them on, so
    // the checks below can compare the whole call as one text.
    s.on.tnc.initializePort = [&](const QString &port, const QString &baud, const QString &parity,
                                  const QString &data, const QString &stop) {
        opened << QStringList{port, baud, parity, data, stop}.join(QLatin1Char(','));
        return int(tnc.InitializeTNCPort(port, baud, parity, data, stop));
    };
    s.on.tnc.setType = [&](const QString &m) { return int(tnc.SetTNCType(m)); };
    int saves = 0;
    s.on.saveAll = [&] { ++saves; };

    {
        SpotsSettingsDialog d(st.g, std::make_unique<TestSpotsSettingsServices>(s));
        auto *port = Named<QComboBox>(&d, "Combo9");
        EXPECT_NE(port->findText(QStringLiteral("/dev/ttyRADIO: used")), -1);
        // Moves to the first row before choosing the used port, so that the next line is a real
        // change of the list.
        port->setCurrentIndex(0);
        port->setCurrentText(QStringLiteral("/dev/ttyRADIO: used"));
        d.accept();
        EXPECT_EQ(st.messages, QStringList{QStringLiteral("TNC port confict, please check.")});
        EXPECT_TRUE(opened.isEmpty());
        // A saved port that a radio took since is refused too.
        st.messages.clear();
        // Sets the dialog's field directly and skips the list. The conflict check must therefore
        // look at the port itself and not at the "used" mark in the row's text.
        d.sTNCPort = QStringLiteral("/dev/ttyRADIO:");
        d.accept();
        EXPECT_EQ(st.messages.size(), 1);
        EXPECT_EQ(saves, 0);

        port->setCurrentText(pty.rigEnd() + QLatin1Char(':'));
        d.sTNCParity = QStringLiteral("n");
        // Works on the fields of the dialog it is given: its accept() writes the typed values back
        // there, and only the outer accept() opens the port and saves. The stored letter "n" is
        // shown as "none".
        TncPortSettingsDialog advanced(d);
        EXPECT_EQ(Named<QComboBox>(&advanced, "Combo5")->currentText(), QStringLiteral("none"));
        Named<QComboBox>(&advanced, "Combo3")->setEditText(QStringLiteral("4800"));
        Named<QComboBox>(&advanced, "Combo5")->setEditText(QStringLiteral("even"));
        Named<QComboBox>(&advanced, "Combo4")->setEditText(QStringLiteral("1"));
        Named<QComboBox>(&advanced, "Combo6")->setEditText(QStringLiteral("7"));
        advanced.accept();
        d.accept();
    }
    ASSERT_EQ(opened.size(), 1);
    // Combo6 holds the data bits and Combo4 the stop bits, so 7 and 1 arrive in that order, and
    // "even" has become the letter E.
    EXPECT_EQ(opened[0], pty.rigEnd() + QStringLiteral(",4800,E,7,1"));
    EXPECT_EQ(st.g.TNCPort.port(), pty.rigEnd() + QLatin1Char(':'));
    EXPECT_EQ(GlobalSettingText(st.g, QStringLiteral("TNCParity")), QStringLiteral("E"));
    // Both refused attempts ended before the save, so the count shows the one accepted OK only.
    EXPECT_EQ(saves, 1);

    // A pseudo-terminal takes only eight bits without parity, so the port is really opened
    // with those.
    {
        SpotsSettingsDialog d(st.g, std::make_unique<TestSpotsSettingsServices>(s));
        TncPortSettingsDialog advanced(d);
        Named<QComboBox>(&advanced, "Combo5")->setEditText(QStringLiteral("none"));
        Named<QComboBox>(&advanced, "Combo6")->setEditText(QStringLiteral("8"));
        Named<QComboBox>(&advanced, "Combo4")->setEditText(QStringLiteral("2"));
        advanced.accept();
        d.accept();
    }
    ASSERT_EQ(opened.size(), 2);
    // The rate was not typed again: 4800 comes from what the previous OK stored.
    EXPECT_EQ(opened[1], pty.rigEnd() + QStringLiteral(",4800,N,8,2"));
    EXPECT_TRUE(tnc.IsPortInitialized());
}

TEST(SpotsSettings, PopupTestShowsThePopupAndCancelPutsTheLookBack)
{
    Station st;
    st.g.TelnetURL = QStringLiteral("dxc.example.org|7300");
    // A text without any bar cannot be split into fields. Opening the dialog replaces it by the
    // standard look, and Cancel later returns to that look and not to the damaged text.
    st.g.Popup.restyle(QStringLiteral("damaged"));
    QStringList shown;
    TestSpotsSettingsServices s;
    s.on.popMessage = [&](const QString &text) { shown << text; };
    QStringList messages;
    s.on.message = [&messages](const QString &text, bool) { messages << text; };
    {
        SpotsSettingsDialog d(st.g, std::make_unique<TestSpotsSettingsServices>(s));
        EXPECT_EQ(st.g.Popup.info(), QStringLiteral("||black|255|Y|5|"));
        Named<QComboBox>(&d, "ComboBox1")->setCurrentText(QStringLiteral("Red"));
        // The slider counts in percent of 255, so 50 is stored as 127.5. The fraction is kept and
        // not rounded.
        Named<QSlider>(&d, "Slider1")->setValue(50);
        for (QPushButton *b : d.findChildren<QPushButton *>())
            if (b->text() == QLatin1String("Test DX Popup"))
                b->click();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(QStringLiteral("|14.245|")));
        // The test button puts the new look into effect at once, because the pop-up has to be
        // drawn with it. That is why Cancel must restore the earlier one.
        EXPECT_EQ(st.g.Popup.info(), QStringLiteral("||red|127.5|Y|5|"));
        d.reject();
    }
    EXPECT_EQ(st.g.Popup.info(), QStringLiteral("||black|255|Y|5|"));
    // OK's full save already holds the new look.
    QString saved;
    // Copies the look at the moment of the save, so the check fails if the dialog saved first and
    // restyled afterwards.
    s.on.saveAll = [&] { saved = st.g.Popup.info(); };
    {
        SpotsSettingsDialog d(st.g, std::make_unique<TestSpotsSettingsServices>(s));
        Named<QComboBox>(&d, "ComboBox1")->setCurrentText(QStringLiteral("Blue"));
        d.accept();
    }
    EXPECT_EQ(saved, QStringLiteral("||blue|255|Y|5|"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

// Opening the dialog changes the stored look only for a value without any
// "|" and for one of exactly five fields; a shorter one keeps its fields
// (the pop-up's place among them) and its missing ones show as designed.
TEST(SpotsSettings, OpeningKeepsAShortPopupLookAndShowsItsFields)
{
    // Slider values are percentages of 255: 200 gives 78, 128 gives 50, 51 gives 20, and 101.9
    // gives 40. The timeout 7.6 rounds to 8. A value of -12 or 300, and a timeout of 80 or -1,
    // falls outside its slider, which then stays at 100 or 5.
    const struct
    {
        const char *stored;
        const char *opened;
        const char *style;
        int transparency;
        bool fade;
        int timeout;
        // Differs from `opened` for the look "||red|200|Y|": opening completes it with a timeout,
        // and Cancel takes that addition back.
        const char *cancelled;
    } cases[] = {
        {"none", "||black|255|Y|5|", "Black", 100, true, 5, "||black|255|Y|5|"},
        {"||black|255|Y|5|", "||black|255|Y|5|", "Black", 100, true, 5, "||black|255|Y|5|"},
        {"||red|200|Y|", "||red|200|Y|5|", "Red", 78, true, 5, "||red|200|Y|"},
        {"300|400|green|128|", "300|400|green|128|", "Green", 50, true, 5, "300|400|green|128|"},
        {"300|400|red|", "300|400|red|", "Red", 100, true, 5, "300|400|red|"},
        {"||blue|51|N|12|", "||blue|51|N|12|", "Blue", 20, false, 12, "||blue|51|N|12|"},
        // Stored fractions are rounded; a number the slider cannot show
        // leaves it as designed.
        {"||red|101.9|Y| 7.6|", "||red|101.9|Y| 7.6|", "Red", 40, true, 8, "||red|101.9|Y| 7.6|"},
        {"||red|-12|Y|80|", "||red|-12|Y|80|", "Red", 100, true, 5, "||red|-12|Y|80|"},
        {"||red|300|Y|-1|", "||red|300|Y|-1|", "Red", 100, true, 5, "||red|300|Y|-1|"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        Station st;
        st.g.TelnetURL = QStringLiteral("dxc.example.org|7300");
        st.g.Popup.restyle(QLatin1String(c.stored));
        TestSpotsSettingsServices s;
        SpotsSettingsDialog d(st.g, std::make_unique<TestSpotsSettingsServices>(s));
        EXPECT_EQ(st.g.Popup.info(), QLatin1String(c.opened));
        EXPECT_EQ(Named<QComboBox>(&d, "ComboBox1")->currentText(), QLatin1String(c.style));
        EXPECT_EQ(Named<QSlider>(&d, "Slider1")->value(), c.transparency);
        EXPECT_EQ(Named<QCheckBox>(&d, "CheckBox1")->isChecked(), c.fade);
        EXPECT_EQ(Named<QSlider>(&d, "Slider2")->value(), c.timeout);
        d.show();
        // Escape closes a shown dialog by reject(), so this covers the keyboard's way to Cancel.
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(st.g.Popup.info(), QLatin1String(c.cancelled));
    }
    // OK completes a short look and keeps the pop-up's place.
    Station st;
    st.g.TelnetURL = QStringLiteral("dxc.example.org|7300");
    st.g.Popup.restyle(QStringLiteral("300|400|green|128|"));
    TestSpotsSettingsServices s;
    {
        SpotsSettingsDialog d(st.g, std::make_unique<TestSpotsSettingsServices>(s));
        d.accept();
    }
    // OK writes the look anew from the controls. Slider position 50 becomes 127.5, so the stored
    // 128 does not survive, but 300 and 400 at the front are carried over untouched.
    EXPECT_EQ(st.g.Popup.info(), QStringLiteral("300|400|green|127.5|Y|5|"));
}

// Finds a control by its exact caption, for those whose object name the test does not use. With
// equal captions the first child found wins, and null is returned when there is none.
template <typename T> T *Captioned(QWidget *w, const char *text)
{
    for (T *b : w->findChildren<T *>())
        if (b->text() == QLatin1String(text))
            return b;
    return nullptr;
}

TEST(SpotsSettings, PagesShowOddStoredValuesAndOkConvertsThemAsTyped)
{
    Station st;
    st.g.TelnetURL = QStringLiteral("dxc.example.org|7300");
    // The filter adds 8 for VelorinLive spots to a continent number. 15 leaves 7, which no option
    // stands for, so no continent is checked, and OK turns the value into 8: live spots from any
    // continent.
    st.g.SendoraSpotFilter = 15; // no continent, VelorinLive spots
    SetGlobalFlag(st.g, QStringLiteral("CommandCtlc"), false);
    SetGlobalFlag(st.g, QStringLiteral("CommandEsc"), false);
    st.g.MaxDaysRetain = 90;
    st.g.NumberMapPins = 25;
    const qint16 pins = st.g.NumberMapPins;
    TestSpotsSettingsServices services;
    services.on.message = st.recordMessages();
    {
        SpotsSettingsDialog d(st.g, std::make_unique<TestSpotsSettingsServices>(services));
        for (const char *continent : {"Any continent", "Europe", "Oceania"}) {
            QRadioButton *option = Captioned<QRadioButton>(&d, continent);
            ASSERT_TRUE(option) << continent;
            EXPECT_FALSE(option->isChecked()) << continent;
        }
        EXPECT_TRUE(Captioned<QRadioButton>(&d, "VelorinLive Spots")->isChecked());
        EXPECT_FALSE(Captioned<QRadioButton>(&d, "Use Control-C")->isChecked());
        EXPECT_FALSE(Captioned<QRadioButton>(&d, "Use Escape")->isChecked());
        // The setting holds minutes and the box shows hours: 90 / 60 is 1.5.
        EXPECT_EQ(Named<QLineEdit>(&d, "Text49")->text(), QStringLiteral("1.5"));

        Captioned<QCheckBox>(&d, "Add to DX Spot Manager Spot List")->setChecked(true);
        Named<QLineEdit>(&d, "Text3")
            ->setText(QStringLiteral("  Worked on the evening net, logged  "));
        Named<QLineEdit>(&d, "Text50")->setText(QStringLiteral("12.5 spots"));
        Named<QLineEdit>(&d, "Text48")->setText(QStringLiteral("99999"));
        d.accept();
    }
    ASSERT_EQ(st.messages, QStringList());
    EXPECT_EQ(st.g.SendoraSpotFilter, 8);
    EXPECT_FALSE(GlobalSettingFlag(st.g, QStringLiteral("CommandCtlc")));
    EXPECT_FALSE(GlobalSettingFlag(st.g, QStringLiteral("CommandEsc")));
    // The leading Y records the ticked box. The text behind it loses its outer blanks and is cut
    // after 26 characters, so " logged" is dropped.
    EXPECT_EQ(st.g.LogAddLocalSpot, QStringLiteral("YWorked on the evening net,"));
    // Only the number at the start of "12.5 spots" counts, and its half goes to the even 12.
    EXPECT_EQ(st.g.MinSpotsRetain, 12) << "halves to even";
    EXPECT_EQ(st.g.NumberMapPins, pins) << "out of range keeps the setting";
    {
        SpotsSettingsDialog d(st.g, std::make_unique<TestSpotsSettingsServices>(services));
        // A number of 400 digits is larger than a double can hold, which takes another path
        // through the conversion than 99999, a value that is merely too large for 16 bits.
        Named<QLineEdit>(&d, "Text48")->setText(QString(400, QLatin1Char('9')));
        d.accept();
    }
    EXPECT_EQ(st.g.NumberMapPins, pins) << "digits past a double keep the setting too";
    {
        SpotsSettingsDialog d(st.g, std::make_unique<TestSpotsSettingsServices>(services));
        Named<QLineEdit>(&d, "Text48")->setText(QStringLiteral("many"));
        Captioned<QRadioButton>(&d, "Use Escape")->setChecked(true);
        d.accept();
    }
    // Differs from the case out of range: a text without a number replaces the setting by 0, while
    // a number that does not fit leaves it.
    EXPECT_EQ(st.g.NumberMapPins, 0) << "a text without a number counts as 0";
    EXPECT_TRUE(st.messages.isEmpty()) << st.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(GlobalSettingFlag(st.g, QStringLiteral("CommandEsc")));
}

// The telnet style shows as the Telnet window draws it, " 1" and "1.0" as
// Classic too, and a Cancel writes back the style that was shown.
TEST(SpotsSettings, TelnetStyleShowsTheStoredNumberAndClosingKeepsIt)
{
    // Only a text with the numeric value 1, or no stored value at all, means Classic. Everything
    // else shows as Echo and is written back as "2", so even "0" and "abc" are normalised by a
    // Cancel.
    const struct
    {
        const char *stored; // nullptr: never stored
        bool classic;
    } cases[] = {{nullptr, true}, {"1", true},  {" 1", true}, {"1.0", true},
                 {"2", false},    {"0", false}, {"3", false}, {"abc", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        Station st;
        if (c.stored)
            StoreSetting(*st.g.Settings, QStringLiteral("TelnetStyle"), QLatin1String(c.stored));
        TestSpotsSettingsServices services;
        services.on.message = st.recordMessages();
        {
            SpotsSettingsDialog d(st.g, std::make_unique<TestSpotsSettingsServices>(services));
            EXPECT_EQ(Captioned<QRadioButton>(&d, "Classic Style")->isChecked(), c.classic);
            EXPECT_EQ(Captioned<QRadioButton>(&d, "Echo Style")->isChecked(), !c.classic);
            d.reject();
        }
        EXPECT_EQ(StoredSetting(*st.g.Settings, QStringLiteral("TelnetStyle")),
                  c.classic ? QStringLiteral("1") : QStringLiteral("2"));
    }
}

// The continents are options under "Spotter must be from", apart from the
// All/VelorinLive pair: each pair of choices keeps its own selection.
TEST(SpotsSettings, SendoraFilterOptionsShowAndStoreTheContinent)
{
    // Live spots add 8 to the continent: 11 is 3 (Europe) + 8, and a change to Oceania (6) gives
    // 14. Without live spots Asia is 4, and "Any continent" is 0.
    const struct
    {
        qint32 stored;
        const char *shown, *clicked;
        bool live;
        qint32 ok;
    } cases[] = {
        {11, "Europe", "Oceania", true, 14},
        {0, "Any continent", "Asia", false, 4},
        {5, "Africa", "Any continent", false, 0},
    };
    for (const auto &c : cases) {
        Station st;
        st.g.SendoraSpotFilter = c.stored;
        st.g.TelnetURL = QStringLiteral("dxc.example.org|7300");
        TestSpotsSettingsServices services;
        services.on.message = st.recordMessages();
        SpotsSettingsDialog d(st.g, std::make_unique<TestSpotsSettingsServices>(services));
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        d.pages()->selectKey(QStringLiteral("Sendora Filter"));
        QRadioButton *shown = Captioned<QRadioButton>(&d, c.shown);
        QRadioButton *clicked = Captioned<QRadioButton>(&d, c.clicked);
        ASSERT_TRUE(shown && clicked) << c.shown;
        EXPECT_TRUE(shown->isChecked()) << c.stored;
        auto *from = qobject_cast<QGroupBox *>(shown->parentWidget());
        ASSERT_TRUE(from) << c.shown;
        EXPECT_EQ(from->title(), QStringLiteral("Spotter must be from"));
        // A click near the left edge hits the option's round mark even if the layout has stretched
        // the button.
        QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(8, clicked->height() / 2));
        EXPECT_TRUE(clicked->isChecked()) << c.clicked;
        // Clicking a continent must not clear the other pair. Radio buttons with one parent
        // exclude each other, so the continents need a group box of their own.
        EXPECT_EQ(Captioned<QRadioButton>(&d, "VelorinLive Spots")->isChecked(), c.live)
            << c.clicked;
        d.accept();
        EXPECT_EQ(st.messages, QStringList());
        EXPECT_EQ(st.g.SendoraSpotFilter, c.ok) << c.clicked;
    }
}

// The colour is stored as the spot grid reads it (red in the low byte).
TEST(SpotsSettings, GridColoursAreStoredAsTheGridReadsThem)
{
    Station st;
    st.g.DXSMFore = 0;
    st.g.DXSMBack = 255; // red, as the grid reads it
    SpotsSettingsDialog d(st.g, std::make_unique<TestSpotsSettingsServices>());
    EXPECT_EQ(Named<QFrame>(&d, "Picture4")->palette().color(QPalette::Window), QColor(Qt::red));
    for (const bool take : {false, true}) {
        // Pure blue is chosen in both rounds, but the first is cancelled and must leave 0.
        // Accepted, blue lands in the high byte and is stored as 0xFF0000, the mirror image of the
        // usual RGB order.
        const velorin::testing::ModalAnswer<QColorDialog> answer([take](QColorDialog &colours) {
            colours.setCurrentColor(QColor(0, 0, 255));
            take ? colours.accept() : colours.reject();
        });
        Captioned<QPushButton>(&d, "Foreground Color")->click();
        EXPECT_EQ(st.g.DXSMFore, take ? 0xFF0000 : 0);
    }
    EXPECT_EQ(Named<QFrame>(&d, "Picture3")->palette().color(QPalette::Window), QColor(Qt::blue));
    d.reject();
    EXPECT_EQ(st.g.DXSMFore, 0xFF0000) << "the colour acts at the click";
}

TEST(SpotsSettings, NodeBoxesSelectTheirFirstThirtyCharactersWhenEntered)
{
    Station st;
    // The name has 36 characters, six more than the limit, so selecting the whole text would
    // differ from the expected first 30.
    const QString host = QStringLiteral("dxcluster.a-rather-long-host.example");
    st.g.TelnetURL = host + QStringLiteral("|7300@Forty^");
    SpotsSettingsDialog d(st.g, std::make_unique<TestSpotsSettingsServices>());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.pages()->selectKey(QStringLiteral("Telnet URLs"));
    QLineEdit *url = Named<QLineEdit>(&d, "Text4");
    QLineEdit *port2 = Named<QLineEdit>(&d, "Text10");
    port2->setText(QStringLiteral("23"));
    // The focus goes to another box first, so that entering the URL box is a real change of focus
    // and triggers the selection.
    port2->setFocus(Qt::TabFocusReason);
    url->setFocus(Qt::TabFocusReason);
    // Qt itself selects the whole text on entering by Tab, so the shorter selection has to be made
    // after that. The wait allows for it to come from a later event.
    EXPECT_TRUE(QTest::qWaitFor([&] { return url->selectedText() == host.left(30); }, 2000))
        << url->selectedText().toStdString();
    port2->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([&] { return port2->selectedText() == QLatin1String("23"); }, 2000))
        << "node 2's port is selected whole";
    d.reject();
}

// Packet Node and My ISP are tidied whenever the focus leaves them, also
// when the box only shows what was stored; OK keeps the tidied text.
TEST(SpotsSettings, PacketNodeAndMyIspAreTidiedWhenTheFocusLeaves)
{
    struct Case
    {
        const char *page, *box;
        // Pointer to the Globals member behind the box, so one loop can set and check different
        // settings.
        QString Globals::*field;
        const char *stored, *typed, *expected;
    };
    const Case cases[] = {
        {"Packet Cluster Commands", "Text37", &Globals::PacketNode, "dxc", "", "DXC"},
        {"Packet Cluster Commands", "Text37", &Globals::PacketNode, "", "k1ttt-2", "K1TTT-2"},
        {"DX Summit URLs", "Text20", &Globals::PingHost, "HTTP://Mail.Example.NET", "",
         "mail.example.net"},
        {"DX Summit URLs", "Text20", &Globals::PingHost, "", "Http://Isp.Example/http://",
         "isp.example/"},
        {"DX Summit URLs", "Text20", &Globals::PingHost, "https://Isp.Example", "",
         "https://isp.example"},
    };
    for (const Case &c : cases) {
        Station st;
        st.g.TelnetURL = QStringLiteral("dxc.example.org|7300");
        st.g.*c.field = QString::fromLatin1(c.stored);
        TestSpotsSettingsServices services;
        services.on.message = st.recordMessages();
        {
            SpotsSettingsDialog d(st.g, std::make_unique<TestSpotsSettingsServices>(services));
            d.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
            d.pages()->selectKey(QString::fromLatin1(c.page));
            QLineEdit *box = Named<QLineEdit>(&d, c.box);
            box->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, 2000)) << c.box;
            // An empty `typed` sends no key at all. Those rows check that merely passing through
            // the box tidies a stored value.
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
            QTest::keyClick(box, Qt::Key_Tab);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !box->hasFocus(); }, 2000)) << c.box;
            EXPECT_EQ(box->text(), QString::fromLatin1(c.expected)) << c.box << " " << c.stored;
            d.accept();
        }
        EXPECT_EQ(st.messages, QStringList());
        EXPECT_EQ(st.g.*c.field, QString::fromLatin1(c.expected)) << c.box << " " << c.stored;
    }
}

// Each node takes two lines: name, URL, Echo, port and login, then the
// login prompt, the password prompt and the password.
TEST(SpotsSettings, EachTelnetNodeTakesTwoLines)
{
    Station st;
    SpotsSettingsDialog d(st.g, std::make_unique<TestSpotsSettingsServices>());
    auto *page = d.findChild<QGroupBox *>(QStringLiteral("Frame15"));
    ASSERT_TRUE(page);
    auto *grid = qobject_cast<QGridLayout *>(page->layout());
    ASSERT_TRUE(grid);
    // Answers row and column in the page's grid, or -1 for both if the widget is missing or not in
    // this grid. The row then fails the comparison with the last line used, so a missing name box
    // is reported rather than crashing.
    const auto cell = [&](const QString &name) {
        QWidget *w = page->findChild<QWidget *>(name);
        int row = -1, column = -1, rows = 0, columns = 0;
        if (w && grid->indexOf(w) >= 0)
            grid->getItemPosition(grid->indexOf(w), &row, &column, &rows, &columns);
        return std::pair{row, column};
    };
    // Per node: the first line left to right, then the second.
    const char *const nodes[4][8] = {
        {"Text6", "Text4", "Check200", "Text5", "Text26", "Text22", "Text303", "Text404"},
        {"Text7", "Text8", "Check201", "Text10", "Text27", "Text23", "Text302", "Text403"},
        {"Text11", "Text12", "Check202", "Text13", "Text28", "Text24", "Text301", "Text402"},
        {"Text14", "Text15", "Check203", "Text21", "Text29", "Text25", "Text30", "Text300"},
    };
    int lastLine = -1;
    for (const auto &node : nodes) {
        const int first = cell(QString::fromLatin1(node[0])).first;
        EXPECT_GT(first, lastLine) << node[0];
        for (int i = 0; i < 8; ++i) {
            const auto [row, column] = cell(QString::fromLatin1(node[i]));
            EXPECT_EQ(row, i < 5 ? first : first + 1) << node[i];
            // Positions 0 and 5 begin a line and have no left neighbour in it. Every other box
            // must stand to the right of the one before.
            if (i != 0 && i != 5) {
                EXPECT_GT(column, cell(QString::fromLatin1(node[i - 1])).second) << node[i];
            }
        }
        // The next node must begin below the second line of this one, which keeps the nodes in
        // order and free of overlap.
        lastLine = first + 1;
    }
}

TEST(SpotsSettings, TooltipsAndHelp)
{
    Station st;
    int helps = 0;
    TestSpotsSettingsServices s;
    s.on.showHelp = [&] { ++helps; };
    SpotsSettingsDialog d(st.g, std::make_unique<TestSpotsSettingsServices>(s));
    const char *const tips[][2] = {{"Text16", "URL for Web Cluster"},
                                   {"Combo9", "TNC communications port"},
                                   {"Text41", "Code to show users"},
                                   {"Text50", "Minumim number of spots retained"}};
    for (const auto &[name, tip] : tips)
        EXPECT_EQ(Named<QWidget>(&d, name)->toolTip(), QLatin1String(tip)) << name;
    d.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Help)->click();
    EXPECT_EQ(helps, 1);
    // The name is more than a label: the pop-up help texts are looked up by the dialog's object
    // name together with that of the control.
    EXPECT_EQ(d.objectName(), QStringLiteral("Form44"));
}

// The controls carry the names and captions the settings pages give them.
TEST(SettingsDialogs, ControlsCarryTheirNamesAndCaptions)
{
    Station st;
    const char *const program[][2] = {
        {"Check3", "Large Buttons"},
        {"Check18", "Navigation"},
        {"Check17", "VHF/UHF Bands"},
        {"Check55", "Live Status"},
        {"Check71", "Show Banner"},
        {"Check69", "Show Weather"},
        {"Check68", "Show Bio and Images"},
        {"Check53", "Show Google Map"},
        {"Check52", "Display Image"},
        {"Option10", "Scale to fit"},
        {"Check39", "Advanced Log"},
        {"Check40", "Hour"},
        {"Check41", "1/2-Hour"},
        {"Option3", "UTC"},
        {"Option4", "Local"},
        {"Option1", "Interactive (full database backup with status and prompts)"},
        {"Option2", "Silent (log only, no status or prompts)"},
        {"Option6", "Interactive (full database backup wiith status and prompts)"},
        {"Option5", "Silent (log only, no status or prompts)"},
        {"CheckBox3", "Stereo Audio"},
        {"CheckBox600", "Send Alert on disconnect"},
        {"Pwd_prot", "Password protect remote control"},
    };
    {
        ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>());
        for (const auto &[name, caption] : program) {
            // QAbstractButton is the common base of check boxes, options and push buttons, so one
            // table can hold all of them.
            auto *b = Named<QAbstractButton>(&d, name);
            ASSERT_NE(b, nullptr) << name;
            EXPECT_EQ(b->text(), QLatin1String(caption)) << name;
        }
        EXPECT_EQ(Named<QWidget>(&d, "Check3")->toolTip(), "Show text on buttons");
    }
    // In this byte order 0xff8000 means red 00, green 80 and blue ff. Read as ordinary RGB it
    // would be orange, so the test tells the two readings apart.
    st.g.DXSMBack = 0xff8000;
    SpotsSettingsDialog d(st.g, std::make_unique<TestSpotsSettingsServices>());
    for (const auto &[name, key] :
         {std::pair{"Text38", "PacketConnect"}, std::pair{"Text39", "PacketDisconnect"},
          std::pair{"Text40", "PacketGetDX"}, std::pair{"Text1", "PacketGetWWV"},
          std::pair{"Text41", "PacketShowUsers"}})
        EXPECT_NE(Named<QLineEdit>(&d, name), nullptr) << key;
    EXPECT_NE(Named<QLineEdit>(&d, "Text48"), nullptr);
    EXPECT_EQ(Named<QPushButton>(&d, "Button1")->text(), "Advanced...");
    // Red in the low byte, as the spot grid reads the value.
    EXPECT_EQ(Named<QWidget>(&d, "Picture4")->palette().color(QPalette::Window),
              QColor(0x00, 0x80, 0xff));
    // Gathers the texts of lists, labels and buttons, so the captions below are found whatever
    // kind of control carries them.
    QStringList texts;
    for (QComboBox *c : d.findChildren<QComboBox *>())
        for (int i = 0; i < c->count(); ++i)
            texts << c->itemText(i);
    for (QLabel *l : d.findChildren<QLabel *>())
        texts << l->text();
    for (QAbstractButton *b : d.findChildren<QAbstractButton *>())
        texts << b->text();
    EXPECT_TRUE(texts.contains("Any continent"));
    EXPECT_TRUE(texts.contains("Note: Sendora spots duplicate those from DX Summit.  Do not use "
                               "both at the same time."));
}

namespace {

// Qt offers no public access to its What's This bubble, so it is recognised among the top-level
// widgets by the name of its private class. Null means that none is visible.
QWidget *ShownWhatsThis()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && QLatin1String(w->metaObject()->className()) == "QWhatsThat")
            return w;
    return nullptr;
}

} // namespace

// What's This? over a control of the settings dialogs shows the control's
// text of the program's topic file; a control without one shows nothing.
TEST(SettingsPopupHelp, WhatsThisShowsTheControlsText)
{
    Station st;
    TestProgramSettingsServices ps;
    ps.on.message = st.recordMessages();
    TestSpotsSettingsServices ss;
    ss.on.message = st.recordMessages();
    // Reads the same topic file as the program, found from the application's folder, so the
    // expected texts are not repeated here.
    const PopupTexts texts =
        PopupTexts::fromFile(PopupTextPath(FindHelpFolder(QCoreApplication::applicationDirPath())));
    ProgramSettingsDialog program(st.g, std::make_unique<TestProgramSettingsServices>(ps));
    SpotsSettingsDialog spots(st.g, std::make_unique<TestSpotsSettingsServices>(ss));
    const struct
    {
        QDialog *dialog;
        const char *withText, *without;
    } cases[] = {{&program, "Check8", "cBIP1"}, {&spots, "Check4", "Label22"}};
    for (const auto &c : cases) {
        c.dialog->show();
        QWidget *control = c.dialog->findChild<QWidget *>(QLatin1String(c.withText));
        ASSERT_NE(control, nullptr) << c.withText;
        const QString text = texts.text(c.dialog->objectName(), QLatin1String(c.withText));
        ASSERT_FALSE(text.isEmpty()) << c.withText;
        EXPECT_EQ(control->whatsThis(), text);
        control->setFocus();
        // Shift+F1 is Qt's key for What's This on the control that has the focus.
        QTest::keyClick(control, Qt::Key_F1, Qt::ShiftModifier);
        EXPECT_NE(ShownWhatsThis(), nullptr) << c.withText;
        // The bubble must be gone before the second half, which expects to find none.
        QWhatsThis::hideText();

        QWidget *plain = c.dialog->findChild<QWidget *>(QLatin1String(c.without));
        ASSERT_NE(plain, nullptr) << c.without;
        EXPECT_TRUE(plain->whatsThis().isEmpty()) << c.without;
        // A label takes no focus, so the help event is built and sent to it directly, with the
        // same point given in local and in screen coordinates.
        QHelpEvent over(QEvent::WhatsThis, QPoint(1, 1), plain->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(plain, &over);
        EXPECT_EQ(ShownWhatsThis(), nullptr) << c.without;
        c.dialog->reject();
    }
}

namespace {

// Every setting as the program holds it and as the file holds it.
QMap<QString, QString> EverySetting(const Globals &g)
{
    QMap<QString, QString> values;
    // The prefixes "global " and "stored " keep apart the value in memory and the one in the file,
    // since both may use the same key.
    for (const SettingKey &k : SettingKeys()) {
        const QString key = QLatin1String(k.key);
        // A secret is held sealed, each time with a new seal: its open text counts.
        values.insert(QStringLiteral("global ") + key,
                      OpenSecret(g, key, GlobalSettingText(g, key)));
    }
    // Serves only to list the keys present in the file. The values are fetched through the
    // program's own store, so they are read the way the program reads them.
    QSettings file(g.Settings->fileName(), QSettings::IniFormat);
    for (const QString &path : file.allKeys()) {
        const QString section = path.section(QLatin1Char('/'), 0, 0);
        // Takes everything after the first slash, so a key that contains a slash itself stays
        // whole.
        const QString key = path.section(QLatin1Char('/'), 1);
        values.insert(QStringLiteral("stored ") + path, g.Settings->get(section, key));
    }
    return values;
}

// Walks the later snapshot only. A new key is compared with an empty text, so one that appears
// with an empty value is no difference, and a key that vanished is not listed.
QStringList Differences(const QMap<QString, QString> &before, const QMap<QString, QString> &after)
{
    QStringList out;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value())
            out << it.key() + QStringLiteral(": \"") + before.value(it.key()) +
                       QStringLiteral("\" -> \"") + it.value() + QLatin1Char('"');
    return out;
}

// Presses the real OK button and waits until the dialog has closed. A failed ASSERT here ends only
// this helper; the calling test goes on with its own checks.
void ClickOk(QDialog &d)
{
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    auto *buttons = d.findChild<QDialogButtonBox *>();
    ASSERT_NE(buttons, nullptr);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&d] { return d.isHidden(); }, 5000));
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

} // namespace

// "Max Hours to Retain Spots" goes into the minutes setting rounded first:
// the rounded minutes decide whether they fit, not the unrounded ones.
TEST(SpotsSettings, MaxHoursStoreTheRoundedMinutesWhenTheyFit)
{
    // Declared before the table because the last row keeps a pointer into this string.
    const std::string huge(400, '9');
    const struct
    {
        // Minutes are hours times 60 in 16 bits. 546.1225 gives 32767.35, which fits once rounded
        // to 32767; 546.1334 gives 32768.004 and does not, so the 60 stays. On the negative side
        // -32768.004 still fits as -32768. 600 hours are 36000 minutes, too many.
        const char *typed;
        qint16 stored;
    } cases[] = {
        {"1.5", 90},      {"600", 60}, {"546.1225", 32767}, {"-546.1334", -32768},
        {"546.1334", 60}, {"many", 0}, {huge.c_str(), 60},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        Station st;
        st.g.TelnetURL = QStringLiteral("dxc.example.org|7300");
        st.g.MaxDaysRetain = 60;
        TestSpotsSettingsServices services;
        services.on.message = st.recordMessages();
        SpotsSettingsDialog d(st.g, std::make_unique<TestSpotsSettingsServices>(services));
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        d.pages()->ShowPage(QStringLiteral("DX Spot Manager List"));
        QLineEdit *hours = Named<QLineEdit>(&d, "Text49");
        ASSERT_TRUE(QTest::qWaitFor([hours] { return hours->isVisible(); }, 5000));
        hours->setFocus();
        // Replaces the text with keys as an operator would. The check after it makes sure that no
        // validator swallowed a character before the conversion is judged.
        QTest::keyClick(hours, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(hours, QLatin1String(c.typed));
        ASSERT_EQ(hours->text(), QLatin1String(c.typed));
        ClickOk(d);
        EXPECT_EQ(st.messages, QStringList());
        EXPECT_EQ(st.g.MaxDaysRetain, c.stored);
    }
}

// The phone-link boxes show their stored choice by its number, as the
// start-up reads it, so OK writes back what the program was doing.
TEST(ProgramSettings, PhoneLinkBoxesShowTheStoredNumberAndOkKeepsIt)
{
    const struct
    {
        // The text is read as a number, so " 1", "1 " and "1.0" tick the box, while "2" does not
        // although it is not zero. OK writes a plain "1" or "0", so a value never stored becomes
        // "0".
        const char *stored; // nullptr: never stored
        bool ticked;
    } cases[] = {{nullptr, false}, {"0", false},  {"1", true},  {" 1", true},
                 {"1 ", true},     {"1.0", true}, {"2", false}, {"abc", false}};
    const char *const boxes[][2] = {{"MobileEnabled", "CheckBox"},
                                    {"MobileDisconnectAlert", "CheckBox600"},
                                    {"MobilePwdProt", "Pwd_prot"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        Station st;
        for (const auto &[key, box] : boxes)
            if (c.stored)
                StoreSetting(*st.g.Settings, QLatin1String(key), QLatin1String(c.stored));
        TestProgramSettingsServices services;
        services.on.message = st.recordMessages();
        ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>(services));
        for (const auto &[key, box] : boxes)
            EXPECT_EQ(Named<QCheckBox>(&d, box)->isChecked(), c.ticked) << key;
        ClickOk(d);
        for (const auto &[key, box] : boxes)
            EXPECT_EQ(StoredSetting(*st.g.Settings, QLatin1String(key)),
                      c.ticked ? QStringLiteral("1") : QStringLiteral("0"))
                << key;
    }
}

// OK pressed on a dialog the operator only looked at changes no setting,
// neither in the program nor in the file.
TEST(SettingsDialogs, OkWithoutAChangeLeavesEverySettingAsItWas)
{
    // A station as it starts on a new computer, its settings saved once.
    Station st;
    MainWindowPlacement placement;
    ASSERT_TRUE(LoadGlobalSettings(*st.g.Settings, st.g, placement));
    // Loading has just replaced the Globals by what an empty store gives, so the call sign is set
    // again before everything is saved.
    st.g.MyCall = QStringLiteral("K1XYZ");
    ASSERT_TRUE(SaveGlobalSettings(*st.g.Settings, st.g, placement));
    // Written one by one beside the full save, so that these phone-link keys are present in the
    // file before the first snapshot is taken.
    const char *const mobileKeys[][2] = {{"MobileEnabled", "0"},
                                         {"MobilePort", "30001"},
                                         {"InternetIP", "k1xyz.example.org"},
                                         {"MobileDisconnectAlert", "1"},
                                         {"MobilePwdProt", "0"},
                                         {"MobilePairingCode", "river-stone-42"},
                                         {"MobileListenAddress", ""},
                                         {"AutoConnect", "N"}};
    for (const auto &[key, value] : mobileKeys)
        SaveSettingNow(st.g, QLatin1String(key), QLatin1String(value));
    {
        SCOPED_TRACE("Program Settings");
        // The snapshot is taken before the dialog is built, so a change made by merely opening it
        // would be caught as well.
        const auto before = EverySetting(st.g);
        TestProgramSettingsServices services;
        services.on.message = st.recordMessages();
        ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>(services));
        ClickOk(d);
        EXPECT_EQ(st.messages, QStringList());
        const QStringList changed = Differences(before, EverySetting(st.g));
        EXPECT_TRUE(changed.isEmpty()) << changed.join(QLatin1Char('\n')).toStdString();
    }
    {
        SCOPED_TRACE("Spots Settings");
        TestSpotsSettingsServices services;
        services.on.message = st.recordMessages();
        // Performs the full save that the program would do at this point. Without it, a value
        // changed in memory could not reach the file, and half of the comparison would have
        // nothing to find.
        services.on.saveAll = [&st, &placement] {
            SaveGlobalSettings(*st.g.Settings, st.g, placement);
        };
        // The first OK writes the node list whole and the closing keys: the
        // one a second look must leave alone.
        {
            SpotsSettingsDialog first(st.g, std::make_unique<TestSpotsSettingsServices>(services));
            ClickOk(first);
        }
        const auto before = EverySetting(st.g);
        SpotsSettingsDialog d(st.g, std::make_unique<TestSpotsSettingsServices>(services));
        ClickOk(d);
        EXPECT_EQ(st.messages, QStringList());
        const QStringList changed = Differences(before, EverySetting(st.g));
        EXPECT_TRUE(changed.isEmpty()) << changed.join(QLatin1Char('\n')).toStdString();
    }
}

// "Internet IP" keeps a name typed there for the phone link; an address
// (a text that begins with a number other than 0) is left for the link to
// look up itself.
TEST(ProgramSettings, InternetIpIsStoredOnlyWhenItIsNoAddress)
{
    const struct
    {
        const char *typed;
        bool stored;
    } cases[] = {{"192.168.1.9", false},
                 {"010.0.0.7", false},
                 {".5.6.7.8", false},
                 {"  k1xyz.example.org ", true},
                 {"0.0.0.0", true},
                 {"ERROR", false},
                 {"", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        Station st;
        SaveSettingNow(st.g, QStringLiteral("InternetIP"), QStringLiteral("before.example.org"));
        TestProgramSettingsServices services;
        services.on.message = st.recordMessages();
        ProgramSettingsDialog d(st.g, std::make_unique<TestProgramSettingsServices>(services));
        d.pages()->selectKey(QStringLiteral("Mobile Ports"));
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        auto *box = Named<QLineEdit>(&d, "MyIP");
        ASSERT_TRUE(box->isVisible());
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, QLatin1String(c.typed));
        ClickOk(d);
        EXPECT_EQ(st.messages, QStringList());
        // Where nothing is stored, the earlier name must still be there; an address never empties
        // the setting.
        EXPECT_EQ(StoredSetting(*st.g.Settings, QStringLiteral("InternetIP")),
                  c.stored ? QString::fromLatin1(c.typed).trimmed()
                           : QStringLiteral("before.example.org"));
    }
}

// The operator's road: "Advanced..." on the Port page, a click on "&Rate",
// typing, and Return for OK. Typed texts are kept as typed: a typed parity
// leaves the letter, a typed rate is no list item it begins.
TEST(SpotsSettings, TncAdvancedOnTheKeysKeepsTypedTextsAndItsRateLabelFocusesTheList)
{
    const struct
    {
        const char *rate, *parity, *baud;
    } cases[] = {{"300", "None", "300"}, {"1", "e", "1"}, {"19200", "even", "19200"}};
    for (const auto &c : cases) {
        Station st;
        st.g.TelnetURL = QStringLiteral("dxc.example.org|7300");
        SpotsSettingsDialog d(st.g, std::make_unique<TestSpotsSettingsServices>());
        // Starts from a letter that none of the rows type. Only "even" matches a list text exactly
        // and changes it to E; "None" with a capital and the single "e" must both leave O.
        d.sTNCParity = QStringLiteral("O");
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        d.pages()->selectKey(QStringLiteral("Packet Cluster Port"));
        bool labelFocused = false, closedByReturn = false;
        const velorin::testing::ModalAnswer<TncPortSettingsDialog> answer(
            [&](TncPortSettingsDialog &advanced) {
                QLabel *rateLabel = nullptr;
                for (QLabel *l : advanced.findChildren<QLabel *>())
                    if (l->text() == QLatin1String("&Rate"))
                        rateLabel = l;
                auto *rate = Named<QComboBox>(&advanced, "Combo3");
                auto *parity = Named<QComboBox>(&advanced, "Combo5");
                // The focus is put elsewhere first, so that finding it on the rate list proves the
                // click on the label moved it.
                parity->setFocus();
                QTest::mouseClick(rateLabel, Qt::LeftButton);
                labelFocused = rate->hasFocus();
                rate->lineEdit()->selectAll();
                QTest::keyClicks(rate->lineEdit(), QLatin1String(c.rate));
                parity->setFocus();
                parity->lineEdit()->selectAll();
                QTest::keyClicks(parity->lineEdit(), QLatin1String(c.parity));
                // Return is pressed inside the text box, where it must reach the default button
                // and close the dialog with the typed texts.
                QTest::keyClick(parity->lineEdit(), Qt::Key_Return);
                closedByReturn = !advanced.isVisible();
                // If Return did not close it, the dialog is rejected by hand; otherwise the click
                // on the button below would never return.
                if (!closedByReturn)
                    advanced.reject();
            });
        Named<QPushButton>(&d, "Button1")->click();
        EXPECT_TRUE(answer.answered());
        EXPECT_TRUE(labelFocused);
        EXPECT_TRUE(closedByReturn);
        EXPECT_EQ(d.sTNCParity,
                  QLatin1String(QLatin1String(c.parity) == QLatin1String("even") ? "E" : "O"))
            << c.parity;
        EXPECT_EQ(d.sTNCBaud, QLatin1String(c.baud));
        d.reject();
    }
}

// The model list shows the stored model, also one the TNC table lacks, and
// OK keeps that model while the operator picks none.
TEST(SpotsSettings, ModelListShowsTheStoredModelEvenWhenTheTableLacksIt)
{
    const QStringList table{"PK-232", "KPC-2", "Tiny-2", "Generic 9600", "Generic 1200"};
    TestSpotsSettingsServices s;
    s.on.tnc.size = [&] { return int(table.size()); };
    // The table counts its rows from 1 and holds the model's name in field 1. Other fields and
    // rows outside the table answer an empty text.
    s.on.tnc.data = [&](int row, int field) {
        return field == 1 && row >= 1 && row <= table.size() ? table[row - 1] : QString();
    };
    const struct
    {
        const char *stored;
        int index;
    } cases[] = {{"PK-232", 1}, {"none", 0}, {"KAM-XL", -1}};
    for (const auto &c : cases) {
        Station st;
        st.g.TelnetURL = QStringLiteral("node.example|7300@Node^");
        st.g.TNCModel = QLatin1String(c.stored);
        // Each Station keeps its own messages, so the hook is set anew for every round, before the
        // services are copied into the dialog.
        s.on.message = st.recordMessages();
        {
            SpotsSettingsDialog d(st.g, std::make_unique<TestSpotsSettingsServices>(s));
            auto *model = d.findChild<QComboBox *>(QStringLiteral("Combo3"));
            ASSERT_NE(model, nullptr);
            // Five models of the table and "none" in front of them. That shifts nothing for the
            // models, since table row 1 is also item 1 of the list.
            EXPECT_EQ(model->count(), 6);
            EXPECT_EQ(model->currentIndex(), c.index) << c.stored;
            // With no item chosen the list draws the stored name.
            if (c.index < 0)
                EXPECT_EQ(model->placeholderText(), QLatin1String(c.stored));
            else
                EXPECT_EQ(model->currentText(), QLatin1String(c.stored));
            d.accept();
        }
        EXPECT_TRUE(st.messages.isEmpty()) << st.messages.join(QLatin1Char('|')).toStdString();
        // A model that the table lacks leaves the list without a current item. OK must take that
        // as "nothing picked" and keep the stored name, not clear it or change it to "none".
        EXPECT_EQ(st.g.TNCModel, QLatin1String(c.stored));
    }
}
