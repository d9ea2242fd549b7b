/*
 * Draws the two small tables of a summary window as bitmaps over its map. drawBlank lays out
 * grids, shading and labels and keeps each result under the name "template"; clear copies that
 * back, and drawFigures writes the numbers on top. Text is painted over what is there, so a second
 * set of figures needs clear in between, and both need drawBlank first. The figures drawn are also
 * kept in m_cells, from which cellText answers. PlaceSummaryWindow stands apart: it positions the
 * window and touches no sheet.
 */
#include "main/awards/summarysheets.h"

#include "main/awards/awardcategories.h"
#include "main/canvas/canvascontrol.h"
#include "main/core/globalsettings.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

namespace velorin::awards {

namespace {

// All three bytes are equal, so the order of red and blue in the number does not matter.
constexpr int Grey = 224 + 224 * 256 + 224 * 65536;

// Serves for measuring; it must match the font name and size drawCellText sets on the sheets, or
// centred text drifts from the middle of its cell.
QFont TableFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(12);
    return f;
}

canvas::Pic *MakeSheet(QWidget *map, const char *name)
{
    auto *pic = new canvas::Pic(map);
    pic->setObjectName(QLatin1String(name));
    pic->setFrameShape(QFrame::NoFrame);
    pic->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pic->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pic->setForeColor(0);
    pic->setPenWidth(1);
    pic->setBackColor(0xFFFFFF);
    return pic;
}

} // namespace

SummarySheets::SummarySheets(QWidget *map, int top)
    : m_map(map), m_top(top), m_pic1(MakeSheet(map, "Pic1")), m_pic2(MakeSheet(map, "Pic2"))
{}

// The grid comes before the fills, which its lines bound, and the text goes last onto the shaded
// cells. The band columns start at x 100 and end at 100 + 5 * 50 = 350. The template is taken
// before a figure is drawn, so clear brings back an empty table.
void SummarySheets::drawBlank()
{
    const auto centre = [this](canvas::Pic *pic, int width, int height) {
        pic->setGeometry((m_map->width() - width) / 2, m_top, width, height);
    };
    const auto shade = [](canvas::Pic *pic, std::initializer_list<QPoint> points) {
        pic->setFillColor(Grey);
        for (const QPoint &p : points)
            pic->FloodFill(p.x(), p.y(), 255, 255, 255, 0);
    };
    static const QStringList labels = {QStringLiteral("Status"), QStringLiteral("Worked"),
                                       QStringLiteral("QSL's Pending"), QStringLiteral("Confirmed"),
                                       QStringLiteral("Needed")};
    static const QStringList bands = {"80M", "40M", "20M", "15M", "10M"};

    // One pixel beyond the last cell on the right and below: the closing
    // border lines lie there (x 350 or 150, y 100).
    m_pic1->CreateBitmap(QString(), 351, 101);
    m_pic1->DrawGrid(100, 0, 50, 20, 5, 5);
    m_pic1->DrawGrid(0, 0, 100, 20, 1, 5);
    centre(m_pic1, 351, 101);
    m_pic2->CreateBitmap(QString(), 151, 101);
    m_pic2->DrawGrid(100, 0, 50, 20, 1, 5);
    m_pic2->DrawGrid(0, 0, 100, 20, 1, 5);
    centre(m_pic2, 151, 101);
    // Each point lies two pixels inside the corner of its cell, off the border line: {252, 2} is
    // the header of the fourth band, 100 + 3 * 50 + 2.
    shade(m_pic1,
          {{2, 2}, {2, 22}, {2, 42}, {2, 62}, {102, 2}, {152, 2}, {202, 2}, {252, 2}, {302, 2}});
    shade(m_pic2, {{2, 2}, {2, 22}, {2, 42}, {2, 62}, {102, 2}});
    for (int c = 0; c < bands.size(); ++c)
        drawCellText(m_pic1, bands.at(c), c + 2, 1);
    for (int r = 0; r < labels.size(); ++r)
        drawCellText(m_pic1, labels.at(r), 1, r + 1);
    // The two blanks count in the measured width, so the word itself stands a little right of the
    // middle.
    drawCellText(m_pic2, QStringLiteral("  Total"), 2, 1);
    for (int r = 0; r < labels.size(); ++r)
        drawCellText(m_pic2, labels.at(r), 1, r + 1);
    m_pic1->CopyBitmap(QString(), QStringLiteral("template"));
    m_pic2->CopyBitmap(QString(), QStringLiteral("template"));
    m_pic2->ShowBitmap(QString(), 1);
    m_cells.clear();
}

// Columns and rows count from 1. Labels start at x 10; other text is centred on its column, whose
// middle is 125 for column 2 and 50 further for each next one. A text 20 pixels wide in column 3
// starts at 125 + 50 - 10 = 165, and row 5 has y 82.
void SummarySheets::drawCellText(canvas::Pic *pic, const QString &text, int column, int row)
{
    const int width = QFontMetrics(TableFont()).horizontalAdvance(text);
    const int x = column == 1 ? 10 : RoundHalfEven(125 + (column - 2) * 50 - width / 2.0);
    const int y = (row - 1) * 20 + 2;
    for (canvas::Pic *p : {m_pic1, m_pic2}) {
        p->setFontName(QStringLiteral("Arial"));
        p->setFontSize(12);
    }
    pic->DrawText(x, y, text);
    // Headers and labels are left out. The key does not name the sheet, so column 2 of the band
    // sheet and of the total sheet share an entry and the later drawing wins.
    if (row > 1 && column > 1)
        m_cells.insert({row, column}, text);
}

void SummarySheets::clear()
{
    m_pic1->CopyBitmap(QStringLiteral("template"), QString());
    m_pic2->CopyBitmap(QStringLiteral("template"), QString());
    m_cells.clear();
}

QString SummarySheets::cellText(int row, int column) const
{
    return m_cells.value({row, column});
}

// The size of `worked` decides how many columns are drawn; a shorter list among the others gives 0
// for its absent entries. With `leadingBlank` 7 becomes " 7" and -7 stays "-7", the blank taking
// the place of the sign.
void SummarySheets::drawFigures(bool fiveBand, const QVector<int> &worked,
                                const QVector<int> &pending, const QVector<int> &confirmed,
                                const QVector<int> &needed, bool leadingBlank)
{
    canvas::Pic *pic = fiveBand ? m_pic1 : m_pic2;
    const auto figure = [leadingBlank](int n) {
        return n < 0 || !leadingBlank ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
    };
    for (int c = 0; c < worked.size(); ++c) {
        drawCellText(pic, figure(worked[c]), c + 2, 2);
        drawCellText(pic, figure(pending.value(c)), c + 2, 3);
        drawCellText(pic, figure(confirmed.value(c)), c + 2, 4);
        drawCellText(pic, figure(needed.value(c)), c + 2, 5);
    }
    // Both sheets are centred at the same height, so one must be hidden for the other to be seen.
    m_pic1->setVisible(fiveBand);
    m_pic2->setVisible(!fiveBand);
    pic->ShowBitmap(QString(), 1);
}

// Each coordinate falls back by itself, so a remembered 0 reads as none. On a screen of 1024 by
// 768 the fallback is 341 pixels from the left and 96 down. A separate host gets the window's size
// plus its own borders, but no less than its minimum size hint.
void PlaceSummaryWindow(QWidget *window, QWidget *host, qint32 leftTwips, qint32 topTwips)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QSize area = screen ? screen->geometry().size() : QSize(1024, 768);
    const int top = topTwips != 0 ? topTwips : area.height() * TwipsPerPixel / 8;
    const int left = leftTwips != 0 ? leftTwips : area.width() * TwipsPerPixel / 3;
    host->move(left / TwipsPerPixel, top / TwipsPerPixel);
    // A sub-window of the frame fits the window it holds.
    if (host != window)
        host->resize(host->minimumSizeHint().expandedTo(
            window->size() + (host->size() - host->contentsRect().size())));
}

} // namespace velorin::awards
