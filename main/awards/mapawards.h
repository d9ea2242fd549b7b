#pragma once

#include "main/awards/awardsql.h"
#include "main/awards/entitystatus.h"
#include "main/awards/wastables.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

namespace velorin::awards {

// The totals of a map award over its slots (50 states, 250 for 5BWAS; 6
// continents, 30 for 5-Band).
struct MapTotals
{
    int worked = 0; // no card sent
    int pending = 0;
    int confirmed = 0;
    int slotCount = 0;
};
// The four status-bar texts; `ofSlotCount` adds " of <slots>" to the first and
// third (5BWAS).
QStringList MapTotalsPanels(const MapTotals &t, bool ofSlotCount);

// The status of a map area and its five bands (80, 40, 20, 15, 10 m).
struct AreaStatus
{
    CellStatus award = CellStatus::None;
    std::array<CellStatus, 5> bands{};
};
// The band's index among the five, -1 for any other.
int FiveBandIndex(const QString &band);

// --- WAS --------------------------------------------------------------------------------

// The WAS awards and endorsements of the boxes (the award box also takes
// "222 MHz" typed in).
const QStringList &WasMapAwards();
const QStringList &WasMapEndorsements();

// What a map award counts: the logbook's contacts for an award and endorsement.
struct MapRequest
{
    QString logbookPath;
    QString award;
    QString endorsement;
    LogScope scope;
};

// The first award and endorsement of the boxes, on the logbook's contacts.
MapRequest FirstMapChoice(const QString &logbookPath, const LogScope &scope,
                          const QStringList &awards, const QStringList &endorsements);
// The slots worked, with a card sent or confirmed.
int WorkedSlots(const MapTotals &t);

struct WasRequest : MapRequest
{
    QStringList digitalModes; // the award group "RTTY" of the mode table
    QStringList phoneModes;   // its group "PHONE"
};

struct WasResult
{
    bool fiveBand = false;
    bool anyContact = false;
    std::array<AreaStatus, 50> states{}; // in the state table's order
    MapTotals totals;
    // Contacts of Alaska and Hawaii whose empty state the count filled in.
    int statesFilled = 0;
};

// The state a contact counts for: "AK" for Alaska (6), "HI" for Hawaii
// (110), for the lower 48 (291) its state when the table holds it; empty
// for any other contact.
QString WasStateOf(int dxcc, const QVariant &state);

// Writes "AK" and "HI" into the state of Alaska (6) and Hawaii (110)
// contacts that have none, in every log, in one transaction.
bool CompleteAlaskaHawaii(const QString &logbookPath, QString *error, int *filled = nullptr);

// The WAS status cell that the map's award and endorsement boxes count as
// ("OSCAR" the Satellite row, "Digital" that row's mode rule, "80 meters"
// the 80 column); EME, the contact's propagation, stays out of it.
WasCellQuery WasMapCell(const QString &award, const QString &endorsement);

// The award's query; nothing for an award outside the table. Every award
// but "5BWAS" counts as the WAS status window counts its cell.
std::optional<SqlText> WasAwardQuery(const WasRequest &r);

// The statuses and totals; an award outside the table counts nothing.
// Nothing when the logbook cannot be read.
std::optional<WasResult> ComputeWas(const WasRequest &r, QString *error);

// The colour a state is painted: grey when not worked.
int MapStatusColour(CellStatus status);
// 5BWAS and 5-Band: green when all five bands are confirmed, blue when all
// have a card sent or are confirmed, red when all are worked (WAS) or all
// are worked without a card (WAC), else nothing.
CellStatus WasFiveBandStatus(const std::array<CellStatus, 5> &bands);

// --- WAC ---------------------------------------------------------------------------------

const QStringList &WacMapAwards();
// The continents' codes in the award's order: NA, SA, EU, AF, AS, OC.
const QStringList &WacContinentCodes();
// The continent's place in the codes, whatever its letter case; -1 for none.
int WacContinentIndex(const QVariant &continent);
const QStringList &WacMapEndorsements();

using WacRequest = MapRequest;

struct WacResult
{
    bool fiveBand = false;
    bool anyContact = false;
    std::array<AreaStatus, 6> continents{}; // NA, SA, EU, AF, AS, OC
    MapTotals totals;
};

std::optional<SqlText> WacAwardQuery(const WacRequest &r);
std::optional<WacResult> ComputeWac(const WacRequest &r, QString *error);

} // namespace velorin::awards
