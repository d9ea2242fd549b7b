#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace velorin::spots::manager {

// --- The folder tree's shape and the folder cycle ---

// Nodes are numbered 1.. in the stored order of table folders; the tree shows
// them in display order (a folder, its sub-folders, then its next sibling).
struct FolderTreeShape
{
    QList<int> roots;
    QHash<int, QList<int>> children;
    int nodes = 0;

    bool hasChildren(int node) const { return !children.value(node).isEmpty(); }
    // Every node in display order.
    QList<int> displayOrder() const;
};

// "|1|3|2|" or empty. Anything else (a bare number, junk) reads as empty:
// every folder is visited.
QString ValidFolderCycleFilter(const QString &stored);
// The filter of the ticked node indexes, in the order given.
QString FolderCycleFilterOf(const QList<int> &ticked);
bool FolderCycleEligible(const QString &filter, int node);

// The node Next Folder and Previous Folder select from `selected` (0: none);
// `selected` itself when the wrap names no node.
int NextFolderNode(const FolderTreeShape &tree, int selected, const QString &filter);
int PreviousFolderNode(const FolderTreeShape &tree, int selected, const QString &filter);

// The node caption of the folder with its new-spot count.
QString FolderCaption(const QString &name, int count);

// Whether a drop on the folder of that tree path ("captions\joined") keeps
// the spot: it lies in the DX Tracker or the Band Edges folder.
bool DropKeepsSpot(const QString &path);

// --- Folder commands on the spot list (each one transaction) ---

// The folder's row, its sub-folders' parent, its spots and the rules that
// copy or move into it take the new name; nothing changes when a step fails.
bool RenameFolder(const QString &spotListPath, const QString &from, const QString &to,
                  QString *error = nullptr);
// The row goes; sub-folders move up to its parent (to the top level when it
// had none); its spots go to Deleted Spots (deleted for good when the folder
// is Deleted Spots itself); rules naming it name "specified folder".
bool DeleteFolder(const QString &spotListPath, const QString &name, QString *error = nullptr);
// Empties the folder: its spots go to Deleted Spots with keep cleared, or are
// deleted when `permanent` (always for Deleted Spots itself).
bool DeleteFolderSpots(const QString &spotListPath, const QString &name, bool permanent,
                       QString *error = nullptr);
// Files the spot: folder name and, as the drop says, keep.
enum class DropKeep { Leave, Set, Clear };
bool FileSpot(const QString &spotListPath, qint64 spotId, const QString &folder, DropKeep keep,
              QString *error = nullptr);
// Trash state for the icon: true when a spot lies in Deleted Spots; nothing
// when the list is empty or cannot be read.
std::optional<bool> TrashHoldsSpots(const QString &spotListPath);
// Stores the expanded states, folder by folder.
bool SaveFolderStates(const QString &spotListPath, const QHash<QString, bool> &fresh);

} // namespace velorin::spots::manager
