#pragma once

#include <QString>

namespace velorin::data {

// The world pictures built into the program from the coastlines of data/.
// The 403 x 170 oval map under the award summaries.
inline QString World403x170Resource()
{
    return QStringLiteral(":/maps/world403x170.png");
}

// The WAS map (554 x 360) and the WAC map (536 x 273).
inline QString WasMapResource()
{
    return QStringLiteral(":/maps/was554x360.png");
}
inline QString WacMapResource()
{
    return QStringLiteral(":/maps/wac536x273.png");
}

// Makes the pictures' resource known (it lives in a static library).
void InitWorldMaps();

} // namespace velorin::data
