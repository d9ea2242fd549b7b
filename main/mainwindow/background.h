#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace velorin {

// The main window's background for a client area: the picture stretched
// over it (scale 1) or at its own size with its corner at the position
// "<x>x<y>y" in percent of the area. A null picture gives a blank area.
QImage ComposeBackground(const QImage &picture, const QSize &area, qint32 scale,
                         const QString &position);

} // namespace velorin
