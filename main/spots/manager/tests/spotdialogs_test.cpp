#include "calldata/lookup/pellumshared.h"
#include "calldata/tests/webcallbook.h"
#include "main/core/globals.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/schemaupgrade.h"
#include "main/spots/clusterspotline.h"
#include "main/spots/manager/distancetospotter.h"
#include "main/spots/manager/spotterdistancedata.h"
#include "main/spots/spotstore.h"
#include "main/spots/spotterdata.h"
#include "main/spots/tests/fakelookups.h"
#include "main/spots/webspots.h"
#include "testsupport/focusedkey.h"
#include "testsupport/tempfolder.h"
#include "testsupport/waitfor.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::spots::manager;
using velorin::spots::SpotterLocation;

namespace {

using Answer = SpotterLocation::Answer;

// A small spotter database and the dialog over it; the callbook answers
// from a table, the message boxes from a script.
class SpotterDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g.DataPath = home.path();
        g.SpotterDistanceDb = home.file(QStringLiteral("Databases/SpotterDistance.db"));
        g.Log.setPath(home.file(QStringLiteral("Databases/Logbook.db")));
        QDir().mkpath(home.file(QStringLiteral("Databases")));
        g.LookupSwitches.setLookupSpotter(true);
        g.LookupSwitches.setSpotterAuto(true);
    }
    // The spotter table refuses a kind of change from now on, as a full or
    // locked disk would.
    void refuseInSpotterTable(const QString &trigger)
    {
        spots::SpotterDatabase d(g.SpotterDistanceDb);
        ASSERT_TRUE(QSqlQuery(d.db()).exec(trigger));
    }
    void add(const QString &path, const QString &call, double distance, int web, int other)
    {
        spots::SpotterDatabase d(path);
        ASSERT_TRUE(d.isOpen()) << d.errorText().toStdString();
        QSqlQuery q(d.db());
        q.prepare(QStringLiteral("INSERT INTO spotterdata (call, distance, scoreweb, scoreother) "
                                 "VALUES (?, ?, ?, ?)"));
        q.addBindValue(call);
        q.addBindValue(distance);
        q.addBindValue(web);
        q.addBindValue(other);
        ASSERT_TRUE(q.exec());
    }
    QStringList rows(const QString &path)
    {
        QStringList out;
        spots::SpotterDatabase d(path);
        QSqlQuery q(d.db());
        q.exec(QStringLiteral("SELECT call, distance, scoreweb, scoreother, state FROM "
                              "spotterdata ORDER BY call"));
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(q.value(0).toString())
                       .arg(q.value(1).toDouble())
                       .arg(q.value(2).toInt())
                       .arg(q.value(3).toInt())
                       .arg(q.value(4).toString());
        return out;
    }
    Dialog25::Services services()
    {
        Dialog25::Services s;
        s.locate = [this](const QString &call, spots::SpotterAnswer answer) {
            ++lookups;
            SpotterLocation where;
            where.answer = callbook.value(call, Answer::Unreachable);
            if (where.answer == Answer::Located) {
                where.latitude = 42;
                where.longitude = -71;
                where.distance = 120;
                where.state = QStringLiteral("MA");
            }
            if (stopAfter > 0 && lookups == stopAfter && dialog)
                dialog->cancelRun();
            if (holdAnswers)
                held.append([answer, where] { answer(where); });
            else
                answer(where);
        };
        s.ask = [this](const QString &text, QMessageBox::Icon, QMessageBox::StandardButtons) {
            asked << text;
            return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
        };
        s.chooseMergeFile = [this] { return mergeFile; };
        return s;
    }
    bool run(void (Dialog25::*action)())
    {
        QSignalSpy done(dialog, &Dialog25::runFinished);
        (dialog->*action)();
        return done.wait(5000);
    }
    QString label(const char *name)
    {
        return dialog->findChild<QLabel *>(QLatin1String(name))->text();
    }
    bool enabled(const char *name)
    {
        return dialog->findChild<QPushButton *>(QLatin1String(name))->isEnabled();
    }

    velorin::testing::TempFolder home;
    Globals g;
    QHash<QString, Answer> callbook;
    QStringList asked;
    QList<QMessageBox::StandardButton> answers;
    QString mergeFile;
    int lookups = 0;
    int stopAfter = 0;
    bool holdAnswers = false; // the callbook answers when the test says
    QList<std::function<void()>> held;
    Dialog25 *dialog = nullptr;
};

TEST_F(SpotterDialogTest, MissingDatabaseIsMadeAndAnEmptyRunIsDone)
{
    ASSERT_FALSE(QFileInfo::exists(g.SpotterDistanceDb));
    Dialog25 d(g, services());
    dialog = &d;
    EXPECT_TRUE(QFileInfo::exists(g.SpotterDistanceDb));
    EXPECT_EQ(label("Label1"), QStringLiteral("Spotters: 0"));
    EXPECT_EQ(label("Label3"), QStringLiteral("Click Start to update"));
    EXPECT_TRUE(enabled("OKButton") && enabled("Command1") && !enabled("CancelButton"));
    ASSERT_TRUE(run(&Dialog25::start));
    EXPECT_EQ(label("Label3"), QStringLiteral("Done"));
    EXPECT_EQ(label("Label2"), QStringLiteral("New spotters: 0"));
    answers = {QMessageBox::Ok};
    d.deleteAll();
    EXPECT_EQ(asked.last(), QStringLiteral("Are you sure you want to delete all spotters?"));
}

// A button the keyboard reached takes Enter as it takes Space; Enter on a
// switch presses none.
TEST_F(SpotterDialogTest, EnterPressesTheFocusedButtonOnly)
{
    Dialog25 d(g, services());
    dialog = &d;
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    const auto enterOn = [&d](const char *name) {
        return velorin::testing::PressAtFocus(d.findChild<QWidget *>(QLatin1String(name)));
    };
    QSignalSpy done(&d, &Dialog25::runFinished);
    ASSERT_TRUE(enterOn("Check2"));
    EXPECT_EQ(done.count(), 0) << "Enter on a switch";
    ASSERT_TRUE(enterOn("OKButton"));
    ASSERT_TRUE(done.count() > 0 || done.wait(5000)) << "Start";
    EXPECT_EQ(label("Label3"), QStringLiteral("Done"));
    ASSERT_TRUE(enterOn("cmdClose"));
    EXPECT_FALSE(d.isVisible()) << "Close";
}

// Esc closes the dialog as the key comes up, so the release stays with it
// rather than reaching the window below as an Esc of its own; the switches
// are kept as ticked.
TEST_F(SpotterDialogTest, EscClosesOnItsRelease)
{
    Dialog25 d(g, services());
    dialog = &d;
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(false);
    QWidget *focus = QApplication::focusWidget();
    ASSERT_TRUE(focus && d.isAncestorOf(focus));
    QTest::keyPress(focus, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible()) << "closed as Esc went down";
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(g.LookupSwitches.LookupSpotter());
}

// A finished run leaves a way out: Close, greyed while the run goes,
// closes the dialog and keeps the two switches.
TEST_F(SpotterDialogTest, AFinishedRunOffersClose)
{
    add(g.SpotterDistanceDb, QStringLiteral("K1TTT"), 0, 3, 4);
    callbook = {{QStringLiteral("K1TTT"), Answer::Located}};
    holdAnswers = true;
    Dialog25 d(g, services());
    dialog = &d;
    d.show();
    QSignalSpy done(dialog, &Dialog25::runFinished);
    d.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !held.isEmpty(); }, 5000));
    EXPECT_FALSE(enabled("cmdClose")) << "while the run goes";
    EXPECT_TRUE(enabled("CancelButton"));
    held.takeFirst()();
    ASSERT_TRUE(done.count() > 0 || done.wait(5000));
    EXPECT_FALSE(enabled("CancelButton"));
    ASSERT_TRUE(enabled("cmdClose"));
    d.findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(true);
    d.findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(g.LookupSwitches.LookupSpotter());
}

// Each Alt key of the dialog is one control's: Alt+L ticks "Spotter
// Lookup On" (the Close button claims no letter of the dialog's), and
// Alt+O closes once nothing runs.
TEST_F(SpotterDialogTest, AltKeysReachTheirOwnControls)
{
    g.LookupSwitches.setLookupSpotter(false);
    Dialog25 d(g, services());
    dialog = &d;
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    auto *lookup = d.findChild<QCheckBox *>(QStringLiteral("Check1"));
    ASSERT_FALSE(lookup->isChecked());
    QTest::keyClick(&d, Qt::Key_L, Qt::AltModifier);
    // A mnemonic clicks as a short animation.
    EXPECT_TRUE(QTest::qWaitFor([lookup] { return lookup->isChecked(); }, 5000));
    QTest::keyClick(&d, Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&d] { return !d.isVisible(); }, 5000));
    EXPECT_TRUE(g.LookupSwitches.LookupSpotter());
}

// The dialog gives back only the busy pointer of its own run: closing it
// during a run, or with none, leaves the pointer other work set.
TEST_F(SpotterDialogTest, ClosingGivesBackOnlyItsOwnRunsPointer)
{
    add(g.SpotterDistanceDb, QStringLiteral("K1TTT"), 0, 3, 4);
    QApplication::setOverrideCursor(Qt::CrossCursor); // another window's work
    const auto shape = [] {
        return QApplication::overrideCursor() ? QApplication::overrideCursor()->shape()
                                              : Qt::ArrowCursor;
    };
    for (const bool duringRun : {true, false}) {
        SCOPED_TRACE(duringRun);
        Dialog25 d(g, services());
        dialog = &d;
        if (duringRun) {
            holdAnswers = true;
            d.start();
            QCoreApplication::processEvents();
            ASSERT_TRUE(d.running());
            EXPECT_EQ(shape(), Qt::WaitCursor);
        }
        d.reject();
        EXPECT_EQ(shape(), Qt::CrossCursor);
        held.clear();
    }
    QApplication::restoreOverrideCursor();
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(SpotterDialogTest, StartRedoCancelAndTheUnreachableCallbook)
{
    add(g.SpotterDistanceDb, QStringLiteral("K1TTT"), 0, 3, 4);
    add(g.SpotterDistanceDb, QStringLiteral("XX9ZZZ"), 0, 1, 0);
    add(g.SpotterDistanceDb, QStringLiteral("W3LPL"), 0, 5, 6);
    add(g.SpotterDistanceDb, QStringLiteral("DL1AA"), 300, 2, 2);
    callbook = {{QStringLiteral("K1TTT"), Answer::Located},
                {QStringLiteral("XX9ZZZ"), Answer::NotFound},
                {QStringLiteral("W3LPL"), Answer::Unreachable}};
    Dialog25 d(g, services());
    dialog = &d;
    EXPECT_EQ(label("Label1"), QStringLiteral("Spotters: 4"));
    EXPECT_EQ(label("Label2"), QStringLiteral("New spotters: 3"));
    ASSERT_TRUE(run(&Dialog25::start));
    EXPECT_EQ(lookups, 3);
    // Only the call the callbook does not know goes; W3LPL keeps its hits.
    EXPECT_EQ(rows(g.SpotterDistanceDb),
              QStringList({"DL1AA 300 2 2 ", "K1TTT 120 3 4 MA", "W3LPL 0 5 6 "}));
    EXPECT_TRUE(enabled("OKButton") && enabled("Command1") && !enabled("CancelButton"));

    // Redo with the callbook out of reach deletes nothing.
    callbook.clear();
    answers = {QMessageBox::Cancel};
    d.redo();
    EXPECT_EQ(lookups, 3); // Cancel in the question: no run
    answers = {QMessageBox::Ok};
    ASSERT_TRUE(run(&Dialog25::redo));
    EXPECT_EQ(lookups, 6);
    EXPECT_EQ(rows(g.SpotterDistanceDb).size(), 3);
    EXPECT_TRUE(!enabled("OKButton") && enabled("Command1") && !enabled("CancelButton"));

    // Cancel stops after the row in hand; nothing is deleted then.
    add(g.SpotterDistanceDb, QStringLiteral("AA1AA"), 0, 1, 1);
    add(g.SpotterDistanceDb, QStringLiteral("AB1AB"), 0, 1, 1);
    callbook = {{QStringLiteral("AA1AA"), Answer::NotFound},
                {QStringLiteral("AB1AB"), Answer::Located},
                {QStringLiteral("W3LPL"), Answer::Located}};
    lookups = 0;
    stopAfter = 1;
    ASSERT_TRUE(run(&Dialog25::start));
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(label("Label3"), QStringLiteral("Updated 1 of 3"));
    EXPECT_EQ(rows(g.SpotterDistanceDb).size(), 5);
    // A second Start runs through the rest.
    stopAfter = 0;
    ASSERT_TRUE(run(&Dialog25::start));
    EXPECT_EQ(rows(g.SpotterDistanceDb), QStringList({"AB1AB 120 1 1 MA", "DL1AA 300 2 2 ",
                                                      "K1TTT 120 3 4 MA", "W3LPL 120 5 6 MA"}));

    // The heading "Web Hits": most web spots first, then the shortest.
    d.applyOrder(2);
    EXPECT_EQ(d.list()->data(d.list()->index(0, 0)).toString(), QStringLiteral("W3LPL"));
    EXPECT_EQ(d.findChild<QStatusBar *>()->currentMessage(),
              QStringLiteral("List order: by spots from web, highest number first"));
    answers = {QMessageBox::Ok};
    d.deleteAll();
    EXPECT_TRUE(rows(g.SpotterDistanceDb).isEmpty());
    EXPECT_EQ(label("Label1"), QStringLiteral("Spotters: 0"));
}

// The callbook answers later: nothing waits for it, Start and Redo while an
// answer is out start nothing, every row is stored once, and an answer that
// comes after the dialog closed touches nothing.
TEST_F(SpotterDialogTest, AnAnswerOutIsNeverActedOnTwice)
{
    add(g.SpotterDistanceDb, QStringLiteral("K1TTT"), 0, 3, 4);
    add(g.SpotterDistanceDb, QStringLiteral("W3LPL"), 0, 5, 6);
    callbook = {{QStringLiteral("K1TTT"), Answer::Located},
                {QStringLiteral("W3LPL"), Answer::Located}};
    holdAnswers = true;
    auto d = std::make_unique<Dialog25>(g, services());
    dialog = d.get();
    QSignalSpy finished(dialog, &Dialog25::runFinished);
    d->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.size() == 1; }, 5000));
    answers = {QMessageBox::Ok};
    d->start();
    d->redo();
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    EXPECT_EQ(lookups, 1); // still the first spotter's answer out
    EXPECT_EQ(held.size(), 1);
    held.takeFirst()();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.size() == 1; }, 5000));
    EXPECT_EQ(label("Label3"), QStringLiteral("Updated 1 of 2"));
    held.takeFirst()();
    ASSERT_TRUE(finished.wait(5000) || finished.size() == 1);
    EXPECT_EQ(lookups, 2);
    EXPECT_EQ(rows(g.SpotterDistanceDb), QStringList({"K1TTT 120 3 4 MA", "W3LPL 120 5 6 MA"}));

    // Closed with an answer out: the late answer finds no dialog.
    add(g.SpotterDistanceDb, QStringLiteral("AA1AA"), 0, 1, 1);
    callbook.insert(QStringLiteral("AA1AA"), Answer::Located);
    d->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.size() == 1; }, 5000));
    d->done(QDialog::Rejected);
    d.reset();
    dialog = nullptr;
    held.takeFirst()();
    EXPECT_EQ(rows(g.SpotterDistanceDb).size(), 3);
    EXPECT_TRUE(rows(g.SpotterDistanceDb).contains(QStringLiteral("AA1AA 0 1 1 ")));
}

// A spotter the table refuses to store is not counted as updated: the run
// ends there, says why, and the row and the later ones wait for the next.
TEST_F(SpotterDialogTest, ASpotterThatCannotBeStoredEndsTheRunAndIsTold)
{
    add(g.SpotterDistanceDb, QStringLiteral("K1TTT"), 0, 3, 4);
    add(g.SpotterDistanceDb, QStringLiteral("W3LPL"), 0, 5, 6);
    callbook = {{QStringLiteral("K1TTT"), Answer::Located},
                {QStringLiteral("W3LPL"), Answer::Located}};
    refuseInSpotterTable(QStringLiteral("CREATE TRIGGER full BEFORE UPDATE ON spotterdata BEGIN "
                                        "SELECT RAISE(ABORT, 'database or disk is full'); END"));
    Dialog25 d(g, services());
    dialog = &d;
    d.show();
    QSignalSpy finished(&d, &Dialog25::runFinished);
    QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("OKButton")), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(5000) || finished.size() == 1);
    EXPECT_FALSE(finished.first().first().toBool()) << "not a complete run";
    EXPECT_TRUE(label("Label3").startsWith(QStringLiteral("The spotter could not be stored: ")))
        << label("Label3").toStdString();
    EXPECT_TRUE(label("Label3").contains(QStringLiteral("disk is full")));
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(label("Label2"), QStringLiteral("New spotters: 2"));
    EXPECT_TRUE(enabled("OKButton") && enabled("Command1") && !enabled("CancelButton"));
    EXPECT_EQ(rows(g.SpotterDistanceDb), QStringList({"K1TTT 0 3 4 ", "W3LPL 0 5 6 "}));
}

// A complete run whose spotters the callbook does not know cannot delete
// them: it says so instead of "Done", and the rows stay.
TEST_F(SpotterDialogTest, SpottersNotFoundThatCannotBeDeletedAreTold)
{
    add(g.SpotterDistanceDb, QStringLiteral("N0CALL"), 0, 1, 2);
    callbook = {{QStringLiteral("N0CALL"), Answer::NotFound}};
    refuseInSpotterTable(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON spotterdata BEGIN "
                                        "SELECT RAISE(ABORT, 'database is locked'); END"));
    Dialog25 d(g, services());
    dialog = &d;
    ASSERT_TRUE(run(&Dialog25::start));
    EXPECT_TRUE(
        label("Label3").startsWith(QStringLiteral("The spotters not found could not be deleted: ")))
        << label("Label3").toStdString();
    EXPECT_EQ(rows(g.SpotterDistanceDb).size(), 1);
}

// Start or Redo clicked after Cancel, while the row in hand still waits for
// its answer: the stopped run stores that row, then the new run goes on.
// Cancel gives the normal pointer back at once; the new run is busy again.
TEST_F(SpotterDialogTest, StartOrRedoAfterCancelRunsOnceTheRowInHandIsStored)
{
    add(g.SpotterDistanceDb, QStringLiteral("K1TTT"), 0, 3, 4);
    add(g.SpotterDistanceDb, QStringLiteral("W3LPL"), 0, 5, 6);
    callbook = {{QStringLiteral("K1TTT"), Answer::Located},
                {QStringLiteral("W3LPL"), Answer::Located}};
    holdAnswers = true;
    Dialog25 d(g, services());
    dialog = &d;
    d.show();
    const auto click = [&](const char *name) {
        QTest::mouseClick(d.findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
    };
    const auto busy = [] {
        return QApplication::overrideCursor() &&
               QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    };
    QSignalSpy finished(&d, &Dialog25::runFinished);
    for (const char *again : {"OKButton", "Command1"}) {
        SCOPED_TRACE(again);
        const int before = lookups;
        answers = {QMessageBox::Ok};
        click("OKButton");
        ASSERT_TRUE(QTest::qWaitFor([&] { return held.size() == 1; }, 5000));
        EXPECT_TRUE(busy());
        click("CancelButton");
        EXPECT_FALSE(QApplication::overrideCursor());
        EXPECT_TRUE(enabled(again));
        click(again);
        EXPECT_TRUE(!enabled("OKButton") && enabled("CancelButton") && !enabled("Command1"));
        ASSERT_TRUE(velorin::testing::DrainPostedEvents());
        EXPECT_EQ(lookups, before + 1); // nothing asked while the answer is out
        finished.clear();
        held.takeFirst()();
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 1; }, 5000));
        EXPECT_FALSE(finished.first().first().toBool()); // the stopped run
        // The new run asks for the rest (a redo for every row).
        ASSERT_TRUE(QTest::qWaitFor([&] { return held.size() == 1; }, 5000));
        EXPECT_EQ(lookups, before + 2);
        EXPECT_TRUE(busy());
        while (!held.isEmpty() || finished.size() < 2) {
            if (!held.isEmpty())
                held.takeFirst()();
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return !held.isEmpty() || finished.size() == 2; }, 5000));
        }
        EXPECT_TRUE(finished.at(1).first().toBool());
        EXPECT_EQ(rows(g.SpotterDistanceDb), QStringList({"K1TTT 120 3 4 MA", "W3LPL 120 5 6 MA"}));
        EXPECT_EQ(label("Label3"), QStringLiteral("Done"));
        EXPECT_FALSE(QApplication::overrideCursor());
        // Both spotters new again for the next round.
        spots::SpotterDatabase db(g.SpotterDistanceDb);
        ASSERT_TRUE(QSqlQuery(db.db()).exec(QStringLiteral("UPDATE spotterdata SET distance = 0")));
    }
}

// A spotter whose callbook is on the web: the control is asked and the
// answer comes later, from the callbook, once.
TEST(LocateSpotterLater, AsksTheWebCallbookWithoutWaiting)
{
    calldata::ResetPellumShared();
    {
        velorin::testing::TempFolder tmp;
        auto pellum =
            velorin::testing::MakeBandPlanControl(tmp, QStringLiteral(GENERATED_BANDPLAN));
        auto server = velorin::testing::StartWebCallbook(tmp, *pellum);
        ASSERT_TRUE(server->started());
        std::optional<SpotterLocation> where;
        bool timerRan = false;
        QTimer::singleShot(0, [&timerRan] { timerRan = true; });
        LocateSpotterLater(*pellum, QStringLiteral("k1aaa"),
                           [&where](const SpotterLocation &w) { where = w; });
        EXPECT_FALSE(timerRan) << "the look-up waited";
        EXPECT_FALSE(where);
        ASSERT_TRUE(QTest::qWaitFor([&where] { return where.has_value(); }, 10000));
        EXPECT_EQ(where->state, QStringLiteral("MA"));
        EXPECT_EQ(where->answer, Answer::Located);
        EXPECT_EQ(velorin::testing::CallbookQueries(*server), 1);
    }
    calldata::ResetPellumShared();
}

TEST_F(SpotterDialogTest, MergeTakesOnlyNewCalls)
{
    add(g.SpotterDistanceDb, QStringLiteral("K1TTT"), 100, 3, 4);
    const QString other = home.file(QStringLiteral("other.db"));
    add(other, QStringLiteral("K1TTT"), 999, 9, 9);
    add(other, QStringLiteral("N2XYZ"), 500, 7, 7);
    Dialog25 d(g, services());
    dialog = &d;
    struct Case
    {
        QString file;
        const char *said; // the last message; empty: none after the first
    };
    QFile junk(home.file(QStringLiteral("junk.db")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database at all");
    junk.close();
    {
        DbConnection c(home.file(QStringLiteral("calls.db")), DbConnection::Mode::CreateIfMissing);
        QSqlQuery(c.db()).exec(QStringLiteral("CREATE TABLE spotterdata (name TEXT, miles REAL)"));
    }
    {
        // The call must be the second field, as in every spotter database.
        DbConnection c(home.file(QStringLiteral("callfirst.db")),
                       DbConnection::Mode::CreateIfMissing);
        QSqlQuery(c.db()).exec(
            QStringLiteral("CREATE TABLE spotterdata (call TEXT, id INTEGER, distance REAL)"));
        QSqlQuery(c.db()).exec(QStringLiteral("INSERT INTO spotterdata VALUES ('W9XYZ', 1, 0)"));
    }
    const Case cases[] = {
        {g.Log.path(), ""},
        {g.SpotterDistanceDb.toUpper(), "You can't merge the current database with itself."},
        {home.file(QStringLiteral("calls.db")), "Not a callsign database."},
        {home.file(QStringLiteral("callfirst.db")), "Not a callsign database."},
        {junk.fileName(), "Invalid Spotter Distance database."},
    };
    for (const Case &c : cases) {
        asked.clear();
        mergeFile = c.file;
        d.merge();
        EXPECT_EQ(asked.size(), *c.said ? 2 : 1) << c.file.toStdString();
        if (*c.said) {
            EXPECT_EQ(asked.last(), QLatin1String(c.said));
        }
    }
    EXPECT_EQ(rows(g.SpotterDistanceDb), QStringList{"K1TTT 100 3 4 "});
    // Only the new call crosses over, without its distance or hits.
    asked.clear();
    mergeFile = other;
    answers = {QMessageBox::Ok, QMessageBox::No};
    d.merge();
    EXPECT_EQ(asked.last(), QStringLiteral("Update distances now?"));
    EXPECT_EQ(rows(g.SpotterDistanceDb), QStringList({"K1TTT 100 3 4 ", "N2XYZ 0 0 0 "}));
    EXPECT_EQ(label("Label2"), QStringLiteral("New spotters: 1"));
    // Again: nothing new, nothing asked.
    asked.clear();
    d.merge();
    EXPECT_EQ(asked.size(), 1);
    // Closing writes the two settings.
    d.findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(false);
    d.reject();
    EXPECT_FALSE(g.LookupSwitches.LookupSpotter());
    EXPECT_TRUE(g.LookupSwitches.SpotterAuto());
}

// The spot intake counts its spotters while the dialog lists them, after
// opening and after a click on a heading, however many spotters there are.
TEST_F(SpotterDialogTest, SpotsAreCountedWhileTheListIsShown)
{
    {
        spots::SpotterDatabase d(g.SpotterDistanceDb);
        QSqlDatabase db = d.db();
        ASSERT_TRUE(db.transaction());
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO spotterdata (call, distance) VALUES (?, 0)"));
        for (int i = 0; i < 1000; ++i) {
            q.addBindValue(QStringLiteral("K%1AA").arg(i, 4, 10, QLatin1Char('0')));
            ASSERT_TRUE(q.exec());
        }
        ASSERT_TRUE(db.commit());
    }
    add(g.SpotterDistanceDb, QStringLiteral("W3LPL"), 10, 0, 0);
    const QString spotList = home.file(QStringLiteral("SpotList.db"));
    ASSERT_TRUE(CreateSpotList(spotList));
    UpdateDatabaseFields(spotList, QString());
    spots::SpotStore store(spotList, g.SpotterDistanceDb);
    ASSERT_TRUE(store.open());
    spots::fakes::FakeLookups lookups;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    int counted = 0;
    for (const bool headingClicked : {false, true}) {
        SCOPED_TRACE(headingClicked);
        Dialog25 d(g, services());
        dialog = &d;
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        if (headingClicked) {
            QHeaderView *header =
                d.findChild<QTableView *>(QStringLiteral("TDBGrid1"))->horizontalHeader();
            const int web = 2;
            QTest::mouseClick(
                header->viewport(), Qt::LeftButton, {},
                QPoint(header->sectionViewportPosition(web) + header->sectionSize(web) / 2,
                       header->height() / 2));
            ASSERT_EQ(d.listOrder(), web);
        }
        const auto parsed = spots::ParseClusterSpotLine(
            QStringLiteral("DX de W3LPL: 14025.0 JA1ABC cq %1Z").arg(1200 + counted), now);
        const spots::IncomingSpot spot = spots::ClusterIncomingSpot(
            std::get<spots::ClusterSpot>(parsed), QStringLiteral("Telnet"), {}, now.date());
        const spots::StoreOutcome out = store.store({spot}, lookups, {});
        EXPECT_TRUE(out.ok) << out.error.toStdString();
        counted += out.ok ? 1 : 0;
        EXPECT_TRUE(
            rows(g.SpotterDistanceDb).contains(QStringLiteral("W3LPL 10 0 %1 ").arg(counted)));
        d.reject();
    }
}

TEST(Form73, DistanceToSpotter)
{
    Globals g;
    g.LookupSwitches.setLookupSpotter(true);
    g.KM = true;
    struct Case
    {
        const char *given;
        const char *typed; // null: leave the box
        int choice;        // 0 none, 1 minimum, 2 maximum
        bool ok;
        const char *back;
    };
    const Case cases[] = {
        {"<300", nullptr, 0, true, "<300"},
        {"450", nullptr, 0, true, "<450"},
        {"", nullptr, 0, true, "5000"},
        {">0500", nullptr, 0, true, ">500"},
        {">5000", nullptr, 0, false, ""},
        {"", " 1200 ", 1, true, ">1200"},
        {"as specified", nullptr, 0, false, "as specified"},
    };
    for (const Case &c : cases) {
        Form73 d(g, QLatin1String(c.given));
        EXPECT_EQ(d.unit()->text(), QStringLiteral("km"));
        if (c.typed)
            d.distance()->setText(QLatin1String(c.typed));
        if (c.choice == 1)
            d.minimum()->setChecked(true);
        if (c.ok)
            d.accept();
        else
            d.reject();
        EXPECT_EQ(d.carry(), QLatin1String(c.back)) << c.given;
    }
    // Distances that are no distance are refused; the dialog stays.
    for (const char *bad : {"0", "-5", "abc"}) {
        Form73 d(g, QString());
        QStringList said;
        d.ask = [&](const QString &text, QMessageBox::Icon, QMessageBox::StandardButtons) {
            said << text;
            return QMessageBox::Ok;
        };
        d.distance()->setText(QLatin1String(bad));
        d.accept();
        EXPECT_EQ(said, QStringList{"Invalid distance found. Enter number greater than 0."});
        EXPECT_EQ(d.result(), 0);
        EXPECT_TRUE(d.carry().isEmpty()) << bad;
    }
    // Look-up off: the question; Cancel keeps the dialog and hands nothing.
    Form73 d(g, QStringLiteral("<300"));
    d.lookup()->setChecked(false);
    QList<QMessageBox::StandardButton> replies = {QMessageBox::Cancel, QMessageBox::No};
    d.ask = [&](const QString &, QMessageBox::Icon, QMessageBox::StandardButtons) {
        return replies.takeFirst();
    };
    d.accept();
    EXPECT_TRUE(d.carry().isEmpty());
    EXPECT_TRUE(g.LookupSwitches.LookupSpotter());
    d.accept();
    EXPECT_EQ(d.carry(), QStringLiteral("<300"));
    EXPECT_FALSE(g.LookupSwitches.LookupSpotter());
}

} // namespace

// A value opens with every digit it holds and Enter in the distance box is
// OK: what goes back is the value the operator saw.
TEST(Form73, AValueComesBackWithEveryDigitItHeld)
{
    Globals g;
    g.LookupSwitches.setLookupSpotter(true);
    for (const char *value : {">1234567", "<12.3456789", ">0.000125"}) {
        SCOPED_TRACE(value);
        const QString given = QLatin1String(value);
        Form73 d(g, given);
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        EXPECT_EQ(d.distance()->text(), given.mid(1));
        ASSERT_TRUE(velorin::testing::PressAtFocus(d.distance()));
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), int(QDialog::Accepted));
        EXPECT_EQ(d.carry(), given);
    }
}
