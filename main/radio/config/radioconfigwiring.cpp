/*
 * Connects the radio set-up windows and the two device prompts to the running program. Two hook
 * classes turn the windows' requests into calls on the radio control, the main window and the
 * globals, so the windows need to know none of these. OpenRadioSettings() blocks until its window
 * closes, whereas the express set-up and the prompts open and return at once, delete themselves on
 * closing and report through signals. All of them keep references to the radio, the main window
 * and the globals, which must outlive them.
 */
#include "main/radio/config/radioconfigwiring.h"

#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/mainwindow.h"
#include "main/radio/config/configserver.h"
#include "main/radio/config/expresssetup.h"
#include "main/radio/config/notresponding.h"
#include "main/radio/config/radiosettings.h"
#include "main/radio/config/serialports.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/windowconnectors.h"
#include "tavrixproxy.h"

#include <algorithm>

namespace velorin::radio::config {

namespace {

QString comDevice(const Globals &g, const QString &com)
{
    // Without a settings store the answer is an empty text, so the ports can still be listed.
    return g.Settings ? g.Settings->get(QStringLiteral("Ports"), com) : QString();
}

QStringList SerialPortsNow(const Globals &g)
{
    return SerialPortNames([&g](const QString &com) { return comDevice(g, com); });
}

// The main tick waits for the operator's answer, set-up retries included,
// and goes on once no prompt is left open.
void HoldTickWhileOpen(NotRespondingPrompt &prompt, MDIForm1 &window, Globals &g)
{
    g.DevicePromptOpen = true;
    // The flag is worked out again from the prompts still on show, because the radio and the rotor
    // prompt can be open together. The one that just finished is already hidden but may still be a
    // child of the window, so isHidden() is what leaves it out.
    QObject::connect(&prompt, &QDialog::finished, &window, [&window, &g] {
        const QList<NotRespondingPrompt *> prompts = window.findChildren<NotRespondingPrompt *>();
        g.DevicePromptOpen = std::any_of(prompts.cbegin(), prompts.cend(),
                                         [](const QWidget *p) { return !p->isHidden(); });
    });
}

// The radio settings window's hooks in the program: the radio control and
// the main window.
class MainWindowRadioSettings final : public Form61Hooks
{
public:
    MainWindowRadioSettings(RadioControl &radio, MDIForm1 &window, Globals &g)
        : m_radio(radio), m_window(window), m_g(g), m_myCall(g.MyCall), m_antennas(g.AntennasDb)
    {}

    void assignCurrentRig(const QString &letter) override { m_radio.AssignCurrentRig(letter); }
    int setUpRig() override { return int(m_radio.SetUpRig()); }
    bool saveSettings() override { return m_window.SaveGlobalSettings(); }
    void clearRigFault() override { m_window.tick().s.bRigFault = false; }
    void reapplyKeying() override { m_radio.SetCWPort(); }
    void resetRotorPorts() override { m_g.Antennas.forgetRotorPorts(); }
    QString myCall() override { return m_myCall; }
    QString antennasPath() override { return m_antennas; }
    void showHelp(const QString &topic) override { emit m_window.tick().showHelp(topic); }
    // Asks for the ports anew on each call, so an adapter plugged in while the window is open can
    // appear. The express set-up below answers with a list taken once.
    QStringList serialPorts() override { return SerialPortsNow(m_g); }

private:
    RadioControl &m_radio;
    MDIForm1 &m_window;
    Globals &m_g;
    // As the window opens.
    const QString m_myCall, m_antennas;
};

// The express set-up's hooks in the program: the radio control and the main
// window.
class MainWindowExpressSetup final : public Form63Hooks
{
public:
    MainWindowExpressSetup(RadioControl &radio, MDIForm1 &window, QStringList ports,
                           QString bandPlan)
        : m_radio(radio), m_window(window), m_serialPorts(std::move(ports)),
          m_bandPlan(std::move(bandPlan))
    {}

    void assignCurrentRig(const QString &letter) override { m_radio.AssignCurrentRig(letter); }
    int setUpRig() override { return int(m_radio.SetUpRig()); }
    bool saveSettings() override { return m_window.SaveGlobalSettings(); }
    void setRigFault(bool fault) override { m_window.tick().s.bRigFault = fault; }
    void updateRigToolbar(const QString &letter) override { m_radio.UpdateRigToolbar(letter); }
    qint32 shownFrequency(qint32 f) override { return m_radio.ShownFrequency(f); }
    QStringList serialPorts() override { return m_serialPorts; }
    QString bandPlanPath() override { return m_bandPlan; }

private:
    RadioControl &m_radio;
    MDIForm1 &m_window;
    // As the window opens.
    const QStringList m_serialPorts;
    const QString m_bandPlan;
};

} // namespace

void OpenRadioSettings(RadioControl &radio, MDIForm1 &window, Globals &g)
{
    // Declared before the form, which keeps a plain reference to it; locals go in reverse order,
    // so the server outlives the window.
    const std::unique_ptr<ConfigServer> server = MakeTavrixConfigServer(radio.server());
    QStringList parallel = ParallelPortNames();
    Form61 form(g, *server, parallel, std::make_unique<MainWindowRadioSettings>(radio, window, g),
                &window);
    HoldServers(form, SharedServer::Tavrix);
    form.exec();
}

Form63 *OpenExpressSetup(RadioControl &radio, MDIForm1 &window, Globals &g,
                         std::function<void(bool cancelled)> closed)
{
    // A second request while one window exists opens nothing. The caller gets null and its
    // callback is dropped.
    if (window.findChild<Form63 *>())
        return nullptr;
    // Shared, not local as in OpenRadioSettings(), because this function returns while the form is
    // still using the server.
    std::shared_ptr<ConfigServer> server = MakeTavrixConfigServer(radio.server());
    auto *form = new Form63(
        g, server,
        std::make_unique<MainWindowExpressSetup>(radio, window, SerialPortsNow(g), g.BandPlanDb),
        &window);
    HoldServers(*form, SharedServer::Tavrix);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowModality(Qt::ApplicationModal);
    // The radio server may be absent; the window then opens without live frequency updates.
    if (TavrixProxy *rig = radio.server())
        QObject::connect(rig, &TavrixProxy::NewFrequency, form, &Form63::NewFrequency);
    // The finished signal comes before the delete-on-close takes effect, so form can still be
    // asked here whether it was cancelled.
    QObject::connect(form, &QDialog::finished, &window, [form, closed = std::move(closed)] {
        if (closed)
            closed(form->cancelled());
    });
    form->open();
    return form;
}

// The prompts open from the main tick: shown window-modal without a nested
// loop, one at a time.
void PromptRigNotResponding(RadioControl &radio, MDIForm1 &window, Globals &g)
{
    if (window.findChild<Dialog17 *>())
        return;
    auto *d = new Dialog17(&window);
    // The radio is the context object, so the connection ends with it if it goes first.
    QObject::connect(d, &Dialog17::selectNoRadio, &radio,
                     [&radio] { radio.RadioSelect(QStringLiteral("Z")); });
    QObject::connect(d, &Dialog17::speak, &window, [&window, &g] {
        // Spoken only when speech is available and the operator's choices contain the "|rs|"
        // entry.
        if (g.Sound.speechAvailable() && g.SpeakControl.contains(QLatin1String("|rs|")))
            window.hooks.speech->voiceSpeak(QStringLiteral(
                "rig is not responding.  keep trying?  press enter to keep trying."));
    });
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowModality(Qt::ApplicationModal);
    HoldTickWhileOpen(*d, window, g);
    d->open();
}

void PromptRotorError(RadioControl &radio, MDIForm1 &window, Globals &g)
{
    if (window.findChild<Dialog18 *>())
        return;
    // The dialog writes its answers straight into these two flags, so nothing has to be copied
    // back when it closes.
    auto *d = new Dialog18(radio.sRotorMessage, radio.bRotorError, g.RigRetryStopped, &window);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowModality(Qt::ApplicationModal);
    // Runs however the prompt ends. Qt calls slots in the order they were connected, so the rotor
    // is let go before the handler from HoldTickWhileOpen() can release the main tick.
    QObject::connect(d, &QDialog::finished, &radio, [&radio, &g] {
        if (TavrixProxy *rig = radio.server())
            rig->RotorInit(QString());
        // The band's antenna chooses the rotor again.
        g.Antennas.dropRotor();
        radio.bRotorError = false;
    });
    // Comes before open(), so the tick is already held when the prompt appears.
    HoldTickWhileOpen(*d, window, g);
    d->open();
}

} // namespace velorin::radio::config
