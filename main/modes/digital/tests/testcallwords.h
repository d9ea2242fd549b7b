#pragma once

#include "main/modes/digital/receivepane.h"

#include <functional>

namespace velorin::testing {

// The receive pane's word tests as a test answers them; unset, no call.
struct TestCallWords final : modes::ReceivePane::CallWords
{
    struct
    {
        std::function<bool(const QString &word)> isCallSign;
        std::function<bool(const QString &call)> isWorkedBefore;
    } on;
    bool isCallSign(const QString &word) override { return on.isCallSign && on.isCallSign(word); }
    bool isWorkedBefore(const QString &call) override
    {
        return on.isWorkedBefore && on.isWorkedBefore(call);
    }
};

} // namespace velorin::testing
