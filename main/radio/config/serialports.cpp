/*
 * Lists the serial and parallel ports present at the moment of the call, keeping nothing between
 * calls, with ports under a COM name ahead of the rest.
 */
#include "main/radio/config/serialports.h"

#include "platform/serialports.h"

#include <QDir>
#include <QFileInfo>

namespace velorin::radio::config {

QStringList SerialPortNames(const std::function<QString(const QString &comName)> &comDevice)
{
    QStringList names;
    QStringList mapped;
    // An empty function skips this loop, leaving only the system's own names.
    for (int n = 1; comDevice && n <= 32; ++n) {
        const QString com = QStringLiteral("COM%1").arg(n);
        const QString device = comDevice(com);
        if (!device.isEmpty() && QFileInfo::exists(device)) {
            names << com + QLatin1Char(':');
            mapped << QFileInfo(device).canonicalFilePath();
        }
    }
    for (const QString &device : platform::SerialPortDevices()) {
        // Links can give one device several paths, so canonical paths are compared to keep a port
        // already listed under a COM name from showing again.
        if (mapped.contains(QFileInfo(device).canonicalFilePath()))
            continue;
        names << device + QLatin1Char(':');
    }
    return names;
}

QStringList ParallelPortNames()
{
    QStringList names;
    for (int n = 0; n < 10; ++n)
        if (QFileInfo::exists(QStringLiteral("/dev/parport%1").arg(n)))
            names << QStringLiteral("LPT%1:").arg(n + 1);
    return names;
}

} // namespace velorin::radio::config
