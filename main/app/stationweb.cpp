/*
 * Joins the main window to the station's web side: menu commands, live flashes to the site,
 * recorded clips, help pages, version checks and mailed screen pictures. StationWeb reads its
 * state afresh from Globals and the services, while small adapter classes let the recorder, the
 * player and the mail code reach the window without knowing it. Flashes go flashInputs(), then
 * PlanFlash with the kept m_flash, then the web server proxy; clips go from the recorder through
 * the conversion and SaveAudioToWeb to publishClip, which works off the window's thread. Recording
 * and playing commands do nothing useful until CreateRecorder() has run, and the bind methods may
 * be called again whenever a server or control may have changed. Transfers off the thread are
 * counted in m_uploadsRunning, and transfersDone is emitted when that count returns to 0.
 */
#include "main/app/stationweb.h"

#include "calldata/lookup/pellumcontrol.h"
#include "dunmereproxy.h"
#include "main/app/stationservices.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/core/mailclient.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/timezones.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/programmessage.h"
#include "main/logbook/modetable.h"
#include "main/logbook/netlogrecord.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/help/helpsearch.h"
#include "main/mainwindow/panelstatusbar.h"
#include "main/mainwindow/recorder/clipconversion.h"
#include "main/mainwindow/recorder/cliprecorder.h"
#include "main/mainwindow/statusbar.h"
#include "main/mainwindow/windowhelpers.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/rigdesk.h"
#include "main/radio/webconnector.h"
#include "main/spots/cleanupspots.h"
#include "main/website/audiodescription.h"
#include "main/website/siteclient.h"
#include "main/website/socialpost.h"
#include "main/website/stationweb/clippublisher.h"
#include "main/website/stationweb/screencapture.h"
#include "nimbrelproxy.h"
#include "platform/httpclient.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLocale>
#include <QMainWindow>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <utility>

namespace velorin {

using namespace stationweb;

namespace {

// The web server's work tick comes once a second; the site answers well
// within the rest.
constexpr int ClosingFlashWaitMs = 2500;

// Without a settings store the default is returned, so callers need no null test of their own.
QString Setting(const Globals &g, const char *key, const QString &def = {})
{
    return g.Settings ? StoredSetting(*g.Settings, QLatin1String(key), def) : def;
}

} // namespace

namespace {

// The main tick's UTC date and time and the current radio's band and mode.
class StationDescrClock final : public website::AudioDescrClock
{
public:
    explicit StationDescrClock(const Globals &g) : m_g(g) {}
    website::AudioDescrMoment now() const override
    {
        // Read through the reference at each call, so an open dialog that asks again gets the
        // present time, band and mode and not those of its opening.
        return {m_g.UtcDateText, m_g.UtcTimeText, m_g.Rig().sBand, m_g.Rig().sMode};
    }

private:
    const Globals &m_g;
};

} // namespace

// Collects the facts first, as the dialog takes them in its constructor, then runs the dialog
// modally and returns the text it ends with. The owner is the window the dialog belongs to.
QString AskAudioDescription(QWidget *owner, Globals &g)
{
    auto clock = std::make_unique<StationDescrClock>(g);
    website::AudioDescrFacts f;
    // Assigns just the base part of the facts. The clock is used here before it is moved into the
    // dialog, so the first moment and the later ones come from the same source.
    static_cast<website::AudioDescrMoment &>(f) = clock->now();
    website::FillLastContact(f, g.Log.path());
    // The call kept while no contact is entered, not one waiting for the log window.
    f.focusCall = g.focus().call();
    f.accountCall = g.MyCall;
    // Read as a number, so "0.0" written by hand clears the box as "0" does.
    const QString timeDate = QStringLiteral("DescrTimeDate");
    // With no settings store the box starts ticked, the same as when the key has never been
    // written.
    f.includeTimeDate = !g.Settings || StoredFlag(*g.Settings, timeDate, true);
    website::vlAudioDescr dialog(f, owner, std::move(clock));
    // The handler may hold g by reference because the dialog is local: the connection ends with
    // it, before this function returns.
    QObject::connect(&dialog, &website::vlAudioDescr::saveTimeDate, [&g, timeDate](bool on) {
        if (g.Settings)
            StoreSetting(*g.Settings, timeDate, on ? 1 : 0);
    });
    dialog.exec();
    return dialog.result();
}

namespace {

// The live status of each command.
int LiveStatusOf(int id)
{
    switch (id) {
    case CommandId::LiveAuto:
        return 0;
    case CommandId::LiveListen:
        return 1;
    case CommandId::LiveUseFocus:
        return 2;
    case CommandId::LiveCQ:
        return 3;
    case CommandId::LiveQSO:
        return 4;
    case CommandId::LiveQRX:
        return 5;
    case CommandId::LiveQRT:
        return 7;
    case CommandId::LiveList:
        return 10;
    default:
        // A negative value tells command() that the id is no live command; 0 cannot serve for
        // that, since it is the status of LiveAuto.
        return -1;
    }
}

// The main window's desktop: its boxes over the splash, the mail client of
// the settings and the window's screen.
class WindowDesk final : public StationDesk
{
public:
    WindowDesk(StationWindow &window, Globals &g, QObject &context)
        : m_w(window), m_g(g), m_context(context)
    {}

    // The splash is closed before the box opens, or it could cover the question the user has to
    // answer. The return value is the pressed button as a number.
    int box(const QString &title, const QString &text, int icon, int buttons) override
    {
        m_w.closeSplash();
        return ShowTitledMessage(&m_w.frame(), QMessageBox::Icon(icon), title, text,
                                 QMessageBox::StandardButtons(buttons));
    }
    // A cancelled prompt gives an empty string, the same as an empty entry, so callers cannot tell
    // the two apart.
    QString inputBox(const QString &prompt) override
    {
        return QInputDialog::getText(&m_w.frame(), QStringLiteral("Velorin"), prompt);
    }
    void sendMail(const QString &to, const QString &subject, const QString &body,
                  const QString &attachment, std::function<void(const QString &)> done) override
    {
        // The settings and the message are gathered before the work is handed over, and the work
        // captures them by value. It therefore touches neither Globals nor the caller's strings,
        // which may be gone by the time the mail is sent.
        const MailSettings settings = MailSettingsFromStore(m_g.MailHost, m_g.MailMyAddress);
        const MailMessage m{to, subject, body, attachment};
        RunOffWindowThread(
            &m_context, [settings, m] { return QVariant(MailClient(settings).send(m)); },
            [done](const QVariant &answer) {
                // A failure is traced before the caller hears of it, so the trace is written
                // whatever done does with the answer.
                TraceMailFailure(answer.toString());
                done(answer.toString());
            });
    }
    QPixmap grab(bool wholeScreen) override
    {
        QMainWindow &frame = m_w.frame();
        // A window that has no screen yet falls back to the primary one. With no screen at all the
        // picture is null, which captureAndMail() tests for.
        QScreen *screen = frame.screen() ? frame.screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return QPixmap();
        return wholeScreen ? screen->grabWindow(0) : screen->grabWindow(frame.winId());
    }

private:
    StationWindow &m_w;
    Globals &m_g;
    QObject &m_context; // the mail's answer comes while it lives
};

} // namespace

// The frame becomes the QObject parent. The base is initialized before the members, so window
// still holds its object when frame() is read and is moved into m_window only afterwards. The desk
// gets this object as context for its mail answers.
StationWeb::StationWeb(std::unique_ptr<StationWindow> window, StationServices &services, Globals &g)
    : QObject(&window->frame()), m_window(std::move(window)), m_s(services), m_g(g),
      m_desk(std::make_unique<WindowDesk>(m_w, g, *this)), m_site(new StationSite(this))
{
    setObjectName(QStringLiteral("StationWeb"));
    makerHost = Setting(g, "MakerSiteHost", QStringLiteral("www.quorvane.com"));
    // A version text that does not parse leaves runningVersion at its initial value;
    // versionAnswer() compares the published version with it.
    if (const std::optional<Version> v = ParseVersion(g.VersionText))
        runningVersion = *v;
    g.Live.switchOn(g.VelorinLive);
}

// Defined in this file, where the types owned through unique_ptr are complete, as deleting them
// requires.
StationWeb::~StationWeb() = default;

// Ownership goes both ways: the new desk is kept here and the former one is handed back, so a
// caller can restore it later. Null is not accepted, because the desk is used without a test
// elsewhere.
std::unique_ptr<StationDesk> StationWeb::replaceDesk(std::unique_ptr<StationDesk> desk)
{
    Q_ASSERT(desk);
    return std::exchange(m_desk, std::move(desk));
}

// Reaches the requests made through m_site. The clip uploads run off the window's thread and are
// not stopped here; their end is told by transfersDone.
void StationWeb::stopSiteTransfers()
{
    m_site->abortTransfers();
}

// The one place that names the folder, so the recorder, the player and the uploads agree on where
// the clips are.
QString StationWeb::audioFolder() const
{
    return m_g.DataPath + QStringLiteral("/audio");
}

// Read from the settings at each call, so a changed account counts from the next transfer on. A
// transfer already running keeps the copy it was started with.
SiteAccount StationWeb::account() const
{
    // The site's host serves its FTP as well unless a host of its own is set.
    return {Setting(m_g, "LiveFtpHost", m_g.StationSiteHost), Setting(m_g, "LiveFtpUser"),
            Setting(m_g, "LiveFtpPassword")};
}

// Returns true when the id was dealt with here, even if there was nothing to do or the user was
// only told why not. False leaves the id to the caller.
bool StationWeb::command(int id)
{
    if (const int status = LiveStatusOf(id); status >= 0) {
        // This records the status and sends nothing itself; the next flash picks it up in
        // flashInputs(). LiveQRT, for example, stores 7.
        m_w.internet().setLiveStatus(qint16(status));
        if (id == CommandId::LiveList)
            m_w.openWindow(QStringLiteral("OpenListManager"));
        return true;
    }
    auto notConnected = [this] {
        m_w.messageBox(QStringLiteral("VelorinLive not connected."), QMessageBox::Warning,
                       QMessageBox::Ok);
    };
    switch (id) {
    case CommandId::CaptureWindow:
    case CommandId::CaptureScreen: {
        // The menu closes before the picture is taken.
        const bool whole = id == CommandId::CaptureScreen;
        // The flag is captured by value because the capture runs from the event loop, after this
        // method has returned. With this object as context the call is dropped if the object goes
        // first.
        QTimer::singleShot(0, this, [this, whole] { captureAndMail(whole); });
        return true;
    }
    case CommandId::RecordClip:
    case CommandId::RecordAuto: {
        // Not connected, the automatic mode is not entered: its clock would
        // record pieces and publish them behind the message.
        const bool connected = m_g.Live.enabled();
        // The argument asks for the automatic mode: RecordAuto while connected passes true,
        // RecordAuto while not connected passes false, and RecordClip passes false either way.
        m_g.Clips.startRecording(id == CommandId::RecordAuto && connected);
        if (!connected) {
            notConnected();
            return true;
        }
        // Timer2 is the automatic mode's clock, ticking every 1000 ms. The pieceCycle handler
        // treats a running clock as leave to go on, so it is started before the recorder.
        if (m_g.Clips.autoRecord() && m_recorder)
            m_recorder->Timer2()->start(1000);
        if (m_recorder)
            m_recorder->StartRecorder();
        return true;
    }
    case CommandId::StopAndSaveClip:
        // While recording, the showSeconds handler writes the elapsed seconds over this command's
        // text, so the caption has to be put back here.
        if (QAction *record = m_w.command(CommandId::RecordClip))
            record->setText(QStringLiteral("Record"));
        // The save comes before the automatic mode is ended, because SaveAudioToWeb() reads
        // autoRecord() to choose between a stream piece and a described clip. The other order
        // would change the answer for a save that reaches it from here.
        if (m_conversion)
            m_conversion->SaveAndUploadClip();
        m_g.Clips.stopAutoRecord();
        return true;
    case CommandId::PlayClip:
        if (m_player)
            m_player->PlayClip();
        return true;
    case CommandId::PlayClipToggle:
        // Swaps between the two clips by what was played last: after the alternate comes the main
        // one, otherwise the alternate.
        if (m_player)
            m_g.Clips.playedAlternate() ? m_player->PlayClip() : m_player->PlayClipAlternate();
        return true;
    case CommandId::StopClip:
        if (m_player)
            m_player->StopPlayback();
        return true;
    case CommandId::StopPlayer:
    case CommandId::StopVoicePlayer:
        m_w.stopVoiceMessage();
        return true;
    case CommandId::ContextHelp:
    case CommandId::HelpSearch:
    case CommandId::HelpIndex:
    case CommandId::TutorialMovie:
    case CommandId::MakerHomePage:
    case CommandId::VersionCheck:
    case CommandId::SiteForums:
    case CommandId::HelpContents:
    case CommandId::UserManual:
        helpCommand(id);
        return true;
    default:
        return false;
    }
}

// Returns true when there is no help folder, after telling the user, so callers simply skip their
// help action. A non-empty folder name is enough for false; its contents are not looked at.
bool StationWeb::helpMissing()
{
    if (!m_w.helpFolder().isEmpty())
        return false;
    const QString text = QStringLiteral(
        "Unable to display Help Contents. There is no Help associated with Velorin.");
    // Spoken before the box is shown, because the box returns only once it has been answered.
    m_w.speakDialog(text, true, false);
    // Titled with the main window's caption as it stands (it names the log).
    m_desk->box(m_w.frame().windowTitle(), text, QMessageBox::Information, QMessageBox::Ok);
    return true;
}

void StationWeb::helpCommand(int id)
{
    switch (id) {
    case CommandId::ContextHelp:
        m_w.contextHelp(false);
        break;
    case CommandId::HelpContents:
        if (!helpMissing())
            m_w.contextHelp(true);
        break;
    case CommandId::HelpIndex:
        if (!helpMissing())
            m_w.showHelpTopic(QString());
        break;
    case CommandId::HelpSearch:
        if (!helpMissing()) {
            // The signal is connected only when this call made the dialog. Connecting again to a
            // dialog that is shown a second time would open each chosen page twice.
            bool made = false;
            HelpSearchDialog *search = ShowHelpSearch(m_w.helpFolder(), &m_w.frame(), &made);
            if (made)
                connect(search, &HelpSearchDialog::open, this,
                        [this](const QUrl &url) { m_w.openUrl(url); });
        }
        break;
    case CommandId::TutorialMovie: {
        const QString movie =
            QCoreApplication::applicationDirPath() + QStringLiteral("/Help/Velorin Movie");
        // A missing file is not executable either, so one test covers both cases, and the message
        // names the path that was tried.
        if (QFileInfo(movie).isExecutable())
            m_w.startProgram(movie);
        else
            m_desk->box(QStringLiteral("Velorin"),
                        QStringLiteral("The tutorial movie is not installed.\n\n") +
                            QDir::toNativeSeparators(movie),
                        QMessageBox::Information, QMessageBox::Ok);
        break;
    }
    case CommandId::MakerHomePage:
        OpenWeb(QStringLiteral("https://") + makerHost);
        break;
    case CommandId::SiteForums:
        OpenWeb(QStringLiteral("https://") + m_g.StationSiteHost + QStringLiteral("/forums"));
        break;
    case CommandId::UserManual:
        OpenWeb(QStringLiteral("https://") + makerHost + QStringLiteral("/files/Velorin4Man.pdf"));
        break;
    case CommandId::VersionCheck:
        CheckNewVersion(false);
        break;
    default:
        break;
    }
}

// The address must parse strictly and carry http or https. A plain "page.html" has no scheme, so
// it is traced and not opened, and the user sees no message.
void StationWeb::OpenWeb(const QString &where)
{
    const QUrl url(where, QUrl::StrictMode);
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        DebugTrace(QStringLiteral("OpenWeb: not a web address: ") + where);
        return;
    }
    m_w.openPage(url);
}

// Returns at once; the verdict comes later through versionAnswer(). With quietWhenCurrent set, the
// user is told of a newer version and nothing else, which suits a check nobody asked for.
void StationWeb::CheckNewVersion(bool quietWhenCurrent)
{
    const QString url =
        QStringLiteral("https://") + makerHost + QStringLiteral("/files/version.txt");
    m_site->get(url, [this, url, quietWhenCurrent](const QString &body) {
        versionAnswer(url, quietWhenCurrent, body, false);
    });
}

void StationWeb::versionAnswer(const QString &url, bool quietWhenCurrent, const QString &body,
                               bool retried)
{
    const QString published = body.trimmed();
    // An empty answer is asked for once more. The retried flag ends the loop: a second empty
    // answer goes on to the comparison below.
    if (published.isEmpty() && !retried) {
        m_site->get(url, [this, url, quietWhenCurrent](const QString &again) {
            versionAnswer(url, quietWhenCurrent, again, true);
        });
        return;
    }
    // Speech goes first for the same reason as in helpMissing(): the box holds this method until
    // it is closed.
    auto say = [this](const QString &text) {
        m_w.speakDialog(text, true, false);
        m_desk->box(QStringLiteral("Velorin"), text, QMessageBox::Information, QMessageBox::Ok);
    };
    switch (CompareVersions(published, runningVersion)) {
    case VersionVerdict::Newer: {
        const QString text = QStringLiteral("New Velorin version ") + published +
                             QStringLiteral(" is available.  Download now?");
        m_w.speakDialog(text, true, true);
        // Only Ok leads to the download page; Cancel or closing the box changes nothing, and the
        // offer comes again at the next check.
        if (m_desk->box(QStringLiteral("Velorin"), text, QMessageBox::Question,
                        QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok)
            OpenWeb(QStringLiteral("https://") + makerHost + QStringLiteral("/vlldownloads.php"));
        break;
    }
    case VersionVerdict::Current:
        if (!quietWhenCurrent)
            say(QStringLiteral("You have the current version of Velorin."));
        break;
    case VersionVerdict::Unreleased:
        if (!quietWhenCurrent)
            say(QStringLiteral("You are using a Velorin version that hasn't been released."));
        break;
    case VersionVerdict::Unknown:
        DebugTrace(QStringLiteral("Version check: no version text from ") + url);
        if (!quietWhenCurrent)
            say(QStringLiteral("The published Velorin version could not be read. Please check "
                               "your internet connection."));
        break;
    }
}

// The age limit is measured against the present UTC time, so the clock in Globals is refreshed
// first and the same kind of time is passed on for the comparison.
void StationWeb::CleanUpSpots()
{
    UpdateUtcTime(m_g);
    spots::CleanUpLimits limits;
    // The setting is used as minutes here, despite its name. Values below 2 become 60: a setting
    // of 1 or 0 keeps an hour of spots, while 90 keeps 90 minutes.
    limits.maxAgeMinutes = m_g.MaxDaysRetain < 2 ? 60 : m_g.MaxDaysRetain;
    limits.minSpotsRetain = m_g.MinSpotsRetain;
    QString error;
    // A negative result means failure. It is traced and the user is not disturbed; the next
    // clean-up starts afresh.
    if (spots::CleanUpSpots(m_g.SpotListDb, limits,
                            spots::PresentLongTime(QDateTime::currentDateTimeUtc()), &error) < 0)
        DebugTrace(QStringLiteral("CleanUpSpots: ") + error);
}

// Takes one snapshot of the station for a flash, shared by SendFlash(), SendClosingFlash() and
// SendOrlimb(). Although const, it updates the remembered mode, m_modeAsked with m_modeForLog.
FlashInputs StationWeb::flashInputs() const
{
    FlashInputs in;
    in.myCall = m_g.MyCall;
    in.myName = m_g.MyName;
    in.myCity = m_g.MyCity;
    in.myState = m_g.MyState;
    in.rxFrequency = m_g.Rig().lFrequency;
    in.txFrequency = m_g.Rig().lSplitFrequency;
    in.splitOn = m_g.Rig().bSplitOn;
    in.radioMode = m_g.Rig().sMode;
    // An open digital window decides the mode sent: 1 gives RTTY and 2 the PSK window's own mode.
    // If that window reports none, flashMode keeps its initial value; with neither window open the
    // radio's mode is converted.
    if (m_g.DigitalMode->openWindow() == 1)
        in.flashMode = QStringLiteral("RTTY");
    else if (m_g.DigitalMode->openWindow() == 2) {
        // The PSK window's own mode ("PSK63", "QPSK31"), not the RTTY setting.
        if (const std::optional<QString> mode = m_w.pskWindowMode())
            in.flashMode = *mode;
    } else {
        // The band plan is asked only when the radio's mode changed.
        if (m_g.Rig().sMode != m_modeAsked) {
            // The two members belong together: m_modeAsked is the radio's mode as last seen and
            // m_modeForLog its converted form. Flashes that follow with the same mode reuse the
            // result without a database query.
            m_modeAsked = m_g.Rig().sMode;
            m_modeForLog = ConvertModeToLog(m_g.BandPlanDb, m_g.Rig().sMode);
        }
        in.flashMode = m_modeForLog;
    }
    in.focusCall = GetFocusCallSign(m_g);
    // With no radio service the live DX call and the rotor bearing keep their initial values.
    if (m_s.radio) {
        in.liveDxCall = m_s.radio->sLiveDXCall;
        in.rotorBearing = m_s.radio->iRotorBearing;
    }
    in.liveStatus = m_w.internet().liveStatus();
    in.rotorEnabled = m_g.Antennas.rotorEnabled();
    in.dxBearing = m_g.focus().bearingDegrees();
    // Before CreateRecorder() has run there is no recorder, and the answer is simply false.
    in.recording = m_recorder && m_recorder->RecordingNow();
    in.autoRecord = m_g.Clips.autoRecord();
    // Read at every flash: a contact edited, deleted or logged by any window,
    // or another logbook, shows at once.
    const QList<LatestContact> latest =
        m_g.IncludeLatestLogged ? ReadLatestContacts(m_g.Log.path()) : QList<LatestContact>();
    // At most four contacts are sent. A shorter logbook, or the latest contacts switched off,
    // leaves the remaining places as they were initialized.
    for (int i = 0; i < 4 && i < latest.size(); ++i) {
        const LatestContact &c = latest.at(i);
        // The C locale keeps the month name in English whatever the user's language. A start at
        // 14:32 on the fifth of March becomes "05 Mar 1432".
        in.contacts[size_t(i)] = {c.call,
                                  QLocale::c().toString(c.timeStart, QStringLiteral("dd MMM hhmm")),
                                  c.band, c.mode};
    }
    const QLocale c = QLocale::c();
    // The day has no leading zero, so day 5 of month 3 begins "5-Mar-". The month is held within 1
    // to 12, so a month of 0, before the clock is first set, gives Jan instead of an index outside
    // the names.
    in.utcDate = QString::number(m_g.UtcDay) + QLatin1Char('-') +
                 c.monthName(qBound(1, m_g.UtcMonth, 12), QLocale::ShortFormat) + QLatin1Char('-') +
                 QString::number(m_g.UtcYear);
    in.utcTime = m_g.UtcTimeText;
    in.utcOffset = QString::number(m_g.TimeZone.utcOffsetHours());
    in.antenna = m_g.Antennas.txAntennaDescription().isEmpty()
                     ? QStringLiteral("Not specified")
                     : m_g.Antennas.txAntennaDescription();
    // The name given to the radio is preferred; its model stands in when there is none.
    in.rig = m_g.Rig().sRigName.isEmpty() ? m_g.Rig().sRigModel : m_g.Rig().sRigName;
    in.version = m_g.VersionText;
    in.spotHold = m_g.SpotList->hold();
    return in;
}

void StationWeb::SendFlash()
{
    postFlash(flashInputs());
}

// True promises that sent will be called later, once, by the server's signal or by the timeout.
// False means that nothing was sent and sent will not be called, so the caller must go on by
// itself.
bool StationWeb::SendClosingFlash(std::function<void()> sent)
{
    FlashInputs in = flashInputs();
    // The closing record is planned as if the spot list were not on hold, whatever its present
    // state; only this copy is changed, not the list.
    in.spotHold = false;
    const std::shared_ptr<NimbrelProxy> web = WebServer(m_s);
    if (!web || !postFlash(in))
        return false;
    // The web server sends the record on its next work tick (3 when it
    // starts, 1 when it is done); its web work is stopped only after that,
    // or the record would be dropped unsent.
    auto *wait = new QObject(this);
    // The signal handler and the timer share this one function object. Whichever comes first
    // empties it, and the other then finds nothing to call.
    auto once = std::make_shared<std::function<void()>>(std::move(sent));
    auto finish = [this, wait, once] {
        if (!*once)
            return;
        // Deleting the wait object also removes the LiveStatus connection and the pending timer,
        // which both have it as context.
        wait->deleteLater();
        // Not from within the server's signal or the timer: the closing
        // goes on to the exit backup and its question.
        QMetaObject::invokeMethod(this, std::exchange(*once, {}), Qt::QueuedConnection);
    };
    // A 1 counts only after a 3 has been seen, because it may still belong to earlier work. In the
    // sequence 1, 3, 1 the first is ignored and the last one finishes the wait.
    auto started = std::make_shared<bool>(false);
    connect(web.get(), &NimbrelProxy::LiveStatus, wait, [started, finish](int status) {
        if (status == 3)
            *started = true;
        else if (status == 1 && *started)
            finish();
    });
    // Covers a server that never reports: after 2500 ms the closing goes on anyway, so the program
    // cannot hang on the site.
    QTimer::singleShot(ClosingFlashWaitMs, wait, finish);
    return true;
}

// True means that the record was handed to the web server, not that the site has it. A remote
// station and a station that is not live send nothing.
bool StationWeb::postFlash(const FlashInputs &in)
{
    if (m_w.remoteStation() || !m_g.Live.enabled())
        return false;
    // The trace names the status text the previous flash carried.
    const QString lastStatus = m_flash.statusText;
    // m_flash is the memory kept between flashes, and SendOrlimb() plans with the same one. An
    // empty result means that there is nothing to send this time.
    const std::optional<FlashRecord> r = PlanFlash(in, m_flash);
    if (!r)
        return false;
    // Traced before the server is fetched, so a line in the trace shows what was planned and is no
    // proof that it was sent.
    DebugTrace(r->dxbearing + QLatin1Char('|') + r->rotorbearing + QLatin1Char('|') +
               QString::number(r->rxfreq) + QLatin1Char('|') + r->mode + QLatin1Char('|') +
               lastStatus + QLatin1Char('|') + r->contacts.at(0).startText + QLatin1Char('|') +
               QString::number(m_w.internet().liveStatus()) + QLatin1Char('|') + r->record);
    const std::shared_ptr<NimbrelProxy> web = WebServer(m_s);
    if (!web)
        return false;
    const auto &k = r->contacts;
    // In each group of four the mode's place carries the start time and the
    // date's the band, as the site reads them.
    web->SendFlash(r->mycall, r->rxfreq, r->txfreq, r->mode, r->dxcall, r->spliton, r->dxbearing,
                   r->rotorbearing, r->rotorenabled, r->utcdate, r->utctime, r->myname, r->mycity,
                   r->mystate, k[0].call, k[0].startText, k[0].band, k[0].mode, k[1].call,
                   k[1].startText, k[1].band, k[1].mode, k[2].call, k[2].startText, k[2].band,
                   k[2].mode, k[3].call, k[3].startText, k[3].band, k[3].mode, r->utcoffset,
                   r->antenna, r->rig, r->version, r->record);
    return true;
}

void StationWeb::SendOrlimb()
{
    if (!m_g.Live.enabled())
        return;
    // Built from the same snapshot as a flash, with the product text made of the program's name
    // and version. An empty plan sends nothing.
    const std::optional<OrlimbRecord> r =
        PlanOrlimb(flashInputs(), QStringLiteral("Velorin ") + m_g.VersionText, m_flash);
    if (!r)
        return;
    if (const std::shared_ptr<NimbrelProxy> web = WebServer(m_s))
        web->SendOrlimb(r->mycall, r->rxfreq, r->mode, r->product);
}

void StationWeb::ShowPropagation()
{
    m_site->get(
        QStringLiteral("https://") + m_g.StationSiteHost + QStringLiteral("/programs/GetSun1.php"),
        [this](const QString &body) {
            // An empty or blank answer is shown as a time-out. The text goes through
            // PropagationCaption together with m_lastSunData, and the resulting caption is both
            // shown and emitted.
            const QString answer =
                body.trimmed().isEmpty() ? QStringLiteral("Connection Timed Out") : body.trimmed();
            const QString caption = PropagationCaption(m_lastSunData, answer);
            m_w.setPropagationText(caption);
            emit propagationShown(caption);
        });
}

void StationWeb::PutNetLog(const NetLogRecord &record)
{
    if (!m_g.Live.enabled() || !m_g.MirrorLog)
        return;
    NetLogContext c;
    c.myCall = m_g.MyCall;
    c.installationId = Setting(m_g, "InstallationId");
    c.logName = m_g.Log.logName();
    c.logAllCaps = m_g.LogAllCaps;
    c.myLatitude = m_g.MyLatitude.toString();
    c.myLongitude = m_g.MyLongitude.toString();
    // A tweet is asked for only when the call differs from the last one put to the net log, so
    // saving the same call twice in a row tweets once at most. The comparison must come before the
    // next line, which would make both sides equal.
    c.tweet = m_g.TwitterEnable && record.call != m_site->sLastNetLogCall;
    m_site->sLastNetLogCall = record.call;
    c.remote = m_w.remoteStation();
    m_site->PutNetLog(m_g.StationSiteHost, record, c);
}

namespace {

// The recorder's sound card and the main window's first activation.
class StationRecorderHost final : public recorder::ClipRecorderHost
{
public:
    StationRecorderHost(const StationWindow &w, const Globals &g) : m_w(w), m_g(g) {}
    // The input device is opened with the owner given by the recorder; when that fails, the reason
    // goes back through error.
    QIODevice *openInput(QObject *owner, QString *error) override
    {
        return recorder::OpenRecorderInput(m_g, owner, error);
    }
    bool setLevel(QIODevice &input, int percent) override
    {
        return recorder::SetRecordLevel(input, percent);
    }
    bool windowActivated() override { return m_w.activated(); }

private:
    const StationWindow &m_w;
    const Globals &m_g;
};

// The clip's questions in the main window's boxes and the outside editor.
class StationClipDialogs final : public recorder::ClipDialogs
{
public:
    StationClipDialogs(StationWindow &w, Globals &g) : m_w(w), m_g(g) {}
    // Anything but Yes counts as no, including closing the box.
    bool askYes(const QString &question) override
    {
        return m_w.messageBox(question, QMessageBox::Question,
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    QString askDescription() override { return AskAudioDescription(&m_w.frame(), m_g); }
    void tell(const QString &text) override
    {
        m_w.messageBox(text, QMessageBox::NoIcon, QMessageBox::Ok);
    }
    void runEditor(const QString &line, std::function<void()> finished) override
    {
        // When the program is not run, nobody else would call finished, so it is called here and
        // the clip's work goes on. An empty function is skipped.
        if (!RunProgramAndWait(line, 1, &m_w.frame(), finished) && finished)
            finished();
    }

private:
    StationWindow &m_w;
    Globals &m_g;
};

// A save's progress on panel 1 of the frame's own status bar.
class StationClipPanel final : public recorder::ClipProgressPanel
{
public:
    explicit StationClipPanel(StationWindow &w) : m_w(w) {}
    QString text() const override { return m_w.sbStatusBar().panelText(1); }
    void setText(const QString &text) override { m_w.sbStatusBar().setPanelText(1, text); }

private:
    StationWindow &m_w;
};

// The main player is made when a clip first plays.
class StationClipPlayerHost final : public recorder::ClipPlayerHost
{
public:
    explicit StationClipPlayerHost(StationWindow &w) : m_w(w) {}
    QMediaPlayer *player() override { return m_w.mainPlayer(); }
    void inform(const QString &text) override
    {
        m_w.messageBox(text, QMessageBox::Information, QMessageBox::Ok);
    }

private:
    StationWindow &m_w;
};

} // namespace

// Safe to call again: an existing recorder is kept, so the signals are never connected twice. The
// recorder is made first because the conversion holds a reference to it. Both are children of this
// object, while the player is held by a unique_ptr.
void StationWeb::CreateRecorder()
{
    if (m_recorder)
        return;
    m_recorder = new recorder::ClipRecorder(m_g, audioFolder(),
                                            std::make_unique<StationRecorderHost>(m_w, m_g), this);
    m_conversion = new recorder::ClipConversion(m_g, *m_recorder,
                                                std::make_unique<StationClipDialogs>(m_w, m_g),
                                                std::make_unique<StationClipPanel>(m_w), this);
    // Closing: the recording's one-second cycle stops once the windows have
    // closed, the recording itself only when the closing goes on past the
    // exit backup, so a refused or cancelled close leaves it running.
    connect(m_recorder, &recorder::ClipRecorder::recordingChanged, this,
            &StationWeb::recordingChanged);
    m_player = std::make_unique<recorder::ClipPlayer>(
        m_g, std::make_unique<StationClipPlayerHost>(m_w), audioFolder());
    // Also told from the auto-record cycle's clock, which goes on under the box.
    const auto inform = [this](const QString &text) { m_w.notice(text, QMessageBox::Information); };
    connect(m_recorder, &recorder::ClipRecorder::inform, this, inform);
    connect(m_conversion, &recorder::ClipConversion::inform, this, inform);
    // The Record command doubles as the display of the elapsed seconds; StopAndSaveClip restores
    // its caption.
    connect(m_recorder, &recorder::ClipRecorder::showSeconds, this, [this](const QString &seconds) {
        if (QAction *record = m_w.command(CommandId::RecordClip))
            record->setText(seconds);
    });
    // One turn of the automatic mode: stop, convert, start again, publish. The clock is tested
    // after each step because windowsClosed() may have stopped it in the meantime; without the
    // tests a closing window could find the recorder started again.
    connect(m_recorder, &recorder::ClipRecorder::pieceCycle, this, [this] {
        QTimer *clock = m_recorder->Timer2();
        if (!clock->isActive())
            return;
        m_recorder->StopRecorder();
        if (!clock->isActive())
            return;
        const int result = m_conversion->ConvertAudio();
        if (!clock->isActive())
            return;
        // Recording resumes before the finished piece is published, which keeps the gap between
        // two pieces short.
        m_recorder->StartRecorder();
        // Only a conversion that returned 1 is published. The description is empty because
        // SaveAudioToWeb() does not read one in automatic mode.
        if (clock->isActive() && result == 1 && m_g.Clips.autoRecord())
            SaveAudioToWeb(QString());
    });
    connect(m_conversion, &recorder::ClipConversion::saveAudioToWeb, this,
            &StationWeb::SaveAudioToWeb);
    connect(m_conversion, &recorder::ClipConversion::uploadAudioStream, this,
            &StationWeb::UploadAudioStream);
}

namespace {

// The clip's entity and position from the callsign control's record.
void PlaceClip(calldata::PellumControl &pellum, const QString &call, ClipAnnouncement &a)
{
    qint16 entity = pellum.GetDXCCNumber(call);
    // An entity of 0 is taken as not found: the control's two kept calls are cleared and the
    // number is asked for once more. A second 0 stands and is sent as "0".
    if (entity == 0) {
        pellum.ClearCDCall();
        pellum.ClearQuickCheckCall();
        entity = pellum.GetDXCCNumber(call);
    }
    a.entity = QString::number(entity);
    a.latitude = pellum.GetDXLatitude(call).toString();
    a.longitude = pellum.GetDXLongitude(call).toString();
}

} // namespace

// Stopping the clock also makes a pieceCycle turn in progress leave at its next test, so no new
// piece is begun.
void StationWeb::windowsClosed()
{
    if (m_recorder)
        m_recorder->Timer2()->stop();
}

void StationWeb::closingDecided()
{
    if (m_recorder && m_recorder->RecordingNow())
        m_recorder->StopRecorder();
}

// Mode, frequency and time are taken now and travel with the publication, so retuning while the
// callbook is asked does not change what the clip says.
void StationWeb::SaveAudioToWeb(const QString &description)
{
    if (!m_g.Live.enabled())
        return;
    ClipPublication p;
    p.audioFolder = audioFolder();
    p.myCall = m_g.MyCall;
    p.streamMode = m_g.Clips.autoRecord();
    p.now = QDateTime::currentDateTime();
    ClipAnnouncement &a = p.announcement;
    a.host = m_g.StationSiteHost;
    a.myCall = m_g.MyCall;
    a.mode = m_g.Rig().sMode;
    a.frequency = m_g.Rig().lFrequency;
    // Pieces of the automatic stream carry no description and no position and go straight to
    // publishClip(). For a single clip, a description that cannot be parsed means that nothing is
    // published.
    if (!p.streamMode) {
        const std::optional<ClipDescription> d = ParseClipDescription(description);
        if (!d)
            return;
        a.description = *d;
        if (calldata::PellumControl *pellum = m_s.Pellum) {
            // The clip is placed once the callbook has answered; nothing
            // waits for one on the web. The transfers count it meanwhile.
            ++m_uploadsRunning;
            // Either object may be gone when the answer comes. Without this one the publication is
            // dropped; without the control the clip is still published, but with no entity or
            // position.
            QPointer<StationWeb> self(this);
            QPointer<calldata::PellumControl> control(pellum);
            const QString call = d->call;
            pellum->LookupLater(call, true, [self, control, call, p]() mutable {
                if (!self)
                    return;
                if (control)
                    PlaceClip(*control, call, p.announcement);
                // publishClip() raises the count before this lookup's share is taken off. From 0
                // the count goes to 1 for the lookup, 2 here, 1 on the next line and 0 when the
                // upload ends, so transfersDone is not emitted between the two stages.
                self->publishClip(std::move(p));
                if (--self->m_uploadsRunning == 0)
                    emit self->transfersDone();
            });
            return;
        }
    }
    publishClip(std::move(p));
}

// Everything the work needs is gathered first and captured by value, since it runs off the
// window's thread and must not read Globals or the settings there.
void StationWeb::publishClip(ClipPublication p)
{
    const SiteAccount acc = account();
    const QString myCall = m_g.MyCall;
    const QString listUrl = QStringLiteral("https://") + m_g.StationSiteHost +
                            QStringLiteral("/programs/GetLast10AudioClips.php?call=") +
                            FormEncode(myCall);
    ++m_uploadsRunning;
    RunOffWindowThread(
        this,
        [p, acc, myCall, listUrl] {
            QStringList ftpLog;
            // Called by PublishClip for its files. Each transfer's log is kept in order and placed
            // ahead of the publication's own trace, to be written out once the work is done.
            const SiteUpload upload = [&](const QString &path, const QString &folder) {
                QString log;
                const bool sent = SendFile1(path, folder, myCall, acc, &log);
                ftpLog << QStringLiteral("FTP Log: ") + log;
                return sent;
            };
            const std::atomic<bool> abort{false};
            const auto clipList = [&] {
                return QString::fromUtf8(
                    platform::HttpClient::fetch(listUrl, platform::HttpClient::Options{}, abort)
                        .body);
            };
            PublicationResult r = PublishClip(p, upload, clipList);
            r.trace = ftpLog + r.trace;
            // The answer is a single QVariant, so the list has a fixed layout: item 0 is the
            // announcement's address, even when empty, and the trace lines follow from item 1.
            return QVariant(QStringList{r.announcementUrl} + r.trace);
        },
        [this](const QVariant &result) {
            const QStringList lines = result.toStringList();
            for (qsizetype i = 1; i < lines.size(); ++i)
                DebugTrace(lines.at(i));
            // An empty address means that there is nothing to announce. The server is then not
            // asked to post, but clipPublished is still emitted, so a listener hears of the end
            // either way.
            const QString announcement = lines.value(0);
            if (!announcement.isEmpty())
                if (const std::shared_ptr<NimbrelProxy> web = WebServer(m_s))
                    web->PostMessage(announcement, QString());
            emit clipPublished(announcement);
            // Runs back with this object, after the signal above, so listeners of transfersDone
            // have already been told of this clip.
            if (--m_uploadsRunning == 0)
                emit transfersDone();
        });
}

// Sends the stream file, whose name stays the same for each piece. A failed transfer shows in the
// traced log only; the count goes down in both cases, so nothing waits forever.
void StationWeb::UploadAudioStream()
{
    const SiteAccount acc = account();
    const QString stream = audioFolder() + QStringLiteral("/stream.mp3");
    const QString myCall = m_g.MyCall;
    ++m_uploadsRunning;
    RunOffWindowThread(
        this,
        [stream, myCall, acc] {
            QString log;
            SendFile1(stream, QStringLiteral("audio"), myCall, acc, &log);
            return QVariant(log);
        },
        [this](const QVariant &log) {
            DebugTrace(QStringLiteral("FTP Log: ") + log.toString());
            if (--m_uploadsRunning == 0)
                emit transfersDone();
        });
}

void StationWeb::UpdateOrlimbField(const QString &field, const QString &data)
{
    // One request, its answer not looked at: the S-meter field follows
    // every few seconds, and a refusal is no reason to send it twice.
    const website::SiteAccess a = siteAccess();
    siteClient().Get(OrlimbFieldUrl(a.host, a.myCall, field, data), {});
}

website::SiteAccess StationWeb::siteAccess() const
{
    website::SiteAccess a;
    a.host = m_g.StationSiteHost;
    // The account on the service is the station's own call.
    a.accountCall = m_g.MyCall;
    a.myCall = m_g.MyCall;
    a.installationId = Setting(m_g, "InstallationId");
    a.ftp = account();
    return a;
}

// Made at first use and then kept as a child of this object. Its access data is renewed at each
// call, so a changed call, host or account reaches the next request without making a new client.
website::SiteClient &StationWeb::siteClient()
{
    if (!m_siteClient)
        m_siteClient = new website::SiteClient(siteAccess(), this);
    else
        m_siteClient->setAccess(siteAccess());
    return *m_siteClient;
}

// Asynchronous: done receives the count read from the site's answer. The call is form-encoded
// because it may hold a slash, which must not be read as part of the address.
void StationWeb::GetClips(const QString &call, std::function<void(qint32)> done)
{
    m_site->get(QStringLiteral("https://") + m_g.StationSiteHost +
                    QStringLiteral("/programs/vlClipSearch.php?filter=") + FormEncode(call),
                [done](const QString &answer) {
                    if (done)
                        done(ClipCountFromAnswer(answer));
                });
}

void StationWeb::captureAndMail(bool wholeScreen)
{
    const QString file = m_g.DataPath + QStringLiteral("/html/velorin.jpg");
    // The picture is taken before any message or prompt opens, or the box would be in it.
    const QPixmap picture = m_desk->grab(wholeScreen);
    // The desktop may refuse the picture (a session that lets no program
    // read the screen); the mail is still offered.
    if (picture.isNull())
        DebugTrace(QStringLiteral("MyCapture error: the desktop gave no picture of the screen"));
    QString error;
    if (!SaveCaptureJpeg(picture, file, &error)) {
        DebugTrace(QStringLiteral("SaveJPG error: ") + error);
        m_w.messageBox(QStringLiteral("Failed to save to JPG"), QMessageBox::Warning,
                       QMessageBox::Ok);
    }
    CaptureMail mail;
    // The hooks go through m_desk when they are called, not through a desk remembered here, so a
    // desk exchanged by replaceDesk() is the one used.
    mail.ask = [this](const QString &prompt) { return m_desk->inputBox(prompt); };
    mail.inform = [this](const QString &text) {
        m_w.messageBox(text, QMessageBox::NoIcon, QMessageBox::Ok);
    };
    mail.send = [this](const QString &to, const QString &subject, const QString &body,
                       const QString &attachment, std::function<void(const QString &)> done) {
        m_desk->sendMail(to, subject, body, attachment, std::move(done));
    };
    // The hooks must all be assigned before this check and before the mail is started, which
    // depends on them.
    CheckHooksSet(mail);
    MailScreenCapture(mail, file);
}

// Applies a file named by the web server. A file that cannot be opened or parsed changes nothing,
// and each field in it is optional and applied on its own.
void StationWeb::trackData(const QString &path)
{
    radio::RigDesk desk(m_g);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const std::optional<TrackData> t = ParseTrackData(QString::fromUtf8(file.readAll()));
    if (!t)
        return;
    if (t->call)
        SetFocusCallSign(m_g, *t->call);
    if (t->frequency && m_s.radio) {
        // The desk is told of the tuning first, then the radio is set, then the frequency is
        // reported as known. The split below keeps the same order, and both are skipped without a
        // radio service.
        desk.tune(*t->frequency);
        m_s.radio->SetFrequencyDirect(*t->frequency);
        desk.frequencyKnown(*t->frequency);
    }
    // Split only for a frequency above 0: an empty field leaves split alone.
    if (t->split && m_s.radio) {
        desk.tuneSplit(*t->split);
        m_s.radio->SetSplitFrequencyDirect(*t->split);
        desk.splitKnown(*t->split);
    }
    // Needs no radio service here, unlike the two frequencies, and comes after them.
    if (t->mode)
        desk.newMode(*t->mode);
}

// Binds each server object once: a repeated call with the same server returns early, and a
// different server gets connections of its own. Without the test each signal would be handled
// twice.
void StationWeb::bindWebServer()
{
    const std::shared_ptr<NimbrelProxy> web = WebServer(m_s);
    if (!web || m_webBound == web.get())
        return;
    m_webBound = web.get();
    // The handlers hold a plain pointer. A shared_ptr captured in a connection of the server
    // itself would keep the server alive, whereas the connections end with their sender.
    NimbrelProxy *p = web.get();
    MainStatusBar &bar = m_w.statusPanes();
    connect(p, qOverload<bool>(&NimbrelProxy::NimbrelOK), this, [this, p](bool) {
        p->SetMyCall(m_g.MyCall);
        p->SetDevel(m_g.Devel);
    });
    // The timeout timer is set again after each timeout, except during shutdown, when the watch is
    // left to run out.
    connect(p, &NimbrelProxy::WebCheckEXETimeout, this, [this, p] {
        if (!m_g.ShuttingDown)
            p->SetWebTimeoutTimer();
    });
    connect(p, &NimbrelProxy::PingSuccess, this, [this, p, &bar](bool status) {
        if (m_g.ShuttingDown)
            return;
        // The ping result is passed to three places: the window's internet state, the server and,
        // if present, the callsign control. The pane is changed here only for a failure.
        m_w.internet().setOnline(status);
        if (!status)
            bar.setPanePicture(MainStatusBar::Net, PanePicture::Off);
        p->SetWebConnectionStatus(status);
        if (m_s.Pellum)
            m_s.Pellum->SetWebConnectionStatus(status);
    });
    connect(p, &NimbrelProxy::DialUpIsDone, this, [this](bool) { m_w.dialUpDone(); });
    connect(p, &NimbrelProxy::LiveStatus, this, [this, &bar](int status) {
        // No value means that this status changes nothing on the bar. SendClosingFlash() listens
        // to the same signal for its own purpose.
        const std::optional<LivePane> pane =
            LiveStatusPane(status, m_g.Live.enabled(), m_g.ForceOrlimb);
        if (!pane)
            return;
        bar.setPanePicture(MainStatusBar::Live, PanePicture(pane->icon));
        bar.setPaneText(MainStatusBar::Live, pane->text);
        if (pane->releaseHold)
            m_g.SpotList->setHold(false);
    });
    connect(p, &NimbrelProxy::TelnetError, this, [&bar](const QString &message) {
        // Lower-cased so that "Connected" and "CONNECTED" both match. Other messages leave the
        // pane as it is.
        const QString m = message.toLower();
        if (m == QLatin1String("connected")) {
            bar.setPanePicture(MainStatusBar::Telnet, PanePicture::On);
            bar.setPaneText(MainStatusBar::Telnet, QStringLiteral("Telnet On"));
        } else if (m == QLatin1String("closed")) {
            bar.setPanePicture(MainStatusBar::Telnet, PanePicture::Off);
            bar.setPaneText(MainStatusBar::Telnet, QStringLiteral("Telnet Waiting..."));
        }
    });
    connect(p, &NimbrelProxy::TrackData, this, [this](const QString &path) { trackData(path); });
    connect(p, &NimbrelProxy::SMeterSent, this, [this](bool) { emit meterUploadAcknowledged(); });
}

// Works as bindWebServer() does, with m_tncBound as the mark of the packet node server already
// connected.
void StationWeb::bindPacketNode()
{
    const std::shared_ptr<DunmereProxy> tnc = PacketNodeServer(m_s);
    if (!tnc || m_tncBound == tnc.get())
        return;
    m_tncBound = tnc.get();
    DunmereProxy *p = tnc.get();
    MainStatusBar &bar = m_w.statusPanes();
    connect(p, &DunmereProxy::DunmereOK, this, [this, p](bool) {
        m_w.packetNodeAnswered();
        p->SetMyCall(m_g.MyCall);
        DebugTrace(QStringLiteral("TNC call set to ") + m_g.MyCall);
    });
    connect(p, &DunmereProxy::TNCCheckEXETimeout, this, [p] { p->SetTNCTimeoutTimer(); });
    connect(p, &DunmereProxy::RawDataFromNode, this, [this, &bar](const QString &message) {
        // m_node follows the node's text from message to message and reports only changes, so
        // ordinary traffic touches neither the cluster state nor the pane.
        switch (m_node.take(message, m_g.MyCall)) {
        case PacketNodeWatch::Change::Connected:
            m_g.Cluster->setPacketNodeConnected(true);
            bar.setPanePicture(MainStatusBar::Tnc, PanePicture::Neutral);
            break;
        case PacketNodeWatch::Change::Disconnected:
            m_g.Cluster->setPacketNodeConnected(false);
            // On, not Off: the node has gone but the TNC itself is still there, and this pane
            // shows the TNC.
            bar.setPanePicture(MainStatusBar::Tnc, PanePicture::On);
            break;
        case PacketNodeWatch::Change::None:
            break;
        }
    });
    connect(p, &DunmereProxy::IsConnected, this, [this, p, &bar](bool status) {
        m_g.Cluster->setTncConnected(status);
        // An empty call is not sent; the TNC is initialized only when the station has one.
        if (status && !m_g.MyCall.isEmpty())
            p->InitializeMyCall(m_g.MyCall);
        // The packet pane: TNC port available or not (the telnet pane is the cluster's).
        bar.setPanePicture(MainStatusBar::Tnc, status ? PanePicture::On : PanePicture::Off);
    });
}

// Remembers the control already connected, so repeated calls do not deliver callDataArrived twice
// for one answer. Without a control it does nothing and can be called again later.
void StationWeb::bindCallsignControl()
{
    calldata::PellumControl *pellum = m_s.Pellum;
    if (!pellum || pellum == m_boundPellum)
        return;
    m_boundPellum = pellum;
    connect(pellum, &calldata::PellumControl::CallDataOK, this, &StationWeb::callDataArrived);
}

} // namespace velorin
