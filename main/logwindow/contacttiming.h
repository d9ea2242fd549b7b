#pragma once

#include <QDateTime>
#include <QString>

class QWidget;

namespace velorin {

struct Globals;
class EntryForm;
class LogWindowServices;

// What the timing of a contact needs of the window besides its boxes: the
// entry's clock, the start stamp the window holds, and the start boxes'
// captions.
class ContactTimingHost
{
public:
    // The clock the entry shows (UTC or local time) and its date style.
    virtual QDateTime entryNow() const = 0;
    virtual QString entryDateText(const QDate &d) const = 0;
    virtual QWidget *entryLabel(const QString &box) const = 0;
    // The start of the contact being timed; an invalid one clears it.
    virtual void setStartStamp(const QDateTime &start) = 0;
    virtual bool startStamped() const = 0;
    // The log window is the active window.
    virtual bool windowActive() const = 0;

protected:
    ~ContactTimingHost() = default;
};

// The timing of a contact in the log window: its start taken from the clock
// while a radio reports, held while the contact is entered and let go once
// it is stored or dropped.
class ContactTiming
{
public:
    ContactTiming(Globals &g, EntryForm &entry, ContactTimingHost &host,
                  LogWindowServices &services)
        : m_g(g), m_entry(entry), m_host(host), m_s(services)
    {}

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
    // The clock's time to the minute.
    QDateTime thisMinute() const;
    void colourStartBoxes(int colour);

    Globals &m_g;
    EntryForm &m_entry;
    ContactTimingHost &m_host;
    LogWindowServices &m_s;
};

} // namespace velorin
