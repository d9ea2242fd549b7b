#pragma once

#include "main/awards/award.h"

namespace velorin::awards {

// WAZ: the 40 CQ zones and their summary.
class WazAward final : public Award
{
public:
    QString name() const override;
    QString slotOf(const QSqlRecord &contact) const override;
    std::optional<int> workedSlots(const AwardLogbook &logbook, QString *error) const override;
    QList<AwardWindow> windows() const override;
    QString outputOpener() const override;
};

} // namespace velorin::awards
