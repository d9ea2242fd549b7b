/*
 * Checks when SelectionRelease waits for idle time to pass, when it emits its signal, and how the
 * stored minutes and the running state decide this. Each test stores a time through
 * ReleaseFixture, builds a release on the fixture's Globals, and asks Waiting whether its timer is
 * active.
 */
#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/spots/manager/selectionrelease.h"
#include "testsupport/tempfolder.h"

#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace velorin;
using namespace velorin::spots::manager;

namespace {

// One millisecond a tick: a minute of idle time is 61 ms.
struct ReleaseFixture
{
    // Declared before the globals so that it is destroyed after them, as the settings file lies in
    // this folder.
    velorin::testing::TempFolder home;
    Globals g;
    ReleaseFixture()
    {
        g.Settings =
            std::make_shared<SettingsStore>(home.file(QStringLiteral("Velorin.ini")),
                                            platform::DataProtection::Backend::KeyFileOnly);
    }
    void setMinutes(const char *minutes)
    {
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("DXSMReleaseTime"),
                         QLatin1String(minutes));
    }
};

bool Waiting(const SelectionRelease &release)
{
    // Relies on the release having a QTimer among its child objects; findChild would otherwise
    // give null.
    return release.findChild<QTimer *>()->isActive();
}

} // namespace

TEST(SelectionRelease, ReleasesOnceIdleAndWaitsAgain)
{
    ReleaseFixture f;
    f.setMinutes("1");
    SelectionRelease release(f.g, 1, nullptr);
    QSignalSpy released(&release, &SelectionRelease::released);
    release.restart();
    ASSERT_TRUE(Waiting(release));
    // The 5000 ms are only an upper limit; the wait ends as soon as the signal arrives.
    ASSERT_TRUE(released.wait(5000));
    EXPECT_EQ(released.count(), 1);
    // The idle time starts again after a release.
    EXPECT_TRUE(Waiting(release));
}

TEST(SelectionRelease, NothingWaitsWithoutATimeOrWhileClosed)
{
    const struct
    {
        const char *minutes;
        bool running;
        bool waits;
    } cases[] = {{"0", true, false}, {"", true, false},   {"x", true, false},
                 {"5", true, true},  {"5.0", true, true}, // read as every stored number
                 {"5", false, false}};
    for (const auto &c : cases) {
        ReleaseFixture f;
        f.setMinutes(c.minutes);
        // At 500 ms a tick the idle time cannot run out before the check.
        SelectionRelease release(f.g, 500, nullptr);
        release.restart();
        // Called after restart, so in the last case closing has to stop a wait already begun.
        release.setRunning(c.running);
        EXPECT_EQ(Waiting(release), c.waits) << c.minutes << " " << c.running;
    }
}

TEST(SelectionRelease, ATimeSetLaterIsReadOnceSettingsChange)
{
    ReleaseFixture f;
    f.setMinutes("0");
    SelectionRelease release(f.g, 500, nullptr);
    release.restart();
    ASSERT_FALSE(Waiting(release));
    f.setMinutes("2");
    // No second restart follows the new time, so this call alone has to begin the wait.
    release.followSettings();
    EXPECT_TRUE(Waiting(release));
    // A closed window's release stays off whatever the settings say.
    release.setRunning(false);
    release.followSettings();
    EXPECT_FALSE(Waiting(release));
}
