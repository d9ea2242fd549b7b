/*
 * Checks the texts built for speech, the parsing of the speak-control string into flags, and the
 * calls made when a rotor is turned. The text tests run tables of input and expected output and
 * print the input when a row fails. The rotor test puts recording lambdas in the link's callbacks,
 * all writing to one list, so the order of the calls is checked along with their content.
 */
#include "main/core/speechtext.h"

#include <gtest/gtest.h>

using namespace velorin;

// The whole string has to match one entry, case included: "K" is spelled out, while "k" and "AB"
// come back unchanged.
TEST(SpellCallPhonetically, ExactCharactersOnly)
{
    const struct
    {
        const char *in, *out;
    } cases[] = {{"K", "Keylo"}, {"k", "k"}, {"/", "portable"}, {"AB", "AB"},    {"0", "zero"},
                 {".", "point"}, {" ", " "}, {"", ""},          {"Z", "Zeu loo"}};
    for (const auto &c : cases)
        EXPECT_EQ(SpellCallPhonetically(QLatin1String(c.in)), QLatin1String(c.out)) << c.in;
}

// After the leading number, characters are taken by position and the separators are not looked at.
// In "14.02500" the three after the dot give "0 2 5 ", the next "0" is passed over as if it were
// the second dot, and the last "0" stands alone, which leaves a trailing space. A leading number
// that is absent or zero gives an empty text, as does "14025", which has nothing after it.
TEST(SpellFrequencyForSpeech, PositionalRule)
{
    const struct
    {
        const char *in, *out;
    } cases[] = {
        {"14.025.00", "14 point 0 2 5  point 0 0"},
        {"3.500.00", "3 point 5 0 0  point 0 0"},
        {"144.300.50", "144 point 3 0 0  point 5 0"},
        {"14.02500", "14 point 0 2 5  point 0 "}, // other styles follow the same positions
        {"0.000.00", ""},
        {"", ""},
        {"abc", ""},
        {"14025", ""},
        // Only ASCII digits make the leading number: another script's digit ends it.
        {"1\u0664.025.00", "1\u0664 point 0 2 5  point 0 0"},
        {"\u0661\u0664.025.00", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SpellFrequencyForSpeech(QString::fromUtf8(c.in)), QString::fromUtf8(c.out))
            << c.in;
}

TEST(ParseSpeakControl, WholeTokensBetweenSharedBars)
{
    VoiceFlags f = ParseSpeakControl(QStringLiteral("|"));
    EXPECT_FALSE(f.VoiceSpotManager || f.VoiceAdvancedLog || f.VoiceHour || f.VoiceHalfHour ||
                 f.VoiceWindowCaption || f.VoiceRigStatus || f.VoiceInstantWebPage ||
                 f.VoiceSetBearing || f.VoiceGetBearing || f.VoiceSpotActions || f.VoiceDialogs ||
                 f.VoiceLocalTime);

    f = ParseSpeakControl(QStringLiteral("|local|"));
    EXPECT_TRUE(f.VoiceLocalTime);
    EXPECT_FALSE(f.VoiceSpotManager);

    // "dxsm" is a prefix of this token, so a plain substring search would wrongly set
    // VoiceSpotManager too.
    f = ParseSpeakControl(QStringLiteral("|dxsma|"));
    EXPECT_TRUE(f.VoiceSpotActions);
    EXPECT_FALSE(f.VoiceSpotManager);

    // One bar both closes a token and opens the next, so neighbouring tokens must all be found.
    f = ParseSpeakControl(QStringLiteral("|dxsm|al|h|iwp|"));
    EXPECT_TRUE(f.VoiceSpotManager && f.VoiceAdvancedLog && f.VoiceHour && f.VoiceInstantWebPage);
    EXPECT_FALSE(f.VoiceHalfHour || f.VoiceSpotActions || f.VoiceDialogs);
}

TEST(TurnRotorTo, CallsTheServerOnlyWithARotorOrRemotely)
{
    struct Case
    {
        bool remote, enabled;
        std::optional<qint16> serverAnswer;
        bool expectCalls;
        qint16 result;
    };
    // The first row's server would answer 1, so its result of 0 shows that it was not asked.
    const Case cases[] = {
        {false, false, qint16(1), false, 0},
        {true, false, qint16(1), true, 1},
        {false, true, qint16(1), true, 1},
        {false, true, std::nullopt, true, 0}, // server unreachable: still announced
    };
    for (const Case &c : cases) {
        std::vector<QString> calls;
        RotorLink link;
        link.setTrackRotor = [&](bool track) { calls.push_back(track ? "track" : "notrack"); };
        link.setRotorAzimuth = [&](qint16 rotor, qint16 az) {
            calls.push_back(QStringLiteral("az %1 %2").arg(rotor).arg(az));
            return c.serverAnswer;
        };
        link.speakSetBearing = [&](qint16 az) { calls.push_back(SetBearingSpeech(az)); };
        EXPECT_EQ(TurnRotorTo(link, c.remote, c.enabled, true, 2, 275), c.result);
        if (c.expectCalls)
            EXPECT_EQ(calls,
                      (std::vector<QString>{QStringLiteral("track"), QStringLiteral("az 2 275"),
                                            QStringLiteral("bearing set to 275 degrees")}));
        else
            EXPECT_TRUE(calls.empty());
    }
}

// The last character gets its space too, and an empty text stays empty.
TEST(EachCharacterSpaced, EveryCharacterStandsAlone)
{
    EXPECT_EQ(EachCharacterSpaced(QStringLiteral("59")), QStringLiteral("5 9 "));
    EXPECT_EQ(EachCharacterSpaced(QStringLiteral("FN31")), QStringLiteral("F N 3 1 "));
    EXPECT_EQ(EachCharacterSpaced(QString()), QString());
}
