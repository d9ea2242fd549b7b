/*
 * Turns a rich-text document into RTF and RTF back into a document, keeping font, size, bold,
 * italic, underline and text colour. Writing walks the fragments once, collecting the font and
 * colour tables on the way, and emits only the differences between neighbouring looks. Reading
 * goes character by character with a stack of group states; text gathers in a run that is inserted
 * when the look changes, a group opens or closes, or a paragraph ends. Both directions describe a
 * run by the same look record, so a property must be handled on both sides to survive a round
 * trip.
 */
#include "main/spots/manager/richtextrtf.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace velorin::spots::manager {

namespace {

// What a run of text looks like, in RTF's own terms: a font-table index,
// half points and a colour-table index (0: the text's default colour).
struct CharLook
{
    int font = 0;
    int halfPoints = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int colour = 0;

    // Run splitting relies on this comparing every field; one left out would let differently
    // styled text merge into one run.
    bool operator==(const CharLook &) const = default;
};

// ---- writing --------------------------------------------------------------

QString Escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            out += QLatin1Char('\\') + QString(c);
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\tab ");
        else if (u == QChar::LineSeparator)
            out += QStringLiteral("\\line ");
        else if (u < 0x20 || u == QChar::ObjectReplacementCharacter)
            continue;
        else if (u > 127)
            out += QStringLiteral("\\u%1?").arg(qint16(u));
        else
            out += c;
    }
    return out;
}

// The control words that take the look `from` to `to`.
QString LookChange(const CharLook &from, const CharLook &to)
{
    QString out;
    if (from.font != to.font)
        out += QStringLiteral("\\f%1").arg(to.font);
    if (from.halfPoints != to.halfPoints)
        out += QStringLiteral("\\fs%1").arg(to.halfPoints);
    if (from.bold != to.bold)
        out += to.bold ? QStringLiteral("\\b") : QStringLiteral("\\b0");
    if (from.italic != to.italic)
        out += to.italic ? QStringLiteral("\\i") : QStringLiteral("\\i0");
    if (from.underline != to.underline)
        out += to.underline ? QStringLiteral("\\ul") : QStringLiteral("\\ulnone");
    if (from.colour != to.colour)
        out += QStringLiteral("\\cf%1").arg(to.colour);
    // The blank ends the last control word and is swallowed on reading; without it the text "14"
    // after \fs20 would read as \fs2014.
    if (!out.isEmpty())
        out += QLatin1Char(' ');
    return out;
}

int HalfPoints(const QFont &font, const QFont &base)
{
    // A font sized in pixels reports -1 points, so the base font's size stands in; the floor of 2
    // keeps the result at 1 pt or more.
    const qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : base.pointSizeF();
    return qMax(2, qRound(points * 2));
}

// ---- reading --------------------------------------------------------------

// Where a group's text goes.
enum class Destination { Text, FontTable, ColourTable, Skipped };

struct GroupState
{
    // Opening a brace copies the whole state and closing it drops the copy, so a change made
    // inside a group ends with it.
    CharLook look;
    Destination destination = Destination::Text;
};

// Bytes 0x80-0x9F of the Windows Latin code page; the rest is Latin-1.
QChar Cp1252(uchar byte)
{
    static const char16_t high[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    // Example: byte 0x93 is entry 19, U+201C, the opening double quote; unassigned bytes give
    // U+FFFD.
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(high[byte - 0x80]);
    return QChar(char16_t(byte));
}

bool IsSkippedDestination(const QString &word)
{
    static const QStringList words = {
        QStringLiteral("stylesheet"), QStringLiteral("info"),
        QStringLiteral("pict"),       QStringLiteral("header"),
        QStringLiteral("headerl"),    QStringLiteral("headerr"),
        QStringLiteral("headerf"),    QStringLiteral("footer"),
        QStringLiteral("footerl"),    QStringLiteral("footerr"),
        QStringLiteral("footerf"),    QStringLiteral("footnote"),
        QStringLiteral("object"),     QStringLiteral("fldinst"),
        QStringLiteral("listtable"),  QStringLiteral("listoverridetable"),
        QStringLiteral("generator"),  QStringLiteral("themedata"),
        QStringLiteral("xmlnstbl"),   QStringLiteral("rsidtbl")};
    return words.contains(word);
}

QChar SymbolOf(const QString &word)
{
    static const QHash<QString, char16_t> symbols = {
        {QStringLiteral("emdash"), 0x2014},    {QStringLiteral("endash"), 0x2013},
        {QStringLiteral("lquote"), 0x2018},    {QStringLiteral("rquote"), 0x2019},
        {QStringLiteral("ldblquote"), 0x201C}, {QStringLiteral("rdblquote"), 0x201D},
        {QStringLiteral("bullet"), 0x2022},    {QStringLiteral("tab"), u'\t'}};
    return QChar(symbols.value(word, 0));
}

// Reads RTF into a document through a cursor, run by run.
class RtfReader
{
public:
    RtfReader(QTextDocument &document, const QString &rtf) : m_rtf(rtf), m_cursor(&document)
    {
        m_baseHalfPoints = HalfPoints(document.defaultFont(), document.defaultFont());
        // The bottom state belongs to no brace, so group() has something to return even after
        // surplus closing braces.
        m_groups.append(GroupState{});
        m_groups.last().look.halfPoints = m_baseHalfPoints;
    }

    void read()
    {
        const qsizetype n = m_rtf.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = m_rtf.at(i);
            if (c == QLatin1Char('{')) {
                flush();
                m_groups.append(m_groups.last());
            } else if (c == QLatin1Char('}')) {
                flush();
                // Runs before the pop, since it needs the closing group's destination.
                closeTableEntry();
                if (m_groups.size() > 1)
                    m_groups.removeLast();
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                continue;
            } else if (c == QLatin1Char('\\')) {
                // The returned index is the last one used; the loop's ++i steps past it.
                i = controlAt(i);
            } else {
                text(c);
            }
        }
        flush();
    }

private:
    GroupState &group() { return m_groups.last(); }

    // Reads the control word or symbol at `i`; returns the index of its
    // last character.
    qsizetype controlAt(qsizetype i)
    {
        const qsizetype n = m_rtf.size();
        if (i + 1 >= n)
            return i;
        const QChar next = m_rtf.at(i + 1);
        if (next == QLatin1Char('\\') || next == QLatin1Char('{') || next == QLatin1Char('}')) {
            text(next);
            return i + 1;
        }
        if (next == QLatin1Char('\'')) {
            // Two hex digits follow, as in \'e9 for U+00E9. Bad digits add nothing but are still
            // passed over; when the text ends too early, the returned index ends the loop.
            if (i + 3 < n) {
                bool ok = false;
                const uint byte = m_rtf.mid(i + 2, 2).toUInt(&ok, 16);
                if (ok)
                    text(Cp1252(uchar(byte)));
            }
            return i + 3;
        }
        if (next == QLatin1Char('*')) {
            group().destination = Destination::Skipped;
            return i + 1;
        }
        if (!next.isLetter()) {
            // An escaped line end means a paragraph; of a CR LF pair read() ignores the LF, so
            // only one break is made. Symbols not named here are dropped.
            if (next == QLatin1Char('~'))
                text(QChar(0x00A0));
            else if (next == QLatin1Char('_'))
                text(QChar(0x2011));
            else if (next == QLatin1Char('\r') || next == QLatin1Char('\n'))
                paragraph();
            return i + 1;
        }
        // For "\fs20 14" the word is fs, the parameter is 20, the blank after it is swallowed and
        // 14 stays as text.
        qsizetype j = i + 1;
        while (j < n && m_rtf.at(j).isLetter() && m_rtf.at(j).unicode() < 128)
            ++j;
        const QString word = m_rtf.mid(i + 1, j - i - 1);
        qsizetype k = j;
        if (k < n && m_rtf.at(k) == QLatin1Char('-'))
            ++k;
        // A parameter is ASCII digits; another script's digit is text.
        const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
        while (k < n && digit(m_rtf.at(k)))
            ++k;
        const bool hasParam = k > j && digit(m_rtf.at(k - 1));
        const int param = hasParam ? m_rtf.mid(j, k - j).toInt() : 0;
        if (k < n && m_rtf.at(k) == QLatin1Char(' '))
            ++k;
        controlWord(word, hasParam, param);
        return k - 1;
    }

    void controlWord(const QString &word, bool hasParam, int param)
    {
        GroupState &g = group();
        // Destination words are tested ahead of the current destination, so they take effect
        // inside table and skipped groups too.
        if (word == QLatin1String("fonttbl")) {
            g.destination = Destination::FontTable;
            return;
        }
        if (word == QLatin1String("colortbl")) {
            g.destination = Destination::ColourTable;
            m_colourSet = false;
            return;
        }
        if (IsSkippedDestination(word)) {
            g.destination = Destination::Skipped;
            return;
        }
        switch (g.destination) {
        case Destination::Skipped:
            return;
        case Destination::FontTable:
            // \f starts a new entry: text() gathers the name that follows and stores it at its
            // ";".
            if (word == QLatin1String("f")) {
                m_tableFont = param;
                m_fontName.clear();
            }
            return;
        case Destination::ColourTable:
            if (word == QLatin1String("red"))
                m_colour.setRed(qBound(0, param, 255));
            else if (word == QLatin1String("green"))
                m_colour.setGreen(qBound(0, param, 255));
            else if (word == QLatin1String("blue"))
                m_colour.setBlue(qBound(0, param, 255));
            else
                return;
            m_colourSet = true;
            return;
        case Destination::Text:
            break;
        }
        if (m_pendingSkip > 0 && word == QLatin1String("u")) {
            // A \u right after another whose stand-in was not yet read.
            m_pendingSkip = 0;
        }
        CharLook &look = g.look;
        const bool on = !hasParam || param != 0;
        if (word == QLatin1String("par") || word == QLatin1String("line")) {
            paragraph();
        } else if (word == QLatin1String("plain")) {
            look = CharLook{};
            look.font = m_defaultFont;
            look.halfPoints = m_baseHalfPoints;
        } else if (word == QLatin1String("deff")) {
            // Sets the current look too, since text before the first \f is in the default font.
            m_defaultFont = param;
            look.font = param;
        } else if (word == QLatin1String("f")) {
            look.font = param;
        } else if (word == QLatin1String("fs")) {
            // \fs without a number, or with 0, falls back to the document's own size.
            look.halfPoints = hasParam && param > 0 ? param : m_baseHalfPoints;
        } else if (word == QLatin1String("b")) {
            look.bold = on;
        } else if (word == QLatin1String("i")) {
            look.italic = on;
        } else if (word == QLatin1String("ul")) {
            look.underline = on;
        } else if (word == QLatin1String("ulnone")) {
            look.underline = false;
        } else if (word == QLatin1String("cf")) {
            look.colour = param;
        } else if (word == QLatin1String("uc")) {
            m_ucSkip = qMax(0, param);
        } else if (word == QLatin1String("u")) {
            text(QChar(char16_t(param < 0 ? param + 65536 : param)));
            m_pendingSkip = m_ucSkip;
        } else if (const QChar symbol = SymbolOf(word); !symbol.isNull()) {
            text(symbol);
        }
    }

    void text(QChar c)
    {
        GroupState &g = group();
        if (g.destination == Destination::Skipped)
            return;
        if (g.destination == Destination::FontTable) {
            if (c == QLatin1Char(';'))
                m_fonts.insert(m_tableFont, m_fontName.trimmed());
            else
                m_fontName += c;
            return;
        }
        if (g.destination == Destination::ColourTable) {
            if (c == QLatin1Char(';'))
                closeColour();
            return;
        }
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        if (m_pendingParagraph) {
            flush();
            m_cursor.insertBlock();
            m_pendingParagraph = false;
        }
        // A run ends where the look changes.
        if (!m_run.isEmpty() && !(m_runLook == g.look))
            flush();
        if (m_run.isEmpty())
            m_runLook = g.look;
        m_run += c;
    }

    void closeColour()
    {
        // An entry without components, such as a lone ";" at the table's start, is stored as an
        // invalid colour, so later indexes stay right and formatOf() leaves the default colour.
        m_colours.append(m_colourSet ? m_colour : QColor());
        m_colour = QColor(0, 0, 0);
        m_colourSet = false;
    }

    // A font entry written without its ";" ends with its group.
    void closeTableEntry()
    {
        // m_fontName is still filled after a ";", so the contains() test keeps an entry already
        // stored from being written again.
        if (group().destination == Destination::FontTable && !m_fontName.trimmed().isEmpty() &&
            !m_fonts.contains(m_tableFont))
            m_fonts.insert(m_tableFont, m_fontName.trimmed());
    }

    // The document's last paragraph mark ends it: a break is made only when
    // text follows.
    void paragraph()
    {
        // "a\par\par b\par" gives three blocks: the second \par makes the break the first one left
        // pending, b makes the next, and the last is never made.
        flush();
        if (m_pendingParagraph)
            m_cursor.insertBlock();
        m_pendingParagraph = true;
    }

    void flush()
    {
        if (m_run.isEmpty())
            return;
        m_cursor.insertText(m_run, formatOf(m_runLook));
        m_run.clear();
    }

    QTextCharFormat formatOf(const CharLook &look) const
    {
        QTextCharFormat format;
        // A font missing from the table sets no family, so the document's default shows.
        if (const QString family = m_fonts.value(look.font); !family.isEmpty())
            format.setFontFamilies({family});
        format.setFontPointSize(look.halfPoints / 2.0);
        format.setFontWeight(look.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(look.italic);
        format.setFontUnderline(look.underline);
        if (look.colour > 0 && look.colour < m_colours.size() &&
            m_colours.at(look.colour).isValid())
            format.setForeground(m_colours.at(look.colour));
        return format;
    }

    // Held by reference, so the string must outlive the reader.
    const QString &m_rtf;
    QTextCursor m_cursor;
    QList<GroupState> m_groups;
    QHash<int, QString> m_fonts;
    QList<QColor> m_colours;
    int m_tableFont = 0;
    QString m_fontName;
    QColor m_colour{0, 0, 0};
    bool m_colourSet = false;
    int m_defaultFont = 0;
    int m_baseHalfPoints = 20;
    int m_ucSkip = 1;
    int m_pendingSkip = 0;
    bool m_pendingParagraph = false;
    QString m_run;
    CharLook m_runLook;
};

} // namespace

QString RtfFromDocument(const QTextDocument &document)
{
    const QFont base = document.defaultFont();
    // The default family comes first, so it is \f0, matching \deff0 and the zero in a fresh
    // CharLook.
    QStringList fonts{base.family()};
    QList<QColor> colours;
    const auto fontIndex = [&](const QString &family) {
        qsizetype at = fonts.indexOf(family);
        if (at < 0) {
            fonts.append(family);
            at = fonts.size() - 1;
        }
        return int(at);
    };
    const auto colourIndex = [&](const QColor &colour) {
        qsizetype at = colours.indexOf(colour);
        if (at < 0) {
            colours.append(colour);
            at = colours.size() - 1;
        }
        // One higher than the list place, as entry 0 of the written table is the empty one: the
        // first colour found is \cf1.
        return int(at + 1);
    };

    CharLook current;
    current.halfPoints = HalfPoints(base, base);
    // Kept because `current` moves on, while the head must state the size the first difference was
    // counted from.
    const CharLook start = current;
    QString body;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const QFont font = format.font().resolve(base);
            CharLook look;
            look.font = fontIndex(font.family());
            look.halfPoints = HalfPoints(font, base);
            look.bold = font.bold();
            look.italic = font.italic();
            look.underline = font.underline();
            if (format.hasProperty(QTextFormat::ForegroundBrush))
                look.colour = colourIndex(format.foreground().color());
            body += LookChange(current, look) + Escaped(fragment.text());
            current = look;
        }
        // The last block gets its \par too; the reader holds that one back, so the number of
        // blocks survives.
        body += QStringLiteral("\\par\r\n");
    }

    QString head = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (qsizetype i = 0; i < fonts.size(); ++i)
        head += QStringLiteral("{\\f%1\\fnil %2;}").arg(i).arg(Escaped(fonts.at(i)));
    head += QLatin1Char('}');
    if (!colours.isEmpty()) {
        head += QStringLiteral("{\\colortbl ;");
        for (const QColor &c : colours)
            head += QStringLiteral("\\red%1\\green%2\\blue%3;")
                        .arg(c.red())
                        .arg(c.green())
                        .arg(c.blue());
        head += QLatin1Char('}');
    }
    // Must state the same look as `start`: a fragment in the default look writes no control words
    // and relies on this line.
    head += QStringLiteral("\r\n\\viewkind4\\uc1\\pard\\f0\\fs%1 ").arg(start.halfPoints);
    return head + body + QLatin1Char('}');
}

void ReadRtfInto(QTextDocument &document, const QString &rtf)
{
    if (!rtf.startsWith(QLatin1String("{\\rtf"))) {
        document.setPlainText(rtf); // a note stored as plain text stays as it was
        return;
    }
    // The reader inserts at the document's start, so old text has to go first or it would stay
    // behind the new.
    document.clear();
    RtfReader(document, rtf).read();
}

} // namespace velorin::spots::manager
