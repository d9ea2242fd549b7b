/*
 * Picks the node that Next Folder and Previous Folder move to, and carries out the folder commands
 * on the spot list. The cycle part touches no database: two recursive walks over a FolderTreeShape
 * look for the nearest node the filter text lets through, and the callers wrap around when a walk
 * finds none. The commands build lists of SQL statements with their values and hand them to
 * InOneTransaction, which applies them all or not at all. Folders are tied to sub-folders, spots
 * and rules by name, so a command on one folder has to update several tables together.
 */
#include "main/spots/manager/foldertree.h"

#include "main/logbook/dbconnection.h"
#include "main/spots/spotlisttransaction.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace velorin::spots::manager {

namespace {

// TrashHoldsSpots spells this name out in its SQL, so the two must stay the same.
const QString kDeletedSpots = QStringLiteral("Deleted Spots");

void AddInOrder(const FolderTreeShape &tree, const QList<int> &list, QList<int> &out)
{
    for (int n : list) {
        out << n;
        AddInOrder(tree, tree.children.value(n), out);
    }
}

int FilterFirst(const QString &filter)
{
    // Skips the leading bar and reads up to the next one: "|4|2|7|" gives 4. An empty filter gives
    // 0, which is no node.
    return filter.mid(1).section(QLatin1Char('|'), 0, 0).toInt();
}

int FilterLast(const QString &filter)
{
    // The closing bar leaves an empty last section, so the last number is the second from the end:
    // "|4|2|7|" gives 7.
    return filter.section(QLatin1Char('|'), -2, -2).toInt();
}

// The walk of Next Folder over one sibling list.
struct NextWalk
{
    const FolderTreeShape &tree;
    const QString &filter;
    int selected;
    // Stays set once the selected node is met, also after the recursion returns, so a last child
    // leads on to its parent's next sibling. With roots 1 and 2 and node 3 under 1, the walk from
    // 3 chooses 2.
    bool found = false;
    int chosen = 0;

    void walk(const QList<int> &list)
    {
        for (int i = 0; i < list.size(); ++i) {
            const int n = list.at(i);
            if (n == selected)
                found = true;
            if (tree.hasChildren(n)) {
                const int first = tree.children.value(n).first();
                // A first child comes before the next sibling, as in display order. The test on
                // chosen keeps outer levels from replacing a choice made deeper down.
                if (found && !chosen && FolderCycleEligible(filter, first)) {
                    chosen = first;
                    return;
                }
                walk(tree.children.value(n));
            }
            if (found && !chosen && i + 1 < list.size()) {
                const int next = list.at(i + 1);
                // A sibling outside the filter is passed over, but the loop still enters it and
                // tries its sub-folders.
                if (FolderCycleEligible(filter, next)) {
                    chosen = next;
                    return;
                }
            }
        }
    }
};

// The walk of Previous Folder: the last eligible node before the selected one.
struct PreviousWalk
{
    const FolderTreeShape &tree;
    const QString &filter;
    int selected;
    int candidate = 0;
    bool stopped = false;

    void walk(const QList<int> &list)
    {
        for (int n : list) {
            if (stopped)
                return;
            // Node 1 or a node outside the filter does not stop the walk; PreviousFolderNode then
            // uses its wrap.
            if (n == selected && n > 1 && FolderCycleEligible(filter, n)) {
                stopped = true;
                return;
            }
            if (FolderCycleEligible(filter, n))
                candidate = n;
            walk(tree.children.value(n));
        }
    }
};

// Runs the statements in one transaction on the spot list.
bool InOneTransaction(const QString &path, const QList<std::pair<QString, QVariantList>> &steps,
                      QString *error)
{
    DbConnection c(path);
    if (!BeginSpotListTransaction(c, error))
        return false;
    QSqlDatabase db = c.db();
    for (const auto &[sql, binds] : steps) {
        QSqlQuery q(db);
        // Values are bound by position, so each list must follow the order of the question marks
        // in its statement.
        q.prepare(sql);
        for (const QVariant &v : binds)
            q.addBindValue(v);
        // A statement that matches no row is no failure; only an SQL error undoes the steps before
        // it.
        if (!q.exec()) {
            if (error)
                *error = q.lastError().text();
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        // The text is taken before the rollback, which can set an error of its own.
        if (error)
            *error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

QList<std::pair<QString, QVariantList>> EmptyFolderSteps(const QString &name, bool permanent)
{
    // Moving spots from Deleted Spots to itself would empty nothing, so there they are deleted
    // whatever the flag says.
    if (permanent || name == kDeletedSpots)
        return {{QStringLiteral("DELETE FROM spots WHERE Foldername = ?"), {name}}};
    return {{QStringLiteral("UPDATE spots SET Foldername = ?, keep = 0 WHERE Foldername = ?"),
             {kDeletedSpots, name}}};
}

} // namespace

QList<int> FolderTreeShape::displayOrder() const
{
    QList<int> out;
    AddInOrder(*this, roots, out);
    return out;
}

QString ValidFolderCycleFilter(const QString &stored)
{
    // Numbers run from 1 to 99999 without leading zeros, each with a bar before it and one bar at
    // the end. "|1|3|2|" passes; "3", "||" and "|0|" do not.
    static const QRegularExpression form(QStringLiteral("^(\\|[1-9][0-9]{0,4})+\\|$"));
    return form.match(stored).hasMatch() ? stored : QString();
}

// The order matters beyond the set of folders: the first and last numbers are where the cycle
// wraps. No ticks give an empty text, which lets every folder through.
QString FolderCycleFilterOf(const QList<int> &ticked)
{
    QString text;
    for (int n : ticked)
        text += QLatin1Char('|') + QString::number(n);
    if (!text.isEmpty())
        text += QLatin1Char('|');
    return text;
}

bool FolderCycleEligible(const QString &filter, int node)
{
    // The bars on both sides keep node 1 from matching inside "|12|3|".
    return filter.isEmpty() ||
           filter.contains(QLatin1Char('|') + QString::number(node) + QLatin1Char('|'));
}

int NextFolderNode(const FolderTreeShape &tree, int selected, const QString &filter)
{
    NextWalk w{tree, filter, selected};
    w.walk(tree.roots);
    if (w.chosen)
        return w.chosen;
    const int wrap = filter.isEmpty() ? 1 : FilterFirst(filter);
    // The filter can name a node beyond the tree: "|9|2|" with five folders wraps to 9, so the
    // selection stays.
    return wrap >= 1 && wrap <= tree.nodes ? wrap : selected;
}

int PreviousFolderNode(const FolderTreeShape &tree, int selected, const QString &filter)
{
    PreviousWalk w{tree, filter, selected};
    w.walk(tree.roots);
    // Stopping at the first eligible node leaves no candidate, and the wrap below takes over.
    if (w.stopped && w.candidate > 0)
        return w.candidate;
    if (filter.isEmpty()) {
        // The last node shown need not have the highest number: with roots 1 and 2 and node 3
        // under 1, it is 2. A single folder keeps the selection.
        const QList<int> order = tree.displayOrder();
        return !order.isEmpty() && order.last() > 1 ? order.last() : selected;
    }
    const int wrap = FilterLast(filter);
    return wrap >= 1 && wrap <= tree.nodes ? wrap : selected;
}

QString FolderCaption(const QString &name, int count)
{
    // arg() works on the suffix alone, so a "%1" in a folder name stays as it is. "Skeds" with 3
    // becomes "Skeds (3)".
    return count > 0 ? name + QStringLiteral(" (%1)").arg(count) : name;
}

bool DropKeepsSpot(const QString &path)
{
    // Sub-folders match too, as in "Spots\DX Tracker\Today". Letter case counts.
    return path.contains(QLatin1String("\\DX Tracker")) ||
           path.contains(QLatin1String("\\Band Edges"));
}

bool RenameFolder(const QString &spotListPath, const QString &from, const QString &to,
                  QString *error)
{
    return InOneTransaction(
        spotListPath,
        {{QStringLiteral("UPDATE folders SET foldername = ? WHERE rowid = (SELECT min(rowid) FROM "
                         "folders WHERE foldername = ?)"),
          {to, from}},
         {QStringLiteral("UPDATE folders SET parent = ? WHERE parent = ?"), {to, from}},
         {QStringLiteral("UPDATE spots SET Foldername = ? WHERE Foldername = ?"), {to, from}},
         {QStringLiteral("UPDATE response SET CopyFolder = ? WHERE CopyFolder = ?"), {to, from}},
         {QStringLiteral("UPDATE response SET MoveFolder = ? WHERE MoveFolder = ?"), {to, from}}},
        error);
}

bool DeleteFolder(const QString &spotListPath, const QString &name, QString *error)
{
    const QString specified = QStringLiteral("specified folder");
    // The order is needed: the first step reads the parent from the row the second one deletes.
    // With C under B under A, deleting B puts C under A; with the row already gone, C would land
    // at the top.
    QList<std::pair<QString, QVariantList>> steps = {
        // Sub-folders move up one level; those of a top-level folder to the top.
        {QStringLiteral("UPDATE folders SET parent = (SELECT nullif(parent, '') FROM folders "
                        "WHERE foldername = ? ORDER BY rowid LIMIT 1) WHERE parent = ?"),
         {name, name}},
        {QStringLiteral("DELETE FROM folders WHERE rowid = (SELECT min(rowid) FROM folders WHERE "
                        "foldername = ?)"),
         {name}}};
    steps += EmptyFolderSteps(name, false);
    steps += {{QStringLiteral("UPDATE response SET CopyFolder = ? WHERE CopyFolder = ?"),
               {specified, name}},
              {QStringLiteral("UPDATE response SET MoveFolder = ? WHERE MoveFolder = ?"),
               {specified, name}}};
    return InOneTransaction(spotListPath, steps, error);
}

bool DeleteFolderSpots(const QString &spotListPath, const QString &name, bool permanent,
                       QString *error)
{
    return InOneTransaction(spotListPath, EmptyFolderSteps(name, permanent), error);
}

bool FileSpot(const QString &spotListPath, qint64 spotId, const QString &folder, DropKeep keep,
              QString *error)
{
    QString sql = QStringLiteral("UPDATE spots SET Foldername = ?");
    QVariantList binds{folder};
    if (keep != DropKeep::Leave) {
        sql += QStringLiteral(", keep = ?");
        binds << (keep == DropKeep::Set ? 1 : 0);
    }
    // The id is bound last, after the optional keep value, to match its place in the statement.
    sql += QStringLiteral(" WHERE id = ?");
    binds << spotId;
    return InOneTransaction(spotListPath, {{sql, binds}}, error);
}

std::optional<bool> TrashHoldsSpots(const QString &spotListPath)
{
    std::optional<bool> holds;
    ReadFirstRow(spotListPath,
                 QStringLiteral("SELECT (SELECT count(*) FROM spots), EXISTS (SELECT 1 FROM spots "
                                "WHERE Foldername = 'Deleted Spots')"),
                 {}, [&](const QSqlQuery &q) {
                     // An empty list leaves the result unset, which differs from false: spots
                     // exist, but none in Deleted Spots.
                     if (q.value(0).toLongLong() != 0)
                         holds = q.value(1).toInt() != 0;
                 });
    return holds;
}

bool SaveFolderStates(const QString &spotListPath, const QHash<QString, bool> &fresh)
{
    QList<std::pair<QString, QVariantList>> steps;
    // The hash has no fixed order, which does no harm as each step sets one folder's own row.
    for (auto it = fresh.begin(); it != fresh.end(); ++it)
        steps.append({QStringLiteral("UPDATE folders SET fresh = ? WHERE rowid = (SELECT "
                                     "min(rowid) FROM folders WHERE foldername = ?)"),
                      {it.value() ? 1 : 0, it.key()}});
    return InOneTransaction(spotListPath, steps, nullptr);
}

} // namespace velorin::spots::manager
