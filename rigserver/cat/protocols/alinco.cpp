/*
 * Builds the command texts for two classes of radio and reads their replies by fixed character
 * position. One protocol class serves both, and dx77() picks the branch in most methods. The
 * constructor sets the traits that describe how long the answers are and how they are checked.
 * after() chains the queries of one poll, and the parse methods read what it asked for at each
 * stage, so a query and its parser must change together.
 */
#include "rigserver/cat/protocols/alinco.h"

#include "rigserver/cat/catbytes.h"
#include "rigserver/cat/catprotocol.h"
#include "rigserver/cat/protocols/protocolhelpers.h"

namespace tavrix::cat::protocols {

namespace {

using C = AlincoClass;

// For the DxSr8 the stage names differ from what is asked: Status fetches the transmit frequency,
// SplitStatus the mode and Mode the split switch. The parsers and replyTrace() follow that same
// order. The methods are const and keep nothing between calls.
class Alinco final : public ClassProtocol<C>
{
public:
    explicit Alinco(C radios) : ClassProtocol(radios)
    {
        CatTraits &t = m_traits;
        t.framing = ReplyFraming::Text;
        t.unusableFrequencyEndsExchange = true;
        if (radios == C::Dx77) {
            t.sMeterLabel = "Get S-Meter";
            t.frequencyReplyHoldsSplit = true;
            t.statusSplitAlways = true;
        } else {
            // Every command is answered, "OK" when it was taken.
            t.splitReadingReportedRaw = true;
            // The echo of "AL~RW_PTT01" with CR LF takes 13 characters, leaving four for "OK" and
            // a line end: 17. A set frequency has eight digits in place of two, which makes 23.
            t.setFrequencyAnswer = {true, 23};
            t.pttAnswer = {true, 17};
            t.badAnswerTrace = "Alinco bad data after ";
            // Each answer is the command's echo and "OK" (the set frequency's
            // as long as the receive frequency's).
            t.splitDelivery = SplitDelivery::AnsweredThenSwitch;
            t.splitFrequencyAnswerLength = 23;
            t.splitSwitchAnswerLength = 17;
        }
    }

    InitPlan initSequence(const RigContext &, bool) const override
    {
        InitPlan plan;
        plan.readyAtOnce = plan.startsPoll = plan.serialOnAtOnce = true;
        return plan;
    }

    QByteArray widenFrequencyDigits(const RigContext &, qint32 frequency) const override
    {
        return widenDigits(HertzDigits, frequency);
    }

    QByteArray frequencyCommand(const RigContext &, const QByteArray &d) const override
    {
        return dx77() ? "AL0B" + d + '\r' : "AL~RW_RXF" + d + "\r\n";
    }

    FrequencyQuery frequencyQuery(const RigContext &, bool) const override
    {
        if (dx77())
            return {"AL3H\r", 36};
        // The reply opens with the echo of this query, 11 characters with CR LF. Eight digits and
        // a line end bring it to 21, which is why the parsers read from index 11.
        return {"AL~RR_RXF\r\n", 21};
    }

    CatWrite pttCommand(const RigContext &, bool transmit, const QByteArray &) const override
    {
        // The Dx77 gets an empty write here, as this protocol has no PTT command for it.
        if (dx77())
            return {};
        return {transmit ? "AL~RW_PTT01\r\n" : "AL~RW_PTT00\r\n",
                QStringLiteral("PTT ") +
                    (transmit ? QStringLiteral("True") : QStringLiteral("False"))};
    }

    QString cwSidebandMode(const RigContext &, const QString &requested,
                           ModeSettings &s) const override
    {
        QString mode = requested;
        // The settings are passed by reference, so "cus" is replaced by "usb" for the caller too.
        // Only a plain "cw" request is turned into "cwr"; a requested "cwr" stays as it is.
        if (s.cwSideband == QLatin1String("cus"))
            s.cwSideband = QStringLiteral("usb");
        if (s.cwSideband == QLatin1String("lsb") && mode == QLatin1String("cw"))
            mode = QStringLiteral("cwr");

        return mode;
    }

    void addModeCommand(const RigContext &, int i, const QString &, ModeSettings &,
                        ModeCommand &out) const override
    {
        const QString label = QStringLiteral("Set Mode");
        if (dx77()) {
            // Indexed by the program's mode index, which must lie in 0 to 13. Index 6 sends
            // "AL2G5", and 5 is the code decodeRigMode() names "fm". A -1 means the mode is not
            // sent and no write is added.
            static const int g[] = {0, 1, 2, 3, 4, -1, 5, 0, 1, 0, 1, -1, -1, -1};
            if (g[i] >= 0)
                out.writes << CatWrite{"AL2G" + QByteArray::number(g[i]) + '\r', label};
            return;
        }
        // The radio's own list: 00 USB, 01 LSB, 02 CW-U, 03 CW-L, 04 AM, 05 FM.
        static const char *const rfm[] = {"01", "00", "02", "03", "04",    nullptr, "05",
                                          "01", "00", "00", "00", nullptr, nullptr, nullptr};
        // A nullptr entry leaves the command without a write and without the acknowledged flag, so
        // the caller is not told to expect an answer to something that was not sent.
        if (rfm[i]) {
            out.writes << CatWrite{QByteArray("AL~RW_RFM") + rfm[i] + "\r\n", label};
            out.replyLength = 17;
            out.acknowledged = true;
        }
    }

    QList<CatWrite> splitFrequencyCommands(const RigContext &, qint32 f, bool, bool,
                                           bool) const override
    {
        QList<CatWrite> out;
        if (dx77()) {
            // Without a split frequency the list stays empty and VFO B keeps what it has. The
            // Dx77's split switch is not sent from here either; transmitOnBCommands() does that.
            if (f > 0)
                out << write("AL0A" + hzText(f, 8) + '\r', "Set VFO B");
            return out;
        }
        // The split switch follows once the radio has taken the frequency.
        if (f > 0)
            out << write("AL~RW_TXF" + hzText(f, 8) + "\r\n", "Set VFO B");
        return out;
    }

    QList<CatWrite> endSplitCommands(const RigContext &, bool) const override
    {
        return {write(dx77() ? "AL2F0\r" : "AL~SW_SPL00\r\n", "End Split")};
    }

    QList<CatWrite> transmitOnBCommands(const RigContext &) const override
    {
        return {write(dx77() ? "AL2F1\r" : "AL~SW_SPL01\r\n", "Turn on split")};
    }

    RigReading parseFrequencyReply(const RigContext &, const QByteArray &r) const override
    {
        RigReading out;
        if (!dx77()) {
            out.frequency = hertzToUnits(leadingNumber(r.mid(11)));
            return out;
        }
        // This one reply carries both frequencies, at indexes 14 to 23 and 24 to 33, so anything
        // shorter than 34 characters would cut into the second.
        if (r.size() < 34)
            return unusable();
        out.frequency = hertzToUnits(leadingNumber(r.mid(14, 10)));
        out.splitFrequency = hertzToUnits(leadingNumber(r.mid(24, 10)));
        const char m = r[11];
        // Digits 0 to 5 are taken as the mode code and 6 to 9 become 0. Another character leaves
        // the code unset, while the frequencies above still stand.
        if (isDigit(m))
            out.modeCode = m - '0' <= 5 ? m - '0' : 0;
        return out;
    }

    RigReading parseStatusReply(const RigContext &, const QByteArray &r) const override
    {
        RigReading out;
        // The Dx77 was asked for its split switch and answers in words; the DxSr8 was asked for
        // its transmit frequency, which follows the echo.
        if (dx77())
            out.splitState = r.contains("ON") ? 1 : 0;
        else
            out.splitFrequency = hertzToUnits(leadingNumber(r.mid(11)));
        return out;
    }

    RigReading parseSplitStatusReply(const RigContext &rig, const QByteArray &r) const override
    {
        if (dx77())
            return CatProtocol::parseSplitStatusReply(rig, r);
        static const int t[] = {0, 1, 2, 3, 4, 5};
        RigReading out;
        out.modeRead = true;
        // The codes map to themselves; the table only limits them to 0 to 5. modeRead is set even
        // when codeFrom() finds no code, so the reply still counts as a mode reading.
        if (auto code = codeFrom(t, 6, int(leadingNumber(r.mid(11)))))
            out.modeCode = *code;
        return out;
    }

    RigReading parseModeReply(const RigContext &rig, const QByteArray &r) const override
    {
        if (dx77())
            return CatProtocol::parseModeReply(rig, r);
        RigReading out;
        // At this stage the DxSr8 was asked for its split switch, so the number is a split state
        // and not a mode.
        out.splitState = int(leadingNumber(r.mid(11)));
        return out;
    }

    QString decodeRigMode(const RigContext &, int code, const QString &, qint32) const override
    {
        // The first two names trade places because the Dx77 counts LSB as 0 and the DxSr8 counts
        // USB as 0. They must agree with the tables in addModeCommand().
        if (dx77())
            return listedModeName(code, {"lsb", "usb", "cw", "cwr", "am", "fm"});
        return listedModeName(code, {"usb", "lsb", "cw", "cwr", "am", "fm"});
    }

    FrequencyQuery sMeterQuery(const RigContext &) const override
    {
        if (dx77())
            return {"AL3A1\r", 6};
        return {};
    }

    std::optional<int> parseSMeterReply(const RigContext &, int, const QByteArray &r) const override
    {
        if (!dx77())
            return std::nullopt;
        return meterReading(double(leadingNumber(r.mid(3))));
    }

    QStringList sMeterTrace(const RigContext &, const QByteArray &, int value) const override
    {
        return {QStringLiteral("S-meter: ") + QString::number(value)};
    }

    QStringList replyTrace(PollStage stage, const QByteArray &reply,
                           const RigReading &r) const override
    {
        if (dx77())
            return stage == PollStage::Status
                       ? QStringList{QStringLiteral("Alinco split is ") +
                                     (r.splitState.value_or(0) ? QStringLiteral("ON")
                                                               : QStringLiteral("OFF"))}
                       : QStringList{};
        // The DX-SR8 answers from its 12th character on.
        const QString text = QString::fromLatin1(reply.mid(11));
        switch (stage) {
        case PollStage::Status:
            return {QStringLiteral("Split freq: ") + text};
        case PollStage::SplitStatus:
            return {QStringLiteral("Mode ") + text};
        case PollStage::Mode:
            return {QStringLiteral("Split status: ") + text};
        default:
            return {};
        }
    }

    bool acceptsAnswer(const QByteArray &reply) const override
    {
        // Only the DxSr8 confirms commands with "OK"; for the Dx77 there is nothing to look for,
        // so its answers pass.
        return dx77() || reply.contains("OK");
    }

    NextQuery after(PollStage done, const RigContext &rig) const override
    {
        // The Dx77 needs just two queries, since its frequency reply already holds the mode and
        // the split frequency. Only the split switch remains to be asked.
        if (dx77()) {
            if (done == PollStage::Frequency)
                return {PollStage::Status, "AL3I\r", QStringLiteral("Get Split"), 12};
            if (done == PollStage::Status)
                return NextQuery::signal();
            return CatProtocol::after(done, rig);
        }
        // The DX-SR8 runs its whole exchange, a waiting frequency or not.
        NextQuery next;
        // This setting serves the default case. The assignments below replace the whole object, so
        // their lists have to state false again.
        next.pendingFirst = false;
        switch (done) {
        case PollStage::Frequency:
            next = {PollStage::Status, "AL~RR_TXF\r\n", QStringLiteral("Get Split"), 21, false};
            break;
        case PollStage::Status:
            next = {PollStage::SplitStatus, "AL~RR_RFM\r\n", QStringLiteral("Get mode"), 15, false};
            break;
        case PollStage::SplitStatus:
            // The split query goes out, and the exchange counts as over.
            next = {PollStage::Mode, "AL~SR_SPL\r\n", QStringLiteral("Get Split status"), 15,
                    false};
            // Has to follow the assignment, which would otherwise reset the flag.
            next.releasesBusy = true;
            break;
        default:
            break;
        }
        return next;
    }

private:
    bool dx77() const { return m_radios == C::Dx77; }
};

} // namespace

const CatProtocol &alinco(AlincoClass radios)
{
    return protocolOfClass<Alinco, C::Dx77, C::DxSr8>(radios);
}

} // namespace tavrix::cat::protocols
