/*
 * Opens the Live Settings window as a modal dialog and supplies what it needs from the rest of the
 * program. The opener builds a services object on the stack, then the dialog that uses it, and
 * ties the two together before the dialog loads. From then on the dialog's requests go through
 * that object to the desktop's dialogs, the station web site, the radio control and the main
 * window's hooks. The object lives for one showing of the window.
 */
#include "main/app/livesettingswiring.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/app/logfileswiring.h"
#include "main/app/stationservices.h"
#include "main/app/stationwebwiring.h"
#include "main/core/globals.h"
#include "main/core/widgets/programmessage.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/recorder/cliprecorder.h"
#include "main/mainwindow/recorder/inputcards.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/webconnector.h"
#include "main/website/liveplayer.h"
#include "main/website/livesettings.h"
#include "main/website/siteclient.h"
#include "nimbrelproxy.h"

#include <QApplication>
#include <QAudioDevice>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMediaDevices>
#include <QMessageBox>

namespace velorin {

namespace {

// Keeps the order of the devices and drops nothing, so two devices with the same description give
// two equal entries.
QStringList Names(const QList<QAudioDevice> &devices)
{
    QStringList out;
    for (const QAudioDevice &d : devices)
        out << d.description();
    return out;
}

// The Live Settings window's services in the program: the desktop's
// dialogs and devices, the station web site, the callsign control, the web
// server and the radio control.
class ProgramLiveSettingsServices final : public website::LiveSettingsServices
{
public:
    ProgramLiveSettingsServices(MDIForm1 &window, StationWeb &web, StationServices &services,
                                Globals &g, QWidget *owner)
        : m_w(window), m_web(web), m_s(services), m_g(g), m_owner(owner)
    {}

    // Comes after the dialog is built, because the dialog's constructor already takes this object.
    // Until this call the message boxes have no parent and the player has nowhere to report to.
    void show(website::vlLiveSettings *dialog)
    {
        m_shown = dialog;
        m_player.reportTo(*dialog);
    }

    int ask(const QString &text, int buttons, int icon) override
    {
        return ShowProgramMessage(m_shown, QMessageBox::Icon(icon), text,
                                  QMessageBox::StandardButtons(buttons));
    }
    void tell(const QString &text, int icon) override
    {
        // Opened without waiting, unlike the box in ask(), which has to return the operator's
        // answer. Code after a tell() therefore runs while the box is still on screen.
        auto *box =
            NewProgramBox(m_shown, QMessageBox::Icon(icon), QStringLiteral("Velorin"), text);
        box->open();
    }
    void internetError(const QString &what, QLabel *status) override
    {
        website::ReportInternetError(m_shown, status, what);
    }
    QString openFile(const QString &title, const QString &filter, const QString &folder) override
    {
        // The active window may be a box opened from the dialog, so it is preferred as parent;
        // with no active window the owner chosen at opening stands in.
        return QFileDialog::getOpenFileName(
            QApplication::activeWindow() ? QApplication::activeWindow() : m_owner, title, folder,
            filter);
    }
    std::optional<QColor> chooseColor(const QColor &start) override
    {
        const QColor c = QColorDialog::getColor(start, QApplication::activeWindow());
        // A cancelled colour dialog returns an invalid colour, which becomes nullopt here, so that
        // the caller can tell a cancel from a choice of black.
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    }
    std::optional<QString> inputText(const QString &prompt, const QString &start) override
    {
        return AskProgramText(QApplication::activeWindow(), prompt, start);
    }
    QString describeClip() override
    {
        return AskAudioDescription(QApplication::activeWindow(), m_g);
    }
    void openWeb(const QString &address) override { m_web.OpenWeb(address); }
    void help() override { m_w.CWF1_Click(); }
    QString dxccOf(const QString &call) override
    {
        return m_s.Pellum ? m_s.Pellum->GetQuickPrefixDXCCNumber(call) : QString();
    }
    void postMessage(const QString &address) override
    {
        // The shared pointer keeps the web server alive for the length of the call; without a
        // server the message is dropped.
        if (const std::shared_ptr<NimbrelProxy> web = WebServer(m_s))
            web->PostMessage(address, QString());
    }
    void feedSMeter(qint16 raw) override
    {
        if (m_s.radio)
            m_s.radio->cmnTavrix_RigSignalStrength(raw);
    }
    void updateVoIPLevels() override { m_w.hooks.outside->updateVoIPLevels(); }
    bool clipRecorderBusy() override
    {
        // Counts as not busy when the site has no clip recorder.
        return m_web.clipRecorder() && m_web.clipRecorder()->RecordingNow();
    }
    void putTwitter(const QString &text, std::function<void(const QString &)> done) override
    {
        m_w.hooks.web->putTwitter(text, std::move(done));
    }
    QList<website::AudioInput> soundCards() override { return recorder::DesktopAudioInputs(); }
    QIODevice *openSoundCard(int card, QObject *owner, QString *error) override
    {
        // The page applies its record level to the samples itself.
        return recorder::OpenSoundCard(card, owner, error);
    }
    QStringList voipInputs() override { return Names(QMediaDevices::audioInputs()); }
    QStringList voipOutputs() override { return Names(QMediaDevices::audioOutputs()); }
    website::LivePlayer &player() override { return m_player; }
    QString programFolder() override { return QCoreApplication::applicationDirPath(); }

private:
    MDIForm1 &m_w;
    StationWeb &m_web;
    StationServices &m_s;
    Globals &m_g;
    QWidget *const m_owner;
    // Null until show(); the dialog is not owned here.
    website::vlLiveSettings *m_shown = nullptr;
    website::MediaLivePlayer m_player;
};

} // namespace

void WireLiveSettings(MDIForm1 &window, StationWeb &web, StationServices &services, Globals &g)
{
    MDIForm1 *w = &window;
    StationWeb *site = &web;
    StationServices *s = &services;
    RegisterModal(window, "OpenLiveSettings", "vlLiveSettings", "Live Settings", [w, site, s, &g] {
        // Settled once, before the dialog exists, so the dialog's parent is the window the
        // operator was working in, or the main window if none is active.
        QWidget *owner = QApplication::activeWindow() ? QApplication::activeWindow() : w;
        ProgramLiveSettingsServices sv(*w, *site, *s, g, owner);
        // Declared after the services so that it is destroyed before them: the dialog holds a
        // reference to them and may still use it while closing.
        website::vlLiveSettings dialog(g, sv, site->siteAccess(), owner);
        sv.show(&dialog);
        dialog.load();
        dialog.exec();
        // The player outlives the dialog it reports to, as it belongs to the services. It is
        // stopped while both still exist.
        sv.player().stop();
    });
}

} // namespace velorin
