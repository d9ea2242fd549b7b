// One table per protocol file: for one model of each family the file serves,
// the bytes of its commands, what its frequency reply reads as and where its
// poll exchange goes next. The catalogue must map each family to that file's
// protocol.
#include <gtest/gtest.h>

#include "rigserver/cat/catprotocol.h"
#include "rigserver/cat/protocols/alinco.h"
#include "rigserver/cat/protocols/bridges.h"
#include "rigserver/cat/protocols/icomciv.h"
#include "rigserver/cat/protocols/kenwood.h"
#include "rigserver/cat/protocols/powersdr.h"
#include "rigserver/cat/protocols/tentec.h"
#include "rigserver/cat/protocols/yaesu5byte.h"
#include "rigserver/cat/protocols/yaesutext.h"
#include "rigserver/tests/hexbytes.h"

using namespace tavrix::cat;
using namespace tavrix::cat::protocols;
using tavrix::testing::hx;

namespace {

// `size` zero bytes with `bytes` from 0-based `at`.
QByteArray block(int size, int at, const QByteArray &bytes)
{
    // The replacement is as long as what it covers, so the size stays as long as `at` plus the
    // length of `bytes` fits within it. block(32, 1, hx("01 5B E6 80")) is one zero byte, those
    // four, then 27 zeros.
    QByteArray out(size, '\0');
    out.replace(at, bytes.size(), bytes);
    return out;
}

// What one model is expected to send and understand. An empty command means that the protocol has
// none of that kind for this model, and drive() checks that it stays empty.
struct Row
{
    // A reference, since drive() compares addresses: the catalogue must return this very object,
    // not an equal one.
    const CatProtocol &protocol;
    int family;
    const char *model;
    // The CI-V address; 0 in the rows of radios that have none.
    quint8 address;
    QByteArray setFrequency; // 14.025 MHz
    QByteArray frequencyQuery;
    // The number of bytes in the reply, or 0 where the query gives no fixed length.
    int queryLength;
    QByteArray transmit;
    QByteArray usb;
    QByteArray frequencyReply; // reads as 14.250 MHz; empty: none to read
    PollStage afterFrequency;
    // What after() returns along with the stage. It may be empty even where the poll goes on: the
    // FT817 row moves to SMeter with no command.
    QByteArray nextQuery;
    QByteArray signalQuery;
};

// Builds the rig from family, model and address as a caller would, then asks the protocol for each
// command in turn. A failed ASSERT returns from this function alone, so the loop in the test still
// runs the remaining rows.
void drive(const Row &row)
{
    SCOPED_TRACE(row.model);
    const RigContext rig{row.family, QString::fromLatin1(row.model), row.address};
    // Checked first, and fatal to the row, because the byte comparisons below mean nothing if the
    // catalogue picks another protocol.
    ASSERT_EQ(&rig.protocol(), &row.protocol) << "family " << row.family;
    const CatProtocol &p = row.protocol;
    // Frequencies are passed in tens of hertz: 1402500 is 14.025 MHz.
    EXPECT_EQ(p.setFrequencyCommand(rig, 1402500), row.setFrequency);
    const FrequencyQuery q = p.frequencyQuery(rig, false);
    EXPECT_EQ(q.command, row.frequencyQuery);
    EXPECT_EQ(q.replyLength, row.queryLength);
    EXPECT_EQ(p.pttCommand(rig, true, {}).bytes, row.transmit);
    ModeSettings settings;
    settings.cwSideband = QStringLiteral("usb");
    const ModeCommand usb = p.modeCommand(rig, QStringLiteral("USB"), settings);
    // first() must not be called on an empty list, so a radio without a mode command is compared
    // as empty bytes.
    EXPECT_EQ(usb.writes.isEmpty() ? QByteArray() : usb.writes.first().bytes, row.usb);
    // Rows without a reply skip the parser; the checks after this block still run for them.
    if (!row.frequencyReply.isEmpty()) {
        const RigReading r = p.parseFrequencyReply(rig, row.frequencyReply);
        EXPECT_TRUE(r.usable);
        EXPECT_EQ(r.frequency, 1425000);
    }
    const NextQuery next = p.after(PollStage::Frequency, rig);
    EXPECT_EQ(int(next.stage), int(row.afterFrequency));
    EXPECT_EQ(next.command, row.nextQuery);
    EXPECT_EQ(p.sMeterQuery(rig).command, row.signalQuery);
}

} // namespace

// Most of these set commands carry the frequency as decimal digits, two to a byte, lowest byte
// first, with the command code last: 01402500 becomes 00 25 40 01 and then 0A. The FT817 row has
// the same digits highest byte first, 01 40 25 00, and then code 01.
TEST(CatProtocolTables, YaesuFiveByte)
{
    using Y = YaesuFiveByteClass;
    // The replies all mean 14.250 MHz but differ in scale and place. 15 BE 68 is 1425000, tens of
    // hertz. 01 5B E6 80 is 22800000, which fits steps of 0.625 Hz. 00 AD F3 40 is 11400000, which
    // fits 1.25 Hz, and 00 D9 70 10 is 14250000, plain hertz. The FT747, FT757 and FT817 rows hold
    // decimal digits instead, and the FT757 has them lowest byte first.
    const Row rows[] = {
        {yaesuFiveByte(Y::Ft1000mp), 1, "FT1000mp", 0, hx("00 25 40 01 0A"), hx("00 00 00 03 10"),
         32, hx("00 00 00 01 0F"), hx("00 00 00 01 0C"), block(32, 1, hx("01 5B E6 80")),
         PollStage::Status, hx("00 00 00 01 FA"), hx("00 00 00 00 F7")},
        {yaesuFiveByte(Y::Ft1000d), 2, "FT1000D", 0, hx("00 25 40 01 0A"), hx("00 00 00 03 10"), 32,
         hx("00 00 00 01 0F"), hx("00 00 00 01 0C"), block(32, 1, hx("15 BE 68")),
         PollStage::Status, hx("00 00 00 00 FA"), hx("00 00 00 00 F7")},
        {yaesuFiveByte(Y::Ft1000EarlyRom),
         3,
         "FT1000 ROM 1-5",
         0,
         hx("00 25 40 01 0A"),
         hx("00 00 00 00 10"),
         1636,
         hx("00 00 00 01 0F"),
         hx("00 00 00 01 0C"),
         block(1636, 24, hx("15 BE 68")),
         PollStage::End,
         {},
         hx("00 00 00 00 F7")},
        {yaesuFiveByte(Y::Ft747),
         4,
         "FT747GX",
         0,
         hx("00 25 40 01 0A"),
         hx("00 00 00 00 10"),
         345,
         {},
         hx("00 00 00 01 0C"),
         block(345, 8, hx("00 14 25 00")),
         PollStage::End,
         {},
         hx("00 00 00 01 10")},
        {yaesuFiveByte(Y::Ft757),
         5,
         "FT757GX, II",
         0,
         hx("00 25 40 01 0A"),
         hx("00 00 00 00 10"),
         75,
         {},
         hx("00 00 00 01 0C"),
         block(75, 10, hx("00 50 42 01")),
         PollStage::End,
         {},
         hx("00 00 00 01 10")},
        {yaesuFiveByte(Y::Ft817),
         13,
         "FT817/57/97",
         0,
         hx("01 40 25 00 01"),
         hx("00 00 00 00 03"),
         5,
         hx("00 00 00 00 08"),
         hx("01 00 00 01 07"),
         hx("01 42 50 00 01"),
         PollStage::SMeter,
         {},
         hx("00 00 00 00 E7")},
        {yaesuFiveByte(Y::Ft100), 15, "FT100D", 0, hx("00 25 40 01 0A"), hx("00 00 00 03 10"), 32,
         hx("00 00 00 01 0F"), hx("00 00 00 01 0C"), block(32, 1, hx("00 AD F3 40")),
         PollStage::Status, hx("00 00 00 01 FA"), hx("00 00 00 00 F7")},
        {yaesuFiveByte(Y::Ft920), 17, "FT920", 0, hx("00 25 40 01 0A"), hx("00 00 00 03 10"), 28,
         hx("00 00 00 01 0F"), hx("00 00 00 01 0C"), block(28, 1, hx("00 D9 70 10")),
         PollStage::Status, hx("00 00 00 01 FA"), hx("00 00 00 00 F7")},
        {yaesuFiveByte(Y::Ft900), 19, "FT900", 0, hx("00 25 40 01 0A"), hx("00 00 00 03 10"), 18,
         hx("00 00 00 01 0F"), hx("00 00 00 01 0C"), block(18, 1, hx("01 5B E6 80")),
         PollStage::Status, hx("00 00 00 01 FA"), hx("00 00 00 00 F7")},
    };
    for (const Row &row : rows)
        drive(row);
    const RigContext ft817{13, QStringLiteral("FT817/57/97"), 0};
    EXPECT_EQ(ft817.protocol().traits().framing, ReplyFraming::Binary);
    // The FT-817's PTT answer is one byte, taken only between exchanges.
    EXPECT_TRUE(ft817.protocol().traits().pttAnswer.onlyWhenIdle);
    EXPECT_EQ(ft817.protocol().traits().pttAnswer.replyLength, 1);
    // The early FT-1000 is written blind, one parked request a tick.
    const RigContext early{3, QStringLiteral("FT1000 ROM 1-5"), 0};
    EXPECT_TRUE(early.protocol().traits().blindPoll);
    EXPECT_EQ(early.protocol().traits().splitDelivery, SplitDelivery::PerTick);
}

// The frequency is sent in hertz, padded to eleven digits: 1402500 tens of hertz becomes
// 00014025000. Query lengths are 0 because these replies end with ';' and are not counted.
TEST(CatProtocolTables, KenwoodAndElecraft)
{
    using K = KenwoodClass;
    // The rows differ mainly in the signal query: "SM0;" for the TS-2000, nothing for the TS-440s
    // and "SM;" for the others.
    const Row rows[] = {
        {kenwood(K::Ts870), 6, "TS-870", 0, "FA00014025000;", "FA;", 0, "TX;", "MD2;",
         "FA00014250000;", PollStage::Status, "FB;", "SM;"},
        {kenwood(K::Ts2000), 9, "TS-2000", 0, "FA00014025000;", "FA;", 0, "TX;", "MD2;",
         "FA00014250000;", PollStage::Status, "FB;", "SM0;"},
        {kenwood(K::Ts440),
         14,
         "TS-440s",
         0,
         "FA00014025000;",
         "FA;",
         0,
         "TX;",
         "MD2;",
         "FA00014250000;",
         PollStage::Status,
         "FB;",
         {}},
        {kenwood(K::Ts570), 22, "TS-570", 0, "FA00014025000;", "FA;", 0, "TX;", "MD2;",
         "FA00014250000;", PollStage::Status, "FB;", "SM;"},
        {kenwood(K::Elecraft), 8, "K3", 0, "FA00014025000;", "FA;", 0, "TX;", "MD2;",
         "FA00014250000;", PollStage::Status, "FB;", "SM;"},
    };
    for (const Row &row : rows)
        drive(row);
    // The K3 and the K2 share family 8 and one protocol object, and the TS-590S shares family 9
    // with the TS-2000. What differs within a family hangs on the model text, which is why the
    // calls below take the rig as an argument.
    const RigContext k3{8, QStringLiteral("K3"), 0};
    const RigContext k2{8, QStringLiteral("K2"), 0};
    const RigContext ts440{14, QStringLiteral("TS-440s"), 0};
    const RigContext ts590{9, QStringLiteral("TS-590S"), 0};
    const CatProtocol &elecraft = k3.protocol();
    EXPECT_EQ(elecraft.missLimit(k3), 10);
    EXPECT_EQ(elecraft.missLimit(k2), 3);
    EXPECT_EQ(elecraft.transmitTest(k3), QByteArray("TQ;"));
    // An empty command tells the caller that the K2 cannot be asked whether it is transmitting.
    EXPECT_TRUE(elecraft.transmitTest(k2).isEmpty());
    EXPECT_EQ(elecraft.transmitTestAnswer("TQ1;"), true);
    EXPECT_EQ(k3.caps().cwByCommand, CatCWStyle::KeyTextBuffered);
    EXPECT_EQ(k2.caps().cwByCommand, CatCWStyle::KeyText);
    EXPECT_EQ(ts590.caps().cwByCommand, CatCWStyle::PaddedKeyText);
    EXPECT_EQ(ts440.caps().cwByCommand, CatCWStyle::None);
    EXPECT_EQ(ts440.protocol().traits().slowPollMs, 1000);
    // The K3 reports its CW buffer after the mode; the TS-2000 asks "IF;".
    EXPECT_EQ(elecraft.after(PollStage::Mode, k3).command, QByteArray("TB;"));
    EXPECT_EQ(ts590.protocol().after(PollStage::Status, ts590).command, QByteArray("IF;"));
    EXPECT_EQ(elecraft.after(PollStage::Status, k3).command, QByteArray("FT;"));
    // The digit in the reply is not the mode code: 3 reads as 2 here.
    EXPECT_EQ(elecraft.parseModeReply(k3, "MD3;").modeCode, 2);
}

// "rtty" with a filter byte is the radio's RTTY mode (04); the radios that
// take the mode byte alone keep their own table.
TEST(CatProtocolTables, IcomRttyByRadioClass)
{
    struct Case
    {
        int family;
        const char *model;
        quint8 address;
        const char *frame;
    };
    // After the FE FE preamble come the radio's address, the computer's E0, command 06, the mode
    // byte, a filter byte where the radio takes one, and FD. The IC7600 and IC7800 are both in
    // family 10 yet differ, so the family alone does not settle the frame.
    const Case cases[] = {
        {10, "IC7600", 0x7A, "FE FE 7A E0 06 04 01 FD"},
        {7, "IC7300", 0x94, "FE FE 94 E0 06 04 01 FD"},
        {16, "IC781", 0x26, "FE FE 26 E0 06 04 01 FD"},
        {10, "IC7800", 0x6A, "FE FE 6A E0 06 00 FD"},
        {12, "IC761", 0x1E, "FE FE 1E E0 06 00 FD"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.model);
        const RigContext rig{c.family, QString::fromLatin1(c.model), c.address};
        ModeSettings settings;
        const ModeCommand rtty = rig.protocol().modeCommand(rig, QStringLiteral("rtty"), settings);
        // Has to be fatal, because first() on an empty list is not allowed; it ends the whole
        // test, not just this case.
        ASSERT_FALSE(rtty.writes.isEmpty());
        EXPECT_EQ(rtty.writes.first().bytes, hx(c.frame));
    }
}

TEST(CatProtocolTables, IcomCiv)
{
    using I = IcomClass;
    // Five bytes of decimal digits, lowest first: 00 00 25 14 00 reads as 0014250000 Hz. The
    // sender is 94 in every row, whatever the row's own address, so the parser is expected to
    // accept it; sorting frames by sender is the framer's work.
    const QByteArray reply = hx("FE FE E0 94 03 00 00 25 14 00 FD");
    // Here the frequency is in hertz, not tens: 14025000 goes out as 00 50 02 14 00. The IC761 and
    // IC781 rows have no transmit command and no signal query.
    const Row rows[] = {
        {icomCiv(I::Generic), 7, "IC7300", 0x94, hx("FE FE 94 E0 05 00 50 02 14 00 FD"),
         hx("FE FE 94 E0 03 FD"), 0, hx("FE FE 94 E0 1C 00 01 FD"), hx("FE FE 94 E0 06 01 FD"),
         reply, PollStage::Status, hx("FE FE 94 E0 04 FD"), hx("FE FE 94 E0 15 02 FD")},
        {icomCiv(I::Ic756Pro), 10, "IC756PRO, II, III", 0x5C,
         hx("FE FE 5C E0 05 00 50 02 14 00 FD"), hx("FE FE 5C E0 03 FD"), 0,
         hx("FE FE 5C E0 1C 00 01 FD"), hx("FE FE 5C E0 06 01 FD"), reply, PollStage::Status,
         hx("FE FE 5C E0 04 FD"), hx("FE FE 5C E0 15 02 FD")},
        {icomCiv(I::Older),
         12,
         "IC761",
         0x1E,
         hx("FE FE 1E E0 05 00 50 02 14 00 FD"),
         hx("FE FE 1E E0 03 FD"),
         0,
         {},
         hx("FE FE 1E E0 06 01 FD"),
         reply,
         PollStage::Status,
         hx("FE FE 1E E0 04 FD"),
         {}},
        {icomCiv(I::Ic781),
         16,
         "IC781",
         0x26,
         hx("FE FE 26 E0 05 00 50 02 14 00 FD"),
         hx("FE FE 26 E0 03 FD"),
         0,
         {},
         hx("FE FE 26 E0 06 01 02 FD"), // the SSB filter of "122", every time
         reply,
         PollStage::Status,
         hx("FE FE 26 E0 04 FD"),
         {}},
    };
    for (const Row &row : rows)
        drive(row);
    const RigContext ic7600{10, QStringLiteral("IC7600"), 0x7A};
    const RigContext ic7800{10, QStringLiteral("IC7800"), 0x6A};
    const RigContext omni{12, QStringLiteral("Omni VI+"), 0x04};
    const CatProtocol &pro = ic7600.protocol();
    EXPECT_EQ(pro.traits().framing, ReplyFraming::Civ);
    EXPECT_EQ(pro.traits().splitDelivery, SplitDelivery::Acknowledged);
    // Command 0F without data asks for the split state; the reply read two lines below carries the
    // same command with 01 for split on.
    EXPECT_EQ(pro.after(PollStage::Status, ic7600).command, hx("FE FE 7A E0 0F FD"));
    EXPECT_TRUE(pro.refusesBandwidth(ic7800));
    EXPECT_EQ(pro.parseSplitStatusReply(ic7600, hx("FE FE E0 7A 0F 01 FD")).splitState, 1);
    // The Omni VI+ sits in family 12 beside the IC761, but its port needs hardware handshake.
    EXPECT_TRUE(omni.protocol().portLines(omni).hardwareHandshake);
    EXPECT_EQ(RigContext({16, QStringLiteral("IC781"), 0x26}).protocol().traits().slowPollMs, 1000);
}

TEST(CatProtocolTables, YaesuText)
{
    // Both models are in family 21 and differ in the width of the frequency: eight digits for the
    // FT950, 14025000, and nine for the FT991, 014025000.
    const Row rows[] = {
        {yaesuText(), 21, "FT950", 0, "FA14025000;", "FA;", 0, "TX1;", "MD02;", "FA14250000;",
         PollStage::Status, "FB;", "SM0;"},
        {yaesuText(), 21, "FT991", 0, "FA014025000;", "FA;", 0, "TX1;", "MD02;", "FA014250000;",
         PollStage::Status, "FB;", "SM0;"},
    };
    for (const Row &row : rows)
        drive(row);
    const RigContext ft450{21, QStringLiteral("FT450"), 0};
    EXPECT_EQ(yaesuText().transmitOnBCommands(ft450).first().bytes, QByteArray("FT1;"));
    // After the split state the poll asks for the mode, whose reply is read in the next check.
    EXPECT_EQ(yaesuText().after(PollStage::SplitStatus, ft450).command, QByteArray("MD0;"));
    EXPECT_EQ(yaesuText().parseModeReply(ft450, "MD03;").modeCode, 2);
}

TEST(CatProtocolTables, CWPitchQueriesAndAnswers)
{
    struct PitchRow
    {
        int family;
        const char *model;
        quint8 address;
        QByteArray query; // empty: the radio cannot say
        QByteArray answer;
        // Empty when the answer cannot be used: out of range, garbled, meant for another query, or
        // from a model that has no pitch query.
        std::optional<int> hertz;
    };
    // The Icom rows fix a scale: 0000 is 300 Hz and 0255 is 900 Hz, so 0128 gives 300 + 600 * 128
    // / 255, about 601. 0256 lies past the end, and 0A is not a pair of decimal digits. For the
    // others "CW60;", "PT04;" and "KP30;" all mean 600 Hz, each in its own units.
    const PitchRow rows[] = {
        {8, "K3", 0, "CW;", "CW60;", 600},
        {8, "K3/KX3", 0, "CW;", "CW45;", 450},
        {8, "K3", 0, "CW;", "CW9;", std::nullopt},  // below the K3's range
        {8, "K3", 0, "CW;", "CW6x;", std::nullopt}, // garbled
        {8, "K3", 0, "CW;", "MD3;", std::nullopt},  // another query's answer
        {8, "K2", 0, {}, "CW60;", std::nullopt},
        {9, "TS-2000", 0, "PT;", "PT04;", 600},
        {9, "TS-2000", 0, "PT;", "PT13;", std::nullopt},
        {6, "TS-870", 0, {}, "PT04;", std::nullopt},
        {21, "FT950", 0, "KP;", "KP30;", 600},
        {21, "FT950", 0, "KP;", "KP76;", std::nullopt},
        {7, "IC7300", 0x94, hx("FE FE 94 E0 14 09 FD"), hx("FE FE E0 94 14 09 01 28 FD"), 601},
        {7, "IC7300", 0x94, hx("FE FE 94 E0 14 09 FD"), hx("FE FE E0 94 14 09 00 00 FD"), 300},
        {7, "IC7300", 0x94, hx("FE FE 94 E0 14 09 FD"), hx("FE FE E0 94 14 09 02 55 FD"), 900},
        {7, "IC7300", 0x94, hx("FE FE 94 E0 14 09 FD"), hx("FE FE E0 94 14 09 02 56 FD"),
         std::nullopt},
        {7, "IC7300", 0x94, hx("FE FE 94 E0 14 09 FD"), hx("FE FE E0 94 14 09 0A 00 FD"),
         std::nullopt},
        {12, "IC761", 0x1E, {}, hx("FE FE E0 1E 14 09 01 28 FD"), std::nullopt},
        {13, "FT-817", 0, {}, {}, std::nullopt},
    };
    for (const PitchRow &row : rows) {
        // Several rows share a model, so the answer's bytes are added to tell them apart in a
        // failure message.
        SCOPED_TRACE(std::string(row.model) + " " + row.answer.toHex(' ').toStdString());
        const RigContext rig{row.family, QString::fromLatin1(row.model), row.address};
        EXPECT_EQ(rig.protocol().cwPitchQuery(rig).command, row.query);
        // The K2, TS-870 and IC761 rows pass a well-formed answer and still expect nothing: the
        // parser goes by the model as well as the text.
        EXPECT_EQ(rig.protocol().parseCWPitchReply(rig, row.answer), row.hertz);
    }
}

TEST(CatProtocolTables, PowerSdr)
{
    // The pattern is Kenwood's with "ZZ" in front: eleven digits in hertz and a ';' at the end.
    const Row rows[] = {
        {powerSdr(), 25, "PowerSDR", 0, "ZZFA00014025000;", "ZZFA;", 0, "ZZTX1;", "ZZMD01;",
         "ZZFA00014250000;", PollStage::Status, "ZZFB;", "ZZSM0;"},
    };
    for (const Row &row : rows)
        drive(row);
    const RigContext sdr{25, QStringLiteral("PowerSDR"), 0};
    EXPECT_TRUE(powerSdr().traits().setFrequencyReturnsOne);
    // The information reply serves as the split status here, and this one must read as split off.
    const RigReading info =
        powerSdr().parseSplitStatusReply(sdr, "ZZIF00014250000     +00000000002001000000000;");
    EXPECT_EQ(info.splitState, 0);
    EXPECT_EQ(powerSdr().decodeRigMode(sdr, 3, {}, 0), QStringLiteral("cw"));
}

TEST(CatProtocolTables, TenTec)
{
    // The Orion is set in megahertz with a decimal point, "14.025000", but answers in plain hertz.
    // The Omni VII uses four binary bytes, highest first: 00 D6 01 28 is 14025000. Its transmit
    // command holds a zero byte, so the length 5 is given; without it the text would end after
    // "*T\x04".
    const Row rows[] = {
        {tenTec(TenTecClass::Orion), 23, "Orion", 0, "*AF14.025000\r", "?AF\r", 0, "*TK\r",
         "*RMM0\r", "@AF14250000\r", PollStage::Status, "?BF\r", "?S\r"},
        {tenTec(TenTecClass::OmniVII), 26, "Omni VII", 0,
         QByteArray("*A") + hx("00 D6 01 28") + '\r', "?A\r", 0, QByteArray("*T\x04\x00\r", 5),
         "*M11\r", QByteArray("A") + hx("00 D9 70 10") + '\r', PollStage::Status, "?B\r", "?S\r"},
    };
    for (const Row &row : rows)
        drive(row);
    const CatProtocol &orion = tenTec(TenTecClass::Orion);
    const RigContext rig{23, QStringLiteral("Orion"), 0};
    EXPECT_TRUE(orion.traits().routesByPrefix);
    // With routing by prefix, the reply itself tells which poll stage it belongs to, whatever was
    // asked last.
    EXPECT_EQ(orion.stageOfReply("@RMM0\r"), PollStage::Mode);
    EXPECT_EQ(orion.stageOfReply("@KVAAB\r"), PollStage::SplitStatus);
    EXPECT_EQ(orion.stageOfReply("!Z\r"), PollStage::End);
    // An unknown prefix gives no stage at all, which is not the same as PollStage::End for "!Z\r"
    // above.
    EXPECT_FALSE(orion.stageOfReply("?X\r"));
    EXPECT_EQ(orion.missLimit(rig), 2);
    EXPECT_EQ(orion.busyRecovery(rig), BusyRecovery::ReissueStep);
    EXPECT_FALSE(orion.portLines(rig).settles);
}

TEST(CatProtocolTables, Alinco)
{
    // The DX-77 reply carries two frequencies, and the first, 14250000, must be the one read. The
    // DX-SR8 query expects 21 bytes: "AL~RR_RXF" is nine, the two underscores and eight digits
    // make nineteen, and CR LF completes it.
    const Row rows[] = {
        {alinco(AlincoClass::Dx77),
         20,
         "DX-77",
         0,
         "AL0B14025000\r",
         "AL3H\r",
         36,
         {},
         "AL2G1\r",
         "AL3H 00 0 1 2 14250000  14030000  ",
         PollStage::Status,
         "AL3I\r",
         "AL3A1\r"},
        {alinco(AlincoClass::DxSr8),
         27,
         "DX-SR8",
         0,
         "AL~RW_RXF14025000\r\n",
         "AL~RR_RXF\r\n",
         21,
         "AL~RW_PTT01\r\n",
         "AL~RW_RFM00\r\n",
         "AL~RR_RXF__14250000\r\n",
         PollStage::Status,
         "AL~RR_TXF\r\n",
         {}},
    };
    for (const Row &row : rows)
        drive(row);
    const CatProtocol &sr8 = alinco(AlincoClass::DxSr8);
    const RigContext rig{27, QStringLiteral("DX-SR8"), 0};
    // The DX-SR8 runs its whole exchange whatever waits, each command answered.
    EXPECT_FALSE(sr8.after(PollStage::Frequency, rig).pendingFirst);
    EXPECT_TRUE(sr8.after(PollStage::SplitStatus, rig).releasesBusy);
    EXPECT_EQ(sr8.traits().pttAnswer.replyLength, 17);
    // The DX-SR8 answers a command with OK or NG, and NG must not count as accepted.
    EXPECT_FALSE(sr8.acceptsAnswer("AL~NG\r\n"));
    EXPECT_TRUE(sr8.acceptsAnswer("AL~OK\r\n"));
}

TEST(CatProtocolTables, RadiosWithoutCatCommands)
{
    using B = BridgeClass;
    // These protocols must still take each call in drive() and return empty commands with
    // PollStage::End. Families 0 and 99 both map to noProtocol(), so a family number the catalogue
    // does not know still gets a usable object.
    const Row rows[] = {
        {bridge(B::Keypad), 11, "KWM380", 0, {}, {}, 0, {}, {}, {}, PollStage::End, {}, {}},
        {bridge(B::PegasusFiles), 18, "Pegasus", 0, {}, {}, 0, {}, {}, {}, PollStage::End, {}, {}},
        {bridge(B::HamRadioDeluxe),
         24,
         "Ham Radio Deluxe",
         0,
         {},
         {},
         0,
         {},
         {},
         {},
         PollStage::End,
         {},
         {}},
        {bridge(B::Fldigi), 28, "fldigi", 0, {}, {}, 0, {}, {}, {}, PollStage::End, {}, {}},
        {noProtocol(), 0, "", 0, {}, {}, 0, {}, {}, {}, PollStage::End, {}, {}},
        {noProtocol(), 99, "", 0, {}, {}, 0, {}, {}, {}, PollStage::End, {}, {}},
    };
    for (const Row &row : rows)
        drive(row);
    // With no commands to compare, the traits tell these apart: they state how frequency and mode
    // reach the radio or the program.
    EXPECT_EQ(bridge(B::Keypad).traits().link, RadioLink::LastWritten);
    EXPECT_EQ(bridge(B::PegasusFiles).traits().link, RadioLink::ExchangeFiles);
    EXPECT_EQ(bridge(B::HamRadioDeluxe).traits().link, RadioLink::ProgramLink);
    EXPECT_FALSE(bridge(B::Fldigi).traits().pollsByCat);
    EXPECT_TRUE(noProtocol().traits().parksFrequency);
    EXPECT_EQ(noProtocol().traits().modeDelivery, ModeDelivery::Reported);
}
