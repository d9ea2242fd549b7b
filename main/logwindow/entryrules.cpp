/*
 * Turns what the entry boxes hold into what is stored, shown or posted: bands, frequencies,
 * reports, countries, addresses, modes and comments. The functions keep no state between calls and
 * show no messages; a value that cannot be used comes back as nullopt, a flag or a text for the
 * caller to present. ReadTypedFrequency starts from ReadFrequencyBox and reinterprets a text with
 * one point, and ComposeQslAddress asks ManagerGivesAddress before it names a manager. Frequencies
 * are whole numbers of 10 Hz, so 14.025 MHz is 1402500.
 */
#include "main/logwindow/entryrules.h"

#include "calldata/entity/geometry.h"
#include "main/core/conversions.h"
#include "main/core/frequency.h"
#include "main/core/leadingnumber.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace velorin {

bool IsNoCall(const QString &call)
{
    const QString t = call.trimmed();
    return t.isEmpty() || t.compare(QLatin1String("new"), Qt::CaseInsensitive) == 0;
}

QString StoredBandName(const QString &bandBox)
{
    const double n = LeadingNumber(bandBox, {.sign = false});
    struct Map
    {
        double value;
        const char *band;
    };
    // The whole leading number has to equal a row's value, so 2 and 20 stay apart. Bands below a
    // metre have two rows, one for centimetres and one for metres: 70 and 0.7 both give ".7M".
    static const Map table[] = {
        {160, "160M"}, {80, "80M"},  {60, "60M"},    {40, "40M"},     {30, "30M"},
        {20, "20M"},   {17, "17M"},  {15, "15M"},    {12, "12M"},     {10, "10M"},
        {6, "6M"},     {4, "4M"},    {2, "2M"},      {1.25, "1.25M"}, {70, ".7M"},
        {0.7, ".7M"},  {33, ".33M"}, {0.33, ".33M"}, {23, ".23M"},    {0.23, ".23M"},
    };
    // The small tolerance absorbs binary rounding in fractions such as 0.7 and 0.33, which have no
    // exact double.
    for (const Map &m : table)
        if (std::abs(n - m.value) < 1e-9)
            return QString::fromLatin1(m.band);
    return bandBox == QLatin1String("SAT") ? QStringLiteral("SAT") : QStringLiteral("UNK");
}

std::optional<RadioFrequency> ReadFrequencyBox(const QString &text, bool *bad)
{
    // Cleared on entry, so a caller that reuses the flag can still tell an empty box from an
    // unreadable one.
    if (bad)
        *bad = false;
    QString digits = text.trimmed();
    // Points only group the digits here: "14.025.00" becomes 1402500, which is 14.025 MHz.
    digits.remove(QLatin1Char('.'));
    if (digits.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong v = digits.toLongLong(&ok);
    // toLongLong accepts a leading plus sign, hence the separate test for it. The range is checked
    // before the narrowing cast below, which would otherwise change a larger value.
    if (!ok || v < 0 || v > std::numeric_limits<RadioFrequency>::max() ||
        digits.contains(QLatin1Char('+'))) {
        if (bad)
            *bad = true;
        return std::nullopt;
    }
    return RadioFrequency(v);
}

std::optional<RadioFrequency> ReadTypedFrequency(const QString &text, bool *bad)
{
    const std::optional<RadioFrequency> plain = ReadFrequencyBox(text, bad);
    const QString t = text.trimmed();
    // Without exactly one point the plain reading stands, including its nullopt and what it put
    // into `bad`.
    if (!plain || t.count(QLatin1Char('.')) != 1)
        return plain;
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || value <= 0)
        return plain;
    // Kilohertz beyond what a frequency holds (21474837.0) are no frequency,
    // not a wrapped one.
    if (value * 100 > std::numeric_limits<RadioFrequency>::max()) {
        if (bad)
            *bad = true;
        return std::nullopt;
    }
    // "1830.5" gives 183050, which is 1830.5 kHz. The product is rounded because a decimal
    // fraction times 100 can land just below the whole number, and a plain cast would then lose a
    // unit.
    const auto khz = RadioFrequency(std::llround(value * 100));
    if (value >= 1000)
        return khz;
    // "14.025" gives 1402500 read as megahertz and 1403 read as kilohertz. With the value below
    // 1000 the megahertz result is at most 100000000, so it needs no range check of its own.
    const auto mhz = RadioFrequency(std::llround(value * 100000));
    const auto inBand = [](RadioFrequency f) {
        return BandFromFrequency(f).band != QLatin1String("UNK");
    };
    // Megahertz wins when both readings or neither lie in a band; kilohertz is taken only when it
    // alone does.
    return !inBand(mhz) && inBand(khz) ? khz : mhz;
}

QString ReportProblem(const QString &report)
{
    // The first alternative takes reports such as 59, 5nn or 599X, the second one or two digits
    // with or without a sign, such as -12 or 5. An empty report passes below, so a caller that
    // requires one has to test for that itself.
    static const QRegularExpression rst(
        QStringLiteral("^[1-5][1-9N]([1-9N])?[A-Z]?$|^[+-]?[0-9]{1,2}$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString r = report.trimmed();
    if (r.isEmpty() || rst.match(r).hasMatch())
        return {};
    return QStringLiteral("The report \"%1\" is no signal report (599, 59, 599X or -12).").arg(r);
}

QString LeadingEventNumber(const QString &value)
{
    // The number as it reads ("-2", "7" for "007"), not the digits as written.
    return calldata::PlainNumberText(calldata::ReadLeadingNumber(value));
}

QString EntityCountryText(const QString &country, bool allCaps)
{
    QString c = country.section(QLatin1Char(':'), 0, 0);
    if (c.compare(QLatin1String("united states"), Qt::CaseInsensitive) == 0)
        c = QStringLiteral("US");
    return allCaps ? c.toUpper() : c;
}

QString CallbookAnswer(const QString &answer)
{
    const QString t = answer.trimmed();
    // The comparison ignores blanks around the text, but any other answer goes back untrimmed.
    return t.compare(QLatin1String("not found"), Qt::CaseInsensitive) == 0 ? QString() : answer;
}

QString ComposeQth(const QString &city, const QString &state, const QString &country)
{
    if (city.trimmed().isEmpty())
        return {};
    const QString c = country.section(QLatin1Char(':'), 0, 0);
    return (city.trimmed() + QStringLiteral(", ") + state + QLatin1Char(' ') + c).trimmed();
}

bool ManagerGivesAddress(const QString &manager)
{
    return !manager.isEmpty() && manager.size() <= 11 && !manager.contains(QLatin1Char(' '));
}

namespace {

bool IsUnitedStates(const QString &country)
{
    const QString c = country.trimmed().toLower();
    return c == QLatin1String("us") || c == QLatin1String("usa") ||
           c == QLatin1String("united states") || c == QLatin1String("united states of america");
}

} // namespace

QString ComposeQslAddress(const QString &call, const QString &manager, const QString &address,
                          const QString &country)
{
    QString block;
    if (ManagerGivesAddress(manager))
        block = call + QStringLiteral(" via ") + manager.toUpper() + QStringLiteral("\r\n");
    block += address;
    // With neither manager nor address the country stands alone, without a line break in front of
    // it.
    if (!IsUnitedStates(country) && !country.trimmed().isEmpty())
        block = block.isEmpty() ? country : block + QStringLiteral("\r\n") + country;
    return block;
}

bool ReportComplete(int length, bool cwMode, bool phoneMode)
{
    // CW takes precedence when both flags are set: 59 is not complete yet, 599 is. With neither
    // flag no length completes a report.
    if (cwMode)
        return length == 3;
    return phoneMode && length == 2;
}

QString ModemLogMode(const QString &rttyLogMode, const QString &radioMode, const QString &modemMode,
                     double pskSpeed)
{
    const QString setting = rttyLogMode.trimmed().toLower();
    if (setting == QLatin1String("same as radio"))
        return radioMode.toUpper();
    if (setting == QLatin1String("mmvari mode")) {
        // BPSK at a speed of 31.25 becomes PSK31, as the cast drops the fraction. Other modes keep
        // only the part before the first hyphen, so "RTTY-L" is logged as RTTY.
        QString mode = modemMode.toUpper();
        if (mode == QLatin1String("BPSK"))
            mode = QStringLiteral("PSK") + QString::number(qint64(pskSpeed));
        return mode.section(QLatin1Char('-'), 0, 0);
    }
    return rttyLogMode.isEmpty() ? QStringLiteral("RTTY") : rttyLogMode.toUpper();
}

QString CommentEntry(const QDateTime &timeStart, const QString &comment)
{
    QString text = comment;
    text.replace(QLatin1Char('\''), QLatin1Char('`')).replace(QLatin1Char('&'), QLatin1Char('+'));
    // The C locale keeps the month names English whatever language the system uses.
    return QLocale::c().toString(timeStart, QStringLiteral("dd-MMM-yyyy HH:mm")) +
           QStringLiteral(": ") + text + QStringLiteral("\r\n\r\n");
}

QString SocialSplitText(std::optional<qint64> txFrequency, qint64 rxFrequency)
{
    if (!txFrequency)
        return {};
    // Transmitting on or below the receive frequency gives an offset under 1 and so no split text.
    const qint64 offset = *txFrequency - rxFrequency;
    if (offset < 1)
        return {};
    // At least the two hundredths digits: 5 (50 Hz) is .05 kHz, not .5.
    const QString digits = QStringLiteral("%1").arg(offset, 2, 10, QLatin1Char('0'));
    return QStringLiteral("QSX ") + digits.left(digits.size() - 2) + QLatin1Char('.') +
           digits.right(2);
}

QString SocialPostText(const QString &myCall, const QString &call, const QString &rxText,
                       const QString &splitText, const QString &mode, const QString &siteHost,
                       const QString &accountCall)
{
    return myCall + QStringLiteral(" logged ") + call + QStringLiteral(" on ") + rxText +
           QLatin1Char(' ') + splitText + QLatin1Char(' ') + mode +
           QStringLiteral(" #DX https://") + siteHost + QLatin1Char('/') + accountCall.toLower();
}

} // namespace velorin
