#pragma once

#include <QString>

namespace velorin {

// Log names are stored in 50 characters (LogList and MainLog alike).
constexpr int MaxLogNameLength = 50;

// Writes an empty logbook of the current layout (MainLog, LogList with the
// log "Main", LogConfig with the style "All Fields", the award, work and text
// tables and LogTemp). Refuses to touch a file that exists already.
bool CreateEmptyLogbook(const QString &path, QString *error = nullptr);

// The MainLog indexes every logbook holds beside its first ones (IF NOT
// EXISTS): a new logbook is made with them, an older one gets them once.
QStringList MainLogIndexStatements();

// True when the file is an SQLite database holding the logbook tables
// MainLog and LogList.
bool IsLogbookFile(const QString &path);

// Empty spot list (spots, tempspot, response, folders) and antenna database
// (bands, antennas, rotors); refuse an existing file.
bool CreateSpotList(const QString &path, QString *error = nullptr);
bool CreateAntennas(const QString &path, QString *error = nullptr);
// The LoTW user list, empty until the list is imported: table LoTW, one call
// a row, index Call.
bool CreateLoTWUsers(const QString &path, QString *error = nullptr);

// Create the award link and work tables, and the text table, when missing;
// an existing table is left as it is whatever its columns.
void CreateAward(const QString &logbookPath);
void CreateTextTable(const QString &logbookPath);

// Throws LogTemp away and makes it anew, empty, with MainLog's columns in
// MainLog's order. When the drop fails (the table is in use) the old table
// stays as it was, rows included. True when the new table was made.
bool RecreateLogTemp(const QString &logbookPath);

} // namespace velorin
