/*
 * Checks folder lookup by number: a known one gives a path, an unknown one an empty optional.
 */
#include "main/core/shellfolders.h"

#include <gtest/gtest.h>

using namespace velorin;

TEST(GetSpecialFolderPath, KnownAndUnknownNumbers)
{
    EXPECT_TRUE(GetSpecialFolderPath(SpecialFolderLocalAppData).has_value());
    EXPECT_FALSE(GetSpecialFolderPath(9999).has_value());
    EXPECT_EQ(SpecialFolderError::text(), QStringLiteral("The folder path could not be detected"));
}
