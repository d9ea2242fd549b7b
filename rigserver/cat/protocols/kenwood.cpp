/*
 * Builds the semicolon-ended text commands for Kenwood-style radios and turns the replies into
 * readings. A single class serves five radio classes: the class given at construction and the
 * rig's capability flags pick the dialect inside the methods. A poll goes from the main frequency
 * to VFO B, then to split status and, on Elecraft radios, to mode; after() names the next query
 * and the parse method for that stage reads its answer, so a query and its parser must change
 * together. Mode digits from the rig pass through kenwoodModeCode before decodeRigMode turns them
 * into names.
 */
#include "rigserver/cat/protocols/kenwood.h"

#include "rigserver/cat/catbytes.h"
#include "rigserver/cat/catprotocol.h"
#include "rigserver/cat/protocols/protocolhelpers.h"

namespace tavrix::cat {

// Translates the rig's mode digit into a mode code by table position. Digit 3 becomes 2 and digit
// 7 becomes 12, the two codes tested as CW further down; digits 4 and 5 become 4 and 3. Digits 0
// and 8 share code 0 with digit 1. The result is optional, so callers test it before they store a
// code.
std::optional<int> kenwoodModeCode(int digit)
{
    static const int t[] = {0, 0, 1, 2, 4, 3, 5, 12, 0, 15};
    return protocols::codeFrom(t, 10, digit);
}

namespace protocols {

namespace {

using C = KenwoodClass;

class Kenwood final : public ClassProtocol<C>
{
public:
    explicit Kenwood(C radios) : ClassProtocol(radios)
    {
        CatTraits &t = m_traits;
        t.framing = ReplyFraming::Text;
        t.initCheck = radios == C::Elecraft ? InitCheck::AnyAnswer : InitCheck::Identity;
        t.slowPollMs = radios == C::Ts440 ? 1000 : 0;
        t.sMeterLabel = "Get S-Meter";
        t.setFrequencyLabel = "Write Frequency";
        // The chained assignment gives both traits the same value: true for the four Kenwood
        // classes, false for Elecraft.
        t.splitResendsMode = t.splitModeWithFrequencyOnly = radios != C::Elecraft;
        t.copiesAtoB = radios == C::Elecraft;
    }

    QByteArray replyTerminator() const override { return ";"; }

    // Once the rig is initialised the plan carries just the terminator, with no writes and no
    // request to wait. Otherwise it ends with a query whose answer identifiesRig recognises: "MD"
    // for Elecraft, "IF" for the rest. Changing the query here without changing the prefix there
    // would break that match.
    InitPlan initSequence(const RigContext &rig, bool rigInitDone) const override
    {
        InitPlan plan;
        plan.terminator = replyTerminator();
        if (rigInitDone)
            return plan;
        if (elecraft()) {
            plan.writes << write("AI0;", "Turn off AI", true) << write("MD;", "Get Mode for init");
            if (rig.caps().k3Extensions)
                plan.writes << write("K31;", "Set K3 extended mode");
        } else {
            if (!rig.caps().keepsAutoInformation)
                plan.writes << write("AI0;", "Turn off auto info");
            plan.writes << write("IF;", "Get Mode (IF;) to check radio init:", true);
        }
        plan.awaitsReply = true;
        return plan;
    }

    bool identifiesRig(const RigContext &, const QByteArray &reply) const override
    {
        return reply.startsWith(elecraft() ? "MD" : "IF");
    }

    QByteArray widenFrequencyDigits(const RigContext &, qint32 frequency) const override
    {
        return widenDigits(KenwoodDigits, frequency);
    }

    // The two fixed zeros open an eleven-digit field, the same width hzText gives the FB commands,
    // so d has to supply the remaining nine digits.
    QByteArray frequencyCommand(const RigContext &, const QByteArray &d) const override
    {
        return "FA00" + d + ';';
    }

    FrequencyQuery frequencyQuery(const RigContext &, bool askVfoB) const override
    {
        return {askVfoB ? QByteArray("FB;") : QByteArray("FA;"), 0};
    }

    // A custom command replaces TX; when transmission starts and goes into the write unchanged, so
    // it must bring its own ";". Going back to receive uses RX; whether or not there is a custom
    // command.
    CatWrite pttCommand(const RigContext &, bool transmit,
                        const QByteArray &customCommand) const override
    {
        const QString label = QStringLiteral("Set PTT=") +
                              (transmit ? QStringLiteral("True") : QStringLiteral("False"));
        if (!transmit)
            return {"RX;", label};
        return {customCommand.isEmpty() ? QByteArray("TX;") : customCommand, label};
    }

    // Swaps "cw" for "cwr" when the chosen sideband is not the one plain CW has on that band. With
    // "usb", a pending frequency of 1402500 gives "cwr" and 2102500 stays "cw"; with "lsb" it is
    // the other way round. The border lies between 2099999 and 2100000, as in decodeRigMode, and
    // the two must agree or a mode would read back differently from how it was set.
    QString cwSidebandMode(const RigContext &rig, const QString &requested,
                           ModeSettings &s) const override
    {
        QString mode = requested;
        // CW on the sideband the operator chose, by band.
        if (!rig.caps().modePerVfo && !rig.caps().elecraftK3) {
            // A setting that is not three characters long is replaced in the caller's settings by
            // "cus", which matches neither sideband below, so "cw" passes through unswapped.
            if (s.cwSideband.size() != 3)
                s.cwSideband = QStringLiteral("cus");
            if (mode == QLatin1String("cw")) {
                if (s.cwSideband == QLatin1String("usb") && s.pendingFrequency < 2100000)
                    mode = QStringLiteral("cwr");
                else if (s.cwSideband == QLatin1String("lsb") && s.pendingFrequency > 2099999)
                    mode = QStringLiteral("cwr");
            }
        }

        return mode;
    }

    // Uses i as an index into two parallel tables of 14 entries, so the caller must keep it within
    // 0 to 13. A null entry means the mode has no command, and nothing is added to the writes.
    void addModeCommand(const RigContext &rig, int i, const QString &, ModeSettings &,
                        ModeCommand &out) const override
    {
        static const char *const md[] = {"MD1;", "MD2;", "MD3;", "MD7;", "MD5;", "MD5;",  "MD4;",
                                         "MD6;", "MD9;", "MD6;", "MD6;", "MD6;", nullptr, nullptr};
        static const char *const om[] = {"OM1;",  "OM2;",  "OM3;",  "OM7;", "OM5;",
                                         "OM5;",  "OM4;",  "OM6;",  "OM9;", "OM10;",
                                         "OM11;", "OM12;", nullptr, nullptr};
        if (rig.caps().modePerVfo) {
            // The TS-990 sets each VFO's mode on its own.
            if (om[i]) {
                // The table text is edited in place, once per VFO: "OM10;" becomes "OM010;" for
                // VFO A and then "OM110;" for VFO B. The second replacement depends on the first
                // having put the 0 in.
                QByteArray c(om[i]);
                c.replace("OM", "OM0");
                out.writes << CatWrite{c, QStringLiteral("Set Mode VFO A")};
                c.replace("OM0", "OM1");
                out.writes << CatWrite{c, QStringLiteral("Set Mode VFO B")};
            }
        } else if (md[i]) {
            QByteArray c(md[i]);
            out.writes << CatWrite{c, QStringLiteral("Set Mode")};
            // The first write has to be queued before this line, because replace() changes c
            // itself: "MD3;" turns into "MD$3;".
            if (rig.caps().k3Extensions)
                out.writes << CatWrite{c.replace("MD", "MD$"), QStringLiteral("K3 Dual Mode")};
        }
    }

    // A frequency of zero or less leaves VFO B untouched, and onlyFrequency leaves the split
    // switches untouched; with both, the list is empty. The order differs by class: TS-440 and
    // Elecraft load VFO B before turning split on, the others set FR and FT first. splitOff
    // matters just to the TS-440 branch, where it holds back SP1.
    QList<CatWrite> splitFrequencyCommands(const RigContext &rig, qint32 f, bool onlyFrequency,
                                           bool splitOff, bool dualRx) const override
    {
        QList<CatWrite> out;
        switch (m_radios) {
        case C::Ts440:
            // The TS-440S has no FR/FT: VFO B by FB, split by SP.
            if (f > 0)
                out << write("FB" + hzText(f, 11) + ';', "Set split freq");
            if (!onlyFrequency && !splitOff)
                out << write("SP1;", "Split ON");
            break;
        case C::Elecraft:
            if (f > 0)
                out << write("FB" + hzText(f, 11) + ';', "Set split freq");
            if (!onlyFrequency) {
                if (!rig.caps().elecraftK3)
                    out << write("FR0;", "Set split freq");
                out << write("FT1;", "Set split freq");
            }
            break;
        default:
            // Dual receive swaps the two roles: FR1 with FT0 instead of FR0 with FT1. splitTrace
            // reports the same pairs and has to follow any change here.
            if (!onlyFrequency) {
                out << write(dualRx ? "FR1;" : "FR0;", "Set split freq")
                    << write(dualRx ? "FT0;" : "FT1;", "Set split freq");
            }
            if (f > 0)
                out << write("FB" + hzText(f, 11) + ';', "Set split freq");
            break;
        }
        return out;
    }

    QString splitTrace(const RigContext &, bool onlyFrequency, bool dualRx) const override
    {
        if (onlyFrequency || elecraft() || m_radios == C::Ts440)
            return {};
        return dualRx ? QStringLiteral("Set split freq: FR1 and FT0 written to rig.")
                      : QStringLiteral("Set split freq: FR0 and FT1 written to rig.");
    }

    QList<CatWrite> endSplitCommands(const RigContext &, bool) const override
    {
        if (m_radios == C::Ts440)
            return {write("SP0;", "End Split")};
        return {write("FR0;", "End Split"), write("FT0;", "End Split")};
    }

    // Sends the same FR0 and FT1 pair as a normal split without dual receive, but leaves the
    // frequency of VFO B alone.
    QList<CatWrite> transmitOnBCommands(const RigContext &) const override
    {
        if (m_radios == C::Ts440)
            return {write("SP1;", "Turn on split")};
        return {write("FR0;", "Set VFO A"), write("FT1;", "Turn on split")};
    }

    QList<CatWrite> dualReceiveCommands(const RigContext &rig, bool on) const override
    {
        if (!elecraft() || !rig.caps().subReceiver)
            return {};
        return {{on ? "SB1;" : "SB0;",
                 on ? QStringLiteral("Turn ON dual rx") : QStringLiteral("Turn OFF dual rx")}};
    }

    CatWrite copyAtoBCommand(const RigContext &rig,
                             const QByteArray &subRxModeCommand) const override
    {
        // The K3's sub receiver takes the mode last given to it.
        if (elecraft() && rig.caps().subReceiver)
            return write(subRxModeCommand, "VFO B mode");
        return {};
    }

    // Codes 0 and 1 count as SSB, 2 and 12 as CW; other modes get no command. Any word other than
    // "wide" is taken as narrow. bwChoices is both input and output: an empty string is filled
    // with the default, and the caller sees that.
    QList<CatWrite> bandwidthCommands(const RigContext &, const QString &word, int modeCode,
                                      QString &bwChoices) const override
    {
        const bool wide = word == QLatin1String("wide");
        const QString label = QStringLiteral("Set Bandwidth ") + word;
        const bool ssb = modeCode == 0 || modeCode == 1;
        const bool cw = modeCode == 2 || modeCode == 12;
        switch (m_radios) {
        case C::Ts570:
            return {};
        case C::Elecraft: {
            if (!ssb && !cw)
                return {};
            if (bwChoices.isEmpty())
                bwChoices = QStringLiteral("1212");
            auto choice = [&bwChoices](int position) {
                return bandwidthChoice(bwChoices, position);
            };
            // Positions 1 and 2 of the choice string hold narrow and wide for CW, 3 and 4 the same
            // for SSB. A digit of 2 gives "K22;FW00002;K20;", sent as one write so that nothing
            // comes between its three parts.
            const int digit = ssb ? choice(wide ? 4 : 3) : choice(wide ? 2 : 1);
            return {{"K22;FW0000" + QByteArray::number(digit) + ";K20;",
                     QStringLiteral("Set Bandwidth")}};
        }
        default:
            if (ssb)
                return {{wide ? "SH0260;" : "SH0180;", label},
                        {wide ? "FW0000;" : "FW0060;", label}};
            if (cw)
                return {{wide ? "FW0200;" : "FW0040;", label}};
            return {};
        }
    }

    // Takes the same mode groups as bandwidthCommands, but the Elecraft digit is fixed here and
    // does not come from the operator's choice string.
    QList<CatWrite> bandwidthBCommands(const RigContext &, const QString &word,
                                       int modeCode) const override
    {
        const bool wide = word == QLatin1String("wide");
        const bool ssb = modeCode == 0 || modeCode == 1;
        const bool cw = modeCode == 2 || modeCode == 12;
        switch (m_radios) {
        case C::Ts570:
            return {};
        case C::Elecraft:
            if (ssb || cw)
                return {{wide ? "K22;FW00001;K20;" : "K22;FW00002;K20;",
                         QStringLiteral("Set BandwidthB ") + word}};
            return {};
        default: {
            const QString label = QStringLiteral("SetBandwidthB ") + word;
            if (ssb)
                return {{wide ? "FW0;" : "FW60;", label}};
            if (cw)
                return {{wide ? "FW100;" : "FW40;", label}};
            return {};
        }
        }
    }

    RigReading parseFrequencyReply(const RigContext &, const QByteArray &r) const override
    {
        RigReading out;
        // Fourteen characters are two letters, eleven digits and the ";", so a cut-off reply
        // leaves the frequency unset. "FA00014025000;" reads as 14025000 Hz before conversion.
        // Both prefixes are accepted because frequencyQuery may have asked for either VFO.
        if (r.size() == 14 && (r.startsWith("FA") || r.startsWith("FB")))
            out.frequency = hertzToUnits(leadingNumber(r.mid(2)));
        return out;
    }

    RigReading parseStatusReply(const RigContext &, const QByteArray &r) const override
    {
        RigReading out;
        if (r.size() == 14 && r.startsWith("FB"))
            out.splitFrequency = hertzToUnits(leadingNumber(r.mid(2)));
        return out;
    }

    // Elecraft radios answer FT; here and give split alone; their mode comes from a later query.
    // The others answer IF;, which carries both at fixed places counted from 0: mode at 29 and
    // split at 32. More than 32 characters are needed for the split digit to exist.
    RigReading parseSplitStatusReply(const RigContext &, const QByteArray &r) const override
    {
        RigReading out;
        const int n = int(r.size());
        if (elecraft()) {
            out.splitState = splitAfterFT(r);
        } else if (n > 32 && r.startsWith("IF")) {
            out.splitState = int(leadingNumber(r.mid(32, 1)));
            // Set before the digit is looked up, so the mode counts as read even if the table
            // yields no code and modeCode keeps its initial value.
            out.modeRead = true;
            if (auto code = kenwoodModeCode(int(leadingNumber(r.mid(29, 1)))))
                out.modeCode = *code;
        }
        return out;
    }

    RigReading parseModeReply(const RigContext &rig, const QByteArray &r) const override
    {
        if (!elecraft())
            return CatProtocol::parseModeReply(rig, r);
        RigReading out;
        // The character after "MD" read as a number: a letter reads as 0.
        const qsizetype i = r.indexOf("MD");
        // "MD" may stand anywhere in the reply, so text in front of it does no harm; without it
        // the reading stays empty. "MD3;" gives digit 3 and so code 2.
        if (i < 0)
            return out;
        out.modeRead = true;
        if (auto code = kenwoodModeCode(int(leadingNumber(r.mid(i + 2, 1)))))
            out.modeCode = *code;
        return out;
    }

    QString decodeRigMode(const RigContext &rig, int code, const QString &,
                          qint32 pendingFrequency) const override
    {
        if (elecraft() && (code == 2 || code == 12)) {
            // The K2 reports CW by band.
            bool plain = code == 2;
            // Undoes the band rule of cwSidebandMode for the K2: code 2 with a pending frequency
            // of 1402500 is named "cwr", and with 2102500 "cw". The K3 class skips the flip.
            if (!rig.caps().elecraftK3 && pendingFrequency <= 2099999)
                plain = !plain;
            return plain ? QStringLiteral("cw") : QStringLiteral("cwr");
        }
        return commonModeName(code);
    }

    // name is the mode already decoded, which the K2 line prints as it is. The K3 lines spell the
    // name out and must match what decodeRigMode returns for codes 2 and 12.
    QStringList modeDecodeTrace(const RigContext &rig, int code, const QString &name) const override
    {
        if (!elecraft() || (code != 2 && code != 12))
            return {};
        QStringList lines;
        if (code == 2)
            lines << QStringLiteral("Getting mode: ") + rig.model();
        if (!rig.caps().elecraftK3)
            lines << QStringLiteral("K2 found, set mode = ") + name;
        else if (code == 2)
            lines << QStringLiteral("K3/KX3/VP found, set mode = cw");
        else
            lines << QStringLiteral("K3/KX3/vp found, set mode = cwr");
        return lines;
    }

    FrequencyQuery sMeterQuery(const RigContext &rig) const override
    {
        switch (m_radios) {
        case C::Ts440:
            return {};
        case C::Ts2000:
            return {rig.caps().plainSignalQuery ? "SM;" : "SM0;", 0};
        default:
            return {"SM;", 0};
        }
    }

    // The K3 gives its sidetone in tens of hertz; the TS-2000 and TS-480 in
    // 50 Hz steps from 400 Hz.
    FrequencyQuery cwPitchQuery(const RigContext &rig) const override
    {
        if (elecraft())
            return rig.caps().elecraftK3 ? FrequencyQuery{"CW;", 0} : FrequencyQuery{};
        if (m_radios == C::Ts2000 && rig.caps().pitchByPT)
            return {"PT;", 0};
        return {};
    }

    std::optional<int> parseCWPitchReply(const RigContext &rig, const QByteArray &r) const override
    {
        // Asks cwPitchQuery whether this rig has a pitch query at all, so the support rules live
        // in one place and a stray reply is ignored.
        if (cwPitchQuery(rig).command.isEmpty())
            return std::nullopt;
        if (elecraft()) {
            const auto tens = textAnswerNumber(r, "CW");
            // Values from 30 to 80 mean 300 to 800 Hz; anything else is dropped.
            if (tens && *tens >= 30 && *tens <= 80)
                return *tens * 10;
            return std::nullopt;
        }
        const auto step = textAnswerNumber(r, "PT");
        // Step 4 gives 400 + 4 * 50 = 600 Hz, and the last step, 12, gives 1000 Hz.
        if (step && *step <= 12)
            return 400 + *step * 50;
        return std::nullopt;
    }

    // The digits sit in different places by query: SM0; puts a receiver digit after "SM", so the
    // value starts at 5, while the plain SM; of the other classes has it at 4. Multiplying before
    // dividing keeps the fraction in whole-number arithmetic: a reading of 15 gives 15 * 250 / 30
    // = 125, or 250 on an Elecraft with its divisor of 15.
    std::optional<int> parseSMeterReply(const RigContext &rig, int,
                                        const QByteArray &r) const override
    {
        if (m_radios == C::Ts440 || !r.startsWith("SM"))
            return std::nullopt;
        if (m_radios == C::Ts2000) {
            const bool smart = rig.caps().plainSignalQuery;
            const qint64 v = leadingNumber(smart ? r.mid(2, 3) : r.mid(5, 2));
            return int(v * 250 / 30);
        }
        const qint64 v = leadingNumber(r.mid(4, 2));
        return int(v * 250 / (elecraft() ? 15 : 30));
    }

    QStringList sMeterTrace(const RigContext &rig, const QByteArray &r, int value) const override
    {
        if (m_radios == C::Ts2000)
            return {QStringLiteral("S-meter: ") + QString::number(value)};
        return CatProtocol::sMeterTrace(rig, r, value);
    }

    // Sets the poll order. Kenwood radios go from split status straight to the signal stage
    // because IF; has already given the mode; Elecraft radios need MD; as well, and a K3 then also
    // TB;. Stages not named here go to the base class.
    NextQuery after(PollStage done, const RigContext &rig) const override
    {
        switch (done) {
        case PollStage::Frequency:
            return {PollStage::Status, "FB;", QStringLiteral("Get Split Freq")};
        case PollStage::Status:
            if (elecraft())
                return {PollStage::SplitStatus, "FT;", QStringLiteral("Get VFO Status")};
            return {PollStage::SplitStatus, "IF;", QStringLiteral("Get Info")};
        case PollStage::SplitStatus:
            if (elecraft())
                return {PollStage::Mode, "MD;", QStringLiteral("GetMode")};
            return NextQuery::signal();
        case PollStage::Mode:
            // The K3 reports the CW it decodes and its send buffer.
            if (elecraft() && rig.caps().elecraftK3)
                return {PollStage::CWBuffer, "TB;", QStringLiteral("Get CW Data")};
            return NextQuery::signal();
        default:
            return CatProtocol::after(done, rig);
        }
    }

    // The K3 class is allowed ten misses instead of three, which leaves room for the silence while
    // it sends CW from its buffer.
    int missLimit(const RigContext &rig) const override { return rig.caps().elecraftK3 ? 10 : 3; }
    BusyRecovery busyRecovery(const RigContext &rig) const override
    {
        return rig.caps().elecraftK3 ? BusyRecovery::ElecraftK3 : BusyRecovery::Reset;
    }
    QByteArray transmitTest(const RigContext &rig) const override
    {
        // A K3 sending CW from its own buffer stops answering for a while.
        if (rig.caps().k3Extensions)
            return "TQ;";
        return {};
    }
    std::optional<bool> transmitTestAnswer(const QByteArray &reply) const override
    {
        if (!elecraft() || !reply.startsWith("TQ"))
            return std::nullopt;
        // "TQ1;" means transmitting. A reply that ends right after "TQ" counts as not
        // transmitting; the size test keeps the index in range.
        return reply.size() > 2 && reply[2] == '1';
    }
    bool pendingFrequencyKeepsMode(const RigContext &rig) const override
    {
        return frequencyBeforeMode(rig);
    }
    // Every Elecraft radio (the K2 and the K3 class).
    bool frequencyBeforeMode(const RigContext &) const override { return elecraft(); }

private:
    bool elecraft() const { return m_radios == C::Elecraft; }
};

} // namespace

// Lists all five KenwoodClass values as template arguments. The caller gets a reference and does
// not own the object.
const CatProtocol &kenwood(KenwoodClass radios)
{
    return protocolOfClass<Kenwood, C::Ts870, C::Ts2000, C::Ts440, C::Ts570, C::Elecraft>(radios);
}

} // namespace protocols
} // namespace tavrix::cat
