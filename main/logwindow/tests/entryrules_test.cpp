/*
 * Checks the text rules behind the log entry boxes by passing fixed strings to free functions and
 * comparing the results with literal values. The cases share no fixture or state, so they can run
 * in any order. Most work from a small table or list and print the failing input, which matters
 * because one loop covers many inputs. Frequencies are whole numbers in units of ten hertz, so
 * 14025.00 kHz is 1402500. Unusable input shows up as an empty string, an invalid date or time, a
 * null pointer or an empty optional, depending on the function.
 */
#include "main/logbook/mainlogdates.h"
#include "main/logwindow/entrybox.h"
#include "main/logwindow/entryrules.h"

#include <gtest/gtest.h>

namespace velorin {
namespace {

// A bare "20" gains its M and "70CM" becomes ".7M", while names already in stored form come back
// unchanged, so mapping twice does no harm. Matching is case sensitive: "SAT" is kept but "sat"
// falls to "UNK", as do an empty box and the unlisted "11M".
TEST(EntryRules, StoredBandNameMapsTheBandBox)
{
    const struct
    {
        const char *box, *stored;
    } cases[] = {{"20", "20M"},    {"20M", "20M"},     {"160M", "160M"}, {"70CM", ".7M"},
                 {".7M", ".7M"},   {"1.25M", "1.25M"}, {"60M", "60M"},   {".33M", ".33M"},
                 {".23M", ".23M"}, {"SAT", "SAT"},     {"sat", "UNK"},   {"", "UNK"},
                 {"11M", "UNK"},   {"UNK", "UNK"}};
    for (const auto &c : cases)
        EXPECT_EQ(StoredBandName(QString::fromLatin1(c.box)), QString::fromLatin1(c.stored))
            << c.box;
}

TEST(EntryRules, SmallTextRules)
{
    // With no leading number the answer is "0", not an empty string. The number is also normalised
    // rather than cut out as typed: "007" gives "7" and ".5x" gives "0.5".
    EXPECT_EQ(LeadingEventNumber(QString()), QStringLiteral("0"));
    EXPECT_EQ(LeadingEventNumber(QStringLiteral("3abc")), QStringLiteral("3"));
    EXPECT_EQ(LeadingEventNumber(QStringLiteral("QSO")), QStringLiteral("0"));
    EXPECT_EQ(LeadingEventNumber(QStringLiteral("2.5")), QStringLiteral("2.5"));
    EXPECT_EQ(LeadingEventNumber(QStringLiteral("-2")), QStringLiteral("-2"));
    EXPECT_EQ(LeadingEventNumber(QStringLiteral("007")), QStringLiteral("7"));
    EXPECT_EQ(LeadingEventNumber(QStringLiteral(".5x")), QStringLiteral("0.5"));
    EXPECT_EQ(EntityCountryText(QStringLiteral("United States"), false), QStringLiteral("US"));
    // The part from the colon on is dropped. The flag, true only in the Fiji case, asks for
    // capitals.
    EXPECT_EQ(EntityCountryText(QStringLiteral("Kiribati: Central"), false),
              QStringLiteral("Kiribati"));
    EXPECT_EQ(EntityCountryText(QStringLiteral("Fiji"), true), QStringLiteral("FIJI"));
    EXPECT_EQ(CallbookAnswer(QStringLiteral("Not Found")), QString());
    EXPECT_EQ(CallbookAnswer(QStringLiteral("not found")), QString());
    EXPECT_EQ(CallbookAnswer(QStringLiteral("Hans")), QStringLiteral("Hans"));
    EXPECT_EQ(ComposeQth(QStringLiteral("Springfield"), QStringLiteral("IL"),
                         QStringLiteral("United States")),
              QStringLiteral("Springfield, IL United States"));
    // Without a town the whole text is empty, even though state and country are given.
    EXPECT_EQ(ComposeQth(QString(), QStringLiteral("IL"), QStringLiteral("US")), QString());
}

// Lines are joined with CR LF and none follows the last one. A manager that is a callsign adds a
// "via" line on top; "via bureau" holds no callsign and adds nothing.
TEST(EntryRules, QslAddressDropsTheCountryForTheUnitedStatesOnly)
{
    const struct
    {
        const char *manager, *country, *block;
    } cases[] = {
        {"", "Russia", "Box 1\r\nRussia"},
        {"", "Belarus", "Box 1\r\nBelarus"},
        {"", "United States", "Box 1"},
        {"", "USA", "Box 1"},
        {"W1XYZ", "Japan", "JA1AA via W1XYZ\r\nBox 1\r\nJapan"},
        {"via bureau", "Japan", "Box 1\r\nJapan"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ComposeQslAddress(QStringLiteral("JA1AA"), QString::fromLatin1(c.manager),
                                    QStringLiteral("Box 1"), QString::fromLatin1(c.country)),
                  QString::fromLatin1(c.block))
            << c.country;
}

// CallProblem returns a description of the problem, so an empty result means the call can be
// logged. Slashed prefixes and suffixes pass; blanks, wildcards, overlong text, non-ASCII letters,
// inner spaces and apostrophes do not.
TEST(EntryRules, CallsThatCannotBeLogged)
{
    EXPECT_TRUE(CallProblem(QStringLiteral("DL1ABC")).isEmpty());
    EXPECT_TRUE(CallProblem(QStringLiteral("VP8/G3ABC/P")).isEmpty());
    for (const QString &bad :
         {QStringLiteral("   "), QStringLiteral("DL*"), QString(40, QLatin1Char('A')),
          QStringLiteral("DL1ÄBC"), QStringLiteral("DL1 ABC"), QStringLiteral("O'HARA")})
        EXPECT_FALSE(CallProblem(bad).isEmpty()) << bad.toStdString();
}

// Outer spaces and letter case are ignored, but the whole word must match, so "NEWS", "K1NEW" and
// the split "NE W" count as calls.
TEST(EntryRules, NoCallIsAnEmptyBoxOrTheWordNew)
{
    for (const char *none : {"", "   ", "NEW", "new", "New", " nEw "})
        EXPECT_TRUE(IsNoCall(QString::fromLatin1(none))) << none;
    for (const char *call : {"DL1ABC", "NEWS", "N", "NE W", "K1NEW"})
        EXPECT_FALSE(IsNoCall(QString::fromLatin1(call))) << call;
}

TEST(EntryRules, FrequencyBoxes)
{
    bool bad = false;
    EXPECT_EQ(ReadFrequencyBox(QStringLiteral("14025.00"), &bad), 1402500);
    EXPECT_EQ(ReadFrequencyBox(QStringLiteral("14.025.00"), &bad), 1402500);
    // An empty box has no value yet is not an error, so the flag must still be false here; only
    // the unreadable "abc" raises it.
    EXPECT_FALSE(ReadFrequencyBox(QString(), &bad).has_value());
    EXPECT_FALSE(bad);
    EXPECT_FALSE(ReadFrequencyBox(QStringLiteral("abc"), &bad).has_value());
    EXPECT_TRUE(bad);
}

// The size of the part before the dot picks the unit: 14.025 is read as MHz and times 100000 gives
// 1402500, while 1830.5 is read as kHz and times 100 gives 183050. A number with no dot is not
// scaled, so "14025" stays 14025. The upper limit is that of a signed 32-bit integer: 2147483640
// fits, but 21474837.0 would be 2147483700 and is refused.
TEST(EntryRules, TypedFrequenciesInMegahertzAndKilohertz)
{
    const struct
    {
        const char *typed;
        qint64 tenHz; // -1: no frequency
    } cases[] = {
        {"14.025", 1402500},
        {"14.02500", 1402500},
        {"14025.00", 1402500},
        {"14.025.00", 1402500},
        {"7.0255", 702550},
        {"144.3", 14430000},
        {"432.1", 43210000},
        {"1.83", 183000},
        {"1830.5", 183050},
        {"14025", 14025},
        {"21474836.4", 2147483640},
        {"21474837.0", -1},
        {"", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const auto f = ReadTypedFrequency(QLatin1String(c.typed));
        EXPECT_EQ(f ? qint64(*f) : -1, c.tenHz);
    }
    bool bad = false;
    EXPECT_FALSE(ReadTypedFrequency(QStringLiteral("14.o25"), &bad));
    EXPECT_TRUE(bad);
}

// An empty report is accepted, as are signed two-digit values and a trailing letter after the
// digits.
TEST(EntryRules, SignalReports)
{
    for (const char *good : {"599", "59", "5NN", "599X", "59A", "-12", "+05", "0", ""})
        EXPECT_TRUE(ReportProblem(QLatin1String(good)).isEmpty()) << good;
    for (const char *bad : {"5x", "5999", "699", "ok", "5 9", "-123"})
        EXPECT_FALSE(ReportProblem(QLatin1String(bad)).isEmpty()) << bad;
}

TEST(EntryRules, EntryTimesAndDates)
{
    // The last two digits are minutes and whatever precedes them is the hour, so "930" is 09:30
    // and "5" is 00:05. Hour 24, minute 60 and a typed colon are refused.
    EXPECT_EQ(ParseEntryTime(QStringLiteral("930")), QTime(9, 30));
    EXPECT_EQ(ParseEntryTime(QStringLiteral("5")), QTime(0, 5));
    for (const char *bad : {"2400", "2401", "1260", "ab", "12:30", ""})
        EXPECT_FALSE(ParseEntryTime(QString::fromLatin1(bad)).isValid()) << bad;
    for (const char *d :
         {"17 Dec 2026", "Dec 17 2026", "12/17/2026", "2026-12-17", "17 December 2026"})
        EXPECT_EQ(ParseEntryDate(QString::fromLatin1(d)), QDate(2026, 12, 17)) << d;
    EXPECT_FALSE(ParseEntryDate(QStringLiteral("yesterday")).isValid());
    // Stored times are UTC in ISO form with a trailing Z, and reading the text back must give the
    // same moment.
    EXPECT_EQ(MainLogDateTimeText(QDateTime(QDate(2026, 12, 17), QTime(14, 5, 9), Qt::UTC)),
              QStringLiteral("2026-12-17T14:05:09Z"));
    EXPECT_EQ(ParseMainLogDateTime(QStringLiteral("2026-12-17T14:05:09Z")),
              QDateTime(QDate(2026, 12, 17), QTime(14, 5, 9), Qt::UTC));
}

TEST(EntryRules, ModemLogMode)
{
    EXPECT_EQ(ModemLogMode(QStringLiteral("same as radio"), QStringLiteral("lsb"), QString()),
              QStringLiteral("LSB"));
    EXPECT_EQ(
        ModemLogMode(QStringLiteral("MMVARI mode"), QStringLiteral("lsb"), QStringLiteral("PSK31")),
        QStringLiteral("PSK31"));
    EXPECT_EQ(ModemLogMode(QStringLiteral("RTTY"), QStringLiteral("lsb"), QString()),
              QStringLiteral("RTTY"));
    // The modem's "bpsk" names no speed, so the rate of 31.25 supplies the 31 in PSK31. In the
    // next case the speed suffix is removed instead, turning RTTY-45 into RTTY.
    EXPECT_EQ(ModemLogMode(QStringLiteral("mmvari mode"), {}, QStringLiteral("bpsk"), 31.25),
              QStringLiteral("PSK31"));
    EXPECT_EQ(ModemLogMode(QStringLiteral("mmvari mode"), {}, QStringLiteral("RTTY-45")),
              QStringLiteral("RTTY"));
    EXPECT_EQ(ModemLogMode(QStringLiteral("psk31"), {}, QString()), QStringLiteral("PSK31"));
}

TEST(EntryRules, FieldNamesReachTheirBoxes)
{
    EXPECT_EQ(EntryBoxForField(QStringLiteral("CALL"))->box, QStringLiteral("Calltext"));
    EXPECT_EQ(EntryBoxForField(QStringLiteral("RST-S"))->box, QStringLiteral("His_RSTtext"));
    // "his_rst" is a column name, so the field lookup finds nothing, while the column lookup below
    // reaches the same box that the field "RST-S" does.
    EXPECT_EQ(EntryBoxForField(QStringLiteral("his_rst")), nullptr);
    EXPECT_EQ(EntryBoxForField(QStringLiteral("comment"))->box, QStringLiteral("Text1"));
    EXPECT_EQ(EntryBoxForColumn(QStringLiteral("his_rst"))->box, QStringLiteral("His_RSTtext"));
}

// Only a transmit frequency above the receive one is announced. 1403000 - 1402500 = 500 units, or
// "5.00" kHz; below one kilohertz the leading zero is left out, as in ".50".
TEST(EntryRules, SocialPostNamesTheSplitInKilohertz)
{
    const struct
    {
        std::optional<qint64> tx;
        qint64 rx;
        const char *text;
    } cases[] = {{std::nullopt, 1402500, ""},     {1403000, 1402500, "QSX 5.00"},
                 {1402550, 1402500, "QSX .50"},   {1402505, 1402500, "QSX .05"},
                 {1402500, 1402500, ""},          {1402000, 1402500, ""},
                 {1415000, 1402500, "QSX 125.00"}};
    for (const auto &c : cases)
        EXPECT_EQ(SocialSplitText(c.tx, c.rx), QString::fromLatin1(c.text)) << c.text;
    // The split argument is empty here, which leaves two spaces before the mode. The callsign is
    // lower-cased in the link only.
    EXPECT_EQ(
        SocialPostText(QStringLiteral("K1ABC"), QStringLiteral("DL1ABC"), QStringLiteral("7025.00"),
                       QString(), QStringLiteral("CW"), QStringLiteral("live.example.org"),
                       QStringLiteral("K1ABC")),
        QStringLiteral("K1ABC logged DL1ABC on 7025.00  CW #DX https://live.example.org/k1abc"));
}

} // namespace
} // namespace velorin
