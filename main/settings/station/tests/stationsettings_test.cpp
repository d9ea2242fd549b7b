/*
 * Runs the station settings dialog frmOptions against real settings, band plan and logbook files
 * in a temporary folder. The fixture fills those files and the process-wide globals, and its links
 * object records messages, prompts and radio updates in fixture members. A test finds widgets by
 * object name, fills them, presses or calls what the operator would, then compares globals, store,
 * ini text and databases. A dialog gets a copy of the links when it is made, so a hook must be set
 * before that. Tests of focus show and activate the window first, because Qt gives keyboard focus
 * to widgets of an active window.
 */
#include "main/settings/station/stationsettings.h"

#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/mailclient.h"
#include "main/core/settingsstore.h"
#include "main/core/tests/tinysmtpserver.h"
#include "main/core/tests/tlssmtpserver.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "testsupport/doubleclick.h"
#include "testsupport/modalanswer.h"
#include "testsupport/tempfolder.h"
#include "testsupport/waitfor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::station;
using velorin::testing::TinySmtpServer;

namespace {

// The links as the test sets them; an empty one does nothing, and the
// operator's boxes come up as dialogs.
struct TestStationSettingsLinks final : StationSettingsLinks
{
    // The hooks sit in a member of their own so that they can bear the names of the virtual
    // methods that call them: on.cqZone beside cqZone(). Copying the links copies the
    // std::function objects; a lambda that captured a local by reference still refers to that same
    // local, which must therefore outlive the dialog.
    struct
    {
        std::function<QString(const QVariant &longitude, const QVariant &latitude)> gridLocator;
        std::function<QString(const QString &call)> cqZone;
        std::function<QString(const QString &call)> ituZone;
        std::function<void(const QString &user, const QString &password)> setEqslParms;
        std::function<void()> initPellum;
        std::function<void(const RadioStationSettings &)> tellRadio;
        std::function<bool()> saveGlobalSettings;
        std::function<void()> markClockPane;
        std::function<void(const QString &address)> postToService;
        std::function<void(const QString &topic)> showHelp;
        std::function<QList<QObject *>()> digitalWindows;
        // The parent widget is not passed on, so a test sees the icon, title, text and buttons of
        // a box but not the window it belongs to.
        std::function<QMessageBox::StandardButton(QMessageBox::Icon, const QString &title,
                                                  const QString &text,
                                                  QMessageBox::StandardButtons)>
            message;
        std::function<std::optional<QString>(const QString &prompt, const QString &preset)> askText;
        std::function<QString(const QString &title, const QString &folder, const QString &filter)>
            openFile;
        std::function<std::optional<QString>(const QString &current, QWidget *parent)>
            askQrzPassword;
    } on;
    QString gridLocator(const QVariant &longitude, const QVariant &latitude) override
    {
        // Calling an empty std::function throws std::bad_function_call, so the hook is tested
        // before the call; without one the answer is a null string.
        return on.gridLocator ? on.gridLocator(longitude, latitude) : QString();
    }
    QString cqZone(const QString &call) override { return on.cqZone ? on.cqZone(call) : QString(); }
    QString ituZone(const QString &call) override
    {
        return on.ituZone ? on.ituZone(call) : QString();
    }
    void setEqslParms(const QString &user, const QString &password) override
    {
        if (on.setEqslParms)
            on.setEqslParms(user, password);
    }
    void initPellum() override
    {
        if (on.initPellum)
            on.initPellum();
    }
    void tellRadio(const RadioStationSettings &settings) override
    {
        if (on.tellRadio)
            on.tellRadio(settings);
    }
    bool saveGlobalSettings() override
    {
        // Without a hook the save counts as done although nothing is written. The fixture
        // therefore sets a hook that really saves, since many tests read the store afterwards.
        return on.saveGlobalSettings ? on.saveGlobalSettings() : true;
    }
    void markClockPane() override
    {
        if (on.markClockPane)
            on.markClockPane();
    }
    // The presence of the hook is itself the answer: a test takes the web service away by leaving
    // on.postToService empty, and an empty lambda is enough to make the service available.
    bool canPostToService() override { return bool(on.postToService); }
    void postToService(const QString &address) override
    {
        if (on.postToService)
            on.postToService(address);
    }
    void showHelp(const QString &topic) override
    {
        if (on.showHelp)
            on.showHelp(topic);
    }
    QList<QObject *> digitalWindows() override
    {
        return on.digitalWindows ? on.digitalWindows() : QList<QObject *>();
    }
    QMessageBox::StandardButton message(QWidget *parent, QMessageBox::Icon icon,
                                        const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons) override
    {
        // With no hook the base class puts up its own box, which waits for an answer. A test that
        // clears this hook has to see to it that the box is answered, as the last test does with
        // EveryMessageAccepted.
        return on.message ? on.message(icon, title, text, buttons)
                          : StationSettingsLinks::message(parent, icon, title, text, buttons);
    }
    std::optional<QString> askText(QWidget *parent, const QString &prompt,
                                   const QString &preset) override
    {
        return on.askText ? on.askText(prompt, preset)
                          : StationSettingsLinks::askText(parent, prompt, preset);
    }
    QString openFile(QWidget *parent, const QString &title, const QString &folder,
                     const QString &filter) override
    {
        return on.openFile ? on.openFile(title, folder, filter)
                           : StationSettingsLinks::openFile(parent, title, folder, filter);
    }
    std::optional<QString> askQrzPassword(const QString &current, QWidget *parent) override
    {
        // Here a missing hook counts as a cancelled prompt, unlike message, askText and openFile,
        // which fall back to the base class.
        return on.askQrzPassword ? on.askQrzPassword(current, parent) : std::nullopt;
    }
};

// A first start: an empty settings file, a band plan with three modes and
// two ZIP codes, a logbook with the logs "Main" and "Main2".
class StationSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Globals &g = globals();
        // The globals are shared by the whole process, so they are put back to their initial state
        // before anything is filled in; values set by an earlier test would otherwise show up as
        // stored settings.
        g = Globals{};
        g.DataPath = folder.path();
        InitGlobals(g);
        store = std::make_shared<SettingsStore>(folder.file(QStringLiteral("Velorin.ini")),
                                                platform::DataProtection::Backend::KeyFileOnly);
        g.Settings = store;
        MainWindowPlacement placement;
        LoadGlobalSettings(*store, g, placement);
        // The database paths are set after the load, so that they hold whatever the load from the
        // settings file puts into the globals.
        g.BandPlanDb = folder.file(QStringLiteral("BandPlan.db"));
        g.Log.setPath(folder.file(QStringLiteral("Logbook.db")));
        // The bias counts minutes: 420 / 60 = 7 hours behind UTC.
        g.TimeZone.take({.name = QStringLiteral("EST"), .bias = 420}); // keeps UTC-7
        {
            // The block closes this connection before a dialog opens the band plan. The query is
            // declared after the connection and so is destroyed first, as Qt requires of a query
            // and its database.
            DbConnection c(g.BandPlanDb, DbConnection::Mode::CreateIfMissing);
            QSqlQuery q(c.db());
            // Two rows are there for the edge cases. The third mode has no short name and has to
            // disappear from the list; ZIP 90210 exists but has an empty longitude, so it is found
            // without giving a position. The zip column is an INTEGER, which is why 06111 is kept
            // as 6111.
            for (const char *sql :
                 {"CREATE TABLE modes (short VARCHAR(20), adifmode VARCHAR(20), modes "
                  "VARCHAR(50), notes LONGTEXT, awardname VARCHAR(20))",
                  "INSERT INTO modes VALUES ('CW', 'CW', 'Morse', NULL, 'CW')",
                  "INSERT INTO modes VALUES ('USB', 'SSB', 'Upper side band', 'phone', 'PHONE')",
                  "INSERT INTO modes VALUES (NULL, 'XX', 'broken', NULL, NULL)",
                  "INSERT INTO modes VALUES ('RTTY', 'RTTY', 'Teletype', NULL, 'DIGITAL')",
                  "CREATE TABLE zipcodes (zip INTEGER, latitude VARCHAR(12), longitude "
                  "VARCHAR(12))",
                  "INSERT INTO zipcodes VALUES (6111, '41.6885', '72.7310')",
                  "INSERT INTO zipcodes VALUES (90210, '34.1030', '')"})
                EXPECT_TRUE(q.exec(QString::fromLatin1(sql))) << sql;
        }
        // A fatal failure in SetUp keeps GoogleTest from running the test body, which could do
        // nothing useful without a logbook; TearDown still runs.
        ASSERT_TRUE(CreateEmptyLogbook(g.Log.path()));
        DbConnection c(g.Log.path());
        QSqlQuery q(c.db());
        // The new logbook already holds "Main", flagged for All Logs. The second name begins with
        // the first one, so a comparison by prefix or substring would select the wrong log and be
        // noticed.
        EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO LogList (Log_Name, log_style, AllLogs) "
                                          "VALUES ('Main2', 'All Fields', 0)")));
        // Boxes are kept in order as "title: text". The lambda holds the fixture pointer and reads
        // answer at the time of the call, so a test can change the answer while its dialog is
        // open.
        links.on.message = [this](QMessageBox::Icon, const QString &title, const QString &text,
                                  QMessageBox::StandardButtons) {
            messages << title + QStringLiteral(": ") + text;
            return answer;
        };
        // The reply is whatever typed holds when the prompt comes up; the preset offered by the
        // dialog is dropped and not checked.
        links.on.askText = [this](const QString &prompt, const QString &) {
            prompts << prompt;
            return typed;
        };
        // The made-up locator shows both arguments and their order: longitude -72.7 and latitude
        // 41.7 give "-72.7/41.7". A swap of the two would be visible in the label.
        links.on.gridLocator = [](const QVariant &lon, const QVariant &lat) {
            return lon.toString() + QLatin1Char('/') + lat.toString();
        };
        // A call that starts with a capital K is placed in a zone; others, such as XX9XX, get the
        // text "not found". The dialog shows that text in its boxes but must not store it. The
        // comparison is case-sensitive, so the call has to be in upper case to be placed.
        links.on.cqZone = [](const QString &call) {
            return call.startsWith(QLatin1Char('K')) ? QStringLiteral("05")
                                                     : QStringLiteral("not found");
        };
        links.on.ituZone = [](const QString &call) {
            return call.startsWith(QLatin1Char('K')) ? QStringLiteral("08")
                                                     : QStringLiteral("not found");
        };
        links.on.tellRadio = [this](const RadioStationSettings &r) { radio << r; };
        links.on.initPellum = [this] { ++pellumInits; };
        links.on.setEqslParms = [this](const QString &u, const QString &p) { eqsl = u + '|' + p; };
        // Saves the globals for real, so that what OK did can be read back from the store and the
        // ini file. The window placement plays no part in these tests and is left at its defaults.
        links.on.saveGlobalSettings = [this] {
            return SaveGlobalSettings(*store, globals(), MainWindowPlacement{});
        };
    }

    // Resetting the globals also gives up their share of the settings store, so the next test does
    // not meet a store whose folder has gone.
    void TearDown() override { globals() = Globals{}; }

    // The window shown and active on one of its pages.
    std::unique_ptr<frmOptions> shownOnPage(const char *page)
    {
        // Hands the dialog its own copy of the links; later changes to on do not reach it, while
        // changes to fixture members the lambdas read, such as typed, do.
        auto d = std::make_unique<frmOptions>(globals(),
                                              std::make_unique<TestStationSettingsLinks>(links));
        d->show();
        // Activation is granted by the window system and arrives later as an event, so it is
        // awaited before the page is chosen. EXPECT is used because the ASSERT macros return
        // without a value and do not compile in a function that returns one.
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get())) << page;
        d->ShowSettingsPage(QLatin1String(page));
        return d;
    }
    // The focus may move only after events have been handled, and not at all in a window that is
    // not active. The wait lets up to five seconds pass and returns false if the box still has no
    // focus.
    static bool focusIn(QWidget *box)
    {
        box->setFocus();
        return QTest::qWaitFor([&] { return box->hasFocus(); }, 5000);
    }

    // The type is part of the search: a widget of that name but of another class counts as
    // missing. The failure is reported before null is returned, so the name that was not found is
    // in the log whatever the caller does next.
    template <typename T> T *find(frmOptions &d, const char *name)
    {
        T *w = d.findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The pages are group boxes whose titles equal the page keys. For a node without a page of its
    // own the current widget is no group box, the cast gives null and the result is empty.
    QString shownPage(frmOptions &d)
    {
        auto *stack = d.findChild<QStackedWidget *>();
        QWidget *page = stack->currentWidget();
        auto *box = qobject_cast<QGroupBox *>(page);
        return box ? box->title() : QString();
    }
    // Reads the file itself and not through the store, so that a test can tell whether a password
    // was written in plain text.
    QString iniText() { return QString::fromUtf8(folder.readFile(QStringLiteral("Velorin.ini"))); }

    // Members are destroyed in reverse order, so the folder declared first goes last, after the
    // store that works on a file in it.
    velorin::testing::TempFolder folder;
    std::shared_ptr<SettingsStore> store;
    TestStationSettingsLinks links;
    QStringList messages, prompts;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    // Empty stands for a prompt left without a reply. The value stays until a test changes it, so
    // two prompts in a row get the same text.
    std::optional<QString> typed;
    QList<RadioStationSettings> radio;
    int pellumInits = 0;
    QString eqsl;
};

} // namespace

// Follows OK through all its targets: globals, radio, eQSL, ini file, store and logbook. The
// dialog lives in an inner block because SettingsDialogOpen has to be true while it exists and
// false once it is destroyed.
TEST_F(StationSettings, FirstStartTypedValuesAreStoredAndPassedOn)
{
    Globals &g = globals();
    {
        frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
        EXPECT_TRUE(g.SettingsDialogOpen);
        EXPECT_EQ(shownPage(d), QStringLiteral("Station Call"));
        EXPECT_EQ(d.currentPageKey(), QStringLiteral("Station Call"));
        find<QLineEdit>(d, "Text1")->setText(QStringLiteral("k1abc"));
        // The blanks around the name are taken off before it is stored; the ini file must hold
        // "Ann Op".
        find<QLineEdit>(d, "Text2")->setText(QStringLiteral(" Ann Op "));
        // A decimal comma is accepted and turned into a point, so "41,7" is stored as 41.7.
        find<QLineEdit>(d, "Text7")->setText(QStringLiteral("41,7"));
        find<QLineEdit>(d, "Text6")->setText(QStringLiteral("-72.7"));
        find<QLineEdit>(d, "Text33")->setText(QStringLiteral("k1abc"));
        find<QLineEdit>(d, "Text37")->setText(QStringLiteral("eq5ecret"));
        find<QLineEdit>(d, "Text201")->setText(QStringLiteral("ma1lsecret"));
        find<QLineEdit>(d, "Pwd2")->setText(QStringLiteral("qrz5ecret"));
        // OK refuses an empty choice for All Logs, which is why tests that expect it to succeed
        // select a log first. The list box sits on a page that is not shown; widgets of other
        // pages can be filled all the same.
        find<QListWidget>(d, "List2")->item(0)->setSelected(true);
        EXPECT_TRUE(d.Apply());
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_FALSE(g.SettingsDialogOpen);
    EXPECT_EQ(g.MyCall, QStringLiteral("K1ABC"));
    EXPECT_EQ(g.MyLatitude.toString(), QStringLiteral("41.7"));
    // A first position counts as a new one, so the map has to be drawn again.
    EXPECT_TRUE(g.Map.drawNewMap());
    ASSERT_EQ(radio.size(), 1);
    EXPECT_EQ(radio[0].myCall, QStringLiteral("K1ABC"));
    EXPECT_EQ(radio[0].serialNumber, QStringLiteral("001")); // counter 1, length 3
    EXPECT_EQ(pellumInits, 1);
    // The eQSL user keeps the letters as typed, k1abc, although the same text in the call box
    // became K1ABC.
    EXPECT_EQ(eqsl, QStringLiteral("k1abc|eq5ecret"));

    const QString ini = iniText();
    EXPECT_TRUE(ini.contains(QStringLiteral("MyCall=K1ABC")));
    EXPECT_TRUE(ini.contains(QStringLiteral("MyName=Ann Op")));
    EXPECT_TRUE(ini.contains(QStringLiteral("MyLatitude=41.7")));
    EXPECT_TRUE(ini.contains(QStringLiteral("MyLongitude=-72.7")));
    EXPECT_TRUE(ini.contains(QStringLiteral("AllLogSelected=Main")));
    // None of the three passwords may be readable in the file, yet the store has to give the two
    // checked below back as typed. Both halves are needed: a password that was simply lost would
    // pass the first check.
    for (const char *secret : {"eq5ecret", "ma1lsecret", "qrz5ecret"})
        EXPECT_FALSE(ini.contains(QLatin1String(secret))) << secret;
    EXPECT_EQ(store->get(QStringLiteral("Settings"), QStringLiteral("eMailPassword")),
              QStringLiteral("ma1lsecret"));
    EXPECT_EQ(store->get(QStringLiteral("Settings"), QStringLiteral("QRZPassword")),
              QStringLiteral("qrz5ecret"));

    // OK also writes to the logbook: the selected log keeps its All Logs flag and has the call and
    // the operator's name filled in, the other stays unflagged. Ordering by rowid puts "Main",
    // made together with the logbook, before "Main2".
    DbConnection c(g.Log.path());
    QSqlQuery q(c.db());
    ASSERT_TRUE(q.exec(
        QStringLiteral("SELECT log_name, AllLogs, Operator, Logname FROM LogList ORDER BY rowid")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Main"));
    EXPECT_TRUE(q.value(1).toBool());
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("K1ABC"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("Ann Op"));
    ASSERT_TRUE(q.next());
    EXPECT_FALSE(q.value(1).toBool());
}

// The Time Offset page's time-server group: the server the Tuner asks and
// the three times it does, kept by OK and shown again at the next opening.
// A button the keyboard reached takes Enter as it takes Space; Enter in a
// box presses none.
TEST_F(StationSettings, EnterPressesTheFocusedButtonOnly)
{
    const auto d = shownOnPage("Station Call");
    find<QLineEdit>(*d, "Text1")->setText(QStringLiteral("k1abc"));
    find<QListWidget>(*d, "List2")->item(0)->setSelected(true);
    // Return in a line edit must leave the dialog open. If it reached a default button, an
    // operator ending an entry with Return would close the window with the rest still to be filled
    // in.
    auto *name = find<QLineEdit>(*d, "Text2");
    ASSERT_TRUE(focusIn(name));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(d->isVisible()) << "Enter in a box";
    // With the focus on the OK button the same key acts as a press: the dialog closes as accepted
    // and the call typed above is stored in upper case.
    auto *ok = find<QPushButton>(*d, "Button2");
    ASSERT_TRUE(focusIn(ok));
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), int(QDialog::Accepted));
    EXPECT_EQ(globals().MyCall, QStringLiteral("K1ABC"));
}

// Opens the dialog twice on the same store. The first opening stores a server and two of the three
// times; the second has to show them again and then drops its own edits with Cancel.
TEST_F(StationSettings, TheTimeServerGroupEditsTheServerAndItsTimes)
{
    Globals &g = globals();
    g.MyCall = QStringLiteral("K1ABC");
    {
        frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links),
                     QStringLiteral("Time Offset"));
        EXPECT_EQ(shownPage(d), QStringLiteral("Time Offset"));
        // With nothing stored the box is really empty and the usual server appears only as its
        // placeholder, so an untouched box is not taken for a typed name.
        EXPECT_TRUE(find<QLineEdit>(d, "TextTimeServer")->text().isEmpty());
        EXPECT_EQ(find<QLineEdit>(d, "TextTimeServer")->placeholderText(),
                  QStringLiteral("pool.ntp.org"));
        for (const char *box : {"CheckTimeSync", "CheckTimeAtStartup", "CheckTimeAtBeacon"})
            EXPECT_FALSE(find<QCheckBox>(d, box)->isChecked()) << box;
        // The name is stored without the blanks around it; a blank left in would not resolve as a
        // host.
        find<QLineEdit>(d, "TextTimeServer")->setText(QStringLiteral(" time.example.org "));
        find<QCheckBox>(d, "CheckTimeSync")->setChecked(true);
        find<QCheckBox>(d, "CheckTimeAtBeacon")->setChecked(true);
        // The position is filled in although another page is shown, since the controls of all
        // pages used here exist from the dialog's construction on.
        find<QLineEdit>(d, "Text7")->setText(QStringLiteral("41.7"));
        find<QLineEdit>(d, "Text6")->setText(QStringLiteral("-72.7"));
        find<QListWidget>(d, "List2")->item(0)->setSelected(true);
        EXPECT_TRUE(d.Apply()) << messages.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(store->get(QStringLiteral("Settings"), QStringLiteral("TimeServer")),
              QStringLiteral("time.example.org"));
    EXPECT_TRUE(g.TimeAutoUpdate);
    // The box between the two ticked ones was left alone. Its flag staying false shows that the
    // three boxes are not mixed up with one another.
    EXPECT_FALSE(g.TimeAtStartup);
    EXPECT_TRUE(g.TimeAtBeacon);
    EXPECT_TRUE(iniText().contains(QStringLiteral("TimeAtBeacon=True"))) << iniText().toStdString();
    {
        frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
        EXPECT_EQ(find<QLineEdit>(d, "TextTimeServer")->text(), QStringLiteral("time.example.org"));
        EXPECT_TRUE(find<QCheckBox>(d, "CheckTimeSync")->isChecked());
        EXPECT_TRUE(find<QCheckBox>(d, "CheckTimeAtBeacon")->isChecked());
        // Cancel keeps what was stored.
        find<QLineEdit>(d, "TextTimeServer")->clear();
        find<QCheckBox>(d, "CheckTimeAtBeacon")->setChecked(false);
        d.reject();
    }
    // The cleared server box and the unticked beacon box of the second opening must have reached
    // neither the store nor the globals.
    EXPECT_EQ(store->get(QStringLiteral("Settings"), QStringLiteral("TimeServer")),
              QStringLiteral("time.example.org"));
    EXPECT_TRUE(g.TimeAtBeacon);
}

TEST_F(StationSettings, AGridSquareAloneGivesThePosition)
{
    Globals &g = globals();
    frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
    find<QLineEdit>(d, "Text1")->setText(QStringLiteral("DL1ABC"));
    // JO62 stands for the centre of its square. Longitude: J is 9, so 9 * 20 - 180 = 0, plus 6 * 2
    // = 12, plus half a square of 2 degrees gives 13. Latitude: O is 14, so 14 * 10 - 90 = 50,
    // plus 2, plus half a degree gives 52.5. The position is derived because both position boxes
    // are empty.
    find<QLineEdit>(d, "Text38")->setText(QStringLiteral("JO62"));
    find<QLineEdit>(d, "Text7")->clear();
    find<QLineEdit>(d, "Text6")->clear();
    find<QListWidget>(d, "List2")->item(0)->setSelected(true);
    EXPECT_TRUE(d.Apply());
    EXPECT_EQ(g.MyLatitude.toString(), QStringLiteral("52.500000"));
    EXPECT_EQ(g.MyLongitude.toString(), QStringLiteral("13.000000"));
    EXPECT_TRUE(iniText().contains(QStringLiteral("MyLatitude=52.5")));
}

TEST_F(StationSettings, FirstPageFollowsTheRequests)
{
    Globals &g = globals();
    // The order of precedence: a named page wins, even over the RTTY request; the request decides
    // when no name is given; with neither, the dialog starts on Station Call. A name that no node
    // carries gives an empty page and an empty key instead of falling back to the first page.
    const struct
    {
        const char *panel;
        bool rtty;
        const char *page;
        const char *node;
    } cases[] = {
        {"Log All Logs", false, "Log All Logs", "Log All Logs"},
        {"Radio A Log Name", false, "", ""},
        {"CW Macros", false, "CW Macros", "CW Macros"},
        {"", false, "Station Call", "Station Call"},
        {"CW Macros", true, "CW Macros", "CW Macros"},
        {"", true, "Modes RTTY Options", "Modes RTTY Options"},
        {"Callbook US", true, "Callbook US", "Callbook US"},
    };
    for (const auto &c : cases) {
        g.DigitalMode->setRttyOptionsPage(c.rtty);
        frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links),
                     QString::fromLatin1(c.panel));
        EXPECT_EQ(shownPage(d), QString::fromLatin1(c.page)) << c.panel;
        EXPECT_EQ(d.currentPageKey(), QString::fromLatin1(c.node)) << c.panel;
        // Opening the dialog reads the RTTY request but leaves it set; clearing it is not the
        // dialog's business.
        EXPECT_EQ(g.DigitalMode->rttyOptionsPage(), c.rtty);
    }
    // Group nodes without a page of their own empty the page area.
    frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
    auto *tree = find<QTreeWidget>(d, "TreeV");
    int pages = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *group = tree->topLevelItem(i);
        tree->setCurrentItem(group);
        // A top-level node without children is a page itself; one with children is a heading, and
        // choosing it has to leave the page area without a group box. The count takes the node in
        // the first case and its children in the second.
        const bool ownPage = group->childCount() == 0;
        EXPECT_EQ(shownPage(d), ownPage ? group->text(0) : QString())
            << group->text(0).toStdString();
        pages += ownPage ? 1 : group->childCount();
    }
    // A page added to the tree, or taken out of it, changes this number.
    EXPECT_EQ(pages, 22);
}

// Help opens the page F1 opens for the node chosen in the tree.
TEST_F(StationSettings, HelpOpensThePageOfTheChosenNode)
{
    QStringList topics;
    // The list is declared before the dialog and captured by reference, so it is still there
    // whenever the dialog's copy of the hook is called.
    links.on.showHelp = [&topics](const QString &topic) { topics << topic; };
    frmOptions d(globals(), std::make_unique<TestStationSettingsLinks>(links));
    auto *tree = find<QTreeWidget>(d, "TreeV");
    auto *help = find<QPushButton>(d, "cmdHelp");
    const struct
    {
        const char *node, *topic;
    } cases[] = {
        {"CW Hang", "::/Configuring_Velorin.htm#Code"},
        {"Callbook US", "::/Callsign_Lookup.htm"},
        {"eQSL/Club Log", "::/Configuring_Velorin.htm#eQSL"},
        {"Log", "::/Configuring_Velorin.htm#Logging"},
    };
    for (const auto &c : cases) {
        // Nodes are looked up by the key in their user data and not by caption, because the two
        // differ: the node of the page "Station Call" is captioned "Call".
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == QLatin1String(c.node))
                tree->setCurrentItem(*it);
        ASSERT_EQ(d.currentPageKey(), QLatin1String(c.node));
        help->click();
        // value() gives an empty string for an index of -1, so a click that opened no help fails
        // the comparison instead of reading outside the list.
        EXPECT_EQ(topics.value(topics.size() - 1), QLatin1String(c.topic)) << c.node;
    }
    // One topic for each of the four clicks: choosing a node must not open help by itself.
    EXPECT_EQ(topics.size(), 4);
}

// Shown, the tree takes the focus; a start key no node carries still
// leaves no node chosen, and Help opens the dialog's general page.
TEST_F(StationSettings, HelpOfAShownDialogFollowsTheStartKey)
{
    QStringList topics;
    links.on.showHelp = [&topics](const QString &topic) { topics << topic; };
    const struct
    {
        const char *panel, *node, *topic;
    } cases[] = {
        {"Radio A Log Name", "", "::/Configuring_Velorin.htm"},
        {"Log All Logs", "Log All Logs", "::/Configuring_Velorin.htm#Logging"},
    };
    for (const auto &c : cases) {
        frmOptions d(globals(), std::make_unique<TestStationSettingsLinks>(links),
                     QString::fromLatin1(c.panel));
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d)) << c.panel;
        auto *tree = find<QTreeWidget>(d, "TreeV");
        // A Qt item view that receives the focus without a current item may choose one by itself.
        // The key is therefore checked after the focus has arrived, when such a choice would have
        // replaced the empty start.
        ASSERT_TRUE(QTest::qWaitFor([&] { return tree->hasFocus(); }, 5000)) << c.panel;
        EXPECT_EQ(d.currentPageKey(), QLatin1String(c.node)) << c.panel;
        EXPECT_EQ(shownPage(d), QLatin1String(c.node)) << c.panel;
        find<QPushButton>(d, "cmdHelp")->click();
        EXPECT_EQ(topics.value(topics.size() - 1), QLatin1String(c.topic)) << c.panel;
    }
    EXPECT_EQ(topics.size(), 2);
}

TEST_F(StationSettings, LeaveChecksRefuseAndUpperCase)
{
    frmOptions d(globals(), std::make_unique<TestStationSettingsLinks>(links));
    // The limits belong to the range: -180 passes while 180.5 and 91 do not. Text that is no
    // number gets a message of its own, and a decimal comma as in "45,5" is accepted. The two
    // calls show that a blank inside is refused, while k1abc goes through and is changed to upper
    // case.
    const struct
    {
        const char *box;
        const char *text;
        // True means that the text is refused and the focus is to stay in the box; this is also
        // what the Validate methods return.
        bool stays;
        const char *message;
    } cases[] = {
        {"Text1", "k1 abc", true, "Velorin Error: Spaces not allowed in call."},
        {"Text1", "k1abc", false, nullptr},
        {"Text7", "91", true, "Error: Latitude must be between -90 and 90 degrees"},
        {"Text7", "abc", true, "Velorin: Please use Decimal Latitude."},
        {"Text7", "45,5", false, nullptr},
        {"Text6", "-180", false, nullptr},
        {"Text6", "180.5", true, "Error: Longitude must be between -180 and 180 degrees"},
    };
    for (const auto &c : cases) {
        messages.clear();
        find<QLineEdit>(d, c.box)->setText(QString::fromLatin1(c.text));
        const QString box = QLatin1String(c.box);
        // The Validate methods are called directly, so the outcome does not depend on the window
        // being active or on the focus moving.
        const bool stays = box == QLatin1String("Text1")   ? d.Text1_Validate()
                           : box == QLatin1String("Text7") ? d.Text7_Validate()
                                                           : d.Text6_Validate();
        EXPECT_EQ(stays, c.stays) << c.text;
        EXPECT_EQ(messages, c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList())
            << c.text;
    }
    EXPECT_EQ(find<QLineEdit>(d, "Text1")->text(), QStringLiteral("K1ABC"));
    // A refused box stops OK, and nothing is changed.
    find<QLineEdit>(d, "Text7")->setText(QStringLiteral("91"));
    find<QLineEdit>(d, "Text2")->setText(QStringLiteral("Changed"));
    EXPECT_FALSE(d.Apply());
    // The name was valid and was typed before OK was refused for the latitude. Its absence from
    // the globals, and the untouched radio list, show that the checks run before the first value
    // is stored.
    EXPECT_TRUE(globals().MyName.isEmpty());
    EXPECT_TRUE(radio.isEmpty());
}

// A refused box keeps the focus whatever the operator reaches for: another
// box of its page, or another page in the tree; a box it reaches is not
// checked when the focus goes back.
TEST_F(StationSettings, ARefusedBoxKeepsTheFocusAndItsPage)
{
    frmOptions d(globals(), std::make_unique<TestStationSettingsLinks>(links));
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    auto *tree = find<QTreeWidget>(d, "TreeV");
    // Gives null for a caption the tree does not have. The loop below uses that to tell the two
    // kinds of target apart: "Address" and "E-mail" are nodes, "Text38" is not and is looked up as
    // a box.
    const auto item = [&](const char *caption) {
        return tree->findItems(QLatin1String(caption), Qt::MatchExactly | Qt::MatchRecursive)
            .value(0);
    };
    const struct
    {
        const char *node;
        const char *page;
        const char *box;
        const char *text;
        const char *message;
        const char *reached; // a box of the same page, or a node of the tree
    } cases[] = {
        {"Call", "Station Call", "Text1", "k1 abc", "Velorin Error: Spaces not allowed in call.",
         "Address"},
        {"Location", "Station Location", "Text7", "91",
         "Error: Latitude must be between -90 and 90 degrees", "E-mail"},
        {"Location", "Station Location", "Text6", "180.5",
         "Error: Longitude must be between -180 and 180 degrees", "Text38"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        tree->setCurrentItem(item(c.node));
        ASSERT_EQ(shownPage(d), QLatin1String(c.page));
        auto *edit = find<QLineEdit>(d, c.box);
        edit->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 5000));
        // Selecting everything makes the keys replace what the box held rather than add to it.
        edit->selectAll();
        QTest::keyClicks(edit, QLatin1String(c.text));
        messages.clear();
        if (QTreeWidgetItem *node = item(c.reached)) {
            // A tree paints its items in the viewport, and the item rectangle is given in the
            // viewport's coordinates, so the click has to go there and not to the tree widget.
            const QRect at = tree->visualItemRect(node);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at.center());
        } else {
            QTest::mouseClick(find<QLineEdit>(d, c.reached), Qt::LeftButton);
        }
        // Exactly one message: a second one would mean that the text was checked again while the
        // focus was on its way back.
        EXPECT_EQ(messages, QStringList{QLatin1String(c.message)});
        EXPECT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 5000));
        EXPECT_EQ(shownPage(d), QLatin1String(c.page));
        // The tree must not have moved on either; its current node and the page shown have to go
        // together after a refused leave.
        EXPECT_EQ(d.currentPageKey(), QLatin1String(c.page));
        // The refused text is taken back so that the next case can leave.
        edit->setText(QLatin1String(c.box) == QLatin1String("Text1") ? QStringLiteral("K1ABC")
                                                                     : QStringLiteral("10"));
    }
    // Tab into a box that holds a refused text as well: the focus going
    // back is no leaving of that box, so it is not checked.
    tree->setCurrentItem(item("Location"));
    auto *longitude = find<QLineEdit>(d, "Text6");
    auto *latitude = find<QLineEdit>(d, "Text7");
    // Both boxes get a refused text before the focus enters the longitude, and the messages are
    // cleared after that, so what is recorded below comes from the Tab key alone. The latitude
    // gets the focus for a moment and loses it again, which must not bring its own message.
    latitude->setText(QStringLiteral("91"));
    longitude->setText(QStringLiteral("180.5"));
    longitude->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return longitude->hasFocus(); }, 5000));
    messages.clear();
    QTest::keyClick(longitude, Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([&] { return longitude->hasFocus(); }, 5000));
    // Whatever the focus going back queued has run.
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    EXPECT_EQ(messages,
              QStringList{QStringLiteral("Error: Longitude must be between -180 and 180 degrees")});
    EXPECT_TRUE(longitude->hasFocus());
    latitude->setText(QStringLiteral("10"));
    longitude->setText(QStringLiteral("10"));
}

// Escape is Cancel: it closes the dialog without checking the box left
// behind, and the next opening skips the checks as after Cancel.
TEST_F(StationSettings, EscapeCancelsWithoutCheckingTheBoxLeft)
{
    // Both roads are run through the same steps so that Escape is held to what the Cancel button
    // does.
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        frmOptions d(globals(), std::make_unique<TestStationSettingsLinks>(links));
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        auto *call = find<QLineEdit>(d, "Text1");
        call->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return call->hasFocus(); }, 5000));
        // This text would be refused on leaving the box. The empty message list at the end shows
        // that closing the dialog did skip the check and did not merely pass it.
        QTest::keyClicks(call, QStringLiteral("k1 abc"));
        messages.clear();
        if (escape)
            QTest::keyClick(call, Qt::Key_Escape);
        else
            QTest::mouseClick(find<QPushButton>(d, "cmdCancel"), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d.isVisible(); }, 5000));
        EXPECT_EQ(d.result(), int(QDialog::Rejected));
        EXPECT_TRUE(d.bCancelMe);
        // A check queued by the loss of focus would run here; without this turn of the event loop
        // its message would come too late to be seen.
        QCoreApplication::processEvents();
        EXPECT_EQ(messages, QStringList());
    }
}

// Cancel's flag outlives the opening until the mouse crosses the dialog's
// own background; moving over a control leaves it set. With a group node
// chosen no page is shown: the page area is background then.
TEST_F(StationSettings, CancelFlagClearsOnlyOverTheBackground)
{
    frmOptions d(globals(), std::make_unique<TestStationSettingsLinks>(links));
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    auto *stack = d.findChild<QStackedWidget *>();
    auto *tree = find<QTreeWidget>(d, "TreeV");
    // The same point in the middle of the page area counts differently by node: under "Station
    // Call" a page lies there and the flag stays, under the headings "Station" and "CW" the area
    // is empty and counts as background.
    const struct
    {
        const char *node;    // the tree's node chosen first
        const char *control; // none: the dialog's margin; "" the page area
        bool staysSet;
    } cases[] = {{"Station Call", "Text1", true}, {"Station Call", "RadioButton1_2", true},
                 {"Station Call", "TreeV", true}, {"Station Call", "Button2", true},
                 {"Station Call", "", true},      {"Station Call", nullptr, false},
                 {"Station", "", false},          {"CW", "", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.node) + " " + (c.control ? c.control : "background"));
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == QLatin1String(c.node))
                tree->setCurrentItem(*it);
        ASSERT_EQ(d.currentPageKey(), QLatin1String(c.node));
        // From elsewhere: a move to where the mouse already is is no move.
        QTest::mouseMove(&d, QPoint(4, 4));
        ASSERT_TRUE(velorin::testing::DrainPostedEvents());
        // Set after the first move has been handled, because that move runs close to the dialog's
        // edge and could clear the flag before the move under test.
        d.bCancelMe = true;
        QWidget *target = &d;
        QPoint at(2, 2);
        // An empty name aims at the middle of the page area. The innermost widget at that point is
        // the one that would receive a real move, so it is looked up from the dialog's coordinates
        // and the point is then mapped into its own.
        if (c.control && !*c.control) {
            at = stack->mapTo(&d, stack->rect().center());
            target = d.childAt(at);
            ASSERT_TRUE(target);
            at = target->mapFrom(&d, at);
        } else if (c.control) {
            target = d.findChild<QWidget *>(QLatin1String(c.control));
            ASSERT_TRUE(target && target->isVisible());
            at = target->rect().center();
        } else {
            // Makes sure that the chosen point in the margin is not covered by a child; otherwise
            // the move would go over a control and the case would test something else.
            ASSERT_EQ(d.childAt(at), nullptr);
        }
        QTest::mouseMove(target, at);
        ASSERT_TRUE(velorin::testing::DrainPostedEvents());
        EXPECT_EQ(d.bCancelMe, c.staysSet);
    }
}

TEST_F(StationSettings, ComputeFromZipAndUpdateComputed)
{
    Globals &g = globals();
    g.MyCQZone = QStringLiteral("04");
    frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
    // The table keeps western longitudes as positive numbers, so 72.7310 comes out as -72.7310.
    // "06111-1234" finds the row 6111: the extension and the leading zero do not matter. An
    // unknown ZIP and one with an empty coordinate are treated alike, with a message and 0 in both
    // boxes, so that no half position remains.
    const struct
    {
        const char *zip;
        const char *message;
        const char *longitude;
        const char *latitude;
    } cases[] = {
        {"", "Velorin: ZIP Code not found.", "0", "0"},
        {"99999", "Velorin: Longitude and Latitude not found.", "0", "0"},
        {"90210", "Velorin: Longitude and Latitude not found.", "0", "0"},
        {"06111-1234", nullptr, "-72.7310", "41.6885"},
    };
    for (const auto &c : cases) {
        messages.clear();
        find<QLineEdit>(d, "Text30")->setText(QString::fromLatin1(c.zip));
        d.ComputeFromZip();
        EXPECT_EQ(messages,
                  c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList());
        EXPECT_EQ(find<QLineEdit>(d, "Text6")->text(), QString::fromLatin1(c.longitude)) << c.zip;
        EXPECT_EQ(find<QLineEdit>(d, "Text7")->text(), QString::fromLatin1(c.latitude)) << c.zip;
    }
    find<QLineEdit>(d, "Text1")->setText(QStringLiteral("K1ABC"));
    find<QLineEdit>(d, "Text38")->setText(QStringLiteral("FN20"));
    find<QLineEdit>(d, "Text39")->setText(QStringLiteral("09"));
    d.UpdateComputed();
    // UpdateComputed writes the position into the globals at once and does not wait for OK.
    EXPECT_EQ(g.MyLongitude.toString(), QStringLiteral("-72.7310"));
    EXPECT_EQ(find<QLabel>(d, "Label45")->text(), QStringLiteral("-72.7310/41.6885"));
    // The grid box keeps what was typed and the computed square goes to the label. The zones
    // differ: the typed 09 gives way to the stored 04, and the ITU box, with nothing stored, takes
    // the computed 08.
    EXPECT_EQ(find<QLineEdit>(d, "Text38")->text(), QStringLiteral("FN20"));
    EXPECT_EQ(find<QLineEdit>(d, "Text39")->text(), QStringLiteral("04")); // the stored zone
    EXPECT_EQ(find<QLineEdit>(d, "Text41")->text(), QStringLiteral("08"));
    // A call the control cannot place gives no zone to store.
    find<QLineEdit>(d, "Text1")->setText(QStringLiteral("XX9XX"));
    // With a stored zone left in place the box would show that one again, and the computed "not
    // found" could not be seen.
    g.MyCQZone.clear();
    d.UpdateComputed();
    EXPECT_EQ(find<QLabel>(d, "Label50")->text(), QStringLiteral("not found"));
    EXPECT_EQ(find<QLineEdit>(d, "Text39")->text(), QStringLiteral("not found"));
    find<QListWidget>(d, "List2")->item(0)->setSelected(true);
    ASSERT_TRUE(d.Apply());
    // The box reads "not found" when OK is pressed; that is a text for the operator and must not
    // end up as a zone.
    EXPECT_TRUE(g.MyCQZone.isEmpty());
    EXPECT_TRUE(g.MyITUZone.isEmpty());
}

// The location boxes at opening: a stored value as it is, else the value
// the callsign control computed, its "not found" included; OK stores no
// zone for a "not found".
TEST_F(StationSettings, LocationBoxesShowTheStoredOrTheComputedValue)
{
    Globals &g = globals();
    // The upper three fields are what is stored beforehand, the lower three what the boxes then
    // show. An empty grid gives way to the computed "-72.7/41.7", while the stored zone 04 wins
    // over the computed 05. The ITU zone is cleared before each case, so its box shows the
    // computed value throughout.
    const struct
    {
        const char *call, *grid, *cqZone;
        const char *gridBox, *cqBox, *ituBox;
    } cases[] = {
        {"K1ABC", "FN20", "", "FN20", "05", "08"},
        {"K1ABC", "", "04", "-72.7/41.7", "04", "08"},
        {"XX9XX", "", "", "-72.7/41.7", "not found", "not found"},
    };
    for (const auto &c : cases) {
        g.MyCall = QLatin1String(c.call);
        g.MyGridSquare = QLatin1String(c.grid);
        g.MyCQZone = QLatin1String(c.cqZone);
        g.MyITUZone.clear();
        g.MyLongitude = QStringLiteral("-72.7");
        g.MyLatitude = QStringLiteral("41.7");
        frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
        EXPECT_EQ(find<QLabel>(d, "Label45")->text(), QStringLiteral("-72.7/41.7")) << c.call;
        EXPECT_EQ(find<QLineEdit>(d, "Text38")->text(), QLatin1String(c.gridBox)) << c.call;
        EXPECT_EQ(find<QLineEdit>(d, "Text39")->text(), QLatin1String(c.cqBox)) << c.call;
        EXPECT_EQ(find<QLineEdit>(d, "Text41")->text(), QLatin1String(c.ituBox)) << c.call;
        find<QListWidget>(d, "List2")->item(0)->setSelected(true);
        // click() works on a button whose window has not been shown, so this test needs neither
        // exposure nor focus.
        find<QPushButton>(d, "Button2")->click();
        EXPECT_EQ(d.result(), QDialog::Accepted) << c.call;
        // The stored zone is the same after OK as before it. In the first case the box showed the
        // computed 05 and the stored zone still stays empty.
        EXPECT_EQ(g.MyCQZone, QLatin1String(c.cqZone)) << c.call;
        EXPECT_TRUE(g.MyITUZone.isEmpty()) << c.call;
    }
}

// "Submit eQSL when contact logged" shows the stored choice as the log window
// acts on it ("True" stored by hand included), and OK writes back what it showed.
TEST_F(StationSettings, TheEqslBoxShowsTheStoredChoiceAsTheLogWindowActsOnIt)
{
    Globals &g = globals();
    // Numbers count by value and not by spelling: " 1", "1.0", "2" and "-1" are all different from
    // zero and tick the box. Of the words, true does so in either spelling, while "abc" is off.
    const struct
    {
        const char *stored; // nullptr: never stored
        bool ticked;
    } cases[] = {{nullptr, false}, {"0", false},  {"False", false}, {"abc", false},
                 {"1", true},      {"-1", true},  {"True", true},   {"true", true},
                 {" 1", true},     {"1.0", true}, {"2", true}};
    const QString section = QStringLiteral("Settings"), key = QStringLiteral("eQSLSendWhenLogged");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        // The case without a stored value has to come first. The cases share one store and OK
        // writes the key, so after the first one it is present.
        if (c.stored)
            store->save(section, key, QLatin1String(c.stored));
        frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
        EXPECT_EQ(find<QCheckBox>(d, "CheckBox100")->isChecked(), c.ticked);
        find<QListWidget>(d, "List2")->item(0)->setSelected(true);
        find<QPushButton>(d, "Button2")->click();
        ASSERT_EQ(d.result(), QDialog::Accepted);
        // Whatever spelling was stored, OK leaves "1" or "0": "True" and "2" both come back as
        // "1".
        EXPECT_EQ(store->get(section, key), c.ticked ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

// "SSL" shows whether the mail goes out encrypted: a stored "1" or any word
// but "False" is on as the mail client takes it, a number written with a
// fraction as that number, and OK keeps it on.
TEST_F(StationSettings, TheSslBoxShowsWhatTheMailClientDoes)
{
    Globals &g = globals();
    // The fractions show that a number is read as a number: "0.0" is off because its value is
    // zero, although it is not the text "0".
    const struct
    {
        const char *stored;
        bool ticked;
    } cases[] = {{"-1", true}, {"1", true},      {"True", true},   {"-1.0", true},
                 {"0", false}, {"False", false}, {"false", false}, {"0.0", false}};
    const QString section = QStringLiteral("Settings"), key = QStringLiteral("eMailSSL");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        store->save(section, key, QLatin1String(c.stored));
        // The mail client's own reading is checked beside the box, so the two cannot drift apart
        // without a failure here.
        EXPECT_EQ(MailSslSwitch(store->get(section, key)), c.ticked);
        frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
        EXPECT_EQ(find<QCheckBox>(d, "Check200")->isChecked(), c.ticked);
        find<QListWidget>(d, "List2")->item(0)->setSelected(true);
        find<QPushButton>(d, "Button2")->click();
        ASSERT_EQ(d.result(), QDialog::Accepted);
        // On is written as "-1" for this key, whereas the eQSL switch above uses "1".
        EXPECT_EQ(store->get(section, key), c.ticked ? QStringLiteral("-1") : QStringLiteral("0"));
    }
}

// The load's hints, with tool tips switched on: the 27 controls of the
// table and the ten macro rows, each naming its own key, and no other
// control; with them off, none at all.
TEST_F(StationSettings, HintsOnlyWithToolTipsAndOnlyTheirControls)
{
    Globals &g = globals();
    const std::pair<const char *, const char *> samples[] = {
        {"Text1", "My callsign"},
        {"Label15", "Computed Grid Square"},
        {"Label45", "Computed Grid Square"},
        {"Text43", "Recipient address list (use ';')"},
        {"Check1", "Enable Fahrnsworth mode"},
        {"Text21", "Message 1 (F1)"},
        {"Text65", "Message 10 (F10)"},
        {"Combo6", "CDROM Type"},
    };
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "tool tips on" : "tool tips off");
        // Set before the dialog is made, because the tips are given to the controls while it
        // loads.
        g.DisplayToolTips = on;
        frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
        QMap<QString, QString> shown;
        // Looks at every child widget, so a tip on a control that should have none is found too.
        // The map is keyed by object name; a tip on a widget whose name is already there would not
        // raise the count.
        for (const QWidget *w : d.findChildren<QWidget *>())
            if (!w->toolTip().isEmpty())
                shown.insert(w->objectName(), w->toolTip());
        // The 27 single controls and the ten macro rows add up to 37.
        EXPECT_EQ(shown.size(), on ? 37 : 0);
        for (const auto &[name, hint] : samples)
            EXPECT_EQ(shown.value(QLatin1String(name)), on ? QLatin1String(hint) : QString())
                << name;
    }
}

// The e-mail page's tip names the host that sends the mail through the service.
TEST_F(StationSettings, TheMailTipNamesTheServicesHost)
{
    // The host has to be in the globals before the dialog is made, since the text is put together
    // from it then.
    globals().StationSiteHost = QStringLiteral("site.example");
    frmOptions d(globals(), std::make_unique<TestStationSettingsLinks>(links));
    const auto *label = find<QLabel>(d, "LabelMailService");
    ASSERT_NE(label, nullptr);
    const QString tip = label->text();
    EXPECT_TRUE(tip.contains(QStringLiteral("VelorinLive"))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("Sendora"))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("site.example"))) << tip.toStdString();
    EXPECT_EQ(tip.count(QLatin1Char('\n')), 1) << tip.toStdString();
}

TEST_F(StationSettings, TestEmailAgainstALocalServer)
{
    const QString notSent = QStringLiteral("Velorin: Email not sent, please check your settings.");
    // A login goes only over TLS: with the SSL box off the test says why a
    // server without it gets no password.
    const struct
    {
        const char *what;
        std::optional<TinySmtpServer::Mode> plain; // else a TLS server
        const char *user;
        // 0 stands for a mail that was sent and 1 for one that was not, as the signal reports it.
        int result;
        // An empty list means that the first message ends in words that come from the server; it
        // is then compared by its beginning and the second one in full.
        QStringList said;
    } cases[] = {
        {"TLS and a login",
         std::nullopt,
         "op",
         0,
         {"Velorin: Email sent, please check your inbox."}},
        {"no TLS, a login",
         TinySmtpServer::Mode::Accept,
         "op",
         1,
         {"Velorin: Email not sent, please check your email settings.\n\nThe mail server offers no "
          "encrypted connection (STARTTLS); a user name and password are sent only over an "
          "encrypted connection.",
          notSent}},
        {"no TLS, no login",
         TinySmtpServer::Mode::Accept,
         "",
         0,
         {"Velorin: Email sent, please check your inbox."}},
        {"refused recipient", TinySmtpServer::Mode::RefuseRecipient, "", 1, {}},
    };
    for (const auto &c : cases) {
        std::optional<TinySmtpServer> plain;
        std::optional<velorin::testing::TlsSmtpServer> tls;
        quint16 port = 0;
        // Each case starts its own server on a port of its own. Both kinds are kept in optionals
        // so that one of them lives until the end of the case without the other being started.
        if (c.plain) {
            plain.emplace(*c.plain);
            port = plain->port();
        } else {
            tls.emplace(QStringLiteral("pa55"));
            ASSERT_TRUE(tls->up());
            port = tls->port();
        }
        messages.clear();
        frmOptions d(globals(), std::make_unique<TestStationSettingsLinks>(links));
        // Host and recipient are treated differently: the blanks around the host are removed,
        // while the recipient list is kept as typed. Both are checked further down.
        find<QLineEdit>(d, "Text14")->setText(QStringLiteral(" 127.0.0.1 "));
        find<QLineEdit>(d, "Text15")->setText(QStringLiteral("k1abc@example.org"));
        find<QPlainTextEdit>(d, "Text43")->setPlainText(QStringLiteral(" dx@example.net "));
        find<QLineEdit>(d, "Text200")->setText(QLatin1String(c.user));
        find<QLineEdit>(d, "Text201")->setText(QStringLiteral("pa55"));
        find<QLineEdit>(d, "Text202")->setText(QString::number(port));
        find<QCheckBox>(d, "Check200")->setChecked(false);
        // The spy has to be connected before the mail is started, or a quick answer could be
        // missed. Unlike the way through the service, this one finishes later, out of the event
        // loop, so the test waits for it.
        QSignalSpy done(&d, &frmOptions::emailTestFinished);
        d.SendTestEmail();
        ASSERT_TRUE(done.wait(15000)) << c.what;
        EXPECT_EQ(done.at(0).at(0).toInt(), c.result) << c.what;
        if (c.said.isEmpty()) {
            ASSERT_EQ(messages.size(), 2) << c.what;
            EXPECT_TRUE(messages.at(0).startsWith(
                "Velorin: Email not sent, please check your email settings.\n\n"))
                << c.what;
            EXPECT_EQ(messages.at(1), notSent) << c.what;
        } else {
            EXPECT_EQ(messages, c.said) << c.what;
        }
        // The important half for the plain server: no credentials may have arrived there, not even
        // in the case that had a user name and password filled in. The TLS server must have seen
        // them.
        if (plain)
            EXPECT_TRUE(plain->credentials().isEmpty()) << c.what;
        else
            EXPECT_TRUE(tls->log().contains("AUTH op:pa55")) << c.what;
        // Sending the test mail stores the mail settings as they stand in the boxes, without OK
        // having been pressed.
        EXPECT_EQ(globals().MailHost, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(globals().MailTo, QStringLiteral(" dx@example.net "));
        EXPECT_EQ(store->get(QStringLiteral("Settings"), QStringLiteral("eMailSSL")),
                  QStringLiteral("0"));
        if (c.result == 0) {
            const QByteArray data = plain ? plain->data() : tls->log();
            EXPECT_TRUE(data.contains("Test e-mail message from Velorin.")) << c.what;
        }
    }
    EXPECT_FALSE(iniText().contains(QStringLiteral("pa55")));
    // Letters in the port box store 0.
    frmOptions d(globals(), std::make_unique<TestStationSettingsLinks>(links));
    find<QLineEdit>(d, "Text202")->setText(QStringLiteral("abc"));
    find<QPlainTextEdit>(d, "Text43")->clear();
    messages.clear();
    // The port text "abc" holds no digits and is stored as 0. The empty recipient leads to a
    // prompt; since typed is empty, the three messages say in turn that there is no address, that
    // the mail settings need a look and that nothing was sent.
    d.SendTestEmail(); // no recipient, none typed: nothing is sent
    EXPECT_EQ(store->get(QStringLiteral("Settings"), QStringLiteral("eMailPort")),
              QStringLiteral("0"));
    EXPECT_EQ(prompts, QStringList{"Please enter the recipient's email address below:"});
    EXPECT_EQ(messages, (QStringList{"Velorin: Email address not found.",
                                     "Velorin: Email not sent, please check your email settings.",
                                     "Velorin: Email not sent, please check your settings."}));
}

// OK, Cancel or the close box while the test e-mail is out: the dialog
// stays until the mail's answer has been shown, then closes as asked.
// Tab leaves a box of several lines for the next control, as from every
// other box of the dialog; it is no character of the box's text.
// Enter in a list that takes typed text keeps the text and lists nothing new:
// the list holds the choices the window offers, not what was once typed. No
// item the typed text begins ("LSB-D1" of "LSB-D") takes its place.
TEST_F(StationSettings, EnterInATypedListAddsNoEntry)
{
    const struct
    {
        const char *page, *box, *typed;
    } cases[] = {
        {"Station Address", "Combo1", "XX"},       {"Station Address", "Combo1", "A"},
        {"Modes RTTY Options", "Combo11", "FSK"},  {"Modes RTTY Options", "Combo11", "LSB-D"},
        {"Modes RTTY Options", "Combo12", "Same"},
    };
    for (const auto &c : cases) {
        const auto d = shownOnPage(c.page);
        auto *box = find<QComboBox>(*d, c.box);
        ASSERT_TRUE(box && box->lineEdit()) << c.box;
        // The number of entries is taken before typing, as the comparison afterwards is about
        // growth and not about a fixed list.
        const int listed = box->count();
        ASSERT_TRUE(focusIn(box)) << c.box;
        box->lineEdit()->selectAll();
        // A Qt line edit starts its completer for text the user types and not for text set in
        // code, so single key presses are needed to give a listed entry the chance to replace the
        // typed one.
        QTest::keyClicks(box->lineEdit(), QLatin1String(c.typed));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(box->count(), listed) << c.box;
        // findText compares whole texts by default, so "LSB-D" is not found although the list has
        // "LSB-D1", which begins with it.
        EXPECT_EQ(box->findText(QLatin1String(c.typed)), -1) << c.box;
        EXPECT_EQ(box->currentText(), QLatin1String(c.typed)) << c.box;
        d->reject();
    }
}

TEST_F(StationSettings, TabLeavesTheBoxesOfSeveralLines)
{
    // Each case names a page, a box of several lines on it and the control that follows in the tab
    // order.
    const struct
    {
        const char *page, *box, *next;
    } cases[] = {
        {"Station E-mail", "Text43", "Text200"},
        {"Modes Names", "Text17", "cmdAddMode"},
    };
    for (const auto &c : cases) {
        const auto d = shownOnPage(c.page);
        auto *box = find<QPlainTextEdit>(*d, c.box);
        QWidget *next = find<QWidget>(*d, c.next);
        ASSERT_TRUE(box && next);
        box->clear();
        ASSERT_TRUE(focusIn(box)) << c.box;
        QTest::keyClicks(box, QStringLiteral("dx"));
        // By default a QPlainTextEdit inserts a tab character for this key. The text is compared
        // afterwards because the focus could move on and still leave a character behind.
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_TRUE(QTest::qWaitFor([&] { return next->hasFocus(); }, 5000)) << c.box;
        EXPECT_EQ(box->toPlainText(), QStringLiteral("dx")) << c.box;
        d->reject();
    }
}

TEST_F(StationSettings, ClosingWhileTheTestEmailIsOutShowsItsAnswerFirst)
{
    // Each road is a way of asking the dialog to close, with the result it has to end with once
    // the mail is settled. Waiting for the mail must not turn OK into a cancel or the other way
    // round.
    const struct
    {
        const char *road;
        std::function<void(frmOptions &d)> close;
        int result;
    } roads[] = {
        {"Cancel",
         [this](frmOptions &d) {
             QTest::mouseClick(find<QPushButton>(d, "cmdCancel"), Qt::LeftButton);
         },
         QDialog::Rejected},
        {"the close box", [](frmOptions &d) { d.close(); }, QDialog::Rejected},
        {"OK",
         [this](frmOptions &d) {
             find<QListWidget>(d, "List2")->item(1)->setSelected(true); // a log for All Logs
             QTest::mouseClick(find<QPushButton>(d, "Button2"), Qt::LeftButton);
         },
         QDialog::Accepted},
    };
    for (const auto &r : roads) {
        // The silent server takes the connection and says nothing, which keeps the mail under way
        // until the test ends it by destroying the server.
        std::optional<TinySmtpServer> server(std::in_place, TinySmtpServer::Mode::Silent);
        messages.clear();
        // Made with new because it is deleted through deleteLater when it finishes. The QPointer
        // turns null at that moment and so tells the test that the dialog has gone.
        auto *d = new frmOptions(globals(), std::make_unique<TestStationSettingsLinks>(links));
        // The opener's dialog lives as long as its exec: gone once it has closed.
        QPointer<frmOptions> alive(d);
        QSignalSpy finished(d, &QDialog::finished);
        QObject::connect(d, &QDialog::finished, d, &QObject::deleteLater);
        find<QLineEdit>(*d, "Text14")->setText(QStringLiteral("127.0.0.1"));
        find<QLineEdit>(*d, "Text15")->setText(QStringLiteral("k1abc@example.org"));
        find<QPlainTextEdit>(*d, "Text43")->setPlainText(QStringLiteral("dx@example.net"));
        find<QLineEdit>(*d, "Text200")->clear();
        find<QLineEdit>(*d, "Text202")->setText(QString::number(server->port()));
        find<QCheckBox>(*d, "Check200")->setChecked(false);
        d->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d)) << r.road;
        QTest::mouseClick(find<QPushButton>(*d, "cmdTestEmail"), Qt::LeftButton);
        // Closing before the connection is taken would test a mail that is not out yet, so the
        // server's word is awaited first.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->accepted(); }, 10000)) << r.road;
        r.close(*d);
        // Gives a close or a deletion that is already queued the chance to happen, so that the
        // checks below do not pass merely because nothing has run yet.
        velorin::testing::DrainPostedEvents();
        ASSERT_FALSE(alive.isNull()) << r.road;
        EXPECT_TRUE(d->isVisible()) << r.road << ": closed before the answer";
        EXPECT_TRUE(finished.isEmpty()) << r.road;
        server.reset(); // the server hangs up: the mail is not sent
        // After this wait the dialog is deleted and d must not be used any more; what follows
        // reads the recorded messages and the spy, which keeps its entries.
        EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 20000)) << r.road;
        ASSERT_FALSE(messages.isEmpty()) << r.road;
        EXPECT_EQ(messages.last(),
                  QStringLiteral("Velorin: Email not sent, please check your settings."))
            << r.road;
        // The delayed close happens once, although it was asked for before the answer and carried
        // out after it.
        ASSERT_EQ(finished.size(), 1) << r.road;
        EXPECT_EQ(finished.at(0).at(0).toInt(), r.result) << r.road;
    }
}

// A port box number beyond a whole number's range stores nothing: the
// port kept before stays, and the test still gives its answer.
TEST_F(StationSettings, APortBeyondAnyWholeNumberKeepsTheStoredPort)
{
    globals().StationSiteHost = QStringLiteral("site.example");
    // A hook that does nothing is enough: the service counts as available and the mail as sent, so
    // the port can be tested without a mail server.
    links.on.postToService = [](const QString &) {};
    frmOptions d(globals(), std::make_unique<TestStationSettingsLinks>(links));
    find<QLineEdit>(d, "Text14")->setText(QStringLiteral("site.example"));
    find<QPlainTextEdit>(d, "Text43")->setPlainText(QStringLiteral("dx@example.net"));
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // 400 digits go beyond even the range of a double. The string is a local of its own because
    // the table below keeps just a pointer to its characters.
    const std::string huge(400, '9');
    // The cases share a dialog and a store and build on each other: 587 is stored first and the
    // three numbers out of range must leave it there. "25x" is read up to the first character that
    // is no digit and stores 25.
    const struct
    {
        const char *typed;
        const char *stored;
    } cases[] = {{"587", "587"},
                 {"99999999999", "587"},
                 {"-99999999999", "587"},
                 {huge.c_str(), "587"},
                 {"25x", "25"}};
    for (const auto &c : cases) {
        messages.clear();
        find<QLineEdit>(d, "Text202")->setText(QLatin1String(c.typed));
        QTest::mouseClick(find<QPushButton>(d, "cmdTestEmail"), Qt::LeftButton);
        EXPECT_EQ(store->get(QStringLiteral("Settings"), QStringLiteral("eMailPort")),
                  QLatin1String(c.stored))
            << c.typed;
        EXPECT_EQ(messages, QStringList{"Velorin: Email sent, please check your inbox."})
            << c.typed;
    }
}

// With the service's host as the mail host, in any letter case, the test goes
// to the service as its mail request: no mail server, no recipient prompt.
TEST_F(StationSettings, MailHostOfTheServiceSendsTheTestThroughTheService)
{
    globals().StationSiteHost = QStringLiteral("site.example");
    QStringList posted;
    // The address shows the encoding of the request: a blank becomes "+", "@" becomes %40, "."
    // becomes %2E and "-" becomes %2D. The recipient goes out with the blanks it was typed with. A
    // null address means that nothing may be posted.
    const struct
    {
        const char *host, *to;
        bool web;
        int result;
        const char *address;
    } cases[] = {
        {"SITE.Example", " dx@example.net ", true, 0,
         "https://site.example/programs/AlertMail.php?to=+dx%40example%2Enet+&msg="
         "Test+e%2Dmail+message+from+Velorin%2E"},
        {"site.example", "nobody", true, 1, nullptr},          // no "@": nothing sent
        {"site.example", "dx@example.net", false, 1, nullptr}, // no web server
    };
    for (const auto &c : cases) {
        posted.clear();
        messages.clear();
        prompts.clear();
        // Cleared for each case, so that canPostToService() says no unless the case has a web
        // server; a hook left from the case before would give it one.
        links.on.postToService = nullptr;
        if (c.web)
            links.on.postToService = [&](const QString &address) { posted << address; };
        frmOptions d(globals(), std::make_unique<TestStationSettingsLinks>(links));
        find<QLineEdit>(d, "Text14")->setText(QLatin1String(c.host));
        find<QPlainTextEdit>(d, "Text43")->setPlainText(QLatin1String(c.to));
        QSignalSpy done(&d, &frmOptions::emailTestFinished);
        d.SendTestEmail();
        // On this way the signal comes before SendTestEmail returns, so it is counted at once and
        // not waited for.
        ASSERT_EQ(done.size(), 1) << c.host << c.to;
        EXPECT_EQ(done.at(0).at(0).toInt(), c.result) << c.host << c.to;
        EXPECT_TRUE(prompts.isEmpty()) << c.to;
        EXPECT_EQ(posted, c.address ? QStringList{QLatin1String(c.address)} : QStringList())
            << c.host << c.to;
        EXPECT_EQ(messages,
                  QStringList{c.result == 0
                                  ? "Velorin: Email sent, please check your inbox."
                                  : "Velorin: Email not sent, please check your settings."})
            << c.to;
        // The button has to be usable again after a refusal as well as after a success, or the
        // operator could not try again with other settings.
        EXPECT_TRUE(find<QPushButton>(d, "cmdTestEmail")->isEnabled());
    }
}

// A press of the middle button moves neither the page shown nor the mode
// whose boxes are edited.
TEST_F(StationSettings, AMiddlePressMovesNeitherThePageNorTheModeEdited)
{
    auto d = shownOnPage("Modes Names");
    auto *pages = find<QTreeWidget>(*d, "TreeV");
    auto *modes = find<QListWidget>(*d, "List1");
    ASSERT_TRUE(modes->isVisible());
    ASSERT_EQ(modes->currentItem()->text(), QStringLiteral("CW"));
    // The second row holds USB. The point is in the viewport's coordinates, which is where the
    // list receives its mouse events.
    const QPoint usb = modes->visualItemRect(modes->item(1)).center();
    velorin::testing::DoubleClick(modes->viewport(), Qt::MiddleButton, usb);
    EXPECT_EQ(modes->currentItem()->text(), QStringLiteral("CW"));
    EXPECT_EQ(find<QLineEdit>(*d, "Text9")->text(), QStringLiteral("Morse"));
    // The left button on the same spot does change the mode. This shows that the middle press hit
    // a row and was ignored, and did not just miss the list.
    QTest::mouseClick(modes->viewport(), Qt::LeftButton, {}, usb);
    EXPECT_EQ(find<QLineEdit>(*d, "Text9")->text(), QStringLiteral("Upper side band"));

    const QString page = d->currentPageKey();
    QTreeWidgetItem *other = pages->topLevelItem(0);
    ASSERT_TRUE(other);
    const QPoint at = pages->visualItemRect(other).center();
    // The node to be pressed must not be the current one, or an unchanged page would prove
    // nothing.
    ASSERT_NE(pages->currentItem(), other);
    QTest::mouseClick(pages->viewport(), Qt::MiddleButton, {}, at);
    EXPECT_EQ(d->currentPageKey(), page);
    QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, at);
    EXPECT_NE(d->currentPageKey(), page);
}

TEST_F(StationSettings, ModesEditorWorksOnACopyUntilOk)
{
    Globals &g = globals();
    // Opens a connection of its own for each call, so it sees what is in the file and not what the
    // dialog holds in its copy. A row reads short name/modes/adifmode.
    auto tableRows = [&] {
        DbConnection c(g.BandPlanDb);
        QSqlQuery q(c.db());
        q.exec(QStringLiteral("SELECT short, modes, adifmode FROM modes ORDER BY rowid"));
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString() + '/' + q.value(1).toString() + '/' +
                        q.value(2).toString();
        return rows;
    };
    {
        frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
        auto *list = find<QListWidget>(d, "List1");
        // The row without a short name is gone at once.
        EXPECT_EQ(tableRows(),
                  (QStringList{"CW/Morse/CW", "USB/Upper side band/SSB", "RTTY/Teletype/RTTY"}));
        EXPECT_EQ(list->count(), 3);
        EXPECT_EQ(find<QLineEdit>(d, "Text9")->text(), QStringLiteral("Morse"));
        // Dropping the row without a short name is not counted as a change; the copy is still
        // unchanged when the dialog opens.
        EXPECT_FALSE(d.modeCopy().changed());
        typed = QStringLiteral("psk31");
        // The typed "psk31" is turned into upper case, and the second attempt is compared in that
        // form with a mode that exists so far in the copy alone.
        d.AddMode();
        d.AddMode(); // twice in one opening: refused the second time
        EXPECT_EQ(messages, QStringList{"Velorin: PSK31 is already a recognized mode."});
        EXPECT_EQ(list->count(), 4);
        EXPECT_EQ(list->currentItem()->text(), QStringLiteral("PSK31"));
        find<QLineEdit>(d, "Text9")->setText(QStringLiteral("Phase shift keying"));
        // Choosing another row brings that mode's text into the boxes in place of the one just
        // typed for PSK31.
        list->setCurrentRow(1);
        EXPECT_EQ(find<QLineEdit>(d, "Text9")->text(), QStringLiteral("Upper side band"));
        answer = QMessageBox::Ok;
        d.DeleteMode();
        // After USB in the second row is deleted the selection goes to CW above it. In the second
        // opening CW itself is deleted from the first row, and the selection goes to USB, which
        // moves up into its place.
        EXPECT_EQ(list->currentItem()->text(), QStringLiteral("CW"));
        d.reject(); // Cancel: the table stays
    }
    EXPECT_EQ(tableRows(),
              (QStringList{"CW/Morse/CW", "USB/Upper side band/SSB", "RTTY/Teletype/RTTY"}));
    {
        frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
        auto *list = find<QListWidget>(d, "List1");
        typed = QStringLiteral("ft8");
        d.AddMode();
        // This box is the adifmode column. With Text9 left empty, the row in the table becomes
        // FT8//FT8.
        find<QLineEdit>(d, "Text16")->setText(QStringLiteral("FT8"));
        list->setCurrentRow(0);
        d.DeleteMode(); // CW
        EXPECT_EQ(list->currentItem()->text(), QStringLiteral("USB"));
        find<QListWidget>(d, "List2")->item(1)->setSelected(true);
        ASSERT_TRUE(d.Apply());
    }
    EXPECT_EQ(tableRows(),
              (QStringList{"USB/Upper side band/SSB", "RTTY/Teletype/RTTY", "FT8//FT8"}));
    // Nothing selected, or an empty list: Delete does nothing.
    frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
    auto *list = find<QListWidget>(d, "List1");
    // No current row at all: Delete must ask nothing and leave the three modes of the copy as they
    // are.
    list->setCurrentRow(-1);
    messages.clear();
    d.DeleteMode();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(d.modeCopy().size(), 3);
}

// The middle and right buttons choose neither a page in the tree nor a mode
// in the list, whose boxes and Delete stay with the mode chosen before.
TEST_F(StationSettings, OnlyTheLeftButtonChoosesAPageOrAMode)
{
    Globals &g = globals();
    frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    auto *tree = find<QTreeWidget>(d, "TreeV");
    QTreeWidgetItem *modes = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == QLatin1String("Modes Names"))
            modes = *it;
    ASSERT_NE(modes, nullptr);
    // An item scrolled out of view has a rectangle outside the viewport, and a press there would
    // reach nothing. The neighbour is taken from the row above so that it lies close to the
    // visible node.
    tree->scrollToItem(modes);
    tree->setCurrentItem(modes);
    ASSERT_EQ(shownPage(d), QStringLiteral("Modes Names"));
    QTreeWidgetItem *other = tree->itemAbove(modes);
    ASSERT_NE(other, nullptr);
    auto *list = find<QListWidget>(d, "List1");
    const QPoint usb = list->visualItemRect(list->item(1)).center();
    for (const Qt::MouseButton b : {Qt::MiddleButton, Qt::RightButton}) {
        const QPoint node = tree->visualItemRect(other).center();
        velorin::testing::DoubleClick(tree->viewport(), b, node);
        EXPECT_EQ(shownPage(d), QStringLiteral("Modes Names")) << int(b);
        velorin::testing::DoubleClick(list->viewport(), b, usb);
        EXPECT_EQ(list->currentRow(), 0) << int(b);
        EXPECT_EQ(find<QLineEdit>(d, "Text9")->text(), QStringLiteral("Morse")) << int(b);
    }
    answer = QMessageBox::Ok;
    // Shows which mode Delete works on: USB is current afterwards, so it was CW that went, the
    // mode chosen before the presses, and not USB under the mouse.
    d.DeleteMode();
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("USB"));
    // The list now holds USB and RTTY, so the second row is RTTY and its text Teletype. The left
    // button still chooses.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(find<QLineEdit>(d, "Text9")->text(), QStringLiteral("Teletype"));
    d.reject();
}

TEST_F(StationSettings, CwSpeedsFollowTheirBoxesAndSpinners)
{
    Globals &g = globals();
    // Speeds are shown as 1000 divided by the interval, rounded down: 1000 / 40 = 25 and 1000 / 66
    // = 15.
    g.Keying.setMessageIntervals(40, 66);
    frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
    auto *fast = find<QLineEdit>(d, "Text28");
    auto *slow = find<QLineEdit>(d, "Text42");
    EXPECT_EQ(fast->text(), QStringLiteral("25"));
    EXPECT_EQ(slow->text(), QStringLiteral("15"));
    // The interval is 1000 / speed, rounded down: 30 gives 33, 35 gives 28. The cases run in
    // order, and "9" and "abc" leave the interval at the 100 that "10" set before them while their
    // text stays in the box. 55 is above the top speed, so the box is set to 40 and the interval
    // to 25.
    const struct
    {
        bool isFast;
        const char *typed;
        const char *shown;
        qint16 interval;
    } cases[] = {
        {true, "25", "25", 40},  {true, "30", "30", 33},    {true, "10", "10", 100},
        {true, "9", "9", 100},   {true, "abc", "abc", 100}, {true, "55", "40", 25},
        {false, "35", "35", 28}, {false, "20", "20", 50},
    };
    for (const auto &c : cases) {
        (c.isFast ? fast : slow)->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ((c.isFast ? fast : slow)->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(c.isFast ? d.fastInterval() : d.slowInterval(), c.interval) << c.typed;
    }
    // The spinner writes its value into the box and the box sets the interval: 1000 / 12 = 83.
    find<QSpinBox>(d, "UpDown3")->setValue(12);
    EXPECT_EQ(slow->text(), QStringLiteral("12"));
    EXPECT_EQ(d.slowInterval(), 83);
    // Macros: any edit marks them, OK stores them lower case with the call.
    EXPECT_FALSE(d.macrosChanged());
    find<QLineEdit>(d, "Text1")->setText(QStringLiteral("k1abc"));
    find<QLineEdit>(d, "Text21")->setText(QStringLiteral("CQ de MyCall K"));
    EXPECT_TRUE(d.macrosChanged());
    find<QLineEdit>(d, "Text40")->setText(QStringLiteral("17O")); // letters: kept as it was
    // Start number 7 with a length of 3 is sent to the radio as "007".
    find<QLineEdit>(d, "Text32")->setText(QStringLiteral("7"));
    find<QLineEdit>(d, "Text62")->setText(QStringLiteral("3"));
    find<QListWidget>(d, "List2")->item(0)->setSelected(true);
    // The switch has to be off at first, otherwise the check of what the radio was told would pass
    // without the box having any effect.
    ASSERT_FALSE(g.Send0AsT);
    find<QCheckBox>(d, "Check6")->setChecked(true); // zeros keyed as T
    // Set after the dialog was filled. The box holds "17O" with a letter at the end, which is not
    // taken as 17; the offset has to be 170 after OK as well.
    g.RTTYOffset = 170;
    QSignalSpy macrosTold(g.MorseNotices.get(), &MorseKeyboardNotices::messagesChanged);
    ASSERT_TRUE(d.Apply());
    // The macro is stored in lower case, but the word MyCall in it is replaced by the station
    // call, which keeps its capitals: "CQ de MyCall K" becomes "cq de K1ABC k".
    EXPECT_EQ(g.CWMessageHK1, QStringLiteral("cq de K1ABC k"));
    EXPECT_EQ(macrosTold.count(), 1);
    EXPECT_EQ(g.RTTYOffset, 170);
    // The last fast entry was 55, held at 40, hence 1000 / 40 = 25; the slow one came from the
    // spinner.
    EXPECT_EQ(g.Keying.fKeyCodeFastInterval(), 25);
    EXPECT_EQ(g.Keying.fKeyCodeSlowInterval(), 83);
    ASSERT_EQ(radio.size(), 1);
    EXPECT_EQ(radio[0].fastCwInterval, 25);
    EXPECT_EQ(radio[0].serialNumber, QStringLiteral("007"));
    EXPECT_TRUE(radio[0].send0AsT) << "the radio server keys zeros as T from now on";
}

// A slow speed above the spinner's top is kept: the dialog opened again
// shows it, and OK leaves it as it was.
TEST_F(StationSettings, SlowSpeedBeyondTheSpinnerShowsAsKept)
{
    Globals &g = globals();
    g.MyCall = QStringLiteral("K1ABC");
    {
        frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
        find<QLineEdit>(d, "Text7")->setText(QStringLiteral("41.7"));
        find<QLineEdit>(d, "Text6")->setText(QStringLiteral("-72.7"));
        find<QListWidget>(d, "List2")->item(0)->setSelected(true);
        find<QLineEdit>(d, "Text42")->setText(QStringLiteral("35"));
        ASSERT_TRUE(d.Apply()) << messages.join(QLatin1Char('\n')).toStdString();
    }
    // 1000 / 35 is 28.6 and is kept as 28. Read back, 1000 / 28 is 35.7 and is shown as 35, so
    // opening the dialog and pressing OK again does not let the speed drift.
    ASSERT_EQ(g.Keying.fKeyCodeSlowInterval(), 28);
    frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
    EXPECT_EQ(find<QLineEdit>(d, "Text42")->text(), QStringLiteral("35"));
    // The spinner cannot hold 35 and stands at 10. OK therefore has to go by the box; taking the
    // spinner's value would turn the speed into 10 without the operator having touched it.
    EXPECT_EQ(find<QSpinBox>(d, "UpDown3")->value(), 10) << "the spinner stops at 30";
    ASSERT_TRUE(d.Apply()) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(g.Keying.fKeyCodeSlowInterval(), 28);
}

// A macro edit still counts after another window had the focus: the Morse
// keyboard must show the new messages.
TEST_F(StationSettings, MacroEditsCountAfterTheDialogIsActivatedAgain)
{
    Globals &g = globals();
    frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
    d.show();
    QApplication::setActiveWindow(&d);
    find<QLineEdit>(d, "Text22")->setText(QStringLiteral("TU 73"));
    ASSERT_TRUE(d.macrosChanged());
    QWidget other;
    other.show();
    // The other window takes the activation and gives it back. Whatever the dialog does on being
    // activated must not reset the mark that tells OK to announce the macros.
    QApplication::setActiveWindow(&other);
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(d.isActiveWindow());
    EXPECT_TRUE(d.macrosChanged());
    find<QListWidget>(d, "List2")->item(0)->setSelected(true);
    QSignalSpy macrosTold(g.MorseNotices.get(), &MorseKeyboardNotices::messagesChanged);
    ASSERT_TRUE(d.Apply());
    EXPECT_EQ(macrosTold.count(), 1);
    EXPECT_EQ(g.CWMessageHK2, QStringLiteral("tu 73"));
}

TEST_F(StationSettings, CallbookSourcesShowTheirControls)
{
    Globals &g = globals();
    // The stored source is matched with the list without regard to case, so this one shows as "QRZ
    // Subscription". "FCC" is a source for the US list and is not offered on the international
    // page, which falls back to "None".
    g.CDSource = QStringLiteral("qrz SUBSCRIPTION");
    g.CDDXSource = QStringLiteral("FCC");
    frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
    d.show();
    EXPECT_EQ(find<QComboBox>(d, "Combo6")->currentText(), QStringLiteral("QRZ Subscription"));
    EXPECT_EQ(find<QComboBox>(d, "Combo4")->currentText(), QStringLiteral("None"));
    // A CD-ROM source shows the drive and a subscription hides and disables it. The password field
    // shows for the two subscriptions listed here. FCC is the odd one: its drive box is hidden and
    // stays enabled, which is why the two are checked separately.
    const struct
    {
        const char *list;
        const char *source;
        bool driveShown, driveEnabled, passwordShown;
    } cases[] = {
        {"Combo6", "FCC", false, true, false},
        {"Combo6", "QRZ CDRom", true, true, false},
        {"Combo6", "Sendora Subscription", false, false, true},
        {"Combo4", "QRZ Subscription", false, false, true},
        {"Combo4", "RAC CDRom", true, true, false},
    };
    for (const auto &c : cases) {
        const bool us = QLatin1String(c.list) == QLatin1String("Combo6");
        // isVisible() is false for a widget on a page that is not the current one, so the page of
        // the list under test has to be brought up first.
        d.ShowSettingsPage(us ? QStringLiteral("Callbook US")
                              : QStringLiteral("Callbook International"));
        auto *list = find<QComboBox>(d, c.list);
        list->setCurrentIndex(list->findText(QString::fromLatin1(c.source)));
        auto *drive = find<QComboBox>(d, us ? "Combo5" : "Combo3");
        EXPECT_EQ(drive->isVisible(), c.driveShown) << c.source;
        EXPECT_EQ(drive->isEnabled(), c.driveEnabled) << c.source;
        EXPECT_EQ(find<QLineEdit>(d, us ? "Pwd1" : "Pwd2")->isVisible(), c.passwordShown)
            << c.source;
    }
    // OK: the US drive gains its colon; a changed source asks for a new start
    // of the callsign control.
    find<QComboBox>(d, "Combo6")->setCurrentIndex(3); // QRZ CDRom
    // The bare letter is completed to "E:" at OK, and the sources are stored in lower case
    // whatever the list shows.
    find<QComboBox>(d, "Combo5")->setEditText(QStringLiteral("E"));
    find<QListWidget>(d, "List2")->item(0)->setSelected(true);
    ASSERT_TRUE(d.Apply());
    EXPECT_EQ(g.CDDrive, QStringLiteral("E:"));
    EXPECT_EQ(g.CDSource, QStringLiteral("qrz cdrom"));
    EXPECT_EQ(g.CDDXSource, QStringLiteral("rac cdrom"));
    EXPECT_TRUE(g.CallbookChanged);
}

// Only a source picked from the list, or stepped to with an arrow key, sets
// the drive and password boxes: a source typed in and left, or ended with
// Return, leaves them as the listed source had them.
TEST_F(StationSettings, ATypedCallbookSourceIsNoChoice)
{
    // Without a stored source both lists start at "None", which the first check of each case
    // relies on.
    globals().CDSource.clear();
    globals().CDDXSource.clear();
    const struct
    {
        const char *page, *list, *drive, *password;
        Qt::Key end;
        // The entry after "None" differs between the lists: on the international page it is one
        // that shows the password box, on the US page it is not.
        bool passwordOfNext;
    } cases[] = {
        {"Callbook US", "Combo6", "Combo5", "Pwd1", Qt::Key_Tab, false},
        {"Callbook US", "Combo6", "Combo5", "Pwd1", Qt::Key_Return, false},
        {"Callbook International", "Combo4", "Combo3", "Pwd2", Qt::Key_Tab, true},
        {"Callbook International", "Combo4", "Combo3", "Pwd2", Qt::Key_Return, true},
    };
    for (const auto &c : cases) {
        const auto d = shownOnPage(c.page);
        auto *list = find<QComboBox>(*d, c.list);
        auto *drive = find<QComboBox>(*d, c.drive);
        auto *password = find<QLineEdit>(*d, c.password);
        ASSERT_EQ(list->currentText(), QStringLiteral("None")) << c.list;
        ASSERT_TRUE(focusIn(list)) << c.list;
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), QStringLiteral("QRZ Subscription"));
        QTest::keyClick(list, c.end);
        // The typed text stays, although it equals a listed source; the drive and password boxes
        // are still those of "None".
        EXPECT_EQ(list->currentText(), QStringLiteral("QRZ Subscription")) << c.list;
        EXPECT_TRUE(drive->isVisible()) << c.list << " " << c.end;
        EXPECT_TRUE(drive->isEnabled()) << c.list << " " << c.end;
        EXPECT_FALSE(password->isVisible()) << c.list << " " << c.end;
        // The arrow key steps from the listed source to the next one.
        ASSERT_TRUE(focusIn(list)) << c.list;
        QTest::keyClick(list, Qt::Key_Down);
        // The step starts from the listed "None" at index 0 and lands on index 1. Had the typed
        // text been taken as a choice, the arrow would have gone on from there.
        EXPECT_EQ(list->currentIndex(), 1) << c.list;
        EXPECT_FALSE(drive->isVisible()) << qPrintable(list->currentText());
        EXPECT_EQ(password->isVisible(), c.passwordOfNext) << qPrintable(list->currentText());
        d->reject();
    }
}

// The callbook pages' button shows the QRZ password prompt over the dialog
// with the password in use; what is typed fills both password boxes and
// OK stores it. Cancel changes nothing.
TEST_F(StationSettings, QrzPasswordPromptFillsThePasswordBoxes)
{
    Globals &g = globals();
    g.CDDXSource = QStringLiteral("QRZ Subscription");
    g.QRZPassword = QStringLiteral("old");
    // These two are declared before the dialog, as the hook holds references to them; reply is
    // still empty at the first press, which stands for Cancel.
    QStringList shown;
    std::optional<QString> reply;
    links.on.askQrzPassword = [&](const QString &current, QWidget *parent) {
        shown << current + (parent ? QStringLiteral(" over the dialog") : QString());
        return reply;
    };
    frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
    d.show();
    d.ShowSettingsPage(QStringLiteral("Callbook International"));
    auto *prompt = find<QPushButton>(d, "cmdQRZPassword2");
    EXPECT_TRUE(prompt->isVisible());
    prompt->click();
    EXPECT_EQ(find<QLineEdit>(d, "Pwd2")->text(), QStringLiteral("old")) << "Cancel";
    reply = QStringLiteral("n3w&pw");
    prompt->click();
    // The second prompt was again offered "old": the cancelled one had changed nothing. The suffix
    // shows that the prompt got the dialog as its parent.
    EXPECT_EQ(shown, (QStringList{"old over the dialog", "old over the dialog"}));
    EXPECT_EQ(d.sPassword, QStringLiteral("n3w&pw"));
    EXPECT_EQ(find<QLineEdit>(d, "Pwd1")->text(), QStringLiteral("n3w&pw"));
    EXPECT_EQ(find<QLineEdit>(d, "Pwd2")->text(), QStringLiteral("n3w&pw"));
    find<QListWidget>(d, "List2")->item(0)->setSelected(true);
    ASSERT_TRUE(d.Apply());
    // Held sealed where a store seals it; it opens to the new password.
    if (g.Settings)
        EXPECT_NE(g.QRZPassword, QStringLiteral("n3w&pw"));
    // The globals hold the password in its sealed form, so it has to go through OpenSecret before
    // it can be compared.
    EXPECT_EQ(OpenSecret(g, QStringLiteral("QRZPassword"), g.QRZPassword),
              QStringLiteral("n3w&pw"));
}

TEST_F(StationSettings, AllLogsCompareWholeNamesAndRefuseAnEmptyChoice)
{
    Globals &g = globals();
    // Selects the longer of two names that begin alike. Were the stored choice searched for "Main"
    // as a substring, both entries would be selected.
    g.Log.setAllLogSelected(QStringLiteral("Main2"));
    g.MyName = QStringLiteral("Old Name");
    {
        frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
        auto *logs = find<QListWidget>(d, "List2");
        ASSERT_EQ(logs->count(), 2);
        EXPECT_FALSE(logs->item(0)->isSelected()); // "Main" is not "Main2"
        EXPECT_TRUE(logs->item(1)->isSelected());
        logs->item(1)->setSelected(false);
        find<QLineEdit>(d, "Text2")->setText(QStringLiteral("New Name"));
        EXPECT_FALSE(d.Apply());
        EXPECT_EQ(messages, QStringList{"Velorin: No logs selected for All Logs option."});
        // The refusal also brings up the page with the empty choice, so the operator sees what is
        // missing.
        EXPECT_EQ(shownPage(d), QStringLiteral("Log All Logs"));
        // Refused: nothing changed anywhere.
        EXPECT_EQ(g.MyName, QStringLiteral("Old Name"));
        EXPECT_TRUE(radio.isEmpty());
        DbConnection c(g.Log.path());
        QSqlQuery q(c.db());
        q.exec(QStringLiteral("SELECT AllLogs FROM LogList ORDER BY rowid"));
        ASSERT_TRUE(q.next());
        // The logbook still has the flag it was created with. OK refused before the new name, the
        // radio or the log list were touched.
        EXPECT_TRUE(q.value(0).toBool());
        logs->item(0)->setSelected(true);
        logs->item(1)->setSelected(true);
        // The same dialog can be applied after a refusal, once logs are selected; the chosen names
        // are joined with "|".
        EXPECT_TRUE(d.Apply());
    }
    EXPECT_EQ(g.Log.allLogSelected(), QStringLiteral("Main|Main2"));
    EXPECT_EQ(g.MyName, QStringLiteral("New Name"));
}

// The log pages' choices as the load leaves them, stored values the groups
// have no button for included; the eQSL account splits at its first "|".
TEST_F(StationSettings, TheLogPagesShowTheStoredChoices)
{
    // A value that has no button, such as LogPreferred 2 or LogLookupType 0, leaves its whole
    // group unchecked and is not turned into a neighbouring choice.
    const struct
    {
        const char *what;
        std::function<void(Globals &)> set;
        QStringList checked, unchecked;
    } cases[] = {
        {"LogPreferred 2", [](Globals &g) { g.LogPreferred = 2; }, {}, {"Option6", "Option7"}},
        {"LogPreferred 0", [](Globals &g) { g.LogPreferred = 0; }, {"Option7"}, {"Option6"}},
        {"LogStartTimeType 0",
         [](Globals &g) { g.LogStartTimeType = 0; },
         {"Option24"},
         {"Option23"}},
        {"LogStartTimeType 1",
         [](Globals &g) { g.LogStartTimeType = 1; },
         {"Option23"},
         {"Option24"}},
        {"LeaveQSOData 2", [](Globals &g) { g.LeaveQSOData = 2; }, {"Option18"}, {"Option17"}},
        {"LeaveQSOData 1", [](Globals &g) { g.LeaveQSOData = 1; }, {"Option17"}, {"Option18"}},
        {"manual times", [](Globals &g) { g.LogFromRadio = false; }, {"Option10"}, {"Option9"}},
        {"LogUseFocusCall 2",
         [](Globals &g) { g.LogUseFocusCall = 2; },
         {"Option13"},
         {"Option11", "Option12"}},
        {"LogLookupType 5", [](Globals &g) { g.LogLookupType = 5; }, {"RB5"}, {"RB1"}},
        {"LogLookupType 0",
         [](Globals &g) { g.LogLookupType = 0; },
         {},
         {"RB1", "RB2", "RB3", "RB4", "RB5"}},
        {"DateFormat 3", [](Globals &g) { g.DateFormat = 3; }, {"Option22"}, {"Option19"}},
    };
    for (const auto &c : cases) {
        Globals &g = globals();
        c.set(g);
        frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
        for (const QString &name : c.checked)
            EXPECT_TRUE(find<QRadioButton>(d, name.toLatin1().constData())->isChecked())
                << c.what << " " << name.toStdString();
        for (const QString &name : c.unchecked)
            EXPECT_FALSE(find<QRadioButton>(d, name.toLatin1().constData())->isChecked())
                << c.what << " " << name.toStdString();
        d.reject();
        MainWindowPlacement placement;
        // Cancel has stored nothing, so loading again brings back the values from before the case.
        // LogFromRadio is set by hand after it, so that the case of manual times does start from
        // the opposite.
        LoadGlobalSettings(*store, g, placement);
        g.LogFromRadio = true;
    }

    const struct
    {
        // Split at the first "|": "k1abc|se|cret" gives the user k1abc and the password "se|cret",
        // so a password may contain the character. Without one the whole text counts as the
        // password and the user stays empty.
        const char *parms, *user, *password;
    } accounts[] = {{"|", "", ""}, {"k1abc", "", "k1abc"}, {"k1abc|se|cret", "k1abc", "se|cret"}};
    for (const auto &a : accounts) {
        Globals &g = globals();
        g.EQSLParms = QString::fromLatin1(a.parms);
        frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
        EXPECT_EQ(find<QLineEdit>(d, "Text33")->text(), QLatin1String(a.user)) << a.parms;
        EXPECT_EQ(find<QLineEdit>(d, "Text37")->text(), QLatin1String(a.password)) << a.parms;
        d.reject();
    }

    {
        DbConnection c(globals().Log.path());
        QSqlQuery q(c.db());
        // With no log left in the logbook the list is empty, and the dialog still has to open.
        ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM LogList")));
    }
    frmOptions d(globals(), std::make_unique<TestStationSettingsLinks>(links));
    EXPECT_EQ(find<QListWidget>(d, "List2")->count(), 0);
}

// With an engine other than fldigi the page keeps the captions it was made
// with; picking an engine later writes the main path's caption anew.
TEST_F(StationSettings, TheEnginePathsKeepTheirCaptionsAtLoad)
{
    Globals &g = globals();
    // Engine 1 is MMTTY and 3 is fldigi, as the next test shows; the path box holds the path of
    // the engine in use.
    g.UseMMTTY.choose(1);
    g.MMTTYPath = QStringLiteral("/opt/mmtty");
    frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
    d.show();
    d.ShowSettingsPage(QStringLiteral("Modes RTTY Options"));
    EXPECT_EQ(find<QLineEdit>(d, "Text44")->text(), QStringLiteral("/opt/mmtty"));
    EXPECT_EQ(find<QLabel>(d, "Label44")->text(), QStringLiteral("MMTTY.exe Path"));
    EXPECT_EQ(find<QLabel>(d, "Label45b")->text(), QStringLiteral("MMVARI.exe Path"));
    EXPECT_TRUE(find<QLineEdit>(d, "Text45")->isVisible());
    find<QRadioButton>(d, "RadioButton12")->click();
    // The captions differ in one letter: "Path" as the page was made, "path" once an engine has
    // been picked. The comparison has to stay case-sensitive.
    EXPECT_EQ(find<QLabel>(d, "Label44")->text(), QStringLiteral("MMTTY.exe path"));
}

TEST_F(StationSettings, GoListAndEnginesOnLinux)
{
    Globals &g = globals();
    g.UseMMTTY.choose(3);
    g.FldigiPath = QStringLiteral("/usr/bin/fldigi");
    g.MMTTYPath = QStringLiteral("/opt/mmtty");
    frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
    d.show();
    d.ShowSettingsPage(QStringLiteral("Modes RTTY Options"));
    EXPECT_EQ(find<QLineEdit>(d, "Text44")->text(), QStringLiteral("/usr/bin/fldigi"));
    EXPECT_EQ(find<QLabel>(d, "Label44")->text(),
              QStringLiteral("fldigi program (else fldigi on the PATH)"));
    // fldigi needs one path, so the second box is hidden; choosing another engine puts that
    // engine's path back into the first one.
    EXPECT_FALSE(find<QLineEdit>(d, "Text45")->isVisible());
    find<QRadioButton>(d, "RadioButton12")->click(); // MMVARI
    // RadioButton2 can be chosen with MMTTY and not with MMVARI, so it changes with the engine at
    // once and does not wait for OK.
    EXPECT_FALSE(find<QRadioButton>(d, "RadioButton2")->isEnabled());
    EXPECT_EQ(find<QLineEdit>(d, "Text44")->text(), QStringLiteral("/opt/mmtty"));
    find<QRadioButton>(d, "RadioButton11")->click(); // MMTTY
    EXPECT_TRUE(find<QRadioButton>(d, "RadioButton2")->isEnabled());
    find<QCheckBox>(d, "Check7")->setChecked(true);
    // There is no such file, so OK switches the feature off with a message but still succeeds. The
    // path is kept as the folder alone: the file name after the last slash is cut off.
    find<QLineEdit>(d, "Text19")->setText(QStringLiteral("/home/op/golist/golist.rec"));
    find<QListWidget>(d, "List2")->item(0)->setSelected(true);
    ASSERT_TRUE(d.Apply());
    EXPECT_TRUE(messages.contains(
        QStringLiteral("Velorin: GoList database not found, disabling feature.")));
    EXPECT_FALSE(g.GoListUse);
    EXPECT_EQ(g.GoListPath, QStringLiteral("/home/op/golist/"));
    EXPECT_EQ(g.UseMMTTY.engine(), 1);
}

// The LoTW signing program's place is picked or typed beside the other
// online QSL services, stored at OK and read back at the next start.
TEST_F(StationSettings, TheSigningProgramsPathIsStoredAndReadBack)
{
    Globals &g = globals();
    EXPECT_EQ(g.TQSLPath, QString());
    QString asked;
    // The title is recorded because it is the part of the request that tells which program is
    // being looked for. The folder and the filter are not compared.
    links.on.openFile = [&asked](const QString &title, const QString &, const QString &) {
        asked = title;
        return QStringLiteral("/opt/trustedqsl/bin/tqsl");
    };
    {
        frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
        d.show();
        d.ShowSettingsPage(QStringLiteral("eQSL/Club Log"));
        auto *path = find<QLineEdit>(d, "TextTqslPath");
        ASSERT_TRUE(path->isVisible());
        QTest::mouseClick(find<QPushButton>(d, "cmdTqslPath"), Qt::LeftButton);
        EXPECT_EQ(asked, QStringLiteral("Locate tqsl"));
        EXPECT_EQ(path->text(), QStringLiteral("/opt/trustedqsl/bin/tqsl"));
        find<QListWidget>(d, "List2")->item(0)->setSelected(true);
        ASSERT_TRUE(d.Apply());
    }
    EXPECT_EQ(g.TQSLPath, QStringLiteral("/opt/trustedqsl/bin/tqsl"));
    // A fresh set of globals loaded from the store stands for the next start; reading g again
    // would just show what the dialog left in memory.
    Globals next;
    MainWindowPlacement placement;
    ASSERT_TRUE(LoadGlobalSettings(*store, next, placement));
    EXPECT_EQ(next.TQSLPath, QStringLiteral("/opt/trustedqsl/bin/tqsl"));
    // The dialog opens on what is stored; emptied, the search path's.
    frmOptions again(g, std::make_unique<TestStationSettingsLinks>(links));
    again.show();
    EXPECT_EQ(find<QLineEdit>(again, "TextTqslPath")->text(),
              QStringLiteral("/opt/trustedqsl/bin/tqsl"));
    // An emptied box has to overwrite the stored path. If OK skipped empty text, the old path
    // would come back at the next start.
    find<QLineEdit>(again, "TextTqslPath")->clear();
    find<QListWidget>(again, "List2")->item(0)->setSelected(true);
    ASSERT_TRUE(again.Apply());
    ASSERT_TRUE(LoadGlobalSettings(*store, next, placement));
    EXPECT_EQ(next.TQSLPath, QString());
}

TEST_F(StationSettings, TheFldigiPortIsASettingAndBadTextKeepsIt)
{
    Globals &g = globals();
    EXPECT_EQ(g.FldigiPort, 7362);
    frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
    d.show();
    find<QListWidget>(d, "List2")->item(0)->setSelected(true);
    auto *port = find<QLineEdit>(d, "TextFldigiPort");
    EXPECT_EQ(port->text(), QStringLiteral("7362"));
    // One case for each way to fail: nothing typed, a leading letter, and the first number below
    // and above the range 1 to 65535. Unlike the mail port, a bad text here stops OK, and the port
    // in use stays at 7362.
    for (const char *bad : {"", "x7400", "0", "65536"}) {
        SCOPED_TRACE(bad);
        messages.clear();
        port->setText(QString::fromLatin1(bad));
        EXPECT_FALSE(d.Apply());
        EXPECT_EQ(messages, QStringList{QStringLiteral(
                                "Velorin: The fldigi XML-RPC port is a number from 1 to 65535.")});
        EXPECT_EQ(g.FldigiPort, 7362);
    }
    port->setText(QStringLiteral("7400"));
    ASSERT_TRUE(d.Apply());
    EXPECT_EQ(g.FldigiPort, 7400);
}

// A start or hang number beyond a 32-bit number does not convert: OK goes on
// and the stored value stays.
TEST_F(StationSettings, SerialStartAndCwHangBeyondAWholeNumberKeepTheirValues)
{
    Globals &g = globals();
    g.contestSerial().set(7);
    g.CWTimeoutDelay = 3;
    const std::string huge(400, '9'), hugeBelow = '-' + huge;
    // The globals carry over from case to case. The first two leave 7 and 3 alone; "12.5x" is read
    // as 12 and "4.5" as 4; "abc" gives 0. The largest 32-bit number, 2147483647, is taken, and
    // one more no longer converts, so the last case keeps the 0 and 2147483647 of the case before
    // it.
    const struct
    {
        const char *start, *hang;
        qint32 counter, delay;
    } cases[] = {{huge.c_str(), hugeBelow.c_str(), 7, 3},
                 {"99999999999", "-99999999999", 7, 3},
                 {"12.5x", "4.5", 12, 4},
                 {"abc", "2147483647", 0, 2147483647},
                 {"2147483648", "2147483648", 0, 2147483647}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start);
        frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        find<QListWidget>(d, "List2")->item(0)->setSelected(true);
        find<QLineEdit>(d, "Text32")->setText(QLatin1String(c.start));
        find<QLineEdit>(d, "Text20")->setText(QLatin1String(c.hang));
        QTest::mouseClick(find<QPushButton>(d, "Button2"), Qt::LeftButton);
        // The dialog closes although a number did not convert: such text is passed over and does
        // not stop OK.
        ASSERT_TRUE(QTest::qWaitFor([&d] { return !d.isVisible(); }));
        EXPECT_EQ(g.contestSerial().value(), c.counter);
        EXPECT_EQ(g.CWTimeoutDelay, c.delay);
    }
}

TEST_F(StationSettings, UnreadableModeTableLeavesTheDialogUsable)
{
    Globals &g = globals();
    {
        DbConnection c(g.BandPlanDb);
        QSqlQuery q(c.db());
        // Without the table there is nothing to read and nothing to write back. The dialog must
        // open with an empty mode list and still store the rest.
        ASSERT_TRUE(q.exec(QStringLiteral("DROP TABLE modes")));
    }
    frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
    EXPECT_EQ(find<QListWidget>(d, "List1")->count(), 0);
    EXPECT_TRUE(find<QLineEdit>(d, "Text9")->text().isEmpty());
    typed = QStringLiteral("cw");
    // Adding a mode makes the copy differ from what was read, so OK tries to save it and reports
    // that it could not. That is the one message expected.
    d.AddMode();
    find<QLineEdit>(d, "Text1")->setText(QStringLiteral("K1ABC"));
    // A long name is stored at full length and checked below by its 500 characters, in spite of
    // the mode table failing during the same OK.
    find<QLineEdit>(d, "Text2")->setText(QString(500, QLatin1Char('x')));
    find<QListWidget>(d, "List2")->item(0)->setSelected(true);
    ASSERT_TRUE(d.Apply());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(
        messages[0].startsWith(QStringLiteral("Velorin Error: The mode list could not be saved")));
    EXPECT_EQ(g.MyName.size(), 500);
    EXPECT_EQ(store->get(QStringLiteral("Settings"), QStringLiteral("MyCall")),
              QStringLiteral("K1ABC"));
}

TEST_F(StationSettings, ANewPositionTakenByUpdateComputedRedrawsTheMapAfterOk)
{
    Globals &g = globals();
    g.MyLongitude = QStringLiteral("-72.7");
    g.MyLatitude = QStringLiteral("41.7");
    // Marks the map as drawn, so that a request found later comes from this dialog and not from
    // the setup.
    g.Map.drawn();
    frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    find<QTreeWidget>(d, "TreeV")
        ->setCurrentItem(
            find<QTreeWidget>(d, "TreeV")
                ->findItems(QStringLiteral("Location"), Qt::MatchExactly | Qt::MatchRecursive)
                .value(0));
    ASSERT_EQ(shownPage(d), QStringLiteral("Station Location"));
    for (const auto &[box, text] : {std::pair{"Text6", "-0.1"}, std::pair{"Text7", "51.5"}}) {
        auto *edit = find<QLineEdit>(d, box);
        edit->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 5000));
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }
    // This button already puts the new position into the globals. At OK the boxes and the globals
    // are therefore equal, and a comparison at that point alone would miss the move; the request
    // for a new map has to survive from here.
    QTest::mouseClick(find<QPushButton>(d, "cmdUpdateComputed"), Qt::LeftButton);
    ASSERT_EQ(g.MyLongitude.toString(), QStringLiteral("-0.1"));
    find<QListWidget>(d, "List2")->item(0)->setSelected(true);
    QTest::mouseClick(find<QPushButton>(d, "Button2"), Qt::LeftButton);
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(g.Map.drawNewMap()) << "the map was drawn round the old position";

    // The same position taken again asks for nothing.
    g.Map.drawn();
    frmOptions again(g, std::make_unique<TestStationSettingsLinks>(links));
    again.UpdateComputed();
    find<QListWidget>(again, "List2")->item(0)->setSelected(true);
    ASSERT_TRUE(again.Apply());
    EXPECT_FALSE(g.Map.drawNewMap());
}

TEST_F(StationSettings, AModeTableHeldByAnotherWriterIsListedWhenItCanBeRead)
{
    Globals &g = globals();
    // The two SQLite locks differ in what others may do: an exclusive one shuts out readers as
    // well in the default journal mode, an immediate one shuts out writers alone. In the first
    // case the dialog has not seen the modes, and writing its copy would wipe them out, so OK has
    // to refuse that part.
    const struct
    {
        const char *lock;
        QStringList listed; // at the opening
        QStringList kept;   // after FT8 is added and OK pressed
        bool refused;
    } cases[] = {
        // Held exclusively: nothing can be read, and OK does not replace the table.
        {"BEGIN EXCLUSIVE", {}, {"CW", "USB", "(null)", "RTTY"}, true},
        // Held for writing: the modes are read; the unusable row is left
        // out and goes when OK rewrites the table.
        {"BEGIN IMMEDIATE", {"CW", "USB", "RTTY"}, {"CW", "USB", "RTTY", "FT8"}, false},
    };
    for (const auto &k : cases) {
        messages.clear();
        // Another writer holds the band plan while the dialog opens; it
        // lets go before the operator's edits.
        std::optional<DbConnection> writer(std::in_place, g.BandPlanDb);
        QSqlQuery lock(writer->db());
        ASSERT_TRUE(lock.exec(QLatin1String(k.lock))) << k.lock;
        const auto d = shownOnPage("Modes Names");
        // Let go before the edits, so the refusal in the first case is due to the failed read at
        // the opening and not to a lock that is still held.
        ASSERT_TRUE(lock.exec(QStringLiteral("ROLLBACK")));
        lock.finish();
        writer.reset();
        auto *list = find<QListWidget>(*d, "List1");
        QStringList listed;
        for (int i = 0; i < list->count(); ++i)
            listed << list->item(i)->text();
        EXPECT_EQ(listed, k.listed) << k.lock;
        auto *logModes = find<QComboBox>(*d, "Combo12");
        // The box has two entries of its own besides the modes that could be read, so an
        // unreadable table leaves just those two.
        EXPECT_EQ(logModes->count(), 2 + k.listed.size()) << k.lock;
        typed = QStringLiteral("ft8");
        QTest::mouseClick(find<QPushButton>(*d, "cmdAddMode"), Qt::LeftButton);
        ASSERT_EQ(list->count(), k.listed.size() + 1) << k.lock;
        find<QListWidget>(*d, "List2")->item(1)->setSelected(true);
        QTest::mouseClick(find<QPushButton>(*d, "Button2"), Qt::LeftButton);
        // The dialog closes as accepted in both cases; a mode list that could not be saved is
        // reported but does not hold back the other settings.
        EXPECT_EQ(d->result(), int(QDialog::Accepted)) << k.lock;
        if (k.refused) {
            ASSERT_EQ(messages.size(), 1) << k.lock;
            EXPECT_TRUE(messages[0].startsWith(
                QStringLiteral("Velorin Error: The mode list could not be saved")));
        } else {
            EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
        }
        DbConnection c(g.BandPlanDb);
        QSqlQuery q(c.db());
        // The row without a short name reads "(null)" here. It is still there when the table was
        // left alone and gone when OK rewrote it.
        ASSERT_TRUE(
            q.exec(QStringLiteral("SELECT ifnull(short, '(null)') FROM modes ORDER BY rowid")));
        QStringList kept;
        while (q.next())
            kept << q.value(0).toString();
        EXPECT_EQ(kept, k.kept) << k.lock;
    }
}

// The press on another control that a box refuses to let go to does nothing
// there: the operator who answers the message with the button still held
// down, and lets go of it afterwards, has not clicked it; neither has a
// second click while the box holds the refused text.
TEST_F(StationSettings, APressThatARefusedBoxKeepsBackDoesNothing)
{
    Globals &g = globals();
    g.MyLatitude = QStringLiteral("10");
    g.LicenseClass = 4;
    // Real message boxes are needed, because it is their own event loop, running between press and
    // release, that could let the held button go through.
    links.on.message = nullptr; // the program's own message boxes
    frmOptions d(g, std::make_unique<TestStationSettingsLinks>(links));
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    const struct
    {
        const char *node;
        const char *box;
        const char *refused;
        const char *passed;
        const char *control;
        // Reads the value the control would change, so an action that should not have happened is
        // seen in the globals and not only in the look of the button.
        std::function<QString()> kept;
        const char *afterPassing;
    } cases[] = {
        {"Location", "Text7", "91", "45", "cmdUpdateComputed",
         [&g] { return g.MyLatitude.toString(); }, "45"},
        {"Call", "Text1", "k1 abc", "k1abc", "RadioButton1_2",
         [&g] { return QString::number(g.LicenseClass); }, "2"},
    };
    auto *tree = find<QTreeWidget>(d, "TreeV");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.control);
        tree->setCurrentItem(
            tree->findItems(QLatin1String(c.node), Qt::MatchExactly | Qt::MatchRecursive).value(0));
        auto *edit = find<QLineEdit>(d, c.box);
        auto *control = d.findChild<QAbstractButton *>(QLatin1String(c.control));
        ASSERT_TRUE(control);
        // On a radio button's own circle, which a wide row's centre is not.
        const QPoint at(6, control->height() / 2);
        edit->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 5000));
        edit->selectAll();
        QTest::keyClicks(edit, QLatin1String(c.refused));
        const QString before = c.kept();
        // Made anew for each case, so its count starts at zero: one box for the held press, a
        // second for the full click.
        velorin::testing::EveryMessageAccepted accepted;
        // The window manager gives the dialog back its activation.
        const auto messageDone = [&](int times) {
            // Waits until the expected number of boxes has been answered and none is open any
            // more. Going on earlier would send the release while a modal box still keeps input
            // from the dialog.
            const bool done = QTest::qWaitFor(
                [&] {
                    return accepted.count() == times &&
                           !qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                },
                10000);
            QApplication::setActiveWindow(&d);
            return done && QTest::qWaitFor([&] { return edit->hasFocus(); }, 5000);
        };
        // Press and release are sent apart, with the message in between, as happens to an operator
        // who still holds the button when the box comes up.
        QTest::mousePress(control, Qt::LeftButton, {}, at);
        EXPECT_TRUE(messageDone(1));
        QTest::mouseRelease(control, Qt::LeftButton, {}, at);
        // The button must not stay pressed in: a control left down would act on the next release.
        EXPECT_FALSE(control->isDown());
        EXPECT_EQ(c.kept(), before);
        // A complete click while the text is still refused brings the message again and changes
        // nothing.
        QTest::mouseClick(control, Qt::LeftButton, {}, at);
        EXPECT_TRUE(messageDone(2));
        EXPECT_FALSE(control->isDown());
        EXPECT_EQ(c.kept(), before);
        // From here on no box is expected. The text is valid, and the count has to be the same two
        // at the end.
        accepted.stop();
        // A text that passes lets the click act.
        edit->selectAll();
        QTest::keyClicks(edit, QLatin1String(c.passed));
        QTest::mouseClick(control, Qt::LeftButton, {}, at);
        // The same click now acts: the latitude goes from 10 to 45, or the license class from 4 to
        // 2. This shows that the point pressed before did lie on the control.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return c.kept() == QLatin1String(c.afterPassing); }, 5000));
        EXPECT_EQ(accepted.count(), 2);
    }
}
