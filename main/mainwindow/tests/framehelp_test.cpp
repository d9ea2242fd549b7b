/*
 * Checks how a background picture is stretched or placed, first on plain images and then in a
 * running main window, and what the select-all and file-exists helpers accept. The window tests
 * set the display options on the fixture's Globals and then resize the window, since it is the
 * resize that composes the background from them. They read the result back from the brush of the
 * MDI area and compare it with the client area. The last two tests need no main window.
 */
#include "fixture.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include "main/mainwindow/background.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/selectall.h"
#include "main/mainwindow/windowhelpers.h"

namespace velorin::testing {
namespace {

TEST(Background, StretchedOrPlacedByPercent)
{
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Stretching fills the area up to its last pixel, (99, 49); the position is passed too but has
    // no effect.
    const QImage stretched = ComposeBackground(picture, {100, 50}, 1, QStringLiteral("50x50y"));
    EXPECT_EQ(stretched.pixelColor(99, 49), QColor(Qt::red));
    // The two percents give the picture's top left corner: 50% of 100 is 50 and 50% of 50 is 25,
    // so the 10 by 10 picture covers x 50 to 59 and y 25 to 34. The pixels checked are the first
    // and last inside it and their diagonal neighbours outside.
    const QImage placed = ComposeBackground(picture, {100, 50}, 0, QStringLiteral("50x50y"));
    EXPECT_EQ(placed.pixelColor(49, 24), QColor(Qt::white));
    EXPECT_EQ(placed.pixelColor(50, 25), QColor(Qt::red));
    EXPECT_EQ(placed.pixelColor(59, 34), QColor(Qt::red));
    EXPECT_EQ(placed.pixelColor(60, 35), QColor(Qt::white));
    const QImage corner = ComposeBackground(picture, {100, 50}, 0, QStringLiteral("garbage"));
    EXPECT_EQ(corner.pixelColor(0, 0), QColor(Qt::red));
    // A stored text that is no number counts as 0; one far beyond the area
    // keeps the picture off it.
    const struct
    {
        const char *position;
        QPoint red;
    } stored[] = {{"nanx50y", {0, 25}}, {"50xinfy", {50, 0}}, {"-infx-nany", {0, 0}}};
    for (const auto &c : stored) {
        const QImage shown =
            ComposeBackground(picture, {100, 50}, 0, QString::fromLatin1(c.position));
        EXPECT_EQ(shown.pixelColor(c.red), QColor(Qt::red)) << c.position;
    }
    // 4294967306 is 2^32 + 10. As a percentage of the width 100 it is that many pixels, which cut
    // to 32 bits would be 10 and bring the picture back into view; 8589934612 percent of the
    // height 50 comes to the same number.
    for (const char *far : {"4294967306x0y", "0x8589934612y", "1e300x1e300y", "-4294967306x0y"}) {
        const QImage shown = ComposeBackground(picture, {100, 50}, 0, QString::fromLatin1(far));
        bool blank = true;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                blank = blank && shown.pixelColor(x, y) == QColor(Qt::white);
        EXPECT_TRUE(blank) << far;
    }
    // Not a picture: a blank area, no crash.
    const QImage blank = ComposeBackground(QImage(), {100, 50}, 1, QString());
    EXPECT_EQ(blank.pixelColor(10, 10), QColor(Qt::white));
}

// The background as the frame shows it: its brush's picture, at the size of the client area.
QImage ShownBackground(MDIForm1 &w)
{
    return w.findChild<QMdiArea *>(QStringLiteral("MDIClient"))->background().textureImage();
}

QSize ClientArea(MDIForm1 &w)
{
    return w.findChild<QMdiArea *>(QStringLiteral("MDIClient"))->viewport()->size();
}

// Resized by the operator: the frame's client area follows before the check.
bool ResizeTo(MDIForm1 &w, const QSize &size)
{
    // The wait ends once the client area differs from this size, so a caller must ask for a size
    // that changes it. Asking for the present size would run out the 5 seconds and return false.
    const QSize before = ClientArea(w);
    w.resize(size);
    return QTest::qWaitFor([&] { return ClientArea(w) != before; }, 5000);
}

TEST(Background, ComposedAgainAtEachResizeOfTheMainWindow)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    f.start(*w, 0);
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(f.tmp.file(QStringLiteral("back.png"))));
    f.g.DisplayBackgroundPicture = true;
    f.g.DisplayPicturePath = f.tmp.file(QStringLiteral("back.png"));
    f.g.DisplayPictureScale = 0;
    f.g.DisplayPicturePosition = QStringLiteral("50x50y");
    ASSERT_TRUE(ResizeTo(*w, {500, 400}));
    QImage shown = ShownBackground(*w);
    QSize area = ClientArea(*w);
    ASSERT_EQ(shown.size(), area);
    // Its corner at the centre of the client area, the rest blank.
    const QPoint centre(qRound(area.width() * 0.5), qRound(area.height() * 0.5));
    EXPECT_EQ(shown.pixelColor(centre), QColor(Qt::red));
    // One pixel up and left of the corner is still blank, which pins the placement to the exact
    // pixel.
    EXPECT_EQ(shown.pixelColor(centre - QPoint(1, 1)), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::white));

    // Stretched: the whole area, whatever the position.
    f.g.DisplayPictureScale = 1;
    ASSERT_TRUE(ResizeTo(*w, {600, 450}));
    shown = ShownBackground(*w);
    area = ClientArea(*w);
    ASSERT_EQ(shown.size(), area);
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(area.width() - 1, area.height() - 1), QColor(Qt::red));

    // The picture gone: the last background stays.
    ASSERT_TRUE(QFile::remove(f.g.DisplayPicturePath));
    ASSERT_TRUE(ResizeTo(*w, {550, 420}));
    // Image equality includes the size, so the background is still the one composed for the 600 by
    // 450 window, although the client area has changed since.
    EXPECT_EQ(ShownBackground(*w), shown);
    // The option off: the same.
    ASSERT_TRUE(picture.save(f.g.DisplayPicturePath));
    // The file is back in place, so the option being off is now the one reason for keeping the old
    // background.
    f.g.DisplayBackgroundPicture = false;
    ASSERT_TRUE(ResizeTo(*w, {520, 410}));
    EXPECT_EQ(ShownBackground(*w), shown);
}

TEST(Background, AFileThatIsNoPictureLeavesABlankBackground)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    f.start(*w, 0);
    f.tmp.writeFile(QStringLiteral("fake.jpg"), "not a picture");
    f.g.DisplayBackgroundPicture = true;
    f.g.DisplayPicturePath = f.tmp.file(QStringLiteral("fake.jpg"));
    f.g.DisplayPictureScale = 1;
    ASSERT_TRUE(ResizeTo(*w, {300, 200}));
    const QImage shown = ShownBackground(*w);
    // Unlike a missing file, which leaves the last background standing, a file that exists but
    // cannot be read gives a new white one at the full client size.
    ASSERT_EQ(shown.size(), ClientArea(*w));
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::white));
    // Cleared: no picture behind the windows.
    w->PaintBackground(true);
    EXPECT_TRUE(ShownBackground(*w).isNull());
}

TEST(SelectAll, ListedWindowsWithText)
{
    QWidget notepad;
    notepad.setObjectName(QStringLiteral("Form74"));
    auto *box = new QPlainTextEdit(&notepad);
    EXPECT_FALSE(CanSelectAll(notepad.objectName(), box)); // empty
    box->setPlainText(QStringLiteral("text"));
    EXPECT_TRUE(CanSelectAll(notepad.objectName(), box));
    SelectAllText(box);
    EXPECT_EQ(box->textCursor().selectedText(), QStringLiteral("text"));
    QWidget web;
    web.setObjectName(QStringLiteral("Form7"));
    QWidget browser(&web);
    // On Form7 a plain widget is accepted without having text, whereas Form74 refuses one below.
    EXPECT_TRUE(CanSelectAll(web.objectName(), &browser));
    web.setObjectName(QStringLiteral("Form80")); // its outside twin is not listed
    EXPECT_FALSE(CanSelectAll(web.objectName(), &browser));
    notepad.setObjectName(QStringLiteral("Form74"));
    QWidget other(&notepad);
    EXPECT_FALSE(CanSelectAll(notepad.objectName(), &other));
    EXPECT_TRUE(CanSelectAll(QString(), nullptr));
}

TEST(CheckFileExists, OnlyAMissingFileIsNoFile)
{
    TempFolder tmp;
    tmp.writeFile(QStringLiteral("a.exe"), "x");
    const QString file = tmp.file(QStringLiteral("a.exe"));
    // False means the path is known not to be a file; where the question itself fails, the answer
    // is true. A name of 300 characters is over the 255-byte limit common to Linux file systems,
    // and a NUL cannot be part of a path.
    const struct
    {
        const char *what;
        QString path;
        bool exists;
    } cases[] = {
        {"a file", file, true},
        {"a folder", tmp.path(), false},
        {"nothing named", QString(), false},
        {"a missing file", tmp.file(QStringLiteral("b.exe")), false},
        {"below a file", file + QStringLiteral("/b.exe"), false},
        // The file system cannot answer for these: the check is not made.
        {"a name too long", tmp.file(QString(300, QLatin1Char('d'))), true},
        {"a NUL", QStringLiteral("/tmp/a") + QChar(0) + QStringLiteral("b"), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CheckFileExists(c.path), c.exists) << c.what;
}

} // namespace
} // namespace velorin::testing
