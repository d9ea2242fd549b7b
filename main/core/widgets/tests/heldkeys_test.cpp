#include "main/core/widgets/heldkeys.h"

#include "testsupport/heldkey.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

bool Activate(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

// A window with an OK button taking Return and Enter, a Cancel taking Esc
// through a shortcut, and a box to type in; `answers` counts what acted.
struct Window
{
    Window()
    {
        auto *layout = new QVBoxLayout(&dialog);
        line = new QLineEdit;
        auto *ok = new QPushButton(QStringLiteral("OK"));
        ok->setDefault(true);
        layout->addWidget(line);
        layout->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, [this] { ++answers; });
        auto *cancel = new QAction(&dialog);
        cancel->setShortcut(Qt::Key_Escape);
        dialog.addAction(cancel);
        QObject::connect(cancel, &QAction::triggered, [this] { ++answers; });
    }
    QDialog dialog;
    QLineEdit *line = nullptr;
    int answers = 0;
};

} // namespace

// The key that answered a box is still down when the window behind it has
// the keys again: its repeats press nothing there, by button or shortcut.
// The same holds for a key pressed in the window when another one took the
// keys meanwhile (a box it opened, answered with the mouse).
TEST(HeldKeyGuard, RepeatsActOnlyWhereTheKeyWentDownWhileItKeepsTheKeys)
{
    const velorin::HeldKeyGuard heldKeys;
    enum class DownIn { TheBoxOnTop, TheWindowBeforeTheBox };
    struct Case
    {
        Qt::Key key;
        DownIn downIn;
    } cases[] = {{Qt::Key_Return, DownIn::TheBoxOnTop},
                 {Qt::Key_Enter, DownIn::TheBoxOnTop},
                 {Qt::Key_Escape, DownIn::TheBoxOnTop},
                 {Qt::Key_Return, DownIn::TheWindowBeforeTheBox},
                 {Qt::Key_Escape, DownIn::TheWindowBeforeTheBox}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " down in the "
                                        << (c.downIn == DownIn::TheBoxOnTop ? "box" : "window"));
        Window w;
        ASSERT_TRUE(Activate(w.dialog));
        w.line->setFocus();
        if (c.downIn == DownIn::TheWindowBeforeTheBox) {
            QTest::simulateEvent(w.line, true, c.key, {}, QString(), false);
            ASSERT_EQ(w.answers, 1);
        }
        {
            QDialog box(&w.dialog);
            auto *yes = new QPushButton(QStringLiteral("Yes"), &box);
            yes->setDefault(true);
            QObject::connect(yes, &QPushButton::clicked, &box, &QDialog::accept);
            ASSERT_TRUE(Activate(box));
            if (c.downIn == DownIn::TheBoxOnTop)
                QTest::simulateEvent(yes, true, c.key, {}, QString(), false);
            else
                yes->click();
            ASSERT_FALSE(box.isVisible());
        }
        ASSERT_TRUE(Activate(w.dialog));
        const int before = w.answers;
        for (int i = 0; i < 3; ++i)
            velorin::testing::RepeatHeldKey(w.line, c.key);
        EXPECT_EQ(w.answers, before);
        EXPECT_TRUE(w.dialog.isVisible());
        // Pressed anew, it answers.
        QTest::simulateEvent(w.line, false, c.key, {}, QString(), false);
        QTest::keyClick(w.line, c.key);
        EXPECT_EQ(w.answers, before + 1);
    }
}

// Held where it went down, Return runs a button's command, a dialog's
// default button or a read-only box's window once; only a box to type lines
// in takes its repeats, a line each.
TEST(HeldKeyGuard, AReturnHeldWhereItWentDownActsOnceButInABoxOfLines)
{
    const velorin::HeldKeyGuard heldKeys;
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *line = new QLineEdit;
    auto *plain = new QPlainTextEdit;
    auto *readOnly = new QPlainTextEdit;
    readOnly->setReadOnly(true);
    auto *grid = new QPushButton(QStringLiteral("Add Grid"));
    auto *send = new QPushButton(QStringLiteral("Send"));
    send->setDefault(true);
    for (QWidget *w : std::initializer_list<QWidget *>{line, plain, readOnly, grid, send})
        layout->addWidget(w);
    int grids = 0, sends = 0;
    QObject::connect(grid, &QPushButton::clicked, [&grids] { ++grids; });
    QObject::connect(send, &QPushButton::clicked, [&sends] { ++sends; });
    ASSERT_TRUE(Activate(dialog));

    struct Case
    {
        const char *name;
        QWidget *at;
        int grids, sends;
    } cases[] = {{"a button of its own", grid, 1, 0},
                 {"a one-line box", line, 0, 1},
                 {"a read-only box of lines", readOnly, 0, 1},
                 {"a box of lines", plain, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        grids = sends = 0;
        c.at->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == c.at; }));
        velorin::testing::HoldKey(c.at, Qt::Key_Return, {}, 3);
        EXPECT_EQ(grids, c.grids);
        EXPECT_EQ(sends, c.sends);
    }
    EXPECT_EQ(plain->toPlainText(), QStringLiteral("\n\n\n\n"));
}

// A held Alt with a button's underlined letter clicks the button once, in a
// dialog as in a plain window, whatever control has the focus.
TEST(HeldKeyGuard, AHeldAccessKeyClicksItsButtonOnce)
{
    const velorin::HeldKeyGuard heldKeys;
    struct Case
    {
        const char *name;
        bool dialog;
        bool focusOnBox;
    } cases[] = {{"a dialog, focus on a box", true, true},
                 {"a plain window, focus on a box", false, true},
                 {"a plain window, focus on the button", false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window =
            c.dialog ? std::make_unique<QDialog>() : std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        auto *line = new QLineEdit;
        auto *tx = new QPushButton(QStringLiteral("T&X"));
        layout->addWidget(line);
        layout->addWidget(tx);
        int clicks = 0;
        QObject::connect(tx, &QPushButton::clicked, [&clicks] { ++clicks; });
        ASSERT_TRUE(Activate(*window));
        QWidget *at = c.focusOnBox ? static_cast<QWidget *>(line) : tx;
        at->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([at] { return QApplication::focusWidget() == at; }));
        QTest::simulateEvent(at, true, Qt::Key_X, Qt::AltModifier, QString(), false);
        ASSERT_TRUE(QTest::qWaitFor([&clicks] { return clicks == 1; }));
        ASSERT_FALSE(tx->isDown());
        velorin::testing::RepeatHeldKey(at, Qt::Key_X, Qt::AltModifier);
        // Qt presses the button down at once when a click of it starts.
        EXPECT_FALSE(tx->isDown());
        QTest::simulateEvent(at, false, Qt::Key_X, Qt::AltModifier, QString(), false);
        QCoreApplication::processEvents();
        EXPECT_EQ(clicks, 1);
        EXPECT_TRUE(line->text().isEmpty());
    }
}

namespace {

// Counts the key presses its window gets.
struct PressCount : QObject
{
    int presses = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        presses += event->type() == QEvent::KeyPress;
        return event->type() == QEvent::KeyPress;
    }
};

} // namespace

// A function key held down (a message, a radio's set-up, the help page,
// closing a window) acts once, by a window's own key or by a shortcut.
TEST(HeldKeyGuard, AHeldFunctionKeyActsOnce)
{
    const velorin::HeldKeyGuard heldKeys;
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool shortcut;
    } cases[] = {{Qt::Key_F1, Qt::NoModifier, false},
                 {Qt::Key_F3, Qt::ShiftModifier, false},
                 {Qt::Key_F1, Qt::ControlModifier, false},
                 {Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier, false},
                 {Qt::Key_F4, Qt::ControlModifier, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.mods).toString().toStdString());
        QWidget window;
        PressCount count;
        window.installEventFilter(&count);
        int triggered = 0;
        if (c.shortcut) {
            auto *close = new QAction(&window);
            close->setShortcut(QKeySequence(c.key | c.mods));
            window.addAction(close);
            QObject::connect(close, &QAction::triggered, [&triggered] { ++triggered; });
        }
        window.setFocusPolicy(Qt::StrongFocus);
        ASSERT_TRUE(Activate(window));
        window.setFocus();
        velorin::testing::HoldKey(&window, c.key, c.mods, 3);
        QCoreApplication::processEvents();
        EXPECT_EQ(c.shortcut ? triggered : count.presses, 1);
    }
}

// A held Space ticks or unticks the entry of a list or tree once: Qt
// toggles the tick at every repeat, so the entry's command ran and was taken
// back again.
TEST(HeldKeyGuard, AHeldSpaceTicksAnEntryOnce)
{
    const velorin::HeldKeyGuard heldKeys;
    QListWidget list;
    auto *entry = new QListWidgetItem(QStringLiteral("Name"), &list);
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
    entry->setCheckState(Qt::Unchecked);
    QTreeWidget tree;
    auto *branch = new QTreeWidgetItem(&tree, {QStringLiteral("Rule")});
    branch->setFlags(branch->flags() | Qt::ItemIsUserCheckable);
    branch->setCheckState(0, Qt::Unchecked);
    int changes = 0;
    QObject::connect(&list, &QListWidget::itemChanged, [&changes] { ++changes; });
    QObject::connect(&tree, &QTreeWidget::itemChanged, [&changes] { ++changes; });
    const struct
    {
        const char *name;
        QAbstractItemView *view;
        std::function<bool()> ticked;
    } cases[] = {{"list", &list, [entry] { return entry->checkState() == Qt::Checked; }},
                 {"tree", &tree, [branch] { return branch->checkState(0) == Qt::Checked; }}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Activate(*c.view));
        c.view->setCurrentIndex(c.view->model()->index(0, 0));
        c.view->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&c] { return QApplication::focusWidget() == c.view; }));
        changes = 0;
        velorin::testing::HoldKey(c.view, Qt::Key_Space, {}, 3);
        EXPECT_TRUE(c.ticked());
        EXPECT_EQ(changes, 1);
        // Pressed anew, it unticks.
        QTest::keyClick(c.view, Qt::Key_Space);
        EXPECT_FALSE(c.ticked());
        c.view->hide();
    }
}
