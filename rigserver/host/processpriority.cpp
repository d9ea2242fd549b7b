/*
 * Maps a priority word to a nice value, where lower means more processor time, and applies it to
 * the caller. An unknown word returns false before the system is asked for anything.
 */
#include "rigserver/host/processpriority.h"

#include <sys/resource.h>

namespace tavrix {

std::optional<int> niceValueForPriority(const QString &word)
{
    const QString lower = word.toLower();
    if (lower == QLatin1String("idle"))
        return 19;
    if (lower == QLatin1String("normal"))
        return 0;
    if (lower == QLatin1String("high"))
        return -10;
    if (lower == QLatin1String("realtime"))
        return -20;
    return std::nullopt;
}

bool SetProcessPriority(const QString &word)
{
    const auto nice = niceValueForPriority(word);
    if (!nice)
        return false;
    return setpriority(PRIO_PROCESS, 0, *nice) == 0;
}

} // namespace tavrix
