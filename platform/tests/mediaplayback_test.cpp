/*
 * Checks how missing GStreamer elements are reported, and that playback has no problem to report
 * here.
 */
#include "platform/mediaplayback.h"

#include <gtest/gtest.h>

using velorin::platform::MediaPlaybackProblem;
using velorin::platform::MissingGstElements;

TEST(MediaPlayback, MissingElementsAreNamedAndInstalledOnesAreNot)
{
    const QStringList missing =
        MissingGstElements({QStringLiteral("queue"), QStringLiteral("velorin-no-such-element")});
    // The made-up element can never be installed, so an empty list means that nothing could be
    // looked up.
    if (missing.isEmpty())
        GTEST_SKIP() << "no GStreamer on this machine";
    EXPECT_EQ(missing, QStringList{QStringLiteral("velorin-no-such-element")});
}

TEST(MediaPlayback, TheDebianPackagesTheProgramNeedsAreThere)
{
    // scripts/deps.txt installs the plug-ins: players can start.
    EXPECT_EQ(MediaPlaybackProblem(), QString());
}
