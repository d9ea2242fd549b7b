/*
 * Checks the CAT codec through plain function calls, with no port or radio: commands built for a
 * radio are compared byte for byte, and sample replies are parsed and compared field by field.
 * Many tests walk a table, build a RigContext with the rig helper, hand it to a codec function and
 * name the failing row in the trace. Family number and model name both count, since models of one
 * family can differ in their bytes. Frequencies are in units of 10 Hz, so 1402500 is 14.025 MHz.
 * The tests share no state with one another, though within a test a filter text or a CW queue may
 * carry over from one call to the next.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "rigserver/cat/catbytes.h"
#include "rigserver/cat/catcw.h"
#include "rigserver/cat/catprotocol.h"
#include "rigserver/cat/frequencycommands.h"
#include "rigserver/cat/pegasusfiles.h"
#include "rigserver/cat/replyparsers.h"
#include "rigserver/cat/rigcommands.h"
#include "rigserver/cat/textcommandport.h"
#include "rigserver/tests/hexbytes.h"

using namespace tavrix::cat;
using tavrix::testing::hx;

namespace {

// The address shows up in the CI-V bytes of the Icom rows, such as the 94 in FE FE 94 E0; rows for
// other radios can leave it at 0.
RigContext rig(int family, const char *model, quint8 address = 0)
{
    return RigContext{family, QString::fromLatin1(model), address};
}

struct SetFreqCase
{
    int family;
    const char *model;
    quint8 address;
    // In units of 10 Hz. A lone 7 is taken as MHz for the FT1000mp, giving the same bytes as
    // 700000, while the FT747GX gets different bytes for it.
    qint32 frequency;
    QByteArray expected;
};

} // namespace

// Bytes as the radios' CAT manuals give them.
TEST(CatFrequencyCommands, SetFrequencyPerFamily)
{
    // The FT1000mp takes packed decimal, lowest pair first: 01 40 25 00 goes out as 00 25 40 01,
    // then opcode 0A. The FT-817 takes the highest pair first, so 1425000 gives 01 42 50 00 and
    // opcode 01. CI-V counts single hertz in five bytes, lowest pair first: 14025000 becomes 00 50
    // 02 14 00.
    const SetFreqCase cases[] = {
        {1, "FT1000mp", 0, 1402500, hx("00 25 40 01 0A")},
        {2, "FT1000D", 0, 1402500, hx("00 25 40 01 0A")},
        {3, "FT1000 ROM 1-5", 0, 1402500, hx("00 25 40 01 0A")},
        {13, "FT817/57/97", 0, 1425000, hx("01 42 50 00 01")},
        {9, "TS-2000", 0, 1402500, "FA00014025000;"},
        {8, "K3", 0, 1402500, "FA00014025000;"},
        {25, "PowerSDR", 0, 1402500, "ZZFA00014025000;"},
        {7, "IC7300", 0x94, 1402500, hx("FE FE 94 E0 05 00 50 02 14 00 FD")},
        {20, "DX-77", 0, 1402500, "AL0B14025000\r"},
        {21, "FT950", 0, 1402500, "FA14025000;"},
        {21, "FT991", 0, 1402500, "FA014025000;"},
        {23, "Orion", 0, 1402500, "*AF14.025000\r"},
        {26, "Omni VII", 0, 1402500, QByteArray("*A") + hx("00 D6 01 28") + '\r'},
        {27, "DX-SR8", 0, 1402500, "AL~RW_RXF14025000\r\n"},
        // 7 MHz, and short texts read as MHz.
        {1, "FT1000mp", 0, 700000, hx("00 00 70 00 0A")},
        {6, "TS-870", 0, 700000, "FA00007000000;"},
        {1, "FT1000mp", 0, 7, hx("00 00 70 00 0A")},
        {4, "FT747GX", 0, 7, hx("00 00 00 07 0A")},
        // 500 kHz for the Yaesu binary families, 50 MHz on CI-V.
        {1, "FT1000mp", 0, 50000, hx("00 00 05 00 0A")},
        {7, "IC7300", 0x94, 50000, hx("FE FE 94 E0 05 00 00 00 50 00 FD")},
        // 144.2 MHz: every family gets the whole frequency.
        {1, "FT1000mp", 0, 14420000, hx("00 00 42 14 0A")},
        {3, "FT1000 ROM 1-5", 0, 14420000, hx("00 00 42 14 0A")},
        {13, "FT817/57/97", 0, 14420000, hx("14 42 00 00 01")},
        {9, "TS-2000", 0, 14420000, "FA00144200000;"},
        {7, "IC7300", 0x94, 14420000, hx("FE FE 94 E0 05 00 00 20 44 01 FD")},
        {20, "DX-77", 0, 14420000, "AL0B144200000\r"},
        {21, "FT950", 0, 14420000, "FA144200000;"},
        {21, "FT991", 0, 14420000, "FA144200000;"},
        {23, "Orion", 0, 14420000, "*AF144.200000\r"},
        {26, "Omni VII", 0, 14420000, QByteArray("*A") + hx("08 98 51 40") + '\r'},
        {27, "DX-SR8", 0, 14420000, "AL~RW_RXF144200000\r\n"},
        // No CAT frequency command.
        {11, "KWM380", 0, 1402500, ""},
        {18, "Pegasus", 0, 1402500, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.frequency));
        // The Omni VII rows hold the hertz as one binary number, highest byte first: 00 D6 01 28
        // is 14025000. An empty expected value means that no bytes may come back.
        EXPECT_EQ(setFrequencyCommand(rig(c.family, c.model, c.address), c.frequency), c.expected);
    }
}

TEST(CatFrequencyCommands, FrequencyQueriesAndTheirReplyLengths)
{
    struct Case
    {
        int family;
        const char *model;
        quint8 address;
        QByteArray command;
        // Size of a fixed-length answer: the FT-817's 5 are four frequency bytes and a mode byte.
        // The rows with 0 belong to radios whose answers mark their own end, with ";", FD or a
        // carriage return.
        int length;
    } cases[] = {
        {9, "TS-2000", 0, "FA;", 0},
        {3, "FT1000 ROM 1-5", 0, hx("00 00 00 00 10"), 1636},
        {1, "FT1000mp", 0, hx("00 00 00 03 10"), 32},
        {10, "IC756PRO, II, III", 0x5C, hx("FE FE 5C E0 03 FD"), 0},
        {13, "FT817/57/97", 0, hx("00 00 00 00 03"), 5},
        {23, "Orion", 0, "?AF\r", 0},
        {25, "PowerSDR", 0, "ZZFA;", 0},
        {27, "DX-SR8", 0, "AL~RR_RXF\r\n", 21},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.model);
        const FrequencyQuery q = frequencyQuery(rig(c.family, c.model, c.address));
        EXPECT_EQ(q.command, c.command);
        // The FT1000mp's 32 has a counterpart in the FrequencyReplies test, where an answer cut to
        // 31 bytes is refused; a change to one concerns the other.
        EXPECT_EQ(q.replyLength, c.length);
    }
}

TEST(CatCommands, PttPerFamily)
{
    struct Case
    {
        int family;
        const char *model;
        quint8 address;
        bool transmit;
        // Replaces the family's own command when going to transmit, but not when going back: with
        // "TX1;" the TS-590S sends "TX1;" to key and still "RX;" to release.
        QByteArray custom;
        // Empty where no keying bytes are built, as for the IC781 and the DX-77. The Omni VII row
        // gives its length of 5 outright, because the text holds zero bytes and would otherwise
        // end after "*T".
        QByteArray expected;
    } cases[] = {
        {1, "FT1000mp", 0, true, {}, hx("00 00 00 01 0F")},
        {1, "FT1000mp", 0, false, {}, hx("00 00 00 00 0F")},
        {9, "TS-590S", 0, true, {}, "TX;"},
        {9, "TS-590S", 0, true, "TX1;", "TX1;"},
        {9, "TS-590S", 0, false, "TX1;", "RX;"},
        {10, "IC7600", 0x7A, true, {}, hx("FE FE 7A E0 1C 00 01 FD")},
        {13, "FT817/57/97", 0, false, {}, hx("00 00 00 00 88")},
        {13, "FT817/57/97", 0, true, {}, hx("00 00 00 00 08")},
        {21, "FT2000", 0, true, {}, "TX1;"},
        {23, "Orion", 0, true, {}, "*TK\r"},
        {25, "PowerSDR", 0, false, {}, "ZZTX0;"},
        {26, "Omni VII", 0, false, {}, QByteArray("*T\x00\x00\r", 5)},
        {27, "DX-SR8", 0, true, {}, "AL~RW_PTT01\r\n"},
        {16, "IC781", 0x26, true, {}, ""},
        {20, "DX-77", 0, true, {}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.model);
        EXPECT_EQ(pttCommand(rig(c.family, c.model, c.address), c.transmit, c.custom).bytes,
                  c.expected);
    }
}

TEST(CatCommands, StartUpSequences)
{
    const InitPlan ft920 = initSequence(rig(17, "FT920"), false);
    // An ASSERT and not an EXPECT, since the lines below index the list and would read past the
    // end of a shorter one.
    ASSERT_EQ(ft920.writes.size(), 2);
    EXPECT_EQ(ft920.writes[0].bytes, hx("00 00 00 00 0E"));
    EXPECT_EQ(ft920.writes[1].bytes, hx("00 00 00 01 FA"));
    EXPECT_EQ(ft920.replyLength, 5);
    EXPECT_EQ(initSequence(rig(1, "FT1000mp"), false).writes[1].bytes, hx("00 00 00 00 FA"));
    EXPECT_TRUE(identifiesRig(rig(1, "FT1000mp"), hx("00 00 00 03 00")));
    EXPECT_TRUE(identifiesRig(rig(2, "FT990 ROM 1.3+"), hx("00 00 00 09 00")));
    // The same 09 answer fits the FT990 and is refused for the FT1000D, although both are family
    // 2: the check goes by model within a family.
    EXPECT_FALSE(identifiesRig(rig(2, "FT1000D"), hx("00 00 00 09 00")));
    EXPECT_FALSE(identifiesRig(rig(1, "FT1000mp"), hx("00 00")));

    EXPECT_EQ(initSequence(rig(9, "Kenwood Generic"), false).writes.size(), 1);
    EXPECT_EQ(initSequence(rig(9, "TS-2000"), false).writes.size(), 2);
    EXPECT_EQ(initSequence(rig(8, "K2"), false).writes.size(), 2);
    EXPECT_EQ(initSequence(rig(8, "K3 Dual Rx"), false).writes.last().bytes, QByteArray("K31;"));

    // The IC7300 has address 5E here and 94 in other tests, which shows that the address comes
    // from the context and not from the model name.
    const RigContext ic = rig(7, "IC7300", 0x5E);
    const InitPlan icom = initSequence(ic, false);
    EXPECT_EQ(icom.writes.value(0).bytes, hx("FE FE 5E E0 0F 00 FD"));
    // An answer has the two addresses turned round, E0 for the computer first and then the radio's
    // 5E. FB accepts a command and FA refuses it, so the FA frame below must not identify the
    // radio.
    EXPECT_EQ(ic.civOk(), hx("FE FE E0 5E FB FD"));
    EXPECT_TRUE(identifiesRig(ic, hx("FE FE E0 5E FB FD")));
    EXPECT_FALSE(identifiesRig(ic, hx("FE FE E0 5E FA FD")));

    // With the second argument true the TS-2000 gets no writes while the Orion still gets two, so
    // the flag's effect depends on the family.
    EXPECT_TRUE(initSequence(rig(9, "TS-2000"), true).writes.isEmpty());
    EXPECT_EQ(initSequence(rig(23, "Orion"), true).writes.size(), 2);
    EXPECT_EQ(initSequence(rig(18, "Pegasus"), false).result, 0);
    EXPECT_EQ(initSequence(rig(0, ""), false).result, 0);
}

TEST(CatCommands, ModeCommands)
{
    struct Case
    {
        int family;
        const char *model;
        quint8 address;
        const char *mode;
        // The side on which CW is wanted. For the FT950 it decides the code: "cw" becomes MD07;
        // with "lsb" and MD03; with "usb".
        const char *sideband;
        // Filter choices. With "322" the IC7300's usb command gains the filter byte 02; with an
        // empty text it ends after the mode byte 01.
        const char *bwDefaults;
        // A list, because the division into writes counts: the K3 and the TS-990 each get a second
        // write for their other VFO. A mode word that is not known gives an empty list.
        QList<QByteArray> expected;
    } cases[] = {
        {9, "TS-2000", 0, "usb", "usb", "", {"MD2;"}},
        {9, "TS-2000", 0, "rttyu", "usb", "", {"MD9;"}},
        {8, "K3", 0, "usb", "", "", {"MD2;", "MD$2;"}},
        {9, "TS-990", 0, "lsb", "", "", {"OM01;", "OM11;"}},
        {21, "FT950", 0, "cw", "lsb", "", {"MD07;"}},
        {21, "FT950", 0, "cw", "usb", "", {"MD03;"}},
        {25, "PowerSDR", 0, "cw", "", "", {"ZZMD04;"}},
        {13, "FT817/57/97", 0, "usb", "", "", {hx("01 00 00 01 07")}},
        {1, "FT1000mp", 0, "usb", "usb", "", {hx("00 00 00 01 0C")}},
        {7, "IC7300", 0x94, "usb", "", "", {hx("FE FE 94 E0 06 01 FD")}},
        {7, "IC7300", 0x94, "usb", "", "322", {hx("FE FE 94 E0 06 01 02 FD")}},
        {7, "IC7300", 0x94, "fm", "", "", {hx("FE FE 94 E0 06 05 01 FD")}},
        {10, "IC7800", 0x6A, "cw", "", "", {hx("FE FE 6A E0 06 03 FD")}},
        {23, "Orion", 0, "lsb", "", "", {"*RMM1\r"}},
        {26, "Omni VII", 0, "usb", "", "", {"*M11\r"}},
        {20, "DX-77", 0, "am", "", "", {"AL2G4\r"}},
        {9, "TS-2000", 0, "nonsense", "", "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.mode);
        ModeSettings settings;
        settings.cwSideband = QString::fromLatin1(c.sideband);
        settings.bwDefaults = QString::fromLatin1(c.bwDefaults);
        const ModeCommand m =
            modeCommand(rig(c.family, c.model, c.address), QString::fromLatin1(c.mode), settings);
        QList<QByteArray> got;
        for (const auto &w : m.writes)
            got << w.bytes;
        EXPECT_EQ(got, c.expected);
    }
}

// The trace names each mode command as the radio's family does: most by
// "Set Mode" alone, the larger Yaesus by the mode as the caller holds it.
TEST(CatCommands, ModeCommandLabels)
{
    struct Case
    {
        int family;
        const char *model;
        const char *mode;
        const char *sideband;
        bool again; // the mode last commanded, sent again
        QStringList labels;
        // Compared letter for letter, so the IC761's "Set mode" with a small m is a different text
        // from the "Set Mode" of the other rows.
        const char *statusSource;
    } cases[] = {
        {9, "TS-2000", "usb", "usb", false, {"Set Mode"}, "Set Mode"},
        {8, "K3", "usb", "", false, {"Set Mode", "K3 Dual Mode"}, "Set Mode"},
        {9, "TS-990", "pkt", "", false, {"Set Mode VFO A", "Set Mode VFO B"}, "Set Mode"},
        {21, "FT950", "usb", "usb", false, {"Set Mode"}, "Set Mode"},
        {20, "DX-77", "am", "", false, {"Set Mode"}, "Set Mode"},
        {27, "DX-SR8", "fm", "", false, {"Set Mode"}, "Set Mode"},
        {23, "Orion", "lsb", "", false, {"Set Mode"}, "Set Mode"},
        {26, "Omni VII", "usb", "", false, {"Set Modeusb"}, "Set Mode"},
        {25, "PowerSDR", "cw", "", false, {"Set Mode: cw"}, "Set Mode"},
        {1, "FT1000mp", "cw", "lsb", false, {"Set Mode: cw"}, "Set Mode"},
        {15, "FT100D", "cw", "lsb", true, {"Set Mode: cw"}, "Set Mode"},
        {4, "FT747GX", "cw", "lsb", false, {"Set Mode: cwr"}, "Set Mode"},
        {13, "FT847", "usb", "", false, {"Set Mode"}, "Set Mode"},
        {7, "IC7300", "fm", "", false, {"Set Mode"}, "Set Mode"},
        {12, "IC761", "usb", "", false, {"Set Mode"}, "Set mode"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.mode);
        ModeSettings settings;
        settings.cwSideband = QString::fromLatin1(c.sideband);
        // The FT747GX row, a first "cw" on the lower sideband, is labelled "cwr"; the FT100D row
        // has the same mode and sideband but sets this flag, and its label stays "cw".
        settings.againAsCommanded = c.again;
        const ModeCommand m =
            modeCommand(rig(c.family, c.model, 0x94), QString::fromLatin1(c.mode), settings);
        QStringList got;
        for (const auto &w : m.writes)
            got << w.label;
        EXPECT_EQ(got, c.labels);
        EXPECT_EQ(m.statusSource, QString::fromLatin1(c.statusSource));
    }
}

TEST(CatCommands, SplitCommands)
{
    // Joins the writes, so these checks cover the bytes and their order but not where one write
    // ends and the next begins.
    auto all = [](const QList<CatWrite> &writes) {
        QByteArray out;
        for (const auto &w : writes)
            out += w.bytes;
        return out;
    };
    EXPECT_EQ(all(splitFrequencyCommands(rig(9, "TS-2000"), 1403000, false, false, false)),
              QByteArray("FR0;FT1;FB00014030000;"));
    // The first flag asks for the frequency alone: VFO B is tuned, and the FR0;FT1; that switches
    // split on is left out.
    EXPECT_EQ(all(splitFrequencyCommands(rig(9, "TS-2000"), 1403000, true, false, false)),
              QByteArray("FB00014030000;"));
    EXPECT_EQ(all(splitFrequencyCommands(rig(8, "K3"), 1403000, false, false, false)),
              QByteArray("FB00014030000;FT1;"));
    // The FT-817 reaches its other VFO by toggling: 81 changes over, 01 sets 14.03 MHz there, 81
    // changes back and 02 turns split on. Without the second 81 the radio would stay on the split
    // VFO.
    EXPECT_EQ(all(splitFrequencyCommands(rig(13, "FT817/57/97"), 1403000, false, false, false)),
              hx("00 00 00 00 81 01 40 30 00 01 00 00 00 00 81 00 00 00 00 02"));
    // The Orion's MHz are padded to two digits before the point: 702000 units are 7.02 MHz and go
    // out as 07.020000.
    EXPECT_EQ(all(splitFrequencyCommands(rig(23, "Orion"), 702000, false, false, false)),
              QByteArray("*BF07.020000\r*KVABB\r"));
    // Four CI-V frames: 07 01 selects the second VFO, 05 sets its frequency, 07 00 returns to the
    // first and 0F 01 turns split on. The order matters, since the 05 frame tunes whichever VFO is
    // selected.
    EXPECT_EQ(all(splitFrequencyCommands(rig(7, "IC7300", 0x94), 1403000, false, false, false)),
              hx("FEFE94E00701FD FEFE94E00500000314 00FD FEFE94E00700FD FEFE94E00F01FD"));
    EXPECT_EQ(all(endSplitCommands(rig(9, "TS-2000"), false)), QByteArray("FR0;FT0;"));
    EXPECT_EQ(all(endSplitCommands(rig(25, "PowerSDR"), false)), QByteArray("ZZSP0;"));
    EXPECT_EQ(all(endSplitCommands(rig(23, "Orion"), false)), QByteArray("*KVABA\r"));
    EXPECT_EQ(all(endSplitCommands(rig(27, "DX-SR8"), false)), QByteArray("AL~SW_SPL00\r\n"));
    EXPECT_EQ(all(setSplitCommands(rig(9, "TS-2000"), QStringLiteral("B"))),
              QByteArray("FR0;FT1;"));
    EXPECT_EQ(all(setSplitCommands(rig(9, "TS-2000"), QStringLiteral("A"))),
              QByteArray("FR0;FT0;"));
    // A letter other than A or B, such as this one, must give no writes and not fall back to one
    // of the two VFOs.
    EXPECT_TRUE(setSplitCommands(rig(9, "TS-2000"), QStringLiteral("C")).isEmpty());
}

// Split bytes as each radio's own command set has them.
TEST(CatCommands, SplitCommandsFollowTheRadiosCommandSets)
{
    // Picks the call a row makes. SplitFreq and SplitFreqOnly call the same function with a
    // different first flag, and SplitB and SplitA pass their letter to setSplitCommands. The
    // failure trace prints the number, from 0 for SplitFreq to 4 for SplitA.
    enum Op { SplitFreq, SplitFreqOnly, EndSplit, SplitB, SplitA };
    struct Case
    {
        int family;
        const char *model;
        Op op;
        // Used by the two frequency operations; the rows of the other operations hold 0.
        qint32 frequency;
        QByteArray expected;
    } cases[] = {
        // FT-1000 with early ROM: VFO B is set by selecting it.
        {3, "FT1000 ROM 1-5", SplitFreq, 1403000,
         hx("00 00 00 01 05 00 30 40 01 0A 00 00 00 00 05 00 00 00 01 01")},
        {3, "FT1000 ROM 1-5", EndSplit, 0, hx("00 00 00 00 01 00 00 00 00 05")},
        {3, "FT1000 ROM 1-5", SplitB, 0, hx("00 00 00 01 01")},
        {3, "FT1000 ROM 1-5", SplitA, 0, hx("00 00 00 00 01 00 00 00 00 05")},
        // FTdx9000 and FT-450 name the transmit VFO with FT0/FT1.
        {21, "FTdx9000", SplitB, 0, "FR0;FT1;"},
        {21, "FTdx9000", EndSplit, 0, "FR0;FT0;"},
        {21, "FTdx9000", SplitFreq, 1403000, "FB14030000;FR0;FT1;FR2;"},
        {21, "FT450", SplitB, 0, "FT1;"},
        {21, "FT450", EndSplit, 0, "FT0;"},
        {21, "FT450", SplitFreq, 1403000, "FB14030000;FR0;FT1;FR2;"},
        // The FT-950/FT-2000/FTdx5000 class sets it with FT2/FT3.
        {21, "FT950", SplitB, 0, "FR0;FT3;"},
        {21, "FT2000", EndSplit, 0, "FR0;FT2;"},
        {21, "FT2000", SplitFreq, 1403000, "FB14030000;FR0;FT3;FR2;"},
        // TS-440S: FB for VFO B, SP for split.
        {14, "TS-440s", SplitFreq, 1403000, "FB00014030000;SP1;"},
        {14, "TS-440s", SplitFreqOnly, 1403000, "FB00014030000;"},
        {14, "TS-440s", EndSplit, 0, "SP0;"},
        {14, "TS-440s", SplitB, 0, "SP1;"},
        {14, "TS-440s", SplitA, 0, "SP0;"},
        // The FT-847 has no split by CAT; the FT-817/857/897 have.
        {13, "FT847", SplitFreq, 1403000, {}},
        {13, "FT847", EndSplit, 0, {}},
        {13, "FT847", SplitB, 0, {}},
        {13, "FT817/57/97", SplitB, 0, hx("00 00 00 00 02")},
        {13, "FT817/57/97", EndSplit, 0, hx("00 00 00 00 82")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.model) + " op " + std::to_string(c.op));
        const RigContext r = rig(c.family, c.model);
        QList<CatWrite> writes;
        switch (c.op) {
        case SplitFreq:
            // For the early FT-1000 the expected order is 05 with 01 to select VFO B, 0A to tune
            // it, 05 with 00 to go back to VFO A, and last 01 with 01 to turn split on.
            writes = splitFrequencyCommands(r, c.frequency, false, false, false);
            break;
        case SplitFreqOnly:
            writes = splitFrequencyCommands(r, c.frequency, true, false, false);
            break;
        case EndSplit:
            writes = endSplitCommands(r, false);
            break;
        case SplitB:
            writes = setSplitCommands(r, QStringLiteral("B"));
            break;
        case SplitA:
            writes = setSplitCommands(r, QStringLiteral("A"));
            break;
        }
        QByteArray got;
        for (const auto &w : writes)
            got += w.bytes;
        EXPECT_EQ(got, c.expected);
    }
    // Has to agree with the rows above, where the FT847 gets no split bytes. Both models are
    // family 13, so the name alone tells them apart.
    EXPECT_FALSE(splitAvailable(rig(13, "FT847")));
    EXPECT_TRUE(splitAvailable(rig(13, "FT817/57/97")));
}

// The DX-SR8's list: 00 USB, 01 LSB, 02 CW-U, 03 CW-L, 04 AM, 05 FM.
TEST(CatCommands, DxSr8ModesBothWays)
{
    // Each code is sent and read back within one pass, so the command table and the reply table
    // cannot drift apart unnoticed.
    struct Case
    {
        const char *mode;
        const char *digits;
    } cases[] = {{"usb", "00"}, {"lsb", "01"}, {"cw", "02"},
                 {"cwr", "03"}, {"am", "04"},  {"fm", "05"}};
    const RigContext r = rig(27, "DX-SR8");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        ModeSettings settings;
        // Fixed to the upper side so that "cw" has one meaning here, code 02, and "cwr" the other,
        // 03.
        settings.cwSideband = QStringLiteral("usb");
        const ModeCommand m = modeCommand(r, QString::fromLatin1(c.mode), settings);
        ASSERT_EQ(m.writes.size(), 1);
        EXPECT_EQ(m.writes.first().bytes, QByteArray("AL~RW_RFM") + c.digits + "\r\n");
        // The mode stands from the 12th character of the 15-byte answer.
        const RigReading reading =
            parseSplitStatusReply(r, QByteArray("AL~RR_RFM__") + c.digits + "\r\n");
        // Stops the test before the next line dereferences the optional, which is undefined
        // behaviour when it is empty.
        ASSERT_TRUE(reading.modeCode);
        EXPECT_EQ(decodeRigMode(r, *reading.modeCode, {}, 0), QString::fromLatin1(c.mode));
    }
}

TEST(CatCommands, BandwidthCommands)
{
    // Handed to each call by reference and filled in by the codec, so the order of the checks
    // below matters.
    QString choices;
    auto one = [&](int family, const char *model, const char *word, int mode) {
        QByteArray out;
        for (const auto &w :
             bandwidthCommands(rig(family, model, 0x5C), QString::fromLatin1(word), mode, choices))
            out += w.bytes;
        return out;
    };
    EXPECT_EQ(one(9, "TS-2000", "wide", 1), QByteArray("SH0260;FW0000;"));
    EXPECT_EQ(one(9, "TS-2000", "narrow", 2), QByteArray("FW0040;"));
    EXPECT_EQ(one(9, "TS-2000", "wide", 3), QByteArray());
    EXPECT_EQ(one(7, "IC7300", "wide", 2), QByteArray());
    EXPECT_EQ(one(7, "IC7300", "wide", 12), hx("FE FE 5C E0 06 03 01 FD"));
    EXPECT_EQ(one(10, "IC756PRO, II, III", "wide", 0), hx("FE FE 5C E0 06 00 01 FD"));
    EXPECT_EQ(choices, QStringLiteral("2121"));
    // An empty text gets the radio's own defaults, "2121" for the Icom and "1212" for the K3.
    // Without this line the K3 would find the Icom's digits in place.
    choices.clear();
    // K22; switches the Elecraft's extended commands on and K20; switches them off again, so the
    // filter command has to stand between the two.
    EXPECT_EQ(one(8, "K3", "wide", 1), QByteArray("K22;FW00002;K20;"));
    EXPECT_EQ(choices, QStringLiteral("1212"));
    // Mode 12 reads the first two digits, narrow before wide: from "3412" it takes 4 for wide and
    // 3 for narrow.
    choices = QStringLiteral("3412");
    EXPECT_EQ(one(8, "K3", "wide", 12), QByteArray("K22;FW00004;K20;"));
    EXPECT_EQ(one(8, "K3", "narrow", 12), QByteArray("K22;FW00003;K20;"));
}

// Every family's filter commands for the main and the sub receiver, with
// the trace line each write carries.
TEST(CatCommands, BandwidthCommandsOfEveryFamily)
{
    // Main rows go through bandwidthCommands and Sub rows through bandwidthBCommands, which takes
    // no filter choices. The two can differ for one radio: the FT950 has filter commands for the
    // main receiver and none for the sub receiver.
    enum Receiver { Main, Sub };
    struct Case
    {
        Receiver receiver;
        int family;
        const char *model;
        const char *word;
        // The mode can leave a radio without a filter command: the IC756PRO gets bytes for modes
        // 0, 1 and 12 and none for mode 3.
        int mode;
        QByteArray expected;
        // Has the caller's word as it was given: "WIDE" stays in capitals, and the FT950's empty
        // word leaves a blank at the end. The spacing of the first part differs between families,
        // "SetBandwidth" or "Set Bandwidth".
        const char *label;
        // Counted apart because the bytes are joined before they are compared: the TS-870 sends SH
        // and FW as two writes, the FT950 its two NA commands as one.
        int writes;
    } cases[] = {
        {Main, 1, "FT1000mp", "wide", 3, hx("01 00 00 00 8C"), "SetBandwidth wide", 1},
        {Main, 2, "FT1000D", "narrow", 0, hx("01 00 00 02 8C"), "SetBandwidth narrow", 1},
        {Main, 3, "FT1000 ROM 1-5", "narrow", 2, hx("01 00 00 02 8C"), "SetBandwidth narrow", 1},
        {Main, 4, "FT747GX", "wide", 1, hx("01 00 00 02 0C"), "Set Bandwidth wide", 1},
        {Main, 4, "FT747GX", "narrow", 4, hx("01 00 00 03 0C"), "Set Bandwidth narrow", 1},
        {Main, 17, "FT920", "wide", 0, hx("00 00 00 00 8C"), "Set Bandwidth wide", 1},
        {Main, 17, "FT920", "narrow", 5, hx("02 00 00 02 8C"), "Set Bandwidth narrow", 1},
        {Main, 6, "TS-870", "narrow", 0, "SH0180;FW0060;", "Set Bandwidth narrow", 2},
        {Main, 14, "TS-440s", "wide", 12, "FW0200;", "Set Bandwidth wide", 1},
        {Main, 14, "TS-440s", "narrow", 3, {}, "", 0},
        {Main, 16, "IC781", "narrow", 12, hx("FE FE 5C E0 06 03 02 FD"), "Set Bandwidth narrow", 1},
        {Main, 16, "IC781", "wide", 2, {}, "", 0},
        {Main, 8, "K3", "wide", 3, {}, "", 0},
        {Main, 10, "IC756PRO, II, III", "narrow", 1, hx("FE FE 5C E0 06 01 02 FD"),
         "Set Bandwidth narrow", 1},
        {Main, 10, "IC756PRO, II, III", "wide", 12, hx("FE FE 5C E0 06 03 01 FD"),
         "Set Bandwidth wide", 1},
        {Main, 10, "IC756PRO, II, III", "wide", 3, {}, "", 0},
        {Main, 10, "IC7800", "wide", 1, {}, "", 0},
        {Main, 21, "FT950", "wide", 3, "NA00;NA10;", "Set Bandwidth wide", 1},
        {Main, 21, "FT950", "", 0, "NA01;NA11;", "Set Bandwidth ", 1},
        {Main, 23, "Orion", "narrow", 4, "*RMF1200\r*RSF1200\r", "Set Bandwidth narrow", 1},
        {Main, 23, "Orion", "wide", 4, "*RMF6000\r*RSF6000\r", "Set Bandwidth wide", 1},
        {Main, 5, "FT757GX, II", "wide", 0, {}, "", 0},
        {Main, 13, "FT817/57/97", "wide", 0, {}, "", 0},
        {Main, 22, "TS-570", "wide", 0, {}, "", 0},
        {Main, 25, "PowerSDR", "wide", 0, {}, "", 0},
        {Main, 26, "Omni VII", "wide", 0, {}, "", 0},
        {Main, 12, "IC751", "wide", 12, {}, "", 0},
        {Sub, 1, "FT1000mp", "wide", 0, hx("00 00 00 00 8C"), "SetBandwidthB wide", 1},
        {Sub, 1, "FT1000mp", "narrow", 0, hx("00 00 00 02 8C"), "SetBandwidthB narrow", 1},
        {Sub, 2, "FT1000D", "wide", 3, hx("00 00 00 80 8C"), "SetBandwidthB wide", 1},
        {Sub, 3, "FT1000 ROM 1-5", "narrow", 3, hx("00 00 00 82 8C"), "SetBandwidthB narrow", 1},
        {Sub, 17, "FT920", "wide", 0, hx("80 00 00 80 8C"), "SetBandwidthB wide", 1},
        {Sub, 17, "FT920", "narrow", 0, hx("82 00 00 82 8C"), "SetBandwidthB narrow", 1},
        {Sub, 4, "FT747GX", "wide", 0, {}, "", 0},
        {Sub, 6, "TS-870", "wide", 0, "FW0;", "SetBandwidthB wide", 1},
        {Sub, 6, "TS-870", "WIDE", 1, "FW60;", "SetBandwidthB WIDE", 1},
        {Sub, 9, "TS-2000", "wide", 2, "FW100;", "SetBandwidthB wide", 1},
        {Sub, 14, "TS-440s", "narrow", 12, "FW40;", "SetBandwidthB narrow", 1},
        {Sub, 9, "TS-2000", "wide", 3, {}, "", 0},
        {Sub, 8, "K3", "wide", 12, "K22;FW00001;K20;", "Set BandwidthB wide", 1},
        {Sub, 8, "K3", "narrow", 0, "K22;FW00002;K20;", "Set BandwidthB narrow", 1},
        {Sub, 8, "K3", "narrow", 4, {}, "", 0},
        {Sub, 10, "IC756PRO, II, III", "wide", 0, {}, "", 0},
        {Sub, 21, "FT950", "wide", 0, {}, "", 0},
        {Sub, 23, "Orion", "wide", 0, {}, "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.receiver == Main ? "main " : "sub ") + c.model + " " + c.word +
                     " mode " + std::to_string(c.mode));
        // Set afresh for each row, since the codec may change it and no row should depend on the
        // one before.
        QString choices = QStringLiteral("2121");
        const RigContext r = rig(c.family, c.model, 0x5C);
        const QString word = QString::fromLatin1(c.word);
        const QList<CatWrite> writes = c.receiver == Main
                                           ? bandwidthCommands(r, word, c.mode, choices)
                                           : bandwidthBCommands(r, word, c.mode);
        QByteArray got;
        for (const CatWrite &w : writes) {
            got += w.bytes;
            // A row without writes checks no label at all; the count after the loop is what
            // catches a write that is missing.
            EXPECT_EQ(w.label, QString::fromLatin1(c.label));
        }
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(writes.size(), c.writes);
    }
}

TEST(CatCommands, OperatorsRawCommands)
{
    // Text outside the angle brackets goes out as it stands, while two hex digits inside them
    // become one byte, in either letter case: <3B> is ";".
    EXPECT_EQ(decodeRadioCommand(QStringLiteral("FA<3B>")), QByteArray("FA;"));
    EXPECT_EQ(decodeRadioCommand(QStringLiteral("<FE><fe><5E><E0><03><FD>")),
              hx("FE FE 5E E0 03 FD"));
    EXPECT_EQ(decodeRadioCommand(QStringLiteral("IF;")), QByteArray("IF;"));
    // The whole command is refused, not sent in part: GG is not hex, and 100 does not fit into one
    // byte.
    EXPECT_FALSE(decodeRadioCommand(QStringLiteral("<GG>")));
    EXPECT_FALSE(decodeRadioCommand(QStringLiteral("<100>")));
}

// Reply parsers.

TEST(CatReplies, FrequencyReplies)
{
    // The FT1000mp counts in steps of 0.625 Hz, highest byte first: 01 5B E6 80 is 22800000, and
    // 22800000 times 0.625 is 14250000 Hz. The value starts at the second byte of the answer.
    QByteArray ft1000mp(32, '\0');
    ft1000mp.replace(1, 4, hx("01 5B E6 80"));
    struct Case
    {
        int family;
        const char *model;
        quint8 address;
        QByteArray reply;
        // A usable reply can still give 0: the TS-870 answer with ten digits where eleven belong
        // is accepted but yields no frequency.
        bool usable;
        // Rounded to 10 Hz with halves going to even: 14250005 Hz gives 1425000 and 14250015 Hz
        // gives 1425002.
        qint32 frequency;
    } cases[] = {
        {6, "TS-870", 0, "FA00014250000;", true, 1425000},
        {6, "TS-870", 0, "FA00014250005;", true, 1425000},
        {6, "TS-870", 0, "FA00014250015;", true, 1425002},
        {6, "TS-870", 0, "FA0014250000;", true, 0},
        {9, "TS-2000", 0, "FA00144200000;", true, 14420000},
        {1, "FT1000mp", 0, ft1000mp, true, 1425000},
        {1, "FT1000mp", 0, ft1000mp.left(31), false, 0},
        {10, "IC756PRO, II, III", 0x5C, hx("FE FE E0 5C 03 00 00 25 14 00 FD"), true, 1425000},
        {10, "IC756PRO, II, III", 0x5C, hx("FE FE E0 5C FB FD"), false, 0},
        {13, "FT847", 0, hx("01 42 50 00 02"), true, 1425000},
        {21, "FT950", 0, "FA14250000;", true, 1425000},
        {21, "FT991", 0, "FA014250000;", true, 1425000},
        {25, "PowerSDR", 0, "ZZFA00014250000;", true, 1425000},
        {23, "Orion", 0, "@AF14250000\r", true, 1425000},
        {26, "Omni VII", 0, QByteArray("A") + hx("00 D9 70 10") + '\r', true, 1425000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.reply.toHex(' ').toStdString());
        const RigReading r = parseFrequencyReply(rig(c.family, c.model, c.address), c.reply);
        EXPECT_EQ(r.usable, c.usable);
        // For a refused reply, such as the bare Icom acknowledgement, the frequency is left open,
        // so callers must look at usable first.
        if (c.usable) {
            EXPECT_EQ(r.frequency, c.frequency);
        }
    }
    // The fifth byte of the answer is the mode, so one query yields both frequency and mode.
    const RigReading ft847 = parseFrequencyReply(rig(13, "FT847"), hx("01 42 50 00 02"));
    EXPECT_EQ(ft847.modeCode, 2);
}

TEST(CatReplies, StatusSplitAndModeReplies)
{
    // A TS-2000 information answer: USB, split on.
    RigReading r =
        parseSplitStatusReply(rig(9, "TS-2000"), "IF00014250000     +000000000020010000;");
    EXPECT_EQ(r.modeCode, 1);
    EXPECT_EQ(r.splitState, 1);
    // Too short to hold a mode. The code stays empty and does not become 0, because 0 is itself a
    // mode code.
    EXPECT_FALSE(parseSplitStatusReply(rig(9, "TS-2000"), "IF;").modeCode);

    EXPECT_EQ(parseStatusReply(rig(9, "TS-2000"), "FB00014030000;").splitFrequency, 1403000);
    EXPECT_EQ(parseStatusReply(rig(7, "IC7300", 0x94), hx("FE FE E0 94 04 03 01 FD")).modeCode, 2);
    EXPECT_EQ(parseStatusReply(rig(7, "IC7300", 0x94), hx("FE FE E0 94 04 01 01 FD")).modeCode, 1);
    EXPECT_FALSE(parseStatusReply(rig(7, "IC7300", 0x94), hx("FE FE E0 94 FB FD")).usable);
    EXPECT_EQ(parseStatusReply(rig(1, "FT1000mp"), hx("01 00 00 00 00 00")).splitState, 1);
    // Six status bytes are needed, so the same answer with one byte fewer is refused and no split
    // state is taken from it.
    EXPECT_FALSE(parseStatusReply(rig(1, "FT1000mp"), hx("01 00 00 00 00")).usable);
    EXPECT_EQ(parseSplitStatusReply(rig(8, "K3"), "FT1;").splitState, 1);
    // The parsers bring the radios' own numbers to shared codes: CW is 3 on the K3, the FT950 and
    // the IC7300, and reads as 2 for each of them. USB is 0 on the Orion and 01 on the IC7300, and
    // reads as 1.
    EXPECT_EQ(parseModeReply(rig(8, "K3"), "MD3;").modeCode, 2);
    EXPECT_EQ(parseModeReply(rig(21, "FT950"), "MD03;").modeCode, 2);
    // The two Orion answers differ in the last letter alone, so that letter decides: B means split
    // on, A split off.
    EXPECT_EQ(parseSplitStatusReply(rig(23, "Orion"), "@KVAAB\r").splitState, 1);
    EXPECT_EQ(parseSplitStatusReply(rig(23, "Orion"), "@KVAAA\r").splitState, 0);
    EXPECT_EQ(parseModeReply(rig(23, "Orion"), "@RMM0\r").modeCode, 1);
}

// A reply that holds a mode value reads it, also one its table does not
// list (no code then: the engine keeps the code read last); the character
// after "FT" or "MD" is read as a number, so a letter reads as 0.
TEST(CatReplies, ModeValuesReadWithOrWithoutAName)
{
    enum Stage { Status, Split, Mode };
    const struct
    {
        int family;
        const char *model;
        Stage stage;
        QByteArray reply;
        // Tells whether the reply held a mode value, while code tells whether the value has an
        // entry. The IC7300's 09 is read but has no code; the K3's "?;" has neither.
        bool read;
        std::optional<int> code;
        // In "FT;" the character read as a number is the ";" itself, which counts as 0, so split
        // is off and not unknown. "?;" leaves the state empty.
        std::optional<int> split;
    } cases[] = {
        {7, "IC7300", Status, hx("FE FE E0 94 04 12 01 FD"), true, 18, {}},
        {7, "IC7300", Status, hx("FE FE E0 94 04 09 01 FD"), true, {}, {}},
        {9, "TS-2000", Split, "IF00014250000     +000000000020010000;", true, 1, 1},
        {9, "TS-2000", Split, "IF;", false, {}, {}},
        {8, "K3", Mode, "MD3;", true, 2, {}},
        {8, "K3", Mode, "MDA;", true, 0, {}},
        {8, "K3", Mode, "?;", false, {}, {}},
        {8, "K3", Split, "FT1;", false, {}, 1},
        {8, "K3", Split, "FT;", false, {}, 0},
        {8, "K3", Split, "?;", false, {}, {}},
        {21, "FT950", Split, "FTx;", false, {}, 0},
        {21, "FT950", Mode, "MD0A;", true, 0, {}},
        {21, "FT950", Mode, "MD0;", false, {}, {}},
        {25, "PowerSDR", Split, "ZZIF00000000000000000000000000001001000;", true, 1, 1},
        {25, "PowerSDR", Split, "ZZIF00000000000000000000000000042000000;", true, {}, 0},
        {23, "Orion", Mode, "@RMM9\r", true, {}, {}},
        {26, "Omni VII", Mode, "M88\r", true, {}, {}},
        {26, "Omni VII", Mode, "M11\r", true, 1, {}},
        {27, "DX-SR8", Split, "AL~RR_RFM__09\r\n", true, {}, {}},
        {27, "DX-SR8", Split, "AL~RR_RFM__04\r\n", true, 4, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.reply.toHex(' ').toStdString());
        const RigContext r = rig(c.family, c.model, 0x94);
        const RigReading reading = c.stage == Status  ? parseStatusReply(r, c.reply)
                                   : c.stage == Split ? parseSplitStatusReply(r, c.reply)
                                                      : parseModeReply(r, c.reply);
        // The code and the split state are compared as optionals, so nothing and 0 are different
        // results: the K3's "MDA;" must give 0 and its "?;" nothing.
        EXPECT_EQ(reading.modeRead, c.read);
        EXPECT_EQ(reading.modeCode, c.code);
        EXPECT_EQ(reading.splitState, c.split);
    }
}

TEST(CatReplies, ModeNames)
{
    EXPECT_EQ(decodeRigMode(rig(9, "TS-2000"), 12, {}, 0), QStringLiteral("cwr"));
    // For the FT950, code 2 says CW but not the side. The third argument settles it: "lsb" makes
    // it "cwr" and "usb" makes it "cw".
    EXPECT_EQ(decodeRigMode(rig(21, "FT950"), 2, QStringLiteral("lsb"), 0), QStringLiteral("cwr"));
    EXPECT_EQ(decodeRigMode(rig(21, "FT950"), 2, QStringLiteral("usb"), 0), QStringLiteral("cw"));
    EXPECT_EQ(decodeRigMode(rig(7, "IC7300"), 17, {}, 0), QStringLiteral("dv"));
    // With the K2 the frequency decides: the same code 2 is "cwr" at 14 MHz and "cw" at 21 MHz.
    // The plain K3 check below gets "cw" with a frequency of 0.
    EXPECT_EQ(decodeRigMode(rig(8, "K2"), 2, {}, 1400000), QStringLiteral("cwr"));
    EXPECT_EQ(decodeRigMode(rig(8, "K2"), 2, {}, 2100000), QStringLiteral("cw"));
    EXPECT_EQ(decodeRigMode(rig(8, "K3"), 2, {}, 0), QStringLiteral("cw"));
    EXPECT_EQ(decodeRigMode(rig(13, "FT847"), 8, {}, 0), QStringLiteral("fm"));
    EXPECT_EQ(decodeRigMode(rig(25, "PowerSDR"), 4, {}, 0), QStringLiteral("cwr"));
    EXPECT_EQ(decodeRigMode(rig(27, "DX-SR8"), 0, {}, 0), QStringLiteral("usb"));
    EXPECT_EQ(decodeRigMode(rig(9, "TS-2000"), 42, {}, 0), QString());
}

TEST(CatReplies, SomeRadiosTraceTheirRawFrequencyReply)
{
    const struct
    {
        int family;
        const char *model;
        // Each byte is two hex digits followed by a bar, so a bar ends the line too. Empty for the
        // radios that write no such line.
        const char *trace;
    } raw[] = {{2, "FT1000D", "FT1000D freq read: 01|02|"},
               {13, "FT847", "847 get freq data: 01|02|"},
               {15, "FT100D", "FT100 get freq data: 01|02|"},
               {17, "FT920", "FT920 get freq data: 01|02|"},
               {26, "Omni VII", "Omni VII VFO A: 01|02|"},
               {1, "FT1000mp", ""},
               {23, "Orion", ""},
               {9, "TS-2000", ""}};
    for (const auto &t : raw)
        EXPECT_EQ(rig(t.family, t.model).protocol().frequencyReplyTrace(hx("01 02")),
                  QLatin1String(t.trace))
            << t.model;
}

// The trace lines of the read cycle's later replies, by family.
TEST(CatReplies, StatusSplitAndModeRepliesTraceInTheirFamilysWords)
{
    using S = PollStage;
    const struct
    {
        int family;
        const char *model;
        S stage;
        QByteArray reply;
        // The whole list is compared, so the number and order of the lines count. Some numbers
        // appear in decimal: the Icom split byte 11 is hex and is traced as 17.
        QStringList lines;
    } cases[] = {
        {1,
         "FT1000mp",
         S::Status,
         hx("01 00 00 00 00 00"),
         {"Got Status: 01|00|00|00|00|00|", "Got split: 1"}},
        {9, "TS-2000", S::SplitStatus, "IF00014025000     +0000000000200100000;", {"Got split: 1"}},
        {8, "K3", S::SplitStatus, "FT0;", {"Got split: 0"}},
        {7, "IC7300", S::Status, hx("FE FE E0 94 04 03 01 FD"), {"Icom raw mode 3"}},
        {10, "IC7800", S::SplitStatus, hx("FE FE E0 6A 0F 11 FD"), {"Icom split 17"}},
        {23, "Orion", S::Status, "@BF14030000\r", {"Split freq data: @BF14030000\r"}},
        {23, "Orion", S::SplitStatus, "@KVAAB\r", {"VFO Status: @KVAAB\r", "Split ON"}},
        {23, "Orion", S::Mode, "@RMM2\r", {"Orion mode: @RMM2\r"}},
        {26, "Omni VII", S::SplitStatus, "N0\r", {"Omni VII VFO status: N0\r", "Split OFF"}},
        {26, "Omni VII", S::Mode, "M33\r", {"Omni VII mode: M33\r"}},
        {27, "DX-SR8", S::Status, "AL~RR_TXF014030000\r\n", {"Split freq: 4030000\r\n"}},
        {27, "DX-SR8", S::Mode, "AL~SR_SPL01\r\n", {"Split status: \r\n"}},
        {25, "PowerSDR", S::SplitStatus, "ZZIF00014025000000000000000000010001000;", {}},
    };
    for (const auto &c : cases) {
        const RigContext r = rig(c.family, c.model, 0x94);
        // The trace is built from the raw reply and from what the parser made of it, so a change
        // in a parser can show up in this test as well.
        const RigReading reading = c.stage == S::Status        ? parseStatusReply(r, c.reply)
                                   : c.stage == S::SplitStatus ? parseSplitStatusReply(r, c.reply)
                                                               : parseModeReply(r, c.reply);
        EXPECT_EQ(r.protocol().replyTrace(c.stage, c.reply, reading), c.lines)
            << c.model << " " << c.reply.toStdString();
    }
    // The K3's and the K2's CW decoding.
    EXPECT_EQ(rig(8, "K3").protocol().modeDecodeTrace(rig(8, "K3"), 2, "cw"),
              (QStringList{"Getting mode: K3", "K3/KX3/VP found, set mode = cw"}));
    EXPECT_EQ(rig(8, "K2").protocol().modeDecodeTrace(rig(8, "K2"), 12, "cw"),
              (QStringList{"K2 found, set mode = cw"}));
    EXPECT_TRUE(rig(9, "TS-2000").protocol().modeDecodeTrace(rig(9, "TS-2000"), 2, "cw").isEmpty());
}

TEST(CatCommands, SplitFrequencyCommandsAreTracedAsTheRigGetsThem)
{
    const struct
    {
        int family;
        const char *model;
        // With onlyFrequency nothing is switched, so there is no line. With dualRx the TS-2000's
        // VFOs change places, from FR0 and FT1 to FR1 and FT0.
        bool onlyFrequency, dualRx;
        const char *trace;
    } cases[] = {
        {9, "TS-2000", false, false, "Set split freq: FR0 and FT1 written to rig."},
        {9, "TS-2000", false, true, "Set split freq: FR1 and FT0 written to rig."},
        {9, "TS-2000", true, false, ""},
        {8, "K3", false, false, ""},
        {21, "FT950", false, false, "Set split freq: FR0 and FT3 written to rig."},
        // The FT2000 transmits on VFO B by FT3.
        {21, "FT2000", false, false, "Set split freq: FR0 and FT3 written to rig."},
        {21, "FT450", false, false, "Set split freq: FR0 and FT1 written to rig."},
        {21, "FT2000", false, true, "Set split freq: FR2 and FT1 (FT3 for 5000) written to rig."},
        {1, "FT1000mp", false, false, ""},
    };
    for (const auto &c : cases) {
        const RigContext r = rig(c.family, c.model);
        EXPECT_EQ(r.protocol().splitTrace(r, c.onlyFrequency, c.dualRx), QLatin1String(c.trace))
            << c.model;
    }
}

TEST(CatReplies, SignalMeterReplies)
{
    // The two bytes 01 23 are packed decimal and read as 123; taken as a binary number they would
    // be 291.
    EXPECT_EQ(parseSMeterReply(rig(7, "IC7300", 0x94), 63, hx("FE FE E0 94 15 02 01 23 FD")), 123);
    // A raw 15 is scaled by radio: the K3 and the FT-817 make 250 of it and the TS-2000 125, while
    // the FT950's 123 stays as it is.
    EXPECT_EQ(parseSMeterReply(rig(8, "K3"), 55, "SM0015;"), 250);
    EXPECT_EQ(parseSMeterReply(rig(9, "TS-2000"), 13, "SM00015;"), 125);
    EXPECT_EQ(parseSMeterReply(rig(21, "FT950"), 43, "SM0123;"), 123);
    EXPECT_EQ(parseSMeterReply(rig(13, "FT817/57/97"), 31, hx("0F")), 250);
    EXPECT_EQ(parseSMeterReply(rig(1, "FT1000mp"), 1, hx("80 00 00 00 F7")), 128);
    EXPECT_FALSE(parseSMeterReply(rig(9, "TS-2000"), 13, "garbage"));

    // Each family's trace of a reading.
    const struct
    {
        int family;
        const char *model;
        QByteArray reply;
        // Compared letter for letter, spelling included, so a changed wording in the codec has to
        // be changed here too.
        QStringList lines;
    } traces[] = {
        {1, "FT1000mp", hx("80"), {"Got Signal Strength: 128"}},
        {4, "FT747GX", hx("05"), {}},
        {8, "K3", "SM0015;", {"Got Signal Strength: 250"}},
        {9, "TS-2000", "SM00015;", {"S-meter: 125"}},
        {13, "FT817/57/97", hx("0F"), {"S-meter: 250"}},
        {21, "FT950", "SM0123;", {"S-meter: 123"}},
        {7,
         "IC7300",
         hx("FE FE E0 94 15 02 01 23 FD"),
         {"ICOM s-meter says FE|FE|E0|94|15|02|01|23|FD| which is 123"}},
        {26, "Omni VII", "S1234\r", {"Omni VII s-meter: S1234\r", "Got Signal Stremgth: 270"}},
    };
    for (const auto &t : traces) {
        const RigContext r = rig(t.family, t.model, 0x94);
        // The parsed value is dereferenced without a check, so each reply in this table has to be
        // one that parses.
        EXPECT_EQ(r.protocol().sMeterTrace(r, t.reply, *parseSMeterReply(r, 31, t.reply)), t.lines)
            << t.model;
    }
}

// A garbled meter answer too large for a reading gives 0, not a value
// wrapped round to a negative one.
TEST(CatReplies, AMeterAnswerBeyondSixteenBitsReadsAsZero)
{
    const struct
    {
        int family;
        const char *model;
        QByteArray reply;
        // 32767 is the largest signed 16-bit number and still passes. 4294967301 is 2 to the power
        // of 32 plus 5, which would read as 5 if it were cut to 32 bits. The Orion's number is
        // scaled up before the limit applies: 19660 becomes 32767, and 20000 is already too large.
        int expected;
    } cases[] = {
        {21, "FT950", "SM032767;", 32767},  {21, "FT950", "SM040000;", 0},
        {21, "FT950", "SM04294967301;", 0}, {20, "DX-77", "AL340000\r", 0},
        {20, "DX-77", "AL300120\r", 120},   {23, "Orion", "@SRM19660", 32767},
        {23, "Orion", "@SRM20000", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.reply.toStdString());
        EXPECT_EQ(parseSMeterReply(rig(c.family, c.model), 1, c.reply), c.expected);
    }
}

TEST(CatReplies, NonsenseNeverCrashesAParser)
{
    // A fixed seed gives the same junk on each run, so a failure can be repeated.
    quint32 seed = 12345;
    for (int family = 1; family <= 28; ++family) {
        const RigContext r = rig(family, "Model", 0x94);
        for (int n = 0; n < 200; ++n) {
            QByteArray junk;
            // Lengths run from 0 to 39, five times each over the 200 rounds, so empty and
            // cut-short replies are both covered.
            const int size = n % 40;
            for (int i = 0; i < size; ++i) {
                // The unsigned product wraps round, which is well defined. The byte is taken from
                // bits 16 to 23 because the low bits of such a generator repeat after a short
                // while.
                seed = seed * 1103515245 + 12345;
                junk += char(seed >> 16);
            }
            parseFrequencyReply(r, junk);
            parseStatusReply(r, junk);
            parseSplitStatusReply(r, junk);
            parseModeReply(r, junk);
            parseSMeterReply(r, 1, junk);
            identifiesRig(r, junk);
        }
    }
    // The results above are thrown away on purpose of the check itself: it passes when no parser
    // has brought the program down.
    SUCCEED();
}

TEST(CatBytes, NumbersAndRounding)
{
    EXPECT_EQ(hertzToUnits(7000005), 700000);
    EXPECT_EQ(hertzToUnits(7000015), 700002);
    EXPECT_EQ(hertzToUnits(14250006), 1425001);
    // Leading blanks are skipped and reading stops at the first character that is no digit. Text
    // without a number gives 0, so the caller cannot tell it from a real 0.
    EXPECT_EQ(leadingNumber(" 123;"), 123);
    EXPECT_EQ(leadingNumber("abc"), 0);
    EXPECT_EQ(leadingNumber(""), 0);
    EXPECT_EQ(unpackBcd(0x42), 42);
    // The low half of 4A is above 9 and so no decimal digit; -1 cannot be mistaken for one of the
    // values 0 to 99.
    EXPECT_EQ(unpackBcd(0x4A), -1);
}

TEST(PegasusFiles, RequestTextAndStateFile)
{
    EXPECT_EQ(pegasusFrequencyText(1402500), QStringLiteral("14.025000"));
    EXPECT_EQ(pegasusFrequencyText(700000), QStringLiteral("7.000000"));
    // Below 1 MHz no zero stands before the point: 47500 units are 475 kHz.
    EXPECT_EQ(pegasusFrequencyText(47500), QStringLiteral(".475000"));
    EXPECT_EQ(pegasusRequestText(1402500, QStringLiteral("usb"), 0, false),
              QStringLiteral("14.025000\r\nusb\r\n"));
    // With split on, a second pair of lines follows, holding the split frequency and the same mode
    // again.
    EXPECT_EQ(pegasusRequestText(1402500, QStringLiteral("usb"), 1403000, true),
              QStringLiteral("14.025000\r\nusb\r\n14.030000\r\nusb\r\n"));
    EXPECT_TRUE(pegasusRequestText(0, QStringLiteral("usb"), 0, false).isEmpty());

    PegasusState s = parsePegasusState(QStringLiteral("14.025\nusb\n14.030\n"));
    EXPECT_EQ(s.frequency, 1402500);
    EXPECT_EQ(s.mode, QStringLiteral("usb"));
    EXPECT_EQ(s.splitFrequency, 1403000);
    EXPECT_TRUE(s.splitLine);
    s = parsePegasusState(QStringLiteral("14.025\nusb\n\n"));
    EXPECT_EQ(s.splitFrequency, 0);
    EXPECT_FALSE(s.splitLine);
    s = parsePegasusState(QStringLiteral("14.025\nusb\n--\n"));
    EXPECT_EQ(s.splitFrequency, 0);
    // Tells that the third line held something, even if it was no frequency: "--" sets it and
    // leaves the frequency at 0, while the empty line above does not.
    EXPECT_TRUE(s.splitLine);
    s = parsePegasusState(QStringLiteral("14.025"));
    // A single line is an incomplete state, so even its readable frequency is given up.
    EXPECT_EQ(s.frequency, 0);
    // Lines are in MHz; "14025" gives 0 and is not taken as kilohertz.
    EXPECT_EQ(pegasusLineToUnits(QStringLiteral("14025")), 0);
}

TEST(TextCommandPort, AcceptsOnlyAPlainFrequency)
{
    EXPECT_EQ(TextCommandPort::parseRequest("1402500"), 1402500);
    // What follows the number after a blank is passed over, here a mode word and the line end.
    EXPECT_EQ(TextCommandPort::parseRequest("1402500 usb\r\n"), 1402500);
    EXPECT_FALSE(TextCommandPort::parseRequest("-5"));
    EXPECT_FALSE(TextCommandPort::parseRequest("14.025"));
    EXPECT_FALSE(TextCommandPort::parseRequest("abc"));
    EXPECT_FALSE(TextCommandPort::parseRequest("99999999999"));
    EXPECT_FALSE(TextCommandPort::parseRequest(""));
    // A well-formed number can be refused as well: 12 units would be 120 Hz.
    EXPECT_FALSE(TextCommandPort::parseRequest("12"));
}

TEST(CatCommands, DualReceiveAndVfoCopy)
{
    // Looks at the first write and turns an empty list into empty bytes; where having no writes is
    // the point, the checks below call isEmpty on the list.
    auto one = [](const QList<CatWrite> &writes) {
        return writes.isEmpty() ? QByteArray() : writes.first().bytes;
    };
    EXPECT_EQ(one(dualReceiveCommands(rig(21, "FT950"), true)), QByteArray("FR4;"));
    EXPECT_EQ(one(dualReceiveCommands(rig(21, "FT2000"), true)), QByteArray("FR2;"));
    EXPECT_EQ(one(dualReceiveCommands(rig(21, "FT950"), false)), QByteArray("FR0;"));
    EXPECT_EQ(one(dualReceiveCommands(rig(8, "K3 Dual Rx"), true)), QByteArray("SB1;"));
    // Dual receive hangs on the model name: "K3 Dual Rx" gets SB1; and the plain "K3" gets
    // nothing.
    EXPECT_TRUE(dualReceiveCommands(rig(8, "K3"), true).isEmpty());
    EXPECT_EQ(one(dualReceiveCommands(rig(1, "FT1000mp"), true)), hx("00 00 00 01 83"));
    EXPECT_EQ(one(dualReceiveCommands(rig(10, "IC7600", 0x7A), false)), hx("FE FE 7A E0 07 C0 FD"));
    EXPECT_TRUE(dualReceiveCommands(rig(9, "TS-2000"), true).isEmpty());

    EXPECT_EQ(copyAtoBCommand(rig(19, "FT900")).bytes, hx("00 00 00 00 85"));
    EXPECT_EQ(copyAtoBCommand(rig(21, "FT950")).bytes, QByteArray("AB;"));
    // The second argument is a mode command for the sub receiver. It comes back as the command for
    // the dual-receive K3 and is dropped for the plain one.
    EXPECT_EQ(copyAtoBCommand(rig(8, "K3 Dual Rx"), "MD$3;").bytes, QByteArray("MD$3;"));
    EXPECT_TRUE(copyAtoBCommand(rig(8, "K3"), "MD$3;").bytes.isEmpty());
}

TEST(CatCW, K3BufferRepliesAndKeyCommands)
{
    // After "TB" comes one digit for the characters still waiting, 2, then two digits for the
    // length of the decoded text, 05, then the text itself.
    const auto r = parseCWBufferReply("TB205HELLO;");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->waiting, 2);
    EXPECT_EQ(r->decoded, QStringLiteral("HELLO"));
    EXPECT_EQ(parseCWBufferReply("TB")->waiting, 0);
    EXPECT_FALSE(parseCWBufferReply("FA00014025000;"));

    bool more = false;
    QString queue = QStringLiteral("CQ >TEST< DE");
    // The marks > and < are not keyed but become speed commands, KS040; ahead of TEST and KS025;
    // after it. The text after each speed change goes out with KYW.
    EXPECT_EQ(nextK3CWCommand(queue, false, 48, more),
              QByteArray("KY CQ ;KS040;KYWTEST;KS025;KYW DE;"));
    EXPECT_FALSE(more);
    EXPECT_TRUE(queue.isEmpty());

    queue = QStringLiteral("ABCDEFGHIJKLMNO");
    EXPECT_EQ(nextK3CWCommand(queue, false, 48, more), QByteArray("KY ABCDEFGHIJKLMNO;"));
    EXPECT_FALSE(more);
    queue = QStringLiteral("ABCDEFGHIJKLMNOP");
    // One command carries fifteen characters; the sixteenth stays in the queue and more says so.
    EXPECT_EQ(nextK3CWCommand(queue, false, 48, more), QByteArray("KY ABCDEFGHIJKLMNO;"));
    EXPECT_TRUE(more);
    EXPECT_EQ(queue, QStringLiteral("P"));
    queue = QStringLiteral("ABCDEFGHIJKLMNOP");
    // With the second argument true the limit does not apply here, and all sixteen characters go
    // in one command.
    EXPECT_EQ(nextK3CWCommand(queue, true, 48, more), QByteArray("KY ABCDEFGHIJKLMNOP;"));
}

TEST(CatCW, KenwoodKeyCommandsByModel)
{
    struct Case
    {
        const char *queued;
        // Sends the 24 characters of its row in one command. With neither flag set the text is cut
        // after 15, even inside a word: "CQ CQ CQ DE VEL" goes out and "ORIN" stays queued.
        bool remote;
        // Fills the text up with blanks to a fixed width: the row with twenty letters gets four of
        // them before the ";".
        bool ts590;
        QByteArray command;
        const char *left;
    };
    const Case cases[] = {
        {"CQ CQ CQ DE VELORIN TEST K 12345 ABC", false, false, "KY CQ CQ CQ DE VEL;",
         "ORIN TEST K 12345 ABC"},
        {"ABCDEFGHIJKLMNO", false, false, "KY ABCDEFGHIJKLMNO;", ""},
        {"ABCDEFGHIJKLMNOPQRST UVW", false, true, "KY ABCDEFGHIJKLMNOPQRST    ;", " UVW"},
        {" UVW", false, true, "KY UVW                     ;", ""},
        {"ABCDEFGHIJKLMNOPQRST UVW", true, false, "KY ABCDEFGHIJKLMNOPQRST UVW;", ""},
        {"", false, false, "", ""},
        // The message speed marks are not keyed.
        {">5NN< TU ", false, false, "KY 5NN TU ;", ""},
        {"<>", false, false, "", ""},
    };
    for (const Case &c : cases) {
        QString queue = QString::fromLatin1(c.queued);
        // Starts as true, so a call that left it untouched would fail the rows whose queue ends
        // empty.
        bool more = true;
        EXPECT_EQ(nextKenwoodCWCommand(queue, c.remote, c.ts590, more), c.command) << c.queued;
        EXPECT_EQ(queue, QString::fromLatin1(c.left)) << c.queued;
        // The flag and the queue must agree in each row, including "<>", where the marks are used
        // up and no command results.
        EXPECT_EQ(more, !queue.isEmpty()) << c.queued;
    }
}
