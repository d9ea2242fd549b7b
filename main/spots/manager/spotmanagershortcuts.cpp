/*
 * Keeps the window's side panels in a tool box and remembers which are shown and which was last
 * chosen. m_places is the master list: the tool box is refilled from its shown flags, and the menu
 * and the saved settings are made from it too. A choice in the expand menu comes back as a command
 * number that changes m_places or the selection. buildShortcutBar must run first, and m_places
 * must be filled before loadShortcutState, which applies the stored flags.
 */
#include "main/spots/manager/spotmanager.h"

#include "main/core/globals.h"
#include "main/core/widgets/shortcutbarmenu.h"
#include "main/spots/manager/awardspanel.h"
#include "main/spots/manager/managerlogic.h"
#include "main/spots/manager/watchpanel.h"

#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

// The spot manager's shortcut bar: the side panels it shows, its expand
// menu, and the state the settings keep of it.
namespace velorin::spots::manager {

namespace {

// An index into m_places, not into the tool box; it must change if the order of m_places does.
constexpr int kWatchPlace = 6;

} // namespace

void Form6::buildShortcutBar()
{
    m_shortcutColumn = new QWidget(m_picture2);
    auto *column = new QVBoxLayout(m_shortcutColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_shortcutBar = new QToolBox(m_shortcutColumn);
    m_shortcutBar->setObjectName(QStringLiteral("ShortcutBar1"));
    column->addWidget(m_shortcutBar, 1);
    // The bar's expand button: more or fewer buttons, panels shown or hidden.
    m_shortcutExpand = new QToolButton(m_shortcutColumn);
    m_shortcutExpand->setObjectName(QStringLiteral("ShortcutBarExpand"));
    m_shortcutExpand->setText(QStringLiteral("Options"));
    m_shortcutExpand->setAccessibleName(QStringLiteral("Shortcut bar options"));
    m_shortcutExpand->setAutoRaise(true);
    column->addWidget(m_shortcutExpand, 0, Qt::AlignRight);
    connect(m_shortcutExpand, &QToolButton::clicked, this, [this] {
        QMenu *menu = shortcutMenu();
        QPointer<Form6> self(this);
        // The menu opens upwards: with a height of 120 its top is placed 120 pixels above the
        // button's top edge.
        QAction *chosen =
            menu->exec(m_shortcutExpand->mapToGlobal(QPoint(0, -menu->sizeHint().height())));
        // A menu closed without a choice gives 0, which runs nothing.
        const int command = chosen ? chosen->data().toInt() : 0;
        menu->deleteLater();
        if (self && command > 0)
            runShortcutCommand(command);
    });
    connect(m_shortcutBar, &QToolBox::currentChanged, this, [this](int index) {
        // Taking items out and adding them back changes the current index several times; without
        // this test a rebuild would overwrite DXShortcut. An emptied box reports -1.
        if (m_rebuildingBar || index < 0)
            return;
        // Tool box indexes count shown panels alone: with place 2 hidden, box index 2 is place 3.
        // DXShortcut holds the place, so hiding a panel does not shift it.
        const int place = placeOf(m_shortcutBar->widget(index));
        if (!m_loading && place >= 0) {
            m_g.DXShortcut = qint16(place);
            if (place == kWatchPlace && m_watchPanel)
                if (auto *text = m_watchPanel->findChild<QLineEdit *>(QStringLiteral("Text1")))
                    text->setFocus();
        }
        if (m_awardsPanel)
            m_awardsPanel->SyncPreFilterButtons();
    });
}

int Form6::placeOf(const QWidget *panel) const
{
    for (qsizetype i = 0; i < m_places.size(); ++i)
        if (m_places[i].panel == panel)
            return int(i);
    return -1;
}

void Form6::rebuildShortcutBar()
{
    m_rebuildingBar = true;
    // Remembered before the box is emptied, because emptying it loses the selection.
    QWidget *selected = m_shortcutBar->currentWidget();
    TakeShortcutBarItems(*m_shortcutBar);
    for (const ShortcutPlace &p : std::as_const(m_places)) {
        p.panel->setVisible(p.shown);
        if (p.shown)
            m_shortcutBar->addItem(p.panel, p.caption);
    }
    // A panel that has just been hidden is no longer in the box, so the box's own choice stands.
    if (selected && m_shortcutBar->indexOf(selected) >= 0)
        m_shortcutBar->setCurrentWidget(selected);
    m_rebuildingBar = false;
}

void Form6::setSideBarShown(bool shown)
{
    m_shortcutColumn->setVisible(shown);
    m_shortcutBar->setVisible(shown);
}

QMenu *Form6::shortcutMenu()
{
    QList<ShortcutMenuItem> items;
    for (const ShortcutPlace &p : std::as_const(m_places))
        items.append({p.id, p.caption, p.shown, false, {}});
    return ShortcutBarMenu(this, m_largeButtons, items);
}

void Form6::runShortcutCommand(int command)
{
    // At 6 buttons this test fails and the command falls on to the later branches, as it does for
    // fewer buttons at 1.
    if (command == ShortcutMoreButtons && m_largeButtons < 6) {
        ++m_largeButtons;
    } else if (command == ShortcutFewerButtons && m_largeButtons > 1) {
        --m_largeButtons;
    } else if (command >= 2 * ShortcutShowHideBase) {
        // A show/hide command is the panel's id plus ShortcutShowHideBase. The test for twice the
        // base therefore needs ids no smaller than the base; a smaller one would be taken as a
        // selection below.
        for (ShortcutPlace &p : m_places)
            if (p.id == command - ShortcutShowHideBase)
                p.shown = !p.shown;
        rebuildShortcutBar();
    } else {
        for (const ShortcutPlace &p : std::as_const(m_places))
            if (p.id == command && p.shown)
                m_shortcutBar->setCurrentWidget(p.panel);
    }
}

bool Form6::shortcutShown(int id) const
{
    return std::any_of(m_places.cbegin(), m_places.cend(),
                       [id](const ShortcutPlace &p) { return p.id == id && p.shown; });
}

void Form6::loadShortcutState()
{
    const QString status = setting(QStringLiteral("DXSMShortcutStatus"));
    // With no stored status the panels keep the shown flags they already have.
    if (!status.isEmpty())
        for (ShortcutPlace &p : m_places)
            p.shown = ShortcutListed(status, p.id);
    bool ok = false;
    const int count = setting(QStringLiteral("DXSMShortcutCount"), QStringLiteral("1")).toInt(&ok);
    // A stored 9 becomes 6, a 0 becomes 1, and text that is no number gives 1.
    m_largeButtons = ok ? std::clamp(count, 1, 6) : 1;
    rebuildShortcutBar();
    // After the rebuild, since a panel can be selected once it is in the box. A place out of range
    // or hidden is passed over.
    if (m_g.DXShortcut >= 0 && m_g.DXShortcut < m_places.size() && m_places[m_g.DXShortcut].shown)
        m_shortcutBar->setCurrentWidget(m_places[m_g.DXShortcut].panel);
}

void Form6::saveShortcutState() const
{
    QList<int> shown;
    for (const ShortcutPlace &p : m_places)
        if (p.shown)
            shown << p.id;
    saveSetting(QStringLiteral("DXSMShortcutStatus"), ShortcutStatusText(shown));
    saveSetting(QStringLiteral("DXSMShortcutCount"), m_largeButtons);
}

} // namespace velorin::spots::manager
