#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace velorin {

// One line of the main window's list of the newest contacts.
struct LatestContact
{
    QDateTime timeStart; // UTC
    QString call, band, mode;
};

// The four newest contacts of the logbook, newest first; empty, with `ok`
// false, when the logbook cannot be read.
QList<LatestContact> ReadLatestContacts(const QString &logbookPath, int count = 4,
                                        bool *ok = nullptr);

} // namespace velorin
