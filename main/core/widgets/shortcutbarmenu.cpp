#include "main/core/widgets/shortcutbarmenu.h"

#include "main/core/widgets/namedchild.h"

#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QToolBox>
#include <utility>

namespace velorin {

QMenu *ShortcutBarMenu(QWidget *parent, int largeButtons, const QList<ShortcutMenuItem> &items)
{
    auto *menu = NamedChild<QMenu>("Popup", parent);
    const auto add = [](QMenu *into, int command, const QString &caption) {
        QAction *a = into->addAction(caption);
        a->setData(command);
        return a;
    };
    add(menu, ShortcutMoreButtons, QStringLiteral("Show &More Buttons"))
        ->setEnabled(largeButtons <= 5);
    add(menu, ShortcutFewerButtons, QStringLiteral("Show &Fewer Buttons"))
        ->setEnabled(largeButtons != 1);
    QMenu *sub = menu->addMenu(QStringLiteral("&Add or Remove Buttons"));
    sub->setObjectName(QStringLiteral("311"));
    sub->menuAction()->setData(311);
    for (const ShortcutMenuItem &it : items) {
        QAction *a = add(sub, it.id + ShortcutShowHideBase, it.caption);
        a->setIcon(it.icon);
        a->setStatusTip(QStringLiteral("Show/hide"));
        a->setCheckable(true);
        a->setChecked(it.shown);
    }
    bool first = true;
    for (const ShortcutMenuItem &it : items) {
        if (!it.shown || !it.withoutRoom)
            continue;
        if (std::exchange(first, false))
            menu->addSeparator();
        add(menu, it.id, it.caption)->setIcon(it.icon);
    }
    return menu;
}

void TakeShortcutBarItems(QToolBox &bar)
{
    while (bar.count() > 0) {
        // The bar's scroll area of a removed page goes later, but it would
        // still size the page against the page's next one: cut it off.
        QWidget *page = bar.widget(0);
        QWidget *viewport = page ? page->parentWidget() : nullptr;
        QPointer<QScrollArea> area =
            viewport ? qobject_cast<QScrollArea *>(viewport->parentWidget()) : nullptr;
        bar.removeItem(0);
        if (page && area)
            page->removeEventFilter(area);
    }
}

} // namespace velorin
