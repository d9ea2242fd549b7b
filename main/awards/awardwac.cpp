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

QString WacAward::slotOf(const QSqlRecord &contact) const
{
    const int i = WacContinentIndex(contact.value(QStringLiteral("continent")));
    return i < 0 ? QString() : WacContinentCodes().at(i);
}

std::optional<int> WacAward::workedSlots(const AwardLogbook &logbook, QString *error) const
{
    WacRequest r;
    r.logbookPath = logbook.logbookPath;
    r.award = WacMapAwards().first();
    r.endorsement = WacMapEndorsements().first();
    r.scope = logbook.scope;
    const std::optional<WacResult> result = ComputeWac(r, error);
    if (!result)
        return std::nullopt;
    const MapTotals &t = result->totals;
    return t.worked + t.pending + t.confirmed;
}

QList<AwardWindow> WacAward::windows() const
{
    return {{"OpenWAC", "WAC", "Form51", 1180, [](AwardWindowServices &s) -> QWidget * {
                 return new Form51(s.globals(), s.mapWindow());
             }}};
}

} // namespace velorin::awards
