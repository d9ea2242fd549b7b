#pragma once

#include <QString>

class QSqlDatabase;

namespace velorin::calldata {

// The local copy of the FCC amateur licence data, "FCC Data/FCCData.db"
// under the data folder: tables Amateur, Entity, EntityName (the club name
// and the licence dates of a licensee, one row per usi), Email and History.
// The conversion writes it; the callsign control reads it.
inline constexpr const char *FccDatabaseFile = "FCC Data/FCCData.db";

// Creates the tables and indexes that are missing (a new file gets them
// all); false with the reason when the file cannot take them.
bool CreateFccTables(QSqlDatabase &db, QString *error = nullptr);

} // namespace velorin::calldata
