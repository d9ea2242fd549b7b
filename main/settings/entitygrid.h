#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QPagedPaintDevice;
class QSqlQueryModel;
class QStatusBar;
class QTableView;

namespace velorin {
struct Globals;
}

namespace velorin::settings {

// The sort column of the grid: its base name, ascending or descending.
struct GridSort
{
    QString base = QStringLiteral("Country");
    bool descending = false;
};

// A click on a heading: the first click on a column sorts ascending, the
// next one descending; columns without a sort leave it as it was.
GridSort NextGridSort(const GridSort &current, const QString &heading);

// Active and inactive DXCC numbers (1 to 999) of the entity table.
struct EntityCounts
{
    int active = 0, inactive = 0;
};

// "Entity Grid": every row of the entity table, read-only, sorted by a
// chosen column, with the entity counts in its status bar.
class Form53 : public QWidget
{
    Q_OBJECT

public:
    explicit Form53(Globals &g, QWidget *parent = nullptr);
    ~Form53() override;

    void sortByHeading(const QString &heading);
    GridSort sort() const { return m_sort; }
    EntityCounts counts() const { return m_counts; }
    QTableView *grid() const { return m_grid; }
    void editEntity();
    // Reads the entity table and its counts again after it was saved, in
    // the same order and on the same row.
    void reread();

    // The print preview of the rows (the selected ones when more than one).
    Q_INVOKABLE void Printme53();
    // Pages of the same rows on any paged device (the preview, a PDF).
    void printRows(QPagedPaintDevice &device);

Q_SIGNALS:
    // The entity editor is wanted for the row's prefix.
    void openEditor(const QString &prefix);

private:
    void reload();
    void recount();

    Globals &m_g;
    QString m_connection;
    QSqlQueryModel *m_model;
    QTableView *m_grid;
    QStatusBar *m_status;
    QLabel *m_active;
    QLabel *m_inactive;
    GridSort m_sort;
    EntityCounts m_counts;
};

} // namespace velorin::settings
