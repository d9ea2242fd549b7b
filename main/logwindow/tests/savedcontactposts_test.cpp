/*
 * Fills a temporary logbook with two contacts and checks the social post built for each, then for
 * an id the log does not hold.
 */
#include "logbookfile.h"
#include "main/core/globals.h"
#include "main/logwindow/savedcontactposts.h"

#include <gtest/gtest.h>

namespace velorin::testing {
namespace {

TEST(SavedContactPosts, SocialPostOfAStoredContact)
{
    TempFolder tmp;
    Globals g;
    g.Log.setPath(LogbookWith(
        tmp, QStringLiteral(
                 "INSERT INTO MainLog (id, log_name, call, time_start, rx_frequency, tx_frequency, "
                 "mode) VALUES (1, 'Main', 'DL1ABC', '2026-01-01T10:00:00Z', 1402500, 1403000, "
                 "'CW'), (2, 'Main', 'G3XYZ', '2026-01-01T10:05:00Z', 702500, NULL, 'SSB')")));
    ASSERT_FALSE(g.Log.path().isEmpty());
    g.MyCall = QStringLiteral("K1ABC");
    g.StationSiteHost = QStringLiteral("live.example.org");
    // The post shows the receive frequency, 1402500 / 100 = 14025.00, and QSX as transmit minus
    // receive, (1403000 - 1402500) / 100 = 5.00; the link ends in MyCall in lower case.
    EXPECT_EQ(SavedContactSocialPost(g, 1, QStringLiteral("DL1ABC")),
              QStringLiteral("K1ABC logged DL1ABC on 14025.00 QSX 5.00 CW #DX "
                             "https://live.example.org/k1abc"));
    // Contact 2 has a NULL tx_frequency, so no QSX part may appear.
    const std::optional<QString> simplex = SavedContactSocialPost(g, 2, QStringLiteral("G3XYZ"));
    ASSERT_TRUE(simplex);
    EXPECT_FALSE(simplex->contains(QLatin1String("QSX")));
    EXPECT_TRUE(simplex->contains(QLatin1String(" SSB #DX ")));
    // No row has id 3: the result is nullopt, not an empty text.
    EXPECT_EQ(SavedContactSocialPost(g, 3, QStringLiteral("JA1XYZ")), std::nullopt);
}

} // namespace
} // namespace velorin::testing
