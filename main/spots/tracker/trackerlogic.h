#pragma once

#include "main/canvas/canvasobject.h"
#include "main/core/globals.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

// The DX tracker's meter table and chart geometry, without a window.
namespace velorin::radio::tracker {

// One watched frequency (a "bin" or "meter").
struct Meter
{
    double y = 0;                 // row of the frequency on the chart, not limited to it
    RadioFrequency frequency = 0; // receive frequency
    qint16 level = 0;             // last S-meter reading, 0 to 255
    int red = 255, green = 255, blue = 255;
    bool square = false;      // square ball, else round
    QString label;            // a call, "Local Spot", "Tracker Click", ...
    bool alarm = false;       // raised once until the alarms are reset
    RadioFrequency split = 0; // transmit frequency; equal to `frequency` without split

    bool hasSplit() const { return split > 0 && split != frequency; }
};

// The ten half-spans of the chart (10 Hz units) with their scale.
struct SpanRow
{
    qint32 halfSpan;
    const char *tool;    // "pu3K"
    const char *caption; // "+/- 3 KHz"
    int command;         // the command bar's id
    int divisions;       // rows of the scale
    double stepKHz;      // label step
    double topKHz;       // label of row 0
    bool offsetRow;      // rows start H / divisions below the top
    int labelMargin;     // pixels of the label column
};
const std::array<SpanRow, 10> &SpanTable();
// The row of a half-span; nothing for a half-span not in the table.
const SpanRow *SpanRowOf(qint32 halfSpan);
// Half-span of index 1..10; nothing for other indexes.
std::optional<qint32> HalfSpanOfIndex(int index);

// Row of frequency `f` on a chart centred on `center` (c = centre pixel).
double ChartRow(RadioFrequency f, RadioFrequency center, qint32 halfSpan, double centerPixel);

// The chart row held to the chart: 1 above it, H - 1 below it, else the
// chart row with its fraction.
double ClampedRow(RadioFrequency f, RadioFrequency center, qint32 halfSpan, double centerPixel,
                  int heightPixels);

// Row of the receive or transmit pointer: the clamped row rounded half to even.
int PointerRow(RadioFrequency f, RadioFrequency center, qint32 halfSpan, double centerPixel,
               int heightPixels);

// Where a ball of stored row `y` is drawn: below 5 at 5, beyond the height at
// height - 5.
double DrawHeight(double y, int heightPixels);

// The frequency at chart row `y`, both roundings half to even.
RadioFrequency FrequencyAtRow(int y, RadioFrequency center, qint32 halfSpan, double centerPixel,
                              double heightPixels);

// Left edge of meter column n (1-based).
inline int ColumnLeft(int meter, int labelMargin)
{
    return 10 * meter + labelMargin;
}

// One labelled row of the frequency scale.
struct ScaleRow
{
    double y;
    QString label;
};
// The scale rows of a half-span on a chart H pixels high; rows within 2
// pixels of an edge are left out. Empty for a half-span not in the table.
QList<ScaleRow> FrequencyScaleRows(qint32 halfSpan, int heightPixels);
// "+0.5", "  0", "-2", "+1.0" (thousands written with ".0").
QString ScaleLabel(double kHz);

// The alarm threshold on a 0..255 scale from the top of the threshold line
// on a meter canvas `heightPixels` high (15 twips per pixel), as the single
// precision ratio gives it: 254 at the top, 237 at row 4 of 60 rows.
qint16 AlarmThreshold(int heightPixels, int lineTop);

// The callsign control's beacon band offset of a frequency's band: 20 m 0,
// 17 m 17, 15 m 16, 12 m 15, 10 m 14; nothing for other bands.
std::optional<qint16> BeaconBandOffset(RadioFrequency frequency);

// A label that names a station (not the tracker's, the spectrum window's or
// a local one) becomes the focus call.
bool LabelNamesStation(const QString &label);

// A number as decimal text without blanks or trailing zeros.
QString NumberText(double value);

// A ball's text: centre "." half-span ";" row ":" frequency "|" split "$" label.
QString BallText(RadioFrequency center, qint32 halfSpan, double y, const Meter &meter);

// Ball attribute string of a meter's colour.
QString BallAttributes(const Meter &meter);

// The canvas object of a ball drawn for meter n on a chart H pixels high.
canvas::CanvasObject BallObject(int meter, const Meter &m, int labelMargin, int heightPixels,
                                const QString &text);
// The same ball drawn at pixel row `y`.
canvas::CanvasObject BallObjectAt(int meter, const Meter &m, int labelMargin, double y,
                                  const QString &text);

// Level bar texts of meter n: placement "x,0,10,h" and specification.
QString MeterBarPlacement(int meter, int labelMargin, int heightPixels);
QString MeterBarSpecification(int level, const Meter &m, bool alarm);

// The ten meter rows of the S-unit scale: "", "+40", "+20", "    9" .. "    1".
QString SUnitLabel(int row);
// Every how many rows of the eight the S-unit labels of a strip of the
// height are written so that none overlaps the next (1, 2, 4 or 8).
int SUnitLabelStep(int stripHeight, int textHeight);
// The strip's height at first opening: as designed, or taller where the
// labels would overlap.
int DefaultMeterStripHeight(int designed, int textHeight);

// A scan file's balls read back. On failure nothing of the tracker changes.
struct ScanRead
{
    bool ok = false;
    QString error; // what is wrong, for the operator
    QList<Meter> meters;
    RadioFrequency center = 0;
    qint32 halfSpan = 0;
};
// `heightTwips` and `centerPixel` are those of the chart now; with
// `radioFrequency` set the scan is moved so its centre lies there.
ScanRead ReadScanObjects(const QList<canvas::CanvasObject> &objects, double heightTwips,
                         double centerPixel, std::optional<RadioFrequency> radioFrequency);

// The objects of a scan file: each meter's ball with the chart height in
// twips, "!" and its ball text in front (split and label always written).
QList<canvas::CanvasObject> ScanFileObjects(const QList<Meter> &meters, RadioFrequency center,
                                            qint32 halfSpan, int labelMargin, int heightPixels);

// The beacon scan written when the data folder has none: the five bands of
// the international beacon network, labelled so the beacon clock keeps the
// focus call.
QList<Meter> BeaconMeters(RadioFrequency center, qint32 halfSpan, double centerPixel);
inline constexpr RadioFrequency BeaconScanCenter = 2115000;

} // namespace velorin::radio::tracker
