/*
 * Works out how far one DXCC entity is worked and confirmed, as a chart of award rows against band
 * columns, and supplies the chart's layout and texts. ComputeEntityStatus reads the entity's
 * contacts, lets the database decide each one's mode class, and passes them through ChartBandPlace
 * to MarkContactStatus, which raises the cells they count for. The remaining functions keep no
 * state: they turn metrics into sizes, mouse positions into band and award texts, and spots into a
 * row and column. They rely on the tables below sharing one numbering of rows and columns.
 */
#include "main/awards/entitystatus.h"

#include "main/awards/awardcategories.h"
#include "main/awards/awardsql.h"
#include "main/logbook/dbconnection.h"

#include <QSqlError>
#include <QSqlQuery>

namespace velorin::awards {

namespace {

// One chart band: its column, the award row of that single band, and whether it counts for the
// five-band row.
struct BandRow
{
    const char *band;
    int column;
    int awardRow;
    bool fiveBand;
};

// The award row is the column plus 3, which ChartCellApplicable relies on, and the five-band flags
// match the columns it lists for FiveBandRow. Column 12 has no entry, so ChartBandPlace does not
// return it.
constexpr BandRow kBands[] = {
    {"160M", 1, 4, false}, {"80M", 2, 5, true},   {"40M", 3, 6, true},   {"30M", 4, 7, false},
    {"20M", 5, 8, true},   {"17M", 6, 9, false},  {"15M", 7, 10, true},  {"12M", 8, 11, false},
    {"10M", 9, 12, true},  {"6M", 10, 13, false}, {"2M", 11, 14, false},
};

// Indexed by award row: ChartAwardAt returns these texts, and SpotMarkRow searches them in lower
// case.
constexpr const char *kAwardTexts[ChartAwardRows] = {
    "mixed", "phone", "cw", "rtty", "160", "80", "40",        "30",    "20",
    "17",    "15",    "12", "10",   "6",   "2",  "satellite", "5bdxcc"};

constexpr const char *kHeaders[12] = {"160", "80", "40", "30", "20", "17",
                                      "15",  "12", "10", "6",  "2",  ".7"};
constexpr int kHeaderOffsetFull[12] = {3, 6, 6, 6, 6, 7, 7, 7, 7, 10, 10, 10};
constexpr int kHeaderOffsetCompact[12] = {1, 3, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3};

// A received card decides before a sent one, so a contact with both is Confirmed.
CellStatus ContactStatus(const QVariant &sent, const QVariant &received)
{
    if (IsQslYes(received))
        return CellStatus::Confirmed;
    if (IsQslYes(sent))
        return CellStatus::Sent;
    return CellStatus::Worked;
}

// Cells only move up, which makes the order of contacts harmless here. This depends on the enum's
// values rising from Worked through Sent to Confirmed.
void Raise(CellStatus &cell, CellStatus to)
{
    if (int(to) > int(cell))
        cell = to;
}

} // namespace

QString StatusCells::letter(int row, int column) const
{
    switch (at(row, column)) {
    case CellStatus::Worked:
        return QStringLiteral("N");
    case CellStatus::Sent:
        return QStringLiteral("S");
    case CellStatus::Confirmed:
        return QStringLiteral("C");
    default:
        return {};
    }
}

// A null or unlisted band gives the default place, which callers recognise by a column that is not
// above 0.
BandPlace ChartBandPlace(const QVariant &band)
{
    if (band.isNull())
        return {};
    const QString text = band.toString().toUpper();
    for (const BandRow &b : kBands)
        if (text == QLatin1String(b.band))
            return {b.column, b.awardRow, b.fiveBand};
    return {};
}

// Marks each row a contact counts for, all in its band's column. A Phone contact on 20M with its
// card sent but none received turns rows 0, 1 and 8 and the five-band row of column 5 to Sent on
// an empty chart.
void MarkContactStatus(StatusCells &s, int bandColumn, int classRow, const QVariant &qslSent,
                       const QVariant &qslReceived, int bandAwardRow, bool fiveBand, bool satellite)
{
    // A contact in none of the three mode classes leaves no mark at all, not even in the mixed or
    // satellite row.
    if (classRow < 1 || classRow > 3 || bandColumn < 1 || bandColumn > ChartBandColumns)
        return;
    QList<int> rows{0, classRow};
    if (bandAwardRow > 0 && bandAwardRow < ChartAwardRows)
        rows << bandAwardRow;
    if (fiveBand)
        rows << FiveBandRow;
    if (satellite)
        rows << SatelliteRow;
    auto cell = [&](int row) -> CellStatus & { return s.cells[size_t(row)][size_t(bandColumn)]; };
    const CellStatus status = ContactStatus(qslSent, qslReceived);
    if (status == CellStatus::Confirmed) {
        for (int r : rows)
            cell(r) = CellStatus::Confirmed;
    } else if (status == CellStatus::Sent && cell(classRow) != CellStatus::Confirmed) {
        for (int r : rows)
            Raise(cell(r), CellStatus::Sent);
    } else {
        for (int r : rows)
            Raise(cell(r), CellStatus::Worked);
    }
}

// The limits are exclusive: 10.5 counts and 11 does not. Zero is shut out, so a power that reads
// as 0 is not taken for low power.
bool IsQrpByWatts(const QVariant &power)
{
    if (power.isNull())
        return false;
    const double watts = LeadingNumber(power.toString());
    return watts > 0 && watts < 11;
}

std::optional<EntityStatusResult> ComputeEntityStatus(const QString &logbookPath, int dxcc,
                                                      const LogScope &scope,
                                                      const AwardModeGroups &modes, QString *error)
{
    DbConnection c(logbookPath);
    if (!c.isOpen()) {
        if (error)
            *error = c.errorText();
        return std::nullopt;
    }
    // The class of a contact is the first of its class conditions that holds:
    // the rules the log window lists a clicked cell by.
    SqlText sql;
    // These five columns take result positions 0 to 4, and the conditions added below follow as 5
    // Phone, 6 CW, 7 RTTY and 8 satellite. The reading loop uses those numbers, so the order must
    // not change.
    sql << QStringLiteral("SELECT band, mode, qsl_sent, qsl_received, tx_power");
    for (const ContactCondition &c :
         {ChartClassCondition(ChartModeClass::Phone, modes, {}),
          ChartClassCondition(ChartModeClass::Cw, modes, {}),
          ChartClassCondition(ChartModeClass::Rtty, modes, {}), SatelliteCondition({})}) {
        // A condition on a null field gives null, which coalesce turns into a plain 0.
        sql << QStringLiteral(", coalesce(") << c.sql << QStringLiteral(", 0)");
        // Values are added in the order their placeholders appear in the text, so those of the
        // conditions come before the dxcc.
        sql.values << c.values;
    }
    sql << QStringLiteral(" FROM MainLog");
    sql.bind(QStringLiteral(" WHERE dxcc = ?"), dxcc);
    sql << ContactLogCondition(scope, QStringLiteral("log_name"));
    QSqlQuery q(c.db());
    q.setForwardOnly(true);
    if (!sql.prepare(q) || !q.exec()) {
        if (error)
            *error = q.lastError().text();
        return std::nullopt;
    }
    EntityStatusResult r;
    while (q.next()) {
        // Counts every contact read, including those without a chart band or mode. An entity with
        // no contacts gives an empty result, not a failure.
        ++r.contacts;
        const QVariant band = q.value(0);
        const QVariant mode = q.value(1);
        const QVariant sent = q.value(2);
        const QVariant received = q.value(3);
        if (!band.isNull() && !mode.isNull()) {
            const BandPlace place = ChartBandPlace(band);
            // The first class that holds wins: a contact matching both Phone and CW goes to row 1.
            // Class 0 makes MarkContactStatus skip it.
            const int classRow = q.value(5).toBool()   ? 1
                                 : q.value(6).toBool() ? 2
                                 : q.value(7).toBool() ? 3
                                                       : 0;
            if (place.column > 0)
                MarkContactStatus(r.cells, place.column, classRow, sent, received, place.awardRow,
                                  place.fiveBand, q.value(8).toBool());
        }
        // Stands outside the band test, so a low-power contact on a band the chart lacks still
        // counts. The result keeps the best status among such contacts.
        if (IsQrpByWatts(q.value(4)))
            Raise(r.qrp, ContactStatus(sent, received));
    }
    return r;
}

// Gives 0 when no row is found or its dxcc is null. With several contacts for the call, SQLite
// picks the row, as no order is asked for.
int LoggedEntityOfCall(const QString &logbookPath, const QString &call)
{
    int dxcc = 0;
    ReadFirstRow(logbookPath,
                 QStringLiteral("SELECT dxcc FROM MainLog WHERE call = ? COLLATE NOCASE LIMIT 1"),
                 {call}, [&](const QSqlQuery &q) { dxcc = q.value(0).toInt(); });
    return dxcc;
}

// Scales the compact chart with the window: 3437 twips give row top 15, row height 10, column left
// 30 and column width 15, and 6874 twips give twice that.
ChartMetrics CompactChartMetrics(int windowWidthTwips)
{
    const float s = float(windowWidthTwips) / 3437.0f;
    const auto scaled = [s](float unit) { return int(RoundHalfEven(double(s * unit))); };
    ChartMetrics m;
    m.rowTop = scaled(15);
    m.rowHeight = scaled(10);
    m.columnLeft = scaled(30);
    m.columnWidth = scaled(15);
    return m;
}

// The compact picture is one column wider than the twelve bands: with column left 30 and width 15
// it is 225, against 210 for the full one.
int ChartPictureWidth(const ChartMetrics &m, bool compact)
{
    return (compact ? 13 : 12) * m.columnWidth + m.columnLeft;
}

int ChartPictureHeight(const ChartMetrics &m)
{
    return ChartAwardRows * m.rowHeight + m.rowTop;
}

// For column left 30 and width 15 this gives 225 * 15 + 100 = 3475.
int CompactWindowWidthTwips(const ChartMetrics &m)
{
    return ChartPictureWidth(m, true) * 15 + 100;
}

// Both edges of a column count as inside, and the search runs upwards, so a shared edge belongs to
// the left column. With column left 30 and width 15, x = 45 gives "160" and x = 46 gives "80".
// Left of the first column or past the twelfth the text is empty.
QString ChartBandAt(int x, const ChartMetrics &m)
{
    const int d = x - m.columnLeft;
    for (int b = 1; b <= 12; ++b)
        if ((b - 1) * m.columnWidth <= d && d <= b * m.columnWidth)
            return QLatin1String(kHeaders[b - 1]);
    return {};
}

// Same edge rule as ChartBandAt: with row top 15 and height 10, y = 25 is still "mixed" and y = 26
// is "phone".
QString ChartAwardAt(int y, const ChartMetrics &m)
{
    const int d = y - m.rowTop;
    for (int a = 0; a < ChartAwardRows; ++a)
        if (a * m.rowHeight <= d && d <= (a + 1) * m.rowHeight)
            return QLatin1String(kAwardTexts[a]);
    return {};
}

// Joins the texts of ChartBandAt and ChartAwardAt: "20" and "phone" give "20M,phone".
QString ChartCellFilter(const QString &band, const QString &award)
{
    return band + QStringLiteral("M,") + award;
}

// Tells which cells have a meaning. Mixed, CW and RTTY take every band and Phone all but 30M. A
// single-band row has one cell, where the column is the row minus 3: row 8 pairs with column 5,
// both 20M.
bool ChartCellApplicable(int row, int column)
{
    if (column < 1 || column > 12)
        return false;
    switch (row) {
    case 0:
    case 2:
    case 3:
        return true;
    case 1:
        return column != 4;
    case SatelliteRow:
        return column == 11 || column == 12;
    case FiveBandRow:
        return column == 2 || column == 3 || column == 5 || column == 7 || column == 9;
    default:
        return row >= 4 && row <= 14 && column == row - 3;
    }
}

QString ChartAwardLabel(int row, bool compact)
{
    static const char *const labels[ChartAwardRows] = {
        " Mixed", " Phone", " CW", " RTTY", " 160", " 80", " 40",        " 30",    " 20",
        " 17",    " 15",    " 12", " 10",   " 6",   " 2",  " Satellite", " 5BDXCC"};
    if (row < 0 || row >= ChartAwardRows)
        return {};
    if (compact && row == SatelliteRow)
        return QStringLiteral(" Sat");
    if (compact && row == FiveBandRow)
        return QStringLiteral(" 5B");
    return QLatin1String(labels[row]);
}

QString ChartBandHeader(int column)
{
    return column >= 1 && column <= 12 ? QLatin1String(kHeaders[column - 1]) : QString();
}

int ChartBandHeaderOffset(int column, bool compact)
{
    if (column < 1 || column > 12)
        return 0;
    return compact ? kHeaderOffsetCompact[column - 1] : kHeaderOffsetFull[column - 1];
}

// A mode that matches no award text, such as "FT8", is marked in the mixed row.
int SpotMarkRow(const QString &spotMode)
{
    const QString mode = spotMode.toLower();
    for (int a = 0; a < ChartAwardRows; ++a)
        if (mode == QLatin1String(kAwardTexts[a]))
            return a;
    return 0;
}

// Takes the band without its "M". "75" shares the 80M column, ".7" is handled here because
// ChartBandPlace has no such band, and an unknown band falls back to column 1.
int SpotMarkColumn(const QString &spotBand)
{
    const QString band = (spotBand + QLatin1Char('M')).toUpper();
    if (band == QLatin1String("75M"))
        return 2;
    if (band == QLatin1String(".7M"))
        return 12;
    const BandPlace p = ChartBandPlace(band);
    return p.column > 0 ? p.column : 1;
}

// The name is cut at its first colon. "Trinidad & Tobago: x" with dxcc 90 becomes "DXCC Entity
// Status: Trinidad and Tobago (DXCC: 90)"; from the call box the "&" stays and the number is left
// off. A dxcc of 0 also adds no number.
QString EntityStatusCaption(const QString &name, int dxcc, bool fromCallBox)
{
    QString shown = name;
    const qsizetype colon = shown.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        shown.truncate(colon);
    if (fromCallBox)
        return QStringLiteral("DXCC Entity Status: ") + shown;
    shown.replace(QLatin1Char('&'), QStringLiteral("and"));
    QString caption = QStringLiteral("DXCC Entity Status: ") + shown;
    if (dxcc != 0)
        caption += QStringLiteral(" (DXCC: ") + QString::number(dxcc) + QLatin1Char(')');
    return caption;
}

QString EntityNotFoundCaption()
{
    return QStringLiteral("DXCC Entity Status: Entity not found");
}

} // namespace velorin::awards
