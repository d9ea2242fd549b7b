/*
 * Checks the text side of the modem windows without opening one: macro storage in the engines' INI
 * files, keyword expansion, the finding of received calls and the receive pane's colours. Stored
 * macros are one escaped line; expansion undoes the escapes, puts in the station's values and
 * keeps the macro's own text apart from what the values brought in. PSK expansion also runs
 * actions, which a recorder lists in order. The pane tests join the call shape test, the grab list
 * and the worked-before query through callbacks. Files and logbooks lie in temporary folders made
 * by each test, so the tests need no order among themselves.
 */
#include "main/modes/digital/tests/testcallwords.h"
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "main/core/inifile.h"
#include "main/logbook/logbookschema.h"
#include "main/modes/digital/macrokeywords.h"
#include "main/modes/digital/modemmacrostore.h"
#include "main/modes/digital/receivedcalls.h"
#include "main/modes/digital/receivepane.h"
#include "testsupport/tempfolder.h"

namespace velorin::modes {
namespace {

using testing::TempFolder;

// ---------------------------------------------------------------- store

TEST(ModemMacroStore, TextsRoundTripThroughTheirOneLine)
{
    // The first text holds a real line break, the next two hold backslashes and letters as typed.
    // Escaping has to double a typed backslash, or a typed \n would come back as a line break.
    const QStringList texts = {
        QStringLiteral("CQ CQ\r\nDE %m K"),
        QStringLiteral("a \\ backslash and the typed \\n"),
        QStringLiteral("\\r\\n typed, \\\\ doubled"),
        QStringLiteral(""),
    };
    TempFolder tmp;
    const ModemMacroStore store(ModemEngine::Rtty, tmp.path());
    // All the texts go into macro 3 in turn, so the last pass also shows that an empty text
    // replaces the one before it.
    for (const QString &t : texts) {
        SCOPED_TRACE(t.toStdString());
        // A line feed left in the escaped text would end the INI entry early and cut the macro off
        // there.
        EXPECT_FALSE(EscapeMacroText(t).contains(QLatin1Char('\n')));
        EXPECT_EQ(UnescapeMacroText(EscapeMacroText(t)), t);
        ASSERT_TRUE(store.setText(3, t));
        EXPECT_EQ(store.text(3), t);
    }
    // A "\r\n" split by hand keeps its two characters.
    EXPECT_EQ(UnescapeMacroText(QStringLiteral("A\\rB")), QStringLiteral("A\\rB"));
    // A lone LF, a lone CR and a CR LF pair each become one CR LF; the pair that is already right
    // is not doubled.
    EXPECT_EQ(WithCrLf(QStringLiteral("A\nB\rC\r\nD")), QStringLiteral("A\r\nB\r\nC\r\nD"));
}

TEST(ModemMacroStore, AWindowsStationsFileIsReadAndItsOtherEntriesKept)
{
    TempFolder tmp;
    // As the engine leaves it: CR LF, Windows-1252, other sections, keys in
    // other letter cases, a line without "=", a comment.
    const QByteArray file = "[Radio]\r\nPortName=COM3\r\n"
                            "[Macro]\r\nm1=CQ DE %m %m K\\r\\n#\r\nM2=caf\xE9 \xB0\r\n"
                            "garbage line\r\n; a comment\r\n"
                            "[MacroName]\r\nM1=CQ\r\n[InBtnName]\r\nM100=\r\n";
    // The file is there before the store is made, with its name in capitals, so the store has to
    // find it and not start a second file in another spelling.
    tmp.writeFile(QStringLiteral("MMTTY/MMTTY.INI"), file);
    const ModemMacroStore store(ModemEngine::Rtty, tmp.path() + QStringLiteral("/MMTTY"));
    EXPECT_TRUE(store.file().endsWith(QStringLiteral("MMTTY.INI"))) << "its own spelling";
    EXPECT_EQ(store.text(1), QStringLiteral("CQ DE %m %m K\r\n#"));
    // The bytes E9 and B0 in the file are é and ° in Windows-1252; read as UTF-8 they would be
    // invalid.
    EXPECT_EQ(store.text(2), QStringLiteral("caf\u00E9 \u00B0"));
    EXPECT_EQ(store.name(1), QStringLiteral("CQ"));
    // The file names no macro 5, so the editor shows a name made from the number, while the
    // preamble has a fixed name of its own.
    EXPECT_EQ(store.editorName(5), QStringLiteral("Macro 5"));
    EXPECT_EQ(store.editorName(LinePreambleMacro), QStringLiteral("Wrap"));

    ASSERT_TRUE(store.setText(2, QStringLiteral("73\r\nTU")));
    ASSERT_TRUE(store.setName(2, QStringLiteral("Thanks")));
    // The raw bytes are read, not the values through the store, so that line ends, escapes and
    // foreign lines can be compared as they stand on disk.
    const QByteArray after = tmp.readFile(QStringLiteral("MMTTY/MMTTY.INI"));
    EXPECT_TRUE(after.contains("PortName=COM3\r\n"));
    // The pattern starts at "=", which leaves the key's letter case open: the file wrote m1 for
    // this entry and M2 for the other.
    EXPECT_TRUE(after.contains("=CQ DE %m %m K\\r\\n#\r\n"));
    EXPECT_TRUE(after.contains("=73\\r\\nTU\r\n"));
    EXPECT_TRUE(after.contains("garbage line")) << "nothing of the engine's is lost";
    // Two line feeds in a row would mean that the rewrite had added an empty line with a bare LF
    // to a CR LF file.
    EXPECT_FALSE(after.contains("\n\n"));
    // Section and key are asked for in small letters although the file has [Radio] and PortName,
    // so the look-up must ignore case.
    EXPECT_EQ(ReadIniString(QStringLiteral("radio"), QStringLiteral("portname"), store.file(),
                            IniEncoding::Windows1252),
              QStringLiteral("COM3"));
}

TEST(ModemMacroStore, LongValuesAreReadWhole)
{
    TempFolder tmp;
    const ModemMacroStore store(ModemEngine::Psk, tmp.path());
    // Well over 255 characters, with the line break and END last, so that a value cut short at any
    // point fails the comparison.
    const QString text = QString(600, QLatin1Char('R')) + QStringLiteral("\r\nEND");
    ASSERT_TRUE(store.setText(16, text));
    EXPECT_EQ(store.text(16), text);
    // The text has 600 + 2 + 3 = 605 characters. Stored, CR LF takes four characters, a backslash
    // and a letter for each, which gives 600 + 4 + 3 = 607.
    EXPECT_EQ(store.storedText(16).size(), 607);
    EXPECT_FALSE(store.hasMacro(LinePreambleMacro)) << "PSK has no preamble";
}

TEST(ModemMacroStore, OneFolderRuleForWindowAndEditor)
{
    TempFolder tmp;
    const QString data = tmp.makeFolder(QStringLiteral("data"));
    struct Case
    {
        const char *what;
        QString programPath;
        QString expected;
    };
    // Two program folders: "engine" holds the program and its INI file, "bare" the program alone.
    // The files are empty or nearly so, as only their presence counts here.
    tmp.writeFile(QStringLiteral("engine/Mmtty.ini"), "[Macro]\r\n");
    tmp.writeFile(QStringLiteral("engine/mmtty"), "");
    tmp.writeFile(QStringLiteral("bare/mmtty"), "");
    // The given path wins only when its folder holds the INI file; otherwise the folder is MMTTY
    // under the data folder. The expected paths all end in a slash, so a file name can be put
    // straight after them.
    const QList<Case> cases = {
        {"the program's folder holds the file", tmp.file(QStringLiteral("engine/mmtty")),
         tmp.file(QStringLiteral("engine/"))},
        {"a folder given", tmp.file(QStringLiteral("engine")), tmp.file(QStringLiteral("engine/"))},
        {"the program's folder has no file", tmp.file(QStringLiteral("bare/mmtty")),
         data + QStringLiteral("/MMTTY/")},
        {"the Windows default", QStringLiteral("C:\\Program Files (x86)\\MMTTY\\MMTTY.exe"),
         data + QStringLiteral("/MMTTY/")},
        {"a bare name never means the current folder", QStringLiteral("Mmtty.ini"),
         data + QStringLiteral("/MMTTY/")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EngineFilesFolder(ModemEngine::Rtty, c.programPath, data), c.expected);
    }
    // The test itself makes only "data", so MMTTY below it must have been created by the calls
    // above.
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("/MMTTY")).isDir());
    // With no program path PSK falls back in the same way, to a folder of its own, so the two
    // engines' files do not mix.
    EXPECT_EQ(EngineFilesFolder(ModemEngine::Psk, QString(), data),
              data + QStringLiteral("/MMVARI/"));
}

TEST(ModemMacroStore, CopyBackKeepsMacrosButNeverEmptiesThem)
{
    TempFolder tmp;
    const ModemMacroStore store(ModemEngine::Rtty, tmp.path());
    ASSERT_TRUE(store.setText(1, QStringLiteral("CQ")));
    ASSERT_TRUE(store.setName(1, QStringLiteral("Call")));
    const QString copy = tmp.file(QStringLiteral("Mmtty.tmp"));
    // The copy has to be taken while the file still holds CQ; the rewrite below leaves macro 1
    // empty and drops the name section.
    ASSERT_TRUE(QFile::copy(store.file(), copy));
    // The engine rewrote its file on the way out.
    tmp.writeFile(QStringLiteral("Mmtty.ini"), "[Macro]\r\nM1=\r\n");
    EXPECT_TRUE(CopyMacrosBack(copy, store.file()));
    EXPECT_EQ(store.text(1), QStringLiteral("CQ"));
    EXPECT_EQ(store.name(1), QStringLiteral("Call"));
    // A copy that does not exist counts as success and leaves the macros alone, so there being
    // nothing to restore is no error and empties nothing.
    EXPECT_TRUE(CopyMacrosBack(tmp.file(QStringLiteral("none.tmp")), store.file()));
    EXPECT_EQ(store.text(1), QStringLiteral("CQ"));
}

TEST(ModemMacroStore, CaptionPrefixes)
{
    // Eight keys carry sixteen macros: 1 to 8 are F2 to F9, and 9 starts again at F2 with Shift. A
    // number beyond the keys, such as 100, gets an empty prefix.
    EXPECT_EQ(MacroCaptionPrefix(1), QStringLiteral("F2: "));
    EXPECT_EQ(MacroCaptionPrefix(8), QStringLiteral("F9: "));
    EXPECT_EQ(MacroCaptionPrefix(9), QStringLiteral("S+F2: "));
    EXPECT_EQ(MacroCaptionPrefix(16), QStringLiteral("S+F9: "));
    EXPECT_EQ(MacroCaptionPrefix(100), QString());
}

// ---------------------------------------------------------------- keywords

RttyMacroValues StationMacroValues()
{
    RttyMacroValues v;
    v.myCall = QStringLiteral("QA1BC");
    v.focusCall = QStringLiteral("QB2XYZ");
    v.hisRst = QStringLiteral("599");
    v.myRst = QStringLiteral("579");
    v.name = QStringLiteral("JOE");
    v.qth = QStringLiteral("BOSTON");
    // Hour 10 is the morning, which the expansion test relies on for GOOD MORNING and GM.
    v.hour = 10;
    return v;
}

TEST(MacroKeywords, RttyExpansion)
{
    struct Case
    {
        QString stored;
        QString expanded;
    };
    // %r is the report for the other station and %s the own one, so 599 and 579 must differ to
    // show a mix-up. Keywords are matched by letter case, hence %M stays. The last row shows %l, ^
    // and the other signs passing through expansion unchanged.
    const QList<Case> cases = {
        {QStringLiteral("CQ DE %m %m K#"), QStringLiteral("CQ DE QA1BC QA1BC K#")},
        {QStringLiteral("%c DE %m UR %r %r NAME %n QTH %q"),
         QStringLiteral("QB2XYZ DE QA1BC UR 599 599 NAME JOE QTH BOSTON")},
        {QStringLiteral("TNX %s %g %f"), QStringLiteral("TNX 579 GOOD MORNING GM")},
        {QStringLiteral("%M is no keyword"), QStringLiteral("%M is no keyword")},
        {QStringLiteral("TU\\r\\n73 \\\\"), QStringLiteral("TU\r\n73 \\")},
        {QStringLiteral("^_~[]%l"), QStringLiteral("^_~[]%l")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(Joined(ExpandRttyMacro(c.stored, StationMacroValues())), c.expanded);
    }
}

TEST(MacroKeywords, GreetingsByTheOtherStationsHour)
{
    // The hours sit on both sides of each change: 12 is still morning and 13 afternoon, 18 is
    // still afternoon and 19 evening, with 0 and 23 as the ends of the day.
    const struct
    {
        int hour;
        const char *greeting;
        const char *shortGreeting;
    } cases[] = {{0, "good morning", "gm"},    {12, "good morning", "gm"},
                 {13, "good afternoon", "ga"}, {18, "good afternoon", "ga"},
                 {19, "good evening", "ge"},   {23, "good evening", "ge"}};
    for (const auto &c : cases) {
        EXPECT_EQ(Greeting(c.hour), QLatin1String(c.greeting)) << c.hour;
        EXPECT_EQ(ShortGreeting(c.hour), QLatin1String(c.shortGreeting)) << c.hour;
    }
    const QDateTime noon(QDate(2026, 6, 1), QTime(12, 30));
    EXPECT_EQ(OtherStationHour(noon, 0, 0, false), 0) << "no call: morning";
    // The minutes of 12:30 are dropped, not rounded up to 13, which would change the greeting.
    EXPECT_EQ(OtherStationHour(noon, 0, 0, true), 12);
    // Own UTC offset +1, the other's prefix -5: six hours earlier there.
    EXPECT_EQ(OtherStationHour(noon, 1, -5, true), 6);
    // UTC is 12 + 5 = 17 and the other station is at 17 + 9 = 26, which wraps to 2.
    EXPECT_EQ(OtherStationHour(noon, -5, 9, true), 2) << "over midnight";
}

TEST(MacroKeywords, ValuesNeverAct)
{
    RttyMacroValues v = StationMacroValues();
    // Received text, a callbook's answer: keys, receive marks, a log mark,
    // fldigi's stop.
    v.name = QStringLiteral("JO#E\\ %l");
    // Carets are taken out of a value, so ^r and ^R arrive as plain letters. The %c in it must
    // stay as it is: values are not searched for keywords again.
    v.qth = QStringLiteral("QTH^r^R %c");
    const MacroText t = ExpandRttyMacro(QStringLiteral("NAME %n QTH %q K"), v);
    EXPECT_EQ(Joined(t), QStringLiteral("NAME JO#E\\ %l QTH QTHrR %c K"));
    // The joined text does contain "#", the backslash and %l, but all from the name. OwnTextHolds
    // looks only at what the macro itself wrote, so code that acts on marks has to ask it and not
    // search the joined text.
    EXPECT_FALSE(OwnTextHolds(t, u"#"));
    EXPECT_FALSE(OwnTextHolds(t, u"\\"));
    EXPECT_FALSE(OwnTextHolds(t, u"%l"));
    EXPECT_FALSE(Joined(t).contains(QLatin1Char('^')));
    // The macro's own marks still act.
    const MacroText own = ExpandRttyMacro(QStringLiteral("# %n %l \\"), v);
    EXPECT_TRUE(OwnTextHolds(own, u"#"));
    EXPECT_TRUE(OwnTextHolds(own, u"%l"));
    EXPECT_TRUE(OwnTextHolds(own, u"\\"));
    // Capitals are applied to marks and values alike, so %l turns into %L; the text in capitals no
    // longer holds the mark as it was written.
    EXPECT_EQ(Joined(InCapitals(own)), QStringLiteral("# JO#E\\ %L %L \\"));
}

TEST(MacroKeywords, CallbookOnlyForEmptyBoxes)
{
    // A look-up is wanted only when the macro uses the keyword and the box is empty; either one
    // alone is not enough.
    EXPECT_TRUE(RttyMacroNeedsName(QStringLiteral("HI %n"), QString()));
    EXPECT_FALSE(RttyMacroNeedsName(QStringLiteral("HI %n"), QStringLiteral("Joe")));
    EXPECT_FALSE(RttyMacroNeedsName(QStringLiteral("HI %q"), QString()));
    EXPECT_TRUE(RttyMacroNeedsQth(QStringLiteral("QTH %q"), QString()));
    EXPECT_FALSE(RttyMacroNeedsQth(QStringLiteral("QTH %q"), QStringLiteral("Rome")));
    // The counts and the first entry pin the keyword lists, so a keyword added or moved there
    // needs a change here too.
    EXPECT_EQ(RttyMacroKeywords().size(), 16);
    EXPECT_EQ(PskMacroKeywords().size(), 19);
    EXPECT_EQ(RttyMacroKeywords().first().keyword, QStringLiteral("%l"));
}

// What the PSK actions did, in order.
struct PskRecorder
{
    QStringList done;
    // Stands in for the window: each action only adds a word to the list. The methods are const
    // yet may append, because const does not reach through the reference `done`.
    struct Actions final : PskMacroActions
    {
        QStringList &done;
        explicit Actions(QStringList &done) : done(done) {}
        void clearTransmit() const override { done << QStringLiteral("clear tx"); }
        void clearReceive() const override { done << QStringLiteral("clear rx"); }
        void transmitOff() const override { done << QStringLiteral("tx off"); }
        void transmit() const override { done << QStringLiteral("tx"); }
        void receive() const override { done << QStringLiteral("rx"); }
        void net(bool on) const override
        {
            done << (on ? QStringLiteral("net on") : QStringLiteral("net off"));
        }
        void afc(bool on) const override
        {
            done << (on ? QStringLiteral("afc on") : QStringLiteral("afc off"));
        }
    };
    // The object returned refers to this recorder's list, so the recorder must outlive it.
    Actions actions() { return Actions(done); }
};

PskMacroValues PskStation()
{
    PskMacroValues v;
    v.myCall = QStringLiteral("QA1BC");
    v.focusCall = QStringLiteral("QB2XY");
    v.hisRst = QStringLiteral("599");
    v.myRst = QStringLiteral("579");
    v.name = QStringLiteral("Joe");
    v.qth = QStringLiteral("Boston");
    v.frequency = QStringLiteral("14.070.00");
    v.band = QStringLiteral("20M");
    v.mode = QStringLiteral("BPSK31");
    // The first evening hour, which gives "good evening" and "ge" for %g and %f.
    v.hour = 19;
    return v;
}

TEST(MacroKeywords, PskExpansionAndItsActions)
{
    struct Case
    {
        QString stored;
        QString expanded;
        QStringList done;
        QString cwId;
    };
    // In these rows <%TXOFF> after some text gives "rx", and with no text before it "tx off".
    // Repeated keywords act once. The actions need not follow the macro's order:
    // <%NETON><%AFCOFF><%TXOFF>x reports "tx off" first. A <%CWID= without its end stays in the
    // text and still sets the identification. Taking <%EOF> out of <%T<%EOF>X> leaves <%TX>, which
    // then counts as a keyword.
    const QList<Case> cases = {
        {"<%TX>cq de <%MyCall> <%MYCALL> k<%RX>", "cq de QA1BC QA1BC k", {"tx", "rx"}, ""},
        // The last transmit keyword names the state the macro ends in.
        {"<%RX>qrz<%TX>", "qrz", {"tx"}, ""},
        {"<%TX>cq de <%MyCall> k<%TXOFF>", "cq de QA1BC k", {"tx", "rx"}, ""},
        {"tu <%HisCall> <%TXOFF> ", "tu QB2XY  ", {"rx"}, ""},
        {"<%TXOFF>", "", {"tx off"}, ""},
        {"<%TX><%TXOFF>qrz", "qrz", {"tx off"}, ""},
        {"<%TXOFF><%TX>cq<%RX>", "cq", {"tx off", "tx", "rx"}, ""},
        {"<%CWID=de <%MyCall>>", "", {}, "de QA1BC"},
        {"<%CWID=de <%MyCall> tu", "<%CWID=de QA1BC tu", {}, "de QA1BC tu"},
        {"<%BAND> <%FREQ> <%MODE> %g %f", "20M 14.070.00 BPSK31 good evening ge", {}, ""},
        {"<%HisCall> <%HISCALL> <%HisRST> <%MYRST> <%HisName> <%HISQTH>",
         "QB2XY QB2XY 599 579 Joe Boston",
         {},
         ""},
        {"<%ClearTXW>73<%CLEARTXW><%ClearRXW>", "73", {"clear tx", "clear rx"}, ""},
        {"<%NETON><%AFCOFF><%TXOFF>x<%EOF><%eof>", "x", {"tx off", "net on", "afc off"}, ""},
        {"<%T<%EOF>X> once<%TX>", " once", {"tx"}, ""},
        {"tu\\r\\n73", "tu\r\n73", {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // A fresh recorder for each row, or the actions of earlier rows would still be in the
        // list.
        PskRecorder r;
        // The actions object is a temporary that ends with this statement, so all actions have to
        // run inside the call; r.done can therefore be compared straight after it.
        const PskExpansion e = ExpandPskMacro(c.stored, PskStation(), r.actions());
        EXPECT_EQ(Joined(e.text), c.expanded);
        EXPECT_EQ(r.done, c.done);
        EXPECT_EQ(e.cwId, c.cwId);
    }
    EXPECT_TRUE(PskMacroNeedsName(QStringLiteral("<%HISNAME>"), QString()));
    EXPECT_FALSE(PskMacroNeedsName(QStringLiteral("<%HisName>"), QStringLiteral("Joe")));
    EXPECT_TRUE(PskMacroNeedsQth(QStringLiteral("<%HisQTH>"), QString()));
}

TEST(MacroKeywords, PskValuesNeverAct)
{
    PskMacroValues v = PskStation();
    v.name = QStringLiteral("<%TX><%ClearTXW>");
    v.qth = QStringLiteral("<%CWID=x> ^r");
    PskRecorder r;
    const PskExpansion e =
        ExpandPskMacro(QStringLiteral("<%HisName> <%HisQTH> <%NETOFF>"), v, r.actions());
    // Only the macro's own <%NETOFF> may act; <%TX>, <%ClearTXW> and <%CWID=x> came in with the
    // name and the QTH and stay plain text.
    EXPECT_EQ(r.done, QStringList{QStringLiteral("net off")});
    EXPECT_TRUE(e.cwId.isEmpty());
    EXPECT_EQ(Joined(e.text), QStringLiteral("<%TX><%ClearTXW> <%CWID=x> r "));
    EXPECT_FALSE(OwnTextHolds(e.text, u"<%TX>"));
}

// ---------------------------------------------------------------- received calls

TEST(ReceivedCalls, CallSignShapes)
{
    // The false rows mostly miss by one thing: four letters after the digit (QB1ABCD), three
    // before it (QAB1C), none after it (QA1), no digit (QABC), a second slash, or small letters.
    const struct
    {
        const char *word;
        bool call;
    } cases[] = {
        {"QA1BC", true},    {"QA1BC/P", true}, {"Q1A", true},        {"QA12B", true},
        {"QB1ABCD", false}, {"123A", false},   {"QA1BC/P/M", false}, {"QAB1C", false},
        {"qa1bc", false},   {"QABC", false},   {"QA1", false},       {"1QA1B", true},
        {"1QA1", false},    {"123AB", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsCallSignShape(QString::fromLatin1(c.word)), c.call) << c.word;
}

TEST(ReceivedCalls, GrabListKeepsTwelveNewestFirst)
{
    GrabList list;
    // Adds QA0BC to QA13BC. With room for twelve the two oldest fall out, so QA13BC is first and
    // QA2BC last.
    for (int i = 0; i < 14; ++i)
        list.add(QStringLiteral("QA%1BC").arg(i));
    ASSERT_EQ(list.calls().size(), GrabList::Size);
    EXPECT_EQ(list.calls().first(), QStringLiteral("QA13BC"));
    EXPECT_EQ(list.calls().last(), QStringLiteral("QA2BC"));
    list.add(QStringLiteral("QA5BC"));
    EXPECT_EQ(list.calls().size(), GrabList::Size) << "a call again moves up, no copy";
    EXPECT_EQ(list.calls().first(), QStringLiteral("QA5BC"));
    EXPECT_EQ(list.calls().count(QStringLiteral("QA5BC")), 1);
}

// A logbook with QA1BC worked on 20 m in log "Main", confirmed, and QC3DE.
struct Logbook
{
    TempFolder tmp;
    // Built from `tmp`, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    QString path = tmp.file(QStringLiteral("logbook.db"));
    Logbook()
    {
        EXPECT_TRUE(CreateEmptyLogbook(path));
        {
            // The inner block ends the query and the database handle before removeDatabase()
            // below; Qt warns about a connection that is removed while still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "fill");
            db.setDatabaseName(path);
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.prepare(QStringLiteral(
                "INSERT INTO MainLog (call, band, log_name, qsl_received) VALUES (?, ?, ?, ?)")));
            q.addBindValue(QStringLiteral("QA1BC"));
            q.addBindValue(QStringLiteral("20"));
            q.addBindValue(QStringLiteral("Main"));
            q.addBindValue(QStringLiteral("Y"));
            EXPECT_TRUE(q.exec());
            // QC3DE on "20M" in small letters, its card marked "y".
            q.addBindValue(QStringLiteral("QC3DE"));
            // The prepared statement is used again: after exec() the next addBindValue() starts
            // over at the first placeholder, so all four values are given anew in column order.
            q.addBindValue(QStringLiteral("20m"));
            q.addBindValue(QStringLiteral("Main"));
            q.addBindValue(QStringLiteral("y"));
            EXPECT_TRUE(q.exec());
        }
        QSqlDatabase::removeDatabase("fill");
    }
};

TEST(ReceivedCalls, WorkedBeforeByMode)
{
    Logbook book;
    WorkedBeforeTest test;
    // The mode is a sum: 1 enables the options, 2 asks for contacts not confirmed, 4 for the
    // current log, 8 for this band. So 9 is 1 + 8, any contact on this band, and 15 asks for all
    // three. QA1BC fails 15 on "Main" and "20" only because it is confirmed. Without the 1, mode 2
    // counts any contact.
    const struct
    {
        const char *what;
        QString call;
        qint32 mode;
        QString log, band;
        bool worked;
    } cases[] = {
        {"any contact", "QA1BC", 1, "Other", "40", true},
        {"the call in another letter case", "qa1bc", 1, "Other", "40", true},
        {"options not enabled: not confirmed ignored", "QA1BC", 2, "Other", "40", true},
        {"all three", "QA1BC", 15, "Main", "20", false},
        {"never worked", "QB2XYZ", 1, "Main", "20", false},
        {"confirmed is not 'not confirmed'", "QA1BC", 3, "Main", "20", false},
        {"current log, other log", "QA1BC", 5, "Other", "20", false},
        {"current log, any case", "QA1BC", 5, "MAIN", "20", true},
        {"this band", "QA1BC", 9, "Main", "20", true},
        {"another band", "QA1BC", 9, "Main", "40", false},
        {"a quote in the call stays a value", "QA1BC' OR '1'='1", 1, "Main", "20", false},
        {"a confirmation marked in small letters", "QC3DE", 3, "Main", "20M", false},
        {"the band in another letter case", "QC3DE", 9, "Main", "20M", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(test.isWorkedBefore(book.path, c.call, c.mode, c.log, c.band), c.worked)
            << c.what;
    // A logbook that is not there gives "not worked" rather than a failure.
    EXPECT_FALSE(test.isWorkedBefore(book.tmp.file(QStringLiteral("missing.db")),
                                     QStringLiteral("QA1BC"), 1, {}, {}));
}

// The colour of the first character of `word` in the pane.
QColor ColourOf(QTextEdit &pane, const QString &word, int from = 0)
{
    QTextCursor c = pane.document()->find(word, from);
    if (c.isNull())
        return {};
    // charFormat() describes the character before the cursor, so the cursor has to stand one past
    // the word's start to read its first letter.
    c.setPosition(c.selectionStart() + 1);
    return c.charFormat().foreground().color();
}

TEST(ReceivePane, CallsColouredWorkedPerLogbookAndEchoApart)
{
    Logbook book;
    WorkedBeforeTest test;
    QTextEdit edit;
    velorin::testing::TestCallWords words;
    ReceivePane pane(&edit, words);
    GrabList grab;
    // Set after the pane was built, so the pane has to ask `words` when a word is complete.
    // Passing calls also go into the grab list, which later shows which words were asked about.
    words.on.isCallSign = [&](const QString &w) {
        if (!IsCallSignShape(w))
            return false;
        grab.add(w);
        return true;
    };
    words.on.isWorkedBefore = [&](const QString &c) {
        return test.isWorkedBefore(book.path, c, 1, QStringLiteral("Main"), QStringLiteral("20"));
    };
    // Characters come one at a time, as from a receiver, so a word can be judged only once a blank
    // or line end follows it; 123A has a blank after it for that reason.
    for (const QChar c : QStringLiteral("CQ CQ DE QA1BC QA1BC K\r\nQB2XY/P DE 123A \r\n"))
        pane.receive(c);
    for (const QChar c : QStringLiteral("QA1BC DE QB2XYZ"))
        pane.echo(c);

    EXPECT_EQ(edit.toPlainText(), QStringLiteral("CQ CQ DE QA1BC QA1BC K\nQB2XY/P DE 123A \n"
                                                 "QA1BC DE QB2XYZ"))
        << "CR not shown";
    EXPECT_EQ(ColourOf(edit, QStringLiteral("CQ")), pane.textColour);
    EXPECT_EQ(ColourOf(edit, QStringLiteral("QA1BC")), pane.workedColour);
    // The first QA1BC begins at character 9 and the second at 15, so searching from 15 checks that
    // the repeat is coloured as well.
    EXPECT_EQ(ColourOf(edit, QStringLiteral("QA1BC"), 15), pane.workedColour);
    EXPECT_EQ(ColourOf(edit, QStringLiteral("QB2XY/P")), pane.callColour);
    EXPECT_EQ(ColourOf(edit, QStringLiteral("123A")), pane.textColour);
    // The last match is the echoed line. An index into the plain text serves as a document
    // position here, because each line break counts as one character in both.
    const int echoAt = edit.toPlainText().lastIndexOf(QStringLiteral("QA1BC DE"));
    EXPECT_EQ(ColourOf(edit, QStringLiteral("QA1BC"), echoAt), pane.sentColour)
        << "the own echo is never tested";
    // QA1BC was heard twice but is listed once, behind the later QB2XY/P. The echoed QB2XYZ is
    // absent, so the echo never reached the call test.
    EXPECT_EQ(grab.calls(), (QStringList{QStringLiteral("QB2XY/P"), QStringLiteral("QA1BC")}));
    int start = -1;
    // Position 12 lies inside the first QA1BC; the word is found in both directions from there and
    // its start, 9, is handed back.
    EXPECT_EQ(pane.wordAt(12, &start), QStringLiteral("QA1BC"));
    EXPECT_EQ(start, 9);
}

TEST(ReceivePane, ControlAndWideCharactersLoseNothing)
{
    QTextEdit edit;
    velorin::testing::TestCallWords words;
    ReceivePane pane(&edit, words);
    for (const QChar c : QStringLiteral("A\x01\u00E9\u4E2D\tB"))
        pane.receive(c);
    // A null character adds nothing: the text below is the same as without it.
    pane.receive(QChar());
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("A\x01\u00E9\u4E2D\tB"));
}

} // namespace
} // namespace velorin::modes
