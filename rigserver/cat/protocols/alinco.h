#pragma once

namespace tavrix::cat {
class CatProtocol;
}

namespace tavrix::cat::protocols {

// Alinco's text commands, answered by replies of fixed length.
enum class AlincoClass {
    Dx77,  // DX-77: "AL" commands ended by CR
    DxSr8, // DX-SR8: "AL~" commands ended by CR LF, each answered
};
const CatProtocol &alinco(AlincoClass radios);

} // namespace tavrix::cat::protocols
