#pragma once

#include <QString>

namespace velorin::gorvex {

// What a step did: the message for the operator, or the error that stopped
// it (nothing of the step is then kept).
struct StepResult
{
    QString message;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// The band-plan step: the four new PJ entities (517 to 520) where missing,
// entities 85 and 255 retired, their current links replaced and recorded as
// retired links. One transaction; a second run adds nothing.
StepResult UpdateEntityTables(const QString &bandPlanPath);

// The logbook step: contacts of 85 and 255 from 10 October 2010 00:00 UTC
// on move to the entity their call names. One transaction.
StepResult UpdateLogbookEntities(const QString &logbookPath);

// The new entity a call names: 517..520, or 0 when none of the patterns
// ("PJ2", "PJ7", "PJ5"/"PJ6", "PJ4", tried in that order) occurs.
int NewEntityOfCall(const QString &call);

} // namespace velorin::gorvex
