#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <initializer_list>

class QComboBox;
class QLineEdit;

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

// What a modem window's Log did: the stage reached (none when the operator
// declined) and the words the window shows for it.
struct ModemLogResult
{
    qint32 stage = 0;
    bool declined = false;
    QString shown;
};

// Logs as LogModemContact, but first asks `confirm` (yes: store it again)
// when the contact is the one stored last from this window (`lastStored`
// keeps its key), and says what was stored or that nothing was.
ModemLogResult LogModemContactOnce(const Globals &g, const ModemContact &contact,
                                   const std::function<qint32(LogRecordRequest &)> &createLogRecord,
                                   const std::function<bool(const QString &question)> &confirm,
                                   QString &lastStored, const QString &window);

// A box of the contact form that a callbook answer fills later: it takes the
// answer only while it still holds what it held when the look-up was asked,
// so what the operator typed or took from the air meanwhile stays.
class LookedUpBox
{
public:
    explicit LookedUpBox(QLineEdit &box);
    void fill(const QString &answer) const;

private:
    QPointer<QLineEdit> m_box;
    QString m_asked;
};

// The contact form of a modem window, which the receive pop-up fills.
struct ModemContactForm
{
    QLineEdit *name = nullptr;
    QLineEdit *qth = nullptr;
    QComboBox *myRst = nullptr;
    QString *comment = nullptr;
};

// What a command of the receive pop-up does with the word it opened on.
enum class WordCommand {
    Name,
    Qth,
    Comment,
    MyRst,
    AddToMyRst,
    AddToName,
    AddToComment,
    AddToQth,
    Copy
};
void ApplyWordCommand(const ModemContactForm &form, WordCommand command, const QString &word);

// The reports the RST boxes offer, "599" shown.
void FillReportBoxes(std::initializer_list<QComboBox *> boxes);

// Makes `call` the focus call, in capitals, for the main window to take up.
void TakeFocusCall(Globals &g, const QString &call);

// A call heard goes first in the grab list, which the box then shows with
// the call in its edit field; the own call is left out.
void NoteHeardCall(GrabList &calls, QComboBox &box, const QString &call, const QString &myCall);

// The hour at the focus station for the macros: the own UTC offset and the
// offset of its prefix; the local hour without a focus call.
int FocusStationHour(const Globals &g,
                     const std::function<double(const QString &call)> &prefixHoursOffset);

} // namespace velorin::modes
