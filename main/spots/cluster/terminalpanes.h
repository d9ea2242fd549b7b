#pragma once

#include "main/spots/sendspot.h"

#include <QAction>
#include <QColor>
#include <QFont>
#include <QKeyEvent>
#include <QString>
#include <functional>

class QAction;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QTextEdit;
class QTimer;
class QToolBar;
class QVBoxLayout;
class QWidget;

namespace velorin {
struct Globals;
}

namespace velorin::radio {
struct KeyHandlers;
class RadioControl;
} // namespace velorin::radio

namespace velorin::cluster {

// The window's tool bar "ActiveBar1", added to its layout; its tools show
// tips only while `toolTips` (the tool tip setting) is on.
QToolBar *AddWindowBar(QWidget &window, QVBoxLayout &layout, bool toolTips);

// A tool on the bar, its tip shown only when the operator wants tool tips.
QAction *AddBarTool(QToolBar &bar, const Globals &g, const char *name, const char *caption,
                    const char *tip);

// A tool of a terminal's bar and what a click runs (none: the window wires
// it itself).
template <class Window> struct BarTool
{
    const char *name;
    const char *caption;
    const char *tip;
    std::function<void(Window *)> run;
};

template <class Window>
void AddBarTools(QToolBar &bar, Window &window, const Globals &g,
                 std::initializer_list<BarTool<Window>> tools)
{
    for (const BarTool<Window> &t : tools) {
        QAction *a = AddBarTool(bar, g, t.name, t.caption, t.tip);
        if (t.run)
            QObject::connect(a, &QAction::triggered, &window,
                             [w = &window, run = t.run] { run(w); });
    }
}

// The window's Hold tool made checkable; a click leaves its check to
// `toggle`, which sets it from the hold state.
QAction *WireHoldTool(QWidget &window, const char *name, std::function<void()> toggle);

// The window's own timer "Timer1", started.
QTimer *StartWindowTimer(QWidget &window, int intervalMs, std::function<void()> onTick);

// Follows the window's activation inside the main window: `activated` runs
// now (the first activation comes once the window is on screen) and each
// time its sub-window becomes the active one, `deactivated` when another
// one does. Called once, when the window is first shown.
void FollowActivation(QWidget &window, std::function<void()> activated,
                      std::function<void()> deactivated);

// A label of a window's info panel, found by `name`.
QLabel *PanelLabel(QWidget &panel, const char *name, const QString &text = QString());

// The grid of a window's info panel, between the panel's rules "Line2" along
// its top and "Line3" along its bottom, both as wide as the panel. Row 1 of
// the grid holds the short rule "Line1" under the first column, which keeps
// its length as the window grows; the labels go in rows 0 and 2.
QGridLayout *RuledPanelGrid(QWidget &panel);

// A window's own setting (section "Settings"), or the default.
QString WindowSetting(const Globals &g, const QString &key, const QString &def);

// A terminal's kept window state ("<prefix>WindowState"): read at its load,
// shown as it first shows; stored at its close only from the normal state,
// which is then its state. True when it closed in the normal state.
int KeptStateSetting(const Globals &g, const QString &prefix);
void ShowInKeptStateOf(QWidget &content, int state);
bool StoreNormalState(Globals &g, QWidget &content, const QString &prefix);

// The panes' font from "<prefix>FontName", "...FontSize", "...FontBold" and
// "...FontItalic"; a name shorter than three characters is "Courier New".
QFont PaneFontFromSettings(const Globals &g, const QString &prefix);

// Sends the operator's own spot to one destination alone; the destination
// set is put back afterwards whatever happened.
void SendOwnSpotTo(Globals &g, qint16 destination, spots::SpotSending *sending);

// What the cluster terminals share of their panes.

// Text a node sends, made fit for a pane: NUL, BEL and other control bytes
// go; every line end becomes one line break. `pendingCr` carries a CR that
// ended the previous chunk.
QString CleanNodeText(const QString &chunk, bool &pendingCr);

// The line the caret stands on in the typing pane: the text up to the caret
// after its last line break.
QString LineAtCaret(const QTextEdit &typing);

// Appends text at the end of a pane, in `colour` when one is given.
void AppendToPane(QTextEdit &pane, const QString &text, const QColor &colour = QColor());

// Keeps the newest `limit` characters of a pane.
void TrimPaneToNewest(QTextEdit &pane, int limit);

// A printable key in the received pane starts a new line in the typing pane
// and moves the focus there, the caret at character 100 or the end. True
// when the key was used.
bool RedirectTypingKey(const QKeyEvent &key, QTextEdit &typing);
// A key pressed in the received pane that something else used (the radio's
// tuning keys): without a modifier the focus still goes to the typing pane.
void FollowToTypingPane(const QKeyEvent &key, QTextEdit &typing);

// Hands a key-down on to the radio control: to its split keys when
// `splitKeys`, then, when those passed it, to its function keys when
// `functionKeys`. True when a handler used the key.
bool PassKeyDown(const radio::KeyHandlers &keys, const QKeyEvent &key, bool splitKeys,
                 bool functionKeys);
// "=", "+", "-" and "_" typed into a terminal's typing pane are text there,
// not the radio's tuning keys.
bool TypedInTypingPane(const QKeyEvent &key);
// The Telnet window types "=", "+", "-" and "_" itself: at the end of the
// typing pane's text, the caret after it (character 5000 at most), wherever
// the caret stood. True when the key was one of them.
bool AppendTypedKeyAtEnd(const QKeyEvent &key, QTextEdit &typing);
// Hands a key-up on to the radio control's global keys.
void PassKeyUp(const radio::KeyHandlers &keys, const QKeyEvent &key);
// How much of the newest received text a terminal keeps.
constexpr int ReceivedPaneLimit = 5000;

// Text a node sent, cleaned, at the end of the received pane, which keeps its
// newest ReceivedPaneLimit characters.
void ShowNodeText(QTextEdit &received, const QString &chunk, bool &pendingCr,
                  const QColor &colour = QColor());

// The info panel's spot labels of a cluster terminal.
struct SpotLabels
{
    QLabel *onFrequency = nullptr;
    QLabel *announce = nullptr;
    QLabel *thanks = nullptr;
    bool thanksWithTime = false; // the note keeps the line's time word
    // A line with nothing after the word that follows the frequency is no
    // spot here: the panel and the tune keep the spot shown before.
    bool wordAfterCallNeeded = false;
    bool frequencyAsSent = false; // Announce regroups the line's own frequency word
};

// A cluster line shown in the info panel and remembered for tuning when it
// is a spot; false when it is none.
bool ShowSpotLine(Globals &g, const QString &line, const SpotLabels &labels);

// The Hold tool pressed: the spot hold flag, the tool and its label follow,
// and the hold lasts until the operator ends it. The new state.
bool ToggleSpotHold(Globals &g, QAction &hold, QLabel &holdLabel);

// A terminal window closing ends the operator's Hold with it: the main tick
// lets no such hold go.
void EndOperatorSpotHold(Globals &g);

// The tool and its label show the spot hold another window set or ended;
// showing it never changes the hold.
void ShowSpotHold(const Globals &g, QAction &hold, QLabel &holdLabel);

// Tunes to the last spot shown; "on frequency" shows when a tune was filed.
// The band plan is the radio control's, an empty one without it.
void TuneToLastSpot(Globals &g, radio::RadioControl *radio, QLabel &onFrequency);

// A window's own key (with Alt) and what it does.
struct WindowKey
{
    int key;
    std::function<void()> run;
};
// Runs the one of `keys` pressed, unless `run` is false; false when none is.
bool RunWindowKey(const QKeyEvent &event, std::initializer_list<WindowKey> keys, bool run = true);

// A shortcut override of one of the window's own keys (`isOwn`), taken so
// that the key comes to the window instead of a menu letter of the main
// window. True when taken.
template <typename IsOwn> bool TakeOwnKeyFirst(QEvent &event, IsOwn &&isOwn)
{
    if (event.type() != QEvent::ShortcutOverride || !isOwn(static_cast<QKeyEvent &>(event)))
        return false;
    event.accept();
    return true;
}

// Ctrl+F: the Find dialog on the typing pane when it has the focus, else on
// the received pane.
void FindInPanes(QTextEdit &typing, QTextEdit *received, QWidget &parent);

} // namespace velorin::cluster
