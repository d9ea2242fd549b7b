/*
 * Converts between frequencies and chart rows, and between the tracker's meters and the canvas
 * objects, bar texts and scan texts that show or store them. The functions keep no state between
 * calls; the tables inside them are constant. Rows start from ChartRow, which ClampedRow and
 * PointerRow hold to the chart and FrequencyAtRow undoes for a pixel row. A scan is written by
 * ScanFileObjects through BallText and BallObject and read by ReadScanObjects, so the text layout
 * has to change on both sides together.
 */
#include "main/spots/tracker/trackerlogic.h"

#include "main/canvas/canvasattributes.h"
#include "main/core/frequency.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace velorin::radio::tracker {

namespace {

constexpr double kTwipsPerPixel = 15;
// A double, so that a parsed or computed value can be compared with it before the conversion to
// RadioFrequency, while it may still be too large.
constexpr double kMaxFrequency = std::numeric_limits<RadioFrequency>::max();
// Wider than this the scale has no meaning (the largest chosen span is 15 MHz).
constexpr double kMaxHalfSpan = 100000000;

double RoundHalfEven(double v)
{
    return std::nearbyint(v); // the default rounding mode sends halves to even
}

// The leading number of a field; nothing when the field does not start with one.
std::optional<double> LeadingNumber(const QString &field)
{
    // Reads as far as the number goes and ignores the rest: " 12.5abc" gives 12.5 and "1e5" gives
    // 1, as exponents are not taken.
    const QString t = field.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    const qsizetype digitsFrom = end;
    // Plain digits and one point: what follows them, a digit of another
    // script or a second point alike, ends the number.
    bool point = false;
    // The exchange tests and sets the flag in one step, so the first point passes and the second
    // ends the loop: "1.2.3" gives 1.2.
    while (end < t.size() &&
           ((t[end] >= u'0' && t[end] <= u'9') || (t[end] == u'.' && !std::exchange(point, true))))
        ++end;
    if (end == digitsFrom)
        return std::nullopt;
    bool ok = false;
    const double v = t.left(end).toDouble(&ok);
    // A lone point gets past the length test above and is refused here, as is a run of digits too
    // long for a double.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<RadioFrequency> FrequencyField(const QString &field)
{
    const auto v = LeadingNumber(field);
    // Tested before rounding, so llround gets a value in range; 0.6 is refused although it would
    // round to 1.
    if (!v || *v < 1 || *v > kMaxFrequency)
        return std::nullopt;
    return RadioFrequency(std::llround(*v));
}

} // namespace

const std::array<SpanRow, 10> &SpanTable()
{
    // In each row divisions * stepKHz is the full width of the chart: 4 * 0.5 = 2 kHz for +/- 1
    // kHz. With offsetRow set, topKHz is one step below the half-span, because the first label
    // then stands one division down. Keep both relations when changing a row.
    static const std::array<SpanRow, 10> table{{
        {100, "pu1K", "+/- 1 KHz", 1031, 4, 0.5, 0.5, true, 25},
        {300, "pu3K", "+/- 3 KHz", 1032, 6, 1, 2, true, 20},
        {1000, "pu10K", "+/- 10 KHz", 1033, 10, 2, 10, false, 20},
        {3000, "pu30K", "+/- 30 KHz", 1034, 6, 10, 30, false, 30},
        {10000, "pu100K", "+/- 100 KHz", 1030, 10, 20, 100, false, 30},
        {30000, "pu300K", "+/- 300 KHz", 1035, 6, 100, 300, false, 40},
        {100000, "pu1M", "+/- 1 MHz", 1036, 10, 200, 1000, false, 40},
        {300000, "pu3M", "+/- 3 MHz", 1038, 6, 1000, 3000, false, 45},
        {1000000, "pu10M", "+/- 10 MHz", 1039, 10, 2000, 10000, false, 45},
        {1500000, "pu15M", "+/- 15 MHz", 1040, 15, 2000, 15000, false, 45},
    }};
    return table;
}

const SpanRow *SpanRowOf(qint32 halfSpan)
{
    // Exact match only; the pointer returned stays valid, as the table is static.
    for (const SpanRow &r : SpanTable())
        if (r.halfSpan == halfSpan)
            return &r;
    return nullptr;
}

std::optional<qint32> HalfSpanOfIndex(int index)
{
    if (index < 1 || index > int(SpanTable().size()))
        return std::nullopt;
    return SpanTable()[size_t(index - 1)].halfSpan;
}

double ChartRow(RadioFrequency f, RadioFrequency center, qint32 halfSpan, double centerPixel)
{
    // Avoids the division by zero below.
    if (halfSpan == 0)
        return centerPixel;
    // Rows grow downwards, so a higher frequency gets a smaller row: 500 above the centre with
    // half-span 1000 and centre pixel 200 gives 200 - 500 * 200 / 1000 = 100. The operands become
    // doubles before the subtraction, so it cannot overflow the integer type.
    return centerPixel - (double(f) - double(center)) * centerPixel / double(halfSpan);
}

double ClampedRow(RadioFrequency f, RadioFrequency center, qint32 halfSpan, double centerPixel,
                  int heightPixels)
{
    const double offset = double(f) - double(center);
    if (offset > halfSpan)
        return 1;
    // Offsets above the span have returned already, so this catches those below it. An offset of
    // exactly the half-span passes both tests and goes to ChartRow.
    if (std::abs(offset) > halfSpan)
        return heightPixels - 1;
    return ChartRow(f, center, halfSpan, centerPixel);
}

int PointerRow(RadioFrequency f, RadioFrequency center, qint32 halfSpan, double centerPixel,
               int heightPixels)
{
    return int(RoundHalfEven(ClampedRow(f, center, halfSpan, centerPixel, heightPixels)));
}

double DrawHeight(double y, int heightPixels)
{
    if (y < 5)
        return 5;
    // Rows in the last five pixels stay where they are: with a height of 300, row 298 is kept and
    // row 301 becomes 295.
    if (y > heightPixels)
        return heightPixels - 5;
    return y;
}

RadioFrequency FrequencyAtRow(int y, RadioFrequency center, qint32 halfSpan, double centerPixel,
                              double heightPixels)
{
    if (heightPixels <= 0)
        return center;
    const double d = RoundHalfEven(centerPixel - y);
    // Inverse of ChartRow where centerPixel is half the height: row 100 with centre pixel 200,
    // height 400 and half-span 1000 gives d = 100 and center + 2 * 1000 * 100 / 400 = center +
    // 500.
    const double f = RoundHalfEven(double(center) + 2.0 * halfSpan * d / heightPixels);
    // Held to the range before the cast, since converting a double that does not fit an integer
    // type is undefined.
    return RadioFrequency(std::clamp(f, 0.0, kMaxFrequency));
}

QString ScaleLabel(double kHz)
{
    if (kHz == 0)
        return QStringLiteral("  0");
    // From 1000 kHz on the digits are MHz with one decimal, so 15000 becomes "+15.0" while 300
    // stays "+300". The sign is added separately, hence the absolute values.
    const QString digits = std::abs(kHz) > 999 ? QString::number(std::abs(kHz) / 1000.0, 'f', 1)
                                               : NumberText(std::abs(kHz));
    return (kHz > 0 ? QStringLiteral("+") : QStringLiteral("-")) + digits;
}

QList<ScaleRow> FrequencyScaleRows(qint32 halfSpan, int heightPixels)
{
    QList<ScaleRow> rows;
    const SpanRow *span = SpanRowOf(halfSpan);
    if (!span || heightPixels <= 0)
        return rows;
    const double h = heightPixels;
    // Only this offset is rounded; the rows below keep their fractions. For half-span 100 and
    // height 400 it is 100, which puts "+0.5" at 100, "  0" at 200 and "-0.5" at 300; the rows at
    // 400 and 500 are dropped by the edge test.
    const double offset = span->offsetRow ? RoundHalfEven(h / span->divisions) : 0;
    for (int i = 0; i <= span->divisions; ++i) {
        const double y = h * i / span->divisions + offset;
        if (y > 2 && y < h - 2)
            rows.append({y, ScaleLabel(span->topKHz - span->stepKHz * i)});
    }
    return rows;
}

qint16 AlarmThreshold(int heightPixels, int lineTop)
{
    if (heightPixels <= 0)
        return 0;
    const double h = heightPixels * kTwipsPerPixel;
    // The ratio is kept in single precision, as the threshold was always taken.
    const double ratio = double(float(255.0 / h));
    const double t = std::floor((h - lineTop * kTwipsPerPixel) * ratio);
    // A line below the canvas gives a negative threshold; the clamp keeps far-off lines within
    // qint16.
    return qint16(std::clamp(t, -32768.0, 32767.0));
}

std::optional<qint16> BeaconBandOffset(RadioFrequency frequency)
{
    const QString band = BandFromFrequency(frequency).band;
    // Zero is a real offset here, so callers have to test whether the optional is set, not whether
    // its value is nonzero.
    if (band == QLatin1String("20M"))
        return qint16(0);
    if (band == QLatin1String("17M"))
        return qint16(17);
    if (band == QLatin1String("15M"))
        return qint16(16);
    if (band == QLatin1String("12M"))
        return qint16(15);
    if (band == QLatin1String("10M"))
        return qint16(14);
    return std::nullopt;
}

bool LabelNamesStation(const QString &label)
{
    // The words are matched anywhere in the label and with case. The labels from BeaconMeters
    // contain "Local" and are refused by this.
    return !label.isEmpty() && !label.contains(QLatin1String("Tracker")) &&
           !label.contains(QLatin1String("Spectrum")) && !label.contains(QLatin1String("Local"));
}

QString NumberText(double value)
{
    // Keeps "nan" and "inf" out of ball texts, where LeadingNumber would find no number.
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // The limit keeps the conversion to qint64 in range.
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    QString t = QString::number(value, 'f', 6);
    // With six decimals there is a point in the text, and it stops the loop before zeros of the
    // whole part: 2.0000001 becomes "2.000000", then "2.", then "2".
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t;
}

QString BallText(RadioFrequency center, qint32 halfSpan, double y, const Meter &meter)
{
    // A meter without a split writes its own frequency there, so the field is never zero for a
    // tuned meter. Example: 2115000.1000;120.5:2115200|2115200$Local Spot. The label comes last
    // because it is not escaped and may contain the other marks.
    const RadioFrequency split = meter.split > 0 ? meter.split : meter.frequency;
    return QString::number(center) + u'.' + QString::number(halfSpan) + u';' + NumberText(y) +
           u':' + QString::number(meter.frequency) + u'|' + QString::number(split) + u'$' +
           meter.label;
}

QString BallAttributes(const Meter &m)
{
    // The blanks inside RGB( ...) are what older readers of scan files split on.
    return QStringLiteral("FillColor=RGB( %1, %2, %3);ForeColor=RGB(0,0,0);Transparent=1;"
                          "ObjectBorder=0;Mask=0")
        .arg(m.red)
        .arg(m.green)
        .arg(m.blue);
}

canvas::CanvasObject BallObject(int meter, const Meter &m, int labelMargin, int heightPixels,
                                const QString &text)
{
    return BallObjectAt(meter, m, labelMargin, DrawHeight(m.y, heightPixels), text);
}

canvas::CanvasObject BallObjectAt(int meter, const Meter &m, int labelMargin, double at,
                                  const QString &text)
{
    // Rows far off the chart are legal in a meter; the clamp keeps the conversions to int below
    // defined.
    const double y = std::clamp(at, -20000.0, 20000.0);
    canvas::CanvasObject o;
    o.name = QStringLiteral("Ball") + QString::number(meter);
    const int x = ColumnLeft(meter, labelMargin);
    // Both shapes share one centre, x + 6 and y: the square is 10 wide from x + 1, the round ball
    // 12 wide from x. Change position and size together.
    if (m.square) {
        o.kind = canvas::KindRectangle;
        o.left = x + 1;
        o.top = int(RoundHalfEven(y - 5));
        o.width = o.height = 10;
    } else {
        o.kind = canvas::KindEllipse;
        o.left = x;
        o.top = int(RoundHalfEven(y - 6));
        o.width = o.height = 12;
    }
    o.text = text;
    o.attributes = BallAttributes(m);
    return o;
}

QString MeterBarPlacement(int meter, int labelMargin, int heightPixels)
{
    return QStringLiteral("%1,0,10,%2").arg(ColumnLeft(meter, labelMargin)).arg(heightPixels);
}

QString MeterBarSpecification(int level, const Meter &m, bool alarm)
{
    // The last placeholder takes three numbers at once, so the text has eleven fields with and
    // without an alarm.
    return QStringLiteral("1,%1,0,255,0,%2,%3,%4,%5")
        .arg(level)
        .arg(m.red)
        .arg(m.green)
        .arg(m.blue)
        .arg(alarm ? QStringLiteral("255,255,0") : QStringLiteral("228,228,228"));
}

int SUnitLabelStep(int stripHeight, int textHeight)
{
    int step = 1;
    // Doubles the step until the labels fit: a strip of 80 with text 15 high has 10 pixels per
    // row, too few, and 20 for every second row, so the step is 2. It stops at 8 even if the text
    // is still too high.
    while (step < 8 && stripHeight * step / 8.0 < textHeight)
        step *= 2;
    return step;
}

int DefaultMeterStripHeight(int designed, int textHeight)
{
    // Gives each of the eight rows at least the text height, so SUnitLabelStep answers 1: text 15
    // high needs 124, which is 15.5 per row.
    return std::max(designed, 8 * textHeight + 4);
}

QString SUnitLabel(int row)
{
    static const char *labels[] = {"", "+40", "+20", "    9", "    7", "    5", "    3", "    1"};
    return row >= 0 && row < 8 ? QLatin1String(labels[row]) : QString();
}

ScanRead ReadScanObjects(const QList<canvas::CanvasObject> &objects, double heightTwips,
                         double centerPixel, std::optional<RadioFrequency> radioFrequency)
{
    // Works in two passes: the first parses every ball, the second places them, because the
    // chart's centre and span come from the last ball and are unknown until all are read.
    ScanRead read;
    // The centre and span are not reset, so they may be filled in when the second pass fails;
    // callers have to look at ok first.
    auto fail = [&read](int n, const QString &why) {
        read.ok = false;
        read.meters.clear();
        read.error = QStringLiteral("Ball %1: %2").arg(n).arg(why);
        return read;
    };
    struct Raw
    {
        // These two may be missing without an error; the row is then computed from the frequency.
        std::optional<double> height, y;
        RadioFrequency center = 0, frequency = 0, split = 0;
        qint32 halfSpan = 0;
    };
    QList<Raw> raws;
    int n = 0;
    for (const canvas::CanvasObject &o : objects) {
        ++n;
        if (o.kind != canvas::KindRectangle && o.kind != canvas::KindCircle &&
            o.kind != canvas::KindEllipse)
            return fail(n, QStringLiteral("it is not a ball of a scan."));
        const QString &t = o.text;
        const qsizetype dollar = t.indexOf(u'$');
        // The "!" is searched for only before the first "$", so that one inside a label is not
        // taken for the end of the height field.
        const QString head = dollar < 0 ? t : t.left(dollar);
        Raw raw;
        QString rest = t;
        if (const qsizetype bang = head.indexOf(u'!'); bang >= 0) {
            raw.height = LeadingNumber(t.left(bang));
            rest = t.mid(bang + 1);
        }
        // Each mark is searched for after the one before it, so the point in a row such as 120.5
        // is not mistaken for the one after the centre.
        const qsizetype dot = rest.indexOf(u'.');
        const qsizetype semi = rest.indexOf(u';', dot + 1);
        const qsizetype colon = rest.indexOf(u':', semi + 1);
        if (dot < 0 || semi < 0 || colon < 0)
            return fail(n, QStringLiteral("its text has no centre, span or frequency field."));
        const std::optional<RadioFrequency> center = FrequencyField(rest.left(dot));
        if (!center)
            return fail(n, QStringLiteral("its centre frequency is not a frequency."));
        const auto span = LeadingNumber(rest.mid(dot + 1, semi - dot - 1));
        if (!span || *span < 1 || *span > kMaxHalfSpan)
            return fail(n, QStringLiteral("its span is not a span."));
        raw.center = *center;
        raw.halfSpan = qint32(std::llround(*span));
        raw.y = LeadingNumber(rest.mid(semi + 1, colon - semi - 1));
        const qsizetype labelAt = rest.indexOf(u'$', colon + 1);
        const QString frequencies =
            labelAt < 0 ? rest.mid(colon + 1) : rest.mid(colon + 1, labelAt - colon - 1);
        const qsizetype bar = frequencies.indexOf(u'|');
        const auto f = FrequencyField(bar < 0 ? frequencies : frequencies.left(bar));
        if (!f)
            return fail(n, QStringLiteral("its frequency is not a frequency."));
        raw.frequency = *f;
        raw.split = *f;
        // A missing or blank split, or one below 1, leaves the split equal to the frequency; a
        // negative or oversized one, or text that starts with no number, refuses the whole scan.
        if (bar >= 0 && !frequencies.mid(bar + 1).trimmed().isEmpty()) {
            const auto v = LeadingNumber(frequencies.mid(bar + 1));
            if (!v || *v < 0 || *v > kMaxFrequency)
                return fail(n, QStringLiteral("its split frequency is not a frequency."));
            if (*v >= 1)
                raw.split = RadioFrequency(std::llround(*v));
        }
        Meter m;
        m.label = labelAt < 0 ? QString() : rest.mid(labelAt + 1);
        m.square = o.kind == canvas::KindRectangle;
        const QColor c =
            canvas::AttributeColour(o.attributes, QStringLiteral("FillColor"), Qt::white);
        m.red = c.red();
        m.green = c.green();
        m.blue = c.blue();
        read.meters.append(m);
        raws.append(raw);
    }
    // The last ball's centre and span stand for the chart.
    if (!raws.isEmpty()) {
        read.center = radioFrequency ? *radioFrequency : raws.last().center;
        read.halfSpan = raws.last().halfSpan;
    }
    for (int i = 0; i < raws.size(); ++i) {
        const Raw &raw = raws[i];
        Meter &m = read.meters[i];
        // Taken from the ball's own centre, so its distance from the centre survives the move:
        // centre 2115000, ball 2115200 and radio 1410000 give a shift of -705000 and the frequency
        // 1410200.
        const double shift = radioFrequency ? double(*radioFrequency) - double(raw.center) : 0.0;
        const double f = raw.frequency + shift;
        const double split = raw.split + shift;
        if (f < 1 || f > kMaxFrequency || split < 1 || split > kMaxFrequency)
            return fail(i + 1, QStringLiteral("moved to the radio's frequency it leaves the "
                                              "frequency range."));
        m.frequency = RadioFrequency(f);
        m.split = RadioFrequency(split);
        // The stored row belongs to a chart of the stored height and is scaled to the present one:
        // row 120 at 4500 twips becomes 160 at 6000.
        const bool scaled = raw.height && *raw.height > 0 && raw.y && heightTwips > 0;
        const double y = scaled ? *raw.y * heightTwips / *raw.height : 0;
        m.y = scaled && std::abs(y) < 1e9
                  ? y
                  : ChartRow(m.frequency, read.center, read.halfSpan, centerPixel);
    }
    // An empty list also ends here: ok, without meters, and with centre and span still 0.
    read.ok = true;
    return read;
}

QList<canvas::CanvasObject> ScanFileObjects(const QList<Meter> &meters, RadioFrequency center,
                                            qint32 halfSpan, int labelMargin, int heightPixels)
{
    QList<canvas::CanvasObject> objects;
    const QString height = NumberText(heightPixels * kTwipsPerPixel) + u'!';
    for (int i = 0; i < meters.size(); ++i) {
        const Meter &m = meters[i];
        // The text carries the unheld row m.y while the object is drawn at the held one. Reading
        // uses the text, so a ball pushed to the edge keeps its true row.
        objects.append(BallObject(i + 1, m, labelMargin, heightPixels,
                                  height + BallText(center, halfSpan, m.y, m)));
    }
    return objects;
}

QList<Meter> BeaconMeters(RadioFrequency center, qint32 halfSpan, double centerPixel)
{
    // In units of 10 Hz, so 1410000 is 14.1 MHz.
    static const std::pair<RadioFrequency, const char *> bands[] = {{1410000, "Local Beacon 20M"},
                                                                    {1811000, "Local Beacon 17M"},
                                                                    {2115000, "Local Beacon 15M"},
                                                                    {2493000, "Local Beacon 12M"},
                                                                    {2820000, "Local Beacon 10M"}};
    QList<Meter> meters;
    for (const auto &[f, label] : bands) {
        Meter m;
        m.frequency = m.split = f;
        m.label = QLatin1String(label);
        m.red = 255;
        m.green = 255;
        m.blue = 0;
        // Not held to the chart: with a narrow span most of these rows lie far outside it, and
        // BallObject moves them to the edge when drawing.
        m.y = ChartRow(f, center, halfSpan, centerPixel);
        meters.append(m);
    }
    return meters;
}

} // namespace velorin::radio::tracker
