#include "main/spots/notifyrules/profileexchange.h"

#include "main/spots/rules/ruledescription.h"
#include "main/spots/rules/rulerecord.h"
#include "main/spots/rules/textmatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <cmath>
#include <cstdio>
#include <memory>
#include <zip.h>

namespace velorin::spots::notifyrules {

namespace {

// 0x80..0x9F of Windows-1252; 0 marks the five undefined bytes.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Entries above this size are not taken from an archive.
constexpr zip_uint64_t kMaxEntryBytes = 64 * 1024 * 1024;

enum class Kind { Key, Text, Boolean, Integer };

struct ColumnKind
{
    Kind kind;
    int length; // text columns: the most characters they hold
};

ColumnKind KindOf(int position)
{
    const QString type = QLatin1String(ResponseLayout().at(position).type);
    if (position == 0)
        return {Kind::Key, 0};
    if (type.startsWith(QLatin1String("BOOLEAN")))
        return {Kind::Boolean, 0};
    if (type.startsWith(QLatin1String("INTEGER")))
        return {Kind::Integer, 0};
    const qsizetype open = type.indexOf(QLatin1Char('('));
    return {Kind::Text, open < 0 ? 255 : type.mid(open + 1).chopped(1).toInt()};
}

QString ValueText(const QVariant &v, Kind kind)
{
    if (v.isNull())
        return {};
    if (kind == Kind::Boolean)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

bool Fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

QString ZipError(zip_t *zip)
{
    return QString::fromLocal8Bit(zip_strerror(zip));
}

bool BareName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && name != QLatin1String(".") &&
           name != QLatin1String("..") && !name.contains(QLatin1Char(':'));
}

// The bare name after the last "\" or "/".
QString AudioBaseName(const QString &path)
{
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

bool EnsureFolder(QSqlDatabase db, const QString &name, QString *error)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM folders WHERE foldername = ?"));
    q.addBindValue(name);
    if (!q.exec())
        return Fail(error, q.lastError().text());
    if (q.next())
        return true;
    QSqlQuery add(db);
    add.prepare(QStringLiteral("INSERT INTO folders (foldername, parent, fresh, count) "
                               "VALUES (?, 'Inbox', 0, 0)"));
    add.addBindValue(name);
    return add.exec() || Fail(error, add.lastError().text());
}

} // namespace

QByteArray EncodeWindows1252(const QString &text, bool *ok)
{
    QByteArray out;
    out.reserve(text.size());
    *ok = true;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        int found = -1;
        for (int i = 0; i < 32 && found < 0; ++i)
            if (kHigh[i] && kHigh[i] == u)
                found = i;
        if (found < 0) {
            *ok = false;
            out.append('?');
        } else {
            out.append(char(0x80 + found));
        }
    }
    return out;
}

QString DecodeWindows1252(const QByteArray &bytes, bool *ok)
{
    QString out;
    out.reserve(bytes.size());
    *ok = true;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0) {
            const char16_t u = kHigh[b - 0x80];
            if (!u)
                *ok = false;
            out.append(QChar(u ? u : 0xFFFD));
        } else {
            out.append(QChar(b));
        }
    }
    return out;
}

QString ProfileTextLine(const RuleRow &rule)
{
    QString line;
    for (int p = 0; p < rcol::Count; ++p) {
        QString v = ValueText(p + 1 < rule.size() ? rule.at(p + 1) : QVariant(), KindOf(p).kind);
        for (QChar &c : v)
            if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                c = QLatin1Char(' ');
        line += v + QLatin1Char('\t');
    }
    return line + QStringLiteral("\r\n");
}

QStringList ProfileTextLines(const QString &text)
{
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    for (QString &l : lines) {
        l.remove(QLatin1Char('\r'));
        l.remove(QLatin1Char('\n'));
    }
    return lines;
}

bool ParseProfileLine(const QString &line, RuleRow &rule, QString *why)
{
    const QStringList fields = line.split(QLatin1Char('\t'));
    // Key and 70 values, each closed by a TAB: 71 TABs, nothing after the last.
    if (fields.size() != rcol::Count + 1 || !fields.constLast().isEmpty())
        return Fail(why, QStringLiteral("the line holds %1 values, %2 expected")
                             .arg(fields.size() - 1)
                             .arg(rcol::Count));
    rule = RuleRow(rcol::Count + 1);
    for (int p = 1; p < rcol::Count; ++p) {
        const QString v = fields.at(p);
        const ColumnKind kind = KindOf(p);
        const QString column = QLatin1String(ResponseLayout().at(p).name);
        if (v.isEmpty()) {
            // Empty text stays text; other types and unset folders stay Null.
            if (kind.kind == Kind::Text && p + 1 != rcol::MoveFolder && p + 1 != rcol::CopyFolder)
                rule[p + 1] = QString(QLatin1String(""));
            continue;
        }
        switch (kind.kind) {
        case Kind::Key:
            break;
        case Kind::Boolean: {
            const QString t = v.trimmed().toLower();
            if (t == QLatin1String("true") || t == QLatin1String("yes") ||
                t == QLatin1String("-1") || t == QLatin1String("1"))
                rule[p + 1] = true;
            else if (t == QLatin1String("false") || t == QLatin1String("no") ||
                     t == QLatin1String("0"))
                rule[p + 1] = false;
            else
                return Fail(why, QStringLiteral("%1 is not True or False: \"%2\"").arg(column, v));
            break;
        }
        case Kind::Integer: {
            bool ok = false;
            const qint64 n = v.trimmed().toLongLong(&ok);
            if (!ok || n < INT32_MIN || n > INT32_MAX)
                return Fail(why, QStringLiteral("%1 is not a whole number: \"%2\"").arg(column, v));
            rule[p + 1] = n;
            break;
        }
        case Kind::Text:
            if (v.size() > kind.length)
                return Fail(
                    why,
                    QStringLiteral("%1 is longer than %2 characters").arg(column).arg(kind.length));
            rule[p + 1] = v;
            break;
        }
    }
    return true;
}

QString ImportProfileName(const QStringList &existing, const QString &name)
{
    int greatest = 0, last = 0;
    for (const QString &e : existing) {
        const qsizetype blank = e.indexOf(QLatin1Char(' '));
        if (blank < 0 || e.mid(blank).trimmed() != name)
            continue;
        int number = 1;
        if (e.contains(QLatin1String("Import(")))
            number = int(std::nearbyint(LeadingNumber(e.mid(e.indexOf(QLatin1Char('(')) + 1))));
        greatest = std::max(greatest, number);
        last = number;
    }
    if (last > 0)
        return QStringLiteral("Import(%1) ").arg(greatest + 1) + name;
    return QStringLiteral("Import ") + name;
}

QString ArchiveBase(const QString &chosenPath)
{
    const qsizetype slash = std::max(chosenPath.lastIndexOf(QLatin1Char('/')),
                                     chosenPath.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = chosenPath.lastIndexOf(QLatin1Char('.'));
    return dot > slash ? chosenPath.left(dot) : chosenPath;
}

bool WriteArchive(const QString &archivePath, const QList<ArchiveEntry> &entries, QString *error)
{
    const QFileInfo target(archivePath);
    QTemporaryFile beside(target.absolutePath() + QStringLiteral("/.profile-XXXXXX.zip"));
    if (!beside.open())
        return Fail(error, beside.errorString());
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
        zip_source_t *src =
            zip_source_buffer(zip, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
        if (!src || zip_file_add(zip, entry.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) < 0) {
            const QString why = ZipError(zip);
            if (src)
                zip_source_free(src);
            zip_discard(zip);
            return Fail(error, why);
        }
    }
    if (zip_close(zip) != 0) {
        const QString why = ZipError(zip);
        zip_discard(zip);
        return Fail(error, why);
    }
    // The finished archive takes the old one's place in one step.
    if (std::rename(QFile::encodeName(beside.fileName()).constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        return Fail(error, QString::fromLocal8Bit(strerror(errno)));
    beside.setAutoRemove(false);
    QFile::setPermissions(target.absoluteFilePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return true;
}

ExtractedArchive ReadArchive(const QString &archivePath)
{
    ExtractedArchive out;
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &code);
    if (!zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        out.error = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
        return out;
    }
    const std::unique_ptr<zip_t, int (*)(zip_t *)> closer(zip, zip_close);
    out.opened = true;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *raw = zip_get_name(zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        zip_stat_t st;
        if (!BareName(name) || zip_stat_index(zip, zip_uint64_t(i), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_SIZE) || st.size > kMaxEntryBytes) {
            out.refused << name;
            continue;
        }
        zip_file_t *f = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (!f) {
            out.error = ZipError(zip);
            out.refused << name;
            continue;
        }
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        if (got != zip_int64_t(st.size)) {
            out.error = QStringLiteral("%1 could not be read").arg(name);
            out.refused << name;
            continue;
        }
        out.entries.append({name, data});
    }
    return out;
}

bool WriteEntries(const QString &folder, const QList<ArchiveEntry> &entries, QString *error)
{
    for (const ArchiveEntry &entry : entries) {
        if (!BareName(entry.name))
            continue;
        QSaveFile f(QDir(folder).filePath(entry.name));
        if (!f.open(QIODevice::WriteOnly) || f.write(entry.data) != entry.data.size() ||
            !f.commit())
            return Fail(error, QStringLiteral("%1: %2").arg(entry.name, f.errorString()));
    }
    return true;
}

ProfileImport ImportProfileText(QSqlDatabase db, const QString &text,
                                const QStringList &existingProfiles, const QString &audioFolder)
{
    ProfileImport out;
    const auto phrases = ConditionPhrases(false);
    const QStringList lines = ProfileTextLines(text);
    QVector<RuleRow> rows;
    QStringList folders;
    for (int n = 0; n < lines.size() && n < 500; ++n) {
        const QString &line = lines.at(n);
        if (line.isEmpty())
            break;
        RuleRow rule;
        QString why;
        if (!ParseProfileLine(line, rule, &why)) {
            out.error = QStringLiteral("Line %1: %2.").arg(n + 1).arg(why);
            return out;
        }
        const QString written = rule.at(rcol::Expansion4).toString();
        if (written.trimmed().isEmpty()) {
            out.error = QStringLiteral("Line %1: the profile has no name.").arg(n + 1);
            return out;
        }
        const QString profile = ImportProfileName(existingProfiles, written);
        if (profile.size() > KindOf(rcol::Expansion4 - 1).length) {
            out.error =
                QStringLiteral("Line %1: the profile name %2 is too long.").arg(n + 1).arg(profile);
            return out;
        }
        if (existingProfiles.contains(profile)) {
            out.error = QStringLiteral("The profile %1 exists already.").arg(profile);
            return out;
        }
        rule[rcol::Expansion4] = profile;
        for (const int column : {rcol::MoveFolder, rcol::CopyFolder}) {
            const QString folder = rule.at(column).toString();
            // The link text of a rule whose folder was never chosen is no folder.
            if (!folder.isEmpty() && folder != QLatin1String("specified folder") &&
                !folders.contains(folder))
                folders << folder;
        }
        const QString audio = rule.at(rcol::AudioFile).toString();
        const bool hasFolder =
            audio.contains(QLatin1Char('\\')) || audio.contains(QLatin1Char('/'));
        rule[rcol::AudioFile] = QString();
        if (hasFolder) {
            const QString base = AudioBaseName(audio);
            const QString here = QDir(audioFolder).filePath(base);
            if (!base.isEmpty() && QFileInfo(here).isFile())
                rule[rcol::AudioFile] = here;
            else
                out.audioMissing << audio;
        }
        for (int k = 10; k <= 13; ++k)
            if (rule.at(rcol::conditionValue(k)).toString().isEmpty())
                rule[rcol::conditionValue(k)] = phrases[k].placeholder;
        out.profile = profile;
        rows.append(rule);
    }
    if (!db.transaction()) {
        out.error = db.lastError().text();
        return out;
    }
    bool ok = true;
    for (const QString &folder : folders)
        ok = ok && EnsureFolder(db, folder, &out.error);
    ok = ok && InsertRuleRows(db, rows, QString(), &out.error);
    if (!ok || !db.commit()) {
        if (ok)
            out.error = db.lastError().text();
        db.rollback();
        return out;
    }
    out.ok = true;
    out.rules = int(rows.size());
    return out;
}

} // namespace velorin::spots::notifyrules
