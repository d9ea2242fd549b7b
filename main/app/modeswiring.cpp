#include "main/app/modeswiring.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/app/stationservices.h"
#include "main/core/globals.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/mainwindow.h"
#include "main/modes/psk/pskwindows.h"
#include "main/modes/rtty/rttywindows.h"
#include "main/radio/radiocontrol.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

namespace velorin {

namespace {

modes::rtty::RttyLinks RttyLinksOf(MDIForm1 &window, Globals &g, StationServices &s,
                                   radio::RadioControl &radio)
{
    modes::rtty::RttyLinks l;
    MDIForm1 *w = &window;
    StationServices *services = &s;
    radio::RadioControl *r = &radio;
    l.fldigiPort = g.FldigiPort;
    l.startEngine = [w, &g, host = l.fldigiHost](std::function<void(bool)> done) {
        // Asked only when nothing answered on the port: another fldigi of
        // the user elsewhere does not count. The configured program, else
        // fldigi on the PATH, serving where the window asks.
        const QFileInfo program(g.FldigiPath);
        const QString path =
            program.isFile() && program.isExecutable() ? g.FldigiPath : QStringLiteral("fldigi");
        done(w->startProgramWith &&
             w->startProgramWith(path, {QStringLiteral("--xmlrpc-server-address"), host,
                                        QStringLiteral("--xmlrpc-server-port"),
                                        QString::number(g.FldigiPort)}));
    };
    l.message = [w](const QString &text) {
        // Said without stopping the window: the operator did not ask.
        auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Velorin"), text,
                                    QMessageBox::Ok, w);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
    };
    l.confirm = [w](const QString &question) {
        // Asked of the operator's own press (Log): a modal question is due.
        return QMessageBox::question(w, QStringLiteral("Velorin"), question) == QMessageBox::Yes;
    };
    l.setFrequencyDirect = [r](qint32 f) { r->SetFrequencyDirect(f); };
    l.setPTT = [r](bool on) { r->SetPTT(on); };
    l.functionKey = [r](QKeyEvent &e) { return r->keyPressed(e); };
    l.globalKey = [r](QKeyEvent &e) { return r->keyReleased(e); };
    l.createLogRecord = [services](LogRecordRequest &request) {
        return services->createLogRecord ? services->createLogRecord(request) : CallTooShort;
    };
    l.lookUp = [services](const QString &call,
                          std::function<void(const QString &, const QString &)> done) {
        calldata::PellumControl *pellum = services->Pellum;
        if (!pellum || call.isEmpty()) {
            done(QStringLiteral("not found"), QStringLiteral("not found"));
            return;
        }
        QPointer<calldata::PellumControl> guard(pellum);
        pellum->LookupLater(call, true, [guard, call, done] {
            if (guard)
                done(guard->GetFirstName(call), guard->GetQTH(call));
        });
    };
    l.prefixHoursOffset = [services](const QString &call) {
        return services->Pellum ? services->Pellum->GetPrefixHoursOffset(call).toDouble() : 0.0;
    };
    l.stationSettings = [w] {
        if (w->hooks.stationSettings)
            w->hooks.stationSettings(QString());
    };
    l.handOver = [w, &g] {
        g.UseMMTTY = 2;
        w->tick().s.bOpenRTTY.pending = true;
    };
    l.chooseTextFile = [](QWidget *parent, const QString &folder) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Velorin RTTY Send File"),
                                            folder, QStringLiteral("Text (*.txt)"));
    };
    CheckHooksSet(l);
    return l;
}

} // namespace

void WireModeWindows(MDIForm1 &window, Globals &g, StationServices &s, radio::RadioControl &radio)
{
    MDIForm1 *w = &window;
    StationServices *services = &s;
    radio::RadioControl *r = &radio;
    modes::rtty::RegisterRttyWindow(
        window, g, [w, &g, services, r] { return RttyLinksOf(*w, g, *services, *r); });
    modes::psk::RegisterPskWindow(window, g, [w, &g, services, r] {
        modes::psk::PskLinks l = RttyLinksOf(*w, g, *services, *r);
        // The PSK window hands over to the RTTY window.
        l.handOver = [w, &g] {
            g.UseMMTTY = 1;
            w->tick().s.bOpenRTTY.pending = true;
        };
        l.chooseTextFile = [](QWidget *parent, const QString &folder) {
            return QFileDialog::getOpenFileName(parent, QStringLiteral("Velorin Send File"), folder,
                                                QStringLiteral("Text (*.txt)"));
        };
        return l;
    });
}

} // namespace velorin
