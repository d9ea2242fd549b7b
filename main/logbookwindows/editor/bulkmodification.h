#pragma once

#include "main/logbookwindows/editor/fieldgrid.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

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

// A modification over many contacts, on a worker thread with its own
// connection, in one transaction: a stop or a crash leaves every contact as
// it was. The window thread only asks how far it is; the logbook is held for
// the few statements of the change alone, never across the window's turns,
// and the grid reads on meanwhile.
class ModificationRun;

// Told on a modification's thread after each statement with the contacts
// done (tests hold or cancel a run there).
class ModificationWatch
{
public:
    virtual ~ModificationWatch() = default;
    virtual void chunkDone(const ModificationRun &run, int done) = 0;
};

class ModificationRun
{
public:
    enum class Status { Running, Done, Failed, Cancelled };

    ModificationRun(const QString &logbookPath, ModificationPlan plan, QList<qint64> ids);
    ~ModificationRun(); // cancels a run still going and waits for its thread
    ModificationRun(const ModificationRun &) = delete;
    ModificationRun &operator=(const ModificationRun &) = delete;

    // Contacts changed per statement; the worker looks for a cancel between.
    void setChunkSize(int contacts) { m_chunk = qMax(1, contacts); }
    // Told on the worker thread after each statement; set before start().
    void setWatch(ModificationWatch *watch) { m_watch = watch; }

    // Reads the logbook's columns and starts the worker; false (with
    // `error()`) when the logbook cannot be read.
    bool start();
    // How the run stands; Done once every contact is changed and stored.
    Status poll();
    // Asks the worker to drop every change; it does so at its next chunk.
    void requestCancel() { m_cancel.store(true); }
    bool cancelRequested() const { return m_cancel.load(); }
    // requestCancel and wait for the worker: Cancelled, or Done when the
    // change was stored already.
    void cancel();

    Status status() const { return m_status.load(); }
    int done() const { return m_done.load(); }
    int total() const { return int(m_ids.size()); }
    qint64 lastId() const { return m_lastId; }
    // Ids of contacts no longer in the log: skipped.
    const QList<qint64> &vanished() const { return m_vanished; }
    QString error() const { return m_error; }
    // The failure was a contact statement the logbook refused (bad data),
    // not the logbook itself being locked or unreadable.
    bool dataRefused() const { return m_dataRefused; }

private:
    void work();
    Status change();
    void finished();

    QString m_path;
    ModificationPlan m_plan;
    QList<qint64> m_ids;
    QList<LogColumn> m_columns;
    QString m_sql;
    QVariantList m_binds;
    int m_chunk = 2000;
    ModificationWatch *m_watch = nullptr;
    std::atomic<Status> m_status{Status::Running};
    std::atomic<int> m_done{0};
    std::atomic<bool> m_cancel{false};
    std::thread m_worker;
    bool m_started = false;
    bool m_finished = false;
    qint64 m_lastId = -1;
    QList<qint64> m_vanished;   // written by the worker before its end
    QString m_error;            // likewise
    bool m_dataRefused = false; // likewise
};

} // namespace velorin
