/*
 * Finds a function in a shared library by trying candidate paths in order, and gives back either
 * the function with its path or the reason there is none.
 */
#include "platform/programmodule.h"

#include <QFileInfo>
#include <QLibrary>

namespace velorin::platform {

QStringList ModuleCandidates(const QString &programFolder, const QString &name,
                             const QString &builtAt)
{
    QStringList candidates{programFolder + QStringLiteral("/lib") + name + QStringLiteral(".so")};
    if (!builtAt.isEmpty())
        candidates << builtAt;
    return candidates;
}

ModuleEntry ResolveModuleEntry(const QStringList &candidates, const char *symbol,
                               const QString &name)
{
    ModuleEntry found;
    QStringList errors;
    for (const QString &path : candidates) {
        if (!QFileInfo(path).isFile())
            continue;
        QLibrary module(path);
        // resolve() loads the library first, so a failed load and an absent symbol both give null.
        // QLibrary's destructor does not unload, so the pointer outlives `module`.
        found.function = module.resolve(symbol);
        if (found.function) {
            found.path = path;
            return found;
        }
        errors << module.errorString();
    }
    // No errors here means that no candidate was a file.
    found.error = errors.isEmpty() ? QStringLiteral("the module lib%1.so is missing").arg(name)
                                   : errors.join(QStringLiteral("; "));
    return found;
}

} // namespace velorin::platform
