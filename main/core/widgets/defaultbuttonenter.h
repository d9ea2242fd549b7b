#pragma once

class QWidget;

namespace velorin {

// Enter as the command of a window that is no dialog: Return or keypad
// Enter in any control of `window` presses the window's default button (the
// visible push button marked `setDefault`, which only a dialog honours by
// itself) before the control sees the key, as the key of a form with a
// default button does; a push button that has the focus (one that is no
// switch) is pressed itself. A control inside a list or grid being edited,
// made after the window, keeps its Enter. In a window without a default
// button Enter presses the focused command button only, once the button has
// left the key unused (a button with keys of its own keeps them). The window
// frame gives it every window it opens that is not a dialog.
void GiveEnterToDefaultButton(QWidget *window);

} // namespace velorin
