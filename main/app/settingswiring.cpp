#include "main/app/settingswiring.h"

#include "dunmereproxy.h"
#include "main/app/stationservices.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/tracelog.h"
#include "main/logbook/export/backup/backupfolderdialog.h"
#include "main/logbook/logoperations.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/statusbar.h"
#include "main/mainwindow/windowhelpers.h"
#include "main/radio/rigconnector.h"
#include "main/radio/webconnector.h"
#include "main/radio/windowconnectors.h"
#include "main/settings/popupinfo.h"
#include "main/settings/programsettings.h"
#include "main/settings/spotssettings.h"
#include "main/website/phonelink/phonelink.h"
#include "nimbrelproxy.h"
#include "platform/httpclient.h"
#include "tavrixproxy.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QLabel>
#include <QMediaDevices>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace velorin {

namespace {

template <typename Reply, typename T> T Answer(Reply reply, T fallback)
{
    reply.waitForFinished();
    return reply.isValid() ? T(reply.value()) : fallback;
}

// The TNC catalogue in one answer of the packet server, asked for as the
// settings window is made; single calls use a proxy of the window's own
// with a short time-out, never Qt's 25 seconds.
struct TncCatalogue
{
    std::unique_ptr<DunmereProxy> proxy;
    QDBusPendingCall pending = QDBusPendingCall::fromCompletedCall(QDBusMessage());
    bool asked = false, read = false;
    QList<QStringList> rows; // from row 1; cells from parameter 1

    const QList<QStringList> &table()
    {
        if (!read && asked) {
            QDBusPendingReply<QStringList> reply = pending;
            reply.waitForFinished();
            if (reply.isValid())
                for (const QString &row : reply.value())
                    rows << row.split(QLatin1Char('\t'));
        }
        read = true;
        return rows;
    }
};

settings::TncServerAccess TncAccess(const StationServices &s)
{
    auto c = std::make_shared<TncCatalogue>();
    if (const auto tnc = PacketNodeServer(s)) {
        c->proxy = std::make_unique<DunmereProxy>(tnc->service(), tnc->path(), tnc->connection());
        c->proxy->setTimeout(3000);
        c->pending = c->proxy->GetTNCCatalogue();
        c->asked = true;
    }
    settings::TncServerAccess a;
    a.size = [c] { return int(c->table().size()); };
    a.data = [c](int row, int field) { return c->table().value(row - 1).value(field - 1); };
    a.number = [c](const QString &model) {
        return c->proxy ? Answer(c->proxy->GetTNCNumber(model), 0) : 0;
    };
    a.initializePort = [c](const QString &port, const QString &baud, const QString &parity,
                           const QString &data, const QString &stop) {
        return c->proxy ? Answer(c->proxy->InitializeTNCPort(port, baud, parity, data, stop), 1)
                        : 1;
    };
    a.setType = [c](const QString &model) {
        return c->proxy ? Answer(c->proxy->SetTNCType(model), 1) : 1;
    };
    CheckHooksSet(a);
    return a;
}

QStringList SerialPorts(const StationServices &s)
{
    QStringList ports;
    const auto rig = s.cctTavrix ? s.cctTavrix->clsTavrix() : nullptr;
    if (!rig)
        return ports;
    const int count = Answer(rig->GetNumberSerialPorts(), 0);
    for (int i = 0; i < count; ++i)
        if (const QString name = Answer(rig->GetSerialPortName(i), QString()); !name.isEmpty())
            ports << name;
    return ports;
}

// Program Settings and Spots Settings, modal over the main window.
class ProgramDialogs final : public SettingsDialogs
{
public:
    ProgramDialogs(MDIForm1 &window, StationServices &s, Globals &g) : m_w(window), m_s(s), m_g(g)
    {}
    bool settingsCommand(int id) override
    {
        MDIForm1 *w = &m_w;
        StationServices *services = &m_s;
        Globals &g = m_g;
        if (id == CommandId::ProgramSettings) {
            programSettings(QString());
            return true;
        }
        if (id != CommandId::SpotsSettings)
            return false;
        settings::SpotsSettingsServices ss;
        ss.tnc = TncAccess(*services);
        ss.serialPorts = [services] { return SerialPorts(*services); };
        ss.popMessage = [w](const QString &stations) { w->hooks.frame->popMessage(stations); };
        ss.saveAll = [w] { w->SaveGlobalSettings(); };
        ss.showHelp = [w] { w->ShowContextHelp(true); };
        CheckHooksSet(ss);
        settings::SpotsSettingsDialog dialog(g, std::move(ss), w);
        radio::HoldServers(dialog, radio::SharedServer::Dunmere);
        dialog.exec();
        return true;
    }
    void programSettings(const QString &page) override
    {
        MDIForm1 *w = &m_w;
        Globals &g = m_g;
        settings::ProgramSettingsServices ps;
        ps.setMobile = [w](qint32 port) { w->hooks.outside->startMobile(port); };
        ps.mobileState = w->findChild<phonelink::PhoneLink *>();
        ps.setLiveStatus = w->hooks.setLiveStatus;
        ps.applySkin = [](qint32 index) { ApplySkinStyle(index); };
        ps.httpGet = [](const QUrl &url) {
            platform::HttpClient http(platform::HttpClient::Options{2000, 2000, 1 << 20});
            return QString::fromUtf8(http.getAndWait(url.toString(QUrl::FullyEncoded), 2500).body);
        };
        ps.audioInputs = [] {
            QStringList names;
            for (const QAudioDevice &d : QMediaDevices::audioInputs())
                names << d.description();
            return names;
        };
        ps.startProgram = [](const QString &line) {
            QStringList words = CommandLineWords(line, QCoreApplication::applicationDirPath());
            if (words.isEmpty())
                return false;
            const QString program = words.takeFirst();
            return QProcess::startDetached(program, words);
        };
        ps.refreshMainWindow = [w, &g] {
            w->commandBars().setDisplayToolTips(g.DisplayToolTips);
            if (!g.VelorinLive) {
                w->statusPanes().setPanePicture(MainStatusBar::Live, PanePicture::Neutral);
                w->statusPanes().setPaneText(MainStatusBar::Live,
                                             QStringLiteral("Live Waiting..."));
            }
            w->PaintBackground(true);
            w->PaintBackground(false);
            w->update();
        };
        ps.opener = &w->opener();
        ps.chooseBackupFolder = [w, &g](qint32 kind) {
            Form108 dialog(kind, false,
                           QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), w);
            dialog.goTo(kind == 1 ? g.BackupLogAutoPath : g.BackupLogShutdownPath);
            dialog.exec();
            return dialog.chosenFolder();
        };
        ps.showHelp = [w] { w->ShowContextHelp(true); };
        ps.speak = [w](const QString &text) { w->hooks.speech->voiceSpeak(text); };
        ps.storeMixWPath = [&g](const QString &path) {
            if (!StoreMixWPath(g.LogbookPath, path))
                DebugTrace(QStringLiteral("The MixW path could not be stored in LogList"));
        };
        CheckHooksSet(ps);
        settings::ProgramSettingsDialog dialog(g, std::move(ps), page, w);
        dialog.exec();
    }

private:
    MDIForm1 &m_w;
    StationServices &m_s;
    Globals &m_g;
};

} // namespace

void WireSettingsDialogs(MDIForm1 &window, StationServices &s, Globals &g)
{
    StationServices *services = &s;
    if (!window.hooks.setLiveStatus)
        window.hooks.setLiveStatus = [services](bool live) {
            if (const auto web = WebServer(*services))
                web->SetLiveStatus(live);
        };

    window.hooks.settings = std::make_unique<ProgramDialogs>(window, s, g);
}

} // namespace velorin
