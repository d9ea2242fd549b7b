#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace velorin::website {

// One entry of the waiting list the station publishes on its site: four
// fields, each closed by "|" (call, time tag, note, "1" or "0" for active).
struct WaitingEntry
{
    QString call;
    QString timeTag; // whole seconds since 1970 as the site wrote them
    QString note;
    bool active = false;

    bool operator==(const WaitingEntry &) const = default;
};

// The list's fields, split at every "|"; the text after the last bar (the
// file's line end) is the last field and never part of an entry.
QStringList WaitingListFields(const QString &text);
// The highest field index U of a list (-1 for an empty text).
inline qsizetype HighestFieldIndex(const QStringList &fields)
{
    return fields.size() - 1;
}
// The entries of a list: one for each four fields up to U - 1; a field
// beyond the list reads as empty, and "active" is on when the fourth field
// reads as the number 1.
QList<WaitingEntry> WaitingListEntries(const QStringList &fields);
// The list text to publish: every row's four fields, each closed by "|".
QString WaitingListText(const QList<WaitingEntry> &rows);
// What list.txt holds: the text in the single-byte code page of the page
// files (Windows-1252) followed by CR LF.
QByteArray WaitingListFileBytes(const QString &listText);
// A list as the site serves it, in that code page.
QString WaitingListFromBytes(const QByteArray &bytes);

// A text that would break the list's fields (it holds "|"): refused.
bool BreaksWaitingList(const QString &text);

// The program's ending message is the only entry it makes itself.
QString EndingMessageCall(const QString &message);
inline bool IsMessageEntry(const QString &call)
{
    return call.contains(QLatin1String("{!"));
}

// Seconds from 1970 to the local clock time less the station's UTC offset
// (hours, local minus UTC).
qint64 CurrentTimeTag(const QDateTime &localNow, double utcOffsetHours);
// How long an entry has waited: "m:ss" up to 60 minutes, "> 1 hour" from
// 61 minutes on; a time tag in the future waits 0:00.
QString WaitingText(const QString &timeTag, qint64 nowTag);

// Status panel 1 after a poll of a list whose highest field index is U.
QString WaitingStatusText(qsizetype highestFieldIndex);
// Status panel 1 after the operator removed rows.
QString RemainingStatusText(qsizetype rows);

// The spoken alert of a new arrival: its characters as phonetic words; the
// outside window spaces them wider and says "is waiting" in one word.
QString ArrivalSpeech(const QString &call, bool outsideWindow);

// What the "ListManager" key holds: width, height, top, left and the
// widths of the three columns, in twips.
struct ListManagerPlacement
{
    double width = 8000, height = 4875, top = 1000, left = 1000;
    double callWidth = 0, waitingWidth = 0, noteWidth = 0;
};
// The default of the key for a list of this width (twips).
QString DefaultListManagerKey(double listWidth);
ListManagerPlacement ParseListManagerKey(const QString &key, double listWidth);
QString ListManagerKey(const ListManagerPlacement &p);

} // namespace velorin::website
