#pragma once

#include "calldata/lookup/pellumcontrol.h"

#include <QString>

namespace velorin::spots {

// The callbook's place of a call the control has looked up, into any record
// with latitude, longitude, distance, bearing, county and state.
template <class Place>
void ReadCallbookPlace(calldata::PellumControl &pellum, const QString &key, Place &place)
{
    place.latitude = pellum.GetDXLatitude(key).toDouble();
    place.longitude = pellum.GetDXLongitude(key).toDouble();
    place.distance = pellum.GetDXDistance(key).toDouble();
    place.bearing = pellum.GetDXBearing(key).toDouble();
    place.county = pellum.GetCounty(key);
    place.state = pellum.GetState(key);
}

} // namespace velorin::spots
