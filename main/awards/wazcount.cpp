/*
 * Counts the distinct CQ zones worked, pending and confirmed for one WAZ category, as one total or
 * per band in the five-band view. The category becomes a WHERE clause, which three queries share,
 * each adding its own status condition. Their zone texts are turned into numbers and gathered in
 * sets, and the counts are taken from the sets at the end. Unreadable logbooks give no result,
 * while a category outside the list gives zeros.
 */
#include "main/awards/wazcount.h"

#include "main/awards/awardcategories.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/modetable.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace velorin::awards {

namespace {

constexpr int Zones = 40;

SqlText InModes(const QStringList &modes)
{
    // Like the other category clauses it starts with WHERE, so a caller can go on with " AND ...".
    SqlText t;
    return t << QStringLiteral(" WHERE ") << AnyCaseIn(QStringLiteral("mode"), modes);
}

} // namespace

WazModes ReadWazModes(const QString &bandPlanPath)
{
    WazModes m;
    m.phone = AwardModeShorts(bandPlanPath, QStringLiteral("PHONE"));
    m.cw = AwardModeShorts(bandPlanPath, QStringLiteral("CW"));
    m.rtty = AwardModeShorts(bandPlanPath, QStringLiteral("RTTY"));
    return m;
}

std::optional<SqlText> SummaryCategoryWhere(const QString &category, const WazModes &modes,
                                            const QString &fiveBand)
{
    const QString c = category.toLower();
    SqlText t;
    // The condition that is always true is there so that callers can append " AND ..." to this
    // category as well.
    if (c == QLatin1String("mixed"))
        return t << QStringLiteral(" WHERE 1 = 1");
    if (c == QLatin1String("phone"))
        return InModes(modes.phone);
    if (c == QLatin1String("cw"))
        return InModes(modes.cw);
    if (c == QLatin1String("rtty"))
        return InModes(modes.rtty);
    if (c == QLatin1String("satellite"))
        return t << QStringLiteral(" WHERE length(sat_name) > 0");
    if (c == fiveBand.toLower())
        return t << QStringLiteral(" WHERE upper(band) IN ('80M', '40M', '20M', '15M', '10M')");
    // The whole text must match: "20 meters" binds "20M", while "20" or "1.25 meters" falls
    // through to no clause.
    for (const char *band : {"160", "80", "40", "30", "20", "17", "15", "12", "10", "6", "2"})
        if (c == QLatin1String(band) + QStringLiteral(" meters"))
            return t.bind(QStringLiteral(" WHERE band = ? COLLATE NOCASE"),
                          QLatin1String(band) + QLatin1Char('M'));
    return std::nullopt;
}

const QStringList &WazCategories()
{
    static const QStringList list = {
        "Mixed",     "Phone",     "CW",        "RTTY",      "160 meters", "80 meters",
        "40 meters", "30 meters", "20 meters", "17 meters", "15 meters",  "12 meters",
        "10 meters", "6 meters",  "2 meters",  "Satellite", "5BZone"};
    return list;
}

bool IsFiveBandView(const QString &category)
{
    return category.compare(QLatin1String("5BZone"), Qt::CaseInsensitive) == 0;
}

const QStringList &WazFiveBands()
{
    static const QStringList bands = {"80M", "40M", "20M", "15M", "10M"};
    return bands;
}

int WazZoneOf(const QVariant &cqzone, ZoneText rule)
{
    const QString text = cqzone.toString().trimmed();
    // Length is judged after trimming, so " 5" has one character and fails under TwoCharacters,
    // where "05" passes.
    if (text.isEmpty() || text.size() > 2 || (rule == ZoneText::TwoCharacters && text.size() != 2))
        return 0;
    // The number decides, not the spelling: "5" and "05" are both zone 5, and "41" gives 0.
    const int zone = RoundHalfEven(LeadingNumber(text));
    return zone >= 1 && zone <= Zones ? zone : 0;
}

WazCounts NoWazCounts(const QString &category)
{
    // The vectors get their full size even with nothing counted, so a caller can index each
    // column.
    const int columns = IsFiveBandView(category) ? int(WazFiveBands().size()) : 1;
    WazCounts counts;
    counts.worked.fill(0, columns);
    counts.pending.fill(0, columns);
    counts.confirmed.fill(0, columns);
    return counts;
}

std::optional<WazCounts> CountWazZones(const QString &logbookPath, const QString &category,
                                       const WazModes &modes, const LogScope &scope, QString *error)
{
    const bool fiveBand = IsFiveBandView(category);
    const int columns = fiveBand ? int(WazFiveBands().size()) : 1;
    WazCounts counts = NoWazCounts(category);
    const std::optional<SqlText> where =
        SummaryCategoryWhere(category, modes, QStringLiteral("5BZone"));
    // Zeros rather than an empty result: the latter is kept for a logbook that fails.
    if (!where)
        return counts;
    DbConnection c(logbookPath);
    if (!c.isOpen()) {
        if (error)
            *error = c.errorText();
        return std::nullopt;
    }
    // Zones per kind (1 worked, 2 pending, 3 confirmed) and column.
    QVector<QVector<QSet<int>>> zones(3, QVector<QSet<int>>(columns));
    for (int kind = 1; kind <= 3; ++kind) {
        // Kind 1 adds no status condition, so worked also covers the zones that are pending or
        // confirmed.
        SqlText t;
        t << QStringLiteral("SELECT DISTINCT cqzone")
          << (fiveBand ? QStringLiteral(", band ") : QStringLiteral(" "))
          << QStringLiteral("FROM MainLog") << *where
          << QStringLiteral(" AND length(cqzone) < 3 AND length(cqzone) > 0");
        if (kind == 2)
            t << QStringLiteral(" AND ") << PendingRule();
        else if (kind == 3)
            t << ConfirmedCondition();
        t << ContactLogCondition(scope, QStringLiteral("log_name"));
        QSqlQuery q(c.db());
        if (!t.prepare(q) || !q.exec()) {
            if (error)
                *error = q.lastError().text();
            return std::nullopt;
        }
        while (q.next()) {
            // Per band only a zone written with two characters counts.
            const int zone =
                WazZoneOf(q.value(0), fiveBand ? ZoneText::TwoCharacters : ZoneText::OneOrTwo);
            if (zone == 0)
                continue;
            int column = 0;
            if (fiveBand) {
                // The position in WazFiveBands is the column. A band not in that list gives -1 and
                // has to be skipped before it is used as an index.
                column = int(WazFiveBands().indexOf(q.value(1).toString().trimmed().toUpper()));
                if (column < 0)
                    continue;
            }
            zones[kind - 1][column].insert(zone);
        }
    }
    for (int col = 0; col < columns; ++col) {
        counts.worked[col] = int(zones[0][col].size());
        counts.confirmed[col] = int(zones[2][col].size());
        // A zone confirmed in the same column is no longer pending. Worked {3, 4, 5}, sent {4, 5}
        // and confirmed {5} give 3, 1 and 1. In the five-band view a zone confirmed on 20M can
        // still be pending on 40M.
        counts.pending[col] = int((zones[1][col] - zones[2][col]).size());
    }
    return counts;
}

} // namespace velorin::awards
