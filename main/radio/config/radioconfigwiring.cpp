#include "main/radio/config/radioconfigwiring.h"

#include <QPointer>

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

namespace velorin::radio::config {

namespace {

QString comDevice(const Globals &g, const QString &com)
{
    return g.Settings ? g.Settings->get(QStringLiteral("Ports"), com) : QString();
}

QStringList serialPorts(const Globals &g)
{
    return SerialPortNames([&g](const QString &com) { return comDevice(g, com); });
}

} // namespace

void OpenRadioSettings(RadioControl &radio, MDIForm1 &window, Globals &g)
{
    const std::unique_ptr<ConfigServer> server = MakeTavrixConfigServer(radio.server());
    Form61Hooks hooks;
    hooks.assignCurrentRig = [&radio](const QString &letter) { radio.AssignCurrentRig(letter); };
    hooks.setUpRig = [&radio] { return int(radio.SetUpRig()); };
    hooks.saveSettings = [&window] { return window.SaveGlobalSettings(); };
    hooks.clearRigFault = [&window] { window.tick().s.bRigFault = false; };
    hooks.reapplyKeying = [&radio] { radio.SetCWPort(); };
    hooks.resetRotorPorts = [&g] { g.Antennas.RotorReady.fill(false); };
    hooks.myCall = g.MyCall;
    hooks.antennasPath = g.AntennasDb;
    hooks.showHelp = [&window](const QString &topic) {
        if (window.tick().showHelp)
            window.tick().showHelp(topic);
    };
    QStringList parallel = ParallelPortNames();
    CheckHooksSet(hooks);
    Form61 form(g, *server, serialPorts(g), parallel, hooks, &window);
    HoldServers(form, SharedServer::Tavrix);
    form.exec();
}

Form63 *OpenExpressSetup(RadioControl &radio, MDIForm1 &window, Globals &g,
                         std::function<void(bool cancelled)> closed)
{
    if (window.findChild<Form63 *>())
        return nullptr;
    Form63Hooks hooks;
    hooks.assignCurrentRig = [&radio](const QString &letter) { radio.AssignCurrentRig(letter); };
    hooks.setUpRig = [&radio] { return int(radio.SetUpRig()); };
    hooks.saveSettings = [&window] { return window.SaveGlobalSettings(); };
    hooks.setRigFault = [&window](bool fault) { window.tick().s.bRigFault = fault; };
    hooks.updateRigToolbar = [&radio](const QString &letter) { radio.UpdateRigToolbar(letter); };
    hooks.shownFrequency = [&radio](qint32 f) { return radio.ShownFrequency(f); };
    hooks.serialPorts = serialPorts(g);
    hooks.bandPlanPath = g.BandPlanDb;
    std::shared_ptr<ConfigServer> server = MakeTavrixConfigServer(radio.server());
    CheckHooksSet(hooks);
    auto *form = new Form63(g, server, hooks, &window);
    HoldServers(*form, SharedServer::Tavrix);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowModality(Qt::ApplicationModal);
    if (TavrixProxy *rig = radio.server())
        QObject::connect(rig, &TavrixProxy::NewFrequency, form, &Form63::NewFrequency);
    QObject::connect(form, &QDialog::finished, &window, [form, closed = std::move(closed)] {
        if (closed)
            closed(form->cancelled());
    });
    form->open();
    return form;
}

void WireRadioConfiguration(RadioControl &radio, MDIForm1 &window, Globals &g)
{
    // The prompt opens from the main tick: shown window-modal without a
    // nested loop, one at a time.
    auto prompt = std::make_shared<QPointer<Dialog17>>();
    radio.rigNotRespondingPrompt = [&radio, &window, &g, prompt] {
        if (*prompt)
            return;
        auto speak = [&window, &g] {
            if (g.SpeechAvailable && g.SpeakControl.contains(QLatin1String("|rs|")))
                window.hooks.speech->voiceSpeak(QStringLiteral(
                    "rig is not responding.  keep trying?  press enter to keep trying."));
        };
        auto *d = new Dialog17([&radio] { radio.RadioSelect(QStringLiteral("Z")); },
                               std::move(speak), &window);
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->setWindowModality(Qt::ApplicationModal);
        *prompt = d;
        d->open();
    };
    auto rotor = std::make_shared<QPointer<Dialog18>>();
    radio.rotorErrorPrompt = [&radio, &window, &g, rotor] {
        if (*rotor)
            return;
        auto *d = new Dialog18(radio.sRotorMessage, radio.bRotorError, g.RigRetryStopped, &window);
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->setWindowModality(Qt::ApplicationModal);
        QObject::connect(d, &QDialog::finished, &radio, [&radio, &g] {
            if (TavrixProxy *rig = radio.server())
                rig->RotorInit(QString());
            // The band's antenna chooses the rotor again.
            g.Antennas.RotorNumber = 0;
            radio.bRotorError = false;
        });
        *rotor = d;
        d->open();
    };
}

} // namespace velorin::radio::config
