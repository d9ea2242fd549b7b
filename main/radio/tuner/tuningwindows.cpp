#include "main/radio/tuner/tuningwindows.h"

#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"
#include "main/radio/bandplan/bandplanwindow.h"
#include "main/radio/morse/morselogic.h"
#include "main/radio/morse/morsewindow.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/tuner/tunerwindow.h"
#include "main/radio/windowconnectors.h"
#include "tavrixproxy.h"

#include <QApplication>
#include <QDBusPendingCallWatcher>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace velorin::radio {

namespace {

tuner::TunerLinks TunerLinksFor(MDIForm1 &window, Globals &g, RadioControl &radio,
                                const TuningServices &services)
{
    tuner::TunerLinks l;
    l.beaconBaseSlot = services.beaconBaseSlot;
    l.setBeaconBandOffset = services.setBeaconBandOffset;
    l.beaconData = services.beaconData;
    l.startTimeFind = services.startTimeFind;
    l.setFrequencyDirect = [&radio](qint32 f) { radio.SetFrequencyDirect(f); };
    l.setSplitFrequencyDirect = [&radio](qint32 f) { radio.SetSplitFrequencyDirect(f); };
    l.keyPressed = [&radio](QKeyEvent &e) { return radio.keyPressed(e); };
    l.keyReleased = [&radio](QKeyEvent &e) { return radio.keyReleased(e); };
    l.checkForDualRx = [&radio] { return radio.CheckForDualRX() != 0; };
    l.setRxDual = [&radio](const QString &on) {
        if (TavrixProxy *rig = radio.server())
            rig->SetRxDual(on);
    };
    l.modemWindowActive = [&g] { return g.DigitalModeWindowActive; };
    // The spectrum window turns back to receiver A, and a split sets both VFOs.
    l.stopSubRxWatch = [&g] {
        g.SpectrumOnReceiverA = true;
        g.Rig.bSplitOnlyFreq = false;
    };
    MDIForm1 *w = &window;
    l.moveOutside = [w, &g] {
        // The window asking is closed by the opener: move on the next turn.
        if (IsOutside(g.MoveOutside, 4))
            g.MoveOutside.replace(QStringLiteral("|4|"), QStringLiteral("||"));
        else
            g.MoveOutside.prepend(QStringLiteral("|4|"));
        QTimer::singleShot(0, w, [w] { w->OpenTuner(); });
    };
    CheckHooksSet(l);
    return l;
}

morse::MorseLinks MorseLinksFor(MDIForm1 &window, Globals &g, RadioControl &radio)
{
    morse::MorseLinks l;
    l.sendCW = [&radio](const QString &text) {
        if (TavrixProxy *rig = radio.server())
            rig->SendCW(text, 0);
    };
    l.setCWInterval = [&radio, &g](qint16 interval) {
        g.CwElementMs = interval;
        if (TavrixProxy *rig = radio.server())
            rig->SetCWInterval(interval);
    };
    l.setDXCall = [&radio](const QString &call) {
        if (TavrixProxy *rig = radio.server())
            rig->SetDXCall(call);
    };
    l.rigKeyDown = [&radio] { radio.RigKeyDown(); };
    l.rigKeyUp = [&radio] { radio.RigKeyUp(); };
    l.keyPressed = [&radio](QKeyEvent &e) { return radio.keyPressed(e); };
    l.keyReleased = [&radio](QKeyEvent &e) { return radio.keyReleased(e); };
    l.setCWTimer = [&radio](const QDateTime &t) { radio.vCWTimer = t; };
    l.focusCall = [&g] { return GetFocusCallSign(g); };
    l.hangCountdown = [&radio, &g] {
        // Once the hold is released the whole hang time shows again.
        if (!g.SpotHold)
            return g.CWTimeoutDelay;
        return morse::HangSecondsLeft(g.CWTimeoutDelay,
                                      radio.vCWTimer.isValid()
                                          ? radio.vCWTimer.secsTo(QDateTime::currentDateTime())
                                          : g.CWTimeoutDelay,
                                      radio.bCWSending);
    };
    MDIForm1 *w = &window;
    l.editCWMessages = [w, &g] {
        if (!g.SettingsDialogOpen && w->hooks.stationSettings)
            w->hooks.stationSettings(QString());
    };
    l.askCanSendCw = [&radio, &g](std::function<void(bool)> answer) {
        TavrixProxy *rig = radio.server();
        if (!rig || !RadioChosen(g.Rig)) {
            answer(false);
            return;
        }
        auto *call = new QDBusPendingCallWatcher(rig->CanSendCW(), rig);
        QObject::connect(call, &QDBusPendingCallWatcher::finished, call,
                         [call, answer = std::move(answer)] {
                             const QDBusPendingReply<bool> canSend = *call;
                             answer(!canSend.isError() && canSend.value());
                             call->deleteLater();
                         });
    };
    CheckHooksSet(l);
    return l;
}

} // namespace

void RegisterTuningWindows(MDIForm1 &window, Globals &g, RadioControl &radio,
                           TuningServices services)
{
    MDIForm1 *w = &window;
    RadioControl *r = &radio;

    WindowKind tunerKind =
        NamedWindowKind(QStringLiteral("OpenTuner"), QStringLiteral("Tuner"),
                        QStringLiteral("Form4"), QStringLiteral("4"), QStringLiteral("Form83"));
    tunerKind.placementKey = QStringLiteral("Tuner");
    tunerKind.create = [w, &g, r, services]() -> QWidget * {
        DebugTrace(QStringLiteral("Open tuner window"));
        auto *t = new tuner::TunerWindow(g, TunerLinksFor(*w, g, *r, services),
                                         IsOutside(g.MoveOutside, 4));
        HoldServers(*t, SharedServer::Tavrix | SharedServer::Nimbrel);
        if (TavrixProxy *rig = r->server())
            QObject::connect(rig, &TavrixProxy::RigSignalStrength, t,
                             [t](short v) { t->cmnTavrix_RigSignalStrength(v); });
        if (services.onNewLocalTime)
            services.onNewLocalTime(t, [t](const QString &v) { t->cmnWeb_NewLocalTime(v); });
        if (services.onBeaconChange)
            services.onBeaconChange(
                t, [t](const QString &slot, const QString &call, const QString &entity) {
                    t->BeaconChange(slot, call, entity);
                });
        return t;
    };
    window.opener().registerWindow(tunerKind);

    WindowKind morseKind =
        NamedWindowKind(QStringLiteral("OpenMorseCode"), QStringLiteral("Morse Code"),
                        QStringLiteral("Form2"), QStringLiteral("2"), QStringLiteral("Form82"));
    morseKind.placementKey = QStringLiteral("Code");
    // First opening: a fifth of the main window in, a tenth down.
    morseKind.zeroPlaceIsDefault = true;
    morseKind.defaultPlacementNow = [&g] {
        return QRect(g.MainWindowWidth / 5, qRound(g.MainWindowHeight * 0.1), 5430, 3975);
    };
    morseKind.create = [w, &g, r]() -> QWidget * {
        auto *m = new morse::MorseWindow(g, MorseLinksFor(*w, g, *r));
        HoldServers(*m, SharedServer::Tavrix);
        // Its activation starts the hang time again.
        QObject::connect(m, &morse::MorseWindow::holdRadioPoll, m, [r] {
            r->bCWOffWaiting = false;
            if (TavrixProxy *rig = r->server())
                rig->SetRigHold(true);
        });
        if (TavrixProxy *rig = r->server()) {
            QObject::connect(rig, &TavrixProxy::CWCharacterSent, m,
                             [m](const QString &cw) { m->cmnTavrix_CWCharacterSent(cw); });
            QObject::connect(rig, &TavrixProxy::CWFarnsworthState, m,
                             [m](bool on) { m->cmnTavrix_CWFarnsworthState(on); });
        }
        return m;
    };
    window.opener().registerWindow(morseKind);

    WindowKind planKind =
        NamedWindowKind(QStringLiteral("frmBandPlan"), QStringLiteral("Ham Band Plan"),
                        QStringLiteral("frmBandPlan"));
    planKind.create = [w, &g, r]() -> QWidget * {
        // A maximized window would hide the editor behind it.
        RestoreMaximizedWindows(w->mdiArea(), w);
        auto *p = new bandplan::BandPlanWindow(g, g.BandPlanDb);
        p->messageBox = w->messageBox;
        p->planChanged = [r] { r->reloadBandPlan(); };
        return p;
    };
    window.opener().registerWindow(planKind);

    // The CW hold release and the stored messages ask which window is
    // active; inside the frame that is the active child's caption.
    if (!radio.activeWindowCaption)
        radio.activeWindowCaption = [w]() -> QString {
            QWidget *active = QApplication::activeWindow();
            if (active == w) {
                QMdiSubWindow *sub = w->mdiArea()->activeSubWindow();
                return sub ? sub->windowTitle() : w->windowTitle();
            }
            return active ? active->windowTitle() : QString();
        };

    StartupHooks &h = window.hooks;
    auto previous = h.radioCommand;
    h.radioCommand = [w, previous](int id) {
        switch (id) {
        case 1025:
            w->tick().s.bOpenTuner.pending = true;
            return true;
        case 1033:
            w->OpenMorseCode();
            return true;
        case 1084:
            w->opener().open(QStringLiteral("frmBandPlan"));
            return true;
        default:
            return previous ? previous(id) : false;
        }
    };
}

} // namespace velorin::radio
