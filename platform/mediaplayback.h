#pragma once

#include <QString>
#include <QStringList>

namespace velorin::platform {

// Of the GStreamer elements named, those this machine does not have; empty
// when GStreamer itself is not there (Qt Multimedia then uses another back
// end).
QStringList MissingGstElements(const QStringList &elements);

// Why no media player or audio output can start here: Qt Multimedia's
// GStreamer back end builds them from elements of the GStreamer plug-in
// packages and fails hard without them. Empty when they can start. Asked
// once per run.
QString MediaPlaybackProblem();

} // namespace velorin::platform
