#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class QMenu;
class QStyle;
class QSplitter;

namespace velorin {
class ShortcutBar;
}

namespace velorin::spots::manager {

// The picture of a side panel of the spot manager by its item id (406 Spot
// Info, 400 Folders, 402 Bands, 403 Continent, 405 DX Bearing, 409 Awards,
// 408 Watch, 410 Convert, 411 ID Timer, 401 Notes), small and large.
QIcon SpotPanelIcon(const QStyle &style, int id);

// The spot manager's shortcut bar: the column of side panels with its
// expand button beside the list, the panels shown in their order, its
// width, and the state the settings keep of it.
class SpotShortcutBar : public QWidget
{
    Q_OBJECT

public:
    // The bar is the first widget of `splitter`.
    explicit SpotShortcutBar(QSplitter &splitter);

    // Places are added in the bar's order; the place is the panel's index.
    void addPlace(QWidget *panel, int id, const QString &caption);
    QWidget *panelAt(int place) const;
    int placeOf(const QWidget *panel) const;
    // Moves the selection to the first panel shown when the selected one
    // was switched off.
    void selectShownPanel();
    void setShown(bool shown);
    // The stored width, in twips (15 a pixel), given once the splitter has
    // its real width: sizes given before would be shared out by weight.
    void restoreWidth(int twips);
    // Shows a hidden bar at the stored width, or hides a shown one.
    void toggle(int twips);
    // The width to store; none while the bar is hidden, not laid out or
    // not given its width yet.
    std::optional<int> widthToKeep() const;
    QWidget *currentPanel() const;

    // The expand menu and what its entries do.
    QMenu *menu();
    void runCommand(int command);
    bool shown(int id) const;
    int largeButtons() const;

    // The stored state: the panels shown ("DXSMShortcutStatus"), the large
    // buttons ("DXSMShortcutCount") and the selected place.
    void restore(const QString &status, const QString &count, int selectedPlace);
    QString statusText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // The operator (or the program) selected a place's panel.
    void placeSelected(int place);
    // The operator let go of the splitter's handle after dragging it.
    void widthDragged();

private:
    struct Place
    {
        QWidget *panel;
        int id;
    };
    void applyWidth();

    QSplitter &m_splitter;
    ShortcutBar *m_bar = nullptr;
    QList<Place> m_places;
    bool m_rebuilding = false;
    int m_pendingWidth = 0; // pixels still to give the bar; 0: given
};

} // namespace velorin::spots::manager
