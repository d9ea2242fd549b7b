#pragma once

// What a test's fake of an interface does with a hook the test left empty:
// nothing, or the empty answer the program's default meant.
#include <utility>

namespace velorin::testing {

// Calls hook(args...) when the test set it.
template <typename Hook, typename... Args> void CallIfSet(const Hook &hook, Args &&...args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

// hook(args...), or `empty` when the test left it unset.
template <typename Answer, typename Hook, typename... Args>
Answer AnswerOr(Answer empty, const Hook &hook, Args &&...args)
{
    return hook ? Answer(hook(std::forward<Args>(args)...)) : empty;
}

} // namespace velorin::testing
