#include "main/app/livewiring.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/app/spotwiring.h"
#include "main/app/stationservices.h"
#include "main/app/stationwebwiring.h"
#include "main/core/contactchanges.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/widgets/programmessage.h"
#include "main/logbook/export/asyncask.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/webconnector.h"
#include "main/website/listmanager.h"
#include "main/website/livewindow.h"
#include "main/website/logsync.h"
#include "main/website/logupload.h"
#include "main/website/siteclient.h"
#include "main/website/stationnote.h"
#include "nimbrelproxy.h"
#include "tavrixproxy.h"

#include <QApplication>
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

// Following a live record in the program: the radio control and its server;
// each does nothing while either is missing.
class StationRadioSyncPorts final : public website::RadioSyncPorts
{
public:
    explicit StationRadioSyncPorts(StationServices &services) : m_s(services) {}

    void setFrequencyDirect(qint32 frequency) override
    {
        OnRadio(&m_s, &radio::RadioControl::SetFrequencyDirect)(frequency);
    }
    void setSplitFrequencyDirect(qint32 frequency) override
    {
        OnRadio(&m_s, &radio::RadioControl::SetSplitFrequencyDirect)(frequency);
    }
    void setSplitFreq(qint32 frequency, bool onlyFrequency, bool splitOff) override
    {
        OnRigServer(&m_s, &TavrixProxy::SetSplitFreq)(frequency, onlyFrequency, splitOff);
    }
    void copyAtoB() override { OnRigServer(&m_s, &TavrixProxy::CopyAtoB)(); }
    void endSplitFreq() override { OnRigServer(&m_s, &TavrixProxy::EndSplitFreq)(); }
    void setRxDual(const QString &onOff) override
    {
        OnRigServer(&m_s, &TavrixProxy::SetRxDual)(onOff);
    }

private:
    StationServices &m_s;
};

// The station web site window's links in the program: its own connector to
// the shared web server, the station web site, the radio control, the
// callbook and the desktop's dialogs.
class ProgramLiveLinks final : public website::LiveLinks
{
public:
    ProgramLiveLinks(std::shared_ptr<radio::WebConnector> connector, StationWeb &web,
                     StationServices &services, Globals &g, InternetState &internet)
        : m_connector(std::move(connector)), m_web(web), m_s(services), m_g(g),
          m_internet(internet), m_radio(services)
    {
        const QString maker = web.makerHost;
        m_chatHost =
            g.Settings ? StoredSetting(*g.Settings, QStringLiteral("LiveChatHost"), maker) : maker;
    }

    void setLiveOnline(bool on) override
    {
        if (auto w = m_connector->clsWeb())
            w->SetLiveOnline(on);
    }
    bool resetFlashCount(int count) override
    {
        auto w = m_connector->clsWeb();
        if (w)
            w->ResetFlashCount(count);
        return bool(w);
    }
    void getChatUsers() override
    {
        if (auto w = m_connector->clsWeb())
            w->GetChatUsers();
    }
    website::SiteAccess siteAccess() override { return m_web.siteAccess(); }
    void openWeb(const QString &address) override { m_web.OpenWeb(address); }
    website::RadioSyncPorts &radio() override { return m_radio; }
    void sendSpot(qint32 frequency) override
    {
        spots::SendSpot(m_g, false, frequency / 10, SendSpotServicesFor(m_s, m_g));
    }
    // The callbook may be on the web: its answer comes without waiting.
    void emailAddress(const QString &call, std::function<void(const QString &)> found) override
    {
        QPointer<calldata::PellumControl> pellum(m_s.Pellum);
        if (!pellum || call.trimmed().isEmpty())
            return found(QString());
        pellum->ClearCDCall();
        pellum->LookupLater(call, true, [pellum, call, found = std::move(found)] {
            found(pellum ? pellum->GetEmailAddress(call) : QString());
        });
    }
    std::optional<QString> askText(const QString &prompt, const QString &text) override
    {
        return AskProgramText(QApplication::activeWindow(), prompt, text);
    }
    void sendMail(const QString &to, const QString &subject, const QString &body,
                  const QString &attachment, std::function<void(const QString &)> done) override
    {
        m_web.desk().sendMail(to, subject, body, attachment, std::move(done));
    }
    void message(const QString &text, const QString &title) override { Tell(text, title); }
    QString askNote() override
    {
        website::Dialog28 dialog(QApplication::activeWindow());
        dialog.exec();
        return dialog.note();
    }
    QString chatHost() override { return m_chatHost; }
    InternetState &internet() override { return m_internet; }

private:
    // The window's own connector keeps the shared web server while it is open.
    const std::shared_ptr<radio::WebConnector> m_connector;
    StationWeb &m_web;
    StationServices &m_s;
    Globals &m_g;
    InternetState &m_internet;
    StationRadioSyncPorts m_radio;
    QString m_chatHost;
};

QWidget *CreateLiveWindow(MDIForm1 &window, StationWeb &web, StationServices &s, Globals &g)
{
    auto connector = std::make_shared<radio::WebConnector>();
    auto *form = new website::Form20(
        g, std::make_unique<ProgramLiveLinks>(connector, web, s, g, window.internet()),
        {IsWindowOutside(g, qint32(OutsideWindowToken::StationWebSite))});
    if (std::shared_ptr<NimbrelProxy> w = connector->clsWeb()) {
        QObject::connect(w.get(), &NimbrelProxy::WebLiveDir, form,
                         &website::Form20::cmnWeb_WebLiveDir);
        QObject::connect(w.get(), &NimbrelProxy::ChatUserList, form,
                         &website::Form20::cmnWeb_ChatUserList);
    }
    return form;
}

// The waiting list window's links in the program: the site's access, the
// main window's speech and message box, the radio control's keys.
class StationListManagerLinks final : public website::ListManagerLinks
{
public:
    StationListManagerLinks(MDIForm1 &window, StationWeb &web, StationServices &services)
        : m_w(window), m_site(web), m_s(services)
    {}

    website::SiteAccess siteAccess() override { return m_site.siteAccess(); }
    void voiceSpeak(const QString &text) override { m_w.hooks.speech->voiceSpeak(text); }
    // Asked when the operator closes the window.
    bool askYes(const QString &question) override
    {
        return m_w.messageBox &&
               m_w.messageBox(question, QMessageBox::Question,
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    void message(const QString &text) override { Tell(text, QStringLiteral("Velorin")); }
    // The function-key handler alone: the list's arrows are not split or
    // tuning keys.
    bool keyPressed(QKeyEvent &event) override
    {
        return m_s.radio && m_s.radio->functionKeyPressed(event);
    }
    bool keyReleased(QKeyEvent &event) override { return RadioKeyReleased(m_s, event); }
    InternetState &internet() override { return m_w.internet(); }

private:
    MDIForm1 &m_w;
    StationWeb &m_site;
    StationServices &m_s;
};

QWidget *CreateListManager(MDIForm1 &window, StationWeb &web, StationServices &s, Globals &g)
{
    return new website::vlListManager(
        g, std::make_unique<StationListManagerLinks>(window, web, s),
        {IsWindowOutside(g, qint32(OutsideWindowToken::ListManager))});
}

// The log sync's site and logbook in the program.
class StationLogSyncLinks final : public website::LogSyncLinks
{
public:
    StationLogSyncLinks(StationWeb &web, Globals &g) : m_site(web), m_g(g) {}
    website::SiteAccess access() override { return m_site.siteAccess(); }
    QString logbookPath() override { return m_g.Log.path(); }

private:
    StationWeb &m_site;
    Globals &m_g;
};

} // namespace

namespace {

// The station's account: the log sync, the account check and the log upload.
class StationSiteAccount final : public SiteAccountLinks
{
public:
    StationSiteAccount(MDIForm1 &window, StationWeb &site, const Globals &g, website::LogSync &sync)
        : m_w(window), m_site(site), m_g(g), m_sync(sync)
    {}
    void getSyncLog(const QString &changeType, std::function<void(int)> done) override
    {
        m_sync.GetSyncLog(changeType, std::move(done));
    }
    // The account is the station's call on the service, while the
    // station web site is switched on.
    bool siteAccountSet() override
    {
        return m_g.Live.enabled() && !m_site.siteAccess().accountCall.trimmed().isEmpty();
    }
    // Shown without waiting: the periodic backup may run from the main tick.
    void offerLogUpload(const QString &archive) override
    {
        auto *client = new website::SiteClient(m_site.siteAccess());
        auto *dialog =
            new website::Dialog26(*client, archive, m_g.BackupLogShutdownPrompt == 2, &m_w);
        client->setParent(dialog);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    }

private:
    MDIForm1 &m_w;
    StationWeb &m_site;
    const Globals &m_g;
    website::LogSync &m_sync;
};

} // namespace

void WireLiveWindows(MDIForm1 &window, StationWeb &web, StationServices &services, Globals &g)
{
    MDIForm1 *w = &window;
    StationWeb *site = &web;
    StationServices *s = &services;

    WindowKind live =
        NamedWindowKind(QStringLiteral("OpenLiveWindow"), QStringLiteral("VelorinLive!"),
                        QStringLiteral("Form20"), QStringLiteral("45"), QStringLiteral("Form45"));
    live.create = [w, site, s, &g] { return CreateLiveWindow(*w, *site, *s, g); };
    window.opener().registerWindow(live);

    WindowKind list = NamedWindowKind(
        QStringLiteral("OpenListManager"), QStringLiteral("vl:List Manager"),
        QStringLiteral("vlListManager"), QStringLiteral("100"), QStringLiteral("Form100"));
    list.create = [w, site, s, &g] { return CreateListManager(*w, *site, *s, g); };
    window.opener().registerWindow(list);

    auto *sync = new website::LogSync(std::make_unique<StationLogSyncLinks>(web, g), &window);
    sync->setObjectName(QStringLiteral("LogSync"));
    // Contacts the sync brought or changed are a change of the log.
    QObject::connect(sync, &website::LogSync::synced, &window,
                     [&g](const QString &, int, int added, int edited) {
                         if (added + edited > 0)
                             ContactsWritten(g.Log);
                     });
    window.hooks.site = std::make_unique<StationSiteAccount>(window, web, g, *sync);
}

} // namespace velorin
