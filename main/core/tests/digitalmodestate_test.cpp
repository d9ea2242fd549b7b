/*
 * Checks two state holders with tables: first which modem window counts as active for a given open
 * window and active flag, then that setters signal real changes alone. The second table pairs a
 * signal spy with a setter wrapped to take a bool, so one loop drives five signals spread over two
 * objects.
 */
#include "main/core/digitalmodestate.h"
#include "main/core/radioswitches.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

using namespace velorin;

namespace {

// Only the active modem window of the kind asked counts as active.
TEST(DigitalModeState, TheActiveWindowIsTheOpenOneWhileActive)
{
    const struct
    {
        qint16 open;
        bool active;
        bool rttyActive, pskActive;
    } cases[] = {
        {DigitalModeState::NoWindow, true, false, false},
        {DigitalModeState::RttyWindow, true, true, false},
        {DigitalModeState::RttyWindow, false, false, false},
        {DigitalModeState::PskWindow, true, false, true},
    };
    for (const auto &c : cases) {
        DigitalModeState state;
        state.setOpenWindow(c.open);
        state.setWindowActive(c.active);
        EXPECT_EQ(state.activeWindowIs(DigitalModeState::RttyWindow), c.rttyActive) << c.open;
        EXPECT_EQ(state.activeWindowIs(DigitalModeState::PskWindow), c.pskActive) << c.open;
    }
}

// Each owner tells a change of its value once, with the new value, and is
// silent when a writer sets what it already holds.
TEST(DigitalModeState, OwnersTellEachChangeOnceWithItsValue)
{
    // Declared before the table, because its spies and lambdas refer to both objects and must be
    // destroyed first.
    DigitalModeState digital;
    RadioSwitches switches;
    struct
    {
        const char *name;
        QSignalSpy spy;
        std::function<void(bool)> set;
    } owners[] = {
        {"window active", QSignalSpy(&digital, &DigitalModeState::windowActiveChanged),
         [&](bool on) { digital.setWindowActive(on); }},
        {"open window", QSignalSpy(&digital, &DigitalModeState::openWindowChanged),
         [&](bool on) { digital.setOpenWindow(on ? DigitalModeState::RttyWindow : 0); }},
        {"mode tracking", QSignalSpy(&switches, &RadioSwitches::modeTrackingChanged),
         [&](bool on) { switches.setModeTracking(on); }},
        {"split down", QSignalSpy(&switches, &RadioSwitches::splitDownChanged),
         [&](bool on) { switches.setSplitDown(on); }},
        {"voice keyer", QSignalSpy(&switches, &RadioSwitches::voiceKeyerActiveChanged),
         [&](bool on) { switches.setVoiceKeyerActive(on); }},
    };
    // Taken by reference, since a row holds a QSignalSpy, which cannot be copied.
    for (auto &o : owners) {
        QSignalSpy &spy = o.spy;
        // False is the starting value in these rows (0 for the open window), so setting it must
        // stay silent.
        o.set(false);
        EXPECT_EQ(spy.size(), 0) << o.name;
        o.set(true);
        o.set(true);
        o.set(false);
        ASSERT_EQ(spy.size(), 2) << o.name;
        // Read as an int so that one check fits the bool signals and the window number: true
        // converts to 1, and the open window row expects RttyWindow to arrive as 1.
        EXPECT_EQ(spy.at(0).at(0).toInt(), 1) << o.name;
        EXPECT_EQ(spy.at(1).at(0).toInt(), 0) << o.name;
    }
}

} // namespace
