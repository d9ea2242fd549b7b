/*
 * Converts the grid's column list to and from the JSON object that NamedLayoutStore keeps under a
 * layout name. The order of the "columns" array is the order of the columns, so both directions
 * keep it.
 */
#include "main/spots/manager/gridlayout.h"

#include "main/core/namedlayouts.h"

#include <QJsonArray>
#include <QJsonObject>

namespace velorin::spots::manager {

QString GridLayoutPath(const QString &dataPath, const QString &programPath)
{
    return NamedLayoutStore::pathFor(dataPath, programPath, QStringLiteral("VelorinSpots"));
}

std::optional<GridLayout> LoadGridLayout(const QString &path, const QString &name, QString *error)
{
    const std::optional<QJsonObject> stored = NamedLayoutStore(path).load(name, error);
    if (!stored)
        return std::nullopt;
    GridLayout out;
    for (const QJsonValue &c : stored->value(QStringLiteral("columns")).toArray()) {
        const QJsonObject o = c.toObject();
        const QString field = o.value(QStringLiteral("field")).toString();
        // An entry without a field name is skipped and the rest still load.
        if (field.isEmpty())
            continue;
        // A missing width reads as 0 and 5000 becomes 2000.
        out.columns.append({field, qBound(0, o.value(QStringLiteral("width")).toInt(), 2000)});
    }
    return out;
}

bool SaveGridLayout(const QString &path, const QString &name, const GridLayout &layout,
                    QString *error)
{
    // Widths are written as given; the limits apply on loading.
    QJsonArray columns;
    for (const GridLayoutColumn &c : layout.columns)
        columns.append(
            QJsonObject{{QStringLiteral("field"), c.field}, {QStringLiteral("width"), c.width}});
    return NamedLayoutStore(path).store(name, QJsonObject{{QStringLiteral("columns"), columns}},
                                        error);
}

} // namespace velorin::spots::manager
