/*
 * Traces unset hooks and keeps each name once in a list shared by the whole process, with seenLock
 * held for every access.
 */
#include "main/core/hookmembers.h"

#include "main/core/tracelog.h"

#include <QMutex>
#include <QtGlobal>

namespace velorin {

namespace {

QMutex seenLock;
QStringList &seen()
{
    static QStringList list;
    return list;
}

} // namespace

void ReportUnsetHooks(const QString &structName, const QStringList &unset)
{
    QMutexLocker lock(&seenLock);
    for (const QString &member : unset) {
        const QString name = structName + QLatin1Char('.') + member;
        qWarning("Unset hook: %s", qPrintable(name));
        // Traced at each report, even for a name already listed. The lock is held here and is not
        // recursive.
        TraceAlways(QStringLiteral("Unset hook: ") + name);
        if (!seen().contains(name))
            seen() << name;
    }
}

QStringList UnsetHooksSeen()
{
    QMutexLocker lock(&seenLock);
    return seen();
}

void ForgetUnsetHooksSeen()
{
    QMutexLocker lock(&seenLock);
    seen().clear();
}

} // namespace velorin
