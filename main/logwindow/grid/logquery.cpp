/*
 * Turns the state of the grid into SQL text with bound values, and reads sort orders and award
 * filters from their text forms. BuildLogQuery() picks one of four forms and collects its
 * conditions in a Where; BuiltQuery then uses the same condition for the listing and for the
 * count. Column names enter the SQL as text, so those of conditions and stored orders pass through
 * KnownColumn() first. OrderByClause() and RowsBeforePredicate() have to agree on key expressions,
 * directions and the closing id, or the rows said to come before another would not be those listed
 * above it.
 */
#include "main/logwindow/grid/logquery.h"

#include "main/logbook/dbconnection.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>

namespace velorin {

const QStringList &AwardBands()
{
    static const QStringList bands{"160m", "80m", "60m", "40m", "30m", "20m",
                                   "17m",  "15m", "12m", "10m", "6m",  "2m"};
    return bands;
}

namespace {

// Three values give "?, ?, ?". The caller binds exactly as many values, in the same order.
QString Placeholders(qsizetype n)
{
    return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", "));
}

// A GLOB pattern that matches `value` as the text stands, letter case
// ignored in every alphabet: SQLite's LIKE folds the ASCII letters only, and
// comments hold others (Ü, é, Ø). Each letter becomes the class of the forms
// that lower-case to it; GLOB's own wildcards match only themselves.
QString CaselessGlob(const QString &value)
{
    QString out;
    // Walks code points rather than UTF-16 units, so a letter outside the basic plane is not split
    // into two halves.
    for (const char32_t c : value.toUcs4()) {
        const char32_t lower = QChar::toLower(c);
        QList<char32_t> forms{lower};
        // The upper and title forms count only if they lower-case back to the same letter. "é"
        // gives the forms é and É and so the class [éÉ]; "7" has one form and is written bare.
        for (const char32_t f : {QChar::toUpper(lower), QChar::toTitleCase(lower), c})
            if (QChar::toLower(f) == lower && !forms.contains(f))
                forms << f;
        // In a class of its own a wildcard is plain text: "*" becomes "[*]".
        const bool special = c == U'*' || c == U'?' || c == U'[';
        if (forms.size() > 1 || special)
            out += QLatin1Char('[');
        for (const char32_t f : forms)
            out += QString::fromUcs4(&f, 1);
        if (forms.size() > 1 || special)
            out += QLatin1Char(']');
    }
    return out;
}

// The AND-ed conditions of a query and their values. The placeholders are positional, so each part
// is added together with its values, in the order of its question marks. A part that holds an OR
// needs its own parentheses, because the parts are later joined with AND.
struct Where
{
    QStringList parts;
    QVariantList binds;
    void add(const QString &sql, const QVariantList &values = {})
    {
        parts << sql;
        binds << values;
    }
};

void AddCondition(Where &w, const QueryCondition &c, const QStringList &columns)
{
    // An unknown column adds no condition at all, so the query lists more rows, not none.
    const QString column = KnownColumn(c.column, columns);
    if (column.isEmpty())
        return;
    const QString col = MainLogColumnSql(column);
    using Op = QueryCondition::Op;
    // A condition without values gives an invalid QVariant here instead of reading past the end of
    // the list.
    const QVariant v = c.values.value(0);
    const auto glob = [&](const QString &pattern) {
        w.add(col + QStringLiteral(" GLOB ?"), {pattern});
    };
    switch (c.op) {
    case Op::Equal:
        return w.add(col + QStringLiteral(" = ?"), {v});
    case Op::NotEqual:
        // A comparison with NULL is never true in SQL, so contacts without a value need the IS
        // NULL test to count as different.
        return w.add(QStringLiteral("(%1 IS NULL OR %1 <> ?)").arg(col), {v});
    case Op::EqualIgnoringCase:
        // The collation written after the right operand governs the whole comparison. NOCASE folds
        // ASCII letters only, unlike the GLOB patterns below.
        return w.add(col + QStringLiteral(" = ? COLLATE NOCASE"), {v});
    case Op::Less:
        return w.add(col + QStringLiteral(" < ?"), {v});
    case Op::LessOrEqual:
        return w.add(col + QStringLiteral(" <= ?"), {v});
    case Op::Greater:
        return w.add(col + QStringLiteral(" > ?"), {v});
    case Op::GreaterOrEqual:
        return w.add(col + QStringLiteral(" >= ?"), {v});
    case Op::Contains:
        // An empty text gives "**", which matches whatever the column holds except NULL.
        return glob(QLatin1Char('*') + CaselessGlob(v.toString()) + QLatin1Char('*'));
    case Op::StartsWith:
        return glob(CaselessGlob(v.toString()) + QLatin1Char('*'));
    case Op::EndsWith:
        return glob(QLatin1Char('*') + CaselessGlob(v.toString()));
    case Op::IsEmpty:
        return w.add(QStringLiteral("(%1 IS NULL OR %1 = '')").arg(col));
    case Op::IsNotEmpty:
        return w.add(QStringLiteral("(%1 IS NOT NULL AND %1 <> '')").arg(col));
    case Op::Between:
        return w.add(col + QStringLiteral(" BETWEEN ? AND ?"), {v, c.values.value(1)});
    case Op::OneOf:
    case Op::OneOfIgnoringCase:
        // Nothing can be one of no values, so the condition is false for every row instead of
        // being dropped.
        if (c.values.isEmpty())
            return w.add(QStringLiteral("0 = 1"));
        // IN compares by the collation of its left side, so NOCASE has to stand before IN and not
        // after the list.
        return w.add(col +
                         (c.op == Op::OneOf ? QStringLiteral(" IN (")
                                            : QStringLiteral(" COLLATE NOCASE IN (")) +
                         Placeholders(c.values.size()) + QLatin1Char(')'),
                     c.values);
    }
}

void AddLog(Where &w, const QueryInputs &in)
{
    // With all logs asked for but no names given, the current log alone is taken. With a single
    // log and an empty name no condition is added, so the contacts of every log are listed.
    if (in.allLogs) {
        const QStringList names =
            in.allLogNames.isEmpty() ? QStringList{in.logName} : in.allLogNames;
        w.add(QStringLiteral("MainLog.log_name COLLATE NOCASE IN (") + Placeholders(names.size()) +
                  QLatin1Char(')'),
              QVariantList(names.cbegin(), names.cend()));
    } else if (!in.logName.isEmpty()) {
        w.add(QStringLiteral("MainLog.log_name = ? COLLATE NOCASE"), {in.logName});
    }
}

void AddModeBand(Where &w, const QueryInputs &in)
{
    if (in.modeBandOnly)
        w.add(QStringLiteral("MainLog.mode = ? COLLATE NOCASE AND MainLog.band = ? COLLATE NOCASE"),
              {in.modeBox, in.bandBox});
}

void AddCondition(Where &w, const ContactCondition &c)
{
    if (!c.isEmpty())
        w.add(c.sql, c.values);
}

void AddAward(Where &w, const QueryInputs &in)
{
    if (!in.hasAwardFilter)
        return;
    const AwardFilter &a = in.award;
    const QString table = QStringLiteral("MainLog.");
    // A WAS cell takes its band, mode and state rules; a chart cell takes the chart's band and
    // mode rules and has no state. Both get the "MainLog." prefix so that their columns stay
    // unambiguous in the join with LogTemp.
    if (a.wasStatus) {
        AddCondition(w, WasBandCondition(a.bandCondition, table));
        AddCondition(w, WasModeKeyCondition(a.modeGroup, a.groups, table));
        // The entity goes along with the state only for an award cell's query, which is the form
        // that sets it; otherwise 0 is passed.
        if (!a.state.isEmpty())
            AddCondition(w, WasStateCondition(a.state, in.awardQuery ? in.awardDxcc : 0, table));
        return;
    }
    // A satellite token leaves bandCondition empty, so the word itself is passed in the band's
    // place.
    AddCondition(
        w, ChartBandCondition(a.satellite ? QStringLiteral("satellite") : a.bandCondition, table));
    AddCondition(w, ChartAwardCondition(a.modeGroup, a.groups, table));
}

} // namespace

// The table name is needed because LogTemp has an id column too, and a bare "id" would be
// ambiguous in the join.
QString MainLogColumnSql(const QString &column)
{
    return QStringLiteral("MainLog.") + QuoteIdentifier(column);
}

// Letter case is ignored in the search, but the result is the spelling of the list, so callers may
// compare results with ==. The text returned comes from `columns`, never from `name`, which keeps
// foreign text out of the SQL.
QString KnownColumn(const QString &name, const QStringList &columns)
{
    for (const QString &c : columns)
        if (c.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return {};
}

// "20m,phone,MA" gives the band 20M, the mode group PHONE, wasStatus and the state MA.
// "satellite,cw" sets satellite and the group CW, with the band left empty. The groups stay
// unfilled here; AwardFilterFor() reads them.
AwardFilter ParseAwardFilter(const QString &text)
{
    AwardFilter a;
    const QStringList tokens = text.split(QLatin1Char(','));
    const QString band = tokens.value(0).trimmed().toLower();
    // The WAS cells name the bands above 2 m too.
    if (AwardBands().contains(band) || band == QLatin1String("1.25m") ||
        band == QLatin1String(".7m"))
        a.bandCondition = band.toUpper();
    else if (band == QLatin1String("satellite"))
        a.satellite = true;
    a.modeGroup = tokens.value(1).trimmed().toUpper();
    // The number of tokens decides, not their content: "20m,phone," is still a WAS cell, with an
    // empty state that adds no state condition.
    a.wasStatus = tokens.size() > 2;
    if (a.wasStatus)
        a.state = tokens.mid(2).join(QLatin1Char(',')).trimmed().toUpper();
    return a;
}

AwardFilter AwardFilterFor(const QString &text, const QString &bandPlanPath)
{
    AwardFilter a = ParseAwardFilter(text);
    a.groups = ReadAwardModeGroups(bandPlanPath);
    return a;
}

SortOrder ParseSortOrder(const QString &stored, const QStringList &columns)
{
    static const QRegularExpression head(QStringLiteral("^\\s*order\\s+by\\s+(.*)$"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    // Captures 1 and 2 are "len" and its column, 3 a column in parentheses, 4 a bare column and 5
    // the direction. The anchors make a term match as a whole, so extra text after a column is
    // refused.
    static const QRegularExpression term(
        QStringLiteral("^(?:(len)\\(\\s*(?:mainlog\\.)?(\\w+)\\s*\\)|\\(\\s*(?:mainlog\\.)?(\\w+)"
                       "\\s*\\)|(?:mainlog\\.)?(\\w+))(?:\\s+(asc|desc))?$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = head.match(stored);
    if (!m.hasMatch())
        return {};
    SortOrder order;
    // One bad term drops the whole order, not just itself. "order by (mainlog.band) DESC,
    // mainlog.call" gives band as Numeric and Desc, then call as Plain and Default.
    for (const QString &part : m.captured(1).split(QLatin1Char(','))) {
        const auto t = term.match(part.trimmed());
        if (!t.hasMatch())
            return {};
        SortKey k;
        QString name;
        if (!t.captured(1).isEmpty()) {
            k.kind = SortKey::Kind::Length;
            name = t.captured(2);
        } else if (!t.captured(3).isEmpty()) {
            k.kind = SortKey::Kind::Numeric;
            name = t.captured(3);
        } else {
            name = t.captured(4);
        }
        k.column = KnownColumn(name, columns);
        if (k.column.isEmpty())
            return {};
        const QString dir = t.captured(5).toLower();
        k.dir = dir == QLatin1String("desc")  ? SortKey::Dir::Desc
                : dir == QLatin1String("asc") ? SortKey::Dir::Asc
                                              : SortKey::Dir::Default;
        // The first occurrence of a column decides; later ones change nothing.
        const bool seen = std::any_of(order.cbegin(), order.cend(), [&](const SortKey &o) {
            // The kind counts too: "band" and "(band)" sort differently, so both are kept.
            return o.column == k.column && o.kind == k.kind;
        });
        if (!seen)
            order << k;
    }
    return order;
}

// Kinds and directions are written as ParseSortOrder() reads them: parentheses for Numeric, len()
// for Length. Default writes no word, so it comes back as Default and not as Asc.
QString SortOrderText(const SortOrder &order)
{
    if (order.isEmpty())
        return {};
    QStringList terms;
    for (const SortKey &k : order) {
        QString t = QStringLiteral("mainlog.") + k.column;
        if (k.kind == SortKey::Kind::Numeric)
            t = QLatin1Char('(') + t + QLatin1Char(')');
        else if (k.kind == SortKey::Kind::Length)
            t = QStringLiteral("len(") + t + QLatin1Char(')');
        if (k.dir == SortKey::Dir::Desc)
            t += QStringLiteral(" DESC");
        else if (k.dir == SortKey::Dir::Asc)
            t += QStringLiteral(" ASC");
        terms << t;
    }
    return QStringLiteral("order by ") + terms.join(QStringLiteral(", "));
}

QString GridOrderText(const SortOrder &order)
{
    // Lower-casing comes first, so the table's name is found however it was written. The column
    // names end up in lower case as well.
    return SortOrderText(order).toLower().remove(QStringLiteral("mainlog."));
}

// ORDER BY and RowsBeforePredicate() share this expression, so a change here moves both alike.
QString SortKeyExpression(const SortKey &key)
{
    const QString col = MainLogColumnSql(key.column);
    switch (key.kind) {
    case SortKey::Kind::Numeric:
        // The cast reads the leading number of a text, so "20m" counts as 20 and sorts before
        // "160m"; as plain text it would come after it.
        return QStringLiteral("CAST(%1 AS REAL)").arg(col);
    case SortKey::Kind::Length:
        return QStringLiteral("length(%1)").arg(col);
    case SortKey::Kind::Plain:
        break;
    }
    return col;
}

// Default counts as ascending. `reversed` flips each key and the id too, which gives the exact
// mirror of the list: "call DESC, id" becomes "call, id DESC".
QString OrderByClause(const SortOrder &order, bool reversed)
{
    QStringList terms;
    for (const SortKey &k : order) {
        const bool desc = (k.dir == SortKey::Dir::Desc) != reversed;
        terms << SortKeyExpression(k) + (desc ? QStringLiteral(" DESC") : QString());
    }
    terms << QStringLiteral("MainLog.id") + (reversed ? QStringLiteral(" DESC") : QString());
    return terms.join(QStringLiteral(", "));
}

QStringList CallVariants(const QString &call)
{
    // Only the designator at the end goes: F/PA3ABC/P is F/PA3ABC, not FA3ABC.
    QString base = call;
    // Just one suffix goes, and the break sees to it: K1ABC/M/P loses /P and keeps /M as part of
    // the base. The test is case-sensitive.
    for (const QLatin1String suffix :
         {QLatin1String("/P"), QLatin1String("/M"), QLatin1String("/QRP")})
        if (base.endsWith(suffix)) {
            base.chop(suffix.size());
            break;
        }
    return {base, base + QStringLiteral("/P"), base + QStringLiteral("/M"),
            base + QStringLiteral("/QRP")};
}

// The forms are tried in a fixed order: a "*" in the call wins unless an award cell is asked for,
// then the award cell, then all contacts, and last the single call. Mode and band of the entry can
// narrow each form, while the filter conditions are read by the wildcard form alone.
BuiltQuery BuildLogQuery(const QueryInputs &in, const QStringList &columns)
{
    BuiltQuery q;
    Where w;
    // The join keeps only contacts whose id is in LogTemp. An award cell ignores the selection.
    q.from = in.useSelected && !in.awardQuery
                 ? QStringLiteral("MainLog JOIN LogTemp ON LogTemp.id = MainLog.id")
                 : QStringLiteral("MainLog");
    const SortOrder byStart{SortKey{QStringLiteral("time_start")}};
    const SortOrder stored = in.order.isEmpty() ? byStart : in.order;
    if (in.call.contains(QLatin1Char('*')) && !in.awardQuery) {
        q.form = QueryForm::Wildcard;
        // "K1*" lists the calls from K1 to K1ZZZ, so the star is removed and not used as a
        // pattern. With a filter the call adds no condition, and the filter alone decides.
        if (in.filter.isEmpty()) {
            const QString p = QString(in.call).remove(QLatin1Char('*'));
            w.add(QStringLiteral("MainLog.call COLLATE NOCASE BETWEEN ? AND ?"),
                  {p, p + QStringLiteral("ZZZ")});
        }
        AddLog(w, in);
        // The entry's mode and band take the place of the filter conditions here; the two are not
        // combined.
        if (in.modeBandOnly)
            AddModeBand(w, in);
        else
            for (const QueryCondition &c : in.filter)
                AddCondition(w, c, columns);
        // This form follows the start time and ignores in.order.
        q.order = byStart;
    } else if (in.awardQuery) {
        q.form = QueryForm::AwardCell;
        AddLog(w, in);
        w.add(QStringLiteral("MainLog.dxcc = ?"), {in.awardDxcc});
        // The marks are ADIF enumerations: the award windows read them
        // whatever their letter case, and so does the list behind a cell.
        if (in.awardQslFilter == 2)
            w.add(QStringLiteral("(MainLog.qsl_received IS NULL OR MainLog.qsl_received <> 'Y' "
                                 "COLLATE NOCASE) AND MainLog.qsl_sent = 'Y' COLLATE NOCASE"));
        else if (in.awardQslFilter == 3)
            w.add(QStringLiteral("MainLog.qsl_received = 'Y' COLLATE NOCASE"));
        AddModeBand(w, in);
        AddAward(w, in);
        q.order = stored;
    } else if (in.allContacts) {
        q.form = QueryForm::AllContacts;
        AddLog(w, in);
        AddModeBand(w, in);
        AddAward(w, in);
        q.order = stored;
    } else {
        q.form = QueryForm::Call;
        const QStringList variants = CallVariants(in.call);
        // The bare call comes first in the variants, so K1ABC/P in the entry gives the base call
        // K1ABC.
        q.baseCall = variants.first();
        w.add(QStringLiteral("MainLog.call COLLATE NOCASE IN (?, ?, ?, ?)"),
              QVariantList(variants.cbegin(), variants.cend()));
        AddLog(w, in);
        AddModeBand(w, in);
        AddAward(w, in);
        q.order = stored;
    }
    // Callers put this text straight after WHERE, so it must not be empty.
    q.where = w.parts.isEmpty() ? QStringLiteral("1 = 1") : w.parts.join(QStringLiteral(" AND "));
    q.binds = w.binds;
    return q;
}

QString BuiltQuery::selectSql(const QString &columns) const
{
    // One arg() call with all four texts replaces the markers in a single pass, so a "%1" inside
    // an inserted text is left alone.
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
        .arg(columns, from, where, OrderByClause(order));
}

QString BuiltQuery::countSql() const
{
    // The same condition takes the same binds, so the count agrees with the rows of selectSql().
    return QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(from, where);
}

// Builds one alternative per key: equal in all earlier keys and before in this one. For call
// descending and the values K1ABC and 7 it gives (call > ?) OR (call = ? AND (id IS NULL OR id <
// ?)), with K1ABC, K1ABC and 7 bound. `values` must hold the results of the key expressions, so 20
// and not "20m" for a Numeric band.
QString RowsBeforePredicate(const SortOrder &order, const QVariantList &values, QVariantList &binds,
                            bool reversed)
{
    // Keys in order, then the id; NULL sorts first ascending, last descending.
    QList<std::pair<QString, bool>> keys;
    for (const SortKey &k : order)
        keys.append({SortKeyExpression(k), (k.dir == SortKey::Dir::Desc) != reversed});
    keys.append({QStringLiteral("MainLog.id"), reversed});
    QStringList alternatives;
    QStringList equalSoFar;
    QVariantList equalBinds;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const auto &[expr, desc] = keys.at(i);
        // A value missing from the list reads as NULL.
        const QVariant v = values.value(i);
        const bool isNull = v.isNull();
        QString before;
        QVariantList beforeBinds;
        // Ascending, nothing sorts before NULL, so a NULL value adds no alternative for this key.
        // Descending, NULL comes last, so each row with a value is before it.
        if (!desc) {
            if (!isNull) {
                before = QStringLiteral("(%1 IS NULL OR %1 < ?)").arg(expr);
                beforeBinds << v;
            }
        } else if (isNull) {
            before = QStringLiteral("%1 IS NOT NULL").arg(expr);
        } else {
            before = QStringLiteral("%1 > ?").arg(expr);
            beforeBinds << v;
        }
        if (!before.isEmpty()) {
            QStringList all = equalSoFar;
            all << before;
            alternatives << QLatin1Char('(') + all.join(QStringLiteral(" AND ")) + QLatin1Char(')');
            // The equal values come first, as their question marks do in the text. The list is
            // appended to, so binds the caller put in earlier stay ahead.
            binds << equalBinds << beforeBinds;
        }
        // "= NULL" is never true, so equality with a NULL key has to be asked with IS NULL; it
        // takes no bind.
        if (isNull) {
            equalSoFar << QStringLiteral("%1 IS NULL").arg(expr);
        } else {
            equalSoFar << QStringLiteral("%1 = ?").arg(expr);
            equalBinds << v;
        }
    }
    // No alternative is left when every key is ascending and NULL: no row comes before, and the
    // predicate is false.
    return alternatives.isEmpty()
               ? QStringLiteral("0 = 1")
               : QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QList<qint64> ListedContactIds(const QString &logbookPath, const BuiltQuery &query)
{
    QList<qint64> ids;
    // Only the id column is read, but the full ORDER BY stays, so the ids arrive in the order of
    // the grid.
    ForEachRow(logbookPath, query.selectSql(QStringLiteral("MainLog.id")), query.binds,
               [&](const QSqlQuery &q) { ids << q.value(0).toLongLong(); });
    return ids;
}

} // namespace velorin
