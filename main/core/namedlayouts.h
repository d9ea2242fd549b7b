#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velorin {

// A file of named layouts (grid column arrangements and the like), kept in
// the order they were first stored. Every write goes to a file beside it and
// replaces the old one whole; a damaged file is kept aside as
// "<file>.damaged" before a new one is written, so nothing stored is lost.
class NamedLayoutStore
{
public:
    explicit NamedLayoutStore(QString path = {});

    // The file of a window's layouts: "<data>/<name>" when the data folder is
    // the program folder, else "<data>/Settings/<name>".
    static QString pathFor(const QString &dataPath, const QString &programPath,
                           const QString &fileName);

    const QString &path() const { return m_path; }

    // The layout names in stored order; empty for a missing or damaged file.
    QStringList names(QString *error = nullptr) const;
    std::optional<QJsonObject> load(const QString &name, QString *error = nullptr) const;
    // Stores a layout under a name: in its old place when the name is there,
    // else after the others.
    bool store(const QString &name, const QJsonObject &layout, QString *error = nullptr);
    bool remove(const QString &name, QString *error = nullptr);

private:
    struct Entry
    {
        QString name;
        QJsonObject layout;
    };
    QList<Entry> read(QString *error, bool *damaged) const;
    bool write(const QList<Entry> &entries, bool damaged, QString *error);

    QString m_path;
};

} // namespace velorin
