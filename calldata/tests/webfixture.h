#pragma once

#include "calldata/lookup/pellumcontrol.h"
#include "controlfixture.h"
#include "serviceserver.h"

#include <QFile>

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

    std::unique_ptr<ServiceServer> server;
    std::unique_ptr<PellumControl> control;
};

} // namespace velorin::calldata::testing
