/*
 * Shows the grid's history tree in a side panel and turns a press on a node into the log window's
 * current call. The constructor borrows the tree from the grid and the destructor hands it back,
 * so the tree outlives the panel. Mouse events arrive through an event filter on the tree's
 * viewport: a press goes to TreePressed, a move sets the tooltip. The grid holds the partial check
 * state; pb1_Click flips it there, then copies it to the button and the settings.
 */
#include "main/logwindow/panels/historypanel.h"

#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/logviewstate.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/widgets/returnpressesbuttons.h"
#include "main/logwindow/grid/calltree.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindowport.h"
#include "main/logwindow/panels/sidepanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velorin {

// The two bands number their modes differently: 2 is Phone and 3 is CW, but 5 is CW and 6 is
// Phone, so one text cannot be derived from the other by an offset. Numbers without a case, such
// as 0 or 1, give an empty string, which clears the tooltip.
QString HistoryIconHint(int icon)
{
    switch (icon) {
    case 2:
        return QStringLiteral("Worked on Phone, another band");
    case 3:
        return QStringLiteral("Worked on CW, another band.");
    case 4:
        return QStringLiteral("Worked on Digital, another band");
    case 5:
        return QStringLiteral("Worked on CW, current band");
    case 6:
        return QStringLiteral("Worked on Phone, current band");
    case 7:
        return QStringLiteral("Worked on Digital, current band");
    case -1:
        return QStringLiteral("From SPC, status unknown");
    default:
        return {};
    }
}

// "12 XX0XX" gives "XX0XX"; a text without a space comes back unchanged.
QString HistoryNodeCall(const QString &nodeText)
{
    const qsizetype space = nodeText.indexOf(QLatin1Char(' '));
    return space < 0 ? nodeText : nodeText.mid(space + 1);
}

HistoryPanel::HistoryPanel(LogWindowPort &window, Globals &g, QWidget *parent)
    : QWidget(parent), m_w(window), m_g(g)
{
    setObjectName(QStringLiteral("alPanelHistory"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    m_caption = new QLabel(QStringLiteral("QSO History"), this);
    m_caption->setObjectName(QStringLiteral("ShortcutCaption1"));
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    layout->addWidget(m_caption);
    m_pb1 = new QPushButton(QStringLiteral("Super Check Partial"), this);
    m_pb1->setObjectName(QStringLiteral("pb1"));
    m_pb1->setCheckable(true);
    layout->addWidget(m_pb1);
    LetReturnPressButtons(this); // as in the other panels

    // The tree belongs to the grid, which fills it; the panel shows it.
    LogGrid *grid = m_w.grid();
    // Without a grid or its tree the panel still works as a caption and a button, and m_tree stays
    // null.
    if (grid && grid->historyTree()) {
        m_tree = grid->historyTree();
        // Drops every receiver of itemClicked, whoever connected it, since presses are handled in
        // eventFilter here.
        disconnect(m_tree, &QTreeWidget::itemClicked, nullptr, nullptr);
        layout->addWidget(m_tree, 1);
        m_tree->show();
        // The hover text needs move events while no button is held.
        m_tree->setMouseTracking(true);
        // Mouse events of a scroll area go to its viewport, so a filter on the tree itself would
        // miss them.
        m_tree->viewport()->installEventFilter(this);
    }

    // Read as every stored flag is: "-1" and "1" are on as well as "True".
    const bool spc = m_g.Settings && StoredFlag(*m_g.Settings, QStringLiteral("ALUseSPC"), false);
    if (grid)
        grid->setPartialCheck(spc);
    m_pb1->setChecked(spc);
    // The toggle flips on click itself; pb1_Click sets the state from bSPC.
    connect(m_pb1, &QPushButton::clicked, this, [this] { pb1_Click(); });
}

HistoryPanel::~HistoryPanel()
{
    // Hand the tree back to the window, where the grid keeps filling it.
    if (m_tree) {
        // The layout made the tree a child of this panel, so without the new parent ~QWidget would
        // delete it. m_tree is a QPointer and reads as null if the tree went first.
        m_tree->viewport()->removeEventFilter(this);
        m_tree->hide();
        m_tree->setParent(&m_w.portWidget());
    }
}

void HistoryPanel::pb1_Click()
{
    LogGrid *grid = m_w.grid();
    if (!grid)
        return;
    grid->setPartialCheck(!grid->partialCheck());
    m_pb1->setChecked(grid->partialCheck());
    // Stored as the operator switches it, not when the panel goes.
    if (m_g.Settings)
        StoreSetting(*m_g.Settings, QStringLiteral("ALUseSPC"),
                     grid->partialCheck() ? QStringLiteral("True") : QStringLiteral("False"));
    // Both calls come after setPartialCheck, so the grid works with the new state.
    grid->historyChanged();
    grid->CallTree();
}

void HistoryPanel::TreePressed(QTreeWidgetItem *node)
{
    LogGrid *grid = m_w.grid();
    if (!grid || grid->historyHeld() || !node || m_w.entryHeldForSave())
        return;
    m_picked = node;
    const QString call = HistoryNodeCall(node->text(0));
    // The node keeps the bare call from here on, so pressing it again finds no space and yields
    // the same call.
    node->setText(0, call);
    SetFocusCallSign(m_g, call);
    // Requested before setBoxText writes the call; afterwards it would come too late for that
    // change.
    m_w.bypassNextCallChange();
    if (!m_g.focus().workedBeforeOpen()) {
        m_w.setBoxText(QStringLiteral("Calltext"), call);
        m_w.logView().setAllContacts(true);
        grid->LogAllContacts();
    }
    m_w.ClearEditBoxes();
    // The panel may sit in the outside side bar: the keyboard goes over to
    // the log window with the call.
    m_w.handKeysToEntry();
}

bool HistoryPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Both branches fall through to the base class, which does not consume the event, so the tree
    // still handles the press after TreePressed has run.
    if (m_tree && watched == m_tree->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *m = static_cast<QMouseEvent *>(event);
            TreePressed(m_tree->itemAt(m->position().toPoint()));
        } else if (event->type() == QEvent::MouseMove) {
            const auto *m = static_cast<QMouseEvent *>(event);
            const QTreeWidgetItem *node = m_tree->itemAt(m->position().toPoint());
            const QVariant icon = node ? node->data(0, CallTreeIconRole) : QVariant();
            m_tree->setToolTip(icon.isValid() ? HistoryIconHint(icon.toInt()) : QString());
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velorin
