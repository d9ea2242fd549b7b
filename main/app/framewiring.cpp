#include "main/app/framewiring.h"

#include "main/core/maincaption.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/app/awardwiring.h"
#include "main/app/stationservices.h"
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
    QString currentRadio() override { return m_g.Rig.sRadioLetter; }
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
        if (!m_g.ContactInProgress)
            m_g.Rig.lFrequency = f;
    }
    void setCurrentMode(const QString &mode) override { m_g.Rig.sMode = mode; }
    QString setMode() override
    {
        return m_g.Rig.sNewMode.isEmpty() ? m_g.Rig.sMode : m_g.Rig.sNewMode;
    }
    std::optional<LogRecordContext> logContext() override
    {
        return StationLogRecordContext(m_s, *m_w, m_g);
    }
    // With "leave data" off the log window in use starts over after each
    // contact fldigi logged, as after one logged here.
    void clearLogWindow() override
    {
        if (Form23 *log = LiveLogWindow(*m_w)) {
            log->ClearEditBoxes();
            log->setBoxText(QStringLiteral("Calltext"), QString());
        }
    }
    QString logMode(const QString &modem) override
    {
        return LogbookShortMode(modem, ModeNameTable(m_g.BandPlanDb));
    }

private:
    MDIForm1 *m_w;
    StationServices &m_s;
    Globals &m_g;
    radio::RadioControl *const m_radio;
};

} // namespace

void WireFrame(MDIForm1 &window, Globals &g, StationServices &s)
{
    StartupHooks &h = window.hooks;
    MDIForm1 *w = &window;
    radio::RadioControl *radio = s.radio;

    // Speech: made at its start-up stage; silent until then and without an engine.
    auto speech = std::make_shared<QPointer<MainSpeech>>();
    h.createSpeechEngine = [speech, w, &g] {
        std::unique_ptr<SpeechEngine> engine = CreateSystemSpeechEngine();
        SpeechEngine *raw = engine.release();
        auto *main = new MainSpeech(g, raw, w);
        if (raw)
            raw->setParent(main);
        QObject::connect(main, &MainSpeech::stopSpotManagerWave, main, [w] {
            if (w->hooks.stopSpotManagerWave)
                w->hooks.stopSpotManagerWave();
        });
        *speech = main;
        return raw != nullptr;
    };
    auto with = [speech](auto action) {
        return [speech, action](auto &&...args) {
            if (MainSpeech *m = speech->data())
                action(*m, args...);
        };
    };
    h.speakQueued = with([](MainSpeech &m, const QString &t) {
        if (m.available())
            m.SpeakQueued(t);
    });
    h.speakDialog = with([](MainSpeech &m, const QString &t, bool escape, bool accept) {
        m.SpeakDialog(t, escape, accept);
    });
    h.speakTime = with([](MainSpeech &m) { m.SpeakTime(); });
    h.voiceSpeak = with([](MainSpeech &m, const QString &t) { m.VoiceSpeak(t); });
    h.voicePurge = [speech, w, &g] {
        if (MainSpeech *m = speech->data())
            m->VoicePurge();
        else
            g.AnnounceQueue.clear();
        w->stopVoiceMessage();
    };
    h.speakActiveWindow = with([](MainSpeech &m, const QString &c) { m.SpeakActiveWindow(c); });
    h.speakRigFrequency = with([](MainSpeech &m) { m.SpeakRigFrequency(); });
    h.speakRigMode = with([](MainSpeech &m, const QString &mode) { m.SpeakRigMode(mode); });
    h.speakCurrentRig = with([](MainSpeech &m) { m.SpeakCurrentRig(); });
    h.speakBearing = with([](MainSpeech &m, qint16 d) { m.SpeakBearing(d); });
    h.speakSetBearing = with([](MainSpeech &m, qint16 d) { m.SpeakSetBearing(d); });
    h.speakInstantWebPage = with([](MainSpeech &m, const QString &t) { m.SpeakInstantWebPage(t); });
    // Announcements into a phone call: clips of the spot manager's clip file
    // or whole sound files, played by the main window's wave player.
    auto *wave = new StretchPlayer(w);
    wave->setObjectName(QStringLiteral("Wave1"));
    h.playPhoneAnnouncement = with([&g, wave](MainSpeech &m) {
        MainSpeech::ClipPlayer player;
        const QString clips = g.DataPath + QStringLiteral("/audio/comb3.wav");
        player.clipFileUsable = QFileInfo(clips).isFile();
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
        m.PlayPhoneAnnouncement(player);
    });
    // Alert pop-ups.
    auto *popups = new AlertPopups(g, w->quickFilter(), w);
    QObject::connect(popups, &AlertPopups::tune, popups, [radio](qint32 f) {
        if (radio)
            radio->SetFrequencyDirect(f);
    });
    h.popMessage = [popups](const QString &what) { popups->PopMessage(what); };
    h.popStateMessage = [popups](const QString &what) { popups->PopStateMessage(what); };

    // The fldigi link: fldigi stands in for the radio.
    auto *fldigi = new FldigiLink(g, std::make_unique<StationFldigiServices>(w, s, g), w);
    // The fldigi the program starts and the modem windows talk to.
    h.pollFldigi = [fldigi, &g] {
        const int port = g.FldigiPort > 0 && g.FldigiPort <= 65535 ? g.FldigiPort : 7362;
        fldigi->setEndpoint(QStringLiteral("127.0.0.1"), port);
        fldigi->PollFldigi();
    };
    // fldigi gone or back: said once each time, in the radio pane and a
    // pop-up that closes by itself.
    QObject::connect(fldigi, &FldigiLink::presenceChanged, w, [w, &g, popups](bool present) {
        w->tick().s.bFldigiSilent = !present;
        g.Rig.bRadioOK = present;
        popups->PopStateMessage(present ? QStringLiteral("fldigi answers again")
                                        : QStringLiteral("fldigi is not answering"));
    });

    // The UTC clock.
    WindowKind clock = NamedWindowKind(QStringLiteral("OpenClock"), QStringLiteral("UTC Time"),
                                       QStringLiteral("Form107"), QStringLiteral("107"),
                                       QStringLiteral("Form106"));
    clock.placementKey = QStringLiteral("Clock");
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
    h.workedBeforeSync = [w, &g](const QString &call) {
        if (Form95 *f = workedBeforeWindow(*w))
            f->doWB4Sync(call);
        else
            g.WorkedBeforeCall = call;
    };

    // The log sidebar: the log window's panels when they are not attached to it.
    WindowKind sidebar =
        NamedWindowKind(QStringLiteral("vlExternalSidebar"), QStringLiteral("AL Sidebar"),
                        QStringLiteral("vlExternalSidebar"));
    sidebar.placementKey = QStringLiteral("LogSidebar");
    sidebar.defaultPlacement = QRect(1000, 1000, 6000, 6000);
    sidebar.topLevel = true;
    sidebar.create = [&g, &s]() -> QWidget * {
        return new vlExternalSidebar(g, s.createSidePanel);
    };
    window.opener().registerWindow(sidebar);

    h.setupDymoPrinter = [&g] { g.QSLDymoLabel = DymoLabelFile(g.QSLDymoLabel, g.DataPath); };

    // The caption names the focus call's entity; the callsign control places it.
    h.updateMainCaption = [w, &g, &s] {
        std::optional<PellumPlaces> places;
        if (s.Pellum)
            places.emplace(*s.Pellum);
        w->setWindowTitle(UpdateMainCaption(g, g.LogbookPath, g.CurrentLogName,
                                            g.MyLatitude.toDouble(), g.MyLongitude.toDouble(),
                                            places ? &*places : nullptr));
    };
    h.setRigDXCall = [radio](const QString &call) {
        if (TavrixProxy *rig = radio ? radio->server() : nullptr)
            rig->SetDXCall(call);
    };

    // MixW through the radio server (Ctrl+M and the tick's request).
    if (radio)
        QObject::connect(&w->tick(), &MainTick::runMixW, radio, [radio, w, &g] {
            MixWThroughRadio launch(*radio, *w, g);
            RunMixW(g, radio->sRadioBeforeMixW, launch);
        });

    // DX Atlas: started on first use; there is none on Linux, so a show
    // costs only the attempt.
    auto atlas = std::make_shared<std::unique_ptr<DXAtlasMap>>();
    auto atlasStarted = std::make_shared<bool>(false);
    auto showDXAtlas = [atlas, atlasStarted, &g, &s](const QString &call, qint32 colour) {
        if (!*atlasStarted) {
            *atlasStarted = true;
            *atlas = StartDXAtlas();
            if (*atlas) {
                (*atlas)->setHome(g.MyLatitude.toDouble(), g.MyLongitude.toDouble());
                (*atlas)->loadConfiguration(g.DataPath + QStringLiteral("/Settings/DXAtlas.cfg"));
            }
        }
        DXAtlasMap *map = atlas->get();
        if (!map)
            return;
        map->clearLayers();
        std::optional<PellumPlaces> places;
        NoPlaces none;
        if (s.Pellum)
            places.emplace(*s.Pellum);
        DXAtlasLookups &l = places ? static_cast<DXAtlasLookups &>(*places) : none;
        const QPointF home(g.MyLongitude.toDouble(), g.MyLatitude.toDouble());
        if (const std::optional<DXAtlasPlot> plot = PlanDXAtlasPlot(call, home, l))
            map->draw(*plot, colour);
        if (!map->visible())
            map->show();
    };

    h.showDXAtlas = [showDXAtlas, atlas](const QString &call, qint32 colour) {
        showDXAtlas(call, colour);
        return bool(*atlas);
    };
    // The focus call follows on the map once the operator has it showing.
    h.followFocusOnDXAtlas = [atlas, showDXAtlas, &g](const QString &call) {
        if (g.DXAtlasEnabled && *atlas && (*atlas)->visible())
            showDXAtlas(call, 0);
    };

    h.frameCommand = [w, &g, showDXAtlas, atlas](int id) {
        switch (id) {
        case CommandId::SpeakTime:
            if (w->hooks.speakTime)
                w->hooks.speakTime();
            return true;
        case CommandId::ToggleNoAudio:
            g.NoAudio = !g.NoAudio;
            if (QAction *a = w->commandBars().action(CommandId::ToggleNoAudio))
                a->setChecked(g.NoAudio);
            return true;
        case CommandId::ShowDXAtlas:
            showDXAtlas(g.FocusCall, 0);
            if (!*atlas && w->messageBox)
                w->messageBox(QStringLiteral("DX Atlas could not be started: it does not run on "
                                             "this system."),
                              QMessageBox::Information, QMessageBox::Ok);
            return true;
        case FillWacApplicationCommand:
            FillWACApplication(*w, g);
            return true;
        default:
            return false;
        }
    };
}

} // namespace velorin
