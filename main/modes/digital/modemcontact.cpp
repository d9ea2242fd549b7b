#include "main/modes/digital/modemcontact.h"

#include "main/core/conversions.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/logbook/createlogrecord.h"
#include "main/modes/digital/macrokeywords.h"
#include "main/modes/digital/receivedcalls.h"

#include <QComboBox>
#include <QDateTime>
#include <QSignalBlocker>

namespace velorin::modes {

QString ModemLogTime(const QString &hhmm)
{
    return hhmm.left(2) + QLatin1Char(':') + hhmm.mid(2, 2);
}

LogRecordRequest ModemContactRequest(const Globals &g, const ModemContact &contact)
{
    const auto hz = [&g](qint32 tenHz) {
        return QString::number(qint64(tenHz) * 10 - g.RTTYOffset);
    };
    LogRecordRequest r;
    r.call = g.FocusCall;
    r.txFrequencyHz = hz(g.Rig.bSplitOn ? g.Rig.lSplitFrequency : g.Rig.lFrequency);
    r.rxFrequencyHz = hz(g.Rig.lFrequency);
    r.mode = contact.mode;
    r.rstSent = contact.hisRst;
    r.rstReceived = contact.myRst;
    r.timeHhmm = ModemLogTime(g.UtcTimeText);
    r.date = g.UtcDateText;
    r.name = ToProperCase(contact.name);
    r.myCall = g.MyCall;
    r.comment = contact.comment;
    r.qth = ToProperCase(contact.qth);
    return r;
}

qint32 LogModemContact(const Globals &g, const ModemContact &contact,
                       const std::function<qint32(LogRecordRequest &)> &createLogRecord,
                       const QString &window)
{
    LogRecordRequest r = ModemContactRequest(g, contact);
    const qint32 stage = createLogRecord ? createLogRecord(r) : CallTooShort;
    DebugTrace(window + QStringLiteral(" log ") + QString::number(stage) +
               QStringLiteral(" call: ") + r.call);
    return stage;
}

void TakeFocusCall(Globals &g, const QString &call)
{
    SetFocusCallSign(g, call.toUpper());
    g.NewFocusCallPending = true;
}

void ShowGrabList(QComboBox &box, const GrabList &calls)
{
    const QSignalBlocker block(&box);
    box.clear();
    box.addItems(calls.calls());
    box.setEditText(calls.calls().value(0));
}

int FocusStationHour(const Globals &g,
                     const std::function<double(const QString &call)> &prefixHoursOffset)
{
    const QString focus = g.FocusCall;
    const double offset = focus.isEmpty() || !prefixHoursOffset ? 0 : prefixHoursOffset(focus);
    return OtherStationHour(QDateTime::currentDateTime(), g.UtcOffsetHours, offset,
                            !focus.isEmpty());
}

} // namespace velorin::modes
