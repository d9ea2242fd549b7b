#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace velorin {

// One row of the QSO Edit grid: the log column's caption, the value shown
// under "Data", the column's display position and the MainLog field behind
// it (empty for the computed Date, Time, Date End and Time End columns).
struct QsoEditRow
{
    QString caption;
    QVariant value;
    int order = 0;
    QString field;
};
using QsoEditRows = QList<QsoEditRow>;

// A column the log grid shows.
struct ShownLogColumn
{
    QString caption;
    QString field;
    int order = 0;
};

// "5 Jan 2021" and "0930" of a stored date-time; empty for an empty field.
QString EditDateText(const QVariant &stored);
QString EditTimeText(const QVariant &stored);
// An end time counts when it is later than 1 January 1900 00:00.
bool HasEndTime(const QVariant &stored);

// The value a row shows for a contact (MainLog fields in lower case). The
// frequencies show as the log shows them, in the operator's frequency style.
QVariant EditRowValue(const QString &caption, const QString &field, const QVariantMap &contact,
                      qint32 frequencyStyle = 0);

// The rows of a contact, sorted by display position.
QsoEditRows BuildQsoEditRows(const QList<ShownLogColumn> &columns, const QVariantMap &contact,
                             qint32 frequencyStyle = 0);

// A frequency field of MainLog (rx_frequency, tx_frequency; any letter case).
bool IsFrequencyField(const QString &field);

// The first row with the caption (letter case counts); -1 for none.
int QsoRowOf(const QsoEditRows &rows, const QString &caption);

// Stores a value into the first row of the caption; false when none has it.
bool SetQsoFieldValue(QsoEditRows &rows, const QString &caption, const QVariant &value);

// The decimal number at the start of a text, 0 when there is none.
double NumericReading(const QString &text);

// What speech says of a row when it becomes current.
QString CurrentValueSpeech(const QString &caption, const QString &data);

// The pop-up a caption's Data cell offers: "Text2", "List1", "List2",
// "List3", or empty for none.
QString PickerOf(const QString &caption);

} // namespace velorin
