/*
 * Works out which stored contacts count as duplicates of the one being entered. StyleDupeColumns
 * reads the flagged columns from the style's row in LogConfig, and BuildDupeConditions turns such
 * a list into query conditions with the values of the entry boxes. Column names pass between the
 * two in lower case, and a name that BuildDupeConditions does not know adds no condition.
 */
#include "main/logwindow/grid/dupecriteria.h"

#include "main/logbook/dbconnection.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace velorin {

QList<QueryCondition> BuildDupeConditions(const QStringList &dupeColumns, const DupeSources &s)
{
    // The columns that take part, in the order the criteria are written.
    static const QStringList mustHold{
        "state",   "county",     "country",    "continent",    "iota",       "dxcc",   "cqzone",
        "ituzone", "wpx_prefix", "contest_id", "arrl_section", "gridsquare", "ten_ten"};
    QList<QueryCondition> out;
    using Op = QueryCondition::Op;
    // The logbook's texts compare without letter case: an imported "k1abc"
    // on "20m" is the same contact as K1ABC on 20M.
    const Op same = Op::EqualIgnoringCase;
    for (const QString &raw : dupeColumns) {
        const QString column = raw.toLower();
        const QString text = s.box ? s.box(column).trimmed() : QString();
        // The call gives a condition even when its box is empty, unlike the columns of `mustHold`,
        // which drop out when they have no text.
        if (column == QLatin1String("call")) {
            out.append({QStringLiteral("call"), same, {text}});
        } else if (column == QLatin1String("mode")) {
            // The three voice modes count as one: "usb" in the box also matches contacts stored as
            // LSB or SSB. Another mode, such as CW, matches only itself.
            const QString mode = (text.isEmpty() ? s.radioMode : text).toUpper();
            if (mode == QLatin1String("USB") || mode == QLatin1String("LSB") ||
                mode == QLatin1String("SSB"))
                out.append({QStringLiteral("mode"), Op::OneOfIgnoringCase, {"USB", "LSB", "SSB"}});
            else
                out.append({QStringLiteral("mode"), same, {mode}});
        } else if (column == QLatin1String("band")) {
            // With an empty box and no split frequency the condition is written with "UNK"; it is
            // not left out.
            out.append(
                {QStringLiteral("band"), same, {(text.isEmpty() ? s.radioBand : text).toUpper()}});
        } else if (mustHold.contains(column) && !text.isEmpty()) {
            if (column == QLatin1String("dxcc")) {
                // Only the leading digits count: "291 W" gives 291. Text that starts with no
                // digit, or a number too large for 32 bits, gives 0, and the condition then asks
                // for 0.
                bool ok = false;
                qint32 n = 0;
                qsizetype i = 0;
                // 0 to 9 only: a digit of another script would make the whole
                // number unreadable.
                while (i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9')
                    ++i;
                n = text.left(i).toInt(&ok);
                out.append({column, Op::Equal, {ok ? n : 0}});
            } else {
                out.append({column, same, {text}});
            }
        }
    }
    return out;
}

QStringList StyleDupeColumns(const QString &logbookPath, const QString &styleName)
{
    QStringList out;
    ReadFirstRow(logbookPath,
                 QStringLiteral("SELECT * FROM LogConfig WHERE style_name = ? COLLATE NOCASE"),
                 {styleName}, [&](const QSqlQuery &q) {
                     // The flags are found by their ending, so a new one needs no change here: a
                     // true "callDupe" yields "call". A null flag counts as not set, and an
                     // unknown style leaves the list empty.
                     const QSqlRecord r = q.record();
                     for (int i = 0; i < r.count(); ++i) {
                         const QString name = r.fieldName(i);
                         if (name.endsWith(QLatin1String("Dupe"), Qt::CaseInsensitive) &&
                             r.value(i).toBool())
                             out << name.chopped(4).toLower();
                     }
                 });
    return out;
}

} // namespace velorin
