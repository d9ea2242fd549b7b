#pragma once

#include <QMap>
#include <QString>
#include <optional>

class QMimeData;

namespace velorin {

// A grid row dragged onto a panel or a note: the grid it comes from and its
// cells as the grid shows them, by column caption ("Call", "DX Call",
// "Frequency") and, for a log row, also by MainLog field ("tx_frequency").
// A spot row carries its spot's id.
struct DraggedRow
{
    enum class Source { Log, Spot } source = Source::Log;
    QMap<QString, QString> cells;
    qint64 spotId = 0;
    // The text of the cell the drag began on, for a box that takes one
    // value; empty where the grid names none.
    QString value;

    // What a note line takes of the row: the call and the frequency (the
    // transmit frequency of a contact).
    QString call() const;
    QString frequency() const;
    // The DX's frequency: a contact's receive frequency when its row shows
    // one, else frequency().
    QString receiveFrequency() const;
};

inline constexpr char GridRowMimeType[] = "application/x-velorin-grid-row";

// The drag data of a row; its plain text is the call and the frequency, for
// boxes that take only text.
QMimeData *GridRowMimeData(const DraggedRow &row);
// The row a drag carries; nullopt for anything else.
std::optional<DraggedRow> ReadGridRow(const QMimeData *mime);

} // namespace velorin
