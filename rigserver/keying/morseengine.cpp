/*
 * Keys queued text as Morse, one time unit per tick(), through the callbacks of MorseOutput.
 * send() fills m_buffer and opens a run; tick() then handles an abort, the end of the run and the
 * speed before fetch() picks a pattern and elements() keys it. m_index counts from 1 and marks the
 * current character, and keyed text stays in the buffer until the run ends. m_charBusy holds back
 * the next fetch, and the end of the run, until the current character's closing gap is over. A
 * finished run leaves m_halted set, which blocks further ticks until clearHalted() or send().
 */
#include "rigserver/keying/morseengine.h"

#include <cmath>

namespace tavrix::keying {

// Length of one tick in the stretched gap after a character: 120 ms per unit gives 7.9 * 1000 / 19
// - 100, rounded to 316. The result is 0 at 48 ms and negative below, so the timer has to hold it
// to a minimum.
int MorseEngine::farnsworthGapMs(int cwInterval)
{
    return int(std::lround((cwInterval / 12.0 - 2.1) * 1000.0 / 19.0 - 100.0));
}

bool MorseEngine::send(const QString &text, bool fast)
{
    const int chosen = fast ? timing.fastInterval : timing.cwInterval;
    bool started = false;
    // The speed is chosen when a run starts; text added to a running one is appended and `fast`
    // has no effect. The interval waits for the first tick, with 33 ms standing in when none is
    // set.
    if (!m_running) {
        m_index = 1;
        m_charBusy = false;
        m_pendingInterval = chosen > 0 ? chosen : 33;
        m_intervalPending = true;
        started = true;
        m_out.sending(true);
    }
    m_running = true;
    m_sending = true;
    m_halted = false;
    m_buffer += text.toUpper();
    return started;
}

void MorseEngine::abort()
{
    m_buffer.clear();
    // Idle there is nothing to cut short, and no tick would clear the latch:
    // the engine would count as sending (holding the radio's polling) until
    // the next run.
    if (m_running)
        m_abort = true;
}

void MorseEngine::takeBack()
{
    if (m_buffer.size() >= 2)
        m_buffer.chop(1);
}

// With "ABC" and "B" being keyed m_index is 2, so "C" is kept; between characters "BC" is.
// m_halted stays unset and the end-of-run callbacks are not made; ticks that still arrive find
// m_sending false and return.
void MorseEngine::stop(Unsent unsent)
{
    // What was not yet keyed goes out first in the next run; a character cut
    // short is not keyed again.
    if (unsent == Unsent::Keep)
        m_buffer = m_buffer.mid(m_charBusy ? m_index : m_index - 1);
    else
        m_buffer.clear();
    m_index = 1;
    m_sending = false;
    m_running = false;
    m_abort = false;
    m_charBusy = false;
    m_out.sidetoneOff();
    m_out.openKey();
}

void MorseEngine::tick()
{
    if (m_halted)
        return;
    m_out.readSettings(timing, macros);
    // Comes before anything that reads the buffer, which abort() has emptied. m_sending stays set,
    // so if no text was added since, the next tick finds the buffer used up and ends the run in
    // the normal way.
    if (m_abort) {
        m_out.openKey();
        m_out.sidetoneOff();
        m_abort = false;
        m_running = false;
        m_charBusy = false;
        m_tickCount = 0;
        m_index = 1;
        m_out.done();
        return;
    }
    if (m_sending && m_index > m_buffer.size() && !m_charBusy) {
        m_sending = false;
        m_running = false;
        m_halted = true;
        m_out.sending(false);
        m_out.runFinished();
        m_out.openKey();
        m_out.sidetoneOff();
        m_buffer.clear();
        return;
    }
    if (!m_sending)
        return;
    // Must precede the Farnsworth test, which judges m_interval and may replace it.
    if (!m_charBusy && m_intervalPending) {
        m_interval = m_pendingInterval;
        m_intervalPending = false;
    }
    if (timing.farnsworthOn) {
        // The limit lies between 66 and 67 ms (67 * 18 = 1206). The default character time of 67
        // is itself over it, so elements() still sees a slow speed and stretches the gap.
        if (slowerThanFarnsworth()) {
            m_interval = timing.farnsworthCharMs;
            m_intervalPending = false;
            m_out.farnsworthState(true);
        } else {
            m_out.farnsworthState(false);
        }
    }
    // Fetching and keying share a tick, so a character's first element starts without an extra
    // unit. The speed marks ">" and "<" leave m_charBusy false and use up one silent tick.
    if (!m_charBusy)
        fetch();
    if (m_charBusy)
        elements();
}

void MorseEngine::fetch()
{
    if (m_index > m_buffer.size())
        return;
    QChar c = m_buffer.at(m_index - 1).toUpper();
    m_out.characterSent(QString(c));
    m_charBusy = true;
    m_elementIndex = 1;
    m_tickCount = 0;
    m_elementTicks = 0;
    m_unitTicks = 1;
    m_gapEnd = m_unitTicks + 1;
    m_charGap = false;
    switch (c.unicode()) {
    // "%" is its own code: c stays "%" and goes straight to escapePattern().
    case '%':
        m_escape = true;
        break;
    case '\'':
        m_escape = true;
        ++m_index;
        if (m_index > m_buffer.size()) {
            // A quote at the end of the text acts as a word space. Stepping back lets the closing
            // ++m_index pass just the quote, so text appended later is not skipped.
            --m_index;
            c = QLatin1Char(' ');
        } else {
            c = m_buffer.at(m_index - 1).toUpper();
        }
        break;
    case '>':
        m_savedInterval = m_interval;
        m_interval = timing.fastInterval > 0 ? timing.fastInterval : m_interval;
        m_charBusy = false;
        ++m_index;
        return;
    case '<':
        if (m_savedInterval > 0)
            m_interval = m_savedInterval;
        m_charBusy = false;
        ++m_index;
        return;
    default:
        break;
    }
    if (m_escape) {
        // -1 tells a code that leaves the transmitter alone from one that switches it off.
        int ptt = -1;
        bool keep = false;
        if (c == QLatin1Char('%'))
            m_out.serialNumberSent(macros.serialNumber);
        m_pattern = escapePattern(c, macros, ptt, keep);
        m_escape = keep;
        if (ptt >= 0)
            m_out.setPTT(ptt == 1);
    } else {
        m_pattern = characterPattern(c);
    }
}

void MorseEngine::elements()
{
    const int length = int(m_pattern.size());
    // For a dot the key closes on tick 1 and opens on tick 2, the gap counts on ticks 3 and 4, and
    // the next character closes it on tick 5: three units of silence. Inside a character the next
    // element starts one tick after the key opens.
    if ((m_elementTicks != 0 || m_charGap) && m_tickCount >= m_elementTicks) {
        if (!m_charGap && m_tickCount == m_elementTicks) {
            m_out.openKey();
            m_out.sidetoneOff();
        }
        if (!m_charGap && m_tickCount >= m_unitTicks + m_elementTicks - 1) {
            ++m_elementIndex;
            m_tickCount = 0;
            m_elementTicks = 0;
        }
        if (m_elementIndex > length) {
            m_charGap = true;
            if (timing.farnsworthOn && slowerThanFarnsworth())
                m_interval = farnsworthGapMs(timing.cwInterval);
            if (m_tickCount == m_gapEnd) {
                m_charGap = false;
                m_charBusy = false;
                m_tickCount = 0;
                m_elementIndex = 0;
                ++m_index;
                // Back from the gap length to the character time before the next character. The
                // division gives 17 at 67 ms and 18 at 66 ms, the same limit as
                // slowerThanFarnsworth(); the test for a positive interval guards it.
                if (timing.farnsworthOn && m_interval > 0 && 1200 / m_interval < 18)
                    m_interval = timing.farnsworthCharMs;
                return;
            }
        }
    } else if (m_elementTicks == 0 && !m_charGap && m_pattern != QLatin1String("|")) {
        // An empty pattern (a PTT code) runs one silent element and its gap,
        // so the transmitter has switched before the next character keys it.
        const QChar e =
            m_elementIndex <= length ? m_pattern.at(m_elementIndex - 1) : QLatin1Char(' ');
        if (e == QLatin1Char('-') || e == QLatin1Char('.')) {
            m_elementTicks = (e == QLatin1Char('-') ? 3 : 1) * m_unitTicks;
            m_out.closeKey();
            if (timing.sidetoneArmed)
                m_out.sidetoneOn();
        } else {
            // A blank or "|" within a pattern lasts two units with the key open; with the unit on
            // either side, the elements around it are four units apart.
            m_elementTicks = m_unitTicks + 1;
        }
        m_tickCount = 0;
    } else if (m_elementTicks == 0 && !m_charGap) {
        // A word space: seven units from the last element, as the
        // International Morse recommendation sets.
        m_elementTicks = m_unitTicks;
        m_charGap = true;
        // Past the single "|", so the branch above treats the pattern as finished and only counts
        // the gap. The space takes four ticks, which follow the three units after the last
        // character.
        m_elementIndex = 2;
        m_gapEnd = m_unitTicks + 2;
    }
    ++m_tickCount;
}

} // namespace tavrix::keying
