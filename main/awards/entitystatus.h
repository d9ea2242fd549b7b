#pragma once

#include "main/awards/awardsql.h"
#include "main/logbook/awardmodegroups.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace velorin::awards {

// The Entity Status chart: 17 award rows (Mixed, Phone, CW, RTTY, the
// eleven band awards 160 to 2 m, Satellite, 5BDXCC) against the band
// columns 160 m ... 2 m, 70 cm (12) and a spare column the compact view
// draws (13).
constexpr int ChartAwardRows = 17;
constexpr int ChartBandColumns = 13;
constexpr int SatelliteRow = 15;
constexpr int FiveBandRow = 16;

// A cell's status, rising: none, worked, QSL sent, confirmed.
enum class CellStatus { None = 0, Worked = 1, Sent = 2, Confirmed = 3 };

// Statuses of one entity's cells, [award row 0-16][band column 1-13].
struct StatusCells
{
    std::array<std::array<CellStatus, ChartBandColumns + 1>, ChartAwardRows> cells{};
    CellStatus at(int row, int column) const { return cells[size_t(row)][size_t(column)]; }
    // The letter of a cell as the chart keeps it: "", "N", "S", "C".
    QString letter(int row, int column) const;
};

// Where a contact's band places it: its column, its band award row and
// whether it counts for 5BDXCC. Column 0 for a band outside the chart's
// eleven (60 m, 70 cm, "SAT", unknown, null).
struct BandPlace
{
    int column = 0;
    int awardRow = 0;
    bool fiveBand = false;
};
BandPlace ChartBandPlace(const QVariant &band);

// Raises the cells one contact counts toward (class row 1 Phone, 2 CW, 3
// RTTY; a satellite contact the Satellite row too); a cell never falls.
void MarkContactStatus(StatusCells &cells, int bandColumn, int classRow, const QVariant &qslSent,
                       const QVariant &qslReceived, int bandAwardRow, bool fiveBand,
                       bool satellite = false);

// A QRP contact: the number the power text starts with is above 0 and
// below 11 ("5", "5 W", "10.9"; not "11", "0", empty or null).
bool IsQrpByWatts(const QVariant &power);

struct EntityStatusResult
{
    StatusCells cells;
    CellStatus qrp = CellStatus::None;
    int contacts = 0;
};

// Reads the entity's contacts in the scope and works out the cells and the
// QRP status, each contact's class by the chart's rules of the mode groups.
// Nothing, with `error`, when the logbook cannot be read.
std::optional<EntityStatusResult> ComputeEntityStatus(const QString &logbookPath, int dxcc,
                                                      const LogScope &scope,
                                                      const AwardModeGroups &modes,
                                                      QString *error = nullptr);

// The first contact's entity for a call over all logs; 0 when the call has
// none or the logbook cannot be read.
int LoggedEntityOfCall(const QString &logbookPath, const QString &call);

// --- The chart's geometry ---------------------------------------------------------

// Chart metrics in pixels of the picture.
struct ChartMetrics
{
    int rowTop = 20;     // height of the header strip
    int rowHeight = 16;  // one award row
    int columnLeft = 50; // width of the label column
    int columnWidth = 25;
    bool operator==(const ChartMetrics &) const = default;
};

// The compact view's metrics for a window width in twips (3437 twips is
// the unit size); the full view keeps its fixed ones.
ChartMetrics CompactChartMetrics(int windowWidthTwips);

// Picture size; the compact view draws the spare 13th column.
int ChartPictureWidth(const ChartMetrics &m, bool compact);
int ChartPictureHeight(const ChartMetrics &m);

// The window's outer width of the compact view in twips (canvas + 100).
int CompactWindowWidthTwips(const ChartMetrics &m);

// Header text of the band column under x ("160" ... ".7"), empty outside;
// a point on the line between two columns belongs to the left one.
QString ChartBandAt(int x, const ChartMetrics &m);
// "mixed", "phone", "cw", "rtty", "160" ... "2", "satellite", "5bdxcc";
// empty above the rows or below them.
QString ChartAwardAt(int y, const ChartMetrics &m);

// The log window's award filter of a chart cell ("20M,cw").
QString ChartCellFilter(const QString &band, const QString &award);

// Whether the award of row `row` can be earned in band column `column` (1-12).
bool ChartCellApplicable(int row, int column);
// Labels of the award rows (compact view shortens two) and band headers.
QString ChartAwardLabel(int row, bool compact);
QString ChartBandHeader(int column);
int ChartBandHeaderOffset(int column, bool compact);

// The award row and band column the spot marks frame, from the spot's mode
// (an award text) and its band in metres; unknown texts give row 0 and
// column 1.
int SpotMarkRow(const QString &spotMode);
int SpotMarkColumn(const QString &spotBand);

// "DXCC Entity Status: <name> (DXCC: <n>)": the name cut before its first
// ":" and, unless it came from the call box, "&" written "and"; without a
// number when `dxcc` is 0.
QString EntityStatusCaption(const QString &name, int dxcc, bool fromCallBox = false);
QString EntityNotFoundCaption();

} // namespace velorin::awards
