/*
 * Builds a panel's close button and wires its click to the host's callback; with an empty
 * closePanel it creates nothing and returns null.
 */
#include "main/panels/panelcalls.h"

#include "main/core/widgets/namedchild.h"

#include <QPushButton>

namespace velorin::panels {

QPushButton *MakeCloseButton(QWidget *panel, const PanelCalls &host)
{
    if (!host.closePanel)
        return nullptr;
    auto *close = NamedChild<QPushButton>("Button1", "x", panel);
    close->setFlat(true);
    close->setFixedWidth(20);
    QObject::connect(close, &QPushButton::clicked, panel, host.closePanel);
    return close;
}

} // namespace velorin::panels
