#include "main/app/modeswiring.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/app/stationservices.h"
#include "main/core/globals.h"
#include "main/core/widgets/programmessage.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/mainwindow.h"
#include "main/modes/psk/pskwindows.h"
#include "main/modes/rtty/rttywindows.h"
#include "main/radio/radiocontrol.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <memory>

namespace velorin {

namespace {

// Which modem window the links serve: the RTTY window or the PSK window.
enum class Modem { Rtty, Psk };

// A modem window's links in the program: fldigi as configured, the main
// window's messages and settings, the radio control, the logbook and the
// callbook.
class StationModemLinks final : public modes::ModemLinks
{
public:
    StationModemLinks(Modem modem, MDIForm1 &window, Globals &g, StationServices &s,
                      radio::RadioControl &radio)
        : m_modem(modem), m_w(window), m_g(g), m_services(s), m_radio(radio)
    {}

    int fldigiPort() override { return m_g.FldigiPort; }
    void startEngine(std::function<void(bool started)> done) override
    {
        // Asked only when nothing answered on the port: another fldigi of
        // the user elsewhere does not count. The configured program, else
        // fldigi on the PATH, serving where the window asks.
        const QFileInfo program(m_g.FldigiPath);
        const QString path =
            program.isFile() && program.isExecutable() ? m_g.FldigiPath : QStringLiteral("fldigi");
        done(m_w.startProgramWith(path, {QStringLiteral("--xmlrpc-server-address"), fldigiHost(),
                                         QStringLiteral("--xmlrpc-server-port"),
                                         QString::number(m_g.FldigiPort)}));
    }
    void message(const QString &text) override
    {
        // Said without stopping the window: the operator did not ask.
        auto *box = NewProgramBox(&m_w, QMessageBox::Warning, QStringLiteral("Velorin"), text);
        box->setModal(false);
        box->show();
    }
    bool confirm(const QString &question) override
    {
        // Asked of the operator's own press (Log): a modal question is due.
        return ShowProgramMessage(&m_w, QMessageBox::Question, question,
                                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    void setFrequencyDirect(qint32 f) override { m_radio.SetFrequencyDirect(f); }
    void setPTT(bool on) override { m_radio.SetPTT(on); }
    bool functionKey(QKeyEvent &e) override
    {
        // The RTTY window's keys skip the split keys: "-", "=" and the arrows
        // are typed into its transmit pane, not tuned with.
        return m_modem == Modem::Rtty ? m_radio.functionKeyPressed(e) : m_radio.keyPressed(e);
    }
    bool globalKey(QKeyEvent &e) override { return m_radio.keyReleased(e); }
    qint32 createLogRecord(LogRecordRequest &request) override
    {
        return m_services.createLogRecord ? m_services.createLogRecord(request) : CallTooShort;
    }
    void lookUp(const QString &call,
                std::function<void(const QString &name, const QString &qth)> done) override
    {
        calldata::PellumControl *pellum = m_services.Pellum;
        if (!pellum || call.isEmpty()) {
            done(QStringLiteral("not found"), QStringLiteral("not found"));
            return;
        }
        QPointer<calldata::PellumControl> guard(pellum);
        pellum->LookupLater(call, true, [guard, call, done] {
            if (guard)
                done(guard->GetFirstName(call), guard->GetQTH(call));
        });
    }
    double prefixHoursOffset(const QString &call) override
    {
        return m_services.Pellum ? m_services.Pellum->GetPrefixHoursOffset(call).toDouble() : 0.0;
    }
    void stationSettings() override
    {
        if (m_w.hooks.stationSettings)
            m_w.hooks.stationSettings(QString());
    }
    void handOver() override
    {
        // Each window hands over to the other.
        m_g.UseMMTTY.choose(m_modem == Modem::Rtty ? 2 : 1);
        m_w.tick().s.bOpenRTTY.pending = true;
    }
    QString chooseTextFile(QWidget *parent, const QString &folder) override
    {
        const QString title = m_modem == Modem::Rtty ? QStringLiteral("Velorin RTTY Send File")
                                                     : QStringLiteral("Velorin Send File");
        return QFileDialog::getOpenFileName(parent, title, folder, QStringLiteral("Text (*.txt)"));
    }

private:
    const Modem m_modem;
    MDIForm1 &m_w;
    Globals &m_g;
    StationServices &m_services;
    radio::RadioControl &m_radio;
};

} // namespace

void WireModeWindows(MDIForm1 &window, Globals &g, StationServices &s, radio::RadioControl &radio)
{
    MDIForm1 *w = &window;
    StationServices *services = &s;
    radio::RadioControl *r = &radio;
    modes::rtty::RegisterRttyWindow(window, g, [w, &g, services, r] {
        return std::make_unique<StationModemLinks>(Modem::Rtty, *w, g, *services, *r);
    });
    modes::psk::RegisterPskWindow(window, g, [w, &g, services, r] {
        return std::make_unique<StationModemLinks>(Modem::Psk, *w, g, *services, *r);
    });
}

} // namespace velorin
