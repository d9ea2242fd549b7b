/*
 * Works the entity editor through its own widgets and then reads the band plan database back to
 * see what was stored. The fixture opens a dialog on a call, while a scripted operator answers its
 * prompts and records the messages shown. Tests find widgets by object name, edit and click them,
 * then compare rows() queries, resolved() lookups and the recorded messages. Dialogs opened within
 * one test share the store and the database, so a later dialog shows what an earlier one saved,
 * and some loops depend on their cases running in the order listed.
 */
#include "calldata/entity/bandplantables.h"
#include "main/core/globals.h"
#include "main/settings/entityeditor.h"
#include "main/settings/entitystore.h"
#include "main/settings/tests/entitystorefixture.h"
#include "main/settings/tests/fixture.h"
#include "testsupport/doubleclick.h"
#include "testsupport/focusedkey.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace velorin::settings;
using namespace velorin::settings::testing;

namespace {

// Stands in for the lookup from a call to its prefix that the editor is handed. Two characters are
// enough for VE3XX, which gives VE, but KG4AA would give KG, so the KG4 calls are matched first
// and keep three.
QString Master(const QString &call)
{
    return call.startsWith(QLatin1String("KG4")) ? QStringLiteral("KG4") : call.left(2);
}

// Holds what the dialogs of one test have in common: the call to open on, the scripted operator,
// and the store the base fixture sets up. A test changes call before open() to start on another
// entity.
class Editor : public EntityStoreTest
{
protected:
    void SetUp() override
    {
        EntityStoreTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so the failure has
        // to be looked for here before going on.
        if (HasFatalFailure())
            return;
        call = QStringLiteral("VE3XX");
    }
    // Builds a new dialog on the present value of call and gives it to the caller, who owns it.
    // Assigning the result to an earlier pointer destroys the earlier dialog and with it the
    // widgets found in it.
    std::unique_ptr<Form48> open()
    {
        // The prompts come from op, so questions and refusals are answered by the script and
        // recorded instead of waiting for a person.
        auto w = std::make_unique<Form48>(call, store, Master, op.prompts());
        w->show();
        return w;
    }
    // Finds a widget by its object name and type. The result is null when nothing matches and the
    // tests use it directly, so a widget renamed in the form must be renamed here too.
    template <typename T> static T *child(Form48 &w, const char *name)
    {
        return w.findChild<T *>(QLatin1String(name));
    }
    // Clicks the entry whose whole text matches, as the operator would, so the tree's own mouse
    // handling runs. Only top-level entries are searched, and the last match is taken when several
    // share the text.
    static void clickItem(QTreeWidget *tree, const QString &text)
    {
        const QList<QTreeWidgetItem *> items = tree->findItems(text, Qt::MatchExactly);
        // ASSERT leaves this helper but not the test that called it; the test carries on with the
        // click not made.
        ASSERT_FALSE(items.isEmpty()) << text.toStdString();
        // Scrolling comes first because the rectangle of an entry out of view lies outside the
        // viewport, and the click would miss it.
        tree->scrollToItem(items.last());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(items.last()).center());
    }
    QString call; // the call the editor opens on
    // Takes the answers in buttons and inputs and lists the messages in shown. That list grows
    // until a test clears it, so checks on its whole content need a clear() beforehand.
    ScriptedOperator op;
};

} // namespace

// Follows one link from plink to plinkold and back. Retiring VA takes it out of the prefixes that
// resolve and keeps its year; restoring it removes the old row and marks the new one "!" as a
// special call.
TEST_F(Editor, RetireAndRestoreALinkWithItsYearAndSpecialMark)
{
    auto w = open();
    // VE3XX is cut to VE by Master, and that link leads to entity 1, Canada.
    EXPECT_EQ(w->shownEntity(), 1);
    auto *links = child<QTreeWidget>(*w, "TreeView3");
    ASSERT_EQ(links->topLevelItemCount(), 3);
    EXPECT_EQ(child<QLineEdit>(*w, "Text1")->text(), QStringLiteral("Canada"));
    ASSERT_EQ(resolved("VA"), 1);

    // A year of two digits is refused, naming the prefix.
    clickItem(links, QStringLiteral("VA"));
    child<QCheckBox>(*w, "Check2")->click();
    // The year can be typed only while the "in use before" box is checked; line with the later
    // check that unchecking disables it again.
    EXPECT_TRUE(child<QLineEdit>(*w, "Text12")->isEnabled());
    child<QLineEdit>(*w, "Text12")->setText(QStringLiteral("99"));
    child<QPushButton>(*w, "Command1")->click();
    // The refusal must stop the whole save: the dialog stays open and VA still resolves to Canada,
    // so nothing has moved to the old links yet.
    EXPECT_EQ(op.shown.last(),
              QStringLiteral("VA Prefix 'In use before' year must be four digits."));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(resolved("VA"), 1);
    child<QLineEdit>(*w, "Text12")->setText(QStringLiteral("1995"));
    child<QPushButton>(*w, "Command1")->click();
    // Command1 closes the dialog once its save succeeds, unlike the refused try above.
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(rows("SELECT prefix, plink, Before FROM plinkold WHERE prefix = 'VA'"),
              QStringList{"VA|1|1995"});
    // Zero means that no entity is found: a retired link no longer takes part in the lookup.
    EXPECT_EQ(resolved("VA"), 0);

    // Back as a special call.
    w = open();
    // The tree has to be looked up again, since the one found before went with the first dialog.
    links = child<QTreeWidget>(*w, "TreeView3");
    clickItem(links, QStringLiteral("VA"));
    EXPECT_TRUE(child<QCheckBox>(*w, "Check2")->isChecked());
    EXPECT_EQ(child<QLineEdit>(*w, "Text12")->text(), QStringLiteral("1995"));
    child<QCheckBox>(*w, "Check2")->click();
    EXPECT_FALSE(child<QLineEdit>(*w, "Text12")->isEnabled());
    child<QCheckBox>(*w, "Check4")->click();
    child<QPushButton>(*w, "Command4")->click();
    // The "!" in the inactive column is how the special mark of Check4 is stored.
    EXPECT_EQ(rows("SELECT prefix, inactive FROM plink WHERE prefix = 'VA'"), QStringList{"VA|!"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM plinkold WHERE prefix = 'VA'"), QStringList{"0"});
    EXPECT_EQ(resolved("VA"), 1);
}

// Only the length of an "In use before" text counts, blanks included.
TEST_F(Editor, InUseYearIsCheckedByLengthAsTyped)
{
    const char *const refusal = "VA Prefix 'In use before' year must be four digits.";
    struct Case
    {
        const char *typed;
        bool saved;
        // What plinkold holds after the try. A refused try leaves the row of the case before it,
        // so the order matters: "99" still finds 1999, and "19995" still finds 999. Four blanks
        // pass the length test and read back as empty, while " 999" reads back without its blank.
        const char *stored;
    } cases[] = {{"1999", true, "VA|1999"},
                 {"99", false, "VA|1999"},
                 {"    ", true, "VA|"},
                 {" 999", true, "VA|999"},
                 {"19995", false, "VA|999"}};
    for (const Case &c : cases) {
        auto w = open();
        // Without this a refusal from an earlier case would still be in the list and make a later,
        // accepted case look refused.
        op.shown.clear();
        clickItem(child<QTreeWidget>(*w, "TreeView3"), QStringLiteral("VA"));
        // From the second case on VA is already an old link and the box comes up checked; clicking
        // it regardless would uncheck it and restore the link.
        if (!child<QCheckBox>(*w, "Check2")->isChecked())
            child<QCheckBox>(*w, "Check2")->click();
        child<QLineEdit>(*w, "Text12")->setText(QLatin1String(c.typed));
        child<QPushButton>(*w, "Command4")->click();
        EXPECT_EQ(op.shown.contains(QLatin1String(refusal)), !c.saved) << c.typed;
        EXPECT_EQ(rows("SELECT prefix, Before FROM plinkold WHERE prefix = 'VA'"),
                  QStringList{QLatin1String(c.stored)})
            << c.typed;
    }
}

// A button the keyboard reached takes Enter as it takes Space; Enter in a
// box presses none.
TEST_F(Editor, EnterPressesTheFocusedButtonOnly)
{
    // One button that leaves with Rejected and one that leaves with Accepted, so the result shows
    // which of them Enter really pressed.
    for (const char *button : {"Command7", "Command1"}) {
        auto w = open();
        // Keyboard focus belongs to the active window, so the key presses below would have no
        // dependable target before the dialog is active.
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        // A QDialog normally passes Enter in a line edit on to its default button, which would
        // close the editor in the middle of typing; the dialog has to stay open here.
        EXPECT_TRUE(velorin::testing::PressAtFocus(child<QLineEdit>(*w, "Text1")));
        EXPECT_TRUE(w->isVisible()) << "Enter in a box";
        EXPECT_TRUE(velorin::testing::PressAtFocus(child<QPushButton>(*w, button)));
        EXPECT_FALSE(w->isVisible()) << button;
        EXPECT_EQ(w->result(),
                  int(QLatin1String(button) == "Command1" ? QDialog::Accepted : QDialog::Rejected))
            << button;
    }
}

// The arrow keys move through both lists as a click does: the entity and
// the link moved to are the ones shown, and the ones the buttons act on.
TEST_F(Editor, ArrowKeysShowTheEntityAndTheLinkMovedTo)
{
    auto w = open();
    ASSERT_EQ(w->shownEntity(), 1);
    QApplication::setActiveWindow(w.get());
    auto *links = child<QTreeWidget>(*w, "TreeView3");
    links->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return links->hasFocus(); }));
    // The starting point matters: the list holds VE, VA and VE1ABC, so two steps down from VE pass
    // VA and end on the special call.
    ASSERT_EQ(links->currentItem()->text(0), QStringLiteral("VE"));
    ASSERT_FALSE(child<QCheckBox>(*w, "Check4")->isChecked());
    QTest::keyClick(links, Qt::Key_Down);
    QTest::keyClick(links, Qt::Key_Down);
    ASSERT_EQ(links->currentItem()->text(0), QStringLiteral("VE1ABC"));
    EXPECT_TRUE(child<QCheckBox>(*w, "Check4")->isChecked()); // a special call
    // The special mark the display set counts as an edit.
    EXPECT_TRUE(w->changed());

    auto *entities = child<QTreeWidget>(*w, "TreeView1");
    entities->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return entities->hasFocus(); }));
    // Answers the question that the move raises, because the mark set by showing VE1ABC is still
    // unsaved. No drops it and lets the move go through.
    op.buttons = {QMessageBox::No};
    QTest::keyClick(entities, Qt::Key_Down);
    EXPECT_EQ(op.shown, QStringList{QStringLiteral("Save changes?")});
    ASSERT_EQ(entities->currentItem()->text(0), QStringLiteral("Guantanamo Bay"));
    EXPECT_EQ(w->shownEntity(), 2);
    EXPECT_EQ(child<QLineEdit>(*w, "Text1")->text(), QStringLiteral("Guantanamo Bay"));
    EXPECT_FALSE(w->changed());

    // Moving on with edits pending asks first, as a click does; a save that
    // is refused keeps the entity shown and selected.
    op.shown.clear();
    // An empty name is both a pending edit and a reason to refuse the save, so the Yes below leads
    // to a save that fails.
    child<QLineEdit>(*w, "Text1")->setText(QString());
    op.buttons = {QMessageBox::Yes};
    QTest::keyClick(entities, Qt::Key_Down);
    EXPECT_TRUE(op.shown.contains(QStringLiteral("Save changes?")));
    EXPECT_EQ(op.shown.last(), QStringLiteral("Country name must be entered."));
    EXPECT_EQ(w->shownEntity(), 2);
    // The key press had already asked the tree to move, so the selection must be back on the
    // entity shown; otherwise the list and the boxes would speak of different entities.
    EXPECT_EQ(entities->currentItem()->text(0), QStringLiteral("Guantanamo Bay"));
    // A click still asks once.
    op.shown.clear();
    op.buttons = {QMessageBox::No};
    clickItem(entities, QStringLiteral("United States"));
    // Comparing the whole list, not just its last entry, catches a click that asks twice. The
    // emptied name is still pending here, and No discards it.
    EXPECT_EQ(op.shown, QStringList{QStringLiteral("Save changes?")});
    EXPECT_EQ(w->shownEntity(), 3);
    // The entry that Add New Entity selects asks nothing, edits pending or not.
    child<QLineEdit>(*w, "Text4")->setText(QStringLiteral("Edited"));
    op.shown.clear();
    // The name that the add button asks for.
    op.inputs = {QStringLiteral("New Land")};
    child<QPushButton>(*w, "Command2")->click();
    EXPECT_EQ(entities->currentItem()->text(0), QStringLiteral("New Land"));
    EXPECT_FALSE(op.shown.contains(QStringLiteral("Save changes?")))
        << op.shown.join(QLatin1Char('|')).toStdString();
}

// The middle and right buttons move neither tree: a mark set next goes to
// the link shown, not to one pressed without being shown.
TEST_F(Editor, OnlyTheLeftButtonMovesTheEntityOrLinkShown)
{
    // Each case begins on a link without the special mark, so that the click on Check4 sets it.
    // Links marked in one pass stay marked in the database for the next, which is why the second
    // case starts from VE and not VA.
    const struct
    {
        Qt::MouseButton button;
        const char *shown;
    } cases[] = {{Qt::MiddleButton, "VA"}, {Qt::RightButton, "VE"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        auto w = open();
        auto *links = child<QTreeWidget>(*w, "TreeView3");
        auto *entities = child<QTreeWidget>(*w, "TreeView1");
        clickItem(links, QLatin1String(c.shown));
        ASSERT_FALSE(child<QCheckBox>(*w, "Check4")->isChecked());
        // Sends a whole double click rather than one press, so neither the presses nor the double
        // click itself may move the tree.
        const auto press = [&](QTreeWidget *tree, const QString &text) {
            QTreeWidgetItem *item = tree->findItems(text, Qt::MatchExactly).last();
            const QPoint at = tree->visualItemRect(item).center();
            velorin::testing::DoubleClick(tree->viewport(), c.button, at);
        };
        press(links, QStringLiteral("VE1ABC"));
        press(entities, QStringLiteral("Guantanamo Bay"));
        EXPECT_EQ(links->currentItem()->text(0), QLatin1String(c.shown));
        EXPECT_EQ(entities->currentItem()->text(0), QStringLiteral("Canada"));
        EXPECT_EQ(w->shownEntity(), 1);
        // If VE1ABC had become the link shown, this click would have gone to its mark, which is
        // already set, and not to the link the case started on.
        child<QCheckBox>(*w, "Check4")->click();
        child<QPushButton>(*w, "Command4")->click();
        // After the middle button pass VA alone has gained a mark. The right button pass adds the
        // one on VE to it, so VA shows "!" in both results, and VE1ABC keeps the mark it came
        // with.
        EXPECT_EQ(rows("SELECT prefix, inactive FROM plink WHERE prefix IN ('VA', 'VE', "
                       "'VE1ABC') ORDER BY prefix"),
                  c.button == Qt::MiddleButton ? (QStringList{"VA|!", "VE|", "VE1ABC|!"})
                                               : (QStringList{"VA|!", "VE|!", "VE1ABC|!"}));
    }
}

// Covers both guards on the master flag: the one that answers as soon as the box is checked and
// the one that runs when the entity is saved.
TEST_F(Editor, MasterFlagOfADxccNumber)
{
    // Guantanamo Bay given Canada's number cannot become its master too.
    call = QStringLiteral("KG4AA");
    // KG4AA is cut to KG4, which opens on entity 2 and not on Canada.
    auto w = open();
    ASSERT_EQ(w->shownEntity(), 2);
    // Number 1 is Canada's and Canada is its master. The flag already set here is not questioned
    // until it is cleared and checked again.
    child<QLineEdit>(*w, "Text5")->setText(QStringLiteral("1"));
    ASSERT_TRUE(child<QCheckBox>(*w, "Check3")->isChecked());
    child<QCheckBox>(*w, "Check3")->click();
    EXPECT_TRUE(op.shown.isEmpty());
    child<QCheckBox>(*w, "Check3")->click();
    ASSERT_FALSE(op.shown.isEmpty());
    EXPECT_EQ(op.shown.last(), QStringLiteral("Only one entity per DXCC number can be specified."));
    // The refusal also takes the check mark back, so the box does not show a flag that was turned
    // down.
    EXPECT_FALSE(child<QCheckBox>(*w, "Check3")->isChecked());

    // Two masters already stored: the save that clears its own flag passes,
    // the one that keeps it is refused.
    ASSERT_TRUE(
        Rows(path, QStringLiteral("UPDATE prefixes SET DXCC = 1, use = 1 WHERE ID = 2")).isEmpty());
    call = QStringLiteral("VE3XX");
    w = open();
    // A change of the time offset gives the save something to write besides the flag, and shows
    // later that the accepted save stored the rest of the entity as well.
    child<QLineEdit>(*w, "Text6")->setText(QStringLiteral("4"));
    EXPECT_FALSE(w->SaveEntity());
    ASSERT_FALSE(op.shown.isEmpty());
    EXPECT_EQ(op.shown.last(), QStringLiteral("Only one master DXCC entity can be specified."));
    child<QCheckBox>(*w, "Check3")->click();
    EXPECT_TRUE(w->SaveEntity());
    // Canada gave up its flag and took offset 4 in the same save, while entity 2 keeps the flag
    // and its own offset 5.
    EXPECT_EQ(rows("SELECT ID, use, time_offset FROM prefixes WHERE DXCC = 1 ORDER BY ID"),
              (QStringList{"1|0|4", "2|1|5"}));
}

// Clearing the box is not stored until a save, so number 1 still has its stored master, Canada
// itself, when the box is checked again. The refusal therefore comes even though no other entity
// is involved.
TEST_F(Editor, RecheckingTheMasterFlagOnTheStoredMasterIsRefused)
{
    auto w = open();
    ASSERT_EQ(w->shownEntity(), 1);
    auto *dxcc = child<QCheckBox>(*w, "Check3");
    ASSERT_TRUE(dxcc->isChecked());
    // Clicks near the left edge, on the box itself: a check box reacts to its indicator and label,
    // and the middle of a wide one may lie beyond both.
    QTest::mouseClick(dxcc, Qt::LeftButton, {}, QPoint(5, dxcc->height() / 2));
    EXPECT_FALSE(dxcc->isChecked());
    EXPECT_TRUE(op.shown.isEmpty());
    QTest::mouseClick(dxcc, Qt::LeftButton, {}, QPoint(5, dxcc->height() / 2));
    ASSERT_FALSE(op.shown.isEmpty());
    EXPECT_EQ(op.shown.last(), QStringLiteral("Only one entity per DXCC number can be specified."));
    EXPECT_FALSE(dxcc->isChecked());
    // The flag ends up cleared while the database has it set, so there is still an edit to save.
    EXPECT_TRUE(w->changed());
}

TEST_F(Editor, FieldsAreCheckedBeforeWriting)
{
    auto w = open();
    // A copy of the complete row, so that a refused save that wrote any column at all would be
    // noticed.
    const QStringList before = rows("SELECT * FROM prefixes WHERE ID = 1");
    struct Case
    {
        // The message is a fragment that names the field, not the full wording of the refusal.
        const char *box, *text, *message;
    } cases[] = {{"Text1", "", "Country name must be entered."},
                 {"Text2", "", "Main prefix must be entered."},
                 {"Text3", "five", "CQ Zone"},
                 {"Text7", "95", "Latitude"},
                 {"Text5", "1x", "DXCC Num"}};
    for (const Case &c : cases) {
        // A new dialog for each case keeps one bad value from hiding behind another that was
        // refused before it.
        auto fresh = open();
        child<QLineEdit>(*fresh, c.box)->setText(QLatin1String(c.text));
        EXPECT_FALSE(fresh->SaveEntity()) << c.box;
        EXPECT_TRUE(op.shown.last().contains(QLatin1String(c.message)))
            << op.shown.last().toStdString();
    }
    EXPECT_EQ(rows("SELECT * FROM prefixes WHERE ID = 1"), before);
    // A valid edit going through SaveEntity shows that the row stayed the same because of the
    // refusals, not because saving does nothing here.
    child<QLineEdit>(*w, "Text1")->setText(QStringLiteral("Dominion of Canada"));
    EXPECT_TRUE(w->SaveEntity());
    EXPECT_EQ(rows("SELECT country FROM prefixes WHERE ID = 1"), QStringList{"Dominion of Canada"});
}

// Time offset, latitude and longitude store the number their text begins
// with, 0 for none.
TEST_F(Editor, LeadingNumbersOfTheOffsetAndPlaceAreStored)
{
    struct Case
    {
        // The number is read from the start of the text and the rest is dropped: "3.5 h" gives 3.5
        // and "-75.7W" gives -75.7. Text without a leading number gives 0, and "nan" counts as
        // such text.
        const char *box, *typed, *column, *stored;
    } cases[] = {
        {"Text6", "-5.5", "time_offset", "-5.5"}, {"Text6", "abc", "time_offset", "0"},
        {"Text6", "", "time_offset", "0"},        {"Text6", "3.5 h", "time_offset", "3.5"},
        {"Text7", "nan", "latitude", "0"},        {"Text8", "-75.7W", "longitude", "-75.7"}};
    for (const Case &c : cases) {
        auto w = open();
        child<QLineEdit>(*w, c.box)->setText(QLatin1String(c.typed));
        child<QPushButton>(*w, "Command4")->click();
        // Adding 0 makes the database return a number, so the comparison does not depend on how
        // the value was stored. The column name is put into the text because a bound value cannot
        // name a column.
        EXPECT_EQ(rows(qPrintable(QStringLiteral("SELECT %1 + 0 FROM prefixes WHERE ID = 1")
                                      .arg(QLatin1String(c.column)))),
                  QStringList{QLatin1String(c.stored)})
            << c.box << " " << c.typed;
    }
}

// The continent is stored as typed: "A" is not completed to the listed "AF".
TEST_F(Editor, ATypedContinentIsStoredAsTyped)
{
    auto w = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    auto *continent = child<QComboBox>(*w, "Combo1");
    continent->setFocus();
    // Selecting the present continent first makes the typed letter replace it. Real key presses
    // are used because completion in an editable combo box reacts to typing, not to text set by
    // code.
    continent->lineEdit()->selectAll();
    QTest::keyClicks(continent->lineEdit(), QStringLiteral("A"));
    EXPECT_TRUE(w->SaveEntity());
    EXPECT_EQ(rows("SELECT continent FROM prefixes WHERE ID = 1"), QStringList{"A"});
}

// Takes a new entity through its whole life: added, given two prefixes, relieved of one, then
// deleted with the other.
TEST_F(Editor, AddAndRemoveEntitiesAndPrefixes)
{
    auto w = open();
    // Used up in this order: the name by Command2, then one prefix for each press of Command6. The
    // prefixes are in lower case on purpose, as they are looked up in capitals below.
    op.inputs = {QStringLiteral("New Land"), QStringLiteral("xx9"), QStringLiteral("kg4")};
    child<QPushButton>(*w, "Command2")->click();
    const qint32 id = w->shownEntity();
    // The small band plan uses the IDs up to 4, so a new entity must come after them.
    EXPECT_GT(id, 4);
    EXPECT_EQ(child<QTreeWidget>(*w, "TreeView1")->currentItem()->text(0),
              QStringLiteral("New Land"));
    child<QPushButton>(*w, "Command6")->click();
    child<QPushButton>(*w, "Command6")->click();
    EXPECT_EQ(resolved("XX9"), id);
    // KG4 now stands for three entities; removing it here leaves the others.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM plink WHERE prefix = 'KG4'"), QStringList{"3"});
    op.buttons = {QMessageBox::Ok};
    clickItem(child<QTreeWidget>(*w, "TreeView3"), QStringLiteral("KG4"));
    child<QPushButton>(*w, "Command5")->click();
    // Removing a link goes by the link shown and not by its prefix alone, so the KG4 links of
    // entities 2 and 3 survive.
    EXPECT_EQ(rows("SELECT plink FROM plink WHERE prefix = 'KG4' ORDER BY id"),
              (QStringList{"2", "3"}));
    op.buttons = {QMessageBox::Ok};
    child<QPushButton>(*w, "Command3")->click();
    EXPECT_EQ(op.shown.last(), QStringLiteral("Permanently delete the entity New Land?"));
    // Deleting the entity takes its remaining link along; a link left behind would still resolve
    // XX9 to an ID that no longer exists.
    EXPECT_EQ(resolved("XX9"), 0);
    EXPECT_FALSE(store.entity(id));
    // With its entity gone the editor goes to entity 1 instead of keeping the deleted one in its
    // boxes.
    EXPECT_EQ(w->shownEntity(), 1);
}

// Edits dropped by showing an entity again (a No to "Save changes?", an
// Apply whose save is refused) leave the entity's entry as stored: bold
// while the entity is not deleted.
TEST_F(Editor, DroppedEditsLeaveTheEntityEntryAsStored)
{
    auto w = open();
    ASSERT_EQ(w->shownEntity(), 1);
    auto *entities = child<QTreeWidget>(*w, "TreeView1");
    // This one item is watched to the end of the test, which relies on the editor changing the
    // entry in place; rebuilding the tree would leave the pointer dangling.
    QTreeWidgetItem *canada = entities->currentItem();
    ASSERT_TRUE(canada && canada->font(0).bold());
    auto *deleted = child<QCheckBox>(*w, "Check1");

    QTest::mouseClick(deleted, Qt::LeftButton);
    ASSERT_TRUE(deleted->isChecked());
    // The bold type follows the box at once, before any save, and so has to be put back when the
    // edit is dropped.
    EXPECT_FALSE(canada->font(0).bold());
    op.buttons = {QMessageBox::No};
    clickItem(entities, QStringLiteral("Guantanamo Bay"));
    EXPECT_EQ(w->shownEntity(), 2);
    EXPECT_TRUE(canada->font(0).bold());

    clickItem(entities, QStringLiteral("Canada"));
    ASSERT_EQ(w->shownEntity(), 1);
    QTest::mouseClick(deleted, Qt::LeftButton);
    // The emptied name is there to make Apply fail, which is the second way to lose the deleted
    // mark.
    child<QLineEdit>(*w, "Text1")->clear();
    EXPECT_FALSE(canada->font(0).bold());
    QTest::mouseClick(child<QPushButton>(*w, "Command4"), Qt::LeftButton);
    EXPECT_EQ(op.shown.last(), QStringLiteral("Country name must be entered."));
    // A refused Apply shows the stored entity again, so the box and the bold type must both return
    // to the stored state together.
    EXPECT_FALSE(deleted->isChecked());
    EXPECT_TRUE(canada->font(0).bold());
    EXPECT_EQ(rows("SELECT country, deleted FROM prefixes WHERE ID = 1"), QStringList{"Canada|0"});
}

// A mark that showing a link sets is an edit as a typed one is: Apply
// comes on and leaving the entity asks about it; a link that changes no
// box marks nothing.
TEST_F(Editor, MarksTheDisplaySetsCountAsEdits)
{
    // VA has neither a special mark nor a year, so showing it changes no box. VE1ABC is a special
    // call, so showing it checks Check4.
    const struct
    {
        const char *link;
        bool marked;
    } cases[] = {{"VA", false}, {"VE1ABC", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        auto w = open();
        op.shown.clear();
        auto *apply = child<QPushButton>(*w, "Command4");
        // Apply must start out disabled, or the check after the click would prove nothing.
        ASSERT_FALSE(apply->isEnabled());
        clickItem(child<QTreeWidget>(*w, "TreeView3"), QLatin1String(c.link));
        ASSERT_EQ(child<QLineEdit>(*w, "Text11")->text(), QLatin1String(c.link));
        EXPECT_EQ(w->changed(), c.marked);
        EXPECT_EQ(apply->isEnabled(), c.marked);
        // In the unmarked case this answer is left over, since no question comes.
        op.buttons = {QMessageBox::No};
        clickItem(child<QTreeWidget>(*w, "TreeView1"), QStringLiteral("Guantanamo Bay"));
        EXPECT_EQ(op.shown.contains(QStringLiteral("Save changes?")), c.marked);
        EXPECT_EQ(w->shownEntity(), 2);
        // Both cases end with Apply off: in one there was nothing to save, in the other No dropped
        // the mark.
        EXPECT_FALSE(apply->isEnabled());
    }
}
