/*
 * Builds the common frame of the side panels and translates grid rows to and from drag data. A
 * click on a menu tool goes through the virtual toolClicked(), which passes the filter reset to
 * the host. The host is whatever the finder gave at the last bindHost() and may be null, so each
 * use of it is checked.
 */
#include "main/spots/manager/sidepanel.h"

#include "main/core/widgets/busypointer.h"
#include "main/core/widgets/returnpressesbuttons.h"

#include "main/core/globals.h"
#include "main/core/griddrag.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>
#include <QVBoxLayout>

namespace velorin::spots::manager {

QMimeData *GridRowMimeData(const GridRowDrag &row)
{
    DraggedRow d;
    d.spotId = row.spotId;
    if (row.fromLog) {
        // A log row keeps the default source and carries the call under two cell names; a spot row
        // sets its source and uses the spot grid's column names.
        d.cells = {{QStringLiteral("Call"), row.call},
                   {QStringLiteral("call"), row.call},
                   {QStringLiteral("tx_frequency"), row.frequency}};
    } else {
        d.source = DraggedRow::Source::Spot;
        d.cells = {{QStringLiteral("DX Call"), row.call},
                   {QStringLiteral("Frequency"), row.frequency}};
    }
    return velorin::GridRowMimeData(d);
}

// Gives nothing when the mime data holds no grid row. The call and frequency come from
// DraggedRow's own lookups, so callers need not know which cell names the source used.
std::optional<GridRowDrag> GridRowOf(const QMimeData *mime)
{
    const std::optional<DraggedRow> d = ReadGridRow(mime);
    if (!d)
        return std::nullopt;
    return GridRowDrag{d->spotId, d->call(), d->receiveFrequency(),
                       d->source == DraggedRow::Source::Log, d->value};
}

SidePanel::SidePanel(Globals &g, PanelHostFinder &finder, const QString &name, const QString &title,
                     bool closeButton, QWidget *parent)
    : QWidget(parent), m_g(g), m_finder(finder)
{
    setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *strip = new QHBoxLayout;
    m_caption = new QLabel(title, this);
    m_caption->setObjectName(QStringLiteral("ShortcutCaption1"));
    // Plain text keeps a title with markup characters from being rendered as rich text.
    m_caption->setTextFormat(Qt::PlainText);
    QFont arial(QStringLiteral("Arial"));
    arial.setBold(true);
    m_caption->setFont(arial);
    m_caption->setAutoFillBackground(true);
    m_caption->setMargin(3);
    strip->addWidget(m_caption, 1);
    if (closeButton) {
        m_close = new QToolButton(this);
        m_close->setObjectName(QStringLiteral("Button1"));
        m_close->setAutoRaise(true);
        m_close->setText(QStringLiteral("x"));
        m_close->setToolTip(QStringLiteral("Close"));
        // The host is looked at when the button is clicked, not when it is made, since binding
        // comes after construction.
        connect(m_close, &QToolButton::clicked, this, [this] {
            if (m_host)
                m_host->FolderView();
        });
        strip->addWidget(m_close);
    }
    layout->addLayout(strip);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(2, 0, 2, 2);
    layout->addLayout(m_body, 1);
    // The spot manager is no dialog: its buttons would take only Space.
    LetReturnPressButtons(this);
}

void SidePanel::bindHost()
{
    m_host = m_finder.findHost();
}

// The panel becomes the content's parent and so deletes it with itself.
void SidePanel::setContent(QWidget *content)
{
    content->setParent(this);
    m_body->addWidget(content, 1);
}

// The menu is made on first use. Until a tool is added or the menu asked for, m_menu stays null,
// and popupPanelMenu() then opens nothing.
QMenu *SidePanel::panelMenu()
{
    if (!m_menu) {
        m_menu = new QMenu(this);
        m_menu->setObjectName(QStringLiteral("TreeContext"));
    }
    return m_menu;
}

QAction *SidePanel::addTool(const QString &name, const QString &caption)
{
    auto *a = panelMenu()->addAction(caption);
    a->setObjectName(name);
    // The name is captured by value because the action outlives this call. The virtual call lets a
    // derived panel handle its own tools.
    connect(a, &QAction::triggered, this, [this, name] {
        // The tool's command runs under the normal pointer, whatever was busy.
        const NormalPointer normal;
        toolClicked(name);
    });
    return a;
}

void SidePanel::popupPanelMenu(const QPoint &globalPos)
{
    if (m_menu && !m_menu->isEmpty())
        m_menu->popup(globalPos);
}

// Searches the menus named "TreeContext" at any depth below the panel. The frame's own menu is
// skipped, so a tool added there is not known merely by being in it.
bool SidePanel::knowsTool(const QString &name) const
{
    if (name == QLatin1String("puResetAllFilters"))
        return true;
    // A filter panel's own reset menu acts on its items itself.
    for (const QMenu *own : findChildren<QMenu *>(QStringLiteral("TreeContext")))
        if (own != m_menu && own->findChild<QAction *>(name))
            return true;
    return false;
}

// The name is tested before the host, so an unknown tool is dealt with even in a panel without
// one. A tool known from an inner menu passes the test but has no action here.
void SidePanel::toolClicked(const QString &name)
{
    if (!KnowsOrReportsTool(*this, *this, name) || !m_host)
        return;
    if (name == QLatin1String("puResetAllFilters"))
        m_host->ResetAllFilters();
}

// An empty name falls back to Arial and a size of 0 or less to 8 points, each independently of the
// other.
QFont SidePanel::SpotFont(const Globals &g)
{
    return QFont(g.SpotFontName.isEmpty() ? QStringLiteral("Arial") : g.SpotFontName,
                 g.SpotFontSize > 0 ? g.SpotFontSize : 8);
}

PanelHostFinder &NoPanelHost()
{
    struct None final : PanelHostFinder
    {
        SidePanelHost *findHost() override { return nullptr; }
    };
    static None none;
    return none;
}

// The panel is made without a parent, so the caller has to place it in a window or delete it.
SidePanel *MakeFramePanel(Globals &g, PanelHostFinder &finder, const QString &name,
                          const QString &title, bool menu)
{
    auto *panel = new SidePanel(g, finder, name, title, true);
    panel->bindHost();
    if (!menu)
        return panel;
    // The menu is kept, but no right click on the frame opens it.
    panel->addTool(QStringLiteral("puResetAllFilters"), QStringLiteral("&Reset &all filters"));
    return panel;
}

} // namespace velorin::spots::manager
