#pragma once

#include "main/logwindow/grid/logquery.h"

#include <QList>
#include <QString>
#include <optional>

namespace velorin {

// What the grid's next query is asked for beyond the entry: the conditions of
// Find QSO or the Filter panel, and an award window's cell of entity, band
// and mode. The conditions and the award cell last one query; the entity
// and QSL filter stay as the request before left them.
class NextQueryRequest
{
public:
    void setFilter(const QList<QueryCondition> &conditions) { m_filter = conditions; }
    void addCondition(const QueryCondition &c) { m_filter.append(c); }
    const QList<QueryCondition> &filter() const { return m_filter; }
    // `filter` "band,modegroup[,state]"; what is not given stays.
    void setAward(std::optional<qint32> dxcc, qint32 qslFilter, std::optional<QString> filter);
    // The band and mode of one call's next query ("band,modegroup"): no entity.
    void setCell(const QString &filter) { m_cell = filter; }
    bool cellWaiting() const { return !m_cell.isEmpty(); }
    bool awardWaiting() const { return m_award; }
    qint32 awardDxcc() const { return m_dxcc; }
    // The request's part of the query's inputs (`bandPlanDb` names the bands).
    void fill(QueryInputs &in, const QString &bandPlanDb) const;
    // A query takes the award request: true when one waited.
    bool takeAward();
    // The query has run: its conditions and award cell are used up.
    void used();

private:
    QList<QueryCondition> m_filter;
    bool m_award = false;
    qint32 m_dxcc = 0;
    qint32 m_qslFilter = 1;
    QString m_cell;
};

} // namespace velorin
