/*
 * Works out, from the mode text, a picture code, the radio's frequencies and the display geometry,
 * where things stand on the spectrum display and what a point on it means. Most functions take the
 * same path: lower the mode, find the CW or RTTY tone, scale through the geometry, then round and
 * clamp to the result's width. The picture code selects the axis: "wa" reads height, "sp" reads
 * width and "ra" combines both. SpotQueryWindow has to run before SpotLabels, which takes its
 * frequency window. FrequencyHistory is the one part that keeps state between calls; the rest
 * depends on its arguments.
 */
#include "main/modes/analyzer/analyzerlogic.h"

#include "main/core/frequency.h"
#include "main/core/globalsettings.h"
#include "main/core/settingkeys.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velorin::modes::analyzer {

namespace {

// The waterfall spans 2840 Hz over its height; 2125 Hz lie 2970 twips from
// the amplitude picture's left edge; the step picture reads 11 Hz a pixel.
constexpr double WaterfallSpanHz = 2840;
constexpr float AmplitudeTwipsPerHz = 2970.0f / 2125.0f;
constexpr double RasterHzPerPixel = 11;
constexpr double Tpp = TwipsPerPixel;

// Expects lower-case text, as does IsRtty; callers lower the mode first.
bool IsCw(const QString &m)
{
    return m == QLatin1String("cw") || m == QLatin1String("cwr");
}

bool IsRtty(const QString &m)
{
    return m == QLatin1String("rtty") || m == QLatin1String("rttyu");
}

qint16 ToShort(double v)
{
    // Rounds to 32 bits first and clamps afterwards, so 40000.0 becomes 32767 instead of wrapping
    // to a negative number.
    return qint16(std::clamp<qint32>(RoundHalfEven(v), std::numeric_limits<qint16>::min(),
                                     std::numeric_limits<qint16>::max()));
}

qint32 Clamp32(qint64 v)
{
    return qint32(std::clamp<qint64>(v, std::numeric_limits<qint32>::min(),
                                     std::numeric_limits<qint32>::max()));
}

// Hertz across the step picture: 11 Hz a pixel to the right, 11 Hz less a
// pixel up.
double RasterHertz(float x, float y, bool reversed, const DisplayGeometry &g)
{
    // A reversed view counts from the right edge. A point 100 pixels across and 20 pixels above
    // the bottom reads 1100 - 220 = 880 Hz.
    const double across = reversed ? g.widthTwips - x : x;
    return RasterHzPerPixel * across / Tpp - RasterHzPerPixel * (g.heightTwips - y) / Tpp;
}

} // namespace

qint32 RoundHalfEven(double v)
{
    // NaN has no integer value and would pass both range tests below, so it is settled first.
    if (std::isnan(v))
        return 0;
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4. The limits are compared as
    // doubles before the cast, because casting a double that does not fit the integer type is
    // undefined behaviour.
    const double r = std::nearbyint(v);
    if (r >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (r <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(r);
}

// --- Views -------------------------------------------------------------------

bool IsLowerSidebandView(const QString &mode)
{
    // "rttyu" is not in this list, so it counts as an upper-sideband view.
    return mode == QLatin1String("cwr") || mode == QLatin1String("rtty") ||
           mode == QLatin1String("lsb");
}

QString ModeWithCwSwap(const QString &radioMode, const QString &rigCwUsb)
{
    const QString m = radioMode.toLower();
    // Only the exact answer "N" exchanges the two; with any other answer, an empty one included,
    // the mode is just lowered.
    if (rigCwUsb == QLatin1String("N")) {
        if (m == QLatin1String("cw"))
            return QStringLiteral("cwr");
        if (m == QLatin1String("cwr"))
            return QStringLiteral("cw");
    }
    return m;
}

SidebandView SidebandViewOf(const QString &mode, const QString &currentMode, bool noRadio)
{
    SidebandView v;
    const QString m = mode.toLower();
    QString suffix;
    if (m == QLatin1String("cwr")) {
        v.reversed = true;
        suffix = QStringLiteral("CW-LSB)");
    } else if (m == QLatin1String("cw")) {
        suffix = QStringLiteral("CW-USB)");
    } else if (m == QLatin1String("rtty")) {
        v.reversed = true;
        suffix = QStringLiteral("RTTY-LSB)");
    } else if (m == QLatin1String("lsb")) {
        v.reversed = true;
        suffix = QStringLiteral("LSB)");
    } else if (m == QLatin1String("usb")) {
        suffix = QStringLiteral("USB)");
    } else if (noRadio && mode.isEmpty()) {
        // No hyphen here, so an empty currentMode gives "(USB)" and not "(-USB)".
        suffix = currentMode.toUpper() + QStringLiteral("USB)");
    } else {
        // Takes every mode not named above, "rttyu" among them, and labels it from currentMode:
        // "am" gives "(AM-USB)".
        suffix = currentMode.toUpper() + QStringLiteral("-USB)");
    }
    v.caption = QStringLiteral("Spectrum Analyzer (") + suffix;
    v.scanDirection = IsLowerSidebandView(mode) ? 1 : 0;
    return v;
}

Scale ShownScale(const QString &displayCode, bool reversed)
{
    if (displayCode == QLatin1String("sp"))
        return reversed ? Scale::Lsb : Scale::Usb;
    if (displayCode == QLatin1String("wa"))
        return reversed ? Scale::LsbVertical : Scale::UsbVertical;
    // The step picture and the oscilloscope end here, as do unknown codes.
    return Scale::None;
}

const std::array<DisplayMode, 4> &DisplayModes()
{
    static const std::array<DisplayMode, 4> modes = {{{"wa", "waterfall", 1},
                                                      {"sp", "amplitude", 3},
                                                      {"ra", "step", 4},
                                                      {"os", "oscilloscope", 2}}};
    return modes;
}

// The pointer leads into the static table, so it stays valid and must not be freed. Callers have
// to expect nullptr for an unknown name.
const DisplayMode *DisplayModeNamed(const QString &name)
{
    for (const DisplayMode &m : DisplayModes())
        if (name == QLatin1String(m.name))
            return &m;
    return nullptr;
}

// --- Geometry ---------------------------------------------------------------

double DisplayGeometry::widthPixels() const
{
    return widthTwips / Tpp;
}

DisplayGeometry DisplayGeometry::forPixels(int width, int height)
{
    DisplayGeometry g;
    // At least one pixel, since the next line divides by it. A height of 284 pixels gives 10 Hz a
    // pixel.
    g.displayPixels = std::max(1, height);
    g.hzPerPixel = WaterfallSpanHz / g.displayPixels;
    g.widthTwips = double(std::max(1, width)) * Tpp;
    g.heightTwips = g.displayPixels * Tpp;
    return g;
}

qint32 PitchValueOfHertz(qint32 hertz)
{
    // The inverse of PitchTone, to the nearest 3 Hz step: 600 Hz gives 100 and back 600, while 601
    // Hz also gives 100. Tones below 300 Hz give negative values, which PitchTone accepts.
    return hertz > 0 ? RoundHalfEven((double(hertz) - 300) / 3) : 0;
}

qint32 PitchTone(qint32 cwPitch)
{
    // Widened before multiplying, as 3 x cwPitch can overflow 32 bits.
    return Clamp32(300 + 3 * qint64(cwPitch));
}

qint32 CarrierOffset(const QString &mode, qint32 cwPitch, qint32 rttyOffset)
{
    const QString m = mode.toLower();
    // A 600 Hz tone gives 60 units. The usual RTTY tone of 2125 Hz gives 212.5, which rounds to
    // the even 212.
    if (IsCw(m))
        return RoundHalfEven(PitchTone(cwPitch) / 10.0);
    if (IsRtty(m))
        return RoundHalfEven(rttyOffset / 10.0);
    return 0;
}

qint16 MarkerPosition(bool markerOn, const QString &mode, const QString &displayCode,
                      qint32 cwPitch, qint32 rttyOffset, const DisplayGeometry &g)
{
    if (!markerOn)
        return 0;
    // The amplitude picture uses the plain distance in every mode; on the other pictures the
    // lower-sideband modes count from the far end.
    const bool flat = displayCode == QLatin1String("sp");
    const QString m = mode.toLower();
    const qint32 pitch = PitchTone(cwPitch);
    // Matters for CW only, where the tone grows with the pitch value; RTTY rows are covered by the
    // range test at the end.
    const bool pitchFits =
        pitch >= std::numeric_limits<qint16>::min() && pitch <= std::numeric_limits<qint16>::max();
    const double pitchRow = pitch / g.hzPerPixel;
    const double rttyRow = rttyOffset / g.hzPerPixel;
    // Modes without a tone, such as "usb", keep this 1, because 0 would take the marker away.
    double at = 1;
    // A tone or a row beyond 16 bits has no place: the marker goes.
    if (IsCw(m) && !pitchFits)
        return 0;
    // At 10 Hz a pixel over 284 pixels, a 600 Hz tone gives 60 in "cw" and 284 - 60 = 224 in
    // "cwr".
    if (m == QLatin1String("cwr"))
        at = flat ? pitchRow : g.displayPixels - pitchRow;
    else if (m == QLatin1String("cw"))
        at = pitchRow;
    else if (m == QLatin1String("rtty"))
        at = flat ? rttyRow : g.displayPixels - rttyRow;
    else if (m == QLatin1String("rttyu"))
        at = rttyRow;
    else if (m == QLatin1String("lsb"))
        at = flat ? 1 : g.displayPixels - 1;
    const qint32 row = RoundHalfEven(at);
    if (row < std::numeric_limits<qint16>::min() || row > std::numeric_limits<qint16>::max())
        return 0;
    return qint16(row);
}

qint32 AudioFrequencyFromY(float yTwips, const QString &mode, const DisplayGeometry &g)
{
    const float py = yTwips / float(Tpp);
    // In lower-sideband views 0 Hz is at the top, otherwise at the bottom. At 10 Hz a pixel over
    // 284 pixels, a point 84 pixels down reads 840 Hz in "lsb" and 2000 Hz in "usb".
    if (IsLowerSidebandView(mode))
        return RoundHalfEven(py * g.hzPerPixel);
    return RoundHalfEven((g.displayPixels - py) * g.hzPerPixel);
}

qint32 AudioFrequencyFromX(float xTwips, const QString &mode, const DisplayGeometry &g)
{
    // The lower-sideband scale starts at the right edge, the other at the left, where 2970 twips
    // read 2125 Hz.
    if (IsLowerSidebandView(mode))
        return RoundHalfEven((float(g.widthTwips) - xTwips) / AmplitudeTwipsPerHz);
    return RoundHalfEven(xTwips / AmplitudeTwipsPerHz);
}

std::optional<qint32> CursorReadout(const QString &displayCode, const QString &mode, bool reversed,
                                    float xTwips, float yTwips, const DisplayGeometry &g,
                                    const RadioView &r)
{
    const QString m = mode.toLower();
    qint64 f = 0;
    if (displayCode == QLatin1String("wa") || displayCode == QLatin1String("sp")) {
        f = displayCode == QLatin1String("wa") ? AudioFrequencyFromY(yTwips, mode, g)
                                               : AudioFrequencyFromX(xTwips, mode, g);
        qint64 k = 0;
        if (IsCw(m))
            k = RoundHalfEven(PitchTone(r.cwPitch) / 10.0);
        else if (IsRtty(m))
            k = RoundHalfEven(r.rttyOffset / 10.0);
        // Here the carrier is taken off in whole 10 Hz steps, so an RTTY tone of 2125 Hz removes
        // 2120. The step picture below removes the tone to the hertz.
        f -= 10 * k;
    } else if (displayCode == QLatin1String("ra")) {
        f = RoundHalfEven(RasterHertz(xTwips, yTwips, reversed, g));
        if (IsCw(m))
            f -= PitchTone(r.cwPitch);
        else if (IsRtty(m))
            f -= r.rttyOffset;
    } else {
        return std::nullopt;
    }
    // The distance of the split frequency from the main one in hertz, formed in 64 bits. The
    // read-out stays relative to the main VFO, so it is added when the display shows the other
    // receiver.
    const qint64 d = (qint64(r.split) - r.frequency) * 10;
    // A reversed view only flips the sign of the audio part. With the split 5000 Hz up and the
    // cursor 300 Hz past the carrier, the second receiver reads 5300 normally and 4700 reversed.
    if (!reversed)
        return Clamp32(r.onReceiverA ? f : d + f);
    return Clamp32(r.onReceiverA ? -f : d - f);
}

// --- Click-to-tune -------------------------------------------------------------

ClickTuneResult TuneToClick(const ClickTuneInput &in)
{
    const RadioView &r = in.radio;
    const double pitch = PitchTone(r.cwPitch);
    double d = 0;
    if (in.displayCode == QLatin1String("wa")) {
        const qint32 f = AudioFrequencyFromY(in.y, in.mode, in.geometry);
        const QString m = in.radioMode.toLower();
        // The waterfall drops the click to a full 10 Hz step before the tone comes off: 1234 Hz
        // with a 600 Hz tone gives 123 - 60 = 63 units.
        const double whole = std::floor(f / 10.0);
        d = IsCw(m) ? whole - pitch / 10 : IsRtty(m) ? whole - r.rttyOffset / 10.0 : whole;
    } else if (in.displayCode == QLatin1String("sp") || in.displayCode == QLatin1String("ra")) {
        const double f = in.displayCode == QLatin1String("sp")
                             ? double(AudioFrequencyFromX(in.x, in.mode, in.geometry))
                             : RasterHertz(in.x, in.y, in.reversed, in.geometry);
        const QString m = in.mode.toLower();
        // The tone comes off in hertz and is floored there, so tenths of a unit survive until the
        // target is rounded: 1234 Hz with a 600 Hz tone gives 63.4.
        d = IsCw(m)     ? std::floor(f - pitch) / 10
            : IsRtty(m) ? std::floor(f - r.rttyOffset) / 10
                        : std::floor(f / 10);
    } else {
        return {};
    }

    ClickTuneResult result;
    // The order of these cases matters. A request to tune the main VFO wins over everything else,
    // even with the split shown or the second receiver on display.
    if ((!in.splitShown && r.onReceiverA) || in.tuneMainRequested) {
        result.action = ClickTune::Main;
        result.base = r.frequency;
    } else if (r.onReceiverA) {
        result.action = ClickTune::SplitFromMain;
        result.base = r.frequency;
    } else if (in.displayCode == QLatin1String("wa") && !in.dualRx && !in.splitShown) {
        result.action = ClickTune::MainAsSplit;
        // Without a split frequency the main one serves as the base; the last case has no such
        // fallback, so a split of 0 there ends as Nothing.
        result.base = r.split > 0 ? r.split : r.frequency;
    } else {
        result.action = ClickTune::SubOnly;
        result.base = r.split;
    }
    result.mainRow = result.action == ClickTune::Main;
    // In a reversed view a higher audio frequency means a lower radio frequency, hence the
    // subtraction.
    result.target = RoundHalfEven(in.reversed ? result.base - d : result.base + d);
    // Nothing is known to tune from, or the click lies below 0 Hz.
    if (result.base <= 0 || result.target <= 0) {
        ClickTuneResult none;
        none.mainRow = result.mainRow;
        return none;
    }
    return result;
}

// --- Frequency history ------------------------------------------------------------

void FrequencyHistory::dropOldest()
{
    // Between calls the position lies between 1 and 10, so even pushClick, which writes one slot
    // above the raised position, stays within the twelve slots. Position 11 occurs only inside a
    // push and is brought back here.
    if (m_position != 11)
        return;
    // Slot 1 is overwritten and slots 2 to 10 move down by one, which leaves the newest undo entry
    // in slot 9, just below the new position.
    for (int i = 2; i <= 10; ++i)
        m_slots[size_t(i - 1)] = m_slots[size_t(i)];
    m_position = 10;
}

void FrequencyHistory::push(qint32 frequency)
{
    m_slots[size_t(m_position)] = frequency;
    ++m_position;
    dropOldest();
}

void FrequencyHistory::pushClick(qint32 before, qint32 after)
{
    m_slots[size_t(m_position)] = before;
    ++m_position;
    // Stored at the position without raising it, so the next push overwrites it. On an empty
    // history, before goes to slot 1 and after to slot 2; undo returns the first, and redo then
    // finds the second.
    m_slots[size_t(m_position)] = after;
    dropOldest();
}

std::optional<qint32> FrequencyHistory::undo()
{
    if (empty())
        return std::nullopt;
    // The position moves before the read because it points at the next free slot, not at the last
    // entry.
    --m_position;
    return m_slots[size_t(m_position)];
}

std::optional<qint32> FrequencyHistory::redo() const
{
    if (m_position + 1 >= int(m_slots.size()))
        return std::nullopt;
    // The position is not moved, so repeated calls return the same entry. A slot not written since
    // the last clear reads as 0, which is a value here and not nullopt.
    return m_slots[size_t(m_position + 1)];
}

qint32 FrequencyHistory::slot(int index) const
{
    return index >= 0 && index < int(m_slots.size()) ? m_slots[size_t(index)] : 0;
}

void FrequencyHistory::clear()
{
    m_slots.fill(0);
    // Back to 1 and not 0, since slot 0 holds no entry and empty() tests against 1.
    m_position = 1;
}

// --- Split line -----------------------------------------------------------------

SplitLine SplitMarkerOf(bool splitShown, bool splitOn, const QString &mode,
                        const QString &displayCode, const RadioView &r, const DisplayGeometry &g)
{
    SplitLine line;
    if (!splitShown && !splitOn)
        return line;
    const qint64 o = CarrierOffset(mode, r.cwPitch, r.rttyOffset);
    // In units of 10 Hz like d, so 280 stands for 2800 Hz.
    qint64 span = 0;
    if (displayCode == QLatin1String("wa"))
        span = 280;
    else if (displayCode == QLatin1String("sp"))
        span = 350;
    else if (displayCode == QLatin1String("ra"))
        span = 275;
    if (span == 0) {
        // Not the same as Remove: the caller is told to leave the line alone on pictures that have
        // no span here.
        line.kind = SplitLine::Untouched;
        return line;
    }
    line.kind = SplitLine::Draw;
    line.red = r.onReceiverA ? 255 : 0;
    line.green = 255;
    // x is the frequency on display and y the other receiver's; the line marks y.
    const qint64 x = r.onReceiverA ? r.frequency : r.split;
    const qint64 y = r.onReceiverA ? r.split : r.frequency;
    const bool lower = IsLowerSidebandView(mode);
    // The distance of y from the picture's 0 Hz edge, carrier offset included, positive towards
    // the far edge. In "usb" with y 100 units above x it is 100, which is pixel 100 at 10 Hz a
    // pixel.
    const qint64 d = lower ? x - y + o : y - x + o;
    const double p = g.widthPixels();
    double at = 0;
    // A split below 1 counts as not set, so it takes the branch for a line outside the picture.
    if (d > 0 && d < span && r.split >= 1) {
        const double rows = 10.0 * double(d) / g.hzPerPixel;
        if (displayCode == QLatin1String("wa"))
            at = lower ? g.displayPixels - std::floor(rows) : std::floor(rows);
        else
            at = lower ? RoundHalfEven(p - rows) : std::floor(rows);
        if (at == 0)
            at = 1;
    } else {
        // The other frequency is out of view: the line turns red and is put near the edge on the
        // side where that frequency lies. On the step picture the resting places also depend on
        // the sideband.
        line.red = 255;
        line.green = 0;
        const bool high = y > x;
        if (displayCode == QLatin1String("wa"))
            at = high ? g.displayPixels - 1 : 1;
        else if (displayCode == QLatin1String("sp") || !lower)
            at = high ? p - (displayCode == QLatin1String("sp") ? 1 : 105) : 1;
        else
            at = high ? p - 1 : 100;
    }
    line.position = ToShort(at);
    return line;
}

QString SplitOffsetText(qint32 split, qint32 main)
{
    // Widened first, as both the difference and its tenfold can exceed 32 bits.
    return QString::number((qint64(split) - main) * 10);
}

// --- Spot labels -----------------------------------------------------------------

SpotWindow SpotQueryWindow(const QString &mode, const RadioView &r)
{
    SpotWindow w;
    w.displayed = r.onReceiverA ? r.frequency : r.split;
    w.cwOffset = RoundHalfEven(PitchTone(r.cwPitch) / 10.0);
    // A pitch value near -100 makes the tone round to 0; 600 Hz then stands in for it, both here
    // and in SpotRowFraction.
    if (w.cwOffset == 0)
        w.cwOffset = 60;
    const QString m = mode.toLower();
    qint64 shift = 0;
    if (IsCw(m))
        shift = w.cwOffset;
    else if (IsRtty(m))
        shift = RoundHalfEven(r.rttyOffset / 10.0);
    // Half a window of 280 units on either side, moved down by the tone. With 1402000 on display
    // in CW and an offset of 60, it runs from 1401660 to 1402220.
    w.low = Clamp32(qint64(w.displayed) - 280 - shift);
    w.high = Clamp32(qint64(w.displayed) + 280 - shift);
    w.drawn = w.displayed > 100000;
    return w;
}

double SpotRowFraction(const QString &mode, bool reversed, const SpotWindow &w, qint32 frequency,
                       qint32 rttyOffset)
{
    const QString m = mode.toLower();
    const double offset = IsCw(m) ? double(w.cwOffset) : IsRtty(m) ? rttyOffset / 10.0 : 10.0;
    const double x = w.displayed;
    const double f = frequency;
    // 0 is the top and 1 the bottom; results outside that range are possible and are sorted out in
    // SpotLabels. With an offset of 60, a spot 80 units above the displayed frequency gives 1 -
    // 140 / 280 = 0.5, and so does one 80 units below it in a reversed view.
    return reversed ? (x - f + offset) / 280 : 1 - (f - x + offset) / 280;
}

QString SpotDescription(const SpectrumSpot &s)
{
    // Codes 48 to 58 are the digits 0 to 9 and the colon.
    const bool callLike = std::any_of(
        s.dx.cbegin(), s.dx.cend(), [](QChar c) { return c.unicode() >= 48 && c.unicode() <= 58; });
    if (!callLike)
        return s.note.trimmed();
    // The call has to come first and be followed by a blank, because CallOfLabel cuts it out of
    // this text again.
    return s.dx + u' ' + s.dxcc + QStringLiteral(" at ") + s.webtime + u' ' + s.note +
           QStringLiteral("  ");
}

QString SpotLabelAttributes(qint32 foreColor, qint32 backColor)
{
    // The lowest byte is red, then green, then blue: 255 gives RGB(255,0,0) and 65535 gives
    // RGB(255,255,0).
    auto rgb = [](qint32 c) {
        return QStringLiteral("RGB(%1,%2,%3);")
            .arg(c & 0xff)
            .arg((c >> 8) & 0xff)
            .arg((c >> 16) & 0xff);
    };
    // A stored background of 0 means none: the label stays white.
    return QStringLiteral("Forecolor=") + rgb(foreColor) + QStringLiteral("Backcolor=") +
           (backColor == 0 ? QStringLiteral("RGB(255,255,255);") : rgb(backColor)) +
           QStringLiteral("FontSize=10;FontBold=1");
}

QList<SpotLabel> SpotLabels(const QList<SpectrumSpot> &spots, const QString &mode, bool reversed,
                            const SpotWindow &w, qint32 rttyOffset, double canvasHeightTwips,
                            const std::function<bool(const QString &folder)> &folderShown)
{
    QList<SpotLabel> labels;
    if (!w.drawn)
        return labels;
    for (const SpectrumSpot &s : spots) {
        // An empty function shows all folders; it is tested first because calling it would throw.
        if (folderShown && !folderShown(s.folder))
            continue;
        const double t =
            SpotRowFraction(mode, reversed, w, s.frequency, rttyOffset) * canvasHeightTwips;
        // The lower limit is in twips and the upper one in pixels. In this negated form a NaN
        // position is skipped as well.
        if (!(t > -20 && t / Tpp < 320))
            continue;
        SpotLabel l;
        l.name = SpotDescription(s);
        // Six pixels above the spot's own row: a spot at 100.7 pixels gets a top of 94.
        l.top = int(std::floor(t / Tpp)) - 6;
        l.text = QStringLiteral("< ") + s.dx + QString(9, u' ');
        l.attributes = SpotLabelAttributes(s.foreColor, s.color);
        labels.append(l);
    }
    return labels;
}

QString CallOfLabel(const QString &name)
{
    const QString t = name.trimmed();
    const qsizetype blank = t.indexOf(u' ');
    // A text without a blank, such as a one-word note, gives an empty call and not the word
    // itself.
    return blank < 0 ? QString() : t.left(blank);
}

// --- Commands ---------------------------------------------------------------

int GainPosition(int position)
{
    return std::clamp(position, 0, 10);
}

double GainValue(int position)
{
    // Held in tenths, so position 0 gives 800.0, position 1 gives 409.5 and position 10 gives 1.0.
    // GainPosition keeps the index inside the eleven entries.
    static constexpr int Table[] = {8000, 4095, 2048, 1024, 640, 320, 160, 80, 40, 20, 10};
    return Table[GainPosition(position)] / 10.0;
}

QString PopupBandOfMode(const QString &mode)
{
    static const std::pair<const char *, const char *> Bands[] = {
        {"cw", "CWUSBPopup"}, {"cwr", "CWLSBPopup"},    {"usb", "USBPopup"},
        {"lsb", "LSBPopup"},  {"rtty", "RTTYLSBPopup"}, {"rttyu", "RTTYUSBPopup"}};
    // The comparison is exact and in lower case; anything else, an empty mode too, gets the
    // general popup.
    for (const auto &[m, band] : Bands)
        if (mode == QLatin1String(m))
            return QLatin1String(band);
    return QStringLiteral("SpectrumPopup");
}

bool NeedsEdsp(const QString &toolName)
{
    const QString lower = toolName.toLower();
    // "EDSP" has to be in capitals, while the two filter names match in any case.
    return toolName.contains(QLatin1String("EDSP")) || lower.contains(QLatin1String("setlpf")) ||
           lower.contains(QLatin1String("sethpf"));
}

QString ToolOfLetterKey(int keyCode)
{
    // The codes are those of capital letters; the code of a small letter falls through to the
    // empty result.
    switch (keyCode) {
    case 'X':
        return QStringLiteral("rxa");
    case 'B':
        return QStringLiteral("rxb");
    case 'C':
        return QStringLiteral("os");
    case 'D':
        return QStringLiteral("do");
    case 'Z':
        return QStringLiteral("sn");
    case 'M':
        return QStringLiteral("sp");
    case 'N':
        return QStringLiteral("na");
    case 'O':
        return QStringLiteral("un");
    case 'S':
        return QStringLiteral("ra");
    case 'I':
        return QStringLiteral("spl");
    case 'L':
        return QStringLiteral("wa");
    case 'U':
        return QStringLiteral("up");
    case 'W':
        return QStringLiteral("wi");
    default:
        return {};
    }
}

qint32 ShownRadioFrequency(qint32 reported, const QString &mode, const QString &rttyMode,
                           const QString &bandPlanMode, qint16 digitalWindow, qint32 rttyOffset)
{
    const bool rttySegment =
        mode.toUpper() == rttyMode.toUpper() && bandPlanMode == QLatin1String("RTTY");
    // An open digital window is enough by itself, whatever the mode or band segment. The tone is
    // floored to 10 Hz units, so 2125 Hz counts as 212.
    if (rttySegment || digitalWindow > 0)
        return OffsetFrequency(reported, qint64(std::floor(rttyOffset / 10.0)));
    return reported;
}

bool StallResetDue(double nowTenths, qint32 resetCounter)
{
    // Exactly five tenths is not yet a stall: with a counter of 100, 105 gives false and 105.1
    // true. Adding as doubles keeps a large counter from overflowing.
    return nowTenths > double(resetCounter) + 5;
}

// --- Placement -------------------------------------------------------------------

qint32 StoredTwips(const QString &text)
{
    return qint32(
        SettingToWhole(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())
            .value_or(0));
}

Placement SpectrumPlacement(const Placement &stored, qint32 mainHeight, qint32 mainWidth,
                            qint32 captionCorrection)
{
    // Each value is replaced independently, so a stored width survives a missing height. A main
    // window 6000 high and 9000 wide gives a top of 600 and a left of 1800.
    Placement p = stored;
    if (p.top == 0)
        p.top = RoundHalfEven(mainHeight * 0.1);
    if (p.left == 0)
        p.left = RoundHalfEven(mainWidth / 5.0);
    // The caption correction goes into the default height only; a stored height is returned
    // unchanged.
    if (p.height == 0)
        p.height = 5950 + captionCorrection;
    if (p.width == 0)
        p.width = 9384;
    return p;
}

} // namespace velorin::modes::analyzer
