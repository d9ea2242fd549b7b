/*
 * Unpacks a logbook backup so that its logbook waits as the pending restore and its support
 * databases lie in the backup folder. ExtractLogbookArchive works in stages: it checks the listing
 * against names, count, size and disk space, copies the archive aside, extracts into a temporary
 * folder, tests the logbook, and then moves the files by rename. A stage that fails returns early
 * with `message` filled and `ok` not set. The small helpers compare names, vet entry names and
 * copy or move files.
 */
#include "main/logbook/export/backup/logrestore.h"

#include "main/core/zipbackup.h"
#include "main/logbook/databaseprep.h"
#include "main/logbook/logbookschema.h"

#include "platform/privatefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <zip.h>

namespace velorin {

namespace {

QString ZipMessage(zip_t *za)
{
    return QString::fromLocal8Bit(zip_strerror(za));
}

// Replaces `target` with `source` in one rename.
bool MoveOver(const QString &source, const QString &target)
{
    // On Linux std::rename replaces an existing target, which QFile::rename would refuse. It fails
    // across file systems and there is no fallback to copying.
    return std::rename(QFile::encodeName(source).constData(),
                       QFile::encodeName(target).constData()) == 0;
}

bool CopyOver(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    velorin::platform::PrivateSaveFile out(target);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    if (!out.open(QIODevice::WriteOnly)) {
        *error = out.errorString();
        return false;
    }
    while (!in.atEnd()) {
        // Reads 1 MiB at a time, so a large archive is never held in memory whole.
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFile::NoError) {
            *error = in.errorString();
            return false;
        }
        if (out.write(chunk) != chunk.size()) {
            *error = out.errorString();
            return false;
        }
    }
    if (!out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace

QString RestoreBaseName(const QString &path)
{
    // Cuts only the last suffix: "/logs/My.Log.db" gives "My.Log", where baseName() would give
    // "My".
    return QFileInfo(path).completeBaseName();
}

QString RestoreNameMessage(const QString &logbookPath, const QString &archivePath)
{
    const QString logbook = RestoreBaseName(logbookPath);
    const QString archive = RestoreBaseName(archivePath);
    // Case counts here: "Main.db" and "main.zip" do not match, although the entries inside the
    // archive are later compared without regard to case.
    if (logbook == archive)
        return {};
    return QStringLiteral("The current log file name (") + logbook +
           QStringLiteral(") must match the new log file name(") + archive +
           QStringLiteral(").\r\n\r\nPlease restart Restore...");
}

bool IsSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')) || name.contains(QChar(0)))
        return false;
    // Compares whole path parts: "a/../b.db" is refused, while "a..b.db" passes because no part of
    // it is exactly "..".
    for (const QString &part : name.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return false;
    return true;
}

RestoreResult ExtractLogbookArchive(const QString &archivePath, const QString &dataPath,
                                    const QString &logbookPath, const RestoreLimits &limits)
{
    RestoreResult r;
    const QString backup = ProgramBackupFolder(dataPath);
    // For failures in opening, checking or unpacking the ZIP. The flag lets the caller tell them
    // from the other failures, which set `message` alone.
    const auto unpackFailed = [&r](const QString &why) {
        r.unpackFailed = true;
        r.message = QStringLiteral("ZIP extraction failed.\r\n\r\n") + why;
    };
    if (!QFileInfo(archivePath).isFile()) {
        r.message = archivePath + QStringLiteral(" not found.");
        return r;
    }
    if (!QDir().mkpath(backup)) {
        r.message =
            QStringLiteral("The backup folder ") + backup + QStringLiteral(" could not be made.");
        return r;
    }
    int code = 0;
    zip_t *za =
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!za) {
        // There is no archive handle to ask when opening fails, so the text is built from the
        // code. It must be copied into the QString before zip_error_fini frees it.
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        unpackFailed(archivePath + QStringLiteral(": ") +
                     QString::fromLocal8Bit(zip_error_strerror(&ze)));
        zip_error_fini(&ze);
        return r;
    }
    // Closes the archive on each return below. Discarding fits, as the archive was opened
    // read-only and has nothing to write back.
    const std::unique_ptr<zip_t, void (*)(zip_t *)> archive(za, [](zip_t *z) { zip_discard(z); });

    // The archive's listing is checked before anything is unpacked.
    const zip_int64_t count = zip_get_num_entries(za, 0);
    if (count > limits.entries) {
        unpackFailed(QStringLiteral("The archive holds %1 entries; a logbook backup holds "
                                    "the logbook and its support databases.")
                         .arg(count));
        return r;
    }
    // For the logbook "/home/op/Main.db" this is "Main.db". The first backup item is dropped from
    // the support list because the logbook is matched through `wanted`.
    const QString wanted = RestoreBaseName(logbookPath) + QStringLiteral(".db");
    QStringList support;
    for (const BackupItem &item : BackupItems(wanted, false).mid(1))
        support << item.fileName;
    struct Taken
    {
        zip_uint64_t index;
        QString name;
        qint64 size;
    };
    QList<Taken> taken;
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS));
        // Runs before the filters below, so one refused name ends the restore even if that entry
        // would have been skipped anyway.
        if (!IsSafeEntryName(name)) {
            unpackFailed(QStringLiteral("The archive entry \"") + name +
                         QStringLiteral("\" would leave the backup folder; nothing was "
                                        "restored."));
            return r;
        }
        if (name.endsWith(QLatin1Char('/')))
            continue;
        // Entries must lie at the top level: "MAIN.DB" is taken for "Main.db", but "old/Main.db"
        // goes to `skipped`.
        const bool belongs =
            !name.contains(QLatin1Char('/')) &&
            (name.compare(wanted, Qt::CaseInsensitive) == 0 ||
             std::any_of(support.cbegin(), support.cend(), [&name](const QString &s) {
                 return name.compare(s, Qt::CaseInsensitive) == 0;
             }));
        if (!belongs) {
            r.skipped << name;
            continue;
        }
        zip_stat_t st;
        // libzip marks which fields it filled in; without a known size neither the limit nor the
        // disk check below could work.
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
            unpackFailed(name + QStringLiteral(": ") + ZipMessage(za));
            return r;
        }
        // The size is unsigned 64-bit, so it is capped before the cast, which could otherwise turn
        // negative and slip under the limit. With a limit of 100, an entry of 150 counts as 101
        // and still trips the check. The sum cannot overflow for ordinary limits either, as
        // `total` was within the limit before the addition.
        const qint64 size =
            st.size > zip_uint64_t(limits.totalBytes) ? limits.totalBytes + 1 : qint64(st.size);
        total += size;
        if (total > limits.totalBytes) {
            unpackFailed(QStringLiteral("The archive unpacks to more than %1 MB; nothing "
                                        "was restored.")
                             .arg(limits.totalBytes >> 20));
            return r;
        }
        taken.append({zip_uint64_t(i), name, size});
    }
    const QStorageInfo disk(backup);
    // A negative value means that Qt could not tell the free space; the check is then passed over.
    if (disk.isValid() && disk.bytesAvailable() >= 0 && total > disk.bytesAvailable()) {
        unpackFailed(QStringLiteral("The archive needs %1 MB, the backup folder's disk has %2 MB "
                                    "free; nothing was restored.")
                         .arg(total >> 20)
                         .arg(disk.bytesAvailable() >> 20));
        return r;
    }

    QString error;
    // Keeps a copy of the chosen archive, replacing the one from an earlier restore. It stays even
    // if a later stage fails.
    if (!CopyOver(archivePath, backup + QStringLiteral("/logbook.old"), &error)) {
        r.message = QStringLiteral("The archive could not be copied to ") + backup +
                    QStringLiteral("/logbook.old: ") + error;
        return r;
    }
    // Extracted apart: nothing reaches the backup folder before all is read.
    QTemporaryDir work(backup + QStringLiteral("/.restore-XXXXXX"));
    // The folder removes itself with its contents on each return. It lies inside the backup folder
    // so that the support files can be moved there by rename on the same file system.
    if (!work.isValid()) {
        unpackFailed(work.errorString());
        return r;
    }
    QString logbookEntry;
    QStringList files;
    for (const Taken &t : taken) {
        const QString target = work.filePath(t.name);
        zip_file_t *zf = zip_fopen_index(za, t.index, 0);
        QFile out(target);
        if (!zf || !out.open(QIODevice::WriteOnly)) {
            unpackFailed(t.name + QStringLiteral(": ") + (zf ? out.errorString() : ZipMessage(za)));
            // The entry handle has no guard object, so it is closed by hand on this path too.
            if (zf)
                zip_fclose(zf);
            return r;
        }
        char buffer[65536];
        zip_int64_t n = 0;
        qint64 read = 0;
        bool written = true;
        // Never more than the entry says it holds.
        while (written && (n = zip_fread(zf, buffer, sizeof buffer)) > 0) {
            // Counted before writing: for a stated size of 100000, a first chunk of 65536 is
            // written, but a second of 40000 makes 105536 and ends the loop unwritten.
            read += n;
            written = read <= t.size && out.write(buffer, n) == n;
        }
        // The text belongs to the entry handle, so it is copied before zip_fclose.
        const QString zipFailure =
            n < 0 ? QString::fromLocal8Bit(zip_file_strerror(zf)) : QString();
        zip_fclose(zf);
        if (n < 0 || !written || read != t.size || !out.flush()) {
            // The order matters: a read error comes first, then a failed write within the stated
            // size, then a size that differs, and what is left is a failed flush.
            const QString why =
                n < 0                        ? zipFailure
                : !written && read <= t.size ? out.errorString()
                : read != t.size ? QStringLiteral("the entry does not hold what the archive says")
                                 : out.errorString();
            unpackFailed(t.name + QStringLiteral(": ") + why);
            return r;
        }
        out.close();
        if (t.name.compare(wanted, Qt::CaseInsensitive) == 0)
            logbookEntry = target;
        else
            files << t.name;
    }
    if (logbookEntry.isEmpty()) {
        r.message = QStringLiteral("The archive holds no logbook named ") + wanted +
                    QStringLiteral(". Nothing was restored.");
        return r;
    }
    // Tested while the file is still in the temporary folder, so an invalid logbook ends the
    // restore before the support databases are moved.
    if (!IsLogbookFile(logbookEntry)) {
        r.message = QStringLiteral("The logbook ") + wanted +
                    QStringLiteral(" in the archive is not a valid logbook. Nothing was restored.");
        return r;
    }
    for (const QString &name : files) {
        const QString target = backup + QLatin1Char('/') + name;
        // A support database that cannot be moved is just absent from `supportFiles`; the
        // logbook's restore goes on.
        if (MoveOver(work.filePath(name), target))
            r.supportFiles << target;
    }
    const QString pending = PendingRestorePath(dataPath, logbookPath);
    if (!MoveOver(logbookEntry, pending)) {
        r.message = QStringLiteral("The restored logbook could not be put in ") + pending +
                    QStringLiteral(". Nothing was restored.");
        return r;
    }
    r.pendingLogbook = pending;
    // Set only here, after the logbook has reached its pending place.
    r.ok = true;
    return r;
}

} // namespace velorin
