/*
 * Runs the help search at three levels over a small folder of pages written for each test: the
 * search function itself, the dialog with its buttons and list, and the viewer's Ctrl+F. The
 * dialog's controls are reached by object name, so renaming one there breaks the lookups here.
 * Pages chosen in the dialog are caught through its open signal.
 */
#include "main/mainwindow/help/helpsearch.h"
#include "main/mainwindow/help/helpviewer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace velorin {
namespace {

// Writes one file, making its folders first. A failed ASSERT_TRUE ends just this function, and the
// calling test goes on.
void Write(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Three pages hold "contact" in their text, but "save" is in the text of two, since Awards.htm has
// it in a comment. notes.txt holds both words and must not turn up, not being an HTML page. The
// folder is removed with the struct, so it has to outlive the dialogs that search it.
struct HelpFolder
{
    QTemporaryDir dir;
    HelpFolder()
    {
        Write(dir.filePath("Log.htm"), "<html><head><title>The Log Window</title></head><body>"
                                       "<p>Log a contact: the <b>Call</b> box, then Save. "
                                       "Save keeps the contact.</p></body></html>");
        Write(dir.filePath("Awards.htm"),
              "<html><head><title>Awards</title></head><body>Each contact counts for "
              "DXCC.<!-- Save --></body></html>");
        Write(dir.filePath("sub/Spots.html"),
              "<html><head><title>DX Spots</title></head><body>Save a spot; the "
              "<span>contact</span> follows.</body></html>");
        Write(dir.filePath("notes.txt"), "save contact");
    }
};

TEST(HelpSearch, PagesHoldingEveryWordMostHitsFirstMarkupLeftOut)
{
    HelpFolder h;
    // Neither page has the two words side by side, so the hit count decides the order: Log.htm has
    // Save twice and contact twice, 4 in all, against 2 for Spots.html.
    const QList<HelpPageHit> hits = SearchHelpPages(h.dir.path(), QStringLiteral("SAVE contact"));
    ASSERT_EQ(hits.size(), 2);
    EXPECT_EQ(hits.at(0).file, QStringLiteral("Log.htm"));
    EXPECT_EQ(hits.at(0).title, QStringLiteral("The Log Window"));
    EXPECT_EQ(hits.at(0).count, 4);
    EXPECT_EQ(hits.at(1).file, QStringLiteral("sub/Spots.html"));
    // A word only in markup or a comment, or in no page: nothing.
    EXPECT_TRUE(SearchHelpPages(h.dir.path(), QStringLiteral("span")).isEmpty());
    EXPECT_TRUE(SearchHelpPages(h.dir.path(), QStringLiteral("contact zebra")).isEmpty());
    // A query of blanks has no word to look for, and must not match every page.
    EXPECT_TRUE(SearchHelpPages(h.dir.path(), QStringLiteral("  ")).isEmpty());
    EXPECT_TRUE(SearchHelpPages(QString(), QStringLiteral("contact")).isEmpty());
    // value(0) gives an empty hit when the list is empty, so a failure here is a plain mismatch.
    EXPECT_EQ(SearchHelpPages(h.dir.path(), QStringLiteral("dxcc")).value(0).title,
              QStringLiteral("Awards"));
}

TEST(HelpSearch, TheDialogListsThePagesAndOpensTheChosenOne)
{
    HelpFolder h;
    QList<QUrl> opened;
    HelpSearchDialog d(h.dir.path());
    QObject::connect(&d, &HelpSearchDialog::open, [&](const QUrl &url) { opened << url; });
    d.findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("contact"));
    d.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    auto *list = d.findChild<QListWidget *>(QStringLiteral("List1"));
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(d.findChild<QLabel *>(QStringLiteral("Label1"))->text(),
              QStringLiteral("3 topics found."));
    // The last row, not the first one that a search makes current, shows that Command2 follows the
    // choice made.
    list->setCurrentRow(2);
    d.findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().isLocalFile());
    EXPECT_TRUE(opened.first().toLocalFile().startsWith(h.dir.path() + QLatin1Char('/')));
    // The item carries its page under Qt::UserRole; comparing file names works whether that is a
    // full path or one below the folder.
    EXPECT_EQ(opened.first().fileName(),
              QFileInfo(list->item(2)->data(Qt::UserRole).toString()).fileName());
    // A press of the middle or right button over another topic chooses none.
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    const QPoint other = list->visualItemRect(list->item(0)).center();
    for (const Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
        QTest::mousePress(list->viewport(), button, {}, other);
        QTest::mouseRelease(list->viewport(), button, {}, other);
        EXPECT_EQ(list->currentRow(), 2) << button;
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
        EXPECT_EQ(opened.last().fileName(),
                  QFileInfo(list->item(2)->data(Qt::UserRole).toString()).fileName())
            << button;
    }

    d.findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("nowhere"));
    d.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(d.findChild<QLabel *>(QStringLiteral("Label1"))->text(),
              QStringLiteral("No topics found."));
}

// A press of the middle or right button on another topic leaves the one
// chosen: Show opens that one.
TEST(HelpSearch, OnlyTheLeftButtonChoosesTheTopicShowOpens)
{
    HelpFolder h;
    QList<QUrl> opened;
    HelpSearchDialog d(h.dir.path());
    QObject::connect(&d, &HelpSearchDialog::open, [&](const QUrl &url) { opened << url; });
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("contact"));
    d.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    auto *list = d.findChild<QListWidget *>(QStringLiteral("List1"));
    ASSERT_EQ(list->count(), 3);
    // The search itself makes the first row current; this is the choice the clicks below must
    // leave alone.
    ASSERT_EQ(list->currentRow(), 0);
    for (const Qt::MouseButton b : {Qt::MiddleButton, Qt::RightButton})
        QTest::mouseClick(list->viewport(), b, {}, list->visualItemRect(list->item(2)).center());
    d.findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    // One entry also proves that the clicks in the list opened nothing by themselves.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().fileName(),
              QFileInfo(list->item(0)->data(Qt::UserRole).toString()).fileName());
}

// The viewer's Search (Ctrl+F) opens one search window and, asked for
// again, brings that one back as the operator left it.
TEST(HelpSearch, TheViewersSearchIsOneWindow)
{
    HelpFolder h;
    // Made with new because the viewer deletes itself on closing.
    auto *viewer = new HelpViewer(h.dir.path());
    viewer->show();
    // The shortcut works in the active window, hence the wait before the key is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
    QTest::keyClick(viewer->browser(), Qt::Key_F, Qt::ControlModifier);
    auto *search = viewer->findChild<HelpSearchDialog *>();
    ASSERT_NE(search, nullptr);
    // The text marks this window: one made anew would not carry it.
    search->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("contact"));
    viewer->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
    QTest::keyClick(viewer->browser(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(viewer->findChildren<HelpSearchDialog *>().size(), 1);
    EXPECT_EQ(search->findChild<QLineEdit *>(QStringLiteral("Text1"))->text(),
              QStringLiteral("contact"));
    EXPECT_TRUE(QTest::qWaitForWindowActive(search));
    // Closed and asked for again: the same window, shown.
    search->close();
    viewer->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
    QTest::keyClick(viewer->browser(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(viewer->findChildren<HelpSearchDialog *>().size(), 1);
    EXPECT_TRUE(search->isVisible());
    viewer->close();
}

} // namespace
} // namespace velorin
