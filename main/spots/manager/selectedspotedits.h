#pragma once

#include "main/spots/manager/spotmanager.h"

namespace velorin {
struct Globals;
} // namespace velorin

namespace velorin::spots::manager {

// What the spot manager's commands change of the selected spot in the
// stored spots: moved to the trash, kept (sticky) or not, its priority; the
// grid shows the change and keeps its place.
class SelectedSpotEdits
{
public:
    SelectedSpotEdits(Globals &g, Form6::Services &services, Form6 &window);

    // The spot that followed the deleted one is selected.
    void DeleteSelectedSpot();
    void SetSpotSticky();
    void ClearSpotSticky();
    // With `ask` the operator gives the priority; without, it is cleared.
    void SetSpotPriority(bool ask);

private:
    Globals &m_g;
    Form6::Services &m_s;
    Form6 &m_w;
};

} // namespace velorin::spots::manager
