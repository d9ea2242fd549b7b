#pragma once

#include <QList>
#include <QObject>

class QAbstractButton;
class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QWidget;

namespace velorin {

// The Alt keys of a window's own menu bar, seen before any control of the
// window and before any shortcut: inside the main window its menus carry
// the same letters, and a letter both bars claim would open neither menu
// or each in turn. Alt with a key opens its band, or triggers its tool
// when it has no band, while the tool is enabled; while it is disabled the
// key is taken and does nothing. Keys are taken as they go down, so a menu
// opened stays open when Alt comes up.
class AltMenuKeys : public QObject
{
    Q_OBJECT

public:
    // The band opens under its title in the bar, as its letter opens it.
    static constexpr int UnderTitle = -1;

    struct Key
    {
        int key;                 // Qt::Key
        QAction *tool;           // must be enabled; triggered when there is no band
        QMenu *band;             // opened, or nullptr
        int offset = UnderTitle; // pixels right of the window's left edge
    };
    // `focusAfter` takes the focus once a band is open (nullptr: none);
    // `takeEveryAltKey`: the other Alt keys go no further either.
    AltMenuKeys(QWidget *window, QMenuBar *bar, QList<Key> keys, QWidget *focusAfter,
                bool takeEveryAltKey);
    // The letters the captions of `bar` give its menus and tools, as they
    // read when the key comes; the other Alt keys go on.
    AltMenuKeys(QWidget *window, QMenuBar *bar);

    // Watches the window's controls; call once they all exist.
    void watchControls();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True when the key is the window's; `run` acts on it.
    bool take(const QKeyEvent &key, bool run);
    QList<Key> keys() const;
    void open(const Key &key);

    QWidget *m_window;
    QMenuBar *m_bar;
    QList<Key> m_keys;
    bool m_fromBar = false;
    QWidget *m_focusAfter = nullptr;
    bool m_takeEveryAltKey = false;
};

// The letters a bar's captions give its shown menus and tools ("&File" for
// Qt::Key_F), each opening under its title.
QList<AltMenuKeys::Key> MenuBarLetters(const QMenuBar &bar);

// The shown, enabled button of the window whose caption makes Alt+`key`
// its access key ("&Print..." for Qt::Key_P); null when there is none. A
// window whose menu bar claims a letter while its item is off gives the
// letter to that button, as the bar's letter would otherwise hide it.
QAbstractButton *AccessKeyButton(const QWidget &window, int key);

} // namespace velorin
