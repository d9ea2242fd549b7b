#pragma once

#include "main/core/hookmembers.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace velorin {

// How the CTY check talks to the operator.
struct CtyPrompts
{
    std::function<void(const QString &message)> warn;          // "CTY.DAT File not found."
    std::function<bool(const QString &question)> useOlderFile; // OK: true
    using Members = MemberList<&CtyPrompts::warn, &CtyPrompts::useOlderFile>;
};

// Before the entity comparison: true when the CTY file may be used. A file
// older than the one used last asks first; an accepted file's date is
// stored in lastUsed. With no date stored the file is not looked at.
bool CheckCtyDatAge(const QString &path, QDateTime &lastUsed, const CtyPrompts &prompts);

} // namespace velorin
