/*
 * Holds the tables of WAS awards and endorsements and turns a cell, a mouse point or a pair of
 * dialog captions into the band and mode key to ask the logbook for. The one-letter codes in the
 * tables link saved selections to rows and columns, and the table order decides where each is
 * shown. Captions and points both end in the same endorsement query, so a click asks for the same
 * thing as the cell under it. The rest reads and writes the window's saved parameters and builds
 * the list of states.
 */
#include "main/awards/wastables.h"

#include "main/core/conversions.h"
#include "main/core/settingkeys.h"
#include "main/core/textencoders.h"

#include <QStringList>

namespace velorin::awards {

const QList<WasAwardRow> &WasAwardRows()
{
    // Built on the first call and kept for the life of the program, so the row pointers taken in
    // WasAwardCell stay valid. Apart from Mixed, a row sets either a band or a mode key, not both.
    static const QList<WasAwardRow> rows = {
        {QLatin1Char('1'), QStringLiteral(" Mixed"), QStringLiteral("Mixed"), {}, {}},
        {QLatin1Char('2'),
         QStringLiteral(" RTTY"),
         QStringLiteral("RTTY"),
         {},
         QStringLiteral("RTTY")},
        {QLatin1Char('3'),
         QStringLiteral(" SSTV"),
         QStringLiteral("SSTV"),
         {},
         QStringLiteral("SSTV")},
        {QLatin1Char('4'),
         QStringLiteral(" Digital"),
         QStringLiteral("Digital"),
         {},
         QStringLiteral("DIGITAL")},
        {QLatin1Char('5'),
         QStringLiteral(" SAT"),
         QStringLiteral("Satellite"),
         {},
         QStringLiteral("SAT")},
        {QLatin1Char('6'),
         QStringLiteral(" 160m"),
         QStringLiteral("160"),
         QStringLiteral("160"),
         {}},
        {QLatin1Char('7'), QStringLiteral(" 6m"), QStringLiteral("6"), QStringLiteral("6"), {}},
        {QLatin1Char('8'), QStringLiteral(" 2m"), QStringLiteral("2"), QStringLiteral("2"), {}},
        {QLatin1Char('9'),
         QStringLiteral(" 1.25m"),
         QStringLiteral("1.25"),
         QStringLiteral("1.25"),
         {}},
        {QLatin1Char('0'), QStringLiteral(" .7m"), QStringLiteral(".7"), QStringLiteral(".7"), {}},
    };
    return rows;
}

const QList<WasEndorsement> &WasEndorsements()
{
    static const QList<WasEndorsement> columns = [] {
        QList<WasEndorsement> c = {
            {QLatin1Char('A'),
             QStringLiteral("SSB"),
             QStringLiteral("SSB"),
             QStringLiteral("PHONE"),
             {}},
            {QLatin1Char('B'),
             QStringLiteral("CW"),
             QStringLiteral("CW"),
             QStringLiteral("CW"),
             {}},
            {QLatin1Char('C'),
             QStringLiteral("NOV"),
             QStringLiteral("Novice"),
             QStringLiteral("NOVICE"),
             {}},
            {QLatin1Char('D'),
             QStringLiteral("QRP"),
             QStringLiteral("QRP"),
             QStringLiteral("QRP"),
             {}},
            {QLatin1Char('E'),
             QStringLiteral("PAC"),
             QStringLiteral("Packet"),
             QStringLiteral("PACKET"),
             {}},
            {QLatin1Char('F'),
             QStringLiteral("EME"),
             QStringLiteral("EME"),
             QStringLiteral("EME"),
             {}},
        };
        const char *bands[] = {"160", "80", "40", "30", "20",   "17", "15",
                               "12",  "10", "6",  "2",  "1.25", ".7"};
        // The letters run on in array order, from G for 160 to S for .7. Saved selections store
        // these letters, so a band inserted in the middle would change what the later ones select.
        char code = 'G';
        for (const char *b : bands)
            c.append(
                {QLatin1Char(code++), QLatin1String(b), QLatin1String(b), {}, QLatin1String(b)});
        return c;
    }();
    return columns;
}

namespace {

// The entries whose code letter the chosen codes hold, in the table's order.
template <class Entry> QList<Entry> ShownEntries(const QList<Entry> &table, const QString &codes)
{
    QList<Entry> shown;
    // Walks the table rather than the codes; a letter without an entry is dropped, and an empty
    // text shows nothing.
    for (const Entry &e : table)
        if (codes.contains(e.code))
            shown << e;
    return shown;
}

} // namespace

QList<WasAwardRow> ShownWasAwards(const QString &saward)
{
    return ShownEntries(WasAwardRows(), saward);
}

QList<WasEndorsement> ShownWasEndorsements(const QString &sEndorsements)
{
    return ShownEntries(WasEndorsements(), sEndorsements);
}

bool WasCellNotApplicable(const WasEndorsement &column, const WasAwardRow &row)
{
    switch (column.code.toLatin1()) {
    case 'A':
    case 'B':
        // SSB and CW are modes themselves, so an award that already has a mode key, Satellite
        // included, rules them out.
        return !row.modeKey.isEmpty();
    case 'C': {
        // Of the band awards in the table this leaves 1.25 open to Novice. An award without a band
        // is in neither list and stays applicable.
        static const QStringList never = {QStringLiteral("160"), QStringLiteral("30"),
                                          QStringLiteral("20"),  QStringLiteral("17"),
                                          QStringLiteral("12"),  QStringLiteral("6"),
                                          QStringLiteral("2"),   QStringLiteral(".7")};
        static const QStringList cwOnly = {QStringLiteral("80"), QStringLiteral("40"),
                                           QStringLiteral("15")};
        return never.contains(row.band) ||
               (cwOnly.contains(row.band) && row.modeKey != QLatin1String("CW"));
    }
    case 'D':
    case 'F':
        return false;
    case 'E':
        return row.modeKey == QLatin1String("CW") || row.modeKey == QLatin1String("RTTY") ||
               row.modeKey == QLatin1String("SSTV");
    default:
        // The remaining columns are bands. An award without a band takes them all; the 160 award
        // takes column 160 and refuses column 80.
        return !row.band.isEmpty() && row.band != column.band;
    }
}

WasCellQuery WasEndorsementQuery(const WasEndorsement &column, const WasAwardRow &row)
{
    // The column's band replaces the row's, so on a band award the answer fits both just where the
    // two agree. WasAwardCell sorts out the other pairs before it calls here. Column 20 on the
    // RTTY award gives band 20 with key RTTY.
    if (!column.band.isEmpty())
        return {column.band, row.modeKey};
    // QRP is put before the award's key without a separator: "QRPRTTY" on the RTTY award, plain
    // "QRP" on Mixed. The other mode endorsements use a plus sign, as in "PACKET+SAT".
    if (column.code == QLatin1Char('D'))
        return {row.band, QStringLiteral("QRP") + row.modeKey};
    // Packet on the Satellite award is packet through a satellite.
    if (!row.modeKey.isEmpty())
        return {row.band, column.modeKey + QLatin1Char('+') + row.modeKey};
    // With no mode key on the award, its band joins the endorsement's key: Novice on 1.25 asks for
    // band 1.25 and "NOVICE".
    return {row.band, column.modeKey};
}

WasCellQuery WasAwardCell(const QString &award, const QString &endorsement)
{
    const QList<WasAwardRow> &rows = WasAwardRows();
    // Mixed must stay the first row: it is what an unmatched award text falls back to.
    const WasAwardRow *row = &rows.first();
    for (const WasAwardRow &r : rows)
        if (r.box.compare(award, Qt::CaseInsensitive) == 0)
            row = &r;
    for (const WasEndorsement &e : WasEndorsements()) {
        if (e.box.compare(endorsement, Qt::CaseInsensitive) != 0)
            continue;
        // The award's band and the endorsement's must both hold: another
        // band's cell on a band's row, not applicable, counts no contact.
        if (!e.band.isEmpty() && WasCellNotApplicable(e, *row))
            return {row->band, row->modeKey, true};
        // Captions are compared without regard to case: "digital" with "20" asks for band 20 and
        // "DIGITAL".
        return WasEndorsementQuery(e, *row);
    }
    return {row->band, row->modeKey};
}

WasCellQuery WasCellAt(int x, int y, const WasGridGeometry &grid, const QString &saward,
                       const QString &sEndorsements)
{
    WasCellQuery cell;
    // The size tests prevent a division by zero. Points left of or above the grid must go here
    // too, since integer division rounds toward zero: 3 pixels to the left with a width of 20
    // would give column 0.
    if (grid.colWidth <= 0 || grid.rowHeight <= 0 || x < grid.gridLeft || y < grid.gridTop)
        return cell;
    const int column = (x - grid.gridLeft) / grid.colWidth;
    const int row = (y - grid.gridTop) / grid.rowHeight;
    // The selections must be those the picture was drawn with; otherwise the same index names
    // another cell.
    const QList<WasAwardRow> rows = ShownWasAwards(saward);
    const QList<WasEndorsement> columns = ShownWasEndorsements(sEndorsements);
    const WasAwardRow *award = row < rows.size() ? &rows.at(row) : nullptr;
    // Column 0 is the basic award, so the list index is one less. With gridLeft 100 and colWidth
    // 40, x 190 gives 90 / 40 = 2, the second endorsement shown.
    const WasEndorsement *endorsement =
        column >= 1 && column <= columns.size() ? &columns.at(column - 1) : nullptr;
    // A click lists what the cell counts: the query its colour came from.
    if (!award)
        return cell;
    if (endorsement)
        return WasEndorsementQuery(*endorsement, *award);
    cell.band = award->band;
    cell.modeKey = award->modeKey;
    return cell;
}

QString WasCellFilter(const WasCellQuery &cell, const QString &state)
{
    // Both commas are written even for an empty mode key, which keeps the state in third place:
    // band 160 and state "ma" give "160M,,MA".
    return cell.band + QStringLiteral("M,") + cell.modeKey + QLatin1Char(',') + state.toUpper();
}

WasStatusParms ParseWasStatusParms(const QString &setting)
{
    WasStatusParms p;
    // A text without a bar, the empty one included, returns the defaults with their full
    // selections.
    if (!setting.contains(QLatin1Char('|')))
        return p;
    // A setting with fields: what does not read stays as the window is.
    p.hasPosition = true;
    // Once there are fields, an empty selection is a real choice and must not bring the default
    // letters back.
    p.saward.clear();
    p.sEndorsements.clear();
    const QStringList f = setting.split(QLatin1Char('|'));
    // Read as every stored number is read: "9000.0" or " 9000" still count.
    const auto number = [&f](int i, int *target) {
        // A missing field reads as empty text. Whatever does not give a number in the int range
        // leaves its target untouched.
        const std::optional<qint64> v = SettingToWhole(f.value(i), INT32_MIN, INT32_MAX);
        if (v)
            *target = int(*v);
        return v.has_value();
    };
    bool ok = number(0, &p.left);
    // number stands before the && so that top is read even when left failed.
    ok = number(1, &p.top) && ok;
    // The position counts only when both parts were read: "100|x|" sets left to 100, keeps top at
    // 0 and reports no position.
    p.hasPosition = ok;
    number(2, &p.width);
    number(3, &p.height);
    p.saward = f.value(4);
    p.sEndorsements = f.value(5);
    p.autoLookup = f.value(6) == QLatin1String("1");
    p.showStateList = f.value(7) == QLatin1String("1");
    return p;
}

QString FormatWasStatusParms(const WasStatusParms &p)
{
    // The order must match the field indexes in ParseWasStatusParms. hasPosition is not written,
    // so a formatted setting reads back as having a position, even one at 0, 0.
    const QStringList f = {QString::number(p.left),
                           QString::number(p.top),
                           QString::number(p.width),
                           QString::number(p.height),
                           p.saward,
                           p.sEndorsements,
                           p.autoLookup ? QStringLiteral("1") : QStringLiteral("0"),
                           p.showStateList ? QStringLiteral("1") : QStringLiteral("0")};
    return f.join(QLatin1Char('|')) + QLatin1Char('|');
}

const QStringList &WasStateListItems()
{
    static const QStringList items = [] {
        QStringList list;
        // States are numbered from 1, so state i stands at index i - 1 of the list.
        for (int i = 1; i <= 50; ++i)
            list << StateNameToCode(i, true, false) + QLatin1Char(' ') +
                        ToProperCase(StateNameToCode(i, false, true));
        return list;
    }();
    return items;
}

int WasStateEntity(const QString &code)
{
    if (code.compare(QLatin1String("HI"), Qt::CaseInsensitive) == 0)
        return 110;
    if (code.compare(QLatin1String("AK"), Qt::CaseInsensitive) == 0)
        return 6;
    // The code is compared as it stands, without trimming; an empty text also gives 291.
    return 291;
}

} // namespace velorin::awards
