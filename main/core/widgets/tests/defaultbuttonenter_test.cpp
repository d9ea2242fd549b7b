#include "main/core/widgets/defaultbuttonenter.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

// In a window that is no dialog, Enter in a one-line box presses the default
// button; a box of several lines takes it as a new line, as a dialog lets it.
TEST(DefaultButtonEnter, EnterInABoxOfSeveralLinesIsANewLine)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *line = new QLineEdit;
    auto *plain = new QPlainTextEdit;
    auto *rich = new QTextEdit;
    auto *ok = new QPushButton(QStringLiteral("OK"));
    for (QWidget *w : {static_cast<QWidget *>(line), static_cast<QWidget *>(plain),
                       static_cast<QWidget *>(rich), static_cast<QWidget *>(ok)})
        layout->addWidget(w);
    ok->setDefault(true);
    velorin::GiveEnterToDefaultButton(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy pressed(ok, &QPushButton::clicked);

    struct Case
    {
        QWidget *box;
        int presses;
    } cases[] = {{line, 1}, {plain, 0}, {rich, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box->metaObject()->className());
        pressed.clear();
        c.box->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == c.box; }));
        QTest::keyClick(c.box, Qt::Key_Return);
        EXPECT_EQ(pressed.size(), c.presses);
    }
    EXPECT_EQ(plain->toPlainText(), QStringLiteral("\n"));
    EXPECT_EQ(rich->toPlainText(), QStringLiteral("\n"));

    // Read only, it is no box to type in: Enter is the window's again.
    plain->setReadOnly(true);
    pressed.clear();
    plain->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == plain; }));
    QTest::keyClick(plain, Qt::Key_Return);
    EXPECT_EQ(pressed.size(), 1);
}
