#pragma once

#include <QString>
#include <optional>
#include <span>

namespace tavrix::cat {

// How a radio takes CW text by command, keying it with its own keyer.
enum class CatCWStyle {
    None,
    KeyText,         // "KY" commands, paced by the poll
    PaddedKeyText,   // the same with the text padded to 24 positions
    KeyTextBuffered, // "KY" commands paced by the radio's buffer answer
};

// The sideband a radio's CW is on, as the clients read it ("Y", "N", "S").
enum class CwSideband : char { Upper = 'Y', Lower = 'N', Either = 'S' };

// The makers of the clients' model menu, 1..12.
inline constexpr int MenuMakerCount = 12;

// Where a model stands in the clients' model menu: its maker (1..12) and its
// place in that maker's list (1..); maker 0 for a model the menu leaves out.
struct MenuPlace
{
    int maker = 0;
    int place = 0;
};

// What the server knows of one rig model: its name, the port settings it
// uses out of the box, its protocol family, what the clients read of it and
// where it departs from the rest of its family. A field an entry leaves out
// keeps its default: what most models have.
struct RigCaps
{
    // The model text: shown in the clients' lists, the key of the lookups.
    const char *model = "";
    MenuPlace menu;
    int baudRate = 0;
    int stopBits = 0;
    char parity = 'N';
    int dataBits = 8;
    // The protocol family (1..28) whose commands drive the model.
    int family = 0;

    // Read by the clients.
    bool fixedCwPitch = false; // no CW pitch setting is offered
    bool edsp = false;         // the spectrum window offers the EDSP filters
    // Keying and PTT on the rig port's own DTR or RTS switch that line.
    bool portLinesFree = false;
    bool dualReceive = false;
    // Either of these offers the advanced port and radio settings.
    bool advancedPortSettings = true;
    bool advancedRadioSettings = false;
    bool copiesVfo = false; // the A-to-B and B-to-A copy tools
    // Signal-level polling; one model holds no value here.
    std::optional<bool> signalMeter = true;
    CwSideband cwSideband = CwSideband::Upper;

    // CW text the radio keys itself.
    CatCWStyle cwByCommand = CatCWStyle::None;
    // The suite's own radio: its CW always goes to it as text.
    bool cwOnlyByCat = false;
    // SmartSDR: a frequency set from the transmit slice only replaces the
    // main one.
    bool followsTransmitSlice = false;

    // Yaesu text commands.
    bool transmitVfoByFt0Ft1 = false; // FT0/FT1 pick the transmit VFO, not FT2/FT3
    bool nineDigitFrequency = false;  // nine digits of Hz below 100 MHz too
    bool dualWatchByFr4 = false;      // dual watch is FR4, not FR2
    bool splitKeepsVfoA = false;      // split without dual watch ends on FT3
    bool dualSplitOnFt3 = false;      // split with dual watch transmits by FT3
    bool splitByFtAlone = false;      // split on and off by FT only, no FR

    // Kenwood and Elecraft text commands.
    bool keepsAutoInformation = false; // the start-up sends no AI0
    bool modePerVfo = false;           // OM0/OM1 for each VFO; CW as asked
    bool pitchByPT = false;            // the CW pitch is asked with PT
    bool plainSignalQuery = false;     // "SM;" with its three-digit answer
    // The busy flag goes to the trace as the S-meter is asked.
    bool tracesBusyOnSignalQuery = false;
    // The K3 and the radios that answer like it: buffered CW, the CW pitch
    // and decoded CW asked for, CW as asked, a patient poll.
    bool elecraftK3 = false;
    // The K3's own extensions: "K31;", the sub receiver's "MD$" and the
    // transmit test "TQ;".
    bool k3Extensions = false;
    // The K3's sub receiver: dual receive by SB, copy A to B by its mode.
    bool subReceiver = false;

    // Icom CI-V.
    bool ic820ModeBytes = false;    // the IC-820's own mode bytes
    bool modeWithoutFilter = false; // no filter byte with the mode; no filter commands
    bool pollsSplitState = false;   // the poll asks the split state after the mode
    bool hardwareHandshake = false; // the Ten-Tec among the older CI-V radios

    // Yaesu five-byte commands.
    bool ft990Identity = false;  // the status flags name it with 09
    bool noCatSplit = false;     // no VFO B and no split command
    bool fiveByteStatus = false; // five bytes of status flags, not six
};

// A menu model without a catalogue row of its own.
struct MenuOnlyModel
{
    const char *model;
    MenuPlace menu;
};

// The catalogue's models, rows 1..RigModelCount.
inline constexpr int RigModelCount = 64;

// The entry of a catalogue row; the empty entry for row 0 or outside.
const RigCaps &rigCapsAt(int row);
// The entry whose model text is `model` exactly; the empty entry otherwise.
const RigCaps &rigCapsOfModel(const QString &model);
// No rig chosen: no model, nothing particular, no signal-meter value.
const RigCaps &noRigCaps();
// The menu models the catalogue has no row for.
std::span<const MenuOnlyModel> menuOnlyModels();

} // namespace tavrix::cat
