#pragma once

namespace tavrix::cat {
class CatProtocol;
}

namespace tavrix::cat::protocols {

// The Ten-Tec text commands ended by a carriage return.
enum class TenTecClass {
    Orion,   // the Orion: answers name their query ("@AF", "@RMM", ...)
    OmniVII, // the Omni VII: binary frequencies inside the text frame
};
const CatProtocol &tenTec(TenTecClass radios);

} // namespace tavrix::cat::protocols
