#pragma once

#include <QString>

namespace velorin::platform {

// The suite's data folder is the documents folder's Quorvane/Velorin, for
// the program and for every server. The program's own folder is never
// written: it may be read-only (an installation under /usr).
QString SuiteDataFolder(const QString &documentsFolder);

// The user's documents folder (XDG), without a trailing "/"; ~/Documents
// when the desktop names none or the home folder itself.
QString UserDocumentsFolder();

// The trace-log folder of the suite: the data folder's Logs, made when
// missing. Empty when it cannot be made.
QString SuiteLogFolder(const QString &documentsFolder);

} // namespace velorin::platform
