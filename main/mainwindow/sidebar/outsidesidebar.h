#pragma once

#include <QMap>
#include <QPointer>
#include <QWidget>
#include <functional>

class QMenu;

namespace velorin {

struct Globals;
class LogViewState;
class ShortcutBar;

// The log sidebar: the log window's seven side panels in a window of their
// own, for when they are not attached to the log window.
class vlExternalSidebar : public QWidget
{
    Q_OBJECT
public:
    // `createPanel` builds the panel window of a name ("alPanelNotes");
    // nothing leaves that pane empty. `view` keeps the selected and shown
    // panels and that the bar is up.
    vlExternalSidebar(Globals &g, LogViewState &view,
                      std::function<QWidget *(const QString &panel)> createPanel,
                      QWidget *parent = nullptr);
    ~vlExternalSidebar() override;

    void CreateShortcutBar();
    void UnloadSidePanels();

    bool paneOn(int paneId) const;
    void setPaneOn(int paneId, bool on);
    void selectPane(int paneId);
    int largeButtons() const;
    ShortcutBar *bar() const { return m_bar; }
    // The options pop-up; `choose` picks its entry (tests), else it is shown.
    QMenu *buildOptionsMenu();
    void runOptionsCommand(int command);

signals:
    // Tells the log window whether its side panels show at shutdown.
    void setFolderShows(bool shows);
    // The owner of the panels unloads them (their unsaved work first); what
    // is left goes with the bar.
    void unloadPanels();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Globals &m_g;
    LogViewState &m_logView;
    std::function<QWidget *(const QString &)> m_createPanel;
    ShortcutBar *m_bar;
    QMap<int, QPointer<QWidget>> m_panels;
};

} // namespace velorin
