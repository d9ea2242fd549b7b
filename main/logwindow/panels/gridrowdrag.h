#pragma once

#include <QMap>
#include <QString>
#include <optional>

class QMimeData;
class QTextEdit;

namespace velorin {

class LogGrid;
struct Globals;

// A grid row dragged to a note: where it comes from and its cells as the
// grid shows them, by column caption ("Call") and, for log rows, by
// MainLog field ("tx_frequency").
struct DraggedRow
{
    enum class Source { Log, Spot } source = Source::Log;
    QMap<QString, QString> cells;
};

inline constexpr char GridRowMimeType[] = "application/x-velorin-grid-row";

QMimeData *GridRowMimeData(const DraggedRow &row);
std::optional<DraggedRow> ReadGridRow(const QMimeData *mime);

// The log grid's current row; nullopt when the grid has none.
std::optional<DraggedRow> CurrentLogRow(LogGrid &grid, const Globals &g);

// Puts a line at the very end of a note: the whole text of an empty note,
// otherwise on a new line after the last character, wherever the caret was.
void AppendNoteLine(QTextEdit &note, const QString &line);

// A note's rich text as stored (Qt's rich-text HTML) and read back; text
// that is not rich text is taken as plain text.
QString NoteHtml(const QTextEdit &note);
void SetNoteHtml(QTextEdit &note, const QString &stored);

} // namespace velorin
