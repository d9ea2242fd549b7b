#pragma once

namespace tavrix::cat {
class CatProtocol;
}

namespace tavrix::cat::protocols {

// The Kenwood text commands ("FA", "FB", "IF", "MD", ";" at the end) and the
// Elecraft radios that speak them with their own extensions.
enum class KenwoodClass {
    Ts870,    // TS-870, TS-850/950
    Ts2000,   // TS-2000, TS-480, TS-590S, TS-990, SmartSDR and the generic entry
    Ts440,    // TS-440S: no FR/FT, no S-meter query
    Ts570,    // TS-570
    Elecraft, // K2, K3, KX3 and the program's own virtual radio
};
const CatProtocol &kenwood(KenwoodClass radios);

} // namespace tavrix::cat::protocols
