/*
 * Both calls ignore their input and return zero; GoFindMgr empties `answer`.
 */
#include "platform/golist.h"

namespace velorin::platform {

qint32 GoSetPath(const QString &)
{
    return 0;
}

qint32 GoFindMgr(const QString &, QString &answer)
{
    answer.clear();
    return 0;
}

} // namespace velorin::platform
