#pragma once

#include <QObject>
#include <QString>
#include <optional>

class QLineEdit;
class QScrollArea;
class QSplitter;
class QWidget;

namespace velorin {

struct Globals;
struct EntryArrangement;
class LogViewState;
class LogWindowPort;
class SidePanelHost;

// What the frame shares the window's height between: the entry area in its
// scrolling view, the call box it measures, the comment line and the
// comments box of earlier contacts.
struct FrameBoxes
{
    QScrollArea &view;
    QWidget &area;
    QLineEdit &call;
    QLineEdit &comment;
    QWidget &comments;
};

// The log window's frame as the operator leaves it: the host's place and
// state, the grid's splitter with the side pane beside it and the notes
// splitter below, read at the load and stored at the close.
class LogWindowFrame : public QObject
{
    Q_OBJECT

public:
    LogWindowFrame(Globals &g, LogViewState &view, LogWindowPort &window,
                   const EntryArrangement &arrangement);

    // Builds the two splitters around the grid's view and the comments box,
    // with the side pane; the outer splitter goes into the window's layout.
    QSplitter *buildSplitters(QWidget &gridView, const FrameBoxes &boxes);

    // The stored frame ("ALSplitterPos", "LogTop", ...): junk gives defaults.
    void read();
    // The side pane as the close left it: its panels, items and opening.
    void restoreSidePane();
    // The first show: the host where the last close left it.
    void placeHost();
    // At the close: the side pane unloaded, the frame stored (the place only
    // from the normal state).
    void store();

    // The host that the operator moves and sizes: the MDI frame or the
    // outside window.
    QWidget *hostWindow() const;
    SidePanelHost *sidePane() const { return m_sidePane; }
    QSplitter *Splitter1() const { return m_splitter1; }
    QSplitter *Splitter20() const { return m_splitter20; }

    // Opens or closes the side pane; the pane opens at its remembered position.
    void setSidePaneOpen(bool open);
    bool sidePaneShows() const;
    bool sidePaneOpen() const { return bALFolderShows; }
    void setSidePaneFlag(bool open) { bALFolderShows = open; }
    void setSidePaneSplit(int percent);
    int openSidePaneSplit() const
    {
        return m_splitterPos > 0 && m_splitterPos < 100 ? m_splitterPos : 75;
    }

    // The splitters' positions in percent (100: second pane closed), as the
    // operator drags them.
    void Splitter1_Moved();
    void Splitter20_Moved();
    // The entry area, the comment line and the panes shared out over the
    // window's size.
    void resizeme();

    // The log style editor's history choice ("ALShowHistory") read again,
    // and its hot tracking.
    void readShowHistory();
    qint32 showHistory() const { return lShowHistory; }
    void setHotTracking(bool on) { lHotTracking = on ? 1 : 0; }
    bool historyHotTracking() const { return lHotTracking != 0; }

    qint32 lSplitterPos() const { return m_splitterPos; }
    qint32 lNotesSplitterPos() const { return m_notesSplitterPos; }
    qint32 lLogWidth() const { return m_logWidth; }
    qint32 lShortcutCount() const { return m_shortcutCount; }
    qint32 iorder() const { return m_treeOrder; }
    void setTreeOrder(qint32 order) { m_treeOrder = order; }

signals:
    // The side pane opened with the panels showing: the history tree, filled
    // only while it shows, is to be filled.
    void historyShown();

private:
    void save(const char *key, const QVariant &value) const;
    // The bar's items and expanded count stored, and its panels unloaded.
    void unloadSidePane();
    // Splitter1 set by the program, remembered as a drag would be.
    void placeSplitter1(int percent);
    void rememberSplitter1(int pos);
    int pixelsToTwips(int pixels, bool vertical = false) const;

    Globals &m_g;
    LogViewState &m_logView;
    LogWindowPort &m_w;
    QWidget &m_window;
    const EntryArrangement &m_arrangement;
    std::optional<FrameBoxes> m_boxes;
    QSplitter *m_splitter1 = nullptr;
    QSplitter *m_splitter20 = nullptr;
    SidePanelHost *m_sidePane = nullptr;
    qint32 m_splitterPos = 75;
    qint32 m_notesSplitterPos = 75;
    qint32 m_lastSplitterPos = 90;
    bool bALFolderShows = false;
    qint32 m_treeOrder = 1;
    qint32 lShowHistory = 0;
    qint32 lHotTracking = 0;
    qint32 iWindowState = 0;
    qint32 m_logTop = 0, m_logLeft = 200, m_logHeight = 5000, m_logWidth = 8000;
    bool m_sizeStored = false; // a size from an earlier close
    qint32 m_shortcutCount = 1;
};

} // namespace velorin
