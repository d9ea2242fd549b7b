#pragma once

#include <QString>

namespace velorin::calldata {

struct PellumFolders
{
    QString dataRoot;
    QString logFolder;
};

// Quorvane/Velorin under the documents folder, logs in its Logs folder;
// never beside the control, whose folder may be read-only.
PellumFolders ResolveDataFolders(const QString &documentsFolder);

} // namespace velorin::calldata
