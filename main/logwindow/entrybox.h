#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace velorin {

// The kinds of entry control of the log window.
enum class EntryKind { Text, Combo, Check, Comment };

// How SetEditField writes a box.
enum class FillRule {
    WhenEmpty,
    Always,
    FocusCall,
    EventNumber,
    UpperWhenEmpty,
    Serial,
    Flag,
    Trimmed,
    Never
};

// One entry box: its control name, its label, the field name that reaches it
// and the MainLog column it carries (empty for the time and date boxes,
// which the save joins).
struct EntryBoxDef
{
    QString box;
    QString label;
    QString field;
    QString column;
    EntryKind kind = EntryKind::Text;
    FillRule rule = FillRule::WhenEmpty;
};

// Every entry box in the order SetEditField tests the field names.
const QList<EntryBoxDef> &EntryBoxes();

// The box a field name (any letter case) reaches; nullptr for none.
const EntryBoxDef *EntryBoxForField(const QString &field);

// The entry box of a MainLog column; nullptr for none.
const EntryBoxDef *EntryBoxForColumn(const QString &column);

// The text a style default `value` leaves in the box `def` under its fill
// rule ("1" for a ticked flag, the event's number, ...); null for a box the
// defaults never write.
QString FilledText(const EntryBoxDef &def, const QString &value);

// What an entry box holds as text; a check box answers "0", "1" or "2"
// (greyed), no box "".
QString EntryBoxText(const QWidget *box);

} // namespace velorin
