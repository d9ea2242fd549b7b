/*
 * Renders one log, with its header, title, introduction, table and footer, onto a print surface or
 * as HTML or RTF bytes. On the surface, begin sets margins and signal handlers, prints the opening
 * text and measures the columns; step then adds one table chunk per call until the rows run out,
 * and finish closes or aborts the document and overlays page numbers. run makes these calls in one
 * go, while start spreads the steps over event loop turns so that cancel can take effect between
 * them. The position in the rows, the row heights and the surface's current position carry over
 * from step to step. The HTML and RTF exports need no surface and share only the content and the
 * header and footer texts.
 */
#include "main/designers/log/logdocument.h"

#include "main/designers/log/reportfilter.h"
#include "main/printing/printsurface.h"

#include <QColor>
#include <QFont>
#include <QLocale>
#include <QTimer>
#include <cmath>

namespace velorin::designers::log {

namespace {

// In twips: added once to the text height of a row, and on both sides of a heading when its column
// width is worked out.
constexpr int TableSpacing = 40;

// An empty face falls back to Arial and a size of 0 or less to 10 points, so an incomplete design
// still gives a usable font.
QFont FontOf(const LogElementFont &f)
{
    QFont font(f.sName.isEmpty() ? QStringLiteral("Arial") : f.sName);
    font.setPointSizeF(f.iSize > 0 ? f.iSize : 10);
    font.setBold(f.bBold);
    font.setItalic(f.bItalic);
    font.setStrikeOut(f.bStrike);
    font.setUnderline(f.bUnderline);
    return font;
}

void UseFont(printing::PrintSurface &s, const LogElementFont &f)
{
    s.setFont(FontOf(f));
    s.setTextColor(f.lColor);
}

int AlignmentFor(const QString &heading)
{
    // Headings must match whole and in this exact case; one in neither list is set left.
    static const QStringList right = {"DATE", "TX FREQ", "RX FREQ", "UTC",
                                      "SENT", "RCVD",    "PWR",     "DXCC"};
    static const QStringList centre = {"MODE", "BAND", "Q-S", "Q-R", "CONT"};
    if (right.contains(heading))
        return 1;
    if (centre.contains(heading))
        return 2;
    return 0;
}

// Returns left and centre parts split by bars, such as "X Log|All Logs|". The right part stays
// empty because page numbers are added later. With only page numbers on, the result is "||", which
// is not empty, so begin still reserves the header's space.
QString HeaderText(const LogDocumentContent &c)
{
    const LogDesign &d = c.design;
    if (!d.bHeaderCall && !d.bHeaderLogName && !d.bHeaderPageNumber)
        return {};
    const QString left = d.bHeaderCall ? c.myCall + QStringLiteral(" Log") : QString();
    const QString centre =
        d.bHeaderLogName ? (c.allLogs ? QStringLiteral("All Logs") : c.logName) : QString();
    return left + QLatin1Char('|') + centre + QLatin1Char('|');
}

// Holds no bars itself: begin puts it in the centre part, and the exports use it as plain text.
// The date follows the default locale's short form.
QString FooterText(const LogDocumentContent &c)
{
    return QStringLiteral("Printed by Velorin version ") + c.version +
           QStringLiteral(", licensed to ") + c.myCall + QStringLiteral(", ") +
           QLocale().toString(c.today, QLocale::ShortFormat);
}

QString OneLine(QString text)
{
    // The pair is replaced first, so CR LF becomes one space and not two. Table rows are given the
    // height of a single line, so cells must not break.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

} // namespace

int FirstPageNumber(const QString &text, int previous)
{
    const auto n = LeadingNumber(text, 32767);
    // The lower bound also applies to `previous`: "5" gives 5, "0" gives 1, and a refused number
    // with a previous value of 0 gives 1.
    const int first = n ? int(*n) : previous;
    return first < 1 ? 1 : first;
}

LogTableLayout MeasureLogTable(printing::PrintSurface &s, const LogDocumentContent &c)
{
    LogTableLayout l;
    // TextWidth measures in the surface's current font, so the log font has to be set first. It is
    // still set on return, and begin relies on that for its row heights.
    UseFont(s, c.design.fntLog);
    const double factor = c.design.fntLog.iSize < 8 ? 1.8 : 1.5;
    // Only the first 51 rows are sampled, which bounds the work on a long log; longer text further
    // down does not widen its column.
    const qsizetype sampled = std::min<qsizetype>(c.rows.size(), 51);
    for (int col = 0; col < c.headings.size(); ++col) {
        const QString &heading = c.headings[col];
        l.alignments << AlignmentFor(heading);
        if (heading == QLatin1String("QSL ADR") || heading == QLatin1String("COMMENT")) {
            // These two columns hold free text, so they get a fixed 1.5 inches (2160 twips)
            // whatever their contents.
            l.widths << 2160;
            continue;
        }
        QString sample;
        for (qsizetype r = 0; r < sampled; ++r) {
            // A row with fewer cells than headings counts as empty here.
            const QString cell = col < c.rows[r].size() ? OneLine(c.rows[r][col]) : QString();
            // The longest text is chosen by character count, and only that one is measured; among
            // equals the first stays.
            if (cell.size() > sample.size())
                sample = cell;
        }
        if (heading.size() > sample.size())
            sample = heading;
        // A sample 500 twips wide in a 6 point font gives 500 * 1.8 = 900. The floor of 60 keeps
        // an empty column from vanishing.
        const int measured = std::max(60, int(std::lround(s.TextWidth(sample) * factor)));
        // The title row prints bold inside the cell spacing: a heading wider
        // than its narrow cells ("NAME" over "Jill") still shows whole.
        s.setFontBold(true);
        const int title = s.TextWidth(heading) + 2 * TableSpacing;
        // Put back before the next column, whose sample must be measured in the log font's own
        // weight.
        s.setFontBold(c.design.fntLog.bBold);
        l.widths << std::max(measured, title);
    }
    return l;
}

// The surface is not owned. It is held through a QPointer, which turns null if the surface is
// destroyed first; run, start and nextTurn test it before drawing.
LogDocumentBuilder::LogDocumentBuilder(printing::PrintSurface &surface, LogDocumentContent content,
                                       QObject *parent)
    : QObject(parent), m_surface(&surface), m_c(std::move(content))
{}

LogDocumentBuilder::~LogDocumentBuilder()
{
    // A build left half way leaves the surface without a document in progress.
    if (m_running && m_surface)
        m_surface->AbortDocument();
    for (const auto &c : m_connections)
        disconnect(c);
}

void SettleHeaderFont(LogElementFont &header)
{
    // A named face is left alone with its size, so once settled the font is not reset by a later
    // call.
    if (!header.sName.isEmpty())
        return;
    header.sName = QStringLiteral("Arial");
    header.iSize = 20;
}

void LogDocumentBuilder::begin()
{
    printing::PrintSurface &s = *m_surface;
    // Has to come first: the header font, its size in the handler below and the page number
    // overlay all read this font.
    SettleHeaderFont(m_c.design.fntHeader);
    m_running = true;
    m_cancelled = false;
    m_pagesDone = 0;
    m_rowPages.clear();
    m_rowTops.clear();
    const LogDesign &d = m_c.design;
    s.HeaderFont = FontOf(d.fntHeader);
    s.HeaderColor = d.fntHeader.lColor;
    s.Header = HeaderText(m_c);
    // Without a header the page body starts at the very top; with one, the header stands half an
    // inch down and the body one inch.
    if (s.Header.isEmpty()) {
        s.HeaderMargin = 0;
        s.MarginTop = 0;
    } else {
        s.HeaderMargin = 720;
        s.MarginTop = 1440;
    }
    s.MarginBottom = 360;
    s.FooterMargin = 0;
    // The bars place the footer in the centre part.
    s.Footer = QLatin1Char('|') + FooterText(m_c) + QLatin1Char('|');
    s.LineColor = 0;
    s.LineThickness = 1;
    s.TableBorder = m_c.gridLines ? 7 : 0;
    s.TableBorderColor = 0;
    s.setPageOrientation(d.orientation);
    // The header line at the header font's size, the footer line at 6 points.
    const double headerSize = d.fntHeader.iSize > 0 ? d.fntHeader.iSize : 12;
    printing::PrintSurface *surface = &s;
    // The handlers are connected before StartDocument, so they are in place for the first page.
    // Header and footer both take their size through setHeaderFontSize, which is why it is set
    // again before each of them.
    m_connections << connect(
        &s, &printing::PrintSurface::BeforeHeader, this,
        [surface, headerSize](int) { surface->setHeaderFontSize(headerSize); });
    m_connections << connect(&s, &printing::PrintSurface::BeforeFooter, this,
                             [surface](int) { surface->setHeaderFontSize(6); });
    m_connections << connect(&s, &printing::PrintSurface::PageProduced, this, [this](int page) {
        m_pagesDone = page;
        emit pageProduced(page);
    });
    s.StartDocument();
    s.MarginLeft = 720;
    // The starting position is read from the margins, so they must be set by now.
    s.CurrentX = s.MarginLeft;
    s.CurrentY = s.MarginTop;

    // The empty Print after the title, and the one after the introduction, leave a blank line
    // below the text.
    if (d.bTitle) {
        s.TextAlign = 2;
        UseFont(s, d.fntTitle);
        s.Print(m_c.design.title);
        s.Print(QString());
    }
    // Undoes the title's centring; the introduction is set left.
    s.TextAlign = 0;
    if (d.bIntro) {
        UseFont(s, d.fntIntro);
        s.Print(m_c.introText);
        s.Print(QString());
    }
    // Without a table, step returns false at once, so the measures below are not needed and the
    // document goes straight to finish.
    m_table = d.bLog && !m_c.headings.isEmpty();
    if (!m_table)
        return;
    emit status(QStringLiteral("Formatting columns..."));
    m_layout = MeasureLogTable(s, m_c);
    QStringList widths;
    for (int w : m_layout.widths)
        widths << QString::number(w);
    // Widths and headings are joined by bars in the same column order, such as "900|2160" beside
    // "CALL|COMMENT".
    m_format = widths.join(QLatin1Char('|'));
    m_header = m_c.headings.join(QLatin1Char('|'));
    // With a text height of 200 twips, the title row gets 220 + 40 = 260 and each contact row 200
    // + 40 = 240.
    m_headerHeight = int(std::lround(s.TextHeight(QStringLiteral("Test")) * 1.1)) + TableSpacing;
    m_rowHeight = s.TextHeight(QStringLiteral("Test")) + TableSpacing;
    m_next = 0;
}

bool LogDocumentBuilder::step()
{
    printing::PrintSurface &s = *m_surface;
    if (!m_table || m_next >= m_c.rows.size())
        return false;
    // A new page is taken when the title row and one contact row no longer fit. The test against
    // the top margin prevents a break on a page where nothing has been printed yet, which would
    // leave it blank.
    const int bottom = s.PageHeight() - s.MarginBottom;
    if (s.CurrentY + m_headerHeight + m_rowHeight > bottom && s.CurrentY > s.MarginTop) {
        s.NewPage();
        s.CurrentY = s.MarginTop;
    }
    // With a bottom of 15480, a position of 1440 and row heights of 260 and 240, (15480 - 1440 -
    // 260) / 240 gives 57 rows. At least one row is taken even where none fits, so `m_next`
    // advances on each call and the loop ends; the inner max guards against dividing by zero.
    const qsizetype fit =
        std::max<qsizetype>(1, (bottom - s.CurrentY - m_headerHeight) / std::max(1, m_rowHeight));
    const qsizetype count = std::min(fit, m_c.rows.size() - m_next);
    QList<QStringList> chunk;
    chunk.reserve(count);
    for (qsizetype r = m_next; r < m_next + count; ++r) {
        QStringList cells;
        for (const QString &cell : m_c.rows[r])
            cells << OneLine(cell);
        chunk << cells;
    }
    m_next += count;
    // Recorded before the table is drawn, while the current position is still the top of this
    // chunk. From 1440, the third row stands at 1440 + 260 + 2 * 240 = 2180. Chunks follow one
    // another in order, so index i in both lists belongs to row i of the content.
    for (qsizetype r = 0; r < count; ++r) {
        m_rowPages << s.PageCount();
        m_rowTops << s.CurrentY + m_headerHeight + int(r) * m_rowHeight;
    }
    s.StartTable();
    s.AddTable(m_format, m_header, chunk);
    s.setTableCell(7, m_rowHeight, -1, -1);
    // Follows the general row height, so that the title row ends up with its own.
    s.setTableCell(7, m_headerHeight, 0, -1);
    s.setTableCell(25, true, 0, -1);
    s.setTableCell(20, 0xE0E0E0, 0, -1); // the title row set off from the contacts
    s.setTableCell(19, 7, -1, -1);
    for (int col = 0; col < m_layout.alignments.size(); ++col) {
        const int a = m_layout.alignments[col];
        // The layout counts columns from 0, the table from 1.
        s.setTableCell(31, a == 1 ? 1 : a == 2 ? 2 : 0, -1, col + 1);
    }
    s.EndTable();
    // False as soon as the last row is placed, which spares the caller an empty extra call.
    return m_next < m_c.rows.size();
}

void LogDocumentBuilder::finish()
{
    printing::PrintSurface &s = *m_surface;
    if (m_table)
        emit status(QStringLiteral("Preparing pages..."));
    // A cancelled document is dropped whole, without page numbers or a closing status.
    if (m_cancelled) {
        s.AbortDocument();
    } else {
        s.EndDocument();
        // Page numbers are drawn over the finished pages, after EndDocument, and a page that
        // cannot be opened for overlay is passed over.
        if (m_c.design.bHeaderPageNumber && !s.Header.isEmpty()) {
            const int first = m_c.firstPageNumber;
            for (int k = 1; k <= s.PageCount(); ++k) {
                if (!s.StartOverlay(k))
                    continue;
                UseFont(s, m_c.design.fntHeader);
                s.TextAlign = 1;
                s.CurrentX = s.MarginLeft;
                // The same height as the header margin set in begin, so the number stands on the
                // header's line, at its right.
                s.CurrentY = 720;
                // With a first number of 5, page 1 prints "Page 5" and page 3 prints "Page 7".
                s.Print(QStringLiteral("Page ") + QString::number(k + first - 1));
                s.EndOverlay();
            }
        }
        // A document without a table has no progress of its own to end.
        emit status(m_table ? QStringLiteral("Done") : QString());
    }
    // Dropped so that later work on the surface no longer reaches this builder, and so that
    // another begin does not connect the handlers twice.
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    // Cleared before the signal, so a receiver already sees running() as false. Nothing touches
    // the members after the signal.
    m_running = false;
    emit finished(m_cancelled);
}

void LogDocumentBuilder::run()
{
    if (!m_surface)
        return;
    begin();
    // Events are not processed here, so a cancel has to come from a slot called by one of the
    // signals sent while drawing.
    while (!m_cancelled && step()) {
    }
    finish();
}

void LogDocumentBuilder::start()
{
    if (!m_surface)
        return;
    // Runs within the call: title and introduction are drawn and the columns measured before start
    // returns. Only the table waits for the timer, which is tied to this object and does not fire
    // once it is deleted.
    begin();
    QTimer::singleShot(0, this, &LogDocumentBuilder::nextTurn);
}

void LogDocumentBuilder::nextTurn()
{
    if (!m_surface)
        return;
    // The next turn is queued only after a step is done, which lets waiting events, a cancel among
    // them, run in between. The last step and finish share one turn.
    if (!m_cancelled && step()) {
        QTimer::singleShot(0, this, &LogDocumentBuilder::nextTurn);
        return;
    }
    finish();
}

void LogDocumentBuilder::cancel()
{
    // Only raises the flag; the document is aborted in finish, once the current step has ended. A
    // call while nothing runs has no effect, and begin clears the flag.
    if (m_running)
        m_cancelled = true;
}

// --- Exports -----------------------------------------------------------------------

QByteArray LogDocumentHtml(const LogDocumentContent &c)
{
    const auto esc = [](const QString &t) { return t.toHtmlEscaped(); };
    QString h;
    h += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") +
         esc(c.allLogs ? QStringLiteral("All Logs") : c.logName) +
         QStringLiteral("</title>\n<style>table{border-collapse:collapse}td,th{padding:2px "
                        "6px;font-size:") +
         QString::number(c.design.fntLog.iSize > 0 ? c.design.fntLog.iSize : 10) +
         QStringLiteral("pt}") +
         (c.gridLines ? QStringLiteral("td,th{border:1px solid black}") : QString()) +
         QStringLiteral("</style>\n</head>\n<body>\n");
    const QString header = HeaderText(c);
    if (!header.isEmpty()) {
        // The bars only make sense to the print surface, so "X Log|Main|" is shown as "X Log -
        // Main" with the empty parts left out.
        QStringList parts = header.split(QLatin1Char('|'));
        parts.removeAll(QString());
        h += QStringLiteral("<p>") + esc(parts.join(QStringLiteral(" - "))) +
             QStringLiteral("</p>\n");
    }
    if (c.design.bTitle)
        h += QStringLiteral("<h1 style=\"text-align:center\">") + esc(c.design.title) +
             QStringLiteral("</h1>\n");
    if (c.design.bIntro)
        h += QStringLiteral("<p>") + esc(c.introText) + QStringLiteral("</p>\n");
    if (c.design.bLog && !c.headings.isEmpty()) {
        h += QStringLiteral("<table>\n<tr>");
        for (const QString &t : c.headings)
            h += QStringLiteral("<th>") + esc(t) + QStringLiteral("</th>");
        h += QStringLiteral("</tr>\n");
        for (const QStringList &row : c.rows) {
            h += QStringLiteral("<tr>");
            // Line breaks inside a cell stay as they are, since HTML shows them as spaces.
            for (const QString &cell : row)
                h += QStringLiteral("<td>") + esc(cell) + QStringLiteral("</td>");
            h += QStringLiteral("</tr>\n");
        }
        h += QStringLiteral("</table>\n");
    }
    h += QStringLiteral("<p style=\"font-size:6pt;text-align:center\">") + esc(FooterText(c)) +
         QStringLiteral("</p>\n</body>\n</html>\n");
    // Must agree with the charset named in the page's head.
    return h.toUtf8();
}

namespace {

// Rich text escapes: braces and backslashes, and every character past
// ASCII as a code page byte where it has one, else a Unicode escape with a
// "?" for readers that lack it.
QString RtfText(const QString &text)
{
    QString out;
    for (const QChar ch : text) {
        // "é" (E9) becomes \'e9. The Unicode escape takes a signed 16-bit number, so U+20AC is
        // written as 8364 but U+FF01 as -255. A character beyond 16 bits arrives as two surrogates
        // and gives two escapes. CR is dropped, so CR LF makes one line break.
        const ushort u = ch.unicode();
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('{') || ch == QLatin1Char('}'))
            out += QLatin1Char('\\') + QString(ch);
        else if (ch == QLatin1Char('\n'))
            out += QStringLiteral("\\line ");
        else if (ch == QLatin1Char('\r'))
            continue;
        else if (u < 0x80)
            out += ch;
        else if (u < 0x100)
            out += QStringLiteral("\\'%1").arg(u, 2, 16, QLatin1Char('0'));
        else
            out += QStringLiteral("\\u%1?").arg(qint16(u));
    }
    return out;
}

QString RtfFont(const LogElementFont &f, int index)
{
    // RTF counts font sizes in half points, so 12 points is written as 24.
    QString s = QStringLiteral("\\f%1\\fs%2").arg(index).arg(2 * (f.iSize > 0 ? f.iSize : 10));
    s += f.bBold ? QStringLiteral("\\b") : QStringLiteral("\\b0");
    s += f.bItalic ? QStringLiteral("\\i") : QStringLiteral("\\i0");
    if (f.bStrike)
        s += QStringLiteral("\\strike");
    if (f.bUnderline)
        s += QStringLiteral("\\ul");
    // The space ends the last control word; without it, letters or digits of the following text
    // would be read as part of it.
    return s + QLatin1Char(' ');
}

} // namespace

QByteArray LogDocumentRtf(const LogDocumentContent &c)
{
    const LogDesign &d = c.design;
    QString r = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl");
    // The position here becomes the font number in the table, and the RtfFont calls below pass 0
    // to 3 in this same order.
    const LogElementFont *fonts[] = {&d.fntHeader, &d.fntTitle, &d.fntIntro, &d.fntLog};
    for (int i = 0; i < 4; ++i)
        r += QStringLiteral("{\\f%1\\fswiss %2;}")
                 .arg(i)
                 .arg(RtfText(fonts[i]->sName.isEmpty() ? QStringLiteral("Arial")
                                                        : fonts[i]->sName));
    // In twips, 12240 by 15840 is 8.5 by 11 inches; landscape swaps the two and adds its own
    // keyword.
    r += QStringLiteral("}\n\\paperw%1\\paperh%2%3\\margl720\\margt1440\\margb360\n")
             .arg(d.orientation == 1 ? 15840 : 12240)
             .arg(d.orientation == 1 ? 12240 : 15840)
             .arg(d.orientation == 1 ? QStringLiteral("\\landscape") : QString());
    const QString header = HeaderText(c);
    if (!header.isEmpty()) {
        // The page number is a field that the reading program fills in for each page, unlike the
        // text drawn by finish.
        const QStringList parts = header.split(QLatin1Char('|'));
        r += QStringLiteral("{\\header\\pard\\ql ") + RtfFont(d.fntHeader, 0) +
             RtfText(parts.value(0)) + QStringLiteral("\\tab ") + RtfText(parts.value(1)) +
             (d.bHeaderPageNumber ? QStringLiteral("\\tab Page \\chpgn") : QString()) +
             QStringLiteral("\\par}\n");
    }
    // Size 12 in half points is 6 points, as on the printed page.
    r += QStringLiteral("{\\footer\\pard\\qc\\f0\\fs12 ") + RtfText(FooterText(c)) +
         QStringLiteral("\\par}\n");
    if (d.bTitle)
        r += QStringLiteral("\\pard\\qc ") + RtfFont(d.fntTitle, 1) + RtfText(d.title) +
             QStringLiteral("\\par\\par\n");
    if (d.bIntro)
        r += QStringLiteral("\\pard\\ql ") + RtfFont(d.fntIntro, 2) + RtfText(c.introText) +
             QStringLiteral("\\par\\par\n");
    if (d.bLog && !c.headings.isEmpty()) {
        // Column widths as the page lays them out, in the log font's measure.
        QList<int> edges;
        // RTF places a cell by its right edge counted from the row's start, so the widths are
        // added up as they are found.
        int edge = 0;
        const double factor = d.fntLog.iSize < 8 ? 1.8 : 1.5;
        for (int col = 0; col < c.headings.size(); ++col) {
            qsizetype longest = c.headings[col].size();
            for (qsizetype row = 0; row < std::min<qsizetype>(c.rows.size(), 51); ++row)
                longest = std::max(longest, c.rows[row].value(col).size());
            // No surface is at hand to measure on, so the width is estimated from the character
            // count at 12 twips per point of size. In a 6 point font, 10 characters give 10 * 6 *
            // 12 * 1.8 = 1296; a second column of 2 characters would give 259, is raised to 300
            // and ends at 1596.
            edge += std::max(
                300, int(longest * (d.fntLog.iSize > 0 ? d.fntLog.iSize : 10) * 12 * factor));
            edges << edge;
        }
        const QString border = c.gridLines ? QStringLiteral("\\clbrdrt\\brdrs\\clbrdrl\\brdrs"
                                                            "\\clbrdrb\\brdrs\\clbrdrr\\brdrs")
                                           : QString();
        // Every row repeats the full set of borders and edges, because an RTF row carries its own
        // definition. The heading row is also marked to repeat at the top of each page.
        auto rowText = [&](const QStringList &cells, bool heading) {
            QString t = QStringLiteral("\\trowd\\trgaph40");
            if (heading)
                t += QStringLiteral("\\trhdr");
            // The border words apply to the cell closed by the next \cellx, so they have to stand
            // before it.
            for (int e : edges)
                t += border + QStringLiteral("\\cellx%1").arg(e);
            t += QStringLiteral("\n\\pard\\intbl ") + RtfFont(d.fntLog, 3);
            // Comes after RtfFont, which writes \b0 for a font that is not bold and would switch
            // this off again.
            if (heading)
                t += QStringLiteral("\\b ");
            // Counted by headings and not by the row's own cells, so the cells match the edges
            // above: a short row is filled with empty cells and surplus ones are left out.
            for (int col = 0; col < c.headings.size(); ++col)
                t += RtfText(cells.value(col)) + QStringLiteral("\\cell ");
            return t + QStringLiteral("\\row\n");
        };
        r += rowText(c.headings, true);
        for (const QStringList &row : c.rows)
            r += rowText(row, false);
        // Resets the paragraph, so what follows is no longer part of the table.
        r += QStringLiteral("\\pard\\par\n");
    }
    r += QStringLiteral("}\n");
    // Nothing is lost here, as RtfText has already turned every character past ASCII into an
    // escape.
    return r.toLatin1();
}

} // namespace velorin::designers::log
