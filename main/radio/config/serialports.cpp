#include "main/radio/config/serialports.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

namespace velorin::radio::config {

namespace {

// The by-id link that points at `device`, or `device` itself.
QString stableName(const QString &device)
{
    const QDir byId(QStringLiteral("/dev/serial/by-id"));
    const QString target = QFileInfo(device).canonicalFilePath();
    for (const QFileInfo &link :
         byId.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        if (!target.isEmpty() && link.canonicalFilePath() == target)
            return link.absoluteFilePath();
    return device;
}

} // namespace

QStringList SerialPortNames(const std::function<QString(const QString &comName)> &comDevice)
{
    QStringList names;
    QStringList mapped;
    for (int n = 1; comDevice && n <= 32; ++n) {
        const QString com = QStringLiteral("COM%1").arg(n);
        const QString device = comDevice(com);
        if (!device.isEmpty() && QFileInfo::exists(device)) {
            names << com + QLatin1Char(':');
            mapped << QFileInfo(device).canonicalFilePath();
        }
    }
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        const QString device = info.systemLocation();
        if (mapped.contains(QFileInfo(device).canonicalFilePath()))
            continue;
        names << stableName(device) + QLatin1Char(':');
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
