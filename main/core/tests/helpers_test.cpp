/*
 * Checks the core's small helpers one by one: number and text conversions, the main window's
 * caption, going online, the tune history, the age of the country file, INI files and SQLite
 * access. The tests share no state; those that need files make them in a temporary folder of their
 * own. Where a helper would ask the operator, dial or look up a callsign, the test hands in
 * lambdas or a small class that gives fixed answers and records the calls. Many tests are tables
 * of inputs and results in which the rows at a limit matter most.
 */
#include "main/core/conversions.h"
#include "main/core/ctyfileage.h"
#include "main/core/dbconnection.h"
#include "main/core/fieldtext.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/inifile.h"
#include "main/core/internetconnection.h"
#include "main/core/internetstate.h"
#include "main/core/maincaption.h"
#include "main/core/settingsstore.h"
#include "main/core/tests/settingsfilefixture.h"
#include "main/core/tunehistory.h"
#include "main/core/wholenumber.h"

#include "testsupport/tempfolder.h"

#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <limits>

using namespace velorin;

TEST(Conversions, WordsMilesAndCounts)
{
    // The factor is the rounded 1.61, not 1.609344.
    EXPECT_DOUBLE_EQ(MilesToKilometers(100), 161);
    // 327683 is 5 * 65536 + 3, so its words are 5 and 3. The low word is read as signed: 65535
    // gives -1, and 98304, which is 65536 + 32768, gives -32768.
    EXPECT_EQ(HiWord(327683), 5);
    EXPECT_EQ(LoWordSigned(327683), 3);
    EXPECT_EQ(LoWordSigned(65535), -1);
    EXPECT_EQ(LoWordSigned(98304), -32768);
    EXPECT_EQ(HiWord(2147483647), 32767);

    // Matches may overlap, so "aaa" holds "aa" twice. Case counts, and an empty pattern is found 0
    // times rather than at each position.
    const struct
    {
        const char *text, *pattern;
        int count;
    } cases[] = {{"", "a", 0},        {"abc", "", 0},    {"aaa", "aa", 2},
                 {"abxyab", "ab", 2}, {"ABab", "ab", 1}, {"xyz", "q", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(CountSubstring(QLatin1String(c.text), QLatin1String(c.pattern)), c.count)
            << c.text << " / " << c.pattern;
}

// Whole numbers are cut as a cast cuts them, and only within the type's
// range: beyond it, or from no number, there is none.
TEST(Conversions, WholeNumbersWithinTheirType)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The fraction is cut before the range is judged, so 32767.9 still fits 16 bits as 32767, and
    // the first value refused above is 32768.0.
    EXPECT_EQ(WholeNumberOf<qint16>(32767.9), 32767);
    EXPECT_EQ(WholeNumberOf<qint16>(-32768.9), -32768);
    EXPECT_EQ(WholeNumberOf<qint16>(32768.0), std::nullopt);
    EXPECT_EQ(WholeNumberOf<qint16>(-32769.0), std::nullopt);
    EXPECT_EQ(WholeNumberOf<qint32>(-2.5), -2);
    EXPECT_EQ(WholeNumberOf<qint32>(2147483648.0), std::nullopt);
    EXPECT_EQ(WholeNumberOf<qint32>(-2147483648.0), std::numeric_limits<qint32>::min());
    // 2^63 needs a row of its own: the largest qint64 has no exact double and rounds up to this
    // value, so a plain "not above the maximum" test would let it through.
    EXPECT_EQ(WholeNumberOf<qint64>(9223372036854775808.0), std::nullopt);
    EXPECT_EQ(WholeNumberOf<qint64>(-9223372036854775808.0), std::numeric_limits<qint64>::min());
    EXPECT_EQ(WholeNumberOf<quint16>(-1.0), std::nullopt);
    // -0.5 is cut to 0 and so fits an unsigned type, while -1.0 stays negative and does not.
    EXPECT_EQ(WholeNumberOf<quint16>(-0.5), 0);
    EXPECT_EQ(WholeNumberOf<quint16>(65535.0), 65535);
    for (const double none : {nan, inf, -inf})
        EXPECT_EQ(WholeNumberOf<int>(none), std::nullopt);
}

TEST(Conversions, ProperCase)
{
    // A space, hyphen, slash, comma or opening bracket starts a new word, but an apostrophe does
    // not: "o'brien" becomes "O'brien". Letters inside a word are lowered.
    const struct
    {
        const char *in, *out;
    } cases[] = {{"JOHN o'brien-SMITH", "John O'brien-Smith"},
                 {"st. louis (mo)", "St. Louis (Mo)"},
                 {"", ""},
                 {"a/b,c", "A/B,C"}};
    for (const auto &c : cases)
        EXPECT_EQ(ToProperCase(QLatin1String(c.in)), QLatin1String(c.out)) << c.in;
}

TEST(MainCaption, TextAndBearing)
{
    // The blanks around the call and the entity stay when both are empty, hence the two at the
    // end.
    EXPECT_EQ(MainCaptionText(QStringLiteral("/data/Databases/Logbook.db"), QStringLiteral("Main"),
                              QString(), QString()),
              QStringLiteral("Velorin (LOGBOOK: Main)  "));
    // The log's name is the file name up to its first dot, in capitals, so "my.log.db" gives MY.
    // Backslashes part folders as slashes do, and the long Alaska entity is shortened to US.
    EXPECT_EQ(MainCaptionText(QStringLiteral("C:\\x\\my.log.db"), QStringLiteral("Main"),
                              QStringLiteral("K1ABC"), QStringLiteral("Alaska (United States)")),
              QStringLiteral("Velorin (MY: Main) K1ABC US"));
    // A file name without a dot yields an empty log name, not the whole name.
    EXPECT_EQ(MainCaptionText(QStringLiteral("/x/Logbook"), QStringLiteral("Main"),
                              QStringLiteral("DL1X"), QStringLiteral("Germany")),
              QStringLiteral("Velorin (: Main) DL1X Germany"));

    // Stands in for the callsign control with fixed answers; the bearing has a fraction so that
    // cutting and rounding give different results.
    struct Places final : CaptionLookup
    {
        std::optional<QString> entity = QStringLiteral("Japan");
        std::optional<QString> country(const QString &) override { return entity; }
        double latitude(const QString &) override { return 35.0; }
        double longitude(const QString &) override { return 139.0; }
        double bearing(double, double, double, double) override { return 312.9; }
    };
    // UpdateMainCaption takes the call from the focus in the globals and writes the heading back
    // there, so the test looks at both the text and the focus.
    Globals g;
    g.focus().setCall(QStringLiteral("JA1XYZ"));
    Places lookup;
    EXPECT_EQ(UpdateMainCaption(g, QStringLiteral("/d/Logbook.db"), QStringLiteral("Contest"), 40,
                                -75, &lookup),
              QStringLiteral("Velorin (LOGBOOK: Contest) JA1XYZ Japan"));
    // 312.9 is cut to 312, not rounded to 313.
    EXPECT_EQ(g.focus().bearing(), 312);
    EXPECT_EQ(g.focus().bearingDegrees(), 312);

    // No entity at all gives the same caption as an empty one: the call with a blank after it.
    lookup.entity.reset();
    EXPECT_EQ(UpdateMainCaption(g, QStringLiteral("/d/Logbook.db"), QStringLiteral("Main"), 40, -75,
                                &lookup),
              QStringLiteral("Velorin (LOGBOOK: Main) JA1XYZ "));

    // Without the callsign control: no entity, the heading as it was.
    g.focus().setExactBearing(7);
    EXPECT_EQ(UpdateMainCaption(g, QStringLiteral("/d/Logbook.db"), QStringLiteral("Main"), 40, -75,
                                nullptr),
              QStringLiteral("Velorin (LOGBOOK: Main) JA1XYZ "));
    EXPECT_EQ(g.focus().bearing(), 7);
}

// A heading the callsign control answers that is no number or does not fit
// the 16-bit heading leaves the whole-degree heading at 0, not a made-up one.
TEST(UpdateMainCaption, AHeadingBeyondSixteenBitsIsNoHeading)
{
    struct Places final : CaptionLookup
    {
        double answer = 0;
        // An empty entity name does not keep the heading from being worked out.
        std::optional<QString> country(const QString &) override { return QString(); }
        double latitude(const QString &) override { return 0; }
        double longitude(const QString &) override { return 0; }
        double bearing(double, double, double, double) override { return answer; }
    };
    // The cut comes before the range check here too: 32767.5 fits as 32767 and -32768.5 as -32768,
    // but 32768 is out and gives 0.
    const struct
    {
        double answer;
        qint16 degrees;
    } cases[] = {{359.9, 359},
                 {32767.5, 32767},
                 {-32768.5, -32768},
                 {32768, 0},
                 {1e9, 0},
                 {-1e9, 0},
                 {std::numeric_limits<double>::quiet_NaN(), 0},
                 {std::numeric_limits<double>::infinity(), 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        Globals g;
        g.focus().setCall(QStringLiteral("JA1XYZ"));
        // Starts from a heading other than 0, so a result of 0 shows that the old one was replaced
        // and not merely left.
        g.focus().setBearingDegrees(123);
        Places lookup;
        lookup.answer = c.answer;
        UpdateMainCaption(g, QStringLiteral("/d/Logbook.db"), QStringLiteral("Main"), 40, -75,
                          &lookup);
        EXPECT_EQ(g.focus().bearingDegrees(), c.degrees);
    }
}

// With `ignore` set, connectOnStart alone decides and nothing is dialed; otherwise the dial's
// result alone decides. In each row the input that must not count is the opposite of the expected
// state.
TEST(ConnectToInternet, IgnoreErrorsSkipsTheDial)
{
    struct Case
    {
        bool ignore, connectOnStart, dialResult;
        bool online, dialed;
    };
    const Case cases[] = {{true, false, true, false, false},
                          {true, true, false, true, false},
                          {false, false, true, true, true},
                          {false, true, false, false, true}};
    for (const Case &c : cases) {
        InternetState state;
        bool dialed = false;
        // Optional, so that a status that was not shown differs from one shown as offline;
        // `answered` works the same way.
        std::optional<bool> shown;
        InternetLink link;
        // The dial answers through a callback. Here it does so at once, within the call, so the
        // locals captured by reference are still alive.
        link.dial = [&](std::function<void(bool)> answer) {
            dialed = true;
            answer(c.dialResult);
        };
        link.showStatus = [&](bool online) { shown = online; };
        std::optional<bool> answered;
        ConnectToInternet(state, c.ignore, c.connectOnStart, link,
                          [&](bool online) { answered = online; });
        EXPECT_EQ(answered, c.online);
        EXPECT_EQ(dialed, c.dialed);
        EXPECT_EQ(state.online(), c.online);
        EXPECT_EQ(state.offline(), !c.online);
        EXPECT_EQ(shown, c.online);
    }
}

TEST(TuneHistory, KeepsTheTenNewest)
{
    QList<TuneHistoryEntry> history;
    // Twelve entries go in, two more than are kept, so K1 and K2 must drop out. Odd ones carry no
    // split and even ones 1400500, which lets K12 show that its split came along.
    for (int i = 1; i <= 12; ++i)
        AddToTuneHistory(history, QStringLiteral("K%1").arg(i), 1400000 + i, i % 2 ? 0 : 1400500);
    ASSERT_EQ(history.size(), 10);
    // The list runs from oldest to newest: additions go to the end and the surplus leaves at the
    // front.
    EXPECT_EQ(history.first().call, QStringLiteral("K3"));
    EXPECT_EQ(history.last().call, QStringLiteral("K12"));
    EXPECT_EQ(history.last().frequency, 1400012);
    EXPECT_EQ(history.last().split, 1400500);
}

TEST(CheckCtyDatAge, DatesDecide)
{
    velorin::testing::TempFolder folder;
    const QString path = folder.file(QStringLiteral("cty.dat"));
    int warnings = 0;
    int questions = 0;
    bool answer = false;
    CtyPrompts prompts;
    prompts.warn = [&](const QString &) { ++warnings; };
    // `answer` is captured by reference, so changing it later in the test changes what the
    // operator is taken to reply.
    prompts.useOlderFile = [&](const QString &) {
        ++questions;
        return answer;
    };

    QDateTime none;
    EXPECT_TRUE(CheckCtyDatAge(path, none, prompts)); // no date stored: file not looked at
    EXPECT_EQ(warnings, 0);

    // With a date stored, a missing file brings a warning and a refusal instead of a question.
    QDateTime last = QDateTime::currentDateTime();
    EXPECT_FALSE(CheckCtyDatAge(path, last, prompts));
    EXPECT_EQ(warnings, 1);

    folder.writeFile(QStringLiteral("cty.dat"), "data");
    const QDateTime fileDate = QFileInfo(path).lastModified();
    last = fileDate;
    EXPECT_TRUE(CheckCtyDatAge(path, last, prompts)); // equal: no question
    EXPECT_EQ(questions, 0);

    // The last file used is three days newer than this one, so the operator is asked. A no refuses
    // the file and keeps the stored date; a yes accepts it and sets the stored date back to the
    // file's, so the same file raises no further question.
    const QDateTime newer = fileDate.addDays(3);
    last = newer;
    EXPECT_FALSE(CheckCtyDatAge(path, last, prompts));
    EXPECT_EQ(last, newer);
    answer = true;
    EXPECT_TRUE(CheckCtyDatAge(path, last, prompts));
    EXPECT_EQ(last, fileDate);
    EXPECT_EQ(questions, 2);
}

// The date of the file used last goes through the settings file, which
// stores the locale's short form; at the next start it must still be a date,
// or the age check would never ask.
TEST(CtyFileLastUsed, StoredDateAsksAtTheNextStart)
{
    velorin::testing::TempFolder folder;
    const QString path = folder.file(QStringLiteral("cty.dat"));
    folder.writeFile(QStringLiteral("cty.dat"), "data");
    const QDateTime fileDate = QFileInfo(path).lastModified();
    int questions = 0;
    CtyPrompts prompts;
    prompts.warn = [](const QString &) {};
    prompts.useOlderFile = [&](const QString &) {
        ++questions;
        return false;
    };
    // Only this key is saved below, so the test rests on the date's own way through the file.
    const QString key = QStringLiteral("CTYDateLastUsed");

    velorin::testing::SettingsFileFixture f;
    MainWindowPlacement placement;
    {
        // The first run of the program: load, accept the file, which records its date, and save.
        // The block closes both stores before the next run loads.
        Globals g;
        g.DataPath = f.tmp.path();
        auto s = f.reopen();
        ASSERT_TRUE(LoadGlobalSettings(*s, g, placement));
        ASSERT_TRUE(g.CtyLastUsed.accept(path, prompts));
        auto w = f.reopen();
        ASSERT_TRUE(SaveGlobalSettingKeys(*w, g, {key}));
    }
    Globals next;
    next.DataPath = f.tmp.path();
    {
        auto s = f.reopen();
        ASSERT_TRUE(LoadGlobalSettings(*s, next, placement));
    }
    // Validity comes first, since an unreadable date would look like no date stored, and then the
    // check accepts any file.
    const QDateTime stored = next.CtyLastUsed.date();
    ASSERT_TRUE(stored.isValid())
        << f.reopen()->get(velorin::testing::kSettingsSection, key).toStdString();
    EXPECT_LE(stored, fileDate); // the stored form keeps minutes, not seconds
    // Cutting to whole minutes loses less than 60 seconds; 120 leaves some room.
    EXPECT_GT(stored, fileDate.addSecs(-120));

    // The stored date now lies up to a minute before the file's. That makes the file look newer,
    // and only an older one raises the question.
    EXPECT_TRUE(next.CtyLastUsed.accept(path, prompts)); // the same file again: no question
    EXPECT_EQ(questions, 0);

    // Setting a file's time needs it open, and ReadWrite opens it without emptying it. Ten days
    // back is far more than the lost seconds, so the file is clearly older than the stored date.
    QFile older(path);
    ASSERT_TRUE(older.open(QIODevice::ReadWrite));
    ASSERT_TRUE(older.setFileTime(fileDate.addDays(-10), QFileDevice::FileModificationTime));
    older.close();
    EXPECT_FALSE(next.CtyLastUsed.accept(path, prompts));
    EXPECT_EQ(questions, 1);
}

TEST(IniFile, ReadWriteCaseInsensitive)
{
    velorin::testing::TempFolder folder;
    const QString path = folder.file(QStringLiteral("MMTTY.ini"));
    // A missing file reads as empty text, just as a missing key does below.
    EXPECT_EQ(ReadIniString(QStringLiteral("Define"), QStringLiteral("Mark"), path), QString());
    // The text mixes a comment, blanks around "=", quotes, an empty line and the same key in two
    // sections, so that the later writes can spoil any of them.
    folder.writeFile(
        QStringLiteral("MMTTY.ini"),
        "; comment\r\n[Define]\r\nMark = 2125\r\nName=\"quoted\"\r\n\r\n[Other]\r\nMark=1\r\n");
    EXPECT_EQ(ReadIniString(QStringLiteral("define"), QStringLiteral("MARK"), path),
              QStringLiteral("2125"));
    // Reading takes the quotes off; the file keeps them, as the full comparison below shows.
    EXPECT_EQ(ReadIniString(QStringLiteral("Define"), QStringLiteral("Name"), path),
              QStringLiteral("quoted"));
    EXPECT_EQ(ReadIniString(QStringLiteral("Define"), QStringLiteral("Missing"), path), QString());

    // Section and key are matched without regard to case, so this replaces the existing line and
    // adds no second one.
    EXPECT_TRUE(WriteIniString(QStringLiteral("DEFINE"), QStringLiteral("mark"),
                               QStringLiteral("2295"), path));
    EXPECT_TRUE(WriteIniString(QStringLiteral("Define"), QStringLiteral("Space"),
                               QStringLiteral("170"), path));
    EXPECT_TRUE(
        WriteIniString(QStringLiteral("New"), QStringLiteral("Key"), QStringLiteral("v"), path));
    EXPECT_EQ(ReadIniString(QStringLiteral("Define"), QStringLiteral("Mark"), path),
              QStringLiteral("2295"));
    // The key of the same name in the other section must stay as it was.
    EXPECT_EQ(ReadIniString(QStringLiteral("Other"), QStringLiteral("Mark"), path),
              QStringLiteral("1"));
    EXPECT_EQ(ReadIniString(QStringLiteral("Define"), QStringLiteral("Space"), path),
              QStringLiteral("170"));
    EXPECT_EQ(ReadIniString(QStringLiteral("New"), QStringLiteral("Key"), path),
              QStringLiteral("v"));
    // A replaced line keeps the file's spelling of the key but loses the blanks around "=". A new
    // key goes after the section's last entry, before the empty line, and a new section goes to
    // the end. The comment and the line ends are kept.
    EXPECT_EQ(
        folder.readFile(QStringLiteral("MMTTY.ini")),
        QByteArray("; comment\r\n[Define]\r\nMark=2295\r\nName=\"quoted\"\r\nSpace=170\r\n\r\n"
                   "[Other]\r\nMark=1\r\n[New]\r\nKey=v\r\n"));
    EXPECT_FALSE(WriteIniString(QStringLiteral("Define"), QStringLiteral("Mark"),
                                QStringLiteral("a\nb"), path));
    // A missing folder is a failure; the write does not create it.
    EXPECT_FALSE(WriteIniString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"),
                                folder.file(QStringLiteral("no/such/folder/x.ini"))));
    // Line breaks in a section, key or value would add lines of their own.
    const QByteArray before = folder.readFile(QStringLiteral("MMTTY.ini"));
    EXPECT_FALSE(WriteIniString(QStringLiteral("Define"), QStringLiteral("X\r\n[Evil]\r\nK"),
                                QStringLiteral("1"), path));
    EXPECT_FALSE(
        WriteIniString(QStringLiteral("De\nfine"), QStringLiteral("K"), QStringLiteral("1"), path));
    EXPECT_FALSE(WriteIniString(QStringLiteral("Define"), QStringLiteral("Mark"),
                                QStringLiteral("a\rb"), path));
    // A refused write leaves the file byte for byte as it was, with no part of the entry in it.
    EXPECT_EQ(folder.readFile(QStringLiteral("MMTTY.ini")), before);
}

// A write has to read the old text first to keep it. If that fails it must give up, or the other
// entries would be lost behind the one new key.
TEST(IniFile, UnreadableFileIsNotReplaced)
{
    velorin::testing::TempFolder folder;
    const QString path = folder.file(QStringLiteral("MMTTY.ini"));
    folder.writeFile(QStringLiteral("MMTTY.ini"), "[Define]\r\nMark=2125\r\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::WriteOwner));
    // Some users, such as root, can read the file whatever its permissions say, and then the case
    // cannot be set up. The permissions are put back before skipping.
    if (QFile probe(path); probe.open(QIODevice::ReadOnly)) {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        GTEST_SKIP() << "file permissions do not bind this user";
    }
    EXPECT_FALSE(WriteIniString(QStringLiteral("Define"), QStringLiteral("Space"),
                                QStringLiteral("170"), path));
    // Reading must be allowed again before the test itself can look at the content.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(folder.readFile(QStringLiteral("MMTTY.ini")),
              QByteArray("[Define]\r\nMark=2125\r\n"));
}

namespace {

// A database file made by `statements`.
void MakeDatabase(const QString &path, const QStringList &statements)
{
    // The connection is declared before the query, so the query is destroyed first, as Qt SQL
    // needs. A failed ASSERT ends this function only, not the test that called it.
    velorin::DbConnection c(path, velorin::DbConnection::Mode::CreateIfMissing);
    QSqlQuery q(c.db());
    for (const QString &statement : statements)
        ASSERT_TRUE(q.exec(statement)) << statement.toStdString();
}

} // namespace

TEST(LikePattern, OperatorWildcardsBecomeLikeOnesAndTheRestMatchesAsItStands)
{
    // "*" becomes "%" and "?" becomes "_". A "%", "_" or backslash that was typed gets a backslash
    // before it, so it stands for itself.
    const struct
    {
        const char *typed, *pattern;
    } rows[] = {
        {"W1*", "W1%"},           {"W?AW", "W_AW"}, {"50%", "50\\%"},   {"A_B", "A\\_B"},
        {"C:\\LOG", "C:\\\\LOG"}, {"", ""},         {"K1ABC", "K1ABC"}, {"*?*", "%_%"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(velorin::LikePattern(QString::fromLatin1(r.typed)),
                  QString::fromLatin1(r.pattern))
            << r.typed;

    // What SQLite makes of it: only the operator's wildcards are wild.
    velorin::testing::TempFolder tmp;
    const QString path = tmp.file(QStringLiteral("like.db"));
    MakeDatabase(path, {QStringLiteral("CREATE TABLE t (v TEXT)"),
                        QStringLiteral("INSERT INTO t VALUES ('50%OFF'), ('50XOFF'), ('A_B1'), "
                                       "('AXB1'), ('W1AW')")});
    // SQLite's LIKE has no escape character unless the statement names one, so a pattern from
    // LikePattern works only together with this ESCAPE clause.
    const auto matches = [&](const char *typed) {
        QStringList out;
        velorin::ForEachRow(path,
                            QStringLiteral("SELECT v FROM t WHERE v LIKE ? ESCAPE '\\' ORDER BY v"),
                            {velorin::LikePattern(QString::fromLatin1(typed))},
                            [&](const QSqlQuery &q) { out << q.value(0).toString(); });
        return out;
    };
    // The pattern is "50\%%": a real percent sign, then anything. A percent sign left wild would
    // also bring in 50XOFF, just as a wild underscore would bring in AXB1 in the next check.
    EXPECT_EQ(matches("50%*"), QStringList{QStringLiteral("50%OFF")});
    EXPECT_EQ(matches("A_B?"), QStringList{QStringLiteral("A_B1")});
    EXPECT_EQ(matches("??AW"), QStringList{QStringLiteral("W1AW")});
}

TEST(DatabaseRows, EveryRowOrTheFirstWithBoundValuesAndFailuresSaySo)
{
    velorin::testing::TempFolder tmp;
    const QString path = tmp.file(QStringLiteral("rows.db"));
    MakeDatabase(path, {QStringLiteral("CREATE TABLE t (k INTEGER, v TEXT)"),
                        QStringLiteral("INSERT INTO t VALUES (1, 'a'), (2, 'b'), (2, 'c')")});
    // Without ORDER BY the first row would be left to SQLite, and the ReadFirstRow check below
    // needs it to be "b".
    const QString sql = QStringLiteral("SELECT v FROM t WHERE k = ? ORDER BY v");
    // Gives back the rows and, through `ran`, whether the statement worked, since an empty list
    // alone does not tell the two apart.
    const auto all = [&](const QString &file, const QString &statement, const QVariantList &bound,
                         bool *ran) {
        QStringList out;
        *ran = velorin::ForEachRow(file, statement, bound,
                                   [&](const QSqlQuery &q) { out << q.value(0).toString(); });
        return out;
    };
    bool ran = false;
    EXPECT_EQ(all(path, sql, {2}, &ran), (QStringList{"b", "c"}));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(all(path, sql, {9}, &ran).isEmpty());
    EXPECT_TRUE(ran); // nothing selected is no failure
    // `ran` is still true from the call before, so the false below must come from this one.
    EXPECT_TRUE(all(path, QStringLiteral("SELECT nothing FROM nowhere"), {}, &ran).isEmpty());
    EXPECT_FALSE(ran);
    EXPECT_TRUE(all(tmp.file(QStringLiteral("missing.db")), sql, {2}, &ran).isEmpty());
    EXPECT_FALSE(ran);
    // SQLite by default creates a file it is asked to open; a query on a missing database must not
    // leave an empty one behind.
    EXPECT_FALSE(QFile::exists(tmp.file(QStringLiteral("missing.db"))));

    QString first;
    // Two rows match k = 2, and only the first may reach the callback: a later one would leave "c"
    // in `first`.
    EXPECT_TRUE(velorin::ReadFirstRow(path, sql, {2},
                                      [&](const QSqlQuery &q) { first = q.value(0).toString(); }));
    EXPECT_EQ(first, QStringLiteral("b"));
    int calls = 0;
    // Unlike ForEachRow, this answers false for no row as well as for a failure, and in both cases
    // the callback is not run.
    EXPECT_FALSE(velorin::ReadFirstRow(path, sql, {9}, [&](const QSqlQuery &) { ++calls; }));
    EXPECT_FALSE(velorin::ReadFirstRow(tmp.file(QStringLiteral("missing.db")), sql, {2},
                                       [&](const QSqlQuery &) { ++calls; }));
    EXPECT_EQ(calls, 0);
}

// The answer is true only when a row came back; no match, a bad statement and a missing file all
// give false.
TEST(DatabaseRows, SelectsAnyRowTellsRowsFromNoneAndFromFailures)
{
    velorin::testing::TempFolder tmp;
    const QString path = tmp.file(QStringLiteral("rows.db"));
    MakeDatabase(path, {QStringLiteral("CREATE TABLE t (k INTEGER)"),
                        QStringLiteral("INSERT INTO t VALUES (1)")});
    EXPECT_TRUE(velorin::SelectsAnyRow(path, QStringLiteral("SELECT 1 FROM t WHERE k = ?"), {1}));
    EXPECT_FALSE(velorin::SelectsAnyRow(path, QStringLiteral("SELECT 1 FROM t WHERE k = ?"), {2}));
    EXPECT_FALSE(velorin::SelectsAnyRow(path, QStringLiteral("SELECT 1 FROM missing")));
    // "SELECT 1" yields a row on any database that opens, so false here can only come from the
    // missing file.
    EXPECT_FALSE(
        velorin::SelectsAnyRow(tmp.file(QStringLiteral("none.db")), QStringLiteral("SELECT 1")));
}

// A transaction that reads and then writes, while another connection
// commits in between: begun as SQLite's default it cannot write (its view of
// the log is out of date); begun for writing it holds the lock from the
// start, so the other writer waits and nothing is refused.
TEST(DatabaseRows, AWriteTransactionThatReadsFirstStillWritesAfterAnotherCommit)
{
    velorin::testing::TempFolder tmp;
    const QString path = tmp.file(QStringLiteral("wal.db"));
    // In WAL mode a reader does not hold up a writer, which is what lets the other connection
    // commit in the middle of the open transaction.
    MakeDatabase(path, {QStringLiteral("PRAGMA journal_mode = WAL"),
                        QStringLiteral("CREATE TABLE t (k INTEGER)"),
                        QStringLiteral("INSERT INTO t VALUES (1)")});
    velorin::DbConnection pass(path), store(path);
    ASSERT_TRUE(pass.isOpen() && store.isOpen());
    // Declared after the connections, so the queries are gone before their connections close.
    QSqlQuery read(pass.db()), write(pass.db()), other(store.db());

    ASSERT_TRUE(pass.db().transaction());
    // The plain transaction takes its view of the data at this first read, not at its start.
    ASSERT_TRUE(read.exec(QStringLiteral("SELECT count(*) FROM t")) && read.next());
    // This ends the statement only; the transaction stays open and keeps its view.
    read.finish();
    ASSERT_TRUE(other.exec(QStringLiteral("INSERT INTO t VALUES (2)")));
    // SQLite refuses at once to turn a read on an outdated view into a write, and waiting would
    // not help, because the view does not move on.
    EXPECT_FALSE(write.exec(QStringLiteral("UPDATE t SET k = k + 10"))) << "the fault";
    // Gives up the old view; the next transaction on this connection can begin only after this one
    // has ended.
    pass.db().rollback();

    QString why;
    ASSERT_TRUE(velorin::BeginWriteTransaction(pass.db(), &why)) << why.toStdString();
    ASSERT_TRUE(read.exec(QStringLiteral("SELECT count(*) FROM t")) && read.next());
    // The second row is the other connection's commit, seen now because this transaction began
    // after it.
    EXPECT_EQ(read.value(0).toInt(), 2);
    read.finish();
    EXPECT_TRUE(write.exec(QStringLiteral("UPDATE t SET k = k + 10")));
    // The commit frees the write lock, so the other connection's insert that follows can go
    // through.
    ASSERT_TRUE(pass.db().commit());
    EXPECT_TRUE(other.exec(QStringLiteral("INSERT INTO t VALUES (3)")));
    // 12 is the other connection's 2 plus 10, which shows that the update both saw that row and
    // was kept.
    EXPECT_TRUE(velorin::SelectsAnyRow(path, QStringLiteral("SELECT 1 FROM t WHERE k = 12")));
}

// A column's size counts UTF-16 units; a cut never leaves half a character.
TEST(CutToLength, KeepsWholeCharacters)
{
    // One character of four UTF-8 bytes, which takes two UTF-16 units, so a cut can fall in its
    // middle.
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Length 0 means no limit, so "abc" stays whole. "ab" plus the face is four units: a cut at 3
    // would split the face and gives "ab", while 4 keeps it. Two faces cut at 1 leave nothing.
    const struct
    {
        QString text;
        qsizetype length;
        QString cut;
    } cases[] = {
        {QStringLiteral("abcdef"), 3, QStringLiteral("abc")},
        {QStringLiteral("abc"), 0, QStringLiteral("abc")},
        {QStringLiteral("abc"), 5, QStringLiteral("abc")},
        {QStringLiteral("ab") + face, 3, QStringLiteral("ab")},
        {QStringLiteral("ab") + face + QStringLiteral("c"), 4, QStringLiteral("ab") + face},
        {face + face, 1, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(velorin::CutToLength(c.text, c.length), c.cut) << c.text.toStdString();
}
