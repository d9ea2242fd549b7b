/*
 * Checks how a contact request becomes a row of MainLog, and how mode names from other programs
 * map to the logbook's own. The fixture makes a logbook and a small band plan in a temporary
 * folder; a test passes CreateLogRecord a request and a context built on them, then reads the
 * result back by SQL. What one call writes stays in both files until the test ends, so later
 * checks also see the rows and modes of earlier calls. The mode name test at the end works on a
 * plain list and needs no database.
 */
#include "dbtestutil.h"
#include "main/core/globals.h"
#include "main/logbook/createlogrecord.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/modetable.h"
#include "testsupport/tempfolder.h"

#include <QSqlRecord>
#include <gtest/gtest.h>

namespace velorin::testing {
namespace {

class CreateLogRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logbook = tmp.file(QStringLiteral("Logbook.db"));
        bandPlan = tmp.file(QStringLiteral("BandPlan.db"));
        ASSERT_TRUE(CreateEmptyLogbook(logbook));
        // PSK is the row whose short name differs from its ADIF mode within the same family, which
        // lets a case tell the name asked for from the name stored. The award names matter too:
        // the cases expect 59 reports for PHONE and 599 for the others.
        ASSERT_TRUE(
            Exec(bandPlan,
                 {QStringLiteral("CREATE TABLE modes (short VARCHAR(20), adifmode VARCHAR(20), "
                                 "modes VARCHAR(50), notes VARCHAR(50), awardname VARCHAR(20))"),
                  QStringLiteral("INSERT INTO modes VALUES ('USB','SSB','','','PHONE'), "
                                 "('CW','CW','','','CW'), ('SSTV','SSTV','','','SSTV'), "
                                 "('PSK','PSK31','','','RTTY')")}));
        g.Log.setLogName(QStringLiteral("Main"));
        g.Log.setQslDefaults(QStringLiteral("N"), QStringLiteral("N"));
        // The bearing reaches the row through the globals, not the request: the first case expects
        // it back as beam_heading.
        g.focus().setBearingDegrees(47);
    }

    // Makes a fresh context for each call. The prefix lambda ignores the call sign and reads
    // `facts` when it runs, so a test changes the answer by assigning `facts` before it calls
    // CreateLogRecord. It captures `this`, so the context must not outlive the fixture.
    LogRecordContext context()
    {
        LogRecordContext c{g, logbook, bandPlan};
        c.prefixFacts = [this](const QString &) { return facts; };
        // A fixed clock makes the stored time predictable. The request says only 14:05; the 33
        // seconds in the expected 14:05:33Z can come only from here.
        c.nowUtc = QDateTime(QDate(2026, 12, 17), QTime(14, 5, 33), Qt::UTC);
        return c;
    }

    // Reads the newest row, the one with the highest id, keyed by column name in lower case so
    // that the expectations need not follow the schema's spelling. The map stays empty when the
    // query fails or the table has no row.
    QVariantMap lastRow()
    {
        DbConnection c(logbook);
        QSqlQuery q(c.db());
        QVariantMap m;
        if (q.exec(QStringLiteral("SELECT * FROM MainLog ORDER BY id DESC LIMIT 1")) && q.next())
            for (int i = 0; i < q.record().count(); ++i)
                m.insert(q.record().fieldName(i).toLower(), q.value(i));
        return m;
    }

    TempFolder tmp;
    QString logbook, bandPlan;
    Globals g;
    PrefixFacts facts{QStringLiteral("5"),  QStringLiteral("8"),   QStringLiteral("W1"),
                      QStringLiteral("NA"), QStringLiteral("USA"), 291};
};

TEST_F(CreateLogRecordTest, EdgeCases)
{
    struct Case
    {
        const char *name;
        LogRecordRequest r;
        PrefixFacts facts;
        QVariantMap expect;
    };
    // Fills the fields the cases share. The date and time agree with the context's fixed clock; a
    // case that needs a country or second QTH sets it on the returned request.
    const auto req = [](QString call, QString tx, QString rx, QString split, QString mode) {
        LogRecordRequest r;
        r.call = call;
        r.txFrequencyHz = tx;
        r.rxFrequencyHz = rx;
        r.split = split;
        r.mode = mode;
        r.timeHhmm = QStringLiteral("14:05");
        r.date = QStringLiteral("17 Dec 2026");
        return r;
    };
    PrefixFacts usa = facts;
    PrefixFacts zones = facts;
    zones.cqZone = QStringLiteral("3,4,5");
    // Frequencies go in as hertz text and are stored in units of ten hertz: 14025000 becomes
    // 1402500. A transmit frequency of 0 leaves the band to the receive side, giving 20M; with
    // 7005000 to transmit the band is 40M, unless a split is given, which turns it back to the
    // receive band.
    QList<Case> cases{
        {"rx only",
         req("w1aw", "0", "14025000", "", "CW"),
         usa,
         {{"call", "W1AW"},
          {"tx_frequency", 0},
          {"rx_frequency", 1402500},
          {"band", "20M"},
          {"country", "US"},
          {"his_rst", "599"},
          {"my_rst", "599"},
          {"time_start", "2026-12-17T14:05:33Z"},
          {"source", "External"},
          {"event", 1},
          {"beam_heading", 47.0},
          {"qsl_sent", "N"}}},
        {"tx band",
         req("W1AW", "7005000", "14025000", "", "CW"),
         usa,
         {{"band", "40M"}, {"rx_frequency", 1402500}, {"tx_frequency", 700500}}},
        {"split takes rx band",
         req("W1AW", "7005000", "14025000", "7.005", "CW"),
         usa,
         {{"band", "20M"}}},
        {"empty mode", req("W1AW", "0", "14025000", "", ""), usa, {{"mode", "UNK"}}},
        {"new mode", req("W1AW", "0", "14025000", "", "jt9x"), usa, {{"mode", "JT9X"}}},
        {"new mode longer than the column",
         req("W1AW", "0", "14025000", "", "olivia-32-1000-extended"),
         usa,
         {{"mode", "OLIVIA-32-1000-EXTEN"}}},
        {"mode as the log window stores it",
         req("W1AW", "0", "14070000", "", "PSK"),
         usa,
         {{"mode", "PSK31"}, {"his_rst", "599"}}},
        {"phone reports",
         req("W1AW", "0", "14250000", "", "usb"),
         usa,
         {{"his_rst", "59"}, {"my_rst", "59"}}},
        {"other award",
         req("W1AW", "0", "14230000", "", "SSTV"),
         usa,
         {{"his_rst", "599"}, {"my_rst", "599"}}},
        {"zones see grid", req("W1AW", "0", "14025000", "", "CW"), zones, {{"cqzone", "See Grid"}}},
    };
    LogRecordRequest given = req("W1AW", "0", "14025000", "", "CW");
    given.country = QStringLiteral("Navassa");
    given.secondQth = QStringLiteral("Newington");
    cases.append(
        {"given country, second qth", given, usa, {{"country", "Navassa"}, {"qth", "Newington"}}});
    // Seventy characters is ten more than the 60 kept of a country given in the request. A country
    // from the prefix facts is expected uncut, so the two sources need a case each.
    const QString longName(70, QLatin1Char('N'));
    PrefixFacts longCountry = facts;
    longCountry.country = longName;
    cases.append({"control's country whole",
                  req("W1AW", "0", "14025000", "", "CW"),
                  longCountry,
                  {{"country", longName}}});
    LogRecordRequest givenLong = req("W1AW", "0", "14025000", "", "CW");
    givenLong.country = longName;
    cases.append({"given country cut", givenLong, usa, {{"country", longName.left(60)}}});
    // A mode longer than the column is cut between whole characters, its new
    // entry in the mode list too.
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The face takes two UTF-16 units, so 19 letters and the face make 21, one over the column's
    // 20. A plain cut at 20 would keep half of the pair; the whole character has to go, which
    // leaves the 19 letters.
    cases.append({"new mode cut between whole characters",
                  req("W1AW", "0", "14025000", "", QString(19, QLatin1Char('Q')) + face),
                  usa,
                  {{"mode", QString(19, QLatin1Char('Q'))}}});
    // The cases share one logbook, so each adds a row and lastRow() must be read before the next
    // call. The facts are set ahead of context() being used, as the lambda reads them during the
    // call.
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        facts = c.facts;
        QString failure;
        EXPECT_EQ(CreateLogRecord(c.r, context(), &failure), LogRecordStored)
            << failure.toStdString();
        const QVariantMap row = lastRow();
        // Only the columns a case names are compared, and as text, so a number matches whether
        // SQLite returns it as an integer, a real or a string: 47.0 and 47 both read "47".
        for (auto it = c.expect.cbegin(); it != c.expect.cend(); ++it)
            EXPECT_EQ(row.value(it.key()).toString(), it.value().toString())
                << it.key().toStdString();
    }
    // SQLite's = minds letter case here, so this also shows that the request's "jt9x" entered the
    // mode list in capitals.
    EXPECT_EQ(
        Scalar(bandPlan, QStringLiteral("SELECT count(*) FROM modes WHERE short = 'JT9X'")).toInt(),
        1);
    // The mode list names a new mode as its contact holds it.
    EXPECT_EQ(
        Scalar(bandPlan,
               QStringLiteral("SELECT count(*) FROM modes WHERE short = 'OLIVIA-32-1000-EXTEN'"))
            .toInt(),
        1);
    // SQLite does not enforce the length in VARCHAR(20), so a longer name would be stored without
    // an error; the limit has to come from the code that adds the mode.
    EXPECT_EQ(
        Scalar(bandPlan, QStringLiteral("SELECT count(*) FROM modes WHERE length(short) > 20"))
            .toInt(),
        0);
}

// A mode the table holds in other letters is known: the contact takes it in
// capitals and the table gets no second spelling.
TEST_F(CreateLogRecordTest, AModeTheTableSpellsInSmallLettersIsNotAddedAgain)
{
    ASSERT_TRUE(Exec(bandPlan, {QStringLiteral("INSERT INTO modes VALUES "
                                               "('Hell','HELL','','','RTTY')")}));
    LogRecordRequest r;
    r.call = QStringLiteral("W1AW");
    r.rxFrequencyHz = QStringLiteral("14063000");
    r.mode = QStringLiteral("hell");
    r.timeHhmm = QStringLiteral("14:05");
    r.date = QStringLiteral("17 Dec 2026");
    QString failure;
    ASSERT_EQ(CreateLogRecord(r, context(), &failure), LogRecordStored) << failure.toStdString();
    EXPECT_EQ(lastRow().value(QStringLiteral("mode")).toString(), QStringLiteral("HELL"));
    // NOCASE counts both spellings: a second row "HELL" beside "Hell" would make this 2.
    EXPECT_EQ(Scalar(bandPlan, QStringLiteral("SELECT count(*) FROM modes WHERE short = 'Hell' "
                                              "COLLATE NOCASE"))
                  .toInt(),
              1);
}

TEST_F(CreateLogRecordTest, ShortCallsAndFailuresStoreNothingAndSaySo)
{
    // The flag is raised first so that the test can see a refused call leave it alone. "K1", with
    // two characters, is turned down as too short.
    g.focus().setContactInProgress(true);
    LogRecordRequest shortCall;
    shortCall.call = QStringLiteral("K1");
    EXPECT_EQ(CreateLogRecord(shortCall, context()), CallTooShort);
    EXPECT_TRUE(g.focus().contactInProgress());

    // The trigger aborts every insert into MainLog with a known message. The failure text must
    // carry that message as well as the call, so that the user learns which contact was lost and
    // why.
    ASSERT_TRUE(Exec(logbook, {QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON MainLog "
                                              "BEGIN SELECT RAISE(ABORT, 'disk refuses'); END")}));
    LogRecordRequest r;
    r.call = QStringLiteral("JA1XYZ");
    r.rxFrequencyHz = QStringLiteral("14025000");
    r.mode = QStringLiteral("CW");
    r.timeHhmm = QStringLiteral("14:05");
    r.date = QStringLiteral("17 Dec 2026");
    QString failure;
    EXPECT_NE(CreateLogRecord(r, context(), &failure), LogRecordStored);
    EXPECT_TRUE(failure.contains(QStringLiteral("JA1XYZ")));
    EXPECT_TRUE(failure.contains(QStringLiteral("disk refuses")));
    EXPECT_EQ(Scalar(logbook, QStringLiteral("SELECT count(*) FROM MainLog")).toInt(), 0);

    // The text is cleared so that the call sign found below comes from this attempt. A date that
    // cannot be read is reported as AllFieldsStored, with a failure text and no row.
    r.date = QStringLiteral("not a date");
    failure.clear();
    EXPECT_EQ(CreateLogRecord(r, context(), &failure), AllFieldsStored);
    EXPECT_TRUE(failure.contains(QStringLiteral("JA1XYZ")));
    EXPECT_EQ(Scalar(logbook, QStringLiteral("SELECT count(*) FROM MainLog")).toInt(), 0);
}

} // namespace
} // namespace velorin::testing

TEST(LogbookShortMode, ModesOfOtherProgramsBecomeTheLogbooksOwn)
{
    // Each pair is the short name the logbook uses and the ADIF mode beside it. PSK31 appears only
    // as an ADIF mode, so a match on it has to be turned into its short name, PSK.
    const QList<velorin::ModeNames> modes{{QStringLiteral("CW"), QStringLiteral("CW")},
                                          {QStringLiteral("PSK"), QStringLiteral("PSK31")},
                                          {QStringLiteral("PSK63"), QStringLiteral("PSK63")},
                                          {QStringLiteral("MFSK"), QStringLiteral("MFSK")},
                                          {QStringLiteral("OLIVIA"), QStringLiteral("OLIVIA")},
                                          {QStringLiteral("RTTY"), QStringLiteral("RTTY")}};
    // BPSK63 must reach PSK63 and not the shorter PSK, while MFSK16 and OLIVIA-8/500 fall back to
    // their family name. A mode without a match, THOR16, and an empty text come back as given.
    const struct
    {
        const char *given, *logbook;
    } cases[] = {{"BPSK31", "PSK"},  {"BPSK63", "PSK63"},        {"bpsk31", "PSK"},
                 {"MFSK16", "MFSK"}, {"OLIVIA-8/500", "OLIVIA"}, {"RTTY", "RTTY"},
                 {"PSK31", "PSK"},   {"THOR16", "THOR16"},       {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(velorin::LogbookShortMode(QLatin1String(c.given), modes),
                  QLatin1String(c.logbook))
            << c.given;
}
