/*
 * Runs the PSK window on a modem engine that answers by signals: the operator's choices and text
 * go out through m_engine, and its reports set the controls. The constructor connects the engine,
 * builds controls and menus, routes the commands and then opens, since later steps use what
 * earlier ones made. m_txState, kept from the engine's reports, drives the TX button and the count
 * of waiting text. Received characters pass through onCharacter, which holds them while the mouse
 * pauses the pane. Macros are expanded when their turn comes and then queued like typed text.
 */
#include "main/modes/psk/pskwindow.h"
#include "main/core/hookmembers.h"

#include "main/core/conversions.h"
#include "main/core/focuscall.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/leadingnumber.h"
#include "main/core/settingsstore.h"
#include "main/core/textencoders.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/altmenukeys.h"
#include "main/core/widgets/committedtext.h"
#include "main/core/widgets/typedlist.h"
#include "main/mainwindow/windowhost.h"
#include "main/modes/digital/capturedframe.h"
#include "main/modes/digital/colorsandfonts.h"
#include "main/modes/digital/fldigipresence.h"
#include "main/modes/digital/macroeditor.h"
#include "main/modes/digital/macrokeywords.h"
#include "main/modes/digital/modemcontact.h"
#include "main/modes/digital/modemframe.h"
#include "main/modes/digital/modemmacrostore.h"
#include "main/modes/digital/modemwindowstate.h"
#include "main/modes/digital/receivepane.h"
#include "main/modes/digital/receivepopup.h"
#include "main/modes/digital/sendfile.h"
#include "main/modes/psk/mmvariengine.h"
#include "main/modes/psk/mmvarisettings.h"
#include "main/modes/psk/pskview.h"
#include "main/modes/rtty/rttylogic.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <initializer_list>

namespace velorin::modes::psk {

namespace {

constexpr int Twips = 15; // per pixel
// The window width, in twips, at which the macro group has its full size: 13380 / 15 = 892 pixels.
// placeControls scales the group, its buttons and their spacing by the real width over this one.
constexpr double DesignWidth = 13380;

int Px(double twips)
{
    return rtty::Nearest(twips / Twips);
}

// The id travels with the action as a property, because the menus share one handler that reads it
// back and passes it to runCommand. The object name, such as Command1056, lets one action be found
// among the window's children.
QAction *Command(QMenu *menu, int id, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setProperty("commandId", id);
    a->setObjectName(QStringLiteral("Command%1").arg(id));
    return a;
}

// A menu's commands in their order; id 0 stands for a separator.
struct MenuCommand
{
    int id;
    const char *caption;
};

// A real command cannot have id 0: it would become a separator and its caption would be ignored.
// Captions are read as Latin-1.
void AddCommands(QMenu *menu, std::initializer_list<MenuCommand> commands)
{
    for (const MenuCommand &c : commands) {
        if (c.id == 0)
            menu->addSeparator();
        else
            Command(menu, c.id, QString::fromLatin1(c.caption));
    }
}

// Lays `widgets` into `row` in their order.
void AddAll(QBoxLayout *row, std::initializer_list<QWidget *> widgets)
{
    for (QWidget *w : widgets)
        row->addWidget(w);
}

// A panel's two rows of controls, close together.
std::pair<QHBoxLayout *, QHBoxLayout *> TwoRows(QWidget *panel)
{
    auto *rows = new QVBoxLayout(panel);
    rows->setContentsMargins(2, 2, 2, 2);
    rows->setSpacing(2);
    auto *first = new QHBoxLayout;
    auto *second = new QHBoxLayout;
    rows->addLayout(first);
    rows->addLayout(second);
    // The panel's outer layout has taken over both rows, so the caller fills them but must not
    // delete them.
    return {first, second};
}

} // namespace

// An empty device function is replaced by the system's own list, so soundDevices can be called
// without a check from here on. The engine's handlers write to controls that do not exist until
// buildControls has run, which is why the engine is set running as late as openingSequence.
Form401::Form401(Globals &g, std::unique_ptr<PskLinks> links, SoundDevices devices, QWidget *parent)
    : ModemWindow(g, std::move(links), ModemEngine::Psk, QStringLiteral("MMVARI"),
                  QStringLiteral("Velorin BPSK "), parent),
      soundDevices(devices ? std::move(devices) : SystemSoundDevices)
{
    setObjectName(QStringLiteral("Form401"));
    m_engine = new MmvariEngine(this);
    m_engine->setEndpoint(m_links->fldigiHost(), m_links->fldigiPort());
    connect(m_engine, &MmvariEngine::trace, this, [](const QString &t) { DebugTrace(t); });
    connect(m_engine, &MmvariEngine::modesKnown, this, &Form401::fillModes);
    connect(m_engine, &MmvariEngine::transmitState, this, &Form401::onTransmitState);
    connect(m_engine, &MmvariEngine::speedReported, this, &Form401::onSpeed);
    connect(m_engine, &MmvariEngine::modeReported, this, &Form401::onMode);
    connect(m_engine, &MmvariEngine::transmitCarrierReported, this, &Form401::onTransmitCarrier);
    connect(m_engine, &MmvariEngine::receiveCarrierReported, this, &Form401::onReceiveCarrier);
    connect(m_engine, &MmvariEngine::netReported, this, &Form401::onNet);
    connect(m_engine, &MmvariEngine::characterReceived, this, &Form401::onCharacter);
    connect(m_engine, &MmvariEngine::signalToNoise, this, [this](int sn) {
        LSN->setText(QStringLiteral("S/N=") + QString::number(sn) + QStringLiteral("dB"));
    });
    connect(m_engine, &MmvariEngine::qualityReported, this,
            [this](int percent) { XMMVLvl->setValue(percent); });
    connect(m_engine, &MmvariEngine::presenceChanged, this, [this](bool present) {
        m_linkPanel->setText(
            FldigiPresenceText(present, m_links->fldigiHost(), m_links->fldigiPort()));
        // Resets the transmit state before a start of the engine is asked for, and does so on each
        // report of absence, not just the first.
        if (!present)
            fldigiSilent();
        if (!present && !std::exchange(m_engineStartAsked, true)) {
            // Started once per opening; the engine asks again on its polls.
            QPointer<Form401> self(this);
            // The answer may come after the window has been destroyed, so the callback carries a
            // guarded pointer, which is null by then, and not the window itself.
            m_links->startEngine([self](bool started) {
                if (!self)
                    return;
                if (started)
                    self->m_engine->ownEngine();
                else
                    self->m_links->message(FldigiSilentMessage(false, self->m_links->fldigiHost(),
                                                               self->m_links->fldigiPort()));
            });
        }
    });
    buildControls();
    buildCommandBars();
    // Alt+F and Alt+V are the window's File and View menus before the
    // main window's menus of the same letters.
    new AltMenuKeys(this, m_menus);
    // Passes on the pointers of the name, QTH and report boxes, so buildControls must have made
    // them before this call.
    routeCommands();
    openingSequence();
    connect(new ActivationWatch(this), &ActivationWatch::activated, this, [this] {
        ModemWindowActivated(m_g);
        // The offset follows the carrier the window transmits on.
        if (const auto hz = CarrierHertz(CBTX->currentText()))
            m_g.Psk.tuneCarrier(*hz);
    });
}

// On this road closingSequence does not save the settings; that is left to an ordinary close.
Form401::~Form401()
{
    closeOnce(ClosingRoad::Destroyed);
}

// ------------------------------------------------------------- controls

void Form401::buildControls()
{
    const auto button = ModemButton;
    const auto combo = [](QWidget *parent, const QString &name, const QStringList &items) {
        auto *c = new QComboBox(parent);
        c->setObjectName(name);
        c->setEditable(true);
        KeepTypedText(c);
        // A text typed in is no click of the list: it sets nothing on the modem.
        ChoiceOnlyFromList(c);
        c->addItems(items);
        return c;
    };
    m_menus = new QMenuBar(this);
    m_controls = new QWidget(this);
    // Two rows: the modem and transmit controls, then filters and views.
    const auto [row, row2] = TwoRows(m_controls);
    CBMode = combo(m_controls, QStringLiteral("CBMode"), {});
    CBSpeed = combo(m_controls, QStringLiteral("CBSpeed"), PskSpeedTexts());
    const QStringList carriers{QStringLiteral("1200"), QStringLiteral("1500"),
                               QStringLiteral("1750"), QStringLiteral("2000")};
    CBRX = combo(m_controls, QStringLiteral("CBRX"), carriers);
    CBTX = combo(m_controls, QStringLiteral("CBTX"), carriers);
    // Gives both boxes a usable number from the start, so that showEvent can tune the offset
    // before the engine has reported any carrier.
    for (QComboBox *c : {CBRX, CBTX})
        c->setEditText(QStringLiteral("1500"));
    CBSpeed->setCurrentIndex(int(PskSpeedTexts().indexOf(QStringLiteral("31.25"))));
    BtnAFC = button(m_controls, QStringLiteral("BtnAFC"), QStringLiteral("AFC"), true);
    BtnNET = button(m_controls, QStringLiteral("BtnNET"), QStringLiteral("NET"), true);
    const auto label = [](const char *text, QWidget *parent) {
        return new QLabel(QString::fromLatin1(text), parent);
    };
    AddAll(row, {CBMode, CBSpeed, label("RX", m_controls), CBRX, label("TX", m_controls), CBTX,
                 BtnAFC, BtnNET});
    const QStringList filters{QStringLiteral("Wide"), QStringLiteral("Med"), QStringLiteral("Nrw"),
                              QStringLiteral("X-Nrw")};
    // A view's place in this list is its number in the rest of the window: 0 for FFT, 1 for WF, 2
    // for SYN, 3 for WAV. setView, the View menu's commands and the stored setting use the same
    // numbers, so the order must not change.
    const QStringList views{QStringLiteral("FFT"), QStringLiteral("WF"), QStringLiteral("SYN"),
                            QStringLiteral("WAV")};
    for (int i = 0; i < 4; ++i) {
        BtnBPF << button(m_controls, QStringLiteral("BtnBPF%1").arg(i), filters.at(i), true);
        row2->addWidget(BtnBPF.last());
        // fldigi has no filter switch: the window keeps the stored choice.
        MarkNotCarriedByFldigi(*BtnBPF.last(), filters.at(i) + QStringLiteral(" receive filter"));
        connect(BtnBPF.last(), &QPushButton::clicked, this, [this, i] {
            m_filter = i;
            RefreshViewButtons();
        });
    }
    for (int i = 0; i < 4; ++i) {
        BtnFFT << button(m_controls, QStringLiteral("BtnFFT%1").arg(i), views.at(i), true);
        row2->addWidget(BtnFFT.last());
        connect(BtnFFT.last(), &QPushButton::clicked, this, [this, i] { setView(i); });
    }
    BtnTX1 = button(m_controls, QStringLiteral("BtnTX1"), QStringLiteral("TX"), true);
    BtnTXOFF = button(m_controls, QStringLiteral("BtnTXOFF"), QStringLiteral("TX OFF"), false);
    BtnCW = button(m_controls, QStringLiteral("BtnCW"), QStringLiteral("CW ID"), false);
    AddAll(row, {BtnTX1, BtnTXOFF, BtnCW});
    LSN = new QLabel(QStringLiteral("S/N="), m_controls);
    LSN->setObjectName(QStringLiteral("LSN"));
    row2->addWidget(LSN);
    row2->addStretch();
    row->addStretch();
    for (QComboBox *c : {CBMode, CBSpeed, CBRX, CBTX})
        c->setMinimumContentsLength(6);
    for (QPushButton *b : m_controls->findChildren<QPushButton *>())
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 16);

    XMMVView = new QLabel(this);
    XMMVView->setObjectName(QStringLiteral("XMMVView"));
    XMMVView->setStyleSheet(QStringLiteral("background: black; color: grey;"));
    XMMVView->setAlignment(Qt::AlignCenter);
    XMMVLvl = new QProgressBar(this);
    XMMVLvl->setObjectName(QStringLiteral("XMMVLvl"));
    XMMVLvl->setOrientation(Qt::Vertical);
    XMMVLvl->setRange(0, 100);
    XMMVLvl->setValue(0);
    XMMVLvl->setTextVisible(false);
    XMMVLvl->setToolTip(QStringLiteral("Signal quality"));
    // A capture that does not start is traced and nothing more: the window still opens, and
    // receiving and sending text do not depend on it.
    m_captured = new CapturedFrame(this);
    if (!m_captured->startCapture())
        DebugTrace(QStringLiteral("PSK view: no sound input to capture"));
    mnuPopup = new QMenu(QStringLiteral("Popup"), this);
    QAction *setNotch = mnuPopup->addAction(QStringLiteral("&Set notch on here"));
    QAction *deleteNotches = mnuPopup->addAction(QStringLiteral("&Delete all notches"));
    mnuPopup->addSeparator();
    QAction *txCarrier = mnuPopup->addAction(QStringLiteral("Set &TX Carrier on here"));
    setNotch->setObjectName(QStringLiteral("mnuSetNotch"));
    deleteNotches->setObjectName(QStringLiteral("mnuDelAllNotches"));
    txCarrier->setObjectName(QStringLiteral("mnuTxCarrier"));
    // fldigi has no notches to set or delete.
    mnuPopup->setToolTipsVisible(true);
    MarkNotCarriedByFldigi(*setNotch, QStringLiteral("Notch"));
    MarkNotCarriedByFldigi(*deleteNotches, QStringLiteral("Notch"));
    // The menu still counts as visible while aboutToHide is being emitted, so a direct call of
    // drawView would paint the red mark once more. The zero timer puts the drawing off until the
    // menu has gone.
    connect(mnuPopup, &QMenu::aboutToHide, this,
            [this] { QTimer::singleShot(0, this, &Form401::drawView); });
    // The frequency is read when the item is chosen. viewClicked has stored it before opening the
    // menu, so it is that of the click which opened it.
    connect(txCarrier, &QAction::triggered, this,
            [this] { m_engine->setTransmitCarrier(lClickFrequency); });
    HSW = new QScrollBar(Qt::Horizontal, this);
    HSW->setObjectName(QStringLiteral("HSW"));
    // The value is the width of the view in hertz, counted from 0 Hz: at 1500 the right edge
    // stands for 1500 Hz. drawView and the click handler read it directly, so a moved bar shows at
    // the next drawing.
    HSW->setRange(500, 3000);
    HSW->setSingleStep(1000);
    HSW->setPageStep(1000);
    HSW->setValue(3000);

    m_contact = new QWidget(this);
    const auto [form, form2] = TwoRows(m_contact);
    ComboBox1 = combo(m_contact, QStringLiteral("ComboBox1"), {});
    nameGrabList();
    PushButton3 = button(m_contact, QStringLiteral("PushButton3"), QStringLiteral("Grab"), false);
    FlatEdit2 = new QLineEdit(m_contact);
    FlatEdit2->setObjectName(QStringLiteral("FlatEdit2"));
    FlatEdit1 = new QLineEdit(m_contact);
    FlatEdit1->setObjectName(QStringLiteral("FlatEdit1"));
    PushButton2 =
        button(m_contact, QStringLiteral("PushButton2"), QStringLiteral("Look Up"), false);
    ComboBox3 = combo(m_contact, QStringLiteral("ComboBox3"), {});
    ComboBox2 = combo(m_contact, QStringLiteral("ComboBox2"), {});
    PushButton111 =
        button(m_contact, QStringLiteral("PushButton111"), QStringLiteral("Clear"), false);
    PushButton1 = button(m_contact, QStringLiteral("PushButton1"), QStringLiteral("Log"), false);
    AddAll(form, {ComboBox1, PushButton3, label("Name", m_contact), FlatEdit2,
                  label("QTH", m_contact), FlatEdit1, PushButton2});
    AddAll(form2, {label("His", m_contact), ComboBox3, label("My RST", m_contact), ComboBox2,
                   PushButton111, PushButton1});
    form2->addStretch();
    for (QPushButton *b : m_contact->findChildren<QPushButton *>())
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 16);

    buildPanes(RXWindow, QStringLiteral("RXWindow"), TXWindow, QStringLiteral("TXWindow"));
    RXWindow->viewport()->installEventFilter(this);
    TXWindow->installEventFilter(this);
    // A reader within a few pixels of the end still follows the new text.
    m_receive->endSlack = 10;

    auto *group = new QGroupBox(QStringLiteral("Macros (S = Shift)"), this);
    group->setObjectName(QStringLiteral("GroupBox"));
    GroupBox = group;
    for (int n = 1; n <= 16; ++n) {
        QPushButton *b =
            button(GroupBox, QStringLiteral("Btn1M%1").arg(n), MacroCaptionPrefix(n), false);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, n] { macroButton(n, false); });
        m_macroButtons << b;
    }
    Btn1CLR = button(this, QStringLiteral("Btn1CLR"), QStringLiteral("Clear TX"), false);
    Btn1CLR->setToolTip(QStringLiteral("Clear Transmit Buffer"));
    Btn1ClearAll = button(this, QStringLiteral("Btn1ClearAll"), QStringLiteral("Clear All"), false);
    const ModemStatusBar status(this);
    StatusBar1 = status.bar;
    m_countPanel = status.count;
    m_linkPanel = status.link;

    // Turns bMMVARIExit into a close. Once the flag is set, the next tick, at most half a second
    // later, stops the timer first, so that the close is not asked for again while it is under
    // way.
    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (bMMVARIExit) {
            Timer1->stop();
            CloseHost(this);
        }
    });
    // Five ticks a second, each polling the engine and then drawing, as slots run in the order
    // they were connected. The waterfall therefore gains about five rows a second, and a longer
    // interval would slow it as well as the polling.
    m_pollTimer = new QTimer(this);
    m_pollTimer->setInterval(200);
    connect(m_pollTimer, &QTimer::timeout, m_engine, &MmvariEngine::poll);
    connect(m_pollTimer, &QTimer::timeout, this, &Form401::drawView);

    // Wiring of the controls.
    connect(CBMode, &QComboBox::activated, this, &Form401::chooseMode);
    // QComboBox emits activated for the user's choice and not for setEditText or setCurrentIndex.
    // The values that onSpeed, onTransmitCarrier and onReceiveCarrier write into these boxes are
    // therefore not sent back to the engine in a circle.
    connect(CBSpeed, &QComboBox::activated, this, &Form401::chooseSpeed);
    connect(CBRX, &QComboBox::activated, this, [this] {
        if (const auto hz = CarrierHertz(CBRX->currentText()))
            m_engine->setReceiveCarrier(*hz);
        if (const auto hz = CarrierHertz(CBTX->currentText()))
            m_g.Psk.tuneCarrier(*hz);
    });
    connect(CBTX, &QComboBox::activated, this, [this] {
        if (const auto hz = CarrierHertz(CBTX->currentText()))
            m_engine->setTransmitCarrier(*hz);
    });
    connect(BtnAFC, &QPushButton::clicked, this, [this](bool on) {
        m_engine->setAfc(on);
        TXWindow->setFocus();
    });
    // Connected to clicked, which setChecked does not emit: onNet can show a reported state
    // without sending it out again. Code that sets the button itself must also tell the engine, as
    // the macro actions do.
    connect(BtnNET, &QPushButton::clicked, this, [this](bool on) {
        m_engine->setNet(on);
        TXWindow->setFocus();
    });
    BtnTX1->installEventFilter(this);
    // Qt has already flipped the button when clicked arrives. Its state is put back from m_txState
    // before ToggleTransmit reads it, so in receive (state 0) it reads unchecked and a
    // transmission starts, and in state 1 it reads checked and receive is requested. With the two
    // steps swapped, each click would do the opposite.
    connect(BtnTX1, &QPushButton::clicked, this, [this] {
        // The latched state follows the engine's reports, not the click.
        BtnTX1->setChecked(m_txState != 0);
        TXWindow->setFocus();
        ToggleTransmit();
    });
    connect(BtnTXOFF, &QPushButton::clicked, this, [this] { transmitOff(); });
    connect(BtnCW, &QPushButton::clicked, this, [this] { sendCwId(); });
    connect(Btn1CLR, &QPushButton::clicked, this, &Form401::clearTransmit);
    connect(Btn1ClearAll, &QPushButton::clicked, this, &Form401::clearAll);
    connect(PushButton1, &QPushButton::clicked, this, &Form401::LogPskContact);
    connect(PushButton2, &QPushButton::clicked, this, &Form401::lookUp);
    connect(PushButton3, &QPushButton::clicked, this, &Form401::grabCall);
    // Empties the name, the QTH and the comment of the contact; the call list and both report
    // boxes keep their text.
    connect(PushButton111, &QPushButton::clicked, this, [this] {
        FlatEdit1->clear();
        FlatEdit2->clear();
        sQsoComment.clear();
    });

    // Key preview: the window sees key presses before its controls.
    installEventFilter(this);
    // Installing the filter again on a widget that already has it does not make events arrive
    // twice, since Qt just moves it to the front. The loop reaches the widgets that exist now; one
    // made later, such as the pop-up menu of buildCommandBars, is not covered and would need a
    // call of its own.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    RXWindow->viewport()->installEventFilter(this);
}

// Builds the menu bar and the pop-up of the receive pane from ids and captions alone. What a
// command does is set apart from this, in routeCommands, so a new id added here needs a route
// there too.
void Form401::buildCommandBars()
{
    QMenu *file = m_menus->addMenu(QStringLiteral("&File"));
    AddCommands(file, {{1056, "Send &File..."}, {1064, "&Paste"}, {0, ""}, {1057, "&Close"}});
    QMenu *macros = m_menus->addMenu(QStringLiteral("&Macros"));
    for (int n = 1; n <= 16; ++n) {
        Command(macros, EditMacroCommand(n),
                QStringLiteral("Edit ") + MacroCaptionPrefix(n).trimmed());
    }
    QMenu *view = m_menus->addMenu(QStringLiteral("&View"));
    AddCommands(view, {{1087, "FFT"}, {1086, "Waterfall"}, {1089, "SYN"}, {1088, "WAV"}});
    QMenu *settings = m_menus->addMenu(QStringLiteral("&Settings"));
    AddCommands(settings, {{1065, "Station Settings..."},
                           {1070, "Colors and Fonts..."},
                           {1090, "MMVARI Settings..."},
                           {0, ""},
                           {1091, "Switch to RTTY"}});
    m_popup = new QMenu(this);
    AddCommands(m_popup, {{1093, "Name"},
                          {1094, "QTH"},
                          {1095, "Comment"},
                          {1096, "Focus Call"},
                          {1097, "My RST"},
                          {0, ""},
                          {1098, "Add to My RST"},
                          {1099, "Add to Name"},
                          {1100, "Add to Comment"},
                          {1101, "Add to QTH"},
                          {0, ""},
                          {1102, "Copy"}});
    const auto wire = [this](QMenu *menu) {
        connect(menu, &QMenu::triggered, this,
                [this](QAction *a) { runCommand(a->property("commandId").toInt()); });
    };
    for (QMenu *m : {file, macros, view, settings, m_popup})
        wire(m);
    m_receivePopup = new ReceivePopup(m_popup, RXWindow, *m_receive);
    // The second way out of a pause: when the release of the right button has opened the word's
    // menu, receiveMouse leaves the pause on, and the held characters are shown when that menu
    // closes.
    connect(m_receivePopup, &ReceivePopup::closed, this, [this] { endPause(); });
}

// ------------------------------------------------------------- opening

void Form401::openingSequence()
{
    // Loads what is stored, sets the engine running, applies NET, AFC and the view, and starts the
    // timers last, so that no poll or drawing comes in the middle of the set-up. A missing program
    // file or folder is traced and does not stop the opening.
    DebugTrace(QStringLiteral("MMVARI window is opening"));
    SetOpenDigitalWindow(m_g, 2);
    FillReportBoxes({ComboBox2, ComboBox3});
    // Must be false before Timer1 starts, or its first tick would close the window just opened.
    bMMVARIExit = false;
    if (!QFileInfo(m_g.MMVARIPath).isFile())
        DebugTrace(QStringLiteral("MMVARI program not found at ") + m_g.MMVARIPath +
                   QStringLiteral(": fldigi serves the PSK window"));
    sVARIPath = EngineFilesFolder(ModemEngine::Psk, m_g.MMVARIPath, m_g.DataPath);
    // Named by the stage reached; the window opens on all the same.
    if (!QFileInfo(sVARIPath).isDir())
        DebugTrace(QStringLiteral("MMVARI open error at 1"));
    setWindowTitle(QStringLiteral("Velorin BPSK (fldigi)"));
    const ModemMacroStore macros = store();
    // On a machine that lists no devices, value(0) gives an empty entry where at(0) would be out
    // of range, so the default name is simply empty.
    const QString defaultIn = soundDevices(true).value(0).name;
    const QString defaultOut = soundDevices(false).value(0).name;
    sMMVARIDeviceIn = DeviceNameOfStored(
        macros.value(QStringLiteral("SoundCard"), QStringLiteral("ID")), defaultIn);
    sMMVARIDeviceOut = DeviceNameOfStored(
        macros.value(QStringLiteral("SoundCard"), QStringLiteral("IDTX")), defaultOut);
    // Needs the two names just read, as it turns them into device numbers.
    FindSoundDevices();
    lMMVARIUOS = ModemSettingNumber(m_g, QStringLiteral("MMVARIUOS"), 1);
    lMMVARIDiddle = ModemSettingNumber(m_g, QStringLiteral("MMVARIDiddle"), 1);
    DebugTrace(QStringLiteral("vlMVARI Start Up devices...IN: ") + sMMVARIDeviceIn +
               QStringLiteral(" OUT: ") + sMMVARIDeviceOut);
    m_engine->setRunning(true);
    // NET is switched on at each opening, on the button and at the engine; AFC is sent in whatever
    // state its button stands.
    BtnNET->setChecked(true);
    m_engine->setNet(true);
    m_engine->setAfc(BtnAFC->isChecked());
    ApplySettingsVARI();
    // Turns the loaded view back into a button number. Above 1 the display type stands for a
    // signal view and the signal field says which: signal 1 gives view 2, signal 2 gives view 3.
    // Types 0 and 1 are the view numbers themselves.
    setView(m_view.displayType > 1 ? m_view.signal + 1 : m_view.displayType);
    RestoreSplit(m_g, *Splitter1);
    // Macros count from 1 and the button list from 0, so macro 1 is on button 0 and macro 16 on
    // button 15.
    for (int n = 1; n <= 16; ++n)
        m_macroButtons[n - 1]->setText(MacroCaptionPrefix(n) + macros.name(n));
    m_links->setFrequencyDirect(0);
    Timer1->start();
    m_pollTimer->start();
}

void Form401::ApplySettingsVARI()
{
    applyDisplaySettings();
    m_view = ViewOfIndex(ModemSettingNumber(m_g, QStringLiteral("VARIFFT"), 0));
}

void Form401::applyDisplaySettings()
{
    // The view is the session's own choice from here on: only the opening
    // takes the stored one.
    m_settings = ModemDisplaySettings::Load(m_g.Settings.get());
    // The settings stay in m_settings after the panes are painted, because typing and echoing take
    // their text colours from there for each character.
    PaintModemPanes(*RXWindow, *TXWindow, *m_receive, m_settings);
}

// Runs when the engine has told which modems it knows, and refills the list from them. The blocker
// keeps the box silent during the refill, and one call of chooseMode at the end sends the
// resulting choice. The comparison is exact, so the lower-case family is left out while BPSK
// stays.
void Form401::fillModes(const QStringList &fldigiModems)
{
    const QSignalBlocker block(CBMode);
    CBMode->clear();
    for (const QString &family : PskModeFamilies(fldigiModems))
        if (family != QLatin1String("bpsk"))
            CBMode->addItem(family);
    // fldigi lists its families in its own order: BPSK is the one opened.
    const int bpsk = CBMode->findText(QStringLiteral("BPSK"));
    // Without BPSK the third entry is taken, or the last of a shorter list: with two entries
    // qMin(2, 1) gives the second. An empty list gives -1, which is no selection.
    CBMode->setCurrentIndex(bpsk >= 0 ? bpsk : qMin(2, CBMode->count() - 1));
    chooseMode();
}

void Form401::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (const auto hz = CarrierHertz(CBTX->currentText()))
        m_g.Psk.tuneCarrier(*hz);
    // The caption and the first layout are done at the first showing; later ones just tune the
    // offset again, and resizeEvent keeps the layout up to date.
    if (!m_placed) {
        m_placed = true;
        SetHostCaption(this, windowTitle());
        placeControls();
    }
}

// ------------------------------------------------------------- layout

void Form401::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

// Places everything by hand from top to bottom: menu bar, controls, view with its scroll bar,
// contact form, split panes, macros, with the status bar at the foot. Each part's top is worked
// out from the heights above it, so a new row must be added to that chain. Widths that shrink with
// the window are kept at 1 pixel or more.
void Form401::placeControls()
{
    const double W = width() * Twips;
    const double H = height() * Twips;
    const int menuH = m_menus->sizeHint().height();
    m_menus->setGeometry(0, 0, width(), menuH);
    const int controlsH = m_controls->sizeHint().height();
    m_controls->setGeometry(0, menuH, width(), controlsH);
    const int viewTop = menuH + controlsH;
    const int viewLeft = Px(50);
    XMMVView->setGeometry(viewLeft, viewTop, qMax(1, width() - viewLeft - Px(300)), Px(900));
    HSW->setGeometry(viewLeft, viewTop + Px(900), qMax(1, width() - viewLeft - Px(300)), Px(200));
    XMMVLvl->setGeometry(width() - Px(250), viewTop, Px(150), Px(1100));
    const int contactTop = viewTop + Px(1100);
    const int contactH = m_contact->sizeHint().height();
    m_contact->setGeometry(0, contactTop, width(), contactH);
    const int statusH = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, height() - statusH, width(), statusH);
    const double statusTw = statusH * Twips;
    const double splitTop = (contactTop + contactH) * Twips;
    // The panes keep their present height unless the window leaves room for a better one. For a
    // window 600 pixels high, with a status bar of 20 and the panes starting at 250, wanted is
    // 9000 - 3750 - 1000 - 300 - 100 = 3850 twips, or 257 pixels. The 1000 and 100 make room for
    // the gap of 100 and the macro group, 855 high.
    double splitH = Splitter1->height() * Twips;
    if (H - 800 - statusTw > 0) {
        // What is left under the contact form, above the macros.
        const double wanted = H - splitTop - 1000 - statusTw - 100;
        if (wanted > 0)
            splitH = wanted;
    }
    Splitter1->setGeometry(0, Px(splitTop), qMax(1, Px(W - 250)), qMax(1, Px(splitH)));
    const double groupTop = splitTop + splitH + 100;
    Btn1CLR->setGeometry(Px(50), Px(groupTop), Px(855), Px(375));
    Btn1ClearAll->setGeometry(Px(50), Px(groupTop + 375 + 20), Px(855), Px(375));
    // The group starts right of the two Clear buttons: their left edge, their width and a gap,
    // 1005 twips or 67 pixels.
    const double groupLeft = 50 + 855 + 100;
    const double k = W / DesignWidth;
    GroupBox->setGeometry(Px(groupLeft), Px(groupTop), qMax(1, Px(11895 * k)), Px(855));
    // Two rows of eight: F2..F5 then S+F2..S+F5 above, F6..F9 and S+F6..S+F9 below.
    const double width1 = 1445 * k;
    // Entry 0 is unused, so that lefts[n] belongs to macro n. Macros 1 and 5 keep the starting
    // value of 120 and head the left columns. At design width (k = 1) macro 2 stands at 1570 and
    // macro 4 at 4470, and the Shift half begins at 4470 + 1445 + 50 = 5965.
    QList<double> lefts(17, 120);
    for (int n = 2; n <= 4; ++n)
        lefts[n] = lefts[1] + (n - 1) * 1450 * k;
    for (int n = 6; n <= 8; ++n)
        lefts[n] = lefts[1] + (n - 5) * 1450 * k;
    lefts[9] = lefts[13] = lefts[4] + width1 + 50;
    for (int n = 10; n <= 12; ++n)
        lefts[n] = lefts[9] + (n - 9) * 1450 * k;
    for (int n = 14; n <= 16; ++n)
        lefts[n] = lefts[9] + (n - 13) * 1450 * k;
    QFont narrow(QStringLiteral("Arial Narrow"), 8);
    for (int n = 1; n <= 16; ++n) {
        QPushButton *b = m_macroButtons[n - 1];
        const bool upper = (n >= 1 && n <= 4) || (n >= 9 && n <= 12);
        b->setFont(narrow);
        b->setGeometry(Px(lefts[n]), Px(upper ? 240 : 480), qMax(1, Px(width1)), Px(255));
    }
}

// ------------------------------------------------------------- modem controls

void Form401::chooseMode()
{
    // The mode is published from the boxes even when the speed is no number; in that case the
    // engine is left on the modem it has.
    publishMode(PublishedModeText(CBMode->currentText(), CBSpeed->currentText()));
    if (const auto speed = LeadingNumberIfAny(CBSpeed->currentText()))
        m_engine->setModem(CBMode->currentText(), *speed);
    else
        DebugTrace(QStringLiteral("PSK speed is no number: ") + CBSpeed->currentText());
}

// The engine takes mode and speed together, so a new speed sends both again.
void Form401::chooseSpeed()
{
    chooseMode();
}

// Records the choice and latches the buttons, without drawing. The next tick of the poll timer
// shows the new view.
void Form401::setView(int index)
{
    // fldigi draws its own waterfall: the choice is kept for the next opening.
    m_view = ViewOfIndex(index);
    RefreshViewButtons();
}

void Form401::drawView()
{
    if (!XMMVView->isVisible())
        return;
    // fldigi gives no view data: the program's own capture, marked at
    // fldigi's carrier. Its signal views have nothing to draw from.
    if (m_view.displayType > 1) {
        XMMVView->setText(QStringLiteral("No signal view from fldigi"));
        return;
    }
    // The image lives on between calls because the waterfall is made of its earlier rows, and a
    // view of another size starts again in black. The size is raised to at least 1 by 1, as a
    // QImage without area is null and could not be drawn on.
    if (m_viewImage.size() != XMMVView->size()) {
        m_viewImage = QImage(XMMVView->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        m_viewImage.fill(Qt::black);
    }
    DrawPskView(m_viewImage, *m_captured, m_view.displayType, m_g.Psk.offset(), HSW->value());
    if (!mnuPopup->isVisible()) {
        XMMVView->setPixmap(QPixmap::fromImage(m_viewImage));
        return;
    }
    // The clicked frequency is marked while its menu is open; the waterfall
    // keeps no trace of the mark.
    QImage marked = m_viewImage;
    // A click at 1500 Hz with a span of 3000 Hz on 800 pixels is marked at column 400. Painting on
    // the copy makes it detach its pixels, so m_viewImage itself is not touched.
    const int x = rtty::Nearest(double(lClickFrequency) / qMax(1, HSW->value()) * marked.width());
    QPainter(&marked).fillRect(x, 0, 1, marked.height(), Qt::red);
    XMMVView->setPixmap(QPixmap::fromImage(marked));
}

// Sets both groups of four from the stored choice, which is what makes them exclusive. A click on
// the button already chosen would otherwise unlatch it; here it is latched again.
void Form401::RefreshViewButtons()
{
    for (int i = 0; i < 4; ++i)
        BtnFFT[i]->setChecked(GetViewIndex() == i);
    for (int i = 0; i < 4; ++i)
        BtnBPF[i]->setChecked(m_filter == i);
}

// Asks the engine to transmit and keys the radio only once it has accepted. Until onTransmitState
// reports, m_transmitAsked bridges the gap, so that text sent meanwhile is not counted as waiting.
// The flag is set before the call, so that even a refusal given at once can clear it.
void Form401::startTransmitting()
{
    DebugTrace(QStringLiteral("MMVARI devices ") + QString::number(lMMVARIDeviceIn) +
               QLatin1Char(',') + QString::number(lMMVARIDeviceOut));
    QPointer<Form401> self(this);
    m_transmitAsked = true;
    m_engine->setTransmit(true, [self](bool accepted) {
        // A refused or unanswered switch keys nothing.
        if (!self)
            return;
        if (!accepted) {
            self->m_transmitAsked = false;
            return;
        }
        DebugTrace(QStringLiteral("MMVARI TX button clicked"));
        self->keyRadio(true);
        DebugTrace(QStringLiteral("MMVARI sent SetPTT true to MDIForm1"));
    });
}

// Goes by the latch of the button, which the click handler has just set from m_txState. The way
// back to receive is a request: the radio is let go when onTransmitState reports state 0, not
// here.
void Form401::ToggleTransmit()
{
    if (!BtnTX1->isChecked()) {
        startTransmitting();
    } else {
        m_engine->requestReceive();
        DebugTrace(QStringLiteral("MMVARI going to RX"));
        DebugTrace(QStringLiteral("MMVARI set ReqRX"));
    }
}

// The immediate way out: the engine is told to stop and the radio is let go in the same call,
// without waiting for a report. The button and the macro keyword share it and differ in one trace
// line.
void Form401::transmitOff(TransmitOffRoad road)
{
    m_engine->setTransmit(false);
    if (road == TransmitOffRoad::Button)
        DebugTrace(QStringLiteral("MMVARI BtnTXOFF clicked"));
    keyRadio(false);
    DebugTrace(QStringLiteral("MMVARI sent SetPTT false to MDIForm1 from BtnTXOFF"));
    TXWindow->setFocus();
}

// An empty text stands for the station's own call; a macro passes the text of its keyword.
void Form401::sendCwId(const QString &text)
{
    // Sent when fldigi is back in receive; while it transmits, after the
    // text queued.
    if (m_txState != 0)
        m_engine->requestReceive();
    m_engine->sendCwId(text.isEmpty() ? m_g.MyCall : text);
    TXWindow->setFocus();
}

// ------------------------------------------------------------- engine events

void Form401::onTransmitState(int state)
{
    // Any report settles the request that startTransmitting made; from here on m_txState alone
    // tells whether the window transmits.
    m_transmitAsked = false;
    // The transmit pane is emptied when the engine is back in receive, so its text lasts no longer
    // than the transmission.
    if (state == 0)
        TXWindow->clear();
    if (state != 0 && m_waiting > 0) {
        // The waiting text goes out now.
        m_waiting = 0;
        showWaiting();
    }
    BtnTX1->setText(TransmitCaption(state));
    m_txState = state;
    // States 0 and 1 let go of the radio and key it. Any other state changes neither the radio nor
    // iTransmitting, yet it latches the button and counts as transmitting in the tests of
    // m_txState.
    if (state == 0) {
        iTransmitting = 0;
        DebugTrace(QStringLiteral("MMVARI TxState = txstateRX"));
        keyRadio(false);
        DebugTrace(QStringLiteral("MMVARI sent SetPTT false to MDIForm1"));
    } else if (state == 1) {
        iTransmitting = 1;
        DebugTrace(QStringLiteral("MMVARI TxState = txstateTX"));
        keyRadio(true);
        DebugTrace(QStringLiteral("MMVARI sent SetPTT true to MDIForm1"));
    }
    BtnTX1->setChecked(state != 0);
}

void Form401::fldigiSilent()
{
    // Nothing more comes from fldigi: the window is back in receive and
    // lets go of the radio it keyed; what waits in the pane stays.
    if (m_txState == 0 && !radioKeyed())
        return;
    // Repeats the receive part of onTransmitState by hand. Calling that method with 0 would also
    // clear the transmit pane, where the operator's unsent text may stand.
    m_txState = 0;
    iTransmitting = 0;
    m_transmitAsked = false;
    BtnTX1->setText(TransmitCaption(0));
    BtnTX1->setChecked(false);
    keyRadio(false);
    DebugTrace(QStringLiteral("MMVARI fldigi silent: SetPTT false to MDIForm1"));
}

// The window follows channel 0 and drops reports of other channels. onMode builds the published
// mode from the text in this box, so the speed written here goes into it.
void Form401::onSpeed(int channel, double baud)
{
    if (channel != 0)
        return;
    CBSpeed->setEditText(ShortestNumber(baud));
    m_g.Psk.reportSpeed(baud);
}

// Publishes the mode the engine reports, joined with the speed shown; the choice in CBMode is left
// as it is.
void Form401::onMode(const QString &mode)
{
    publishMode(PublishedModeText(mode, CBSpeed->currentText()));
}

void Form401::onTransmitCarrier(int hertz)
{
    CBTX->setEditText(QString::number(hertz));
    m_g.Psk.tuneCarrier(hertz);
}

void Form401::onReceiveCarrier(int channel, int hertz)
{
    if (channel != 0)
        return;
    CBRX->setEditText(QString::number(hertz));
    m_g.Psk.tuneCarrier(hertz);
}

void Form401::onNet(bool on)
{
    BtnNET->setChecked(on);
}

void Form401::onCharacter(int channel, const QString &text)
{
    if (channel != 0 || text.isEmpty())
        return;
    // Line feeds are dropped, so of a carriage return and line feed pair only the carriage return
    // goes on to the pane.
    if (text.at(0) == QLatin1Char('\n'))
        return;
    // The direction is stored with each text, since the window may have changed between receive
    // and transmit by the time endPause shows it.
    if (m_paused) {
        // Kept until the reader lets go of the pane, backspaces with them:
        // one takes back the character held before it, not a shown one.
        m_held << qMakePair(text, iTransmitting == 1);
        return;
    }
    showCharacter(text, iTransmitting == 1);
}

// Looks at the first character, so the text must not be empty; onCharacter has turned empty ones
// away before showing or holding them.
void Form401::showCharacter(const QString &text, bool transmitting)
{
    if (text.at(0) == QChar(8))
        RxBackspace();
    else
        ShowReceivedCharacter(text, transmitting);
}

void Form401::RxBackspace()
{
    if (RXWindow->document()->isEmpty())
        return;
    // A line break is one character here: CR and LF go together.
    QTextCursor c(RXWindow->document());
    // Works at the end of the document with a cursor of its own, so the reader's caret and
    // selection are not used to choose what is deleted.
    c.movePosition(QTextCursor::End);
    c.deletePreviousChar();
}

void Form401::ShowReceivedCharacter(const QString &text, bool transmitting)
{
    // Whatever is not ASCII stands above 127 in any code page.
    const QChar c = text.at(0);
    if (!IsShownCharacter(c.unicode()))
        return;
    if (!transmitting) {
        // The reader's own selection survives the new text as it was: its
        // end does not take in text added there.
        const QTextCursor reader = RXWindow->textCursor();
        // A position before the anchor means the selection was dragged backwards. With anchor 20
        // and position 12, span covers 12 to 20, and the cursor is later rebuilt from 20 to 12, so
        // that extending it with Shift goes on from the same end.
        const bool backwards = reader.position() < reader.anchor();
        QTextCursor span(RXWindow->document());
        span.setPosition(reader.selectionStart());
        span.setPosition(reader.selectionEnd(), QTextCursor::KeepAnchor);
        // Without this, a selection that reaches the end of the document would grow with each
        // character added there.
        span.setKeepPositionOnInsert(true);
        m_receive->receive(c);
        if (reader.hasSelection()) {
            QTextCursor kept(RXWindow->document());
            kept.setPosition(backwards ? span.selectionEnd() : span.selectionStart());
            kept.setPosition(backwards ? span.selectionStart() : span.selectionEnd(),
                             QTextCursor::KeepAnchor);
            // Setting the cursor scrolls to it: the view the pane chose stays.
            QScrollBar *bar = RXWindow->verticalScrollBar();
            const int view = bar->value();
            RXWindow->setTextCursor(kept);
            bar->setValue(view);
        }
        return;
    }
    m_receive->echo(c);
    // All the transmit text went to the engine: it takes the sent colour.
    QTextCursor all(TXWindow->document());
    // Merging the format changes the colour alone and leaves the other character formats of the
    // pane as they are.
    all.select(QTextCursor::Document);
    QTextCharFormat sent;
    sent.setForeground(m_settings.txSent);
    all.mergeCharFormat(sent);
    // New text takes the format at the caret, which now has the sent colour. The caret goes to the
    // end and the colour is set back, so that the next typed character shows as unsent.
    QTextCursor end = TXWindow->textCursor();
    end.movePosition(QTextCursor::End);
    TXWindow->setTextCursor(end);
    TXWindow->setTextColor(m_settings.txText);
}

// ------------------------------------------------------------- received text

bool Form401::CheckCallSignWord(const QString &word)
{
    if (!IsPskCallSignShape(word))
        return false;
    QString call = word.trimmed();
    // trimmed takes line breaks from the ends of the word; a pair standing inside it is taken out
    // here.
    call.remove(QStringLiteral("\r\n"));
    NoteHeardCall(m_heard, *ComboBox1, call.toUpper(), m_g.MyCall.toUpper());
    // True says that the word has the shape of a call, whatever was done with it in the list.
    return true;
}

// A press starts a pause: onCharacter then fills m_held and the text under the mouse stays still.
// Each way out of a press has to lead to endPause, directly or through the closing of the word's
// menu, or received text would stay held. A right press also moves the caret to the place clicked,
// for the menu that follows.
void Form401::receiveMouse(QEvent *event)
{
    auto *e = static_cast<QMouseEvent *>(event);
    if (event->type() == QEvent::MouseButtonPress) {
        if (e->button() == Qt::RightButton)
            RXWindow->setTextCursor(RXWindow->cursorForPosition(e->position().toPoint()));
        m_paused = true;
        return;
    }
    if (event->type() != QEvent::MouseButtonRelease)
        return;
    // Any release ends the pause, inside the pane or outside it; over a
    // word, once the word's menu has closed.
    if (e->button() == Qt::RightButton && m_receivePopup->openOnWord(e->globalPosition().toPoint()))
        return;
    endPause();
}

void Form401::endPause()
{
    // The pause ends before the held characters are shown, and the list is swapped for an empty
    // one first, so nothing that happens while they are shown can alter the list being walked.
    m_paused = false;
    for (const auto &[text, transmitting] : std::exchange(m_held, {}))
        showCharacter(text, transmitting);
    TXWindow->setFocus();
}

// ------------------------------------------------------------- transmit

void Form401::SendTransmitText(const QString &text)
{
    // A text of a single backslash is not queued, though the caret still moves to the end.
    if (text != QLatin1String("\\")) {
        m_engine->queueText(text);
        // In receive, with no transmission asked for, fldigi keeps it for
        // the next one: the operator is told.
        if (m_txState == 0 && !m_transmitAsked) {
            // Counts what the operator still has waiting: typing a, b and a backspace gives 1, 2
            // and then 1. A backspace with nothing waiting leaves 0.
            for (const QChar c : text)
                m_waiting = c == QChar(8) ? qMax(0, m_waiting - 1) : m_waiting + 1;
            showWaiting();
        }
    }
    QTextCursor end = TXWindow->textCursor();
    end.movePosition(QTextCursor::End);
    TXWindow->setTextCursor(end);
}

// Returns true when the key has been dealt with and must not reach the pane, and false when the
// pane is to handle it as usual.
bool Form401::typedInTransmit(QKeyEvent &e)
{
    // setPlainText replaces whatever the pane held.
    if (e.key() == Qt::Key_V && e.modifiers() == Qt::ControlModifier) {
        // The pasted text is shown, not sent.
        TXWindow->setPlainText(QApplication::clipboard()->text());
        TXWindow->setTextColor(m_settings.txText);
        return true;
    }
    TXWindow->setTextColor(m_settings.txText);
    // The pane takes a line feed and the engine a carriage return, so the key is handled here and
    // the pane's own line break is suppressed.
    if (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) {
        // Typing goes on after what went out, wherever the caret was.
        TypeInPane(*TXWindow, QStringLiteral("\n"), m_settings.txText, true);
        SendTransmitText(QString(QChar(13)));
        return true;
    }
    // SendTransmitText moves the caret to the end before the pane gets this key. The pane then
    // deletes its last character, just as the backspace sent to the engine takes back the last one
    // queued, wherever the caret was before.
    if (e.key() == Qt::Key_Backspace) {
        SendTransmitText(QString(QChar(8)));
        return false;
    }
    const QString typed = e.text();
    if (!IsTypedText(typed))
        return false;
    typeInTransmit(typed);
    return true;
}

// Serves both plain keys and composed text, which can bring several characters at once. They are
// queued one by one, so a backslash among them is shown in the pane but not sent, while its
// neighbours are.
void Form401::typeInTransmit(const QString &typed)
{
    TXWindow->setTextColor(m_settings.txText);
    TypeInPane(*TXWindow, typed, m_settings.txText, true);
    for (const QChar c : typed)
        SendTransmitText(QString(c));
}

void Form401::showWaiting()
{
    m_countPanel->setText(m_waiting > 0 ? QStringLiteral("%1 waiting for TX").arg(m_waiting)
                                        : QStringLiteral("0"));
}

// The pane, the count and the engine's queue describe the same text and have to be emptied
// together, or the panel would report characters that no longer wait.
void Form401::clearTransmit()
{
    TXWindow->clear();
    m_waiting = 0;
    m_countPanel->setText(QStringLiteral("0"));
    TXWindow->setFocus();
    m_engine->clearQueue();
}

void Form401::clearAll()
{
    TXWindow->clear();
    m_receive->clear();
    m_waiting = 0;
    m_countPanel->setText(QStringLiteral("0"));
    m_engine->clearQueue();
    TXWindow->setFocus();
}

// Acts on the marks in the macro's own text. A mark that came in with an inserted value, such as a
// name, does nothing. A transmission is started only from receive, and the return to receive is
// just noted here, for receiveAfterText to carry out once the text is queued.
void Form401::ApplyMacroControls(const MacroText &text)
{
    if (OwnTextHolds(text, u"#")) {
        BtnTX1->setText(QStringLiteral("Req"));
        if (m_txState == 0)
            startTransmitting();
    }
    // fldigi takes the return to receive in the text: it follows the text.
    if (OwnTextHolds(text, u"\\"))
        m_receiveAfterText = true;
    if (OwnTextHolds(text, u"%l"))
        LogPskContact();
}

// Taking the flag and clearing it in one step gives one return to receive per text, even if both a
// mark and a keyword asked for it.
void Form401::receiveAfterText()
{
    if (std::exchange(m_receiveAfterText, false))
        m_engine->requestReceive();
}

// What the keywords do to this window and its engine, while it is open.
class Form401::WindowMacroActions final : public PskMacroActions
{
public:
    // A macro can wait for a look-up and then for its turn, and the window may close meanwhile.
    // The guarded pointer is then null and each action does nothing.
    explicit WindowMacroActions(QPointer<Form401> window) : m_w(std::move(window)) {}
    void clearTransmit() const override
    {
        if (m_w)
            m_w->clearTransmit();
    }
    void clearReceive() const override
    {
        if (m_w)
            m_w->m_receive->clear();
    }
    void transmitOff() const override
    {
        if (m_w)
            m_w->transmitOff(TransmitOffRoad::Macro);
    }
    // Each says what it wants, not a change: a macro never leaves the
    // transmitter keyed because the state was not the one expected.
    void transmit() const override
    {
        if (m_w)
            m_w->startTransmitting();
    }
    // Keywords act during the expansion, before the text has been queued. Asking for receive here
    // would come ahead of the text, so the flag is set and receiveAfterText asks later.
    void receive() const override
    {
        if (m_w)
            m_w->m_receiveAfterText = true;
    }
    void net(bool on) const override
    {
        // Setting the button does not emit clicked, so the engine has to be told separately.
        if (m_w) {
            m_w->BtnNET->setChecked(on);
            m_w->m_engine->setNet(on);
        }
    }
    void afc(bool on) const override
    {
        if (m_w) {
            m_w->BtnAFC->setChecked(on);
            m_w->m_engine->setAfc(on);
        }
    }

private:
    const QPointer<Form401> m_w;
};

// Gathers the contact and radio values now, looks up a name or QTH if the macro needs one, and
// hands ready a function to be run at the macro's turn. The keywords take effect inside that
// function, so a macro queued behind another does not key or clear anything early. The values
// inserted are those of the moment the macro was asked for.
void Form401::ExpandMacroKeywords(const QString &stored, std::function<void(ReadyMacro)> ready)
{
    PskMacroValues v{macroValues(*FlatEdit2, *FlatEdit1)};
    const QString focus = v.focusCall;
    v.band = m_g.Rig().sBand;
    v.mode = m_g.Rig().sMode;
    v.frequency = FormatFrequency(m_g.Rig().lFrequency, m_g.FrequencyFormat);
    QPointer<Form401> self(this);
    const auto actions = std::make_shared<const WindowMacroActions>(self);
    const bool needName = PskMacroNeedsName(stored, v.name);
    const bool needQth = PskMacroNeedsQth(stored, v.qth);
    const auto finish = [self, stored, actions, ready](const PskMacroValues &values) {
        if (!self)
            return;
        // The keywords act when the macro's turn to go out has come.
        ready([self, stored, actions, values](const std::function<void(const MacroText &)> &send) {
            if (!self)
                return;
            const PskExpansion e = ExpandPskMacro(stored, values, *actions);
            // The window is tested again afterwards, because send runs code that might close it.
            send(e.text);
            // After the text it follows.
            if (self && !e.cwId.isEmpty())
                self->sendCwId(e.cwId);
        });
    };
    // With nothing to look up, the macro is made ready at once, within this call.
    if (!needName && !needQth) {
        finish(v);
        return;
    }
    m_links->lookUp(
        focus, [v, needName, needQth, finish](const QString &name, const QString &qth) mutable {
            // A failed look-up sends nothing.
            if (needName)
                v.name = IsLookupFailure(name) ? QString() : name;
            if (needQth)
                v.qth = IsLookupFailure(qth) ? QString() : qth;
            finish(v);
        });
}

// The marks are acted on before the text is queued. With a # mark, startTransmitting has already
// set m_transmitAsked, so the text is not counted as waiting.
void Form401::sendMacroText(const MacroText &expanded)
{
    ApplyMacroControls(expanded);
    QString out;
    // Marks are taken out of the macro's own pieces alone: own text "#CQ" goes out as "CQ", while
    // a # inside an inserted value is sent as it stands.
    for (const MacroPiece &p : expanded)
        out += p.own ? QString(p.text).remove(QLatin1Char('#')).remove(QLatin1Char('\\')) : p.text;
    DebugTrace(QStringLiteral("PSK Macro out: ") + out);
    TypeInPane(*TXWindow, out, m_settings.txText, true);
    SendTransmitText(out);
    receiveAfterText();
    TXWindow->setFocus();
}

// The pane shows the text as it was read, and backslashes are taken out of the copy that is
// queued. The request for receive follows the queueing, so that the whole text goes out first.
void Form401::sendFileText(const MacroText &expanded)
{
    const QString text = Joined(expanded);
    TypeInPane(*TXWindow, text, m_settings.txText, false);
    ApplyMacroControls(expanded);
    QString out = text;
    SendTransmitText(out.remove(QLatin1Char('\\')));
    receiveAfterText();
}

// Finds the device numbers that belong to the stored names. A name that is not among the present
// devices leaves its number as it was.
void Form401::FindSoundDevices()
{
    if (const auto in = FindSoundDevice(soundDevices(true), sMMVARIDeviceIn))
        lMMVARIDeviceIn = *in;
    if (const auto out = FindSoundDevice(soundDevices(false), sMMVARIDeviceOut))
        lMMVARIDeviceOut = *out;
}

// ------------------------------------------------------------- contact

void Form401::LogPskContact()
{
    // Name and QTH stand the other way round in this window's form.
    const ModemContact contact{DerivePskMode(CBMode->currentText(), CBSpeed->currentText()),
                               ComboBox3->currentText(),
                               ComboBox2->currentText(),
                               FlatEdit2->text(),
                               FlatEdit1->text(),
                               sQsoComment};
    logContactOnce(contact, QStringLiteral("PSK"));
}

void Form401::lookUp()
{
    QPointer<Form401> self(this);
    const QString call = m_g.focus().call();
    const LookedUpBox nameBox(*FlatEdit2), qthBox(*FlatEdit1);
    m_links->lookUp(call, [self, call, nameBox, qthBox](const QString &name, const QString &qth) {
        // An answer for a call no longer in focus belongs to another contact.
        if (!self || self->m_g.focus().call() != call)
            return;
        // A failed look-up leaves the boxes; an empty answer empties them.
        if (!IsLookupFailure(name))
            nameBox.fill(ToProperCase(name));
        if (!IsLookupFailure(qth))
            qthBox.fill(ToProperCase(qth));
    });
}

// ------------------------------------------------------------- commands

void Form401::routeCommands()
{
    // The pop-up's commands on the word; name and QTH stand the other way
    // round in this window's form.
    routeModemCommands({{1093, WordCommand::Name},
                        {1094, WordCommand::Qth},
                        {1095, WordCommand::Comment},
                        {1097, WordCommand::MyRst},
                        {1098, WordCommand::AddToMyRst},
                        {1099, WordCommand::AddToName},
                        {1100, WordCommand::AddToComment},
                        {1101, WordCommand::AddToQth},
                        {1102, WordCommand::Copy}},
                       {FlatEdit2, FlatEdit1, ComboBox2, &sQsoComment});
    CommandTable &t = m_commandTable;
    t.route(1056, [this](int) { SendTextFile(); });
    t.route(1057, [this](int) { CloseHost(this); });
    // Like Ctrl+V in the pane, this shows the clipboard's text without queueing it for sending.
    t.route(1064, [this](int) {
        TypeInPane(*TXWindow, QApplication::clipboard()->text(), m_settings.txText, false);
    });
    t.route(1065, [this](int) {
        // At "Modes RTTY Options", now and at every later plain opening.
        m_g.DigitalMode->setRttyOptionsPage(true);
        m_links->stationSettings();
    });
    t.route(1070, [this](int) {
        ColorsAndFontsTarget target;
        target.window = 2;
        EditColorsAndFonts(m_g.Settings.get(), target, *this, showDialogLink());
    });
    // The ids do not run in the order of the views: 1087 is view 0, 1086 is view 1, 1089 is view 2
    // and 1088 is view 3.
    t.route(1086, [this](int) { setView(1); });
    t.route(1087, [this](int) { setView(0); });
    t.route(1088, [this](int) { setView(3); });
    t.route(1089, [this](int) { setView(2); });
    t.route(1090, [this](int) { mmvariSettings(); });
    // The flag has to be set before the close, because closingSequence reads it both for how to
    // leave the engine and for whether to open the other window.
    t.route(1091, [this](int) {
        m_handOver = true;
        CloseHost(this);
    });
    t.route(1096, [this](int) { takeFocusCall(selectedReceivedText()); });
}

void Form401::runCommand(int id)
{
    runCommandRow(id);
}

// The frequency is stored first, as the menu's action and the drawing both read it. popup returns
// while the menu is still open, so the drawing that follows already shows the red mark.
void Form401::viewClicked(int hertz, const QPoint &globalPos)
{
    lClickFrequency = hertz;
    mnuPopup->popup(globalPos);
    drawView();
}

void Form401::mmvariSettings()
{
    // The dialog works on a copy. The values are copied back after a cancel as well, when they are
    // still the old ones, and the engine's link is restarted in both cases. The result is read
    // straight after showDialog, so that call must not return before the dialog is closed.
    MmvariSettingsTarget target{lMMVARIDeviceIn,  lMMVARIDeviceOut, sMMVARIDeviceIn,
                                sMMVARIDeviceOut, lMMVARIUOS,       lMMVARIDiddle};
    vlMVARI_Settings dialog(target, soundDevices(true), soundDevices(false), this);
    m_links->showDialog(dialog);
    if (dialog.result() == QDialog::Accepted)
        dialog.apply(target);
    lMMVARIDeviceIn = target.deviceIn;
    lMMVARIDeviceOut = target.deviceOut;
    sMMVARIDeviceIn = target.nameIn;
    sMMVARIDeviceOut = target.nameOut;
    lMMVARIUOS = target.uos;
    lMMVARIDiddle = target.diddle;
    // fldigi keeps its own audio set-up: the engine restarts its link only.
    m_engine->setRunning(false);
    DebugTrace(QStringLiteral("vlMVARI devices after settings...IN: ") +
               QString::number(lMMVARIDeviceIn) + QStringLiteral(" OUT: ") +
               QString::number(lMMVARIDeviceOut));
    m_engine->setRunning(true);
}

// True means that a macro took the key, and eventFilter then stops it there.
bool Form401::Form_KeyDown(QKeyEvent &event)
{
    m_g.DigitalMode->setWindowActive(true);
    return sendFunctionKeyMacro(event);
}

// Sees the events of the window and its widgets before they do; true keeps an event from its
// widget. A key is offered in a fixed order: macros on function keys, typing in the transmit pane,
// then the main window's function keys. A key placed earlier in that chain hides the same key
// further down.
bool Form401::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // A click anywhere on the window makes it the modem window in use.
    if (type == QEvent::MouseButtonPress)
        m_g.DigitalMode->setWindowActive(true);
    // Text composed by an input method arrives without ordinary key presses, so it is taken here
    // and sent on the same road as typed text.
    if (watched == TXWindow) {
        if (const QString composed = TakeCommittedText(*event); IsTypedText(composed))
            typeInTransmit(composed);
    }
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        if (!isKeyToHandle(watched, event, TXWindow))
            return false;
        auto *e = static_cast<QKeyEvent *>(event);
        if (Form_KeyDown(*e))
            return true;
        // Keys with Ctrl or Alt are kept out of the typing road, so that the pane's own shortcuts
        // such as Ctrl+C still work. Ctrl+V is let in, because typedInTransmit handles pasting
        // itself.
        const bool paste = e->key() == Qt::Key_V && e->modifiers() == Qt::ControlModifier;
        if (watched == TXWindow && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return typedInTransmit(*e);
        if (watched == TXWindow && paste)
            return typedInTransmit(*e);
        if (m_links->functionKey(*e))
            return true;
        // Not typed either: the pane would show a letter that never goes out.
        return watched == TXWindow && IsAltLetter(*e);
    }
    if (watched == XMMVView && type == QEvent::MouseButtonPress) {
        // The view spans 0 Hz to the scroll bar's width in hertz.
        auto *e = static_cast<QMouseEvent *>(event);
        // The inverse of the mark in drawView: a click at pixel 200 of 800 with a span of 3000 Hz
        // gives 0.25 * 3000 = 750 Hz.
        const double x = e->position().x() / qMax(1, XMMVView->width());
        viewClicked(rtty::Nearest(x * HSW->value()), e->globalPosition().toPoint());
        return true;
    }
    // The right press stops here, since receiveMouse has already moved the caret. A left press
    // goes on to the pane, which needs it to begin a selection, and releases go on too.
    if (watched == RXWindow->viewport()) {
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
            receiveMouse(event);
            return type == QEvent::MouseButtonPress &&
                   static_cast<QMouseEvent *>(event)->button() == Qt::RightButton;
        }
        return false;
    }
    // The second press of a double click comes as the double click.
    if (watched == BtnTX1 &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)) {
        // Just a trace: the press goes on to the button, and the click it makes does the work.
        const auto button = static_cast<QMouseEvent *>(event)->button();
        DebugTrace(QStringLiteral("MMVARI TX button clicked pre button=") +
                   QString::number(button == Qt::LeftButton    ? 1
                                   : button == Qt::RightButton ? 2
                                                               : 4));
        return false;
    }
    if (macroButtonEvent(watched, event))
        return true;
    return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------- closing

void Form401::SaveSettingsVARI()
{
    // Stores the view number from 0 to 3, which ApplySettingsVARI turns back into a view at the
    // next opening.
    SaveModemSetting(m_g, QStringLiteral("VARIFFT"), GetViewIndex());
    const ModemMacroStore macros = store();
    // The devices are stored under the same two keys that openingSequence reads. A failed write is
    // traced, and the remaining settings are still saved.
    const QString in = StoredDeviceName(lMMVARIDeviceIn, sMMVARIDeviceIn);
    const QString out = StoredDeviceName(lMMVARIDeviceOut, sMMVARIDeviceOut);
    if (!macros.setValue(QStringLiteral("SoundCard"), QStringLiteral("ID"), in) ||
        !macros.setValue(QStringLiteral("SoundCard"), QStringLiteral("IDTX"), out))
        DebugTrace(QStringLiteral("Could not write the sound devices to ") + macros.file());
    SaveModemSetting(m_g, QStringLiteral("MMVARIDiddle"), lMMVARIDiddle);
    SaveModemSetting(m_g, QStringLiteral("MMVARIUOS"), lMMVARIUOS);
    // The opener keeps the window's place under vlMMTTY_ (shared with RTTY).
    StoreSplit(m_g, *Splitter1);
}

void Form401::closingSequence(ClosingRoad road)
{
    // The timers stop first, so that no tick polls or draws while the engine is being closed.
    m_closed = true;
    Timer1->stop();
    m_pollTimer->stop();
    SetOpenDigitalWindow(m_g, 0);
    // A transmission of the window's ends with it, at fldigi and at the
    // radio; handed over, fldigi goes on serving the other window.
    const bool transmitting = radioKeyed() || m_txState != 0;
    // Letting go of the radio changes what radioKeyed reports, so whether the window was
    // transmitting had to be noted before this, for the engine's close below.
    if (radioKeyed())
        keyRadio(false);
    m_engine->close(!m_handOver, transmitting);
    if (road == ClosingRoad::Closed)
        SaveSettingsVARI();
    m_g.DigitalMode->setWindowActive(false);
    // Comes last, when the radio, the engine and the settings are done with, so that the other
    // window does not start while this one still holds them.
    HandOverIfAsked(m_handOver, [this] { m_links->handOver(); });
}

} // namespace velorin::modes::psk
