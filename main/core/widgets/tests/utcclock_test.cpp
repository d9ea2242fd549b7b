/*
 * Checks how the clock's text is put together, then the window that shows it inside an MDI area.
 * The window reads its hours and minutes from the shared Globals, so the test changes the text
 * there and fires the timer to see it taken up.
 */
#include "main/core/widgets/utcclock.h"

#include "main/core/globals.h"

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velorin;

TEST(UtcClockText, HoursMinutesSeconds)
{
    EXPECT_EQ(UtcClockText(QStringLiteral("0905"), 30), QStringLiteral("09:05:30"));
    EXPECT_EQ(UtcClockText(QString(), 7), QStringLiteral("00:00:07"));
    EXPECT_EQ(UtcClockText(QStringLiteral("2359"), 59), QStringLiteral("23:59:59"));
    // Short text is filled with zeros on the left: "5" counts as "0005", five minutes past
    // midnight.
    EXPECT_EQ(UtcClockText(QStringLiteral("5"), 0), QStringLiteral("00:05:00"));
}

// The digits: the tick and the font that follows the width. The place and
// size are the opener's (the frame's tests).
TEST(UtcClockWindow, TickAndDigitsThatFollowTheWidth)
{
    Globals g;
    g.UtcTimeText = QStringLiteral("1405");
    QMainWindow main;
    auto *mdi = new QMdiArea(&main);
    main.setCentralWidget(mdi);
    main.resize(1200, 900);
    main.show();

    auto *clock = new UtcClockWindow(g);
    QMdiSubWindow *frame = mdi->addSubWindow(clock);
    // Integer division makes this 266 by 66 pixels, the width at which the small font is measured.
    frame->resize(4000 / 15, 1000 / 15);
    frame->show();
    // The first size shows the digits whole.
    EXPECT_LE(clock->findChild<QLabel *>(QStringLiteral("Label1"))->height(), clock->height());
    EXPECT_EQ(clock->windowTitle(), QStringLiteral("UTC Time"));
    EXPECT_TRUE(clock->timeText().startsWith(QStringLiteral("14:05:")));
    auto *timer = clock->findChild<QTimer *>(QStringLiteral("Timer1"));
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_FALSE(clock->findChild<QLabel *>(QStringLiteral("Label2"))->isVisible());

    g.UtcTimeText = QStringLiteral("0001");
    // Fires the tick directly, so the test need not wait out the interval of 1000 ms.
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_TRUE(clock->timeText().startsWith(QStringLiteral("00:01:")));

    // Wider window, bigger digits; the text always fits.
    auto *label = clock->findChild<QLabel *>(QStringLiteral("Label1"));
    const qreal small = label->font().pointSizeF();
    frame->resize(600, 120);
    const qreal large = label->font().pointSizeF();
    EXPECT_GT(large, small);
    // For 600 pixels the bound is 9000 - 300 + 15 = 8715, so the label may be at most 581 pixels
    // wide; for 60 pixels below it is 615, or 41 pixels.
    EXPECT_LE(label->width() * 15, 600 * 15 - 300 + 15);
    frame->resize(60, 120);
    EXPECT_LT(label->font().pointSizeF(), small);
    EXPECT_LE(label->width() * 15, 60 * 15 - 300 + 15);
    // Wide but low: the width alone would allow big digits, so the height must limit the font too.
    frame->resize(600, 50);
    EXPECT_LE(label->height(), clock->height());
}
