#include "main/spots/map/mapwindows.h"

#include "main/core/globals.h"
#include "main/core/speechtext.h"
#include "main/core/tracelog.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/windowconnectors.h"
#include "main/spots/manager/bandfilter.h"
#include "main/spots/map/circlemap.h"
#include "main/spots/map/detailmap.h"
#include "tavrixproxy.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>

namespace velorin::radio::map {

namespace {

const QString DetailOpener = QStringLiteral("OpenDetailMap");

MapLinks LinksFor(MDIForm1 &window, Globals &g, RadioControl &radio, const MapServices &services)
{
    MapLinks l;
    RadioControl *r = &radio;
    Globals *gp = &g;
    l.turnRotorTo = [r, gp](qint16 rotor, qint16 azimuth) {
        RotorLink link;
        link.setTrackRotor = [r](bool track) {
            if (TavrixProxy *rig = r->server())
                rig->SetTrackRotor(track);
        };
        // Sent without waiting: a busy radio server must not hold the map.
        link.setRotorAzimuth = [r](qint16 n, qint16 az) -> std::optional<qint16> {
            TavrixProxy *rig = r->server();
            if (!rig)
                return std::nullopt;
            rig->SetRotorAzimuth(n, az);
            return qint16(1);
        };
        CheckHooksSet(link);
        TurnRotorTo(link, gp->bRemote, gp->pRotorEnabled, gp->MapTrackRotor, rotor, azimuth);
    };
    l.setRotorStop = [r](qint16 rotor) {
        if (TavrixProxy *rig = r->server())
            rig->SetRotorStop(rotor);
    };
    l.keyPressed = [r](QKeyEvent &e) { return r->keyPressed(e); };
    l.keyReleased = [r](QKeyEvent &e) { return r->keyReleased(e); };
    l.beaconSlots = services.beaconSlots;
    l.beaconData = services.beaconData;
    MDIForm1 *w = &window;
    l.openInstantWebPage = [w] { QTimer::singleShot(0, w, [w] { w->OpenInstantWebPage(); }); };
    l.showAtlasPage = [w, gp](const QString &page) {
        gp->MapDocument = page;
        if (!w->opener().open(DetailOpener))
            return;
        if (auto *d = FormContent<Form19>(w->opener().loadedForm(QStringLiteral("Form19"))))
            d->activatePage();
    };
    l.showBandFilterDialog = [w, gp] {
        spots::manager::Form68 dialog(*gp, w);
        dialog.exec();
    };
    l.message = [w](const QString &text) {
        if (w->messageBox)
            w->messageBox(text, QMessageBox::Warning, QMessageBox::Ok);
    };
    l.shippedMapsFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/Maps");
    CheckHooksSet(l);
    return l;
}

} // namespace

void RegisterMapWindows(MDIForm1 &window, Globals &g, RadioControl &radio, MapServices services)
{
    MDIForm1 *w = &window;
    RadioControl *r = &radio;
    WindowKind kind =
        NamedWindowKind(QStringLiteral("OpenMap"), QStringLiteral("Great Circle Map"),
                        QStringLiteral("Form8"), QStringLiteral("8"), QStringLiteral("Form84"));
    kind.placementKey = QStringLiteral("Map");
    // A tenth of the main window in from its top left; the map's own size,
    // which fits the whole disc.
    kind.defaultPlacementNow = [&g] {
        return QRect(g.MainWindowWidth / 10, g.MainWindowHeight / 10, 0, 0);
    };
    kind.zeroPlaceIsDefault = true;
    kind.create = [w, &g, r, services]() -> QWidget * {
        DebugTrace(QStringLiteral("Open great circle map window"));
        auto *f = new Form8(g, LinksFor(*w, g, *r, services));
        radio::HoldServers(*f, radio::SharedServer::Tavrix);
        if (TavrixProxy *rig = r->server())
            QObject::connect(rig, &TavrixProxy::RotorPosition, f,
                             [f](int bearing) { f->cmnTavrix_RotorPosition(bearing); });
        if (services.onBeaconChange)
            services.onBeaconChange(f, [f](const QString &call) { f->BeaconChange(call); });
        return f;
    };
    window.opener().registerWindow(kind);

    WindowKind detail;
    detail.opener = DetailOpener;
    detail.caption = QStringLiteral("Detail Map");
    detail.insideForm = QStringLiteral("Form19");
    detail.placementKey = QStringLiteral("DetailMap");
    // Without a stored place: in from the left, a tenth of the main window down.
    detail.defaultPlacementNow = [&g] { return QRect(500, g.MainWindowHeight / 10, 0, 0); };
    detail.zeroPlaceIsDefault = true;
    detail.create = [&g]() -> QWidget * { return new Form19(g); };
    window.opener().registerWindow(detail);
}

} // namespace velorin::radio::map
