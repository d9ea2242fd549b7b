#pragma once

namespace tavrix::cat {
class CatProtocol;
}

namespace tavrix::cat::protocols {

// Icom's CI-V frames (FE FE address controller ... FD) on a bus that echoes
// every command, by command-set class.
enum class IcomClass {
    Generic,  // IC-7300, IC-7000, IC-718 and the generic entry
    Ic756Pro, // IC-756PRO, IC-7800, IC-7600 and the other newer radios
    Older,    // IC-761, IC-751, IC-820 and the Ten-Tec Omni VI+
    Ic781,    // IC-781
};
const CatProtocol &icomCiv(IcomClass radios);

} // namespace tavrix::cat::protocols
