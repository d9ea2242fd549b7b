/*
 * Turns canvas objects into a line-based text script and back, one object to a line. Writing runs
 * each object through Quote, which escapes quotes, line breaks and control characters so that an
 * object can't spill onto a second line. Reading decodes the bytes, splits them at line feeds and
 * walks each line with a LineReader, field by field in the order the writer used. Damage in an
 * object line rejects the whole script, while a well-formed line of an unknown kind is only
 * counted and skipped.
 */
#include "main/canvas/canvasscript.h"

#include "platform/privatefile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace velorin::canvas {

namespace {

// Exactly 32 MiB still passes, since both checks refuse only larger sizes.
constexpr qint64 kMaxScriptBytes = 32 * 1024 * 1024;

// The characters written as a backslash and a letter, and their letters.
constexpr std::pair<char16_t, char16_t> kEscapes[] = {
    {u'\\', u'\\'}, {u'"', u'"'}, {u'\n', u'n'}, {u'\r', u'r'}, {u'\t', u't'}};

// The letter that stands for `c` after a backslash; 0 for none.
char16_t EscapeLetter(char16_t c)
{
    for (const auto &[plain, letter] : kEscapes)
        if (plain == c)
            return letter;
    return 0;
}

// The character a backslash and `letter` stand for; 0 for none.
char16_t EscapedChar(char16_t letter)
{
    for (const auto &[plain, l] : kEscapes)
        if (l == letter)
            return plain;
    return 0;
}

// The result includes the surrounding quotes. A name a"b followed by a line feed becomes "a\"b\n"
// with a backslash and the letter n, which readQuoted turns back into the same characters.
QByteArray Quote(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (const char16_t e = EscapeLetter(u)) {
            out += QLatin1Char('\\');
            out += QChar(e);
        } else if (u < 0x20 || u == 0x7F || u == 0x85 || u == 0x2028 || u == 0x2029 ||
                   u == 0xFEFF) {
            out += QLatin1String("\\u{") + QString::number(u, 16) + QLatin1Char('}');
        } else {
            out += c;
        }
    }
    out += QLatin1Char('"');
    return out.toUtf8();
}

// A cursor over one line. Each read skips leading blanks and tabs, consumes one field and leaves
// m_pos just behind it, so calls must follow the field order. After a failed read the position and
// the output may be partly advanced, and the line should be given up.
class LineReader
{
public:
    explicit LineReader(const QString &line) : m_line(line) {}

    bool atEnd()
    {
        skipBlanks();
        return m_pos >= m_line.size();
    }

    // Succeeds only when the number fills the field: "-12" reads as -12, while "12x", "1.5", a
    // lone sign and a value beyond 64 bits are refused.
    bool readNumber(long long *value)
    {
        skipBlanks();
        const qsizetype start = m_pos;
        if (m_pos < m_line.size() && (m_line[m_pos] == u'-' || m_line[m_pos] == u'+'))
            ++m_pos;
        while (m_pos < m_line.size() && m_line[m_pos].isDigit())
            ++m_pos;
        bool ok = false;
        *value = m_line.mid(start, m_pos - start).toLongLong(&ok);
        return ok && endOfField();
    }

    bool readQuoted(QString *text)
    {
        skipBlanks();
        if (m_pos >= m_line.size() || m_line[m_pos] != u'"')
            return false;
        ++m_pos;
        text->clear();
        while (m_pos < m_line.size()) {
            const QChar c = m_line[m_pos++];
            // An escaped quote never gets here, because the backslash branch below consumes both
            // characters. The closing quote must be followed by a blank, a tab or the line's end,
            // so "a"b is refused.
            if (c == u'"')
                return endOfField();
            if (c != u'\\') {
                text->append(c);
                continue;
            }
            if (m_pos >= m_line.size())
                return false;
            const QChar e = m_line[m_pos++];
            if (const char16_t plain = EscapedChar(e.unicode())) {
                text->append(QChar(plain));
                continue;
            }
            if (e != u'u' || m_pos >= m_line.size() || m_line[m_pos] != u'{')
                return false;
            const qsizetype close = m_line.indexOf(u'}', m_pos);
            if (close < 0 || close - m_pos > 7)
                return false;
            bool ok = false;
            const uint code = m_line.mid(m_pos + 1, close - m_pos - 1).toUInt(&ok, 16);
            // One escape yields one UTF-16 unit, hence the limit of 0xFFFF.
            if (!ok || code > 0xFFFF)
                return false;
            text->append(QChar(char16_t(code)));
            m_pos = close + 1;
        }
        // The line ended before a closing quote.
        return false;
    }

    // Skips one field of a later version: a quoted text or a bare word.
    bool skipField()
    {
        skipBlanks();
        if (m_pos < m_line.size() && m_line[m_pos] == u'"') {
            QString ignored;
            return readQuoted(&ignored);
        }
        while (m_pos < m_line.size() && m_line[m_pos] != u' ' && m_line[m_pos] != u'\t')
            ++m_pos;
        return true;
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_line.size() && (m_line[m_pos] == u' ' || m_line[m_pos] == u'\t'))
            ++m_pos;
    }
    bool endOfField() const
    {
        return m_pos >= m_line.size() || m_line[m_pos] == u' ' || m_line[m_pos] == u'\t';
    }

    // Held by reference, so the string passed in must outlive the reader and stay unchanged while
    // it is used.
    const QString &m_line;
    qsizetype m_pos = 0;
};

} // namespace

QByteArray WriteCanvasScript(const QList<CanvasObject> &objects, const QStringList &commentLines)
{
    QByteArray out;
    for (const QString &line : commentLines) {
        QString safe = line;
        // A line break left inside a comment would start a new line without the apostrophe, which
        // the reader would try to parse as an object.
        safe.replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (!safe.startsWith(QLatin1Char('\'')))
            safe.prepend(QLatin1Char('\''));
        out += safe.toUtf8() + "\r\n";
    }
    out += kScriptVersionLine;
    out += "\r\n";
    for (const CanvasObject &o : objects) {
        out += QByteArray::number(o.kind) + ' ' + Quote(o.name) + ' ' + QByteArray::number(o.left) +
               ' ' + QByteArray::number(o.top) + ' ' + QByteArray::number(o.width) + ' ' +
               QByteArray::number(o.height) + ' ' + Quote(o.text) + ' ' + Quote(o.attributes) +
               "\r\n";
    }
    return out;
}

QString CanvasScriptText(const QByteArray &content)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(content);
    // One invalid byte sequence switches the whole content to Latin-1, where each byte maps to one
    // character and decoding can't fail.
    if (utf8.hasError())
        text = QString::fromLatin1(content);
    return text;
}

ScriptReadResult ReadCanvasScript(const QByteArray &content)
{
    ScriptReadResult result;
    if (content.size() > kMaxScriptBytes) {
        result.error = QStringLiteral("The canvas file is too large.");
        return result;
    }
    const QStringList lines = CanvasScriptText(content).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Left in place, the mark would stand before the first number or apostrophe and the line
        // would not be recognised.
        if (i == 0 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('\'')))
            continue;
        LineReader reader(line);
        CanvasObject o;
        long long kind = 0, box[4] = {0, 0, 0, 0};
        // Drops the objects read so far, so a caller never receives half a script. The number
        // reported is 1-based and counts blank and comment lines too.
        const auto fail = [&](const char *what) {
            result.error = QStringLiteral("Line %1 of the canvas file: %2.")
                               .arg(i + 1)
                               .arg(QLatin1String(what));
            result.objects.clear();
            return result;
        };
        if (!reader.readNumber(&kind))
            return fail("the kind is not a number");
        if (!reader.readQuoted(&o.name))
            return fail("the name is not a quoted text");
        for (long long &v : box) {
            if (!reader.readNumber(&v))
                return fail("a position or size is not a whole number");
            if (!FitsShort(v))
                return fail("a position or size is out of range");
        }
        if (!reader.readQuoted(&o.text))
            return fail("the text is not a quoted text");
        if (!reader.readQuoted(&o.attributes))
            return fail("the attributes are not a quoted text");
        // Extra fields after the attributes are ignored, but a quoted one must still be properly
        // closed.
        while (!reader.atEnd()) {
            if (!reader.skipField())
                return fail("a further field is damaged");
        }
        // Tested after all fields are read, so damage in a line of unknown kind still fails the
        // script. The second comparison catches narrowing: 4294967300 would become 4 as an int and
        // pass for a rectangle.
        if (!IsKnownKind(int(kind)) || kind != int(kind)) {
            ++result.skippedObjects;
            continue;
        }
        o.kind = int(kind);
        o.left = int(box[0]);
        o.top = int(box[1]);
        o.width = int(box[2]);
        o.height = int(box[3]);
        result.objects.append(std::move(o));
    }
    result.ok = true;
    return result;
}

ScriptReadResult ReadCanvasScriptFile(const QString &path)
{
    ScriptReadResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Cannot open %1: %2").arg(path, file.errorString());
        return result;
    }
    // Checked before readAll so that an oversized file isn't loaded into memory; ReadCanvasScript
    // repeats the test for callers that pass bytes directly.
    if (file.size() > kMaxScriptBytes) {
        result.error = QStringLiteral("The canvas file is too large.");
        return result;
    }
    return ReadCanvasScript(file.readAll());
}

bool WriteFileAtomically(const QString &path, const QByteArray &content, QString *error)
{
    velorin::platform::PrivateSaveFile file(path);
    // The order matters: commit runs only once open has succeeded and write has accepted every
    // byte, so a short write is not committed. `error` may be null and is set only on failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace velorin::canvas
