#pragma once

#include "main/awards/awardgrid.h"

#include <QPointer>
#include <array>

class QListWidget;
class QListWidgetItem;

namespace velorin::awards {

class EntityTableModel;

// The entity grid (TDBGrid1) with its contact drop-down list (List1): a
// header click orders the rows, each column alternating its own direction;
// the Confirmed cell's button asks for the contact list.
class EntityGrid : public AwardGrid
{
    Q_OBJECT
public:
    explicit EntityGrid(QWidget *parent = nullptr);
    ~EntityGrid() override;

    void setEntityModel(EntityTableModel *model);
    EntityTableModel *entityModel() const { return m_model; }

    // DXCC, Confirmed and Entity Name order ascending at their next click.
    void resetHeaderToggles();
    bool headerToggle(int column) const { return m_toggles.at(column); }
    // While the DXCC order preview is on, header clicks change nothing.
    void setOrderPreview(bool on) { m_orderPreview = on; }

    // Opens List1 under the cell with the entries ("None" first); the
    // item data of entry i is ids[i].
    void showContactList(int row, int column, const QStringList &entries, const QList<qint64> &ids);
    void hideContactList();
    QListWidget *contactList() const { return m_list; }

    // The rectangle of a cell's drop-down button, in viewport coordinates.
    QRect dropDownRect(const QModelIndex &index) const;

signals:
    void dropDownPressed(int row, int column);
    // An entry of List1 was clicked: its row, its index and item data.
    void contactChosen(int row, int entry, qint64 id);
    void removeContactRequested();

protected:
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void headerClicked(int column);
    void listClicked(QListWidgetItem *item);

    EntityTableModel *m_model = nullptr;
    // Held by the grid's parent once it opens there, so that it can reach
    // over the controls below the grid.
    QPointer<QListWidget> m_list;
    int m_listRow = -1;
    std::array<bool, 13> m_toggles{};
    bool m_orderPreview = false;
};

} // namespace velorin::awards
