/*
 * Connects the two map forms to the rest of the program. RegisterMapWindows gives the main
 * window's opener two window kinds, whose create callbacks build the forms when run. The great
 * circle form gets its own RadioMapLinks, through which it calls out for rotor turns, keys, beacon
 * data, dialogs and messages; reported bearings and beacon changes come back through connections
 * made at creation. Links and callbacks refer to the window, globals, radio control and filter
 * without owning them, so those must outlive both.
 */
#include "main/spots/map/mapwindows.h"

#include "main/core/globals.h"
#include "main/core/speechtext.h"
#include "main/core/tracelog.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/serverrotorlink.h"
#include "main/radio/windowconnectors.h"
#include "main/spots/manager/bandfilter.h"
#include "main/spots/map/circlemap.h"
#include "main/spots/map/detailmap.h"
#include "tavrixproxy.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>
#include <memory>

namespace velorin::radio::map {

namespace {

// Shared by the registration and showAtlasPage, so that the page is opened under the name it was
// registered with.
const QString DetailOpener = QStringLiteral("OpenDetailMap");

// The map's links in the program: the radio server's rotor, the shared key
// handlers, the callsign control's beacon schedule and the main window.
class RadioMapLinks final : public MapLinks
{
public:
    RadioMapLinks(MDIForm1 &window, Globals &g, RadioControl &radio, QuickFilterState &filter,
                  std::shared_ptr<MapServices> services)
        : m_w(window), m_g(g), m_radio(radio), m_filter(filter), m_services(std::move(services))
    {
        // Tests the member, because the parameter has been moved from by now and is null.
        Q_ASSERT(m_services);
    }

    void turnRotorTo(qint16 rotor, qint16 azimuth) override
    {
        // Built anew for each turn. The speech hook is dereferenced here, so it must be set before
        // the first turn.
        const RotorLink link = radio::ServerRotorLink(&m_radio, *m_w.hooks.speech);
        CheckHooksSet(link);
        TurnRotorTo(link, m_g.Link.remote(), m_g.Antennas.rotorEnabled(), m_g.Map.trackRotor(),
                    rotor, azimuth);
    }
    void setRotorStop(qint16 rotor) override
    {
        // A stop goes straight to the server object, without the remote and rotor-enabled values a
        // turn passes on. With no server object it does nothing.
        if (TavrixProxy *rig = m_radio.server())
            rig->SetRotorStop(rotor);
    }
    bool keyPressed(QKeyEvent &e) override { return m_radio.keyPressed(e); }
    bool keyReleased(QKeyEvent &e) override { return m_radio.keyReleased(e); }
    int beaconSlots() override { return m_services->beaconSlots(); }
    QString beaconData(int slot, int item) override { return m_services->beaconData(slot, item); }
    void openInstantWebPage() override
    {
        MDIForm1 *w = &m_w;
        // Runs from the event loop, after the calling handler has returned. The lambda holds the
        // window, not this object, which may be gone by then.
        QTimer::singleShot(0, w, [w] { w->OpenInstantWebPage(); });
    }
    void showAtlasPage(const QString &page) override
    {
        // Stored before activatePage runs, as that call takes no page itself. If opening fails,
        // the page stays stored.
        m_g.Map.showDocument(page);
        if (!m_w.opener().open(DetailOpener))
            return;
        if (auto *d = FormContent<Form19>(m_w.opener().loadedForm(QStringLiteral("Form19"))))
            d->activatePage();
    }
    void showBandFilterDialog() override
    {
        spots::manager::Form68 dialog(m_filter, &m_w);
        dialog.exec();
    }
    // Also told while the main tick reopens the map at start: not waited for.
    void message(const QString &text) override
    {
        if (m_w.noticeBox)
            m_w.noticeBox(text, QMessageBox::Warning);
    }
    QString shippedMapsFolder() override
    {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/Maps");
    }

private:
    MDIForm1 &m_w;
    Globals &m_g;
    RadioControl &m_radio;
    QuickFilterState &m_filter;
    const std::shared_ptr<MapServices> m_services;
};

} // namespace

void RegisterMapWindows(MDIForm1 &window, Globals &g, RadioControl &radio, QuickFilterState &filter,
                        std::shared_ptr<MapServices> services)
{
    Q_ASSERT(services);
    MDIForm1 *w = &window;
    RadioControl *r = &radio;
    WindowKind kind =
        NamedWindowKind(QStringLiteral("OpenMap"), QStringLiteral("Great Circle Map"),
                        QStringLiteral("Form8"), QStringLiteral("8"), QStringLiteral("Form84"));
    kind.placementKey = QStringLiteral("Map");
    // A tenth of the main window in from its top left; the map's own size,
    // which fits the whole disc.
    kind.defaultPlacementNow = [&g] {
        // Worked out when called, from the size at that time: 1200 by 800 gives 120, 80.
        return QRect(g.MainWindowWidth / 10, g.MainWindowHeight / 10, 0, 0);
    };
    kind.zeroPlaceIsDefault = true;
    kind.create = [w, &g, r, &filter, services]() -> QWidget * {
        DebugTrace(QStringLiteral("Open great circle map window"));
        auto *f =
            new Form8(g, filter, std::make_unique<RadioMapLinks>(*w, g, *r, filter, services));
        radio::HoldServers(*f, radio::SharedServer::Tavrix);
        // Looked up once per map, at creation; without a server object no bearings are connected
        // here. With f as context, the connection ends when the form is destroyed.
        if (TavrixProxy *rig = r->server())
            QObject::connect(rig, &TavrixProxy::RotorPosition, f,
                             [f](int bearing) { f->cmnTavrix_RotorPosition(bearing); });
        // Passing f as receiver bounds the callback to the form's life, which keeps the captured
        // pointer valid.
        services->onBeaconChange(f, [f](const QString &call) { f->BeaconChange(call); });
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
