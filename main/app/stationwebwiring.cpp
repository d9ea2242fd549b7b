/*
 * Joins the main window and StationWeb through two adapters, one for each direction.
 * FrameStationWindow turns what StationWeb asks of its window into calls on MDIForm1, while
 * SiteLinks turns the window's web hooks into calls on StationWeb. WireStationWeb creates both,
 * then connects the signals for recording, closing and server start-up. It also wraps the
 * live-status hook already in place, so that hook has to be set before this runs.
 */
#include "main/app/stationwebwiring.h"

#include "main/app/stationservices.h"
#include "main/core/tracelog.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"
#include "main/modes/psk/pskwindows.h"
#include "main/website/socialpost.h"

#include <QPointer>
#include <QStatusBar>

namespace velorin {

namespace {

// Holds only a reference to the main window, while StationWeb owns this object through a
// unique_ptr. The window must therefore outlive every call made through it.
class FrameStationWindow final : public StationWindow
{
public:
    explicit FrameStationWindow(MDIForm1 &w) : m_w(w) {}

    QMainWindow &frame() override { return m_w; }
    bool activated() const override { return m_w.firstActivationDone(); }
    void closeSplash() override { m_w.CloseSplash(); }
    int messageBox(const QString &text, int icon, int buttons) override
    {
        return m_w.messageBox(text, icon, buttons);
    }
    void notice(const QString &text, int icon) override
    {
        // The box function is optional: while none is set, the notice is dropped without a trace.
        if (m_w.noticeBox)
            m_w.noticeBox(text, icon);
    }
    void speakDialog(const QString &text, bool escapeToClose, bool okToAccept) override
    {
        // Unlike the notice box, the speech hook is used without a check, so it must be set before
        // the first dialog is spoken.
        m_w.hooks.speech->speakDialog(text, escapeToClose, okToAccept);
    }

    InternetState &internet() override { return m_w.internet(); }
    MainStatusBar &statusPanes() override { return m_w.statusPanes(); }
    PanelStatusBar &sbStatusBar() override { return m_w.sbStatusBar(); }
    QAction *command(int id) override { return m_w.commandBars().action(id); }
    void setPropagationText(const QString &caption) override
    {
        m_w.commandBars().setPropagationText(caption);
    }
    // As the window's own command opens it (the list manager's 1150).
    void openWindow(const QString &name) override { m_w.opener().openFocused(name); }
    std::optional<QString> pskWindowMode() const override
    {
        // Looked up afresh on each call, so the answer follows the window as it opens and closes.
        // An empty optional means no PSK window is loaded, which differs from a loaded one whose
        // mode is an empty string.
        if (const auto *psk = modes::psk::LoadedPskWindow(m_w.opener()))
            return psk->sCurrentRTTYMode;
        return std::nullopt;
    }

    QMediaPlayer *mainPlayer() override { return m_w.mainPlayer(); }
    void stopVoiceMessage() override { m_w.stopVoiceMessage(); }

    QString helpFolder() const override { return m_w.helpFolder(); }
    void contextHelp(bool force) override { m_w.ShowContextHelp(force); }
    void showHelpTopic(const QString &topic) override { m_w.showHelpTopic(topic); }
    bool openUrl(const QUrl &url) override { return m_w.openUrl(url); }
    bool openPage(const QUrl &url) override { return m_w.openPage(url); }
    bool startProgram(const QString &path) override { return m_w.startProgram(path); }

    bool remoteStation() const override { return m_w.tick().s.bRemote; }
    void dialUpDone() override { m_w.tick().dialUpDone(); }
    void packetNodeAnswered() override { m_w.tick().packetNodeAnswered(); }

private:
    MDIForm1 &m_w;
};

// What the station web does for the main window; a post that fails
// says so on the status line, never in a box.
class SiteLinks final : public StationWebLinks
{
public:
    SiteLinks(StationWeb &web, MDIForm1 &window, Globals &g)
        : m_web(web), m_w(window), m_poster(new website::SocialPoster(g, &web))
    {}
    void cleanUpSpots() override { m_web.CleanUpSpots(); }
    void createRecorder() override { m_web.CreateRecorder(); }
    // True asks for the quiet form of the check, with no word when the running version is current.
    void checkNewVersion() override { m_web.CheckNewVersion(true); }
    void sendFlash() override { m_web.SendFlash(); }
    bool sendClosingFlash(std::function<void()> sent) override
    {
        return m_web.SendClosingFlash(std::move(sent));
    }
    void sendOrlimb() override { m_web.SendOrlimb(); }
    void updatePropagationText() override { m_web.ShowPropagation(); }
    void putNetLog(const NetLogRecord &record) override { m_web.PutNetLog(record); }
    void putTwitter(const QString &text, std::function<void(const QString &)> done) override
    {
        // The answer can arrive after the main window is gone, so the window is held by a QPointer
        // and tested before its status line is used. `done` is copied into the callback to live as
        // long as the post.
        m_poster->post(text, [w = QPointer<MDIForm1>(&m_w), done](const QString &error) {
            // An empty error means success. An error "timeout" is traced as "Twitter post:
            // timeout" and stays on the status line for 15 seconds.
            if (!error.isEmpty()) {
                DebugTrace(QStringLiteral("Twitter post: ") + error);
                if (w)
                    w->statusBar()->showMessage(QStringLiteral("Twitter post failed: ") + error,
                                                15000);
            }
            // Runs after success and failure alike; the test is needed because calling an empty
            // std::function throws.
            if (done)
                done(error);
        });
    }
    bool stationCommand(int id) override { return m_web.command(id); }

private:
    StationWeb &m_web;
    MDIForm1 &m_w;
    website::SocialPoster *m_poster;
};

} // namespace

StationWeb &WireStationWeb(MDIForm1 &window, StationServices &services, Globals &g)
{
    auto *web = new StationWeb(std::make_unique<FrameStationWindow>(window), services, g);
    QObject::connect(web, &StationWeb::recordingChanged, &window, &MDIForm1::setRecorderRecording);
    QObject::connect(&window, &MDIForm1::closingWindowsClosed, web, &StationWeb::windowsClosed);
    QObject::connect(&window, &MDIForm1::closingDecided, web, &StationWeb::closingDecided);
    StartupHooks &h = window.hooks;
    // The links keep plain references to `web` and the window, so this hook must not be called
    // once either is destroyed.
    h.web = std::make_unique<SiteLinks>(*web, window, g);
    // Closing: the site's transfers are abandoned with the others.
    QObject::connect(&services, &StationServices::webWorkStopped, web,
                     &StationWeb::stopSiteTransfers);
    // The servers' and the control's events bind once they exist.
    QObject::connect(&services, &StationServices::packetNodeStarted, web,
                     &StationWeb::bindPacketNode);
    // Qt does not replay signals: a start announced before these connections exist would leave its
    // events unbound.
    QObject::connect(&services, &StationServices::greetingServers, web, &StationWeb::bindWebServer);
    QObject::connect(&services, &StationServices::callsignControlStarted, web,
                     &StationWeb::bindCallsignControl);
    // `base` copies the earlier hook before the assignment replaces it, so the new one can still
    // pass the call on. With `live` true, g.Live is switched on first and the earlier hook then
    // sees the new state. Assigning the hook again later without such chaining would lose the
    // g.Live switch.
    h.setLiveStatus = [&g, base = h.setLiveStatus](bool live) {
        g.Live.switchOn(live);
        if (base)
            base(live);
    };
    return *web;
}

} // namespace velorin
