#include "main/core/globals.h"
#include "main/core/settingkeys.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace velorin;

namespace {

// Copies of the program's state (the settings' before-and-after, a saved
// state put back) carry the logbook's values, while whoever follows the
// original keeps hearing the original alone.
TEST(OpenLogbook, ACopyCarriesTheValuesAndTellsNoOneOfTheOriginal)
{
    Globals g;
    g.Log.setPath(QStringLiteral("/tmp/Logbook.db"));
    g.Log.setLogName(QStringLiteral("Contest"));
    g.Log.setQslDefaults(QStringLiteral("Y"), QStringLiteral("R"));
    g.Log.markChanged();
    QSignalSpy switched(&g.Log, &OpenLogbook::logSwitched);

    Globals copy = g;
    EXPECT_EQ(copy.Log.path(), QStringLiteral("/tmp/Logbook.db"));
    EXPECT_EQ(copy.Log.logName(), QStringLiteral("Contest"));
    EXPECT_EQ(copy.Log.qslSent(), QStringLiteral("Y"));
    EXPECT_EQ(copy.Log.qslReceived(), QStringLiteral("R"));
    EXPECT_TRUE(copy.Log.changedSinceBackup());
    copy.Log.tellLogSwitched();
    EXPECT_TRUE(switched.isEmpty());

    // Putting a saved state back keeps the listeners of the one written to.
    Globals saved;
    saved.Log.setLogName(QStringLiteral("Main"));
    g = saved;
    EXPECT_EQ(g.Log.logName(), QStringLiteral("Main"));
    EXPECT_FALSE(g.Log.changedSinceBackup());
    g.Log.tellLogSwitched();
    EXPECT_EQ(switched.count(), 1);
}

// The stored values reach the settings file from the logbook, and a load
// fills them there.
TEST(OpenLogbook, TheSettingsTableReachesTheStoredValues)
{
    Globals g;
    g.Log.setLogName(QStringLiteral("Portable"));
    g.Log.setChosenPath(QStringLiteral("/home/op/Logbook.db"));
    g.Log.setAllLogSelected(QStringLiteral("|Main|Portable|"));
    const struct
    {
        const char *key;
        QString value;
    } cases[] = {{"CurrentLogName", QStringLiteral("Portable")},
                 {"Logbook", QStringLiteral("/home/op/Logbook.db")},
                 {"AllLogSelected", QStringLiteral("|Main|Portable|")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        const SettingKey *key = GlobalSettingKey(QLatin1String(c.key));
        ASSERT_TRUE(key);
        EXPECT_EQ(SettingFieldValue(*key, g).toString(), c.value);
        *static_cast<QString *>(key->field(g)) = QStringLiteral("loaded");
    }
    EXPECT_EQ(g.Log.logName(), QStringLiteral("loaded"));
    EXPECT_EQ(g.Log.chosenPath(), QStringLiteral("loaded"));
    EXPECT_EQ(g.Log.allLogSelected(), QStringLiteral("loaded"));
}

} // namespace
