/*
 * Reads typed dates and numbers and checks the editor's rows before any contact is changed.
 * ValidateFieldGrid goes through the rows in order, stops at the first bad one, and rewrites modes
 * and entity values in place, so rewrites made before a refusal stay in the rows.
 * EntityFollowerRows is meant to run after a good check and adds the entity values that have no
 * row. Questions, warnings and table lookups go through FieldCheckServices, which keeps this code
 * free of windows of its own.
 */
#include "main/logbookwindows/editor/fieldvalidation.h"

#include <QMessageBox>

namespace velorin {

namespace {

// The positions of day, month and year in the locale's short date form.
QString NumericOrder(const QLocale &locale)
{
    // The first place of each letter gives the order: "M/d/yy" has M at 0, d at 2 and y at 5, so
    // the result is "Mdy". A format that lacks one of the three falls back to day, month, year.
    const QString f = locale.dateFormat(QLocale::ShortFormat);
    const int d = f.indexOf(QLatin1Char('d')), m = f.indexOf(QLatin1Char('M')),
              y = f.indexOf(QLatin1Char('y'));
    if (d < 0 || m < 0 || y < 0)
        return QStringLiteral("dMy");
    QList<std::pair<int, QChar>> parts{
        {d, QLatin1Char('d')}, {m, QLatin1Char('M')}, {y, QLatin1Char('y')}};
    std::sort(parts.begin(), parts.end());
    return QString(parts[0].second) + parts[1].second + parts[2].second;
}

QDate ReadNumeric(const QString &t, const QString &order, bool shortYear)
{
    static const QLatin1Char separators[] = {QLatin1Char('/'), QLatin1Char('-'), QLatin1Char('.'),
                                             QLatin1Char(' ')};
    const QLocale c = QLocale::c();
    // Tries one separator at a time, the same one in both gaps. With order "dMy" and the text
    // "3.2.2020", "d/M/yyyy" and "d-M-yyyy" fail and "d.M.yyyy" gives 3 February 2020.
    for (const QLatin1Char sep : separators) {
        QStringList parts;
        for (const QChar p : order)
            parts << (p == QLatin1Char('d')   ? QStringLiteral("d")
                      : p == QLatin1Char('M') ? QStringLiteral("M")
                      : shortYear             ? QStringLiteral("yy")
                                              : QStringLiteral("yyyy"));
        QDate d = c.toDate(t, parts.join(sep));
        if (!shortYear && d.year() < 1000)
            continue; // "20" is no four-digit year
        if (d.isValid()) {
            // A two-digit year is read as 19xx, so years below 1950 move up a century: "49"
            // becomes 2049, while "50" stays 1950.
            if (shortYear && d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    return {};
}

void Warn(const FieldCheckServices &s, const QString &shown, const QString &spoken)
{
    s.warn(shown, spoken);
}

const FieldRow *RowOf(const QList<FieldRow> &rows, const QString &caption)
{
    for (const FieldRow &r : rows)
        if (r.caption == caption)
            return &r;
    return nullptr;
}

void ApplyEntity(QList<FieldRow> &rows, const EntityFacts &e)
{
    // The row is found by pointer and then turned into an index, because the non-const access may
    // detach the list and move its rows.
    const auto row = [&rows](const char *caption) -> FieldRow * {
        const FieldRow *r = RowOf(rows, QLatin1String(caption));
        return r ? &rows[r - rows.constData()] : nullptr;
    };
    // Rows left empty are filled too, so an entity number alone sets the country. A value such as
    // "US: Texas" is kept when the entity is the United States, as it says more than the bare
    // name.
    if (FieldRow *r = row("Country")) {
        const bool usEntity =
            e.country == QLatin1String("US") || e.country == QLatin1String("United States");
        const bool usValue = r->value == QLatin1String("United States") ||
                             r->value == QLatin1String("US") ||
                             r->value.contains(QLatin1String("US: "));
        if (r->value != e.country && !(usEntity && usValue))
            r->value = e.country;
    }
    if (FieldRow *r = row("Continent"); r && r->value != e.continent)
        r->value = e.continent;
    // A zone value that already contains the entity's zone is kept. An empty zone text is
    // contained in every value, so an entity without a zone leaves the row alone.
    if (FieldRow *r = row("CQ Zone"); r && !r->value.contains(e.cqZone))
        r->value = e.cqZone;
    if (FieldRow *r = row("ITU Zone"); r && !r->value.contains(e.ituZone))
        r->value = e.ituZone;
}

} // namespace

QDate ReadTypedDate(const QString &text, const QLocale &locale)
{
    // Runs of blanks become one, which the formats with a single blank between the parts rely on.
    const QString t = text.simplified();
    if (t.isEmpty())
        return {};
    const QLocale c = QLocale::c();
    for (const char *f : {"yyyy-MM-dd", "yyyy-M-d", "yyyyMMdd"})
        if (const QDate d = c.toDate(t, QLatin1String(f)); d.isValid())
            return d;
    // The four-digit year goes before the two-digit one. Both use the locale's order, so
    // "3/2/2020" is 3 February for "dMy" and 2 March for "Mdy".
    const QString order = NumericOrder(locale);
    if (const QDate d = ReadNumeric(t, order, false); d.isValid())
        return d;
    if (const QDate d = ReadNumeric(t, order, true); d.isValid())
        return d;
    for (const QLocale &l : {locale, c})
        for (const char *f : {"d MMM yyyy", "d-MMM-yyyy", "d MMMM yyyy", "MMM d yyyy",
                              "MMM d, yyyy", "MMMM d yyyy", "MMMM d, yyyy"})
            if (const QDate d = l.toDate(t, QLatin1String(f)); d.isValid())
                return d;
    if (const QDate d = locale.toDate(t, QLocale::LongFormat); d.isValid())
        return d;
    return {};
}

qint64 LeadingWholeNumber(const QString &text)
{
    qint64 n = 0;
    bool negative = false, started = false;
    // Blanks are skipped between digits too, so "2 91" gives 291. A sign counts only before the
    // first digit: "12-3" stops at the dash and gives 12.
    for (const QChar ch : text) {
        if (ch == QLatin1Char(' ') || ch == QLatin1Char('\t'))
            continue;
        if (!started && (ch == QLatin1Char('-') || ch == QLatin1Char('+'))) {
            negative = ch == QLatin1Char('-');
            started = true;
            continue;
        }
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            break;
        started = true;
        // Digits beyond this size are read but dropped, so a long text cannot overflow; the result
        // is still far above any range the callers accept.
        if (n < 1'000'000'000'000LL)
            n = n * 10 + (ch.unicode() - '0');
    }
    return negative ? -n : n;
}

QList<FieldRow> EntityFollowerRows(const QList<FieldRow> &rows, const FieldCheckServices &s)
{
    const FieldRow *dxcc = RowOf(rows, QStringLiteral("DXCC Num"));
    if (!dxcc || dxcc->value.isEmpty())
        return {};
    const qint64 number = LeadingWholeNumber(dxcc->value);
    // The number must fit the qint16 that entity() takes; outside 1 to 32767 nothing follows.
    if (number <= 0 || number > 32767)
        return {};
    const EntityFacts e = s.entity(qint16(number));
    const struct
    {
        const char *caption, *field;
        QString value;
    } followers[] = {{"Continent", "continent", e.continent},
                     {"CQ Zone", "cqzone", e.cqZone},
                     {"ITU Zone", "ituzone", e.ituZone}};
    QList<FieldRow> out;
    // A field that has a row is left to that row. If the grid shows DXCC Num and CQ Zone but not
    // the other two, the result holds Continent and ITU Zone, each provided the entity has a text
    // for it.
    for (const auto &f : followers)
        if (!RowOf(rows, QLatin1String(f.caption)) && !f.value.isEmpty())
            out.append({QLatin1String(f.caption), f.value, 0, QLatin1String(f.field)});
    return out;
}

bool ValidateFieldGrid(QList<FieldRow> &rows, const FieldCheckServices &s, int *focusRow)
{
    if (focusRow)
        *focusRow = -1;
    for (int i = 0; i < rows.size(); ++i) {
        FieldRow &r = rows[i];
        // An empty value means the field is not to be changed, so there is nothing to check.
        if (r.value.isEmpty())
            continue;
        if (r.caption == QLatin1String("Date End")) {
            // A single character is let through here without being read as a date; the start date
            // below has no such exception.
            if (r.value.trimmed().size() > 1 && !ReadTypedDate(r.value, s.locale()).isValid()) {
                const QString text = QStringLiteral("QSO ending date is invalid.");
                Warn(s, text, text);
                return true;
            }
        } else if (r.caption == QLatin1String("Date")) {
            if (!ReadTypedDate(r.value, s.locale()).isValid()) {
                const QString text = QStringLiteral("QSO starting date is invalid.");
                Warn(s, text, text);
                return true;
            }
        } else if (r.caption == QLatin1String("DXCC Num")) {
            const qint64 dxcc = LeadingWholeNumber(r.value);
            if (dxcc == 0) {
                // This is the one refusal that names a row for the cursor; the others leave
                // `focusRow` at -1.
                if (focusRow)
                    *focusRow = i;
                Warn(s, QStringLiteral("DXCC Num field must have a valid DXCC number."),
                     QStringLiteral("DXCC Num field must have a valid DXCC number. Press escape "
                                    "to continue."));
                return true;
            }
            // An out-of-range number is looked up as 0, since a plain cast would wrap it onto
            // another one: 40000 would become -25536.
            const qint16 number = dxcc > 32767 || dxcc < -32768 ? 0 : qint16(dxcc);
            ApplyEntity(rows, s.entity(number));
        } else if (r.caption == QLatin1String("Mode")) {
            r.value = r.value.toUpper();
            if (s.modes().contains(r.value))
                continue;
            const QString mode = r.value;
            // Cancel refuses the whole change, No writes "UNK", and any other answer opens the Add
            // Mode window, whose result replaces the typed mode.
            const int answer = s.askUnknownMode(mode);
            if (answer == QMessageBox::Cancel)
                return true;
            if (answer == QMessageBox::No) {
                rows[i].value = QStringLiteral("UNK");
                continue;
            }
            const QString added = s.addMode(mode);
            if (added.isEmpty()) {
                rows[i].value = QStringLiteral("UNK");
                return false;
            }
            rows[i].value = added;
        }
    }
    return false;
}

} // namespace velorin
