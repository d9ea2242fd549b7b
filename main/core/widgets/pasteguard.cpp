/*
 * Drops a paste into an editable text box when the clipboard offers no format. The filter sits on
 * the application, so it sees a key or mouse event before the widget does, and returning true ends
 * the event there. Pastes with content, and events for other widgets, pass through untouched.
 */
#include "main/core/widgets/pasteguard.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace velorin {

namespace {

const char *const kGuardName = "velorinPasteGuard";

// The editable text box an event of `o` would paste into, else nullptr.
QWidget *EditableTextBox(QObject *o)
{
    if (auto *e = qobject_cast<QTextEdit *>(o))
        return e->isReadOnly() ? nullptr : e;
    if (auto *e = qobject_cast<QPlainTextEdit *>(o))
        return e->isReadOnly() ? nullptr : e;
    return nullptr;
}

// True only for data that is there and lists no format; without a clipboard or data object the
// answer is false and the paste goes on to the box.
bool NothingToPaste(QClipboard::Mode mode)
{
    const QClipboard *clip = QGuiApplication::clipboard();
    const QMimeData *data = clip ? clip->mimeData(mode) : nullptr;
    return data && data->formats().isEmpty();
}

class PasteGuard : public QObject
{
public:
    explicit PasteGuard(QObject *parent) : QObject(parent)
    {
        setObjectName(QLatin1String(kGuardName));
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
            return static_cast<QKeyEvent *>(e)->matches(QKeySequence::Paste) &&
                   EditableTextBox(o) && NothingToPaste(QClipboard::Clipboard);
        // Mouse events arrive at the box's viewport, not the box itself, so the box is looked for
        // as the parent.
        case QEvent::MouseButtonRelease:
            // The middle button pastes the selection into the box under it.
            return static_cast<QMouseEvent *>(e)->button() == Qt::MiddleButton && o->parent() &&
                   EditableTextBox(o->parent()) && NothingToPaste(QClipboard::Selection);
        default:
            return false;
        }
    }
};

} // namespace

void EnsurePasteGuard()
{
    QCoreApplication *app = QCoreApplication::instance();
    // The guard is a named direct child of the application: a second call finds it and installs
    // nothing. Before the application object exists, the call has no effect.
    if (!app || app->findChild<QObject *>(QLatin1String(kGuardName), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new PasteGuard(app));
}

} // namespace velorin
