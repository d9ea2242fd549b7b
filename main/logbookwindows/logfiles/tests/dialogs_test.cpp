/*
 * Drives the Open Log, New Log and Save Log As dialogs with real key, mouse and focus events, then
 * checks the open logbook's state, the messages shown and the rows stored in the database. The
 * dialogs read the current log, the view state and the contact selection when they are built, so a
 * test sets those up first and constructs the dialog afterwards. Input then goes through the
 * helpers of the test class, which find controls by object name and move the focus, because
 * several checks run only when the focus leaves a box. Results are read from the dialog's result
 * code, from g.Log, from the counters of the fixture and from fresh queries on the logbook file.
 */
#include "main/core/namedlayouts.h"
#include "main/core/openlogbook.h"
#include "main/logbookwindows/logfiles/loglist.h"
#include "main/logbookwindows/logfiles/newlog.h"
#include "main/logbookwindows/logfiles/openlog.h"
#include "main/logbookwindows/logfiles/savelogas.h"
#include "main/logbookwindows/logfiles/tests/logfilesfixture.h"
#include "testsupport/contextmenuround.h"
#include "testsupport/doubleclick.h"
#include "testsupport/unwritablefile.h"
#include "testsupport/waitfor.h"

#include <QApplication>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace velorin;
using velorin::testing::Exec;
using velorin::testing::Scalar;
using velorin::testing::UnwritableFile;
using velorin::testing::WaitForEqual;

namespace {

// Adds the steps the dialog tests share to the log files fixture. The tests count on the fixture
// starting with Main as the current log and with three logs: Field Day, Main and O'Brien DX. The
// last of these differs from Main in style, comment and QSL values, so a switch to it can be seen.
class LogDialogs : public velorin::testing::LogFilesTest
{
protected:
    // Looks a control up by object name anywhere below the given widget. A wrong name or type
    // records a failure but does not stop the test, and the null pointer is still returned.
    template <typename T> T *child(QWidget &w, const char *name)
    {
        T *c = w.findChild<T *>(QLatin1String(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    // Shown, with the focus in a box, as an operator would have it.
    void show(QDialog &d, const char *focus)
    {
        // The size is set only before the first show, so a later call that merely moves the focus
        // keeps the geometry. The height matters because clicks are aimed at item rectangles, and
        // an entry scrolled out of the viewport would not be hit.
        if (!d.isVisible())
            d.resize(600, 500); // every list entry in sight
        d.show();
        d.activateWindow();
        // Focus events reach a box only in an active window, so the focus is set after the
        // activation has been waited for.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        child<QWidget>(d, focus)->setFocus();
    }
    // Replaces the whole text key by key, so the box reports user edits, which setText would not
    // do. It does not move the focus, so a test calls show or leaveTo first when the focus
    // matters. It works on single-line boxes only: Text2 is a QLineEdit in New Log but a
    // QPlainTextEdit in the other two dialogs.
    void type(QDialog &d, const char *box, const QString &text)
    {
        auto *edit = child<QLineEdit>(d, box);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Moving the focus to another control is what triggers the name checks on leaving the box.
    void leaveTo(QDialog &d, const char *other) { child<QWidget>(d, other)->setFocus(); }
    QString layoutFile() const { return dir.file(QStringLiteral("Settings/VelorinLog")); }
    // Two log styles to choose from, every log in the list.
    bool storeTwoStylesOverAllLogs()
    {
        // The styles must be in the file before a New Log dialog is built, since its style list is
        // checked straight after construction. The return value lets the caller stop with
        // ASSERT_TRUE when storing fails.
        NamedLayoutStore styles(layoutFile());
        if (!styles.store(QStringLiteral("All Fields"), QJsonObject{}) ||
            !styles.store(QStringLiteral("Contest Style"), QJsonObject{}))
            return false;
        fileServices.view.setAllContacts(false);
        g.Log.setAllLogsView(true);
        return true;
    }
};

TEST_F(LogDialogs, OpenLogStartsOnTheCurrentLogWithCancelAsTheDefault)
{
    // The name is set before construction because the dialog picks its starting row from it.
    g.Log.setLogName(QStringLiteral("O'Brien DX"));
    Form25 d(g, services());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Open Log"));
    auto *list = child<QListWidget>(d, "List1");
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("O'Brien DX"));
    EXPECT_EQ(child<QLineEdit>(d, "Text1")->text(), QStringLiteral("O'Brien DX"));
    EXPECT_EQ(child<QPlainTextEdit>(d, "Text2")->toPlainText(), QStringLiteral("the Irish trip"));
    // Building the dialog is enough to load the style of the shown log: Main has All Fields,
    // O'Brien DX has Contest Style.
    EXPECT_EQ(g.Log.style(), QStringLiteral("Contest Style"));
    // OK waits for a choice: a click on a log, even the one shown selected.
    EXPECT_FALSE(d.okButton()->isEnabled());
    EXPECT_TRUE(d.cancelButton()->isDefault());
    show(d, "List1");
    // Clicking the entry that is already current changes neither the current row nor the
    // selection. OK must therefore react to the click itself, not only to a change of row.
    const QRect r = list->visualItemRect(list->currentItem());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_TRUE(d.okButton()->isEnabled());
    EXPECT_TRUE(d.okButton()->isDefault());

    // A current log without a row: the first log of the list.
    g.Log.setLogName(QStringLiteral("Gone"));
    // No row is named Gone, so the dialog falls back to the first entry, Field Day, and loads that
    // log's style in place of Contest Style.
    Form25 other(g, services());
    EXPECT_EQ(child<QLineEdit>(other, "Text1")->text(), QStringLiteral("Field Day"));
    EXPECT_EQ(g.Log.style(), QStringLiteral("All Fields"));
}

TEST_F(LogDialogs, OpenLogRefusesANameNotInTheListExactlyWhenTheFocusLeaves)
{
    Form25 d(g, services());
    show(d, "Text1");
    // The list holds Main, so main differs by one letter's case and the exact comparison on
    // leaving the box refuses it.
    type(d, "Text1", QStringLiteral("main"));
    EXPECT_TRUE(d.okButton()->isDefault());
    leaveTo(d, "Text2");
    // The refusal may come after the focus change has returned, so the test lets the event loop
    // run until the message arrives instead of checking at once.
    ASSERT_TRUE(WaitForEqual([&] { return messages.size(); }, 1))
        << messages.join('|').toStdString();
    EXPECT_EQ(messages.first(),
              QStringLiteral("Log name not found. Please enter a name from the list."));
    // The focus returns to the name box after the message, again possibly with a delay, hence a
    // second wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return child<QLineEdit>(d, "Text1")->hasFocus(); }));
    // The click that took the focus away opens nothing.
    d.okButton()->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(g.Log.logName(), QStringLiteral("Main"));
}

TEST_F(LogDialogs, OpenLogEnterInTheRefusedNameBoxOpensTheTrimmedName)
{
    Form25 d(g, services());
    show(d, "Text1");
    // The leading space makes the exact check fail on leaving the box, although the trimmed name
    // is in the list.
    type(d, "Text1", QStringLiteral(" O'Brien DX"));
    leaveTo(d, "Text2"); // the list check compares before trimming
    ASSERT_TRUE(WaitForEqual([&] { return messages.size(); }, 1))
        << messages.join('|').toStdString();
    auto *name = child<QLineEdit>(d, "Text1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return name->hasFocus(); }));
    QTest::keyClick(name, Qt::Key_Return);
    // Still one message: Enter runs OK, which trims the name first and so finds O'Brien DX without
    // a second refusal.
    EXPECT_EQ(messages.size(), 1) << messages.join('|').toStdString();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(g.Log.logName(), QStringLiteral("O'Brien DX"));
    EXPECT_EQ(g.Log.style(), QStringLiteral("Contest Style"));
}

TEST_F(LogDialogs, OpenLogWithEnterTrimsTheNameAndOpensTheLog)
{
    // With the log window open, opening a log must refresh that window. The counters below expect
    // one switch, one reload of all contacts and one caption update.
    fileServices.view.setWindowOpen(true);
    g.Log.setAllLogsView(true);
    Form25 d(g, services());
    show(d, "Text1");
    type(d, "Text1", QStringLiteral("  O'Brien DX "));
    // Enter is pressed while the box still has the focus, so the check on leaving never sees the
    // untrimmed name and no message appears.
    QTest::keyClick(child<QLineEdit>(d, "Text1"), Qt::Key_Return);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(g.Log.logName(), QStringLiteral("O'Brien DX"));
    EXPECT_EQ(g.Log.style(), QStringLiteral("Contest Style"));
    EXPECT_EQ(g.Log.qslSent(), QStringLiteral("Y"));
    EXPECT_EQ(g.Log.qslReceived(), QStringLiteral("R"));
    EXPECT_EQ(switched.count(), 1);
    EXPECT_TRUE(startLogEdit);
    // Opening a single log ends the view over all logs, which was switched on above, and shows all
    // contacts of the opened log.
    EXPECT_FALSE(g.Log.allLogsView());
    EXPECT_TRUE(fileServices.view.allContacts());
    EXPECT_EQ(logAllContacts, 1);
    EXPECT_EQ(captions, 1);
}

TEST_F(LogDialogs, OpenLogAddsARowForAnUnlistedNameOnlyWithATypedComment)
{
    {
        // The comment shown for a picked log is not the new name's.
        Form25 d(g, services());
        show(d, "List1");
        auto *list = child<QListWidget>(d, "List1");
        // Row 2 of the sorted list is O'Brien DX. The click fills the comment box from that log's
        // row, which is the text that must not be carried over to Rover.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(2)).center());
        ASSERT_EQ(child<QPlainTextEdit>(d, "Text2")->toPlainText(),
                  QStringLiteral("the Irish trip"));
        leaveTo(d, "Text1");
        type(d, "Text1", QStringLiteral("Rover"));
        QTest::keyClick(child<QLineEdit>(d, "Text1"), Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(g.Log.logName(), QStringLiteral("Rover"));
        // Rover becomes the current log although it has no row in the log list. A name alone is
        // enough to open a log, and only a comment typed by the user adds a row.
        EXPECT_FALSE(FindLogListRow(path, QStringLiteral("Rover")));
    }
    {
        // A comment typed and left: the name gets its row with that comment.
        Form25 d(g, services());
        // The first block left Rover current and without a row, so this dialog starts on the first
        // log of the list. The comment is typed before the name here, and it must survive the
        // change of name.
        show(d, "Text2");
        auto *comment = child<QPlainTextEdit>(d, "Text2");
        comment->selectAll();
        QTest::keyClicks(comment, QStringLiteral(" hilltops "));
        leaveTo(d, "Text1");
        type(d, "Text1", QStringLiteral("Rover"));
        QTest::keyClick(child<QLineEdit>(d, "Text1"), Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        const std::optional<LogListRow> row = FindLogListRow(path, QStringLiteral("Rover"));
        ASSERT_TRUE(row);
        // The comment is stored trimmed: \" hilltops \" becomes hilltops.
        EXPECT_EQ(row->comment, QStringLiteral("hilltops"));
    }
}

TEST_F(LogDialogs, OpenLogStoresAnEditedCommentAndReopensTheSameLog)
{
    Form25 d(g, services());
    show(d, "Text2");
    auto *comment = child<QPlainTextEdit>(d, "Text2");
    comment->selectAll();
    QTest::keyClicks(comment, QStringLiteral("  portable "));
    // Editing the comment alone enables OK, without a click on a log. The name stays Main, so OK
    // stores the comment and opens the same log again.
    EXPECT_TRUE(d.okButton()->isEnabled());
    d.okButton()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(g.Log.logName(), QStringLiteral("Main"));
    EXPECT_EQ(FindLogListRow(path, QStringLiteral("Main"))->comment, QStringLiteral("portable"));
    // With the log window closed the preferred one opens on the next tick.
    EXPECT_TRUE(startLogEdit);
    // No reload is counted because the log window is closed in this test, unlike in the test that
    // opens O'Brien DX with the window open.
    EXPECT_EQ(logAllContacts, 0);
}

// In a logbook that takes no writes another log opens all the same when
// its comment is left as it was: nothing needs storing.
TEST_F(LogDialogs, OpenLogOpensAnotherLogOfAReadOnlyLogbook)
{
    // Taken before the dialog is built, so that both loading the list and pressing OK run against
    // a logbook that refuses writes. A write attempted by OK would show up as a message below.
    const UnwritableFile readOnly(path);
    if (!readOnly.ok())
        GTEST_SKIP() << "the file system keeps no file from being written";
    Form25 d(g, services());
    show(d, "List1");
    auto *list = child<QListWidget>(d, "List1");
    const QRect r = list->visualItemRect(list->item(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(child<QLineEdit>(d, "Text1")->text(), QStringLiteral("O'Brien DX"));
    d.okButton()->click();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(g.Log.logName(), QStringLiteral("O'Brien DX"));
    EXPECT_EQ(g.Log.style(), QStringLiteral("Contest Style"));
    EXPECT_EQ(g.Log.qslSent(), QStringLiteral("Y"));
}

// Only the left button's double click on a log opens it.
TEST_F(LogDialogs, OpenLogOnlyTheLeftButtonsDoubleClickOpensALog)
{
    // The middle button comes first because its case expects Main to remain the current log. The
    // left button's case then changes the current log, and the order could not be reversed without
    // setting the log back.
    for (const auto &[button, log] :
         {std::pair{Qt::MiddleButton, "Main"}, std::pair{Qt::LeftButton, "O'Brien DX"}}) {
        Form25 d(g, services());
        show(d, "List1");
        auto *list = child<QListWidget>(d, "List1");
        const QPoint at = list->visualItemRect(list->item(2)).center();
        velorin::testing::DoubleClick(list->viewport(), button, at);
        EXPECT_EQ(d.result() == QDialog::Accepted, button == Qt::LeftButton) << button;
        EXPECT_EQ(g.Log.logName(), QLatin1String(log)) << button;
    }
}

TEST_F(LogDialogs, OpenLogCancelAfterPickingLeavesTheLoadedGlobals)
{
    Form25 d(g, services());
    show(d, "List1");
    auto *list = child<QListWidget>(d, "List1");
    // Two picks in a row load first Field Day and then O'Brien DX. Cancel has to go back to the
    // values from before the dialog opened, not to those of the previous pick.
    for (int row : {0, 2}) {
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    EXPECT_EQ(child<QLineEdit>(d, "Text1")->text(), QStringLiteral("O'Brien DX"));
    EXPECT_EQ(child<QPlainTextEdit>(d, "Text2")->toPlainText(), QStringLiteral("the Irish trip"));
    EXPECT_TRUE(d.okButton()->isEnabled());
    // Escape is sent to the list, which has the focus, and must pass through it to the dialog.
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(g.Log.logName(), QStringLiteral("Main"));
    EXPECT_EQ(g.Log.style(), QStringLiteral("All Fields"));
    // N is Main's own value. O'Brien DX, the last log picked, would have left Y here.
    EXPECT_EQ(g.Log.qslSent(), QStringLiteral("N"));
    EXPECT_TRUE(switched.isEmpty());
    EXPECT_FALSE(startLogEdit);
}

TEST_F(LogDialogs, OpenLogAndSaveLogAsShareTheirRememberedPlaceAndSize)
{
    {
        Form25 d(g, services());
        d.resize(520, 460);
        d.move(130, 90);
        // Closing through reject is enough to remember the geometry, so a cancelled dialog also
        // passes its place and size on to the next one.
        d.reject();
    }
    Form69 d(g, services());
    EXPECT_EQ(d.size(), QSize(520, 460));
    EXPECT_EQ(d.pos(), QPoint(130, 90));
    // The second move is made in Save Log As and read back in Open Log at the end, which proves
    // the sharing in both directions.
    d.move(140, 100);
    d.reject();
    // New Log keeps a place of its own.
    Form24 fresh(g, services(), layoutFile());
    EXPECT_NE(fresh.pos(), QPoint(140, 100));
    fresh.move(60, 70);
    fresh.reject();
    Form24 again(g, services(), layoutFile());
    EXPECT_EQ(again.pos(), QPoint(60, 70));
    Form25 open(g, services());
    // New Log was closed at (60, 70) in between. Open Log still comes up at (140, 100), so the two
    // stored places do not overwrite each other.
    EXPECT_EQ(open.pos(), QPoint(140, 100));
}

TEST_F(LogDialogs, NewLogRefusesAtOkANameThatDiffersOnlyInCase)
{
    Form24 d(g, services(), layoutFile());
    show(d, "Text1");
    // The two checks differ on purpose in this test: leaving the box compares exactly and lets
    // main pass, while OK ignores case and finds Main.
    type(d, "Text1", QStringLiteral("main"));
    leaveTo(d, "Text2"); // passes the list check, which respects letter case
    EXPECT_TRUE(messages.isEmpty());
    d.okButton()->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first(), QStringLiteral("Log name already used."));
    EXPECT_TRUE(d.isVisible());
    // The refusal must come before anything is written, so the list still holds the three logs of
    // the fixture.
    EXPECT_EQ(logs().size(), 3);

    // The exact name is refused when the focus leaves the box.
    messages.clear();
    show(d, "Text1");
    type(d, "Text1", QStringLiteral("Main"));
    leaveTo(d, "Text2");
    ASSERT_TRUE(WaitForEqual([&] { return messages.size(); }, 1))
        << messages.join('|').toStdString();
    EXPECT_EQ(messages.first(),
              QStringLiteral("Log name already exists. Please enter a unique name."));
    // Enter in the box it came back to runs OK, which says why it refuses.
    auto *name = child<QLineEdit>(d, "Text1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return name->hasFocus(); }));
    QTest::keyClick(name, Qt::Key_Return);
    // Enter adds the second message. It is the wording of OK and not that of the check on leaving,
    // which shows which of the two checks ran.
    ASSERT_EQ(messages.size(), 2) << messages.join('|').toStdString();
    EXPECT_EQ(messages.last(), QStringLiteral("Log name already used."));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(logs().size(), 3);
}

TEST_F(LogDialogs, NewLogBadNamesChangeNothing)
{
    // The first name equals Field Day only after trimming, so it is OK that has to catch it. The
    // second has 200 characters against a limit of 50.
    const struct
    {
        QString typed;
        const char *message;
    } cases[] = {
        {QStringLiteral(" Field Day "), "Log name already used."},
        {QString(200, QLatin1Char('x')), "Log names can be at most 50 characters long."},
    };
    for (const auto &c : cases) {
        messages.clear();
        Form24 d(g, services(), layoutFile());
        show(d, "Text1");
        type(d, "Text1", c.typed);
        d.okButton()->click();
        ASSERT_FALSE(messages.isEmpty());
        // Only the last message is compared, so another message shown before OK's own does not
        // matter here.
        EXPECT_EQ(messages.last(), QLatin1String(c.message));
        EXPECT_EQ(logs().size(), 3);
        EXPECT_EQ(g.Log.logName(), QStringLiteral("Main"));
    }
    // Only blanks: OK stays off and Enter presses Cancel.
    Form24 d(g, services(), layoutFile());
    show(d, "Text1");
    type(d, "Text1", QStringLiteral("   "));
    // A name made of blanks counts as empty. With OK disabled the default button is Cancel, so
    // Enter closes the dialog and no log is made.
    EXPECT_FALSE(d.okButton()->isEnabled());
    QTest::keyClick(child<QLineEdit>(d, "Text1"), Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(switched.isEmpty());
}

// A press of the middle button on a log picks nothing: Open Log keeps the
// name OK opens, New Log the style and the comment shown.
TEST_F(LogDialogs, AMiddlePressOnALogPicksNothing)
{
    {
        Form25 d(g, services());
        show(d, "List1");
        auto *list = child<QListWidget>(d, "List1");
        auto *name = child<QLineEdit>(d, "Text1");
        const QString before = name->text();
        // The point is taken once and used for both buttons, so the only difference between the
        // two clicks is the button.
        const QPoint at = list->visualItemRect(list->item(2)).center();
        QTest::mouseClick(list->viewport(), Qt::MiddleButton, {}, at);
        EXPECT_EQ(name->text(), before);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(name->text(), QStringLiteral("O'Brien DX"));
    }
    ASSERT_TRUE(storeTwoStylesOverAllLogs());
    Form24 d(g, services(), layoutFile());
    auto *styleList = child<QListWidget>(d, "List2");
    show(d, "List1");
    auto *list = child<QListWidget>(d, "List1");
    // The item itself is remembered, not its text. It has to stay the current one after the middle
    // click, and it may be null when no style is selected.
    const QListWidgetItem *style = styleList->currentItem();
    // New Log does not list the logs in the sorted order of the other two dialogs: O'Brien DX is
    // in row 1 here and in row 2 of Open Log.
    const QPoint at = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::MiddleButton, {}, at);
    EXPECT_EQ(styleList->currentItem(), style);
    EXPECT_NE(child<QLineEdit>(d, "Text2")->text(), QStringLiteral("the Irish trip"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(styleList->currentItem()->text(), QStringLiteral("Contest Style"));
    EXPECT_EQ(child<QLineEdit>(d, "Text2")->text(), QStringLiteral("the Irish trip"));
}

TEST_F(LogDialogs, NewLogTakesThePickedLogsStyleAfterTheQuestion)
{
    // The style list is filled from the stored layouts. Without them it would be empty and there
    // would be nothing for the picked log to select.
    ASSERT_TRUE(storeTwoStylesOverAllLogs());
    Form24 d(g, services(), layoutFile());
    auto *styleList = child<QListWidget>(d, "List2");
    EXPECT_EQ(styleList->count(), 2);
    show(d, "List1");
    auto *list = child<QListWidget>(d, "List1");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(styleList->currentItem()->text(), QStringLiteral("Contest Style"));
    // Another log's comment is only shown, never stored.
    EXPECT_EQ(child<QLineEdit>(d, "Text2")->text(), QStringLiteral("the Irish trip"));
    // The box is disabled while it shows the comment of another log, so that text cannot be
    // edited. Moving on to the name box gives it back for the new log's own comment.
    EXPECT_FALSE(child<QLineEdit>(d, "Text2")->isEnabled());
    leaveTo(d, "Text1");
    EXPECT_TRUE(child<QLineEdit>(d, "Text2")->isEnabled());
    type(d, "Text1", QStringLiteral("Sean's log"));
    leaveTo(d, "Text2");
    QTest::keyClicks(child<QLineEdit>(d, "Text2"), QStringLiteral("for Sean"));

    // The answer is set before OK is pressed because the question is asked during the click.
    // Cancel there only returns to the dialog: the window stays open, no row is added and the
    // current log does not change.
    answer = QMessageBox::Cancel;
    d.okButton()->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(
        messages.first(),
        QStringLiteral("Create a new log named Sean's log having a style named Contest Style."));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(logs().size(), 3);
    EXPECT_EQ(g.Log.logName(), QStringLiteral("Main"));

    // The same dialog is confirmed without typing anything again, so the name, the style and the
    // comment must have survived the refused question.
    answer = QMessageBox::Ok;
    d.okButton()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const std::optional<LogListRow> row = FindLogListRow(path, QStringLiteral("Sean's log"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->style, QStringLiteral("Contest Style"));
    EXPECT_EQ(row->comment, QStringLiteral("for Sean"));
    EXPECT_EQ(g.Log.logName(), QStringLiteral("Sean's log"));
    EXPECT_EQ(g.Log.style(), QStringLiteral("Contest Style"));
    // The new log also takes over the picked log's QSL value: O'Brien DX has Y, while Main, the
    // current log until now, has N.
    EXPECT_EQ(g.Log.qslSent(), QStringLiteral("Y"));
    EXPECT_EQ(switched.count(), 1);
    EXPECT_FALSE(g.Log.allLogsView());
    EXPECT_TRUE(startLogEdit);
}

TEST_F(LogDialogs, APressSlidToAnotherLogPicksTheLogWhereItIsLetGo)
{
    // Pressed on one entry, slid to the next and let go there: no click,
    // yet the log the list now shows selected is the one picked.
    const auto slide = [&](QDialog &d, int from, int to) {
        show(d, "List1");
        auto *list = child<QListWidget>(d, "List1");
        QTest::mousePress(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(from)).center());
        QTest::mouseMove(list->viewport(), list->visualItemRect(list->item(to)).center());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {},
                            list->visualItemRect(list->item(to)).center());
        EXPECT_EQ(list->currentRow(), to);
        return list->item(to)->text();
    };
    {
        Form24 d(g, services(), layoutFile());
        // From row 0 to row 1, which is O'Brien DX in New Log's own order. The comment shown and
        // its disabled box prove that the dialog followed the slide as it would follow a click.
        ASSERT_EQ(slide(d, 0, 1), QStringLiteral("O'Brien DX"));
        EXPECT_EQ(child<QLineEdit>(d, "Text2")->text(), QStringLiteral("the Irish trip"));
        EXPECT_FALSE(child<QLineEdit>(d, "Text2")->isEnabled());
    }
    {
        Form25 d(g, services());
        // From row 1, Main, to row 2, O'Brien DX, in the sorted list. OK must then open the log of
        // the release, not that of the press.
        ASSERT_EQ(slide(d, 1, 2), QStringLiteral("O'Brien DX"));
        EXPECT_EQ(child<QLineEdit>(d, "Text1")->text(), QStringLiteral("O'Brien DX"));
        EXPECT_EQ(child<QPlainTextEdit>(d, "Text2")->toPlainText(),
                  QStringLiteral("the Irish trip"));
        d.okButton()->click();
        EXPECT_EQ(d.result(), QDialog::Accepted) << messages.join('|').toStdString();
        EXPECT_EQ(g.Log.logName(), QStringLiteral("O'Brien DX"));
    }
}

// The middle and right buttons pick no log in any log dialog: the list's
// current and selected entries, the name and the comment stay as they were.
TEST_F(LogDialogs, OnlyTheLeftButtonPicksALogInEveryLogDialog)
{
    // Collects what a pick could change as one list of strings: the current row, the name, the
    // texts of the selected entries and the comment. One comparison then covers them all.
    const auto state = [](QDialog &d) {
        auto *list = d.findChild<QListWidget *>("List1");
        QStringList out{QString::number(list->currentRow()),
                        d.findChild<QLineEdit *>("Text1")->text()};
        for (const QListWidgetItem *item : list->selectedItems())
            out << item->text();
        // New Log has a single-line comment box and the other dialogs have a multi-line one. The
        // lookup by type tells them apart, so the same lambda serves all three.
        if (auto *comment = d.findChild<QLineEdit *>("Text2"))
            out << comment->text();
        else
            out << d.findChild<QPlainTextEdit *>("Text2")->toPlainText();
        return out;
    };
    const auto pressOthers = [&](QDialog &d) {
        show(d, "List1");
        auto *list = child<QListWidget>(d, "List1");
        const QStringList before = state(d);
        for (const Qt::MouseButton b : {Qt::MiddleButton, Qt::RightButton})
            for (int row = 0; row < list->count(); ++row) {
                const QPoint at = list->visualItemRect(list->item(row)).center();
                // A double click contains a press and a release as well, so one call covers the
                // plain click and the double click on each row.
                velorin::testing::DoubleClick(list->viewport(), b, at);
                EXPECT_EQ(state(d), before) << d.objectName().toStdString() << " " << int(b);
            }
        // Zero is both the starting value of the result and the value of Rejected. The visibility
        // check after it is what rules out a dialog that was closed.
        EXPECT_EQ(d.result(), 0) << d.objectName().toStdString();
        EXPECT_TRUE(d.isVisible()) << d.objectName().toStdString();
    };
    {
        Form24 d(g, services(), layoutFile());
        pressOthers(d);
        // Nor in its style list.
        auto *styles = child<QListWidget>(d, "List2");
        const int style = styles->currentRow();
        // Without stored styles the list is empty and there is no last item to aim at.
        if (styles->count() > 0)
            QTest::mouseClick(styles->viewport(), Qt::MiddleButton, {},
                              styles->visualItemRect(styles->item(styles->count() - 1)).center());
        EXPECT_EQ(styles->currentRow(), style);
    }
    {
        Form25 d(g, services());
        pressOthers(d);
    }
    {
        Form69 d(g, services());
        pressOthers(d);
    }
}

TEST_F(LogDialogs, NewLogKeepsTheTypedCommentWhenTheLogListEmptiedTheBox)
{
    Form24 d(g, services(), layoutFile());
    show(d, "Text1");
    type(d, "Text1", QStringLiteral("Rover"));
    leaveTo(d, "Text2");
    QTest::keyClicks(child<QLineEdit>(d, "Text2"), QStringLiteral("hilltop trip"));
    // Through the log list by the keyboard: leaving it empties the box.
    leaveTo(d, "List1");
    QTest::keyClick(child<QListWidget>(d, "List1"), Qt::Key_Down);
    // A real mouse click, not click(), so that the focus leaves the log list before OK runs. That
    // empties the comment box at the worst moment, and the stored comment must still be the one
    // typed earlier.
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
    EXPECT_TRUE(child<QLineEdit>(d, "Text2")->text().isEmpty());
    ASSERT_EQ(d.result(), QDialog::Accepted) << messages.join('|').toStdString();
    EXPECT_EQ(FindLogListRow(path, QStringLiteral("Rover"))->comment,
              QStringLiteral("hilltop trip"));

    // Enter in the comment box: the comment as typed, trimmed.
    Form24 other(g, services(), layoutFile());
    show(other, "Text1");
    type(other, "Text1", QStringLiteral("Summit"));
    leaveTo(other, "Text2");
    QTest::keyClicks(child<QLineEdit>(other, "Text2"), QStringLiteral(" peak "));
    // Enter is pressed inside the box, so OK runs before the focus has left it and must read the
    // text as it stands. It is stored trimmed: \" peak \" becomes peak.
    QTest::keyClick(child<QLineEdit>(other, "Text2"), Qt::Key_Return);
    ASSERT_EQ(other.result(), QDialog::Accepted) << messages.join('|').toStdString();
    EXPECT_EQ(FindLogListRow(path, QStringLiteral("Summit"))->comment, QStringLiteral("peak"));
}

TEST_F(LogDialogs, EnterOnTheFocusedCancelCancelsInEveryLogDialog)
{
    // Tab from the last box to the buttons, as the operator walks them.
    const auto walkToCancel = [&](QDialog &d, const char *box,
                                  const QString &name = QStringLiteral("Rover")) {
        show(d, box);
        type(d, box, name);
        // The way is Text1, Text2, OK, Cancel, which takes three Tabs, and the limit of four ends
        // the loop if Cancel is never reached. Where Text2 is a multi-line box it has to pass Tab
        // on, since such a box would otherwise insert it as a character.
        for (int i = 0; i < 4 && !d.findChild<QPushButton *>("Command2")->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(d.findChild<QPushButton *>("Command2")->hasFocus());
        // The typed name has made OK available, so this checks that Enter follows the focused
        // button and does not run OK.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    {
        Form24 d(g, services(), layoutFile());
        walkToCancel(d, "Text1");
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    {
        Form69 d(g, services());
        walkToCancel(d, "Text1", QStringLiteral("Portable"));
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    {
        Form25 d(g, services());
        walkToCancel(d, "Text1", QStringLiteral("Field Day"));
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(logs().size(), 3);
    EXPECT_EQ(g.Log.logName(), QStringLiteral("Main"));
    EXPECT_TRUE(switched.isEmpty());
}

TEST_F(LogDialogs, EnterRightAfterOpeningPressesCancel)
{
    {
        Form25 d(g, services());
        // The show helper is not used here because it would move the focus. Enter has to reach
        // whichever control the dialog itself focuses on opening.
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        ASSERT_TRUE(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Rejected)
            << QApplication::focusWidget()->objectName().toStdString();
    }
    // New Log and Save Log As take different constructor arguments, so the loop builds them by
    // index and handles them through QDialog.
    for (int which = 0; which < 2; ++which) {
        std::unique_ptr<QDialog> d;
        if (which == 0)
            d = std::make_unique<Form24>(g, services(), layoutFile());
        else
            d = std::make_unique<Form69>(g, services());
        d->show();
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
        ASSERT_TRUE(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(d->result(), QDialog::Rejected) << which;
    }
    EXPECT_TRUE(switched.isEmpty());
    EXPECT_EQ(logs().size(), 3);
}

TEST_F(LogDialogs, EveryLogDialogOpensOnItsFirstControlWithTheButtonsLastInTheFocusChain)
{
    const auto check = [&](QDialog &d, const char *first) {
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QWidget *expected = child<QWidget>(d, first);
        // Frame1 is a container, so in Save Log As the focus sits on a control inside it and not
        // on the frame. A list holds the focus itself, which the first half of the condition
        // covers.
        EXPECT_TRUE(focus == expected || expected->isAncestorOf(focus))
            << first << " got " << focus->objectName().toStdString();
        // The next control a Tab can reach, inner parts and labels passed over.
        const auto after = [](QWidget *w) {
            // Steps at least once before testing, so the starting widget is never its own answer.
            // Widgets without a focus policy are skipped because they are part of the chain
            // although Tab does not stop at them.
            do
                w = w->nextInFocusChain();
            while (w->focusPolicy() == Qt::NoFocus);
            return w;
        };
        QWidget *ok = child<QWidget>(d, "Command1");
        EXPECT_EQ(after(child<QWidget>(d, "Text2")), ok) << first;
        EXPECT_EQ(after(ok), child<QWidget>(d, "Command2")) << first;
    };
    {
        Form25 d(g, services());
        check(d, "List1");
    }
    {
        Form24 d(g, services(), layoutFile());
        check(d, "List1");
    }
    {
        Form69 d(g, services());
        check(d, "Frame1");
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// A context menu opened over the name box and closed again is no entry into
// the box: the name is not selected again, so the next key typed goes after
// it instead of over it.
TEST_F(LogDialogs, AMenuOverTheNameKeepsTheCaretInEveryLogDialog)
{
    const auto check = [&](QDialog &d) {
        SCOPED_TRACE(d.objectName().toStdString());
        show(d, "Text1");
        type(d, "Text1", QStringLiteral("Field Day"));
        auto *name = child<QLineEdit>(d, "Text1");
        // Entering the box queues a selection of its text. It has to run now, or it would undo the
        // caret set by the End key and the later check could not tell it from a selection caused
        // by the menu.
        QCoreApplication::processEvents(); // what the box's focus-in queued
        QTest::keyClick(name, Qt::Key_End);
        ASSERT_FALSE(name->hasSelectedText());
        ASSERT_TRUE(velorin::testing::ContextMenuOpenedAndClosed(name));
        // A selection wrongly queued when the menu closed would take effect here, before the
        // check.
        QCoreApplication::processEvents();
        EXPECT_FALSE(name->hasSelectedText());
        // The digit shows where the caret is: after the name it gives Field Day2, over a selected
        // name it would give just 2.
        QTest::keyClick(name, Qt::Key_2);
        EXPECT_EQ(name->text(), QStringLiteral("Field Day2"));
    };
    {
        Form25 d(g, services());
        check(d);
    }
    {
        Form24 d(g, services(), layoutFile());
        check(d);
    }
    {
        Form69 d(g, services());
        check(d);
    }
}

TEST_F(LogDialogs, NewLogWithoutAPickedStyleTakesTheCurrentOne)
{
    // Main has All Fields in its row, so Contest Style in the new row can only come from the style
    // set here.
    g.Log.setStyle(QStringLiteral("Contest Style"));
    Form24 d(g, services(), layoutFile()); // no style file at all
    EXPECT_EQ(child<QListWidget>(d, "List2")->count(), 0);
    show(d, "Text1");
    type(d, "Text1", QStringLiteral("Rover"));
    d.okButton()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(FindLogListRow(path, QStringLiteral("Rover"))->style,
              QStringLiteral("Contest Style"));
}

TEST_F(LogDialogs, SaveLogAsCopiesTheCurrentLogUnderANameWithAQuote)
{
    g.Log.setAllLogsView(true);
    // The copies are contacts written: the latest contacts hear of them.
    QSignalSpy written(&g.Log, &OpenLogbook::logbookChanged);
    Form69 d(g, services());
    EXPECT_EQ(g.Log.style(), QStringLiteral("All Fields"));
    // The box opens with the first name of the list, Field Day, although the log to be copied is
    // Main. That name is already taken, so OK stays off until the user enters something.
    EXPECT_EQ(child<QLineEdit>(d, "Text1")->text(), QStringLiteral("Field Day"));
    EXPECT_FALSE(d.okButton()->isEnabled());
    EXPECT_TRUE(d.cancelButton()->isDefault());
    EXPECT_TRUE(child<QRadioButton>(d, "Option1")->isChecked());
    // The log window is closed in this test, so there are no selected contacts to offer.
    EXPECT_FALSE(child<QRadioButton>(d, "Option3")->isEnabled());
    show(d, "Text1");
    // Outer blanks check the trimming, and both kinds of quotes check that the name reaches the
    // database unchanged in the new row and in each copied contact.
    type(d, "Text1", QStringLiteral(" Main's \"copy\" "));
    QTest::keyClick(child<QLineEdit>(d, "Text1"), Qt::Key_Return);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const QString name = QStringLiteral("Main's \"copy\"");
    EXPECT_EQ(g.Log.logName(), name);
    EXPECT_EQ(contacts(name), 2);
    // Main still has its two contacts: they are copied, not moved.
    EXPECT_EQ(contacts(QStringLiteral("Main")), 2);
    EXPECT_EQ(FindLogListRow(path, name)->style, QStringLiteral("All Fields"));
    EXPECT_EQ(switched.count(), 1);
    EXPECT_TRUE(g.Log.changedSinceBackup());
    // Two contacts were written but the signal comes once, for the save as a whole.
    EXPECT_EQ(written.count(), 1);
    EXPECT_TRUE(startLogEdit);
    EXPECT_FALSE(g.Log.allLogsView());
}

// Both sorted log lists put a name in small letters among the others.
TEST_F(LogDialogs, SortedLogListsIgnoreLetterCase)
{
    // A plain comparison by character code puts small letters after capitals, so grid expedition
    // would land behind O'Brien DX instead of between Field Day and Main.
    ASSERT_TRUE(Exec(path, {QStringLiteral("INSERT INTO LogList (Log_Name) VALUES ('grid "
                                           "expedition')")}));
    const QStringList order{"Field Day", "grid expedition", "Main", "O'Brien DX"};
    const auto names = [this](QDialog &d) {
        QStringList out;
        auto *list = child<QListWidget>(d, "List1");
        // The list pointer is tested because child can return null after a recorded failure.
        for (int i = 0; list && i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    };
    Form25 open(g, services());
    EXPECT_EQ(names(open), order);
    Form69 save(g, services());
    EXPECT_EQ(names(save), order);
}

TEST_F(LogDialogs, SaveLogAsCopiesTheCombinationPicked)
{
    Form69 d(g, services());
    child<QRadioButton>(d, "Option2")->setChecked(true);
    show(d, "Text1");
    type(d, "Text1", QStringLiteral("Both"));
    // With the combination chosen but no log clicked, OK refuses even though the name is fine. The
    // dialog stays open, and the rest of the test goes on in it.
    d.okButton()->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first(), QStringLiteral("No logbooks selected."));
    auto *list = child<QListWidget>(d, "List1");
    // Two plain clicks without a modifier key select both rows, Main and O'Brien DX, since a click
    // in this dialog toggles its own row and leaves the others alone.
    for (int row : {1, 2})
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    d.okButton()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Two contacts from Main and one from O'Brien DX make three copies. The fourth contact in the
    // logbook, W1AW, belongs to neither log and must not appear. Sorting by id makes the order of
    // writing part of the check.
    EXPECT_EQ(
        velorin::testing::Column(
            path, QStringLiteral("SELECT call FROM MainLog WHERE log_name = 'Both' ORDER BY id")),
        (QStringList{"K1ABC", "EI2B", "JA1XYZ"}));
}

TEST_F(LogDialogs, SaveLogAsCopiesExactlyTheSelectedContacts)
{
    // Both the open log window and the selection are set before construction, because they decide
    // whether the third option is enabled, already checked and labelled with the number of
    // contacts.
    fileServices.view.setWindowOpen(true);
    selection = {3, 1, 4};
    Form69 d(g, services());
    auto *option = child<QRadioButton>(d, "Option3");
    EXPECT_TRUE(option->isChecked());
    EXPECT_EQ(option->text(), QStringLiteral("Save 3 selected contacts as"));
    show(d, "Text1");
    type(d, "Text1", QStringLiteral("Picked"));
    d.okButton()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The query asks for the exact calls and not just a count, so a copy of the whole current log
    // or of a wrong contact would be noticed.
    EXPECT_EQ(
        velorin::testing::Column(
            path, QStringLiteral("SELECT call FROM MainLog WHERE log_name = 'Picked' ORDER BY id")),
        (QStringList{"W1AW", "K1ABC", "JA1XYZ"}));
}

TEST_F(LogDialogs, SaveLogAsRefusalsWriteNothingAndCancelRestoresTheStyle)
{
    // The style is set to something other than Main's own All Fields, so the check after Cancel
    // can tell the style from before the dialog apart from one loaded out of a row.
    g.Log.setStyle(QStringLiteral("Contest Style"));
    fileServices.view.setWindowOpen(true);
    selection = {2, 77}; // 77 was deleted meanwhile
    Form69 d(g, services());
    show(d, "Text1");
    // The four cases refuse for different reasons: an empty name after trimming, a name in use
    // apart from its letter case, a name over 50 characters, and a missing contact. In the last,
    // contact 2 exists and 77 does not, and not even contact 2 is copied.
    const struct
    {
        QString name;
        const char *message;
    } cases[] = {
        {QStringLiteral("   "), "Please specify new log name."},
        {QStringLiteral("o'brien DX"), "Log name o'brien DX is already in use."},
        {QString(200, QLatin1Char('y')), "Log names can be at most 50 characters long."},
        {QStringLiteral("Gone"), "1 of the selected contacts no longer exist. Nothing was saved."},
    };
    for (const auto &c : cases) {
        messages.clear();
        type(d, "Text1", c.name);
        // A comment enables OK even without a name.
        QTest::keyClicks(child<QPlainTextEdit>(d, "Text2"), QStringLiteral("x"));
        d.okButton()->click();
        ASSERT_EQ(messages.size(), 1) << c.message;
        EXPECT_EQ(messages.first(), QLatin1String(c.message));
        EXPECT_TRUE(d.isVisible());
    }
    EXPECT_EQ(logs().size(), 3);
    EXPECT_EQ(Scalar(path, QStringLiteral("SELECT COUNT(*) FROM MainLog")).toInt(), 4);
    // Cancel comes after four refused saves in the same dialog, so none of them may have replaced
    // the style remembered on opening.
    d.cancelButton()->click();
    EXPECT_EQ(g.Log.logName(), QStringLiteral("Main"));
    EXPECT_EQ(g.Log.style(), QStringLiteral("Contest Style"));
    EXPECT_TRUE(switched.isEmpty());
    EXPECT_EQ(captions, 1);
}

TEST_F(LogDialogs, SaveLogAsFailingInTheMiddleLeavesNoPartialLog)
{
    // The trigger lets other contacts in and fails only at JA1XYZ, which makes the save break off
    // while it is copying Main. ABORT undoes just the failing statement in SQLite, so the rows
    // written before it have to be taken back by the save itself.
    ASSERT_TRUE(Exec(path, {QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON MainLog "
                                           "WHEN NEW.call = 'JA1XYZ' "
                                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END")}));
    Form69 d(g, services());
    show(d, "Text1");
    type(d, "Text1", QStringLiteral("Half"));
    d.okButton()->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("disk full")));
    EXPECT_TRUE(d.isVisible());
    // Neither the row in the log list nor any copied contact remains, and the dialog is still open
    // with Main as the current log.
    EXPECT_EQ(logs().size(), 3);
    EXPECT_EQ(contacts(QStringLiteral("Half")), 0);
    EXPECT_EQ(g.Log.logName(), QStringLiteral("Main"));
    EXPECT_TRUE(switched.isEmpty());
}

} // namespace
