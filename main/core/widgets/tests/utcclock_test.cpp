#include "main/core/widgets/utcclock.h"

#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "testsupport/tempfolder.h"

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velorin;

namespace {

// A settings store of the test's own, in place of the program's.
struct ClockFixture
{
    velorin::testing::TempFolder folder;
    Globals &g = globals();
    std::shared_ptr<SettingsStore> saved = g.Settings;

    ClockFixture()
    {
        g.Settings =
            std::make_shared<SettingsStore>(folder.file(QStringLiteral("Velorin.ini")),
                                            platform::DataProtection::Backend::KeyFileOnly);
    }
    ~ClockFixture()
    {
        g.Settings = saved;
        g.MoveOutside = QStringLiteral("||");
    }
};

} // namespace

TEST(UtcClockText, HoursMinutesSeconds)
{
    EXPECT_EQ(UtcClockText(QStringLiteral("0905"), 30), QStringLiteral("09:05:30"));
    EXPECT_EQ(UtcClockText(QString(), 7), QStringLiteral("00:00:07"));
    EXPECT_EQ(UtcClockText(QStringLiteral("2359"), 59), QStringLiteral("23:59:59"));
    EXPECT_EQ(UtcClockText(QStringLiteral("5"), 0), QStringLiteral("00:05:00"));
}

TEST(UtcClockWindow, DefaultsTickAndStoredPlacement)
{
    ClockFixture f;
    f.g.UtcTimeText = QStringLiteral("1405");
    QMainWindow main;
    auto *mdi = new QMdiArea(&main);
    main.setCentralWidget(mdi);
    main.resize(1200, 900);
    main.show();

    UtcClockWindow *clock = OpenUtcClock(f.g, mdi, &main);
    ASSERT_EQ(mdi->subWindowList().size(), 1);
    EXPECT_EQ(clock->windowTitle(), QStringLiteral("UTC Time"));
    EXPECT_TRUE(clock->timeText().startsWith(QStringLiteral("14:05:")));
    auto *timer = clock->findChild<QTimer *>(QStringLiteral("Timer1"));
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_FALSE(clock->findChild<QLabel *>(QStringLiteral("Label2"))->isVisible());
    QWidget *frame = mdi->subWindowList().first();
    EXPECT_EQ(frame->size(), QSize(4000 / 15, 1000 / 15)); // first start: 4000 x 1000 twips
    EXPECT_EQ(frame->pos(), QPoint(1000 / 15, 1000 / 15));

    f.g.UtcTimeText = QStringLiteral("0001");
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_TRUE(clock->timeText().startsWith(QStringLiteral("00:01:")));

    // Wider window, bigger digits; the text always fits.
    auto *label = clock->findChild<QLabel *>(QStringLiteral("Label1"));
    const qreal small = label->font().pointSizeF();
    frame->resize(600, 120);
    const qreal large = label->font().pointSizeF();
    EXPECT_GT(large, small);
    EXPECT_LE(label->width() * 15, 600 * 15 - 300 + 15);
    frame->resize(60, 120);
    EXPECT_LT(label->font().pointSizeF(), small);
    EXPECT_LE(label->width() * 15, 60 * 15 - 300 + 15);

    frame->setGeometry(30, 40, 300, 90);
    frame->close();
    EXPECT_EQ(f.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("ClockWidth")),
              QStringLiteral("4500"));
    EXPECT_EQ(f.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("ClockLeft")),
              QStringLiteral("450"));

    f.g.MoveOutside = QStringLiteral("||107|");
    UtcClockWindow *outside = OpenUtcClock(f.g, mdi, &main);
    EXPECT_TRUE(outside->isWindow());
    EXPECT_EQ(outside->size(), QSize(300, 90)); // where the last one was closed
    outside->close();
}
