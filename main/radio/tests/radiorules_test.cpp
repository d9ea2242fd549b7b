/*
 * Pins small radio rules to literal results: texts, headings, intervals, key codes, the rig record
 * and the end of the CW hold. Where a table is used, its rows are walked by one loop and the
 * failing row is named in the message. Many of the rules answer with an empty optional when the
 * input has no usable value, which keeps that case apart from a real 0. The AssignCurrentRig test
 * differs from the table tests: its calls all work on one Globals object, so each step starts from
 * the record the step before left, and their order matters.
 */
#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/radio/assigncurrentrig.h"
#include "main/radio/radiorules.h"
#include "main/radio/virtualkeys.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::radio;

TEST(RadioRules, SerialNumberPaddingAndPortAndAddressTexts)
{
    // The second argument is a minimum width: 7 at width 3 gets two zeros, while 1234 is already
    // wider and is not cut. Width 8 would need seven zeros, so the cap leaves a text of seven
    // characters.
    EXPECT_EQ(SerialNumberText(7, 3), QStringLiteral("007"));
    EXPECT_EQ(SerialNumberText(7, 0), QStringLiteral("7"));
    EXPECT_EQ(SerialNumberText(7, 8), QStringLiteral("0000007")) << "at most six zeros";
    EXPECT_EQ(SerialNumberText(1234, 3), QStringLiteral("1234"));

    // The colon and what follows it go, as do blanks in front, so a port text with a remark behind
    // it still gives the bare name. A device path without a colon passes unchanged.
    EXPECT_EQ(CleanRigPort(QStringLiteral("COM4:")), QStringLiteral("COM4"));
    EXPECT_EQ(CleanRigPort(QStringLiteral(" COM4: used")), QStringLiteral("COM4"));
    EXPECT_EQ(CleanRigPort(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
    // Here 0 means no COM number. The prefix matches in either case but must open the text, so a
    // path that ends in COM4 gives 0, as do a missing number and 256.
    EXPECT_EQ(ComPortNumber(QStringLiteral("COM4")), 4);
    EXPECT_EQ(ComPortNumber(QStringLiteral("com12")), 12);
    EXPECT_EQ(ComPortNumber(QStringLiteral("COM256")), 0);
    EXPECT_EQ(ComPortNumber(QStringLiteral("COM")), 0);
    EXPECT_EQ(ComPortNumber(QStringLiteral("/dev/COM4")), 0);

    struct Address
    {
        const char *text;
        std::optional<qint16> value;
    };
    // An address is exactly two hex digits: 5E is 5 * 16 + 14 = 94. 00 reads as hex yet counts as
    // no address, so a caller gets an empty optional and not 0.
    for (const Address &a :
         {Address{"5E", 94}, Address{"01", 1}, Address{"00", std::nullopt},
          Address{"5", std::nullopt}, Address{"123", std::nullopt}, Address{"ZZ", std::nullopt}})
        EXPECT_EQ(RigAddressValue(QLatin1String(a.text)), a.value) << a.text;
}

TEST(RadioRules, BandRelayTextAndCwLineOfTheRadioPort)
{
    const BandRelayChoice off = ParseBandRelay(QStringLiteral("OFF|1|LPT1:"));
    EXPECT_FALSE(off.on);
    const BandRelayChoice on = ParseBandRelay(QStringLiteral("ON|2|LPT2:"));
    EXPECT_TRUE(on.on);
    EXPECT_EQ(on.device, QStringLiteral("LPT2:"));
    EXPECT_EQ(on.relay, 2);
    EXPECT_TRUE(BandRelayFollowsBand(QStringLiteral("ON|1|LPT1:")));
    EXPECT_FALSE(BandRelayFollowsBand(QStringLiteral("OFF|1|LPT1:"))) << "OFF holds no \"ON\"";
    // The word ON alone is not enough; without the relay and device fields the text does not
    // follow the band.
    EXPECT_FALSE(BandRelayFollowsBand(QStringLiteral("ON")));

    // With 01 the second argument comes back as given; 11 gives rts even where that argument says
    // dtr.
    EXPECT_EQ(RadioPortCwLine(QStringLiteral("01"), QStringLiteral("dtr")), QStringLiteral("dtr"));
    EXPECT_EQ(RadioPortCwLine(QStringLiteral("11"), QStringLiteral("dtr")), QStringLiteral("rts"));
    EXPECT_EQ(RadioPortCwLine(QStringLiteral("01"), QStringLiteral("rts")), QStringLiteral("rts"));
}

TEST(RadioRules, PhoneSMeterScale)
{
    struct Case
    {
        qint32 raw;
        const char *calibration;
        std::optional<qint32> scaled;
    };
    // The ends 128 and 212 map to themselves, but 150 between them gives 149, so a change in the
    // rounding shows here. With both ends at 128 there is no span to scale over: 150 has no
    // result, while 100, below the lower end, still passes through.
    const Case cases[] = {
        {100, "128|212", 100},     {128, "128|212", 128},          {212, "128|212", 212},
        {150, "128|212", 149},     {10, "0|0", std::nullopt},      {0, "0|0", std::nullopt},
        {50, "abc", std::nullopt}, {150, "128|128", std::nullopt}, {100, "128|128", 100},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ScaledSMeter(c.raw, QLatin1String(c.calibration)), c.scaled)
            << c.raw << " " << c.calibration;
}

TEST(RadioRules, MessageSpeedKeysWalkBetweenTheirLimits)
{
    // Each result is the next input, so one wrong step shifts the rest of the list. The walk does
    // not stop at its limit: raising swings between 29 and 30, and lowering between 120 and 150.
    QList<qint16> up, down;
    qint16 interval = 50;
    for (int i = 0; i < 11; ++i)
        up << (interval = RaisedMessageInterval(interval));
    EXPECT_EQ(up, (QList<qint16>{46, 43, 40, 38, 36, 34, 32, 30, 29, 30, 29}));
    interval = 50;
    for (int i = 0; i < 11; ++i)
        down << (interval = LoweredMessageInterval(interval));
    EXPECT_EQ(down, (QList<qint16>{55, 61, 68, 77, 88, 103, 124, 156, 120, 150, 120}));

    // The results fit 1200 divided by the speed: 1200 / 25 = 48, and 1200 / 13 = 92.3 gives 92.
    // The largest qint16 speed still has an answer, which is 0; a speed of 0 or one above that
    // range has none.
    EXPECT_EQ(CwIntervalForSpeed(25), qint16(48));
    EXPECT_EQ(CwIntervalForSpeed(13), qint16(92));
    EXPECT_EQ(CwIntervalForSpeed(0), std::nullopt);
    EXPECT_EQ(CwIntervalForSpeed(32767), qint16(0));
    EXPECT_EQ(CwIntervalForSpeed(32768), std::nullopt);
    EXPECT_EQ(CwIntervalForSpeed(70000), std::nullopt);
}

TEST(RadioRules, RotorHeadingsAndAntennaBandKeys)
{
    // The second argument is subtracted and the result brought back into the circle: 10 - 30 = -20
    // becomes 340, and 359 + 5 = 364 becomes 4. A plain 360 stays 360 and is not turned into 0.
    EXPECT_EQ(RotorHeading(10, 30), 340);
    EXPECT_EQ(RotorHeading(359, -5), 4);
    EXPECT_EQ(RotorHeading(360, 0), 360);
    EXPECT_EQ(LongPathHeading(200), 20);
    EXPECT_EQ(LongPathHeading(90), 270);

    // The closing M gives way to the antenna letter, decimal points included; names that are no
    // wavelength share the key with 0.
    const std::pair<const char *, const char *> keys[] = {{"20M", "20R"},     {"75M", "75R"},
                                                          {"1.25M", "1.25R"}, {".7M", ".7R"},
                                                          {"UNK", "0R"},      {"SAT", "0R"}};
    for (const auto &[band, key] : keys)
        EXPECT_EQ(AntennaBandKey(QLatin1String(band), QLatin1Char('R')), QLatin1String(key));
}

TEST(RadioRules, StatusByteBits)
{
    EXPECT_EQ(ParseRigStatus(QString()), std::nullopt);
    // The two flags run opposite ways: a set bit turns splitOn on but dualRxOff off, so 3 and 0
    // give mirrored results.
    const auto both = ParseRigStatus(QStringLiteral("3"));
    EXPECT_TRUE(both->splitOn);
    EXPECT_FALSE(both->dualRxOff);
    const auto none = ParseRigStatus(QStringLiteral("0"));
    EXPECT_FALSE(none->splitOn);
    EXPECT_TRUE(none->dualRxOff);
}

TEST(VirtualKeys, QtKeysBecomeTheSharedCodesAndShiftBits)
{
    struct Case
    {
        int key;
        Qt::KeyboardModifiers mods;
        qint16 code, shift;
    };
    // Shift counts 1, Control 2 and Alt 4, so Control with Shift is 3. The keypad modifier adds no
    // bit but picks the code: Plus is 107 on the keypad and 187 elsewhere. A key without a shared
    // code, such as Tab, gives 0.
    const Case cases[] = {
        {Qt::Key_F10, Qt::AltModifier, 121, 4},
        {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, 37, 3},
        {Qt::Key_Plus, Qt::KeypadModifier, 107, 0},
        {Qt::Key_Plus, Qt::ShiftModifier, 187, 1},
        {Qt::Key_Minus, Qt::NoModifier, 189, 0},
        {Qt::Key_Minus, Qt::KeypadModifier, 109, 0},
        {Qt::Key_Escape, Qt::NoModifier, 27, 0},
        {Qt::Key_PageDown, Qt::ControlModifier, 34, 2},
        {Qt::Key_K, Qt::ControlModifier, 75, 2},
        {Qt::Key_Tab, Qt::NoModifier, 0, 0},
    };
    for (const Case &c : cases) {
        const VirtualKey vk = ToVirtualKey(c.key, c.mods);
        EXPECT_EQ(vk.code, c.code) << c.key;
        EXPECT_EQ(vk.shift, c.shift) << c.key;
    }
    EXPECT_EQ(KeyTuneStep(VK::Equal, true, false), std::nullopt);
    EXPECT_EQ(KeyTuneStep(VK::Equal, false, true), 10);
    EXPECT_EQ(KeyTuneStep(VK::Left, true, true), -100);
}

TEST(AssignCurrentRig, LettersCopyTheirSetupAndZEmptiesTheRecord)
{
    Globals g;
    g.Rigs[1].CurrentRig = QStringLiteral("TS-2000");
    g.Rigs[1].RigPort = QStringLiteral("COM3");
    g.Rigs[1].CurrentAmplifier = QStringLiteral("AL-811");
    g.Rigs[2].CurrentRig = QStringLiteral("IC-7300");
    g.Rigs[3].CurrentRig = QStringLiteral("K3");
    g.RadioIPB = QStringLiteral("192.0.2.7");
    g.CWWinKeyerC = QStringLiteral("ON=1;C");
    g.CWWinKeyerD = QStringLiteral("ON=1;D");

    // A lower-case letter is accepted and stored as a capital; B reads the setup at index 1.
    AssignCurrentRig(g, QStringLiteral("b"));
    EXPECT_EQ(g.Rig().sRadioLetter, QStringLiteral("B"));
    EXPECT_EQ(g.Rig().sRigModel, QStringLiteral("TS-2000"));
    EXPECT_EQ(g.Rig().sRigPort, QStringLiteral("COM3"));
    // The radio's address, port and keyer become the program-wide ones.
    EXPECT_EQ(g.Link.radioIP(), QStringLiteral("192.0.2.7"));
    EXPECT_EQ(g.Link.cwWinKeyer(), QString());

    // A frequency other than 0 is put in first, so that the check after Z proves it was cleared.
    WritableRig(g).lFrequency = 1402500;
    AssignCurrentRig(g, QStringLiteral("Z"));
    EXPECT_EQ(g.Rig().lFrequency, 0);
    EXPECT_EQ(g.Rig().sRigModel, QStringLiteral("none"));
    EXPECT_EQ(g.Rig().sRigPort, QStringLiteral("none"));
    EXPECT_EQ(g.Rig().sAmplifier, QStringLiteral("none"));
    EXPECT_EQ(g.Rig().sRadioIP, QStringLiteral("192.0.2.7")) << "the network address stays";

    AssignCurrentRig(g, QString());
    EXPECT_EQ(g.Rig().sRadioLetter, QString());
    EXPECT_EQ(g.Rig().sRigModel, QStringLiteral("none")) << "an empty letter copies nothing";

    AssignCurrentRig(g, QStringLiteral("C"));
    EXPECT_EQ(g.Rig().sWinKeyer, QStringLiteral("ON=1;C"));
    EXPECT_EQ(g.Link.cwWinKeyer(), QStringLiteral("ON=1;C"));
    AssignCurrentRig(g, QStringLiteral("D"));
    EXPECT_EQ(g.Rig().sWinKeyer, QStringLiteral("ON=1;D"));
    EXPECT_EQ(g.Rig().sRigModel, QStringLiteral("K3"));

    // D left K3 in the record, so finding it again shows that an unknown letter neither copies a
    // setup nor empties the record as Z does.
    AssignCurrentRig(g, QStringLiteral("Q"));
    EXPECT_EQ(g.Rig().sRigModel, QStringLiteral("K3")) << "a letter other than A-D and Z";
}

// The spot hold after CW: at once outside the Morse window or without a
// hang time, there once the hang time has passed (a minute and more too);
// a window that holds the spots keeps it in every case.
TEST(RadioRules, CwHoldEndsOutsideTheMorseWindowAtOnceAndThereAfterTheHangTime)
{
    struct Case
    {
        const char *name;
        bool morseActive;
        bool windowHold;
        qint32 delay;
        std::optional<qint64> since;
        CwHoldEnd end;
    };
    // The hang time is inclusive: with a delay of 2, an age of 2 keeps the hold and 3 ends it. The
    // 91 against 90 row fails if ages are ever wrapped at a minute, since 91 would then look like
    // 31. A delay of 0 needs its own rule, because an age of 0 is not past it.
    const Case cases[] = {
        {"elsewhere, no CW ever sent", false, false, 1, std::nullopt, CwHoldEnd::Release},
        {"elsewhere, just sent", false, false, 5, 0, CwHoldEnd::Release},
        {"elsewhere, a window holds", false, true, 1, std::nullopt, CwHoldEnd::Keep},
        {"Morse, no hang time", true, false, 0, 0, CwHoldEnd::Release},
        {"Morse, within the hang time", true, false, 2, 2, CwHoldEnd::Keep},
        {"Morse, stamped ahead", true, false, 2, -120, CwHoldEnd::Keep},
        {"Morse, past the hang time", true, false, 2, 3, CwHoldEnd::ReleaseAfterHang},
        {"Morse, a long hang time passed", true, false, 90, 91, CwHoldEnd::ReleaseAfterHang},
        {"Morse, a long hang time running", true, false, 90, 61, CwHoldEnd::Keep},
        {"Morse, nothing sent", true, false, 2, std::nullopt, CwHoldEnd::ReleaseAfterHang},
        {"Morse, past the hang time, a window holds", true, true, 2, 30, CwHoldEnd::Keep},
    };
    for (const Case &c : cases) {
        CwHoldCheck check;
        check.morseActive = c.morseActive;
        check.windowHold = c.windowHold;
        check.delay = c.delay;
        check.sinceActivity = c.since;
        EXPECT_EQ(CwHoldAfterKeying(check), c.end) << c.name;
    }
}
