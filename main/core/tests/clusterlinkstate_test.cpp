/*
 * Runs one scenario over both cluster links through a table of member pointers, checking the
 * getter, the link's own signal and the silence of the opposite link's signal.
 */
#include "main/core/clusterlinkstate.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace velorin;

namespace {

// Each link tells its own changes with the new state, once per change; a
// repeat (a node announcing itself again) tells nothing.
TEST(ClusterLinkState, EachLinkIsToldOncePerChange)
{
    struct Case
    {
        const char *name;
        void (ClusterLinkState::*set)(bool);
        bool (ClusterLinkState::*get)() const;
        void (ClusterLinkState::*changed)(bool);
        // The opposite link's signal, which catches a setter that reports under the wrong name.
        void (ClusterLinkState::*other)(bool);
    };
    const Case cases[] = {
        {"packet", &ClusterLinkState::setPacketNodeConnected,
         &ClusterLinkState::packetNodeConnected, &ClusterLinkState::packetNodeConnectedChanged,
         &ClusterLinkState::telnetConnectedChanged},
        {"telnet", &ClusterLinkState::setTelnetConnected, &ClusterLinkState::telnetConnected,
         &ClusterLinkState::telnetConnectedChanged, &ClusterLinkState::packetNodeConnectedChanged},
    };
    for (const Case &c : cases) {
        // A new object for each row, so both links start disconnected and no signal count carries
        // over.
        ClusterLinkState links;
        QSignalSpy changed(&links, c.changed);
        QSignalSpy other(&links, c.other);
        (links.*c.set)(false);
        (links.*c.set)(true);
        (links.*c.set)(true);
        EXPECT_TRUE((links.*c.get)()) << c.name;
        (links.*c.set)(false);
        EXPECT_FALSE((links.*c.get)()) << c.name;
        // Four calls give two signals, as the first false and the second true change nothing. The
        // assertion ends the test before at() could read past a shorter list.
        ASSERT_EQ(changed.count(), 2) << c.name;
        EXPECT_TRUE(changed.at(0).at(0).toBool()) << c.name;
        EXPECT_FALSE(changed.at(1).at(0).toBool()) << c.name;
        EXPECT_EQ(other.count(), 0) << c.name << ": the other link stays as it was";
    }
}

} // namespace
