#include "main/mainwindow/commandbars.h"

#include "main/core/settingsstore.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace velorin {

namespace {

// One byte tags the layout so a layout from another build is not applied.
constexpr int LayoutVersion = 1;

const QString barsSection()
{
    return QStringLiteral("VelorinBars");
}

} // namespace

CommandBars::CommandBars(QMainWindow *window) : QObject(window), m_window(window) {}

QAction *CommandBars::addCommand(QWidget *to, int id, const QString &caption, const QString &name)
{
    auto *a = new QAction(caption, m_window);
    a->setProperty("commandId", id);
    a->setObjectName(name.isEmpty() ? QStringLiteral("cmd%1").arg(id) : name);
    connect(a, &QAction::triggered, this,
            [this, a] { emit commandExecuted(a->property("commandId").toInt(), a->objectName()); });
    to->addAction(a);
    m_actions.append(a);
    return a;
}

void CommandBars::build()
{
    QMenuBar *menu = m_window->menuBar();
    menu->setObjectName(QStringLiteral("CommandBar1"));

    QMenu *file = menu->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    addCommand(file, CommandId::ImportLog, QStringLiteral("&Import..."));
    addCommand(file, CommandId::ImportEditor, QStringLiteral("Import &Editor"));
    addCommand(file, CommandId::ImportLotwUsers, QStringLiteral("Import &LoTW Users"));
    addCommand(file, CommandId::ExportLog, QStringLiteral("E&xport..."));
    file->addSeparator();
    addCommand(file, CommandId::DeleteDuplicates,
               QStringLiteral("Delete &Duplicate Log Records..."));
    addCommand(file, CommandId::BackupSpotData, QStringLiteral("Back Up &Spot Data"));
    file->addSeparator();
    addCommand(file, CommandId::Print, QStringLiteral("&Print..."));
    addCommand(file, CommandId::Exit, QStringLiteral("E&xit"));

    QMenu *edit = menu->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    addCommand(edit, CommandId::SelectAll, QStringLiteral("Select &All"));

    QMenu *view = menu->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuView"));
    struct Opener
    {
        const char *name;
        const char *caption;
    };
    static const Opener openers[] = {{"OpenAdvancedLog", "&Log"},
                                     {"OpenBasicLog", "&Quick Log"},
                                     {"OpenSpotManager", "DX &Spot Manager"},
                                     {"OpenTuner", "&Tuner"},
                                     {"OpenMap", "Great Circle &Map"},
                                     {"OpenBandSpotter", "&Band Spotter"},
                                     {"OpenDXTracker", "DX T&racker"},
                                     {"OpenMorseCode", "Morse &Code"},
                                     {"OpenSpectrum", "Spectrum &Analyzer"},
                                     {"OpenClock", "&UTC Time"},
                                     {"OpenDXCCEntityStatus", "&Entity Status"},
                                     {"OpenWASStatus", "&WAS Status"},
                                     {"OpenInstantWebPage", "&Instant Web Page"},
                                     {"OpenRTTY", "RTT&Y"},
                                     {"OpenTelnet", "T&elnet"},
                                     {"OpenPacketCluster", "&Packet Cluster"},
                                     {"OpenInternetCluster", "I&nternet Cluster"}};
    for (const Opener &o : openers)
        addCommand(view, 0, QString::fromLatin1(o.caption), QString::fromLatin1(o.name));
    addCommand(view, CommandId::WorkedBefore, QStringLiteral("Wor&ked Before"));

    QMenu *tools = menu->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("mnuTools"));
    addCommand(tools, CommandId::SpeakTime, QStringLiteral("Speak &Time"));
    addCommand(tools, CommandId::ToggleNoAudio, QStringLiteral("&No Audio"))->setCheckable(true);
    tools->addSeparator();
    // The reference-data windows, opened through their openers.
    addCommand(tools, CommandId::EntityEditor, QStringLiteral("&Entity Editor..."),
               QStringLiteral("OpenEntityEditor"));
    addCommand(tools, CommandId::CtyComparator, QStringLiteral("&CTY Entity Comparator..."),
               QStringLiteral("OpenCtyComparator"));
    addCommand(tools, CommandId::EntityGrid, QStringLiteral("Entity &Grid"),
               QStringLiteral("OpenEntityGrid"));
    addCommand(tools, CommandId::FccConversion, QStringLiteral("&FCC Data Conversion..."),
               QStringLiteral("OpenFCCConversion"));
    addCommand(tools, CommandId::ActivePrefixGrid, QStringLiteral("&Active Prefix Grid"),
               QStringLiteral("OpenActivePrefixGrid"));
    addCommand(tools, CommandId::InactivePrefixGrid, QStringLiteral("&Inactive Prefix Grid"),
               QStringLiteral("OpenInactivePrefixGrid"));
    addCommand(tools, CommandId::StationSettings, QStringLiteral("&Station Settings..."));
    addCommand(tools, CommandId::RadioSettings, QStringLiteral("&Radio and Antenna Settings..."));
    addCommand(tools, CommandId::ExpressSetup, QStringLiteral("E&xpress Setup..."));
    addCommand(tools, CommandId::ProgramSettings, QStringLiteral("&Program Settings..."));
    addCommand(tools, CommandId::SpotsSettings, QStringLiteral("S&pots Settings..."));
    addCommand(tools, CommandId::SpotterDistance, QStringLiteral("Spotter &Distance..."));

    QMenu *window = menu->addMenu(QStringLiteral("&Window"));
    window->setObjectName(QStringLiteral("mnuWindow"));
    addCommand(window, CommandId::WindowCascade, QStringLiteral("&Cascade"));
    addCommand(window, CommandId::WindowTileHorizontal, QStringLiteral("Tile &Horizontally"));
    addCommand(window, CommandId::WindowTileVertical, QStringLiteral("Tile &Vertically"));
    addCommand(window, CommandId::WindowArrange, QStringLiteral("&Arrange Icons"));

    QMenu *help = menu->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    addCommand(help, CommandId::HelpContents, QStringLiteral("&Contents"));
    addCommand(help, CommandId::ContextHelp, QStringLiteral("&What's This?"));
    addCommand(help, CommandId::About, QStringLiteral("&About Velorin"));

    static const char *const barTitles[] = {"Propagation", "Standard", "Band",        "Band Plus",
                                            "Mode",        "Edit",     "Log",         "Rig",
                                            "Split",       "Audio",    "Live Control"};
    for (int n = 2; n <= BarCount; ++n) {
        auto *tb = new QToolBar(QString::fromLatin1(barTitles[n - 2]), m_window);
        tb->setObjectName(QStringLiteral("CommandBar%1").arg(n));
        tb->installEventFilter(this);
        m_window->addToolBar(Qt::TopToolBarArea, tb);
        m_toolBars.append(tb);
    }
    QStyle *st = QApplication::style();
    auto withIcon = [st](QAction *a, QStyle::StandardPixmap p) {
        a->setIcon(st->standardIcon(p));
        return a;
    };
    QToolBar *standard = toolBar(3);
    withIcon(addCommand(standard, 0, QStringLiteral("Log"), QStringLiteral("OpenAdvancedLog")),
             QStyle::SP_FileDialogDetailedView);
    withIcon(addCommand(standard, 0, QStringLiteral("Spots"), QStringLiteral("OpenSpotManager")),
             QStyle::SP_FileDialogListView);
    withIcon(addCommand(standard, 0, QStringLiteral("Tuner"), QStringLiteral("OpenTuner")),
             QStyle::SP_MediaSeekForward);
    withIcon(addCommand(standard, 0, QStringLiteral("Map"), QStringLiteral("OpenMap")),
             QStyle::SP_DriveNetIcon);
    withIcon(addCommand(standard, CommandId::About, QStringLiteral("About")),
             QStyle::SP_MessageBoxInformation);
    m_propagation = new QAction(QStringLiteral("Sendora Propagation:"), m_window);
    m_propagation->setObjectName(QStringLiteral("cmd1027"));
    m_propagation->setProperty("commandId", CommandId::PropagationLine);
    toolBar(2)->addAction(m_propagation);
    for (const char *band : {"160M", "80M", "40M", "30M", "20M", "17M", "15M", "12M", "10M", "6M"})
        addCommand(toolBar(4), 0, QString::fromLatin1(band),
                   QStringLiteral("band") + QString::fromLatin1(band));
    for (const char *mode : {"CW", "USB", "LSB", "RTTY", "PSK", "FM", "AM"})
        addCommand(toolBar(6), 0, QString::fromLatin1(mode),
                   QStringLiteral("mode") + QString::fromLatin1(mode));
    // The radio buttons: set-ups A to D and no radio.
    int radioId = 1064;
    for (const char *rig : {"A", "B", "C", "D", "None"}) {
        QAction *a =
            addCommand(toolBar(9), radioId++, QStringLiteral("Rig ") + QString::fromLatin1(rig),
                       QStringLiteral("rig") + QString::fromLatin1(rig));
        a->setCheckable(true);
    }
}

QWidget *CommandBars::bar(int number) const
{
    if (number == 1)
        return m_window->menuBar();
    return toolBar(number);
}

QToolBar *CommandBars::toolBar(int number) const
{
    return number >= 2 && number <= BarCount ? m_toolBars.value(number - 2) : nullptr;
}

QAction *CommandBars::action(int commandId) const
{
    for (QAction *a : m_actions)
        if (a->property("commandId").toInt() == commandId)
            return a;
    return nullptr;
}

QAction *CommandBars::actionNamed(const QString &name) const
{
    for (QAction *a : m_actions)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void CommandBars::setPropagationText(const QString &text)
{
    if (m_propagation)
        m_propagation->setText(text);
}

void CommandBars::firstRunLayout()
{
    for (int n = 4; n <= BarCount; ++n)
        toolBar(n)->setVisible(false);
    toolBar(2)->setVisible(false);
    toolBar(3)->setVisible(true);
}

bool CommandBars::loadLayout(const SettingsStore &store, bool *firstRun)
{
    const bool saved = store.contains(barsSection(), QStringLiteral("Bars"));
    if (firstRun)
        *firstRun = !saved;
    if (!saved) {
        firstRunLayout();
        return true;
    }
    const QByteArray state =
        QByteArray::fromBase64(store.get(barsSection(), QStringLiteral("Bars")).toLatin1(),
                               QByteArray::AbortOnBase64DecodingErrors);
    if (state.isEmpty() || !m_window->restoreState(state, LayoutVersion)) {
        firstRunLayout();
        return false;
    }
    return true;
}

bool CommandBars::saveLayout(SettingsStore &store) const
{
    return store.save(barsSection(), QStringLiteral("Bars"),
                      QString::fromLatin1(m_window->saveState(LayoutVersion).toBase64()));
}

void CommandBars::setButtonText(bool on)
{
    for (QToolBar *tb : m_toolBars)
        tb->setToolButtonStyle(on ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
}

void CommandBars::setDisplayToolTips(bool on)
{
    m_toolTips = on;
    for (QToolBar *tb : m_toolBars)
        for (QWidget *w : tb->findChildren<QWidget *>())
            w->installEventFilter(this);
}

bool CommandBars::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip && !m_toolTips)
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace velorin
