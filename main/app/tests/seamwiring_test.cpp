// The program's seams: every hooks struct names each of its members, and the
// program's own wiring leaves none unset that is not optional by design.
#include "main/app/stationservices.h"
#include "main/awards/dxccaward.h"
#include "main/awards/dxccawardcontroller.h"
#include "main/awards/dxccgrid.h"
#include "main/awards/dxccsummarywindow.h"
#include "main/awards/entitystatuswindow.h"
#include "main/awards/mapawardwindow.h"
#include "main/awards/wasawardwindow.h"
#include "main/awards/wasstatus.h"
#include "main/awards/wazsummary.h"
#include "main/core/hookmembers.h"
#include "main/core/internetconnection.h"
#include "main/core/speechtext.h"
#include "main/designers/common/designerlinks.h"
#include "main/designers/common/entitypictures.h"
#include "main/designers/labels/labeldesigner.h"
#include "main/designers/log/logdesigner.h"
#include "main/designers/log/logdesignerwindow.h"
#include "main/designers/log/reportsettingsdialog.h"
#include "main/designers/qsl/qsldesigner.h"
#include "main/designers/qsl/qsldesignerwindow.h"
#include "main/logbook/export/backup/backupcommands.h"
#include "main/logbook/import/importeditor.h"
#include "main/logbookwindows/editor/fieldvalidation.h"
#include "main/logbookwindows/editor/logbookeditor.h"
#include "main/logbookwindows/logfiles/logfileservices.h"
#include "main/logcompanions/qsoedit/callfacts.h"
#include "main/logcompanions/qsoedit/qsoedit.h"
#include "main/logcompanions/quicklog/quicklogservices.h"
#include "main/logwindow/logwindowseams.h"
#include "main/logwindow/logwindowservices.h"
#include "main/logwindow/notepad/notepad.h"
#include "main/mainwindow/commands/fileedit.h"
#include "main/mainwindow/commands/logbookswitch.h"
#include "main/mainwindow/commands/logcommands.h"
#include "main/mainwindow/commands/maincommands.h"
#include "main/mainwindow/commands/radiocommands.h"
#include "main/mainwindow/fldigi/fldigilink.h"
#include "main/mainwindow/startuphooks.h"
#include "main/modes/analyzer/analyzerwindow.h"
#include "main/modes/analyzer/analyzerwindows.h"
#include "main/modes/digital/mmttylink.h"
#include "main/modes/digital/modemlinks.h"
#include "main/radio/config/expresssetup.h"
#include "main/radio/config/radiosettings.h"
#include "main/radio/morse/morsewindow.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/tuner/tunerwindow.h"
#include "main/radio/tuner/tuningwindows.h"
#include "main/radio/virtualkeys.h"
#include "main/settings/programsettings.h"
#include "main/settings/prompts.h"
#include "main/settings/spotssettings.h"
#include "main/settings/station/stationsettings.h"
#include "main/spots/cluster/internetcluster.h"
#include "main/spots/cluster/packetcluster.h"
#include "main/spots/cluster/telnetwindow.h"
#include "main/spots/manager/spotdialogs.h"
#include "main/spots/manager/spotmanager.h"
#include "main/spots/manager/spotterdistancedata.h"
#include "main/spots/map/circlemap.h"
#include "main/spots/map/mapwindows.h"
#include "main/spots/notifyrules/notifyrules.h"
#include "main/spots/rules/ruleengine.h"
#include "main/spots/sendspot.h"
#include "main/spots/spotintake.h"
#include "main/spots/tracker/dxtracker.h"
#include "main/spots/tracker/trackerwindows.h"
#include "main/website/livesettingscontext.h"
#include "main/website/livewindow.h"
#include "main/website/stationweb/screencapture.h"

#include "main/app/tests/programhome.h"
#include "main/app/tests/wiredstart.h"
#include "main/mainwindow/windowopener.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace velorin;

// Hooks are checked in two stages. While compiling, each static_assert stops the build if
// ListsEveryMember is false for its struct; while running, the two tests start the program's
// wiring and expect the reports of unset hooks to come back empty. The first stage supports the
// second, because a report built from a struct's member list can name only the members on that
// list. A hooks struct without a line here is not covered by these asserts.
static_assert(ListsEveryMember<InternetLink>());
static_assert(ListsEveryMember<RotorLink>());
static_assert(ListsEveryMember<designers::EntityPictureSource>());
static_assert(ListsEveryMember<CallFacts>());
static_assert(ListsEveryMember<MainCommandPorts>());
static_assert(ListsEveryMember<StartupHooks>());
static_assert(ListsEveryMember<radio::KeyHandlers>());
static_assert(ListsEveryMember<settings::Prompts>());
// These structs are nested in window classes, so the windows' headers must be included, but only
// the type is asked about and no window is built.
static_assert(ListsEveryMember<cluster::Form5::Services>());
static_assert(ListsEveryMember<cluster::Form3::Services>());
static_assert(ListsEveryMember<cluster::Form64::Services>());
static_assert(ListsEveryMember<spots::manager::Dialog16::Links>());
static_assert(ListsEveryMember<spots::manager::Dialog25::Services>());
static_assert(ListsEveryMember<stationweb::CaptureMail>());

// The program's wiring, as main() runs it, leaves no hook of the main window
// (its start-up hooks among them) or its station services unset.
TEST(SeamWiring, TheProgramsWiringSetsEveryStartupHook)
{
    // The record is reached through free functions, not through an object of this test, so entries
    // from an earlier test in the same process would count against the last expectation. Clear it
    // before any wiring runs.
    ForgetUnsetHooksSeen();
    Globals g;
    velorin::testing::TempFolder home;
    // This must come before WireProgramWindow, which is handed the same globals.
    velorin::testing::UseProgramHome(home, g);
    // Declared after the globals and the folder, so it is destroyed before them and its wiring
    // never outlives what it refers to.
    std::unique_ptr<MDIForm1> window;
    // The pointer goes in empty and the call fills it; nothing above this line may use the window.
    // The services come back as a reference, so this test does not own them.
    StationServices &services = velorin::testing::WireProgramWindow(window, g);
    EXPECT_EQ(UnsetHooks(*window), QStringList()) << "unset in the main window";
    // Each group hangs on a pointer that must be set by now, as it is dereferenced unchecked. The
    // answer is one bool for a whole group, so the message names the group and not a member.
    // EXPECT lets the run go on: with speech and site both unwired, one run reports both.
    EXPECT_FALSE(IsUnwired(*window->hooks.databases)) << "the database stages are not wired";
    EXPECT_FALSE(IsUnwired(*window->hooks.servers)) << "the server stages are not wired";
    EXPECT_FALSE(IsUnwired(*window->hooks.radio)) << "the radio stages are not wired";
    EXPECT_FALSE(IsUnwired(*window->hooks.speech)) << "the speech is not wired";
    EXPECT_FALSE(IsUnwired(*window->hooks.frame)) << "the frame's links are not wired";
    EXPECT_FALSE(IsUnwired(*window->hooks.web)) << "the station web links are not wired";
    EXPECT_FALSE(IsUnwired(*window->hooks.cluster)) << "the cluster links are not wired";
    EXPECT_FALSE(IsUnwired(*window->hooks.spotManager)) << "the spot manager links are not wired";
    EXPECT_FALSE(IsUnwired(*window->hooks.logbook)) << "the logbook commands are not wired";
    EXPECT_FALSE(IsUnwired(*window->hooks.settings)) << "the settings dialogs are not wired";
    EXPECT_FALSE(IsUnwired(*window->hooks.outside)) << "the outside links are not wired";
    EXPECT_FALSE(IsUnwired(*window->hooks.site)) << "the site account is not wired";
    EXPECT_EQ(UnsetHooks(services), QStringList()) << "unset in its station services";
    // ASSERT leaves the test here, so without a radio the record below is not looked at.
    ASSERT_TRUE(services.radio);
    // Nor any struct the wiring filled meanwhile.
    EXPECT_TRUE(UnsetHooksSeen().isEmpty()) << UnsetHooksSeen().join(u' ').toStdString();
}

// The hooks structs that the wiring fills as the station comes up and as
// each window opens (through its opener, as its menu entry opens it) have
// every hook set.
TEST(SeamWiring, EveryWindowOpensWithEveryHookSet)
{
    REQUIRE_CLEAN_SESSION_BUS();
    // Cleared before WiredStart is constructed, so that hooks filled during its construction are
    // recorded too.
    ForgetUnsetHooksSeen();
    WiredStart s;
    // No windows come up with the start, which leaves their opening to openEachWindow below.
    ASSERT_TRUE(s.loadsReadyWithoutWindows());
    // A modal dialog would hold up the loop until someone answered it, so the closer must exist
    // before the first window opens and last until the end.
    velorin::testing::ModalDialogCloser closer;
    QStringList opened;
    // An opener that reports false is skipped without failing: "Form6" with true and another with
    // false leave just "Form6" in the list.
    s.openEachWindow([&opened](const QString &opener, bool open) {
        if (open)
            opened << opener;
    });
    // Guards against an empty pass: had no window opened, the next check could succeed without
    // having tested one. A single opened window satisfies it.
    EXPECT_FALSE(opened.isEmpty());
    // The record covers the start as well as the windows, so the message also lists what opened,
    // to help place an unset hook.
    EXPECT_TRUE(UnsetHooksSeen().isEmpty())
        << "unset: " << UnsetHooksSeen().join(u' ').toStdString()
        << "\nopened: " << opened.join(u' ').toStdString();
}

} // namespace
