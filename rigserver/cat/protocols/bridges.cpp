/*
 * Describes radios that are driven through something other than CAT commands. Most of the
 * behaviour lies in the traits set by the constructor: which link carries the values, whether CAT
 * polling runs and how a mode is delivered. The methods step in only where the four classes
 * differ, and return empty results where a class has nothing to offer.
 */
#include "rigserver/cat/protocols/bridges.h"

#include "rigserver/cat/catprotocol.h"
#include "rigserver/cat/protocols/protocolhelpers.h"

namespace tavrix::cat::protocols {

namespace {

using C = BridgeClass;

// Rows go by digit count, starting at one digit, and give the zeros in front and behind. Seven
// digits, 1402500, use {0, 1} and become "14025000".
constexpr WidenColumn HamRadioDeluxeDigits{
    {{2, 6}, {1, 6}, AsIs, {1, 3}, {2, 1}, {1, 1}, {0, 1}, {0, 1}, AsIs}, 8};

class Bridge final : public ClassProtocol<C>
{
public:
    explicit Bridge(C radios) : ClassProtocol(radios)
    {
        CatTraits &t = m_traits;
        t.framing = ReplyFraming::Text;
        switch (radios) {
        case C::Keypad:
        case C::Fldigi:
            t.link = RadioLink::LastWritten;
            t.clearsControlPortAtInit = true;
            t.pollsByCat = false;
            t.modeDelivery = ModeDelivery::Kept;
            break;
        case C::PegasusFiles:
            t.link = RadioLink::ExchangeFiles;
            t.reportsModeAsGiven = true;
            break;
        case C::HamRadioDeluxe:
            t.link = RadioLink::ProgramLink;
            t.readyWithoutPort = true;
            t.pollsByCat = false;
            t.modeDelivery = ModeDelivery::AtOnce;
            break;
        }
    }

    InitPlan initSequence(const RigContext &, bool) const override
    {
        InitPlan plan;
        // This class is neither marked ready nor starts the poll here, unlike the other three;
        // only the serial flag is set.
        if (m_radios == C::HamRadioDeluxe) {
            plan.serialOnAtOnce = true;
            return plan;
        }
        plan.readyAtOnce = plan.startsPoll = true;
        // The exchange files are read on the poll; nothing was started here.
        plan.result = m_radios == C::PegasusFiles ? 0 : 1;
        return plan;
    }

    QByteArray widenFrequencyDigits(const RigContext &, qint32 frequency) const override
    {
        // An empty result tells callers that the class has no frequency digits to send.
        if (m_radios != C::HamRadioDeluxe)
            return {};
        return widenDigits(HamRadioDeluxeDigits, frequency);
    }

    QString decodeRigMode(const RigContext &, int code, const QString &, qint32) const override
    {
        // The other two classes get no name, whatever the code.
        if (m_radios == C::PegasusFiles || m_radios == C::HamRadioDeluxe)
            return commonModeName(code);
        return {};
    }

    BusyRecovery busyRecovery(const RigContext &) const override
    {
        // Reading the files leaves the poll busy a few ticks on purpose.
        return m_radios == C::PegasusFiles ? BusyRecovery::Silent : BusyRecovery::Reset;
    }
};

} // namespace

const CatProtocol &bridge(BridgeClass radios)
{
    return protocolOfClass<Bridge, C::Keypad, C::PegasusFiles, C::HamRadioDeluxe, C::Fldigi>(
        radios);
}

} // namespace tavrix::cat::protocols
