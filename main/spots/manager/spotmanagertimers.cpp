#include "main/spots/manager/spotmanager.h"

#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/spots/manager/spotannouncer.h"
#include "main/spots/manager/spotlistmodel.h"

#include <QTimer>
#include <algorithm>
#include <climits>

// The spot manager's release and announcement timer: the release of the
// selection after the idle time, the announcer's steps (the queues start
// the timer), and the deferred refresh of the information page.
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

void Form6::restartRelease()
{
    m_sinceActivity.start();
    scheduleRelease();
}

void Form6::scheduleRelease()
{
    if (!m_release)
        return;
    if (m_g.Settings)
        m_releaseRevision = m_g.Settings->revision();
    m_releaseTime = setting(QStringLiteral("DXSMReleaseTime"), QStringLiteral("0")).toInt();
    if (m_releaseTime < 1 || m_closing) {
        m_release->stop();
        return;
    }
    // The selection goes after more ticks of Timer2 than the minutes times 60.
    const qint64 due = (qint64(m_releaseTime) * 60 + 1) * m_timer2->interval();
    m_release->start(int(std::clamp<qint64>(due - m_sinceActivity.elapsed(), 0, INT_MAX)));
}

void Form6::releaseSelection()
{
    scheduleRelease();
    if (m_releaseTime < 1 ||
        m_sinceActivity.elapsed() < (qint64(m_releaseTime) * 60 + 1) * m_timer2->interval())
        return;
    if (m_model->rowCount() > 0)
        selectRow(0);
    if (!m_g.ContactInProgress)
        SetFocusCallSign(m_g, QString());
    restartRelease();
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
