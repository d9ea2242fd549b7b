/*
 * Feeds literal inputs to the functions behind the spot manager and compares their exact results:
 * split hints, sort orders, header and caption texts, web source keys, spoken clips, stored
 * layouts, info pages and the worked-before line. There is no common fixture, so each test stands
 * alone. Those that touch the disk work in a temporary folder of their own. The announcer
 * functions consume the queue they are given, so their calls build on one another and must keep
 * their order.
 */
#include "main/spots/manager/gridlayout.h"
#include "main/spots/manager/managerlogic.h"
#include "main/spots/manager/spotinfo.h"
#include "testsupport/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <span>

using namespace velorin::spots::manager;

// Offsets are in kHz and frequencies in 10 Hz units, so one kHz is 100: "up 5" gives 1402500 + 500
// = 1403000. After "qsx", 195 is completed to 14195 kHz and 14030 is taken whole, while "025"
// counts as 25 kHz above the spot. "qsx 14.195" is an offset too: 1402500 + 1419.5 = 1403919.5,
// rounded to 1403920. A minus sign after "dn" does not turn the direction round, and with both
// words present "up" wins.
TEST(SpotTune, SplitHintsOfTheNote)
{
    struct Case
    {
        const char *note;
        qint32 split; // 0: no split
    };
    // Spot at 14.025 MHz (10 Hz units).
    const Case cases[] = {
        {"up 5", 1403000},
        {"dn 2", 1402300},
        {"qsx 195", 1419500},
        {"qsx 14195", 1419500},
        {"down 200", 1382500},
        {"qsx 14.195", 1403920}, // the tie goes to the even neighbour
        {"worked 3 stations, up 2", 1402800},
        {"big pileup 10", 1403500},
        {"up2k", 1402700},
        {"dn -2", 1402300},
        {"up dn 2", 1402700},
        {"qsx 025", 1405000},
        {"qsx 14030", 1403000},
        {"cq up", 0},
        {"", 0},
    };
    for (const Case &c : cases) {
        const SplitHint h = SplitFromNote(QString::fromLatin1(c.note), 1402500);
        // A value of 0 marks a note without a hint; the frequency is left out of the comparison
        // then, so nothing may be read from it without checking the value first.
        EXPECT_EQ(h.value == 0 ? 0 : h.frequency, c.split) << c.note;
    }
    double hint = 0;
    // Neither search has a number to find, yet the results differ: 1 for a word the note lacks, 4
    // for "up", which begins at the fourth character.
    EXPECT_EQ(FindNumberAfterWord(QStringLiteral("cq up"), QStringLiteral("dn"), hint), 1);
    EXPECT_EQ(FindNumberAfterWord(QStringLiteral("cq up"), QStringLiteral("up"), hint), 4);
    // A downward offset larger than the frequency gives nothing to send.
    EXPECT_LE(SplitFromNote(QStringLiteral("dn 20"), 100).frequency, 0);
}

// The second argument is the order now in force and the result is the one to use next. A column's
// two directions are a pair of numbers that lead to each other, as 1 and 10 do for "dx call";
// coming from another order, "pr" starts with 90.
TEST(SpotGrid, HeaderClicksSortOneWayThenTheOther)
{
    EXPECT_EQ(HeaderSortOrder(QStringLiteral("pr"), 0), 90);
    EXPECT_EQ(HeaderSortOrder(QStringLiteral("pr"), 90), 9);
    EXPECT_EQ(HeaderSortOrder(QStringLiteral("dx call"), 1), 10);
    EXPECT_EQ(HeaderSortOrder(QStringLiteral("dx call"), 10), 1);
    EXPECT_EQ(HeaderSortOrder(QStringLiteral("lotw"), 0), 700);
    EXPECT_EQ(HeaderSortOrder(QStringLiteral("mode"), 40), 0);
}

TEST(SpotHeader, TextsOfTheSelectedSpot)
{
    // The ending of the spotter's call outranks the source: "-#" gives Skimmer although the spot
    // came by telnet, and "-@" gives Web. The ending itself is cut off. Without one, the source is
    // named as given, except "L", which reads "from here".
    EXPECT_EQ(HeaderSpotterText(QStringLiteral("W3LPL-#"), QStringLiteral("telnet")),
              QStringLiteral("W3LPL via Skimmer"));
    EXPECT_EQ(HeaderSpotterText(QStringLiteral("K1AB-@"), QStringLiteral("")),
              QStringLiteral("K1AB Web via Internet"));
    EXPECT_EQ(HeaderSpotterText(QStringLiteral("K1AB"), QStringLiteral("Packet")),
              QStringLiteral("K1AB via Packet"));
    EXPECT_EQ(HeaderSpotterText(QStringLiteral("K1AB"), QStringLiteral("L")),
              QStringLiteral("K1AB from here"));
    EXPECT_EQ(HeaderTimeText(QStringLiteral("930")), QStringLiteral("0930"));
    // A missing time gives two zeros, not four, so the text is not always four characters long.
    EXPECT_EQ(HeaderTimeText(QString()), QStringLiteral("00"));
    EXPECT_EQ(HeaderEntityName(QStringLiteral(" Trinidad & Tobago ")),
              QStringLiteral("Trinidad and Tobago"));
    // The name is cut at the colon, so a part of a country shows under the country alone.
    EXPECT_EQ(HeaderEntityName(QStringLiteral("Russia: European")), QStringLiteral("Russia"));
    // The result stays within 0 to 359: 180 turns to 0, not 360, and 359 to 179.
    EXPECT_EQ(ReciprocalBearing(0), 180);
    EXPECT_EQ(ReciprocalBearing(180), 0);
    EXPECT_EQ(ReciprocalBearing(359), 179);
    // A history caption may carry an access key and number before the call; both go with the
    // blanks, and a bare call passes unchanged.
    EXPECT_EQ(CallFromHistoryCaption(QStringLiteral("&1    JA1ABC")), QStringLiteral("JA1ABC"));
    EXPECT_EQ(CallFromHistoryCaption(QStringLiteral(" K1AB ")), QStringLiteral("K1AB"));
    EXPECT_EQ(CallFromHistoryCaption(QStringLiteral("K1AB")), QStringLiteral("K1AB"));
}

// The header's age of the selected spot: minutes under an hour, hours and
// minutes beyond, a spot of the day before counted round the clock.
TEST(SpotHeader, AgeOfTheSelectedSpot)
{
    struct Case
    {
        int hour, minute;
        const char *webtime, *shown;
    };
    // Both times count as minutes of the day. At 14:05 a spot of 1358 is 845 - 838 = 7 minutes
    // old. At 0:10 a spot of 2350 gives 10 - 1430 = -1420, and adding the 1440 minutes of a day
    // makes 20. A time that is empty or no number gives an empty label.
    for (const Case &c :
         {Case{14, 5, "1358", "7"}, Case{14, 5, "1200", "2:05"}, Case{0, 10, "2350", "20"},
          Case{14, 10, "1450", "24:20"}, Case{14, 10, "1410", "0"}, Case{9, 0, "0002", "8:58"},
          Case{14, 10, "", ""}, Case{14, 10, "soon", ""}}) {
        SCOPED_TRACE(c.webtime);
        EXPECT_EQ(SpotAgeLabel(c.hour, c.minute, QLatin1String(c.webtime)), QLatin1String(c.shown));
    }
}

TEST(SpotCaption, ProfileFolderAndSources)
{
    CaptionState s;
    // The count after the folder's name is dropped from the caption. Only the last bracket goes:
    // further down, "My (DX) (12)" becomes "My (DX)".
    s.folderNodeText = QStringLiteral("Inbox (3)");
    // No profile chosen yet: none is named.
    EXPECT_EQ(
        SpotManagerCaption(s),
        QStringLiteral("DX Spot Manager   (Rules: OFF   Folder: Inbox   Spot Source: Manual)"));
    s.ruleProfile = QStringLiteral("Normal");
    EXPECT_EQ(SpotManagerCaption(s),
              QStringLiteral(
                  "DX Spot Manager   (Profile: Normal   Folder: Inbox   Spot Source: Manual)"));
    // Each automatic source adds its name, joined by plus signs in a fixed order; with none of
    // them on, the caption says Manual. The address set here matches no known list, hence Custom.
    s.autoWebUpdate = true;
    s.webClusterUrl = QStringLiteral("http://example.org/other");
    s.autoServiceUpdate = true;
    s.telnetSeen = true;
    s.ruleProfile = QStringLiteral("Contest");
    s.folderNodeText = QStringLiteral("My (DX) (12)");
    EXPECT_EQ(SpotManagerCaption(s),
              QStringLiteral("DX Spot Manager   (Profile: Contest   Folder: My (DX)   Spot "
                             "Source: Custom + Sendora + Telnet)"));
    // This profile name is shown as rules being off and also removes the folder, unlike the empty
    // profile above, which keeps it.
    s.ruleProfile = QStringLiteral("Notification Off");
    EXPECT_EQ(SpotManagerCaption(s),
              QStringLiteral("DX Spot Manager   (Rules: OFF   Spot Source: Custom + Sendora + "
                             "Telnet)"));
}

TEST(WebSource, AddressesKeysAndNames)
{
    const QString site = QStringLiteral("http://127.0.0.1:8080");
    EXPECT_EQ(WebSourceAddress(1049, site, {}),
              site + QStringLiteral("/DxSpots.aspx?count=50&range=2"));
    // For this number the third argument comes back untouched, without the site in front.
    EXPECT_EQ(WebSourceAddress(1061, site, QStringLiteral("custom")), QStringLiteral("custom"));
    // Address, key and name must agree: a list's address has to lead back to that list's own name.
    EXPECT_EQ(GetWebSourceName(GetWebSourceKey(WebSourceAddress(1056, site, {}))),
              QStringLiteral("QRP"));
    // The number is looked for after "ange=", so "Range" and "range" both serve.
    EXPECT_EQ(GetWebSourceKey(QStringLiteral("http://x/a?Range=501")), QStringLiteral("puHFPhone"));
    EXPECT_EQ(GetWebSourceKey(QStringLiteral("http://x/a?range=abc")), QStringLiteral("puCustom"));
    // A digit of another script ends the range's number.
    EXPECT_EQ(GetWebSourceKey(QStringLiteral("http://x/a?Range=501\u0663")),
              QStringLiteral("puHFPhone"));
    EXPECT_EQ(GetWebSourceName(GetWebSourceKey(QString())), QStringLiteral("Custom"));
    // Without "ange=" the list number starts at the fifth character, which
    // must be a digit: a blank or a sign there reads as no number.
    for (const auto &[address, key] : {std::pair{"abcd2", "puHF"}, std::pair{"abcd 2", "puCustom"},
                                       std::pair{"abcd+2", "puCustom"}})
        EXPECT_EQ(GetWebSourceKey(QLatin1String(address)), QLatin1String(key)) << address;
    EXPECT_EQ(GetWebSourceName(QStringLiteral("nothing")), QString());
    // The old HF page by its exact path on any site; anything more is custom.
    EXPECT_EQ(GetWebSourceKey(QStringLiteral("http://www.dxcluster.example/dxs/hfdx25.html?")),
              QStringLiteral("puOldPage"));
    // Four near misses: no closing question mark, something after it, no scheme and host, and an
    // empty host.
    for (const char *other : {"http://www.dxcluster.example/dxs/hfdx25.html",
                              "http://www.dxcluster.example/dxs/hfdx25.html?x=1",
                              "/dxs/hfdx25.html?", "http:///dxs/hfdx25.html?"})
        EXPECT_EQ(GetWebSourceKey(QLatin1String(other)), QStringLiteral("puCustom")) << other;
}

// In the table functions the first argument is a row counted from 1 and the second picks the
// bound, 1 for the start and 2 for the end. Rows outside the table give 0. Row 5 of the letters is
// E, ending at 2560.
TEST(Announcer, ClipTablesAndTheWavePath)
{
    EXPECT_EQ(GetLetterClipBounds(0, 1), 0);
    EXPECT_EQ(GetLetterClipBounds(27, 2), 0);
    EXPECT_EQ(GetLetterClipBounds(5, 2), 2560);
    EXPECT_EQ(GetSymbolClipBounds(37, 1), 0);
    EXPECT_EQ(GetSymbolClipBounds(36, 2), 40700);

    // NextClip takes its piece off the front of the queue, so each call below starts where the one
    // before stopped. The band piece "!20 " leaves a plus sign in front, which the following call
    // turns into a clip of its own.
    QString queue = QStringLiteral("k!20 |x|");
    ClipStep s = NextClip(queue);
    EXPECT_EQ(s.start, 5460); // K
    s = NextClip(queue);
    EXPECT_EQ(s.start, 30510); // band 20
    EXPECT_TRUE(queue.startsWith(QLatin1Char('+')));
    s = NextClip(queue);
    EXPECT_EQ(s.start, 33910); // "+"
    s = NextClip(queue);
    EXPECT_EQ(s.start, 40000); // "|", later bars removed
    EXPECT_EQ(queue, QStringLiteral("x"));
    queue = QStringLiteral("~a");
    EXPECT_TRUE(NextClip(queue).pause);
    // A character without a clip still yields bounds, 1 to 2, rather than a pause or an empty
    // step.
    queue = QStringLiteral("?");
    s = NextClip(queue);
    EXPECT_EQ(s.start, 1);
    EXPECT_EQ(s.end, 2);
    EXPECT_EQ(CollapseApostrophes(QStringLiteral("a'''b")), QStringLiteral("a'b"));
}

// Every row of both clip tables: where each spoken clip lies in the clip
// file, and nothing outside them.
TEST(Announcer, ClipTablesHoldEveryClipWhereTheFileHasIt)
{
    // The 26 letters A to Z, then the 36 symbols.
    const qint32 clips[62][2] = {
        {220, 600},     {660, 1030},    {1050, 1430},   {1620, 2030},   {2140, 2560},
        {2550, 3060},   {3150, 3500},   {3630, 4120},   {4350, 4800},   {4900, 5350},
        {5460, 5860},   {5900, 6300},   {6410, 6750},   {6950, 7550},   {7590, 8100},
        {8100, 8600},   {8640, 9180},   {9320, 9680},   {9740, 10400},  {10560, 10950},
        {11050, 11700}, {11860, 12300}, {12470, 12900}, {13180, 13630}, {13860, 14320},
        {14590, 14930}, {15880, 16400}, {16490, 16910}, {16990, 17450}, {17520, 17910},
        {18090, 18510}, {18600, 19020}, {19090, 19570}, {19640, 20120}, {20180, 20450},
        {20600, 21040}, {21340, 21930}, {21980, 22420}, {22480, 23130}, {23130, 23800},
        {23970, 24700}, {24830, 25570}, {25660, 26210}, {26240, 26690}, {26820, 27770},
        {28130, 28900}, {28920, 29420}, {29440, 29930}, {29980, 30430}, {30510, 30890},
        {31060, 31640}, {31660, 32220}, {32330, 32770}, {32820, 33240}, {33910, 34440},
        {34840, 35570}, {35680, 36410}, {36510, 36980}, {37210, 37760}, {37920, 38260},
        {38460, 39330}, {40000, 40700}};
    // Runs one table function over its rows. Row i of the function is element i - 1 of the span.
    // Outside the table both bounds are checked at once through their sum.
    const auto walk = [](qint32 (*bounds)(int, int), std::span<const qint32[2]> rows) {
        const int n = int(rows.size());
        for (int i = 1; i <= n; ++i) {
            EXPECT_EQ(bounds(i, 1), rows[i - 1][0]) << i;
            EXPECT_EQ(bounds(i, 2), rows[i - 1][1]) << i;
        }
        for (const int outside : {-1, 0, n + 1})
            EXPECT_EQ(bounds(outside, 1) + bounds(outside, 2), 0) << outside;
    };
    // The split at 26 relies on the order of the table above: letters first, symbols behind them.
    // Symbol 1 is therefore clips[26], starting at 15880.
    walk(GetLetterClipBounds, std::span(clips).first(26));
    walk(GetSymbolClipBounds, std::span(clips).subspan(26));
}

TEST(Announcer, SpeechPathTexts)
{
    const QString pause = QStringLiteral("<SILENCE MSEC=\"75\"/>");
    // SpeechOfQueue empties the queue in one call, so it is filled anew for each case. A bar at
    // the end is spoken as a beep, one at the start is silent.
    QString queue = QStringLiteral("AB|");
    EXPECT_EQ(SpeechOfQueue(queue).text, QStringLiteral(" Alpha Bravo beep"));
    EXPECT_TRUE(queue.isEmpty());
    queue = QStringLiteral("|A");
    EXPECT_EQ(SpeechOfQueue(queue).text, QStringLiteral(" Alpha"));
    queue = QStringLiteral("!20 ");
    EXPECT_EQ(SpeechOfQueue(queue).text,
              QStringLiteral(" ") + pause + QStringLiteral(" on twenty meters") + pause);
    // Text between asterisks names a sound file. One that does not exist is not listed, but its
    // place stays as a second blank before the next word.
    queue = QStringLiteral("*/no/such/file.wav*A");
    const SpeechText t = SpeechOfQueue(queue);
    EXPECT_TRUE(t.files.isEmpty());
    EXPECT_EQ(t.text, QStringLiteral("  Alpha"));
}

TEST(Announcer, SelectedSpotIsReadOnce)
{
    const QString pause = QStringLiteral("<SILENCE MSEC=\"75\"/>");
    const QString text =
        SelectedSpotSpeech(QStringLiteral("K1A"), QStringLiteral("14025.00"), QStringLiteral("cq"),
                           QStringLiteral("W3LPL-@"), QStringLiteral("USA"), QStringLiteral("20M"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Keylo  one  Alpha  ") + pause +
                                QStringLiteral("located in the United States")));
    EXPECT_TRUE(text.contains(QStringLiteral(" on 20 meters ") + pause + QStringLiteral("cq")));
    // The "-@" ending is removed before the spotter's call is spelled out. When nothing is left
    // after that, as in the next check, the "reported by" part is dropped.
    EXPECT_TRUE(text.endsWith(QStringLiteral(" reported by Whiskey three Leema Pa pa Leema ")));
    EXPECT_FALSE(SelectedSpotSpeech(QStringLiteral("K1A"), {}, {}, QStringLiteral("-@"),
                                    QStringLiteral("Japan"), {})
                     .contains(QLatin1String("reported by")));
    // kHz text becomes 10 Hz units: 14025.00 times 100 is 1402500.
    EXPECT_EQ(FrequencyOfKhzText(QStringLiteral("14025.00")), 1402500);
}

TEST(StoredLayout, PaneTextHeightsAndRules)
{
    struct Case
    {
        const char *text;
        std::array<int, 3> splits;
        bool status, incoming;
    };
    // Unusable shares fall back one by one to the defaults 50, 80 and 50: "x", 999 and -3 are
    // replaced, not clamped. In place of numbers, Y stands for 80 and N for 50. With five fields
    // the fourth is the status bar and the fifth the incoming panes; a lone N in fourth place does
    // not hide the status bar.
    const Case cases[] = {{"50:80:50:N", {50, 80, 50}, true, false},
                          {"50:80:50:N:Y", {50, 80, 50}, false, true},
                          {"Y:N:Y:Y:N", {80, 50, 80}, true, false},
                          {"x:999:-3:Y:Y", {50, 80, 50}, true, true},
                          {"", {50, 80, 50}, true, false}};
    for (const Case &c : cases) {
        const PaneLayout p = ParseDXSMText(QString::fromLatin1(c.text));
        EXPECT_EQ(p.splits, c.splits) << c.text;
        EXPECT_EQ(p.statusShown, c.status) << c.text;
        EXPECT_EQ(p.incomingShown, c.incoming) << c.text;
    }
    EXPECT_EQ(FormatDXSMText({50, 80, 50}, true, false), QStringLiteral("50:80:50:Y:N"));
    // The last height follows a semicolon when written, but a text with colons throughout is read
    // as well.
    PaneHeights h = ParseDXSMHeight(QStringLiteral("900:700;500"));
    EXPECT_EQ(h.telnet, 900);
    EXPECT_EQ(h.web, 700);
    EXPECT_EQ(h.packet, 500);
    h = ParseDXSMHeight(QStringLiteral("800:800:800"));
    EXPECT_EQ(h.packet, 800);
    EXPECT_EQ(FormatDXSMHeight({1234.5, 10, 20}), QStringLiteral("1234.5:10;20"));
    EXPECT_EQ(ShortcutStatusText({400, 409}), QStringLiteral("||400|409"));
    EXPECT_TRUE(ShortcutListed(QStringLiteral("||400|409"), 409));
    EXPECT_FALSE(ShortcutListed(QStringLiteral("|"), 400));
    // Digits and a colon do not count, while a hyphen does, as do letters beyond ASCII.
    EXPECT_FALSE(FolderNameHasLetter(QStringLiteral("12:30")));
    EXPECT_TRUE(FolderNameHasLetter(QStringLiteral("12-30")));
    EXPECT_TRUE(FolderNameHasLetter(QStringLiteral("Ümlaut")));
}

TEST(GridLayoutFile, MissingDamagedAndKept)
{
    velorin::testing::TempFolder tmp;
    const QString path = tmp.file(QStringLiteral("Settings/VelorinSpots"));
    EXPECT_FALSE(LoadGridLayout(path, QStringLiteral("user")));
    // No layout yet is no error: the first save creates it.
    GridLayout l;
    l.columns = {{QStringLiteral("dx"), 80}, {QStringLiteral("note"), 200}};
    ASSERT_TRUE(SaveGridLayout(path, QStringLiteral("user"), l));
    // A second user's layout goes into the same file and must leave the first one's in place,
    // which the next load checks.
    ASSERT_TRUE(SaveGridLayout(path, QStringLiteral("other"), l));
    const auto back = LoadGridLayout(path, QStringLiteral("user"));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->columns.size(), 2);
    EXPECT_EQ(back->columns[1].field, QStringLiteral("note"));
    EXPECT_EQ(back->columns[1].width, 200);
    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{not json");
    // Closing writes the buffered bytes out; the load below would otherwise not be sure to meet
    // the damaged text.
    damaged.close();
    QString error;
    EXPECT_FALSE(LoadGridLayout(path, QStringLiteral("user"), &error));
    EXPECT_FALSE(error.isEmpty());
    // A damaged file does not block saving: the save succeeds and the layout can be loaded again.
    EXPECT_TRUE(SaveGridLayout(path, QStringLiteral("user"), l));
    EXPECT_TRUE(LoadGridLayout(path, QStringLiteral("user")));
}

TEST(SpotInfoPages, MarkupFromTheCallbookIsText)
{
    SpotInfoInput in;
    in.call = QStringLiteral("K1AB");
    in.fullName = QStringLiteral("<b>Joe</b> & Co");
    in.street = QStringLiteral("<script>x</script>");
    in.city = QStringLiteral("Town");
    in.state = QStringLiteral("MA");
    // The note arrives with its angle brackets already written as entities, while the name and
    // street are raw. The page must escape the raw fields and leave the note escaped once, not
    // twice.
    in.spotLine = SpotInfoLine(QStringLiteral("K1AB"), QStringLiteral("14025.00"),
                               QStringLiteral(" W3LPL "), QStringLiteral("&lt;b&gt;big&lt;/b&gt;"));
    // The quote would end the image's attribute early; on the page it has to appear as an entity.
    in.photo = QStringLiteral("x\" onerror=\"y");
    in.biography = QStringLiteral("bio");
    const QString block = InfoBlockHtml(in);
    EXPECT_TRUE(block.contains(QStringLiteral("&lt;b&gt;Joe&lt;/b&gt; &amp; Co")));
    EXPECT_FALSE(block.contains(QStringLiteral("<script>")));
    EXPECT_TRUE(block.contains(QStringLiteral("K1AB 14025.00 tnx W3LPL &lt;b&gt;big&lt;/b&gt;")));
    EXPECT_TRUE(block.contains(QStringLiteral("Town,MA")));
    const QString bio = BiographyPage(in);
    EXPECT_TRUE(bio.contains(QStringLiteral("x&quot; onerror=&quot;y")));
    in.showBio = false;
    EXPECT_TRUE(BiographyPage(in).contains(QStringLiteral("Bio disabled in settings")));
    EXPECT_FALSE(BiographyPage(in).contains(QStringLiteral("<img")));
}

// A news cache that cannot be read or written says at which step; the
// fetched news is still given.
TEST(SpotInfoPages, TheNewsCacheSaysWhichStepFailed)
{
    velorin::testing::TempFolder tmp;
    const QDateTime now = QDateTime::currentDateTime();
    const auto news = []() -> std::optional<QString> { return QStringLiteral("K1AB news"); };
    // Two ways to make the cache fail: here a folder stands where the cache file should be, and
    // below a plain file stands where its folder should be.
    ASSERT_TRUE(QDir().mkpath(tmp.file(QStringLiteral("folder/dx.txt"))));
    QFile blocker(tmp.file(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    struct Case
    {
        const char *cache;
        const char *given;
        int stage;
    } cases[] = {{"folder/dx.txt", "", 222}, {"blocker/dx.txt", "K1AB news", 227}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cache);
        std::optional<NewsCacheFailure> failure;
        EXPECT_EQ(LoadDXNews(tmp.file(QLatin1String(c.cache)), now, news, &failure),
                  QLatin1String(c.given));
        // Ends the case before an empty optional is dereferenced.
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->stage, c.stage);
        EXPECT_FALSE(failure->text.isEmpty());
    }
    std::optional<NewsCacheFailure> none;
    LoadDXNews(tmp.file(QStringLiteral("dx.txt")), now, news, &none);
    EXPECT_FALSE(none);
}

TEST(SpotInfoPages, BulletinsActivityAndTheNewsCache)
{
    const QString news = QStringLiteral("K1AB is active||JA1ABC on 20m||more");
    EXPECT_EQ(BulletinFor(news, QStringLiteral("K1AB")).value(), QStringLiteral("K1AB is active"));
    EXPECT_EQ(BulletinFor(news, QStringLiteral("JA1ABC")).value(), QStringLiteral("JA1ABC on 20m"));
    // Letter case is ignored on one side only: a bulletin in mixed case is found, but the call
    // passed in must be in capitals.
    EXPECT_FALSE(BulletinFor(news, QStringLiteral("k1ab")));
    EXPECT_EQ(BulletinFor(QStringLiteral("a||Ja1abc on 20m"), QStringLiteral("JA1ABC")).value(),
              QStringLiteral("Ja1abc on 20m"));

    // The third part of a record is a time in seconds since 1970: 86400 is one full day, so the
    // label reads January 2nd, month first. Without records the label falls back to second 0.
    const auto records =
        ParseSpotActivity(QStringLiteral("<SPOT>20:CW:86400</SPOT><SPOT>40:USB:90000</SPOT>"));
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1][1], QStringLiteral("USB"));
    EXPECT_EQ(ActivityLabel(records), QStringLiteral("2 spots since 01/02/1970"));
    EXPECT_EQ(ActivityLabel({}), QStringLiteral("0 spots since 01/01/1970"));

    velorin::testing::TempFolder tmp;
    const QString cache = tmp.file(QStringLiteral("dx.txt"));
    // The clock is handed in, so the later load can pretend that two days have passed without
    // waiting.
    const QDateTime now = QDateTime::currentDateTime();
    int fetched = 0;
    auto fetch = [&fetched]() -> std::optional<QString> {
        ++fetched;
        return QStringLiteral("K1AB news");
    };
    EXPECT_EQ(LoadDXNews(cache, now, fetch), QStringLiteral("K1AB news"));
    EXPECT_EQ(LoadDXNews(cache, now, fetch), QStringLiteral("K1AB news"));
    // The second load came from the cache file, so the fetch ran only once.
    EXPECT_EQ(fetched, 1);
    // Two days on, the fetch fails: the old bulletins stay.
    auto failed = []() -> std::optional<QString> { return std::nullopt; };
    EXPECT_EQ(LoadDXNews(cache, now.addDays(2), failed), QStringLiteral("K1AB news"));
    // A failed fetch must not empty the cache either: the file still holds the old text.
    QFile f(cache);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("K1AB news"));
}

// A contact an import stored as "k1ab" on "20m" in "usb" is worked for a
// spot of K1AB on 20 m in LSB.
TEST(SpotInfoPages, WorkedWhateverTheLetterCaseStored)
{
    velorin::testing::TempFolder dir;
    const QString path = dir.file(QStringLiteral("Logbook.db"));
    {
        // The handle and the query live in this inner block so that both are gone before
        // removeDatabase; Qt warns about a connection that is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "worked");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE MainLog (id INTEGER PRIMARY KEY, call TEXT, band TEXT, "
                           "mode TEXT, time_start TEXT, qsl_sent TEXT, qsl_received TEXT)"));
        ASSERT_TRUE(q.exec("INSERT INTO MainLog (call, band, mode, time_start, qsl_sent, "
                           "qsl_received) VALUES ('k1ab', '20m', 'usb', '2024-03-05T10:00:00Z', "
                           "'Y', 'N')"));
    }
    QSqlDatabase::removeDatabase("worked");
    // Stored and asked values differ in case, and USB and LSB count as one mode. The closing
    // letters are the sent and the received mark, here Y and N.
    EXPECT_EQ(WorkedStatusText(path, QStringLiteral("K1AB"), QStringLiteral("20M"),
                               QStringLiteral("LSB"), LogMatch::Last),
              QStringLiteral("K1AB previously worked on this band and mode on 05 Mar 2024 QSL "
                             "S/R YN"));
    // The band must match too: the same call and mode on 40 m count as not worked.
    EXPECT_EQ(WorkedStatusText(path, QStringLiteral("K1AB"), QStringLiteral("40M"),
                               QStringLiteral("LSB"), LogMatch::Last),
              QStringLiteral("K1AB not worked on this band and mode"));
}
