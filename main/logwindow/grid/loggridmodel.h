#pragma once

#include "main/logwindow/grid/logquery.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QVector>
#include <functional>

namespace velorin {

// One column of the log grid: its caption and the MainLog field it shows
// (empty for the computed Date, Time, Date End, Time End and Photo columns).
struct GridColumn
{
    QString caption;
    QString field;
};

// The columns the grid shows until a log style lays it out.
QList<GridColumn> DefaultGridColumns();

// How the grid shows its values.
struct GridDisplay
{
    qint32 frequencyStyle = 0;
    qint32 dateStyle = 0;
    bool useLocalTime = false;
    double utcOffsetHours = 0;
};

// The cell text of a computed or formatted column for a row's values.
QString GridCellText(const GridColumn &column, const QVariantMap &row, const GridDisplay &display);

// The contacts of the grid query, read in windows of rows around what is
// shown: the row count comes from one COUNT, a row's position from a query,
// and only a few windows are held at a time.
class LogGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int WindowRows = 128;
    static constexpr int HeldWindows = 12;

    // Asked before a cell typed in the grid is written: false refuses it
    // (the row then stays as it was).
    class WriteCheck
    {
    public:
        virtual ~WriteCheck() = default;
        virtual bool mayWrite(const QString &field, const QVariant &value) = 0;
    };

    // Without a check every typed cell is written.
    explicit LogGridModel(QObject *parent = nullptr, WriteCheck *check = nullptr);

    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    void setDisplay(const GridDisplay &d);
    // The cells answer the tool-tip role "caption: text" only while on.
    void setCellTips(bool on) { m_cellTips = on; }
    bool cellTips() const { return m_cellTips; }

    // Runs the query on the logbook; false when the database refused it
    // (the grid is then empty).
    bool setQuery(const QString &logbookPath, const BuiltQuery &query);
    // Reads the same query again (rows added or changed elsewhere).
    bool refresh();
    void clear();

    const BuiltQuery &query() const { return m_query; }
    bool hasQuery() const { return !m_path.isEmpty(); }
    QString lastError() const { return m_error; }

    // -1 when the row is outside the result.
    qint64 idAt(int row) const;
    QVariant value(int row, const QString &column) const;
    QVariantMap rowValues(int row) const;
    // The text a cell shows, read now if its rows are not held yet.
    QString cellText(int row, int column) const;
    int rowOfId(qint64 id) const;
    // How many rows after a row are counted before the rows before it are.
    int positionProbe = 50000;
    // The last row (in the grid's order) matching every condition; -1 for none.
    int lastRowMatching(const QList<QueryCondition> &conditions, const QStringList &columns) const;
    int firstRowMatching(const QList<QueryCondition> &conditions, const QStringList &columns) const;

    // A cell typed in the grid is written to its contact at once; a write
    // the database refuses is reported with its reason (writeFailed).

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // What the windows cost: how many reads, the longest in milliseconds.
    int fetchCount() const { return m_fetches; }
    double longestFetchMs() const { return m_longestFetchMs; }
    int heldRows() const;

signals:
    // A typed cell was not written: why.
    void writeFailed(const QString &error);
    // A typed cell was written to its contact.
    void cellWritten();

private:
    using Row = QVector<QVariant>;
    const Row *rowAt(int row) const;
    bool loadWindow(int window) const;
    int rowMatching(const QList<QueryCondition> &conditions, const QStringList &columns,
                    bool last) const;
    void requestWindow(int window) const;
    void keepWindow(int window, const QVector<Row> &rows, double ms) const;
    QStringList fetchedFields() const;

    QString m_path;
    WriteCheck *m_check = nullptr;
    BuiltQuery m_query;
    QList<GridColumn> m_columns;
    GridDisplay m_display;
    bool m_cellTips = true;
    QStringList m_fields; // fetched columns; id first
    QHash<QString, int> m_fieldIndex;
    int m_count = 0;
    QString m_error;
    mutable QHash<int, QVector<Row>> m_windows;
    mutable QList<int> m_recent; // most recent last
    mutable QList<int> m_wanted; // windows painting asked for, newest last
    mutable int m_loading = -1;  // the window being read beside the window
    quint64 m_generation = 0;    // what the rows being read belong to
    mutable int m_fetches = 0;
    mutable double m_longestFetchMs = 0;
};

} // namespace velorin
