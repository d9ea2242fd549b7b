#pragma once

#include <QApplication>

namespace velorin::spots::notifyrules {

// The busy pointer for the length of a scope, restored on every way out.
class BusyCursorScope
{
public:
    BusyCursorScope() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursorScope() { QApplication::restoreOverrideCursor(); }
    BusyCursorScope(const BusyCursorScope &) = delete;
    BusyCursorScope &operator=(const BusyCursorScope &) = delete;
};

} // namespace velorin::spots::notifyrules
