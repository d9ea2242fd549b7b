#include "main/spots/manager/spotmanager.h"

#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/spots/manager/spotannouncer.h"
#include "main/spots/manager/spotlistmodel.h"

#include <QTimer>

// The spot manager's announcement timer: the announcer's steps (the queues
// start the timer) and the deferred refresh of the information page, and
// the selection's release.
namespace velorin::spots::manager {

bool Form6::timer2HasWork() const
{
    return m_announcer->hasWork() || m_infoRefresh;
}

void Form6::followAnnouncements()
{
    if (!m_closing && !m_timer2->isActive() && timer2HasWork())
        m_timer2->start();
}

void Form6::releaseSelection()
{
    DebugTrace(QStringLiteral("Spot selection released"));
    if (m_model->rowCount() > 0)
        placeRow(0);
    // Directly: choosing an empty call leaves the focus call as it is.
    if (!m_g.focus().contactInProgress())
        m_g.focus().setCall(QString());
}

void Form6::timer2Tick()
{
    m_announcer->tick();
    if (m_infoRefresh) {
        m_infoRefresh = false;
        GetInfo(QString());
    }
    if (!timer2HasWork())
        m_timer2->stop();
}

void Form6::StopWave()
{
    m_announcer->stopWave();
}

} // namespace velorin::spots::manager
