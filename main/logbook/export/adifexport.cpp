/*
 * Turns rows of an ExportSet into ADIF text and writes them to a file in small resumable steps,
 * next to a log of the values ADIF does not accept. BuildAdifExportRecord makes one row's field
 * lines and errors without touching a file; AdifExportRun does the writing and keeps the state. A
 * run begins with start(), then step() is called until it stops answering Running. When step()
 * answers AskCancel or AskBadValue, the matching answer method must be called before the run can
 * go on. Every finish after a successful start goes through end(), which commits or discards the
 * two save files. MarkSentViaLotw stands apart and updates the logbook for a list of contact ids.
 */
#include "main/logbook/export/adifexport.h"

#include "main/core/frequency.h"
#include "main/logbook/adifbands.h"
#include "main/logbook/adifmodes.h"
#include "main/logbook/export/logbooktransaction.h"
#include "main/logbook/mainlogdates.h"

#include "platform/privatefile.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace velorin {

namespace {

// FormatAdifField puts this before any field but CALL, so the fields of a record stand indented
// under its call.
const QString Separator = QStringLiteral("   ");
const char CrLf[] = "\r\n";

const char ValidBands[] = "160M80M40M30M20M17M15M12M10M6M2M1.25M70CM33CM23CM13CM";

QString Trimmed(const ExportSet &s, int row, const char *field)
{
    return s.text(row, QLatin1String(field)).trimmed();
}

// Day, month name and year, then hhmm: "03-Mar-2024 0905".
QString ErrorDate(const QDateTime &t)
{
    if (!t.isValid())
        return {};
    // The C locale keeps the month names English whatever language the system uses.
    return QLocale::c().toString(t, QStringLiteral("dd-MMM-yyyy hhmm"));
}

// Answers an invalid QDateTime for text that does not parse and for 30 Dec 1899 or earlier, so
// callers need just isValid(). The importer's 1900-01-01 lies after that limit and comes through;
// the record builder tests for it separately.
QDateTime StoredDate(const ExportSet &s, int row, const char *field)
{
    const QDateTime t = ParseMainLogDateTime(s.text(row, QLatin1String(field)));
    // The zero date (30 Dec 1899) and earlier stand for none.
    return t.isValid() && t.date() > QDate(1899, 12, 30) ? t : QDateTime();
}

QString Digits(const QString &text)
{
    // Drops the dots alone: "14.025.00" becomes "1402500". Other characters stay, and a later
    // number conversion then fails on them.
    QString out = text;
    out.remove(QLatin1Char('.'));
    return out;
}

// Free text may hold anything, "<EOR>" too: such fields go last in a record,
// so a reader that ends the record there loses nothing else.
bool IsFreeText(const QString &tag)
{
    // The tags are upper case and the lookup is exact, so a caller must upper-case the tag first.
    static const QSet<QString> tags = {QStringLiteral("ADDRESS"), QStringLiteral("ADDRESS_INTL"),
                                       QStringLiteral("COMMENT"), QStringLiteral("COMMENT_INTL"),
                                       QStringLiteral("NOTES"),   QStringLiteral("NOTES_INTL"),
                                       QStringLiteral("QSLMSG"),  QStringLiteral("QSLMSG_INTL"),
                                       QStringLiteral("RIG"),     QStringLiteral("RIG_INTL")};
    return tags.contains(tag);
}

// "hhmmss", or "hhmm" for a time that came without seconds and still has
// none.
QString AdifTime(const QDateTime &t, bool cameWithoutSeconds)
{
    // Seconds are dropped only when both conditions hold. A flagged 09:05:00 gives "0905", but a
    // flagged 09:05:30, which gained its seconds later, gives "090530", so no stored detail is
    // lost.
    return t.toString(cameWithoutSeconds && t.time().second() == 0 ? QStringLiteral("hhmm")
                                                                   : QStringLiteral("hhmmss"));
}

// The band a satellite mode's uplink letter names.
QString SatelliteBand(QChar first)
{
    // Just the capital letters match; any other character answers an empty band, and the caller
    // then writes no BAND field for it.
    switch (first.unicode()) {
    case 'H':
        return QStringLiteral("15M");
    case 'A':
        return QStringLiteral("10M");
    case 'V':
        return QStringLiteral("2M");
    case 'U':
        return QStringLiteral("70CM");
    case 'L':
        return QStringLiteral("23CM");
    case 'S':
        return QStringLiteral("13CM");
    default:
        return {};
    }
}

// The `adifmode` of the band plan's row for the log's mode, its letter case
// ignored as the logbook ignores it; empty when there is none.
QString BandPlanAdifMode(const QHash<QString, QString> *modes, const QString &mode)
{
    // `modes` may be null, which counts as a plan without rows.
    if (!modes || mode.isEmpty())
        return {};
    const auto exact = modes->constFind(mode);
    // An exact hit ends the search even when its value is blank; the slower scan that ignores case
    // runs only without one.
    if (exact != modes->cend())
        return exact.value().trimmed();
    // If several keys differ only in letter case, the first one the hash yields wins, and a QHash
    // promises no order.
    for (auto i = modes->cbegin(); i != modes->cend(); ++i)
        if (i.key().compare(mode, Qt::CaseInsensitive) == 0)
            return i.value().trimmed();
    return {};
}

} // namespace

// Gives the finished "<TAG:length>value" line, or an empty string for a field that must not be
// written, so callers have to test the result before appending it.
QString FormatAdifField(const QString &tag, const QString &value, bool lotw)
{
    // The length counts UTF-8 bytes because the file is written as UTF-8. "Zoë" has three
    // characters but four bytes and becomes "<NAME:4>Zoë"; a character count would make a reader
    // cut the value short.
    QString line = QLatin1Char('<') + tag + QLatin1Char(':') +
                   QString::number(value.toUtf8().size()) + QLatin1Char('>') + value;
    if (!line.contains(QLatin1String("<CALL:")))
        line.prepend(Separator);
    // A LoTW file names no band "SAT". The empty answer also keeps add() in the record builder
    // from marking BAND as written.
    if (lotw && line.contains(QLatin1String("<BAND:")) &&
        line.toUpper().contains(QLatin1String("SAT")))
        return {};
    return line;
}

QString FormatAdifAppField(const QString &tag, const QString &value)
{
    // The "S" after the length is ADIF's type indicator for a string. The length is in UTF-8 bytes
    // here too.
    return Separator + QStringLiteral("<APP_VELORIN_") + tag + QLatin1Char(':') +
           QString::number(value.toUtf8().size()) + QStringLiteral(":S>") + value;
}

bool IsPlaceholderDate(const QDate &date)
{
    return date == QDate(1900, 1, 1);
}

bool IsValidAdifBand(const QString &band)
{
    // The empty test is needed because a search for an empty string succeeds. The search respects
    // letter case, so the band must arrive in upper case.
    return !band.isEmpty() && QLatin1String(ValidBands).contains(band);
}

// Gives megahertz from a stored frequency counted in tens of hertz, by placing the point five
// digits from the right: "1402500" becomes "14.02500" and "47200" becomes ".47200". Digits of any
// other length, below 5 or above 10, come back without a point.
QString AdifFrequencyText(const QString &stored)
{
    const QString s = Digits(stored);
    const int n = int(s.size());
    if (n == 5)
        return QLatin1Char('.') + s;
    if (n >= 6 && n <= 10)
        return s.left(n - 5) + QLatin1Char('.') + s.right(5);
    return s;
}

QStringList AdifHeaderLines(const AdifHeader &h)
{
    // Without a valid creation time the timestamp falls back to midnight UTC of the creation date,
    // so 3 March 2024 is written as "20240303 000000".
    const QDateTime at =
        h.createdAt.isValid() ? h.createdAt.toUTC() : QDateTime(h.created, QTime(0, 0), Qt::UTC);
    const auto field = [](const char *tag, const QString &value) {
        return QLatin1Char('<') + QLatin1String(tag) + QLatin1Char(':') +
               QString::number(value.toUtf8().size()) + QLatin1Char('>') + value;
    };
    // This line is for people and follows the system's date format; programs read
    // CREATED_TIMESTAMP instead.
    QString created =
        QStringLiteral("Created ") + QLocale().toString(h.created, QLocale::ShortFormat);
    if (!h.myCall.trimmed().isEmpty())
        created += QStringLiteral(" by ") + h.myCall.trimmed().toUpper();
    // ADIF recognises a header by a file that does not begin with "<", so the plain title has to
    // stay first. The empty string is a deliberate blank line, which start() keeps by writing the
    // header with keepEmpty set.
    return {QStringLiteral("Velorin ADIF Export"),
            created,
            h.webAddress,
            h.notice,
            QString(),
            field("ADIF_VER", QStringLiteral("3.1.4")),
            field("CREATED_TIMESTAMP", at.toString(QStringLiteral("yyyyMMdd hhmmss"))),
            field("PROGRAMID", QStringLiteral("Velorin")),
            field("PROGRAMVERSION", h.version),
            QStringLiteral("<EOH>")};
}

// Builds one row's lines and its list of errors. A bad mode or band is reported and still written,
// so the caller decides whether the record may go out. Errors are appended in the order date,
// mode, band, and step() asks about the first. A row with an empty call yields nothing but the end
// marker.
AdifExportRecord BuildAdifExportRecord(const ExportSet &s, int row, const AdifExportOptions &o)
{
    AdifExportRecord r;
    QStringList &out = r.lines;
    QSet<QString> written;
    // `written` remembers the tags that really went out, so that a field kept from the import is
    // not repeated when a column has already supplied it. A field FormatAdifField refused is not
    // remembered.
    const auto add = [&out, &o, &written](const char *tag, const QString &value) {
        const QString line = FormatAdifField(QLatin1String(tag), value, o.lotw);
        if (!line.isEmpty()) {
            out << line;
            written.insert(QLatin1String(tag));
        }
    };
    const QString rawCall = s.text(row, QStringLiteral("call"));
    if (!rawCall.isEmpty()) {
        const qint64 id = s.value(row, s.column(QStringLiteral("id"))).toLongLong();
        const TimesWithoutSeconds minutesOnly = s.timesWithoutSeconds.value(id);
        const QString call = rawCall.trimmed();
        add("CALL", call);
        QDateTime start = StoredDate(s, row, "time_start");
        if (start.isValid() && IsPlaceholderDate(start.date())) {
            // The import found no date: 1900-01-01 is no contact's date.
            r.errors << AdifExportError{AdifExportError::Kind::Date,
                                        start.toString(QStringLiteral("yyyyMMdd")),
                                        QStringLiteral("No date: ") + call +
                                            QStringLiteral(" (stored as 1900-01-01), written "
                                                           "without QSO_DATE and TIME_ON")};
            // Clearing the start also leaves the date out of later error texts and keeps
            // writeRecord from taking it as the latest contact.
            start = QDateTime();
        }
        r.start = start;
        if (start.isValid()) {
            add("QSO_DATE", start.toString(QStringLiteral("yyyyMMdd")));
            add("TIME_ON", AdifTime(start, minutesOnly.start));
        }
        const QDateTime end = StoredDate(s, row, "time_end");
        if (end.isValid()) {
            add("QSO_DATE_OFF", end.toString(QStringLiteral("yyyyMMdd")));
            add("TIME_OFF", AdifTime(end, minutesOnly.end));
        }
        const QString continent = s.text(row, QStringLiteral("continent"));
        if (!continent.isEmpty())
            add("CONT", continent);
        const QString rx = s.text(row, QStringLiteral("rx_frequency"));
        const QString tx = s.text(row, QStringLiteral("tx_frequency"));
        // Text that does not read as a number converts to 0 and is left out like a missing
        // frequency. The transmit frequency is added only when it differs from the receive one,
        // that is for split operation.
        if (!o.omitFrequencies) {
            if (!rx.isEmpty() && rx.toDouble() > 0)
                add("FREQ", AdifFrequencyText(rx));
            if (!tx.isEmpty() && tx.toDouble() > 0 && tx.toDouble() != rx.toDouble())
                add("FREQ_TX", AdifFrequencyText(tx));
        }
        const QString when = ErrorDate(start);
        const QString storedMode = s.text(row, QStringLiteral("mode"));
        if (!storedMode.trimmed().isEmpty()) {
            const QString stored = storedMode.trimmed();
            // The plan's name serves twice: as the second choice for AdifModeForLog, and as the
            // text to report and write when no valid pair is found.
            const QString planned = BandPlanAdifMode(o.modes, stored);
            // The log's own name first ("PSK" stays PSK), then the band plan's.
            const AdifModePair pair = AdifModeForLog(stored, planned);
            if (pair.valid()) {
                add("MODE", pair.mode);
                if (!pair.submode.isEmpty())
                    add("SUBMODE", pair.submode);
            } else {
                // Neither is known to ADIF: the band plan's name is the one
                // the operator gave the mode for ADIF files.
                const QString m = planned.isEmpty() ? stored : planned;
                r.errors << AdifExportError{AdifExportError::Kind::Mode, m,
                                            QStringLiteral("Bad mode: ") + m + QLatin1Char(' ') +
                                                call + QLatin1Char(' ') + when};
                add("MODE", m);
            }
        }
        const QString storedBand = s.text(row, QStringLiteral("band"));
        const QString satName = s.text(row, QStringLiteral("sat_name"));
        if (!storedBand.isEmpty()) {
            const QString b = AdifBandFromLog(storedBand.trimmed().toUpper());
            // A contact with a satellite name, or with the band "SAT", gets no BAND here; the
            // uplink letter of its sat_mode supplies one further down.
            if (satName.isEmpty() && b != QLatin1String("SAT")) {
                if (!IsValidAdifBand(b))
                    r.errors << AdifExportError{AdifExportError::Kind::Band, b,
                                                QStringLiteral("Bad band: ") + b +
                                                    QLatin1Char(' ') + call + QLatin1Char(' ') +
                                                    when};
                add("BAND", b);
            }
        } else if (!s.value(row, s.column(QStringLiteral("rx_frequency"))).isNull()) {
            // Without a stored band, the receive frequency names it. The dots go first because
            // toLongLong would answer 0 for text that contains them.
            add("BAND",
                AdifBandFromLog(BandFromFrequency(RadioFrequency(Digits(rx).toLongLong())).band));
        }
        const auto plain = [&](const char *tag, const char *field) {
            const QString v = Trimmed(s, row, field);
            if (!v.isEmpty())
                add(tag, v);
        };
        // The column names take the operator's side: my_rst is the report received and his_rst the
        // one sent.
        plain("RST_RCVD", "my_rst");
        plain("RST_SENT", "his_rst");
        plain("TX_PWR", "tx_power");
        plain("OPERATOR", "my_call");
        // The call used on the air: the one the contact was imported with,
        // else its own call, else the station's.
        const auto kept = s.adifFields.constFind(id);
        // An imported STATION_CALLSIGN goes out later with the other kept fields, so writing one
        // here as well would give the record two.
        const bool importedStation =
            kept != s.adifFields.cend() && std::any_of(kept->cbegin(), kept->cend(), [](auto &f) {
                return f.name.compare(QLatin1String("STATION_CALLSIGN"), Qt::CaseInsensitive) == 0;
            });
        const QString ownCall = Trimmed(s, row, "my_call");
        const QString station = ownCall.isEmpty() ? o.stationCall.trimmed() : ownCall;
        if (!importedStation && !station.isEmpty())
            add("STATION_CALLSIGN", station.toUpper());
        const qint64 dxcc = s.text(row, QStringLiteral("dxcc")).toLongLong();
        if (dxcc > 0)
            add("DXCC", QString::number(dxcc));
        const QString county = Trimmed(s, row, "county");
        // CNTY takes the state before the county: state "MA" and county "Middlesex" give
        // "MA,Middlesex".
        if (!county.isEmpty())
            add("CNTY", Trimmed(s, row, "state") + QLatin1Char(',') + county);
        plain("STATE", "state");
        plain("COUNTRY", "country");
        plain("EMAIL", "his_email");
        plain("WEB", "his_url");
        plain("CQZ", "cqzone");
        QString iota = Trimmed(s, row, "iota");
        if (!iota.isEmpty()) {
            // A reference stored without its hyphen gets one after the continent letters: "EU005"
            // becomes "EU-005". The minimum keeps the position inside a shorter text, since
            // QString::insert past the end would pad with spaces.
            if (!iota.contains(QLatin1Char('-')))
                iota.insert(qMin<qsizetype>(2, iota.size()), QLatin1Char('-'));
            add("IOTA", iota);
        }
        plain("ITUZ", "ituzone");
        plain("NAME", "his_name");
        plain("PFX", "wpx_prefix");
        // A stored propagation mode wins; a satellite name implies "SAT" only when none is stored.
        const QString propagation = Trimmed(s, row, "propagation_mode");
        if (!propagation.isEmpty())
            add("PROP_MODE", propagation);
        else if (!satName.trimmed().isEmpty())
            add("PROP_MODE", QStringLiteral("SAT"));
        const QDateTime received = StoredDate(s, row, "qsl_received_date");
        if (received.isValid())
            add("QSLRDATE", received.toString(QStringLiteral("yyyyMMdd")));
        const QDateTime sent = StoredDate(s, row, "qsl_sent_date");
        if (sent.isValid())
            add("QSLSDATE", sent.toString(QStringLiteral("yyyyMMdd")));
        plain("QSL_SENT", "qsl_sent");
        plain("QSL_RCVD", "qsl_received");
        plain("QSL_VIA", "qsl_via");
        plain("CONTEST_ID", "contest_id");
        plain("QTH", "qth");
        const QString satMode = Trimmed(s, row, "sat_mode");
        if (!satMode.isEmpty()) {
            add("SAT_MODE", satMode);
            // The first letter is the uplink: "VU" gives 2M and "UV" gives 70CM.
            const QString band = SatelliteBand(satMode.at(0));
            if (!band.isEmpty())
                add("BAND", band);
        }
        plain("SAT_NAME", "sat_name");
        plain("STX", "serial_sent");
        plain("SRX", "serial_received");
        plain("TEN_TEN", "ten_ten");
        plain("VE_PROV", "ve_province");
        plain("ARRL_SECT", "arrl_section");
        plain("GRIDSQUARE", "gridsquare");
        // Columns the import reads back from these tags: the program's own
        // file brings them home (a LoTW file keeps to what LoTW reads).
        if (!o.lotw) {
            plain("AGE", "his_age");
            plain("RX_PWR", "his_power");
            plain("RADIO", "transmitter");
            plain("AMPLIFIER", "amplifier");
        }
        // What the contact brought along without a column goes back out,
        // free text last.
        QList<const ContactField *> freeText;
        // Goes through the fields kept from the import. Tags already written from a column are
        // skipped, and so are the program's own APP_VELORIN_ fields, because LOGNAME is made
        // afresh below from the log_name column. These lines go straight to `out` without entering
        // `written`, so two kept fields of the same name both go out.
        if (kept != s.adifFields.cend())
            for (const ContactField &f : *kept) {
                const QString tag = f.name.toUpper();
                if (written.contains(tag) || tag.startsWith(QLatin1String("APP_VELORIN_")))
                    continue;
                if (IsFreeText(tag)) {
                    freeText << &f;
                    continue;
                }
                const QString line = FormatAdifField(tag, f.value, o.lotw);
                if (!line.isEmpty())
                    out << line;
            }
        const QString logName = Trimmed(s, row, "log_name");
        if (!logName.isEmpty() && !o.lotw)
            out << FormatAdifAppField(QStringLiteral("LOGNAME"), logName);
        plain("COMMENT", "comment");
        if (!o.lotw) {
            plain("ADDRESS", "qsl_address");
            plain("QSLMSG", "qsl_note");
        }
        for (const ContactField *f : std::as_const(freeText)) {
            const QString tag = f->name.toUpper();
            // Checked a second time because COMMENT, ADDRESS and QSLMSG were written from their
            // columns after the loop above had set the free text aside. The column's text wins
            // over the imported one.
            if (!written.contains(tag))
                add(tag.toLatin1().constData(), f->value);
        }
    }
    // The line after <EOR> holds one space because writeRecord drops empty lines; an empty string
    // here would remove the gap between records.
    out << QStringLiteral("<EOR>") << QStringLiteral(" ");
    return r;
}

AdifExportRun::AdifExportRun(Options options, const ExportSet &set, qint32 &errorCounter)
    : m_o(std::move(options)), m_set(set), m_errorCounter(errorCounter)
{}

// Defined here, where PrivateSaveFile is a complete type, as deleting through a unique_ptr
// requires.
AdifExportRun::~AdifExportRun() = default;

// Has to succeed before step() does anything. On failure `message` gets the operator's text and
// the status becomes Failed.
bool AdifExportRun::start(QString *message)
{
    // Only a forward slash counts as a separator, and a bare file name is refused. The slash stays
    // in the folder name, so "/x.adi" checks "/" and not an empty path.
    const int slash = int(m_o.path.lastIndexOf(QLatin1Char('/')));
    if (slash < 0) {
        *message = QStringLiteral("Please specify path to destination file.");
        m_status = Status::Failed;
        return false;
    }
    const QString folder = m_o.path.left(slash + 1);
    if (!QFileInfo(folder).isDir()) {
        *message = QStringLiteral("Path ") + folder + QStringLiteral(" does not exist.");
        m_status = Status::Failed;
        return false;
    }
    // Noted before anything is written: end() needs it to choose between keeping a cancelled
    // export's records and leaving an earlier file alone, and to word its messages.
    m_targetExisted = QFileInfo::exists(m_o.path);
    // The log's folder is made when missing, whereas the export's own folder must already exist.
    QDir().mkpath(QFileInfo(m_o.exportLogPath).absolutePath());
    m_log = std::make_unique<velorin::platform::PrivateSaveFile>(m_o.exportLogPath);
    m_file = std::make_unique<velorin::platform::PrivateSaveFile>(m_o.path);
    if (!m_file->open(QIODevice::WriteOnly)) {
        *message = QStringLiteral("The export file ") + m_o.path +
                   QStringLiteral(" could not be created: ") + m_file->errorString();
        m_status = Status::Failed;
        return false;
    }
    if (!m_log->open(QIODevice::WriteOnly))
        m_log.reset(); // the error list is a help, not the export
    const QStringList header = AdifHeaderLines(m_o.header);
    writeLines(*m_file, header, true);
    if (IsLotwKind(m_o.kind)) {
        for (const char *line : {"NOTE: Any errors listed below will cause these QSO's to be",
                                 "rejected by the LOTW system.  You can correct the errors",
                                 "in your log and export again, or edit the ADIF file using",
                                 "a text editor before submitting.", ""})
            writeLog(QLatin1String(line), false);
    }
    for (const QString &line : header)
        writeLog(line, false);
    writeLog(QString(), false);
    // The range is 1-based and includes both ends. A report filter sets its own limits; any other
    // export covers the whole set.
    if (m_o.contents == ExportContents::ReportFilter) {
        m_first = m_o.firstQso;
        m_lastQso = m_o.lastQso;
    } else {
        m_first = 1;
        m_lastQso = m_set.size();
    }
    m_status = Status::Running;
    return true;
}

// Joins the lines into one write. A short write just sets m_writeFailed: step() tests it after the
// current row, and end() tests it before committing, which covers a failed header when the set has
// no rows.
void AdifExportRun::writeLines(QSaveFile &file, const QStringList &lines, bool keepEmpty)
{
    QByteArray bytes;
    for (const QString &line : lines)
        if (!line.isEmpty() || keepEmpty)
            bytes += line.toUtf8() + CrLf;
    if (file.write(bytes) != bytes.size())
        m_writeFailed = true;
}

// Does nothing when the log could not be opened. For an error, m_errors counts towards this run's
// closing message, while m_errorCounter supplies the printed number and goes on from the value the
// constructor was given. The outcome of the write is ignored, so a failing log does not stop the
// export.
void AdifExportRun::writeLog(const QString &line, bool isError)
{
    if (!m_log)
        return;
    QString text = line;
    if (isError) {
        ++m_errors;
        text =
            QStringLiteral("Error ") + QString::number(++m_errorCounter) + QLatin1Char(' ') + line;
    }
    const QByteArray bytes = text.toUtf8() + CrLf;
    m_log->write(bytes);
}

// `from` skips errors already logged: 0 logs all of them, 1 leaves out the one step() logged when
// it asked. m_row must still point at this record's row, because its id is read here, so callers
// advance m_row afterwards.
void AdifExportRun::writeRecord(const AdifExportRecord &record, int from)
{
    for (int i = from; i < record.errors.size(); ++i)
        writeLog(record.errors.at(i).line, true);
    writeLines(*m_file, record.lines, false);
    ++m_exported;
    const int idColumn = m_set.column(QStringLiteral("id"));
    m_ids << m_set.value(m_row, idColumn).toLongLong();
    // Keeps the latest start written so far; rows need not be in date order, and a record without
    // a valid start changes nothing.
    if (record.start.isValid() && (!m_last.isValid() || record.start > m_last))
        m_last = record.start;
}

// Walks over at most `rows` rows and returns, so the caller can show progress or take a cancel in
// between. Rows outside the range count towards that number too. Outside Running it changes
// nothing and repeats the status.
AdifExportRun::Status AdifExportRun::step(int rows)
{
    if (m_status != Status::Running)
        return m_status;
    const AdifExportOptions ro{IsLotwKind(m_o.kind), m_o.omitFrequencies, &m_o.modes,
                               m_o.header.myCall};
    for (int done = 0; done < rows && m_row < m_set.size(); ++done) {
        // Tested before the row is built and without advancing m_row, so no record is cut in two
        // and a run that continues takes up this same row.
        if (m_cancelFlag) {
            m_question = QStringLiteral("Cancel Eport?");
            return m_status = Status::AskCancel;
        }
        const int p = m_row + 1;
        // With m_first 3 and m_lastQso 5, the rows at index 2, 3 and 4 are exported.
        if (p >= m_first && p <= m_lastQso) {
            AdifExportRecord record = BuildAdifExportRecord(m_set, m_row, ro);
            // Other kinds of export log their errors and carry on. Once one question has been
            // answered, m_ignoreAll keeps later bad values from asking again.
            if (!record.errors.isEmpty() && IsLotwKind(m_o.kind) && !m_ignoreAll) {
                // The first bad value of a LoTW export asks; the record waits whole.
                const AdifExportError &e = record.errors.first();
                // Logged before the question, so the error stays in the log even if the operator
                // stops and the record is not written. m_pendingError = 1 then makes writeRecord
                // start at the second error.
                writeLog(e.line, true);
                m_question =
                    (e.kind == AdifExportError::Kind::Band   ? QStringLiteral("Invalid band, ")
                     : e.kind == AdifExportError::Kind::Date ? QStringLiteral("Invalid date, ")
                                                             : QStringLiteral("Invalid mode, ")) +
                    e.value + QStringLiteral(" found.  Ignore all errors and continue?");
                m_pending = std::move(record);
                m_pendingError = 1;
                return m_status = Status::AskBadValue;
            }
            writeRecord(record, 0);
        }
        ++m_row;
        if (m_writeFailed) {
            end(false);
            return m_status;
        }
    }
    // Also ends a run over an empty set, where the loop does not execute.
    if (m_row >= m_set.size())
        end(false);
    return m_status;
}

// Settles the question step() raised and is ignored at any other time. On stop, the waiting record
// is dropped.
void AdifExportRun::answerBadValue(bool ignoreAndContinue)
{
    if (m_status != Status::AskBadValue)
        return;
    m_ignoreAll = true;
    m_status = Status::Running;
    if (!ignoreAndContinue) {
        // The export ends at the last whole record.
        end(true);
        return;
    }
    // The same order as in step(): write first, then advance, because writeRecord reads the id
    // through m_row. If the waiting row was the last one, the run ends here without another
    // step().
    writeRecord(m_pending, m_pendingError);
    m_pending = {};
    ++m_row;
    if (m_row >= m_set.size())
        end(false);
}

void AdifExportRun::answerCancel(bool stop)
{
    if (m_status != Status::AskCancel)
        return;
    // Clearing the flag lets a declined cancel resume; left set, the next step() would ask the
    // same question again.
    m_status = Status::Running;
    m_cancelFlag = false;
    if (stop)
        end(true);
}

int AdifExportRun::percent() const
{
    // Counts rows walked over, exported or not: row 50 of 200 gives 25. The product is taken in 64
    // bits because an int would overflow above 21,474,836 rows. An empty set counts as complete.
    return m_set.size() ? int(qint64(m_row) * 100 / m_set.size()) : 100;
}

// Closes the run with Failed, Cancelled or Done and sets the closing message. A write failure is
// tested first, so it outranks a cancel and a damaged file is not committed.
void AdifExportRun::end(bool cancelled)
{
    const QString count = QString::number(m_exported);
    if (m_writeFailed || !m_file) {
        // A QSaveFile writes to a temporary file, and cancelling it leaves whatever stood at the
        // target path untouched.
        if (m_file)
            m_file->cancelWriting();
        if (m_log)
            m_log->cancelWriting();
        m_endMessage = QStringLiteral("The export file ") + m_o.path +
                       QStringLiteral(" could not be written: ") +
                       (m_file ? m_file->errorString() : QString()) +
                       (m_targetExisted ? QStringLiteral(". The existing file was left unchanged.")
                                        : QStringLiteral(". No file was written."));
        m_status = Status::Failed;
        return;
    }
    // When there was no earlier file, the records written so far are committed, and m_fileWritten
    // takes the outcome of that commit. The log is committed either way.
    if (cancelled) {
        writeLog(QStringLiteral("Export cancelled by user."), false);
        m_endMessage =
            QStringLiteral("ADIF export cancelled by user: ") + count + QStringLiteral(" records.");
        // An existing file stays as it was; a new one keeps the whole records.
        if (m_targetExisted) {
            m_file->cancelWriting();
            m_endMessage += QStringLiteral("\n\nThe existing file was left unchanged.");
        } else if (!(m_fileWritten = m_file->commit())) {
            m_endMessage += QStringLiteral("\n\nThe export file ") + m_o.path +
                            QStringLiteral(" could not be written: ") + m_file->errorString() +
                            QStringLiteral(". No file was written.");
        }
        if (m_log)
            m_log->commit();
        m_status = Status::Cancelled;
        return;
    }
    if (m_exported > 0)
        writeLog(m_errors > 0
                     ? QStringLiteral("Export completed with ") + QString::number(m_errors) +
                           QLatin1String(m_errors == 1 ? " error reported." : " errors reported.")
                     : QStringLiteral("Export completed with no errors reported."),
                 false);
    // The target is replaced at this point, not earlier. If that fails, the log is still committed
    // so that its error list can be read.
    if (!m_file->commit()) {
        m_endMessage = QStringLiteral("The export file ") + m_o.path +
                       QStringLiteral(" could not be written: ") + m_file->errorString() +
                       (m_targetExisted ? QStringLiteral(". The existing file was left unchanged.")
                                        : QStringLiteral(". No file was written."));
        if (m_log)
            m_log->commit();
        m_status = Status::Failed;
        return;
    }
    m_fileWritten = true;
    if (m_log)
        m_log->commit();
    // A run whose filter matched nothing still ends as Done, with a file that holds just the
    // header.
    if (m_exported == 0)
        m_endMessage = QStringLiteral("No records exported: check filter.");
    else if (m_errors > 0)
        m_endMessage = QStringLiteral("ADIF export, with errors, completed: ") + count +
                       QStringLiteral(" records; ") + QString::number(m_errors) +
                       QStringLiteral(" errors are listed in ExportLog.txt.");
    else
        m_endMessage =
            QStringLiteral("ADIF export completed: ") + count + QStringLiteral(" records.");
    m_status = Status::Done;
}

// Sets the QSL sent mark of the given contacts inside one logbook transaction. The first failing
// statement ends the loop and its text goes to `failure`. An id without a row changes nothing and
// is not an error.
bool MarkSentViaLotw(const QString &logbookPath, const QList<qint64> &ids, QString *error)
{
    return InLogbookTransaction(
        logbookPath,
        [&ids](QSqlDatabase &db, QString *failure) {
            QSqlQuery q(db);
            // LoTW is added to the ways already recorded and does not replace them: an empty type
            // becomes "LoTW", "Bureau" becomes "LoTW&Bureau", and a type that contains "lotw" in
            // any letter case stays as it is. Marking the same contact twice therefore does not
            // add it twice.
            bool ok = q.prepare(
                QStringLiteral("UPDATE MainLog SET qsl_sent = 'Y', qsl_sent_type = CASE "
                               "WHEN qsl_sent_type IS NULL OR qsl_sent_type = '' THEN 'LoTW' "
                               "WHEN lower(qsl_sent_type) LIKE '%lotw%' THEN qsl_sent_type "
                               "ELSE 'LoTW&' || qsl_sent_type END WHERE id = ?"));
            for (qint64 id : ids) {
                if (!ok)
                    break;
                // Positional binding starts over after each exec(), so the single placeholder
                // takes the next id on every turn.
                q.addBindValue(id);
                ok = q.exec();
            }
            if (!ok)
                *failure = q.lastError().text();
            return ok;
        },
        error);
}

} // namespace velorin
