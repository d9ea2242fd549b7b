#include "main/app/voipwiring.h"

#include "main/app/stationservices.h"
#include "main/app/stationwebwiring.h"
#include "main/core/globals.h"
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

voip::VoipLink &WireVoip(MDIForm1 &window, StationWeb &web, StationServices &services, Globals &g)
{
    MDIForm1 *w = &window;
    StationWeb *site = &web;
    StationServices *s = &services;
    voip::VoipPorts p;
    p.accountField = [site](const QString &field, std::function<void(const QString &)> done) {
        const website::SiteAccess a = site->siteAccess();
        QUrl url(QStringLiteral("https://") + a.host +
                 QStringLiteral("/programs/orlimbgetdata.php"));
        QUrlQuery q;
        q.addQueryItem(QStringLiteral("Call"), a.accountCall);
        q.addQueryItem(QStringLiteral("Field"), field);
        url.setQuery(q);
        site->siteClient().GetUrlText(url.toString(QUrl::FullyEncoded),
                                      [done](const QString &text) { done(text.trimmed()); });
    };
    p.message = [](const QString &text, const QString &title) {
        AskAsync(QApplication::activeWindow(), {}, text, QMessageBox::NoIcon, QMessageBox::Ok, {},
                 title);
    };
    p.voicePurge = [w] { w->hooks.speech->voicePurge(); };
    p.say = [w](const QString &text) { w->hooks.speech->voiceSpeak(text); };
    p.playAnnouncements = [w] { w->hooks.speech->playPhoneAnnouncement(); };
    auto *effect = new QSoundEffect(w);
    p.playSound = [effect](const QString &file) {
        if (!QFileInfo::exists(file))
            return; // a missing key sound plays nothing
        effect->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
        effect->play();
    };
    p.callUp = [s, &g](bool up) {
        g.pVoIPConnected = up;
        if (s->radio)
            s->radio->pVoIPConnected = up;
    };
    CheckHooksSet(p);
    auto *link = new voip::VoipLink(g, std::move(p), w);
    // Closing hangs up a call first: the backup that may follow can take long.
    QObject::connect(w, &MDIForm1::closingStarted, link, [link] {
        if (link->lineBusy())
            link->hangUp();
    });
    if (radio::RadioControl *radio = s->radio) {
        radio->connectVoIP = [link] { link->ConnectVoIP(); };
        radio->voipLineBusy = [link] { return link->lineBusy(); };
        radio->hangUpVoIP = [link] { link->hangUp(); };
        // The extension the last connection read decides whether a radio
        // selection connects again.
        QObject::connect(link, &voip::VoipLink::connectDone, radio,
                         [radio, link] { radio->sVoIPExtension = link->extension(); });
    }
    return *link;
}

} // namespace velorin
