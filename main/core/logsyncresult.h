#pragma once

namespace velorin {

// What a log sync hands its caller in place of the number of contacts the
// site answered with (0 or more).
inline constexpr int LogSyncNoAnswer = -1;  // nothing readable came from the site
inline constexpr int LogSyncNotStored = -2; // the logbook could not take the answer
} // namespace velorin
