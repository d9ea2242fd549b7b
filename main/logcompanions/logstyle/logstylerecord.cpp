/*
 * Reads, builds and writes the rows of the LogConfig table that hold log styles, one row per style
 * name. Writers open a StyleTransaction on the logbook path, resolve the operator's spelling to
 * the stored one where they need it, queue their statements and end with finish(), which commits
 * or rolls back and hands out the error text. A save passes each value through StoredDefault,
 * Fitted and MeansEmpty before it may enter the UPDATE. The reading side turns a row map with
 * lower-case keys into table rows and look settings.
 */
#include "main/logcompanions/logstyle/logstylerecord.h"

#include "main/canvas/canvasattributes.h"
#include "main/logbook/dbconnection.h"
#include "main/logwindow/grid/logstyles.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <limits>

namespace velorin {

namespace {

const QString kComment = QStringLiteral("Comment");

bool Same(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Only "yes" in any case counts: "y", "true" or "1" read as no.
bool IsYes(const QString &text)
{
    return text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

// The columns of LogConfig: lower-case name -> (name, declared type).
QHash<QString, std::pair<QString, QString>> StyleColumns(QSqlDatabase db)
{
    // Keys are lower-cased because callers build column names in mixed case, while the pair keeps
    // the declared spelling for the SQL. Types are upper-cased because the type tests below are
    // case-sensitive. The hash stays empty when the query fails.
    QHash<QString, std::pair<QString, QString>> out;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA table_info(LogConfig)")))
        while (q.next())
            out.insert(q.value(1).toString().toLower(),
                       {q.value(1).toString(), q.value(2).toString().toUpper()});
    return out;
}

bool IsNumericType(const QString &type)
{
    // The text names are tested first because a type can hold both kinds: LONGTEXT contains LONG,
    // yet must count as text.
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT")) ||
        type.contains(QLatin1String("CLOB")) || type.contains(QLatin1String("DATE")))
        return false;
    static const QStringList numeric{"INT",  "BOOL",    "REAL", "FLOA",
                                     "DOUB", "NUMERIC", "BYTE", "LONG"};
    // Substring match, so INT also covers INTEGER and SMALLINT, and FLOA covers FLOAT.
    return std::any_of(numeric.cbegin(), numeric.cend(),
                       [&type](const QString &n) { return type.contains(n); });
}

// A number as a whole-number column holds it: rounded half to even, and
// nothing beyond the range of the column's type.
std::optional<QVariant> WholeNumber(double n, const QString &type)
{
    // A flag takes no range check: 0 gives 0 and any other number, 0.2 or -3 included, gives 1.
    if (type.contains(QLatin1String("BOOL")))
        return QVariant(qint64(n != 0 ? 1 : 0));
    double least = std::numeric_limits<qint32>::min(), most = std::numeric_limits<qint32>::max();
    if (type.contains(QLatin1String("TINYINT")) || type.contains(QLatin1String("BYTE")))
        least = 0, most = 255;
    else if (type.contains(QLatin1String("SMALLINT")))
        least = std::numeric_limits<qint16>::min(), most = std::numeric_limits<qint16>::max();
    // Rounding comes before the range check, so 255.4 fits a TINYINT as 255 while 255.5 rounds to
    // 256 and is refused. Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    const double whole = std::nearbyint(n);
    if (whole < least || whole > most)
        return std::nullopt;
    return QVariant(qint64(whole));
}

// A value the column can take, or nothing when it would reject it.
std::optional<QVariant> Fitted(const QVariant &value, const QString &type)
{
    // Two kinds of nothing are told apart here: a null QVariant inside the optional means "store
    // NULL", while an empty optional means "do not store this at all".
    if (value.isNull())
        return value;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text.isEmpty())
            return QVariant();
        // Only text is checked against the column type; values that arrive as numbers are returned
        // unchanged at the end. With an INTEGER column "12.6" becomes 13 and "abc" is refused,
        // while a VARCHAR column takes both as typed.
        if (IsNumericType(type)) {
            bool ok = false;
            const double n = text.trimmed().toDouble(&ok);
            // "nan" and "inf" read as numbers but no column holds them.
            if (!ok || !std::isfinite(n))
                return std::nullopt;
            if (type.contains(QLatin1String("INT")) || type.contains(QLatin1String("BOOL")))
                return WholeNumber(n, type);
            return QVariant(n);
        }
    }
    return value;
}

// One transaction on the logbook: the first failure ends the work and
// rolls it all back.
class StyleTransaction
{
public:
    // Opens the connection and begins the transaction at once. Callers test ok() before they rely
    // on a read, and must end with finish() on every path, since only that commits, rolls back and
    // reports.
    explicit StyleTransaction(const QString &path) : m_conn(path)
    {
        m_ok = m_conn.isOpen() && m_conn.db().transaction();
        if (!m_ok)
            m_error = m_conn.isOpen() ? m_conn.db().lastError().text() : m_conn.errorText();
    }

    QSqlDatabase db() const { return m_conn.db(); }
    bool ok() const { return m_ok; }

    bool exec(const QString &sql, const QVariantList &binds = {})
    {
        // After a failure later statements do nothing, so callers can chain exec() calls without
        // testing each one, and the error kept is that of the statement that failed.
        if (!m_ok)
            return false;
        QSqlQuery q(db());
        q.prepare(sql);
        for (const QVariant &v : binds)
            q.addBindValue(v);
        if (!q.exec())
            fail(q.lastError().text());
        return m_ok;
    }

    void fail(const QString &why)
    {
        m_ok = false;
        m_error = why;
    }

    bool finish(QString *error)
    {
        // A failed commit goes through fail() too, so it ends in the same rollback and error
        // report as a failed statement. `error` may be null and is written only on failure.
        if (m_ok && !db().commit())
            fail(db().lastError().text());
        if (!m_ok) {
            if (m_conn.isOpen())
                db().rollback();
            if (error)
                *error = m_error;
        }
        return m_ok;
    }

private:
    DbConnection m_conn;
    bool m_ok = false;
    QString m_error;
};

// The stored spelling of a style's name: exact first, else any case.
std::optional<QString> StoredName(QSqlDatabase db, const QString &name)
{
    QSqlQuery q(db);
    // Two passes let "Contest" and "contest" exist side by side: asking for "contest" gets that
    // very row, and "CONTEST" falls through to the NOCASE pass. A query that fails counts as no
    // match.
    for (const char *collate : {"BINARY", "NOCASE"}) {
        q.prepare(QStringLiteral("SELECT style_name FROM LogConfig WHERE style_name = ? COLLATE ") +
                  QLatin1String(collate) + QStringLiteral(" LIMIT 1"));
        q.addBindValue(name);
        if (q.exec() && q.next())
            return q.value(0).toString();
    }
    return std::nullopt;
}

// Whether `value` means what an empty (NULL) cell of `column` means to the
// log window: an unset flag, no line, no text, the built-in colours.
bool MeansEmpty(const QString &column, const QString &type, const QVariant &value)
{
    if (value.isNull())
        return true;
    // Blank text counts as empty, so the single space StoredDefault gives for an empty comment
    // leaves a NULL cell NULL.
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed().isEmpty();
    // The colours are compared with a default-constructed StyleLook, so a change of its defaults
    // also changes which colours are left as NULL.
    const StyleLook plain;
    const QString c = column.toLower();
    // A label place is written only once the operator chose one: either is
    // a choice, "to the left" as much as "above".
    if (c == QLatin1String("labelabove"))
        return false;
    const qint64 n = value.toLongLong();
    if (c == QLatin1String("editcolor"))
        return n == plain.editColor;
    if (c == QLatin1String("gridfore"))
        return n == plain.gridFore;
    if (c == QLatin1String("gridback"))
        return n == plain.gridBack;
    if (c == QLatin1String("gridodd"))
        return n == plain.gridOdd;
    // Flags, the Export? default among them, are off when empty.
    return n == 0 && (type.contains(QLatin1String("BOOL")) || c == QLatin1String("export_flag"));
}

} // namespace

bool IsAllFieldsStyle(const QString &name)
{
    return name.compare(kAllFieldsStyle, Qt::CaseInsensitive) == 0;
}

QVariant StoredDefault(const QString &field, const QString &text)
{
    // These two fields are stored as 1 or 0, not as the text shown in the table.
    if (Same(field, "Export_Flag") || Same(field, "YL"))
        return IsYes(text) ? 1 : 0;
    if (field == kComment && text.isEmpty())
        return QStringLiteral(" ");
    return text;
}

QList<StyleFieldRow> BuildStyleTable(const QList<GridColumnInfo> &columns, const QVariantMap &row)
{
    QList<StyleFieldRow> table = ReadStyleFields(columns, row);
    // Only the first 50 rows are ordered; of 60, rows 50 to 59 stay where ReadStyleFields put
    // them. The bound is cut to the table size, as a shorter table would otherwise be sorted past
    // its end. The stable sort keeps rows of equal order in their former sequence.
    const auto sorted = table.begin() + std::min<qsizetype>(50, table.size());
    std::stable_sort(table.begin(), sorted, [](const StyleFieldRow &a, const StyleFieldRow &b) {
        return a.order < b.order;
    });
    return table;
}

StyleLookSettings ReadStyleLookSettings(const QVariantMap &row, qint32 currentEditColor)
{
    // The row map is keyed by lower-case column names, so both helpers lower the name before the
    // lookup.
    const auto number = [&row](const char *column, qint32 fallback) {
        return canvas::StoredColourNumber(row.value(QLatin1String(column).toString().toLower()),
                                          fallback);
    };
    const auto flag = [&row](const char *column) {
        const QVariant v = row.value(QLatin1String(column).toString().toLower());
        return !v.isNull() && v.toBool();
    };
    StyleLookSettings s;
    s.editColor = number("EditColor", 0);
    // A stored 0 is treated like no colour at all, and the colour now in use takes its place.
    if (s.editColor == 0)
        s.editColor = currentEditColor;
    // labelAbove stays unset when the cell is NULL, so a later save can tell "never chosen" from
    // "to the left".
    const QVariant above = row.value(QStringLiteral("labelabove"));
    if (!above.isNull() && above.isValid())
        s.labelAbove = above.toBool();
    s.imageView = flag("ImageView");
    s.flagView = flag("FlagView");
    s.audioView = flag("AudioView");
    s.gridFore = number("GridFore", 0);
    s.gridBack = number("GridBack", 0xFFFFFF);
    s.gridOdd = number("GridOdd", 0xFFFFFF);
    return s;
}

// Decides by the caption shown, not the database field, and compares it exactly, so renaming a
// caption means changing these sets as well. Columns other than 2 to 6 are always editable.
bool StyleCellEditable(const QString &caption, int column)
{
    static const QSet<QString> defaults{"Event",          "QSL-S",
                                        "QSL-R",          "Amplifier",
                                        "QSL Sent Via",   "QSL Received Via",
                                        "QSL Sent Type",  "QSL Received Type",
                                        "QSL Note",       "Serial Sent",
                                        "Serial Rcvd",    "Contest ID",
                                        "Receiver",       "Transmitter",
                                        "TX Pwr",         "TX Antenna",
                                        "RX Antenna",     "Heading",
                                        "Mode",           "Source",
                                        "Comment",        "Export?",
                                        "My Call",        "Prop Mode",
                                        "Satellite Name", "Satellite Mode"};
    static const QSet<QString> dxcc{"DXCC Mixed", "DXCC Band", "DXCC Mode"};
    static const QSet<QString> dupes{"State",        "Call",        "County",     "Band",
                                     "CQ Zone",      "WPX Pfx",     "Country",    "ITU Zone",
                                     "ARRL Section", "Mode",        "Contest ID", "Continent",
                                     "DXCC Num",     "Grid Square", "Ten Ten",    "IOTA"};
    // Differs from the dupes set in one entry each way: "TX Pwr" is here and not there, "Ten Ten"
    // is there and not here.
    static const QSet<QString> scores{"State",        "Call",      "County",     "Band",
                                      "CQ Zone",      "WPX Pfx",   "Country",    "ITU Zone",
                                      "ARRL Section", "Mode",      "Contest ID", "TX Pwr",
                                      "IOTA",         "Continent", "DXCC Num",   "Grid Square"};
    switch (column) {
    case 2:
        return defaults.contains(caption);
    case 3:
        return !dxcc.contains(caption);
    case 4:
        return !dxcc.contains(caption) && caption != QLatin1String("Photo") &&
               caption != QLatin1String("Comment");
    case 5:
        return dupes.contains(caption);
    case 6:
        return scores.contains(caption);
    default:
        return true;
    }
}

// An empty result means the name is acceptable. Only ASCII letters, digits and the space pass:
// "Contest 2" is accepted, while "20m/CW" and names with accented letters get the punctuation
// message.
QString StyleNameProblem(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("Please enter a new style name.");
    // Each character as typed: lower-casing turns signs such as the Kelvin
    // sign into plain letters.
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool fine = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                          (u >= u'0' && u <= u'9') || u == u' ';
        if (!fine)
            return QStringLiteral("Style name must not contain punctuation marks.");
    }
    return {};
}

std::optional<QVariantMap> FindStyleRow(const QString &logbookPath, const QString &name)
{
    // The inner block closes this connection before LogStyleRow is called with the path. The name
    // passed on is the stored spelling, not the one asked for.
    std::optional<QString> stored;
    {
        DbConnection conn(logbookPath);
        if (conn.isOpen())
            stored = StoredName(conn.db(), name);
    }
    return stored ? LogStyleRow(logbookPath, *stored) : std::nullopt;
}

bool EnsureStyleRow(const QString &logbookPath, const QString &name, QString *error)
{
    StyleTransaction t(logbookPath);
    // A row in any letter case is enough: with "Contest" stored, asking for "contest" inserts
    // nothing and still succeeds.
    if (t.ok() && !StoredName(t.db(), name))
        t.exec(QStringLiteral("INSERT INTO LogConfig (style_name) VALUES (?)"), {name});
    return t.finish(error);
}

bool StartNewStyleRow(const QString &logbookPath, QString *error)
{
    StyleTransaction t(logbookPath);
    const std::optional<QString> from = t.ok() ? StoredName(t.db(), kAllFieldsStyle) : std::nullopt;
    if (t.ok() && !from)
        t.fail(QStringLiteral("the style 'All Fields' is missing"));
    // Leaves before `from` is read, which holds a value only while the transaction is good;
    // finish() rolls back and passes the reason on.
    if (!t.ok())
        return t.finish(error);
    // Both lists are filled in one pass, so column and source stay paired whatever order the hash
    // yields. Each column copies itself except style_name, whose source is a placeholder for the
    // new name.
    QStringList names, values;
    for (const auto &[name, type] : StyleColumns(t.db())) {
        names << QuoteIdentifier(name);
        values << (name.compare(QLatin1String("style_name"), Qt::CaseInsensitive) == 0
                       ? QStringLiteral("?")
                       : QuoteIdentifier(name));
    }
    // A row left from an earlier new style is removed first, so that only one exists. If the copy
    // then fails, the rollback brings the old row back.
    t.exec(QStringLiteral("DELETE FROM LogConfig WHERE style_name = ? COLLATE BINARY"),
           {kNewStyle});
    // The placeholder in the SELECT list comes before the one in WHERE, hence the new name is
    // bound first and the source name second.
    t.exec(QStringLiteral("INSERT INTO LogConfig (%1) SELECT %2 FROM LogConfig "
                          "WHERE style_name = ?")
               .arg(names.join(QLatin1Char(',')), values.join(QLatin1Char(','))),
           {kNewStyle, *from});
    return t.finish(error);
}

bool WriteStyleRow(const QString &logbookPath, const QString &name,
                   const QList<StyleFieldRow> &table, const StyleLookSettings &look, QString *error)
{
    StyleTransaction t(logbookPath);
    const std::optional<QString> stored = t.ok() ? StoredName(t.db(), name) : std::nullopt;
    if (t.ok() && !stored)
        t.fail(QStringLiteral("the style ") + name + QStringLiteral(" has no row"));
    if (!t.ok())
        return t.finish(error);
    const auto columns = StyleColumns(t.db());
    // Read inside the same transaction as the UPDATE; it shows which cells are NULL now.
    const std::optional<QVariantMap> before = LogStyleRow(t.db(), *stored);
    // Column -> value, the last write of a column winning, in write order.
    QStringList order;
    QHash<QString, QVariant> values;
    // Queues one column for the UPDATE. Columns this logbook's table lacks and values the column
    // cannot hold are skipped, and the rest of the style is still saved.
    const auto put = [&](const QString &column, const QVariant &value) {
        const auto it = columns.constFind(column.toLower());
        if (it == columns.cend())
            return;
        const std::optional<QVariant> fitted = Fitted(value, it->second);
        if (!fitted)
            return;
        // An empty cell stays empty while the value means the same: the log
        // window reads empty as "built-in" (lines, label place).
        const QVariant was = before ? before->value(column.toLower()) : QVariant();
        // With ImageView NULL in a BOOL column, a cleared box leaves it out of the UPDATE; if the
        // cell held 1, 0 is written. An earlier queued write of the same column is withdrawn too,
        // or it would win over this later one.
        if (before && was.isNull() && MeansEmpty(column, it->second, *fitted)) {
            values.remove(it->first);
            order.removeOne(it->first);
            return;
        }
        if (!values.contains(it->first))
            order << it->first;
        values.insert(it->first, *fitted);
    };
    for (const StyleFieldRow &r : table) {
        if (r.field.isEmpty())
            continue;
        put(r.field, StoredDefault(r.field, r.defaultText));
        put(r.field + QStringLiteral("Dupe"), r.dupe ? 1 : 0);
        // A field with no line keeps its built-in place: NULL stays NULL.
        put(r.field + QStringLiteral("Line"),
            r.line ? QVariant(std::clamp(*r.line, 0, 255)) : QVariant());
        put(r.field + QStringLiteral("Show"), r.edit ? 1 : 0);
        // The comment row's grid flag is kept in the style row itself; for other rows the grid
        // flag is not written here.
        if (r.index == kCommentRowIndex && r.field == kComment) {
            put(QStringLiteral("GridCommentShow"), r.grid ? 1 : 0);
            put(kComment, StoredDefault(kComment, r.defaultText));
            put(QStringLiteral("CommentShow"), r.edit ? 1 : 0);
        }
    }
    put(QStringLiteral("EditColor"), look.editColor);
    put(QStringLiteral("LabelAbove"),
        look.labelAbove ? QVariant(*look.labelAbove ? 1 : 0) : QVariant());
    put(QStringLiteral("ImageView"), look.imageView ? 1 : 0);
    put(QStringLiteral("FlagView"), look.flagView ? 1 : 0);
    put(QStringLiteral("AudioView"), look.audioView ? 1 : 0);
    put(QStringLiteral("GridFore"), look.gridFore);
    put(QStringLiteral("GridOdd"), look.gridOdd);
    put(QStringLiteral("GridBack"), look.gridBack);
    // The hash has no order of its own, so `order` drives both lists and keeps each placeholder
    // matched to its value. The style name is bound last, for the WHERE clause.
    QStringList sets;
    QVariantList binds;
    for (const QString &c : std::as_const(order)) {
        sets << QuoteIdentifier(c) + QStringLiteral(" = ?");
        binds << values.value(c);
    }
    binds << *stored;
    // With nothing to change the UPDATE is left out, as an empty SET list is not valid SQL; the
    // save still succeeds.
    if (!sets.isEmpty())
        t.exec(QStringLiteral("UPDATE LogConfig SET ") + sets.join(QStringLiteral(", ")) +
                   QStringLiteral(" WHERE style_name = ?"),
               binds);
    return t.finish(error);
}

bool DeleteStyleRow(const QString &logbookPath, const QString &name, QString *error)
{
    // Checked before the logbook is opened: StartNewStyleRow copies this row, and deleted styles
    // fall back to it.
    if (IsAllFieldsStyle(name)) {
        if (error)
            *error = QStringLiteral("'All Fields' style cannot be deleted.");
        return false;
    }
    StyleTransaction t(logbookPath);
    t.exec(QStringLiteral("DELETE FROM LogConfig WHERE style_name = ? COLLATE NOCASE"), {name});
    // Logs that used the style move to "All Fields" in the same transaction, so a failure here
    // also undoes the delete.
    t.exec(QStringLiteral("UPDATE LogList SET log_style = ? WHERE log_style = ? COLLATE NOCASE"),
           {kAllFieldsStyle, name});
    return t.finish(error);
}

// Removes only the exact spelling of kNewStyle, leaving a style whose name differs in letter case.
// Finding no such row is a success.
bool DropNewStyleRows(const QString &logbookPath, QString *error)
{
    StyleTransaction t(logbookPath);
    t.exec(QStringLiteral("DELETE FROM LogConfig WHERE style_name = ? COLLATE BINARY"),
           {kNewStyle});
    return t.finish(error);
}

} // namespace velorin
