#include "main/core/eventloopturn.h"

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QThread>

namespace velorin {

QMetaObject::Connection AfterEachEventLoopTurn(QObject *receiver, std::function<void()> look)
{
    QAbstractEventDispatcher *loop = QAbstractEventDispatcher::instance(receiver->thread());
    if (!loop)
        return {};
    // "awake" follows every turn: after a wait of the thread's own loop, and
    // at each call of processEvents that does not wait.
    return QObject::connect(loop, &QAbstractEventDispatcher::awake, receiver, std::move(look));
}

} // namespace velorin
