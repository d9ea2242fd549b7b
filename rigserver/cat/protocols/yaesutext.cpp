/*
 * Builds the semicolon-ended text commands for a family of radios and turns their answers into
 * RigReading values. What differs between models comes in through the capability flags of the
 * RigContext, so the same method can give different command strings for two radios. Polling runs
 * as a chain: after() names the next query once a stage is done, and the parse method of that
 * stage reads the answer. A reply with the wrong prefix leaves the frequency and mode readings at
 * their defaults.
 */
#include "rigserver/cat/protocols/yaesutext.h"

#include "rigserver/cat/catbytes.h"
#include "rigserver/cat/catprotocol.h"
#include "rigserver/cat/protocols/protocolhelpers.h"

namespace tavrix::cat::protocols {

namespace {

// The FT-991 counts nine digits of Hz below 100 MHz too.
constexpr WidenColumn Ft991Digits{
    {{2, 6}, {1, 6}, AsIs, {2, 3}, {1, 3}, {2, 1}, {1, 1}, {0, 1}, AsIs}, 9};

// The transmit VFO by FT: the FTdx9000 and the FT-450 take FT0 (A) and FT1
// (B); on the FT-950/FT-2000/FTdx5000 class those toggle, and FT2 (A) and
// FT3 (B) set the VFO.
QByteArray transmitVfo(const RigContext &rig, bool vfoB)
{
    if (rig.caps().transmitVfoByFt0Ft1)
        return vfoB ? "FT1;" : "FT0;";
    // A toggle would land on A or B depending on the radio's present state, so these models get
    // the forms that name the VFO outright.
    return vfoB ? "FT3;" : "FT2;";
}

class YaesuText final : public CatProtocol
{
public:
    YaesuText()
    {
        // Text framing goes with the semicolon from replyTerminator(), which marks where each
        // reply ends.
        m_traits.framing = ReplyFraming::Text;
        m_traits.initCheck = InitCheck::AnyAnswer;
        m_traits.copiesAtoB = true;
        m_traits.tracesDualCount = true;
        m_traits.sMeterLabel = "Get S-Meter";
    }

    const CatTraits &traits() const override { return m_traits; }

    QByteArray replyTerminator() const override { return ";"; }

    // With rigInitDone set, the plan carries the terminator but no writes. Otherwise the mode
    // query is the write whose answer the plan waits for, and identifiesRig() knows that answer by
    // its prefix.
    InitPlan initSequence(const RigContext &, bool rigInitDone) const override
    {
        InitPlan plan;
        plan.terminator = replyTerminator();
        if (rigInitDone)
            return plan;
        // AI0 goes first: with auto information on, the radio sends messages unasked, and one
        // could arrive ahead of the answer to MD0.
        plan.writes << write("AI0;", "Turn off auto info")
                    << write("MD0;", "Get Mode to check radio init:", true);
        plan.awaitsReply = true;
        return plan;
    }

    bool identifiesRig(const RigContext &, const QByteArray &reply) const override
    {
        // Any mode will do, since only the prefix is compared; an error answer such as "?;" does
        // not match.
        return reply.startsWith("MD");
    }

    QByteArray widenFrequencyDigits(const RigContext &rig, qint32 frequency) const override
    {
        // The same flag picks the digit count for FB in splitFrequencyCommands(), so a change to
        // one needs the same change in the other.
        return widenDigits(rig.caps().nineDigitFrequency ? Ft991Digits : HertzDigits, frequency);
    }

    QByteArray frequencyCommand(const RigContext &, const QByteArray &d) const override
    {
        // The digits go in as given, without padding or a check: "14074000" becomes "FA14074000;".
        return "FA" + d + ';';
    }

    FrequencyQuery frequencyQuery(const RigContext &, bool askVfoB) const override
    {
        return {askVfoB ? QByteArray("FB;") : QByteArray("FA;"), 0};
    }

    CatWrite pttCommand(const RigContext &, bool transmit, const QByteArray &) const override
    {
        return {transmit ? "TX1;" : "TX0;", QStringLiteral("Set PTT")};
    }

    QString cwSidebandMode(const RigContext &, const QString &mode,
                           ModeSettings &settings) const override
    {
        return yaesuCwMode(mode, settings);
    }

    void addModeCommand(const RigContext &, int i, const QString &, ModeSettings &,
                        ModeCommand &out) const override
    {
        // Indexed by i, which must lie between 0 and 13. Index 10 gives "MD0A;", while the null
        // entries at 11 to 13 stand for modes without a command, and nothing is written for them.
        static const char *const md[] = {"MD01;", "MD02;", "MD03;", "MD07;", "MD05;",
                                         "MD05;", "MD04;", "MD06;", "MD09;", "MD08;",
                                         "MD0A;", nullptr, nullptr, nullptr};
        if (md[i])
            out.writes << CatWrite{md[i], QStringLiteral("Set Mode")};
    }

    // Sets VFO B first and then, unless onlyFrequency is set, chooses the receive and transmit
    // VFOs. A frequency of 0 or less leaves VFO B as it is, and with onlyFrequency as well the
    // list comes back empty.
    QList<CatWrite> splitFrequencyCommands(const RigContext &rig, qint32 f, bool onlyFrequency,
                                           bool, bool dualRx) const override
    {
        QList<CatWrite> out;
        if (f > 0)
            out << write("FB" + hzText(f, rig.caps().nineDigitFrequency ? 9 : 8) + ';',
                         "Set VFO B");
        if (onlyFrequency)
            return out;
        const RigCaps &caps = rig.caps();
        // Dual receive is tested first, so splitKeepsVfoA has no effect when both apply.
        if (dualRx) {
            out << write(caps.dualWatchByFr4 ? "FR4;" : "FR2;", "Set split freq")
                << write(caps.dualSplitOnFt3 ? "FT3;" : "FT1;", "Set split freq");
        } else if (caps.splitKeepsVfoA) {
            // FT3 is written out here rather than taken from transmitVfo(), so transmitVfoByFt0Ft1
            // plays no part in this branch.
            out << write("FR0;", "Set split freq") << write("FT3;", "Set split freq");
        } else {
            out << write("FR0;", "Set split freq")
                << write(transmitVfo(rig, true), "Set split freq")
                << write("FR2;", "Set split freq");
        }
        return out;
    }

    // Gives only the text for the log and sends nothing. In the last case the command comes from
    // transmitVfo() with its semicolon cut off, so "FT3;" is shown as FT3.
    QString splitTrace(const RigContext &rig, bool onlyFrequency, bool dualRx) const override
    {
        // Nothing to report here: splitFrequencyCommands() stops after the VFO B frequency in this
        // case.
        if (onlyFrequency)
            return {};
        if (dualRx)
            return QStringLiteral("Set split freq: FR2 and FT1 (FT3 for 5000) written to rig.");
        if (rig.caps().splitKeepsVfoA || rig.model().contains(QLatin1String("5000")))
            return QStringLiteral("Set split freq: FR0 and FT3 written to rig.");
        // The transmit command as this model takes it (FT1 or FT3).
        return QStringLiteral("Set split freq: FR0 and ") +
               QString::fromLatin1(transmitVfo(rig, true).chopped(1)) +
               QStringLiteral(" written to rig.");
    }

    // The counterpart of transmitOnBCommands(): both test splitByFtAlone and both send FR0 ahead
    // of the FT command otherwise, so the two need to change together.
    QList<CatWrite> endSplitCommands(const RigContext &rig, bool) const override
    {
        if (rig.caps().splitByFtAlone)
            return {write("FT0;", "End Split")};
        return {write("FR0;", "End Split"), write(transmitVfo(rig, false), "End Split")};
    }

    QList<CatWrite> transmitOnBCommands(const RigContext &rig) const override
    {
        if (rig.caps().splitByFtAlone)
            return {write("FT1;", "Turn on split")};
        return {write("FR0;", "Set VFO A"), write(transmitVfo(rig, true), "Turn on split")};
    }

    QList<CatWrite> dualReceiveCommands(const RigContext &rig, bool on) const override
    {
        const QString label =
            QStringLiteral("SetDual ") + (on ? QStringLiteral("on") : QStringLiteral("off"));
        // Turning dual receive off is FR0 on every model; only the "on" command depends on
        // dualWatchByFr4, the same choice splitFrequencyCommands() makes.
        return {{on ? (rig.caps().dualWatchByFr4 ? "FR4;" : "FR2;") : "FR0;", label}};
    }

    CatWrite copyAtoBCommand(const RigContext &, const QByteArray &) const override
    {
        return write("AB;", "Copy A to B");
    }

    QList<CatWrite> bandwidthCommands(const RigContext &, const QString &word, int,
                                      QString &) const override
    {
        // The comparison is exact and case-sensitive, so every word other than "wide" selects the
        // narrow setting. One write carries two commands, which differ in the selector digit after
        // NA.
        const bool wide = word == QLatin1String("wide");
        return {{wide ? "NA00;NA10;" : "NA01;NA11;", QStringLiteral("Set Bandwidth ") + word}};
    }

    RigReading parseFrequencyReply(const RigContext &rig, const QByteArray &r) const override
    {
        RigReading out;
        // Eleven bytes are "FA", eight digits and the semicolon: 2 + 8 + 1. The length test is
        // waived for nine-digit radios, whose replies are one byte longer.
        if ((r.size() == 11 || rig.caps().nineDigitFrequency) && r.startsWith("FA"))
            out.frequency = hertzToUnits(leadingNumber(r.mid(2)));
        return out;
    }

    RigReading parseStatusReply(const RigContext &, const QByteArray &r) const override
    {
        RigReading out;
        // Both digit counts are accepted by length alone here, 11 bytes for eight digits and 12
        // for nine, without asking the capability flags.
        if ((r.size() == 11 || r.size() == 12) && r.startsWith("FB"))
            out.splitFrequency = hertzToUnits(leadingNumber(r.mid(2)));
        return out;
    }

    RigReading parseSplitStatusReply(const RigContext &, const QByteArray &r) const override
    {
        RigReading out;
        out.splitState = splitAfterFT(r);
        return out;
    }

    RigReading parseModeReply(const RigContext &, const QByteArray &r) const override
    {
        RigReading out;
        // The mode character read as a number: a letter (the data modes)
        // reads as 0.
        if (r.size() >= 5 && r.startsWith("MD")) {
            // Set even when the code is unknown and modeCode stays untouched, so that
            // readsAnything() still counts the reply as an answer. In "MD02;" the mode character
            // is the "2" at index 3, after the selector digit.
            out.modeRead = true;
            if (auto code = kenwoodModeCode(int(leadingNumber(r.mid(3, 1)))))
                out.modeCode = *code;
        }
        return out;
    }

    QString decodeRigMode(const RigContext &, int code, const QString &cwSideband,
                          qint32) const override
    {
        return yaesuCwModeName(code, cwSideband);
    }

    FrequencyQuery sMeterQuery(const RigContext &rig) const override
    {
        return {rig.caps().plainSignalQuery ? "SM;" : "SM0;", 0};
    }

    // The key pitch in 10 Hz steps from 300 Hz.
    FrequencyQuery cwPitchQuery(const RigContext &) const override { return {"KP;", 0}; }

    std::optional<int> parseCWPitchReply(const RigContext &, const QByteArray &r) const override
    {
        const auto step = textAnswerNumber(r, "KP");
        // Step 40 gives 700 Hz and the highest step, 75, gives 1050 Hz. A larger step yields no
        // value rather than a clamped one.
        if (step && *step <= 75)
            return 300 + *step * 10;
        return std::nullopt;
    }

    std::optional<int> parseSMeterReply(const RigContext &, int, const QByteArray &r) const override
    {
        if (!r.startsWith("SM"))
            return std::nullopt;
        // A selector 0 repeated from the SM0 query only adds a leading zero: "SM0120;" reads as
        // 120.
        return meterReading(double(leadingNumber(r.mid(2))));
    }

    QStringList sMeterTrace(const RigContext &, const QByteArray &, int value) const override
    {
        return {QStringLiteral("S-meter: ") + QString::number(value)};
    }

    // The order is frequency, FB, FT, then MD0. Each query must fit the parser of the stage it is
    // paired with: parseStatusReply() expects the FB answer, parseSplitStatusReply() the FT answer
    // and parseModeReply() the MD answer.
    NextQuery after(PollStage done, const RigContext &rig) const override
    {
        switch (done) {
        case PollStage::Frequency:
            return {PollStage::Status, "FB;", QStringLiteral("Get Split Freq")};
        case PollStage::Status:
            return {PollStage::SplitStatus, "FT;", QStringLiteral("Get VFO Status")};
        case PollStage::SplitStatus:
            return {PollStage::Mode, "MD0;", QStringLiteral("GetMode")};
        default:
            // From the mode stage on, the base class decides what follows.
            return CatProtocol::after(done, rig);
        }
    }

    PortLines portLines(const RigContext &) const override
    {
        // Hardware handshake; the configured levels stand without a wait.
        PortLines lines;
        lines.hardwareHandshake = true;
        lines.settles = false;
        return lines;
    }

private:
    CatTraits m_traits;
};

} // namespace

const CatProtocol &yaesuText()
{
    // Built once, on the first call, even if several threads arrive together; later calls return
    // the same object.
    static const YaesuText protocol;
    return protocol;
}

} // namespace tavrix::cat::protocols
