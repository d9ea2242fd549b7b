// The links to outside Windows programs (OmniRig, MixW, Ham Radio Deluxe,
// ARSWIN) as the server offers them here, where none of them can run.
#include <gtest/gtest.h>

#include "rigserver/host/tavrixserver.h"
#include "testsupport/tempfolder.h"

TEST(ProgramLinks, OutsideProgramsAreReportedAbsent)
{
    velorin::testing::TempFolder folder;
    tavrix::TavrixOptions options;
    options.logFolder = folder.path();
    options.settingsFile = folder.file(QStringLiteral("Velorin.ini"));
    tavrix::clsTavrix server(options);
    EXPECT_EQ(server.OmniInit(1), 0);
    EXPECT_EQ(server.RunMixW(QStringLiteral("mixw|MixW")), 0);
    EXPECT_FALSE(server.IsMixWOpen());
    EXPECT_FALSE(server.IsARSWINOpen());
    EXPECT_EQ(server.MixWAlwaysOnTop(true), 0);
    EXPECT_EQ(server.GetRotorName(1), QStringLiteral("Rotor-EZ"));
    EXPECT_EQ(server.GetRotorSize(), 12);
    // Ham Radio Deluxe is a Windows program: its link never opens, the
    // radio is not set up.
    EXPECT_EQ(server.RigInit(8, QStringLiteral("Ham Radio Deluxe")), 0);
}
