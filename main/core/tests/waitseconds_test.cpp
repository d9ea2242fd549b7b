/*
 * Checks that WaitSeconds keeps events running, that ReentryGuard turns away a handler entered
 * again during such a wait, and that ReadRegistryValue answers from the settings store. The
 * guard's test leans on the first of these: its timer can fire only because the waiting handler
 * lets events through.
 */
#include "main/core/registryreader.h"
#include "main/core/settingsstore.h"
#include "main/core/waitseconds.h"

#include "testsupport/tempfolder.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace velorin;

TEST(WaitSeconds, EventsRunWhileWaiting)
{
    bool fired = false;
    QTimer::singleShot(10, [&] { fired = true; });
    EXPECT_TRUE(WaitSeconds(1));
    EXPECT_TRUE(fired);

    // A negative wait is accepted like a zero one, not reported as a failure.
    EXPECT_TRUE(WaitSeconds(-5));
    EXPECT_FALSE(WaitSeconds(2147484)); // 2147484000 ms does not fit
    EXPECT_TRUE(WaitSeconds(0));
}

TEST(ReentryGuard, SecondEntryWhileWaitingLeaves)
{
    bool busy = false;
    int entered = 0;
    int refused = 0;
    // A named std::function, captured by reference, so that the handler can hand itself to the
    // timer.
    std::function<void()> handler = [&] {
        ReentryGuard guard(busy);
        if (!guard.entered()) {
            ++refused;
            return;
        }
        ++entered;
        QTimer::singleShot(0, handler); // the same handler, while this one waits
        WaitSeconds(0);
        WaitSeconds(0);
    };
    handler();
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(refused, 1);
    // The guard that got in clears the flag when its handler ends, so a later call could enter
    // again.
    EXPECT_FALSE(busy);
}

TEST(ReadRegistryValue, ReadsTheStoreWithDefaults)
{
    velorin::testing::TempFolder folder;
    SettingsStore store(folder.file(QStringLiteral("Velorin.ini")),
                        platform::DataProtection::Backend::KeyFileOnly);
    store.save(QStringLiteral("Settings"), QStringLiteral("Browser"), QStringLiteral("firefox %1"));
    store.save(QStringLiteral("Settings"), QStringLiteral("Empty"), QString());
    const QString subkey = QStringLiteral("Quorvane\\Velorin\\Settings");
    // The key's path ends in the section the values were saved under, and the value's name is
    // found in any letter case.
    EXPECT_EQ(ReadRegistryValue(store, subkey, QStringLiteral("browser"), 7),
              QVariant(QStringLiteral("firefox %1")));
    // A stored but empty value counts as missing and gives the default.
    EXPECT_EQ(ReadRegistryValue(store, subkey, QStringLiteral("Empty"), 7), QVariant(7));
    EXPECT_EQ(ReadRegistryValue(store, subkey, QStringLiteral("Missing"), 7), QVariant(7));
    EXPECT_EQ(ReadRegistryValue(store, QStringLiteral("Nowhere"), QStringLiteral("Browser"),
                                QStringLiteral("d")),
              QVariant(QStringLiteral("d")));
    // Reading with a default must not write that default into the store.
    EXPECT_FALSE(store.contains(QStringLiteral("Nowhere"), QStringLiteral("Browser")));
}
