#include "main/spots/manager/selectedspotedits.h"

#include "main/core/globals.h"
#include "main/spots/manager/spotcommands.h"
#include "main/spots/manager/spotinfo.h"
#include "main/spots/manager/spotlistmodel.h"

namespace velorin::spots::manager {

SelectedSpotEdits::SelectedSpotEdits(Globals &g, Form6::Services &services, Form6 &window)
    : m_g(g), m_s(services), m_w(window)
{}

void SelectedSpotEdits::DeleteSelectedSpot()
{
    const int row = m_w.currentRow();
    if (row < 0)
        return;
    const QString key = m_w.model()->text(row, QStringLiteral("index"));
    if (!DeleteSpotToTrash(m_g.SpotListDb, key))
        return;
    // The spot that followed the deleted one is selected.
    int next = row + 1;
    if (next >= m_w.model()->rowCount())
        next = row;
    const QString nextKey = m_w.model()->text(next, QStringLiteral("index"));
    m_w.RefreshData1();
    if (!m_w.selectRow(m_w.model()->findRow(QStringLiteral("index"), nextKey)))
        m_w.grid()->setCurrentIndex({});
    m_g.SpotList->tell(SpotListState::SpectrumSpots | SpotListState::BandSpotterSpots);
}

void SelectedSpotEdits::SetSpotSticky()
{
    if (m_w.currentRow() >= 0 &&
        SetSpotKeep(m_g.SpotListDb, m_w.currentField(QStringLiteral("index")), true))
        m_w.RefreshSpotGrid();
}

void SelectedSpotEdits::ClearSpotSticky()
{
    if (m_w.currentRow() >= 0 &&
        SetSpotKeep(m_g.SpotListDb, m_w.currentField(QStringLiteral("index")), false))
        m_w.RefreshSpotGrid();
}

void SelectedSpotEdits::SetSpotPriority(bool ask)
{
    if (m_w.currentRow() < 0)
        return;
    const QString key = m_w.currentField(QStringLiteral("index"));
    const std::optional<double> stored = SpotPriority(m_g.SpotListDb, key);
    if (!stored)
        return;
    QString answer = QStringLiteral("0");
    if (ask) {
        answer = m_s.askPriority(QString::number(*stored)).value_or(QStringLiteral("100"));
    }
    const std::optional<double> priority = PriorityFromAnswer(answer);
    if (priority && spots::manager::SetSpotPriority(m_g.SpotListDb, key, *priority))
        m_w.RefreshSpotGrid();
}

} // namespace velorin::spots::manager
