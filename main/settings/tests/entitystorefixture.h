#pragma once

#include "calldata/entity/bandplantables.h"
#include "main/settings/entitystore.h"
#include "main/settings/tests/fixture.h"
#include "testsupport/tempfolder.h"

#include <gtest/gtest.h>

namespace velorin::settings::testing {

// The small band plan open in the entity store and, beside it, in the
// resolver the call look-ups use.
class EntityStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = SmallBandPlan(dir);
        ASSERT_TRUE(store.open(path));
        ASSERT_TRUE(resolver.open(path));
    }
    // The entity the resolver gives a key now, 0 when none.
    int resolved(const char *key)
    {
        resolver.refresh();
        const velorin::calldata::PrefixLink *l = resolver.findLink(QString::fromLatin1(key));
        return l ? l->entityId : 0;
    }
    QStringList rows(const char *sql) { return Rows(path, QLatin1String(sql)); }

    velorin::testing::TempFolder dir;
    QString path;
    EntityStore store;
    velorin::calldata::BandPlanTables resolver;
};

} // namespace velorin::settings::testing
