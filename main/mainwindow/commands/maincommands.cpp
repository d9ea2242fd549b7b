/*
 * Connects the main window's command ids to the functions that run them and supplies the adapters
 * those functions see the window through. AddMainCommands fills the command table with lambdas
 * that share ownership of the ports, while the window and the globals are held by reference and
 * must outlive the routes. The same radio and log ports also feed the state refresh, which the
 * main tick drives, and the radio port takes the function keys and the voice keyer's PTT.
 */
#include "main/mainwindow/commands/maincommands.h"

#include "main/core/globals.h"
#include "main/core/internetstate.h"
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
    // Lets callers pass a failed lookup straight in: a form that is not loaded comes out as null
    // again.
    if (!host)
        return nullptr;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(host))
        return sub->widget();
    // A host without an object name is taken as the content itself; only a named one is searched
    // for a child.
    if (host->objectName().isEmpty())
        return host;
    // Returns on the first pass, so the first direct child widget is the content. A named host
    // with no child widgets falls through to itself.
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
        // One action stands for all bars here, which works as long as marks are set through
        // setChecked, as that writes every action of the id. An id without an action reads as
        // unchecked.
        const QAction *a = m_bars.action(id);
        return a && a->isChecked();
    }
    void setChecked(int id, bool on) override
    {
        for (QAction *a : m_bars.actions(id)) {
            // An action must be checkable before it can show a mark, so this comes first.
            a->setCheckable(true);
            a->setChecked(on);
        }
    }

private:
    CommandBars &m_bars;
};

} // namespace

// Tries three places in order: another active top-level window, the active sub-window, then the
// main window itself. When no window of the program is active, the first test fails and the
// sub-window is still tried. The order matters because a window outside the frame must win over
// whatever the frame holds.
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
        // The sub-window's own name comes first; the widget's name serves when the sub-window has
        // none.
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
    // The text after the tab only displays the key in the menu; no shortcut is set on the action.
    // With the window as context, the connection ends when the window is destroyed.
    const auto item = [&](const QString &name, const QString &key, std::function<void()> run) {
        QAction *a = menu->addAction(name + QLatin1Char('\t') + key);
        a->setObjectName(name);
        QObject::connect(a, &QAction::triggered, &w, std::move(run));
    };
    MDIForm1 *window = &w;
    // Plain F1 goes to the window's own handler, while Shift+F1 below goes through messageKey like
    // the others.
    item(QStringLiteral("CWF1"), QStringLiteral("F1"), [window] { window->CWF1_Click(); });
    // The code is 111 plus the key's number, so F2 sends 113 and F9 sends 120, with 0 as the shift
    // argument. The shifted loop sends the same codes with 1, starting at 112 for F1.
    for (int n = 2; n <= 9; ++n)
        item(QStringLiteral("CWF%1").arg(n), QStringLiteral("F%1").arg(n),
             [messageKey, n] { messageKey(qint16(111 + n), 0); });
    for (int n = 1; n <= 9; ++n)
        item(QStringLiteral("CWF%1S").arg(n), QStringLiteral("Shift+F%1").arg(n),
             [messageKey, n] { messageKey(qint16(111 + n), 1); });
    item(QStringLiteral("Code"), QStringLiteral("F11"), [messageKey] { messageKey(122, 0); });
    item(QStringLiteral("Log"), QStringLiteral("F12"), [messageKey] { messageKey(123, 0); });
}

namespace {

// The file and edit commands reach the main window's windows.
class FrameFileEdit final : public FileEditPorts
{
public:
    FrameFileEdit(MDIForm1 &w, Globals &g) : m_w(w), m_g(g), m_dataFolder(g.DataPath) {}
    ActiveWindow active() const override { return ActiveWindowOf(m_w); }
    QWidget *form(const QString &name) const override
    {
        return contentOf(m_w.opener().loadedForm(name));
    }
    QString moveOutside() const override { return m_g.outside().text(); }
    QString dataFolder() const override { return m_dataFolder; }
    void openWindow(const QString &opener) const override { m_w.opener().open(opener); }
    void message(const QString &text) const override
    {
        // The hook may be unset, in which case the text is dropped without a box.
        if (m_w.messageBox)
            m_w.messageBox(text, QMessageBox::Warning, QMessageBox::Ok);
    }

private:
    MDIForm1 &m_w;
    Globals &m_g;
    // As the commands were added (the data folder is set before).
    const QString m_dataFolder;
};

// The bars' states as the frame, the radio server and the SIP line have them.
class FrameCommandState final : public CommandStateLinks
{
public:
    FrameCommandState(MDIForm1 &w, Globals &g, std::shared_ptr<RadioCommandPorts> radio,
                      std::shared_ptr<LogCommandPorts> log)
        : m_w(w), m_g(g), m_radio(std::move(radio)), m_log(std::move(log))
    {}
    std::optional<bool> usingSliceB() override { return m_radio->smartSdrUsingSliceB(); }
    QString playerState() override { return m_w.playerStateText(); }
    bool ptt() override { return m_radio->pttOn(); }
    bool voipLineUp() override { return m_log->voipLineUp(); }
    bool dxAtlasReady() override { return m_g.DXAtlasEnabled; }
    QString activeForm() override { return ActiveWindowOf(m_w).name; }
    QString activeCaption() override { return ActiveWindowOf(m_w).caption; }
    bool iconsToArrange() override
    {
        return anySubWindow([](const QMdiSubWindow *s) { return s->isMinimized(); });
    }
    bool subWindowsShown() override
    {
        return anySubWindow([](const QMdiSubWindow *s) { return s->isVisible(); });
    }
    RigRequests &rigRequests() override { return m_radio->rigRequests(); }

private:
    // Takes a plain function pointer, so the tests passed in cannot capture anything. With no
    // sub-windows the answer is false.
    bool anySubWindow(bool (*test)(const QMdiSubWindow *)) const
    {
        const QList<QMdiSubWindow *> subs = m_w.mdiArea()->subWindowList();
        return std::any_of(subs.cbegin(), subs.cend(), test);
    }

    MDIForm1 &m_w;
    Globals &m_g;
    const std::shared_ptr<RadioCommandPorts> m_radio;
    const std::shared_ptr<LogCommandPorts> m_log;
};

} // namespace

MainCommands AddMainCommands(MDIForm1 &w, Globals &g, MainCommandPorts ports)
{
    CommandTable &t = w.commands();
    CommandBars &bars = w.commandBars();
    MDIForm1 *window = &w;
    // Checked in debug builds only; the routes below dereference these pointers without testing
    // them.
    Q_ASSERT(ports.radio && ports.log && ports.logbook && ports.backup);
    CheckHooksSet(ports);

    const auto checks = std::make_shared<BarChecks>(bars);
    const std::shared_ptr<RadioCommandPorts> radio = ports.radio;
    for (int id : RadioCommandIds())
        t.route(id, [&g, radio, checks](int id) { RunRadioCommand(id, g, *radio, *checks); });

    const std::shared_ptr<LogCommandPorts> log = ports.log;
    // These ids mirror the cases of RunLogCommand, whose result is ignored here. A new case there
    // also needs its id in this list, or the command never reaches it.
    t.route({1060, 1082, 1083, 1200, 1208, 1216, 1217, 1218, 1219},
            [&g, &internet = w.internet(), log, checks](int id) {
                RunLogCommand(id, g, internet, *log, *checks);
            });

    const auto files = std::make_shared<const FrameFileEdit>(w, g);
    t.route({57600, 57601, 57603, 57604, 57607, 57634, 57635, 57636, 57637, 57643},
            [files](int id) { RunFileEditCommand(id, *files); });
    t.route(1062, [files](int) { RunPrintSetup(*files); });

    const std::shared_ptr<LogbookSwitchPorts> logbook = ports.logbook;
    t.route(1056, [&g, logbook](int) { NewMasterLogbook(g, *logbook); });
    t.route(1055, [&g, logbook](int) { OpenMasterLogbook(g, *logbook); });

    t.route(1087, [window, &g, ports](int) {
        // Each run gets its own object. The program is set and finished is connected before run,
        // so a backup that ends within run is still cleaned up; deleteLater lets the signal return
        // before the object goes.
        auto *backup = new ManualBackup(g, ports.backup, window);
        backup->burnerProgram = ports.burnerProgram;
        QObject::connect(backup, &ManualBackup::finished, backup, &QObject::deleteLater);
        backup->run();
    });

    MainCommands made;
    made.voiceKeyer = new VoiceKeyerPtt(g, &w);
    QObject::connect(made.voiceKeyer, &VoiceKeyerPtt::setPTT, made.voiceKeyer,
                     [radio](bool on) { radio->setPTT(on); });
    made.voiceKeyer->bars = &bars;
    QObject::connect(&w, &MDIForm1::voicePlaybackChanged, made.voiceKeyer,
                     &VoiceKeyerPtt::playbackChanged);

    // The refresh owns its FrameCommandState, which shares the radio and log ports with the
    // routes, so bar states and commands work on the same objects.
    made.refresh = new CommandStateRefresh(
        g, w.internet(), bars, std::make_unique<FrameCommandState>(w, g, radio, log), &w);
    CommandStateRefresh *refresh = made.refresh;
    QObject::connect(&w.tick(), &MainTick::refreshCommandStates, refresh,
                     &CommandStateRefresh::refresh);

    BuildFunctionKeyMenu(
        w, [radio](qint16 code, qint16 shift) { radio->handleMessageKey(code, shift); });
    return made;
}

} // namespace velorin
