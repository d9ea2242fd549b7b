#pragma once

#include "calldata/lookup/pellumcontrol.h"
#include "fixturedb.h"
#include "testsupport/tempfolder.h"

#include <gtest/gtest.h>
#include <memory>

namespace velorin::calldata::testing {

// A documents folder holding Quorvane/Velorin with its Databases and Logs
// folders, a band-plan database and a LoTW users list.
class ControlTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString velorinFolder() const;
    QString bandPlanPath() const;
    PellumEnvironment environment() const;
    std::unique_ptr<PellumControl> makeControl() const;

    velorin::testing::TempFolder tmp;
    std::unique_ptr<FixtureDatabase> db;
};

} // namespace velorin::calldata::testing
