#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <memory>

class QPainter;
class QPicture;
class QPrinter;
class QPrintPreviewWidget;

namespace velorin::printing {

// The print surface: a document drawn once, page by page, in twips (1440 to
// the inch) measured from the paper's edge, kept as one recording per page,
// then shown in the preview, sent to a printer or written as PDF. Member names
// follow the QSL printing's use; the other windows' names are in
// main/printing/README.md. Alignment codes: 0 left, 1 right, 2 centre (top);
// 3, 4, 5 the same, middle; 6 left, 7 centre, 8 right (top).
class PrintSurface : public QWidget
{
    Q_OBJECT

public:
    explicit PrintSurface(QWidget *parent = nullptr);
    ~PrintSurface() override;

    // --- Document -----------------------------------------------------------------
    // True: EndDocument shows the pages; false: it sends them to the printer.
    bool PreviewMode() const { return m_previewMode; }
    void setPreviewMode(bool on) { m_previewMode = on; }
    void BeginPreview() { m_previewMode = true; }
    void BeginPrinting() { m_previewMode = false; }
    void StartDocument();
    void NewPage();
    // Ends the document; without preview it prints it. False when printing
    // failed (LastError() says why); the pages stay for preview and PDF.
    bool EndDocument();
    // Drops the document being built or shown.
    void DiscardDocument();
    // Stops a build in progress: the pages so far are kept, later drawing is ignored.
    void AbortDocument();
    bool IsBuilding() const { return m_building; }
    int PageCount() const { return int(m_pages.size()); }
    // Draws over page `page` (from 1) of the ended document until EndOverlay.
    bool StartOverlay(int page);
    void EndOverlay();
    QString LastError() const { return m_lastError; }

    // --- Page ---------------------------------------------------------------------
    // A Windows paper code; unknown codes give Letter (with a trace line).
    int PaperSize() const { return m_paperCode; }
    void setPaperSize(int code);
    int PageOrientation() const { return m_landscape ? 1 : 0; }
    void setPageOrientation(int orientation) { m_landscape = orientation == 1; }
    int PageWidth() const; // twips, orientation applied
    int PageHeight() const;
    int MarginLeft = 1440;
    int MarginTop = 1440;
    int MarginRight = 1440;
    int MarginBottom = 1440;
    int HeaderMargin = 720; // header's distance from the top edge
    int FooterMargin = 720; // footer's distance from the bottom edge
    int SheetOption = 1;
    bool DocumentOption = false;
    int LineMode = 0;
    QImage PagePicture; // kept for callers that set it; pages do not draw it
    // Left and right edges of the space between the margins.
    int PageLeftEdge() const { return MarginLeft; }
    int PageRightEdge() const { return PageWidth() - MarginRight; }

    // --- Text -----------------------------------------------------------------------
    QFont Font() const { return m_font; } // pointSizeF holds the size in points
    void setFont(const QFont &font) { m_font = font; }
    QString PrintFontName() const { return m_font.family(); }
    void setPrintFontName(const QString &name) { m_font.setFamily(name); }
    double PrintFontSize() const { return m_font.pointSizeF(); }
    void setPrintFontSize(double points);
    bool FontBold() const { return m_font.bold(); }
    void setFontBold(bool on) { m_font.setBold(on); }
    int TextColor() const;
    void setTextColor(int colour);
    int TextAlign = 0;
    int CurrentX = 1440;
    int CurrentY = 1440;
    int TextWidth(const QString &text) const;
    int TextHeight(const QString &text) const;
    // Text at CurrentX, CurrentY with TextAlign; CurrentY moves below it.
    void Print(const QString &text);
    void DrawTextBox(const QString &text, int left, int top, int width, int height);

    // --- Header and footer ("left|centre|right"; "%d" is the page number) -------
    QString Header;
    QString Footer;
    QFont HeaderFont;
    // The header's and footer's colour (r + 256 g + 65536 b); -1 draws them
    // in the text colour in force.
    int HeaderColor = -1;
    void setHeaderFontSize(double points);

    // --- Lines and pictures ---------------------------------------------------------
    int LineColor = 0;
    int LineThickness = 1;
    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawRectangle(int left, int top, int width, int height);
    // A picture's own size: its pixels at the twips per pixel of the screen
    // it was made on (15 across and down: 96 an inch).
    double PictureTwipsPerPixelX = 15;
    double PictureTwipsPerPixelY = 15;
    // Width and height: twips, "n%" of the picture's own size, or lengths such
    // as "6in", "2.5cm", "10mm", "12pt"; top and left too. An empty width or
    // height keeps the picture's own size.
    bool DrawPicture(const QImage &picture, const QString &left, const QString &top,
                     const QString &width = {}, const QString &height = {});
    // Reads `path` only ever as a picture; a placeholder frame when it is none.
    bool DrawPictureFile(const QString &path, const QString &left, const QString &top,
                         const QString &width = {}, const QString &height = {});

    // --- Tables -----------------------------------------------------------------------
    // Format: one "|"-separated width (twips) per column, optionally led by
    // "<" left, "^" centre, ">" right. Header likewise one entry per column.
    void StartTable();
    void AddTable(const QString &format, const QString &header, const QList<QStringList> &rows);
    // The same with the body as [field][row].
    void AddTableColumns(const QString &format, const QString &header,
                         const QList<QStringList> &columns);
    // Codes: 1 row count, 2 column count, 6 vertical alignment, 7 row height,
    // 13 column width, 19 vertical alignment of a row, 20 background colour,
    // 24 font size, 25 bold, 31 horizontal alignment (alignment code),
    // 39 new page before the row. row 0 is the header, -1 every row; column
    // from 1, -1 every column.
    QVariant TableCell(int code, int row = -1, int column = -1) const;
    void setTableCell(int code, const QVariant &value, int row = -1, int column = -1);
    int TableBorder = 7;
    int TableBorderColor = 0;
    void EndTable();

    // --- Output -----------------------------------------------------------------------
    bool SavePdf(const QString &path);
    // Prints pages `from` to `to` (from 1; 0 means the end) on `printer`.
    bool PrintPages(QPrinter &printer, int from = 1, int to = 0);
    // The printer used when preview mode is off; created on first use.
    QPrinter &printer();
    // Operator's dialogs; false on Cancel.
    bool PrintDialog(QWidget *parent = nullptr);
    bool PageSetupDialog(QWidget *parent = nullptr);
    // Draws page `page` (from 1) with `painter` in twips.
    void PlayPage(QPainter &painter, int page) const;
    // The first page from `from` to `to` whose text holds `text`, 0 for none.
    int FindText(const QString &text, int from = 1, int to = 0) const;

    // --- Preview --------------------------------------------------------------------
    // 0 ZoomPercent, 1 thumbnails, 2 two pages, 3 whole page, 4 page width.
    int ZoomMode() const { return m_zoomMode; }
    void setZoomMode(int mode);
    double ZoomPercent() const;
    void setZoomPercent(double percent);
    int PreviewPage() const;
    void setPreviewPage(int page);
    // The page shown, scrolled so that the place `topTwips` below its top
    // is in view.
    void showPreviewPlace(int page, int topTwips);
    // The preview as it stands, drawn first when the document changed while hidden.
    QPrintPreviewWidget *previewWidget();

signals:
    void BeforeHeader(int page);
    void BeforeFooter(int page);
    void PageProduced(int page);
    void DocumentComplete();
    void PreviewPageChanged(int page);
    // The operator changed the zoom in the preview.
    void ZoomChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Page;
    struct Table;
    enum class Axis { Horizontal, Vertical };

    QPainter *page();
    QStringList &pageTexts(); // what the page being drawn shows, for FindText
    void beginPage();
    void finishPage();
    void drawHeaderFooter(const QString &text, int top, int height, QPainter &painter);
    QFont twipsFont(const QFont &font) const;
    QPageLayout pageLayout() const;
    void updatePreview();
    void ensurePreview();
    void renderPreview();
    void renderTable(const Table &table);
    int length(const QString &text, double own, bool *ok) const;

    QList<std::shared_ptr<Page>> m_pages;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<Table> m_table;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget *m_preview = nullptr;
    QFont m_font;
    QColor m_textColor = Qt::black;
    QString m_lastError;
    int m_paperCode = 1;
    bool m_landscape = false;
    bool m_previewMode = true;
    bool m_building = false;
    bool m_aborted = false;
    int m_overlayPage = 0;
    int m_zoomMode = 3;
    double m_zoomPercent = 100;
    double m_shownZoom = 0;
    bool m_settingView = false;
    bool m_previewStale = false; // drawn again when next shown
};

// The printer dialog's "Print to file" named a file that is no PDF: the
// operator asked for the window's own Save As, not for pages (a PDF file,
// all a station without a printer has, takes the pages). The name is then
// taken off the printer.
bool TakeSaveAsPrintFile(QPrinter &printer);

// Each job's printer dialog opens on all pages and one copy: the printer
// keeps the range and the copies the last job's dialog chose.
void OfferAllPagesOneCopy(QPrinter &printer);

} // namespace velorin::printing
