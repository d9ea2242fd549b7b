/*
 * Packs a dragged grid row into drag data and rebuilds it on the drop side. GridRowMimeData writes
 * the row as JSON under GridRowMimeType, and ReadGridRow reads the same JSON back, so the two must
 * agree on the names "source", "cells", "spotId" and "value". The accessors pick the cell by the
 * grid the row came from.
 */
#include "main/core/griddrag.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>

namespace velorin {

QString DraggedRow::call() const
{
    if (source == Source::Spot)
        return cells.value(QStringLiteral("DX Call"));
    // The caption is used only when the map has no "call" key at all, not when that cell is empty.
    return cells.value(QStringLiteral("call"), cells.value(QStringLiteral("Call")));
}

QString DraggedRow::frequency() const
{
    if (source == Source::Spot)
        return cells.value(QStringLiteral("Frequency"));
    return cells.value(QStringLiteral("tx_frequency"));
}

QString DraggedRow::receiveFrequency() const
{
    if (source == Source::Log) {
        const QString rx =
            cells.value(QStringLiteral("Frequency R"), cells.value(QStringLiteral("rx_frequency")));
        if (!rx.isEmpty())
            return rx;
    }
    return frequency();
}

QMimeData *GridRowMimeData(const DraggedRow &row)
{
    QJsonObject cells;
    for (auto it = row.cells.cbegin(); it != row.cells.cend(); ++it)
        cells.insert(it.key(), it.value());
    QJsonObject o;
    o.insert(QStringLiteral("source"), row.source == DraggedRow::Source::Spot
                                           ? QStringLiteral("spot")
                                           : QStringLiteral("log"));
    o.insert(QStringLiteral("cells"), cells);
    // Text keeps all 64 bits of the id. ReadGridRow expects text too: a JSON number here would
    // read back as 0.
    o.insert(QStringLiteral("spotId"), QString::number(row.spotId));
    o.insert(QStringLiteral("value"), row.value);
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(GridRowMimeType), QJsonDocument(o).toJson());
    // Trimming drops the joining space when either part is empty.
    mime->setText((row.call() + QLatin1Char(' ') + row.frequency()).trimmed());
    return mime;
}

std::optional<DraggedRow> ReadGridRow(const QMimeData *mime)
{
    if (!mime || !mime->hasFormat(QString::fromLatin1(GridRowMimeType)))
        return std::nullopt;
    const QJsonDocument doc =
        QJsonDocument::fromJson(mime->data(QString::fromLatin1(GridRowMimeType)));
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    DraggedRow row;
    // Any source but "spot" counts as a log row, and missing fields become empty text or id 0.
    row.source = o.value(QStringLiteral("source")).toString() == QLatin1String("spot")
                     ? DraggedRow::Source::Spot
                     : DraggedRow::Source::Log;
    row.spotId = o.value(QStringLiteral("spotId")).toString().toLongLong();
    row.value = o.value(QStringLiteral("value")).toString();
    const QJsonObject cells = o.value(QStringLiteral("cells")).toObject();
    for (auto it = cells.constBegin(); it != cells.constEnd(); ++it)
        row.cells.insert(it.key(), it.value().toString());
    return row;
}

} // namespace velorin
