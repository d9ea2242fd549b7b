#pragma once

#include "main/core/hookmembers.h"
#include "main/website/livesite.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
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
}

namespace velorin::website {

class SiteClient;
class WebPane;
struct SiteAccess;

// What the station web site window needs of the program around it.
struct LiveLinks
{
    // The web server's live list (Nimbrel).
    std::function<void(bool on)> setLiveOnline;
    std::function<void(int count)> resetFlashCount;
    std::function<void()> getChatUsers;
    // The station web site: what its requests use; the desktop's browser.
    std::function<SiteAccess()> siteAccess;
    std::function<void(const QString &address)> openWeb;
    // The radio (Sync My Radio) and the spot command (Ctrl+S, 10 Hz units).
    RadioSyncPorts radio;
    std::function<void(qint32 frequency)> sendSpot;
    // The capture mail: the callbook's address of a call (it comes through
    // `found`, later when the callbook is on the web), an input box (nothing
    // when cancelled), the mail client ("ok" or the error) and a message box
    // with its title.
    std::function<void(const QString &call, std::function<void(const QString &address)> found)>
        emailAddress;
    std::function<std::optional<QString>(const QString &prompt, const QString &text)> askText;
    std::function<void(const QString &to, const QString &subject, const QString &body,
                       const QString &attachment, std::function<void(const QString &)> done)>
        sendMail;
    std::function<void(const QString &text, const QString &title)> message;
    // The site note dialog: the note typed, empty on Cancel.
    std::function<QString()> askNote;
    // The maker's chat host (plain http).
    QString chatHost;
    using Members = MemberList<&LiveLinks::setLiveOnline, &LiveLinks::resetFlashCount,
                               &LiveLinks::getChatUsers, &LiveLinks::siteAccess,
                               &LiveLinks::openWeb, &LiveLinks::radio, &LiveLinks::sendSpot,
                               &LiveLinks::emailAddress, &LiveLinks::askText, &LiveLinks::sendMail,
                               &LiveLinks::message, &LiveLinks::askNote, &LiveLinks::chatHost>;
};

// "VelorinLive!": the station web site service's pages of a watched
// station, the stations live on the service, Sync My Radio, the site note
// and the capture mail. One class for both builds: inside the main window
// (Form20) and outside it (Form45).
class Form20 : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        bool outside = false; // the free twin Form45
    };

    Form20(Globals &g, LiveLinks links, Options options, QWidget *parent = nullptr);
    ~Form20() override;

    // The command bar's ids 1021 to 1030; false for other ids.
    bool execute(int id);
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
    void buildBar();
    void load();
    void layoutPanes();
    void viewChoice(const QString &name);
    void refreshChecks();
    void BuildLiveUserTree();
    void nodeClicked(QTreeWidgetItem *item);
    void followFlash(const QString &answer);
    void say(const QString &text);
    void busy(bool on);
    void navigate(const QString &address);
    void saveWindowKey(const QRect &frame);
    void paneLoaded();
    QString host() const;
    QWidget *frame();

    Globals &m_g;
    LiveLinks m_l;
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
    bool m_placed = false;
    bool m_keySaved = false;
    QRect m_lastFrame;
    int m_busy = 0;
};

} // namespace velorin::website
