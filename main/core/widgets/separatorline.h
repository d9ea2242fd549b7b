#pragma once

#include <QFrame>
#include <QString>

namespace velorin {

// A sunken horizontal rule named `name`, as wide as its layout gives it.
inline QFrame *SeparatorLine(const char *name, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace velorin
