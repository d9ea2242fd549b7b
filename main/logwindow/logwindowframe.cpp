#include "main/logwindow/logwindowframe.h"

#include "main/core/globals.h"
#include "main/core/logviewstate.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/screentwips.h"
#include "main/logwindow/entryarrangement.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindowport.h"
#include "main/logwindow/panels/sidepanelhost.h"
#include "main/logwindow/splitterpos.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>

namespace velorin {

namespace {

// A stored number within its bounds; anything else gives the default.
qint32 StoredNumber(const Globals &g, const char *key, qint32 def, qint32 low, qint32 high)
{
    if (!g.Settings)
        return def;
    // Read as the settings loader reads a number: a stored "9000.0" is 9000.
    const auto v = StoredWhole(*g.Settings, QLatin1String(key), def);
    return v && *v >= low && *v <= high ? *v : def;
}

QString StoredText(const Globals &g, const char *key)
{
    return g.Settings ? StoredSetting(*g.Settings, QLatin1String(key), QString()) : QString();
}

} // namespace

LogWindowFrame::LogWindowFrame(Globals &g, LogViewState &view, LogWindowPort &window,
                               const EntryArrangement &arrangement)
    : m_g(g), m_logView(view), m_w(window), m_window(window.portWidget()),
      m_arrangement(arrangement)
{}

int LogWindowFrame::pixelsToTwips(int pixels, bool vertical) const
{
    return ScreenPixelsToTwips(m_window, pixels, vertical);
}

QSplitter *LogWindowFrame::buildSplitters(QWidget &gridView, const FrameBoxes &boxes)
{
    m_boxes.emplace(boxes);
    // SIDE PANE: the one place the side pane is made: the shortcut bar with
    // its seven panels, placed in Splitter1 by the layout.
    m_sidePane = new SidePanelHost(m_w, m_g, &m_window);
    m_splitter1 = new QSplitter(Qt::Horizontal, &m_window);
    m_splitter1->setObjectName(QStringLiteral("Splitter1"));
    m_splitter1->addWidget(&gridView);
    m_splitter1->addWidget(m_sidePane);
    m_splitter20 = new QSplitter(Qt::Vertical, &m_window);
    m_splitter20->setObjectName(QStringLiteral("Splitter20"));
    m_splitter20->addWidget(m_splitter1);
    m_splitter20->addWidget(&boxes.comments);
    connect(m_splitter1, &QSplitter::splitterMoved, this, &LogWindowFrame::Splitter1_Moved);
    connect(m_splitter20, &QSplitter::splitterMoved, this, &LogWindowFrame::Splitter20_Moved);
    return m_splitter20;
}

void LogWindowFrame::read()
{
    constexpr qint32 Big = 10'000'000;
    m_w.grid()->setQslNowMode(StoredNumber(m_g, "ALQSLNow", 0, 0, 3));
    m_splitterPos = StoredNumber(m_g, "ALSplitterPos", 75, 0, 100);
    m_notesSplitterPos = StoredNumber(m_g, "ALNotesSplitter", 75, 0, 100);
    bALFolderShows =
        m_g.Settings && StoredFlag(*m_g.Settings, QStringLiteral("ALFolderShows"), false);
    m_treeOrder = StoredNumber(m_g, "TreeOrder", 1, 0, 100);
    iWindowState = StoredNumber(m_g, "LogWindowState", 0, 0, 2);
    m_lastSplitterPos = StoredNumber(m_g, "ALSplitter", 90, 0, 100);
    readShowHistory();
    lHotTracking = StoredNumber(m_g, "ALHotTracking", 0, -Big, Big);
    m_logTop = StoredNumber(m_g, "LogTop", 0, -Big, Big);
    m_logLeft = StoredNumber(m_g, "LogLeft", 200, -Big, Big);
    m_logHeight = StoredNumber(m_g, "LogHeight", 5000, 0, Big);
    m_logWidth = StoredNumber(m_g, "LogWidth", 8000, 0, Big);
    m_sizeStored = m_g.Settings && HasStoredSetting(*m_g.Settings, QStringLiteral("LogWidth"));
    m_shortcutCount = StoredNumber(m_g, "ALShortcutCount", 1, 0, 7);
    m_logView.setShownSidePanels(StoredText(m_g, "ALShortcutStatus"));
    DebugTrace(QStringLiteral("Adv Log Open: top %1; left %2; state %3")
                   .arg(m_logTop)
                   .arg(m_logLeft)
                   .arg(iWindowState));
    SetSplitterPos(m_splitter1, m_splitterPos);
    SetSplitterPos(m_splitter20, m_notesSplitterPos);
}

void LogWindowFrame::readShowHistory()
{
    // A number as the settings loader reads one: a stored "1.0" shows the history.
    lShowHistory = m_g.Settings
                       ? StoredWhole(*m_g.Settings, QStringLiteral("ALShowHistory"), 0).value_or(0)
                       : 0;
}

// SIDE PANE: the load builds the panels into the window's bar (attached
// mode), shows the items that were showing ("ALShortcutStatus") with the
// expanded item count, and opens the pane as it was left.
void LogWindowFrame::restoreSidePane()
{
    if (m_g.LogSidebarAttached)
        m_sidePane->BuildSidePanels();
    else
        placeSplitter1(100);
    m_sidePane->restoreState(m_logView.shownSidePanels(), m_shortcutCount);
    // An outside bar left from before holds no panels of this window: the
    // pane's opening below shows it afresh.
    if (bALFolderShows && !m_g.LogSidebarAttached && m_sidePane->outsideShown())
        m_sidePane->unloadOutsideBar(true);
    if (bALFolderShows) {
        setSidePaneOpen(true);
    } else {
        m_w.grid()->setSidePanelsShown(false);
        placeSplitter1(100);
    }
}

void LogWindowFrame::unloadSidePane()
{
    // The outside bar goes with the window that its panels serve; it comes
    // back at the next load as the window leaves it now.
    if (m_sidePane->outsideShown())
        m_sidePane->unloadOutsideBar(true);
    m_sidePane->UnloadSidePanels();
    save("ALShortcutStatus", m_sidePane->shortcutStatus());
    save("ALShortcutCount", m_sidePane->expandedCount());
}

void LogWindowFrame::setSidePaneSplit(int percent)
{
    placeSplitter1(percent);
}

void LogWindowFrame::placeSplitter1(int percent)
{
    SetSplitterPos(m_splitter1, percent);
    // Qt tells only the operator's drags; the program's moves count too.
    rememberSplitter1(qBound(0, percent, 100));
}

void LogWindowFrame::rememberSplitter1(int pos)
{
    m_lastSplitterPos = pos;
    if (pos < 100)
        m_splitterPos = pos;
}

void LogWindowFrame::setSidePaneOpen(bool open)
{
    bALFolderShows = open;
    m_sidePane->ToggleSidePane();
    if (m_w.grid()->sidePanelsShown())
        emit historyShown();
}

bool LogWindowFrame::sidePaneShows() const
{
    if (!m_splitter1 || !m_sidePane)
        return false; // still being built
    return m_g.LogSidebarAttached ? SplitterPos(m_splitter1) < 100 : m_sidePane->outsideShown();
}

QWidget *LogWindowFrame::hostWindow() const
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(m_window.parentWidget()))
        return frame;
    return m_window.window();
}

void LogWindowFrame::placeHost()
{
    QWidget *host = hostWindow();
    if (!host || (host == &m_window && !m_window.isWindow()))
        return;
    int left = m_logLeft;
    if (left == 0) {
        // A fifth of the main window's width, as the main window measured
        // itself: an outside twin has no main window above it to ask.
        const QWidget *main = host->parentWidget() ? host->parentWidget()->window() : nullptr;
        const int mainWidth = m_g.MainWindowWidth > 0 ? m_g.MainWindowWidth
                              : main                  ? pixelsToTwips(main->width())
                                                      : 0;
        left = mainWidth / 5;
    }
    QRect r(m_w.twipsToPixels(left), m_w.twipsToPixels(m_logTop, true),
            m_w.twipsToPixels(m_logWidth == 0 ? 7800 : m_logWidth),
            m_w.twipsToPixels(m_logHeight, true));
    if (!m_sizeStored) {
        // The first opening shows the whole entry row and some contacts,
        // within the main window.
        const int frameWidth = host->width() - m_window.width();
        const int frameHeight = host->height() - m_window.height();
        int w = m_w.twipsToPixels(m_arrangement.areaRight + 600) + frameWidth;
        int h = m_w.twipsToPixels(m_arrangement.areaBottom + 6000, true) + frameHeight;
        if (const QWidget *room = host->parentWidget(); room && host != &m_window) {
            w = std::min(w, room->width() - r.x());
            h = std::min(h, room->height() - r.y());
        }
        r.setWidth(std::max(r.width(), w));
        r.setHeight(std::max(r.height(), h));
    }
    host->setGeometry(r);
    if (iWindowState == 2)
        host->setWindowState(host->windowState() | Qt::WindowMaximized);
    else if (iWindowState == 1)
        host->setWindowState(host->windowState() | Qt::WindowMinimized);
}

void LogWindowFrame::save(const char *key, const QVariant &value) const
{
    if (SettingsStore *s = m_g.Settings.get())
        StoreSetting(*s, QLatin1String(key), value);
}

void LogWindowFrame::store()
{
    unloadSidePane();
    save("ALQSLNow", m_w.grid()->qslNowMode());
    QWidget *host = hostWindow();
    const Qt::WindowStates state = host ? host->windowState() : Qt::WindowNoState;
    iWindowState = state & Qt::WindowMinimized ? 1 : state & Qt::WindowMaximized ? 2 : 0;
    const QRect r = host ? host->geometry() : m_window.geometry();
    DebugTrace(QStringLiteral("Adv Log close: top %1; left %2; state %3")
                   .arg(pixelsToTwips(r.y(), true))
                   .arg(pixelsToTwips(r.x()))
                   .arg(iWindowState));
    // Only the normal state is remembered: a maximised close keeps the last
    // normal rectangle.
    if (iWindowState == 0) {
        m_logTop = pixelsToTwips(r.y(), true);
        m_logLeft = pixelsToTwips(r.x());
        m_logHeight = pixelsToTwips(r.height(), true);
        m_logWidth = pixelsToTwips(r.width());
        const int pos = SplitterPos(m_splitter1);
        if (pos <= 99)
            save("ALSplitterPos", pos);
        save("ALFolderShows", bALFolderShows ? QStringLiteral("True") : QStringLiteral("False"));
        save("TreeOrder", m_treeOrder);
        save("LogLeft", m_logLeft);
        save("LogWindowState", 0);
        save("LogTop", m_logTop);
        save("LogWidth", m_logWidth);
        save("LogHeight", m_logHeight);
        if (lShowHistory == 1)
            save("ALSplitter", m_lastSplitterPos);
    }
    save("ALNotesSplitter", m_notesSplitterPos);
}

void LogWindowFrame::resizeme()
{
    if (!m_boxes)
        return; // nothing built to share out yet
    // The window as the operator sizes it: title bar and frame included.
    const QWidget *host = hostWindow();
    const QSize outer = host ? host->frameGeometry().size() : m_window.size();
    const int heightTw = pixelsToTwips(outer.height(), true);
    const int widthTw = pixelsToTwips(outer.width());
    if (heightTw < 3400)
        return;
    QScrollArea *view = &m_boxes->view;
    const bool scrolls = m_boxes->area.width() > view->viewport()->width();
    const int viewTw = m_arrangement.areaBottom + (scrolls ? 300 : 100);
    // The whole entry area when there is room; a low window scrolls it.
    const int viewPx = m_w.twipsToPixels(viewTw, true);
    view->setMaximumHeight(viewPx);
    view->setMinimumHeight(std::min(viewPx, m_w.twipsToPixels(600, true)));
    if (viewTw + 600 < heightTw) {
        const int callHeight = m_boxes->call.height();
        m_boxes->comment.setFixedHeight(2 * callHeight);
        SetSplitterPos(m_splitter20,
                       m_boxes->comments.isVisibleTo(&m_window) ? m_notesSplitterPos : 100);
    }
    if (widthTw > 5000) {
        if (!m_g.LogSidebarAttached || !bALFolderShows) {
            placeSplitter1(100);
        } else {
            placeSplitter1(m_splitterPos);
            m_w.ShowCallComments(m_boxes->call.text());
        }
    }
}

void LogWindowFrame::Splitter1_Moved()
{
    // The panels live in the outside side bar: the window's pane, which
    // holds none, stays shut.
    if (!m_g.LogSidebarAttached) {
        placeSplitter1(100);
        return;
    }
    const int pos = SplitterPos(m_splitter1);
    rememberSplitter1(pos);
    // The pane is as the operator dragged it: the Sidebar command (shown
    // unchecked once it is shut) opens it at its next press, and a new
    // layout does not open it again. Dragged open, it opens as the command
    // opens it, with its panels; dragged shut, as a panel's close button.
    if ((pos < 100) == bALFolderShows)
        return;
    if (pos < 100)
        setSidePaneOpen(true);
    else
        m_sidePane->closePane();
}

void LogWindowFrame::Splitter20_Moved()
{
    const int pos = SplitterPos(m_splitter20);
    if (pos < 100)
        m_notesSplitterPos = pos;
}

} // namespace velorin
