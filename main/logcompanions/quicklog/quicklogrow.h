#pragma once

#include "main/logbook/contactinsert.h"
#include "main/logwindow/logwindowservices.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace velorin {

struct Globals;

namespace quicklog {

// The contact as the Quick Log's boxes give it; the call already trimmed
// and in capitals.
struct QuickLogEntry
{
    QString call, band, mode, hisRst, myRst;
    QDateTime startUtc;
};

// The entity values of a save; empty (DXCC 0) when nothing resolved.
struct QuickLogEntity
{
    QString country, continent, cqZone, ituZone, wpxPrefix;
    qint16 dxcc = 0;
};

// What the row needs beyond the entry.
struct QuickLogRowContext
{
    QuickLogEntity entity;
    qint16 bearing = 0;
    // The defined sizes of cqzone and ituzone (0: no limit).
    int cqZoneSize = 0, ituZoneSize = 0;
    // The callbook's answer when contacts are looked up as they are logged;
    // nullopt leaves the callbook fields to the table.
    std::optional<CallbookRecord> callbook;
    // The control's own country of the call, for the QTH.
    QString prefixCountry;
};

// The new MainLog row of a Quick Log contact. The zones (a zone too long
// for its column is "See Grid"), the reports and the QSL defaults go uncut;
// every other text is cut to its column by the insert.
ContactRow QuickLogRow(const Globals &g, const QuickLogEntry &e, const QuickLogRowContext &c);

// The columns the insert must not cut.
QStringList QuickLogUncutColumns();

} // namespace quicklog
} // namespace velorin
