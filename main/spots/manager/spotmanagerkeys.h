#pragma once

#include <QObject>

namespace velorin {
struct Globals;
} // namespace velorin

namespace velorin::spots::manager {

class SpotGridRows;
class SpotManagerDialogs;
class SpotManagerServices;
class SpotTuner;

// The virtual key codes of the keys the window looks at itself.
inline constexpr int kVkSpace = 32, kVkDelete = 46, kVkShift = 16, kVkAlt = 18;

// A key with Alt alone that the window serves itself (key code and shift
// state as above); it comes before the menu letters of the bars.
bool IsOwnAltKey(int key, int modifiers);

// A key of the window that runs a command (a toggle, a request, a tune or a
// turn): held down, it acts once, not again at each repeat.
bool IsOncePerPressKey(int key, int modifiers);

// The spot manager's keys in the grid, in the key codes and shift state
// (1 Shift, 2 Ctrl, 4 Alt) its commands are written in; what a key does to
// the window's own state is asked for.
class SpotManagerKeys : public QObject
{
    Q_OBJECT

public:
    SpotManagerKeys(Globals &g, SpotManagerServices &services, const SpotGridRows &rows,
                    SpotTuner &tuner, SpotManagerDialogs &dialogs, QObject *parent);

    // True when the key is used up; keys the window has no use for go to the
    // radio's split and function keys. `repeat`: the window system's repeat
    // of a key held down.
    bool keyDown(int key, int modifiers, bool repeat = false);
    void keyUp(int key, int modifiers);

signals:
    void holdToggleAsked();
    // Alt+S stopped the web requests and the speech.
    void webHalted();
    void deleteAsked();
    // The window's command `id`.
    void commandAsked(int id);
    void goToFolderAsked();
    // The next folder (1) or the previous one (-1).
    void folderStepAsked(int step);
    void webSpotsAsked();
    void rowAsked(int row);
    // The radio to the selected spot, whose call is the focus call now.
    void tuneAsked();
    void folderViewAsked();
    void quickFilterToggleAsked();

private:
    Globals &m_g;
    SpotManagerServices &m_s;
    const SpotGridRows &m_rows;
    SpotTuner &m_tuner;
    SpotManagerDialogs &m_dialogs;
};

} // namespace velorin::spots::manager
