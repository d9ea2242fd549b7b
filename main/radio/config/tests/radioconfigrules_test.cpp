/*
 * Checks the settings window's rules as plain functions, without opening a window. Most tests are
 * tables of input and expected result, with the input printed on failure, and the rows are chosen
 * around the limits where a result changes.
 */
#include <gtest/gtest.h>

#include "main/radio/config/notresponding.h"
#include "main/radio/config/radioconfigrules.h"

using namespace velorin::radio::config;

// A half goes to the even neighbour: 612.5 gives 612 but 613.5 gives 614. Text after the number is
// ignored, and text without a number is 0, which differs from the empty result for a number
// outside 16 bits.
TEST(RadioConfigRules, TypedWholeNumbers)
{
    const struct
    {
        const char *text;
        std::optional<qint16> value;
    } cases[] = {{"612.5", 612},
                 {"613.5", 614},
                 {"700 Hz", 700},
                 {"abc", 0},
                 {"", 0},
                 {"-40", -40},
                 {"65536", std::nullopt},
                 {"32767", 32767},
                 {"-32769", std::nullopt}};
    for (const auto &c : cases)
        EXPECT_EQ(TypedInt16(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(RadioConfigRules, PortCheckFindsConflictsAndSharedIcomPorts)
{
    const QString used = QStringLiteral("COM3: used");
    const QString free = QStringLiteral("COM4:");
    // The second and third radios hold the same port and are of different makers; the message
    // names the first of the two, Rig B.
    PortCheck c = CheckPorts({free, used, used, free},
                             {QStringLiteral("Yaesu"), QStringLiteral("Kenwood"),
                              QStringLiteral("Icom"), QStringLiteral("none")},
                             false);
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.message, QStringLiteral("Port conflict, please check Rig B."));

    const QStringList icoms{QStringLiteral("Icom"), QStringLiteral("Icom"), QStringLiteral("none"),
                            QStringLiteral("none")};
    // The same clash between two Icoms becomes a question instead. With the last argument true,
    // the same lists pass and nothing is asked.
    c = CheckPorts({used, used, free, free}, icoms, false);
    EXPECT_TRUE(c.askIcomSharing);
    c = CheckPorts({used, used, free, free}, icoms, true);
    EXPECT_TRUE(c.ok);
    EXPECT_FALSE(c.askIcomSharing);
}

TEST(RadioConfigRules, RefreshFactorBandRelayAndSideband)
{
    // A factor in range keeps its text and anything else becomes "1". The lower limit lets 0.5
    // through and stops 0.49; the upper one lets 100.9 through and stops 101.
    const struct
    {
        const char *typed, *stored;
    } factors[] = {{"2.5", "2.5"}, {"0.49", "1"},      {"0.5", "0.5"},
                   {"101", "1"},   {"100.9", "100.9"}, {"fast", "1"}};
    for (const auto &f : factors)
        EXPECT_EQ(RefreshFactorText(QString::fromLatin1(f.typed)), QString::fromLatin1(f.stored))
            << f.typed;
    EXPECT_EQ(BandRelayText(true, false, QStringLiteral("LPT1:")), QStringLiteral("ON|1|LPT1:"));
    // Without a port the relay is stored as OFF, although the flags are those that gave ON above.
    EXPECT_EQ(BandRelayText(true, false, QStringLiteral("none")), QStringLiteral("OFF|1|none"));
    EXPECT_EQ(BandRelayText(false, true, QStringLiteral("LPT1:")), QStringLiteral("OFF|1|LPT1:"));
    // The comparison minds letter case: "USB" and "Usb" still show LSB, and only the exact "usb"
    // does not.
    for (const char *other : {"cus", "CUS", "USB", "Usb", "lsb", "LSB", ""})
        EXPECT_TRUE(SidebandShowsLsb(QString::fromLatin1(other))) << other;
    EXPECT_FALSE(SidebandShowsLsb(QStringLiteral("usb")));
}

TEST(RadioConfigRules, AdvancedDialogByCatalogueName)
{
    // The catalogue names are in lower case here. "k3 dual rx" shows that more text may follow the
    // model, and "orion" that a name without a dialog of its own gets the general one.
    const struct
    {
        const char *name;
        AdvancedDialog dialog;
    } cases[] = {{"k2", AdvancedDialog::Elecraft},    {"k3 dual rx", AdvancedDialog::Elecraft},
                 {"ftdx1200", AdvancedDialog::Yaesu}, {"pegasus", AdvancedDialog::TenTec},
                 {"orion", AdvancedDialog::General},  {"ic7300", AdvancedDialog::General},
                 {"", AdvancedDialog::General}};
    for (const auto &c : cases)
        EXPECT_EQ(AdvancedDialogFor(QString::fromLatin1(c.name)), c.dialog) << c.name;
}

TEST(RadioConfigRules, PortListsMarkPortsOtherRadiosHold)
{
    const QStringList serial{QStringLiteral("COM1:"), QStringLiteral("COM3:")};
    // The second entry shares the first radio's port and carries the mark itself. It does not
    // count as a holder, or the first radio's own list would show COM3: as used.
    const QStringList current{QStringLiteral("COM3:"), QStringLiteral("COM3: used"),
                              QStringLiteral("none"), QStringLiteral("none")};
    // The radio's own port stays plain, so its list still holds it.
    EXPECT_EQ(PortListItems(serial, current, 0),
              (QStringList{"none", "COM1:", "COM3:", "Remote IP"}));
    EXPECT_EQ(PortListItems(serial, current, 1),
              (QStringList{"none", "COM1:", "COM3: used", "Remote IP"}));
    EXPECT_EQ(PortListItems(serial, current, 2),
              (QStringList{"none", "COM1:", "COM3: used", "Remote IP"}));
    // "none" holds nothing, and COM1: is this radio's own, so no port is marked.
    EXPECT_EQ(PortListItems(serial, {"none", "none", "none", "COM1:"}, 3),
              (QStringList{"none", "COM1:", "COM3:", "Remote IP"}));
    bool cut = false;
    // The first 20 characters stay, even in the middle of a word.
    EXPECT_EQ(RigNameCut(QStringLiteral("A very long radio name here"), &cut),
              QStringLiteral("A very long radio na"));
    EXPECT_TRUE(cut);
    // The closing full stop gives way to the question.
    EXPECT_EQ(RotorQuestion(QStringLiteral("Rotor 1 timed out.")),
              QStringLiteral("Rotor 1 timed out, keep trying?"));
}
