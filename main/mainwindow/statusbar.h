#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "main/mainwindow/keyboardlocks.h"
#include "main/mainwindow/statuspane.h"

class QKeyEvent;
class QStatusBar;

namespace velorin {

// Caps Lock and Num Lock as a key event leaves them, where the window system
// gives no state to read: none when the event carries no state of the
// keyboard, or when it cannot say (the release of a lock key).
std::optional<LockKeys> LockKeysOf(const QKeyEvent &event);

// The main window's status panes: frequency, net, live, telnet, TNC, radio,
// date and time, then the Caps Lock and Num Lock indicators. A pane is
// addressed by its id.
class MainStatusBar : public QObject
{
    Q_OBJECT

public:
    enum PaneId {
        Frequency = 0,
        Net = 1,
        Live = 2,
        Telnet = 3,
        Tnc = 4,
        Radio = 5,
        Date = 6,
        Time = 7,
        CapsLock = 59137,
        NumLock = 59138
    };

    explicit MainStatusBar(QStatusBar *bar);
    ~MainStatusBar() override;

    // Where the lock panes read the keyboard's locks (the window system's
    // reader unless told otherwise; none: each key's own report). They
    // show the state at once.
    void readLocksFrom(std::unique_ptr<KeyboardLocks> locks);

    // The lock panes as the window system's state stands now; nothing
    // where it tells none.
    void showLocksNow();

    // Creates the panes once, with their start texts, widths and pictures.
    void CreateStatusPanes();

    QString paneText(int id) const;
    void setPaneText(int id, const QString &text);
    // A pane back to its start text and picture: what it shows has no
    // source any more (the radio it named was deselected).
    void restartPane(int id);
    PanePicture panePicture(int id) const;
    void setPanePicture(int id, PanePicture picture);
    // A pane's picture and text at once: None keeps the picture shown, a
    // null text keeps the text.
    void showOnPane(int id, PanePicture picture, const QString &text);
    StatusPane *pane(int id) const { return m_panes.value(id); }

signals:
    void paneClicked(int id);

protected:
    // A pane's click: the panes are the only objects it filters.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Every key of the program, wherever the focus is: the application's
    // filter, apart from the panes' one.
    class LockKeyWatch;

    void showLockKeys(const LockKeys &keys);
    void showLocksAfter(const QKeyEvent &key);

    std::unique_ptr<KeyboardLocks> m_locks;

    QStatusBar *m_bar;
    QHash<int, StatusPane *> m_panes;
    QHash<int, PanePicture> m_pictures;
    int m_pressedPane = -1; // the pane a mouse button went down on
    // What each pane shows: a text and the picture before it.
    struct Shown
    {
        QString text;
        PanePicture picture = PanePicture::None;
        bool operator==(const Shown &) const = default;
    };
    QHash<int, Shown> m_shown;
};

} // namespace velorin
