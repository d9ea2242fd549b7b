/*
 * Drives a main window with test ports in place of the radio, log and player, and checks when the
 * transmitter is keyed. In the first three tests the radio port's handleMessageKey hands a message
 * to playVoiceMessage, and the file name lands in played. The test then sends the start and end
 * with reportVoicePlayback, and the PTT changes that follow land in ptt and keyed. The last test
 * records real MP3 files and plays them on the platform's player.
 */
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/commands/maincommands.h"
#include "main/mainwindow/commands/tests/testcommandports.h"
#include "main/mainwindow/tests/fixture.h"
#include "platform/audioconverter.h"
#include "platform/mediaplayback.h"
#include "testsupport/openfiles.h"

#include <QAction>
#include <QFileInfo>
#include <QTest>
#include <QToolBar>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::testing::MainWindowFixture;
using velorin::testing::TestLogbookSwitchPorts;
using velorin::testing::TestLogCommandPorts;
using velorin::testing::TestManualBackupPorts;
using velorin::testing::TestRadioCommandPorts;

namespace {

// A window whose voice keyer plays on a recording player: the test says
// when a message starts and ends, as the player would.
struct Keyer
{
    // Declared before w, so the window is destroyed first, while the globals it works on still
    // exist.
    MainWindowFixture f;
    std::unique_ptr<MDIForm1> w;
    // Holds each PTT change in order, so a repeated or missing one shows up; keyed holds just the
    // latest state.
    QStringList ptt;
    QStringList played;
    bool keyed = false;

    Keyer()
    {
        f.tmp.makeFolder(QStringLiteral("audio"));
        for (int n = 1; n <= 9; ++n)
            f.tmp.writeFile(QStringLiteral("audio/F%1.mp3").arg(n), "ID3");
        // The labels must not be empty: VoiceKeyerPtt leaves PTT alone when the recorder has none.
        f.g.Recorder.setKeyerLabels(QStringLiteral("A|B|C|D|E|F|G|H|I|"));
        w = f.makeWindow();
        // The handlers capture this, so a Keyer has to stay where it was built.
        velorin::testing::UseTestVoiceOutput(*w).on.voicePlay = [this](const QString &file) {
            played << file.section('/', -1);
        };
        MainCommandPorts ports;
        auto radio = std::make_unique<TestRadioCommandPorts>();
        radio->on.setPTT = [this](bool on) {
            keyed = on;
            ptt << (on ? QStringLiteral("on") : QStringLiteral("off"));
        };
        // Code 114 gives 114 - 111 = 3, which plays F3.mp3.
        radio->on.handleMessageKey = [this](qint16 code, qint16) {
            w->playVoiceMessage(code - 111);
        };
        radio->on.voiceMessageUnderway = [this] { return w->voiceMessageUnderway(); };
        ports.radio = std::move(radio);
        ports.log = std::make_unique<TestLogCommandPorts>();
        ports.logbook = std::make_unique<TestLogbookSwitchPorts>(f.g);
        ports.backup = std::make_unique<TestManualBackupPorts>();
        AddMainCommands(*w, f.g, std::move(ports));
        f.start(*w, 1);
    }
};

} // namespace

TEST(VoiceKeyer, PttFollowsThePlayerEvenWithTheBarHidden)
{
    Keyer k;
    // With the bar hidden, the PTT changes have to come from the player's reports alone.
    k.w->commandBars().toolBar(11)->hide();
    k.w->executeCommand(1155);
    EXPECT_EQ(k.played, QStringList{"F3.mp3"});
    EXPECT_TRUE(k.f.g.Switches->voiceKeyerActive());
    EXPECT_TRUE(k.w->commandBars().action(1155)->isChecked());
    EXPECT_TRUE(k.ptt.isEmpty()) << "keyed when the message starts, not before";
    k.w->reportVoicePlayback(true);
    EXPECT_EQ(k.ptt, QStringList{"on"});
    // No refresh runs; the end of the message lets go of the transmitter.
    k.w->reportVoicePlayback(false);
    EXPECT_EQ(k.ptt, (QStringList{"on", "off"}));
    EXPECT_FALSE(k.f.g.Switches->voiceKeyerActive());
    EXPECT_FALSE(k.w->commandBars().action(1155)->isChecked());
}

TEST(VoiceKeyer, StopEscAndCloseDropPtt)
{
    Keyer k;
    k.w->executeCommand(1162);
    k.w->reportVoicePlayback(true);
    // No end report is sent by the test here; stopping has to bring the "off" by itself.
    k.w->stopVoiceMessage(); // the stop command and Esc end here
    EXPECT_EQ(k.ptt, (QStringList{"on", "off"}));

    k.w->executeCommand(1154);
    k.w->reportVoicePlayback(true);
    // ptt still holds the pair from the first message, so this half looks at keyed instead.
    EXPECT_TRUE(k.keyed);
    k.w->close();
    EXPECT_FALSE(k.keyed);
}

TEST(VoiceKeyer, OtherPlaybackNeverKeysTheTransmitter)
{
    Keyer k;
    // Called directly, this does not mark the voice keyer active, so the start report finds
    // nothing to key for.
    k.w->playVoiceMessage(4); // a function key, not the keyer's bar
    k.w->reportVoicePlayback(true);
    k.w->reportVoicePlayback(false);
    EXPECT_TRUE(k.ptt.isEmpty());
    // A refresh of the bars does not touch PTT either.
    k.w->executeCommand(1156);
    k.w->tick().refreshCommandStates();
    k.w->tick().refreshCommandStates();
    EXPECT_TRUE(k.ptt.isEmpty());
    EXPECT_TRUE(k.f.g.Switches->voiceKeyerActive()) << "the message has not started yet";
}

// A message recorded again since it last played is the one that plays, not
// the old recording the player still had open.
TEST(VoiceKeyer, PlaysTheMessageRecordedSinceItLastPlayed)
{
    if (!velorin::platform::MediaPlaybackProblem().isEmpty())
        GTEST_SKIP() << "no sound player on this desktop";
    MainWindowFixture f;
    // Made absolute because the path is compared as text with the list of open files below.
    const QString file =
        QFileInfo(f.tmp.makeFolder(QStringLiteral("audio")) + QStringLiteral("/F3.mp3"))
            .absoluteFilePath();
    // Writes a 440 Hz tone of the given length over the same file; 0.5 seconds takes half of
    // inRate samples, two bytes each.
    const auto recordMessage = [&file](double seconds) {
        QByteArray pcm;
        const int samples = int(seconds * velorin::platform::kClipMp3.inRate);
        for (int i = 0; i < samples; ++i) {
            // The peak of 8000 fits well inside 16 bits, and the byte order is fixed whatever the
            // host uses.
            const qint16 le = qToLittleEndian(
                qint16(8000 * std::sin(2 * M_PI * 440 * i / velorin::platform::kClipMp3.inRate)));
            pcm.append(reinterpret_cast<const char *>(&le), 2);
        }
        velorin::platform::Mp3Encoder encoder;
        return encoder.open(file, velorin::platform::kClipMp3).isEmpty() && encoder.write(pcm) &&
               encoder.finish().isEmpty();
    };
    std::unique_ptr<MDIForm1> w = f.makeWindow();
    f.start(*w, 1);
    // The second pass replaces F3.mp3 after the first has played it, which is the case under test.
    for (const double seconds : {0.5, 2.0}) {
        SCOPED_TRACE(seconds);
        ASSERT_TRUE(recordMessage(seconds));
        w->playVoiceMessage(3);
        // Waiting runs the event loop so the player can work; the list must come down to this one
        // path within 10 seconds.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return velorin::testing::OpenFilesUnder(file) == QStringList{file}; }, 10000))
            << velorin::testing::OpenFilesUnder(file).join(u',').toStdString();
    }
    w->stopVoiceMessage();
}
