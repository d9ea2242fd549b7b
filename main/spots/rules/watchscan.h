#pragma once

#include "main/core/alertqueues.h"
#include "main/core/globals.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace velorin::spots {

// One row of the spot list as the watch scan reads it, in list order.
struct WatchRow
{
    QString dx, webtime, webdate, from, note;
    RadioFrequency frequency = 0;
};

// Watch responses.
namespace watch {
constexpr int Popup = 1, Mail = 2, Audio = 4;
}

// What a scan adds to the alert queues; waiting rule alerts stay.
struct WatchAlerts
{
    QString popups;   // appended to the pop-ups waiting
    QString mail;     // appended to the alert mail
    QString announce; // appended to the announcements
    bool mailPending = false;
    int found = 0;
};

WatchAlerts ScanWatchList(const QList<WatchRow> &list, const QString &watchList, int response,
                          qint32 frequencyFormat);

// The same over the rows of the spot list query (SpotListQuery with its
// bound values) as `spotList` answers it now, in the list's order. Only the
// first row of each watched call is read. A query that fails finds nothing.
WatchAlerts ScanWatchList(QSqlDatabase spotList, const QString &listQuery,
                          const QVariantList &binds, const QString &watchList, int response,
                          qint32 frequencyFormat);

// Adds a scan's alerts to the queues; its mail goes once a connection
// test has answered.
void QueueWatchAlerts(AlertQueues &queues, const WatchAlerts &alerts);

} // namespace velorin::spots
