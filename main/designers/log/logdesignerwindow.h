#pragma once

#include <QList>
#include <functional>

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
    // Whether the Dymo label software answers.
    std::function<bool()> dymoAvailable;
};

// The openers "OpenReportSettings" (modal, over the active window) and
// "OpenLogDesigner".
void RegisterLogReports(MDIForm1 &window, Globals &g, LogReportServices services);

} // namespace velorin::designers::log
