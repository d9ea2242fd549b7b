/*
 * Turns the rows of an edit grid into one UPDATE of a MainLog row. WriteContactEdits reads the
 * stored contact and the table's columns, walks the rows to collect field values, rebuilds the
 * start and end stamps from their separate date and time rows, normalises the QSL letters and the
 * band, and only then opens a transaction. A value that cannot be converted returns a problem text
 * before anything is written. The helpers ahead of it choose the stored form of a text by the
 * column's declared type.
 */
#include "main/logcompanions/qsoedit/qsosave.h"

#include "main/core/fieldtext.h"
#include "main/core/leadingnumber.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/mainlogdates.h"
#include "main/logwindow/entryrules.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

namespace velorin {

namespace {

// The name keeps the table's own spelling for the UPDATE, while Columns files it under its
// lower-case form, so a grid field in another case still finds its column.
struct Column
{
    QString name;
    QString type; // declared, upper case
};

QHash<QString, Column> Columns(const QSqlDatabase &db)
{
    QHash<QString, Column> out;
    for (const ColumnInfo &c : TableColumns(db, QStringLiteral("MainLog")))
        out.insert(c.name.toLower(), {c.name, c.declaration.toUpper()});
    return out;
}

// "VARCHAR(50)" gives 50; a type without a length, such as "TEXT", gives 0.
int TextSize(const QString &type)
{
    static const QRegularExpression re(QStringLiteral("CHAR\\s*\\((\\d+)\\)"));
    const QRegularExpressionMatch m = re.match(type);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

bool IsText(const QString &type)
{
    return type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT")) ||
           type.contains(QLatin1String("CLOB"));
}

QString Refused(const QString &caption, const QString &value)
{
    return QStringLiteral("The QSO was not saved: ") + caption + QStringLiteral(" cannot hold \"") +
           value + QStringLiteral("\".");
}

// A typed value in the form its field stores; nullopt when it cannot be.
std::optional<QVariant> Converted(const QString &type, const QString &text)
{
    // The tests below look for a part of the declared type and the first hit decides: "BIGINT" is
    // taken as INT, "DATETIME" as DATE.
    const QString t = text.trimmed();
    if (type.contains(QLatin1String("INT"))) {
        bool ok = false;
        // toLongLong takes the whole text or fails, so "291abc" and an empty text are both
        // refused.
        const qlonglong n = t.toLongLong(&ok);
        // A 16-bit column holds no number beyond 16 bits.
        if (ok && TypeOfDeclaration(type).kind == DeclaredType::Kind::SmallInteger)
            ok = n >= std::numeric_limits<qint16>::min() && n <= std::numeric_limits<qint16>::max();
        return ok ? std::optional<QVariant>(n) : std::nullopt;
    }
    if (type.contains(QLatin1String("DOUBLE")) || type.contains(QLatin1String("REAL")) ||
        type.contains(QLatin1String("FLOAT")) || type.contains(QLatin1String("NUMERIC"))) {
        bool ok = false;
        const double n = t.toDouble(&ok);
        // "nan" and "inf" read as numbers but no field holds them.
        return ok && std::isfinite(n) ? std::optional<QVariant>(n) : std::nullopt;
    }
    if (type.contains(QLatin1String("DATE"))) {
        QDateTime when = ParseMainLogDateTime(t);
        if (!when.isValid()) {
            const QDate d = ParseEntryDate(t);
            if (d.isValid())
                when = QDateTime(d, QTime(0, 0), Qt::UTC);
        }
        return when.isValid() ? std::optional<QVariant>(MainLogDateTimeText(when)) : std::nullopt;
    }
    if (type.contains(QLatin1String("BOOL"))) {
        const QString l = t.toLower();
        if (l == QLatin1String("true") || l == QLatin1String("1") || l == QLatin1String("-1") ||
            l == QLatin1String("y") || l == QLatin1String("yes"))
            return QVariant(true);
        if (l == QLatin1String("false") || l == QLatin1String("0") || l == QLatin1String("n") ||
            l == QLatin1String("no"))
            return QVariant(false);
        return std::nullopt;
    }
    // A type none of the tests knows is stored as typed, without the trimming the others get.
    return QVariant(text);
}

// "5" is 00:05, "1430" 14:30: the last four digits of the padded text.
QTime EditTime(const QString &text)
{
    // An empty text pads to "0000", and of a long one only the end counts: "11430" is read as
    // "1430".
    return ParseEntryTime(QStringLiteral("0000").append(text).right(4));
}

// The optionals tell a part whose row is not in the grid from one whose row the operator emptied.
struct Stamp
{
    std::optional<QString> date, time; // the rows' texts; nullopt without a row
};

// The stored value rebuilt from date and time rows. nullopt keeps the
// field; a null QVariant clears it; `problem` tells why it cannot be built.
std::optional<QVariant> Rebuilt(const Stamp &s, const QVariant &stored, bool end,
                                const QString &dateCaption, QString &problem)
{
    if (!s.date && !s.time)
        return std::nullopt;
    const QDateTime was = ParseMainLogDateTime(stored.toString());
    const bool had = end ? HasEndTime(stored) : was.isValid();
    // A part without a row comes from the stored stamp: with the date hidden, a new time "1500"
    // joins the stored day.
    const QString dateText = s.date ? s.date->trimmed() : (had ? EditDateText(stored) : QString());
    const QString timeText = s.time ? s.time->trimmed() : (had ? EditTimeText(stored) : QString());
    if (dateText.isEmpty()) {
        // An optional holding a null QVariant writes NULL, while nullopt writes nothing, so an end
        // that was never there is not touched. The start has no such way out and needs a date.
        if (end && timeText.isEmpty())
            return had ? std::optional<QVariant>(QVariant()) : std::nullopt;
        problem = dateCaption + QStringLiteral(" field must have a valid date.");
        return std::nullopt;
    }
    const QDate date = ParseEntryDate(dateText);
    if (!date.isValid()) {
        problem = Refused(dateCaption, dateText);
        return std::nullopt;
    }
    QTime time = EditTime(timeText);
    if (!time.isValid()) {
        problem = Refused(end ? QStringLiteral("Time End") : QStringLiteral("Time"), timeText);
        return std::nullopt;
    }
    // The rows show minutes: the stored seconds stay while the minute does.
    if (had && was.isValid() && time.hour() == was.time().hour() &&
        time.minute() == was.time().minute())
        time = time.addSecs(was.time().second());
    return QVariant(MainLogDateTimeText(QDateTime(date, time, Qt::UTC)));
}

} // namespace

QString NormalisedBand(const QString &band)
{
    // An M anywhere, as in "70CM", counts as a unit already given. Only the path that adds one
    // trims, so "20 " gives "20M" without a gap.
    const QString b = band.toUpper();
    if (!b.contains(QLatin1Char('M')) && LeadingNumber(b, {.sign = false}) > 0)
        return b.trimmed() + QLatin1Char('M');
    return b;
}

bool LogbookHasLogs(const QString &logbookPath)
{
    return SelectsAnyRow(logbookPath, QStringLiteral("SELECT 1 FROM LogList LIMIT 1"));
}

QsoSaveResult WriteContactEdits(const QString &logbookPath, qint64 id, const QsoEditRows &rows,
                                const QString &comment)
{
    QsoSaveResult r;
    DbConnection c(logbookPath);
    if (!c.isOpen()) {
        r.problem = QStringLiteral("The QSO was not saved: the logbook cannot be opened.");
        return r;
    }
    // The stored contact proves that the row still exists and later supplies the parts and fields
    // the grid does not show.
    const QVariantMap stored = ReadContact(logbookPath, id);
    if (stored.isEmpty()) {
        r.problem = QStringLiteral("The QSO was not saved: it is no longer in the logbook.");
        return r;
    }
    const QHash<QString, Column> columns = Columns(c.db());
    QList<std::pair<QString, QVariant>> set;
    QHash<QString, QVariant> now; // lower-case field -> value after the walk
    // A field the table lacks is skipped silently, so the fixed names below can be assigned
    // without asking first. `now` has to follow `set`, because the later steps read back what was
    // assigned.
    const auto assign = [&](const QString &field, const QVariant &v) {
        const QString key = field.toLower();
        if (!columns.contains(key))
            return;
        set.append({columns.value(key).name, v});
        now.insert(key, v);
    };
    Stamp start, end;
    for (const QsoEditRow &row : rows) {
        const QString text = row.value.toString();
        // Only the four computed columns are date and time parts: a column
        // the log style captions "Time Zone" is a field like any other.
        if (row.caption == QLatin1String("Time")) {
            start.time = text;
            continue;
        }
        if (row.caption == QLatin1String("Date")) {
            start.date = text;
            continue;
        }
        if (row.caption == QLatin1String("Time End")) {
            end.time = text;
            continue;
        }
        if (row.caption == QLatin1String("Date End")) {
            end.date = text;
            continue;
        }
        if (row.caption == QLatin1String("Photo"))
            continue;
        if (row.caption == QLatin1String("YL")) {
            const QString yl = text.trimmed().toUpper();
            assign(QStringLiteral("yl"), yl != QLatin1String("N") && yl != QLatin1String("NO"));
            continue;
        }
        const auto col = columns.constFind(row.field.toLower());
        if (row.field.isEmpty() || col == columns.constEnd())
            continue;
        if (IsText(col->type)) {
            // A null value leaves the column as it is, whereas an empty text is written and clears
            // it.
            if (row.value.isNull())
                continue;
            const int size = TextSize(col->type);
            assign(row.field, CutToLength(text, size));
            continue;
        }
        if (row.value.isNull())
            continue;
        // This has to come before Converted, to which "7.074.00" is no number at all.
        if (IsFrequencyField(row.field)) {
            // As the log window reads a typed frequency: in its display
            // style, in megahertz or kilohertz, or in 10 Hz units.
            const std::optional<RadioFrequency> f = ReadTypedFrequency(text);
            if (!f) {
                r.problem = Refused(row.caption, text);
                return r;
            }
            assign(row.field, qlonglong(*f));
            continue;
        }
        const std::optional<QVariant> v = Converted(col->type, text);
        if (!v) {
            r.problem = Refused(row.caption, text);
            return r;
        }
        assign(row.field, *v);
    }
    // Done after the walk, because the date and time rows may stand in any order in the grid.
    for (auto [stamp, field, caption] :
         {std::tuple{start, "time_start", "Date"}, std::tuple{end, "time_end", "Date End"}}) {
        const std::optional<QVariant> v = Rebuilt(stamp, stored.value(QLatin1String(field)),
                                                  QLatin1String(field) == QLatin1String("time_end"),
                                                  QLatin1String(caption), r.problem);
        // Rebuilt returns nullopt both for "keep the field" and for a failure; only the problem
        // text tells them apart.
        if (!r.problem.isEmpty())
            return r;
        if (v)
            assign(QLatin1String(field), *v);
    }
    // Assigned after the walk, so the comment passed in wins over a grid row on the same field.
    assign(QStringLiteral("comment"), comment);
    // What the field will hold after the write: the value assigned above, else the stored one.
    const auto current = [&](const char *field) {
        const QString key = QLatin1String(field);
        return now.contains(key) ? now.value(key) : stored.value(key);
    };
    for (const char *qsl : {"qsl_received", "qsl_sent"}) {
        const QVariant v = current(qsl);
        assign(QLatin1String(qsl), v.isNull() ? QString() : v.toString().toUpper());
    }
    // A null band stays null; normalising it would store an empty text instead.
    if (const QVariant band = current("band"); !band.isNull())
        assign(QStringLiteral("band"), NormalisedBand(band.toString()));

    // Every value has been checked by now, so the returns above have nothing to roll back.
    QSqlDatabase db = c.db();
    if (!db.transaction()) {
        r.problem = QStringLiteral("The QSO was not saved: ") + db.lastError().text();
        return r;
    }
    // One statement: a field named twice takes its last value.
    QHash<QString, QVariant> last;
    // The hash has no order of its own; this list keeps the placeholders and the bound values in
    // step. A band typed as "20" is in `set` twice, as "20" and "20M", and only "20M" reaches the
    // statement.
    QStringList order;
    for (const auto &[name, v] : set) {
        if (!last.contains(name))
            order << name;
        last.insert(name, v);
    }
    QStringList parts;
    for (const QString &name : order)
        parts << QLatin1Char('"') + name + QStringLiteral("\" = ?");
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE MainLog SET ") + parts.join(QStringLiteral(", ")) +
              QStringLiteral(" WHERE id = ?"));
    for (const QString &name : order)
        q.addBindValue(last.value(name));
    q.addBindValue(id);
    // Exactly one row must change. None means that the contact went between the read above and
    // this write; the statement then has no error text, which selects the fixed message.
    if (!q.exec() || q.numRowsAffected() != 1) {
        const QString why = q.lastError().text();
        db.rollback();
        r.problem =
            QStringLiteral("The QSO was not saved: ") +
            (why.trimmed().isEmpty() ? QStringLiteral("it is no longer in the logbook.") : why);
        return r;
    }
    if (!db.commit()) {
        r.problem = QStringLiteral("The QSO was not saved: ") + db.lastError().text();
        db.rollback();
        return r;
    }
    r.written = true;
    return r;
}

} // namespace velorin
