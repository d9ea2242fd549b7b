/*
 * Does the band spotter's arithmetic without touching a widget: it turns frequencies into rows and
 * back, builds the spot query and labels, and maps bands, modes and wheel keys to tabs and steps.
 * Frequencies count in units of 10 Hz, so a span in kHz is multiplied by 100, and a higher
 * frequency has a smaller row. The query's ascending order therefore gives SpotterLabels falling
 * rows, the order StackedLabelRows needs. EchoFilter keeps state between calls.
 */
#include "main/spots/tracker/bandspotterlogic.h"

#include "main/core/frequency.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velorin::radio::tracker {

namespace {

constexpr double kMaxRow = 32000;

bool HasDigitOrColon(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 48 && c.unicode() <= 58)
            return true;
    return false;
}

} // namespace

RadioFrequency DisplayCentre(const SpotterView &v)
{
    if (v.hold)
        return v.holdFrequency;
    // Hold has already won here; the override suspends the lock but not a hold.
    if (v.lock && !v.lockOverride)
        return v.lockFrequency;
    return v.followFrequency;
}

double SpotterRow(RadioFrequency f, RadioFrequency centre, int spanKHz, double height)
{
    if (spanKHz == 0)
        return height / 2;
    // The centre falls at half height and the span's ends at rows 0 and height. With span 20,
    // height 400 and centre 1402500, 1403500 lies 1000 of 2000 units up: 0.5 * 200 = row 100.
    return (1 - (double(f) - double(centre)) / (spanKHz * 100.0)) * height / 2;
}

RadioFrequency FrequencyAtSpotterRow(int y, RadioFrequency base, int spanKHz, double height)
{
    if (height <= 0)
        return base;
    // Inverse of SpotterRow: row 100 in a height of 400 with span 20 gives base + 2000 * 0.5.
    return RadioFrequency(std::nearbyint(base + 100.0 * spanKHz * (1 - 2.0 * y / height)));
}

std::optional<std::pair<double, double>> RangeRows(RadioFrequency low, RadioFrequency high,
                                                   RadioFrequency centre, int spanKHz,
                                                   double height)
{
    if (spanKHz == 0)
        return std::nullopt;
    const double vLow = 1 - (double(low) - double(centre)) / (spanKHz * 100.0);
    const double vHigh = 1 - (double(high) - double(centre)) / (spanKHz * 100.0);
    // Both values count half heights down from the top, so a range with neither above zero lies
    // wholly off the top.
    if (!(vLow > 0 || vHigh > 0) || std::abs(vLow) > 3000 || std::abs(vHigh) > 2000)
        return std::nullopt;
    double yLow = vLow * height / 2;
    double yHigh = vHigh * height / 2;
    if (yLow < 0)
        yLow = height;
    if (yHigh < 0)
        yHigh = 0;
    yLow = std::min(yLow, kMaxRow);
    yHigh = std::min(yHigh, kMaxRow);
    // Also drops a range so far down that both ends were cut to kMaxRow.
    if (yLow <= yHigh)
        return std::nullopt;
    return std::pair{yHigh, yLow};
}

QString ScaleFrequencyText(RadioFrequency f, int style)
{
    QString text = FormatFrequency(f, style).left(6);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

QColor ScaleFrequencyColour(RadioFrequency f)
{
    const auto unknown = [](RadioFrequency x) {
        return BandFromFrequency(x).band == QLatin1String("UNK");
    };
    if (unknown(f))
        return QColor(255, 0, 0);
    // Yellow marks a band edge: the frequency is in a band but a neighbour 10 Hz away is not.
    if (unknown(f - 1) || unknown(f + 1))
        return QColor(255, 255, 0);
    return QColor(0, 255, 0);
}

QList<double> StackedLabelRows(const QList<double> &rows, double height, bool stack)
{
    QList<double> placed = rows;
    if (!stack)
        return placed;
    // Rows must come in falling order. This pass pushes crowded labels up, which can carry them
    // past the top; the second pass runs back from the topmost and pushes them down again. With
    // height 12, rows 20, 10, 5 become 20, 8, -4 and then 30, 18, 6.
    double last = std::numeric_limits<double>::infinity();
    for (double &row : placed) {
        if (row + height > last)
            row = last - height;
        last = row;
    }
    double lowest = height / 2;
    for (qsizetype i = placed.size() - 1; i >= 0; --i) {
        placed[i] = std::max(placed[i], lowest);
        lowest = placed[i] + height;
    }
    return placed;
}

QList<SpotterLabel> SpotterLabels(const QList<SpotterSpot> &spots, RadioFrequency centre,
                                  int spanKHz, int heightPixels, int style,
                                  const std::function<bool(const QString &folder)> &folderShown,
                                  bool withText)
{
    QList<SpotterLabel> labels;
    if (centre <= 100000 || spanKHz == 0)
        return labels;
    QString previousCall;
    RadioFrequency lastCallFrequency = 0;
    for (const SpotterSpot &s : spots) {
        if (folderShown && !folderShown(s.folder))
            continue;
        // Distance is measured from the last kept call, not the last dropped one: after 1402500,
        // the same call at 1402520 is dropped but at 1402540 is kept.
        if (s.dx == previousCall && std::abs(qint64(s.frequency) - lastCallFrequency) <= 30)
            continue;
        previousCall = s.dx;
        SpotterLabel l;
        l.call = s.dx;
        if (!HasDigitOrColon(s.dx)) {
            if (withText)
                l.text = s.note.trimmed();
        } else {
            lastCallFrequency = s.frequency;
            if (withText)
                l.text = s.dx.trimmed() + u' ' + s.webtime + QStringLiteral(" UTC on ") +
                         FormatFrequency(s.frequency, style);
        }
        const double row = SpotterRow(s.frequency, centre, spanKHz, heightPixels);
        // Rows below the canvas are kept up to kMaxRow; heightPixels scales the rows but does not
        // bound them.
        if (!(row > 0) || row >= kMaxRow)
            continue;
        // An entry without a digit or colon in dx carries the frequency of the last call before
        // it, or 0 if there was none.
        l.frequency = lastCallFrequency;
        l.row = int(std::floor(row));
        l.foreColor = s.foreColor;
        l.color = s.color;
        l.useColor = s.useColor;
        labels.append(l);
    }
    return labels;
}

SpotterQuery BandSpotterQuery(const QString &filter, const QVariantList &filterBinds,
                              RadioFrequency low, RadioFrequency high)
{
    SpotterQuery q;
    q.sql = QStringLiteral("SELECT hide, priority, id, dx, webtime, note, frequency, forecolor, "
                           "color, foldername, usecolor FROM spots WHERE ");
    if (!filter.trimmed().isEmpty()) {
        // The brackets keep an OR inside the filter from escaping the frequency range. The
        // filter's binds go first because its placeholders precede the two of BETWEEN.
        q.sql += QStringLiteral("(") + filter + QStringLiteral(") AND ");
        q.binds = filterBinds;
    }
    q.sql += QStringLiteral("frequency BETWEEN ? AND ? ORDER BY frequency ASC");
    q.binds << low << high;
    return q;
}

bool EchoFilter::ignores(RadioFrequency reported, RadioFrequency followed)
{
    if (reported == followed) {
        count = 0;
        return false;
    }
    if (!ownTune) {
        count = 0;
        return false;
    }
    // While ownTune is set, three differing reports in a row are swallowed; the third clears the
    // flag, so the fourth gets through. A matching report restarts the count.
    if (count++ > 1)
        ownTune = false;
    return true;
}

RadioFrequency WheelStepSize(int modifier)
{
    switch (modifier) {
    case 0:
        return 10;
    case 1:
        return 100;
    case 2:
        return 1;
    default:
        return 0;
    }
}

// The key state is compared whole, so a combination such as 4 + 8 = 12 counts as no modifier.
int WheelModifier(int keyState)
{
    if (keyState == 4)
        return 1;
    if (keyState == 8)
        return 2;
    return 0;
}

const QStringList &BandTabCaptions()
{
    static const QStringList tabs = {
        QStringLiteral("160"), QStringLiteral("80"), QStringLiteral("40"), QStringLiteral("30"),
        QStringLiteral("20"),  QStringLiteral("17"), QStringLiteral("15"), QStringLiteral("12"),
        QStringLiteral("10"),  QStringLiteral("6"),  QStringLiteral("2")};
    return tabs;
}

const QStringList &ModeTabCaptions()
{
    static const QStringList tabs = {
        QStringLiteral("CW"), QStringLiteral("CW-R"), QStringLiteral("USB"), QStringLiteral("LSB"),
        QStringLiteral("FM"), QStringLiteral("AM"),   QStringLiteral("RTTY")};
    return tabs;
}

int BandTabOfBand(const QString &band)
{
    // "20M" is looked up as "20" and gives tab 4; a name without a capital M at its end gives -1.
    const qsizetype i = BandTabCaptions().indexOf(band.chopped(band.endsWith(u'M') ? 1 : 0));
    return band.endsWith(u'M') ? int(i) : -1;
}

int ModeTabOfMode(const QString &mode)
{
    // Must stay in the order of ModeTabCaptions and of the list in ModeOfTab, since the index is
    // the tab number; the spelling differs, "CWR" here against "CW-R" on the tab.
    static const QStringList modes = {
        QStringLiteral("CW"), QStringLiteral("CWR"), QStringLiteral("USB"), QStringLiteral("LSB"),
        QStringLiteral("FM"), QStringLiteral("AM"),  QStringLiteral("RTTY")};
    return int(modes.indexOf(mode.toUpper()));
}

QString ModeOfTab(int tab)
{
    static const char *modes[] = {"cw", "cwr", "usb", "lsb", "fm", "am", "rtty"};
    return tab >= 0 && tab < 7 ? QLatin1String(modes[tab]) : QString();
}

RadioFrequency BandTabTarget(const QString &caption,
                             const std::array<RadioFrequency, 28> &lastFrequencies)
{
    static const std::pair<const char *, RadioFrequency> defaults[] = {
        {"160", 180250}, {"80", 350250},  {"40", 700250},  {"30", 1010250},
        {"20", 1402500}, {"17", 1807050}, {"15", 2100250}, {"12", 2489250},
        {"10", 2800250}, {"6", 5000250},  {"2", 14400250}};
    for (const auto &[tab, target] : defaults) {
        if (caption != QLatin1String(tab))
            continue;
        // 2 m keeps no last frequency.
        const int slot = caption == QLatin1String("2") ? -1 : BandFrequencySlot(target);
        // A stored 0 means no last frequency, so "20" then yields its default 1402500; an unlisted
        // caption yields 0.
        if (slot >= 0 && lastFrequencies[size_t(slot)] != 0)
            return lastFrequencies[size_t(slot)];
        return target;
    }
    return 0;
}

int HitLabel(const QList<DrawnLabel> &labels, int x, int y, int labelLeft, int labelHeight)
{
    if (x <= labelLeft)
        return -1;
    // Searched from the end so that the later label wins where two overlap or share an edge row.
    for (int i = int(labels.size()) - 1; i >= 0; --i)
        if (labels[i].top <= y && y <= labels[i].top + labelHeight)
            return i;
    return -1;
}

std::optional<qint32> FontSizeFromText(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Bounded before the cast: a size beyond 32 bits has no whole value.
    const double size = std::nearbyint(v);
    // Written as a negated range so that NaN, which fails every comparison, is refused too. The
    // test follows rounding: 0.6 passes as 1, while 0.4 becomes 0 and is refused.
    if (!ok || !(size >= 1 && size <= 100))
        return std::nullopt;
    return qint32(size);
}

} // namespace velorin::radio::tracker
