/*
 * Builds the SQL conditions that award queries share and runs statements on the logbook. A SqlText
 * carries its text and bound values together, so pieces can be joined while marks and values stay
 * in step. LogScope decides which logs count, ModeAwards which modes belong to an award group, and
 * the condition functions turn these into text that mostly starts with " AND ", ready to follow an
 * existing WHERE. Exec and InLogbookTransaction run the result.
 */
#include "main/awards/awardsql.h"

#include "main/core/textencoders.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/modetable.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>

namespace velorin::awards {

// Values are bound by position, so there must be as many as there are question marks, in the same
// order.
bool SqlText::prepare(QSqlQuery &q) const
{
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : values)
        q.addBindValue(v);
    return true;
}

LogScope LogScope::current(const QString &currentLog)
{
    LogScope s;
    s.currentLog = currentLog;
    return s;
}

LogScope LogScope::all(const QString &allLogSelected, const QString &currentLog)
{
    const AllLogsFilter f = BuildAllLogsFilter(allLogSelected, currentLog);
    LogScope s;
    s.currentLog = currentLog;
    s.allLogs = true;
    s.noneSelected = f.noneSelected;
    // The stored selection ends with a bar: no log has an empty name.
    for (const QString &name : f.names)
        if (!name.isEmpty())
            s.logs << name;
    // An empty list means every log to InLogs, so a selection without names falls back to the
    // current log instead of widening to the whole logbook.
    if (s.logs.isEmpty())
        s.logs << currentLog;
    return s;
}

// Leaves logs empty on purpose: with allLogs set, InLogs then adds no condition.
LogScope LogScope::every(const QString &currentLog)
{
    LogScope s;
    s.currentLog = currentLog;
    s.allLogs = true;
    return s;
}

namespace {

QString Placeholders(qsizetype n)
{
    return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", "));
}

SqlText InLogs(const QString &column, const QStringList &logs)
{
    SqlText t;
    if (logs.isEmpty())
        return t; // every log
    t << QStringLiteral(" AND ") << column << QStringLiteral(" COLLATE NOCASE IN (")
      << Placeholders(logs.size()) << QStringLiteral(")");
    for (const QString &l : logs)
        t.values << l;
    return t;
}

} // namespace

// Unlike InLogs, an empty list matches nothing here: a group without modes must not let every
// contact through. The text has no leading AND, so it can also be joined with OR.
SqlText AnyCaseIn(const QString &column, const QStringList &texts)
{
    SqlText t;
    if (texts.isEmpty())
        return t << QStringLiteral("0 = 1");
    t << column << QStringLiteral(" COLLATE NOCASE IN (") << Placeholders(texts.size())
      << QStringLiteral(")");
    for (const QString &text : texts)
        t.values << text;
    return t;
}

SqlText ContactLogCondition(const LogScope &scope, const QString &column)
{
    if (scope.allLogs)
        return InLogs(column, scope.logs);
    SqlText t;
    t.bind(QStringLiteral(" AND ") + column + QStringLiteral(" = ? COLLATE NOCASE"),
           scope.currentLog);
    return t;
}

// For the current log, both the link and its contact must carry that name, so the value is bound
// twice. For several logs only the contact's log is tested.
SqlText LinkLogCondition(const LogScope &scope, const QString &linkTable,
                         const QString &contactTable)
{
    const QString contact = contactTable + QStringLiteral(".log_name");
    if (scope.allLogs)
        return InLogs(contact, scope.logs);
    SqlText t;
    t.bind(QStringLiteral(" AND ") + linkTable + QStringLiteral(".log_name = ? COLLATE NOCASE"),
           scope.currentLog);
    t << ContactLogCondition(scope, contact);
    return t;
}

ModeAwards ModeAwards::read(const QString &bandPlanPath, bool *ok)
{
    ModeAwards m;
    const bool fine = ForEachRow(
        bandPlanPath, QStringLiteral("SELECT short, awardname FROM modes ORDER BY rowid"), {},
        [&](const QSqlQuery &q) {
            const QString key = q.value(0).toString().toLower();
            // The first row of a mode wins; later rows with the same name in any case are ignored.
            if (!m.m_names.contains(key))
                m.m_names.insert(key, q.value(1).toString());
        });
    for (const QString &group : ModeGroupsOf(ModeRule::AllGroups))
        m.m_groups.insert(group, AwardModeShorts(bandPlanPath, group));
    if (ok)
        *ok = fine;
    return m;
}

QString ModeAwards::awardName(const QString &mode) const
{
    // A mode not in the table gives an empty string.
    return m_names.value(mode.toLower());
}

void ModeAwards::setGroup(const QString &group, const QStringList &shorts)
{
    m_groups.insert(group, shorts);
}

void ModeAwards::setAwardName(const QString &mode, const QString &group)
{
    m_names.insert(mode.toLower(), group);
}

// Two groups give " AND (column IN (...) OR column IN (...))". A group with no modes becomes 0 = 1
// and adds nothing to the OR. The list needs at least one group, as empty brackets are not valid
// SQL.
SqlText ModeAwards::groupCondition(const QStringList &groups, const QString &column) const
{
    SqlText t;
    t << QStringLiteral(" AND (");
    for (qsizetype i = 0; i < groups.size(); ++i)
        t << (i > 0 ? QStringLiteral(" OR ") : QString())
          << AnyCaseIn(column, m_groups.value(groups.at(i)));
    t << QStringLiteral(")");
    return t;
}

// At most one test is added, modes before band before satellite. A rule with none of them adds
// nothing, so every contact counts.
SqlText CategoryCondition(const CategoryRule &rule, const ModeAwards &modes, const RuleColumns &c)
{
    SqlText t;
    if (rule.modes != ModeRule::None)
        t << modes.groupCondition(ModeGroupsOf(rule.modes), c.column("mode"));
    else if (!rule.band.isEmpty())
        t.bind(QStringLiteral(" AND ") + c.column("band") + QStringLiteral(" = ? COLLATE NOCASE"),
               rule.band);
    else if (rule.satellite)
        t << QStringLiteral(" AND length(") << c.column("sat_name") << QStringLiteral(") > 0");
    return t;
}

SqlText AndCondition(const ContactCondition &c)
{
    SqlText t;
    if (!c.isEmpty()) {
        // The condition goes in without brackets, so one that contains OR has to bring its own.
        t << QStringLiteral(" AND ") << c.sql;
        t.values << c.values;
    }
    return t;
}

QString ConfirmedRule(const RuleColumns &c)
{
    return QStringLiteral("(") + c.column("qsl_received") +
           QStringLiteral(" = 'Y' COLLATE NOCASE)");
}

QString SentRule(const RuleColumns &c)
{
    return QStringLiteral("(") + c.column("qsl_sent") + QStringLiteral(" = 'Y' COLLATE NOCASE)");
}

// Gives 1 for a card sent and not yet answered: sent "Y" with received blank or "N" gives 1,
// received "Y" gives 0.
QString PendingRule(const RuleColumns &c)
{
    // A Null mark is no card on its way, and neither is "R", "I" or "V";
    // COALESCE keeps the rule 0 or 1 for SUM and MAX.
    const QString received = c.column("qsl_received");
    return QStringLiteral("COALESCE(") + SentRule(c) + QStringLiteral(" AND (trim(") + received +
           QStringLiteral(") = '' OR ") + received + QStringLiteral(" = 'N' COLLATE NOCASE), 0)");
}

// The same test as ConfirmedRule, for a value already read: "Y" and "y" pass, null does not.
bool IsQslYes(const QVariant &mark)
{
    return !mark.isNull() && mark.toString().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

QString ConfirmedCondition(const RuleColumns &c)
{
    return QStringLiteral(" AND ") + ConfirmedRule(c);
}

// Power is compared as text: "5" passes for its single character and "10" by name, while "15" and
// "100" fail.
QString QrpCondition(const RuleColumns &c)
{
    const QString p = c.column("tx_power");
    return QStringLiteral(" AND (") + p + QStringLiteral(" = '10' OR length(") + p +
           QStringLiteral(") = 1)");
}

// Both limits are exclusive. A contact without a readable time gives null in the comparison and is
// left out.
SqlText MillenniumCondition(const RuleColumns &c)
{
    const QString t = TimeOrder(c.column("time_start"));
    SqlText s;
    s.bind(QStringLiteral(" AND ") + t + QStringLiteral(" > julianday(?)"),
           StoredDateTime(MillenniumStart()));
    s.bind(QStringLiteral(" AND ") + t + QStringLiteral(" < julianday(?)"),
           StoredDateTime(MillenniumEnd()));
    return s;
}

QString LotwCondition(const RuleColumns &c)
{
    return QStringLiteral(" AND ") + c.column("qsl_received_type") +
           QStringLiteral(" LIKE 'LoTW%'");
}

// julianday turns the stored text into a number, so times compare by moment and not letter by
// letter.
QString TimeOrder(const QString &column)
{
    return QStringLiteral("julianday(") + column + QLatin1Char(')');
}

bool AttachBandPlan(QSqlDatabase &db, const QString &bandPlanPath, QString *error)
{
    // Attaching a missing file would create an empty one.
    if (!QFileInfo::exists(bandPlanPath)) {
        if (error)
            *error =
                QStringLiteral("the band plan ") + bandPlanPath + QStringLiteral(" was not found");
        return false;
    }
    QSqlQuery q(db);
    // The band plan's tables are then reached as bandplan.name, on this connection only. Attaching
    // twice on one connection fails, because the name is taken.
    q.prepare(QStringLiteral("ATTACH DATABASE ? AS bandplan"));
    q.addBindValue(bandPlanPath);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    return true;
}

bool Exec(QSqlDatabase &db, const SqlText &text, QString *error)
{
    QSqlQuery q(db);
    if (text.prepare(q) && q.exec())
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

// The work must run its statements through the query it is given, since the error text on failure
// is read from that query. Returning false undoes everything it did.
bool InLogbookTransaction(const QString &logbookPath, QString *error,
                          const std::function<bool(QSqlQuery &)> &work)
{
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    DbConnection c(logbookPath);
    if (!c.isOpen())
        return fail(c.errorText());
    QSqlDatabase db = c.db();
    if (!db.transaction())
        return fail(db.lastError().text());
    QSqlQuery q(db);
    if (!work(q)) {
        // Read before the rollback, so the text is that of the failed statement.
        const QString text = q.lastError().text();
        db.rollback();
        return fail(text);
    }
    if (!db.commit()) {
        const QString text = db.lastError().text();
        db.rollback();
        return fail(text);
    }
    return true;
}

} // namespace velorin::awards
