/*
 * Works out the data and log folders; the log folder is searched for under the data root without
 * regard to case.
 */
#include "calldata/lookup/datafolders.h"

#include "platform/datafolder.h"
#include "platform/filecase.h"

#include <QFileInfo>

namespace velorin::calldata {

PellumFolders ResolveDataFolders(const QString &documentsFolder)
{
    PellumFolders f;
    f.dataRoot = platform::SuiteDataFolder(documentsFolder);
    f.logFolder = platform::FindPathAnyCase(f.dataRoot + QStringLiteral("/Logs"));
    return f;
}

} // namespace velorin::calldata
