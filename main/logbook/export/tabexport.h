#pragma once

#include "main/logbook/export/exportset.h"

#include <QString>

namespace velorin {

// The header line: every field name followed by a tab, "ID" made "REF"
// (case-sensitive, anywhere in the line).
QString TabHeaderLine(const ExportSet &set);
// One contact: fields with "time" give a yyyymmdd and an hhmm column, with
// "date" a yyyymmdd column; recording, image, comment and live_audio none.
QString TabContactLine(const ExportSet &set, int row);

// Writes the whole set (header, then a line per contact, CR LF) beside the
// file and puts it in place when complete. The number of contact lines, or
// -1 with the operator's message when the file could not be written (an
// existing file is then left as it was).
qint32 WriteTabDelimitedExport(const QString &path, const ExportSet &set, QString *error);

} // namespace velorin
