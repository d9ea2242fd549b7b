#pragma once

#include <QString>
#include <QStringList>

namespace velorin::platform {

// The suite's data folder is the documents folder's Quorvane/Velorin, for
// the program and for every server. The program's own folder is never
// written: it may be read-only (an installation under /usr).
QString SuiteDataFolder(const QString &documentsFolder);

// The user's documents folder (XDG), without a trailing "/"; ~/Documents
// when the desktop names none or the home folder itself.
QString UserDocumentsFolder();

// The data folder's QSL folder (templates, card and label pictures, label
// files): "QSL", or the folder of that name in another letter case when
// only such a one exists.
QString SuiteQslFolder(const QString &dataFolder);

// Folds folders beside the QSL folder that differ from it only in letter
// case into it: their files move in (a name the QSL folder already holds
// stays where it is) and an emptied folder goes. The folders folded, for
// the settings that name paths in them.
QStringList FoldQslFolders(const QString &dataFolder);

// The trace-log folder of the suite: the data folder's Logs, made when
// missing. Empty when it cannot be made.
QString SuiteLogFolder(const QString &documentsFolder);

} // namespace velorin::platform
