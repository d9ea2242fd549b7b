/*
 * Holds the futures of running passes and drops ended ones at each addition; stops are requested
 * before the waits, which shortens them.
 */
#include "main/app/backgroundpasses.h"

namespace velorin {

BackgroundPasses::~BackgroundPasses()
{
    m_stop.request_stop();
    for (QFuture<void> &pass : m_running)
        pass.waitForFinished();
}

void BackgroundPasses::keepPass(QFuture<void> pass)
{
    m_running.removeIf([](const QFuture<void> &f) { return f.isFinished(); });
    m_running << std::move(pass);
}

} // namespace velorin
