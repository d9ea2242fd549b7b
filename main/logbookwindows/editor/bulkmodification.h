#pragma once

#include "main/logbookwindows/editor/fieldgrid.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace velorin {

class DbConnection;
struct BuiltQuery;

// What a MainLog column takes, read from its declaration.
struct LogColumn
{
    enum class Kind { Text, Integer, Real, Boolean, DateTime };
    QString name;
    Kind kind = Kind::Text;
    int size = 0; // characters a text keeps; 0 for no limit
};

// MainLog's columns with their kinds; empty when the logbook cannot be read.
QList<LogColumn> ReadLogColumns(const QString &logbookPath);
// The column of a name, letter case ignored; nullptr when there is none.
const LogColumn *FindLogColumn(const QList<LogColumn> &columns, const QString &name);

// One column's new value; a null value clears it.
struct ColumnValue
{
    QString column;
    QVariant value;
};

// The change the editor's values make to every contact of a run. Band and
// QSL flags are tidied in every contact whatever the values say.
struct ModificationPlan
{
    QList<ColumnValue> values;
};

// Why values cannot be written: a message to show, and whether it is the
// bad-data report (spoken before it shows).
struct PlanFailure
{
    QString message;
    bool badData = false;
};

// The values typed into the field rows and the comment box as column
// values: "<>" clears (an empty text in text columns), a text is cut to its
// column's size, numbers, dates and yes/no values are read, and the date
// and time rows join into the start and end stamps. nullopt with `failure`
// set when a value cannot be taken.
std::optional<ModificationPlan> PlanModification(const QList<FieldRow> &rows,
                                                 const QString &comment,
                                                 const QList<LogColumn> &columns,
                                                 PlanFailure *failure,
                                                 const QLocale &locale = QLocale());

// The statement that applies a plan to the contacts whose ids a JSON array
// (the last bound value) lists.
QString ModificationSql(const ModificationPlan &plan, const QList<LogColumn> &columns,
                        QVariantList &binds);

// A JSON array of ids, as ModificationSql's last value.
QString IdArray(const QList<qint64> &ids, qsizetype from, qsizetype count);

// A modification over many contacts, run in slices inside one transaction:
// a stop or a crash leaves every contact as it was.
class ModificationRun
{
public:
    enum class Status { Running, Done, Failed, Cancelled };

    ModificationRun(const QString &logbookPath, ModificationPlan plan, QList<qint64> ids);
    ~ModificationRun();
    ModificationRun(const ModificationRun &) = delete;
    ModificationRun &operator=(const ModificationRun &) = delete;

    // Takes the logbook for writing; false (with `error()`) when it cannot.
    bool start();
    // Changes up to `contacts` more contacts; Done once all are changed and
    // stored.
    Status step(int contacts);
    // Drops every change of the run.
    void cancel();

    Status status() const { return m_status; }
    int done() const { return int(m_next); }
    int total() const { return int(m_ids.size()); }
    qint64 lastId() const { return m_lastId; }
    // Ids of contacts no longer in the log: skipped.
    const QList<qint64> &vanished() const { return m_vanished; }
    QString error() const { return m_error; }

private:
    void fail(const QString &error);

    QString m_path;
    ModificationPlan m_plan;
    QList<qint64> m_ids;
    QList<LogColumn> m_columns;
    std::unique_ptr<DbConnection> m_db;
    QString m_sql;
    QVariantList m_binds;
    qsizetype m_next = 0;
    qint64 m_lastId = -1;
    QList<qint64> m_vanished;
    QString m_error;
    Status m_status = Status::Running;
};

} // namespace velorin
