/*
 * Turns a call sign into the path of its entity's flag or map picture. Both lookups first pass
 * through one check that finds the abbreviation and its Country row, and an empty answer there
 * ends them. The file name is then built from the abbreviation and resolved under the program
 * folder.
 */
#include "main/designers/common/entitypictures.h"

#include "main/core/dbconnection.h"
#include "platform/filecase.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace velorin::designers {

namespace {

// The abbreviation whose row has small flags, or nothing.
QString PicturedAbbreviation(const EntityPictureSource &source, const QString &call)
{
    // An unset std::function throws when called, so it is tested before use.
    if (call.size() < 3 || !source.abbreviation || source.programFolder.isEmpty())
        return {};
    const QString abbreviation = source.abbreviation(call).trimmed();
    // The name becomes part of a path: it must stay inside the picture folder.
    if (abbreviation.isEmpty() || abbreviation.contains(QLatin1String("..")) ||
        abbreviation.startsWith(QLatin1Char('/')) || abbreviation.contains(QLatin1Char('\\')))
        return {};
    if (!QFileInfo::exists(source.worldFactsDb))
        return {};
    const DbConnection db(source.worldFactsDb);
    if (!db.isOpen())
        return {};
    QSqlQuery q(db.db());
    // The small flag column decides for maps too: a row where it is null or 0 gives neither
    // picture. The abbreviation is bound, so a quote in it stays plain data.
    q.prepare(QStringLiteral("SELECT flagsmall FROM Country WHERE abbreviation = ? LIMIT 1"));
    q.addBindValue(abbreviation);
    if (!q.exec() || !q.next() || !q.value(0).toBool())
        return {};
    return abbreviation;
}

// `rest` is relative to the factbook folder and starts without a slash.
QString FactbookPath(const EntityPictureSource &source, const QString &rest)
{
    return platform::FindPathAnyCase(source.programFolder + QStringLiteral("/cia factbook/") +
                                     rest);
}

} // namespace

QString EntityFlagPicture(const EntityPictureSource &source, const QString &call)
{
    const QString abbreviation = PicturedAbbreviation(source, call);
    if (abbreviation.isEmpty())
        return {};
    const QString flag =
        FactbookPath(source, QStringLiteral("flags/") + abbreviation + QStringLiteral("-flag.jpg"));
    // A folder of that name does not count. For "xx" the first try is "flags/xx-flag.jpg", then
    // "jpg flags/xx-flag.jpg".
    if (QFileInfo(flag).isFile())
        return flag;
    return FactbookPath(source,
                        QStringLiteral("jpg flags/") + abbreviation + QStringLiteral("-flag.jpg"));
}

QString EntityMapPicture(const EntityPictureSource &source, const QString &call)
{
    const QString abbreviation = PicturedAbbreviation(source, call);
    if (abbreviation.isEmpty())
        return {};
    return FactbookPath(source,
                        QStringLiteral("maps/") + abbreviation + QStringLiteral("-map.jpg"));
}

} // namespace velorin::designers
