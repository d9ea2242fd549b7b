#pragma once

#include "main/awards/awardcategories.h"
#include "main/logbook/awardmodegroups.h"

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QSqlDatabase;

namespace velorin::awards {

// SQL text made of fixed pieces with its values to bind, in order.
struct SqlText
{
    QString sql;
    QVariantList values;

    SqlText &operator<<(const QString &piece)
    {
        sql += piece;
        return *this;
    }
    SqlText &operator<<(const SqlText &other)
    {
        sql += other.sql;
        values += other.values;
        return *this;
    }
    // A piece holding one "?" and its value.
    SqlText &bind(const QString &piece, const QVariant &value)
    {
        sql += piece;
        values << value;
        return *this;
    }

    // Prepares and binds on the connection; false when preparing failed.
    bool prepare(QSqlQuery &q) const;
};

// Which logs a table is built for: the current log, the logs of the All
// Logs selection, or every log of the logbook. The log names compare
// without regard to case.
struct LogScope
{
    QString currentLog;
    bool allLogs = false;
    QStringList logs;          // the All Logs selection; empty for every log
    bool noneSelected = false; // the selection was empty: the current log stands in

    static LogScope current(const QString &currentLog);
    // The All Logs selection as the program keeps it ("A|B|").
    static LogScope all(const QString &allLogSelected, const QString &currentLog);
    // Every log, whatever the All Logs selection holds.
    static LogScope every(const QString &currentLog);

    bool operator==(const LogScope &) const = default;
};

// "<column> COLLATE NOCASE IN (?, ...)" with the texts as its values; no
// texts match nothing ("0 = 1").
SqlText AnyCaseIn(const QString &column, const QStringList &texts);
// " AND " and the condition with its values; nothing for an empty one.
SqlText AndCondition(const ContactCondition &c);

// " AND <column> ..." restricting a contact column to the scope's logs.
SqlText ContactLogCondition(const LogScope &scope, const QString &column);

// The scope of award links joined to their contacts: in the current log
// both the link and the contact belong to it; over all logs the contact
// lies in one of the selected logs, whoever wrote the link.
SqlText LinkLogCondition(const LogScope &scope,
                         const QString &linkTable = QStringLiteral("AwardLink"),
                         const QString &contactTable = QStringLiteral("MainLog"));

// The band-plan mode table read once: each mode's award group, and each
// group's modes. A mode matches without regard to letter case; the groups
// are compared exactly.
class ModeAwards
{
public:
    ModeAwards() = default;
    // Reads the table; `ok` is false when it cannot be read.
    static ModeAwards read(const QString &bandPlanPath, bool *ok = nullptr);

    // The mode's award group, empty when it has none.
    QString awardName(const QString &mode) const;

    // " AND (<column> IN the group's modes OR ...)" for the groups; a group
    // without modes matches nothing.
    SqlText groupCondition(const QStringList &groups, const QString &column) const;

    void setGroup(const QString &group, const QStringList &shorts);
    void setAwardName(const QString &mode, const QString &group);

private:
    QHash<QString, QString> m_names;      // lower-cased mode -> group
    QHash<QString, QStringList> m_groups; // group -> its modes, table order
};

// The pieces of the qualification rules, each starting " AND".
struct RuleColumns
{
    QString table; // "MainLog." or ""
    QString column(const char *name) const { return table + QLatin1String(name); }
};
SqlText CategoryCondition(const CategoryRule &rule, const ModeAwards &modes,
                          const RuleColumns &c = {});
QString ConfirmedCondition(const RuleColumns &c = {}); // " AND " and ConfirmedRule
QString QrpCondition(const RuleColumns &c = {});
SqlText MillenniumCondition(const RuleColumns &c = {});
QString LotwCondition(const RuleColumns &c = {});

// The QSL marks as every award window reads them. They are ADIF
// enumerations, so letter case plays no part. Bare conditions, for WHERE,
// SUM and MAX alike:
// - confirmed: "Y" received;
// - sent: "Y" sent;
// - pending: a card sent and none received yet: "Y" sent, and the
//   received mark "N" or blank. No mark at all (Null) is not pending, nor
//   is any other letter ("R" requested, "I" invalid, "V" verified).
QString ConfirmedRule(const RuleColumns &c = {});
QString SentRule(const RuleColumns &c = {});
QString PendingRule(const RuleColumns &c = {});
// The "Y" of the rules for a mark read into memory.
bool IsQslYes(const QVariant &mark);

// A contact's time as a number that sorts and compares whatever text form
// the start time was stored in.
QString TimeOrder(const QString &column);

// Opens the band plan beside the logbook on the same connection as
// "bandplan"; false with a message when it is missing or cannot be read.
bool AttachBandPlan(QSqlDatabase &db, const QString &bandPlanPath, QString *error);

// Runs a statement with its values; false and the message when it fails.
bool Exec(QSqlDatabase &db, const SqlText &text, QString *error);

// Runs `work` on the logbook in one transaction, kept when it answers true
// and the commit holds; otherwise undone, false and the message.
bool InLogbookTransaction(const QString &logbookPath, QString *error,
                          const std::function<bool(QSqlQuery &)> &work);

} // namespace velorin::awards
