#pragma once

#include <memory>
#include <optional>

namespace velorin {

// Caps Lock and Num Lock.
struct LockKeys
{
    bool caps = false;
    bool num = false;
    bool operator==(const LockKeys &) const = default;
};

// The keyboard's locks as they stand now, read from the window system.
class KeyboardLocks
{
public:
    virtual ~KeyboardLocks() = default;
    // None when the window system cannot tell at this moment.
    virtual std::optional<LockKeys> now() = 0;
};

// The reader of the window system the program runs on: the X server's
// modifier state on X11; none where the platform tells no keyboard state
// (Wayland clients, the offscreen platform).
std::unique_ptr<KeyboardLocks> WindowSystemKeyboardLocks();

} // namespace velorin
