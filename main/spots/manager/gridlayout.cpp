#include "main/spots/manager/gridlayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace velorin::spots::manager {

QString GridLayoutPath(const QString &dataPath, const QString &programPath)
{
    const bool same =
        QFileInfo(dataPath).canonicalFilePath() == QFileInfo(programPath).canonicalFilePath() &&
        !dataPath.isEmpty();
    return same ? dataPath + QStringLiteral("/VelorinSpots")
                : dataPath + QStringLiteral("/Settings/VelorinSpots");
}

namespace {

QJsonObject ReadLayouts(const QString &path, QString *error, bool *damaged)
{
    *damaged = false;
    QFile f(path);
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        *damaged = true;
        return {};
    }
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = QStringLiteral("the grid layout file is damaged: ") + parse.errorString();
        *damaged = true;
        return {};
    }
    return doc.object().value(QStringLiteral("layouts")).toObject();
}

} // namespace

std::optional<GridLayout> LoadGridLayout(const QString &path, const QString &name, QString *error)
{
    bool damaged = false;
    const QJsonObject layouts = ReadLayouts(path, error, &damaged);
    const QJsonValue v = layouts.value(name);
    if (!v.isObject())
        return std::nullopt;
    GridLayout out;
    for (const QJsonValue &c : v.toObject().value(QStringLiteral("columns")).toArray()) {
        const QJsonObject o = c.toObject();
        const QString field = o.value(QStringLiteral("field")).toString();
        if (field.isEmpty())
            continue;
        out.columns.append({field, qBound(0, o.value(QStringLiteral("width")).toInt(), 2000)});
    }
    return out;
}

bool SaveGridLayout(const QString &path, const QString &name, const GridLayout &layout,
                    QString *error)
{
    bool damaged = false;
    QJsonObject layouts = ReadLayouts(path, nullptr, &damaged);
    QJsonArray columns;
    for (const GridLayoutColumn &c : layout.columns)
        columns.append(
            QJsonObject{{QStringLiteral("field"), c.field}, {QStringLiteral("width"), c.width}});
    layouts.insert(name, QJsonObject{{QStringLiteral("columns"), columns}});
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        if (error)
            *error = out.errorString();
        return false;
    }
    out.write(QJsonDocument(QJsonObject{{QStringLiteral("layouts"), layouts}}).toJson());
    if (!out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace velorin::spots::manager
