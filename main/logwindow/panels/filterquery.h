#pragma once

#include "main/logwindow/grid/logquery.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>

namespace velorin {

// The Filter panel's twelve bands in button order ("160M" .. "2M").
const QStringList &FilterBands();

// What the Filter panel has chosen.
struct FilterSelection
{
    std::array<bool, 12> bands{};
    bool phone = false;
    bool digital = false;
    bool cw = false;
    QDate firstDay; // invalid: no date part
    QDate lastDay;
};

// The grid conditions of a selection: one of the chosen bands, one of the
// modes of the chosen groups (a group without modes is left out), and start
// times from the first day up to the end of the last. `phoneModes` and
// `digitalModes` come from the mode table.
QList<QueryCondition> FilterConditions(const FilterSelection &s, const QStringList &phoneModes,
                                       const QStringList &digitalModes);

// The days of a month on which a log has contacts, from one query.
QSet<QDate> ContactDaysOfMonth(const QString &logbookPath, const QString &logName, int year,
                               int month);

} // namespace velorin
