#pragma once

// Waits for a value a test cannot have at once (a socket, a timer, the next
// tick). QtTest's QTRY_ checks record nothing outside QTest::qExec, so a wait
// here always ends in a GoogleTest result.
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace velorin::testing {

// Runs the event loop until value() == expected, for at most timeoutMs; a
// failure names the last value seen.
template <typename Read, typename Expected>
::testing::AssertionResult WaitForEqual(Read value, const Expected &expected, int timeoutMs = 5000)
{
    auto seen = value();
    if (QTest::qWaitFor([&] { return (seen = value()) == expected; }, timeoutMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "still " << ::testing::PrintToString(seen) << " after " << timeoutMs
           << " ms, waiting for " << ::testing::PrintToString(expected);
}

// A fence for a check that something did NOT happen: returns once every
// event already posted to this thread's loop (queued calls, zero-time
// timers) has run, since markers posted now run after them.
inline bool DrainPostedEvents(int timeoutMs = 10000)
{
    auto ran = std::make_shared<int>(0);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [ran] { ++*ran; }, Qt::QueuedConnection);
    QTimer::singleShot(0, QCoreApplication::instance(), [ran] { ++*ran; });
    return QTest::qWaitFor([&] { return *ran == 2; }, timeoutMs);
}

} // namespace velorin::testing
