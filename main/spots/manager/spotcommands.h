#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace velorin::spots::manager {

// What the operator's commands change of one stored spot, found by its
// duplicate key ("index"). Each answers false when the spot is not there or
// the write failed; the table is then as it was.
bool DeleteSpotToTrash(const QString &spotListPath, const QString &key);
bool SetSpotKeep(const QString &spotListPath, const QString &key, bool keep);
bool SetSpotPriority(const QString &spotListPath, const QString &key, double priority);
std::optional<double> SpotPriority(const QString &spotListPath, const QString &key);

// The priority the Spot Priority answer stands for; nothing for 11 or more
// (Cancel answers "100"); a text that is not a number is 0.
std::optional<double> PriorityFromAnswer(const QString &answer);

// Opening a folder clears its new-spot count; false when it has no row.
bool ClearFolderCount(const QString &spotListPath, const QString &folder);

// One row of table folders, in the table's order.
struct FolderRow
{
    QString name;
    QString parent;
    bool fresh = false;
    int count = 0;
};
QList<FolderRow> ReadFolders(const QString &spotListPath, QString *error = nullptr);
// A folder of that name, letter case ignored.
bool FolderExists(const QString &spotListPath, const QString &name);
bool AddFolder(const QString &spotListPath, const QString &parent, const QString &name,
               QString *error = nullptr);

} // namespace velorin::spots::manager
