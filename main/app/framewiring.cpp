#include "main/app/framewiring.h"

#include "main/core/maincaption.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/app/awardwiring.h"
#include "main/app/stationservices.h"
#include "main/core/alertqueues.h"
#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/utcclock.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logbook/createlogrecord.h"
#include "main/logbook/modetable.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindow.h"
#include "main/logwindow/logwindowopener.h"
#include "main/logwindow/logwindowservices.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/fldigi/fldigilink.h"
#include "main/mainwindow/links/awardforms.h"
#include "main/mainwindow/links/outsideprograms.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/popups/alertpopups.h"
#include "main/mainwindow/sidebar/outsidesidebar.h"
#include "main/mainwindow/speech/mainspeech.h"
#include "main/mainwindow/stretchplayer.h"
#include "main/mainwindow/windowopener.h"
#include "main/mainwindow/workedbefore/workedbeforewindow.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/rigdesk.h"
#include "main/spots/manager/managerlogic.h"
#include "platform/filecase.h"
#include "tavrixproxy.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

namespace velorin {

namespace {

constexpr int FillWacApplicationCommand = 1181;

Form95 *workedBeforeWindow(MDIForm1 &w)
{
    QWidget *host = w.opener().loadedForm(QStringLiteral("Form95"));
    if (!host)
        return nullptr;
    if (auto *f = qobject_cast<Form95 *>(host))
        return f;
    return host->findChild<Form95 *>();
}

// The WAC application: the FDF names the form and fills the applicant's
// part, and a filled copy of the form opens in the desktop's PDF reader.
void FillWACApplication(MDIForm1 &w, const Globals &g)
{
    const QString folder = platform::FindPathAnyCase(g.DataPath + QStringLiteral("/Award"));
    AwardFormRequest request;
    request.pdfPath = platform::FindPathAnyCase(folder + QStringLiteral("/WACApplication.pdf"));
    request.fdfPath = platform::FindPathAnyCase(folder + QStringLiteral("/WACApplication.fdf"));
    request.fields =
        WacApplicationFields(g, QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    FillAwardForm(request, AwardFormHostOf(w));
}

// The callsign control's places, for the caption and the map.
class PellumPlaces final : public CaptionLookup, public DXAtlasLookups
{
public:
    explicit PellumPlaces(calldata::PellumControl &p) : m_p(p) {}

    std::optional<QString> country(const QString &call) override
    {
        return m_p.GetQuickPrefixCountry(call);
    }
    double latitude(const QString &call) override
    {
        return m_p.GetQuickPrefixLatitude(call).toDouble();
    }
    double longitude(const QString &call) override
    {
        return m_p.GetQuickPrefixLongitude(call).toDouble();
    }
    double bearing(double lat1, double lon1, double lat2, double lon2) override
    {
        return m_p.GetBearingFromLatLon(lat1, lon1, lat2, lon2).toDouble();
    }
    void clearQuickCheck() override { m_p.ClearQuickCheckCall(); }
    qint32 dxccNumber(const QString &call) override
    {
        return qint32(m_p.GetQuickDXCCNumber(call).toInt());
    }
    QPointF ownLocation(const QString &call) override
    {
        return QPointF(m_p.GetDXLongitude(call).toDouble(), m_p.GetDXLatitude(call).toDouble());
    }
    QPointF prefixLocation(const QString &call) override
    {
        return QPointF(longitude(call), latitude(call));
    }

private:
    calldata::PellumControl &m_p;
};

// A map without the callsign control places every station at home.
class NoPlaces final : public DXAtlasLookups
{
public:
    void clearQuickCheck() override {}
    qint32 dxccNumber(const QString &) override { return 0; }
    QPointF ownLocation(const QString &) override { return {}; }
    QPointF prefixLocation(const QString &) override { return {}; }
};

// MixW through the radio server.
class MixWThroughRadio final : public MixWLaunch
{
public:
    MixWThroughRadio(radio::RadioControl &radio, MDIForm1 &w, const Globals &g)
        : m_radio(radio), m_w(w), m_g(g)
    {}

    bool fileExists(const QString &path) override { return QFileInfo(path).isFile(); }
    QString currentRadio() override { return m_g.Rig().sRadioLetter; }
    void assignCurrentRig(const QString &letter) override { m_radio.AssignCurrentRig(letter); }
    void setUpRig() override { m_radio.SetUpRig(); }
    void updateRigToolbar(const QString &letter) override { m_radio.UpdateRigToolbar(letter); }
    void closeSpectrum() override
    {
        for (const char *form : {"Form1", "Form75"})
            if (m_w.opener().loadedForm(QLatin1String(form))) {
                m_w.opener().closeForm(QLatin1String(form));
                break;
            }
    }
    void startInServer(const QString &call, const QString &parms, bool onTop) override
    {
        if (TavrixProxy *rig = m_radio.server()) {
            rig->SetMyCall(call);
            rig->RunMixW(parms);
            rig->MixWAlwaysOnTop(onTop);
        }
    }

private:
    radio::RadioControl &m_radio;
    MDIForm1 &m_w;
    const Globals &m_g;
};

// fldigi stands in for the radio: its frequency and mode are the station's,
// its contacts go to the logbook.
class StationFldigiServices final : public FldigiServices
{
public:
    StationFldigiServices(MDIForm1 *w, StationServices &s, Globals &g)
        : m_w(w), m_s(s), m_g(g), m_radio(s.radio)
    {}
    void setFrequencyDirect(qint32 f) override
    {
        if (m_radio)
            m_radio->SetFrequencyDirect(f);
        // No radio reports back: fldigi's frequency is the radio's.
        if (!m_g.focus().contactInProgress())
            radio::RigDesk(m_g).frequencyKnown(f);
    }
    void setCurrentBand(const QString &band) override { radio::RigDesk(m_g).bandKnown(band); }
    void setCurrentMode(const QString &mode) override { radio::RigDesk(m_g).modeKnown(mode); }
    QString setMode() override
    {
        return m_g.Rig().sNewMode.isEmpty() ? m_g.Rig().sMode : m_g.Rig().sNewMode;
    }
    std::optional<LogRecordContext> logContext() override
    {
        return StationLogRecordContext(m_s, *m_w, m_g);
    }
    // With "leave data" off the log window in use starts over after each
    // contact fldigi logged, as after one logged here.
    void clearLogWindow() override
    {
        // A contact of its own still being stored keeps its entry.
        if (Form23 *log = LiveLogWindow(*m_w); log && !log->entryHeldForSave()) {
            log->ClearEditBoxes();
            log->setBoxText(QStringLiteral("Calltext"), QString());
        }
    }
    QString logMode(const QString &modem) override
    {
        return LogbookShortMode(modem, ModeNameTable(m_g.BandPlanDb));
    }
    // Told after the poll that found it, not from within it.
    void contactNotStored(const QString &why) override
    {
        QPointer<MDIForm1> w(m_w);
        QTimer::singleShot(0, m_w, [w, why] {
            if (!w || !w->noticeBox)
                return;
            w->hooks.speech->speakDialog(why, true, false);
            w->noticeBox(why, QMessageBox::Warning);
        });
    }

private:
    MDIForm1 *m_w;
    StationServices &m_s;
    Globals &m_g;
    radio::RadioControl *const m_radio;
};

// The main window's speech, made at its start-up stage; announcements into
// a phone call are clips of the spot manager's clip file or whole sound
// files, played by the main window's wave player.
class FrameSpeech final : public WindowSpeech
{
public:
    FrameSpeech(MDIForm1 &window, Globals &g)
        : m_w(window), m_g(g), m_wave(new StretchPlayer(&window))
    {
        m_wave->setObjectName(QStringLiteral("Wave1"));
    }
    bool createSpeechEngine() override
    {
        std::unique_ptr<SpeechEngine> engine = CreateSystemSpeechEngine();
        SpeechEngine *raw = engine.release();
        auto *main = new MainSpeech(m_g, m_w.alertQueues(), raw, &m_w);
        if (raw)
            raw->setParent(main);
        MDIForm1 *w = &m_w;
        QObject::connect(main, &MainSpeech::stopSpotManagerWave, main,
                         [w] { w->hooks.spotManager->stopSpotManagerWave(); });
        m_speech = main;
        return raw != nullptr;
    }
    void speakQueued(const QString &text) override
    {
        if (MainSpeech *m = m_speech.data(); m && m->available())
            m->SpeakQueued(text);
    }
    void speakDialog(const QString &text, bool escapeToClose, bool okToAccept) override
    {
        if (MainSpeech *m = m_speech.data())
            m->SpeakDialog(text, escapeToClose, okToAccept);
    }
    void speakTime() override
    {
        if (MainSpeech *m = m_speech.data())
            m->SpeakTime();
    }
    void voiceSpeak(const QString &text) override
    {
        if (MainSpeech *m = m_speech.data())
            m->VoiceSpeak(text);
    }
    void voicePurge() override
    {
        if (MainSpeech *m = m_speech.data())
            m->VoicePurge();
        else
            m_w.alertQueues().clearAnnouncements();
        m_w.stopVoiceMessage();
    }
    void speakActiveWindow(const QString &caption) override
    {
        if (MainSpeech *m = m_speech.data())
            m->SpeakActiveWindow(caption);
    }
    void speakRigFrequency() override
    {
        if (MainSpeech *m = m_speech.data())
            m->SpeakRigFrequency();
    }
    void speakRigMode(const QString &reportedMode) override
    {
        if (MainSpeech *m = m_speech.data())
            m->SpeakRigMode(reportedMode);
    }
    void speakCurrentRig() override
    {
        if (MainSpeech *m = m_speech.data())
            m->SpeakCurrentRig();
    }
    void speakBearing(qint16 degrees) override
    {
        if (MainSpeech *m = m_speech.data())
            m->SpeakBearing(degrees);
    }
    void speakSetBearing(qint16 degrees) override
    {
        if (MainSpeech *m = m_speech.data())
            m->SpeakSetBearing(degrees);
    }
    void speakInstantWebPage(const QString &text) override
    {
        if (MainSpeech *m = m_speech.data())
            m->SpeakInstantWebPage(text);
    }
    void playPhoneAnnouncement() override
    {
        MainSpeech *m = m_speech.data();
        if (!m)
            return;
        MainSpeech::ClipPlayer player;
        const QString clips = m_g.DataPath + QStringLiteral("/audio/comb3.wav");
        player.clipFileUsable = QFileInfo(clips).isFile();
        StretchPlayer *wave = m_wave;
        player.play = [wave, clips](const AnnouncementClip &c) {
            if (c.kind == AnnouncementClip::Kind::File) {
                if (QFileInfo(c.file).isFile())
                    wave->play(c.file);
                return;
            }
            const auto bound = c.table == 1 ? spots::manager::GetLetterClipBounds
                                            : spots::manager::GetSymbolClipBounds;
            // A clip number outside the tables has no sound.
            if (const qint32 end = bound(c.clip, 2); end > 0)
                wave->play(clips, bound(c.clip, 1), end);
        };
        player.stop = [wave] { wave->stop(); };
        m->PlayPhoneAnnouncement(player);
    }

private:
    MDIForm1 &m_w;
    Globals &m_g;
    StretchPlayer *m_wave;
    QPointer<MainSpeech> m_speech;
};

// The frame's links: the caption and the pop-ups, Worked Before, the fldigi
// link and DX Atlas, started on first use (there is none on Linux, so a
// show costs only the attempt).
class FrameWindowLinks final : public FrameLinks
{
public:
    FrameWindowLinks(MDIForm1 &window, Globals &g, StationServices &s, AlertPopups *popups,
                     FldigiLink *fldigi)
        : m_w(window), m_g(g), m_s(s), m_popups(popups), m_fldigi(fldigi)
    {}
    void setupDymoPrinter() override
    {
        m_g.Reports.setQSLDymoLabel(DymoLabelFile(m_g.Reports.QSLDymoLabel(), m_g.DataPath));
    }
    // The caption names the focus call's entity; the callsign control places it.
    void updateMainCaption() override
    {
        std::optional<PellumPlaces> places;
        if (m_s.Pellum)
            places.emplace(*m_s.Pellum);
        m_w.setWindowTitle(UpdateMainCaption(m_g, m_g.Log.path(), m_g.Log.logName(),
                                             m_g.MyLatitude.toDouble(), m_g.MyLongitude.toDouble(),
                                             places ? &*places : nullptr));
    }
    void setRigDXCall(const QString &call) override
    {
        if (TavrixProxy *rig = m_s.radio ? m_s.radio->server() : nullptr)
            rig->SetDXCall(call);
    }
    // The focus call follows on the map once the operator has it showing.
    void followFocusOnDXAtlas(const QString &call) override
    {
        if (m_g.DXAtlasEnabled && m_atlas && m_atlas->visible())
            showOnDXAtlas(call, 0);
    }
    bool showDXAtlas(const QString &call, qint32 colour) override
    {
        showOnDXAtlas(call, colour);
        return bool(m_atlas);
    }
    bool frameCommand(int id) override
    {
        switch (id) {
        case CommandId::SpeakTime:
            m_w.hooks.speech->speakTime();
            return true;
        case CommandId::ToggleNoAudio: {
            const bool silent = m_g.Sound.toggleNoAudio();
            if (QAction *a = m_w.commandBars().action(CommandId::ToggleNoAudio))
                a->setChecked(silent);
            return true;
        }
        case CommandId::ShowDXAtlas:
            showOnDXAtlas(m_g.focus().call(), 0);
            if (!m_atlas && m_w.messageBox)
                m_w.messageBox(QStringLiteral("DX Atlas could not be started: it does not run on "
                                              "this system."),
                               QMessageBox::Information, QMessageBox::Ok);
            return true;
        case FillWacApplicationCommand:
            FillWACApplication(m_w, m_g);
            return true;
        default:
            return false;
        }
    }
    void popMessage(const QString &what) override { m_popups->PopMessage(what); }
    void popStateMessage(const QString &what) override { m_popups->PopStateMessage(what); }
    void workedBeforeSync(const QString &call) override
    {
        if (Form95 *f = workedBeforeWindow(m_w))
            f->doWB4Sync(call);
        else
            m_g.focus().showWorkedBefore(call);
    }
    // The fldigi the program starts and the modem windows talk to.
    void pollFldigi() override
    {
        const int port = m_g.FldigiPort > 0 && m_g.FldigiPort <= 65535 ? m_g.FldigiPort : 7362;
        m_fldigi->setEndpoint(QStringLiteral("127.0.0.1"), port);
        m_fldigi->PollFldigi();
    }

private:
    void showOnDXAtlas(const QString &call, qint32 colour)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto pointerBack = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        if (!m_atlasStarted) {
            m_atlasStarted = true;
            m_atlas = StartDXAtlas();
            if (m_atlas) {
                m_atlas->setHome(m_g.MyLatitude.toDouble(), m_g.MyLongitude.toDouble());
                m_atlas->loadConfiguration(m_g.DataPath + QStringLiteral("/Settings/DXAtlas.cfg"));
            }
        }
        // Without DX Atlas the station is still looked up and traced.
        DXAtlasMap *map = m_atlas.get();
        if (map)
            map->clearLayers();
        std::optional<PellumPlaces> places;
        NoPlaces none;
        if (m_s.Pellum)
            places.emplace(*m_s.Pellum);
        DXAtlasLookups &l = places ? static_cast<DXAtlasLookups &>(*places) : none;
        const QPointF home(m_g.MyLongitude.toDouble(), m_g.MyLatitude.toDouble());
        if (const std::optional<DXAtlasPlot> plot = PlanDXAtlasPlot(call, home, l)) {
            // The station's place as stored; the DX's as the single-precision
            // degrees the map gets, every digit of them.
            const auto degrees = [](qreal d) { return QString::number(float(d), 'g', 7); };
            DebugTrace(QStringLiteral("Show DX Atlas: ") + m_g.focus().call() +
                       QStringLiteral(", ") + m_g.MyLatitude.toString() + QStringLiteral(", ") +
                       m_g.MyLongitude.toString() + QStringLiteral(", ") + degrees(plot->dx.y()) +
                       QStringLiteral(", ") + degrees(plot->dx.x()));
            if (map)
                map->draw(*plot, colour);
        }
        if (map && !map->visible())
            map->show();
    }

    MDIForm1 &m_w;
    Globals &m_g;
    StationServices &m_s;
    AlertPopups *m_popups;
    FldigiLink *m_fldigi;
    std::unique_ptr<DXAtlasMap> m_atlas;
    bool m_atlasStarted = false;
};

} // namespace

void WireFrame(MDIForm1 &window, Globals &g, StationServices &s)
{
    MDIForm1 *w = &window;
    radio::RadioControl *radio = s.radio;

    // Speech: made at its start-up stage; silent until then and without an engine.
    window.hooks.speech = std::make_unique<FrameSpeech>(window, g);
    // Alert pop-ups.
    auto *popups = new AlertPopups(g, w);
    QObject::connect(popups, &AlertPopups::callsClicked, &s.quickFilter,
                     &QuickFilterState::filterByCalls);
    QObject::connect(popups, &AlertPopups::tune, popups, [radio](qint32 f) {
        if (radio)
            radio->SetFrequencyDirect(f);
    });

    // The fldigi link: fldigi stands in for the radio.
    auto *fldigi = new FldigiLink(g, std::make_unique<StationFldigiServices>(w, s, g), w);
    // The fldigi the program starts and the modem windows talk to.
    // fldigi gone or back: said once each time, in the radio pane and a
    // pop-up that closes by itself.
    QObject::connect(fldigi, &FldigiLink::presenceChanged, w, [w, &g, popups](bool present) {
        w->tick().s.bFldigiSilent = !present;
        radio::RigDesk(g).radioAnswers(present);
        popups->PopStateMessage(present ? QStringLiteral("fldigi answers again")
                                        : QStringLiteral("fldigi is not answering"));
    });

    // The UTC clock.
    WindowKind clock = NamedWindowKind(QStringLiteral("OpenClock"), QStringLiteral("UTC Time"),
                                       QStringLiteral("Form107"), QStringLiteral("107"),
                                       QStringLiteral("Form106"));
    clock.placementKey = QStringLiteral("Clock");
    clock.ownedOutside = true;
    // ClockLeft, ClockTop, ClockWidth, ClockHeight of a first start (twips).
    clock.defaultPlacement = QRect(1000, 1000, 4000, 1000);
    clock.create = [&g]() -> QWidget * {
        // The opener keeps its place and closes its host.
        auto *c = new UtcClockWindow(g);
        c->setAttribute(Qt::WA_DeleteOnClose, false);
        return c;
    };
    window.opener().registerWindow(clock);

    // Worked Before.
    WindowKind wb4 = NamedWindowKind(QStringLiteral("Form95"), QStringLiteral("Worked Before"),
                                     QStringLiteral("Form95"));
    wb4.placementKey = QStringLiteral("WorkedBefore");
    // WorkedBeforeLeft, WorkedBeforeTop, WorkedBeforeWidth, WorkedBeforeHeight.
    wb4.defaultPlacement = QRect(4000, 2000, 9900, 4000);
    wb4.create = [&g]() -> QWidget * { return new Form95(g); };
    window.opener().registerWindow(wb4);

    // The log sidebar: the log window's panels when they are not attached to it.
    WindowKind sidebar =
        NamedWindowKind(QStringLiteral("vlExternalSidebar"), QStringLiteral("AL Sidebar"),
                        QStringLiteral("vlExternalSidebar"));
    sidebar.placementKey = QStringLiteral("LogSidebar");
    sidebar.defaultPlacement = QRect(1000, 1000, 6000, 6000);
    sidebar.topLevel = true;
    sidebar.create = [&g, &s, w]() -> QWidget * {
        return new vlExternalSidebar(g, w->logView(), s.createSidePanel);
    };
    window.opener().registerWindow(sidebar);

    // MixW through the radio server (Ctrl+M and the tick's request).
    if (radio)
        QObject::connect(&w->tick(), &MainTick::runMixW, radio, [radio, w, &g] {
            MixWThroughRadio launch(*radio, *w, g);
            RunMixW(g, radio->sRadioBeforeMixW, launch);
        });

    window.hooks.frame = std::make_unique<FrameWindowLinks>(window, g, s, popups, fldigi);
}

} // namespace velorin
