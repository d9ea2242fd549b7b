#pragma once

#include "main/logwindow/grid/logquery.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace velorin::findqso {

// How the call box matches the logged call.
enum class CallMatch { Whole, FirstPart, Anywhere };

// What the operator filled in on the search dialog.
struct FindFields
{
    QString call;
    CallMatch match = CallMatch::Whole;
    // The advanced fields count only while their panel is open.
    bool advanced = false;
    QString after, before; // dd-mm-yyyy, "" for none
    QString comment;
    QString band = QStringLiteral("IGNORE");
    QString mode = QStringLiteral("IGNORE");
    QString continent = QStringLiteral("IGNORE");
    QString qslSent = QStringLiteral("I");
    QString qslReceived = QStringLiteral("I");
};

// The search turned into grid conditions, or the reason it could not be.
struct FindCriteria
{
    QList<QueryCondition> conditions;
    QString error; // a message for the operator; conditions are then empty
};

// The warning for a date that is not one.
QString BadDateMessage();

// A day typed day-month-year ("01-05-2020", "1-5-2020"; "/" or "." between
// the parts as well); nullopt when the text is no real day (31-02-2020).
std::optional<QDate> ParseSearchDate(const QString &text);

// The conditions in the dialog's order: call, continent, mode, QSL sent,
// QSL received, band, after, before, comment. "IGNORE" and "I" skip a box
// only when they stand exactly so; every value is bound, never spliced.
FindCriteria BuildFindCriteria(const FindFields &f);

} // namespace velorin::findqso
