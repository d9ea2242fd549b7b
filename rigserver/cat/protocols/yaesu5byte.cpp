/*
 * Speaks the Yaesu commands of five bytes, four for parameters and a last one for the operation,
 * to nine classes of radio. One C++ class serves them all: its constructor sets the traits that
 * describe a radio to the caller, and its methods switch on m_radios. A poll starts with
 * frequencyQuery(), and parseFrequencyReply() takes frequency and mode from the reply, with the
 * split frequency too for the classes that send it. after() then asks for the status flags or ends
 * the exchange. Replies carry no end mark, so the length asked for and the length tested by a
 * parse method must be changed together.
 */
#include "rigserver/cat/protocols/yaesu5byte.h"

#include "rigserver/cat/catbytes.h"
#include "rigserver/cat/catprotocol.h"
#include "rigserver/cat/protocols/protocolhelpers.h"
#include "rigserver/cat/tracetext.h"

namespace tavrix::cat::protocols {

namespace {

using C = YaesuFiveByteClass;

// The digits stay counts of 10 Hz: 1402500 becomes "01402500". Short entries are scaled by their
// length, 14 as MHz to "01400000" and 7030 as kHz to "00703000".
constexpr WidenColumn Yaesu8Digits{
    {{2, 5}, {1, 5}, AsIs, {2, 2}, {3, 0}, {2, 0}, {1, 0}, AsIs, AsIs}, 8};
constexpr WidenColumn OldYaesuDigits{
    {{1, 6}, {0, 6}, AsIs, {1, 3}, {3, 0}, {2, 0}, {1, 0}, AsIs, AsIs}, 8};
// The FT-1000 with early ROM counts in 10 Hz with seven digits; from 100 MHz
// on the full eight digits go out.
constexpr WidenColumn EarlyRomDigits{
    {{1, 5}, {0, 5}, AsIs, {1, 2}, {2, 0}, {1, 0}, AsIs, {0, 0}, AsIs}, 7};

class YaesuFiveByte final : public ClassProtocol<C>
{
public:
    explicit YaesuFiveByte(C radios) : ClassProtocol(radios)
    {
        CatTraits &t = m_traits;
        t.framing = ReplyFraming::Binary;
        t.frequencyReplyHoldsSplit = radios != C::Ft817;
        switch (radios) {
        case C::Ft1000mp:
        case C::Ft1000d:
        case C::Ft1000EarlyRom:
        case C::Ft900:
            // For these four, identifiesRig() tests the fourth byte of the status flags that
            // initSequence() asks for.
            t.initCheck = InitCheck::Identity;
            t.initStatusToClient = true;
            t.initWaitTrace = "RigInit1_2=1";
            break;
        case C::Ft920:
            t.initCheck = InitCheck::StatusEcho;
            t.initWaitTrace = "RigInit1_2=1";
            break;
        default:
            break;
        }
        t.statusSplitOnChange = readsStatusFlags();
        t.unusableFrequencyEndsExchange = radios == C::Ft817 || radios == C::Ft900;
        t.sMeterWaitsForAnswer = radios == C::Ft747 || radios == C::Ft757;
        if (radios == C::Ft817) {
            t.sMeterLabel = "Get S-Meter";
            // The one-byte answer of the PTT command.
            t.pttAnswer = {true, 1, true};
            t.pttAnswerEndsBusy = true;
        }
        if (radios == C::Ft1000EarlyRom) {
            t.blindPoll = true;
            t.splitDelivery = SplitDelivery::PerTick;
        } else if (radios == C::Ft747 || radios == C::Ft757) {
            t.splitDelivery = SplitDelivery::PerTickRepeated;
        }
        if (radios == C::Ft757) {
            t.pacedSteps = true;
            t.parksFrequency = true;
            t.modeDelivery = ModeDelivery::Paced;
        }
        t.splitResendsMode = t.splitModeWithFrequencyOnly =
            radios == C::Ft100 || radios == C::Ft900;
        t.modeNamedByLastText = radios == C::Ft900;
        // Leaves Ft1000mp, Ft1000d, Ft1000EarlyRom and Ft900. copyAtoBCommand() tests this same
        // flag, so the trait and the command cannot disagree.
        t.copiesAtoB = readsStatusFlags() && radios != C::Ft100 && radios != C::Ft920;
    }

    InitPlan initSequence(const RigContext &, bool rigInitDone) const override
    {
        InitPlan plan;
        switch (m_radios) {
        case C::Ft1000mp:
        case C::Ft1000d:
        case C::Ft1000EarlyRom:
        case C::Ft920:
        case C::Ft900:
            // With the radio already initialised, the plan stays empty and awaits no reply.
            if (rigInitDone)
                return plan;
            // The pacing command goes first, then the status request whose five-byte reply the
            // start-up check needs. Ft920 asks with 1 in the fourth byte, as after() does for it.
            plan.writes = {
                write(bytes({0, 0, 0, 0, 0x0E}), "Radio Init Pacing"),
                write(m_radios == C::Ft920 ? bytes({0, 0, 0, 1, 0xFA}) : bytes({0, 0, 0, 0, 0xFA}),
                      "Radio Read Status Flags", true)};
            plan.replyLength = 5;
            plan.awaitsReply = true;
            break;
        case C::Ft817:
            if (!rigInitDone)
                plan.writes << write(bytes({0, 0, 0, 0, 0}), "Turn on CAT");
            plan.readyAtOnce = plan.startsPoll = true;
            break;
        default:
            plan.readyAtOnce = plan.startsPoll = true;
            plan.readyReport =
                m_radios == C::Ft100 ? ReadyReport::FaultFirst : ReadyReport::FaultWithoutStatus;
            break;
        }
        return plan;
    }

    bool identifiesRig(const RigContext &rig, const QByteArray &reply) const override
    {
        // The status flags' fourth byte names the radio.
        char expected = 0x03;
        switch (m_radios) {
        case C::Ft1000d:
            expected = rig.caps().ft990Identity ? 0x09 : 0x10;
            break;
        case C::Ft1000EarlyRom:
            expected = 0x10;
            break;
        case C::Ft1000mp:
        case C::Ft920:
        case C::Ft900:
            break;
        default:
            return false;
        }
        // The length is tested first, so a reply cut off before the fourth byte counts as not
        // identified.
        return reply.size() >= 4 && reply[3] == expected;
    }

    QString identityTrace(const RigContext &rig) const override
    {
        if (m_radios != C::Ft1000d)
            return {};
        return rig.caps().ft990Identity ? QStringLiteral("FT990 found")
                                        : QStringLiteral("FT1000D found");
    }

    QByteArray widenFrequencyDigits(const RigContext &, qint32 frequency) const override
    {
        switch (m_radios) {
        case C::Ft1000EarlyRom:
            // Below 100 MHz this gives seven digits, by which frequencyCommand() tells the short
            // layout from the eight-digit one.
            return widenDigits(EarlyRomDigits, frequency);
        case C::Ft747:
        case C::Ft757:
        case C::Ft817:
            return widenDigits(OldYaesuDigits, frequency);
        default:
            return widenDigits(Yaesu8Digits, frequency);
        }
    }

    QByteArray frequencyCommand(const RigContext &, const QByteArray &d) const override
    {
        // Packs two digits given by their 1-based places; a place beyond the text gives '0', so a
        // short text still makes a full command.
        auto p = [&d](int hi, int lo) { return packedDigits(digitAt(d, hi), digitAt(d, lo)); };
        // Most significant pair first: "01402500" goes out as 01 40 25 00 and then the opcode 01.
        if (m_radios == C::Ft817)
            return QByteArray() + p(1, 2) + p(3, 4) + p(5, 6) + p(7, 8) + char(0x01);
        // With seven digits the first one stands alone in the fourth byte: "1402500" gives 00 25
        // 40 01 0A, the same bytes the last return makes from "01402500".
        if (m_radios == C::Ft1000EarlyRom && d.size() < 8)
            return QByteArray() + p(6, 7) + p(4, 5) + p(2, 3) + char(digitAt(d, 1) - '0') +
                   char(0x0A);
        return QByteArray() + p(7, 8) + p(5, 6) + p(3, 4) + p(1, 2) + char(0x0A);
    }

    FrequencyQuery frequencyQuery(const RigContext &, bool) const override
    {
        // The number beside each command is the reply length. parseFrequencyReply() turns down a
        // Ft1000EarlyRom reply short of 1636 bytes and a Ft1000mp reply of other than 32.
        switch (m_radios) {
        case C::Ft1000mp:
        case C::Ft1000d:
        case C::Ft100:
            return {bytes({0, 0, 0, 3, 0x10}), 32};
        case C::Ft1000EarlyRom:
            return {bytes({0, 0, 0, 0, 0x10}), 1636};
        case C::Ft747:
            return {bytes({0, 0, 0, 0, 0x10}), 345};
        case C::Ft757:
            return {bytes({0, 0, 0, 0, 0x10}), 75};
        case C::Ft817:
            return {bytes({0, 0, 0, 0, 0x03}), 5};
        case C::Ft920:
            return {bytes({0, 0, 0, 3, 0x10}), 28};
        case C::Ft900:
            return {bytes({0, 0, 0, 3, 0x10}), 18};
        }
        return {};
    }

    CatWrite pttCommand(const RigContext &, bool transmit, const QByteArray &) const override
    {
        const QString label = QStringLiteral("Set PTT=") +
                              (transmit ? QStringLiteral("True") : QStringLiteral("False"));
        // Ft817 has an opcode for each state, where the classes in the last return share 0x0F and
        // put the state in the fourth byte.
        if (m_radios == C::Ft817)
            return {bytes({0, 0, 0, 0, transmit ? 0x08 : 0x88}), label};
        if (m_radios == C::Ft747 || m_radios == C::Ft757)
            return {};
        return {bytes({0, 0, 0, transmit ? 1 : 0, 0x0F}), label};
    }

    QString cwSidebandMode(const RigContext &, const QString &mode,
                           ModeSettings &settings) const override
    {
        // The FT-817 class has no CW-sideband rule.
        return m_radios == C::Ft817 ? mode : yaesuCwMode(mode, settings);
    }

    void addModeCommand(const RigContext &, int i, const QString &mode, ModeSettings &,
                        ModeCommand &out) const override
    {
        if (m_radios == C::Ft817) {
            // The radio's mode code leads; the mode's number in the other
            // families' table goes in the fourth byte.
            static const int a[] = {0, 1, 2, 3, 4, 4, 8, 1, 0, 1, 1, -1, -1, -1};
            // i is the mode row, 0 to 13. b is -1 in the same rows as a, so testing a[i] is
            // enough. Row 6 gives 08 00 00 06 07, and 8 is the code decodeRigMode() names fm.
            static const int b[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 0x0A, 0x0B, -1, -1, -1};
            if (a[i] >= 0)
                out.writes << CatWrite{bytes({a[i], 0, 0, b[i], 0x07}), QStringLiteral("Set Mode")};
        } else if (m_radios == C::Ft747 || m_radios == C::Ft757) {
            // A -1 marks a row for which nothing is sent: on these two radios that is row 5 and
            // rows 7 to 13.
            static const int m[] = {0, 1, 2, 3, 4, -1, 6, -1, -1, -1, -1, -1, -1, -1};
            if (m[i] >= 0)
                out.writes << CatWrite{bytes({0, 0, 0, m[i], 0x0C}),
                                       QStringLiteral("Set Mode: ") + mode};
        } else {
            static const int m[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 0x0A, 0x0B, -1, -1, -1};
            int code = m[i];
            // Row 7 is the one place where Ft100 leaves the shared table: it takes 5 instead of 8.
            if (m_radios == C::Ft100 && i == 7)
                code = 5;
            // These families name the mode as the caller gave it.
            if (code >= 0)
                out.writes << CatWrite{bytes({0, 0, 0, code, 0x0C}),
                                       QStringLiteral("Set Mode: ") + out.callerMode};
        }
    }

    bool splitAvailable(const RigContext &rig) const override
    {
        // The FT-847 has no VFO B and no split command; opcodes 02/81/82 are
        // the FT-817/857/897's.
        return !(m_radios == C::Ft817 && rig.caps().noCatSplit);
    }

    QList<CatWrite> splitFrequencyCommands(const RigContext &rig, qint32 f, bool onlyFrequency,
                                           bool splitOff, bool) const override
    {
        QList<CatWrite> out;
        const bool switchOn = !onlyFrequency && !splitOff;
        switch (m_radios) {
        case C::Ft1000mp:
        case C::Ft1000d:
        case C::Ft920:
            // Opcode 0x8A carries the frequency to VFO B directly, so no VFO has to be selected
            // first and A stays in use.
            if (f > 0)
                out << write(yaesuLowFirst(f) + char(0x8A), "Set VFO B");
            break;
        case C::Ft1000EarlyRom:
            // The early FT-1000 ROMs set only the selected VFO.
            out << write(bytes({0, 0, 0, 1, 5}), "Set VFO B");
            // The frequency command acts on the selected VFO, so it must stand between selecting B
            // and going back to A.
            if (f > 0)
                out << write(setFrequencyCommand(rig, f), "Set Split Freq");
            out << write(bytes({0, 0, 0, 0, 5}), "Select VFO A");
            break;
        case C::Ft817:
            if (!splitAvailable(rig))
                return out;
            // B is reached by swapping: the VFOs change places, the one now active is set, and the
            // second swap brings A back with its own frequency. Leaving out either swap would put
            // the new frequency on A or leave B active.
            if (f > 0)
                out << write(bytes({0, 0, 0, 0, 0x81}), "Swap VFO's")
                    << write(yaesuHighFirst(f) + char(0x01), "Set VFO B")
                    << write(bytes({0, 0, 0, 0, 0x81}), "Swap VFO's");
            if (!onlyFrequency)
                out << write(bytes({0, 0, 0, 0, 0x02}), "Split On");
            // Returns before the shared Split On below, which uses opcode 1; this class has opcode
            // 0x02 for it.
            return out;
        default:
            out << write(bytes({0, 0, 0, 1, 5}), "Set VFO B");
            if (f > 0)
                out << write(yaesuLowFirst(f) + char(0x0A), "Set Split Freq");
            // The mode goes to VFO B while it is selected.
            out << write(bytes({0, 0, 0, 0, 5}), "Select VFO A");
            // The mark belongs to the write that selects A, so it must be set right after that
            // write is added. On a later write the mode would reach VFO A instead of B.
            out.last().modeBefore = true;
            break;
        }
        // Split comes on last, when B already holds its new frequency.
        if (switchOn)
            out << write(bytes({0, 0, 0, 1, 1}), "Split On");
        return out;
    }

    QList<CatWrite> endSplitCommands(const RigContext &rig, bool) const override
    {
        switch (m_radios) {
        case C::Ft747:
        case C::Ft757:
            return {write(bytes({0, 0, 0, 0, 1}), "End Split")};
        case C::Ft817:
            if (!splitAvailable(rig))
                return {};
            return {write(bytes({0, 0, 0, 0, 0x82}), "End Split")};
        default:
            // Selecting A afterwards makes later commands reach it even if B was left selected.
            return {write(bytes({0, 0, 0, 0, 1}), "End Split"),
                    write(bytes({0, 0, 0, 0, 5}), "Select VFO A")};
        }
    }

    QList<CatWrite> transmitOnBCommands(const RigContext &rig) const override
    {
        if (m_radios != C::Ft817)
            return {write(bytes({0, 0, 0, 1, 1}), "Turn on split")};
        if (!splitAvailable(rig))
            return {};
        return {write(bytes({0, 0, 0, 0, 0x02}), "Turn on split")};
    }

    QList<CatWrite> dualReceiveCommands(const RigContext &, bool on) const override
    {
        if (!hasDualCommand())
            return {};
        const QString label =
            QStringLiteral("SetDual ") + (on ? QStringLiteral("on") : QStringLiteral("off"));
        return {{bytes({0, 0, 0, on ? 1 : 0, 0x83}), label}};
    }

    CatWrite copyAtoBCommand(const RigContext &, const QByteArray &) const override
    {
        if (!m_traits.copiesAtoB)
            return {};
        return write(bytes({0, 0, 0, 0, 0x85}), "Copy A to B");
    }

    QList<CatWrite> bandwidthCommands(const RigContext &, const QString &word, int,
                                      QString &) const override
    {
        const bool wide = word == QLatin1String("wide");
        const QString label = QStringLiteral("Set Bandwidth ") + word;
        if (hasDualCommand())
            return {{bytes({1, 0, 0, wide ? 0 : 2, 0x8C}), QStringLiteral("SetBandwidth ") + word}};
        // Ft747 sets its filter through 0x0C, the opcode that addModeCommand() uses for the mode,
        // but with 1 in the first byte instead of 0.
        if (m_radios == C::Ft747)
            return {{bytes({1, 0, 0, wide ? 2 : 3, 0x0C}), label}};
        if (m_radios == C::Ft920)
            return {{wide ? bytes({0, 0, 0, 0, 0x8C}) : bytes({2, 0, 0, 2, 0x8C}), label}};
        return {};
    }

    QList<CatWrite> bandwidthBCommands(const RigContext &, const QString &word, int) const override
    {
        const bool wide = word == QLatin1String("wide");
        const QString label = QStringLiteral("SetBandwidthB ") + word;
        // Compared with bandwidthCommands(), the first byte is 0 instead of 1 for the FT-1000
        // classes. Ft1000d and Ft1000EarlyRom also raise the top bit of the fourth byte (0x82 is
        // 0x80 + 2), and Ft920 raises it in both the first and the fourth.
        switch (m_radios) {
        case C::Ft1000mp:
            return {{bytes({0, 0, 0, wide ? 0 : 2, 0x8C}), label}};
        case C::Ft1000d:
        case C::Ft1000EarlyRom:
            return {{bytes({0, 0, 0, wide ? 0x80 : 0x82, 0x8C}), label}};
        case C::Ft920:
            return {
                {wide ? bytes({0x80, 0, 0, 0x80, 0x8C}) : bytes({0x82, 0, 0, 0x82, 0x8C}), label}};
        default:
            return {};
        }
    }

    QList<QByteArray> edspCommands(qint16 bandwidth, const QString &mode,
                                   int pitchCode) const override
    {
        // The FT-1000MP's DSP filters.
        if (m_radios != C::Ft1000mp)
            return {};
        // The pitch in 10 Hz steps and the cut-off in 20 Hz steps, rounded.
        const int pitch = roundedDivide((pitchCode * 3 + 300) / 10.0);
        // A pitch code of 100 gives (300 + 300) / 10 = 60, and a bandwidth of 2400 gives a cut-off
        // of 120. The mask keeps the result within the one byte it is sent in.
        const int cutOff = roundedDivide(bandwidth / 20.0) & 0xFF;
        QList<QByteArray> commands;
        const QString m = mode.toLower();
        if (m == QLatin1String("rtty")) {
            if (bandwidth == 1)
                commands << bytes({0, 0, 0, 0x40, 0x75});
            else if (bandwidth == 2)
                commands << bytes({0, 0, 0x30, 0x48, 0x75});
        } else if (m == QLatin1String("cw")) {
            // For cw the bandwidth is a choice from a fixed list, not a cut-off: 60, 120 and 240
            // each have their own fourth byte and send the pitch with it. Another value sends
            // nothing.
            if (bandwidth == 1)
                commands << bytes({0, 0, 0, 0x40, 0x75});
            else if (bandwidth == 60)
                commands << bytes({0, 0, pitch, 0x47, 0x75});
            else if (bandwidth == 120)
                commands << bytes({0, 0, pitch, 0x46, 0x75});
            else if (bandwidth == 240)
                commands << bytes({0, 0, pitch, 0x45, 0x75});
        } else if (m == QLatin1String("lpf") || m == QLatin1String("hpf")) {
            // Bandwidth 1 writes the three settings 0x42, 0x41 and 0x40. Otherwise lpf puts its
            // cut-off into 0x41 and hpf into 0x42, and the opposite one gets the value that
            // bandwidth 1 gives it, so no earlier cut-off stays in force beside the new one.
            if (bandwidth == 1)
                commands << bytes({0, 0, 0, 0x42, 0x75}) << bytes({0, 0, 0x96, 0x41, 0x75})
                         << bytes({0, 0, 0, 0x40, 0x75});
            else if (m == QLatin1String("lpf"))
                commands << bytes({0, 0, 0, 0x42, 0x75}) << bytes({0, 0, cutOff, 0x41, 0x75});
            else
                commands << bytes({0, 0, 0x96, 0x41, 0x75}) << bytes({0, 0, cutOff, 0x42, 0x75});
        }
        return commands;
    }

    RigReading parseFrequencyReply(const RigContext &, const QByteArray &r) const override
    {
        RigReading out;
        // bigEndian() counts its start from 0, while at() and bcdNumber() count from 1: at(r, 2)
        // in the Ft100 case is the first byte of the value that bigEndian(r, 1, 4) reads.
        const int n = int(r.size());
        switch (m_radios) {
        case C::Ft1000mp:
            if (n != 32)
                return unusable();
            // The radio counts in sixteenths of 10 Hz: 22440000 / 16 = 1402500, and
            // roundedDivide() rounds off what does not come out even.
            out.frequency = roundedDivide(bigEndian(r, 1, 4) / 16.0);
            out.splitFrequency = roundedDivide(bigEndian(r, 17, 4) / 16.0);
            // The three low bits hold the mode, and a set top bit in the next byte adds 10. That
            // turns 2 (cw) into 12 (cwr) and 5 (rtty) into 15 (rttyu).
            out.modeCode = (at(r, 8) & 7) + (at(r, 9) > 127 ? 10 : 0);
            break;
        case C::Ft1000d:
            if (n < 32)
                return unusable();
            out.frequency = qint32(bigEndian(r, 1, 3));
            out.splitFrequency = qint32(bigEndian(r, 17, 3));
            out.modeCode = (at(r, 8) & 7) + (at(r, 9) > 127 ? 10 : 0);
            break;
        case C::Ft1000EarlyRom:
            if (n < 1636)
                return unusable();
            // The three bytes are the 10 Hz count itself. Split is taken from this same reply,
            // since after() sends this radio no status request.
            out.frequency = qint32(bigEndian(r, 24, 3));
            out.splitFrequency = qint32(bigEndian(r, 40, 3));
            out.modeCode = at(r, 9) & 7;
            out.splitState = at(r, 1) & 1;
            break;
        case C::Ft747: {
            const qint64 a = bcdNumber(r, {9, 10, 11, 12});
            const qint64 b = bcdNumber(r, {17, 18, 19, 20});
            // bcdNumber() gives -1 for a byte that is not decimal; the frequency then becomes 0
            // and splitFrequency stays unset. Four bytes hold at most 99999999, and ten times that
            // still fits a qint32.
            out.frequency = a > 0 ? qint32(a * 10) : 0;
            if (b >= 0)
                out.splitFrequency = qint32(b * 10);
            out.modeCode = at(r, 10) & 0x16;
            out.splitState = (at(r, 1) >> 1) & 1;
            break;
        }
        case C::Ft757: {
            // The reply has the least significant byte first, so the positions run backwards:
            // bytes 11 to 14 holding 00 25 40 01 give 1402500.
            const qint64 a = bcdNumber(r, {14, 13, 12, 11});
            const qint64 b = bcdNumber(r, {19, 18, 17, 16});
            out.frequency = a > 0 ? qint32(a) : 0;
            if (b >= 0)
                out.splitFrequency = qint32(b);
            out.modeCode = at(r, 10) & 7;
            out.splitState = (at(r, 1) >> 1) & 1;
            break;
        }
        case C::Ft817: {
            if (n < 5)
                return unusable();
            // The last five bytes count, so extra bytes ahead of them are passed over: 01 40 25 00
            // 01 gives 1402500 and mode 1, usb.
            const QByteArray last = r.right(5);
            const qint64 a = bcdNumber(last, {1, 2, 3, 4});
            out.frequency = a > 0 ? qint32(a) : 0;
            out.modeCode = at(last, 5);
            break;
        }
        case C::Ft100:
        case C::Ft920: {
            const bool ft100 = m_radios == C::Ft100;
            // With a top byte of 32 or more, both frequencies stay unset while the mode below is
            // still read.
            if (at(r, 2) < 32) {
                // Ft100 counts in eighths of 10 Hz, so 11220000 gives 1402500; Ft920 counts in Hz,
                // so 14025000 gives the same.
                const double scale = ft100 ? 0.125 : 0.1;
                out.frequency = roundedDivide(bigEndian(r, 1, 4) * scale);
                out.splitFrequency = roundedDivide(bigEndian(r, ft100 ? 17 : 15, 4) * scale);
            }
            if (ft100) {
                static const int map[] = {0, 1, 2, 12, 3, 6, 4, 4};
                out.modeCode = map[at(r, 6) & 7];
            } else {
                const int b = at(r, 8);
                const int code = b & 7;
                // Bit 0x40 means usb whatever the low bits say. Otherwise 0 stays lsb and the
                // other codes move up by one, so 1 becomes 2 (cw).
                out.modeCode = (b & 0x40) ? 1 : (code > 0 ? code + 1 : code);
            }
            break;
        }
        case C::Ft900:
            // Fourteen bytes are just enough for the second value, which takes offsets 10 to 13.
            if (n < 14)
                return unusable();
            out.frequency = roundedDivide(bigEndian(r, 1, 4) / 16.0);
            out.splitFrequency = roundedDivide(bigEndian(r, 10, 4) / 16.0);
            out.modeCode = at(r, 7) & 7;
            break;
        }
        return out;
    }

    RigReading parseStatusReply(const RigContext &rig, const QByteArray &r) const override
    {
        if (!readsStatusFlags())
            return unusable();
        RigReading out;
        // The shortest reply accepted; where after() sends a status request, it asks for at least
        // this many bytes. Split is bit 0 of the first byte.
        const bool five =
            m_radios == C::Ft1000d || m_radios == C::Ft1000EarlyRom || rig.caps().fiveByteStatus;
        if (r.size() < (five ? 5 : 6))
            return unusable();
        out.splitState = at(r, 1) & 1;
        return out;
    }

    QString decodeRigMode(const RigContext &, int code, const QString &cwSideband,
                          qint32) const override
    {
        switch (m_radios) {
        case C::Ft1000mp:
        case C::Ft1000d:
        case C::Ft100:
        case C::Ft920:
            return yaesuCwModeName(code, cwSideband);
        case C::Ft747:
        case C::Ft757:
            return listedModeName(code, {"lsb", "usb", "cw", "cw", "am", "fm"});
        case C::Ft817:
            // The empty names keep the places of codes 5 to 7 and 9, so that 8 still finds fm and
            // 10 finds rtty.
            return listedModeName(code,
                                  {"lsb", "usb", "cw", "cwr", "am", "", "", "", "fm", "", "rtty"});
        // Ft1000EarlyRom and Ft900 get no name from the code; for Ft900 the constructor sets
        // modeNamedByLastText.
        default:
            return {};
        }
    }

    FrequencyQuery sMeterQuery(const RigContext &) const override
    {
        if (m_radios == C::Ft817)
            return {bytes({0, 0, 0, 0, 0xE7}), 1};
        if (m_radios == C::Ft747 || m_radios == C::Ft757)
            return {bytes({0, 0, 0, 1, 0x10}), 5};
        return {bytes({0, 0, 0, 0, 0xF7}), 5};
    }

    std::optional<int> parseSMeterReply(const RigContext &, int catalogueRow,
                                        const QByteArray &r) const override
    {
        const int n = int(r.size());
        switch (m_radios) {
        case C::Ft747:
        case C::Ft757:
            if (n == 0)
                return std::nullopt;
            return int(quint8(r[0])) * 17;
        case C::Ft817:
            if (n == 0)
                return std::nullopt;
            // The FT-817/857/897 row reads 0..15, the FT-847 0..31.
            if (catalogueRow == 31)
                return (quint8(r[0]) & 15) * 250 / 15;
            // A full 31 gives 186. In the row above a full 15 gives 250, multiplied before the
            // division so that integer arithmetic does not cut 9 / 15 to 0.
            return (quint8(r[0]) & 31) * 6;
        default:
            // An empty reply reads as 0 here, where the classes above report no reading.
            return n > 0 ? int(quint8(r[0])) : 0;
        }
    }

    QString frequencyReplyTrace(const QByteArray &reply) const override
    {
        switch (m_radios) {
        case C::Ft1000d:
            return QStringLiteral("FT1000D freq read: ") + hex(reply);
        case C::Ft817:
            return QStringLiteral("847 get freq data: ") + hex(reply);
        case C::Ft100:
            return QStringLiteral("FT100 get freq data: ") + hex(reply);
        case C::Ft920:
            return QStringLiteral("FT920 get freq data: ") + hex(reply);
        default:
            return {};
        }
    }

    QStringList sMeterTrace(const RigContext &rig, const QByteArray &r, int value) const override
    {
        if (m_radios == C::Ft747 || m_radios == C::Ft757)
            return {};
        if (m_radios == C::Ft817)
            return {QStringLiteral("S-meter: ") + QString::number(value)};
        return CatProtocol::sMeterTrace(rig, r, value);
    }

    QStringList replyTrace(PollStage stage, const QByteArray &reply,
                           const RigReading &r) const override
    {
        if (stage != PollStage::Status)
            return CatProtocol::replyTrace(stage, reply, r);
        QStringList lines{QStringLiteral("Got Status: ") + hex(reply)};
        if (r.splitState)
            lines << QStringLiteral("Got split: ") + QString::number(*r.splitState);
        return lines;
    }

    NextQuery after(PollStage done, const RigContext &rig) const override
    {
        // The status reply is the last one of a poll for radios with flags, so this test must come
        // before the hand-over to the base class.
        if (done == PollStage::Status && readsStatusFlags())
            return NextQuery::signal();
        if (done != PollStage::Frequency)
            return CatProtocol::after(done, rig);
        switch (m_radios) {
        case C::Ft1000mp:
            return {PollStage::Status, bytes({0, 0, 0, 1, 0xFA}), QStringLiteral("Read Status:"),
                    6};
        case C::Ft1000d:
            return {PollStage::Status, bytes({0, 0, 0, 0, 0xFA}), QStringLiteral("Read Status:"),
                    5};
        case C::Ft1000EarlyRom: {
            // No request follows, because the frequency reply already held the split state.
            // keepBusy sets this ending apart from the one for Ft747 and Ft757.
            NextQuery end;
            end.pendingFirst = false;
            end.keepBusy = true;
            return end;
        }
        case C::Ft747:
        case C::Ft757: {
            // The one status reply holds everything, and it ends the
            // exchange: held busy, the watchdog would take a radio that
            // answers every read for a silent one.
            NextQuery end;
            end.pendingFirst = false;
            return end;
        }
        case C::Ft817:
            return NextQuery::signal();
        case C::Ft100:
        case C::Ft920:
            return {PollStage::Status, bytes({0, 0, 0, 1, 0xFA}), QStringLiteral("Get Status"), 8};
        case C::Ft900:
            return {PollStage::Status, bytes({0, 0, 0, 1, 0xFA}), QStringLiteral("Get Split"),
                    rig.caps().fiveByteStatus ? 5 : 6};
        }
        return {};
    }

private:
    // The radios answering the "Read Status" flags.
    bool readsStatusFlags() const
    {
        // Ft1000EarlyRom counts as a reader of the flags although after() does not ask it for
        // them, since initSequence() does.
        return m_radios != C::Ft747 && m_radios != C::Ft757 && m_radios != C::Ft817;
    }
    // The FT-1000 class: dual receive and its bandwidth command.
    bool hasDualCommand() const
    {
        return m_radios == C::Ft1000mp || m_radios == C::Ft1000d || m_radios == C::Ft1000EarlyRom;
    }
};

} // namespace

const CatProtocol &yaesuFiveByte(YaesuFiveByteClass radios)
{
    // The names must stand in the order of the enum's values, because protocolOfClass() uses the
    // value as the index; a new class of radio goes in at its own place.
    return protocolOfClass<YaesuFiveByte, C::Ft1000mp, C::Ft1000d, C::Ft1000EarlyRom, C::Ft747,
                           C::Ft757, C::Ft817, C::Ft100, C::Ft920, C::Ft900>(radios);
}

} // namespace tavrix::cat::protocols
