/*
 * Builds a logbook record from a modem window's contact form and the shared globals, and fills the
 * window's boxes from heard calls, picked words and late look-up answers. LogModemContactOnce
 * checks a contact against the key of the last one stored, then LogModemContact passes a request
 * from ModemContactRequest to the caller's callback, whose returned stage decides the words shown.
 * Apart from LookedUpBox, nothing is remembered here: the caller owns the key, the grab list and
 * the widgets, and must pass the same key string each time for a repeat to be noticed.
 */
#include "main/modes/digital/modemcontact.h"

#include "main/core/conversions.h"
#include "main/core/digitaloffset.h"
#include "main/core/focuscall.h"
#include "main/core/focuscallstate.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/logbook/createlogrecord.h"
#include "main/modes/digital/macrokeywords.h"
#include "main/modes/digital/receivedcalls.h"

#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStringList>

namespace velorin::modes {

QString ModemLogTime(const QString &hhmm)
{
    // Characters past the fourth are dropped, so "123456" gives "12:34"; an empty text gives just
    // ":".
    return hhmm.left(2) + QLatin1Char(':') + hhmm.mid(2, 2);
}

LogRecordRequest ModemContactRequest(const Globals &g, const ModemContact &contact)
{
    // The radio's figures are in 10 Hz units: 1408000 with an offset of 1500 gives "14078500".
    // Widening to 64 bits comes before the multiplication, which in 32 bits would overflow above
    // about 2.147 GHz.
    const auto hz = [&g](qint32 tenHz) {
        return QString::number(qint64(tenHz) * 10 - DigitalOffsetHz(g));
    };
    LogRecordRequest r;
    r.call = g.focus().call();
    // Without split, both frequencies come from the same field and are equal.
    r.txFrequencyHz = hz(g.Rig().bSplitOn ? g.Rig().lSplitFrequency : g.Rig().lFrequency);
    r.rxFrequencyHz = hz(g.Rig().lFrequency);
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
    // Calling an empty std::function would throw, hence the test. The callback takes the request
    // by reference and may change it, so the trace shows the call as the callback left it.
    const qint32 stage = createLogRecord ? createLogRecord(r) : CallTooShort;
    DebugTrace(window + QStringLiteral(" log ") + QString::number(stage) +
               QStringLiteral(" call: ") + r.call);
    return stage;
}

ModemLogResult LogModemContactOnce(const Globals &g, const ModemContact &contact,
                                   const std::function<qint32(LogRecordRequest &)> &createLogRecord,
                                   const std::function<bool(const QString &question)> &confirm,
                                   QString &lastStored, const QString &window)
{
    ModemLogResult out;
    // This request serves only the key and the words shown; LogModemContact builds its own for the
    // logbook.
    const LogRecordRequest r = ModemContactRequest(g, contact);
    // Reports, name, QTH and comment are not in the key, so changing only those still counts as a
    // repeat. The same call a minute later has a new key and is logged without a question.
    const QString key =
        QStringList{r.call, r.date, r.timeHhmm, r.mode, r.txFrequencyHz, r.rxFrequencyHz}.join(
            QLatin1Char('|'));
    // The receive frequency as stored (10 Hz units), in the operator's style.
    const QString shown =
        r.call + QLatin1Char(' ') +
        FormatFrequency(RadioFrequency(r.rxFrequencyHz.toLongLong() / 10), g.FrequencyFormat) +
        QLatin1Char(' ') + r.mode + QLatin1Char(' ') + r.timeHhmm;
    // Without a `confirm` function a repeat is declined outright. An empty call skips the question
    // and goes on to the callback.
    if (!r.call.isEmpty() && key == lastStored &&
        !(confirm && confirm(shown + QStringLiteral(" is logged already. Log it again?")))) {
        out.declined = true;
        out.shown = QStringLiteral("Not logged again: ") + shown;
        return out;
    }
    out.stage = LogModemContact(g, contact, createLogRecord, window);
    if (out.stage == LogRecordStored) {
        // Only a stored contact sets the key, so a failed attempt can be repeated without being
        // asked about.
        lastStored = key;
        out.shown = QStringLiteral("Logged ") + shown;
    } else if (out.stage == CallTooShort) {
        out.shown = QStringLiteral("Not logged: no call to log");
    } else {
        out.shown =
            QStringLiteral("Not logged: ") + r.call + QStringLiteral(" could not be stored");
    }
    return out;
}

LookedUpBox::LookedUpBox(QLineEdit &box) : m_box(&box), m_asked(box.text()) {}

void LookedUpBox::fill(const QString &answer) const
{
    // The QPointer turns null when the box is destroyed, so an answer arriving after the window
    // has closed is dropped.
    if (m_box && m_box->text() == m_asked)
        m_box->setText(answer);
}

void TakeFocusCall(Globals &g, const QString &call)
{
    SetFocusCallSign(g, call.toUpper());
    g.focus().handOver(FocusHandOver::Window);
}

void NoteHeardCall(GrabList &calls, QComboBox &box, const QString &call, const QString &myCall)
{
    // The comparison is case-sensitive: both calls must come in the same case for the own call to
    // be left out.
    if (call == myCall)
        return;
    calls.add(call);
    // Refilling would otherwise emit the box's change signals while its list is half built. They
    // stay blocked until the function returns.
    const QSignalBlocker block(&box);
    box.clear();
    box.addItems(calls.calls());
    // Clearing also emptied the edit field, so it is set again; value(0) yields an empty string
    // should the list have no entry.
    box.setEditText(calls.calls().value(0));
}

void ApplyWordCommand(const ModemContactForm &form, WordCommand command, const QString &word)
{
    switch (command) {
    case WordCommand::Name:
        form.name->setText(word);
        break;
    case WordCommand::Qth:
        form.qth->setText(word);
        break;
    case WordCommand::Comment:
        *form.comment = word;
        break;
    case WordCommand::MyRst:
        form.myRst->setEditText(word);
        break;
    case WordCommand::AddToMyRst:
        // Joined without a space, so "5" and then "99" make "599"; of the adding commands, only
        // the comment puts a space between.
        form.myRst->setEditText(form.myRst->currentText() + word);
        break;
    case WordCommand::AddToName:
        form.name->setText(form.name->text() + word);
        break;
    case WordCommand::AddToComment:
        *form.comment = *form.comment + QLatin1Char(' ') + word;
        break;
    case WordCommand::AddToQth:
        form.qth->setText(form.qth->text() + word);
        break;
    case WordCommand::Copy:
        QGuiApplication::clipboard()->clear();
        QGuiApplication::clipboard()->setText(word);
        break;
    }
}

void FillReportBoxes(std::initializer_list<QComboBox *> boxes)
{
    const QStringList reports{QStringLiteral("599"), QStringLiteral("589"), QStringLiteral("579"),
                              QStringLiteral("569"), QStringLiteral("559"), QStringLiteral("449"),
                              QStringLiteral("349")};
    for (QComboBox *c : boxes) {
        // Entries are appended, so a second call for the same box would list every report twice.
        c->addItems(reports);
        c->setEditText(QStringLiteral("599"));
    }
}

int FocusStationHour(const Globals &g,
                     const std::function<double(const QString &call)> &prefixHoursOffset)
{
    const QString focus = g.focus().call();
    // The offset is 0 both without a focus call and without a look-up function; the last argument
    // below tells the two apart.
    const double offset = focus.isEmpty() || !prefixHoursOffset ? 0 : prefixHoursOffset(focus);
    return OtherStationHour(QDateTime::currentDateTime(), g.TimeZone.utcOffsetHours(), offset,
                            !focus.isEmpty());
}

} // namespace velorin::modes
