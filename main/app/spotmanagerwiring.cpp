#include "main/app/spotmanagerwiring.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/app/spotwiring.h"
#include "main/app/stationservices.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/mainwindow/mdiform1.h"
#include "main/mainwindow/windowopener.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/webconnector.h"
#include "main/spots/manager/dialog25.h"
#include "main/spots/manager/form6.h"
#include "nimbrelproxy.h"
#include "tavrixproxy.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace velorin {

namespace {

using spots::manager::Form6;

// Each loaded spot manager, inside the frame or outside it.
void ForEachSpotManager(MDIForm1 *w, const std::function<void(Form6 &)> &action)
{
    for (const char *form : {"Form6", "Form76"}) {
        QWidget *host = w->opener().loadedForm(QLatin1String(form));
        auto *manager = qobject_cast<Form6 *>(host);
        if (!manager && host)
            manager = host->findChild<Form6 *>();
        if (manager)
            action(*manager);
    }
}

// The callsign control's answers by name, as the header and panel ask them.
Form6::Callbook CallbookOf(calldata::PellumControl *pellum)
{
    Form6::Callbook cb;
    if (!pellum)
        return cb;
    QPointer<calldata::PellumControl> p(pellum);
    cb.text = [p](const QString &call, const QString &what) -> QString {
        if (!p)
            return {};
        using Getter = QString (calldata::PellumControl::*)(const QString &);
        static const QHash<QString, Getter> getters = {
            {QStringLiteral("BearingToDX"), &calldata::PellumControl::GetBearingToDX},
            {QStringLiteral("PrefixBearingToDX"), &calldata::PellumControl::GetPrefixBearingToDX},
            {QStringLiteral("QuickPrefixContinent"),
             &calldata::PellumControl::GetQuickPrefixContinent},
            {QStringLiteral("QuickPrefixCQZone"), &calldata::PellumControl::GetQuickPrefixCQZone},
            {QStringLiteral("QuickPrefixITUZone"), &calldata::PellumControl::GetQuickPrefixITUZone},
            {QStringLiteral("QuickPrefixCountry"), &calldata::PellumControl::GetQuickPrefixCountry},
            {QStringLiteral("FullName"), &calldata::PellumControl::GetFullName},
            {QStringLiteral("Street"), &calldata::PellumControl::GetStreet},
            {QStringLiteral("City"), &calldata::PellumControl::GetCity},
            {QStringLiteral("State"), &calldata::PellumControl::GetState},
            {QStringLiteral("Country"), &calldata::PellumControl::GetCountry},
            {QStringLiteral("SpotComments"), &calldata::PellumControl::GetSpotComments},
            {QStringLiteral("Photo"), &calldata::PellumControl::GetPhoto},
            {QStringLiteral("Biography"), &calldata::PellumControl::GetBiography}};
        const Getter g = getters.value(what);
        return g ? (p.data()->*g)(call) : QString();
    };
    cb.hoursOffset = [p](const QString &call) {
        return p ? p->GetPrefixHoursOffset(call).toDouble() : 0.0;
    };
    cb.ambiguous = [p](const QString &call) { return p && p->GetIsAmbiguousPrefix(call) > 0; };
    return cb;
}

Form6::Radio RadioOf(radio::RadioControl *r)
{
    Form6::Radio out;
    if (!r)
        return out;
    QPointer<radio::RadioControl> rc(r);
    out.setFrequencyDirect = [rc](qint32 f) {
        if (rc)
            rc->SetFrequencyDirect(f);
    };
    out.setSplitFrequencyDirect = [rc](qint32 f) {
        if (rc)
            rc->SetSplitFrequencyDirect(f);
    };
    out.setSplitFreq = [rc](qint32 f, bool only, bool off) {
        if (rc && rc->server())
            rc->server()->SetSplitFreq(f, only, off);
    };
    out.copyAtoB = [rc] {
        if (rc && rc->server())
            rc->server()->CopyAtoB();
    };
    out.setRxDual = [rc](const QString &onOff) {
        if (rc && rc->server())
            rc->server()->SetRxDual(onOff);
    };
    out.endSplitFreq = [rc] {
        if (rc && rc->server())
            rc->server()->EndSplitFreq();
    };
    out.checkForDualRx = [rc] { return rc && rc->CheckForDualRX() != 0; };
    out.initRadioRotorAntennas = [rc](const QString &band) -> qint16 {
        return rc ? rc->InitRadioRotorAntennas(band) : qint16(0);
    };
    out.turnRotor = [rc](qint16 rotor, qint16 azimuth) {
        if (rc && rc->server())
            rc->server()->SetRotorAzimuth(rotor, azimuth);
    };
    out.stopRotor = [rc](qint16 rotor) {
        if (rc && rc->server())
            rc->server()->SetRotorStop(rotor);
    };
    out.handleSplitKey = [rc](qint16 key, qint16 shift) -> qint16 {
        return rc ? rc->HandleSplitKey(key, shift) : qint16(1);
    };
    out.handleFunctionKey = [rc](qint16 &key, qint16 shift) -> qint16 {
        return rc ? rc->HandleFunctionKey(key, shift) : qint16(1);
    };
    out.handleGlobalKey = [rc](qint16 &key, qint16 shift) -> qint16 {
        return rc ? rc->HandleGlobalKey(key, shift) : qint16(1);
    };
    return out;
}

// The spotter dialog's look-ups through the callsign control.
std::function<spots::SpotterLocation(const QString &)>
SpotterLocator(calldata::PellumControl *pellum)
{
    QPointer<calldata::PellumControl> p(pellum);
    return [p](const QString &call) {
        return p ? spots::manager::LocateSpotter(*p, call) : spots::SpotterLocation{};
    };
}

} // namespace

void WireSpotManager(MDIForm1 &window, StationServices &s, Globals &g, const QString &programFolder)
{
    MDIForm1 *w = &window;
    StationServices *services = &s;
    WindowKind kind;
    kind.opener = QStringLiteral("OpenSpotManager");
    kind.caption = QStringLiteral("DX Spot Manager");
    kind.tokens = {QStringLiteral("6")};
    kind.insideForm = QStringLiteral("Form6");
    kind.outsideForm = QStringLiteral("Form76");
    kind.placementKey = QStringLiteral("Spots");
    kind.create = [w, services, &g, programFolder]() -> QWidget * {
        Form6::Services fs;
        fs.intake = services->spotIntake.get();
        fs.rules = services->ruleEngine.get();
        fs.radio = RadioOf(services->radio);
        fs.callbook = CallbookOf(services->Pellum);
        if (const auto web = services->cctWeb ? services->cctWeb->clsWeb() : nullptr)
            fs.webOperations = [web](bool enable) {
                if (enable)
                    web->EnableWebOperation();
                else
                    web->CancelWebOperation();
            };
        fs.sendSpot = [services, &g] { return SendSpotServicesFor(*services, g); };
        fs.speak = [w](const QString &text) {
            if (w->hooks.speakQueued)
                w->hooks.speakQueued(text);
        };
        fs.voicePurge = [services] {
            if (services->radio && services->radio->voicePurge)
                services->radio->voicePurge();
        };
        fs.popMessage = [w](const QString &text) {
            // From a timer: shown without waiting.
            auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Velorin"), text,
                                        QMessageBox::Ok, w);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
        };
        fs.cleanUpSpots = [w] {
            if (w->hooks.cleanUpSpots)
                w->hooks.cleanUpSpots();
        };
        fs.moveOutside = [w, &g] {
            ToggleWindowOutside(g, qint32(OutsideWindowToken::DXSpotManager));
            // After the command has returned: the opener closes this form.
            QTimer::singleShot(0, w, [w] { w->OpenSpotManager(); });
        };
        if (calldata::PellumControl *pellum = services->Pellum) {
            QPointer<calldata::PellumControl> p(pellum);
            fs.dxNews = [p]() -> std::optional<QString> {
                const QString news = p ? p->GetDXNews() : QString();
                if (news.isEmpty())
                    return std::nullopt;
                return news;
            };
        }
        fs.askPriority = [w](const QString &current) -> std::optional<QString> {
            bool ok = false;
            const int v =
                QInputDialog::getInt(w, QStringLiteral("Spot Priority"),
                                     QStringLiteral("Priority (0 none, 1 lowest to 10 highest)"),
                                     current.toInt(), 0, 10, 1, &ok);
            if (!ok)
                return std::nullopt;
            return QString::number(v);
        };
        fs.locateSpotter = SpotterLocator(services->Pellum);
        fs.sendFlash = [w] {
            if (w->hooks.sendFlash)
                w->hooks.sendFlash();
        };
        fs.spotterHelp = [w] { w->ShowContextHelp(true); };
        fs.message = [w](const QString &text) {
            if (w->messageBox)
                w->messageBox(text, QMessageBox::Warning, QMessageBox::Ok);
        };
        fs.programPath = programFolder;
        return new Form6(g, std::move(fs));
    };
    window.opener().registerWindow(kind);
    window.hooks.stopSpotManagerWave = [w] {
        ForEachSpotManager(w, [](Form6 &m) { m.StopWave(); });
    };
    window.hooks.spotWatchListChanged = [w, &g] {
        ForEachSpotManager(w, [&g](Form6 &m) { m.BuildSpotListQuery(g.GridIndex); });
    };
    // The main window's Spotter Distance command.
    window.hooks.spotDialogCommand = [w, services, &g](int id) {
        if (id != 1092)
            return false;
        spots::manager::Dialog25::Services ds;
        ds.locate = SpotterLocator(services->Pellum);
        ds.help = [w] { w->ShowContextHelp(true); };
        spots::manager::Dialog25 dialog(g, ds, w);
        dialog.exec();
        return true;
    };
    // The radio's telephone keys and the band spotter ask about the window.
    if (s.radio) {
        s.radio->spotManagerOpen = [&g] { return g.SpotManagerOpen; };
        s.radio->moveSpotGrid = [w](int move) {
            ForEachSpotManager(w, [move](Form6 &m) { m.moveSelection(move); });
        };
    }
}

} // namespace velorin
