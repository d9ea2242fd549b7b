/*
 * Finds a spot for a new field by trying a grid of candidate corners taken from the other objects'
 * edges.
 */
#include "main/designers/common/fieldplacement.h"

#include <algorithm>
#include <limits>

namespace velorin::designers {

FieldPlace PlaceForField(const QPoint &preferred, const QSize &size, const QList<QRect> &taken,
                         const QSize &canvas)
{
    // The places worth trying start at the default place or just past another object.
    QList<int> tops{preferred.y()}, lefts{preferred.x()};
    for (const QRect &r : taken) {
        // An object from (10,10) sized 50 by 20 ends at 59 and 29, giving left 63 and top 31.
        if (r.bottom() + 2 > preferred.y())
            tops << r.bottom() + 2;
        lefts << r.right() + 4;
    }
    std::sort(tops.begin(), tops.end());
    // The default left stays first, so each row tries it before the places beside other objects.
    std::sort(lefts.begin() + 1, lefts.end());
    const QRect room(QPoint(0, 0), canvas);
    FieldPlace best{preferred, false};
    long long leastCovered = std::numeric_limits<long long>::max();
    for (const int top : tops) {
        for (const int left : lefts) {
            const QRect place(QPoint(left, top), size);
            if (left < 0 || !room.contains(place))
                continue;
            long long covered = 0;
            for (const QRect &r : taken) {
                const QRect both = r.intersected(place);
                // No overlap gives an empty rectangle and adds 0. The 64-bit product keeps large
                // areas from overflowing.
                covered += qint64(both.width()) * both.height();
            }
            if (covered == 0)
                return {place.topLeft(), true};
            // On a tie the earlier place stays.
            if (covered < leastCovered) {
                leastCovered = covered;
                best.at = place.topLeft();
            }
        }
    }
    return best;
}

} // namespace velorin::designers
