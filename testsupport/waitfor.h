#pragma once

// Waits for a value a test cannot have at once (a socket, a timer, the next
// tick). QtTest's QTRY_ checks record nothing outside QTest::qExec, so a wait
// here always ends in a GoogleTest result.
#include <QTest>
#include <gtest/gtest.h>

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

} // namespace velorin::testing
