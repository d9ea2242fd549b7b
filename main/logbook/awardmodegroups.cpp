/*
 * Turns award and chart keys into SQL conditions on MainLog rows, with the mode lists taken from
 * the band plan. ReadAwardModeGroups loads the lists; the condition functions pick from them and
 * build small pieces that && and || join into larger ones. The bound values stand in the order of
 * their question marks, and joining keeps that order. An empty condition means no restriction,
 * while a rule that must match nothing returns "0 = 1", so the two must not be exchanged.
 */
#include "main/logbook/awardmodegroups.h"

#include "main/core/conversions.h"
#include "main/logbook/dbconnection.h"

#include <QSqlQuery>

namespace velorin {

namespace {

// Three modes give "?, ?, ?", one mark for each value InModes binds.
QString Placeholders(qsizetype n)
{
    return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", "));
}

// `table` goes into the SQL text because a column prefix cannot be a bound value. The collation
// stands on the column since SQLite takes it from the left side of IN.
ContactCondition InModes(const QStringList &modes, const QString &table, bool anyCase)
{
    // A group without modes holds no contacts.
    if (modes.isEmpty())
        return {QStringLiteral("0 = 1"), {}};
    return {table + QStringLiteral("mode") +
                (anyCase ? QStringLiteral(" COLLATE NOCASE") : QString()) +
                QStringLiteral(" IN (") + Placeholders(modes.size()) + QLatin1Char(')'),
            QVariantList(modes.cbegin(), modes.cend())};
}

ContactCondition ModeIs(const QString &mode, const QString &table)
{
    return {table + QStringLiteral("mode = ? COLLATE NOCASE"), {mode}};
}

} // namespace

// The left text and the left values both come first, so each mark still meets its value: "mode =
// ?" with CW joined to "band = ?" with 20M binds CW, then 20M.
ContactCondition ContactCondition::operator&&(const ContactCondition &other) const
{
    if (isEmpty())
        return other;
    if (other.isEmpty())
        return *this;
    // The outer parentheses keep the pair whole when it is joined again, as AND binds tighter than
    // OR in SQL.
    return {QStringLiteral("((") + sql + QStringLiteral(") AND (") + other.sql +
                QStringLiteral("))"),
            values + other.values};
}

ContactCondition ContactCondition::operator||(const ContactCondition &other) const
{
    // An empty side cannot drop out here as it does for &&: "anything or CW" is anything, and
    // keeping CW alone would hide contacts.
    if (isEmpty() || other.isEmpty())
        return {};
    return {QStringLiteral("((") + sql + QStringLiteral(") OR (") + other.sql +
                QStringLiteral("))"),
            values + other.values};
}

AwardModeGroups ReadAwardModeGroups(const QString &bandPlanPath)
{
    AwardModeGroups g;
    ForEachRow(bandPlanPath,
               QStringLiteral("SELECT short, adifmode, awardname FROM modes ORDER BY rowid"), {},
               [&](const QSqlQuery &q) {
                   const QString award = q.value(2).toString();
                   // The comparison is exact, so a row whose awardname is empty or spelled
                   // otherwise joins no group.
                   AwardModeGroup *group = award == QLatin1String("PHONE")   ? &g.phone
                                           : award == QLatin1String("CW")    ? &g.cw
                                           : award == QLatin1String("RTTY")  ? &g.rtty
                                           : award == QLatin1String("PSK31") ? &g.psk31
                                                                             : nullptr;
                   if (!group)
                       return;
                   const QString shortName = q.value(0).toString();
                   const QString adif = q.value(1).toString();
                   group->shorts << shortName;
                   // A row with the short name PSK31 and the ADIF name PSK puts both into `names`.
                   // Rows can share an ADIF name, so one already listed is not added again.
                   for (const QString &name : {shortName, adif})
                       if (!name.isEmpty() && !group->names.contains(name))
                           group->names << name;
               });
    return g;
}

QStringList WasDigitalModes(const QStringList &rttyGroup)
{
    // RTTY has an award of its own and stays out of the Digital award.
    QStringList modes;
    // The text is looked for anywhere in the name, in capitals, so a longer name that contains
    // RTTY is left out as well.
    for (const QString &m : rttyGroup)
        if (!m.contains(QLatin1String("RTTY")))
            modes << m;
    return modes;
}

// The order of the tests matters. The plus is split first, so "QRPCW+SAT" becomes QRP with CW on
// one side and SAT on the other. The special keys come before the last line, which takes whatever
// remains as a mode name.
ContactCondition WasModeKeyCondition(const QString &key, const AwardModeGroups &groups,
                                     const QString &table)
{
    // This also ends the recursion: "QRP" alone leaves an empty rest, whose empty condition drops
    // out of the && below.
    if (key.isEmpty())
        return {};
    // "PACKET+SAT": an endorsement's mode on an award row of its own mode.
    if (const qsizetype plus = key.indexOf(QLatin1Char('+')); plus >= 0)
        return WasModeKeyCondition(key.left(plus), groups, table) &&
               WasModeKeyCondition(key.mid(plus + 1), groups, table);
    if (key == QLatin1String("PHONE"))
        return InModes(groups.phone.shorts, table, true);
    if (key == QLatin1String("DIGITAL"))
        return InModes(WasDigitalModes(groups.rtty.shorts), table, true);
    // The log is searched for PKT, so the key's own text would not match here.
    if (key == QLatin1String("PACKET"))
        return ModeIs(QStringLiteral("PKT"), table);
    // EME is how a contact went, not a mode: the log keeps it as its
    // propagation, where the WAS map reads it too.
    if (key == QLatin1String("EME"))
        return {QStringLiteral("%1propagation_mode = 'EME' COLLATE NOCASE").arg(table), {}};
    if (key == QLatin1String("SAT"))
        // The WAS award window also takes a contact logged on band "SAT".
        return SatelliteCondition(table) ||
               ContactCondition{QStringLiteral("%1band = 'SAT' COLLATE NOCASE").arg(table), {}};
    if (key.startsWith(QLatin1String("QRP"))) {
        // The power is tested as text: a single character such as "5", or exactly "10". "15" and
        // "5W" do not pass.
        const ContactCondition qrp{
            QStringLiteral("(length(%1TX_Power) = 1 OR %1TX_Power = '10')").arg(table), {}};
        // QRP on an award row: the row's own mode rule besides.
        return qrp && WasModeKeyCondition(key.mid(3), groups, table);
    }
    return ModeIs(key, table);
}

ContactCondition WasBandCondition(const QString &band, const QString &table)
{
    const QString number = LeadingNumberText(band);
    if (number.isEmpty())
        return {};
    // CAST reads the number at the front of the stored text, so "20M" becomes 20 and does not
    // equal the 2 of "2M".
    return {QStringLiteral("CAST(%1band AS REAL) = ?").arg(table), {number.toDouble()}};
}

ContactCondition WasStateCondition(const QString &state, int dxcc, const QString &table)
{
    if (dxcc == 6 || dxcc == 110)
        return {};
    return {table + QStringLiteral("state = ? COLLATE NOCASE"), {state.trimmed()}};
}

// Uses `names`, not `shorts`, so a contact logged under the ADIF name counts too. Unlike the WAS
// rules it asks for no NOCASE.
ContactCondition ChartClassCondition(ChartModeClass mode, const AwardModeGroups &groups,
                                     const QString &table)
{
    switch (mode) {
    case ChartModeClass::Phone:
        return InModes(groups.phone.names, table, false);
    case ChartModeClass::Cw:
        return InModes(groups.cw.names, table, false);
    case ChartModeClass::Rtty:
        return InModes(groups.rtty.names + groups.psk31.names, table, false);
    case ChartModeClass::None:
        break;
    }
    // An empty condition here would match every contact instead of none.
    return {QStringLiteral("0 = 1"), {}};
}

ContactCondition SatelliteCondition(const QString &table)
{
    // length() of NULL is NULL, so a contact with no satellite name fails the test just as one
    // with an empty name does.
    return {QStringLiteral("length(%1sat_name) > 0").arg(table), {}};
}

ContactCondition ChartAwardCondition(const QString &award, const AwardModeGroups &groups,
                                     const QString &table)
{
    const QString a = award.trimmed().toLower();
    // A group without modes adds "0 = 1", not an empty condition, so it cannot open the whole OR
    // to every contact.
    const auto counted = [&] {
        return ChartClassCondition(ChartModeClass::Phone, groups, table) ||
               ChartClassCondition(ChartModeClass::Cw, groups, table) ||
               ChartClassCondition(ChartModeClass::Rtty, groups, table);
    };
    if (a == QLatin1String("phone"))
        return ChartClassCondition(ChartModeClass::Phone, groups, table);
    if (a == QLatin1String("cw"))
        return ChartClassCondition(ChartModeClass::Cw, groups, table);
    if (a == QLatin1String("rtty"))
        return ChartClassCondition(ChartModeClass::Rtty, groups, table);
    if (a == QLatin1String("satellite"))
        return counted() && SatelliteCondition(table);
    // These texts share one mode condition: "160" gives the same as "mixed", and the band itself
    // is not tested here.
    static const QStringList bandAwards = {
        QStringLiteral("mixed"), QStringLiteral("160"), QStringLiteral("80"), QStringLiteral("40"),
        QStringLiteral("30"),    QStringLiteral("20"),  QStringLiteral("17"), QStringLiteral("15"),
        QStringLiteral("12"),    QStringLiteral("10"),  QStringLiteral("6"),  QStringLiteral("2"),
        QStringLiteral("5bdxcc")};
    if (bandAwards.contains(a))
        return counted();
    return {};
}

ContactCondition ChartBandCondition(const QString &band, const QString &table)
{
    const QString b = band.trimmed().toLower();
    if (b == QLatin1String("satellite"))
        return SatelliteCondition(table);
    if (b.isEmpty() || b == QLatin1String("mixed") || b == QLatin1String("all"))
        return {};
    static const QStringList bands = {
        QStringLiteral("160m"),  QStringLiteral("80m"), QStringLiteral("60m"),
        QStringLiteral("40m"),   QStringLiteral("30m"), QStringLiteral("20m"),
        QStringLiteral("17m"),   QStringLiteral("15m"), QStringLiteral("12m"),
        QStringLiteral("10m"),   QStringLiteral("6m"),  QStringLiteral("2m"),
        QStringLiteral("1.25m"), QStringLiteral(".7m")};
    if (!bands.contains(b))
        return {};
    // The whole band text is compared, in upper case: "20m" binds 20M, and ".7m" binds .7M.
    return {table + QStringLiteral("band = ? COLLATE NOCASE"), {b.toUpper()}};
}

} // namespace velorin
