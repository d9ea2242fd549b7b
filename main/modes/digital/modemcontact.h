#pragma once

#include <QString>
#include <functional>

class QComboBox;

namespace velorin {
struct Globals;
struct LogRecordRequest;
} // namespace velorin

namespace velorin::modes {

class GrabList;

// A contact of a modem window's form, for the logbook.
struct ModemContact
{
    QString mode;
    QString hisRst; // sent
    QString myRst;  // received
    QString name;
    QString qth;
    QString comment;
};

// The logbook's time of a contact: "hh:mm" of the clock's "hhmm".
QString ModemLogTime(const QString &hhmm);

// The request for the focus call's contact at the radio's frequencies less
// the audio offset, stamped with the UTC clock.
LogRecordRequest ModemContactRequest(const Globals &g, const ModemContact &contact);

// Stores the contact through `createLogRecord` (none: the call counts as
// too short) and traces the stage reached under `window` ("RTTY", "PSK").
qint32 LogModemContact(const Globals &g, const ModemContact &contact,
                       const std::function<qint32(LogRecordRequest &)> &createLogRecord,
                       const QString &window);

// Makes `call` the focus call, in capitals, for the main window to take up.
void TakeFocusCall(Globals &g, const QString &call);

// The grab list box shows the calls heard, the latest in its edit field.
void ShowGrabList(QComboBox &box, const GrabList &calls);

// The hour at the focus station for the macros: the own UTC offset and the
// offset of its prefix; the local hour without a focus call.
int FocusStationHour(const Globals &g,
                     const std::function<double(const QString &call)> &prefixHoursOffset);

} // namespace velorin::modes
