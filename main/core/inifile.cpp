/*
 * Reads and writes single entries of an INI file. Both directions take the whole file as lines
 * through readLines and find their place with sectionOf and keyOf, so names are compared trimmed
 * and without regard to case. Writing changes or adds one line in memory, then saves the whole
 * text; nothing is kept between calls.
 */
#include "main/core/inifile.h"

#include "main/core/textencoders.h"

#include "platform/privatefile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <optional>

namespace velorin {

namespace {

// The file's lines; nothing when it exists but cannot be read. A missing
// file has no lines.
QString decoded(const QByteArray &bytes, IniEncoding encoding)
{
    return encoding == IniEncoding::Windows1252 ? DecodeWindows1252(bytes)
                                                : QString::fromLocal8Bit(bytes);
}

std::optional<QStringList> readLines(const QString &path, IniEncoding encoding,
                                     bool *crlf = nullptr)
{
    QFile file(path);
    if (!file.exists())
        return QStringList();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = decoded(file.readAll(), encoding);
    // One CRLF anywhere makes the whole file CRLF when it is saved. Empty text counts as CRLF too;
    // for a missing file the caller's starting value stands.
    if (crlf)
        *crlf = text.contains(QLatin1String("\r\n")) || text.isEmpty();
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // Text that ends in a line break splits into a last empty piece. The writer adds the final
    // break itself, so keeping that piece would add a blank line at each write.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The section name of a "[name]" line, or nothing.
bool sectionOf(const QString &line, QString &name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.contains(QLatin1Char(']')))
        return false;
    name = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
    return true;
}

bool keyOf(const QString &line, QString &key, QString &value)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char(';')))
        return false;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    // Rejects lines without a sign or without a key, such as "=5". Only the first sign splits:
    // "a=b=c" is key "a" with value "b=c".
    if (eq <= 0)
        return false;
    key = t.left(eq).trimmed();
    value = t.mid(eq + 1).trimmed();
    return true;
}

} // namespace

QString ReadIniString(const QString &section, const QString &key, const QString &path,
                      IniEncoding encoding)
{
    QString current;
    bool inSection = false;
    for (const QString &line : readLines(path, encoding).value_or(QStringList())) {
        if (sectionOf(line, current)) {
            inSection = current.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        QString k, v;
        if (inSection && keyOf(line, k, v) && k.compare(key, Qt::CaseInsensitive) == 0) {
            // The size check leaves a lone quote as it is. Spaces inside the quotes are kept.
            if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
                v = v.mid(1, v.size() - 2);
            return v;
        }
    }
    return {};
}

bool WriteIniString(const QString &section, const QString &key, const QString &value,
                    const QString &path, IniEncoding encoding)
{
    // A line break in any part would add a line of its own to the file.
    const auto breaksLine = [](const QString &text) {
        return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    };
    // A "]" or "=" would end the name early on reading: key "a=b" would come back as key "a".
    if (section.isEmpty() || key.isEmpty() || key.contains(QLatin1Char('=')) ||
        section.contains(QLatin1Char(']')) || breaksLine(section) || breaksLine(key) ||
        breaksLine(value))
        return false;
    bool crlf = true;
    // A file that cannot be read is never replaced by the one new entry.
    std::optional<QStringList> read = readLines(path, encoding, &crlf);
    if (!read)
        return false;
    QStringList lines = std::move(*read);
    const QString entry = key + QLatin1Char('=') + value;
    qsizetype sectionLine = -1;
    qsizetype lastOfSection = -1;
    QString current;
    bool inSection = false;
    bool written = false;
    for (qsizetype i = 0; i < lines.size() && !written; ++i) {
        if (sectionOf(lines[i], current)) {
            // Only the first section of this name is searched. A new entry goes there, ahead of
            // any repeat of the section, so ReadIniString meets it first.
            if (inSection)
                break;
            inSection = current.compare(section, Qt::CaseInsensitive) == 0;
            if (inSection)
                sectionLine = lastOfSection = i;
            continue;
        }
        if (!inSection)
            continue;
        QString k, v;
        if (keyOf(lines[i], k, v) && k.compare(key, Qt::CaseInsensitive) == 0) {
            // The key keeps the file's spelling, but spaces around the sign go: "Port = 1" set to
            // 2 becomes "Port=2".
            lines[i] = k + QLatin1Char('=') + value;
            written = true;
        } else if (!lines[i].trimmed().isEmpty()) {
            // Blank lines do not count, so a new entry lands before the gap that precedes the next
            // section.
            lastOfSection = i;
        }
    }
    if (!written) {
        if (sectionLine < 0) {
            lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
        } else {
            lines.insert(lastOfSection + 1, entry);
        }
    }
    const QString eol = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    const QString text = lines.join(eol) + eol;
    QByteArray bytes;
    if (encoding == IniEncoding::Windows1252) {
        // Other lines read back as they were; the new value must fit too.
        bool fits = true;
        // Checked before the save file is opened, so a refusal leaves the file as it was.
        EncodeWindows1252(value, &fits);
        if (!fits)
            return false;
        bytes = EncodeWindows1252(text);
    } else {
        bytes = text.toLocal8Bit();
    }
    velorin::platform::PrivateSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

} // namespace velorin
