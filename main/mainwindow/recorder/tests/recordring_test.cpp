#include "main/core/globals.h"
#include "main/mainwindow/recorder/clipconversion.h"
#include "main/mainwindow/recorder/recordring.h"
#include "main/mainwindow/recorder/tests/testclipports.h"

#include <QMediaPlayer>
#include <gtest/gtest.h>

using velorin::recorder::RecordRing;

namespace {
QByteArray Block(int n, char fill)
{
    return QByteArray(n, fill);
}
} // namespace

TEST(RecordRing, WrapsAfter1293BlocksAndOverwritesFromTheStart)
{
    RecordRing ring;
    ring.reset();
    ring.addBlock({}); // an empty block changes nothing
    EXPECT_EQ(ring.blockCount(), 0);
    for (int i = 0; i < RecordRing::kBlockSlots; ++i)
        ring.addBlock(Block(2048, char('a' + i % 20)));
    EXPECT_TRUE(ring.full());
    EXPECT_EQ(ring.blockCount(), 0);
    EXPECT_EQ(ring.position(), 1293 * 2048);
    ring.addBlock(Block(2048, 'Z')); // the 1294th lands at index 0
    EXPECT_EQ(ring.buffer().at(0), 'Z');
    EXPECT_EQ(ring.position(), 2048);
    // Unwrapped: the oldest byte first, the newest block last.
    const QByteArray out = ring.unwrapped();
    ASSERT_EQ(out.size(), RecordRing::kBufferBytes);
    EXPECT_EQ(out.at(0), ring.buffer().at(2048));
    // The buffer's odd length shifts the newest block by the one byte
    // that keeps the samples' parity.
    EXPECT_EQ(out.right(2048).left(2047), QByteArray(2047, 'Z'));
}

TEST(RecordRing, UnwrappingKeepsTheSampleParity)
{
    QByteArray pattern(1001, '\0');
    for (int i = 0; i < pattern.size(); ++i)
        pattern[i] = char(i % 100);
    for (const int blocks : {2, 3}) {
        RecordRing ring;
        ring.reset();
        for (int i = 0; i < blocks; ++i)
            ring.addBlock(pattern);
        const QByteArray out = ring.unwrapped();
        const qsizetype wrap = RecordRing::kBufferBytes - ring.position();
        // The wrap restarts at the index of the same parity as where it stands.
        EXPECT_EQ(out.at(wrap), ring.buffer().at(wrap % 2)) << blocks;
        EXPECT_EQ(out.at(wrap + 1), ring.buffer().at(wrap % 2 + 1)) << blocks;
        EXPECT_EQ(out.at(0), ring.buffer().at(ring.position()));
    }
}

TEST(RecordRing, BlocksTooBigForTheBufferAreCutButStillCounted)
{
    RecordRing ring;
    ring.reset();
    for (int i = 0; i < RecordRing::kBlockSlots; ++i)
        ring.addBlock(Block(4096, 'q'));
    EXPECT_TRUE(ring.full());
    EXPECT_EQ(ring.buffer().size(), RecordRing::kBufferBytes);
    RecordRing failed;
    failed.clear();
    failed.addBlock(Block(10, 'q')); // a failed start keeps a one-byte buffer
    EXPECT_EQ(failed.buffer().size(), 1);
}

// No player to be had (the media back end's plug-ins missing): said, not a
// crash, and the clip settings are as after any play.
TEST(ClipPlayer, WithoutAPlayerTheOperatorIsTold)
{
    velorin::Globals g;
    QStringList told;
    auto host = std::make_unique<velorin::testing::TestClipPlayerHost>();
    host->on.inform = [&](const QString &text) { told << text; };
    velorin::recorder::ClipPlayer player(g, std::move(host), QStringLiteral("/nowhere"));
    player.PlayClipAlternate();
    ASSERT_EQ(told.size(), 1);
    EXPECT_FALSE(told.first().isEmpty());
    EXPECT_TRUE(g.Clips.playedAlternate());
    player.StopPlayback();
    EXPECT_FALSE(g.Clips.playedAlternate());
}
