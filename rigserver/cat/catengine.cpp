#include "rigserver/host/tavrixparts.h"

namespace tavrix {

// The family command builders and the poll come with the CAT engine; until
// then the server runs with the base engine, which sends nothing.
std::unique_ptr<CatEngine> makeCatEngine(clsTavrix &server)
{
    return std::make_unique<CatEngine>(server);
}

} // namespace tavrix
