/*
 * Answers for DXCC what the award list asks of an award: a contact's slot, the number of worked
 * entities, the logbook tables and the windows. The class adds no fields of its own, so its
 * methods work from the record, paths or services passed in. The window entries hold functions
 * that build a form only when one is called.
 */
#include "main/awards/awarddxcc.h"

#include "main/awards/awardtables.h"
#include "main/awards/awardwindowservices.h"
#include "main/awards/dxccaward.h"
#include "main/awards/dxccgrid.h"
#include "main/awards/dxccsummary.h"
#include "main/awards/dxccsummarywindow.h"
#include "main/awards/entitystatuswindow.h"
#include "main/core/logviewstate.h"

#include <QSqlRecord>

namespace velorin::awards {

QString DxccAward::name() const
{
    return QStringLiteral("DXCC");
}

// The slot is the entity number as text, so 291 gives "291". A null, zero, negative or non-numeric
// dxcc gives an empty string, meaning the contact fills no slot.
QString DxccAward::slotOf(const QSqlRecord &contact) const
{
    const int dxcc = contact.value(QStringLiteral("dxcc")).toInt();
    return dxcc > 0 ? QString::number(dxcc) : QString();
}

std::optional<int> DxccAward::workedSlots(const AwardLogbook &logbook, QString *error) const
{
    DxccSummaryInput in;
    in.logbookPath = logbook.logbookPath;
    in.bandPlanPath = logbook.bandPlanPath;
    in.award = QStringLiteral("Mixed");
    in.scope = logbook.scope;
    in.modes = ReadWazModes(logbook.bandPlanPath);
    // A failed count returns nothing rather than 0, so a caller can tell it from a log with no
    // entity worked.
    const std::optional<DxccSummaryCounts> counts = CountDxccSummary(in, error);
    if (!counts)
        return std::nullopt;
    return counts->worked.value(0);
}

QStringList DxccAward::tables() const
{
    return {QStringLiteral("Temp70"), QStringLiteral("LogView70")};
}

bool DxccAward::refreshTables(const QString &logbookPath, QString *error) const
{
    // The && stops at the first failure: if the entity table cannot be made, the log view table is
    // not tried.
    if (CreateAwardEntityTable(logbookPath) && CreateLogViewTable(logbookPath))
        return true;
    if (error)
        *error = QStringLiteral("The DXCC award tables cannot be made in ") + logbookPath;
    return false;
}

QList<AwardWindow> DxccAward::windows() const
{
    // The DXCC award window places itself (its own saved state and the award
    // windows' shared position), so the opener keeps no placement for it.
    return {
        {"OpenDXCCAward", "DXCC Award", "Form70", 1188,
         [](AwardWindowServices &s) -> QWidget * {
             auto *form = new Form70(s.globals(), s.dxccAward());
             form->setPrompts(s.prompts());
             return form;
         },
         nullptr, nullptr, nullptr, true},
        {"OpenDXCCEntityStatus", "DXCC Entity Status", "Form49", 1185,
         [](AwardWindowServices &s) -> QWidget * {
             auto *form = new Form49(s.globals(), s.entityStatus());
             // The form is the receiver, so Qt drops the connection when the window is destroyed.
             QObject::connect(&s.logView(), &LogViewState::rowMoved, form, &Form49::logRowMoved);
             return form;
         },
         "49", "Form77"},
        {"OpenDXCCSummary", "DXCC Summary", "Form27", 1186,
         [](AwardWindowServices &s) -> QWidget * {
             return new Form27(s.globals(), s.dxccSummary());
         },
         nullptr, nullptr, nullptr, true},
        {"OpenDXCCGrid", "DXCC Entity Status Grid: Mixed", "Form54", 1187,
         [](AwardWindowServices &s) -> QWidget * {
             return new Form54(s.globals(), s.entityGrid());
         },
         nullptr, nullptr, nullptr, true},
    };
}

QString DxccAward::outputOpener() const
{
    // Has to match the opener key of the summary entry in windows().
    return QStringLiteral("OpenDXCCSummary");
}

} // namespace velorin::awards
