#pragma once

#include "main/core/globals.h"

#include <QList>
#include <QString>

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
    QString popups;   // appended to AlertPopupQueue
    QString mail;     // appended to AlertMailQueue
    QString announce; // appended to AnnounceQueue
    bool mailPending = false;
    int found = 0;
};

WatchAlerts ScanWatchList(const QList<WatchRow> &list, const QString &watchList, int response,
                          qint32 frequencyFormat);

} // namespace velorin::spots
