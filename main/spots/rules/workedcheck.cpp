/*
 * Decides whether a spot passes a rule's worked key by asking the logbook for a fitting contact.
 * evaluate() reads the key's leading number as bit flags, builds an SQL condition from the spot's
 * fields, adds clauses for log, mode, band, confirmation and power, and lets exists() run it.
 * Answers, award names and mode groups are kept in the object, so similar spots in a pass do not
 * repeat the lookups. The logbook connection opens at the first question and goes away with the
 * object, so both must happen on one thread.
 */
#include "main/spots/rules/workedcheck.h"

#include "main/core/wholenumber.h"
#include "main/logbook/modetable.h"
#include "main/spots/rules/rulepass.h"
#include "main/spots/rules/textmatch.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QUuid>
#include <cmath>

namespace velorin::spots {

// A key that starts with no number gives 0, meaning no flags and therefore a question about the
// call itself.
qint64 WorkedKeyFlags(const QString &key)
{
    return WholeNumberOf<qint64>(std::nearbyint(LeadingNumber(key))).value_or(0);
}

// A negative number switches the key off; a key without a number reads as 0 and is active.
bool WorkedKeyActive(const QVariant &key)
{
    return !key.isNull() && LeadingNumber(key.toString()) >= 0;
}

bool BulletinNamesCall(const QString &bulletin, const QString &call)
{
    if (call.isEmpty())
        return false;
    // The call must stand alone: "AB1C" is not found in "AB1CD" or "AB1C/P". escape() keeps
    // characters of the call from acting as pattern syntax.
    const QRegularExpression rx(QStringLiteral("(?<![A-Za-z0-9/])") +
                                QRegularExpression::escape(call) +
                                QStringLiteral("(?![A-Za-z0-9/])"));
    return rx.match(bulletin).hasMatch();
}

WorkedCheck::WorkedCheck(const RulePassInput &input) : m_in(input) {}

WorkedCheck::~WorkedCheck()
{
    if (m_opened) {
        // The handle is a temporary, gone before removeDatabase(), which expects no handle still
        // in use. The false keeps the lookup from reopening the connection.
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

std::optional<bool> WorkedCheck::exists(const Query &q)
{
    // The separator keeps value lists apart: "1", "23" and "12", "3" would otherwise share a cache
    // entry.
    QString key = q.where;
    for (const QVariant &b : q.binds)
        key += QChar(0x1f) + b.toString();
    const auto known = m_answers.constFind(key);
    if (known != m_answers.constEnd())
        return *known;
    if (!m_opened) {
        // A unique name, because addDatabase() replaces an existing connection of the same name.
        m_connection = QStringLiteral("rules-logbook-") + QUuid::createUuid().toString();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(m_in.logbookPath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // Set before open(), so a failed open is not retried; later questions find the connection
        // closed and return nullopt.
        m_opened = true;
        db.open();
    }
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // nullopt means the question could not be answered, unlike false for no such row. It is not
    // cached.
    if (!db.isOpen())
        return std::nullopt;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT 1 FROM MainLog WHERE ") + q.where +
                       QStringLiteral(" LIMIT 1")))
        return std::nullopt;
    for (const QVariant &b : q.binds)
        query.addBindValue(b);
    if (!query.exec())
        return std::nullopt;
    const bool found = query.next();
    m_answers.insert(key, found);
    return found;
}

QString WorkedCheck::awardName(const QVariant &mode)
{
    if (mode.isNull())
        return QStringLiteral("UNK");
    const QString m = mode.toString();
    const auto known = m_awardNames.constFind(m);
    if (known != m_awardNames.constEnd())
        return *known;
    const QString name = GetModeAwardName(m_in.bandPlanPath, m);
    m_awardNames.insert(m, name);
    return name;
}

// The reference points into m_groups; modeClause copies the modes out before another group is
// looked up.
const QStringList &WorkedCheck::groupModes(const QString &group)
{
    auto it = m_groups.find(group);
    if (it == m_groups.end())
        it = m_groups.insert(group, AwardModeShorts(m_in.bandPlanPath, group));
    return *it;
}

WorkedCheck::Result WorkedCheck::evaluate(const QString &workedKey, const WorkedSpot &spot)
{
    using namespace worked;
    Result result;
    qint64 flags = WorkedKeyFlags(workedKey);
    // Returns before any query, with step still at its default.
    if (flags & Lotw && spot.lotw != QLatin1String("Y")) {
        result.clearMark = true;
        return result;
    }
    QString grid = spot.grid.toString().trimmed();
    // Without a grid there is nothing to compare. If Grid was the only kind, kind becomes 0 and
    // the call decides.
    if (grid.isEmpty())
        flags &= ~qint64(Grid);
    const bool bulletinMet = !(flags & Bulletin) || BulletinNamesCall(m_in.bulletin, spot.dx);
    QString key = workedKey.trimmed();
    // A "*" stands for the spotted call: for AB1C, "0 *" becomes "0 AB1C" and call is "AB1C". A
    // key without a blank leaves call empty.
    const qsizetype star = key.indexOf(QLatin1Char('*'));
    if (star >= 0)
        key = key.left(star) + spot.dx;
    const qsizetype blank = key.indexOf(QLatin1Char(' '));
    const QString call = blank < 0 ? QString() : key.mid(blank + 1).trimmed();
    const qint64 kind = flags & KindMask;

    auto decide = [&](std::optional<bool> found) {
        if (!found)
            return Step::Fail; // the logbook could not answer
        // With HasBeen a matching contact passes the step; without it, the absence of one does.
        return *found == bool(flags & HasBeen) ? Step::Pass : Step::Fail;
    };
    Query kindClause;
    switch (kind) {
    case 0:
        kindClause = {QStringLiteral("call = ? COLLATE NOCASE"), {call}};
        break;
    case Entity:
        kindClause = {QStringLiteral("dxcc = ?"), {spot.dxccNumber}};
        break;
    case Zone: {
        // Zone numbers compare as numbers: zone 4 is not 14 or 24.
        const QString z = spot.zone.toString().trimmed();
        bool ok = false;
        const int zone = z.toInt(&ok);
        // CAST turns an empty text into 0, so blank zones are excluded explicitly. A spot zone
        // that is no number asks "0 = 1", which finds nothing and so passes when HasBeen is not
        // set.
        kindClause = ok ? Query{QStringLiteral("CAST(trim(cqzone) AS INTEGER) = ? AND "
                                               "trim(cqzone) <> ''"),
                                {zone}}
                        : Query{QStringLiteral("0 = 1"), {}};
        break;
    }
    case Prefix:
        // A null prefix is asked as one blank, which does not equal an empty prefix in the log.
        kindClause = {QStringLiteral("wpx_prefix = ? COLLATE NOCASE"),
                      {spot.prefix.isNull() ? QStringLiteral(" ") : spot.prefix.toString()}};
        break;
    case Grid:
        kindClause = {QStringLiteral("substr(gridsquare, 1, 4) = ?"), {grid.left(4).toUpper()}};
        break;
    default:
        return result; // more than one kind names no kind
    }
    if (kind == Grid)
        kindClause.where = QStringLiteral("upper(substr(gridsquare, 1, 4)) = ?");

    // Takes the query by value, so base stays unchanged when byMode grows from it. Clause and
    // values are appended together, which keeps the placeholders and binds in step.
    auto with = [](Query q, const QString &clause, const QVariantList &binds = {}) {
        q.where += QStringLiteral(" AND ") + clause;
        q.binds += binds;
        return q;
    };
    auto logs = [&](Query q, bool allLogs) {
        if (flags & CurrentLog)
            return with(q, QStringLiteral("log_name = ? COLLATE NOCASE"), {m_in.currentLogName});
        if (!allLogs)
            return q;
        // An empty list falls back to the current log; an IN () without names would match no row.
        const QStringList names =
            m_in.allLogs.isEmpty() ? QStringList{m_in.currentLogName} : m_in.allLogs;
        QVariantList binds;
        for (const QString &n : names)
            binds << n;
        return with(q,
                    QStringLiteral("log_name COLLATE NOCASE IN (%1)")
                        .arg(QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                    binds);
    };
    auto modeClause = [&](Query q) {
        // These three award names stand for a group and match any of its modes; another name is
        // compared as a single mode.
        const QString n = awardName(spot.mode);
        if (n == QLatin1String("PHONE") || n == QLatin1String("CW") || n == QLatin1String("RTTY")) {
            const QStringList &modes = groupModes(n);
            if (modes.isEmpty())
                return with(q, QStringLiteral("0 = 1"));
            QVariantList binds;
            for (const QString &m : modes)
                binds << m;
            return with(
                q,
                QStringLiteral("mode COLLATE NOCASE IN (%1)")
                    .arg(QStringList(modes.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                binds);
        }
        return with(q, QStringLiteral("mode = ? COLLATE NOCASE"), {n});
    };
    auto bandClause = [&](Query q) {
        // A band of 20 is asked as "20M", a null band as "0M".
        const qint64 band = spot.band.isNull() ? 0 : std::llround(spot.band.toDouble());
        return with(q, QStringLiteral("band = ? COLLATE NOCASE"),
                    {QString::number(band) + QLatin1Char('M')});
    };
    const QString qrp = QStringLiteral("(length(tx_power) = 1 OR tx_power = '10')");
    // The marks compare as the award windows read them, letter case aside.
    const QString confirmed = QStringLiteral("qsl_received = 'Y' COLLATE NOCASE");

    // A key that names another call fails without a query; this comparison is case-sensitive.
    if (kind == 0 && call != spot.dx) {
        result.step = Step::Fail;
    } else if (flags & BandAndMode) {
        Query base = kindClause;
        if (flags & Confirmed)
            base = with(base, confirmed);
        base = logs(base, false);
        Query byMode = base;
        if (flags & Qrp)
            byMode = with(byMode, qrp);
        byMode = modeClause(byMode);
        const std::optional<bool> inMode = exists(byMode);
        // A contact in the spot's mode, or no answer, fails the step at once; otherwise the band
        // query decides.
        if (!inMode || *inMode)
            result.step = Step::Fail;
        else
            result.step = decide(exists(bandClause(base)));
    } else {
        Query q = kindClause;
        if (flags & Confirmed)
            q = with(q, confirmed);
        q = logs(q, true);
        if (flags & Qrp)
            q = with(q, qrp);
        // Each bit narrows the question: with DxBand and no HasBeen, a station logged only on
        // other bands still passes.
        if (flags & DxMode)
            q = modeClause(q);
        if (flags & DxBand)
            q = bandClause(q);
        result.step = decide(exists(q));
    }
    // Comes last so that an unmet bulletin condition overrides whatever the logbook answered.
    if (!bulletinMet) {
        result.step = Step::Fail;
        result.clearMark = true;
    }
    return result;
}

} // namespace velorin::spots
