/*
 * Checks when a live status record is due and which texts it carries. PlanFlash and PlanOrlimb
 * compare the inputs with a FlashMemory and return nothing when there is nothing to send. The
 * memory carries over from call to call, so the calls within a test depend on their order, and a
 * new FlashMemory starts a separate sequence.
 */
#include "main/website/stationweb/liveflash.h"

#include <gtest/gtest.h>

using namespace velorin::stationweb;

namespace {

// Common starting inputs; each test changes only the fields it is about.
FlashInputs Station()
{
    FlashInputs in;
    in.myCall = QStringLiteral("W1AW");
    in.myName = QStringLiteral("Ann Marie");
    in.rxFrequency = 1402500;
    in.radioMode = QStringLiteral("CW");
    in.flashMode = QStringLiteral("cw");
    in.liveDxCall = QStringLiteral("K1ABC");
    in.focusCall = QStringLiteral("K1ABC");
    in.liveStatus = 1;
    return in;
}

} // namespace

TEST(LiveFlash, OnlyChangesAreSent)
{
    FlashMemory m;
    FlashInputs in = Station();
    const std::optional<FlashRecord> first = PlanFlash(in, m);
    ASSERT_TRUE(first);
    // Only the first word of "Ann Marie" is sent.
    EXPECT_EQ(first->myname, QStringLiteral("Ann"));
    EXPECT_EQ(first->mode, QStringLiteral("CW"));
    EXPECT_EQ(first->dxcall, QStringLiteral("1"));
    EXPECT_FALSE(PlanFlash(in, m)); // nothing changed
    in.rxFrequency += 100;
    EXPECT_TRUE(PlanFlash(in, m));
    // The record just sent is the new point of comparison, so the same frequency is not sent
    // twice.
    EXPECT_FALSE(PlanFlash(in, m));
}

TEST(LiveFlash, AHoldSendsNothingAndLosesNothing)
{
    FlashMemory m;
    FlashInputs in = Station();
    ASSERT_TRUE(PlanFlash(in, m));
    in.spotHold = true;
    in.rxFrequency = 702500;
    // The held call must not store 702500 as already sent, or the call after the hold would find
    // no change.
    EXPECT_FALSE(PlanFlash(in, m));
    in.spotHold = false;
    // The change made during the hold still goes out once it ends.
    const std::optional<FlashRecord> after = PlanFlash(in, m);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->rxfreq, 702500);
}

TEST(LiveFlash, StatusTexts)
{
    FlashMemory m;
    FlashInputs in = Station();
    in.liveStatus = 4; // QSO: every call sends, the text alternates
    EXPECT_EQ(PlanFlash(in, m)->dxcall, QStringLiteral("In QSO..."));
    EXPECT_EQ(PlanFlash(in, m)->dxcall, QStringLiteral("K1ABC"));
    EXPECT_EQ(PlanFlash(in, m)->dxcall, QStringLiteral("In QSO..."));

    FlashMemory a;
    in.liveStatus = 0; // Auto: the DX call, then "!" while moving, "?" at rest
    EXPECT_EQ(PlanFlash(in, a)->dxcall, QStringLiteral("K1ABC"));
    // A step of 50 since the previous call counts as moving and the step of 5 below as rest; the
    // exact limit between them is not tested.
    in.rxFrequency += 50;
    EXPECT_EQ(PlanFlash(in, a)->dxcall, QStringLiteral("!"));
    in.rxFrequency += 5;
    EXPECT_EQ(PlanFlash(in, a)->dxcall, QStringLiteral("?"));

    FlashMemory r;
    in.rotorEnabled = true;
    // A full circle is sent as 0, so north has one value.
    in.rotorBearing = 360;
    EXPECT_EQ(PlanFlash(in, r)->rotorbearing, QStringLiteral("0"));
    in.rotorEnabled = false;
    in.recording = true;
    // Recording and automatic recording are both on here, and the record field is then "1".
    in.autoRecord = true;
    const std::optional<FlashRecord> off = PlanFlash(in, r);
    EXPECT_EQ(off->rotorenabled, QStringLiteral("N"));
    EXPECT_EQ(off->record, QStringLiteral("1"));
}

TEST(LiveFlash, AccountStatusOnlyOnANewFrequencyOrMode)
{
    FlashMemory m;
    FlashInputs in = Station();
    const std::optional<OrlimbRecord> first = PlanOrlimb(in, QStringLiteral("Velorin 1.0.0"), m);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->mode, QStringLiteral("CW"));
    EXPECT_FALSE(PlanOrlimb(in, QStringLiteral("Velorin 1.0.0"), m));
    // The lower-case mode differs from the one sent before, so a record is due, and it carries the
    // mode in capitals.
    in.radioMode = QStringLiteral("usb");
    EXPECT_EQ(PlanOrlimb(in, QStringLiteral("Velorin 1.0.0"), m)->mode, QStringLiteral("USB"));
    in.rxFrequency = 1;
    // The hold wins even though the frequency has changed too.
    in.spotHold = true;
    EXPECT_FALSE(PlanOrlimb(in, QStringLiteral("Velorin 1.0.0"), m));
}
