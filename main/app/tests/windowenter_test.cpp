// Enter in a box of a window that is no dialog, in the wired program: the
// window's default button, as the window frame gives it, once.
#include "wiredstart.h"

#include "main/core/widgets/shortcutbar.h"
#include "main/mainwindow/windowopener.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

using velorin::ContentOf;

// The controls of `window` that take the focus and type (no buttons, and
// no part of another box such as a combo box's own line).
QList<QWidget *> BoxesOf(QWidget *window)
{
    QList<QWidget *> boxes;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || !w->isVisibleTo(window) ||
            !w->isEnabled() || qobject_cast<QAbstractButton *>(w))
            continue;
        bool inner = false;
        for (QWidget *up = w->parentWidget(); up && up != window; up = up->parentWidget())
            inner = inner || qobject_cast<QComboBox *>(up) || qobject_cast<QAbstractSpinBox *>(up);
        if (!inner)
            boxes << w;
    }
    return boxes;
}

// The window shown for `content` once it is up: `title` names one of its own.
QWidget *ShownWindowTitled(const QString &title)
{
    QWidget *shown = nullptr;
    QTest::qWaitFor(
        [&] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->windowTitle() == title)
                    shown = top;
            return shown != nullptr;
        },
        kWaitMs);
    return shown;
}

// The side panel `id` of a window's shortcut bar, chosen there.
QWidget *SidePanel(QWidget *content, int id)
{
    for (auto *bar : content->findChildren<velorin::ShortcutBar *>()) {
        if (!bar->paneIds().contains(id) || !bar->paneButton(id))
            continue;
        bar->paneButton(id)->click();
        return bar->content(id);
    }
    return nullptr;
}

// The tab `caption` of `panel`, picked.
QWidget *TabOf(QWidget *panel, const QString &caption)
{
    auto *tabs = panel ? panel->findChild<QTabWidget *>() : nullptr;
    for (int i = 0; tabs && i < tabs->count(); ++i)
        if (tabs->tabText(i) == caption) {
            tabs->setCurrentIndex(i);
            return tabs->widget(i);
        }
    return nullptr;
}

QAction *ActionOf(QWidget *content, const char *name)
{
    return content->findChild<QAction *>(QLatin1String(name));
}

// The window's command `id` of its menu bar.
QAction *CommandOf(QWidget *content, int id)
{
    for (QAction *a : content->findChildren<QAction *>())
        if (a->data() == QVariant(id))
            return a;
    return nullptr;
}

// The wired program, its windows opened through the frame's opener; modal
// dialogs they bring up are closed.
class WindowEnter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_CLEAN_SESSION_BUS();
        s.emplace();
        ASSERT_TRUE(s->loadsReadyWithNoWindows());
        closer.emplace();
    }

    void TearDown() override
    {
        if (closer)
            closer->stop();
    }

    // The content of `form` as `openerName` opens it (or as it is open), its
    // window shown; none when it did not open.
    QWidget *shownWindow(const char *openerName, const char *form, QPointer<QWidget> &host)
    {
        velorin::WindowOpener &opener = s->window->opener();
        if (!opener.loadedForm(QLatin1String(form)) && !opener.open(QLatin1String(openerName)))
            return nullptr;
        host = opener.loadedForm(QLatin1String(form));
        if (!host || !QTest::qWaitForWindowExposed(host->window()))
            return nullptr;
        return ContentOf(host);
    }

    std::optional<WiredStart> s;
    std::optional<velorin::testing::ModalDialogCloser> closer;
};

} // namespace

// A window with no default button: Return on a focused command button, in
// the window, a panel built in it later, or a window it opens of its own,
// presses that button once.
TEST_F(WindowEnter, ReturnOnAFocusedButtonPressesItInAWindowWithoutADefaultButton)
{
    const struct
    {
        const char *opener;
        const char *form;
        const char *button;
        // Where the button is, reached as the operator reaches it; the
        // window itself when empty.
        std::function<QWidget *(QWidget *content)> reach;
    } windows[] = {
        {"OpenTuner", "Form4", "Command3", {}},
        {"OpenWASAward", "Form87", "Command1", {}},
        {"OpenDXCCAward", "Form70", "Command1", {}},
        {"OpenDXCCAward", "Form70", "Command2", {}},
        {"Form91", "Form91", "Command3", {}},
        {"Form60", "Form60", "Command4", {}},
        {"OpenLogDesigner", "Form30", "Command1", {}},
        {"OpenListManager", "vlListManager", "Button5", {}},
        {"OpenListManager", "vlListManager", "Button4", {}},
        {"OpenDXCCGrid", "Form54", "Command2", {}},
        {"OpenConnectionTest", "Form97", "Button3", {}},
        {"OpenAdvancedLog", "Form23", "cmdToday",
         [](QWidget *c) { return TabOf(SidePanel(c, 414), QStringLiteral("Dates")); }},
        {"OpenAdvancedLog", "Form23", "PushButton1", [](QWidget *c) { return SidePanel(c, 411); }},
        {"OpenSpotManager", "Form6", "PushButton1",
         [](QWidget *c) -> QWidget * {
             // Folder Bar shows the side panels.
             auto *bar = c->findChild<velorin::ShortcutBar *>();
             if (bar && !bar->isVisible() && CommandOf(c, 1035))
                 CommandOf(c, 1035)->trigger();
             return SidePanel(c, 411);
         }},
        {"OpenDXCCGrid", "Form54", "PrintPreviewPrint",
         [](QWidget *c) -> QWidget * {
             QAction *print = ActionOf(c, "puPrint");
             if (!print)
                 return nullptr;
             print->trigger();
             return ShownWindowTitled(QStringLiteral("DXCC Entity Grid Print Preview"));
         }},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(std::string(w.form) + " " + w.button);
        QPointer<QWidget> host;
        QWidget *content = shownWindow(w.opener, w.form, host);
        ASSERT_TRUE(content);
        QWidget *where = w.reach ? w.reach(content) : content;
        ASSERT_TRUE(where);
        QPointer<QPushButton> button = where->findChild<QPushButton *>(QLatin1String(w.button));
        ASSERT_TRUE(button);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return button->isVisible() && button->isEnabled(); }, kWaitMs));
        ASSERT_TRUE(!button->isCheckable() && !button->isDefault());
        QSignalSpy pressed(button.data(), &QAbstractButton::clicked);
        button->window()->activateWindow();
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return QApplication::focusWidget() == button; }, kWaitMs));
        QTest::keyClick(button.data(), Qt::Key_Return);
        EXPECT_EQ(pressed.size(), 1);
        if (button && button->window() != host->window())
            button->window()->close();
        if (host)
            host->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !host; }, kWaitMs));
    }
}

TEST_F(WindowEnter, EnterInEachBoxPressesTheDefaultButtonOfAWindowThatIsNoDialog)
{
    const struct
    {
        const char *opener;
        const char *form;
        const char *button;  // the default one
        const char *clicked; // first, or nullptr
    } windows[] = {
        {"OpenWAZSummary", "Form90", "Command1", nullptr},
        // After All Logs, Refresh is the default.
        {"OpenWAZSummary", "Form90", "Command2", "Check1"},
        {"OpenDXCCSummary", "Form27", "Command1", nullptr},
        {"OpenDXCCSummary", "Form27", "Command2", "Check1"},
        {"OpenWAS", "Form50", "Command1", nullptr},
        {"OpenWAC", "Form51", "Command1", nullptr},
        {"frmBandPlan", "frmBandPlan", "Command2", nullptr},
        {"OpenBasicLog", "Form65", "Command1", nullptr},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(std::string(w.form) + (w.clicked ? " after " : "") +
                     (w.clicked ? w.clicked : ""));
        int boxCount = 0;
        for (int box = 0; box == 0 || box < boxCount; ++box) {
            SCOPED_TRACE(box);
            QPointer<QWidget> host;
            QWidget *content = shownWindow(w.opener, w.form, host);
            ASSERT_TRUE(content);
            if (w.clicked)
                content->findChild<QPushButton *>(QLatin1String(w.clicked))->click();
            const QList<QWidget *> boxes = BoxesOf(content);
            boxCount = int(boxes.size());
            ASSERT_GT(boxCount, 0);
            auto *button = content->findChild<QPushButton *>(QLatin1String(w.button));
            ASSERT_TRUE(button);
            QSignalSpy pressed(button, &QAbstractButton::clicked);
            QWidget *target = boxes.at(box);
            SCOPED_TRACE(target->objectName().toStdString() + " " +
                         target->metaObject()->className());
            target->setFocus(Qt::TabFocusReason);
            // The key goes where the window system sends it: to the focus.
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return QApplication::focusWidget() == target; }, kWaitMs));
            QTest::keyClick(target, Qt::Key_Return);
            EXPECT_EQ(pressed.size(), 1);
            // A window its button leaves open is closed for the next box.
            if (host)
                host->close();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !host; }, kWaitMs));
        }
    }
}

// A window with no default button keeps Enter of its box of several lines:
// a new line.
TEST_F(WindowEnter, EnterInABoxOfSeveralLinesOfAWindowWithoutADefaultButtonIsANewLine)
{
    QPointer<QWidget> host;
    QWidget *content = shownWindow("OpenNotepad", "Form74", host);
    ASSERT_TRUE(content);
    auto *box = content->findChild<QTextEdit *>(QStringLiteral("RichTextBox1"));
    ASSERT_TRUE(box);
    box->clear();
    box->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == box; }, kWaitMs));
    QTest::keyClicks(box, QStringLiteral("CQ"));
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, QStringLiteral("DX"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("CQ\nDX"));
}
