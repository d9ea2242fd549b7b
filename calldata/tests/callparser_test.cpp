/*
 * Checks how a callsign is split into the call and the prefix that tells its place, and how a
 * maritime mobile mark is recognised. One table drives a parameterised test, a row per case, with
 * PrintTo and CaseName making failures readable. Separate tests cover the other fields of the
 * result, arbitrary text and the "MM" rule.
 */
#include "calldata/lookup/callparser.h"

#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <utility>

using velorin::calldata::IsMaritimeMobile;
using velorin::calldata::ParseCallsign;

namespace {

struct ParseCase
{
    const char *call;
    // An empty prefixPart is an expected result, not a gap in the table: the call then has no
    // separate prefix.
    const char *callPart;
    const char *prefixPart;
};

class ParseCallsignTest : public ::testing::TestWithParam<ParseCase>
{};

TEST_P(ParseCallsignTest, SplitsCallAndPrefix)
{
    const ParseCase &c = GetParam();
    const auto parsed = ParseCallsign(QString::fromUtf8(c.call));
    EXPECT_EQ(parsed.callPart, QString::fromUtf8(c.callPart)) << c.call;
    EXPECT_EQ(parsed.prefixPart, QString::fromUtf8(c.prefixPart)) << c.call;
}

// A lone digit replaces the area digit: "W1XXX/4" gives W4, "4X5KE/2" gives 4X2. One portable
// suffix leaves the prefix empty, but two of them, or an empty side of a slash, give the call
// itself. Order matters for the special keys: "M/CY0XXX" gives CY0/M, while "CY0XXX/M" is plain
// mobile. For KC4, KG4 and KV4 the letters after the digit decide: with two the prefix stays
// empty, with the other lengths listed it is W4.
const ParseCase Cases[] = {
    // Portable and mobile suffixes.
    {"K1ABC/P", "K1ABC", ""},
    {"K1ABC/M", "K1ABC", ""},
    {"K1ABC/A", "K1ABC", ""},
    {"K1ABC/AM", "K1ABC", ""},
    {"K1ABC/MM", "K1ABC", ""},
    {"K1ABC/QRP", "K1ABC", ""},
    {"W1XXX/P/QRP", "W1XXX", "W1XXX"},
    {"W1XXX/MM/MM", "W1XXX", "W1XXX"},
    {"W1XXX/X/MM", "W1XXX", "X"},
    // A "/P" or "/M" at the start of the call part is no suffix.
    {"F/PA3ABC/P", "PA3ABC", "F"},
    {"EA8/M0ABC/M", "M0ABC", "EA8"},
    {"W1/PY2XX/P", "PY2XX", "W1"},
    // Call-area digits and foreign prefixes on either side.
    {"W1XXX/4", "W1XXX", "W4"},
    {"VE3XXX/1", "VE3XXX", "VE1"},
    {"4/W1XXX", "W1XXX", "W4"},
    {"VE3/W1XXX", "W1XXX", "VE3"},
    {"W1XXX/VE3", "W1XXX", "VE3"},
    {"DL/K1ABC", "K1ABC", "DL"},
    {"VP2E/K1ABC", "K1ABC", "VP2E"},
    {"K1ABC/KH6", "K1ABC", "KH6"},
    // A leading digit is part of the prefix whose area digit is replaced.
    {"4X5KE/2", "4X5KE", "4X2"},
    {"9A1AB/2", "9A1AB", "9A2"},
    {"2/7J1ADJ", "7J1ADJ", "7J2"},
    // A lighthouse names no place.
    {"DL1ABC/LH", "DL1ABC", "DL1ABC"},
    // Special-entity keys.
    {"3Y0XXX/B", "3Y/B", "3Y/B"},
    {"B/3Y0XXX", "3Y/B", "3Y/B"},
    {"B/W1XXX", "W1XXX", "B"},
    {"W1XXX/B", "W1XXX", "W1XXX"},
    {"VP8XXX/O", "VP8/O", "VP8/O"},
    {"VP8XXX/S", "VP8/S", "VP8/S"},
    {"O/VP8XXX", "VP8/O", "VP8/O"},
    {"S/VP8XXX", "VP8/S", "VP8/S"},
    {"VP8XXX/H", "VP8/H", "VP8/H"},
    {"H/VP8XXX", "VP8XXX", "H"},
    {"FR5XX/T", "FR/T", "FR/T"},
    {"FR5XX/G", "FR/G", "FR/G"},
    {"M/CY0XXX", "CY0/M", "CY0/M"},
    {"A/SV1XXX", "SV/A", "SV/A"},
    {"CY0XXX/M", "CY0XXX", ""},
    {"SV1XXX/A", "SV1XXX", ""},
    {"3D2XX/R", "3D2/R", "3D2/R"},
    {"3Y0X/P", "3Y0X", ""},
    // Empty sides of a slash.
    {"/W1XXX", "W1XXX", "W1XXX"},
    {"W1XXX/", "W1XXX", "W1XXX"},
    // United States call areas.
    {"WD1XXX", "WD1XXX", "W1"},
    {"W1XXX", "W1XXX", ""},
    {"K2XXX", "K2XXX", ""},
    {"N3XXX", "N3XXX", ""},
    {"A4XXX", "A4XXX", ""},
    {"AL7XXX", "AL7XXX", ""},
    {"AP2XXX", "AP2XXX", ""},
    {"KL7XXX", "KL7XXX", ""},
    {"KH6XXX", "KH6XXX", ""},
    {"KP4XXX", "KP4XXX", ""},
    {"NP3XX", "NP3XX", ""},
    {"KV4XX", "KV4XX", ""},
    {"KV4XXX", "KV4XXX", "W4"},
    {"KC4X", "KC4X", "W4"},
    {"KC4XX", "KC4XX", ""},
    {"KG4XXX", "KG4XXX", "W4"},
    {"KG4XX", "KG4XX", ""},
    {"AA4XX", "AA4XX", "W4"},
    {"DL1XXX", "DL1XXX", ""},
    // Lower case and backslashes.
    {"w1xxx\\p", "W1XXX", ""},
    {"wd1xxx", "WD1XXX", "W1"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase.
void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << c.call;
}

// "W1XXX/P/QRP" becomes "W1XXX_P_QRP_6": readable, unique test names.
std::string CaseName(const ::testing::TestParamInfo<ParseCase> &info)
{
    std::string name;
    // Test names may hold only letters, digits and underscores. The cast is needed because isalnum
    // is undefined for negative char values.
    for (const char *p = info.param.call; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    // The index keeps names apart when different calls turn into the same text.
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Calls, ParseCallsignTest, ::testing::ValuesIn(Cases), CaseName);

TEST(ParseCallsign, AnswerKeepsTheArgumentOrTheCollectedLetters)
{
    // answer keeps the argument untouched here but holds just the letters "VE" for "VE3XXX/1";
    // written is upper case with the backslash turned into a slash.
    EXPECT_EQ(ParseCallsign(QStringLiteral("w1xxx\\p")).answer, QStringLiteral("w1xxx\\p"));
    EXPECT_EQ(ParseCallsign(QStringLiteral("VE3XXX/1")).answer, QStringLiteral("VE"));
    EXPECT_EQ(ParseCallsign(QStringLiteral("w1xxx\\p")).written, QStringLiteral("W1XXX/P"));
}

TEST(ParseCallsign, AcceptsAnyText)
{
    // No exact result is expected, only that such text is survived and the call part grows by at
    // most one character. Lengths are compared as QString sizes, since the UTF-8 byte counts
    // differ.
    const char *const garbage[] = {
        "",      "/",     "//////", "12345678", "K",
        "  K1 ", "ÄÖÜ/ß", "\\\\",   "W/",       "/P",
        "0",     "A",     "KG4",    "1/2/3/4",  "€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€"};
    for (const char *g : garbage) {
        const auto parsed = ParseCallsign(QString::fromUtf8(g));
        EXPECT_LE(parsed.callPart.size(), QString::fromUtf8(g).size() + 1) << g;
    }
    const auto empty = ParseCallsign(QString());
    EXPECT_TRUE(empty.callPart.isEmpty());
    EXPECT_TRUE(empty.prefixPart.isEmpty());
}

// "MM" after a call in any case, behind "/" or "\\" and empty parts; never the
// call itself, nor a longer or shorter mark.
TEST(IsMaritimeMobile, OnlyAnMmPartAfterAnother)
{
    // The mark need not come last, as in "K1ABC/MM/P", but a non-empty part must stand before it:
    // "MM/MM" counts, "//MM" does not. The full-width letters in the last row are other characters
    // and do not match.
    const std::pair<const char *, bool> cases[] = {
        {"K1ABC/MM", true},   {"k1abc/mm", true},   {"K1ABC\\Mm", true}, {"EA8/DL4FO/MM", true},
        {"K1ABC/MM/P", true}, {"K1ABC//MM", true},  {"MM/MM", true},     {"K1ABC/MM/", true},
        {"MM/K1ABC", false},  {"/MM", false},       {"//MM", false},     {"MM", false},
        {"K1ABC/M", false},   {"K1ABC/MMX", false}, {"K1ABC/AM", false}, {"K1ABCMM", false},
        {"K1ABC/M M", false}, {"", false},          {"/", false},        {"K1ABC/ＭＭ", false},
    };
    for (const auto &[call, atSea] : cases)
        EXPECT_EQ(IsMaritimeMobile(QString::fromUtf8(call)), atSea) << call;
}

} // namespace
