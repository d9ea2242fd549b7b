#include "main/core/widgets/shortcutbarmenu.h"

#include "main/core/widgets/namedchild.h"

#include <QMenu>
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

} // namespace velorin
