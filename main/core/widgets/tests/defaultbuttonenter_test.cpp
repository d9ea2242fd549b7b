#include "main/core/widgets/defaultbuttonenter.h"
#include "main/core/widgets/returnpressesbuttons.h"
#include "testsupport/heldkey.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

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

namespace {

// A button that does something of its own with Return and keeps the key.
class OwnKeysButton : public QPushButton
{
public:
    using QPushButton::QPushButton;
    int ownReturns = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return) {
            ++ownReturns;
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

} // namespace

// In a window without a default button Return presses the focused command
// button once, also one built after the window showed and one of a bar that
// presses its buttons itself; a switch, a button with keys of its own, a box
// of several lines, a grid cell being edited and a combo box's open list keep
// their Return.
TEST(DefaultButtonEnter, WithoutADefaultButtonReturnPressesTheFocusedCommandButtonOnly)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *command = new QPushButton(QStringLiteral("Refresh"));
    auto *other = new QPushButton(QStringLiteral("Exit"));
    auto *toggle = new QPushButton(QStringLiteral("Follow"));
    toggle->setCheckable(true);
    auto *own = new OwnKeysButton(QStringLiteral("Own"));
    auto *plain = new QPlainTextEdit;
    auto *grid = new QTableWidget(1, 1);
    grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("old")));
    auto *combo = new QComboBox;
    combo->addItems({QStringLiteral("one"), QStringLiteral("two")});
    auto *bar = new QWidget;
    auto *barButton = new QPushButton(QStringLiteral("Go"), bar);
    (new QVBoxLayout(bar))->addWidget(barButton);
    for (QWidget *w :
         std::initializer_list<QWidget *>{command, other, toggle, own, plain, grid, combo, bar})
        layout->addWidget(w);
    velorin::LetReturnPressButtons(bar);
    velorin::GiveEnterToDefaultButton(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // A panel the window builds later.
    auto *late = new QPushButton(QStringLiteral("Today"));
    layout->addWidget(late);
    late->show();

    QList<QPushButton *> buttons{command, other, toggle, own, barButton, late};
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QPushButton *b : buttons)
        spies.push_back(std::make_unique<QSignalSpy>(b, &QAbstractButton::clicked));
    const auto presses = [&] {
        QList<int> counts;
        for (const auto &spy : spies)
            counts << int(spy->size());
        return counts;
    };
    const auto focusOn = [](QWidget *w) {
        w->setFocus(Qt::TabFocusReason);
        return QTest::qWaitFor([w] { return QApplication::focusWidget() == w; });
    };

    struct Case
    {
        QPushButton *button;
        Qt::Key key;
        QList<int> presses; // command, other, toggle, own, barButton, late
    } cases[] = {
        {command, Qt::Key_Return, {1, 0, 0, 0, 0, 0}},   {other, Qt::Key_Enter, {0, 1, 0, 0, 0, 0}},
        {toggle, Qt::Key_Return, {0, 0, 0, 0, 0, 0}},    {own, Qt::Key_Return, {0, 0, 0, 0, 0, 0}},
        {barButton, Qt::Key_Return, {0, 0, 0, 0, 1, 0}}, {late, Qt::Key_Return, {0, 0, 0, 0, 0, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button->text().toStdString());
        for (const auto &spy : spies)
            spy->clear();
        ASSERT_TRUE(focusOn(c.button));
        QTest::keyClick(c.button, c.key,
                        c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(presses(), c.presses);
    }
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_EQ(own->ownReturns, 1);

    for (const auto &spy : spies)
        spy->clear();
    ASSERT_TRUE(focusOn(plain));
    QTest::keyClicks(plain, QStringLiteral("a"));
    QTest::keyClick(plain, Qt::Key_Return);
    EXPECT_EQ(plain->toPlainText(), QStringLiteral("a\n"));

    grid->setCurrentCell(0, 0);
    ASSERT_TRUE(focusOn(grid));
    grid->editItem(grid->item(0, 0));
    QWidget *editor = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        editor = QApplication::focusWidget();
        return editor && editor != grid && grid->isAncestorOf(editor);
    }));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("new"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The item view commits the edit as the key's handling ends.
    EXPECT_TRUE(
        QTest::qWaitFor([grid] { return grid->item(0, 0)->text() == QLatin1String("new"); }));
    EXPECT_EQ(QApplication::focusWidget(), grid);

    ASSERT_TRUE(focusOn(combo));
    combo->showPopup();
    QWidget *list = combo->view();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }));
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([list] { return !list->isVisible(); }));
    EXPECT_EQ(combo->currentText(), QStringLiteral("two"));
    EXPECT_EQ(presses(), QList<int>({0, 0, 0, 0, 0, 0}));
}

// Return held down presses once: the repeats the window system sends while
// the key stays down press no button again, wherever the key is given to a
// button (a window's default button, a focused command button, a bar of
// buttons).
TEST(DefaultButtonEnter, AHeldReturnPressesOnce)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *line = new QLineEdit;
    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    auto plainWindow = std::make_unique<QWidget>();
    auto *refresh = new QPushButton(QStringLiteral("Refresh"), plainWindow.get());
    auto *bar = new QWidget;
    auto *barButton = new QPushButton(QStringLiteral("Go"), bar);
    (new QVBoxLayout(bar))->addWidget(barButton);
    (new QVBoxLayout(plainWindow.get()))->addWidget(bar);
    plainWindow->layout()->addWidget(refresh);
    layout->addWidget(line);
    layout->addWidget(ok);
    velorin::LetReturnPressButtons(bar);
    velorin::GiveEnterToDefaultButton(&window);
    velorin::GiveEnterToDefaultButton(plainWindow.get());
    struct Case
    {
        QWidget *window;
        QWidget *focus;
        QPushButton *pressed;
    } cases[] = {{&window, line, ok},
                 {&window, ok, ok},
                 {plainWindow.get(), refresh, refresh},
                 {plainWindow.get(), barButton, barButton}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pressed->text().toStdString());
        c.window->show();
        QApplication::setActiveWindow(c.window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.window));
        c.focus->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == c.focus; }));
        QSignalSpy clicks(c.pressed, &QAbstractButton::clicked);
        velorin::testing::HoldKey(c.focus, Qt::Key_Return, {}, 3);
        EXPECT_EQ(clicks.size(), 1);
        c.window->hide();
    }
}
