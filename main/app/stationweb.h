#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>
#include <functional>
#include <memory>

#include "main/app/stationwindow.h"
#include "main/app/wiringfwd.h"
#include "main/website/stationweb/liveflash.h"
#include "main/website/stationweb/sitetexts.h"
#include "main/website/stationweb/webtransfers.h"

class QWidget;

namespace velorin::recorder {
class ClipRecorder;
class ClipConversion;
class ClipPlayer;
} // namespace velorin::recorder

namespace velorin::website {
class SiteClient;
struct SiteAccess;
} // namespace velorin::website

namespace velorin::stationweb {
struct ClipPublication;
}

namespace velorin {

struct NetLogRecord;

// The desktop as the station services use it: message and input boxes, the
// mail client and the screen.
class StationDesk
{
public:
    virtual ~StationDesk() = default;
    // A message box with a title of its own.
    virtual int box(const QString &title, const QString &text, int icon, int buttons) = 0;
    virtual QString inputBox(const QString &prompt) = 0;
    // Hands a mail to the mail client off the window thread; `done` hears
    // "ok" or the error.
    virtual void sendMail(const QString &to, const QString &subject, const QString &body,
                          const QString &attachment, std::function<void(const QString &)> done) = 0;
    virtual QPixmap grab(bool wholeScreen) = 0;
};

// The main window's station services: the servers' and the callsign
// control's events, spot clean-up, the clip recorder and its clips, the
// station web site's posts and transfers, screen capture, help and web
// commands and the version check. A child of the main window.
class StationWeb : public QObject
{
    Q_OBJECT
public:
    StationWeb(std::unique_ptr<StationWindow> window, StationServices &services, Globals &g);
    ~StationWeb() override;

    // The commands of the station services; true when handled.
    bool command(int id);

    void CleanUpSpots();
    void CreateRecorder();
    void CheckNewVersion(bool quietWhenCurrent);
    void SendFlash();
    // The closing's flash (QRT), sent whatever the hold: no later tick
    // would send it. True when a record went to the web server: `sent` then
    // runs in a turn of its own once the server has sent it, or after a
    // short bound; false when none went, and `sent` never runs.
    bool SendClosingFlash(std::function<void()> sent);
    void SendOrlimb();
    void ShowPropagation();
    void PutNetLog(const NetLogRecord &record);
    // Opens an http or https address in the desktop's browser.
    void OpenWeb(const QString &where);
    // Publishes the clip (or the stream piece) on the site, off the window
    // thread.
    void SaveAudioToWeb(const QString &description);
    void UploadAudioStream();
    // One field of the station's account on the site ("Smeter" from the
    // phone link's fast timer).
    void UpdateOrlimbField(const QString &field, const QString &data);
    // The site's clip count for a call; `done` hears it.
    void GetClips(const QString &call, std::function<void(qint32)> done);
    // Takes the picture and mails it (1044 the main window, 1045 the screen).
    void captureAndMail(bool wholeScreen);
    // The site requests under way are abandoned (the program is closing).
    void stopSiteTransfers();
    // Closing: the recording's one-second cycle stops once the windows have
    // closed, the recording itself only when the closing goes on past the
    // exit backup, so a refused or cancelled close leaves it running.
    void windowsClosed();
    void closingDecided();

    // The packet-node server's events (25.109, 25.110).
    void bindPacketNode();
    // The web server's events.
    void bindWebServer();
    // The callsign control's events (after each InitPellum).
    void bindCallsignControl();
    // The TNC answered on its port (its last word on the connection).

    // Seams the tests replace: the running version, the maker's site, the
    // desktop (replaceDesk gives back the one it replaced).
    stationweb::Version runningVersion{0, 0, 0};
    QString makerHost;
    StationDesk &desk() { return *m_desk; }
    std::unique_ptr<StationDesk> replaceDesk(std::unique_ptr<StationDesk> desk);

    stationweb::StationSite &site() { return *m_site; }
    recorder::ClipRecorder *clipRecorder() const { return m_recorder; }
    recorder::ClipConversion *clipConversion() const { return m_conversion; }
    stationweb::FlashMemory &flashMemory() { return m_flash; }
    QString audioFolder() const;
    stationweb::SiteAccount account() const;
    // What the station web site's requests use now (host, calls, the
    // installation id, the FTP account).
    website::SiteAccess siteAccess() const;
    // The main window's site client; its access follows the settings.
    website::SiteClient &siteClient();
    QString lastSunData() const { return m_lastSunData; }

    // What the live status flash carries of the station at this moment.
    stationweb::FlashInputs flashInputs() const;
    // The flash of `in` to the web server; false when none went to it.
    bool postFlash(const stationweb::FlashInputs &in);

signals:
    // The clip recorder began or ended a recording.
    void recordingChanged(bool recording);
    // A publication on the site has ended (tests wait for it).
    void clipPublished(const QString &announcement);
    void transfersDone();
    void propagationShown(const QString &caption);
    // The site acknowledged an S-meter upload.
    void meterUploadAcknowledged();
    // The callsign control finished a look-up; found tells a good one.
    void callDataArrived(bool found);

private:
    // The clip's upload and announcement, off the window thread.
    void publishClip(stationweb::ClipPublication p);
    void helpCommand(int id);
    void versionAnswer(const QString &url, bool quietWhenCurrent, const QString &body,
                       bool retried);
    bool helpMissing();
    void trackData(const QString &path);

    const std::unique_ptr<StationWindow> m_window;
    StationWindow &m_w = *m_window;
    StationServices &m_s;
    Globals &m_g;
    std::unique_ptr<StationDesk> m_desk;
    stationweb::StationSite *m_site;
    website::SiteClient *m_siteClient = nullptr;
    recorder::ClipRecorder *m_recorder = nullptr;
    recorder::ClipConversion *m_conversion = nullptr;
    std::unique_ptr<recorder::ClipPlayer> m_player;
    stationweb::FlashMemory m_flash;
    stationweb::PacketNodeWatch m_node;
    QString m_lastSunData;
    mutable QString m_modeAsked, m_modeForLog;
    QObject *m_webBound = nullptr;
    QObject *m_tncBound = nullptr;
    QObject *m_boundPellum = nullptr;
    int m_uploadsRunning = 0;
};

// The Audio Description window (modal); its result is the clip's description
// ("call|text|credit", empty when cancelled).
QString AskAudioDescription(QWidget *owner, Globals &g);

} // namespace velorin
