/*
 * Holds the catalogue of rig models as a constant table and answers lookups into it by row number
 * or by exact model text. Row numbers are positions counted from 1, so a row put in the middle
 * renumbers the ones behind it. A second table lists menu models that have no row, and a
 * compile-time check reads both tables together to prove that the menu places of each maker run
 * without gaps or duplicates. A lookup that finds nothing hands out one shared empty entry instead
 * of a null, so callers can read its fields without a test. The references and the span stay valid
 * for the whole program.
 */
#include "rigserver/cat/rigcaps.h"

namespace tavrix::cat {

namespace {

// clang-format off
// Parity "N" and eight data bits for every model.
constexpr RigCaps kModels[RigModelCount] = {
    {.model = "FT1000mp", .menu = {1, 16}, .baudRate = 4800, .stopBits = 2, .family = 1,
     .edsp = true, .portLinesFree = true, .dualReceive = true, .copiesVfo = true},
    {.model = "FT1000D", .menu = {1, 18}, .baudRate = 4800, .stopBits = 2, .family = 2,
     .portLinesFree = true, .dualReceive = true, .copiesVfo = true},
    {.model = "FT1000", .menu = {1, 14}, .baudRate = 4800, .stopBits = 2, .family = 2,
     .portLinesFree = true, .dualReceive = true, .copiesVfo = true},
    {.model = "FT1000 ROM 1-5", .menu = {1, 15}, .baudRate = 4800, .stopBits = 2, .family = 3,
     .portLinesFree = true, .dualReceive = true, .advancedPortSettings = false, .copiesVfo = true},
    {.model = "FT990 ROM 1.3+", .menu = {1, 12}, .baudRate = 4800, .stopBits = 2, .family = 2,
     .portLinesFree = true, .copiesVfo = true, .ft990Identity = true},
    {.model = "FT-Generic", .menu = {1, 23}, .baudRate = 4800, .stopBits = 2, .family = 2,
     .portLinesFree = true, .copiesVfo = true},
    {.model = "FT747GX", .menu = {1, 4}, .baudRate = 4800, .stopBits = 2, .family = 4,
     .portLinesFree = true, .copiesVfo = true},
    {.model = "FT757GX, II", .menu = {1, 5}, .baudRate = 4800, .stopBits = 2, .family = 5,
     .portLinesFree = true, .copiesVfo = true},
    {.model = "TS-870", .menu = {2, 6}, .baudRate = 9600, .stopBits = 1, .family = 6,
     .copiesVfo = true, .cwByCommand = CatCWStyle::KeyText, .tracesBusyOnSignalQuery = true},
    {.model = "Icom Generic", .baudRate = 1200, .stopBits = 1, .family = 7, .portLinesFree = true,
     .advancedRadioSettings = true, .cwSideband = CwSideband::Lower},
    {.model = "K2", .menu = {4, 1}, .baudRate = 4800, .stopBits = 2, .family = 8, .copiesVfo = true,
     .cwSideband = CwSideband::Either, .cwByCommand = CatCWStyle::KeyText,
     .tracesBusyOnSignalQuery = true},
    {.model = "TS-850/950", .menu = {2, 5}, .baudRate = 4800, .stopBits = 2, .family = 6,
     .copiesVfo = true, .cwByCommand = CatCWStyle::KeyText, .tracesBusyOnSignalQuery = true},
    {.model = "TS-2000", .menu = {2, 8}, .baudRate = 9600, .stopBits = 2, .family = 9,
     .copiesVfo = true, .cwByCommand = CatCWStyle::KeyText, .pitchByPT = true},
    {.model = "Kenwood Generic", .menu = {2, 9}, .baudRate = 4800, .stopBits = 2, .family = 9,
     .copiesVfo = true, .signalMeter = false, .cwByCommand = CatCWStyle::KeyText,
     .keepsAutoInformation = true},
    {.model = "IC775", .menu = {3, 26}, .baudRate = 9600, .stopBits = 1, .family = 10,
     .portLinesFree = true, .advancedRadioSettings = true},
    {.model = "KWM380", .menu = {5, 1}, .baudRate = 9600, .stopBits = 1, .family = 11,
     .portLinesFree = true, .advancedRadioSettings = true},
    {.model = "FT1000mp Mark V", .menu = {1, 17}, .baudRate = 4800, .stopBits = 2, .family = 1,
     .edsp = true, .portLinesFree = true, .dualReceive = true, .copiesVfo = true},
    {.model = "IC756PRO, II, III", .menu = {3, 23}, .baudRate = 9600, .stopBits = 1, .family = 10,
     .portLinesFree = true, .dualReceive = true, .advancedRadioSettings = true,
     .cwSideband = CwSideband::Lower},
    {.model = "IC761", .menu = {3, 24}, .baudRate = 1200, .stopBits = 1, .family = 12,
     .portLinesFree = true, .advancedRadioSettings = true, .signalMeter = false,
     .cwSideband = CwSideband::Lower},
    {.model = "FT847", .menu = {1, 8}, .baudRate = 4800, .stopBits = 2, .family = 13,
     .portLinesFree = true, .noCatSplit = true},
    {.model = "TS-440s", .menu = {2, 1}, .baudRate = 4800, .stopBits = 2, .family = 14,
     .copiesVfo = true, .signalMeter = false},
    {.model = "FT100D", .menu = {1, 1}, .baudRate = 4800, .stopBits = 2, .family = 15,
     .portLinesFree = true},
    {.model = "IC781", .menu = {3, 27}, .baudRate = 1200, .stopBits = 1, .family = 16,
     .portLinesFree = true, .advancedRadioSettings = true, .signalMeter = false,
     .cwSideband = CwSideband::Lower},
    {.model = "IC820", .menu = {3, 28}, .baudRate = 1200, .stopBits = 1, .family = 12,
     .portLinesFree = true, .advancedRadioSettings = true, .signalMeter = false,
     .cwSideband = CwSideband::Lower, .ic820ModeBytes = true},
    {.model = "FT920", .menu = {1, 10}, .baudRate = 4800, .stopBits = 2, .family = 17,
     .portLinesFree = true},
    {.model = "IC751", .baudRate = 1200, .stopBits = 1, .family = 12, .portLinesFree = true,
     .advancedRadioSettings = true, .signalMeter = false, .cwSideband = CwSideband::Lower},
    {.model = "Pegasus", .menu = {6, 1}, .baudRate = 1200, .stopBits = 1, .family = 18,
     .portLinesFree = true, .advancedRadioSettings = true, .cwSideband = CwSideband::Lower},
    {.model = "FT900", .menu = {1, 9}, .baudRate = 4800, .stopBits = 2, .family = 19,
     .portLinesFree = true},
    {.model = "IC746PRO", .menu = {3, 20}, .baudRate = 9600, .stopBits = 1, .family = 10,
     .portLinesFree = true, .advancedRadioSettings = true, .cwSideband = CwSideband::Lower},
    {.model = "IC718", .menu = {3, 11}, .baudRate = 4800, .stopBits = 1, .family = 7,
     .portLinesFree = true, .advancedRadioSettings = true, .cwSideband = CwSideband::Lower},
    {.model = "FT817/57/97", .menu = {1, 6}, .baudRate = 4800, .stopBits = 2, .family = 13,
     .portLinesFree = true},
    {.model = "DX-77", .menu = {7, 1}, .baudRate = 9600, .stopBits = 2, .family = 20,
     .portLinesFree = true},
    {.model = "IC7800", .menu = {3, 40}, .baudRate = 9600, .stopBits = 1, .family = 10,
     .portLinesFree = true, .dualReceive = true, .advancedRadioSettings = true,
     .cwSideband = CwSideband::Lower, .modeWithoutFilter = true, .pollsSplitState = true},
    {.model = "FT840", .menu = {1, 7}, .baudRate = 4800, .stopBits = 2, .family = 19,
     .portLinesFree = true, .fiveByteStatus = true},
    {.model = "FT2000", .menu = {1, 19}, .baudRate = 4800, .stopBits = 1, .family = 21,
     .edsp = true, .portLinesFree = true, .dualReceive = true, .copiesVfo = true},
    {.model = "TS-570", .menu = {2, 3}, .baudRate = 9600, .stopBits = 1, .family = 22,
     .copiesVfo = true, .tracesBusyOnSignalQuery = true},
    {.model = "FTdx9000", .menu = {1, 22}, .baudRate = 4800, .stopBits = 1, .family = 21,
     .edsp = true, .dualReceive = true, .copiesVfo = true, .cwSideband = CwSideband::Lower,
     .transmitVfoByFt0Ft1 = true},
    {.model = "Orion", .menu = {6, 2}, .baudRate = 57600, .stopBits = 1, .family = 23,
     .dualReceive = true, .cwSideband = CwSideband::Lower},
    // The one model without a signal-meter value.
    {.model = "Ham Radio Deluxe", .menu = {8, 1}, .baudRate = 57600, .stopBits = 1, .family = 24,
     .portLinesFree = true, .signalMeter = std::nullopt, .cwSideband = CwSideband::Lower},
    {.model = "IC7000", .menu = {3, 34}, .baudRate = 9600, .stopBits = 1, .family = 7,
     .portLinesFree = true, .advancedRadioSettings = true, .cwSideband = CwSideband::Lower},
    {.model = "PowerSDR", .menu = {9, 1}, .baudRate = 9600, .stopBits = 2, .family = 25,
     .portLinesFree = true, .dualReceive = true, .copiesVfo = true},
    {.model = "Omni VI+", .menu = {6, 3}, .baudRate = 19200, .stopBits = 1, .family = 12,
     .cwSideband = CwSideband::Lower, .hardwareHandshake = true},
    {.model = "FT950", .menu = {1, 11}, .baudRate = 4800, .stopBits = 1, .family = 21, .edsp = true,
     .portLinesFree = true, .copiesVfo = true, .dualWatchByFr4 = true, .splitKeepsVfoA = true},
    {.model = "IC7700", .menu = {3, 39}, .baudRate = 9600, .stopBits = 1, .family = 7,
     .portLinesFree = true, .advancedRadioSettings = true, .cwSideband = CwSideband::Lower,
     .modeWithoutFilter = true, .pollsSplitState = true},
    {.model = "K3 Dual Rx", .menu = {4, 3}, .baudRate = 38400, .stopBits = 1, .family = 8,
     .portLinesFree = true, .dualReceive = true, .copiesVfo = true,
     .cwSideband = CwSideband::Either, .cwByCommand = CatCWStyle::KeyTextBuffered,
     .tracesBusyOnSignalQuery = true, .elecraftK3 = true, .k3Extensions = true,
     .subReceiver = true},
    {.model = "FT450", .menu = {1, 2}, .baudRate = 4800, .stopBits = 1, .family = 21, .edsp = true,
     .portLinesFree = true, .copiesVfo = true, .transmitVfoByFt0Ft1 = true, .splitByFtAlone = true},
    {.model = "IC7600", .menu = {3, 38}, .baudRate = 9600, .stopBits = 1, .family = 10,
     .portLinesFree = true, .dualReceive = true, .advancedRadioSettings = true,
     .cwSideband = CwSideband::Lower, .pollsSplitState = true},
    {.model = "IC7200", .menu = {3, 35}, .baudRate = 9600, .stopBits = 1, .family = 7,
     .portLinesFree = true, .advancedRadioSettings = true, .cwSideband = CwSideband::Lower},
    {.model = "TS-480", .menu = {2, 2}, .baudRate = 9600, .stopBits = 2, .family = 9,
     .copiesVfo = true, .cwByCommand = CatCWStyle::KeyText, .pitchByPT = true},
    {.model = "Omni VII", .menu = {6, 4}, .baudRate = 57600, .stopBits = 1, .family = 26,
     .copiesVfo = true},
    {.model = "FTdx5000", .menu = {1, 21}, .baudRate = 4800, .stopBits = 1, .family = 21,
     .dualReceive = true, .copiesVfo = true, .cwSideband = CwSideband::Lower,
     .splitKeepsVfoA = true, .dualSplitOnFt3 = true},
    {.model = "TS-590S", .menu = {2, 4}, .baudRate = 9600, .stopBits = 2, .family = 9,
     .copiesVfo = true, .cwByCommand = CatCWStyle::PaddedKeyText},
    {.model = "IC7410", .menu = {3, 37}, .baudRate = 9600, .stopBits = 1, .family = 10,
     .portLinesFree = true, .dualReceive = true, .advancedRadioSettings = true,
     .cwSideband = CwSideband::Lower},
    {.model = "K3/KX3", .menu = {4, 2}, .baudRate = 38400, .stopBits = 1, .family = 8,
     .portLinesFree = true, .copiesVfo = true, .cwSideband = CwSideband::Either,
     .cwByCommand = CatCWStyle::KeyTextBuffered, .tracesBusyOnSignalQuery = true,
     .elecraftK3 = true, .k3Extensions = true},
    {.model = "IC9100", .menu = {3, 41}, .baudRate = 9600, .stopBits = 1, .family = 10,
     .portLinesFree = true, .dualReceive = true, .advancedRadioSettings = true,
     .cwSideband = CwSideband::Lower},
    {.model = "K3", .baudRate = 38400, .stopBits = 1, .family = 8, .portLinesFree = true,
     .copiesVfo = true, .cwSideband = CwSideband::Either,
     .cwByCommand = CatCWStyle::KeyTextBuffered, .tracesBusyOnSignalQuery = true,
     .elecraftK3 = true, .k3Extensions = true},
    {.model = "Velorin VP", .menu = {11, 1}, .baudRate = 38400, .stopBits = 1, .family = 8,
     .portLinesFree = true, .copiesVfo = true, .cwSideband = CwSideband::Either,
     .cwByCommand = CatCWStyle::KeyTextBuffered, .cwOnlyByCat = true,
     .tracesBusyOnSignalQuery = true, .elecraftK3 = true},
    {.model = "SmartSDR", .menu = {9, 2}, .baudRate = 4800, .stopBits = 2, .family = 9,
     .copiesVfo = true, .cwSideband = CwSideband::Either, .cwByCommand = CatCWStyle::KeyText,
     .followsTransmitSlice = true, .plainSignalQuery = true},
    {.model = "DX-SR8", .menu = {7, 2}, .baudRate = 9600, .stopBits = 2, .family = 27,
     .portLinesFree = true},
    {.model = "FT991", .menu = {1, 13}, .baudRate = 38400, .stopBits = 1, .family = 21,
     .edsp = true, .portLinesFree = true, .dualReceive = true, .copiesVfo = true,
     .nineDigitFrequency = true},
    {.model = "TS-990", .menu = {2, 7}, .baudRate = 9600, .stopBits = 2, .family = 9,
     .copiesVfo = true, .cwByCommand = CatCWStyle::KeyText, .modePerVfo = true},
    {.model = "fldigi", .menu = {12, 1}, .baudRate = 9600, .stopBits = 2, .family = 28,
     .copiesVfo = true},
    {.model = "IC7300", .menu = {3, 36}, .baudRate = 9600, .stopBits = 1, .family = 7,
     .portLinesFree = true, .advancedRadioSettings = true, .cwSideband = CwSideband::Lower},
    {.model = "FTdx1200", .menu = {1, 20}, .baudRate = 4800, .stopBits = 1, .family = 21,
     .dualReceive = true, .copiesVfo = true, .cwSideband = CwSideband::Lower},
};
// clang-format on

// The menu's models without a row of their own: the Icom ones are driven by
// the generic Icom row, the others by none.
constexpr MenuOnlyModel kMenuOnlyModels[] = {
    {"FT480", {1, 3}},       {"IC271", {3, 1}},      {"IC275", {3, 2}},   {"IC375", {3, 3}},
    {"IC471", {3, 4}},       {"IC475", {3, 5}},      {"IC575", {3, 6}},   {"IC706", {3, 7}},
    {"IC706MKII", {3, 8}},   {"IC706MKIIg", {3, 9}}, {"IC707", {3, 10}},  {"IC725", {3, 12}},
    {"IC726", {3, 13}},      {"IC729", {3, 14}},     {"IC735", {3, 15}},  {"IC736", {3, 16}},
    {"IC737", {3, 17}},      {"IC738", {3, 18}},     {"IC746", {3, 19}},  {"IC751A", {3, 21}},
    {"IC756", {3, 22}},      {"IC765", {3, 25}},     {"IC821", {3, 29}},  {"IC910", {3, 30}},
    {"IC970", {3, 31}},      {"IC1271", {3, 32}},    {"IC1275", {3, 33}}, {"Omni-Rig 1", {10, 1}},
    {"Omni-Rig 2", {10, 2}},
};

// Maker and place must be both zero or both set: {0, 0} marks a model left out of the menu, while
// {3, 0} and {0, 4} fail. The upper end of a place is not tested here, since it depends on how
// many models the maker has, and a negative place passes too; the count in MenuPlacesComplete
// catches both.
constexpr bool PlaceInRange(MenuPlace menu)
{
    return menu.maker >= 0 && menu.maker <= MenuMakerCount &&
           (menu.maker == 0) == (menu.place == 0);
}

// Each maker's menu places are 1..n, every one taken by one model.
constexpr bool MenuPlacesComplete()
{
    // Every catalogue row must pass, those with maker 0 included: the generic Icom row, IC751 and
    // K3 carry no menu place and are accepted as such.
    for (const RigCaps &caps : kModels)
        if (!PlaceInRange(caps.menu))
            return false;
    // A menu-only entry exists for its menu place alone, so maker 0, which a catalogue row may
    // have, is refused here.
    for (const MenuOnlyModel &only : kMenuOnlyModels)
        if (only.menu.maker == 0 || !PlaceInRange(only.menu))
            return false;
    // Each maker is checked on its own, as places start again at 1 for each. A maker without
    // models would count 0 and pass, since the place loop then never runs.
    for (int maker = 1; maker <= MenuMakerCount; ++maker) {
        // Catalogue rows and menu-only models share one numbering, so both are counted. Maker 9
        // has PowerSDR and SmartSDR, which gives 2; maker 10 gets its 2 from the menu-only table
        // alone. Each comparison adds 0 or 1.
        int count = 0;
        for (const RigCaps &caps : kModels)
            count += caps.menu.maker == maker;
        for (const MenuOnlyModel &only : kMenuOnlyModels)
            count += only.menu.maker == maker;
        // With n models, places 1..n must each be taken. That also rules out a place beyond n or
        // below 1: such a model is in the count but fills none of the n places, so one of them
        // stays empty. Maker 1 shows the mix: place 3 is FT480 from the menu-only table, between
        // FT450 at 2 and FT747GX at 4.
        for (int place = 1; place <= count; ++place) {
            int taken = 0;
            for (const RigCaps &caps : kModels)
                taken += caps.menu.maker == maker && caps.menu.place == place;
            for (const MenuOnlyModel &only : kMenuOnlyModels)
                taken += only.menu.maker == maker && only.menu.place == place;
            // 0 is a gap in the list, and 2 or more are models claiming the same place; either
            // fails.
            if (taken != 1)
                return false;
        }
    }
    return true;
}
// Evaluated by the compiler, so a wrong menu place stops the build and costs nothing at run time.
// A model added to a maker's list takes the next place number, and removing one means closing the
// gap. The check does not look at model texts, baud rates or families.
static_assert(MenuPlacesComplete());

// The entry for no rig. Fields not named here keep the defaults of RigCaps, so the model text is
// empty and family and baud rate are 0. The two named ones differ from the defaults: without them
// the empty entry would offer the advanced port settings and claim a signal meter. An empty
// signalMeter is neither true nor false, so a test such as signalMeter == false does not match it.
constexpr RigCaps kNoRig{.advancedPortSettings = false, .signalMeter = std::nullopt};

} // namespace

// Turns the 1-based row into the 0-based table index: row 1 is kModels[0], FT1000mp, and row 64 is
// kModels[63], FTdx1200. Row 0, negative rows and 65 upward yield the empty entry, so the index
// never leaves the table.
const RigCaps &rigCapsAt(int row)
{
    return row >= 1 && row <= RigModelCount ? kModels[row - 1] : kNoRig;
}

// Walks the table and returns the first row whose text matches, case and punctuation included, so
// "K3" does not find "K3/KX3" or "K3 Dual Rx". Were two rows to carry the same text, the later one
// could be reached by rigCapsAt only. Menu-only names such as "IC706" are not looked at and end in
// the empty entry, as does an empty text, which no row has.
const RigCaps &rigCapsOfModel(const QString &model)
{
    for (const RigCaps &caps : kModels)
        if (model == QLatin1String(caps.model))
            return caps;
    return kNoRig;
}

// The same object that the two lookups fall back to, so code without a rig reads the fields in the
// same way as code that has one.
const RigCaps &noRigCaps()
{
    return kNoRig;
}

// A view of the static table, not a copy; it covers the names that rigCapsOfModel does not find.
std::span<const MenuOnlyModel> menuOnlyModels()
{
    return kMenuOnlyModels;
}

} // namespace tavrix::cat
