/*
 * Feeds byte sequences to a ReplyFramer and checks which whole replies come out and what stays
 * buffered. Bytes go in through append(), which reports whether they were kept, dropped or
 * overflowed; next() then hands out one framed reply at a time. The setup differs by kind of
 * radio: text ended by a terminator, replies of a fixed length, and CI-V frames picked out by
 * address.
 */
#include <gtest/gtest.h>

#include <QList>

#include "rigserver/cat/replyframer.h"
#include "rigserver/tests/hexbytes.h"

using tavrix::cat::ReplyFramer;
using tavrix::testing::hx;

namespace {

// Calls next() until it returns an empty optional, so the result holds what is ready now. Framed
// bytes leave the framer, hence the reference; an unfinished tail stays for the next append().
QList<QByteArray> drain(ReplyFramer &f)
{
    QList<QByteArray> out;
    while (auto r = f.next())
        out << r->bytes;
    return out;
}

ReplyFramer textFramer(const QByteArray &terminator)
{
    ReplyFramer f;
    f.setTerminator(terminator);
    return f;
}

// The address is the radio's own, the fourth byte of a frame it sends. Text lines are off because
// a CI-V frame is binary.
ReplyFramer civFramer(quint8 address)
{
    ReplyFramer f;
    f.setTerminator(hx("FD"));
    f.setCivAddress(address);
    f.setTextLines(false);
    return f;
}

} // namespace

TEST(ReplyFramer, AReplyInThreePiecesComesOutOnce)
{
    ReplyFramer f = textFramer(";");
    f.append("FA000");
    EXPECT_TRUE(drain(f).isEmpty());
    f.append("1402500");
    EXPECT_TRUE(drain(f).isEmpty());
    f.append("0;");
    EXPECT_EQ(drain(f), QList<QByteArray>{"FA00014025000;"});
    EXPECT_TRUE(f.pending().isEmpty());
}

TEST(ReplyFramer, SeveralRepliesInOneReadComeOutInOrder)
{
    ReplyFramer f = textFramer(";");
    f.append("FA00014025000;FB00014030000;MD");
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(drain(f), (QList<QByteArray>{"FA00014025000;", "FB00014030000;"}));
    EXPECT_EQ(f.pending(), QByteArray("MD"));
}

TEST(ReplyFramer, LineEndsBeforeATextReplyAreDropped)
{
    ReplyFramer f = textFramer("\r");
    // The terminator itself leads here: without the dropping, a bare "\r" would come out as a
    // reply.
    f.append("\r\n@AF14025000\r");
    EXPECT_EQ(drain(f), QList<QByteArray>{"@AF14025000\r"});
    // The second half of a CR LF pair can arrive after its reply was framed; it must not become
    // the first byte of "@S20\r".
    f.append("\n");
    f.append("@S20\r");
    EXPECT_EQ(drain(f), QList<QByteArray>{"@S20\r"});
}

TEST(ReplyFramer, FixedLengthKeepsItsLengthAndWaitsForTheRest)
{
    ReplyFramer f;
    f.setTextLines(false);
    f.setExpectedLength(5);
    f.append(hx("01 02 03"));
    EXPECT_TRUE(drain(f).isEmpty());
    f.append(hx("04 05 06 07"));
    // The surplus 06 07 goes away with this reply. Were it kept, the next five bytes would read 06
    // 07 0A 0D 00.
    EXPECT_EQ(drain(f), QList<QByteArray>{hx("01 02 03 04 05")});
    // A binary reply may begin with a line-feed byte.
    f.append(hx("0A 0D 00 00 00"));
    EXPECT_EQ(drain(f), QList<QByteArray>{hx("0A 0D 00 00 00")});
}

// A rig that acknowledges ("OK") where a fixed-length reply was due: the
// short text is dropped, the next whole reply is framed as usual.
TEST(ReplyFramer, AShortFixedLengthReplyEndsWithOk)
{
    ReplyFramer f;
    f.setExpectedLength(8);
    EXPECT_EQ(f.append("FA14"), ReplyFramer::Intake::Kept);
    // Four bytes and three make seven, still short of eight, and the text ends in OK, so the whole
    // buffer is dropped.
    EXPECT_EQ(f.append("OK\r"), ReplyFramer::Intake::ShortDropped);
    EXPECT_TRUE(f.pending().isEmpty());
    EXPECT_TRUE(drain(f).isEmpty());
    EXPECT_EQ(f.append("FA140250"), ReplyFramer::Intake::Kept);
    EXPECT_EQ(drain(f), QList<QByteArray>{"FA140250"});
    // A whole reply that holds "OK" is a reply.
    EXPECT_EQ(f.append("OKAYOKAY"), ReplyFramer::Intake::Kept);
    EXPECT_EQ(drain(f), QList<QByteArray>{"OKAYOKAY"});
}

TEST(ReplyFramer, CivEchoIsDroppedAndTheRigsFrameKept)
{
    ReplyFramer f = civFramer(0x94);
    // The computer's own query, to 94 from E0, as it comes back on a shared bus line.
    f.append(hx("FE FE 94 E0 03 FD"));
    EXPECT_TRUE(drain(f).isEmpty());
    f.append(hx("FE FE E0 94 03 00 50 02 14 00"));
    EXPECT_TRUE(drain(f).isEmpty());
    f.append(hx("FD"));
    EXPECT_EQ(drain(f), QList<QByteArray>{hx("FE FE E0 94 03 00 50 02 14 00 FD")});
}

TEST(ReplyFramer, CivWithoutEchoAndAfterGarbage)
{
    ReplyFramer f = civFramer(0x94);
    // The lone FE before 00 is no preamble; framing starts at the first FE FE pair.
    f.append(hx("13 37 FE 00 FE FE E0 94 FB FD"));
    EXPECT_EQ(drain(f), QList<QByteArray>{hx("FE FE E0 94 FB FD")});
    // Three preamble bytes.
    f.append(hx("FE FE FE E0 94 FB FD"));
    EXPECT_EQ(drain(f), QList<QByteArray>{hx("FE FE E0 94 FB FD")});
}

TEST(ReplyFramer, CivFramesOfOthersAndCollisions)
{
    ReplyFramer f = civFramer(0x94);
    // Another radio answering, and a frame to another controller.
    f.append(hx("FE FE E0 5C 03 00 50 02 14 00 FD FE FE 5C 94 FB FD"));
    EXPECT_TRUE(drain(f).isEmpty());
    f.append(hx("FE FE FC FC FC FD"));
    // Taken with next() because drain() keeps the bytes and loses the collision flag.
    auto r = f.next();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->collision);
    // A frame cut short by a new preamble gives way to the whole one.
    f.append(hx("FE FE E0 94 03 00 FE FE E0 94 FB FD"));
    EXPECT_EQ(drain(f), QList<QByteArray>{hx("FE FE E0 94 FB FD")});
}

TEST(ReplyFramer, NoiseWithoutAnEndIsBounded)
{
    ReplyFramer f = textFramer(";");
    QByteArray noise(ReplyFramer::MaxPending + 10, 'x');
    EXPECT_EQ(f.append(noise), ReplyFramer::Intake::Overflowed);
    EXPECT_TRUE(f.pending().isEmpty());
    ReplyFramer c = civFramer(0x94);
    c.append(noise);
    EXPECT_TRUE(drain(c).isEmpty());
    // The noise holds no FE, so a CI-V framer may keep one byte of it at most.
    EXPECT_LE(c.pending().size(), 1);
}
