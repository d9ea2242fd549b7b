#pragma once

#include <QString>
#include <QVariantList>

namespace velorin {

// The spot manager's grid as last built: the sort order it was asked for
// (a setting) and the part of its query the band spotter reuses for its own
// spots, with the values of that part's "?" marks.
class SpotGridQuery
{
public:
    qint16 order() const { return m_gridIndex; }
    void setOrder(qint16 order) { m_gridIndex = order; }

    const QString &bandSpotterFilter() const { return m_bandSpotterFilter; }
    const QVariantList &bandSpotterBinds() const { return m_bandSpotterBinds; }
    void keepBandSpotterQuery(const QString &filter, const QVariantList &binds)
    {
        m_bandSpotterFilter = filter;
        m_bandSpotterBinds = binds;
    }

private:
    friend struct SpotGridQueryFields;

    qint16 m_gridIndex = 0; // "GridIndex"
    QString m_bandSpotterFilter;
    QVariantList m_bandSpotterBinds;
};

} // namespace velorin
