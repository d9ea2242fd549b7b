#pragma once

#include "main/awards/award.h"

namespace velorin::awards {

// WAC: the six continents on the map.
class WacAward final : public Award
{
public:
    QString name() const override;
    QString slotOf(const QSqlRecord &contact) const override;
    std::optional<int> workedSlots(const AwardLogbook &logbook, QString *error) const override;
    QList<AwardWindow> windows() const override;
};

} // namespace velorin::awards
