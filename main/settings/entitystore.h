#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace velorin {
class StoredTables;
}

namespace velorin::settings {

// One row of `prefixes`, its columns as text the way the windows show them.
struct EntityFields
{
    QString country, prefix, cqZone, ituZone, continent, latitude, longitude, timeOffset;
    QString dxcc, beginDate, endDate;
    bool deleted = false;
    bool use = false;
};

struct EntityRow
{
    qint32 id = 0;
    QString masterPrefix;
    EntityFields fields;
};

// A current (`plink`) or retired (`plinkold`) link of an entity.
struct LinkRow
{
    qint32 id = 0;
    QString prefix;
    bool special = false; // `inactive` is "!"
    QString before;       // retired links only
};

// An entry of a prefix list that a save writes back: the id of its stored
// link row, or 0 for an entry not stored yet.
struct ListedPrefix
{
    QString prefix;
    qint32 linkId = 0;
};

// An entry of the entity editor's prefix list.
struct EditedLink
{
    QChar table;   // 'A' from plink, 'D' from plinkold
    qint32 id = 0; // the row in that table
    QString prefix;
    bool current = true;  // bold: kept or made a current link
    bool special = false; // red: stored as a special call
    QString before;       // the year for a retired link
};

// The entity tables of the band-plan database for the windows that edit
// them. Every write is one transaction; a failure leaves the tables as they
// were and says why.
class EntityStore
{
public:
    // `saves`, when given, hears of every write that commits.
    explicit EntityStore(StoredTables *saves = nullptr);
    ~EntityStore();
    EntityStore(const EntityStore &) = delete;
    EntityStore &operator=(const EntityStore &) = delete;

    // Opens an existing file; never creates one.
    bool open(const QString &path, QString *error = nullptr);
    bool isOpen() const;
    QString lastError() const;

    std::optional<EntityRow> entity(qint32 id) const;
    // Every row in table order: id, name and deleted flag.
    QList<EntityRow> entities() const;
    // First row (lowest id) whose lower-cased name or prefix equals the
    // lower-cased text, deleted rows left out.
    std::optional<qint32> entityByName(const QString &name) const;
    std::optional<qint32> entityByPrefix(const QString &prefix) const;
    // The same by prefix, deleted rows included: a main prefix looked up
    // on purpose shows its entity whatever its state.
    std::optional<qint32> anyEntityByPrefix(const QString &prefix) const;
    // First row of a DXCC number.
    std::optional<qint32> entityByDxcc(qint32 dxcc) const;
    // The entity of the first `plink` row of the text; `anyCase` compares
    // lower-cased texts. Only when that entity exists.
    std::optional<qint32> entityOfLink(const QString &prefix, bool anyCase) const;
    QList<LinkRow> links(qint32 entityId) const;
    // The links of an entity row together with those of the rows of its
    // number that carry some prefixes' own zones (`use` false), in link order.
    QList<LinkRow> entityLinks(qint32 entityId) const;
    QList<LinkRow> retiredLinks(qint32 entityId) const;
    // Rows of the number whose `use` is true.
    int countDxccMasters(qint32 dxcc, std::optional<qint32> exceptId = {}) const;
    // Writes the comparator's database side into the entity and brings its
    // links in line with the list: stored links the list no longer holds
    // are detached (`plink` 0), new entries are stored and get their ids.
    bool saveComparatorEdits(qint32 entityId, const EntityFields &f, QList<ListedPrefix> &list);
    // A new entity from the comparator with its links; its id, 0 on failure.
    qint32 addCtyEntity(qint32 dxcc, const EntityFields &f, QList<ListedPrefix> &list);
    // The links saving detached.
    bool deleteDetachedLinks();

    // The entity editor's save of one entity and its links.
    bool saveEntity(qint32 entityId, const EntityFields &f, const QList<EditedLink> &links);
    qint32 addEntity(const QString &name);
    bool removeEntity(qint32 entityId);
    bool addLink(const QString &prefix, qint32 entityId);
    bool removeLink(QChar table, qint32 id);

    QString connectionName() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace velorin::settings
