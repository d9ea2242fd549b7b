/*
 * Reads contacts from the logbook and turns them into an eQSL upload or an e-mailed list.
 * ReadContacts yields rows keyed by lower-case column name, and the other functions look their
 * values up under such keys without going back to the database. PrepareEqslUpload checks a row
 * step by step and stops at the first reason to refuse it. For the mail, QsoListLine makes one
 * finished line per row and QsoListBody joins those lines between greeting and signature.
 */
#include "main/logwindow/grid/contactreports.h"

#include "main/core/frequency.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/mainlogdates.h"
#include "main/logwindow/grid/logquery.h"

#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>

namespace velorin {

namespace {

// A column missing from the row reads the same as a stored null: both give an empty text.
QString Text(const ContactValues &row, const char *column)
{
    const QVariant v = row.value(QLatin1String(column));
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// An id given twice yields its row twice. A logbook that cannot be opened gives the same empty
// list as ids that are not found, so the caller cannot tell the two apart.
QList<ContactValues> ReadContacts(const QString &logbookPath, const QList<qint64> &ids)
{
    QList<ContactValues> out;
    DbConnection c(logbookPath);
    if (!c.isOpen())
        return out;
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral("SELECT * FROM MainLog WHERE id = ?"));
    for (const qint64 id : ids) {
        q.addBindValue(id);
        if (!q.exec() || !q.next())
            continue;
        ContactValues row;
        // The map's keys are case sensitive, so the names are lowered here; a lookup such as
        // "rx_frequency" then works however the table spells its columns.
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            row.insert(r.fieldName(i).toLower(), r.value(i));
        out << row;
    }
    return out;
}

EqslUpload PrepareEqslUpload(const ContactValues &row,
                             const std::function<QString(const QString &mode)> &adifMode,
                             const QString &defaultComment)
{
    EqslUpload u;
    // Returns the upload as filled so far, with the refusal set. Callers must test `refusal`
    // before they use another field, since mode, date or frequency may already hold values.
    const auto refuse = [&u](const QString &text, bool information = false) {
        u.refusal = text;
        u.information = information;
        return u;
    };
    if (Text(row, "qsl_sent_via").contains(QLatin1String("eQSL")))
        return refuse(QStringLiteral("This contact has already been submitted."), true);
    // Without a lookup function the mode stays empty and the contact is refused like one whose
    // mode is unknown.
    u.mode = adifMode ? adifMode(Text(row, "mode")) : QString();
    if (u.mode.isEmpty())
        return refuse(QStringLiteral("ADIF Mode not found, data not submitted."));
    const QDateTime start = ParseMainLogDateTime(Text(row, "time_start"));
    // A contact without a start time is sent without one, not with a made-up one.
    if (start.isValid()) {
        u.time = start.toString(QStringLiteral("HHmm"));
        u.date = start.toString(QStringLiteral("yyyyMMdd"));
    }
    bool ok = false;
    const qint64 rx = row.value(QStringLiteral("rx_frequency")).toLongLong(&ok);
    if (ok && rx > 0) {
        // The number counts steps of 10 Hz, so the last five digits are the decimals of a MHz
        // value: 1407400 becomes "14.07400". Padding to six digits keeps one digit before the
        // point: 47200 becomes "047200", then "0.47200".
        QString digits = QString::number(rx).rightJustified(6, QLatin1Char('0'));
        u.frequency = digits.insert(digits.size() - 5, QLatin1Char('.'));
    }
    // A default comment replaces the contact's own, which is sent only when no default is set.
    u.comment = defaultComment.isEmpty() ? Text(row, "comment") : defaultComment;
    // Only null or an absent column counts as not found; an empty report that is stored passes
    // this test and the next.
    if (row.value(QStringLiteral("my_rst")).isNull())
        return refuse(QStringLiteral("Your RST not found, data not submitted."));
    if (row.value(QStringLiteral("his_rst")).isNull())
        return refuse(QStringLiteral("His RST not found, data not submitted."));
    if (row.value(QStringLiteral("band")).isNull())
        return refuse(QStringLiteral("Band not found, data not submitted."));
    u.band = Text(row, "band");
    // The comparison ignores letter case, but the band goes out spelled as it is stored.
    if (!AwardBands().contains(u.band.toLower()))
        return refuse(QStringLiteral("Velorin does not support an eQSL band of ") + u.band +
                      QLatin1Char('.'));
    u.call = Text(row, "call");
    u.rstReceived = Text(row, "my_rst");
    u.rstSent = Text(row, "his_rst");
    return u;
}

QString QsoListLine(const ContactValues &row, qint32 frequencyStyle)
{
    const QDateTime start = ParseMainLogDateTime(Text(row, "time_start"));
    // The C locale keeps the month names English whatever the user's system language is.
    const QString when = start.isValid()
                             ? QLocale::c().toString(start, QStringLiteral("HH:mm dd MMM yyyy"))
                             : QString();
    const QVariant stored = row.value(QStringLiteral("rx_frequency"));
    bool ok = false;
    // The conversion serves only as a test: text that is no whole number clears `ok`, and the line
    // is then written without a frequency.
    stored.toLongLong(&ok);
    // A stored number beyond a frequency's range is left out, not cut to one.
    const std::optional<RadioFrequency> rx =
        ok && !stored.isNull() ? StoredFrequency10Hz(stored) : std::nullopt;
    const QString frequency = rx ? FormatFrequency(*rx, frequencyStyle) + QStringLiteral(" MHz   ")
                                 : QStringLiteral("   ");
    const QString gap = QStringLiteral("   ");
    return when + gap + Text(row, "call") + gap + Text(row, "band") + QStringLiteral("\t\t") +
           frequency + Text(row, "mode") + gap + Text(row, "his_rst") + QStringLiteral("\r\n");
}

QString QsoListSubject(const QString &myCall)
{
    return QStringLiteral("QSO List from ") + myCall;
}

QString QsoListBody(const QStringList &lines, const QString &myCall, const QString &myName)
{
    const QString crlf = QStringLiteral("\r\n");
    QString body = QStringLiteral("Here is a list of QSO's from my log.") + crlf + crlf;
    // The lines carry their own CR LF, so they are joined with nothing between them. With no lines
    // the greeting is followed directly by the closing.
    if (!lines.isEmpty())
        body += lines.join(QString()) + crlf + crlf;
    return body + QStringLiteral("73,") + crlf + crlf + myName + QLatin1Char(' ') + myCall;
}

} // namespace velorin
