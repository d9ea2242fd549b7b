/*
 * Checks the speech queue, the wording of phrases and the two readers of spot announcements. The
 * fake engine records each text and goes on "speaking" until the test calls end(), which emits
 * finished and makes MainSpeech hand over the next text within the same call. Tests therefore step
 * through the queue by hand and compare the recorded list, with no sound and no waiting. Phrase
 * and clip functions are called directly, as they need no engine.
 */
#include <gtest/gtest.h>

#include "main/core/alertqueues.h"
#include "main/core/rigwrite.h"
#include "main/core/speechtext.h"
#include "main/core/tests/filledalertqueues.h"
#include "main/mainwindow/speech/mainspeech.h"
#include "main/mainwindow/speech/speechphrases.h"
#include "main/mainwindow/speech/tests/fakespeechengine.h"

namespace velorin {
namespace {

using testing::FakeSpeechEngine;
using testing::SetAnnouncements;

// Sets up a MainSpeech on the fake engine with speech available and a named radio. The member
// order matters: speech refers to the globals, the queues and the engine, so it is declared last,
// built after them and destroyed before them.
struct SpeechFixture : ::testing::Test
{
    SpeechFixture()
    {
        g.Sound.setSpeechAvailable(true);
        // Neither "local" nor "dxsma" is listed here, so a test that needs one sets it itself.
        g.SpeakControl = QStringLiteral("|rs||dialog||awc||gb||sb||iwp|");
        // Any name but "none" will do; with "none", SpeakRigFrequency would add a second phrase.
        WritableRig(g).sRigModel = QStringLiteral("IC-756PRO");
        g.FrequencyFormat = 2;
    }
    Globals g;
    AlertQueues queues;
    FakeSpeechEngine engine;
    MainSpeech speech{g, queues, &engine};
};

// "first" is spoken at once and holds the engine, so "a", "b" and "c" queue up while the frequency
// waits in its own slot. That slot is served after the queue, which is why "c" comes before a
// frequency asked for earlier.
TEST_F(SpeechFixture, QueuePlaysInArrivalOrderWithTheNewestFrequencyLast)
{
    speech.SpeakQueued(QStringLiteral("first"));
    speech.SpeakQueued(QStringLiteral("a"));
    WritableRig(g).lFrequency = 1402500;
    speech.SpeakRigFrequency();
    speech.SpeakQueued(QStringLiteral("b"));
    WritableRig(g).lFrequency = 1403000;
    speech.SpeakRigFrequency(); // replaces the waiting phrase
    speech.SpeakQueued(QStringLiteral("c"));
    // Three ends bring "a", "b" and "c"; the fourth brings the frequency.
    for (int i = 0; i < 4; ++i)
        engine.end();
    EXPECT_EQ(engine.spoken,
              (QStringList{"first", "a", "b", "c", " frequency is 14 point 0 3 0  point 0 0"}));
    // The fifth text is still running, so one more end is needed before the speech is idle.
    EXPECT_TRUE(speech.busy());
    engine.end();
    EXPECT_FALSE(speech.busy());
}

// Shows that the comparison is with the phrase built last, not with the one spoken last. While
// "busy" runs, the slot holds 14025, then 7020, then 14025 again, and only the last of them is
// heard.
TEST_F(SpeechFixture, AnUnchangedFrequencyPhraseIsNotSpokenAgain)
{
    WritableRig(g).lFrequency = 1402500;
    speech.SpeakQueued(QStringLiteral("busy"));
    speech.SpeakRigFrequency(); // waits, then is replaced
    WritableRig(g).lFrequency = 702000;
    speech.SpeakRigFrequency();
    WritableRig(g).lFrequency = 1402500;
    speech.SpeakRigFrequency(); // the first one again: differs from the last built
    // The first end hands over the waiting frequency, the second leaves the speech idle. The
    // silence that follows can then only come from the unchanged phrase.
    engine.end();
    engine.end();
    WritableRig(g).lFrequency = 1402500;
    speech.SpeakRigFrequency(); // same as the last built: silent
    EXPECT_EQ(engine.spoken.size(), 2);
    EXPECT_TRUE(engine.spoken.at(1).startsWith(QStringLiteral(" frequency is 14")));
}

// The split phrase is handed over at once and the rig phrase queues behind it, so a single end()
// is enough to hear both.
TEST_F(SpeechFixture, SplitNamesOnlyTheSplitFrequencyAndNoRadioAddsItsPhrase)
{
    WritableRig(g).sRigModel = QStringLiteral("None");
    WritableRig(g).bSplitOn = true;
    WritableRig(g).lSplitFrequency = 1402800;
    speech.SpeakRigFrequency();
    engine.end();
    // Stops the test here on a wrong count, as at(1) needs two entries.
    ASSERT_EQ(engine.spoken.size(), 2);
    EXPECT_TRUE(engine.spoken.at(0).startsWith(QStringLiteral(" split frequency is 14")));
    EXPECT_EQ(engine.spoken.at(1), QStringLiteral("rig not selected or turned off"));
}

TEST(SpeechPhrases, TimePhrases)
{
    EXPECT_EQ(TimePhrase(UtcClockText(0), false),
              QStringLiteral("zero hours zero minutes: coordinated universal time"));
    // 130 is padded to "0130", and one hour takes the singular.
    EXPECT_EQ(TimePhrase(UtcClockText(130), false),
              QStringLiteral("one hour 30 minutes: coordinated universal time"));
    EXPECT_EQ(TimePhrase(QStringLiteral("0100"), true), QStringLiteral("one hour local time"));
    // The 33 seconds are dropped.
    EXPECT_EQ(TimePhrase(LocalClockText(QTime(21, 5, 33)), true),
              QStringLiteral("21 hours 05 minutes: local time"));
    EXPECT_EQ(TimePhrase(LocalClockText(QTime(21, 0)), true),
              QStringLiteral("21 hours local time"));
}

TEST(SpeechPhrases, ModeRigAndDialogPhrases)
{
    // Mode names match in any case.
    EXPECT_EQ(ModePhrase(QStringLiteral("cwr")), QStringLiteral(" mode is see w reverse"));
    EXPECT_EQ(ModePhrase(QStringLiteral("PSK31")), QString());
    EXPECT_EQ(CurrentRigPhrase(QStringLiteral("IC-756PRO"), false),
              QStringLiteral("current radio : I C -756P R O "));
    // The remote flag changes the phrase only when the radio is "none".
    EXPECT_EQ(CurrentRigPhrase(QStringLiteral("NONE"), true), QStringLiteral("remote enabled"));
    // An empty name ends the function before the remote flag is looked at.
    EXPECT_EQ(CurrentRigPhrase(QString(), true), QString());
    EXPECT_EQ(CurrentRigPhrase(QStringLiteral("Pegasus"), false),
              QStringLiteral("current radio: ten tech pegasus"));
    EXPECT_EQ(DialogPhrase(QStringLiteral("Q?"), true, true),
              QStringLiteral("Q? Press Enter to accept or Press Escape to ignore."));
    EXPECT_EQ(DialogPhrase(QStringLiteral("N."), true, false),
              QStringLiteral("N. Press Escape to continue."));
    // Accepting without a way to escape leaves the prompt as it is.
    EXPECT_EQ(DialogPhrase(QStringLiteral("A."), false, true), QStringLiteral("A."));
}

TEST_F(SpeechFixture, LocalTimeIsSpokenOnTheTwentyFourHourClock)
{
    g.SpeakControl += QStringLiteral("|local|");
    // localTime is a plain function pointer, so the lambda must not capture anything.
    speech.localTime = [] { return QTime(21, 5, 33); };
    speech.SpeakTime();
    // The control text is parsed anew on each call, so dropping the "local" token changes the very
    // next announcement to UTC.
    g.SpeakControl = QStringLiteral("|");
    g.UtcTimeNumber = 0;
    speech.SpeakTime();
    // Ends the local time so that the queued UTC phrase reaches the engine.
    engine.end();
    EXPECT_EQ(engine.spoken, (QStringList{"21 hours 05 minutes: local time",
                                          "zero hours zero minutes: coordinated universal time"}));
}

// Covers the two guards in turn. Without tokens all four kinds are silent; with the tokens set and
// NoAudio on, dialogs, VoiceSpeak and the rig mode stay silent, while window captions and bearings
// are still spoken because they do not look at NoAudio.
TEST_F(SpeechFixture, SpeakControlAndNoAudioGuardEachKind)
{
    g.SpeakControl = QStringLiteral("|");
    speech.SpeakDialog(QStringLiteral("x"), true, true);
    speech.SpeakActiveWindow(QStringLiteral("Log - Main"));
    speech.SpeakBearing(45);
    speech.SpeakRigMode(QStringLiteral("usb"));
    EXPECT_TRUE(engine.spoken.isEmpty());
    g.SpeakControl = QStringLiteral("|awc||gb||dialog||rs|");
    g.Sound.setNoAudio(true);
    speech.SpeakDialog(QStringLiteral("x"), true, true);
    speech.VoiceSpeak(QStringLiteral("y"));
    speech.SpeakRigMode(QStringLiteral("usb"));
    EXPECT_TRUE(engine.spoken.isEmpty());
    speech.SpeakActiveWindow(QStringLiteral("Log - Main"));
    speech.SpeakBearing(45);
    // The bearing waited behind the caption.
    engine.end();
    EXPECT_EQ(engine.spoken, (QStringList{"Log :  Main", "bearing is 45 degrees"}));
}

// The phrase names the mode the radio reported, also while the station's
// current mode is another (a mode set by the program that waits for the
// radio's confirmation, or one picked in the log window).
TEST_F(SpeechFixture, RigModeSpeaksTheModeTheRadioReported)
{
    g.SpeakControl = QStringLiteral("|rs|");
    // Differs from the reported mode on purpose: a phrase built from this field would say "see w".
    WritableRig(g).sMode = QStringLiteral("cw");
    speech.SpeakRigMode(QStringLiteral("lsb"));
    engine.end();
    EXPECT_EQ(engine.spoken, (QStringList{" mode is lower sideband"}));
}

// A mode the table has no word for gives an empty phrase; the speech goes
// on with the next text, also when the engine says nothing of its end.
TEST_F(SpeechFixture, AModeWithoutAWordDoesNotHoldBackLaterSpeech)
{
    g.SpeakControl = QStringLiteral("|rs||dialog|");
    for (const char *mode : {"PKTUSB", "DATA-U"}) {
        SCOPED_TRACE(mode);
        speech.SpeakRigMode(QString::fromLatin1(mode));
        // The empty phrase sets m_busy and clears it again within the same call, without reaching
        // the engine.
        EXPECT_FALSE(speech.busy());
        speech.SpeakDialog(QStringLiteral("Keep trying?"), true, true);
        ASSERT_FALSE(engine.spoken.isEmpty());
        EXPECT_EQ(engine.spoken.last(),
                  QStringLiteral("Keep trying? Press Enter to accept or Press Escape to ignore."));
        EXPECT_TRUE(speech.queued().isEmpty());
        // Leaves the speech idle, so the second mode starts from the same state as the first.
        engine.end();
        EXPECT_FALSE(speech.busy());
    }
    // Behind a text being spoken, the empty phrase waits its turn and is passed.
    speech.SpeakQueued(QStringLiteral("one"));
    speech.SpeakRigMode(QStringLiteral("PKTUSB"));
    speech.SpeakQueued(QStringLiteral("two"));
    // One end() is enough: the empty phrase ends inside hand, which goes straight on to "two".
    engine.end();
    EXPECT_EQ(engine.spoken.last(), QStringLiteral("two"));
    EXPECT_TRUE(speech.busy());
}

// The desktop's voice reads no SAPI markup: every text, whoever queued it,
// reaches it with its pauses as commas, and a text of pauses alone is not
// handed on, nor does it hold back the next.
TEST_F(SpeechFixture, PauseMarksReachTheVoiceAsCommas)
{
    const QString p = SpeechPause();
    const struct
    {
        // Each pause mark turns into a comma and one blank, so a mark in front of " on" leaves two
        // blanks in the expected text.
        QString queued, said;
    } cases[] = {
        {QStringLiteral("Keylo  ") + p + QStringLiteral("located in Japan") + p +
             QStringLiteral(" on 20 meters ") + p + QStringLiteral("cq"),
         QStringLiteral("Keylo  , located in Japan,  on 20 meters , cq")},
        {QStringLiteral(" ") + p + QStringLiteral("new DX") + p + QStringLiteral(" Alpha"),
         QStringLiteral(" , new DX,  Alpha")},
        {QStringLiteral("no marks"), QStringLiteral("no marks")},
    };
    for (const auto &c : cases) {
        speech.SpeakQueued(c.queued);
        ASSERT_FALSE(engine.spoken.isEmpty());
        EXPECT_EQ(engine.spoken.last(), c.said);
        engine.end();
    }
    // Cleared so that the final comparison proves the pauses were never handed to the engine.
    engine.spoken.clear();
    speech.SpeakQueued(QStringLiteral(" ") + p + p);
    EXPECT_FALSE(speech.busy());
    speech.SpeakQueued(QStringLiteral("next"));
    EXPECT_EQ(engine.spoken, QStringList{QStringLiteral("next")});
}

// Purges while one text is spoken, one is queued and a frequency waits. The purge queues its blank
// behind "two" and then stops the engine; the fake ends "one" at once, so "two" is already
// recorded when VoicePurge returns.
TEST_F(SpeechFixture, PurgeCutsTheTextShortAndKeepsWhatWaits)
{
    bool waveStopped = false;
    QObject::connect(&speech, &MainSpeech::stopSpotManagerWave, [&] { waveStopped = true; });
    SetAnnouncements(queues, QStringLiteral("'AB1"));
    WritableRig(g).lFrequency = 1402500;
    speech.SpeakQueued(QStringLiteral("one"));
    speech.SpeakQueued(QStringLiteral("two"));
    speech.SpeakRigFrequency();
    speech.VoicePurge();
    EXPECT_EQ(engine.stops, 1);
    EXPECT_TRUE(waveStopped);
    EXPECT_TRUE(queues.announcements().isEmpty());
    // The cut text ends and the queue goes on: the blank behind it says
    // nothing, the waiting frequency phrase comes last.
    EXPECT_EQ(engine.spoken, (QStringList{"one", "two"}));
    // Ending "two" passes over the blank and brings the frequency in the same call.
    engine.end();
    EXPECT_EQ(engine.spoken,
              (QStringList{"one", "two", " frequency is 14 point 0 2 5  point 0 0"}));
    EXPECT_TRUE(speech.busy());
    engine.end();
    EXPECT_FALSE(speech.busy());

    // Purged while silent: nothing waits, and the next text is spoken at once.
    engine.spoken.clear();
    // With nothing spoken, the blank ends at once inside hand and the fake's stop() emits no
    // finished.
    speech.VoicePurge();
    EXPECT_FALSE(speech.busy());
    speech.SpeakQueued(QStringLiteral("after"));
    EXPECT_EQ(engine.spoken, QStringList{"after"});
}

// With a null engine each call must return before using it, yet a purge still has to empty the
// announcements.
TEST(SpeechWithoutEngine, IsSilentAndStillClearsAnnouncements)
{
    Globals g;
    // Switched on first, so that the check below shows the constructor switching it off.
    g.Sound.setSpeechAvailable(true);
    AlertQueues queues;
    MainSpeech speech(g, queues, nullptr);
    EXPECT_FALSE(g.Sound.speechAvailable());
    SetAnnouncements(queues, QStringLiteral("x"));
    speech.SpeakQueued(QStringLiteral("nothing"));
    speech.SpeakTime();
    speech.VoicePurge();
    EXPECT_TRUE(queues.announcements().isEmpty());
}

} // namespace
} // namespace velorin

namespace velorin {
namespace {

// Walks a queue that mixes the kinds of steps, one per call, and collects clips and file apart.
TEST(PhoneAnnouncement, ClipsOneCharacterPerCall)
{
    QString queue = QStringLiteral("'A1!20 |*spot.wav*K");
    bool stop = false;
    QList<std::pair<int, int>> clips;
    QString file;
    // The queue takes exactly eight calls: "!20 " counts as two, the band and the "+" it leaves
    // behind, and the file marker as one. The limit keeps a reader that takes nothing from looping
    // forever.
    for (int i = 0; i < 8 && !queue.isEmpty(); ++i) {
        const AnnouncementClip c = TakeAnnouncementClip(queue, stop);
        if (c.kind == AnnouncementClip::Kind::Clip)
            clips.append({c.table, c.clip});
        else if (c.kind == AnnouncementClip::Kind::File)
            file = c.file;
    }
    EXPECT_EQ(clips, (QList<std::pair<int, int>>{
                         {2, 15}, {1, 1}, {2, 2}, {2, 24}, {2, 29}, {2, 36}, {1, 11}}));
    EXPECT_EQ(file, QStringLiteral("spot.wav"));
    EXPECT_FALSE(stop);
}

// Spells the whole queue in one call. No playFile is given, which the reader accepts.
TEST(PhoneAnnouncement, MarkupSpellsTheWholeQueue)
{
    QString queue = QStringLiteral("'AB1!20 ");
    bool stop = false;
    const QString p = SpeechPause();
    // "!20 " gives " on twenty" and puts "+" back, which the same loop then reads as "meters" and
    // a pause.
    EXPECT_EQ(TakeAnnouncementMarkup(queue, stop, {}), QStringLiteral(" ") + p +
                                                           QStringLiteral("new DX") + p +
                                                           QStringLiteral(" Alpha Bravo one ") + p +
                                                           QStringLiteral(" on twenty meters") + p);
    EXPECT_TRUE(queue.isEmpty());
    // Of the two beeps only the last stays, as nothing follows it; in "|K" the only one goes.
    queue = QStringLiteral("|K|");
    EXPECT_EQ(TakeAnnouncementMarkup(queue, stop, {}), QStringLiteral(" Keylo beep"));
    queue = QStringLiteral("|K");
    EXPECT_EQ(TakeAnnouncementMarkup(queue, stop, {}), QStringLiteral(" Keylo"));
}

// Runs one player through four states: NoAudio, spot hold, clips and speech. The first two empty
// the queue without playing; clips take one character per call; speech takes all that is left.
TEST(PhoneAnnouncement, NoAudioAndSpotHoldDropTheQueue)
{
    Globals g;
    g.Sound.setSpeechAvailable(true);
    testing::FakeSpeechEngine engine;
    AlertQueues queues;
    MainSpeech speech(g, queues, &engine);
    int played = 0, stopped = 0;
    MainSpeech::ClipPlayer player{true, [&](const AnnouncementClip &) { ++played; },
                                  [&] { ++stopped; }};
    g.Sound.setNoAudio(true);
    SetAnnouncements(queues, QStringLiteral("AB"));
    speech.PlayPhoneAnnouncement(player);
    EXPECT_TRUE(queues.announcements().isEmpty());
    g.Sound.setNoAudio(false);
    g.SpotList->setHold(true);
    SetAnnouncements(queues, QStringLiteral("AB"));
    speech.PlayPhoneAnnouncement(player);
    EXPECT_TRUE(queues.announcements().isEmpty());
    // Only the hold calls the player's stop; the NoAudio round before it did not, so the count is
    // 1.
    EXPECT_EQ(stopped, 1);
    g.SpotList->setHold(false);
    SetAnnouncements(queues, QStringLiteral("AB"));
    speech.PlayPhoneAnnouncement(player);
    // "A" was played as a clip and "B" stays for the next call.
    EXPECT_EQ(played, 1);
    EXPECT_EQ(queues.announcements(), QStringLiteral("B"));
    // The token switches the remaining "B" from clips to speech, where it is spelled " Bravo".
    g.SpeakControl = QStringLiteral("|dxsma|");
    speech.PlayPhoneAnnouncement(player);
    EXPECT_EQ(engine.spoken, QStringList{" Bravo"});
}

} // namespace
} // namespace velorin
