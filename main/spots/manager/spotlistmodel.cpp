#include "main/spots/manager/spotlistmodel.h"

#include "main/core/griddrag.h"
#include "main/spots/manager/sidepanel.h"

#include <QMimeData>
#include <memory>

#include "main/logbook/dbconnection.h"
#include "main/spots/manager/managerlogic.h"

#include <QColor>
#include <QFont>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace velorin::spots::manager {

QColor ColourOfValue(qint64 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

SpotListModel::SpotListModel(QObject *parent) : QAbstractTableModel(parent) {}

bool SpotListModel::reload(const QString &spotListPath, const QString &sql,
                           const QVariantList &binds, QString *error)
{
    DbConnection c(spotListPath);
    if (!c.isOpen()) {
        if (error)
            *error = c.errorText();
        return false;
    }
    return reload(c.db(), sql, binds, error);
}

bool SpotListModel::reload(QSqlDatabase db, const QString &sql, const QVariantList &binds,
                           QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    for (const QVariant &v : binds)
        q.addBindValue(v);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    QHash<QString, int> fields;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        fields.insert(rec.fieldName(i).toLower(), i);
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            row << q.value(i);
        rows << row;
    }
    beginResetModel();
    m_fields = std::move(fields);
    m_rows = std::move(rows);
    endResetModel();
    return true;
}

void SpotListModel::setLinkColumns(bool on)
{
    if (on == m_links)
        return;
    m_links = on;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::FontRole});
}

void SpotListModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

int SpotListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SpotListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(GridColumns().size());
}

QVariant SpotListModel::value(int row, const QString &field) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    const auto it = m_fields.constFind(field.toLower());
    return it == m_fields.cend() ? QVariant() : m_rows.at(row).value(*it);
}

QString SpotListModel::fieldOfColumn(int column) const
{
    if (column < 0 || column >= int(GridColumns().size()))
        return {};
    return QLatin1String(GridColumns()[size_t(column)].field);
}

int SpotListModel::columnOfField(const QString &field) const
{
    for (size_t i = 0; i < GridColumns().size(); ++i)
        if (field.compare(QLatin1String(GridColumns()[i].field), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int SpotListModel::findRow(const QString &field, const QVariant &value) const
{
    const auto it = m_fields.constFind(field.toLower());
    if (it == m_fields.cend() || !value.isValid())
        return -1;
    const QString wanted = value.toString();
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows.at(r).value(*it).toString() == wanted)
            return r;
    return -1;
}

int SpotListModel::findSpot(const QString &call, qint64 frequency) const
{
    int first = -1;
    for (int r = 0; r < m_rows.size(); ++r) {
        if (text(r, QStringLiteral("dx")) != call)
            continue;
        if (frequency <= 0 || value(r, QStringLiteral("frequency")).toLongLong() == frequency)
            return r;
        if (first < 0)
            first = r;
    }
    return first;
}

SpotListModel::RowColours SpotListModel::rowColours(int row) const
{
    RowColours out;
    const QVariant use = value(row, QStringLiteral("usecolor"));
    if (use.isNull() || use.toInt() == 0)
        return out;
    out.set = true;
    const QVariant back = value(row, QStringLiteral("color"));
    const QVariant fore = value(row, QStringLiteral("forecolor"));
    bool okBack = false, okFore = false;
    const qint64 b = back.toLongLong(&okBack);
    const qint64 f = fore.toLongLong(&okFore);
    if (back.isNull() || fore.isNull() || !okBack || !okFore) {
        // A rule colour that cannot be read shows black on white.
        out.text = QColor(Qt::black);
        out.background = QColor(Qt::white);
        return out;
    }
    out.text = ColourOfValue(f);
    out.background = ColourOfValue(b);
    return out;
}

QVariant SpotListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole: {
        const QString field = fieldOfColumn(index.column());
        const QVariant v = value(row, field);
        if (field == QLatin1String("keep"))
            return v.toInt() != 0 ? QStringLiteral("Yes") : QString();
        if (field == QLatin1String("from") || field == QLatin1String("note") ||
            field == QLatin1String("dx"))
            return v.toString().trimmed();
        return v;
    }
    case Qt::FontRole: {
        const QString field = fieldOfColumn(index.column());
        if (!m_links || (field != QLatin1String("dx") && field != QLatin1String("from")))
            return {};
        QFont f;
        f.setUnderline(true);
        return f;
    }
    case Qt::ForegroundRole: {
        const RowColours c = rowColours(row);
        return c.set ? c.text : QVariant();
    }
    case Qt::BackgroundRole: {
        const RowColours c = rowColours(row);
        return c.set ? c.background : QVariant();
    }
    default:
        return {};
    }
}

QVariant SpotListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < int(GridColumns().size()))
        return QLatin1String(GridColumns()[size_t(section)].caption);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags SpotListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid())
        f |= Qt::ItemIsDragEnabled;
    return f;
}

QStringList SpotListModel::mimeTypes() const
{
    return {QString::fromLatin1(GridRowMimeType), QStringLiteral("text/plain")};
}

// The dragged spot with what a note's summary takes of it.
QMimeData *SpotListModel::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    const int row = indexes.first().row();
    DraggedRow d;
    d.source = DraggedRow::Source::Spot;
    d.spotId = value(row, QStringLiteral("id")).toLongLong();
    static const std::pair<const char *, const char *> cells[] = {{"DX Call", "dx"},
                                                                  {"Frequency", "freqstr"},
                                                                  {"Note", "note"},
                                                                  {"Time", "webtime"},
                                                                  {"Date", "webdate"}};
    for (const auto &[caption, field] : cells)
        d.cells.insert(QLatin1String(caption), text(row, QLatin1String(field)).trimmed());
    return velorin::GridRowMimeData(d);
}

} // namespace velorin::spots::manager
