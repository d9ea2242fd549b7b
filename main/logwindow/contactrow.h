#pragma once

#include "main/logbook/contactinsert.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>

namespace velorin {

// What the entry boxes hold at the moment of the save, by control name
// ("Calltext"); check boxes hold "0", "1" or "2".
using EntrySnapshot = QHash<QString, QString>;

struct RowSettings
{
    QString logName;
    bool allCaps = false;
    bool useLocalTime = false;
    double utcOffsetHours = 0;
    bool automaticEntry = true;
    bool satMode = false;
    // The start stamp of a timed contact, in the boxes' time base; invalid
    // when none was taken.
    QDateTime stamp;
    QDateTime nowUtc;
    // The mode as MainLog stores it.
    std::function<QString(const QString &)> convertMode;
    // The station's call: the own call of a contact whose box is empty.
    QString stationCall;
    // A radio answers: a contact whose mode box is empty logs "UNK".
    bool radioAnswers = false;
};

struct RowBuild
{
    ContactRow row;
    QString badBox;  // control name of the box that cannot be stored
    QString message; // for the operator
    bool ok() const { return badBox.isEmpty(); }
};

// Turns the boxes into a MainLog row, converting each box explicitly. A box
// whose text cannot be stored in its column names itself in the result and
// no row is given. Empty boxes leave their columns to the table's default.
RowBuild BuildContactRow(const EntrySnapshot &boxes, const RowSettings &s);

// A time as the boxes show it (local time when "UseLocalTime" is on) in UTC,
// which MainLog keeps.
QDateTime BoxTimeToUtc(const QDate &date, const QTime &time, bool useLocalTime,
                       double utcOffsetHours);

} // namespace velorin
