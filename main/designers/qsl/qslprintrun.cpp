/*
 * Lays out QSL cards on a print surface, one or two to a sheet, from a card picture, field texts
 * and report rows. PlanSheet turns the paper and card sizes into positions in twips, which Sheet
 * uses for the pictures, trim guides, fields and rows. Begin must run first, since it resets the
 * state, measures the row font and starts the document; Sheet is then called until it returns
 * false, and End closes the run. The contact index is shared by the field and row steps and
 * carries the position from card to card and from sheet to sheet.
 */
#include "main/designers/qsl/qslprintrun.h"

#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/designers/common/contactfieldfont.h"
#include "main/designers/common/designerformat.h"
#include "main/printing/papersizes.h"
#include "main/printing/printsurface.h"

#include <QFont>

namespace velorin::designers::qsl {

namespace {

int Rnd(double v)
{
    return int(RoundEven(v));
}

QString TrueFalse(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

bool QslPrintStepFailed(const QString &description)
{
    if (!globals().Devel)
        return false;
    DebugTrace(QStringLiteral("QSL Print error: ") + description + QStringLiteral(": Velorin"));
    return true;
}

PaperInfo PaperOfCode(int paperCode)
{
    // A point is 20 twips, so a Letter page of 612 by 792 points becomes 12240 by 15840, the
    // defaults of PaperInfo.
    const QSizeF points = printing::PageSizeForPaperCode(paperCode).size(QPageSize::Point);
    return {Rnd(points.width() * 20), Rnd(points.height() * 20), 1};
}

SheetPlan PlanSheet(const PaperInfo &paper, int cardWidth, int cardHeight, int offsetH, int offsetV)
{
    SheetPlan p;
    const int PW = paper.width, PH = paper.height;
    // A square card counts as portrait.
    const bool portrait = !(cardHeight < cardWidth);
    p.card1Top = offsetV + 720;
    // Up to 4 by 6 inches (5760 by 8640 twips), either way round, is card stock; 5 by 8 inches
    // must match exactly. Both get one card a sheet.
    if ((PW <= 5760 && PH <= 8640) || (PH <= 5760 && PW <= 8640)) {
        p.cardPaper = true;
    } else if ((PW == 7200 && PH == 11520) || (PH == 7200 && PW == 11520)) {
        p.cardPaper = true;
        p.fiveByEight = true;
    }
    // The sides are not swapped here: Letter on its side, 15840 by 12240, is under the height
    // limit and so takes one card only.
    p.smallPaper = PW < 10080 || PH < 12960;
    const bool narrow =
        (paper.orientation == 1 && PW < 8496) || (paper.orientation == 2 && PH < 8496);
    // Paper under 5.9 inches (8496 twips) across turns the page the opposite way from wider paper:
    // a landscape card prints landscape here but upright on Letter.
    if (narrow)
        p.pageOrientation = portrait ? 0 : 1;
    else
        p.pageOrientation = portrait ? 1 : 0;
    if (p.fiveByEight) {
        p.sheetOption = 0;
        // The horizontal offset plays no part here. A 7920 wide card on 7200 wide paper gives -360
        // + 1800 = 1440.
        p.card1Left = Rnd((PW - cardWidth) / 2.0 + 1800);
        p.card1Top = offsetV + 360;
        p.card2Left = 0;
    } else if (p.cardPaper) {
        p.sheetOption = 0;
        p.card1Left = offsetH;
        p.card1Top = offsetV;
        p.card2Left = 0;
    } else if (portrait) {
        // Cards stand side by side with an inch between them: with offset 500 and a 5040 wide card
        // the left edges are 1940 and 8420.
        p.card1Left = std::max(0, offsetH + 1440);
        p.card2Left = std::max(0, p.card1Left + cardWidth + 1440);
    } else {
        // Centred, then moved a quarter inch left and by the offset: a 7920 wide card on 12240
        // wide paper with offset 500 starts at 2160 - 360 + 500 = 2300.
        p.card1Left = std::max(0, Rnd((PW - cardWidth) / 2.0 - 360 + offsetH));
        p.card2Left = p.card1Left;
    }
    // The second card: beside the first (portrait cards) or 6 inches down.
    p.card2Top = portrait ? offsetV + 720 : 8640;
    return p;
}

CardPrintRun::CardPrintRun(printing::PrintSurface &prt, CardRunDesign design,
                           QList<CardContact> contacts, BandOfFrequency10Hz bandOf)
    : m_prt(prt), m_d(std::move(design)), m_contacts(std::move(contacts)),
      m_bandOf(std::move(bandOf))
{}

// Sheet returns false on the last sheet too, after drawing it, so the loop body has nothing to do.
// The result is false if a step failed as well as when ending the document fails.
bool CardPrintRun::RunAll(const PaperInfo &paper, int start, int sheetCount)
{
    Begin(paper, start, sheetCount);
    while (Sheet()) {
    }
    return End();
}

void CardPrintRun::Begin(const PaperInfo &paper, int start, int sheetCount)
{
    m_result = CardRunResult{};
    m_result.composed = m_d.composed;
    // A negative start becomes 0. A start past the end is left alone, because fillFields and rows
    // test the index themselves.
    m_index = std::max(0, start);
    m_sheet = 0;
    m_sheetCount = std::max(1, sheetCount);
    m_ended = false;
    m_portrait = !(m_d.cardHeightInches < m_d.cardWidthInches);
    m_cardWidth = Rnd(1440 * m_d.cardWidthInches);
    m_cardHeight = Rnd(1440 * m_d.cardHeightInches);

    const bool grid1 = m_d.grid == 1, grid2 = m_d.grid == 2;
    // Entry 0 is the call's column and 1 to 5 are date, time, band, mode and report. Grid 2 gives
    // the call no width because it is printed above the rows. The fractions must agree with
    // ReportColumns, or the printed values drift from their titles.
    const std::array<double, 6> offsets1{0, 0.25, 0.5, 0.625, 0.75, 0.875},
        widths1{0.25, 0.25, 0.125, 0.125, 0.125, 0.125}, offsets2{0, 0, 0.33, 0.5, 0.67, 0.84},
        widths2{0, 0.33, 0.17, 0.17, 0.17, 0.17};
    for (int i = 0; i < 6; ++i) {
        if (grid1 || grid2)
            m_offsets[i] = Rnd(m_d.reportWidth * (grid1 ? offsets1 : offsets2)[i] * m_d.tppX);
        m_widths[i] = grid1 ? widths1[i] : grid2 ? widths2[i] : 0;
    }

    m_prt.HeaderMargin = 0;
    m_prt.FooterMargin = 0;
    m_prt.PagePicture = m_d.card;
    // The card picture was taken at the screen's scale, as the field places were.
    m_prt.PictureTwipsPerPixelX = m_d.tppX;
    m_prt.PictureTwipsPerPixelY = m_d.tppY;
    m_plan = PlanSheet(paper, m_cardWidth, m_cardHeight, m_d.offsetH, m_d.offsetV);
    m_prt.SheetOption = m_plan.sheetOption;
    m_prt.setPageOrientation(m_plan.pageOrientation);
    DebugTrace(QStringLiteral("QSL portrait: ") + TrueFalse(m_portrait) +
               QStringLiteral("; Printer width: ") + QString::number(paper.width));
    // The picture is `factor` times the design's size, so a factor of 3 prints at
    // 33.3333333333333%. The lower bound of 1 keeps a zero factor from dividing.
    m_scale = QLatin1Char(' ') + QString::number(100.0 / std::max(1, m_d.factor), 'g', 15) +
              QLatin1Char('%');

    m_prt.StartDocument();
    m_result.started = true;
    m_prt.DocumentOption = true;
    m_prt.setPrintFontName(QStringLiteral("Arial"));
    // The row font is sized by the first column: the loop keeps the first size at which thirteen
    // X's are wider than it. If none up to 32 is, the size stays 0 and rowFont uses 1.
    const double column = m_d.reportWidth * (grid1 ? 0.25 : 0.33) * m_d.tppX;
    m_rowFontSize = 0;
    for (int size = 2; size <= 32; ++size) {
        m_prt.setPrintFontSize(size);
        if (Rnd(m_prt.TextWidth(QStringLiteral("XXXXXXXXXXXXX"))) > column) {
            m_rowFontSize = size;
            break;
        }
    }
    // Measured in the size at which the loop stopped, so this has to follow the loop directly.
    m_th = Rnd(m_prt.TextHeight(QStringLiteral("X")));
    m_W = Rnd(m_d.reportWidth * m_d.tppX);
    m_rowHeight = Rnd(m_th * 1.1);
    if (m_contacts.size() == 1)
        m_sheetCount = 1;
    // Sheet does nothing while this is true, which is also its state before the first Begin.
    m_done = false;
}

// Prints the fields of the contact at m_index, so it must run before rows moves the index on. The
// slot only chooses which card's corner the places are counted from.
void CardPrintRun::fillFields(int slot)
{
    if (m_index < 0 || m_index >= m_contacts.size())
        return;
    const CardContact &c = m_contacts[m_index];
    const QStringList &names = CardFieldNames();
    for (const CardFieldObject &f : m_d.fields) {
        const int at = int(names.indexOf(f.name));
        if (at < 0)
            continue;
        // No value leaves the text composed earlier in place, while an empty one replaces it but
        // draws nothing.
        const std::optional<QString> text = ComposeCardField(f.name, c);
        if (!text)
            continue;
        m_result.composed[size_t(at)] = *text;
        if (text->isEmpty())
            continue;
        m_prt.TextAlign = 0;
        const ContactFieldFont look = ContactFieldFontOf(f.attributes);
        m_prt.setTextColor(look.colour);
        m_prt.setFont(look.font);
        const int left = (slot == 1 ? m_plan.card1Left : m_plan.card2Left) + Rnd(f.left * m_d.tppX);
        const int top = (slot == 1 ? m_plan.card1Top : m_plan.card2Top) + Rnd(f.top * m_d.tppY);
        // A little room so the measured width never wraps the text.
        m_prt.DrawTextBox(*text, left, top, m_prt.TextWidth(*text) + 40, m_prt.TextHeight(*text));
    }
}

// Needed before each card's rows, because fillFields leaves the font, alignment and colour of the
// last field it drew.
void CardPrintRun::rowFont()
{
    QFont font(QStringLiteral("Arial"));
    // Qt accepts only point sizes above zero, and the measured size can be 0.
    font.setPointSizeF(std::max(1, m_rowFontSize));
    font.setBold(true);
    m_prt.setFont(font);
    m_prt.TextAlign = 4;
    m_prt.setTextColor(0);
}

void CardPrintRun::drawRow(int k, const CardContact &c, int rowsOnCard)
{
    const ReportRow row = ReportRowOf(c, m_bandOf);
    const int x = m_rowLeft[k], y = m_rowTop[k];
    if (k == 1) {
        DebugTrace(QStringLiteral("QSL Print call ") + row.call);
        DebugTrace(QStringLiteral("QSL Report format: ") + QString::number(m_d.grid));
    }
    if (m_d.grid == 1) {
        m_prt.DrawTextBox(row.call, x, y, Rnd(0.25 * m_W), m_rowHeight);
        if (k == 1) {
            DebugTrace(QStringLiteral("QSL Print posx: ") + QString::number(x));
            DebugTrace(QStringLiteral("QSL Print posy: ") + QString::number(y));
            DebugTrace(QStringLiteral("QSL Print T: ") + QString::number(m_W));
            DebugTrace(QStringLiteral("QSL Print h: ") + QString::number(m_rowHeight));
            DebugTrace(QStringLiteral("QSL Print color: ") + QString::number(m_prt.TextColor()));
        }
    } else if (m_d.grid == 2 && rowsOnCard == 0) {
        const double size = m_prt.PrintFontSize();
        m_prt.setPrintFontSize(size * 1.3);
        m_prt.TextAlign = 6;
        m_prt.DrawTextBox(QStringLiteral("   to radio ") + row.call, x,
                          y - Rnd(m_d.reportHeaderHeight * m_d.tppY), 2 * m_W,
                          Rnd(1.3 * m_rowHeight));
        // This alignment also holds for later rows on the same card, since rowFont runs once per
        // card.
        m_prt.TextAlign = 7;
        m_prt.setPrintFontSize(size);
    }
    const QString cells[] = {row.date, row.time, row.band, row.mode, row.report};
    // The cells start at column 1, hence the i + 1. In grid 1 with a report 4500 twips wide, the
    // date starts at 1125 and is 1125 wide.
    for (int i = 0; i < 5; ++i)
        m_prt.DrawTextBox(cells[i], x + m_offsets[size_t(i + 1)], y,
                          Rnd(m_widths[size_t(i + 1)] * m_W), m_rowHeight);
    if (k == 1)
        m_result.reportText = ReportText(row);
    // An id that occurs twice in the contacts is listed once.
    if (!m_result.printed.contains(c.id))
        m_result.printed << c.id;
}

// Prints consecutive contacts with the same call as rows of one card. On true, m_index rests on
// the last contact printed and the caller must step past it; on false it is already at the end of
// the list.
bool CardPrintRun::rows(int k)
{
    int rowsOnCard = 0;
    for (;;) {
        if (k == 1)
            DebugTrace(QStringLiteral("QSL Print Data1 eof ") +
                       TrueFalse(m_index >= m_contacts.size()));
        if (m_index >= m_contacts.size())
            return false;
        const CardContact &c = m_contacts[m_index];
        drawRow(k, c, rowsOnCard);
        const QVariant previous = c.call;
        ++m_index;
        if (m_index >= m_contacts.size())
            return false;
        const QVariant &next = m_contacts[m_index].call;
        // Contacts without a call are never grouped, even with each other.
        const bool same =
            !previous.isNull() && !next.isNull() && next.toString() == previous.toString();
        const double room = m_d.reportHeight * m_d.tppY;
        // The space must hold the header, the rows printed so far and one more. With a box of 1500
        // twips, a header part of 345 and rows of 300, the needs are 945, 1245 and 1545, so the
        // card takes three rows.
        if (same && room > (m_d.reportHeaderHeight + 3) * m_d.tppY + (rowsOnCard + 2) * m_th) {
            ++rowsOnCard;
            m_rowTop[k] = m_rowTopStart[k] + rowsOnCard * m_th;
            continue;
        }
        // Undoes the look ahead at the next contact, which belongs on another card.
        --m_index;
        m_rowTop[k] = m_rowTopStart[k];
        return true;
    }
}

bool CardPrintRun::Sheet()
{
    if (m_done)
        return false;
    ++m_sheet;
    ++m_result.sheets;
    const SheetPlan &p = m_plan;
    const int n = int(m_contacts.size());
    // A picture that fails stops the run only if stepFailed says so; otherwise the sheet goes on
    // without it.
    if (!m_prt.DrawPicture(m_d.card, QString::number(p.card1Left), QString::number(p.card1Top),
                           m_scale, m_scale) &&
        stepFailed(QStringLiteral("The card picture could not be drawn")))
        return false;
    if (!m_d.cardRequest && p.twoCards() && n > 1) {
        const bool drawn = m_portrait
                               ? m_prt.DrawPicture(m_d.card, QString::number(p.card2Left),
                                                   QString::number(p.card1Top), m_scale, m_scale)
                               : m_prt.DrawPicture(m_d.card, QString::number(p.card1Left),
                                                   QStringLiteral("6in"), m_scale, m_scale);
        if (!drawn && stepFailed(QStringLiteral("The second card picture could not be drawn")))
            return false;
    }
    if ((!p.cardPaper || p.fiveByEight) && !m_d.trimGuidesOff) {
        m_prt.LineMode = 0;
        m_prt.LineColor = 0;
        m_prt.LineThickness = 1;
        // Two marks of 500 twips at each corner, pointing away from the card so that they stay off
        // its face.
        const auto guides = [&](int X, int Y) {
            const int w = m_cardWidth, h = m_cardHeight;
            m_prt.DrawLine(X, Y, X - 500, Y);
            m_prt.DrawLine(X, Y, X, Y - 500);
            m_prt.DrawLine(X + w, Y, X + w + 500, Y);
            m_prt.DrawLine(X + w, Y, X + w, Y - 500);
            m_prt.DrawLine(X, Y + h, X - 500, Y + h);
            m_prt.DrawLine(X, Y + h, X, Y + h + 500);
            m_prt.DrawLine(X + w, Y + h, X + w + 500, Y + h);
            m_prt.DrawLine(X + w, Y + h, X + w, Y + h + 500);
        };
        guides(p.card1Left, p.card1Top);
        if (n > 1)
            guides(p.card2Left, p.card2Top);
    }
    const int base = p.card1Top + Rnd((m_d.reportHeaderHeight + 3) * m_d.tppY);
    m_rowLeft[1] = p.card1Left + Rnd(m_d.reportLeft * m_d.tppX);
    m_rowLeft[2] = m_rowLeft[1] + (p.card2Left - p.card1Left);
    m_rowTop[1] = base + Rnd(m_d.reportTop * m_d.tppY);
    // Landscape cards swap the first card's top for the second's: with card1Top 820, a row at 2320
    // moves to 10140.
    m_rowTop[2] = m_portrait ? m_rowTop[1] : m_rowTop[1] - p.card1Top + 8640;
    // rows moves m_rowTop down for each extra row and needs these to return to the first.
    m_rowTopStart[1] = m_rowTop[1];
    m_rowTopStart[2] = m_rowTop[2];
    fillFields(1);

    bool ended = false;
    bool moved = false;
    if (m_d.cardRequest && m_d.requestId < 1) {
        // The request names no contact: the same card again, no page break.
        m_done = m_sheet >= m_sheetCount;
        return !m_done;
    }
    DebugTrace(QStringLiteral("QSL Print report len: ") +
               QString::number(m_d.reportObjectText.size()));
    DebugTrace(QStringLiteral("QSL Print rep obj index: ") + QString::number(m_d.reportIndex));
    const bool rowsWanted = !m_d.designMode && m_d.hasReport && m_d.reportObjectText.isEmpty();
    if (rowsWanted)
        DebugTrace(QStringLiteral("QSL Print ") + QString::number(m_d.reportLeft) +
                   QStringLiteral("  ") + QString::number(m_d.reportTop));
    // A report box at 0 or less on either axis prints no rows.
    if (rowsWanted && m_d.reportLeft > 0 && m_d.reportTop > 0) {
        rowFont();
        ended = !rows(1);
        if (!ended && !m_d.cardRequest && p.twoCards()) {
            // Steps from the last contact of the first card to the first of the second. If there
            // is none, the run ends with no fields or rows on the second card.
            ++m_index;
            if (m_index >= n) {
                ended = true;
            } else {
                fillFields(2);
                rowFont();
                ended = !rows(2);
            }
        }
        moved = true;
    }
    // Without rows nothing has moved, so each further sheet shows the same contact until the sheet
    // count is reached.
    if (!ended && moved)
        ++m_index;
    m_result.nextIndex = std::min(m_index, n);
    if (ended || m_index >= n || m_sheet >= m_sheetCount) {
        m_done = true;
        return false;
    }
    // Reached only when another sheet follows, so the document does not end on a blank page.
    m_prt.NewPage();
    return true;
}

bool CardPrintRun::stepFailed(const QString &description)
{
    if (!QslPrintStepFailed(description))
        return false;
    m_result.failed = true;
    // Makes further Sheet calls return at once; the failed mark makes End return false without
    // ending the document.
    m_done = true;
    return true;
}

bool CardPrintRun::End()
{
    m_done = true;
    // A second End also returns false, so the document is ended at most once per Begin.
    if (m_ended || !m_result.started || m_result.failed)
        return false;
    m_ended = true;
    m_result.nextIndex = std::min(m_index, int(m_contacts.size()));
    return m_prt.EndDocument();
}

} // namespace velorin::designers::qsl
