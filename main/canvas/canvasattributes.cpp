/*
 * Reads and edits the key and value strings that carry an object's settings, and converts colours
 * and font names between their text, number and Qt forms. SplitPairs parses the string anew for
 * each lookup, and the readers build on one another: AttributeValue on AttributeString,
 * AttributeShort on both. Nothing here keeps state; unreadable input ends in a fallback, a zero or
 * an empty optional rather than an error.
 */
#include "main/canvas/canvasattributes.h"

#include <QGuiApplication>
#include <QPalette>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace velorin::canvas {

namespace {

struct Pair
{
    QString key;
    QString value;
};

// The first equals sign divides a part, so a value may hold more of them; keys are trimmed, values
// keep their blanks. "A=1;B; ;C=x=y" gives A with 1, B with a null value and C with "x=y".
QList<Pair> SplitPairs(const QString &attributes)
{
    QList<Pair> pairs;
    for (const QString &part : attributes.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq < 0) {
            if (!part.trimmed().isEmpty())
                pairs.append({part.trimmed(), QString()});
            continue;
        }
        pairs.append({part.left(eq).trimmed(), part.mid(eq + 1)});
    }
    return pairs;
}

// Exponents are not read: "12.5.3px" gives 12.5, "1e5" gives 1, and a lone sign or a text without
// digits gives 0.
double LeadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+')))
        ++end;
    // The number ends at a second point or at any character but 0 to 9,
    // so that what stands before it is still read.
    bool point = false;
    while (end < t.size() && ((t[end] >= QLatin1Char('0') && t[end] <= QLatin1Char('9')) ||
                              (t[end] == QLatin1Char('.') && !point))) {
        point = point || t[end] == QLatin1Char('.');
        ++end;
    }
    bool ok = false;
    const double v = t.left(end).toDouble(&ok);
    return ok ? v : 0.0;
}

// The code is the position plus one, so reordering would change what existing codes mean. Code 4
// has no face but keeps its slot, so that the later codes stay right.
const char *const kFontCodes[] = {"Arial",           "Courier",  "Courier New",   nullptr,
                                  "Marlett",         "Modern",   "MS Sans Serif", "MS Serif",
                                  "Small Fonts",     "Symbol",   "System",        "Terminal",
                                  "Times New Roman", "Wingdings"};

} // namespace

qint32 StoredColourNumber(const QVariant &stored, qint32 fallback)
{
    if (stored.isNull() || !stored.isValid())
        return fallback;
    bool ok = false;
    // System colours have the top bit set and so arrive as negative numbers: -2147483643 is
    // 0x80000005. The same value written unsigned overflows toInt and gives the fallback.
    const qint32 n = stored.toString().trimmed().toInt(&ok);
    return ok ? n : fallback;
}

QColor ColourFromNumber(int n)
{
    // Red is the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue.
    if (!(quint32(n) & 0x80000000u))
        return QColor(n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF);
    const QPalette palette = QGuiApplication::palette();
    switch (n & 0xFF) {
    case 5:
        return palette.color(QPalette::Base);
    case 8:
        return palette.color(QPalette::Text);
    case 13:
        return palette.color(QPalette::Highlight);
    case 14:
        return palette.color(QPalette::HighlightedText);
    case 16:
        return palette.color(QPalette::Dark);
    case 17:
        return palette.color(QPalette::PlaceholderText);
    case 18:
        return palette.color(QPalette::ButtonText);
    case 20:
        return palette.color(QPalette::Light);
    case 23:
        return palette.color(QPalette::ToolTipBase);
    case 24:
        return palette.color(QPalette::ToolTipText);
    case 7:
    case 9:
        return palette.color(QPalette::WindowText);
    default:
        return palette.color(QPalette::Button);
    }
}

QString AttributeString(const QString &attributes, const QString &key)
{
    // The first of several equal keys wins.
    for (const Pair &p : SplitPairs(attributes)) {
        if (p.key.compare(key, Qt::CaseInsensitive) == 0)
            return p.value;
    }
    return {};
}

double AttributeValue(const QString &attributes, const QString &key)
{
    return LeadingNumber(AttributeString(attributes, key));
}

int AttributeShort(const QString &attributes, const QString &key, int none)
{
    if (AttributeString(attributes, key).isEmpty())
        return none;
    // The range is checked while the value is still a double, since casting an oversized one to
    // int is undefined. 12.9 gives 12, 40000 gives none, and a value without digits gives 0, not
    // none.
    const double v = std::trunc(AttributeValue(attributes, key));
    return std::isfinite(v) && v >= -32768 && v <= 32767 ? int(v) : none;
}

int AttributePenWidth(const QString &attributes)
{
    return std::max(1, AttributeShort(attributes, QStringLiteral("PenWidth"), 1));
}

bool HasAttribute(const QString &attributes, const QString &key)
{
    const QList<Pair> pairs = SplitPairs(attributes);
    return std::any_of(pairs.cbegin(), pairs.cend(), [&key](const Pair &p) {
        return p.key.compare(key, Qt::CaseInsensitive) == 0;
    });
}

QString MergeAttributes(const QString &attributes, const QString &changes)
{
    QList<Pair> pairs = SplitPairs(attributes);
    for (const Pair &change : SplitPairs(changes)) {
        bool replaced = false;
        // The loop does not stop at a match, so duplicates of the key all take the new value, and
        // the old spelling of the key stays. "A=1;B=2" with "b=3;C=4" becomes "A=1;B=3;C=4;".
        for (Pair &p : pairs) {
            if (p.key.compare(change.key, Qt::CaseInsensitive) == 0) {
                p.value = change.value;
                replaced = true;
            }
        }
        if (!replaced)
            pairs.append(change);
    }
    QString out;
    for (const Pair &p : pairs)
        out += p.key + QLatin1Char('=') + p.value + QLatin1Char(';');
    return out;
}

std::optional<QColor> ParseColourText(const QString &text)
{
    QString t = text.trimmed();
    if (t.startsWith(QLatin1String("RGB("), Qt::CaseInsensitive)) {
        t = t.mid(4);
        const qsizetype close = t.indexOf(QLatin1Char(')'));
        if (close >= 0)
            t = t.left(close);
        const QStringList parts = t.split(QLatin1Char(','));
        if (parts.size() != 3)
            return std::nullopt;
        int rgb[3];
        for (int i = 0; i < 3; ++i) {
            bool ok = false;
            rgb[i] = parts[i].trimmed().toInt(&ok);
            if (!ok)
                return std::nullopt;
            rgb[i] = std::clamp(rgb[i], 0, 255);
        }
        return QColor(rgb[0], rgb[1], rgb[2]);
    }
    bool ok = false;
    const long long n = t.toLongLong(&ok);
    // Negative numbers are refused, so system colour numbers do not pass here; bits above the
    // lowest 24 are dropped.
    if (!ok || n < 0)
        return std::nullopt;
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

std::optional<qint32> ColourNumberOfText(const QString &text)
{
    const auto after = [&text](QChar mark, int nth) {
        qsizetype at = -1;
        for (int i = 0; i < nth; ++i) {
            at = text.indexOf(mark, at + 1);
            if (at < 0)
                return std::nearbyint(LeadingNumber(text));
        }
        return std::nearbyint(LeadingNumber(text.mid(at + 1)));
    };
    // "RGB(10,20,30)" gives 10 + 5120 + 1966080 = 1971210. Without marks the same leading number
    // serves all three parts: "5" gives 328965. The sum stays a double so that the range test can
    // come before the cast.
    const double n = after(QLatin1Char('('), 1) + 256.0 * after(QLatin1Char(','), 1) +
                     65536.0 * after(QLatin1Char(','), 2);
    if (n < double(std::numeric_limits<qint32>::min()) ||
        n > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(n);
}

QColor AttributeColour(const QString &attributes, const QString &key, const QColor &fallback)
{
    const QString value = AttributeString(attributes, key);
    if (value.isEmpty())
        return fallback;
    return ParseColourText(value).value_or(fallback);
}

QString FontNameFromCode(const QString &code)
{
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    if (!ok)
        return code.trimmed().isEmpty() ? QStringLiteral("Arial") : code.trimmed();
    if (n >= 1 && n <= int(std::size(kFontCodes)) && kFontCodes[n - 1])
        return QLatin1String(kFontCodes[n - 1]);
    return QStringLiteral("Arial");
}

QString FontCodeFromName(const QString &name)
{
    // The match heeds case, and a face outside the table comes back as 1, so its name does not
    // survive the trip through a code.
    for (int i = 0; i < int(std::size(kFontCodes)); ++i) {
        if (kFontCodes[i] && name == QLatin1String(kFontCodes[i]))
            return QString::number(i + 1);
    }
    return QStringLiteral("1");
}

} // namespace velorin::canvas
