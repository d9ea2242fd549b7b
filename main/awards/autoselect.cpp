#include "main/awards/autoselect.h"

#include "main/awards/awardtables.h"
#include "main/core/tracelog.h"
#include "main/logbook/dbconnection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace velorin::awards {

namespace {

const RuleColumns Contact{QStringLiteral("MainLog.")};

SqlText PassQuery(const AwardContext &c, const QString &caption, int pass, const ModeAwards &modes)
{
    const bool viaLinks = pass == 0 || pass == 2;
    SqlText t;
    t << QStringLiteral("SELECT MainLog.dxcc, MainLog.time_start, MainLog.mode, MainLog.band, "
                        "MainLog.call, MainLog.id");
    t << (viaLinks ? QStringLiteral(", AwardLink.Sub, AwardLink.SubDate, AwardLink.Chk, "
                                    "AwardLink.ChkDate FROM MainLog, AwardLink")
                   : QStringLiteral(" FROM MainLog NOT INDEXED"));
    t << QStringLiteral(" WHERE MainLog.dxcc IN (SELECT DXCC FROM temp70 WHERE "
                        "COALESCE(CallLink, 0) = 0)");
    if (!c.view.worked)
        t << ConfirmedCondition(Contact);
    if (pass == 1)
        t << LotwCondition(Contact);
    if (viaLinks)
        t << LinkLogCondition(c.scope) << QStringLiteral(" AND AwardLink.CallLink = MainLog.id");
    else
        t << ContactLogCondition(c.scope, QStringLiteral("MainLog.log_name"));
    if (caption != QLatin1String("SAT"))
        t << QStringLiteral(" AND CAST(MainLog.band AS REAL) > 0");
    if (pass == 0)
        t << QStringLiteral(" AND COALESCE(AwardLink.Sub, 0) <> 0");
    if (viaLinks)
        t.bind(QStringLiteral(" AND AwardLink.AwardRef < ?"), FirstExtraSlot);
    const CategoryRule rule = RuleForCaption(caption);
    t << CategoryCondition(rule, modes, Contact);
    if (rule.qrp)
        t << QrpCondition(Contact);
    if (rule.millennium)
        t << MillenniumCondition(Contact);
    // The newest contact of each entity first; the first link row of a
    // contact found through several links gives the marks.
    t << QStringLiteral(" ORDER BY MainLog.dxcc, ")
      << TimeOrder(QStringLiteral("MainLog.time_start")) << QStringLiteral(" DESC, MainLog.id")
      << (viaLinks ? QStringLiteral(", AwardLink.rowid") : QString());
    return t;
}

struct Pick
{
    QVariant timeStart;
    QString mode;
    QVariant band;
    QString call;
    qint64 id = 0;
    bool sub = false;
    QVariant subDate;
    bool chk = false;
    QVariant chkDate;
};

} // namespace

AutoSelectResult AutoSelectAwardQsos(const AwardContext &c, const QString &caption, int pass,
                                     const Progress &progress)
{
    AutoSelectResult result;
    bool modesOk = false;
    const ModeAwards modes = ModeAwards::read(c.bandPlanPath, &modesOk);
    DbConnection conn(c.logbookPath);
    QSqlDatabase db = conn.db();
    if (!modesOk || !conn.isOpen()) {
        result.error = modesOk ? conn.errorText()
                               : QStringLiteral("The mode table of ") + c.bandPlanPath +
                                     QStringLiteral(" cannot be read.");
        return result;
    }
    if (!EnsureAwardEntityTable(db, &result.error))
        return result;
    QHash<qint32, Pick> picks;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool fine = PassQuery(c, caption, pass, modes).prepare(q) && q.exec();
    while (fine && q.next()) {
        const qint32 dxcc = q.value(0).toInt();
        if (picks.contains(dxcc))
            continue;
        Pick p;
        p.timeStart = q.value(1);
        p.mode = q.value(2).toString();
        p.band = q.value(3);
        p.call = q.value(4).toString();
        p.id = q.value(5).toLongLong();
        if (pass == 0 || pass == 2) {
            p.sub = q.value(6).toLongLong() != 0;
            p.subDate = q.value(7);
            p.chk = q.value(8).toLongLong() != 0;
            p.chkDate = q.value(9);
        }
        picks.insert(dxcc, p);
    }
    QList<EntityRow> changed;
    if (fine) {
        QVector<EntityRow> rows = ReadEntityRows(db, false, &fine);
        const qsizetype n = rows.size();
        for (qsizetype i = 0; fine && i < n; ++i) {
            if (progress && !progress(double(i + 1) / double(n))) {
                result.cancelled = true;
                fine = false;
                break;
            }
            EntityRow &row = rows[i];
            if (row.link() != 0 || !picks.contains(row.dxcc.toInt()))
                continue;
            const Pick &p = picks[row.dxcc.toInt()];
            row.call = p.call;
            row.band = AwardBandNumber(p.band);
            row.mode = modes.awardName(p.mode);
            if (row.mode.isEmpty())
                NoteUnresolvedMode(result.unresolvedModes, p.mode);
            row.wrkDate = StoredDateTime(ReadStoredDateTime(p.timeStart));
            row.callLink = p.id;
            if (pass == 0 || pass == 2) {
                row.sub = p.sub;
                row.subDate = p.subDate;
                row.chk = p.chk;
                row.chkDate = p.chkDate;
            } else if (pass == 1) {
                row.sub = true;
                row.chk = true;
            }
            row.added = true;
            changed.append(row);
        }
    }
    q.finish();
    // The filled rows go in together or not at all.
    fine = fine && WriteEntityRows(db, changed, &result.error);
    if (!fine) {
        if (result.error.isEmpty() && !result.cancelled)
            result.error = q.lastError().text();
        DebugTrace(QStringLiteral("AutoSelectAwardQsos: ") + result.error);
        return result;
    }
    result.ok = true;
    result.filled = int(changed.size());
    return result;
}

QString AutoSelectMessage(int pass, int n)
{
    static const char *const many[] = {
        " new QSO's (highlighted) added from existing contacts that have been submitted.",
        " new LoTW QSO's (highlighted) added from your log in pass 2.",
        " new QSO's (highlighted) added from existing awards.",
        " new QSO's (highlighted) added from your log in pass 4."};
    static const char *const one[] = {
        "1 new QSO (highlighted) added from existing submitted contacts.",
        "1 new LoTW QSO (highlighted) added from your log in pass 2.",
        "1 new QSO (highlighted) added from existing awards.",
        "1 new QSO (highlighted) added from your log in pass 4."};
    static const char *const none[] = {
        "No QSO's found to add from existing contacts that have been submitted.",
        "No LoTW QSO's found to add from your log in pass 2.",
        "No QSO's found to add from existing awards.",
        "No QSO's found to add from your log in pass 4."};
    if (pass < 0 || pass > 3)
        return {};
    if (n >= 2)
        return QString::number(n) + QLatin1String(many[pass]);
    return QLatin1String(n == 1 ? one[pass] : none[pass]);
}

QString AutoSelectUnresolvedMessage(const QStringList &modes)
{
    return QStringLiteral("Unresolved mode found (") + modes.join(QStringLiteral(", ")) +
           QStringLiteral(") so some modes are not shown.\r\n\r\n") +
           QStringLiteral("Check for logged modes not set up with award name in\r\n") +
           QStringLiteral("File, Settings, Station, Modes.");
}

} // namespace velorin::awards
