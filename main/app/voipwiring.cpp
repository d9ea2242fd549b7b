#include "main/app/voipwiring.h"

#include "main/app/stationservices.h"
#include "main/app/stationwebwiring.h"
#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/logbook/export/asyncask.h"
#include "main/mainwindow/mainwindow.h"
#include "main/radio/radiocontrol.h"
#include "main/website/siteclient.h"
#include "main/website/voip/voiplink.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QSoundEffect>
#include <QUrl>
#include <QUrlQuery>

namespace velorin {

namespace {

// The VoIP link's ports in the program: the site's account fields, the main
// window's speech and announcements, and the key sounds.
class StationVoipPorts final : public voip::VoipPorts
{
public:
    StationVoipPorts(MDIForm1 &window, StationWeb &web)
        : m_w(window), m_site(web), m_effect(new QSoundEffect(&window))
    {}

    void accountField(const QString &field, std::function<void(const QString &)> done) override
    {
        const website::SiteAccess a = m_site.siteAccess();
        QUrl url(QStringLiteral("https://") + a.host +
                 QStringLiteral("/programs/orlimbgetdata.php"));
        QUrlQuery q;
        q.addQueryItem(QStringLiteral("Call"), a.accountCall);
        q.addQueryItem(QStringLiteral("Field"), field);
        url.setQuery(q);
        m_site.siteClient().GetWebText(url.toString(QUrl::FullyEncoded),
                                       [done](const QString &text) { done(text.trimmed()); });
    }
    void message(const QString &text, const QString &title) override
    {
        AskAsync(QApplication::activeWindow(), {}, text, QMessageBox::NoIcon, QMessageBox::Ok, {},
                 title);
    }
    void voicePurge() override { m_w.hooks.speech->voicePurge(); }
    void say(const QString &text) override { m_w.hooks.speech->voiceSpeak(text); }
    void playAnnouncements() override { m_w.hooks.speech->playPhoneAnnouncement(); }
    void playSound(const QString &file) override
    {
        if (!QFileInfo::exists(file))
            return; // a missing key sound plays nothing
        m_effect->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
        m_effect->play();
    }

private:
    MDIForm1 &m_w;
    StationWeb &m_site;
    QSoundEffect *m_effect; // the main window's child
};

} // namespace

voip::VoipLink &WireVoip(MDIForm1 &window, StationWeb &web, StationServices &services, Globals &g)
{
    MDIForm1 *w = &window;
    StationServices *s = &services;
    auto *link = new voip::VoipLink(g, window.alertQueues(),
                                    std::make_unique<StationVoipPorts>(window, web), w);
    InternetState &internet = window.internet();
    QObject::connect(link, &voip::VoipLink::callUp, &internet, &InternetState::setVoipConnected);
    QObject::connect(link, &voip::VoipLink::registration, &internet,
                     &InternetState::setVoipRegistered);
    // Closing hangs up a call first: the backup that may follow can take long.
    QObject::connect(w, &MDIForm1::closingStarted, link, [link] {
        if (link->lineBusy())
            link->hangUp();
    });
    if (radio::RadioControl *radio = s->radio) {
        // The extension the last connection read decides whether a radio
        // selection connects again.
        QObject::connect(link, &voip::VoipLink::connectDone, radio,
                         [radio, link] { radio->sVoIPExtension = link->extension(); });
    }
    return *link;
}

} // namespace velorin
