#pragma once

#include <QFunctionPointer>
#include <QString>
#include <QStringList>

namespace velorin::platform {

// A part of the program built as a module of its own, loaded on first use
// so that its libraries cost nothing at start.
struct ModuleEntry
{
    QFunctionPointer function = nullptr;
    QString path;  // the module it came from
    QString error; // why there is none
};

// "lib<name>.so" beside the program, then `builtAt` (the build tree's
// copy; empty for none).
QStringList ModuleCandidates(const QString &programFolder, const QString &name,
                             const QString &builtAt);

// The entry `symbol` of the first candidate that exists and has it. The
// module stays loaded for the program's life.
ModuleEntry ResolveModuleEntry(const QStringList &candidates, const char *symbol,
                               const QString &name);

} // namespace velorin::platform
