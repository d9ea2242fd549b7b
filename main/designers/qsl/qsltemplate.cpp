/*
 * Writes the options of a QSL template as comment lines, reads them back from a template's
 * content, and gives file names the wanted extension. TemplateCommentLines and ReadTemplateOptions
 * share the key names and the "key:value" form, so a key changed in one must change in the other.
 * The reader looks only at lines that start with an apostrophe and takes them in order, so a later
 * line can replace an earlier one.
 */
#include "main/designers/qsl/qsltemplate.h"

#include "main/canvas/canvasscript.h"
#include "main/core/leadingnumber.h"
#include "main/designers/common/designerformat.h"
#include "main/designers/common/templatefiles.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace velorin::designers::qsl {

namespace {

// Takes True or False in any case, or a number, where anything but zero is true: "-1" is true and
// "0.0" false. Other text gives nothing, so the caller can keep what it had.
std::optional<bool> ReadBoolean(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    static const QRegularExpression number(QStringLiteral("^[-+]?\\d+(\\.\\d*)?$"));
    if (number.match(t).hasMatch())
        return LeadingNumber(t) != 0;
    return std::nullopt;
}

QString AfterKey(const QString &line, qsizetype keyLength)
{
    // The key length includes the apostrophe, and one more character is skipped for the colon:
    // "'Grid:2" with length 5 leaves "2".
    return line.mid(keyLength + 1);
}

// A whole number too large to hold converts to nothing, rather than
// wrapping round to some other (perhaps valid) value.
std::optional<int> WholeOption(const QString &text)
{
    const double v = LeadingNumber(text);
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(std::abs(v) <= double(std::numeric_limits<int>::max())))
        return std::nullopt;
    return int(RoundEven(v));
}

} // namespace

QStringList TemplateCommentLines(const QDate &created, const QString &myCall,
                                 const QString &makerUrl, const TemplateOptions &o)
{
    QStringList lines = TemplateHeaderLines(QStringLiteral("QSL"), created, myCall, makerUrl);
    AddPictureLines(lines, o.externalFiles, o.background);
    // The switches are written only when on; a missing line stands for off.
    if (o.removeLines)
        lines << QStringLiteral("RemoveLines:True");
    if (o.removeHeaders)
        lines << QStringLiteral("RemoveHeaders:True");
    if (o.grid)
        lines << QStringLiteral("Grid:") + QString::number(*o.grid);
    // QString::number writes a decimal point in every locale, so the file reads the same on any
    // system.
    lines << QStringLiteral("Height:") + QString::number(o.height, 'g', 15)
          << QStringLiteral("Width:") + QString::number(o.width, 'g', 15)
          << QStringLiteral("Call font:") + o.callFont;
    if (o.trimGuidesRemoved)
        lines << QStringLiteral("Trim:True");
    return lines;
}

ReadOptions ReadTemplateOptions(const QByteArray &content)
{
    ReadOptions r;
    const QString text = canvas::CanvasScriptText(content);
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Files with Windows line ends leave a carriage return on each line, which would otherwise
        // end up in the call font's name.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.startsWith(QLatin1Char('\'')))
            continue;
        const auto key = [&](const char *k) { return line.startsWith(QLatin1String(k)); };
        if (key("'Background")) {
            // The last line counts: one without a colour leaves the card white.
            const double v = LeadingNumber(AfterKey(line, 11));
            // Larger numbers are cut to 16777215, the highest 24-bit colour, which also keeps the
            // conversion in range.
            if (v > 0)
                r.background = qint32(RoundEven(std::min(v, 16777215.0)));
            else
                r.background.reset();
        }
        if (key("'RemoveLines")) {
            // An unreadable value keeps what an earlier line set.
            if (const auto b = ReadBoolean(line.section(QLatin1Char(':'), 1)))
                r.removeLines = b;
        }
        // The key alone switches this on, as the writer adds the line only for removed guides.
        if (key("'Trim"))
            r.trim = true;
        if (key("'RemoveHeaders")) {
            if (const auto b = ReadBoolean(line.section(QLatin1Char(':'), 1)))
                r.removeHeaders = b;
        }
        if (key("'Grid"))
            if (const std::optional<int> n = WholeOption(AfterKey(line, 5)))
                r.grid = n;
        if (key("'Label"))
            if (const std::optional<int> n = WholeOption(AfterKey(line, 6)))
                r.label = n;
        if (key("'Height"))
            r.height = LeadingNumber(AfterKey(line, 7));
        if (key("'Width"))
            r.width = LeadingNumber(AfterKey(line, 6));
        if (key("'Call font"))
            r.callFont = AfterKey(line, 10);
    }
    // Sizes beyond any card a printer takes count as unreadable.
    if (!(r.height > 0 && r.height <= 100) || !(r.width > 0 && r.width <= 100))
        r.height = r.width = 0;
    return r;
}

QString ForcedExtension(const QString &path, const QString &extension)
{
    // Both kinds of slash end the folder part, so dots in folder names are left alone. With
    // neither, cut is -1 and the whole path is the name.
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString folder = path.left(cut + 1);
    QString name = path.mid(cut + 1);
    // The extension may stand anywhere in the name: with "qsl", "card.qsl.bak" is returned
    // unchanged.
    if (name.contains(QLatin1Char('.') + extension))
        return path;
    // Everything after the first dot is replaced, so "my.card.txt" becomes "my.qsl".
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name = name.left(dot + 1) + extension;
    else
        name += QLatin1Char('.') + extension;
    return folder + name;
}

} // namespace velorin::designers::qsl
