/*
 * Answers for the WAC award which continent a contact counts for, how many slots are worked, and
 * which window shows it, leaving the counting to ComputeWac.
 */
#include "main/awards/awardwac.h"

#include "main/awards/awardwindowservices.h"
#include "main/awards/mapawards.h"
#include "main/awards/mapawardwindow.h"

#include <QSqlRecord>

namespace velorin::awards {

QString WacAward::name() const
{
    return QStringLiteral("WAC");
}

// A continent value that is not recognised gives an empty slot rather than an index outside the
// code list.
QString WacAward::slotOf(const QSqlRecord &contact) const
{
    const int i = WacContinentIndex(contact.value(QStringLiteral("continent")));
    return i < 0 ? QString() : WacContinentCodes().at(i);
}

// Counts for the first map choice in the logbook's scope. No value means the computation failed,
// which is different from a count of 0.
std::optional<int> WacAward::workedSlots(const AwardLogbook &logbook, QString *error) const
{
    const WacRequest r{
        FirstMapChoice(logbook.logbookPath, logbook.scope, WacMapAwards(), WacMapEndorsements())};
    const std::optional<WacResult> result = ComputeWac(r, error);
    return result ? std::optional<int>(WorkedSlots(result->totals)) : std::nullopt;
}

QList<AwardWindow> WacAward::windows() const
{
    return {{"OpenWAC", "WAC", "Form51", 1180, [](AwardWindowServices &s) -> QWidget * {
                 return new Form51(s.globals(), s.mapWindow());
             }}};
}

} // namespace velorin::awards
