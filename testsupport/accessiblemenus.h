#pragma once

// What assistive tools see of a tool-bar button's pop-up menu.
#include <QAccessible>
#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>

namespace velorin::testing {

// The menu `objectName` of `window` is a pop-up menu named `name` opened by
// an item of that name whose parents lead to the window.
inline ::testing::AssertionResult IsNamedToolBarMenu(QWidget *window, const char *objectName,
                                                     const QString &name)
{
    auto *menu = window->findChild<QMenu *>(QLatin1String(objectName));
    if (!menu)
        return ::testing::AssertionFailure() << "no menu " << objectName;
    QAccessibleInterface *m = QAccessible::queryAccessibleInterface(menu);
    if (!m || m->role() != QAccessible::PopupMenu || m->text(QAccessible::Name) != name)
        return ::testing::AssertionFailure()
               << objectName << " is named '"
               << (m ? m->text(QAccessible::Name) : QString()).toStdString() << "'";
    bool reachesWindow = false;
    for (QAccessibleInterface *p = m->parent(); p && !reachesWindow; p = p->parent())
        reachesWindow = p->object() == window;
    if (!reachesWindow)
        return ::testing::AssertionFailure() << objectName << " has no parent in the window";
    // Reached from the window's tree too: an item of its bar opens it.
    QAccessibleInterface *item = m->parent();
    QAccessibleInterface *bar = item ? item->parent() : nullptr;
    if (!item || item->role() != QAccessible::MenuItem || item->child(0) != m ||
        item->text(QAccessible::Name) != name || !bar || bar->indexOfChild(item) < 0)
        return ::testing::AssertionFailure()
               << "no item named '" << name.toStdString() << "' opens " << objectName;
    return ::testing::AssertionSuccess();
}

} // namespace velorin::testing
