#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <array>

class QSqlDatabase;

namespace velorin::awards {

// The award window's two work tables in the logbook, made when missing; an
// existing table is used as it is. False when the table is not there after.
bool CreateAwardEntityTable(const QString &logbookPath);
bool CreateLogViewTable(const QString &logbookPath);
bool EnsureAwardEntityTable(QSqlDatabase &db, QString *error = nullptr);
bool EnsureLogViewTable(QSqlDatabase &db, QString *error = nullptr);

// One row of temp70: an entity (or, in the composite, a chosen contact)
// with the contact chosen for the award slot and its marks. Nullable
// fields are invalid QVariants when null.
struct EntityRow
{
    qint64 rowId = 0;
    QString prefix;
    QString country;
    QVariant dxcc;
    QVariant confirmed;
    QVariant callLink;
    QString call;
    QVariant wrkDate;
    QVariant band;
    QString mode;
    bool sub = false;
    QVariant subDate;
    bool chk = false;
    QVariant chkDate;
    bool added = false;
    bool deleted = false;
    bool multiQso = false;
    QString dupeCall;

    qint64 link() const { return callLink.toLongLong(); }
    bool hasContact() const { return !call.isEmpty(); }
};

// The rows of temp70: only those with a call when `withCallOnly`, active
// entities first, then by prefix (the grid's default order).
QVector<EntityRow> ReadEntityRows(QSqlDatabase &db, bool withCallOnly, bool *ok = nullptr);
QVector<EntityRow> ReadEntityRows(const QString &logbookPath, bool withCallOnly,
                                  bool *ok = nullptr);

// Writes every field of the rows back to temp70 by row id, in one
// transaction; false (nothing written) when it failed.
bool WriteEntityRows(const QString &logbookPath, const QList<EntityRow> &rows,
                     QString *error = nullptr);
bool WriteEntityRows(QSqlDatabase &db, const QList<EntityRow> &rows, QString *error = nullptr);

// Adds rows to temp70 in their order (row ids ignored).
bool InsertEntityRows(QSqlDatabase &db, const QVector<EntityRow> &rows, QString *error);

// The sixteen award columns of the log view, in grid order.
constexpr int LogViewAwardCount = 16;
struct LogViewAwardColumn
{
    const char *field; // LogView70 field and grid caption
    qint32 slotBase;   // its award slot base
    qint32 band;       // the band it stands for, 0 for a mode column
    const char *group; // the mode group it asks for, or nullptr
};
const std::array<LogViewAwardColumn, LogViewAwardCount> &LogViewAwardColumns();

// One row of LogView70: a contact and the awards it is submitted for.
struct LogViewRow
{
    qint64 rowId = 0;
    QString prefix;
    QString country;
    QVariant dxcc;
    QVariant callLink;
    QString call;
    QVariant wrkDate;
    QVariant band;
    QString mode;
    std::array<bool, LogViewAwardCount> awards{};
};

// LogView70 in its stored order.
QVector<LogViewRow> ReadLogViewRows(QSqlDatabase &db, bool *ok = nullptr);
QVector<LogViewRow> ReadLogViewRows(const QString &logbookPath, bool *ok = nullptr);

// Writes one award column of one row.
bool WriteLogViewAward(const QString &logbookPath, qint64 rowId, int award, bool value);

} // namespace velorin::awards
