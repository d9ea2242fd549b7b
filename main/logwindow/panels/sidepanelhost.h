#pragma once

#include "main/core/widgets/shortcutbar.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QMenu;
class QToolButton;

namespace velorin {

class LogWindowPort;
struct Globals;
class LogViewState;
class vlExternalSidebar;
class HistoryPanel;
class FilterPanel;
class ImagePanel;
class NotesPanel;

// One item of the shortcut bar: its id, caption and the panel window's name.
struct ShortcutItem
{
    int id;
    const char *caption;
    const char *panel;
};

// The seven items in build order; the index is what "ALShortcut" stores.
const QList<ShortcutItem> &ShortcutItems();
// The index of an item id in that table, -1 when it is not there.
int ShortcutIndex(int id);

// "ALShortcutStatus": "|" and then every shown item's id and "|".
QString ShortcutStatusText(const QList<int> &shownIds);
// Whether an item shows under a stored status: every item when the text is
// empty, otherwise when its id occurs in the text.
bool ShortcutShownIn(const QString &status, int id);

// The log window's side-pane host: the shortcut bar `ShortcutBar1` whose
// items each show one side panel (QSO History, Filter, Image, Flag, ID
// Timer, Notes, Convert), its expand menu, and the opening and closing of
// the side pane.
class SidePanelHost : public ShortcutBar
{
    Q_OBJECT

public:
    SidePanelHost(LogWindowPort &window, Globals &g, QWidget *parent = nullptr);
    ~SidePanelHost() override;

    LogWindowPort &window() const { return m_w; }

    void BuildSidePanels();
    void UnloadSidePanels();
    void ToggleSidePane();
    void SwitchSidePanelHost();
    // A panel's close button: the pane closes (`bALFolderShows` False); with
    // the panels outside, the outside side bar closes.
    void closePane();
    bool panelsBuilt() const { return !m_items.isEmpty() && m_items.first().panel; }

    // The outside side bar (while "LogSidebarAttached" is off): the panel of
    // a name built for it, bound to this window; whether it shows; its
    // unload, which keeps the window's `bALFolderShows` when asked (the
    // window's own close) and otherwise leaves what the bar's close set.
    QWidget *outsidePanel(const QString &panelName);
    vlExternalSidebar *outsideBar() const;
    bool outsideShown() const;
    void unloadOutsideBar(bool keepFolderShows);
    // Whether the panels show, in the window's pane or outside.
    bool panelsShow() const;

    // The selection and the items.
    void selectItem(int id);
    int selectedId() const;
    QWidget *panel(int id) const;
    bool isItemShown(int id) const;
    void setItemShown(int id, bool shown);
    int expandedCount() const { return largeButtons(); }
    void setExpandedCount(int count);
    QToolButton *itemButton(int id) const { return paneButton(id); }
    QToolButton *expandButton() const { return optionsButton(); }

    HistoryPanel *history() const;
    FilterPanel *filter() const;
    ImagePanel *image() const;
    NotesPanel *notes() const;

    // The expand button: the menu and what its choice does.
    QMenu *buildExpandMenu(QWidget *parent);
    void applyExpandChoice(int id);

    // What the window's load applies and its close stores as
    // "ALShortcutStatus" and "ALShortcutCount".
    void restoreState(const QString &shortcutStatus, int expandedCount);
    QString shortcutStatus() const;

signals:
    void itemSelected(int id);

private:
    struct Item
    {
        int id = 0;
        QString caption;
        QPointer<QWidget> panel;
    };
    QWidget *createPanel(int id);
    void showOutsideBar();
    void outsideBarClosed(vlExternalSidebar &bar, bool folderShows);
    void setSplitter(int percent);
    void expandButtonPressed();
    Item *item(int id);
    const Item *item(int id) const;

    LogWindowPort &m_w;
    Globals &m_g;
    LogViewState &m_logView;
    QList<Item> m_items;
    QPointer<vlExternalSidebar> m_outside;
    bool m_keepFolderShows = false;
};

} // namespace velorin
