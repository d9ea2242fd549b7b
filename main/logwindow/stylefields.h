#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace velorin {

// One column of the grid as the arrangement and the style editor read it.
struct GridColumnInfo
{
    QString caption;
    QString field; // the MainLog field; empty for the computed columns
    bool visible = true;
    int order = 0; // display position
};

// The style field name F of a grid column ("Date_Start" for "Date").
QString StyleFieldOf(const GridColumnInfo &column);

// One row of a style's field table: a log grid column and what the style
// keeps of its field.
struct StyleFieldRow
{
    QString caption;         // the grid column's caption, "Comment" for the comment row
    bool grid = false;       // shown in the grid (comment row: GridCommentShow)
    QString defaultText;     // the value a new contact starts with
    bool edit = false;       // entry box shown (F + "Show")
    std::optional<int> line; // entry line (F + "Line"); none: the built-in place
    bool dupe = false;       // compared by the duplicate check (F + "Dupe")
    bool score = false;      // shown only, never stored
    int order = 0;           // the column's display position
    int index = 0;           // the column's index in the grid
    QString field;           // the style field F; empty for a column without one
};

// The grid index (and display position) of the comment row.
constexpr int kCommentRowIndex = 100;

// The line a style keeps for a field; none (NULL, no number) is the field's
// built-in place, which is not line 0.
std::optional<int> StyleLine(const QVariant &stored);

// A style column's default value as the editor shows it: Export_Flag and YL
// as "Yes" or "No", others as stored.
QString ShownDefault(const QString &field, const QVariant &stored);

// The field rows of a style row (column names in lower case) over the log
// grid's columns: one per column but the grid's own date-time ones, in
// column order, then the comment row. With the grid's mode column,
// `styleMode` gets the style's default mode ("" when none).
QList<StyleFieldRow> ReadStyleFields(const QList<GridColumnInfo> &columns,
                                     const QVariantMap &styleRow, QString *styleMode = nullptr);

} // namespace velorin
