/*
 * Builds a complete MainLog row from a request that may hold little more than a call, a mode and a
 * time, and stores it. CreateLogRecord fills the gaps from the frequencies, the prefix facts, the
 * band plan and the global log settings, then hands the row to InsertContact. The `asGiven` flag
 * runs through all of it: when set, the caller's values are kept closer to how they came and fewer
 * defaults are put in. The return code tells how far the record got.
 */
#include "main/logbook/createlogrecord.h"

#include "main/core/contactchanges.h"
#include "main/core/conversions.h"
#include "main/core/fieldtext.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/leadingnumber.h"
#include "main/core/textencoders.h"
#include "main/core/tracelog.h"
#include "main/core/wholenumber.h"
#include "main/logbook/contactinsert.h"
#include "main/logbook/mainlogdates.h"
#include "main/logbook/modetable.h"

namespace velorin {

namespace {

// An award group other than these three gives an empty report, and the caller decides what to
// store then.
QString DefaultReport(const QString &awardMode)
{
    const QString a = awardMode.toLower();
    if (a == QLatin1String("phone"))
        return QStringLiteral("59");
    if (a == QLatin1String("cw") || a == QLatin1String("rtty"))
        return QStringLiteral("599");
    return {};
}

void Trace(const Globals &, const QString &line)
{
    DebugTrace(line);
}

} // namespace

// Returns an invalid QDateTime when the date or the time cannot be read, which CreateLogRecord
// takes as the sign not to store.
QDateTime LogRecordStart(const LogRecordRequest &r, const QDateTime &nowUtc)
{
    const QDate date = ParseEntryDate(r.date);
    const QString t = r.timeHhmm.trimmed();
    QTime time = QTime::fromString(t, QStringLiteral("H:mm"));
    // Seconds are accepted only from an `asGiven` request: "9:05:30" is then kept whole, while
    // otherwise it is invalid.
    if (r.asGiven && !time.isValid())
        time = QTime::fromString(t, QStringLiteral("H:mm:ss"));
    if (!date.isValid() || !time.isValid())
        return {};
    // A time of hours and minutes borrows the current second: 14:05 entered at 37 seconds past the
    // minute becomes 14:05:37. At most 59 are added, so the minute stays.
    if (!r.asGiven)
        time = time.addSecs(nowUtc.time().second());
    return QDateTime(date, time, Qt::UTC);
}

qint32 CreateLogRecord(LogRecordRequest &r, const LogRecordContext &c, QString *failure)
{
    Globals &g = c.g;
    const QDateTime started = QDateTime::currentDateTimeUtc();
    // This stands before any change to shared state, so a refused call leaves the contact in
    // progress as it was.
    if (r.call.trimmed().size() < 3)
        return CallTooShort;
    g.focus().setContactInProgress(false);

    // Frequencies are stored in tens of hertz: "14074000" becomes 1407400. Text that gives no
    // whole number counts as 0, which the band choice below treats as not known.
    const qint64 tx =
        WholeNumberOf<qint64>(LeadingNumber(r.txFrequencyHz, {.sign = false}) / 10).value_or(0);
    const qint64 rx =
        WholeNumberOf<qint64>(LeadingNumber(r.rxFrequencyHz, {.sign = false}) / 10).value_or(0);
    // A given band wins for an `asGiven` request, and the receive frequency is used only when the
    // band is empty. Otherwise the transmit frequency decides, unless it is 0 or the contact is
    // split, where the receive frequency takes over.
    const QString band =
        r.asGiven
            ? (!r.band.isEmpty() || rx <= 0 ? r.band : GetBandFromFrequency(g, RadioFrequency(rx)))
            : GetBandFromFrequency(g, RadioFrequency(tx > 0 && r.split.isEmpty() ? tx : rx));
    const QString call = r.call.trimmed().toUpper();
    PrefixFacts facts;
    if (c.prefixFacts)
        facts = c.prefixFacts(call);
    // Any country text that begins with US is shortened to plain US before it is stored.
    if (facts.country.startsWith(QLatin1String("US")))
        facts.country = QStringLiteral("US");

    // The mode list names a new mode as its contact holds it.
    if (const int modeSize = MainLogTextSize(c.logbookPath, QStringLiteral("mode")); modeSize > 0)
        r.mode = CutToLength(r.mode, modeSize);
    bool modeAdded = false;
    AddModeIfMissing(r.mode, c.bandPlanPath, &modeAdded);
    // The windows that offer the modes offer the new one too.
    if (modeAdded)
        c.g.Tables->tellSaved(StoredTable::Modes);
    const QString award = GetModeAwardName(c.bandPlanPath, r.mode);
    // The default depends on the mode's award group, so the group has to be read first. A report
    // from the caller is not replaced.
    const QString sent = r.rstSent.isEmpty() ? DefaultReport(award) : r.rstSent;
    const QString received = r.rstReceived.isEmpty() ? DefaultReport(award) : r.rstReceived;

    const QDateTime start = LogRecordStart(r, c.nowUtc);
    if (!start.isValid()) {
        if (failure)
            *failure = QStringLiteral("%1 was not stored: its date or time (%2 %3) is not valid.")
                           .arg(call, r.date, r.timeHhmm);
        Trace(g, QStringLiteral("Error CreateLogRecord: bad date tag: "));
        // A row without its start is abandoned once all its fields are known.
        return AllFieldsStored;
    }

    // The zone sizes are needed before the row is built, because ZoneOrSeeGrid swaps a text that
    // is too long instead of letting it be cut.
    const int cqSize = MainLogTextSize(c.logbookPath, QStringLiteral("cqzone"));
    const int ituSize = MainLogTextSize(c.logbookPath, QStringLiteral("ituzone"));
    const QString qth = !r.qth.isEmpty() ? r.qth : r.secondQth;
    ContactRow row{
        {QStringLiteral("log_name"), g.Log.logName()},
        {QStringLiteral("call"), call},
        {QStringLiteral("event"), 1},
        {QStringLiteral("tx_frequency"), tx},
        {QStringLiteral("rx_frequency"), rx},
        // Stored as the log window stores it ("PSK" as PSK31); an outside
        // program's mode as it gave it, so it reads back what it wrote.
        {QStringLiteral("mode"), r.mode.isEmpty() ? QStringLiteral("UNK")
                                 : r.asGiven      ? r.mode
                                                  : ConvertModeToLog(c.bandPlanPath, r.mode)},
        {QStringLiteral("his_rst"), sent.isEmpty() && !r.asGiven ? QStringLiteral("599") : sent},
        {QStringLiteral("my_rst"),
         received.isEmpty() && !r.asGiven ? QStringLiteral("599") : received},
        {QStringLiteral("his_name"), r.name},
        {QStringLiteral("time_start"), MainLogDateTimeText(start)},
        {QStringLiteral("qth"), qth},
        {QStringLiteral("state"), r.state},
        {QStringLiteral("country"), r.country.isEmpty() ? facts.country : r.country},
        {QStringLiteral("continent"), facts.continent},
        {QStringLiteral("dxcc"), facts.dxcc},
        {QStringLiteral("cqzone"), ZoneOrSeeGrid(facts.cqZone, cqSize)},
        {QStringLiteral("ituzone"), ZoneOrSeeGrid(facts.ituZone, ituSize)},
        {QStringLiteral("wpx_prefix"), facts.wpxPrefix},
        {QStringLiteral("county"), r.county},
        {QStringLiteral("my_call"), r.asGiven ? g.MyCall : r.myCall},
        {QStringLiteral("iota"), r.iota},
        {QStringLiteral("qsl_sent"), g.Log.qslSent()},
        {QStringLiteral("qsl_received"), g.Log.qslReceived()},
        {QStringLiteral("band"), band},
        {QStringLiteral("beam_heading"), double(g.focus().bearingDegrees())},
        {QStringLiteral("source"), QStringLiteral("External")},
        {QStringLiteral("comment"), r.comment},
    };
    // The callsign control's country is the entity's whole name; only a
    // country given by the caller is cut to the column.
    QStringList uncut{QStringLiteral("cqzone"), QStringLiteral("ituzone")};
    if (r.country.isEmpty())
        uncut << QStringLiteral("country");
    // InsertContact stores all or nothing, so a failure here leaves no partial row behind although
    // the code returned is RowBegun.
    const InsertResult stored = InsertContact(c.logbookPath, row, uncut);
    if (!stored.ok()) {
        Trace(g, QStringLiteral("Error CreateLogRecord: ") + stored.error +
                     QStringLiteral(" tag: ") + stored.column);
        if (failure)
            *failure =
                QStringLiteral("The contact with %1 was not stored: %2").arg(call, stored.error);
        return RowBegun;
    }
    // Both notices come after the commit, so a listener that reads the logbook finds the new
    // contact there.
    ContactsWritten(g.Log);
    if (c.stored)
        c.stored(stored.id);
    Trace(g, QStringLiteral("Create log record: %1")
                 .arg(started.msecsTo(QDateTime::currentDateTimeUtc()) / 1000.0));
    return LogRecordStored;
}

} // namespace velorin
