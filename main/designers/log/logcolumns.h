#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace velorin::designers::log {

// One log column the designer offers: its caption when the printed log
// knows it (empty otherwise), and whether the operator ticked it.
struct LogColumn
{
    QString caption;
    bool chosen = false;
};
using LogColumnTable = QList<LogColumn>;

// How a printed column's value is written.
enum class LogValueKind { Text, Time, Date, Frequency };

// What a known caption prints: the column's heading, the MainLog field, how
// its value is written, and whether an empty column is left out.
struct PrintedColumn
{
    QString caption;
    QString heading;
    QString field;
    LogValueKind kind = LogValueKind::Text;
    bool leftOutWhenEmpty = false;
};

// The captions the printed log knows, in the order the designer tries them.
const QList<PrintedColumn> &PrintedColumns();
const PrintedColumn *PrintedColumnFor(const QString &caption);
bool IsKnownLogCaption(const QString &caption);

// Appends a row for a grid column (its caption kept only when known).
void AddLogColumn(LogColumnTable &table, const QString &caption);
// The row a "DATA: " item belongs to, compared without regard to case; -1
// for none.
int LogColumnRowForItem(const LogColumnTable &table, const QString &itemText);

// A stored frequency (10 Hz units) as printed: every MHz digit, a point,
// three kHz digits, a point, two more ("14.025.00", "144.200.00"); "unk"
// for fewer than two digits.
QString FrequencyText(const QString &stored);

} // namespace velorin::designers::log
