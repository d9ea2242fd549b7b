#pragma once

#include <QHash>
#include <QPair>
#include <QString>
#include <QVector>

class QWidget;

namespace velorin {
struct Globals;
}

namespace velorin::canvas {
class Pic;
}

namespace velorin::awards {

// The two small tables of the summary windows over their world map: the
// band sheet (labels and the five bands 80 ... 10 m) and the total sheet
// (labels and "  Total"), rows "Status", "Worked", "QSL's Pending",
// "Confirmed", "Needed". Each keeps its blank copy as "template".
class SummarySheets
{
public:
    // The sheets are made inside `map`, centred, `top` pixels down.
    SummarySheets(QWidget *map, int top);

    // Draws both blank sheets and keeps them.
    void drawBlank();
    // Both sheets back to their blank copies.
    void clear();
    // The figures (worked, pending, confirmed, needed) of each column on the
    // band sheet (five columns) or the total sheet (one); shows that sheet.
    // With `leadingBlank` a figure of 0 or more starts with a blank.
    void drawFigures(bool fiveBand, const QVector<int> &worked, const QVector<int> &pending,
                     const QVector<int> &confirmed, const QVector<int> &needed, bool leadingBlank);

    canvas::Pic *pic(int number) const { return number == 1 ? m_pic1 : m_pic2; }
    // The text drawn last in a cell, by row (2 worked ... 5 needed) and column.
    QString cellText(int row, int column) const;

private:
    void drawCellText(canvas::Pic *pic, const QString &text, int column, int row);

    QWidget *m_map;
    int m_top;
    canvas::Pic *m_pic1 = nullptr;
    canvas::Pic *m_pic2 = nullptr;
    QHash<QPair<int, int>, QString> m_cells;
};

// Places a summary window at the remembered position the summaries share
// (twips, 0 for none): a third of the screen from the left, an eighth down.
void PlaceSummaryWindow(QWidget *window, QWidget *host, qint32 leftTwips, qint32 topTwips);

} // namespace velorin::awards
