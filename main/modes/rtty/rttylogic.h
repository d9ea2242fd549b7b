#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <array>
#include <optional>

namespace velorin::modes::rtty {

// Rounding of the window's measures: to the nearest whole number, halves
// to the even one.
int Nearest(double x);

// --- Switch word ---

// "IIR", "FIR", "PLL" or "???" for the demodulator type in bits 1 and 2.
QString DemodTypeCaption(qint32 word);
// The word with the next demodulator type (IIR, FIR, PLL, IIR ...).
qint32 NextDemodType(qint32 word);
// The word sent when the window opens: the stored word with bit 8000 hex,
// and the send mode's bits (0 character, 1 word, 2 line).
qint32 OpeningSwitchWord(qint32 stored, qint32 sendMode);

// --- Command bar ---

// The bars holding the eight engine-profile commands.
constexpr int ProfileBarA = 0x1000006;
constexpr int ProfileBarB = 0x1000007;
constexpr int ProfileBarC = 0x1000008;
// The profile commands 1039..1046, the same ids on each profile bar.
bool IsProfileCommand(int id);
// False for the window's commands fldigi has no counterpart for: the engine
// reset, the profiles and UOS.
bool FldigiCarriesCommand(int id);
// The macro's one-second wait on the air, counted from when the characters
// fldigi still holds have gone out (at 45.45 baud, 7.5 bits each).
int AirWaitMs(qint32 charactersHeld);
// The value posted with kind 24 for profile command 1039..1046 of a bar;
// nothing from another bar or for another command.
std::optional<qint32> ProfileCommandValue(int id, int parentBar);

// --- Tuning displays (lengths in twips) ---

// The bin the spectrum frame starts at.
int SpectrumBaseBin(qint32 spectrumReference);
// The two marker lines' x for a box of width w.
std::array<double, 2> MarkerLines(double w, qint32 spectrumReference);
// x of spectrum point n.
double SpectrumX(double w, int n);
// The display bin (from the base bin) a spectrum x in twips stands at.
double SpectrumBinAt(double w, double x);
// The spectrum reference that makes `bin` the base bin.
qint32 ReferenceOfBaseBin(int bin);
// The multicolour waterfall palette; nothing for a level outside 0..250
// (the pen keeps the previous colour).
std::optional<QColor> WaterfallPalette(int level);
// A level's single colour: the colour's parts scaled by level / 255.
QColor WaterfallShade(const QColor &colour, int level);
// The notch mark's left edge.
int NotchMarkLeft(int notchHz, double w);
// The radio offset of a left click on the spectrum, in 10 Hz units.
int TuneOffset(double x, double w);
// The notch frequency of a right click (2126..2294 Hz count as 2210).
int NotchFromClick(double x, double w);
// The squelch level (0..1024) of a click on the level meter at y pixels
// from its top.
int MeterSquelchLevel(int y, bool logScale, int heightPixels);

// The level meter's three positions, in percent, from the levels word;
// `peak` holds the peak level across frames.
struct MeterPositions
{
    int level = 0;   // bar height
    int peak = 0;    // marker, from the top
    int squelch = 0; // marker, from the top
};
MeterPositions MeterFrame(qint32 levels, int &peak);

// --- Layout ---

// Left edge and width of macro button 1..16 in the group box for a window
// of outer width w (twips); buttons 1 and 5 keep their left edge.
struct MacroButtonPlace
{
    double left = 0;
    double width = 0;
};
std::array<MacroButtonPlace, 16> MacroButtonPlaces(double w, double firstLeft);
// The group box's width.
double MacroGroupWidth(double w);

// --- Logging ---

} // namespace velorin::modes::rtty
