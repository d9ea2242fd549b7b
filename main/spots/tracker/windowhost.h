#pragma once

#include "main/mainwindow/windowhost.h"

#include <QSize>

class QAbstractScrollArea;

namespace velorin::radio::tracker {

using velorin::ActivationWatch;
using velorin::HostOf;
using velorin::SetHostCaption;

// The pixels a canvas shows, at least one by one.
QSize ViewSize(const QAbstractScrollArea &view);

} // namespace velorin::radio::tracker
