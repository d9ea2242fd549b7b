/*
 * Sets single lines of a parallel port's data register through Linux ppdev. ParallelPorts turns a
 * port name into a device path, merges the owner's bits into that port's shadow byte and hands the
 * whole byte to its driver, as the register is written whole. PpdevDriver opens and claims a
 * device on its first write and keeps the descriptor by path.
 */
#include "platform/parallelport.h"

#include <QRegularExpression>

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace velorin::platform {

QString parallelDevicePath(const QString &name)
{
    static const QRegularExpression lpt(QStringLiteral("^LPT([1-9]):?$"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression device(QStringLiteral("^/dev/parport[0-9]{1,2}$"));
    const QString trimmed = name.trimmed();
    if (device.match(trimmed).hasMatch())
        return trimmed;
    const auto m = lpt.match(trimmed);
    if (!m.hasMatch())
        return {};
    return QStringLiteral("/dev/parport%1").arg(m.captured(1).toInt() - 1);
}

PpdevDriver::~PpdevDriver()
{
    for (const int fd : std::as_const(m_fds)) {
        ::ioctl(fd, PPRELEASE);
        ::close(fd);
    }
}

bool PpdevDriver::writeData(const QString &device, quint8 value)
{
    int fd = m_fds.value(device, -1);
    if (fd < 0) {
        fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return false;
        // ppdev takes data writes only through a descriptor that holds the port's claim.
        if (::ioctl(fd, PPCLAIM) != 0) {
            ::close(fd);
            return false;
        }
        m_fds.insert(device, fd);
    }
    unsigned char data = value;
    if (::ioctl(fd, PPWDATA, &data) == 0)
        return true;
    // Unplugged or taken away: open it afresh next time.
    ::close(fd);
    m_fds.remove(device);
    return false;
}

ParallelPorts::ParallelPorts(std::unique_ptr<ParallelDriver> driver)
    : m_driver(driver ? std::move(driver) : std::make_unique<PpdevDriver>())
{}

// The shadow bytes stay; the new driver sees a port's byte only at the next writeBits. With a null
// driver writeBits returns false.
void ParallelPorts::setDriver(std::unique_ptr<ParallelDriver> driver)
{
    m_driver = std::move(driver);
}

bool ParallelPorts::writeBits(const QString &name, quint8 mask, quint8 bits)
{
    const QString device = parallelDevicePath(name);
    if (device.isEmpty())
        return false;
    // Keyed by path, so LPT1 and /dev/parport0 share one byte; a port not seen before starts at 0.
    quint8 &value = m_shadow[device];
    // With value 0xA1, mask 0x0F and bits 0x36 this is 0xA0 | 0x06 = 0xA6.
    value = quint8((value & ~mask) | (bits & mask));
    return m_driver && m_driver->writeData(device, value);
}

quint8 ParallelPorts::shadow(const QString &name) const
{
    return m_shadow.value(parallelDevicePath(name), 0);
}

} // namespace velorin::platform
