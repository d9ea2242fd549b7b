#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QMenu;
class QToolBox;
class QToolButton;

namespace velorin::spots::manager {

// The spot manager's shortcut bar: the column of side panels with its
// expand button, the panels shown in their order, and the state the
// settings keep of it.
class SpotShortcutBar : public QWidget
{
    Q_OBJECT

public:
    explicit SpotShortcutBar(QWidget *parent);

    // Places are added in the bar's order; the place is the panel's index.
    void addPlace(QWidget *panel, int id, const QString &caption);
    QWidget *panelAt(int place) const;
    int placeOf(const QWidget *panel) const;
    // The panels shown, in their order, keeping the selected one.
    void rebuild();
    void setShown(bool shown);
    QWidget *currentPanel() const;

    // The expand menu and what its entries do.
    QMenu *menu();
    void runCommand(int command);
    bool shown(int id) const;
    int largeButtons() const { return m_largeButtons; }

    // The stored state: the panels shown ("DXSMShortcutStatus"), the large
    // buttons ("DXSMShortcutCount") and the selected place.
    void restore(const QString &status, const QString &count, int selectedPlace);
    QString statusText() const;

signals:
    // The operator (or the program) selected a place's panel.
    void placeSelected(int place);

private:
    struct Place
    {
        QWidget *panel;
        int id;
        QString caption;
        bool shown = true;
    };
    QToolBox *m_bar = nullptr;
    QToolButton *m_expand = nullptr;
    QList<Place> m_places;
    int m_largeButtons = 1;
    bool m_rebuilding = false;
};

} // namespace velorin::spots::manager
