/*
 * Supplies the building blocks of a node terminal window: its bar, panel grid, timer, font and
 * stored state, and the handling of its two text panes, its keys and the spot hold. Received text
 * goes through ShowNodeText, which cleans it, appends it and cuts the pane back to its limit.
 * ShowSpotLine takes one line and, when it reads as a spot, fills the labels and records the spot
 * for later use. The functions keep no changing state themselves: the caller owns the widgets and
 * the pending-CR flag, while settings, the last spot and the hold live in Globals.
 */
#include "main/spots/cluster/terminalpanes.h"

#include "main/radio/radiocontrol.h"
#include "main/radio/virtualkeys.h"

#include "main/core/globals.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/separatorline.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/spots/cluster/finddialog.h"
#include "main/spots/cluster/shownspot.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace velorin::cluster {

QToolBar *AddWindowBar(QWidget &window, QVBoxLayout &layout, bool toolTips)
{
    auto *bar = new QToolBar(&window);
    bar->setObjectName(QStringLiteral("ActiveBar1"));
    ShowBarToolTips(toolTips, *bar);
    layout.addWidget(bar);
    return bar;
}

QAction *AddBarTool(QToolBar &bar, const Globals &g, const char *name, const char *caption,
                    const char *tip)
{
    QAction *a = bar.addAction(QString::fromLatin1(caption));
    // WireHoldTool looks an action up by this object name, so the tool must be added before it is
    // wired, and under the same name.
    a->setObjectName(QString::fromLatin1(name));
    if (g.DisplayToolTips)
        a->setToolTip(QString::fromLatin1(tip));
    // Without a tip Qt would show the caption as one.
    if (!*tip)
        ShowBarToolTips(false, *bar.widgetForAction(a));
    return a;
}

QAction *WireHoldTool(QWidget &window, const char *name, std::function<void()> toggle)
{
    auto *hold = window.findChild<QAction *>(QLatin1String(name));
    hold->setCheckable(true);
    QObject::connect(hold, &QAction::triggered, &window, [hold, toggle = std::move(toggle)] {
        // Qt has already flipped a checkable action when triggered arrives. Flipping it back lets
        // the callback see the state before the click, which ToggleSpotHold inverts: off, on by
        // Qt, off here, on by the toggle. setChecked does not emit triggered, so this does not
        // call itself.
        hold->setChecked(!hold->isChecked());
        toggle();
    });
    return hold;
}

// Text a node sends, made fit for the pane: NUL, BEL and other control bytes
// go; line ends become one line break each.
QString CleanNodeText(const QString &chunk, bool &pendingCr)
{
    QString out;
    out.reserve(chunk.size());
    for (const QChar c : chunk) {
        const ushort u = c.unicode();
        if (u == '\n') {
            // The CR has already written the break, so its LF adds none. The flag outlives the
            // call because a pair can be split between chunks: "a\r" then "\nb" gives "a\n" and
            // "b".
            if (!pendingCr)
                out += QLatin1Char('\n');
            pendingCr = false;
            continue;
        }
        pendingCr = false;
        if (u == '\r') {
            out += QLatin1Char('\n');
            pendingCr = true;
        } else if (u == '\t' || (u >= 0x20 && u != 0x7f)) {
            out += c;
        }
    }
    return out;
}

QString LineAtCaret(const QTextEdit &typing)
{
    const QString upToCaret = typing.toPlainText().left(typing.textCursor().position());
    // With no line break before the caret, lastIndexOf gives -1 and the text is taken from 0. For
    // "ab\ncd" with the caret at 4 the result is "c"; what follows the caret is left out.
    return upToCaret.mid(upToCaret.lastIndexOf(QLatin1Char('\n')) + 1);
}

void AppendToPane(QTextEdit &pane, const QString &text, const QColor &colour)
{
    // A separate cursor writes at the end wherever the pane's own caret stands. An invalid colour
    // keeps the character format found there.
    QTextCursor c(pane.document());
    c.movePosition(QTextCursor::End);
    if (colour.isValid()) {
        QTextCharFormat f = c.charFormat();
        f.setForeground(colour);
        c.setCharFormat(f);
    }
    c.insertText(text);
}

void TrimPaneToNewest(QTextEdit &pane, int limit)
{
    // characterCount includes the document's closing paragraph mark, hence the -1. With 1200
    // characters and a limit of 1000 it returns 1201, so the oldest 200 go, even if that cuts a
    // line in two.
    const int excess = pane.document()->characterCount() - 1 - limit;
    if (excess <= 0)
        return;
    QTextCursor top(pane.document());
    top.setPosition(excess, QTextCursor::KeepAnchor);
    top.removeSelectedText();
}

namespace {

// The caret goes to character 100, the end of a shorter text.
void FocusTypingPane(QTextEdit &typing)
{
    QTextCursor at = typing.textCursor();
    // The last valid position is one less than characterCount; Qt refuses a position beyond it.
    // After a single redirected character this gives 1, just behind it.
    at.setPosition(qMin(100, typing.document()->characterCount() - 1));
    typing.setTextCursor(at);
    typing.setFocus();
}

Qt::KeyboardModifiers HeldModifiers(const QKeyEvent &key)
{
    // Other flags, such as the keypad's, are masked off so that a keypad key still compares equal
    // to NoModifier.
    return key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

} // namespace

// True means the key was consumed and its text has replaced everything in the typing pane.
// Otherwise, as for a space or an arrow key, at most the focus moves and the caller still has the
// key to handle.
bool RedirectTypingKey(const QKeyEvent &key, QTextEdit &typing)
{
    const Qt::KeyboardModifiers mods = HeldModifiers(key);
    const QString typed = key.text();
    if (!typed.isEmpty() && typed[0].isPrint() && !typed[0].isSpace() &&
        !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        typing.setPlainText(typed);
        FocusTypingPane(typing);
        return true;
    }
    FollowToTypingPane(key, typing);
    return false;
}

void FollowToTypingPane(const QKeyEvent &key, QTextEdit &typing)
{
    if (HeldModifiers(key) == Qt::NoModifier)
        FocusTypingPane(typing);
}

QTimer *StartWindowTimer(QWidget &window, int intervalMs, std::function<void()> onTick)
{
    auto *timer = new QTimer(&window);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setInterval(intervalMs);
    QObject::connect(timer, &QTimer::timeout, &window, std::move(onTick));
    timer->start();
    return timer;
}

void FollowActivation(QWidget &window, std::function<void()> activated,
                      std::function<void()> deactivated)
{
    auto *watch = new ActivationWatch(&window);
    QObject::connect(watch, &ActivationWatch::activated, &window, activated);
    QObject::connect(watch, &ActivationWatch::deactivated, &window, std::move(deactivated));
    // Runs the callback once from the event loop, even if no activation is signalled, after the
    // code now building the window has returned. It can come on top of a real activation, so the
    // callback must bear repeated calls. The copy given to the first connect is why only this line
    // may move it.
    QTimer::singleShot(0, &window, std::move(activated));
}

QLabel *PanelLabel(QWidget &panel, const char *name, const QString &text)
{
    return NamedChild<QLabel>(name, text, &panel);
}

QGridLayout *RuledPanelGrid(QWidget &panel)
{
    auto *column = new QVBoxLayout(&panel);
    column->addWidget(SeparatorLine("Line2", &panel));
    auto *grid = new QGridLayout;
    column->addLayout(grid);
    column->addWidget(SeparatorLine("Line3", &panel));
    auto *shortRule = SeparatorLine("Line1", &panel);
    // Short and left-aligned; a narrow window may still shorten it.
    shortRule->setMaximumWidth(120);
    // The short rule occupies row 1 of the grid, so callers place their labels around that row.
    grid->addWidget(shortRule, 1, 0, Qt::AlignLeft);
    return grid;
}

QString WindowSetting(const Globals &g, const QString &key, const QString &def)
{
    return g.Settings ? StoredSetting(*g.Settings, key, def) : def;
}

int KeptStateSetting(const Globals &g, const QString &prefix)
{
    // A 16-bit number as the settings loader reads one: "2.0" is maximised too.
    const QString stored =
        WindowSetting(g, prefix + QStringLiteral("WindowState"), QStringLiteral("0"));
    return int(SettingToWhole(stored, INT16_MIN, INT16_MAX).value_or(0));
}

void ShowInKeptStateOf(QWidget &content, int state)
{
    ShowInKeptState(HostWindowOf(&content), state);
}

bool StoreNormalState(Globals &g, QWidget &content, const QString &prefix)
{
    // Only the normal state is written here. False means nothing was stored, be it for lack of
    // settings or because the window is in another state.
    if (!g.Settings || KeptWindowState(HostWindowOf(&content)) != 0)
        return false;
    StoreSetting(*g.Settings, prefix + QStringLiteral("WindowState"), 0);
    return true;
}

QFont PaneFontFromSettings(const Globals &g, const QString &prefix)
{
    QFont f(WindowSetting(g, prefix + QStringLiteral("FontName"), QStringLiteral("Courier New")));
    if (f.family().size() < 3)
        f.setFamily(QStringLiteral("Courier New"));
    // A whole number of points as stored ("12.0" too); no number, or one
    // beyond the 16-bit range, keeps the panes' own 8 points.
    const QString size = WindowSetting(g, prefix + QStringLiteral("FontSize"), QStringLiteral("8"));
    // Qt does not accept a point size of zero or less, so a stored "0" or "-4" becomes 1.
    f.setPointSize(qMax(1, int(SettingToWhole(size, INT16_MIN, INT16_MAX).value_or(8))));
    // Read as Program Settings' font page reads them: "1.0" is on as well.
    const auto flag = [&](const char *key) {
        return g.Settings && StoredFlag(*g.Settings, prefix + QLatin1String(key), false);
    };
    f.setBold(flag("FontBold"));
    f.setItalic(flag("FontItalic"));
    return f;
}

void SendOwnSpotTo(Globals &g, qint16 destination, spots::SpotSending *sending)
{
    if (!sending)
        return;
    spots::SendSpot(g, false, 0, sending->sendSpotServices(), destination);
}

bool PassKeyDown(const radio::KeyHandlers &keys, const QKeyEvent &key, bool splitKeys,
                 bool functionKeys)
{
    const radio::VirtualKey vk = radio::ToVirtualKey(key);
    if (vk.code == 0)
        return false;
    // Zero from a handler means it took the key; a missing handler leaves the 1, so the key counts
    // as not taken. The function handler is asked only while the value is above zero, so a key
    // taken by split never reaches it.
    qint16 pass = 1;
    if (splitKeys && keys.split)
        pass = keys.split(vk.code, vk.shift);
    if (pass > 0 && functionKeys && keys.function) {
        qint16 code = vk.code;
        pass = keys.function(code, vk.shift);
    }
    return pass == 0;
}

bool TypedInTypingPane(const QKeyEvent &key)
{
    const radio::VirtualKey vk = radio::ToVirtualKey(key);
    return (vk.code == radio::VK::Equal || vk.code == radio::VK::Minus) &&
           (vk.shift == radio::ShiftMask::None || vk.shift == radio::ShiftMask::Shift);
}

bool AppendTypedKeyAtEnd(const QKeyEvent &key, QTextEdit &typing)
{
    if (!TypedInTypingPane(key))
        return false;
    // What the key types where it says so ("+" on a keyboard where it needs
    // no Shift), else the "=" key's and the "-" key's characters.
    const QString typed = key.text();
    QChar c;
    if (typed.size() == 1 && QStringLiteral("=+-_").contains(typed[0]))
        c = typed[0];
    else if (radio::ToVirtualKey(key).code == radio::VK::Equal)
        c = key.modifiers() & Qt::ShiftModifier ? QLatin1Char('+') : QLatin1Char('=');
    else
        c = key.modifiers() & Qt::ShiftModifier ? QLatin1Char('_') : QLatin1Char('-');
    // The character goes to the end of the text, not to the caret, and the focus is not moved.
    QTextCursor end(typing.document());
    end.movePosition(QTextCursor::End);
    end.insertText(QString(c));
    QTextCursor caret = typing.textCursor();
    caret.setPosition(qMin(5000, typing.document()->characterCount() - 1));
    typing.setTextCursor(caret);
    return true;
}

void PassKeyUp(const radio::KeyHandlers &keys, const QKeyEvent &key)
{
    radio::VirtualKey vk = radio::ToVirtualKey(key);
    // A held key repeats its key-down only.
    if (vk.code != 0 && !key.isAutoRepeat() && keys.global)
        keys.global(vk.code, vk.shift);
}

void ShowNodeText(QTextEdit &received, const QString &chunk, bool &pendingCr, const QColor &colour)
{
    // The whole chunk is cleaned before any of it is cut away, so pendingCr reflects its true
    // ending. Each pane needs its own flag, kept from one chunk to the next.
    QString text = CleanNodeText(chunk, pendingCr);
    // A chunk longer than the pane leaves nothing of it: only its newest
    // part is laid out, never the whole chunk.
    if (text.size() >= ReceivedPaneLimit) {
        received.clear();
        text = text.right(ReceivedPaneLimit);
    }
    AppendToPane(received, text, colour);
    TrimPaneToNewest(received, ReceivedPaneLimit);
}

bool ShowSpotLine(Globals &g, const QString &line, const SpotLabels &labels)
{
    // Any new line, spot or not, hides the mark that TuneToLastSpot showed, while the other labels
    // keep their former text until a line is accepted as a spot.
    labels.onFrequency->hide();
    // A line that is then no spot still leaves its rtty hint for the next tune.
    if (line.contains(QLatin1Char(':')) &&
        line.contains(QLatin1String("rtty"), Qt::CaseInsensitive))
        g.LastSpot.hintRtty();
    const std::optional<ShownSpot> spot = ReadShownSpot(line, g.FrequencyFormat);
    if (!spot || (labels.wordAfterCallNeeded && spot->callOnly))
        return false;
    labels.announce->setText(labels.frequencyAsSent ? spot->announceAsSent() : spot->announce());
    labels.thanks->setText(labels.thanksWithTime ? spot->thanksWithTime() : spot->thanks());
    RememberShownSpot(g, *spot);
    return true;
}

bool ToggleSpotHold(Globals &g, QAction &hold, QLabel &holdLabel)
{
    // The new state is derived from the action, not from the spot list, so the action must still
    // show the old state on entry.
    const bool on = !hold.isChecked();
    hold.setChecked(on);
    g.SpotList->setHold(on);
    g.SpotList->setManualHold(on);
    holdLabel.setVisible(on);
    return on;
}

void EndOperatorSpotHold(Globals &g)
{
    // A hold without the manual mark stays in force. The action and label are not touched here;
    // ShowSpotHold brings them into line with the list.
    if (g.SpotList->manualHold())
        g.SpotList->setHold(false);
}

void ShowSpotHold(const Globals &g, QAction &hold, QLabel &holdLabel)
{
    const bool on = g.SpotList->hold();
    if (hold.isChecked() != on)
        hold.setChecked(on);
    holdLabel.setVisible(on);
}

void TuneToLastSpot(Globals &g, radio::RadioControl *radio, QLabel &onFrequency)
{
    // An empty band plan stands in when there is no radio control, so tuning is still attempted.
    static const BandPlanIndex none;
    if (FileTuneToLastSpot(g, radio ? radio->bandPlan() : none))
        onFrequency.show();
}

void FindInPanes(QTextEdit &typing, QTextEdit *received, QWidget &parent)
{
    // The focus is read before the dialog opens, since the dialog takes it. Unless the operator is
    // in the typing pane, the search goes to the received pane.
    Dialog10 find(typing.hasFocus() ? &typing : received, &parent);
    find.exec();
}

bool RunWindowKey(const QKeyEvent &event, std::initializer_list<WindowKey> keys, bool run)
{
    // Only the key code is compared, so a caller to whom modifiers matter must check them first.
    // The first matching entry wins, and with run false the answer comes without carrying out the
    // action.
    for (const WindowKey &k : keys)
        if (k.key == event.key()) {
            if (run)
                k.run();
            return true;
        }
    return false;
}

} // namespace velorin::cluster
