#pragma once

#include "main/logwindow/stylefields.h"

#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>

namespace velorin {

// How an entry field is placed.
enum class EntryPlacement { Text, Combo, Check, Comment };

// One caption of the entry area: its box and label, how it is placed, the
// number of capital X of its width sample and the line it takes when the
// style gives it none.
struct EntryFieldDef
{
    QString caption;
    QString box;
    QString label;
    EntryPlacement kind = EntryPlacement::Text;
    int sampleLength = 0;
    int defaultLine = 0;
};

// Every caption the arrangement places, in the built-in style's order.
const QList<EntryFieldDef> &EntryFields();
// The field of a caption (exact); nullptr for a caption the entry area lacks.
const EntryFieldDef *EntryFieldFor(const QString &caption);
// The X count of a caption's width sample ("QSL Sent Via" included); 0 when unknown.
int FieldSampleLength(const QString &caption);
// The label text of a caption beside or above its box.
QString ShortCaption(const QString &caption, bool labelAbove);
// The entry control of a caption for the tab order (the two "Via" boxes
// included); empty for none.
QString TabControlFor(const QString &caption);

// The grid column number of the comment row.
constexpr int CommentRowColumn = kCommentRowIndex;

// A row of EditFieldTable.
struct EditFieldRow
{
    QString caption;
    bool gridVisible = false;
    QVariant defaultText; // the comment row's default comment
    bool show = false;
    QVariant line; // null when the style gives none
    int order = 0;
    int gridColumn = 0;
    QVariant dupe;
};

// EditFieldTable from the grid's columns and the style row (column names in
// lower case), sorted by display order; `styleMode` gets the style's mode.
QList<EditFieldRow> BuildEditFieldTable(const QList<GridColumnInfo> &columns,
                                        const QVariantMap &styleRow, QString *styleMode);

// What the arrangement measures, in twips.
struct EntryMetrics
{
    std::function<int(const QString &)> textWidth; // in the window's font
    int callHeight = 0;                            // the Call box
    int labelHeight = 0;                           // a label (CallLabel)
    int comboHeight = 0;
    int checkHeight = 0;
};

// One field placed (or hidden) by the arrangement.
struct PlacedField
{
    QString caption, box, label;
    EntryPlacement kind = EntryPlacement::Text;
    bool shown = false;
    QString labelText;
    QRect labelRect, boxRect;
};

struct EntryArrangement
{
    QList<EditFieldRow> table;
    QList<PlacedField> fields; // every known caption of the table, in placing order
    QStringList tabOrder;      // entry controls, then Text1, TDBGrid1, mK1
    int lineHeight = 0;
    int areaRight = 0;
    int areaBottom = 0;
    bool commentShown = false;
    bool gridCommentShown = false;
    QVariant commentDefault;
};

// The nine entry lines filled from the left in table order.
EntryArrangement ArrangeEntryFields(const QList<EditFieldRow> &table, bool labelAbove,
                                    const EntryMetrics &metrics);

// The built-in "All Fields" grid layout: the usual columns shown, every
// other entry field present but hidden.
QJsonObject BuiltInGridLayout();

} // namespace velorin
