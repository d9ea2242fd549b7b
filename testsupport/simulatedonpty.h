#pragma once

#include "testsupport/ptypair.h"

#include <QSerialPort>
#include <QString>
#include <memory>

namespace velorin::testing {

// A device `Simulator` on the far end of a pseudo-terminal pair made in
// `folder`; the program opens `rigEnd()`. `ready()` is false when the pair
// did not come up.
template <class Simulator> class SimulatedOnPty
{
public:
    // `make(far)` builds the simulator on the opened far end.
    template <class Make> SimulatedOnPty(const QString &folder, Make make) : m_pty(folder)
    {
        m_far.setPortName(m_pty.farEnd());
        if (m_pty.ready() && m_far.open(QIODevice::ReadWrite))
            m_device = make(m_far);
    }

    bool ready() const { return m_device != nullptr; }
    QString rigEnd() const { return m_pty.rigEnd(); }

protected:
    Simulator &device() { return *m_device; }

private:
    PtyPair m_pty;
    QSerialPort m_far;
    std::unique_ptr<Simulator> m_device;
};

} // namespace velorin::testing
