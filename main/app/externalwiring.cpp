#include "main/app/externalwiring.h"

#include "dunmereproxy.h"
#include "main/app/spotwiring.h"
#include "main/app/stationservices.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/speechtext.h"
#include "main/logbook/createlogrecord.h"
#include "main/mainwindow/mainwindow.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/webconnector.h"
#include "main/spots/sendspot.h"
#include "main/website/external/externalhost.h"
#include "nimbrelproxy.h"
#include "tavrixproxy.h"

#include <QDBusConnection>
#include <QDate>

namespace velorin {

namespace {

const QString BusName = QStringLiteral("org.quorvane.Velorin");

// The program's name on the session bus, held for as long as the main
// window lives; a second copy of the program keeps its unique address.
class BusNameOwner : public QObject
{
public:
    explicit BusNameOwner(QObject *parent) : QObject(parent)
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        m_owns = bus.isConnected() && bus.registerService(BusName);
    }
    ~BusNameOwner() override
    {
        if (m_owns)
            QDBusConnection::sessionBus().unregisterService(BusName);
    }

private:
    bool m_owns = false;
};

std::shared_ptr<external::ExternalPorts> PortsOf(MDIForm1 &window, StationServices &s, Globals &g)
{
    auto p = std::make_shared<external::ExternalPorts>();
    StationServices *services = &s;
    MDIForm1 *w = &window;
    const auto radio = [services] { return services->radio; };
    p->setFrequencyOnly = OnRadio(services, &radio::RadioControl::SetFrequencyOnly);
    p->setSplitFrequencyOnly = OnRadio(services, &radio::RadioControl::SetSplitFrequencyOnly);
    p->setSplitDirect = OnRadio(services, &radio::RadioControl::SetSplitFrequencyDirect);
    p->endSplit = OnRigServer(services, &TavrixProxy::EndSplitFreq);
    p->setRxDual = OnRigServer(services, &TavrixProxy::SetRxDual);
    p->sendMode = OnRadio(services, &radio::RadioControl::SetMode);
    p->makeRadioCurrent = [radio](const QString &letter) {
        if (auto *r = radio()) {
            r->AssignCurrentRig(letter);
            r->SetUpRig();
            r->UpdateRigToolbar(letter.toUpper());
        }
    };
    p->setCWInterval = OnRigServer(services, &TavrixProxy::SetCWInterval);
    p->sendCW =
        OnRigServer(services, [](TavrixProxy &r, const QString &text) { r.SendCW(text, 0); });
    p->setPTT = OnRadio(services, &radio::RadioControl::SetPTT);
    p->ptt = [radio] { return radio() && radio()->bPTT; };
    p->cwBuffer = [radio] { return radio() ? radio()->lCWBufferCount : 0; };
    p->turnRotor = [services, &g](qint16 degrees) {
        RotorLink link;
        link.setTrackRotor = OnRigServer(services, &TavrixProxy::SetTrackRotor);
        link.setRotorAzimuth = [services](qint16 rotor, qint16 az) -> std::optional<qint16> {
            TavrixProxy *r = RigServer(services);
            if (!r)
                return std::nullopt;
            r->SetRotorAzimuth(rotor, az);
            return qint16(1);
        };
        CheckHooksSet(link);
        TurnRotorTo(link, g.bRemote, g.pRotorEnabled, g.MapTrackRotor, g.Antennas.RotorNumber,
                    degrees);
    };
    p->telnetSend = [services](const QString &text) {
        if (auto web = WebServer(*services))
            web->TelnetSend(text);
    };
    p->packetSend = [services](const QString &text) {
        if (auto tnc = PacketNodeServer(*services))
            tnc->SendTextToTNC(text);
    };
    p->speechAvailable = [&g] { return g.SpeechAvailable; };
    p->speak = [w](const QString &text) {
        if (w->hooks.voiceSpeak)
            w->hooks.voiceSpeak(text);
    };
    p->purge = [w] {
        if (w->hooks.voicePurge)
            w->hooks.voicePurge();
    };
    p->mainWindow = [w] { return static_cast<QWidget *>(w); };
    p->createLogRecord = [services](LogRecordRequest &r) {
        return services->createLogRecord ? services->createLogRecord(r) : qint32(RowBegun);
    };
    p->setSpot = [services, &g](const QString &dx, qint32 frequency, const QString &from,
                                const QString &note, qint32 priority) -> qint32 {
        const spots::SendSpotServices out = SendSpotServicesFor(*services, g);
        spots::SpotRowValues v;
        v.dx = dx;
        v.frequency = v.keyFrequency = frequency;
        v.from = from;
        v.note = note;
        v.source = QStringLiteral("E");
        v.priority = priority;
        const QString hhmm = g.UtcTimeText.isEmpty()
                                 ? QDateTime::currentDateTimeUtc().toString(QStringLiteral("HHmm"))
                                 : g.UtcTimeText;
        const QDate today = QDateTime::currentDateTimeUtc().date();
        CheckHooksSet(out);
        if (spots::WriteSpotRow(g, v, hhmm, today, out) != 0)
            return 1010;
        SetFocusCallSign(g, dx);
        g.BandSpotterSpotsChanged = true;
        g.SpotsAddedElsewhere = true;
        if (out.applyRules)
            out.applyRules();
        return 0;
    };
    CheckHooksSet(*p);
    return p;
}

} // namespace

void WireExternal(MDIForm1 &window, StationServices &services, Globals &g)
{
    new BusNameOwner(&window);
    MDIForm1 *w = &window;
    StationServices *s = &services;
    window.hooks.createExternal = [w, s, &g] {
        if (w->findChild<external::ExternalHost *>())
            return;
        auto *host = new external::ExternalHost(g, PortsOf(*w, *s, g),
                                                s->radio ? s->radio->TimerForExt() : nullptr, w);
        host->setObjectName(QStringLiteral("ExternalHost"));
        host->publish(QDBusConnection::sessionBus());
    };
}

} // namespace velorin
