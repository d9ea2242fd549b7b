#include "main/panels/idtimerpanel.h"

#include <QCheckBox>
#include <QLCDNumber>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace velorin::panels {
namespace {

// Seconds of a running countdown: two ticks each.
void Seconds(IdTimerPanel &p, int n)
{
    for (int i = 0; i < 2 * n; ++i)
        p.tick();
}

TEST(IdCountdown, CountsDownThenUp)
{
    IdCountdown c;
    EXPECT_EQ(c.tick().display, QStringLiteral("9:30")); // before the first start
    EXPECT_EQ(c.startStop(), QStringLiteral("9:30"));
    QStringList shown;
    bool ended = false;
    for (int i = 0; i < 2 * 572; ++i) {
        const IdCountdown::Tick t = c.tick();
        ended = ended || t.ended;
        if (!shown.contains(t.display))
            shown << t.display;
        if (t.display == QLatin1String("0:11")) {
            EXPECT_EQ(c.digitColor(), 0);
        }
        if (t.display == QLatin1String("0:10")) {
            EXPECT_EQ(c.digitColor(), 2);
        }
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(shown.first(), QStringLiteral("9:30"));
    EXPECT_TRUE(shown.contains(QStringLiteral("9:29")));
    EXPECT_TRUE(shown.contains(QStringLiteral("0:00")));
    EXPECT_EQ(c.time(), QStringLiteral("0:02")); // 570 s down, 2 s up
    EXPECT_TRUE(c.overrun());
    EXPECT_EQ(c.digitColor(), 2); // kept through the overrun
    // Flashing alternates the time with a lone colon after the end.
    c.setFlash(true);
    QStringList flashing;
    for (int i = 0; i < 4; ++i)
        flashing << c.tick().display;
    EXPECT_TRUE(flashing.contains(QStringLiteral(":")));
    EXPECT_TRUE(flashing.contains(QStringLiteral("0:03")));
    // Past 9:59 the overrun goes on.
    for (int i = 0; i < 2 * 600; ++i)
        c.tick();
    EXPECT_EQ(c.time(), QStringLiteral("10:04"));
    EXPECT_EQ(c.startStop(), QStringLiteral("10:04")); // Stop freezes the time
    EXPECT_EQ(c.startStop(), QStringLiteral("9:30"));
    EXPECT_EQ(c.digitColor(), 0);
}

TEST(IdTimerPanel, StartStopPopupToneAndLiveStatus)
{
    int flashes = 0, tones = 0;
    PanelCalls host;
    host.sendFlash = [&] { ++flashes; };
    host.alertTone = [&] { ++tones; };
    IdTimerPanel p(host);
    EXPECT_EQ(p.display(), QStringLiteral("9:30"));
    EXPECT_FALSE(p.timer()->isActive()); // nothing to count before the first start
    p.button()->click();
    EXPECT_TRUE(p.timer()->isActive());
    EXPECT_EQ(p.button()->text(), QStringLiteral("Stop"));
    EXPECT_EQ(flashes, 1);
    Seconds(p, 3);
    EXPECT_EQ(p.display(), QStringLiteral("9:27"));
    p.button()->click(); // Stop keeps the time
    EXPECT_EQ(p.display(), QStringLiteral("9:27"));
    EXPECT_EQ(p.button()->text(), QStringLiteral("Start"));
    EXPECT_FALSE(p.timer()->isActive());
    EXPECT_EQ(flashes, 2);

    // The end with neither box ticked: no pop-up, no tone.
    p.button()->click();
    Seconds(p, 570);
    EXPECT_EQ(p.display(), QStringLiteral("0:00"));
    EXPECT_FALSE(p.popup()->isVisible());
    EXPECT_EQ(tones, 0);

    p.popupBox()->setChecked(true);
    p.toneBox()->setChecked(true);
    p.button()->click(); // stop
    p.button()->click(); // start again at 9:30
    EXPECT_EQ(p.display(), QStringLiteral("9:30"));
    EXPECT_EQ(p.digitColor(), 0);
    Seconds(p, 570);
    EXPECT_TRUE(p.popup()->isVisible());
    EXPECT_EQ(tones, 1);
    // A click on the pop-up restarts the countdown.
    emit p.popup()->clicked();
    EXPECT_FALSE(p.popup()->isVisible());
    EXPECT_EQ(p.display(), QStringLiteral("9:30"));
    EXPECT_EQ(p.button()->text(), QStringLiteral("Stop"));
}

TEST(IdTimerPanel, TheDigitsShowAnOverrunOfAHundredMinutesWhole)
{
    PanelCalls host;
    host.sendFlash = [] {};
    host.alertTone = [] {};
    IdTimerPanel p(host);
    const auto *digits = p.findChild<QLCDNumber *>(QStringLiteral("DigitBox1"));
    ASSERT_NE(digits, nullptr);
    p.button()->click();
    Seconds(p, 570 + 100 * 60);
    EXPECT_EQ(p.display(), QStringLiteral("100:00"));
    // Every character has a digit of its own: none is cut off on the left.
    EXPECT_GE(digits->digitCount(), int(p.display().size()));
}

// A click of the mouse on the shown pop-up, as the window system sends it:
// only the left button on its title or its text restarts the countdown.
TEST(IdTimerPanel, OnlyALeftClickOnTheReminderTextRestartsTheCountdown)
{
    PanelCalls host;
    host.sendFlash = [] {};
    host.alertTone = [] {};
    IdTimerPanel p(host);
    p.popupBox()->setChecked(true);
    p.button()->click();
    Seconds(p, 575);
    ASSERT_EQ(p.display(), QStringLiteral("0:05"));
    IdReminderPopup *popup = p.popup();
    ASSERT_TRUE(popup->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    const QPoint title(95, 12), text(95, 45), frame(2, 78);
    const struct
    {
        Qt::MouseButton button;
        QPoint at;
        bool restarts;
    } clicks[] = {{Qt::RightButton, text, false},
                  {Qt::MiddleButton, title, false},
                  {Qt::LeftButton, frame, false},
                  {Qt::LeftButton, text, true}};
    for (const auto &c : clicks) {
        SCOPED_TRACE(c.at.y());
        QTest::mouseClick(popup, c.button, {}, c.at);
        EXPECT_EQ(popup->isVisible(), !c.restarts);
        EXPECT_EQ(p.display(), c.restarts ? QStringLiteral("9:30") : QStringLiteral("0:05"));
        EXPECT_EQ(p.button()->text(), QStringLiteral("Stop"));
    }
}

} // namespace
} // namespace velorin::panels
