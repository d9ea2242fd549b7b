/*
 * Builds and reads CI-V frames: the rig's header, a command byte, data bytes and a closing FD. The
 * header comes from the rig context, so the protocol objects hold no address of their own. after()
 * asks for the frequency, then the mode and, on radios that support it, the split state. The
 * matching parsers check the command byte at index 4 first, which keeps a frame of another kind
 * from being read as their own. Four radio classes share the code and differ mainly in which
 * commands they are sent.
 */
#include "rigserver/cat/protocols/icomciv.h"

#include "rigserver/cat/catbytes.h"
#include "rigserver/cat/catprotocol.h"
#include "rigserver/cat/protocols/protocolhelpers.h"
#include "rigserver/cat/tracetext.h"

namespace tavrix::cat {

// The radio's numbering is not the program's: byte 0x02 gives 3 while 0x03 gives 2, so a mode byte
// must pass through here before it is used as a code. An unlisted byte gives no code, which
// parseStatusReply() has to allow for.
std::optional<int> icomModeCode(int modeByte)
{
    switch (modeByte) {
    case 0x00:
        return 0;
    case 0x01:
        return 1;
    case 0x02:
        return 3;
    case 0x03:
        return 2;
    case 0x04:
        return 5;
    case 0x05:
        return 4;
    case 0x06:
        return 5;
    case 0x07:
        return 12;
    case 0x08:
        return 15;
    case 0x12:
        return 18;
    case 0x13:
        return 19;
    case 0x17:
        return 17;
    default:
        return std::nullopt;
    }
}

bool checkIcomStatus(const RigContext &rig, const QByteArray &reply, bool expectOk)
{
    // Where an OK is expected, the whole frame must equal the rig's OK frame. Replies to queries
    // are left to their own parsers.
    if (expectOk)
        return reply == rig.civOk();
    return true;
}

qint32 civFrequency(const QByteArray &frame, int from)
{
    // Five bytes hold ten decimal digits, more than 32 bits can take. The lowest pair comes first,
    // so the loop runs backwards: 00 50 02 14 00 builds up 0, 14, 1402, 140250 and 14025000 Hz, or
    // 1402500 units. A frame that is too short or a byte that is not packed decimal gives 0.
    qint64 hz = 0;
    for (int i = 4; i >= 0; --i) {
        const int at = from + i;
        if (at >= frame.size())
            return 0;
        const int v = unpackBcd(quint8(frame[at]));
        if (v < 0)
            return 0;
        hz = hz * 100 + v;
    }
    return hertzToUnits(hz);
}

namespace protocols {

namespace {

using C = IcomClass;

// Rows go by digit count from one to nine, as zeros in front and behind. Apart from the AsIs row
// for three digits, each comes to ten digits: 14025, read as kHz, and 1402500, in 10 Hz units,
// both become "0014025000".
constexpr WidenColumn IcomDigits{
    {{3, 6}, {2, 6}, AsIs, {3, 3}, {2, 3}, {3, 1}, {2, 1}, {1, 1}, {0, 1}}, 10};

QByteArray civ(const RigContext &rig, std::initializer_list<int> body)
{
    return rig.civHeader() + bytes(body) + char(0xFD);
}

QByteArray civFrequencyField(qint32 frequency)
{
    // The reverse of civFrequency(): 1402500 becomes "0014025000" and goes out as 00 50 02 14 00,
    // lowest pair first. right(10) keeps the field at five bytes.
    const QByteArray d = hzText(frequency, 10).right(10);
    return QByteArray() + packedDigits(d[8], d[9]) + packedDigits(d[6], d[7]) +
           packedDigits(d[4], d[5]) + packedDigits(d[2], d[3]) + packedDigits(d[0], d[1]);
}

// newer() covers Generic and Ic756Pro, which have PTT, split state and meter commands. Ic781 can
// be told to split but is not asked for its split state, and Older gets no split commands at all.
// A new command therefore needs a decision for each of the four classes.
class IcomCiv final : public ClassProtocol<C>
{
public:
    explicit IcomCiv(C radios) : ClassProtocol(radios)
    {
        CatTraits &t = m_traits;
        t.framing = ReplyFraming::Civ;
        t.initCheck = InitCheck::CivOk;
        t.slowPollMs = radios == C::Ic781 ? 1000 : 0;
        t.unusableFrequencyEndsExchange = true;
        t.unusableStatusEndsExchange = true;
        t.sMeterLabel = "Get S-Meter";
        t.setFrequencyAnswer.awaited = true;
        t.pttAnswer.awaited = true;
        t.splitDelivery = SplitDelivery::Acknowledged;
    }

    QByteArray replyTerminator() const override { return QByteArray(1, char(0xFD)); }

    InitPlan initSequence(const RigContext &rig, bool rigInitDone) const override
    {
        InitPlan plan;
        plan.terminator = replyTerminator();
        // The older radios are sent nothing at the start, so there is no reply to wait for and the
        // poll begins at once.
        if (m_radios == C::Older) {
            plan.readyAtOnce = plan.startsPoll = true;
            return plan;
        }
        // After an earlier start-up only the terminator is handed over, and split is left as the
        // operator has it.
        if (rigInitDone)
            return plan;
        // Besides clearing split, this write shows that a radio is there: its OK is the reply
        // identifiesRig() looks for.
        plan.writes << write(civ(rig, {0x0F, 0x00}), "Split OFF for init", true);
        plan.awaitsReply = true;
        return plan;
    }

    bool identifiesRig(const RigContext &rig, const QByteArray &reply) const override
    {
        return m_radios != C::Older && reply == rig.civOk();
    }

    QByteArray widenFrequencyDigits(const RigContext &, qint32 frequency) const override
    {
        return widenDigits(IcomDigits, frequency);
    }

    QByteArray frequencyCommand(const RigContext &rig, const QByteArray &d) const override
    {
        // Digit positions count from 1 here, whereas civFrequencyField() indexes from 0. Both send
        // the lowest pair first, so positions 9 and 10 lead.
        auto p = [&d](int hi, int lo) { return packedDigits(digitAt(d, hi), digitAt(d, lo)); };
        return rig.civHeader() + char(0x05) + p(9, 10) + p(7, 8) + p(5, 6) + p(3, 4) + p(1, 2) +
               char(0xFD);
    }

    FrequencyQuery frequencyQuery(const RigContext &rig, bool) const override
    {
        // No length is given because the end of a CI-V reply is found by its FD.
        return {rig.civHeader() + char(0x03) + char(0xFD), 0};
    }

    CatWrite pttCommand(const RigContext &rig, bool transmit, const QByteArray &) const override
    {
        if (!newer())
            return {};
        return {civ(rig, {0x1C, 0x00, transmit ? 1 : 0}),
                QStringLiteral("PTT set ") +
                    (transmit ? QStringLiteral("True") : QStringLiteral("False"))};
    }

    void addModeCommand(const RigContext &rig, int i, const QString &mode, ModeSettings &s,
                        ModeCommand &out) const override
    {
        // Indexed by the program's mode index, which must lie in 0 to 13. Several indexes share a
        // byte, for example 0 and 7 both give 0x00, so the byte alone does not tell which mode was
        // asked for.
        static const int m[] = {0x00, 0x01, 0x03, 0x07, 0x02, 0x11, 0x05,
                                0x00, 0x08, 0x04, 0x04, 0x00, 0x12, 0x13};
        QByteArray payload;
        if (m_radios == C::Older && rig.caps().ic820ModeBytes) {
            // Indexes 2 and 3 share mode byte 3 and are told apart by the second byte, 1 or 2. A
            // -1 leaves the payload empty, so that mode is not sent.
            static const int b820[] = {0, 1, 3, 3, -1, -1, 5, -1, -1, -1, -1, -1, -1, -1};
            if (b820[i] >= 0) {
                payload = bytes({b820[i]});
                if (i == 2 || i == 3)
                    payload += char(i == 2 ? 1 : 2);
            }
        } else if (m_radios == C::Older || rig.caps().modeWithoutFilter) {
            // The older radios know no data modes.
            if (m_radios != C::Older || i <= 10)
                payload = bytes({m[i]});
        } else {
            // The first digit says when a filter byte is sent: 1 leaves it out, 2 sends it once
            // and 3 sends it each time. The second digit is the CW filter and the third the SSB
            // filter. The default is stored in the caller's settings, and with its leading 1 the
            // mode goes out without a filter.
            if (s.bwDefaults.isEmpty())
                s.bwDefaults = QStringLiteral("122");
            // The IC-781 takes the operator's filter with every SSB and CW
            // mode; the others as the first digit says.
            const bool everyTime = m_radios == C::Ic781;
            if (!everyTime)
                out.notes << QStringLiteral("Icom BW Defaults: ") + s.bwDefaults +
                                 QStringLiteral(" mode set to: ") + mode;
            if (i <= 3) {
                const bool ssb = i <= 1;
                // SSB and CW each remember whether their filter has gone out. With "221" the first
                // SSB mode carries filter 1 and later ones none, while the first CW mode still
                // gets its filter 2.
                bool &sent = ssb ? s.ssbFilterSent : s.cwFilterSent;
                const QChar when = s.bwDefaults.at(0);
                const int filter = bandwidthChoice(s.bwDefaults, ssb ? 3 : 2);
                payload = bytes({m[i]});
                if (everyTime) {
                    payload += char(filter);
                } else if (when == QLatin1Char('2') && !sent) {
                    sent = true;
                    payload += char(filter);
                } else if (when == QLatin1Char('3')) {
                    sent = true;
                    payload += char(filter);
                } else if (when != QLatin1Char('1') && when != QLatin1Char('2')) {
                    // An unknown first digit drops the mode byte as well, so no half-formed
                    // command goes out and the caller sees modeError.
                    payload.clear();
                    out.notes << QStringLiteral("Mode error, stemp len=0");
                    out.modeError = true;
                }
            } else if (i <= 10) {
                // With a filter byte RTTY goes out as the radio's RTTY code.
                payload = bytes({i == 7 ? 0x04 : m[i], 0x01});
            }
        }
        // Empty here means the mode has no command on this radio or the filter setting was
        // invalid. Then no write is added and acknowledged stays unset, so nobody waits for an OK.
        if (!payload.isEmpty()) {
            out.writes << CatWrite{rig.civHeader() + char(0x06) + payload + char(0xFD),
                                   QStringLiteral("Set Mode")};
            out.acknowledged = true;
            if (m_radios == C::Older)
                out.statusSource = QStringLiteral("Set mode");
        }
    }

    QList<CatWrite> splitFrequencyCommands(const RigContext &rig, qint32 f, bool onlyFrequency,
                                           bool splitOff, bool) const override
    {
        QList<CatWrite> out;
        if (m_radios == C::Older)
            return out;
        // Select VFO B, set it, back to VFO A, split on: each acknowledged.
        // The IC-756PRO class swaps the VFOs instead.
        const bool swaps = m_radios == C::Ic756Pro;
        const auto step = [](CatWrite w, const char *refusal) {
            w.refusal = QString::fromLatin1(refusal);
            return w;
        };
        // Command 05 sets whichever VFO is selected, so B has to be brought forward first. Generic
        // sends 07 01, 05 with the frequency, 07 00 and 0F 01; Ic756Pro sends 07 B0 in both
        // places, the second exchange undoing the first.
        out << step(write(civ(rig, {0x07, swaps ? 0xB0 : 0x01}), "Swap VFO's"),
                    swaps ? "Icom Copy Main error" : "");
        // With no frequency only this step drops out; the VFO steps around it still go.
        if (f > 0)
            out << step(write(rig.civHeader() + char(0x05) + civFrequencyField(f) + char(0xFD),
                              "Set Split Freq to A"),
                        swaps ? "Icom Set Split freq error"
                              : "4a. Error writing new frequency using 05, exiting");
        // Back to VFO A, or the VFOs exchanged back, also when the radio
        // refused the frequency.
        out << step(
            write(civ(rig, {0x07, swaps ? 0xB0 : 0x00}), swaps ? "Swap VFOs" : "Select VFO A"),
            swaps ? "Icom swap vfo error" : "2a. Error selecting VFO A using 07 00, exiting");
        // Set while the step back is still the last in the list, before split on may be added. The
        // condition matters for the exchange: without a first swap, a second one would itself
        // leave the VFOs the wrong way round.
        out.last().putBack = PutBack::WhenMoved;
        if (!onlyFrequency && !splitOff)
            out << step(write(civ(rig, {0x0F, 0x01}), "Turn split ON"),
                        swaps ? "Icom split on error"
                              : "7a. Error start split using 0F 01, exiting");
        return out;
    }

    // Split off, then back to VFO A; a dual-receive radio goes back to its
    // main receiver and turns dual watch off. Each step is tried: a radio
    // that refuses split off still goes back to its first VFO.
    QList<CatWrite> endSplitCommands(const RigContext &rig, bool dualRx) const override
    {
        if (m_radios == C::Older)
            return {};
        const auto step = [&rig](std::initializer_list<int> body, const char *label) {
            CatWrite w = write(civ(rig, body), label);
            w.refusal = QStringLiteral("Icom split off error");
            w.putBack = PutBack::Always;
            return w;
        };
        QList<CatWrite> out{step({0x0F, 0x00}, "End Split")};
        // Only Ic756Pro has the main receiver and dual watch commands; the others select VFO A and
        // are done.
        if (m_radios != C::Ic756Pro)
            return out << step({0x07, 0x00}, "Select VFO A");
        out << step({0x07, 0xD0}, "Select main receiver");
        if (dualRx)
            out << step({0x07, 0xC0}, "Dual watch off");
        return out;
    }

    QList<CatWrite> transmitOnBCommands(const RigContext &rig) const override
    {
        if (m_radios == C::Older)
            return {};
        // Touches only the split switch; VFO B keeps the frequency it has.
        CatWrite on = write(civ(rig, {0x0F, 0x01}), "Set split");
        on.refusal = QStringLiteral("Icom split on error");
        return {on};
    }

    // The IC-761, IC-751, IC-820 and Omni VI+ are sent no split commands.
    bool splitAvailable(const RigContext &) const override { return m_radios != C::Older; }

    QList<CatWrite> dualReceiveCommands(const RigContext &rig, bool on) const override
    {
        if (m_radios != C::Ic756Pro)
            return {};
        const QString label =
            QStringLiteral("SetDual ") + (on ? QStringLiteral("on") : QStringLiteral("off"));
        return {{civ(rig, {0x07, on ? 0xC1 : 0xC0}), label}};
    }

    bool refusesBandwidth(const RigContext &rig) const override
    {
        // Bandwidth travels as the filter byte of the mode command, so a radio whose modes go
        // without that byte has no way to take it.
        return m_radios == C::Ic756Pro && rig.caps().modeWithoutFilter;
    }

    QList<CatWrite> bandwidthCommands(const RigContext &rig, const QString &word, int modeCode,
                                      QString &bwChoices) const override
    {
        // Any word other than "wide" is treated as narrow.
        const bool wide = word == QLatin1String("wide");
        const QString label = QStringLiteral("Set Bandwidth ") + word;
        switch (m_radios) {
        case C::Generic:
        case C::Ic781:
            if (modeCode == 12)
                return {{civ(rig, {0x06, 0x03, wide ? 1 : 2}), label}};
            return {};
        case C::Ic756Pro: {
            if (refusesBandwidth(rig))
                return {};
            // The digits stand for CW narrow, CW wide, SSB narrow and SSB wide. With the default,
            // wide in mode 1 takes the fourth digit and sends 06 01 01. The default is also stored
            // in the caller's string.
            if (bwChoices.isEmpty())
                bwChoices = QStringLiteral("2121");
            auto choice = [&bwChoices](int position) {
                return bandwidthChoice(bwChoices, position);
            };
            if (modeCode == 0 || modeCode == 1)
                return {{civ(rig, {0x06, modeCode, choice(wide ? 4 : 3)}), label}};
            if (modeCode == 2 || modeCode == 12)
                return {{civ(rig, {0x06, 0x03, choice(wide ? 2 : 1)}), label}};
            return {};
        }
        default:
            return {};
        }
    }

    RigReading parseFrequencyReply(const RigContext &, const QByteArray &r) const override
    {
        // FE FE E0 addr 03 f1..f5 FD; a frame of another kind carries no
        // frequency.
        if (r.size() != 11 || quint8(r[4]) != 0x03)
            return unusable();
        RigReading out;
        out.frequency = civFrequency(r, 5);
        return out;
    }

    RigReading parseStatusReply(const RigContext &, const QByteArray &r) const override
    {
        // The mode byte may be followed by a filter byte, so seven is a minimum and not an exact
        // length. Index 5 holds the mode either way.
        if (r.size() < 7 || quint8(r[4]) != 0x04)
            return unusable();
        RigReading out;
        out.modeRead = true;
        // An unknown mode byte leaves the code unset, but modeRead stays true because the radio
        // did answer.
        if (auto code = icomModeCode(quint8(r[5])))
            out.modeCode = *code;
        return out;
    }

    RigReading parseSplitStatusReply(const RigContext &rig, const QByteArray &r) const override
    {
        if (!newer() || r.size() < 7 || quint8(r[4]) != 0x0F)
            return CatProtocol::parseSplitStatusReply(rig, r);
        RigReading out;
        out.splitState = quint8(r[5]);
        return out;
    }

    QString decodeRigMode(const RigContext &, int code, const QString &, qint32) const override
    {
        // These three codes are named here first; the rest come from the common list.
        const QString own = codedModeName(code, {{17, "dv"}, {18, "psk"}, {19, "pskr"}});
        return own.isEmpty() ? commonModeName(code) : own;
    }

    FrequencyQuery sMeterQuery(const RigContext &rig) const override
    {
        // The older addresses have no meter command.
        if (!newer() || rig.civAddress <= 0x44)
            return {};
        return {civ(rig, {0x15, 0x02}), 0};
    }

    std::optional<int> parseSMeterReply(const RigContext &, int, const QByteArray &r) const override
    {
        // FE FE E0 addr 15 02 d1 [d2] FD: two packed-decimal bytes 0000..0255.
        // Bytes past the second are no part of the level; reading them too
        // would run the value past any meter's range.
        const int n = int(r.size());
        if (!newer() || n < 8 || quint8(r[4]) != 0x15 || quint8(r[5]) != 0x02)
            return std::nullopt;
        // Positions count from 1, so 7 is the byte at index 6. In an eight-byte frame position 8
        // is already the FD and must be left out. Data bytes 01 20 give 120; a byte that is not
        // packed decimal gives a negative number and no reading.
        const qint64 v = n == 8 ? bcdNumber(r, {7}) : bcdNumber(r, {7, 8});
        if (v < 0)
            return std::nullopt;
        return int(v);
    }

    QStringList replyTrace(PollStage stage, const QByteArray &reply,
                           const RigReading &r) const override
    {
        // The value sits at index 5, so a shorter frame has nothing to show.
        if (reply.size() < 6)
            return {};
        const QString value = QString::number(quint8(reply[5]));
        if (stage == PollStage::Status)
            return {QStringLiteral("Icom raw mode ") + value};
        if (stage == PollStage::SplitStatus)
            return {QStringLiteral("Icom split ") + value};
        return {};
    }

    QStringList sMeterTrace(const RigContext &, const QByteArray &r, int value) const override
    {
        return {QStringLiteral("ICOM s-meter says ") + hex(r) + QStringLiteral(" which is ") +
                QString::number(value)};
    }

    // The CW pitch level 0000..0255 spans 300 to 900 Hz.
    FrequencyQuery cwPitchQuery(const RigContext &rig) const override
    {
        if (!newer() || rig.civAddress <= 0x44)
            return {};
        return {civ(rig, {0x14, 0x09}), 0};
    }

    std::optional<int> parseCWPitchReply(const RigContext &, const QByteArray &r) const override
    {
        // FE FE E0 addr 14 09 d1 d2 FD
        if (!newer() || r.size() != 9 || quint8(r[4]) != 0x14 || quint8(r[5]) != 0x09)
            return std::nullopt;
        const qint64 level = bcdNumber(r, {7, 8});
        if (level < 0 || level > 255)
            return std::nullopt;
        // Level 0 gives 300, 255 gives 900, and 128 gives 300 + 301 = 601 Hz. A level above 255
        // was turned away before, as it would pass the upper end.
        return 300 + roundedDivide(double(level) * 600 / 255);
    }

    NextQuery after(PollStage done, const RigContext &rig) const override
    {
        switch (done) {
        case PollStage::Frequency:
            return {PollStage::Status, rig.civHeader() + char(0x04) + char(0xFD),
                    QStringLiteral("Get Mode")};
        case PollStage::Status:
            if (!newer())
                return CatProtocol::after(done, rig);
            // The split query is sent only where the rig's capabilities ask for it. Otherwise the
            // exchange ends with the mode, and the split state is not read in this poll.
            if (rig.caps().pollsSplitState) {
                NextQuery split{PollStage::SplitStatus, civ(rig, {0x0F}),
                                QStringLiteral("Get Split on/off")};
                split.statusSource = QStringLiteral("Get Split");
                return split;
            }
            return NextQuery::signal();
        case PollStage::SplitStatus:
            return NextQuery::signal(false);
        default:
            return CatProtocol::after(done, rig);
        }
    }

    bool pendingFrequencyKeepsMode(const RigContext &) const override { return true; }

    QByteArray dataModeCommand(const RigContext &rig, const QString &mode) const override
    {
        // LSB data 1: the mode command chose LSB; data mode 1 on, filter 1.
        if (!newer() || mode != QLatin1String("lsb-d1"))
            return {};
        return civ(rig, {0x1A, 0x06, 0x01, 0x01});
    }

    PortLines portLines(const RigContext &rig) const override
    {
        // The Ten-Tec Omni VI+ among the older CI-V radios wants hardware
        // handshake.
        PortLines lines;
        // Both flags take the same value, so the handshake is traced exactly when it is used.
        lines.hardwareHandshake = lines.tracesHandshake =
            m_radios == C::Older && rig.caps().hardwareHandshake;
        return lines;
    }

private:
    // The radios with PTT, split state and meter commands.
    bool newer() const { return m_radios == C::Generic || m_radios == C::Ic756Pro; }
};

} // namespace

const CatProtocol &icomCiv(IcomClass radios)
{
    // Lists all four IcomClass values; a class added to the enum needs its place here as well.
    return protocolOfClass<IcomCiv, C::Generic, C::Ic756Pro, C::Older, C::Ic781>(radios);
}

} // namespace protocols
} // namespace tavrix::cat
