#pragma once

#include <QString>
#include <QTime>

namespace velorin::calldata {

// The 18 beacons of the NCDXF/IARU International Beacon Project in their
// transmit order (row 1 opens each three-minute cycle on 14.100 MHz).
constexpr int BeaconCount = 18;

// Field `what` (1 call, 2 entity, 3 site, 4 latitude, 5 longitude) of row
// `row`; empty for row 0, field 0 or anything outside the table.
QString BeaconField(int row, int what);

// The 10-second slot (1..18) of the three-minute cycle the time falls in.
int BeaconBaseSlot(const QTime &time);

// The table row on the band chosen by `bandOffset`; always 1..18, whatever
// the offset.
int BeaconCurrentSlot(int baseSlot, int bandOffset);

} // namespace velorin::calldata
