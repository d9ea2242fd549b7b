#include "main/core/contestserial.h"
#include "main/core/globals.h"
#include "main/core/labelprinterstate.h"
#include "main/core/settingkeys.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <limits>

using namespace velorin;

// Each new number is told once with the number; at the top of the count the
// serial stays and tells nothing; a copy carries the number and tells no one.
TEST(ContestSerial, ChangesAreToldWithTheNumber)
{
    Globals g;
    QSignalSpy told(&g.contestSerial(), &ContestSerial::changed);
    g.contestSerial().set(41);
    g.contestSerial().set(41);
    EXPECT_TRUE(g.contestSerial().advance());
    const Globals copy = g;
    EXPECT_EQ(copy.contestSerial().value(), 42);
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[0][0].toInt(), 41);
    EXPECT_EQ(told[1][0].toInt(), 42);

    g.contestSerial().set(std::numeric_limits<qint32>::max());
    told.clear();
    EXPECT_FALSE(g.contestSerial().advance());
    EXPECT_EQ(g.contestSerial().value(), std::numeric_limits<qint32>::max());
    EXPECT_TRUE(told.isEmpty());
}

// The settings the owners hold are read and written under their stored keys.
TEST(SharedStateSettings, OwnersKeepTheirStoredKeys)
{
    Globals g;
    const SettingKey *serial = GlobalSettingKey(QStringLiteral("ContestCounter"));
    const SettingKey *follows = GlobalSettingKey(QStringLiteral("IWPLookupNow"));
    ASSERT_NE(serial, nullptr);
    ASSERT_NE(follows, nullptr);
    ASSERT_TRUE(SetSettingField(*serial, g, QStringLiteral("17")));
    ASSERT_TRUE(SetSettingField(*follows, g, QStringLiteral("True")));
    EXPECT_EQ(g.contestSerial().value(), 17);
    EXPECT_TRUE(g.focus().webPageFollows());
    g.contestSerial().set(18);
    g.focus().setWebPageFollows(false);
    EXPECT_EQ(SettingFieldValue(*serial, g).toInt(), 18);
    EXPECT_FALSE(SettingFieldValue(*follows, g).toBool());
}

// A Dymo queue found is told once and stays known when a later answer has
// none.
TEST(LabelPrinterState, DymoFoundStaysForTheRun)
{
    Globals g;
    QSignalSpy told(&g.labelPrinters(), &LabelPrinterState::dymoReadyChanged);
    g.labelPrinters().dymoQueueFound(false);
    EXPECT_FALSE(g.labelPrinters().dymoReady());
    g.labelPrinters().dymoQueueFound(true);
    g.labelPrinters().dymoQueueFound(false);
    g.labelPrinters().dymoQueueFound(true);
    EXPECT_TRUE(g.labelPrinters().dymoReady());
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0][0].toBool());
}
