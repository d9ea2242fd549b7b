/*
 * Finds the contacts that can stand for an entity in an award category and writes the chosen one
 * into the entity's row. The query is put together from the category's rule and the view, and each
 * hit is kept both as raw values and as a line of text for the list. The text is more than
 * display, since the call is later taken back out of it.
 */
#include "main/awards/contactchoice.h"

#include "main/core/tracelog.h"
#include "main/logbook/dbconnection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace velorin::awards {

QList<ContactChoice> EntityContacts(const AwardContext &c, const QString &caption, qint32 dxcc,
                                    bool *ok)
{
    QList<ContactChoice> out;
    bool modesOk = false;
    // An unreadable band plan fails the whole request: the flag is part of the test below, so no
    // query is run with incomplete modes.
    const ModeAwards modes = ModeAwards::read(c.bandPlanPath, &modesOk);
    const CategoryRule rule = RuleForCaption(caption);
    SqlText t;
    // The values are read by number further down, so the column order here is fixed: 0 is the log,
    // 5 the id, 6 the QSL type.
    t.bind(QStringLiteral("SELECT log_name, time_start, mode, band, call, id, qsl_received_type "
                          "FROM MainLog WHERE dxcc = ?"),
           dxcc);
    if (!c.view.worked)
        t << ConfirmedCondition();
    t << ContactLogCondition(c.scope, QStringLiteral("log_name"));
    t << CategoryCondition(rule, modes);
    if (rule.qrp)
        t << QrpCondition();
    if (rule.millennium)
        t << MillenniumCondition();
    // The id settles contacts with the same time, which keeps the list in the same order from one
    // call to the next.
    t << QStringLiteral(" ORDER BY ") << TimeOrder(QStringLiteral("time_start"))
      << QStringLiteral(" DESC, id");
    DbConnection conn(c.logbookPath);
    QSqlQuery q(conn.db());
    q.setForwardOnly(true);
    // The tests stop at the first failure. The caller then gets an empty list, and only `ok` tells
    // that apart from an entity without contacts.
    const bool fine = modesOk && conn.isOpen() && t.prepare(q) && q.exec();
    while (fine && q.next()) {
        ContactChoice choice;
        choice.id = q.value(5).toLongLong();
        choice.band = q.value(3);
        choice.timeStart = q.value(1);
        choice.mode = q.value(2).toString();
        // The call must stay first and be followed by a space, because ApplyContactChoice cuts it
        // off there.
        choice.text = q.value(4).toString() + QStringLiteral("  ") + choice.band.toString() +
                      QStringLiteral("  ") + choice.mode + QLatin1Char(' ') +
                      FormatShortDate(ReadStoredDateTime(choice.timeStart).date()) +
                      QLatin1Char(' ') + q.value(6).toString() + QLatin1Char(' ') +
                      q.value(0).toString();
        out.append(choice);
    }
    if (!fine)
        DebugTrace(QStringLiteral("EntityContacts: ") + q.lastError().text());
    if (ok)
        *ok = fine;
    return out;
}

QStringList ContactListEntries(const QList<ContactChoice> &contacts)
{
    // "None" shifts the list by one: entry 3 is contacts[2].
    QStringList entries{QStringLiteral("None")};
    for (const ContactChoice &c : contacts)
        entries << c.text;
    return entries;
}

void ApplyContactChoice(EntityRow &row, const ContactChoice *choice, const ModeAwards &modes)
{
    // The marks belong to the contact that was linked before, so they go in either case, even if
    // the same contact is chosen again.
    row.multiQso = false;
    row.sub = false;
    row.subDate = {};
    row.chk = false;
    row.chkDate = {};
    if (!choice) {
        row.callLink = 0;
        row.call.clear();
        row.wrkDate = {};
        row.band = {};
        row.mode.clear();
        return;
    }
    row.callLink = choice->id;
    // From "N0CALL  20  CW ..." this takes "N0CALL", the part before the first space.
    row.call = choice->text.section(QLatin1Char(' '), 0, 0);
    row.band = AwardBandNumber(choice->band);
    row.wrkDate = StoredDateTime(ReadStoredDateTime(choice->timeStart));
    row.mode = modes.awardName(choice->mode);
}

QString NoConfirmedContactMessage()
{
    return QStringLiteral(
        "No confirmed contact found: use Maintenance, Get Confirmed to refresh list.");
}

} // namespace velorin::awards
