// The keys of a whole window on the wired program: a key pressed while the
// focus is on any control of the window reaches the window's own keys, not
// only while it is in the box that once watched them.
#include "main/app/tests/wiredstart.h"
#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/designers/common/designerbar.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace velorin;

namespace {

// A window with keys of its own: the control that gets the focus (not the
// box the key belongs to), the key, and whether the window acted on it.
struct WindowKeyCase
{
    const char *opener;
    const char *form;
    const char *child;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::function<bool(QWidget &form)> acted;
    // What the window is set to before the key, when anything.
    std::function<void(QWidget &form)> prepare = {};
};

// A designer's tool bar.
designers::DesignerBar *BarOf(QWidget &form)
{
    return form.findChild<designers::DesignerBar *>();
}

bool HasFocus(QWidget &form, const char *box)
{
    auto *w = form.findChild<QWidget *>(QLatin1String(box));
    return w && w->hasFocus();
}

// A designer with a drawing tool armed: Escape in its field list.
WindowKeyCase DesignerEscape(const char *opener, const char *form)
{
    return {
        opener,
        form,
        "List1",
        Qt::Key_Escape,
        {},
        [](QWidget &f) { return BarOf(f) && BarOf(f)->isChecked(QStringLiteral("tbQSLSelect")); },
        [](QWidget &f) {
            if (BarOf(f))
                BarOf(f)->tool(QStringLiteral("tbCircle"))->trigger();
        }};
}

// The Internet Cluster holds its pages.
bool WebClusterHolds(QWidget &form)
{
    auto *hold = form.findChild<QAction *>(QStringLiteral("tbWebHold"));
    return hold && hold->isChecked();
}

bool CallBoxHasFocus(QWidget &form)
{
    return HasFocus(form, "Calltext");
}

bool CallBoxKeepsItsText(QWidget &form)
{
    auto *call = form.findChild<QLineEdit *>(QStringLiteral("Calltext"));
    return call && call->text() == QLatin1String("w1aw");
}

} // namespace

TEST(WindowKeysWiring, AWindowsKeysActWhereverItsFocusIs)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutExpressSetup());
    MDIForm1 &window = *start.window;
    WritableRig(start.g).lFrequency = 14025000;
    const WindowKeyCase cases[] = {
        // Alt+C takes the focus to the call box, from a grid, a box, a
        // combo box or a button.
        {"OpenAdvancedLog", "Form23", "TDBGrid1", Qt::Key_C, Qt::AltModifier, CallBoxHasFocus},
        {"OpenAdvancedLog", "Form23", "Text1", Qt::Key_C, Qt::AltModifier, CallBoxHasFocus},
        {"OpenAdvancedLog", "Form23", "Modetext", Qt::Key_C, Qt::AltModifier, CallBoxHasFocus},
        {"OpenBasicLog", "Form65", "Command1", Qt::Key_C, Qt::AltModifier, CallBoxHasFocus},
        {"OpenBasicLog", "Form65", "BandCombo", Qt::Key_C, Qt::AltModifier, CallBoxHasFocus},
        {"OpenBasicLog", "Form65", "Modetext", Qt::Key_C, Qt::AltModifier, CallBoxHasFocus},
        {"OpenBasicLog", "Form65", "Text2", Qt::Key_C, Qt::AltModifier, CallBoxHasFocus},
        // An Alt key no command takes types nothing into the box.
        {"OpenAdvancedLog", "Form23", "Calltext", Qt::Key_P, Qt::AltModifier, CallBoxKeepsItsText},
        {"OpenBasicLog", "Form65", "Calltext", Qt::Key_P, Qt::AltModifier, CallBoxKeepsItsText},
        // Alt+D holds the spot list, the focus in the Folders panel.
        {"OpenSpotManager", "Form6", "TreeV", Qt::Key_D, Qt::AltModifier,
         [&start](QWidget &) { return start.g.SpotList->hold(); }},
        // Alt+O holds the Internet Cluster's pages, from a page or its tabs.
        {"OpenInternetCluster", "Form5", "RemoteText", Qt::Key_O, Qt::AltModifier, WebClusterHolds},
        {"OpenInternetCluster", "Form5", "SSTab1", Qt::Key_O, Qt::AltModifier, WebClusterHolds},
        // Ctrl+A is the page's select-all: the keyboard sink types nothing
        // and selects nothing of its own.
        {"OpenInstantWebPage", "Form7", "Text1", Qt::Key_A, Qt::ControlModifier,
         [](QWidget &f) {
             auto *sink = f.findChild<QLineEdit *>(QStringLiteral("Text1"));
             return sink && !sink->hasSelectedText();
         }},
        // Esc closes the Import Editor from its entity grid as from its
        // buttons.
        {"Form60", "Form60", "TDBGrid1", Qt::Key_Escape, Qt::NoModifier,
         [](QWidget &f) { return !f.isVisible(); }},
        // Escape takes the designers back from any tool to the select tool,
        // from the field list as well.
        DesignerEscape("OpenQslDesigner", "Form28"),
        DesignerEscape("OpenLabelDesigner", "Form32"),
        // The right arrow tunes up 100 Hz, though the map's canvas would
        // scroll with it.
        {"OpenMap", "Form8", "Pic1", Qt::Key_Right, Qt::NoModifier,
         [&start](QWidget &) { return start.g.Rig().lPendingFrequency == 14025100; }},
        // Alt+V opens the map's View menu, not the main window's.
        {"OpenMap", "Form8", "Pic1", Qt::Key_V, Qt::AltModifier,
         [&window](QWidget &f) {
             auto *menu = f.findChild<QMenu *>(QStringLiteral("puView"));
             return menu && menu->isVisible() && !window.menuBar()->activeAction();
         }},
    };
    for (const WindowKeyCase &c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.child);
        ASSERT_TRUE(window.opener().open(QLatin1String(c.opener)));
        auto *frame =
            qobject_cast<QMdiSubWindow *>(window.opener().loadedForm(QLatin1String(c.form)));
        ASSERT_TRUE(frame);
        QWidget &form = *frame->widget();
        QApplication::setActiveWindow(&window);
        window.mdiArea()->setActiveSubWindow(frame);
        auto *child = form.findChild<QWidget *>(QLatin1String(c.child));
        ASSERT_TRUE(child);
        if (auto *edit = qobject_cast<QLineEdit *>(child))
            edit->setText(QStringLiteral("w1aw"));
        if (c.prepare) {
            c.prepare(form);
            ASSERT_FALSE(c.acted(form));
        }
        child->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return child->hasFocus(); }, 2000));
        QTest::keyClick(child, c.key, c.modifiers);
        EXPECT_TRUE(c.acted(form));
        frame->close();
    }
    window.close();
}

// The program-wide keys pressed in the main window: each opens the window
// it names, and only that one (the two log files' dialogs come up modal).
TEST(WindowKeysWiring, TheProgramWideKeysOpenTheirWindowsOnly)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutWindows());
    MDIForm1 &window = *start.window;
    window.show();
    struct ProgramKey
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *form;
    };
    const ProgramKey keys[] = {
        {Qt::Key_K, Qt::ControlModifier, "Form2"},    {Qt::Key_P, Qt::ControlModifier, "Form74"},
        {Qt::Key_I, Qt::ControlModifier, "Form49"},   {Qt::Key_O, Qt::ControlModifier, "Form25"},
        {Qt::Key_N, Qt::ControlModifier, "Form24"},   {Qt::Key_F12, Qt::ShiftModifier, "Form1"},
        {Qt::Key_F12, Qt::ControlModifier, "Form65"}, {Qt::Key_F12, Qt::AltModifier, "Form95"},
    };
    QStringList modals;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&modals] {
        if (QWidget *m = QApplication::activeModalWidget()) {
            modals << m->objectName();
            m->close();
        }
    });
    closer.start();
    for (const ProgramKey &k : keys) {
        SCOPED_TRACE(QKeySequence(k.key | k.modifiers.toInt()).toString().toStdString());
        modals.clear();
        QApplication::setActiveWindow(&window);
        QTest::keyClick(&window, k.key, k.modifiers);
        QTest::qWait(50);
        QStringList shown = window.opener().loadedForms() + modals;
        shown.removeDuplicates();
        EXPECT_EQ(shown, QStringList{QLatin1String(k.form)});
        velorin::testing::CloseFrameWindows(&window);
        window.opener().closeAll();
    }
    window.close();
}
