/*
 * Gathers the small helpers the program's windows share: finding the frame and caption of a
 * content widget, sorting events and widgets by kind, keeping window states, and handling tool
 * tips and unknown commands. The functions keep no state of their own; what has to last is put on
 * the widgets, as a dynamic property, a signal connection or an event filter the bar owns. Both
 * kinds of unknown request, by id and by name, end in ReportNoAction, so they are traced and shown
 * alike.
 */
#include "main/core/widgets/windowhelpers.h"

#include "main/core/tracelog.h"
#include "main/core/widgets/commandtable.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace velorin {

bool ShellOpenFile(const QString &path)
{
    // fromLocalFile escapes characters such as "#" and "%", which a URL made from the bare path
    // would read as its own syntax.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool IsPrinterInstalled()
{
    // Printers without a default among them still answer false.
    return !QPrinterInfo::defaultPrinterName().isEmpty();
}

QString ActiveFormCaption(const QWidget *frame)
{
    // With no active window and no `frame`, the caption is empty. A main window whose area has no
    // active sub-window falls through to its own title.
    const QWidget *top = QApplication::activeWindow();
    if (!top)
        top = frame;
    if (!top)
        return {};
    // The main window's own caption is not a form's: its active child is.
    if (const auto *window = qobject_cast<const QMainWindow *>(top))
        if (const auto *mdi = qobject_cast<const QMdiArea *>(window->centralWidget()))
            if (const QMdiSubWindow *sub = mdi->activeSubWindow())
                return sub->windowTitle();
    return top->windowTitle();
}

bool IsLeftReleaseIn(const QEvent *event, const QRect &area)
{
    if (!event || event->type() != QEvent::MouseButtonRelease)
        return false;
    // The type is checked before the cast, which is valid for mouse events only. The position is
    // relative to the widget that got the event, so `area` must be in that widget's coordinates.
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    return mouse->button() == Qt::LeftButton && area.contains(mouse->position().toPoint());
}

bool IsTextEntry(const QWidget *widget)
{
    // The classes tested here do not derive from one another, so each needs its own cast. A null
    // widget fails every cast and answers false.
    if (const auto *e = qobject_cast<const QLineEdit *>(widget))
        return !e->isReadOnly();
    if (const auto *e = qobject_cast<const QTextEdit *>(widget))
        return !e->isReadOnly();
    if (const auto *e = qobject_cast<const QPlainTextEdit *>(widget))
        return !e->isReadOnly();
    if (const auto *e = qobject_cast<const QAbstractSpinBox *>(widget))
        return !e->isReadOnly();
    if (const auto *e = qobject_cast<const QComboBox *>(widget))
        return e->isEditable();
    return false;
}

bool TakesEnterAsNewLine(const QWidget *widget)
{
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    if (const auto *rich = qobject_cast<const QTextEdit *>(widget))
        return !rich->isReadOnly();
    return false;
}

int KeptWindowState(const QWidget *host)
{
    if (!host)
        return 0;
    // Qt can set both flags on a window minimised from its maximised state; minimised is tested
    // first, so such a window is kept as 1.
    if (host->windowState() & Qt::WindowMinimized)
        return 1;
    return host->windowState() & Qt::WindowMaximized ? 2 : 0;
}

void ShowInKeptState(QWidget *host, int state)
{
    if (!host || (state != 1 && state != 2))
        return;
    // `host` is also the timer's context: if it is deleted before the event loop runs, the call is
    // dropped instead of reaching a dead window.
    QTimer::singleShot(0, host, state == 2 ? &QWidget::showMaximized : &QWidget::showMinimized);
}

QWidget *HostWindowOf(QWidget *content)
{
    if (!content)
        return nullptr;
    // The parent is asked first because window() on a widget inside a sub-window goes on up to the
    // main window.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(content->parentWidget()))
        return sub;
    return content->window();
}

void CaptionHostWindow(QWidget &content)
{
    QWidget *host = HostWindowOf(&content);
    // A content that is its own top-level window already shows its title, and one without a title
    // leaves the frame's caption as the opener set it.
    if (host && host != &content && !content.windowTitle().isEmpty())
        host->setWindowTitle(content.windowTitle());
}

void RestoreMaximizedWindows(QMdiArea *mdi, const QWidget *mainWindow)
{
    // Sub-windows are no top-level widgets, so the second loop would not meet them.
    if (mdi)
        for (QMdiSubWindow *sub : mdi->subWindowList())
            if (sub->isMaximized())
                sub->showNormal();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != mainWindow && w->isMaximized())
            w->showNormal();
}

void PaintOwnBackground(QLineEdit *box)
{
    if (box->hasFrame())
        box->setBackgroundRole(QPalette::Window);
    box->setAutoFillBackground(true);
}

void ShowTextAsToolTip(QLineEdit *box, const QString &emptyTip)
{
    // The lambda holds its own copy of `emptyTip`, since the connection lasts as long as the box.
    // It is run once by hand because textChanged reports only later changes.
    const auto tip = [box, emptyTip](const QString &text) {
        box->setToolTip(text.isEmpty() ? emptyTip : text);
    };
    tip(box->text());
    QObject::connect(box, &QLineEdit::textChanged, box, tip);
}

void ShowToolTips(bool shown, std::initializer_list<ToolTip> tips)
{
    // Off means that no tip is set; tips a control already has are not cleared. Each entry needs a
    // live widget, as the pointer is used unchecked.
    if (!shown)
        return;
    for (const ToolTip &tip : tips)
        tip.widget->setToolTip(QString::fromUtf8(tip.text));
}

namespace {

// Swallows the tip requests of a bar and of every control it comes to hold.
class ToolTipMute : public QObject
{
public:
    // The bar is the parent and so deletes the filter with itself.
    explicit ToolTipMute(QWidget &bar) : QObject(&bar) { watch(bar); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip)
            return true;
        // A control added later is watched together with its descendants, and each of them reports
        // its own new children here in turn. Installing the filter twice on one object does no
        // harm, as Qt keeps a single entry for it.
        if (event->type() == QEvent::ChildAdded)
            if (QObject *child = static_cast<QChildEvent *>(event)->child();
                child && child->isWidgetType())
                watch(*static_cast<QWidget *>(child));
        return QObject::eventFilter(watched, event);
    }

private:
    void watch(QWidget &w)
    {
        w.installEventFilter(this);
        for (QWidget *child : w.findChildren<QWidget *>())
            child->installEventFilter(this);
    }
};

} // namespace

void ShowBarToolTips(bool shown, QWidget &bar)
{
    if (!shown)
        new ToolTipMute(bar);
}

namespace {

void ReportNoAction(QWidget &window, const QString &what)
{
    const QString name = window.objectName().isEmpty()
                             ? QString::fromLatin1(window.metaObject()->className())
                             : window.objectName();
    // Both texts go into one arg call, so a "%2" inside a tool's name is not taken for a place to
    // fill.
    DebugTrace(QStringLiteral("%1 has no action in %2").arg(what, name));
    // The window's own status bar, else the one of the main window it sits in.
    QStatusBar *status = window.findChild<QStatusBar *>();
    if (!status)
        if (auto *main = qobject_cast<QMainWindow *>(window.window()))
            status = main->statusBar();
    if (status)
        status->showMessage(QStringLiteral("This command is not available here."), 10000);
}

} // namespace

void ReportUnknownCommand(QWidget &window, int id)
{
    ReportNoAction(window, QStringLiteral("Command %1").arg(id));
}

void ReportUnknownTool(QWidget &window, const QString &name)
{
    ReportNoAction(window, QStringLiteral("Tool \"%1\"").arg(name));
}

bool KnowsOrReportsTool(QWidget &window, const ToolDispatch &dispatch, const QString &name)
{
    // A caller should act on the tool only when this gives true; on false the operator has already
    // been told.
    if (dispatch.knowsTool(name))
        return true;
    ReportUnknownTool(window, name);
    return false;
}

void RunOrReportCommand(QWidget &window, const CommandTable &table, int id)
{
    // A false from execute is taken to mean that the table has no such id.
    if (!table.execute(id))
        ReportUnknownCommand(window, id);
}

namespace {
// One name for the property, shared by the function that sets it and the one that looks for it;
// two spellings would make the mark vanish silently.
const char kOwnKeyReleases[] = "passesItsOwnKeyReleases";
}

bool IsPopupFocusChange(const QEvent *event)
{
    return (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
           static_cast<const QFocusEvent *>(event)->reason() == Qt::PopupFocusReason;
}

bool IsFocusLeaving(const QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    // Tab, a mouse click and other reasons inside the program count as leaving. Unlike
    // IsLeftReleaseIn, this needs an event that is not null.
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

void MarkPassesItsOwnKeyReleases(QWidget &form)
{
    form.setProperty(kOwnKeyReleases, true);
}

bool PassesItsOwnKeyReleases(const QWidget *widget)
{
    // The mark covers everything beneath the marked form. The walk does not stop at a window's
    // edge, so a mark on the main window would cover its sub-windows too.
    for (; widget; widget = widget->parentWidget())
        if (widget->property(kOwnKeyReleases).toBool())
            return true;
    return false;
}

} // namespace velorin
