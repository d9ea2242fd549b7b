#include "main/core/contestserial.h"
#include "main/core/globals.h"
#include "main/core/labelprinterstate.h"
#include "main/core/settingkeys.h"

#include <QSignalSpy>
#include <array>
#include <functional>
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

// A new Morse speed is told once with its value; the element length and the
// message intervals tell no one; the set-up interval is the slow one when
// first asked for and stays; a copy carries the values and tells no one.
TEST(KeyingSpeed, ANewSpeedIsToldWithItsValue)
{
    Globals g;
    QSignalSpy told(&g.Keying, &KeyingSpeed::codeSpeedChanged);
    g.Keying.setCodeSpeed(25);
    g.Keying.setCodeSpeed(25);
    g.Keying.setCwElementMs(48);
    g.Keying.setMessageIntervals(40, 50);
    EXPECT_EQ(g.Keying.fixSetUpCWInterval(), 50);
    g.Keying.setSlowMessageInterval(43);
    EXPECT_EQ(g.Keying.fixSetUpCWInterval(), 50);
    g.Keying.setCodeSpeed(18);
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[0][0].toInt(), 25);
    EXPECT_EQ(told[1][0].toInt(), 18);

    Globals copy = g;
    QSignalSpy copyTold(&copy.Keying, &KeyingSpeed::codeSpeedChanged);
    EXPECT_EQ(copy.Keying.codeSpeed(), 18);
    EXPECT_EQ(copy.Keying.cwElementMs(), 48);
    EXPECT_EQ(copy.Keying.fKeyCodeFastInterval(), 40);
    EXPECT_EQ(copy.Keying.fKeyCodeSlowInterval(), 43);
    EXPECT_EQ(copy.Keying.fixSetUpCWInterval(), 50);
    copy.Keying.setCodeSpeed(30);
    EXPECT_EQ(told.size(), 2);
    EXPECT_EQ(copyTold.size(), 1);
}

// The radio's, the tuner's and the keyer's stored values land in their
// owners under their stored keys, and are saved from there.
TEST(SharedStateSettings, RadioOwnersKeepTheirStoredKeys)
{
    struct Case
    {
        const char *key;
        const char *text;
        std::function<QString(const Globals &)> held;
    };
    const auto number = [](qint32 n) { return QString::number(n); };
    const auto truth = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
    const Case cases[] = {
        {"CodeSpeed", "27", [&](const Globals &g) { return number(g.Keying.codeSpeed()); }},
        {"FKeyCodeFastInterval", "33",
         [&](const Globals &g) { return number(g.Keying.fKeyCodeFastInterval()); }},
        {"FKeyCodeSlowInterval", "66",
         [&](const Globals &g) { return number(g.Keying.fKeyCodeSlowInterval()); }},
        {"VoIPRemote", "True", [&](const Globals &g) { return truth(g.Link.remote()); }},
        {"RadioIP", "192.0.2.9", [](const Globals &g) { return g.Link.radioIP(); }},
        {"RadioPort", "5002", [](const Globals &g) { return g.Link.radioPort(); }},
        {"CWWinKeyer", "ON=1;", [](const Globals &g) { return g.Link.cwWinKeyer(); }},
        {"TNCPort", "/dev/ttyS3", [](const Globals &g) { return g.TNCPort.port(); }},
        {"UseMMTTY", "3", [&](const Globals &g) { return number(g.UseMMTTY.engine()); }},
        {"TunerLeft", "1500", [&](const Globals &g) { return number(g.Tuner.tunerLeft()); }},
        {"TunerTop", "750", [&](const Globals &g) { return number(g.Tuner.tunerTop()); }},
        {"TunerSize", "2", [&](const Globals &g) { return number(g.Tuner.tunerSize()); }},
        {"TunerSmallWidth", "4500",
         [&](const Globals &g) { return number(g.Tuner.tunerSmallWidth()); }},
        {"TunerMeterHeight", "3000",
         [&](const Globals &g) { return number(g.Tuner.tunerMeterHeight()); }},
        {"TunerMeterOnly", "True",
         [&](const Globals &g) { return truth(g.Tuner.tunerMeterOnly()); }},
        {"TunerShowToolbars", "True",
         [&](const Globals &g) { return truth(g.Tuner.tunerShowToolbars()); }},
        {"TunerToolbarStatus", "2,5,6,3,-1,-1,4,0,0",
         [](const Globals &g) { return g.Tuner.tunerToolbarStatus(); }},
        {"Form4HamBands", "True", [&](const Globals &g) { return truth(g.Tuner.form4HamBands()); }},
    };
    for (const Case &c : cases) {
        Globals g;
        const SettingKey *key = GlobalSettingKey(QLatin1String(c.key));
        ASSERT_NE(key, nullptr) << c.key;
        ASSERT_TRUE(SetSettingField(*key, g, QLatin1String(c.text))) << c.key;
        EXPECT_EQ(c.held(g), QLatin1String(c.text)) << c.key;
        EXPECT_EQ(SettingFieldValue(*key, g).toString().compare(QLatin1String(c.text),
                                                                Qt::CaseInsensitive),
                  0)
            << c.key;
    }
}

// The Tuner keeps the size it closes with for the layout it shows, and
// leaves the other two layouts' sizes alone.
TEST(TunerWindowState, EachLayoutKeepsItsOwnSize)
{
    struct Case
    {
        bool small, meterOnly;
        std::array<qint32, 6> expected; // large, small, meter: width, height
    };
    for (const Case &c :
         {Case{false, false, {900, 600, 0, 0, 0, 0}}, Case{true, false, {0, 0, 900, 600, 0, 0}},
          Case{false, true, {0, 0, 0, 0, 900, 600}}}) {
        TunerWindowState s;
        s.showLayout(c.small, c.meterOnly);
        s.rememberSize(900, 600);
        EXPECT_EQ((std::array<qint32, 6>{s.tunerLargeWidth(), s.tunerLargeHeight(),
                                         s.tunerSmallWidth(), s.tunerSmallHeight(),
                                         s.tunerMeterWidth(), s.tunerMeterHeight()}),
                  c.expected)
            << c.small << c.meterOnly;
    }
}
