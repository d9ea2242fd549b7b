#pragma once

#include <QChar>
#include <QList>
#include <QString>

namespace velorin::awards {

// --- The WAS awards and endorsements of the status window and its dialog.

// An award row: its code in `saward`, caption, band key and mode key.
struct WasAwardRow
{
    QChar code;
    QString caption; // " Mixed", " 160m"
    QString box;     // the dialog's caption: "Mixed", "160"
    QString band;    // "160", "1.25", ".7" or empty
    QString modeKey; // "RTTY", "SSTV", "DIGITAL", "SAT" or empty
};

// An endorsement column: its code in `sEndorsements`, caption, and what it
// tests: a mode key ("PHONE", "CW", "NOVICE", "QRP", "PACKET", "EME") or a band.
struct WasEndorsement
{
    QChar code;
    QString caption; // "SSB", "160"
    QString box;     // the dialog's caption: "SSB", "Novice"
    QString modeKey;
    QString band;
};

// In table order: awards "1" to "9" then "0"; endorsements "A" to "S".
const QList<WasAwardRow> &WasAwardRows();
const QList<WasEndorsement> &WasEndorsements();

// The rows and columns a selection shows: the codes it holds, in table
// order whatever the order or repetition of its characters.
QList<WasAwardRow> ShownWasAwards(const QString &saward);
QList<WasEndorsement> ShownWasEndorsements(const QString &sEndorsements);

// A cell the award row cannot hold (a phone endorsement on the RTTY award).
bool WasCellNotApplicable(const WasEndorsement &column, const WasAwardRow &row);

// The band and mode key the status of an endorsement cell is asked for.
struct WasCellQuery
{
    QString band;
    QString modeKey;
    // No contact can hold the award and the endorsement at once (a band
    // award with another band's endorsement).
    bool none = false;
};
WasCellQuery WasEndorsementQuery(const WasEndorsement &column, const WasAwardRow &row);

// What the WAS award window's award and endorsement boxes ("Digital",
// "Packet") count: the status cell of that row and column. An award text
// that names no row counts as Mixed; "Initial" and unknown endorsements are
// the basic award.
WasCellQuery WasAwardCell(const QString &award, const QString &endorsement);

// The cell grid of the picture in pixels.
struct WasGridGeometry
{
    int gridLeft = 0;
    int gridTop = 0;
    int colWidth = 0;
    int rowHeight = 0;
};

// The band and the mode key of the cell under a picture point, as the cell's
// status query takes them: column 0 is the basic award, another column its
// endorsement's query on the row. Empty outside the grid.
// The log window's award filter of a cell for a state ("20M,RTTY,MA").
QString WasCellFilter(const WasCellQuery &cell, const QString &state);

WasCellQuery WasCellAt(int x, int y, const WasGridGeometry &grid, const QString &saward,
                       const QString &sEndorsements);

// --- The window's saved parameters (setting "WASStatusParms").

struct WasStatusParms
{
    bool hasPosition = false; // the setting held at least one "|"
    int left = 0, top = 0;    // twips; kept when a field does not read
    int width = 7500, height = 3500;
    QString saward = QStringLiteral("1234567890");
    QString sEndorsements = QStringLiteral("ABDEGHIJKLMNOPQRS");
    bool autoLookup = false;
    bool showStateList = false;
};

// Fields that are missing or do not read keep the window's defaults (the
// position and size stay unset, the selections empty, the flags off).
WasStatusParms ParseWasStatusParms(const QString &setting);
QString FormatWasStatusParms(const WasStatusParms &parms);

// The 50 states of the window's list: "AL Alabama" ... "WY Wyoming".
const QStringList &WasStateListItems();
// 6 for "AK", 110 for "HI", 291 for every other code.
int WasStateEntity(const QString &code);

} // namespace velorin::awards
