#include "main/website/dialogbuttons.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace velorin::website {

DialogButtons AddOkCancel(QWidget *dialog, const char *okName, const char *cancelName)
{
    DialogButtons b;
    b.ok = new QPushButton(QStringLiteral("OK"), dialog);
    b.ok->setObjectName(QLatin1String(okName));
    b.ok->setDefault(true);
    b.cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    b.cancel->setObjectName(QLatin1String(cancelName));
    b.row = new QHBoxLayout;
    b.row->addStretch();
    b.row->addWidget(b.ok);
    b.row->addWidget(b.cancel);
    return b;
}

} // namespace velorin::website
