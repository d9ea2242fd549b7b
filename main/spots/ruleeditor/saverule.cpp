/*
 * Reads one rule from table response into a RuleRow and writes such a row back. Both directions
 * build the numbered column names with the same helpers, counting from 0, so entry k of an array
 * belongs to column k. Values the editor holds as text or flags are turned into stored numbers by
 * AnnounceTypeOf, AgeMinutesFromText and ForwardTypeFromText. SaveRule does its writes in one
 * transaction, and failures are reported as an empty optional with a text in `error`.
 */
#include "main/spots/ruleeditor/saverule.h"

#include "main/spots/rules/rulerecord.h"
#include "main/spots/rules/textmatch.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace velorin::spots::ruleeditor {

namespace {

QString ConditionColumn(int k)
{
    return QStringLiteral("Condition%1").arg(k);
}
QString UsedColumn(int k)
{
    return QStringLiteral("Used%1").arg(k);
}
QString ActionColumn(int k)
{
    return QStringLiteral("Action%1").arg(k);
}

// Accepts a null `error`. In SaveRule the result must be dropped with ", std::nullopt": returned
// directly, the false would convert into an optional that holds id 0 and look like a saved rule.
bool Fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

// The bits are distinct, so adding them equals combining them. Tone, an audio file and popup give
// 1 + 4 + 8 = 13.
int AnnounceTypeOf(const RuleEditState &s)
{
    return (s.EditAnnounceTone ? announce::Tone : 0) + (s.EditAnnounceNewDX ? announce::NewDX : 0) +
           (s.EditAudioFile.isEmpty() ? 0 : announce::AudioFile) +
           (s.EditAnnouncePopup ? announce::Popup : 0);
}

std::optional<RuleRow> LoadRuleForEdit(const QSqlDatabase &spotList, qint64 id, QString *error)
{
    QSqlQuery q(spotList);
    q.prepare(QStringLiteral("SELECT * FROM response WHERE ID1 = ?"));
    q.addBindValue(id);
    if (!q.exec()) {
        Fail(error, q.lastError().text());
        return std::nullopt;
    }
    if (!q.next()) {
        Fail(error, QStringLiteral("Rule %1 not found.").arg(id));
        return std::nullopt;
    }
    const QSqlRecord r = q.record();
    // A column the table does not have reads as null, so loading goes on with the defaults below.
    auto v = [&](const QString &name) {
        const int i = r.indexOf(name); // letter case ignored
        return i >= 0 ? r.value(i) : QVariant();
    };
    auto on = [&](const QString &name) { return RuleCellTrue(v(name)); };
    // The fallback replaces null only; a stored empty text stays empty.
    auto text = [&](const QString &name, const QString &whenNull) {
        const QVariant x = v(name);
        return x.isNull() ? whenNull : x.toString();
    };
    RuleRow row;
    row.name = text(QStringLiteral("RuleName"), QString());
    row.andOr = on(QStringLiteral("AndOr"));
    for (int k = 0; k < 14; ++k) {
        // The raw cell is kept, null included; the editor puts the link text in its place.
        row.conditionValues[k] = v(ConditionColumn(k));
        row.conditionUsed[k] = on(UsedColumn(k));
    }
    for (int k = 0; k < 15; ++k)
        row.actionUsed[k] = on(ActionColumn(k));
    row.spotForwardType = v(QStringLiteral("spotforwardtype"));
    RuleEditState &s = row.state;
    s.EditColorNumber = RuleCellWhole<qint32>(v(QStringLiteral("ColorNumber")));
    s.EditForeColorNumber = RuleCellWhole<qint32>(v(QStringLiteral("ForeColorNumber")));
    s.EditPinStyle = RuleCellWhole<qint32>(v(QStringLiteral("PinStyle")));
    s.EditAnnounceCall = on(QStringLiteral("AnnounceCall"));
    s.EditAnnounceBand = on(QStringLiteral("AnnounceBand"));
    s.EditAnnounceDestination = RuleCellWhole<qint32>(v(QStringLiteral("AnnounceDestination")));
    s.EditAudioFile = text(QStringLiteral("AudioFile"), QString());
    s.EditAnnounceFrequency = on(QStringLiteral("AnnounceFrequency"));
    // The current member value is the fallback, so a null cell keeps the default folder text of
    // RuleEditState.
    s.EditCopyFolder = text(QStringLiteral("CopyFolder"), s.EditCopyFolder);
    s.EditMoveFolder = text(QStringLiteral("MoveFolder"), s.EditMoveFolder);
    s.EditWorkedKey = text(QStringLiteral("WorkedKey"), QString());
    // The three flags come from AnnounceType; its file bit follows AudioFile.
    const int type = RuleCellWhole<qint16>(v(QStringLiteral("AnnounceType")));
    // Example: a type of 9 is 8 + 1, so tone and popup are on and NewDX is off.
    s.EditAnnounceTone = type & announce::Tone;
    s.EditAnnounceNewDX = type & announce::NewDX;
    s.EditAnnouncePopup = type & announce::Popup;
    s.EditPriority = RuleCellWhole<qint16>(v(QStringLiteral("priority")));
    return row;
}

// Reads the number after the first "ver", or after the first two characters when there is none.
// Unless "min" follows, it counts as hours: in "Over 2 hours" a leading number of 2 gives 120.
int AgeMinutesFromText(const QString &text)
{
    const qsizetype ver = text.indexOf(QStringLiteral("ver"));
    const QString rest = ver >= 0 ? text.mid(ver + 3) : text.mid(2);
    double n = LeadingNumber(rest);
    if (n < 0)
        n = 0;
    if (!rest.contains(QStringLiteral("min")))
        n *= 60;
    // The limit keeps the conversion to int within range; infinite, undefined or too large results
    // become 0.
    return std::isfinite(n) && n < 1e9 ? int(std::nearbyint(n)) : 0;
}

// Gives the position in the list counted from 1, so "Web" is 2. The match is exact, including
// letter case; other text, such as a link text, gives 0.
int ForwardTypeFromText(const QString &text)
{
    static const char *const names[] = {"Packet", "Web", "Ext Pgm", "Sendora"};
    for (int i = 0; i < 4; ++i)
        if (text == QLatin1String(names[i]))
            return i + 1;
    return 0;
}

// SaveRule stores the result in Expansion4 for inserts and updates alike.
QString ProfileForNewRows(const QString &currentProfile)
{
    return currentProfile == QLatin1String("Notification Off") ? QStringLiteral("Normal")
                                                               : currentProfile;
}

// Returns the id of the row written. `spotList` is a copy of the handle and shares its connection,
// so the transaction covers the caller's connection.
std::optional<qint64> SaveRule(QSqlDatabase spotList, const RuleRow &rule,
                               const SaveRuleInput &input, QString *error)
{
    const RuleEditState &s = rule.state;
    // One list supplies both the column names and the bound values, which keeps the two in the
    // same order.
    QList<QPair<QString, QVariant>> values = {{QStringLiteral("RuleName"), rule.name},
                                              {QStringLiteral("AndOr"), rule.andOr}};
    for (int k = 0; k < 14; ++k) {
        values.append({ConditionColumn(k), rule.conditionValues[k]});
        values.append({UsedColumn(k), rule.conditionUsed[k].toBool()});
    }
    for (int k = 0; k < 15; ++k)
        values.append({ActionColumn(k), rule.actionUsed[k].toBool()});
    // Age is 0 unless condition 8 is ticked. Minutes chosen in the dialog win; a rule saved
    // without opening it has 0 there, and its text is parsed.
    const bool ageUsed = rule.conditionUsed[8].toBool();
    values += QList<QPair<QString, QVariant>>{
        {QStringLiteral("priority"), int(s.EditPriority)},
        {QStringLiteral("WorkedKey"), s.EditWorkedKey},
        {QStringLiteral("ColorNumber"), s.EditColorNumber},
        {QStringLiteral("ForeColorNumber"), s.EditForeColorNumber},
        {QStringLiteral("PinStyle"), s.EditPinStyle},
        {QStringLiteral("AnnounceTone"), s.EditAnnounceTone},
        {QStringLiteral("AnnounceCall"), s.EditAnnounceCall},
        {QStringLiteral("AnnounceBand"), s.EditAnnounceBand},
        {QStringLiteral("AnnounceDestination"), s.EditAnnounceDestination},
        {QStringLiteral("AudioFile"),
         s.EditAudioFile.isNull() ? QStringLiteral("") : s.EditAudioFile},
        {QStringLiteral("AnnounceFrequency"), s.EditAnnounceFrequency},
        {QStringLiteral("AnnounceType"), AnnounceTypeOf(s)},
        {QStringLiteral("CopyFolder"), s.EditCopyFolder},
        {QStringLiteral("MoveFolder"), s.EditMoveFolder},
        {QStringLiteral("Expansion4"), ProfileForNewRows(input.currentProfile)},
        {QStringLiteral("Age"),
         ageUsed ? (input.ageMinutes > 0 ? input.ageMinutes : AgeMinutesFromText(input.ageText))
                 : 0}};
    // With no known destination the column is left out, so an update keeps the number already
    // stored.
    if (const int forward = ForwardTypeFromText(input.actionForwardText))
        values.append({QStringLiteral("spotforwardtype"), forward});

    if (!spotList.transaction())
        return Fail(error, spotList.lastError().text()), std::nullopt;
    QSqlQuery q(spotList);
    QStringList names;
    for (const auto &p : values)
        names << p.first;
    qint64 id = input.ruleId;
    bool ok = false;
    if (input.newRule) {
        // RuleUsed is in `names` but not in `values`, so its true has to be bound last, after the
        // loop.
        names << QStringLiteral("RuleUsed");
        ok = q.prepare(
            QStringLiteral("INSERT INTO response (%1) VALUES (%2)")
                .arg(names.join(QStringLiteral(", ")),
                     QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "))));
        for (const auto &p : values)
            q.addBindValue(p.second);
        q.addBindValue(true);
        ok = ok && q.exec();
        if (ok) {
            // RuleNumber copies the id, which exists only after the insert, hence a second
            // statement. If that fails, the rollback removes the new row as well.
            id = q.lastInsertId().toLongLong();
            QSqlQuery number(spotList);
            number.prepare(QStringLiteral("UPDATE response SET RuleNumber = ID1 WHERE ID1 = ?"));
            number.addBindValue(id);
            if (!number.exec()) {
                const QString text = number.lastError().text();
                spotList.rollback();
                return Fail(error, text), std::nullopt;
            }
        }
    } else {
        // The join puts " = ?, " between names and the template closes the last one: A and B give
        // "SET A = ?, B = ? WHERE ID1 = ?". The id is therefore bound after the values.
        ok = q.prepare(QStringLiteral("UPDATE response SET %1 = ? WHERE ID1 = ?")
                           .arg(names.join(QStringLiteral(" = ?, "))));
        for (const auto &p : values)
            q.addBindValue(p.second);
        q.addBindValue(id);
        ok = ok && q.exec();
        // An UPDATE that matches no row still succeeds in SQL, so a rule deleted in the meantime
        // is recognised by the row count.
        if (ok && q.numRowsAffected() != 1) {
            spotList.rollback();
            return Fail(error, QStringLiteral("Rule %1 not found.").arg(id)), std::nullopt;
        }
    }
    // Collects a failed prepare or exec from both branches.
    if (!ok) {
        const QString text = q.lastError().text();
        spotList.rollback();
        return Fail(error, text), std::nullopt;
    }
    if (!spotList.commit()) {
        // The text is taken before the rollback, which could replace the connection's last error.
        const QString text = spotList.lastError().text();
        spotList.rollback();
        return Fail(error, text), std::nullopt;
    }
    return id;
}

} // namespace velorin::spots::ruleeditor
