// An evening in the log window: reports that follow the mode table's groups,
// the comment box's clipboard keys, the next station's defaults, the own call
// and times of a stored contact, and a grid that follows what other windows
// change in the logbook.
#include "logwindowfixture.h"
#include "main/core/focuscall.h"
#include "main/core/focuscallstate.h"
#include "main/core/namedlayouts.h"
#include "main/core/rigwrite.h"
#include "main/core/tracelog.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/mainlogdates.h"
#include "main/logwindow/calllookup.h"
#include "main/logwindow/contactsave.h"
#include "main/logwindow/contacttiming.h"
#include "main/logwindow/entryarrangement.h"
#include "main/logwindow/grid/loggrid.h"
#include "testsupport/combolist.h"
#include "testsupport/heldkey.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <utility>

namespace velorin::testing {
namespace {

class EntryFlowTest : public LogWindowTest
{
protected:
    QLineEdit *edit(const char *box) const
    {
        return qobject_cast<QLineEdit *>(window->entryBox(QString::fromLatin1(box)));
    }
    QComboBox *mode() const
    {
        return qobject_cast<QComboBox *>(window->entryBox(QStringLiteral("Modetext")));
    }
    void addMode(const char *shortName, const char *award)
    {
        exec(g.BandPlanDb,
             QStringLiteral("INSERT INTO modes (short, adifmode, modes, notes, awardname) "
                            "VALUES (?, '', '', '', ?)"),
             {QString::fromLatin1(shortName), QString::fromLatin1(award)});
    }
    // The window open on a radio, with an antenna database holding these
    // `bands` and `antennas` rows (SQL value lists).
    void openWithAntennas(const char *bands, const char *antennas)
    {
        g.AntennasDb = tmp.file(QStringLiteral("Quorvane/Velorin/Databases/Antennas.db"));
        ASSERT_TRUE(CreateAntennas(g.AntennasDb));
        exec(g.AntennasDb, QStringLiteral("INSERT INTO bands VALUES ") + QLatin1String(bands));
        exec(g.AntennasDb, QStringLiteral("INSERT INTO antennas (Number, Description) VALUES ") +
                               QLatin1String(antennas));
        WritableRig(g).sRigModel = QStringLiteral("TS-2000");
        open();
        window->Form_Activate();
    }
    static void select(LogGrid &grid, int row)
    {
        grid.view()->selectionModel()->select(
            grid.model().index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // A call typed and its contact's timing started, as the operator does it:
    // Ctrl+Enter in the call box, then a name typed.
    void startTimedContact(const QString &call)
    {
        QTest::keyClicks(edit("Calltext"), call);
        QTest::keyClick(edit("Calltext"), Qt::Key_Return, Qt::ControlModifier);
        window->Timer1_Timer();
        edit("His_Nametext")->setFocus();
        QTest::keyClicks(edit("His_Nametext"), QStringLiteral("Joe"));
        window->Timer1_Timer();
    }
    QString pane(int n) const
    {
        return window->findChild<QLabel *>(QStringLiteral("Pane%1").arg(n))->text();
    }
    // The window open on a style that fixes CW, the radio reporting USB.
    void openOnAStyleFixingCw()
    {
        exec(g.Log.path(),
             QStringLiteral("UPDATE LogConfig SET mode = 'cw' WHERE style_name = 'All Fields'"));
        open();
        window->Form_Activate();
        WritableRig(g).sRigModel = QStringLiteral("IC-7300");
        WritableRig(g).sMode = QStringLiteral("USB");
        WritableRig(g).lFrequency = 1420000;
        window->Timer1_Timer();
    }
    void addContact(const QString &log, const QString &call)
    {
        exec(g.Log.path(),
             QStringLiteral("INSERT INTO MainLog (log_name, call, time_start, band, mode) "
                            "VALUES (?, ?, '2026-05-01T12:00:00Z', '20M', 'CW')"),
             {log, call});
    }
};

// The mode box takes the mode as typed: "HS" is logged as HS, not as the
// listed mode it begins.
TEST_F(EntryFlowTest, ATypedModeIsLoggedAsTyped)
{
    addMode("HSCW", "CW");
    open();
    window->Form_Activate();
    window->setCallAsTyped(QStringLiteral("K1ABC"));
    QComboBox *box = mode();
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("HS"));
    ASSERT_TRUE(window->LogContact()) << boxes.join('|').toStdString();
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows().first().value("mode").toString(), QStringLiteral("HS"));
}

TEST_F(EntryFlowTest, ReportsMoveOnByTheModeTablesGroups)
{
    // A mode named like CW that the table counts as digital, and a CW mode
    // of another name.
    addMode("CWDIGI", "RTTY");
    addMode("HSCW", "CW");
    open();
    const struct
    {
        const char *mode, *report;
        bool movesOn;
    } cases[] = {{"CW", "599", true},  {"HSCW", "599", true}, {"CWDIGI", "599", false},
                 {"USB", "59", true},  {"CW", "59", false},   {"RTTY", "599", false},
                 {"HSCW", "59", false}};
    for (const auto &c : cases) {
        mode()->setCurrentText(QString::fromLatin1(c.mode));
        QLineEdit *his = edit("His_RSTtext");
        his->setFocus();
        his->clear();
        QTest::keyClicks(his, QString::fromLatin1(c.report));
        EXPECT_EQ(!his->hasFocus(), c.movesOn) << c.mode << " " << c.report;
    }
    // The defaults of a new entry follow the same groups.
    edit("His_RSTtext")->clear();
    edit("My_RSTtext")->clear();
    mode()->setCurrentText(QStringLiteral("HSCW"));
    window->LogNextStation();
    EXPECT_EQ(edit("His_RSTtext")->text(), QStringLiteral("599"));
}

// A full report moves on as Tab does: past the boxes the style hides, so the
// next keys never land in a box the operator cannot see.
TEST_F(EntryFlowTest, AFullReportMovesOnPastTheBoxesTheStyleHides)
{
    exec(g.Log.path(),
         QStringLiteral("INSERT INTO LogConfig (style_name, callShow, callLine, modeShow, "
                        "modeLine, his_rstShow, his_rstLine, CommentShow, GridCommentShow) "
                        "VALUES ('Short', 1, 1, 1, 1, 1, 2, 0, 0)"));
    NamedLayoutStore store(g.DataPath + QStringLiteral("/Settings/VelorinLog"));
    ASSERT_TRUE(store.store(QStringLiteral("All Fields"), BuiltInGridLayout()));
    ASSERT_TRUE(store.store(QStringLiteral("Short"), BuiltInGridLayout()));
    exec(g.Log.path(), QStringLiteral("UPDATE LogList SET log_style = 'Short'"));
    open();
    ASSERT_EQ(g.Log.style(), QStringLiteral("Short"));
    QLineEdit *his = edit("His_RSTtext");
    ASSERT_TRUE(his->isVisible());
    ASSERT_FALSE(window->entryBox(QStringLiteral("Text1"))->isVisible());
    mode()->setCurrentText(QStringLiteral("CW"));
    his->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return his->hasFocus(); }, 5000));
    QTest::keyClicks(his, QStringLiteral("599"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !his->hasFocus(); }, 5000));
    QWidget *now = QApplication::focusWidget();
    ASSERT_TRUE(now);
    EXPECT_TRUE(now->isVisible()) << now->objectName().toStdString();
    EXPECT_TRUE(now->isEnabled()) << now->objectName().toStdString();
    // Where the operator's own Tab goes from the report box.
    his->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return his->hasFocus(); }, 5000));
    QTest::keyClick(his, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), now);
}

TEST_F(EntryFlowTest, CommentBoxClipboardKeysActOnceEach)
{
    open();
    auto *comment = qobject_cast<QLineEdit *>(window->entryBox(QStringLiteral("Text1")));
    ASSERT_TRUE(comment);
    comment->setFocus();
    comment->setText(QStringLiteral("ABCD"));
    comment->setSelection(1, 2);
    QTest::keyClick(comment, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(comment->text(), QStringLiteral("AD"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("BC"));
    comment->setCursorPosition(1);
    QTest::keyClick(comment, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(comment->text(), QStringLiteral("ABCD")); // pasted once
    comment->setSelection(0, 1);
    QTest::keyClick(comment, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("A"));
    EXPECT_EQ(comment->text(), QStringLiteral("ABCD"));
    // Shift with Ctrl is no clipboard key.
    QTest::keyClick(comment, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(comment->text(), QStringLiteral("ABCD"));
    // Ctrl let go before the letter: the copy is made all the same.
    comment->setSelection(2, 2);
    QTest::keyPress(comment, Qt::Key_C, Qt::ControlModifier);
    QTest::keyRelease(comment, Qt::Key_C, Qt::NoModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("CD"));
    // A paste held down pastes once: its repeats neither paste through the
    // window nor reach the box's own editing.
    comment->setText(QStringLiteral("AB"));
    comment->end(false);
    velorin::testing::HoldKey(comment, Qt::Key_V, Qt::ControlModifier, 3);
    EXPECT_EQ(comment->text(), QStringLiteral("ABCD"));
}

TEST_F(EntryFlowTest, NextStationStartsWithTheModesReportsAndTheStationsOwnCall)
{
    g.MyCall = QStringLiteral("K1ABC");
    g.LeaveQSOData = 2; // Clear Data: the log command runs Next Station
    open();
    window->Timer1_Timer(); // the end boxes follow the clock
    mode()->setCurrentText(QStringLiteral("CW"));
    window->setBoxText(QStringLiteral("Calltext"), QStringLiteral("DL1ABC"));
    window->setBoxText(QStringLiteral("His_RSTtext"), QStringLiteral("579"));
    window->setBoxText(QStringLiteral("My_RSTtext"), QStringLiteral("559"));
    ASSERT_TRUE(window->LogContact()) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(edit("Calltext")->text().isEmpty());
    EXPECT_EQ(edit("His_RSTtext")->text(), QStringLiteral("599"));
    EXPECT_EQ(edit("My_RSTtext")->text(), QStringLiteral("599"));

    window->Timer1_Timer();
    window->setBoxText(QStringLiteral("Calltext"), QStringLiteral("G3XYZ"));
    window->setBoxText(QStringLiteral("My_Calltext"), QStringLiteral("k1abc/p"));
    ASSERT_TRUE(window->LogContact());
    const auto r = rows();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0]["his_rst"], QStringLiteral("579"));
    // An empty own-call box stores the station's call; a typed one stays.
    EXPECT_EQ(r[0]["my_call"], QStringLiteral("K1ABC"));
    EXPECT_EQ(r[1]["my_call"], QStringLiteral("k1abc/p"));
    for (const QVariantMap &c : r) {
        const QDateTime on = ParseMainLogDateTime(c["time_start"].toString());
        const QDateTime off = ParseMainLogDateTime(c["time_end"].toString());
        ASSERT_TRUE(on.isValid() && off.isValid());
        EXPECT_LE(on, off) << c["time_start"].toString().toStdString() << " "
                           << c["time_end"].toString().toStdString();
        // Both carry seconds of the same clock: the end is the start's or later.
        EXPECT_LT(on.secsTo(off), 61);
    }
}

TEST_F(EntryFlowTest, TheGridFollowsOtherWindowsAndAnotherCurrentLog)
{
    exec(g.Log.path(),
         QStringLiteral("INSERT INTO LogList (Log_Name, log_style) VALUES ('Evening', "
                        "'All Fields')"));
    addContact(QStringLiteral("Main"), QStringLiteral("DL1ABC"));
    logView.setAllContacts(true);
    open();
    window->Form_Activate();
    ASSERT_EQ(window->grid()->model().rowCount(), 1);

    // An import stores contacts and tells: once its action is done the grid
    // lists them.
    for (const char *call : {"G3XYZ", "JA1XYZ"})
        addContact(QStringLiteral("Main"), QString::fromLatin1(call));
    g.Log.tellContactsChanged();
    EXPECT_EQ(window->grid()->model().rowCount(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->grid()->model().rowCount(), 3);
    EXPECT_EQ(pane(2), QStringLiteral("QSOs: 3"));

    // New Log made "Evening" current: the grid shows it, not Main.
    addContact(QStringLiteral("Evening"), QStringLiteral("W1AW"));
    g.Log.setLogName(QStringLiteral("Evening"));
    g.Log.setAllLogsView(true);
    g.Log.tellLogSwitched();
    EXPECT_TRUE(g.Log.allLogsView());
    QCoreApplication::processEvents();
    EXPECT_FALSE(g.Log.allLogsView());
    ASSERT_EQ(window->grid()->model().rowCount(), 1);
    EXPECT_EQ(window->grid()->model().value(0, QStringLiteral("call")).toString(),
              QStringLiteral("W1AW"));
    EXPECT_EQ(pane(2), QStringLiteral("QSOs: 1"));
}

TEST_F(EntryFlowTest, ADeletedContactLeavesTheEntryAndTheFocus)
{
    logView.setAllContacts(true);
    open();
    window->Form_Activate();
    for (const char *call : {"K1ABC", "W1AW"}) {
        window->LogNextStation();
        window->setCallAsTyped(QString::fromLatin1(call));
        window->setBoxText(QStringLiteral("His_Nametext"), QStringLiteral("Hiram"));
        window->Timer1_Timer();
        ASSERT_TRUE(window->LogContact()) << boxes.join(QLatin1Char('|')).toStdString();
    }
    // "Leave Data": the entry still shows W1AW, the focus call is W1AW.
    ASSERT_EQ(edit("Calltext")->text(), QStringLiteral("W1AW"));
    ASSERT_EQ(g.focus().call(), QStringLiteral("W1AW"));
    LogGrid &grid = *window->grid();
    QString all;
    window->MakeQuery(g.Log.logName(), false, all);
    ASSERT_EQ(grid.model().rowCount(), 2);
    grid.view()->setFocus();
    grid.setCurrentRow(grid.model().rowOfId(window->lastSavedId()));
    select(grid, grid.currentRow());
    boxAnswer = QMessageBox::Ok;
    grid.DeleteSelectedContacts();
    ASSERT_EQ(rows().size(), 1) << boxes.join('|').toStdString();
    EXPECT_TRUE(edit("Calltext")->text().isEmpty());
    EXPECT_TRUE(edit("His_Nametext")->text().isEmpty());
    EXPECT_TRUE(g.focus().call().isEmpty());
    // The emptied entry is a fresh one: the style's QSL defaults and the
    // mode's reports are back.
    for (const char *box : {"QSL_Senttext", "QSL_Receivedtext"})
        EXPECT_EQ(edit(box)->text(), QStringLiteral("N")) << box;
    EXPECT_FALSE(edit("His_RSTtext")->text().isEmpty());
    // The window's close keeps no call to offer at the next start.
    closeWindow();
    EXPECT_TRUE(g.focus().call().isEmpty());

    // A call still worked in the log: the entry is emptied all the same (the
    // deleted contact's data must not wait there to be logged again), the
    // focus keeps the call. The contact left counts whatever the letter case
    // of its stored log name.
    exec(g.Log.path(), QStringLiteral("UPDATE MainLog SET log_name = upper(log_name)"));
    open();
    window->Form_Activate();
    window->setCallAsTyped(QStringLiteral("K1ABC"));
    window->Timer1_Timer();
    ASSERT_TRUE(window->LogContact());
    LogGrid &again = *window->grid();
    window->MakeQuery(g.Log.logName(), false, all);
    again.view()->setFocus();
    again.setCurrentRow(again.model().rowOfId(window->lastSavedId()));
    select(again, again.currentRow());
    again.DeleteSelectedContacts();
    EXPECT_TRUE(edit("Calltext")->text().isEmpty());
    EXPECT_TRUE(edit("His_Nametext")->text().isEmpty());
    EXPECT_EQ(g.focus().call(), QStringLiteral("K1ABC"));
}

// Next Station on a contact whose timing has started, by each of its
// roads: the next station's entry is a fresh one, with the style's QSL
// defaults back.
TEST_F(EntryFlowTest, NextStationOnAStartedContactGivesAFreshEntry)
{
    const std::pair<const char *, std::function<void(Form23 &)>> roads[] = {
        {"Escape", [this](Form23 &) { QTest::keyClick(edit("His_Nametext"), Qt::Key_Escape); }},
        {"Alt+N",
         [this](Form23 &) { QTest::keyClick(edit("His_Nametext"), Qt::Key_N, Qt::AltModifier); }},
        {"the bar's Next Station",
         [](Form23 &w) {
             QWidget *button = w.grid()->commandBar()->widgetForAction(w.grid()->command(1020));
             ASSERT_TRUE(button && button->isVisible());
             QTest::mouseClick(button, Qt::LeftButton);
         }},
        {"Enter that logs it under Clear Data",
         [this](Form23 &) {
             g.LeaveQSOData = 2;
             QTest::keyClick(edit("His_Nametext"), Qt::Key_Return);
         }},
    };
    for (const auto &[road, take] : roads) {
        SCOPED_TRACE(road);
        g.LeaveQSOData = 1;
        Form23 &w = open();
        w.resize(1200, 800);
        w.Form_Activate();
        startTimedContact(QStringLiteral("K1ABC"));
        ASSERT_TRUE(g.focus().contactInProgress()) << "the contact's timing started";
        take(w);
        EXPECT_TRUE(QTest::qWaitFor([this] { return edit("Calltext")->text().isEmpty(); }, 10000));
        EXPECT_TRUE(edit("His_Nametext")->text().isEmpty());
        EXPECT_FALSE(g.focus().contactInProgress());
        for (const char *box : {"QSL_Senttext", "QSL_Receivedtext"})
            EXPECT_EQ(edit(box)->text(), QStringLiteral("N")) << box;
        closeWindow();
    }
}

// The QSL boxes show what the contact is stored with while its call is
// typed, before and after its timing started.
TEST_F(EntryFlowTest, TheQslBoxesKeepTheStyleDefaultsWhileACallIsTyped)
{
    open();
    window->Form_Activate();
    const auto qslBoxes = [this] {
        return QStringList{edit("QSL_Senttext")->text(), edit("QSL_Receivedtext")->text()};
    };
    ASSERT_EQ(qslBoxes(), QStringList({"N", "N"}));
    edit("Calltext")->setFocus();
    QTest::keyClicks(edit("Calltext"), QStringLiteral("K1"));
    EXPECT_EQ(qslBoxes(), QStringList({"N", "N"}));
    startTimedContact(QStringLiteral("A"));
    ASSERT_TRUE(g.focus().contactInProgress()) << "the contact's timing started";
    edit("Calltext")->setFocus();
    QTest::keyClick(edit("Calltext"), Qt::Key_End);
    QTest::keyClicks(edit("Calltext"), QStringLiteral("BC"));
    ASSERT_EQ(edit("Calltext")->text(), QStringLiteral("K1ABC"));
    EXPECT_EQ(qslBoxes(), QStringList({"N", "N"}));
    ASSERT_TRUE(window->LogContact()) << boxes.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows().constFirst().value("qsl_sent").toString(), QStringLiteral("N"));
    EXPECT_EQ(rows().constFirst().value("qsl_received").toString(), QStringLiteral("N"));
}

TEST_F(EntryFlowTest, TheFocusCallTakenOnActivationReplacesTheStationBoxesOfTheCallBefore)
{
    addContact(QStringLiteral("Main"), QStringLiteral("K1ABC"));
    logView.setAllContacts(true);
    open();
    window->Form_Activate();
    // A call typed and carried over, the focus call empty: coming back to
    // the window leaves no station data without its call.
    window->setCallAsTyped(QStringLiteral("K1ABC"));
    window->setBoxText(QStringLiteral("His_Nametext"), QStringLiteral("Joe"));
    window->setBoxText(QStringLiteral("QTHtext"), QStringLiteral("Boston"));
    window->setBoxText(QStringLiteral("Sourcetext"), QStringLiteral("src1"));
    g.focus().setCall(QString());
    window->sCall.clear();
    window->Form_Activate();
    EXPECT_TRUE(edit("Calltext")->text().isEmpty());
    for (const char *box : {"His_Nametext", "QTHtext", "Sourcetext"})
        EXPECT_TRUE(edit(box)->text().isEmpty()) << box;
}

// A call picked in the spot manager or handed over by a modem window
// reaches the entry once the event that handed it over is done, as the
// setting allows.
TEST_F(EntryFlowTest, AFocusCallFromAnotherWindowReachesAnEmptyEntry)
{
    const struct
    {
        qint16 useFocusCall;
        bool fromSpots;
        bool taken;
    } cases[] = {
        {0, true, true}, {1, true, true}, {2, true, false}, {2, false, true}, {1, false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.useFocusCall << " " << c.fromSpots);
        g.LogUseFocusCall = c.useFocusCall;
        open();
        window->Form_Activate();
        window->LogNextStation();
        window->Timer1_Timer();
        ASSERT_TRUE(edit("Calltext")->text().isEmpty());
        SetFocusCallSign(g, QStringLiteral("JA1XYZ"));
        g.focus().handOver(c.fromSpots ? FocusHandOver::Spot : FocusHandOver::Window);
        EXPECT_TRUE(edit("Calltext")->text().isEmpty()) << "not while the handing event runs";
        QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall);
        EXPECT_EQ(edit("Calltext")->text(), c.taken ? QStringLiteral("JA1XYZ") : QString());
        if (c.taken) {
            EXPECT_FALSE(window->handOvers().spotHandedOver());
            EXPECT_FALSE(window->handOvers().focusHandedOver());
            EXPECT_TRUE(edit("Countrytext")->text().contains(QStringLiteral("Japan")));
        }
        closeWindow();
    }
}

// With "Always use focus call" a call changed in the box after its look-up,
// and left there without one, gives way to the focus call on the next tick;
// not while the box still has the focus, nor under the other settings.
TEST_F(EntryFlowTest, ACallLeftWithoutALookUpGivesWayToTheFocusCall)
{
    const struct
    {
        qint16 useFocusCall;
        const char *focusBox;
        bool taken;
    } cases[] = {{0, "His_Nametext", true}, {0, "Calltext", false}, {1, "His_Nametext", false}};
    g.LogFromRadio = false; // manual entry: the typed start does not hold the call back
    g.LogLookupAuto = false;
    g.LogLookupType = 1; // look-ups on Space, none on leaving the box
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.useFocusCall << " " << c.focusBox);
        g.LogUseFocusCall = c.useFocusCall;
        open();
        window->Form_Activate();
        window->LogNextStation();
        window->Timer1_Timer();
        SetFocusCallSign(g, QStringLiteral("JA1XYZ"));
        g.focus().handOver(FocusHandOver::Window);
        window->Timer1_Timer();
        ASSERT_EQ(edit("Calltext")->text(), QStringLiteral("JA1XYZ"));
        // Ctrl+Space lists the call's contacts and leaves the focus call
        // as it was.
        edit("Calltext")->setFocus();
        window->setBoxText(QStringLiteral("Calltext"), QStringLiteral("K1ABC"));
        QTest::keyClick(edit("Calltext"), Qt::Key_Space, Qt::ControlModifier);
        edit(c.focusBox)->setFocus();
        window->Timer1_Timer();
        ASSERT_EQ(edit("Calltext")->text(), QStringLiteral("K1ABC"));
        ASSERT_EQ(GetFocusCallSign(g), QStringLiteral("JA1XYZ"));
        window->setBoxText(QStringLiteral("Calltext"), QStringLiteral("K1ABD"));
        window->Timer1_Timer();
        EXPECT_EQ(edit("Calltext")->text(),
                  c.taken ? QStringLiteral("JA1XYZ") : QStringLiteral("K1ABD"));
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
        closeWindow();
    }
    g.LogFromRadio = true;
}

// Next Station puts the focus where the next contact's entry starts: the call
// box in automatic entry, the first box of the tab order in manual entry.
TEST_F(EntryFlowTest, NextStationFocusesWhereTheEntryStarts)
{
    open();
    window->show();
    QApplication::setActiveWindow(window.get());
    window->Form_Activate();
    edit("His_Nametext")->setFocus();
    window->LogNextStation();
    EXPECT_EQ(window->focusWidget(), edit("Calltext"));

    g.LogFromRadio = false;
    edit("His_Nametext")->setFocus();
    window->LogNextStation();
    const QString first = window->arrangement().tabOrder.value(0);
    ASSERT_TRUE(first.contains(QLatin1String("text")));
    ASSERT_NE(first, QLatin1String("Calltext"));
    EXPECT_EQ(window->focusWidget(), edit(first.toLatin1().constData()));
    g.LogFromRadio = true;
}

// The entry that starts over after QSO Edit also drops a focus call another
// window handed over just before: the next tick leaves the boxes empty.
TEST_F(EntryFlowTest, StartingOverDropsAFocusCallStillWaiting)
{
    logView.setAllContacts(true);
    addContact(g.Log.logName(), QStringLiteral("K1ABC"));
    open();
    window->Form_Activate();
    window->LogNextStation();
    window->Timer1_Timer();
    ASSERT_GT(window->grid()->model().rowCount(), 0);
    SetFocusCallSign(g, QStringLiteral("JA1XYZ"));
    g.focus().handOver(FocusHandOver::Window);
    window->grid()->Execute(1027); // Edit QSO, closed again
    EXPECT_FALSE(window->handOvers().focusHandedOver());
    window->Timer1_Timer();
    EXPECT_TRUE(edit("Calltext")->text().isEmpty());

    // A hand-over after the clearing is taken as before.
    SetFocusCallSign(g, QStringLiteral("JA1XYZ"));
    g.focus().handOver(FocusHandOver::Window);
    window->Timer1_Timer();
    EXPECT_EQ(edit("Calltext")->text(), QStringLiteral("JA1XYZ"));
}

// "MMVARI Mode": while the PSK window is open the entry follows that
// window's mode, not the radio's, and the contact is logged with it.
// A press on the grid takes the focus from the call box: the typed call is
// not looked up on the way out, whatever the look-up moment.
TEST_F(EntryFlowTest, LeavingTheCallBoxForTheGridRunsNoLookup)
{
    addContact(QStringLiteral("Main"), QStringLiteral("W1AW"));
    logView.setAllContacts(true);
    g.LogLookupType = 2; // look up when the call box loses the focus
    open();
    window->Form_Activate();
    LogGrid &grid = *window->grid();
    ASSERT_EQ(grid.model().rowCount(), 1);
    QLineEdit *call = edit("Calltext");
    call->setFocus();
    QTest::keyClicks(call, QStringLiteral("DL1ABC"));
    QTableView *view = grid.view();
    const QPoint row0 = view->visualRect(grid.model().index(0, 0)).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, row0);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, row0);
    ASSERT_TRUE(view->hasFocus());
    EXPECT_TRUE(g.focus().call().isEmpty());
    // Leaving by the keyboard still looks the call up.
    call->setFocus();
    call->setText(QStringLiteral("DL1ABC"));
    edit("His_Nametext")->setFocus();
    EXPECT_EQ(g.focus().call(), QStringLiteral("DL1ABC"));
}

// With the start stamped as the call is left, only a box with an entry step
// of its own starts the contact: the list boxes, the comment box, the export
// flag and the amplifier box take the focus without it.
TEST_F(EntryFlowTest, OnlyTheEntryStepBoxesStartTheContact)
{
    g.LogStartTimeType = 1; // the start when the call loses the focus
    open();
    window->Form_Activate();
    QLineEdit *call = edit("Calltext");
    const struct
    {
        const char *box;
        bool starts;
    } cases[] = {{"Modetext", false},  {"Countytext", false},      {"Eventtext", false},
                 {"Text1", false},     {"Export_Flagtext", false}, {"Amplifiertext", false},
                 {"His_RSTtext", true}};
    for (const auto &c : cases) {
        // A fresh entry each time: a call typed, then the box it is left for.
        call->setFocus(Qt::TabFocusReason);
        QTest::keyClick(call, Qt::Key_Escape);
        ASSERT_FALSE(g.focus().contactInProgress()) << c.box;
        call->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(call, QStringLiteral("DL1ABC"));
        QWidget *w = window->entryBox(QString::fromLatin1(c.box));
        ASSERT_TRUE(w) << c.box;
        w->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(w->hasFocus() || w->isAncestorOf(QApplication::focusWidget())) << c.box;
        EXPECT_EQ(g.focus().contactInProgress(), c.starts) << c.box;
    }
}

TEST_F(EntryFlowTest, AnOpenModemWindowGivesTheModeToLog)
{
    g.RTTYLogMode = QStringLiteral("MMVARI Mode");
    open();
    window->Form_Activate();
    // As the PSK window leaves them when it is open on PSK63.
    WritableRig(g).iModemWindow = 2;
    WritableRig(g).sModemMode = QStringLiteral("PSK63");
    WritableRig(g).sMode = QStringLiteral("USB");
    WritableRig(g).lFrequency = 1407015;
    // The trace tells each change of the modem's mode once.
    globals().Devel = true;
    globals().TraceFile = std::make_shared<TraceLog>();
    const QString traceFile = tmp.file(QStringLiteral("vllog.txt"));
    globals().TraceFile->open(traceFile);
    window->Timer1_Timer();
    EXPECT_EQ(mode()->currentText(), QStringLiteral("PSK63"));
    window->setCallAsTyped(QStringLiteral("K1ABC"));
    window->Timer1_Timer();
    ASSERT_TRUE(window->LogContact()) << boxes.join('|').toStdString();
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows().first().value("mode").toString(), QStringLiteral("PSK63"));
    WritableRig(g).sModemMode = QStringLiteral("RTTY-45");
    WritableRig(g).lFrequency = 1408000;
    window->Timer1_Timer();
    EXPECT_EQ(mode()->currentText(), QStringLiteral("RTTY"));
    // The window's own mode changes with the radio standing still: the mode
    // box follows it while the window is the one in use.
    WritableRig(g).sModemMode = QStringLiteral("PSK31");
    window->Timer1_Timer();
    EXPECT_EQ(mode()->currentText(), QStringLiteral("RTTY"));
    g.DigitalMode->setWindowActive(true);
    window->Timer1_Timer();
    EXPECT_EQ(mode()->currentText(), QStringLiteral("PSK"));
    globals().TraceFile.reset();
    globals().Devel = false;
    QFile f(traceFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString trace = QString::fromUtf8(f.readAll());
    EXPECT_EQ(trace.count(QStringLiteral("RTTY Mode now: PSK63")), 1) << trace.toStdString();
    EXPECT_EQ(trace.count(QStringLiteral("RTTY Mode now: RTTY")), 1) << trace.toStdString();
}

// A mode set from outside reaches the entry through the clock, with no mode
// report of the radio: an open modem window logging the radio's mode, or one
// that tells no mode yet, follows each mode the clock brings.
TEST_F(EntryFlowTest, AModemWindowWithoutAModeOfItsOwnFollowsTheRadiosModeOnTheClock)
{
    const struct
    {
        const char *setting;
        const char *modemMode;
    } cases[] = {{"same as radio", "PSK63"}, {"Same As Radio", ""}, {"mmvari mode", ""}};
    open();
    window->Form_Activate();
    qint32 frequency = 1407015;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting);
        g.RTTYLogMode = QString::fromLatin1(c.setting);
        WritableRig(g).iModemWindow = 2;
        WritableRig(g).sModemMode = QString::fromLatin1(c.modemMode);
        for (const char *radioMode : {"lsb", "cw"}) {
            WritableRig(g).sMode = QString::fromLatin1(radioMode);
            WritableRig(g).lFrequency = frequency += 100;
            window->Timer1_Timer();
            EXPECT_EQ(mode()->currentText(), QString::fromLatin1(radioMode).toUpper());
        }
    }
    WritableRig(g).iModemWindow = 0;
    WritableRig(g).sModemMode.clear();
}

// The band's preferred transmit antenna goes into its box as the call is
// logged; a direction without a preference keeps its box. An antenna
// database that cannot be read is traced while tracing is on.
TEST_F(EntryFlowTest, TheBandsPreferredAntennaFillsItsBox)
{
    openWithAntennas("('20T', '3'), ('20R', '0')", "(3, 'Yagi'), (4, 'Beverage')");
    ASSERT_FALSE(HasFatalFailure());
    window->setCallAsTyped(QStringLiteral("K1ABC"));
    window->setBoxText(QStringLiteral("Bandtext"), QStringLiteral("20M"));
    window->setBoxText(QStringLiteral("RX_Antennatext"), QStringLiteral("Dipole"));
    ASSERT_TRUE(window->LogContact()) << boxes.join('|').toStdString();
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows().first().value("tx_antenna").toString(), QStringLiteral("Yagi"));
    EXPECT_EQ(rows().first().value("rx_antenna").toString(), QStringLiteral("Dipole"));

    exec(g.AntennasDb, QStringLiteral("DROP TABLE bands"));
    g.Devel = globals().Devel = true;
    globals().TraceFile = std::make_shared<TraceLog>();
    const QString traceFile = tmp.file(QStringLiteral("vllog.txt"));
    globals().TraceFile->open(traceFile);
    window->setCallAsTyped(QStringLiteral("G3XYZ"));
    window->setBoxText(QStringLiteral("Bandtext"), QStringLiteral("20M"));
    ASSERT_TRUE(window->LogContact()) << boxes.join('|').toStdString();
    globals().TraceFile.reset();
    g.Devel = globals().Devel = false;
    QFile f(traceFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString trace = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(trace.contains(QStringLiteral("AL FEB err: "))) << trace.toStdString();
    EXPECT_TRUE(trace.contains(QStringLiteral("no such table"))) << trace.toStdString();
}

// The antenna boxes find the band's row as the radio's antenna switch does:
// a 70 cm row as an earlier version wrote it, a key in another letter case.
TEST_F(EntryFlowTest, TheAntennaBoxesFindTheBandRowsTheRadioFinds)
{
    openWithAntennas("('0.7T', '3'), ('20t', '4')", "(3, 'Collinear'), (4, 'Yagi')");
    ASSERT_FALSE(HasFatalFailure());
    const struct
    {
        const char *call, *band, *antenna;
    } cases[] = {{"K1ABC", ".7M", "Collinear"}, {"G3XYZ", "20M", "Yagi"}};
    for (const auto &c : cases) {
        window->setCallAsTyped(QLatin1String(c.call));
        window->setBoxText(QStringLiteral("Bandtext"), QLatin1String(c.band));
        ASSERT_TRUE(window->LogContact()) << c.band << boxes.join('|').toStdString();
        ASSERT_FALSE(rows().isEmpty());
        EXPECT_EQ(rows().last().value("tx_antenna").toString(), QLatin1String(c.antenna)) << c.band;
    }
}

// A logbook whose styles cannot be read leaves the next station's boxes as
// they are; while tracing is on the reason is traced.
TEST_F(EntryFlowTest, StyleDefaultsThatCannotBeReadAreTraced)
{
    g.LeaveQSOData = 2; // the log command goes on to the next station
    open();
    window->Form_Activate();
    window->setCallAsTyped(QStringLiteral("K1ABC"));
    exec(g.Log.path(), QStringLiteral("ALTER TABLE LogConfig RENAME TO LogConfigAway"));
    g.Devel = globals().Devel = true;
    globals().TraceFile = std::make_shared<TraceLog>();
    const QString traceFile = tmp.file(QStringLiteral("vllog.txt"));
    globals().TraceFile->open(traceFile);
    ASSERT_TRUE(window->LogContact()) << boxes.join('|').toStdString();
    globals().TraceFile.reset();
    g.Devel = globals().Devel = false;
    EXPECT_TRUE(edit("Calltext")->text().isEmpty());
    QFile f(traceFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString trace = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(trace.contains(QStringLiteral("AL FED Err: no such table: LogConfig")))
        << trace.toStdString();
}

// A new arrangement of the boxes shows the radio's next report again, also
// over a frequency typed while the radio stood still.
TEST_F(EntryFlowTest, TheNextRadioReportAfterARearrangementIsShownAgain)
{
    open();
    window->Form_Activate();
    WritableRig(g).sRigModel = QStringLiteral("IC-7300");
    WritableRig(g).lFrequency = 1402500;
    window->Timer1_Timer();
    const QString shown = edit("Rx_Frequencytext")->text();
    ASSERT_FALSE(shown.isEmpty());
    edit("Rx_Frequencytext")->setText(QStringLiteral("7000.00"));
    window->Timer1_Timer();
    EXPECT_EQ(edit("Rx_Frequencytext")->text(), QStringLiteral("7000.00"));
    window->ArrangeEditFields();
    window->Timer1_Timer();
    EXPECT_EQ(edit("Rx_Frequencytext")->text(), shown);
}

// The style's mode holds the mode box only while the style names one; a mode
// the operator picks replaces it. The style's mode is the entry's: the radio
// stays in the mode it reports.
TEST_F(EntryFlowTest, AStyleWithoutAModeLeavesTheModeToTheRadio)
{
    openOnAStyleFixingCw();
    EXPECT_EQ(mode()->currentText(), QStringLiteral("CW"));
    EXPECT_EQ(g.Rig().sMode, QStringLiteral("USB"));
    const int lsb = mode()->findText(QStringLiteral("LSB"));
    ASSERT_GE(lsb, 0);
    mode()->setCurrentIndex(lsb);
    emit mode()->activated(lsb);
    EXPECT_EQ(g.Rig().sMode, QStringLiteral("LSB"));
    WritableRig(g).sMode = QStringLiteral("USB");
    WritableRig(g).lFrequency = 1420300;
    window->Timer1_Timer();
    EXPECT_EQ(mode()->currentText(), QStringLiteral("LSB"));
    // The style editor takes the mode out of the style.
    exec(g.Log.path(),
         QStringLiteral("UPDATE LogConfig SET mode = NULL WHERE style_name = 'All Fields'"));
    window->ArrangeEditFields();
    // The radio reports its mode and a new frequency.
    WritableRig(g).sMode = QStringLiteral("USB");
    WritableRig(g).lFrequency = 1420500;
    window->Timer1_Timer();
    EXPECT_EQ(mode()->currentText(), QStringLiteral("USB"));
}

// A mode typed into the mode box and left is the entry's text, not a pick:
// the radio's mode stays what the radio reported.
TEST_F(EntryFlowTest, AModeTypedAndLeftIsNoPickOfTheModeList)
{
    open();
    window->Form_Activate();
    WritableRig(g).sMode = QStringLiteral("USB");
    ASSERT_GE(mode()->findText(QStringLiteral("LSB")), 0);
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QLineEdit *typed = mode()->lineEdit();
    typed->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return typed->hasFocus(); }, 5000));
    typed->clear();
    QTest::keyClicks(typed, "LSB");
    edit("His_Nametext")->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !typed->hasFocus(); }, 5000));
    EXPECT_EQ(mode()->currentText(), QStringLiteral("LSB"));
    EXPECT_EQ(g.Rig().sMode, QStringLiteral("USB"));
}

// The event box takes the number a style's default begins with, as that
// number reads: its sign and its decimals, no leading zeros.
TEST_F(EntryFlowTest, TheStylesEventDefaultShowsAsTheNumberItBeginsWith)
{
    const std::pair<const char *, const char *> cases[] = {
        {"-2", "-2"}, {"3 rd", "3"}, {"007x", "7"}, {"2.50x", "2.5"}, {"Contest", "0"}};
    for (const auto &[stored, shown] : cases) {
        SCOPED_TRACE(stored);
        exec(g.Log.path(),
             QStringLiteral("UPDATE LogConfig SET event = ? WHERE style_name = 'All Fields'"),
             {QString::fromLatin1(stored)});
        open();
        window->Form_Activate();
        EXPECT_EQ(window->boxText(QStringLiteral("Eventtext")), QString::fromLatin1(shown));
        closeWindow();
    }
}

// A mode the operator picks from the list in place of the style's stays the
// entry's mode: the contact logged, kept or cleared for the next station,
// does not bring the style's mode back at the radio's next report.
TEST_F(EntryFlowTest, APickedModeOutlastsTheLoggedContact)
{
    openOnAStyleFixingCw();
    qint32 frequency = 1420000;
    ASSERT_EQ(mode()->currentText(), QStringLiteral("CW"));
    // LSB chosen with the mouse in the mode box's list.
    mode()->showPopup();
    QAbstractItemView *list = mode()->view();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, 5000));
    const QModelIndex lsb = list->model()->index(mode()->findText(QStringLiteral("LSB")), 0);
    ASSERT_TRUE(lsb.isValid());
    list->scrollTo(lsb);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(lsb).center());
    ASSERT_EQ(mode()->currentText(), QStringLiteral("LSB"));

    const struct
    {
        int leaveData;
        const char *call;
    } cases[] = {{1, "DL1ABC"}, {2, "G4XYZ"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.leaveData);
        g.LeaveQSOData = c.leaveData;
        QLineEdit *call = edit("Calltext");
        call->setFocus();
        call->selectAll();
        QTest::keyClicks(call, QString::fromLatin1(c.call));
        const qsizetype before = rows().size();
        QTest::keyClick(call, Qt::Key_Return);
        ASSERT_EQ(rows().size(), before + 1) << boxes.join(QLatin1Char('|')).toStdString();
        // The radio moves on; the mode box follows the operator's choice.
        frequency += 300;
        WritableRig(g).sMode = QStringLiteral("USB");
        WritableRig(g).lFrequency = frequency;
        window->Timer1_Timer();
        EXPECT_EQ(mode()->currentText(), QStringLiteral("LSB"));
    }
}

// Only the left button picks a mode from the mode box's list: any other
// button on an entry leaves the list open and the style's mode in the box.
TEST_F(EntryFlowTest, OnlyTheLeftButtonPicksAModeFromTheList)
{
    openOnAStyleFixingCw();
    ASSERT_EQ(mode()->currentText(), QStringLiteral("CW"));
    ASSERT_TRUE(OpenComboList(mode()));
    const int lsb = mode()->findText(QStringLiteral("LSB"));
    ASSERT_GE(lsb, 0);
    for (const Qt::MouseButton button : kOtherMouseButtons) {
        SCOPED_TRACE(button);
        ClickComboListEntry(mode(), lsb, button);
        EXPECT_TRUE(ComboListShown(mode()));
        EXPECT_EQ(mode()->currentText(), QStringLiteral("CW"));
    }
    ClickComboListEntry(mode(), lsb, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !ComboListShown(mode()); }, 10000));
    EXPECT_EQ(mode()->currentText(), QStringLiteral("LSB"));
}

// The wheel turned over the mode box while the operator types the call (to
// scroll the entry) leaves the contact's mode; in the mode box it steps it.
TEST_F(EntryFlowTest, TheWheelChangesTheModeOnlyInTheModeBox)
{
    openOnAStyleFixingCw();
    ASSERT_EQ(mode()->currentText(), QStringLiteral("CW"));
    QLineEdit *call = edit("Calltext");
    call->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([call] { return call->hasFocus(); }, 10000));
    TurnTheWheelOver(mode());
    EXPECT_EQ(mode()->currentText(), QStringLiteral("CW"));
    EXPECT_TRUE(call->hasFocus());
    mode()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return mode()->hasFocus(); }, 10000));
    TurnTheWheelOver(mode());
    EXPECT_NE(mode()->currentText(), QStringLiteral("CW"));
}

// Enter held down in the call box logs the contact once, also when the
// entry keeps its data for the next contact.
TEST_F(EntryFlowTest, AHeldEnterLogsTheContactOnce)
{
    openOnAStyleFixingCw();
    for (const int leaveData : {1, 2}) {
        SCOPED_TRACE(leaveData);
        g.LeaveQSOData = leaveData;
        QLineEdit *call = edit("Calltext");
        call->setFocus();
        call->selectAll();
        QTest::keyClicks(call, QStringLiteral("DL1ABC"));
        const qsizetype before = rows().size();
        boxes.clear();
        velorin::testing::HoldKey(call, Qt::Key_Return, Qt::NoModifier, 3);
        EXPECT_EQ(rows().size(), before + 1) << boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    }
    // A space held down in another box is typed with each repeat.
    QLineEdit *name = edit("His_Nametext");
    name->setFocus();
    name->clear();
    const QString space = QStringLiteral(" ");
    QTest::simulateEvent(name, true, Qt::Key_Space, Qt::NoModifier, space, false);
    for (int i = 0; i < 3; ++i) {
        QTest::simulateEvent(name, false, Qt::Key_Space, Qt::NoModifier, space, true);
        QTest::simulateEvent(name, true, Qt::Key_Space, Qt::NoModifier, space, true);
    }
    QTest::simulateEvent(name, false, Qt::Key_Space, Qt::NoModifier, space, false);
    EXPECT_EQ(name->text(), QStringLiteral("    "));
}

// The YL box is black while it has the focus and takes the style's box
// colour again when the focus leaves it.
TEST_F(EntryFlowTest, TheYlBoxLeavesInTheStylesBoxColour)
{
    // 0x00C0FF is orange in the style's blue-green-red order.
    exec(g.Log.path(), QStringLiteral("UPDATE LogConfig SET EditColor = 49407 WHERE style_name = "
                                      "'All Fields'"));
    open();
    window->Form_Activate();
    QWidget *yl = window->entryBox(QStringLiteral("YLCheck"));
    yl->setFocus();
    EXPECT_EQ(yl->palette().color(QPalette::Window), QColor(Qt::black));
    edit("His_Nametext")->setFocus();
    EXPECT_EQ(yl->palette().color(QPalette::Window), QColor(0xFF, 0xC0, 0x00));

    // Enter in the YL box acts as the window's Enter and shows the box in
    // the style's colour, also when the box keeps the focus.
    const struct
    {
        int lookupType;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{3, Qt::NoModifier}, {1, Qt::ControlModifier}};
    for (const auto &k : keys) {
        SCOPED_TRACE(k.lookupType);
        g.LogLookupType = k.lookupType;
        window->setCallAsTyped(QStringLiteral("DL1ABC"));
        yl->setFocus();
        ASSERT_EQ(yl->palette().color(QPalette::Window), QColor(Qt::black));
        QTest::keyClick(yl, Qt::Key_Return, k.modifiers);
        ASSERT_TRUE(yl->hasFocus());
        EXPECT_EQ(yl->palette().color(QPalette::Window), QColor(0xFF, 0xC0, 0x00));
        edit("His_Nametext")->setFocus();
    }
}

// The views that a look-up or a selection switched to end with the save:
// all contacts come back, the selected-contacts view goes.
TEST_F(EntryFlowTest, LoggingEndsTheSelectedViewAndReturnsToAllContacts)
{
    for (const char *call : {"K1ABC", "G3XYZ", "JA1XYZ"})
        addContact(QStringLiteral("Main"), QString::fromLatin1(call));
    logView.setAllContacts(true);
    open();
    window->Form_Activate();
    LogGrid &grid = *window->grid();
    ASSERT_EQ(grid.model().rowCount(), 3);
    // Show only the selected contacts: two of them.
    select(grid, 0);
    select(grid, 1);
    grid.popupItem(QStringLiteral("puShowSelected"))->trigger();
    ASSERT_TRUE(grid.selectedViewActive());
    window->setCallAsTyped(QStringLiteral("DL1ABC"));
    window->Timer1_Timer();
    ASSERT_TRUE(window->LogContact()) << boxes.join('|').toStdString();
    EXPECT_FALSE(grid.selectedViewActive());
    EXPECT_FALSE(grid.showsSelected());
    EXPECT_FALSE(grid.popupItem(QStringLiteral("puShowSelected"))->isChecked());

    // A look-up turns the all-contacts view off, the save brings it back.
    if (!logView.allContacts())
        window->LogAllContacts();
    ASSERT_EQ(grid.model().rowCount(), 4);
    window->setCallAsTyped(QStringLiteral("W1AW"));
    window->lookup().LookupCall();
    EXPECT_FALSE(logView.allContacts());
    EXPECT_EQ(grid.model().rowCount(), 0);
    window->Timer1_Timer();
    ASSERT_TRUE(window->LogContact()) << boxes.join('|').toStdString();
    EXPECT_TRUE(logView.allContacts());
    EXPECT_EQ(grid.model().rowCount(), 5);
}

// The station's own boxes take the current radio set-up: the name the
// operator gave the radio, else its model, and its power.
TEST_F(EntryFlowTest, TheStationsBoxesFollowTheRadioSetUp)
{
    WritableRig(g).sRigModel = QStringLiteral("TS-2000");
    WritableRig(g).sRigPower = QStringLiteral("100");
    for (const char *name : {"Shack", ""}) {
        WritableRig(g).sRigName = QLatin1String(name);
        open();
        window->lookup().FillEditDefaults();
        const QString rig = *name ? QStringLiteral("Shack") : QStringLiteral("TS-2000");
        EXPECT_EQ(edit("Transmittertext")->text(), rig);
        EXPECT_EQ(edit("Receivertext")->text(), rig);
        EXPECT_EQ(edit("TX_Powertext")->text(), QStringLiteral("100"));
        closeWindow();
    }
}

// Without a radio set-up the station's boxes say "none"; without the log's
// style row nothing is filled in, the station's equipment neither.
TEST_F(EntryFlowTest, TheStationsBoxesWithoutARadioOrWithoutAStyleRow)
{
    const struct
    {
        const char *model, *amplifier, *power;
        bool styleRow;
        const char *rig, *amplifierBox, *powerBox;
    } cases[] = {
        {"none", "none", "", true, "none", "none", ""},
        {"TS-2000", "AL-811", "100", true, "TS-2000", "AL-811", "100"},
        {"TS-2000", "AL-811", "100", false, "", "", ""},
    };
    for (const auto &c : cases) {
        if (!c.styleRow)
            exec(g.Log.path(), QStringLiteral("DELETE FROM LogConfig"));
        WritableRig(g).sRigModel = QLatin1String(c.model);
        WritableRig(g).sRigName.clear();
        WritableRig(g).sAmplifier = QLatin1String(c.amplifier);
        WritableRig(g).sRigPower = QLatin1String(c.power);
        open();
        window->lookup().FillEditDefaults();
        EXPECT_EQ(edit("Transmittertext")->text(), QLatin1String(c.rig)) << c.model << c.styleRow;
        EXPECT_EQ(edit("Receivertext")->text(), QLatin1String(c.rig)) << c.model << c.styleRow;
        EXPECT_EQ(edit("Amplifiertext")->text(), QLatin1String(c.amplifierBox)) << c.model;
        EXPECT_EQ(edit("TX_Powertext")->text(), QLatin1String(c.powerBox)) << c.model;
        closeWindow();
    }
}

// A contact being timed under automatic entry keeps its boxes as they are;
// under manual entry the style's defaults go in as usual.
TEST_F(EntryFlowTest, TheStylesDefaultsWaitForATimedContactUnderAutomaticEntry)
{
    const std::pair<bool, const char *> cases[] = {{true, ""}, {false, "N"}};
    for (const auto &[automatic, qslSent] : cases) {
        g.LogFromRadio = automatic;
        open();
        window->Form_Activate();
        startTimedContact(QStringLiteral("K1ABC"));
        edit("QSL_Senttext")->clear();
        window->lookup().FillEditDefaults();
        EXPECT_EQ(edit("QSL_Senttext")->text(), QLatin1String(qslSent)) << automatic;
        closeWindow();
    }
}

// The style's "#" shows the contest counter; a serial the operator types over
// it stays at the window's next ticks, until the counter moves on.
TEST_F(EntryFlowTest, ATypedSerialOutlastsTheTicksUntilTheCounterMoves)
{
    exec(g.Log.path(), QStringLiteral("UPDATE LogConfig SET serial_sent = '#', qth = '#/#' "
                                      "WHERE style_name = 'All Fields'"));
    g.contestSerial().set(12);
    open();
    window->Form_Activate();
    QLineEdit *serial = edit("Serial_Senttext");
    EXPECT_EQ(serial->text(), QStringLiteral("12"));
    EXPECT_EQ(edit("QTHtext")->text(), QStringLiteral("12/12"));
    const struct
    {
        qint32 counter; // 0: the counter stays
        const char *shown, *typed;
    } cases[] = {{0, "12", "15"}, {13, "13", "20"}, {0, "20", "21"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.counter) {
            g.contestSerial().set(c.counter);
            window->Timer1_Timer();
        }
        EXPECT_EQ(serial->text(), QLatin1String(c.shown));
        serial->setFocus();
        serial->selectAll();
        QTest::keyClicks(serial, QLatin1String(c.typed));
        window->Timer1_Timer();
        window->Timer1_Timer();
        EXPECT_EQ(serial->text(), QLatin1String(c.typed));
    }
}

// A timed contact shows on the station web site as QSO and gives the status
// before it back when it ends; each change is posted at once.
TEST_F(EntryFlowTest, TheLiveStatusFollowsATimedContact)
{
    int flashes = 0;
    TestLogWindowServices s = services();
    s.on.sendFlash = [&flashes] { ++flashes; };
    open(std::move(s));
    const struct
    {
        qint16 before, after;
    } cases[] = {{3, 3}, {4, 0}, {0, 0}};
    for (const auto &c : cases) {
        internet.setLiveStatus(c.before);
        window->timing().StartContactTiming();
        EXPECT_EQ(internet.liveStatus(), 4);
        window->timing().ResetContactTiming();
        EXPECT_EQ(internet.liveStatus(), c.after) << c.before;
    }
    EXPECT_EQ(flashes, 6);
}

TEST_F(EntryFlowTest, TheWindowsAltKeysTypeNothing)
{
    open();
    QLineEdit *call = edit("Calltext");
    call->setFocus();
    QTest::keyClicks(call, QStringLiteral("K1ABC"));
    QTest::keyClick(call, Qt::Key_C, Qt::AltModifier); // the call box: already there
    EXPECT_EQ(call->text(), QStringLiteral("K1ABC"));
    QLineEdit *name = edit("His_Nametext");
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Joe"));
    QTest::keyClick(name, Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(name->text(), QStringLiteral("Joe"));
    QTest::keyClick(name, Qt::Key_N, Qt::AltModifier); // Next Station
    EXPECT_TRUE(call->text().isEmpty());
    EXPECT_TRUE(call->hasFocus());
}

// A look-up and a save hold the window under the busy pointer, which is gone
// again once they end.
TEST_F(EntryFlowTest, ALookUpAndASaveShowTheBusyPointerWhileTheyRun)
{
    addContact(QStringLiteral("Main"), QStringLiteral("W1AW"));
    open();
    window->Form_Activate();
    QList<int> shapes; // the pointer seen during the work, -1 for none
    const auto seen = [&shapes] {
        const QCursor *c = QApplication::overrideCursor();
        shapes << (c ? int(c->shape()) : -1);
    };
    TestLogWindowSeams &seams = WatchSeams(*window);
    seams.on.callTree = [&] {
        seen();
        seams.own->callTree();
    };
    const QMetaObject::Connection watch = QObject::connect(
        &window->grid()->model(), &QAbstractItemModel::modelReset, window.get(), seen);
    // The window outlives this body: nothing may reach its locals afterwards.
    const auto unwatch = qScopeGuard([&] {
        QObject::disconnect(watch);
        seams.on.callTree = nullptr;
    });

    window->setCallAsTyped(QStringLiteral("W1AW"));
    window->lookup().LookupCall();
    ASSERT_FALSE(shapes.isEmpty());
    EXPECT_EQ(shapes, QList<int>(shapes.size(), int(Qt::WaitCursor)));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    shapes.clear();
    window->Timer1_Timer();
    ASSERT_TRUE(window->LogContact()) << boxes.join('|').toStdString();
    ASSERT_FALSE(shapes.isEmpty());
    EXPECT_EQ(shapes, QList<int>(shapes.size(), int(Qt::WaitCursor)));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The look-up keys run the look-up alone under the busy pointer too, from the
// entry boxes and from the grid, and leave the normal pointer behind.
TEST_F(EntryFlowTest, TheLookUpKeysShowTheBusyPointerWhileTheyRun)
{
    open();
    window->show();
    QApplication::setActiveWindow(window.get());
    window->Form_Activate();
    QLineEdit *call = edit("Calltext");
    for (QWidget *control : {static_cast<QWidget *>(edit("His_Nametext")),
                             static_cast<QWidget *>(window->grid()->view())}) {
        SCOPED_TRACE(control->objectName().toStdString());
        window->setCallAsTyped(QStringLiteral(" w1aw "));
        int trimmedUnder = -2; // the pointer when the look-up wrote the call back
        const QMetaObject::Connection watch =
            QObject::connect(call, &QLineEdit::textChanged, window.get(), [&](const QString &t) {
                if (t == QLatin1String("W1AW")) {
                    const QCursor *c = QApplication::overrideCursor();
                    trimmedUnder = c ? int(c->shape()) : -1;
                }
            });
        control->setFocus();
        QTest::keyClick(control, Qt::Key_U, Qt::AltModifier);
        QObject::disconnect(watch);
        EXPECT_EQ(call->text(), QStringLiteral("W1AW"));
        EXPECT_EQ(trimmedUnder, int(Qt::WaitCursor));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// A look-up started from the call box ends its busy work with the look-up of
// the callbook: the call's comments are listed under the normal pointer.
TEST_F(EntryFlowTest, TheCommentsOfALookedUpCallAreListedUnderTheNormalPointer)
{
    addContact(QStringLiteral("Main"), QStringLiteral("W1AW"));
    g.LogLookupType = 1; // Space in the call box looks the call up
    open();
    window->Form_Activate();
    auto *comments = window->findChild<QPlainTextEdit *>(QStringLiteral("mK1"));
    ASSERT_TRUE(comments);
    ASSERT_TRUE(QTest::qWaitFor([&] { return comments->isVisible(); }));
    int underComments = -2; // the pointer while the comments were written
    QList<int> underQuery;  // the pointer while the grid read the call's contacts
    const auto shape = [] {
        const QCursor *c = QApplication::overrideCursor();
        return c ? int(c->shape()) : -1;
    };
    const QMetaObject::Connection written = QObject::connect(
        comments, &QPlainTextEdit::textChanged, window.get(), [&] { underComments = shape(); });
    const QMetaObject::Connection read =
        QObject::connect(&window->grid()->model(), &QAbstractItemModel::modelReset, window.get(),
                         [&] { underQuery << shape(); });
    const auto unwatch = qScopeGuard([&] {
        QObject::disconnect(written);
        QObject::disconnect(read);
    });
    comments->clear();
    underComments = -2;
    QLineEdit *call = edit("Calltext");
    call->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return call->hasFocus(); }));
    QTest::keyClicks(call, QStringLiteral("w1aw"));
    QTest::keyClick(call, Qt::Key_Space);
    ASSERT_FALSE(underQuery.isEmpty());
    EXPECT_EQ(underQuery, QList<int>(underQuery.size(), int(Qt::WaitCursor)));
    EXPECT_EQ(underComments, -1);
    EXPECT_FALSE(comments->toPlainText().isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A key of the window acts once, whichever control has the focus: it does
// not come by again at the controls that hold the one in focus.
TEST_F(EntryFlowTest, TheWindowsKeysActOnceWhereverTheFocusIs)
{
    int down = 0, up = 0;
    TestLogWindowServices s = services();
    s.on.handleFunctionKey = [&](qint16 &key, qint16) {
        down += key == 123 ? 1 : 0;
        return qint16(1);
    };
    s.on.handleGlobalKey = [&](qint16 &key, qint16) {
        up += key == 123 ? 1 : 0;
        return qint16(1);
    };
    Form23 &w = open(s);
    const QList<QWidget *> controls = {edit("Calltext"), edit("His_Nametext"), w.grid()->view(),
                                       w.findChild<QPlainTextEdit *>()};
    for (QWidget *control : controls) {
        ASSERT_TRUE(control);
        SCOPED_TRACE(control->objectName().toStdString());
        down = up = 0;
        control->setFocus();
        QTest::keyClick(control, Qt::Key_F12);
        EXPECT_EQ(down, 1);
        EXPECT_EQ(up, 1);
    }
}

// The all-contacts view after Next Station stands on the newest contact: the
// first row when the order runs newest first, else the last. A stored "desc"
// sorts newest first as well, so it too gives the first row.
TEST_F(EntryFlowTest, NextStationInTheAllContactsViewStandsOnTheNewestContact)
{
    const struct
    {
        const char *order;
        bool first;
    } cases[] = {{"order by mainlog.time_start DESC", true},
                 {"order by mainlog.time_start", false},
                 {"order by mainlog.time_start desc", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.order);
        g.LogComplexOrder = QString::fromLatin1(c.order);
        logView.setAllContacts(true);
        exec(g.Log.path(), QStringLiteral("DELETE FROM MainLog"));
        for (const char *call : {"K1AA", "K1AB", "K1AC"})
            addContact(g.Log.logName(), QString::fromLatin1(call));
        open();
        window->Form_Activate();
        LogGrid &grid = *window->grid();
        ASSERT_EQ(grid.model().rowCount(), 3);
        grid.setCurrentRow(1);
        window->LogNextStation();
        ASSERT_EQ(grid.model().rowCount(), 3);
        EXPECT_EQ(grid.currentRow(), c.first ? 0 : 2);
        closeWindow();
    }
    logView.setAllContacts(false);
}

// A power typed and left is the radio's power from then on: the next
// entry's empty power box shows it; an empty box left changes nothing.
TEST_F(EntryFlowTest, APowerTypedAndLeftIsTheNextEntrysPower)
{
    WritableRig(g).sRigModel = QStringLiteral("TS-2000");
    WritableRig(g).sRigPower = QStringLiteral("100");
    open();
    window->show();
    QApplication::setActiveWindow(window.get());
    QLineEdit *power = edit("TX_Powertext");
    for (const char *typed : {"50", ""}) {
        SCOPED_TRACE(typed);
        power->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return power->hasFocus(); }));
        power->selectAll();
        QTest::keyClick(power, Qt::Key_Delete);
        QTest::keyClicks(power, QLatin1String(typed));
        edit("His_Nametext")->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !power->hasFocus(); }));
        EXPECT_EQ(g.Rig().sRigPower, QStringLiteral("50"));
        power->clear();
        window->lookup().FillEditDefaults();
        EXPECT_EQ(power->text(), QStringLiteral("50"));
    }
}

} // namespace
} // namespace velorin::testing
