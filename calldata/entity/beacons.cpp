/*
 * Works out which beacon is on the air from a fixed table and plain arithmetic, without reading a
 * clock. A time gives a slot, slot and band offset give a table row, and the row gives one text
 * field. Rows and slots both count from 1, so each result feeds the next function unchanged.
 */
#include "calldata/entity/beacons.h"

namespace velorin::calldata {

namespace {

struct Beacon
{
    const char *call, *entity, *site, *latitude, *longitude;
};

const Beacon Beacons[BeaconCount] = {
    {"4U1UN", "United Nations HQ", "New York", "40.75", "-73.97"},
    {"VE8AT", "Canada", "Eureka, Nunavut", "79.99", "-85.94"},
    {"W6WX", "United States", "Mt. Umunhum, California", "37.16", "-121.90"},
    {"KH6RS", "Hawaii", "Maui", "20.77", "-156.46"},
    {"ZL6B", "New Zealand", "Masterton", "-41.06", "175.59"},
    {"VK6RBP", "Australia", "Rolystone", "-32.11", "116.05"},
    {"JA2IGY", "Japan", "Mt. Asama", "34.46", "136.78"},
    {"RR9O", "Asiatic Russia", "Novosibirsk", "54.99", "82.90"},
    {"VR2B", "Hong Kong", "Hong Kong", "22.27", "114.15"},
    {"4S7B", "Sri Lanka", "Colombo", "6.90", "79.86"},
    {"ZS6DN", "South Africa", "Pretoria", "-25.91", "28.27"},
    {"5Z4B", "Kenya", "Kiambu", "-1.02", "37.05"},
    {"4X6TU", "Israel", "Tel Aviv", "32.06", "34.81"},
    {"OH2B", "Finland", "Lohja", "60.32", "24.83"},
    {"CS3B", "Madeira Islands", "Sao Jorge", "32.83", "-16.92"},
    {"LU4AA", "Argentina", "Buenos Aires", "-34.62", "-58.36"},
    {"OA4B", "Peru", "Lima", "-12.07", "-76.97"},
    {"YV5B", "Venezuela", "Caracas", "10.42", "-66.82"},
};

} // namespace

QString BeaconField(int row, int what)
{
    if (row < 1 || row > BeaconCount || what < 1 || what > 5)
        return {};
    const Beacon &b = Beacons[row - 1];
    // The order here fixes the meaning of `what`: moving an entry changes what every caller gets.
    const char *const fields[] = {b.call, b.entity, b.site, b.latitude, b.longitude};
    return QLatin1String(fields[what - 1]);
}

int BeaconBaseSlot(const QTime &time)
{
    // The hour can be left out because 3600 seconds hold exactly twenty cycles. At 14:04:25, 265 %
    // 180 = 85, which is slot 9.
    return ((60 * time.minute() + time.second()) % 180) / 10 + 1;
}

int BeaconCurrentSlot(int baseSlot, int bandOffset)
{
    // The remainder keeps the sign of a negative offset, so a full turn is added before the second
    // one. Slot 1 with offset -1 gives -1, then 17, then row 18.
    const int shifted = (baseSlot - 1 + bandOffset % BeaconCount) % BeaconCount;
    return (shifted + BeaconCount) % BeaconCount + 1;
}

} // namespace velorin::calldata
