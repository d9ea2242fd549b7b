/*
 * Runs pending events with the buffering flag raised, then asks keepGoing, since those events may
 * have closed something; an empty keepGoing means go on.
 */
#include "main/core/webyield.h"

#include <QCoreApplication>

namespace velorin {

bool CancelWebOperations(const WebYield &y)
{
    if (y.spotHold)
        return true;
    if (y.yieldInProgress)
        *y.yieldInProgress = true;
    QCoreApplication::processEvents();
    if (y.yieldInProgress)
        *y.yieldInProgress = false;
    if (!y.keepGoing || y.keepGoing())
        return true;
    if (y.stopWeb)
        y.stopWeb();
    if (y.spotProcessingBusy)
        *y.spotProcessingBusy = false;
    if (y.retestSpots)
        *y.retestSpots = false;
    return false;
}

} // namespace velorin
