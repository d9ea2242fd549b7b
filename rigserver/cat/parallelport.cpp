/*
 * Each call opens the port, claims it, writes the byte and closes it again, so neither descriptor
 * nor claim outlives the call.
 */
#include "rigserver/cat/parallelport.h"

#include <QRegularExpression>

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tavrix::cat {

bool writeParallelData(const QString &device, quint8 value)
{
    static const QRegularExpression valid(QStringLiteral("^/dev/parport[0-9]{1,2}$"));
    if (!valid.match(device).hasMatch())
        return false;
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    // ppdev takes data writes only from a descriptor that holds the claim.
    bool ok = ::ioctl(fd, PPCLAIM) == 0;
    if (ok) {
        unsigned char data = value;
        ok = ::ioctl(fd, PPWDATA, &data) == 0;
        ::ioctl(fd, PPRELEASE);
    }
    ::close(fd);
    return ok;
}

} // namespace tavrix::cat
