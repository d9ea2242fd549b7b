#pragma once

#include <QString>

namespace velorin::awards {

// An award window asks the log window for the contacts behind a cell or a
// count: the entity, the QSL state (1 any, 2 sent and not received, 3
// received), the "band,modegroup,state" filter and the log scope.
struct AwardContactsRequest
{
    qint32 dxcc = 0;
    qint32 qslFilter = 1;
    QString filter;
    bool allLogs = false;
};

} // namespace velorin::awards
