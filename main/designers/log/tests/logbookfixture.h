#pragma once

#include "main/core/globals.h"
#include "main/logbook/logbookschema.h"
#include "testsupport/tempfolder.h"

#include <gtest/gtest.h>

namespace velorin::designers::log::testing {

// A fresh empty logbook in a temporary data folder, "Main" the current log,
// listed in the third order.
class LogbookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitGlobals(g);
        g.DataPath = dir.path();
        g.Log.setPath(dir.file(QStringLiteral("Logbook.db")));
        ASSERT_TRUE(CreateEmptyLogbook(g.Log.path()));
        g.Log.setLogName(QStringLiteral("Main"));
        g.Reports.setLogOrder(3);
    }

    velorin::testing::TempFolder dir;
    Globals g;
};

} // namespace velorin::designers::log::testing
