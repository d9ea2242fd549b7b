/*
 * Turns a log design into line-based text and back. Writing goes through LogDesignFileText, which
 * builds the whole text in memory before WriteLogDesignFile opens for commit and reports one
 * success or failure. Reading starts from a design the caller supplies, cuts the bytes into lines,
 * decodes each line by itself and picks a branch by its opening word; font lines go on to
 * ApplyLogDesignFontKey. A value that does not convert leaves the one from the starting design, so
 * a damaged line costs only itself.
 */
#include "main/designers/log/logdesignfile.h"

#include "main/designers/log/reportfilter.h"

#include "platform/privatefile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <cmath>
#include <limits>

namespace velorin::designers::log {

namespace {

// Counted in bytes before decoding, a trailing CR included.
constexpr qsizetype LongestLine = 64 * 1024;

QString OnOff(bool on)
{
    return on ? QStringLiteral("On") : QStringLiteral("Off");
}

QString TrueFalse(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// The element name ends each key, as in "FontSizeTitle 14"; ApplyLogDesignFontKey relies on that
// order to split the key again.
void FontLines(QStringList &out, const char *element, const LogElementFont &f)
{
    const QString e = QLatin1String(element);
    out << QStringLiteral("FontName") + e + QLatin1Char(' ') + f.sName
        << QStringLiteral("FontSize") + e + QLatin1Char(' ') + QString::number(f.iSize)
        << QStringLiteral("FontColor") + e + QLatin1Char(' ') + QString::number(f.lColor)
        << QStringLiteral("FontBold") + e + QLatin1Char(' ') + TrueFalse(f.bBold)
        << QStringLiteral("FontItalic") + e + QLatin1Char(' ') + TrueFalse(f.bItalic)
        << QStringLiteral("FontStrike") + e + QLatin1Char(' ') + TrueFalse(f.bStrike);
}

// Takes the words in any case, else a number where anything but zero is on: "-1" gives true, "0"
// false. Empty text or another word gives no value, so the caller can keep its old flag.
std::optional<bool> ReadBoolean(const QString &value)
{
    if (value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (value.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double n = value.trimmed().toDouble(&ok);
    // "nan" and "inf" parse as numbers but name no switch.
    if (!ok || !std::isfinite(n))
        return std::nullopt;
    return n != 0;
}

// A value that is a number as a whole, rounded half to even; none for
// anything else or outside [low, high].
std::optional<qint64> WholeNumber(const QString &value, double low, double high)
{
    // A failed conversion returns 0, which could pass for a real value, so `ok` has to be tested
    // as well. The range is checked after rounding: with a low bound of 1, "0.6" becomes 1 and
    // passes, while "0.5" becomes 0 and is refused.
    bool ok = false;
    const double n = std::nearbyint(value.trimmed().toDouble(&ok));
    // NaN compares false with both bounds and would slip past them, hence the separate finite
    // test. The bounds also keep the cast below within what qint64 holds.
    if (!ok || !std::isfinite(n) || n < low || n > high)
        return std::nullopt;
    return qint64(n);
}

// Text lines of a file from elsewhere: UTF-8, or the old 8-bit code page.
QString Decode(const QByteArray &text)
{
    // Each line is judged alone, so one file can mix both encodings. A byte E9 followed by a space
    // is not valid UTF-8; the whole line is then read again as Latin-1, where that byte is "é" and
    // no byte can fail.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString s = utf8(text);
    if (!utf8.hasError())
        return s;
    return QString::fromLatin1(text);
}

} // namespace

const QStringList &LogDesignFixedItems()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good.
    static const QStringList items = {
        QStringLiteral("Header: Call"),        QStringLiteral("Header: Log Name"),
        QStringLiteral("Header: Page Number"), QStringLiteral("Title"),
        QStringLiteral("Introduction"),        QStringLiteral("Log"),
        QStringLiteral("Log: Comments"),       QStringLiteral("Log: Empty Columns"),
        QStringLiteral("Log: Grid Lines")};
    return items;
}

QByteArray LogDesignFileText(const LogDesign &d)
{
    // Lines opening with an apostrophe are remarks that the reader skips; the blank lines between
    // sections match none of its prefixes.
    QStringList lines;
    lines << QStringLiteral("'Velorin Log Design File") << QStringLiteral("'www.velorin.org")
          << QStringLiteral("'Column selections");
    for (const QString &item : d.checkedItems)
        lines << QStringLiteral("List ") + item;
    lines << QString() << QStringLiteral("'Header text")
          << QStringLiteral("Call ") + OnOff(d.bHeaderCall)
          << QStringLiteral("Logname ") + OnOff(d.bHeaderLogName)
          << QStringLiteral("PageNo ") + OnOff(d.bHeaderPageNumber);
    FontLines(lines, "Header", d.fntHeader);
    // The title must stay on one line, or its remainder would be read back as a line of its own.
    // CR goes first and LF becomes a space, so a CR LF pair leaves a single space.
    lines << QString() << QStringLiteral("'Title text")
          << QStringLiteral("Title ") + OnOff(d.bTitle)
          << QStringLiteral("TitleText ") + QString(d.title)
                                                .remove(QLatin1Char('\r'))
                                                .replace(QLatin1Char('\n'), QLatin1Char(' '));
    FontLines(lines, "Title", d.fntTitle);
    lines << QString() << QStringLiteral("'Intro text")
          << QStringLiteral("Intro ") + OnOff(d.bIntro);
    FontLines(lines, "Intro", d.fntIntro);
    lines << QString() << QStringLiteral("'Log text") << QStringLiteral("Log ") + OnOff(d.bLog);
    FontLines(lines, "Log", d.fntLog);
    lines << QString() << QStringLiteral("'Style")
          << QStringLiteral("Orientation ") + QString::number(d.orientation)
          << QStringLiteral("Paper ") + QString::number(d.paper);
    QByteArray out;
    for (const QString &l : lines)
        out += l.toUtf8() + "\r\n";
    return out;
}

bool WriteLogDesignFile(const QString &path, const LogDesign &design, QString *error)
{
    velorin::platform::PrivateSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // A short write and a failed commit count alike as failure. The reason is fetched before
    // cancelWriting, so it describes the step that failed; `error` may be null when the caller
    // does not want it.
    const QByteArray text = LogDesignFileText(design);
    if (f.write(text) != text.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    return true;
}

bool ApplyLogDesignFontKey(LogDesign &d, const QString &line)
{
    // Only the first space divides key from value, so "FontNameHeader Times New Roman" keeps the
    // full face name. Each failing return comes before any assignment, which leaves the design
    // untouched on false.
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    if (space < 0)
        return false;
    const QString key = line.left(space).toLower();
    const QString value = line.mid(space + 1);
    // Paired by index with `fonts` below, so both arrays must keep the same order and length. No
    // name here is the ending of another, so at most one can match a key.
    static const char *const elements[] = {"header", "title", "intro", "log"};
    LogElementFont *fonts[] = {&d.fntHeader, &d.fntTitle, &d.fntIntro, &d.fntLog};
    for (int e = 0; e < 4; ++e) {
        const QString tail = QLatin1String(elements[e]);
        if (!key.endsWith(tail))
            continue;
        // "fontsizetitle" loses "title" and leaves "fontsize" to compare.
        const QString attribute = key.left(key.size() - tail.size());
        LogElementFont &f = *fonts[e];
        if (attribute == QLatin1String("fontname")) {
            f.sName = value;
            return true;
        }
        if (attribute == QLatin1String("fontsize")) {
            // A size no page can hold keeps the old one.
            const auto n = WholeNumber(value, 1, 500);
            if (!n)
                return false;
            // The range of 1 to 500 above makes the narrowing to 16 bits lossless.
            f.iSize = qint16(*n);
            return true;
        }
        if (attribute == QLatin1String("fontcolor")) {
            const auto c = WholeNumber(value, std::numeric_limits<qint32>::min(),
                                       std::numeric_limits<qint32>::max());
            if (!c)
                return false;
            f.lColor = qint32(*c);
            return true;
        }
        // Picks the member to set, so the three switches share one conversion. An unknown
        // attribute, or a bare "title" with nothing before it, gives null.
        bool *flag = attribute == QLatin1String("fontbold")     ? &f.bBold
                     : attribute == QLatin1String("fontitalic") ? &f.bItalic
                     : attribute == QLatin1String("fontstrike") ? &f.bStrike
                                                                : nullptr;
        if (!flag)
            return false;
        const auto b = ReadBoolean(value);
        if (!b)
            return false;
        *flag = *b;
        return true;
    }
    return false;
}

LogDesign ReadLogDesignText(const QByteArray &text, const LogDesign &start)
{
    // The checked items are emptied because they come from the text alone; a text without "List "
    // lines yields none. Everything else in `start` stays until a line replaces it.
    LogDesign d = start;
    d.checkedItems.clear();
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype end = text.indexOf('\n', from);
        // The last line may lack its LF. It then runs to the end of the text, and `from` moves
        // past the size and ends the loop.
        if (end < 0)
            end = text.size();
        const qsizetype length = end - from;
        // Tested before decoding, so an overlong line costs no conversion; reading resumes after
        // its LF.
        if (length > LongestLine) {
            from = end + 1;
            continue;
        }
        QString line = Decode(text.mid(from, length));
        from = end + 1;
        // Removes the CR of a CR LF ending; lines ending in LF alone pass unchanged.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1Char('\'')))
            continue;
        // These prefixes are case sensitive. Items are added in file order, repeats included.
        if (line.startsWith(QLatin1String("List "))) {
            d.checkedItems << line.mid(5);
        } else if (line.startsWith(QLatin1String("Orien"))) {
            // "Orientation n": the page turns as it was saved.
            const auto n = LeadingNumber(line.mid(12));
            // The number is looked for after the 12 characters of "Orientation "; a value other
            // than 0 or 1 keeps the orientation already held.
            if (n && (*n == 0 || *n == 1))
                d.orientation = int(*n);
        } else if (line.startsWith(QLatin1String("Font"))) {
            // The result is ignored on purpose of tolerance: a font line that fails leaves the
            // font as it was, and reading goes on.
            ApplyLogDesignFontKey(d, line);
        } else if (line.startsWith(QLatin1String("Paper "))) {
            // A number too large for a paper code keeps the paper.
            if (const auto n = LeadingNumber(line.mid(6), 32767))
                d.paper = int(*n);
        } else if (line.startsWith(QLatin1String("TitleText "))) {
            // The text after the 10 characters of "TitleText " is taken as it stands, spaces
            // included, and may be empty.
            d.title = line.mid(10);
        }
    }
    return d;
}

QString LogDesignName(const QString &path)
{
    // The directory is dropped first, so dots in folder names do not count. "Field.Day.ldf" gives
    // "Field", and ".ldf" gives an empty name.
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

} // namespace velorin::designers::log
