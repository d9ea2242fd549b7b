#include "main/awards/awardassign.h"

#include "main/awards/awardtables.h"
#include "main/core/tracelog.h"
#include "main/logbook/dbconnection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace velorin::awards {

namespace {

struct ExistingLink
{
    qint64 callLink = 0;
    bool sub = false;
    QString call;
};

} // namespace

QString BandRefusedMessage()
{
    return QStringLiteral("QSO does not qualify for this band.");
}

QString ModeRefusedMessage()
{
    return QStringLiteral("QSO does not qualify for this mode.");
}

AssignResult AssignQsoToAward(const AwardContext &c, int award, const AssignedContact &contact,
                              bool ticked, const QDate &today,
                              const std::function<bool(const QString &)> &confirmReplace)
{
    AssignResult result;
    if (award < 0 || award >= LogViewAwardCount) {
        result.outcome = AssignOutcome::NoSlot;
        return result;
    }
    const LogViewAwardColumn &column = LogViewAwardColumns()[award];
    if (column.band != 0 && contact.band != column.band) {
        result.outcome = AssignOutcome::BandRefused;
        result.message = BandRefusedMessage();
        return result;
    }
    if (column.group) {
        bool ok = false;
        const QString name = ModeAwards::read(c.bandPlanPath, &ok).awardName(contact.mode);
        if (name != QLatin1String(column.group)) {
            result.outcome = AssignOutcome::ModeRefused;
            result.message = ModeRefusedMessage();
            return result;
        }
    }
    const qint32 slot = column.slotBase + c.view.offset();
    DbConnection conn(c.logbookPath);
    QSqlDatabase db = conn.db();
    if (!conn.isOpen()) {
        result.message = conn.errorText();
        return result;
    }
    // The entity's links in the slot, within the view's logs.
    SqlText find;
    find << QStringLiteral(
        "SELECT AwardLink.CallLink, AwardLink.Sub, MainLog.call, AwardLink.rowid "
        "FROM AwardLink, MainLog WHERE MainLog.id = AwardLink.CallLink");
    find.bind(QStringLiteral(" AND MainLog.dxcc = ?"), contact.dxcc);
    find.bind(QStringLiteral(" AND AwardLink.AwardRef = ?"), slot);
    find << LinkLogCondition(c.scope) << QStringLiteral(" ORDER BY AwardLink.rowid");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!find.prepare(q) || !q.exec()) {
        result.message = q.lastError().text();
        return result;
    }
    QList<ExistingLink> existing;
    QList<qint64> rowIds;
    while (q.next()) {
        existing.append(
            {q.value(0).toLongLong(), q.value(1).toLongLong() != 0, q.value(2).toString()});
        rowIds << q.value(3).toLongLong();
    }
    q.finish();
    for (const ExistingLink &l : existing) {
        if (l.callLink == contact.callLink || !l.sub)
            continue;
        const QString question =
            l.call + QStringLiteral(" has already marked as submitted for the ") +
            QLatin1String(column.field) +
            QStringLiteral(" award but will be replaced by this contact.\r\n\r\n") +
            QStringLiteral("Click OK to proceed then use View, Refresh to show changes.");
        if (confirmReplace && !confirmReplace(question)) {
            result.outcome = AssignOutcome::Cancelled;
            return result;
        }
        break;
    }
    bool fine = db.transaction();
    QSqlQuery remove(db);
    fine = fine && remove.prepare(QStringLiteral("DELETE FROM AwardLink WHERE rowid = ?"));
    for (qint64 id : rowIds) {
        if (!fine)
            break;
        remove.addBindValue(id);
        fine = remove.exec();
    }
    QSqlQuery add(db);
    if (fine) {
        fine =
            add.prepare(QStringLiteral("INSERT INTO AwardLink (AwardRef, CallLink, Sub, SubDate, "
                                       "Chk, F1, F2, F3, log_name) VALUES (?, ?, ?, ?, 0, 0, 0, "
                                       "0, ?)"));
        add.addBindValue(slot);
        add.addBindValue(contact.callLink);
        add.addBindValue(ticked ? 1 : 0);
        add.addBindValue(ticked ? StoredDate(today) : QVariant());
        add.addBindValue(c.scope.currentLog);
        fine = fine && add.exec();
    }
    if (fine && db.commit()) {
        result.outcome = AssignOutcome::Written;
        return result;
    }
    result.message = add.lastError().isValid()      ? add.lastError().text()
                     : remove.lastError().isValid() ? remove.lastError().text()
                                                    : db.lastError().text();
    db.rollback();
    DebugTrace(QStringLiteral("AssignQsoToAward: ") + result.message);
    return result;
}

} // namespace velorin::awards
