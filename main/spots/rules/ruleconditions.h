#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QVariant>
#include <optional>

namespace velorin::spots {

// What one condition did to a rule's running result and pass mark.
enum class Step { Pass, Fail, NoEffect };

// Spot age in whole minutes from the spot's UTC date ("16 Dec", "dec 16")
// and time ("945", "0945"); a date after today is last year's. Nothing when
// either cannot be read.
std::optional<qint64> SpotAgeMinutes(const QString &webdate, const QString &webtime,
                                     const QDateTime &nowUtc);

// How many of the five age flags (5, 10, 15, 30, 60 minutes) a threshold sets.
int AgeFlagsOf(qint64 ageMinutes);

// The bounds of a frequency value "14.000.00 to 14.350.00" (10 Hz units,
// both included), read once.
struct FrequencyRange
{
    qint64 low = 0, high = 0;
};
FrequencyRange ParseFrequencyRange(const QString &value);
bool FrequencyInRange(const FrequencyRange &range, const QVariant &frequency);

Step SourceStep(const QString &value, const QVariant &source);
Step EntityStep(const QString &value, const QVariant &dxcc, const QVariant &dxccNumber);
Step ContinentStep(const QVariant &value, const QVariant &continent);

// The text a spot field holds: the field's own string when it holds one,
// else its text put in `scratch`. The walk reads fields without copies.
const QString &SpotText(const QVariant &field, QString &scratch);

// A continent condition's value read once (ContinentStep).
class ContinentCondition
{
public:
    explicit ContinentCondition(const QVariant &value = {});
    Step step(const QVariant &continent) const;

private:
    bool m_null = true;
    QString m_value;
};

// A mode condition's value read once (ModeStep).
class ModeCondition
{
public:
    explicit ModeCondition(const QVariant &value = {});
    Step step(const QVariant &mode) const;

private:
    bool m_null = true;
    QString m_value;
};

// A band condition's value ("/160/80/UNK/") read once.
class BandCondition
{
public:
    explicit BandCondition(const QVariant &value = {});
    Step step(const QVariant &band) const;

private:
    bool m_null = true;
    bool m_unknown = false; // "UNK" somewhere in the value
    QSet<qint64> m_numbers; // the numbers standing between two "/"
};
Step DistanceStep(const QVariant &value, const QVariant &distance, bool lookupSpotter);
Step ModeStep(const QVariant &value, const QVariant &mode);
// `datehere` is the local storing time "yyyy-MM-dd HH:mm:ss".
Step TimeStep(const QVariant &value, const QVariant &webtime, const QVariant &datehere);

} // namespace velorin::spots
