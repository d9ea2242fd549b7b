#pragma once

namespace velorin {

// Stores `value` in `held`; true when it was not held already, so that the
// owner tells its readers of a real change only.
template <typename T> bool AssignChanged(T &held, const T &value)
{
    if (held == value)
        return false;
    held = value;
    return true;
}

} // namespace velorin
