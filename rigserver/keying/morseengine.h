#pragma once

#include <QString>

#include "rigserver/keying/morsecode.h"

namespace tavrix::keying {

// Settings the keyer reads on every tick.
struct MorseTiming
{
    int cwInterval = 0;        // ms per unit at the normal speed
    int fastInterval = 0;      // ms per unit at the fast speed
    int farnsworthCharMs = 67; // element time while Farnsworth spacing applies
    bool farnsworthOn = true;
    bool sidetoneArmed = false; // no sidetone until the own call is known
};

// What the software keyer drives and tells.
class MorseOutput
{
public:
    virtual ~MorseOutput() = default;
    virtual void closeKey() = 0;
    virtual void openKey() = 0;
    virtual void sidetoneOn() = 0;
    virtual void sidetoneOff() = 0;
    virtual void setPTT(bool on) = 0;
    virtual void characterSent(const QString &c) = 0;
    virtual void serialNumberSent(const QString &serial) = 0;
    virtual void farnsworthState(bool on) = 0;
    virtual void sending(bool keyDown) = 0;
    virtual void done() = 0;
    // The run ended: the process may go back to normal priority.
    virtual void runFinished() = 0;
    // The settings as they stand now, read at every tick so that a speed or
    // call changed during a run counts from the next unit.
    virtual void readSettings(MorseTiming &timing, MorseMacros &macros) = 0;
};

// The software Morse keyer: one call of tick() is one unit of the element
// timer; the interval it leaves in interval() is the length of the next tick.
// No clock of its own, so it is driven by a timer in the server and by a
// plain loop in tests.
class MorseEngine
{
public:
    explicit MorseEngine(MorseOutput &out) : m_out(out) {}

    MorseTiming timing;
    MorseMacros macros;

    // Starts or extends a run with `text` at the given unit interval; returns
    // true when a new run starts (the timer must be started).
    bool send(const QString &text, bool fast);
    // ESC: empties the text and asks the next tick to release the key.
    void abort();
    // "=": takes the last character back when at least two are queued.
    void takeBack();
    // Ends the run at once. "!" keeps the text not yet keyed queued for the
    // next run; a lost port or the end of the server drops it.
    enum class Unsent { Keep, Drop };
    void stop(Unsent unsent);

    void tick();

    int interval() const { return m_interval; }
    void setInterval(int ms) { m_interval = ms; }
    bool running() const { return m_sending || m_abort; }
    bool halted() const { return m_halted; }
    void clearHalted() { m_halted = false; }
    QString buffer() const { return m_buffer; }

    // Gap of a character end while Farnsworth spacing applies.
    static int farnsworthGapMs(int cwInterval);

private:
    bool slowerThanFarnsworth() const { return m_interval * 18 > 1200; }
    void fetch();
    void elements();

    MorseOutput &m_out;
    QString m_buffer;
    int m_index = 1;
    bool m_sending = false;
    bool m_running = false;
    bool m_halted = false;
    bool m_abort = false;
    int m_interval = 33;
    int m_pendingInterval = 0;
    bool m_intervalPending = false;
    int m_savedInterval = 0;

    bool m_charBusy = false;
    bool m_escape = false;
    QString m_pattern;
    int m_elementIndex = 0;
    int m_elementTicks = 0;
    int m_tickCount = 0;
    int m_unitTicks = 1;
    int m_gapEnd = 2;
    bool m_charGap = false;
};

} // namespace tavrix::keying
