/*
 * Builds menus that sit in a tool bar: ToolBarMenu makes one menu, AddToolBarMenus puts menus into
 * a menu bar on the tool bar, and AddBarMenu does both for a single menu.
 */
#include "main/core/widgets/toolbarmenu.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace velorin {

QMenu *ToolBarMenu(QWidget *window, const QString &caption, const QString &objectName)
{
    auto *menu = new QMenu(caption, window);
    menu->setObjectName(objectName);
    QString name = caption;
    name.remove(QLatin1Char('&'));
    menu->setWindowTitle(name);
    menu->setAccessibleName(name);
    return menu;
}

QMenuBar *AddToolBarMenus(QToolBar *bar, std::initializer_list<QMenu *> menus)
{
    auto *menuBar = new QMenuBar(bar);
    // On a platform with a global menu bar, such as macOS, the menus would otherwise leave the
    // tool bar.
    menuBar->setNativeMenuBar(false);
    // addMenu takes no ownership; each menu stays with its own parent.
    for (QMenu *menu : menus)
        menuBar->addMenu(menu);
    bar->addWidget(menuBar);
    return menuBar;
}

QMenu *AddBarMenu(QToolBar &bar, const QString &name, const QString &caption,
                  const QString &menuName)
{
    QString shown = caption;
    shown.remove(QLatin1Char('&'));
    QMenu *menu = ToolBarMenu(&bar, shown, menuName);
    QMenuBar *strip = AddToolBarMenus(&bar, {menu});
    strip->setObjectName(name);
    strip->setAccessibleName(shown);
    return menu;
}

} // namespace velorin
