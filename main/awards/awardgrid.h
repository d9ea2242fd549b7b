#pragma once

#include <QTableView>

namespace velorin::awards {

// What the award window's two grids share: whole rows selected one at a
// time, clickable headers, Home and End to the first and last row, the
// right button asking for the pop-up menu, and the current row reported.
class AwardGrid : public QTableView
{
    Q_OBJECT
public:
    explicit AwardGrid(const QString &name, QWidget *parent = nullptr);

    // Makes a row current, keeping the column; nothing for a row out of range.
    void goToRow(int row);

signals:
    void popupRequested(const QPoint &globalPos);
    void currentRowChanged(int row);

protected:
    void attachModel(QAbstractItemModel *model);
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // Letters have their own meaning in these grids.
    void keyboardSearch(const QString &) override {}
};

} // namespace velorin::awards
