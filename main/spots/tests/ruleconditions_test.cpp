/*
 * Tables of inputs and expected results pin down the small functions that spot rules are built
 * from: text patterns, spot age, frequency ranges, the single condition steps, band names and
 * island references. Most cases sit on an edge, such as a null value, the last frequency of a
 * range or a time over midnight. Each loop adds the case to the failure message, so a broken row
 * can be found without a debugger.
 */
#include <gtest/gtest.h>

#include "main/core/frequency.h"
#include "main/spots/rules/ruleconditions.h"
#include "main/spots/rules/spotalerts.h"
#include "main/spots/rules/textmatch.h"
#include "main/spots/spotfields.h"

using namespace velorin;
using namespace velorin::spots;

namespace {

// A default QVariant is null, which is not the same as an empty string: ModeStep passes an empty
// mode but has no effect on a null one.
const QVariant kNull;

// Turns a step into a word so that a failed comparison prints "pass" or "fail" instead of a bare
// enum value.
QString Name(Step s)
{
    return s == Step::Pass   ? QStringLiteral("pass")
           : s == Step::Fail ? QStringLiteral("fail")
                             : QStringLiteral("none");
}

} // namespace

// A star is a wildcard only at the ends: "Q*1" matches "q*1" but not "QX1". Only the first hash
// stands for a digit, so "A#B#" takes "A1B#" and refuses "A1B2". A hash with nothing but stars
// around it matches no digit, as "#" against "1" shows. Letter case is ignored.
TEST(TextMatchers, PatternsPlaceTheRestAndHashStandsForOneDigit)
{
    struct Case
    {
        const char *value, *field;
        bool match;
    } const cases[] = {
        {"*", "", true},           {"**", "X", true},        {"**", "", false},
        {"*qrp*", "QRP 5W", true}, {"qq1xx", "QQ1XX", true}, {"Q*1", "q*1", true},
        {"Q*1", "QX1", false},     {"QQ1XXX", "QQ1", false}, {"Q#*", "Q1XX", true},
        {"Q#*", "QX1XX", false},   {"Q#*", "Q", false},      {"0Q#*", "0Q7X", true},
        {"Q#XX", "Q1XX", true},    {"Q#XX", "q7xx", true},   {"Q#XX", "Q1XXX", false},
        {"Q#XX", "QXXX", false},   {"*Q#X*", "XQ1XY", true}, {"*Q#X*", "X1Q2X", false},
        {"*Q#*", "XQ", false},     {"*Q#*", "XQ5", true},    {"*#X*", "Q1XY", true},
        {"*#X*", "1Q2X", false},   {"#", "1", false},        {"*#*", "123", false},
        {"A#B#", "A1B#", true},    {"A#B#", "A1B2", false},  {"*/P", "QQ1AA/P", true},
        {"*/P", "/PQ", false},     {"*/#", "QQ1AA/3", true}, {"*/#", "QQ1AA/3X", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RuleTextPattern(QLatin1String(c.value)).matches(QLatin1String(c.field)), c.match)
            << c.value << " vs " << c.field;
}

TEST(RuleConditions, SpotAgeCountsMinutesAndAgesAcrossNewYear)
{
    const QDateTime newYear(QDate(2027, 1, 1), QTime(0, 3), Qt::UTC);
    // Both clocks are fixed, so the ages don't depend on the day the test runs. Against 14:30,
    // "945" is read as 09:45 and gives 4 h 45 min, or 285 minutes.
    const QDateTime dec17(QDate(2026, 12, 17), QTime(14, 30), Qt::UTC);
    struct Case
    {
        const char *date, *time;
        QDateTime now;
        // No value means the date or time could not be used, as with "2561". That differs from a
        // negative age, which is a spot stamped ahead of the clock: 1431 against 14:30 gives -1.
        std::optional<qint64> age;
    } const cases[] = {
        {"17 Dec", "1425", dec17, 5},
        {"dec 17", "945", dec17, 285},
        {"17-Dec", "1431", dec17, -1},
        {"31 Dec", "2358", newYear, 5}, // last year's spot still ages
        {"1 Jan", "0001", newYear, 2},
        {"1 Jan", "0001", newYear.addSecs(-4 * 60), -2}, // a cluster ahead of our clock
        {"", "1400", dec17, std::nullopt},
        {"17 Dec", "", dec17, std::nullopt},
        {"17 Dec", "2561", dec17, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SpotAgeMinutes(QLatin1String(c.date), QLatin1String(c.time), c.now), c.age)
            << c.date << " " << c.time;
    // 60 gives 5 and 10 gives 2, which have no bit in common, while 0 sets no bit at all.
    EXPECT_EQ(AgeFlagsOf(60), 5);
    EXPECT_EQ(AgeFlagsOf(10), 2);
    EXPECT_EQ(AgeFlagsOf(0), 0);
}

// Frequencies are whole numbers in steps of 10 Hz, so "14.350.00" is 1435000 and 1435001 is
// already outside. A single value is a range of one step. Unreadable text and a null frequency
// match nothing.
TEST(RuleConditions, FrequencyRangesIncludeBothEdges)
{
    struct Case
    {
        const char *value;
        QVariant frequency;
        bool pass;
    } const cases[] = {
        {"14.000.00 to 14.350.00", 1400000, true},
        {"14.000.00 to 14.350.00", 1435000, true},
        {"14.000.00 to 14.350.00", 1435001, false},
        {"14.000.00 to 14.350.00", 1399999, false},
        {"14.025.00", 1402500, true},
        {"14.025.00", 1402501, false},
        {"1.800.00 to 10000.000.00", 144300000, true},
        {"14.000.00 to 14.350.00", kNull, false},
        {"junk", 1402500, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FrequencyInRange(ParseFrequencyRange(QLatin1String(c.value)), c.frequency),
                  c.pass)
            << c.value;
}

// NoEffect is a third answer beside Pass and Fail, given for example when the distance lookup is
// off. Bands are compared whole, so "/20/" does not take band 2. "<500" refuses a distance of 0
// but takes 1. An entity rule goes by its number, except that number 0 falls back to comparing the
// text. A time range without "UTC" is tested against the local time in the third argument, and
// equal ends cover the whole day.
TEST(RuleConditions, SourceEntityContinentBandDistanceModeAndTime)
{
    struct Case
    {
        const char *what;
        // The step runs while the table is being built; the loop below only compares the stored
        // results.
        Step got;
        Step want;
    } const cases[] = {
        {"source L", SourceStep("Local", "L"), Step::Pass},
        {"source case", SourceStep("local", "L"), Step::Fail},
        {"source web", SourceStep("WWW", "DX Summit"), Step::Pass},
        {"source other", SourceStep("WWW", "Pigeon"), Step::NoEffect},
        {"source null", SourceStep("WWW", kNull), Step::NoEffect},
        {"entity unknown 0", EntityStep("Unknown", "Germany", 0), Step::Pass},
        {"entity unknown named", EntityStep("UNKNOWN", "Germany", 230), Step::Fail},
        {"entity unknown blank", EntityStep("unknown", " ", 5), Step::Pass},
        {"entity number", EntityStep("291: United States", "junk", 291), Step::Pass},
        {"entity other number", EntityStep("291: United States", "United States", 110), Step::Fail},
        {"entity by name", EntityStep("0: Nowhere", "0: Nowhere", 5), Step::Pass},
        {"continent", ContinentStep("NA/EU/OC", "EU"), Step::Pass},
        {"continent empty spot", ContinentStep("NA", ""), Step::Pass},
        {"continent empty rule", ContinentStep("", "EU"), Step::Fail},
        {"continent null", ContinentStep("NA", kNull), Step::Fail},
        {"band 20", BandCondition(QStringLiteral("/160/20/")).step(20), Step::Pass},
        {"band 2 not 20", BandCondition(QStringLiteral("/20/")).step(2), Step::Fail},
        {"band 16 not 160", BandCondition(QStringLiteral("/160/")).step(16), Step::Fail},
        {"1.25 m and 70 cm are band 1", BandCondition(QStringLiteral("/1/")).step(1), Step::Pass},
        {"70 cm flag never stored", BandCondition(QStringLiteral("/.7/")).step(1), Step::Fail},
        {"unknown band", BandCondition(QStringLiteral("/UNK/")).step(0), Step::Pass},
        {"band null", BandCondition(QStringLiteral("/20/")).step(kNull), Step::Fail},
        {"distance plain", DistanceStep("750", 750, true), Step::Pass},
        {"distance plain over", DistanceStep("750", 751, true), Step::Fail},
        {"distance at least", DistanceStep(">500", 500, true), Step::Pass},
        {"distance at least under", DistanceStep(">500", 499, true), Step::Fail},
        {"distance at most", DistanceStep("<500", 1, true), Step::Pass},
        {"distance zero", DistanceStep("<500", 0, true), Step::Fail},
        {"distance lookup off", DistanceStep("<500", 0, false), Step::NoEffect},
        {"distance no value", DistanceStep(kNull, 10, true), Step::NoEffect},
        {"mode phone", ModeStep("Phone", "USB"), Step::Pass},
        {"mode lower usb", ModeStep("Phone", "usb"), Step::Fail},
        {"mode psk31", ModeStep("RTTY/PSK", "PSK31"), Step::Pass},
        {"mode psk63", ModeStep("RTTY/PSK", "PSK63"), Step::Fail},
        {"mode rtty", ModeStep("RTTY/PSK", "RTTY"), Step::Pass},
        {"mode empty", ModeStep("CW", ""), Step::Pass},
        {"mode null", ModeStep("CW", kNull), Step::NoEffect},
        {"time over midnight late", TimeStep("between 2200 and 0200 UTC", "2330", kNull),
         Step::Pass},
        {"time over midnight early", TimeStep("between 2200 and 0200 UTC", "130", kNull),
         Step::Pass},
        {"time over midnight noon", TimeStep("between 2200 and 0200 UTC", "1200", kNull),
         Step::Fail},
        {"time whole day", TimeStep("between 1200 and 1200 UTC", "0001", kNull), Step::Pass},
        {"time local", TimeStep("between 2100 and 2110", "0900", "2026-12-17 21:05:00"),
         Step::Pass},
        {"time local outside", TimeStep("between 0900 and 0910", "0905", "2026-12-17 21:05:00"),
         Step::Fail},
        {"time no value", TimeStep(kNull, "1200", kNull), Step::Fail},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Name(c.got), Name(c.want)) << c.what;
}

// The antenna band splits what the band name keeps together: 375000 is 80M in both, while 375001
// is still band 80M but antenna band 75M. Frequencies outside the known bands, negative ones
// included, give "UNK" and are spoken as "0".
TEST(BandOfFrequency, EdgesAntennaBandAndAnnouncedNumber)
{
    struct Case
    {
        RadioFrequency f;
        const char *band, *antenna, *spoken;
    } const cases[] = {
        {180000, "160M", "160M", "160"}, {179999, "UNK", "UNK", "0"},
        {375000, "80M", "80M", "80"},    {375001, "80M", "75M", "80"},
        {400001, "UNK", "UNK", "0"},     {540700, "60M", "60M", "60"},
        {1402500, "20M", "20M", "20"},   {22500000, "1.25M", "1.25M", "1.25"},
        {43200000, ".7M", ".7M", ".7"},  {130000000, ".23M", ".23M", ".23"},
        {-5, "UNK", "UNK", "0"},
    };
    Globals g;
    for (const Case &c : cases) {
        EXPECT_EQ(GetBandFromFrequency(g, c.f), QLatin1String(c.band)) << c.f;
        // antennaBand takes no frequency; it reflects the lookup just made with the same g, so
        // this check has to follow that call.
        EXPECT_EQ(g.Antennas.antennaBand(), QLatin1String(c.antenna)) << c.f;
        EXPECT_EQ(AnnouncedBand(c.f), QLatin1String(c.spoken)) << c.f;
    }
    // 702500 steps of 10 Hz are 7.025 MHz, spoken without trailing zeros. The last two, 144.3 MHz
    // and 0.475 MHz, give an empty string.
    EXPECT_EQ(AnnouncedFrequency(702500), QStringLiteral("7.025"));
    EXPECT_EQ(AnnouncedFrequency(1402500), QStringLiteral("14.025"));
    EXPECT_EQ(AnnouncedFrequency(14430000), QString());
    EXPECT_EQ(AnnouncedFrequency(47500), QString());
}

// Codes come back in capitals with a dash, and 12 is padded to "012" while 5 stays "5". At most
// three characters of the number are read, so "na 1234" gives "NA-123". The numbers 000 and 999
// are refused. A continent at the very start can end the search: "na op eu-005" gives nothing,
// although a full code follows.
TEST(IotaReference, FirstCodeAfterABlankOrAtTheStart)
{
    struct Case
    {
        const char *note, *reference;
    } const cases[] = {
        {"EU-5", ""},
        {"EU-005", "EU-005"},
        {"iota oc-123 ok", "OC-123"},
        {"eu 12", "EU-012"},
        {"xx eu 5", "EU-5"},
        {"IOTA EU-005", "EU-005"},
        {"xx na 1234", "NA-123"},
        {"xx na1234", ""},
        {"xx na-999", ""},
        {"xx na-000", ""},
        {"xxna-005", ""},
        {"big signal as usual", ""},
        {"na op eu-005", ""},
        {"tnx qso", ""},
        // The number is read as a decimal: a point after a leading 0 counts.
        {"xx eu-0.5", "EU-0.5"},
        {"xx eu1.5", "EU-1.5"},
        {"xx eu-.55", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExtractIotaReference(QLatin1String(c.note)), QLatin1String(c.reference))
            << c.note;
}
