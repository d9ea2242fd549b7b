#include "rigserver/host/tavrixparts.h"

namespace tavrix {

// Rotators, keyers and program links come with their own code; until then
// the server runs without any of them.
std::unique_ptr<StationLinks> makeStationLinks(clsTavrix &server)
{
    return std::make_unique<StationLinks>(server);
}

} // namespace tavrix
