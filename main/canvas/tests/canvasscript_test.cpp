/*
 * Checks the canvas script format by writing objects out, reading them back and comparing each
 * field. Some tests go through Pic and real files in a temporary folder, others call the reader
 * and writer directly on bytes. Together they fix what the reader tolerates (comments, extra
 * fields, unknown kinds) and what it refuses as damage, in which case the canvas keeps its former
 * content.
 */
#include "main/canvas/canvascontrol.h"
#include "main/canvas/canvasscript.h"
#include "testsupport/tempfolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velorin::canvas;
using velorin::testing::TempFolder;

namespace {

// One object of each kind from 1 to 7, with values chosen to strain the format: quotes, line
// breaks, a backslash alone, a control character, text beyond ASCII, an empty name, 16-bit limits
// and a text that starts like a comment.
QList<CanvasObject> EveryKind()
{
    return {
        {"bmp1", 1, 0, 0, 100, 80, "/home/op/pictures/my card.jpg", ""},
        {"t:1", 2, 10, -20, 300, 30,
         "Line one\nline \"two\"\r\n!$:|;=\\ tab\there \xC3\xA9\xE2\x82\xAC \U0001F4FB end\x01",
         "FontName=15;FontSize= 24.5;ForeColor=RGB( 0, 0, 0);"},
        {"lin 2", 3, 5, 5, -40, 0, "", "PenWidth=2;ForeColor=RGB(1,2,3);"},
        {"s", 4, -32768, 32767, 0, 0, "", ""},
        {"", 5, 1, 2, 3, 4, "", "FillColor=16777215"},
        {"e", 6, 1, 2, 3, 4, "'not a comment", "x=\"y\""},
        {"report", 7, 7, 8, 9, 10, "\"", "\\"},
    };
}

void Expect(const QList<CanvasObject> &actual, const QList<CanvasObject> &expected)
{
    // The size check must come first and be fatal, since the loop indexes both lists. A fatal
    // assertion returns from the function, which is why this helper returns void.
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].name, expected[i].name) << i;
        EXPECT_EQ(actual[i].kind, expected[i].kind) << i;
        EXPECT_EQ(QRect(actual[i].left, actual[i].top, actual[i].width, actual[i].height),
                  QRect(expected[i].left, expected[i].top, expected[i].width, expected[i].height))
            << i;
        EXPECT_EQ(actual[i].text, expected[i].text) << i;
        EXPECT_EQ(actual[i].attributes, expected[i].attributes) << i;
    }
}

// The scan-file colour reader: the text after "fillcolor" and "=", then
// "RGB(", up to the ")" before the next ";", blanks removed, split at ",".
QList<int> TrackerFillColour(const QString &attributes)
{
    // The search for "RGB(" starts behind this key because a ForeColor may come first. For
    // "FillColor=RGB(255, 0, 0);" the text is cut just before ")", giving "255,0,0" once the
    // blanks are gone. A ";" must follow the value.
    const qsizetype key = attributes.indexOf(QLatin1String("fillcolor"), 0, Qt::CaseInsensitive);
    if (key < 0)
        return {};
    QString rest = attributes.mid(attributes.indexOf(QLatin1Char('='), key) + 1);
    rest = rest.mid(rest.indexOf(QLatin1String("RGB(")) + 4);
    rest = rest.left(rest.indexOf(QLatin1Char(';')) - 1).remove(QLatin1Char(' '));
    QList<int> rgb;
    for (const QString &part : rest.split(QLatin1Char(',')))
        rgb << part.toInt();
    return rgb;
}

} // namespace

TEST(CanvasScript, EveryKindAndEverySpecialCharacterRoundTripsInOrder)
{
    TempFolder folder;
    Pic pic;
    for (const CanvasObject &o : EveryKind())
        ASSERT_TRUE(
            pic.AddObject(o.name, o.kind, o.left, o.top, o.width, o.height, o.text, o.attributes));
    const QString path = folder.file("card.qtt");
    ASSERT_TRUE(pic.SaveScript(path));

    const QByteArray bytes = folder.readFile("card.qtt");
    EXPECT_TRUE(bytes.startsWith("'VelorinCanvas 1\r\n"));
    // The extra line is the version line. One text contains a CR LF itself, so the count holds
    // only if line breaks inside texts are escaped.
    EXPECT_EQ(bytes.count("\r\n"), EveryKind().size() + 1) << "one line per object";

    Pic loaded;
    ASSERT_TRUE(loaded.LoadScript(path)) << loaded.LastError().toStdString();
    Expect(loaded.objects(), EveryKind());
    // Writing the loaded objects again gives the same bytes, so repeated loading and saving does
    // not alter a file.
    EXPECT_EQ(loaded.ScriptText(), bytes);
}

TEST(CanvasScript, TrackerFileKeepsKindAttributesAndTextByteForByte)
{
    // The texts use "!", ";", ":", "|" and "$" as separators of their own, and the attributes mix
    // blanks and key order. The format must return both untouched, because other readers take them
    // apart by position.
    const QList<CanvasObject> balls = {
        {"b1", 4, 10, 40, 12, 12, "4000!702500.5000;100.5:702550|702600$Local Spot",
         "ForeColor=RGB(0,0,0);FillColor=RGB(255, 0, 0);Transparent=1;ObjectBorder=0;Mask=0;"},
        {"b2", 5, 30, 41, 12, 12, "4000!702500.5000;12:703000$a!b.c;d:e|f$g",
         "FillColor=RGB(0,128,255);ForeColor=RGB(0,0,0);Transparent=1;ObjectBorder=0;Mask=0;"},
        {"b3", 4, 50, 0, 12, 12, "3999.5!1400000.250;7:1400100", "FillColor=RGB( 9, 8, 7);"},
    };
    TempFolder folder;
    const QString path = folder.file("scans/test.sca");
    folder.makeFolder("scans");
    ASSERT_TRUE(WriteFileAtomically(path, WriteCanvasScript(balls), nullptr));
    const ScriptReadResult read = ReadCanvasScriptFile(path);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    Expect(read.objects, balls);
    for (qsizetype i = 0; i < balls.size(); ++i)
        EXPECT_EQ(read.objects[i].text.toUtf8(), balls[i].text.toUtf8());
    EXPECT_EQ(TrackerFillColour(read.objects[0].attributes), QList<int>({255, 0, 0}));
    EXPECT_EQ(TrackerFillColour(read.objects[1].attributes), QList<int>({0, 128, 255}));
    EXPECT_EQ(TrackerFillColour(read.objects[2].attributes), QList<int>({9, 8, 7}));
}

TEST(CanvasScript, CommentsFutureFieldsAndUnknownKindsAreTolerated)
{
    struct Case
    {
        const char *what;
        QByteArray file;
        QStringList names;
        int skipped;
    };
    // Comment lines may precede the version line, which may also be absent. A higher version is
    // accepted and fields after the eighth are ignored, even a quoted one with escaped quotes.
    // Kind 9 is skipped and counted without failing the read.
    const Case cases[] = {
        {"template header",
         "'Velorin QSL Data\r\n'Created 12/16/2026 by \r\n'\r\n'Call font:Times New Roman\r\n"
         "'VelorinCanvas 1\r\n2 \"Call\" 1 2 3 4 \"W1AW\" \"FontName=15;\"\r\n",
         {"Call"},
         0},
        {"later version with more fields",
         "'VelorinCanvas 3\n4 \"a\" 1 2 3 4 \"\" \"\" 77 \"rotation \\\"x\\\"\" bare\n"
         "5 \"b\" 1 2 3 4 \"t\" \"\"\n",
         {"a", "b"},
         0},
        {"unknown kind",
         "'VelorinCanvas 2\n9 \"new\" 1 2 3 4 \"\" \"\"\n4 \"old\" 1 2 3 4 \"\" \"\"\n",
         {"old"},
         1},
        {"no version line, blank lines, LF only", "\n\n4 \"a\" 1 2 3 4 \"\" \"\"\n\n", {"a"}, 0},
        {"one-byte code page text", "2 \"t\" 1 2 3 4 \"Z\xfcrich\" \"\"\n", {"t"}, 0},
    };
    for (const Case &c : cases) {
        const ScriptReadResult read = ReadCanvasScript(c.file);
        ASSERT_TRUE(read.ok) << c.what << ": " << read.error.toStdString();
        QStringList names;
        for (const CanvasObject &o : read.objects)
            names << o.name;
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_EQ(read.skippedObjects, c.skipped) << c.what;
    }
    // The byte FC is not valid UTF-8, so the text is read as a one-byte code page, where it is a u
    // with two dots.
    EXPECT_EQ(ReadCanvasScript("2 \"t\" 1 2 3 4 \"Z\xfcrich\" \"\"\n").objects[0].text,
              QString::fromUtf8("Z\xc3\xbcrich"));
}

TEST(CanvasScript, DamagedFileLeavesTheCanvasAsItWasAndReportsWhy)
{
    const QByteArray longText(300000, 'x');
    // Each entry breaks one rule: too few fields, an open quote, a kind or position that is no
    // whole number, a value beyond 16 bits, an unknown escape, an unquoted name. The first has a
    // good line before the bad one, so nothing may be added until the whole file has been read.
    // The last needs its explicit length because it contains zero bytes.
    const QByteArray cases[] = {
        "4 \"a\" 1 2 3 4 \"\" \"\"\n4 \"b\" 1 2 3\n",
        "4 \"a\" 1 2 3 4 \"unterminated\n",
        "x \"a\" 1 2 3 4 \"\" \"\"\n",
        "4 \"a\" 1.5 2 3 4 \"\" \"\"\n",
        "4 \"a\" 1 99999 3 4 \"\" \"\"\n",
        "4 \"a\" 1 2 3 4 \"bad \\q escape\" \"\"\n",
        "4 a 1 2 3 4 \"\" \"\"\n",
        "4 \"a\" 1 2 3 4 \"" + longText + "\"\"\n",
        QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
    };
    TempFolder folder;
    for (const QByteArray &content : cases) {
        // The canvas starts with a selected object, so a load that clears first and fails later
        // shows up in the count, text or selection.
        Pic pic;
        pic.AddObject("keep", 4, 1, 1, 5, 5, "kept", "FillColor=RGB(1,2,3);");
        pic.SelectObject("keep");
        folder.writeFile("bad.sca", content);
        EXPECT_FALSE(pic.LoadScript(folder.file("bad.sca"))) << content.left(40).toStdString();
        EXPECT_FALSE(pic.LastError().isEmpty());
        ASSERT_EQ(pic.ObjectCount(), 1);
        EXPECT_EQ(pic.ObjectText(1), "kept");
        EXPECT_EQ(pic.SelectedObject(), "keep");
    }
    Pic pic;
    EXPECT_FALSE(pic.LoadScript(folder.file("missing.sca")));
    EXPECT_TRUE(pic.LastError().contains("missing.sca"));
}

TEST(CanvasScript, VeryLongTextsSurvive)
{
    // The text ends up on a single line of the script, so neither the line nor the field may have
    // a limit below this size.
    const QString text(200000, QLatin1Char('y'));
    const ScriptReadResult read =
        ReadCanvasScript(WriteCanvasScript({{"t", 2, 0, 0, 1, 1, text, ""}}));
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.objects.at(0).text, text);
}

TEST(CanvasScript, SavingWithHeaderReplacesTheFileOnlyWhenComplete)
{
    TempFolder folder;
    const QString path = folder.file("label.lbt");
    folder.writeFile("label.lbt", "'old design\r\n4 \"old\" 1 2 3 4 \"\" \"\"\r\n");
    Pic pic;
    pic.AddObject("new", 2, 1, 2, 3, 4, "x", "");
    // Header lines become comments: the second gets the missing apostrophe, while the others
    // already have one and are not given another. They go before the version line.
    ASSERT_TRUE(pic.SaveScript(path, {"'Velorin Label Data", "Created today by", "'"}));
    EXPECT_EQ(folder.readFile("label.lbt"),
              "'Velorin Label Data\r\n'Created today by\r\n'\r\n'VelorinCanvas 1\r\n"
              "2 \"new\" 1 2 3 4 \"x\" \"\"\r\n");

    // A target that cannot be written reports failure and leaves the old file.
    folder.writeFile("plainfile", "old");
    // Here plainfile is a file, not a folder, so no file can be created beneath it.
    EXPECT_FALSE(pic.SaveScript(folder.file("plainfile/t.qtt")));
    EXPECT_EQ(folder.readFile("plainfile"), "old");
    EXPECT_FALSE(pic.LastError().isEmpty());
}
