#pragma once

#include <QApplication>

namespace velorin {

// The busy pointer for the length of a scope, restored on every way out.
class BusyPointer
{
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
};

// The normal pointer over a question or message asked during busy work;
// the busy pointer, if any, comes back after it.
class NormalPointer
{
public:
    NormalPointer() : m_lifted(QApplication::overrideCursor() != nullptr)
    {
        if (m_lifted)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~NormalPointer()
    {
        if (m_lifted)
            QApplication::restoreOverrideCursor();
    }
    NormalPointer(const NormalPointer &) = delete;
    NormalPointer &operator=(const NormalPointer &) = delete;

private:
    const bool m_lifted;
};

} // namespace velorin
