/*
 * Turns raw callbook text into display text: zones for a state, word capitals, tidy address lines
 * and readable dates. The functions keep no state and return new strings, so they can be called in
 * any order. The zone functions share one constant table, and the address tidying relies on the
 * blank trimming here.
 */
#include "calldata/lookup/addresstext.h"

#include <QDate>
#include <QLocale>

namespace velorin::calldata {

namespace {

struct StateZones
{
    const char *state;
    int cq;
    int itu;
};

// Keys must stay in lower case, since FindState lowers its input before comparing. The order of
// rows does not matter, as the search goes through them one by one.
constexpr StateZones Zones[] = {
    {"ak", 1, 1}, {"al", 5, 8}, {"ar", 4, 7}, {"az", 3, 6}, {"ca", 3, 6}, {"co", 4, 7},
    {"ct", 5, 8}, {"dc", 5, 8}, {"de", 5, 8}, {"fl", 5, 8}, {"ga", 5, 8}, {"hi", 31, 61},
    {"ia", 4, 7}, {"id", 3, 6}, {"il", 4, 8}, {"in", 4, 8}, {"ks", 4, 7}, {"ky", 4, 8},
    {"la", 4, 7}, {"ma", 5, 8}, {"md", 5, 8}, {"me", 5, 8}, {"mi", 4, 8}, {"mn", 4, 7},
    {"mo", 4, 7}, {"ms", 4, 8}, {"mt", 4, 6}, {"nc", 5, 8}, {"nd", 4, 7}, {"ne", 4, 7},
    {"nh", 5, 8}, {"nj", 5, 8}, {"nm", 4, 7}, {"nv", 3, 6}, {"ny", 5, 8}, {"oh", 4, 8},
    {"ok", 4, 7}, {"or", 3, 6}, {"pa", 5, 8}, {"ri", 5, 8}, {"sc", 5, 8}, {"sd", 4, 7},
    {"tn", 4, 8}, {"tx", 4, 7}, {"ut", 3, 6}, {"va", 5, 8}, {"vt", 5, 8}, {"wa", 3, 6},
    {"wi", 4, 8}, {"wv", 5, 8}, {"wy", 4, 6},
};

// Pads to two digits: 5 gives "05", 31 stays "31", and the 0 used for an unknown state gives "00".
QString ZoneText(int zone)
{
    const QString t = QString::number(zone);
    return t.size() == 1 ? QStringLiteral("0") + t : t;
}

const StateZones *FindState(const QString &state)
{
    const QString s = state.toLower();
    for (const StateZones &z : Zones)
        if (s == QLatin1String(z.state))
            return &z;
    return nullptr;
}

void ReplaceAll(QString &text, const char *find, const char *with)
{
    text.replace(QLatin1String(find), QLatin1String(with), Qt::CaseSensitive);
}

} // namespace

QString CQZoneFromState(const QString &state)
{
    const StateZones *z = FindState(state);
    return ZoneText(z ? z->cq : 0);
}

QString ITUZoneFromState(const QString &state)
{
    // Alaska is answered with a pair of zones before the table is read, so the single ITU number
    // in its row is not used here.
    if (state.toLower() == QLatin1String("ak"))
        return QStringLiteral("01/02");
    const StateZones *z = FindState(state);
    return ZoneText(z ? z->itu : 0);
}

QString CapitalizeWords(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool upper = true;
    for (const QChar c : text) {
        out += upper ? c.toUpper() : c.toLower();
        // Set after the character is written, so a separator affects the next one. An apostrophe
        // is no separator: "O'NEIL" gives "O'neil".
        upper = c == QLatin1Char(' ') || c == QLatin1Char('.') || c == QLatin1Char(',') ||
                c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('(');
    }
    return out;
}

QString TrimBlanks(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' '))
        ++b;
    // The test against b stops the scan on a text of blanks alone, where both ends have already
    // met and the result is empty.
    while (e > b && s.at(e - 1) == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

QString NormalizePOBox(const QString &text)
{
    // Only blanks are trimmed here, so line breaks survive.
    QString t = TrimBlanks(text);
    if (t.size() <= 1)
        return t;
    if (t.endsWith(QLatin1Char(',')))
        t.chop(1);
    ReplaceAll(t, "Po ", "PO ");
    ReplaceAll(t, "P.o.", "P.O. ");
    ReplaceAll(t, "Pob ", "POB ");
    ReplaceAll(t, "P.O.box", "PO Box ");
    ReplaceAll(t, "Po.box", "PO Box ");
    // Stray full stops before commas go first, then blanks are added after the punctuation, and
    // last the doubled blanks are reduced. "Main St.,Apt 4" becomes "Main St,Apt 4" and then "Main
    // St, Apt 4". With the spacing done first, ".," would be split and no longer match.
    ReplaceAll(t, ".,", ",");
    ReplaceAll(t, ". ,", ",");
    ReplaceAll(t, ",", ", ");
    ReplaceAll(t, ".", ". ");
    ReplaceAll(t, "  ", " ");
    if (TrimBlanks(t) == QLatin1String(","))
        t.clear();
    // A comma is left in front when the first part of a joined address was empty: ", Dayton, OH"
    // gives "Dayton, OH".
    if (t.startsWith(QLatin1Char(','))) {
        t.remove(0, 1);
        t = TrimBlanks(t);
    }
    return t;
}

QString FormatCompactDate(const QString &text)
{
    if (text.size() != 8)
        return {};
    const QString year = text.left(4);
    const QString month = text.mid(4, 2);
    const QString day = text.mid(6, 2);
    const QString built = month + QLatin1Char('/') + day + QLatin1Char('/') + year;
    bool oky = false, okm = false, okd = false;
    const QDate date(year.toInt(&oky), month.toInt(&okm), day.toInt(&okd));
    // The month name follows the application's default locale. A text such as "20241345" fails the
    // validity test and comes back as "13/45/2024".
    if (oky && okm && okd && date.isValid())
        return QLocale().toString(date, QStringLiteral("dd MMM yyyy"));
    return built;
}

} // namespace velorin::calldata
