#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <array>

namespace velorin::spots::manager {

// The spot list of the grid: the rows of the list query, read whole at each
// refresh (the list holds a few thousand spots at most), shown in the grid's
// columns with the colours the notify rules wrote. A row keeps its values as
// SQLite gave them, in one buffer, and a value becomes a QVariant only when
// it is asked for: a refresh after each stored batch reads every row, the
// grid shows a few dozen.
class SpotListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit SpotListModel(QObject *parent = nullptr);

    // Reads the list again; false with the reason when the query failed (the
    // rows shown stay as they were).
    bool reload(const QString &spotListPath, const QString &sql, const QVariantList &binds,
                QString *error = nullptr);
    // The same on an open connection: the one that built the query's
    // temporary tables (the award filter's confirmed sets).
    bool reload(QSqlDatabase db, const QString &sql, const QVariantList &binds,
                QString *error = nullptr);
    void clear();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // A row dragged out of the grid carries its spot's id, call and frequency.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

    // A field of a row by its name (any letter case); invalid outside.
    QVariant value(int row, const QString &field) const;
    QString text(int row, const QString &field) const { return value(row, field).toString(); }
    // The data field of a grid column.
    QString fieldOfColumn(int column) const;
    int columnOfField(const QString &field) const;
    // The first row whose field equals the value; -1 when none.
    int findRow(const QString &field, const QVariant &value) const;
    // The first spot of a call at a frequency (10 Hz units); the call's first
    // when none is there or the frequency is 0. -1 when the call has none.
    int findSpot(const QString &call, qint64 frequency) const;

    // The row colours of a spot: text and background, from its rule fields.
    struct RowColours
    {
        bool set = false;
        QVariant text, background;
    };
    RowColours rowColours(int row) const;

    // The two call columns underlined, as links of the single-click mode.
    void setLinkColumns(bool on);

private:
    // A row's value by its position in the query; invalid outside.
    QVariant valueAt(int row, int position) const;
    // Whether a text value equals `utf8`, without making a QString of it.
    bool textEquals(int row, int position, QByteArrayView utf8) const;
    int position(const QString &field) const;

    bool m_links = false;
    QHash<QString, int> m_fields; // lower-case name -> position
    int m_columns = 0;
    // Each row: the byte offset of every value, then the values, each a kind
    // byte followed by 8 bytes of number or a length and UTF-8 text.
    QList<QByteArray> m_rows;
    // The grid columns' and the colour fields' positions in the query.
    std::array<int, 17> m_gridPosition{};
    int m_useColor = -1, m_color = -1, m_foreColor = -1;
};

// A colour value of the spot table (red in the lowest byte).
QColor ColourOfValue(qint64 value);

} // namespace velorin::spots::manager
