/*
 * Records a document page by page in twips and replays it to the preview, a printer or a PDF.
 * StartDocument opens a painter on the first page, drawing calls go to that painter, and
 * EndDocument closes it and hands the pages on. page() gives no painter outside a document or
 * overlay, or after an abort, so drawing then does nothing. Tables are collected first and drawn
 * by EndTable. PlayPage is the common way out: its callers set the painter to 1440 units per inch,
 * and it replays the layers of a page in order.
 */
#include "main/printing/printsurface.h"

#include "main/canvas/canvasattributes.h"
#include "main/canvas/objectpainter.h"
#include "main/core/tracelog.h"
#include "main/printing/papersizes.h"

#include "platform/privatefile.h"

#include <QAbstractScrollArea>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QHash>
#include <QImageReader>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <numeric>

namespace velorin::printing {

namespace {

// An inch has 1440 twips and 72 points, hence 20. The cell padding of 40 twips is thus 2 points,
// kept on each side of a cell.
constexpr double kTwipsPerPoint = 20.0;
constexpr int kCellPadding = 40;

Qt::Alignment HorizontalFor(int code)
{
    // Codes 0 to 8 run through three vertical groups. Codes not listed, such as 0, 3 and 6, are
    // left aligned.
    switch (code) {
    case 1:
    case 4:
    case 8:
        return Qt::AlignRight;
    case 2:
    case 5:
    case 7:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

Qt::Alignment VerticalFor(int code)
{
    // The middle group is centred vertically: code 4 is right and centred, code 8 right and at the
    // top.
    return (code >= 3 && code <= 5) ? Qt::AlignVCenter : Qt::AlignTop;
}

Qt::Alignment FlagsFor(int code)
{
    return HorizontalFor(code) | VerticalFor(code);
}

} // namespace

// One recorded page. The layers are painted in list order, so a later one covers an earlier one.
// The texts play no part in painting; FindText searches them.
struct PrintSurface::Page
{
    // Recordings in drawing order; a picture placed on the page is kept
    // apart (`image` set, `picture` null) so the same picture on many pages
    // stays one shared image and a PDF stores it once.
    struct Layer
    {
        std::shared_ptr<QPicture> picture;
        QImage image;
        QRect box;
    };
    QList<Layer> layers;
    QStringList texts;
};

// A table between StartTable and EndTable. In the settings, row 0 is the header, data rows and
// columns count from 1, and -1 stands for the whole row, column or table.
struct PrintSurface::Table
{
    QList<int> widths;
    QList<int> alignments; // alignment codes from the format
    QStringList header;
    QList<QStringList> rows;
    QHash<quint64, QVariant> settings;
    quint64 codesSet = 0; // one bit per code below 64, so unset codes cost nothing

    static quint64 key(int code, int row, int column)
    {
        // Packs code, row and column into 16, 24 and 24 bits. Adding 1 turns -1 into 0, so code 7
        // for row 2 and no column is 7 << 48 | 3 << 24 | 0. Rows and columns stay distinct up to
        // 16777214.
        return (quint64(quint16(code)) << 48) | (quint64(quint32(row + 1) & 0xFFFFFF) << 24) |
               (quint64(quint32(column + 1) & 0xFFFFFF));
    }
    void set(int code, int row, int column, const QVariant &value)
    {
        settings.insert(key(code, row, column), value);
        if (code >= 0 && code < 64)
            codesSet |= quint64(1) << code;
    }
    QVariant setting(int code, int row, int column) const
    {
        // A code that was never set leaves at once, without four hash lookups for each cell. Codes
        // of 64 and above have no bit and go on to the lookups.
        if (code >= 0 && code < 64 && !(codesSet & (quint64(1) << code)))
            return {};
        // The most specific value wins: the cell, then its row, then its column, then the table. A
        // row's setting therefore beats a column's where they cross.
        for (const quint64 k : {key(code, row, column), key(code, row, -1), key(code, -1, column),
                                key(code, -1, -1)}) {
            const auto it = settings.constFind(k);
            if (it != settings.cend())
                return it.value();
        }
        return {};
    }
};

PrintSurface::PrintSurface(QWidget *parent) : QWidget(parent)
{
    m_font = QFont(QStringLiteral("Arial"));
    m_font.setPointSizeF(10);
    HeaderFont = m_font;
    // The layout stays empty until ensurePreview adds the preview widget to it.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

PrintSurface::~PrintSurface()
{
    // A QPainter must end before the device it paints on is destroyed, so this happens while
    // m_pages still holds the recording.
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

// --- Page -------------------------------------------------------------------------

void PrintSurface::setPaperSize(int code)
{
    bool known = false;
    PageSizeForPaperCode(code, &known);
    if (!known) {
        TraceAlways(QStringLiteral("Print surface: paper size code %1 is unknown, Letter is used.")
                        .arg(code));
        // m_paperCode keeps only codes the table knows, so later lookups need not check again.
        code = 1;
    }
    m_paperCode = code;
}

QPageLayout PrintSurface::pageLayout() const
{
    // The margins are zero because the drawing code applies its own, in twips from the paper edge.
    // Giving them here as well would count them twice.
    return QPageLayout(PageSizeForPaperCode(m_paperCode),
                       m_landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

namespace {

// The page in twips, from the size as defined (A4 is 210 mm, not 8.27 in).
QSize PageTwips(const QPageSize &size)
{
    // A4 is defined in millimetres: 210 * 1440 / 25.4 gives 11906 twips, where 8.27 inches would
    // give 11909. Letter, in inches, gives 12240 by 15840.
    const QSizeF defined = size.definitionSize();
    double factor = 20; // points
    switch (size.definitionUnits()) {
    case QPageSize::Millimeter:
        factor = 1440 / 25.4;
        break;
    case QPageSize::Inch:
        factor = 1440;
        break;
    case QPageSize::Cicero:
        factor = 20 * 12 * 1.066;
        break;
    case QPageSize::Didot:
        factor = 20 * 1.066;
        break;
    case QPageSize::Pica:
        factor = 240;
        break;
    default:
        break;
    }
    return QSize(int(std::lround(defined.width() * factor)),
                 int(std::lround(defined.height() * factor)));
}

} // namespace

int PrintSurface::PageWidth() const
{
    // The table holds sizes as defined, so landscape swaps the two sides here and in PageHeight.
    const QSize size = PageTwips(PageSizeForPaperCode(m_paperCode));
    return m_landscape ? size.height() : size.width();
}

int PrintSurface::PageHeight() const
{
    const QSize size = PageTwips(PageSizeForPaperCode(m_paperCode));
    return m_landscape ? size.width() : size.height();
}

// --- Document ---------------------------------------------------------------------

void PrintSurface::StartDocument()
{
    // The painter may still be recording into a page of the last document, so it has to end before
    // the pages are cleared.
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_pages.clear();
    m_table.reset();
    m_lastError.clear();
    m_aborted = false;
    m_overlayPage = 0;
    m_building = true;
    beginPage();
}

void PrintSurface::beginPage()
{
    auto page = std::make_shared<Page>();
    page->layers.append({std::make_shared<QPicture>(), {}, {}});
    // The page joins the list before anything is drawn, so m_pages.size() is the number of the
    // page in progress; headers and signals rely on that.
    m_pages.append(page);
    m_painter = std::make_unique<QPainter>(page->layers.last().picture.get());
    CurrentX = MarginLeft;
    CurrentY = MarginTop;
}

QStringList &PrintSurface::pageTexts()
{
    // An overlay writes to an earlier page, so its text must be listed there for FindText to
    // return the right page. Without an overlay the last page is current.
    return (m_overlayPage ? m_pages[m_overlayPage - 1] : m_pages.last())->texts;
}

QPainter *PrintSurface::page()
{
    // The one gate for drawing: null before StartDocument, after EndDocument and after an abort.
    // Callers test the result and return quietly.
    if (m_aborted || !m_painter || !m_painter->isActive())
        return nullptr;
    return m_painter.get();
}

void PrintSurface::finishPage()
{
    QPainter *painter = page();
    if (!painter)
        return;
    const int number = int(m_pages.size());
    // The signal comes before Header is read, so a slot that changes Header still affects this
    // page. The same holds for BeforeFooter and Footer.
    emit BeforeHeader(number);
    if (!Header.isEmpty())
        drawHeaderFooter(Header, HeaderMargin, 0, *painter);
    emit BeforeFooter(number);
    if (!Footer.isEmpty()) {
        const int height = int(std::ceil(QFontMetricsF(twipsFont(HeaderFont)).height()));
        // The footer's top lies one text line above the footer margin, so a single line ends on
        // the margin.
        drawHeaderFooter(Footer, PageHeight() - FooterMargin - height, height, *painter);
    }
    // The recording is closed before the signal, so slots find the page complete.
    painter->end();
    emit PageProduced(number);
}

void PrintSurface::drawHeaderFooter(const QString &text, int top, int, QPainter &painter)
{
    // The parts go left, centre and right, and a fourth is dropped. "Log||Page %d" on page 4 puts
    // "Log" on the left and "Page 4" on the right, with nothing in the centre.
    const QStringList parts = text.split(QLatin1Char('|'));
    const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    const QString number = QString::number(m_pages.size());
    painter.save();
    painter.setFont(twipsFont(HeaderFont));
    // A negative header colour means that the normal text colour is used.
    painter.setPen(HeaderColor >= 0 ? canvas::ColourFromNumber(HeaderColor) : m_textColor);
    // The height is only a large bound: the text stands at the top of the band and is not clipped.
    const QRect band(MarginLeft, top, PageRightEdge() - MarginLeft, 32767);
    for (int i = 0; i < std::min<int>(3, int(parts.size())); ++i) {
        QString part = parts[i];
        part.replace(QLatin1String("%d"), number);
        painter.drawText(band, int(aligns[i] | Qt::AlignTop | Qt::TextDontClip), part);
        pageTexts().append(part);
    }
    painter.restore();
}

void PrintSurface::NewPage()
{
    if (!page())
        return;
    finishPage();
    beginPage();
}

bool PrintSurface::EndDocument()
{
    // An open table needs the current page and may add more, so it is drawn before the last page
    // is finished.
    if (m_table)
        EndTable();
    if (page())
        finishPage();
    m_painter.reset();
    // Cleared before the signal, so a slot of DocumentComplete may already start an overlay, which
    // is refused while a document is being built.
    m_building = false;
    emit DocumentComplete();
    if (m_previewMode) {
        updatePreview();
        return true;
    }
    // An output file name makes printing possible on a machine with no printer; only when both are
    // lacking does it fail here.
    if (QPrinterInfo::availablePrinters().isEmpty() && printer().outputFileName().isEmpty()) {
        m_lastError = QStringLiteral("No printer is installed.");
        TraceAlways(QStringLiteral("Print surface: ") + m_lastError);
        return false;
    }
    return PrintPages(printer());
}

void PrintSurface::DiscardDocument()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_pages.clear();
    m_table.reset();
    m_building = false;
    // With the pages gone, this leaves the preview empty instead of showing the discarded
    // document.
    updatePreview();
}

void PrintSurface::AbortDocument()
{
    // Pages recorded so far stay, and the one in progress gets neither header nor footer.
    // m_aborted then holds off further drawing until StartDocument or StartOverlay clears it.
    if (!m_building)
        return;
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_table.reset();
    m_aborted = true;
    m_building = false;
}

bool PrintSurface::StartOverlay(int pageNumber)
{
    // An overlay adds to a page of a finished document, counted from 1. While a document is being
    // built the painter belongs to its current page, so the call is refused.
    if (m_building || pageNumber < 1 || pageNumber > m_pages.size())
        return false;
    auto &target = m_pages[pageNumber - 1];
    // A new layer at the end puts the overlay above what the page already holds. CurrentX and
    // CurrentY are not reset, so callers of Print set them first.
    target->layers.append({std::make_shared<QPicture>(), {}, {}});
    m_painter = std::make_unique<QPainter>(target->layers.last().picture.get());
    m_overlayPage = pageNumber;
    m_aborted = false;
    return true;
}

void PrintSurface::EndOverlay()
{
    // Ending the painter completes the recording, which must happen before the preview replays it.
    // Page 0 then sends later texts back to the last page.
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_overlayPage = 0;
    updatePreview();
}

// --- Text -------------------------------------------------------------------------

QFont PrintSurface::twipsFont(const QFont &font) const
{
    QFont f(font);
    // One unit of a page is a twip, so the font gets its size in pixels: 10 points become 200. A
    // font set in pixels has no point size and is converted at 96 pixels to 72 points, hence 0.75.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    f.setPixelSize(std::max(1, int(std::lround(points * kTwipsPerPoint))));
    // Hinting would fit the glyphs to the twip grid, which is not the grid of the device that
    // finally shows them.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void PrintSurface::setPrintFontSize(double points)
{
    // Zero and negative sizes leave the font as it was, since Qt accepts only sizes above zero.
    if (points > 0)
        m_font.setPointSizeF(points);
}

void PrintSurface::setHeaderFontSize(double points)
{
    if (points > 0)
        HeaderFont.setPointSizeF(points);
}

int PrintSurface::TextColor() const
{
    // Red is the lowest byte: red 255, green 128, blue 0 gives 255 + 256 * 128 = 33023.
    return m_textColor.red() + 256 * m_textColor.green() + 65536 * m_textColor.blue();
}

void PrintSurface::setTextColor(int colour)
{
    m_textColor = canvas::ColourFromNumber(colour);
}

int PrintSurface::TextWidth(const QString &text) const
{
    const QFontMetricsF fm(twipsFont(m_font));
    double widest = 0;
    // Lines are measured one by one, and the widest, rounded up, is the width, so a box of this
    // size does not cut the text.
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return int(std::ceil(widest));
}

int PrintSurface::TextHeight(const QString &text) const
{
    const QFontMetricsF fm(twipsFont(m_font));
    // Only line breaks in the text count, not wrapping. An empty text is still one line high, so
    // printing it moves down by a line.
    return int(std::ceil(fm.height() * (text.count(QLatin1Char('\n')) + 1)));
}

void PrintSurface::Print(const QString &text)
{
    QPainter *painter = page();
    if (!painter)
        return;
    const int height = TextHeight(text);
    // The text runs from the current place to the right margin. If that place is already at or
    // past the margin, the box takes the width of the text instead of a negative one.
    QRect box(CurrentX, CurrentY, PageRightEdge() - CurrentX, height);
    if (box.width() <= 0)
        box.setWidth(TextWidth(text));
    painter->setFont(twipsFont(m_font));
    painter->setPen(m_textColor);
    painter->drawText(box, int(HorizontalFor(TextAlign) | Qt::AlignTop | Qt::TextDontClip), text);
    pageTexts().append(text);
    // Print moves down and back to the left margin but does not start a new page; the caller has
    // to watch the bottom margin.
    CurrentY += height;
    CurrentX = MarginLeft;
}

void PrintSurface::DrawTextBox(const QString &text, int left, int top, int width, int height)
{
    QPainter *painter = page();
    if (!painter)
        return;
    painter->setFont(twipsFont(m_font));
    painter->setPen(m_textColor);
    // The words wrap within the box and, without TextDontClip, what does not fit is cut off.
    // CurrentX and CurrentY stay where they are, unlike in Print.
    painter->drawText(QRect(left, top, width, height), int(FlagsFor(TextAlign) | Qt::TextWordWrap),
                      text);
    pageTexts().append(text);
}

// --- Lines and pictures ---------------------------------------------------------

void PrintSurface::DrawLine(int x1, int y1, int x2, int y2)
{
    QPainter *painter = page();
    if (!painter)
        return;
    // A pen of width 0 is cosmetic in Qt and stays one device pixel wide at any scale, so the
    // thickness is kept at 1 twip or more.
    painter->setPen(QPen(canvas::ColourFromNumber(LineColor), std::max(1, LineThickness)));
    painter->drawLine(x1, y1, x2, y2);
}

void PrintSurface::DrawRectangle(int left, int top, int width, int height)
{
    QPainter *painter = page();
    if (!painter)
        return;
    painter->setPen(QPen(canvas::ColourFromNumber(LineColor), std::max(1, LineThickness)));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRect(left, top, width, height));
}

// Reads a length with an optional unit as twips; `own` is the value for an empty text and the base
// for a percentage. "2cm" gives 1134, "1.5in" 2160, a plain "300" stays 300, and "50%" of 3000 is
// 1500. Text that is no number gives 0 with `ok` false.
int PrintSurface::length(const QString &text, double own, bool *ok) const
{
    QString t = text.trimmed().toLower();
    *ok = true;
    if (t.isEmpty())
        return int(std::lround(own));
    struct Unit
    {
        const char *suffix;
        double twips;
    };
    const Unit units[] = {{"%", -1},           {"in", 1440},           {"cm", 1440 / 2.54},
                          {"mm", 1440 / 25.4}, {"pt", kTwipsPerPoint}, {"tw", 1}};
    double factor = 1;
    for (const Unit &u : units) {
        if (t.endsWith(QLatin1String(u.suffix))) {
            t.chop(qsizetype(qstrlen(u.suffix)));
            factor = u.twips < 0 ? own / 100.0 : u.twips;
            break;
        }
    }
    const double value = t.trimmed().toDouble(ok);
    return *ok ? int(std::lround(value * factor)) : 0;
}

bool PrintSurface::DrawPicture(const QImage &picture, const QString &left, const QString &top,
                               const QString &width, const QString &height)
{
    QPainter *painter = page();
    if (!painter)
        return false;
    // The picture's own size stands in for an empty width or height. Left and top have 0 as their
    // own value, so there an empty text or a percentage means the paper edge.
    const double ownW = picture.width() * PictureTwipsPerPixelX;
    const double ownH = picture.height() * PictureTwipsPerPixelY;
    bool ok[4];
    const QRect box(length(left, 0, &ok[0]), length(top, 0, &ok[1]), length(width, ownW, &ok[2]),
                    length(height, ownH, &ok[3]));
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3])
        return false;
    // A picture that could not be had is marked by a crossed frame, one inch square if the box has
    // no size. The result is still false. A bad length, checked above, draws nothing.
    if (picture.isNull()) {
        painter->save();
        painter->setPen(QPen(Qt::gray, 10));
        painter->setBrush(Qt::NoBrush);
        const QRect frame = box.isEmpty() ? QRect(box.topLeft(), QSize(1440, 1440)) : box;
        painter->drawRect(frame);
        painter->drawLine(frame.topLeft(), frame.bottomRight());
        painter->drawLine(frame.topRight(), frame.bottomLeft());
        painter->restore();
        return false;
    }
    // The picture itself goes between two recordings, shared, not copied.
    auto &target = m_overlayPage ? m_pages[m_overlayPage - 1] : m_pages.last();
    // The order of the layers keeps the order of drawing: close the recording so far, add the
    // picture, then open a new recording for what comes above it. The new painter starts with
    // default pen and font, which is no loss, as the drawing methods set what they use.
    painter->end();
    target->layers.append({nullptr, picture, box});
    target->layers.append({std::make_shared<QPicture>(), {}, {}});
    m_painter = std::make_unique<QPainter>(target->layers.last().picture.get());
    return true;
}

bool PrintSurface::DrawPictureFile(const QString &path, const QString &left, const QString &top,
                                   const QString &width, const QString &height)
{
    const QImage image = canvas::ReadPictureFile(path);
    return DrawPicture(image, left, top, width, height);
}

// --- Tables -------------------------------------------------------------------------

void PrintSurface::StartTable()
{
    // Replaces a table that was started but not ended; its rows are then not drawn.
    m_table = std::make_unique<Table>();
}

void PrintSurface::AddTable(const QString &format, const QString &header,
                            const QList<QStringList> &rows)
{
    // Settings made since StartTable are kept, while columns, header and rows are replaced.
    if (!m_table)
        StartTable();
    m_table->widths.clear();
    m_table->alignments.clear();
    for (QString entry : format.split(QLatin1Char('|'))) {
        // The alignment codes 6, 7 and 8 are left, centre and right at the top. "<2000|^1500|>abc"
        // gives 2000 left, 1500 centred and 1440 right, as an entry without a positive number gets
        // one inch. A hidden column therefore cannot come from the format; its width is set to 0
        // through setTableCell afterwards.
        int align = 6;
        entry = entry.trimmed();
        if (entry.startsWith(QLatin1Char('<')) || entry.startsWith(QLatin1Char('^')) ||
            entry.startsWith(QLatin1Char('>'))) {
            align = entry[0] == QLatin1Char('^') ? 7 : entry[0] == QLatin1Char('>') ? 8 : 6;
            entry.remove(0, 1);
        }
        bool ok = false;
        const int w = entry.toInt(&ok);
        m_table->widths.append(ok && w > 0 ? w : 1440);
        m_table->alignments.append(align);
    }
    m_table->header = header.isEmpty() ? QStringList() : header.split(QLatin1Char('|'));
    m_table->rows = rows;
}

void PrintSurface::AddTableColumns(const QString &format, const QString &header,
                                   const QList<QStringList> &columns)
{
    QList<QStringList> rows;
    // The longest column sets the number of rows and shorter ones are filled with empty cells: {a,
    // b, c} and {1} give the rows (a, 1), (b, empty) and (c, empty).
    qsizetype count = 0;
    for (const QStringList &c : columns)
        count = std::max(count, c.size());
    rows.reserve(count);
    for (qsizetype r = 0; r < count; ++r) {
        QStringList row;
        for (const QStringList &c : columns)
            row.append(r < c.size() ? c[r] : QString());
        rows.append(row);
    }
    AddTable(format, header, rows);
}

QVariant PrintSurface::TableCell(int code, int row, int column) const
{
    if (!m_table)
        return {};
    // Codes 1 and 2 are counted from the table itself and 13 reads the live column width. Other
    // codes go to the stored settings, where a value for the row, column or table answers for the
    // cell.
    switch (code) {
    case 1:
        return int(m_table->rows.size());
    case 2:
        return int(m_table->widths.size());
    case 13:
        if (column >= 1 && column <= m_table->widths.size())
            return m_table->widths[column - 1];
        break;
    default:
        break;
    }
    return m_table->setting(code, row, column);
}

void PrintSurface::setTableCell(int code, const QVariant &value, int row, int column)
{
    if (!m_table)
        return;
    // Widths live in their own list, which AddTable fills, so a column's width has to be set after
    // AddTable to take effect.
    if (code == 13 && column >= 1 && column <= m_table->widths.size()) {
        m_table->widths[column - 1] = value.toInt();
        return;
    }
    m_table->set(code, row, column, value);
}

void PrintSurface::EndTable()
{
    if (!m_table)
        return;
    // The table leaves the member before it is drawn. Drawing can start new pages and emit
    // signals, and a slot that starts another table then does not touch this one.
    const std::unique_ptr<Table> table = std::move(m_table);
    renderTable(*table);
}

// Draws the table from CurrentY down, with page breaks between rows and the header repeated. The
// settings it reads are 7 for a fixed row height, 24 and 25 for font size and bold, 20 for the
// row's background, 31 for horizontal and 19 or 6 for vertical alignment, and 39 for a page break
// before a row.
void PrintSurface::renderTable(const Table &t)
{
    const int columns = int(t.widths.size());
    const bool hasHeader = !t.header.isEmpty();
    const int bottom = PageHeight() - MarginBottom;
    const auto fontFor = [&](int row, int column) {
        QFont f = m_font;
        const QVariant size = t.setting(24, row, column);
        if (size.isValid() && size.toDouble() > 0)
            f.setPointSizeF(size.toDouble());
        const QVariant bold = t.setting(25, row, column);
        if (bold.isValid())
            f.setBold(bold.toBool());
        return f;
    };
    const auto heightOf = [&](int row, const QStringList &cells) {
        // A fixed height wins. Otherwise the cell with the most lines sets the height, measured in
        // the font of the row or table; column -1 leaves the settings of single columns and cells
        // out.
        const QVariant fixed = t.setting(7, row, -1);
        if (fixed.isValid() && fixed.toInt() > 0)
            return fixed.toInt();
        int lines = 1;
        for (const QString &c : cells)
            lines = std::max(lines, int(c.count(QLatin1Char('\n'))) + 1);
        return int(std::ceil(QFontMetricsF(twipsFont(fontFor(row, -1))).height() * lines)) +
               2 * kCellPadding;
    };
    QFont lastFont;
    const auto drawRow = [&](int row, const QStringList &cells, int y, int h) {
        QPainter *painter = page();
        if (!painter)
            return;
        // The background comes first, so text and borders lie on top of it.
        const QVariant back = t.setting(20, row, -1);
        if (back.isValid())
            painter->fillRect(
                QRect(MarginLeft, y, std::accumulate(t.widths.begin(), t.widths.end(), 0), h),
                canvas::ColourFromNumber(back.toInt()));
        painter->setPen(m_textColor);
        int x = MarginLeft;
        for (int c = 0; c < columns; ++c) {
            const int w = t.widths[c];
            const QString text = c < cells.size() ? cells[c] : QString();
            // A column set to no width shows nothing.
            if (!text.isEmpty() && w > 0) {
                const QFont f = fontFor(row, c + 1);
                if (f != lastFont) {
                    painter->setFont(twipsFont(f));
                    lastFont = f;
                }
                const QVariant h31 = t.setting(31, row, c + 1);
                // Code 31 overrides the alignment taken from the format string.
                const int hAlign = h31.isValid() ? h31.toInt() : t.alignments[c];
                // The row's code 19 is asked before code 6 of the cell or column. Only the value 7
                // centres; any other leaves the text at the top.
                QVariant v = t.setting(19, row, -1);
                if (!v.isValid())
                    v = t.setting(6, row, c + 1);
                const Qt::Alignment vAlign =
                    v.isValid() && v.toInt() == 7 ? Qt::AlignVCenter : Qt::AlignTop;
                // A text wider than its column ends in "..." instead of
                // running into the next one.
                const QFontMetricsF metrics(twipsFont(f));
                QStringList lines = text.split(QLatin1Char('\n'));
                for (QString &line : lines)
                    line =
                        metrics.elidedText(line, Qt::ElideRight, std::max(0, w - 2 * kCellPadding));
                painter->drawText(QRect(x + kCellPadding, y + kCellPadding, w - 2 * kCellPadding,
                                        h - 2 * kCellPadding),
                                  int(HorizontalFor(hAlign) | vAlign | Qt::TextDontClip),
                                  lines.join(QLatin1Char('\n')));
            }
            x += w;
        }
        if (TableBorder != 0) {
            painter->setPen(QPen(canvas::ColourFromNumber(TableBorderColor), 10));
            painter->setBrush(Qt::NoBrush);
            int edge = MarginLeft;
            // There is one more vertical line than columns. After the loop `edge` stands at the
            // right side of the table and ends the horizontal lines.
            for (int c = 0; c <= columns; ++c) {
                painter->drawLine(edge, y, edge, y + h);
                if (c < columns)
                    edge += t.widths[c];
            }
            painter->drawLine(MarginLeft, y, edge, y);
            painter->drawLine(MarginLeft, y + h, edge, y + h);
        }
        // The full cells are listed, not the shortened lines, so FindText also finds text that
        // ends in "..." on paper.
        pageTexts().append(cells);
    };
    int y = CurrentY;
    const int headerHeight = hasHeader ? heightOf(0, t.header) : 0;
    if (hasHeader) {
        // A header that does not fit moves to a new page, unless it is already at the top, where
        // another page would gain nothing.
        if (y + headerHeight > bottom && y > MarginTop) {
            NewPage();
            y = MarginTop;
        }
        drawRow(0, t.header, y, headerHeight);
        y += headerHeight;
    }
    for (int r = 0; r < t.rows.size(); ++r) {
        // Abandoning the document from a slot while pages change leaves no painter, and the
        // remaining rows are skipped.
        if (!page())
            return;
        const int row = r + 1;
        const int h = heightOf(row, t.rows[r]);
        const bool forced = t.setting(39, row, -1).toBool();
        // With a lower limit of 15120, a row of 300 at 14900 would reach 15200 and moves to the
        // next page. A row taller than a page is drawn directly below the header, since breaking
        // again would only add empty pages. A forced break before the first row is ignored.
        if ((y + h > bottom && y > MarginTop + headerHeight) || (forced && r > 0)) {
            NewPage();
            // The new page has a new painter without the last font, so the remembered one must go
            // or the next cell would skip setting it.
            lastFont = QFont();
            y = MarginTop;
            if (hasHeader) {
                drawRow(0, t.header, y, headerHeight);
                y += headerHeight;
            }
        }
        drawRow(row, t.rows[r], y, h);
        y += h;
    }
    // What is printed next follows below the table, at the left margin.
    CurrentY = y;
    CurrentX = MarginLeft;
}

// --- Output -------------------------------------------------------------------------

void PrintSurface::PlayPage(QPainter &painter, int pageNumber) const
{
    if (pageNumber < 1 || pageNumber > m_pages.size())
        return;
    // Playing a recording scales it from its own resolution to the device's;
    // the painter already maps twips to the device, so undo that.
    const QPaintDevice *device = painter.device();
    // Every recording has the same resolution; asking a full one measures it all.
    static const QPicture probe;
    // A recording at 96 dpi played on a 1440 dpi device is enlarged 15 times by Qt; the scale of
    // 96 / 1440 below cancels that. Images are no recordings, so they are drawn straight into
    // their box in twips.
    const int dpiX = probe.logicalDpiX(), dpiY = probe.logicalDpiY();
    for (const Page::Layer &layer : m_pages[pageNumber - 1]->layers) {
        if (!layer.picture) {
            painter.drawImage(layer.box, layer.image);
            continue;
        }
        painter.save();
        if (device && device->logicalDpiX() > 0 && device->logicalDpiY() > 0)
            painter.scale(double(dpiX) / device->logicalDpiX(),
                          double(dpiY) / device->logicalDpiY());
        painter.drawPicture(0, 0, *layer.picture);
        painter.restore();
    }
}

bool PrintSurface::SavePdf(const QString &path)
{
    if (m_pages.isEmpty()) {
        m_lastError = QStringLiteral("There is no document to save.");
        return false;
    }
    velorin::platform::PrivateSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_lastError = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    {
        // The inner block ends the painter and then the writer, which completes the PDF, before
        // the file is committed.
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Velorin"));
        // At 1440 dots per inch one device unit is one twip, so the painter needs no scaling here.
        writer.setResolution(1440);
        writer.setPageLayout(pageLayout());
        QPainter painter(&writer);
        for (int i = 1; i <= m_pages.size(); ++i) {
            // The writer starts with a first page of its own; a new one is needed only between
            // pages.
            if (i > 1)
                writer.newPage();
            PlayPage(painter, i);
        }
    }
    if (!file.commit()) {
        m_lastError = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

QPrinter &PrintSurface::printer()
{
    // Created on first use and then kept. The layout set here is the one of that moment, so
    // PrintPages, the dialogs and the preview set it again before they use the printer.
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setFullPage(true);
        m_printer->setPageLayout(pageLayout());
    }
    return *m_printer;
}

bool PrintSurface::PrintPages(QPrinter &target, int from, int to)
{
    // An end of 0 or beyond the document means the last page. With three pages, 2 to 0 prints
    // pages 2 and 3, while 5 to 9 is an error, because 5 lies after the last page.
    const int last = (to <= 0 || to > m_pages.size()) ? int(m_pages.size()) : to;
    from = std::max(1, from);
    if (from > last) {
        m_lastError = QStringLiteral("There are no pages to print.");
        return false;
    }
    // Full page puts the origin at the paper edge, where the recorded coordinates start. The
    // target may be any printer, so both settings are made here.
    target.setFullPage(true);
    target.setPageLayout(pageLayout());
    QPainter painter;
    if (!painter.begin(&target)) {
        m_lastError = QStringLiteral("The printer cannot be opened.");
        return false;
    }
    // At 600 dpi the factor is 600 / 1440, so 1440 twips cover 600 dots, one inch.
    const double scale = target.resolution() / 1440.0;
    painter.scale(scale, scale);
    for (int i = from; i <= last; ++i) {
        if (i > from)
            target.newPage();
        PlayPage(painter, i);
    }
    return painter.end();
}

bool PrintSurface::PrintDialog(QWidget *parent)
{
    QPrinter &p = printer();
    p.setPageLayout(pageLayout());
    QPrintDialog dialog(&p, parent ? parent : this);
    // The upper limit is at least 1, so an empty document still gives the dialog a proper range.
    dialog.setMinMax(1, std::max(1, PageCount()));
    return dialog.exec() == QDialog::Accepted;
}

bool PrintSurface::PageSetupDialog(QWidget *parent)
{
    QPrinter &p = printer();
    // The dialog shows the margins and takes the operator's; the pages
    // themselves are drawn from the paper's edge.
    QPageLayout shown = pageLayout();
    // The dialog gets the margins in points: 1440 twips are shown as 72.
    shown.setUnits(QPageLayout::Point);
    shown.setMargins(QMarginsF(MarginLeft / kTwipsPerPoint, MarginTop / kTwipsPerPoint,
                               MarginRight / kTwipsPerPoint, MarginBottom / kTwipsPerPoint));
    p.setPageLayout(shown);
    QPageSetupDialog dialog(&p, parent ? parent : this);
    const int accepted = dialog.exec();
    // The choice is read before the printer gets its layout without margins back. That happens on
    // cancel too, so the shown margins do not stay on the printer.
    const QPageLayout chosen = p.pageLayout();
    p.setPageLayout(pageLayout());
    if (accepted != QDialog::Accepted)
        return false;
    m_paperCode = PaperCodeForPageSize(chosen.pageSize());
    // 256 stands for a size without a code and cannot be turned back into a page, so Letter is
    // taken.
    if (m_paperCode == 256)
        m_paperCode = 1;
    m_landscape = chosen.orientation() == QPageLayout::Landscape;
    const QMarginsF margins = chosen.margins(QPageLayout::Point);
    const auto twips = [](double points) { return int(std::lround(points * kTwipsPerPoint)); };
    // The new margins count for what is drawn from now on; pages already recorded keep their
    // positions.
    MarginLeft = twips(margins.left());
    MarginTop = twips(margins.top());
    MarginRight = twips(margins.right());
    MarginBottom = twips(margins.bottom());
    return true;
}

int PrintSurface::FindText(const QString &text, int from, int to) const
{
    const int last = (to <= 0 || to > m_pages.size()) ? int(m_pages.size()) : to;
    // Gives the number of the first page with a match, ignoring case, or 0. Each printed text is
    // searched by itself, so a phrase split over two Print calls or two cells is not found.
    for (int i = std::max(1, from); i <= last; ++i) {
        for (const QString &t : m_pages[i - 1]->texts) {
            if (t.contains(text, Qt::CaseInsensitive))
                return i;
        }
    }
    return 0;
}

// --- Preview -------------------------------------------------------------------------

void PrintSurface::ensurePreview()
{
    // The widget is made once, at the first drawing of a preview, so a surface that only prints
    // does not build one.
    if (m_preview)
        return;
    m_preview = new QPrintPreviewWidget(&printer(), this);
    m_preview->setObjectName(QStringLiteral("preview"));
    layout()->addWidget(m_preview);
    // Qt asks for the whole document again whenever it renews the preview, so the pages must stay
    // recorded for as long as it is shown.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *target) {
        QPainter painter(target);
        const double scale = target->resolution() / 1440.0;
        painter.scale(scale, scale);
        for (int i = 1; i <= m_pages.size(); ++i) {
            if (i > 1)
                target->newPage();
            PlayPage(painter, i);
        }
    });
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, [this] {
        // Changes made by this class are passed over, so the signals stand for what the operator
        // did. The factor last shown tells a zoom from a mere change of page.
        if (m_settingView)
            return;
        const double factor = m_preview->zoomFactor();
        if (m_preview->zoomMode() == QPrintPreviewWidget::CustomZoom && factor != m_shownZoom)
            emit ZoomChanged();
        m_shownZoom = factor;
        emit PreviewPageChanged(m_preview->currentPage());
    });
    // The operator zooms with Ctrl and the wheel.
    if (auto *view = m_preview->findChild<QAbstractScrollArea *>())
        view->viewport()->installEventFilter(this);
    // Applies the mode that was chosen before the widget existed.
    setZoomMode(m_zoomMode);
}

bool PrintSurface::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && m_preview) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            if (wheel->angleDelta().y() > 0)
                m_preview->zoomIn();
            else if (wheel->angleDelta().y() < 0)
                m_preview->zoomOut();
            // Zooming by wheel ends a fitted mode: mode 0 with the percentage reached becomes the
            // new setting, so a later setZoomMode(0) keeps it.
            m_zoomMode = 0;
            m_zoomPercent = m_preview->zoomFactor() * 100.0;
            m_shownZoom = m_preview->zoomFactor();
            emit ZoomChanged();
            // The event is consumed, or the view would scroll as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PrintSurface::updatePreview()
{
    if (!m_previewMode)
        return;
    // A surface nobody sees draws its preview when it is shown: a printed
    // log of hundreds of pages is not drawn twice.
    if (!isVisible()) {
        // The drawing is made up for by showEvent, or earlier by previewWidget or setPreviewPage
        // when they need the current pages.
        m_previewStale = true;
        return;
    }
    renderPreview();
}

void PrintSurface::renderPreview()
{
    m_previewStale = false;
    // This has to come before m_settingView is set: on first use it calls setZoomMode, which
    // leaves the flag false.
    ensurePreview();
    // The preview takes its paper from the printer, so the layout must be current before it is
    // redrawn.
    printer().setPageLayout(pageLayout());
    m_settingView = true;
    m_preview->updatePreview();
    m_shownZoom = m_preview->zoomFactor();
    m_settingView = false;
}

QPrintPreviewWidget *PrintSurface::previewWidget()
{
    // A caller gets a widget that shows the current document, even while the surface is hidden.
    // The result is null as long as no preview has been drawn.
    if (m_previewStale && m_previewMode)
        renderPreview();
    return m_preview;
}

void PrintSurface::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_previewStale && m_previewMode)
        renderPreview();
}

void PrintSurface::setZoomMode(int mode)
{
    // 0 is a fixed percentage, 1 all pages, 2 facing pages, 3 the whole page and 4 the page width;
    // 9 becomes 4 and -1 becomes 0. Without a preview the mode is only remembered.
    m_zoomMode = std::clamp(mode, 0, 4);
    if (!m_preview)
        return;
    m_settingView = true;
    switch (m_zoomMode) {
    case 0:
        m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);
        m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
        m_preview->setZoomFactor(m_zoomPercent / 100.0);
        break;
    case 1:
        m_preview->setViewMode(QPrintPreviewWidget::AllPagesView);
        break;
    case 2:
        m_preview->setViewMode(QPrintPreviewWidget::FacingPagesView);
        break;
    case 3:
        m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);
        m_preview->fitInView();
        break;
    default:
        m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);
        m_preview->fitToWidth();
        break;
    }
    m_shownZoom = m_preview->zoomFactor();
    m_settingView = false;
}

double PrintSurface::ZoomPercent() const
{
    // In mode 0 the stored percentage is the truth; in the other modes the widget's factor is, as
    // it follows the window size.
    return m_zoomMode == 0 || !m_preview ? m_zoomPercent : m_preview->zoomFactor() * 100.0;
}

void PrintSurface::setZoomPercent(double percent)
{
    if (percent <= 0)
        return;
    m_zoomPercent = percent;
    // In the other modes the value is only kept, and applies once mode 0 is chosen.
    if (m_zoomMode == 0)
        setZoomMode(0);
}

int PrintSurface::PreviewPage() const
{
    // Without pages the answer comes from the widget only if it has been redrawn since; otherwise
    // it is 0.
    if (m_pages.isEmpty())
        return m_preview && !m_previewStale ? m_preview->currentPage() : 0;
    // A preview not yet drawn again keeps its page within the new document.
    return std::clamp(m_preview ? m_preview->currentPage() : 1, 1, int(m_pages.size()));
}

void PrintSurface::setPreviewPage(int pageNumber)
{
    if (m_previewStale && m_previewMode)
        renderPreview();
    // The test for pages also protects the clamp below, whose upper bound must not be less than
    // its lower one.
    if (!m_preview || m_pages.isEmpty())
        return;
    m_preview->setCurrentPage(std::clamp(pageNumber, 1, int(m_pages.size())));
}

void PrintSurface::showPreviewPlace(int pageNumber, int topTwips)
{
    // This also draws a waiting preview, so the scene read below belongs to the current document.
    setPreviewPage(pageNumber);
    auto *view = m_preview ? m_preview->findChild<QGraphicsView *>() : nullptr;
    if (!view || !view->scene())
        return;
    // The preview's pages are its scene's top items, in reading order.
    QList<QGraphicsItem *> pages;
    for (QGraphicsItem *item : view->scene()->items())
        if (!item->parentItem())
            pages << item;
    // The scene's list follows stacking, not reading, so the pages are sorted by row and then by
    // column. Page n is then entry n - 1.
    std::sort(pages.begin(), pages.end(), [](const QGraphicsItem *a, const QGraphicsItem *b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    const int page = m_preview->currentPage();
    if (page < 1 || page > pages.size())
        return;
    // Page items hold device pixels and draw the page from its printable area.
    const double pixels = printer().resolution() / 1440.0;
    // A page item begins at the printable area, so that offset is added to the place. At 1200 dpi
    // a place 2880 twips down lies another 2400 pixels lower.
    const QRect printable = printer().pageLayout().paintRectPixels(printer().resolution());
    const QPointF at =
        pages[page - 1]->pos() + QPointF(printable.left(), printable.top() + topTwips * pixels);
    // A quarter inch below the place: a table row and its neighbour.
    view->ensureVisible(QRectF(at, QSizeF(1, 1440 * pixels / 4)));
}

bool TakeSaveAsPrintFile(QPrinter &printer)
{
    const QString file = printer.outputFileName();
    // A name ending in ".pdf", in any case, stays and gives false, as does an empty one. Any other
    // name is cleared, and true tells the caller that there was one.
    if (file.isEmpty() || file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return false;
    printer.setOutputFileName(QString());
    return true;
}

void OfferAllPagesOneCopy(QPrinter &printer)
{
    // The printer object is kept between jobs, so the copies and page range of the last one would
    // otherwise still be set.
    printer.setCopyCount(1);
    printer.setPrintRange(QPrinter::AllPages);
}

} // namespace velorin::printing
