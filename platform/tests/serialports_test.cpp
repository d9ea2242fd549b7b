#include "platform/serialports.h"
#include "testsupport/tempfolder.h"

#include <QFile>
#include <gtest/gtest.h>

using velorin::platform::SerialPortDevices;
using velorin::testing::TempFolder;

TEST(SerialPortDevices, OffersUsbAdaptersByTheirStableNames)
{
    TempFolder dev;
    for (const char *name : {"ttyS0", "ttyUSB0", "ttyUSB2", "ttyUSB10", "ttyACM0", "ttyXRUSB0"})
        dev.writeFile(QLatin1String(name), {});
    dev.makeFolder(QStringLiteral("serial/by-id"));
    ASSERT_TRUE(QFile::link(QStringLiteral("../../ttyUSB0"),
                            dev.file(QStringLiteral("serial/by-id/usb-FTDI_FT232R-if00-port0"))));
    // A driver the name patterns do not know, found by its link alone.
    ASSERT_TRUE(QFile::link(QStringLiteral("../../ttyXRUSB0"),
                            dev.file(QStringLiteral("serial/by-id/usb-Exar_XR21B1411-if00"))));
    // A link left behind by an unplugged adapter is no port.
    ASSERT_TRUE(QFile::link(QStringLiteral("../../ttyUSB7"),
                            dev.file(QStringLiteral("serial/by-id/usb-gone-if00"))));

    // The system's list names the built-in port and one adapter again.
    const QStringList listed{dev.file(QStringLiteral("ttyS0")),
                             dev.file(QStringLiteral("ttyUSB0"))};
    EXPECT_EQ(
        SerialPortDevices(listed, dev.path()),
        (QStringList{dev.file(QStringLiteral("serial/by-id/usb-Exar_XR21B1411-if00")),
                     dev.file(QStringLiteral("serial/by-id/usb-FTDI_FT232R-if00-port0")),
                     dev.file(QStringLiteral("ttyACM0")), dev.file(QStringLiteral("ttyS0")),
                     dev.file(QStringLiteral("ttyUSB2")), dev.file(QStringLiteral("ttyUSB10"))}));
}

TEST(SerialPortDevices, NoAdaptersLeavesTheSystemList)
{
    TempFolder dev;
    EXPECT_EQ(SerialPortDevices({QStringLiteral("/dev/ttyS0")}, dev.path()),
              QStringList{QStringLiteral("/dev/ttyS0")});
    EXPECT_TRUE(SerialPortDevices({}, dev.path()).isEmpty());
}
