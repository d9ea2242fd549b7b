#pragma once

namespace tavrix::cat {
class CatProtocol;
}

namespace tavrix::cat::protocols {

// PowerSDR's extended Kenwood commands ("ZZFA", "ZZIF", ...).
const CatProtocol &powerSdr();

} // namespace tavrix::cat::protocols
