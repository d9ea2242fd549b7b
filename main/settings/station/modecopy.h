#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

namespace velorin::station {

// The dialog's working copy of table `modes`: one row per mode, in table
// order. A cell is a null QVariant where the table holds no value.
class ModeCopy
{
public:
    enum Field { LongName, Short, Notes, AdifMode, AwardName, FieldCount };
    using Row = std::array<QVariant, FieldCount>;

    // Reads the table; rows without a short name are deleted from it first,
    // as nothing can use them. False (with an empty copy) when the table
    // cannot be read.
    bool load(const QString &bandPlanPath, QString *error = nullptr);

    const QList<Row> &rows() const { return m_rows; }
    int size() const { return int(m_rows.size()); }
    QString text(int row, Field f) const;
    void setText(int row, Field f, const QString &text);

    // The short names of rows that have one, in row order.
    QStringList listedNames() const;
    // The first row with this short name (case counts); -1 when none.
    int find(const QString &shortName) const;

    enum class AddResult { Added, Empty, Exists };
    // Adds an upper-cased mode unless the copy holds it already.
    AddResult add(const QString &name);
    // Removes a row; false when there is no such row.
    bool remove(int row);

    bool changed() const { return m_changed; }
    void markChanged() { m_changed = true; }

    // Replaces the table's rows with the copy's rows that have a short name,
    // in one transaction: on any failure the table stays as it was. A copy
    // whose load failed is no copy of the table and never replaces it.
    bool writeBack(const QString &bandPlanPath, QString *error = nullptr) const;

private:
    QList<Row> m_rows;
    bool m_loaded = false;
    bool m_changed = false;
};

} // namespace velorin::station
