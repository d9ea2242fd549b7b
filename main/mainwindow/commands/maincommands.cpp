#include "main/mainwindow/commands/maincommands.h"

#include "main/core/globals.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/commands/commandrefresh.h"
#include "main/mainwindow/commands/manualbackup.h"
#include "main/mainwindow/commands/voicekeyer.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <algorithm>

namespace velorin {

namespace {

// The content of a loaded form's host (its sub-window or outside twin).
QWidget *contentOf(QWidget *host)
{
    if (!host)
        return nullptr;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(host))
        return sub->widget();
    if (host->objectName().isEmpty())
        return host;
    for (QWidget *child : host->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        return child;
    return host;
}

// The marks the radio and log commands read and set, on every bar that
// shows the command.
class BarChecks final : public CommandChecks
{
public:
    explicit BarChecks(CommandBars &bars) : m_bars(bars) {}

    bool checked(int id) const override
    {
        const QAction *a = m_bars.action(id);
        return a && a->isChecked();
    }
    void setChecked(int id, bool on) override
    {
        for (QAction *a : m_bars.actions(id)) {
            a->setCheckable(true);
            a->setChecked(on);
        }
    }

private:
    CommandBars &m_bars;
};

} // namespace

ActiveWindow ActiveWindowOf(MDIForm1 &w)
{
    ActiveWindow a;
    QWidget *top = QApplication::activeWindow();
    if (top && top != &w) {
        a.name = top->objectName();
        a.caption = top->windowTitle();
        a.form = contentOf(top);
        return a;
    }
    if (QMdiSubWindow *sub = w.mdiArea()->activeSubWindow(); sub && sub->widget()) {
        a.name = sub->objectName().isEmpty() ? sub->widget()->objectName() : sub->objectName();
        a.caption = sub->windowTitle();
        a.form = sub->widget();
        return a;
    }
    a.name = w.objectName();
    a.caption = w.windowTitle();
    a.form = &w;
    return a;
}

void BuildFunctionKeyMenu(MDIForm1 &w, std::function<void(qint16, qint16)> messageKey)
{
    QMenu *menu = w.menuBar()->addMenu(QStringLiteral("Main"));
    menu->setObjectName(QStringLiteral("mnuMain"));
    // The bars are the visible menus; this one only carries the key names.
    menu->menuAction()->setVisible(false);
    const auto item = [&](const QString &name, const QString &key, std::function<void()> run) {
        QAction *a = menu->addAction(name + QLatin1Char('\t') + key);
        a->setObjectName(name);
        QObject::connect(a, &QAction::triggered, &w, std::move(run));
    };
    MDIForm1 *window = &w;
    item(QStringLiteral("CWF1"), QStringLiteral("F1"), [window] { window->CWF1_Click(); });
    for (int n = 2; n <= 9; ++n)
        item(QStringLiteral("CWF%1").arg(n), QStringLiteral("F%1").arg(n),
             [messageKey, n] { messageKey(qint16(111 + n), 0); });
    for (int n = 1; n <= 9; ++n)
        item(QStringLiteral("CWF%1S").arg(n), QStringLiteral("Shift+F%1").arg(n),
             [messageKey, n] { messageKey(qint16(111 + n), 1); });
    item(QStringLiteral("Code"), QStringLiteral("F11"), [messageKey] { messageKey(122, 0); });
    item(QStringLiteral("Log"), QStringLiteral("F12"), [messageKey] { messageKey(123, 0); });
}

MainCommands AddMainCommands(MDIForm1 &w, Globals &g, MainCommandPorts ports)
{
    CommandTable &t = w.commands();
    CommandBars &bars = w.commandBars();
    MDIForm1 *window = &w;
    Q_ASSERT(ports.radio && ports.log);
    CheckHooksSet(ports);

    const auto checks = std::make_shared<BarChecks>(bars);
    const std::shared_ptr<RadioCommandPorts> radio = ports.radio;
    for (int id : RadioCommandIds())
        t.route(id, [&g, radio, checks](int id) { RunRadioCommand(id, g, *radio, *checks); });

    const std::shared_ptr<LogCommandPorts> log = ports.log;
    t.route({1060, 1082, 1083, 1200, 1208, 1216, 1217, 1218, 1219},
            [&g, log, checks](int id) { RunLogCommand(id, g, *log, *checks); });

    FileEditPorts files;
    files.active = [window] { return ActiveWindowOf(*window); };
    files.form = [window](const QString &name) {
        return contentOf(window->opener().loadedForm(name));
    };
    files.moveOutside = [&g] { return g.MoveOutside; };
    files.dataFolder = g.DataPath;
    files.openWindow = [window](const QString &opener) { window->opener().open(opener); };
    files.message = [window](const QString &text) {
        if (window->messageBox)
            window->messageBox(text, QMessageBox::Warning, QMessageBox::Ok);
    };
    CheckHooksSet(files);
    t.route({57600, 57601, 57603, 57604, 57607, 57634, 57635, 57636, 57637, 57643},
            [files](int id) { RunFileEditCommand(id, files); });
    t.route(1062, [files](int) { RunPrintSetup(files); });

    const auto logbook = std::make_shared<LogbookSwitchPorts>(ports.logbook);
    t.route(1056, [&g, logbook](int) { NewMasterLogbook(g, *logbook); });
    t.route(1055, [&g, logbook](int) { OpenMasterLogbook(g, *logbook); });

    t.route(1087, [window, &g, ports](int) {
        auto *backup = new ManualBackup(g, window);
        backup->ask = window->messageBox;
        backup->speakDialog = [window](const QString &text, bool escapeToClose, bool okToAccept) {
            window->hooks.speech->speakDialog(text, escapeToClose, okToAccept);
        };
        backup->chooseFolder = ports.chooseBackupFolder;
        backup->makeArchive = ports.makeBackupArchive;
        backup->burnerProgram = ports.burnerProgram;
        QObject::connect(backup, &ManualBackup::finished, backup, &QObject::deleteLater);
        backup->run();
    });

    MainCommands made;
    made.voiceKeyer = new VoiceKeyerPtt(
        g, [radio](bool on) { radio->setPTT(on); }, &w);
    made.voiceKeyer->bars = &bars;
    QObject::connect(&w, &MDIForm1::voicePlaybackChanged, made.voiceKeyer,
                     &VoiceKeyerPtt::playbackChanged);

    made.refresh = new CommandStateRefresh(g, bars, &w);
    made.refresh->usingSliceB = ports.usingSliceB;
    made.refresh->playerState = [window] { return window->playerStateText(); };
    made.refresh->ptt = [radio] { return radio->pttOn(); };
    made.refresh->voipLineUp = ports.voipLineUp;
    made.refresh->dxAtlasReady = ports.dxAtlasReady;
    made.refresh->activeForm = [window] { return ActiveWindowOf(*window).name; };
    made.refresh->activeCaption = [window] { return ActiveWindowOf(*window).caption; };
    const auto anySubWindow = [window](bool (*test)(const QMdiSubWindow *)) {
        const QList<QMdiSubWindow *> subs = window->mdiArea()->subWindowList();
        return std::any_of(subs.cbegin(), subs.cend(), test);
    };
    made.refresh->iconsToArrange = [anySubWindow] {
        return anySubWindow([](const QMdiSubWindow *s) { return s->isMinimized(); });
    };
    made.refresh->subWindowsShown = [anySubWindow] {
        return anySubWindow([](const QMdiSubWindow *s) { return s->isVisible(); });
    };
    CommandStateRefresh *refresh = made.refresh;
    w.tick().refreshCommandStates = [refresh] { refresh->refresh(); };

    BuildFunctionKeyMenu(
        w, [radio](qint16 code, qint16 shift) { radio->handleMessageKey(code, shift); });
    return made;
}

} // namespace velorin
