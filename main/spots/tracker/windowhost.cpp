#include "main/spots/tracker/windowhost.h"

#include <QAbstractScrollArea>
#include <QWidget>

namespace velorin::radio::tracker {

QSize ViewSize(const QAbstractScrollArea &view)
{
    return view.viewport()->size().expandedTo(QSize(1, 1));
}

} // namespace velorin::radio::tracker
