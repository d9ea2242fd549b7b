/*
 * Gathers change flags in m_pending and tells them together from one queued call. m_queued keeps a
 * burst from queuing more than one such call. A selection request uses the same turn but has its
 * own mark, m_selectionAsked.
 */
#include "main/core/spotliststate.h"

#include "main/core/assignchanged.h"

#include <utility>

namespace velorin {

SpotListState::SpotListState(QObject *parent) : QObject(parent) {}

SpotListState::~SpotListState() = default;

void SpotListState::tell(Changes changes)
{
    m_pending |= changes;
    if (!std::exchange(m_queued, true))
        QMetaObject::invokeMethod(this, &SpotListState::tellPending, Qt::QueuedConnection);
}

void SpotListState::selectSpot(const QString &call, RadioFrequency frequency)
{
    m_spotToSelect = {call, frequency};
    m_selectionAsked = true;
    tell({});
}

SpotToSelect SpotListState::takeSpotToSelect()
{
    return std::exchange(m_spotToSelect, {});
}

void SpotListState::setMapFolder(const QString &folder)
{
    if (AssignChanged(m_mapFolder, folder))
        tell(MapSpots);
}

void SpotListState::tellPending()
{
    // Both are cleared before any signal goes out, so a change that a slot tells is kept and
    // queues another turn.
    m_queued = false;
    const Changes changes = std::exchange(m_pending, {});
    if (changes & FolderCounts)
        emit folderCountsChanged();
    if (changes & SpotsAddedElsewhere)
        emit spotsAddedElsewhere();
    if (changes & SpectrumSpots)
        emit spectrumSpotsChanged();
    if (changes & BandSpotterSpots)
        emit bandSpotterSpotsChanged();
    if (changes & MapSpots)
        emit mapSpotsChanged();
    // A request already fetched by takeSpotToSelect has an empty call and is not announced.
    if (std::exchange(m_selectionAsked, false) && !m_spotToSelect.call.isEmpty())
        emit spotToSelectAsked();
}

} // namespace velorin
