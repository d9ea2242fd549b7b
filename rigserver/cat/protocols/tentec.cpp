/*
 * Speaks the Ten-Tec commands to two radios that share the frame but not its contents: the Orion
 * takes decimal text where the Omni VII often takes raw bytes. One class serves both, and its
 * methods branch on orion() where the two differ. A poll starts with the frequency query, and
 * after() then asks for VFO B, the split state and the mode in turn, each reply going to its own
 * parse method. The objects do not change once built, and tenTec() hands out one for each class of
 * radio.
 */
#include "rigserver/cat/protocols/tentec.h"

#include <cmath>
#include <utility>

#include "rigserver/cat/catbytes.h"
#include "rigserver/cat/catprotocol.h"
#include "rigserver/cat/protocols/protocolhelpers.h"
#include "rigserver/cat/tracetext.h"

namespace tavrix::cat::protocols {

namespace {

using C = TenTecClass;

// The length of a count decides its unit: five to eight digits are 10 Hz units, four are kHz, one
// or two are MHz. So 1402500 becomes "14025000", 7030 becomes "07030000" and 7 becomes
// "007000000", each in Hz.
constexpr WidenColumn TenTecDigits{
    {{2, 6}, {1, 6}, AsIs, {1, 3}, {2, 1}, {1, 1}, {0, 1}, {0, 1}, AsIs}, 8};

// Hz as four bytes, most significant first, as the Omni VII takes them.
QByteArray hertzBytes(quint32 hz)
{
    return QByteArray() + char(hz >> 24) + char(hz >> 16) + char(hz >> 8) + char(hz);
}

class TenTec final : public ClassProtocol<C>
{
public:
    explicit TenTec(C radios) : ClassProtocol(radios)
    {
        m_traits.framing = ReplyFraming::Text;
        m_traits.initCheck = InitCheck::Identity;
        // Routing goes by stageOfReply(), whose heads, bar one, start with '@' as the Orion's
        // answers do; the Omni VII's start with a bare letter such as 'A' or 'M'.
        m_traits.routesByPrefix = radios == C::Orion;
    }

    QByteArray replyTerminator() const override { return "\r"; }

    InitPlan initSequence(const RigContext &, bool) const override
    {
        InitPlan plan;
        plan.terminator = replyTerminator();
        if (orion())
            plan.writes << write("*Q@\r", "Set response char to *", true)
                        << write("?RMM\r", "Check mode for Orion");
        else
            plan.writes << write("?M\r", "Check for OMNI VII", true);
        plan.awaitsReply = true;
        return plan;
    }

    bool identifiesRig(const RigContext &, const QByteArray &reply) const override
    {
        return orion() ? reply.contains("RMM") : reply.contains('M');
    }

    QByteArray widenFrequencyDigits(const RigContext &, qint32 frequency) const override
    {
        return widenDigits(TenTecDigits, frequency);
    }

    QByteArray frequencyCommand(const RigContext &, const QByteArray &d) const override
    {
        if (!orion())
            return "*A" + hertzBytes(d.toUInt()) + '\r';
        // The point goes six places from the end: "14025000" gives "*AF14.025000". qMax keeps the
        // place from going negative for a text of fewer than six digits, which then follows the
        // point whole.
        const int dot = qMax(0, int(d.size()) - 6);
        return "*AF" + d.left(dot) + '.' + d.mid(dot) + '\r';
    }

    FrequencyQuery frequencyQuery(const RigContext &, bool) const override
    {
        return {orion() ? "?AF\r" : "?A\r", 0};
    }

    CatWrite pttCommand(const RigContext &, bool transmit, const QByteArray &) const override
    {
        const QString state = transmit ? QStringLiteral("True") : QStringLiteral("False");
        if (orion())
            return {transmit ? "*TK\r" : "*TU\r", QStringLiteral("PTT ") + state};
        // The state is a raw byte, 4 or 0, followed by a zero byte. Both are added as char, since
        // a zero inside a plain string literal would end the text there.
        return {QByteArray("*T") + char(transmit ? 4 : 0) + char(0) + '\r',
                QStringLiteral("Set PTT ") + state};
    }

    void addModeCommand(const RigContext &, int i, const QString &mode, ModeSettings &,
                        ModeCommand &out) const override
    {
        if (orion()) {
            // Indexed by the mode row, which must be 0 to 13. A plain 0 means no command for that
            // row, while the character '0' is a real code. Row 0 sends '1', which parseModeReply()
            // reads back as common mode 0, lsb.
            static const char modes[] = {'1', '0', '2', '3', '4', '4', '5',
                                         '6', '6', '6', '6', 0,   0,   0};
            if (modes[i])
                out.writes << CatWrite{QByteArray("*RMM") + modes[i] + '\r',
                                       QStringLiteral("Set Mode")};
        } else {
            static const char *const modes[] = {"22", "11", "33", "55", "00",    "44",    "44",
                                                "68", "68", "68", "68", nullptr, nullptr, nullptr};
            if (modes[i])
                out.writes << CatWrite{QByteArray("*M") + modes[i] + '\r',
                                       QStringLiteral("Set Mode") + mode};
        }
    }

    QList<CatWrite> splitFrequencyCommands(const RigContext &, qint32 f, bool onlyFrequency,
                                           bool splitOff, bool) const override
    {
        QList<CatWrite> out;
        // f is a count of 10 Hz that has not gone through widenFrequencyDigits(), so both forms
        // convert it here: 1402500 becomes 14.025000 MHz or 14025000 Hz. Zero or less leaves VFO B
        // as it is.
        if (f > 0)
            out << write(orion() ? "*BF" + mhzText(f) + '\r'
                                 : "*B" + hertzBytes(quint32(qint64(f) * 10)) + '\r',
                         "Set VFO B");
        // Split goes on after the frequency is set, so the radio does not transmit on the old VFO
        // B frequency in between.
        if (!onlyFrequency && !splitOff)
            out << write(orion() ? QByteArray("*KVABB\r") : QByteArray("*N\x01\r", 4), "Split ON");
        return out;
    }

    QList<CatWrite> endSplitCommands(const RigContext &, bool) const override
    {
        // The length 4 is needed: the state byte here is zero, and without a length the
        // constructor would stop at it and keep just "*N".
        return {write(orion() ? QByteArray("*KVABA\r") : QByteArray("*N\x00\r", 4), "End Split")};
    }

    QList<CatWrite> transmitOnBCommands(const RigContext &) const override
    {
        return {
            write(orion() ? QByteArray("*KVABB\r") : QByteArray("*N\x01\r", 4), "Turn on split")};
    }

    QList<CatWrite> bandwidthCommands(const RigContext &, const QString &word, int,
                                      QString &) const override
    {
        if (!orion())
            return {};
        const bool wide = word == QLatin1String("wide");
        return {{wide ? "*RMF6000\r*RSF6000\r" : "*RMF1200\r*RSF1200\r",
                 QStringLiteral("Set Bandwidth ") + word}};
    }

    RigReading parseFrequencyReply(const RigContext &, const QByteArray &r) const override
    {
        RigReading out;
        if (orion()) {
            if (!r.startsWith("@AF"))
                return out;
            // Drops the three-character head and the closing carriage return, so "@AF14025000"
            // with its end gives 14025000 Hz, or 1402500 units. A result of zero or less is stored
            // as 0.
            const qint32 f = hertzToUnits(leadingNumber(r.mid(3, r.size() - 4)));
            out.frequency = f > 0 ? f : 0;
        } else if (r.size() >= 6 && r[0] == 'A') {
            // Six bytes are the 'A', four of frequency and the carriage return; 00 D6 01 28 reads
            // as 14025000 Hz.
            out.frequency = hertzToUnits(qint64(bigEndian(r, 1, 4)));
        }
        return out;
    }

    RigReading parseStatusReply(const RigContext &, const QByteArray &r) const override
    {
        RigReading out;
        if (orion()) {
            if (r.startsWith("@B") && r.size() > 4)
                out.splitFrequency = hertzToUnits(leadingNumber(r.mid(3, r.size() - 4)));
        } else if (r.size() >= 6 && r[0] == 'B') {
            out.splitFrequency = hertzToUnits(qint64(bigEndian(r, 1, 4)));
        }
        return out;
    }

    RigReading parseSplitStatusReply(const RigContext &, const QByteArray &r) const override
    {
        RigReading out;
        if (!orion()) {
            out.splitState = leadingNumber(r.mid(1, 1)) == 1 ? 1 : 0;
        } else if (r.size() >= 6 && r.startsWith("@K")) {
            // Index 5 is the letter that differs between "*KVABB" and "*KVABA", the commands that
            // turn split on and off. Another letter leaves the state unset.
            if (r[5] == 'B')
                out.splitState = 1;
            else if (r[5] == 'A')
                out.splitState = 0;
        }
        return out;
    }

    RigReading parseModeReply(const RigContext &, const QByteArray &r) const override
    {
        RigReading out;
        if (orion()) {
            // Turns the radio's digit into the common mode number: '3' gives 12, which
            // commonModeName() calls cwr. codeFrom() rejects characters outside '0' to '6', so
            // modeRead can be true while modeCode stays unset.
            static const int t[] = {1, 0, 2, 12, 3, 4, 5};
            if (r.size() >= 5 && r.startsWith("@RMM")) {
                out.modeRead = true;
                if (auto code = codeFrom(t, 7, r[4] - '0'))
                    out.modeCode = *code;
            }
        } else {
            // The reverse of the Omni VII table in addModeCommand(): "22" is sent for row 0, and a
            // '2' in the answer gives 0 again.
            static const int t[] = {3, 1, 0, 2, 4, 12, 5};
            if (r.size() >= 2 && r[0] == 'M') {
                out.modeRead = true;
                if (auto code = codeFrom(t, 7, int(leadingNumber(r.mid(1, 1)))))
                    out.modeCode = *code;
            }
        }
        return out;
    }

    QString decodeRigMode(const RigContext &, int code, const QString &, qint32) const override
    {
        return commonModeName(code);
    }

    FrequencyQuery sMeterQuery(const RigContext &) const override { return {"?S\r", 0}; }

    std::optional<int> parseSMeterReply(const RigContext &, int, const QByteArray &r) const override
    {
        if (orion()) {
            if (!r.startsWith("@S"))
                return std::nullopt;
            // The factor is 5/3, so 30 reads as 50. The arithmetic is done in double, so no
            // fraction is cut before the rounding.
            return meterReading(double(leadingNumber(r.mid(4))) * 5 / 3.0);
        }
        if (r.size() < 5)
            return std::nullopt;
        // Two fields of two digits are added: "S0930" gives 9 and 30 / 6 = 5, so the reading is (9
        // + 5) * 15 = 210.
        const qint64 a = leadingNumber(r.mid(1, 2)) & 127;
        const qint64 b = qint64(std::nearbyint(leadingNumber(r.mid(3, 2)) / 6.0));
        return int((a + b) * 15);
    }

    QStringList replyTrace(PollStage stage, const QByteArray &reply,
                           const RigReading &r) const override
    {
        const QString text = QString::fromLatin1(reply);
        const auto split = [&]() -> QStringList {
            if (!r.splitState)
                return {};
            return {*r.splitState == 1 ? QStringLiteral("Split ON") : QStringLiteral("Split OFF")};
        };
        switch (stage) {
        case PollStage::Status:
            return {orion() ? QStringLiteral("Split freq data: ") + text
                            : QStringLiteral("Omni VII VFO B: ") + hex(reply)};
        case PollStage::SplitStatus:
            if (orion())
                return reply.isEmpty()
                           ? QStringList{}
                           : QStringList{QStringLiteral("VFO Status: ") + text} + split();
            return QStringList{QStringLiteral("Omni VII VFO status: ") + text} + split();
        case PollStage::Mode:
            if (orion())
                return reply.isEmpty() ? QStringList{}
                                       : QStringList{QStringLiteral("Orion mode: ") + text};
            return {QStringLiteral("Omni VII mode: ") + text};
        default:
            return {};
        }
    }

    QString frequencyReplyTrace(const QByteArray &reply) const override
    {
        return orion() ? QString() : QStringLiteral("Omni VII VFO A: ") + hex(reply);
    }

    QStringList sMeterTrace(const RigContext &rig, const QByteArray &r, int value) const override
    {
        if (orion())
            return CatProtocol::sMeterTrace(rig, r, value);
        // The Omni VII's own spelling.
        return {QStringLiteral("Omni VII s-meter: ") + QString::fromLatin1(r),
                QStringLiteral("Got Signal Stremgth: ") + QString::number(value)};
    }

    NextQuery after(PollStage done, const RigContext &rig) const override
    {
        // PollStage::Status stands for the VFO B frequency in this class, and the split state has
        // a stage of its own. A changed query needs the matching parse method changed with it.
        switch (done) {
        case PollStage::Frequency:
            return {PollStage::Status, orion() ? "?BF\r" : "?B\r",
                    orion() ? QStringLiteral("Get Split Freq") : QStringLiteral("Get Sub Freq")};
        case PollStage::Status:
            return {PollStage::SplitStatus, orion() ? "?KV\r" : "?N\r",
                    QStringLiteral("Get VFO Status")};
        case PollStage::SplitStatus:
            return {PollStage::Mode, orion() ? "?RMM\r" : "?M\r", QStringLiteral("Get Mode")};
        default:
            return CatProtocol::after(done, rig);
        }
    }

    std::optional<PollStage> stageOfReply(const QByteArray &reply) const override
    {
        static constexpr std::pair<const char *, PollStage> Heads[] = {
            {"@A", PollStage::Frequency},   {"@B", PollStage::Status}, {"@R", PollStage::Mode},
            {"@K", PollStage::SplitStatus}, {"@S", PollStage::SMeter}, {"!Z", PollStage::End},
        };
        // Two characters are enough to tell the stages apart, so "@RMM" is found as "@R".
        const QByteArray head = reply.left(2);
        for (const auto &[text, stage] : Heads)
            if (head == text)
                return stage;
        return std::nullopt;
    }

    PortLines portLines(const RigContext &) const override
    {
        // The Orion wants hardware handshake with the lines low, the Omni VII
        // both lines high; neither waits for them to settle.
        PortLines lines;
        lines.hardwareHandshake = lines.tracesHandshake = orion();
        lines.fixedLevel = !orion();
        lines.settles = false;
        return lines;
    }

    int missLimit(const RigContext &) const override { return orion() ? 2 : 3; }
    BusyRecovery busyRecovery(const RigContext &) const override
    {
        return orion() ? BusyRecovery::ReissueStep : BusyRecovery::Reset;
    }

private:
    bool orion() const { return m_radios == C::Orion; }
};

} // namespace

const CatProtocol &tenTec(TenTecClass radios)
{
    // The order must follow the enum, since its value is the index into the array. The objects are
    // built at the first call and live until the program ends.
    return protocolOfClass<TenTec, C::Orion, C::OmniVII>(radios);
}

} // namespace tavrix::cat::protocols
