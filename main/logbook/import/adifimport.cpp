/*
 * Turns the records of an ADIF file into contacts of the logbook and writes a check log of what
 * had to be changed or refused. A successful start has to come first, because it opens the outputs
 * and prepares the statements; importRecord then takes one record at a time, and finish writes the
 * closing lines and commits. Within a record, the tags are gathered into a row keyed by column
 * name, complete fills what the file left out, and insert cuts long texts and writes the row with
 * its side tables. The counters raised on the way are worded by closingMessage.
 */
#include "main/logbook/import/adifimport.h"

#include "main/core/fieldtext.h"
#include "main/core/wholenumber.h"
#include "main/logbook/adifbands.h"
#include "main/logbook/adifmodes.h"
#include "main/logbook/contactfields.h"
#include "main/logbook/contactinsert.h"

#include "main/logbook/import/entitysource.h"
#include "main/logbook/import/importrules.h"
#include "main/logbook/import/importtext.h"
#include "main/logbook/modetable.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>

#include <algorithm>
#include <cmath>

namespace velorin {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Absent and null count alike. An empty text counts as set here, which is the difference from
// IsEmpty, so a default tested with this one does not replace it.
bool IsUnset(const QHash<QString, QVariant> &row, const QString &field)
{
    return !row.contains(field) || row.value(field).isNull();
}

// Numbers are judged by their text: a stored 0 reads "0" and is not empty.
bool IsEmpty(const QHash<QString, QVariant> &row, const QString &field)
{
    return IsUnset(row, field) || row.value(field).toString().isEmpty();
}

// Lets a time be compared as a number: "23:59:59" becomes 235959 and "12:34" becomes 1234. A text
// that is no number gives 0.
qlonglong Digits(const QString &time)
{
    QString d = time;
    d.remove(QLatin1Char(':'));
    return d.toLongLong();
}

// Fields of a header that a file without <EOH> hands to its first record.
bool IsHeaderField(const QString &tag)
{
    // USERDEF is matched by its beginning, so USERDEF1 and USERDEF12 both count. importRecord asks
    // this only for tags without a column, to leave them out of the fields kept with a contact.
    const QString t = tag.toUpper();
    return t == QLatin1String("ADIF_VER") || t == QLatin1String("CREATED_TIMESTAMP") ||
           t == QLatin1String("PROGRAMID") || t == QLatin1String("PROGRAMVERSION") ||
           t.startsWith(QLatin1String("USERDEF"));
}

// A time given as hours and minutes only ("1234", "12:34").
bool IsHourMinute(QString text)
{
    // Colons are dropped wherever they stand, then exactly four ASCII digits must remain: "930"
    // and "123456" both fail.
    text.remove(QLatin1Char(':'));
    return text.size() == 4 && std::all_of(text.cbegin(), text.cend(), [](QChar ch) {
               return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
           });
}

// A value as a check line shows it: on one line and short.
QString ShownValue(const QString &value)
{
    constexpr qsizetype Shown = 40;
    // One character beyond the limit is taken, so the size test below can tell a value of exactly
    // 40 characters, shown whole, from a longer one, which gets the dots. A huge value is never
    // copied in full for this.
    QString shown = value.left(Shown + 1);
    shown.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (shown.size() > Shown)
        shown = CutToLength(shown, Shown) + QStringLiteral("...");
    return shown;
}

// The check line of a value whose declared length ended at no tag: the
// operator sees what was kept.
QString CutValueCheck(const AdifField &f)
{
    return QStringLiteral(": The length ") + QString::number(f.length) + QStringLiteral(" of ") +
           f.tag.toUpper() + QStringLiteral(" ends at no tag; its value was read as '") +
           ShownValue(f.value) + QStringLiteral("'.");
}

// The check line of a length that ends at a tag counted in bytes and
// counted in characters: the bytes held, and the operator sees both.
QString BothReadingsCheck(const AdifField &f)
{
    // The empty default below is not reached from importRecord, which asks for characterReading
    // before it calls this.
    return QStringLiteral(": The length ") + QString::number(f.length) + QStringLiteral(" of ") +
           f.tag.toUpper() +
           QStringLiteral(" ends at a tag counted in bytes and counted in characters; it was "
                          "read in bytes as '") +
           ShownValue(f.value) + QStringLiteral("', in characters it would read '") +
           ShownValue(f.characterReading.value_or(QString())) + QStringLiteral("'.");
}

// The check line of a value that ended where a tag without a length began:
// the text after it may have been the value's own.
QString BareTagCheck(const AdifField &f)
{
    return QStringLiteral(": The value of ") + f.tag.toUpper() +
           QStringLiteral(" ends at a tag without a length; it was read as '") +
           ShownValue(f.value) + QStringLiteral("' and the tag as a field of its own.");
}

// The longest value any field of a contact is taken to hold; a column's own
// size, where it has one, is checked when the contact is stored.
constexpr qsizetype LongestAdifValue = 32767;

// A tag with a length, a field of its own.
const QRegularExpression &FieldTag()
{
    // Group 1 is the name, group 2 the length and group 3 an optional type with its colon.
    // "<CALL:5>" and "<QSO_DATE:8:D>" match, while "<EOR>" does not, having no length. Twelve
    // digits at most keep the length within a 64-bit number, which CallAfterRecordEnd converts
    // without a check. Being static, the pattern is built once.
    static const QRegularExpression tag(
        QStringLiteral("<([^\\s<>:,{}]{1,64}):(\\d{1,12})(:[^\\s<>]*)?>"),
        QRegularExpression::CaseInsensitiveOption);
    return tag;
}

// A value that holds an <EOR> with a field after it, or an <EOR> and a
// CALL, took in whole records, however short it is.
bool HoldsRecords(const QString &value)
{
    const qsizetype eor = value.indexOf(QLatin1String("<eor>"), 0, Qt::CaseInsensitive);
    if (eor < 0)
        return false;
    // The CALL tag may stand anywhere in the value, but another field must follow the <EOR>, whose
    // five characters are skipped. "note <EOR> bye" holds no record; "note <EOR><BAND:3>20m" does.
    return value.contains(QLatin1String("<call:"), Qt::CaseInsensitive) ||
           FieldTag().match(value, eor + 5).hasMatch();
}

// The call a value holds after an <EOR>, as its CALL tag's length gives
// it; empty when it holds none.
QString CallAfterRecordEnd(const QString &value)
{
    const qsizetype eor = value.indexOf(QLatin1String("<eor>"), 0, Qt::CaseInsensitive);
    if (eor < 0)
        return {};
    // The search begins behind the first <EOR>, so a CALL before it is passed over. In
    // "73<EOR><CALL:4>TEST<BAND:3>20m" the length 4 gives "TEST". A length that points beyond the
    // value takes what is left, and a CALL with nothing behind it gives an empty text, which the
    // caller treats like no call.
    for (QRegularExpressionMatchIterator it = FieldTag().globalMatch(value, eor + 5);
         it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).compare(QLatin1String("call"), Qt::CaseInsensitive) == 0)
            return value.mid(m.capturedEnd(), m.captured(2).toLongLong()).trimmed();
    }
    return {};
}

// The check line of a value longer than any field holds, or holding whole
// records: a length that reached a tag far ahead took in what stood before
// it.
QString SwallowCheck(const AdifField &f)
{
    // Either cause may bring a value here, or both, so the size limit and the number of <EOR> are
    // each added only where they apply.
    const qsizetype ends = f.value.count(QLatin1String("<eor>"), Qt::CaseInsensitive);
    QString line = QStringLiteral(": The value of ") + f.tag.toUpper() + QStringLiteral(" holds ") +
                   QString::number(f.value.size()) + QStringLiteral(" characters");
    if (f.value.size() > LongestAdifValue)
        line += QStringLiteral(", more than a field holds (") + QString::number(LongestAdifValue) +
                QLatin1Char(')');
    line += QStringLiteral("; its length may have taken in the records after it");
    if (ends > 0)
        line += QStringLiteral(" (") + QString::number(ends) + QStringLiteral(" <EOR> in it)");
    return line + QStringLiteral(". It begins '") + ShownValue(f.value) + QStringLiteral("'.");
}

QTime ParseTime(const QString &text)
{
    // The longer pattern is tried first; "12:34" fails it and fits the second. What fits neither,
    // or is no real time, becomes midnight, so the callers always get a valid time to build a
    // timestamp from.
    QTime t = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
    if (!t.isValid())
        t = QTime::fromString(text, QStringLiteral("HH:mm"));
    return t.isValid() ? t : QTime(0, 0);
}

// A count and what it says, worded for one or for more.
QString Counted(qint64 n, const char *one, const char *many)
{
    // Zero takes the plural wording as well; only exactly 1 uses the first text.
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

} // namespace

AdifImport::AdifImport(AdifImportOptions options, ImportEntitySource &entities)
    : m_o(std::move(options)), m_entities(entities)
{}

AdifImport::~AdifImport()
{
    // A destructor's body runs before the members are destroyed, so the queries are let go ahead
    // of the database they were prepared on.
    releaseQueries();
}

// The values follow the order in which AdifFileRequest declares its members. All four are QString,
// so the compiler would not notice two of them swapped.
AdifFileRequest AdifImportFile(const QString &path)
{
    return {path, QStringLiteral("Please enter ADIF file name."), QStringLiteral("ADIF"),
            QStringLiteral("ADI")};
}

// Reads the file on the calling thread, without progress or a way to cancel. A caller that has run
// ReadAdifFile on a worker thread passes the result to the other start instead.
bool AdifImport::start(QString *message)
{
    return start(ReadAdifFile(AdifImportFile(m_o.filePath)), message);
}

bool AdifImport::start(AdifFileRead file, QString *message)
{
    // Failed is set before anything else, so that each early return below leaves it standing;
    // Running is set as the last step of a start that succeeded. The message is written without a
    // null test, so the pointer must be valid.
    m_status = Status::Failed;
    if (!file.reader) {
        *message = file.message;
        return false;
    }
    // Everything below uses m_db and m_log, so nothing may move ahead of this call.
    if (!openOutputs(m_o.checkLogPath, m_o.logbookPath, m_o.targetLog, message))
        return false;
    m_columns = ReadLogColumns(m_db->logbook());
    m_modes = ReadModeNames(m_o.bandPlanPath);
    m_reader = std::move(file.reader);
    m_total = file.records;

    m_log.plain(QStringLiteral("Velorin ADIF Import started ") + CheckLogNow());
    m_log.plain(m_o.displayPath + QStringLiteral(" log imported into Velorin Log ") +
                m_o.targetLog);
    m_log.plain(QStringLiteral("ADIF File contains ") + QString::number(m_total) +
                QStringLiteral(" log entries."));
    if (m_reader->headerMissing())
        m_log.numbered(QStringLiteral("[LO] Header in ADIF file not found."));
    if (m_reader->nulAndDleBytesDropped() > 0)
        m_log.numbered(QStringLiteral("[LO] ") +
                       Counted(m_reader->nulAndDleBytesDropped(),
                               "NUL or DLE character was dropped",
                               "NUL or DLE characters were dropped") +
                       QStringLiteral(" from the file."));
    if (m_reader->hasHeader())
        m_db->appendLogComment(m_o.targetLog, CrLf + CrLf + QStringLiteral("ADIF Import ") +
                                                  CheckLogNow() + CrLf + CrLf +
                                                  m_reader->headerText());

    // Gives each column but "id" a place that m_insertColumns, m_columnIndex and m_textLimits
    // share; insert relies on the three agreeing. "id" is left to the database, and insert reads
    // it back for the side tables. A limit of 0 stands for a column whose text is not cut here,
    // which covers all kinds other than text.
    for (auto it = m_columns.cbegin(); it != m_columns.cend(); ++it)
        if (it.key() != QLatin1String("id")) {
            // The place is the list's size before the name is appended, so this line must stay
            // ahead of the append: the first column gets 0, the second 1.
            m_columnIndex.insert(it.key(), int(m_insertColumns.size()));
            m_insertColumns << it.key();
            m_textLimits.push_back(it->kind == LogColumn::Kind::Text ? it->length : 0);
        }
    m_fieldInsert = std::make_unique<QSqlQuery>(m_db->stage());
    m_timeInsert = std::make_unique<QSqlQuery>(m_db->stage());
    // One byte per column, '\1' for a filled one, the same key insert builds for a record.
    // Preparing the statement for all columns at once brings a failure to light before the first
    // record, and a record that fills every column finds it ready.
    const QByteArray everyColumn(m_insertColumns.size(), '\1');
    if (!prepareInsert(everyColumn) ||
        !m_fieldInsert->prepare(
            QStringLiteral("INSERT INTO AdifFields (contact_id, name, value) VALUES (?, ?, ?)")) ||
        !m_timeInsert->prepare(
            QStringLiteral("INSERT INTO TimesWithoutSeconds (contact_id, field) VALUES (?, ?)"))) {
        // The prepares stop at the first that fails, so the errors are looked for in the same
        // order. The first query may be null, hence the test before its error is read.
        const QSqlQuery *failed = m_inserts[everyColumn].query.get();
        *message = QStringLiteral("The logbook cannot be written: ") +
                   (failed && failed->lastError().isValid() ? failed->lastError().text()
                    : m_fieldInsert->lastError().isValid()  ? m_fieldInsert->lastError().text()
                                                            : m_timeInsert->lastError().text()) +
                   QStringLiteral(". Nothing was imported.");
        // The message had to be built before this, because its error text comes from the queries.
        // They in turn go before m_db, since they were prepared on its stage.
        releaseQueries();
        m_db.reset();
        return false;
    }
    // The source text is the same for every contact. Shortening it once here keeps insert from
    // reporting and counting it as a cut value with each record.
    const int sourceLength = m_columns.value(QStringLiteral("source")).length;
    m_source = QStringLiteral("ADIF Import ") + ShortenedPath(m_o.displayPath);
    if (sourceLength > 0)
        m_source = CutToLength(m_source, sourceLength);
    m_entities.clearQuickCheck();
    m_status = Status::Running;
    return true;
}

void AdifImport::writeChecks(const QStringList &lines)
{
    for (const QString &line : lines)
        m_log.numbered(line);
}

void AdifImport::importRecord(const AdifRecord &record)
{
    // Refused records are counted too, so the number in a check line stays the record's place in
    // the file.
    ++m_done;
    const QString recordCall = record.value(QStringLiteral("call"));
    QStringList lines;
    // A CALL of fewer than two characters counts as none, the same limit the field loop uses
    // below. RecordChecks is handed a pointer to the list, so the list has to be declared first
    // and outlive it.
    RecordChecks c(m_done, recordCall.size() < 2 ? QString() : recordCall, &lines);
    // The call is asked anew for each line, because the field loop may change it. With a
    // one-letter CALL the lines start out without a call; once the loop has reached that tag the
    // call is 'Error' and later lines carry it.
    const auto recordCheck = [&c](bool high, const QString &line) {
        if (c.call().isEmpty())
            c.withoutCall(high, line);
        else
            c.withCall(high, line);
    };
    // A record the reader refused is named with its reason and stores nothing. Its check line
    // still has to be written here, as this return passes by the one at the end.
    if (!record.refusal.isEmpty()) {
        recordCheck(true,
                    QStringLiteral(": Record not imported, ") + record.refusal + QLatin1Char('.'));
        ++m_refused;
        writeChecks(lines);
        return;
    }
    Row row;
    // Set ahead of the fields, so that a log name of the file, where it is allowed, can replace
    // the target log.
    row.insert(QStringLiteral("log_name"), m_o.targetLog);
    row.insert(QStringLiteral("source"), m_source);
    QList<std::pair<QString, QString>> kept;
    // Read before the loop, because MODE may stand ahead of SUBMODE in the record and needs it to
    // name the log's mode.
    const QString submode = record.value(QStringLiteral("submode"));
    bool submodeUsed = false;
    // Shared by the MODE tag and by a record that has only a SUBMODE, which passes an empty text.
    // The argument is a copy, as it is rewritten on the way.
    const auto takeMode = [&](QString v) {
        // "MFSK" with "FT4" is the log's FT4; PSK with PSK31 its PSK31.
        v = LogModeFromAdif(v, submode, &submodeUsed);
        // The mode list names a new mode as its contacts hold it.
        const QString listed = CutToLength(v, m_columns.value(QStringLiteral("mode")).length);
        if (v.size() < 2) {
            c.withCall(false, QStringLiteral(": Mode not found in import file, set to 'UNK'."));
            v = QStringLiteral("UNK");
        } else if (!m_modes.contains(listed.toLower())) {
            // A new mode is named once per import: its name in small letters joins m_modes, so the
            // next contact with it stays silent. m_newModes holds it until finish adds it to the
            // mode list.
            c.withCall(false, QStringLiteral(": Mode not in Velorin mode list. Mode '") + listed +
                                  QStringLiteral("' added."));
            m_modes.insert(listed.toLower());
            m_newModes << listed;
        }
        // The row takes the mode uncut, so that insert shortens it to its column and reports the
        // loss, while the mode list already got the shortened name.
        row.insert(QStringLiteral("mode"), v);
    };
    QString date, start, end, endDate;
    bool startWithoutSeconds = false, endWithoutSeconds = false;
    // Why a contact without a CALL may be so: a value that took in the next
    // record's end and its CALL as text.
    QString swallowedCall;
    for (const AdifField &f : record.fields) {
        if (f.reading == AdifLengthReading::CutAtNextTag)
            recordCheck(false, CutValueCheck(f));
        if (f.characterReading)
            recordCheck(false, BothReadingsCheck(f));
        if (f.endsAtBareTag)
            recordCheck(false, BareTagCheck(f));
        const QString field = fieldOfTag(f.tag);
        // A value that holds records is named in any column; one that is
        // only too long names its cut when a sized text column stores it.
        const bool holdsRecords = HoldsRecords(f.value);
        // The first call found is kept and later ones are ignored. The text is only used by
        // complete, and only when the record ends up without a CALL of its own.
        if (holdsRecords && swallowedCall.isEmpty())
            if (const QString call = CallAfterRecordEnd(f.value); !call.isEmpty())
                swallowedCall = QStringLiteral("; the value of ") + f.tag.toUpper() +
                                QStringLiteral(" holds an <EOR> with the CALL '") + call +
                                QStringLiteral("' after it, so the record may have taken in the "
                                               "next one");
        // A text of 40000 characters for a sized text column is passed over here, since insert
        // cuts and names it. For a column without a size, a column of another kind or a tag with
        // no column, insert would say nothing about the length, so the line is written here.
        if (holdsRecords || f.value.size() > LongestAdifValue) {
            const auto column = m_columns.constFind(field);
            if (holdsRecords || column == m_columns.cend() ||
                column->kind != LogColumn::Kind::Text || column->length <= 0)
                recordCheck(true, SwallowCheck(f));
        }
        if (field.isEmpty()) {
            // Empty values and header tags are not worth keeping; any other tag without a column
            // goes to the AdifFields table under its name in capitals.
            if (!f.value.isEmpty() && !IsHeaderField(f.tag))
                kept.append({f.tag.toUpper(), f.value});
            continue;
        }
        QString v = f.value;
        if (field == QLatin1String("call")) {
            // A CALL tag that is there but too short gives 'Error'. When no CALL tag comes at all,
            // the call stays unset and complete uses 'BadCall', so the two cases can be told apart
            // in the log.
            if (v.size() < 2) {
                v = QStringLiteral("Error");
                c.setCall(v);
                c.withoutCall(true, QStringLiteral(" Call missing, used 'Error'"));
            } else {
                c.setCall(v);
            }
            row.insert(field, v);
        } else if (field == QLatin1String("rx_frequency") ||
                   field == QLatin1String("tx_frequency")) {
            // An empty result leaves the column unset; complete then gives a missing tx_frequency
            // the received one. Both columns share m_freqConverted, so finish writes a single line
            // for the whole file.
            const QString f10 = ConvertImportFrequency(v, c, &m_freqConverted);
            if (!f10.isEmpty())
                row.insert(field, f10.toLongLong());
        } else if (field == QLatin1String("dstart")) {
            bool replaced = false;
            // Dates go through the same digit repair as times, which is why the check line speaks
            // of a time. Whether the digits make a date is decided later, in complete.
            date = NormalizeImportTime(v, &replaced);
            if (replaced)
                c.withCall(false, QStringLiteral(": Non-numeric characters found in time and "
                                                 "converted to number 0."));
        } else if (field == QLatin1String("dend")) {
            endDate = NormalizeImportTime(v);
        } else if (field == QLatin1String("tstart")) {
            start = RepairStartTime(v, c);
            // The file's own text is asked, not the repaired one, because the flag records how the
            // file wrote the time.
            startWithoutSeconds = IsHourMinute(v);
        } else if (field == QLatin1String("tend")) {
            end = RepairEndTime(v, c);
            endWithoutSeconds = IsHourMinute(v);
        } else if (field == QLatin1String("comment")) {
            // More than one tag of a record may lead to this column. Each further text goes on a
            // line of its own below the earlier ones, where a plain insert would replace them.
            const QString old = row.value(field).toString();
            row.insert(field, old.isEmpty() ? v : old + CrLf + v);
        } else if (field == QLatin1String("log_name")) {
            // The list of logs names the log as its contacts hold it.
            const QString name = CutToLength(v, m_columns.value(field).length);
            // ensureLog is asked only when the file's names are wanted and the name is not empty.
            // When it fails, the target log set at the start stays in the row. The full name goes
            // into the row, and insert does the cutting.
            if (m_o.useFileLogNames && !name.isEmpty() && m_db->ensureLog(name))
                row.insert(field, v);
        } else if (field == QLatin1String("band")) {
            // ADIF's UHF names go back to the log's own (".7M" for 70CM).
            row.insert(field, LogBandFromAdif(v));
        } else if (field == QLatin1String("mode")) {
            takeMode(v);
        } else {
            storeValue(row, field, v, c);
        }
    }
    // A SUBMODE without MODE still names the mode.
    if (!row.contains(QStringLiteral("mode")) && !AdifSubmodeParent(submode).isEmpty())
        takeMode(QString());
    // A SUBMODE already expressed by the mode would otherwise be stored twice. This has to wait
    // until after the call above, which may be the one that uses it.
    if (submodeUsed)
        kept.removeIf([](const auto &f) { return f.first == QLatin1String("SUBMODE"); });
    // Counted after that removal, so the summary in finish lists no SUBMODE that went into a mode.
    for (const auto &f : std::as_const(kept))
        ++m_keptTags[f.first];
    // Another program's name and place in their international form only.
    for (const auto &[plain, international] :
         {std::pair{QStringLiteral("his_name"), QStringLiteral("name_intl")},
          std::pair{QStringLiteral("qth"), QStringLiteral("qth_intl")}})
        if (IsEmpty(row, plain))
            if (const QString v = record.value(international).trimmed(); !v.isEmpty())
                storeValue(row, plain, v, c);
    // Runs only when all the tags are in the row, since its defaults depend on what the file left
    // unset.
    complete(row, date, start, end, endDate, swallowedCall, c);
    // A time read without seconds goes back out without them.
    TimesWithoutSeconds minutesOnly;
    minutesOnly.start = startWithoutSeconds;
    // complete may store no end time for an end that is too short, and a note about a column left
    // empty would mean nothing.
    minutesOnly.end = endWithoutSeconds && row.contains(QStringLiteral("time_end"));
    QString error;
    if (insert(row, record, kept, minutesOnly, c, &error)) {
        ++m_stored;
    } else {
        c.withCall(true, QStringLiteral(": Record not imported, the logbook refused it (") + error +
                             QStringLiteral(")."));
        ++m_refused;
    }
    writeChecks(lines);
}

QString AdifImport::fieldOfTag(const QString &tag)
{
    // The tags of a file repeat: each spelling is mapped once.
    auto it = m_fieldOfTag.constFind(tag);
    if (it == m_fieldOfTag.cend())
        it = m_fieldOfTag.insert(tag, MapAdifField(tag));
    return *it;
}

// The way back from a column to the tag that filled it, for the line about a cut text. The first
// tag of the record that leads to the column is taken. A value no tag supplied, such as a prefix
// added by complete, is named by its column.
QString AdifImport::tagOfField(const AdifRecord &record, const QString &field)
{
    for (const AdifField &f : record.fields)
        if (fieldOfTag(f.tag) == field)
            return f.tag.toUpper();
    return field;
}

// Converts a text to the kind its column holds. A date, number or yes/no value that cannot be read
// leaves the row as it was, so complete can still fill the gap; of these only the bad date gets a
// check line.
void AdifImport::storeValue(Row &row, const QString &field, const QString &value, RecordChecks &c)
{
    const auto col = m_columns.constFind(field);
    if (col == m_columns.cend())
        return;
    switch (col->kind) {
    case LogColumn::Kind::DateTime: {
        const QDate d = AdifDate(value);
        // Years 1901 to 2199 pass. These columns take a date without a time, so midnight is stored
        // with it.
        if (d.isValid() && d.year() > 1900 && d.year() < 2200)
            row.insert(field, LogbookDateTimeText(d, QTime(0, 0)));
        else
            c.withCall(false,
                       QStringLiteral(": Invalid date ") + value + QStringLiteral(" found."));
        return;
    }
    case LogColumn::Kind::Integer:
    case LogColumn::Kind::Number: {
        // Anchored at the start only, so a unit behind the number does no harm: "100W" gives 100
        // and "12.5 m" gives 12.5. "1,5" gives 1, because the comma ends the match, and ".5" gives
        // nothing, having no digit before the point.
        static const QRegularExpression number(QStringLiteral("^[+-]?\\d+(\\.\\d+)?"));
        const QRegularExpressionMatch m = number.match(value);
        if (!m.hasMatch())
            return;
        const double n = m.captured(0).toDouble();
        if (col->kind == LogColumn::Kind::Number) {
            // A run of several hundred digits overflows to infinity and is dropped.
            if (std::isfinite(n))
                row.insert(field, n);
            return;
        }
        // Bounded before the cast: a number no whole column holds is no value.
        if (const std::optional<qlonglong> whole = WholeNumberOf<qlonglong>(n))
            row.insert(field, *whole);
        return;
    }
    case LogColumn::Kind::Boolean: {
        const QString v = value.toUpper();
        if (v == QLatin1String("Y") || v == QLatin1String("TRUE"))
            row.insert(field, true);
        else if (v == QLatin1String("N") || v == QLatin1String("FALSE"))
            row.insert(field, false);
        return;
    }
    case LogColumn::Kind::Text:
        break;
    }
    QString v = value;
    // ADIF's enumerations are case-blind; the log keeps its QSL letters in
    // capitals, which every count of confirmations compares.
    if (field == QLatin1String("qsl_sent") || field == QLatin1String("qsl_received")) {
        // These columns hold a single letter; "y" becomes "Y", and any longer text is emptied
        // rather than stored.
        if (v.size() == 1)
            v = v.toUpper();
        else
            v.clear();
    }
    if (field == QLatin1String("qsl_received_type") || field == QLatin1String("qsl_sent_type")) {
        // A "Y" in either type column says two things: the type becomes "LoTW" and the matching
        // qsl_received or qsl_sent becomes "Y". Any other value empties the type and leaves the
        // letter column alone.
        if (v.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0) {
            v = QStringLiteral("LoTW");
            row.insert(field == QLatin1String("qsl_received_type") ? QStringLiteral("qsl_received")
                                                                   : QStringLiteral("qsl_sent"),
                       QStringLiteral("Y"));
        } else {
            v.clear();
        }
    }
    row.insert(field, v);
}

// The order of the steps matters. The start time is settled first, because the end time, the
// entity lookup and the entity's date test use it; the received frequency has to be in place
// before band and transmit frequency are derived from it; call and entity come before the prefix
// and the zones.
void AdifImport::complete(Row &row, const QString &date, const QString &start, const QString &end,
                          const QString &endDate, const QString &whyNoCall, RecordChecks &c)
{
    // Start timestamp.
    QString time;
    // Whatever goes wrong with the start, the contact is still stored, at 00:00. A missing time
    // and one that FormatImportTime cannot use raise the same counter, so the closing message
    // names them together.
    if (start.isEmpty()) {
        time = QStringLiteral("00:00");
        ++m_noTime;
        c.withCall(true, QStringLiteral(": Start time not found. Used 00:00."));
    } else {
        time = FormatImportTime(start);
        if (start.size() == 2)
            c.withCall(false, QStringLiteral(": Start hours not found. Assumed midnight (00)."));
        if (time.isEmpty()) {
            time = QStringLiteral("00:00");
            ++m_noTime;
            c.withCall(true, QStringLiteral(": Start time not found."));
        }
    }
    // Only a date of eight characters is handed to AdifDate; any other length counts as invalid,
    // an empty one included.
    QDate day = date.size() == 8 ? AdifDate(date) : QDate();
    if (!day.isValid()) {
        c.withoutCall(true,
                      QStringLiteral(": Missing or invalid start date found. Used 1900/01/01."));
        day = QDate(1900, 1, 1);
        // The conditional yields the counter itself, not its value, so the one increment raises
        // m_noDate when the file gave no date and m_badDate when it gave one that could not be
        // used.
        ++(date.isEmpty() ? m_noDate : m_badDate);
    }
    // "25:10:00" gives 251000, which is above 235959, the last second of a day, and is replaced by
    // midnight with a check line.
    if (Digits(time) > 235959) {
        c.withoutCall(true, QStringLiteral(": QSO Start Time of ") + time +
                                QStringLiteral(" found, using 00:00"));
        time = QStringLiteral("00:00");
    }
    // Both timestamps and the entity's dates are built in UTC, so comparing them does not depend
    // on the computer's time zone.
    const QDateTime startAt(day, ParseTime(time), Qt::UTC);
    const QString startText = LogbookDateTimeText(startAt.date(), startAt.time());
    row.insert(QStringLiteral("time_start"), startText);

    // End timestamp: its own date when the file gives one, else the start's
    // date, a day later when the end lies before the start.
    if (!end.isEmpty()) {
        QString endTime = FormatImportTime(end);
        if (endTime.isEmpty())
            endTime = QStringLiteral("00:00");
        // A formatted end of two characters or fewer is too little for a time, and time_end stays
        // unset.
        if (endTime.size() > 2) {
            if (Digits(endTime) > 235959) {
                c.withoutCall(true, QStringLiteral(": QSO End Time of ") + endTime +
                                        QStringLiteral(" found, using 00:00"));
                endTime = QStringLiteral("00:00");
            }
            const QDate ownDay = AdifDate(endDate);
            QDateTime endAt(ownDay.isValid() ? ownDay : day, ParseTime(endTime), Qt::UTC);
            // With a start at 23:50 and an end at 00:10 the end moves to the next day. Equal times
            // stay on the same day. An end date given by the file is never moved, even where it
            // puts the end before the start.
            if (!ownDay.isValid() && endAt < startAt)
                endAt = endAt.addDays(1);
            row.insert(QStringLiteral("time_end"), LogbookDateTimeText(endAt.date(), endAt.time()));
        }
    }

    // Satellite and band.
    if (row.value(QStringLiteral("band")).toString().toLower() == QLatin1String("sat") &&
        IsEmpty(row, QStringLiteral("sat_name")))
        row.insert(QStringLiteral("sat_name"), QStringLiteral("unknown"));
    // A band named by the file wins over one worked out from the frequency. An empty BAND text
    // counts as none, hence the different tests for the two columns.
    if (IsEmpty(row, QStringLiteral("band")) && !IsUnset(row, QStringLiteral("rx_frequency")))
        row.insert(QStringLiteral("band"),
                   m_entities.bandFromFrequency(row.value(QStringLiteral("rx_frequency")).toInt()));
    // The export leaves FREQ_TX out where it equals FREQ, so a record
    // without it transmitted where it received.
    if (IsEmpty(row, QStringLiteral("tx_frequency")) &&
        !IsEmpty(row, QStringLiteral("rx_frequency")))
        row.insert(QStringLiteral("tx_frequency"), row.value(QStringLiteral("rx_frequency")));

    // Call and entity. A DXCC number of the file counts only when it is an
    // entity's; it then names the country and continent as well, so the
    // three never come from two sources.
    const QString callKey = QStringLiteral("call");
    const QString dxccKey = QStringLiteral("dxcc");
    qint16 fileDxcc = 0;
    if (!IsUnset(row, dxccKey)) {
        const qlonglong given = row.value(dxccKey).toLongLong();
        QDate begin, endDay;
        // The range is tested before the cast to 16 bits: 65827 would otherwise wrap to 291 and
        // could name another entity. entityDates serves only to learn whether the number is an
        // entity's; the dates it fills in are not used here.
        if (given > 0 && given <= 32767 && m_entities.entityDates(qint16(given), &begin, &endDay)) {
            fileDxcc = qint16(given);
        } else {
            // With the number taken out, the entity is looked up by the call as if the file had
            // given none. A 0 goes without a check line.
            row.remove(dxccKey);
            if (given != 0)
                c.withCall(true, QStringLiteral(": DXCC number ") + QString::number(given) +
                                     QStringLiteral(" of the file is no entity's and was not "
                                                    "stored."));
        }
    }
    const bool noDxcc = fileDxcc == 0;
    if (noDxcc) {
        // The doubt about an ambiguous prefix is raised only here, because a valid DXCC number of
        // the file settles the entity by itself.
        if (IsUnset(row, callKey)) {
            row.insert(callKey, QStringLiteral("BadCall"));
            c.withoutCall(true, QStringLiteral(" Callsign not found, 'BadCall' used") + whyNoCall +
                                    QLatin1Char('.'));
        } else if (m_entities.isAmbiguousPrefix(row.value(callKey).toString())) {
            c.withCall(false, QStringLiteral(": Check country, dxcc number and continent "
                                             "(ambiguous prefix)."));
        }
    }
    const QString call = row.value(callKey).toString();
    // False in two cases: the call was just set to 'BadCall', or it is still unset because the
    // file's DXCC number passed by that step.
    const bool goodCall = !IsUnset(row, callKey) && call != QLatin1String("BadCall");
    const QString notFound =
        QStringLiteral(": Check country, dxcc number and continent (entity not found).");
    if (goodCall) {
        // The start time goes along with the call, so it must already be final. With a DXCC number
        // from the file the id stays 0 and is not read.
        const qint16 id = noDxcc ? m_entities.entityId(call, startText) : 0;
        if (IsEmpty(row, QStringLiteral("continent")))
            row.insert(QStringLiteral("continent"), noDxcc
                                                        ? m_entities.continentFromId(id)
                                                        : m_entities.continentFromDxcc(fileDxcc));
        if (IsEmpty(row, QStringLiteral("country")))
            row.insert(QStringLiteral("country"),
                       StoredCountryText(noDxcc ? m_entities.countryFromId(id)
                                                : m_entities.countryFromDxcc(fileDxcc)));
        if (noDxcc) {
            const qint16 d = m_entities.dxccNumber(call);
            QDate begin, endDay;
            if (d > 0 && m_entities.entityDates(d, &begin, &endDay)) {
                // An entity that still exists has no end date; a day beyond now is used, so a
                // contact logged by a clock slightly ahead still falls inside.
                const QDateTime until = endDay.isValid()
                                            ? QDateTime(endDay, QTime(0, 0), Qt::UTC)
                                            : QDateTime::currentDateTimeUtc().addDays(1);
                // An entity without a begin date is accepted with no date test. Otherwise the
                // start must lie strictly between the two dates, each taken at midnight UTC.
                if (!begin.isValid() ||
                    (startAt > QDateTime(begin, QTime(0, 0), Qt::UTC) && startAt < until)) {
                    row.insert(QStringLiteral("dxcc"), d);
                } else {
                    // Only the number is set to 0. The country and continent filled in above stay,
                    // and the check line asks the operator to look at them.
                    row.insert(QStringLiteral("dxcc"), 0);
                    c.withCall(true, QStringLiteral(": Check country, dxcc number and continent "
                                                    "(date ambiguity)."));
                }
            } else {
                row.insert(QStringLiteral("dxcc"), 0);
                c.withCall(true, notFound);
            }
        }
    } else {
        // Without a usable call all three entity columns are set together, replacing whatever the
        // row held for them.
        row.insert(QStringLiteral("dxcc"), 0);
        row.insert(QStringLiteral("country"), QStringLiteral("unknown"));
        row.insert(QStringLiteral("continent"), QStringLiteral("??"));
        c.withCall(true, notFound);
    }

    // QSL defaults, prefix and zones.
    if (IsUnset(row, QStringLiteral("qsl_received")))
        row.insert(QStringLiteral("qsl_received"), m_o.qslReceivedDefault);
    // Only a column the file left unset takes the default from the import's options.
    if (IsUnset(row, QStringLiteral("qsl_sent")))
        row.insert(QStringLiteral("qsl_sent"), m_o.qslSentDefault);
    if (goodCall) {
        // A prefix worked out here is shortened to five characters without a check line; one given
        // by the file is not touched.
        if (IsUnset(row, QStringLiteral("wpx_prefix")))
            row.insert(QStringLiteral("wpx_prefix"), m_entities.prefixWpx(call).left(5));
        const QString state = row.value(QStringLiteral("state")).toString();
        // A state of two characters decides both zones in place of the call, since one call area
        // can span several zones.
        const bool byState = state.size() == 2;
        const auto zone = [&](const QString &field, const QString &value) {
            // The result may be the text "See Grid", which insert recognises and stores even where
            // it is longer than the column.
            row.insert(field, ZoneOrSeeGrid(value, m_columns.value(field).length));
        };
        if (IsUnset(row, QStringLiteral("cqzone")))
            zone(QStringLiteral("cqzone"),
                 byState ? m_entities.cqZoneFromState(state) : m_entities.cqZone(call));
        if (IsUnset(row, QStringLiteral("ituzone")))
            zone(QStringLiteral("ituzone"),
                 byState ? m_entities.ituZoneFromState(state) : m_entities.ituZone(call));
    }

    // Tidying. A contact whose DXCC the file gives is named only where a
    // value took in the next record's CALL.
    if (IsUnset(row, callKey)) {
        // The call can be unset here only when the file's DXCC number was accepted; without one,
        // 'BadCall' was already put in above, with its own line.
        row.insert(callKey, QStringLiteral("BadCall"));
        if (!whyNoCall.isEmpty())
            c.withoutCall(true, QStringLiteral(" Callsign not found, 'BadCall' used") + whyNoCall +
                                    QLatin1Char('.'));
    }
    const QString county = row.value(QStringLiteral("county")).toString();
    // Keeps what follows the first comma: "MA,Middlesex" becomes "Middlesex".
    if (county.contains(QLatin1Char(',')))
        row.insert(QStringLiteral("county"), county.mid(county.indexOf(QLatin1Char(',')) + 1));
}

bool AdifImport::prepareInsert(const QByteArray &columns)
{
    Insert &statement = m_inserts[columns];
    if (statement.query)
        return true;
    QStringList names, marks;
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i]) {
            statement.columns << i;
            // A column name cannot be bound as a value, so it is quoted and becomes part of the
            // statement's text.
            names << QuoteIdentifier(m_insertColumns[i]);
            marks << QStringLiteral("?");
        }
    statement.query = std::make_unique<QSqlQuery>(m_db->stage());
    return statement.query->prepare(QStringLiteral("INSERT INTO MainLog (") +
                                    names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                                    marks.join(QLatin1Char(',')) + QLatin1Char(')'));
}

bool AdifImport::insert(Row &row, const AdifRecord &record,
                        const QList<std::pair<QString, QString>> &fields,
                        const TimesWithoutSeconds &minutesOnly, RecordChecks &c, QString *error)
{
    // One pass over the record's values: which columns it fills, each value
    // in its column's place, a text too long for its column cut and named.
    // One statement per set of filled columns: the records of a file mostly
    // share one, and a column left out stays null.
    const qsizetype n = m_insertColumns.size();
    QByteArray filled(n, '\0');
    // The list is kept from record to record, and places this record does not fill may still hold
    // an earlier one's values. They are not read, because only the filled columns are bound.
    m_values.resize(n);
    for (auto it = row.begin(); it != row.end(); ++it) {
        const int i = m_columnIndex.value(it.key(), -1);
        // Null values and names without a place in the statement, "id" among them, are not
        // written.
        if (i < 0 || it->isNull())
            continue;
        filled[i] = '\1';
        const int limit = m_textLimits[i];
        if (limit > 0 && it->typeId() == QMetaType::QString) {
            const QString v = it->toString();
            // The zone marker stands for a text too long for its column.
            const bool zoneMarker =
                v == QLatin1String("See Grid") &&
                (it.key() == QLatin1String("cqzone") || it.key() == QLatin1String("ituzone"));
            if (v.size() > limit && !zoneMarker) {
                // The line carries the whole text, so what the column could not hold can still be
                // read in the check log.
                c.withCall(false, QStringLiteral(": ") + tagOfField(record, it.key()) +
                                      QStringLiteral(" cut to ") + QString::number(limit) +
                                      QStringLiteral(" characters (was ") +
                                      QString::number(v.size()) + QStringLiteral("): ") + v);
                *it = CutToLength(v, limit);
                ++m_cut;
            }
        }
        // Copied after the cut, which was written back into the row, so the bound value is the
        // shortened one.
        m_values[i] = *it;
    }
    if (!prepareInsert(filled)) {
        *error = m_inserts[filled].query->lastError().text();
        // The failed entry has to go: its query pointer is set, and prepareInsert would take it
        // for a ready statement at the next record. The error was read from it just before.
        m_inserts.erase(filled);
        return false;
    }
    const Insert &statement = m_inserts[filled];
    QSqlQuery &q = *statement.query;
    // Placeholder k belongs to the column at statement.columns[k], the order in which
    // prepareInsert wrote the names.
    for (int k = 0; k < statement.columns.size(); ++k)
        q.bindValue(k, m_values[statement.columns[k]]);
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    if (fields.isEmpty() && !minutesOnly.start && !minutesOnly.end)
        return true;
    // Taken from the contact's own insert and used for the rows of both side tables, which point
    // back to the contact through it.
    const QVariant id = q.lastInsertId();
    for (const auto &[column, without] :
         {std::pair{QStringLiteral("time_start"), minutesOnly.start},
          std::pair{QStringLiteral("time_end"), minutesOnly.end}}) {
        if (!without)
            continue;
        m_timeInsert->bindValue(0, id);
        m_timeInsert->bindValue(1, column);
        if (!m_timeInsert->exec()) {
            *error = m_timeInsert->lastError().text();
            return false;
        }
    }
    for (const auto &[name, value] : fields) {
        m_fieldInsert->bindValue(0, id);
        m_fieldInsert->bindValue(1, name);
        m_fieldInsert->bindValue(2, value);
        if (!m_fieldInsert->exec()) {
            *error = m_fieldInsert->lastError().text();
            return false;
        }
    }
    return true;
}

// Words the counters for the operator. Refused records get a paragraph of their own, the other
// counts are gathered as notes, and a count of zero is left out altogether.
QString AdifImport::closingMessage() const
{
    QString out = QStringLiteral("Import complete: ") + QString::number(m_stored) +
                  QStringLiteral(" records.");
    if (m_refused > 0)
        out +=
            CrLf + CrLf +
            Counted(m_refused, "record was not imported; the check log names it with its reason.",
                    "records were not imported; the check log names each with its reason.");
    QStringList notes;
    if (m_noDate > 0)
        notes << Counted(m_noDate, "record had no date and was stored as 1900-01-01",
                         "records had no date and were stored as 1900-01-01");
    if (m_badDate > 0)
        notes << Counted(m_badDate, "record had an invalid date and was stored as 1900-01-01",
                         "records had an invalid date and were stored as 1900-01-01");
    if (m_noTime > 0)
        notes << Counted(m_noTime, "record had no start time and was stored at 00:00",
                         "records had no start time and were stored at 00:00");
    if (m_cut > 0)
        notes << Counted(m_cut, "value was longer than its field and was cut",
                         "values were longer than their field and were cut");
    if (latin1Values() > 0)
        notes << Counted(latin1Values(), "value was not UTF-8 and was read as Latin-1",
                         "values were not UTF-8 and were read as Latin-1");
    // The reader exists only after a start that got as far as taking it over, hence the test.
    if (m_reader && m_reader->nulAndDleBytesDropped() > 0)
        notes << Counted(m_reader->nulAndDleBytesDropped(), "NUL or DLE character was dropped",
                         "NUL or DLE characters were dropped");
    // The pointer to the check log is added once, behind the last note.
    if (!notes.isEmpty())
        out += CrLf + CrLf + notes.join(QStringLiteral(";") + CrLf) +
               QStringLiteral(" (see the check log).");
    return out;
}

// To be called after a successful start and the last record, for the reader is used without a
// test. What concerns the file as a whole is written first, then commit is given the closing
// steps.
void AdifImport::finish()
{
    if (!m_keptTags.isEmpty()) {
        QStringList parts;
        for (auto it = m_keptTags.cbegin(); it != m_keptTags.cend(); ++it)
            parts << it.key() + QStringLiteral(" (") + QString::number(it.value()) +
                         QLatin1Char(')');
        m_log.plain(QStringLiteral("Fields kept with their contacts, the log having no column "
                                   "for them - ") +
                    parts.join(QStringLiteral(", ")) + QLatin1Char('.'));
    }
    if (m_freqConverted)
        m_log.numbered(QStringLiteral("[HI] One or more frequencies, not expressed in MHz as ADIF "
                                      "requires, were converted."));
    // The reader counts these values as it reads, so the number is complete only once the last
    // record has been taken.
    m_latin1 = m_reader->latin1Values();
    if (m_latin1 > 0)
        m_log.numbered(QStringLiteral("[LO] ") +
                       Counted(m_latin1, "value was not valid UTF-8 and was read as Latin-1",
                               "values were not valid UTF-8 and were read as Latin-1") +
                       QStringLiteral(" (check names and places with accents)."));
    if (m_reader->endMarkerSeen())
        m_log.plain(QStringLiteral("LoTW end marker <APP_LoTW_EOF> found after the last record."));
    commit(QStringLiteral("The import failed: "), [this] {
        for (const QString &mode : std::as_const(m_newModes)) {
            ModeRow r;
            r.shortName = mode;
            // m_modesAdded is set only by a mode that was really added; any other result leaves it
            // as it is.
            if (AddMode(m_o.bandPlanPath, r) == AddModeResult::Added)
                m_modesAdded = true;
        }
        // Taken before the closing lines, so the total stands for the checks of the import itself.
        const qint32 checks = m_log.count();
        m_log.plain(QStringLiteral("Import complete at ") + CheckLogNow());
        m_log.plain(QString::number(checks) + QStringLiteral(" checks found."));
        m_endMessage = closingMessage();
        // Comes last, since the lines above still write to the log.
        closeCheckLog();
    });
}

} // namespace velorin
