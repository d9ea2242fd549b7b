#pragma once

#include <QString>

namespace velorin {

// A path as the file boxes and texts show it: with more than two separators,
// its start up to the first separator from the fourth character, "...", and
// its last part ("/home/op/Logs/fd.adi" gives "/home/.../fd.adi").
QString ShortenedPath(const QString &path);

} // namespace velorin
