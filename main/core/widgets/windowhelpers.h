#pragma once

#include <QString>
#include <initializer_list>

class QEvent;
class QRect;
class QLineEdit;
class QWidget;
class QMdiArea;

namespace velorin {

class CommandTable;

// Opens a file with the desktop's program for it; false when none took it.
bool ShellOpenFile(const QString &path);

// True when the system names a default printer.
bool IsPrinterInstalled();

// The window that holds `content`: the main window's sub-window it sits in,
// else its own top-level window. Closing it closes the frame as well.
QWidget *HostWindowOf(QWidget *content);
// The caption the window gave itself, on the frame that holds it (the
// openers caption a new frame with the window's name).
void CaptionHostWindow(QWidget &content);

// The caption of the program's active window: inside the main window's area
// the active sub-window's, else the active top-level window's; `frame`
// stands in when no window of the program is active.
QString ActiveFormCaption(const QWidget *frame = nullptr);

// A release of the left mouse button inside `area`: the click of a button a
// control draws itself. The other buttons belong to context menus.
bool IsLeftReleaseIn(const QEvent *event, const QRect &area);

// A box the operator types into: an editable line, text, spin or combo box.
bool IsTextEntry(const QWidget *widget);

// A box of several lines the operator can type in: Enter there is a new line.
bool TakesEnterAsNewLine(const QWidget *widget);

// A window that hands its key releases to the shared keyboard handler
// itself; the main window leaves the releases that come up from it alone.
// Whether a focus event only lends the focus to a menu or list popping up
// over the widget (or takes it back): the widget is neither left nor entered.
bool IsPopupFocusChange(const QEvent *event);

// A focus-out that moves the focus inside the window (a message box or
// another window taking it is no leaving).
bool IsFocusLeaving(const QEvent *event);

void MarkPassesItsOwnKeyReleases(QWidget &form);
bool PassesItsOwnKeyReleases(const QWidget *widget);

// A window's state as the settings keep it: 0 normal, 1 minimised,
// 2 maximised.
int KeptWindowState(const QWidget *host);
// Puts `host` into a kept state once the event loop runs again, after the
// opener has placed and shown it; 0 leaves it as it is.
void ShowInKeptState(QWidget *host, int state);

// Returns maximized windows to normal size: the children of the main
// window's area and every other top-level window but the main window.
void RestoreMaximizedWindows(QMdiArea *mdi, const QWidget *mainWindow);

// The box paints the whole of its rectangle itself: a framed box's corners
// in its parent's colour (which it inherits), a box inside a combo its
// field's base. Its caret's blink then repaints the box alone, not every
// widget beneath it up to the window.
void PaintOwnBackground(QLineEdit *box);

// A path box names its whole text on hover, `emptyTip` while it is empty,
// whatever the tool tip setting says (a long path does not fit the box).
void ShowTextAsToolTip(QLineEdit *box, const QString &emptyTip);

// A control and the tool tip it shows when the operator wants tool tips.
struct ToolTip
{
    QWidget *widget;
    const char *text;
};
// Gives each control its tip when `shown` (the tool tip setting is on).
void ShowToolTips(bool shown, std::initializer_list<ToolTip> tips);

// While the tool tip setting is off (`shown` false), no control in `bar`
// shows a tip, now or added later: a tool without a tip of its own would
// show its caption as one.
void ShowBarToolTips(bool shown, QWidget &bar);

// A window's command dispatcher: what it acts on, and the word it gives
// for an id it has no action for (a trace line and a note on the status
// bar the window shows), so an offered command never does nothing unsaid.
class CommandDispatch
{
public:
    virtual ~CommandDispatch() = default;
    virtual bool knowsCommand(int id) const = 0;
};
void ReportUnknownCommand(QWidget &window, int id);
// Runs the id's row of the window's table, or reports it unknown.
void RunOrReportCommand(QWidget &window, const CommandTable &table, int id);

// The same for a window whose tools and pop-up items are dispatched by the
// name they carry (their object name): the names it acts on.
class ToolDispatch
{
public:
    virtual ~ToolDispatch() = default;
    virtual bool knowsTool(const QString &name) const = 0;
};
void ReportUnknownTool(QWidget &window, const QString &name);
// True for a name the dispatcher acts on; else reports it and gives false.
bool KnowsOrReportsTool(QWidget &window, const ToolDispatch &dispatch, const QString &name);

} // namespace velorin
