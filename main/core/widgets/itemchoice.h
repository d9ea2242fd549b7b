#pragma once

#include <QListWidget>
#include <QModelIndex>
#include <QObject>
#include <QTreeWidget>

class QAbstractItemView;
class QCoreApplication;

namespace velorin {

// The operator's choice of an entry of an item view, by mouse or by key,
// told once per choice: a click on an entry, the keyboard moving the
// selection to one, or Space selecting the current one. The focus arriving
// makes an entry current without selecting it: no choice. The program's own
// selection of an entry is told too: a caller that selects entries itself
// keeps its own guard.
class ItemChoice : public QObject
{
    Q_OBJECT
public:
    explicit ItemChoice(QAbstractItemView *view);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void chosen(const QModelIndex &index);

private:
    QAbstractItemView *m_view;
    bool m_pressed = false;
};

// Tells every release of the left mouse button over the view's entries, as
// the window system delivers it: also after a press slid from one entry to
// another, or let go below the last entry, which make no click.
class MouseReleaseWatch : public QObject
{
    Q_OBJECT
public:
    explicit MouseReleaseWatch(QAbstractItemView *view);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void released();
};

// Only a press of one of `buttons` selects an entry of `view`: a press,
// double click or release of any other button moves neither the selection
// nor the current entry. A context menu still opens on the right button.
void OnlyButtonsSelect(QAbstractItemView *view, Qt::MouseButtons buttons);
// As in a list box: the left button alone selects.
void LeftButtonSelectsOnly(QAbstractItemView *view);

// Leaves `view` without a current entry, and keeps it so when the focus
// arrives: Qt otherwise makes the first entry current then, unasked, as if
// it had been chosen. A key or click still makes one current.
void ClearCurrentEntry(QAbstractItemView *view);

// Every combo box of `app` changes its entry only when the operator means
// it. Only the left button picks from an open list: Qt's popup takes the
// entry under the pointer on the release of any button, so a press, double
// click or release of any other button over the list is dropped. The wheel
// steps a box (a spin box, slider, tab strip or a scroll bar standing alone too) only while the box
// has the focus; over another box it scrolls what holds the box (a wheel turned to scroll the log
// window's entry must not change the mode of the contact shown). The list still closes on Esc or a
// click outside it, the keys work as before and the wheel scrolls an open list. Installed once
// where the program makes its application object.
void ComboBoxesPickOnlyOnPurpose(QCoreApplication *app);

// No menu of `app` takes the middle button: Qt's menus run the item under
// the pointer on the release of any button, and a middle click there is no
// choice. A press, double click or release of the middle button over a menu
// is dropped; the left button, the right (let go over an item of the
// context menu its press opened) and the keys choose as before, and a
// middle press beside a menu still closes it. Installed once where the
// program makes its application object.
void MenusTakeNoMiddleButton(QCoreApplication *app);

// The node of `tree` under the pointer at `viewportPos`, as a click picks
// it: none over a node's branch area (its expand arrow), which opens or
// closes the node without choosing it.
QTreeWidgetItem *NodeUnderPointer(const QTreeWidget *tree, const QPoint &viewportPos);

// `act` gets the entry of `list` the operator chooses.
template <class Act> void OnItemChosen(QListWidget *list, QObject *context, Act act)
{
    QObject::connect(new ItemChoice(list), &ItemChoice::chosen, context,
                     [list, act](const QModelIndex &index) {
                         if (QListWidgetItem *item = list->item(index.row()))
                             act(item);
                     });
}

// `act` gets the node of `tree` the operator chooses.
template <class Act> void OnItemChosen(QTreeWidget *tree, QObject *context, Act act)
{
    QObject::connect(
        new ItemChoice(tree), &ItemChoice::chosen, context, [tree, act](const QModelIndex &index) {
            // The chosen row is the current one, whatever its column.
            QTreeWidgetItem *item = tree->currentItem();
            if (item && tree->currentIndex().siblingAtColumn(0) == index.siblingAtColumn(0))
                act(item);
        });
}

} // namespace velorin
