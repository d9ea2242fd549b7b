/*
 * Finds the protocol object for a family number by using the number as an index into a fixed
 * table. Several numbers lead to the same implementation with a different radio class, such as 20
 * and 27, so the class argument matters as much as the function called. Callers get a reference to
 * a shared object and do not own it.
 */
#include "rigserver/cat/catprotocol.h"
#include "rigserver/cat/protocols/alinco.h"
#include "rigserver/cat/protocols/bridges.h"
#include "rigserver/cat/protocols/icomciv.h"
#include "rigserver/cat/protocols/kenwood.h"
#include "rigserver/cat/protocols/powersdr.h"
#include "rigserver/cat/protocols/tentec.h"
#include "rigserver/cat/protocols/yaesu5byte.h"
#include "rigserver/cat/protocols/yaesutext.h"

namespace tavrix::cat {

// The one place where a family number names the protocol its radios speak.
const CatProtocol &protocolOfFamily(int family)
{
    using namespace protocols;
    using Y = YaesuFiveByteClass;
    using K = KenwoodClass;
    using I = IcomClass;
    // Filled once, on the first call, with the addresses of objects that must live as long as the
    // table. The position is the family number, so inserting or reordering entries would give
    // existing numbers another protocol; a new family goes at the end.
    static const CatProtocol *const byFamily[] = {
        &noProtocol(),                        // 0: no rig
        &yaesuFiveByte(Y::Ft1000mp),          // 1
        &yaesuFiveByte(Y::Ft1000d),           // 2
        &yaesuFiveByte(Y::Ft1000EarlyRom),    // 3
        &yaesuFiveByte(Y::Ft747),             // 4
        &yaesuFiveByte(Y::Ft757),             // 5
        &kenwood(K::Ts870),                   // 6
        &icomCiv(I::Generic),                 // 7
        &kenwood(K::Elecraft),                // 8
        &kenwood(K::Ts2000),                  // 9
        &icomCiv(I::Ic756Pro),                // 10
        &bridge(BridgeClass::Keypad),         // 11
        &icomCiv(I::Older),                   // 12
        &yaesuFiveByte(Y::Ft817),             // 13
        &kenwood(K::Ts440),                   // 14
        &yaesuFiveByte(Y::Ft100),             // 15
        &icomCiv(I::Ic781),                   // 16
        &yaesuFiveByte(Y::Ft920),             // 17
        &bridge(BridgeClass::PegasusFiles),   // 18
        &yaesuFiveByte(Y::Ft900),             // 19
        &alinco(AlincoClass::Dx77),           // 20
        &yaesuText(),                         // 21
        &kenwood(K::Ts570),                   // 22
        &tenTec(TenTecClass::Orion),          // 23
        &bridge(BridgeClass::HamRadioDeluxe), // 24
        &powerSdr(),                          // 25
        &tenTec(TenTecClass::OmniVII),        // 26
        &alinco(AlincoClass::DxSr8),          // 27
        &bridge(BridgeClass::Fldigi),         // 28
    };
    // Taken from the table itself, so an added entry widens the accepted range without another
    // edit.
    constexpr int count = int(sizeof byFamily / sizeof byFamily[0]);
    // A negative or too large number falls back to the protocol of family 0: 28 is the last valid
    // one, and 29 already gives noProtocol().
    return family >= 0 && family < count ? *byFamily[family] : noProtocol();
}

} // namespace tavrix::cat
