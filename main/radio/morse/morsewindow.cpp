/*
 * Sends Morse text to a radio link as it is typed and shows the echo that comes back, with speed,
 * hang time and contest counter in a status panel. Keys, composed characters and pastes in the
 * type-ahead box meet in sendOrHold, which sends at once or collects text in sHeldText while the
 * hold action is checked. Toolbar actions run through a command table, after which runCommand
 * stores the displayed speed. A 100 ms tick refreshes countdown, tone label, focus call and
 * counter. Activation prepares the radio for sending; deactivation and closing set bServerReady
 * again.
 */
#include "main/radio/morse/morsewindow.h"

#include "main/core/fontchanges.h"
#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/widgets/committedtext.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/radio/morse/morselogic.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <utility>

namespace velorin::radio::morse {

namespace {

// Button of each message: two rows of five, odd messages on top.
constexpr const char *ButtonNames[] = {"Command7", "Command8", "Command1", "Command4", "Command2",
                                       "Command5", "Command3", "Command6", "Command9", "Command10"};

// A points value of 0 keeps the default font. The colours are set on each label because the
// panel's own style sheet names only #Shape1 and so does not reach its children.
QLabel *StatusLabel(const QString &text, QWidget *parent, int points = 0)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: yellow; background: black;"));
    if (points > 0) {
        QFont f = l->font();
        f.setPointSize(points);
        l->setFont(f);
    }
    return l;
}

// A white line across the window.
QFrame *WhiteRule(const QString &name, int thickness, QWidget *parent)
{
    auto *rule = new QFrame(parent);
    rule->setObjectName(name);
    rule->setFixedHeight(thickness);
    rule->setStyleSheet(QStringLiteral("background: white;"));
    return rule;
}

} // namespace

void TypeAheadBox::insertFromMimeData(const QMimeData *source)
{
    // The base class inserts first, so the box already shows the text when pasted is emitted. The
    // text is passed on as it stands: "cq de k1abc" reaches the link in lower case, unlike typed
    // letters, which MorseKeyCharacter turns into capitals.
    QPlainTextEdit::insertFromMimeData(source);
    if (source && !source->text().isEmpty())
        emit pasted(source->text());
}

// Widgets are created before the timer and the watchers, whose slots use them without null checks.
// The links must not be null: SetMessageCaptions already asks for the focus call here, and
// showKeyerState puts its first question at the end.
MorseWindow::MorseWindow(Globals &g, std::unique_ptr<MorseLinks> links, QWidget *parent)
    : QWidget(parent), m_g(g), m_links(std::move(links))
{
    MarkPassesItsOwnKeyReleases(*this);
    // The handlers capture this and look at the widgets only when a command runs, so they can be
    // routed before the toolbar exists.
    routeCommands();
    setObjectName(QStringLiteral("MorseCode"));
    setWindowTitle(QStringLiteral("Morse Code"));
    // The window is the connection's context object, so the connection ends with the window and no
    // notice reaches a destroyed one.
    connect(g.MorseNotices.get(), &MorseKeyboardNotices::messagesChanged, this, [this] {
        SetMessageToolTips();
        SetMessageCaptions();
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    CommandBars1 = new QToolBar(this);
    CommandBars1->setObjectName(QStringLiteral("CommandBars1"));
    // Each id serves twice: as the object name ("cmd1032") that command() searches for and as the
    // key into the command table. A new entry therefore needs a route with the same id in
    // routeCommands.
    const std::pair<int, const char *> commands[] = {
        {1032, "Hold"}, {1033, "Clear"},  {1034, "15"},     {1035, "20"},   {1036, "25"},
        {1037, "30"},   {1038, "Faster"}, {1039, "Slower"}, {1040, "Tune"}, {1041, "Resend"}};
    for (auto [id, caption] : commands) {
        QAction *a = CommandBars1->addAction(QLatin1String(caption));
        a->setObjectName(QStringLiteral("cmd") + QString::number(id));
        // Hold and Tune are switches. Their check mark is the state that holdOn and the tune
        // handler read back.
        a->setCheckable(id == 1032 || id == 1040);
        connect(a, &QAction::triggered, this, [this, id] { runCommand(id); });
    }
    // Toolbar, thick rule, status panel and thin rule sit edge to edge.
    auto *head = new QVBoxLayout;
    head->setSpacing(0);
    head->addWidget(CommandBars1);
    head->addWidget(WhiteRule(QStringLiteral("Line1"), 3, this));

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Shape1"));
    // Selectors keep the colours off the boxes' scroll bars and menus.
    panel->setStyleSheet(QStringLiteral("#Shape1 { background: black; }"));
    auto *status = new QHBoxLayout(panel);
    ToneLabel = StatusLabel(QStringLiteral("Tone On"), panel);
    PausedLabel = StatusLabel(QStringLiteral("Paused"), panel);
    FarnsworthLabel = StatusLabel(QStringLiteral("Farnsworth"), panel);
    Label1 = StatusLabel(QStringLiteral("25"), panel, 18);
    Label1->setObjectName(QStringLiteral("Label1"));
    for (QLabel *l : {ToneLabel, PausedLabel, FarnsworthLabel})
        l->hide();
    Text1 = new QLineEdit(QStringLiteral("--"), panel);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setFocusPolicy(Qt::NoFocus);
    Text1->setMaximumWidth(975 / 15);
    Text1->setStyleSheet(
        QStringLiteral("QLineEdit { color: rgb(255,255,128); background: black; }"));
    Label4 = StatusLabel(QStringLiteral("30"), panel, 18);
    Label4->setObjectName(QStringLiteral("Label4"));
    status->addWidget(ToneLabel);
    status->addWidget(PausedLabel);
    status->addWidget(FarnsworthLabel);
    status->addWidget(Text1);
    status->addStretch();
    Label2 = StatusLabel(QStringLiteral("wpm"), panel);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = StatusLabel(QStringLiteral("Hang"), panel);
    Label3->setObjectName(QStringLiteral("Label3"));
    status->addWidget(Label1);
    status->addWidget(Label2);
    status->addWidget(Label4);
    status->addWidget(Label3);
    head->addWidget(panel);
    head->addWidget(WhiteRule(QStringLiteral("Line2"), 1, this));
    layout->addLayout(head);

    // Said while nothing would send what is typed.
    auto *notice = new QHBoxLayout;
    KeyerNotice = new QLabel(this);
    KeyerNotice->setObjectName(QStringLiteral("KeyerNotice"));
    KeyerNotice->setWordWrap(true);
    KeyerNotice->setStyleSheet(QStringLiteral("color: rgb(160,0,0);"));
    notice->addWidget(KeyerNotice, 1);
    layout->addLayout(notice);
    // Stays hidden until an answer says that nothing can send, so an open question shows no
    // warning.
    KeyerNotice->hide();

    EditCWMessages = new QMenu(this);
    EditCWMessages->setObjectName(QStringLiteral("EditCWMessages"));
    QAction *edit = EditCWMessages->addAction(QStringLiteral("Edit CW Messages..."));
    edit->setObjectName(QStringLiteral("tbCodeEditCWMessages"));
    connect(edit, &QAction::triggered, this, &MorseWindow::editCWMessages);

    auto *grid = new QGridLayout;
    for (int n = 1; n <= 10; ++n) {
        auto *b = new QPushButton(this);
        b->setObjectName(QLatin1String(ButtonNames[n - 1]));
        // A click must not take the keyboard focus, or typing would stop reaching the type-ahead
        // box.
        b->setFocusPolicy(Qt::NoFocus);
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(b, &QPushButton::customContextMenuRequested, this,
                [this, b](const QPoint &at) { EditCWMessages->popup(b->mapToGlobal(at)); });
        // Fills column by column: message 1 goes to row 0, column 0, message 2 to row 1, column 0,
        // and message 9 to row 0, column 4.
        grid->addWidget(b, (n - 1) % 2, (n - 1) / 2);
        // The focus is set explicitly because a button that takes none leaves it where it was, for
        // instance in the echo box, where typing sends nothing.
        connect(b, &QPushButton::clicked, this, [this, n] {
            ProcessCWButton(qint16(n));
            sendmex->setFocus();
            toEnd();
        });
        // Message n lands at index n - 1. button(), SetMessageCaptions and SetMessageToolTips rely
        // on this order and on there being ten entries.
        m_buttons << b;
    }
    layout->addLayout(grid);

    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    sendmex2 = new QPlainTextEdit(Splitter1);
    sendmex2->setObjectName(QStringLiteral("sendmex2"));
    sendmex2->setReadOnly(true);
    sendmex2->setStyleSheet(QStringLiteral("QPlainTextEdit { background: rgb(192,192,192); }"));
    sendmex = new TypeAheadBox(Splitter1);
    sendmex->setObjectName(QStringLiteral("sendmex"));
    // The filter sees a key before the box does, so eventFilter can send it and, where needed,
    // keep it from the box.
    sendmex->installEventFilter(this);
    connect(sendmex, &TypeAheadBox::pasted, this, &MorseWindow::sendOrHold);
    // A drag inside the box would send its text a second time.
    sendmex->setAcceptDrops(false);
    layout->addWidget(Splitter1, 1);
    // The divider starts half way and stays between a fifth and four fifths.
    Splitter1->setChildrenCollapsible(false);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 1);
    // Corrects the split only when the echo height leaves its range: 95 of 100 becomes 80, and the
    // type-ahead box gets the remaining 20.
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = Splitter1->sizes();
        const int both = sizes.value(0) + sizes.value(1);
        const int echo = EchoPaneHeight(sizes.value(0), both);
        if (echo != sizes.value(0))
            Splitter1->setSizes({echo, both - echo});
    });

    // StartSpeed turns a stored value below 2 into 30, so the label and the dot interval start
    // from a usable speed. A stored 20 shows "20" and gives an interval of 60.
    const int speed = StartSpeed(m_g.Keying.codeSpeed());
    Label1->setText(QString::number(speed));
    iCWDotInterval = qint16(DotInterval(speed));
    ToneLabel->setVisible(m_g.ToneOn);
    readCodeFont(true);
    // The range check comes before the 16-bit cast. Without it a stored 65538 would wrap to 2 and
    // open the window maximized; here it counts as no value and gives 0.
    iWindowState =
        qint16(SettingToWhole(setting("CodeWindowState", QStringLiteral("0")), INT16_MIN, INT16_MAX)
                   .value_or(0));
    SetMessageCaptions();
    m_timer = new QTimer(this);
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &MorseWindow::tick);
    // A speed changed elsewhere (the keyer's own speed keys) shows here.
    connect(&m_g.Keying, &KeyingSpeed::codeSpeedChanged, this, &MorseWindow::showSpeed);
    connect(m_g.Fonts.get(), &FontChanges::changed, this, [this](FontUse which) {
        if (which == FontUse::Code)
            readCodeFont(false);
    });
    m_timer->start();
    auto *watch = new ActivationWatch(this);
    connect(watch, &ActivationWatch::activated, this, &MorseWindow::activated);
    // Leaving the window gives the radio back to the frequency handling.
    connect(watch, &ActivationWatch::deactivated, this,
            [this] { WritableRig(m_g).bServerReady = true; });
    new WindowKeyPreview(this, *this);
    resize(5430 / 15, 3975 / 15);
    // Narrower or lower than this the buttons and boxes no longer fit.
    setMinimumSize(500 / 15, 3000 / 15);
    showKeyerState();
}

// Asks without waiting for the answer. While one is outstanding further calls return at once. The
// QPointer turns an answer that arrives after the window is gone into a no-op.
void MorseWindow::showKeyerState()
{
    if (m_asking)
        return;
    // Set before the call, so that an answer given from inside askCanSendCw can still clear it.
    m_asking = true;
    m_links->askCanSendCw([self = QPointer<MorseWindow>(this)](bool canSend) {
        if (!self)
            return;
        self->m_asking = false;
        self->KeyerNotice->setText(canSend ? QString() : NoKeyerNotice());
        self->KeyerNotice->setVisible(!canSend);
    });
}

MorseWindow::~MorseWindow() = default;

// Without a settings store each read gives the fallback, so the window also works with defaults
// alone.
QString MorseWindow::setting(const char *key, const QString &fallback) const
{
    return m_g.Settings ? StoredSetting(*m_g.Settings, QLatin1String(key), fallback) : fallback;
}

// Gives both boxes the same font. With corrected set, as at load, a stored name "X" and size 0
// become Arial and 10; without it the stored values are used as they are.
void MorseWindow::readCodeFont(bool corrected)
{
    const CodeFont f = CodeFontFrom(setting("CodeFontName", QStringLiteral("Arial")),
                                    setting("CodeFontSize", QStringLiteral("10")),
                                    setting("CodeFontBold", QStringLiteral("False")),
                                    setting("CodeFontItalic", QStringLiteral("False")), corrected);
    QFont font(f.name);
    // setPointSize needs a value above 0, so an unreadable size, which CodeFontFrom reports as 0,
    // leaves Qt's default size.
    if (f.size > 0)
        font.setPointSize(f.size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    sendmex->setFont(font);
    sendmex2->setFont(font);
}

// Finds the widget whose state is the window's state: the subwindow frame inside an MDI area,
// otherwise the top-level window, which is this widget itself when it has no parent.
QWidget *MorseWindow::host() const
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return sub;
    return window();
}

void MorseWindow::editCWMessages()
{
    m_links->editCWMessages();
}

void MorseWindow::SetMessageToolTips()
{
    for (int n = 1; n <= 10; ++n) {
        // message() returns a copy, so putting the own call in place of '* changes the tip alone.
        // The button goes on sending the stored text with its placeholder.
        QString tip = message(n);
        m_buttons[n - 1]->setToolTip(tip.replace(QStringLiteral("'*"), m_g.MyCall));
    }
}

QPushButton *MorseWindow::button(int message) const
{
    return message >= 1 && message <= 10 ? m_buttons[message - 1] : nullptr;
}

// Searches all descendants, since the actions are children of the toolbar. An unknown id gives
// null.
QAction *MorseWindow::command(int id) const
{
    return findChild<QAction *>(QStringLiteral("cmd") + QString::number(id));
}

bool MorseWindow::holdOn() const
{
    return command(1032)->isChecked();
}

QString MorseWindow::message(int n) const
{
    // The two HK texts come first, so the numbers are shifted by two: message 4 is CWMessage2 and
    // message 10 is CWMessage8.
    const QString *texts[] = {
        &m_g.CWMessageHK1, &m_g.CWMessageHK2, &m_g.CWMessage1, &m_g.CWMessage2, &m_g.CWMessage3,
        &m_g.CWMessage4,   &m_g.CWMessage5,   &m_g.CWMessage6, &m_g.CWMessage7, &m_g.CWMessage8};
    return n >= 1 && n <= 10 ? *texts[n - 1] : QString();
}

void MorseWindow::toEnd()
{
    sendmex->moveCursor(QTextCursor::End);
}

// Typed, composed and pasted text passes through here. With the hold off, held text goes in front
// of the new text in the same sendCW call, which keeps the typing order: held " A" and a new " "
// go out as " A ".
void MorseWindow::sendOrHold(const QString &text)
{
    if (holdOn()) {
        sHeldText += text;
        return;
    }
    m_links->sendCW(sHeldText + text);
    sHeldText.clear();
}

// Returning false lets the box handle the key itself, such as inserting the letter; true keeps it
// from the box.
bool MorseWindow::boxKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag is dropped for the comparisons below, while MorseKeyCharacter still gets the
    // full modifiers.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    if (key == Qt::Key_F10 && mods == Qt::NoModifier)
        return false;
    if (mods == Qt::ControlModifier)
        return false; // Ctrl+V's text comes as the box's paste
    // With the hold off the character has already gone to sendCW, so "=" is sent for it. The false
    // result lets the box delete its own character in both cases.
    if (key == Qt::Key_Backspace) {
        if (holdOn())
            sHeldText.chop(1); // the deleted character must not go on the air
        else
            m_links->sendCW(QStringLiteral("="));
        return false;
    }
    if (key == Qt::Key_Escape) {
        AbortThatCW();
        return true;
    }
    const QString c = MorseKeyCharacter(key, modifiers);
    if (!c.isEmpty())
        sendOrHold(c);
    // The space for Return was sent just above. Inserting one here keeps the box in step with it,
    // and true stops the box from starting a new line.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        sendmex->insertPlainText(QStringLiteral(" "));
        return true;
    }
    return false;
}

// Sends character 27 straight through the link, so an active hold does not delay it. While the
// program shuts down only the box is cleared.
void MorseWindow::AbortThatCW()
{
    sendmex->clear();
    if (!m_g.ShuttingDown)
        m_links->sendCW(QString(QChar(27)));
    sendmex->setFocus();
    toEnd();
}

// Makes two sends: a space through sendOrHold, then the message with a trailing space. Message 4
// holding "'*" gives " " and "'* ", placeholder unreplaced. The same text is added at the end of
// the box, wherever the caret was.
qint16 MorseWindow::ProcessCWButton(qint16 which)
{
    sendOrHold(QStringLiteral(" "));
    const QString text = message(which) + QStringLiteral(" ");
    m_links->sendCW(text);
    sendmex->moveCursor(QTextCursor::End);
    sendmex->insertPlainText(text);
    return 0;
}

// Updates the interval, the link and the label together, for example 80 and "15" for 15 wpm.
// Storing the speed is left to runCommand, which reads the label afterwards.
void MorseWindow::setSpeed(int wpm)
{
    iCWDotInterval = qint16(DotInterval(wpm));
    m_links->setCWInterval(iCWDotInterval);
    Label1->setText(QString::number(wpm));
}

void MorseWindow::routeCommands()
{
    CommandTable &t = m_commandTable;
    // Switching on starts the held text with a space. Switching off finds holdOn() false, so
    // sendOrHold sends everything at once: hold, "ab", Backspace and release give " A " and then
    // "!".
    t.route(1032, [this](int) {
        const bool on = holdOn(); // the action has already toggled
        PausedLabel->setVisible(on);
        if (on) {
            sHeldText += QStringLiteral(" ");
        } else {
            sendOrHold(QStringLiteral(" "));
            m_links->sendCW(QStringLiteral("!"));
        }
    });
    t.route(1033, [this](int) {
        sendmex->clear();
        sendmex2->clear();
        AbortThatCW();
    });
    // m_keyDown records that the transmitter is keyed, so that closeEvent knows whether it has to
    // let the key up.
    t.route(1040, [this](int) {
        m_keyDown = command(1040)->isChecked();
        if (m_keyDown)
            m_links->rigKeyDown();
        else
            m_links->rigKeyUp();
    });
    t.route(1041, [this](int) { m_links->sendCW(sendmex->toPlainText()); });
    // Counts from the displayed speed: Faster at 22 gives 23, while at 50 there is no result and
    // the speed stays.
    t.route({1034, 1035, 1036, 1037, 1038, 1039}, [this](int id) {
        if (const std::optional<int> s = SpeedAfterCommand(id, Label1->text().toInt()))
            setSpeed(*s);
    });
}

void MorseWindow::runCommand(int id)
{
    // The displayed speed is stored after every command, also after Hold or Clear, so Label1 has
    // to show the speed in force: with 64 set elsewhere, a Hold click stores 64 again. showSpeed
    // ignores a speed that is already displayed, so the two do not chase each other.
    RunOrReportCommand(*this, m_commandTable, id);
    m_g.Keying.setCodeSpeed(qint16(Label1->text().toInt()));
}

void MorseWindow::cmnTavrix_CWCharacterSent(const QString &cw)
{
    // Replacing the whole text moves the caret to the start, so it is put back at the end to keep
    // the newest echo in view. AppendEcho limits the length.
    sendmex2->setPlainText(AppendEcho(sendmex2->toPlainText(), cw));
    sendmex2->moveCursor(QTextCursor::End);
    stampActivity();
}

void MorseWindow::cmnTavrix_CWFarnsworthState(bool on)
{
    FarnsworthLabel->setVisible(on);
}

// Captions are cut to the button's present width less 13 pixels (200 / 15), measured in the
// button's own font, so they need refitting when width, messages or focus call change.
void MorseWindow::SetMessageCaptions()
{
    const QString focus = m_links->focusCall();
    for (int n = 1; n <= 10; ++n) {
        QPushButton *b = m_buttons[n - 1];
        const QString caption = MessageCaption(message(n), n, m_g.MyCall, focus, m_g.HelpIsF1);
        const QFontMetrics fm(b->font());
        b->setText(FitButtonCaption(caption, b->width() - 200 / 15,
                                    [&fm](const QString &t) { return fm.horizontalAdvance(t); }));
    }
}

// Shows a speed set outside this window without calling setCWInterval. The new interval is kept in
// iCWDotInterval, which activated() passes to the link.
void MorseWindow::showSpeed(qint16 wpm)
{
    if (wpm < 2 || Label1->text().toInt() == wpm)
        return;
    const int s = StartSpeed(wpm);
    Label1->setText(QString::number(s));
    iCWDotInterval = qint16(DotInterval(s));
}

void MorseWindow::tick()
{
    // The hang countdown: grey while the whole hang time is left.
    const qint32 delay = m_g.CWTimeoutDelay;
    const qint32 left = m_links->hangCountdown();
    // This branch greys the label without touching its number. When the countdown goes from 3 back
    // to 5, one tick greys the "3" and the next one, now in the other branch, writes "5".
    if (left == delay && Label4->isEnabled()) {
        Label4->setEnabled(false);
    } else {
        if (!Label4->isEnabled() && left != delay)
            Label4->setEnabled(true);
        if (Label4->text().toInt() != left)
            Label4->setText(QString::number(left));
    }
    ToneLabel->setVisible(m_g.ToneOn);
    const QString focus = m_links->focusCall();
    // Work is done only on a change. m_lastFocusCall starts empty, so an empty focus call at the
    // start causes no setDXCall.
    if (focus != m_lastFocusCall) {
        m_lastFocusCall = focus;
        SetMessageCaptions();
        if (m_g.DisplayToolTips)
            SetMessageToolTips();
        m_links->setDXCall(focus);
    }
    // "--" and an empty text both read as 0, so a counter of 0 leaves the box as it is.
    if (Text1->text().toInt() != m_g.contestSerial().value())
        Text1->setText(CounterText(m_g.contestSerial().value()));
}

void MorseWindow::stampActivity()
{
    m_links->setCWTimer(QDateTime::currentDateTime());
}

// Presses on the status panel and its labels come here too: they take none.
void MorseWindow::mousePressEvent(QMouseEvent *event)
{
    stampActivity();
    QWidget::mousePressEvent(event);
}

bool MorseWindow::windowKeyPressed(QKeyEvent &event)
{
    return event.key() != Qt::Key_F10 && m_links->keyPressed(event);
}

// The link's result is dropped and false returned, so the focused widget gets its key release as
// well.
bool MorseWindow::windowKeyReleased(QKeyEvent &event)
{
    m_links->keyReleased(event);
    return false;
}

bool MorseWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Text from an input method or a dead key does not arrive as an ordinary key press. It is
    // picked out here and sent one character at a time.
    if (watched == sendmex) {
        for (const QChar c : MorseTextOfComposed(CommittedText(*event)))
            sendOrHold(QString(c));
    }
    if (watched == sendmex && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (boxKeyDown(key->key(), key->modifiers()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MorseWindow::activated()
{
    showKeyerState();
    // The split is set on the first activation because the splitter has real sizes only after
    // layout. An odd height such as 101 becomes 50 and 51.
    if (m_firstActivation) {
        sendmex->setFocus();
        const QList<int> sizes = Splitter1->sizes();
        const int both = sizes.value(0) + sizes.value(1);
        if (both > 0)
            Splitter1->setSizes({both / 2, both - both / 2});
        // The state the window was last closed in.
        if (QWidget *w = host(); w && iWindowState == 2)
            QTimer::singleShot(0, w, &QWidget::showMaximized);
        else if (w && iWindowState == 1)
            QTimer::singleShot(0, w, &QWidget::showMinimized);
    }
    if (m_g.DisplayToolTips) {
        SetMessageToolTips();
        sendmex->setToolTip(QStringLiteral("Type ahead buffer"));
    }
    Text1->setText(CounterText(m_g.contestSerial().value()));
    m_firstActivation = false;
    emit holdRadioPoll();
    m_g.SpotList->setHold(true);
    // Hands over the present interval, which may have changed through showSpeed without the link
    // being told.
    m_links->setCWInterval(iCWDotInterval);
    // Stamps the activity two minutes ahead. HangSecondsLeft gives the whole hang time for a
    // moment that still lies in the future.
    m_links->setCWTimer(QDateTime::currentDateTime().addSecs(120));
}

void MorseWindow::closeEvent(QCloseEvent *event)
{
    // Only a window closed in its normal state records its state; the
    // opener records position and size.
    const QWidget *w = host();
    if (m_g.Settings && w && !(w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        StoreSetting(*m_g.Settings, QStringLiteral("CodeWindowState"),
                     QString::number(iWindowState));
    WritableRig(m_g).bServerReady = true;
    // The tune switch keyed the transmitter: no carrier outlives the window.
    if (std::exchange(m_keyDown, false)) {
        // setChecked does not emit triggered, so the tune handler stays out of it and rigKeyUp is
        // called once, on the next line.
        command(1040)->setChecked(false);
        m_links->rigKeyUp();
    }
    QWidget::closeEvent(event);
}

void MorseWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    SetMessageCaptions();
}

} // namespace velorin::radio::morse
