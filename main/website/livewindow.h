#pragma once

#include "main/core/widgets/commandtable.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/website/livesite.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTextBrowser;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace velorin {
struct Globals;
class InternetState;
} // namespace velorin

namespace velorin::website {

class SiteClient;
class WebPane;
struct SiteAccess;

// What the station web site window needs of the program around it.
class LiveLinks
{
public:
    virtual ~LiveLinks() = default;
    // The web server's live list (Nimbrel).
    virtual void setLiveOnline(bool on) = 0;
    // False when the web server is not there to take it.
    virtual bool resetFlashCount(int count) = 0;
    virtual void getChatUsers() = 0;
    // The station web site: what its requests use; the desktop's browser.
    virtual SiteAccess siteAccess() = 0;
    virtual void openWeb(const QString &address) = 0;
    // The radio (Sync My Radio) and the spot command (Ctrl+S, 10 Hz units).
    virtual RadioSyncPorts &radio() = 0;
    virtual void sendSpot(qint32 frequency) = 0;
    // The capture mail: the callbook's address of a call (it comes through
    // `found`, later when the callbook is on the web), an input box (nothing
    // when cancelled), the mail client ("ok" or the error) and a message box
    // with its title.
    virtual void emailAddress(const QString &call,
                              std::function<void(const QString &address)> found) = 0;
    virtual std::optional<QString> askText(const QString &prompt, const QString &text) = 0;
    virtual void sendMail(const QString &to, const QString &subject, const QString &body,
                          const QString &attachment, std::function<void(const QString &)> done) = 0;
    virtual void message(const QString &text, const QString &title) = 0;
    // The site note dialog: the note typed, empty on Cancel.
    virtual QString askNote() = 0;
    // The maker's chat host (plain http).
    virtual QString chatHost() = 0;
    // The status the live site shows, set by the status tools.
    virtual InternetState &internet() = 0;
};

// "VelorinLive!": the station web site service's pages of a watched
// station, the stations live on the service, Sync My Radio, the site note
// and the capture mail. One class for both builds: inside the main window
// (Form20) and outside it (Form45).
class Form20 : public QWidget, public CommandDispatch
{
    Q_OBJECT
public:
    struct Options
    {
        bool outside = false; // the free twin Form45
    };

    Form20(Globals &g, std::unique_ptr<LiveLinks> links, Options options,
           QWidget *parent = nullptr);
    ~Form20() override;

    // The command bar's ids 1021 to 1030; false for other ids.
    bool execute(int id);
    bool knowsCommand(int id) const override { return m_commandTable.routes(id); }
    // A command or tool by its tool name ("tbRefresh", "puStatus", "tbCQ").
    QAction *tool(const QString &name) const;
    // The View pop-up (its opening reads the pane's address).
    QMenu *viewPopup() const { return m_viewPopup; }

    void LoadLivePage();
    void SyncMyRadio();
    void SiteNote();
    void EmailScreenCapture();
    // Each activation: the live list at the next tick, and the page.
    void activate();

    // The web server's events.
    void cmnWeb_WebLiveDir(const QString &DirData);
    void cmnWeb_ChatUserList(const QString &List);

    QString WatchedCall() const { return m_watchedCall; }
    QString sessionId() const { return LiveSessionIdText(m_sessionId); }
    // The address the pane was last sent to (empty: blank).
    QString requestedPage() const { return m_requested; }
    QWidget *pagePane() const { return m_page; }
    QTreeWidget *liveTree() const { return TreeView3; }
    QString statusText() const;
    QString sNote;

signals:
    // A step that waited for the site has ended (tests wait for these).
    void radioSynced();
    void captureDone();
    void noteSent(const QString &answer);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The capture mail once the callbook has answered for its recipient.
    void mailScreenCapture(const QString &file, QString to);
    bool m_capturing = false; // a capture mail (or its recipient's look-up) is out
    bool m_syncing = false;   // a Sync My Radio request is out
    void buildBar();
    void routeCommands();
    CommandTable m_commandTable;
    void load();
    void showChatPane();
    void layoutPanes();
    void viewChoice(const QString &name);
    void refreshChecks();
    void BuildLiveUserTree();
    void nodeClicked(QTreeWidgetItem *item);
    void followFlash(const QString &call, const QString &answer);
    void say(const QString &text);
    void busy(bool on);
    void navigate(const QString &address);
    void paneLoaded();
    QString host() const;
    QWidget *frame();

    Globals &m_g;
    const std::unique_ptr<LiveLinks> m_l;
    Options m_o;
    SiteClient *m_client;
    QMenuBar *CommandBars1;
    QMenu *m_viewPopup;
    QActionGroup *m_statusTools;
    WebPane *m_pane;
    QWidget *m_page;
    QTextBrowser *WebBrowser2;
    QTreeWidget *TreeView3;
    QStatusBar *StatusBar1;
    QLabel *m_status;
    QTimer *Timer1;
    QString m_watchedCall;
    double m_sessionId = 0;
    QString m_requested;
    QStringList m_liveUsers;
    QString m_chatUsers;
    bool m_usersListed = false;
    bool m_buildingTree = false; // the tree's own selection is no choice
    bool m_placed = false;
    int m_busy = 0;
};

} // namespace velorin::website
