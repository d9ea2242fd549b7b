/*
 * Registers the DX Tracker and Band Spotter windows with the main window's opener and supplies the
 * link objects through which they reach the radio, the spot list and the dialogs.
 * RegisterTrackerWindows fills one WindowKind for each; its create callback builds the form, hands
 * it its links and connects the radio server's signals to it. The Band Spotter also has its own
 * way of opening, OpenBandSpotter, which allows several windows at once, counts them in
 * g.BandSpotters and places the further ones with SpotterPlace. The callbacks refer to the main
 * window, the globals and the radio control without owning them, so those have to outlive the
 * registrations.
 */
#include "main/spots/tracker/trackerwindows.h"

#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/savefilename.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/virtualkeys.h"
#include "main/radio/windowconnectors.h"
#include "main/spots/tracker/alarmspot.h"
#include "main/spots/tracker/bandspotter.h"
#include "main/spots/tracker/dxtracker.h"
#include "tavrixproxy.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace velorin::radio::tracker {

namespace {

const QString TrackerOpener = QStringLiteral("OpenDXTracker");
// Used for the registration and again by OpenBandSpotter to show windows, so both have to name the
// same opener.
const QString SpotterOpener = QStringLiteral("OpenBandSpotter");
// More than a title: OpenBandSpotter recognises its windows by this text, the first by the exact
// caption and the further ones by the caption, a blank and a number.
const QString SpotterCaption = QStringLiteral("Band Spotter");

// The split keys alone, as the tracker hands keys on.
bool SplitKey(RadioControl &radio, const QKeyEvent &e)
{
    const VirtualKey vk = ToVirtualKey(e);
    // A key without a virtual code is not offered to the radio at all. The answer 0 from
    // HandleSplitKey is what counts as taken.
    return vk.code != 0 && radio.HandleSplitKey(vk.code, vk.shift) == 0;
}

// The DX Tracker's links in the program: the radio control, the spot list,
// the callsign control's beacon clock and the main window's dialogs.
class RadioTrackerLinks final : public TrackerLinks
{
public:
    RadioTrackerLinks(MDIForm1 &window, Globals &g, RadioControl &radio,
                      std::shared_ptr<TrackerServices> services)
        : m_w(window), m_g(g), m_radio(radio), m_services(std::move(services))
    {
        // Tests the member, since the parameter has been moved from by now.
        Q_ASSERT(m_services);
    }

    RadioFrequency shownFrequency(RadioFrequency f) override { return m_radio.ShownFrequency(f); }
    bool splitKey(QKeyEvent &e) override { return SplitKey(m_radio, e); }
    bool functionKey(QKeyEvent &e) override { return m_radio.functionKeyPressed(e); }
    bool globalKey(QKeyEvent &e) override { return m_radio.keyReleased(e); }
    void setBeaconBandOffset(qint16 offset) override { m_services->setBeaconBandOffset(offset); }
    bool radioReady() override { return m_g.Rig().bServerReady; }
    bool storeAlarmSpot(RadioFrequency f) override
    {
        QString error;
        if (StoreAlarmSpot(m_g, m_g.SpotListDb, f, &error))
            return true;
        // A failed store goes to the trace and raises no message box here; the caller learns of it
        // from the result.
        TraceAlways(QStringLiteral("DX Tracker alarm spot not stored: ") + error);
        return false;
    }
    void applyRules() override { m_services->applyRules(); }
    void message(const QString &text) override
    {
        // The handler may be unset, in which case the text is dropped.
        if (m_w.messageBox)
            m_w.messageBox(text, QMessageBox::Warning, QMessageBox::Ok);
    }
    // Told while the window loads, also when the main tick reopens it.
    void notice(const QString &text) override
    {
        if (m_w.noticeBox)
            m_w.noticeBox(text, QMessageBox::Information);
    }
    QString openFile(const QString &title, const QString &folder) override
    {
        return ChooseOpenFileName(&m_w, title, folder, QStringLiteral("Scan (*.sca)"));
    }
    QString saveFile(const QString &title, const QString &folder) override
    {
        return ChooseSaveFileName(&m_w, title, folder, QStringLiteral("Scan (*.sca)"));
    }

private:
    MDIForm1 &m_w;
    Globals &m_g;
    RadioControl &m_radio;
    // Shares ownership, so the services live at least as long as these links. The three references
    // above own nothing.
    const std::shared_ptr<TrackerServices> m_services;
};

// The radio control's tuning and keys, and the main window's opener.
class RadioSpotterLinks final : public SpotterLinks
{
public:
    RadioSpotterLinks(MDIForm1 &window, RadioControl &radio) : m_w(window), m_radio(radio) {}

    void setFrequencyDirect(RadioFrequency frequency) override
    {
        m_radio.SetFrequencyDirect(frequency);
    }
    RadioFrequency shownFrequency(RadioFrequency frequency) override
    {
        return m_radio.ShownFrequency(frequency);
    }
    // The spotter's canvas keeps its keys from the main window: the message
    // keys it does not take go to the main window's items here.
    bool keyPressed(QKeyEvent &event) override
    {
        // The order matters: the main window's message items are asked only when the radio control
        // did not take the key.
        return m_radio.keyPressed(event) || m_radio.messageItemKey(event);
    }
    bool keyReleased(QKeyEvent &event) override { return m_radio.keyReleased(event); }
    void moveOutside() override
    {
        // The window asking is closed by the opener: move on the next turn.
        MDIForm1 *w = &m_w;
        // Captures the main window and not this object, which belongs to the spotter being closed.
        // As the timer's context, w also cancels the call if the main window is gone by then.
        QTimer::singleShot(0, w, [w] { w->OpenBandSpotter(); });
    }

private:
    MDIForm1 &m_w;
    RadioControl &m_radio;
};

} // namespace

QRect TrackerDefaultPlacement(const Globals &g)
{
    return QRect(g.MainWindowWidth / 5, g.MainWindowHeight / 10, 5430, 3975);
}

QRect SpotterDefaultPlacement(const Globals &g)
{
    // Same corner as the tracker's default, so the two windows overlap until one is moved.
    return QRect(g.MainWindowWidth / 5, g.MainWindowHeight / 10, 2500, 3975);
}

QPoint SpotterPlace(const QRect &first, int index, const QRect &area)
{
    // Guards the divisions below against a width of zero.
    const int width = std::max(1, first.width());
    // The further windows that fit to the right of the first.
    const int beside =
        area.isEmpty() ? index : std::max(0, (area.right() + 1 - first.x()) / width - 1);
    // Index 0 is the first window itself. With x = 100, width 200 and an area 1000 wide from 0,
    // beside is 900 / 200 - 1 = 3, so indexes 1 to 3 stand at 300, 500 and 700. An empty area sets
    // no limit and the row simply goes on to the right.
    if (index <= beside)
        return first.topLeft() + QPoint(index * width, 0);
    const int perRow = std::max(1, area.width() / width);
    // Counts the windows that did not fit, from 0. In the example above five fit in a row, so
    // index 4 starts the next row at the area's left edge and index 9 the one after.
    const int n = index - beside - 1;
    const int y = first.y() + (1 + n / perRow) * SpotterRowStep;
    // Rows that would run off the bottom are held one step above it, but not above the area's top,
    // so very many windows end up in the same row.
    return {area.left() + (n % perRow) * width,
            std::min(y, std::max(area.top(), area.bottom() + 1 - SpotterRowStep))};
}

Form57 *LoadedTracker(WindowOpener &opener)
{
    // The inside and the outside form both hold a Form57 as content, so either one serves.
    for (const char *form : {"Form57", "Form78"})
        if (auto *t = FormContent<Form57>(opener.loadedForm(QLatin1String(form))))
            return t;
    return nullptr;
}

spots::DXTrackerMeters *LoadedTrackerMeters(WindowOpener &opener)
{
    return LoadedTracker(opener);
}

bool OpenBandSpotter(WindowOpener &opener, Globals &g, bool outside, bool &wasOutside)
{
    // Inside and outside spotters are not mixed: a change of mode closes all of them, the numbered
    // ones too since their titles contain the caption, and starts the count afresh.
    if (outside != wasOutside) {
        for (QWidget *host : opener.loadedHosts())
            if (host->windowTitle().contains(SpotterCaption))
                host->close();
        g.BandSpotters.forgetCount();
        // Noted before anything is opened, so a failed opening below does not repeat the closing
        // next time.
        wasOutside = outside;
    }
    bool mainOpen = false;
    int numbered = 0;
    QWidget *reference = nullptr;
    for (QWidget *host : opener.loadedHosts()) {
        if (host->windowTitle() == SpotterCaption) {
            mainOpen = true;
            reference = host;
        }
        if (host->windowTitle().contains(SpotterCaption + u' '))
            ++numbered;
    }
    // A further window needs an open first one, whose size and place it takes over; reference is
    // set whenever mainOpen is. If the first was closed while numbered ones remain, the other
    // branch opens it again.
    if (g.BandSpotters.count() != 0 && mainOpen) {
        g.BandSpotters.countOne();
        const QString caption =
            SpotterCaption + u' ' + QString::number(g.BandSpotters.highestNumber() + 1);
        QWidget *extra = opener.showExtra(SpotterOpener, outside, caption);
        if (!extra)
            return false;
        g.BandSpotters.numberExtra();
        extra->resize(reference->size());
        // Relies on countOne having run above: the first window has index 0, so the newest gets
        // the count less one.
        extra->move(SpotterPlace(reference->frameGeometry(), g.BandSpotters.count() - 1,
                                 VisibleAreaOf(reference)));
    } else {
        if (!opener.showKind(SpotterOpener, outside))
            return false;
        for (QWidget *host : opener.loadedHosts())
            if (host->windowTitle() == SpotterCaption)
                FitInside(*host, VisibleAreaOf(host));
        // Both values were taken before the window was shown and tell whether other spotters were
        // already there; only with none does the count start from the first.
        if (numbered > 0 || mainOpen)
            g.BandSpotters.countOne();
        else
            g.BandSpotters.countFirst();
    }
    // Reached on success by both branches; a window that could not be shown returns before it.
    g.BandSpotters.raiseNumberToCount();
    return true;
}

void RegisterTrackerWindows(MDIForm1 &window, Globals &g, RadioControl &radio,
                            std::shared_ptr<TrackerServices> services)
{
    Q_ASSERT(services);
    MDIForm1 *w = &window;
    RadioControl *r = &radio;

    WindowKind trackerKind;
    trackerKind.opener = TrackerOpener;
    trackerKind.caption = QStringLiteral("DX Tracker");
    trackerKind.tokens = {QStringLiteral("57")};
    trackerKind.insideForm = QStringLiteral("Form57");
    trackerKind.outsideForm = QStringLiteral("Form78");
    trackerKind.placementKey = QStringLiteral("DXTracker");
    // Evaluated at each request and not at registration, so it follows the main window's size at
    // that time.
    trackerKind.defaultPlacementNow = [&g] { return TrackerDefaultPlacement(g); };
    trackerKind.zeroPlaceIsDefault = true;
    // The lambda holds its own share of the services, which keeps them alive as long as the
    // registration, whether or not a tracker is open.
    trackerKind.create = [w, &g, r, services]() -> QWidget * {
        DebugTrace(QStringLiteral("Open DX tracker window"));
        auto *t = new Form57(g, std::make_unique<RadioTrackerLinks>(*w, g, *r, services));
        radio::HoldServers(*t, radio::SharedServer::Tavrix);
        // Without a server the window still opens, but gets none of the three signals below.
        if (TavrixProxy *rig = r->server()) {
            // With t as the context object Qt drops the connection when the form is destroyed, so
            // the captured pointer is not used after that.
            QObject::connect(rig, &TavrixProxy::NewFrequency, t,
                             [t](int f) { t->cmnTavrix_NewFrequency(f); });
            QObject::connect(rig, &TavrixProxy::NewSplitFrequency, t,
                             [t](int f) { t->cmnTavrix_NewSplitFrequency(f); });
            QObject::connect(rig, &TavrixProxy::RigSignalStrength, t,
                             [t](short v) { t->cmnTavrix_RigSignalStrength(v); });
        }
        services->onBeaconChange(t, [t](const QString &call) { t->BeaconChange(call); });
        return t;
    };
    window.opener().registerWindow(trackerKind);

    WindowKind spotterKind;
    spotterKind.opener = SpotterOpener;
    spotterKind.caption = SpotterCaption;
    spotterKind.tokens = {QStringLiteral("62")};
    spotterKind.insideForm = QStringLiteral("Form62");
    spotterKind.outsideForm = QStringLiteral("Form79");
    spotterKind.placementKey = QStringLiteral("BandSpotter");
    spotterKind.defaultPlacementNow = [&g] { return SpotterDefaultPlacement(g); };
    spotterKind.zeroPlaceIsDefault = true;
    spotterKind.create = [w, &g, r]() -> QWidget * {
        auto *s =
            new Form62(g, std::make_unique<RadioSpotterLinks>(*w, *r), IsWindowOutside(g, 62));
        radio::HoldServers(*s, radio::SharedServer::Tavrix);
        if (TavrixProxy *rig = r->server()) {
            // The spotter follows the frequency and the split state, but unlike the tracker not
            // the signal strength.
            QObject::connect(rig, &TavrixProxy::NewFrequency, s,
                             [s](int f) { s->cmnTavrix_NewFrequency(f); });
            QObject::connect(rig, &TavrixProxy::RigSplit, s,
                             [s](short v) { s->cmnTavrix_RigSplit(v); });
        }
        return s;
    };
    // Shared, because it has to outlive this function and keep the mode from one opening to the
    // next. It starts as inside, so a first opening outside goes through the change of mode in
    // OpenBandSpotter.
    auto wasOutside = std::make_shared<bool>(false);
    WindowOpener *opener = &window.opener();
    spotterKind.openOwnWay = [opener, &g, wasOutside](bool outside) {
        return OpenBandSpotter(*opener, g, outside, *wasOutside);
    };
    window.opener().registerWindow(spotterKind);
}

} // namespace velorin::radio::tracker
