#pragma once

#include "main/core/hookmembers.h"

#include <QString>
#include <functional>

namespace velorin {
class MDIForm1;
struct Globals;
} // namespace velorin

namespace velorin::settings {

// The resolutions of the main window's callsign control the windows use.
struct CallResolution
{
    std::function<QString(const QString &call)> quickMasterPrefix; // the entity editor
    std::function<QString(const QString &call)> masterPrefix;      // Select Entity
    using Members = MemberList<&CallResolution::quickMasterPrefix, &CallResolution::masterPrefix>;
};

// Registers the reference-data windows with the main window's openers:
// the entity editor, the CTY comparator, the entity grid and the FCC data
// conversion.
void RegisterReferenceDataWindows(MDIForm1 &window, Globals &g, const CallResolution &calls);

} // namespace velorin::settings
