#include "main/logwindow/panels/gridrowdrag.h"

#include "main/core/globals.h"
#include "main/logwindow/grid/loggrid.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QTextCursor>
#include <QTextEdit>

namespace velorin {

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
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(GridRowMimeType), QJsonDocument(o).toJson());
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
    DraggedRow row;
    row.source = doc.object().value(QStringLiteral("source")).toString() == QLatin1String("spot")
                     ? DraggedRow::Source::Spot
                     : DraggedRow::Source::Log;
    const QJsonObject cells = doc.object().value(QStringLiteral("cells")).toObject();
    for (auto it = cells.constBegin(); it != cells.constEnd(); ++it)
        row.cells.insert(it.key(), it.value().toString());
    return row;
}

std::optional<DraggedRow> CurrentLogRow(LogGrid &grid, const Globals &g)
{
    const int current = grid.currentRow();
    if (current < 0 || grid.currentId() < 0)
        return std::nullopt;
    const QVariantMap values = grid.model().rowValues(current);
    const GridDisplay display{g.FrequencyFormat, g.DateFormat, g.UseLocalTime, g.UtcOffsetHours};
    DraggedRow row;
    for (const GridColumn &c : grid.model().columns()) {
        const QString text = GridCellText(c, values, display);
        row.cells.insert(c.caption, text);
        if (!c.field.isEmpty())
            row.cells.insert(c.field, text);
    }
    return row;
}

void AppendNoteLine(QTextEdit &note, const QString &line)
{
    if (note.document()->isEmpty()) {
        note.setPlainText(line);
        return;
    }
    QTextCursor c(note.document());
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("\n") + line);
}

QString NoteHtml(const QTextEdit &note)
{
    return note.document()->isEmpty() ? QString() : note.toHtml();
}

void SetNoteHtml(QTextEdit &note, const QString &stored)
{
    if (Qt::mightBeRichText(stored))
        note.setHtml(stored);
    else
        note.setPlainText(stored);
}

} // namespace velorin
