#include "main/core/widgets/activationwatch.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace velorin {

bool HostIsActive(const QWidget *content)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(content->parentWidget()))
        return sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub &&
               sub->window()->isActiveWindow();
    return content->isActiveWindow();
}

ActivationWatch::ActivationWatch(QWidget *content) : QObject(content), m_content(content)
{
    content->installEventFilter(this);
    watchFrame();
    // Closed, the box or dialog may hand the activation to another window
    // than this one: that is the leaving it had put off.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *now) {
        if (!m_leftForStep || !now || now == m_content->window()->windowHandle())
            return;
        if (const QWidget *active = QApplication::activeWindow(); active && !leaves(active))
            return;
        m_leftForStep = false;
        report(false);
    });
}

void ActivationWatch::watchFrame()
{
    auto *frame = qobject_cast<QMdiSubWindow *>(m_content->parentWidget());
    if (!frame || frame == m_frame)
        return;
    m_frame = frame;
    frame->installEventFilter(this);
    connect(frame, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                if ((now & Qt::WindowActive) && !(before & Qt::WindowActive))
                    report(true);
                else if (!(now & Qt::WindowActive) && (before & Qt::WindowActive))
                    report(false);
            });
}

bool ActivationWatch::eventFilter(QObject *watched, QEvent *event)
{
    // The main window left for one of the program's own windows (a dialog,
    // an outside window) and came back: the frame stays the active one and
    // its state does not change, but the window is active again.
    if (watched == m_frame && frameIsActive()) {
        if (event->type() == QEvent::WindowDeactivate) {
            // A message box is no window of its own: its steps would ask again.
            QWidget *now = QApplication::activeWindow();
            m_leftForOwnWindow = now && !qobject_cast<QMessageBox *>(now) &&
                                 (m_modalDialogsLeave || !now->isModal());
            if (m_leftForOwnWindow)
                report(false);
        } else if (event->type() == QEvent::WindowActivate &&
                   std::exchange(m_leftForOwnWindow, false)) {
            report(true);
        }
    }
    if (watched == m_content) {
        if (event->type() == QEvent::ParentChange) {
            // In its new host the window has not been activated yet.
            m_reportedActive = false;
            watchFrame();
        }
        // Outside the frame the top-level window's activation stands for it;
        // it reaches a widget inside that window as well.
        if (!m_frame && event->type() == QEvent::WindowActivate) {
            if (!std::exchange(m_leftForStep, false))
                report(true);
        } else if (!m_frame && event->type() == QEvent::WindowDeactivate) {
            // A message box or a modal dialog of one of the window's own
            // steps, where the window asks so, is no leaving.
            const QWidget *now = QApplication::activeWindow();
            m_leftForStep = now && now != m_content->window() && !leaves(now);
            if (!m_leftForStep)
                report(false);
        }
    }
    return QObject::eventFilter(watched, event);
}

bool ActivationWatch::leaves(const QWidget *now) const
{
    if (!m_messageBoxesLeave && qobject_cast<const QMessageBox *>(now))
        return false;
    return m_modalDialogsLeave || !now->isModal();
}

void ActivationWatch::report(bool active)
{
    // A frame restored from minimised tells its activation twice, the first
    // time with a stale state before: an arrival runs the steps once.
    if (active && m_reportedActive)
        return;
    m_reportedActive = active;
    if (active)
        emit activated();
    else
        emit deactivated();
}

bool ActivationWatch::frameIsActive() const
{
    const auto *frame = static_cast<const QMdiSubWindow *>(m_frame);
    return frame->mdiArea() && frame->mdiArea()->activeSubWindow() == frame;
}

bool IsAltCharacter(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers m = event.modifiers();
    const int key = event.key();
    return (m & Qt::AltModifier) && !(m & Qt::ControlModifier) &&
           ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z));
}

namespace {

bool InsideWindow(const QWidget &window, const QWidget &at)
{
    return (&at == &window || window.isAncestorOf(&at)) && at.window() == window.window();
}

bool IsKeyEvent(const QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease ||
           type == QEvent::ShortcutOverride;
}

// One key on the keyboard: its scan code where the window system gives one,
// as a key comes up under other modifiers than it went down with.
quint32 KeyIdentity(const QKeyEvent &key)
{
    return key.nativeScanCode() != 0 ? key.nativeScanCode() | 0x80000000u : quint32(key.key());
}

} // namespace

OwnKeys::OwnKeys(QWidget *window, bool watch) : QObject(window), m_window(window)
{
    if (watch)
        qApp->installEventFilter(this);
}

void OwnKeys::note(const QObject *watched, const QEvent *event)
{
    if (!IsKeyEvent(event->type()) || !watched->isWidgetType())
        return;
    const auto *at = static_cast<const QWidget *>(watched);
    const auto *key = static_cast<const QKeyEvent *>(event);
    // Passed on to a parent, outside the window too: noted where it arrived.
    if (event == m_event && event->type() == m_type && key->timestamp() == m_timestamp && m_at &&
        at != m_at && at->isAncestorOf(m_at))
        return;
    m_event = event;
    m_type = event->type();
    m_timestamp = key->timestamp();
    m_at = at;
    const bool inside = InsideWindow(*m_window, *at);
    if (event->type() != QEvent::KeyRelease)
        m_down.insert(KeyIdentity(*key), inside);
    else if (!inside)
        m_down.remove(KeyIdentity(*key)); // let go over another window
}

bool OwnKeys::cameUpHere(const QKeyEvent &release)
{
    if (release.isAutoRepeat())
        return true;
    const auto down = m_down.constFind(KeyIdentity(release));
    // A key seen going down nowhere: an Esc closed a window of another
    // program; any other key is the window's.
    if (down == m_down.constEnd())
        return release.key() != Qt::Key_Escape;
    const bool here = *down;
    m_down.erase(down);
    return here;
}

bool OwnKeys::eventFilter(QObject *watched, QEvent *event)
{
    note(watched, event);
    return false;
}

WindowKeyPreview::WindowKeyPreview(QWidget *window, WindowKeys &keys)
    : QObject(window), m_window(window), m_keys(keys), m_ownKeys(new OwnKeys(window, false))
{
    qApp->installEventFilter(this);
}

bool WindowKeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (!IsKeyEvent(type) || !watched->isWidgetType())
        return false;
    m_ownKeys->note(watched, event);
    auto *at = static_cast<QWidget *>(watched);
    if (!InsideWindow(*m_window, *at))
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Accepted, the key comes as a key press instead of a shortcut.
        if (m_keys.windowKeyBeforeShortcuts(*static_cast<QKeyEvent *>(event)))
            event->accept();
        return false;
    }
    // Once, where the key arrives: a key passed on to the parents comes by
    // again at each of them.
    auto &key = *static_cast<QKeyEvent *>(event);
    // A held key repeats its press, but the window system also sends a
    // release with each repeat: the key comes up once, when it is let go.
    if (type == QEvent::KeyRelease && key.isAutoRepeat())
        return false;
    if (&key == m_event && type == m_type && key.timestamp() == m_timestamp && m_at && at != m_at &&
        at->isAncestorOf(m_at))
        return false;
    m_event = &key;
    m_type = type;
    m_timestamp = key.timestamp();
    m_at = at;
    if (type == QEvent::KeyRelease && !m_ownKeys->cameUpHere(key))
        return false;
    if (m_keys.keepsOwnKeys(*at))
        return false;
    return type == QEvent::KeyPress ? m_keys.windowKeyPressed(key) : m_keys.windowKeyReleased(key);
}

} // namespace velorin
