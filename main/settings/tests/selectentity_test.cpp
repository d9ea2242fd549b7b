/*
 * Drives the entity dialog with mouse and keys and checks which DXCC number it gives back. The
 * first entity is selected from the start, and the answer follows the current row even when the
 * dialog is rejected, so the tests ask which input may move that row or close the dialog. Form55
 * is mostly used directly; where SelectEntity runs it, the call blocks, and a prepared answer acts
 * inside the open dialog.
 */
#include "main/settings/selectentity.h"

#include "main/core/widgets/heldkeys.h"
#include "testsupport/doubleclick.h"
#include "testsupport/heldkey.h"
#include "testsupport/modalanswer.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace velorin::settings;

TEST(SelectEntity, EveryWayOfClosingKeepsTheSelectedEntity)
{
    const QList<Form55::Choice> choices = {{QStringLiteral("Guantanamo Bay"), 105},
                                           {QStringLiteral("United States"), 291}};
    enum class Close { Ok, SecondThenClose, DoubleClickSecond, OtherButtonsOnSecondThenOk };
    struct Case
    {
        Close how;
        qint16 dxcc;
    } cases[] = {{Close::Ok, 105},
                 {Close::SecondThenClose, 291},
                 {Close::DoubleClickSecond, 291},
                 {Close::OtherButtonsOnSecondThenOk, 105}};
    for (const Case &c : cases) {
        // 7 belongs to neither choice, so an answer that was never assigned fails the comparison.
        qint16 answered = 7;
        // Plays a caller that is still busy. The dialog has to lay an arrow over this cursor while
        // it is open and take off no more than its own.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        {
            Form55 dialog(choices);
            QListWidget *list = dialog.List1();
            ASSERT_EQ(list->count(), 2);
            EXPECT_EQ(list->item(0)->text(), QStringLiteral("Guantanamo Bay"));
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
            EXPECT_EQ(dialog.selectedDxcc(), 105);
            dialog.show();
            // The rectangle is in the viewport's coordinates, so the clicks below go to the
            // viewport and not to the list.
            const QRect second = list->visualItemRect(list->item(1));
            switch (c.how) {
            case Close::Ok:
                dialog.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
                break;
            case Close::SecondThenClose:
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
                // Closing the window without OK must still keep the second entity.
                dialog.close();
                break;
            case Close::DoubleClickSecond:
                velorin::testing::DoubleClick(list->viewport(), Qt::LeftButton, second.center());
                break;
            case Close::OtherButtonsOnSecondThenOk:
                // Neither chooses, nor does their double click close.
                for (const Qt::MouseButton b : {Qt::MiddleButton, Qt::RightButton}) {
                    velorin::testing::DoubleClick(list->viewport(), b, second.center());
                }
                EXPECT_TRUE(dialog.isVisible());
                dialog.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
                break;
            }
            EXPECT_FALSE(dialog.isVisible());
            // The dialog object still exists here, so the wait cursor has to come back on closing
            // and not just on destruction.
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            answered = dialog.selectedDxcc();
        }
        EXPECT_EQ(answered, c.dxcc);
        QApplication::restoreOverrideCursor();
        // With the test's own cursor restored, one left by the dialog would show here and spill
        // into the next round.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST(SelectEntity, ChoicesOfTheCallBeingSavedAreListedAndTheSecondIsKept)
{
    const QList<velorin::settings::Form55::Choice> choices = {{QStringLiteral("Spain"), 281},
                                                              {QStringLiteral("Balearic Is."), 21}};
    velorin::settings::Form55 dialog(choices);
    ASSERT_EQ(dialog.List1()->count(), 2);
    EXPECT_EQ(dialog.List1()->item(1)->text(), QStringLiteral("Balearic Is."));
    dialog.List1()->setCurrentRow(1);
    // Rejecting does not undo the choice: the answer is 21, neither the first entity's 281 nor 0.
    dialog.reject();
    EXPECT_EQ(dialog.selectedDxcc(), 21);
    // Nobody is there to answer a dialog, so with nothing to choose from the call must return by
    // itself.
    EXPECT_EQ(velorin::settings::SelectEntity({}, nullptr), 0);
}

// Enter held down a moment too long on the save that opened the dialog: its
// repeats reach the dialog and must not answer it before the operator chose.
TEST(SelectEntity, TheRepeatsOfAHeldKeyLeaveTheChoiceOpen)
{
    const velorin::HeldKeyGuard heldKeys; // as the program runs
    const QList<Form55::Choice> choices = {{QStringLiteral("Guantanamo Bay"), 105},
                                           {QStringLiteral("United States"), 291}};
    QWidget saving;
    saving.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&saving));
    bool stayedOpen = false;
    // The steps are set up before SelectEntity is called, because that call returns only when the
    // dialog has closed.
    velorin::testing::ModalAnswer<Form55> answer([&](Form55 &dialog) {
        // Escape is tried as well, since a repeat that rejects the dialog would end the choice
        // just as Enter would.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            // Where the window system sends keys: the control with the focus.
            QWidget *focus = QApplication::focusWidget();
            // If a repeat has closed the dialog, no more keys are sent and stayedOpen remains
            // false, which fails the test below.
            if (!dialog.isVisible() || !focus)
                return;
            velorin::testing::RepeatHeldKey(focus, key);
        }
        stayedOpen = dialog.isVisible();
        if (!stayedOpen)
            return;
        // The operator's own choice then answers it.
        QTest::keyClick(dialog.List1(), Qt::Key_Down);
        // A fresh press, unlike the repeats, must get through. Down has moved from the first row
        // to the second, so Return gives 291.
        QTest::keyClick(dialog.List1(), Qt::Key_Return);
    });
    const qint16 chosen = SelectEntity(choices, &saving);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(chosen, 291);
}

// A press of the middle button on another entity leaves the one OK chooses.
TEST(SelectEntity, AMiddlePressLeavesTheEntityOkChooses)
{
    const QList<Form55::Choice> choices = {{QStringLiteral("Guantanamo Bay"), 105},
                                           {QStringLiteral("United States"), 291}};
    Form55 dialog(choices);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QListWidget *list = dialog.List1();
    const auto at = [list](int row) { return list->visualItemRect(list->item(row)).center(); };
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(0));
    ASSERT_EQ(dialog.selectedDxcc(), 105);
    QTest::mouseClick(list->viewport(), Qt::MiddleButton, {}, at(1));
    // Both are checked because the highlighted row and the number given back have to agree.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(dialog.selectedDxcc(), 105);
    // The left button at the same spot does choose, which proves that the point was right and that
    // the button alone made the difference.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(1));
    EXPECT_EQ(dialog.selectedDxcc(), 291);
}

// Only the left button's double click chooses an entity and closes the list.
TEST(SelectEntity, OnlyTheLeftButtonsDoubleClickChooses)
{
    const QList<Form55::Choice> choices = {{QStringLiteral("Guantanamo Bay"), 105},
                                           {QStringLiteral("United States"), 291}};
    // Both buttons get the same double click on the second entity in a new dialog, so the left one
    // serves as the counter-check.
    for (const auto &[button, closes] :
         {std::pair{Qt::MiddleButton, false}, std::pair{Qt::LeftButton, true}}) {
        Form55 dialog(choices);
        dialog.show();
        QListWidget *list = dialog.List1();
        const QPoint at = list->visualItemRect(list->item(1)).center();
        velorin::testing::DoubleClick(list->viewport(), button, at);
        // Visibility is checked besides the result, because a dialog that is still open has result
        // 0, the same as a rejected one.
        EXPECT_EQ(!dialog.isVisible(), closes) << button;
        EXPECT_EQ(dialog.result() == QDialog::Accepted, closes) << button;
    }
}
