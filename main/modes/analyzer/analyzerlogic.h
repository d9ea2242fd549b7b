#pragma once

#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

// The spectrum analyzer window's arithmetic, without a window: sideband
// views, read-outs, click-to-tune, the split line, the spot labels, the
// frequency history and the small tables of its commands. Radio
// frequencies are whole numbers of 10 Hz, audio frequencies whole hertz,
// positions on the display twips from its top left corner.
namespace velorin::modes::analyzer {

// The whole number nearest to v, a half to the even neighbour, kept within
// 32 bits.
qint32 RoundHalfEven(double v);

// --- Views -------------------------------------------------------------------

// "cwr", "rtty" and "lsb": the mirrored views, 0 Hz at the other edge.
bool IsLowerSidebandView(const QString &mode);

// The window's mode text: the radio's mode in lower case, with "cw" and
// "cwr" exchanged on a radio whose CW is not on the upper sideband (its
// server answers "N").
QString ModeWithCwSwap(const QString &radioMode, const QString &rigCwUsb);

struct SidebandView
{
    bool reversed = false;
    QString caption;
    qint16 scanDirection = 0; // 1 mirrors the picture
};
SidebandView SidebandViewOf(const QString &mode, const QString &currentMode, bool noRadio);

// Which frequency scale image fits the picture ("wa", "sp", "ra", "os").
enum class Scale { None, Lsb, Usb, LsbVertical, UsbVertical };
Scale ShownScale(const QString &displayCode, bool reversed);

// The picture behind each display code and the audio control's view number.
struct DisplayMode
{
    const char *code;
    const char *name;
    qint16 view;
};
const std::array<DisplayMode, 4> &DisplayModes();
// The row of a display mode name, exact spelling; nothing for others.
const DisplayMode *DisplayModeNamed(const QString &name);

// --- Geometry ---------------------------------------------------------------

// The audio display as the window measured it when it loaded: 2840 Hz over
// its height on the waterfall.
struct DisplayGeometry
{
    double displayPixels = 263;
    double hzPerPixel = 2840.0 / 263;
    double widthTwips = 5295;
    double heightTwips = 3945;
    double widthPixels() const;
    static DisplayGeometry forPixels(int width, int height);
};

// The radio as the window sees it.
struct RadioView
{
    qint32 frequency = 0;
    qint32 split = 0;
    bool onReceiverA = true;
    qint32 cwPitch = 0;
    qint32 rttyOffset = 2125; // Hz
};

// The pitch value of a CW pitch set up in hertz (0: none set), so that its
// tone below is that pitch.
qint32 PitchValueOfHertz(qint32 hertz);
// The audio frequency of a CW signal, 300 + 3 x pitch Hz, in 32 bits so a
// large pitch value stays a sound number.
qint32 PitchTone(qint32 cwPitch);
// The carrier offset of a mode in 10-Hz units: the pitch tone in CW, the
// RTTY tone in RTTY, else 0.
qint32 CarrierOffset(const QString &mode, qint32 cwPitch, qint32 rttyOffset);

// The pitch marker's row (column on the amplitude picture); 0 removes it.
qint16 MarkerPosition(bool markerOn, const QString &mode, const QString &displayCode,
                      qint32 cwPitch, qint32 rttyOffset, const DisplayGeometry &g);

// The audio frequency at a height of the waterfall or across the
// amplitude picture.
qint32 AudioFrequencyFromY(float yTwips, const QString &mode, const DisplayGeometry &g);
qint32 AudioFrequencyFromX(float xTwips, const QString &mode, const DisplayGeometry &g);

// The cursor read-out in hertz relative to the main VFO; nothing on the
// oscilloscope.
std::optional<qint32> CursorReadout(const QString &displayCode, const QString &mode, bool reversed,
                                    float xTwips, float yTwips, const DisplayGeometry &g,
                                    const RadioView &r);

// --- Click-to-tune -------------------------------------------------------------

struct ClickTuneInput
{
    QString displayCode;
    QString mode;      // the window's view
    QString radioMode; // the radio's mode as reported
    bool reversed = false;
    bool splitShown = false;
    bool dualRx = false;
    bool tuneMainRequested = false;
    float x = 0, y = 0;
    DisplayGeometry geometry;
    RadioView radio;
};

enum class ClickTune {
    Nothing,
    Main,          // the main VFO, with a history step
    SplitFromMain, // the split frequency placed from the main receiver
    SubOnly,       // the sub VFO alone (frequency only)
    MainAsSplit,   // one receiver: the radio is tuned and the result kept as split
};

struct ClickTuneResult
{
    ClickTune action = ClickTune::Nothing;
    qint32 base = 0;
    qint32 target = 0;
    // The click took the main frequency's row, whether it tunes or not:
    // a "Tune Main" request is used up by it.
    bool mainRow = false;
};
ClickTuneResult TuneToClick(const ClickTuneInput &in);

// --- Frequency history ------------------------------------------------------------

// Undo steps of the main frequency: slots 1 up to the position - 1, at most
// nine kept; the oldest is dropped.
class FrequencyHistory
{
public:
    void push(qint32 frequency);
    // A click: the frequency before it and the one tuned to.
    void pushClick(qint32 before, qint32 after);
    // The entry below the position, the position moved down; nothing when empty.
    std::optional<qint32> undo();
    // The entry above the position; nothing above the last slot.
    std::optional<qint32> redo() const;
    bool empty() const { return m_position <= 1; }
    int position() const { return m_position; }
    qint32 slot(int index) const;
    void clear();

private:
    void dropOldest();

    std::array<qint32, 12> m_slots{};
    int m_position = 1;
};

// --- Split line -----------------------------------------------------------------

struct SplitLine
{
    enum Kind { Remove, Untouched, Draw } kind = Remove;
    qint16 red = 0, green = 0, blue = 0;
    qint16 position = 0;
};
SplitLine SplitMarkerOf(bool splitShown, bool splitOn, const QString &mode,
                        const QString &displayCode, const RadioView &r, const DisplayGeometry &g);

// The split offset in hertz as its read-out shows it.
QString SplitOffsetText(qint32 split, qint32 main);

// --- Spot labels -----------------------------------------------------------------

struct SpotWindow
{
    qint32 displayed = 0; // the frequency on display
    qint32 low = 0, high = 0;
    qint32 cwOffset = 0;
    bool drawn = false; // above 1 MHz: labels are drawn
};
SpotWindow SpotQueryWindow(const QString &mode, const RadioView &r);

// One stored spot as the labels read it; absent fields read as empty.
struct SpectrumSpot
{
    qint32 frequency = 0;
    QString dx, dxcc, webtime, note, folder;
    qint32 foreColor = 0, color = 0;
};

struct SpotLabel
{
    QString name; // the description the tool tip shows
    int top = 0;
    QString text;
    QString attributes;
};

// Fraction of the canvas height at which a spot stands.
double SpotRowFraction(const QString &mode, bool reversed, const SpotWindow &w, qint32 frequency,
                       qint32 rttyOffset);
// The call, entity, time and note of a spotted station; the trimmed note
// for entries whose call holds no digit (band edges).
QString SpotDescription(const SpectrumSpot &s);
QString SpotLabelAttributes(qint32 foreColor, qint32 backColor);
// The labels of spots in a query window on a canvas of that height.
QList<SpotLabel> SpotLabels(const QList<SpectrumSpot> &spots, const QString &mode, bool reversed,
                            const SpotWindow &w, qint32 rttyOffset, double canvasHeightTwips,
                            const std::function<bool(const QString &folder)> &folderShown);

// The call a label's name starts with; empty when it holds no blank.
QString CallOfLabel(const QString &name);

// --- Commands ---------------------------------------------------------------

// The divisor handed to the audio control for a slider position; positions
// above 10 act as 10, negative ones as 0.
double GainValue(int position);
int GainPosition(int position);

// The popup band of a mode text.
QString PopupBandOfMode(const QString &mode);
// Popup items a radio without EDSP cannot use.
bool NeedsEdsp(const QString &toolName);
// The tool a letter key runs ("wa" for L); empty for other keys.
QString ToolOfLetterKey(int keyCode);

// The reported frequency as shown: moved up by the RTTY tone in the RTTY mode
// on an RTTY band segment, or while a digital-mode window is open.
qint32 ShownRadioFrequency(qint32 reported, const QString &mode, const QString &rttyMode,
                           const QString &bandPlanMode, qint16 digitalWindow, qint32 rttyOffset);

// More than half a second since the last tick (both in tenths of a second):
// the program stalled and the audio control is reset.
bool StallResetDue(double nowTenths, qint32 resetCounter);

// --- Placement -------------------------------------------------------------------

struct Placement
{
    qint32 left = 0, top = 0, width = 0, height = 0; // twips
};
// A stored placement value; text that is no number, or a number no 32-bit
// whole number holds, reads as 0 (the default).
qint32 StoredTwips(const QString &text);
// The stored values with 0 replaced by the defaults.
Placement SpectrumPlacement(const Placement &stored, qint32 mainHeight, qint32 mainWidth,
                            qint32 captionCorrection);

} // namespace velorin::modes::analyzer
