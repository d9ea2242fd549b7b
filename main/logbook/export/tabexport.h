#pragma once

#include "main/logbook/export/exportset.h"

#include <QList>
#include <QString>

namespace velorin {

// The file's columns, one list for the header and every contact line:
// fields with "time" in the name give a date (yyyymmdd) and a time (hhmm)
// column, named "<field>_date" and "<field>_time"; with "date" a date
// column; recording, image, comment and live_audio none; every other field
// its value.
struct TabColumn
{
    enum class Part { Value, Date, Time };
    QString header;
    int field = 0; // index into the set's fields
    Part part = Part::Value;
};
QList<TabColumn> TabColumns(const ExportSet &set);

// The header line: every column's name followed by a tab, "ID" made "REF"
// (case-sensitive, anywhere in the line).
QString TabHeaderLine(const ExportSet &set);
// One contact, its columns in the header's order, each followed by a tab. A
// tab or line break inside a value is written as a blank.
QString TabContactLine(const ExportSet &set, int row);
QString TabContactLine(const ExportSet &set, const QList<TabColumn> &columns, int row);

// Writes the whole set (header, then a line per contact, CR LF) beside the
// file and puts it in place when complete. The number of contact lines, or
// -1 with the operator's message when the file could not be written (an
// existing file is then left as it was).
qint32 WriteTabDelimitedExport(const QString &path, const ExportSet &set, QString *error);

} // namespace velorin
