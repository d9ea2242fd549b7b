/*
 * Connects the WAS award to its state lookup, its computation and its three windows. Contacts are
 * matched by entity number and state together, and the count comes from the totals of ComputeWas.
 */
#include "main/awards/awardwas.h"

#include "main/awards/awardwindowservices.h"
#include "main/awards/mapawards.h"
#include "main/awards/mapawardwindow.h"
#include "main/awards/wasawardwindow.h"
#include "main/awards/wasstatus.h"

#include <QSqlRecord>

namespace velorin::awards {

QString WasAward::name() const
{
    return QStringLiteral("WAS");
}

// The state alone is not enough, so the entity number goes with it; a missing or unreadable number
// is passed as 0.
QString WasAward::slotOf(const QSqlRecord &contact) const
{
    return WasStateOf(contact.value(QStringLiteral("dxcc")).toInt(),
                      contact.value(QStringLiteral("state")));
}

// The two empty braces leave the last request members at their empty values, and a failed
// computation gives no value instead of 0.
std::optional<int> WasAward::workedSlots(const AwardLogbook &logbook, QString *error) const
{
    const WasRequest r{
        FirstMapChoice(logbook.logbookPath, logbook.scope, WasMapAwards(), WasMapEndorsements()),
        {},
        {}};
    const std::optional<WasResult> result = ComputeWas(r, error);
    return result ? std::optional<int>(WorkedSlots(result->totals)) : std::nullopt;
}

bool WasAward::refreshTables(const QString &logbookPath, QString *error) const
{
    return CompleteAlaskaHawaii(logbookPath, error);
}

QList<AwardWindow> WasAward::windows() const
{
    // WAS Award comes back where the operator moved it.
    return {
        {"OpenWASAward", "WAS Award", "Form87", 1184,
         [](AwardWindowServices &s) -> QWidget * { return new Form87(s.globals(), s.wasAward()); },
         nullptr, nullptr, "WASAward", true},
        {"OpenWASStatus", "WAS Status", "Form86", 1183,
         [](AwardWindowServices &s) -> QWidget * {
             return new Form86(s.globals(), s.wasStatus());
         }},
        {"OpenWAS", "WAS", "Form50", 1182,
         [](AwardWindowServices &s) -> QWidget * {
             return new Form50(s.globals(), s.mapWindow());
         }},
    };
}

// Has to match the opener text of the status entry in windows() letter for letter, so a rename
// must be made in both places.
QString WasAward::outputOpener() const
{
    return QStringLiteral("OpenWASStatus");
}

} // namespace velorin::awards
