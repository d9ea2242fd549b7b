/*
 * Lays out made-up contacts as a printed log and checks the result by page count, text search and
 * margins, and by comparing rendered pages with stored images. Content() makes the input, Build()
 * runs a builder over a surface, and ExpectLikeReferences() saves that surface as PDF and compares
 * its pages. The other tests cover page number parsing, column measuring, cancelling from a
 * signal, and the HTML and RTF forms of the same content.
 */
#include "main/designers/log/logdocument.h"
#include "main/printing/printsurface.h"
#include "testsupport/pdftools.h"
#include "testsupport/tempfolder.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <tuple>

using namespace velorin::designers::log;
using velorin::printing::PrintSurface;

namespace {

// A design in a font every test machine has, version and date fixed.
LogDocumentContent Content(int rows, bool comments = false)
{
    LogDocumentContent c;
    const QString face = QStringLiteral("DejaVu Sans");
    // All four fonts must be set: one left at the default Arial could be substituted differently
    // on each machine and shift the pixels compared with the references.
    for (LogElementFont *f :
         {&c.design.fntHeader, &c.design.fntTitle, &c.design.fntIntro, &c.design.fntLog})
        f->sName = face;
    c.design.title = QStringLiteral("Station log of W1AW");
    c.myCall = QStringLiteral("W1AW");
    c.logName = QStringLiteral("Main");
    c.introText = QStringLiteral("Contacts of the club station");
    c.version = QStringLiteral("1.2.3");
    c.today = QDate(2026, 12, 18);
    c.headings = {"UTC", "DATE", "RX FREQ", "MODE", "CALL", "NAME"};
    if (comments)
        c.headings << QStringLiteral("COMMENT");
    for (int i = 0; i < rows; ++i) {
        // The minutes wrap after 60 rows, so row 61 prints "1201" again and the text stays a valid
        // time. Calls repeat every ten rows, while the name carries the row number and stays
        // unique.
        QStringList row = {QStringLiteral("%1").arg(1200 + i % 60, 4, 10, QLatin1Char('0')),
                           QStringLiteral("18-Dec-26"),
                           QStringLiteral("14.025.00"),
                           QStringLiteral("CW"),
                           QStringLiteral("K%1ABC").arg(i % 10),
                           QStringLiteral("Op %1").arg(i)};
        // Goes with the extra heading above, so that rows and headings have the same length. The
        // markup characters are there for the escaping test.
        if (comments)
            row << QStringLiteral("Comment <%1> & more").arg(i);
        c.rows << row;
    }
    return c;
}

void Build(PrintSurface &prt, const LogDocumentContent &c)
{
    // A new builder each time, but the surface may be one already built on: the header test builds
    // three times on the same one and expects only the latest settings to show.
    LogDocumentBuilder b(prt, c);
    b.run();
}

void ExpectLikeReferences(PrintSurface &prt, const QString &name)
{
    // This leaves only the helper, not the calling test, so checks placed after the call still
    // run. The same goes for the assertions below.
    if (!velorin::testing::HavePdfToPpm())
        GTEST_SKIP() << "pdftoppm is missing";
    velorin::testing::TempFolder dir;
    const QString pdf = dir.file(name + QStringLiteral(".pdf"));
    ASSERT_TRUE(prt.SavePdf(pdf));
    const QList<QImage> pages = velorin::testing::RasterisePdf(pdf, 40);
    ASSERT_EQ(pages.size(), prt.PageCount());
    for (int i = 0; i < pages.size(); ++i) {
        // Reference images count from 1: the first page of "default" is compared with
        // default-1.png.
        const QString reference = QStringLiteral(LOG_TEST_DATA "/%1-%2.png").arg(name).arg(i + 1);
        const int far = velorin::testing::FarPixelsFromReference(pages[i], reference);
        // A negative count would pass the upper limit of 150, so it has to be ruled out
        // separately.
        EXPECT_GE(far, 0) << reference.toStdString();
        EXPECT_LE(far, 150) << reference.toStdString();
    }
}

} // namespace

TEST(LogDocument, DefaultDesign)
{
    PrintSurface prt;
    Build(prt, Content(12));
    EXPECT_EQ(prt.PageCount(), 1);
    // FindText gives the page on which the text stands, counted from 1, and 0 when it is not
    // found; it is not a number of matches.
    EXPECT_EQ(prt.FindText(QStringLiteral("W1AW Log")), 1);
    EXPECT_EQ(prt.FindText(QStringLiteral("Page 1")), 1);
    EXPECT_EQ(prt.FindText(QStringLiteral("Printed by Velorin version 1.2.3, licensed to W1AW")),
              1);
    ExpectLikeReferences(prt, QStringLiteral("default"));
}

TEST(LogDocument, NoHeaderThenPageNumberOnlyAndAllLogs)
{
    PrintSurface prt;
    LogDocumentContent c = Content(5);
    c.design.bHeaderCall = c.design.bHeaderLogName = c.design.bHeaderPageNumber = false;
    Build(prt, c);
    // With all three header parts off no space is kept at the top. Any one part, such as the page
    // number alone below, brings the margin back.
    EXPECT_EQ(prt.MarginTop, 0);
    EXPECT_EQ(prt.FindText(QStringLiteral("Page 1")), 0);
    ExpectLikeReferences(prt, QStringLiteral("noheader"));

    c.design.bHeaderPageNumber = true;
    Build(prt, c);
    EXPECT_EQ(prt.MarginTop, 1440);
    EXPECT_EQ(prt.FindText(QStringLiteral("Page 1")), 1);
    EXPECT_EQ(prt.FindText(QStringLiteral("W1AW Log")), 0);

    c.design.bHeaderLogName = true;
    c.allLogs = true;
    Build(prt, c);
    EXPECT_EQ(prt.FindText(QStringLiteral("All Logs")), 1);
    EXPECT_EQ(prt.FindText(QStringLiteral("Main")), 0);
    ExpectLikeReferences(prt, QStringLiteral("alllogs"));
}

TEST(LogDocument, GridLinesOffAndComments)
{
    PrintSurface prt;
    LogDocumentContent c = Content(8, true);
    c.gridLines = false;
    Build(prt, c);
    EXPECT_EQ(prt.FindText(QStringLiteral("COMMENT")), 1);
    ExpectLikeReferences(prt, QStringLiteral("nogrid-comments"));
}

TEST(LogDocument, NumberingFromFiveLandscapeOverThreePages)
{
    PrintSurface prt;
    LogDocumentContent c = Content(100);
    c.design.orientation = 1;
    c.design.fntLog.iSize = 9;
    // Only the printed numbers move: three pages show 5, 6 and 7, so "Page 7" is found on page 3.
    c.firstPageNumber = 5;
    Build(prt, c);
    ASSERT_EQ(prt.PageCount(), 3);
    EXPECT_EQ(prt.FindText(QStringLiteral("Page 5")), 1);
    EXPECT_EQ(prt.FindText(QStringLiteral("Page 7")), 3);
    // Every page repeats the column headings.
    EXPECT_EQ(prt.FindText(QStringLiteral("RX FREQ"), 3), 3);
    EXPECT_EQ(prt.PageOrientation(), 1);
    ExpectLikeReferences(prt, QStringLiteral("landscape-three-pages"));
}

TEST(LogDocument, FirstPageNumbers)
{
    // Beyond 16 bits the number before stays; below 1 it is 1 all the same.
    const std::tuple<const char *, int, int> cases[] = {
        {"5", 0, 5},  {"0", 5, 1},     {"-3", 5, 1},     {"x", 5, 1},     {"", 5, 1},
        {"7b", 0, 7}, {"99999", 5, 5}, {"-40000", 6, 6}, {"99999", 0, 1}, {"32767", 5, 32767}};
    // Leading digits are enough, so "7b" gives 7. The 16-bit range is checked before the lower
    // bound: "-40000" keeps the previous 6, while "-3" becomes 1. A kept number is bounded too, so
    // "99999" after 0 gives 1.
    for (const auto &[text, previous, n] : cases)
        EXPECT_EQ(FirstPageNumber(QLatin1String(text), previous), n) << text << " " << previous;
}

TEST(LogDocument, ColumnWidthsAndAlignment)
{
    PrintSurface prt;
    LogDocumentContent c = Content(60, true);
    c.rows[55][5] = QStringLiteral("A very long name far down the log");
    // The rows have no cell for this eighth heading, so measuring must cope with rows shorter than
    // the headings.
    c.headings << QStringLiteral("QSL ADR");
    const LogTableLayout l = MeasureLogTable(prt, c);
    EXPECT_EQ(l.alignments.mid(0, 5), (QList<int>{1, 1, 1, 2, 0}));
    // COMMENT has text in every row and QSL ADR has none, yet both get the same width: it does not
    // come from the contents.
    EXPECT_EQ(l.widths[6], 2160);
    EXPECT_EQ(l.widths[7], 2160);
    // Row 56 lies past the 51 measured rows.
    prt.setFont(QFont(QStringLiteral("DejaVu Sans"), 6));
    // The font set just before must match the log font of the design, or the two widths are not
    // comparable. Had the long name been measured, the column would be at least as wide as the
    // name.
    EXPECT_LT(l.widths[5], prt.TextWidth(c.rows[55][5]));
}

TEST(LogDocument, CancelStopsTheBuildBetweenPages)
{
    PrintSurface prt;
    // The rows must fill well over five pages, or the page limit checked below would prove
    // nothing.
    LogDocumentBuilder b(prt, Content(2000));
    bool cancelled = false;
    QObject::connect(&b, &LogDocumentBuilder::finished, [&](bool c) { cancelled = c; });
    // The cancel comes from inside a signal handler while run() is still at work.
    QObject::connect(&b, &LogDocumentBuilder::pageProduced, [&](int page) {
        if (page == 2)
            b.cancel();
    });
    b.run();
    EXPECT_TRUE(cancelled);
    // An upper limit rather than an exact count leaves room for pages begun before the cancel
    // takes effect. The surface must still be closed, as the next check demands.
    EXPECT_LT(prt.PageCount(), 5);
    EXPECT_FALSE(prt.IsBuilding());
}

TEST(LogDocument, HtmlIsEscaped)
{
    const QString html = QString::fromUtf8(LogDocumentHtml(Content(2, true)));
    // The ampersand has to be replaced before the angle brackets; the other way round "&lt;" would
    // turn into "&amp;lt;".
    EXPECT_TRUE(html.contains(QStringLiteral("<td>Comment &lt;1&gt; &amp; more</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<th>RX FREQ</th>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<1>")));
}

TEST(LogDocument, RtfReadsBackWithUnrtf)
{
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty())
        GTEST_SKIP() << "unrtf is missing";
    LogDocumentContent c = Content(3, true);
    // Braces and the backslash are RTF syntax and ö lies outside ASCII, so each needs its own
    // escape to come back as text.
    c.rows[0][5] = QString::fromUtf8("Jörg {x} \\ y");
    velorin::testing::TempFolder dir;
    dir.writeFile(QStringLiteral("log.rtf"), LogDocumentRtf(c));
    QProcess p;
    p.start(unrtf, {QStringLiteral("--text"), dir.file(QStringLiteral("log.rtf"))});
    ASSERT_TRUE(p.waitForFinished(30000));
    // unrtf writes the document's code page through.
    const QString text = QString::fromLatin1(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Station log of W1AW")));
    EXPECT_TRUE(text.contains(QStringLiteral("RX FREQ")));
    EXPECT_TRUE(text.contains(QStringLiteral("K2ABC")));
    EXPECT_TRUE(text.contains(QStringLiteral("{x} \\ y")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("J\u00f6rg"))) << text.toStdString();
}
