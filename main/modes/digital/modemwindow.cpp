/*
 * Carries the part of a modem window that does not depend on its engine. Macro buttons, function
 * keys and text files all lead into expandThen, which queues each text, has the derived window
 * expand its keywords and lets sendReadyInTurn send the results in the order pressed. The receive
 * pane asks back through WindowCallWords whether a word is a call and was worked before. Dialogs,
 * PTT and logging go out through m_links, while the focus call, logbook and band come from the
 * shared Globals. A derived window supplies the expansion, the sending and the closing sequence,
 * and has to build the boxes and panels before the methods that read them run.
 */
#include "main/modes/digital/modemwindow.h"

#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/escapeonrelease.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/mainwindow/windowhost.h"
#include "main/modes/digital/macroeditor.h"
#include "main/modes/digital/macrokeywords.h"
#include "main/modes/digital/modemframe.h"
#include "main/modes/digital/receivedcalls.h"
#include "main/modes/digital/receivepane.h"
#include "main/modes/digital/receivepopup.h"
#include "main/modes/digital/sendfile.h"
#include "main/radio/rigdesk.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTextEdit>
#include <utility>

namespace velorin::modes {

QString ModemLinks::fldigiHost()
{
    return QStringLiteral("127.0.0.1");
}

int ModemLinks::fldigiPort()
{
    return 7362;
}

void ModemLinks::showDialog(QDialog &dialog)
{
    // The window hands its key releases to the program-wide keys: an Esc
    // closing the dialog on its press would come up there as the window's.
    CloseOnEscapeRelease(dialog);
    // exec() returns only after the dialog has closed, so the Esc handling has to be in place
    // before it.
    dialog.exec();
}

// The receive pane's words, tested by this window.
class ModemWindow::WindowCallWords final : public ReceivePane::CallWords
{
public:
    // Nested in the window's class, it can reach the protected isCallSignWord. The window owns
    // this object, so the reference stays good for as long as the object lives.
    explicit WindowCallWords(ModemWindow &w) : m_w(w) {}
    bool isCallSign(const QString &word) override { return m_w.isCallSignWord(word); }
    bool isWorkedBefore(const QString &call) override { return m_w.WasWorkedBefore(call); }

private:
    ModemWindow &m_w;
};

ModemWindow::ModemWindow(Globals &g, std::unique_ptr<ModemLinks> links, ModemEngine engine,
                         const QString &trace, const QString &caption, QWidget *parent)
    : QWidget(parent), m_g(g), m_links(std::move(links)), m_ownKeys(new OwnKeyPresses(this)),
      m_engine(engine), m_trace(trace), m_caption(caption)
{
    // The links are a precondition: the methods below call through m_links without testing it.
    Q_ASSERT(m_links);
    m_workedBefore = new WorkedBeforeTest(this);
    // The focused control's release goes to the program-wide keys from the
    // window's own filter.
    MarkPassesItsOwnKeyReleases(*this);
}

ModemWindow::~ModemWindow() = default;

std::function<void(QDialog &dialog)> ModemWindow::showDialogLink() const
{
    // The function holds a plain pointer to the links, which this window owns, so it must not be
    // kept beyond the window's life.
    return [links = m_links.get()](QDialog &dialog) { links->showDialog(dialog); };
}

void ModemWindow::logContactOnce(const ModemContact &contact, const QString &window)
{
    const ModemLogResult logged = LogModemContactOnce(
        m_g, contact, [this](LogRecordRequest &r) { return m_links->createLogRecord(r); },
        [this](const QString &question) { return m_links->confirm(question); }, m_lastLogged,
        window);
    // Said in a panel: a status bar message would hide the count and link panels.
    if (m_linkPanel)
        m_linkPanel->setText(logged.shown);
}

void ModemWindow::publishMode(const QString &mode)
{
    sCurrentRTTYMode = mode;
    radio::RigDesk(m_g).modemMode(mode);
}

QSize ModemWindow::sizeHint() const
{
    return ModemWindowSize();
}

void ModemWindow::closeEvent(QCloseEvent *event)
{
    closeOnce(ClosingRoad::Closed);
    event->accept();
}

void ModemWindow::closeOnce(ClosingRoad road)
{
    // Only tests m_closed, so a second run is held back only once closingSequence has set it. That
    // method is pure virtual here: the Destroyed road has to be taken from the derived window's
    // destructor, because the override is gone by the time the base destructor runs.
    if (!m_closed)
        closingSequence(road);
}

void ModemWindow::buildPanes(QTextEdit *&receive, const QString &receiveName, QTextEdit *&transmit,
                             const QString &transmitName)
{
    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // The splitter stacks its children in the order they are created, so the receive pane has to
    // come before the transmit pane to stand on top.
    receive = new QTextEdit(Splitter1);
    receive->setObjectName(receiveName);
    receive->setReadOnly(true);
    // A right click opens the window's own menu of the word, not Qt's.
    receive->setContextMenuPolicy(Qt::NoContextMenu);
    transmit = new QTextEdit(Splitter1);
    transmit->setObjectName(transmitName);
    transmit->setAcceptRichText(false);
    // ReceivePane keeps a reference to the words object, so it is made first and must not be
    // replaced while the pane is in use.
    m_callWords = std::make_unique<WindowCallWords>(*this);
    m_receive = new ReceivePane(receive, *m_callWords, this);
}

bool ModemWindow::WasWorkedBefore(const QString &call)
{
    // Path, log name, band and filter mode are read afresh for each word, so a change of logbook
    // or band counts from the next word on.
    return m_workedBefore->isWorkedBefore(m_g.Log.path(), call, m_settings.lookup,
                                          m_g.Log.logName(), m_g.Rig().sBand);
}

void ModemWindow::routeModemCommands(const QHash<int, WordCommand> &words,
                                     const ModemContactForm &form)
{
    // Each handler captures its own copy of the macro number; a reference would leave them all
    // tied to a loop variable that is gone.
    for (int macro = 1; macro <= 16; ++macro)
        m_commandTable.route(EditMacroCommand(macro), [this, macro](int) { editMacro(macro); });
    for (auto it = words.cbegin(); it != words.cend(); ++it)
        m_commandTable.route(it.key(), [this, form, command = it.value()](int) {
            // The form and the command were copied when the row was routed, but the selected text
            // is read only now, as the command runs.
            ApplyWordCommand(form, command, selectedReceivedText());
        });
}

void ModemWindow::ShowFocusCaption()
{
    SetHostCaption(this, m_caption + m_g.focus().call());
}

ModemMacroValues ModemWindow::macroValues(const QLineEdit &name, const QLineEdit &qth) const
{
    // The values are a snapshot of the boxes at this moment. ComboBox2 and ComboBox3 start as
    // null, so the window must have built them before it asks.
    ModemMacroValues v;
    v.myCall = m_g.MyCall;
    v.focusCall = m_g.focus().call();
    v.hisRst = ComboBox3->currentText();
    v.myRst = ComboBox2->currentText();
    v.name = name.text();
    v.qth = qth.text();
    v.hour = FocusStationHour(
        m_g, [this](const QString &call) { return m_links->prefixHoursOffset(call); });
    return v;
}

void ModemWindow::nameGrabList()
{
    // The combo box must be editable by now: lineEdit() is null for one that is not.
    ComboBox1->lineEdit()->setPlaceholderText(QStringLiteral("Grab List"));
}

void ModemWindow::grabCall()
{
    takeFocusCall(ComboBox1->currentText());
}

void ModemWindow::takeFocusCall(const QString &call)
{
    // The caption reads the focus call back from the globals, so the call has to be taken before
    // the caption is shown.
    TakeFocusCall(m_g, call);
    ShowFocusCaption();
}

ModemMacroStore ModemWindow::store() const
{
    // Made anew on each call, so it uses whatever folder macroFolder() gives now. That method is
    // pure virtual, so store() cannot be used in this class's constructor.
    return ModemMacroStore(m_engine, macroFolder());
}

QList<QAction *> ModemWindow::commandActions(int id) const
{
    return CommandActionsOf(*this, id);
}

QString ModemWindow::selectedReceivedText() const
{
    return m_receivePopup->selectedText();
}

void ModemWindow::expandThen(const QString &stored, std::function<void(const MacroText &)> send)
{
    // Texts go out in the order pressed: one whose look-up is waited for
    // keeps those pressed after it behind it, actions and all.
    const auto waiting = std::make_shared<WaitingSend>();
    waiting->send = std::move(send);
    // Queued before the expansion starts, because the callback may already come inside
    // ExpandMacroKeywords when no look-up is needed.
    m_waitingSends.push_back(waiting);
    // The window may close while a look-up is waited for.
    QPointer<ModemWindow> self(this);
    ExpandMacroKeywords(stored, [self, waiting](ReadyMacro ready) {
        if (!self)
            return;
        waiting->ready = std::move(ready);
        self->sendReadyInTurn();
    });
}

void ModemWindow::sendReadyInTurn()
{
    // An empty `ready` at the front stops the loop. If macro 1 waits for a look-up and macro 2 is
    // ready, nothing goes out; when macro 1 becomes ready, this one call sends 1 and then 2.
    while (!m_waitingSends.empty() && m_waitingSends.front()->ready) {
        // The copy keeps the entry alive after the pop. Popping before the run means that a send
        // leading back here goes on with the next entry and does not repeat this one.
        const std::shared_ptr<WaitingSend> next = m_waitingSends.front();
        m_waitingSends.pop_front();
        next->ready(next->send);
    }
}

void ModemWindow::SendMacro()
{
    const QString stored = store().storedText(lMacro);
    DebugTrace(m_trace + QStringLiteral(" Macro ") + QString::number(lMacro));
    if (m_engine == ModemEngine::Psk)
        DebugTrace(QStringLiteral("PSK Macro in: ") + stored);
    // A macro not set sends the empty text: nothing goes out, and the focus
    // is back in the transmit pane as after any macro.
    expandThen(stored, [this](const MacroText &expanded) { sendMacroText(expanded); });
}

void ModemWindow::SendTextFile()
{
    const auto text = ChooseSendFile(
        [this](QWidget *parent, const QString &folder) {
            return m_links->chooseTextFile(parent, folder);
        },
        this, m_g.DataPath, *m_linkPanel);
    if (!text)
        return;
    expandThen(*text, [this](const MacroText &expanded) { sendFileText(expanded); });
}

void ModemWindow::macroButton(int macro, bool edit)
{
    lMacro = macro;
    if (edit)
        editMacro(macro);
    else
        SendMacro();
}

void ModemWindow::editMacro(int macro)
{
    lMacro = macro;
    EditWindowMacro(
        m_g, macro, this, m_macroButtons, [this](const QString &text) { m_links->message(text); },
        showDialogLink());
}

bool ModemWindow::macroButtonEvent(QObject *watched, QEvent *event)
{
    auto *b = qobject_cast<QPushButton *>(watched);
    if (!b || !m_macroButtons.contains(b))
        return false;
    const MacroClick click = MacroButtonClick(*event, *b);
    if (click == MacroClick::None)
        return false;
    // List positions count from 0 and macros from 1: the third button has index 2 and gives macro
    // 3. The order of m_macroButtons therefore decides which macro a button sends.
    macroButton(int(m_macroButtons.indexOf(b)) + 1, click == MacroClick::Edit);
    return true;
}

bool ModemWindow::sendFunctionKeyMacro(const QKeyEvent &event)
{
    const int macro = MacroOfFunctionKey(event.key(), event.modifiers());
    if (macro == 0)
        return false;
    // A held key is one press: its repeats send the macro no second time.
    if (event.isAutoRepeat())
        return true;
    lMacro = macro;
    SendMacro();
    return true;
}

void ModemWindow::keyRadio(bool transmit)
{
    // Set before the link is called, so radioKeyed() already agrees if that call leads back into
    // the window. It tells what was last asked for, not an answer from the radio.
    m_radioKeyed = transmit;
    m_links->setPTT(transmit);
}

bool ModemWindow::isKeyToHandle(QObject *watched, QEvent *event, const QWidget *transmitPane)
{
    if (!IsKeyAtFocus(watched, transmitPane))
        return false;
    // Any other event type falls through to true, so callers should pass only key events. A
    // release ends here with false whether or not it is handed to the global keys.
    if (event->type() == QEvent::KeyRelease) {
        if (auto *key = static_cast<QKeyEvent *>(event); m_ownKeys->cameUpHere(*key))
            m_links->globalKey(*key);
        return false;
    }
    return true;
}

} // namespace velorin::modes
