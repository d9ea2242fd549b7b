#include "main/logwindow/contacttiming.h"

#include "main/logwindow/entrycolours.h"
#include "main/logwindow/logwindow.h"

#include <QDateTime>

namespace velorin {

void ContactTiming::setStartBoxesToClock()
{
    const QDateTime now = m_w.entryNow();
    m_w.setBoxText(QStringLiteral("Time_starttext"), now.toString(QStringLiteral("HHmm")));
    m_w.setBoxText(QStringLiteral("Date_Starttext"), m_w.entryDateText(now.date()));
    for (const char *b : {"Time_starttext", "Date_Starttext"})
        SetEntryColour(m_w.m_boxes.value(QLatin1String(b)), EntryBlack);
    SetEntryColour(m_w.m_labels.value(QStringLiteral("Time_starttext")), EntryBlack);
    SetEntryColour(m_w.m_labels.value(QStringLiteral("Date_Starttext")), EntryBlack);
}

void ContactTiming::StartContactTiming()
{
    if (!m_g.LogFromRadio)
        return;
    QDateTime s = m_w.entryNow();
    s.setTime(QTime(s.time().hour(), s.time().minute()));
    if (!m_g.focus().contactInProgress()) {
        m_w.setBoxText(QStringLiteral("Time_starttext"), s.toString(QStringLiteral("HHmm")));
        m_w.setBoxText(QStringLiteral("Date_Starttext"), m_w.entryDateText(s.date()));
    }
    m_g.focus().setContactInProgress(true);
    const int grey = EntryGrey;
    SetEntryColour(m_w.m_boxes.value(QStringLiteral("Time_starttext")), grey);
    SetEntryColour(m_w.m_boxes.value(QStringLiteral("Date_Starttext")), grey);
    SetEntryColour(m_w.m_labels.value(QStringLiteral("Time_starttext")), grey);
    SetEntryColour(m_w.m_labels.value(QStringLiteral("Date_Starttext")), grey);
    m_w.setBoxText(QStringLiteral("Time_Endtext"), m_w.boxText(QStringLiteral("Time_starttext")));
    m_w.setBoxText(QStringLiteral("Date_Endtext"), m_w.boxText(QStringLiteral("Date_Starttext")));
    m_w.m_stamp = s;
    m_w.sNow =
        m_w.entryDateText(s.date()) + QLatin1Char(' ') + s.toString(QStringLiteral("HH:mm:ss"));
    // The site shows the contact; the status before it comes back after.
    m_liveStatusBefore = m_w.m_s->internet().liveStatus();
    m_w.m_s->internet().setLiveStatus(4);
    m_w.m_s->sendFlash();
}

void ContactTiming::HoldStartForLinkedContact()
{
    QDateTime s = m_w.entryNow();
    s.setTime(QTime(s.time().hour(), s.time().minute()));
    m_w.setBoxText(QStringLiteral("Time_starttext"), s.toString(QStringLiteral("HHmm")));
    m_w.m_stamp = s;
    m_w.sNow =
        m_w.entryDateText(s.date()) + QLatin1Char(' ') + s.toString(QStringLiteral("HH:mm:ss"));
}

QString ContactTiming::TakeHeldStart()
{
    if (m_w.sNow.isEmpty())
        return {};
    m_w.sNow.clear();
    m_w.m_stamp = QDateTime();
    return m_w.boxText(QStringLiteral("Time_starttext"));
}

void ContactTiming::ResetContactTiming()
{
    if (!m_g.LogFromRadio)
        return;
    m_w.sNow.clear();
    m_w.m_stamp = QDateTime();
    setStartBoxesToClock();
    m_w.m_s->internet().setLiveStatus(m_liveStatusBefore == 4 ? 0 : m_liveStatusBefore);
    m_g.focus().setContactInProgress(false);
    m_w.m_s->sendFlash();
}

} // namespace velorin
