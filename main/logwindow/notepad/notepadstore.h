#pragma once

#include "main/logbook/callnote.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <optional>

namespace velorin {

// The three pages of a log kept with its LogList row: texts (Qt rich-text
// HTML) and tab labels; a label that was never stored is null.
struct LogNotePages
{
    bool found = false; // the log has a row
    std::array<QString, 3> text;
    std::array<QString, 3> label;
};

// Writes columns of a log's LogList row (values bound); the reason when the
// row was not written, also when the log has no row.
QString UpdateLogListRow(const QString &logbookPath, const QString &logName,
                         const QStringList &columns, const QVariantList &values);

LogNotePages ReadLogNotePages(const QString &logbookPath, const QString &logName);
// The reason when they were not written.
QString StoreLogNotePages(const QString &logbookPath, const QString &logName,
                          const LogNotePages &pages);

// Saves a call's note: an empty note deletes its row, otherwise the row is
// added or rewritten with the current log's name. The reason on failure.
QString StoreCallNote(const QString &logbookPath, const QString &call, const QString &logName,
                      const QString &richText, bool empty);

} // namespace velorin
