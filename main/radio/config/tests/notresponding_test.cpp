/*
 * Runs the two time-out prompts without waiting: each timed test stops the prompt's own timer and
 * calls tick() until ticks() reaches the moment of interest. Dialog17 reports through signals,
 * which the tests count, while Dialog18 writes its outcome into two flags of the caller. The
 * moments that matter are tick 101, when the announcement appears, and tick 151, when the prompt
 * gives up.
 */
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "main/radio/config/notresponding.h"

using namespace velorin::radio::config;

TEST(NotRespondingPrompt, CountsDownAnnouncesAndTimesOut)
{
    int noRadio = 0;
    Dialog17 prompt;
    QObject::connect(&prompt, &Dialog17::selectNoRadio, [&] { ++noRadio; });
    prompt.timer()->stop(); // the test drives the ticks
    prompt.show();
    auto *announcement = prompt.findChild<QLabel *>(QStringLiteral("Label2"));
    auto *yes = prompt.findChild<QPushButton *>(QStringLiteral("OKButton"));
    // The rows sit on both sides of each change, 100 and 101, then 150 and 151. One prompt runs
    // through them all, so the ticks must rise from row to row.
    const struct
    {
        int tick;
        bool announced, visible;
        int noRadio;
    } steps[] = {
        {100, false, true, 0}, {101, true, true, 0}, {150, true, true, 0}, {151, true, false, 1}};
    for (const auto &step : steps) {
        while (prompt.ticks() < step.tick)
            prompt.tick();
        // isHidden() asks about the label's own state. At tick 151 the prompt itself is gone, so
        // isVisible() would be false for a label that is still announced.
        EXPECT_EQ(!announcement->isHidden(), step.announced) << step.tick;
        EXPECT_EQ(!yes->isEnabled(), step.announced) << step.tick;
        EXPECT_EQ(prompt.isVisible(), step.visible) << step.tick;
        EXPECT_EQ(noRadio, step.noRadio) << step.tick;
    }
}

// After the announcement the prompt has given up: neither Escape nor the
// close button takes it away before its time-out leaves no radio current.
TEST(NotRespondingPrompt, AnnouncedPromptWaitsForItsTimeOut)
{
    const struct
    {
        const char *road;
        bool escape;
    } roads[] = {{"Escape", true}, {"close button", false}};
    for (const auto &road : roads) {
        int noRadio = 0;
        Dialog17 prompt;
        QObject::connect(&prompt, &Dialog17::selectNoRadio, [&] { ++noRadio; });
        prompt.timer()->stop(); // the test drives the ticks
        prompt.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&prompt)) << road.road;
        // Ends at tick 101, the first one with the announcement up.
        while (prompt.ticks() <= 100)
            prompt.tick();
        if (road.escape) {
            // With no focus widget the key goes to the dialog itself.
            QWidget *focus = prompt.focusWidget() ? prompt.focusWidget() : &prompt;
            QTest::keyClick(focus, Qt::Key_Escape);
        } else {
            // As the window system sends its close button.
            QCloseEvent close;
            // Goes to the window handle, which exists only after show(). Calling close() here
            // would take the program's own road, which is expected to succeed below.
            QCoreApplication::sendEvent(prompt.windowHandle(), &close);
        }
        EXPECT_TRUE(prompt.isVisible()) << road.road;
        EXPECT_EQ(noRadio, 0) << road.road;
        while (prompt.ticks() <= 150)
            prompt.tick();
        EXPECT_FALSE(prompt.isVisible()) << road.road;
        // Exactly one: the refused closing must not have been counted as well.
        EXPECT_EQ(noRadio, 1) << road.road;
    }
    // The program's own closing still closes an announced prompt.
    Dialog17 prompt;
    prompt.timer()->stop();
    prompt.show();
    while (prompt.ticks() <= 100)
        prompt.tick();
    EXPECT_TRUE(prompt.close());
    EXPECT_FALSE(prompt.isVisible());
}

TEST(NotRespondingPrompt, RotorAnswersSetTheFlags)
{
    // Starts true so that the OK button's clearing of it can be seen.
    bool rotorError = true, suspended = false;
    {
        Dialog18 prompt(QStringLiteral("Rotor 2 failed."), rotorError, suspended);
        EXPECT_EQ(prompt.findChild<QLabel *>(QStringLiteral("Label1"))->text(),
                  QStringLiteral("Rotor 2 failed, keep trying?"));
        prompt.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
        EXPECT_FALSE(rotorError);
        EXPECT_FALSE(suspended);
    }
    // Both flags are false by now, so a true suspended can only come from this prompt's time-out.
    // It is never shown; the ticks count all the same.
    Dialog18 prompt(QStringLiteral("x"), rotorError, suspended);
    prompt.timer()->stop();
    while (prompt.ticks() <= 150)
        prompt.tick();
    EXPECT_TRUE(suspended);
}

// The question is spoken whenever the prompt becomes the active window,
// also when the operator comes back to it from another window.
TEST(NotRespondingPrompt, RadioQuestionIsSpokenOnEveryActivation)
{
    int spoken = 0;
    Dialog17 prompt;
    QObject::connect(&prompt, &Dialog17::speak, [&] { ++spoken; });
    prompt.timer()->stop();
    QWidget other;
    prompt.show();
    prompt.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&prompt));
    EXPECT_EQ(spoken, 1);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // Losing the activation must not speak, so the count stays until the prompt is active again.
    EXPECT_EQ(spoken, 1);
    prompt.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&prompt));
    EXPECT_EQ(spoken, 2);
}
