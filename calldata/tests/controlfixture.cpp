/*
 * Gives each test its own temporary documents folder with a fresh band plan and LoTW list. The
 * shared lookup state is reset both before and after, so nothing one test sets reaches the next.
 */
#include "controlfixture.h"

#include "calldata/lookup/pellumshared.h"

namespace velorin::calldata::testing {

void ControlTest::SetUp()
{
    ResetPellumShared();
    tmp.makeFolder(QStringLiteral("Quorvane/Velorin/Databases"));
    tmp.makeFolder(QStringLiteral("Quorvane/Velorin/Logs"));
    // SQLite creates a missing file but not its folder, so Databases must exist before this.
    db = std::make_unique<FixtureDatabase>(bandPlanPath());
    FixtureDatabase::createLoTWUsers(velorinFolder() + QStringLiteral("/Databases/LoTWUsers.db"));
}

void ControlTest::TearDown()
{
    db.reset();
    ResetPellumShared();
}

QString ControlTest::velorinFolder() const
{
    return tmp.file(QStringLiteral("Quorvane/Velorin"));
}

QString ControlTest::bandPlanPath() const
{
    return velorinFolder() + QStringLiteral("/Databases/BandPlan.db");
}

PellumEnvironment ControlTest::environment() const
{
    return {tmp.path(), tmp.file(QStringLiteral("program"))};
}

std::unique_ptr<PellumControl> ControlTest::makeControl() const
{
    return std::make_unique<PellumControl>(environment());
}

} // namespace velorin::calldata::testing
