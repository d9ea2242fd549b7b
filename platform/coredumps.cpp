#include "platform/coredumps.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace velorin::platform {

bool SwitchOffCoreDumps()
{
    const rlimit none{0, 0};
    const bool limited = ::setrlimit(RLIMIT_CORE, &none) == 0;
    // Also keeps a crash handler (systemd-coredump, apport) from taking one.
    const bool undumpable = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    return limited && undumpable;
}

} // namespace velorin::platform
