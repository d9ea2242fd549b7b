#include "rigserver/cat/catprotocol.h"

namespace tavrix::cat {

namespace {

// The operator's mode names in the order of the mode tables; -1 for a name
// the tables do not hold.
int modeIndex(const QString &mode)
{
    // The position is what addModeCommand receives, so the order must match the families' tables;
    // the loop bound must follow the list's length. Matching is case-sensitive, hence the lowering
    // in modeCommand.
    static const char *const names[] = {"lsb",  "usb",   "cw",  "cwr",  "am",     "amsync", "fm",
                                        "rtty", "rttyu", "pkt", "pktf", "lsb-d1", "psk",    "pskr"};
    for (int i = 0; i < 14; ++i)
        if (mode == QLatin1String(names[i]))
            return i;
    return -1;
}

} // namespace

InitPlan CatProtocol::initSequence(const RigContext &, bool) const
{
    InitPlan plan;
    plan.terminator = replyTerminator();
    plan.result = 0;
    return plan;
}

ModeCommand CatProtocol::modeCommand(const RigContext &rig, const QString &requested,
                                     ModeSettings &settings) const
{
    ModeCommand out;
    // The rule may also rewrite `settings`, so it runs before the command is built from them.
    const QString mode = cwSidebandMode(rig, requested.toLower(), settings);
    out.commandedMode = mode;
    out.callerMode = settings.againAsCommanded ? mode : requested.toLower();
    const int index = modeIndex(mode);
    // An unlisted mode still returns both names, but with no writes and without modeError set.
    if (index >= 0)
        addModeCommand(rig, index, mode, settings, out);
    return out;
}

RigReading CatProtocol::parseFrequencyReply(const RigContext &, const QByteArray &) const
{
    return unusable();
}

RigReading CatProtocol::parseStatusReply(const RigContext &, const QByteArray &) const
{
    return unusable();
}

RigReading CatProtocol::parseSplitStatusReply(const RigContext &, const QByteArray &) const
{
    return unusable();
}

RigReading CatProtocol::parseModeReply(const RigContext &, const QByteArray &) const
{
    return unusable();
}

NextQuery CatProtocol::after(PollStage done, const RigContext &) const
{
    // A default NextQuery has stage End, so Frequency closes the exchange while still letting a
    // waiting frequency go out first; the default branch closes it without that.
    NextQuery next;
    switch (done) {
    case PollStage::Frequency:
        break;
    case PollStage::Mode:
        return NextQuery::signal();
    case PollStage::CWBuffer:
        return NextQuery::signal(false);
    default:
        next.pendingFirst = false;
        break;
    }
    return next;
}

namespace {

// No rig chosen, or a family without a protocol: what is asked for is
// reported back and nothing goes to a radio.
class NoProtocol final : public CatProtocol
{
public:
    NoProtocol()
    {
        m_traits.pollsByCat = false;
        m_traits.parksFrequency = true;
        m_traits.modeDelivery = ModeDelivery::Reported;
        m_traits.reportsModeAsGiven = true;
    }
    const CatTraits &traits() const override { return m_traits; }

private:
    CatTraits m_traits;
};

} // namespace

const CatProtocol &noProtocol()
{
    // One immutable instance serves every caller, built on first use, so the returned reference
    // stays valid after the call.
    static const NoProtocol protocol;
    return protocol;
}

} // namespace tavrix::cat
