/*
 * Turns the table view's header state and font into a JSON layout and back, and adds, measures,
 * selects and hides columns. The model holds the columns by logical index while the header holds
 * their order, width and visibility, so whoever replaces the model's columns here writes the
 * header again afterwards. The mode switched by toggleMoving() decides whether a selection means
 * columns; hideSelected() relies on that and sets the flag that takeMoved() hands out.
 */
#include "main/logwindow/grid/loggridlayout.h"

#include "main/logwindow/grid/loggridmodel.h"

#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QJsonArray>
#include <QTableView>
#include <algorithm>
#include <utility>

namespace velorin {

QJsonObject LogGridLayout::current() const
{
    const QHeaderView *h = m_view.horizontalHeader();
    QJsonArray columns;
    for (int visual = 0; visual < h->count(); ++visual) {
        // The loop walks display positions and looks up the logical index behind each, so the
        // order of the array is the display order.
        const int c = h->logicalIndex(visual);
        if (c < 0 || c >= m_model.columns().size())
            continue;
        const GridColumn &col = m_model.columns().at(c);
        // QHeaderView reports size 0 for a hidden section, and apply() sets no width for a 0.
        columns.append(QJsonObject{{QStringLiteral("caption"), col.caption},
                                   {QStringLiteral("field"), col.field},
                                   {QStringLiteral("width"), h->sectionSize(c)},
                                   {QStringLiteral("visible"), !h->isSectionHidden(c)}});
    }
    const QFont f = m_view.font();
    return QJsonObject{
        {QStringLiteral("columns"), columns},
        {QStringLiteral("font"), QJsonObject{{QStringLiteral("family"), f.family()},
                                             {QStringLiteral("size"), f.pointSizeF()},
                                             {QStringLiteral("bold"), f.bold()},
                                             {QStringLiteral("italic"), f.italic()}}}};
}

void LogGridLayout::apply(const QJsonObject &layout, const QStringList &known)
{
    QList<GridColumn> columns;
    // Runs parallel to `columns`: both are appended together, so one index serves both.
    QList<std::pair<int, bool>> looks; // width, shown
    for (const QJsonValue &v : layout.value(QStringLiteral("columns")).toArray()) {
        const QJsonObject o = v.toObject();
        const QString caption = o.value(QStringLiteral("caption")).toString();
        const QString field = o.value(QStringLiteral("field")).toString();
        // A column without a field is kept whatever `known` holds; one without a caption is
        // dropped.
        if (caption.isEmpty() ||
            (!field.isEmpty() && !known.isEmpty() && !known.contains(field, Qt::CaseInsensitive)))
            continue;
        columns.append({caption, field});
        // A width of 5000 becomes 4000 and one of -5 becomes 0, which leaves the section's width
        // alone below. A missing `visible` counts as shown.
        looks.append({qBound(0, o.value(QStringLiteral("width")).toInt(), 4000),
                      o.value(QStringLiteral("visible")).toBool(true)});
    }
    // With no usable column the whole layout is ignored, its font included.
    if (columns.isEmpty())
        return;
    m_model.setColumns(columns);
    QHeaderView *h = m_view.horizontalHeader();
    for (int c = 0; c < columns.size(); ++c) {
        // The saved display order is now the model's order, so each section goes to the position
        // of its own index. Going upwards, sections 0 to c stand in place after step c, and later
        // moves come from further right and do not disturb them.
        h->moveSection(h->visualIndex(c), c);
        h->setSectionHidden(c, !looks.at(c).second);
        if (looks.at(c).first > 0)
            h->resizeSection(c, looks.at(c).first);
    }
    const QJsonObject f = layout.value(QStringLiteral("font")).toObject();
    if (!f.value(QStringLiteral("family")).toString().isEmpty()) {
        QFont font = m_view.font();
        font.setFamily(f.value(QStringLiteral("family")).toString());
        // QFont gives a point size of -1 for a font set in pixels, so a saved size can be
        // unusable; the view's own size then stays.
        if (f.value(QStringLiteral("size")).toDouble() > 0)
            font.setPointSizeF(f.value(QStringLiteral("size")).toDouble());
        font.setBold(f.value(QStringLiteral("bold")).toBool());
        font.setItalic(f.value(QStringLiteral("italic")).toBool());
        m_view.setFont(font);
    }
}

// False means either that the caption is there already or that the default columns have none like
// it. Both comparisons are exact, case included.
bool LogGridLayout::addColumnIfMissing(const QString &caption)
{
    QList<GridColumn> columns = m_model.columns();
    if (std::any_of(columns.cbegin(), columns.cend(),
                    [&caption](const GridColumn &c) { return c.caption == caption; }))
        return false;
    const QList<GridColumn> defaults = DefaultGridColumns();
    const auto d = std::find_if(defaults.cbegin(), defaults.cend(),
                                [&caption](const GridColumn &c) { return c.caption == caption; });
    if (d == defaults.cend())
        return false;
    // The model keeps the header's order and sizes of the columns before it.
    QHeaderView *h = m_view.horizontalHeader();
    // Read before setColumns(), while the header still describes the old columns. order[c] is the
    // display position of column c.
    QList<std::pair<int, bool>> looks;
    QList<int> order;
    for (int c = 0; c < columns.size(); ++c) {
        looks.append({h->sectionSize(c), !h->isSectionHidden(c)});
        order.append(h->visualIndex(c));
    }
    columns.append(*d);
    m_model.setColumns(columns);
    // Fills the display positions from left to right. With order {2, 0, 1}, column 1 goes to
    // position 0, column 2 to position 1 and column 0 to position 2, which leaves the new column 3
    // last.
    for (int visual = 0; visual < order.size(); ++visual)
        for (int c = 0; c < order.size(); ++c)
            if (order.at(c) == visual)
                h->moveSection(h->visualIndex(c), visual);
    for (int c = 0; c < looks.size(); ++c) {
        h->resizeSection(c, looks.at(c).first);
        h->setSectionHidden(c, !looks.at(c).second);
    }
    return true;
}

QList<GridColumnInfo> LogGridLayout::columnInfos() const
{
    const QHeaderView *h = m_view.horizontalHeader();
    QList<GridColumnInfo> out;
    for (int c = 0; c < m_model.columns().size(); ++c) {
        const GridColumn &col = m_model.columns().at(c);
        // The list follows the model's order; the display position travels along as the visual
        // index.
        out.append({col.caption, col.field, !h->isSectionHidden(c), h->visualIndex(c)});
    }
    return out;
}

void LogGridLayout::setColumnWidths(const QFont &font, int margin)
{
    const QFontMetrics fm(font);
    const auto sample = [](const QString &caption) {
        // "Date" is measured as eleven X's, while a caption not listed here is measured as its own
        // text.
        static const QHash<QString, int> xs{
            {"Receiver", 11}, {"Transmitter", 11}, {"Date", 11}, {"Call", 11},   {"Country", 11},
            {"Name", 11},     {"Amplifier", 18},   {"QTH", 18},  {"Source", 15}, {"QSL Note", 14}};
        const auto it = xs.constFind(caption);
        return it == xs.cend() ? caption : QString(*it, QLatin1Char('X'));
    };
    for (int c = 0; c < m_model.columns().size(); ++c)
        m_view.setColumnWidth(c, fm.horizontalAdvance(sample(m_model.columns().at(c).caption)) +
                                     margin);
}

void LogGridLayout::toggleMoving()
{
    m_moving = !m_moving;
    m_view.horizontalHeader()->setSectionsMovable(m_moving);
    m_view.setSelectionBehavior(m_moving ? QAbstractItemView::SelectColumns
                                         : QAbstractItemView::SelectRows);
    // Chosen rows are not chosen columns, nor the other way round.
    m_view.clearSelection();
}

QList<int> LogGridLayout::selectedColumns() const
{
    QList<int> cols;
    if (!m_moving)
        return cols;
    // Qt lists a column here only when all its rows are selected, so a few chosen cells give
    // nothing.
    for (const QModelIndex &i : m_view.selectionModel()->selectedColumns())
        cols << i.column();
    return cols;
}

void LogGridLayout::hideSelected()
{
    const QList<int> cols = selectedColumns();
    // The indices were copied out first, so hiding a column cannot disturb the list being walked.
    for (const int c : cols)
        m_view.setColumnHidden(c, true);
    // Chosen rows stay chosen.
    if (m_moving)
        m_view.clearSelection();
    if (!cols.isEmpty())
        m_moved = true;
}

bool LogGridLayout::takeMoved()
{
    // Reads and clears in one step: a second call gives false until another column is moved or
    // hidden.
    return std::exchange(m_moved, false);
}

} // namespace velorin
