#pragma once

#include <QByteArray>
#include <QString>

namespace velorin {

// Writes the whole file beside its place and renames it over the old one, so
// a failed write leaves the old file as it was.
bool WriteWholeFile(const QString &path, const QByteArray &bytes);

// Copies a file over another the same way; false when either side fails.
bool CopyFileOver(const QString &from, const QString &to);

} // namespace velorin
