/*
 * Matches each record of a LoTW report with a logbook contact, marks the contact as confirmed and
 * logs where its location data differs. start questions the operator about doubtful files, opens
 * the outputs and prepares three searches that differ only in their mode test. importRecord then
 * handles one record at a time, staging its changes and raising one of the counters for the
 * outcome. finish writes the totals and commits, and stores the new start date in the commit's
 * follow-up. The searches belong to the logbook connection and are dropped through releaseQueries.
 */
#include "main/logbook/import/lotwimport.h"

#include "main/core/inifile.h"
#include "main/logbook/adifmodes.h"
#include "main/logbook/import/adifimport.h"
#include "main/logbook/import/importrules.h"
#include "main/logbook/import/importtext.h"
#include "main/logbook/mainlogdates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlError>
#include <QVariant>

namespace velorin {

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString HeaderValue(const AdifReader &reader, const QString &tag, bool *found)
{
    // The first field with the tag wins. The flag tells a missing tag from one that is present but
    // empty, as both return an empty string.
    for (const AdifField &f : reader.headerFields())
        if (f.tag.compare(tag, Qt::CaseInsensitive) == 0) {
            *found = true;
            return f.value;
        }
    *found = false;
    return {};
}

QString Normalised(const QString &iota)
{
    // Traced for "EU-005": the dash goes, the letters give "EU", the digits "005" become 5, and
    // the result is "EU5", the same as for "eu5".
    QString out;
    for (const QChar c : iota)
        if (c.isLetterOrNumber())
            out += c.toUpper();
    // Only the ASCII digits count as the group's number: a digit of another
    // script reads as no number and would make two groups one.
    QString letters, digits;
    for (const QChar c : out)
        (c >= QLatin1Char('0') && c <= QLatin1Char('9') ? digits : letters) += c;
    // The number conversion drops leading zeros. A reference without digits gets 0, so "EU"
    // becomes "EU0".
    return letters + QString::number(digits.toInt());
}

} // namespace

QString LotwImportError(const QString &description)
{
    return QStringLiteral("LoTW Import error: ") + description;
}

bool IsLotwImportError(const QString &message)
{
    // An empty description leaves just the prefix, so the test follows any change to the wording
    // above.
    return message.startsWith(LotwImportError(QString()));
}

QString LotwLineDateTime(const QDateTime &at)
{
    // The C locale keeps the month names English whatever the system's language.
    return QLocale::c().toString(at, QStringLiteral("dd MMM yyyy HHmm"));
}

bool IotaDiffers(const QString &a, const QString &b)
{
    return Normalised(a) != Normalised(b);
}

LotwImport::LotwImport(LotwImportOptions options) : m_o(std::move(options)) {}

LotwImport::~LotwImport()
{
    releaseQueries();
}

void LotwImport::releaseQueries()
{
    // The prepared queries hold on to the logbook connection and must go before it is closed.
    // Resetting an empty pointer does nothing, so a repeated call is harmless.
    m_matchSsb.reset();
    m_matchPsk.reset();
    m_matchMode.reset();
}

AdifFileRequest LotwImportFile(const QString &path)
{
    return {path, QStringLiteral("Please enter LoTW file name."), QStringLiteral("LoTW report"),
            QStringLiteral("ADI")};
}

bool LotwImport::start(const Confirm &confirm, QString *message)
{
    return start(ReadAdifFile(LotwImportFile(m_o.filePath)), confirm, message);
}

bool LotwImport::start(AdifFileRead file, const Confirm &confirm, QString *message)
{
    // Failed stands until the last step below, so every early return leaves the run marked as not
    // started. A false result with an empty message means the operator chose Cancel.
    m_status = Status::Failed;
    message->clear();
    if (!file.reader) {
        *message = file.message;
        return false;
    }
    // An unexpected first line is a question, not a refusal: the operator may go on with the file.
    if (!file.firstLine.contains(QLatin1String("ARRL Logbook")) &&
        !confirm(QStringLiteral("The selected file doesn't appear to be a valid LoTW download."),
                 Asking::Warning))
        return false;
    m_reader = std::move(file.reader);
    m_total = file.records;
    if (m_total > 500) {
        if (!confirm(QStringLiteral("More than 200 QSL confirmations will be imported.") + CrLf +
                         CrLf +
                         QStringLiteral("Velorin will create a log of errors but will not provide "
                                        "interactive log updating.") +
                         CrLf + CrLf + QStringLiteral("Continue anyway?"),
                     Asking::Question))
            return false;
        // wantsLogUpdate reads this later and then offers no interactive update, as the question
        // has announced.
        m_large = true;
    }
    // Only a report just downloaded is held to these header fields; a file picked by hand skips
    // them.
    if (m_o.downloaded) {
        bool found = false;
        const QString last = HeaderValue(*m_reader, QStringLiteral("APP_LoTW_LASTQSL"), &found);
        const QString invalid =
            QStringLiteral("The file doesn't appear to be a valid LoTW download.");
        if (!found && !confirm(invalid, Asking::Warning))
            return false;
        // The part before the first blank is kept: "2024-01-15 12:30:45" gives "2024-01-15". If
        // the field is missing and the operator goes on, the date stays empty and finish leaves
        // the stored one alone.
        m_startDate = last.section(QLatin1Char(' '), 0, 0);
        const QString count = HeaderValue(*m_reader, QStringLiteral("APP_LoTW_NUMREC"), &found);
        // A count that is not a number converts to 0 and so raises the same question as a missing
        // one.
        if ((!found || count.toInt() == 0) && !confirm(invalid, Asking::Warning))
            return false;
    }
    // Comes after the last question, so a Cancel at any of them returns before the logbook and the
    // check log are opened.
    if (!openOutputs(m_o.checkLogPath, m_o.logbookPath, m_o.targetLog, message)) {
        *message = LotwImportError(*message);
        return false;
    }
    m_log.plain(QStringLiteral("Velorin LoTW Confirmation Import started ") + CheckLogNow());
    m_log.plain(m_o.displayPath + QStringLiteral(" confirmations imported into Velorin Log ") +
                m_o.targetLog);
    m_log.plain(QStringLiteral("LoTW File contains ") + QString::number(m_total) +
                QStringLiteral(" QSL entries."));
    if (m_reader->headerMissing())
        m_log.numbered(QStringLiteral("[LO] Header in LoTW file not found."));
    if (m_reader->hasHeader())
        m_db->appendLogComment(m_o.targetLog, CrLf + CrLf + QStringLiteral("LoTW Import ") +
                                                  CheckLogNow() + CrLf + CrLf +
                                                  m_reader->headerText());

    // Stored start times are ISO text with a "T" and a zone, or with a blank
    // from older imports: compared as text with the bounds of both forms, so
    // the time index serves.
    const auto prepare = [this](const QString &modeTest) {
        auto q = std::make_unique<QSqlQuery>(m_db->logbook());
        // The sort puts contacts of the target log first and the lowest id first among equals.
        // With LIMIT 1, a contact from another log comes back only when the target log has no
        // match. The placeholders are positional, so importRecord has to bind in exactly this
        // order.
        q->prepare(
            QStringLiteral("SELECT id, log_name, qsl_received, qsl_received_type, dxcc, state, "
                           "country, county, cqzone, ituzone, iota, gridsquare FROM MainLog "
                           "WHERE call = ? COLLATE NOCASE AND band = ? COLLATE NOCASE "
                           "AND (time_start BETWEEN ? AND ? OR time_start BETWEEN ? AND ?) "
                           "AND ") +
            modeTest + QStringLiteral(" ORDER BY (log_name = ? COLLATE NOCASE) DESC, id LIMIT 1"));
        return q;
    };
    // Finds SSB, USB and LSB alike, since a log may keep the sideband where LoTW reports plain
    // SSB.
    m_matchSsb = prepare(QStringLiteral("instr(upper(mode), 'SB') > 0"));
    m_matchPsk = prepare(QStringLiteral("instr(upper(mode), 'PSK') > 0"));
    // The two extra placeholders are for the log's form of the mode and the mode as reported.
    m_matchMode = prepare(QStringLiteral("(mode = ? COLLATE NOCASE OR mode = ? COLLATE NOCASE)"));
    m_status = Status::Running;
    return true;
}

bool LotwImport::wantsLogUpdate() const
{
    // The window reads its lists from the check log.
    return m_status == Status::Done && !m_large && checkLogWritten() &&
           (m_warnings > 0 || m_other > 0 || m_notFound > 0);
}

void LotwImport::importRecord(const AdifRecord &record)
{
    // Counted before the checks are set up, so the record numbers in the check log start at 1.
    ++m_done;
    QStringList lines;
    const QString call = record.value(QStringLiteral("call"));
    RecordChecks c(m_done, call, &lines);
    // A record the reader refused is logged and counted as not found, and the import goes on with
    // the next one.
    if (!record.refusal.isEmpty()) {
        c.withCall(true, QStringLiteral(": Record not read, ") + record.refusal + QLatin1Char('.'));
        ++m_notFound;
        for (const QString &l : std::as_const(lines))
            m_log.numbered(l);
        return;
    }
    // Every value belongs to this record alone.
    QString band, mode, dxcc, state, country, county, cq, itu, iota, grid, date, start;
    // When a field comes twice, the later value replaces the earlier. A county arrives with its
    // state, so "MA,Middlesex" keeps "Middlesex", and a county without a comma is treated as not
    // given.
    for (const AdifField &f : record.fields) {
        const QString field = MapAdifField(f.tag);
        const QString &v = f.value;
        if (field == QLatin1String("band"))
            band = v;
        else if (field == QLatin1String("mode"))
            mode = v;
        else if (field == QLatin1String("dxcc"))
            dxcc = v;
        else if (field == QLatin1String("state"))
            state = v;
        else if (field == QLatin1String("country"))
            country = v;
        else if (field == QLatin1String("county"))
            county = v.contains(QLatin1Char(',')) ? v.section(QLatin1Char(','), 1) : QString();
        else if (field == QLatin1String("cqzone"))
            cq = v;
        else if (field == QLatin1String("ituzone"))
            itu = v;
        else if (field == QLatin1String("iota"))
            iota = v;
        else if (field == QLatin1String("gridsquare"))
            grid = v;
        else if (field == QLatin1String("dstart")) {
            bool replaced = false;
            date = NormalizeImportTime(v, &replaced);
            if (replaced)
                c.withCall(false, QStringLiteral(": Non-numeric characters found in time and "
                                                 "converted to number 0."));
        } else if (field == QLatin1String("tstart"))
            start = RepairStartTime(v, c);
    }
    // A missing time becomes 00:00 without a line in the log, because that is a valid time for the
    // check further down.
    QString time = FormatImportTime(start);
    if (time.isEmpty())
        time = QStringLiteral("00:00");
    // Only eight characters are taken as a date, for example 20240115. With anything else the
    // record is still searched for, under the fallback day.
    QDate day = date.size() == 8 ? AdifDate(date) : QDate();
    if (!day.isValid()) {
        c.withoutCall(true,
                      QStringLiteral(": Missing or invalid start date found. Used 1900/01/01."));
        day = QDate(1900, 1, 1);
    }
    // The length picks the format: "12:30:45" has eight characters and is read with seconds,
    // "12:30" without.
    QTime t = QTime::fromString(time, time.size() == 8 ? QStringLiteral("HH:mm:ss")
                                                       : QStringLiteral("HH:mm"));
    if (!t.isValid()) {
        c.withoutCall(true, QStringLiteral(": QSO Start Time of ") + time +
                                QStringLiteral(" found, using 00:00"));
        t = QTime(0, 0);
    }
    // The findings are gathered first and written together, ahead of the line that tells how the
    // match went.
    for (const QString &l : std::as_const(lines))
        m_log.numbered(l);

    // LoTW reports a submode's contact with its ADIF mode (MFSK and FT4); the
    // log keeps the submode, as the ADIF import stores it, or the mode.
    const QString logMode = LogModeFromAdif(mode, record.value(QStringLiteral("submode")));
    const QDateTime at(day, t, Qt::UTC);
    const QString shown = call + QStringLiteral(": ") + LotwLineDateTime(at) + QLatin1Char(' ') +
                          band + QLatin1Char(' ') + logMode;
    // The first test looks at the mode as reported, the second at the mode as the log keeps it. A
    // PSK31 record thus accepts any stored mode containing PSK, while the remaining modes must
    // equal one of the two names.
    QSqlQuery *q = mode == QLatin1String("SSB")        ? m_matchSsb.get()
                   : logMode == QLatin1String("PSK31") ? m_matchPsk.get()
                                                       : m_matchMode.get();
    q->addBindValue(call);
    q->addBindValue(band);
    // The match allows 604 seconds either way: a contact at 12:30:00 is looked for from 12:19:56
    // to 12:40:04. Working on the full date-time lets the span cross midnight.
    const MainLogTimeRange range = StoredTimeRange(at.addSecs(-604), at.addSecs(604));
    q->addBindValue(range.isoFrom);
    q->addBindValue(range.isoTo);
    q->addBindValue(range.blankFrom);
    q->addBindValue(range.blankTo);
    // Only this query has the two mode placeholders; binding them for the others would shift the
    // log name out of its place.
    if (q == m_matchMode.get()) {
        q->addBindValue(logMode);
        q->addBindValue(mode);
    }
    q->addBindValue(m_o.targetLog);
    if (!q->exec()) {
        fail(q->lastError().text(), LotwImportError(QString()));
        return;
    }
    // No contact in any log fits the call, band, time and mode.
    if (!q->next()) {
        m_log.plain(QStringLiteral("QSO not found for ") + shown);
        ++m_notFound;
        return;
    }
    const qint64 id = q->value(0).toLongLong();
    const QString logName = q->value(1).toString();
    // The sort order means the target log has no match of its own here. The contact found is
    // reported but not changed.
    if (logName.compare(m_o.targetLog, Qt::CaseInsensitive) != 0) {
        m_log.plain(QStringLiteral("QSO found in log ") + logName + QStringLiteral(" for ") +
                    shown);
        ++m_other;
        return;
    }
    // A contact this report confirmed already reads as the store will leave it.
    const QString receivedKey = QStringLiteral("qsl_received");
    const QString typeKey = QStringLiteral("qsl_received_type");
    const QVariant received = m_db->stagedValue(id, receivedKey).value_or(q->value(2));
    QString type = m_db->stagedValue(id, typeKey).value_or(q->value(3)).toString();
    // A received mark that is null or anything but Y counts as a new confirmation, and the type is
    // overwritten. A second record for the same contact sees the staged Y and is not announced as
    // new again.
    if (received.toString().compare(QLatin1String("Y"), Qt::CaseInsensitive) != 0) {
        type = QStringLiteral("LoTW");
        m_log.plain(QStringLiteral("QSO newly confirmed via LoTW for ") + shown);
    } else if (!type.contains(QLatin1String("lotw"), Qt::CaseInsensitive)) {
        // The earlier way of confirming is kept behind the new one: "Card" becomes "LoTW+Card",
        // which is also used when no type was stored. Cutting to 14 characters holds the result to
        // 19 at most.
        type =
            type.isEmpty() ? QStringLiteral("LoTW+Card") : QStringLiteral("LoTW+") + type.left(14);
    }
    // Copied out now, because the query's row can no longer be read after finish.
    const QVariant rowDxcc = q->value(4), rowState = q->value(5), rowCountry = q->value(6),
                   rowCounty = q->value(7), rowCq = q->value(8), rowItu = q->value(9),
                   rowIota = q->value(10), rowGrid = q->value(11);
    // Ends the read on the logbook and leaves the prepared query ready for the next record.
    q->finish();
    m_db->updateContact(id, receivedKey, QStringLiteral("Y"));
    m_db->updateContact(id, typeKey, type);
    // Counts records, not contacts: two records that confirm the same contact add two.
    ++m_updated;

    // One record can warn several times, so the warnings may outnumber the records. The line ends
    // like "(log:NY LoTW:NJ) rec#12", with the contact's id last.
    const auto warn = [&](const char *kind, const QString &log, const QString &lotw) {
        m_log.plain(QStringLiteral("WARNING ") + QLatin1String(kind) +
                    QStringLiteral(" mismatch for ") + shown + QStringLiteral(" (log:") + log +
                    QStringLiteral(" LoTW:") + lotw + QStringLiteral(") rec#") +
                    QString::number(id));
        ++m_warnings;
    };
    // A value LoTW did not send, or a null in the log, is no difference. An empty but non-null
    // text in the log is one.
    const auto textDiffers = [](const QVariant &row, const QString &lotw) {
        return !lotw.isEmpty() && !row.isNull() && row.toString().toLower() != lotw.toLower();
    };
    // Unlike the text check, a null in the log does warn when LoTW sends a zone above 0. Zones
    // compare as numbers, so "05" and "5" agree.
    const auto zoneCheck = [&](const char *kind, const QVariant &row, const QString &lotw) {
        if (row.isNull()) {
            if (lotw.toInt() > 0)
                warn(kind, QString(), lotw);
        } else if (!lotw.isEmpty() && row.toString().toInt() != lotw.toInt()) {
            warn(kind, row.toString(), lotw);
        }
    };
    // LoTW's number passes through toInt to lose leading zeros: "005" is compared as "5".
    if (dxcc.toInt() > 0 && !rowDxcc.isNull() &&
        rowDxcc.toString() != QString::number(dxcc.toInt()))
        warn("DXCC Number", rowDxcc.toString(), dxcc);
    if (textDiffers(rowState, state))
        warn("State", rowState.toString(), state);
    if (textDiffers(rowCountry, country))
        warn("Country", rowCountry.toString(), country);
    if (textDiffers(rowCounty, county))
        warn("County", rowCounty.toString(), county);
    zoneCheck("CQ Zone", rowCq, cq);
    // A reference the log lacks is reported as well, under a kind of its own.
    if (!iota.isEmpty()) {
        if (rowIota.isNull())
            warn("IOTA", QString(), iota);
        else if (IotaDiffers(rowIota.toString(), iota))
            warn("IOTA Zone", rowIota.toString(), iota);
    }
    zoneCheck("ITU Zone", rowItu, itu);
    // Only the first four characters count, so "FN31pr" and "fn31" agree and a more precise
    // locator on one side raises no warning.
    if (!grid.isEmpty()) {
        if (rowGrid.isNull())
            warn("Gridsquare", QString(), grid);
        else if (rowGrid.toString().left(4).toLower() != grid.left(4).toLower())
            warn("Gridsquare", rowGrid.toString(), grid);
    }
}

void LotwImport::finish()
{
    // The totals are written before the commit, so they stand in the check log even if it fails.
    m_log.plain(QString(54, QLatin1Char('-')));
    m_log.plain(QStringLiteral("Total LoTW Records checked: ") + QString::number(m_total));
    m_log.plain(QStringLiteral("Records found and QSL info updated: ") +
                QString::number(m_updated));
    m_log.plain(QStringLiteral("Warnings (check data) recorded: ") + QString::number(m_warnings));
    m_log.plain(QStringLiteral("Found in other logs, not changed: ") + QString::number(m_other));
    m_log.plain(QStringLiteral("Not found in any log: ") + QString::number(m_notFound));
    commit(LotwImportError(QString()), [this] {
        // The window offers this date as the start of the next download, so it may move on only
        // once the marks are stored.
        if (m_o.downloaded && !m_startDate.isEmpty() &&
            QDir().mkpath(QFileInfo(m_o.iniPath).absolutePath()))
            WriteIniString(QStringLiteral("LoTW"), QStringLiteral("startdate"), m_startDate,
                           m_o.iniPath);
        m_log.plain(QStringLiteral("Import complete at ") + CheckLogNow());
        m_endMessage = QStringLiteral("Import complete: ") + QString::number(m_updated) +
                       QStringLiteral(" of ") + QString::number(m_total) +
                       QStringLiteral(" records updated.") + CrLf + CrLf +
                       QString::number(m_total - m_updated) +
                       QStringLiteral(" records not found. See importlog.txt in Velorin folder.");
        // Closed last, after the completion line has been written.
        closeCheckLog();
    });
}

} // namespace velorin
