#pragma once

#include "main/core/memberlist.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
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

// The date of the CTY file the entity comparison used last. The settings
// table fills it at the start and writes it at the exit.
class CtyFileLastUsed
{
public:
    // The stored text is the locale's short date and time, as the settings
    // writer stores dates; a date-time value is taken as it is.
    QDateTime date() const;
    // The check above against the date kept here; an accepted file's date
    // is kept.
    bool accept(const QString &path, const CtyPrompts &prompts);

private:
    friend struct CtyFileSettingField;

    QVariant m_ctyDateLastUsed;
};

} // namespace velorin
