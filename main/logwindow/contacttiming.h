#pragma once

#include <QString>

namespace velorin {

struct Globals;
class Form23;

// The timing of a contact in the log window: its start taken from the clock
// while a radio reports, held while the contact is entered and let go once
// it is stored or dropped.
class ContactTiming
{
public:
    ContactTiming(Globals &g, Form23 &window) : m_g(g), m_w(window) {}

    void StartContactTiming();
    void ResetContactTiming();
    // A linked program's focus call starts the contact at this minute; its
    // contact, logged later, takes that start ("HHMM", empty when none was
    // held) and the hold ends.
    void HoldStartForLinkedContact();
    QString TakeHeldStart();
    // The start boxes show the clock again, in black.
    void setStartBoxesToClock();

private:
    Globals &m_g;
    Form23 &m_w;
    qint16 m_liveStatusBefore = 0; // the live status a timed contact replaced
};

} // namespace velorin
