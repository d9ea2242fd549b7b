#include "main/app/livewiring.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/app/spotwiring.h"
#include "main/app/stationservices.h"
#include "main/app/stationwebwiring.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/logbook/export/asyncask.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/webconnector.h"
#include "main/website/listmanager.h"
#include "main/website/livewindow.h"
#include "main/website/logsync.h"
#include "main/website/siteclient.h"
#include "main/website/stationnote.h"
#include "nimbrelproxy.h"
#include "tavrixproxy.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace velorin {

namespace {

// A box that does not wait: the answers of the site and the mail arrive
// later than the operator's command.
void Tell(const QString &text, const QString &title)
{
    AskAsync(QApplication::activeWindow(), {}, text, QMessageBox::NoIcon, QMessageBox::Ok, {},
             title);
}

website::RadioSyncPorts RadioPortsOf(StationServices &s)
{
    website::RadioSyncPorts p;
    StationServices *services = &s;
    p.setFrequencyDirect = OnRadio(services, &radio::RadioControl::SetFrequencyDirect);
    p.setSplitFrequencyDirect = OnRadio(services, &radio::RadioControl::SetSplitFrequencyDirect);
    p.setSplitFreq = OnRigServer(services, &TavrixProxy::SetSplitFreq);
    p.copyAtoB = OnRigServer(services, &TavrixProxy::CopyAtoB);
    p.endSplitFreq = OnRigServer(services, &TavrixProxy::EndSplitFreq);
    p.setRxDual = OnRigServer(services, &TavrixProxy::SetRxDual);
    return p;
}

QWidget *CreateLiveWindow(StationWeb &web, StationServices &s, Globals &g)
{
    // The window's own connector keeps the shared web server while it is open.
    auto connector = std::make_shared<radio::WebConnector>();
    const auto server = [connector] { return connector->clsWeb(); };
    website::LiveLinks l;
    l.setLiveOnline = [server](bool on) {
        if (auto w = server())
            w->SetLiveOnline(on);
    };
    l.resetFlashCount = [server](int count) {
        if (auto w = server())
            w->ResetFlashCount(count);
    };
    l.getChatUsers = [server] {
        if (auto w = server())
            w->GetChatUsers();
    };
    StationWeb *site = &web;
    l.siteAccess = [site] { return site->siteAccess(); };
    l.openWeb = [site](const QString &address) { site->OpenWeb(address); };
    l.radio = RadioPortsOf(s);
    StationServices *services = &s;
    l.sendSpot = [services, &g](qint32 frequency) {
        spots::SendSpot(g, false, frequency / 10, SendSpotServicesFor(*services, g));
    };
    // The callbook may be on the web: its answer comes without waiting.
    l.emailAddress = [services](const QString &call, std::function<void(const QString &)> found) {
        QPointer<calldata::PellumControl> pellum(services->Pellum);
        if (!pellum || call.trimmed().isEmpty())
            return found(QString());
        pellum->ClearCDCall();
        pellum->LookupLater(call, true, [pellum, call, found = std::move(found)] {
            found(pellum ? pellum->GetEmailAddress(call) : QString());
        });
    };
    l.askText = [](const QString &prompt, const QString &text) -> std::optional<QString> {
        bool ok = false;
        const QString answer =
            QInputDialog::getText(QApplication::activeWindow(), QStringLiteral("Velorin"), prompt,
                                  QLineEdit::Normal, text, &ok);
        return ok ? std::optional<QString>(answer) : std::nullopt;
    };
    l.sendMail = web.sendMail;
    l.message = Tell;
    l.askNote = [] {
        website::Dialog28 dialog(QApplication::activeWindow());
        dialog.exec();
        return dialog.note();
    };
    const QString maker = web.makerHost;
    l.chatHost = g.Settings ? g.Settings->get(QStringLiteral("Settings"),
                                              QStringLiteral("LiveChatHost"), maker)
                            : maker;
    CheckHooksSet(l);
    auto *form = new website::Form20(
        g, std::move(l), {IsWindowOutside(g, qint32(OutsideWindowToken::StationWebSite))});
    if (std::shared_ptr<NimbrelProxy> w = connector->clsWeb()) {
        QObject::connect(w.get(), &NimbrelProxy::WebLiveDir, form,
                         &website::Form20::cmnWeb_WebLiveDir);
        QObject::connect(w.get(), &NimbrelProxy::ChatUserList, form,
                         &website::Form20::cmnWeb_ChatUserList);
    }
    return form;
}

QWidget *CreateListManager(MDIForm1 &window, StationWeb &web, StationServices &s, Globals &g)
{
    website::ListManagerLinks l;
    StationWeb *site = &web;
    MDIForm1 *w = &window;
    StationServices *services = &s;
    l.siteAccess = [site] { return site->siteAccess(); };
    l.voiceSpeak = [w](const QString &text) {
        if (w->hooks.voiceSpeak)
            w->hooks.voiceSpeak(text);
    };
    // Asked when the operator closes the window.
    l.askYes = [w](const QString &question) {
        return w->messageBox &&
               w->messageBox(question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) ==
                   QMessageBox::Yes;
    };
    l.message = [](const QString &text) { Tell(text, QStringLiteral("Velorin")); };
    l.keyPressed = RadioKeyPress(services);
    l.keyReleased = RadioKeyRelease(services);
    CheckHooksSet(l);
    return new website::vlListManager(
        g, std::move(l), {IsWindowOutside(g, qint32(OutsideWindowToken::ListManager))});
}

} // namespace

void WireLiveWindows(MDIForm1 &window, StationWeb &web, StationServices &services, Globals &g)
{
    MDIForm1 *w = &window;
    StationWeb *site = &web;
    StationServices *s = &services;

    WindowKind live =
        NamedWindowKind(QStringLiteral("OpenLiveWindow"), QStringLiteral("VelorinLive!"),
                        QStringLiteral("Form20"), QStringLiteral("45"), QStringLiteral("Form45"));
    live.create = [site, s, &g] { return CreateLiveWindow(*site, *s, g); };
    window.opener().registerWindow(live);

    WindowKind list = NamedWindowKind(
        QStringLiteral("OpenListManager"), QStringLiteral("vl:List Manager"),
        QStringLiteral("vlListManager"), QStringLiteral("100"), QStringLiteral("Form100"));
    list.create = [w, site, s, &g] { return CreateListManager(*w, *site, *s, g); };
    window.opener().registerWindow(list);

    auto *sync = new website::LogSync([site] { return site->siteAccess(); },
                                      [&g] { return g.LogbookPath; }, &window);
    sync->setObjectName(QStringLiteral("LogSync"));
    window.hooks.getSyncLog = [sync](const QString &type, std::function<void(int)> done) {
        sync->GetSyncLog(type, std::move(done));
    };
    // The account is the station's call on the service, while the
    // station web site is switched on.
    window.hooks.siteAccountSet = [site, &g] {
        return g.LiveServiceEnabled && !site->siteAccess().accountCall.trimmed().isEmpty();
    };
}

} // namespace velorin
