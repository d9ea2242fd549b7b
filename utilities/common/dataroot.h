#pragma once

#include <QString>

namespace velorin::utilities {

// The suite's data folder as the utilities find it: documents/Quorvane/Velorin
// when its Databases folder exists; otherwise the program folder cut before
// its first "/Velorin" (exact letter case) with "/Velorin" added.
QString ResolveDataRoot(const QString &documentsFolder, const QString &programFolder);
// The same for this user and this program.
QString ResolveDataRoot();

// A file of the data root's Databases folder, whatever the letter case on disk.
QString DatabaseFile(const QString &dataRoot, const QString &fileName);

// True while Velorin runs on this data root: it holds Logs/vllog.txt locked
// for its whole run.
bool SuiteIsRunning(const QString &dataRoot);

// The suite's settings file, Velorin.ini, beside which the utilities keep theirs.
QString SuiteSettingsPath();

} // namespace velorin::utilities
