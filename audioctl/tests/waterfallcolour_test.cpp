#include "audioctl/waterfallcolour.h"

#include <gtest/gtest.h>

using velorin::audio::WaterfallColour;

TEST(WaterfallColour, FollowsTheScale)
{
    struct Case
    {
        int v;
        QRgb colour;
    };
    const Case cases[] = {
        {-5, 0},
        {0, 0},
        {10, 0},
        {11, qRgb(0, 0, 128)},
        {15, qRgb(0, 0, 128)},
        {16, qRgb(0, 0, 255)},
        {31, qRgb(0, 0, 255)},
        {32, qRgb(0, 255, 0)},
        {63, qRgb(0, 255, 0)},
        {64, qRgb(255, 255, 0)},
        {127, qRgb(255, 255, 0)},
        {128, qRgb(255, 128, 0)},
        {255, qRgb(255, 128, 0)},
        {256, qRgb(255, 0, 0)},
        {1000000, qRgb(255, 0, 0)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WaterfallColour(c.v), c.colour) << "v = " << c.v;
}
