/*
 * Gives the radio control the callbacks through which a linked program's contact reaches the
 * logbook and the open log window. The log window and the record creator are looked up when a
 * callback runs, so either may appear after this wiring. The callbacks hold on to the window, the
 * services and the globals, which must outlive them.
 */
#include "main/app/linkedlogwiring.h"

#include "main/app/stationservices.h"
#include "main/core/globals.h"
#include "main/logwindow/logwindow.h"
#include "main/logwindow/logwindowopener.h"
#include "main/mainwindow/mainwindow.h"
#include "main/radio/radiocontrol.h"

namespace velorin {

namespace {

// A linked program writes its time as "HH:MM" or "HHMM".
QString ContactTime(const QString &time)
{
    const QString t = time.trimmed();
    // "0930" becomes "09:30". The colon test keeps "9:30", also four characters long, from being
    // cut into "9::30"; text of other lengths passes through trimmed but unchecked.
    if (t.size() == 4 && !t.contains(QLatin1Char(':')))
        return t.left(2) + QLatin1Char(':') + t.mid(2);
    return t;
}

} // namespace

void WireLinkedProgramLog(MDIForm1 &window, StationServices &services, Globals &g)
{
    radio::RadioControl *radio = services.radio;
    if (!radio)
        return;
    MDIForm1 *w = &window;
    StationServices *s = &services;
    radio->logWindowOpen = [w] { return LiveLogWindow(*w) != nullptr; };
    radio->setLogPendingFocus = [&g](bool pending) { g.NewFocusCallPending = pending; };
    radio->holdLogStart = [w] {
        if (Form23 *log = LiveLogWindow(*w))
            log->HoldStartForLinkedContact();
    };
    radio->takeLogStart = [w] {
        Form23 *log = LiveLogWindow(*w);
        return log ? log->TakeHeldStart() : QString();
    };
    radio->createLogRecord = [s, &g](const radio::LinkedLogRecord &rec) -> qint32 {
        // Tested for each contact; 0 goes back when no creator is set.
        if (!s->createLogRecord)
            return 0;
        LogRecordRequest r;
        r.call = rec.call;
        r.txFrequencyHz = rec.txFrequencyHz;
        r.rxFrequencyHz = rec.rxFrequencyHz;
        r.split = rec.bandSource;
        r.mode = rec.mode;
        r.rstSent = rec.rstSent;
        r.rstReceived = rec.rstReceived;
        r.timeHhmm = ContactTime(rec.time);
        r.date = rec.date;
        r.name = rec.name;
        r.myCall = g.MyCall;
        r.comment = rec.comment;
        r.qth = rec.qth;
        r.county = rec.county;
        r.iota = rec.iota;
        return s->createLogRecord(r);
    };
}

} // namespace velorin
