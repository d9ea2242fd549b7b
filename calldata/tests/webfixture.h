#pragma once

#include "calldata/lookup/pellumcontrol.h"
#include "controlfixture.h"
#include "serviceserver.h"

#include <QFile>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace velorin::calldata::testing {

// A control whose every service host is a local stand-in server.
class WebServiceTest : public ControlTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    QString readLog(const QString &name) const;
    // Looks the call up through LookupLater and lets the test's event loop
    // run until the answer is in: the getters then answer for it.
    void lookUp(const QString &call, bool skipBiography = true);

    // Asks through one of the control's ...Later calls and lets the test's
    // event loop run until its answer is in.
    template <typename Answer>
    static Answer awaitAnswer(const std::function<void(std::function<void(Answer)>)> &ask)
    {
        std::optional<Answer> answer;
        ask([&answer](Answer a) { answer = std::move(a); });
        EXPECT_TRUE(QTest::qWaitFor([&answer] { return answer.has_value(); }, 20000));
        return answer.value_or(Answer{});
    }

    std::unique_ptr<ServiceServer> server;
    std::unique_ptr<PellumControl> control;
};

} // namespace velorin::calldata::testing
