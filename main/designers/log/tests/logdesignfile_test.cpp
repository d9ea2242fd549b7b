/*
 * Checks the text form of a log design in both directions. Example() supplies one design, which is
 * compared line by line with the expected text and also written to a temporary folder and read
 * back. The reader tests pass raw bytes together with a start design, so they show which start
 * values survive and which the text replaces. The remaining tests cover an oversized line,
 * eight-bit text and a write that cannot succeed.
 */
#include "main/designers/log/logdesignfile.h"
#include "testsupport/tempfolder.h"

#include <gtest/gtest.h>

using namespace velorin::designers::log;

namespace {

// The fields set here show up in the expected lines as chosen values; whatever is left alone, such
// as the Arial faces and the size 6 of the log font, comes from the defaults of LogDesign.
// Changing such a default therefore changes the expected text as well.
LogDesign Example()
{
    LogDesign d;
    d.checkedItems = {QStringLiteral("Header: Call"),
                      QStringLiteral("Header: Page Number"),
                      QStringLiteral("Title"),
                      QStringLiteral("Log"),
                      QStringLiteral("Log: Grid Lines"),
                      QStringLiteral("DATA: Call"),
                      QStringLiteral("DATA: Frequency R")};
    d.bHeaderLogName = false;
    d.bIntro = false;
    d.title = QStringLiteral("My log");
    d.fntTitle.bBold = true;
    // Only 648 above the smallest signed 32-bit value, so a colour handled as unsigned would come
    // out as 2147484296 and fail both the text test and the round trip.
    d.fntLog.lColor = -2147483000;
    d.orientation = 1;
    d.paper = 9;
    return d;
}

} // namespace

TEST(LogDesignFile, WritesTheLinesInOrder)
{
    // Splitting at the full CR LF pair leaves a bare LF inside an element, where the comparison
    // catches it. The empty last element expected below stands for the line break that ends the
    // text.
    const QStringList lines =
        QString::fromUtf8(LogDesignFileText(Example())).split(QStringLiteral("\r\n"));
    const QStringList expected = {"'Velorin Log Design File",
                                  "'www.velorin.org",
                                  "'Column selections",
                                  "List Header: Call",
                                  "List Header: Page Number",
                                  "List Title",
                                  "List Log",
                                  "List Log: Grid Lines",
                                  "List DATA: Call",
                                  "List DATA: Frequency R",
                                  "",
                                  "'Header text",
                                  "Call On",
                                  "Logname Off",
                                  "PageNo On",
                                  "FontNameHeader Arial",
                                  "FontSizeHeader 12",
                                  "FontColorHeader 0",
                                  "FontBoldHeader False",
                                  "FontItalicHeader False",
                                  "FontStrikeHeader False",
                                  "",
                                  "'Title text",
                                  "Title On",
                                  "TitleText My log",
                                  "FontNameTitle Arial",
                                  "FontSizeTitle 14",
                                  "FontColorTitle 0",
                                  "FontBoldTitle True",
                                  "FontItalicTitle False",
                                  "FontStrikeTitle False",
                                  "",
                                  "'Intro text",
                                  "Intro Off",
                                  "FontNameIntro Arial",
                                  "FontSizeIntro 14",
                                  "FontColorIntro 0",
                                  "FontBoldIntro False",
                                  "FontItalicIntro False",
                                  "FontStrikeIntro False",
                                  "",
                                  "'Log text",
                                  "Log On",
                                  "FontNameLog Arial",
                                  "FontSizeLog 6",
                                  "FontColorLog -2147483000",
                                  "FontBoldLog False",
                                  "FontItalicLog False",
                                  "FontStrikeLog False",
                                  "",
                                  "'Style",
                                  "Orientation 1",
                                  "Paper 9",
                                  ""};
    EXPECT_EQ(lines, expected);
}

TEST(LogDesignFile, ReadsBackWhatItWrote)
{
    velorin::testing::TempFolder dir;
    const QString path = dir.file(QStringLiteral("my.design.ldf"));
    QString error;
    // An assertion, because the reads below have nothing to work on when the file was not written.
    ASSERT_TRUE(WriteLogDesignFile(path, Example(), &error)) << error.toStdString();
    LogDesign start;
    // This item is not in the file and must be gone afterwards: the List lines replace the start's
    // items instead of adding to them.
    start.checkedItems = {QStringLiteral("Introduction")};
    const LogDesign d = ReadLogDesignText(dir.readFile(QStringLiteral("my.design.ldf")), start);
    EXPECT_EQ(d.checkedItems, Example().checkedItems);
    EXPECT_TRUE(d.fntTitle.bBold);
    EXPECT_EQ(d.fntLog.lColor, -2147483000);
    EXPECT_EQ(d.title, QStringLiteral("My log"));
    EXPECT_EQ(d.paper, 9);
    EXPECT_EQ(d.orientation, 1);
    // The name ends at the first dot, so "my.design.ldf" gives "my" and not "my.design".
    EXPECT_EQ(LogDesignName(path), QStringLiteral("my"));
}

TEST(LogDesignFile, ReaderCases)
{
    LogDesign start;
    start.title = QStringLiteral("kept");
    // A value other than 0 tells three outcomes apart: without a Paper line the 5 stays, "Paper
    // x9" gives 0, and "Paper 11.5" gives 12.
    start.paper = 5;
    struct Case
    {
        const char *text;
        // Items keep their letter case, so "List title" and "List Title" are two entries, in file
        // order.
        QStringList checked;
        // In these rows the key must begin with exactly "Font" while the rest may vary in case:
        // "FontBOLDTITLE true" is taken, "fontBoldTitle True" and "FONTSIZETITLE 30" are not.
        bool titleBold, introBold;
        // Unlike Paper, a size that cannot be used keeps the earlier one: 99999, "abc" and "12abc"
        // all leave 14. Half to even turns 12.5 into 12.
        int size;
        // One space ends the key and the rest belongs to the value, so two spaces give " Courier".
        // Numbers tolerate the extra blanks.
        QString name;
        int paper;
        qint32 color = 0;
    } cases[] = {
        {"", {}, false, false, 14, "Arial", 5},
        {"'only a comment\r\n", {}, false, false, 14, "Arial", 5},
        {"FontBoldIntro True\r\n", {}, false, true, 14, "Arial", 5},
        {"FontBOLDTITLE true\nFontSIZETITLE 20\nFONTSIZETITLE 30\n",
         {},
         true,
         false,
         20,
         "Arial",
         5},
        {"fontBoldTitle True\r\n", {}, false, false, 14, "Arial", 5},
        {"FontNameTitle  Courier\r\nFontSizeTitle 99999\r\nFontSizeTitle abc\r\n",
         {},
         false,
         false,
         14,
         " Courier",
         5},
        {"List title\r\nList Title\r\nTitle Off\r\nPaper x9\r\n",
         {"title", "Title"},
         false,
         false,
         14,
         "Arial",
         0},
        {"Paper 9\r\nUnknown 1\r\nPaper 11.5", {}, false, false, 14, "Arial", 12},
        // A number only as a whole value, rounded half to even.
        {"FontSizeTitle 12abc\r\nFontColorTitle 255x\r\n", {}, false, false, 14, "Arial", 5},
        {"FontSizeTitle 12.5\r\nFontColorTitle -7.5\r\n", {}, false, false, 12, "Arial", 5, -8},
        {"FontSizeTitle  16 \r\nFontColorTitle  255\r\n", {}, false, false, 16, "Arial", 5, 255},
    };
    for (const Case &c : cases) {
        const LogDesign d = ReadLogDesignText(QByteArray(c.text), start);
        EXPECT_EQ(d.checkedItems, c.checked) << c.text;
        EXPECT_EQ(d.fntTitle.bBold, c.titleBold) << c.text;
        EXPECT_EQ(d.fntIntro.bBold, c.introBold) << c.text;
        EXPECT_EQ(d.fntTitle.iSize, c.size) << c.text;
        EXPECT_EQ(d.fntTitle.sName, c.name) << c.text;
        EXPECT_EQ(d.paper, c.paper) << c.text;
        EXPECT_EQ(d.fntTitle.lColor, c.color) << c.text;
        // No row has a TitleText line; "Title Off" in particular must not be mistaken for one.
        EXPECT_EQ(d.title, QStringLiteral("kept")) << c.text;
    }
}

TEST(LogDesignFile, HugeLineIsPassedOver)
{
    // The line holds ten mebibytes of value. It must leave the title alone without ending the
    // read, so the List line after it still counts.
    QByteArray text = "TitleText " + QByteArray(10 * 1024 * 1024, 'x') + "\r\nList Log\r\n";
    LogDesign start;
    start.title = QStringLiteral("kept");
    const LogDesign d = ReadLogDesignText(text, start);
    EXPECT_EQ(d.title, QStringLiteral("kept"));
    EXPECT_EQ(d.checkedItems, QStringList{QStringLiteral("Log")});
}

TEST(LogDesignFile, OldEightBitFilesAreRead)
{
    // 0xD6 followed by "s" is not valid UTF-8, so the reader has to fall back to an eight-bit code
    // page, where that byte is Ö.
    const LogDesign d = ReadLogDesignText(QByteArray("TitleText Log de \xD6sterreich\r\n"), {});
    EXPECT_EQ(d.title, QString::fromUtf8("Log de Österreich"));
}

TEST(LogDesignFile, FailedWriteIsReported)
{
    QString error;
    // The folder does not exist and the writer is not expected to create it; it must return false
    // and also fill in the message.
    EXPECT_FALSE(
        WriteLogDesignFile(QStringLiteral("/nonexistent/folder/x.ldf"), LogDesign{}, &error));
    EXPECT_FALSE(error.isEmpty());
}
