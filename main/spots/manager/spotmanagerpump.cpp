#include "main/spots/manager/spotmanager.h"

#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/core/widgets/sightclock.h"
#include "main/spots/manager/dxpanelspots.h"
#include "main/spots/manager/incomingpanes.h"
#include "main/spots/manager/managerlogic.h"
#include "main/spots/manager/selectionrelease.h"
#include "main/spots/manager/spotheader.h"
#include "main/spots/manager/spotlistmodel.h"
#include "main/spots/manager/spotshortcutbar.h"

#include <QDateTime>
#include <QScopedValueRollback>
#include <QTimer>
#include <optional>
#include <utility>

// The spot manager's share of the spot pump. The server events and the
// intake hand the list over in signals, and the spot list's owner tells what
// other windows changed; the pump serves what they left, once the window
// thread has handled what woke it.
namespace velorin::spots::manager {

void Form6::followQuickFilter()
{
    m_filterChangeQueued = false;
    const bool asked = std::exchange(m_requeryAsked, false);
    if (m_closing || m_g.ShuttingDown)
        return;
    m_lastSpotListBand = 1000;
    const bool engaged = m_filter.filter().engaged;
    if (asked || engaged || engaged != m_listEngaged) {
        requeryForQuickFilter();
        ReturnFocusToGrid();
    }
}

void Form6::requeryForQuickFilter()
{
    m_lastSpotListBand = RadioBandNumber(m_g.Rig().sBand);
    m_lastSpotListRadioBand = m_g.Rig().sBand;
    BuildSpotListQuery(m_g.SpotGrid.order());
}

void Form6::takeOwedSpotFont()
{
    // Held spots keep the font they were drawn in.
    if (!m_spotFontOwed || m_g.SpotList->hold())
        return;
    m_spotFontOwed = false;
    m_grid->applySpotFont();
    RefreshSpotGrid();
}

void Form6::pumpTick()
{
    // A look never runs inside another (a rebuild may let events run), nor
    // in a closed window.
    if (m_closing || m_pumping || m_g.ShuttingDown)
        return;
    const QScopedValueRollback<bool> pumping(m_pumping, true);
    if (!m_userHold)
        m_hold = m_g.SpotList->hold();
    // Out of sight the window keeps taking what other windows hand it; what
    // it only shows (the busy mark, the spot's age, the grid's look) waits
    // for the turn that brings it back into sight. The pump runs at every
    // turn of the window thread: sight is asked once, and only when one of
    // those differs from what is shown.
    std::optional<bool> seen;
    const auto inSight = [&] {
        if (!seen)
            seen = SightClock::InSight(*this);
        return *seen;
    };
    const bool busyNow = busy() && !m_webStopped;
    if (!m_header->showsBusy(busyNow) && inSight())
        m_header->setBusy(busyNow);
    // While spots are held or the window's web work is stopped the list
    // stands as the operator sees it: what other windows asked for (a
    // refresh, a spot to select, a band to follow, the folder counts)
    // waits for the first turn after.
    if (m_g.SpotList->hold() || m_webStopped) {
        m_release->followSettings();
        return;
    }
    // The list's own moves (a band followed, a spot selected, the folder
    // counts) give the keyboard back to the grid, as a batch does.
    bool listMoved = false;
    // With the quick filter on, the list follows the radio's band.
    // Band 1 is 1.25 m and 70 cm alike: the list tells them apart by name.
    const QString &radioBand = m_g.Rig().sBand;
    const bool bandMoved = RadioBandNumber(radioBand) != m_lastSpotListBand ||
                           (m_lastSpotListBand == 1 && radioBand != m_lastSpotListRadioBand);
    if (m_filter.filter().engaged && bandMoved) {
        requeryForQuickFilter();
        listMoved = true;
    }
    // A spot another window stored (an own spot, the DX tracker, an outside
    // program) shows as a refresh of the list does.
    if (m_g.SpotList->gridRefreshOwed()) {
        m_g.SpotList->setGridRefreshOwed(false);
        m_refreshGridNow = true;
    }
    if (m_refreshGridNow && !m_g.ShuttingDown) {
        m_refreshGridNow = false;
        RefreshSpotGrid();
    }
    takeOwedSpotFont();
    if (spotAgeDue() && inSight())
        showSpotAge();
    if (gridLookDue() && inSight())
        followGridLook();
    // Another window's station: its spot, at its frequency when it gave one.
    // The operator chose it there, so the grid moves without speech or tune.
    if (const SpotToSelect asked = m_g.SpotList->takeSpotToSelect(); !asked.call.isEmpty()) {
        const QScopedValueRollback<bool> refreshing(m_refreshing, true);
        if (selectRow(m_model->findSpot(asked.call, asked.frequency)))
            RefreshSpotGrid();
        listMoved = true;
    }
    if (m_folderCountsStale && !m_shortcutBar->isHidden()) {
        m_folderCountsStale = false;
        m_folders->UpdateFolderCounts();
        listMoved = true;
    }
    if (listMoved)
        ReturnFocusToGrid();
    m_release->followSettings();
}

// The age changes with the minute, the list and its current row.
bool Form6::spotAgeDue() const
{
    return m_shownAge.minute != QDateTime::currentSecsSinceEpoch() / 60 ||
           m_shownAge.listChanges != m_listChanges || m_shownAge.text != m_header->age();
}

void Form6::showSpotAge()
{
    const int row = currentRow();
    const QDateTime utc = QDateTime::currentDateTimeUtc();
    const QString age = row < 0 ? QString()
                                : SpotAgeLabel(utc.time().hour(), utc.time().minute(),
                                               m_model->text(row, QStringLiteral("webtime")));
    m_header->setAge(age);
    m_shownAge = {utc.toSecsSinceEpoch() / 60, m_listChanges, m_header->age()};
    // The age moves on by the minute; the next look comes with it.
    if (!m_minute->isActive())
        m_minute->start(60000 - (utc.time().second() * 1000 + utc.time().msec()) + 50);
}

bool Form6::gridLookDue() const
{
    return m_appliedLook != SpotGridLookOf(m_g) || m_appliedSingleClick != m_g.DXSMSingleClick;
}

void Form6::followGridLook()
{
    const SpotGridLook look = SpotGridLookOf(m_g);
    if (m_appliedLook != look) {
        m_appliedLook = look;
        ApplySpotGridLook(*m_grid, m_panes->panes(), look);
    }
    // The underlines follow the single-click choice; the hide choice alone
    // waits for it or for the window's next activation.
    if (m_appliedSingleClick != m_g.DXSMSingleClick) {
        m_appliedSingleClick = m_g.DXSMSingleClick;
        m_model->setLinkColumns(m_g.DXSMSingleClick == 1 && m_g.DXSMHideUnderlines == 0);
    }
}

} // namespace velorin::spots::manager
