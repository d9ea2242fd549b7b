/*
 * Checks against real X windows, each on a display of its own, that only an exact title is asked
 * to close.
 */
#include "platform/toplevelwindows.h"
#include "testsupport/virtualdisplay.h"
#include "testsupport/xwindow.h"

#include <gtest/gtest.h>

using velorin::platform::CloseTopLevelWindow;

using velorin::testing::OutsideWindow;

TEST(CloseTopLevelWindow, OnlyTheWindowOfThatTitleIsAskedToClose)
{
    // The same title must match with either setting of utf8Name, while a longer title or another
    // case must not.
    const struct
    {
        const char *title;
        bool utf8Name;
        bool closed;
    } cases[] = {{"Velorin VP", true, true},
                 {"Velorin VP", false, true},
                 {"Velorin VP Setup", true, false},
                 {"velorin vp", true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // A display of its own: no window of another case is still about.
        velorin::testing::VirtualDisplay x;
        ASSERT_TRUE(x.start());
        const QByteArray display = x.display().toLatin1();
        OutsideWindow w(display, c.title, c.utf8Name);
        EXPECT_EQ(CloseTopLevelWindow(QStringLiteral("Velorin VP"), display), c.closed);
        if (c.closed)
            EXPECT_TRUE(w.closeAsked());
    }
}

TEST(CloseTopLevelWindow, WithoutADisplayThereIsNone)
{
    EXPECT_FALSE(CloseTopLevelWindow(QStringLiteral("Velorin VP"), QByteArrayLiteral(":999")));
    // An empty title is turned down before any display is opened.
    EXPECT_FALSE(CloseTopLevelWindow(QString(), QByteArrayLiteral(":999")));
}
