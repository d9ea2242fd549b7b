#include "main/panels/panelcalls.h"

#include <QPushButton>

namespace velorin::panels {

QPushButton *MakeCloseButton(QWidget *panel, const PanelCalls &host)
{
    if (!host.closePanel)
        return nullptr;
    auto *close = new QPushButton(QStringLiteral("x"), panel);
    close->setObjectName(QStringLiteral("Button1"));
    close->setFlat(true);
    close->setFixedWidth(20);
    QObject::connect(close, &QPushButton::clicked, panel, host.closePanel);
    return close;
}

} // namespace velorin::panels
