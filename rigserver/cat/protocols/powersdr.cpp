/*
 * Speaks the "ZZ" text commands of PowerSDR: it builds the writes and reads the answers for
 * frequency, split, mode, PTT and signal. Each poll asks for the main frequency, then VFO B, then
 * ZZIF;, whose answer holds both split and mode, and after() moves on to the signal from there.
 * The object keeps nothing between calls except the traits set at construction, so one shared
 * instance can serve every caller.
 */
#include "rigserver/cat/protocols/powersdr.h"

#include "rigserver/cat/catbytes.h"
#include "rigserver/cat/catprotocol.h"
#include "rigserver/cat/protocols/protocolhelpers.h"

namespace tavrix::cat::protocols {

namespace {

// Folds the rig's mode number into the code list that decodeRigMode names: 2 joins 1 as "usb" and
// 8 joins 3 as "cw". These codes are not the Kenwood ones; CW is 3 here and 2 there.
std::optional<int> powerSdrModeCode(int value)
{
    static const int t[] = {0, 1, 1, 3, 4, 5, 6, 7, 3, 9};
    return codeFrom(t, 10, value);
}

class PowerSdr final : public CatProtocol
{
public:
    PowerSdr()
    {
        m_traits.framing = ReplyFraming::Text;
        m_traits.initCheck = InitCheck::Identity;
        m_traits.setFrequencyReturnsOne = true;
        m_traits.splitResendsMode = true;
    }

    const CatTraits &traits() const override { return m_traits; }

    QByteArray replyTerminator() const override { return ";"; }

    // Takes no account of whether the rig was initialised before: the version query goes out on
    // each call and its answer is awaited. identifiesRig looks for the same four letters anywhere
    // in the reply.
    InitPlan initSequence(const RigContext &, bool) const override
    {
        InitPlan plan;
        plan.terminator = replyTerminator();
        plan.writes << write("ZZVN;", "Get version number");
        plan.awaitsReply = true;
        return plan;
    }

    bool identifiesRig(const RigContext &, const QByteArray &reply) const override
    {
        return reply.contains("ZZVN");
    }

    QByteArray widenFrequencyDigits(const RigContext &, qint32 frequency) const override
    {
        return widenDigits(KenwoodDigits, frequency);
    }

    QByteArray frequencyCommand(const RigContext &, const QByteArray &d) const override
    {
        return "ZZFA00" + d + ';';
    }

    // Asks for the main VFO even when VFO B is wanted, in step with parseFrequencyReply, which
    // accepts nothing but "ZZFA".
    FrequencyQuery frequencyQuery(const RigContext &, bool) const override { return {"ZZFA;", 0}; }

    CatWrite pttCommand(const RigContext &, bool transmit, const QByteArray &) const override
    {
        return {transmit ? "ZZTX1;" : "ZZTX0;",
                QStringLiteral("Set PTT ") +
                    (transmit ? QStringLiteral("True") : QStringLiteral("False"))};
    }

    // The note is added even when the table has no command for the mode. As an index into 14
    // entries, i must lie within 0 to 13.
    void addModeCommand(const RigContext &, int i, const QString &mode, ModeSettings &,
                        ModeCommand &out) const override
    {
        static const char *const md[] = {"ZZMD00;", "ZZMD01;", "ZZMD04;", "ZZMD03;", "ZZMD06;",
                                         "ZZMD10;", "ZZMD05;", "ZZMD07;", "ZZMD09;", "ZZMD07;",
                                         "ZZMD09;", nullptr,   nullptr,   nullptr};
        out.notes << QStringLiteral("Flexradio mode will be ") + mode;
        if (md[i])
            out.writes << CatWrite{md[i], QStringLiteral("Set Mode: ") + mode};
    }

    // Split goes on before VFO B is set. With onlyFrequency and a frequency of zero or less the
    // list stays empty.
    QList<CatWrite> splitFrequencyCommands(const RigContext &, qint32 f, bool onlyFrequency, bool,
                                           bool) const override
    {
        QList<CatWrite> out;
        if (!onlyFrequency)
            out << write("ZZSP1;", "Split ON");
        if (f > 0)
            out << write("ZZFB" + hzText(f, 11) + ';', "Set VFO B");
        return out;
    }

    QList<CatWrite> endSplitCommands(const RigContext &, bool) const override
    {
        return {write("ZZSP0;", "End Split")};
    }

    QList<CatWrite> transmitOnBCommands(const RigContext &) const override
    {
        return {write("ZZSP1;", "Turn on split")};
    }

    RigReading parseFrequencyReply(const RigContext &, const QByteArray &r) const override
    {
        RigReading out;
        // The length is not checked, unlike in the Kenwood parser; the number is read from just
        // after the four-letter prefix.
        if (r.startsWith("ZZFA"))
            out.frequency = hertzToUnits(leadingNumber(r.mid(4)));
        return out;
    }

    RigReading parseStatusReply(const RigContext &, const QByteArray &r) const override
    {
        RigReading out;
        if (r.startsWith("ZZFB"))
            out.splitFrequency = hertzToUnits(leadingNumber(r.mid(4)));
        return out;
    }

    RigReading parseSplitStatusReply(const RigContext &, const QByteArray &r) const override
    {
        RigReading out;
        // At least 36 characters are needed for the split digit at 35 to exist. The places follow
        // from the Kenwood IF answer: mode moves from 29 to 31 for the two extra letters, and
        // split from 32 to 35 because the mode also takes two digits.
        if (r.size() >= 36 && r.startsWith("ZZIF")) {
            out.splitState = int(leadingNumber(r.mid(35, 1)));
            out.modeRead = true;
            if (auto code = powerSdrModeCode(int(leadingNumber(r.mid(31, 2)))))
                out.modeCode = *code;
        }
        return out;
    }

    QString decodeRigMode(const RigContext &, int code, const QString &, qint32) const override
    {
        return listedModeName(
            code, {"lsb", "usb", "lsb", "cw", "cwr", "fm", "am", "rtty", "rtty", "rttyu"});
    }

    // Its split and mode answer is not traced.
    QStringList replyTrace(PollStage, const QByteArray &, const RigReading &) const override
    {
        return {};
    }

    FrequencyQuery sMeterQuery(const RigContext &) const override { return {"ZZSM0;", 0}; }

    std::optional<int> parseSMeterReply(const RigContext &, int, const QByteArray &r) const override
    {
        if (!r.startsWith("ZZSM"))
            return std::nullopt;
        // Skips the receiver digit after "ZZSM" and takes three digits unscaled: "ZZSM0120;" gives
        // 120.
        return int(leadingNumber(r.mid(5, 3)));
    }

    NextQuery after(PollStage done, const RigContext &rig) const override
    {
        switch (done) {
        case PollStage::Frequency:
            return {PollStage::Status, "ZZFB;", QStringLiteral("Get Sub Freq")};
        case PollStage::Status:
            return {PollStage::SplitStatus, "ZZIF;", QStringLiteral("Get VFO Status")};
        case PollStage::SplitStatus:
            return NextQuery::signal();
        default:
            return CatProtocol::after(done, rig);
        }
    }

private:
    CatTraits m_traits;
};

} // namespace

// The instance is built on the first call and lives until the program ends, so the reference may
// be kept.
const CatProtocol &powerSdr()
{
    static const PowerSdr protocol;
    return protocol;
}

} // namespace tavrix::cat::protocols
