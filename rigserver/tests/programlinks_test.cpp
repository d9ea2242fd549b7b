// The links to outside Windows programs (OmniRig, MixW, Ham Radio Deluxe,
// ARSWIN) as the server offers them here, where none of them can run.
#include <gtest/gtest.h>

#include "rigserver/host/tavrixserver.h"
#include "testsupport/tempfolder.h"

#include <QSignalSpy>

namespace {

// A server of its own, its trace and settings in a scratch folder.
class ProgramLinks : public ::testing::Test
{
protected:
    static tavrix::TavrixOptions optionsIn(const velorin::testing::TempFolder &folder)
    {
        tavrix::TavrixOptions options;
        options.logFolder = folder.path();
        options.settingsFile = folder.file(QStringLiteral("Velorin.ini"));
        return options;
    }

    velorin::testing::TempFolder folder;
    tavrix::clsTavrix server{optionsIn(folder)};
};

} // namespace

TEST_F(ProgramLinks, OutsideProgramsAreReportedAbsent)
{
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

// A start of MixW that cannot link gives the radio back as MixW's closing
// does, once, and only after the call that started it has returned.
TEST_F(ProgramLinks, AMixWThatCannotLinkIsReportedClosed)
{
    QSignalSpy closed(&server, &tavrix::clsTavrix::MixWClosed);
    EXPECT_EQ(server.RunMixW(QStringLiteral("/opt/mixw/mixw3.exe|-x")), 0);
    EXPECT_EQ(closed.count(), 0);
    ASSERT_TRUE(closed.wait());
    EXPECT_EQ(closed.count(), 1);
}
