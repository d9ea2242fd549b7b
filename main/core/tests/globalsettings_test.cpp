/*
 * Runs the settings loader and saver against a real settings file in a temporary folder and checks
 * what reaches the globals, the window placement and the file. A load fills a Globals and a
 * MainWindowPlacement from the store, and a save takes both back to it. Two fields of the globals
 * steer the save: LoadErrorDetected stops it, and lLoadedMainWidth is the width the current one is
 * compared with. Tests that must see the file itself, not a store's memory, open a second store
 * with reopen().
 */
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/settingsstore.h"
#include "main/core/tests/settingsfilefixture.h"
#include "testsupport/tempfolder.h"

#include <gtest/gtest.h>
#include <limits>

using namespace velorin;
using velorin::testing::kSettingsSection;
using velorin::testing::TempFolder;

namespace {

// The base holds the folder and the store, so both are built before the globals and destroyed
// after them.
struct GlobalsFixture : velorin::testing::SettingsFileFixture
{
    Globals g;
};
} // namespace

// Missing keys are no load error: the load answers true and the fields checked here hold their
// defaults.
TEST(LoadGlobalSettings, EmptyStoreGivesDefaults)
{
    GlobalsFixture f;
    MainWindowPlacement p;
    ASSERT_TRUE(LoadGlobalSettings(*f.store, f.g, p));
    EXPECT_EQ(f.g.outside().text(), QStringLiteral("||"));
    EXPECT_EQ(f.g.Log.logName(), QStringLiteral("Main"));
    EXPECT_EQ(f.g.QuickFilterStored.bands(), QStringLiteral("10000000000000"));
    EXPECT_EQ(f.g.QuickFilterStored.modes(), QStringLiteral("111"));
    EXPECT_TRUE(f.g.HelpIsF1);
    EXPECT_FALSE(f.g.Devel);
    EXPECT_EQ(p.height, 0);
    EXPECT_EQ(f.g.lLoadedMainWidth, 100);
}

TEST(LoadGlobalSettings, StationSiteHostIsASettingWithTheBuiltInDefault)
{
    const struct
    {
        // A null `stored` leaves the key out of the file, while "" stores an empty text; both must
        // end at the built-in host.
        const char *stored, *host;
    } rows[] = {{nullptr, "www.velorinlive.com"},
                {"test.example.org", "test.example.org"},
                {"127.0.0.1:8080", "127.0.0.1:8080"},
                // Anything but a host would change every site address.
                {"evil.example/../x", "www.velorinlive.com"},
                {"a host", "www.velorinlive.com"},
                {"", "www.velorinlive.com"}};
    for (const auto &r : rows) {
        GlobalsFixture f;
        if (r.stored)
            f.store->save(kSettingsSection, QStringLiteral("StationSiteHost"),
                          QLatin1String(r.stored));
        MainWindowPlacement p;
        ASSERT_TRUE(LoadGlobalSettings(*f.store, f.g, p));
        EXPECT_EQ(f.g.StationSiteHost, QLatin1String(r.host)) << r.stored;
        EXPECT_EQ(f.g.SpotListUrl, QStringLiteral("https://") + QLatin1String(r.host) +
                                       QStringLiteral("/programs/spot_out.php?id="));
        // The site addresses that default to it follow.
        EXPECT_EQ(f.g.VelorinURL,
                  QStringLiteral("https://") + QLatin1String(r.host) + QLatin1Char('/'));
    }
}

// Two switches act differently on the same stored values: NoWindows leaves them loaded as they
// are, NoInit passes them over.
TEST(LoadGlobalSettings, SwitchesOverrideTheStore)
{
    GlobalsFixture f;
    f.store->save(kSettingsSection, QStringLiteral("OpenWindowsOnStart"), true);
    f.store->save(kSettingsSection, QStringLiteral("CurrentLogName"), QStringLiteral("Contest"));
    f.store->save(kSettingsSection, QStringLiteral("DXSMMFilter"), QStringLiteral("101"));
    MainWindowPlacement p;
    f.g.NoWindows = true;
    LoadGlobalSettings(*f.store, f.g, p);
    // "nowindows" holds the windows back for this run only (the main tick
    // asks the switch): the setting stays the operator's, to be written
    // back as stored.
    EXPECT_TRUE(f.g.OpenWindowsOnStart);
    EXPECT_EQ(f.g.Log.logName(), QStringLiteral("Contest"));

    // NoInit is not the same as an empty store: the log name and bands get the same defaults, but
    // modes() stays empty where an empty store gives "111".
    Globals fresh;
    fresh.NoInit = true;
    LoadGlobalSettings(*f.store, fresh, p);
    EXPECT_EQ(fresh.Log.logName(), QStringLiteral("Main"));
    EXPECT_EQ(fresh.QuickFilterStored.bands(), QStringLiteral("10000000000000"));
    EXPECT_TRUE(fresh.QuickFilterStored.modes().isEmpty());
    EXPECT_FALSE(fresh.OpenWindowsOnStart);
}

TEST(LoadGlobalSettings, BrokenFileSetsTheLoadErrorAndBlocksEveryWrite)
{
    GlobalsFixture f;
    const QByteArray broken = "[Settings\n\x01garbage[[\n";
    f.tmp.writeFile(QStringLiteral("Velorin.ini"), broken);
    // The store has to be opened again after the file is overwritten, so that it meets the broken
    // text.
    f.store = f.reopen();
    MainWindowPlacement p;
    EXPECT_FALSE(LoadGlobalSettings(*f.store, f.g, p));
    EXPECT_TRUE(f.g.LoadErrorDetected);
    f.g.MyCall = QStringLiteral("K1ABC");
    // A save held back by the load error still answers true, so the result does not tell whether
    // anything was written.
    EXPECT_TRUE(SaveGlobalSettings(*f.store, f.g, p));
    // Closing the store first gives any write it still held the chance to reach the file before
    // the bytes are compared.
    f.store.reset();
    EXPECT_EQ(f.tmp.readFile(QStringLiteral("Velorin.ini")), broken);
}

// The flag alone blocks the save, although this store is sound and could take the value.
TEST(SaveGlobalSettings, LoadErrorWritesNothingEvenOnAGoodStore)
{
    GlobalsFixture f;
    f.g.LoadErrorDetected = true;
    f.g.MyCall = QStringLiteral("K1ABC");
    EXPECT_TRUE(SaveGlobalSettings(*f.store, f.g, {}));
    EXPECT_FALSE(f.store->contains(kSettingsSection, QStringLiteral("MyCall")));
}

TEST(SaveGlobalSettings, WindowPlacementRules)
{
    struct Case
    {
        qint32 loaded, width;
        bool written;
    };
    constexpr qint32 floor = std::numeric_limits<qint32>::min();
    // A width from 50 below the loaded one up to the loaded one counts as unchanged: with 12000
    // loaded, 11950 is not written, but 11949 and 12001 are.
    const Case cases[] = {{12000, 11950, false},
                          {12000, 11990, false},
                          {12000, 12000, false},
                          {12000, 11949, true},
                          {12000, 12001, true},
                          // A hand-edited width at the 32-bit floor.
                          {floor, floor, false},
                          {floor, floor + 1, true}};
    for (const Case &c : cases) {
        GlobalsFixture f;
        f.g.lLoadedMainWidth = c.loaded;
        MainWindowPlacement p;
        p.width = c.width;
        p.height = 9000;
        SaveGlobalSettings(*f.store, f.g, p);
        EXPECT_EQ(f.store->contains(kSettingsSection, QStringLiteral("MainWidth")), c.written)
            << c.width;
    }

    GlobalsFixture f;
    MainWindowPlacement p;
    // A maximized window is stored as height 0, whatever height the placement carries.
    p.maximized = true;
    p.height = 9000;
    SaveGlobalSettings(*f.store, f.g, p);
    EXPECT_EQ(f.store->get(kSettingsSection, QStringLiteral("MainHeight")), QStringLiteral("0"));

    // A minimized window leaves the stored place alone: MainLeft keeps 555 instead of 1 and no
    // MainHeight appears, while other settings such as MoveOutside are still written.
    GlobalsFixture m;
    m.store->save(kSettingsSection, QStringLiteral("MainLeft"), 555);
    p = {};
    p.minimized = true;
    p.left = 1;
    SaveGlobalSettings(*m.store, m.g, p);
    EXPECT_EQ(m.store->get(kSettingsSection, QStringLiteral("MainLeft")), QStringLiteral("555"));
    EXPECT_FALSE(m.store->contains(kSettingsSection, QStringLiteral("MainHeight")));
    EXPECT_TRUE(m.store->contains(kSettingsSection, QStringLiteral("MoveOutside")));
}

TEST(SaveGlobalSettings, PartialOrWildcardFocusCallIsNotKept)
{
    struct Case
    {
        const char *call;
        const char *stored;
    };
    // Two characters are too few and a wildcard is refused; "K1A" with three is the shortest call
    // kept here.
    const Case cases[] = {{"K1", ""}, {"K1*", ""}, {"K1A", "K1A"}, {"DL/K1ABC", "DL/K1ABC"}};
    for (const Case &c : cases) {
        GlobalsFixture f;
        f.g.focus().setCall(QString::fromLatin1(c.call));
        SaveGlobalSettings(*f.store, f.g, {});
        // The "?" default tells a key stored empty from a key that was not written.
        EXPECT_EQ(f.store->get(kSettingsSection, QStringLiteral("DXCall"), QStringLiteral("?")),
                  QString::fromLatin1(c.stored));
        // The save also clears the refused call in the globals, so memory and file agree
        // afterwards.
        EXPECT_EQ(f.g.focus().call(), QString::fromLatin1(c.stored));
    }
}

TEST(SaveGlobalSettings, RoundTripThroughTheLoader)
{
    GlobalsFixture f;
    f.g.MyCall = QStringLiteral("K1ABC");
    f.g.outside().setText(QStringLiteral("|||23|"));
    f.g.Devel = true;
    f.g.focus().setCall(QStringLiteral("VP2E/K1ABC"));
    f.g.QuickFilterStored.keepBands(QStringLiteral("111111111111110"));
    f.g.OpenWindowsOnStart = true;
    f.g.RestoreDXCall = true;
    ASSERT_TRUE(SaveGlobalSettings(*f.store, f.g, {}));
    // The first store is still open here, so the save itself must have brought the values to the
    // file for the second store to find them.
    auto store = f.reopen();
    Globals loaded;
    MainWindowPlacement p;
    ASSERT_TRUE(LoadGlobalSettings(*store, loaded, p));
    EXPECT_EQ(loaded.MyCall, f.g.MyCall);
    EXPECT_EQ(loaded.outside().text(), f.g.outside().text());
    EXPECT_TRUE(loaded.Devel);
    EXPECT_EQ(loaded.focus().call(), f.g.focus().call());
    EXPECT_EQ(loaded.QuickFilterStored.bands(), f.g.QuickFilterStored.bands());
    EXPECT_TRUE(loaded.OpenWindowsOnStart);
}
