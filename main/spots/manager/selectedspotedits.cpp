/*
 * Applies the manager's commands for the selected spot to the spot list database. A command takes
 * the row's "index" cell as key, runs an update from spotcommands on the path in SpotListDb, and
 * signals only when a row was really changed. The grid is read through SpotGridRows and not
 * altered here, so the receivers of the signals bring it up to date.
 */
#include "main/spots/manager/selectedspotedits.h"

#include "main/core/globals.h"
#include "main/core/spotliststate.h"
#include "main/spots/manager/spotcommands.h"
#include "main/spots/manager/spotgridrows.h"
#include "main/spots/manager/spotinfo.h"
#include "main/spots/manager/spotmanagerservices.h"

namespace velorin::spots::manager {

SelectedSpotEdits::SelectedSpotEdits(Globals &g, SpotManagerServices &services,
                                     const SpotGridRows &rows)
    : m_g(g), m_s(services), m_rows(rows)
{}

void SelectedSpotEdits::DeleteSelectedSpot()
{
    const int row = m_rows.currentRow();
    if (row < 0)
        return;
    const QString key = m_rows.rowField(row, QStringLiteral("index"));
    if (!DeleteSpotToTrash(m_g.SpotListDb, key))
        return;
    // The spot that followed the deleted one is selected.
    int next = row + 1;
    // With 5 rows and row 4 deleted, next is 5 and falls back to 4: the key sent is then the
    // deleted spot's own.
    if (next >= m_rows.rowCount())
        next = row;
    // The key is read before any receiver runs, while the grid still shows the old rows.
    emit spotDeleted(m_rows.rowField(next, QStringLiteral("index")));
    m_g.SpotList->tell(SpotListState::SpectrumSpots | SpotListState::BandSpotterSpots);
}

void SelectedSpotEdits::SetSpotSticky()
{
    if (m_rows.currentRow() >= 0 &&
        SetSpotKeep(m_g.SpotListDb, m_rows.currentField(QStringLiteral("index")), true))
        emit spotChanged();
}

void SelectedSpotEdits::ClearSpotSticky()
{
    if (m_rows.currentRow() >= 0 &&
        SetSpotKeep(m_g.SpotListDb, m_rows.currentField(QStringLiteral("index")), false))
        emit spotChanged();
}

void SelectedSpotEdits::SetSpotPriority(bool ask)
{
    if (m_rows.currentRow() < 0)
        return;
    const QString key = m_rows.currentField(QStringLiteral("index"));
    const std::optional<double> stored = SpotPriority(m_g.SpotListDb, key);
    if (!stored)
        return;
    QString answer = QStringLiteral("0");
    if (ask) {
        // No answer counts as "100", which PriorityFromAnswer refuses, so the stored priority
        // stays.
        answer = m_s.askPriority(QString::number(*stored)).value_or(QStringLiteral("100"));
    }
    const std::optional<double> priority = PriorityFromAnswer(answer);
    // The qualified name is needed: inside the class the plain one finds this method, not the
    // database function.
    if (priority && spots::manager::SetSpotPriority(m_g.SpotListDb, key, *priority))
        emit spotChanged();
}

} // namespace velorin::spots::manager
