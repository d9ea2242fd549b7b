#pragma once

#include <QEvent>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QKeyEvent;

namespace velorin {

// Whether the window showing `content` is the one the operator works in:
// its frame the main window's active one while the main window is active,
// or its own top-level window active.
bool HostIsActive(const QWidget *content);

// Reports when the host of `content` becomes the active window and when it
// stops being it: its frame inside the main window (a switch between the
// main window's windows brings no window-system activation), or its own
// top-level window outside it, and once more when the main window comes back
// from one of the program's own windows (a dialog) to the frame.
class ActivationWatch : public QObject
{
    Q_OBJECT

public:
    explicit ActivationWatch(QWidget *content);
    // False: a modal dialog over the main window or over the window itself
    // outside it (one a step of the window waits on) is no departure, and its
    // closing no arrival.
    void setModalDialogsLeave(bool leave) { m_modalDialogsLeave = leave; }
    // False: outside the main window too, a message box over the window is no
    // departure, and its closing no arrival (inside, it never is one).
    void setMessageBoxesLeave(bool leave) { m_messageBoxesLeave = leave; }

signals:
    void activated();
    void deactivated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchFrame();
    bool frameIsActive() const;
    void report(bool active);
    // Whether the window is left for `now`, the window in front of it.
    bool leaves(const QWidget *now) const;

    QWidget *m_content;
    QObject *m_frame = nullptr;
    bool m_leftForOwnWindow = false;
    bool m_leftForStep = false; // outside the frame, for a modal dialog of a step
    bool m_modalDialogsLeave = true;
    bool m_messageBoxesLeave = true;
    bool m_reportedActive = false;
};

// What a window does with a key pressed anywhere inside it, before the
// widget with the focus sees it; true takes the key.
class WindowKeys
{
public:
    virtual ~WindowKeys() = default;
    virtual bool windowKeyPressed(QKeyEvent &event) = 0;
    virtual bool windowKeyReleased(QKeyEvent &event) = 0;
    // A widget that keeps its keys to itself (typing in a box): the window
    // does not see them there.
    virtual bool keepsOwnKeys(const QWidget &) const { return false; }
    // True for a key of the window's own that a shortcut of the main
    // window (a menu's Alt letter) would otherwise take first.
    virtual bool windowKeyBeforeShortcuts(const QKeyEvent &) const { return false; }
};

// A letter or digit pressed with Alt and without Ctrl: a command key on the
// keyboard, which a window's preview takes when no command of its own does,
// so that the box in focus does not type the letter.
bool IsAltCharacter(const QKeyEvent &event);

// Whether a key coming up in `window` went down there too. The key that
// closes a pop-up menu or a dialog over the window (Esc, Enter, a button's
// Alt letter) goes down in that and comes up in the window: it is none of
// the window's key-up commands (the end of the CW being sent, Next Station).
class OwnKeys : public QObject
{
public:
    // Watching the application's keys, or only those handed to note().
    explicit OwnKeys(QWidget *window, bool watch = true);

    void note(const QObject *watched, const QEvent *event);
    // Asked once for each key coming up in the window.
    bool cameUpHere(const QKeyEvent &release);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    // The keys down, each with whether it went down in the window.
    QHash<quint32, bool> m_down;
    // The key last noted and where: the same key passed on to a parent.
    const QEvent *m_event = nullptr;
    QEvent::Type m_type = QEvent::None;
    quint64 m_timestamp = 0;
    QPointer<const QWidget> m_at;
};

// The window's key preview: every key pressed or released inside `window`
// reaches `keys` once, at the widget it is sent to, before that widget; a
// held key's repeats come as presses only. A key the window did not see go
// down (it closed a pop-up menu or a dialog over the window) comes up in
// the window without reaching `keys`.
class WindowKeyPreview : public QObject
{
public:
    WindowKeyPreview(QWidget *window, WindowKeys &keys);

    // The widget the key in hand was sent to (the one with the focus, as a
    // rule), for keys that act differently in one control.
    QWidget *keyTarget() const { return m_at; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    WindowKeys &m_keys;
    // The key last seen and where: the same key passed on to a parent.
    const QKeyEvent *m_event = nullptr;
    QEvent::Type m_type = QEvent::None;
    quint64 m_timestamp = 0;
    QPointer<QWidget> m_at;
    OwnKeys *m_ownKeys;
};

} // namespace velorin
