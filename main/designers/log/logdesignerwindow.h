#pragma once

#include "main/core/hookmembers.h"

#include <QList>
#include <functional>

class QObject;

namespace velorin {
class MDIForm1;
struct Globals;
} // namespace velorin

namespace velorin::designers::log {

// What the report settings and the log designer take from the log window.
struct LogReportServices
{
    // Rows selected in the log window; 0 when it is closed.
    std::function<int()> logSelectionCount;
    // The selected contacts' ids, in the grid's order.
    std::function<QList<qint64>()> selectedIds;
    // Whether a Dymo label printer is there, answered later on `context`'s
    // thread.
    std::function<void(QObject *context, std::function<void(bool)> answer)> askDymo;
    using Members = MemberList<&LogReportServices::logSelectionCount,
                               &LogReportServices::selectedIds, &LogReportServices::askDymo>;
};

// The openers "OpenReportSettings" (modal, over the active window) and
// "OpenLogDesigner".
void RegisterLogReports(MDIForm1 &window, Globals &g, LogReportServices services);

} // namespace velorin::designers::log
