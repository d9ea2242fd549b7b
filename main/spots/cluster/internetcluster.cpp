/*
 * Fetches spot, announcement and propagation pages through a D-Bus server and shows them, newest
 * first, in a tabbed window. A request goes through ask, which checks the connection without
 * blocking and sends a ping; pingSuccess then asks for the page that m_requestKind names, and the
 * page comes back as a separate event. Spot pages pass from webData through m_pendingText to
 * showPending, which also fills the summary labels. m_hold says that pages must wait, m_userHold
 * that the operator asked for this here rather than the shared spot list. The free functions
 * before the window work on plain text and need no window.
 */
#include "main/spots/cluster/internetcluster.h"

#include "main/core/conversions.h"
#include "main/core/internetstate.h"
#include "main/core/textencoders.h"
#include "main/core/widgets/namedchild.h"
#include "main/radio/rigdesk.h"
#include "main/radio/webconnector.h"
#include "main/spots/cluster/finddialog.h"
#include "main/spots/cluster/terminalpanes.h"
#include "main/spots/spotintake.h"
#include "main/spots/webspots.h"
#include "nimbrelproxy.h"

#include <QDBusPendingCallWatcher>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace velorin::cluster {

namespace {
// Both limits count characters of the Spots pane. showPending picks one by its service argument,
// and since new text goes on top, the cut takes the oldest lines.
constexpr int kWebPaneLimit = 2000;
constexpr int kServicePaneLimit = 20000;
// The public web cluster site whose spot tables are turned into lines.
const QLatin1String kTableSiteHost("dxsummit.fi");
} // namespace

// Reads the first line of the pane, where the newest spot stands. A text that starts "K1ABC-@
// 14025.0 JA1XYZ       CQ up 2" gives announce "JA1XYZ" and, when blanks follow the comment,
// announce1 "14025.0 CQ up 2 (tnx K1ABC via the Web) ". Text that is too short, or has no point or
// no blank, gives nothing, and the caller then leaves its labels alone.
std::optional<WebSpotSummary> SummariseSpotPane(const QString &t)
{
    if (t.size() < 73)
        return std::nullopt;
    // p: the decimal point of the newest spot's frequency.
    const qsizetype p = t.indexOf(QLatin1Char('.'));
    // The spotter and the frequency are found as words in this trimmed copy, while p counts in the
    // untrimmed text, so the two kinds of position must not be mixed.
    const QString trimmed = t.trimmed();
    const qsizetype spotterEnd = trimmed.indexOf(QLatin1Char(' '));
    if (p < 0 || spotterEnd < 0)
        return std::nullopt;
    WebSpotSummary s;
    // One decimal follows the point, so the call's column starts two characters after it; the trim
    // removes the blanks around a shorter call.
    s.announce = t.mid(p + 2, 11).trimmed();
    // Four characters after the point lies inside the call, past the blank before it. The first
    // blank found from here is therefore the one that ends the call, and the comment starts there.
    QString comment = t.mid(p + 4);
    const qsizetype blank = comment.indexOf(QLatin1Char(' '));
    // The length is cut before the trim, so the blanks between call and comment count towards the
    // 36 or 30 characters. Without a blank after the call the comment is empty.
    comment = LeftCharacters(blank < 0 ? QString() : comment.mid(blank), t.size() > 75 ? 36 : 30)
                  .trimmed();
    comment.remove(QLatin1Char('"'));
    // The suffix of the spotter's call tells where the spot came from: "K1ABC-@" becomes "(tnx
    // K1ABC via the Web)", "K1ABC-#" becomes "(tnx K1ABC via Skimmer)", and a plain call gets just
    // the closing bracket.
    QString credit = QStringLiteral(" (tnx ") + trimmed.left(spotterEnd).trimmed();
    if (credit.contains(QLatin1String("-@")))
        credit.remove(QLatin1String("-@")).append(QLatin1String(" via the Web) "));
    else if (credit.contains(QLatin1String("-#")))
        credit.remove(QLatin1String("-#")).append(QLatin1String(" via Skimmer) "));
    else
        credit += QLatin1String(") ");
    const QString frequency = trimmed.mid(spotterEnd).trimmed().section(QLatin1Char(' '), 0, 0);
    s.announce1 = frequency + QLatin1Char(' ') + comment + credit;
    return s;
}

// Takes the number from fixed columns, not from words, and stops at the first character that
// cannot belong to it. A column of " 7010.5" becomes 7010.5 kHz and so 701050 in units of 10 Hz.
RadioFrequency NewestSpotFrequency(const QString &paneText)
{
    // Seven characters from the tenth: the blank before the newest line's
    // frequency and its kilohertz; blanks inside do not end the number.
    QString column = paneText.mid(9, 7);
    column.remove(QRegularExpression(QStringLiteral("[ \t\n]")));
    qsizetype n = 0;
    bool point = false;
    while (n < column.size() &&
           (IsDigit09(column[n]) || (!point && column[n] == QLatin1Char('.')))) {
        point = point || column[n] == QLatin1Char('.');
        ++n;
    }
    // The test of n comes first because column may be empty, as it is for a pane of fewer than ten
    // characters; column[0] would then be out of range. A number that starts with its point also
    // counts as none.
    if (n == 0 || !IsDigit09(column[0]))
        return 0;
    // Rounding is needed because a decimal fraction times 100 can land just below the whole
    // number, and plain truncation would then lose one unit.
    return RadioFrequency(std::llround(column.left(n).toDouble() * 100));
}

// An empty text and no text differ: webResponse shows the empty one, which wipes the status bar,
// but leaves the last message standing for a code that is not listed.
std::optional<QString> WebProgressText(int status)
{
    switch (status) {
    case 8:
    case 12:
        return QString();
    case 1:
        return QStringLiteral("Looking up the IP address of the web cluster...");
    case 2:
        return QStringLiteral("Successfully found the IP address of the web cluster...");
    case 3:
        return QStringLiteral("Connecting to the web cluster...");
    case 4:
        return QStringLiteral("Connected to the web cluster...");
    case 5:
        return QStringLiteral("Sending a request to the web cluster...");
    case 6:
        return QStringLiteral("Successfully sent the request.");
    case 7:
        return QStringLiteral("Receiving a response from the web cluster...");
    case 9:
        return QStringLiteral("Disconnecting from the web cluster...");
    case 10:
        return QStringLiteral("Disconnected from the web cluster.");
    case 11:
        return QStringLiteral("An error occurred while communicating with the web cluster.");
    case 100:
        return QStringLiteral("Web access cancelled.");
    default:
        return std::nullopt;
    }
}

// The panes must exist before applyTextFont, and the connector before server() can return
// anything. The timer starts last, when the hold tool it updates is in place.
Form5::Form5(Globals &g, InternetState &internet, Services services, QWidget *parent)
    : QWidget(parent), m_g(g), m_internet(internet), m_services(std::move(services))
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Internet Cluster"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QToolBar *bar = AddWindowBar(*this, *layout, m_g.DisplayToolTips);
    AddBarTools<Form5>(
        *bar, *this, m_g,
        {
            {"tbWebTune", "T&une", "Tune rig to this frequency", &Form5::tuneToNewestSpot},
            {"tbWebClear", "&Clear", "Clear dx spot panel", &Form5::clearPane},
            {"tbWebHold", "H&old", "Stop incoming data", nullptr},
            {"tbWebGetDX", "Get D&X", "Get latest spots", &Form5::getDXSpots},
            {"tbWebGetAnn", "&Get Ann", "Get public announcements", &Form5::getAnnouncements},
            {"tbWebCancel", "Cance&l", "Stop transfer", nullptr},
            {"tbWebAnnounce", "A&nnounce", "Sent dx spot announcement", &Form5::announceSpot},
        });
    // The Hold entry in the table above has no handler of its own; its clicks arrive here. Cancel
    // has none either, matching the empty cancelTransfer.
    m_holdTool = WireHoldTool(*this, "tbWebHold", [this] { toggleHold(); });
    // Not on the bar; Alt+P reaches it.
    auto *prop = NamedChild<QAction>("tbWebGetProp", "Get Prop", this);
    if (m_g.DisplayToolTips)
        prop->setToolTip(QStringLiteral("Get propagation forecasts"));
    connect(prop, &QAction::triggered, this, &Form5::getPropagation);

    auto *panel = NamedChild<QWidget>("Picture1", this);
    auto *grid = new QGridLayout(panel);
    m_announce = PanelLabel(*panel, "Announce");
    m_announce1 = PanelLabel(*panel, "Announce1");
    grid->addWidget(m_announce, 0, 0);
    grid->addWidget(m_announce1, 0, 1);
    auto *line = NamedChild<QFrame>("Line1", panel);
    line->setFrameShape(QFrame::HLine);
    grid->addWidget(line, 1, 0, 1, 2);
    layout->addWidget(panel);
    // After a click on the bar the top panel holds the focus.
    connect(bar, &QToolBar::actionTriggered, panel,
            [panel] { panel->setFocus(Qt::OtherFocusReason); });

    auto pane = [this](const char *name) {
        auto *p = NamedChild<QTextEdit>(name, this);
        p->setReadOnly(true);
        p->setLineWrapMode(QTextEdit::NoWrap);
        return p;
    };
    m_remote = pane("RemoteText");
    m_private = pane("PrivateText");
    m_wwv = pane("WWVText");
    // This pane is in no tab and no layout; webWwv keeps the latest report in it while the
    // operator reads the copy in the announcements.
    m_wwv->hide();
    applyTextFont();
    m_tabs = NamedChild<QTabWidget>("SSTab1", this);
    m_tabs->addTab(m_remote, QStringLiteral("&Spots"));
    m_tabs->addTab(m_private, QStringLiteral("&Announcements"));
    layout->addWidget(m_tabs, 1);
    m_status = NamedChild<QStatusBar>("StatusBar1", this);
    layout->addWidget(m_status);
    new WindowKeyPreview(this, *this);

    m_connector = std::make_unique<radio::WebConnector>();
    // Without a server the window still opens, but no events are connected and every request ends
    // early in ask.
    if (NimbrelProxy *web = server()) {
        connect(web, &NimbrelProxy::PingSuccess, this, &Form5::pingSuccess);
        connect(web, &NimbrelProxy::WebResponse, this, [this](short s) { webResponse(s); });
        connect(web, &NimbrelProxy::WebData, this, &Form5::webData);
        connect(web, &NimbrelProxy::WebAnnounce, this, &Form5::webAnnounce);
        connect(web, &NimbrelProxy::WebWWV, this, &Form5::webWwv);
    }
    m_windowState = KeptStateSetting(m_g, QStringLiteral("Web"));
    m_timer = StartWindowTimer(*this, 100, [this] { followHold(); });
}

// Defined here, where WebConnector is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
Form5::~Form5() = default;

// Can be null, so each caller tests the result before using it.
NimbrelProxy *Form5::server() const
{
    return m_connector ? m_connector->clsWeb().get() : nullptr;
}

// Starts a request: shows the tab, remembers the kind (0 spots, 1 propagation, 2 announcements)
// and asks the server whether it is connected. If so, it sends the given number of pings and
// pingSuccess goes on from there; if not, icon and statusText are passed on with markOffline.
void Form5::ask(int tab, int kind, int tests, int icon, const QString &statusText)
{
    m_tabs->setCurrentIndex(tab);
    m_requestKind = kind;
    NimbrelProxy *web = server();
    if (!web)
        return;
    // The answer comes back as an event: the window thread never waits for it.
    auto *watch = new QDBusPendingCallWatcher(web->ActiveConnection(), this);
    connect(watch, &QDBusPendingCallWatcher::finished, this,
            [this, watch, tests, icon, statusText] {
                // The watcher is a child of the window, so without this one would pile up with
                // each request until the window is destroyed.
                watch->deleteLater();
                const QDBusPendingReply<bool> online = *watch;
                // Fetched again because this runs later, when the answer arrives, and not while
                // ask is on the stack.
                NimbrelProxy *web = server();
                if (!web)
                    return;
                // A failed D-Bus call has no valid value and is treated like the answer "not
                // connected".
                if (online.isValid() && online.value()) {
                    // Set before the pings go out, so that whichever answer comes first finds it.
                    m_pingPending = true;
                    for (int i = 0; i < tests; ++i)
                        web->TestWebConnection(m_g.PingHost, QStringLiteral("7"),
                                               QStringLiteral("64"), QStringLiteral("ECHO"));
                    return;
                }
                // With this setting the request ends silently: the shared online state stays as it
                // is and nothing is emitted.
                if (m_g.IgnoreInternetErrors)
                    return;
                m_internet.setOnline(false);
                web->SetWebConnectionStatus(false);
                emit markOffline(icon, statusText);
            });
}

void Form5::getDXSpots()
{
    // One ping for each enabled source, so two when both are on. The first answer already fetches
    // both lists.
    ask(0, 0, int(m_g.WebClusterEnable) + int(m_g.SendoraSpotEnable), 403, QString());
}

void Form5::getAnnouncements()
{
    ask(1, 2, 1, 402, QString());
}

void Form5::getPropagation()
{
    ask(1, 1, 1, 402, QStringLiteral("Net Offline"));
}

// Acts on one answer for each request: the flag is cleared by the first, and a second ping's
// answer returns at once.
void Form5::pingSuccess(bool status)
{
    if (!m_pingPending)
        return;
    m_pingPending = false;
    NimbrelProxy *web = server();
    if (!status) {
        m_status->showMessage(QStringLiteral("Not online."));
        emit markOffline(0, QString());
        return;
    }
    if (!web)
        return;
    // The kind is read now, not when the ping was sent, so the latest value counts. Web cluster
    // pages of all three kinds use the same server call and differ just in the address.
    switch (m_requestKind) {
    case 0:
        if (m_g.WebClusterEnable)
            web->GetWebClusterSpots(m_g.SpotManager.WebClusterURL());
        if (m_g.SendoraSpotEnable)
            web->GetSendoraSpots(spots::ServiceSpotListAddress(m_g));
        break;
    case 1:
        web->GetWebClusterSpots(m_g.WebClusterURLWWV);
        break;
    default:
        web->GetWebClusterSpots(m_g.WebClusterURLAnn);
        break;
    }
}

void Form5::webResponse(int status)
{
    if (const std::optional<QString> text = WebProgressText(status))
        m_status->showMessage(*text);
}

void Form5::webData(const QString &text)
{
    QString page = text;
    // One blank for each quote keeps the length, and with it the fixed columns that the summary
    // and the frequency are read from.
    page.replace(QLatin1Char('"'), QLatin1Char(' '));
    // The shared hold is tested as well as m_hold, because m_hold follows it only at the next
    // timer tick.
    if (m_g.SpotList->hold() || m_hold) {
        // Held pages wait until the hold is released.
        m_pendingText += page;
        return;
    }
    m_pendingText = page;
    // The station service's pages are known by this word; they get the larger pane limit and skip
    // the table parsing.
    showPending(page.contains(QLatin1String("Sendora")));
}

void Form5::showPending(bool service)
{
    // A page of the public web cluster site: its spot table as text lines,
    // which stay the pending text.
    if (!service && !m_pendingText.contains(QLatin1String("Sendora")) &&
        m_pendingText.contains(QLatin1String("DX-Summit")))
        m_pendingText = spots::ParseWebSpotTable(m_pendingText);
    QString lines = m_pendingText;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Without a closing line end the last new line would run into the first old one.
    if (!lines.isEmpty() && !lines.endsWith(QLatin1Char('\n')))
        lines += QLatin1Char('\n');
    // New text goes first, which the functions that read the newest spot rely on. With the limit
    // of 2000, 300 new characters on top of 1900 old ones push out the last 200.
    const QString all = lines + m_remote->toPlainText();
    m_remote->setPlainText(LeftCharacters(all, service ? kServicePaneLimit : kWebPaneLimit));
    if (const std::optional<WebSpotSummary> s = SummariseSpotPane(m_remote->toPlainText())) {
        m_announce->setText(s->announce);
        m_announce1->setText(s->announce1);
    }
}

void Form5::webAnnounce(const QString &text)
{
    m_tabs->setCurrentIndex(1);
    m_private->setPlainText(text + QStringLiteral("\n\n") + m_private->toPlainText());
}

void Form5::webWwv(const QString &text)
{
    // The propagation report has no pane of its own: it heads the announcements.
    m_tabs->setCurrentIndex(1);
    m_wwv->setPlainText(text);
    m_private->setPlainText(text + QStringLiteral("\n\n") + m_private->toPlainText());
}

// Runs ten times a second and copies the shared hold into this window, unless the operator has set
// a hold here, which then stands until toggleHold ends it.
void Form5::followHold()
{
    if (m_userHold)
        return;
    m_hold = m_g.SpotList->hold();
    m_holdTool->setChecked(m_hold);
}

// Changes this window's hold alone and never the shared one. If the spot list is still held after
// a release here, the next followHold takes that hold over again.
void Form5::toggleHold()
{
    if (m_hold) {
        m_hold = m_userHold = false;
        m_holdTool->setChecked(false);
        // The text stays pending: a page that comes held is added to it.
        if (!m_pendingText.isEmpty())
            showPending(m_g.SpotManager.WebClusterURL().toLower().contains(kTableSiteHost) ||
                        m_pendingText.contains(QLatin1String("Sendora")));
        return;
    }
    m_hold = m_userHold = true;
    m_holdTool->setChecked(true);
}

void Form5::tuneToNewestSpot()
{
    // Zero means that the pane's first line holds no readable frequency, and the rig must then
    // stay where it is.
    if (const RadioFrequency f = NewestSpotFrequency(m_remote->toPlainText()); f > 0)
        radio::RigDesk(m_g).tune(f);
}

void Form5::clearPane()
{
    if (m_tabs->currentIndex() == 0) {
        m_remote->clear();
        m_requestKind = 0;
    } else {
        m_private->clear();
        m_requestKind = 2;
    }
}

void Form5::announceSpot()
{
    SendOwnSpotTo(m_g, spots::ToWebCluster, m_services.sendSpot.get());
}

// Returns a pointer to the member function for a key, or null. Keeping the lookup apart from the
// call lets the same table answer "is this our key?" on the way down and run the command on the
// way up.
void (Form5::*Form5::windowCommand(const QKeyEvent &e))()
{
    // Only these three modifiers are compared, and they must match exactly: Alt+G is a command,
    // Alt+Shift+G is not, and a keypad flag makes no difference.
    const Qt::KeyboardModifiers mods =
        e.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::ControlModifier && e.key() == Qt::Key_F)
        return &Form5::showFind;
    if (mods != Qt::AltModifier)
        return nullptr;
    switch (e.key()) {
    case Qt::Key_U:
        return &Form5::tuneToNewestSpot;
    case Qt::Key_O:
        return &Form5::toggleHold;
    case Qt::Key_C:
        return &Form5::clearPane;
    case Qt::Key_G:
        return &Form5::getAnnouncements;
    case Qt::Key_X:
        return &Form5::getDXSpots;
    case Qt::Key_P:
        return &Form5::getPropagation;
    case Qt::Key_L:
        return &Form5::cancelTransfer;
    case Qt::Key_N:
        return &Form5::announceSpot;
    default:
        return nullptr;
    }
}

void Form5::showFind()
{
    // Searches the pane of the tab in front; exec keeps the dialog, a local object, alive until it
    // is closed.
    Dialog10 find(qobject_cast<QTextEdit *>(m_tabs->currentWidget()), this);
    find.exec();
}

// The window's letters come before the main window's menu letters.
bool Form5::windowKeyBeforeShortcuts(const QKeyEvent &event) const
{
    return windowCommand(event) != nullptr;
}

bool Form5::windowKeyPressed(QKeyEvent &event)
{
    // The window's own keys act when they are let go; pressed, they only
    // keep the focused control from taking them.
    return PassKeyDown(m_services.keys, event, false, true) || windowCommand(event) != nullptr;
}

bool Form5::windowKeyReleased(QKeyEvent &event)
{
    const auto command = windowCommand(event);
    // A held key can send repeated releases; they are still reported as used but do not run the
    // command again.
    if (command && !event.isAutoRepeat())
        (this->*command)();
    return command != nullptr;
}

void Form5::applyTextFont()
{
    const QFont font = PaneFontFromSettings(m_g, QStringLiteral("Telnet"));
    // Both text panes get their font together, so one stands for the two. The early return spares
    // them a new layout at each activation.
    if (m_private->font() == font)
        return;
    // The propagation pane keeps its own font.
    for (QTextEdit *p : {m_remote, m_private})
        p->setFont(font);
}

void Form5::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The rest belongs to the first show alone; a later one must neither reset the window state
    // nor follow the activation twice.
    if (!std::exchange(m_firstShow, false))
        return;
    ShowInKeptStateOf(*this, m_windowState);
    FollowActivation(
        *this, [this] { applyTextFont(); }, [] {});
}

void Form5::closeEvent(QCloseEvent *event)
{
    // Server events still under way must not reach a window that has closed.
    if (NimbrelProxy *web = server())
        disconnect(web, nullptr, this, nullptr);
    m_timer->stop();
    // Only a window closed in its normal state records its state; the
    // opener records its place.
    StoreNormalState(m_g, *this, QStringLiteral("Web"));
    QWidget::closeEvent(event);
}

} // namespace velorin::cluster
