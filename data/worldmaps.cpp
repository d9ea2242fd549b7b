/*
 * Registers the built-in map pictures; Q_INIT_RESOURCE must stand outside any namespace.
 */
#include "data/worldmaps.h"

#include <QtGlobal>

static void InitWorldMapsResource()
{
    Q_INIT_RESOURCE(worldmaps);
}

namespace velorin::data {

void InitWorldMaps()
{
    InitWorldMapsResource();
}

} // namespace velorin::data
