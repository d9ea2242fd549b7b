/*
 * Connects the Tuner, the Morse Code window and the band plan editor to the rest of the program.
 * RegisterTuningWindows describes each window to the main window's opener, with a create function
 * that runs later, when the window is opened. For the first two that function also builds a links
 * object, owned by the new window, which passes the window's calls on to the radio control, its
 * server and the main window. The server can be missing, so its pointer is fetched again and
 * tested at each use. Registration has to come before TuningWindowCommand or any other opener call
 * can bring up these windows.
 */
#include "main/radio/tuner/tuningwindows.h"

#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/core/rigwrite.h"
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

// The Tuner's links in the program: the radio control, its server, the
// callsign control's beacon clock and the main window.
class RadioTunerLinks final : public tuner::TunerLinks
{
public:
    // The three references are borrowed and must outlive the Tuner. The services are shared, so
    // they stay alive for as long as a Tuner holds these links.
    RadioTunerLinks(MDIForm1 &window, Globals &g, RadioControl &radio,
                    std::shared_ptr<TuningServices> services)
        : m_w(window), m_g(g), m_radio(radio), m_services(std::move(services))
    {}

    void setFrequencyDirect(qint32 f) override { m_radio.SetFrequencyDirect(f); }
    void setSplitFrequencyDirect(qint32 f) override { m_radio.SetSplitFrequencyDirect(f); }
    bool keyPressed(QKeyEvent &e) override { return m_radio.keyPressed(e); }
    bool keyReleased(QKeyEvent &e) override { return m_radio.keyReleased(e); }
    bool checkForDualRx() override { return m_radio.CheckForDualRX() != 0; }
    void setRxDual(const QString &on) override
    {
        // Without a server the request is dropped; nothing stores it for a later connection.
        if (TavrixProxy *rig = m_radio.server())
            rig->SetRxDual(on);
    }
    bool modemWindowActive() override { return m_g.DigitalMode->windowActive(); }
    // The spectrum window turns back to receiver A, and a split sets both VFOs.
    void stopSubRxWatch() override
    {
        m_g.SpectrumRx->setOnReceiverA(true);
        WritableRig(m_g).bSplitOnlyFreq = false;
    }
    void moveOutside() override
    {
        // The window asking is closed by the opener: move on the next turn.
        m_g.outside().toggle(4);
        // The links belong to the Tuner and go with it, so the timer's function takes the main
        // window's pointer and not `this`. With the main window as context, the call is dropped if
        // that window goes first. The toggle has to come before the reopening, because the create
        // function reads the outside text to decide how to build the new Tuner.
        MDIForm1 *w = &m_w;
        QTimer::singleShot(0, w, [w] { w->OpenTuner(); });
    }
    qint16 beaconBaseSlot() override { return m_services->beaconBaseSlot(); }
    void setBeaconBandOffset(qint16 offset) override { m_services->setBeaconBandOffset(offset); }
    QString beaconData(qint16 slot, qint16 field) override
    {
        return m_services->beaconData(slot, field);
    }
    void startTimeFind(const QString &timeServer) override
    {
        m_services->startTimeFind(timeServer);
    }
    // Both conditions count: offline() overrules a connection that online() reports.
    bool online() override { return m_w.internet().online() && !m_w.internet().offline(); }

private:
    MDIForm1 &m_w;
    Globals &m_g;
    RadioControl &m_radio;
    const std::shared_ptr<TuningServices> m_services;
};

// The Morse window's links in the program: the radio control, its server
// and the main window.
class RadioMorseLinks final : public morse::MorseLinks
{
public:
    RadioMorseLinks(MDIForm1 &window, Globals &g, RadioControl &radio)
        : m_w(window), m_g(g), m_radio(radio)
    {}

    void sendCW(const QString &text) override
    {
        if (TavrixProxy *rig = m_radio.server())
            rig->SendCW(text, 0);
    }
    void setCWInterval(qint16 interval) override
    {
        // The interval goes into the globals even with no server, so it is not lost; just the
        // server call depends on a connection.
        m_g.Keying.setCwElementMs(interval);
        if (TavrixProxy *rig = m_radio.server())
            rig->SetCWInterval(interval);
    }
    void setDXCall(const QString &call) override
    {
        if (TavrixProxy *rig = m_radio.server())
            rig->SetDXCall(call);
    }
    void rigKeyDown() override { m_radio.RigKeyDown(); }
    void rigKeyUp() override { m_radio.RigKeyUp(); }
    bool keyPressed(QKeyEvent &e) override { return m_radio.keyPressed(e); }
    bool keyReleased(QKeyEvent &e) override { return m_radio.keyReleased(e); }
    // This is the starting point from which hangCountdown measures the elapsed seconds.
    void setCWTimer(const QDateTime &t) override { m_radio.vCWTimer = t; }
    QString focusCall() override { return GetFocusCallSign(m_g); }
    qint32 hangCountdown() override
    {
        // Once the hold is released the whole hang time shows again.
        if (!m_g.SpotList->hold())
            return m_g.CWTimeoutDelay;
        // Passes on the full delay and the seconds since the CW timer was set. With a delay of 10
        // and a timer set 4 seconds ago, the elapsed value is 4. A timer that was not set has no
        // valid time, so the full 10 is passed as elapsed.
        return morse::HangSecondsLeft(m_g.CWTimeoutDelay,
                                      m_radio.vCWTimer.isValid()
                                          ? m_radio.vCWTimer.secsTo(QDateTime::currentDateTime())
                                          : m_g.CWTimeoutDelay,
                                      m_radio.bCWSending);
    }
    void editCWMessages() override
    {
        // Does nothing while a settings dialog is open, so a second one is not stacked on it, or
        // when the main window has no settings hook.
        if (!m_g.SettingsDialogOpen && m_w.hooks.stationSettings)
            m_w.hooks.stationSettings(QStringLiteral("CW Macros"));
    }
    // The answer can come in two ways: at once, inside this call, when there is no server or no
    // radio is chosen, or later from the event loop. Callers must cope with both.
    void askCanSendCw(std::function<void(bool)> answer) override
    {
        TavrixProxy *rig = m_radio.server();
        if (!rig || !RadioChosen(m_g.Rig())) {
            answer(false);
            return;
        }
        // Waiting through a watcher keeps the user interface running during the bus call. The
        // watcher is a child of the proxy, so its life follows the server and not the Morse
        // window; if the proxy goes before the reply, the answer is not called.
        auto *call = new QDBusPendingCallWatcher(rig->CanSendCW(), rig);
        QObject::connect(call, &QDBusPendingCallWatcher::finished, call,
                         [call, answer = std::move(answer)] {
                             // A failed call counts as "cannot send". The watcher is deleted with
                             // deleteLater because it is still emitting its own signal here.
                             const QDBusPendingReply<bool> canSend = *call;
                             answer(!canSend.isError() && canSend.value());
                             call->deleteLater();
                         });
    }

private:
    MDIForm1 &m_w;
    Globals &m_g;
    RadioControl &m_radio;
};

} // namespace

// The create functions keep pointers or references to the window, the globals and the radio
// control and run at later openings, so these three must live as long as the opener can use the
// registrations. The services are captured as a shared pointer.
void RegisterTuningWindows(MDIForm1 &window, Globals &g, RadioControl &radio,
                           std::shared_ptr<TuningServices> services)
{
    // Checked in debug builds only; the Tuner's create function uses the services without a
    // further test.
    Q_ASSERT(services);
    MDIForm1 *w = &window;
    RadioControl *r = &radio;

    WindowKind tunerKind =
        NamedWindowKind(QStringLiteral("OpenTuner"), QStringLiteral("Tuner"),
                        QStringLiteral("Form4"), QStringLiteral("4"), QStringLiteral("Form83"));
    tunerKind.placementKey = QStringLiteral("Tuner");
    // Its layouts keep a size each.
    tunerKind.placeOnly = true;
    tunerKind.trace = {
        .requested = QStringLiteral("Open tuner window"),
        .afterShow = {QStringList{QStringLiteral("Frm4 err: "), QStringLiteral("Open tuner 4")},
                      QStringList{}}};
    tunerKind.create = [w, &g, r, services]() -> QWidget * {
        // Its fixed layout needs a window of its own size, not a maximized one.
        RestoreMaximizedWindows(w->mdiArea(), w);
        // Whether the Tuner stands outside is settled here, at construction. That is why
        // moveOutside has the window opened anew instead of changing the existing one.
        auto *t = new tuner::TunerWindow(g, std::make_unique<RadioTunerLinks>(*w, g, *r, services),
                                         IsOutside(g.outside().text(), 4));
        // Comes before the server is asked for, because holding the connectors tries again for a
        // server that failed at start.
        HoldServers(*t, SharedServer::Tavrix | SharedServer::Nimbrel);
        // Without a server the Tuner still opens, but this link is not made later for the same
        // window. The Tuner is the connection's context, so the link ends when the window is
        // destroyed.
        if (TavrixProxy *rig = r->server())
            QObject::connect(rig, &TavrixProxy::RigSignalStrength, t,
                             [t](short v) { t->cmnTavrix_RigSignalStrength(v); });
        // Runs for each new Tuner, so the services are given the new window at every opening.
        services->onNewLocalTime(*t);
        services->onBeaconChange(*t);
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
        // Worked out when the opener asks, not at registration, so the main window's size at that
        // time counts. A main window of 10000 by 8000 gives the corner 2000, 800; the size is
        // fixed.
        return QRect(g.MainWindowWidth / 5, qRound(g.MainWindowHeight * 0.1), 5430, 3975);
    };
    morseKind.create = [w, &g, r]() -> QWidget * {
        auto *m = new morse::MorseWindow(g, std::make_unique<RadioMorseLinks>(*w, g, *r));
        HoldServers(*m, SharedServer::Tavrix);
        // Its activation starts the hang time again.
        QObject::connect(m, &morse::MorseWindow::holdRadioPoll, m, [r] {
            // The waiting flag is cleared even without a server. The server is looked up at each
            // signal, so one that appears after the window opened is still used.
            r->bCWOffWaiting = false;
            if (TavrixProxy *rig = r->server())
                rig->SetRigHold(true);
        });
        // These two links reach the server present at creation and end with the window.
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
    // This window gets no links object and holds no servers; it is built on the globals and their
    // band plan database.
    planKind.create = [w, &g]() -> QWidget * {
        // A maximized window would hide the editor behind it.
        RestoreMaximizedWindows(w->mdiArea(), w);
        auto *p = new bandplan::BandPlanWindow(g, g.BandPlanDb);
        p->messageBox = w->messageBox;
        return p;
    };
    window.opener().registerWindow(planKind);
}

// True means the id belongs to this group, so the caller need not look further; it does not say
// that a window has appeared.
bool TuningWindowCommand(MDIForm1 &window, int id)
{
    switch (id) {
    case 1025:
        // The Tuner is just marked as pending for the main tick, while the other two commands open
        // their windows directly.
        window.tick().s.bOpenTuner.pending = true;
        return true;
    case 1033:
        window.OpenMorseCode();
        return true;
    case 1084:
        window.opener().open(QStringLiteral("frmBandPlan"));
        return true;
    default:
        return false;
    }
}

} // namespace velorin::radio
