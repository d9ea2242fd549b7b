#include "rigserver/cat/rigcaps.h"

namespace tavrix::cat {

namespace {

// clang-format off
// Parity "N" and eight data bits for every model.
constexpr RigCaps kModels[RigModelCount] = {
    {.model = "FT1000mp", .baudRate = 4800, .stopBits = 2, .family = 1, .edsp = true,
     .portLinesFree = true, .dualReceive = true, .copiesVfo = true},
    {.model = "FT1000D", .baudRate = 4800, .stopBits = 2, .family = 2, .portLinesFree = true,
     .dualReceive = true, .copiesVfo = true},
    {.model = "FT1000", .baudRate = 4800, .stopBits = 2, .family = 2, .portLinesFree = true,
     .dualReceive = true, .copiesVfo = true},
    {.model = "FT1000 ROM 1-5", .baudRate = 4800, .stopBits = 2, .family = 3, .portLinesFree = true,
     .dualReceive = true, .advancedPortSettings = false, .copiesVfo = true},
    {.model = "FT990 ROM 1.3+", .baudRate = 4800, .stopBits = 2, .family = 2, .portLinesFree = true,
     .copiesVfo = true, .ft990Identity = true},
    {.model = "FT-Generic", .baudRate = 4800, .stopBits = 2, .family = 2, .portLinesFree = true,
     .copiesVfo = true},
    {.model = "FT747GX", .baudRate = 4800, .stopBits = 2, .family = 4, .portLinesFree = true,
     .copiesVfo = true},
    {.model = "FT757GX, II", .baudRate = 4800, .stopBits = 2, .family = 5, .portLinesFree = true,
     .copiesVfo = true},
    {.model = "TS-870", .baudRate = 9600, .stopBits = 1, .family = 6, .copiesVfo = true,
     .cwByCommand = CatCWStyle::KeyText},
    {.model = "Icom Generic", .baudRate = 1200, .stopBits = 1, .family = 7, .portLinesFree = true,
     .advancedRadioSettings = true, .cwSideband = CwSideband::Lower},
    {.model = "K2", .baudRate = 4800, .stopBits = 2, .family = 8, .copiesVfo = true,
     .cwSideband = CwSideband::Either, .cwByCommand = CatCWStyle::KeyText},
    {.model = "TS-850/950", .baudRate = 4800, .stopBits = 2, .family = 6, .copiesVfo = true,
     .cwByCommand = CatCWStyle::KeyText},
    {.model = "TS-2000", .baudRate = 9600, .stopBits = 2, .family = 9, .copiesVfo = true,
     .cwByCommand = CatCWStyle::KeyText, .pitchByPT = true},
    {.model = "Kenwood Generic", .baudRate = 4800, .stopBits = 2, .family = 9, .copiesVfo = true,
     .signalMeter = false, .cwByCommand = CatCWStyle::KeyText, .keepsAutoInformation = true},
    {.model = "IC775", .baudRate = 9600, .stopBits = 1, .family = 10, .portLinesFree = true,
     .advancedRadioSettings = true},
    {.model = "KWM380", .baudRate = 9600, .stopBits = 1, .family = 11, .portLinesFree = true,
     .advancedRadioSettings = true},
    {.model = "FT1000mp Mark V", .baudRate = 4800, .stopBits = 2, .family = 1, .edsp = true,
     .portLinesFree = true, .dualReceive = true, .copiesVfo = true},
    {.model = "IC756PRO, II, III", .baudRate = 9600, .stopBits = 1, .family = 10,
     .portLinesFree = true, .dualReceive = true, .advancedRadioSettings = true,
     .cwSideband = CwSideband::Lower},
    {.model = "IC761", .baudRate = 1200, .stopBits = 1, .family = 12, .portLinesFree = true,
     .advancedRadioSettings = true, .signalMeter = false, .cwSideband = CwSideband::Lower},
    {.model = "FT847", .baudRate = 4800, .stopBits = 2, .family = 13, .portLinesFree = true,
     .noCatSplit = true},
    {.model = "TS-440s", .baudRate = 4800, .stopBits = 2, .family = 14, .copiesVfo = true,
     .signalMeter = false},
    {.model = "FT100D", .baudRate = 4800, .stopBits = 2, .family = 15, .portLinesFree = true},
    {.model = "IC781", .baudRate = 1200, .stopBits = 1, .family = 16, .portLinesFree = true,
     .advancedRadioSettings = true, .signalMeter = false, .cwSideband = CwSideband::Lower},
    {.model = "IC820", .baudRate = 1200, .stopBits = 1, .family = 12, .portLinesFree = true,
     .advancedRadioSettings = true, .signalMeter = false, .cwSideband = CwSideband::Lower,
     .ic820ModeBytes = true},
    {.model = "FT920", .baudRate = 4800, .stopBits = 2, .family = 17, .portLinesFree = true},
    {.model = "IC751", .baudRate = 1200, .stopBits = 1, .family = 12, .portLinesFree = true,
     .advancedRadioSettings = true, .signalMeter = false, .cwSideband = CwSideband::Lower},
    {.model = "Pegasus", .baudRate = 1200, .stopBits = 1, .family = 18, .portLinesFree = true,
     .advancedRadioSettings = true, .cwSideband = CwSideband::Lower},
    {.model = "FT900", .baudRate = 4800, .stopBits = 2, .family = 19, .portLinesFree = true},
    {.model = "IC746PRO", .baudRate = 9600, .stopBits = 1, .family = 10, .portLinesFree = true,
     .advancedRadioSettings = true, .cwSideband = CwSideband::Lower},
    {.model = "IC718", .baudRate = 4800, .stopBits = 1, .family = 7, .portLinesFree = true,
     .advancedRadioSettings = true, .cwSideband = CwSideband::Lower},
    {.model = "FT817/57/97", .baudRate = 4800, .stopBits = 2, .family = 13, .portLinesFree = true},
    {.model = "DX-77", .baudRate = 9600, .stopBits = 2, .family = 20, .portLinesFree = true},
    {.model = "IC7800", .baudRate = 9600, .stopBits = 1, .family = 10, .portLinesFree = true,
     .dualReceive = true, .advancedRadioSettings = true, .cwSideband = CwSideband::Lower,
     .modeWithoutFilter = true, .pollsSplitState = true},
    {.model = "FT840", .baudRate = 4800, .stopBits = 2, .family = 19, .portLinesFree = true,
     .fiveByteStatus = true},
    {.model = "FT2000", .baudRate = 4800, .stopBits = 1, .family = 21, .edsp = true,
     .portLinesFree = true, .dualReceive = true, .copiesVfo = true},
    {.model = "TS-570", .baudRate = 9600, .stopBits = 1, .family = 22, .copiesVfo = true},
    {.model = "FTdx9000", .baudRate = 4800, .stopBits = 1, .family = 21, .edsp = true,
     .dualReceive = true, .copiesVfo = true, .cwSideband = CwSideband::Lower,
     .transmitVfoByFt0Ft1 = true},
    {.model = "Orion", .baudRate = 57600, .stopBits = 1, .family = 23, .dualReceive = true,
     .cwSideband = CwSideband::Lower},
    // The one model without a signal-meter value.
    {.model = "Ham Radio Deluxe", .baudRate = 57600, .stopBits = 1, .family = 24,
     .portLinesFree = true, .signalMeter = std::nullopt, .cwSideband = CwSideband::Lower},
    {.model = "IC7000", .baudRate = 9600, .stopBits = 1, .family = 7, .portLinesFree = true,
     .advancedRadioSettings = true, .cwSideband = CwSideband::Lower},
    {.model = "PowerSDR", .baudRate = 9600, .stopBits = 2, .family = 25, .portLinesFree = true,
     .dualReceive = true, .copiesVfo = true},
    {.model = "Omni VI+", .baudRate = 19200, .stopBits = 1, .family = 12,
     .cwSideband = CwSideband::Lower, .hardwareHandshake = true},
    {.model = "FT950", .baudRate = 4800, .stopBits = 1, .family = 21, .edsp = true,
     .portLinesFree = true, .copiesVfo = true, .dualWatchByFr4 = true, .splitKeepsVfoA = true},
    {.model = "IC7700", .baudRate = 9600, .stopBits = 1, .family = 7, .portLinesFree = true,
     .advancedRadioSettings = true, .cwSideband = CwSideband::Lower, .modeWithoutFilter = true,
     .pollsSplitState = true},
    {.model = "K3 Dual Rx", .baudRate = 38400, .stopBits = 1, .family = 8, .portLinesFree = true,
     .dualReceive = true, .copiesVfo = true, .cwSideband = CwSideband::Either,
     .cwByCommand = CatCWStyle::KeyTextBuffered, .elecraftK3 = true, .k3Extensions = true,
     .subReceiver = true},
    {.model = "FT450", .baudRate = 4800, .stopBits = 1, .family = 21, .edsp = true,
     .portLinesFree = true, .copiesVfo = true, .transmitVfoByFt0Ft1 = true, .splitByFtAlone = true},
    {.model = "IC7600", .baudRate = 9600, .stopBits = 1, .family = 10, .portLinesFree = true,
     .dualReceive = true, .advancedRadioSettings = true, .cwSideband = CwSideband::Lower,
     .pollsSplitState = true},
    {.model = "IC7200", .baudRate = 9600, .stopBits = 1, .family = 7, .portLinesFree = true,
     .advancedRadioSettings = true, .cwSideband = CwSideband::Lower},
    {.model = "TS-480", .baudRate = 9600, .stopBits = 2, .family = 9, .copiesVfo = true,
     .cwByCommand = CatCWStyle::KeyText, .pitchByPT = true},
    {.model = "Omni VII", .baudRate = 57600, .stopBits = 1, .family = 26, .copiesVfo = true},
    {.model = "FTdx5000", .baudRate = 4800, .stopBits = 1, .family = 21, .dualReceive = true,
     .copiesVfo = true, .cwSideband = CwSideband::Lower, .splitKeepsVfoA = true,
     .dualSplitOnFt3 = true},
    {.model = "TS-590S", .baudRate = 9600, .stopBits = 2, .family = 9, .copiesVfo = true,
     .cwByCommand = CatCWStyle::PaddedKeyText},
    {.model = "IC7410", .baudRate = 9600, .stopBits = 1, .family = 10, .portLinesFree = true,
     .dualReceive = true, .advancedRadioSettings = true, .cwSideband = CwSideband::Lower},
    {.model = "K3/KX3", .baudRate = 38400, .stopBits = 1, .family = 8, .portLinesFree = true,
     .copiesVfo = true, .cwSideband = CwSideband::Either,
     .cwByCommand = CatCWStyle::KeyTextBuffered, .elecraftK3 = true, .k3Extensions = true},
    {.model = "IC9100", .baudRate = 9600, .stopBits = 1, .family = 10, .portLinesFree = true,
     .dualReceive = true, .advancedRadioSettings = true, .cwSideband = CwSideband::Lower},
    {.model = "K3", .baudRate = 38400, .stopBits = 1, .family = 8, .portLinesFree = true,
     .copiesVfo = true, .cwSideband = CwSideband::Either,
     .cwByCommand = CatCWStyle::KeyTextBuffered, .elecraftK3 = true, .k3Extensions = true},
    {.model = "Velorin VP", .baudRate = 38400, .stopBits = 1, .family = 8, .portLinesFree = true,
     .copiesVfo = true, .cwSideband = CwSideband::Either,
     .cwByCommand = CatCWStyle::KeyTextBuffered, .cwOnlyByCat = true, .elecraftK3 = true},
    {.model = "SmartSDR", .baudRate = 4800, .stopBits = 2, .family = 9, .copiesVfo = true,
     .cwSideband = CwSideband::Either, .cwByCommand = CatCWStyle::KeyText,
     .followsTransmitSlice = true, .plainSignalQuery = true},
    {.model = "DX-SR8", .baudRate = 9600, .stopBits = 2, .family = 27, .portLinesFree = true},
    {.model = "FT991", .baudRate = 38400, .stopBits = 1, .family = 21, .edsp = true,
     .portLinesFree = true, .dualReceive = true, .copiesVfo = true, .nineDigitFrequency = true},
    {.model = "TS-990", .baudRate = 9600, .stopBits = 2, .family = 9, .copiesVfo = true,
     .cwByCommand = CatCWStyle::KeyText, .modePerVfo = true},
    {.model = "fldigi", .baudRate = 9600, .stopBits = 2, .family = 28, .copiesVfo = true},
    {.model = "IC7300", .baudRate = 9600, .stopBits = 1, .family = 7, .portLinesFree = true,
     .advancedRadioSettings = true, .cwSideband = CwSideband::Lower},
    {.model = "FTdx1200", .baudRate = 4800, .stopBits = 1, .family = 21, .dualReceive = true,
     .copiesVfo = true, .cwSideband = CwSideband::Lower},
};
// clang-format on

constexpr RigCaps kNoRig{.advancedPortSettings = false, .signalMeter = std::nullopt};

} // namespace

const RigCaps &rigCapsAt(int row)
{
    return row >= 1 && row <= RigModelCount ? kModels[row - 1] : kNoRig;
}

const RigCaps &rigCapsOfModel(const QString &model)
{
    for (const RigCaps &caps : kModels)
        if (model == QLatin1String(caps.model))
            return caps;
    return kNoRig;
}

const RigCaps &noRigCaps()
{
    return kNoRig;
}

} // namespace tavrix::cat
