/*
 * Builds whole documents on a PrintSurface and checks what comes out: page counts and text through
 * FindText, signals through spies, the preview through Qt's preview widget, and the drawing itself
 * by saving a PDF and rasterising it. A document runs from StartDocument through the drawing calls
 * to EndDocument; counts, searches, overlays and PDFs follow after that. Tests that look at pixels
 * are skipped where pdftoppm is not installed. The last test drives the preview window's Print
 * button from the keyboard.
 */
#include "main/printing/labelstock.h"
#include "main/printing/previewpane.h"
#include "main/printing/printsurface.h"
#include "testsupport/modalanswer.h"
#include "testsupport/pdftools.h"
#include "testsupport/tempfolder.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace velorin::printing;
using namespace velorin::testing;

namespace {

// Makes a Letter page 425 by 550 pixels. The stored reference pages have this size too, so another
// value here needs them written again.
constexpr int kDpi = 50;

// One named family keeps measured widths and reference pages independent of the application's
// default font. Where it is not installed Qt substitutes another, and the reference pages may then
// no longer match.
QFont TestFont(double points)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(points);
    return f;
}

// The rows depend on nothing but their number, so each run draws the same table. Row 27 is dated
// 2026-12-28 and row 28 starts again at 2026-12-01; row 10 has the call W0AW.
QList<QStringList> LogRows(int count)
{
    QList<QStringList> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({QString::number(i), QStringLiteral("W%1AW").arg(i % 10),
                     QStringLiteral("2026-12-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                     QStringLiteral("20M"), QStringLiteral("SSB"), QStringLiteral("59")});
    return rows;
}

} // namespace

TEST(PrintSurface, TwoPageLogMatchesTheReferencePages)
{
    if (!HavePdfToPpm())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    TempFolder folder;
    QImage picture(96, 48, QImage::Format_RGB32);
    picture.fill(QColor(0, 90, 200));
    // The painter is a temporary and ends with this statement, so the picture is no longer being
    // painted on when it is saved.
    QPainter(&picture).fillRect(10, 10, 30, 20, Qt::yellow);
    ASSERT_TRUE(picture.save(folder.file("flag.png")));

    PrintSurface prt;
    // In preview mode EndDocument succeeds without an installed printer.
    prt.setPreviewMode(true);
    prt.setPaperSize(1);
    prt.MarginLeft = prt.MarginRight = 1080;
    prt.MarginTop = 1440;
    prt.MarginBottom = 1080;
    prt.HeaderMargin = 600;
    prt.FooterMargin = 500;
    prt.setFont(TestFont(10));
    prt.HeaderFont = TestFont(10);
    // The bars part the left, centre and right texts, and %d becomes the page number: the search
    // for "Page 2" below relies on it.
    prt.Header = QStringLiteral("W1AW|Station Log|Page %d");
    prt.Footer = QStringLiteral("|Printed by Velorin|");
    QSignalSpy headers(&prt, &PrintSurface::BeforeHeader);
    // The header's size is set again for each page, because the footer's handler leaves it at 6.
    QObject::connect(&prt, &PrintSurface::BeforeHeader, &prt, [&] { prt.setHeaderFontSize(14); });
    QObject::connect(&prt, &PrintSurface::BeforeFooter, &prt, [&] { prt.setHeaderFontSize(6); });

    prt.StartDocument();
    ASSERT_TRUE(prt.DrawPictureFile(folder.file("flag.png"), "1080", "1440", "100%", "100%"));
    // The picture is 48 pixels high at 15 twips a pixel (96 to the inch), so it ends at 1440 + 720
    // = 2160, and the text starts 200 twips below it at 2360.
    prt.CurrentY = 1440 + 48 * 15 + 200;
    prt.TextAlign = 7;
    prt.Print(QStringLiteral("Contacts of December"));
    prt.StartTable();
    prt.AddTable(QStringLiteral("^800|2000|2200|^1000|^1000|^900"),
                 QStringLiteral("#|Call|Date|Band|Mode|RST"), LogRows(48));
    prt.setTableCell(20, 0xDDDDDD, 0);
    prt.setTableCell(25, true, 0);
    prt.setTableCell(7, 330, -1);
    // Read back while the table is still open: 48 rows without the title row, 6 columns, and 2000
    // twips for the second column, counted from 1.
    EXPECT_EQ(prt.TableCell(1).toInt(), 48);
    EXPECT_EQ(prt.TableCell(2).toInt(), 6);
    EXPECT_EQ(prt.TableCell(13, -1, 2).toInt(), 2000);
    prt.EndTable();
    ASSERT_TRUE(prt.DrawPictureFile(folder.file("flag.png"), "1080", "6in", "50%", "50%"));
    ASSERT_TRUE(prt.EndDocument());
    ASSERT_EQ(prt.PageCount(), 2) << "the table runs over the page break";
    EXPECT_EQ(headers.size(), 2);
    EXPECT_EQ(prt.FindText(QStringLiteral("Call")), 1);
    // The second argument is the page the search starts from. The result is the page number
    // counted from 1, or 0 when the text is on no page.
    EXPECT_EQ(prt.FindText(QStringLiteral("Call"), 2), 2) << "the header row repeats";
    EXPECT_EQ(prt.FindText(QStringLiteral("Page 2")), 2);
    EXPECT_EQ(prt.FindText(QStringLiteral("nowhere")), 0);

    ASSERT_TRUE(prt.SavePdf(folder.file("log.pdf")));
    const QList<QImage> pages = RasterisePdf(folder.file("log.pdf"), kDpi);
    ASSERT_EQ(pages.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QString reference = QStringLiteral(PRINTING_TEST_DATA "/log-page%1.png").arg(i + 1);
        // With the variable set, the new pages replace the references and are then compared with
        // themselves. Such a run proves nothing about the drawing, so look at the images before
        // keeping them.
        if (qEnvironmentVariableIsSet("VELORIN_WRITE_REFERENCES"))
            pages[i].save(reference);
        const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB32);
        // A missing reference loads as a null image and stops the test here, before pixels of
        // unequal pages are compared.
        ASSERT_EQ(expected.size(), pages[i].size()) << reference.toStdString();
        EXPECT_LE(FarPixels(pages[i], expected), 150) << "page " << i + 1;
    }
}

// A cell's text wider than its column stays inside it (ending in "...");
// the page's text keeps it whole for Find.
TEST(PrintSurface, TableTextStaysInsideItsColumn)
{
    if (!HavePdfToPpm())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    PrintSurface prt;
    prt.setPaperSize(1);
    prt.MarginLeft = 1440;
    prt.MarginTop = 1440;
    prt.setFont(TestFont(12));
    prt.StartDocument();
    prt.StartTable();
    // Grid lines would count as ink in the checks below.
    prt.TableBorder = 0;
    const QString longText = QStringLiteral("VP2E/KP2A/W1AW/MM MARITIME MOBILE");
    // The middle cell is empty, so ink beside it can only have spilled over from the long text in
    // the first column.
    prt.AddTable(QStringLiteral("1000|1000|1000"), QStringLiteral("A|B|C"),
                 {{longText, QString(), QStringLiteral("X")}});
    prt.EndTable();
    ASSERT_TRUE(prt.EndDocument());
    EXPECT_EQ(prt.FindText(longText), 1);
    TempFolder folder;
    ASSERT_TRUE(prt.SavePdf(folder.file("table.pdf")));
    const int dpi = 144; // 10 twips a pixel
    const QList<QImage> pages = RasterisePdf(folder.file("table.pdf"), dpi);
    ASSERT_EQ(pages.size(), 1);
    const QImage &page = pages[0];
    // The second column, 2440 to 3440 twips, below the title row.
    const auto ink = [&](int fromTwips, int toTwips) {
        int dark = 0;
        for (int y = 1440 / 10; y < 1440 / 10 + 120; ++y)
            for (int x = fromTwips / 10; x < toTwips / 10; ++x)
                dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
        return dark;
    };
    EXPECT_GT(ink(1440, 2440), 0);
    // Titles "A" and "B" sit at the columns' left edges; the second column
    // past its title holds nothing.
    EXPECT_EQ(ink(2440 + 300, 3440), 0);
}

TEST(PrintSurface, LabelCellsLandWhereTheStockTablePutsThem)
{
    if (!HavePdfToPpm())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    const LabelStockLayout stock = *LabelStockTable(5160, 0);
    PrintSurface prt;
    prt.setPaperSize(1);
    prt.StartDocument();
    prt.LineThickness = 20;
    for (int r = 0; r < stock.rows; ++r)
        for (int c = 0; c < stock.columns; ++c) {
            const QRect cell = LabelCellTwips(stock, r, c);
            prt.DrawRectangle(cell.left(), cell.top(), cell.width(), cell.height());
        }
    ASSERT_TRUE(prt.EndDocument());
    TempFolder folder;
    ASSERT_TRUE(prt.SavePdf(folder.file("labels.pdf")));
    const int dpi = 100;
    const QList<QImage> pages = RasterisePdf(folder.file("labels.pdf"), dpi);
    ASSERT_EQ(pages.size(), 1);
    const QImage &page = pages[0];
    ASSERT_EQ(page.size(), QSize(850, 1100));
    // The limit is lighter than mid-grey because an edge that falls between two pixels can be
    // spread over both and come out grey in each.
    const auto dark = [&](double x, double y) {
        return qGray(page.pixel(int(std::floor(x)), int(std::floor(y)))) < 160;
    };
    // Corners at the table's inches: left 0.2 + c * 2.8, top 0.5 + r * 1.
    for (int r = 0; r < stock.rows; ++r)
        for (int c = 0; c < stock.columns; ++c) {
            // Row 1, column 2 gives left 580, top 150 and right 842.5 pixels.
            const double left = (0.2 + c * 2.8) * dpi, top = (0.5 + r * 1.0) * dpi;
            const double right = left + 2.625 * dpi;
            EXPECT_TRUE(dark(left, top + 50)) << "left edge r" << r << " c" << c;
            EXPECT_TRUE(dark(left + 100, top)) << "top edge r" << r << " c" << c;
            EXPECT_TRUE(dark(right, top + 50)) << "right edge r" << r << " c" << c;
            EXPECT_FALSE(dark(left - 3, top + 50)) << "left of the cell r" << r << " c" << c;
            EXPECT_FALSE(dark(left + 100, top + 50)) << "inside r" << r << " c" << c;
            // The gap is 2.8 - 2.625 = 0.175 inch, or 17.5 pixels, so 8 pixels past the edge is
            // near its middle. The last column has no gap, and 842.5 + 8 would lie outside the
            // page's 850 pixels.
            if (c + 1 < stock.columns) {
                EXPECT_FALSE(dark(right + 8, top + 50)) << "gap r" << r << " c" << c;
            }
        }
}

TEST(PrintSurface, EventsTextMeasuresAndOverlays)
{
    PrintSurface prt;
    prt.setFont(TestFont(10));
    // Text can be measured before a document is started. The comparisons below allow a few twips
    // because each measurement is rounded by itself.
    const int w = prt.TextWidth("W");
    EXPECT_GT(w, 100);
    EXPECT_NEAR(prt.TextWidth("WWW"), 3 * w, 3);
    prt.setPrintFontSize(20);
    EXPECT_NEAR(prt.TextWidth("W"), 2 * w, 3);
    EXPECT_NEAR(prt.TextHeight("a\nb"), 2 * prt.TextHeight("a"), 2);

    QSignalSpy produced(&prt, &PrintSurface::PageProduced);
    QSignalSpy complete(&prt, &PrintSurface::DocumentComplete);
    prt.StartDocument();
    prt.Print("one");
    prt.NewPage();
    prt.Print("two");
    prt.NewPage();
    // No table is open at this point, so the setting adds no page. The third page stays empty and
    // still counts as produced.
    prt.setTableCell(39, true, 2);
    prt.EndDocument();
    EXPECT_EQ(produced.size(), 3);
    EXPECT_EQ(complete.size(), 1);
    // The total is known only once the document has ended, so "Page 1 of 3" has to be drawn over
    // the finished pages. Each overlay that starts must be ended before the next.
    for (int p = 1; p <= prt.PageCount(); ++p) {
        ASSERT_TRUE(prt.StartOverlay(p));
        prt.DrawTextBox(QStringLiteral("Page %1 of %2").arg(p).arg(prt.PageCount()), 0, 0, 3000,
                        300);
        prt.EndOverlay();
    }
    EXPECT_EQ(prt.FindText("Page 3 of 3"), 3);
    // There is no page 4, so no overlay opens and none is ended.
    EXPECT_FALSE(prt.StartOverlay(4));

    // A table with a forced break puts its row on a new page.
    prt.StartDocument();
    prt.StartTable();
    // The data is given column by column here, not row by row as for AddTable: two columns of
    // three rows. The break is set on row 3, so a3 moves to page 2 while b2 stays on page 1.
    prt.AddTableColumns("1000|1000", "A|B", {{"a1", "a2", "a3"}, {"b1", "b2", "b3"}});
    prt.setTableCell(39, true, 3);
    prt.EndTable();
    prt.EndDocument();
    EXPECT_EQ(prt.PageCount(), 2);
    EXPECT_EQ(prt.FindText("a3"), 2);
    EXPECT_EQ(prt.FindText("b2"), 1);

    // Abandoning keeps what was built and ignores the rest.
    prt.StartDocument();
    prt.Print("kept");
    prt.AbortDocument();
    prt.Print("ignored");
    EXPECT_EQ(prt.FindText("kept"), 1);
    EXPECT_EQ(prt.FindText("ignored"), 0);
    prt.DiscardDocument();
    EXPECT_EQ(prt.PageCount(), 0);
}

TEST(PrintSurface, BadPicturesGiveAPlaceholderAndLengthsAreChecked)
{
    TempFolder folder;
    // The name says picture but the content is text, so the file can be opened and only decoding
    // it fails.
    folder.writeFile("letter.jpg", "Dear OM, this is no picture.");
    PrintSurface prt;
    prt.StartDocument();
    struct Case
    {
        QString path, left, top, width;
        bool drawn;
    };
    const Case cases[] = {
        {folder.file("letter.jpg"), "0", "0", "50%", false},
        {folder.file("absent.png"), "0", "0", "", false},
        {folder.path(), "0", "0", "", false},
        {"", "1in", "2in", "", false},
    };
    // A picture that cannot be drawn returns false but does not end the document: the calls after
    // it still draw, and the PDF is still written.
    for (const Case &c : cases)
        EXPECT_EQ(prt.DrawPictureFile(c.path, c.left, c.top, c.width), c.drawn)
            << c.path.toStdString();
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    EXPECT_TRUE(prt.DrawPicture(image, "1.5in", "6in", "200%", "2cm"));
    // Text that is no length, or a number with an unknown unit such as "6 inches", is refused
    // instead of being read as 0 or as 6.
    EXPECT_FALSE(prt.DrawPicture(image, "left", "6in"));
    EXPECT_FALSE(prt.DrawPicture(image, "0", "6 inches"));
    prt.EndDocument();
    TempFolder out;
    EXPECT_TRUE(prt.SavePdf(out.file("pictures.pdf")));
}

TEST(PrintSurface, WithoutAPrinterPreviewAndPdfStillWork)
{
    // With preview off, EndDocument goes to the printer, so on a machine that has one this test
    // would print a real page.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    PrintSurface prt;
    prt.setPreviewMode(false);
    prt.StartDocument();
    prt.Print("QSL");
    // Failing to print is reported by the result and LastError. The built page remains, which is
    // why it can still be counted and saved.
    EXPECT_FALSE(prt.EndDocument());
    EXPECT_EQ(prt.LastError(), "No printer is installed.");
    EXPECT_EQ(prt.PageCount(), 1);
    TempFolder folder;
    EXPECT_TRUE(prt.SavePdf(folder.file("qsl.pdf")));
    EXPECT_TRUE(folder.readFile("qsl.pdf").startsWith("%PDF"));
    prt.setPreviewMode(true);
    prt.StartDocument();
    prt.Print("QSL");
    EXPECT_TRUE(prt.EndDocument());
    ASSERT_NE(prt.previewWidget(), nullptr);
    EXPECT_EQ(prt.previewWidget()->pageCount(), 1);
}

// A hidden surface leaves its preview undrawn until it is shown, then shows
// the document as it stands.
TEST(PrintSurface, HiddenSurfaceDrawsPreviewWhenShown)
{
    PrintSurface prt;
    prt.resize(600, 800);
    // Two documents are built while hidden, so the 3 pages seen later show that the newest one is
    // drawn. StartDocument already gives the first page, hence the inner loop from 1.
    for (int pages : {2, 3}) {
        prt.StartDocument();
        for (int i = 1; i < pages; ++i)
            prt.NewPage();
        prt.EndDocument();
        // Looks for the child directly, because previewWidget() supplies a widget even for a
        // surface that was never shown, as the test above relies on.
        EXPECT_EQ(prt.findChild<QPrintPreviewWidget *>(), nullptr);
    }
    prt.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&prt));
    auto *preview = prt.findChild<QPrintPreviewWidget *>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->pageCount(), 3);
    prt.StartDocument();
    prt.EndDocument();
    EXPECT_EQ(preview->pageCount(), 1) << "a shown surface draws at once";
}

TEST(PrintSurface, PreviewShowsPagesAndFollowsZoomModes)
{
    PrintSurface prt;
    prt.resize(600, 800);
    prt.StartDocument();
    for (int i = 0; i < 3; ++i) {
        prt.Print(QStringLiteral("page %1").arg(i + 1));
        if (i < 2)
            prt.NewPage();
    }
    prt.EndDocument();
    prt.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&prt));
    QPrintPreviewWidget *preview = prt.previewWidget();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->pageCount(), 3);
    QSignalSpy pages(&prt, &PrintSurface::PreviewPageChanged);
    prt.setPreviewPage(2);
    EXPECT_EQ(prt.PreviewPage(), 2);
    // A page past the end is brought back to the last one, here 3.
    prt.setPreviewPage(99);
    EXPECT_EQ(prt.PreviewPage(), 3);

    struct Case
    {
        int mode;
        QPrintPreviewWidget::ViewMode view;
        QPrintPreviewWidget::ZoomMode zoom;
    };
    const Case cases[] = {
        {0, QPrintPreviewWidget::SinglePageView, QPrintPreviewWidget::CustomZoom},
        {1, QPrintPreviewWidget::AllPagesView, QPrintPreviewWidget::FitInView},
        {2, QPrintPreviewWidget::FacingPagesView, QPrintPreviewWidget::FitInView},
        {3, QPrintPreviewWidget::SinglePageView, QPrintPreviewWidget::FitInView},
        {4, QPrintPreviewWidget::SinglePageView, QPrintPreviewWidget::FitToWidth},
    };
    QSignalSpy zooms(&prt, &PrintSurface::ZoomChanged);
    for (const Case &c : cases) {
        // Goes back to a plain percentage first, so that no mode passes on what the row before it
        // left behind.
        prt.setZoomPercent(50);
        prt.setZoomMode(c.mode);
        EXPECT_EQ(preview->viewMode(), c.view) << c.mode;
        if (c.mode != 1 && c.mode != 2) {
            EXPECT_EQ(preview->zoomMode(), c.zoom) << c.mode;
        }
    }
    prt.setZoomMode(0);
    prt.setZoomPercent(200);
    EXPECT_DOUBLE_EQ(prt.ZoomPercent(), 200);
    EXPECT_NEAR(preview->zoomFactor(), 2.0, 1e-9);
    EXPECT_EQ(zooms.size(), 0) << "our own changes raise no zoom event";
    QWidget *viewport = preview->findChild<QAbstractScrollArea *>()->viewport();
    const QPointF centre(viewport->width() / 2.0, viewport->height() / 2.0);
    // One wheel notch (120) with Ctrl held, sent to the scroll area's viewport, where a real wheel
    // event would arrive. sendEvent returns after the event is handled, so the checks need not
    // wait.
    QWheelEvent wheel(centre, viewport->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    EXPECT_EQ(zooms.size(), 1) << "the operator's zoom does";
    EXPECT_GT(prt.ZoomPercent(), 200);
    EXPECT_EQ(prt.ZoomMode(), 0);
}

// Return and the keypad's Enter press the preview's focused Print button as
// Space does (its window is no dialog): the print dialog comes up.
TEST(PreviewPane, EnterPressesTheFocusedPrintButton)
{
    PreviewPane *pane = MakePreviewWindow(QStringLiteral("Preview"), nullptr);
    const std::unique_ptr<QWidget> window(pane->window());
    // The unique_ptr owns the window. If closing it also deleted it, it would be freed twice.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    PrintSurface &prt = *pane->surface();
    prt.setFont(TestFont(12));
    prt.StartDocument();
    prt.Print(QStringLiteral("K1ABC"));
    ASSERT_TRUE(prt.EndDocument());
    window->show();
    auto *print = pane->findChild<QPushButton *>(QStringLiteral("PrintPreviewPrint"));
    ASSERT_TRUE(print);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(int(key));
        int shown = 0;
        // Must be in place before the key is pressed, since a modal dialog would otherwise wait
        // for an operator and hold up the test. Rejecting it prints nothing.
        const velorin::testing::ModalAnswer<QPrintDialog> answer([&shown](QPrintDialog &dialog) {
            ++shown;
            dialog.reject();
        });
        window->activateWindow();
        print->setFocus();
        // Focus arrives only after the window system has made the window active, which can take
        // some turns of the event loop.
        ASSERT_TRUE(QTest::qWaitFor([&] { return print->hasFocus(); }));
        // The keypad's Enter carries the keypad modifier on a real keyboard, so it is sent here
        // too.
        QTest::keyClick(print, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(shown, 1);
    }
}
