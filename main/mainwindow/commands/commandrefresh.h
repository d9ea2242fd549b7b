#pragma once

#include <QHash>
#include <QObject>
#include <memory>
#include <optional>

#include "main/mainwindow/commands/commandstate.h"

class QAction;
class QMenu;

namespace velorin {

struct Globals;
class CommandBars;
class InternetState;
class RigRequests;

// What the refresh asks of the servers and the frame.
class CommandStateLinks
{
public:
    virtual ~CommandStateLinks() = default;
    virtual std::optional<bool> usingSliceB() = 0;
    virtual QString playerState() = 0;
    virtual bool ptt() = 0;
    virtual bool voipLineUp() = 0;
    virtual bool dxAtlasReady() = 0;
    virtual QString activeForm() = 0;
    virtual QString activeCaption() = 0;
    virtual bool iconsToArrange() = 0;
    virtual bool subWindowsShown() = 0;
    // Where the mode-tracking control's mode hold goes.
    virtual RigRequests &rigRequests() = 0;
};

// Keeps the bars' controls in step with the program: on the main tick and
// before a menu opens. The radio server is asked about slice B once per
// refresh.
class CommandStateRefresh : public QObject
{
    Q_OBJECT

public:
    CommandStateRefresh(Globals &g, const InternetState &internet, CommandBars &bars,
                        std::unique_ptr<CommandStateLinks> links, QObject *parent = nullptr);

    // Refreshes the controls of the bars the operator can reach without
    // opening a menu (on a bar that shows, in an open menu, behind a key),
    // or those of one menu as it opens.
    void refresh();
    void refreshMenu(QMenu *menu);
    // How often the server was asked (one per refresh).
    int sliceBQuestions() const { return m_questions; }

private:
    CommandStateInputs inputs();
    void refreshActions(const QList<QAction *> &actions);
    void apply(QAction *action, const CommandStateInputs &in);

    // What the refresh keeps of an action beside it: its command id, read
    // once, and the state its rule gave it while hidden. Dynamic properties
    // are looked up by name on every read, and the refresh reads all the
    // bars' actions on the main tick.
    struct Kept
    {
        int id = 0;
        std::optional<bool> given;
        // The text last read and its caption and shortcut parts: split
        // again only when it changed.
        QString text, caption, shortcut;
        // The text is caption and shortcut as they are put together again.
        bool whole = true;
    };
    Kept &kept(QAction *action);
    // The actions reachable now, worked out again only after something that
    // may change it: a bar shown or hidden, a menu opened, an action changed
    // (its keys, its visibility), the bars' actions added to. At rest the
    // tick then touches the few reachable actions, not all of them.
    const QList<QAction *> &reachable();
    void watch(const QList<QAction *> &actions);

    Globals &m_g;
    const InternetState &m_internet;
    CommandBars &m_bars;
    std::unique_ptr<CommandStateLinks> m_links;
    int m_questions = 0;
    QHash<const QAction *, Kept> m_kept;
    QList<QAction *> m_watched;
    QList<QAction *> m_reachable;
    bool m_reachableStale = true;
};

} // namespace velorin
