#include "main/app/clusterwiring.h"

#include "dunmereproxy.h"
#include "main/app/spotwiring.h"
#include "main/app/stationservices.h"
#include "main/core/widgets/programmessage.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/statusbar.h"
#include "main/mainwindow/windowopener.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/webconnector.h"
#include "main/spots/cluster/internetcluster.h"
#include "main/spots/cluster/packetcluster.h"
#include "main/spots/cluster/senddxspot.h"
#include "main/spots/cluster/telnetwindow.h"
#include "nimbrelproxy.h"

#include <QMessageBox>

namespace velorin {

void ShowWebClusterOffline(MDIForm1 &window, int picture, const QString &text)
{
    // The main window's net pane says it first (a failed test names no
    // picture).
    window.statusPanes().showOnPane(MainStatusBar::Net, PanePicture(qMax(picture, 0)), text);
    // Shown without waiting: this comes from the server's answer.
    auto *box =
        NewProgramBox(&window, QMessageBox::NoIcon, QStringLiteral("Connect Error"),
                      QStringLiteral("Velorin is not currently connected to the Internet."));
    box->open();
}

namespace {

// The telnet link is the web server's; the packet node is the TNC server's.
class ServerClusterLinks final : public ClusterLinks
{
public:
    ServerClusterLinks(StationServices &services, const Globals &g) : m_s(services), m_g(g) {}
    void telnetSend(const QString &text) override
    {
        if (const auto server = WebServer(m_s))
            server->TelnetSend(text);
    }
    void telnetClose() override
    {
        if (const auto server = WebServer(m_s))
            server->TelnetClose();
    }
    void telnetConnect(const QString &host, int port) override
    {
        const auto server = WebServer(m_s);
        // Nimbrel reads the 16-bit port unsigned.
        if (server && port >= 1 && port <= 65535)
            server->TelnetConnect(host, short(quint16(port)));
    }
    void sendTextToTnc(const QString &text) override
    {
        if (const auto tnc = PacketNodeServer(m_s))
            tnc->SendTextToTNC(text);
    }
    void setUpTncPort() override
    {
        const auto tnc = PacketNodeServer(m_s);
        if (!tnc)
            return;
        tnc->InitializeTNCPort(m_g.TNCPort.port(), m_g.TNCBaud, m_g.TNCParity, m_g.TNCData,
                               m_g.TNCStop);
        tnc->SetTNCType(m_g.TNCModel);
        if (m_g.CommandCtlc)
            tnc->GoToCommandMode();
        else
            tnc->GoToCommandModeEsc();
    }

private:
    StationServices &m_s;
    const Globals &m_g;
};

} // namespace

void WireClusterWindows(MDIForm1 &window, StationServices &s, Globals &g)
{
    MDIForm1 *w = &window;
    StationServices *services = &s;
    s.sendSpotDialog = [w, services, &g] {
        return cluster::ShowSendSpotDialog(g, services->Pellum, w);
    };

    const std::shared_ptr<spots::SpotSending> sendSpot = SpotSendingOf(s, g);
    auto registerAs = [&window](WindowKind kind, std::initializer_list<const char *> openers) {
        // The View command and the reopening of last run's windows.
        for (const char *opener : openers) {
            kind.opener = QString::fromLatin1(opener);
            window.opener().registerWindow(kind);
        }
    };

    WindowKind telnet =
        NamedWindowKind(QString(), QStringLiteral("Telnet"), QStringLiteral("Form64"));
    // Without a stored place a terminal opens a tenth of the main window in
    // from its top left corner.
    const auto placeAt = [&g](int width, int height) {
        return [&g, width, height] {
            return QRect(g.MainWindowWidth / 10, g.MainWindowHeight / 10, width, height);
        };
    };
    telnet.placementKey = QStringLiteral("Telnet");
    telnet.zeroPlaceIsDefault = true;
    telnet.defaultPlacementNow = placeAt(9000, 5000);
    // Each terminal sends spots and hands the keys it does not use to the
    // radio control.
    const auto linked = [sendSpot, services](auto fs) {
        fs.sendSpot = sendSpot;
        fs.keys = radio::KeyHandlersOf(services->radio);
        return fs;
    };
    // The terminals with a Tune command take the spot's mode by the radio
    // control's band plan.
    telnet.create = [linked, services, w, &g]() -> QWidget * {
        auto fs = linked(cluster::Form64::Services{});
        fs.radio = services->radio;
        fs.telnetPaneText = [w] { return w->statusPanes().paneText(MainStatusBar::Telnet); };
        return new cluster::Form64(g, std::move(fs));
    };
    registerAs(telnet, {"OpenTelnet", "Form64"});

    WindowKind packet =
        NamedWindowKind(QString(), QStringLiteral("Packet Cluster"), QStringLiteral("Form3"));
    packet.placementKey = QStringLiteral("Packet");
    packet.zeroPlaceIsDefault = true;
    packet.defaultPlacementNow = placeAt(9000, 5000);
    packet.create = [linked, services, w, &g]() -> QWidget * {
        auto fs = linked(cluster::Form3::Services{});
        fs.radio = services->radio;
        auto *f = new cluster::Form3(g, std::move(fs));
        QObject::connect(f, &cluster::Form3::packetPane, w, [w](int picture, const QString &text) {
            w->statusPanes().showOnPane(MainStatusBar::Tnc, PanePicture(picture), text);
        });
        return f;
    };
    registerAs(packet, {"OpenPacketCluster", "Form3"});
    // The Packet Cluster command: a TNC that has not answered on its port has
    // its server asked to confirm first (its answer hands it the station's
    // call and opens the port); a TNC that answered keeps its port as it is.
    window.commands().route(1098, [services, w, &g](int) {
        if (const auto tnc = PacketNodeServer(*services); tnc && !g.Cluster->tncConnected())
            tnc->CheckDunmereOK();
        w->opener().open(QStringLiteral("OpenPacketCluster"));
    });

    WindowKind web =
        NamedWindowKind(QString(), QStringLiteral("Internet Cluster"), QStringLiteral("Form5"));
    web.placementKey = QStringLiteral("Web");
    web.zeroPlaceIsDefault = true;
    web.defaultPlacementNow = placeAt(8430, 6720);
    web.create = [linked, w, &g]() -> QWidget * {
        auto fs = linked(cluster::Form5::Services{});
        auto *f = new cluster::Form5(g, w->internet(), std::move(fs));
        QObject::connect(f, &cluster::Form5::markOffline, w, [w](int picture, const QString &text) {
            ShowWebClusterOffline(*w, picture, text);
        });
        return f;
    };
    registerAs(web, {"OpenInternetCluster", "Form5"});

    window.hooks.cluster = std::make_unique<ServerClusterLinks>(s, g);
}

} // namespace velorin
