#pragma once

namespace tavrix::cat {
class CatProtocol;
}

namespace tavrix::cat::protocols {

// Radios reached without CAT commands of their own.
enum class BridgeClass {
    Keypad,         // the KWM-380: the frequency typed on its keypad
    PegasusFiles,   // the Pegasus through its control program's exchange files
    HamRadioDeluxe, // another program's link to the radio
    Fldigi,         // fldigi's link: the values last written stand
};
const CatProtocol &bridge(BridgeClass radios);

} // namespace tavrix::cat::protocols
