#include "fixture.h"

#include <QAction>
#include <QImage>
#include <QMdiArea>
#include <QPlainTextEdit>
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
    const QImage stretched = ComposeBackground(picture, {100, 50}, 1, QStringLiteral("50x50y"));
    EXPECT_EQ(stretched.pixelColor(99, 49), QColor(Qt::red));
    const QImage placed = ComposeBackground(picture, {100, 50}, 0, QStringLiteral("50x50y"));
    EXPECT_EQ(placed.pixelColor(49, 24), QColor(Qt::white));
    EXPECT_EQ(placed.pixelColor(50, 25), QColor(Qt::red));
    EXPECT_EQ(placed.pixelColor(59, 34), QColor(Qt::red));
    EXPECT_EQ(placed.pixelColor(60, 35), QColor(Qt::white));
    const QImage corner = ComposeBackground(picture, {100, 50}, 0, QStringLiteral("garbage"));
    EXPECT_EQ(corner.pixelColor(0, 0), QColor(Qt::red));
    // Not a picture: a blank area, no crash.
    const QImage blank = ComposeBackground(QImage(), {100, 50}, 1, QString());
    EXPECT_EQ(blank.pixelColor(10, 10), QColor(Qt::white));
}

TEST(Background, AFileThatIsNoPictureLeavesTheFrameWorking)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    f.tmp.writeFile(QStringLiteral("fake.jpg"), "not a picture");
    f.g.DisplayBackgroundPicture = true;
    f.g.DisplayPicturePath = f.tmp.file(QStringLiteral("fake.jpg"));
    f.g.DisplayPictureScale = 1;
    w->resize(300, 200);
    w->PaintBackground(false);
    w->PaintBackground(true);
    SUCCEED();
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
    EXPECT_TRUE(CanSelectAll(web.objectName(), &browser));
    web.setObjectName(QStringLiteral("Form80")); // its outside twin is not listed
    EXPECT_FALSE(CanSelectAll(web.objectName(), &browser));
    notepad.setObjectName(QStringLiteral("Form74"));
    QWidget other(&notepad);
    EXPECT_FALSE(CanSelectAll(notepad.objectName(), &other));
    EXPECT_TRUE(CanSelectAll(QString(), nullptr));
}

TEST(CheckFileExists, AnUncheckablePathIsNoFile)
{
    TempFolder tmp;
    tmp.writeFile(QStringLiteral("a.exe"), "x");
    EXPECT_TRUE(CheckFileExists(tmp.file(QStringLiteral("a.exe"))));
    EXPECT_FALSE(CheckFileExists(tmp.path())); // a folder
    EXPECT_FALSE(CheckFileExists(QString()));
    EXPECT_FALSE(CheckFileExists(QStringLiteral("/tmp/a") + QChar(0) + QStringLiteral("b")));
}

} // namespace
} // namespace velorin::testing
