/*
 * Checks the window size worked out for a picture, then takes one viewer through showing, copying
 * and printing. The steps of the second test build on each other: the picture shown first is the
 * one later copied and printed.
 */
#include "main/logbookwindows/editor/photoviewer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <functional>
#include <gtest/gtest.h>

namespace velorin::testing {
namespace {

// The printer as the test sets it; an empty one takes nothing.
struct TestPicturePrinter final : PicturePrinter
{
    struct
    {
        std::function<void(const QImage &picture)> printPicture;
    } on;
    void printPicture(const QImage &picture) override
    {
        // Calling an empty std::function would throw, so an unset handler is skipped.
        if (on.printPicture)
            on.printPicture(picture);
    }
};

TEST(PhotoViewer, WindowSizeFollowsThePicture)
{
    // 300 x 15 = 4500 and 200 x 15 = 3000; the picture area adds 30 and 130 to these, and the
    // window is 120 larger than the area each way.
    const PhotoViewerSize s = PhotoViewerSizeFor(QSize(300, 200), 15, 15);
    EXPECT_EQ(s.window, QSize(4650, 3250));
    EXPECT_EQ(s.pictureArea, QSize(4530, 3130));
}

TEST(PhotoViewer, ShowsTheHandedPictureAndCopiesIt)
{
    Form88 viewer;
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QApplication::clipboard()->clear();
    ASSERT_TRUE(viewer.DisplayPic(picture));
    EXPECT_EQ(viewer.picture(), picture);
    EXPECT_TRUE(QApplication::clipboard()->image().isNull()) << "handed over, not pasted";
    EXPECT_GT(viewer.width(), 30);
    EXPECT_FALSE(viewer.DisplayPic(QImage()));
    EXPECT_EQ(viewer.picture(), picture) << "keeps what it showed";

    auto *print = viewer.findChild<QAction *>(QStringLiteral("puPrint"));
    ASSERT_NE(print, nullptr);
    EXPECT_FALSE(print->isEnabled());
    viewer.toolClicked(QStringLiteral("puCopy"));
    // The clipboard may return another pixel format, and QImage's comparison takes the format into
    // account.
    EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), picture);

    // With a designer to take it, Print hands the picture over.
    QImage printed;
    TestPicturePrinter printer;
    printer.on.printPicture = [&printed](const QImage &p) { printed = p; };
    viewer.setPrinter(&printer);
    EXPECT_TRUE(print->isEnabled());
    viewer.toolClicked(QStringLiteral("puPrint"));
    EXPECT_EQ(printed, picture);
}

} // namespace
} // namespace velorin::testing
