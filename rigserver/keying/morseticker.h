#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

#include "rigserver/keying/morseengine.h"

namespace tavrix::keying {

// Drives the keyer's ticks on a precise single-shot timer aimed at
// steady_clock deadlines, so the late start of one tick is taken off the
// next instead of adding up over a run.
class MorseTicker : public QObject
{
    Q_OBJECT
public:
    explicit MorseTicker(MorseEngine &engine, QObject *parent = nullptr);

    void start();
    void stop();
    bool isActive() const { return m_timer.isActive(); }
    // A new unit length from the next tick on.
    void setInterval(int ms);

Q_SIGNALS:
    // The run has ended (the engine halted) and the ticks stopped.
    void halted();

private:
    void fire();
    void aim();

    MorseEngine &m_engine;
    QTimer m_timer;
    std::chrono::steady_clock::time_point m_deadline;
};

} // namespace tavrix::keying
