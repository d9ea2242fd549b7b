#pragma once

#include <QMetaObject>
#include <functional>

class QObject;

namespace velorin {

// Runs `look` each time the receiver's thread has handled what woke its
// event loop: a pump that reads flags other code sets on that thread sees
// each change right after it and needs no timer of its own to find it, and
// nothing runs while the thread sleeps. The connection ends with the
// receiver.
QMetaObject::Connection AfterEachEventLoopTurn(QObject *receiver, std::function<void()> look);

} // namespace velorin
