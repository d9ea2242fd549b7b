/*
 * Turns a Qt key and its modifiers into the key code and shift bits that the shared keyboard
 * handlers compare. The event overload passes its values to the other one, which collects the
 * shift bits and then finds the code by range, by the plus and minus rule or in a fixed table. A
 * key that matches nothing keeps code 0 but still carries its shift bits.
 */
#include "main/radio/virtualkeys.h"

#include <QKeyEvent>
#include <utility>

namespace velorin::radio {

namespace {

// The keys whose code does not depend on the keypad.
constexpr std::pair<int, qint16> FixedKeys[] = {
    {Qt::Key_Escape, VK::Escape}, {Qt::Key_PageUp, VK::PageUp},    {Qt::Key_PageDown, VK::PageDown},
    {Qt::Key_End, VK::End},       {Qt::Key_Home, VK::Home},        {Qt::Key_Left, VK::Left},
    {Qt::Key_Up, VK::Up},         {Qt::Key_Right, VK::Right},      {Qt::Key_Down, VK::Down},
    {Qt::Key_Equal, VK::Equal},   {Qt::Key_Underscore, VK::Minus},
};

} // namespace

VirtualKey ToVirtualKey(int key, Qt::KeyboardModifiers modifiers)
{
    VirtualKey vk;
    // The bits add up: Ctrl with Shift gives 3, which a handler testing for Ctrl alone (2) does
    // not take.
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
        // A keypad digit matches neither this branch nor a later one, so its code stays 0.
        vk.code = qint16(key);
    } else if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        // F5 gives 112 + 4 = 116.
        vk.code = qint16(VK::F1 + (key - Qt::Key_F1));
    } else if (key == Qt::Key_Plus || key == Qt::Key_Minus) {
        // The "=" key gives "+" with Shift; the "-" key gives "_".
        if (keypad)
            vk.code = key == Qt::Key_Plus ? VK::KeypadPlus : VK::KeypadMinus;
        else
            vk.code = key == Qt::Key_Plus ? VK::Equal : VK::Minus;
    } else {
        // The keypad modifier is not looked at here, so an arrow gives the same code from either
        // block.
        for (const auto &[qtKey, code] : FixedKeys) {
            if (qtKey == key) {
                vk.code = code;
                break;
            }
        }
    }
    return vk;
}

VirtualKey ToVirtualKey(const QKeyEvent &event)
{
    return ToVirtualKey(event.key(), event.modifiers());
}

} // namespace velorin::radio
