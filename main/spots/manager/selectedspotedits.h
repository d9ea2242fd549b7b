#pragma once

#include <QObject>
#include <QString>

namespace velorin {
struct Globals;
} // namespace velorin

namespace velorin::spots::manager {

class SpotGridRows;
class SpotManagerServices;

// What the spot manager's commands change of the selected spot in the
// stored spots: moved to the trash, kept (sticky) or not, its priority; the
// window shows the change and keeps its place.
class SelectedSpotEdits : public QObject
{
    Q_OBJECT

public:
    SelectedSpotEdits(Globals &g, SpotManagerServices &services, const SpotGridRows &rows);

    // The spot that followed the deleted one is selected.
    void DeleteSelectedSpot();
    void SetSpotSticky();
    void ClearSpotSticky();
    // With `ask` the operator gives the priority; without, it is cleared.
    void SetSpotPriority(bool ask);

signals:
    // The selected spot was changed in the stored spots.
    void spotChanged();
    // The selected spot went to the trash: the list is read again at the
    // spot `nextKey` (none selected when it is gone too).
    void spotDeleted(const QString &nextKey);

private:
    Globals &m_g;
    SpotManagerServices &m_s;
    const SpotGridRows &m_rows;
};

} // namespace velorin::spots::manager
