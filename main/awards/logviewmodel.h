#pragma once

#include "main/awards/awardsql.h"
#include "main/awards/awardtables.h"

#include <QAbstractTableModel>
#include <array>

namespace velorin::awards {

// The log view grid's rows: LogView70 in its stored order or a header's
// order, one contact a row with a tick per award category. A changed
// award cell is stored and reported, so the contact's award link follows.
class LogViewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        PrefixColumn,
        EntityColumn,
        CallColumn,
        DateColumn,
        ModeColumn,
        BandColumn,
        FirstAwardColumn,
        ColumnCount = FirstAwardColumn + LogViewAwardCount
    };

    explicit LogViewModel(QObject *parent = nullptr);

    void setLogbookPath(const QString &path) { m_logbookPath = path; }
    // The rows in stored order; the award names shade the mode cells.
    void setRows(QVector<LogViewRow> rows, ModeAwards modes);
    bool reload();

    // A header click: the column's next clause, alternating per column.
    void headerClicked(int column);
    // The clause a column's next click takes (false: the first).
    bool headerFlag(int column) const { return m_flags.at(column); }

    const LogViewRow &logRow(int row) const { return m_rows[m_order[row]]; }
    int rowOfCallLink(qint64 callLink) const;
    // The first row whose call starts with the character of that key code
    // (A-Z, 0-9), -1 when none.
    int rowOfKey(int keyCode) const;
    QString awardName(const QString &mode) const { return m_modes.awardName(mode); }

    // Sets an award cell (stored) without reporting it.
    bool setAward(int row, int award, bool value);

    void setTipsEnabled(bool on) { m_tips = on; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The grid's captions of the award columns, "Mixed" ... "2".
    static QString caption(int column);

signals:
    // The operator ticked or cleared an award cell.
    void awardChanged(int row, int award, bool ticked);
    void warning(const QString &text);

private:
    QString m_logbookPath;
    QVector<LogViewRow> m_rows;
    QVector<int> m_order;
    std::array<bool, ColumnCount> m_flags{};
    ModeAwards m_modes;
    bool m_tips = true;
};

} // namespace velorin::awards
