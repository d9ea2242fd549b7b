#pragma once

#include "main/core/widgets/windowhelpers.h"

#include <QWidget>
#include <functional>
#include <optional>

class QDialog;
class QMimeData;
class QLabel;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace velorin {
struct Globals;
}

namespace velorin::spots::manager {

// What a row dragged out of a grid carries: the spot's id (0 for a contact
// row of the log), the call and the frequency as the grid shows them.
struct GridRowDrag
{
    qint64 spotId = 0;
    QString call;
    QString frequency;
    bool fromLog = false;
    QString value = {}; // the cell the drag began on, when it began on one
};
QMimeData *GridRowMimeData(const GridRowDrag &row);
std::optional<GridRowDrag> GridRowOf(const QMimeData *mime);

// What the side panels call of the spot manager that hosts them.
class SidePanelHost
{
public:
    virtual ~SidePanelHost() = default;
    virtual void FolderView() = 0;
    virtual void ResetAllFilters() = 0;
    virtual void UpdateFolderFilter(QString &folderText) = 0;
    virtual void FixCaption() = 0;
    virtual void GetInfo(const QString &call) = 0;
    virtual void BuildSpotListQuery(int order) = 0;
    // The quick filter changed: the list and the map rebuild.
    virtual void MarkQuickFilterChanged() = 0;
    virtual void setSelectedTab(int tab) = 0;
    // The focus and the shown tab of the host's spot grid, for drops.
    virtual QWidget *spotGrid() const = 0;
    // The window's own mouse pointer back to the default.
    virtual void resetMousePointer() = 0;
};

// The operator's answers, as the host asks them (tests answer them).
class PanelPrompts
{
public:
    virtual ~PanelPrompts() = default;
    virtual void message(const QString &text) = 0;
    // A notice with the OK button alone and no icon.
    virtual void notice(const QString &text) = 0;
    // A request to the operator: the question icon and OK.
    virtual void request(const QString &text) = 0;
    // A question with OK and Cancel; true for OK.
    virtual bool confirm(const QString &text) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool confirmYesNo(const QString &text) = 0;
    // Runs a modal dialog and answers its result.
    virtual int run(QDialog &dialog) = 0;
};

// Finds the spot manager now in use (outside or inside) for a panel.
class PanelHostFinder
{
public:
    virtual ~PanelHostFinder() = default;
    virtual SidePanelHost *findHost() = 0;
};

// The finder of a panel that works without a host: it finds none.
PanelHostFinder &NoPanelHost();

// The frame every side panel shares: a caption strip with the panel's title,
// a small close button that hides the folder bar, the panel menu
// "TreeContext" with the filter resets, and the host found by the
// outside-window list.
class SidePanel : public QWidget, public ToolDispatch
{
    Q_OBJECT

public:
    // `finder` answers the spot manager now in use (outside or inside).
    SidePanel(Globals &g, PanelHostFinder &finder, const QString &name, const QString &title,
              bool closeButton, QWidget *parent = nullptr);

    // Binds the host anew; panels call it when their frame says.
    void bindHost();
    SidePanelHost *host() const { return m_host; }
    QLabel *captionStrip() const { return m_caption; }
    QMenu *panelMenu();
    // A tool of the panel menu, found by its name.
    QAction *addTool(const QString &name, const QString &caption);
    void popupPanelMenu(const QPoint &globalPos);
    // Runs the tool of that name as a click on it does.
    virtual void toolClicked(const QString &name);
    bool knowsTool(const QString &name) const override;
    // Puts a panel widget of its own making under the caption strip.
    void setContent(QWidget *content);

    // The font of spot texts: `SpotFontName`, `SpotFontSize`.
    static QFont SpotFont(const Globals &g);

protected:
    QVBoxLayout *body() const { return m_body; }
    Globals &m_g;

private:
    PanelHostFinder &m_finder;
    SidePanelHost *m_host = nullptr;
    QLabel *m_caption = nullptr;
    QToolButton *m_close = nullptr;
    QMenu *m_menu = nullptr;
    QVBoxLayout *m_body = nullptr;
};

// A panel of the bar with only the frame: its title, close button and, with
// a menu, the reset of all filters (the filter panels bring their own menus).
SidePanel *MakeFramePanel(Globals &g, PanelHostFinder &finder, const QString &name,
                          const QString &title, bool menu);

} // namespace velorin::spots::manager
