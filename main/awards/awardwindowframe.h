#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QRect>
#include <functional>

class QAbstractButton;
class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QWidget;

namespace velorin::awards {

// What the WAS and WAZ windows share of their frame: the host they live in
// (their MDI sub-window or themselves), its place in twips, the first
// showing and every activation.
class AwardWindowFrame : public QObject
{
    Q_OBJECT

public:
    explicit AwardWindowFrame(QWidget *window);

    QWidget *host() const;
    QRect twipsGeometry() const; // left, top, width, height of the host
    void setTwipsGeometry(const QRect &twips);
    bool minimised() const;

signals:
    void firstShown();
    void activated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void becameActive();

    QWidget *m_window;
    bool m_shown = false;
    bool m_active = false; // an activation ran and the window has not lost it since
};

// The Alt keys of a window's own menu bar, seen before any control of the
// window and before any shortcut (the main window's menus): Alt with a key
// opens its band under the bar at its offset in pixels, or triggers its
// tool when it has no band, while the tool is enabled; while it is disabled
// the key is taken and does nothing. Keys are taken as
// they go down, so a menu opened stays open when Alt comes up.
class AltMenuKeys : public QObject
{
    Q_OBJECT

public:
    struct Key
    {
        int key;        // Qt::Key
        QAction *tool;  // must be enabled; triggered when there is no band
        QMenu *band;    // opened, or nullptr
        int offset = 0; // pixels right of the window's left edge
    };
    // `focusAfter` takes the focus once a band is open (nullptr: none);
    // `takeEveryAltKey`: the other Alt keys go no further either.
    AltMenuKeys(QWidget *window, QMenuBar *bar, QList<Key> keys, QWidget *focusAfter,
                bool takeEveryAltKey);

    // Watches the window's controls; call once they all exist.
    void watchControls();

signals:
    void firstShown();
    void activated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True when the key is the window's; `run` acts on it.
    bool take(const QKeyEvent &key, bool run);

    QWidget *m_window;
    QMenuBar *m_bar;
    QList<Key> m_keys;
    QWidget *m_focusAfter;
    bool m_takeEveryAltKey;
};

// The shown, enabled button of the window whose caption makes Alt+`key`
// its access key ("&Print..." for Qt::Key_P); null when there is none. A
// window whose menu bar claims a letter while its item is off gives the
// letter to that button, as the bar's letter would otherwise hide it.
QAbstractButton *AccessKeyButton(const QWidget &window, int key);

// An award window's name and caption; it deletes itself when closed.
void NameAwardWindow(QWidget *window, const QString &name, const QString &caption);

// A tool `name` in `band`, kept in `tools`; a click runs `click` with the
// name (a check tool has toggled its own mark by then).
QAction *AddBandTool(QMenu *band, const char *name, const char *caption, bool check,
                     QHash<QString, QAction *> &tools,
                     const std::function<void(const QString &tool)> &click);

} // namespace velorin::awards
