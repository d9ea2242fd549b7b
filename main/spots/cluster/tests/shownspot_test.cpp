#include <gtest/gtest.h>

#include "main/core/frequency.h"
#include "main/spots/cluster/shownspot.h"

using namespace velorin;
using namespace velorin::cluster;

// The spot panel and the tune request from a table of cluster lines: split
// hints stop before the time field, the kHz value is read as a number
// whatever its decimals.
TEST(ShownSpot, LinesToPanelAndTuneRequest)
{
    struct Case
    {
        const char *line;
        const char *call;
        double khz;
        const char *note;
        const char *spotter;
        qint32 split;
        RadioFrequency tune;
        RadioFrequency splitTo; // 0: end split
    };
    const Case cases[] = {
        {"DX de W3LPL:     14025.0  JA1ABC       up 2                           1234Z", "JA1ABC",
         14025.0, "up 2", "W3LPL", 2, 1402500, 1402700},
        {"DX de K1TTT-#:   7003.5  ZS6ABC       CW dn 3 QSL via EA5   0815Z", "ZS6ABC", 7003.5,
         "CW dn 3 QSL via EA5", "K1TTT-#", -3, 700350, 700050},
        {"DX de DL1ABC:   14195.0  VP8XYZ       qsx 14210.5                     2359Z EU", "VP8XYZ",
         14195.0, "qsx 14210.5", "DL1ABC", 14210, 1419500, 1421000},
        // A hint in capitals counts; one without its blank does not.
        {"DX de N1MM:     14025.0  JA1ABC       cq UP 3 listening               1234Z", "JA1ABC",
         14025.0, "cq UP 3 listening", "N1MM", 3, 1402500, 1402800},
        {"DX de N1MM:     14025.0  JA1ABC       cq Dn 1                         1234Z", "JA1ABC",
         14025.0, "cq Dn 1", "N1MM", -1, 1402500, 1402400},
        {"DX de N1MM:     14025.0  JA1ABC       cq up2                          1234Z", "JA1ABC",
         14025.0, "cq up2", "N1MM", 0, 1402500, 0},
        // "up" without a number: the time field is no split.
        {"DX de N1MM:     21025.0  P5ABC        listening up                    1234Z", "P5ABC",
         21025.0, "listening up", "N1MM", 0, 2102500, 0},
        // Two decimals and none read as the same kHz.
        {"DX de N1MM:     14025.00 JA1ABC       cq                              1234Z", "JA1ABC",
         14025.0, "cq", "N1MM", 0, 1402500, 0},
        {"DX de N1MM:     14025    JA1ABC       cq                              1234Z", "JA1ABC",
         14025.0, "cq", "N1MM", 0, 1402500, 0},
        {"DX de N1MM:     1840.55  3B8ABC       down 1.5                        2201Z", "3B8ABC",
         1840.55, "down 1.5", "N1MM", -2, 184055, 184055 - 200},
        // Only a call: no note, no time.
        {"DX de N1MM:     14025.0  ", nullptr, 0, nullptr, nullptr, 0, 0, 0},
        {"DX de N1MM:     14025.0 JA1ABC", "unk", 14025.0, "", "N1MM", 0, 1402500, 0},
        // A digit of another script ends the number it follows.
        {"DX de N1MM:     14025.0\u0663 JA1ABC      cq                              1234Z",
         "JA1ABC", 14025.0, "cq", "N1MM", 0, 1402500, 0},
        {"DX de N1MM:     14025.0  JA1ABC       up 3\u0663 599                       1234Z",
         "JA1ABC", 14025.0, "up 3\u0663 599", "N1MM", 3, 1402500, 1402800},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const auto spot = ReadShownSpot(QString::fromUtf8(c.line), 0);
        if (!c.call) {
            EXPECT_FALSE(spot);
            continue;
        }
        ASSERT_TRUE(spot);
        EXPECT_EQ(spot->dxCall, QString::fromUtf8(c.call));
        EXPECT_DOUBLE_EQ(spot->frequencyKHz, c.khz);
        EXPECT_EQ(spot->note, QString::fromUtf8(c.note));
        EXPECT_EQ(spot->spotter, QString::fromUtf8(c.spotter));
        EXPECT_EQ(spot->splitOffset, c.split);
        EXPECT_EQ(spot->frequencyText, FormatFrequency(c.tune, 0));
        Globals g;
        for (int second = 0; second < 99; ++second)
            g.LastSpot.ageOneSecond();
        RememberShownSpot(g, *spot);
        EXPECT_EQ(g.LastSpot.ageSeconds(), 0);
        ASSERT_TRUE(FileTuneToLastSpot(g, BandPlanIndex()));
        EXPECT_EQ(g.Rig().lPendingFrequency, c.tune);
        EXPECT_EQ(g.Rig().lPendingSplit, c.splitTo);
        EXPECT_EQ(g.Rig().bEndSplitPending, c.splitTo == 0);
    }
}

// The Packet Cluster's announcement regroups the line's own frequency word;
// a word without a point is shown in the display style.
TEST(ShownSpot, TheFrequencyWordAsSentIsRegroupedWithItsBlank)
{
    struct Case
    {
        const char *line;
        const char *announce;
    };
    const Case cases[] = {
        {"DX de W3LPL:     14025.0  JA1ABC  up 2  1234Z", "JA1ABC on 14.025.0 "},
        {"DX de W3LPL:     7003.5  ZS6ABC  cq  0815Z", "ZS6ABC on 7.003.5 "},
        {"DX de W3LPL:     1840.55  3B8ABC  cq  2201Z", "3B8ABC on 1.840.55 "},
        {"DX de W3LPL:     144300.0  G4ABC  ms  2201Z", "G4ABC on 144.300.0 "},
        {"DX de W3LPL:     14025  JA1ABC  cq  1234Z", "JA1ABC on 14.025.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const auto spot = ReadShownSpot(QString::fromLatin1(c.line), 2);
        ASSERT_TRUE(spot);
        EXPECT_EQ(spot->announceAsSent(), QLatin1String(c.announce));
    }
}

// A digit of another script ends the split's number, as any other letter
// does: "up 2" followed by one is still two up.
TEST(ShownSpot, ASplitEndsAtADigitOfAnotherScript)
{
    const auto spot = ReadShownSpot(
        QStringLiteral("DX de W3LPL:     14025.0  JA1ABC       up 2\u0663                1234Z"),
        0);
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->splitOffset, 2);
}

TEST(ShownSpot, RejectedLinesModeHintAndAge)
{
    for (const char *bad : {"DX de N1MM 14025.0 JA1ABC", "DX de N1MM: JA1ABC",
                            "DX de N1MM: 0.0 JA1ABC x", "DX de N1MM: \x01\x02\x03 JA1", ""})
        EXPECT_FALSE(ReadShownSpot(QString::fromLatin1(bad), 0)) << bad;
    EXPECT_FALSE(ReadShownSpot(QString(10000, QLatin1Char('9')) + QStringLiteral(":"), 0));

    Globals g;
    EXPECT_FALSE(FileTuneToLastSpot(g, BandPlanIndex())); // nothing shown yet
    RememberShownSpot(g, *ReadShownSpot(QStringLiteral("DX de A1AA: 14080.0 K1ABC RTTY 1234Z"), 0));
    RememberShownSpot(g, *ReadShownSpot(QStringLiteral("DX de A1AA: 14010.0 K1ABC CW 1235Z"), 0));
    ASSERT_TRUE(FileTuneToLastSpot(g, BandPlanIndex()));
    EXPECT_EQ(g.Rig().sNewMode, QStringLiteral("RTTY"));
    EXPECT_TRUE(g.LastSpot.modeHint().isEmpty());

    const std::pair<int, const char *> ages[] = {{0, "   0:00"},    {59, "   0:59"},
                                                 {247, "   4:07"},  {600, "   10:00"},
                                                 {3600, "1:00:00"}, {3847, "1:04:07"}};
    for (const auto &[n, text] : ages)
        EXPECT_EQ(SpotAgeText(n), QString::fromLatin1(text));
}

// Tune's mode: the rtty hint first, whatever the setting and however many
// spots came since; then the mode the spot names, where the band plan's mode
// is RTTY or the note hints are on; otherwise the band plan's mode stands
// (nothing commanded).
TEST(ShownSpot, TuneTakesTheModeTheSpotNamesOverTheDataSegment)
{
    const BandPlanIndex plan({{14000, QStringLiteral("CW")},
                              {14070, QStringLiteral("RTTY")},
                              {14150, QStringLiteral("USB")}});
    struct Case
    {
        std::vector<const char *> lines;
        bool noteHints;
        const char *mode; // "" nothing commanded
    };
    const Case cases[] = {
        {{"DX de A1AA: 14074.0 DL1FT FT8 -12dB 1200Z"}, false, "USB"},
        {{"DX de A1AA: 14074.0 DL1FT FT8 -12dB 1200Z"}, true, "USB"},
        {{"DX de A1AA: 14080.0 DL1FT psk31 1200Z"}, false, "USB"},
        {{"DX de A1AA: 14025.0 JA1ABC CW up 2 1200Z"}, false, ""},
        {{"DX de A1AA: 14025.0 JA1ABC CW up 2 1200Z"}, true, "CW"},
        {{"DX de A1AA: 14200.0 JA1ABC SSB 1200Z"}, false, ""},
        {{"DX de A1AA: 14074.0 DL1FT tnx 1200Z"}, false, ""},
        {{"DX de A1AA: 14080.0 K1ABC RTTY 1200Z"}, false, "RTTY"},
        {{"DX de A1AA: 14080.0 K1ABC RTTY 1200Z", "DX de A1AA: 14074.0 DL1FT FT8 1201Z"},
         false,
         "RTTY"},
    };
    for (const Case &c : cases) {
        Globals g;
        g.ModeUseSpotHint = c.noteHints;
        for (const char *line : c.lines)
            RememberShownSpot(g, *ReadShownSpot(QString::fromLatin1(line), 0));
        ASSERT_TRUE(FileTuneToLastSpot(g, plan));
        const QString want = QString::fromLatin1(c.mode);
        EXPECT_EQ(g.Rig().bModeCommanded, !want.isEmpty()) << c.lines.back();
        if (!want.isEmpty()) {
            EXPECT_EQ(g.Rig().sNewMode, want) << c.lines.back();
        }
    }
}
