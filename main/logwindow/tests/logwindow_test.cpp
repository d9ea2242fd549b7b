#include "calldata/tests/serviceserver.h"
#include "calldata/tests/webcallbook.h"
#include "logwindowfixture.h"
#include "main/core/tests/tracecapture.h"
#include "main/logwindow/calllookup.h"
#include "main/logwindow/contactsave.h"
#include "main/logwindow/contacttiming.h"
#include "main/logwindow/entitychoice.h"
#include "main/logwindow/entrycolours.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindowopener.h"
#include "main/logwindow/rigreports.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/statusbar.h"
#include "main/mainwindow/windowopener.h"
#include "rigserver/host/tavrixserver.h"
#include "testsupport/contextmenuround.h"
#include "testsupport/dialogescape.h"
#include "testsupport/hovertip.h"
#include "testsupport/sitepeer.h"
#include "testsupport/waitfor.h"

#include "main/core/dbconnection.h"
#include "main/core/focuscall.h"
#include "main/core/focuscallstate.h"
#include "main/core/fontchanges.h"
#include "main/core/frequency.h"
#include "main/core/rigwrite.h"
#include "main/core/spotliststate.h"
#include "main/core/widgets/sightclock.h"
#include "main/logbook/mainlogdates.h"
#include "main/logbook/netlogrecord.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSoundEffect>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <functional>
#include <limits>
#include <utility>

namespace velorin::testing {
namespace {

// The pointer the call box is given its tip under, -1 for none.
class TipPointers : public QObject
{
public:
    QList<int> shapes;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::ToolTipChange && o->objectName() == QLatin1String("Calltext")) {
            const QCursor *c = QApplication::overrideCursor();
            shapes << (c ? int(c->shape()) : -1);
        }
        return false;
    }
};

QStringList ComboItems(const QComboBox &box)
{
    QStringList out;
    for (int i = 0; i < box.count(); ++i)
        out << box.itemText(i);
    return out;
}

class Form23Test : public LogWindowTest
{
protected:
    QLineEdit *edit(const char *box) const
    {
        return qobject_cast<QLineEdit *>(window->entryBox(QString::fromLatin1(box)));
    }
    void type(const char *box, const QString &text)
    {
        QLineEdit *e = edit(box);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    void enter() { QTest::keyClick(edit("Calltext"), Qt::Key_Return); }
    // The county list of the data folder: two counties of CA, one of NV.
    void writeCountyList() const
    {
        DbConnection counties(g.DataPath + QStringLiteral("/Databases/uscounty.db"),
                              DbConnection::Mode::CreateIfMissing);
        ASSERT_TRUE(counties.isOpen());
        QSqlQuery q(counties.db());
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE countylist (st TEXT, county TEXT)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO countylist VALUES ('CA', 'Alameda'), "
                                          "('CA', 'Alpine'), ('NV', 'Clark')")));
    }
    // The window uploading each contact it logs; the upload's answer comes
    // when the test calls the one kept in `answers`.
    Form23 &openWithHeldEqslAnswers(QList<std::function<void(const QStringList &)>> &answers)
    {
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("eQSLSendWhenLogged"),
                         QStringLiteral("True"));
        TestLogWindowServices s = services();
        s.on.submitEqsl = [&answers](qint64, auto answered) { answers << std::move(answered); };
        return open(std::move(s));
    }
    // The window with a contact on the air: the call typed and its start
    // stamped, the clock's first tick run.
    Form23 &openInContact(const QString &call)
    {
        g.LogLookupType = 5;
        Form23 &w = open();
        type("Calltext", call);
        w.AcceptCallEntry();
        w.timing().StartContactTiming();
        EXPECT_TRUE(w.bInContact());
        w.Timer1_Timer();
        return w;
    }
    // A radio server of the test's own, its log and settings in the test folder.
    tavrix::TavrixOptions rigOptions() const
    {
        tavrix::TavrixOptions options;
        options.logFolder = tmp.path();
        options.settingsFile = tmp.file(QStringLiteral("Velorin.ini"));
        return options;
    }
};

// A look-up turned the All Contacts view off to show the call's contacts:
// logging the contact turns it on again, unless the Worked Before window is
// open.
// Every look-up key notes the all-contacts view it leaves: leaving the call
// box, Space after the call and Enter, each where the settings ask for it.
TEST_F(Form23Test, LoggingAfterALookupShowsAllContactsAgainUnlessWorkedBeforeIsOpen)
{
    g.LeaveQSOData = 1;
    const struct
    {
        qint32 lookupType;
        Qt::Key key;
    } roads[] = {{2, Qt::Key_Tab}, {1, Qt::Key_Space}, {3, Qt::Key_Return}};
    for (const auto &road : roads) {
        g.LogLookupType = road.lookupType;
        for (const bool workedBefore : {false, true}) {
            SCOPED_TRACE(std::to_string(road.lookupType) + (workedBefore ? " worked before" : ""));
            logView.setAllContacts(true);
            g.focus().setWorkedBeforeOpen(false);
            Form23 &w = open();
            type("Calltext", QStringLiteral("K1ABC"));
            QTest::keyClick(edit("Calltext"), road.key);
            ASSERT_FALSE(logView.allContacts());
            ASSERT_TRUE(w.grid()->lookupShowedAll());
            g.focus().setWorkedBeforeOpen(workedBefore);
            edit("Calltext")->setFocus();
            const qsizetype before = rows().size();
            w.grid()->Execute(1021); // Log QSO
            ASSERT_EQ(rows().size(), before + 1);
            EXPECT_EQ(logView.allContacts(), !workedBefore);
            closeWindow();
        }
    }
    g.LogLookupType = 0;
}

// Enter logs a call typed in small letters in capitals; the entry then keeps
// the contact (Leave Data) or is ready for the next station (Clear Data), and
// the Instant Web Page's follow switch is as it was, also after a refused save.
TEST_F(Form23Test, LoggingKeepsOrClearsTheEntryAndLeavesTheWebPageSwitch)
{
    const struct
    {
        qint32 leaveData;
        bool follows;
        const char *report; // the report sent; "5x" is refused at the save
        const char *callAfter;
    } cases[] = {{1, false, "59", "DL1ABC"}, {1, true, "59", "DL1ABC"}, {2, false, "59", ""},
                 {2, true, "59", ""},        {2, true, "5x", "DL1ABC"}, {2, false, "5x", "DL1ABC"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.leaveData) + (c.follows ? " following " : " ") + c.report);
        g.LeaveQSOData = c.leaveData;
        g.focus().setWebPageFollows(c.follows);
        open();
        const qsizetype before = rows().size();
        type("His_RSTtext", QString::fromLatin1(c.report));
        type("Calltext", QStringLiteral("dl1abc"));
        boxes.clear();
        enter();
        const bool refused = QLatin1String(c.report) == QLatin1String("5x");
        ASSERT_EQ(rows().size(), before + (refused ? 0 : 1)) << boxes.join('|').toStdString();
        if (!refused)
            EXPECT_EQ(rows().last()["call"].toString(), QStringLiteral("DL1ABC"));
        EXPECT_EQ(boxes.size(), refused ? 1 : 0) << boxes.join('|').toStdString();
        EXPECT_EQ(edit("Calltext")->text(), QLatin1String(c.callAfter));
        EXPECT_EQ(g.focus().webPageFollows(), c.follows);
        closeWindow();
    }
}

// While tracing, a contest counter at its largest value ends the logging's
// steps with "AL AETL err: ", and a backup count at its largest with
// "AL MNQ err: "; the contact is stored either way.
TEST_F(Form23Test, ACounterAtItsLargestEndsTheStepWithItsTraceLine)
{
    velorin::testing::TraceCapture trace;
    g.Devel = true;
    g.contestSerial().set(std::numeric_limits<qint32>::max());
    Form23 &w = open();
    type("Calltext", QStringLiteral("dl1abc"));
    enter();
    ASSERT_EQ(rows().size(), 1) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(g.contestSerial().value(), std::numeric_limits<qint32>::max());
    EXPECT_TRUE(trace.lines().contains(QStringLiteral("AL AETL err: Overflow")))
        << trace.lines().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(trace.lines().contains(QStringLiteral("AL MNQ err: Overflow")));

    g.contestSerial().set(0);
    while (g.Backups.canCount())
        g.Backups.countContact(0);
    type("Calltext", QStringLiteral("g4abc"));
    enter();
    ASSERT_EQ(rows().size(), 2) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(trace.lines().contains(QStringLiteral("AL MNQ err: Overflow")))
        << trace.lines().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.lastSavedId(), rows().last()["id"].toLongLong());
}

TEST_F(Form23Test, OpensThroughTheOpener)
{
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("MoveOutside"),
                     QStringLiteral("||"));
    MDIForm1 main(g);
    RegisterLogWindow(main, g, [this] { return ownServices(); });
    // The load holds the busy pointer; the window shows without it.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    g.DisplayToolTips = true;
    TipPointers pointers;
    qApp->installEventFilter(&pointers);
    ASSERT_TRUE(main.OpenAdvancedLog());
    qApp->removeEventFilter(&pointers);
    EXPECT_TRUE(pointers.shapes.contains(int(Qt::WaitCursor)));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    auto *form = main.findChild<Form23 *>(QStringLiteral("Form23"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Log: Main"));
    for (const char *name :
         {"Calltext", "Modetext", "Rx_Frequencytext", "Text1", "YLCheck", "Export_Flagtext"})
        EXPECT_NE(form->findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_NE(form->findChild<QWidget *>(QStringLiteral("CallLabel")), nullptr);
    main.opener().closeAll();
}

// The web's state reaches the main window's net pane from the log window the
// opener made: a look-up finding no connection, and the callsign control's
// web status.
TEST_F(Form23Test, TheWebStateOfTheLookUpShowsOnTheMainWindowsNetPane)
{
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("MoveOutside"),
                     QStringLiteral("||"));
    MDIForm1 main(g);
    RegisterLogWindow(main, g, [this] { return ownServices(); });
    bool connected = true;
    int asked = 0;
    main.hooks.activeConnection = [&](std::function<void(bool)> answer) {
        ++asked;
        QTimer::singleShot(0, &main, [answer, connected] { answer(connected); });
    };
    ASSERT_TRUE(main.OpenAdvancedLog());
    auto *form = main.findChild<Form23 *>(QStringLiteral("Form23"));
    ASSERT_NE(form, nullptr);
    MainStatusBar &bar = main.statusPanes();
    bar.CreateStatusPanes(); // the start-up's first stage
    const auto showNetOk = [&] {
        internet.setOffline(false);
        calldata::pellumShared().WebConnected = true;
        bar.setPaneText(MainStatusBar::Net, QStringLiteral("Net OK"));
        bar.setPanePicture(MainStatusBar::Net, PanePicture::On);
    };
    showNetOk();
    auto *call = form->findChild<QLineEdit *>(QStringLiteral("Calltext"));

    // Connected: the look-up asks and nothing changes.
    call->setText(QStringLiteral("DL1ABC"));
    form->lookup().LookupCall();
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    EXPECT_FALSE(internet.offline());
    EXPECT_EQ(bar.panePicture(MainStatusBar::Net), PanePicture::On);

    // No connection: offline, the callsign control too, the pane's picture
    // only; the boxes are filled all the same.
    connected = false;
    call->setText(QStringLiteral("JA1ABC"));
    form->lookup().LookupCall();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(form->boxText(QStringLiteral("DXCCtext")), QStringLiteral("339"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return internet.offline(); }, 2000));
    EXPECT_FALSE(calldata::pellumShared().WebConnected);
    EXPECT_EQ(bar.panePicture(MainStatusBar::Net), PanePicture::Neutral);
    EXPECT_EQ(bar.paneText(MainStatusBar::Net), QStringLiteral("Net OK"));

    // The callsign control's web status: an error in any case, then a
    // status without one.
    showNetOk();
    emit pellum->WebStatus(QStringLiteral("Lookup ERROR: no route"));
    EXPECT_TRUE(internet.offline());
    EXPECT_EQ(bar.panePicture(MainStatusBar::Net), PanePicture::Neutral);
    EXPECT_EQ(bar.paneText(MainStatusBar::Net), QStringLiteral("Net Waiting..."));
    emit pellum->WebStatus(QStringLiteral("Connected"));
    EXPECT_FALSE(internet.offline());
    EXPECT_EQ(bar.panePicture(MainStatusBar::Net), PanePicture::On);
    EXPECT_EQ(bar.paneText(MainStatusBar::Net), QStringLiteral("Net Waiting..."));
    // Internet errors ignored: the pane never changes through the event.
    g.IgnoreInternetErrors = true;
    emit pellum->WebStatus(QStringLiteral("error"));
    EXPECT_FALSE(internet.offline());
    EXPECT_EQ(bar.panePicture(MainStatusBar::Net), PanePicture::On);
    main.opener().closeAll();
}

TEST_F(Form23Test, TypedCallIsLookedUpAndEnterStoresOneWholeRow)
{
    g.UseLocalTime = true;
    g.TimeZone.useOffset(-5);
    g.contestSerial().set(41);
    g.SerialLength = 3;
    Form23 &w = open();
    type("Calltext", QStringLiteral("dl1abc"));
    EXPECT_EQ(edit("Calltext")->text(), QStringLiteral("DL1ABC"));
    EXPECT_TRUE(edit("Countrytext")->text().contains(QStringLiteral("Germany")));
    const QString heading = edit("Beam_Headingtext")->text();
    EXPECT_GT(heading.toInt(), 0);
    EXPECT_TRUE(
        w.StatusBar1()->findChild<QLabel *>(QStringLiteral("Pane3"))->text().contains(heading));

    type("Rx_Frequencytext", QStringLiteral("14070.00"));
    qobject_cast<QComboBox *>(w.entryBox(QStringLiteral("Modetext")))
        ->setCurrentText(QStringLiteral("PSK"));
    edit("Calltext")->setFocus(); // leaving the frequency box sets the band
    EXPECT_EQ(edit("Bandtext")->text(), QStringLiteral("20M"));
    EXPECT_EQ(edit("Serial_Senttext")->text(), QStringLiteral("41"));
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    enter();

    const auto r = rows();
    ASSERT_EQ(r.size(), 1) << boxes.join(QLatin1Char('|')).toStdString();
    const QVariantMap &c = r[0];
    EXPECT_EQ(c["call"], QStringLiteral("DL1ABC"));
    EXPECT_EQ(c["log_name"], QStringLiteral("Main"));
    EXPECT_EQ(c["dxcc"].toInt(), 230);
    EXPECT_TRUE(c["country"].toString().contains(QStringLiteral("Germany")));
    EXPECT_EQ(c["continent"], QStringLiteral("EU"));
    EXPECT_EQ(c["cqzone"], QStringLiteral("14"));
    EXPECT_EQ(c["ituzone"], QStringLiteral("28"));
    EXPECT_EQ(c["band"], QStringLiteral("20M"));
    EXPECT_EQ(c["rx_frequency"].toLongLong(), 1407000);
    EXPECT_EQ(c["mode"], QStringLiteral("PSK31"));
    EXPECT_EQ(c["serial_sent"], QStringLiteral("41"));
    // UTC whatever the boxes' time base.
    const QDateTime start = ParseMainLogDateTime(c["time_start"].toString());
    EXPECT_GE(start, before.addMSecs(-before.time().msec()));
    EXPECT_LE(start, QDateTime::currentDateTimeUtc());
    EXPECT_EQ(w.lastSavedId(), c["id"].toLongLong());
    // The next serial, padded; "Leave Data" keeps the entry.
    EXPECT_EQ(g.contestSerial().value(), 42);
    EXPECT_EQ(edit("Serial_Senttext")->text(), QStringLiteral("042"));
    EXPECT_EQ(edit("Calltext")->text(), QStringLiteral("DL1ABC"));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
}

TEST_F(Form23Test, TheStationSiteLogReceivesTheStoredContact)
{
    QList<NetLogRecord> posted;
    TestLogWindowServices s = services();
    s.on.putNetLog = [&posted](const NetLogRecord &r) { posted << r; };
    Form23 &w = open(std::move(s));
    w.setBoxText(QStringLiteral("Calltext"), QStringLiteral("JA1XYZ"));
    w.setBoxText(QStringLiteral("His_Nametext"), QStringLiteral("Taro"));
    w.setBoxText(QStringLiteral("Rx_Frequencytext"), QStringLiteral("21025.00"));
    ASSERT_TRUE(w.LogContact());
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0].id, w.lastSavedId());
    EXPECT_EQ(posted[0].call, QStringLiteral("JA1XYZ"));
    EXPECT_EQ(posted[0].name, QStringLiteral("Taro"));
    EXPECT_EQ(posted[0].rxFrequency, 2102500);
    EXPECT_TRUE(posted[0].timeStart.isValid());
    EXPECT_EQ(posted[0].changeCode, QStringLiteral("1"));
}

TEST_F(Form23Test, AnOwnLocalSpotFollowsTheSaveWhenAskedFor)
{
    const struct
    {
        const char *setting;
        bool automatic;
        const char *rx;
        int calls;
        bool take;
        qint32 frequency;
    } cases[] = {{"NWorked and logged", true, "", 0, false, 0},
                 {"Y", true, "", 1, true, 0},
                 {"Y", false, "14025.00", 1, true, 140250},
                 {"Y", false, "", 1, false, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting);
        g.LogAddLocalSpot = QString::fromLatin1(c.setting);
        g.LogFromRadio = c.automatic;
        g.SpotDestination = 3;
        QList<std::pair<bool, qint32>> spots;
        qint16 destinationSeen = -1;
        TestLogWindowServices s = services();
        s.on.sendSpot = [&](bool take, qint32 f, qint16 to) {
            spots.append({take, f});
            destinationSeen = to;
        };
        Form23 &w = open(std::move(s));
        w.setBoxText(QStringLiteral("Calltext"), QStringLiteral("DL1ABC"));
        w.setBoxText(QStringLiteral("Rx_Frequencytext"), QString::fromLatin1(c.rx));
        w.setBoxText(QStringLiteral("Time_starttext"), QStringLiteral("1200"));
        w.setBoxText(QStringLiteral("Date_Starttext"), QStringLiteral("17 Dec 2026"));
        ASSERT_TRUE(w.LogContact()) << boxes.join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(spots.size(), c.calls);
        if (c.calls) {
            EXPECT_EQ(spots[0].first, c.take);
            EXPECT_EQ(spots[0].second, c.frequency);
            EXPECT_EQ(destinationSeen, 8);
        }
        EXPECT_EQ(g.SpotDestination, 3);
    }
}

// The logged call's spots are tested by the rules again, whatever letter
// case the spot came in with; the others keep their mark, and the re-test
// is asked for even when the call has no spot.
TEST_F(Form23Test, TheSavedCallsSpotsWaitForTheRulesAgain)
{
    g.SpotListDb = tmp.file(QStringLiteral("spots.db"));
    {
        DbConnection c(g.SpotListDb, DbConnection::Mode::CreateIfMissing);
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE spots (id INTEGER PRIMARY KEY, dx TEXT, "
                                          "tested INTEGER)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO spots (dx, tested) VALUES ('DL1ABC', 1), "
                                          "('dl1abc', 1), ('G3XYZ', 1)")));
    }
    const auto tested = [this] {
        QStringList marks;
        DbConnection c(g.SpotListDb);
        QSqlQuery q(c.db());
        if (q.exec(QStringLiteral("SELECT dx || ':' || tested FROM spots ORDER BY id")))
            while (q.next())
                marks << q.value(0).toString();
        return marks.join(QLatin1Char(' '));
    };
    QSignalSpy retests(g.SpotList.get(), &SpotListState::retestAsked);
    open();
    const struct
    {
        const char *call;
        const char *marks;
    } cases[] = {{"dl1abc", "DL1ABC:0 dl1abc:0 G3XYZ:1"}, {"JA1XYZ", "DL1ABC:0 dl1abc:0 G3XYZ:1"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.call);
        const qsizetype before = retests.size();
        type("Calltext", QString::fromLatin1(c.call));
        enter();
        EXPECT_EQ(tested(), QString::fromLatin1(c.marks));
        EXPECT_EQ(retests.size(), before + 1);
    }
}

TEST_F(Form23Test, ClearDataEmptiesTheEntryAfterTheSave)
{
    g.LeaveQSOData = 2;
    open();
    type("Calltext", QStringLiteral("G3ABC"));
    type("His_Nametext", QStringLiteral("Tom"));
    type("TX_Powertext", QStringLiteral("100"));
    enter();
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows()[0]["his_name"], QStringLiteral("Tom"));
    EXPECT_TRUE(edit("Calltext")->text().isEmpty());
    EXPECT_TRUE(edit("His_Nametext")->text().isEmpty());
    EXPECT_EQ(edit("TX_Powertext")->text(), QStringLiteral("100")); // the station's own
}

TEST_F(Form23Test, BadInputIsRefusedWithTheEntryAndSerialKept)
{
    struct Case
    {
        const char *name;
        QString call;
        const char *box = nullptr;
        QString text;
        bool manual = false;
        bool refusingLogbook = false;
    };
    const Case cases[] = {
        {"new", QStringLiteral("new")},
        {"blanks", QStringLiteral("   ")},
        {"long", QString(40, QLatin1Char('K'))},
        {"star", QStringLiteral("DL1*")},
        {"non-ascii", QStringLiteral("DL1ÄB")},
        {"frequency", QStringLiteral("DL1ABC"), "Rx_Frequencytext", QStringLiteral("abc")},
        {"time", QStringLiteral("DL1ABC"), "Time_starttext", QStringLiteral("2400"), true},
        {"date", QStringLiteral("DL1ABC"), "Date_Starttext", QStringLiteral("not a date"), true},
        {"quotes", QStringLiteral("DL1ABC"), "Text1", QStringLiteral("it's \"fine\"'; --"), false,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        g.contestSerial().set(7);
        g.LogFromRadio = !c.manual;
        if (c.refusingLogbook)
            exec(g.Log.path(), QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON MainLog "
                                              "BEGIN SELECT RAISE(ABORT, 'disk refuses'); END"));
        Form23 &w = open();
        w.setBoxText(QStringLiteral("Calltext"), c.call);
        w.setBoxText(QStringLiteral("Serial_Senttext"), QStringLiteral("7"));
        if (c.box)
            w.setBoxText(QString::fromLatin1(c.box), c.text);
        EXPECT_FALSE(w.LogContact());
        EXPECT_TRUE(rows().isEmpty());
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(g.contestSerial().value(), 7);
        EXPECT_EQ(edit("Serial_Senttext")->text(), QStringLiteral("7"));
        if (c.box) {
            EXPECT_EQ(w.boxText(QString::fromLatin1(c.box)), c.text);
            EXPECT_TRUE(boxes[0].contains(QStringLiteral("DL1ABC"))) << boxes[0].toStdString();
        }
        if (c.refusingLogbook) {
            EXPECT_TRUE(boxes[0].contains(QStringLiteral("disk refuses")));
            exec(g.Log.path(), QStringLiteral("DROP TRIGGER refuse"));
            // With the logbook writable again the same entry is stored whole.
            boxes.clear();
            EXPECT_TRUE(w.LogContact());
            ASSERT_EQ(rows().size(), 1);
            EXPECT_EQ(rows()[0]["comment"], c.text);
        }
    }
}

TEST_F(Form23Test, AnAmbiguousPrefixStoresTheEntityPicked)
{
    // 3D2 stands for Fiji, Conway Reef and Rotuma in the band plan.
    const QString call = QStringLiteral("3D2/K1ZZZ");
    ASSERT_GT(pellum->GetIsAmbiguousPrefix(call), 1);
    const QString master = pellum->GetPrefixMasterPrefix(call).toString();
    QStringList countries;
    for (const EntityCandidate &c : EntityCandidates(g.BandPlanDb, master))
        countries << c.country;
    EXPECT_EQ(countries, QStringList({QStringLiteral("Fiji"), QStringLiteral("Conway Reef"),
                                      QStringLiteral("Rotuma Island")}));
    EXPECT_EQ(EntityCandidates(g.BandPlanDb, QStringLiteral("VP8")).size(), 5);
    EXPECT_EQ(EntityCandidates(g.BandPlanDb, QStringLiteral("FR")).size(), 4);
    QList<EntityCandidate> listed;
    TestLogWindowServices s = services();
    s.on.chooseEntity = [&listed](const QList<EntityCandidate> &c) {
        listed = c;
        return 1;
    };
    Form23 &w = open(std::move(s));
    w.setBoxText(QStringLiteral("Calltext"), call);
    ASSERT_TRUE(w.LogContact());
    ASSERT_EQ(listed.size(), 3);
    const auto r = rows();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0]["dxcc"].toInt(), 489);
    EXPECT_EQ(r[0]["country"], QStringLiteral("Conway Reef"));
    EXPECT_EQ(r[0]["continent"], QStringLiteral("OC"));
}

// FO stands for French Polynesia in Oceania and for Clipperton Island in
// North America: the continent the call's look-up showed gives way to the
// picked entity's, with its number and country.
TEST_F(Form23Test, TheEntityPickedAtTheSaveReplacesTheLookedUpContinent)
{
    const QString call = QStringLiteral("FO/K1ZZZ");
    ASSERT_GT(pellum->GetIsAmbiguousPrefix(call), 1);
    TestLogWindowServices s = services();
    s.on.chooseEntity = [](const QList<EntityCandidate> &c) {
        for (qsizetype i = 0; i < c.size(); ++i)
            if (c.at(i).dxcc == 36)
                return int(i);
        return -1;
    };
    open(std::move(s));
    type("Calltext", call);
    ASSERT_EQ(edit("Continenttext")->text(), QStringLiteral("OC"));
    enter();
    const auto r = rows();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0]["dxcc"].toInt(), 36);
    EXPECT_EQ(r[0]["country"], QStringLiteral("Clipperton Island"));
    EXPECT_EQ(r[0]["continent"], QStringLiteral("NA"));
}

// A call another window hands over while the entity of the contact being
// stored is chosen waits for the save: the contact keeps its call.
TEST_F(Form23Test, ACallHandedOverWhileTheEntityIsChosenWaitsForTheSave)
{
    const QString call = QStringLiteral("3D2/K1ZZZ");
    ASSERT_GT(pellum->GetIsAmbiguousPrefix(call), 1);
    g.LeaveQSOData = 1;
    Form23 *shown = nullptr;
    QString callWhileAsked;
    TestLogWindowServices s = services();
    s.on.chooseEntity = [&](const QList<EntityCandidate> &) {
        // The clock ticks while the choice is open.
        SetFocusCallSign(g, QStringLiteral("JA1XYZ"));
        g.focus().handOver(FocusHandOver::Window);
        shown->Timer1_Timer();
        callWhileAsked = edit("Calltext")->text();
        return 1;
    };
    Form23 &w = open(std::move(s));
    shown = &w;
    type("Calltext", call);
    type("His_Nametext", QStringLiteral("Bob"));
    enter();
    EXPECT_EQ(callWhileAsked, call);
    const auto r = rows();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0]["call"], call);
    EXPECT_EQ(r[0]["country"], QStringLiteral("Conway Reef"));
    w.Timer1_Timer();
    EXPECT_EQ(edit("Calltext")->text(), QStringLiteral("JA1XYZ"));
}

// Services whose callbook knows one call only.
TestLogWindowServices KnowingInCallbook(TestLogWindowServices s, const QString &known,
                                        const CallbookRecord &record)
{
    s.on.callbook = [known, record](const QString &call) -> std::optional<CallbookRecord> {
        if (call == known)
            return record;
        return std::nullopt;
    };
    return s;
}

// A Japanese station whose callbook record names DL1ABC as its manager.
CallbookRecord StationWithManager()
{
    CallbookRecord ja;
    ja.firstName = QStringLiteral("TARO");
    ja.qslManager = QStringLiteral("DL1ABC");
    ja.address = QStringLiteral("Box 1");
    ja.country = QStringLiteral("Japan");
    return ja;
}

TEST_F(Form23Test, CallbookFillKeepsTypedBoxesAndComposesAddresses)
{
    CallbookRecord ru;
    ru.firstName = QStringLiteral("IVAN");
    ru.city = QStringLiteral("MOSCOW");
    ru.state = QStringLiteral("MO");
    ru.address = QStringLiteral("Box 88\r\nMoscow");
    ru.country = QStringLiteral("Russia");
    ru.email = QStringLiteral("not found");
    ru.gridSquare = QStringLiteral("KO85");
    Form23 &w = open(KnowingInCallbook(services(), QStringLiteral("UA3ABC"), ru));
    w.setBoxText(QStringLiteral("Calltext"), QStringLiteral("UA3ABC"));
    w.setBoxText(QStringLiteral("Gridsquaretext"), QStringLiteral("KO84"));
    w.lookup().LookupCall();
    EXPECT_EQ(edit("His_Nametext")->text(), QStringLiteral("Ivan"));
    EXPECT_TRUE(edit("QTHtext")->text().startsWith(QStringLiteral("Moscow, MO ")));
    EXPECT_EQ(edit("Gridsquaretext")->text(), QStringLiteral("KO84")); // typed: kept
    EXPECT_TRUE(edit("His_Emailtext")->text().isEmpty());              // "not found" is no answer
    EXPECT_EQ(edit("QSL_Addresstext")->text(), QStringLiteral("Box 88\r\nMoscow\r\nRussia"));
}

// A callbook QTH longer than the column is cut to its size, never between
// the two halves of a character written as two units.
TEST_F(Form23Test, ALongCallbookQthIsCutBetweenWholeCharacters)
{
    CallbookRecord ru;
    ru.city = QString(99, QLatin1Char('e')) + QString::fromUtf8("\xF0\x9F\x98\x80");
    ru.country = QStringLiteral("Russia");
    Form23 &w = open(KnowingInCallbook(services(), QStringLiteral("UA3ABC"), ru));
    w.setBoxText(QStringLiteral("Calltext"), QStringLiteral("UA3ABC"));
    w.lookup().LookupCall();
    EXPECT_EQ(edit("QTHtext")->text(), QStringLiteral("E") + QString(98, QLatin1Char('e')));
}

// A manager the callbook does not know still has the country of its prefix
// on the address block: the country comes from the prefix tables.
TEST_F(Form23Test, AManagerUnknownToTheCallbookKeepsItsCountryOnTheAddress)
{
    const CallbookRecord ja = StationWithManager();
    Form23 &w = open(KnowingInCallbook(services(), QStringLiteral("JA1AA"), ja));
    const QString country = pellum->GetQuickCountry(QStringLiteral("DL1ABC"));
    ASSERT_FALSE(country.isEmpty());
    w.setBoxText(QStringLiteral("Calltext"), QStringLiteral("JA1AA"));
    w.lookup().LookupCall();
    const QString block = edit("QSL_Addresstext")->text();
    EXPECT_TRUE(block.startsWith(QStringLiteral("JA1AA via DL1ABC\r\n"))) << block.toStdString();
    EXPECT_TRUE(block.endsWith(QStringLiteral("\r\n") + country)) << block.toStdString();
}

// The manager's record is a second look-up: what the operator types while it
// is out stays, and the manager's address fills nothing.
TEST_F(Form23Test, WhatIsTypedWhileTheManagerIsLookedUpStays)
{
    const struct
    {
        const char *box, *typed, *address, *manager;
    } cases[] = {
        {"QSL_Addresstext", "PO9Tokyo", "PO9Tokyo", "DL1ABC"},
        {"QSL_Managertext", "9", "", "DL1ABC9"},
    };
    CallbookRecord mgr;
    mgr.firstName = QStringLiteral("HANS");
    mgr.address = QStringLiteral("Box 7\r\nBerlin");
    mgr.country = QStringLiteral("Germany");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        QStringList asked;
        TestLogWindowServices s = services();
        s.on.callbook = [&](const QString &call) -> std::optional<CallbookRecord> {
            asked << call;
            if (call == QLatin1String("JA1AA"))
                return StationWithManager();
            QTest::keyClicks(edit(c.box), QLatin1String(c.typed));
            return mgr;
        };
        Form23 &w = open(std::move(s));
        type("Calltext", QStringLiteral("JA1AA"));
        w.lookup().LookupCall();
        EXPECT_EQ(asked, (QStringList{QStringLiteral("JA1AA"), QStringLiteral("DL1ABC")}));
        EXPECT_EQ(edit("QSL_Managertext")->text(), QLatin1String(c.manager));
        EXPECT_EQ(edit("QSL_Addresstext")->text(), QLatin1String(c.address));
    }
}

// With the QSL manager list in use, a call whose callbook gives no manager
// takes the one the operator picks from the list (its call); a typed
// manager is kept and the list is not asked.
TEST_F(Form23Test, TheLookUpTakesTheManagerPickedFromTheList)
{
    g.GoListUse = true;
    QStringList asked;
    TestLogWindowServices s = services();
    s.on.callbook = [](const QString &) { return std::optional<CallbookRecord>(CallbookRecord{}); };
    s.on.goListManager = [&asked](const QString &call) {
        asked << call;
        return QStringLiteral("W1XYZ ");
    };
    Form23 &w = open(std::move(s));
    w.setBoxText(QStringLiteral("Calltext"), QStringLiteral("UA3ABC"));
    w.lookup().LookupCall();
    EXPECT_EQ(asked, QStringList{QStringLiteral("UA3ABC")});
    EXPECT_EQ(edit("QSL_Managertext")->text(), QStringLiteral("W1XYZ"));

    w.setBoxText(QStringLiteral("Calltext"), QStringLiteral("UA3ABD"));
    w.setBoxText(QStringLiteral("QSL_Managertext"), QStringLiteral("K1MGR"));
    w.lookup().LookupCall();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(edit("QSL_Managertext")->text(), QStringLiteral("K1MGR"));
}

// A station no callbook knows is the one a QSL manager list is for: the
// picked manager still fills its box, and the manager's own record gives
// the address block.
TEST_F(Form23Test, ACallUnknownToTheCallbookTakesTheManagerPickedFromTheList)
{
    g.GoListUse = true;
    CallbookRecord mgr;
    mgr.firstName = QStringLiteral("HANS");
    mgr.address = QStringLiteral("Box 7\r\nBerlin");
    mgr.country = QStringLiteral("Germany");
    QStringList asked;
    TestLogWindowServices s = KnowingInCallbook(services(), QStringLiteral("DL1MGR"), mgr);
    s.on.goListManager = [&asked](const QString &call) {
        asked << call;
        return QStringLiteral("DL1MGR ");
    };
    g.LogLookupType = 1; // Space in the call box looks the call up
    open(std::move(s));
    type("Calltext", QStringLiteral("3D2XX"));
    QTest::keyClick(edit("Calltext"), Qt::Key_Space);
    EXPECT_EQ(asked, QStringList{QStringLiteral("3D2XX")});
    EXPECT_EQ(edit("QSL_Managertext")->text(), QStringLiteral("DL1MGR"));
    EXPECT_EQ(edit("QSL_Addresstext")->text(),
              QStringLiteral("3D2XX via DL1MGR\r\nBox 7\r\nBerlin\r\nGermany"));
}

TEST_F(Form23Test, CopyOfThePreviousContactCarriesStationFieldsOnly)
{
    exec(g.Log.path(),
         QStringLiteral(
             "INSERT INTO MainLog (log_name, call, time_start, band, mode, his_name, qth, "
             "tx_power, his_rst, comment, iota) VALUES ('Main', 'K1ABC', "
             "'2026-01-01T10:00:00Z', '40M', 'CW', 'Bob', 'Boston', '5', '579', 'hi', 'NA-001')"));
    Form23 &w = open();
    w.setBoxText(QStringLiteral("Calltext"), QStringLiteral("K1ABC"));
    w.grid()->ShowCallContacts();
    // The boxes as a new contact finds them: what the copy puts shows.
    for (const char *box : {"TX_Powertext", "His_Nametext", "QTHtext", "IOTAtext", "His_RSTtext",
                            "Bandtext", "Text1"})
        w.setBoxText(QLatin1String(box), QString());
    w.CopyPreviousContact(CarryFrom::LastRow);
    EXPECT_EQ(edit("His_Nametext")->text(), QStringLiteral("Bob"));
    EXPECT_EQ(edit("QTHtext")->text(), QStringLiteral("Boston"));
    EXPECT_EQ(edit("IOTAtext")->text(), QStringLiteral("NA-001"));
    EXPECT_TRUE(edit("Bandtext")->text().isEmpty());
    EXPECT_TRUE(edit("TX_Powertext")->text().isEmpty());
    EXPECT_TRUE(edit("His_RSTtext")->text().isEmpty());
    EXPECT_TRUE(w.boxText(QStringLiteral("Text1")).isEmpty());
}

// The export mark of the previous contact carries over as it was stored: an
// unmarked contact does not make the next one marked.
TEST_F(Form23Test, CopyOfThePreviousContactKeepsItsExportMark)
{
    const struct
    {
        const char *call, *stored, *box;
    } cases[] = {{"K1AA", "0", "0"},     {"K1AB", "1", "1"},    {"K1AC", "2", "2"},
                 {"K1AD", "False", "0"}, {"K1AE", "True", "1"}, {"K1AF", "-1", "1"}};
    for (const auto &c : cases)
        exec(g.Log.path(), QStringLiteral("INSERT INTO MainLog (log_name, call, time_start, "
                                          "export_flag) VALUES ('Main', '%1', "
                                          "'2026-01-01T10:00:00Z', '%2')")
                               .arg(QLatin1String(c.call), QLatin1String(c.stored)));
    Form23 &w = open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        w.setBoxText(QStringLiteral("Export_Flagtext"), QStringLiteral("1"));
        w.setBoxText(QStringLiteral("Calltext"), QLatin1String(c.call));
        w.grid()->ShowCallContacts();
        w.setBoxText(QStringLiteral("Export_Flagtext"), QStringLiteral("1"));
        w.CopyPreviousContact(CarryFrom::LastRow);
        EXPECT_EQ(w.boxText(QStringLiteral("Export_Flagtext")), QLatin1String(c.box));
    }
}

// A mode of the radio the mode box shows already (in any letter case) is not
// applied again, so the reports typed for the contact stay: reported by the
// radio, or found by the clock when the radio was tuned meanwhile.
TEST_F(Form23Test, ARadioModeTheBoxShowsKeepsTheTypedReports)
{
    tavrix::clsTavrix rig(rigOptions());
    Form23 &w = open();
    w.rigReports().bindRigServer(&rig);
    RadioFrequency tuned = 702500;
    const struct
    {
        const char *name;
        std::function<void(const char *)> report;
    } roads[] = {
        {"reported", [&](const char *mode) { emit rig.RigMode(QLatin1String(mode)); }},
        {"clock",
         [&](const char *mode) {
             WritableRig(g).sMode = QLatin1String(mode);
             WritableRig(g).lFrequency = tuned += 10;
             w.Timer1_Timer();
         }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.name);
        // A new contact: the radio's mode applies again.
        w.setBoxText(QStringLiteral("Calltext"), QStringLiteral("K1ABC"));
        w.AcceptCallEntry();
        w.setBoxText(QStringLiteral("Modetext"), QStringLiteral("CW"));
        w.setBoxText(QStringLiteral("His_RSTtext"), QStringLiteral("559"));
        w.setBoxText(QStringLiteral("My_RSTtext"), QStringLiteral("449"));
        for (const char *same : {"cw", "cwr"}) {
            road.report(same);
            EXPECT_EQ(edit("His_RSTtext")->text(), QStringLiteral("559")) << same;
            EXPECT_EQ(edit("My_RSTtext")->text(), QStringLiteral("449")) << same;
        }
        road.report("usb");
        EXPECT_EQ(w.boxText(QStringLiteral("Modetext")), QStringLiteral("USB"));
        EXPECT_EQ(edit("His_RSTtext")->text(), QStringLiteral("59"));
    }
}

// The operator types a mode, the radio is set to it, then back to the mode
// the box followed before: the box follows the radio back.
TEST_F(Form23Test, TheModeBoxFollowsTheRadioBackFromTheOperatorsMode)
{
    tavrix::clsTavrix rig(rigOptions());
    Form23 &w = open();
    w.rigReports().bindRigServer(&rig);
    QComboBox *modeBox = w.findChild<QComboBox *>(QStringLiteral("Modetext"));
    ASSERT_TRUE(modeBox);
    for (const char *reported : {"cw", "cwr"}) {
        SCOPED_TRACE(reported);
        emit rig.RigMode(QStringLiteral("usb"));
        ASSERT_EQ(w.boxText(QStringLiteral("Modetext")), QStringLiteral("USB"));
        modeBox->lineEdit()->selectAll();
        QTest::keyClicks(modeBox->lineEdit(), QStringLiteral("CW"));
        ASSERT_EQ(w.boxText(QStringLiteral("Modetext")), QStringLiteral("CW"));
        emit rig.RigMode(QLatin1String(reported));
        EXPECT_EQ(w.boxText(QStringLiteral("Modetext")), QStringLiteral("CW"));
        emit rig.RigMode(QStringLiteral("usb"));
        EXPECT_EQ(w.boxText(QStringLiteral("Modetext")), QStringLiteral("USB"));
        EXPECT_EQ(edit("His_RSTtext")->text(), QStringLiteral("59"));
    }
}

// The mode box shows the radio's mode again after it showed a text of its
// own (a mode the list lacks, or one the operator typed), also when the
// radio's mode is the list entry the box stood on before.
TEST_F(Form23Test, TheModeBoxFollowsTheRadioBackFromATextOfItsOwn)
{
    tavrix::clsTavrix rig(rigOptions());
    Form23 &w = open();
    w.rigReports().bindRigServer(&rig);
    QComboBox *modeBox = w.findChild<QComboBox *>(QStringLiteral("Modetext"));
    ASSERT_TRUE(modeBox);
    emit rig.RigMode(QStringLiteral("cw"));
    ASSERT_EQ(w.boxText(QStringLiteral("Modetext")), QStringLiteral("CW"));
    const struct
    {
        const char *name;
        std::function<void()> leave;
    } roads[] = {
        {"reported", [&] { emit rig.RigMode(QStringLiteral("qqq")); }},
        {"typed",
         [&] {
             modeBox->lineEdit()->selectAll();
             QTest::keyClicks(modeBox->lineEdit(), QStringLiteral("FT8"));
             // A new contact: the radio's mode applies again.
             w.setBoxText(QStringLiteral("Calltext"), QStringLiteral("K1ABC"));
             w.AcceptCallEntry();
         }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.name);
        road.leave();
        ASSERT_NE(w.boxText(QStringLiteral("Modetext")), QStringLiteral("CW"));
        emit rig.RigMode(QStringLiteral("cw"));
        EXPECT_EQ(w.boxText(QStringLiteral("Modetext")), QStringLiteral("CW"));
        EXPECT_EQ(edit("His_RSTtext")->text(), QStringLiteral("599"));
    }
}

// A modem window that is open but not the active window leaves a radio report
// of the mode the box shows alone; once it is active, the mode it logs shows.
TEST_F(Form23Test, AnInactiveModemWindowLeavesAModeTheBoxShows)
{
    tavrix::clsTavrix rig(rigOptions());
    Form23 &w = open();
    w.rigReports().bindRigServer(&rig);
    emit rig.RigMode(QStringLiteral("usb"));
    ASSERT_EQ(w.boxText(QStringLiteral("Modetext")), QStringLiteral("USB"));
    g.RTTYLogMode.clear();
    WritableRig(g).iModemWindow = 1;
    g.DigitalMode->setWindowActive(false);
    emit rig.RigMode(QStringLiteral("usb"));
    EXPECT_EQ(w.boxText(QStringLiteral("Modetext")), QStringLiteral("USB"));
    g.DigitalMode->setWindowActive(true);
    emit rig.RigMode(QStringLiteral("usb"));
    EXPECT_EQ(w.boxText(QStringLiteral("Modetext")), QStringLiteral("RTTY"));
    // Logging the radio's mode: the mode the radio has now, also when it was
    // set from outside after the last mode report.
    g.RTTYLogMode = QStringLiteral("same as radio");
    WritableRig(g).sMode = QStringLiteral("lsb");
    WritableRig(g).lFrequency = 1407000;
    for (int tick = 0; tick < 2; ++tick) {
        w.Timer1_Timer();
        EXPECT_EQ(w.boxText(QStringLiteral("Modetext")), QStringLiteral("LSB")) << tick;
    }
    WritableRig(g).iModemWindow = 0;
    g.DigitalMode->setWindowActive(false);
}

TEST_F(Form23Test, BoxesFollowTheRadioInAutomaticEntryOnly)
{
    tavrix::clsTavrix rig(rigOptions());
    Form23 &w = open();
    w.rigReports().bindRigServer(&rig);

    emit rig.NewFrequency(702500);
    EXPECT_EQ(edit("Rx_Frequencytext")->text(), QStringLiteral("7025.00"));
    EXPECT_EQ(edit("Tx_Frequencytext")->text(), QStringLiteral("7025.00"));
    EXPECT_EQ(edit("Bandtext")->text(), QStringLiteral("40M"));
    emit rig.RigMode(QStringLiteral("cwr"));
    EXPECT_EQ(w.boxText(QStringLiteral("Modetext")), QStringLiteral("CW"));
    EXPECT_EQ(edit("His_RSTtext")->text(), QStringLiteral("599"));

    // RTTY: the offset moves the shown frequency to the carrier.
    g.RTTYMode = QStringLiteral("RTTY");
    WritableRig(g).sMode = QStringLiteral("rtty");
    g.RTTYOffset = 2125;
    emit rig.NewFrequency(1408000);
    EXPECT_EQ(edit("Rx_Frequencytext")->text(), QStringLiteral("14082.12"));
    // The transmit frequency of a split takes the same offset.
    WritableRig(g).bSplitOn = true;
    emit rig.NewSplitFrequency(1408500);
    EXPECT_EQ(edit("Tx_Frequencytext")->text(), QStringLiteral("14087.12"));
    // While split is on the clock keeps the split frequency in the transmit
    // box, with the same offset.
    WritableRig(g).sRigModel = QStringLiteral("IC-7300");
    WritableRig(g).lSplitFrequency = 1408500;
    w.setBoxText(QStringLiteral("Tx_Frequencytext"), QStringLiteral("21090.00"));
    w.setBoxText(QStringLiteral("Bandtext"), QStringLiteral("15M"));
    w.Timer1_Timer();
    EXPECT_EQ(edit("Tx_Frequencytext")->text(), QStringLiteral("14087.12"));
    EXPECT_EQ(edit("Bandtext")->text(), QStringLiteral("20M"));
    w.setBoxText(QStringLiteral("Tx_Frequencytext"), QStringLiteral("14090.00"));
    w.Timer1_Timer();
    EXPECT_EQ(edit("Tx_Frequencytext")->text(), QStringLiteral("14087.12"));
    WritableRig(g).sRigModel.clear();
    WritableRig(g).bSplitOn = false;

    // An RTTY window logging "same as radio": the radio's last reported mode.
    WritableRig(g).iModemWindow = 1;
    g.RTTYLogMode = QStringLiteral("same as radio");
    emit rig.RigMode(QStringLiteral("usb"));
    EXPECT_EQ(w.boxText(QStringLiteral("Modetext")), QStringLiteral("USB"));
    WritableRig(g).iModemWindow = 0;

    // A frequency and mode set from outside with no radio reach the boxes
    // through the clock.
    WritableRig(g).lFrequency = 1810000;
    WritableRig(g).sMode = QStringLiteral("lsb");
    w.Timer1_Timer();
    EXPECT_EQ(edit("Rx_Frequencytext")->text(), QStringLiteral("18100.00"));
    EXPECT_EQ(edit("Bandtext")->text(), QStringLiteral("17M"));
    EXPECT_EQ(w.boxText(QStringLiteral("Modetext")), QStringLiteral("LSB"));

    // Manual entry: the typed frequency stays and the pane says so.
    g.LogFromRadio = false;
    w.Timer1_Timer();
    EXPECT_EQ(w.StatusBar1()->findChild<QLabel *>(QStringLiteral("Pane4"))->text(),
              QStringLiteral("Time/Date: Manual"));
    w.setBoxText(QStringLiteral("Rx_Frequencytext"), QStringLiteral("3500.00"));
    emit rig.NewFrequency(2100000);
    EXPECT_EQ(edit("Rx_Frequencytext")->text(), QStringLiteral("3500.00"));
}

// The RTTY offset is taken in whole 10 Hz steps rounded down, as the radio
// control stores the frequency, so a negative offset lands on the same step.
TEST_F(Form23Test, TheRttyOffsetMovesTheShownFrequencyByWholeStepsRoundedDown)
{
    tavrix::clsTavrix rig(rigOptions());
    Form23 &w = open();
    w.rigReports().bindRigServer(&rig);
    g.RTTYMode = QStringLiteral("RTTY");
    WritableRig(g).sMode = QStringLiteral("rtty");
    struct Case
    {
        qint32 offset;
        const char *shown;
    };
    for (const Case c : {Case{2125, "14082.12"}, Case{-2125, "14077.87"}, Case{-2120, "14077.88"},
                         Case{0, "14080.00"}}) {
        g.RTTYOffset = c.offset;
        emit rig.NewFrequency(1408000);
        EXPECT_EQ(edit("Rx_Frequencytext")->text(), QLatin1String(c.shown)) << c.offset;
        EXPECT_EQ(edit("Tx_Frequencytext")->text(), QLatin1String(c.shown)) << c.offset;
    }
    // An open RTTY window offsets every report, whatever the mode.
    WritableRig(g).sMode = QStringLiteral("usb");
    WritableRig(g).iModemWindow = 1;
    g.RTTYOffset = -2125;
    emit rig.NewFrequency(702500);
    EXPECT_EQ(edit("Rx_Frequencytext")->text(), QStringLiteral("7022.87"));
    // A report at the top of the 32-bit range keeps the top, never a
    // frequency wrapped below zero.
    constexpr qint32 top = std::numeric_limits<qint32>::max();
    g.RTTYOffset = 2125;
    emit rig.NewFrequency(top - 100);
    EXPECT_EQ(w.rigReports().rxFrequency(), top);
    WritableRig(g).iModemWindow = 0;
    g.RTTYOffset = 0;
}

// The mode rule compares the names as they are, as the radio control does
// for the frequency it keeps: an RTTY mode name left empty matches a radio
// that reports no mode, and nothing else.
TEST_F(Form23Test, TheRttyOffsetFollowsTheModeRuleAlsoForAnEmptyModeName)
{
    tavrix::clsTavrix rig(rigOptions());
    Form23 &w = open();
    w.rigReports().bindRigServer(&rig);
    g.RTTYOffset = 2125;
    const struct
    {
        const char *rttyMode, *radioMode, *shown;
    } cases[] = {{"", "", "14082.12"},
                 {"", "usb", "14080.00"},
                 {"RTTY", "", "14080.00"},
                 {"RTTY", "rtty", "14082.12"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.rttyMode) + "/" + c.radioMode);
        g.RTTYMode = QLatin1String(c.rttyMode);
        WritableRig(g).sMode = QLatin1String(c.radioMode);
        emit rig.NewFrequency(1407000);
        emit rig.NewFrequency(1408000);
        EXPECT_EQ(edit("Rx_Frequencytext")->text(), QLatin1String(c.shown));
    }
    g.RTTYMode = QStringLiteral("RTTY");
    g.RTTYOffset = 0;
}

// The contact save reads "logAllCaps" as the start-up reads it, so a "2" or
// "1.0" stored by hand logs in capitals as the rest of the program shows.
TEST_F(Form23Test, AllCapsFollowsTheStoredFlagAsTheStartUpReadsIt)
{
    const struct
    {
        const char *stored, *call;
        bool caps;
    } cases[] = {{"True", "DL1AA", true}, {"true", "DL1AB", true},   {"1", "DL1AC", true},
                 {"-1", "DL1AD", true},   {" 1", "DL1AE", true},     {"1.0", "DL1AF", true},
                 {"2", "DL1AG", true},    {"False", "DL1AH", false}, {"0", "DL1AI", false},
                 {"abc", "DL1AJ", false}};
    Form23 &w = open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("logAllCaps"),
                         QLatin1String(c.stored));
        w.setBoxText(QStringLiteral("Calltext"), QLatin1String(c.call));
        w.setBoxText(QStringLiteral("QTHtext"), QStringLiteral("Paris"));
        ASSERT_TRUE(w.LogContact()) << boxes.join(QLatin1Char('|')).toStdString();
        const auto r = rows();
        ASSERT_FALSE(r.isEmpty());
        EXPECT_EQ(r.last()["call"].toString(), QLatin1String(c.call));
        EXPECT_EQ(r.last()["qth"].toString(),
                  c.caps ? QStringLiteral("PARIS") : QStringLiteral("Paris"));
    }
}

// A text longer than its column is cut to the column's size, never between
// the two halves of a character written as two units: the stored name or
// QTH ends on a whole character.
TEST_F(Form23Test, ATextCutToItsColumnKeepsWholeCharacters)
{
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    const struct
    {
        const char *box, *column;
        QString typed, stored;
    } cases[] = {
        {"His_Nametext", "his_name", QString(49, QLatin1Char('a')) + face,
         QString(49, QLatin1Char('a'))},
        {"His_Nametext", "his_name", QString(48, QLatin1Char('a')) + face + QStringLiteral("b"),
         QString(48, QLatin1Char('a')) + face},
        {"QTHtext", "qth", QString(99, QLatin1Char('q')) + face, QString(99, QLatin1Char('q'))},
    };
    Form23 &w = open();
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        const QString call = QStringLiteral("DL%1AA").arg(++n);
        w.setBoxText(QStringLiteral("Calltext"), call);
        w.setBoxText(QLatin1String(c.box), c.typed);
        ASSERT_TRUE(w.LogContact()) << boxes.join(QLatin1Char('|')).toStdString();
        const auto r = rows();
        ASSERT_FALSE(r.isEmpty());
        EXPECT_EQ(r.last()["call"].toString(), call);
        EXPECT_EQ(r.last()[QLatin1String(c.column)].toString(), c.stored);
    }
}

TEST_F(Form23Test, UndoGivesBackWhatTheBoxHeldWhenEntered)
{
    Form23 &w = open();
    w.setBoxText(QStringLiteral("QTHtext"), QStringLiteral("Paris"));
    type("QTHtext", QStringLiteral("Lyon"));
    EXPECT_EQ(edit("QTHtext")->text(), QStringLiteral("Lyon"));
    w.UndoText();
    EXPECT_EQ(edit("QTHtext")->text(), QStringLiteral("Paris"));
    w.UndoText();
    EXPECT_EQ(edit("QTHtext")->text(), QStringLiteral("Paris"));
}

// A box's own context menu takes the focus only for as long as it is open:
// the box is neither left nor entered again, so its undo text and its text
// stay as typed.
TEST_F(Form23Test, ABoxsContextMenuNeitherLeavesNorEntersTheBox)
{
    Form23 &w = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.setBoxText(QStringLiteral("QTHtext"), QStringLiteral("Paris"));
    type("QTHtext", QStringLiteral("lyon"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit("QTHtext")->hasFocus(); }, 5000));
    ASSERT_TRUE(velorin::testing::ContextMenuOpenedAndClosed(edit("QTHtext")));
    DrainPostedEvents();
    EXPECT_EQ(edit("QTHtext")->text(), QStringLiteral("lyon")) << "not left: no proper case yet";
    w.UndoText();
    EXPECT_EQ(edit("QTHtext")->text(), QStringLiteral("Paris"));
}

TEST_F(Form23Test, CommentsOfEarlierContactsOfEveryLog)
{
    exec(g.Log.path(),
         QStringLiteral("INSERT INTO MainLog (log_name, call, time_start, comment) VALUES "
                        "('Main', 'o''b1x', '2026-01-01T10:00:00Z', 'first'), "
                        "('Other', 'O''B1X', '2026-02-01T10:00:00Z', 'Tom''s & co'), "
                        "('Main', 'O''B1X', '2026-03-01T10:00:00Z', '   '), "
                        // Older logbooks hold start times with a blank for "T".
                        "('Main', 'K1MIX', '2026-05-01T08:00:00Z', 'morning'), "
                        "('Main', 'K1MIX', '2026-05-01 14:00:00', 'afternoon')"));
    Form23 &w = open();
    auto *box = w.findChild<QPlainTextEdit *>(QStringLiteral("mK1"));
    w.ShowCallComments(QStringLiteral("O'B1X"));
    EXPECT_EQ(box->toPlainText(),
              QStringLiteral("01-Feb-2026 10:00: Tom`s + co\n\n01-Jan-2026 10:00: first\n\n"));
    w.ShowCallComments(QStringLiteral("K1MIX"));
    EXPECT_EQ(box->toPlainText(),
              QStringLiteral("01-May-2026 14:00: afternoon\n\n01-May-2026 08:00: morning\n\n"));
    w.ShowCallComments(QStringLiteral("K1NONE"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("No comments found for K1NONE"));
    w.ShowCallComments(QString());
    EXPECT_EQ(box->toPlainText(), QStringLiteral("Comments"));
    // A logbook that cannot be read: no claim that the call has no comments.
    const QString broken = tmp.file(QStringLiteral("broken.db"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    g.Log.setPath(broken);
    w.ShowCallComments(QStringLiteral("O'B1X"));
    EXPECT_EQ(box->toPlainText(), QString());
}

TEST_F(Form23Test, ALateEqslAnswerMarksTheUploadedContact)
{
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("eQSLSendWhenLogged"),
                     QStringLiteral("True"));
    QList<qint64> uploads;
    QList<std::function<void(const QStringList &)>> answers;
    TestLogWindowServices s = services();
    s.on.submitEqsl = [&uploads, &answers](qint64 id, auto answered) {
        uploads << id;
        answers << std::move(answered);
    };
    Form23 &w = open(std::move(s));
    for (const char *call : {"DL1ABC", "G3XYZ"}) {
        w.setBoxText(QStringLiteral("Calltext"), QString::fromLatin1(call));
        ASSERT_TRUE(w.LogContact());
    }
    // The uploads start once each save has finished.
    EXPECT_TRUE(uploads.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&uploads] { return uploads.size() == 2; }));
    // The grid is read again when a contact was marked.
    QSignalSpy reread(&w.grid()->model(), &QAbstractItemModel::modelReset);
    // The first answer comes after the second contact was logged.
    answers[0]({QStringLiteral("OK: accepted")});
    answers[1]({QStringLiteral("Error: duplicate")});
    const auto r = rows();
    EXPECT_EQ(r[0]["qsl_sent_via"], QStringLiteral("eQSL"));
    EXPECT_TRUE(r[1]["qsl_sent_via"].isNull());
    EXPECT_TRUE(boxes.isEmpty()); // automatic uploads are only traced
    EXPECT_EQ(reread.count(), 1);
}

// A late change read into the grid (the answer of an upload on logging,
// another window's change of contacts) while the operator types in a cell:
// the cell stays open with what was typed, and the grid catches up once the
// cell is left.
TEST_F(Form23Test, ALateReReadLeavesTheCellBeingTyped)
{
    QList<std::function<void(const QStringList &)>> answers;
    Form23 &w = openWithHeldEqslAnswers(answers);
    w.resize(800, 600);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const struct
    {
        const char *road;
        const char *call;
        const char *typed;
    } cases[] = {{"eQSL answer", "DL1ABC", "Joe"}, {"another window's change", "G3XYZ", "Ann"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.road);
        w.setBoxText(QStringLiteral("Calltext"), QString::fromLatin1(c.call));
        ASSERT_TRUE(w.LogContact());
        const qsizetype asked = answers.size();
        if (QLatin1String(c.road) == QLatin1String("eQSL answer"))
            ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == asked + 1; }));
        LogGrid &grid = *w.grid();
        const auto &columns = grid.model().columns();
        int name = -1;
        for (int i = 0; i < columns.size(); ++i)
            if (columns.at(i).caption == QLatin1String("Name"))
                name = i;
        ASSERT_GE(name, 0);
        const int row = grid.model().rowOfId(rows().last()["id"].toLongLong());
        ASSERT_GE(row, 0);
        QTableView *view = grid.view();
        view->setFocus();
        view->setCurrentIndex(grid.model().index(row, name));
        QTest::keyClick(view, Qt::Key_F2);
        const QPointer<QLineEdit> editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        QSignalSpy reread(&grid.model(), &QAbstractItemModel::modelReset);
        if (QLatin1String(c.road) == QLatin1String("eQSL answer"))
            answers.last()({QStringLiteral("OK: accepted")});
        else
            g.Log.tellContactsChanged();
        ASSERT_TRUE(velorin::testing::DrainPostedEvents());
        ASSERT_TRUE(editor && editor->isVisible());
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(reread.count(), 0);
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(velorin::testing::DrainPostedEvents());
        EXPECT_EQ(rows().last()["his_name"].toString(), QString::fromLatin1(c.typed));
        const int now = grid.model().rowOfId(rows().last()["id"].toLongLong());
        EXPECT_EQ(grid.model().value(now, "his_name").toString(), QString::fromLatin1(c.typed));
        // The re-read that waited comes now.
        EXPECT_TRUE(QTest::qWaitFor([&] { return reread.count() == 1; }));
        EXPECT_EQ(grid.currentId(), rows().last()["id"].toLongLong());
    }
    EXPECT_EQ(rows().first()["qsl_sent_via"], QStringLiteral("eQSL"));
}

// A contact deleted while its upload was out: the answer finds no row, and
// nothing counts as written (no backup for changes, no window reads again).
TEST_F(Form23Test, AnEqslAnswerForADeletedContactWritesNothing)
{
    QList<std::function<void(const QStringList &)>> answers;
    Form23 &w = openWithHeldEqslAnswers(answers);
    w.setBoxText(QStringLiteral("Calltext"), QStringLiteral("DL1ABC"));
    ASSERT_TRUE(w.LogContact());
    ASSERT_TRUE(QTest::qWaitFor([&answers] { return answers.size() == 1; }));
    {
        DbConnection c(g.Log.path());
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM MainLog")));
    }
    g.Log.backupOffered();
    QSignalSpy written(&g.Log, &OpenLogbook::logbookChanged);
    QSignalSpy reread(&w.grid()->model(), &QAbstractItemModel::modelReset);
    answers[0]({QStringLiteral("OK: DL1ABC added to eQSL Inbox.")});
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_FALSE(g.Log.changedSinceBackup());
    EXPECT_EQ(written.count(), 0);
    EXPECT_EQ(reread.count(), 0);
    EXPECT_TRUE(boxes.isEmpty());
}

// The uploads on logging go to a stand-in eQSL on 127.0.0.1 whose replies
// raise two messages, none or one, and come back in another order than the
// uploads went: each reply marks only its own contact.
TEST_F(Form23Test, EachEqslReplyMarksItsOwnContact)
{
    SitePeer site;
    ASSERT_TRUE(site.up());
    calldata::ServiceHosts hosts = calldata::pellumShared().Hosts;
    hosts.eqsl = QStringLiteral("https://") + site.webHost();
    calldata::PellumControl::setServiceHosts(hosts);
    const QString path = QStringLiteral("/qslcard/importADIF.cfm");
    const QString marker = QStringLiteral("<!-- Reply form eQSL.cc ADIF Real-time Interface -->");
    const struct
    {
        const char *call;
        QString reply;
        int delayMs;
        bool marked;
    } uploads[] = {
        {"DL1ABC", marker + "\nError: Bad date\nWarning: Duplicate\n", 1500, false},
        {"G3XYZ", marker + "\nResult: 0 out of 1 records added<BR>\n", 1000, false},
        {"K1ABC", marker + "\nResult: 1 out of 1 records added<BR>\n", 0, true},
        {"JA1XYZ", marker + "\nResult: 1 out of 1 records added<BR>\n", 500, true},
    };
    QList<SitePeer::Reply> replies;
    for (const auto &u : uploads)
        replies << SitePeer::Reply{200, u.reply.toUtf8(), -1, u.delayMs};
    site.setReplies({{path, replies}});
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("eQSLSendWhenLogged"),
                     QStringLiteral("True"));
    g.EQSLParms = QStringLiteral("K1ZZZ|secret");
    QSignalSpy messages(pellum.get(), &calldata::PellumControl::eQSLStatus);
    Form23 &w = open();
    int sent = 0;
    for (const auto &u : uploads) {
        w.setBoxText(QStringLiteral("Calltext"), QString::fromLatin1(u.call));
        w.setBoxText(QStringLiteral("Rx_Frequencytext"), QStringLiteral("14025.00"));
        w.setBoxText(QStringLiteral("Modetext"), QStringLiteral("CW"));
        ASSERT_TRUE(w.LogContact());
        // The service takes each upload before the next goes, so its replies
        // are dealt out in this order.
        ++sent;
        ASSERT_TRUE(QTest::qWaitFor([&] { return site.requestsTo(path).size() == sent; }, 20000));
        EXPECT_EQ(SitePeer::values(site.requestsTo(path).last())
                      .value(QStringLiteral("ADIFData"))
                      .section(QStringLiteral("<CALL:"), 1)
                      .section(QLatin1Char('>'), 1)
                      .section(QLatin1Char('<'), 0, 0),
                  QString::fromLatin1(u.call));
    }
    // Two, none, one and one messages: every reply is in with the fourth.
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() == 4; }, 20000));
    // The marks follow the replies.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const auto now = rows();
            if (now.size() != 4)
                return false;
            for (int i = 0; i < 4; ++i)
                if ((now[i]["qsl_sent_via"].toString() == QLatin1String("eQSL")) !=
                    uploads[i].marked)
                    return false;
            return true;
        },
        20000));
    const auto r = rows();
    ASSERT_EQ(r.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(uploads[i].call);
        EXPECT_EQ(r[i]["call"].toString(), QString::fromLatin1(uploads[i].call));
        EXPECT_EQ(r[i]["qsl_sent_via"].toString(),
                  uploads[i].marked ? QStringLiteral("eQSL") : QString());
    }
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
}

// The start/stop command stamps a contact only in the window the operator
// works in: from another window nothing starts.
// The opening hands the eQSL account to the callsign control: the name up to
// the first bar, the rest as password; a text without a bar hands nothing.
TEST_F(Form23Test, TheOpeningHandsOverTheEqslAccountOnlyWithABar)
{
    const struct
    {
        const char *parms;
        const char *user;
        const char *password;
    } cases[] = {
        {"K1ZZZ|secret", "K1ZZZ", "secret"},
        {"K1ZZZ|se|cret", "K1ZZZ", "se|cret"},
        {"K1ZZZ|", "K1ZZZ", ""},
        {"K1ZZZsecret", "HELD", "held"},
        {"", "HELD", "held"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.parms);
        calldata::pellumShared().EQSLUser = QStringLiteral("HELD");
        calldata::pellumShared().EQSLPassword = QStringLiteral("held");
        g.EQSLParms = QString::fromLatin1(c.parms);
        open();
        EXPECT_EQ(calldata::pellumShared().EQSLUser, QString::fromLatin1(c.user));
        EXPECT_EQ(calldata::pellumShared().EQSLPassword, QString::fromLatin1(c.password));
        closeWindow();
    }
}

TEST_F(Form23Test, TheTimingCommandStampsOnlyInTheActiveWindow)
{
    internet.setLiveStatus(3);
    Form23 &w = open();
    type("Calltext", QStringLiteral("DL1ABC"));
    QWidget *start = w.entryBox(QStringLiteral("Time_starttext"));
    const struct
    {
        bool active;
        bool stamped;
    } cases[] = {{false, false}, {true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.active);
        if (c.active)
            w.Form_Activate();
        else
            w.Form_Deactivate();
        ASSERT_EQ(EntryColour(start), EntryBlack);
        w.grid()->command(1029)->trigger();
        EXPECT_EQ(EntryColour(start) != EntryBlack, c.stamped);
        EXPECT_EQ(internet.liveStatus(), c.stamped ? 4 : 3);
        EXPECT_EQ(edit("Time_Endtext")->text().isEmpty(), !c.stamped);
    }
}

// The live status a timed contact replaced belongs to the station, not to
// the window: a log window closed and opened again while the contact runs
// still gives it back when the contact ends.
TEST_F(Form23Test, AReopenedLogWindowGivesTheLiveStatusBack)
{
    internet.setLiveStatus(3);
    open().Form_Activate();
    type("Calltext", QStringLiteral("DL1ABC"));
    window->grid()->command(1029)->trigger();
    ASSERT_EQ(internet.liveStatus(), 4);
    closeWindow();
    Form23 &w = open();
    w.Form_Activate();
    ASSERT_TRUE(w.bInContact());
    w.grid()->command(1020)->trigger(); // Next Station
    EXPECT_FALSE(w.bInContact());
    EXPECT_EQ(internet.liveStatus(), 3);
}

TEST_F(Form23Test, ANewFocusCallMidContactAsksFirst)
{
    internet.setLiveStatus(2);
    Form23 &w = openInContact(QStringLiteral("DL1ABC"));
    ASSERT_EQ(internet.liveStatus(), 4);
    // The spot manager picks another call: it waits while the contact runs.
    SetFocusCallSign(g, QStringLiteral("JA1XYZ"));
    boxAnswer = 0x10000; // No
    w.Timer1_Timer();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("DX Focus changed, but QSO already started.")));
    EXPECT_EQ(edit("Calltext")->text(), QStringLiteral("DL1ABC"));
    EXPECT_TRUE(w.bInContact());
    w.Timer1_Timer(); // asked once
    EXPECT_EQ(boxes.size(), 1);

    // Yes: the waiting call and its frequency take over.
    QList<qint32> tuned;
    static_cast<TestLogWindowServices &>(w.services()).on.setFrequencyDirect = [&tuned](qint32 f) {
        tuned << f;
    };
    WritableRig(g).lParkedFrequency = 1410000;
    SetFocusCallSign(g, QStringLiteral("G3XYZ"));
    boxAnswer = 0x4000; // Yes
    w.Timer1_Timer();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_FALSE(w.bInContact());
    EXPECT_EQ(edit("Calltext")->text(), QStringLiteral("G3XYZ"));
    EXPECT_EQ(tuned, QList<qint32>{1410000});
    // The released contact no longer shows on the site.
    EXPECT_EQ(internet.liveStatus(), 2);
}

// The question answered with its access key: the key comes up in the window
// once the box has gone, and is none of the window's own keys (Alt+N is Next
// Station in the entry and in the grid).
TEST_F(Form23Test, AQuestionAnsweredWithItsAccessKeyLeavesTheContact)
{
    const std::function<QWidget *(Form23 &)> focuses[] = {
        [](Form23 &w) -> QWidget * { return w.grid()->view(); },
        [this](Form23 &) -> QWidget * { return edit("Calltext"); }};
    for (const auto &focus : focuses) {
        Form23 &w = openInContact(QStringLiteral("DL1ABC"));
        static_cast<TestLogWindowServices &>(w.services()).on.messageBox = nullptr;
        focus(w)->setFocus();
        SetFocusCallSign(g, QStringLiteral("JA1XYZ"));
        ASSERT_TRUE(KeyAnswersTheModalDialogOpenedBy(w, Qt::Key_N, Qt::AltModifier,
                                                     [&w] { w.Timer1_Timer(); }));
        EXPECT_EQ(edit("Calltext")->text(), QStringLiteral("DL1ABC"));
        EXPECT_TRUE(w.bInContact());
        // Its own Alt+N still starts the next station.
        QTest::keyClick(focus(w), Qt::Key_N, Qt::AltModifier);
        EXPECT_TRUE(edit("Calltext")->text().isEmpty());
        closeWindow();
    }
}

// A frequency held back with a waiting call belongs to that call: a No
// drops it and a Yes uses it once, so a later call handed over without a
// frequency never tunes the radio back to an old spot.
TEST_F(Form23Test, AFrequencyHeldBackWithACallIsUsedOnce)
{
    Form23 &w = openInContact(QStringLiteral("DL1ABC"));
    auto &s = static_cast<TestLogWindowServices &>(w.services());
    QList<qint32> tuned;
    s.on.setFrequencyDirect = [&tuned](qint32 f) { tuned << f; };
    s.on.dropParkedFrequency = [this] { WritableRig(g).lParkedFrequency = 0; };
    const auto startAgain = [&] {
        w.AcceptCallEntry();
        w.timing().StartContactTiming();
        w.Timer1_Timer();
        ASSERT_TRUE(w.bInContact());
    };
    // A spot's call and frequency, declined.
    WritableRig(g).lParkedFrequency = 1410000;
    SetFocusCallSign(g, QStringLiteral("JA1XYZ"));
    boxAnswer = 0x10000; // No
    w.Timer1_Timer();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(w.bInContact());
    // A call from the history, with no frequency: taken, the radio left alone.
    SetFocusCallSign(g, QStringLiteral("G3XYZ"));
    boxAnswer = 0x4000; // Yes
    w.Timer1_Timer();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(edit("Calltext")->text(), QStringLiteral("G3XYZ"));
    EXPECT_EQ(tuned, QList<qint32>{});

    // A spot taken with Yes tunes to its frequency, once.
    startAgain();
    WritableRig(g).lParkedFrequency = 2102500;
    SetFocusCallSign(g, QStringLiteral("VK2ABC"));
    w.Timer1_Timer();
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(tuned, QList<qint32>{2102500});
    startAgain();
    SetFocusCallSign(g, QStringLiteral("ZL1AAA"));
    w.Timer1_Timer();
    ASSERT_EQ(boxes.size(), 4);
    EXPECT_EQ(edit("Calltext")->text(), QStringLiteral("ZL1AAA"));
    EXPECT_EQ(tuned, QList<qint32>{2102500});
    EXPECT_EQ(g.Rig().lParkedFrequency, 0);
}

// A call another window hands over while a contact runs asks once: the
// window's clock beats on under the question and does not ask again.
TEST_F(Form23Test, AHandedOverCallMidContactAsksOnceWhileTheClockBeats)
{
    TestLogWindowServices s = services();
    s.on.messageBox = nullptr; // the program's own box, with its own loop
    Form23 &w = open(std::move(s));
    type("Calltext", QStringLiteral("DL1ABC"));
    w.AcceptCallEntry();
    w.timing().StartContactTiming();
    w.Timer1_Timer();
    ASSERT_TRUE(w.bInContact());
    auto *clock = w.findChild<SightClock *>();
    ASSERT_NE(clock, nullptr);
    QSignalSpy beats(clock, &SightClock::beat);
    QStringList asked;
    QList<QMessageBox *> seen;
    int beatsAtFirst = -1;
    // Answers No once the clock has beaten twice under the first question;
    // a second question is answered at once.
    QTimer answerer;
    answerer.setInterval(5);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (!seen.contains(box)) {
            seen << box;
            asked << box->text();
            if (beatsAtFirst < 0)
                beatsAtFirst = int(beats.count());
        }
        if (asked.size() > 1 || beats.count() >= beatsAtFirst + 2)
            box->button(QMessageBox::No)->click();
    });
    answerer.start();
    // Handed over right after a beat: the window takes it up by its own
    // event, and the question runs before the clock's next beat.
    QMetaObject::Connection handOver;
    handOver = QObject::connect(clock, &SightClock::beat, [&] {
        QObject::disconnect(handOver);
        SetFocusCallSign(g, QStringLiteral("JA1XYZ"));
        g.focus().handOver(FocusHandOver::Window);
    });
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !asked.isEmpty() && !QApplication::activeModalWidget(); }, 20000));
    // Later beats find nothing new to ask.
    const int after = int(beats.count());
    ASSERT_TRUE(QTest::qWaitFor([&] { return beats.count() >= after + 2; }, 20000));
    answerer.stop();
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("DX Focus changed, but QSO already started.")));
    EXPECT_EQ(asked.size(), 1) << asked.join('|').toStdString();
    EXPECT_EQ(edit("Calltext")->text(), QStringLiteral("DL1ABC"));
    EXPECT_TRUE(w.bInContact());
}

// A contact whose call was emptied after its start takes a call another
// window hands over without asking, and the start box stops holding it back.
TEST_F(Form23Test, AHandedOverCallAfterTheCallWasEmptiedFreesTheStartBox)
{
    Form23 &w = openInContact(QStringLiteral("DL1ABC"));
    ASSERT_NE(EntryColour(w.entryBox(QStringLiteral("Time_starttext"))), EntryBlack);
    edit("Calltext")->clear();
    SetFocusCallSign(g, QStringLiteral("JA1XYZ"));
    g.focus().handOver(FocusHandOver::Window);
    w.Timer1_Timer();
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(edit("Calltext")->text(), QStringLiteral("JA1XYZ"));
    EXPECT_EQ(EntryColour(w.entryBox(QStringLiteral("Time_starttext"))), EntryBlack);
}

// New fonts from Program Settings: the grid leaves column moving and the
// log keeps the style it shows.
TEST_F(Form23Test, NewFontsEndColumnMovingAndKeepTheLogsStyle)
{
    Form23 &w = open();
    w.Timer1_Timer();
    w.grid()->setMovingColumns(true);
    {
        DbConnection c(g.Log.path());
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE LogList SET log_style = 'Contest' "
                                          "WHERE log_name = 'Main'")));
    }
    g.Fonts->tell(FontUse::Log);
    EXPECT_FALSE(w.grid()->movingColumns()) << "taken at once, without a tick";
    w.grid()->setMovingColumns(true);
    w.Timer1_Timer();
    EXPECT_TRUE(w.grid()->movingColumns()) << "taken once";
    w.grid()->setMovingColumns(false);
    DbConnection c(g.Log.path());
    QSqlQuery q(c.db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT log_style FROM LogList WHERE log_name = 'Main'")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), g.Log.style());
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(Form23Test, TheSaveIsFollowedByGridPostBackupOfferAndHistory)
{
    QSignalSpy written(&g.Log, &OpenLogbook::logbookChanged);
    g.TwitterEnable = true;
    g.MyCall = QStringLiteral("K1ABC");
    g.StationSiteHost = QStringLiteral("live.example.org");
    g.BackupAutoType = 3; // every 10 contacts
    for (int i = 0; i < 8; ++i)
        g.Backups.countContact(0);
    QStringList posts;
    int offers = 0, trees = 0;
    QStringList queried;
    TestLogWindowServices s = services();
    s.on.putTwitter = [&posts](const QString &text) { posts << text; };
    s.on.offerBackup = [&] {
        ++offers;
        g.Backups.restartCount();
    };
    Form23 &w = open(std::move(s));
    TestLogWindowSeams &seams = WatchSeams(w);
    seams.on.makeQuery = [&queried](const QString &log, bool, const QString &call) {
        queried << log + QLatin1Char('/') + call;
    };
    seams.on.callTree = [&trees] { ++trees; };
    const std::pair<const char *, const char *> contacts[] = {
        {"DL1ABC", "14030.00"}, {"G3XYZ", "14030.00"}, {"JA1XYZ", "14025.05"}};
    for (const auto &[call, tx] : contacts) {
        w.setBoxText(QStringLiteral("Calltext"), QString::fromLatin1(call));
        w.setBoxText(QStringLiteral("Modetext"), QStringLiteral("CW"));
        w.setBoxText(QStringLiteral("Rx_Frequencytext"), QStringLiteral("14025.00"));
        w.setBoxText(QStringLiteral("Tx_Frequencytext"), QString::fromLatin1(tx));
        ASSERT_TRUE(w.LogContact()) << boxes.join(QLatin1Char('|')).toStdString();
    }
    ASSERT_EQ(posts.size(), 3);
    EXPECT_EQ(posts[0], QStringLiteral("K1ABC logged DL1ABC on 14025.00 QSX 5.00 CW #DX "
                                       "https://live.example.org/k1abc"));
    // A split of 50 Hz is .05 kHz.
    EXPECT_EQ(posts[2], QStringLiteral("K1ABC logged JA1XYZ on 14025.00 QSX .05 CW #DX "
                                       "https://live.example.org/k1abc"));
    // The 10th contact since the last offer is offered a backup, once.
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(g.Backups.counter(), 1);
    EXPECT_EQ(queried.first(), QStringLiteral("Main/DL1ABC"));
    // The grid shows each stored contact's call.
    EXPECT_GE(queried.size(), 3);
    EXPECT_GE(trees, 3);
    EXPECT_FALSE(written.isEmpty());
}

// Without a radio the clock shows what is set from outside: a new frequency
// ends a split, a split frequency set on its own keeps it and shows as the
// transmit frequency.
TEST_F(Form23Test, WithoutARadioOnlyANewFrequencyEndsTheSplit)
{
    open();
    for (const char *model : {"none", ""}) {
        SCOPED_TRACE(model);
        WritableRig(g).sRigModel = QLatin1String(model);
        WritableRig(g).bSplitOn = true;
        WritableRig(g).lSplitFrequency = 0;
        WritableRig(g).lFrequency = std::string(model).empty() ? 702500 : 1402500;
        const QString rx =
            std::string(model).empty() ? QStringLiteral("7025.00") : QStringLiteral("14025.00");
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit("Rx_Frequencytext")->text() == rx; }, 5000))
            << edit("Rx_Frequencytext")->text().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !g.Rig().bSplitOn; }, 5000));
        EXPECT_EQ(edit("Tx_Frequencytext")->text(), rx);

        WritableRig(g).bSplitOn = true;
        WritableRig(g).lSplitFrequency = WritableRig(g).lFrequency + 500;
        const QString tx =
            std::string(model).empty() ? QStringLiteral("7030.00") : QStringLiteral("14030.00");
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit("Tx_Frequencytext")->text() == tx; }, 5000))
            << edit("Tx_Frequencytext")->text().toStdString();
        EXPECT_TRUE(g.Rig().bSplitOn);
        EXPECT_EQ(edit("Rx_Frequencytext")->text(), rx);
    }
    WritableRig(g).sRigModel.clear();
    WritableRig(g).bSplitOn = false;
    WritableRig(g).lFrequency = 0;
    WritableRig(g).lSplitFrequency = 0;
}

TEST_F(Form23Test, TheNextContestSerialReachesTheRadioServer)
{
    tavrix::clsTavrix rig(rigOptions());
    g.contestSerial().set(7);
    g.SerialLength = 3;
    Form23 &w = open();
    w.rigReports().bindRigServer(&rig);
    w.setBoxText(QStringLiteral("Calltext"), QStringLiteral("DL1ABC"));
    ASSERT_TRUE(w.LogContact());
    EXPECT_EQ(rig.state().CWSerialNumber, QStringLiteral("008"));
}

TEST_F(Form23Test, TypingSpeaksKeysAndKeepsWorkedBeforeInStep)
{
    g.Sound.setSpeechAvailable(true);
    g.SpeakControl = QStringLiteral("|al|");
    QStringList spoken, dialogs;
    TestLogWindowServices s = services();
    s.on.speak = [&spoken](const QString &text, bool) { spoken << text; };
    QList<std::pair<bool, bool>> dialogKeys;
    s.on.speakDialog = [&dialogs, &dialogKeys](const QString &text, bool escape, bool enter) {
        dialogs << text;
        dialogKeys.append({escape, enter});
    };
    Form23 &w = open(std::move(s));
    QStringList fieldNames;
    WatchSeams(w).on.speakFieldName = [&fieldNames](const QString &name) { fieldNames << name; };
    type("Calltext", QStringLiteral("k1"));
    EXPECT_EQ(spoken, QStringList({QStringLiteral("Keylo"), QStringLiteral("one")}));
    EXPECT_EQ(g.focus().workedBeforeCall(), QStringLiteral("K1"));
    w.Timer1_Timer();
    EXPECT_EQ(fieldNames, QStringList{QStringLiteral("calltext")});

    // An emptied call empties an open Worked Before window.
    g.focus().setWorkedBeforeOpen(true);
    QTest::keyClick(edit("Calltext"), Qt::Key_Backspace);
    QTest::keyClick(edit("Calltext"), Qt::Key_Backspace);
    EXPECT_EQ(g.focus().workedBeforeCall(), QStringLiteral("::"));
    g.SpeakControl.clear();
    type("Calltext", QStringLiteral("W"));
    EXPECT_EQ(spoken.size(), 2);

    // The Worked Before window's findings are taken once.
    g.focus().offerStation(QStringLiteral("Bob"), QString(), std::nullopt, true);
    w.Timer1_Timer();
    EXPECT_EQ(edit("His_Nametext")->text(), QStringLiteral("Bob"));
    EXPECT_EQ(w.boxText(QStringLiteral("YLCheck")), QStringLiteral("1"));
    const WorkedBeforeStation left = g.focus().takeStation();
    EXPECT_TRUE(left.name.isEmpty());
    EXPECT_FALSE(left.yl);
    w.setBoxText(QStringLiteral("His_Nametext"), QStringLiteral("Robert"));
    w.Timer1_Timer();
    EXPECT_EQ(edit("His_Nametext")->text(), QStringLiteral("Robert"));

    // A message box's text is spoken before it shows.
    w.setBoxText(QStringLiteral("Calltext"), QStringLiteral("new"));
    EXPECT_FALSE(w.LogContact());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(dialogs, boxes);
    // A plain box is closed with Escape only: "Press Escape to continue."
    EXPECT_EQ(dialogKeys, (QList<std::pair<bool, bool>>{{true, false}}));
}

// Speech on for the log: the row the grid moves to is read out, and a look-up
// that lists no contact says so.
TEST_F(Form23Test, TheGridReadsOutItsRowAndSaysWhenALookUpListsNoContact)
{
    g.Sound.setSpeechAvailable(true);
    g.SpeakControl = QStringLiteral("|al|");
    g.LogLookupType = 1;
    QStringList spoken;
    TestLogWindowServices s = services();
    s.on.speak = [&spoken](const QString &text, bool) { spoken << text; };
    Form23 &w = open(std::move(s));
    for (const char *call : {"DL1ABC", "G4XYZ"}) {
        w.setBoxText(QStringLiteral("Calltext"), QString::fromLatin1(call));
        ASSERT_TRUE(w.LogContact()) << boxes.join(QLatin1Char('|')).toStdString();
    }
    w.LogAllContacts();
    QTableView *view = w.grid()->view();
    ASSERT_GE(w.grid()->model().rowCount(), 2);
    view->setFocus();
    w.grid()->setCurrentRow(0);
    spoken.clear();
    QTest::keyClick(view, Qt::Key_Down);
    ASSERT_FALSE(spoken.isEmpty());
    EXPECT_TRUE(spoken.last().contains(QStringLiteral(", "))) << spoken.last().toStdString();

    // Space in the call box looks the call up: none of its contacts.
    spoken.clear();
    type("Calltext", QStringLiteral("JA1NEW"));
    QTest::keyClick(edit("Calltext"), Qt::Key_Space);
    EXPECT_EQ(w.grid()->model().rowCount(), 0);
    EXPECT_EQ(spoken.count(QStringLiteral("no contacts found")), 1)
        << spoken.join(QLatin1Char('|')).toStdString();
}

// A tick within the minute leaves the clock's boxes unread, but whatever
// else writes into one of them (the operator, a cleared entry) has the
// next tick put the clock's time back.
TEST_F(Form23Test, TheClockPutsItsTimeBackIntoABoxWrittenWithinTheMinute)
{
    g.LogFromRadio = true;
    Form23 &w = open();
    w.Timer1_Timer();
    const struct
    {
        const char *box, *sameAs;
    } cases[] = {{"Time_Endtext", "Time_starttext"},
                 {"Date_Endtext", "Date_Starttext"},
                 {"Time_starttext", "Time_Endtext"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        w.Timer1_Timer();
        w.setBoxText(QString::fromLatin1(c.box), QString());
        w.Timer1_Timer();
        EXPECT_FALSE(edit(c.box)->text().isEmpty());
        EXPECT_EQ(edit(c.box)->text(), edit(c.sameAs)->text());
    }
}

TEST_F(Form23Test, SwitchingLocalTimeMidContactKeepsTheStoredStart)
{
    g.TimeZone.useOffset(-5);
    Form23 &w = open();
    w.setBoxText(QStringLiteral("Calltext"), QStringLiteral("DL1ABC"));
    w.timing().StartContactTiming();
    const QString utcStart = edit("Time_starttext")->text();
    const QString localStart = QTime::fromString(utcStart, QStringLiteral("HHmm"))
                                   .addSecs(-5 * 3600)
                                   .toString(QStringLiteral("HHmm"));
    g.UseLocalTime = true;
    w.Timer1_Timer();
    EXPECT_EQ(edit("Time_starttext")->text(), localStart);
    EXPECT_EQ(w.StatusBar1()->findChild<QLabel *>(QStringLiteral("Pane4"))->text(),
              QStringLiteral("Time/Date: LOCAL Auto"));
    g.UseLocalTime = false;
    w.Timer1_Timer();
    EXPECT_EQ(edit("Time_starttext")->text(), utcStart);
    g.UseLocalTime = true;
    w.Timer1_Timer();
    ASSERT_TRUE(w.LogContact()) << boxes.join(QLatin1Char('|')).toStdString();
    const auto r = rows();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(ParseMainLogDateTime(r[0]["time_start"].toString()).toString(QStringLiteral("HHmm")),
              utcStart);
}

TEST_F(Form23Test, ACallFromTheHistoryPanelOrAGridClickStartsNoLookup)
{
    g.LogLookupType = 2; // look up when the call box loses the focus
    Form23 &w = open();
    edit("Calltext")->setFocus();
    // The panel puts its call in as text, not as keys.
    w.bChangeBypass = true;
    edit("Calltext")->setText(QStringLiteral("DL1ABC"));
    EXPECT_TRUE(edit("Countrytext")->text().isEmpty());
    EXPECT_EQ(g.focus().workedBeforeCall(), QStringLiteral("DL1ABC"));
    edit("His_Nametext")->setFocus();
    EXPECT_TRUE(g.focus().call().isEmpty());
    // The next visit of the call box ends the bypass without a look-up.
    edit("Calltext")->setFocus();
    EXPECT_FALSE(w.bChangeBypass);
    w.bGridClicked = true;
    edit("His_Nametext")->setFocus();
    EXPECT_TRUE(g.focus().call().isEmpty());
    edit("Calltext")->setFocus();
    EXPECT_FALSE(w.bGridClicked);
    QTest::keyClicks(edit("Calltext"), QStringLiteral("X"));
    edit("His_Nametext")->setFocus();
    EXPECT_EQ(g.focus().call(), QStringLiteral("DL1ABCX"));
}

// Back in the call box of a started contact the call is not selected: a key
// typed there would replace it. In a fresh entry the call is selected,
// whether the box is clicked or tabbed into.
TEST_F(Form23Test, ReenteringTheCallBoxOfAStartedContactSelectsNothing)
{
    for (const bool started : {false, true}) {
        for (const bool byMouse : {false, true}) {
            SCOPED_TRACE(std::string(started ? "started" : "fresh") +
                         (byMouse ? ", clicked" : ", tabbed"));
            g.LogLookupType = 2;
            started ? (void)openInContact(QStringLiteral("DL1ABC")) : (void)open();
            if (!started)
                type("Calltext", QStringLiteral("DL1ABC"));
            QLineEdit *call = edit("Calltext");
            QLineEdit *next = qobject_cast<QLineEdit *>(call->nextInFocusChain());
            ASSERT_TRUE(next);
            next->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return next->hasFocus(); }, 5000));
            g.focus().setCall(QString());
            if (byMouse)
                QTest::mouseClick(call, Qt::LeftButton, {}, QPoint(4, call->height() / 2));
            else
                QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
            ASSERT_TRUE(QTest::qWaitFor([&] { return call->hasFocus(); }, 5000));
            // The box's queued selection has run before a call queued after it.
            bool through = false;
            QTimer::singleShot(0, call, [&through] { through = true; });
            ASSERT_TRUE(QTest::qWaitFor([&] { return through; }, 5000));
            EXPECT_EQ(call->hasSelectedText(), !started);
            EXPECT_EQ(call->text(), QStringLiteral("DL1ABC"));
            closeWindow();
        }
    }
}

// A call typed or pasted in small letters reaches the call box's handlers
// once for each change, and only in capitals: the history tree and the
// Worked Before window look the call up once, never for the small letters.
TEST_F(Form23Test, ACallInSmallLettersReachesTheCallBoxOnceInCapitals)
{
    for (const bool pasted : {false, true}) {
        SCOPED_TRACE(pasted ? "pasted" : "typed");
        Form23 &w = open();
        QStringList typed;
        WatchSeams(w).on.typedCall = [&typed](const QString &call) { typed << call; };
        QStringList shown;
        QObject::connect(&g.focus(), &FocusCallState::workedBeforeCallChanged, &w,
                         [&shown](const QString &call) { shown << call; });
        QLineEdit *call = edit("Calltext");
        call->setFocus();
        call->clear();
        typed.clear();
        shown.clear();
        if (pasted) {
            QApplication::clipboard()->setText(QStringLiteral("dl1/pä"));
            QTest::keyClick(call, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(call, QStringLiteral("dl1/p"));
        }
        // Letters a to z become capitals; digits, "/" and other characters stay.
        EXPECT_EQ(call->text(), pasted ? QStringLiteral("DL1/Pä") : QStringLiteral("DL1/P"));
        const QStringList each =
            pasted ? QStringList{QStringLiteral("DL1/Pä")}
                   : QStringList{QStringLiteral("D"), QStringLiteral("DL"), QStringLiteral("DL1"),
                                 QStringLiteral("DL1/"), QStringLiteral("DL1/P")};
        EXPECT_EQ(typed, each);
        EXPECT_EQ(shown, each);
        closeWindow();
    }
}

// A new call typed after a logged contact starts the station's boxes over:
// the YL mark and the event of the station before do not stay for the next
// one (the event goes back to what a fresh entry shows).
TEST_F(Form23Test, ANewCallTypedDropsTheYlMarkAndEventOfTheStationBefore)
{
    Form23 &w = open();
    const QString freshEvent = w.boxText(QStringLiteral("Eventtext"));
    type("Calltext", QStringLiteral("DL1ABC"));
    auto *yl = qobject_cast<QCheckBox *>(w.entryBox(QStringLiteral("YLCheck")));
    ASSERT_TRUE(yl);
    yl->setChecked(true);
    w.setBoxText(QStringLiteral("Eventtext"), QStringLiteral("Contest"));
    ASSERT_TRUE(w.LogContact());
    ASSERT_EQ(rows().size(), 1);
    EXPECT_TRUE(rows()[0]["yl"].toBool());
    // The entry keeps the logged contact (Leave Data); the next call is typed.
    type("Calltext", QStringLiteral("JA1XYZ"));
    EXPECT_FALSE(yl->isChecked());
    EXPECT_EQ(w.boxText(QStringLiteral("Eventtext")), freshEvent);
    ASSERT_TRUE(w.LogContact());
    ASSERT_EQ(rows().size(), 2);
    EXPECT_FALSE(rows()[1]["yl"].toBool());
}

// A call corrected while its contact is timed keeps the comment typed for
// the contact; a new call typed outside a contact empties it.
TEST_F(Form23Test, ACallCorrectedDuringTheContactKeepsItsComment)
{
    for (const bool started : {false, true}) {
        SCOPED_TRACE(started ? "contact started" : "no contact");
        Form23 &w = started ? openInContact(QStringLiteral("DL1ABX")) : open();
        if (!started)
            type("Calltext", QStringLiteral("DL1ABX"));
        auto *comment = qobject_cast<QLineEdit *>(w.entryBox(QStringLiteral("Text1")));
        ASSERT_TRUE(comment);
        comment->setFocus();
        QTest::keyClicks(comment, QStringLiteral("Nice signal"));
        QLineEdit *call = edit("Calltext");
        call->setFocus();
        call->end(false);
        QTest::keyClick(call, Qt::Key_Backspace);
        QTest::keyClicks(call, QStringLiteral("C"));
        EXPECT_EQ(call->text(), QStringLiteral("DL1ABC"));
        EXPECT_EQ(comment->text(), started ? QStringLiteral("Nice signal") : QString());
        closeWindow();
    }
}

TEST_F(Form23Test, TheDuplicateAlertPlaysTheDataFoldersSound)
{
    Form23 &without = open();
    EXPECT_EQ(without.Wave1(), nullptr);
    without.PlayDupeAlert(); // the beep stands in
    without.Wave1_Notify();

    // A short silent WAV file: 8 kHz, 8 bit, mono, 80 samples.
    QByteArray wav("RIFF");
    const auto le32 = [](quint32 v) {
        return QByteArray(1, char(v)) + char(v >> 8) + char(v >> 16) + char(v >> 24);
    };
    const QByteArray samples(80, char(0x80));
    wav += le32(36 + samples.size()) + "WAVEfmt " + le32(16) + QByteArray("\x01\x00\x01\x00", 4) +
           le32(8000) + le32(8000) + QByteArray("\x01\x00\x08\x00", 4) + "data" +
           le32(samples.size()) + samples;
    tmp.makeFolder(QStringLiteral("Quorvane/Velorin/audio"));
    QFile ding(g.DataPath + QStringLiteral("/audio/ding.wav"));
    ASSERT_TRUE(ding.open(QIODevice::WriteOnly));
    ding.write(wav);
    ding.close();
    Form23 &with = open();
    ASSERT_NE(with.Wave1(), nullptr);
    EXPECT_EQ(with.Wave1()->objectName(), QStringLiteral("Wave1"));
    EXPECT_EQ(with.Wave1()->source().toLocalFile(), ding.fileName());

    // The duplicate check of the grid query plays it, when asked to.
    exec(g.Log.path(),
         QStringLiteral("INSERT INTO MainLog (log_name, call, time_start, band, mode) "
                        "VALUES ('Main', 'K1ABC', '2026-05-01T12:00:00Z', '40M', 'CW')"));
    exec(g.Log.path(),
         QStringLiteral("UPDATE LogConfig SET callDupe = 1, bandDupe = 1 WHERE style_name = ?"),
         {QStringLiteral("All Fields")});
    QSignalSpy played(with.Wave1(), &QSoundEffect::playingChanged);
    for (const bool alert : {false, true}) {
        g.LogDupeAlert = alert;
        with.setBoxText(QStringLiteral("Calltext"), QStringLiteral("K1ABC"));
        with.setBoxText(QStringLiteral("Bandtext"), QStringLiteral("40M"));
        QString call = QStringLiteral("K1ABC");
        with.MakeQuery(g.Log.logName(), true, call);
        EXPECT_TRUE(with.grid()->dupeFound()) << alert;
        EXPECT_EQ(QTest::qWaitFor([&] { return played.count() > 0; }, alert ? 3000 : 300), alert);
    }
}

// Without a radio: "14.025" is megahertz, a band typed afterwards stays
// however the focus passes the frequency boxes, and a frequency in no band
// is refused with a message.
TEST_F(Form23Test, TypedFrequencyInMegahertzAndATypedBandWithoutARadio)
{
    Form23 &w = open();
    type("Calltext", QStringLiteral("dl1abc"));
    type("Rx_Frequencytext", QStringLiteral("14.025"));
    edit("Calltext")->setFocus();
    EXPECT_EQ(edit("Rx_Frequencytext")->text(), FormatFrequency(1402500, g.FrequencyFormat));
    EXPECT_EQ(edit("Bandtext")->text(), QStringLiteral("20M"));

    type("Bandtext", QStringLiteral("40M"));
    // Over the frequency boxes and into the reports.
    for (const char *box : {"Rx_Frequencytext", "Tx_Frequencytext", "His_RSTtext"})
        edit(box)->setFocus();
    EXPECT_EQ(edit("Bandtext")->text(), QStringLiteral("40M"));
    ASSERT_TRUE(w.LogContact()) << boxes.join('|').toStdString();
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows()[0]["band"], QStringLiteral("40M"));
    EXPECT_EQ(rows()[0]["rx_frequency"].toLongLong(), 1402500);

    // Saved straight from the box, without leaving it.
    type("Calltext", QStringLiteral("dl2abc"));
    type("Rx_Frequencytext", QStringLiteral("7.012"));
    ASSERT_TRUE(w.LogContact()) << boxes.join('|').toStdString();
    EXPECT_EQ(rows().last()["rx_frequency"].toLongLong(), 701200);

    // 140.25 kHz is no amateur frequency.
    type("Calltext", QStringLiteral("dl3abc"));
    type("Rx_Frequencytext", QStringLiteral("14025"));
    edit("Calltext")->setFocus();
    EXPECT_FALSE(w.LogContact());
    EXPECT_EQ(rows().size(), 2);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("lies in no amateur band")));

    // Kilohertz beyond what a frequency holds stay as typed and are refused,
    // neither emptied nor wrapped round.
    boxes.clear();
    type("Rx_Frequencytext", QStringLiteral("21474837.0"));
    edit("Calltext")->setFocus();
    EXPECT_EQ(edit("Rx_Frequencytext")->text(), QStringLiteral("21474837.0"));
    EXPECT_EQ(edit("Tx_Frequencytext")->text(), QStringLiteral("21474837.0"));
    EXPECT_FALSE(w.LogContact());
    EXPECT_EQ(rows().size(), 2);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("21474837.0 lies in no amateur band")));
}

// A contact saved with an empty mode box logs "UNK" while a radio answers,
// also when the boxes do not follow it; without an answering radio the mode
// stays empty.
TEST_F(Form23Test, AnEmptyModeBoxLogsUnknownWhileARadioAnswers)
{
    g.LogFromRadio = false;
    Form23 &w = open();
    struct Case
    {
        const char *model;
        qint32 frequency;
        const char *mode;
    };
    for (const Case &c : {Case{"IC-7300", 1402500, "UNK"}, Case{"none", 1402500, ""},
                          Case{"IC-7300", 0, ""}, Case{"", 1402500, ""}}) {
        SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.frequency));
        WritableRig(g).sRigModel = QLatin1String(c.model);
        WritableRig(g).lFrequency = c.frequency;
        type("Calltext", QStringLiteral("dl1abc"));
        type("Rx_Frequencytext", QStringLiteral("14025.00"));
        w.setBoxText(QStringLiteral("Modetext"), QString());
        const qsizetype before = rows().size();
        ASSERT_TRUE(w.LogContact()) << boxes.join('|').toStdString();
        ASSERT_EQ(rows().size(), before + 1);
        EXPECT_EQ(rows().last()["mode"].toString(), QLatin1String(c.mode));
    }
    WritableRig(g).sRigModel.clear();
    WritableRig(g).lFrequency = 0;
}

// The transmit frequency typed in manual entry and left: the band plan's
// mode and its reports, the band in red; in satellite mode the band reads
// SAT whatever the frequency; text that is no frequency changes nothing.
TEST_F(Form23Test, ATypedTransmitFrequencySetsModeReportsAndBand)
{
    g.LogFromRadio = false;
    Form23 &w = open();
    for (const bool sat : {false, true}) {
        SCOPED_TRACE(sat);
        w.bSatMode = sat;
        for (const char *box : {"Modetext", "His_RSTtext", "My_RSTtext", "Bandtext"})
            w.setBoxText(QLatin1String(box), QStringLiteral("x"));
        // Each pass types another frequency: a box left unchanged is passed over.
        type("Tx_Frequencytext", sat ? QStringLiteral("14026.00") : QStringLiteral("14025.00"));
        edit("Calltext")->setFocus();
        EXPECT_EQ(edit("Tx_Frequencytext")->text(),
                  FormatFrequency(sat ? 1402600 : 1402500, g.FrequencyFormat));
        EXPECT_EQ(w.boxText(QStringLiteral("Modetext")), QStringLiteral("CW"));
        EXPECT_EQ(edit("His_RSTtext")->text(), QStringLiteral("599"));
        EXPECT_EQ(edit("My_RSTtext")->text(), QStringLiteral("599"));
        EXPECT_EQ(edit("Bandtext")->text(), sat ? QStringLiteral("SAT") : QStringLiteral("20M"));
        EXPECT_EQ(EntryColour(edit("Bandtext")), EntryRed);
    }
    w.bSatMode = false;
    for (const char *typed : {"0", "", "abc"}) {
        SCOPED_TRACE(typed);
        w.setBoxText(QStringLiteral("Modetext"), QStringLiteral("USB"));
        w.setBoxText(QStringLiteral("Bandtext"), QStringLiteral("40M"));
        edit("Tx_Frequencytext")->setFocus();
        edit("Tx_Frequencytext")->clear();
        type("Tx_Frequencytext", QLatin1String(typed));
        edit("Calltext")->setFocus();
        EXPECT_EQ(w.boxText(QStringLiteral("Modetext")), QStringLiteral("USB"));
        EXPECT_EQ(edit("Bandtext")->text(), QStringLiteral("40M"));
    }
    g.LogFromRadio = true;
}

// A box that names what it holds shows its prefix and its text as the
// pointer rests on it, from the first hover on, whatever tip the load gave.
TEST_F(Form23Test, HoveringABoxShowsItsPrefixAndText)
{
    g.DisplayToolTips = true;
    Form23 &w = open();
    const struct
    {
        const char *box, *prefix;
    } cases[] = {{"CQZonetext", "CQ Zone: "},     {"ITUZonetext", "ITU Zone: "},
                 {"His_Nametext", "Name: "},      {"His_Emailtext", "Email: "},
                 {"His_URLtext", "URL: "},        {"QTHtext", "QTH: "},
                 {"QSL_Addresstext", "Address: "}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        QLineEdit *e = edit(c.box);
        e->show();
        EXPECT_EQ(velorin::testing::HoverTip(*e), QLatin1String(c.prefix));
        w.setBoxText(QLatin1String(c.box), QStringLiteral("Jo"));
        EXPECT_EQ(velorin::testing::HoverTip(*e), QLatin1String(c.prefix) + QStringLiteral("Jo"));
    }
}

// Leaving the state box lists the state's counties, whatever the letter
// case typed; no two-letter state empties the list, and a county already
// in its box keeps the list as it is.
TEST_F(Form23Test, LeavingTheStateBoxListsItsCounties)
{
    writeCountyList();
    Form23 &w = open();
    auto *county = qobject_cast<QComboBox *>(w.entryBox(QStringLiteral("Countytext")));
    ASSERT_NE(county, nullptr);
    const auto items = [county] { return ComboItems(*county); };
    const struct
    {
        const char *state;
        QStringList counties;
    } cases[] = {{"ca", {QStringLiteral("Alameda"), QStringLiteral("Alpine")}},
                 {"NV", {QStringLiteral("Clark")}},
                 {"c", {}},
                 {"cal", {}},
                 {"TX", {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        type("Statetext", QLatin1String(c.state));
        QTest::keyClick(edit("Statetext"), Qt::Key_Tab);
        EXPECT_EQ(items(), c.counties);
        EXPECT_TRUE(county->currentText().isEmpty());
        EXPECT_EQ(edit("Statetext")->text(), QString::fromLatin1(c.state).toUpper());
    }
    type("Statetext", QStringLiteral("ca"));
    QTest::keyClick(edit("Statetext"), Qt::Key_Tab);
    county->setEditText(QStringLiteral("Alpine"));
    type("Statetext", QStringLiteral("nv"));
    QTest::keyClick(edit("Statetext"), Qt::Key_Tab);
    EXPECT_EQ(items(), (QStringList{QStringLiteral("Alameda"), QStringLiteral("Alpine")}));
}

// The callbook's two-letter state lists its counties and selects the
// callbook's county in a county box that is empty or holds only blanks; a
// county typed in stays.
TEST_F(Form23Test, TheCallbooksCountyFillsACountyBoxHoldingOnlyBlanks)
{
    writeCountyList();
    g.LogLookupType = 2; // on leaving the call box
    CallbookRecord k6;
    k6.firstName = QStringLiteral("ANN");
    k6.state = QStringLiteral("CA");
    k6.county = QStringLiteral("Alpine");
    Form23 &w = open(KnowingInCallbook(services(), QStringLiteral("K6ABC"), k6));
    auto *county = qobject_cast<QComboBox *>(w.entryBox(QStringLiteral("Countytext")));
    ASSERT_NE(county, nullptr);
    const struct
    {
        const char *before, *after;
        bool listed;
    } cases[] = {{"", "Alpine", true}, {"   ", "Alpine", true}, {"Mono", "Mono", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before);
        type("Calltext", QStringLiteral("k6abc"));
        w.setBoxText(QStringLiteral("Statetext"), QString());
        county->clear();
        county->setEditText(QLatin1String(c.before));
        QTest::keyClick(edit("Calltext"), Qt::Key_Tab);
        EXPECT_EQ(edit("Statetext")->text(), QStringLiteral("CA"));
        EXPECT_EQ(county->currentText(), QLatin1String(c.after));
        const QStringList listed{QStringLiteral("Alameda"), QStringLiteral("Alpine")};
        EXPECT_EQ(ComboItems(*county), c.listed ? listed : QStringList());
    }
}

// In manual entry a band typed that reads as none of the log's is said and
// the contact waits, its boxes kept; an emptied band box takes the band of
// the frequency.
TEST_F(Form23Test, ABandTypedThatIsNoBandIsSaidAndNothingIsStored)
{
    g.LogFromRadio = false;
    open();
    for (const char *typed : {"abc", "630M"}) {
        SCOPED_TRACE(typed);
        boxes.clear();
        type("Calltext", QStringLiteral("dl1abc"));
        type("Rx_Frequencytext", QStringLiteral("14.025"));
        type("Bandtext", QLatin1String(typed));
        enter();
        EXPECT_TRUE(rows().isEmpty());
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].contains(
            QStringLiteral("The band %1 is none the log knows").arg(QLatin1String(typed))))
            << boxes[0].toStdString();
        EXPECT_EQ(edit("Calltext")->text(), QStringLiteral("DL1ABC"));
        EXPECT_EQ(edit("Bandtext")->text(), QLatin1String(typed));
    }
    edit("Bandtext")->clear();
    enter();
    ASSERT_EQ(rows().size(), 1) << boxes.join('|').toStdString();
    EXPECT_EQ(rows()[0]["band"].toString(), QStringLiteral("20M"));
}

// Enter on a call too short to log makes it the focus call and says so;
// Shift+Enter stamps the grid's contact's end at the minute.
TEST_F(Form23Test, EnterTakesAShortCallAsFocusAndShiftEnterStampsTheEnd)
{
    Form23 &w = open();
    type("Calltext", QStringLiteral("k1"));
    enter();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Please enter valid call.")});
    EXPECT_EQ(edit("Calltext")->text(), QStringLiteral("K1"));
    EXPECT_EQ(g.focus().call(), QStringLiteral("K1"));
    EXPECT_TRUE(rows().isEmpty());
    boxes.clear();
    type("Calltext", QStringLiteral("dl1abc"));
    enter();
    ASSERT_EQ(rows().size(), 1) << boxes.join('|').toStdString();
    exec(g.Log.path(), QStringLiteral("UPDATE MainLog SET time_end = '2026-01-02T03:04:05Z'"));
    const QDateTime before = QDateTime::currentDateTimeUtc();
    QTest::keyClick(edit("Calltext"), Qt::Key_Return, Qt::ShiftModifier);
    const QDateTime end = ParseMainLogDateTime(rows()[0]["time_end"].toString());
    EXPECT_EQ(end.time().second(), 0);
    EXPECT_LE(std::abs(end.secsTo(before)), 61);
    EXPECT_EQ(rows().size(), 1);
    (void)w;
}

// A focus call that waits while a contact runs still asks on the next tick
// when the call's contacts were listed from the keyboard meanwhile.
TEST_F(Form23Test, AWaitingFocusCallStillAsksAfterAKeyboardQuery)
{
    Form23 &w = open();
    type("Calltext", QStringLiteral("DL1ABC"));
    w.AcceptCallEntry();
    w.timing().StartContactTiming();
    w.Timer1_Timer();
    SetFocusCallSign(g, QStringLiteral("JA1XYZ"));
    boxAnswer = 0x10000; // No
    QTest::keyClick(edit("Calltext"), Qt::Key_Space, Qt::ControlModifier);
    w.Timer1_Timer();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("DX Focus changed, but QSO already started.")));
    EXPECT_EQ(edit("Calltext")->text(), QStringLiteral("DL1ABC"));
}

// A call pattern or a call too short to be one is logged by no road: the
// Enter key and the bar's two log commands refuse it with a message.
TEST_F(Form23Test, NoRoadLogsACallPatternOrAShortCall)
{
    Form23 &w = open();
    w.resize(2400, 800);
    const auto barButton = [&w](int id) {
        return w.grid()->commandBar()->widgetForAction(w.grid()->command(id));
    };
    const std::pair<const char *, std::function<void()>> roads[] = {
        {"Enter", [this] { enter(); }},
        {"the bar's Log QSO", [&] { QTest::mouseClick(barButton(1021), Qt::LeftButton); }},
        {"the bar's Log and Focus", [&] { QTest::mouseClick(barButton(1039), Qt::LeftButton); }},
    };
    ASSERT_TRUE(barButton(1021) && barButton(1021)->isVisible());
    ASSERT_TRUE(barButton(1039) && barButton(1039)->isVisible());
    for (const char *call : {"K1", "W1*"}) {
        for (const auto &[road, take] : roads) {
            SCOPED_TRACE(std::string(road) + " on " + call);
            boxes.clear();
            type("Calltext", QString::fromLatin1(call));
            take();
            // The pattern is refused by the save's own call check on the bar's roads.
            ASSERT_EQ(boxes.size(), 1);
            if (QLatin1String(call) == QLatin1String("K1"))
                EXPECT_EQ(boxes.first(), QStringLiteral("Please enter valid call."));
            EXPECT_TRUE(rows().isEmpty());
            EXPECT_TRUE(edit("Calltext")->hasFocus());
        }
    }
    // A call that is one is logged by the bar.
    boxes.clear();
    type("Calltext", QStringLiteral("DL1ABC"));
    QTest::mouseClick(barButton(1021), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([this] { return rows().size() == 1; }, 10000))
        << boxes.join('|').toStdString();
}

TEST_F(Form23Test, EnterWithoutACallAndDigitsTypedIntoTheNameAreRefused)
{
    Form23 &w = open();
    type("His_Nametext", QStringLiteral("9Bob"));
    EXPECT_EQ(edit("His_Nametext")->text(), QStringLiteral("Bob"));
    QTest::keyClick(edit("His_Nametext"), Qt::Key_Return);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Please enter valid call.")});
    EXPECT_TRUE(edit("Calltext")->hasFocus());
    EXPECT_TRUE(rows().isEmpty());
    // A report that is none is named at the save.
    boxes.clear();
    w.setBoxText(QStringLiteral("Calltext"), QStringLiteral("DL1ABC"));
    w.setBoxText(QStringLiteral("His_RSTtext"), QStringLiteral("5x"));
    EXPECT_FALSE(w.LogContact());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("\"5x\" is no signal report")));
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(Form23Test, TheCallShowsItsEntityDistanceAndKeepsThemOnLeaving)
{
    g.LogLookupType = 5; // no look-up when the call box is left
    Form23 &w = open();
    type("Calltext", QStringLiteral("dl1abc"));
    EXPECT_EQ(edit("DXCCtext")->text(), QStringLiteral("230"));
    EXPECT_EQ(edit("CQZonetext")->text(), QStringLiteral("14"));
    EXPECT_EQ(edit("ITUZonetext")->text(), QStringLiteral("28"));
    EXPECT_EQ(edit("Continenttext")->text(), QStringLiteral("EU"));
    const QString pane = w.StatusBar1()->findChild<QLabel *>(QStringLiteral("Pane3"))->text();
    EXPECT_TRUE(pane.contains(QStringLiteral(" mi"))) << pane.toStdString();
    const QString country = edit("Countrytext")->text();
    const QString heading = edit("Beam_Headingtext")->text();
    ASSERT_FALSE(country.isEmpty());
    // Tab on to the next box.
    QTest::keyClick(edit("Calltext"), Qt::Key_Tab);
    EXPECT_FALSE(edit("Calltext")->hasFocus());
    EXPECT_EQ(edit("Countrytext")->text(), country);
    EXPECT_EQ(edit("Beam_Headingtext")->text(), heading);
    // Another call: the boxes follow it.
    type("Calltext", QStringLiteral("ja1abc"));
    EXPECT_EQ(edit("DXCCtext")->text(), QStringLiteral("339"));
    ASSERT_TRUE(w.LogContact());
    EXPECT_EQ(rows()[0]["dxcc"].toInt(), 339);
    EXPECT_EQ(rows()[0]["cqzone"], QStringLiteral("25"));
}

TEST_F(Form23Test, TheFrameAroundTheWindowNamesTheLog)
{
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("MoveOutside"),
                     QStringLiteral("||"));
    g.Log.setLogName(QString());
    MDIForm1 main(g);
    main.resize(1200, 900);
    main.show();
    RegisterLogWindow(main, g, [this] { return ownServices(); });
    g.Log.setLogName(QStringLiteral("Contest 2026"));
    ASSERT_TRUE(main.OpenAdvancedLog());
    QWidget *host = main.opener().loadedForm(QStringLiteral("Form23"));
    ASSERT_TRUE(host);
    EXPECT_EQ(host->windowTitle(), QStringLiteral("Log: Contest 2026"));
    auto *form = FormContent<Form23>(host);
    g.Log.setLogName(QStringLiteral("Main"));
    form->Timer1_Timer();
    EXPECT_EQ(host->windowTitle(), QStringLiteral("Log: Main"));
    // The first opening shows the whole entry row.
    auto *view = form->findChild<QScrollArea *>(QStringLiteral("VSViewPort1"));
    EXPECT_GE(view->viewport()->width(), view->widget()->width());
    main.opener().closeAll();
}

// fldigi reports "BPSK31": the log window shows the logbook's mode and
// leaves the radio's mode (the main window's status bar) as it is.
TEST_F(Form23Test, AModeFromALinkedProgramIsShownAsTheLogbooksOwn)
{
    WritableRig(g).sRigModel = QStringLiteral("fldigi");
    WritableRig(g).sMode = QStringLiteral("BPSK31");
    WritableRig(g).lFrequency = 1407015;
    Form23 &w = open();
    w.Timer1_Timer();
    EXPECT_EQ(g.Rig().sMode, QStringLiteral("BPSK31"));
    EXPECT_EQ(w.boxText(QStringLiteral("Modetext")), QStringLiteral("PSK"));
    type("Calltext", QStringLiteral("dl1abc"));
    ASSERT_TRUE(w.LogContact()) << boxes.join('|').toStdString();
    EXPECT_EQ(rows()[0]["mode"], QStringLiteral("PSK31"));
    EXPECT_EQ(g.Rig().sMode, QStringLiteral("BPSK31"));
}

// The clock's tick after a click into a box must not select what the
// operator has begun to type there.
TEST_F(Form23Test, TheClockDoesNotSelectKeysAlreadyTyped)
{
    Form23 &w = open();
    for (const char *box : {"Calltext", "QTHtext"}) {
        SCOPED_TRACE(box);
        QLineEdit *e = edit(box);
        e->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(e, QStringLiteral("DL1"));
        w.Timer1_Timer();
        QTest::keyClicks(e, QStringLiteral("ABC"));
        EXPECT_EQ(e->text().toUpper(), QStringLiteral("DL1ABC"));
    }
}

// A callbook on the web (QRZ's XML service, stood in for on 127.0.0.1) that
// knows K1AAA as Ann.
class WebCallbookTest : public Form23Test
{
protected:
    void SetUp() override
    {
        Form23Test::SetUp();
        server = StartWebCallbook(tmp, *pellum);
        ASSERT_TRUE(server->started());
    }
    void TearDown() override
    {
        Form23Test::TearDown();
        server.reset();
    }
    int queries() const { return CallbookQueries(*server); }
    std::unique_ptr<calldata::testing::ServiceServer> server;
};

// The window goes on while the web answers; an answer for a call corrected
// meanwhile fills nothing of the new call.
TEST_F(WebCallbookTest, AnAnswerForACorrectedCallFillsNothing)
{
    Form23 &w = open();
    type("Calltext", QStringLiteral("K1AAA"));
    w.lookup().LookupCall();
    EXPECT_TRUE(edit("His_Nametext")->text().isEmpty()); // not yet: the window went on
    // The operator corrects the call before the callbook answers.
    edit("Calltext")->setText(QStringLiteral("K1AAB"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return queries() == 1 && !calldata::pellumShared().LookupRequestInFlight; }, 10000));
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    EXPECT_TRUE(edit("His_Nametext")->text().isEmpty());
    EXPECT_TRUE(edit("QTHtext")->text().isEmpty());

    // Asked again and left alone, the call gets its name.
    edit("Calltext")->setText(QStringLiteral("K1AAA"));
    w.lookup().LookupCall();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !edit("His_Nametext")->text().isEmpty(); }, 10000));
    EXPECT_EQ(edit("His_Nametext")->text(), QStringLiteral("Ann"));
}

// With "show biography" on, the call box's look-up asks the web callbook for
// the biography too, also for the call whose record came without it.
TEST_F(WebCallbookTest, TheLookupAsksTheBiographyWhereTheOptionShowsIt)
{
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "not shown");
        TestLogWindowServices s = services();
        s.on.showsBiography = shown;
        Form23 &w = open(std::move(s));
        type("Calltext", QStringLiteral("K1AAA"));
        const int before = queries();
        w.lookup().LookupCall();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return queries() > before && !calldata::pellumShared().LookupRequestInFlight; },
            10000));
        EXPECT_EQ(BiographyQueries(*server), shown ? 1 : 0);
    }
}

// With the look-up on logging, Enter stores once: a second Enter while the
// callbook is asked stores nothing, and the entry takes no input meanwhile.
TEST_F(WebCallbookTest, ASecondEnterWhileTheLookupIsOutStoresNothing)
{
    g.LogLookupType = 4;
    Form23 &w = open();
    type("Calltext", QStringLiteral("K1AAA"));
    EXPECT_FALSE(w.LogContact()); // waits for the callbook
    EXPECT_FALSE(edit("Calltext")->isEnabled());
    EXPECT_FALSE(w.LogContact());
    EXPECT_TRUE(rows().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows().size() == 1; }, 10000));
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    const auto r = rows();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0]["call"].toString(), QStringLiteral("K1AAA"));
    EXPECT_EQ(r[0]["his_name"].toString(), QStringLiteral("Ann"));
    EXPECT_EQ(queries(), 1);
    EXPECT_TRUE(edit("Calltext")->isEnabled());
}

// With the look-up on logging, a callbook that never answers, answers with
// nonsense or with an error stores the contact once, as typed, when the wait
// ends: nothing of the answer is made into a name, and the entry takes keys
// again.
TEST_F(WebCallbookTest, ALookupOnLoggingThatFailsStoresTheContactAsTyped)
{
    calldata::PellumControl::setWebTimeouts(1000, 1000);
    const struct
    {
        const char *peer;
        std::function<void()> set;
    } cases[] = {
        {"nonsense",
         [this] {
             server->route(QStringLiteral("/xml/current/"),
                           {QStringLiteral("<<<not xml at all & <fname>EVE")});
         }},
        {"error",
         [this] {
             server->route(QStringLiteral("/xml/current/"),
                           {QStringLiteral("<QRZDatabase><Session><Error>Not found: K1AAA"
                                           "</Error><Key>k1</Key></Session></QRZDatabase>")});
         }},
        {"server fault",
         [this] { server->route(QStringLiteral("/xml/current/"), {QStringLiteral("oops")}, 500); }},
        // Last: a request that times out takes the callbook offline.
        {"never answers", [this] { server->hang(QStringLiteral("/xml/current/")); }},
    };
    int stored = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.peer);
        c.set();
        g.LogLookupType = 4;
        Form23 &w = open();
        // A call of its own for each peer: the control answers the call it
        // looked up last from its record.
        const QString call = QStringLiteral("K1AB") + QChar(u'A' + stored);
        type("Calltext", call);
        const int asked = queries();
        EXPECT_FALSE(w.LogContact()); // waits for the callbook
        ASSERT_TRUE(QTest::qWaitFor([&] { return rows().size() == stored + 1; }, 20000));
        EXPECT_GT(queries(), asked);
        ++stored;
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit("Calltext")->isEnabled(); }, 5000));
        const auto r = rows();
        EXPECT_EQ(r.last()["call"].toString(), call);
        EXPECT_TRUE(r.last()["his_name"].toString().isEmpty())
            << r.last()["his_name"].toString().toStdString();
        EXPECT_TRUE(r.last()["qth"].toString().isEmpty())
            << r.last()["qth"].toString().toStdString();
        EXPECT_TRUE(edit("His_Nametext")->isEnabled());
        closeWindow();
    }
    EXPECT_EQ(rows().size(), stored);
}

// With the look-up on logging, a window closed while the callbook is still
// asked stores the contact as typed: the Enter that logged it is never lost.
TEST_F(WebCallbookTest, AWindowClosedWhileTheLookupIsOutStoresTheContact)
{
    calldata::PellumControl::setWebTimeouts(1000, 1000);
    server->hang(QStringLiteral("/xml/current/"));
    g.LogLookupType = 4;
    g.LeaveQSOData = 2;
    open();
    const bool followed = g.focus().webPageFollows();
    type("Calltext", QStringLiteral("K1AAA"));
    type("His_Nametext", QStringLiteral("Bob"));
    enter();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !edit("Calltext")->isEnabled(); }, 5000));
    EXPECT_TRUE(rows().isEmpty()); // waits for the callbook
    closeWindow();
    const auto r = rows();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0]["call"].toString(), QStringLiteral("K1AAA"));
    EXPECT_EQ(r[0]["his_name"].toString(), QStringLiteral("Bob"));
    EXPECT_EQ(g.focus().webPageFollows(), followed);
}

// With the look-up on logging, the next-station key (Escape) or command
// pressed while the callbook is asked waits for the save: the contact is
// stored as logged, and the entry is cleared after it.
TEST_F(WebCallbookTest, TheNextStationAskedWhileTheLookupIsOutWaitsForTheSave)
{
    calldata::PellumControl::setWebTimeouts(1000, 1000);
    server->hang(QStringLiteral("/xml/current/"));
    g.LogLookupType = 4;
    g.LeaveQSOData = 1;
    const struct
    {
        const char *road;
        std::function<void(Form23 &)> ask;
    } roads[] = {
        {"Escape",
         [](Form23 &w) {
             QWidget *at = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
             QTest::keyClick(at, Qt::Key_Escape);
         }},
        {"command bar",
         [](Form23 &w) {
             auto *bar = w.findChild<QToolBar *>(QStringLiteral("CommandBars1"));
             ASSERT_TRUE(bar);
             for (QAction *a : bar->actions())
                 if (a->data().toInt() == 1020) {
                     QWidget *button = bar->widgetForAction(a);
                     ASSERT_TRUE(button && button->isVisible());
                     QTest::mouseClick(button, Qt::LeftButton);
                     return;
                 }
             FAIL() << "no next-station command";
         }},
    };
    Form23 &w = open();
    int stored = 0;
    for (const auto &road : roads) {
        const QString call = QStringLiteral("K1AA%1").arg(QChar(u'A' + stored));
        type("Calltext", call);
        type("His_Nametext", QStringLiteral("Bob"));
        enter();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !edit("Calltext")->isEnabled(); }, 5000))
            << road.road;
        road.ask(w);
        ++stored;
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit("Calltext")->isEnabled(); }, 20000))
            << road.road;
        const auto r = rows();
        ASSERT_EQ(r.size(), stored) << road.road;
        EXPECT_EQ(r.last()["call"].toString(), call) << road.road;
        EXPECT_EQ(r.last()["his_name"].toString(), QStringLiteral("Bob")) << road.road;
        // The next station asked for comes after the save.
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit("Calltext")->text().isEmpty(); }, 5000))
            << road.road;
        EXPECT_TRUE(edit("His_Nametext")->text().isEmpty()) << road.road;
    }
}

// With the look-up on logging, the entry of the contact being stored is the
// contact's: a click on another call in the call history, on another
// contact's row, Edit QSO or the deletion of another contact while the
// callbook is asked changes nothing of it, and the contact is stored as
// logged.
TEST_F(WebCallbookTest, TheEntryWaitingForTheCallbookIsLeftAloneByTheGridAndTheTrees)
{
    calldata::PellumControl::setWebTimeouts(1000, 1000);
    server->hang(QStringLiteral("/xml/current/"));
    g.LogLookupType = 4;
    g.LeaveQSOData = 1;
    g.LogFromRadio = false; // a grid row would fill a manual entry
    // The history panel open in the window's own pane.
    logView.setSidePanel(0);
    g.LogSidebarAttached = true;
    g.Settings->save("Settings", "ALFolderShows", QStringLiteral("True"));
    logView.setAllContacts(true);
    exec(g.Log.path(),
         QStringLiteral("INSERT INTO MainLog (log_name, call, time_start, band, mode, his_name) "
                        "VALUES ('Main', 'G4XYZ', '2026-05-01T12:00:00Z', '20M', 'CW', 'Ed')"));
    boxAnswer = QMessageBox::Ok;
    // The grid switched to all contacts, as its All Contacts command does.
    const auto otherRow = [](Form23 &w) {
        LogGrid &grid = *w.grid();
        w.logView().setAllContacts(false);
        grid.LogAllContacts();
        for (int r = 0; r < grid.model().rowCount(); ++r)
            if (grid.model().value(r, QStringLiteral("call")) == QLatin1String("G4XYZ"))
                return r;
        return -1;
    };
    const struct
    {
        const char *road;
        std::function<void(Form23 &)> act;
    } roads[] = {
        {"call history tree",
         [](Form23 &w) {
             auto *tree = w.findChild<QTreeWidget *>(QStringLiteral("TreeView1"));
             ASSERT_TRUE(tree && tree->isVisible());
             const QList<QTreeWidgetItem *> nodes =
                 tree->findItems(QStringLiteral("G4XYZ"), Qt::MatchExactly);
             ASSERT_EQ(nodes.size(), 1);
             QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                               tree->visualItemRect(nodes[0]).center());
         }},
        {"grid row",
         [&otherRow](Form23 &w) {
             QTableView *view = w.grid()->view();
             const int row = otherRow(w);
             ASSERT_GE(row, 0);
             const QRect cell = view->visualRect(w.grid()->model().index(row, 0));
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
             ASSERT_EQ(view->currentIndex().row(), row);
         }},
        {"Edit QSO", [](Form23 &w) { w.grid()->Execute(1027); }},
        {"deletion",
         [&otherRow](Form23 &w) {
             LogGrid &grid = *w.grid();
             const int row = otherRow(w);
             ASSERT_GE(row, 0);
             grid.view()->setFocus();
             grid.setCurrentRow(row);
             grid.view()->selectionModel()->select(grid.model().index(row, 0),
                                                   QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
             grid.DeleteSelectedContacts();
         }},
    };
    Form23 &w = open();
    int stored = 0;
    for (const auto &road : roads) {
        SCOPED_TRACE(road.road);
        const QString call = QStringLiteral("K1AA%1").arg(QChar(u'A' + stored));
        type("Calltext", call);
        type("His_Nametext", QStringLiteral("Bob"));
        type("QTHtext", QStringLiteral("Salem"));
        enter();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !edit("Calltext")->isEnabled(); }, 5000));
        road.act(w);
        EXPECT_EQ(edit("Calltext")->text(), call);
        EXPECT_EQ(edit("His_Nametext")->text(), QStringLiteral("Bob"));
        ++stored;
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit("Calltext")->isEnabled(); }, 20000));
        const auto r = rows();
        ASSERT_FALSE(r.isEmpty());
        EXPECT_EQ(r.last()["call"].toString(), call);
        EXPECT_EQ(r.last()["his_name"].toString(), QStringLiteral("Bob"));
        EXPECT_EQ(r.last()["qth"].toString(), QStringLiteral("Salem"));
    }
    // The deletion itself went through: only the logged contacts are left.
    EXPECT_EQ(rows().size(), stored);
}

// With the look-up on logging, a call another window hands over while the
// callbook is asked waits for the save: the contact keeps its call, and the
// new call comes into the entry after it.
TEST_F(WebCallbookTest, ACallHandedOverWhileTheLookupIsOutWaitsForTheSave)
{
    calldata::PellumControl::setWebTimeouts(1000, 1000);
    server->hang(QStringLiteral("/xml/current/"));
    g.LogLookupType = 4;
    g.LeaveQSOData = 2;
    Form23 &w = open();
    type("Calltext", QStringLiteral("K1AAA"));
    type("His_Nametext", QStringLiteral("Bob"));
    enter();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !edit("Calltext")->isEnabled(); }, 5000));
    SetFocusCallSign(g, QStringLiteral("JA1XYZ"));
    g.focus().handOver(FocusHandOver::Window);
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    w.Timer1_Timer();
    EXPECT_EQ(edit("Calltext")->text(), QStringLiteral("K1AAA"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows().size() == 1; }, 20000));
    const auto r = rows();
    EXPECT_EQ(r[0]["call"].toString(), QStringLiteral("K1AAA"));
    EXPECT_EQ(r[0]["his_name"].toString(), QStringLiteral("Bob"));
    w.Timer1_Timer();
    EXPECT_EQ(edit("Calltext")->text(), QStringLiteral("JA1XYZ"));
    EXPECT_TRUE(edit("His_Nametext")->text().isEmpty());
}

// With the look-up on logging, what the radio reports while the callbook is
// asked waits for the save: the contact keeps the frequency, band and mode
// it was logged on, and the entry shows the radio's after it.
TEST_F(WebCallbookTest, ARadioMoveWhileTheLookupIsOutWaitsForTheSave)
{
    calldata::PellumControl::setWebTimeouts(1000, 1000);
    server->hang(QStringLiteral("/xml/current/"));
    g.LogLookupType = 4;
    g.LeaveQSOData = 1;
    tavrix::clsTavrix rig(rigOptions());
    Form23 &w = open();
    w.rigReports().bindRigServer(&rig);
    emit rig.NewFrequency(702500);
    emit rig.RigMode(QStringLiteral("cw"));
    WritableRig(g).sRigName = QStringLiteral("FT-1000");
    emit rig.RigChanged();
    type("Calltext", QStringLiteral("K1AAA"));
    enter();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !edit("Calltext")->isEnabled(); }, 5000));
    emit rig.NewFrequency(1402500);
    emit rig.RigMode(QStringLiteral("usb"));
    WritableRig(g).sRigName = QStringLiteral("IC-7300");
    emit rig.RigChanged();
    WritableRig(g).lFrequency = 1402500;
    WritableRig(g).sMode = QStringLiteral("usb");
    w.Timer1_Timer();
    EXPECT_EQ(edit("Rx_Frequencytext")->text(), QStringLiteral("7025.00"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows().size() == 1; }, 20000));
    const auto r = rows();
    EXPECT_EQ(r[0]["rx_frequency"].toLongLong(), 702500);
    EXPECT_EQ(r[0]["band"].toString(), QStringLiteral("40M"));
    EXPECT_EQ(r[0]["mode"].toString(), QStringLiteral("CW"));
    EXPECT_EQ(r[0]["transmitter"].toString(), QStringLiteral("FT-1000"));
    EXPECT_EQ(edit("Rx_Frequencytext")->text(), QStringLiteral("14025.00"));
    EXPECT_EQ(w.boxText(QStringLiteral("Modetext")), QStringLiteral("USB"));
    EXPECT_EQ(w.boxText(QStringLiteral("Transmittertext")), QStringLiteral("IC-7300"));
}

// A save refused for a box's value leaves the focus in that box, as its
// message asks the operator to correct it; a stored contact hands the focus
// back to the call box.
TEST_F(Form23Test, ARefusedSaveLeavesTheFocusInTheBoxToCorrect)
{
    g.LogFromRadio = false;
    Form23 &w = open();
    w.window()->show();
    QApplication::setActiveWindow(w.window());
    const struct
    {
        const char *box, *typed, *said;
    } cases[] = {{"Bandtext", "abc", "is none the log knows"},
                 {"Rx_Frequencytext", "14025", "lies in no amateur band"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        boxes.clear();
        type("Calltext", QStringLiteral("dl1abc"));
        type("Rx_Frequencytext", QStringLiteral("14.025"));
        edit("Bandtext")->clear();
        type(c.box, QLatin1String(c.typed));
        edit("Calltext")->setFocus();
        enter();
        EXPECT_TRUE(rows().isEmpty());
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].contains(QLatin1String(c.said))) << boxes[0].toStdString();
        EXPECT_EQ(QApplication::focusWidget(), edit(c.box));
    }
    boxes.clear();
    edit("Bandtext")->clear();
    for (const char *box : {"Rx_Frequencytext", "Tx_Frequencytext"})
        type(box, QStringLiteral("14.025"));
    edit("Calltext")->setFocus();
    enter();
    ASSERT_EQ(rows().size(), 1) << boxes.join('|').toStdString();
    EXPECT_EQ(QApplication::focusWidget(), edit("Calltext"));
}

// Clearing the entry: what carries over stays, the reports and the comment
// go only outside a timed contact and with automatic entry, and the colour
// marks automatic entry, the start boxes keeping theirs during a contact.
TEST_F(Form23Test, ClearingTheEntryKeepsWhatCarriesOverAndColoursByEntryMode)
{
    struct Case
    {
        const char *name;
        bool automatic;
        bool inContact;
    };
    const Case cases[] = {
        {"automatic", true, false}, {"automatic in contact", true, true}, {"manual", false, false}};
    const char *carried[] = {"Calltext",     "Tx_Frequencytext", "Rx_Frequencytext", "Bandtext",
                             "TX_Powertext", "Amplifiertext",    "Transmittertext",  "Receivertext",
                             "Sat_Nametext", "Sat_modetext",     "Serial_Senttext"};
    const char *emptied[] = {"My_Calltext",         "TX_Antennatext", "RX_Antennatext", "Eventtext",
                             "Serial_Receivedtext", "His_Nametext",   "QTHtext"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        g.LogFromRadio = c.automatic;
        g.focus().setContactInProgress(false); // the contact of the case before
        Form23 &w = c.inContact ? openInContact(QStringLiteral("G3ABC")) : open();
        if (!c.inContact)
            w.setBoxText(QStringLiteral("Calltext"), QStringLiteral("G3ABC"));
        for (const char *box : carried) {
            ASSERT_TRUE(w.entryBox(QString::fromLatin1(box))) << box;
            if (QString::fromLatin1(box) != QLatin1String("Calltext"))
                w.setBoxText(QString::fromLatin1(box), QStringLiteral("7"));
        }
        for (const char *box : emptied) {
            ASSERT_TRUE(w.entryBox(QString::fromLatin1(box))) << box;
            w.setBoxText(QString::fromLatin1(box), QStringLiteral("X1"));
        }
        w.setBoxText(QStringLiteral("His_RSTtext"), QStringLiteral("57"));
        w.setBoxText(QStringLiteral("My_RSTtext"), QStringLiteral("58"));
        w.setBoxText(QStringLiteral("Text1"), QStringLiteral("nice qso"));
        auto *yl = qobject_cast<QCheckBox *>(w.entryBox(QStringLiteral("YLCheck")));
        ASSERT_TRUE(yl);
        yl->setChecked(true);
        QWidget *start = w.entryBox(QStringLiteral("Time_starttext"));
        QWidget *date = w.entryBox(QStringLiteral("Date_Starttext"));
        SetEntryColour(start, EntryGrey);
        SetEntryColour(date, EntryGrey);
        SetEntryColour(edit("His_Nametext"), c.automatic ? EntryRed : EntryBlack);

        ASSERT_EQ(w.bInContact(), c.inContact);
        w.ClearEditBoxes();

        EXPECT_EQ(w.boxText(QStringLiteral("Calltext")), QStringLiteral("G3ABC"));
        for (const char *box : carried)
            if (QString::fromLatin1(box) != QLatin1String("Calltext"))
                EXPECT_EQ(w.boxText(QString::fromLatin1(box)), QStringLiteral("7")) << box;
        for (const char *box : emptied)
            EXPECT_TRUE(w.boxText(QString::fromLatin1(box)).isEmpty()) << box;
        const bool reportsGo = c.automatic && !c.inContact;
        EXPECT_EQ(w.boxText(QStringLiteral("His_RSTtext")).isEmpty(), reportsGo);
        EXPECT_EQ(w.boxText(QStringLiteral("My_RSTtext")).isEmpty(), reportsGo);
        EXPECT_EQ(w.boxText(QStringLiteral("Text1")).isEmpty(), !c.inContact);
        EXPECT_FALSE(yl->isChecked());
        const int colour = c.automatic ? EntryBlack : EntryRed;
        EXPECT_EQ(EntryColour(edit("His_Nametext")), colour);
        EXPECT_EQ(EntryColour(edit("Bandtext")), colour);
        EXPECT_EQ(EntryColour(start), c.inContact ? EntryGrey : colour);
        EXPECT_EQ(EntryColour(date), c.inContact ? EntryGrey : colour);
        window.reset();
    }
}

} // namespace
} // namespace velorin::testing
