#include "main/core/storedbandplan.h"

#include "main/core/dbconnection.h"
#include "main/core/globals.h"
#include "main/core/storedtables.h"
#include "main/core/tracelog.h"

namespace velorin {

StoredBandPlan::StoredBandPlan(const Globals &g, QObject *parent) : QObject(parent), m_g(g)
{
    connect(g.Tables.get(), &StoredTables::saved, this, [this](StoredTable table) {
        if (table == StoredTable::BandPlan)
            m_current = false;
    });
}

StoredBandPlan::~StoredBandPlan() = default;

const BandPlanIndex &StoredBandPlan::index()
{
    if (!m_current) {
        // A plan that cannot be read stays empty until the next save; the
        // radio reports many times a second.
        m_current = true;
        DbConnection c(m_g.BandPlanDb);
        if (!c.isOpen() || !m_index.load(c.db())) {
            m_index = BandPlanIndex();
            TraceAlways(QStringLiteral("The band plan could not be read: ") + m_g.BandPlanDb);
        }
    }
    return m_index;
}

} // namespace velorin
