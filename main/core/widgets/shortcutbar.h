#pragma once

#include "main/core/widgets/shortcutbarmenu.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QStackedWidget;
class QStyle;
class QToolButton;
class QVBoxLayout;

namespace velorin {

// The picture of a side panel's pane by its id (400 QSO History, 414 Filter,
// 415 Image, 416 Flag, 411 ID Timer, 401 Notes, 410 Convert).
QIcon SidePanelIcon(const QStyle *style, int paneId);

// A shortcut bar: the selected pane's content on top (each panel carries
// its own caption), the
// first panes switched on as large buttons (picture and caption) below it,
// the others as small buttons (picture only) in the bottom row beside the
// options button, as many as the row has room for.
class ShortcutBar : public QWidget
{
    Q_OBJECT
public:
    explicit ShortcutBar(QWidget *parent = nullptr);

    // A pane is added switched on; its content (none leaves it empty) is
    // the bar's until its owner deletes it.
    void addPane(int id, const QString &caption, const QIcon &icon, QWidget *content);
    QList<int> paneIds() const;
    QString caption(int id) const;
    QWidget *content(int id) const;
    // Gives a pane its content (none empties it); an earlier content is
    // handed back to its owner, not deleted.
    void setContent(int id, QWidget *content);

    bool paneOn(int id) const;
    void setPaneOn(int id, bool on);
    // The panes switched on, in bar order.
    QList<int> shownPanes() const;
    // Whether a pane switched on has a button showing (large or small).
    bool hasRoom(int id) const;

    int largeButtons() const { return m_large; }
    void setLargeButtons(int count);

    // Selects a pane and shows its content; `paneSelected` tells the id.
    void selectPane(int id);
    int selectedPane() const { return m_selected; }

    QToolButton *paneButton(int id) const;
    QToolButton *optionsButton() const { return m_options; }
    // The entries of the options pop-up: every pane with its picture, and
    // whether it is switched on but has no room.
    QList<ShortcutMenuItem> menuItems() const;

signals:
    void paneSelected(int id);
    void optionsPressed();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Pane
    {
        int id = 0;
        QString caption;
        QIcon icon;
        QPointer<QWidget> content;
        bool on = true;
        QToolButton *button = nullptr;
    };
    Pane *pane(int id);
    const Pane *pane(int id) const;
    void relayout();
    void showSelected();

    QStackedWidget *m_client;
    QVBoxLayout *m_largeRow;
    QHBoxLayout *m_smallRow;
    QToolButton *m_options;
    QList<Pane> m_panes;
    int m_large = 1;
    int m_selected = -1;
};

} // namespace velorin
