#pragma once

#include "main/designers/qsl/qslcardtexts.h"

#include <QList>
#include <QString>

namespace velorin::canvas {
class Pic;
}

namespace velorin::designers::qsl {

// A column of the QSO report box: title, left edge and width as fractions
// of the box width.
struct ReportColumn
{
    QString title;
    double left = 0, width = 0;
};
// Grid format 1: RADIO, DATE, UTC, BAND, 2-WAY, RST; format 2 the same
// without RADIO (the call heads the box); none for any other format.
QList<ReportColumn> ReportColumns(int gridFormat);

struct ReportBoxDrawing
{
    bool printCanvas = false; // the enlarged copy, `factor` times the design
    int factor = 1;
    int left = 0, top = 0, width = 0, height = 0;
    QString text; // "call|date|time|band|mode|report|", or empty
    int gridFormat = 1;
    bool removeLines = false;
    bool removeHeaders = false; // no row of column titles
    // The label's block: its column lines are `factor` pixels wide on the
    // enlarged copy (a card's twice that), and "No Headers" keeps every rule
    // and leaves the values out as well as the titles.
    bool label = false;
    // The titles' size when every size up to 100 fits: 101 on a card, 100
    // on a label.
    int unfittedSize = 101;
    // Values of the current contact when the text is empty (the card picture
    // and web page ask for them); nothing: titles only.
    const ReportRow *contact = nullptr;
};

// Draws the frame, grid lines, titles (unless `removeHeaders`) and (with a
// text or a contact) the values on `pic`, in the report object's own pen and fill. The height of
// the header band in design units, or -1 when the format has none.
int DrawReportBox(canvas::Pic &pic, const ReportBoxDrawing &box);

} // namespace velorin::designers::qsl
