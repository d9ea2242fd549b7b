#include "rigserver/cat/rigcommands.h"

#include "rigserver/cat/catbytes.h"

namespace tavrix::cat {

namespace {

CatWrite w(const QByteArray &b, const char *label, bool waitBefore = false)
{
    return {b, QString::fromLatin1(label), waitBefore};
}

QByteArray civ(const RigContext &rig, std::initializer_list<int> body)
{
    return rig.civHeader() + bytes(body) + char(0xFD);
}

// The Hz value of a frequency (10 Hz units) as `digits` decimal digits.
QByteArray hzText(qint32 frequency, int digits)
{
    return QByteArray::number(qint64(frequency) * 10).rightJustified(digits, '0');
}

// Yaesu BCD of the 10 Hz count, least significant byte first.
QByteArray yaesuLowFirst(qint32 frequency)
{
    const QByteArray d = QByteArray::number(frequency).rightJustified(8, '0').right(8);
    return QByteArray() + packedDigits(d[6], d[7]) + packedDigits(d[4], d[5]) +
           packedDigits(d[2], d[3]) + packedDigits(d[0], d[1]);
}

QByteArray yaesuHighFirst(qint32 frequency)
{
    const QByteArray d = QByteArray::number(frequency).rightJustified(8, '0').right(8);
    return QByteArray() + packedDigits(d[0], d[1]) + packedDigits(d[2], d[3]) +
           packedDigits(d[4], d[5]) + packedDigits(d[6], d[7]);
}

QByteArray civFrequencyField(qint32 frequency)
{
    const QByteArray d = hzText(frequency, 10).right(10);
    return QByteArray() + packedDigits(d[8], d[9]) + packedDigits(d[6], d[7]) +
           packedDigits(d[4], d[5]) + packedDigits(d[2], d[3]) + packedDigits(d[0], d[1]);
}

QByteArray mhzText(qint32 frequency)
{
    QByteArray hz = hzText(frequency, 8);
    return hz.left(hz.size() - 6) + '.' + hz.right(6);
}

// The Yaesu text radios name the transmit VFO with FT. The FTdx9000 and the
// FT-450 take FT0 (A) and FT1 (B); on the FT-950/FT-2000/FTdx5000 class
// those toggle, and FT2 (A) and FT3 (B) set the VFO.
QByteArray yaesuTxVfo(const RigContext &rig, bool vfoB)
{
    if (rig.modelHas("9000") || rig.modelHas("450"))
        return vfoB ? "FT1;" : "FT0;";
    return vfoB ? "FT3;" : "FT2;";
}

int modeIndex(const QString &mode)
{
    static const char *const names[] = {"lsb",  "usb",   "cw",  "cwr",  "am",     "amsync", "fm",
                                        "rtty", "rttyu", "pkt", "pktf", "lsb-d1", "psk",    "pskr"};
    for (int i = 0; i < 14; ++i)
        if (mode == QLatin1String(names[i]))
            return i;
    return -1;
}

} // namespace

bool splitAvailable(const RigContext &rig)
{
    // The FT-847 has no VFO B and no split command; opcodes 02/81/82 are the
    // FT-817/857/897's.
    return !(rig.family == 13 && rig.modelHas("847"));
}

QByteArray replyTerminator(int family)
{
    switch (family) {
    case 6:
    case 8:
    case 9:
    case 14:
    case 21:
    case 22:
    case 25:
        return ";";
    case 23:
    case 26:
        return "\r";
    case 7:
    case 10:
    case 12:
    case 16:
        return QByteArray(1, char(0xFD));
    default:
        return {};
    }
}

InitPlan initSequence(const RigContext &rig, bool rigInitDone)
{
    InitPlan plan;
    plan.terminator = replyTerminator(rig.family);
    switch (rig.family) {
    case 1:
    case 2:
    case 3:
    case 17:
    case 19:
        if (rigInitDone)
            return plan;
        plan.writes = {w(bytes({0, 0, 0, 0, 0x0E}), "Radio Init Pacing"),
                       w(rig.family == 17 ? bytes({0, 0, 0, 1, 0xFA}) : bytes({0, 0, 0, 0, 0xFA}),
                         "Radio Read Status Flags", true)};
        plan.replyLength = 5;
        plan.awaitsReply = true;
        break;
    case 4:
    case 5:
        plan.readyAtOnce = plan.startsPoll = true;
        break;
    case 6:
    case 9:
    case 14:
    case 22:
        if (rigInitDone)
            return plan;
        if (!rig.modelHas("Kenwood Generic"))
            plan.writes << w("AI0;", "Turn off auto info");
        plan.writes << w("IF;", "Get Mode (IF;) to check radio init:", true);
        plan.awaitsReply = true;
        break;
    case 8:
        if (rigInitDone)
            return plan;
        plan.writes << w("AI0;", "Turn off AI", true) << w("MD;", "Get Mode for init");
        if (rig.modelHas("K3") || rig.modelHas("KX3"))
            plan.writes << w("K31;", "Set K3 extended mode");
        plan.awaitsReply = true;
        break;
    case 7:
    case 10:
    case 16:
        if (rigInitDone)
            return plan;
        plan.writes << w(civ(rig, {0x0F, 0x00}), "Split OFF for init", true);
        plan.awaitsReply = true;
        break;
    case 11:
    case 28:
    case 12:
    case 15:
    case 18:
        plan.readyAtOnce = plan.startsPoll = true;
        plan.result = rig.family == 18 ? 0 : 1;
        break;
    case 13:
        if (!rigInitDone)
            plan.writes << w(bytes({0, 0, 0, 0, 0}), "Turn on CAT");
        plan.readyAtOnce = plan.startsPoll = true;
        break;
    case 20:
    case 27:
        plan.readyAtOnce = plan.startsPoll = plan.serialOnAtOnce = true;
        break;
    case 21:
        if (rigInitDone)
            return plan;
        plan.writes << w("AI0;", "Turn off auto info")
                    << w("MD0;", "Get Mode to check radio init:", true);
        plan.awaitsReply = true;
        break;
    case 23:
        plan.writes << w("*Q@\r", "Set response char to *", true)
                    << w("?RMM\r", "Check mode for Orion");
        plan.awaitsReply = true;
        break;
    case 24:
        plan.serialOnAtOnce = true;
        break;
    case 25:
        plan.writes << w("ZZVN;", "Get version number");
        plan.awaitsReply = true;
        break;
    case 26:
        plan.writes << w("?M\r", "Check for OMNI VII", true);
        plan.awaitsReply = true;
        break;
    default:
        plan.result = 0;
        break;
    }
    return plan;
}

bool identifiesRig(const RigContext &rig, const QByteArray &reply)
{
    switch (rig.family) {
    case 1:
    case 2:
    case 3:
    case 17:
    case 19: {
        // The status flags' fourth byte names the radio.
        const char expected = rig.family == 2   ? (rig.modelHas("990") ? 0x09 : 0x10)
                              : rig.family == 3 ? 0x10
                                                : 0x03;
        return reply.size() >= 4 && reply[3] == expected;
    }
    case 6:
    case 9:
    case 14:
    case 22:
        return reply.startsWith("IF");
    case 8:
    case 21:
        return reply.startsWith("MD");
    case 7:
    case 10:
    case 16:
        return reply == rig.civOk();
    case 23:
        return reply.contains("RMM");
    case 25:
        return reply.contains("ZZVN");
    case 26:
        return reply.contains('M');
    default:
        return false;
    }
}

CatWrite pttCommand(const RigContext &rig, bool transmit, const QByteArray &customCommand)
{
    const QString state = transmit ? QStringLiteral("True") : QStringLiteral("False");
    const QString setPtt = QStringLiteral("Set PTT=") + state;
    switch (rig.family) {
    case 1:
    case 2:
    case 3:
    case 15:
    case 17:
    case 19:
        return {bytes({0, 0, 0, transmit ? 1 : 0, 0x0F}), setPtt};
    case 6:
    case 8:
    case 9:
    case 14:
    case 22:
        if (!transmit)
            return {"RX;", setPtt};
        return {customCommand.isEmpty() ? QByteArray("TX;") : customCommand, setPtt};
    case 7:
    case 10:
        return {civ(rig, {0x1C, 0x00, transmit ? 1 : 0}), QStringLiteral("PTT set ") + state};
    case 13:
        return {bytes({0, 0, 0, 0, transmit ? 0x08 : 0x88}), setPtt};
    case 21:
        return {transmit ? "TX1;" : "TX0;", QStringLiteral("Set PTT")};
    case 23:
        return {transmit ? "*TK\r" : "*TU\r", QStringLiteral("PTT ") + state};
    case 25:
        return {transmit ? "ZZTX1;" : "ZZTX0;", QStringLiteral("Set PTT ") + state};
    case 26:
        return {QByteArray("*T") + char(transmit ? 4 : 0) + char(0) + '\r',
                QStringLiteral("Set PTT ") + state};
    case 27:
        return {transmit ? "AL~RW_PTT01\r\n" : "AL~RW_PTT00\r\n", QStringLiteral("PTT ") + state};
    default:
        return {};
    }
}

ModeCommand modeCommand(const RigContext &rig, const QString &requested, ModeSettings &s)
{
    ModeCommand out;
    QString mode = requested.toLower();
    const int f = rig.family;
    // CW sideband rules: a radio whose CW sits on the other sideband gets the
    // other CW mode.
    if ((isYaesuBinary(f) && f != 13) || f == 21) {
        if (s.cwSideband == QLatin1String("cus"))
            s.cwSideband = QStringLiteral("usb");
        if (s.cwSideband == QLatin1String("lsb") &&
            (mode == QLatin1String("cw") || mode == QLatin1String("cwr")))
            mode = mode == QLatin1String("cw") ? QStringLiteral("cwr") : QStringLiteral("cw");
    } else if (f == 20 || f == 27) {
        if (s.cwSideband == QLatin1String("cus"))
            s.cwSideband = QStringLiteral("usb");
        if (s.cwSideband == QLatin1String("lsb") && mode == QLatin1String("cw"))
            mode = QStringLiteral("cwr");
    } else if (isKenwoodStyle(f) && !rig.modelHas("-990") && !rig.isElecraftK3()) {
        if (s.cwSideband.size() != 3)
            s.cwSideband = QStringLiteral("cus");
        if (mode == QLatin1String("cw")) {
            if (s.cwSideband == QLatin1String("usb") && s.pendingFrequency < 2100000)
                mode = QStringLiteral("cwr");
            else if (s.cwSideband == QLatin1String("lsb") && s.pendingFrequency > 2099999)
                mode = QStringLiteral("cwr");
        }
    }
    out.commandedMode = mode;
    const int i = modeIndex(mode);
    if (i < 0)
        return out;
    const QString label = QStringLiteral("Set Mode: ") + mode;

    if (f == 1 || f == 2 || f == 3 || f == 15 || f == 17 || f == 19) {
        static const int m[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 0x0A, 0x0B, -1, -1, -1};
        int code = m[i];
        if (f == 15 && i == 7)
            code = 5;
        if (code >= 0)
            out.writes << CatWrite{bytes({0, 0, 0, code, 0x0C}), label};
    } else if (f == 4 || f == 5) {
        static const int m[] = {0, 1, 2, 3, 4, -1, 6, -1, -1, -1, -1, -1, -1, -1};
        if (m[i] >= 0)
            out.writes << CatWrite{bytes({0, 0, 0, m[i], 0x0C}), label};
    } else if (f == 13) {
        static const int b[] = {0, 1, 2, 3, 4, 4, 8, 1, 0, 1, 1, -1, -1, -1};
        if (b[i] >= 0)
            out.writes << CatWrite{bytes({b[i], 0, 0, 0, 0x07}), QStringLiteral("Set Mode")};
    } else if (isKenwoodStyle(f)) {
        static const char *const md[] = {"MD1;", "MD2;", "MD3;", "MD7;", "MD5;", "MD5;",  "MD4;",
                                         "MD6;", "MD9;", "MD6;", "MD6;", "MD6;", nullptr, nullptr};
        static const char *const om[] = {"OM1;",  "OM2;",  "OM3;",  "OM7;", "OM5;",
                                         "OM5;",  "OM4;",  "OM6;",  "OM9;", "OM10;",
                                         "OM11;", "OM12;", nullptr, nullptr};
        if (rig.modelHas("-990")) {
            if (om[i]) {
                QByteArray c(om[i]);
                c.replace("OM", "OM0");
                out.writes << CatWrite{c, QStringLiteral("Set Mode VFO A")};
                c.replace("OM0", "OM1");
                out.writes << CatWrite{c, QStringLiteral("Set Mode VFO B")};
            }
        } else if (md[i]) {
            QByteArray c(md[i]);
            out.writes << CatWrite{c, label};
            if (rig.modelHas("K3") || rig.modelHas("KX3"))
                out.writes << CatWrite{c.replace("MD", "MD$"), QStringLiteral("K3 Dual Mode")};
        }
    } else if (f == 21) {
        static const char *const md[] = {"MD01;", "MD02;", "MD03;", "MD07;", "MD05;",
                                         "MD05;", "MD04;", "MD06;", "MD09;", "MD08;",
                                         "MD0A;", nullptr, nullptr, nullptr};
        if (md[i])
            out.writes << CatWrite{md[i], label};
    } else if (f == 25) {
        static const char *const md[] = {"ZZMD00;", "ZZMD01;", "ZZMD04;", "ZZMD03;", "ZZMD06;",
                                         "ZZMD10;", "ZZMD05;", "ZZMD07;", "ZZMD09;", "ZZMD07;",
                                         "ZZMD09;", nullptr,   nullptr,   nullptr};
        if (md[i])
            out.writes << CatWrite{md[i], label};
    } else if (f == 20) {
        static const int g[] = {0, 1, 2, 3, 4, -1, 5, 0, 1, 0, 1, -1, -1, -1};
        if (g[i] >= 0)
            out.writes << CatWrite{"AL2G" + QByteArray::number(g[i]) + '\r', label};
    } else if (f == 27) {
        // The radio's own list: 00 USB, 01 LSB, 02 CW-U, 03 CW-L, 04 AM, 05 FM.
        static const char *const rfm[] = {"01", "00", "02", "03", "04",    nullptr, "05",
                                          "01", "00", "00", "00", nullptr, nullptr, nullptr};
        if (rfm[i]) {
            out.writes << CatWrite{QByteArray("AL~RW_RFM") + rfm[i] + "\r\n", label};
            out.replyLength = 17;
            out.acknowledged = true;
        }
    } else if (f == 23) {
        static const char orion[] = {'1', '0', '2', '3', '4', '4', '5',
                                     '6', '6', '6', '6', 0,   0,   0};
        if (orion[i])
            out.writes << CatWrite{QByteArray("*RMM") + orion[i] + '\r', label};
    } else if (f == 26) {
        static const char *const omni[] = {"22", "11", "33", "55", "00",    "44",    "44",
                                           "68", "68", "68", "68", nullptr, nullptr, nullptr};
        if (omni[i])
            out.writes << CatWrite{QByteArray("*M") + omni[i] + '\r',
                                   QStringLiteral("Set Mode") + mode};
    } else if (f == 7 || f == 10 || f == 16 || f == 12) {
        static const int m[] = {0x00, 0x01, 0x03, 0x07, 0x02, 0x11, 0x05,
                                0x00, 0x08, 0x04, 0x04, 0x00, 0x12, 0x13};
        QByteArray payload;
        if (f == 12 && rig.modelHas("820")) {
            static const int b820[] = {0, 1, 3, 3, -1, -1, 5, -1, -1, -1, -1, -1, -1, -1};
            if (b820[i] >= 0) {
                payload = bytes({b820[i]});
                if (i == 2 || i == 3)
                    payload += char(i == 2 ? 1 : 2);
            }
        } else if (f == 12 || rig.model == QLatin1String("IC7800") ||
                   rig.model == QLatin1String("IC7700")) {
            payload = bytes({m[i]});
        } else if (i <= 3) {
            if (s.bwDefaults.isEmpty())
                s.bwDefaults = QStringLiteral("122");
            const bool ssb = i <= 1;
            bool &sent = ssb ? s.ssbFilterSent : s.cwFilterSent;
            const QChar when = s.bwDefaults.at(0);
            const QChar digit =
                s.bwDefaults.size() > (ssb ? 2 : 1) ? s.bwDefaults.at(ssb ? 2 : 1) : QChar();
            const int filter = digit.isDigit() ? digit.digitValue() : 0;
            payload = bytes({m[i]});
            if (when == QLatin1Char('2') && !sent) {
                sent = true;
                payload += char(filter);
            } else if (when == QLatin1Char('3')) {
                sent = true;
                payload += char(filter);
            } else if (when != QLatin1Char('1') && when != QLatin1Char('2')) {
                payload.clear();
            }
        } else if (i <= 10) {
            payload = bytes({m[i], 0x01});
        }
        if (!payload.isEmpty()) {
            out.writes << CatWrite{rig.civHeader() + char(0x06) + payload + char(0xFD),
                                   QStringLiteral("Set Mode")};
            out.acknowledged = true;
        }
    }
    return out;
}

QList<CatWrite> splitFrequencyCommands(const RigContext &rig, qint32 f, bool onlyFrequency,
                                       bool splitOff, bool dualRx)
{
    QList<CatWrite> out;
    const bool switchOn = !onlyFrequency && !splitOff;
    switch (rig.family) {
    case 1:
    case 2:
    case 17:
        if (f > 0)
            out << w(yaesuLowFirst(f) + char(0x8A), "Set VFO B");
        if (switchOn)
            out << w(bytes({0, 0, 0, 1, 1}), "Split On");
        break;
    case 3:
        // The early FT-1000 ROMs set only the selected VFO.
        out << w(bytes({0, 0, 0, 1, 5}), "Set VFO B");
        if (f > 0)
            out << w(setFrequencyCommand(rig, f), "Set Split Freq");
        out << w(bytes({0, 0, 0, 0, 5}), "Select VFO A");
        if (switchOn)
            out << w(bytes({0, 0, 0, 1, 1}), "Split On");
        break;
    case 4:
    case 5:
    case 15:
    case 19:
        out << w(bytes({0, 0, 0, 1, 5}), "Set VFO B");
        if (f > 0)
            out << w(yaesuLowFirst(f) + char(0x0A), "Set Split Freq");
        out << w(bytes({0, 0, 0, 0, 5}), "Select VFO A");
        if (switchOn)
            out << w(bytes({0, 0, 0, 1, 1}), "Split On");
        break;
    case 14:
        // The TS-440S has no FR/FT: VFO B by FB, split by SP.
        if (f > 0)
            out << w("FB" + hzText(f, 11) + ';', "Set split freq");
        if (switchOn)
            out << w("SP1;", "Split ON");
        break;
    case 6:
    case 9:
    case 22:
        if (!onlyFrequency) {
            out << w(dualRx ? "FR1;" : "FR0;", "Set split freq")
                << w(dualRx ? "FT0;" : "FT1;", "Set split freq");
        }
        if (f > 0)
            out << w("FB" + hzText(f, 11) + ';', "Set split freq");
        break;
    case 8:
        if (f > 0)
            out << w("FB" + hzText(f, 11) + ';', "Set split freq");
        if (!onlyFrequency) {
            if (!rig.isElecraftK3())
                out << w("FR0;", "Set split freq");
            out << w("FT1;", "Set split freq");
        }
        break;
    case 13:
        if (!splitAvailable(rig))
            break;
        if (f > 0)
            out << w(bytes({0, 0, 0, 0, 0x81}), "Swap VFO's")
                << w(yaesuHighFirst(f) + char(0x01), "Set VFO B")
                << w(bytes({0, 0, 0, 0, 0x81}), "Swap VFO's");
        if (!onlyFrequency)
            out << w(bytes({0, 0, 0, 0, 0x02}), "Split On");
        break;
    case 7:
    case 16:
    case 12:
        // Select VFO B, set it, back to VFO A, split on: each acknowledged.
        out << w(civ(rig, {0x07, 0x01}), "Swap VFO's");
        if (f > 0)
            out << w(rig.civHeader() + char(0x05) + civFrequencyField(f) + char(0xFD),
                     "Set Split Freq to A");
        out << w(civ(rig, {0x07, 0x00}), "Select VFO A");
        if (switchOn)
            out << w(civ(rig, {0x0F, 0x01}), "Turn split ON");
        break;
    case 10:
        out << w(civ(rig, {0x07, 0xB0}), "Swap VFO's");
        if (f > 0)
            out << w(rig.civHeader() + char(0x05) + civFrequencyField(f) + char(0xFD),
                     "Set Split Freq to A");
        out << w(civ(rig, {0x07, 0xB0}), "Swap VFOs");
        if (switchOn)
            out << w(civ(rig, {0x0F, 0x01}), "Turn split ON");
        break;
    case 20:
        if (f > 0)
            out << w("AL0A" + hzText(f, 8) + '\r', "Set VFO B");
        break;
    case 21:
        if (f > 0)
            out << w("FB" + hzText(f, rig.modelHas("991") ? 9 : 8) + ';', "Set VFO B");
        if (!onlyFrequency) {
            if (dualRx) {
                out << w(rig.modelHas("950") ? "FR4;" : "FR2;", "Set split freq")
                    << w(rig.modelHas("5000") ? "FT3;" : "FT1;", "Set split freq");
            } else if (rig.modelHas("950") || rig.modelHas("5000")) {
                out << w("FR0;", "Set split freq") << w("FT3;", "Set split freq");
            } else {
                out << w("FR0;", "Set split freq") << w(yaesuTxVfo(rig, true), "Set split freq")
                    << w("FR2;", "Set split freq");
            }
        }
        break;
    case 23:
        if (f > 0)
            out << w("*BF" + mhzText(f) + '\r', "Set VFO B");
        if (switchOn)
            out << w("*KVABB\r", "Split ON");
        break;
    case 25:
        if (!onlyFrequency)
            out << w("ZZSP1;", "Split ON");
        if (f > 0)
            out << w("ZZFB" + hzText(f, 11) + ';', "Set VFO B");
        break;
    case 26:
        if (f > 0) {
            const quint32 hz = quint32(qint64(f) * 10);
            out << w(QByteArray("*B") + char(hz >> 24) + char(hz >> 16) + char(hz >> 8) + char(hz) +
                         '\r',
                     "Set VFO B");
        }
        if (switchOn)
            out << w(QByteArray("*N\x01\r", 4), "Split ON");
        break;
    case 27:
        if (f > 0)
            out << w("AL~RW_TXF" + hzText(f, 8) + "\r\n", "Set VFO B");
        if (switchOn)
            out << w("AL~SW_SPL01\r\n", "Split ON");
        break;
    default:
        break;
    }
    return out;
}

QList<CatWrite> endSplitCommands(const RigContext &rig)
{
    switch (rig.family) {
    case 1:
    case 2:
    case 3:
    case 15:
    case 17:
    case 19:
        return {w(bytes({0, 0, 0, 0, 1}), "End Split"), w(bytes({0, 0, 0, 0, 5}), "Select VFO A")};
    case 4:
    case 5:
        return {w(bytes({0, 0, 0, 0, 1}), "End Split")};
    case 14:
        return {w("SP0;", "End Split")};
    case 6:
    case 9:
    case 22:
        return {w("FR0;", "End Split"), w("FT0;", "End Split")};
    case 21:
        if (rig.modelHas("450"))
            return {w("FT0;", "End Split")};
        return {w("FR0;", "End Split"), w(yaesuTxVfo(rig, false), "End Split")};
    case 7:
    case 10:
    case 16:
    case 12:
        return {w(civ(rig, {0x0F, 0x00}), "End Split")};
    case 8:
        return {w("FR0;", "End Split"), w("FT0;", "End Split")};
    case 13:
        if (!splitAvailable(rig))
            return {};
        return {w(bytes({0, 0, 0, 0, 0x82}), "End Split")};
    case 20:
        return {w("AL2F0\r", "End Split")};
    case 23:
        return {w("*KVABA\r", "End Split")};
    case 25:
        return {w("ZZSP0;", "End Split")};
    case 26:
        return {w(QByteArray("*N\x00\r", 4), "End Split")};
    case 27:
        return {w("AL~SW_SPL00\r\n", "End Split")};
    default:
        return {};
    }
}

QList<CatWrite> setSplitCommands(const RigContext &rig, const QString &vfo)
{
    const bool on = vfo == QLatin1String("B");
    if (!on && vfo != QLatin1String("A"))
        return {};
    if (!on)
        return endSplitCommands(rig);
    switch (rig.family) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 15:
    case 17:
    case 19:
        return {w(bytes({0, 0, 0, 1, 1}), "Turn on split")};
    case 14:
        return {w("SP1;", "Turn on split")};
    case 6:
    case 8:
    case 9:
    case 22:
        return {w("FR0;", "Set VFO A"), w("FT1;", "Turn on split")};
    case 21:
        if (rig.modelHas("450"))
            return {w("FT1;", "Turn on split")};
        return {w("FR0;", "Set VFO A"), w(yaesuTxVfo(rig, true), "Turn on split")};
    case 7:
    case 10:
    case 12:
    case 16:
        return {w(civ(rig, {0x0F, 0x01}), "Set split")};
    case 13:
        if (!splitAvailable(rig))
            return {};
        return {w(bytes({0, 0, 0, 0, 0x02}), "Turn on split")};
    case 20:
        return {w("AL2F1\r", "Turn on split")};
    case 23:
        return {w("*KVABB\r", "Turn on split")};
    case 25:
        return {w("ZZSP1;", "Turn on split")};
    case 26:
        return {w(QByteArray("*N\x01\r", 4), "Turn on split")};
    case 27:
        return {w("AL~SW_SPL01\r\n", "Turn on split")};
    default:
        return {};
    }
}

FrequencyQuery sMeterQuery(const RigContext &rig)
{
    switch (rig.family) {
    case 1:
    case 2:
    case 3:
    case 15:
    case 17:
    case 19:
        return {bytes({0, 0, 0, 0, 0xF7}), 5};
    case 4:
    case 5:
        return {bytes({0, 0, 0, 1, 0x10}), 5};
    case 6:
    case 8:
    case 22:
        return {"SM;", 0};
    case 7:
    case 10:
        if (rig.civAddress <= 0x44)
            return {};
        return {civ(rig, {0x15, 0x02}), 0};
    case 9:
    case 21:
        return {rig.model == QLatin1String("SmartSDR") ? "SM;" : "SM0;", 0};
    case 13:
        return {bytes({0, 0, 0, 0, 0xE7}), 1};
    case 20:
        return {"AL3A1\r", 6};
    case 23:
    case 26:
        return {"?S\r", 0};
    case 25:
        return {"ZZSM0;", 0};
    default:
        return {};
    }
}

QList<CatWrite> dualReceiveCommands(const RigContext &rig, bool on)
{
    const QString label =
        QStringLiteral("SetDual ") + (on ? QStringLiteral("on") : QStringLiteral("off"));
    switch (rig.family) {
    case 1:
    case 2:
    case 3:
        return {{bytes({0, 0, 0, on ? 1 : 0, 0x83}), label}};
    case 8:
        if (rig.modelHas("K3 Dual"))
            return {{on ? "SB1;" : "SB0;",
                     on ? QStringLiteral("Turn ON dual rx") : QStringLiteral("Turn OFF dual rx")}};
        return {};
    case 10:
        return {{civ(rig, {0x07, on ? 0xC1 : 0xC0}), label}};
    case 21:
        return {{on ? (rig.modelHas("950") ? "FR4;" : "FR2;") : "FR0;", label}};
    default:
        return {};
    }
}

CatWrite copyAtoBCommand(const RigContext &rig, const QByteArray &subRxModeCommand)
{
    switch (rig.family) {
    case 1:
    case 2:
    case 3:
    case 19:
        return w(bytes({0, 0, 0, 0, 0x85}), "Copy A to B");
    case 21:
        return w("AB;", "Copy A to B");
    case 8:
        if (rig.modelHas("K3 Dual"))
            return w(subRxModeCommand, "VFO B mode");
        return {};
    default:
        return {};
    }
}

QList<CatWrite> bandwidthCommands(const RigContext &rig, const QString &word, int modeCode,
                                  QString &bwChoices)
{
    const bool wide = word == QLatin1String("wide");
    const QString label = QStringLiteral("Set Bandwidth ") + word;
    const bool ssb = modeCode == 0 || modeCode == 1;
    const bool cw = modeCode == 2 || modeCode == 12;
    auto choice = [&bwChoices](int position) {
        const QChar c = bwChoices.size() >= position ? bwChoices.at(position - 1) : QChar();
        return c.isDigit() ? c.digitValue() : 0;
    };
    switch (rig.family) {
    case 1:
    case 2:
    case 3:
        return {{bytes({1, 0, 0, wide ? 0 : 2, 0x8C}), QStringLiteral("SetBandwidth ") + word}};
    case 4:
        return {{bytes({1, 0, 0, wide ? 2 : 3, 0x0C}), label}};
    case 17:
        return {{wide ? bytes({0, 0, 0, 0, 0x8C}) : bytes({2, 0, 0, 2, 0x8C}), label}};
    case 6:
    case 9:
    case 14:
        if (ssb)
            return {{wide ? "SH0260;" : "SH0180;", label}, {wide ? "FW0000;" : "FW0060;", label}};
        if (cw)
            return {{wide ? "FW0200;" : "FW0040;", label}};
        return {};
    case 7:
    case 16:
        if (modeCode == 12)
            return {{civ(rig, {0x06, 0x03, wide ? 1 : 2}), label}};
        return {};
    case 8: {
        if (!ssb && !cw)
            return {};
        if (bwChoices.isEmpty())
            bwChoices = QStringLiteral("1212");
        const int digit = ssb ? choice(wide ? 4 : 3) : choice(wide ? 2 : 1);
        return {
            {"K22;FW0000" + QByteArray::number(digit) + ";K20;", QStringLiteral("Set Bandwidth")}};
    }
    case 10: {
        if (rig.model == QLatin1String("IC7800") || rig.model == QLatin1String("IC7700"))
            return {};
        if (bwChoices.isEmpty())
            bwChoices = QStringLiteral("2121");
        if (ssb)
            return {{civ(rig, {0x06, modeCode, choice(wide ? 4 : 3)}), label}};
        if (cw)
            return {{civ(rig, {0x06, 0x03, choice(wide ? 2 : 1)}), label}};
        return {};
    }
    case 21:
        return {{wide ? "NA00;NA10;" : "NA01;NA11;", label}};
    case 23:
        return {{wide ? "*RMF6000\r*RSF6000\r" : "*RMF1200\r*RSF1200\r", label}};
    default:
        return {};
    }
}

QList<CatWrite> bandwidthBCommands(const RigContext &rig, const QString &word, int modeCode)
{
    const bool wide = word == QLatin1String("wide");
    const QString label = QStringLiteral("SetBandwidthB ") + word;
    const bool ssb = modeCode == 0 || modeCode == 1;
    const bool cw = modeCode == 2 || modeCode == 12;
    switch (rig.family) {
    case 1:
        return {{bytes({0, 0, 0, wide ? 0 : 2, 0x8C}), label}};
    case 2:
    case 3:
        return {{bytes({0, 0, 0, wide ? 0x80 : 0x82, 0x8C}), label}};
    case 17:
        return {{wide ? bytes({0x80, 0, 0, 0x80, 0x8C}) : bytes({0x82, 0, 0, 0x82, 0x8C}), label}};
    case 6:
    case 9:
    case 14:
        if (ssb)
            return {{wide ? "FW0;" : "FW60;", label}};
        if (cw)
            return {{wide ? "FW100;" : "FW40;", label}};
        return {};
    case 8:
        if (ssb || cw)
            return {{wide ? "K22;FW00001;K20;" : "K22;FW00002;K20;",
                     QStringLiteral("Set BandwidthB ") + word}};
        return {};
    default:
        return {};
    }
}

std::optional<QByteArray> decodeRadioCommand(const QString &text)
{
    const QByteArray latin = text.toLatin1();
    if (!latin.contains('<'))
        return latin;
    QByteArray out;
    const QList<QByteArray> pieces = latin.split('<');
    for (QByteArray piece : pieces) {
        if (!piece.contains('>')) {
            out += piece;
            continue;
        }
        const int close = int(piece.indexOf('>'));
        const QByteArray hex = piece.left(close).trimmed();
        bool ok = false;
        const uint value = hex.toUInt(&ok, 16);
        if (!ok || value > 0xFF)
            return std::nullopt;
        out += char(value);
        out += piece.mid(close + 1).replace(">", "");
    }
    return out;
}

} // namespace tavrix::cat
