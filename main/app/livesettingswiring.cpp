#include "main/app/livesettingswiring.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/app/logfileswiring.h"
#include "main/app/stationservices.h"
#include "main/app/stationwebwiring.h"
#include "main/core/globals.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/recorder/cliprecorder.h"
#include "main/mainwindow/recorder/inputcards.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/webconnector.h"
#include "main/website/livesettings.h"
#include "main/website/siteclient.h"
#include "nimbrelproxy.h"
#include "platform/mediaplayback.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioOutput>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMessageBox>

namespace velorin {

namespace {

QStringList Names(const QList<QAudioDevice> &devices)
{
    QStringList out;
    for (const QAudioDevice &d : devices)
        out << d.description();
    return out;
}

} // namespace

void WireLiveSettings(MDIForm1 &window, StationWeb &web, StationServices &services, Globals &g)
{
    MDIForm1 *w = &window;
    StationWeb *site = &web;
    StationServices *s = &services;
    RegisterModal(window, "OpenLiveSettings", "vlLiveSettings", "Live Settings", [w, site, s, &g] {
        QWidget *owner = QApplication::activeWindow() ? QApplication::activeWindow() : w;
        website::LiveSettingsServices sv;
        sv.openFile = [owner](const QString &title, const QString &filter, const QString &folder) {
            return QFileDialog::getOpenFileName(
                QApplication::activeWindow() ? QApplication::activeWindow() : owner, title, folder,
                filter);
        };
        sv.chooseColor = [](const QColor &start) -> std::optional<QColor> {
            const QColor c = QColorDialog::getColor(start, QApplication::activeWindow());
            return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
        };
        sv.inputText = [](const QString &prompt, const QString &start) -> std::optional<QString> {
            bool ok = false;
            const QString text =
                QInputDialog::getText(QApplication::activeWindow(), QStringLiteral("Velorin"),
                                      prompt, QLineEdit::Normal, start, &ok);
            return ok ? std::optional<QString>(text) : std::nullopt;
        };
        sv.describeClip = [&g] { return AskAudioDescription(QApplication::activeWindow(), g); };
        sv.openWeb = [site](const QString &address) { site->OpenWeb(address); };
        sv.help = [w] { w->CWF1_Click(); };
        sv.dxccOf = [s](const QString &call) {
            return s->Pellum ? s->Pellum->GetQuickPrefixDXCCNumber(call) : QString();
        };
        sv.postMessage = [s](const QString &address) {
            if (const std::shared_ptr<NimbrelProxy> web = WebServer(*s))
                web->PostMessage(address, QString());
        };
        sv.feedSMeter = [s](qint16 raw) {
            if (s->radio)
                s->radio->cmnTavrix_RigSignalStrength(raw);
        };
        sv.updateVoIPLevels = [w] {
            if (w->hooks.updateVoIPLevels)
                w->hooks.updateVoIPLevels();
        };
        sv.clipRecorderBusy = [site] {
            return site->clipRecorder() && site->clipRecorder()->RecordingNow();
        };
        sv.putTwitter = [w](const QString &text, std::function<void(const QString &)> done) {
            if (w->hooks.putTwitter)
                w->hooks.putTwitter(text, std::move(done));
            else if (done)
                done(QStringLiteral("posting is not available"));
        };
        sv.soundCards = [] { return recorder::DesktopAudioInputs(); };
        sv.openSoundCard = [](int card, QObject *owner, QString *error) {
            // The page applies its record level to the samples itself.
            return recorder::OpenSoundCard(card, 100, owner, error);
        };
        sv.voipInputs = [] { return Names(QMediaDevices::audioInputs()); };
        sv.voipOutputs = [] { return Names(QMediaDevices::audioOutputs()); };
        sv.programFolder = QCoreApplication::applicationDirPath();

        // The player comes when something plays, and only where the media
        // back end can start.
        std::unique_ptr<QAudioOutput> output;
        std::unique_ptr<QMediaPlayer> player;
        website::vlLiveSettings *shown = nullptr;
        sv.player.play = [&player, &output, &shown](const QUrl &source) {
            if (!player) {
                if (const QString problem = platform::MediaPlaybackProblem(); !problem.isEmpty()) {
                    if (shown)
                        shown->context().tell(problem, QMessageBox::Information);
                    return;
                }
                player = std::make_unique<QMediaPlayer>();
                output = std::make_unique<QAudioOutput>();
                player->setAudioOutput(output.get());
                QObject::connect(player.get(), &QMediaPlayer::mediaStatusChanged, shown,
                                 [&shown](QMediaPlayer::MediaStatus status) {
                                     if (status == QMediaPlayer::EndOfMedia && shown)
                                         shown->playbackEnded();
                                 });
            }
            player->setSource(source);
            player->play();
        };
        sv.player.stop = [&player] {
            if (player)
                player->stop();
        };
        CheckHooksSet(sv);
        website::vlLiveSettings dialog(g, sv, site->siteAccess(), owner);
        shown = &dialog;
        dialog.load();
        dialog.exec();
        if (player)
            player->stop();
    });
}

} // namespace velorin
