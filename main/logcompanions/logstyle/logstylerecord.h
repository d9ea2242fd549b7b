#pragma once

#include "main/logwindow/stylefields.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace velorin {

class NamedLayoutStore;

// The built-in style and the name of a style not yet saved under its own.
inline const QString kAllFieldsStyle = QStringLiteral("All Fields");
inline const QString kNewStyle = QStringLiteral("New Style");

// "All Fields" in any letter case, as the logbook compares names.
bool IsAllFieldsStyle(const QString &name);

// The field table of a style row (column names in lower case) over the log
// grid's columns: one row per column but the combined date-time ones, then
// the comment row; the first fifty rows in display order.
QList<StyleFieldRow> BuildStyleTable(const QList<GridColumnInfo> &columns, const QVariantMap &row);

// The editor's look settings of a style.
struct StyleLookSettings
{
    qint32 editColor = 0;
    std::optional<bool> labelAbove; // unset: the log window keeps its own
    bool imageView = false, flagView = false, audioView = false;
    qint32 gridFore = 0, gridBack = 0xFFFFFF, gridOdd = 0xFFFFFF;
};

// The look a row gives; an empty edit colour is `currentEditColor`.
StyleLookSettings ReadStyleLookSettings(const QVariantMap &row, qint32 currentEditColor);

// The field table's cell rules: whether the operator may change a column
// (2 Default .. 6 Score) of a row with this caption.
bool StyleCellEditable(const QString &caption, int column);

// Style names the Save Log Style As dialog accepts: letters A-Z in either
// case, digits and blanks. Empty when the name is fine, else the message.
QString StyleNameProblem(const QString &name);

// The values of the style's columns as stored: Export_Flag and YL as 1 or 0
// ("yes" in any case), an empty comment as one blank (ShownDefault reads
// them back).
QVariant StoredDefault(const QString &field, const QString &text);

// --- The style rows of LogConfig. Every write runs in one transaction and
// either stores all of it or nothing; `error` says why not. ---

// The row of a style, exactly or, when none matches so, without regard to case.
std::optional<QVariantMap> FindStyleRow(const QString &logbookPath, const QString &name);
// Adds a row named `name` when there is none.
bool EnsureStyleRow(const QString &logbookPath, const QString &name, QString *error);
// A fresh "New Style" row copied from "All Fields" (an older one replaced).
bool StartNewStyleRow(const QString &logbookPath, QString *error);
// Writes the field table and the look into the row of `name`; columns the
// table lacks and values a column cannot take are left as they were.
bool WriteStyleRow(const QString &logbookPath, const QString &name,
                   const QList<StyleFieldRow> &table, const StyleLookSettings &look,
                   QString *error);
// Removes the style's row and moves every log that used it to "All Fields".
bool DeleteStyleRow(const QString &logbookPath, const QString &name, QString *error);
// Removes every row named exactly "New Style".
bool DropNewStyleRows(const QString &logbookPath, QString *error);

} // namespace velorin
