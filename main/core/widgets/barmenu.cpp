/*
 * Places a menu bar with a single menu on a tool bar and returns the menu for the caller to fill.
 */
#include "main/core/widgets/barmenu.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace velorin {

QMenu *AddBarMenu(QToolBar &bar, const QString &name, const QString &caption,
                  const QString &menuName)
{
    QString shown = caption;
    shown.remove(QLatin1Char('&'));
    auto *strip = new QMenuBar(&bar);
    strip->setObjectName(name);
    // A native menu bar, as on macOS, would be shown by the system outside the tool bar.
    strip->setNativeMenuBar(false);
    strip->setAccessibleName(shown);
    QMenu *menu = strip->addMenu(shown);
    menu->setObjectName(menuName);
    menu->setAccessibleName(shown);
    menu->setTitle(shown);
    bar.addWidget(strip);
    return menu;
}

} // namespace velorin
