#pragma once

#include "main/core/currentreport.h"
#include "main/mainwindow/windowopener.h"

#include <QString>

namespace velorin {

// Report Settings, modal, on the page its caller shows first (0 filter, 1
// QSL, 2 label, 3 log, 4 report grid): the page goes with every opening, so
// no caller can leave the last caller's page in place.
inline void OpenReportSettingsAt(WindowOpener &opener, CurrentReport &report, qint16 page)
{
    report.openAt(page);
    opener.open(QStringLiteral("OpenReportSettings"));
}

} // namespace velorin
