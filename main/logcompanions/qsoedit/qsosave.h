#pragma once

#include "main/logbook/contactinsert.h"
#include "main/logcompanions/qsoedit/qsoeditrows.h"

namespace velorin {

struct QsoSaveResult
{
    bool written = false;
    // Why nothing was written, for the operator; empty after a write.
    QString problem;
};

// Writes the grid's rows and the comment into the MainLog row of `id`, in
// one transaction: every value is checked against its field first, and a
// value the field cannot take writes nothing. Texts are cut to their field,
// the QSL letters and the band normalised, the start and end rebuilt from
// their date and time rows (the stored ones kept where the grid has none).
QsoSaveResult WriteContactEdits(const QString &logbookPath, qint64 id, const QsoEditRows &rows,
                                const QString &comment);

// Whether the logbook holds any log.
bool LogbookHasLogs(const QString &logbookPath);

// "20" gives "20M", "2m" "2M", ".7" ".7M"; "70CM", "SAT" and "UNK" stay.
QString NormalisedBand(const QString &band);

} // namespace velorin
