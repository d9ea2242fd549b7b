#pragma once

#include <QThreadPool>

namespace velorin::testing {

// A death test forks, and the child keeps none of the parent's threads; Qt's
// global pool (the raster painter splits large fills over it) would still
// count its idle ones there and wait forever for work handed to a thread
// that is gone. Emptied first, the child's pool starts threads of its own.
inline void EmptyThreadPoolBeforeFork()
{
    QThreadPool::globalInstance()->waitForDone();
}

} // namespace velorin::testing
