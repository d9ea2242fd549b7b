#pragma once

#include "main/spots/rules/spotlistquery.h"

#include <QMetaType>
#include <QObject>
#include <QSqlDatabase>
#include <memory>

namespace velorin {
struct Globals;
class AlertQueues;
class DbConnection;
class QuickFilterState;
} // namespace velorin

namespace velorin::spots {

// The spot manager's list query, built in one place: from the order, the
// folder, the side panels' quick filters and the Awards panel's needed
// spots. Each build is handed on in `built`; the order code and the band
// spotter's filter stay in the globals that name them.
class SpotListBuilder : public QObject
{
    Q_OBJECT

public:
    // A watch scan's alerts go to `queues`.
    SpotListBuilder(Globals &g, const QuickFilterState &filter, AlertQueues &queues,
                    QObject *parent = nullptr);
    ~SpotListBuilder() override;

    // Builds the query of the order code, then, while the Watch panel
    // watches with a response ticked, scans the new list for its calls.
    SpotListQuery build(int orderCode);
    // The last query built; its text is empty before the first build.
    const SpotListQuery &query() const { return m_query; }
    // The window thread's connection on which the query is valid (the
    // award filter's work tables live on it).
    QSqlDatabase connection();

signals:
    void built(const velorin::spots::SpotListQuery &query);
    // The Awards panel's tab count, after a list built with its filter.
    void awardCounted(const QString &award, const QString &countText);

private:
    Globals &m_g;
    const QuickFilterState &m_filter;
    AlertQueues &m_queues;
    SpotListQuery m_query;
    std::unique_ptr<DbConnection> m_list;
    QString m_listPath;
};

} // namespace velorin::spots

Q_DECLARE_METATYPE(velorin::spots::SpotListQuery)
