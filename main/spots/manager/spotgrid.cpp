/*
 * Presents the rows of a SpotListModel in a table view and adds dragging, merged cells, the spot
 * font, tips, a stored column layout and a printout. The view keeps no spots of its own: it reads
 * the model and the Globals settings through references, so both must outlive it. Column order
 * lives in the horizontal header, which loadLayout() rearranges, saveLayout() records and
 * printList() follows. Spans and row heights are worked out when mergeCells() and applySpotFont()
 * run, so they need another call after values or settings change.
 */
#include "main/spots/manager/spotgrid.h"

#include "main/core/globals.h"
#include "main/core/widgets/rowgrid.h"
#include "main/spots/manager/gridlayout.h"
#include "main/spots/manager/gridlook.h"
#include "main/spots/manager/managerlogic.h"
#include "main/spots/manager/spotinfo.h"
#include "main/spots/manager/spotlistmodel.h"

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QDrag>
#include <QHeaderView>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QStyle>
#include <QTextDocument>

namespace velorin::spots::manager {

SpotGrid::SpotGrid(const Globals &g, SpotListModel &model, QWidget *parent)
    : QTableView(parent), m_g(g), m_model(model)
{
    setObjectName(QStringLiteral("TDBGrid1"));
    setModel(&m_model);
    MakePickOnlyGrid(*this);
    // The view does not own its delegate; the parent given here is what deletes it.
    setItemDelegate(new SpotGridDelegate(this));
    setVerticalHeader(new RecordSelector(this));
    // hide() has to follow setVerticalHeader(), as it acts on the header installed at that moment.
    verticalHeader()->hide();
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Rows are dragged onto the Folders and Notes panels.
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    viewport()->setMouseTracking(true);
}

// Replaces the base class's drag, so the data comes from the current index alone and not from the
// whole selection.
void SpotGrid::startDrag(Qt::DropActions supportedActions)
{
    QMimeData *mime = m_model.mimeData({currentIndex()});
    if (!currentIndex().isValid() || !mime)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    QPixmap picture =
        style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(QSize(32, 32));
    if (!picture.isNull())
        drag->setDragCursor(picture, Qt::CopyAction);
    // A copy is preferred whenever it is allowed, so a drop does not count as a move that would
    // take the row out of the list.
    drag->exec(supportedActions & Qt::CopyAction ? Qt::CopyAction : supportedActions,
               Qt::CopyAction);
}

void SpotGrid::setUncoveredColour(const QColor &colour)
{
    // The viewport's own Base: the grid's palette (the look's row colour)
    // no longer reaches it, and the cells paint over it.
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, colour);
    viewport()->setPalette(p);
}

void SpotGrid::mergeCells(bool merge)
{
    // Old spans go in either case: switching merging off needs nothing more, and new runs must not
    // meet spans made from earlier values.
    clearSpans();
    if (!merge)
        return;
    for (const QString &caption : MergedColumnCaptions()) {
        int column = -1;
        for (size_t i = 0; i < GridColumns().size(); ++i)
            if (caption.compare(QLatin1String(GridColumns()[i].caption), Qt::CaseInsensitive) == 0)
                column = int(i);
        if (column < 0)
            continue;
        int start = 0;
        const int rows = m_model.rowCount();
        // r goes one past the last row so that the final run is closed too. With the values A, A,
        // B, r = 1 continues the run, r = 2 differs and spans rows 0 and 1, and r = 3 is the end
        // and leaves B a single cell.
        for (int r = 1; r <= rows; ++r) {
            const bool same =
                r < rows && m_model.index(r, column).data() == m_model.index(start, column).data();
            if (same)
                continue;
            if (r - start > 1)
                setSpan(start, column, r - start, 1);
            start = r;
        }
    }
}

void SpotGrid::applySpotFont()
{
    // An unset name becomes Arial and a size of 0 or less becomes 8.
    QFont f(m_g.SpotFontName.isEmpty() ? QStringLiteral("Arial") : m_g.SpotFontName,
            m_g.SpotFontSize > 0 ? m_g.SpotFontSize : 8);
    f.setBold(m_g.SpotFontBold);
    f.setItalic(m_g.SpotFontItalic);
    setFont(f);
    // Row heights depend on the font, so this comes after setFont().
    FitRowsToFont(*this);
}

std::optional<QString> SpotGrid::tip(int row) const
{
    // The chosen tip style counts only while TDBGridShift() is 1; otherwise style 1, the spot
    // line, is used.
    const int mode = m_g.SpotManager.TDBGridShift() == 1 ? m_g.SpotManager.AltTooltips() : 1;
    switch (mode) {
    case 0:
        // An empty text is still an answer, unlike the nullopt of an unknown style.
        return QString();
    case 2:
        return RuleNameForColours(m_g.SpotListDb,
                                  m_model.value(row, QStringLiteral("color")).toLongLong(),
                                  m_model.value(row, QStringLiteral("forecolor")).toLongLong());
    case 3:
        return WorkedStatusText(
            m_g.Log.path(), m_model.text(row, QStringLiteral("dx")).trimmed(),
            SpotLogBand(m_model.value(row, QStringLiteral("band")).toInt(),
                        m_model.value(row, QStringLiteral("frequency")).toInt()),
            m_model.text(row, QStringLiteral("mode")), LogMatch::Last);
    case 1:
        return m_model.text(row, QStringLiteral("dx")).trimmed() + QLatin1Char(' ') +
               m_model.text(row, QStringLiteral("freqstr")) + QStringLiteral(" tnx ") +
               m_model.text(row, QStringLiteral("from")).trimmed() + QLatin1Char(' ') +
               m_model.text(row, QStringLiteral("note")).trimmed();
    default:
        return std::nullopt;
    }
}

bool SpotGrid::loadLayout(const QString &path, QString *error)
{
    // The result is taken from `error`, which must therefore point to a string. A short layout
    // without an error text returns true and changes no column.
    const std::optional<GridLayout> layout = LoadGridLayout(path, QStringLiteral("user"), error);
    if (!layout || layout->columns.size() < 16)
        return error->isEmpty();
    QHeaderView *h = horizontalHeader();
    int visual = 0;
    for (const GridLayoutColumn &c : layout->columns) {
        const int logical = m_model.columnOfField(c.field);
        if (logical < 0)
            continue;
        // Known fields take positions 0, 1, 2 in turn, and an unknown one uses up none: for A, X,
        // B without X in the model, B lands at 1. The visual index is looked up each time because
        // earlier moves shift the sections.
        h->moveSection(h->visualIndex(logical), visual++);
        if (c.width > 0)
            h->resizeSection(logical, c.width);
    }
    return error->isEmpty();
}

bool SpotGrid::saveLayout(const QString &path, QString *error) const
{
    GridLayout layout;
    const QHeaderView *h = horizontalHeader();
    // Entries are appended from left to right, since loadLayout() reads a column's position from
    // their order.
    for (int visual = 0; visual < h->count(); ++visual) {
        const int logical = h->logicalIndex(visual);
        layout.columns.append({m_model.fieldOfColumn(logical), h->sectionSize(logical)});
    }
    return SaveGridLayout(path, QStringLiteral("user"), layout, error);
}

void SpotGrid::printList(QPrinter &printer) const
{
    // The list's caption and the column heads make the table's head, which
    // every page repeats.
    const QHeaderView *h = horizontalHeader();
    QString html = QStringLiteral("<table border='1' cellspacing='0' cellpadding='2' width='100%' "
                                  "style='font-size:7pt'><thead><tr><th colspan='%1' "
                                  "style='font-size:10pt'>Velorin DX Spot List</th></tr><tr>")
                       .arg(h->count());
    for (int v = 0; v < h->count(); ++v)
        html += QStringLiteral("<th>") +
                m_model.headerData(h->logicalIndex(v), Qt::Horizontal, Qt::DisplayRole)
                    .toString()
                    .toHtmlEscaped() +
                QStringLiteral("</th>");
    html += QStringLiteral("</tr></thead>");
    for (int r = 0; r < m_model.rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        for (int v = 0; v < h->count(); ++v)
            html += QStringLiteral("<td>") +
                    m_model.index(r, h->logicalIndex(v)).data().toString().toHtmlEscaped() +
                    QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    // Each page: the table's head again, and the footer with "Spot List",
    // the page number and the day of printing.
    QPainter painter(&printer);
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    const QFontMetricsF metrics(QFont(), &printer);
    // Two text lines stay free at the foot. In an area 1000 high with lines of 20, the body gets
    // 960 and the footer text stands from 980 to 1000.
    const qreal footer = metrics.height() * 2;
    QTextDocument doc;
    // The printer has to be the layout's device before pages are counted, so that point sizes are
    // measured at its resolution.
    doc.documentLayout()->setPaintDevice(&printer);
    doc.setHtml(html);
    const QSizeF body(area.width(), area.height() - footer);
    doc.setPageSize(body);
    const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    painter.setFont(QFont());
    for (int page = 0; page < doc.pageCount(); ++page) {
        if (page > 0)
            printer.newPage();
        painter.save();
        // The document is one tall strip in which page n starts n body heights down. Moving the
        // origin up by that much brings the page into view, and restore() returns to page
        // coordinates for the footer.
        painter.translate(0, -page * body.height());
        doc.drawContents(&painter, QRectF(QPointF(0, page * body.height()), body));
        painter.restore();
        const QRectF line(0, body.height() + footer / 2, body.width(), footer / 2);
        painter.drawText(line, Qt::AlignLeft, QStringLiteral("Spot List"));
        painter.drawText(line, Qt::AlignHCenter, QString::number(page + 1));
        painter.drawText(line, Qt::AlignRight, date);
    }
}

} // namespace velorin::spots::manager
