#pragma once

#include <QList>
#include <QString>

class QTableView;

namespace velorin::printing {
class PrintSurface;
}

namespace velorin::awards {

// The printout's title: "Mixed DXCC Status (Main Log)"; a log whose name
// holds "log" in any case is not followed by " Log"; "(All Logs)" over all
// logs.
QString AwardStatusTitle(const QString &categoryText, const QString &currentLog, bool allLogs);

// The page footer: the title at the left, the date in the centre and the
// page number at the right.
QString AwardStatusFooter(const QString &title, const QString &date);

// What the operator chose in Print Settings that the printout keeps: the
// paper and the top and bottom margins (the sides are an inch each).
void TakePageSetup(const printing::PrintSurface &settings, printing::PrintSurface &printout);

// The grid as it shows (its visible columns with their captions and
// widths, its rows in their order, ticks as "Yes") as a new landscape
// document of `prt` with an inch left and right, fitted to the width
// between the margins. `rows` limits it to those rows (empty: all); a
// `caption` stands in bold above the table.
void RenderAwardStatus(printing::PrintSurface &prt, const QTableView &grid, const QString &footer,
                       const QList<int> &rows = {}, const QString &caption = {});

} // namespace velorin::awards
