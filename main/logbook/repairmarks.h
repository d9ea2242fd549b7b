#pragma once

#include <QString>

namespace velorin {

// A one-off repair of a logbook's contacts is marked done inside the logbook
// itself, so that a copied or moved data folder or a renamed logbook keeps
// its marks and is not read through again.
bool LogbookRepairDone(const QString &logbookPath, const QString &repair);

// Marks `repair` done in the logbook; false, with `error` set, when the
// logbook cannot take the mark.
bool MarkLogbookRepairDone(const QString &logbookPath, const QString &repair, QString *error);

// Hands the memory a one-off pass freed back to the system: the C library
// otherwise keeps the freed pages of the pass's caches for the whole session.
void ReturnFreedMemory();

} // namespace velorin
