/*
 * Checks how port names become device paths, and how ParallelPorts merges masked writes into one
 * remembered byte per port before handing it to a driver. A recording driver stands in for
 * hardware, except where a failing claim is wanted.
 */
#include <gtest/gtest.h>

#include "platform/parallelport.h"

using namespace velorin::platform;

TEST(ParallelPort, PortNames)
{
    // LPT numbers start at 1 and devices at 0, so LPT1 is parport0 and LPT0 has no device. An
    // empty path means refused.
    const struct
    {
        const char *name;
        const char *device;
    } cases[] = {{"LPT1", "/dev/parport0"},
                 {"lpt2:", "/dev/parport1"},
                 {"LPT3:", "/dev/parport2"},
                 {"/dev/parport4", "/dev/parport4"},
                 {"LPT0", ""},
                 {"COM1", ""},
                 {"/dev/parport0/../sda", ""},
                 {"/tmp/parport0", ""},
                 {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(parallelDevicePath(QLatin1String(c.name)), QLatin1String(c.device)) << c.name;
}

namespace {

// Keeps a reference, so the list must outlive the ParallelPorts that owns this driver.
struct Recorder : ParallelDriver
{
    explicit Recorder(QList<QPair<QString, int>> &log) : writes(log) {}
    bool writeData(const QString &device, quint8 value) override
    {
        writes << qMakePair(device, int(value));
        return true;
    }
    QList<QPair<QString, int>> &writes;
};

} // namespace

TEST(ParallelPort, ShadowKeepsOtherOwnersLines)
{
    QList<QPair<QString, int>> writes;
    ParallelPorts ports(std::make_unique<Recorder>(writes));
    // Only masked bits change: 0x41, then 0x41 | 0x0C = 0x4D, then (0x4D & ~0xE1) | 0x21 = 0x2D.
    // "LPT1:" and "LPT1" share one shadow.
    EXPECT_TRUE(ports.writeBits(QStringLiteral("LPT1"), 0xE1, 0x41));
    EXPECT_TRUE(ports.writeBits(QStringLiteral("LPT1:"), 0x0C, 0x0C));
    EXPECT_TRUE(ports.writeBits(QStringLiteral("LPT1"), 0xE1, 0x21));
    EXPECT_TRUE(ports.writeBits(QStringLiteral("LPT2"), 0xFF, 0x09));
    EXPECT_FALSE(ports.writeBits(QStringLiteral("COM1"), 0xFF, 1));
    EXPECT_EQ(writes, (QList<QPair<QString, int>>{{QStringLiteral("/dev/parport0"), 0x41},
                                                  {QStringLiteral("/dev/parport0"), 0x4D},
                                                  {QStringLiteral("/dev/parport0"), 0x2D},
                                                  {QStringLiteral("/dev/parport1"), 0x09}}));
    EXPECT_EQ(ports.shadow(QStringLiteral("LPT1")), 0x2D);
}

TEST(ParallelPort, PpdevThatCannotBeClaimed)
{
    PpdevDriver driver;
    EXPECT_FALSE(driver.writeData(QStringLiteral("/dev/parport99"), 1));
    ParallelPorts ports;
    EXPECT_FALSE(ports.writeBits(QStringLiteral("LPT9"), 0xFF, 1));
    // The shadow holds the new value even though the write failed.
    EXPECT_EQ(ports.shadow(QStringLiteral("LPT9")), 1);
}
