#pragma once

#include <QRect>
#include <QString>

class QDateTime;
class QLocale;

namespace velorin {

// "NotepadParms": left|top|width|height|flag|tab, position and size in twips.
struct NotepadPlacement
{
    QRect twips{500, 500, 5000, 4000};
    int tab = 0;
};

// Reads the stored value; anything unusable gives the defaults (left 500,
// top 500, 5000 by 4000 twips, tab 0). A tab outside 0..3 gives tab 0.
NotepadPlacement ParseNotepadParms(const QString &stored);
// The value written at close: the reopen flag "Y" when the old value held
// one, else "N".
QString NotepadParmsText(const NotepadPlacement &p, const QString &oldValue);

// The frequency of a note line in 10 Hz units: the first word (words split
// by blanks) with exactly two dots, read as a number without its dots
// ("14.025.00" gives 1402500); the scan stops there. 0 when there is none
// or that word reads as no number in range. A date such as 17.12.2024 is a
// word with two dots too.
qint32 NoteLineFrequency(const QString &line);

// What a note line asks for: the call after a leading "DX: " or "Log: ",
// the mode named in it and its frequency.
struct NoteLineAction
{
    QString call; // empty: the focus call stays
    QString mode; // "USB", "LSB", "CW", "AM", "FM", "RTTY" or empty
    qint32 frequency = 0;
};
NoteLineAction ParseNoteLine(const QString &line);

// The local date and time as a note takes them: the short date, a blank
// and the long time, without the time zone Qt's long format adds.
QString NoteDateTimeText(const QLocale &locale, const QDateTime &local);

// The summaries put into a note: "Log: " + call, receive frequency, time,
// date; "DX: " + call, frequency, note, time, date; joined by blanks.
QString JoinSummary(const QString &marker, const QStringList &values);

} // namespace velorin
