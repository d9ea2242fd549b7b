#include "main/app/spotmanagerwiring.h"
#include "main/website/voip/voiplink.h"

#include "calldata/lookup/pellumcontrol.h"
#include "dunmereproxy.h"
#include "main/app/spotwiring.h"
#include "main/app/stationservices.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/settingsstore.h"
#include "main/core/textencoders.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/sendemail.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logwindow/logwindowopener.h"
#include "main/logwindow/notepad/notepad.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/virtualkeys.h"
#include "main/radio/webconnector.h"
#include "main/radio/windowconnectors.h"
#include "main/spots/manager/distancetospotter.h"
#include "main/spots/manager/spotdialogs.h"
#include "main/spots/manager/spotmanager.h"
#include "main/spots/manager/spotterdistancedata.h"
#include "main/spots/notifyrules/notifyrules.h"
#include "main/spots/ruleeditor/ruleeditor.h"
#include "main/spots/ruleeditor/spotdialoghooks.h"
#include "main/spots/rules/ruleengine.h"
#include "main/spots/spotintake.h"
#include "nimbrelproxy.h"
#include "tavrixproxy.h"

#include <QApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace velorin {

namespace {

using spots::manager::Form6;

// The spot manager loaded as that form (Form6 inside, Form76 outside).
Form6 *LoadedSpotManager(MDIForm1 *w, const QString &form)
{
    QWidget *host = w->opener().loadedForm(form);
    auto *manager = qobject_cast<Form6 *>(host);
    if (!manager && host)
        manager = host->findChild<Form6 *>();
    return manager;
}

// Each loaded spot manager, inside the frame or outside it.
void ForEachSpotManager(MDIForm1 *w, const std::function<void(Form6 &)> &action)
{
    for (const char *form : {"Form6", "Form76"})
        if (Form6 *manager = LoadedSpotManager(w, QLatin1String(form)))
            action(*manager);
}

} // namespace

void MoveSpotManagerGrids(MDIForm1 &window, int move)
{
    ForEachSpotManager(&window, [move](Form6 &m) { m.moveSelection(move); });
}

std::optional<QStringList> CurrentSpotForNotepad(MDIForm1 &window)
{
    std::optional<QStringList> out;
    ForEachSpotManager(&window, [&out](Form6 &m) {
        if (out || m.currentRow() < 0)
            return;
        QStringList values;
        for (const char *field : {"dx", "freqstr", "note", "webtime", "webdate"})
            values << m.currentField(QLatin1String(field));
        out = values;
    });
    return out;
}

namespace {

// The callsign control's answers by name, as the header and panel ask them.
Form6::Callbook CallbookOf(calldata::PellumControl *pellum)
{
    Form6::Callbook cb;
    if (!pellum)
        return cb;
    QPointer<calldata::PellumControl> p(pellum);
    cb.text = [p](const QString &call, const QString &what) -> QString {
        if (!p)
            return {};
        using Getter = QString (calldata::PellumControl::*)(const QString &);
        static const QHash<QString, Getter> getters = {
            {QStringLiteral("BearingToDX"), &calldata::PellumControl::GetBearingToDX},
            {QStringLiteral("PrefixBearingToDX"), &calldata::PellumControl::GetPrefixBearingToDX},
            {QStringLiteral("QuickPrefixContinent"),
             &calldata::PellumControl::GetQuickPrefixContinent},
            {QStringLiteral("QuickPrefixCQZone"), &calldata::PellumControl::GetQuickPrefixCQZone},
            {QStringLiteral("QuickPrefixITUZone"), &calldata::PellumControl::GetQuickPrefixITUZone},
            {QStringLiteral("QuickPrefixCountry"), &calldata::PellumControl::GetQuickPrefixCountry},
            {QStringLiteral("FullName"), &calldata::PellumControl::GetFullName},
            {QStringLiteral("Street"), &calldata::PellumControl::GetStreet},
            {QStringLiteral("City"), &calldata::PellumControl::GetCity},
            {QStringLiteral("State"), &calldata::PellumControl::GetState},
            {QStringLiteral("Country"), &calldata::PellumControl::GetCountry},
            {QStringLiteral("Photo"), &calldata::PellumControl::GetPhoto},
            {QStringLiteral("Biography"), &calldata::PellumControl::GetBiography}};
        // Sunrise and sunset at the station's place, as "6:30".
        if (what == QLatin1String("SunriseText"))
            return SunTimeText(p->GetSunrise(call));
        if (what == QLatin1String("SunsetText"))
            return SunTimeText(p->GetSunset(call));
        const Getter g = getters.value(what);
        return g ? (p.data()->*g)(call) : QString();
    };
    cb.hoursOffset = [p](const QString &call) {
        return p ? p->GetPrefixHoursOffset(call).toDouble() : 0.0;
    };
    cb.ambiguous = [p](const QString &call) { return p && p->GetIsAmbiguousPrefix(call) > 0; };
    return cb;
}

Form6::Radio RadioOf(radio::RadioControl *r)
{
    Form6::Radio out;
    if (!r)
        return out;
    QPointer<radio::RadioControl> rc(r);
    out.setFrequencyDirect = [rc](qint32 f) {
        if (rc)
            rc->SetFrequencyDirect(f);
    };
    out.setSplitFrequencyDirect = [rc](qint32 f) {
        if (rc)
            rc->SetSplitFrequencyDirect(f);
    };
    out.setSplitFreq = [rc](qint32 f, bool only, bool off) {
        if (rc && rc->server())
            rc->server()->SetSplitFreq(f, only, off);
    };
    out.copyAtoB = [rc] {
        if (rc && rc->server())
            rc->server()->CopyAtoB();
    };
    out.setRxDual = [rc](const QString &onOff) {
        if (rc && rc->server())
            rc->server()->SetRxDual(onOff);
    };
    out.endSplitFreq = [rc] {
        if (rc && rc->server())
            rc->server()->EndSplitFreq();
    };
    out.checkForDualRx = [rc] { return rc && rc->CheckForDualRX() != 0; };
    out.initRadioRotorAntennas = [rc](const QString &band) -> qint16 {
        return rc ? rc->InitRadioRotorAntennas(band) : qint16(0);
    };
    out.turnRotor = [rc](qint16 rotor, qint16 azimuth) {
        if (rc && rc->server())
            rc->server()->SetRotorAzimuth(rotor, azimuth);
    };
    out.setTrackRotor = [rc](bool track) {
        if (rc && rc->server())
            rc->server()->SetTrackRotor(track);
    };
    out.stopRotor = [rc](qint16 rotor) {
        if (rc && rc->server())
            rc->server()->SetRotorStop(rotor);
    };
    radio::KeyHandlers keys = radio::KeyHandlersOf(rc);
    out.handleSplitKey = std::move(keys.split);
    out.handleFunctionKey = std::move(keys.function);
    out.handleGlobalKey = std::move(keys.global);
    return out;
}

// The Notify Rules window over the spot manager; spots are held while it is open.
void OpenNotifyRules(MDIForm1 *w, StationServices *services, Globals &g)
{
    spots::notifyrules::Form10::Services ns;
    ns.openRuleEditor = [&g](QWidget *parent) {
        spots::ruleeditor::Form11 editor(g, g.SpotListDb, parent);
        editor.exec();
    };
    ns.stopRulePass = [services] {
        if (services->ruleEngine)
            services->ruleEngine->cancel();
    };
    ns.reloadActiveRules = [services] {
        if (services->ruleEngine)
            services->ruleEngine->loadActiveRules();
    };
    ns.applyRules = [w] { ForEachSpotManager(w, [](Form6 &m) { m.RerunSpotRules(); }); };
    ns.storeChoice = [&g] {
        if (g.Settings && !SaveGlobalSettingKeys(
                              *g.Settings, g,
                              {QStringLiteral("CurrentRuleProfile"), QStringLiteral("SpotNotify")}))
            DebugTrace(QStringLiteral("The notify rule profile could not be stored"));
    };
    ns.spotsQueriedNow = [services] {
        if (services->spotIntake)
            services->spotIntake->setLastSpotUpdate(QDateTime::currentDateTimeUtc());
    };
    ns.sendEmail = [&g](const QString &subject, const QString &body, const QString &attachment,
                        std::function<void(const QString &)> done) {
        SendEmail(QString(), subject, body, attachment,
                  MailSettingsFromStore(g.MailHost, g.MailMyAddress), qApp,
                  [done = std::move(done)](const MailOutcome &o) { done(o.result); });
    };
    QWidget *parent = QApplication::activeWindow() ? QApplication::activeWindow() : w;
    CheckHooksSet(ns);
    spots::notifyrules::Form10 dialog(g, std::move(ns), parent);
    dialog.exec();
}

// The spotter dialog's look-ups through the callsign control.
spots::SpotterLocating SpotterLocator(calldata::PellumControl *pellum)
{
    QPointer<calldata::PellumControl> p(pellum);
    return [p](const QString &call, spots::SpotterAnswer answer) {
        if (p)
            spots::manager::LocateSpotterLater(*p, call, std::move(answer));
        else
            answer(spots::SpotterLocation{});
    };
}

// The rule editor opens the spot manager's value dialogs; the value travels
// through DialogReturnText as it does for the spot manager itself.
void WireRuleEditorDialogs(Globals &g)
{
    using Dialog = spots::ruleeditor::SpotValueDialogs::Dialog;
    auto overText = [&g](auto show) -> Dialog {
        return [&g, show](QWidget *parent, const QString &value) {
            g.DialogReturnText = value;
            show(parent);
            return g.DialogReturnText;
        };
    };
    spots::ruleeditor::SpotValueDialogs &d = spots::ruleeditor::RuleEditorSpotDialogs();
    d.priority = overText([&g](QWidget *parent) {
        spots::manager::Form56 dialog(g.DialogReturnText, parent);
        dialog.exec();
    });
    d.mode = overText([&g](QWidget *parent) {
        spots::manager::Form67 dialog(g.DialogReturnText, parent);
        dialog.exec();
    });
    d.band = overText([&g](QWidget *parent) {
        spots::manager::Form72 dialog(g.DialogReturnText, g.DisplayToolTips, parent);
        dialog.exec();
    });
    d.distance = overText([&g](QWidget *parent) {
        spots::manager::Form73 dialog(g, g.DialogReturnText, parent);
        dialog.exec();
        g.DialogReturnText = dialog.carry();
    });
}

} // namespace

namespace {

// The spot manager windows open in the frame, and its dialogs.
class FormSpotManagerLinks final : public SpotManagerLinks
{
public:
    FormSpotManagerLinks(MDIForm1 &window, StationServices &s, Globals &g)
        : m_w(window), m_s(s), m_g(g)
    {}
    void stopSpotManagerWave() override
    {
        ForEachSpotManager(&m_w, [](Form6 &m) { m.StopWave(); });
    }
    // The main window's Spotter Distance command.
    bool spotDialogCommand(int id) override
    {
        if (id != 1092)
            return false;
        MDIForm1 *w = &m_w;
        spots::manager::Dialog25::Services ds;
        ds.locate = SpotterLocator(m_s.Pellum);
        ds.help = [w] { w->ShowContextHelp(true); };
        CheckHooksSet(ds);
        spots::manager::Dialog25 dialog(m_g, ds, w);
        dialog.exec();
        return true;
    }

private:
    MDIForm1 &m_w;
    StationServices &m_s;
    Globals &m_g;
};

} // namespace

void WireSpotManager(MDIForm1 &window, StationServices &s, Globals &g, const QString &programFolder)
{
    MDIForm1 *w = &window;
    StationServices *services = &s;
    QObject::connect(
        &s, &StationServices::spotManagerToBack, w,
        [w] {
            ForEachSpotManager(w, [](Form6 &m) {
                if (QWidget *frame = HostWindowOf(&m))
                    frame->lower();
            });
        },
        Qt::DirectConnection);
    WindowKind kind =
        NamedWindowKind(QStringLiteral("OpenSpotManager"), QStringLiteral("DX Spot Manager"),
                        QStringLiteral("Form6"), QStringLiteral("6"), QStringLiteral("Form76"));
    kind.placementKey = QStringLiteral("Spots");
    kind.defaultPlacement = QRect(2232, 1506, 9180, 5640);
    kind.create = [w, services, &g, programFolder]() -> QWidget * {
        Form6::Services fs;
        fs.intake = services->spotIntake.get();
        fs.rules = services->ruleEngine.get();
        fs.radio = RadioOf(services->radio);
        fs.callbook = CallbookOf(services->Pellum);
        if (const auto web = WebServer(*services))
            fs.webOperations = [web](bool enable) {
                if (enable)
                    web->EnableWebOperation();
                else
                    web->CancelWebOperation();
            };
        fs.sendSpot = [services, &g] { return SendSpotServicesFor(*services, g); };
        fs.speak = [w](const QString &text) { w->hooks.speech->speakQueued(text); };
        fs.voicePurge = [w] { w->hooks.speech->voicePurge(); };
        // The main window's DX alert pop-up: one at a time, closing by itself.
        fs.popMessage = [w](const QString &text) { w->hooks.frame->popMessage(text); };
        fs.cleanUpSpots = [w] { w->hooks.web->cleanUpSpots(); };
        fs.openNotifyRules = [w, services, &g] { OpenNotifyRules(w, services, g); };
        fs.openEntityStatus = [w] { w->opener().open(QStringLiteral("Form49")); };
        fs.openInstantWeb = [w] { w->opener().open(QStringLiteral("OpenInstantWebPage")); };
        fs.showDXAtlas = [w](const QString &call, qint32 colour) {
            return w->hooks.frame->showDXAtlas(call, colour);
        };
        fs.dxTracker = [services]() -> spots::DXTrackerMeters * {
            return services->dxTracker ? services->dxTracker() : nullptr;
        };
        fs.moveOutside = [w, &g] {
            ToggleWindowOutside(g, qint32(OutsideWindowToken::DXSpotManager));
            // After the command has returned: the opener closes this form.
            QTimer::singleShot(0, w, [w] { w->OpenSpotManager(); });
        };
        if (calldata::PellumControl *pellum = services->Pellum) {
            QPointer<calldata::PellumControl> p(pellum);
            // The site answers later; the station information shows then.
            fs.dxNewsLater = [p](std::function<void(const QString &)> done) {
                if (p)
                    p->GetDXNewsLater(std::move(done));
                else
                    done(QString());
            };
            fs.spotCommentsLater = [p](const QString &call,
                                       std::function<void(const QString &)> done) {
                if (p)
                    p->GetSpotCommentsLater(call, std::move(done));
                else
                    done(QString());
            };
        }
        if (const auto web = WebServer(*services)) {
            fs.telnetSend = [web](const QString &text) { web->TelnetSend(text); };
            // The web server asks the station site; the panel fills in later.
            fs.spotActivity = [web, w](const QString &call,
                                       std::function<void(const QString &)> done) {
                auto *watch = new QDBusPendingCallWatcher(web->GetSpotActivity(call, 0), w);
                QObject::connect(watch, &QDBusPendingCallWatcher::finished, w,
                                 [done = std::move(done)](QDBusPendingCallWatcher *call) {
                                     const QDBusPendingReply<QString> reply = *call;
                                     done(reply.isValid() ? reply.value() : QString());
                                     call->deleteLater();
                                 });
            };
        }
        if (const auto tnc = PacketNodeServer(*services)) {
            fs.sendTextToTnc = [tnc](const QString &text) { tnc->SendTextToTNC(text); };
            // The packet server's readiness is read without waiting on the bus.
            fs.tncInitialized = [tnc, w](std::function<void(bool)> answer) {
                QDBusMessage get = QDBusMessage::createMethodCall(
                    tnc->service(), tnc->path(), QStringLiteral("org.freedesktop.DBus.Properties"),
                    QStringLiteral("Get"));
                get << tnc->interface() << QStringLiteral("IsTNCInitialized");
                auto *watch = new QDBusPendingCallWatcher(tnc->connection().asyncCall(get), w);
                QObject::connect(watch, &QDBusPendingCallWatcher::finished, w,
                                 [answer](QDBusPendingCallWatcher *call) {
                                     const QDBusPendingReply<QDBusVariant> reply = *call;
                                     if (!reply.isError())
                                         answer(reply.value().variant().toBool());
                                     call->deleteLater();
                                 });
            };
        }
        fs.confirm = [w](const QString &text) {
            return w->messageBox &&
                   w->messageBox(text, QMessageBox::Question,
                                 int(QMessageBox::Ok | QMessageBox::Cancel)) == QMessageBox::Ok;
        };
        // The side panels follow the window the outside-window list names.
        fs.findHost = [w, &g]() -> spots::manager::SidePanelHost * {
            const bool outside = IsWindowOutside(g, qint32(OutsideWindowToken::DXSpotManager));
            return LoadedSpotManager(w,
                                     outside ? QStringLiteral("Form76") : QStringLiteral("Form6"));
        };
        fs.locateSpotter = SpotterLocator(services->Pellum);
        fs.sendFlash = [w] { w->hooks.web->sendFlash(); };
        fs.callPhone = [w, services, &g] {
            auto *link = w->findChild<voip::VoipLink *>();
            const bool keyed = services->radio && services->radio->bPTT;
            if (!link || g.pVoIPConnected || keyed || !g.pVoIPEnabled)
                return false;
            link->VoIPCallMobile();
            return true;
        };
        fs.spotterHelp = [w] { w->ShowContextHelp(true); };
        fs.message = [w](const QString &text) {
            if (w->messageBox)
                w->messageBox(text, QMessageBox::Warning, QMessageBox::Ok);
        };
        fs.inform = [w](const QString &text) {
            if (w->messageBox)
                w->messageBox(text, QMessageBox::Information, QMessageBox::Ok);
        };
        // "Add Spot to Notepad": the Notepad opens when it is not open.
        fs.appendToNotepad = [w](const QString &line) {
            Form74 *notepad = LoadedNotepad(*w);
            if (!notepad && w->opener().open(QStringLiteral("Form74")))
                notepad = LoadedNotepad(*w);
            if (notepad)
                notepad->appendToFirstPage(line);
        };
        fs.programPath = programFolder;
        fs.clockBeat = w->Timer1();
        CheckHooksSet(fs);
        auto *manager = new Form6(g, w->quickFilter(), std::move(fs));
        radio::HoldServers(*manager, radio::SharedServer::Nimbrel | radio::SharedServer::Dunmere);
        return manager;
    };
    window.opener().registerWindow(kind);
    WireRuleEditorDialogs(g);
    window.hooks.spotManager = std::make_unique<FormSpotManagerLinks>(window, s, g);
}

} // namespace velorin
