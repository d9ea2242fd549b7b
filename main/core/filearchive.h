#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct zip;

namespace velorin {

// A ZIP archive's entry as written: a bare file name and its bytes.
struct ArchiveEntry
{
    QString name; // bare file name
    QByteArray data;
};

// A name an archive may carry and a folder may take as it is: no folder,
// drive, "." or "..", no control character.
bool IsBareArchiveName(const QString &name);

// Writes the entries into a new archive beside `archivePath`, then puts it
// in place of any old one. False with `error` (the old archive untouched).
bool WriteArchive(const QString &archivePath, const QList<ArchiveEntry> &entries, QString *error);

// What an archive from elsewhere may hold; an archive beyond these is
// refused before anything is read.
struct ArchiveLimits
{
    int entries = 512;
    qint64 totalBytes = qint64(256) << 20;
};

// An opened archive: its entries with bare names listed (others refused),
// each read or streamed to disk on its own, never all at once.
class FileArchive
{
public:
    struct Entry
    {
        QString name; // bare file name
        quint64 index = 0;
        qint64 size = 0; // as the archive states it
    };

    explicit FileArchive(const QString &path, ArchiveLimits limits = {});
    ~FileArchive();
    FileArchive(const FileArchive &) = delete;
    FileArchive &operator=(const FileArchive &) = delete;

    bool isOpen() const { return m_zip != nullptr; }
    QString error() const { return m_error; }                 // why it is not open
    const QList<Entry> &entries() const { return m_entries; } // bare names, in archive order
    QStringList refused() const { return m_refused; }         // folders, "..", absolute names
    const Entry *find(const QString &name) const;

    // The entry's bytes when they stay within `limit`.
    std::optional<QByteArray> read(const Entry &entry, qint64 limit, QString *error) const;
    // Streams the entry into `target`, written beside it and put in place
    // when complete; a longer entry than `limit` leaves `target` as it was.
    bool extract(const Entry &entry, const QString &target, qint64 limit, QString *error) const;
    // Whether the file holds exactly the entry's bytes.
    bool sameAs(const Entry &entry, const QString &file) const;

private:
    struct zip *m_zip = nullptr;
    ArchiveLimits m_limits;
    QString m_error;
    QList<Entry> m_entries;
    QStringList m_refused;
};

} // namespace velorin
