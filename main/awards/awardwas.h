#pragma once

#include "main/awards/award.h"

namespace velorin::awards {

// WAS: the 50 states, the status window, the award window and the map.
class WasAward final : public Award
{
public:
    QString name() const override;
    QString slotOf(const QSqlRecord &contact) const override;
    std::optional<int> workedSlots(const AwardLogbook &logbook, QString *error) const override;
    bool refreshTables(const QString &logbookPath, QString *error) const override;
    QList<AwardWindow> windows() const override;
    QString outputOpener() const override;
};

} // namespace velorin::awards
