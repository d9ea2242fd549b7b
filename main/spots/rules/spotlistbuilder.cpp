/*
 * Turns the state of the globals and the quick filters into the spot list's query and hands it on.
 * A build gathers the filter, lets the award check supply its own select, composes the SQL,
 * publishes the band spotter's share in the globals and scans for watched calls. Only then are the
 * list's state and the built signal sent out, so listeners find everything in place. One
 * connection serves the award check and the watch scan and is replaced when the spot list's path
 * changes.
 */
#include "main/spots/rules/spotlistbuilder.h"

#include "main/core/globals.h"
#include "main/logbook/dbconnection.h"
#include "main/spots/rules/quickfilterstate.h"
#include "main/spots/rules/watchscan.h"

namespace velorin::spots {

// The globals, the filter and the queues are held by reference and must outlive the builder.
SpotListBuilder::SpotListBuilder(Globals &g, const QuickFilterState &filter, AlertQueues &queues,
                                 QObject *parent)
    : QObject(parent), m_g(g), m_filter(filter), m_queues(queues)
{}

// Defined here because the header only declares DbConnection, and unique_ptr needs the complete
// type to delete it.
SpotListBuilder::~SpotListBuilder() = default;

SpotListQuery SpotListBuilder::build(int orderCode)
{
    SpotListFilter f = SpotListFilterOf(m_g, m_filter.filter());
    m_g.GridIndex = qint16(orderCode);
    const AwardPanelFilter awardPanel = AwardPanelOf(m_g, m_filter.filter());
    if (const std::optional<Award> award = ListedAward(awardPanel)) {
        NeededSpotContext context;
        context.logbookPath = m_g.Log.path();
        context.logName = m_g.Log.logName();
        context.folderNodeText = f.folder.trimmed().isEmpty() ? QStringLiteral("Inbox") : f.folder;
        context.bandPlanPath = m_g.BandPlanDb;
        // The check has to run on the connection that later executes the query, as its work tables
        // live there.
        const NeededSpotQuery needed =
            CheckSpotsNeeded(connection(), *award, awardPanel.options, context);
        if (needed.ok) {
            f.awardSelect = needed.sql;
            f.awardBinds = needed.binds;
            emit awardCounted(awardPanel.award, needed.countText);
        } else {
            // No list of every spot passed off as the needed ones: none, and why.
            f.awardFailed = true;
            emit awardCounted(awardPanel.award,
                              QStringLiteral("Needed spots could not be found: ") + needed.error);
        }
    }
    m_query = BuildSpotListQuery(orderCode, f);
    m_g.BandSpotterFilter = m_query.spotterFilter;
    // The award's binds come first in the query but belong to the award select, which the spotter
    // filter lacks. They are cut off so that the rest match its placeholders; without an award
    // nothing is cut.
    m_g.BandSpotterBinds = m_query.binds.mid(f.awardBinds.size());
    if (f.watchMode && m_g.SpotManager.WatchResponse() > 0)
        QueueWatchAlerts(m_queues,
                         ScanWatchList(connection(), m_query.sql, m_query.binds, f.watchList,
                                       m_g.SpotManager.WatchResponse(), m_g.FrequencyFormat));
    m_g.SpotList->tell(SpotListState::BandSpotterSpots);
    emit built(m_query);
    return m_query;
}

QSqlDatabase SpotListBuilder::connection()
{
    // A changed path or a closed connection brings a new one. Work tables of an award query do not
    // carry over to it.
    if (!m_list || !m_list->isOpen() || m_listPath != m_g.SpotListDb) {
        m_list.reset();
        m_listPath = m_g.SpotListDb;
        m_list = std::make_unique<DbConnection>(m_listPath);
    }
    return m_list->db();
}

} // namespace velorin::spots
