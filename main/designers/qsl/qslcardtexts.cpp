/*
 * Turns one contact's stored values into the strings a card shows. ComposeCardField answers for a
 * single named text object, while ReportRowOf builds a row of the report box, which ReportText
 * joins with bars. Both go through Text and Present, where a database NULL and an empty string
 * count alike. No state is kept between calls.
 */
#include "main/designers/qsl/qslcardtexts.h"

#include "main/core/frequency.h"
#include "main/logbook/mainlogdates.h"

#include <QLocale>

namespace velorin::designers::qsl {

namespace {

QString Text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

bool Present(const QVariant &v)
{
    return !Text(v).isEmpty();
}

// Equal transmitter and receiver are named once: "A" and "A" give "Rig: A", "A" and "B" give "Rig:
// Tx A and Rx B". With neither, the result is empty and has no label.
QString RigText(const CardContact &c)
{
    const QString t = Text(c.transmitter), r = Text(c.receiver);
    QString s;
    if (!t.isEmpty() && !r.isEmpty() && t != r)
        s = QStringLiteral("Tx ") + t + QStringLiteral(" and Rx ") + r;
    else if (!t.isEmpty())
        s = t;
    else if (!r.isEmpty())
        s = QStringLiteral("Receiver ") + r;
    return s.isEmpty() ? s : QStringLiteral("Rig: ") + s;
}

} // namespace

std::optional<QString> ComposeCardField(const QString &name, const CardContact &c)
{
    if (name == QLatin1String("Mgr"))
        return Present(c.qslManager) ? QStringLiteral("via ") + Text(c.qslManager) : QString();
    if (name == QLatin1String("Msg"))
        return Text(c.qslNote);
    if (name == QLatin1String("Pwr"))
        return Present(c.txPower) ? QStringLiteral("Power: ") + Text(c.txPower) : QString();
    if (name == QLatin1String("Amp"))
        return Present(c.amplifier) ? QStringLiteral("Amplifier: ") + Text(c.amplifier) : QString();
    if (name == QLatin1String("Rig"))
        return RigText(c);
    const QString ta = Text(c.txAntenna), ra = Text(c.rxAntenna);
    if (name == QLatin1String("Ant")) {
        QString s;
        if (!ta.isEmpty() && !ra.isEmpty())
            s = QStringLiteral("Tx ") + ta + QStringLiteral(" and Rx ") + ra;
        else if (!ta.isEmpty())
            s = ta;
        else if (!ra.isEmpty())
            s = QStringLiteral("Receive ") + ra;
        return s.isEmpty() ? s : QStringLiteral("Ant: ") + s;
    }
    if (name == QLatin1String("RigPwr")) {
        QString s = RigText(c);
        // The unit is added only when the text holds no w in either case: "100" becomes "100w",
        // "100 W" stays.
        if (Present(c.txPower)) {
            const QString p = Text(c.txPower);
            s += QLatin1Char(' ') + p +
                 (p.contains(QLatin1Char('w'), Qt::CaseInsensitive) ? QString()
                                                                    : QStringLiteral("w"));
        }
        // Equal antennas are written once, without Tx and Rx.
        if (!ta.isEmpty() && !ra.isEmpty() && ta != ra)
            s += QStringLiteral(" Tx ") + ta + QStringLiteral(" and Rx ") + ra;
        else if (!ta.isEmpty())
            s += QLatin1Char(' ') + ta;
        else if (!ra.isEmpty())
            s += QStringLiteral(" Receive ") + ra;
        return s;
    }
    // Differs from an empty string, which means a known object with nothing to show for this
    // contact.
    return std::nullopt;
}

ReportRow ReportRowOf(const CardContact &c, const BandOfFrequency10Hz &bandOf)
{
    ReportRow r;
    r.call = c.call.isNull() ? QStringLiteral("unknown") : c.call.toString();
    const QDateTime when =
        c.timeStart.isNull() ? QDateTime() : ParseMainLogDateTime(c.timeStart.toString());
    // A missing or unreadable start time leaves date and time empty.
    if (when.isValid()) {
        // The month in the operator's own language.
        r.date = QLocale().toString(when.date(), QStringLiteral("dd-MMM-yyyy"));
        r.time = when.toString(QStringLiteral("HHmm"));
    }
    if (Present(c.band)) {
        r.bandAsStored = Text(c.band);
        r.band = r.bandAsStored.toUpper();
    } else {
        // An empty bandOf is caught here because calling an empty std::function throws. A stored
        // frequency that does not convert is another case: bandUnknown stays false and the band
        // reads "UNK".
        r.bandUnknown = c.rxFrequency.isNull() || !bandOf;
        const auto f = StoredFrequency10Hz(c.rxFrequency);
        r.band = r.bandUnknown ? QStringLiteral("unk") : f ? bandOf(*f) : QStringLiteral("UNK");
        r.bandAsStored = r.band;
    }
    r.mode = c.mode.isNull() ? QStringLiteral("unk") : c.mode.toString();
    r.report = c.hisRst.isNull() ? QStringLiteral("unk") : c.hisRst.toString();
    return r;
}

// An empty field keeps its bar, so the position of the later ones does not shift.
QString ReportText(const ReportRow &r)
{
    const QChar bar(QLatin1Char('|'));
    return r.call + bar + r.date + bar + r.time + bar + r.bandAsStored + bar + r.mode + bar +
           r.report + bar;
}

} // namespace velorin::designers::qsl
