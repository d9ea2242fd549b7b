/*
 * Tests rule conditions against the fields of a spot, answering Pass, Fail or NoEffect, and works
 * out a spot's age. Some functions read the rule's value text at each call, while the condition
 * classes and FrequencyRange parse it once and can then be tried on many spots; ContinentStep and
 * ModeStep are one-shot wrappers over those classes. A null field fails some conditions and has no
 * effect on others, so the order of the null checks matters.
 */
#include "main/spots/rules/ruleconditions.h"

#include "main/core/conversions.h"
#include "main/spots/rules/textmatch.h"
#include "main/spots/spotfields.h"

#include <QRegularExpression>
#include <cmath>

namespace velorin::spots {

namespace {

Step Of(bool pass)
{
    return pass ? Step::Pass : Step::Fail;
}

} // namespace

// Both times are whole minutes: a spot of 0945 seen at 10:15:40 the same day is 30 minutes old. A
// spot time later than now on the same date gives a negative age.
std::optional<qint64> SpotAgeMinutes(const QString &webdate, const QString &webtime,
                                     const QDateTime &nowUtc)
{
    const auto month = MonthFromText(webdate);
    static const QRegularExpression dayRx(QStringLiteral("\\d{1,2}"));
    const QRegularExpressionMatch day = dayRx.match(webdate);
    const QString t = webtime.trimmed();
    bool ok = !t.isEmpty() && t.size() <= 4;
    const int hhmm = ok ? t.toInt(&ok) : 0;
    // 960 is refused for its 60 minutes, 2400 for its hour.
    if (!month || !day.hasMatch() || !ok || hhmm < 0 || hhmm % 100 > 59 || hhmm / 100 > 23)
        return std::nullopt;
    const auto date = SpotDateFromDayMonth(day.captured().toInt(), *month, nowUtc.date());
    if (!date)
        return std::nullopt;
    const QDateTime spot(*date, QTime(hhmm / 100, hhmm % 100), Qt::UTC);
    const QDateTime now(nowUtc.date(), QTime(nowUtc.time().hour(), nowUtc.time().minute()),
                        Qt::UTC);
    return spot.secsTo(now) / 60;
}

// Only the exact thresholds count: 30 gives 4, but 31 gives 0.
int AgeFlagsOf(qint64 ageMinutes)
{
    switch (ageMinutes) {
    case 60:
        return 5;
    case 30:
        return 4;
    case 15:
        return 3;
    case 10:
        return 2;
    case 5:
        return 1;
    default:
        return 0;
    }
}

FrequencyRange ParseFrequencyRange(const QString &value)
{
    auto number = [](QString text) {
        text = text.trimmed().remove(QLatin1Char('.'));
        // The length is taken after the dots are gone. This replacement serves the high bound
        // alone; the low one is read without it.
        if (text.size() >= 10)
            text = QStringLiteral("999999999");
        return RoundedInt64(LeadingNumber(text));
    };
    FrequencyRange r;
    const qsizetype blank = value.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        // A lone number is the upper bound, and low stays 0.
        r.high = number(value);
    } else {
        QString lowText = value.left(blank + 1).trimmed().remove(QLatin1Char('.'));
        r.low = RoundedInt64(LeadingNumber(lowText));
        // In "14.000.00 to 14.350.00" the first blank is at index 9; searching from 12 steps over
        // "to" and finds the next blank, so the bounds become 1400000 and 1435000.
        const qsizetype second = value.indexOf(QLatin1Char(' '), blank + 3);
        r.high = number(second < 0 ? value : value.mid(second + 1));
    }
    return r;
}

bool FrequencyInRange(const FrequencyRange &range, const QVariant &frequency)
{
    // A null or unreadable frequency never matches, even when the range starts at 0.
    if (frequency.isNull())
        return false;
    bool ok = false;
    const qint64 f = frequency.toLongLong(&ok);
    return ok && f >= range.low && f <= range.high;
}

Step SourceStep(const QString &value, const QVariant &source)
{
    static const std::pair<const char *, const char *> codes[] = {
        {"L", "Local"},       {"DX Summit", "WWW"}, {"VelorinLive", "VLL"},
        {"Packet", "Packet"}, {"Telnet", "Telnet"}, {"External", "External"}};
    if (source.isNull())
        return Step::NoEffect;
    const QString s = source.toString();
    // A spot stored as "DX Summit" passes for the rule value "WWW". A source that is not in the
    // table leaves the rule's result alone instead of failing it.
    for (const auto &[stored, rule] : codes)
        if (s == QLatin1String(stored))
            return Of(value == QLatin1String(rule));
    return Step::NoEffect;
}

Step EntityStep(const QString &value, const QVariant &dxcc, const QVariant &dxccNumber)
{
    const int number = dxccNumber.toInt();
    if (value.toLower() == QLatin1String("unknown")) {
        const QString text = dxcc.toString();
        bool numeric = false;
        const double asNumber = text.toDouble(&numeric);
        // Either field can make the entity unknown: a missing, empty, single-blank or zero text,
        // or a number of 0. A null dxccNumber alone does not.
        const bool unknown = dxcc.isNull() || text.isEmpty() || text == QLatin1String(" ") ||
                             (numeric && asNumber == 0) || (!dxccNumber.isNull() && number == 0);
        return Of(unknown);
    }
    const double lead = LeadingNumber(value);
    // A value read as a positive number is compared by entity number; any other must equal the
    // spot's text exactly, case included.
    if (lead > 0)
        return Of(!dxccNumber.isNull() && number == lead);
    return Of(!dxcc.isNull() && dxcc.toString() == value);
}

// The result refers into `field` or `scratch`, so both must outlive its use.
const QString &SpotText(const QVariant &field, QString &scratch)
{
    if (field.metaType() == QMetaType::fromType<QString>())
        return *static_cast<const QString *>(field.constData());
    scratch = field.toString();
    return scratch;
}

ContinentCondition::ContinentCondition(const QVariant &value)
    : m_null(value.isNull()), m_value(value.toString())
{}

Step ContinentCondition::step(const QVariant &continent) const
{
    if (m_null || continent.isNull())
        return Step::Fail;
    QString scratch;
    // The spot's continent is looked for inside the rule's value, so one value can name several
    // continents.
    return Of(!m_value.isEmpty() && m_value.contains(SpotText(continent, scratch)));
}

Step ContinentStep(const QVariant &value, const QVariant &continent)
{
    return ContinentCondition(value).step(continent);
}

BandCondition::BandCondition(const QVariant &value) : m_null(value.isNull())
{
    const QString v = value.toString();
    m_unknown = v.contains(QLatin1String("UNK"));
    // "/20/" stands in the value exactly when "20" is one of the pieces
    // between two slashes.
    const QStringList pieces = v.split(QLatin1Char('/'));
    // The first and last pieces lack a slash on one side and are skipped: "/160/80/UNK/" stores
    // 160 and 80.
    for (qsizetype i = 1; i + 1 < pieces.size(); ++i) {
        bool ok = false;
        const qint64 n = pieces.at(i).toLongLong(&ok);
        // Only the plain spelling counts: "020" converts to 20 but differs from it as text, so it
        // is left out.
        if (ok && QString::number(n) == pieces.at(i))
            m_numbers.insert(n);
    }
}

Step BandCondition::step(const QVariant &band) const
{
    if (m_null || band.isNull())
        return Step::Fail;
    const qint64 b = std::llround(band.toDouble());
    if (m_unknown && b == 0)
        return Step::Pass;
    return Of(m_numbers.contains(b));
}

Step DistanceStep(const QVariant &value, const QVariant &distance, bool lookupSpotter)
{
    if (!lookupSpotter || value.isNull())
        return Step::NoEffect;
    const QString v = value.toString();
    const double d = distance.isNull() ? 0 : distance.toDouble();
    // An unknown distance counts as 0 and fails, even for a "<" value.
    if (!(d > 0))
        return Step::Fail;
    // A bare number is a maximum: 300 passes for "500".
    if (d <= LeadingNumber(v))
        return Step::Pass;
    // Reading from the second character skips a leading sign: ">500" gives 500, so 600 passes.
    const double n = LeadingNumber(v.mid(1));
    if (v.contains(QLatin1Char('>')))
        return Of(d >= n);
    if (v.contains(QLatin1Char('<')))
        return Of(d <= n);
    return Step::Fail;
}

ModeCondition::ModeCondition(const QVariant &value)
    : m_null(value.isNull()), m_value(value.toString())
{}

Step ModeCondition::step(const QVariant &mode) const
{
    // Tested before the rule's own null: a spot without a mode has no effect even when the rule's
    // value is missing.
    if (mode.isNull())
        return Step::NoEffect;
    if (m_null)
        return Step::Fail;
    QString scratch;
    const QString &m = SpotText(mode, scratch);
    static constexpr QLatin1String phone[] = {QLatin1String("USB"), QLatin1String("LSB"),
                                              QLatin1String("SSB"), QLatin1String("AM"),
                                              QLatin1String("FM")};
    for (const QLatin1String p : phone)
        if (m == p)
            return Of(m_value == QLatin1String("Phone"));
    if (m == QLatin1String("PSK31"))
        return Of(m_value == QLatin1String("RTTY/PSK"));
    // Here the value may list more than the mode itself: "RTTY" passes for "RTTY/PSK".
    return Of(!m_value.isEmpty() && m_value.contains(m));
}

Step ModeStep(const QVariant &value, const QVariant &mode)
{
    return ModeCondition(value).step(mode);
}

Step TimeStep(const QVariant &value, const QVariant &webtime, const QVariant &datehere)
{
    // A missing window or time fails; an empty one reads as 0000, the
    // window as the whole day.
    if (value.isNull())
        return Step::Fail;
    const QString v = value.toString();
    const qsizetype p = v.indexOf(QLatin1String("en"));
    const qsizetype q = v.indexOf(QLatin1String("nd"));
    // The start sits three characters after "en" ("between "), the end three
    // after "nd" ("and "); without either the number is read from the third.
    const double start = std::trunc(LeadingNumber(v.mid(p < 0 ? 2 : p + 3)));
    double end = std::trunc(LeadingNumber(v.mid(q < 0 ? 2 : q + 3)));
    double t = 0;
    // A UTC window is compared with the spot's own time, any other with the local storing time, as
    // hour * 100 + minute: 09:45 becomes 945.
    if (v.contains(QLatin1String("UTC"))) {
        if (webtime.isNull())
            return Step::Fail;
        t = LeadingNumber(webtime.toString());
    } else {
        const QDateTime stored =
            QDateTime::fromString(datehere.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!stored.isValid())
            return Step::Fail;
        t = stored.time().hour() * 100 + stored.time().minute();
    }
    // Equal ends do not count as a plain window; they go on to the wrapped case below, which then
    // covers the whole day.
    if (start < end)
        return Of(start <= t && t <= end);
    t = std::nearbyint(t);
    // The window runs past midnight. For 2200 to 0600, 0130 becomes 2530 and the end 3000, so it
    // passes; 1200 is above 600, stays as it is and fails against the start.
    if (t >= 0 && t <= end)
        t += 2400;
    end += 2400;
    return Of(start <= t && t <= end);
}

} // namespace velorin::spots
