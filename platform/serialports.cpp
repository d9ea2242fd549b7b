/*
 * Lists serial devices, and drains a port before closing it. The listing adds a scan of the device
 * folder to the given names, drops duplicates by canonical path, swaps in a by-id link where there
 * is one, and sorts the result. Draining has two stages under one clock: Qt's write buffer first,
 * then the driver's output queue.
 */
#include "platform/serialports.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <algorithm>
#include <chrono>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>

namespace velorin::platform {

namespace {

// ttyUSB2 before ttyUSB10: runs of digits compare by their value.
bool NaturalLess(const QString &a, const QString &b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            // For ttyUSB2 and ttyUSB10 the letters match and 2 < 10 decides, where plain text
            // would put the 1 first. Equal runs may differ in length, as 02 and 2 do, so i and j
            // move on separately.
            const qulonglong x = a.mid(i, ei - i).toULongLong();
            const qulonglong y = b.mid(j, ej - j).toULongLong();
            if (x != y)
                return x < y;
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    // At least one string is used up here; a prefix sorts first, as ttyUSB before ttyUSB0.
    return a.size() - i < b.size() - j;
}

} // namespace

QStringList SerialPortDevices(const QStringList &listed, const QString &devRoot)
{
    const QDir dev(devRoot);
    QStringList devices = listed;
    for (const QFileInfo &f :
         dev.entryInfoList({QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")},
                           QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        devices << f.absoluteFilePath();

    // Stable names by the device they point at.
    QHash<QString, QString> stable;
    const QDir byId(dev.filePath(QStringLiteral("serial/by-id")));
    for (const QFileInfo &link :
         byId.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        // Empty when the link's target is gone. Of several links to one device, the first by name
        // is kept.
        const QString target = link.canonicalFilePath();
        if (!target.isEmpty() && !stable.contains(target))
            stable.insert(target, link.absoluteFilePath());
    }

    QStringList names;
    QStringList seen;
    for (const QString &device : std::as_const(devices)) {
        const QString canonical = QFileInfo(device).canonicalFilePath();
        // A listed name that does not exist has no canonical path and stands for itself.
        const QString key = canonical.isEmpty() ? device : canonical;
        if (seen.contains(key))
            continue;
        seen << key;
        names << stable.value(key, device);
    }
    // A by-id link whose device no list knows is still a port.
    for (auto it = stable.cbegin(); it != stable.cend(); ++it)
        if (!seen.contains(it.key())) {
            seen << it.key();
            names << it.value();
        }
    std::sort(names.begin(), names.end(), NaturalLess);
    return names;
}

QStringList SerialPortDevices()
{
    QStringList listed;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        listed << info.systemLocation();
    return SerialPortDevices(listed, QStringLiteral("/dev"));
}

bool DrainSerialPort(QSerialPort &port, int boundMs)
{
    using namespace std::chrono_literals;
    QElapsedTimer clock;
    clock.start();
    // A false flush() wrote nothing, so the pause keeps the loop from spinning.
    while (port.isOpen() && port.bytesToWrite() > 0 && clock.elapsed() < boundMs)
        if (!port.flush())
            std::this_thread::sleep_for(1ms);
    const int fd = port.isOpen() ? port.handle() : -1;
    int pending = 0;
    // The queue is read before the clock, so it is asked at least once even when the first loop
    // used up the time.
    while (fd >= 0 && ::ioctl(fd, TIOCOUTQ, &pending) == 0 && pending > 0 &&
           clock.elapsed() < boundMs)
        std::this_thread::sleep_for(2ms);
    return port.bytesToWrite() == 0 && pending == 0;
}

void CloseSerialPortAfterSending(QSerialPort &port)
{
    // At 1200 baud and 10 bits a byte, 120 bytes go out in a second, so 250 ms covers 30.
    constexpr int DrainBoundMs = 250;
    if (!port.isOpen())
        return;
    DrainSerialPort(port, DrainBoundMs);
    port.close();
}

} // namespace velorin::platform
