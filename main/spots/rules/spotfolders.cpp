/*
 * Changes and queries the spot list's tables where folders and list order are concerned. A spot is
 * moved by giving it another id, the Inbox count is brought up to date after a pass, and a folder
 * is traced upward through its parents. The functions keep nothing between calls and work on the
 * connection they are handed.
 */
#include "main/spots/rules/spotfolders.h"

#include "main/core/frequency.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace velorin::spots {

bool MoveSpotToEndOfList(QSqlDatabase db, qint64 id, RadioFrequency frequency, qint32 style)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT min(id), max(id) FROM spots")) || !q.next())
        return false;
    const qint64 lowest = q.value(0).toLongLong();
    const qint64 highest = q.value(1).toLongLong();
    q.finish();
    // A spot already last keeps its key; its frequency text is written anew all the same.
    qint64 key = id;
    // The lowest spot moves only when its key is below 1. With a lowest key of 3, another spot
    // simply takes 2.
    if (id != lowest || lowest < 1) {
        if (lowest > 1) {
            key = lowest - 1;
        } else {
            // No key above 0 is left below the lowest, and 0 stands for no spot: the
            // others go past the highest in their order, the moved spot just below them.
            key = std::max<qint64>(highest, 0) + 1;
            q.prepare(QStringLiteral("UPDATE spots SET id = id + ? WHERE id <> ?"));
            // For ids 1 to 5 and spot 3, the key is 6 and the shift 6: the others become 7, 8, 10
            // and 11. The shift is larger than the span of the keys, so no row lands on an id
            // still in use during the update.
            q.addBindValue(key + 1 - lowest);
            q.addBindValue(id);
            if (!q.exec())
                return false;
        }
    }
    q.prepare(QStringLiteral("UPDATE spots SET id = ?, freqstr = ? WHERE id = ?"));
    q.addBindValue(key);
    q.addBindValue(FormatFrequency(frequency, style));
    q.addBindValue(id);
    // True means the statement ran, even when no spot has this id.
    return q.exec();
}

bool UpdateInboxFolderCount(QSqlDatabase db, bool newSpotsTested, int &newInboxSpots)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM spots WHERE Foldername = 'Inbox'")) ||
        !q.next())
        return false;
    const qint64 inInbox = q.value(0).toLongLong();
    q.finish();
    if (!q.exec(QStringLiteral("SELECT count FROM folders WHERE foldername = 'Inbox' LIMIT 1")) ||
        !q.next() || !newSpotsTested)
        return false;
    // The caller's number is changed too and keeps the uncapped sum: 4 stored and 3 new make 7,
    // while an Inbox of 5 spots gets 5 written. When no new spots were tested, the return above
    // leaves it untouched.
    newInboxSpots += int(q.value(0).toLongLong());
    q.finish();
    q.prepare(QStringLiteral("UPDATE folders SET count = ? WHERE foldername = 'Inbox'"));
    q.addBindValue(std::min<qint64>(inInbox, newInboxSpots));
    return q.exec();
}

bool IsUnderFolder(QSqlDatabase db, const QString &folder, const QString &target)
{
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("SELECT foldername, parent FROM folders WHERE foldername = ? LIMIT 1"));
    QString name = folder;
    QSet<QString> seen;
    // Each name is looked up once at most, so parents that point at each other end the walk with
    // false.
    while (!seen.contains(name)) {
        seen.insert(name);
        q.addBindValue(name);
        if (!q.exec() || !q.next())
            return false;
        const QString found = q.value(0).toString();
        const QString parent = q.value(1).toString();
        q.finish();
        // This test has to come before the comparison: a top folder bearing the target's name
        // would otherwise count as a match.
        if (parent.isEmpty())
            return false;
        if (found == target)
            return true;
        name = parent;
    }
    return false;
}

} // namespace velorin::spots
