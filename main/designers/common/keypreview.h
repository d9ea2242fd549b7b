#pragma once

#include "main/core/widgets/activationwatch.h"

#include <Qt>

class QKeyEvent;
class QWidget;

namespace velorin::designers {

// Key codes as the designers' key handlers know them (27 Escape, 37..40
// arrows, 46 Delete, letters as capitals, digits); 0 for other keys.
int DesignerKeyCode(const QKeyEvent &event);
// 1 Shift, 2 Ctrl, 4 Alt.
int DesignerShiftState(Qt::KeyboardModifiers modifiers);

// A designer's keys as the window's key preview hands them (once per key,
// before its controls), in the designers' codes; typing in an edit box stays
// the box's. A handler that sets the code to 0 swallows the key.
class DesignerKeys : public WindowKeys
{
public:
    virtual void designerKeyDown(int &keyCode, int shift) = 0;
    virtual void designerKeyUp(int &keyCode, int shift) = 0;

    bool windowKeyPressed(QKeyEvent &event) final;
    bool windowKeyReleased(QKeyEvent &event) final;
    bool keepsOwnKeys(const QWidget &at) const final;
};

} // namespace velorin::designers
