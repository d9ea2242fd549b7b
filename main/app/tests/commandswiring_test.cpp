// The commands each window of the wired program offers (menu bar, tool
// bars, pop-ups, context menus), against the dispatcher behind them: every
// id offered is one the dispatcher acts on.
#include "main/app/tests/wiredstart.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logwindow/notepad/notepad.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"
#include "main/modes/analyzer/analyzerwindow.h"
#include "main/spots/map/circlemap.h"
#include "main/spots/tracker/dxtracker.h"

#include <QAction>
#include <QApplication>
#include <QMap>
#include <QSet>
#include <QStatusBar>
#include <QWidgetAction>
#include <functional>
#include <gtest/gtest.h>

using namespace velorin;

namespace {

// The command id an action carries: the "commandId" property, an integer
// data or a name "cmd" and the id; 0 for separators, sub-menu holders and
// other actions.
int OfferedCommandId(const QAction &a)
{
    if (a.isSeparator() || a.menu())
        return 0;
    if (const QVariant id = a.property("commandId"); id.isValid())
        return id.toInt();
    if (a.data().typeId() == QMetaType::Int)
        return a.data().toInt();
    if (const QString name = a.objectName(); name.startsWith(QLatin1String("cmd")))
        return name.mid(3).toInt();
    return 0;
}

// Actions of Qt's own parts (a date box's month menu) are no command of the
// window's.
bool IsQtPart(const QObject *o)
{
    return o->inherits("QCalendarWidget") || o->objectName().startsWith(QLatin1String("qt_"));
}
bool PartOfQtWidget(const QObject *o)
{
    for (; o; o = o->parent())
        if (IsQtPart(o))
            return true;
    return false;
}

// Every action of a window: its own and those its widgets show.
QSet<QAction *> ActionsOf(const QWidget &window)
{
    QSet<QAction *> actions;
    for (QAction *a : window.findChildren<QAction *>())
        actions.insert(a);
    for (const QWidget *w : window.findChildren<QWidget *>())
        for (QAction *a : w->actions())
            actions.insert(a);
    return actions;
}

// Opens each window of the program through its opener and hands each form
// loaded once to `each`; gives the names of the forms handed.
QStringList OpenEachForm(WiredStart &s, const std::function<void(const QString &, QWidget &)> &each)
{
    QStringList checked;
    s.openEachWindow([&](const QString &, bool) {
        for (const QString &name : s.window->opener().loadedForms()) {
            QWidget *host = s.window->opener().loadedForm(name);
            QWidget *form = host ? ContentOf(host) : nullptr;
            if (!form || checked.contains(name))
                continue;
            checked << name;
            each(name, *form);
        }
    });
    return checked;
}

// Every command a window offers, by id, with a caption to name it by.
QMap<int, QString> CommandsOfferedBy(const QWidget &window)
{
    const QSet<QAction *> actions = ActionsOf(window);
    QMap<int, QString> out;
    for (QAction *a : std::as_const(actions))
        if (const int id = OfferedCommandId(*a); id > 0 && !PartOfQtWidget(a))
            out.insert(id, a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0));
    return out;
}

// The ids of `offered` the dispatcher has no action for, as "form id caption".
QStringList CommandsNotKnown(const QString &form, const CommandDispatch &dispatch,
                             const QMap<int, QString> &offered)
{
    QStringList out;
    for (auto it = offered.cbegin(); it != offered.cend(); ++it)
        if (!dispatch.knowsCommand(it.key()))
            out << QStringLiteral("%1 %2 \"%3\"").arg(form).arg(it.key()).arg(it.value());
    return out;
}

// The name dispatcher an action's tool reaches: the nearest one among the
// action's owners, else among those of the widgets that show it; none for an
// action of one of Qt's own parts (a scroll area's viewport may hold a
// window's panels, so only the owners below the dispatcher count).
const ToolDispatch *ToolDispatcherOf(const QAction &a)
{
    const auto nearest = [](const QObject *o) -> const ToolDispatch * {
        for (; o; o = o->parent()) {
            if (const auto *d = dynamic_cast<const ToolDispatch *>(o))
                return d;
            if (IsQtPart(o))
                return nullptr;
        }
        return nullptr;
    };
    if (const ToolDispatch *d = nearest(&a))
        return d;
    for (const QObject *w : a.associatedObjects())
        if (const ToolDispatch *d = nearest(w))
            return d;
    return nullptr;
}

// Every tool a window offers by name, against the dispatcher it reaches, as
// "form name caption" for each name that dispatcher has no action for;
// `dispatched` counts the names checked.
QStringList ToolsNotKnown(const QString &form, const QWidget &window, int &dispatched)
{
    const QSet<QAction *> actions = ActionsOf(window);
    QStringList out;
    for (QAction *a : std::as_const(actions)) {
        const QString name = a->objectName();
        // A tool no bar or menu holds is offered nowhere; a box on a bar is
        // no tool.
        if (name.isEmpty() || a->isSeparator() || a->menu() || OfferedCommandId(*a) > 0 ||
            a->associatedObjects().isEmpty() || qobject_cast<const QWidgetAction *>(a))
            continue;
        const ToolDispatch *dispatch = ToolDispatcherOf(*a);
        if (!dispatch)
            continue;
        ++dispatched;
        if (!dispatch->knowsTool(name))
            out << QStringLiteral("%1 %2 \"%3\"")
                       .arg(form, name, a->text().remove(QLatin1Char('&')).section(u'\t', 0, 0));
    }
    return out;
}

// The windows (not modal) whose tools and pop-up items are dispatched by name.
const QStringList NameDispatchingForms{
    QStringLiteral("Form70"), QStringLiteral("Form30"), QStringLiteral("Form74"),
    QStringLiteral("Form23"), QStringLiteral("Form1"),  QStringLiteral("Form6"),
    QStringLiteral("Form8"),  QStringLiteral("Form57"), QStringLiteral("Form49"),
    QStringLiteral("Form86"), QStringLiteral("Form87"), QStringLiteral("Form28"),
    QStringLiteral("Form32"),
};

// A name no tool of the window carries, handed to its name dispatcher.
const QMap<QString, std::function<void(QWidget &)>> &RunsAnUnknownTool()
{
    static const QString none = QStringLiteral("puNoSuchTool");
    static const QMap<QString, std::function<void(QWidget &)>> runs{
        {QStringLiteral("Form8"),
         [](QWidget &w) { dynamic_cast<radio::map::Form8 &>(w).itemClicked(none); }},
        {QStringLiteral("Form1"),
         [](QWidget &w) { dynamic_cast<modes::analyzer::Form1 &>(w).toolClick(none); }},
        {QStringLiteral("Form74"), [](QWidget &w) { dynamic_cast<Form74 &>(w).toolClicked(none); }},
        {QStringLiteral("Form57"),
         [](QWidget &w) { dynamic_cast<radio::tracker::Form57 &>(w).toolClick(none); }},
    };
    return runs;
}

} // namespace

TEST(CommandsWiring, EveryOfferedToolNameIsOneItsWindowsDispatcherActsOn)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart s;
    ASSERT_TRUE(s.loadsReadyWithoutWindows());
    QStringList unknown, withoutDispatcher, unreported;
    int dispatched = 0;
    const QStringList checked = OpenEachForm(s, [&](const QString &name, QWidget &form) {
        int here = 0;
        unknown << ToolsNotKnown(name, form, here);
        dispatched += here;
        if (here == 0 && NameDispatchingForms.contains(name))
            withoutDispatcher << name;
        // An unknown name is said to be so, on the window's status bar.
        if (const auto run = RunsAnUnknownTool().value(name)) {
            QStatusBar *bar = form.findChild<QStatusBar *>();
            if (!bar)
                bar = s.window->statusBar();
            bar->clearMessage();
            run(form);
            if (bar->currentMessage() != QLatin1String("This command is not available here."))
                unreported << name;
        }
    });
    for (const QString &name : NameDispatchingForms)
        EXPECT_TRUE(checked.contains(name)) << name.toStdString() << " was not opened";
    EXPECT_GT(dispatched, 50);
    EXPECT_TRUE(unknown.isEmpty()) << "offered, no action:\n" << unknown.join(u'\n').toStdString();
    EXPECT_TRUE(withoutDispatcher.isEmpty()) << "tools offered by name, no dispatcher to ask: "
                                             << withoutDispatcher.join(u' ').toStdString();
    EXPECT_TRUE(unreported.isEmpty())
        << "an unknown tool passed over in silence: " << unreported.join(u' ').toStdString();
}

TEST(CommandsWiring, EveryOfferedCommandIsOneItsWindowsDispatcherActsOn)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart s;
    ASSERT_TRUE(s.loadsReadyWithoutWindows());
    QMap<int, QString> frame;
    for (QAction *a : s.window->commandBars().allActions())
        if (const int id = OfferedCommandId(*a); id > 0)
            frame.insert(id, a->text().remove(QLatin1Char('&')));
    ASSERT_FALSE(frame.isEmpty());
    QStringList unknown = CommandsNotKnown(QStringLiteral("MDIForm1"), *s.window, frame);
    // An id no row has is said to be so, not passed over in silence.
    s.window->executeCommand(99999);
    EXPECT_EQ(s.window->statusBar()->currentMessage(),
              QStringLiteral("This command is not available here."));

    QStringList withoutDispatcher;
    const QStringList checked = OpenEachForm(s, [&](const QString &name, QWidget &form) {
        const QMap<int, QString> offered = CommandsOfferedBy(form);
        if (offered.isEmpty())
            return;
        if (const auto *dispatch = dynamic_cast<const CommandDispatch *>(&form))
            unknown << CommandsNotKnown(name, *dispatch, offered);
        else
            withoutDispatcher << name;
    });
    EXPECT_GT(checked.size(), 10) << checked.join(u' ').toStdString();
    EXPECT_TRUE(unknown.isEmpty()) << "offered, no action:\n" << unknown.join(u'\n').toStdString();
    EXPECT_TRUE(withoutDispatcher.isEmpty())
        << "commands offered, no dispatcher to ask: " << withoutDispatcher.join(u' ').toStdString();
}
