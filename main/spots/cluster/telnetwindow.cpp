#include "main/spots/cluster/telnetwindow.h"

#include "main/core/fontchanges.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/escapeonrelease.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/toolbarmenu.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/webconnector.h"
#include "main/spots/cluster/shownspot.h"
#include "main/spots/cluster/terminalpanes.h"
#include "nimbrelproxy.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace velorin::cluster {

namespace {

constexpr qsizetype kDisplayBufferLimit = 10000;
constexpr qsizetype kLongestLine = 16384; // as the tick's line reading gives up
constexpr qint64 kKeepAliveAfterMs = 120'000;
constexpr qint64 kReconnectAfterMs = 130'000;

qint64 SteadyMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

} // namespace

Form64::Form64(Globals &g, Services services, QWidget *parent)
    : QWidget(parent), m_g(g), m_services(std::move(services)), m_ownKeys(new OwnKeyPresses(this))
{
    if (!m_services.clock)
        m_services.clock = SteadyMs;
    setObjectName(QStringLiteral("Form64"));
    MarkPassesItsOwnKeyReleases(*this);
    buildWindow();

    // Load.
    m_echo = true;
    // A number as the settings loader reads one: "2.0" is the white style too.
    m_style =
        m_g.Settings ? StoredWhole(*m_g.Settings, QStringLiteral("TelnetStyle"), 1).value_or(0) : 1;
    if (m_g.TelnetURL.isEmpty()) {
        m_g.TelnetNode.choose(1);
        m_echo = m_g.Echo1;
    }
    parseNodes();
    connect(m_g.Fonts.get(), &FontChanges::changed, this, [this](FontUse which) {
        if (which != FontUse::Telnet)
            return;
        // Only the font: the view the operator set stays until the close stores it.
        m_font = PaneFontFromSettings(m_g, QStringLiteral("Telnet"));
        applyFonts();
    });
    // A connection made before the window opened counts as the automatic start.
    m_autoStarted = m_g.Cluster->telnetConnected();
    // The bar and caption show what the main window's pane last saw of the
    // link: the flag misses a link that came or went while no window was open.
    const bool linkUp =
        m_services.telnetPaneText && m_services.telnetPaneText() == QLatin1String("Telnet On");
    m_g.Cluster->setTelnetConnected(false);
    m_connected = false;
    m_g.SpotList->setHold(false);
    m_connector = std::make_unique<radio::WebConnector>();
    if (NimbrelProxy *web = server()) {
        connect(web, &NimbrelProxy::TelnetData, this, &Form64::telnetData);
        connect(web, &NimbrelProxy::TelnetError, this, &Form64::telnetError);
    }
    loadSettings();
    applyFonts();
    setLinkTools(linkUp);
    setCaption(linkUp);
    applyColours(true);

    m_timer = StartWindowTimer(*this, 1000, [this] { tick(); });
}

Form64::~Form64() = default;

NimbrelProxy *Form64::server() const
{
    return m_connector ? m_connector->clsWeb().get() : nullptr;
}

void Form64::buildWindow()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_bar = AddWindowBar(*this, *layout, m_g.DisplayToolTips);
    auto tool = [this](const char *name, const QString &caption, const QString &tip) {
        QAction *a = m_bar->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(tip);
        return a;
    };
    QMenu *view = AddBarMenu(*m_bar, QStringLiteral("tbView"), QStringLiteral("&View"),
                             QStringLiteral("puView"));
    m_infoPanel = view->addAction(QStringLiteral("Info Panel"));
    m_infoPanel->setObjectName(QStringLiteral("mnuInfoPanel"));
    m_statusBarCheck = view->addAction(QStringLiteral("Status Bar"));
    m_statusBarCheck->setObjectName(QStringLiteral("mnuStatusBar"));
    for (QAction *a : {m_infoPanel, m_statusBarCheck}) {
        a->setCheckable(true);
        connect(a, &QAction::toggled, this, &Form64::layoutPanels);
    }

    connect(
        tool("tbTelnetTune", QStringLiteral("T&une"), QStringLiteral("Tune rig to this frequency")),
        &QAction::triggered, this, &Form64::tuneToLastSpot);

    m_connectMenu = NamedChild<QMenu>("puConnect", "Connect", this);
    m_connectMenu->setAccessibleName(QStringLiteral("Connect"));
    for (int n = 0; n < 4; ++n) {
        QAction *entry = m_connectMenu->addAction(QString(QLatin1Char('A' + n)));
        entry->setObjectName(QStringLiteral("puConnect") + QLatin1Char('A' + n));
        connect(entry, &QAction::triggered, this, [this, n] { connectTelnetNode(n + 1); });
        m_connectEntries[n] = entry;
    }
    connect(m_connectMenu, &QMenu::aboutToShow, this, &Form64::fillConnectMenu);
    m_connectButton = NamedChild<QToolButton>("tbTelnetConnect", m_bar);
    m_connectButton->setText(QStringLiteral("&Connect"));
    m_connectButton->setMenu(m_connectMenu);
    m_connectButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_bar->addWidget(m_connectButton);
    m_connectButton->setToolTip(QStringLiteral("Connect to Packet Cluster"));
    // The drop-down belongs to its button, which lists it for assistive tools.
    m_connectMenu->setParent(m_connectButton, m_connectMenu->windowFlags());
    connect(m_connectButton, &QToolButton::clicked, this, &Form64::focusTyping);

    m_disconnect = tool("tbTelnetDisconnect", QStringLiteral("&Disconnect"),
                        QStringLiteral("Disconnect from Packet Cluster"));
    connect(m_disconnect, &QAction::triggered, this, [this] {
        disconnectTelnet();
        m_connected = false;
    });

    m_showMenu = AddBarMenu(*m_bar, QStringLiteral("tbTelnetShow"), QStringLiteral("&Show"),
                            QStringLiteral("Show"));
    struct ShowEntry
    {
        const char *name;
        const char *caption;
        const char *tip;
        QString Globals::*command;
    };
    static const ShowEntry entries[] = {
        {"tbTelnetSD", "DX", "Show specified number of recent dx spots", &Globals::PacketGetDX},
        {"tbTelnetSWWV", "WWV", "", &Globals::PacketGetWWV},
        {"tbTelnetSU", "Users", "Show currently connected users", &Globals::PacketShowUsers},
        {"tbTelnetDir", "Dir", "Show latest postings", nullptr},
    };
    for (const ShowEntry &e : entries) {
        QAction *a = m_showMenu->addAction(QString::fromLatin1(e.caption));
        a->setObjectName(QString::fromLatin1(e.name));
        a->setToolTip(QString::fromLatin1(e.tip));
        connect(a, &QAction::triggered, this, [this, command = e.command] {
            send(command ? m_g.*command : QStringLiteral("Dir"));
        });
    }

    connect(tool("tbTelnetAnnounce", QStringLiteral("A&nnounce"),
                 QStringLiteral("Send spot announcement")),
            &QAction::triggered, this, &Form64::announceSpot);
    m_hold = tool("tbTelnetHold", QStringLiteral("H&old"), QStringLiteral("Stop incoming spots"));
    m_hold->setCheckable(true);
    // The tool's check follows toggleHold alone.
    connect(m_hold, &QAction::triggered, this, [this] {
        m_hold->setChecked(!m_hold->isChecked());
        toggleHold();
    });
    connect(tool("tbTelnetCR", QStringLiteral("C&lear Rx"),
                 QStringLiteral("Clear incoming data window")),
            &QAction::triggered, this, &Form64::clearRemotePane);
    connect(tool("tbTelnetCT", QStringLiteral("Clear T&x"),
                 QStringLiteral("Clear outgoing data window")),
            &QAction::triggered, this, &Form64::clearLocalPane);

    m_panel = NamedChild<QWidget>("Picture1", this);
    QGridLayout *panel = RuledPanelGrid(*m_panel);
    m_onFreq = PanelLabel(*m_panel, "onfreq", QStringLiteral("On Frequency"));
    m_announce = PanelLabel(*m_panel, "Announce");
    m_announce1 = PanelLabel(*m_panel, "Announce1");
    m_holdLabel = PanelLabel(*m_panel, "Hold", QStringLiteral("Hold"));
    m_age = PanelLabel(*m_panel, "Age");
    // The packet window's report and link labels; no telnet road shows them.
    QLabel *wwv = PanelLabel(*m_panel, "WWVLabel", QStringLiteral("WWV"));
    QLabel *message = PanelLabel(*m_panel, "PrivateLabel", QStringLiteral("Message"));
    QLabel *link = PanelLabel(*m_panel, "Label1");
    panel->addWidget(m_announce, 0, 0);
    panel->addWidget(m_onFreq, 0, 1);
    panel->addWidget(m_holdLabel, 0, 2);
    panel->addWidget(wwv, 0, 3);
    panel->addWidget(message, 0, 4);
    panel->addWidget(m_announce1, 2, 0);
    panel->addWidget(m_age, 2, 2);
    panel->addWidget(link, 2, 3, 1, 2);
    for (QLabel *hidden : {m_onFreq, m_holdLabel, wwv, message})
        hidden->hide();
    layout->addWidget(m_panel);

    m_remote = NamedChild<QTextEdit>("RemoteText", this);
    m_remote->setReadOnly(true);
    m_remote->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_remote->setAcceptRichText(false);
    m_remote->installEventFilter(this);
    layout->addWidget(m_remote, 1);

    m_local = NamedChild<QTextEdit>("LocalText", this);
    m_local->setAcceptRichText(false);
    m_local->setFixedHeight(TwipsToPixels(500)); // whatever its font
    m_local->installEventFilter(this);
    layout->addWidget(m_local);

    m_status = NamedChild<QStatusBar>("StatusBar1", this);
    m_status->setSizeGripEnabled(false);
    layout->addWidget(m_status);
    // An Esc that closes one of them would otherwise come up in the panes,
    // which hand their key releases to the program-wide keys.
    for (QMenu *menu : findChildren<QMenu *>())
        CloseOnEscapeRelease(*menu);
}

void Form64::loadSettings()
{
    m_font = PaneFontFromSettings(m_g, QStringLiteral("Telnet"));
    m_windowState = KeptStateSetting(m_g, QStringLiteral("Telnet"));
    const QString view = WindowSetting(m_g, QStringLiteral("TelnetView"), QStringLiteral("YY"));
    m_infoPanel->setChecked(view.startsWith(QLatin1Char('Y')));
    m_statusBarCheck->setChecked(view.mid(1, 1) == QLatin1String("Y"));
    layoutPanels();
    // Tips show only while tool tips are on: the tools' (their bar sees to
    // them), the Connect button's and the Show menu's entries'.
    if (!m_g.DisplayToolTips)
        m_connectButton->setToolTip(QString());
    m_showMenu->setToolTipsVisible(m_g.DisplayToolTips);
}

void Form64::parseNodes()
{
    m_nodes = ParseTelnetNodeList(OpenSecret(m_g, QStringLiteral("TelnetURL"), m_g.TelnetURL),
                                  m_g.MyCall);
}

void Form64::applyFonts()
{
    m_local->setFont(m_font);
    m_remote->setFont(m_font);
}

void Form64::applyColours(bool force)
{
    if (!force && m_coloursApplied && m_echo == m_appliedEcho)
        return;
    m_coloursApplied = true;
    m_appliedEcho = m_echo;
    const QString background = m_style == 2 ? QStringLiteral("#ffffff") : QStringLiteral("#00ffff");
    for (QTextEdit *pane : {m_remote, m_local})
        pane->setStyleSheet(
            QStringLiteral("QTextEdit { background: %1; color: black; }").arg(background));
    m_remote->setTextColor(Qt::black);
}

void Form64::layoutPanels()
{
    m_panel->setVisible(m_infoPanel->isChecked());
    m_status->setVisible(m_statusBarCheck->isChecked());
}

void Form64::setLinkTools(bool up)
{
    m_connectButton->setEnabled(!up);
    m_disconnect->setEnabled(up);
}

void Form64::setCaption(bool naming)
{
    const auto node = CurrentTelnetNode(m_nodes, m_g.TelnetNode.current());
    setWindowTitle(naming && node ? QStringLiteral("Telnet (") + node->name + QLatin1Char(')')
                                  : QStringLiteral("Telnet (no connection)"));
}

void Form64::fillConnectMenu()
{
    parseNodes();
    for (int n = 0; n < 4; ++n) {
        const TelnetNodeEntry &node = m_nodes[size_t(n)];
        QAction *entry = m_connectEntries[n];
        entry->setEnabled(!node.name.isEmpty());
        entry->setText(node.name.isEmpty() ? QString(QLatin1Char('A' + n))
                                           : QStringLiteral("&%1   %2").arg(n + 1).arg(node.name));
    }
    m_checkIn.allowAutoSend();
}

void Form64::startConnection(const TelnetNodeEntry &node)
{
    m_checkIn.start(node);
    // Only data from the node allows the next keep-alive: a node that stays
    // silent is reconnected without being sent one every time.
    m_lastReceivedMs = m_services.clock();
    m_pendingCr = false;
    const std::optional<quint16> port = TelnetPortNumber(node.port);
    if (!port) {
        m_status->showMessage(QStringLiteral("Port of ") + node.name +
                              QStringLiteral(" must be a number from 1 to 65535: ") + node.port);
        return;
    }
    if (NimbrelProxy *web = server())
        web->TelnetConnect(node.host, short(*port));
}

void Form64::connectTelnetNode(int n)
{
    parseNodes();
    if (n < 1 || n > 4)
        return;
    m_remote->clear();
    if (NimbrelProxy *web = server())
        web->TelnetClose();
    m_g.TelnetNode.choose(qint16(n));
    startConnection(m_nodes[size_t(n - 1)]);
    m_local->setFocus();
    setCaption(true);
    const bool echoes[] = {m_g.Echo1, m_g.Echo2, m_g.Echo3, m_g.Echo4};
    m_echo = echoes[n - 1];
    applyColours(true);
}

void Form64::activate()
{
    if (m_local->font().family() != m_font.family())
        applyFonts();
    parseNodes();
    if (!m_autoStarted && m_g.TelnetAutoStart) {
        m_autoStarted = true;
        if (const auto node = CurrentTelnetNode(m_nodes, m_g.TelnetNode.current()))
            startConnection(*node);
        else
            m_status->showMessage(QStringLiteral("No telnet node chosen"));
    }
}

void Form64::disconnectTelnet()
{
    m_connected = false;
    if (NimbrelProxy *web = server()) {
        if (m_g.ShuttingDown)
            web->ShutDownWeb();
        else
            web->TelnetClose();
    }
    m_checkIn.stop();
    setLinkTools(false);
    m_g.Cluster->setTelnetConnected(false);
}

void Form64::send(const QString &text)
{
    if (NimbrelProxy *web = server())
        web->TelnetSend(text);
}

void Form64::telnetData(const QString &response)
{
    // A chunk dropped while the hold keeps the pane full still shows the node
    // is there: the keep-alive must not reconnect a node that talks.
    m_lastReceivedMs = m_services.clock();
    m_keepAliveSent = false;
    if (m_displayBuffer.size() > kDisplayBufferLimit)
        return;
    m_displayBuffer += response;
    m_lineBuffer += response;
    // Lines are read once a tick: between two, a line that never ends is
    // given up once it is longer than any line read.
    const qsizetype lineEnd = qMax(m_lineBuffer.lastIndexOf(QLatin1Char('\r')),
                                   m_lineBuffer.lastIndexOf(QLatin1Char('\n')));
    if (m_lineBuffer.size() - (lineEnd + 1) > kLongestLine)
        m_lineBuffer.truncate(lineEnd + 1);
    if (!m_g.SpotList->hold()) {
        const QString shown = std::exchange(m_displayBuffer, QString());
        showTelnetText(shown);
    }
}

void Form64::showTelnetText(const QString &chunk)
{
    // NUL and other control bytes are dropped, not the text around them.
    if (chunk.isEmpty())
        return;
    ShowNodeText(*m_remote, chunk, m_pendingCr,
                 chunk.contains(QLatin1String("DX de"))
                     ? (m_echo && m_style == 2 ? QColor(255, 0, 0) : QColor(0, 0, 0))
                     : QColor());
    if (!m_checkIn.checkedIn() && !m_checkIn.started()) {
        // A link the window did not make (the main window's Telnet pane, or
        // one made before the window opened) checks in the node in use.
        if (const auto node = CurrentTelnetNode(m_nodes, m_g.TelnetNode.current()))
            m_checkIn.start(*node);
    }
    // Built only for the trace: the node list may sit in the secret store,
    // which would be asked on the window thread at every chunk.
    if (!m_checkIn.checkedIn() && DebugTracing()) {
        // Neither the password nor the received text goes into the trace.
        DebugTrace(QStringLiteral("Telnet list: ") +
                   TelnetListForTrace(OpenSecret(m_g, QStringLiteral("TelnetURL"), m_g.TelnetURL)));
        const auto node = CurrentTelnetNode(m_nodes, m_g.TelnetNode.current());
        DebugTrace(QStringLiteral("Telnet auto checkin: %1; %2; %3; %4")
                       .arg(m_g.TelnetNode.current())
                       .arg(node ? node->name : QString(), node ? node->loginPrompt : QString(),
                            m_g.MyCall));
    }
    const QStringList answers = m_checkIn.feed(chunk, m_g.TelnetAutoSend);
    for (const QString &line : answers)
        send(line);
    m_remote->moveCursor(QTextCursor::End);
}

void Form64::telnetError(const QString &message)
{
    m_status->showMessage(message);
    DebugTrace(message);
    const TelnetReport report =
        ReadTelnetReport(message, m_connected && m_g.Cluster->telnetConnected());
    if (report == TelnetReport::Notice)
        return;
    if (report == TelnetReport::Connected) {
        setLinkTools(true);
        m_g.Cluster->setTelnetConnected(true);
        setCaption(true);
        m_connected = true;
        return;
    }
    if (report == TelnetReport::Error) {
        disconnectTelnet();
        return;
    }
    if (report == TelnetReport::Closing) {
        if (NimbrelProxy *web = server())
            web->TelnetClose();
        setLinkTools(false);
    }
    if (report == TelnetReport::Closed) {
        // The node ended the session: said, and Connect is usable again.
        if (m_connected) {
            const auto node = CurrentTelnetNode(m_nodes, m_g.TelnetNode.current());
            const QString dropped = QStringLiteral("The node %1 dropped the connection.")
                                        .arg(node ? node->name : QStringLiteral("cluster"));
            m_status->showMessage(dropped);
            AppendToPane(*m_remote,
                         QStringLiteral("\r\n*** ") + dropped + QStringLiteral(" ***\r\n"),
                         QColor(255, 0, 0));
        }
        // The window's own connected state stays: the keep-alive reconnects.
        m_checkIn.stop();
        setLinkTools(false);
    }
    m_g.Cluster->setTelnetConnected(false);
    setCaption(false);
}

void Form64::classifyLine(const QString &line)
{
    if (ShowSpotLine(m_g, line, {m_onFreq, m_announce, m_announce1}))
        m_spotShown = true;
}

void Form64::tick()
{
    // Another window's hold shows on the tool; only the operator's own
    // Hold keeps it past the main tick.
    ShowSpotHold(m_g, *m_hold, *m_holdLabel);
    // Text held back while the hold was on shows once it is off.
    if (!m_g.SpotList->hold() && !m_displayBuffer.isEmpty())
        showTelnetText(std::exchange(m_displayBuffer, QString()));
    if (m_spotShown) {
        m_age->setText(SpotAgeText(m_g.LastSpot.ageOneSecond()));
    } else {
        m_age->clear();
    }
    for (const QString &line : TakeCompleteLines(m_lineBuffer, kLongestLine))
        if (line.startsWith(QLatin1String("DX de")))
            classifyLine(line);

    if (!m_connected || !m_g.TelnetKeepAlive)
        return;
    const qint64 silent = m_services.clock() - m_lastReceivedMs;
    if (silent <= kKeepAliveAfterMs)
        return;
    if (silent <= kReconnectAfterMs) {
        if (!m_keepAliveSent) {
            send(QString());
            m_keepAliveSent = true;
        }
        return;
    }
    if (NimbrelProxy *web = server())
        web->TelnetClose();
    if (const auto node = CurrentTelnetNode(m_nodes, m_g.TelnetNode.current()))
        startConnection(*node);
    m_lastReceivedMs = m_services.clock();
}

void Form64::toggleHold()
{
    ToggleSpotHold(m_g, *m_hold, *m_holdLabel);
}

void Form64::tuneToLastSpot()
{
    TuneToLastSpot(m_g, m_services.radio, *m_onFreq);
}

void Form64::announceSpot()
{
    SendOwnSpotTo(m_g, spots::ToTelnet, m_services.sendSpot.get());
}

void Form64::clearRemotePane()
{
    m_remote->clear();
    m_checkIn.paneCleared();
    m_local->setFocus();
}

void Form64::clearLocalPane()
{
    m_local->clear();
    m_local->setFocus();
}

void Form64::focusTyping()
{
    m_local->setFocus();
    applyColours(true);
}

void Form64::sendTypedLine()
{
    // Nothing before the caret: nothing to send.
    if (m_local->textCursor().position() == 0)
        return;
    const QString line = LineAtCaret(*m_local);
    send(line);
    if (!m_echo)
        return;
    AppendToPane(*m_remote, QStringLiteral("\n") + line,
                 m_style == 2 ? QColor(0, 0, 255) : QColor(0, 0, 0));
    m_pendingCr = false;
}

bool Form64::handleWindowKey(QKeyEvent *e, bool run)
{
    const Qt::KeyboardModifiers mods =
        e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::AltModifier) {
        const auto menu = [this](QMenu *m, int x) {
            return [this, m, x] {
                m->popup(mapToGlobal(m_bar->geometry().bottomLeft() + QPoint(x, 0)));
            };
        };
        return RunWindowKey(*e,
                            {{Qt::Key_U, [this] { tuneToLastSpot(); }},
                             {Qt::Key_O, [this] { toggleHold(); }},
                             {Qt::Key_X, [this] { clearLocalPane(); }},
                             {Qt::Key_L, [this] { clearRemotePane(); }},
                             {Qt::Key_D, [this] { disconnectTelnet(); }},
                             {Qt::Key_N, [this] { announceSpot(); }},
                             {Qt::Key_C, menu(m_connectMenu, 50)},
                             {Qt::Key_S, menu(m_showMenu, 200)}},
                            run);
    }
    if (mods == Qt::ControlModifier && e->key() == Qt::Key_F) {
        if (run)
            FindInPanes(*m_local, m_remote, *this);
        return true;
    }
    return false;
}

// The window's keys come before the main window's menu letters, wherever
// in the window the focus is.
bool Form64::event(QEvent *event)
{
    return TakeOwnKeyFirst(*event,
                           [this](QKeyEvent &key) { return handleWindowKey(&key, false); }) ||
           QWidget::event(event);
}

// The window's own keys (pressed, they only keep the focused control from
// taking them), then the radio control's split keys.
void Form64::keyPressEvent(QKeyEvent *event)
{
    const bool pane = focusWidget() == m_local || focusWidget() == m_remote;
    if (pane ||
        (!handleWindowKey(event, false) && !PassKeyDown(m_services.keys, *event, true, false)))
        QWidget::keyPressEvent(event);
}

void Form64::keyReleaseEvent(QKeyEvent *event)
{
    if (focusWidget() != m_local && focusWidget() != m_remote)
        keyUp(*event);
    QWidget::keyReleaseEvent(event);
}

// The window's own keys act when they are let go, once however long they
// were held; every key-up then goes on to the radio control's global keys.
void Form64::keyUp(QKeyEvent &event)
{
    // A key that answered a dialog or closed a menu over the window (a
    // button's Alt letter, Enter) went down there: none of the window's.
    if (!event.isAutoRepeat()) {
        if (!m_ownKeys->cameUpHere(event))
            return;
        handleWindowKey(&event);
    }
    PassKeyUp(m_services.keys, event);
}

bool Form64::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease && (watched == m_local || watched == m_remote))
        keyUp(*static_cast<QKeyEvent *>(event));
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *e = static_cast<QKeyEvent *>(event);
    if (handleWindowKey(e, false))
        return true;
    if (watched == m_local && AppendTypedKeyAtEnd(*e, *m_local))
        return true;
    if (PassKeyDown(m_services.keys, *e, true, false)) {
        if (watched == m_remote)
            FollowToTypingPane(*e, *m_local);
        return true;
    }
    // Enter with Shift still held from a capital letter sends the line too.
    if (watched == m_local && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (m_local->toPlainText().isEmpty())
            send(QString());
        else
            sendTypedLine();
        // The Enter then lands in the emptied pane: one line break, the
        // caret after it, so the next line sent is what follows it.
        m_local->setPlainText(QStringLiteral("\n"));
        m_local->moveCursor(QTextCursor::End);
        return true;
    }
    if (watched == m_remote && RedirectTypingKey(*e, *m_local))
        return true;
    return QWidget::eventFilter(watched, event);
}

void Form64::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_firstShow)
        return;
    m_firstShow = false;
    CaptionHostWindow(*this);
    ShowInKeptStateOf(*this, m_windowState);
    FollowActivation(
        *this, [this] { activate(); }, [] {});
}

void Form64::closeEvent(QCloseEvent *event)
{
    if (!m_g.TelnetNeverDisconnect || m_g.ShuttingDown)
        disconnectTelnet();
    m_displayBuffer.clear();
    m_lineBuffer.clear();
    // Only a window closed in its normal state records its state and view;
    // the opener records its place.
    if (StoreNormalState(m_g, *this, QStringLiteral("Telnet"))) {
        StoreSetting(*m_g.Settings, QStringLiteral("TelnetView"),
                     QString(m_infoPanel->isChecked() ? QLatin1Char('Y') : QLatin1Char('N')) +
                         (m_statusBarCheck->isChecked() ? QLatin1Char('Y') : QLatin1Char('N')));
    }
    if (NimbrelProxy *web = server())
        disconnect(web, nullptr, this, nullptr);
    m_timer->stop();
    EndOperatorSpotHold(m_g);
    QWidget::closeEvent(event);
}

} // namespace velorin::cluster
