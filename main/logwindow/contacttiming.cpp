/*
 * Keeps the start of a contact in step across the start boxes, the host's stamp, the focus's
 * in-progress flag and the live status. StartContactTiming sets all of them and ResetContactTiming
 * undoes them, both only while LogFromRadio is on. HoldStartForLinkedContact and TakeHeldStart are
 * a lighter pair that uses the start time box and the stamp alone.
 */
#include "main/logwindow/contacttiming.h"

#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/logwindow/contactrow.h"
#include "main/logwindow/entrycolours.h"
#include "main/logwindow/entryform.h"
#include "main/logwindow/logwindowservices.h"

namespace velorin {

namespace {

const QString StartTime = QStringLiteral("Time_starttext");
const QString StartDate = QStringLiteral("Date_Starttext");

} // namespace

// Building the time from hour and minute drops the seconds: 14:07:42 becomes 14:07:00.
QDateTime ContactTiming::thisMinute() const
{
    QDateTime s = m_host.entryNow();
    s.setTime(QTime(s.time().hour(), s.time().minute()));
    return s;
}

void ContactTiming::colourStartBoxes(int colour)
{
    for (const QString &b : {StartTime, StartDate}) {
        SetEntryColour(m_entry.entryBox(b), colour);
        SetEntryColour(m_host.entryLabel(b), colour);
    }
}

void ContactTiming::setStartBoxesToClock()
{
    const QDateTime now = m_host.entryNow();
    m_entry.setBoxText(StartTime, now.toString(QStringLiteral("HHmm")));
    m_entry.setBoxText(StartDate, m_host.entryDateText(now.date()));
    colourStartBoxes(EntryBlack);
}

void ContactTiming::StartContactTiming()
{
    // A contact starts in the window the operator works in.
    if (!m_host.windowActive() || !m_g.LogFromRadio)
        return;
    const QDateTime s = thisMinute();
    // A contact already in progress keeps the start its boxes show.
    if (!m_g.focus().contactInProgress()) {
        m_entry.setBoxText(StartTime, s.toString(QStringLiteral("HHmm")));
        m_entry.setBoxText(StartDate, m_host.entryDateText(s.date()));
    }
    m_g.focus().setContactInProgress(true);
    colourStartBoxes(EntryGrey);
    m_entry.setBoxText(QStringLiteral("Time_Endtext"), m_entry.boxText(StartTime));
    m_entry.setBoxText(QStringLiteral("Date_Endtext"), m_entry.boxText(StartDate));
    m_host.setStartStamp(s);
    // The site shows the contact; the status before it comes back after.
    InternetState &internet = m_s.internet();
    // The old status must be kept before 4 is set, or there would be nothing to return to.
    internet.keepLiveStatusBeforeContact(internet.liveStatus());
    internet.setLiveStatus(4);
    m_s.sendFlash();
}

void ContactTiming::HoldStartForLinkedContact()
{
    const QDateTime s = thisMinute();
    m_entry.setBoxText(StartTime, s.toString(QStringLiteral("HHmm")));
    m_host.setStartStamp(s);
}

// Clears the stamp as it reads, so a second call returns an empty text until a new start is held.
QString ContactTiming::TakeHeldStart()
{
    if (!m_host.startStamped())
        return {};
    m_host.setStartStamp(QDateTime());
    // The box shows the entry's clock; the linked program's contact is
    // stored with the UTC date, so its start goes in UTC too.
    const QString box = m_entry.boxText(StartTime);
    const QTime t = QTime::fromString(box, QStringLiteral("HHmm"));
    if (!m_g.UseLocalTime || !t.isValid())
        return box;
    // The date is only a carrier for the conversion; a shift past midnight changes it, but just
    // the time is returned.
    return BoxTimeToUtc(QDate(2000, 1, 1), t, true, m_g.TimeZone.utcOffsetHours())
        .toString(QStringLiteral("HHmm"));
}

void ContactTiming::ResetContactTiming()
{
    if (!m_g.LogFromRadio)
        return;
    m_host.setStartStamp(QDateTime());
    setStartBoxesToClock();
    const qint16 before = m_s.internet().liveStatusBeforeContact();
    // A second start during a contact keeps 4 as the status before it. Going back to 4 would leave
    // the contact showing, so 0 is used then.
    m_s.internet().setLiveStatus(before == 4 ? 0 : before);
    m_g.focus().setContactInProgress(false);
    m_s.sendFlash();
}

} // namespace velorin
