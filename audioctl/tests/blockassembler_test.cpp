/*
 * Feeds one byte stream in slices of several sizes and expects the same whole blocks each time.
 */
#include "audioctl/blockassembler.h"

#include <gtest/gtest.h>
#include <numeric>

using velorin::audio::BlockAssembler;

TEST(BlockAssembler, MakesWholeBlocksFromAnySlicing)
{
    constexpr int Frames = 8;
    // Three blocks of 16 samples plus 6 left over, 108 bytes; the remainder must not produce a
    // fourth block.
    std::vector<qint16> stream(2 * Frames * 3 + 6);
    std::iota(stream.begin(), stream.end(), qint16(0));
    const char *bytes = reinterpret_cast<const char *>(stream.data());
    const qint64 total = qint64(stream.size() * sizeof(qint16));

    // Slices of 1 and 3 bytes split samples, 32 is exactly one block and 50 straddles a boundary.
    for (const qint64 slice : {qint64(1), qint64(3), qint64(32), qint64(50), total}) {
        BlockAssembler assembler(Frames);
        std::vector<qint16> seen;
        int blocks = 0;
        for (qint64 at = 0; at < total; at += slice) {
            assembler.feed(bytes + at, std::min(slice, total - at), [&](const qint16 *f, int n) {
                ASSERT_EQ(n, Frames);
                seen.insert(seen.end(), f, f + 2 * n);
                ++blocks;
            });
        }
        EXPECT_EQ(blocks, 3) << "slice " << slice;
        EXPECT_TRUE(std::equal(seen.begin(), seen.end(), stream.begin())) << "slice " << slice;
    }
}
