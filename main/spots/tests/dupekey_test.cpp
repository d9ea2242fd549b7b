/*
 * Checks the text by which two spots count as the same one. A rule setting of flags, each closed
 * by a bar, picks which parts join the call in the key, and the source decides how the note is
 * cut. The parts are then joined in lower case without blanks. Further cases cover short notes,
 * the key of local spots and a rule with checking switched off.
 */
#include <gtest/gtest.h>

#include "main/spots/dupekey.h"

using namespace velorin::spots;

TEST(SpotDupeKey, EachFlagAddsItsPart)
{
    // The frequency is in hundredths of a kHz: 1402530 is 14025.30 kHz.
    const DupeKeyParts parts{QStringLiteral("JA1ABC"), QStringLiteral("W3LPL"),
                             QStringLiteral("UP 5 TNX"), QStringLiteral("1402530"),
                             QStringLiteral("930")};
    struct Case
    {
        const char *rule;
        DupeKeySource source;
        const char *key;
    };
    // Counted from 0, the flags are: 0 spotter, 1 note, 2 note without its last three characters,
    // 3 frequency, 4 exact, 5 to 1 kHz, 6 to 10 kHz, 7 time, 8 checking on. Flags 4 to 6 matter
    // only with flag 3. From 1402530, 1 kHz drops two digits and 10 kHz three.
    const Case cases[] = {
        {"1|0|0|0|0|0|1|0|1|", DupeKeySource::ClusterLine, "ja1abcw3lpl"}, // the default
        {"0|0|0|0|0|0|1|0|1|", DupeKeySource::ClusterLine, "ja1abc"},
        {"0|1|0|0|0|0|1|0|1|", DupeKeySource::ClusterLine, "ja1abcup5tnx"},
        {"0|1|1|0|0|0|1|0|1|", DupeKeySource::ClusterLine, "ja1abcup5"}, // all but the last three
        {"0|1|1|0|0|0|1|0|1|", DupeKeySource::WebList, "ja1abcup5tnx"},  // web lists add it whole
        {"0|0|0|1|1|0|0|0|1|", DupeKeySource::ClusterLine, "ja1abc1402530"}, // exact
        {"0|0|0|1|0|1|0|0|1|", DupeKeySource::ClusterLine, "ja1abc14025"},   // 1 kHz
        {"0|0|0|1|0|0|1|0|1|", DupeKeySource::ClusterLine, "ja1abc1402"},    // 10 kHz
        {"0|0|0|1|0|1|1|0|1|", DupeKeySource::ClusterLine, "ja1abc14025"},   // 1 kHz wins
        {"0|0|0|0|0|0|1|1|1|", DupeKeySource::ClusterLine, "ja1abc0930"},    // time padded
        {"1|1|0|1|0|1|0|1|1|", DupeKeySource::WebList, "ja1abcw3lplup5tnx140250930"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(SpotDupeKey(SpotDupeRule::fromSetting(QLatin1String(c.rule)), c.source, parts),
                  QLatin1String(c.key));
    }
}

TEST(SpotDupeKey, ShortNotesAddNothingAndBlanksQuotesBarsGo)
{
    const auto rule = SpotDupeRule::fromSetting(QStringLiteral("0|1|1|0|0|0|1|0|1|"));
    // Cutting three characters from "cq" leaves nothing, so the key is the call alone.
    EXPECT_EQ(SpotDupeKey(rule, DupeKeySource::ClusterLine,
                          {QStringLiteral("JA1ABC"), {}, QStringLiteral("cq"), {}, {}}),
              QStringLiteral("ja1abc"));
    EXPECT_EQ(NormaliseDupeKey(QStringLiteral("O'Brien | A_B c")), QStringLiteral("obrienabc"));
    // No rule is passed here: the whole frequency, spotter, note and time go in, and a closing "l"
    // ends the key.
    EXPECT_EQ(LocalSpotDupeKey(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("W1AW"),
                               QStringLiteral("it's 5nn"), QStringLiteral("0905")),
              QStringLiteral("ja1abc1402500w1awits5nn0905l"));
}

TEST(SpotDupeKey, CheckingOffGivesEverySpotItsOwnKey)
{
    const DupeKeyParts parts{QStringLiteral("JA1ABC"), QStringLiteral("W3LPL"), {}, {}, {}};
    // Both "0" and "x" in the last flag switch checking off.
    for (const char *rule : {"1|0|0|0|0|0|1|0|0|", "1|0|0|0|0|0|1|0|x|"}) {
        const auto r = SpotDupeRule::fromSetting(QLatin1String(rule));
        const QString a = SpotDupeKey(r, DupeKeySource::ClusterLine, parts);
        const QString b = SpotDupeKey(r, DupeKeySource::ClusterLine, parts);
        EXPECT_NE(a, QStringLiteral("ja1abcw3lpl"));
        // The same input gives a new key each time, so such a key cannot be worked out again
        // later.
        EXPECT_NE(a, b);
    }
    // A value of the wrong length is the default rule.
    EXPECT_EQ(SpotDupeRule::fromSetting(QStringLiteral("1|1")).toSetting(),
              QStringLiteral("1|0|0|0|0|0|1|0|1|"));
}
