/*
 * Plain arithmetic behind the RTTY window, with no widgets and no state of its own: it edits the
 * switch word, maps command ids to posted values, and converts between twips, display bins, notch
 * frequencies and percentages. Callers hand in the current box width, so results follow a resize.
 * Several formulas are inverses of one another, so a change to one side needs the same change in
 * the other. MeterFrame alone changes its caller's data, the peak carried from frame to frame.
 */
#include "main/modes/rtty/rttylogic.h"

#include "main/modes/digital/mmttylink.h"

#include <cmath>

namespace velorin::modes::rtty {

int Nearest(double x)
{
    return int(std::nearbyint(x));
}

QString DemodTypeCaption(qint32 word)
{
    // The two type bits; the fourth value names no demodulator.
    static const char *const Captions[] = {"IIR", "FIR", "PLL", "???"};
    return QString::fromLatin1(Captions[word & MmttySwitch::TypeMask]);
}

qint32 NextDemodType(qint32 word)
{
    // Type 2 becomes 3 and wraps to 0, and the unnamed type 3 becomes 4 and wraps too, so stepping
    // never stays on it.
    qint32 type = (word & MmttySwitch::TypeMask) + 1;
    if (type >= 3)
        type = 0;
    return (word & ~MmttySwitch::TypeMask) | type;
}

qint32 OpeningSwitchWord(qint32 stored, qint32 sendMode)
{
    qint32 word = stored | MmttySwitch::Loaded;
    switch (sendMode) {
    case 0:
        // The mask keeps bits 0 to 16 and bit 19, so bits 17 and 18 and those above 19 are
        // cleared.
        word &= 0x9FFFF;
        break;
    case 1:
        word |= MmttySwitch::SendWord;
        break;
    case 2:
        word |= MmttySwitch::SendLine;
        break;
    default:
        break;
    }
    return word;
}

bool IsProfileCommand(int id)
{
    return id >= 1039 && id <= 1046;
}

bool FldigiCarriesCommand(int id)
{
    return !IsProfileCommand(id) && id != 1036 && id != 1047 && id != 1049 && id != 1066;
}

int AirWaitMs(qint32 charactersHeld)
{
    // The bounds turn a negative count into 0 and cap the wait: 10 characters give 2650 ms, 2000
    // or more give 331000 ms.
    return 1000 + int(qBound<qint32>(0, charactersHeld, 2000)) * 165;
}

std::optional<qint32> ProfileCommandValue(int id, int parentBar)
{
    if (!IsProfileCommand(id))
        return std::nullopt;
    qint32 high = 0;
    if (parentBar == ProfileBarA)
        high = 0;
    else if (parentBar == ProfileBarB)
        high = 5;
    else if (parentBar == ProfileBarC)
        high = 2;
    else
        return std::nullopt;
    // Command 1041 on ProfileBarB gives 2 + 65536 * 5 = 327682.
    return (id - 1039) + 65536 * high;
}

int SpectrumBaseBin(qint32 spectrumReference)
{
    // floor keeps negative references stepping evenly; a reference of 392 gives bin 0, and
    // ReferenceOfBaseBin(0) gives 392 back.
    return int(std::floor(spectrumReference / 4.0)) + 140 - 238;
}

std::array<double, 2> MarkerLines(double w, qint32 spectrumReference)
{
    const double k = w / 3675;
    const int m = Nearest(5 * k * SpectrumBaseBin(spectrumReference));
    return {2295 * k + m / 20.0, 1600 * k + m / 20.0};
}

double SpectrumX(double w, int n)
{
    return (w / 3735 * 16) * n - 100;
}

double SpectrumBinAt(double w, double x)
{
    return (x + 100) / (w / 3735 * 16);
}

qint32 ReferenceOfBaseBin(int bin)
{
    return (bin - 140 + 238) * 4;
}

std::optional<QColor> WaterfallPalette(int v)
{
    if (v < 0 || v > 250)
        return std::nullopt;
    struct Step
    {
        int upTo;
        int r, g, b;
    };
    static constexpr Step steps[] = {
        {10, 0, 0, 50},       {20, 0, 0, 150},      {30, 0, 0, 200},      {40, 0, 0, 240},
        {50, 0, 0, 255},      {60, 210, 0, 0},      {70, 220, 0, 0},      {80, 230, 0, 0},
        {90, 240, 0, 0},      {100, 255, 0, 0},     {110, 0, 210, 0},     {120, 0, 220, 0},
        {130, 0, 230, 0},     {140, 0, 240, 0},     {150, 0, 255, 0},     {160, 210, 210, 0},
        {170, 220, 220, 0},   {180, 230, 230, 0},   {190, 240, 240, 0},   {200, 255, 255, 0},
        {210, 230, 230, 230}, {220, 235, 235, 235}, {230, 240, 240, 240}, {240, 250, 250, 250},
        {250, 255, 255, 255}};
    for (const Step &s : steps)
        if (v <= s.upTo)
            return QColor(s.r, s.g, s.b);
    return std::nullopt;
}

QColor WaterfallShade(const QColor &colour, int level)
{
    // A level above 255 would give parts above 255; a colour cannot.
    const auto part = [level](int p) { return qBound(0, Nearest(p * double(level) / 255), 255); };
    return QColor(part(colour.red()), part(colour.green()), part(colour.blue()));
}

int NotchMarkLeft(int notchHz, double w)
{
    if (notchHz > 2125 && notchHz < 2295)
        return Nearest(w / 7890 * 4455 - 100);
    return Nearest((notchHz - 2210) / (7890 / w * 0.113) + w / 7890 * 4455);
}

int TuneOffset(double x, double w)
{
    // At w = 7890 the zero point is 4355, so a click at 5355 gives 1000 * 0.113 = 113, or 1130 Hz.
    const int c = Nearest(w / 7890 * 4455 - 100);
    const int d = Nearest(x - c);
    return Nearest(7890 / w * d * 0.113);
}

int NotchFromClick(double x, double w)
{
    const int n = Nearest((x - 0.565 * w) * (7905 / w * 0.113) + 2205);
    return n > 2125 && n < 2295 ? 2210 : n;
}

int MeterSquelchLevel(int y, bool logScale, int heightPixels)
{
    // The logarithm has no value at 0 or below, so a click 100 pixels or more from the top gives
    // 0.
    if (logScale)
        return y >= 100 ? 0 : Nearest(std::log(100.0 - y) * 1024 / 4.6);
    if (heightPixels <= 0)
        return 0;
    return int(std::floor(double(heightPixels - y) / heightPixels * 1024));
}

MeterPositions MeterFrame(qint32 levels, int &peak)
{
    // The low word is signed, the high one is not.
    const int lo = qMin<int>(qint16(levels & 0xFFFF), 1024);
    const int hi = qMin<int>((quint32(levels) >> 16) & 0xFFFF, 1024);
    // A peak above the level falls by 10 a frame but never below it: at level 512, 600 becomes 590
    // and 515 becomes 512.
    if (peak > lo) {
        peak -= 10;
        if (peak <= lo)
            peak = lo;
    } else {
        peak = lo;
    }
    MeterPositions m;
    m.level = Nearest(lo * 100.0 / 1024);
    m.peak = Nearest(100 - peak * 100.0 / 1024);
    m.squelch = Nearest(100 - hi * 100.0 / 1024);
    return m;
}

std::array<MacroButtonPlace, 16> MacroButtonPlaces(double w, double firstLeft)
{
    const double s = w / 13380;
    std::array<MacroButtonPlace, 16> p{};
    for (MacroButtonPlace &b : p)
        b.width = 1445 * s;
    p[0].left = p[4].left = firstLeft;
    for (int n = 2; n <= 4; ++n)
        p[n - 1].left = p[0].left + (n - 1) * 1450 * s;
    for (int n = 6; n <= 8; ++n)
        p[n - 1].left = p[0].left + (n - 5) * 1450 * s;
    // Button 9 is placed from button 4, so the first loop must have run; with w = 13380 and
    // firstLeft 120 it stands at 4470 + 1445 + 50 = 5965.
    p[8].left = p[12].left = p[3].left + p[3].width + 50;
    for (int n = 10; n <= 12; ++n)
        p[n - 1].left = p[8].left + (n - 9) * 1450 * s;
    for (int n = 14; n <= 16; ++n)
        p[n - 1].left = p[8].left + (n - 13) * 1450 * s;
    return p;
}

double MacroGroupWidth(double w)
{
    return 11895 * (w / 13380);
}

} // namespace velorin::modes::rtty
