#include "main/core/widgets/programmessage.h"

#include "main/core/widgets/heldkeys.h"
#include "testsupport/heldkey.h"
#include "testsupport/modalanswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace velorin;

namespace {

// Presses the button of the message box that comes up next, noting the box.
void PressWhenShown(QMessageBox::StandardButton which, QString &title, QString &text,
                    QMessageBox::Icon &icon)
{
    QTimer::singleShot(0, [&, which] {
        QMessageBox *box = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
                box = b;
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->button(which)->click();
    });
}

} // namespace

// The box bears the program's name, the text and icon asked for, and hands
// back the button the operator pressed.
TEST(ProgramMessage, ShowsUnderTheProgramsNameAndAnswersTheButtonPressed)
{
    QWidget parent;
    for (const auto which : {QMessageBox::Ok, QMessageBox::Cancel}) {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        PressWhenShown(which, title, text, icon);
        const QMessageBox::StandardButton answer =
            ShowProgramMessage(&parent, QMessageBox::Warning, QStringLiteral("Delete all?"),
                               QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_EQ(answer, which);
        EXPECT_EQ(title, QStringLiteral("Velorin"));
        EXPECT_EQ(text, QStringLiteral("Delete all?"));
        EXPECT_EQ(icon, QMessageBox::Warning);
    }
}

// A box under the caller's own title keeps that title and still answers the
// button pressed.
TEST(ProgramMessage, TitledBoxKeepsItsTitle)
{
    QWidget parent;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    PressWhenShown(QMessageBox::No, title, text, icon);
    const QMessageBox::StandardButton answer =
        ShowTitledMessage(&parent, QMessageBox::Question, QStringLiteral("Open Log"),
                          QStringLiteral("Open it?"), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(answer, QMessageBox::No);
    EXPECT_EQ(title, QStringLiteral("Open Log"));
    EXPECT_EQ(text, QStringLiteral("Open it?"));
    EXPECT_EQ(icon, QMessageBox::Question);
}

// The key that asked the question may still be held down when the box
// shows (Enter on a save asking "Create a second log entry?"): its repeats,
// sent to the box's focused button, answer nothing; a fresh press does.
TEST(ProgramMessage, TheRepeatsOfAHeldKeyAnswerNothing)
{
    const velorin::HeldKeyGuard heldKeys; // as the program runs
    QWidget parent;
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    bool stayedOpen = false;
    velorin::testing::ModalAnswer<QMessageBox> answer([&](QMessageBox &box) {
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QWidget *focus = QApplication::focusWidget();
            if (!box.isVisible() || !focus)
                return;
            velorin::testing::RepeatHeldKey(focus, key);
        }
        stayedOpen = box.isVisible();
        if (stayedOpen)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    const QMessageBox::StandardButton pressed = ShowProgramMessage(
        &parent, QMessageBox::Question, QStringLiteral("Create a second log entry for DL1ABC?"),
        QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(pressed, QMessageBox::Cancel);
}
