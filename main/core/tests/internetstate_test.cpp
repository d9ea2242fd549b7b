/*
 * Drives InternetState through its setters and counts the signals with spies, which are attached
 * before the first change so that none is missed. The rules checked are that a repeated value
 * sends no signal and that online and offline are two separate marks, of which only going online
 * changes the other.
 */
#include "main/core/internetstate.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace velorin;

namespace {

// Going online clears the offline mark; a failed request sets it alone; a
// change is told once and a repeat not at all.
TEST(InternetState, OnlineAndOfflineAreToldOncePerChange)
{
    InternetState state;
    QSignalSpy online(&state, &InternetState::onlineChanged);
    QSignalSpy offline(&state, &InternetState::offlineChanged);
    state.setOffline(true);
    // Sends two signals: online becomes true, and the offline mark set just before is cleared.
    // With the setting above, offline has then been told twice, as true and as false.
    state.setOnline(true);
    state.setOnline(true);
    EXPECT_TRUE(state.online());
    EXPECT_FALSE(state.offline());
    ASSERT_EQ(online.count(), 1);
    EXPECT_TRUE(online.at(0).at(0).toBool());
    ASSERT_EQ(offline.count(), 2);
    EXPECT_FALSE(offline.at(1).at(0).toBool());

    state.setOffline(true); // a web request failed: the connection stands
    EXPECT_TRUE(state.online());
    // Offline was already set, so losing the connection adds a signal for online only: its count
    // goes to 2 while offline stays at 3.
    state.setOnline(false);
    EXPECT_TRUE(state.offline());
    EXPECT_EQ(online.count(), 2);
    EXPECT_EQ(offline.count(), 3);
}

TEST(InternetState, LiveStatusAndVoipLineAreToldWithTheirValue)
{
    InternetState state;
    QSignalSpy live(&state, &InternetState::liveStatusChanged);
    QSignalSpy registered(&state, &InternetState::voipRegisteredChanged);
    QSignalSpy connected(&state, &InternetState::voipConnectedChanged);
    state.setLiveStatus(4);
    // The repeat is silent, so 4, 4, 0 gives two signals, with 4 and then 0.
    state.setLiveStatus(4);
    state.setLiveStatus(0);
    state.setVoipRegistered(true);
    state.setVoipConnected(true);
    state.setVoipConnected(false);
    ASSERT_EQ(live.count(), 2);
    EXPECT_EQ(live.at(0).at(0).value<qint16>(), 4);
    EXPECT_EQ(live.at(1).at(0).value<qint16>(), 0);
    EXPECT_EQ(registered.count(), 1);
    EXPECT_TRUE(state.voipRegistered());
    EXPECT_EQ(connected.count(), 2);
    EXPECT_FALSE(state.voipConnected());
}

} // namespace
