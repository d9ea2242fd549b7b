#pragma once

#include <QString>

namespace velorin::calldata {

struct PellumFolders
{
    QString dataRoot;
    QString logFolder;
};

// Quorvane/Velorin under the documents folder when its Databases folder
// exists (logs in its Logs folder); otherwise the part of the control's own
// folder before "/Velorin", followed by "/Velorin" (logs in Velorin/Controls).
PellumFolders ResolveDataFolders(const QString &documentsFolder, const QString &ownFolder);

} // namespace velorin::calldata
