#pragma once

#include <QString>
#include <optional>

namespace tavrix {

// The nice value standing in for a process priority class: "idle",
// "normal", "high" and "realtime" in any letter case; nothing for other words.
std::optional<int> niceValueForPriority(const QString &word);

// Applies the priority class to this process; false when the system refused
// (raising priority needs the right to do so) or the word names no class.
bool SetProcessPriority(const QString &word);

} // namespace tavrix
