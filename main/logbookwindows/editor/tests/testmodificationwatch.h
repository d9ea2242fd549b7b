#pragma once

#include "main/logbookwindows/editor/bulkmodification.h"

#include <functional>

namespace velorin::testing {

// A run's watch as a test sets it; an empty one lets the run go on.
struct TestModificationWatch final : ModificationWatch
{
    struct
    {
        std::function<void(const ModificationRun &run, int done)> chunkDone;
    } on;
    void chunkDone(const ModificationRun &run, int done) override
    {
        if (on.chunkDone)
            on.chunkDone(run, done);
    }
};

} // namespace velorin::testing
