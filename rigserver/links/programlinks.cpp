/*
 * Translates between the program's own values and those of OmniRig, Ham Radio Deluxe and MixW, and
 * polls MixW for changes. The free functions are lookups and conversions without lasting state,
 * apart from a constant radio table built on first use. MixWPoll::tick compares what MixW reports
 * with the values held from earlier ticks and raises an event where they differ. The held values
 * also make up the log record, so the order of the steps inside a tick matters.
 */
#include "rigserver/links/programlinks.h"

#include <QHash>
#include <QStringList>
#include <cmath>

namespace tavrix::links {

QString omniRigModeText(quint32 value)
{
    // Compares the whole value, so two flags set together, such as 0x01800000, match no case and
    // give an empty text.
    switch (value) {
    case 0x00800000:
        return QStringLiteral("cw");
    case 0x01000000:
        return QStringLiteral("cwr");
    case 0x02000000:
        return QStringLiteral("usb");
    case 0x04000000:
        return QStringLiteral("lsb");
    case 0x08000000:
        return QStringLiteral("rttyu");
    case 0x10000000:
        return QStringLiteral("rtty");
    case 0x20000000:
        return QStringLiteral("am");
    case 0x40000000:
        return QStringLiteral("fm");
    default:
        return {};
    }
}

qint32 tenHzUnits(qint64 hz)
{
    // Halves go to the even neighbour in the default rounding mode: 14025005 Hz gives 1402500 and
    // 14025015 Hz gives 1402502.
    return qint32(std::nearbyint(double(hz) / 10.0));
}

bool omniRigVersionAccepted(qint32 version)
{
    return version >= 0x101 && version <= 0x299;
}

int classifyHRDRadio(const QString &name, int previous)
{
    // Built once, on the first call. The names must be entered in lower case, because the lookup
    // lowers the given name and wants an exact match: "FT-2000: Demo" finds type 4, while an
    // unlisted name returns `previous`.
    static const QHash<QString, int> types = [] {
        QHash<QString, int> t;
        const auto add = [&t](int type, std::initializer_list<const char *> names) {
            // The first entry of a name wins; a later add() with the same name does not change its
            // type.
            for (const char *n : names)
                if (!t.contains(QLatin1String(n)))
                    t.insert(QLatin1String(n), type);
        };
        add(1, {"ft-1000mp mkv"});
        add(2, {"ft-100"});
        add(3, {"ft-1000d"});
        add(4, {"ft-2000", "ft-2000: demo"});
        add(5, {"ft-450", "ft-450: demo"});
        add(6, {"ft-600"});
        add(7, {"ft-817"});
        add(8, {"ft-840"});
        add(9, {"ft-847"});
        add(10, {"ft-857"});
        add(11, {"ft-890"});
        add(12, {"ft-897"});
        add(13, {"ft-900"});
        add(14, {"ft-920"});
        add(15, {"ft-950", "ft-950: demo"});
        add(16, {"ft-990"});
        add(17, {"ftdx-5000", "ftdx-5000: demo"});
        add(18, {"ftdx-9000", "ftdx-9000: demo"});
        add(50, {"ic-7000"});
        add(51, {"ic-703",        "ic-706",  "ic-706mkii", "ic-707",  "ic-718",    "ic-7200",
                 "ic-725",        "ic-726",  "ic-728",     "ic-729",  "ic-736",    "ic-737",
                 "ic-738",        "ic-7400", "ic-746pro",  "ic-756",  "ic-756pro", "ic-756proii",
                 "ic-756-proiii", "ic-7600", "ic-765",     "ic-7700", "ic-7800",   "ic-781",
                 "ic-821h",       "ic-910h", "powersdr"});
        add(52, {"ic-706mkiig", "ic-746"});
        add(53, {"ic-735", "ic-751", "ic-751a (piexx)", "ic-761", "ic-775dsp"});
        add(100, {"k2: demo", "k2", "k3"});
        add(150, {"jupiter", "onmi vii", "pcr-1000", "perseus"});
        add(151, {"orion", "orion: demo"});
        add(200,
            {"ts-450s", "ts-440s", "ts-50s", "ts-60s", "ts-680s", "ts-690s", "ts-790", "ts-940s"});
        add(201, {"ts-2000", "ts-2000: demo", "ts-480", "ts-480: demo", "ts-570", "ts-570: demo",
                  "ts-590", "ts-590: demo", "ts-850", "ts-870", "ts-950", "ts-b2000"});
        return t;
    }();
    return types.value(name.toLower(), previous);
}

QString hrdModeCommand(int radioType)
{
    // The "$" is left in the returned text; nothing here fills it in.
    switch (radioType) {
    case 1:
    case 150:
        return QStringLiteral("drop Mode A=$;drop Mode B=$;");
    case 4:
    case 17:
    case 18:
    case 151:
        return QStringLiteral("drop Main Mode=$;drop Sub Mode=$;");
    default:
        return QStringLiteral("drop Mode=$;");
    }
}

QString hrdPTTCommand(int radioType)
{
    // Type 150 gets an empty text, which a caller has to treat as no PTT command.
    return radioType == 150 ? QString() : QStringLiteral("butn TX=$;");
}

QString mixWCommand(const QString &mixPath)
{
    // A path without "|" comes back whole.
    return mixPath.section(QLatin1Char('|'), 0, 0);
}

void MixWPoll::tick(const MixWEvents &e)
{
    // A failed count reads as 0 and so raises nothing. The log check comes before the reads below,
    // so the record carries the contact as earlier ticks saw it, even if MixW has since moved on
    // to the next one. start() must have set the count first, or a log that already holds contacts
    // raises a record on the first tick.
    const qint32 count = m_mixw.qsoCount().value_or(0);
    if (count > m_qsoCount) {
        m_qsoCount = count;
        if (e.newLogRecord)
            e.newLogRecord({m_call, QString::number(m_freqA), QString::number(m_freqB), m_mode,
                            m_rstSent, m_rstRcvd, m_name, m_notes, m_qth, QString(), QString(),
                            QString(), m_time});
    }
    if (const auto audio = m_mixw.audioFrequency())
        m_audio = *audio;
    // The audio offset in 10 Hz units, added outside CW: 14070000 Hz with 1500 Hz of audio gives
    // 1407000 + 150 = 1407150. A failed audio read keeps the last offset. m_mode is still that of
    // the previous tick here.
    const double offset = std::nearbyint(m_audio / 10.0);
    const bool cw = m_mode.toUpper() == QLatin1String("CW");
    const double a = m_mixw.frequencyA().value_or(0);
    const qint32 rx = qint32(std::nearbyint(cw ? a / 10.0 : a / 10.0 + offset));
    if (rx != m_freqA) {
        m_freqA = rx;
        if (e.newFrequency)
            e.newFrequency(rx);
    }
    // Without a B frequency the transmit side follows A. Values of 10000 or less (100 kHz) are not
    // reported.
    const double b = m_mixw.frequencyB().value_or(a);
    const qint32 tx = qint32(std::nearbyint(cw ? b / 10.0 : b / 10.0 + offset));
    if (tx != m_freqB && tx > 10000) {
        m_freqB = tx;
        if (e.splitFrequency)
            e.splitFrequency(tx);
    }
    const QString mode = m_mixw.mode().value_or(QString());
    if (mode != m_mode) {
        m_mode = mode;
        if (e.mode)
            e.mode(mode);
    }
    const QString call = m_mixw.qsoData(5).value_or(QString());
    // A changed call is taken on the eleventh tick that finds it different, about 1.1 seconds at
    // 100 ms a tick, so that a call still being typed does not raise dxFocus at each letter.
    if (call != m_call && ++m_callTicks > 10) {
        m_call = call;
        m_callTicks = 0;
        if (e.dxFocus)
            e.dxFocus(call);
    }
    QString field;
    const auto next = [&](int n) {
        if (const auto v = m_mixw.qsoData(n))
            field = *v;
        return field;
    };
    m_name = next(10);
    m_qth = next(11);
    m_rstSent = next(6);
    m_rstRcvd = next(8);
    m_notes = next(12);
    // Keeps hours and minutes: "12:34:56" becomes "12:34".
    m_time = next(4).left(5).trimmed();
}

} // namespace tavrix::links
