/*
 * Exercises the log sync at three depths: reading the site's XML answer and building the request
 * URL, merging contacts into a logbook file, and running LogSync against a local test site.
 * Contact and Answer build the XML, Parsed turns it into contacts, and Logbook gives each test its
 * own database, which it reads back by SQL. In the service tests the answers are scripted before
 * GetSyncLog is called, because the site hands them out in the order of the requests. Results come
 * back through callbacks, so those tests run the event loop in qWaitFor before they check
 * anything.
 */
#include "main/logbook/contactinsert.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/website/logsync.h"
#include "main/website/siteclient.h"
#include "main/website/tests/sitetests.h"
#include "testsupport/fakehooks.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::website;
using namespace velorin::website::sitetests;
using velorin::testing::AnswerOr;

namespace {

// Where the test's sync finds the site and the logbook.
struct TestLogSyncLinks final : LogSyncLinks
{
    // A test fills these in before it moves the links into LogSync, which then owns them.
    struct
    {
        std::function<SiteAccess()> access;
        std::function<QString()> logbookPath;
    } on;
    SiteAccess access() override { return AnswerOr(SiteAccess(), on.access); }
    QString logbookPath() override { return AnswerOr(QString(), on.logbookPath); }
};

// 2024-03-01 12:00:00 UTC.
constexpr qint64 kStart = 1709294400;

// The contacts go in unescaped and without a separator, directly under the root. A caller can
// therefore pass any markup as a "contact", which the parse test uses to put a foreign element
// beside a real one.
QByteArray Answer(const QStringList &contacts)
{
    return "<?xml version=\"1.0\"?><sync>" + contacts.join(QString()).toUtf8() + "</sync>";
}

// QMap keeps one value per key and iterates in key order, so this cannot write an element twice,
// and the elements come out sorted rather than as listed. Values are not escaped: a caller who
// wants "a & b" has to pass "a &amp; b".
QString Contact(const QMap<QString, QString> &fields)
{
    QString xml = QStringLiteral("<contact>");
    for (auto it = fields.begin(); it != fields.end(); ++it)
        xml += u'<' + it.key() + u'>' + it.value() + QStringLiteral("</") + it.key() + u'>';
    return xml + QStringLiteral("</contact>");
}

// A refused answer and an answer without contacts both become an empty list here. Tests that care
// about the difference call ParseLogSync themselves.
QList<LogSyncContact> Parsed(const QStringList &contacts)
{
    return ParseLogSync(Answer(contacts)).value_or(QList<LogSyncContact>{});
}

struct Logbook
{
    // Must stay above path, whose initialiser uses it: members are initialised in the order of
    // their declaration.
    TempFolder tmp;
    QString path = tmp.file(QStringLiteral("Logbook.db"));

    Logbook() { EXPECT_TRUE(CreateEmptyLogbook(path)); }

    // The end time, place and receive frequency are the same for each contact, whatever its start,
    // so that the edit tests can tell kept values from overwritten ones. Frequencies are stored in
    // tens of hertz: 702500 is 7.025 MHz. Returns the id of the new row.
    qint64 add(const QString &call, qint64 start, const QString &log = QStringLiteral("Main"))
    {
        return InsertContact(path,
                             {{"log_name", log},
                              {"call", call},
                              {"time_start",
                               QDateTime::fromSecsSinceEpoch(start, Qt::UTC).toString(Qt::ISODate)},
                              {"time_end", "2024-03-01T12:05:00Z"},
                              {"qth", "Boston"},
                              {"rx_frequency", 702500}})
            .id;
    }
    // Gives the first column of the first row. SQL that fails and a query without rows both give
    // an invalid QVariant, which reads as 0 or as an empty string, so a misspelt query can pass
    // for a count of 0. Each call opens its own connection to the file.
    QVariant value(const QString &sql) const
    {
        DbConnection c(path);
        QSqlQuery q(c.db());
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }
    // The condition is pasted into the SQL as it stands; the default "1" is true for each row and
    // counts the whole table.
    int count(const QString &where = QStringLiteral("1")) const
    {
        return value(QStringLiteral("SELECT count(*) FROM MainLog WHERE ") + where).toInt();
    }
};

// The sync's way to the test site, as the station's account W1AW, and to
// the test logbook.
std::unique_ptr<TestLogSyncLinks> LinksTo(SitePeer &site, const Logbook &book)
{
    SiteAccess a;
    a.host = site.webHost();
    a.accountCall = a.myCall = QStringLiteral("w1aw");
    a.textTimeoutMs = 3000;
    auto links = std::make_unique<TestLogSyncLinks>();
    // Both hooks hold copies, since they run after this function has returned. Only the path of
    // the logbook is copied, so the Logbook, whose folder is temporary, still has to outlive the
    // sync.
    links->on.access = [a] { return a; };
    links->on.logbookPath = [path = book.path] { return path; };
    return links;
}

} // namespace

TEST(LogSyncAnswer, OnlyWellFormedContactsUnderTheRoot)
{
    // The second string puts an unknown element before the contact, names call twice and nests
    // markup inside qth. Two contacts in the result show that the unknown element is skipped and
    // does not end the reading.
    const QList<LogSyncContact> two = Parsed(
        {Contact({{"call", "K1ABC"}, {"note", "a &amp; b"}}),
         QStringLiteral("<other/><contact><call>W1AW</call><call>X</call><qth><b>Bo</b>ston</qth>"
                        "</contact>")});
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0].value("note"), QStringLiteral("a & b"));
    EXPECT_FALSE(two[0].value("qth").has_value());
    EXPECT_EQ(two[1].value("call"), QStringLiteral("W1AW")) << "the first of a name";
    // The text inside a nested element counts as part of the value: "Bo" and "ston" are joined.
    EXPECT_EQ(two[1].value("qth"), QStringLiteral("Boston"));

    // The fallback list holds one contact, so a refusal would show as size 1. Size 0 therefore
    // proves that the answer was accepted and found to hold no contacts.
    EXPECT_EQ(ParseLogSync("<sync><group><contact><call>K1ABC</call></contact></group></sync>")
                  .value_or(QList<LogSyncContact>{{}})
                  .size(),
              0)
        << "nested contacts are not the answer's";
    // One fault refuses the whole answer. The third one is cut off in its second contact, and the
    // complete first contact is not kept either. The entity b would grow to only 6 * 10 = 60
    // characters, but an answer that declares entities like this is refused all the same.
    const char *refused[] = {
        "",
        "<html><body>Service down<br></body></html>",
        "<sync><contact><call>K1ABC</call></contact><contact><call>W1",
        "<?xml version=\"1.0\"?><!DOCTYPE sync [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
        "\"&a;&a;&a;&a;&a;&a;\">]><sync><contact><call>&b;</call></contact></sync>",
        "<sync><contact><call>&unknown;</call></contact></sync>",
    };
    for (const char *answer : refused)
        EXPECT_FALSE(ParseLogSync(answer).has_value()) << answer;
}

TEST(LogSyncAnswer, RequestValuesAreEncoded)
{
    // The slash becomes %2F, the ampersand %26 and the blank a plus sign, so a value cannot start
    // a parameter of its own. An empty type is sent as change=0.
    EXPECT_EQ(LogSyncUrl(QStringLiteral("site.example"), QStringLiteral("W1AW/P"),
                         QStringLiteral("a&b c"), QString()),
              QStringLiteral("https://site.example/programs/get_log_sync.php?mycall=W1AW%2FP"
                             "&reg=a%26b+c&limit=100&change=0"));
}

// The add merge: a contact within a minute of a stored one (in any log) is
// there already; others are stored with their log, made once.
TEST(LogSyncMerge, AddsWhatTheLogbookLacks)
{
    Logbook book;
    // Stored in the log "Other", which no contact of the answer names, so a match shows that the
    // log plays no part in the comparison.
    book.add(QStringLiteral("K1ABC"), kStart, QStringLiteral("Other"));
    const QString s = QString::number(kStart);
    // The minute includes its end: "k1abc" at +60 seconds matches the stored K1ABC, whatever the
    // case of the letters, while K1ABC at +61 is new. The contact with an empty call is not
    // stored. That leaves four to add: K1ABC at +61, DL1XYZ, N0NUM and G4ABC.
    const QList<LogSyncContact> contacts =
        Parsed({Contact({{"call", "k1abc"}, {"start", QString::number(kStart + 60)}}),
                Contact({{"call", "K1ABC"},
                         {"start", QString::number(kStart + 61)},
                         {"end", "0"},
                         {"logname", "Contest"},
                         {"freq", "14025004"},
                         {"freqsplit", "14027000Hz"},
                         {"rsts", "(null)"},
                         {"rstr", "579"},
                         {"tx_power", "(null)"},
                         {"qth", "(null)"},
                         {"dxcc", "291"},
                         {"mode", "CW"},
                         {"band", "20M"},
                         {"mycall", "W1AW"}}),
                Contact({{"call", "DL1XYZ"},
                         {"start", s},
                         {"end", QString::number(kStart + 300)},
                         {"logname", "contest"}}),
                Contact({{"call", "N0NUM"}, {"start", "soon"}}),
                Contact({{"call", ""}, {"start", s}}), Contact({{"call", "G4ABC"}, {"start", s}})});
    const LogSyncOutcome out = MergeLogSync(book.path, QStringLiteral("1"), contacts);
    EXPECT_TRUE(out.error.isEmpty()) << out.error.toStdString();
    EXPECT_EQ(out.contacts, 6);
    EXPECT_EQ(out.added, 4);
    // The trace has one line per contact of the answer, and each line names the size of the
    // answer, not the number of rows stored: six lines saying 6, although four were added.
    EXPECT_EQ(out.trace.count(QStringLiteral("Added 6 contacts.")), 6);
    // A start that is no number keeps the contact, at 1 January 1970.
    EXPECT_EQ(book.value("SELECT time_start FROM MainLog WHERE call = 'N0NUM'").toString(),
              QStringLiteral("1970-01-01T00:00:00Z"));

    // "Contest" and "contest" are the same log, so the second contact reuses the entry made for
    // the first.
    EXPECT_EQ(book.value("SELECT count(*) FROM LogList WHERE Log_Name = 'Contest' COLLATE NOCASE")
                  .toInt(),
              1);
    EXPECT_EQ(book.value("SELECT log_style FROM LogList WHERE Log_Name = 'Contest'").toString(),
              QStringLiteral("All Fields"));
    // A contact without a logname goes to the log UNK, which gets its own entry in the list.
    EXPECT_EQ(book.value("SELECT log_name FROM LogList WHERE Log_Name = 'UNK'").toString(),
              QStringLiteral("UNK"));
    // In SQL one NULL makes the whole joined text NULL, so only time_end, where an end of "0" is
    // stored as NULL, needs ifnull. The frequencies lose their last digit and any letters:
    // 14025004 becomes 1402500 and "14027000Hz" becomes 1402700. "(null)" is stored as empty text
    // for the report and the power, but is kept as it stands for qth.
    const QString row = QStringLiteral(
        "SELECT log_name || '/' || time_start || '/' || ifnull(time_end, '-') || '/' || "
        "rx_frequency || '/' || tx_frequency || '/' || his_rst || '/' || my_rst || '/' || "
        "tx_power || '/' || qth || '/' || dxcc || '/' || mode || band || my_call FROM MainLog "
        "WHERE call = 'K1ABC' AND log_name = 'Contest'");
    EXPECT_EQ(book.value(row).toString(),
              QStringLiteral("Contest/2024-03-01T12:01:01Z/-/1402500/1402700//579//(null)/291/"
                             "CW20MW1AW"));
    EXPECT_EQ(book.value("SELECT time_end FROM MainLog WHERE call = 'DL1XYZ'").toString(),
              QStringLiteral("2024-03-01T12:05:00Z"));
    EXPECT_EQ(book.value("SELECT log_name FROM MainLog WHERE call = 'G4ABC'").toString(),
              QStringLiteral("UNK"));

    // A type that is not merged only counts.
    for (const char *type : {"5", "0", ""})
        EXPECT_EQ(MergeLogSync(book.path, QLatin1String(type), contacts).added, 0);
    // One contact from the start and four from the add merge; the three merges after it stored
    // nothing.
    EXPECT_EQ(book.count(), 5);
}

// The edit merge overwrites the first stored contact within a minute with
// the elements the answer holds; others keep their values.
TEST(LogSyncMerge, EditsTheFirstMatchAndKeepsWhatIsMissing)
{
    Logbook book;
    // Both contacts lie within the minute, this one exactly on its edge. It is the one edited
    // although the other is nearer, at 30 seconds against 60.
    const qint64 first = book.add(QStringLiteral("K1ABC"), kStart - 60);
    const qint64 second = book.add(QStringLiteral("K1ABC"), kStart + 30);
    // The empty end leaves the stored end time alone, and qth, which is not given at all, stays
    // "Boston". The start is overwritten too and moves from 11:59:00 to 12:00:00. W9NONE matches
    // nothing.
    const QList<LogSyncContact> contacts =
        Parsed({Contact({{"call", "K1ABC"},
                         {"start", QString::number(kStart)},
                         {"logname", "Field Day"},
                         {"name", "Ann"},
                         {"freq", "7030000"},
                         {"end", ""}}),
                Contact({{"call", "W9NONE"}, {"start", QString::number(kStart)}})});
    const LogSyncOutcome out = MergeLogSync(book.path, QStringLiteral("2"), contacts);
    EXPECT_EQ(out.edited, 1);
    // As in the add merge, the trace counts the contacts of the answer: two lines saying 2 for one
    // edited row.
    EXPECT_EQ(out.trace.count(QStringLiteral("Edited 2 contacts.")), 2);
    const QString of = QStringLiteral(" FROM MainLog WHERE id = ");
    EXPECT_EQ(book.value("SELECT log_name || '/' || his_name || '/' || rx_frequency || '/' || "
                         "qth || '/' || time_start || '/' || time_end" +
                         of + QString::number(first))
                  .toString(),
              QStringLiteral("Field Day/Ann/703000/Boston/2024-03-01T12:00:00Z/"
                             "2024-03-01T12:05:00Z"));
    EXPECT_EQ(book.value("SELECT log_name" + of + QString::number(second)).toString(),
              QStringLiteral("Main"));
    EXPECT_EQ(book.value("SELECT log_style FROM LogList WHERE Log_Name = 'Field Day'").toString(),
              QStringLiteral("All Fields"))
        << "the moved contact's log exists";
    // An edit without a match adds nothing, so W9NONE is not in the logbook.
    EXPECT_EQ(book.count(), 2);
}

// Contacts imported by older versions keep their start as "yyyy-MM-dd
// hh:mm:ss"; the site's contact still finds them within its minute.
TEST(LogSyncMerge, FindsAContactWhateverFormItsStartIsStoredIn)
{
    Logbook book;
    // Comparing the stored text would miss this one: a blank sorts before "T", so "2024-03-01
    // 11:59:30" falls below any text that starts with "2024-03-01T". The times themselves are 30
    // seconds apart.
    const qint64 plain = InsertContact(book.path, {{"log_name", "Main"},
                                                   {"call", "K1ABC"},
                                                   {"time_start", "2024-03-01 11:59:30"}})
                             .id;
    // 61 seconds after the site's contact, one second too far to match.
    InsertContact(book.path,
                  {{"log_name", "Main"}, {"call", "K1ABC"}, {"time_start", "2024-03-01 12:01:01"}});
    const LogSyncOutcome out = MergeLogSync(
        book.path, QStringLiteral("2"),
        Parsed(
            {Contact({{"call", "K1ABC"}, {"start", QString::number(kStart)}, {"name", "Ann"}})}));
    EXPECT_EQ(out.edited, 1);
    EXPECT_EQ(book.count(), 2) << "edited, not added";
    EXPECT_EQ(
        book.value("SELECT his_name FROM MainLog WHERE id = " + QString::number(plain)).toString(),
        QStringLiteral("Ann"));
}

TEST(LogSyncMerge, ALogbookThatCannotBeOpenedStoresNothing)
{
    TempFolder tmp;
    const LogSyncOutcome out =
        MergeLogSync(tmp.file(QStringLiteral("missing.db")), QStringLiteral("1"),
                     Parsed({Contact({{"call", "K1ABC"}, {"start", "1"}})}));
    // Counts what the answer held, so it is 1 even though nothing could be written.
    EXPECT_EQ(out.contacts, 1);
    EXPECT_EQ(out.added, 0);
    EXPECT_FALSE(out.error.isEmpty());
}

// The sync with the site: one request per call (and one more for an empty
// answer), in turn; what cannot be read gives -1 and stores nothing.
TEST(LogSyncService, AsksTheSiteAndMergesInTurn)
{
    SitePeer site;
    ASSERT_TRUE(site.up());
    Logbook book;
    SiteAccess a;
    a.host = site.webHost();
    a.accountCall = a.myCall = QStringLiteral("w1aw");
    // The ampersand would split the query if it went out unencoded; the check of "reg" below reads
    // the whole id back.
    a.installationId = QStringLiteral("id&1");
    a.textTimeoutMs = 3000;
    auto links = std::make_unique<TestLogSyncLinks>();
    links->on.access = [a] { return a; };
    // Refers to the logbook instead of copying its path. This works because book is declared
    // before sync and is destroyed after it.
    links->on.logbookPath = [&] { return book.path; };
    LogSync sync(std::move(links));
    const QString path = QStringLiteral("/programs/get_log_sync.php");
    const QString one = QString::fromUtf8(
        Answer({Contact({{"call", "K1ABC"}, {"start", QString::number(kStart)}})}));
    const QString big(2 << 20, u'x');
    // Handed out one per request. Type 1 gets the empty answer and then a contact, type 2 gets a
    // contact at once, and type 9 gets two empty answers and gives up with -1. That makes 2 + 1 +
    // 2 = 5 requests. The answer of 2 << 20 = 2,097,152 characters is left for the call after
    // them.
    site.setAnswers({{path, {QString(), one, one, QString(), QString(), big}}});

    QList<int> results;
    // The three calls are made without waiting in between; LogSync queues them and reports them in
    // the order they were made.
    for (const char *type : {"1", "2", "9"})
        sync.GetSyncLog(QLatin1String(type), [&](int n) { results << n; });
    EXPECT_TRUE(sync.busy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 3; }, kWaitMs));
    EXPECT_EQ(results, (QList<int>{1, 1, -1}));
    // The second call edited the contact that the first had added, so there is still one row.
    EXPECT_EQ(book.count(QStringLiteral("call = 'K1ABC'")), 1);
    const QStringList asked = site.requestsTo(path);
    ASSERT_EQ(asked.size(), 5);
    const QMap<QString, QString> v = SitePeer::values(asked.first());
    EXPECT_EQ(v.value("mycall"), QStringLiteral("W1AW"));
    EXPECT_EQ(v.value("reg"), QStringLiteral("id&1"));
    EXPECT_EQ(v.value("limit"), QStringLiteral("100"));
    EXPECT_EQ(v.value("change"), QStringLiteral("1"));
    // Requests 0 and 1 belong to type 1 because of its empty answer, so index 2 is the request of
    // type 2.
    EXPECT_EQ(SitePeer::values(asked.at(2)).value("change"), QStringLiteral("2"));

    // Too large to be an answer.
    results.clear();
    sync.GetSyncLog(QStringLiteral("1"), [&](int n) { results << n; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 1; }, kWaitMs));
    EXPECT_EQ(results.first(), -1);
    EXPECT_EQ(book.count(), 1);
}

// A contact the logbook refuses is lost on its own: the rest of the answer
// is stored and counted, and the refusal is traced.
TEST(LogSyncService, AContactTheLogbookRefusesIsLostAlone)
{
    SitePeer site;
    ASSERT_TRUE(site.up());
    Logbook book;
    {
        // The block closes this connection before the sync opens its own. The trigger stays,
        // because it is part of the database file. RAISE(ABORT) undoes just the refused INSERT and
        // leaves earlier rows of the same transaction in place.
        DbConnection c(book.path);
        ASSERT_TRUE(QSqlQuery(c.db()).exec(QStringLiteral(
            "CREATE TRIGGER refuse_k2bad BEFORE INSERT ON MainLog WHEN NEW.call = 'K2BAD' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    }
    LogSync sync(LinksTo(site, book));
    QStringList contacts;
    for (const char *call : {"K1ABC", "K2BAD", "K3XYZ"})
        contacts << Contact({{"call", QLatin1String(call)}, {"start", QString::number(kStart)}});
    site.setAnswers(
        {{QStringLiteral("/programs/get_log_sync.php"), {QString::fromUtf8(Answer(contacts))}}});
    QList<int> added;
    QObject::connect(&sync, &LogSync::synced,
                     [&](const QString &, int, int n, int) { added << n; });
    QList<int> results;
    sync.GetSyncLog(QStringLiteral("1"), [&](int n) { results << n; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 1; }, kWaitMs));
    // The callback gets the number of contacts in the answer, refused ones included; the signal's
    // third argument gives the number stored.
    EXPECT_EQ(results.first(), 3);
    EXPECT_EQ(added, QList<int>{2});
    EXPECT_EQ(book.count(QStringLiteral("call IN ('K1ABC', 'K3XYZ')")), 2);
    EXPECT_EQ(book.count(QStringLiteral("call = 'K2BAD'")), 0);

    // Merges the refused contact again without the service, to read the trace. The refusal appears
    // there and not in error, which stays empty.
    const LogSyncOutcome again =
        MergeLogSync(book.path, QStringLiteral("1"),
                     Parsed({Contact({{"call", "K2BAD"}, {"start", QString::number(kStart)}})}));
    EXPECT_TRUE(again.error.isEmpty()) << again.error.toStdString();
    EXPECT_EQ(again.trace.filter(QStringLiteral("K2BAD not stored")).size(), 1)
        << again.trace.join('|').toStdString();
}

// A frequency that is no number leaves the stored one as it was; the other
// elements of the contact are still written.
TEST(LogSyncService, AnEditWithAFrequencyThatIsNoNumberKeepsTheStoredOne)
{
    SitePeer site;
    ASSERT_TRUE(site.up());
    Logbook book;
    const qint64 id = book.add(QStringLiteral("K1ABC"), kStart);
    LogSync sync(LinksTo(site, book));
    site.setAnswers({{QStringLiteral("/programs/get_log_sync.php"),
                      {QString::fromUtf8(Answer({Contact({{"call", "K1ABC"},
                                                          {"start", QString::number(kStart)},
                                                          {"freq", "."},
                                                          {"freqsplit", ".MHz"},
                                                          {"name", "Ann"}})}))}}});
    QList<int> results;
    sync.GetSyncLog(QStringLiteral("2"), [&](int n) { results << n; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 1; }, kWaitMs));
    EXPECT_EQ(results.first(), 1);
    const QString of = QStringLiteral(" FROM MainLog WHERE id = ") + QString::number(id);
    // The stored contact has no transmit frequency, so "none" shows that the column is still NULL
    // and was not set to 0 or to empty text.
    EXPECT_EQ(book.value("SELECT his_name || '/' || rx_frequency || '/' || "
                         "coalesce(tx_frequency, 'none')" +
                         of)
                  .toString(),
              QStringLiteral("Ann/702500/none"));
}

// A zone the column is too narrow for is stored as a logged contact stores
// one, "See Grid" whole, by the add and the edit alike; one that fits stays.
TEST(LogSyncService, AZoneTooWideForItsColumnIsStoredAsSeeGrid)
{
    // "14,15" has five characters and is replaced by a text of eight, so the replacement itself
    // must not be measured against the width of the column.
    const struct
    {
        const char *given, *stored;
    } cases[] = {{"5", "5"}, {"See Grid", "See Grid"}, {"14,15", "See Grid"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        // A new site and a new logbook for each zone, so that neither scripted answers nor
        // contacts carry over from the round before.
        SitePeer site;
        ASSERT_TRUE(site.up());
        Logbook book;
        const qint64 edited = book.add(QStringLiteral("K1ABC"), kStart);
        LogSync sync(LinksTo(site, book));
        const auto answer = [&](const char *call) {
            return QString::fromUtf8(Answer({Contact({{"call", QLatin1String(call)},
                                                      {"start", QString::number(kStart)},
                                                      {"cqz", QLatin1String(c.given)},
                                                      {"ituz", QLatin1String(c.given)}})}));
        };
        // The order matters: the first answer serves the add, the second the edit of the contact
        // stored above. Swapped, the add would find K1ABC already there and the edit would find no
        // W9NEW.
        site.setAnswers(
            {{QStringLiteral("/programs/get_log_sync.php"), {answer("W9NEW"), answer("K1ABC")}}});
        QList<int> results;
        sync.GetSyncLog(QStringLiteral("1"), [&](int n) { results << n; });
        sync.GetSyncLog(QStringLiteral("2"), [&](int n) { results << n; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 2; }, kWaitMs));
        EXPECT_EQ(results, (QList<int>{1, 1}));
        const QString expected = QLatin1String(c.stored) + u'/' + QLatin1String(c.stored);
        EXPECT_EQ(book.value("SELECT cqzone || '/' || ituzone FROM MainLog WHERE call = 'W9NEW'")
                      .toString(),
                  expected);
        EXPECT_EQ(book.value("SELECT cqzone || '/' || ituzone FROM MainLog WHERE id = " +
                             QString::number(edited))
                      .toString(),
                  expected);
    }
}
