#pragma once

#include "calldata/entity/entitytables.h"

#include <QList>
#include <memory>

namespace velorin::calldata {

// The entity tables of the band-plan database on a connection of their own.
// Rows read once are kept in memory; `refresh` drops them as soon as another
// connection (the entity editor, the CTY transfer, another program) has
// committed a change to the file.
class BandPlanTables final : public EntityTables
{
public:
    BandPlanTables();
    ~BandPlanTables() override;
    BandPlanTables(const BandPlanTables &) = delete;
    BandPlanTables &operator=(const BandPlanTables &) = delete;

    // Opens an existing database file; never creates one.
    bool open(const QString &path, QString *error = nullptr);
    bool isOpen() const;

    // Cheap when nothing changed: one check of the file's change counter.
    void refresh();
    // Counts the times the rows read were dropped: a holder of answers
    // worked out from them knows they may be out of date.
    quint64 generation() const;

    const PrefixLink *findLink(QStringView key) override;
    const PrefixLink *findLongestLink(QStringView start, qsizetype minLength, qsizetype maxLength,
                                      qsizetype &length) override;
    qsizetype longestLinkKey() override;
    const EntityRow *findEntity(qint16 id) override;
    const RetiredLink *findRetiredLink(const QString &key) override;
    // The first entity row of a DXCC number (lowest ID).
    const EntityRow *findEntityByDxcc(qint16 dxcc);
    // Every entity row, in no particular order.
    QList<EntityRow> entityRows();

    enum class MarkResult { Marked, NoRow, Failed };
    // Sets `inactive` to "!" on the first row of the key.
    MarkResult markInactive(const QString &key, QString *error = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace velorin::calldata
