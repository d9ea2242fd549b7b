/*
 * Writes ZIP archives through a temporary file and a rename, and opens existing ones under limits.
 * Opening lists the entries from the archive's directory and unpacks none of them. read, extract
 * and sameAs then share ReadEntry, which unpacks one entry in pieces and hands each piece to the
 * caller's function, so the length checks sit in one place. An entry's index counts only within
 * the archive that listed it.
 */
#include "main/core/filearchive.h"

#include "platform/privatefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <zip.h>

namespace velorin {

namespace {

// Returns false in every case, so a caller can store the reason and leave in one statement; a null
// `error` drops the reason.
bool Fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

QString ZipError(zip_t *zip)
{
    // The text belongs to `zip`, so it is copied into a QString before the caller discards the
    // archive.
    return QString::fromLocal8Bit(zip_strerror(zip));
}

} // namespace

bool IsBareArchiveName(const QString &name)
{
    // Only the whole names "." and ".." are refused, so "..x" passes; the colon test catches
    // "C:x", a drive path without any slash.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && name != QLatin1String(".") &&
           name != QLatin1String("..") && !name.contains(QLatin1Char(':')) &&
           std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 32; });
}

bool WriteArchive(const QString &archivePath, const QList<ArchiveEntry> &entries, QString *error)
{
    // The temporary file shares the target's folder because a rename cannot cross file systems.
    // Each early return leaves auto-removal on, so the unfinished file goes away with `beside`.
    const QFileInfo target(archivePath);
    QTemporaryFile beside(target.absolutePath() + QStringLiteral("/.archive-XXXXXX.zip"));
    if (!beside.open())
        return Fail(error, beside.errorString());
    // Only the name is needed from here: libzip opens the file by itself.
    beside.close();
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(beside.fileName()).constData(), ZIP_TRUNCATE, &code);
    if (!zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        const QString why = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
        return Fail(error, why);
    }
    for (const ArchiveEntry &entry : entries) {
        // libzip does not copy this buffer and reads it in zip_close, so the entry's bytes must
        // stay unchanged until then.
        zip_source_t *src =
            zip_source_buffer(zip, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
        if (!src || zip_file_add(zip, entry.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) < 0) {
            const QString why = ZipError(zip);
            // Once added, a source belongs to the archive; only after a failed add must it be
            // freed here.
            if (src)
                zip_source_free(src);
            zip_discard(zip);
            return Fail(error, why);
        }
    }
    // Compressing and writing happen here, so a full disk shows up at this call. A failed
    // zip_close leaves `zip` allocated, hence the discard.
    if (zip_close(zip) != 0) {
        const QString why = ZipError(zip);
        zip_discard(zip);
        return Fail(error, why);
    }
    // The finished archive takes the old one's place in one step.
    if (std::rename(QFile::encodeName(beside.fileName()).constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        return Fail(error, QString::fromLocal8Bit(strerror(errno)));
    // The temporary name is gone after the rename, so there is nothing left to remove.
    beside.setAutoRemove(false);
    // A QTemporaryFile is created for its owner alone and the rename keeps that; this lets other
    // users read the archive.
    QFile::setPermissions(target.absoluteFilePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return true;
}

// m_zip is set only at the end, so isOpen() is false after each early return. Entries with an
// unfit name or no stated size go to m_refused and do not stop the rest.
FileArchive::FileArchive(const QString &path, ArchiveLimits limits) : m_limits(limits)
{
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        m_error = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
        return;
    }
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    if (count > m_limits.entries) {
        m_error = QStringLiteral("The archive holds %1 entries (at most %2 are taken).")
                      .arg(count)
                      .arg(m_limits.entries);
        zip_discard(zip);
        return;
    }
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *raw = zip_get_name(zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        // A name libzip cannot give becomes empty, which IsBareArchiveName refuses.
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        zip_stat_t st;
        if (!IsBareArchiveName(name) || zip_stat_index(zip, zip_uint64_t(i), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_SIZE)) {
            m_refused << name;
            continue;
        }
        // Stated sizes are checked first; reading checks them again.
        const qint64 size =
            st.size > zip_uint64_t(m_limits.totalBytes) ? m_limits.totalBytes + 1 : qint64(st.size);
        // An oversized entry counts as the limit plus one, so the sum cannot overflow: with 256
        // MB, a stated size of 2^63 adds 268435457 and ends the listing.
        total += size;
        if (total > m_limits.totalBytes) {
            m_error = QStringLiteral("The archive unpacks to more than %1 MB.")
                          .arg(m_limits.totalBytes >> 20);
            m_entries.clear();
            m_refused.clear();
            zip_discard(zip);
            return;
        }
        m_entries.append({name, zip_uint64_t(i), size});
    }
    m_zip = zip;
}

FileArchive::~FileArchive()
{
    if (m_zip)
        zip_discard(m_zip);
}

// Duplicate names stay in the list and the first one wins. The pointer is valid as long as the
// archive object, since only the constructor fills the list.
const FileArchive::Entry *FileArchive::find(const QString &name) const
{
    for (const Entry &e : m_entries)
        if (e.name == name)
            return &e;
    return nullptr;
}

namespace {

// Reads the entry in pieces, handing each to `take`; false with `error` when
// the entry cannot be read, is longer than `limit` or than it says.
bool ReadEntry(zip_t *zip, const FileArchive::Entry &entry, qint64 limit, QString *error,
               const std::function<bool(const char *data, qint64 size)> &take)
{
    if (!zip)
        return Fail(error, QStringLiteral("The archive is not open."));
    if (entry.size > limit)
        return Fail(error,
                    QStringLiteral("%1 is larger than %2 MB.").arg(entry.name).arg(limit >> 20));
    zip_file_t *f = zip_fopen_index(zip, entry.index, 0);
    if (!f)
        return Fail(error, QStringLiteral("%1: %2").arg(entry.name, ZipError(zip)));
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t *)> closer(f, zip_fclose);
    char buffer[64 * 1024];
    qint64 read = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(f, buffer, sizeof buffer);
        if (n < 0)
            return Fail(error, QStringLiteral("%1: %2").arg(
                                   entry.name, QString::fromLocal8Bit(zip_file_strerror(f))));
        if (n == 0)
            break;
        read += n;
        // Checked before `take`, so bytes beyond the stated size are never handed on. An entry
        // stating 100000 bytes may come as 65536 and 34464; then 0 ends the loop.
        if (read > entry.size || read > limit)
            return Fail(error, QStringLiteral("%1 holds more than it says.").arg(entry.name));
        if (!take(buffer, n))
            return Fail(error, QStringLiteral("%1 could not be written.").arg(entry.name));
    }
    // An entry that ends early fails too, but its pieces have been handed on by now, so the caller
    // must drop them.
    if (read != entry.size)
        return Fail(error, QStringLiteral("%1 could not be read whole.").arg(entry.name));
    return true;
}

} // namespace

std::optional<QByteArray> FileArchive::read(const Entry &entry, qint64 limit, QString *error) const
{
    QByteArray data;
    if (!ReadEntry(m_zip, entry, limit, error, [&data](const char *bytes, qint64 size) {
            data.append(bytes, size);
            return true;
        }))
        return std::nullopt;
    return data;
}

bool FileArchive::extract(const Entry &entry, const QString &target, qint64 limit,
                          QString *error) const
{
    velorin::platform::PrivateSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return Fail(error, QStringLiteral("%1: %2").arg(target, out.errorString()));
    if (!ReadEntry(m_zip, entry, limit, error, [&out](const char *bytes, qint64 size) {
            return out.write(bytes, size) == size;
        })) {
        // Drops the pieces already written, so `target` keeps its old content.
        out.cancelWriting();
        return false;
    }
    return out.commit() || Fail(error, QStringLiteral("%1: %2").arg(target, out.errorString()));
}

bool FileArchive::sameAs(const Entry &entry, const QString &file) const
{
    QFile f(file);
    // Comparing sizes first rejects most differing files without unpacking, and keeps a longer
    // file with the same beginning from passing.
    if (f.size() != entry.size || !f.open(QIODevice::ReadOnly))
        return false;
    QString ignored;
    // The entry's own size is the limit, so the limit refuses nothing here; the first differing
    // piece ends the reading with false.
    return ReadEntry(m_zip, entry, entry.size, &ignored, [&f](const char *bytes, qint64 size) {
        return f.read(size) == QByteArray::fromRawData(bytes, size);
    });
}

} // namespace velorin
