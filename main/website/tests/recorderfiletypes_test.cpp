#include "main/website/pagerecorder.h"
#include "main/website/tests/testsoundcards.h"
#include "testsupport/tempfolder.h"
#include "testsupport/tonesource.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <vector>
extern "C" {
#include <libavformat/avformat.h>
}

// A program of its own: FFmpeg's libraries, read back here, stay out of
// the other test programs as they stay out of the program.
using namespace velorin::website;
using velorin::testing::TempFolder;
using velorin::testing::ToneSource;

// Every file type of the page records the tone into a file of that type,
// read back by libsndfile or FFmpeg.
TEST(RecorderFileTypes, EachTypeRecordsTheToneIntoItsFile)
{
    TempFolder home;
    QPointer<ToneSource> tone;
    const auto toneFor = [&](int ms) {
        return QTest::qWaitFor([&] { return tone && tone->produced() >= 22050LL * ms / 1000; },
                               30000);
    };
    struct Case
    {
        const char *type;
        int major; // libsndfile's container
        int channels;
    } cases[] = {
        {"AU", SF_FORMAT_AU, 2},   {"AIFF", SF_FORMAT_AIFF, 2}, {"FLAC", SF_FORMAT_FLAC, 2},
        {"OGG", SF_FORMAT_OGG, 2}, {"VOX", SF_FORMAT_RAW, 1},
    };
    tests::TestSoundCards sound;
    sound.on.soundCards = [] {
        return QList<AudioInput>{{QStringLiteral("tone.mono"), QStringLiteral("Tone card")}};
    };
    sound.on.openSoundCard = [&](int, QObject *owner, QString *) -> QIODevice * {
        tone = new ToneSource(owner);
        return tone.data();
    };
    PageRecorder rec(sound);
    QDir().mkpath(home.file(QStringLiteral("audio")));
    // Its one format, stereo at 11025 Hz, 400 ms of the tone.
    const auto recordTone = [&](const QString &type, const QString &path) {
        ASSERT_TRUE(rec.selectFileType(int(RecorderFileTypes().indexOf(type))));
        ASSERT_EQ(rec.formatCount(), 1);
        ASSERT_TRUE(rec.selectFormat(0));
        rec.setOutputFile(path);
        ASSERT_EQ(rec.start(2, 11025), QString());
        ASSERT_TRUE(toneFor(400));
        ASSERT_EQ(rec.stop(), QString());
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        const QString path = home.file(QStringLiteral("audio/rec.") + QLatin1String(c.type));
        ASSERT_NO_FATAL_FAILURE(recordTone(QLatin1String(c.type), path));
        SF_INFO info{};
        if (c.major == SF_FORMAT_RAW) { // headerless: the reader is told the format
            info.samplerate = 11025;
            info.channels = 1;
            info.format = SF_FORMAT_RAW | SF_FORMAT_VOX_ADPCM;
        }
        SNDFILE *f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
        ASSERT_TRUE(f) << sf_strerror(nullptr);
        EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, c.major);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.samplerate, 11025);
        std::vector<short> samples(size_t(info.channels) * 11025);
        const sf_count_t read = sf_readf_short(f, samples.data(), 11025);
        sf_close(f);
        EXPECT_GT(read, 2000);
        short peak = 0;
        for (sf_count_t i = 0; i < read * info.channels; ++i)
            peak = std::max<short>(peak, short(std::abs(samples[size_t(i)])));
        EXPECT_GT(peak, 8000);
    }
    // WMA and MP4 through FFmpeg, read back by FFmpeg.
    const struct
    {
        const char *type, *container;
        AVCodecID codec;
    } encoded[] = {{"WMA", "asf", AV_CODEC_ID_WMAV2}, {"MP4", "mp4", AV_CODEC_ID_AAC}};
    for (const auto &c : encoded) {
        SCOPED_TRACE(c.type);
        const QString path = home.file(QStringLiteral("audio/rec.") + QLatin1String(c.type));
        ASSERT_NO_FATAL_FAILURE(recordTone(QLatin1String(c.type), path));
        AVFormatContext *f = nullptr;
        ASSERT_EQ(avformat_open_input(&f, QFile::encodeName(path).constData(), nullptr, nullptr),
                  0);
        ASSERT_GE(avformat_find_stream_info(f, nullptr), 0);
        EXPECT_TRUE(QByteArray(f->iformat->name).contains(c.container)) << f->iformat->name;
        ASSERT_EQ(f->nb_streams, 1u);
        const AVCodecParameters *p = f->streams[0]->codecpar;
        EXPECT_EQ(p->codec_id, c.codec);
        EXPECT_EQ(p->ch_layout.nb_channels, 2);
        EXPECT_EQ(p->sample_rate, 11025);
        EXPECT_GT(f->duration, AV_TIME_BASE / 5); // at least 0.2 s of the tone
        avformat_close_input(&f);
    }
}
