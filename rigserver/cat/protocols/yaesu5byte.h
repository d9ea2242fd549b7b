#pragma once

namespace tavrix::cat {
class CatProtocol;
}

namespace tavrix::cat::protocols {

// The Yaesu radios of the five-byte binary commands (four parameter bytes,
// then the opcode), by command-set class.
enum class YaesuFiveByteClass {
    Ft1000mp,       // FT-1000MP and Mark V
    Ft1000d,        // FT-1000D, FT-1000, FT-990
    Ft1000EarlyRom, // FT-1000 with ROM 1-5: written blind
    Ft747,          // FT-747GX
    Ft757,          // FT-757GX and II
    Ft817,          // FT-847 and FT-817/857/897
    Ft100,          // FT-100D
    Ft920,          // FT-920
    Ft900,          // FT-900 and FT-840
};
const CatProtocol &yaesuFiveByte(YaesuFiveByteClass radios);

} // namespace tavrix::cat::protocols
