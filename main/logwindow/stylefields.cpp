/*
 * Joins the grid's columns with a log style's row into one table of field settings. For each
 * column StyleFieldOf finds the style's name of the field, and that name with Line, Dupe or Show
 * added leads to its settings, which StyleLine and ShownDefault convert. A Comment row closes the
 * table.
 */
#include "main/logwindow/stylefields.h"

#include <QHash>
#include <cmath>

namespace velorin {

QString StyleFieldOf(const GridColumnInfo &c)
{
    static const QHash<QString, QString> computed{{"Date", "Date_Start"},
                                                  {"Time", "Time_Start"},
                                                  {"Date End", "Date_End"},
                                                  {"Time End", "Time_End"}};
    const auto it = computed.constFind(c.caption);
    return it != computed.cend() ? *it : c.field;
}

std::optional<int> StyleLine(const QVariant &stored)
{
    // A line stored with a fraction is the whole line it rounds to (halves
    // to even), as the 16-bit line takes it; beyond that range it is none.
    if (stored.typeId() == QMetaType::Double || stored.typeId() == QMetaType::Float) {
        // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. The range is checked before
        // the cast, since converting a NaN or an oversized double to int is undefined.
        const double line = std::nearbyint(stored.toDouble());
        if (!std::isfinite(line) || line < -32768 || line > 32767)
            return std::nullopt;
        return int(line);
    }
    bool ok = false;
    // Null leaves ok false and so gives no line. The text " 3 " gives 3, while "2.5" gives none
    // because toInt refuses a fraction.
    const int n = stored.isNull() ? 0 : stored.toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

QString ShownDefault(const QString &field, const QVariant &stored)
{
    if (field.compare(QLatin1String("Export_Flag"), Qt::CaseInsensitive) == 0 ||
        field.compare(QLatin1String("YL"), Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const double n = stored.toString().toDouble(&ok);
        // A bool is read directly, as its text "true" would not parse as a number. Otherwise "-1"
        // shows Yes, and null, "0" or unreadable text shows No.
        const bool on =
            stored.typeId() == QMetaType::Bool ? stored.toBool() : !stored.isNull() && ok && n != 0;
        return on ? QStringLiteral("Yes") : QStringLiteral("No");
    }
    return stored.isNull() ? QString() : stored.toString();
}

QList<StyleFieldRow> ReadStyleFields(const QList<GridColumnInfo> &columns,
                                     const QVariantMap &styleRow, QString *styleMode)
{
    const auto cell = [&styleRow](const QString &column) {
        // The row's keys must be lower case. A missing column yields an invalid QVariant, which
        // counts as null: no line, flags off, empty default.
        return styleRow.value(column.toLower());
    };
    const auto flag = [&cell](const QString &column) {
        const QVariant v = cell(column);
        return !v.isNull() && v.toBool();
    };
    QList<StyleFieldRow> table;
    for (int i = 0; i < columns.size(); ++i) {
        const GridColumnInfo &c = columns.at(i);
        // Skipped columns still advance i, so a row's index is its position in `columns`, not in
        // the returned table.
        if (c.caption == QLatin1String("date_time") || c.caption == QLatin1String("date_time_end"))
            continue;
        StyleFieldRow r;
        r.caption = c.caption;
        r.grid = c.visible;
        r.order = c.order;
        r.index = i;
        r.field = StyleFieldOf(c);
        if (!r.field.isEmpty()) {
            r.line = StyleLine(cell(r.field + QStringLiteral("Line")));
            r.dupe = flag(r.field + QStringLiteral("Dupe"));
            r.edit = flag(r.field + QStringLiteral("Show"));
            r.defaultText = ShownDefault(r.field, cell(r.field));
            // Without a field named exactly "mode" the caller's string keeps its earlier value.
            if (r.field == QLatin1String("mode") && styleMode)
                *styleMode = cell(QStringLiteral("mode")).toString();
        }
        table.append(r);
    }
    // Added even when `columns` is empty. Its grid visibility comes from the style row instead of
    // a grid column, and kCommentRowIndex stands in for both order and index.
    StyleFieldRow comment;
    comment.caption = QStringLiteral("Comment");
    comment.grid = flag(QStringLiteral("GridCommentShow"));
    comment.defaultText = cell(QStringLiteral("Comment")).toString();
    comment.edit = flag(QStringLiteral("CommentShow"));
    comment.line = StyleLine(cell(QStringLiteral("CommentLine")));
    comment.order = kCommentRowIndex;
    comment.index = kCommentRowIndex;
    comment.field = QStringLiteral("Comment");
    table.append(comment);
    return table;
}

} // namespace velorin
