#pragma once

namespace tavrix::cat {
class CatProtocol;
}

namespace tavrix::cat::protocols {

// The Yaesu text commands of the FT-2000, FT-950, FT-450, FTdx and FT-991
// radios.
const CatProtocol &yaesuText();

} // namespace tavrix::cat::protocols
