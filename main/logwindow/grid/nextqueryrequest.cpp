#include "main/logwindow/grid/nextqueryrequest.h"

#include <utility>

namespace velorin {

void NextQueryRequest::setAward(std::optional<qint32> dxcc, qint32 qslFilter,
                                std::optional<QString> filter)
{
    m_award = true;
    m_qslFilter = qslFilter;
    if (dxcc)
        m_dxcc = *dxcc;
    if (filter)
        m_cell = *filter;
}

void NextQueryRequest::fill(QueryInputs &in, const QString &bandPlanDb) const
{
    in.filter = m_filter;
    in.awardQuery = m_award;
    in.awardDxcc = m_dxcc;
    in.awardQslFilter = m_qslFilter;
    in.hasAwardFilter = m_cell.contains(QLatin1Char(','));
    if (in.hasAwardFilter)
        in.award = AwardFilterFor(m_cell, bandPlanDb);
}

bool NextQueryRequest::takeAward()
{
    return std::exchange(m_award, false);
}

void NextQueryRequest::used()
{
    m_filter.clear();
    m_cell.clear();
}

} // namespace velorin
