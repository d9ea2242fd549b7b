/*
 * Carries the phone link's requests into the running program. WirePhoneLink makes the link as a
 * child of the main window and hands it a ports object, which turns each request into a call on
 * the radio control, the radio server, the web server, the main window or the station site. The
 * ports object keeps references and looks up the radio and the servers afresh at each request, so
 * these may come and go while the link lives. Traffic the other way is the signals connected at
 * the end: meter upload acknowledgements, and the main window's decision to close.
 */
#include "main/app/phonelinkwiring.h"

#include "main/app/stationservices.h"
#include "main/app/stationwebwiring.h"
#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/statusbar.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/webconnector.h"
#include "main/website/phonelink/phonelink.h"
#include "main/website/siteclient.h"
#include "main/website/voip/voiplink.h"
#include "nimbrelproxy.h"
#include "tavrixproxy.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QStatusBar>

namespace velorin {

namespace {

// The phone link's ports in the program: the radio control and its server
// (each call does nothing while either is missing), the main window and the
// station site.
class StationPhoneLinkPorts final : public phonelink::PhoneLinkPorts
{
public:
    // All four are kept by reference, so the window, site, services and globals must outlive the
    // link that owns this object.
    StationPhoneLinkPorts(MDIForm1 &window, StationWeb &web, StationServices &services, Globals &g)
        : m_w(window), m_site(web), m_s(services), m_g(g)
    {}

    // OnRadio and OnRigServer give back a callable made from the services and one member function;
    // the second pair of brackets calls it at once with the request's own arguments.
    void setFrequencyDirect(qint32 frequency) override
    {
        OnRadio(&m_s, &radio::RadioControl::SetFrequencyDirect)(frequency);
    }
    // Setting the split goes through the radio control, while endSplit goes straight to the radio
    // server, so the two depend on different parts being there.
    void setSplitFrequencyDirect(qint32 frequency) override
    {
        OnRadio(&m_s, &radio::RadioControl::SetSplitFrequencyOneReceiver)(frequency);
    }
    void endSplit() override { OnRigServer(&m_s, &TavrixProxy::EndSplitFreq)(); }
    void setPTT(bool on) override { OnRadio(&m_s, &radio::RadioControl::SetPTT)(on); }
    // Reads as not transmitting while there is no radio control.
    bool ptt() override { return m_s.radio && m_s.radio->bPTT; }
    void radioSelect(const QString &letter) override
    {
        OnRadio(&m_s, &radio::RadioControl::RadioSelect)(letter);
    }
    // The answer comes later: a radio link that did not come up is set up again.
    bool rigComm(bool on) override
    {
        // False means that there was no radio server to ask. True means that the request was sent,
        // not that the radio came up.
        TavrixProxy *r = RigServer(&m_s);
        if (!r)
            return false;
        // The proxy is the watcher's parent and also the connection's context, so if the proxy
        // goes before the answer, the watcher goes with it and the handler does not run.
        auto *watcher = new QDBusPendingCallWatcher(r->RigComm(on), r);
        // The handler captures the services, not this object, and looks up the radio control when
        // the answer arrives, since it may have gone by then.
        StationServices *services = &m_s;
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, r,
                         [services](QDBusPendingCallWatcher *call) {
                             call->deleteLater();
                             const QDBusPendingReply<QDBusVariant> reply = *call;
                             // An error is tested first because a failed reply has no value to
                             // read. Both an error and an answer of false lead to a new set-up.
                             if (reply.isError() || !reply.value().variant().toBool())
                                 if (auto *c = services->radio)
                                     c->SetUpRig();
                         });
        return true;
    }
    void setUpRig() override { OnRadio(&m_s, &radio::RadioControl::SetUpRig)(); }
    void retune() override
    {
        // Raises a flag on the radio control and returns; no tuning happens within this call.
        if (auto *r = m_s.radio)
            r->bRetuneRequested = true;
    }
    void rotorStop(qint16 rotor) override { OnRigServer(&m_s, &TavrixProxy::SetRotorStop)(rotor); }
    void rotorAzimuth(qint16 rotor, qint16 degrees) override
    {
        OnRigServer(&m_s, &TavrixProxy::SetRotorAzimuth)(rotor, degrees);
    }
    void keyDown() override { OnRigServer(&m_s, &TavrixProxy::KeyDown)(); }
    void keyUp() override { OnRigServer(&m_s, &TavrixProxy::KeyUp)(); }
    void sendCW(const QString &text) override
    {
        if (TavrixProxy *r = RigServer(&m_s))
            r->SendCW(text, 0);
    }
    void setCWInterval(qint16 elementMs) override
    {
        OnRigServer(&m_s, &TavrixProxy::SetCWInterval)(elementMs);
    }
    void sendRadioCommand(const QString &command) override
    {
        if (TavrixProxy *r = RigServer(&m_s))
            r->SendRadioCommand(QDBusVariant(command));
    }
    void sendStoredMessage(qint32 message) override { m_w.SendStoredMessage(message); }
    void getSyncLog(const QString &type) override
    {
        // The result handed to the callback is dropped, so the phone link is not told here how the
        // sync went.
        m_w.hooks.site->getSyncLog(type, [](int) {});
    }
    void popState(const QString &text) override { m_w.hooks.frame->popStateMessage(text); }
    void hangUpVoip() override
    {
        // Without a radio control nothing happens, not even the hang-up. With one, the connected
        // state is cleared even when the window has no VoIP link to hang up.
        if (m_s.radio) {
            if (auto *link = m_w.findChild<voip::VoipLink *>())
                link->hangUp();
            m_w.internet().setVoipConnected(false);
        }
    }
    void postMessage(const QString &address) override
    {
        if (auto web = WebServer(m_s))
            web->PostMessage(address, QString());
    }
    void postMeter(const QString &address) override
    {
        if (auto web = WebServer(m_s))
            web->PostMeter(address, QString());
    }
    void sendSiteField(const QString &field, const QString &value) override
    {
        m_site.siteClient().SendSiteField(field, value);
    }
    void sendMeterField(const QString &field, const QString &value) override
    {
        m_site.UpdateOrlimbField(field, value);
    }
    void publicAddress(std::function<void(const QString &)> done) override
    {
        // Asked once: the answer is the address (the "Y" retry of a field
        // read would trade it for a second answer).
        m_site.siteClient().Get(
            QStringLiteral("https://") + m_site.siteAccess().host +
                QStringLiteral("/programs/getIP.php"),
            [done = std::move(done)](const website::SiteAnswer &answer) { done(answer.text()); });
    }
    QString siteHost() override { return m_site.siteAccess().host; }
    QString accountCall() override { return m_site.siteAccess().accountCall; }
    // Reports the text the status bar's Live pane shows at this moment, not a state kept
    // elsewhere.
    QString siteStatusText() override { return m_w.statusPanes().paneText(MainStatusBar::Live); }
    void meterWindow(QString &lowest, QString &highest, QString &average) override
    {
        // Each argument is overwritten only by a reading that is not empty, so the caller's own
        // starting values stand in for the rest. With only sMeterMax set, to "180", highest
        // becomes "180" and the other two stay as passed.
        if (auto *r = m_s.radio) {
            if (!r->sMeterMin.isEmpty())
                lowest = r->sMeterMin;
            if (!r->sMeterMax.isEmpty())
                highest = r->sMeterMax;
            if (!r->sMeterAverage.isEmpty())
                average = r->sMeterAverage;
        }
    }
    void clearMeterWindow() override
    {
        // The extremes restart the wrong way round, lowest 255 and highest 0, so a reading of 120
        // lies below the one and above the other. Until readings change them, meterWindow hands
        // out "255", "0" and "0", as none of them is empty.
        if (auto *r = m_s.radio) {
            r->sMeterMin = QStringLiteral("255");
            r->sMeterMax = QStringLiteral("0");
            r->sMeterAverage = QStringLiteral("0");
            // Count and sum go back together with the average; left standing, they would carry
            // readings from before the clearing.
            r->lMeterCount = 0;
            r->iMeterSum = 0;
        }
    }
    bool mainWindowActivated() override { return m_w.firstActivationDone(); }
    bool viaVirtualPort() override
    {
        // One matching entry among the configured radios is enough, whether or not it is the one
        // in use. The name must match exactly, capitals included.
        for (const RigSetup &rig : m_g.Rigs)
            if (rig.CurrentRig == QLatin1String("Velorin VP"))
                return true;
        return false;
    }
    // For a while only: the message stands over the frequency pane.
    void statusLine(const QString &text) override { m_w.statusBar()->showMessage(text, 10000); }

private:
    MDIForm1 &m_w;
    StationWeb &m_site;
    StationServices &m_s;
    Globals &m_g;
};

} // namespace

// Call this once for a window: each call adds another link as a child, and the program's other
// parts find the link by searching the window's children for its type.
phonelink::PhoneLink &WirePhoneLink(MDIForm1 &window, StationWeb &web, StationServices &services,
                                    Globals &g)
{
    // The window deletes the link as its parent, so the caller must not delete it, and the
    // returned reference is good no longer than the window.
    auto *link = new phonelink::PhoneLink(
        g, std::make_unique<StationPhoneLinkPorts>(window, web, services, g), &window);
    QObject::connect(&web, &StationWeb::meterUploadAcknowledged, link,
                     &phonelink::PhoneLink::meterUploadAcknowledged);
    // Before the radio server and the window it calls out to go.
    QObject::connect(&window, &MDIForm1::closingDecided, link, &phonelink::PhoneLink::close);
    return *link;
}

} // namespace velorin
