#include "main/core/globals.h"
#include "main/mainwindow/recorder/clipconversion.h"
#include "main/mainwindow/recorder/cliprecorder.h"
#include "main/mainwindow/recorder/recordformat.h"
#include "main/mainwindow/recorder/swfwriter.h"
#include "main/mainwindow/recorder/tests/testclipports.h"
#include "platform/mediaplayback.h"
#include "testsupport/openfiles.h"
#include "testsupport/pcmsource.h"
#include "testsupport/tempfolder.h"
#include "testsupport/waitfor.h"

#include <QAudioDevice>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::recorder;
using velorin::testing::TempFolder;

namespace {

// 1024 samples of a 440 Hz tone at the card's rate, mono 16-bit.
QByteArray ToneBlock(int block)
{
    QByteArray pcm;
    for (int i = 0; i < 1024; ++i) {
        const int n = block * 1024 + i;
        const qint16 le =
            qToLittleEndian(qint16(8000 * std::sin(2 * M_PI * 440 * n / double(kInputRate))));
        pcm.append(reinterpret_cast<const char *>(&le), 2);
    }
    return pcm;
}

struct Recording
{
    TempFolder home;
    Globals g;
    ClipRecorder rec{g, home.makeFolder(QStringLiteral("audio")),
                     std::make_unique<velorin::testing::TestClipRecorderHost>()};
    velorin::testing::PcmSource *card = nullptr;
    QStringList told;

    Recording()
    {
        g.MyCall = QStringLiteral("W1AW");
        velorin::testing::TestHostOf(rec).on.openInput = [this](QObject *owner, QString *) {
            card = new velorin::testing::PcmSource(owner);
            return card;
        };
        QObject::connect(&rec, &ClipRecorder::inform, [this](const QString &t) { told << t; });
    }

    // `blocks` tone blocks through the card, then stop.
    void record(int blocks)
    {
        rec.StartRecorder();
        ASSERT_TRUE(rec.RecordingNow());
        for (int b = 0; b < blocks; ++b)
            card->push(ToneBlock(b));
        rec.StopRecorder();
    }

    QByteArray file(const QString &name) const
    {
        return home.readFile(QStringLiteral("audio/") + name);
    }
};

} // namespace

// temprec.mp3 in the format the recorder page chose: 11025 Hz stereo MP3 at
// the format's bit rate, as long as the tone, tagged with the station's call.
TEST(ClipRecorder, RecordsTemprecInTheChosenFormat)
{
    const struct
    {
        int formatIdx;
        int bitRate;
    } cases[] = {{0, 32}, {1, 48}, {2, 64}, {7, 32}, {-1, 32}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.formatIdx);
        Recording t;
        t.g.Recorder.chooseFormat(c.formatIdx);
        const int blocks = 108; // about five seconds
        t.record(blocks);
        EXPECT_TRUE(t.told.isEmpty());
        const QByteArray mp3 = t.file(QStringLiteral("temprec.mp3"));
        const std::optional<Mp3Info> info = ReadMp3(mp3);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->sampleRate, 11025);
        EXPECT_EQ(info->channels, 2);
        const double seconds = blocks * 1024.0 / kInputRate;
        // The encoder's delay and last frame add a little.
        EXPECT_GE(info->sampleCount / 11025.0, seconds);
        EXPECT_LT(info->sampleCount / 11025.0, seconds + 0.15);
        EXPECT_NEAR(info->frames.size() * 8 / seconds / 1000.0, c.bitRate, c.bitRate * 0.05);
        EXPECT_TRUE(mp3.contains("W1AW"));
        EXPECT_TRUE(mp3.contains("Vazod"));
        // The ring holds the same audio as stereo PCM at 11025 Hz: a
        // 2048-byte mono block became 512 frames of two equal channels.
        EXPECT_EQ(t.rec.ring().position(), blocks * 2048);
        const QByteArray ring = t.rec.ring().buffer();
        const auto *s = reinterpret_cast<const qint16 *>(ring.constData());
        bool same = true;
        for (int i = 0; i < 512; ++i)
            same = same && s[2 * i] == s[2 * i + 1];
        EXPECT_TRUE(same);
        EXPECT_NE(s[2 * 10], 0);
    }
}

// The card's reads come in any length of whole samples; the ring still holds the audio in
// order, one 2048-byte block per slot, as when every read is one block.
TEST(ClipRecorder, TheRingKeepsTheAudioInOrderWhateverTheReadsAre)
{
    const QList<QList<int>> cases = {{2048, 2048, 2048, 2048, 2048, 2048, 2048, 2048},
                                     {1000, 3096, 2048, 500, 3596, 6144},
                                     {16384},
                                     {2, 2046, 6, 14330}};
    QByteArray tone;
    for (int b = 0; b < 8; ++b)
        tone += ToneBlock(b);
    const QByteArray expected = FrameShaper(kInputRate, kRecordRate, 2).frames(tone);
    ASSERT_EQ(expected.size(), 8 * 2048);
    for (const QList<int> &reads : cases) {
        SCOPED_TRACE(reads.size());
        Recording t;
        t.rec.StartRecorder();
        ASSERT_TRUE(t.rec.RecordingNow());
        qsizetype at = 0;
        for (const int n : reads) {
            t.card->push(tone.mid(at, n));
            at += n;
        }
        ASSERT_EQ(at, tone.size());
        EXPECT_EQ(t.rec.ring().blockCount(), 8);
        EXPECT_EQ(t.rec.ring().position(), 8 * 2048);
        EXPECT_TRUE(t.rec.ring().buffer().startsWith(expected));
        t.rec.StopRecorder();
    }
}

// The recording replaces the last one only when it stops; a new clip-mode
// start drops the old one first.
TEST(ClipRecorder, TheFileAppearsWhenTheRecordingStops)
{
    Recording t;
    t.home.writeFile(QStringLiteral("audio/temprec.mp3"), "old");
    t.rec.StartRecorder();
    EXPECT_FALSE(QFile::exists(t.rec.recordingFile()));
    t.card->push(ToneBlock(0));
    EXPECT_FALSE(QFile::exists(t.rec.recordingFile()));
    t.rec.StopRecorder();
    EXPECT_TRUE(ReadMp3(t.file(QStringLiteral("temprec.mp3"))));
}

// The record level is set on the opened input; one it refuses ends the
// start with the operator's message: nothing records and the clock stays off.
TEST(ClipRecorder, ARefusedRecordLevelEndsTheStart)
{
    for (const bool taken : {true, false}) {
        SCOPED_TRACE(taken);
        Recording t;
        t.g.Recorder.setLevel(73);
        QList<int> asked;
        QPointer<QIODevice> levelled;
        velorin::testing::TestHostOf(t.rec).on.setLevel = [&](QIODevice &input, int percent) {
            EXPECT_EQ(&input, t.card);
            levelled = &input;
            asked << percent;
            return taken;
        };
        t.rec.StartRecorder();
        EXPECT_EQ(asked, QList<int>{73});
        EXPECT_EQ(t.rec.RecordingNow(), taken);
        EXPECT_EQ(t.rec.Timer2()->isActive(), taken);
        if (taken) {
            EXPECT_TRUE(t.told.isEmpty());
            continue;
        }
        EXPECT_EQ(t.told, QStringList{QStringLiteral(
                              "Velorin encountered an error setting the record level.\r\n\r\n"
                              "Please check your Soundcard in Live settings.")});
        // The refused input is dropped.
        EXPECT_TRUE(levelled.isNull());
        t.rec.StopRecorder();
        EXPECT_FALSE(QFile::exists(t.rec.recordingFile()));
        EXPECT_EQ(t.rec.ring().position(), 0);
    }
}

// The save tells its steps on the progress panel and gives the panel back
// what it showed once the upload question is answered; a save that ends
// before the question leaves the panel on its last step.
TEST(ClipConversion, TheSaveTellsItsStepsOnThePanel)
{
    const QString saving = QStringLiteral("Saving audio clip...");
    const QString converting = QStringLiteral("Converting audio clip...");
    const QString uploading = QStringLiteral("Uploading audio clip...");
    const QString before = QStringLiteral("Ready");
    const struct
    {
        const char *name;
        bool upload;
        bool recording; // else the recording file is missing for the editor
        bool yes;
        QString description;
        QStringList given;
    } cases[] = {
        {"upload off", false, true, true, QStringLiteral("c|d|e"), {saving, converting}},
        {"no clip", true, false, true, QStringLiteral("c|d|e"), {saving, converting}},
        {"not uploaded", true, true, false, {}, {saving, converting, before}},
        {"no description", true, true, true, {}, {saving, converting, before}},
        {"uploaded",
         true,
         true,
         true,
         QStringLiteral("c|d|e"),
         {saving, converting, uploading, before}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Recording t;
        auto panel = std::make_unique<velorin::testing::TestClipProgressPanel>(before);
        auto *shown = panel.get();
        ClipConversion conv(t.g, t.rec, std::make_unique<velorin::testing::TestClipDialogs>(),
                            std::move(panel));
        t.g.AudioUpload = c.upload;
        if (!c.recording) {
            t.g.UseExternalAudioEditor = 1;
            t.home.writeFile(QStringLiteral("editor"), "#!/bin/sh\n");
            t.g.ExternalAudioEditorPath = t.home.file(QStringLiteral("editor"));
        }
        auto &dialogs = velorin::testing::TestDialogsOf(conv);
        dialogs.on.askYes = [&](const QString &q) {
            // The upload is asked while the panel still says converting.
            EXPECT_EQ(shown->shown, converting);
            return q == QLatin1String("Upload to Live?") ? c.yes : true;
        };
        dialogs.on.askDescription = [&] { return c.description; };
        QStringList published;
        QObject::connect(&conv, &ClipConversion::saveAudioToWeb, [&](const QString &d) {
            EXPECT_EQ(shown->shown, uploading);
            published << d;
        });
        QObject::connect(&t.rec, &ClipRecorder::recordingChanged, [&](bool recording) {
            if (!recording)
                EXPECT_EQ(shown->shown, saving);
        });
        if (c.recording) {
            t.rec.StartRecorder();
            t.card->push(ToneBlock(0));
        }
        conv.SaveAndUploadClip();
        EXPECT_EQ(shown->given, c.given);
        EXPECT_EQ(published.size(), c.given.contains(uploading) ? 1 : 0);
    }
}

// The recording becomes the clip byte for byte; the Flash files alternate.
TEST(ClipConversion, TheRecordingIsTheClip)
{
    Recording t;
    ClipConversion conv(t.g, t.rec, std::make_unique<velorin::testing::TestClipDialogs>(),
                        std::make_unique<velorin::testing::TestClipProgressPanel>());
    QObject::connect(&conv, &ClipConversion::inform, [&](const QString &text) { t.told << text; });
    t.record(40);
    QList<int> results;
    EXPECT_EQ(conv.ConvertAudio([&](int r) { results << r; }), 1);
    EXPECT_EQ(results, QList<int>{1});
    EXPECT_EQ(t.file(QStringLiteral("output.mp3")), t.file(QStringLiteral("temprec.mp3")));
    EXPECT_EQ(t.file(QStringLiteral("output.swf")).left(3), QByteArray("FWS"));
    EXPECT_EQ(conv.ConvertAudio(), 1);
    EXPECT_FALSE(QFile::exists(conv.file(QStringLiteral("output.swf"))));
    EXPECT_TRUE(QFile::exists(conv.file(QStringLiteral("output1.swf"))));
    EXPECT_TRUE(t.told.isEmpty());

    // Auto-record pieces are copied only.
    t.g.Clips.startRecording(true);
    EXPECT_EQ(conv.ConvertAudio(), 1);
    EXPECT_TRUE(QFile::exists(conv.file(QStringLiteral("output1.swf"))));
    EXPECT_FALSE(QFile::exists(conv.file(QStringLiteral("output.swf"))));
}

// Without a recording there is no clip, and the operator hears why.
TEST(ClipConversion, NoRecordingNoClip)
{
    Recording t;
    ClipConversion conv(t.g, t.rec, std::make_unique<velorin::testing::TestClipDialogs>(),
                        std::make_unique<velorin::testing::TestClipProgressPanel>());
    QObject::connect(&conv, &ClipConversion::inform, [&](const QString &text) { t.told << text; });
    t.home.writeFile(QStringLiteral("audio/output.mp3"), "the last clip");
    QList<int> results;
    EXPECT_EQ(conv.ConvertAudio([&](int r) { results << r; }), 0);
    EXPECT_EQ(results, QList<int>{0});
    EXPECT_EQ(t.told.size(), 1);
    EXPECT_EQ(t.file(QStringLiteral("output.mp3")), QByteArray("the last clip"));
}

// With the outside editor: the recording is moved to the clip, the editor
// opens it, and the clip is final when the editor has ended.
TEST(ClipConversion, TheEditorGetsTheClip)
{
    Recording t;
    ClipConversion conv(t.g, t.rec, std::make_unique<velorin::testing::TestClipDialogs>(),
                        std::make_unique<velorin::testing::TestClipProgressPanel>());
    QObject::connect(&conv, &ClipConversion::inform, [&](const QString &text) { t.told << text; });
    t.g.UseExternalAudioEditor = 1;
    t.g.ExternalAudioEditorPath = t.home.file(QStringLiteral("no-editor"));
    t.record(10);
    EXPECT_EQ(conv.ConvertAudio(), 0);
    EXPECT_EQ(t.told, QStringList{QStringLiteral("External Audio Editor not found.")});

    t.home.writeFile(QStringLiteral("editor"), "#!/bin/sh\n");
    t.g.ExternalAudioEditorPath = t.home.file(QStringLiteral("editor"));
    const QByteArray recording = t.file(QStringLiteral("temprec.mp3"));
    QString line;
    std::function<void()> editorEnds;
    velorin::testing::TestDialogsOf(conv).on.runEditor = [&](const QString &l,
                                                             std::function<void()> finished) {
        line = l;
        editorEnds = std::move(finished);
    };
    QList<int> results;
    EXPECT_EQ(conv.ConvertAudio([&](int r) { results << r; }), 1);
    EXPECT_EQ(line, t.g.ExternalAudioEditorPath + QStringLiteral(" \"") +
                        conv.file(QStringLiteral("output.mp3")) + QLatin1Char('"'));
    EXPECT_FALSE(QFile::exists(t.rec.recordingFile()));
    EXPECT_EQ(t.file(QStringLiteral("output.mp3")), recording);
    EXPECT_TRUE(results.isEmpty());
    EXPECT_FALSE(QFile::exists(conv.file(QStringLiteral("output.swf"))));
    ASSERT_TRUE(editorEnds);
    editorEnds();
    EXPECT_EQ(results, QList<int>{1});
    EXPECT_TRUE(QFile::exists(conv.file(QStringLiteral("output.swf"))));

    // The recording was consumed.
    t.told.clear();
    EXPECT_EQ(conv.ConvertAudio(), 0);
    EXPECT_EQ(t.told, QStringList{QStringLiteral("Recording file not found.")});
}

// A stop-and-save whose clip cannot be made still remakes the Flash file
// from the clip there is, under the other name, and offers no upload.
TEST(ClipConversion, AFailedSaveStillRemakesTheFlashFile)
{
    const struct
    {
        const char *name;
        bool editor, editorThere, recording;
    } cases[] = {
        {"editor not found", true, false, true},
        {"recording not found", true, true, false},
        {"recording not copied", false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Recording t;
        ClipConversion conv(t.g, t.rec, std::make_unique<velorin::testing::TestClipDialogs>(),
                            std::make_unique<velorin::testing::TestClipProgressPanel>());
        QObject::connect(&conv, &ClipConversion::inform,
                         [&](const QString &text) { t.told << text; });
        t.g.AudioUpload = true;
        QStringList asked;
        velorin::testing::TestDialogsOf(conv).on.askYes = [&](const QString &q) {
            asked << q;
            return false;
        };
        t.record(40);
        ASSERT_EQ(conv.ConvertAudio(), 1);
        const QByteArray clip = t.file(QStringLiteral("output.mp3"));
        ASSERT_TRUE(QFile::exists(conv.file(QStringLiteral("output.swf"))));

        t.g.UseExternalAudioEditor = c.editor ? 1 : 0;
        t.home.writeFile(QStringLiteral("editor"), "#!/bin/sh\n");
        t.g.ExternalAudioEditorPath =
            t.home.file(c.editorThere ? QStringLiteral("editor") : QStringLiteral("no-editor"));
        if (!c.recording)
            ASSERT_TRUE(QFile::remove(t.rec.recordingFile()));
        conv.SaveAndUploadClip();
        EXPECT_EQ(t.told.size(), 1);
        EXPECT_TRUE(asked.isEmpty());
        EXPECT_EQ(t.file(QStringLiteral("output.mp3")), clip);
        EXPECT_FALSE(QFile::exists(conv.file(QStringLiteral("output.swf"))));
        EXPECT_EQ(t.file(QStringLiteral("output1.swf")).left(3), QByteArray("FWS"));
    }
}

// The player takes the clip, or the recording when there is no clip yet.
TEST(ClipPlayer, PlaysTheClipOrElseTheRecording)
{
    Recording t;
    QMediaPlayer player;
    auto host = std::make_unique<velorin::testing::TestClipPlayerHost>();
    host->on.player = [&] { return &player; };
    ClipPlayer clips(t.g, std::move(host), t.rec.audioFolder());
    t.record(5);
    clips.PlayClip();
    EXPECT_EQ(player.source(), QUrl::fromLocalFile(t.rec.recordingFile()));
    t.home.writeFile(QStringLiteral("audio/output.mp3"), t.file(QStringLiteral("temprec.mp3")));
    clips.PlayClip();
    EXPECT_EQ(player.source(), QUrl::fromLocalFile(t.rec.audioFolder() + "/output.mp3"));
    clips.StopPlayback();
}

// A clip saved anew under the same name is what the next playback plays,
// not the one the player had open before.
TEST(ClipPlayer, PlaysTheClipSavedSinceTheLastPlayback)
{
    if (!velorin::platform::MediaPlaybackProblem().isEmpty())
        GTEST_SKIP() << "no sound player on this desktop";
    Recording t;
    QMediaPlayer player;
    auto host = std::make_unique<velorin::testing::TestClipPlayerHost>();
    host->on.player = [&] { return &player; };
    ClipPlayer clips(t.g, std::move(host), t.rec.audioFolder());
    const QString clip =
        QFileInfo(t.rec.audioFolder() + QStringLiteral("/output.mp3")).absoluteFilePath();
    const QStringList saved{clip};
    const auto saveClip = [&](int blocks) {
        t.record(blocks);
        QFile::remove(clip);
        return QFile::copy(t.rec.recordingFile(), clip);
    };
    for (const bool alternate : {false, true, false}) {
        SCOPED_TRACE(alternate);
        ASSERT_TRUE(saveClip(alternate ? 20 : 5));
        alternate ? clips.PlayClipAlternate() : clips.PlayClip();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return velorin::testing::OpenFilesUnder(clip) == saved; }, 10000))
            << velorin::testing::OpenFilesUnder(clip).join(u',').toStdString();
        EXPECT_EQ(player.playbackRate(), alternate ? 0.5 : 1.0);
    }
    clips.StopPlayback();
}

// The frames of the recordings: the rate halved by pairs across blocks.
TEST(FrameShaper, HalvesAcrossBlocksAndCopiesChannels)
{
    const auto pcm = [](std::initializer_list<qint16> v) {
        QByteArray b;
        for (qint16 s : v) {
            const qint16 le = qToLittleEndian(s);
            b.append(reinterpret_cast<const char *>(&le), 2);
        }
        return b;
    };
    FrameShaper same(kInputRate, kInputRate, 1);
    EXPECT_EQ(same.frames(pcm({1, -2, 3})), pcm({1, -2, 3}));
    FrameShaper half(kInputRate, kRecordRate, 2);
    EXPECT_EQ(half.frames(pcm({10, 20, 30})), pcm({15, 15}));
    EXPECT_EQ(half.frames(pcm({-30, 7})), pcm({0, 0}));
    EXPECT_EQ(half.frames({}), QByteArray());
    EXPECT_EQ(FormatChannels(Mp3FormatNames().value(0)), 2);
    EXPECT_EQ(FormatChannels(QStringLiteral("Dialogic ADPCM, 11,025 Hz, 4 Bit, Mono")), 1);
    EXPECT_EQ(Mp3BitRate(3), 0);
}

// A card dropped while its source still feeds it: the source is stopped
// before its device goes (a desktop without audio inputs skips this).
TEST(OpenSoundCard, DroppingTheInputWhileItRecordsIsSafe)
{
    if (QMediaDevices::audioInputs().isEmpty())
        GTEST_SKIP() << "no audio input on this desktop";
    for (int round = 0; round < 3; ++round) {
        QString error;
        QPointer<QIODevice> input = OpenSoundCard(0, nullptr, &error);
        ASSERT_TRUE(input) << error.toStdString();
        // The card takes a level of the recorder page's range only.
        EXPECT_TRUE(SetRecordLevel(*input, 50));
        EXPECT_FALSE(SetRecordLevel(*input, 150));
        QByteArray heard;
        QObject::connect(input, &QIODevice::readyRead, [&] { heard += input->readAll(); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return heard.size() > 4410; }, 10000));
        delete input.data();
        ASSERT_TRUE(velorin::testing::DrainPostedEvents()); // what the source had queued runs now
        EXPECT_FALSE(input);
    }
}
