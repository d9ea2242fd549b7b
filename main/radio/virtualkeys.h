#pragma once

#include "main/core/hookmembers.h"

#include <Qt>
#include <QtGlobal>
#include <functional>

class QKeyEvent;

namespace velorin::radio {

// Key codes and shift bits of the shared keyboard handlers, as every window
// hands them on: Esc 27, Page Up 33 .. Right 39, letters 65-90, F1-F12
// 112-123, keypad plus 107 and minus 109, "=" 187, "-" 189.
namespace VK {
constexpr qint16 Escape = 27, PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38,
                 Right = 39, Down = 40, KeypadPlus = 107, KeypadMinus = 109, Equal = 187,
                 Minus = 189, F1 = 112, F12 = 123;
constexpr qint16 letter(char c)
{
    return qint16(c);
}
constexpr qint16 function(int n)
{
    return qint16(F1 + n - 1);
}
} // namespace VK

// Shift bits: 1 Shift, 2 Ctrl, 4 Alt; tested for equality.
namespace ShiftMask {
constexpr qint16 None = 0, Shift = 1, Ctrl = 2, Alt = 4;
}

struct VirtualKey
{
    qint16 code = 0; // 0: a key the handlers do not know
    qint16 shift = 0;
};

// The radio control's shared key handlers as a window hands its keys on;
// each answers 0 when it used the key. Empty members pass every key.
struct KeyHandlers
{
    std::function<qint16(qint16 key, qint16 shift)> split;
    std::function<qint16(qint16 &key, qint16 shift)> function;
    std::function<qint16(qint16 &key, qint16 shift)> global;
    using Members = MemberList<&KeyHandlers::split, &KeyHandlers::function, &KeyHandlers::global>;
};

// The code and shift bits of a Qt key event.
VirtualKey ToVirtualKey(const QKeyEvent &event);
VirtualKey ToVirtualKey(int qtKey, Qt::KeyboardModifiers modifiers);

} // namespace velorin::radio
