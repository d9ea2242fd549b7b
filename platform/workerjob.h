#pragma once

#include <atomic>
#include <memory>
#include <mutex>

namespace velorin::platform {

// Lets go of the job a worker thread runs for its owner: the worker is told
// to stop by `stop`, and with the owner cleared under the job's lock nothing
// of the job reaches the owner any more. Nothing for no job.
template <typename Job> void LeaveJob(const std::shared_ptr<Job> &job, std::atomic<bool> Job::*stop)
{
    if (!job)
        return;
    (*job).*stop = true;
    std::lock_guard lock(job->mutex);
    job->owner = nullptr;
}

} // namespace velorin::platform
