#pragma once

#include <QString>

namespace velorin::platform {

// The QSL manager list GoList exists only as a Windows library: here no list
// is ever found, as when the operator has not installed it.

// Points the list at its database folder; 0 when no database is found.
qint32 GoSetPath(const QString &folder);

// The number of managers the list holds for a call (0: none); their names
// come back in `answer`.
qint32 GoFindMgr(const QString &call, QString &answer);

} // namespace velorin::platform
