// The commands each window of the wired program offers (menu bar, tool
// bars, pop-ups, context menus), against the dispatcher behind them: every
// id offered is one the dispatcher acts on.
#include "main/app/tests/wiredstart.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"

#include <QAction>
#include <QApplication>
#include <QMap>
#include <QSet>
#include <QStatusBar>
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
bool PartOfQtWidget(const QObject *o)
{
    for (; o; o = o->parent())
        if (o->inherits("QCalendarWidget") || o->objectName().startsWith(QLatin1String("qt_")))
            return true;
    return false;
}

// Every command a window offers, by id, with a caption to name it by.
QMap<int, QString> CommandsOfferedBy(const QWidget &window)
{
    QSet<QAction *> actions;
    for (QAction *a : window.findChildren<QAction *>())
        actions.insert(a);
    for (const QWidget *w : window.findChildren<QWidget *>())
        for (QAction *a : w->actions())
            actions.insert(a);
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

} // namespace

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

    QStringList withoutDispatcher, checked;
    s.openEachWindow([&](const QString &, bool) {
        for (const QString &name : s.window->opener().loadedForms()) {
            QWidget *host = s.window->opener().loadedForm(name);
            QWidget *form = host ? ContentOf(host) : nullptr;
            if (!form || checked.contains(name))
                continue;
            checked << name;
            const QMap<int, QString> offered = CommandsOfferedBy(*form);
            if (offered.isEmpty())
                continue;
            if (const auto *dispatch = dynamic_cast<const CommandDispatch *>(form))
                unknown << CommandsNotKnown(name, *dispatch, offered);
            else
                withoutDispatcher << name;
        }
    });
    EXPECT_GT(checked.size(), 10) << checked.join(u' ').toStdString();
    EXPECT_TRUE(unknown.isEmpty()) << "offered, no action:\n" << unknown.join(u'\n').toStdString();
    EXPECT_TRUE(withoutDispatcher.isEmpty())
        << "commands offered, no dispatcher to ask: " << withoutDispatcher.join(u' ').toStdString();
}
