/*
 * Decides where received words end, whether a word looks like a call sign and whether the logbook
 * already holds that call. The word tests are plain functions without state, and GrabList keeps a
 * short list of calls. WorkedBeforeTest turns the option bits into a filter and the filter into
 * SQL, then runs it on a read-only SQLite connection whose prepared queries are kept between
 * calls. A timer drops the connection when the tests pause, and a different logbook path drops it
 * at once.
 */
#include "main/modes/digital/receivedcalls.h"

#include "main/core/tracelog.h"

#include <QAtomicInt>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

namespace velorin::modes {

bool EndsReceivedWord(QChar c)
{
    switch (c.unicode()) {
    case ' ':
    case ',':
    case '-':
    case '?':
    case ':':
    case ';':
    case '\n':
        return true;
    default:
        return false;
    }
}

bool PartsWords(QChar c)
{
    // QTextDocument reports the break between two blocks as a paragraph separator, not as '\n', so
    // the look back through the pane needs it here. A slash parts nothing: "DL1AB/P" stays one
    // word.
    return c == QLatin1Char('.') || EndsReceivedWord(c) || c == QChar::ParagraphSeparator;
}

bool HasCallSignShape(QString word, int longestSuffix, bool smallLetters)
{
    word = word.trimmed();
    word.remove(QStringLiteral("\r\n"));
    int digits = 0, letters = 0, prefix = 0, suffix = 0, slashes = 0;
    for (const QChar c : word) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ++digits;
            // Each digit restarts the suffix, so it ends up counting only the letters after the
            // last digit. "DL1ABC" gives prefix 2, digits 1, suffix 3.
            suffix = 0;
        } else if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                   (smallLetters && c >= QLatin1Char('a') && c <= QLatin1Char('z'))) {
            ++letters;
            if (digits == 0)
                ++prefix;
            else
                ++suffix;
        } else if (c == QLatin1Char('/')) {
            ++slashes;
        } else {
            return false;
        }
    }
    // A word that starts with a digit may hold two at most: "3D2AB" passes with digits 2 and
    // suffix 2, while "599K" is turned down.
    if (prefix == 0 && digits > 2)
        return false;
    if (suffix == 0)
        return false;
    return digits >= 1 && digits <= 3 && letters >= 1 && slashes <= 1 && suffix <= longestSuffix &&
           prefix <= 2;
}

bool IsCallSignShape(QString word)
{
    return HasCallSignShape(std::move(word), 3, false);
}

void GrabList::add(const QString &call)
{
    // A call already listed is taken out first and moves to the front, which makes room for
    // itself. Only a new call arriving at a full list pushes out the oldest.
    if (!m_calls.removeOne(call) && m_calls.size() >= Size)
        m_calls.removeLast();
    m_calls.prepend(call);
}

WorkedBeforeFilter WorkedBeforeFilter::FromMode(qint32 mode)
{
    // The odd modes up to 15 carry the filters as bits: 2 not confirmed,
    // 4 this log, 8 this band. Any other mode filters nothing.
    WorkedBeforeFilter f;
    if (mode < 1 || mode > 15 || mode % 2 == 0)
        return f;
    // Mode 11 is 1 + 2 + 8: contacts not confirmed, on this band, in whichever log.
    f.notConfirmed = (mode & 2) != 0;
    f.currentLog = (mode & 4) != 0;
    f.thisBand = (mode & 8) != 0;
    return f;
}

QString WorkedBeforeSql(const WorkedBeforeFilter &f)
{
    // A NULL qsl_received is no "not confirmed" row: "<>" is unknown for it.
    // QSL marks and bands are ADIF enumerations: letter case plays no part.
    QString sql = QStringLiteral("SELECT 1 FROM MainLog WHERE call = ? COLLATE NOCASE");
    if (f.notConfirmed)
        sql += QStringLiteral(" AND qsl_received <> 'Y' COLLATE NOCASE");
    if (f.currentLog)
        sql += QStringLiteral(" AND log_name = ? COLLATE NOCASE");
    if (f.thisBand)
        sql += QStringLiteral(" AND band = ? COLLATE NOCASE");
    // One row is enough for a yes. The placeholders stand in the order call, log name, band, and
    // isWorkedBefore has to bind its values in that same order.
    return sql + QStringLiteral(" LIMIT 1");
}

struct WorkedBeforeTest::Connection
{
    QString name;
    QString path;
    QSqlDatabase db;
    QHash<QString, QSqlQuery> queries;

    ~Connection()
    {
        // Qt wants no query or database object left on a connection when it is removed by name, so
        // the queries go first, then the handle, then the name.
        queries.clear();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
};

WorkedBeforeTest::WorkedBeforeTest(QObject *parent) : QObject(parent), m_idle(new QTimer(this))
{
    m_idle->setSingleShot(true);
    m_idle->setInterval(2000);
    connect(m_idle, &QTimer::timeout, this, &WorkedBeforeTest::close);
}

WorkedBeforeTest::~WorkedBeforeTest() = default;

void WorkedBeforeTest::close()
{
    m_connection.reset();
}

bool WorkedBeforeTest::isWorkedBefore(const QString &logbookPath, const QString &call, qint32 mode,
                                      const QString &logName, const QString &band)
{
    if (m_connection && m_connection->path != logbookPath)
        close();
    if (!m_connection) {
        static QAtomicInt counter;
        auto c = std::make_unique<Connection>();
        // addDatabase replaces a connection of the same name, so the counter gives each one its
        // own and two windows cannot take each other's away.
        c->name = QStringLiteral("velorin_workedbefore_%1").arg(counter.fetchAndAddRelaxed(1));
        c->path = logbookPath;
        c->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c->name);
        c->db.setDatabaseName(logbookPath);
        c->db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=500"));
        // On failure `c` is destroyed on return and its name removed; m_connection stays empty, so
        // the next call tries to open again.
        if (!c->db.open()) {
            DebugTrace(QStringLiteral("Worked before: ") + c->db.lastError().text());
            return false;
        }
        m_connection = std::move(c);
    }
    Connection &c = *m_connection;
    // Starting a running timer begins its 2000 ms again, so the connection closes two seconds
    // after the last test, not after the first.
    m_idle->start();
    const WorkedBeforeFilter f = WorkedBeforeFilter::FromMode(mode);
    const QString sql = WorkedBeforeSql(f);
    // The SQL text depends only on the three filter flags, so at most eight prepared queries
    // collect here.
    auto it = c.queries.find(sql);
    if (it == c.queries.end()) {
        QSqlQuery q(c.db);
        if (!q.prepare(sql)) {
            DebugTrace(QStringLiteral("Worked before: ") + q.lastError().text());
            return false;
        }
        it = c.queries.insert(sql, q);
    }
    QSqlQuery &q = *it;
    q.addBindValue(call);
    if (f.currentLog)
        q.addBindValue(logName);
    if (f.thisBand)
        q.addBindValue(band);
    const bool found = q.exec() && q.next();
    if (q.lastError().isValid())
        DebugTrace(QStringLiteral("Worked before: ") + q.lastError().text());
    // Ends the SELECT so that it holds no read lock on the logbook between tests; the query stays
    // prepared for the next call.
    q.finish();
    return found;
}

} // namespace velorin::modes
