/*
 * Plugs the WAZ award into the common Award interface: contacts become zone slots, the worked
 * total comes from the shared zone counter, and one window entry opens the summary.
 */
#include "main/awards/awardwaz.h"

#include "main/awards/awardwindowservices.h"
#include "main/awards/wazcount.h"
#include "main/awards/wazsummary.h"

#include <QSqlRecord>

namespace velorin::awards {

QString WazAward::name() const
{
    return QStringLiteral("WAZ");
}

QString WazAward::slotOf(const QSqlRecord &contact) const
{
    // The summary reads only zones of one or two characters.
    const QVariant cqzone = contact.value(QStringLiteral("cqzone"));
    const qsizetype length = cqzone.toString().size();
    // The length test comes first, so "014" gives 0 and no slot although it spells a zone, and an
    // empty or null field does the same.
    const int zone = length > 0 && length < 3 ? WazZoneOf(cqzone) : 0;
    return zone > 0 ? QString::number(zone) : QString();
}

std::optional<int> WazAward::workedSlots(const AwardLogbook &logbook, QString *error) const
{
    const std::optional<WazCounts> counts =
        CountWazZones(logbook.logbookPath, WazCategories().first(),
                      ReadWazModes(logbook.bandPlanPath), logbook.scope, error);
    if (!counts)
        return std::nullopt;
    // value() gives a default instead of asserting when the count list has no first entry.
    return counts->worked.value(0);
}

QList<AwardWindow> WazAward::windows() const
{
    return {
        {"OpenWAZSummary", "WAZ Summary", "Form90", 1179, [](AwardWindowServices &s) -> QWidget * {
             return new Form90(s.globals(), s.wazSummary());
         }}};
}

QString WazAward::outputOpener() const
{
    return QStringLiteral("OpenWAZSummary");
}

} // namespace velorin::awards
