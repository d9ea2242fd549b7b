// Each window that keeps a callsign control of its own: a Stop in one window
// leaves the look-ups, uploads and beacons of the others going.
#include "calldata/lookup/pellumcontrol.h"
#include "main/app/stationservices.h"
#include "main/app/tests/wiredstart.h"
#include "main/logwindow/logwindow.h"
#include "main/logwindow/logwindowservices.h"
#include "main/mainwindow/windowopener.h"
#include "main/website/instantwebwindow.h"

#include <QPointer>
#include <QSignalSpy>

namespace {

using velorin::Form23;

using velorin::calldata::PellumControl;

// The control a window got for itself (a child of the window).
PellumControl *OwnControl(QWidget *host)
{
    return host ? host->findChild<PellumControl *>() : nullptr;
}

TEST(CallsignControls, InstantWebStopLeavesTheLogWindowAndTheBeaconWindowsGoing)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutWindows());
    ASSERT_TRUE(start.services->Pellum);
    velorin::WindowOpener &opener = start.window->opener();

    ASSERT_TRUE(start.window->OpenAdvancedLog());
    QPointer<Form23> log = start.window->findChild<Form23 *>(QStringLiteral("Form23"));
    ASSERT_TRUE(log);
    PellumControl *logControl = log->services().pellum();
    ASSERT_TRUE(logControl);
    EXPECT_NE(logControl, start.services->Pellum);

    ASSERT_TRUE(opener.open(QStringLiteral("OpenInstantWebPage")));
    auto *page =
        velorin::FormContent<velorin::website::Form7>(opener.loadedForm(QStringLiteral("Form7")));
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->execute(1026)); // Stop
    // The Stop is the main window's control's, as the page asks of it.
    EXPECT_TRUE(start.services->Pellum->webStopped());
    EXPECT_FALSE(logControl->webStopped());

    // Every window that follows the beacons hears them: its first at once,
    // before the beacon window opened earlier hears its next.
    struct Follower
    {
        const char *opener;
        const char *form;
    };
    const Follower followers[] = {
        {"OpenTuner", "Form4"}, {"OpenMap", "Form8"}, {"OpenDXTracker", "Form57"}};
    std::unique_ptr<QSignalSpy> earlier;
    for (const Follower &f : followers) {
        SCOPED_TRACE(f.form);
        ASSERT_TRUE(opener.open(QLatin1String(f.opener)));
        PellumControl *own = OwnControl(opener.loadedForm(QLatin1String(f.form)));
        ASSERT_TRUE(own);
        EXPECT_NE(own, start.services->Pellum);
        QSignalSpy beacons(own, &PellumControl::BeaconChange);
        const int heardBefore = earlier ? int(earlier->count()) : 0;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !beacons.isEmpty(); }, kWaitMs));
        if (earlier)
            EXPECT_EQ(earlier->count(), heardBefore) << "the first beacon waited for the slot";
        earlier = std::make_unique<QSignalSpy>(own, &PellumControl::BeaconChange);
    }
}

} // namespace
