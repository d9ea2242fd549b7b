#pragma once

#include "main/core/leadingnumber.h"
#include <QString>
#include <array>
#include <optional>

namespace velorin::radio::tuner {

// Frequencies are 10 Hz units; dial positions whole pixels.

// The typed frequency: whole MHz (one or two characters), kHz with a point
// ("14025.", "14025.5", "14025.55") or MHz.kHz.fraction ("14.025.",
// "14.025.55"). No target for any other text, letters, a value beyond 32
// bits or one of 0 and below.
std::optional<qint32> ParseFrequencyText(const QString &text);

// What an entry box asks of the radio when its text is taken: a frequency to
// tune to; nothing, so that a target still waiting stays; or a frequency of 0
// or below (an empty box, "0", a lone point, "-1"), which takes back a target
// still waiting.
struct FrequencyEntry
{
    enum class Kind { Tune, Keep, Drop };
    Kind kind = Kind::Keep;
    qint32 target = 0; // Tune only
};
FrequencyEntry ReadFrequencyEntry(const QString &text);

// The leading decimal number of a text (blanks skipped, 0 without one).
inline double LeadingValue(const QString &text)
{
    return velorin::LeadingNumber(text);
}

// --- Coverage dial: seven scales one above the other. ---
struct CoverageScale
{
    double startKhz; // kHz at x = 0
    double khzPerPixel;
    int upperKhz;       // highest kHz placed on it
    int stripX, stripY; // where its highlight strip is drawn
    int stripWidth, stripHeight;
};
const std::array<CoverageScale, 7> &CoverageScales();
constexpr int DialRowPitch = 50;
constexpr int DialMargin = 10;
constexpr int DialHeight = 370;

// Segment 1..7 of a click row, 0 outside the dial.
int CoverageSegmentOfRow(int y);
// The coverage segment that holds a bandspread band code (160, 80, 40, ...):
// the one highlighted while the bandspread dial tunes it.
int CoverageSegmentOfBand(int bandCode);
// kHz at pixel x of a segment (0 for an unknown segment).
qint32 CoverageKhzAt(int segment, int x);

struct CoveragePlacement
{
    bool ignored = false; // above 149 MHz: neither dial changes
    bool zero = false;    // below 1 kHz: pointer at 100 of segment 5
    int segment = 0;      // 0 when no scale holds the frequency
    int pixel = 0;
    qint32 khz = 0;
};
CoveragePlacement PlaceOnCoverage(qint32 frequency);

// --- Bandspread dial: 28 segments of 600 pixels at 1 kHz per pixel. ---
struct BandspreadSegment
{
    int index; // 1..28
    QString name;
    int bandCode;
    qint32 originKhz;
    qint32 lowKhz, highKhz; // frequencies placed on it
    QString pad;            // keypad tool it marks, "" for none
    qint32 defaultFrequency;
};
const std::array<BandspreadSegment, 28> &BandspreadSegments();
const BandspreadSegment *BandspreadSegmentForKhz(qint32 khz);
const BandspreadSegment *BandspreadSegmentForCode(int bandCode);
const BandspreadSegment *BandspreadSegmentByIndex(int index);

// --- Band memory: one slot per bandspread segment (index 0 = slot 1). ---
using BandMemory = std::array<qint32, 28>;
// Slot 1..28 a frequency belongs to, 0 for none.
int BandMemorySlot(qint32 frequency);
void StoreBandMemory(BandMemory &memory, qint32 frequency);
// Target of a segment step: its remembered frequency or its default; 0
// outside 1..28.
qint32 SegmentTarget(const BandMemory &memory, int index);

// Keypad band tools: slot and default frequency of each.
struct BandPad
{
    const char *tool;
    const char *caption;
    const char *tooltip;
    int slot;
    qint32 defaultFrequency;
};
const std::array<BandPad, 12> &BandPads();
qint32 BandPadTarget(const BandMemory &memory, const BandPad &pad);

// --- Toolbar placement: three numbers per pad band. ---
using ToolbarStatus = std::array<int, 9>;
// Missing numbers repeat the last one read; garbage reads as 0.
ToolbarStatus ParseToolbarStatus(const QString &text);
QString FormatToolbarStatus(const ToolbarStatus &status);

// --- Window sizes, twips. ---
enum class TunerLayout { Large = 1, Small = 2, Meter = 3 };
struct RememberedSizes
{
    qint32 largeWidth = 0, largeHeight = 0;
    qint32 smallWidth = 0, smallHeight = 0;
    qint32 meterWidth = 0, meterHeight = 0;
};
struct LayoutSize
{
    qint32 width;
    qint32 height;
};
LayoutSize TunerLayoutSize(TunerLayout layout, const RememberedSizes &remembered, bool padRowShown,
                           double screenScale, qint32 captionAllowance);

// --- Wheel: whole notches of 120; a part notch waits for the next. ---
struct WheelTravel
{
    int remainder = 0;
    // Notches (signed) from a new delta; the rest is kept.
    int add(int delta);
};
// The kHz one wheel step moves to from the pointer's kHz.
qint32 WheelStepKhz(qint32 pointerKhz, int notches, bool shift);

// The beacons sending before and after a beacon-clock slot (1..18, wrapping).
struct BeaconNeighbours
{
    qint16 previous = 18, next = 2;
};
BeaconNeighbours BeaconNeighboursOf(const QString &slotText);

} // namespace velorin::radio::tuner
