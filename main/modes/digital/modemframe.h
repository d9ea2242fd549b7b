#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QAction;
class QColor;
class QEvent;
class QKeyEvent;
class QLabel;
class QObject;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTextEdit;
class QWidget;

namespace velorin {
struct Globals;
}

namespace velorin::modes {

class ReceivePane;
struct ModemDisplaySettings;

// The size a modem window opens at before a placement is stored.
QSize ModemWindowSize();

// A value of the program's settings (section "Settings"); `fallback` without
// a store.
QString ModemSetting(const Globals &g, const QString &key, const QVariant &fallback = {});
// A whole number there; `fallback` when missing or no number.
int ModemSettingNumber(const Globals &g, const QString &key, int fallback);
void SaveModemSetting(const Globals &g, const QString &key, const QVariant &value);

// The receive pane's share of the splitter in percent, as stored (both
// windows keep one share); nothing while the splitter has no size.
std::optional<int> SplitShare(const QList<int> &sizes);
// The stored share holds while the splitter grows to its size, until the
// operator moves the handle.
void RestoreSplit(const Globals &g, QSplitter &splitter);
void StoreSplit(const Globals &g, const QSplitter &splitter);

// Colours and font of the receive and transmit panes.
void PaintModemPanes(QTextEdit &receive, QTextEdit &transmit, ReceivePane &words,
                     const ModemDisplaySettings &settings);

// The status bar under a modem window: the transmit count, then fldigi's
// state.
struct ModemStatusBar
{
    QStatusBar *bar = nullptr;
    QLabel *count = nullptr;
    QLabel *link = nullptr;
    explicit ModemStatusBar(QWidget *window);
};

// Types `text` into a pane in `colour`, at the caret (the start of a
// selection, which stays) or at the end; the caret follows it.
void TypeInPane(QTextEdit &pane, const QString &text, const QColor &colour, bool atEnd);

// The actions of a window's bars and menus that run a command.
QList<QAction *> CommandActionsOf(const QObject &window, int id);

// A control the engine behind the modem windows, fldigi, has no counterpart
// for: greyed, and its tip names it and says why.
QString NotCarriedByFldigiTip(const QString &what);
void MarkNotCarriedByFldigi(QWidget &control, const QString &what);
void MarkNotCarriedByFldigi(QAction &command, const QString &what);

// What a mouse event on a macro button asks: the right button edits the
// macro, the middle button released over the button sends it.
enum class MacroClick { None, Edit, Send };
MacroClick MacroButtonClick(const QEvent &event, const QWidget &button);

// Whether a key event seen by a window's key preview is the one to act on:
// each key once, at the widget with the focus (a key passed on to the
// parents comes by again), or at the transmit pane while nothing has it.
bool IsKeyAtFocus(const QObject *watched, const QWidget *transmitPane);

// The macro a function key sends: F2 to F9 macros 1 to 8, with Shift 9 to
// 16; 0 for any other key or with Ctrl or Alt.
int MacroOfFunctionKey(int key, Qt::KeyboardModifiers modifiers);

// Text a key types into a transmit pane and hands to the engine as it
// shows: a printable character or a tab.
bool IsTypedText(const QString &text);

// A key held with Alt that the window system gives a letter as text: no
// shortcut took it, and it is no typing for the transmit pane either.
bool IsAltLetter(const QKeyEvent &event);

// A push button of a modem window's controls: it never takes the focus,
// which stays in the transmit pane.
QPushButton *ModemButton(QWidget *parent, const QString &name, const QString &caption,
                         bool checkable);

// Hands over to the other modem window once, when it was asked for.
void HandOverIfAsked(bool &asked, const std::function<void()> &handOver);

// Closes the window showing `content`: its frame or its own window.
void CloseHost(QWidget *content);

} // namespace velorin::modes
