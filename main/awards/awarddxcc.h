#pragma once

#include "main/awards/award.h"

namespace velorin::awards {

// DXCC: the entities, the award window and its tables, the grid, the entity status and the summary.
class DxccAward final : public Award
{
public:
    QString name() const override;
    QString slotOf(const QSqlRecord &contact) const override;
    std::optional<int> workedSlots(const AwardLogbook &logbook, QString *error) const override;
    QStringList tables() const override;
    bool refreshTables(const QString &logbookPath, QString *error) const override;
    QList<AwardWindow> windows() const override;
    QString outputOpener() const override;
};

} // namespace velorin::awards
