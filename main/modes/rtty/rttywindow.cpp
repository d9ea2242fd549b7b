/*
 * Runs the RTTY window: it builds the controls and menus, starts the link to the engine, and
 * passes text and switches between the two. The engine's reports come in through onNotification,
 * whose handlers mostly read the link's fields, while outgoing requests pass through postEngine.
 * Typed characters are posted directly; macro and file text goes through m_transmitQueue, which
 * two single-shot timers can hold up. Two further timers poll the link and refresh the displays.
 * Building must come before the opening sequence, and the closing sequence stops the timers before
 * it saves anything or stops the engine.
 */
#include "main/modes/rtty/rttywindow.h"

#include "main/core/conversions.h"
#include "main/core/filecopy.h"
#include "main/core/focuscall.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/inifile.h"
#include "main/core/settingsstore.h"
#include "main/core/textencoders.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/altmenukeys.h"
#include "main/core/widgets/committedtext.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/typedlist.h"
#include "main/mainwindow/windowhost.h"
#include "main/modes/digital/capturedframe.h"
#include "main/modes/digital/colorsandfonts.h"
#include "main/modes/digital/fldigipresence.h"
#include "main/modes/digital/macroeditor.h"
#include "main/modes/digital/macrokeywords.h"
#include "main/modes/digital/mmttylink.h"
#include "main/modes/digital/modemcontact.h"
#include "main/modes/digital/modemframe.h"
#include "main/modes/digital/modemmacrostore.h"
#include "main/modes/digital/modemwindowstate.h"
#include "main/modes/digital/receivepane.h"
#include "main/modes/digital/receivepopup.h"
#include "main/modes/digital/sendfile.h"
#include "main/modes/rtty/rttydisplays.h"
#include "main/modes/rtty/rttylogic.h"
#include "platform/filecase.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <utility>

namespace velorin::modes::rtty {

namespace {

constexpr int Twips = 15; // per pixel

int Px(double twips)
{
    // Halves go to the even pixel, as in Nearest: 375 twips are 25 pixels, and 1024 twips (68.27)
    // are 68.
    return Nearest(twips / Twips);
}

// A width or height of no pixels (a very small window) is refused: the
// control keeps the one it had, and what is placed from it follows that.
void Place(QWidget *w, double left, double top, double width, double height)
{
    const int pw = Px(width);
    const int ph = Px(height);
    // Only the size can be refused; the position is set in either case.
    w->setGeometry(Px(left), Px(top), pw > 0 ? pw : w->width(), ph > 0 ? ph : w->height());
}

// A row placed by the design's twips, then widened where the font needs
// more (a caption or report would be cut): each control at least as wide
// as it asks, the next one moved along when they would meet.
void FitRow(std::initializer_list<QWidget *> row)
{
    // The row must be passed from left to right. A right edge of 0 means no control has been
    // placed yet; after that, a control standing at 60 behind one that ends at 65 moves to 67.
    // Heights and tops stay as they were placed.
    int right = 0;
    for (QWidget *w : row) {
        const int wanted = qMax(w->width(), w->minimumSizeHint().width());
        const int left = qMax(w->x(), right == 0 ? 0 : right + 2);
        w->setGeometry(left, w->y(), wanted, w->height());
        right = left + wanted;
    }
}

// Commands of the bars: the command id and the bar holding it.
QAction *Command(QMenu *menu, int id, const QString &caption, int bar = 0)
{
    QAction *a = menu->addAction(caption);
    // These properties are how the window finds its way from an action back to its command: the
    // routing in buildCommandBars reads the id and the bar when the action is triggered, and
    // updateCommand reads them when a menu opens. SetProfileCaption puts layoutCaption back when a
    // profile has no name.
    a->setProperty("commandId", id);
    a->setProperty("barId", bar);
    a->setProperty("layoutCaption", caption);
    // The name is not unique: each profile id stands on three bars, so Command1039 exists three
    // times.
    a->setObjectName(QStringLiteral("Command%1").arg(id));
    return a;
}

QChar FromCode(qint32 code)
{
    // Only the low byte counts, and the decoder must return at least one character for it.
    return DecodeWindows1252(QByteArray(1, char(code & 0xFF))).at(0);
}

qint32 CodeOf(QChar c)
{
    // The unsigned cast keeps codes above 127 positive. That matters in m_transmitQueue, where -1
    // and -2 are markers and not characters.
    const QByteArray b = EncodeWindows1252(QString(c));
    return b.isEmpty() ? 0 : static_cast<unsigned char>(b.at(0));
}

} // namespace

// The link's starts and messages go through the window's links.
class Form400::LinkServices final : public MmttyLink::Services
{
public:
    // The link owns this object, while the object only refers to the window, so the link must not
    // call it once the window's members are gone.
    explicit LinkServices(Form400 &w) : m_w(w) {}
    void startEngine(std::function<void(bool started)> done) override
    {
        m_w.m_links->startEngine(std::move(done));
    }
    void message(const QString &text) override { m_w.m_links->message(text); }
    // The value 1 is the number openingSequence passes to SetOpenDigitalWindow; closingSequence
    // passes 0.
    bool handsOn() override { return m_w.m_g.DigitalMode->openWindow() == 1; }

private:
    Form400 &m_w;
};

Form400::Form400(Globals &g, std::unique_ptr<RttyLinks> links, QWidget *parent)
    : ModemWindow(g, std::move(links), ModemEngine::Rtty, QStringLiteral("RTTY"),
                  QStringLiteral("RTTY "), parent)
{
    setObjectName(QStringLiteral("Form400"));
    setWindowTitle(QStringLiteral("RTTY"));
    // The link is made and connected first because the controls' handlers post through it. Its
    // presence handler writes to m_linkPanel, which exists only after buildControls, so the engine
    // is started last, from openingSequence.
    m_link = new MmttyLink(std::make_unique<LinkServices>(*this), this);
    m_link->setEndpoint(m_links->fldigiHost(), m_links->fldigiPort());
    connect(m_link, &MmttyLink::notification, this, &Form400::onNotification);
    connect(m_link, &MmttyLink::presenceChanged, this, [this](bool present) {
        m_linkPanel->setText(
            FldigiPresenceText(present, m_links->fldigiHost(), m_links->fldigiPort()));
        if (!present)
            fldigiSilent();
    });
    // Started by pumpTransmit for a "\" in the text. The queue stands still for the second it
    // runs; then receive is requested and the rest of the queue moves on.
    m_receiveWait = new QTimer(this);
    m_receiveWait->setSingleShot(true);
    m_receiveWait->setInterval(1000);
    connect(m_receiveWait, &QTimer::timeout, this, [this] {
        postEngine(MmttyKind::Receive, MmttyReceive::AfterBuffer);
        pumpTransmit();
    });
    // This one has no fixed interval: pumpTransmit gives it a new one at each start, worked out
    // from what fldigi still holds.
    m_airWait = new QTimer(this);
    m_airWait->setSingleShot(true);
    connect(m_airWait, &QTimer::timeout, this, &Form400::pumpTransmit);
    buildControls();
    buildCommandBars();
    // Alt+F, Alt+E, Alt+V... open the window's own menus inside the main
    // window too, whose menus carry some of the same letters.
    new AltMenuKeys(this, m_menus);
    routeCommands();
    openingSequence();
}

Form400::~Form400()
{
    // closingSequence stores the session's settings only for the Closed road, so a window that is
    // destroyed without being closed leaves the stored ones as they were.
    closeOnce(ClosingRoad::Destroyed);
}

// ------------------------------------------------------------- controls

void Form400::buildControls()
{
    // A checkable button has already flipped its own look when clicked arrives. The switch
    // handlers therefore set it again from m_switchWord, which is the value that counts. A null
    // tip leaves the button without a tooltip.
    const auto button = [this](const char *name, const char *caption, const char *tip,
                               bool checkable) {
        QPushButton *b =
            ModemButton(this, QString::fromLatin1(name), QString::fromLatin1(caption), checkable);
        if (tip)
            b->setToolTip(QString::fromLatin1(tip));
        return b;
    };
    Btn1Tx = button("Btn1Tx", "T&X", "Transmit", true);
    Btn1TxOff = button("Btn1TxOff", "TXOFF", "Transmit Off Immediate", false);
    PushButton5 = button("PushButton5", "FIG", "FIG case", true);
    Btn1Type = button("Btn1Type", "Type", "Demod type", false);
    Btn1Rev = button("Btn1Rev", "Rev", "Reverse", true);
    Btn1HAM = button("Btn1HAM", "HAM", "Ham Preferences", false);
    Btn1SQ = button("Btn1SQ", "SQ", "Squelch", true);
    Btn1LMS = button("Btn1LMS", "NOT", nullptr, true);
    BTN1BPF = button("BTN1BPF", "BPF", "Bandpass Filter", true);
    Btn1ATC = button("Btn1ATC", "ATC", "Automatic Threshold Control", true);
    Btn1NET = button("Btn1NET", "NET", "Follow Frequency", true);
    Btn1AFC = button("Btn1AFC", "AFC", "Automatic Frequency Control", true);
    Btn1CLR = button("Btn1CLR", "Clear TX", "Clear Transmit Buffer", false);
    Btn1ClearAll = button("Btn1ClearAll", "Clear All", nullptr, false);
    PushButton2 = button("PushButton2", "Throttle", nullptr, true);
    Btn1PRE = button("Btn1PRE", "Wrap", "Line Preamble", true);
    // The hidden buttons still hold state: Btn1PRE carries the Wrap setting from the macro store
    // at opening back to it at closing.
    PushButton2->hide();
    Btn1PRE->hide();
    // fldigi has none of these: the switch word keeps them and sends them nowhere.
    for (const auto &[control, what] :
         {std::pair{Btn1ATC, "Automatic Threshold Control"}, std::pair{BTN1BPF, "Bandpass Filter"},
          std::pair{Btn1LMS, "Notch"}, std::pair{Btn1Type, "Demodulator type"},
          std::pair{PushButton5, "FIG case"}})
        MarkNotCarriedByFldigi(*control, QLatin1String(what));
    PushButton1 = button("PushButton1", "Grab", "Grab call from text", false);
    PushButton3 = button("PushButton3", "Look Up", "Look up Name and QTH", false);
    PushButton4 = button("PushButton4", "Log", nullptr, false);
    PushButton111 = button("PushButton111", "Clear", nullptr, false);

    Label1 = NamedChild<QLabel>("Label1", "Name", this);
    Label2 = NamedChild<QLabel>("Label2", "QTH", this);
    Label3 = NamedChild<QLabel>("Label3", "My RST", this);
    Label4 = NamedChild<QLabel>("Label4", "His", this);
    FlatEdit1 = new QLineEdit(this);
    FlatEdit1->setObjectName(QStringLiteral("FlatEdit1"));
    FlatEdit2 = new QLineEdit(this);
    FlatEdit2->setObjectName(QStringLiteral("FlatEdit2"));
    const auto combo = [this](const char *name) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        KeepTypedText(c);
        return c;
    };
    ComboBox1 = combo("ComboBox1");
    nameGrabList();
    ComboBox2 = combo("ComboBox2");
    ComboBox3 = combo("ComboBox3");
    // A report of three figures stays whole beside the arrow.
    for (QComboBox *report : {ComboBox2, ComboBox3})
        report->setMinimumContentsLength(3);
    ComboBox2->setEditText(QStringLiteral("599"));
    ComboBox3->setEditText(QStringLiteral("599"));

    Picture1 = new PictureBox(QStringLiteral("Picture1"), this);
    Pic2 = new PictureBox(QStringLiteral("Pic2"), this);
    Pic1 = new PictureBox(QStringLiteral("Pic1"), this);
    Picture2 = new PictureBox(QStringLiteral("Picture2"), this);
    // All four boxes have the same type, so the compiler does not notice a swap. The order is
    // spectrum, waterfall, scope, meter, which the alike names Pic1, Pic2, Picture1 and Picture2
    // do not suggest.
    m_displays = std::make_unique<TuningDisplays>(Picture1, Pic2, Picture2, Pic1);
    m_captured = new CapturedFrame(this);
    // Without sound input the window still opens; the failure is only traced.
    if (!m_captured->startCapture())
        DebugTrace(QStringLiteral("RTTY tuning pictures: no sound input to capture"));
    Slider1 = new QSlider(Qt::Vertical, this);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setRange(0, 10);
    // A vertical slider normally has its lowest value at the bottom; inverted, 0 stands at the top
    // and 10 at the bottom.
    Slider1->setInvertedAppearance(true);
    Slider1->setFocusPolicy(Qt::NoFocus);

    buildPanes(Text, QStringLiteral("Text"), Text1, QStringLiteral("Text1"));
    Text->setFocusPolicy(Qt::NoFocus);
    // With undo off, Ctrl+Z, which typedInTransmit lets through to the pane, cannot take back text
    // that was already handed to the engine.
    Text->setUndoRedoEnabled(false);
    Text1->setUndoRedoEnabled(false);

    GroupBox1 = new QGroupBox(QStringLiteral("Macros (S = Shift))"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    for (int n = 1; n <= 16; ++n) {
        auto *b = new QPushButton(GroupBox1);
        b->setObjectName(QStringLiteral("Btn1M") + QString::number(n));
        b->setFocusPolicy(Qt::NoFocus);
        b->installEventFilter(this);
        // n is copied into the handler and counts from 1, while the button stands at index n - 1
        // of m_macroButtons.
        connect(b, &QPushButton::clicked, this, [this, n] { macroButton(n, false); });
        m_macroButtons << b;
    }

    const ModemStatusBar status(this);
    StatusBar1 = status.bar;
    m_countPanel = status.count;
    m_linkPanel = status.link;
    m_countPanel->setMinimumWidth(60);

    // Both repeating timers are only set up here. openingSequence starts them at its end, so no
    // tick meets a half-built window.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(30);
    connect(Timer1, &QTimer::timeout, this, &Form400::tick1);
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setInterval(200);
    connect(Timer3, &QTimer::timeout, this, &Form400::tick3);

    // Switch buttons and the rest of the row.
    connect(Btn1AFC, &QPushButton::clicked, this, [this] { flipSwitch(MmttySwitch::Afc); });
    connect(Btn1NET, &QPushButton::clicked, this, [this] { flipSwitch(MmttySwitch::Net); });
    connect(Btn1ATC, &QPushButton::clicked, this, [this] { flipSwitch(MmttySwitch::Atc); });
    connect(BTN1BPF, &QPushButton::clicked, this, [this] { flipSwitch(MmttySwitch::Bpf); });
    connect(Btn1SQ, &QPushButton::clicked, this, [this] { flipSwitch(MmttySwitch::Squelch); });
    connect(Btn1Rev, &QPushButton::clicked, this, [this] { flipSwitch(MmttySwitch::Reverse); });
    connect(Btn1LMS, &QPushButton::clicked, this, [this] {
        // The engine first gets the word with the notch bit flipped, then the word with NotchOn
        // brought into line, and only when switching on the frequency last set by DrawTriangle.
        // NotchOn is thus never left set by this button while Notch is clear.
        m_switchWord ^= MmttySwitch::Notch;
        postEngine(MmttyKind::Switches, m_switchWord);
        if (m_switchWord & MmttySwitch::Notch) {
            m_switchWord |= MmttySwitch::NotchOn;
            postEngine(MmttyKind::Switches, m_switchWord);
            postEngine(MmttyKind::Notch, m_displays->notch);
        } else {
            m_switchWord &= ~MmttySwitch::NotchOn;
            postEngine(MmttyKind::Switches, m_switchWord);
        }
        RefreshSwitchButtons();
        Text1->setFocus();
    });
    connect(Btn1Type, &QPushButton::clicked, this, [this] {
        m_switchWord = NextDemodType(m_switchWord);
        postEngine(MmttyKind::Switches, m_switchWord);
        RefreshSwitchButtons();
        Text1->setFocus();
    });
    // Jumps to the oldest text in the receive pane; nothing is posted to the engine.
    connect(Btn1HAM, &QPushButton::clicked, this,
            [this] { Text->verticalScrollBar()->setValue(Text->verticalScrollBar()->minimum()); });
    connect(Btn1Tx, &QPushButton::clicked, this, &Form400::transmitClicked);
    connect(Btn1TxOff, &QPushButton::clicked, this, [this] {
        receiveAtOnce();
        Text1->setFocus();
    });
    connect(Btn1CLR, &QPushButton::clicked, this, [this] {
        Text1->clear();
        // The mark is a position in Text1's document and must go back to 0 with the text. A mark
        // left at 50 would keep the first 50 characters of the next text from taking the sent
        // colour.
        m_txSentMark = 0;
        m_countPanel->setText(QStringLiteral("0"));
        Text1->setFocus();
    });
    connect(Btn1ClearAll, &QPushButton::clicked, this, &Form400::clearAll);
    connect(PushButton5, &QPushButton::clicked, this,
            [this](bool down) { postEngine(MmttyKind::Figures, down ? '1' : '0'); });
    connect(ComboBox1, &QComboBox::editTextChanged, this, [this](const QString &text) {
        const QString upper = text.toUpper();
        // Setting the text below raises editTextChanged again, this time with text already in
        // capitals, and this test ends the round. The caret is put back because setText moves it
        // to the end, which would disturb typing in the middle of a call.
        if (upper == text)
            return;
        QLineEdit *edit = ComboBox1->lineEdit();
        const int caret = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(caret);
    });
    connect(PushButton1, &QPushButton::clicked, this, &Form400::grabCall);
    connect(PushButton3, &QPushButton::clicked, this, [this] {
        const QString call = m_g.focus().call();
        // The answer can arrive after the window has been destroyed. The pointer is then null, and
        // the callback returns before it touches m_g or the boxes.
        QPointer<Form400> self(this);
        const LookedUpBox nameBox(*FlatEdit1), qthBox(*FlatEdit2);
        m_links->lookUp(call,
                        [self, call, nameBox, qthBox](const QString &name, const QString &qth) {
                            // The answer comes later: one for a call no longer in focus
                            // would be logged with the next station.
                            if (!self || self->m_g.focus().call() != call)
                                return;
                            nameBox.fill(name.toUpper());
                            qthBox.fill(qth.toUpper());
                        });
    });
    connect(PushButton4, &QPushButton::clicked, this, &Form400::LogRttyContact);
    connect(PushButton111, &QPushButton::clicked, this, [this] {
        FlatEdit1->clear();
        FlatEdit2->clear();
    });

    // Clicks on the displays.
    connect(Picture1, &PictureBox::mousePressed, this,
            [this](Qt::MouseButton button, QPointF at, QPoint pixels) {
                const double w = Picture1->widthTwips();
                if (button == Qt::LeftButton) {
                    // A click beyond the top of the frequency range tunes nothing.
                    if (const auto f = TuningTarget(m_g.Rig().lFrequency, TuneOffset(at.x(), w)))
                        m_links->setFrequencyDirect(*f);
                } else if (button == Qt::RightButton) {
                    // No notch mark for a notch that would not be there.
                    QToolTip::showText(Picture1->mapToGlobal(pixels),
                                       NotCarriedByFldigiTip(QStringLiteral("Notch")), Picture1);
                }
            });
    connect(Pic1, &PictureBox::mousePressed, this,
            [this](Qt::MouseButton button, QPointF, QPoint pixels) {
                if (button != Qt::LeftButton)
                    return;
                // The meter's scale decides how the height is read. On the linear scale a click at
                // 19 of 76 pixels gives 57 / 76 * 1024 = 768.
                postEngine(MmttyKind::SquelchLevel,
                           MeterSquelchLevel(pixels.y(), m_logDisplay, Pic1->height()));
            });

    // Key preview: the window sees key presses before its controls.
    installEventFilter(this);
    // findChildren also returns the macro buttons, which already have this filter. Qt keeps one
    // installation of a filter per object, so no event is seen twice. Controls made after this
    // loop, such as the menu bar, are not filtered here.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    Text->viewport()->installEventFilter(this);
    Text1->setFocus();
    auto *watch = new ActivationWatch(this);
    connect(watch, &ActivationWatch::activated, this, [this] {
        QTextCursor c = Text1->textCursor();
        // characterCount includes the document's closing paragraph mark, so count - 1 is the last
        // valid position. An empty pane has a count of 1 and gives position 0.
        c.setPosition(qMin(1000, Text1->document()->characterCount() - 1));
        Text1->setTextCursor(c);
        ModemWindowActivated(m_g);
    });
    connect(watch, &ActivationWatch::deactivated, this,
            [this] { m_g.DigitalMode->setWindowActive(false); });
}

void Form400::buildCommandBars()
{
    m_menus = new QMenuBar(this);
    m_menus->setObjectName(QStringLiteral("CommandBars1"));
    QMenu *file = m_menus->addMenu(QStringLiteral("&File"));
    Command(file, 1056, QStringLiteral("Send &File..."));
    Command(file, 1086, QStringLiteral("Switch to &PSK"));
    file->addSeparator();
    Command(file, 1057, QStringLiteral("&Close"));
    QMenu *edit = m_menus->addMenu(QStringLiteral("&Edit"));
    Command(edit, 1064, QStringLiteral("&Paste"));
    QMenu *macros = m_menus->addMenu(QStringLiteral("&Macros"));
    // MacroCaptionPrefix ends in two characters that only separate it from a name; they are cut
    // off, and a leading "S+" is written out for the menu.
    for (int n = 1; n <= 16; ++n)
        Command(macros, EditMacroCommand(n),
                QStringLiteral("Edit ") + MacroCaptionPrefix(n).chopped(2).replace(
                                              QStringLiteral("S+"), QStringLiteral("Shift+")));
    macros->addSeparator();
    Command(macros, 1063, QStringLiteral("Edit Line Preamble"));
    QMenu *engine = m_menus->addMenu(QStringLiteral("E&ngine"));
    const struct
    {
        int bar;
        const char *caption;
    } profileBars[] = {{ProfileBarA, "Load Profile"},
                       {ProfileBarB, "Save Profile"},
                       {ProfileBarC, "Profile Settings"}};
    // The three submenus carry the same ids 1039 to 1046, so the id alone says only which profile
    // is meant. The bar number stored with each action says what is to be done with it, and
    // ProfileCommandValue needs both.
    for (const auto &pb : profileBars) {
        QMenu *m = engine->addMenu(QString::fromLatin1(pb.caption));
        m->setProperty("barId", pb.bar);
        for (int id = 1039; id <= 1046; ++id)
            Command(m, id, QStringLiteral("Profile %1").arg(id - 1038), pb.bar);
        // A submenu needs its own refresh, because the handler of the Engine menu updates only the
        // actions directly on that menu. The profile names are read again at each opening.
        connect(m, &QMenu::aboutToShow, this, [this, m] {
            for (QAction *a : m->actions())
                updateCommand(a);
        });
    }
    Command(engine, 1047, QStringLiteral("Default Profile"));
    Command(engine, 1049, QStringLiteral("Profile Setup"));
    Command(engine, 1036, QStringLiteral("Engine Reset"));
    QMenu *view = m_menus->addMenu(QStringLiteral("&View"));
    Command(view, 1051, QStringLiteral("&XY Scope"))->setCheckable(true);
    Command(view, 1052, QStringLiteral("&Waterfall"))->setCheckable(true);
    Command(view, 1053, QStringLiteral("&Color Waterfall"))->setCheckable(true);
    Command(view, 1069, QStringLiteral("&Log Scale Level"))->setCheckable(true);
    QMenu *settings = m_menus->addMenu(QStringLiteral("&Settings"));
    Command(settings, 1065, QStringLiteral("&RTTY Options..."));
    Command(settings, 1070, QStringLiteral("Colors and &Fonts..."));
    Command(settings, 1066, QStringLiteral("&UOS"))->setCheckable(true);
    for (QMenu *m : {file, edit, macros, engine, view, settings})
        connect(m, &QMenu::aboutToShow, this, [this, m] {
            for (QAction *a : m->actions())
                updateCommand(a);
        });
    // The commands fldigi cannot carry say why they are greyed.
    QList<QMenu *> notCarried = engine->findChildren<QMenu *>();
    // findChildren was called on the engine menu and gave only its submenus, so the menu itself is
    // added here together with Settings.
    notCarried << engine << settings;
    for (QMenu *m : std::as_const(notCarried)) {
        // Qt does not show the tooltips of menu actions unless the menu is told to. The update
        // that follows sets the marks now, before any of these menus has been opened.
        m->setToolTipsVisible(true);
        for (QAction *a : m->actions())
            if (!a->menu())
                updateCommand(a);
    }

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("Popup1089"));
    m_popup->setProperty("barId", 1089);
    Command(m_popup, 1088, QStringLiteral("Name"), 1089);
    Command(m_popup, 1090, QStringLiteral("QTH"), 1089);
    Command(m_popup, 1091, QStringLiteral("Comment"), 1089);
    Command(m_popup, 1092, QStringLiteral("Call"), 1089);
    Command(m_popup, 1093, QStringLiteral("My RST"), 1089);
    Command(m_popup, 1094, QStringLiteral("Add to My RST"), 1089);
    Command(m_popup, 1095, QStringLiteral("Add to QTH"), 1089);
    Command(m_popup, 1096, QStringLiteral("Copy"), 1089);
    m_receivePopup = new ReceivePopup(m_popup, Text, *m_receive);
    // A release of the right button over a word leaves the receive pane paused while this menu is
    // open; closing the menu is what shows the held characters.
    connect(m_receivePopup, &ReceivePopup::closed, this, [this] { endPause(true); });

    const auto route = [this](QAction *a) {
        connect(a, &QAction::triggered, this, [this, a] {
            runCommand(a->property("commandId").toInt(), a->property("barId").toInt());
        });
    };
    // The search runs through all submenus and also finds separators and the submenus' own
    // actions. Those have no commandId and are passed over. The popup belongs to the window and
    // not to the menu bar, so it needs the loop below.
    for (QAction *a : m_menus->findChildren<QAction *>())
        if (a->property("commandId").isValid())
            route(a);
    for (QAction *a : m_popup->actions())
        route(a);
}

// ------------------------------------------------------------- opening

void Form400::openingSequence()
{
    DebugTrace(QStringLiteral("Form400 RTTY is opening"));
    publishMode(QStringLiteral("RTTY"));
    FillReportBoxes({ComboBox2, ComboBox3});
    PushButton2->setChecked(m_g.MMTTYThrottle != 0);
    // Done before the link starts, since LinkServices::handsOn answers by comparing the open
    // window's number with 1.
    SetOpenDigitalWindow(m_g, 1);
    // File names are appended to this path as they are, so it has to end in a separator.
    sMMTTYPath = EngineFilesFolder(ModemEngine::Rtty, m_g.MMTTYPath, m_g.DataPath);
    DebugTrace(QStringLiteral("Creating MMTTY map"));
    DebugTrace(QStringLiteral("Starting MMTTY"));
    m_link->StartMMTTY();
    const ModemMacroStore macros = store();
    for (int n = 1; n <= 16; ++n)
        setMacroCaption(n, MacroCaptionPrefix(n) + macros.name(n));
    // Opening sizes of the display surfaces.
    Place(Picture1, 3000, 480, 3735, 1024);
    // Pic1 gets its place only here. placeControls does not move it but takes Slider1's height
    // from it, so this must come before that call.
    Place(Pic1, 2760, 480, 255, 1140);
    Place(Picture2, 6840, 480, 1559, 1559);
    Place(Pic2, 3000, 1560, 3735 - 30, 1024 / 2.0);
    Splitter1->setStyleSheet(QStringLiteral("QSplitter::handle { background: white; }"));
    Slider1->setValue(ModemSettingNumber(m_g, QStringLiteral("MMTTYGain"), 2));
    RestoreSplit(m_g, *Splitter1);
    bool numeric = false;
    // numeric is false for an empty or unreadable value, which then counts as off. The flag is
    // used again for the XY scope below.
    const int wrap =
        macros.value(QStringLiteral("Velorin"), QStringLiteral("Wrap")).toInt(&numeric);
    Btn1PRE->setChecked(numeric && wrap != 0);
    DebugTrace(QStringLiteral("MMTTY top = ") + QString::number(y() * Twips));
    DebugTrace(QStringLiteral("MMTTY left = ") + QString::number(x() * Twips));
    // Loads m_loadedSwitches, from which the next line builds the session's word. In the other
    // order the opening word would lack the stored switches.
    UpdateSettings();
    m_switchWord = OpeningSwitchWord(m_loadedSwitches, m_g.MMTTYSendMode);
    RefreshSwitchButtons();
    postEngine(MmttyKind::Switches, m_switchWord);
    // tick1 closes the window when this is set, so it must be clear before Timer1 starts.
    bUnloadMe = false;
    const int scope =
        macros.value(QStringLiteral("Define"), QStringLiteral("XYScope")).toInt(&numeric);
    m_xyScope = numeric ? scope : 0;
    CheckView();
    DebugTrace(QStringLiteral("Exiting MMTTY load"));
    m_links->setFrequencyDirect(0);
    // The spectrum's width depends on m_xyScope, so the layout waits until that has been read.
    placeControls();
    Timer1->start();
    Timer3->start();
}

void Form400::UpdateSettings()
{
    // The link's copy: the window takes it when it opens, not when the
    // looks are applied again (its own word holds this session's switches).
    m_loadedSwitches = ModemSettingNumber(m_g, QStringLiteral("MMTTYSwitch"), 0);
    m_settings = ModemDisplaySettings::Load(m_g.Settings.get());
    m_logDisplay = false;
    bool numeric = false;
    const qint32 mode =
        store().value(QStringLiteral("Velorin"), QStringLiteral("ColorWaterfall")).toInt(&numeric);
    // A missing or unreadable value keeps the current choice instead of switching the colours off.
    if (numeric)
        m_colourWaterfall = mode;
    PaintModemPanes(*Text, *Text1, *m_receive, m_settings);
}

void Form400::CheckView()
{
    Picture2->setVisible(m_xyScope == 1);
}

// ------------------------------------------------------------- layout

void Form400::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

void Form400::placeControls()
{
    // A resize that arrives before the controls are built has nothing to place.
    if (!GroupBox1)
        return;
    // The layout is worked out in twips and turned into pixels by Place. Sizes that Qt decides,
    // such as those of the status bar and the fitted row, are read back in pixels and multiplied
    // by Twips.
    const double w = width() * Twips;
    const double h = height() * Twips;
    m_menus->setGeometry(0, 0, width(), m_menus->sizeHint().height());
    // At least 21 pixels (315 / 15), or more where the font makes an edit box taller.
    const int line = qMax(Px(315), ComboBox1->sizeHint().height());
    Place(PushButton5, 120, 480, 735, 375);
    Place(Btn1Tx, 120, 840, 735, 375);
    Place(Btn1TxOff, 120, 1200, 735, 375);
    QPushButton *grid[3][3] = {
        {Btn1Type, Btn1Rev, Btn1HAM}, {Btn1SQ, Btn1LMS, BTN1BPF}, {Btn1ATC, Btn1NET, Btn1AFC}};
    // The cells stand 480 by 360 twips apart but are 495 by 375 in size, so neighbours overlap by
    // one pixel and their borders run together.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            Place(grid[r][c], 960 + 480 * c, 480 + 360 * r, 495, 375);
    Place(ComboBox1, 120, 1710, 1695, 315);
    ComboBox1->resize(ComboBox1->width(), line);
    Place(PushButton1, 1920, 1680, 495, 375);
    Place(PushButton3, 120, 2100, 855, 375);
    Place(Label1, 1080, 2190, 420, 255);
    Place(FlatEdit1, 1560, 2160, 855, 315);
    Place(Label2, 2520, 2190, 345, 255);
    Place(FlatEdit2, 3000, 2160, 2175, 315);
    Place(Label3, 5330, 2190, 585, 255);
    Place(ComboBox2, 6000, 2130, 615, 315);
    Place(Label4, 6770, 2190, 225, 255);
    Place(ComboBox3, 7080, 2130, 615, 315);
    Place(PushButton4, 7800, 2100, 495, 375);
    Place(PushButton111, 8400, 2100, 615, 375);
    for (QWidget *box : {static_cast<QWidget *>(FlatEdit1), static_cast<QWidget *>(FlatEdit2),
                         static_cast<QWidget *>(ComboBox2), static_cast<QWidget *>(ComboBox3)})
        box->resize(box->width(), line);
    // Must come after the row's controls have been placed and given their height, because it
    // starts from their current positions and only widens or moves them to the right.
    FitRow({PushButton3, Label1, FlatEdit1, Label2, FlatEdit2, Label3, ComboBox2, Label4, ComboBox3,
            PushButton4, PushButton111});
    StatusBar1->setGeometry(0, height() - StatusBar1->sizeHint().height(), width(),
                            StatusBar1->sizeHint().height());

    // The resize rules.
    const double statusHeight = StatusBar1->height() * Twips;
    // Taken from the button's real pixels: at y = 140 and 25 pixels high it gives 2100 + 375 + 100
    // = 2575 twips.
    const double splitterTop = PushButton3->y() * Twips + PushButton3->height() * Twips + 100;
    double splitterHeight = Splitter1->height() * Twips;
    // With h = 9000 and a status bar of 330 twips the panes get 4520. In a window too low for that
    // they keep their earlier height, and the macro group below is placed from whichever height
    // holds.
    if (h - 3650 - statusHeight - 500 > 0)
        splitterHeight = h - 3650 - statusHeight - 500;
    Place(Splitter1, 0, splitterTop, w - 200, splitterHeight);
    const double groupTop = splitterTop + splitterHeight + 100;
    Place(Btn1CLR, 50, groupTop, 855, 375);
    Place(Btn1ClearAll, 50, groupTop + 375 + 20, 855, 375);
    // The hidden Throttle and Wrap buttons follow in height only.
    Place(PushButton2, 120, groupTop, 855, 375);
    Place(Btn1PRE, 120, groupTop, 855, 375);
    Place(GroupBox1, 50 + 855 + 100, groupTop, MacroGroupWidth(w), 855);
    // An open scope takes 1500 twips from the spectrum: at w = 12000 it is 7200 wide with the
    // scope and 8700 without. The waterfall and the scope are placed from the width the box really
    // got, so they must follow this line.
    Place(Picture1, 3000, 480, m_xyScope != 0 ? w - 4800 : w - 3300, 1024);
    Place(Pic2, 3000, 480 + 1024, Picture1->widthTwips() - 30, 1024 / 2.0);
    Place(Slider1, 2760 - 255 - 50, 480, 255, Pic1->heightTwips());
    Place(Picture2, Picture1->x() * Twips + Picture1->widthTwips(), 480, 1559, 1559);
    const auto places = MacroButtonPlaces(w, 120);
    // Indexes 0 to 3 and 8 to 11 form the upper row, the others the lower one. This has to match
    // MacroButtonPlaces, which gives buttons 1 and 5, and likewise 9 and 13, the same left edge.
    for (int n = 0; n < 16; ++n)
        Place(m_macroButtons[n], places[n].left, n % 8 < 4 ? 240 : 480, places[n].width, 255);
    for (QPushButton *b : m_macroButtons) {
        QFont f(QStringLiteral("Arial Narrow"), 8);
        b->setFont(f);
        // Place has just set 255 twips, or 17 pixels; the button grows if the font's line and 4
        // pixels do not fit in that.
        b->resize(b->width(), qMax(b->height(), b->fontMetrics().height() + 4));
    }
}

// ------------------------------------------------------------- engine

void Form400::postEngine(int kind, qint32 value)
{
    m_link->post(kind, value);
}

void Form400::onNotification(int kind, qint32 value)
{
    // For most kinds the notification only says that something changed, and the handler reads the
    // link's own field, so the link must have stored the value before it notifies. Only Figures
    // and Notch use the value passed here. Unknown kinds are ignored.
    switch (kind) {
    case MmttyNote::Character:
        CheckIncomingChar();
        break;
    case MmttyNote::TransmitState:
        CheckPTT();
        break;
    case MmttyNote::Switches:
        CheckSwitches();
        break;
    case MmttyNote::Levels:
        GetBufferCount();
        break;
    case MmttyNote::Figures:
        PushButton5->setChecked(value != 0);
        break;
    case MmttyNote::Notch:
        // The frequency is the low word, read as a signed number; whatever the high word holds is
        // dropped.
        DrawTriangle(qint16(value & 0xFFFF));
        break;
    default:
        break;
    }
}

void Form400::GetBufferCount()
{
    // The count is kept as well as shown, because typedInTransmit asks it whether a Backspace
    // still has anything to take back.
    m_bufferCount = m_link->transmitBufferCount();
    m_countPanel->setText(QString::number(m_bufferCount));
}

void Form400::tick1()
{
    GetBufferCount();
    m_link->poll();
    if (bUnloadMe) {
        // Cleared before the window closes, so that a further tick does not ask for the closing
        // again.
        bUnloadMe = false;
        closeHost();
    }
}

void Form400::tick3()
{
    // A new call in focus means another station. Name and QTH are emptied so that those of the
    // last station are not logged with this one.
    if (m_g.focus().call() != m_rememberedFocus) {
        m_rememberedFocus = m_g.focus().call();
        ShowFocusCaption();
        FlatEdit1->clear();
        FlatEdit2->clear();
    }
    // The displays are drawn at most once per tick of 200 ms, however many frames came in between.
    if (m_link->newFrame) {
        DrawSpectrum();
        m_link->newFrame = false;
    }
}

// ------------------------------------------------------------- switches

void Form400::flipSwitch(qint32 bit)
{
    // The word is the master copy and the button only follows it: the bit is flipped here, the
    // whole word is posted, and the buttons are set from it. Focus goes back to the transmit pane
    // so that typing can go on.
    m_switchWord ^= bit;
    postEngine(MmttyKind::Switches, m_switchWord);
    RefreshSwitchButtons();
    Text1->setFocus();
}

void Form400::ToggleCommandBarSwitch()
{
    flipSwitch(MmttySwitch::BarSwitch);
}

void Form400::RefreshSwitchButtons()
{
    const struct
    {
        QPushButton *button;
        qint32 bit;
    } buttons[] = {{Btn1Rev, MmttySwitch::Reverse}, {Btn1SQ, MmttySwitch::Squelch},
                   {Btn1LMS, MmttySwitch::Notch},   {BTN1BPF, MmttySwitch::Bpf},
                   {Btn1ATC, MmttySwitch::Atc},     {Btn1NET, MmttySwitch::Net},
                   {Btn1AFC, MmttySwitch::Afc}};
    // setChecked does not raise clicked, so following the word here posts nothing back to the
    // engine.
    for (const auto &b : buttons)
        b.button->setChecked((m_switchWord & b.bit) != 0);
    Btn1Type->setText(DemodTypeCaption(m_switchWord));
}

void Form400::CheckSwitches()
{
    // A word of 0 means that nothing new was reported. The field is set back to 0 after it is
    // taken, so a second call leaves the operator's later changes alone. A reported word replaces
    // all bits, not just those with a button.
    if (m_link->reportedSwitches == 0)
        return;
    m_switchWord = m_link->reportedSwitches;
    RefreshSwitchButtons();
    m_link->reportedSwitches = 0;
}

void Form400::CheckPTT()
{
    const qint32 state = m_link->transmitState;
    // Only a change of state acts, so repeated reports do not key the radio again or rewrite the
    // button. Any state other than 1 releases the radio.
    if (state == m_lastTransmitState)
        return;
    m_lastTransmitState = state;
    if (state == 1)
        postEngine(MmttyKind::Character, ']');
    Btn1Tx->setChecked(state == 1);
    Btn1Tx->setText(QStringLiteral("T&X"));
    keyRadio(state == 1);
}

void Form400::transmitClicked()
{
    const bool transmitting = m_link->transmitState != 0;
    if (transmitting) {
        postEngine(MmttyKind::Receive, MmttyReceive::AfterBuffer);
        Timer1->setInterval(10);
    } else {
        postEngine(MmttyKind::Receive, MmttyReceive::Transmit);
    }
    // The caption stays "Req" until CheckPTT sees the state change and writes "T&X" again.
    Btn1Tx->setText(QStringLiteral("Req"));
    // The pressed-in look follows the engine: it is cleared only when the
    // engine reports receive.
    Btn1Tx->setChecked(true);
    if (transmitting)
        keyRadio(false);
    else
        keyForTransmit();
    Text1->setFocus();
}

void Form400::keyForTransmit()
{
    // Without fldigi nothing would be sent: the radio stays in receive.
    if (m_link->present())
        keyRadio(true);
}

void Form400::fldigiSilent()
{
    // Nothing more comes from fldigi: the window is back in receive and
    // lets go of the radio it keyed.
    m_link->transmitState = 0;
    CheckPTT();
    // CheckPTT does nothing if the last state it saw was already 0. That is the case when the
    // radio was keyed on request and fldigi went silent before it reported transmit, so the radio
    // and the button are reset here as well.
    if (radioKeyed())
        keyRadio(false);
    Btn1Tx->setChecked(false);
    Btn1Tx->setText(QStringLiteral("T&X"));
}

void Form400::receiveAtOnce()
{
    // The cut-off drops what fldigi holds; what the window still holds back
    // of a send (after a "^" or a "\\") goes with it.
    m_transmitQueue.clear();
    // The queue is already empty, but a running timer would still fire: m_receiveWait would post a
    // second receive request a moment later.
    m_receiveWait->stop();
    m_airWait->stop();
    postEngine(MmttyKind::Receive, MmttyReceive::Now);
    keyRadio(false);
}

void Form400::clearAll()
{
    m_receive->clear();
    Text1->clear();
    m_txSentMark = 0;
    Text1->setFocus();
    ComboBox1->clear();
    m_grab.clear();
    FlatEdit1->clear();
    FlatEdit2->clear();
    receiveAtOnce();
    // The state is set here without waiting for the engine's report, so that CheckPTT resets the
    // button and the radio at once.
    m_link->transmitState = 0;
    CheckPTT();
}

// ------------------------------------------------------------- displays

void Form400::DrawSpectrum()
{
    DisplayFrameInputs in;
    // A frame set on the window comes first, then the link's own; the program's capture is used
    // only when both are missing.
    in.frame = m_frame ? m_frame : m_link->frame();
    in.spectrumReference = m_link->spectrumReference;
    if (!in.frame) {
        // fldigi gives no display data: the program's own capture, its
        // markers on fldigi's tones.
        const double w = Picture1->widthTwips();
        // Base bin 0 (reference 392) gives the marker lines and SpectrumBinAt the same origin. In
        // a box 3735 wide the lines stand at about 1626 and 2332 twips, which are bins 107.9 and
        // 152.0. MarkerLines puts the right-hand line first, so the two are passed on in reverse.
        in.spectrumReference = ReferenceOfBaseBin(0);
        const std::array<double, 2> lines = MarkerLines(w, in.spectrumReference);
        m_captured->setMarkerBins(SpectrumBinAt(w, lines[1]), SpectrumBinAt(w, lines[0]));
        m_captured->setCarrier(m_link->carrierHz, 170);
        in.frame = m_captured;
    }
    in.levels = m_link->levels;
    in.transmitState = m_link->transmitState;
    // fldigi has no notch: a notch switch kept from an earlier engine draws
    // no mark for a notch that is not there.
    in.switchWord = m_switchWord & ~(MmttySwitch::Notch | MmttySwitch::NotchOn);
    in.gain = Slider1->value();
    in.multicolour = m_colourWaterfall != 0;
    in.single = m_settings.waterfall;
    m_displays->DrawSpectrum(in);
}

void Form400::DrawTriangle(int notchHz)
{
    m_displays->DrawTriangle(notchHz);
}

// ------------------------------------------------------------- receive

void Form400::CheckIncomingChar()
{
    // Both values come from the link's fields and not from arguments, which is why endPause can
    // replay held characters by writing them there.
    const qint32 code = m_link->incomingChar;
    const qint32 state = m_link->transmitState;
    if (code == 0)
        return;
    // Held while the operator holds a mouse button in the pane; shown on
    // release.
    if (m_paused) {
        // The state is kept with the character, so that after the pause it still goes to the
        // received text or to the echo, as it would have on arrival.
        m_heldChars.append({code, state});
        return;
    }
    const QChar c = FromCode(code);
    // In any state but 1 the character was received. In state 1 it is the engine's echo of what it
    // sent, and the transmit pane has to be recoloured too.
    if (state != 1) {
        m_receive->receive(c);
        return;
    }
    m_receive->echo(c);
    // The part of the transmit pane the engine has sent takes the sent
    // colour; what is typed next shows unsent.
    const int length = Text1->document()->characterCount() - 1;
    // With 20 characters in the pane and 5 still in the buffer, 15 have gone out. If the mark
    // stood at 12, the text from 12 to 15 takes the sent colour. This holds only while the pane
    // and the engine are given the same characters. A result of 0 or less colours nothing.
    const int sent = length - m_link->transmitBufferCount();
    if (sent > 0) {
        Text1->setUpdatesEnabled(false);
        QTextCursor cursor(Text1->document());
        // The mark may lie behind the new end if text was deleted, so the smaller of the two is
        // used and the selection never runs backwards.
        cursor.setPosition(qMin(m_txSentMark, sent));
        cursor.setPosition(sent, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setForeground(m_settings.txSent);
        cursor.mergeCharFormat(f);
        m_txSentMark = sent;
        QTextCursor end = Text1->textCursor();
        end.movePosition(QTextCursor::End);
        Text1->setTextCursor(end);
        // Must follow the move of the caret, which takes on the colour of the text before it;
        // otherwise new typing would appear as sent.
        Text1->setTextColor(m_settings.txText);
        Text1->setUpdatesEnabled(true);
    }
}

bool Form400::IsRxAtBottom() const
{
    return m_receive->atBottom();
}

bool Form400::IsCallSign(const QString &word)
{
    // More than a test: a word shaped like a call is also handed to NoteHeardCall with the grab
    // list and the operator's own call. Asking about a word can therefore change the list.
    if (!IsCallSignShape(word))
        return false;
    const QString call = word.trimmed();
    NoteHeardCall(m_grab, *ComboBox1, call, m_g.MyCall);
    return true;
}

void Form400::receiveMouse(QEvent *event)
{
    auto *e = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // While transmitting, a press starts no pause, so the echo keeps running.
        if (m_link->transmitState == 1)
            return;
        if (e->button() == Qt::RightButton)
            Text->setTextCursor(Text->cursorForPosition(e->position().toPoint()));
        m_paused = true;
        m_pauseButton = e->button();
        Text->viewport()->update();
        break;
    case QEvent::MouseButtonRelease: {
        // The release that ends a double click is no click of its own: the
        // keyboard stays in the grab box. Any release ends the pause, in the
        // pane or outside it; over a word, once the word's menu has closed.
        const bool click = !std::exchange(m_doubleClicked, false);
        // The button is the one remembered from the press. When openOnWord opens the menu the
        // pause goes on, and the menu's closed signal ends it; when there is no word, the release
        // ends it below.
        if (click && m_pauseButton == Qt::RightButton) {
            m_pauseButton = Qt::NoButton;
            if (m_receivePopup->openOnWord(e->globalPosition().toPoint()))
                return;
        }
        endPause(click);
        break;
    }
    case QEvent::MouseButtonDblClick:
        // Qt sends press, release, double click, release. The first release has moved the focus to
        // Text1, this step moves it to the grab box, and the flag keeps the second release from
        // taking it away again.
        m_doubleClicked = true;
        ComboBox1->setFocus();
        break;
    default:
        break;
    }
}

void Form400::endPause(bool click)
{
    // Must be cleared before the replay, or CheckIncomingChar would put each character straight
    // back into the held list.
    m_paused = false;
    m_pauseButton = Qt::NoButton;
    const QList<QPair<qint32, qint32>> held = std::exchange(m_heldChars, {});
    // The replay overwrites the link's two fields with each held pair, so their present values are
    // kept and put back afterwards. Otherwise the window would go on with the state of the last
    // held character.
    const qint32 code = m_link->incomingChar, state = m_link->transmitState;
    for (const auto &[heldCode, heldState] : held) {
        m_link->incomingChar = heldCode;
        m_link->transmitState = heldState;
        CheckIncomingChar();
    }
    m_link->incomingChar = code;
    m_link->transmitState = state;
    if (click)
        Text1->setFocus();
}

// ------------------------------------------------------------- transmit

void Form400::SendCharToEngine(QChar c)
{
    // A typed "\" is no character for the air but the request to go back to receive. It takes the
    // queue, so it waits for what a macro still has there; other characters are posted directly.
    if (c == QLatin1Char('\\')) {
        m_transmitQueue.append(-1);
        pumpTransmit();
    } else {
        postEngine(MmttyKind::Character, CodeOf(c));
    }
    transmitCaretToEnd();
}

void Form400::transmitCaretToEnd()
{
    QTextCursor end = Text1->textCursor();
    end.movePosition(QTextCursor::End);
    Text1->setTextCursor(end);
}

void Form400::pumpTransmit()
{
    // The queue runs until it is empty or a marker starts a timer, and each timer calls this
    // method again when it ends. For "AB^C" from a macro it holds 65, 66, -2, 67: A and B are
    // posted, the wait begins, and C follows after it.
    while (!m_transmitQueue.isEmpty() && !m_receiveWait->isActive() && !m_airWait->isActive()) {
        const int next = m_transmitQueue.takeFirst();
        if (next == -1) {
            // Receive once the buffer is sent, a second from now.
            Btn1Tx->setText(QStringLiteral("Req"));
            m_receiveWait->start();
        } else if (next == -2) {
            // fldigi has no wait: the rest is handed a second after what
            // fldigi holds has gone out.
            m_airWait->start(AirWaitMs(m_link->transmitBufferCount()));
        } else {
            postEngine(MmttyKind::Character, next);
        }
    }
}

void Form400::sendPieces(const MacroText &text)
{
    // Only the macro's own text can give commands. A "\" or "^" that came in with a filled-in
    // value, such as a name, is sent as a plain character and does not stop the transmission.
    for (const MacroPiece &p : text)
        for (const QChar c : p.text)
            m_transmitQueue.append(!p.own                   ? CodeOf(c)
                                   : c == QLatin1Char('\\') ? -1
                                   : c == QLatin1Char('^')  ? -2
                                                            : CodeOf(c));
    pumpTransmit();
}

bool Form400::typedInTransmit(QKeyEvent &e)
{
    // A result of true means the key has been dealt with and does not reach the pane; false leaves
    // it to the pane's own handling.
    Text1->setTextColor(m_settings.txText);
    if (e.key() == Qt::Key_Backspace) {
        // With nothing waiting at the engine, the last character has already gone out, so the key
        // is swallowed and the pane keeps what was sent.
        if (m_bufferCount == 0)
            return true;
        // The engine gets code 8 for its buffer, and false lets the pane delete its own character,
        // so both lose one.
        SendCharToEngine(QChar(8));
        return false;
    }
    if (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) {
        // Typing goes on after what went out, wherever the caret was.
        TypeInPane(*Text1, QStringLiteral("\n"), m_settings.txText, true);
        // The pane shows a line feed while the engine gets a carriage return, code 13. Each counts
        // as one character, so the sent mark still fits.
        SendCharToEngine(QChar(13));
        return true;
    }
    // Swallowed, so that a menu letter is not also typed into the transmit text.
    if (IsAltLetter(e))
        return true;
    // Control keys are the pane's own (copy, select all): nothing goes on
    // the air.
    if (e.modifiers() & Qt::ControlModifier)
        return false;
    const QString typed = e.text();
    if (!IsTypedText(typed))
        return false;
    typeInTransmit(typed);
    return true;
}

void Form400::typeInTransmit(const QString &typed)
{
    // The capitals are made once, and the same string goes to the pane and the engine. The sent
    // colour is worked out from the length of one and the count of the other, so they must not
    // differ.
    const QString upper = typed.toUpper();
    Text1->setTextColor(m_settings.txText);
    TypeInPane(*Text1, upper, m_settings.txText, true);
    for (const QChar c : upper)
        SendCharToEngine(c);
}

void Form400::ApplyMacroActions(const MacroText &text)
{
    if (OwnTextHolds(text, u"#")) {
        Btn1Tx->setText(QStringLiteral("Req"));
        // A checked button means that transmit is already on or asked for, so a second "#" does
        // not request it again.
        if (!Btn1Tx->isChecked()) {
            Btn1Tx->setChecked(true);
            postEngine(MmttyKind::Receive, MmttyReceive::Transmit);
            keyForTransmit();
        }
    }
    if (OwnTextHolds(text, u"%l"))
        LogRttyContact();
}

void Form400::ExpandMacroKeywords(const QString &stored, std::function<void(ReadyMacro)> ready)
{
    // The values are taken when the macro is started. The name and QTH are read from the boxes
    // now, so a later change there does not reach this macro.
    RttyMacroValues v = macroValues(*FlatEdit1, *FlatEdit2);
    const QString focus = v.focusCall;
    const bool needName = RttyMacroNeedsName(stored, v.name);
    const bool needQth = RttyMacroNeedsQth(stored, v.qth);
    // Expanding is put off until the receiver of ready calls the function it was given. The text
    // and the values are copied into it, because by then this call may long be over.
    const auto expanding = [stored](const RttyMacroValues &values) -> ReadyMacro {
        return [stored, values](const std::function<void(const MacroText &)> &send) {
            send(ExpandRttyMacro(stored, values));
        };
    };
    // When nothing has to be looked up, ready is called before this method returns; otherwise it
    // is called from the look-up's answer. Callers must be able to take both.
    if (!needName && !needQth) {
        ready(expanding(v));
        return;
    }
    // The callbook answers later; the macro goes out then.
    QPointer<Form400> self(this);
    m_links->lookUp(focus, [self, v, needName, needQth, ready,
                            expanding](const QString &name, const QString &qth) mutable {
        // A window destroyed in the meantime gets no macro.
        if (!self)
            return;
        // A failed look-up sends nothing.
        if (needName)
            v.name = IsLookupFailure(name) ? QString() : name.toUpper();
        // Only a missing value is filled from the answer, so what the operator typed is kept.
        if (needQth)
            v.qth = IsLookupFailure(qth) ? QString() : qth.toUpper();
        ready(expanding(v));
    });
}

void Form400::sendMacroText(const MacroText &expanded)
{
    // The actions come first, so transmit is requested before the first character is queued. They
    // need the text as it was before InCapitals, since they look for "%l" with a small letter.
    ApplyMacroActions(expanded);
    const MacroText upper = InCapitals(expanded);
    QString echo;
    // The "#" of the macro's own text is a command and is not shown; one that came in with a value
    // stays visible.
    for (const MacroPiece &p : upper)
        echo += p.own ? QString(p.text).remove(QLatin1Char('#')) : p.text;
    TypeInPane(*Text1, echo, m_settings.txText, true);
    sendPieces(upper);
    Text1->setFocus();
}

void Form400::sendFileText(const MacroText &expanded)
{
    const MacroText upper = InCapitals(expanded);
    // Unlike a macro, the file's text is shown before its actions run, and it is shown whole, with
    // any "#" left in.
    TypeInPane(*Text1, Joined(upper), m_settings.txText, false);
    ApplyMacroActions(expanded);
    sendPieces(upper);
    // Handing the text on takes the caret to the end, as each typed
    // character does.
    transmitCaretToEnd();
}

void Form400::setMacroCaption(int macro, const QString &caption)
{
    SetMacroButtonCaption(m_macroButtons, macro, caption);
}

// ------------------------------------------------------------- contact

void Form400::LogRttyContact()
{
    // His report (ComboBox3) stands before the operator's own (ComboBox2). Both are plain strings,
    // so the compiler would not notice a swap.
    const ModemContact contact{QStringLiteral("RTTY"),   ComboBox3->currentText(),
                               ComboBox2->currentText(), FlatEdit1->text(),
                               FlatEdit2->text(),        m_comment};
    logContactOnce(contact, QStringLiteral("RTTY"));
}

// ------------------------------------------------------------- commands

void Form400::SetProfileCaption(int profile, QAction *control, int parentBar)
{
    // Read from the engine's file at each call, so a profile renamed there shows at the next
    // opening of the menu. Profile 1 is the section Define0, profile 8 is Define7.
    const QString file = platform::FindPathAnyCase(sMMTTYPath + QStringLiteral("UserPara.ini"));
    const QString name = ReadIniString(QStringLiteral("Define") + QString::number(profile - 1),
                                       QStringLiteral("Name"), file, IniEncoding::Windows1252);
    if (!name.isEmpty()) {
        control->setEnabled(true);
        control->setText(name);
    } else if (parentBar == ProfileBarA) {
        control->setEnabled(false);
    } else {
        control->setEnabled(true);
        control->setText(control->property("layoutCaption").toString());
    }
}

void Form400::updateCommand(QAction *a)
{
    const int id = a->property("commandId").toInt();
    const int bar = a->property("barId").toInt();
    if (IsProfileCommand(id))
        SetProfileCaption(id - 1038, a, bar);
    switch (id) {
    case 1037:
    case 1048:
        a->setEnabled(true);
        break;
    case 1051:
        a->setChecked(m_xyScope == 1);
        break;
    case 1052:
        a->setChecked(Pic2->isVisible());
        break;
    case 1053:
        a->setChecked(m_colourWaterfall != 0);
        break;
    case 1066:
        a->setChecked((m_switchWord & MmttySwitch::BarSwitch) != 0);
        break;
    case 1069:
        a->setChecked(m_logDisplay);
        break;
    default:
        break;
    }
    // Comes last on purpose: the profile caption above may have enabled the action and changed its
    // text, and the mark has to use the final text and have the last word.
    if (!FldigiCarriesCommand(id))
        MarkNotCarriedByFldigi(*a, QString(a->text()).remove(QLatin1Char('&')));
}

void Form400::routeCommands()
{
    routeModemCommands({{1088, WordCommand::Name},
                        {1090, WordCommand::Qth},
                        {1091, WordCommand::Comment},
                        {1093, WordCommand::MyRst},
                        {1094, WordCommand::AddToMyRst},
                        {1095, WordCommand::AddToQth},
                        {1096, WordCommand::Copy}},
                       {FlatEdit1, FlatEdit2, ComboBox2, &m_comment});
    // These rows cover the commands that one function handles whatever the bar. The profile
    // commands are missing here because they need the bar's number; runCommand deals with them.
    CommandTable &t = m_commandTable;
    t.route(1063, [this](int) { editMacro(LinePreambleMacro); });
    t.route(1036, [this](int) { postEngine(MmttyKind::BarCommand, 0); });
    t.route(1047, [this](int) { postEngine(MmttyKind::Profile, 1025); });
    t.route(1049, [this](int) { postEngine(MmttyKind::Profile, 0x50000); });
    t.route(1051, [this](int) {
        QWidget *host = HostOf(this);
        // Whole pixels: 1100 / 15 gives 73. The same number is added and taken away, so opening
        // and closing the scope brings the host back to its width.
        const int change = 1100 / Twips;
        if (m_xyScope != 0) {
            Picture2->hide();
            m_xyScope = 0;
            host->resize(host->width() - change, host->height());
        } else {
            Picture2->show();
            m_xyScope = 1;
            host->resize(host->width() + change, host->height());
        }
        // Called directly and not left to a resize event, since the host may be unable to change
        // its size while the spectrum still has to make room or grow.
        placeControls();
    });
    t.route(1052, [this](int) { Pic2->setVisible(!Pic2->isVisible()); });
    t.route(1053, [this](int) { m_colourWaterfall = m_colourWaterfall == 0 ? 1 : 0; });
    t.route(1056, [this](int) { SendTextFile(); });
    t.route(1057, [this](int) { closeHost(); });
    t.route(1064, [this](int) {
        TypeInPane(*Text1, QApplication::clipboard()->text().toUpper(), m_settings.txText, false);
        Text1->setTextColor(m_settings.txText);
    });
    t.route(1065, [this](int) {
        // Set before the settings are opened, so that the flag is already there when they come up.
        m_g.DigitalMode->setRttyOptionsPage(true);
        m_links->stationSettings();
    });
    t.route(1066, [this](int) { ToggleCommandBarSwitch(); });
    t.route(1069, [this](int) { m_logDisplay = !m_logDisplay; });
    t.route(1070, [this](int) {
        ColorsAndFontsTarget target;
        target.window = 1;
        target.rttyFolder = sMMTTYPath;
        EditColorsAndFonts(m_g.Settings.get(), target, *this, showDialogLink());
    });
    t.route(1086, [this](int) {
        // Must be set before closing, because closingSequence reads it when it stops the engine
        // and again for the hand-over at its end.
        m_handOver = true;
        closeHost();
    });
    t.route(1092, [this](int) { takeFocusCall(selectedReceivedText()); });
}

bool Form400::knowsCommand(int id) const
{
    // Profile commands have no row in the command table, so they have to be admitted here.
    return IsProfileCommand(id) || ModemWindow::knowsCommand(id);
}

void Form400::runCommand(int id, int parentBar)
{
    // A profile command is the profile of the bar it stands on.
    if (IsProfileCommand(id)) {
        // Profile 3 on ProfileBarB is command 1041 and posts 327682. From a bar that holds no
        // profiles there is no value, and nothing is posted.
        if (const std::optional<qint32> v = ProfileCommandValue(id, parentBar))
            postEngine(MmttyKind::Profile, *v);
        return;
    }
    runCommandRow(id);
}

// ------------------------------------------------------------- keys, mouse

bool Form400::Form_KeyDown(QKeyEvent &event)
{
    // Combinations with Ctrl or Alt are left to the menus and the controls. Otherwise the window's
    // macros get a function key first, and the links only if no macro took it.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (sendFunctionKeyMacro(event))
        return true;
    return m_links->functionKey(event);
}

bool Form400::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text->viewport()) {
        // Returning true keeps the click from the pane, so receiveMouse must do all that a click
        // needs, including placing the caret. Other events of the viewport pass through.
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonRelease ||
            event->type() == QEvent::MouseButtonDblClick) {
            receiveMouse(event);
            return true;
        }
        return false;
    }
    if (watched == Text1) {
        // Text composed with an input method arrives without key presses, so it is taken out of
        // the event here and sent the same way as typed letters.
        if (const QString composed = TakeCommittedText(*event); IsTypedText(composed))
            typeInTransmit(composed);
    }
    if (macroButtonEvent(watched, event))
        return true;
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        if (!isKeyToHandle(watched, event, Text1))
            return false;
        auto *e = static_cast<QKeyEvent *>(event);
        if (Form_KeyDown(*e))
            return true;
        // Typing goes on the air only from the transmit pane; in the other controls the key keeps
        // its usual effect.
        return watched == Text1 && typedInTransmit(*e);
    }
    return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------- closing

void Form400::closeHost()
{
    CloseHost(this);
}

void Form400::closingSequence(ClosingRoad road)
{
    m_closed = true;
    // All timers stop first, so that no tick polls the link and no waiting text is posted while
    // the window is being taken down.
    Timer1->stop();
    Timer3->stop();
    m_receiveWait->stop();
    m_airWait->stop();
    SetOpenDigitalWindow(m_g, 0);
    const ModemMacroStore macros = store();
    // Skipped when the window is merely destroyed. The engine's files and a running transmission
    // are dealt with below on either road.
    if (road == ClosingRoad::Closed) {
        SaveModemSetting(m_g, QStringLiteral("MMTTYSwitch"), m_switchWord);
        SaveModemSetting(m_g, QStringLiteral("MMTTYGain"), Slider1->value());
        SaveModemSetting(m_g, QStringLiteral("MMTTYLogDisplay"),
                         m_logDisplay ? QStringLiteral("True") : QStringLiteral("False"));
        StoreSplit(m_g, *Splitter1);
        macros.setValue(QStringLiteral("Velorin"), QStringLiteral("Wrap"),
                        Btn1PRE->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        macros.setValue(QStringLiteral("Velorin"), QStringLiteral("ColorWaterfall"),
                        QString::number(m_colourWaterfall));
    }
    // The engine may rewrite its files as it exits: copies are taken
    // before and put back after.
    const auto inFolder = [this](const char *name) {
        return platform::FindPathAnyCase(sMMTTYPath + QString::fromLatin1(name));
    };
    // The macro file and the engine's own settings file are each copied under another name, and
    // the copies are put back after the engine has stopped.
    const QString ini = macros.file();
    const QString iniCopy = inFolder("Mmtty.tmp");
    const QString user = inFolder("USERPARA.ini");
    const QString userCopy = inFolder("USERPARA.tmp");
    // A copy that could not be taken now is not put back: one left by an
    // earlier closing would undo this session's macros and engine settings.
    // It goes first, also when there is nothing to copy.
    const auto takeCopy = [](const QString &from, const QString &to) {
        if (QFileInfo::exists(to) && !QFile::remove(to)) {
            DebugTrace(QStringLiteral("Could not remove ") + to);
            return false;
        }
        // With no file to copy this is still a success, though no copy exists; that is why the
        // restore below tests for the copy again.
        if (!QFileInfo(from).isFile())
            return true;
        if (CopyFileOver(from, to))
            return true;
        DebugTrace(QStringLiteral("Could not copy ") + from);
        return false;
    };
    const bool iniCopied = takeCopy(ini, iniCopy);
    const bool userCopied = takeCopy(user, userCopy);
    // A transmission of the window's ends with it, at fldigi and at the
    // radio.
    const bool transmitting = radioKeyed() || m_link->transmitState != 0;
    // transmitting was worked out before this, since releasing the radio may change what
    // radioKeyed answers, and StopMMTTY needs the state from before.
    if (radioKeyed())
        keyRadio(false);
    postEngine(MmttyKind::Close, 0);
    m_link->StopMMTTY(!m_handOver, transmitting);
    // The settings file is put back whole, while the macro file goes through CopyMacrosBack. Both
    // must follow StopMMTTY, or the engine could write over them again.
    if (userCopied && QFileInfo(userCopy).isFile() && !CopyFileOver(userCopy, user))
        DebugTrace(QStringLiteral("Could not restore ") + user);
    if (iniCopied && !CopyMacrosBack(iniCopy, ini))
        DebugTrace(QStringLiteral("Could not restore the macros of ") + ini);
    // The hand-over is the last step: the other window is asked for only when the engine has been
    // stopped and the files are back in place.
    HandOverIfAsked(m_handOver, [this] { m_links->handOver(); });
}

} // namespace velorin::modes::rtty
