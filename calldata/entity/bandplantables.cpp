#include "calldata/entity/bandplantables.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <array>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace velorin::calldata {

namespace {

const QLatin1String EntityColumns("ID, master_prefix, DXCC, Country, Latitude, Longitude, "
                                  "Time_Offset, CQ_Zone, ITU_Zone, Continent, Abbreviation, "
                                  "Begin_Date, End_Date");

std::optional<QString> Text(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

EntityRow ReadEntityRow(const QSqlQuery &q)
{
    EntityRow r;
    r.id = static_cast<qint16>(q.value(0).toInt());
    r.masterPrefix = Text(q.value(1));
    if (!q.value(2).isNull())
        r.dxcc = q.value(2).toInt();
    std::optional<QString> *texts[] = {&r.country,   &r.latitude, &r.longitude, &r.timeOffset,
                                       &r.cqZone,    &r.ituZone,  &r.continent, &r.abbreviation,
                                       &r.beginDate, &r.endDate};
    for (int i = 0; i < 10; ++i)
        *texts[i] = Text(q.value(i + 3));
    return r;
}

constexpr qsizetype MaxPackedLength = 12; // 38^12 < 2^64

// The digit of a call character in a packed key, 0 for a character outside.
constexpr auto PackedDigits = [] {
    std::array<quint8, 128> d{};
    for (int c = 'A'; c <= 'Z'; ++c)
        d[c] = quint8(c - 'A' + 1);
    for (int c = '0'; c <= '9'; ++c)
        d[c] = quint8(c - '0' + 27);
    d['/'] = 37;
    return d;
}();

constexpr auto PackedScale = [] {
    std::array<quint64, MaxPackedLength + 1> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 38;
    return p;
}();

quint8 PackedDigit(QChar c)
{
    const char16_t u = c.unicode();
    return u < 128 ? PackedDigits[u] : 0;
}

// Up to twelve characters of A-Z, 0-9 and "/" as one number in base 38,
// the first character highest and 0 for no character; none for other texts.
std::optional<quint64> PackedKey(QStringView key)
{
    if (key.isEmpty() || key.size() > MaxPackedLength)
        return std::nullopt;
    quint64 code = 0;
    for (const QChar c : key) {
        const quint8 digit = PackedDigit(c);
        if (digit == 0)
            return std::nullopt;
        code = code * 38 + digit;
    }
    return code * PackedScale[MaxPackedLength - key.size()];
}

// The first two characters of a packed key as one number below 38 * 38.
qsizetype PackedHead(quint64 code)
{
    constexpr quint64 headScale = [] {
        quint64 p = 1;
        for (int i = 0; i < 10; ++i)
            p *= 38;
        return p;
    }();
    return qsizetype(code / headScale);
}

// The first three characters of a packed key as one number below 38^3.
qsizetype PackedHead3(quint64 code)
{
    return qsizetype(code / PackedScale[MaxPackedLength - 3]);
}

} // namespace

struct BandPlanTables::Impl
{
    QString connection;
    bool open = false;
    sqlite3 *handle = nullptr;
    sqlite3_stmt *versionStmt = nullptr;
    qint64 dataVersion = -1;
    // The file's first bytes mapped into memory: in rollback-journal mode the
    // change counter at offset 24 moves with every commit of any connection,
    // so a check costs a memory read instead of a locked read of the file.
    QFile file;
    const uchar *header = nullptr;
    quint32 changeCounter = 0;
    quint64 generation = 0;

    // Copies of the three tables, read whole on first use after a change.
    // A key of call characters is held as a number (`PackedKey`), so a
    // search looks up the leading parts of a call without building a text
    // for each; other keys by views of `otherKeys`.
    struct Links
    {
        QHash<quint64, PrefixLink> packed;
        // Bit n for a packed key of n characters, by its first two: most
        // leading parts a search tries have no key, and this tells so
        // without the hash.
        std::array<quint16, 38 * 38> packedLengths{};
        // The same for keys of three characters or more by their first three:
        // a whole-call key shares its first two with most calls, rarely its
        // first three.
        std::vector<quint16> packedLengths3 = std::vector<quint16>(38 * 38 * 38);
        QStringList otherKeys;
        QHash<QStringView, PrefixLink> other;
        qsizetype longest = 0;

        const PrefixLink *find(QStringView key) const
        {
            if (const std::optional<quint64> code = PackedKey(key)) {
                if (!(packedLengths[PackedHead(*code)] & (1u << key.size())))
                    return nullptr;
                const auto it = packed.constFind(*code);
                return it == packed.cend() ? nullptr : &*it;
            }
            const auto it = other.constFind(key);
            return it == other.cend() ? nullptr : &*it;
        }
        // The leading parts of one text share their packed digits: each
        // part's key grows from the one before, and one look at the lengths
        // kept for the first two characters passes over the parts without a
        // key.
        const PrefixLink *findLongest(QStringView start, qsizetype minLength, qsizetype maxLength,
                                      qsizetype &length) const
        {
            // Only the parts up to `packable` are read: no clearing first.
            std::array<quint64, MaxPackedLength + 1> codes;
            const qsizetype n = std::min(maxLength, start.size());
            qsizetype packable = 0;
            for (quint64 code = 0; packable < std::min(n, MaxPackedLength); ++packable) {
                const quint8 digit = PackedDigit(start[packable]);
                if (digit == 0)
                    break;
                code += digit * PackedScale[MaxPackedLength - 1 - packable];
                codes[packable + 1] = code;
            }
            // Every part of three characters or more shares its first three.
            const quint16 longer = packable >= 3 ? packedLengths3[PackedHead3(codes[3])] : 0;
            const quint16 two = packable >= 2 ? packedLengths[PackedHead(codes[2])] : 0;
            const quint16 single = packable >= 1 ? packedLengths[PackedHead(codes[1])] : 0;
            for (length = n; length >= minLength && length > 0; --length) {
                if (length > packable) {
                    const auto it = other.constFind(start.left(length));
                    if (it != other.cend())
                        return &*it;
                    continue;
                }
                const quint64 code = codes[length];
                if (!((length == 1 ? single : length == 2 ? two : longer) & (1u << length)))
                    continue;
                const auto it = packed.constFind(code);
                if (it != packed.cend())
                    return &*it;
            }
            return nullptr;
        }
        void insert(const QString &key, const PrefixLink &link)
        {
            longest = std::max(longest, key.size());
            if (const std::optional<quint64> code = PackedKey(key)) {
                packed.insert(*code, link);
                packedLengths[PackedHead(*code)] |= quint16(1u << key.size());
                if (key.size() >= 3)
                    packedLengths3[PackedHead3(*code)] |= quint16(1u << key.size());
            } else {
                otherKeys << key;
                other.insert(otherKeys.constLast(), link);
            }
        }
    };
    std::optional<Links> links;
    std::optional<QHash<qint16, EntityRow>> entities;
    QHash<qint16, qint16> firstIdOfDxcc;
    std::optional<QHash<QString, RetiredLink>> retired;

    QSqlDatabase database() const { return QSqlDatabase::database(connection, false); }

    void dropCache()
    {
        ++generation;
        links.reset();
        entities.reset();
        firstIdOfDxcc.clear();
        retired.reset();
    }

    bool walMode() const { return header && (header[18] == 2 || header[19] == 2); }

    quint32 readChangeCounter() const
    {
        const volatile uchar *p = header + 24;
        return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
    }

    qint64 readDataVersion()
    {
        if (!versionStmt)
            return -1;
        qint64 v = -1;
        if (sqlite3_step(versionStmt) == SQLITE_ROW)
            v = sqlite3_column_int64(versionStmt, 0);
        sqlite3_reset(versionStmt);
        return v;
    }

    // Reads a whole table in stored order; false when it cannot be read.
    template <typename Row> bool readAll(const QString &sql, Row row)
    {
        QSqlQuery q(database());
        q.setForwardOnly(true);
        if (!q.exec(sql))
            return false;
        while (q.next())
            row(q);
        return true;
    }

    bool loadLinks()
    {
        if (links)
            return true;
        Links all;
        const bool ok =
            readAll(QStringLiteral("SELECT prefix, plink, inactive FROM plink ORDER BY rowid"),
                    [&all](const QSqlQuery &q) {
                        const QString key = q.value(0).toString();
                        const auto id = static_cast<qint16>(q.value(1).toInt());
                        const bool marked = q.value(2).toString() == QLatin1String("!");
                        // `all` is this pass's own: no copy shares its rows.
                        auto *known = const_cast<PrefixLink *>(all.find(key));
                        if (!known) {
                            PrefixLink link;
                            link.entityId = id;
                            link.inactive = marked;
                            if (!marked)
                                link.activeEntityId = id;
                            all.insert(key, link);
                        } else if (!marked && !known->activeEntityId) {
                            known->activeEntityId = id;
                        }
                    });
        if (ok)
            links = std::move(all);
        return ok;
    }

    bool loadEntities()
    {
        if (entities)
            return true;
        QHash<qint16, EntityRow> all;
        QHash<qint16, qint16> byDxcc;
        const bool ok = readAll(QStringLiteral("SELECT ") + EntityColumns +
                                    QStringLiteral(" FROM prefixes ORDER BY ID"),
                                [&](const QSqlQuery &q) {
                                    const EntityRow row = ReadEntityRow(q);
                                    if (all.contains(row.id))
                                        return;
                                    all.insert(row.id, row);
                                    if (const auto dxcc = SixteenBitDxcc(row.dxcc);
                                        dxcc && !byDxcc.contains(*dxcc))
                                        byDxcc.insert(*dxcc, row.id);
                                });
        if (ok) {
            entities = std::move(all);
            firstIdOfDxcc = std::move(byDxcc);
        }
        return ok;
    }

    bool loadRetired()
    {
        if (retired)
            return true;
        QHash<QString, RetiredLink> all;
        const bool ok =
            readAll(QStringLiteral("SELECT prefix, plink, Before FROM plinkold ORDER BY rowid"),
                    [&all](const QSqlQuery &q) {
                        const QString key = q.value(0).toString();
                        if (all.contains(key))
                            return;
                        RetiredLink link;
                        link.entityId = static_cast<qint16>(q.value(1).toInt());
                        link.before = q.value(2).toString();
                        all.insert(key, link);
                    });
        if (ok)
            retired = std::move(all);
        return ok;
    }

    void closeAll()
    {
        if (versionStmt) {
            sqlite3_finalize(versionStmt);
            versionStmt = nullptr;
        }
        if (!connection.isEmpty() && QSqlDatabase::contains(connection)) {
            {
                QSqlDatabase db = database();
                db.close();
            }
            QSqlDatabase::removeDatabase(connection);
        }
        if (header) {
            file.unmap(const_cast<uchar *>(header));
            header = nullptr;
        }
        file.close();
        open = false;
        handle = nullptr;
        dropCache();
    }
};

BandPlanTables::BandPlanTables() : d(std::make_unique<Impl>())
{
    d->connection = QStringLiteral("pellum-bandplan-%1").arg(quintptr(this), 0, 16);
}

BandPlanTables::~BandPlanTables()
{
    d->closeAll();
}

bool BandPlanTables::open(const QString &path, QString *error)
{
    d->closeAll();
    const auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        d->closeAll();
        return false;
    };
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("File not found: ") + path);
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        if (db.open()) {
            const QVariant h = db.driver()->handle();
            if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
                d->handle = *static_cast<sqlite3 *const *>(h.constData());
            // The tables must be there; their rows are read on first use.
            QSqlQuery probe(db);
            for (const char *table : {"plink", "prefixes", "plinkold"}) {
                if (!probe.exec(
                        QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(QLatin1String(table)))) {
                    failure = QStringLiteral("The entity tables cannot be read: ") +
                              probe.lastError().text();
                    break;
                }
                probe.finish();
            }
        } else {
            failure = db.lastError().text();
        }
    }
    if (!failure.isEmpty())
        return fail(failure);
    if (!d->handle || sqlite3_prepare_v2(d->handle, "PRAGMA data_version", -1, &d->versionStmt,
                                         nullptr) != SQLITE_OK)
        return fail(QStringLiteral("The database driver gives no change counter."));
    d->open = true;
    d->dataVersion = d->readDataVersion();
    d->file.setFileName(path);
    if (d->file.open(QIODevice::ReadOnly) && d->file.size() >= 100) {
        d->header = d->file.map(0, 100);
        if (d->header)
            d->changeCounter = d->readChangeCounter();
    }
    return true;
}

bool BandPlanTables::isOpen() const
{
    return d->open;
}

void BandPlanTables::refresh()
{
    if (!d->open)
        return;
    if (d->header && !d->walMode()) {
        const quint32 counter = d->readChangeCounter();
        if (counter != d->changeCounter) {
            d->changeCounter = counter;
            d->dropCache();
        }
        return;
    }
    const qint64 v = d->readDataVersion();
    if (v != d->dataVersion) {
        d->dataVersion = v;
        d->dropCache();
    }
}

quint64 BandPlanTables::generation() const
{
    return d->generation;
}

const PrefixLink *BandPlanTables::findLink(QStringView key)
{
    if (!d->open || !d->loadLinks())
        return nullptr;
    return d->links->find(key);
}

const PrefixLink *BandPlanTables::findLongestLink(QStringView start, qsizetype minLength,
                                                  qsizetype maxLength, qsizetype &length)
{
    length = 0;
    if (!d->open || !d->loadLinks())
        return nullptr;
    return d->links->findLongest(start, minLength, maxLength, length);
}

qsizetype BandPlanTables::longestLinkKey()
{
    return d->open && d->loadLinks() ? d->links->longest : 0;
}

const EntityRow *BandPlanTables::findEntity(qint16 id)
{
    if (!d->open || !d->loadEntities())
        return nullptr;
    const auto it = d->entities->constFind(id);
    return it == d->entities->constEnd() ? nullptr : &*it;
}

const EntityRow *BandPlanTables::findEntityByDxcc(qint16 dxcc)
{
    if (!d->open || !d->loadEntities())
        return nullptr;
    const auto id = d->firstIdOfDxcc.constFind(dxcc);
    return id == d->firstIdOfDxcc.constEnd() ? nullptr : findEntity(*id);
}

QList<EntityRow> BandPlanTables::entityRows()
{
    if (!d->open || !d->loadEntities())
        return {};
    return d->entities->values();
}

const RetiredLink *BandPlanTables::findRetiredLink(const QString &key)
{
    if (!d->open || !d->loadRetired())
        return nullptr;
    const auto it = d->retired->constFind(key);
    return it == d->retired->constEnd() ? nullptr : &*it;
}

BandPlanTables::MarkResult BandPlanTables::markInactive(const QString &key, QString *error)
{
    if (!d->open) {
        if (error)
            *error = QStringLiteral("The band-plan database is not open.");
        return MarkResult::Failed;
    }
    QSqlQuery q(d->database());
    q.prepare(QStringLiteral("UPDATE plink SET inactive = '!' WHERE rowid = (SELECT rowid FROM "
                             "plink WHERE prefix = ? ORDER BY rowid LIMIT 1)"));
    q.addBindValue(key);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return MarkResult::Failed;
    }
    // Our own writes do not move the change counter of this connection.
    d->dropCache();
    return q.numRowsAffected() > 0 ? MarkResult::Marked : MarkResult::NoRow;
}

} // namespace velorin::calldata
