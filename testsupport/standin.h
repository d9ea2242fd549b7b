#pragma once

#include <memory>

namespace velorin::testing {

// A test's stand-in `T` in front of what an owner holds (`held()`): the one
// already in place, or a new one put there with the owner's own behind it
// (`replace` hands back what it took out).
template <class T, class Held, class Replace> T &StandInFront(Held &&held, Replace &&replace)
{
    if (auto *inPlace = dynamic_cast<T *>(&held()))
        return *inPlace;
    auto standIn = std::make_unique<T>(nullptr);
    T &made = *standIn;
    made.behind = replace(std::move(standIn));
    return made;
}

} // namespace velorin::testing
