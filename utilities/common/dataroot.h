#pragma once

#include <QString>

namespace velorin::utilities {

// The suite's data folder as the utilities find it: documents/Quorvane/
// Velorin, never beside the program (which may be read-only).
QString ResolveDataRoot(const QString &documentsFolder);
// The same for this user.
QString ResolveDataRoot();

// The data root's Databases folder, and a file of it, whatever the letter
// case on disk.
QString DatabaseFolder(const QString &dataRoot);
QString DatabaseFile(const QString &dataRoot, const QString &fileName);

// True while Velorin runs on this data root: it holds Logs/vllog.txt locked
// for its whole run.
bool SuiteIsRunning(const QString &dataRoot);

// The suite's settings file, Velorin.ini, beside which the utilities keep theirs.
QString SuiteSettingsPath();

} // namespace velorin::utilities
