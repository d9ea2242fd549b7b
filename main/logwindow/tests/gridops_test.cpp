/*
 * Checks what the grid can do with contacts: moving them between logs, QSL marks, eQSL and mail
 * texts, call lists, dupe conditions, labels and speech. Tests on a logbook add rows through the
 * LogbookTest fixture, run a function on its path and read the rows back with Row or Count; the
 * others hand over plain values and compare the answer. SelectedContactCommands adds a clipboard
 * list on top of the transfer functions, so its tests follow list and rows together. Label tests
 * print to FakeDymo, which keeps the text of a label instead of printing it.
 */
#include "gridfixture.h"
#include "main/core/speechtext.h"
#include "main/logwindow/grid/calltree.h"
#include "main/logwindow/grid/contactreports.h"
#include "main/logwindow/grid/contacttransfer.h"
#include "main/logwindow/grid/dupecriteria.h"
#include "main/logwindow/grid/eqslaccountcheck.h"
#include "main/logwindow/grid/gridspeech.h"
#include "main/logwindow/grid/labelprinting.h"
#include "main/logwindow/grid/qslmarks.h"
#include "main/logwindow/grid/selectedcontactcommands.h"

using namespace velorin;
using namespace velorin::testing;

namespace {

using TransferTest = LogbookTest;

TEST_F(TransferTest, CopyKeepsEveryColumnUnderNewIds)
{
    // Filled further than the next contact, so that a column lost in the copy shows up in the
    // comparison below.
    const qint64 a = add({"K1ABC", "A", "2024-01-01T10:00:00Z", "20M", "CW", "MA", 291, "P", "Y"});
    const qint64 b = add({"W1AW", "A"});
    // No row has the id 999. It is passed over without an error, and the result lists two new ids
    // for three requested ones.
    const TransferResult r = CopyContactsToLog(path, {a, b, 999}, "B");
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.ids.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // The new ids come in the order of the request: the first belongs to the copy of a.
        QVariantMap from = Row(path, i == 0 ? a : b);
        QVariantMap to = Row(path, r.ids.at(i));
        EXPECT_NE(to.value("id"), from.value("id"));
        EXPECT_EQ(to.value("log_name"), "B");
        // These two columns are meant to differ. With them taken out of both maps, one comparison
        // covers the remaining columns, including those no test names.
        for (const QString &k : {QString("id"), QString("log_name")}) {
            from.remove(k);
            to.remove(k);
        }
        EXPECT_EQ(to, from);
    }
    // The source log still has its two rows, which tells a copy from a move.
    EXPECT_EQ(Count(path, "SELECT COUNT(*) FROM MainLog WHERE log_name = 'A'"), 2);
}

TEST_F(TransferTest, CutContactsWaitUntilPastedAndSurviveADelete)
{
    const qint64 a = add({"K1ABC", "A"});
    const qint64 b = add({"W1AW", "A"});
    const qint64 c = add({"G4ABC", "A"});
    // Cutting is a move into the log named by HoldingLogName(). The rows stay in the database
    // meanwhile, under their old ids.
    ASSERT_TRUE(MoveContactsToLog(path, {a, b}, HoldingLogName()).ok());
    EXPECT_EQ(HeldContactIds(path), (QList<qint64>{a, b}));
    // A delete of other rows leaves the held rows alone.
    ASSERT_TRUE(DeleteContacts(path, {c}).ok());
    EXPECT_EQ(HeldContactIds(path), (QList<qint64>{a, b}));
    const QVariantMap before = Row(path, a);
    ASSERT_TRUE(MoveContactsToLog(path, HeldContactIds(path), "B").ok());
    EXPECT_TRUE(HeldContactIds(path).isEmpty());
    QVariantMap after = Row(path, a);
    EXPECT_EQ(after.value("log_name"), "B");
    // With the old log name put back, the maps are equal only if the move changed nothing but
    // log_name.
    after.insert("log_name", before.value("log_name"));
    EXPECT_EQ(after, before);
    // Three were added and c was deleted; the two moves neither added nor dropped a row.
    EXPECT_EQ(Count(path, "SELECT COUNT(*) FROM MainLog"), 2);
}

TEST_F(TransferTest, AFailedTransferChangesNothing)
{
    const qint64 a = add({"K1ABC", "A"});
    const qint64 b = add({"W1AW", "A"});
    {
        // The block closes this connection before DeleteContacts opens the file.
        DbConnection c(path);
        QSqlQuery q(c.db());
        // A row that refuses to go: the whole delete is undone.
        ASSERT_TRUE(q.exec(QString("CREATE TRIGGER keep BEFORE DELETE ON MainLog WHEN old.id = %1 "
                                   "BEGIN SELECT RAISE(ABORT, 'kept'); END")
                               .arg(b)));
    }
    const TransferResult r = DeleteContacts(path, {a, b});
    EXPECT_FALSE(r.ok());
    // The trigger guards b alone, so a could have been deleted. Two rows left means that a was
    // restored together with the refused b.
    EXPECT_EQ(Count(path, "SELECT COUNT(*) FROM MainLog"), 2);
}

// A trigger that refuses every `event` (UPDATE, DELETE) on MainLog.
void Refuse(const QString &path, const char *event)
{
    DbConnection c(path);
    QSqlQuery q(c.db());
    // The event is also part of the trigger's name, so one logbook can take a trigger for UPDATE
    // and another for DELETE. A failed ASSERT here leaves this function, not the test that called
    // it.
    ASSERT_TRUE(q.exec(QString("CREATE TRIGGER refuse_%1 BEFORE %1 ON MainLog "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                           .arg(QLatin1String(event))));
}

TEST_F(TransferTest, ACopiedListIsPastedAsCopiesAndUsedUp)
{
    const qint64 a = add({"K1ABC", "A"});
    const qint64 b = add({"W1AW", "A"});
    SelectedContactCommands commands(path);
    commands.copy({b, a});
    // The list keeps the order of the selection, b before a, rather than the order of the ids.
    EXPECT_EQ(commands.clipboard(), IdListText({b, a}));
    const TransferResult r = commands.paste("B");
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.ids.size(), 2);
    // A pasted copy is a new row; finding a's id here would mean that the row itself had been
    // moved.
    EXPECT_FALSE(r.ids.contains(a));
    EXPECT_EQ(Count(path, "SELECT COUNT(*) FROM MainLog WHERE log_name = 'A'"), 2);
    EXPECT_EQ(Count(path, "SELECT COUNT(*) FROM MainLog WHERE log_name = 'B'"), 2);
    // A successful paste empties the list, so a second paste cannot make the same copies again.
    EXPECT_TRUE(commands.clipboard().isEmpty());
    // With the list used up a paste brings what waits in the holding log:
    // nothing here.
    EXPECT_TRUE(commands.paste("B").ok());
    // Two rows in A and their two copies in B; the second paste succeeded and added nothing.
    EXPECT_EQ(Count(path, "SELECT COUNT(*) FROM MainLog"), 4);
}

TEST_F(TransferTest, CutContactsWaitForThePasteOrTheDiscard)
{
    const qint64 a = add({"K1ABC", "A"});
    const qint64 b = add({"W1AW", "A"});
    const qint64 c = add({"G4ABC", "A"});
    SelectedContactCommands commands(path);
    // Cut does two things at once: it moves the rows to the holding log and puts their ids on the
    // list.
    ASSERT_TRUE(commands.cut({a, b}).ok());
    EXPECT_EQ(commands.clipboard(), IdListText({a, b}));
    EXPECT_EQ(commands.held(), (QList<qint64>{a, b}));
    // A delete takes only its rows and leaves its ids as the list.
    ASSERT_TRUE(commands.remove({c}).ok());
    EXPECT_EQ(commands.clipboard(), IdListText({c}));
    EXPECT_EQ(commands.held(), (QList<qint64>{a, b}));
    // The delete's list is no cut list: its paste copies ids that are gone,
    // and the held rows stay held.
    ASSERT_TRUE(commands.paste("B").ok());
    EXPECT_EQ(commands.held(), (QList<qint64>{a, b}));
    // A cut list brings every held row, ids kept.
    ASSERT_TRUE(commands.cut({}).ok());
    // The empty cut before this holds no new row, yet it makes the list a cut list again. That is
    // enough for this paste to bring a and b, which the paste after the delete had left waiting.
    ASSERT_TRUE(commands.paste("B").ok());
    EXPECT_TRUE(commands.held().isEmpty());
    // Looking for the old ids in B shows that the rows were moved and not copied.
    EXPECT_EQ(
        Count(path, "SELECT COUNT(*) FROM MainLog WHERE log_name = 'B' AND id IN (?, ?)", {a, b}),
        2);
    ASSERT_TRUE(commands.cut({a}).ok());
    ASSERT_TRUE(commands.discard(commands.held()).ok());
    // c was deleted and a was cut again and discarded, which leaves b.
    EXPECT_EQ(Count(path, "SELECT COUNT(*) FROM MainLog"), 1);
}

TEST_F(TransferTest, ARefusedCutOrDeleteKeepsTheListAsItWas)
{
    const qint64 a = add({"K1ABC", "A"});
    const qint64 b = add({"W1AW", "A"});
    SelectedContactCommands commands(path);
    commands.copy({b});
    // Set after the copy, which has to succeed first. Cutting changes log_name with an UPDATE, so
    // this trigger makes the cut fail.
    Refuse(path, "UPDATE");
    EXPECT_FALSE(commands.cut({a}).ok());
    // The list changes only after the database has accepted the work, so the earlier copy of b can
    // still be pasted.
    EXPECT_EQ(commands.clipboard(), IdListText({b}));
    EXPECT_TRUE(commands.held().isEmpty());
    Refuse(path, "DELETE");
    EXPECT_FALSE(commands.remove({a}).ok());
    EXPECT_EQ(commands.clipboard(), IdListText({b}));
    EXPECT_EQ(Count(path, "SELECT COUNT(*) FROM MainLog"), 2);
}

TEST(IdList, TextRoundTrip)
{
    // One id a line in the given order, and the last line ends in CR LF too.
    EXPECT_EQ(IdListText({12, 7}), "12\r\n7\r\n");
    EXPECT_EQ(ParseIdList("12\r\n7\r\n"), (QList<qint64>{12, 7}));
    EXPECT_TRUE(ParseIdList("").isEmpty());
}

TEST(QslMarks, MarksAndWritesOfTheFiveItems)
{
    struct Marks
    {
        const char *sent, *received;
        QslChecks checks;
    };
    // The five checks stand for sent and received Y, sent P with received Y, sent P, sent Y, and
    // received Y. P with Y therefore sets three of them: the pair and its two halves. A value must
    // match as a whole, so YES is not taken for Y.
    const Marks marks[] = {
        {"P", "Y", {false, true, true, false, true}},
        {"Y", "Y", {true, false, false, true, true}},
        {"Y", "N", {false, false, false, true, false}},
        {"P", "N", {false, false, true, false, false}},
        {"N", "Y", {false, false, false, false, true}},
        // Imported in lower case: the same marks as the query's filters give.
        {"y", "y", {true, false, false, true, true}},
        {"p", "Y", {false, true, true, false, true}},
        {"n", "y", {false, false, false, false, true}},
        {"", "", {}},
        {"X", "YES", {}},
    };
    for (const Marks &m : marks)
        EXPECT_EQ(QslChecksFor(m.sent, m.received), m.checks) << m.sent << m.received;

    // The date is passed in, so the expected values do not depend on the day the test runs.
    const QDate today(2024, 5, 6);
    const QString t = "2024-05-06";
    const QVariant null;
    struct Write
    {
        QslItem item;
        bool set;
        QVariantMap values;
    };
    // A null value writes NULL, while a column missing from the map is left as it is. Setting P
    // with Y leaves out qsl_sent_date and so keeps it, whereas setting sent P alone clears it.
    // Taking an item back writes N and clears the date that belongs to it.
    const Write writes[] = {
        {QslItem::SentReceivedYY,
         true,
         {{"qsl_sent", "Y"},
          {"qsl_received", "Y"},
          {"qsl_received_date", t},
          {"qsl_sent_date", t}}},
        {QslItem::SentReceivedYY,
         false,
         {{"qsl_sent", "N"},
          {"qsl_received", "N"},
          {"qsl_received_date", null},
          {"qsl_sent_date", null}}},
        {QslItem::SentReceivedPY,
         true,
         {{"qsl_sent", "P"}, {"qsl_received", "Y"}, {"qsl_received_date", t}}},
        {QslItem::SentReceivedPY,
         false,
         {{"qsl_sent", "N"},
          {"qsl_sent_date", null},
          {"qsl_received", "N"},
          {"qsl_received_date", null}}},
        {QslItem::SentP, true, {{"qsl_sent", "P"}, {"qsl_sent_date", null}}},
        {QslItem::SentP, false, {{"qsl_sent", "N"}, {"qsl_sent_date", null}}},
        {QslItem::SentY, true, {{"qsl_sent", "Y"}, {"qsl_sent_date", t}}},
        {QslItem::SentY, false, {{"qsl_sent", "N"}, {"qsl_sent_date", null}}},
        {QslItem::ReceivedY, true, {{"qsl_received", "Y"}, {"qsl_received_date", t}}},
        {QslItem::ReceivedY, false, {{"qsl_received", "N"}, {"qsl_received_date", null}}},
    };
    for (const Write &w : writes)
        EXPECT_EQ(QslItemWrite(w.item, w.set, today), w.values) << int(w.item) << w.set;
}

TEST_F(LogbookTest, QslWriteKeepsTheSentDateOfPY)
{
    const qint64 id = add({"K1ABC"});
    // The fixture stores no sent date, so one is written first; otherwise the next write would
    // have nothing to keep.
    ASSERT_TRUE(WriteContactColumns(path, id, {{"qsl_sent_date", "2020-01-01"}}));
    ASSERT_TRUE(WriteContactColumns(
        path, id, QslItemWrite(QslItem::SentReceivedPY, true, QDate(2024, 5, 6))));
    const QVariantMap r = Row(path, id);
    EXPECT_EQ(r.value("qsl_sent_date"), "2020-01-01");
    EXPECT_EQ(r.value("qsl_sent"), "P");
    // An update that matches no row counts as a failure, although SQL itself reports no error for
    // it.
    EXPECT_FALSE(WriteContactColumns(path, 999, {{"qsl_sent", "Y"}}));
}

TEST(EqslUpload, ChecksComeInTheirOrder)
{
    // Stands in for the mode table: USB becomes SSB, CW stays, and any other mode gives an empty
    // text, which means not found.
    const auto adif = [](const QString &m) {
        return m == "USB" ? QString("SSB") : m == "CW" ? m : QString();
    };
    // A contact that passes the checks. The cases below change one column of it at a time, so a
    // refusal can be traced to that column.
    ContactValues ok{
        {"call", "K1ABC"},         {"mode", "USB"},    {"time_start", "2024-06-10T12:30:00Z"},
        {"rx_frequency", 1402500}, {"comment", "tnx"}, {"my_rst", "59"},
        {"his_rst", "57"},         {"band", "20M"},    {"qsl_sent_via", QVariant()}};
    const EqslUpload u = PrepareEqslUpload(ok, adif, "");
    EXPECT_TRUE(u.refusal.isEmpty());
    EXPECT_EQ(u.date, "20240610");
    EXPECT_EQ(u.time, "1230");
    EXPECT_EQ(u.mode, "SSB");
    EXPECT_EQ(u.band, "20M");
    // The stored number counts steps of 10 Hz: 1402500 / 100000 = 14.02500 MHz, written with five
    // decimals.
    EXPECT_EQ(u.frequency, "14.02500");
    EXPECT_EQ(u.comment, "tnx");
    // A text given as the last argument replaces the contact's own comment; the empty one above
    // left "tnx" in place.
    EXPECT_EQ(PrepareEqslUpload(ok, adif, "via eQSL").comment, "via eQSL");
    struct Case
    {
        const char *column;
        QVariant value;
        const char *refusal;
    };
    // The mark is looked for inside a longer text, as in "Buro, eQSL", and its case counts, so
    // "EQSL" is not refused. For my_rst a NULL is refused but an empty text is not. A time that
    // cannot be read or a zero frequency does not stop the upload.
    const Case cases[] = {
        {"qsl_sent_via", "Buro, eQSL", "This contact has already been submitted."},
        {"qsl_sent_via", "EQSL", ""},
        {"mode", "XYZ", "ADIF Mode not found, data not submitted."},
        {"my_rst", QVariant(), "Your RST not found, data not submitted."},
        {"my_rst", "", ""},
        {"his_rst", QVariant(), "His RST not found, data not submitted."},
        {"band", QVariant(), "Band not found, data not submitted."},
        {"band", "70cm", "Velorin does not support an eQSL band of 70cm."},
        {"rx_frequency", 0, ""},
        {"time_start", "garbage", ""},
    };
    for (const Case &c : cases) {
        // A new copy per case, or the change of one case would carry over into the next.
        ContactValues row = ok;
        row.insert(c.column, c.value);
        EXPECT_EQ(PrepareEqslUpload(row, adif, "").refusal, c.refusal) << c.column;
    }
    ContactValues noFreq = ok;
    noFreq.insert("rx_frequency", QVariant());
    EXPECT_EQ(PrepareEqslUpload(noFreq, adif, "").frequency, "");
    // A missing time and an unreadable one end alike: date and time stay empty instead of holding
    // a made-up moment.
    for (const QVariant &when : {QVariant(), QVariant("garbage")}) {
        ContactValues noTime = ok;
        noTime.insert("time_start", when);
        const EqslUpload t = PrepareEqslUpload(noTime, adif, "");
        EXPECT_EQ(t.date, "") << when.toString().toStdString();
        EXPECT_EQ(t.time, "") << when.toString().toStdString();
    }
}

TEST(QsoListMail, LinesAndBodyFollowTheFormat)
{
    const ContactValues c{{"time_start", "2010-02-03T14:05:00Z"},
                          {"call", "C"},
                          {"band", "20M"},
                          {"rx_frequency", 1402500},
                          {"mode", "CW"},
                          {"his_rst", "599"}};
    EXPECT_EQ(QsoListLine(c, 1), "14:05 03 Feb 2010   C   20M\t\t14.02500 MHz   CW   599\r\n");
    EXPECT_EQ(QsoListLine(c, 0), "14:05 03 Feb 2010   C   20M\t\t14025.00 MHz   CW   599\r\n");
    ContactValues noFreq = c;
    noFreq.insert("rx_frequency", QVariant());
    // Listed, with the frequency left empty.
    EXPECT_EQ(QsoListLine(noFreq, 1), "14:05 03 Feb 2010   C   20M\t\t   CW   599\r\n");
    // So is a stored number no frequency can be, not the frequency it cuts to.
    noFreq.insert("rx_frequency", qint64(4296369796));
    // 4296369796 is 4294967296 + 1402500. Cut to 32 bits it would turn into 1402500 and be listed
    // as 14.02500 MHz.
    EXPECT_EQ(QsoListLine(noFreq, 1), "14:05 03 Feb 2010   C   20M\t\t   CW   599\r\n");
    // An empty contact still gives the separators and the line end, so missing values do not shift
    // the layout.
    EXPECT_EQ(QsoListLine({}, 1), "      \t\t      \r\n");
    EXPECT_EQ(QsoListSubject("K1ABC"), "QSO List from K1ABC");
    // The lines bring their own line ends, and two more follow the last of them. Without lines
    // those two are left out, as the next check shows.
    EXPECT_EQ(QsoListBody({"a\r\n", "b\r\n"}, "K1ABC", "Joe"),
              "Here is a list of QSO's from my log.\r\n\r\na\r\nb\r\n\r\n\r\n73,\r\n\r\nJoe K1ABC");
    EXPECT_EQ(QsoListBody({}, "K1ABC", "Joe"),
              "Here is a list of QSO's from my log.\r\n\r\n73,\r\n\r\nJoe K1ABC");
}

TEST_F(LogbookTest, HistoryHoldsThe101NewestAndPartialCheckOneNodePerLog)
{
    {
        DbConnection c(path);
        c.db().transaction();
        QSqlQuery q(c.db());
        q.prepare("INSERT INTO MainLog (call, log_name, time_start) VALUES (?, ?, ?)");
        // One contact a minute from midnight: K0ABC at 00:00 up to K149ABC at 02:29.
        for (int i = 0; i < 150; ++i) {
            q.addBindValue(QString("K%1ABC").arg(i));
            q.addBindValue("Main");
            q.addBindValue(QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC)
                               .addSecs(i * 60)
                               .toString(Qt::ISODate));
            ASSERT_TRUE(q.exec());
        }
        c.db().commit();
    }
    add({"W1AW", "Other"});
    // A null pointer is stored as NULL, giving a contact without a start time.
    add({"NOTIME", "Other", nullptr});
    add({"W1AW", "Main", "2020-01-01T00:00:00Z"});
    add({"W1A'X", "Main", "2020-01-02T00:00:00Z"});
    // The blank form older imports stored sorts as text before every ISO
    // time of its day: the history follows the time, and the limit keeps it.
    add({"LATE", "Main", "2024-01-01 03:00:00"});
    add({"MID", "Main", "2024-01-01 02:28:30"});
    const QList<CallTreeNode> h = HistoryNodes(path, {"Main"});
    // The limit is 101: LATE, MID and the 99 contacts from K149ABC down to K51ABC. The two
    // contacts of 2020 are too old to be among them.
    ASSERT_EQ(h.size(), 101);
    // By time the order is 03:00:00, 02:29:00, 02:28:30, 02:28:00. Compared as text, LATE and MID
    // would sink below the ISO times, because a blank sorts before the T.
    const char *const newest[] = {"LATE", "K149ABC", "MID", "K148ABC"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(h.at(i).call, QLatin1String(newest[i])) << i;
    EXPECT_EQ(h.last().call, "K51ABC");
    // A contact without a start time comes last in a log of fewer contacts.
    const QList<CallTreeNode> other = HistoryNodes(path, {"Other"});
    ASSERT_EQ(other.size(), 2);
    EXPECT_EQ(other.at(0).call, "W1AW");
    EXPECT_EQ(other.at(1).call, "NOTIME");
    const QList<CallTreeNode> p = PartialCheckNodes(path, {"Main", "Other"}, "W1A");
    // W1AW stands in both logs and gets a node for each of them; W1A'X in Main is the third.
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p.at(0).call, "W1AW");
    EXPECT_EQ(p.at(1).call, "W1AW");
    EXPECT_EQ(p.at(2).call, "W1A'X");
    // The apostrophe is searched for as a character and does not end a text in the SQL.
    EXPECT_EQ(PartialCheckNodes(path, {"Main"}, "W1A'").size(), 1);
    EXPECT_EQ(PartialCheckNodes(path, {"Main"}, "K1?9").size(), 5); // K109ABC .. K149ABC
    // A percent sign is no wildcard here. If it reached LIKE as one, it would match the whole log.
    EXPECT_EQ(PartialCheckNodes(path, {"Main"}, "%").size(), 0);
    EXPECT_TRUE(PartialCheckNodes(path, {"Main"}, "").isEmpty());
}

TEST(DupeCriteria, BoxesComeFirstTheRadioStandsIn)
{
    QHash<QString, QString> boxes{{"call", "K1ABC"},
                                  {"mode", "LSB"},
                                  {"band", "20M"},
                                  {"state", ""},
                                  {"dxcc", "291 United States"}};
    DupeSources s;
    // Reads the map by reference, so later changes to the boxes are seen without building the
    // sources again.
    s.box = [&boxes](const QString &c) { return boxes.value(c); };
    s.radioMode = "cw";
    s.radioBand = "UNK";
    using Op = QueryCondition::Op;
    const auto conds =
        BuildDupeConditions({"call", "mode", "band", "state", "dxcc", "his_name"}, s);
    // Six columns are asked for and four conditions come back: the state box is empty, his_name
    // has no box, and the radio has no value for either.
    ASSERT_EQ(conds.size(), 4);
    EXPECT_EQ(conds.at(0).values, QVariantList{"K1ABC"});
    EXPECT_EQ(conds.at(0).op, Op::EqualIgnoringCase);
    EXPECT_EQ(conds.at(1).op, Op::OneOfIgnoringCase);
    EXPECT_EQ(conds.at(2).values, QVariantList{"20M"});
    // Only the digits in front of the country's name count, and the value is a number, not a text.
    EXPECT_EQ(conds.at(3).values, QVariantList{291});
    // A digit of another script ends the number as a letter does.
    boxes.insert("dxcc", QStringLiteral(u"291\u0663"));
    // U+0663 is the Arabic-Indic digit three. Taken as a digit it would make 2913 out of 291.
    EXPECT_EQ(BuildDupeConditions({"dxcc"}, s).at(0).values, QVariantList{291});
    boxes.insert("mode", "");
    boxes.insert("band", "");
    const auto radio = BuildDupeConditions({"mode", "band"}, s);
    // With the box empty the radio's mode stands in, turned to upper case.
    EXPECT_EQ(radio.at(0).values, QVariantList{"CW"});
    EXPECT_EQ(radio.at(1).values, QVariantList{"UNK"});
    EXPECT_TRUE(BuildDupeConditions({}, s).isEmpty());
}

// A label SDK that records what it is given.
class FakeDymo : public DymoSdk
{
public:
    // The template's object names, separated by bars, as the printing code asks for them.
    QString names;
    QList<bool> prints; // answers, in order
    QStringList labels;
    // Kept from one label to the next, as on a label that stays open. A value the printing code
    // does not overwrite or clear therefore shows up in the next recorded label.
    QMap<QString, QString> fields;
    bool open(const QString &) override { return true; }
    QString objectNames() override { return names; }
    void setField(const QString &n, const QString &v) override { fields[n] = v; }
    bool print(int, bool) override
    {
        QStringList shown;
        // A QMap runs in key order, so the recorded text is sorted by name ("1DATE" before "CALL")
        // whatever the order of the setField calls. Empty fields are left out.
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            if (!it.value().isEmpty())
                shown << it.key() + "=" + it.value();
        labels << shown.join(",");
        // Once the prepared answers are used up, or if there were none, printing succeeds.
        return prints.isEmpty() ? true : prints.takeFirst();
    }
};

LabelContact L(qint64 id, const char *call, bool pending = false)
{
    // The date is the same for all contacts made here, so tests tell them apart by call and id.
    LabelContact l;
    l.id = id;
    l.call = call;
    l.date = "01-Jan-2024";
    l.pending = pending;
    return l;
}

TEST(LabelPrinting, SingleCallLabelsBreakOnCallAndSlots)
{
    FakeDymo d;
    // One call and three dated rows a label. A, A, B, B, B gives one label for A with a free row
    // and one full label for B.
    d.names = "CALL|1DATE|2DATE|3DATE";
    const QList<LabelContact> five{L(1, "A"), L(2, "A"), L(3, "B"), L(4, "B"), L(5, "B")};
    LabelRun r = PrintDymoLabels(d, "t", five);
    EXPECT_EQ(r.labels, 2);
    EXPECT_EQ(d.labels,
              (QStringList{"1DATE=01-Jan-2024,2DATE=01-Jan-2024,CALL=A",
                           "1DATE=01-Jan-2024,2DATE=01-Jan-2024,3DATE=01-Jan-2024,CALL=B"}));
    FakeDymo two;
    two.names = "CALL|1DATE|2DATE";
    // With two rows a label, A fills one, and the three contacts of B need two more.
    EXPECT_EQ(PrintDymoLabels(two, "t", five).labels, 3);
    // A row without a call stays on the label of the call before it; a call
    // written as empty text is another call.
    const auto band = [](qint32) { return QString(); };
    // Compares the call of the second contact with "A" before it. NULL and empty text must stay
    // apart on the way through LabelContactFor, or the first two cases would give the same count.
    const struct
    {
        QVariant call;
        int labels;
    } nextCalls[] = {{QVariant(), 1}, {QVariant(""), 2}, {QVariant("A"), 1}};
    for (const auto &n : nextCalls) {
        FakeDymo d3;
        d3.names = "CALL|1DATE|2DATE|3DATE";
        const QList<LabelContact> two{L(1, "A"),
                                      LabelContactFor({{"id", 2}, {"call", n.call}}, band)};
        EXPECT_EQ(PrintDymoLabels(d3, "t", two).labels, n.labels) << n.call.isNull();
    }
    FakeDymo none;
    none.names = "CALL|1UTC";
    // A template without a date object is refused with a message.
    EXPECT_EQ(PrintDymoLabels(none, "t", five).message,
              "Invalid QSL report template: no date field.");
}

TEST(LabelPrinting, NumberedLabelsDoNotCarryRowsOver)
{
    FakeDymo d;
    // No "CALL|" in the list: every row names its own call.
    d.names = "1DATE|2DATE|3DATE|4DATE|1CALL";
    QList<LabelContact> six;
    for (int i = 1; i <= 6; ++i)
        six << L(i, qPrintable(QString("K%1").arg(i)));
    // Four dated rows a label: K1 to K4 on the first, K5 and K6 on the second.
    EXPECT_EQ(PrintDymoLabels(d, "t", six).labels, 2);
    // FakeDymo keeps old values, so 3DATE and 4DATE would still show the rows of K3 and K4 had
    // they not been cleared.
    EXPECT_EQ(d.labels.at(1), "1CALL=K5,1DATE=01-Jan-2024,2DATE=01-Jan-2024");
    // A row's own call object followed by others is still the numbered form.
    FakeDymo rows;
    rows.names = "1CALL|1DATE|2CALL|2DATE";
    EXPECT_EQ(PrintDymoLabels(rows, "t", six.mid(0, 3)).labels, 2);
    // The list contains "CALL|" within "1CALL|", which must not turn the template into the
    // single-call form. K3 opens the second label, where the second row is blank.
    EXPECT_EQ(rows.labels, (QStringList{"1CALL=K1,1DATE=01-Jan-2024,2CALL=K2,2DATE=01-Jan-2024",
                                        "1CALL=K3,1DATE=01-Jan-2024"}));
}

TEST_F(LogbookTest, PendingQslBecomesSentOnlyAfterItsLabelPrinted)
{
    const qint64 a = add({"A", "Main", "2024-01-01T10:00:00Z", "20M", "CW", "", 291, "P"});
    const qint64 b = add({"B", "Main", "2024-01-01T10:00:00Z", "20M", "CW", "", 291, "P"});
    FakeDymo d;
    d.names = "CALL|1DATE";
    // The label of A prints and the label of B is refused.
    d.prints = {true, false};
    const QList<LabelContact> cs{L(a, "A", true), L(b, "B", true)};
    const LabelRun r = PrintDymoLabels(d, "t", cs);
    EXPECT_EQ(r.printed, QList<qint64>{a});
    // Takes the printed ids apart from the contacts, so that B, though pending, is not marked. The
    // result is the number of contacts marked.
    EXPECT_EQ(MarkPrintedLabelsSent(path, cs, r.printed), 1);
    EXPECT_EQ(Row(path, a).value("qsl_sent"), "Y");
    EXPECT_EQ(Row(path, b).value("qsl_sent"), "P");
    // On Linux neither SDK exists.
    EXPECT_EQ(CreateDymoSdk(), nullptr);
    EXPECT_EQ(CreateBrotherSdk(), nullptr);
}

TEST(LabelPrinting, FallbacksOfAContact)
{
    const auto band = [](qint32 f) { return f == 1402500 ? QString("20m") : QString("UNK"); };
    // No call, mode, report or time is given, so the fallbacks below have to fill the label. The
    // band found for the frequency is turned to upper case.
    const LabelContact l =
        LabelContactFor({{"id", 3}, {"rx_frequency", 1402500}, {"tx_frequency", 1402500}}, band);
    EXPECT_EQ(l.call, "unknown");
    EXPECT_EQ(l.band, "20M");
    EXPECT_EQ(l.mode, "unk");
    EXPECT_EQ(l.rst, "unk");
    EXPECT_EQ(l.date, "30-Dec-1899");
    EXPECT_EQ(LabelContactFor({}, band).band, "UNK");
    // As SQLite gives a stored frequency: a whole number beyond 32 bits
    // names no band, a fraction is rounded.
    const struct
    {
        QVariant stored;
        const char *band;
    } stored[] = {{qlonglong(4294967296LL + 1402500), "UNK"}, {1402499.6, "20M"}};
    // The first number cut to 32 bits would be 1402500 and pass for 20M. The second has to be
    // rounded up to 1402500; cut to 1402499 it would find no band.
    for (const auto &c : stored)
        EXPECT_EQ(
            LabelContactFor({{"rx_frequency", c.stored}, {"tx_frequency", c.stored}}, band).band,
            c.band)
            << c.stored.toString().toStdString();
}

TEST(GridSpeech, RowAndFieldNames)
{
    // The numbers are the places of the columns and differ from the order of the list, so the
    // speech has to sort by them.
    const QList<SpokenCell> cells{{"Band", 2, "20M"},
                                  {"Time", 0, "12"},
                                  {"Call", 1, ""},
                                  {"call", 3, "X"},
                                  {"Frequency R", 4, "0"}};
    // Spoken by place: the time digit by digit with "zulu", the empty call as a bare comma, then
    // the band in words. The lower-case "call" and the zero frequency add nothing.
    EXPECT_EQ(GridRowSpeech(cells, true), SpellCallPhonetically("1") + " " +
                                              SpellCallPhonetically("2") + " zulu, " + ", " +
                                              "band 20 meters , ");
    EXPECT_EQ(GridRowSpeech(cells, false), "no contacts found");
    // The name of an edit field ends in "text". Names without a spoken form give an empty text,
    // and case counts: "Calltext" is not found.
    EXPECT_EQ(FieldSpeechName("his_rsttext"), "r s t sent");
    EXPECT_EQ(FieldSpeechName("Calltext"), "");
    EXPECT_EQ(FieldSpeechName("eventtext"), "");
}

} // namespace

TEST(EqslAccount, UserAndPasswordOfTheOpenedAccount)
{
    const struct
    {
        const char *opened;
        // User and password, in that order. A text without a bar is a password alone. A bar means
        // that there is a user, even with nothing in front of it, and the password is present if
        // anything follows the bar.
        EqslAccountParts parts;
    } cases[] = {{"", {false, false}},           {"secret", {false, true}},
                 {"K1ABC|secret", {true, true}}, {"K1ABC|", {true, false}},
                 {"|secret", {true, true}},      {"a|b|c", {true, true}}};
    for (const auto &c : cases)
        EXPECT_EQ(EqslAccountOf(QString::fromUtf8(c.opened)), c.parts) << c.opened;
}
