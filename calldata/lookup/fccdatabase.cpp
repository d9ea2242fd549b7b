/*
 * Reads a licence from the local FCC database in two steps. locate() finds the row for a call and
 * keeps its usi key, class and previous call; map() then uses that key to collect name, address,
 * e-mail and dates from the other tables into a CallRecord. Columns go through ReadInto, so one
 * that is null or absent leaves its field untouched. The position is not in these tables: it comes
 * from the ZIP code through a callback.
 */
#include "calldata/lookup/fccdatabase.h"

#include "calldata/entity/privateconnection.h"
#include "calldata/lookup/addresstext.h"
#include "calldata/lookup/callbookanswers.h"
#include "calldata/lookup/callrecord.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace velorin::calldata {

namespace {

// Reads the digits up to the first other character: "02134" gives 2134 and "12A45" gives 12. The
// caller passes five characters, so the value cannot overflow.
int ZipValue(const QString &zip)
{
    int value = 0;
    // A digit of another script ends the code, as it ends a number.
    for (const QChar c : zip) {
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// A column read as text; a null or missing column leaves `slot` as it was.
void ReadInto(const QSqlQuery &q, const char *column, QString &slot)
{
    const int i = q.record().indexOf(QLatin1String(column));
    if (i < 0)
        return;
    const QVariant v = q.value(i);
    if (!v.isNull())
        slot = v.toString();
}

QString Column(const QSqlQuery &q, const char *column)
{
    // Starts empty, so a null or missing column reads as empty text here.
    QString text;
    ReadInto(q, column, text);
    return text;
}

} // namespace

bool FillPositionFromZip(CallRecord &r, const ZipPosition &zipPosition)
{
    if (r.PostalCode.size() != 5 || !zipPosition)
        return false;
    const int zip = ZipValue(r.PostalCode);
    if (zip <= 1 || zip >= 99999)
        return false;
    QString lat, lon;
    if (!zipPosition(zip, &lat, &lon))
        return false;
    r.DXLatitude = lat;
    // The minus turns the stored west-positive longitude into an east-positive one: "71.06"
    // becomes "-71.06".
    r.DXLongitude = QLatin1Char('-') + lon;
    return true;
}

struct FccDatabase::Impl
{
    PrivateConnection connection;
    qint64 usi = 0;
    QString operatorClass, previousCall;
};

FccDatabase::FccDatabase() : d(std::make_unique<Impl>()) {}

FccDatabase::~FccDatabase() = default;

bool FccDatabase::open(const QString &path)
{
    // Opened read only, SQLite does not create a missing file, so a wrong path fails here instead
    // of leaving an empty database.
    return d->connection.open("fcc", this, path, QStringLiteral("QSQLITE_OPEN_READONLY"));
}

bool FccDatabase::isOpen() const
{
    return d->connection.isOpen();
}

// map() may follow only when this answers true; on false the licence found earlier stays in place.
bool FccDatabase::locate(const QString &call)
{
    if (!d->connection.isOpen())
        return false;
    // Every column by name: a database of an older layout lacks some, and
    // what it holds is still read.
    QSqlQuery q(d->connection.database());
    q.prepare(
        QStringLiteral("SELECT * FROM Amateur WHERE callsign = ? ORDER BY rowid DESC LIMIT 1"));
    q.addBindValue(call);
    if (!q.exec() || !q.next())
        return false;
    d->usi = q.value(q.record().indexOf(QStringLiteral("usi"))).toLongLong();
    d->operatorClass = Column(q, "OperatorClass");
    d->previousCall = Column(q, "PreviousCallSign");
    return true;
}

void FccDatabase::map(CallRecord &r, const ZipPosition &zipPosition) const
{
    r.LicenseClass = LicenseWord(d->operatorClass);
    r.PreviousCall = d->previousCall;
    // Runs one query for the located licence and answers null when it fails or has no row, so each
    // caller tests the pointer before reading.
    const auto row = [this](const char *sql) {
        auto q = std::make_unique<QSqlQuery>(d->connection.database());
        q->prepare(QLatin1String(sql));
        q->addBindValue(d->usi);
        if (!q->exec() || !q->next())
            q.reset();
        return q;
    };
    if (const auto e = row("SELECT * FROM Entity WHERE usi = ? ORDER BY rowid LIMIT 1")) {
        const QString first = Column(*e, "firstname");
        const QString mi = Column(*e, "mi");
        const QString last = Column(*e, "lastname");
        // "John", "Q", "Smith" give "John Q Smith". With no initial the second blank is left out,
        // and the trim removes the blank that an empty suffix leaves.
        QString full = CapitalizeWords(first) + QLatin1Char(' ') + mi;
        if (!mi.isEmpty())
            full += QLatin1Char(' ');
        full += CapitalizeWords(last) + QLatin1Char(' ') + CapitalizeWords(Column(*e, "suffix"));
        r.FullName = TrimBlanks(full);
        // An organisation's licence has no personal name.
        if (r.FullName.isEmpty())
            if (const auto n = row("SELECT entityname FROM EntityName WHERE usi = ? "
                                   "ORDER BY rowid LIMIT 1"))
                r.FullName = CapitalizeWords(Column(*n, "entityname"));
        r.FirstName = CapitalizeWords(first);
        r.Lastname = CapitalizeWords(last);
        r.MiddleName = mi;
        if (const auto m = row("SELECT email FROM Email WHERE usi = ? ORDER BY rowid LIMIT 1"))
            ReadInto(*m, "email", r.EmailAddress);
        ReadInto(*e, "streetaddress", r.Street);
        ReadInto(*e, "city", r.City);
        ReadInto(*e, "state", r.State);
        ReadInto(*e, "zipcode", r.PostalCode);
        // The postal code has to be read before this. A position already in the record is kept.
        if (r.DXLatitude.isEmpty())
            FillPositionFromZip(r, zipPosition);
        r.Country = QStringLiteral("US");
        QString qth;
        const QString street = TrimBlanks(r.Street);
        const QString box = TrimBlanks(Column(*e, "pobox"));
        const QString city = TrimBlanks(r.City);
        const QString state = TrimBlanks(r.State);
        if (!street.isEmpty())
            qth += CapitalizeWords(street) + QStringLiteral(", ");
        if (!box.isEmpty())
            qth += QStringLiteral("PO Box ") + box + QStringLiteral(", ");
        if (!city.isEmpty())
            qth += CapitalizeWords(city) + QStringLiteral(", ");
        if (!state.isEmpty())
            qth += state + QLatin1Char(' ');
        // Empty parts have brought no separator, so the text reads like "12 Main St, Boston, MA
        // 02134", or "Boston, 02134" without street, box and state.
        r.QTH = NormalizePOBox(qth + r.PostalCode);
    }
    // Stands outside the Entity block, so the dates are filled even for a licence that has no
    // Entity row.
    if (const auto n = row("SELECT * FROM EntityName WHERE usi = ? ORDER BY rowid LIMIT 1")) {
        ReadInto(*n, "GrantedDate", r.DateFirstIssue);
        ReadInto(*n, "ExpirationDate", r.ExpirationDate);
    }
}

} // namespace velorin::calldata
