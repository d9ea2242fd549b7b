#include "main/radio/virtualkeys.h"

#include <QKeyEvent>

namespace velorin::radio {

VirtualKey ToVirtualKey(int key, Qt::KeyboardModifiers modifiers)
{
    VirtualKey vk;
    if (modifiers & Qt::ShiftModifier)
        vk.shift |= ShiftMask::Shift;
    if (modifiers & Qt::ControlModifier)
        vk.shift |= ShiftMask::Ctrl;
    if (modifiers & Qt::AltModifier)
        vk.shift |= ShiftMask::Alt;
    const bool keypad = modifiers & Qt::KeypadModifier;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        vk.code = qint16(key); // the same codes
    } else if (key >= Qt::Key_0 && key <= Qt::Key_9 && !keypad) {
        vk.code = qint16(key);
    } else if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        vk.code = qint16(VK::F1 + (key - Qt::Key_F1));
    } else {
        switch (key) {
        case Qt::Key_Escape:
            vk.code = VK::Escape;
            break;
        case Qt::Key_PageUp:
            vk.code = VK::PageUp;
            break;
        case Qt::Key_PageDown:
            vk.code = VK::PageDown;
            break;
        case Qt::Key_End:
            vk.code = VK::End;
            break;
        case Qt::Key_Home:
            vk.code = VK::Home;
            break;
        case Qt::Key_Left:
            vk.code = VK::Left;
            break;
        case Qt::Key_Up:
            vk.code = VK::Up;
            break;
        case Qt::Key_Right:
            vk.code = VK::Right;
            break;
        case Qt::Key_Down:
            vk.code = VK::Down;
            break;
        // The "=" key gives "+" with Shift; the "-" key gives "_".
        case Qt::Key_Plus:
            vk.code = keypad ? VK::KeypadPlus : VK::Equal;
            break;
        case Qt::Key_Equal:
            vk.code = VK::Equal;
            break;
        case Qt::Key_Minus:
            vk.code = keypad ? VK::KeypadMinus : VK::Minus;
            break;
        case Qt::Key_Underscore:
            vk.code = VK::Minus;
            break;
        default:
            break;
        }
    }
    return vk;
}

VirtualKey ToVirtualKey(const QKeyEvent &event)
{
    return ToVirtualKey(event.key(), event.modifiers());
}

} // namespace velorin::radio
