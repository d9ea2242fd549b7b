/*
 * Exercises CAudioCtrl through its properties, its invokable methods, its message boxes and the
 * pixels it paints. Settings, recorder, input lister and last message are reached without an
 * instance, so the fixture has to undo what a test changed. The drawing tests need no sound
 * device: feed() runs a generated block through a local analyser and hands it to ShowBlock, and
 * grab() then reads the result. Their order matters: size the control, show it, grab once so that
 * the first paint binds it, and only then feed blocks.
 */
#include "audioctl/audioctrl.h"
#include "audioctl/audiosettings.h"
#include "audioctl/blockreader.h"
#include "audioctl/fft.h"
#include "audioctl/tests/testsignals.h"

#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace velorin::audio;
using namespace velorin::audio::testing;

namespace {

// Pixels are ORed with 0xff000000 before they are compared, so the alpha byte of the grabbed image
// cannot decide a test.
constexpr QRgb kBlack = 0xff000000u;
const QRgb kRed = qRgb(255, 0, 0);

// Finds the boxes by object name among the top-level widgets, which works for a box without a
// parent. Hidden ones are skipped, so a box that is closed but not yet destroyed does not count.
QList<QMessageBox *> audioMessageBoxes()
{
    QList<QMessageBox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(w);
            box && box->objectName() == QLatin1String("AudioMessageBox") && box->isVisible())
            boxes.append(box);
    }
    return boxes;
}

// Works on the list returned by audioMessageBoxes(), so closing a box cannot disturb the
// iteration.
void closeMessageBoxes()
{
    for (QMessageBox *box : audioMessageBoxes())
        box->close();
    // Deferred deletions normally wait for the event loop. Flushing them here destroys a box that
    // deletes itself on closing before the next test looks for boxes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Takes the block by value, so one tone can be fed many times whatever the reader does with its
// buffer. The spectrum must be computed before ShowBlock, which draws from it and afterwards
// passes the channel setting to the analyser for the next load.
void feed(CFft &fft, std::vector<qint16> block)
{
    CBlockReader reader(block.data(), N);
    fft.loadBlock(reader);
    fft.transform();
    ShowBlock(fft);
}

class AudioCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override { audioSettings().resetToStartValues(); }
    void TearDown() override
    {
        // The lister is static: one installed by a test would otherwise still answer in the next
        // test.
        CAudioCtrl::setInputLister({});
        closeMessageBoxes();
    }
};

} // namespace

// Writing a colour part changes the shared settings, yet reading it back gives 0 on the writing
// instance and on any other. The written 200 shows up only in the combined colour, next to the
// start values 255 for green and 0 for blue.
TEST_F(AudioCtrlTest, ColourPropertiesAreWriteOnlyAndShared)
{
    CAudioCtrl first;
    CAudioCtrl second;
    EXPECT_EQ(first.objectName(), QStringLiteral("Audio"));
    EXPECT_TRUE(first.setProperty("LineR", short(200)));
    EXPECT_EQ(first.property("LineR").toInt(), 0);
    EXPECT_TRUE(first.isModified());
    EXPECT_EQ(second.LineR(), 0);
    // The line colour drawn by every instance changed.
    EXPECT_EQ(audioSettings().lineColour(), qRgb(200, 255, 0));

    // Out-of-range parts keep their low eight bits instead of being clamped: 256 becomes 0 and -1
    // becomes 255.
    second.setMarkerG(256);
    second.setMarkerB(-1);
    EXPECT_EQ(audioSettings().markerColour(), qRgb(0, 0, 255));
}

TEST_F(AudioCtrlTest, DeviceReadsBackWhatWasWritten)
{
    CAudioCtrl control;
    // The value is stored without a check against the devices present: 7 reads back as 7 on a
    // machine with a single input.
    for (const short value : {short(0), short(1), short(-1), short(7)}) {
        control.setProperty("Device", value);
        EXPECT_EQ(control.property("Device").toInt(), value);
        EXPECT_EQ(audioSettings().device.load(), value);
    }
    // Unlike the colour parts, a new device number does not mark the control as modified.
    EXPECT_FALSE(control.isModified());
}

TEST_F(AudioCtrlTest, ChannelGainAndModeMembers)
{
    CAudioCtrl control;
    struct Case
    {
        short argument;
        int channel;
        QRgb trace;
    };
    // Arguments 0 and 3 select the left channel with a green trace; 1, 2 and the out-of-range 9
    // select the right one with a yellow trace.
    for (const Case &c :
         {Case{0, 0, qRgb(0, 255, 0)}, Case{3, 0, qRgb(0, 255, 0)}, Case{1, 1, qRgb(255, 255, 0)},
          Case{2, 1, qRgb(255, 255, 0)}, Case{9, 1, qRgb(255, 255, 0)}}) {
        control.SetChannel(c.argument);
        EXPECT_EQ(audioSettings().channel.load(), c.channel) << c.argument;
        EXPECT_EQ(audioSettings().traceColour(), c.trace) << c.argument;
    }

    // Starts at -1 so that the 0 seen afterwards must come from the call. Invoking by name also
    // proves that the method is known to the meta-object system with a short argument and a short
    // result.
    short result = -1;
    ASSERT_TRUE(QMetaObject::invokeMethod(&control, "SetGain", Q_RETURN_ARG(short, result),
                                          Q_ARG(short, 40)));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(audioSettings().gainDivisor.load(), 40);
    // The result is 0 for a refused divisor as well as for an accepted one, so only the setting
    // tells the two apart.
    EXPECT_EQ(control.SetGain(0), 0);
    EXPECT_EQ(audioSettings().gainDivisor.load(), 40); // a zero divisor is refused

    ASSERT_TRUE(QMetaObject::invokeMethod(&control, "Mode", Q_ARG(short, 3)));
    EXPECT_EQ(audioSettings().view.load(), 3);
    // Checks only that the method can be invoked by name, not what it shows.
    EXPECT_TRUE(QMetaObject::invokeMethod(&control, "AboutBox"));
}

TEST_F(AudioCtrlTest, WithoutAnyInputDeviceStartSaysSoAndCapturesNothing)
{
    // An empty list stands for a machine without inputs, whatever hardware the test runs on.
    CAudioCtrl::setInputLister([] { return QList<QAudioDevice>{}; });
    CAudioCtrl control;
    // The spy has to be connected before Start, because the message is expected before Start
    // returns.
    QSignalSpy shown(&control, &CAudioCtrl::messageShown);

    control.Start();
    EXPECT_FALSE(CAudioCtrl::hasRecorder());
    // Asserts rather than expects, since the next lines index the first entry and would run past
    // an empty list.
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown[0][0].toString(), QStringLiteral("Exception"));
    EXPECT_EQ(shown[0][1].toString(), QStringLiteral("No sound card installed !, Error 0"));
    // The box is still visible after Start has returned, so showing it does not block the caller.
    const QList<QMessageBox *> boxes = audioMessageBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0]->windowTitle(), QStringLiteral("Exception"));
    EXPECT_EQ(boxes[0]->text(), QStringLiteral("No sound card installed !, Error 0"));
    EXPECT_EQ(boxes[0]->parentWidget(), nullptr);

    // Every other member still behaves.
    control.Clear();
    control.QuickReset();
    control.Stop();
    // Stop has to be harmless without a recorder and when repeated.
    control.Stop();
    EXPECT_FALSE(CAudioCtrl::hasRecorder());
    EXPECT_EQ(shown.count(), 1); // Clear without a recorder starts nothing
}

TEST_F(AudioCtrlTest, UnreadableFirstDeviceIsReported)
{
    // The list is not empty here but holds a null device, which takes a different failure path and
    // text than having no device at all.
    CAudioCtrl::setInputLister([] { return QList<QAudioDevice>{QAudioDevice()}; });
    CAudioCtrl control;
    control.Start();
    EXPECT_FALSE(CAudioCtrl::hasRecorder());
    EXPECT_EQ(CAudioCtrl::lastMessage(),
              QStringLiteral("Cannot determine sound card capabilities !, Error 0"));
}

TEST_F(AudioCtrlTest, StartWithTheSystemDevicesNeverCrashes)
{
    CAudioCtrl control;
    QSignalSpy shown(&control, &CAudioCtrl::messageShown);
    control.Start();
    // The recorder calls its message handler on the capture thread, so a message may reach the
    // control only once queued events are processed.
    QCoreApplication::processEvents();
    // Either capture runs or the operator was told why not.
    EXPECT_TRUE(CAudioCtrl::hasRecorder() || shown.count() > 0);
    control.QuickReset();
    control.Stop();
    EXPECT_FALSE(CAudioCtrl::hasRecorder());
    // Delivers whatever was queued before the stop while the control and the spy still exist.
    QCoreApplication::processEvents();
}

TEST_F(AudioCtrlTest, WaterfallDrawsGeneratedBlocks)
{
    CAudioCtrl control;
    // With this size bin k is drawn on row 300 - k, and every expected row below is derived from
    // it.
    control.resize(400, 300);
    control.show();
    EXPECT_EQ(control.grab().toImage().pixel(10, 10) | 0xff000000u, kBlack); // first paint binds

    CFft fft(N, Rate);
    // 1000 Hz lands in bin 93: row 300 - 93.
    const auto tone = monoBlock([](int n) { return sine(16000.0, 1000.0, n); });
    // Each block fills two columns while the picture is filling, so five blocks cover columns 0 to
    // 9 and column 10 stays black.
    for (int block = 0; block < 5; ++block)
        feed(fft, tone);

    const QImage picture = control.grab().toImage();
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(picture.pixel(x, 207) | 0xff000000u, kRed) << x;
        EXPECT_EQ(picture.pixel(x, 100) | 0xff000000u, kBlack) << x;
    }
    EXPECT_EQ(picture.pixel(10, 207) | 0xff000000u, kBlack);

    // Frozen: the picture stays as it is.
    control.Freeze();
    // A block that arrives while frozen is dropped rather than kept for later: it uses up no
    // columns, and the first block after Thaw goes to column 10.
    feed(fft, tone);
    EXPECT_EQ(control.grab().toImage().pixel(10, 207) | 0xff000000u, kBlack);
    control.Thaw();
    feed(fft, tone);
    EXPECT_EQ(control.grab().toImage().pixel(10, 207) | 0xff000000u, kRed);

    // Another view, then back: the waterfall starts afresh from the left.
    control.Mode(7);
    feed(fft, tone);
    control.Mode(1);
    // A different tone tells new from old: bin 50 is on row 300 - 50 = 250, so red on row 207
    // could only be left over from before the view change.
    feed(fft, monoBlock([](int n) { return sine(16000.0, binHertz(50), n); }));
    const QImage fresh = control.grab().toImage();
    EXPECT_EQ(fresh.pixel(0, 250) | 0xff000000u, kRed);
    EXPECT_EQ(fresh.pixel(0, 207) | 0xff000000u, kBlack);
    EXPECT_EQ(fresh.pixel(4, 207) | 0xff000000u, kBlack);

    // Reversing the scan direction clears the picture and puts bin 93 at row 93.
    control.SetScanDirection(1);
    feed(fft, tone);
    const QImage mirrored = control.grab().toImage();
    EXPECT_EQ(mirrored.pixel(0, 93) | 0xff000000u, kRed);
    EXPECT_EQ(mirrored.pixel(0, 250) | 0xff000000u, kBlack);

    // Clear has to blank the visible picture even though no recorder is running.
    control.Clear();
    EXPECT_EQ(control.grab().toImage().pixel(0, 93) | 0xff000000u, kBlack);
}

// Made smaller after its first paint, the control keeps drawing views 1 and
// 4 to its own edges; the memory image keeps its first size.
TEST_F(AudioCtrlTest, AControlMadeSmallerDrawsItsViewsToItsOwnEdge)
{
    CAudioCtrl control;
    control.resize(400, 300);
    control.show();
    control.grab(); // the first paint binds, 400 x 300
    control.resize(200, 300);
    CFft fft(N, Rate);
    // 1000 Hz lands in bin 93 (row 207), bin 50 on row 250.
    const auto tone = monoBlock([](int n) { return sine(16000.0, 1000.0, n); });
    // At two columns a block, the width of 200 is used up after about 100 blocks. 150 blocks
    // therefore leave the view in its scrolling state, with bin 93 all along its row.
    for (int block = 0; block < 150; ++block)
        feed(fft, tone);
    // The last block carries another tone, so its single remaining column can be told from the
    // older ones.
    feed(fft, monoBlock([](int n) { return sine(16000.0, binHertz(50), n); }));
    const QImage picture = control.grab().toImage();
    ASSERT_EQ(picture.width(), 200);
    // Each block lands at the right edge, scrolls one pixel and has the last
    // two columns erased.
    EXPECT_EQ(picture.pixel(197, 250) | 0xff000000u, kRed) << "the newest block";
    EXPECT_EQ(picture.pixel(197, 207) | 0xff000000u, kBlack);
    EXPECT_EQ(picture.pixel(196, 207) | 0xff000000u, kRed) << "the block before";
    for (const int x : {198, 199})
        EXPECT_EQ(picture.pixel(x, 250) | 0xff000000u, kBlack) << x;

    // The step view's grey baseline ends 101 pixels before the control's edge.
    control.Mode(4);
    feed(fft, tone);
    const QImage step = control.grab().toImage();
    // The baseline has to follow the control's width: 200 - 101 = 99, so column 98 is grey.
    // Measured on the 400 pixel memory image it would run on to about 299 and cover column 120.
    EXPECT_EQ(step.pixel(98, 299) | 0xff000000u, qRgb(100, 100, 100));
    EXPECT_EQ(step.pixel(120, 299) | 0xff000000u, kBlack);
}

TEST_F(AudioCtrlTest, AmplitudeViewUsesTheChosenChannelFromTheNextBlock)
{
    CAudioCtrl control;
    control.resize(600, 200);
    control.show();
    control.grab();
    control.Mode(3);
    // A block sample is halved on loading, so an amplitude of 8000 gives 4000 * 512 / 32 = 64000.
    // Divided by 64 that is 1000, far above the height of 200, and the peak is clipped to row 0.
    control.SetGain(64);
    CFft fft(N, Rate);
    const auto block = stereoBlock([](int n) { return sine(8000.0, binHertz(100), n); },
                                   [](int n) { return sine(8000.0, binHertz(400), n); });
    const QRgb green = qRgb(0, 255, 0);
    const QRgb yellow = qRgb(255, 255, 0);

    feed(fft, block);
    QImage picture = control.grab().toImage();
    EXPECT_EQ(picture.pixel(100, 0) | 0xff000000u, green);
    EXPECT_EQ(picture.pixel(400, 0) | 0xff000000u, kBlack);

    // The trace colour follows the setting at once, but the analyser takes the new channel only
    // after the block has been shown. One block is therefore drawn in the new colour with the old
    // channel's data.
    control.SetChannel(1);
    feed(fft, block); // still the left channel, drawn yellow
    picture = control.grab().toImage();
    EXPECT_EQ(picture.pixel(100, 0) | 0xff000000u, yellow);
    feed(fft, block);
    picture = control.grab().toImage();
    EXPECT_EQ(picture.pixel(400, 0) | 0xff000000u, yellow);
    EXPECT_EQ(picture.pixel(100, 0) | 0xff000000u, kBlack);
}

TEST_F(AudioCtrlTest, BlocksBeforeTheFirstPaintAreNotDrawn)
{
    CFft fft(N, Rate);
    fft.setChannelFlag(0);
    // No control exists in this test, so the only visible effect of ShowBlock is the channel it
    // passes on to the analyser.
    audioSettings().channel = 1;
    feed(fft, monoBlock([](int n) { return sine(8000.0, 1000.0, n); }));
    EXPECT_EQ(fft.channelFlag(), 1); // the channel still moves on
}

TEST_F(AudioCtrlTest, MouseEventsCarryButtonsShiftAndPixels)
{
    CAudioCtrl control;
    control.resize(200, 100);
    control.show();
    QStringList events;
    // Builds a slot that writes one event as name, button, shift state and position, so a single
    // list comparison checks both arguments and order.
    const auto record = [&](const char *name) {
        return [&events, name](short button, short shift, int x, int y) {
            events << QStringLiteral("%1 %2 %3 %4,%5")
                          .arg(QLatin1String(name))
                          .arg(button)
                          .arg(shift)
                          .arg(x)
                          .arg(y);
        };
    };
    QObject::connect(&control, &CAudioCtrl::MouseDown, record("Down"));
    QObject::connect(&control, &CAudioCtrl::MouseUp, record("Up"));
    QObject::connect(&control, &CAudioCtrl::Click, [&] { events << QStringLiteral("Click"); });
    QObject::connect(&control, &CAudioCtrl::DblClick,
                     [&] { events << QStringLiteral("DblClick"); });

    // Expected codes: the right button is 2 and the left 1; Shift counts 1, Control 2 and Alt 4,
    // so Shift with Control gives 3. Click comes after MouseUp.
    QTest::mouseClick(&control, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier,
                      QPoint(10, 20));
    EXPECT_EQ(events, (QStringList{QStringLiteral("Down 2 3 10,20"), QStringLiteral("Up 2 3 10,20"),
                                   QStringLiteral("Click")}));

    events.clear();
    // The second release gives MouseUp but no further Click, so a double-click yields exactly one
    // Click.
    QTest::mouseDClick(control.windowHandle(), Qt::LeftButton, Qt::AltModifier, QPoint(5, 6));
    // The second press of a double-click fires DblClick instead of MouseDown.
    EXPECT_EQ(events, (QStringList{QStringLiteral("Down 1 4 5,6"), QStringLiteral("Up 1 4 5,6"),
                                   QStringLiteral("Click"), QStringLiteral("DblClick"),
                                   QStringLiteral("Up 1 4 5,6")}));

    events.clear();
    QTest::mousePress(&control, Qt::LeftButton, {}, QPoint(5, 5));
    // x = 250 lies outside the 200 pixel control: MouseUp still reports the true position, but no
    // Click follows.
    QTest::mouseRelease(&control, Qt::LeftButton, {}, QPoint(250, 5)); // released outside
    EXPECT_EQ(events,
              (QStringList{QStringLiteral("Down 1 0 5,5"), QStringLiteral("Up 1 0 250,5")}));
}

TEST_F(AudioCtrlTest, EachButtonReleasedInsideIsAClickOfItsOwn)
{
    CAudioCtrl control;
    control.resize(200, 100);
    control.show();
    // The events below are sent to the native window, so it has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    int clicks = 0;
    QObject::connect(&control, &CAudioCtrl::Click, [&] { ++clicks; });
    const QPoint inside(20, 20), outside(250, 20);
    // Where each button is released, in which order, and how many clicks that makes: one for each
    // release inside the control.
    const struct
    {
        const char *name;
        QPoint leftUp, middleUp;
        bool middleFirst;
        int clicks;
    } cases[] = {
        {"both inside, middle first", inside, inside, true, 2},
        {"both inside, left first", inside, inside, false, 2},
        {"left inside, middle outside", inside, outside, false, 1},
        {"both outside", outside, outside, false, 0},
    };
    QWindow *window = control.windowHandle();
    for (const auto &c : cases) {
        clicks = 0;
        // Both buttons are down before either is released, so a click must be tracked per button
        // and not by the last press alone.
        QTest::mousePress(window, Qt::LeftButton, {}, inside);
        QTest::mousePress(window, Qt::MiddleButton, {}, inside);
        if (c.middleFirst) {
            QTest::mouseRelease(window, Qt::MiddleButton, {}, c.middleUp);
            QTest::mouseRelease(window, Qt::LeftButton, {}, c.leftUp);
        } else {
            QTest::mouseRelease(window, Qt::LeftButton, {}, c.leftUp);
            QTest::mouseRelease(window, Qt::MiddleButton, {}, c.middleUp);
        }
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}
