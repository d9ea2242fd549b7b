#include "main/spots/notifyrules/profileexchange.h"

#include "main/core/wholenumber.h"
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
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace velorin::spots::notifyrules {

namespace {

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
        return RuleCellTrue(v) ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

bool Fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

bool BareName(const QString &name)
{
    return IsBareArchiveName(name);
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
            number = WholeNumberOf<int>(
                         std::nearbyint(LeadingNumber(e.mid(e.indexOf(QLatin1Char('(')) + 1))))
                         .value_or(1);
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

ProfileArchive::ProfileArchive(const QString &path, ProfileArchiveLimits limits)
    : FileArchive(path, limits), m_limits(limits)
{}

bool IsSoundFileName(const QString &name)
{
    if (!BareName(name) || name.startsWith(QLatin1Char('.')))
        return false;
    const QString suffix = QFileInfo(name).suffix().toLower();
    return suffix == QLatin1String("wav") || suffix == QLatin1String("mp3") ||
           suffix == QLatin1String("ogg");
}

SoundTake TakeSounds(const ProfileArchive &archive, const QStringList &sounds,
                     const QString &soundFolder,
                     const std::function<bool(const QString &name)> &replace)
{
    SoundTake out;
    for (const QString &name : sounds) {
        const ProfileArchive::Entry *entry = archive.find(name);
        if (!entry)
            continue; // not brought along: the rule finds it in the folder or goes without
        if (!IsSoundFileName(name)) {
            out.refused << name;
            continue;
        }
        if (!QDir().mkpath(soundFolder)) {
            out.failed << name + QStringLiteral(": the folder ") + soundFolder +
                              QStringLiteral(" could not be made");
            continue;
        }
        const QString target = QDir(soundFolder).filePath(name);
        const QFileInfo there(target);
        if (there.exists() || there.isSymLink()) {
            if (there.isFile() && archive.sameAs(*entry, target)) {
                out.present << name;
                continue;
            }
            if (!there.isFile() || !replace || !replace(name)) {
                out.kept << name;
                continue;
            }
        }
        QString why;
        if (archive.extract(*entry, target, archive.limits().soundBytes, &why))
            out.taken << name;
        else
            out.failed << name + QStringLiteral(": ") + why;
    }
    return out;
}

ParsedProfile ParseProfileText(const QString &text, const QStringList &existingProfiles)
{
    ParsedProfile out;
    const auto phrases = ConditionPhrases(false);
    const QStringList lines = ProfileTextLines(text);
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
                !out.folders.contains(folder))
                out.folders << folder;
        }
        const QString audio = rule.at(rcol::AudioFile).toString();
        if (audio.contains(QLatin1Char('\\')) || audio.contains(QLatin1Char('/'))) {
            const QString base = AudioBaseName(audio);
            if (!base.isEmpty() && !out.sounds.contains(base))
                out.sounds << base;
        }
        for (int k = 10; k <= 13; ++k)
            if (rule.at(rcol::conditionValue(k)).toString().isEmpty())
                rule[rcol::conditionValue(k)] = phrases[k].placeholder;
        out.profile = profile;
        out.rows.append(rule);
    }
    out.ok = true;
    return out;
}

ProfileImport StoreProfile(QSqlDatabase db, const ParsedProfile &parsed, const QString &audioFolder)
{
    ProfileImport out;
    if (!parsed.ok) {
        out.error = parsed.error;
        return out;
    }
    QVector<RuleRow> rows = parsed.rows;
    for (RuleRow &rule : rows) {
        const QString audio = rule.at(rcol::AudioFile).toString();
        const bool hasFolder =
            audio.contains(QLatin1Char('\\')) || audio.contains(QLatin1Char('/'));
        rule[rcol::AudioFile] = QString();
        if (!hasFolder)
            continue;
        const QString base = AudioBaseName(audio);
        const QString here = QDir(audioFolder).filePath(base);
        if (IsSoundFileName(base) && QFileInfo(here).isFile())
            rule[rcol::AudioFile] = here;
        else
            out.audioMissing << audio;
    }
    if (!db.transaction()) {
        out.error = db.lastError().text();
        return out;
    }
    bool ok = true;
    for (const QString &folder : parsed.folders)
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
    out.profile = parsed.profile;
    return out;
}

} // namespace velorin::spots::notifyrules
