/*
 * Drives the Find QSO dialog over a log window and its database, by calling its actions or by
 * sending key and mouse events, then checks the grid's ids, the stored rows, the boxes raised and
 * the state of the buttons. Controls are found by object name, so those names must match the
 * dialog's. A test inserts its contacts first, opens the log window next and touches the dialog
 * last, because the dialog takes its starting call from the window's current row. The answer to a
 * message box is set before the action that raises it.
 */
#include "main/logcompanions/findqso/findqso.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/tests/gridfixture.h"
#include "main/logwindow/tests/logwindowfixture.h"
#include "main/mainwindow/help/contexthelp.h"
#include "main/mainwindow/help/tests/popupcoverage.h"
#include "testsupport/combolist.h"
#include "testsupport/contextmenuround.h"
#include "testsupport/modalanswer.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace velorin;
using namespace velorin::testing;
using velorin::findqso::Dialog8;

namespace {

// Adds the dialog to the log window fixture. Tests share nothing but the helpers here; each starts
// with no dialog, and the first use of dialog() or control() creates it.
class FindQsoTest : public LogWindowTest
{
protected:
    qint64 add(const Contact &c) { return InsertContact(g.Log.path(), c); }
    LogGrid &grid() { return *window->grid(); }

    // The log window showing all contacts of its log, on `row`.
    void openLog(int row = -1)
    {
        logView.setAllContacts(true);
        open();
        // The query has to fill the grid before a row can be made current. With the default of -1
        // no row is chosen here.
        QString all;
        window->MakeQuery(g.Log.logName(), false, all);
        if (row >= 0)
            grid().setCurrentRow(row);
    }
    // Created and shown on first use, then the same object until find is reset. Settings the
    // dialog reads while opening therefore have to be in place before the first call, including a
    // call made through control() or setText().
    Dialog8 &dialog()
    {
        if (!find) {
            find = std::make_unique<Dialog8>(g, *window);
            find->show();
        }
        return *find;
    }
    // Gives null when no child has both this name and this type, which setText() uses to tell the
    // two kinds of box apart.
    template <typename T> T *control(const char *name)
    {
        return dialog().findChild<T *>(QLatin1String(name));
    }
    void setText(const char *box, const QString &text)
    {
        // A name that is no line edit is taken for an editable combo box. setEditText() changes
        // only the text and picks no entry of the list.
        if (auto *line = control<QLineEdit>(box))
            line->setText(text);
        else
            control<QComboBox>(box)->setEditText(text);
    }
    // The ids come in the grid's order, so comparing with a list checks the sorting as well as the
    // contents.
    QList<qint64> shown()
    {
        QList<qint64> out;
        for (int r = 0; r < grid().model().rowCount(); ++r)
            out << grid().model().idAt(r);
        return out;
    }
    // An id that is gone gives an empty map, so a later value() yields an invalid QVariant and the
    // comparison fails without a crash.
    QVariantMap row(qint64 id)
    {
        for (const QVariantMap &r : rows())
            if (r.value("id").toLongLong() == id)
                return r;
        return {};
    }
    QString found() { return control<QLabel>("Panel1")->text(); }

    void TearDown() override
    {
        // The dialog keeps references to the window and the globals, so it has to go before the
        // base class takes those down.
        find.reset();
        LogWindowTest::TearDown();
    }

    std::unique_ptr<Dialog8> find;
};

TEST_F(FindQsoTest, OpensOnTheCurrentCallAndMatchesWholeFirstPartOrAnywhere)
{
    const qint64 k1ab = add({"K1AB", "Main", "2024-01-01T10:00:00Z"});
    const qint64 k1abc = add({"K1ABC", "Main", "2024-01-02T10:00:00Z"});
    const qint64 wk1ab = add({"WK1AB", "Main", "2024-01-03T10:00:00Z"});
    // The same call in another log. The count of 3 and the results below leave it out: a search
    // stays within the open log.
    add({"K1AB", "Other", "2024-01-04T10:00:00Z"});
    openLog(0);
    EXPECT_EQ(control<QLineEdit>("Text1")->text(), "K1AB");
    EXPECT_TRUE(control<QRadioButton>("Option1")->isChecked());
    EXPECT_EQ(found(), "QSOs found: 3");

    dialog().Find();
    EXPECT_EQ(shown(), QList<qint64>{k1ab});
    // Find leaves the all-contacts state, which the log window demands before it opens this dialog
    // again.
    EXPECT_FALSE(logView.allContacts());
    EXPECT_EQ(found(), "QSOs found: 1");

    setText("Text1", "k1ab"); // letter case does not matter
    // As a first part, k1ab fits K1AB and K1ABC but not WK1AB; matched anywhere, it fits all
    // three.
    control<QRadioButton>("Option2")->setChecked(true);
    dialog().Find();
    EXPECT_EQ(shown(), (QList<qint64>{k1ab, k1abc}));
    control<QRadioButton>("Option3")->setChecked(true);
    dialog().Find();
    EXPECT_EQ(shown(), (QList<qint64>{k1ab, k1abc, wk1ab}));
    EXPECT_EQ(grid().currentId(), k1ab);

    // The call is required whatever else is filled.
    setText("Text1", "");
    dialog().Find();
    EXPECT_EQ(boxes.value(0), "Please enter callsign characters");
    // The refused search leaves the previous result in the grid.
    EXPECT_EQ(shown(), (QList<qint64>{k1ab, k1abc, wk1ab}));
}

TEST_F(FindQsoTest, AdvancedFieldsCountOnlyWhileTheirPanelIsOpen)
{
    const qint64 on20 = add({"K1AB", "Main", "2024-01-01T10:00:00Z", "20M"});
    const qint64 on40 = add({"K1AB", "Main", "2024-01-02T10:00:00Z", "40M"});
    exec(g.Log.path(), "UPDATE MainLog SET comment = ? WHERE id = ?", {"Met O'Brien", on40});
    g.Companions.keepSearchAdvanced(false);
    openLog(0);
    EXPECT_TRUE(control<QWidget>("Frame3")->isHidden());
    EXPECT_EQ(control<QComboBox>("Modetext")->itemText(0), "IGNORE");
    EXPECT_GT(control<QComboBox>("Modetext")->count(), 5); // the band plan's modes
    // Filled in while the panel is closed. Either value alone would leave only the 40M contact, so
    // finding both contacts shows that neither was used.
    setText("Combo6", "40M");
    setText("Text4", "o'brien");
    dialog().Find();
    EXPECT_EQ(shown(), (QList<qint64>{on20, on40}));

    dialog().ToggleAdvanced();
    // The open state is stored by the toggle itself, not when the dialog closes.
    EXPECT_TRUE(g.Companions.searchAdvanced());
    EXPECT_EQ(control<QPushButton>("Command4")->text(), "<<");
    dialog().Find();
    EXPECT_EQ(shown(), QList<qint64>{on40});
    setText("Text4", "");
    // The comment is cleared first, so the lower-case word alone empties the result: it is
    // searched for as a band, and no contact has that band.
    setText("Combo6", "ignore"); // only the exact skip word skips
    dialog().Find();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(found(), "QSOs found: 0");

    dialog().ToggleAdvanced();
    EXPECT_FALSE(g.Companions.searchAdvanced());
    EXPECT_EQ(control<QPushButton>("Command4")->text(), ">>");
}

TEST_F(FindQsoTest, TheCommentIsFoundInEitherCaseOfEveryAlphabetAndTakenLiterally)
{
    struct Case
    {
        const char *comment;
        const char *typed;
        bool found;
    };
    // Each comment is written to the same contact and then searched for with the typed text. The
    // characters ?, * and [ stand for themselves: b?reau does not find bureau, while [BUREAU] *
    // does find the bracketed text. Likewise % is plain text, so 0% D is found inside 100% direct.
    const Case cases[] = {
        {"Grüße aus MÜNCHEN", "münchen", true},
        {"OPERATØR ÅSE", "operatør åse", true},
        {"Éric à Genève", "ÉRIC À GENÈVE", true},
        {"ΚΑΛΗΜΕΡΑ", "καλημερα", true},
        {"QSL via [bureau] *", "[BUREAU] *", true},
        {"QSL via bureau", "b?reau", false},
        {"QSL via bureau", "bur*u", false},
        {"100% direct", "0% D", true},
        {"Grüße", "grusse", false},
    };
    g.Companions.keepSearchAdvanced(true);
    const qint64 noted = add({"K1AB", "Main", "2024-01-01T10:00:00Z"});
    const qint64 other = add({"K1AB", "Main", "2024-01-02T10:00:00Z"});
    // Matches the call but none of the typed comments, so a search that dropped the comment
    // condition would show this contact too.
    exec(g.Log.path(), "UPDATE MainLog SET comment = ? WHERE id = ?", {"nothing here", other});
    openLog(0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        exec(g.Log.path(), "UPDATE MainLog SET comment = ? WHERE id = ?",
             {QString::fromUtf8(c.comment), noted});
        setText("Text4", QString::fromUtf8(c.typed));
        QTest::mouseClick(control<QPushButton>("Command6"), Qt::LeftButton);
        EXPECT_EQ(shown(), c.found ? QList<qint64>{noted} : QList<qint64>{});
    }
}

TEST_F(FindQsoTest, AfterAndBeforeLeaveOutTheGivenDayAndABadDateSearchesNothing)
{
    // The contacts sit on the edges of 1 May: the last second before it, its first second, its
    // last minute, and the first second of 2 May. After 01-05-2020 leaves only the last of them,
    // before 01-05-2020 only the first.
    const qint64 april = add({"K1AB", "Main", "2020-04-30T23:59:59Z"});
    add({"K1AB", "Main", "2020-05-01T00:00:00Z"});
    add({"K1AB", "Main", "2020-05-01T23:59:00Z"});
    const qint64 may2 = add({"K1AB", "Main", "2020-05-02T00:00:00Z"});
    g.Companions.keepSearchAdvanced(true);
    openLog(0);
    // A refused date still gives the current row the found-row highlight.
    setText("Text2", "1-13-2020");
    dialog().Find();
    EXPECT_EQ(boxes.value(0), "Please check before/after date (dd-mm-yyyy).");
    // Month 13 is refused before any query runs, so all four contacts are still shown.
    EXPECT_EQ(shown().size(), 4);
    const QPalette look = grid().view()->palette();
    EXPECT_EQ(look.color(QPalette::Highlight), QColor(227, 227, 227));
    EXPECT_EQ(look.color(QPalette::HighlightedText), QColor(Qt::black));
    // Emptied so that value(0) further down is the box of the second refusal, not this one.
    boxes.clear();

    setText("Text2", "01-05-2020");
    dialog().Find();
    EXPECT_EQ(shown(), QList<qint64>{may2});
    setText("Text2", "");
    setText("Text3", "01-05-2020");
    dialog().Find();
    EXPECT_EQ(shown(), QList<qint64>{april});

    setText("Text3", "31-02-2020");
    dialog().Find();
    EXPECT_EQ(boxes.value(0), "Please check before/after date (dd-mm-yyyy).");
    EXPECT_EQ(shown(), QList<qint64>{april}); // the grid keeps its contacts
}

// The program's own box for a refused date waits for the operator under the
// normal pointer, though the search that refuses it holds the busy one.
TEST_F(FindQsoTest, TheRefusedDateBoxShowsTheNormalPointer)
{
    add({"K1AB", "Main", "2020-05-01T00:00:00Z"});
    g.Companions.keepSearchAdvanced(true);
    // The changed services have to be handed to open(), so this test opens the window itself
    // instead of through openLog().
    TestLogWindowServices s = services();
    s.on.messageBox = nullptr; // the program's own box
    logView.setAllContacts(true);
    open(std::move(s));
    setText("Text2", "1-13-2020");
    // Stays empty unless the box really appeared, so a pointer that was never read cannot pass for
    // the arrow.
    std::optional<int> shape;
    QString told;
    // Set up before the click, because the box runs its own event loop inside it. The handler
    // reads the pointer while the box is up, then presses OK, which lets the click return.
    const ModalAnswer<QMessageBox> answer([&](QMessageBox &box) {
        shape = QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape())
                                               : int(Qt::ArrowCursor);
        told = box.text();
        box.button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(control<QPushButton>("Command6"), Qt::LeftButton);
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(told, "Please check before/after date (dd-mm-yyyy).");
    ASSERT_TRUE(shape);
    EXPECT_EQ(*shape, int(Qt::ArrowCursor));
    // Null means that each override set during the search was taken back. One left over would keep
    // its shape over the whole application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FindQsoTest, AnEmptiedQslBoxFindsEmptyAndMissingFlags)
{
    const qint64 yes = add({"K1AB", "Main", "2024-01-01T10:00:00Z", "20M", "CW", "", 291, "Y"});
    const qint64 null = add({"K1AB", "Main", "2024-01-02T10:00:00Z", "20M", "CW", "", 291, ""});
    const qint64 empty = add({"K1AB", "Main", "2024-01-03T10:00:00Z"});
    // A contact added without a flag is stored with N, so the empty text has to be written here by
    // hand.
    exec(g.Log.path(), "UPDATE MainLog SET qsl_sent = '' WHERE id = ?", {empty});
    g.Companions.keepSearchAdvanced(true);
    openLog(0);
    EXPECT_EQ(control<QComboBox>("Combo4")->currentText(), "I");
    dialog().Find();
    EXPECT_EQ(shown(), (QList<qint64>{yes, null, empty}));
    setText("Combo4", "");
    dialog().Find();
    EXPECT_EQ(shown(), (QList<qint64>{null, empty}));
    setText("Combo4", "y");
    dialog().Find();
    EXPECT_EQ(shown(), QList<qint64>{yes});
}

TEST_F(FindQsoTest, NextAndPreviousStepThroughTheFoundContacts)
{
    const qint64 a = add({"K1AB", "Main", "2024-01-01T10:00:00Z"});
    const qint64 b = add({"K1AB", "Main", "2024-01-02T10:00:00Z"});
    const qint64 c = add({"K1AB", "Main", "2024-01-03T10:00:00Z"});
    add({"W1AW", "Main", "2024-01-04T10:00:00Z"});
    openLog(0);
    auto *next = control<QPushButton>("Command2");
    auto *previous = control<QPushButton>("Command7");
    EXPECT_TRUE(next->isEnabled());
    EXPECT_FALSE(previous->isEnabled());
    // A widget has the focus only while its window is the active one, and the focus of the call
    // box is checked below.
    QApplication::setActiveWindow(&dialog());

    dialog().Find();
    EXPECT_EQ(grid().currentId(), a);
    EXPECT_TRUE(next->isEnabled());
    EXPECT_FALSE(previous->isEnabled());
    // From a, one step reaches b and a second reaches c, where Next turns off on arrival. Previous
    // behaves differently on the way back: it stays on at a, and one more click, which moves
    // nothing, turns it off.
    dialog().Next();
    EXPECT_EQ(grid().currentId(), b);
    EXPECT_TRUE(previous->isEnabled());
    dialog().Next();
    EXPECT_EQ(grid().currentId(), c);
    EXPECT_FALSE(next->isEnabled());
    auto *call = control<QLineEdit>("Text1");
    // A step returns the focus to the call box with its text selected, so the next call can be
    // typed straight over it.
    EXPECT_TRUE(call->hasFocus());
    EXPECT_EQ(call->selectedText(), "K1AB");
    // Called directly, since a disabled button takes no click. The grid stays on the last contact.
    dialog().Next(); // already on the last
    EXPECT_EQ(grid().currentId(), c);

    dialog().Previous();
    dialog().Previous();
    EXPECT_EQ(grid().currentId(), a);
    EXPECT_TRUE(previous->isEnabled()); // the next click only turns it off
    EXPECT_TRUE(next->isEnabled());
    dialog().Previous();
    EXPECT_EQ(grid().currentId(), a);
    EXPECT_FALSE(previous->isEnabled());

    call->setText("K1ABC"); // a changed call: the steps are over
    EXPECT_FALSE(next->isEnabled());
}

TEST_F(FindQsoTest, EnterOnAFocusedButtonPressesThatButton)
{
    const qint64 a = add({"K1AB", "Main", "2024-01-01T10:00:00Z"});
    const qint64 b = add({"K1AB", "Main", "2024-01-02T10:00:00Z"});
    openLog(0);
    dialog().activateWindow();
    // Key handling here depends on the focus, so the test stops at once if the window does not
    // become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog()));
    auto *call = control<QLineEdit>("Text1");
    call->setFocus();
    // Enter in the call box is Find's.
    QTest::keyClick(call, Qt::Key_Return);
    EXPECT_EQ(grid().currentId(), a);
    auto *next = control<QPushButton>("Command2");
    next->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(next->hasFocus());
    // Had Enter gone to Find instead, the grid would be back on a; standing on b shows that Next
    // was pressed.
    QTest::keyClick(next, Qt::Key_Return);
    EXPECT_EQ(grid().currentId(), b);
    // Back in the box Enter is Find's again.
    call->setFocus(Qt::TabFocusReason);
    // The grid stands on b, and Find starts again at the first match, so a return to a can only
    // come from Find.
    QTest::keyClick(call, Qt::Key_Return);
    EXPECT_EQ(grid().currentId(), a);
}

// Enter typed into any box of the dialog, a box with a list included, is
// Find's, and the box keeps the text as typed.
TEST_F(FindQsoTest, EnterInEveryBoxFindsWithTheTextAsTyped)
{
    const qint64 on20 = add({"K1AB", "Main", "2024-01-01T10:00:00Z", "20M"});
    const qint64 on40 = add({"K1AB", "Main", "2024-01-02T10:00:00Z", "40M"});
    add({"W1AW", "Main", "2024-01-03T10:00:00Z", "40M"});
    exec(g.Log.path(), "UPDATE MainLog SET qsl_sent = 'Y' WHERE id = ?", {on20});
    struct Case
    {
        const char *box;
        const char *typed;
        QList<qint64> found;
    };
    const Case cases[] = {
        {"Combo6", "40m", {on40}},
        {"Combo6", "ignore", {}},
        {"Combo4", "y", {on20}},
        {"Combo5", "I", {on20, on40}},
        {"Modetext", "IGNORE", {on20, on40}},
        {"Combo3", "IGNORE", {on20, on40}},
        {"Combo1", "Y", {on20, on40}},
        {"Text4", "", {on20, on40}},
    };
    g.Companions.keepSearchAdvanced(true);
    openLog(0);
    dialog().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog()));
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        // A filter on a call that no contact has empties the grid before each case, so the rows
        // seen afterwards can only come from this case's Enter.
        grid().setNextQueryFilter({{"call", QueryCondition::Op::Equal, {"none"}}});
        QString all = QStringLiteral("*");
        window->MakeQuery(g.Log.logName(), false, all);
        ASSERT_TRUE(shown().isEmpty());
        QWidget *box = control<QWidget>(c.box);
        QLineEdit *edit = qobject_cast<QLineEdit *>(box);
        // Typing in a combo box happens in its inner line edit, so focus and keys go there.
        if (auto *list = qobject_cast<QComboBox *>(box))
            edit = list->lineEdit();
        edit->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(edit->hasFocus());
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QLatin1String(c.typed));
        QTest::keyClick(edit, Qt::Key_Return);
        // A completion from the list would turn the typed 40m into an entry's spelling; the text
        // has to stay as the keys made it.
        EXPECT_EQ(edit->text(), QLatin1String(c.typed));
        EXPECT_EQ(shown(), c.found);
        // These two boxes are the ones whose cases narrow the search. Back on their skip words,
        // they cannot affect the next case.
        setText("Combo6", "IGNORE");
        setText("Combo4", "I");
    }
}

TEST_F(FindQsoTest, TheStampGoesOnTheCurrentContactAndBlankBoxesKeepTheFlags)
{
    // Both flags start as Y, so a blank box that overwrote its field would be noticed.
    const qint64 a = add({"K1AB", "Main", "2024-01-01T10:00:00Z", "20M", "CW", "", 291, "Y", "Y"});
    const qint64 b = add({"K1AB", "Main", "2024-01-02T10:00:00Z"});
    // Two columns that the stamp does not cover, filled in to show that the update leaves its
    // neighbours alone.
    exec(g.Log.path(),
         "UPDATE MainLog SET qsl_sent_date = '2024-02-01', qsl_sent_via = 'B' WHERE id = ?", {a});
    openLog(0);
    dialog().Find();
    ASSERT_EQ(grid().currentId(), a);
    // The box opens on a single blank, not on empty text. WriteQslStamp trims it, so it still
    // counts as blank and the flag is kept.
    EXPECT_EQ(control<QComboBox>("Combo1")->currentText(), " ");

    // Untouched boxes: only the export mark is written.
    dialog().Save();
    QVariantMap r = row(a);
    EXPECT_EQ(r.value("qsl_sent"), "Y");
    EXPECT_EQ(r.value("qsl_received"), "Y");
    EXPECT_EQ(r.value("export_flag"), "True");
    EXPECT_EQ(r.value("qsl_sent_date"), "2024-02-01");
    EXPECT_EQ(r.value("qsl_sent_via"), "B");

    // Typing is upper-cased and is no choice.
    auto *sent = control<QComboBox>("Combo1");
    sent->lineEdit()->clear();
    QTest::keyClicks(sent->lineEdit(), "r");
    EXPECT_EQ(sent->currentText(), "R");
    EXPECT_FALSE(dialog().qslChanged());

    dialog().SetPN();
    EXPECT_TRUE(dialog().qslChanged());
    dialog().Next();
    EXPECT_FALSE(dialog().qslChanged()); // a step drops the pending question, not the stamp
    // The step itself wrote nothing: N is what the contact was added with.
    EXPECT_EQ(row(b).value("qsl_sent"), "N");
    dialog().Save();
    // The P chosen while a was current is still in the box and lands on b, the current contact at
    // the time of Save. The untouched received box leaves that flag at N.
    EXPECT_EQ(row(b).value("qsl_sent"), "P");
    EXPECT_EQ(row(b).value("qsl_received"), "N");
    EXPECT_EQ(row(b).value("export_flag"), "True");
    EXPECT_EQ(row(a).value("qsl_sent"), "Y");
    EXPECT_EQ(grid().currentId(), b);

    // A contact deleted meanwhile takes nothing and nothing else does.
    exec(g.Log.path(), "DELETE FROM MainLog WHERE id = ?", {b});
    dialog().SetPN();
    // The update matches no row now. The remaining contact is checked because a stamp must not
    // slide to a neighbour when its target is gone.
    dialog().Save();
    EXPECT_EQ(rows().size(), 1);
    EXPECT_EQ(row(a).value("qsl_sent"), "Y");
}

// Only a choice from a list is a stamp to ask about: a value typed into a
// box and left by a click on Done is none, whichever item it matches.
TEST_F(FindQsoTest, AValueTypedAndLeftIsNoChoiceOfTheList)
{
    const qint64 id = add({"K1AB", "Main", "2024-01-01T10:00:00Z", "20M", "CW", "", 291, "Y", "Y"});
    openLog(0);
    QApplication::setActiveWindow(&dialog());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog()));
    for (const char *box : {"Combo1", "Combo2"}) {
        auto *list = control<QComboBox>(box);
        list->lineEdit()->setFocus();
        // The box opens on a blank, which is removed so that the typed letter is its whole text.
        list->lineEdit()->clear();
        // Sent as key events, so the letter takes the same way as an operator's typing,
        // upper-casing included. Setting the text from code would not show that typing leaves
        // qslChanged() false.
        QTest::keyClicks(list->lineEdit(), "n");
        ASSERT_EQ(list->currentText(), "N");
    }
    EXPECT_FALSE(dialog().qslChanged());
    boxes.clear();
    QTest::mouseClick(control<QPushButton>("OKButton"), Qt::LeftButton);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_FALSE(dialog().isVisible());
    // The N left in each box was dropped on closing, so the contact keeps both its Y flags.
    EXPECT_EQ(row(id).value("qsl_sent"), "Y");
    EXPECT_EQ(row(id).value("qsl_received"), "Y");
}

TEST_F(FindQsoTest, DoneAsksAboutAnUnwrittenStampWithThreeAnswers)
{
    struct Case
    {
        int answer;
        bool staysOpen;
        const char *written;
    };
    // All rounds start from a contact with N and a pending P. Cancel keeps the dialog and writes
    // nothing, No closes and leaves N, Yes writes P and closes.
    for (const Case &k : {Case{QMessageBox::Cancel, true, "N"}, Case{QMessageBox::No, false, "N"},
                          Case{QMessageBox::Yes, false, "P"}}) {
        SCOPED_TRACE(k.answer);
        // The dialog goes before the window it refers to. The rows are then emptied, so each
        // answer meets one fresh contact.
        find.reset();
        window.reset();
        exec(g.Log.path(), "DELETE FROM MainLog");
        const qint64 id = add({"K1AB", "Main", "2024-01-01T10:00:00Z"});
        openLog(0);
        boxes.clear();
        // Set before Done(), because the question is asked and answered inside that call.
        boxAnswer = k.answer;
        dialog().SetPN();
        dialog().Done();
        EXPECT_EQ(boxes, QStringList{"Save QSL/Export settings?"});
        EXPECT_EQ(dialog().isVisible(), k.staysOpen);
        EXPECT_EQ(row(id).value("qsl_sent"), k.written);
        if (k.staysOpen) {
            // After Cancel the stamp is still pending and still in its box, so Done can ask again.
            EXPECT_TRUE(dialog().qslChanged());
            EXPECT_EQ(control<QComboBox>("Combo1")->currentText(), "P");
        }
    }
    // Nothing pending: Done closes without a question.
    find.reset();
    boxes.clear();
    dialog().Done();
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_FALSE(dialog().isVisible());
}

TEST_F(FindQsoTest, ClosingKeepsThePlaceAndEscapeIsDone)
{
    add({"K1AB", "Main", "2024-01-01T10:00:00Z"});
    g.places().keepCorner(PlacedWindow::Search, 0, 0);
    g.MainWindowHeight = 9000;
    g.MainWindowWidth = 15000;
    openLog(0);
    // Only the corner is moved; the size stays as the dialog chose it.
    dialog().setGeometry(QRect(QPoint(40, 60), dialog().size()));
    dialog().SetPN();
    // With No the dialog closes without writing, so the test is left with the question and the
    // stored place to check.
    boxAnswer = QMessageBox::No;
    QTest::keyClick(&dialog(), Qt::Key_Escape);
    EXPECT_EQ(boxes, QStringList{"Save QSL/Export settings?"});
    EXPECT_FALSE(dialog().isVisible());
    // Places are stored at 15 units to the pixel: 40 pixels from the left become 600, and 60 from
    // the top become 900.
    EXPECT_EQ(g.places().of(PlacedWindow::Search).left, 40 * 15);
    EXPECT_EQ(g.places().of(PlacedWindow::Search).top, 60 * 15);
    // Five openings in a row: the window stays where it was left, whatever
    // frame the desktop puts around it.
    for (int i = 0; i < 5; ++i) {
        find.reset();
        // geometry() leaves the window frame out. If closing stored the frame's corner and opening
        // took it for the inner one, the window would creep by the frame's thickness each time;
        // several rounds make such a drift visible.
        EXPECT_EQ(dialog().geometry().topLeft(), QPoint(40, 60)) << i;
        dialog().Done();
    }
}

TEST_F(FindQsoTest, AltCChoosesTheCallTextAndAFocusChoosesItsStart)
{
    add({"K1AB", "Main", "2024-01-01T10:00:00Z"});
    openLog(0);
    // Longer than the 20 characters a plain focus selects, so the whole text and its start can be
    // told apart.
    const QString longText = QString(30, QChar('K'));
    auto *call = control<QLineEdit>("Text1");
    call->setText(longText);
    control<QPushButton>("OKButton")->setFocus();
    QApplication::setActiveWindow(&dialog());
    QTest::keyClick(&dialog(), Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(call->hasFocus());
    // The selection may be applied only after the focus has arrived, so it is waited for instead
    // of read at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return call->selectedText() == longText; }));

    // The focus has to leave the box first: setting it on a widget that already has it sends no
    // new focus event.
    control<QPushButton>("OKButton")->setFocus();
    call->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([&] { return call->selectedText().size() == 20; }));

    // A click on the caption brings the focus with the same start chosen.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog()));
    control<QPushButton>("OKButton")->setFocus();
    QCoreApplication::processEvents(); // the activation's own choice of the text
    // Clears the selection left from before, so the 20 characters seen next must come from the
    // click.
    call->deselect();
    QTest::mouseClick(control<QLabel>("Label1"), Qt::LeftButton);
    EXPECT_TRUE(call->hasFocus());
    EXPECT_TRUE(QTest::qWaitFor([&] { return call->selectedText() == longText.left(20); }));
}

// Only a left click on the caption brings the focus to the call box; the
// other buttons leave it where it is.
TEST_F(FindQsoTest, OnlyTheLeftButtonOnTheCaptionFocusesTheCall)
{
    add({"K1AB", "Main", "2024-01-01T10:00:00Z"});
    openLog(0);
    QApplication::setActiveWindow(&dialog());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog()));
    auto *call = control<QLineEdit>("Text1");
    auto *done = control<QPushButton>("OKButton");
    auto *caption = control<QLabel>("Label1");
    for (const Qt::MouseButton button : kOtherMouseButtons) {
        SCOPED_TRACE(button);
        // Put back for each button, so a focus moved by one of them does not carry over into the
        // next check.
        done->setFocus();
        QTest::mouseClick(caption, button);
        // A double click is sent too, since it reaches the label as an event of its own kind.
        QTest::mouseDClick(caption, button);
        EXPECT_TRUE(done->hasFocus());
        EXPECT_FALSE(call->hasFocus());
    }
    // Shows that the caption does react to a click at this spot, without which the checks in the
    // loop would prove nothing.
    QTest::mouseClick(caption, Qt::LeftButton);
    EXPECT_TRUE(call->hasFocus());
}

// A context menu opened over the call box and closed again is no entry: the
// call typed so far is not selected, so the next key adds to it.
TEST_F(FindQsoTest, AContextMenuOverTheCallKeepsTheCaret)
{
    add({"K1AB", "Main", "2024-01-01T10:00:00Z"});
    openLog(0);
    QApplication::setActiveWindow(&dialog());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog()));
    auto *call = control<QLineEdit>("Text1");
    // The box opens on the current contact's call, which would otherwise stand in front of the
    // typed text.
    call->clear();
    // K1AB is typed before the menu and C after it. If the returning focus selected the text, the
    // C would replace it and the result would be C alone.
    EXPECT_EQ(
        velorin::testing::TypedAcrossContextMenu(call, QStringLiteral("K1AB"), QStringLiteral("C")),
        QStringLiteral("K1ABC"));
}

TEST_F(FindQsoTest, TheLogWindowsKeyOpensItModallyAndTheGridKeepsTheFoundContacts)
{
    const qint64 a = add({"K1AB", "Main", "2024-01-01T10:00:00Z"});
    add({"W1AW", "Main", "2024-01-02T10:00:00Z"});
    TestLogWindowServices s = services();
    // Connects the log window's request for a window by name to the real opening function; any
    // other name is answered with false.
    s.on.openWindow = [this](const QString &name, const QString &) {
        return name == "FindQSO" && findqso::ShowFindQso(g, *window);
    };
    logView.setAllContacts(true);
    open(std::move(s));
    QString all;
    window->MakeQuery(g.Log.logName(), false, all);
    grid().setCurrentRow(0);
    bool shownModal = false;
    // Set up before LogFindQSO(), which does not return until the modal dialog closes. The search
    // and the closing therefore happen inside this handler.
    const velorin::testing::ModalAnswer<Dialog8> answer([&](Dialog8 &shown) {
        Dialog8 *d = &shown;
        shownModal = true;
        d->Find();
        d->Done();
    });
    window->LogFindQSO();
    EXPECT_TRUE(shownModal);
    // Read after the dialog has closed: the narrowed query belongs to the grid and outlives the
    // dialog.
    EXPECT_EQ(shown(), QList<qint64>{a});
    EXPECT_FALSE(logView.allContacts());
    EXPECT_FALSE(grid().showsSelected());

    // Not on all contacts: refused before the dialog.
    boxes.clear();
    // The search above turned all contacts off, and that is what gets this second call refused. No
    // handler is waiting for a dialog here.
    window->LogFindQSO();
    EXPECT_EQ(boxes, QStringList{"Please select All Contacts before searching."});
}

} // namespace

// Every control the operator sets has its pop-up text, the open dialog's own.
TEST_F(FindQsoTest, EveryControlHasItsPopupText)
{
    add({"K1AB", "Main", "2024-01-01T10:00:00Z"});
    openLog(0);
    const PopupTexts texts = PopupTexts::fromFile(PopupTextPath(QString()));
    // Checked in both directions: first for controls that have no text, then for topics in the
    // help file that match no control of the dialog.
    const QStringList missing = velorin::testing::ControlsWithoutPopupText(dialog(), texts);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
    QFile file(QStringLiteral(":/help/VelorinText.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(
        velorin::testing::PopupTopicsWithoutControl(dialog(), QString::fromUtf8(file.readAll())),
        QStringList());
    // One box followed to the end: what the control itself holds is the text listed under this
    // dialog and this name.
    EXPECT_EQ(control<QLineEdit>("Text2")->whatsThis(),
              texts.text(QStringLiteral("Dialog8"), QStringLiteral("Text2")));
}

// A choice from either list, the box's current item too, shows that value
// and is the stamp Done offers to write.
TEST_F(FindQsoTest, AChoiceFromTheListIsTheStampDoneWrites)
{
    struct Case
    {
        const char *box;
        int item;
        const char *field;
        const char *value;
    };
    for (const Case &k :
         {Case{"Combo1", 0, "qsl_sent", "Y"}, Case{"Combo1", 2, "qsl_sent", "P"},
          Case{"Combo2", 0, "qsl_received", "Y"}, Case{"Combo2", 3, "qsl_received", "I"}}) {
        SCOPED_TRACE(std::string(k.box) + " " + k.value);
        find.reset();
        window.reset();
        exec(g.Log.path(), "DELETE FROM MainLog");
        // Both flags start as N, so each value chosen in the table differs from the stored one and
        // a missing write shows up.
        const qint64 id =
            add({"K1AB", "Main", "2024-01-01T10:00:00Z", "20M", "CW", "", 291, "N", "N"});
        openLog(0);
        auto *list = control<QComboBox>(k.box);
        ASSERT_EQ(list->currentText(), " ");
        list->showPopup();
        QAbstractItemView *view = list->view();
        // The list opens and closes through the event loop, so both are waited for, for up to ten
        // seconds.
        ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }, 10000));
        const QModelIndex item = view->model()->index(k.item, 0);
        // The entry is scrolled into view first, so that its rectangle lies inside the viewport
        // and its centre can be clicked.
        view->scrollTo(item);
        const QRect at = view->visualRect(item);
        // Item views take their mouse events on the viewport, so the click goes there and not to
        // the view.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at.center());
        ASSERT_TRUE(QTest::qWaitFor([view] { return !view->isVisible(); }, 10000));
        EXPECT_EQ(list->currentText(), k.value);
        EXPECT_TRUE(dialog().qslChanged());
        boxes.clear();
        boxAnswer = QMessageBox::Yes;
        QTest::mouseClick(control<QPushButton>("OKButton"), Qt::LeftButton);
        EXPECT_EQ(boxes, QStringList{"Save QSL/Export settings?"});
        EXPECT_FALSE(dialog().isVisible());
        // Yes in the box sends the choice the whole way, from the clicked entry to the contact's
        // row.
        EXPECT_EQ(row(id).value(k.field), k.value);
    }
}

// Any button but the left one on an entry of either list leaves the list
// open and offers no stamp.
TEST_F(FindQsoTest, OnlyTheLeftButtonChoosesAStamp)
{
    add({"K1AB", "Main", "2024-01-01T10:00:00Z", "20M", "CW", "", 291, "N", "N"});
    openLog(0);
    for (const char *name : {"Combo1", "Combo2"}) {
        SCOPED_TRACE(name);
        auto *list = control<QComboBox>(name);
        ASSERT_TRUE(OpenComboList(list));
        for (const Qt::MouseButton button : kOtherMouseButtons) {
            SCOPED_TRACE(button);
            ClickComboListEntry(list, 0, button);
            // The list is still open after each wrong button, so the next one can be tried on the
            // same entry without opening it again.
            EXPECT_TRUE(ComboListShown(list));
            EXPECT_EQ(list->currentText(), " ");
            EXPECT_FALSE(dialog().qslChanged());
        }
        list->hidePopup();
    }
    // The same kind of entry clicked with the left button closes the list and makes the choice,
    // which shows that the clicks in the loop did reach an entry.
    auto *sent = control<QComboBox>("Combo1");
    ASSERT_TRUE(OpenComboList(sent));
    ClickComboListEntry(sent, 0, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([sent] { return !ComboListShown(sent); }, 10000));
    EXPECT_EQ(sent->currentText(), "Y");
    EXPECT_TRUE(dialog().qslChanged());
}

TEST_F(FindQsoTest, TheCloseBoxAsksNothingAndDropsAnUnwrittenStamp)
{
    const qint64 id = add({"K1AB", "Main", "2024-01-01T10:00:00Z", "20M", "CW", "", 291, "Y", "Y"});
    openLog(0);
    dialog().SetPN();
    ASSERT_TRUE(dialog().qslChanged());
    boxes.clear();
    // With Yes ready as the answer, a question would write P. The Y found in the row afterwards
    // confirms that none was asked.
    boxAnswer = QMessageBox::Yes;
    // What the window system's close box sends.
    QCloseEvent close;
    // sendEvent() runs the handler before it returns, so the outcome can be checked straight away.
    QCoreApplication::sendEvent(&dialog(), &close);
    EXPECT_TRUE(close.isAccepted());
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(row(id).value("qsl_sent"), "Y");
    EXPECT_EQ(row(id).value("qsl_received"), "Y");
}
