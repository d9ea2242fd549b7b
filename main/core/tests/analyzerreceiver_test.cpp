#include "main/core/analyzerreceiver.h"
#include "main/core/globals.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace velorin;

namespace {

// A change is told only when the receiver changes; the window's own choice
// is told every time, even of the receiver already followed, since the radio
// acts on the choice.
TEST(AnalyzerReceiver, ChangesAreToldOnceAndChoicesAlways)
{
    AnalyzerReceiver rx;
    QSignalSpy changes(&rx, &AnalyzerReceiver::receiverChanged);
    QSignalSpy choices(&rx, &AnalyzerReceiver::selected);
    EXPECT_TRUE(rx.onReceiverA());
    rx.setOnReceiverA(true);
    EXPECT_EQ(changes.size(), 0);
    rx.setOnReceiverA(false);
    rx.setOnReceiverA(false);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_FALSE(changes.at(0).at(0).toBool());
    EXPECT_EQ(choices.size(), 0) << "the split keys choose nothing";
    rx.select(true);
    rx.select(true);
    EXPECT_TRUE(rx.onReceiverA());
    EXPECT_EQ(changes.size(), 2);
    ASSERT_EQ(choices.size(), 2);
    EXPECT_TRUE(choices.at(1).at(0).toBool());
}

// Copies of the program's state (tests keep one to restore) share the
// receiver, the modem window state, the radio switches and the Morse
// keyboard's notices, as they share the spot list.
TEST(AnalyzerReceiver, CopiesOfTheStateShareTheOwners)
{
    Globals g;
    const Globals copy = g;
    g.SpectrumRx->setOnReceiverA(false);
    g.DigitalMode->setOpenWindow(DigitalModeState::PskWindow);
    g.Switches->setSplitDown(true);
    EXPECT_FALSE(copy.SpectrumRx->onReceiverA());
    EXPECT_EQ(copy.DigitalMode->openWindow(), DigitalModeState::PskWindow);
    EXPECT_TRUE(copy.Switches->splitDown());
    EXPECT_EQ(copy.MorseNotices.get(), g.MorseNotices.get());
}

} // namespace
