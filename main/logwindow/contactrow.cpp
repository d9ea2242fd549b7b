/*
 * Turns a snapshot of the entry boxes into the column and value pairs of one log row, or into the
 * name of a bad box with a message. The builder writes the log name, then the start, the end, the
 * columns of the box table and the YL mark, all into one shared result. The first failure is the
 * one reported, and a failed build hands back no row. Times are converted from the operator's
 * clock to UTC before they are compared or stored.
 */
#include "main/logwindow/contactrow.h"

#include "main/logbook/mainlogdates.h"
#include "main/logwindow/entrybox.h"
#include "main/logwindow/entryrules.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace velorin {

namespace {

const QStringList &EventNames()
{
    // The position in this list is the number stored for the event: "QSO" is 0, "Contest" 8 and
    // "Other" 11. Reordering or inserting names would change the meaning of rows already stored,
    // so new ones belong at the end.
    static const QStringList names{
        QStringLiteral("QSO"),          QStringLiteral("Called Only"), QStringLiteral("QSL Sent"),
        QStringLiteral("QSL Received"), QStringLiteral("SWL"),         QStringLiteral("QRM Source"),
        QStringLiteral("Meeting"),      QStringLiteral("Visit"),       QStringLiteral("Contest"),
        QStringLiteral("Dupe"),         QStringLiteral("Test"),        QStringLiteral("Other")};
    return names;
}

// Meant for a single build, as the row grows in a member. It keeps references to the boxes and
// settings, which must outlive it.
class Builder
{
public:
    Builder(const EntrySnapshot &b, const RowSettings &s) : m_b(b), m_s(s) {}

    RowBuild build()
    {
        add(QStringLiteral("log_name"), m_s.allCaps ? m_s.logName.toUpper() : m_s.logName);
        start();
        // Has to follow the start, because the end is checked against the start time kept there.
        end();
        for (const EntryBoxDef &d : EntryBoxes()) {
            if (!m_r.ok())
                break;
            if (d.column.isEmpty() || d.column == QLatin1String("yl"))
                continue;
            column(d);
        }
        // The YL box is a check mark, so it is left out of the loop above; an unticked one adds no
        // column at all.
        if (m_r.ok() && text(QStringLiteral("YLCheck")) == QLatin1String("1"))
            add(QStringLiteral("yl"), true);
        // Drops the columns gathered before the failure, so a half-built row cannot be stored by
        // mistake.
        if (!m_r.ok())
            m_r.row.clear();
        return m_r;
    }

private:
    QString text(const QString &box) const { return m_b.value(box); }

    // The seconds of the clock at the save: the boxes hold minutes only.
    int clockSeconds() const { return m_s.nowUtc.isValid() ? m_s.nowUtc.time().second() : 0; }

    void add(const QString &c, const QVariant &v) { m_r.row.append({c, v}); }

    void fail(const QString &box, const QString &message)
    {
        // Later failures are ignored: when both start and end are bad, the operator is sent to the
        // start first.
        if (m_r.ok()) {
            m_r.badBox = box;
            m_r.message = message;
        }
    }

    void start()
    {
        QDateTime utc;
        // A given stamp wins over automatic entry, and that over the boxes. Only the stamp's date
        // and time are used, read as box time, so its own time zone plays no part.
        if (m_s.stamp.isValid()) {
            utc = BoxTimeToUtc(m_s.stamp.date(), m_s.stamp.time(), m_s.useLocalTime,
                               m_s.utcOffsetHours);
        } else if (m_s.automaticEntry) {
            utc = m_s.nowUtc;
        } else {
            const QString tText = text(QStringLiteral("Time_starttext"));
            const QString dText = text(QStringLiteral("Date_Starttext"));
            const QDate d = ParseEntryDate(dText);
            const QTime t = ParseEntryTime(tText);
            if (!d.isValid())
                return fail(QStringLiteral("Date_Starttext"),
                            QStringLiteral("The start date \"%1\" is not a date.").arg(dText));
            if (!t.isValid())
                return fail(QStringLiteral("Time_starttext"),
                            QStringLiteral("The start time \"%1\" is not a time (0000 to 2359).")
                                .arg(tText));
            // With 0905 in the box and the clock at 42 seconds, the start becomes 09:05:42. At
            // most 59 seconds are added, so 2359 does not run past midnight.
            utc = BoxTimeToUtc(d, t.addSecs(clockSeconds()), m_s.useLocalTime, m_s.utcOffsetHours);
            // A contact cannot start later than now; a clock a little fast
            // is no reason to refuse.
            if (m_s.nowUtc.isValid() && utc > m_s.nowUtc.addSecs(3600))
                return fail(
                    QStringLiteral("Date_Starttext"),
                    QStringLiteral("The start %1 %2 lies in the future.").arg(dText, tText));
        }
        m_start = utc;
        add(QStringLiteral("time_start"), MainLogDateTimeText(utc));
    }

    void end()
    {
        const QString dText = text(QStringLiteral("Date_Endtext"));
        // A blank end date means no end is stored, whatever the end time box holds.
        if (dText.trimmed().isEmpty())
            return;
        const QString tText = text(QStringLiteral("Time_Endtext"));
        const QDate d = ParseEntryDate(dText);
        const QTime t = ParseEntryTime(tText);
        if (!d.isValid())
            return fail(QStringLiteral("Date_Endtext"),
                        QStringLiteral("The end date \"%1\" is not a date.").arg(dText));
        if (!t.isValid())
            return fail(
                QStringLiteral("Time_Endtext"),
                QStringLiteral("The end time \"%1\" is not a time (0000 to 2359).").arg(tText));
        // The boxes hold minutes; the end takes the clock's seconds as the
        // start does, so both carry seconds and compare alike.
        QDateTime utc =
            BoxTimeToUtc(d, t.addSecs(clockSeconds()), m_s.useLocalTime, m_s.utcOffsetHours);
        // A start of 09:05:42 with an end of 09:05:10 passes, as the end is not before 09:05:00,
        // and is stored as 09:05:42. Automatic entry moves any earlier end to the start without
        // complaint. After a failed start there is nothing to compare with.
        if (m_start.isValid() && utc < m_start) {
            // An end in the start's minute is no fault: it is the start.
            if (!m_s.automaticEntry && utc < m_start.addSecs(-m_start.time().second()))
                return fail(
                    utc.date() == m_start.date() ? QStringLiteral("Time_Endtext")
                                                 : QStringLiteral("Date_Endtext"),
                    QStringLiteral("The end %1 %2 lies before the start.").arg(dText, tText));
            utc = m_start;
        }
        add(QStringLiteral("time_end"), MainLogDateTimeText(utc));
    }

    void column(const EntryBoxDef &d)
    {
        const QString &c = d.column;
        const QString raw = text(d.box);
        // The order of these tests matters: columns that store something for a blank box must come
        // before the general test that skips blanks.
        if (c == QLatin1String("export_flag")) {
            add(c, raw.isEmpty() ? QStringLiteral("0") : raw);
            return;
        }
        if (c == QLatin1String("band")) {
            add(c, StoredBandName(raw));
            return;
        }
        // Outside satellite mode these columns are left out even when their boxes still hold text.
        if ((c == QLatin1String("sat_name") || c == QLatin1String("sat_mode")) && !m_s.satMode)
            return;
        if (c == QLatin1String("my_call") && raw.trimmed().isEmpty() &&
            !m_s.stationCall.trimmed().isEmpty()) {
            add(c, m_s.stationCall.trimmed().toUpper());
            return;
        }
        // Without an answering radio a blank mode falls through to the blank test and adds no
        // column.
        if (c == QLatin1String("mode") && raw.trimmed().isEmpty() && m_s.radioAnswers) {
            add(c, QStringLiteral("UNK"));
            return;
        }
        if (raw.trimmed().isEmpty())
            return;
        if (c == QLatin1String("rx_frequency") || c == QLatin1String("tx_frequency")) {
            bool bad = false;
            const auto f = ReadFrequencyBox(raw, &bad);
            if (bad)
                return fail(d.box,
                            QStringLiteral("The frequency \"%1\" is not a frequency.").arg(raw));
            if (f)
                add(c, qint64(*f));
            return;
        }
        if (c == QLatin1String("dxcc")) {
            bool ok = false;
            const int n = raw.trimmed().toInt(&ok);
            // Negative numbers and those above 32767, the largest signed 16-bit value, are refused
            // along with text.
            if (!ok || n < 0 || n > 32767)
                return fail(d.box,
                            QStringLiteral("The DXCC number \"%1\" is not a number.").arg(raw));
            add(c, n);
            return;
        }
        if (c == QLatin1String("beam_heading")) {
            bool ok = false;
            const double n = raw.trimmed().toDouble(&ok);
            // Qt reads "nan" and "inf" as valid doubles, so a successful conversion alone does not
            // prove a usable heading.
            if (!ok || !std::isfinite(n))
                return fail(d.box, QStringLiteral("The heading \"%1\" is not a number.").arg(raw));
            add(c, n);
            return;
        }
        if (c == QLatin1String("event")) {
            bool ok = false;
            int n = raw.trimmed().toInt(&ok);
            // The column holds 16 bits.
            ok = ok && n >= std::numeric_limits<qint16>::min() &&
                 n <= std::numeric_limits<qint16>::max();
            // A number that fits is taken as it stands, even beyond the list. Otherwise the text
            // must match a name exactly, letter case included: "Contest" gives 8, while 40000 is
            // neither and fails.
            if (!ok) {
                n = EventNames().indexOf(raw.trimmed());
                ok = n >= 0;
            }
            if (!ok)
                return fail(d.box,
                            QStringLiteral("The event \"%1\" is not one of the list.").arg(raw));
            add(c, n);
            return;
        }
        if (c == QLatin1String("qsl_sent_date") || c == QLatin1String("qsl_received_date")) {
            const QDate date = ParseEntryDate(raw);
            if (!date.isValid())
                return fail(d.box, QStringLiteral("The date \"%1\" is not a date.").arg(raw));
            add(c, MainLogDateText(date));
            return;
        }
        if (c == QLatin1String("mode")) {
            // The converter is optional; without one the mode is stored as typed.
            const QString m = m_s.convertMode ? m_s.convertMode(raw) : raw;
            add(c, m_s.allCaps ? m.toUpper() : m);
            return;
        }
        if (c == QLatin1String("his_rst") || c == QLatin1String("my_rst")) {
            if (const QString problem = ReportProblem(raw); !problem.isEmpty())
                return fail(d.box, problem);
            // Reports are stored in capitals whatever the all-caps setting says.
            add(c, raw.trimmed().toUpper());
            return;
        }
        if (c == QLatin1String("iota")) {
            add(c, raw.toUpper());
            return;
        }
        // Any remaining column keeps the text untrimmed, blanks at either end included.
        add(c, m_s.allCaps ? raw.toUpper() : raw);
    }

    const EntrySnapshot &m_b;
    const RowSettings &m_s;
    RowBuild m_r;
    // Stays invalid until a start has been accepted, which is how the end knows whether it can
    // compare.
    QDateTime m_start;
};

} // namespace

QDateTime BoxTimeToUtc(const QDate &date, const QTime &time, bool useLocalTime,
                       double utcOffsetHours)
{
    // The box time is first labelled UTC and then shifted by the given offset, so the computer's
    // own time zone is not consulted. For 22:05 at -5 hours, 18000 seconds are added, giving 03:05
    // the next day; fractions such as 5.5 work too.
    QDateTime utc(date, time, Qt::UTC);
    if (useLocalTime)
        utc = utc.addSecs(qint64(-utcOffsetHours * 3600));
    return utc;
}

RowBuild BuildContactRow(const EntrySnapshot &boxes, const RowSettings &s)
{
    return Builder(boxes, s).build();
}

} // namespace velorin
