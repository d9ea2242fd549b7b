#pragma once

#include "main/spots/manager/spotmanager.h"

#include <QObject>

namespace velorin {
struct Globals;
} // namespace velorin

namespace velorin::spots::manager {

// The virtual key codes of the keys the window looks at itself.
inline constexpr int kVkSpace = 32, kVkDelete = 46, kVkShift = 16, kVkAlt = 18;

// The spot manager's keys in the grid, in the key codes and shift state
// (1 Shift, 2 Ctrl, 4 Alt) its commands are written in; what a key does to
// the window's own state is asked for.
class SpotManagerKeys : public QObject
{
    Q_OBJECT

public:
    SpotManagerKeys(Globals &g, Form6::Services &services, Form6 &window);

    // True when the key is used up; keys the window has no use for go to the
    // radio's split and function keys.
    bool keyDown(int key, int modifiers);
    void keyUp(int key, int modifiers);

signals:
    void holdToggleAsked();
    // Alt+S stopped the web requests and the speech.
    void webHalted();
    void deleteAsked();

private:
    Globals &m_g;
    Form6::Services &m_s;
    Form6 &m_w;
};

} // namespace velorin::spots::manager
