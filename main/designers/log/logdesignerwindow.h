#pragma once

#include <QJsonObject>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace velorin {
class MDIForm1;
struct Globals;
} // namespace velorin

namespace velorin::designers::log {

// What the report settings and the log designer take from the log window.
class LogReportServices
{
public:
    virtual ~LogReportServices() = default;
    // Rows selected in the log window; 0 when it is closed.
    virtual int logSelectionCount() = 0;
    // The selected contacts' ids, in the grid's order.
    virtual QList<qint64> selectedIds() = 0;
    // The log window's grid columns as they stand; nothing when it is closed.
    virtual std::optional<QJsonObject> logGridLayout() = 0;
    // Whether a Dymo label printer is there, answered later on `context`'s
    // thread.
    virtual void askDymo(QObject *context, std::function<void(bool)> answer) = 0;
};

// The openers "OpenReportSettings" (modal, over the active window) and
// "OpenLogDesigner".
void RegisterLogReports(MDIForm1 &window, Globals &g, std::shared_ptr<LogReportServices> services);

} // namespace velorin::designers::log
