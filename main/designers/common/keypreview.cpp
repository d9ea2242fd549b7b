/*
 * Turns Qt key events into the designers' numeric codes and tells the window whether a handler
 * used the key up. Both window hooks translate the key first, hand the code by reference to the
 * virtual handler and then read the same variable again, so a zero left there by the handler
 * becomes the true result.
 */
#include "main/designers/common/keypreview.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <utility>

namespace velorin::designers {

int DesignerKeyCode(const QKeyEvent &e)
{
    // Besides letters and digits, the keys the designers act on, by their
    // Windows key codes.
    static const std::pair<int, int> codes[] = {{Qt::Key_Escape, 27}, {Qt::Key_Left, 37},
                                                {Qt::Key_Up, 38},     {Qt::Key_Right, 39},
                                                {Qt::Key_Down, 40},   {Qt::Key_Delete, 46}};
    for (const auto &[key, code] : codes)
        if (e.key() == key)
            return code;
    // Counts from the key's place in the alphabet, so C gives 65 + 2 = 67 with or without Shift.
    if (e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z)
        return 'A' + (e.key() - Qt::Key_A);
    if (e.key() >= Qt::Key_0 && e.key() <= Qt::Key_9)
        return '0' + (e.key() - Qt::Key_0);
    return 0;
}

int DesignerShiftState(Qt::KeyboardModifiers m)
{
    return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) |
           ((m & Qt::AltModifier) ? 4 : 0);
}

bool DesignerKeys::windowKeyPressed(QKeyEvent &event)
{
    int code = DesignerKeyCode(event);
    if (code == 0)
        return false;
    designerKeyDown(code, DesignerShiftState(event.modifiers()));
    return code == 0;
}

bool DesignerKeys::windowKeyReleased(QKeyEvent &event)
{
    int code = DesignerKeyCode(event);
    if (code == 0)
        return false;
    // Auto-repeat releases skip the handler, so the code stays nonzero and the result is false.
    if (!event.isAutoRepeat())
        designerKeyUp(code, DesignerShiftState(event.modifiers()));
    return code == 0;
}

bool DesignerKeys::keepsOwnKeys(const QWidget &at) const
{
    return qobject_cast<const QLineEdit *>(&at) != nullptr;
}

} // namespace velorin::designers
