/*
 * Draws the QSO report box on a canvas: frame, rules, column titles and, given a text or a
 * contact, one row of values. DrawReportBox takes pen and colours from the canvas object named
 * report, fits the font to the box width, draws the lines and then centres each text in the
 * columns that ReportColumns gives. Vertical distances come from the box width for the rules and
 * from its height for the value row. The steps share the canvas's current pen and font, so their
 * order matters.
 */
#include "main/designers/qsl/qslreportbox.h"

#include "main/canvas/canvasattributes.h"
#include "main/canvas/canvascontrol.h"
#include "main/designers/common/designerformat.h"

#include <optional>

namespace velorin::designers::qsl {

namespace {

int Rnd(double v)
{
    return int(RoundEven(v));
}

// Builds the coordinate text for Polyline. The x values keep their fractions because column edges
// are fractions of the box width.
QString Line(double x1, int y1, double x2, int y2)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(QString::number(x1, 'g', 15))
        .arg(y1)
        .arg(QString::number(x2, 'g', 15))
        .arg(y2);
}

} // namespace

// The same fractions stand in CardPrintRun::Begin, which prints rows into this box, and in the
// column rules below; a change here must be made there too.
QList<ReportColumn> ReportColumns(int gridFormat)
{
    if (gridFormat == 1)
        return {{QStringLiteral("RADIO"), 0, 0.25},     {QStringLiteral("DATE"), 0.25, 0.25},
                {QStringLiteral("UTC"), 0.5, 0.125},    {QStringLiteral("BAND"), 0.625, 0.125},
                {QStringLiteral("2-WAY"), 0.75, 0.125}, {QStringLiteral("RST"), 0.875, 0.125}};
    if (gridFormat == 2)
        return {{QStringLiteral("DATE"), 0, 0.33},
                {QStringLiteral("UTC"), 0.33, 0.17},
                {QStringLiteral("BAND"), 0.5, 0.17},
                {QStringLiteral("2-WAY"), 0.67, 0.17},
                {QStringLiteral("RST"), 0.84, 0.17}};
    return {};
}

int DrawReportBox(canvas::Pic &pic, const ReportBoxDrawing &b)
{
    const QStringList parts = b.text.split(QLatin1Char('|'));
    const bool fill = !b.text.isEmpty() || b.contact;
    const QString name = QStringLiteral("report");
    const double W = b.width;
    const int left = b.left, top = b.top, H = b.height;
    const int gridPen = !b.printCanvas ? 2 : b.label ? b.factor : 2 * b.factor;
    // A card's line under the titles goes with them; a label's stays.
    const bool titleRule = b.label || !b.removeHeaders;

    // An attribute the object lacks leaves the canvas's setting as it was.
    const auto has = [&pic, &name](const char *key) {
        return pic.HasObjectAttrib(name, QLatin1String(key));
    };
    // So does a number beyond the canvas's 16-bit settings.
    const auto whole = [&](const char *key) -> std::optional<int> {
        const double v = pic.GetObjectAttribValue(name, QLatin1String(key));
        return has(key) && FitsShortValue(v) ? std::optional<int>(Rnd(v)) : std::nullopt;
    };
    if (const auto pen = whole("PenWidth"))
        pic.setPenWidth(*pen);
    if (const auto style = whole("FillStyle"))
        pic.setFillStyle(*style);
    // Colour texts are read number by number: one without numbers is black.
    const auto colour = [&](const char *key) {
        return has(key)
                   ? canvas::ColourNumberOfText(pic.GetObjectAttribString(name, QLatin1String(key)))
                   : std::nullopt;
    };
    if (const auto c = colour("FillColor"))
        pic.setFillColor(*c);
    if (const auto c = colour("ForeColor"))
        pic.setForeColor(*c);

    // Finds the largest size at which "2 WAY" and a margin of 2% of the box width fit an eighth of
    // it, the narrowest column of format 1. In a box 400 wide the limit is 50 and the margin 8, so
    // the text may be 42 wide. The loop stops one size too far, hence the size - 1.
    int size = 4;
    for (; size <= 100; ++size) {
        pic.setFontSize(size);
        const int tw = Rnd(pic.GetTextWidth(QStringLiteral("2 WAY")) + 0.02 * W);
        if (0.125 * W < tw)
            break;
    }
    size = size > 100 ? b.unfittedSize : size - 1;
    const int vrow = Rnd(0.55 * H);
    pic.setFontSize(size);
    pic.setFontName(QStringLiteral("1"));

    // Frame and title rules use the object's own pen, so they come before the switch to gridPen
    // for the column lines.
    if (!b.removeLines)
        pic.DrawRoundRect(left, top, int(W), H, Rnd(0.04 * W), Rnd(0.04 * W));
    const int u = Rnd(0.05 * W);
    if (!b.removeLines) {
        if (b.gridFormat == 1) {
            if (titleRule)
                pic.Polyline(Line(left, top + u, left + W - 2, top + u));
            pic.setPenWidth(gridPen);
            for (const double f : {0.25, 0.5, 0.625, 0.75, 0.875})
                pic.Polyline(Line(left + f * W, top, left + f * W, top + H - 2));
        } else if (b.gridFormat == 2) {
            // Format 2 keeps a band of 2u above the grid for the call; the titles lie between 2u
            // and 3u and the column lines start below the band.
            pic.Polyline(Line(left, top + 2 * u, left + W - 2, top + 2 * u));
            if (titleRule)
                pic.Polyline(Line(left, top + 3 * u, left + W - 2, top + 3 * u));
            pic.setPenWidth(gridPen);
            for (const double f : {0.33, 0.5, 0.67, 0.84})
                pic.Polyline(Line(left + f * W, top + 2 * u, left + f * W, top + H - 2));
        }
    }
    int header = -1;
    // The enlarged copy is scaled back to design units: a 900 wide box at factor 3 has u = 45 and
    // returns 15 for format 1, 45 for format 2. Removed lines or titles do not change it.
    const int h = b.printCanvas && b.factor > 0 ? Rnd(double(u) / b.factor) : u;
    if (b.gridFormat == 1)
        header = h;
    else if (b.gridFormat == 2)
        header = 3 * h;
    if (b.label && b.removeHeaders)
        return header;

    const int shift = b.gridFormat == 2 ? 2 * u : 0;
    const int titleTop = top + 3 + shift, valueTop = top + vrow + shift;
    const QList<ReportColumn> columns = ReportColumns(b.gridFormat);
    // Format 2 has no call column, so its first column takes part 1, the date.
    const int firstPart = b.gridFormat == 1 ? 0 : 1;
    for (int i = 0; i < columns.size(); ++i) {
        const ReportColumn &c = columns[i];
        // The column edge keeps its fraction until the text's pixel is chosen.
        const auto centred = [&pic, x0 = left + c.left * W, span = c.width * W](const QString &t) {
            return Rnd(x0 + Rnd((span - pic.GetTextWidth(t)) / 2));
        };
        if (!b.removeHeaders)
            pic.DrawText(centred(c.title), titleTop, c.title);
        if (!fill)
            continue;
        QString value;
        const int part = firstPart + i;
        if (!b.text.isEmpty())
            value = part < parts.size() && part < 6 ? parts[part] : QString();
        else if (b.contact) {
            const ReportRow &r = *b.contact;
            const QString values[] = {r.call, r.date, r.time, r.band, r.mode, r.report};
            value = values[part];
        }
        // Bold goes on before centred measures the value, or the wider letters would sit off
        // centre, and off again for the next title.
        pic.setFontBold(true);
        pic.DrawText(centred(value), valueTop, value);
        pic.setFontBold(false);
    }
    return header;
}

} // namespace velorin::designers::qsl
