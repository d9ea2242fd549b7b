/*
 * Turns the logbook's contacts into one of four status colours for a state, band and mode, and
 * also fills in or looks up the state text of contacts. A status request builds its SQL from
 * conditions, finds or prepares the statement for that exact text, binds the values and maps the
 * best contact's rank to a colour. The prepared statements are kept between requests and depend on
 * the connection the same object holds. Letters and drill-down numbers are derived from colours
 * alone and never touch the logbook.
 */
#include "main/awards/wasstatusquery.h"

#include "main/awards/awardcategories.h"
#include "main/core/tracelog.h"
#include "main/logbook/dbconnection.h"

#include <QSqlError>

namespace velorin::awards {

QString WasStatusLetter(int colour)
{
    switch (colour) {
    case WasRed:
        return QStringLiteral("W");
    case WasBlue:
        return QStringLiteral("S");
    case WasGreen:
        return QStringLiteral("C");
    default:
        return {};
    }
}

int WasPixelStatus(int red, int green, int blue)
{
    if (red == 255 && green == 0 && blue == 0)
        return 1;
    if (red == 0 && green == 0 && blue == 255)
        return 2;
    if (red == 0 && green == 255 && blue == 0)
        return 3;
    return 0;
}

WasStatusQueries::WasStatusQueries(const QString &logbookPath, const QStringList &phoneModes,
                                   const QStringList &digitalModes, const LogScope &scope)
    : m_db(std::make_unique<DbConnection>(logbookPath)), m_scope(scope)
{
    m_groups.phone.shorts = phoneModes;
    m_groups.rtty.shorts = digitalModes;
    // A logbook that does not open leaves the object usable: each later request with a state
    // traces this text and gives white.
    if (!m_db->isOpen())
        m_error = m_db->errorText();
}

WasStatusQueries::~WasStatusQueries()
{
    m_prepared.clear(); // before the connection goes
}

int WasStatusQueries::colour(const QString &band, const QString &state, const QString &modeKey,
                             int dxcc)
{
    if (state.isEmpty())
        return WasWhite;
    if (!m_db->isOpen()) {
        DebugTrace(QStringLiteral("WAS status: ") + m_error);
        return WasWhite;
    }
    SqlText text;
    const RuleColumns contact{QStringLiteral("MainLog.")};
    // The confirmed test comes first, so a contact both sent and confirmed ranks 3. max keeps the
    // best rank: ranks 1, 1 and 2 give 2, hence blue.
    text << QStringLiteral("SELECT max(CASE WHEN ") << ConfirmedRule(contact)
         << QStringLiteral(" THEN 3 WHEN ") << SentRule(contact)
         << QStringLiteral(" THEN 2 ELSE 1 END) FROM MainLog WHERE MainLog.dxcc = ?");
    // Values are bound by position, so each must be appended in the order its question mark enters
    // the text.
    text.values << dxcc;
    const QString table = QStringLiteral("MainLog.");
    text << AndCondition(WasStateCondition(state, dxcc, table))
         << AndCondition(WasModeKeyCondition(modeKey, m_groups, table))
         << AndCondition(WasBandCondition(band, table));
    text << ContactLogCondition(m_scope, QStringLiteral("MainLog.log_name"));

    // The SQL text is the key; requests with the same text differ just in their bound values and
    // share one statement.
    auto it = m_prepared.find(text.sql);
    if (it == m_prepared.end()) {
        QSqlQuery q(m_db->db());
        if (!q.prepare(text.sql)) {
            m_error = q.lastError().text();
            DebugTrace(QStringLiteral("WAS status: ") + m_error);
            return WasWhite;
        }
        // A statement that failed to prepare is not stored, so the next request tries it again.
        it = m_prepared.insert(text.sql, q);
    }
    QSqlQuery &q = *it;
    for (int i = 0; i < text.values.size(); ++i)
        q.bindValue(i, text.values.at(i));
    if (!q.exec() || !q.next()) {
        // A database failure never shows a state as confirmed.
        m_error = q.lastError().text();
        DebugTrace(QStringLiteral("WAS status: ") + m_error);
        return WasWhite;
    }
    // max over no rows still returns one row, holding NULL: no contact matched, which ends as
    // white.
    const int status = q.value(0).isNull() ? 0 : q.value(0).toInt();
    // Releases the result, so a statement kept for later does not hold its read open on the
    // logbook.
    q.finish();
    switch (status) {
    case 3:
        return WasGreen;
    case 2:
        return WasBlue;
    case 1:
        return WasRed;
    default:
        return WasWhite;
    }
}

bool FillMissingWasStates(const QString &logbookPath, QString *error)
{
    return InLogbookTransaction(logbookPath, error, [](QSqlQuery &q) {
        if (!q.prepare(QStringLiteral("UPDATE MainLog SET state = ? WHERE dxcc = ? AND (state IS "
                                      "NULL OR length(state) = 0)")))
            return false;
        // One prepared statement runs twice; exec starts the bind positions afresh, so the second
        // pass fills the same two places.
        for (const auto &[code, dxcc] : {std::pair{"AK", 6}, std::pair{"HI", 110}}) {
            q.addBindValue(QLatin1String(code));
            q.addBindValue(dxcc);
            if (!q.exec())
                return false;
        }
        return true;
    });
}

std::optional<QString> LoggedWasState(const QString &logbookPath, const QString &call, int dxcc)
{
    // For these two entities the call is ignored, and blank states are not skipped: the result can
    // hold an empty text. It stays without a value when no row is read.
    const bool byEntity = dxcc == 6 || dxcc == 110;
    std::optional<QString> state;
    ReadFirstRow(logbookPath,
                 byEntity ? QStringLiteral("SELECT state FROM MainLog WHERE dxcc = ? ORDER BY id "
                                           "LIMIT 1")
                          : QStringLiteral("SELECT state FROM MainLog WHERE call = ? COLLATE "
                                           "NOCASE AND length(state) > 0 ORDER BY id LIMIT 1"),
                 {byEntity ? QVariant(dxcc) : QVariant(call)},
                 [&](const QSqlQuery &q) { state = q.value(0).toString(); });
    return state;
}

} // namespace velorin::awards
