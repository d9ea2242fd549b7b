#pragma once

#include "main/awards/awardsql.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QSqlRecord;
class QWidget;

namespace velorin::awards {

class AwardWindowServices;

// One window of an award on the main window's opener and Awards menu.
struct AwardWindow
{
    const char *opener;     // "OpenWAZSummary"
    const char *caption;    // "WAZ Summary"
    const char *insideForm; // "Form90"
    int command;            // its Awards menu command
    QWidget *(*create)(AwardWindowServices &services);
    const char *token = nullptr; // the twin outside the frame, when there is one
    const char *outsideForm = nullptr;
    const char *placementKey = nullptr; // where the opener keeps its place
    bool busyWhileOpening = false;      // the wait pointer while it counts as it opens
};

// The logbook an award counts and the band plan behind its entities.
struct AwardLogbook
{
    QString logbookPath;
    QString bandPlanPath;
    LogScope scope;
};

// An award the program tracks: what a contact counts for, the tables it
// keeps, its windows and its output. The award logic stays in the award's
// own code; an implementation only names it.
class Award
{
public:
    virtual ~Award() = default;

    // As the program shows it: "DXCC", "WAS", "WAZ", "WAC".
    virtual QString name() const = 0;

    // The slot a contact (a MainLog row) counts for: the entity number, the
    // state code, the zone or the continent; empty when it counts for none.
    virtual QString slotOf(const QSqlRecord &contact) const = 0;

    // How many slots the logbook's contacts work in the basic mixed award,
    // counted as the award's window counts them; nothing when the logbook
    // cannot be read.
    virtual std::optional<int> workedSlots(const AwardLogbook &logbook, QString *error) const = 0;

    // The work tables the award keeps in the logbook; empty for none.
    virtual QStringList tables() const { return {}; }
    // Makes the tables when missing and brings the logbook's data into the
    // shape the award counts; false with `error` on failure.
    virtual bool refreshTables(const QString &logbookPath, QString *error) const;

    // Its windows, the award's own window first.
    virtual QList<AwardWindow> windows() const = 0;

    // The opener of its output (a summary or a status printout); empty for
    // none.
    virtual QString outputOpener() const { return {}; }
};

} // namespace velorin::awards
