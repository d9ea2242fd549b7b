/*
 * Copies a TRX Manager log table into MainLog, row by row. MdbRows reads the Jet file through
 * mdbtools and hands out each row as a hash keyed by lower-case field name. TrxImport::start opens
 * the outputs and prepares one INSERT, and importNext then fills it for each row, with ColumnValue
 * fitting the values to their columns. FieldMap ties the two together: it sets both the column
 * order of the statement and the order of binding.
 */
#include "main/logbook/import/trximport.h"

#include "main/core/fieldtext.h"
#include "main/core/wholenumber.h"
#include "main/logbook/import/importrules.h"
#include "main/logbook/import/importtext.h"
#include "main/logbook/mainlogdates.h"

#include <QSqlError>
#include <QStringList>

#include <cmath>
#include <limits>
#include <mdbtools.h>

namespace velorin {

namespace {

// MainLog field and TRX Manager field, in that order.
const char *const FieldMap[][2] = {
    {"call", "call"},
    {"time_start", "date_on"},
    {"time_end", "date_off"},
    {"mode", "mode"},
    {"his_name", "name"},
    {"my_rst", "rst_sent"},
    {"his_rst", "rst_rcvd"},
    {"country", "country"},
    {"continent", "cont"},
    {"tx_power", "tx_pwr"},
    {"qsl_received", "qsl_rcvd"},
    {"qsl_sent", "qsl_sent"},
    {"comment", "comment"},
    {"qth", "qth"},
    {"state", "state"},
    {"county", "cnty"},
    {"my_call", "operator"},
    {"qsl_manager", "qsl_via"},
    {"qsl_note", "qslmsg"},
    {"dxcc", "dxcc"},
    {"gridsquare", "gridsquare"},
    {"ituzone", "ituz"},
    {"cqzone", "cqz"},
    {"export_flag", "export"},
    {"band", "band"},
};

// The database's numbers come as the C library writes them, with the
// decimal mark of the operator's locale ("14,025" in many).
QString PointDecimal(const QString &number)
{
    QString t = number.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t;
}

// A value as the logbook's column takes it, Jet's conversions alike; null,
// the column's default, where the column cannot take it. Jet dates come as
// "2024-01-15 12:30:00"; the log keeps its own form so that they sort with
// the logged contacts.
QVariant ColumnValue(const LogColumn &col, const QVariant &value)
{
    if (value.isNull())
        return value;
    const QString text = value.toString();
    switch (col.kind) {
    case LogColumn::Kind::DateTime: {
        // Only the form changes, not the time: "2024-01-15 12:30:00" becomes
        // "2024-01-15T12:30:00Z".
        const QDateTime t = ParseMainLogDateTime(text);
        return t.isValid() ? QVariant(LogbookDateTimeText(t.date(), t.time())) : QVariant();
    }
    case LogColumn::Kind::Integer:
    case LogColumn::Kind::Number: {
        bool ok = false;
        const double n = PointDecimal(text).toDouble(&ok);
        if (!ok || !std::isfinite(n))
            return {};
        if (col.kind == LogColumn::Kind::Number)
            return n;
        // Empty when the rounded number does not fit 32 bits, as with 99999999999; the column then
        // gets null rather than a wrapped value.
        const std::optional<qint32> whole = RoundedWholeOf<qint32>(n);
        return whole ? QVariant(*whole) : QVariant();
    }
    case LogColumn::Kind::Boolean:
    case LogColumn::Kind::Text:
        break;
    }
    // A length of 0 means no limit, and the value passes unchanged.
    if (col.kind == LogColumn::Kind::Text && col.length > 0)
        return CutToLength(text, col.length);
    return value;
}

// Owns the database handle, the table and one buffer per column. m_names, m_buffers and m_lengths
// run in parallel: index i is the same column in all three. mdb_fetch_row writes into the buffers
// and lengths, and next turns them into a row.
class MdbRows : public TrxRowSource
{
public:
    // Also cleans up after an open that failed halfway, hence the null checks. The table goes
    // before the handle it was read from, and the buffers go back with g_free because g_malloc0
    // made them.
    ~MdbRows() override
    {
        for (char *b : m_buffers)
            g_free(b);
        if (m_table)
            mdb_free_tabledef(m_table);
        if (m_mdb)
            mdb_close(m_mdb);
    }

    bool open(const QString &path, QString *error)
    {
        const QByteArray name = path.toLocal8Bit();
        m_mdb = mdb_open(name.constData(), MDB_NOFLAGS);
        if (!m_mdb) {
            *error = QStringLiteral("The file is not a TRX Manager (Jet) database.");
            return false;
        }
        // Set before any row is fetched, as dates reach the buffers as text in this format, which
        // ParseMainLogDateTime can read.
        mdb_set_date_fmt(m_mdb, "%Y-%m-%d %H:%M:%S");
        if (!mdb_read_catalog(m_mdb, MDB_TABLE)) {
            *error = QStringLiteral("The database's tables cannot be read.");
            return false;
        }
        // An array rather than a literal, because mdb_read_table_by_name takes a pointer to
        // non-const char.
        char table[] = "LogBook";
        m_table = mdb_read_table_by_name(m_mdb, table, MDB_TABLE);
        if (!m_table) {
            *error = QStringLiteral("The database has no table LogBook.");
            return false;
        }
        // Fills m_table->columns, which the loop below reads.
        mdb_read_columns(m_table);
        mdb_rewind_table(m_table);
        for (unsigned int i = 0; i < m_table->num_cols; ++i) {
            auto *col = static_cast<MdbColumn *>(g_ptr_array_index(m_table->columns, i));
            // Lower case lets FieldMap and importNext look fields up whatever case the database
            // uses.
            m_names << QString::fromLatin1(col->name).toLower();
            m_buffers.push_back(static_cast<char *>(g_malloc0(MDB_BIND_SIZE)));
            m_lengths.push_back(0);
        }
        // Binding waits for a loop of its own: it hands out addresses inside m_lengths, and a
        // push_back after that could move the vector and leave them dangling. Column numbers start
        // at 1 here.
        for (unsigned int i = 0; i < m_table->num_cols; ++i)
            mdb_bind_column(m_table, int(i + 1), m_buffers[i], &m_lengths[i]);
        return true;
    }

    qint64 rowCount() const override { return m_table ? m_table->num_rows : 0; }

    // False means the table has no further row. A column of length 0 becomes null, so empty
    // content and no content are alike to the caller.
    bool next(QHash<QString, QVariant> &row) override
    {
        row.clear();
        if (!m_table || !mdb_fetch_row(m_table))
            return false;
        for (qsizetype i = 0; i < m_names.size(); ++i)
            row.insert(m_names[i], m_lengths[i] > 0
                                       ? QVariant(QString::fromUtf8(m_buffers[i], m_lengths[i]))
                                       : QVariant());
        return true;
    }

private:
    MdbHandle *m_mdb = nullptr;
    MdbTableDef *m_table = nullptr;
    QStringList m_names;
    std::vector<char *> m_buffers;
    // mdbtools keeps pointers to these elements once open has bound the columns, so the vector
    // must not grow or shrink afterwards.
    std::vector<int> m_lengths;
};

} // namespace

std::unique_ptr<TrxRowSource> OpenTrxManagerLog(const QString &path, QString *error)
{
    auto rows = std::make_unique<MdbRows>();
    // On failure rows is destroyed here, which closes whatever open had already opened.
    if (!rows->open(path, error))
        return nullptr;
    return rows;
}

qint64 TrxFrequency(const QString &mhz)
{
    // truncate keeps the point and five digits: in "14.074578" the point is at 2, so 8 characters
    // stay, "14.07457", which is 1407457 units. A shorter text is left as it is.
    QString t = PointDecimal(mhz);
    // Digits below 10 Hz are cut off, not rounded.
    if (const qsizetype point = t.indexOf(QLatin1Char('.')); point >= 0)
        t.truncate(point + 6);
    // Text that is empty or starts with the point, such as ".5", gives -1 without being converted.
    // The 64-bit type lets a value past the 32-bit limit be seen and turned down below.
    const qint64 units =
        t.isEmpty() || t.startsWith(QLatin1Char('.')) ? -1 : TenHertzFromMegahertz(t);
    // The logbook's frequencies are 32-bit: a higher one is no value it holds.
    return units <= std::numeric_limits<qint32>::max() ? units : -1;
}

TrxImport::TrxImport(TrxImportOptions options, std::unique_ptr<TrxRowSource> rows)
    : m_o(std::move(options)), m_rows(std::move(rows))
{}

bool TrxImport::start(const QString &displayPath, QString *message)
{
    // Failed until everything is ready, so an early return leaves the run in that state; Running
    // is set as the last step.
    m_status = Status::Failed;
    if (!openOutputs(QString(), m_o.logbookPath, m_o.targetLog, message))
        return false;
    // importNext looks up each column's kind and length here to convert the values.
    m_columns = ReadLogColumns(m_db->logbook());
    // importNext binds by position, so its first four values must keep this order, with FieldMap's
    // columns after them. rx_frequency stands apart from FieldMap because it goes through
    // TrxFrequency, not ColumnValue.
    QStringList columns{QStringLiteral("log_name"), QStringLiteral("event"),
                        QStringLiteral("source"), QStringLiteral("rx_frequency")};
    for (const auto &f : FieldMap)
        columns << QLatin1String(f[0]);
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    m_insert = std::make_unique<QSqlQuery>(m_db->stage());
    m_insert->prepare(QStringLiteral("INSERT INTO MainLog (") + columns.join(QLatin1Char(',')) +
                      QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) +
                      QLatin1Char(')'));
    // Used for the log line below; the copying itself ends when next returns false, not at this
    // count.
    m_total = qint32(m_rows->rowCount());
    m_log.plain(QStringLiteral("Velorin TRX Manager Import started ") + CheckLogNow());
    m_log.plain(displayPath + QStringLiteral(" log imported into Velorin Log ") + m_o.targetLog);
    m_log.plain(QStringLiteral("TRX Manager log contains ") + QString::number(m_total) +
                QStringLiteral(" log entries."));
    m_status = Status::Running;
    return true;
}

// Returns false only when the source has no more rows. A row the database refuses still gives
// true, so the run goes on with the next one.
bool TrxImport::importNext()
{
    QHash<QString, QVariant> row;
    if (!m_rows->next(row))
        return false;
    // Counts rows read, stored or not, so the number in a refusal's log line is the row's place in
    // the source.
    ++m_done;
    m_insert->addBindValue(m_o.targetLog);
    m_insert->addBindValue(1);
    m_insert->addBindValue(QStringLiteral("TRX Manager direct import"));
    const qint64 f = TrxFrequency(row.value(QStringLiteral("freq")).toString());
    // -1 is TrxFrequency's sign for no usable value and must not reach the column; null is bound
    // instead.
    m_insert->addBindValue(f >= 0 ? QVariant(f) : QVariant());
    for (const auto &map : FieldMap) {
        // A field the source lacks comes back as an invalid QVariant, which counts as null. It is
        // still bound, since each mark in the statement needs a value.
        QVariant v = row.value(QLatin1String(map[1]));
        const LogColumn col = m_columns.value(QLatin1String(map[0]));
        // Only a mode that is present but empty becomes "UNK"; a null mode stays null.
        if (QLatin1String(map[0]) == QLatin1String("mode") && !v.isNull() && v.toString().isEmpty())
            v = QStringLiteral("UNK");
        m_insert->addBindValue(ColumnValue(col, v));
    }
    if (m_insert->exec())
        ++m_stored;
    else
        m_log.numbered(QStringLiteral("[HI] QSO ") + QString::number(m_done) + QLatin1Char(' ') +
                       row.value(QStringLiteral("call")).toString() +
                       QStringLiteral(": Record not imported, the logbook refused it (") +
                       m_insert->lastError().text() + QStringLiteral(")."));
    return true;
}

QString TrxImport::doneMessage() const
{
    // Refused rows are not counted: 10 rows read with 1 refused reports 9.
    return QString::number(m_stored) + QStringLiteral(" log entries converted.");
}

} // namespace velorin
