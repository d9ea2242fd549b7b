#include "main/app/phonelinkwiring.h"

#include "main/app/stationservices.h"
#include "main/app/stationwebwiring.h"
#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/statusbar.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/webconnector.h"
#include "main/website/phonelink/phonelink.h"
#include "main/website/siteclient.h"
#include "nimbrelproxy.h"
#include "tavrixproxy.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace velorin {

namespace {

phonelink::PhoneLinkPorts PortsOf(MDIForm1 &window, StationWeb &web, StationServices &s, Globals &g)
{
    phonelink::PhoneLinkPorts p;
    StationServices *services = &s;
    StationWeb *site = &web;
    MDIForm1 *w = &window;
    const auto radio = [services] { return services->radio; };
    p.setFrequencyDirect = OnRadio(services, &radio::RadioControl::SetFrequencyDirect);
    p.setSplitFrequencyDirect = OnRadio(services, &radio::RadioControl::SetSplitFrequencyDirect);
    p.endSplit = OnRigServer(services, &TavrixProxy::EndSplitFreq);
    p.setPTT = OnRadio(services, &radio::RadioControl::SetPTT);
    p.ptt = [radio] { return radio() && radio()->bPTT; };
    p.radioSelect = OnRadio(services, &radio::RadioControl::RadioSelect);
    p.retune = [radio] {
        if (auto *r = radio())
            r->bRetuneRequested = true;
    };
    // The answer comes later: a radio link that did not come up is set up again.
    p.rigComm = [services, radio](bool on) {
        TavrixProxy *r = RigServer(services);
        if (!r)
            return false;
        auto *watcher = new QDBusPendingCallWatcher(r->RigComm(on), r);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, r,
                         [radio](QDBusPendingCallWatcher *call) {
                             call->deleteLater();
                             const QDBusPendingReply<QDBusVariant> reply = *call;
                             if (reply.isError() || !reply.value().variant().toBool())
                                 if (auto *c = radio())
                                     c->SetUpRig();
                         });
        return true;
    };
    p.setUpRig = OnRadio(services, &radio::RadioControl::SetUpRig);
    p.rotorStop =
        OnRigServer(services, [&g](TavrixProxy &r) { r.SetRotorStop(g.Antennas.RotorNumber); });
    p.rotorAzimuth = OnRigServer(services, [&g](TavrixProxy &r, qint16 degrees) {
        r.SetRotorAzimuth(g.Antennas.RotorNumber, degrees);
    });
    p.keyDown = OnRigServer(services, &TavrixProxy::KeyDown);
    p.keyUp = OnRigServer(services, &TavrixProxy::KeyUp);
    p.sendCW =
        OnRigServer(services, [](TavrixProxy &r, const QString &text) { r.SendCW(text, 0); });
    p.setCWInterval = OnRigServer(services, &TavrixProxy::SetCWInterval);
    p.sendRadioCommand = OnRigServer(services, [](TavrixProxy &r, const QString &command) {
        r.SendRadioCommand(QDBusVariant(command));
    });
    p.sendStoredMessage = [w](qint16 message) { w->SendStoredMessage(message); };
    p.getSyncLog = [w](const QString &type) { w->hooks.site->getSyncLog(type, [](int) {}); };
    p.popState = [w](const QString &text) { w->hooks.frame->popStateMessage(text); };
    p.hangUpVoip = [radio] {
        if (auto *r = radio()) {
            if (r->hangUpVoIP)
                r->hangUpVoIP();
            r->pVoIPConnected = false;
        }
    };
    p.postMessage = [services](const QString &address) {
        if (auto web = WebServer(*services))
            web->PostMessage(address, QString());
    };
    p.sendSiteField = [site](const QString &field, const QString &value) {
        site->UpdateOrlimbField(field, value);
    };
    p.publicAddress = [site](std::function<void(const QString &)> done) {
        site->siteClient().GetUrlText(QStringLiteral("https://") + site->siteAccess().host +
                                          QStringLiteral("/programs/getIP.php"),
                                      std::move(done));
    };
    p.siteHost = [site] { return site->siteAccess().host; };
    p.accountCall = [site] { return site->siteAccess().accountCall; };
    p.siteStatusText = [w] { return w->statusPanes().paneText(MainStatusBar::Live); };
    p.meterWindow = [radio](QString &lowest, QString &highest, QString &average) {
        if (auto *r = radio()) {
            if (!r->sMeterMin.isEmpty())
                lowest = r->sMeterMin;
            if (!r->sMeterMax.isEmpty())
                highest = r->sMeterMax;
            if (!r->sMeterAverage.isEmpty())
                average = r->sMeterAverage;
        }
    };
    p.clearMeterWindow = [radio] {
        if (auto *r = radio()) {
            r->sMeterMin = QStringLiteral("255");
            r->sMeterMax = QStringLiteral("0");
            r->sMeterAverage = QStringLiteral("0");
            r->lMeterCount = 0;
            r->iMeterSum = 0;
        }
    };
    p.viaVirtualPort = [&g] {
        for (const RigSetup &rig : g.Rigs)
            if (rig.CurrentRig == QLatin1String("Velorin VP"))
                return true;
        return false;
    };
    CheckHooksSet(p);
    return p;
}

} // namespace

phonelink::PhoneLink &WirePhoneLink(MDIForm1 &window, StationWeb &web, StationServices &services,
                                    Globals &g)
{
    auto *link = new phonelink::PhoneLink(g, PortsOf(window, web, services, g), &window);
    if (radio::RadioControl *radio = services.radio) {
        radio->pushToPhone = [link, &g](const QString &text) {
            return g.Settings &&
                   g.Settings->get(QStringLiteral("Settings"), QStringLiteral("MobileEnabled"), 0)
                           .toInt() == 1 &&
                   link->Send(text);
        };
        radio->phoneMeterWanted = [link] { return link->meterWanted(); };
    }
    return *link;
}

} // namespace velorin
