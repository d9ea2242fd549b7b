/*
 * Composes the SQL of the spot list from the filters, as text with placeholders and a matching
 * list of binds. SpotListFilterOf and AwardPanelOf copy the stored panel state into plain
 * structures, ListedAward decides whether an award applies, and BuildSpotListQuery joins select,
 * conditions and order. The arrays of bands, continents, bearings and awards are matched by
 * position, so their orders must agree between the functions here. Choices within one group widen
 * the list, while separate groups narrow it.
 */
#include "main/spots/rules/spotlistquery.h"

#include "main/core/frequency.h"

#include <QRegularExpression>
#include <cmath>

namespace velorin::spots {

namespace {

// Band 1 of a spot stands for 1.25 m and for 70 cm alike: the band's own
// frequency range tells them apart.
QString BandOneTerm(const QString &band)
{
    // Without a known range the term falls back to the band number alone and then matches both
    // bands.
    const auto range = FrequencyRangeOfBand(band);
    if (!range)
        return QStringLiteral("spots.band = 1");
    return QStringLiteral("(spots.band = 1 AND spots.frequency BETWEEN %1 AND %2)")
        .arg(range->first)
        .arg(range->second);
}

// The radio's band ("1.25M") under "current band only", by the number the
// list takes from its name.
QString RadioBandTerm(const QString &radioBand, qint64 number)
{
    // The number has lost its fraction by now: "1.25M" arrives as 1, so the name is needed to find
    // the range. "20M" arrives as 20 and needs no range.
    if (number == 1)
        return BandOneTerm(radioBand);
    return QStringLiteral("spots.band = %1").arg(number);
}

} // namespace

QString SpotBandTerm(int metres)
{
    // 125 is only the panel's number for 1.25 m; spots store that band as 1.
    if (metres == 125)
        return BandOneTerm(QStringLiteral("1.25M"));
    return QStringLiteral("spots.band = %1").arg(metres);
}

std::pair<QString, QString> SpotListOrder(int code)
{
    struct Order
    {
        int code;
        const char *by;
        const char *name;
    };
    // A code and ten times that code share a name and a first sort column, as 5 and 50 do. The
    // column "from" is quoted because it is an SQL keyword.
    static const Order orders[] = {
        {0, "ORDER BY id DESC", "as received"},
        {1, "ORDER BY dx ASC", "by DX Call"},
        {10, "ORDER BY dx DESC", "by DX Call"},
        {2, "ORDER BY frequency ASC", "by DX Frequency"},
        {20, "ORDER BY frequency DESC", "by DX Frequency"},
        {3, "ORDER BY note ASC", "by Note"},
        {30, "ORDER BY note DESC", "by Note"},
        {4, "ORDER BY webtime ASC", "by Time"},
        {40, "ORDER BY webtime DESC", "by Time"},
        {5, "ORDER BY longtime ASC", "by Date, Time"},
        {50, "ORDER BY longtime DESC", "by Date, Time"},
        {6, "ORDER BY source ASC", "by Source"},
        {60, "ORDER BY source DESC", "by Source"},
        {7, "ORDER BY \"from\" ASC", "by From Call"},
        {70, "ORDER BY \"from\" DESC", "by From Call"},
        {8, "ORDER BY keep DESC, ID DESC", "by Sticky"},
        {80, "ORDER BY keep ASC, ID ASC", "by Sticky"},
        {9, "ORDER BY priority ASC, ID ASC", "by Priority"},
        {90, "ORDER BY priority DESC, ID DESC", "by Priority"},
        {100, "ORDER BY dow, ID ASC", "by Day"},
        {1000, "ORDER BY dow, ID DESC", "by Day"},
        {200, "ORDER BY dxdistance ASC", "by Spotter Dist"},
        {2000, "ORDER BY dxdistance DESC", "by Spotter Dist"},
        {300, "ORDER BY dxcc ASC", "by Spot Entity"},
        {3000, "ORDER BY dxcc DESC", "by Spot Entity"},
        {400, "ORDER BY dxbearing ASC", "by DX Bearing"},
        {4000, "ORDER BY dxbearing DESC, longtime DESC", "by DX Bearing"},
        {500, "ORDER BY dxgrid ASC", "by DX Grid"},
        {5000, "ORDER BY dxgrid DESC, longtime DESC", "by DX Grid"},
        {600, "ORDER BY continent ASC, longtime DESC", "by DX Continent"},
        {6000, "ORDER BY continent DESC, longtime DESC", "by DX Continent"},
        {700, "ORDER BY lotwok ASC, longtime DESC", "by LoTW User"},
        {7000, "ORDER BY lotwok DESC, longtime DESC", "by LoTW User"},
    };
    for (const Order &o : orders)
        if (o.code == code)
            return {QLatin1String(o.by), QLatin1String(o.name)};
    // An unknown code gives two empty texts, and the query then simply has no ORDER BY.
    return {};
}

QStringList WatchedCalls(const QString &watchList)
{
    static const QRegularExpression separators(QStringLiteral("[, ;]"));
    QString text = watchList;
    text.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    // Empty pieces stay in the result: "W1AW, K1ABC" is split at the comma and again at the space,
    // giving three entries with a blank one between. An empty list gives one empty entry, so
    // callers have to skip blanks.
    return text.split(separators);
}

namespace {

// Terms joined by OR inside " AND ( ... ) " when any is set.
void Group(QString &conditions, const QStringList &terms)
{
    // A group with nothing ticked adds no condition and so lets every spot through. The
    // parentheses below are needed because AND binds tighter than OR in SQL.
    if (terms.isEmpty())
        return;
    conditions +=
        QStringLiteral(" AND (") + terms.join(QStringLiteral(" OR ")) + QStringLiteral(") ");
}

} // namespace

SpotListQuery BuildSpotListQuery(int orderCode, const SpotListFilter &f)
{
    SpotListQuery out;
    const auto [orderBy, orderName] = SpotListOrder(orderCode);
    out.orderName = orderName;
    // A spot whose hide column is NULL counts as visible. From here on, each placeholder added to
    // the text needs its bind appended at the same moment, as they are matched by order.
    QString c = QStringLiteral(" coalesce(spots.hide, 0) = 0 AND spots.Foldername = ? ");
    out.binds << (f.folder.trimmed().isEmpty() ? QStringLiteral("Inbox") : f.folder.trimmed());
    if (f.quickFilterOn) {
        // The number before the "M" is read and rounded: "20M" gives 20 and "1.25M" gives 1. A
        // text without a leading number gives 0, and the ticked bands then apply even under
        // "current band only".
        const double lead = f.currentRadioBand.section(QLatin1Char('M'), 0, 0).toDouble();
        const qint64 n = qint64(std::nearbyint(lead));
        if (n > 0 && f.currentBandOnly) {
            c += QStringLiteral(" AND ") + RadioBandTerm(f.currentRadioBand, n) + QLatin1Char(' ');
        } else {
            // The order is that of f.bands as SpotListFilterOf fills it, with 60 m at index 3 and
            // 125 for 1.25 m at the end.
            static const int numbers[] = {160, 80, 75, 60, 40, 30, 20, 17, 15, 12, 10, 6, 2, 125};
            QStringList terms;
            for (int i = 0; i < 14; ++i) {
                if (!f.bands[i])
                    continue;
                terms << SpotBandTerm(numbers[i]);
            }
            Group(c, terms);
        }
        // A mode stored in small letters is the same mode.
        QStringList modes;
        if (f.cw)
            modes << QStringLiteral("spots.mode = 'CW' COLLATE NOCASE");
        if (f.rtty)
            modes << QStringLiteral("spots.mode = 'RTTY' COLLATE NOCASE");
        // Phone covers both sidebands. The OR inside this term needs no parentheses of its own,
        // since Group joins all modes by OR.
        if (f.phone)
            modes << QStringLiteral(
                "spots.mode = 'LSB' COLLATE NOCASE OR spots.mode = 'USB' COLLATE NOCASE");
        Group(c, modes);
        // The positions match the two continent arrays of the filter. These are fixed texts, so
        // they go into the SQL directly and not as binds.
        static const char *const continents[] = {"NA", "SA", "EU", "AF", "AS", "OC", "AN"};
        QStringList dx, spotter;
        for (int i = 0; i < 7; ++i) {
            if (f.dxContinents[i])
                dx << QStringLiteral("spots.continent = '%1'").arg(QLatin1String(continents[i]));
            if (f.spotterContinents[i])
                spotter
                    << QStringLiteral("spots.spottercont = '%1'").arg(QLatin1String(continents[i]));
        }
        Group(c, dx);
        Group(c, spotter);
        // Every bearing falls in one sector, 0 and 360 in the northern one.
        static const char *const sectors[] = {"(spots.dxbearing >= 338 OR spots.dxbearing < 23)",
                                              "(spots.dxbearing > 22 AND spots.dxbearing < 67)",
                                              "(spots.dxbearing > 66 AND spots.dxbearing < 110)",
                                              "(spots.dxbearing > 109 AND spots.dxbearing < 155)",
                                              "(spots.dxbearing > 154 AND spots.dxbearing < 200)",
                                              "(spots.dxbearing > 199 AND spots.dxbearing < 245)",
                                              "(spots.dxbearing > 244 AND spots.dxbearing < 290)",
                                              "(spots.dxbearing > 289 AND spots.dxbearing < 338)"};
        // The bounds suit whole degrees: 22 is northern and 23 belongs to the next sector. A
        // bearing of 22.5 fits both, which under OR means that either choice shows the spot.
        QStringList bearings;
        for (int i = 0; i < 8; ++i)
            if (f.bearings[i])
                bearings << QLatin1String(sectors[i]);
        Group(c, bearings);
        QString watch = f.watchList;
        watch.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
        // In watch mode the calls do not narrow the list; SpotListBuilder scans the finished list
        // for them instead.
        if (!watch.isEmpty() && !f.watchMode) {
            // A single separator is enough to switch to whole calls: "W1AW," finds only W1AW,
            // while "W1AW" also finds W1AW/P.
            if (watch.contains(QRegularExpression(QStringLiteral("[, ;]")))) {
                // Whole calls only: a listed call never matches part of another.
                QStringList calls;
                for (const QString &call : WatchedCalls(watch))
                    if (!call.isEmpty())
                        calls << call.toUpper();
                // A text of separators alone names no call and leaves the list unrestricted, and
                // SQL with an empty IN list is avoided.
                if (!calls.isEmpty()) {
                    c += QStringLiteral(" AND upper(spots.dx) IN (%1) ")
                             .arg(QStringList(calls.size(), QStringLiteral("?"))
                                      .join(QLatin1Char(',')));
                    for (const QString &call : calls)
                        out.binds << call;
                }
            } else {
                // With instr, unlike LIKE, a "%" or "_" typed by the user is an ordinary
                // character.
                c += QStringLiteral(" AND instr(upper(spots.dx), ?) > 0 ");
                out.binds << watch.toUpper();
            }
        }
    }
    out.conditions = c;
    // The band spotter's conditions use bare column names. Typed texts and the folder are binds,
    // so removing the prefix cannot alter them.
    out.spotterFilter = QString(c).remove(QStringLiteral("spots."));
    QString select = QStringLiteral(
        "SELECT DISTINCT priority, keep, dx, frequency, webtime, longtime, longdate, latitude, "
        "longitude, freqstr, spots.\"from\", usecolor, spots.source, spots.mode, spots.band, note, "
        "webdate, spots.id, tested, forecolor, pinstyle, color, spots.dxcc, dxccnumber, "
        "\"index\", dow, dxdistance, prefix, zone, DXGrid, DXBearing, spots.continent, "
        "spots.lotwok FROM spots WHERE ");
    // The award select must already contain a WHERE clause, since the conditions are appended with
    // AND. Its placeholders stand first in the text, so its binds have to go first too.
    if (!f.awardSelect.isEmpty()) {
        select = f.awardSelect + QStringLiteral(" AND ");
        out.binds = f.awardBinds + out.binds;
    } else if (f.awardFailed) {
        // A constant false term makes the list empty while the statement and its binds stay valid.
        select += QStringLiteral("0 AND ");
    }
    out.sql = select + c + QLatin1Char(' ') + orderBy;
    return out;
}

std::optional<Award> ListedAward(const AwardPanelFilter &panel)
{
    static const std::pair<const char *, Award> awards[] = {
        {"DXCC", Award::DXCC}, {"WPX", Award::WPX}, {"IOTA", Award::IOTA},
        {"WAZ", Award::WAZ},   {"WAS", Award::WAS}, {"County", Award::County}};
    const AwardFilterOptions &o = panel.options;
    // Ticked bands alone do not start an award filter; at least one of mixed, phone, digital or CW
    // has to be set.
    if (!panel.onTop || !(o.mixed || o.phone || o.digital || o.cw))
        return std::nullopt;
    // Awards are found by name, so this order need not follow AwardTabs.
    for (const auto &[name, award] : awards)
        if (panel.award == QLatin1String(name))
            return award;
    return std::nullopt;
}

const QStringList &AwardTabs()
{
    // The position of a name is the index of its flags in the stored awards, as AwardPanelOf uses
    // it. Reordering the tabs would pair an award with another's flags.
    static const QStringList tabs = {QStringLiteral("DXCC"), QStringLiteral("WPX"),
                                     QStringLiteral("WAZ"),  QStringLiteral("IOTA"),
                                     QStringLiteral("WAS"),  QStringLiteral("County")};
    return tabs;
}

AwardPanelFilter AwardPanelOf(const Globals &g, const SpotQuickFilter &q)
{
    AwardPanelFilter p;
    p.onTop = g.SpotManager.DXShortcut() == 5;
    p.award = q.awardTab;
    const qsizetype tab = AwardTabs().indexOf(q.awardTab);
    // With an unknown tab name the options keep their initial values.
    if (tab < 0)
        return p;
    const AwardNeedFlags &need = q.awards[size_t(tab)];
    p.options.mixed = need.mixed;
    p.options.phone = need.phone;
    p.options.digital = need.digital;
    p.options.cw = need.cw;
    p.options.bands = need.onBand;
    p.options.ignoreAmbiguousZones = q.ignoreAmbiguousZones;
    return p;
}

SpotListFilter SpotListFilterOf(const Globals &g, const SpotQuickFilter &q)
{
    SpotListFilter f;
    f.quickFilterOn = q.engaged;
    f.currentBandOnly = q.currentBand;
    f.currentRadioBand = g.Rig().sBand;
    // Stored order lacks 60 m: 160, 80, 75, then 40 on.
    for (int i = 0; i < 3; ++i)
        f.bands[size_t(i)] = q.bands[size_t(i)];
    f.bands[3] = q.band60m;
    // From 40 m on, everything moves up one place: stored band 3 lands at index 4, behind the
    // separately stored 60 m. The target array therefore needs one entry more than BandCount.
    for (int i = 3; i < SpotQuickFilter::BandCount; ++i)
        f.bands[size_t(i + 1)] = q.bands[size_t(i)];
    f.cw = q.cw;
    f.rtty = q.rtty;
    f.phone = q.phone;
    f.dxContinents = q.dxContinents;
    f.spotterContinents = q.spotterContinents;
    f.bearings = q.bearings;
    f.watchList = q.watchCalls;
    f.watchMode = q.watchMode;
    // The folder comes from the spot list, not from the quick filter, and applies even when the
    // quick filter is off.
    f.folder = g.SpotList->currentFolder();
    return f;
}

bool IsBandOrModeFilterActive(const SpotListFilter &f)
{
    // Only the ticks count here; neither quickFilterOn nor currentBandOnly is looked at.
    return std::any_of(f.bands.begin(), f.bands.end(), [](bool b) { return b; }) || f.cw ||
           f.rtty || f.phone;
}

bool IsContinentFilterActive(const SpotListFilter &f)
{
    // One generic lambda serves both arrays, and a tick in either is enough.
    auto any = [](const auto &a) {
        return std::any_of(a.begin(), a.end(), [](bool b) { return b; });
    };
    return any(f.dxContinents) || any(f.spotterContinents);
}

bool IsBearingFilterActive(const SpotListFilter &f)
{
    // True as soon as one sector is ticked, whether or not the quick filter is on.
    return std::any_of(f.bearings.begin(), f.bearings.end(), [](bool b) { return b; });
}

} // namespace velorin::spots
