#include "main/core/waitseconds.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <limits>

namespace velorin {

bool WaitSeconds(qint32 seconds)
{
    const qint64 ms = qint64(seconds) * 1000;
    if (ms > std::numeric_limits<qint32>::max() || ms < std::numeric_limits<qint32>::min())
        return false;
    if (ms < 0)
        return true;
    if (ms == 0) {
        QCoreApplication::processEvents();
        return true;
    }
    // A nested loop instead of polling the clock: the wait costs no processor time.
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(ms), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    return true;
}

} // namespace velorin
