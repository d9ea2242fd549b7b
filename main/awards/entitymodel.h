#pragma once

#include "main/awards/awardtables.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QList>

namespace velorin::awards {

struct SortKey;

// The entity grid's rows: temp70 as the grid selects it (all rows, or only
// those with a contact), in the default or a header's order. Edits go
// straight back to temp70. Row lookups stand in for a second cursor.
class EntityTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        PrefixColumn,
        DxccColumn,
        ConfirmedColumn,
        CallColumn,
        MultiColumn,
        WorkedDateColumn,
        BandColumn,
        ModeColumn,
        SubColumn,
        SubDateColumn,
        ChkColumn,
        ChkDateColumn,
        EntityNameColumn,
        ColumnCount
    };

    explicit EntityTableModel(QObject *parent = nullptr);

    void setLogbookPath(const QString &path) { m_logbookPath = path; }

    // Takes the table's rows; the default order and no header order.
    void setRows(QVector<EntityRow> rows);
    // Takes a selection of the table's rows, shown in the order given (the
    // order preview and the composite re-selection).
    void setOrderedRows(QVector<EntityRow> rows);
    // Reads temp70 again; false when it cannot be read.
    bool reload();
    // Only rows with a contact.
    void setHideEmpty(bool hide);
    bool hideEmpty() const { return m_hideEmpty; }

    // A header's order: the column's first piece (`first`) or its second.
    void sortByHeader(int column, bool first);
    // Back to active entities first, then by prefix.
    void clearHeaderOrder();
    int headerOrderColumn() const { return m_orderColumn; }
    bool headerOrderFirst() const { return m_orderFirst; }
    // The last header click outlives re-selections of the rows until a
    // build of the table forgets it.
    bool hasLastHeaderClick() const { return m_lastHeaderColumn >= 0; }
    void sortByLastHeaderClick();
    void forgetLastHeaderClick() { m_lastHeaderColumn = -1; }

    const EntityRow &entityRow(int row) const { return m_rows[m_order[row]]; }
    // The shown rows in their order.
    QVector<EntityRow> shownRows() const;
    // Every row of the table, whatever is shown.
    const QVector<EntityRow> &allRows() const { return m_rows; }
    // The first shown row with that contact, -1 when none.
    int rowOfCallLink(qint64 callLink) const;

    // Writes rows (matched by row id) to temp70 in one transaction and
    // shows them; false with the reason when it failed (nothing changed).
    bool writeRows(const QList<EntityRow> &rows, QString *error = nullptr);

    // The worked view changes the Confirmed tip; tips follow the setting.
    void setWorked(bool worked) { m_worked = worked; }
    void setTipsEnabled(bool on) { m_tips = on; }
    // Row colours are given once the window has loaded.
    void setStylesEnabled(bool on);
    // The window's own commands rewrite rows without the row-written report.
    void setBypass(bool on) { m_bypass = on; }

    // The submission and check dates typed last, used when a box is ticked.
    QVariant rememberedSubmitDate() const { return m_submitDate; }
    QVariant rememberedCheckDate() const { return m_checkDate; }
    void setRememberedDates(const QVariant &submit, const QVariant &check);
    void setToday(const QDate &today) { m_today = today; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    static QString columnTip(int column, bool worked);

signals:
    // The operator changed a cell: choices not saved yet.
    void selectionsChanged();
    // A row the operator edited is stored.
    void rowWritten();
    void warning(const QString &text);

private:
    void arrange();
    bool writeOne(int row, const EntityRow &updated);
    QDate today() const;

    QString m_logbookPath;
    QVector<EntityRow> m_rows;
    QVector<int> m_order;
    bool m_hideEmpty = false;
    int m_orderColumn = -1;
    bool m_orderFirst = true;
    bool m_keepOrder = false;
    int m_lastHeaderColumn = -1;
    bool m_lastHeaderFirst = true;
    bool m_worked = false;
    bool m_tips = true;
    bool m_styles = true;
    bool m_bypass = false;
    QVariant m_submitDate;
    QVariant m_checkDate;
    QDate m_today;
    QStringList m_captions;
};

// The header order of an entity grid column: its first or second piece.
QList<SortKey> EntityHeaderOrder(int column, bool first);

} // namespace velorin::awards
