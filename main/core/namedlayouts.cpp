/*
 * Keeps named layouts in one JSON file that is read afresh on each call; the object itself holds
 * just the path. Storing and removing both read the full list, change it in memory and write it
 * back whole. The damaged flag that read() sets travels with the list: store() passes it to
 * write(), which then keeps the old file aside first, while remove() stops on it.
 */
#include "main/core/namedlayouts.h"

#include "platform/privatefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace velorin {

NamedLayoutStore::NamedLayoutStore(QString path) : m_path(std::move(path)) {}

QString NamedLayoutStore::pathFor(const QString &dataPath, const QString &programPath,
                                  const QString &fileName)
{
    // Canonical paths resolve links and dots, so two spellings of one folder compare equal. An
    // empty data path never counts as the same.
    const bool same = !dataPath.isEmpty() && QFileInfo(dataPath).canonicalFilePath() ==
                                                 QFileInfo(programPath).canonicalFilePath();
    return same ? dataPath + QLatin1Char('/') + fileName
                : dataPath + QStringLiteral("/Settings/") + fileName;
}

QList<NamedLayoutStore::Entry> NamedLayoutStore::read(QString *error, bool *damaged) const
{
    *damaged = false;
    QFile f(m_path);
    // A missing file is an empty list, not damage, so a first store simply creates it.
    if (m_path.isEmpty() || !f.exists())
        return {};
    // A file that exists but cannot be opened counts as damaged too; otherwise the empty list
    // returned here would look like a file without layouts.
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
            *error = QStringLiteral("the layout file is damaged: ") + parse.errorString();
        *damaged = true;
        return {};
    }
    QList<Entry> out;
    const QJsonValue layouts = doc.object().value(QStringLiteral("layouts"));
    if (layouts.isArray()) {
        for (const QJsonValue &v : layouts.toArray()) {
            const QJsonObject o = v.toObject();
            const QString name = o.value(QStringLiteral("name")).toString();
            // Entries without a name or without an object as layout are skipped, so the next write
            // drops them.
            if (!name.isEmpty() && o.value(QStringLiteral("layout")).isObject())
                out.append({name, o.value(QStringLiteral("layout")).toObject()});
        }
    } else if (layouts.isObject()) {
        // The older form: one object keyed by name.
        const QJsonObject o = layouts.toObject();
        // QJsonObject iterates by sorted key, so layouts from this form come out in name order.
        // The next write saves them as an array, which fixes that order.
        for (auto it = o.begin(); it != o.end(); ++it)
            if (it.value().isObject())
                out.append({it.key(), it.value().toObject()});
    }
    return out;
}

bool NamedLayoutStore::write(const QList<Entry> &entries, bool damaged, QString *error)
{
    if (m_path.isEmpty()) {
        if (error)
            *error = QStringLiteral("no layout file");
        return false;
    }
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // A damaged file is kept aside as the program's own file, never as a copy
    // of whatever a link at its place names (the write below refuses the link).
    if (damaged && !QFileInfo(m_path).isSymLink()) {
        const QString aside = m_path + QStringLiteral(".damaged");
        if (QFileInfo(aside).isSymLink())
            QFile::remove(aside); // the link itself, never what it names
        // The old content is copied, not moved: the original stays in place until the new file
        // replaces it, and any failure up to there returns false.
        QFile old(m_path);
        QString failure;
        if (!old.open(QIODevice::ReadOnly))
            failure = old.errorString();
        else if (!velorin::platform::WritePrivateFile(aside, old.readAll(), &failure) &&
                 failure.isEmpty())
            failure = QStringLiteral("it could not be written");
        if (!failure.isEmpty()) {
            // Never written over before it is kept.
            if (error)
                *error =
                    QStringLiteral("the damaged layout file could not be kept aside: ") + failure;
            return false;
        }
    }
    QJsonArray layouts;
    // An array, unlike an object keyed by name, keeps the stored order.
    for (const Entry &e : entries)
        layouts.append(
            QJsonObject{{QStringLiteral("name"), e.name}, {QStringLiteral("layout"), e.layout}});
    velorin::platform::PrivateSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly)) {
        if (error)
            *error = out.errorString();
        return false;
    }
    out.write(QJsonDocument(QJsonObject{{QStringLiteral("layouts"), layouts}}).toJson());
    // Success is reported once commit() has succeeded, not after the write alone.
    if (!out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

QStringList NamedLayoutStore::names(QString *error) const
{
    bool damaged = false;
    QStringList out;
    for (const Entry &e : read(error, &damaged))
        out << e.name;
    return out;
}

std::optional<QJsonObject> NamedLayoutStore::load(const QString &name, QString *error) const
{
    bool damaged = false;
    // The first entry of that name wins. A missing name gives nullopt with `error` left untouched,
    // which tells it apart from an unreadable file.
    for (const Entry &e : read(error, &damaged))
        if (e.name == name)
            return e.layout;
    return std::nullopt;
}

bool NamedLayoutStore::store(const QString &name, const QJsonObject &layout, QString *error)
{
    bool damaged = false;
    // Read errors are not reported here because damage does not stop a store: the list starts
    // empty and write() sets the old file aside.
    QList<Entry> entries = read(nullptr, &damaged);
    bool replaced = false;
    // There is no early exit, so if the file holds the name twice, both entries get the layout.
    for (Entry &e : entries)
        if (e.name == name) {
            e.layout = layout;
            replaced = true;
        }
    if (!replaced)
        entries.append({name, layout});
    return write(entries, damaged, error);
}

bool NamedLayoutStore::remove(const QString &name, QString *error)
{
    bool damaged = false;
    QList<Entry> entries = read(error, &damaged);
    // Going on with the empty list of a damaged file would report the name as removed although
    // nothing was read.
    if (damaged)
        return false;
    const qsizetype before = entries.size();
    entries.removeIf([&name](const Entry &e) { return e.name == name; });
    // A name that is not there counts as removed, and the file is not rewritten.
    return entries.size() == before || write(entries, false, error);
}

} // namespace velorin
