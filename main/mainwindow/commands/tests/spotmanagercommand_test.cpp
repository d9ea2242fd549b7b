// Real mouse moves, so a tool button sees the mouse come and go.
#define QTEST_QPA_MOUSE_HANDLING

#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/tests/fixture.h"
#include "main/mainwindow/tests/menukeys.h"
#include "main/mainwindow/windowopener.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::testing::MainWindowFixture;

namespace {

// A digital window that counts the F6 presses it is handed.
class KeyCountingWindow : public QWidget
{
public:
    int f6 = 0;

protected:
    // Other keys end here as well: they are not passed to QWidget, which would ignore them and let
    // them travel on to the parent.
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_F6)
            ++f6;
    }
};

// The first two choose through a control the operator can select; the last triggers the action
// with none selected.
enum class Road { ViewMenuByKeys, ToolButtonByMouse, CommandWithoutItsControl };

struct Case
{
    const char *name;
    const char *form; // the digital window's form
    qint16 kind;      // 1 RTTY, 2 PSK
    Road road;
    bool opensSpotManager;
};

class SpotManagerCommand : public ::testing::TestWithParam<Case>
{};

void ChooseFromViewMenu(MDIForm1 &w, QAction *item)
{
    auto *view = w.findChild<QMenu *>(QStringLiteral("mnuView"));
    ASSERT_NE(view, nullptr);
    velorin::testing::ChooseFromMenuByKeys(w, *view, item);
}

void ClickToolButton(MDIForm1 &w, QAction *item)
{
    QToolBar *bar = w.commandBars().toolBar(3);
    // The cast gives null if the bar shows the action as some other widget, and the check below
    // stops the click.
    auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(item));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    const QPoint centre = button->rect().center();
    // The move is sent to the main window, so the button's centre is mapped to its coordinates.
    // The button has to see the mouse arrive before the press.
    QTest::mouseMove(&w, button->mapTo(&w, centre));
    QTest::mouseClick(button, Qt::LeftButton, {}, centre);
    // The mouse goes elsewhere: the button is no longer selected.
    QTest::mouseMove(&w, QPoint(w.width() / 2, w.height() - 5));
}

} // namespace

// A digital window is made the active one, then the command is given by one of three roads.
// Through a control it leaves bOpenDXSM pending and the window gets no F6; with no control
// selected it hands the window exactly one F6 and nothing is pending.
TEST_P(SpotManagerCommand, OpensFromItsControlsAndHandsF6OnOtherwise)
{
    const Case c = GetParam();
    MainWindowFixture f;
    auto w = f.makeWindow();
    f.start(*w, 2);
    // The mouse and key events below need a window that is on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));

    KeyCountingWindow *digital = nullptr;
    WindowKind k;
    k.opener = QStringLiteral("OpenTestDigital");
    k.insideForm = QString::fromLatin1(c.form);
    // Runs inside open, which fills digital through the reference before it is used.
    k.create = [&digital] { return digital = new KeyCountingWindow; };
    w->opener().registerWindow(k);
    ASSERT_TRUE(w->opener().open(k.opener));
    f.g.DigitalMode->setOpenWindow(c.kind);
    ASSERT_EQ(w->activeFormName(), k.insideForm);
    ASSERT_NE(digital, nullptr);

    QAction *menuItem = nullptr;
    QAction *toolItem = nullptr;
    // The conditional picks which pointer to assign: an action whose first associated object is a
    // menu is the menu item, any other the tool button's. With no associated object value(0) is
    // null and the action counts as the tool item.
    for (QAction *a : w->commandBars().actions(CommandId::SpotManager))
        (qobject_cast<QMenu *>(a->associatedObjects().value(0)) ? menuItem : toolItem) = a;
    ASSERT_NE(menuItem, nullptr);
    ASSERT_NE(toolItem, nullptr);

    switch (c.road) {
    case Road::ViewMenuByKeys:
        ChooseFromViewMenu(*w, menuItem);
        break;
    case Road::ToolButtonByMouse:
        ClickToolButton(*w, toolItem);
        break;
    case Road::CommandWithoutItsControl:
        toolItem->trigger();
        break;
    }
    // Delivers queued calls now, since no event loop is running here, so that work the command put
    // off is done before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(w->tick().s.bOpenDXSM.pending, c.opensSpotManager);
    EXPECT_EQ(digital->f6, c.opensSpotManager ? 0 : 1);
    // No control stays selected once the choice is made.
    EXPECT_FALSE(f.g.bDXSMMenuSelected);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, SpotManagerCommand,
    ::testing::Values(Case{"RttyViewMenu", "Form400", 1, Road::ViewMenuByKeys, true},
                      Case{"PskViewMenu", "Form401", 2, Road::ViewMenuByKeys, true},
                      Case{"RttyToolButton", "Form400", 1, Road::ToolButtonByMouse, true},
                      Case{"PskToolButton", "Form401", 2, Road::ToolButtonByMouse, true},
                      Case{"RttyUnselected", "Form400", 1, Road::CommandWithoutItsControl, false},
                      Case{"PskUnselected", "Form401", 2, Road::CommandWithoutItsControl, false}),
    [](const ::testing::TestParamInfo<Case> &i) { return std::string(i.param.name); });

// The list manager's command opens it with the focus in its first box, in
// the frame and outside it, and again when it is open already.
TEST(ListManagerCommand, OpensTheWindowWithTheFocusInIt)
{
    for (const bool outside : {false, true}) {
        SCOPED_TRACE(outside ? "outside" : "inside");
        MainWindowFixture f;
        auto w = f.makeWindow();
        f.start(*w, 2);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        WindowKind k = NamedWindowKind(
            QStringLiteral("OpenListManager"), QStringLiteral("vl:List Manager"),
            QStringLiteral("vlListManager"), QStringLiteral("100"), QStringLiteral("Form100"));
        // Turns null by itself when the box is deleted, so the check in the loop also catches a
        // window that has gone.
        QPointer<QLineEdit> box;
        k.create = [&box] {
            auto *form = new QWidget;
            auto *layout = new QVBoxLayout(form);
            // A label takes no focus by default, so the edit is the first box that can, though not
            // the first widget.
            layout->addWidget(new QLabel(QStringLiteral("Waiting")));
            layout->addWidget(box = new QLineEdit);
            return form;
        };
        w->opener().registerWindow(k);
        // The number between the bars is the one the window kind was given above, which puts this
        // window outside the frame.
        f.g.outside().setText(outside ? QStringLiteral("|100|") : QString());
        // The first round opens the window, the second finds it open.
        for (int time = 0; time < 2; ++time) {
            w->commandBars().action(1150)->trigger();
            ASSERT_FALSE(box.isNull());
            EXPECT_EQ(box->window()->focusWidget(), box.data()) << "time " << time;
            // Takes the focus off the box, so the second round passes only if the command puts it
            // back.
            box->window()->setFocus();
        }
    }
}
