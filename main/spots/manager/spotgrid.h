#pragma once

#include <QColor>
#include <QString>
#include <QTableView>
#include <optional>

class QPrinter;

namespace velorin {
struct Globals;
} // namespace velorin

namespace velorin::spots::manager {

class SpotListModel;

// The spot manager's grid of spots: the list in the rules' colours, its
// merged cells, the operator's font, the tips over its rows and the
// stored order and widths of its columns.
class SpotGrid : public QTableView
{
    Q_OBJECT

public:
    SpotGrid(const Globals &g, SpotListModel &model, QWidget *parent);

    // Runs of equal cells in the merged columns shown as one cell.
    void mergeCells(bool merge);
    // The area below and beside the rows; the rows keep their own colours.
    void setUncoveredColour(const QColor &colour);
    // The spot font of Program Settings.
    void applySpotFont();
    // The tip over a row, in the operator's tip style; none for a style the
    // grid does not know, which keeps the grid's own tip.
    std::optional<QString> tip(int row) const;
    // The stored column order and widths of `path`; a layout of fewer than
    // 16 columns is taken as damaged and the grid's own stand. False with
    // `error` when the file could not be read or written.
    bool loadLayout(const QString &path, QString *error);
    bool saveLayout(const QString &path, QString *error) const;
    // The list as shown, a table whose head every page repeats, and a
    // footer with "Spot List", the page number and the day of printing.
    void printList(QPrinter &printer) const;

protected:
    // A row dragged onto a panel that takes it (the Notes panel) shows the
    // grid's "Drag" picture there.
    void startDrag(Qt::DropActions supportedActions) override;

private:
    const Globals &m_g;
    SpotListModel &m_model;
};

} // namespace velorin::spots::manager
