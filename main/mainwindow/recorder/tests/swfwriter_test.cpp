/*
 * Makes one second of tone, has the platform's converter turn it into an MP3 through files in a
 * temporary folder, and checks what ReadMp3 and SwfFromMp3 make of the bytes. A second test feeds
 * input that holds no MP3 frames and expects empty results.
 */
#include "main/mainwindow/recorder/swfwriter.h"
#include "platform/audioconverter.h"
#include "testsupport/tempfolder.h"

#include <QSignalSpy>
#include <QTest>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

using namespace velorin::recorder;
using velorin::testing::TempFolder;

namespace {

// One second of a 440 Hz tone as the recorder writes it.
QByteArray Tone()
{
    QByteArray pcm;
    for (int i = 0; i < 22050; ++i) {
        const qint16 le = qToLittleEndian(qint16(8000 * std::sin(2 * M_PI * 440 * i / 22050.0)));
        pcm.append(reinterpret_cast<const char *>(&le), 2);
    }
    return pcm;
}

QByteArray EncodedTone()
{
    TempFolder t;
    t.writeFile(QStringLiteral("in.raw"), Tone());
    velorin::platform::AudioConverter lame;
    // The spy is attached before the start, so no progress signal is missed.
    QSignalSpy progress(&lame, &velorin::platform::AudioConverter::progress);
    if (!lame.start(t.file(QStringLiteral("in.raw")), t.file(QStringLiteral("out.mp3")),
                    QStringLiteral("W1AW")))
        return {};
    (void)QTest::qWaitFor(
        [&] { return !progress.isEmpty() && progress.constLast().at(0).toInt() >= 100; }, 30000);
    return t.readFile(QStringLiteral("out.mp3"));
}

} // namespace

TEST(SwfWriter, AnMp3ClipBecomesAFlashMovie)
{
    const QByteArray mp3 = EncodedTone();
    ASSERT_FALSE(mp3.isEmpty());
    const std::optional<Mp3Info> info = ReadMp3(mp3);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->sampleRate, 22050);
    EXPECT_EQ(info->channels, 1);
    // About one second of sound in whole frames of 576 samples.
    EXPECT_GE(info->sampleCount, 22050u);
    // 22050 samples need at least 39 frames (39 * 576 = 22464); the upper bound leaves room for
    // the frames an encoder adds as padding.
    EXPECT_LT(info->sampleCount, 22050u + 8 * 576u);

    const QByteArray swf = SwfFromMp3(mp3);
    ASSERT_GT(swf.size(), 8);
    EXPECT_EQ(swf.left(3), QByteArray("FWS"));
    EXPECT_EQ(quint8(swf.at(3)), 8);
    // The length field counts the whole movie, its own header included.
    EXPECT_EQ(qFromLittleEndian<quint32>(swf.constData() + 4), quint32(swf.size()));
    // The sound's frames are inside, whole.
    EXPECT_TRUE(swf.contains(info->frames));
    // A tag's code sits above six length bits: ShowFrame is 1 << 6, or 0x0040, low byte first. The
    // explicit 4 keeps the zero bytes, which would end a plain C string.
    EXPECT_TRUE(swf.endsWith(QByteArray("\x40\x00\x00\x00", 4))); // ShowFrame, End
}

TEST(SwfWriter, NoFramesNoMovie)
{
    // A ten-byte ID3 header announcing two bytes, then those two: a tag with no sound behind it.
    // The literal is split so that "ab" is not read as more hex digits of \x02.
    EXPECT_TRUE(SwfFromMp3(QByteArray("ID3\x03\x00\x00\x00\x00\x00\x02" "ab", 12)).isEmpty());
    EXPECT_TRUE(SwfFromMp3(QByteArray(5000, '\x01')).isEmpty());
    EXPECT_FALSE(ReadMp3(QByteArray()));
}
