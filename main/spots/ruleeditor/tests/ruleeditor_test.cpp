/*
 * Runs the rule editor, Form11, as an operator would: tick conditions and actions, click the links
 * in the description, answer the dialogs, press OK or Cancel, then compare the response table with
 * what was entered. Hooks on the editor stand in for its message boxes and value dialogs, so most
 * tests run without a nested modal loop; the tests on held keys leave some of the real boxes in
 * place. A link is there to click only once its condition or action is ticked, so ticking comes
 * before clicking in each test.
 */
#include "editorfixture.h"

#include "main/core/widgets/heldkeys.h"
#include "main/spots/ruleeditor/actiondialogs.h"
#include "main/spots/ruleeditor/entitystatusdialogs.h"
#include "main/spots/ruleeditor/ruleeditor.h"
#include "testsupport/heldkey.h"
#include "testsupport/modalanswer.h"
#include "testsupport/screencentre.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

using namespace velorin::spots::ruleeditor;

namespace {

// The number is the list row and also the digit of the column, so "condition:12" belongs to row
// 12, Used12 and Condition12.
QString Condition(int i)
{
    return QStringLiteral("condition:%1").arg(i);
}
QString Action(int i)
{
    return QStringLiteral("action:%1").arg(i);
}

// Changes the check state directly, without a mouse click or a change of the current row. The
// description follows it at once.
void Tick(QListWidget *list, int row, bool on = true)
{
    list->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void SelectFolder(QDialog &d, const QString &name)
{
    d.show(); // the dialog picks the spot manager's folder when it shows
    auto *tree = Child<QTreeWidget>(d, "TreeV");
    // Folders may be nested, hence the recursive search. A failed ASSERT leaves just this helper;
    // the caller goes on to press OK.
    const auto found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty()) << name.toStdString();
    tree->setCurrentItem(found.first());
}

} // namespace

// Each test sets `rule` and calls open(), which may be repeated: the database and the message list
// last for the whole test while the editors come and go.
class Form11Test : public EditorFixture
{
protected:
    // The rule the next open() shows.
    RuleToEdit rule{.isNew = false, .name = QStringLiteral("New Rule #1")};

    // The hooks are set between construction and show(), so the window is already wired when it
    // first appears. They capture the fixture, which outlives the editor held by the test.
    std::unique_ptr<Form11> open()
    {
        auto f = std::make_unique<Form11>(g, spotList(), rule);
        f->message = [this](const QString &text) { messages << text; };
        // The question goes into the same list as the messages and is answered with yes, so a test
        // sees in one place all that was told or asked.
        f->confirm = [this](const QString &text) {
            messages << text;
            return true;
        };
        // The priority is handed over as " 0", with a leading blank. Any other text gets "100",
        // the dialog's Cancel, so a stored 7 also proves the form of the value passed in.
        f->spotDialogs.priority = [](QWidget *, const QString &v) {
            return v == u" 0"_qs ? u"7"_qs : u"100"_qs;
        };
        f->spotDialogs.mode = [](QWidget *, const QString &) { return u"CW"_qs; };
        f->spotDialogs.band = [](QWidget *, const QString &) { return u"/20/15/"_qs; };
        f->spotDialogs.distance = [](QWidget *, const QString &) { return u">5000"_qs; };
        f->show();
        return f;
    }

    // Clicks a link; the dialog it opens is answered by `answer`.
    void click(Form11 &f, const QString &href, std::function<void(QDialog &)> answer)
    {
        QString opened;
        // The hook refers to locals of this call and stays set afterwards. Click the next link
        // through click() too, or give showModal a new function first.
        f.showModal = [&](QDialog &d) {
            opened = d.objectName();
            // While a value dialog is up the description must be disabled, so that no second link
            // can be opened behind it.
            EXPECT_FALSE(Child<QTextBrowser>(f, "RuleText")->isEnabled());
            answer(d);
        };
        // Fails when the link is absent, for example because its row was not ticked.
        ASSERT_TRUE(ClickLink(Child<QTextBrowser>(f, "RuleText"), href)) << href.toStdString();
    }

    QString description(Form11 &f) { return Child<QTextBrowser>(f, "RuleText")->toPlainText(); }

    // Grows over all editors a test opens; nothing here clears it.
    QStringList messages;
};

// Takes one rule through every kind of value and then checks the stored columns. With all 14
// conditions and 15 actions ticked, a value written to the wrong column shows up as a mismatch.
TEST_F(Form11Test, NewRuleBuiltByClickingEveryValue)
{
    // The editor before opened a rule with every announcement value set: a
    // new rule must not inherit them.
    rule.isNew = true;
    rule.name = QStringLiteral("New Rule #4");
    auto f = open();
    EXPECT_EQ(f->windowTitle(), u"New Notify Rule"_qs);
    EXPECT_EQ(Child<QLineEdit>(*f, "Text1")->text(), u"New Rule #4"_qs);
    auto *ok = Child<QPushButton>(*f, "Command1");
    // OK starts disabled and is enabled once something is ticked. Whether the rule is complete is
    // checked when OK is pressed, not by this state.
    EXPECT_FALSE(ok->isEnabled());
    auto *conditions = Child<QListWidget>(*f, "List1");
    auto *actions = Child<QListWidget>(*f, "List2");
    ASSERT_EQ(conditions->count(), 14);
    ASSERT_EQ(actions->count(), 15);
    EXPECT_EQ(conditions->item(13)->text(), u"Where the Spotter distance (km) is a distance"_qs);
    for (int i = 0; i < 14; ++i)
        Tick(conditions, i);
    EXPECT_TRUE(ok->isEnabled());
    for (int i = 0; i < 15; ++i)
        Tick(actions, i);

    // Makes an answer that fills one box and presses OK. The box name and value are captured by
    // copy because the answer runs after this call has returned.
    auto text = [](const char *box, QString value) {
        return [box, value](QDialog &d) {
            SetText(d, box, value);
            LeaveDialog(d, Leave::Ok);
        };
    };
    // Clicks the named buttons in the order given, then OK, whose object name differs between
    // dialogs.
    auto buttons = [](QStringList names, const char *ok = "Command1") {
        return [names, ok](QDialog &d) {
            for (const QString &n : names)
                Child(d, n.toLatin1().constData())->click();
            LeaveDialog(d, Leave::Ok, ok);
        };
    };
    click(*f, Condition(0), text("Text1", u"VP8*"_qs));
    // Each end of the range takes three boxes. The middle one is filled up with zeros on the
    // right: "7", "0", "00" gives 7.000.00, and "7", "3", "" gives 7.300.00, the empty last box
    // counting as "00".
    click(*f, Condition(1), [](QDialog &d) {
        const char *boxes[] = {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6"};
        const char *values[] = {"7", "0", "00", "7", "3", ""};
        for (int i = 0; i < 6; ++i)
            SetText(d, boxes[i], QLatin1String(values[i]));
        LeaveDialog(d, Leave::Ok);
    });
    click(*f, Condition(2), text("Text1", u"IOTA <b>&"_qs));
    // A span over midnight is valid and keeps the order typed: "between 2200 and 0600 UTC".
    click(*f, Condition(3), [](QDialog &d) {
        SetText(d, "Text1", u"2200"_qs);
        SetText(d, "Text2", u"0600"_qs);
        LeaveDialog(d, Leave::Ok);
    });
    click(*f, Condition(4), text("Text1", u"W1AW"_qs));
    click(*f, Condition(5), buttons({u"Option3"_qs}));
    click(*f, Condition(6), [](QDialog &d) {
        auto *grid = Child<QTableWidget>(d, "Grid1");
        EXPECT_EQ(grid->currentRow(), 0); // Austria, first in country order
        // Sorted by country the rows are Austria, Canada, Sardinia, United States, so row 3 is the
        // one stored as "291: United States".
        grid->setCurrentCell(3, 0);
        LeaveDialog(d, Leave::Ok);
    });
    // Several ticked boxes are joined with a slash, here to "NA/EU"; a single one, as for
    // condition 11 below, stands alone as "AS".
    click(*f, Condition(7), buttons({u"Check1"_qs, u"Check3"_qs}));
    click(*f, Condition(8), buttons({u"Option4"_qs}));
    // Two choices make up one answer, stored as "Confirmed" with WorkedKey "17". With Option9
    // alone, AnswersStoredByKind expects "Worked" and "16".
    click(*f, Condition(9), buttons({u"Option9"_qs, u"Option1"_qs}));
    // Mode, band, distance and priority come from the spotDialogs hooks set in open(). Their
    // answers here must not run, and for mode and priority a run is a failure.
    click(*f, Condition(10), [](QDialog &) { ADD_FAILURE() << "the mode dialog is outside"; });
    click(*f, Condition(11), buttons({u"Check5"_qs}));
    click(*f, Condition(12), [](QDialog &) {});
    click(*f, Condition(13), [](QDialog &) {});
    // The join link carries the number of the condition it stands before. One choice holds for the
    // whole rule: Option2 makes it "Or", stored as AndOr 0.
    click(*f, u"join:3"_qs, buttons({u"Option2"_qs}));

    click(*f, Action(0), [](QDialog &d) {
        // The cast is unchecked and relies on action 0 opening a Form22.
        auto &style = static_cast<Form22 &>(d);
        // The title tells the two colour questions apart: red for the one starting with "Back",
        // blue for the other. Stored, red is 0x0000FF and blue 0xFF0000, so the red part sits in
        // the lowest byte.
        style.chooseColor = [](const QColor &, const QString &title) {
            return std::optional<QColor>(title.startsWith(u"Back"_qs) ? QColor(255, 0, 0)
                                                                      : QColor(0, 0, 255));
        };
        for (const char *b : {"Button3", "Button4", "Check1"})
            Child(d, b)->click();
        LeaveDialog(d, Leave::Ok, "Button2");
    });
    const QString wav = tmp.file(u"audio/alert.wav"_qs);
    click(*f, Action(1), [wav](QDialog &d) {
        // These are clicks, not settings: each one flips whatever the box showed when the dialog
        // opened. The expected outcome is AnnounceType 13, tone and call on, frequency and band
        // off.
        for (const char *b : {"Check1", "Check6", "Check9", "Check2", "Check8", "Option2"})
            Child(d, b)->click();
        SetText(d, "Text1", wav);
        LeaveDialog(d, Leave::Ok, "OKButton");
    });
    // The forward warning comes before this dialog, and confirm answers it with yes. Option4 is
    // stored as spotforwardtype 4.
    click(*f, Action(6), buttons({u"Option4"_qs}));
    // Move and copy each keep a folder of their own; two different names show that neither
    // overwrites the other.
    click(*f, Action(8), [](QDialog &d) {
        SelectFolder(d, u"Band Edges"_qs);
        LeaveDialog(d, Leave::Ok);
    });
    click(*f, Action(9), [](QDialog &d) {
        SelectFolder(d, u"DX Tracker"_qs);
        LeaveDialog(d, Leave::Ok);
    });
    click(*f, Action(13), [](QDialog &) { ADD_FAILURE() << "the priority dialog is outside"; });
    // The whole list is compared, so this also proves that no other message came up during the
    // clicks above.
    EXPECT_EQ(messages, QStringList{u"IMPORTANT: Do NOT forward a spot back to it's source!"_qs});
    // The name is changed last, and the row must hold this text, not the "New Rule #4" the editor
    // opened with.
    SetText(*f, "Text1", u"Everything"_qs);
    ok->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->result(), QDialog::Accepted);
    ASSERT_EQ(ruleCount(), 1);

    velorin::DbConnection c(spotList());
    QSqlQuery q(c.db());
    // The table held no rule before, so the one row found is the new one. Its ID1 is needed below
    // because RuleNumber must equal it.
    ASSERT_TRUE(q.exec(u"SELECT ID1 FROM response"_qs) && q.next());
    const qint64 id = q.value(0).toLongLong();
    const QVariantHash v = row(id);
    const QList<QPair<QString, QVariant>> expected = {
        {u"RuleName"_qs, u"Everything"_qs},
        {u"RuleUsed"_qs, 1},
        {u"RuleNumber"_qs, id},
        {u"AndOr"_qs, 0},
        {u"Condition0"_qs, u"VP8*"_qs},
        {u"Condition1"_qs, u"7.000.00 to 7.300.00"_qs},
        {u"Condition2"_qs, u"IOTA <b>&"_qs},
        {u"Condition3"_qs, u"between 2200 and 0600 UTC"_qs},
        {u"Condition4"_qs, u"W1AW"_qs},
        {u"Condition5"_qs, u"Local"_qs},
        {u"Condition6"_qs, u"291: United States"_qs},
        {u"Condition7"_qs, u"NA/EU"_qs},
        {u"Condition8"_qs, u"over 30 minutes old"_qs},
        {u"Condition9"_qs, u"Confirmed"_qs},
        {u"Condition10"_qs, u"CW"_qs},
        {u"Condition11"_qs, u"AS"_qs},
        {u"Condition12"_qs, u"/20/15/"_qs},
        {u"Condition13"_qs, u">5000"_qs},
        {u"Used0"_qs, 1},
        {u"Used13"_qs, 1},
        {u"Action0"_qs, 1},
        {u"Action14"_qs, 1},
        {u"priority"_qs, 7},
        {u"ColorNumber"_qs, 0x0000FF},
        {u"ForeColorNumber"_qs, 0xFF0000},
        {u"PinStyle"_qs, 1},
        {u"AnnounceTone"_qs, 1},
        {u"AnnounceCall"_qs, 1},
        {u"AnnounceFrequency"_qs, 0},
        {u"AnnounceBand"_qs, 0},
        {u"AnnounceType"_qs, 13},
        {u"AnnounceDestination"_qs, 1},
        {u"AudioFile"_qs, wav},
        {u"Age"_qs, 30},
        {u"MoveFolder"_qs, u"Band Edges"_qs},
        {u"CopyFolder"_qs, u"DX Tracker"_qs},
        {u"spotforwardtype"_qs, 4},
        {u"WorkedKey"_qs, u"17"_qs},
        {u"Expansion4"_qs, u"Contest"_qs},
    };
    // Compared as text, so a number matches whether the column gives it back as an integer or as a
    // string.
    for (const auto &[column, value] : expected)
        EXPECT_EQ(v.value(column).toString(), value.toString()) << column.toStdString();
    // The list above names just the first and last of these columns; the loops cover those
    // between.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(v.value(QStringLiteral("Used%1").arg(i)).toInt(), 1) << i;
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(v.value(QStringLiteral("Action%1").arg(i)).toInt(), 1) << i;
}

// Opens rules written straight to the table and compares the complete description. Conditions take
// the rule's join word, while actions are joined with "And" even in a rule whose conditions use
// "Or".
TEST_F(Form11Test, DescriptionTextsOfStoredRules)
{
    struct Case
    {
        // Columns left out keep the table's defaults. NULL and "" both stand for a value not
        // chosen and bring back the link text, such as "a specified band"; a NULL AndOr reads as
        // "Or".
        QVariantHash row;
        // Plain text, so a folder named "Rare <EU>" must appear with its brackets and not vanish
        // as markup.
        QString text;
    } cases[] = {
        {{{"Used0", 1},
          {"Condition0", "VP8*"},
          {"Used2", 1},
          {"Condition2", "IOTA"},
          {"AndOr", 0},
          {"Action0", 1},
          {"Action1", 1}},
         u"Where the DX callsign contains VP8*\n    Or Where the Spot Note contains IOTA\n"
         "Highlight this Spot in the spot list with a color\n    And Make a voice announcement"_qs},
        {{{"Used8", 1},
          {"Condition8", "over 1 hour old"},
          {"Used9", 1},
          {"Condition9", "Confirmed"},
          {"WorkedKey", "17"},
          {"AndOr", 1},
          {"Action2", 1}},
         u"Where the Spot is over 1 hour old\n    And Where the DX Callsign/Entity has/hasn't "
         "been Confirmed\nDelete this Spot from the Spot List"_qs},
        {{{"Used11", 1},
          {"Condition11", QVariant()},
          {"Used12", 1},
          {"Condition12", ""},
          {"AndOr", QVariant()},
          {"Action6", 1},
          {"spotforwardtype", QVariant()},
          {"Action8", 1},
          {"MoveFolder", "Rare <EU>"},
          {"Action14", 1}},
         u"Where the Spotter is from a specified continent\n    Or Where the DX is on a "
         "specified band\nForward this Spot to a selected destination\n    And Move this Spot "
         "to Rare <EU>\n    And Repaint entire spot list"_qs},
        {{{"Used13", 1},
          {"Condition13", ">5000"},
          {"Action6", 1},
          {"spotforwardtype", 3},
          {"Action13", 1}},
         u"Where the Spotter distance (km) is >5000\nForward this Spot to Ext Pgm\n    And Give "
         "this spot a priority level"_qs},
    };
    for (const Case &c : cases) {
        rule.isNew = false;
        // Each case adds a row to the same table, so the editor also has to pick the right one by
        // its id.
        rule.id = addRule(c.row);
        auto f = open();
        EXPECT_EQ(f->windowTitle(), u"Modify Notify Rule"_qs);
        EXPECT_EQ(description(*f), c.text);
        EXPECT_TRUE(Child(*f, "Command1")->isEnabled());
    }
}

// Changes one condition of a rule that is switched off and third in order. An update must leave
// RuleUsed 0 and RuleNumber 3 alone, although a new rule would get 1 and its own ID1.
TEST_F(Form11Test, ModifyKeepsTickNumberAndOtherRules)
{
    // A second rule is there to show an update that reaches beyond the row being edited.
    const qint64 other = addRule({{"RuleName", "Other"}, {"Used0", 1}, {"Action2", 1}});
    const qint64 id = addRule({{"RuleName", "Beacons"},
                               {"RuleUsed", 0},
                               {"RuleNumber", 3},
                               {"Used0", 1},
                               {"Condition0", "VP8*"},
                               {"Used12", 1},
                               {"Condition12", "20M"},
                               {"Action1", 1},
                               {"AnnounceType", 15},
                               {"Expansion4", "Contest"}});
    rule.isNew = false;
    // The name passed in is for new rules; the stored "Beacons" must win over it.
    rule.name = u"New Rule #9"_qs;
    rule.id = id;
    auto f = open();
    auto *conditions = Child<QListWidget>(*f, "List1");
    EXPECT_EQ(Child<QLineEdit>(*f, "Text1")->text(), u"Beacons"_qs);
    EXPECT_EQ(conditions->item(0)->text(), u"Where the DX callsign contains VP8*"_qs);
    EXPECT_EQ(conditions->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(conditions->item(12)->text(), u"Where the DX is on 20M"_qs);
    EXPECT_EQ(Child<QListWidget>(*f, "List2")->item(1)->checkState(), Qt::Checked);
    // A stored AnnounceType of 15 has to switch on all three of these; the next test loads a 2 as
    // EditAnnounceNewDX.
    EXPECT_TRUE(f->state().EditAnnounceTone && f->state().EditAnnounceNewDX &&
                f->state().EditAnnouncePopup);
    Tick(conditions, 2);
    click(*f, Condition(2), [](QDialog &d) {
        // The link text is offered already selected, so the first key typed replaces it.
        EXPECT_EQ(Child<QLineEdit>(d, "Text1")->selectedText(), u"specified characters"_qs);
        SetText(d, "Text1", u"DXpedition"_qs);
        LeaveDialog(d, Leave::Ok);
    });
    Child(*f, "Command1")->click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    const QVariantHash v = row(id);
    EXPECT_EQ(v.value("RuleUsed").toInt(), 0);
    EXPECT_EQ(v.value("RuleNumber").toInt(), 3);
    EXPECT_EQ(v.value("Condition2").toString(), u"DXpedition"_qs);
    EXPECT_EQ(row(other).value("RuleName").toString(), u"Other"_qs);
    EXPECT_EQ(ruleCount(), 2);
}

// Loads a rule with many values set, then opens a new one with the same globals. Nothing of the
// first may carry over, or a new rule would be saved with settings the operator did not choose.
TEST_F(Form11Test, NewRuleStartsFromFixedValuesAfterAModify)
{
    const qint64 id = addRule({{"RuleName", "Loud"},
                               {"Used0", 1},
                               {"Action1", 1},
                               {"Action14", 1},
                               {"AnnounceType", 2},
                               {"AnnounceDestination", 1},
                               {"WorkedKey", "17 K1ABC"},
                               {"priority", 9}});
    rule.isNew = false;
    rule.id = id;
    auto f = open();
    EXPECT_TRUE(f->state().EditAnnounceNewDX);
    f->close();
    rule.isNew = true;
    // The new editor is built and shown before the assignment destroys the old one, so the two
    // exist side by side for a moment.
    f = open();
    EXPECT_FALSE(f->state().EditAnnounceNewDX);
    EXPECT_EQ(f->state().EditAnnounceDestination, 0);
    EXPECT_EQ(f->state().EditWorkedKey, QString());
    EXPECT_EQ(f->state().EditPriority, 0);
    EXPECT_EQ(Child<QListWidget>(*f, "List2")->item(14)->checkState(), Qt::Unchecked);
    // With nothing ticked the description is empty, with no leftover lines from the rule before.
    EXPECT_EQ(description(*f), QString());
}

// A band plan that cannot be read is told as the entity chooser opens: its
// country list is empty for that reason, and the value stays as it was.
TEST_F(Form11Test, AnUnreadableCountryListIsToldAsTheEntityChooserOpens)
{
    rule.isNew = true;
    auto f = open();
    Tick(Child<QListWidget>(*f, "List1"), 6);
    const QString before = description(*f);
    // Changed after the editor is open, because the country list is read when the chooser opens.
    // The folder "gone" does not exist, so no database can be opened or created there.
    g.BandPlanDb = tmp.file(QStringLiteral("gone/BandPlan.db"));
    QString told;
    // The notice is a real message box here, not the message hook. The helper must exist before
    // the click, as the box blocks until it is answered.
    const velorin::testing::ModalAnswer<QMessageBox> box([&](QMessageBox &m) {
        told = m.windowTitle() + QLatin1Char('|') + m.text();
        m.button(QMessageBox::Ok)->click();
    });
    bool chooserEmpty = false;
    click(*f, Condition(6), [&](QDialog &d) {
        EXPECT_FALSE(told.isEmpty()) << "told before the chooser shows";
        chooserEmpty = Child<QTableWidget>(d, "Grid1")->rowCount() == 0;
        // OK with no row to choose from must not replace the value with an empty one.
        LeaveDialog(d, Leave::Ok);
    });
    EXPECT_TRUE(chooserEmpty);
    EXPECT_TRUE(told.startsWith(u"Velorin|The country list could not be read: "_qs))
        << told.toStdString();
    EXPECT_EQ(description(*f), before);
}

// Enter on a focused Cancel cancels: the changed rule is not written. In the
// name box Enter is OK.
TEST_F(Form11Test, EnterOnAFocusedCancelWritesNothing)
{
    const qint64 id =
        addRule({{"RuleName", "Beacons"}, {"Used0", 1}, {"Condition0", "VP8*"}, {"Action2", 1}});
    rule.id = id;
    // Cancel goes first, while the row still says "Beacons"; the second pass then writes
    // "Changed".
    for (const bool onCancel : {true, false}) {
        SCOPED_TRACE(onCancel ? "Cancel" : "the name box");
        auto f = open();
        QApplication::setActiveWindow(f.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        auto *name = Child<QLineEdit>(*f, "Text1");
        name->setText(u"Changed"_qs);
        // Both arms need the common type QWidget, hence the cast.
        QWidget *focus = onCancel ? Child(*f, "Command2") : static_cast<QWidget *>(name);
        focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focus);
        QTest::keyClick(focus, Qt::Key_Return);
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(f->result() == QDialog::Accepted, !onCancel);
        EXPECT_EQ(row(id).value("RuleName").toString(), onCancel ? u"Beacons"_qs : u"Changed"_qs);
    }
}

// Enter or Esc held down in a value dialog keeps repeating after the dialog
// has closed: the repeats must not answer the editor behind it.
TEST_F(Form11Test, TheRepeatsOfAKeyHeldInAValueDialogLeaveTheEditorOpen)
{
    const velorin::HeldKeyGuard heldKeys; // as the program runs
    const qint64 id =
        addRule({{"RuleName", "Beacons"}, {"Used0", 1}, {"Condition0", "VP8*"}, {"Action2", 1}});
    rule.id = id;
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        // Read anew in each pass, since the name grows. Escape leaves "Beacons", Return then saves
        // "Beacons+", and the Enter pass starts from that.
        const QString before = row(id).value("RuleName").toString();
        auto f = open();
        QApplication::setActiveWindow(f.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        auto *name = Child<QLineEdit>(*f, "Text1");
        name->setText(before + u"+"_qs);
        name->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), name);
        // Sends repeats with no fresh press before them, as the editor would get them from a key
        // still held when a dialog closes.
        velorin::testing::RepeatHeldKey(name, key);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(row(id).value("RuleName").toString(), before);
        // A key pressed anew still answers it.
        QTest::keyClick(name, key);
        EXPECT_FALSE(f->isVisible());
    }
}

// Checks the order of the refusals: a missing condition is told before a missing action. Each
// refusal leaves the window open for the operator to go on.
TEST_F(Form11Test, OkRefusesWithoutConditionOrActionAndCancelWritesNothing)
{
    rule.isNew = true;
    auto f = open();
    auto *conditions = Child<QListWidget>(*f, "List1");
    // Ticking and unticking enables OK while leaving nothing chosen. On an untouched new rule OK
    // is disabled and click() would do nothing.
    Tick(Child<QListWidget>(*f, "List2"), 3);
    Tick(Child<QListWidget>(*f, "List2"), 3, false);
    Child(*f, "Command1")->click();
    Tick(conditions, 0);
    Child(*f, "Command1")->click();
    EXPECT_EQ(messages, (QStringList{u"Please specify a condition for this rule."_qs,
                                     u"Please specify an action for this rule."_qs}));
    EXPECT_TRUE(f->isVisible());
    EXPECT_NE(f->result(), QDialog::Accepted); // a refused OK is no OK
    Tick(Child<QListWidget>(*f, "List2"), 0);
    // In this dialog Button2 is OK and Button1 is Cancel.
    click(*f, Action(0), [](QDialog &d) { LeaveDialog(d, Leave::Cancel, "Button2", "Button1"); });
    EXPECT_EQ(f->state().EditColorNumber, 0xFFFFFF); // white stands after Cancel
    Child(*f, "Command2")->click();
    EXPECT_NE(f->result(), QDialog::Accepted);
    // Condition and action are both ticked by now, so an empty table shows that Cancel wrote
    // nothing.
    EXPECT_EQ(ruleCount(), 0);
}

// A rule with no name, or with a value never chosen, is refused with a word
// and nothing is written.
TEST_F(Form11Test, OkRefusesARuleWithoutNameOrWithAnUnsetValue)
{
    rule.isNew = true;
    rule.name.clear();
    auto f = open();
    Tick(Child<QListWidget>(*f, "List1"), 0);
    Tick(Child<QListWidget>(*f, "List2"), 2);
    Child(*f, "Command1")->click();
    // A name of blanks counts as no name.
    Child<QLineEdit>(*f, "Text1")->setText(u"  "_qs);
    Child(*f, "Command1")->click();
    Child<QLineEdit>(*f, "Text1")->setText(u"JA"_qs);
    // The name is now valid, so the check moves on to the values and finds condition 0 still
    // showing its link text.
    Child(*f, "Command1")->click();
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[0], u"Please enter a name for this rule."_qs);
    EXPECT_EQ(messages[1], u"Please enter a name for this rule."_qs);
    EXPECT_TRUE(messages[2].startsWith(u"Please click the underlined value to set it:"_qs))
        << messages[2].toStdString();
    // The message repeats the start of the line concerned, so the operator can tell which value is
    // wanted.
    EXPECT_TRUE(messages[2].contains(f->lines().conditions[0].lead));
    EXPECT_EQ(ruleCount(), 0);
    // The value set, the rule is stored.
    click(*f, Condition(0), [](QDialog &d) {
        SetText(d, "Text1", u"JA*"_qs);
        LeaveDialog(d, Leave::Ok);
    });
    Child(*f, "Command1")->click();
    // Still three messages: the last OK raised no objection.
    EXPECT_EQ(messages.size(), 3);
    EXPECT_EQ(ruleCount(), 1);
}

// A rule kept from before the distance condition came holds the text the
// upgrade gave it, not the link text; ticked and left so, it is refused too
// (as stored it would match no spot).
TEST_F(Form11Test, AnUpgradedRulesUntouchedDistanceIsAnUnsetValue)
{
    const qint64 id =
        addRule({{"RuleName", "Older"}, {"Used0", 1}, {"Condition0", "VP8*"}, {"Action2", 1}});
    // The flag says that the Condition13 column has just been added, so the call fills in its text
    // for rules already there. The rule must therefore be inserted first.
    velorin::DatabaseFieldsResult added;
    added.condition13Added = true;
    ASSERT_TRUE(velorin::FillNewConditions(spotList(), added));
    rule.id = id;
    auto f = open();
    Tick(Child<QListWidget>(*f, "List1"), 13);
    Child(*f, "Command1")->click();
    ASSERT_EQ(messages.size(), 1);
    // The message shows the link text, "a specified distance", and not the different text the row
    // holds.
    EXPECT_EQ(messages[0], u"Please click the underlined value to set it:\n\n"_qs +
                               f->lines().conditions[13].lead + u"a specified distance"_qs);
    // The refused OK must not have stored the tick either.
    EXPECT_EQ(row(id).value("Used13").toInt(), 0);
    // The distance comes from the spotDialogs hook, which answers ">5000"; the empty answer passed
    // here is not used.
    click(*f, Condition(13), [](QDialog &) {});
    Child(*f, "Command1")->click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(row(id).value("Condition13").toString(), u">5000"_qs);
}

TEST_F(Form11Test, MissingRuleShowsNothingAndChangesNothing)
{
    const qint64 other = addRule({{"RuleName", "Other"}, {"Used0", 1}, {"Action2", 1}});
    rule.isNew = false;
    // An id past the last row stands for a rule deleted before the editor opened.
    rule.id = other + 5;
    auto f = open();
    EXPECT_FALSE(f->loadError().isEmpty());
    // OK is disabled along with the lists, so an empty form cannot be saved over a rule.
    EXPECT_FALSE(Child(*f, "Command1")->isEnabled());
    EXPECT_FALSE(Child<QListWidget>(*f, "List1")->isEnabled());
    EXPECT_EQ(row(other).value("RuleName").toString(), u"Other"_qs);
    // The window's tips are there as on any opening.
    EXPECT_EQ(Child<QListWidget>(*f, "List1")->toolTip(), u"List of possible conditions"_qs);
    EXPECT_EQ(Child<QWidget>(*f, "RuleText")->toolTip(), u"Rule details"_qs);
    EXPECT_EQ(Child<QWidget>(*f, "Text1")->toolTip(), u"Rule name"_qs);
}

// Follows the order of the description through ticks, unticks and dialogs. Conditions stay in list
// order, while actions appear in the order they were ticked.
TEST_F(Form11Test, JoinWordsAndActionOrder)
{
    rule.isNew = true;
    auto f = open();
    auto *conditions = Child<QListWidget>(*f, "List1");
    auto *actions = Child<QListWidget>(*f, "List2");
    Tick(conditions, 0);
    Tick(conditions, 2);
    click(*f, u"join:2"_qs, [](QDialog &d) {
        // Option1, the "And" choice, is set in a new rule, so picking "Or" is a real change.
        EXPECT_TRUE(Child(d, "Option1")->isChecked());
        Child(d, "Option2")->click();
        LeaveDialog(d, Leave::Ok);
    });
    // Ticked against the list order, 8 before 0, so that "Move" is expected ahead of "Highlight".
    Tick(actions, 8);
    Tick(actions, 0);
    EXPECT_EQ(description(*f),
              u"Where the DX callsign contains specified characters\n    Or Where the Spot "
              "Note contains specified characters\nMove this Spot to specified folder\n    And "
              "Highlight this Spot in the spot list with a color"_qs);
    // Unticking and ticking a condition keeps the rule's join word; a cancelled
    // And/Or changes nothing.
    Tick(conditions, 0, false);
    Tick(conditions, 0);
    click(*f, u"join:2"_qs, [](QDialog &d) { LeaveDialog(d, Leave::CloseBox); });
    click(*f, Action(0), [](QDialog &d) { LeaveDialog(d, Leave::Ok, "Button2"); });
    EXPECT_TRUE(description(*f).contains(u"folder\n    And Highlight"_qs));
    // The folder chooser is expected to open on the spot manager's current folder when the rule
    // has none yet.
    g.SpotList->setCurrentFolder(u"Band Edges"_qs);
    click(*f, Action(8), [](QDialog &d) {
        d.show();
        ASSERT_TRUE(Child<QTreeWidget>(d, "TreeV")->currentItem());
        EXPECT_EQ(Child<QTreeWidget>(d, "TreeV")->currentItem()->text(0), u"Band Edges"_qs);
        LeaveDialog(d, Leave::Cancel);
    });
    // Clicking action 0, already last, left the order at 8, 0. After the click on action 8 it is
    // 0, 8, even though that dialog was cancelled and the folder is still unset.
    EXPECT_EQ(description(*f),
              u"Where the DX callsign contains specified characters\n    Or Where the Spot "
              "Note contains specified characters\nHighlight this Spot in the spot list with a "
              "color\n    And Move this Spot to specified folder"_qs);
    // The first condition carries the join word too, although the description does not show one
    // before it.
    EXPECT_EQ(f->lines().conditions[0].join, u"Or"_qs);
}

// Checks how each kind of answer reaches the editor's state without saving: a chosen text, a
// number beside it, a key, or a sign that nothing was chosen.
TEST_F(Form11Test, AnswersStoredByKind)
{
    rule.isNew = true;
    auto f = open();
    auto *conditions = Child<QListWidget>(*f, "List1");
    auto *actions = Child<QListWidget>(*f, "List2");
    for (int i : {2, 8, 9, 12})
        Tick(conditions, i);
    Tick(actions, 13);
    // The Spot Age dialog opens on 15 minutes for the link text.
    click(*f, Condition(8), [](QDialog &d) {
        EXPECT_TRUE(Child(d, "Option3")->isChecked());
        // One click sets both the shown text, "over 1 hour old", and the 60 minutes kept beside
        // it.
        Child(d, "Option5")->click();
        LeaveDialog(d, Leave::Ok);
    });
    EXPECT_EQ(f->ageMinutes(), 60);
    EXPECT_EQ(f->lines().conditions[8].valueText(), u"over 1 hour old"_qs);
    click(*f, Condition(9), [](QDialog &d) {
        Child(d, "Option9")->click();
        LeaveDialog(d, Leave::Ok);
    });
    EXPECT_EQ(f->lines().conditions[9].valueText(), u"Worked"_qs);
    EXPECT_EQ(f->state().EditWorkedKey, u"16"_qs);
    // Priority: "100" (Cancel) keeps it, "0" sets it; the band's "" keeps the value.
    f->spotDialogs.priority = [](QWidget *, const QString &) { return u"100"_qs; };
    f->spotDialogs.band = [](QWidget *, const QString &) { return QString(); };
    click(*f, Condition(12), [](QDialog &) {});
    click(*f, Action(13), [](QDialog &) {});
    EXPECT_EQ(f->lines().conditions[12].valueText(), u"a specified band"_qs);
    EXPECT_EQ(f->state().EditPriority, 0);
    f->spotDialogs.priority = [](QWidget *, const QString &v) {
        // After the cancelled try the dialog must be given 0 again, not the "100" that meant
        // Cancel.
        EXPECT_EQ(v, u" 0"_qs);
        return u"9"_qs;
    };
    click(*f, Action(13), [](QDialog &) {});
    EXPECT_EQ(f->state().EditPriority, 9);
    // Values are shown as typed, markup and all.
    click(*f, Condition(2), [](QDialog &d) {
        // If the text were taken as HTML, the tags would disappear from the plain text compared
        // below.
        SetText(d, "Text1", u"<i>IOTA</i> & \"EU-005\""_qs);
        LeaveDialog(d, Leave::Ok);
    });
    EXPECT_TRUE(
        description(*f).startsWith(u"Where the Spot Note contains <i>IOTA</i> & \"EU-005\"\n"_qs));
    // The forward warning's Cancel opens nothing.
    Tick(actions, 6);
    // Replaces the yes of open() with a no; the link text must then stay as it was.
    f->confirm = [](const QString &) { return false; };
    click(*f, Action(6), [](QDialog &) { ADD_FAILURE() << "no dialog after Cancel"; });
    EXPECT_EQ(f->lines().actions[6].valueText(), u"a selected destination"_qs);
}

// Everything the editor checks for is filled in, so OK gets as far as the write and the failure
// can come from there alone.
TEST_F(Form11Test, FailedSaveIsToldAndNotReportedAsOk)
{
    rule.isNew = true;
    auto f = open();
    Child<QLineEdit>(*f, "Text1")->setText(u"JA"_qs);
    Tick(Child<QListWidget>(*f, "List1"), 0);
    click(*f, Condition(0), [](QDialog &d) {
        SetText(d, "Text1", u"JA*"_qs);
        LeaveDialog(d, Leave::Ok);
    });
    Tick(Child<QListWidget>(*f, "List2"), 2);
    // Dropped after the editor has opened, so that opening itself meets no error.
    exec(spotList(), u"DROP TABLE response"_qs);
    Child(*f, "Command1")->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(u"The rule could not be saved: "_qs));
    // The window stays open, so what the operator entered is not lost with the failed write.
    EXPECT_TRUE(f->isVisible());
    EXPECT_NE(f->result(), QDialog::Accepted);
}

// Enter on the forward link opens the warning while the key is still down:
// its repeats do not answer the warning, and Cancel there opens no chooser.
TEST_F(Form11Test, AHeldEnterDoesNotAnswerTheForwardWarning)
{
    const velorin::HeldKeyGuard heldKeys; // as the program runs
    rule.isNew = true;
    // The window's own warning box.
    auto f = std::make_unique<Form11>(g, spotList(), rule);
    f->show();
    Tick(Child<QListWidget>(*f, "List2"), 6);
    bool chooser = false;
    f->showModal = [&](QDialog &) { chooser = true; };
    // Set up before the click because the box holds up the click until it is answered. Repeats of
    // Return come first, and Cancel is pressed after them.
    velorin::testing::HeldReturnBox box(QMessageBox::Cancel);
    ASSERT_TRUE(ClickLink(Child<QTextBrowser>(*f, "RuleText"), Action(6)));
    ASSERT_TRUE(box.answered());
    EXPECT_EQ(box.told, u"IMPORTANT: Do NOT forward a spot back to it's source!"_qs);
    EXPECT_TRUE(box.stayed) << "a repeat of the held key answered the warning";
    EXPECT_FALSE(chooser);
}

// The entity, spot age and contact status dialogs open in the middle of the
// screen, wherever the rule editor stands.
TEST_F(Form11Test, EntityAgeAndStatusDialogsOpenInTheMiddleOfTheScreen)
{
    rule.isNew = true;
    auto f = open();
    // Over the editor the dialogs would stand in a corner of the screen.
    f->move(f->screen()->availableGeometry().bottomRight() - QPoint(100, 100));
    auto *conditions = Child<QListWidget>(*f, "List1");
    for (int i : {6, 8, 9}) {
        SCOPED_TRACE(i);
        Tick(conditions, i);
        click(*f, Condition(i), [](QDialog &d) {
            // Checked before the dialog is left, while it is still in place on the screen.
            EXPECT_TRUE(velorin::testing::ShownInTheScreenCentre(d));
            LeaveDialog(d, Leave::CloseBox);
        });
    }
}

// Return answers the contact status dialog; its repeats, while the key is
// still down, reach the editor and must not press its OK.
TEST_F(Form11Test, AHeldReturnThatAnswersAValueDialogStopsThere)
{
    const velorin::HeldKeyGuard heldKeys; // as the program runs
    rule.isNew = true;
    // Again without open(). Only the message hook is set, so the status dialog is shown by the
    // editor itself and its real closing is tested.
    auto f = std::make_unique<Form11>(g, spotList(), rule);
    f->message = [this](const QString &text) { messages << text; };
    f->show();
    Tick(Child<QListWidget>(*f, "List1"), 9);
    // Return is pressed but not released, so the key is still down when the dialog closes.
    const velorin::testing::ModalAnswer<Form37> status([](Form37 &d) {
        Child(d, "Option9")->click();
        QWidget *focus = d.focusWidget() ? d.focusWidget() : &d;
        QTest::keyPress(focus, Qt::Key_Return);
    });
    ASSERT_TRUE(ClickLink(Child<QTextBrowser>(*f, "RuleText"), Condition(9)));
    ASSERT_TRUE(status.answered());
    QWidget *focus = f->focusWidget() ? f->focusWidget() : f.get();
    // The repeats go to whatever has the focus in the editor, or to the window itself when nothing
    // has.
    velorin::testing::RepeatHeldKey(focus, Qt::Key_Return);
    QCoreApplication::processEvents();
    QTest::keyRelease(focus, Qt::Key_Return);
    // A condition is ticked but no action, so an OK pressed by a repeat would leave a refusal in
    // this list.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_TRUE(f->isVisible());
    EXPECT_NE(f->result(), QDialog::Accepted);
}

// Whichever mouse button is released over a value or a join word opens its
// dialog, once.
TEST_F(Form11Test, AnyMouseButtonOpensTheValueOnce)
{
    // A new editor for each button, so no pass depends on what the one before it left.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(int(button));
        rule.isNew = true;
        auto f = open();
        Tick(Child<QListWidget>(*f, "List1"), 0);
        // The join link needs two ticked conditions.
        Tick(Child<QListWidget>(*f, "List1"), 2);
        auto *text = Child<QTextBrowser>(*f, "RuleText");
        QStringList opened;
        f->showModal = [&](QDialog &d) {
            opened << d.objectName();
            LeaveDialog(d, Leave::Cancel);
        };
        ASSERT_TRUE(ClickLink(text, Condition(2), button));
        ASSERT_TRUE(ClickLink(text, u"join:2"_qs, button));
        // Exactly two entries, the value dialog and then the join dialog, prove that neither link
        // opened twice on press and release.
        EXPECT_EQ(opened, (QStringList{u"Form12"_qs, u"Form13"_qs}));
        // The browser's own menu would take the right button's release.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, text->viewport()->rect().center());
        // Sent by hand, because a simulated right click does not bring a context menu event with
        // it.
        QApplication::sendEvent(text->viewport(), &menu);
        QWidget *popup = QApplication::activePopupWidget();
        EXPECT_EQ(popup, nullptr);
        // Closed even when the check has failed, or the popup would take the input of the next
        // pass.
        if (popup)
            popup->close();
    }
}

// Tab and Shift+Tab pass the description as one control, whatever values it
// shows: from the action list to the name box and back.
TEST_F(Form11Test, TabPassesTheDescriptionAsOneControl)
{
    rule.isNew = true;
    auto f = open();
    QApplication::setActiveWindow(f.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    // Three ticks put several links into the description. A text browser by default steps through
    // its links with Tab, and each would be a stop of its own.
    Tick(Child<QListWidget>(*f, "List1"), 0);
    Tick(Child<QListWidget>(*f, "List1"), 2);
    Tick(Child<QListWidget>(*f, "List2"), 1);
    const struct
    {
        const char *from;
        Qt::KeyboardModifiers modifiers;
        const char *through, *to;
    } cases[] = {{"List2", Qt::NoModifier, "RuleText", "Text1"},
                 {"Text1", Qt::ShiftModifier, "RuleText", "List2"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from);
        Child<QWidget>(*f, c.from)->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), Child<QWidget>(*f, c.from));
        for (const char *next : {c.through, c.to}) {
            // Shift with Key_Tab moves the focus backwards, so one loop serves both directions.
            // The key goes to the widget that has the focus now, not to the one the pass started
            // from.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, c.modifiers);
            ASSERT_TRUE(QApplication::focusWidget());
            EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(next));
        }
    }
}
