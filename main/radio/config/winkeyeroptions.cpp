/*
 * Converts WinKeyer options to and from one line of "name=value;" pairs. Reading updates a
 * caller's existing options in place, so a missing pair mostly leaves the earlier value standing,
 * while writing puts out the full set of pairs in a fixed order.
 */
#include "main/radio/config/winkeyeroptions.h"

#include <cmath>

#include "main/radio/config/radioconfigrules.h"

namespace velorin::radio::config {

namespace {

// The text after "name=" up to the next ";"; nothing when absent.
std::optional<QString> pair(const QString &text, const char *name)
{
    const QString key = QLatin1String(name) + QLatin1Char('=');
    const int at = text.indexOf(key);
    if (at < 0)
        return std::nullopt;
    const int start = at + key.size();
    const int end = text.indexOf(QLatin1Char(';'), start);
    // A length of -1 takes the rest of the text, so a last pair without a closing ";" still reads.
    return text.mid(start, end < 0 ? -1 : end - start);
}

QString plainNumber(double v)
{
    // Twelve significant digits without trailing zeros: 18.0 gives "18", 22.5 gives "22.5".
    return QString::number(v, 'g', 12);
}

} // namespace

void ReadWinKeyerText(const QString &text, WinKeyerOptions &o)
{
    if (const auto v = pair(text, "MinWPM"))
        o.minWpm = plainNumber(LeadingValue(*v));
    // Unlike the other options, this one falls back to 0 when its pair is absent.
    o.output = 0;
    for (int n = 0; n <= 5; ++n)
        if (text.contains(QStringLiteral("Output=%1").arg(n))) {
            o.output = n;
            break;
        }
    auto whole = [&](const char *name, int low, int high, int &into) {
        if (const auto v = pair(text, name)) {
            // Rounding comes before the range check, so for Weight 90.4 becomes 90 and is
            // accepted, while 91 leaves the old weight.
            const double n = std::nearbyint(LeadingValue(*v));
            if (n >= low && n <= high)
                into = int(n);
        }
    };
    whole("Weight", 10, 90, o.weight);
    whole("Ratio", 33, 66, o.ratio);
    if (const auto v = pair(text, "Swap"))
        o.swap = LeadingValue(*v) != 0;
    if (const auto v = pair(text, "Mode"))
        o.mode = *v;
    if (const auto v = pair(text, "Tone"))
        o.tone = *v;
    if (const auto v = pair(text, "Hang"))
        o.hang = *v;
}

QString WinKeyerText(const WinKeyerOptions &o)
{
    // Built by joining, so typed texts holding "%" stay as typed.
    return QStringLiteral("ON=1;MinWPM=") + plainNumber(LeadingValue(o.minWpm)) +
           QStringLiteral(";Weight=") + QString::number(o.weight) + QStringLiteral(";Ratio=") +
           QString::number(o.ratio) + QStringLiteral(";Mode=") + o.mode + QStringLiteral(";Hang=") +
           o.hang + QStringLiteral(";Swap=") + (o.swap ? QLatin1Char('1') : QLatin1Char('0')) +
           QStringLiteral(";Output=") + QString::number(o.output) + QStringLiteral(";Tone=") +
           o.tone + QLatin1Char(';');
}

} // namespace velorin::radio::config
