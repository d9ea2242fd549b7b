/*
 * Supplies the Program Settings and Spots Settings dialogs with their links to the program and
 * installs them as the main window's settings hook. A command or a direct request makes a dialog
 * on the stack together with a fresh services object, runs it modally and drops both on closing.
 * The services pass requests on to the main window, its hooks and the servers. Queries to the
 * packet and radio servers wait for their answers and fall back to fixed values on failure, so the
 * dialogs need no error handling of their own for them.
 */
#include "main/app/settingswiring.h"

#include "dunmereproxy.h"
#include "main/app/displaystyles.h"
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

// Blocks until the reply arrives or the call fails, for instance by time-out. The fallback also
// sets the result type: with 0 the caller gets an int, with QString() a string, whatever type the
// server's reply carries.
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
    // A pending call cannot be made empty, so this finished one holds the place until the real
    // request is sent; asked tells the two apart.
    QDBusPendingCall pending = QDBusPendingCall::fromCompletedCall(QDBusMessage());
    bool asked = false, read = false;
    QList<QStringList> rows; // from row 1; cells from parameter 1

    const QList<QStringList> &table()
    {
        // The first use waits for the catalogue and later uses return the same rows. The read flag
        // is set even after a failure, so a server that did not answer costs one wait and leaves
        // the table empty.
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

// The packet server's TNC table as the Spots Settings dialog reads it, the
// catalogue asked for as the dialog is made.
class ProgramTncAccess final : public settings::TncServerAccess
{
public:
    explicit ProgramTncAccess(const StationServices &s)
    {
        if (const auto tnc = PacketNodeServer(s)) {
            // A second proxy to the same service and object, so that the shorter time-out does not
            // touch the shared one.
            c.proxy =
                std::make_unique<DunmereProxy>(tnc->service(), tnc->path(), tnc->connection());
            // The time-out of 3000 ms must be set before the request, as it applies to calls made
            // afterwards. The request goes out here without waiting, so the answer can travel
            // while the dialog is being built.
            c.proxy->setTimeout(3000);
            c.pending = c.proxy->GetTNCCatalogue();
            c.asked = true;
        }
    }

    int size() override { return int(c.table().size()); }
    // Rows and fields count from 1 and the lists from 0: row 2, field 3 reads index 1, then index
    // 2. A position outside the table gives an empty string.
    QString data(int row, int field) override { return c.table().value(row - 1).value(field - 1); }
    int number(const QString &model) override
    {
        // An unknown number is 0 here, whereas the two calls below give 1 when there is no server
        // or the call fails.
        return c.proxy ? Answer(c.proxy->GetTNCNumber(model), 0) : 0;
    }
    int initializePort(const QString &port, const QString &baud, const QString &parity,
                       const QString &data, const QString &stop) override
    {
        return c.proxy ? Answer(c.proxy->InitializeTNCPort(port, baud, parity, data, stop), 1) : 1;
    }
    int setType(const QString &model) override
    {
        return c.proxy ? Answer(c.proxy->SetTNCType(model), 1) : 1;
    }

private:
    TncCatalogue c;
};

// Asks the radio server for the number of ports and then for each name in turn, waiting every
// time. Ports whose name is empty or cannot be read are left out, so a count of 3 with one
// nameless port gives two entries, and a position in the list need not be the server's index.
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

// The Program Settings dialog's services in the program: the main window,
// its phone link and its hooks.
class ProgramSettingsLinks final : public settings::ProgramSettingsServices
{
public:
    ProgramSettingsLinks(MDIForm1 &window, Globals &g, const StationServices &s)
        : m_w(window), m_g(g), m_s(s)
    {}

    void showHelp() override { m_w.ShowContextHelp(true); }
    void setMobile(qint32 port) override { m_w.hooks.outside->startMobile(port); }
    // Null while the main window has no phone link.
    const PhoneLinkState *mobileState() override { return m_w.findChild<phonelink::PhoneLink *>(); }
    void setLiveStatus(bool live) override
    {
        if (m_w.hooks.setLiveStatus)
            m_w.hooks.setLiveStatus(live);
    }
    void applySkin(qint32 index) override { ApplySkinStyle(index); }
    QString httpGet(const QUrl &url) override
    {
        // The caller is held until the request ends, which is why the limits are short. The client
        // lives for this one request.
        platform::HttpClient http(platform::HttpClient::Options{2000, 2000, 1 << 20});
        return QString::fromUtf8(http.getAndWait(url.toString(QUrl::FullyEncoded), 2500).body);
    }
    QStringList audioInputs() override
    {
        QStringList names;
        for (const QAudioDevice &d : QMediaDevices::audioInputs())
            names << d.description();
        return names;
    }
    bool startProgram(const QString &line) override
    {
        QStringList words = CommandLineWords(line, QCoreApplication::applicationDirPath());
        // takeFirst needs at least one word, so a line that yields none is refused before it.
        if (words.isEmpty())
            return false;
        const QString program = words.takeFirst();
        // True says that the program was started, not that it went on to work. It runs detached
        // and so outlives this one.
        return QProcess::startDetached(program, words);
    }
    void refreshMainWindow() override
    {
        m_w.commandBars().setDisplayToolTips(m_g.DisplayToolTips);
        // While live status is on, the pane is left alone so that its current text is not
        // overwritten.
        if (!m_g.VelorinLive) {
            m_w.statusPanes().setPanePicture(MainStatusBar::Live, PanePicture::Neutral);
            m_w.statusPanes().setPaneText(MainStatusBar::Live, QStringLiteral("Live Waiting..."));
        }
        m_w.PaintBackground(true);
        m_w.PaintBackground(false);
        m_w.update();
    }
    WindowOpener *opener() override { return &m_w.opener(); }
    // The folder comes from the dialog's own record after it closes, so it must be read before the
    // dialog goes out of scope.
    std::optional<QString> chooseBackupFolder(QWidget *parent, qint32 kind,
                                              const QString &) override
    {
        // Over the settings window that asks, not behind it.
        Form108 dialog(kind, false,
                       QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                       parent ? parent : &m_w);
        dialog.exec();
        return dialog.chosenFolder();
    }
    void speak(const QString &text) override { m_w.hooks.speech->voiceSpeak(text); }
    void storeMixWPath(const QString &path) override
    {
        // A failure goes to the trace log and the operator is not told.
        if (!StoreMixWPath(m_g.Log.path(), path))
            DebugTrace(QStringLiteral("The MixW path could not be stored in LogList"));
    }
    void setNoRigTimeout(bool off) override
    {
        if (TavrixProxy *rig = RigServer(&m_s))
            rig->SetNoRigTimeout(off);
    }

private:
    MDIForm1 &m_w;
    Globals &m_g;
    const StationServices &m_s;
};

// The Spots Settings dialog's services in the program: the packet and radio
// servers and the main window.
class ProgramSpotsSettingsLinks final : public settings::SpotsSettingsServices
{
public:
    // Making m_tnc sends the catalogue request, so creating this object is what starts it.
    ProgramSpotsSettingsLinks(MDIForm1 &window, const StationServices &s)
        : m_w(window), m_s(s), m_tnc(s)
    {}

    void showHelp() override { m_w.ShowContextHelp(true); }
    settings::TncServerAccess &tnc() override { return m_tnc; }
    QStringList serialPorts() override { return SerialPorts(m_s); }
    void popMessage(const QString &stations) override { m_w.hooks.frame->popMessage(stations); }
    void saveAll() override { m_w.SaveGlobalSettings(); }

private:
    MDIForm1 &m_w;
    const StationServices &m_s;
    ProgramTncAccess m_tnc;
};

// Program Settings and Spots Settings, modal over the main window.
class ProgramDialogs final : public SettingsDialogs
{
public:
    ProgramDialogs(MDIForm1 &window, StationServices &s, Globals &g) : m_w(window), m_s(s), m_g(g)
    {}
    // True means that the command was one of the two handled here, however its dialog was closed;
    // false leaves the id to the caller.
    bool settingsCommand(int id) override
    {
        if (id == CommandId::ProgramSettings) {
            programSettings(QString());
            return true;
        }
        if (id != CommandId::SpotsSettings)
            return false;
        // The services object is made before the dialog's constructor runs, so the TNC catalogue
        // is already on its way when the dialog is built.
        settings::SpotsSettingsDialog dialog(
            m_g, std::make_unique<ProgramSpotsSettingsLinks>(m_w, m_s), &m_w);
        // Must come before exec, which does not return until the dialog is closed.
        radio::HoldServers(dialog, radio::SharedServer::Dunmere);
        dialog.exec();
        return true;
    }
    void programSettings(const QString &page) override
    {
        settings::ProgramSettingsDialog dialog(
            m_g, std::make_unique<ProgramSettingsLinks>(m_w, m_g, m_s), page, &m_w);
        // The windows take up the display styles only when the dialog is accepted.
        if (dialog.exec() == QDialog::Accepted)
            FollowDisplayStyles(m_w);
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
    // A hook that is already set is kept. The one made here looks up the web server at each call,
    // so it works with a server that appears later and does nothing while there is none.
    if (!window.hooks.setLiveStatus)
        window.hooks.setLiveStatus = [services](bool live) {
            if (const auto web = WebServer(*services))
                web->SetLiveStatus(live);
        };

    // The window owns the dialogs object, which refers back to the services and globals; both must
    // stay alive as long as the hook can be used. Wiring again replaces the earlier object.
    window.hooks.settings = std::make_unique<ProgramDialogs>(window, s, g);
}

} // namespace velorin
