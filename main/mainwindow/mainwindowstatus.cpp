#include "main/mainwindow/mainwindow.h"

#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/telnetport.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/statusbar.h"
#include "main/mainwindow/statuspaneclick.h"
#include "main/mainwindow/windowopener.h"

#include <QMessageBox>
#include <QPointer>
#include <utility>

namespace velorin {

void MDIForm1::OfferWebConnect(std::function<void(bool connected)> done)
{
    if (!m_internet->offline())
        return done(false);
    CloseSplash();
    const int answer = messageBox(QStringLiteral("Velorin is not connected to the Web.\n\n"
                                                 "Connect now?"),
                                  QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel);
    if (answer != QMessageBox::Ok)
        return done(false);
    hooks.servers->connectToInternet(std::move(done));
}

void MDIForm1::StatusBar_PaneClick(int id)
{
    auto speak = [this](const QString &text, bool escape, bool accept) {
        hooks.speech->speakDialog(text, escape, accept);
    };
    auto ask = [&](const QString &text) {
        speak(text, true, true);
        return messageBox(text, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel) ==
               QMessageBox::Ok;
    };
    auto tell = [&](const QString &text, int buttons = QMessageBox::Ok) {
        speak(text, true, false);
        messageBox(text, QMessageBox::Information, buttons);
    };
    MainTick::State &t = m_tick->s;
    switch (id) {
    case MainStatusBar::Net: {
        // The answer comes without holding the window; a second click while
        // it is awaited starts nothing.
        if (m_netCheckPending)
            break;
        const auto tellConnected = [self = QPointer<MDIForm1>(this)](bool connected) {
            if (!self || !connected)
                return;
            const QString text = QStringLiteral("Velorin is connected to the Internet.");
            self->hooks.speech->speakDialog(text, true, false);
            self->messageBox(text, QMessageBox::Information, QMessageBox::Ok);
        };
        const auto answered = [this, tellConnected](bool connected) {
            m_netCheckPending = false;
            if (connected)
                tellConnected(true);
            else
                OfferWebConnect(tellConnected);
        };
        if (!hooks.activeConnection) {
            answered(false);
            break;
        }
        m_netCheckPending = true;
        hooks.activeConnection(answered);
        break;
    }
    case MainStatusBar::Live: {
        const bool live = m_g.VelorinLive;
        const QString question =
            live ? QStringLiteral("VelorinLive is on, do you want to disable it?")
                 : QStringLiteral("VelorinLive is off. Do you want it enabled?");
        const int answer =
            messageBox(question, live ? QMessageBox::Information : QMessageBox::Question,
                       QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            break;
        // Kept at once, and in the program's value the exit writes again.
        m_g.VelorinLive = !live;
        if (m_g.Settings && !m_g.LoadErrorDetected)
            StoreSetting(*m_g.Settings, QStringLiteral("VelorinLive"), !live);
        if (hooks.setLiveStatus)
            hooks.setLiveStatus(!live);
        if (live) {
            m_status->setPanePicture(MainStatusBar::Live, PanePicture::Neutral);
            m_status->setPaneText(MainStatusBar::Live, QStringLiteral("Live Waiting..."));
        }
        break;
    }
    case MainStatusBar::Telnet: {
        // The node list and the node chosen as they are now: the Telnet
        // window may have moved to another node since the start.
        const TelnetNode node = ChooseTelnetNode(
            OpenSecret(m_g, QStringLiteral("TelnetURL"), m_g.TelnetURL), m_g.TelnetNode.current());
        m_g.TelnetNode.choose(qint16(node.currentUrl));
        if (m_status->paneText(MainStatusBar::Telnet) == QLatin1String("Telnet On")) {
            if (ask(QStringLiteral("Telnet is connected to ") + node.node +
                    QStringLiteral(".\n\nDisconnect now?"))) {
                hooks.cluster->telnetSend(QStringLiteral("Q"));
                t.bTelnetOpen = false;
                m_status->setPaneText(MainStatusBar::Telnet, QStringLiteral("Telnet Closed"));
                m_status->setPanePicture(MainStatusBar::Telnet, PanePicture::Off);
            }
        } else if (node.node.isEmpty()) {
            tell(QStringLiteral("Telnet URL not specified."),
                 QMessageBox::Ok | QMessageBox::Cancel);
        } else if (ask(QStringLiteral("Telnet is closed.\n\nConnect to ") + node.node +
                       QStringLiteral(" now?"))) {
            // The node's own port, as the Telnet window's Connect takes it.
            const std::optional<quint16> port = TelnetPortNumber(node.port);
            if (!port) {
                const QString text = QStringLiteral("Port of ") + node.node +
                                     QStringLiteral(" must be a number from 1 to 65535: ") +
                                     node.port;
                speak(text, true, false);
                messageBox(text, QMessageBox::Warning, QMessageBox::Ok);
                break;
            }
            hooks.cluster->telnetClose();
            hooks.cluster->telnetConnect(node.host, *port);
            t.bTelnetOpen = true;
            // The operator types to the node next.
            if (m_opener->open(QStringLiteral("OpenTelnet")))
                if (QWidget *telnet = m_opener->loadedForm(QStringLiteral("Form64")))
                    if (auto *local = telnet->findChild<QWidget *>(QStringLiteral("LocalText")))
                        local->setFocus();
        }
        break;
    }
    case MainStatusBar::Tnc: {
        // The packet settings as they are now (Program Settings may have
        // changed them since the start).
        const QString &node = m_g.PacketNode;
        const QString prefix = QStringLiteral("TNC (") + m_g.TNCModel;
        const bool tncOnline = m_g.Cluster->tncConnected();
        if (tncOnline && m_g.Cluster->packetNodeConnected()) {
            if (ask(prefix +
                    QStringLiteral(") is connected to Packet Cluster.\n\nDisconnect now?")))
                hooks.cluster->sendTextToTnc(PacketNodeCommand(m_g.PacketDisconnect, node));
        } else if (tncOnline) {
            if (ask(prefix + QStringLiteral(") is online.\n\nConnect to Packet Cluster now?")))
                hooks.cluster->sendTextToTnc(PacketNodeCommand(m_g.PacketConnect, node));
        } else if (ask(prefix + QStringLiteral(") is offline.\n\nRestart TNC?"))) {
            hooks.servers->initTnc();
        }
        break;
    }
    case MainStatusBar::Radio: {
        const QString iface = m_g.Rig().sRigModel;
        if (iface == QLatin1String("none"))
            break;
        const QString rig = QStringLiteral("Rig (") + iface + QStringLiteral(") is ");
        if (m_g.RigRetryStopped) {
            speak(rig + QStringLiteral("offline. Retry connection? Note: This will also "
                                       "reinitialize the rotors."),
                  true, true);
            if (messageBox(rig + QStringLiteral("offline. Retry connection?\n\n(This will also "
                                                "reinitialize the rotors.)"),
                           QMessageBox::Information,
                           QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok) {
                t.lRigRetryAt = 0;
                m_g.RigRetryStopped = false;
                // The rotors' ports are set up again with the radio.
                m_g.Antennas.forgetRotorPorts();
                m_g.Antennas.enableRotor(true);
                m_g.Antennas.dropRotor();
            }
        } else if (m_g.Rig().bServerReady && m_g.Rig().bRadioOK) {
            tell(rig + QStringLiteral("online."));
            m_status->setPanePicture(MainStatusBar::Radio, PanePicture::On);
        } else {
            tell(rig + QStringLiteral("offline."));
        }
        break;
    }
    default:
        break;
    }
}

} // namespace velorin
