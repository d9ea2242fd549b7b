#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/tests/mdidesk.h"
#include "testsupport/waitfor.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using velorin::ActivationWatch;

namespace {

// The watch belongs to the first sub-window; the other is the active one.
struct Desk : velorin::testing::MdiDesk
{
    int activations = 0, deactivations = 0;

    Desk()
    {
        auto *watch = new ActivationWatch(form);
        QObject::connect(watch, &ActivationWatch::activated, [this] { ++activations; });
        QObject::connect(watch, &ActivationWatch::deactivated, [this] { ++deactivations; });
        QApplication::setActiveWindow(&main);
        area->setActiveSubWindow(otherHost);
        QApplication::processEvents();
        activations = deactivations = 0;
    }
};

// Every road back to the window runs its activation steps once, and every
// road away its deactivation once.
TEST(ActivationWatch, EachArrivalAndDepartureIsToldOnce)
{
    Desk d;
    d.area->setActiveSubWindow(d.formHost);
    QApplication::processEvents();
    EXPECT_EQ(d.activations, 1) << "switched to";
    {
        QDialog dialog(&d.main);
        dialog.open();
        QApplication::setActiveWindow(&dialog);
        QApplication::processEvents();
        EXPECT_EQ(d.deactivations, 1) << "left for a dialog";
        dialog.close();
    }
    QApplication::setActiveWindow(&d.main);
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.activations == 2; }, 2000)) << "after a dialog";
    d.formHost->showMinimized();
    d.area->setActiveSubWindow(d.otherHost);
    QApplication::processEvents();
    EXPECT_EQ(d.deactivations, 2) << "minimised";
    d.formHost->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(d.activations, 3) << "restored from minimised";
    EXPECT_EQ(d.deactivations, 2);
}

// A window standing free that asks so: a message box, or a modal dialog of
// one of its steps, is no leaving, so its closing is no arrival when the
// window system gives the activation back; handed to another window
// instead, the leaving is told then, and the next return is an arrival.
TEST(ActivationWatch, AMessageOrStepDialogIsNoLeavingOfAFreeStandingWindow)
{
    // What stands in front, and which kind of window the watch is asked to
    // stay with: a modal dialog's rule takes a message box too.
    const struct
    {
        bool messageBox, boxesStay;
        const char *name;
    } cases[] = {{true, true, "message box"},
                 {false, false, "modal dialog"},
                 {true, false, "message box as a modal dialog"}};
    for (const auto &[messageBox, boxesStay, name] : cases) {
        SCOPED_TRACE(name);
        QWidget main, window;
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        auto *watch = new ActivationWatch(&window);
        if (boxesStay)
            watch->setMessageBoxesLeave(false);
        else
            watch->setModalDialogsLeave(false);
        int activations = 0, deactivations = 0;
        QObject::connect(watch, &ActivationWatch::activated, [&] { ++activations; });
        QObject::connect(watch, &ActivationWatch::deactivated, [&] { ++deactivations; });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_TRUE(velorin::testing::DrainPostedEvents());
        ASSERT_EQ(activations, 1);
        ASSERT_EQ(deactivations, 0);
        for (QWidget *backTo : {&window, &main}) {
            SCOPED_TRACE(backTo == &window ? "back to the window" : "on to the main window");
            {
                std::unique_ptr<QDialog> front;
                if (messageBox)
                    front = std::make_unique<QMessageBox>(
                        QMessageBox::Information, QStringLiteral("Velorin"), QStringLiteral("Told"),
                        QMessageBox::Ok, &main);
                else
                    front = std::make_unique<QDialog>(&main);
                front->open();
                ASSERT_TRUE(QTest::qWaitForWindowActive(front.get()));
                EXPECT_EQ(deactivations, 0);
                front->close();
            }
            backTo->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(backTo));
            ASSERT_TRUE(velorin::testing::DrainPostedEvents());
            EXPECT_EQ(activations, 1);
            EXPECT_EQ(deactivations, backTo == &window ? 0 : 1);
        }
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return activations == 2; }, 2000)) << "back after all";
    }
}

} // namespace

namespace {

// A window whose key preview notes every key it is handed as it comes up.
struct KeyWindow : velorin::WindowKeys
{
    QWidget window;
    QLineEdit *box = new QLineEdit(&window);
    QList<int> released;

    KeyWindow()
    {
        new velorin::WindowKeyPreview(&window, *this);
        window.show();
        QApplication::setActiveWindow(&window);
        box->setFocus();
    }
    bool windowKeyPressed(QKeyEvent &) override { return false; }
    bool windowKeyReleased(QKeyEvent &event) override
    {
        released << event.key();
        return false;
    }
};

} // namespace

// A key that closes a pop-up menu or a dialog over the window (Esc, a menu
// item's letter, Return on the dialog's default button) goes down there and
// comes up in the window: the window's keys never hear it, while its own
// keys still reach them, before and after.
TEST(WindowKeyPreview, AKeyClosingAMenuOrADialogOverTheWindowIsNoKeyOfTheWindow)
{
    KeyWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    QMenu menu(&w.window);
    menu.addAction(QStringLiteral("&Item"));
    QDialog dialog(&w.window);
    auto *inDialog = new QLineEdit(&dialog);
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    const auto inMenu = [&] {
        menu.popup(w.window.mapToGlobal(QPoint(10, 10)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == &menu; }));
        return static_cast<QWidget *>(&menu);
    };
    const auto overDialog = [&] {
        dialog.open();
        inDialog->setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        return static_cast<QWidget *>(inDialog);
    };
    const auto inWindow = [&w] { return static_cast<QWidget *>(w.box); };
    const struct
    {
        const char *name;
        Qt::Key key;
        std::function<QWidget *()> open; // where the key goes down
        bool heard;
    } cases[] = {
        {"the window's own Esc", Qt::Key_Escape, inWindow, true},
        {"Esc in a pop-up menu", Qt::Key_Escape, inMenu, false},
        {"Esc in a dialog", Qt::Key_Escape, overDialog, false},
        {"the window's own Esc again", Qt::Key_Escape, inWindow, true},
        {"a menu item's letter", Qt::Key_I, inMenu, false},
        {"Return on a dialog's default button", Qt::Key_Return, overDialog, false},
        {"the window's own Return", Qt::Key_Return, inWindow, true},
        {"the window's own letter", Qt::Key_I, inWindow, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget *down = c.open();
        w.released.clear();
        QTest::keyPress(down, c.key);
        // The window system hands the release to the widget with the focus
        // once the menu or dialog has gone.
        QWidget *up =
            down->isVisible() && down->window() != &w.window ? down : QApplication::focusWidget();
        ASSERT_TRUE(up);
        QTest::keyRelease(up, c.key);
        EXPECT_EQ(w.released.contains(c.key), c.heard);
        EXPECT_FALSE(menu.isVisible());
        EXPECT_FALSE(dialog.isVisible());
        w.box->setFocus();
    }
}
