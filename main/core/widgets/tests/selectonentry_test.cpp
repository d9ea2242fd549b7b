#include "main/core/widgets/selectonentry.h"

#include "testsupport/contextmenuround.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace velorin;

// Each entry into the box selects from the start given, whatever way the
// focus came; a start past the end leaves the caret at the end.
TEST(SelectOnEntry, EveryEntrySelectsFromTheStartGiven)
{
    struct Case
    {
        QString text;
        int start;
        int characters;
        QString selected;
        int caret;
    };
    const Case cases[] = {
        {QStringLiteral("Rare DX"), 1, 100, QStringLiteral("are DX"), 7},
        {QStringLiteral("Rare DX"), 0, 4, QStringLiteral("Rare"), 4},
        {QStringLiteral("R"), 1, 100, QString(), 1},
        {QString(), 1, 100, QString(), 0},
    };
    for (const Case &c : cases) {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *other = new QLineEdit(&window);
        auto *box = new QLineEdit(&window);
        layout->addWidget(other);
        layout->addWidget(box);
        SelectOnEntry(box, c.start, c.characters);
        box->setText(c.text);
        window.show();
        QApplication::setActiveWindow(&window);
        for (const Qt::FocusReason reason : {Qt::TabFocusReason, Qt::MouseFocusReason}) {
            other->setFocus();
            box->setFocus(reason);
            QTest::qWait(0);
            QCoreApplication::processEvents();
            EXPECT_EQ(box->selectedText(), c.selected) << c.text.toStdString() << " " << reason;
            EXPECT_EQ(box->cursorPosition(), c.caret) << c.text.toStdString() << " " << reason;
        }
    }
}

// A context menu over the box lends the focus only while it is open: the
// box is not entered again, and what the operator selected stays.
TEST(SelectOnEntry, AMenuOverTheBoxSelectsNothingAgain)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *box = new QLineEdit(&window);
    layout->addWidget(box);
    SelectOnEntry(box, 0, 100);
    box->setText(QStringLiteral("Rare DX"));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    box->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return box->selectedText() == QStringLiteral("Rare DX"); }, 5000));
    box->setCursorPosition(2);
    ASSERT_TRUE(velorin::testing::ContextMenuOpenedAndClosed(box));
    // The queued selection of an entry would have run by now.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(box->selectedText(), QString());
    EXPECT_EQ(box->cursorPosition(), 2);
}
