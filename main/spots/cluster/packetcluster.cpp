/*
 * Shows the text, spots, reports and messages that a packet radio controller receives over D-Bus,
 * and sends it what the operator types or picks from the toolbar. Incoming events only append to
 * four buffers; a timer tick empties them into the panes once a second unless the shared spot list
 * is held. The link state lives in the shared Cluster object and is changed here when the received
 * text shows a connect or disconnect. Keys take two routes, through the event filter for the
 * received and typing panes and through the window's key events elsewhere, and both meet in
 * keyDown and keyUp.
 */
#include "main/spots/cluster/packetcluster.h"

#include "dunmereproxy.h"
#include "main/core/fontchanges.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/textencoders.h"
#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/webconnector.h"
#include "main/spots/cluster/packettext.h"
#include "main/spots/cluster/shownspot.h"
#include "main/spots/cluster/terminalpanes.h"

#include <QDateTime>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <utility>

namespace velorin::cluster {

namespace {
const QString kLineEnd = QStringLiteral("\n\r"); // Dunmere drops the LF
// Sent with packetPane when the link changes: "TNC Online" when it is made, an empty text when it
// ends.
constexpr int kPaneOnline = 404;
} // namespace

// buildWindow comes first, because the tools, labels and panes that the following steps touch are
// made there. The timer starts last, so no tick meets a half-built window.
Form3::Form3(Globals &g, Services services, QWidget *parent)
    : QWidget(parent), m_g(g), m_services(std::move(services)), m_ownKeys(new OwnKeyPresses(this))
{
    setObjectName(QStringLiteral("Form3"));
    MarkPassesItsOwnKeyReleases(*this);
    setWindowTitle(QStringLiteral("Packet Cluster"));
    buildWindow();
    // The hold is shared through the spot list, so one that was set before this window opened is
    // released here.
    m_g.SpotList->setHold(false);
    m_connector = std::make_unique<radio::Connector>();
    if (DunmereProxy *tnc = server()) {
        connect(tnc, &DunmereProxy::RawDataFromNode, this, &Form3::rawData);
        connect(tnc, &DunmereProxy::WWVReportFromNode, this, &Form3::wwvReport);
        connect(tnc, &DunmereProxy::PrivateNoteFromNode, this, &Form3::privateNote);
        connect(tnc, &DunmereProxy::DXFromNode, this, &Form3::dxSpot);
    }
    // The link may already be up when the window opens, and the signal connected below reports
    // only later changes.
    showLinkTools(m_g.Cluster->packetNodeConnected());
    // The TNC's own answers also make and end the link.
    connect(m_g.Cluster.get(), &ClusterLinkState::packetNodeConnectedChanged, this,
            &Form3::showLinkTools);
    // Without a port for the controller these three tools have nothing to work on. showLinkTools
    // does not touch their enabled state, so they stay off when the link state changes.
    if (m_g.TNCPort.none())
        for (const char *name : {"tbPacketConnect", "tbPacketTune", "tbPacketCommand"})
            findChild<QAction *>(QString::fromLatin1(name))->setEnabled(false);
    applyFonts();
    m_windowState = KeptStateSetting(m_g, QStringLiteral("Packet"));
    connect(m_g.Fonts.get(), &FontChanges::changed, this, [this](FontUse which) {
        if (which == FontUse::Packet)
            applyFonts();
    });
    setCommandCaption(m_command->text());
    m_timer = StartWindowTimer(*this, 1000, [this] { tick(); });
}

// Stands in this file because deleting the connector needs its complete type.
Form3::~Form3() = default;

// Null without a connector or a server object. Callers test it, so a window without a controller
// simply sends nothing.
DunmereProxy *Form3::server() const
{
    return m_connector ? m_connector->clsTNC().get() : nullptr;
}

void Form3::buildWindow()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_bar = AddWindowBar(*this, *layout, m_g.DisplayToolTips);
    // The object names serve as keys: the constructor, showLinkTools, the tab handler and
    // handleWindowKey look the tools up by them, so a new name must be changed there too.
    AddBarTools<Form3>(
        *m_bar, *this, m_g,
        {
            {"tbPacketCR", "&Clear Rx", "Clear incoming data window", &Form3::clearRxPane},
            {"tbPacketCT", "C&lear Tx", "Clear outgoing data window", &Form3::clearTxPane},
            {"tbPacketConnect", "Co&nnect", "Connect to Packet Cluster",
             [](Form3 *w) {
                 // The command is put together at the click, so changed settings apply without
                 // opening the window again.
                 w->sendCommand(w->m_g.PacketConnect + QLatin1Char(' ') + w->m_g.PacketNode);
             }},
            {"tbPacketDisconnect", "&Disconnect", "Disconnect from Packet Cluster",
             [](Form3 *w) { w->sendCommand(w->m_g.PacketDisconnect); }},
            {"tbPacketSD", "D&X", "Show specified number of recent dx spots",
             [](Form3 *w) { w->sendCommand(w->m_g.PacketGetDX); }},
            {"tbPacketSU", "U&sers", "Show currently connected users",
             [](Form3 *w) { w->sendCommand(w->m_g.PacketShowUsers); }},
            {"tbPacketAnnounce", "Announce", "Send spot announcement", &Form3::announceSpot},
            {"tbPacketTune", "T&une", "Tune rig to this frequency", &Form3::tuneToLastSpot},
            {"tbPacketHold", "H&old", "Stop incoming spots", nullptr},
            {"tbPacketTest", "Test", "", &Form3::findMarker},
            {"tbPacketCommand", "CMD", "Go to Command Mode", &Form3::toggleCommandMode},
            {"tbPacketSWWV", "WW&V", "", [](Form3 *w) { w->sendCommand(w->m_g.PacketGetWWV); }},
        });
    m_command = findChild<QAction *>(QStringLiteral("tbPacketCommand"));
    // Hold has no handler in the table because its clicks are wired here, together with the
    // pointer that tick needs to show the shared state on the tool.
    m_hold = WireHoldTool(*this, "tbPacketHold", [this] { toggleHold(); });

    auto *strip = NamedChild<QWidget>("Picture1", this);
    QGridLayout *grid = RuledPanelGrid(*strip);
    m_announce = PanelLabel(*strip, "Announce");
    m_announce1 = PanelLabel(*strip, "Announce1");
    m_age = PanelLabel(*strip, "Age");
    m_onFreq = PanelLabel(*strip, "onfreq", QStringLiteral("On Frequency"));
    m_holdLabel = PanelLabel(*strip, "Hold", QStringLiteral("Hold"));
    m_wwvLabel = PanelLabel(*strip, "WWVLabel", QStringLiteral("WWV"));
    m_privateLabel = PanelLabel(*strip, "PrivateLabel", QStringLiteral("Message"));
    m_linkLabel = PanelLabel(*strip, "Label1", QStringLiteral("Monitoring"));
    // The spot itself in Arial; the other labels keep the window's font.
    for (QLabel *l : {m_announce, m_announce1}) {
        QFont f = l->font();
        f.setFamily(QStringLiteral("Arial"));
        l->setFont(f);
    }
    grid->addWidget(m_announce, 0, 0);
    grid->addWidget(m_onFreq, 0, 1);
    grid->addWidget(m_holdLabel, 0, 2);
    grid->addWidget(m_wwvLabel, 0, 3);
    grid->addWidget(m_privateLabel, 0, 4);
    grid->addWidget(m_announce1, 2, 0);
    grid->addWidget(m_age, 2, 1);
    grid->addWidget(m_linkLabel, 2, 2, 1, 3);
    // These four are signals, not fixed captions: each stays hidden until something turns it on.
    for (QLabel *l : {m_onFreq, m_holdLabel, m_wwvLabel, m_privateLabel})
        l->hide();
    layout->addWidget(strip);

    auto pane = [this](const char *name) {
        auto *p = NamedChild<QTextEdit>(name, this);
        p->setAcceptRichText(false);
        return p;
    };
    m_remote = pane("RemoteText");
    m_remote->setReadOnly(true);
    // This must follow setReadOnly, which sets the interaction flags itself and would take the
    // keyboard selection away again.
    m_remote->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Only this pane and the typing pane are filtered. Keys that the other two leave unused reach
    // the window through keyPressEvent and keyReleaseEvent.
    m_remote->installEventFilter(this);
    m_wwvText = pane("WWVText");
    m_wwvText->setReadOnly(true);
    m_private = pane("PrivateText");
    m_private->setReadOnly(true);
    m_local = pane("LocalText");
    // A twip is 1/1440 inch, so the typing pane is about 0.69 inch high.
    m_local->setFixedHeight(TwipsToPixels(1000)); // whatever its font
    m_local->installEventFilter(this);
    m_tabs = NamedChild<QTabWidget>("SSTab1", this);
    m_tabs->addTab(m_remote, QStringLiteral("&Spots"));
    m_tabs->addTab(m_wwvText, QStringLiteral("&WWV Propagation Report"));
    m_tabs->addTab(m_private, QStringLiteral("&Personal Messages"));
    // Nothing can be typed on the report tab, so the typing pane disappears there. On the message
    // tab it is made visible before it gets the focus, since a hidden widget cannot take it.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        m_local->setVisible(tab != 1);
        findChild<QAction *>(QStringLiteral("tbPacketCT"))->setEnabled(tab == 0);
        if (tab == 2)
            m_local->setFocus();
    });
    layout->addWidget(m_tabs, 1);
    layout->addWidget(m_local);
}

void Form3::applyFonts()
{
    const QFont f = PaneFontFromSettings(m_g, QStringLiteral("Packet"));
    for (QTextEdit *p : {m_local, m_remote, m_wwvText, m_private})
        p->setFont(f);
}

// Enables the tools that need a node at the other end and sets the command tool to match: "CMD"
// with a link, "CONV" without one.
void Form3::showLinkTools(bool connected)
{
    for (const char *name :
         {"tbPacketDisconnect", "tbPacketSD", "tbPacketSU", "tbPacketAnnounce", "tbPacketSWWV"})
        findChild<QAction *>(QString::fromLatin1(name))->setEnabled(connected);
    setCommandCaption(connected ? QStringLiteral("CMD") : QStringLiteral("CONV"));
}

// The caption is more than a label: toggleCommandMode reads it to decide which way to switch, so
// it must change together with the controller's mode.
void Form3::setCommandCaption(const QString &caption)
{
    m_command->setText(caption);
    // The tool's tip follows its caption, like every tip only while tips are shown.
    if (m_g.DisplayToolTips)
        m_command->setToolTip(caption == QLatin1String("CONV")
                                  ? QStringLiteral("Go to Converse Mode")
                                  : QStringLiteral("Go to Command Mode"));
}

// Events only collect; the tick shows.
void Form3::rawData(const QString &text)
{
    // Appending matters: several events can arrive between two ticks, and during a hold they pile
    // up here until it is released.
    m_raw += text;
}
void Form3::wwvReport(const QString &text)
{
    m_wwv += text;
}
void Form3::privateNote(const QString &text)
{
    m_note += text;
}
void Form3::dxSpot(const QString &text)
{
    m_dx += text;
}

// Runs once a second. The age and the blinking labels go on during a hold; only the emptying of
// the buffers waits.
void Form3::tick()
{
    if (m_spotClock) {
        // This call itself advances the age of the shared last spot by a second, so it must run
        // exactly once for each tick.
        m_age->setText(SpotAgeText(m_g.LastSpot.ageOneSecond()));
    } else {
        m_age->clear();
    }
    // A waiting report or message blinks until its tab is seen.
    const auto waiting = [this](bool on, bool &blink, int tab, QLabel *label) {
        if (!on)
            return;
        // While blink is set the label changes between shown and hidden at each tick. Once its tab
        // is in front, blink is cleared and the label stays lit until clearRxPane turns it off.
        if (m_tabs->currentIndex() == tab)
            blink = false;
        label->setVisible(!blink || !label->isVisible());
    };
    waiting(m_noteWaiting, m_noteBlink, 2, m_privateLabel);
    waiting(m_wwvWaiting, m_wwvBlink, 1, m_wwvLabel);
    ShowSpotHold(m_g, *m_hold, *m_holdLabel);
    // Raw text goes first, so a change of the link is already known when the spots of the same
    // second are shown.
    if (!m_g.SpotList->hold()) {
        // The exchange empties the buffer before the text is shown, so text that arrives
        // afterwards starts a new batch and none is shown twice.
        if (!m_raw.isEmpty())
            showRawData(std::exchange(m_raw, QString()));
        if (!m_wwv.isEmpty())
            showWwvReport(std::exchange(m_wwv, QString()));
        if (!m_note.isEmpty())
            showPrivateNote(std::exchange(m_note, QString()));
        if (!m_dx.isEmpty())
            showSpot(std::exchange(m_dx, QString()));
    }
}

// Shows one batch of received text and then looks in it for a made or lost link. The labels, the
// tools and the shared link state all follow from that one result.
void Form3::showRawData(const QString &text)
{
    // The flag outlives the call because a batch may end in the middle of a line end. Private
    // notes have a flag of their own, so the two streams do not disturb each other.
    ShowNodeText(*m_remote, text, m_rawPendingCr);
    m_remote->moveCursor(QTextCursor::End);
    const PacketLinkChange link = DetectPacketLink(text, m_g.MyCall);
    // The disconnect is handled before the connect, so a batch that reports both ends as
    // connected.
    if (link.disconnected) {
        if (m_g.TNCForceCmd)
            if (DunmereProxy *tnc = server())
                m_g.CommandEsc ? tnc->GoToCommandModeEsc() : tnc->GoToCommandMode();
        m_linkLabel->setText(QStringLiteral("Monitoring"));
        // A disconnect in any letter case ends the link: no spot goes to a dead one.
        m_g.Cluster->setPacketNodeConnected(false);
        // Called directly as well as through the change signal, so the tools and the caption are
        // also right when the shared state already had this value.
        showLinkTools(false);
        emit packetPane(kPaneOnline, QString());
    }
    if (link.connected) {
        m_linkLabel->setText(QStringLiteral("Connected to ") + m_g.PacketNode);
        m_g.Cluster->setPacketNodeConnected(true);
        showLinkTools(true);
        emit packetPane(kPaneOnline, QStringLiteral("TNC Online"));
    }
}

void Form3::showWwvReport(const QString &text)
{
    // Text that does not parse as a report leaves the last one on screen and does not light the
    // label.
    const std::optional<WwvReport> r = ParseWwvReport(text);
    if (!r)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    // The values in Times New Roman 10 point, the title and time line in Arial.
    const QString row = QStringLiteral("<tr><td style='font-size:10pt'>%1</td>"
                                       "<td style='font-size:10pt'>%2</td></tr>");
    // Time and date are filled in first, then the four rows in a single arg call. That call does
    // not look into the text it inserts, so a percent sign with a digit in the node's text is not
    // taken for a place marker. The escaping shows characters such as "<" as text instead of
    // markup.
    m_wwvText->setHtml(
        QStringLiteral(
            "<p align=center style='font-family:Arial;font-size:12pt'>WWV Propagation Report</p>"
            "<p align=center style='font-family:Arial;font-size:10pt'>%1 on %2</p>"
            "<table style='font-family:\"Times New Roman\"'>%3%4%5%6</table>")
            .arg(FormatTimeByLocale(now.time()), FormatDateByLocale(now.date()))
            .arg(row.arg(QStringLiteral("Solar Flux Index:"), r->solarFlux.toHtmlEscaped()),
                 row.arg(QStringLiteral("A-Index:"), r->aIndex.toHtmlEscaped()),
                 row.arg(QStringLiteral("K-Index:"), r->kIndex.toHtmlEscaped()),
                 row.arg(QStringLiteral("Forecast:"), r->forecast.toHtmlEscaped())));
    // Qt's rich text takes no margin on a table: the values' indent of half
    // an inch is set on the table itself.
    for (QTextFrame *frame : m_wwvText->document()->rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame)) {
            QTextTableFormat format = table->format();
            // Logical dots per inch halved is half an inch: 48 pixels at 96 dpi.
            format.setLeftMargin(m_wwvText->logicalDpiX() / 2.0);
            table->setFormat(format);
        }
    m_wwvLabel->show();
    // Blinking starts afresh with each report, even if the one before had been seen.
    m_wwvWaiting = m_wwvBlink = true;
}

// Adds the note to the message pane and lights its label. If paging of packet messages is switched
// on, it also looks for a page to send to the operator's phone.
void Form3::showPrivateNote(const QString &text)
{
    AppendToPane(*m_private, CleanNodeText(text, m_notePendingCr));
    m_privateLabel->show();
    m_noteWaiting = m_noteBlink = true;
    if (!m_g.PagerSendPacketMessage)
        return;
    // The search covers the whole pane, not just the new text, so a page that was split over two
    // batches can still be found. The text is written back afterwards because TakePage works on
    // this copy.
    QString all = m_private->toPlainText();
    if (const std::optional<QString> page = TakePage(all, m_g.PagerNumeric)) {
        m_private->setPlainText(all);
        if (m_services.sendSpot)
            m_services.sendSpot->sendSpotServices()->pushSpotToPhone(*page);
    }
}

void Form3::showSpot(const QString &text)
{
    // Lines buffered within one second: the first is announced.
    const QString first = text.section(QLatin1Char('\r'), 0, 0).section(QLatin1Char('\n'), 0, 0);
    // Any of the lines naming RTTY, spot or not, leaves the hint for the next tune.
    if (text.contains(QLatin1String("rtty"), Qt::CaseInsensitive))
        m_g.LastSpot.hintRtty();
    // The age display starts only when the line was accepted as a spot; a rejected line leaves the
    // clock as it was.
    if (ShowSpotLine(m_g, first,
                     {.onFrequency = m_onFreq,
                      .announce = m_announce,
                      .thanks = m_announce1,
                      .thanksWithTime = true,
                      .wordAfterCallNeeded = true,
                      .frequencyAsSent = true}))
        m_spotClock = true;
}

// Sends the text exactly as given, so the caller supplies any line end; sendCommand adds the usual
// one. Without a server the text is dropped.
void Form3::sendLine(const QString &text)
{
    if (DunmereProxy *tnc = server())
        tnc->SendTextToTNC(text);
}

void Form3::sendCommand(const QString &text)
{
    sendLine(text + kLineEnd);
}

// The caption names the mode a click leads to, so "CMD" means that the controller is in converse
// mode now. The way to command mode is a call on the server, by one of two methods the settings
// choose; the way back is the typed command CONV.
void Form3::toggleCommandMode()
{
    if (m_command->text() == QLatin1String("CMD")) {
        if (DunmereProxy *tnc = server())
            m_g.CommandCtlc ? tnc->GoToCommandMode() : tnc->GoToCommandModeEsc();
        setCommandCaption(QStringLiteral("CONV"));
    } else {
        sendCommand(QStringLiteral("CONV"));
        setCommandCaption(QStringLiteral("CMD"));
    }
}

void Form3::toggleHold()
{
    ToggleSpotHold(m_g, *m_hold, *m_holdLabel);
}

void Form3::tuneToLastSpot()
{
    TuneToLastSpot(m_g, m_services.radio, *m_onFreq);
}

void Form3::announceSpot()
{
    SendOwnSpotTo(m_g, spots::ToPacket, m_services.sendSpot.get());
}

// Clears the pane in front and, for reports and messages, the label that announced them. Text
// still waiting in the buffers is not touched and appears at the next tick.
void Form3::clearRxPane()
{
    switch (m_tabs->currentIndex()) {
    case 0:
        m_remote->clear();
        m_local->setFocus();
        break;
    case 1:
        m_wwvText->clear();
        m_wwvLabel->hide();
        // This alone stops the blinking, since tick ignores the blink flag when nothing is
        // waiting. The typing pane gets no focus in this case because it is hidden on this tab.
        m_wwvWaiting = false;
        break;
    default:
        m_private->clear();
        m_privateLabel->hide();
        m_noteWaiting = false;
        m_local->setFocus();
        break;
    }
}

void Form3::findMarker()
{
    // Selecting the first "++" on the way leaves nothing to see: the caret
    // ends at character 2000 (the end of a shorter text) either way.
    QTextCursor at = m_remote->textCursor();
    // characterCount includes the document's closing paragraph mark, so the last valid position is
    // one less: a text of 300 characters counts 301 and gives 300, and an empty one gives 0.
    at.setPosition(qMin(2000, m_remote->document()->characterCount() - 1));
    m_remote->setTextCursor(at);
    m_remote->ensureCursorVisible();
}

void Form3::clearTxPane()
{
    m_local->clear();
    if (m_active)
        m_local->setFocus();
}

// Tells whether a key belongs to the window and, when run is set, carries out its command. With
// run false it has no effect, which lets the key-down and shortcut paths ask without acting.
bool Form3::handleWindowKey(QKeyEvent *e, bool run)
{
    // The masked modifiers must match exactly, so Alt+Shift+C is not the window's key, while a
    // keypad flag is ignored.
    const Qt::KeyboardModifiers mods =
        e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::ControlModifier && e->key() == Qt::Key_F) {
        if (run)
            FindInPanes(*m_local, qobject_cast<QTextEdit *>(m_tabs->currentWidget()), *this);
        return true;
    }
    if (mods != Qt::AltModifier)
        return false;
    // The keys reach the node even while the tool is unavailable.
    const auto tool = [this](const char *name) {
        // A disabled QAction ignores trigger, so the tool is enabled for the moment of the call
        // and then put back as it was.
        return [this, name] {
            QAction *a = findChild<QAction *>(QString::fromLatin1(name));
            const bool was = a->isEnabled();
            a->setEnabled(true);
            a->trigger();
            a->setEnabled(was);
        };
    };
    return RunWindowKey(*e,
                        {{Qt::Key_C, [this] { clearRxPane(); }},
                         {Qt::Key_L, [this] { clearTxPane(); }},
                         {Qt::Key_U, [this] { tuneToLastSpot(); }},
                         {Qt::Key_O, [this] { toggleHold(); }},
                         {Qt::Key_N, tool("tbPacketConnect")},
                         {Qt::Key_D, tool("tbPacketDisconnect")},
                         {Qt::Key_X, tool("tbPacketSD")},
                         {Qt::Key_V, tool("tbPacketSWWV")},
                         {Qt::Key_S, tool("tbPacketSU")}},
                        run);
}

// The window's own keys (pressed, they only keep the focused control from
// taking them), then the radio control's split and function keys; true
// when one of them used the key.
bool Form3::keyDown(QKeyEvent *e)
{
    // The window's own keys are asked first; when one matches, the radio control never sees the
    // key-down.
    if (handleWindowKey(e, false) || PassKeyDown(m_services.keys, *e, true, true)) {
        // Remembered for keyUp: a key used on its way down must not reach the radio's global keys
        // on its way up.
        m_usedKey = e->key();
        return true;
    }
    return false;
}

// The window's own keys act when they are let go, once however long they
// were held; every other key-up whose key-down was not used goes to the
// radio's global keys.
void Form3::keyUp(QKeyEvent *e)
{
    // Repeats are dropped before m_usedKey is read, so holding a key down does not wipe the note
    // that it was used.
    if (e->isAutoRepeat() || !m_ownKeys->cameUpHere(*e))
        return;
    const bool used = std::exchange(m_usedKey, 0) == e->key();
    // Asked first without running, then run. For an own key the return also keeps its release from
    // the radio.
    if (handleWindowKey(e, false)) {
        handleWindowKey(e);
        return;
    }
    if (!used)
        PassKeyUp(m_services.keys, *e);
}

// The panes' keys reach the window through its filter; they are not
// handed on a second time when a pane leaves them to the window.
bool Form3::paneHasFocus() const
{
    // The two panes named here must be the ones that carry the event filter; a pane in one place
    // but not the other would have its keys handled twice or not at all.
    QWidget *f = focusWidget();
    return f == m_local || f == m_remote;
}

// The window's keys come before the main window's menu letters, wherever
// in the window the focus is.
bool Form3::event(QEvent *event)
{
    // Only asks whether the key is the window's own; the command itself still waits for the
    // key-up.
    return TakeOwnKeyFirst(*event,
                           [this](QKeyEvent &key) { return handleWindowKey(&key, false); }) ||
           QWidget::event(event);
}

void Form3::keyPressEvent(QKeyEvent *event)
{
    // With a filtered pane in focus, keyDown has already had its turn in eventFilter, so the key
    // goes straight to the base class.
    if (paneHasFocus() || !keyDown(event))
        QWidget::keyPressEvent(event);
}

void Form3::keyReleaseEvent(QKeyEvent *event)
{
    if (!paneHasFocus())
        keyUp(event);
    QWidget::keyReleaseEvent(event);
}

// Handles the keys of the received and typing panes before the panes see them. Releases are passed
// to keyUp and still go on to the pane; for presses, returning true keeps the key from the pane.
bool Form3::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease && (watched == m_local || watched == m_remote))
        keyUp(static_cast<QKeyEvent *>(event));
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *e = static_cast<QKeyEvent *>(event);
    // Keys that count as typing in the typing pane skip keyDown, so the radio control's keys
    // cannot swallow text meant for the node.
    if (!(watched == m_local && TypedInTypingPane(*e)) && keyDown(e)) {
        if (watched == m_remote)
            FollowToTypingPane(*e, *m_local);
        return true;
    }
    // The keypad's Enter is Enter too, and so is Enter with Shift still held
    // from a capital letter.
    if (watched == m_local && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // The line is read before the pane inserts its own line break, while the caret is still on
        // it: "SH/DX" with the caret at its end goes out with the line end added. An empty pane
        // sends a bare CR, and a caret at the very start of a text sends nothing. There is no
        // return here, so the pane still starts a new line.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            if (m_local->toPlainText().isEmpty())
                sendLine(QStringLiteral("\r"));
            else if (m_local->textCursor().position() > 0)
                sendCommand(LineAtCaret(*m_local));
        }
    }
    // The star goes out at once and is still typed.
    if (watched == m_local && e->text() == QLatin1String("*"))
        sendLine(QStringLiteral("*\r"));
    // When the key was passed on to the typing pane, the received text must not act on it as well.
    if (watched == m_remote && RedirectTypingKey(*e, *m_local))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Every activation: the fonts the settings changed, the active flag, and
// a word when no TNC port is set up.
void Form3::activate()
{
    // One pane is compared for all four, since applyFonts sets them together.
    if (m_local->font() != PaneFontFromSettings(m_g, QStringLiteral("Packet")))
        applyFonts();
    m_active = true;
    // The window can be activated again while the box is still open, and a second box must not be
    // stacked on the first.
    if (m_g.TNCPort.none() && !(m_noPortBox && m_noPortBox->isVisible())) {
        // Shown without waiting: activation must not block in a nested loop.
        auto *box = NewProgramBox(this, QMessageBox::Information, QStringLiteral("Velorin"),
                                  QStringLiteral("TNC connection not found."));
        m_noPortBox = box;
        box->open();
    }
}

void Form3::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Everything below is set up once; another show must not restore the state again or follow
    // activation a second time.
    if (!m_firstShow)
        return;
    m_firstShow = false;
    ShowInKeptStateOf(*this, m_windowState);
    FollowActivation(
        *this, [this] { activate(); }, [this] { m_active = false; });
}

void Form3::closeEvent(QCloseEvent *event)
{
    // The events are cut off before the timer stops, because without ticks nothing would empty the
    // buffers again.
    if (DunmereProxy *tnc = server())
        disconnect(tnc, nullptr, this, nullptr);
    m_timer->stop();
    m_active = false;
    // Only a window closed in its normal state records its state; the
    // opener records its place.
    StoreNormalState(m_g, *this, QStringLiteral("Packet"));
    // The hold belongs to the shared spot list and could otherwise outlast the window whose tool
    // controls it.
    EndOperatorSpotHold(m_g);
    QWidget::closeEvent(event);
}

} // namespace velorin::cluster
