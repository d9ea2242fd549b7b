#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

namespace velorin::spots {

// Table `spotterdata` of the spotter-distance database: one row per spotter,
// `call` second (other loggers' files are merged by that position), the
// distance in statute miles (0: not located yet).
QString SpotterDataSchema(const QString &schema = {});

// Creates table and index where they are missing; false with the reason.
bool EnsureSpotterData(QSqlDatabase db, QString *error, const QString &schema = {});

// The spotter dialog's list orders 0..5 (Call, Distance, Web Hits, Other
// Hits, ST, County): ORDER BY text and the status line's description.
struct SpotterOrder
{
    QString orderBy;
    QString description;
};
SpotterOrder SpotterListOrder(int order);

// What the callsign control answered for a spotter.
struct SpotterLocation
{
    enum class Answer { Located, NotFound, Unreachable };
    Answer answer = Answer::Unreachable;
    double latitude = 0, longitude = 0, distance = 0, bearing = 0;
    QString state, county;
};

// A spotter's answer comes back later (a web callbook is asked without
// waiting); `answer` is called once, on the window thread.
using SpotterAnswer = std::function<void(const SpotterLocation &where)>;
using SpotterLocating = std::function<void(const QString &call, SpotterAnswer answer)>;

// The spotter-distance database as the dialog works on it; every value bound.
class SpotterDatabase
{
public:
    explicit SpotterDatabase(const QString &path); // creates file and table when missing
    ~SpotterDatabase();
    SpotterDatabase(const SpotterDatabase &) = delete;
    SpotterDatabase &operator=(const SpotterDatabase &) = delete;

    bool isOpen() const { return m_open; }
    QString errorText() const { return m_error; }
    QString path() const { return m_path; }
    QSqlDatabase db() const;

    qint64 count() const;
    qint64 unlocatedCount() const; // distance 0
    struct Row
    {
        qint64 rowid = 0;
        QString call;
    };
    // The rows an update run walks: distance 0 or empty, or all of them.
    QList<Row> rowsToUpdate(bool redo) const;
    qint64 toDoCount(bool redo) const; // distance exactly 0, or all
    // Stores a located spotter; a spotter the callbook could not answer for
    // keeps its row as it was.
    bool store(qint64 rowid, const SpotterLocation &where);
    // Removes the spotters the callbook answered "not found" for.
    bool removeRows(const QList<qint64> &rowids);
    bool removeAll();

    struct MergeResult
    {
        enum class Outcome { Merged, NotCallsign, Invalid } outcome = Outcome::Invalid;
        qint64 added = 0;
    };
    // Adds the calls of another spotter database that this one lacks (only
    // the call crosses over), in one transaction.
    MergeResult merge(const QString &otherPath);

private:
    QString m_path;
    QString m_name;
    QString m_error;
    bool m_open = false;
};

} // namespace velorin::spots
