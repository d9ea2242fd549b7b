/*
 * Checks the edited rows before a save and brings the fields that depend on the entity number into
 * line. CheckQsoFields refuses an empty call, then walks the rows; reaching DXCC Num sets country,
 * continent and zones from looked-up facts, and a changed country or continent is put to the
 * operator at the end. ChecksAllowSave decides from the outcome text whether the contact may be
 * written. EntityFollowers covers the continent and zones that have no row in the grid.
 */
#include "main/logcompanions/qsoedit/qsofieldchecks.h"

#include "main/logwindow/entryrules.h"

#include <QMessageBox>

namespace velorin {

namespace {

void Say(const CheckPrompts &p, const QString &text)
{
    p.speak(text);
}

// A field the save cannot go on without: spoken, shown, and the grid goes there.
CheckResult Refused(const CheckPrompts &p, const QString &text, const QString &outcome, int row)
{
    Say(p, text + QStringLiteral(" Press escape to continue."));
    p.warn(text);
    CheckResult r;
    r.outcome = outcome;
    r.focusRow = row;
    return r;
}

bool IsUs(const QString &country)
{
    return country == QLatin1String("US") || country == QLatin1String("United States");
}

// A zone row follows the call's zone; an unknown call answers nothing.
void CheckZone(QsoEditRows &rows, const QString &caption, const QString &zone,
               const CheckPrompts &p, CheckResult &r)
{
    const int i = QsoRowOf(rows, caption);
    if (i < 0)
        return;
    QsoEditRow &row = rows[i];
    if (!row.value.isNull())
        row.value = row.value.toString().trimmed();
    const QString value = row.value.toString();
    if (!zone.isEmpty()) {
        if (row.value.isNull() || value.isEmpty()) {
            row.value = zone;
            r.changed = true;
        } else if (value != zone) {
            const QString question = QStringLiteral("Do you want to replace ") + caption +
                                     QLatin1Char(' ') + value + QStringLiteral(" with ") + zone +
                                     QStringLiteral(" based on lookup?");
            if (p.askReplace(question)) {
                row.value = zone;
                r.changed = true;
            }
        }
    }
    // Zones are kept in two digits, so "5" becomes "05". This also runs when the lookup gave no
    // zone, and does not by itself count as an edit.
    if (row.value.toString().size() == 1)
        row.value = QLatin1Char('0') + row.value.toString();
}

// The zone of the contact's entity: the call's own while the call belongs
// to that entity (or is not known), else the entity's.
QString EntityZone(const CallFacts &facts, const QString &call, const QString &dxcc, bool cq)
{
    // The numbers are compared as readings, not as text, so "006" and "6" are the same entity. For
    // a call from another entity the call's own zone would not fit, so the entity table is asked
    // with the number instead.
    const QString own = CallbookAnswer(facts(QStringLiteral("GetQuickPrefixDXCCNumber"), call));
    if (own.trimmed().isEmpty() || NumericReading(own) == NumericReading(dxcc))
        return CallbookAnswer(
            facts(cq ? QStringLiteral("GetCQZone") : QStringLiteral("GetITUZone"), call));
    return CallbookAnswer(facts(
        cq ? QStringLiteral("GetCQZoneFromDXCC") : QStringLiteral("GetITUZoneFromDXCC"), dxcc));
}

QString TwoDigitZone(const QString &zone)
{
    return zone.size() == 1 ? QLatin1Char('0') + zone : zone;
}

} // namespace

CheckResult CheckQsoFields(QsoEditRows &rows, const CallFacts &facts, const CheckPrompts &p)
{
    CheckResult r;
    QString call;
    // A grid without a Call row passes this check, and the lookups below then run with an empty
    // call.
    if (const int c = QsoRowOf(rows, QStringLiteral("Call")); c >= 0) {
        const QVariant v = rows.at(c).value;
        if (v.isNull() || v.toString().isEmpty())
            return Refused(p, QStringLiteral("Call field must have valid call."),
                           QStringLiteral("Bad callsign"), c);
        call = v.toString().trimmed();
    }
    bool update = false;
    QString lastKind;
    for (int i = 0; i < rows.size(); ++i) {
        QsoEditRow &row = rows[i];
        if (row.caption == QLatin1String("QSL-R") || row.caption == QLatin1String("QSL-S")) {
            lastKind = QStringLiteral("Bad QSL-R or QSL-S");
            // An empty letter becomes one blank, while a null stays null.
            if (!row.value.isNull() && row.value.toString().isEmpty())
                row.value = QStringLiteral(" ");
            continue;
        }
        if (row.caption != QLatin1String("DXCC Num"))
            continue;
        lastKind = QStringLiteral("Bad DXCC Number");
        // Letter case matters in these outcomes: "Bad DXCC Number" from here does not stop the
        // save in ChecksAllowSave, while "Bad DXCC number" from Refused does.
        if (row.value.isNull()) {
            r.outcome = lastKind;
            return r;
        }
        const QString number = row.value.toString();
        if (number.isEmpty() || NumericReading(number) == 0)
            return Refused(p, QStringLiteral("DXCC Num field must have a valid DXCC number."),
                           QStringLiteral("Bad DXCC number"), i);
        bool whole = false;
        // The reading above accepts a leading number with anything after it; this one wants a
        // whole number that fits 16 bits, so "12.5" and "40000" end the checks here.
        number.trimmed().toShort(&whole);
        if (!whole) {
            r.outcome = lastKind;
            return r;
        }
        const QString country = CallbookAnswer(facts(QStringLiteral("GetCountryFromDXCC"), number));
        if (const int c = QsoRowOf(rows, QStringLiteral("Country")); c >= 0 && !country.isEmpty()) {
            const QVariant v = rows.at(c).value;
            const QString now = v.toString();
            // A US contact may carry either plain name or a longer text holding "US: ".
            // Overwriting it with the looked-up name would lose that detail, so it is left alone.
            const bool usKept = IsUs(country) && (IsUs(now) || now.contains(QLatin1String("US: ")));
            if (!usKept && (v.isNull() || now != country)) {
                rows[c].value = country;
                update = true;
            }
        }
        const QString continent =
            CallbookAnswer(facts(QStringLiteral("GetContinentFromDXCC"), number));
        if (const int c = QsoRowOf(rows, QStringLiteral("Continent"));
            c >= 0 && !continent.isEmpty()) {
            const QVariant v = rows.at(c).value;
            if (v.isNull() || v.toString() != continent) {
                rows[c].value = continent;
                update = true;
            }
        }
        // Zones ask their own question and set the changed mark themselves, so they do not raise
        // the closing question.
        CheckZone(rows, QStringLiteral("CQ Zone"), EntityZone(facts, call, number, true), p, r);
        CheckZone(rows, QStringLiteral("ITU Zone"), EntityZone(facts, call, number, false), p, r);
    }
    if (!update)
        return r;
    Say(p, QStringLiteral(
               "Update Country or Continent based on DXCC number?  Press Enter to accept."));
    const int answer = p.askUpdate(QStringLiteral(
        "Update Country or Continent based on DXCC number, or zones based on call lookup?"));
    if (answer == QMessageBox::No) {
        r.outcome = QStringLiteral("NO");
    } else if (answer == QMessageBox::Cancel) {
        // The rows already hold the new values when the question is put, so the record stays
        // marked as edited though this outcome stops the save.
        r.outcome = QStringLiteral("Cancelled");
        r.changed = true;
    } else {
        r.changed = true;
    }
    return r;
}

QsoEditRows EntityFollowers(const QsoEditRows &rows, const QVariantMap &stored,
                            const CallFacts &facts)
{
    const int d = QsoRowOf(rows, QStringLiteral("DXCC Num"));
    if (d < 0)
        return {};
    const QString number = rows.at(d).value.toString().trimmed();
    bool whole = false;
    // toShort answers 0 for text that is no 16-bit whole number, so that ends here too. A contact
    // stored without a number reads as 0 and differs from a positive one.
    if (number.toShort(&whole) <= 0 || !whole ||
        NumericReading(number) == stored.value(QStringLiteral("dxcc")).toDouble())
        return {};
    const int c = QsoRowOf(rows, QStringLiteral("Call"));
    const QString call =
        (c >= 0 ? rows.at(c).value : stored.value(QStringLiteral("call"))).toString().trimmed();
    const struct
    {
        const char *caption, *field;
        QString value;
    } followers[] = {
        {"Continent", "continent",
         CallbookAnswer(facts(QStringLiteral("GetContinentFromDXCC"), number))},
        {"CQ Zone", "cqzone", TwoDigitZone(EntityZone(facts, call, number, true))},
        {"ITU Zone", "ituzone", TwoDigitZone(EntityZone(facts, call, number, false))},
    };
    QsoEditRows out;
    // A follower is added only when its caption has no row and the fact is known, so a shown field
    // is not written twice and no empty value goes out.
    for (const auto &f : followers)
        if (QsoRowOf(rows, QLatin1String(f.caption)) < 0 && !f.value.isEmpty())
            out.append({QLatin1String(f.caption), f.value, 0, QLatin1String(f.field)});
    return out;
}

bool ChecksAllowSave(const QString &outcome)
{
    const QString o = outcome.toLower();
    return o != QLatin1String("cancelled") && outcome != QLatin1String("Bad callsign") &&
           outcome != QLatin1String("Bad DXCC number");
}

} // namespace velorin
