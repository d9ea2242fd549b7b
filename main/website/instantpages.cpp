/*
 * Builds the lines of the instant web pages (personal, country, weather, maps, links and the
 * waiting page) from a call record and a PageFrame, and turns raw data answers into the texts
 * those pages show. A tabbed page starts with PageHead and closes with PageTail, and WritePageFile
 * then joins the lines, encodes them and stores the file. LocateFactbookFiles has to fill the
 * frame before PageHead runs, because PageHead picks the country link and the flag from it. The
 * record is passed by plain reference since PageHead, through LocationLine, may shorten its
 * CountryName, and code that runs later sees the shortened name.
 */
#include "main/website/instantpages.h"

#include "main/core/conversions.h"
#include "main/core/speechtext.h"
#include "main/core/textencoders.h"
#include "main/core/tracelog.h"
#include "main/website/safehtml.h"
#include "platform/filecase.h"

#include "platform/privatefile.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <cmath>

namespace velorin::website {

namespace {

const QString Q = QStringLiteral("\"");

// The path is escaped first and quoted afterwards, so a double quote inside it cannot end the
// attribute. Pass the raw path, because one that is already escaped would be escaped twice.
QString Target(const QString &path)
{
    return Q + PlainText(path) + Q;
}

// Leaves the HEAD element open so that PageHead can add its script and style; whoever calls this
// must close it.
QStringList HeadStart()
{
    return {
        QStringLiteral("<HTML>"),
        QStringLiteral("<HEAD>"),
        QStringLiteral(
            "<meta http-equiv=Content-Type content=\"text/html; charset=windows-1252\">"),
        QStringLiteral("<META NAME=\"GENERATOR\" Content=\"Quorvane Velorin 1#\">"),
        QStringLiteral("<TITLE>Velorin Instant Web Page</TITLE>"),
    };
}

// Decides whether PageHead gives the maps tab a clickable area. The picture of the tab row is the
// same either way.
bool ServiceOrMaps(const PageFrame &f)
{
    return f.localFactbookMaps || f.serviceActive();
}

} // namespace

// The name is joined as it stands and the result is not escaped; code that puts it into HTML
// passes it through Target or PlainText.
QString PageFrame::htmlFile(const QString &name) const
{
    return dataFolder + QStringLiteral("/html/") + name;
}

// Assigning a fresh WeatherValues resets every field, including ones added to the struct later.
// Only the observation time is carried across, so a caller who wants that gone too must clear it
// first, as ClearPageData does.
void ClearWeatherData(WeatherValues &w)
{
    const QString time = w.observationTime;
    w = WeatherValues{};
    w.observationTime = time;
}

// Works by keeping rather than by clearing: whatever is not copied into `kept` falls back to its
// default, so a new record field is wiped unless it is listed here. Call, which the page banner
// shows, is not on the list while Callsign is, so Call has to be filled again before the next page
// is built.
void ClearPageData(IwpCallData &d, WeatherValues &w)
{
    IwpCallData kept;
    kept.Callsign = d.Callsign;
    kept.Trustee = d.Trustee;
    kept.DXNews = d.DXNews;
    kept.Photo = d.Photo;
    kept.QSLManager = d.QSLManager;
    kept.SpotComments = d.SpotComments;
    kept.CallHasSlash = d.CallHasSlash;
    kept.ClipCount = d.ClipCount;
    kept.Activity = d.Activity;
    d = kept;
    // Has to come before ClearWeatherData, which would otherwise preserve the old time.
    w.observationTime.clear();
    ClearWeatherData(w);
}

// Turns &, <, > and the double quote into entities, which fits element text and double-quoted
// attributes. Use it once per value: "A&B" becomes "A&amp;B", and a second pass would show the
// entity itself on the page.
QString PlainText(const QString &text)
{
    return text.toHtmlEscaped();
}

// Joins city, county, state and country into the banner's second line and returns it already
// escaped. "Austin", "Travis", "TX" and "United States: South" give "Austin, Travis, TX, United
// States".
QString LocationLine(IwpCallData &d)
{
    // A call with a slash gets the country alone, in full even when it holds a colon, and the
    // record stays unchanged.
    if (d.CallHasSlash)
        return PlainText(d.CountryName);
    // The cut is written back into the record, so everything that reads CountryName after the page
    // head gets the part before the colon. It happens only when a state is known; without one the
    // full name stays.
    if (!d.State.isEmpty() && d.CountryName.contains(QLatin1Char(':')))
        d.CountryName = d.CountryName.section(QLatin1Char(':'), 0, 0);
    QString line;
    if (d.City.size() > 2)
        line += d.City + QStringLiteral(", ");
    if (d.County.size() > 2)
        line += d.County + QStringLiteral(", ");
    // A state counts from two characters on, so that "TX" passes, while city, county and country
    // need at least three. The comma is added only if a country follows.
    if (d.State.size() > 1) {
        line += d.State;
        if (d.CountryName.size() > 2)
            line += QStringLiteral(", ");
    }
    if (d.CountryName.size() > 2)
        line += d.CountryName;
    return PlainText(line);
}

void LocateFactbookFiles(PageFrame &f, const QString &abbreviation)
{
    // Both results are emptied before any check, so an early return or a missing file cannot leave
    // the previous entity's page or flag in the frame.
    f.localCountryPage.clear();
    f.localFlag.clear();
    // An abbreviation ("DL", "VP8/O") names a file of the folder, never a
    // way out of it.
    if (abbreviation.isEmpty() || abbreviation.startsWith(QLatin1Char('/')) ||
        abbreviation.contains(QLatin1String("..")) || f.programFolder.isEmpty())
        return;
    const QString folder = f.programFolder + QStringLiteral("/CIA Factbook/");
    const QString page = platform::FindPathAnyCase(folder + QStringLiteral("geos/") + abbreviation +
                                                   QStringLiteral(".html"));
    // Stored only when a regular file is there. PageHead therefore just tests the field for being
    // empty and does not look at the disk again.
    if (QFileInfo(page).isFile())
        f.localCountryPage = page;
    const QString flag = platform::FindPathAnyCase(folder + QStringLiteral("Flags/") +
                                                   abbreviation + QStringLiteral("-flag.jpg"));
    if (QFileInfo(flag).isFile())
        f.localFlag = flag;
}

// Produces everything from the opening tag to the tab row: title, style, banner with call and
// location, flag, and the image map behind the tabs. BODY is left open for the page's own content,
// and the caller adds PageTail.
QStringList PageHead(PageKind kind, IwpCallData &d, const PageFrame &f)
{
    const QString personal = Target(f.htmlFile(QStringLiteral("iPersonal.htm")));
    const QString weather = Target(f.htmlFile(QStringLiteral("iWeather.htm")));
    const QString maps = Target(f.htmlFile(QStringLiteral("iMaps.htm")));
    const QString links = Target(f.htmlFile(QStringLiteral("iLink.htm")));
    QString country;
    // Escaped here once for the addresses below; the tests on the abbreviation use the raw field
    // instead.
    const QString abbreviation = PlainText(d.CountryAbbreviation);
    // The country tab has three targets, tried in order: the online factbook while the service is
    // active, then the local factbook page, then iCountry.htm. The local page needs a non-empty
    // abbreviation without a hyphen, the local maps option and a file found by
    // LocateFactbookFiles.
    if (f.serviceActive())
        country = Q + QStringLiteral("https://") + f.factbookHost +
                  QStringLiteral("/library/publications/the-world-factbook/geos/") + abbreviation +
                  QStringLiteral(".html") + Q;
    else if (!d.CountryAbbreviation.isEmpty() &&
             !d.CountryAbbreviation.contains(QLatin1Char('-')) && f.localFactbookMaps &&
             !f.localCountryPage.isEmpty())
        country = Target(f.localCountryPage);
    else // also where the local factbook has no page: the tab still leads somewhere
        country = Target(f.htmlFile(QStringLiteral("iCountry.htm")));

    QStringList l = HeadStart();
    // Stretches the spots frame to the height of the data table less 20 pixels, so a table 400
    // high gives a frame of 380. The ids table1 and the_iframe are set in PersonalPage and must be
    // renamed in both places together.
    if (kind == PersonalKind && f.serviceActive())
        l << QStringLiteral("<script type='text/javascript'>")
          << QStringLiteral("window.onload = function() {")
          << QStringLiteral("var the_height = document.getElementById('table1').clientHeight - 20;")
          << QStringLiteral("document.getElementById('the_iframe').style.height = the_height+'px';")
          << QStringLiteral("}") << QStringLiteral("</script>");
    l << QStringLiteral("<STYLE TYPE='text/css'>") << QStringLiteral("<!--")
      << QStringLiteral("TD{font-family: Arial; font-size: 10pt;}") << QStringLiteral("--->")
      << QStringLiteral("</STYLE>") << QStringLiteral("</HEAD>")
      << QStringLiteral("<BODY bgcolor=\"#EBEAE0\">")
      << QStringLiteral("<table border=0 cellspacing=0 cellpadding=5 bgcolor=\"#d9d9d9\" "
                        "width=\"590\" background=\"./images/stzw.gif\">")
      << QStringLiteral("<tr>") << QStringLiteral("<td height=90 width=590 VALIGN=top>")
      << QStringLiteral("<b><font size=+6 face=\"Arial\" color=\"#006699\">") + PlainText(d.Call) +
             QStringLiteral("</font></b>")
      << QStringLiteral("<br>") << QStringLiteral("<font size=+1 face=\"Arial\" color=\"#000000\">")
      << LocationLine(d) << QStringLiteral("</font></td>");
    // Without the service the flag comes from the local factbook, and only
    // when it is there: no broken picture beside the banner.
    QString flag;
    // The online address is built without checking that the entity has a flag. The local one needs
    // the entity's small flag, the maps option and a file found earlier; it becomes a fully
    // encoded file address, in which the blank of "CIA Factbook" turns into %20.
    if (f.serviceActive())
        flag = QStringLiteral("https://") + f.serviceHost + QStringLiteral("/flags/") +
               abbreviation + QStringLiteral("-flag.gif");
    else if (f.country.flagSmall && f.localFactbookMaps && !f.localFlag.isEmpty())
        flag = PlainText(QUrl::fromLocalFile(f.localFlag).toString(QUrl::FullyEncoded));
    // The flag is a second cell of the banner row, which is closed below in either case, so
    // leaving it out keeps the table whole.
    if (!flag.isEmpty())
        l << QStringLiteral("<td VALIGN=bottom>")
          << QStringLiteral("<h1><img width=108 height=57 src=") + Q + flag + Q +
                 QStringLiteral("></h1>")
          << QStringLiteral("</td>");
    // The map must keep the name FPMap0, which the tab picture below refers to. The coordinates
    // are pixels of that 590 by 40 picture, so a new picture needs new rectangles.
    l << QStringLiteral("</tr></table>")
      << QStringLiteral("<font size=4 face=\"Arial\"><map name=\"FPMap0\">")
      << QStringLiteral("<area href=") + personal +
             QStringLiteral(" shape = \"rect\" coords = \" 4, 11, 57, 34 \" > ")
      << QStringLiteral("<area href=") + country +
             QStringLiteral(" shape=\"rect\" coords=\"130, 9, 182, 33\">")
      << QStringLiteral("<area href=") + weather +
             QStringLiteral(" shape=\"rect\" coords=\"68, 9, 121, 32\">");
    if (ServiceOrMaps(f))
        l << QStringLiteral("<area href=") + maps +
                 QStringLiteral(" shape=\"rect\" coords=\"194, 10, 244, 32\">");
    l << QStringLiteral("<area href=") + links +
             QStringLiteral(" shape=\"rect\" coords=\"252, 9, 307, 31\"></map>");
    // The picture's number is the kind's value plus one, which ties the order of PageKind to the
    // numbering of the nav files. A kind outside the range gets no tab picture.
    if (kind >= PersonalKind && kind <= LinksKind)
        l << QStringLiteral("<img border=0 src=\"Images/nav%1.gif\" usemap=\"#FPMap0\" "
                            "width=\"590\" height=\"40\"></font>")
                 .arg(int(kind) + 1);
    return l;
}

QStringList PageTail()
{
    return {QStringLiteral("</BODY>"), QStringLiteral("</HTML>")};
}

// Takes no record and no frame, so it can be shown before any data of the call has arrived. For
// the same reason it writes its own banner instead of calling PageHead.
QStringList IntroPage()
{
    QStringList l = HeadStart();
    l << QStringList{
        QStringLiteral("</HEAD>"),
        QStringLiteral("<BODY bgcolor=\"#EBEAE0\">"),
        QStringLiteral("<table border=0 cellspacing=0 cellpadding=5 bgcolor=\"#d9d9d9\" "
                       "width=\"590\" background=\"./images/stzw.gif\">"),
        QStringLiteral("<tr>"),
        QStringLiteral("<td height=90 width=590 VALIGN=top>"),
        QStringLiteral("<b><font size=+6 face=\"Arial\" color=\"#006699\">Velorin</font></b>"),
        QStringLiteral("<br>"),
        QStringLiteral("<font size=+2 face=\"Arial\" color=\"#000000\">"),
        QStringLiteral("</font></td>"),
        QStringLiteral("</tr></table>"),
        QStringLiteral("<img border=0 src=\"Images/nav2.gif\" usemap=\"#FPMap0\" width=\"590\" "
                       "height=\"40\"></font>"),
        QStringLiteral("<center><font size=4 face=\"Arial\">Building Velorin Instant Web "
                       "Page...</font></center>"),
    };
    return l + PageTail();
}

// ---- personal page ----

namespace {

// Column widths of the personal page in pixels, kept as text because they go straight into the
// HTML: w1 is the label column, w2 the value column, w3 the whole table and n the value column of
// the DX news table.
struct Widths
{
    QString w1, w2, w3, n;
    bool centred;
};

// Both sets are made to add up. In the narrow one 150 + 450 fills the 600 of the news table, and
// 150 + 250 leaves 200 beside the data for the 150 wide spots frame. In the other one 194 + 400
// makes 594. Change the numbers of a set together.
Widths WidthSet(const PageFrame &f, const PersonalInputs &in)
{
    if (f.serviceActive() && in.sendoraSpotEnable)
        return {QStringLiteral("150"), QStringLiteral("250"), QStringLiteral("600"),
                QStringLiteral("450"), false};
    return {QStringLiteral("194"), QStringLiteral("386"), QStringLiteral("594"),
            QStringLiteral("400"), true};
}

// Percent encoding also covers the slash, so "VP8/ABC" becomes "VP8%2FABC" and stays one part of
// the path. The encoded text is pure ASCII, so reading it as Latin-1 loses nothing.
QString CallbookPage(const PersonalInputs &in, const QString &value)
{
    return QStringLiteral("http://") + in.qrzHost + QStringLiteral("/db/") +
           QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// A test of shape only, with both limits included: it separates something that can be looked up as
// a call ("W1AW") from a remark such as "via bureau". Values that fail are shown as text without a
// link.
bool ShortCallWithoutBlank(const QString &s, int min, int max)
{
    return s.size() >= min && s.size() <= max && !s.contains(QLatin1Char(' '));
}

// Escapes the target itself, so pass it raw. The picture and the tip go in unescaped and must be
// fixed texts.
QString IconLine(const QString &target, const QString &picture, const QString &tip)
{
    return QStringLiteral("<a href=") + Target(target) + QStringLiteral("><img src=") + Q +
           picture + Q + QStringLiteral(" alt = ") + Q + tip + Q + QStringLiteral("; border = ") +
           Q + QStringLiteral("0") + Q + QStringLiteral("></a>");
}

// Prepares an address for the speech output: characters are spoken one by one, but the three
// common endings as words. A tail of ". c o m" becomes ". com" and then "dot com".
QString SpelledEmail(const QString &address)
{
    QString s = EachCharacterSpaced(address);
    s.replace(QStringLiteral(". c o m"), QStringLiteral(". com"));
    s.replace(QStringLiteral(". o r g"), QStringLiteral(". org"));
    s.replace(QStringLiteral(". n e t"), QStringLiteral(". net"));
    // Must follow the three replacements above, which look for the dot itself.
    s.replace(QLatin1Char('.'), QStringLiteral("dot"));
    return s;
}

// Gives 0 for anything that is not a finite number, so the callers' "greater than zero" test
// covers missing and unreadable values alike.
double Number(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // "inf" and "nan" read as numbers here, but are no decimal numbers.
    return ok && std::isfinite(v) ? v : 0.0;
}

} // namespace

// Gives an empty text when the call box no longer holds the call of the contact, or when the band
// is "unk" in any letter case. Otherwise band "20M" and mode "CW" begin the line with "Thanks for
// the 20M CW QSO on".
QString ThanksLine(const QString &call, const QString &callBox, const QString &band,
                   const QString &mode, const QString &date, const QString &time)
{
    if (callBox != call || band.toLower() == QLatin1String("unk"))
        return {};
    return QStringLiteral("Thanks for the ") + band + QLatin1Char(' ') + mode +
           QStringLiteral(" QSO on ") + date + QStringLiteral(" at ") + time +
           QStringLiteral(" UTC.  ");
}

// Writes the page and gathers the sentences to be spoken in the same pass, so both follow the same
// order and the same conditions. `spoken` may be null; otherwise sentences are appended and
// nothing already in the list is removed. Without in.header the result starts at the rule above
// the table, with no HTML head and no banner.
QStringList PersonalPage(IwpCallData &d, const PageFrame &f, const PersonalInputs &in,
                         QStringList *spoken)
{
    QStringList l;
    // Takes the raw field text, not the escaped one, because entities such as &amp; have no place
    // in speech.
    const auto say = [spoken](const QString &text) {
        if (spoken)
            spoken->append(text);
    };
    const Widths w = WidthSet(f, in);
    // From here on `photo` and `home` being empty means either that the record has none or that
    // SafeWebUrl refused it. Links test these two, never the raw fields.
    const QString call = PlainText(d.Call);
    // The callbook's picture and home page are links only as web addresses.
    const QString photo = SafeWebUrl(d.Photo);
    const QString home = SafeWebUrl(d.URL);
    // Builds a mail link either around the envelope picture or around the address itself. The
    // quoted href opens in the first piece and ends only in the closing piece, so the pieces must
    // stay in this order and everything between them is attribute text.
    const auto mailLink = [&](bool icon) {
        QStringList m;
        m << (icon ? QStringLiteral("     <a href=") : QStringLiteral("<a href=")) + Q +
                 QStringLiteral("mailto:") + PlainText(d.EmailAddress) +
                 QStringLiteral("?subject=Tnx for QSO&amp;body=");
        // Lands inside the quoted href as part of the mail body, so it has to be escaped like any
        // attribute value.
        if (in.thanks)
            m << PlainText(*in.thanks);
        QString closing = QStringLiteral("This e-mail was prepared with Velorin (") +
                          in.productAddress + QStringLiteral(")") + Q + QStringLiteral(">");
        if (icon)
            closing += QStringLiteral("<img src=") + Q + QStringLiteral("./Images/mail.gif ") + Q +
                       QStringLiteral(" alt = ") + Q + QStringLiteral("Click to send e-mail") + Q +
                       QStringLiteral("; border = ") + Q + QStringLiteral("0") + Q +
                       QStringLiteral("></a>");
        else
            closing += PlainText(d.EmailAddress) + QStringLiteral("</a>");
        m << closing;
        return m;
    };

    if (in.header) {
        l << PageHead(PersonalKind, d, f);
        l << QStringLiteral("<br>") << QStringLiteral("<center>");
        // A trustee alone is enough for the club wording, even when the licence class says
        // something else.
        if (d.LicenseClass == QLatin1String("Club Station") || !d.Trustee.isEmpty())
            l << QStringLiteral("<font size=4 face=\"Arial\">Detailed Information about club "
                                "station ") +
                     call + QStringLiteral("</font><br>");
        else
            l << QStringLiteral("<font size=4 face=\"Arial\">Personal Information for ") +
                     (d.FirstName.isEmpty() ? QString()
                                            : PlainText(d.FirstName) + QStringLiteral(", ")) +
                     call + QStringLiteral("</font><br>");
        if (d.ClipCount > 0)
            l << IconLine(QStringLiteral("https://") + f.serviceHost +
                              QStringLiteral("/programs/vlresultsplayer.php?callsigns=") +
                              QString::fromLatin1(QUrl::toPercentEncoding(d.Call)),
                          QStringLiteral("./images/audiofile.gif "),
                          QStringLiteral("Click to play audio"));
        if (!home.isEmpty())
            l << IconLine(home, QStringLiteral("./images/home.gif "),
                          QStringLiteral("Click to home page"));
        if (!d.EmailAddress.isEmpty())
            l << mailLink(true);
        if (!photo.isEmpty() && in.showBio)
            l << QStringLiteral("<a href='") + photo + QStringLiteral("'><img src=") + Q +
                     QStringLiteral("./images/photo.gif ") + Q + QStringLiteral(" alt = ") + Q +
                     QStringLiteral("Click to view photo") + Q + QStringLiteral("; border = ") + Q +
                     QStringLiteral("0") + Q + QStringLiteral("></a>");
        // A biography that consists only of the word "bio" gets no icon. The link leads to the
        // callbook page of Callsign, not to the text held in the record.
        if (!d.Biography.isEmpty() && in.showBio && d.Biography != QLatin1String("bio"))
            l << IconLine(CallbookPage(in, d.Callsign), QStringLiteral("./images/book.gif "),
                          QStringLiteral("Click to view biography"));
        if (ShortCallWithoutBlank(d.QSLManager, 4, 7))
            l << IconLine(CallbookPage(in, d.QSLManager), QStringLiteral("./images/qsl.gif "),
                          QStringLiteral("Click to view QSL manager details"));
        l << QStringLiteral("</center>");
    }
    l << QStringLiteral("<hr>");
    if (w.centred)
        l << QStringLiteral("<center>");
    l << QStringLiteral("<table id='table1' bgcolor='#DFECF9' border='0' width=") + w.w3 +
             QStringLiteral(" cellspacing='1' cellpadding='1'>");

    // First row.
    l << QStringLiteral("<tr>")
      << QStringLiteral("<td width=") + w.w1 + QStringLiteral(" align='right'><b>");
    // This row is written even without a name, with blanks in its cells, because the spots frame
    // hangs on it as a third cell.
    l << (d.FullName.isEmpty() ? QStringLiteral("&nbsp;") : QStringLiteral("<b>Full Name:</b>"));
    l << QStringLiteral("</b></td>") << QStringLiteral("<td width=") + w.w2 + QStringLiteral(">");
    l << (d.FullName.isEmpty() ? QStringLiteral("&nbsp;") : PlainText(d.FullName));
    l << QStringLiteral("</td>");
    // The rowspan of 500 is simply more than the table can have, so the frame's cell runs beside
    // all rows however many follow. The frame loads iSpotComments.htm, a file of its own, so spot
    // comments that arrive late do not require this page to be rebuilt.
    if (f.serviceActive())
        l << QStringLiteral("<td valign='top' id='the_td' rowspan='500'><center><b>Recent "
                            "Spots</b><iframe id='the_iframe'  marginheight='0' frameborder='1' "
                            "align='top' width = '150' src='") +
                 PlainText(f.htmlFile(QStringLiteral("iSpotComments.htm"))) +
                 QStringLiteral("'></iframe></center></td>");
    l << QStringLiteral("</tr>");
    if (!d.FullName.isEmpty())
        say(QStringLiteral("name: ") + d.FullName);

    // Cell styles A..G: the label and value cell lines.
    const auto style = [&w](char s) -> std::pair<QString, QString> {
        // Already closes the tag and opens the bold text, so any further attribute has to be
        // placed before it, as style G does with valign.
        const QString right =
            QStringLiteral(" align=") + Q + QStringLiteral("right") + Q + QStringLiteral("><b>");
        switch (s) {
        case 'B':
            return {QStringLiteral("<td width=") + w.w1 + right,
                    QStringLiteral("<td width=") + w.w2 + QStringLiteral(">")};
        case 'C':
            return {QStringLiteral("<td   valign='top' width=") + w.w1 + right,
                    QStringLiteral("<td   valign='top' width=") + w.w2 + QStringLiteral(">")};
        case 'D':
            return {QStringLiteral("<td  valign='top' width=") + w.w1 + right,
                    QStringLiteral("<td  valign='top' width=") + w.w2 + QStringLiteral(">")};
        case 'E':
            return {QStringLiteral("<td  valign='top' width=") + w.w1 + right,
                    QStringLiteral("<td   valign='top' width=") + w.w2 + QStringLiteral(">")};
        case 'F':
            return {QStringLiteral("<td  valign='top'  width=") + w.w1 +
                        QStringLiteral(" align='right'><b>"),
                    QStringLiteral("<td   valign='top' width=") + w.w2 + QStringLiteral(">")};
        case 'G':
            return {QStringLiteral("<td width=") + w.w1 + QStringLiteral(" valign=") + Q +
                        QStringLiteral("top") + Q + right,
                    QStringLiteral("<td width=") + w.w2 + QStringLiteral(">")};
        // Style A has no case of its own and is served here, as is any letter not listed.
        default:
            return {QStringLiteral("<td width=") + w.w1 + QStringLiteral(" align='right'><b>"),
                    QStringLiteral("<td width=") + w.w2 + QStringLiteral(">")};
        }
    };
    // Adds one complete table row; the colon after the label is supplied here. The values are
    // inserted as finished HTML, one line each, so the caller must escape plain text first.
    const auto row = [&](const char *label, char s, const QStringList &values) {
        const auto [labelCell, valueCell] = style(s);
        l << QStringLiteral("<tr>") << labelCell
          << QStringLiteral("<b>") + QLatin1String(label) + QStringLiteral(":</b>")
          << QStringLiteral("</b></td>") << valueCell << values << QStringLiteral("</td>")
          << QStringLiteral("</tr>");
    };

    if (!d.Trustee.isEmpty())
        row("Trustee", 'B',
            {ShortCallWithoutBlank(d.Trustee, 3, 7)
                 ? QStringLiteral("<a href=") + Target(CallbookPage(in, d.Trustee)) +
                       QStringLiteral(">") + PlainText(d.Trustee) + QStringLiteral("</a>")
                 : PlainText(d.Trustee)});
    if (!d.QTH.isEmpty()) {
        row("Address", 'C', {PlainText(d.QTH)});
        // Only the spoken copy is changed. Each pattern needs a blank before and a comma after, so
        // "12 Oak St, St Louis" is read as "12 Oak street, St Louis" and the city keeps its name.
        QString spokenAddress = d.QTH;
        spokenAddress.replace(QStringLiteral(" Rd,"), QStringLiteral(" road,"));
        spokenAddress.replace(QStringLiteral(" Ave,"), QStringLiteral(" avenue,"));
        spokenAddress.replace(QStringLiteral(" St,"), QStringLiteral(" street,"));
        say(QStringLiteral("address: ") + spokenAddress);
    }
    if (!d.County.isEmpty()) {
        row("County", 'B', {PlainText(d.County)});
        say(QStringLiteral("county: ") + d.County);
    }
    // Both have to be above zero, so an empty field, a text that is no number and a plain 0 each
    // leave the row and the sentence out.
    if (Number(d.Distance) > 0 && Number(d.Bearing) > 0) {
        // in.km only chooses the word for the unit. Nothing is converted here, so the record's
        // distance must already be in that unit.
        row("Relative location", 'B',
            {PlainText(d.Distance) + QLatin1Char(' '),
             in.km ? QStringLiteral("KM") : QStringLiteral("miles"),
             QStringLiteral(" at ") + PlainText(d.Bearing) + QStringLiteral(" degrees")});
        say(QStringLiteral("distance: ") + d.Distance +
            (in.km ? QStringLiteral(" Kilometers ") : QStringLiteral(" miles ")) +
            QStringLiteral(" at ") + d.Bearing + QStringLiteral(" degrees"));
    }
    if (!d.GridSquare.isEmpty()) {
        row("Grid square", 'D', {PlainText(d.GridSquare)});
        say(QStringLiteral("grid square: ") + EachCharacterSpaced(d.GridSquare));
    }
    if (!d.IOTA.isEmpty()) {
        row("IOTA", 'D', {PlainText(d.IOTA)});
        say(QStringLiteral("IOTA: ") + EachCharacterSpaced(d.IOTA));
    }
    if (!d.BirthDate.isEmpty()) {
        row("Birthdate", 'B', {PlainText(d.BirthDate)});
        say(QStringLiteral("birth date: ") + d.BirthDate);
    }
    if (!d.DateFirstIssue.isEmpty()) {
        row("Date License First Issued", 'B', {PlainText(d.DateFirstIssue)});
        say(QStringLiteral("date license first issued: ") + d.DateFirstIssue);
    }
    if (!d.ExpirationDate.isEmpty())
        row("Expiration Date", 'B', {PlainText(d.ExpirationDate)});
    if (!d.LicenseClass.isEmpty()) {
        row("License Class", 'B', {PlainText(d.LicenseClass)});
        say(QStringLiteral("license class: ") + d.LicenseClass);
    }
    if (!d.PreviousCall.isEmpty()) {
        row("Previous Call", 'B', {PlainText(d.PreviousCall)});
        QString s;
        // The speller is optional; without one each character is spoken as it is, so "W1A" becomes
        // "W 1 A " with a blank after every character.
        for (const QChar c : d.PreviousCall)
            s += (in.spell ? in.spell(QString(c)) : QString(c)) + QLatin1Char(' ');
        say(QStringLiteral("previous call: ") + s);
    }
    if (!d.PreviousClass.isEmpty())
        row("Previous Class", 'B', {PlainText(d.PreviousClass)});
    if (!d.EmailAddress.isEmpty()) {
        row("E-mail Address", 'B', mailLink(false));
        say(QStringLiteral("e mail address: ") + SpelledEmail(d.EmailAddress));
    }
    // The address is shown and spoken even when SafeWebUrl refused it; then it is plain text
    // instead of a link.
    if (!d.URL.isEmpty()) {
        row("Home Page", 'B',
            {home.isEmpty() ? PlainText(d.URL)
                            : QStringLiteral("<a href=") + Target(home) + QStringLiteral(">") +
                                  PlainText(d.URL) + QStringLiteral("</a>")});
        say(QStringLiteral("URL: ") + d.URL);
    }
    if (!d.QSLManager.isEmpty())
        row("QSL Manager", 'B',
            {ShortCallWithoutBlank(d.QSLManager, 4, 7)
                 ? QStringLiteral("<a href=") + Target(CallbookPage(in, d.QSLManager)) +
                       QStringLiteral(">") + PlainText(d.QSLManager) + QStringLiteral("   </a>")
                 : PlainText(d.QSLManager)});
    // The one record field that goes into the page as HTML instead of being escaped. SafeHtml must
    // come after the removal of the video hosts, because cutting text out can join what stood on
    // either side into new markup.
    if (!d.Biography.isEmpty() && in.showBio) {
        QString bio = d.Biography;
        for (const QString &host : in.videoHosts)
            if (!host.isEmpty())
                bio.remove(host);
        row("Biography", 'G', {SafeHtml(bio)});
    }
    if (!photo.isEmpty() && in.showBio)
        row("Photo", 'B',
            {QStringLiteral("<a href=") + Target(photo) + QStringLiteral(">") +
             PlainText(d.Callsign) + QStringLiteral(" Photo  </a>")});
    if (!d.Activity.isEmpty())
        row("Operating", 'C', {PlainText(d.Activity)});
    if (!d.DataSource.isEmpty())
        row("Data Source", 'E', {PlainText(d.DataSource)});
    if (!d.DataStatus.isEmpty())
        row("Data Status", 'F', {PlainText(d.DataStatus)});
    // Tests whether notes are present, not whether they hold text, so empty notes still give a
    // row.
    if (in.notes)
        row("Notes", 'B', {PlainText(*in.notes)});
    l << QStringLiteral("</table>");

    // News needs the live service, whereas the second condition brings up the table by itself,
    // with an empty cell if there is no news. It is a separate table because its value column has
    // a width of its own.
    if ((!d.DXNews.isEmpty() && f.liveActive) || f.orlimbActive)
        l << QStringLiteral("<table bgcolor='#DFECF9' border='0' width=") + w.w3 +
                 QStringLiteral(" cellspacing='1' cellpadding='1'>")
          << QStringLiteral("<tr>")
          << QStringLiteral("<td  height=5 width=") + w.w1 + QStringLiteral(" >&nbsp;</td>")
          << QStringLiteral("<td  width=") + w.n + QStringLiteral(" >&nbsp;</td>")
          << QStringLiteral("</tr>") << QStringLiteral("<tr>")
          << QStringLiteral("<td valign='top' width=") + w.w1 + QStringLiteral(" align='right'>")
          << QStringLiteral("<b>DX News:</b>") << QStringLiteral("</td>")
          << QStringLiteral("<td  width=") + w.n + QStringLiteral(" >") << PlainText(d.DXNews)
          << QStringLiteral("</td>") << QStringLiteral("</tr>") << QStringLiteral("</table>");
    // The call and both coordinates are percent encoded, so an ampersand or a quote in them can
    // neither start another parameter nor end the attribute.
    if (in.showGoogleMap) {
        l << QStringLiteral("<table width = ") + w.w3 + QStringLiteral(" bgcolor='#DFECF9'>")
          << QStringLiteral("<tr><td>") << QStringLiteral("<center>")
          << QStringLiteral("<iframe scrolling='no' ")
          << QStringLiteral("src = 'https://") + f.serviceHost +
                 QStringLiteral("/programs/map.php?call=") +
                 QString::fromLatin1(QUrl::toPercentEncoding(d.Call)) +
                 QStringLiteral("&latitude=") +
                 QString::fromLatin1(QUrl::toPercentEncoding(in.latitude)) +
                 QStringLiteral("&longitude=") +
                 QString::fromLatin1(QUrl::toPercentEncoding(in.longitude)) + QStringLiteral("'")
          << QStringLiteral("height = '300' width='325'></iframe>") << QStringLiteral("</center>")
          << QStringLiteral("</tr></td>") << QStringLiteral("</table>");
    }
    // The picture itself, below the tables and under the anchor name p1; the icon and the table
    // row above only link to it.
    if (!photo.isEmpty() && in.showBio)
        l << QStringLiteral("<table width = ") + w.w3 + QStringLiteral(" bgcolor='#DFECF9'>")
          << QStringLiteral("<tr><td>")
          << QStringLiteral("<center><a name='p1'><img src=") + Target(photo) +
                 QStringLiteral("></a></center></tr></td>")
          << QStringLiteral("</table>");
    if (w.centred)
        l << QStringLiteral("</center>");
    return l + PageTail();
}

// ---- links, country, maps ----

QStringList LinksPage(IwpCallData &d, const PageFrame &f, const QString &homeAddress)
{
    const QString table =
        QStringLiteral("<table border=\"0\" width=\"594\" cellspacing=\"1\" cellpadding=\"1\">");
    const QString centred = QStringLiteral("<td width=\"250\" align=\"center\">");
    const QString plain = QStringLiteral("<td width=\"250\">");
    const QString tall = QStringLiteral("<td height=\"100\" width=\"250\" align=\"center\">");
    // The address is written without quotes around it, so it must not contain a blank. `ending`
    // has to close the anchor and the paragraph opened here; the first link uses that to put a
    // caption after its picture.
    const auto link = [](const QString &address, const char *file, int w, int h,
                         const QString &ending) {
        return QStringLiteral("<p><a href=") + PlainText(address) + QStringLiteral(">") +
               QStringLiteral("<img border=\"0\" src=\"%1\" width=\"%2\" height=\"%3\">")
                   .arg(QLatin1String(file))
                   .arg(w)
                   .arg(h) +
               ending;
    };
    const QString end = QStringLiteral("</a></p>");
    QStringList l = PageHead(LinksKind, d, f);
    l << QStringLiteral("<center>") << table << QStringLiteral("<tr>") << centred
      << link(homeAddress, "velorin.gif", 77, 60,
              QStringLiteral("</a><font face=\"Arial\">Velorin Home</font></p>"))
      << QStringLiteral("</td>") << plain
      << link(QStringLiteral("http://www.arrl.org"), "arrl.gif", 64, 131, end)
      << QStringLiteral("</td>") << QStringLiteral("</tr>");
    l << QStringLiteral("<center>") << table << QStringLiteral("<tr>") << centred
      << link(QStringLiteral("http://www.qrz.com"), "qrz.gif", 240, 60, end)
      << QStringLiteral("</td>") << plain
      << link(QStringLiteral("http://www.contestcalendar.com"), "contesting_logo.gif", 155, 65, end)
      << QStringLiteral("</td>") << QStringLiteral("</tr>");
    l << QStringLiteral("<center>") << table << QStringLiteral("<tr>") << tall
      << link(QStringLiteral("http://www.eqsl.cc/qslcard/index.cfm"), "eqsl.gif", 324, 41, end)
      << QStringLiteral("</td>") << plain << QStringLiteral("</td>") << QStringLiteral("</tr>");
    return l + PageTail();
}

// Shown for an entity without factbook data. The tab row still comes from PageHead, so the reader
// can move on to the other pages.
QStringList CountryPage(IwpCallData &d, const PageFrame &f)
{
    // A paragraph of its own, under the tab row rather than beside it.
    return PageHead(CountryKind, d, f)
           << QStringLiteral("<p><font face=\"Arial\">No information is available for this "
                             "entity in the CIA Worldfacts database.</font></p>")
           << PageTail();
}

// Compares the whole text, letter for letter, so "Southeast Asia" is not caught by "Asia" and the
// order of the table does not matter. A region that is not listed gives an empty text.
QString RegionMapFile(const QString &mapReference)
{
    static const std::pair<const char *, const char *> regions[] = {
        {"Arctic Region", "Arctic.pdf"},
        {"Central America and the Caribbean", "Central_America.pdf"},
        {"South America", "South_America.pdf"},
        {"North America", "North_America.pdf"},
        {"Commonwealth of Independent States", "Commonwealth_of_Independent_States.pdf"},
        {"Southeast Asia", "Southeast_Asia.pdf"},
        {"World", "World.pdf"},
        {"Oceania", "Oceania.pdf"},
        {"Europe", "Europe.pdf"},
        {"Middle East", "Middle_East.pdf"},
        {"Asia", "Asia.pdf"},
        {"Africa", "Africa.pdf"},
        {"Bosnia and Herzegovina, Europe", "Kosovo.pdf"},
        {"Antarctic Region", "Antarctic.pdf"},
    };
    for (const auto &[name, file] : regions)
        if (mapReference == QLatin1String(name))
            return QLatin1String(file);
    return {};
}

QStringList MapsPage(IwpCallData &d, const PageFrame &f)
{
    // The local map and the large flag are offered only if the entity has them and the service is
    // active, so the first table holds three to five tiles.
    const bool map = f.country.map && f.serviceActive();
    const bool flag = f.country.flagLarge && f.serviceActive();
    // An entity without an abbreviation falls back to "us". Escaped here, because the tile lines
    // insert the path as it is.
    const QString abbreviation =
        d.CountryAbbreviation.isEmpty() ? QStringLiteral("us") : PlainText(d.CountryAbbreviation);
    struct Tile
    {
        QString path, picture, caption;
    };
    QList<Tile> tiles;
    if (map)
        tiles.append(
            {QStringLiteral("/live/maps/country/") + abbreviation + QStringLiteral("-map.gif"),
             QStringLiteral("./Images/country.gif"), QStringLiteral("Local Map")});
    if (flag)
        tiles.append({QStringLiteral("/live/flags/") + abbreviation + QStringLiteral("-lgflag.gif"),
                      QStringLiteral("./Images/flag.gif"), QStringLiteral("Large Flag")});
    tiles.append({QStringLiteral("/live/maps/") + RegionMapFile(f.country.mapReference),
                  QStringLiteral("./Images/world.gif"), QStringLiteral("Large Map")});
    tiles.append({QStringLiteral("/live/maps/Political_Map_of_the_World.pdf"),
                  QStringLiteral("./Images/political.gif"), QStringLiteral("World Political")});
    tiles.append({QStringLiteral("/live/maps/Standard_Time_Zones_of_the_World.pdf"),
                  QStringLiteral("./Images/time.gif"), QStringLiteral("Time Zones")});
    // Kept out of the list because five tiles of 20 percent already fill a row; it gets a table of
    // its own below.
    const Tile prefixes{QStringLiteral("/live/maps/Amateur_Prefixes.pdf"),
                        QStringLiteral("./Images/prefix.gif"), QStringLiteral("Amateur Prefixes")};
    const auto tileLine = [&f](const Tile &t) {
        return QStringLiteral("<td width=\"20%\" align=\"center\"><a href=\"http://") + f.mapsHost +
               t.path + QStringLiteral("\"><img border=\"0\" src=\"") + t.picture +
               QStringLiteral("\" width=\"53\" height=\"59\"></a></td>");
    };
    const auto captionLine = [](const Tile &t) {
        return QStringLiteral("<td width=\"20%\" align=\"center\">") + t.caption +
               QStringLiteral("</td>");
    };
    const QString table = QStringLiteral("<table border=\"0\" width=\"100%\">");
    QStringList l = PageHead(MapsKind, d, f);
    l << table << QStringLiteral("<tr>");
    // Pictures and captions are two table rows written from the same list, which keeps each
    // caption under its picture. A tile added to the list therefore appears in both.
    for (const Tile &t : tiles)
        l << tileLine(t);
    l << QStringLiteral("</tr>") << QStringLiteral("<tr>");
    for (const Tile &t : tiles)
        l << captionLine(t);
    l << QStringLiteral("</tr>") << QStringLiteral("</table>");
    l << table << QStringLiteral("<tr>") << tileLine(prefixes) << QStringLiteral("</tr>")
      << QStringLiteral("<tr>") << captionLine(prefixes) << QStringLiteral("</tr>")
      << QStringLiteral("</table>");
    return l + PageTail();
}

// ---- weather ----

namespace {

// Ends the list of reasons and closes the ul element, which the caller must have opened. Sunrise
// and sunset come from the call record and not from the weather answer, so they can be shown even
// when there is no weather.
QStringList ReasonsTail(const IwpCallData &d)
{
    return {QStringLiteral("<li>Your computer is  not connected to the net, or</li>"),
            QStringLiteral("<li>The weather service web site is not responding, or</li>"),
            QStringLiteral("<li>An invalid DX call sign was used</li>"),
            QStringLiteral("</ul><p>"),
            QStringLiteral("Sunrise: ") + PlainText(d.Sunrise) + QStringLiteral("<br>"),
            QStringLiteral("Sunset: ") + PlainText(d.Sunset) + QStringLiteral("<br>")};
}

} // namespace

// Shows the readings as a table, or the reasons why there are none. The values are expected to be
// treated already; this function only escapes them and adds units.
QStringList WeatherPage(IwpCallData &d, const PageFrame &f, const WeatherValues &w, bool km)
{
    QStringList l = PageHead(WeatherKind, d, f);
    l << QStringLiteral("<br>");
    // An observation time of exactly ten characters stands for "no reading". The test looks at the
    // length alone, so a change to the format made by ObservationTimeText must not bring a real
    // reading to that length.
    if (w.observationTime.size() == 10) {
        l << QStringLiteral("<b>Weather conditions not found:</b>") << QStringLiteral("<ul>")
          << ReasonsTail(d);
        return l + PageTail();
    }
    // A call with a slash is described by its country even if a city is known. PageHead has run by
    // now, so CountryName may already be cut at its colon.
    if (!d.City.isEmpty() && !d.Call.contains(QLatin1Char('/')))
        l << QStringLiteral("<center><font size=4 face=\"Arial\">Current weather conditions at ") +
                 PlainText(d.City) + QStringLiteral("</font></center>");
    else
        l << QStringLiteral("<center><font size=4 face=\"Arial\">Current weather conditions in ") +
                 PlainText(d.CountryName) + QStringLiteral("</font></center>");
    l << QStringLiteral("<hr>")
      << QStringLiteral("<center><table border=\"0\" width=\"594\" cellspacing=\"1\" "
                        "cellpadding=\"1\">");
    const QString unit = km ? QStringLiteral("KM") : QStringLiteral("mi");
    // The order here is the order on the page. withUnit marks the values that arrive as bare
    // numbers and get KM or mi behind them; the others are printed exactly as they came.
    const struct
    {
        const char *label;
        QString value;
        bool withUnit;
    } rows[] = {
        {"Weather station:", w.station, false},
        {"Weather as of:", w.observationTime, false},
        {"Distance to weather station:", w.distance, true},
        {"Current Weather:", w.current, false},
        {"Current temperature:", w.temperature, false},
        {"Visibility:", w.visibility, true},
        {"Sky Conditions:", w.sky, false},
        {"Dew Point:", w.dew, false},
        {"Barometric Pressure:", w.pressure, false},
        {"Pressure Tendency:", w.tendency, false},
        {"Wind:", w.wind, false},
        {"Relative Humidity:", w.humidity, false},
        {"Sunrise:", d.Sunrise, false},
        {"Sunset:", d.Sunset, false},
    };
    for (const auto &r : rows) {
        // An empty reading drops its whole row, label included; VisibilityText relies on this for
        // values below one.
        if (r.value.isEmpty())
            continue;
        l << QStringLiteral("<tr>") << QStringLiteral("<td width=\"194\" align=\"right\"><b>")
          << QLatin1String(r.label) << QStringLiteral("</b></td>")
          << QStringLiteral("<td width=\"386\">");
        if (r.withUnit)
            l << QLatin1Char(' ') + PlainText(r.value) << unit;
        else
            l << PlainText(r.value);
        l << QStringLiteral("</td>") << QStringLiteral("</tr>");
    }
    l << QStringLiteral("</table></center>");
    return l + PageTail();
}

// Differs from the not-found branch of WeatherPage in its first reason, the switched-off weather
// setting, and needs no weather values at all.
QStringList WeatherNotFoundPage(IwpCallData &d, const PageFrame &f)
{
    QStringList l = PageHead(WeatherKind, d, f);
    l << QStringLiteral("<br>") << QStringLiteral("<b>Weather conditions not found:</b>")
      << QStringLiteral("<ul>")
      << QStringLiteral("<li>Show Weather is unchecked in File>Settings>Program>Envionment>"
                        "Instant Web Page, or</li>")
      << ReasonsTail(d);
    return l + PageTail();
}

// Cuts and does not round: "12.39" becomes "12.3". Anything behind the first decimal goes,
// including a unit. A text without a point, or one that ends at the point, comes back unchanged.
QString CutAfterFirstDecimal(const QString &text)
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return text;
    return text.left(dot + 2);
}

// In miles the answer is only cut after its first decimal. For kilometers the number at its start
// is converted, and an answer without one counts as 0. A result of 16.09 is shown as "16.0", while
// a whole result is printed without a point and passes uncut.
QString WeatherDistanceText(const QString &answer, bool km)
{
    QString text = answer;
    if (km) {
        const QString number = LeadingNumberText(answer);
        const double value = number.isEmpty() ? 0.0 : number.toDouble();
        text = QString::number(MilesToKilometers(value), 'g', 15);
    }
    return CutAfterFirstDecimal(text);
}

// Rounds down to whole units after the conversion: 10 miles become 16.1 and then "16". Half a mile
// rounds down to 0 and gives an empty text, which removes the row from the weather page.
QString VisibilityText(const QString &answer, bool km)
{
    const QString number = LeadingNumberText(answer);
    double value = number.isEmpty() ? 0.0 : number.toDouble();
    if (km)
        value *= 1.61;
    const double whole = std::floor(value);
    // Printed from the double itself: a reading beyond 64 bits stays its digits.
    return whole > 0 ? QString::number(whole, 'f', 0) : QString();
}

QString ObservationTimeText(const QString &answer)
{
    // A point marks the long form with fractions of a second; an answer without one is left as it
    // is.
    if (!answer.contains(QLatin1Char('.')))
        return answer;
    // Picks by position: year from 0 to 3, month from 5, day from 8, and the rest from 10.
    // "yyyy-mm-dd hh:mm:ss.f" becomes "mm/dd/yyyy  hh:mm:ss.f", with two blanks because the
    // separator at position 10 is kept.
    return answer.mid(5, 2) + QLatin1Char('/') + answer.mid(8, 2) + QLatin1Char('/') +
           answer.left(4) + QLatin1Char(' ') + answer.mid(10);
}

// ---- call data treatments ----

QString TidyNameText(QString &text)
{
    QString s = text;
    // Removes one leading comma, point or blank, not a whole run of them; blanks that remain are
    // taken by the trim below.
    if (!s.isEmpty() &&
        (s[0] == QLatin1Char(',') || s[0] == QLatin1Char('.') || s[0] == QLatin1Char(' ')))
        s.remove(0, 1);
    // Each replacement makes a single pass and does not look at its own result again, so two
    // commas become one but three become two.
    s.replace(QStringLiteral(",,"), QStringLiteral(","));
    s.replace(QStringLiteral(".."), QStringLiteral("."));
    s.replace(QStringLiteral("  "), QStringLiteral(" "));
    s = s.trimmed();
    // The longer numeral must be replaced first. The other way round "Iii" would turn into "IIi"
    // and no longer match.
    s.replace(QStringLiteral("Iii"), QStringLiteral("III"));
    s.replace(QStringLiteral("Ii"), QStringLiteral("II"));
    // The result is both returned and written back, so the caller's own string changes as well.
    text = s;
    return s;
}

// Takes the age in seconds. Anything below 60, negative ages from a clock that runs behind
// included, counts as less than a minute. Minutes are cut, so 119 seconds give 1 and 3599 give 59.
QString ActivityText(qint64 age)
{
    if (age < 60)
        return QStringLiteral("Last active less than one minute ago");
    if (age <= 3599)
        return QStringLiteral("Last active %1 minutes ago").arg(age / 60);
    // Hours are rounded to the nearest, unlike the minutes, and an exact half goes to the even
    // hour in the default rounding mode: 9000 seconds are 2.5 and give 2. From 84600 seconds,
    // which are 23.5 hours, the result is 24 and the text says not active.
    const qint64 hours = qint64(std::nearbyint(double(age) / 3600.0));
    if (hours <= 23)
        return QStringLiteral("Last active %1 hours ago").arg(hours);
    return QStringLiteral("Not active within the past day");
}

QString SunTimeText(const QString &decimalHours)
{
    // A text that is no time ("not found") stays as it came.
    bool number = false;
    decimalHours.trimmed().toDouble(&number);
    const bool separated =
        decimalHours.contains(QLatin1Char('.')) || decimalHours.contains(QLatin1Char(','));
    // The velorin:: qualifier is needed: the bare name would find this function and call it
    // without end.
    return separated || number ? velorin::SunTimeText(decimalHours) : decimalHours;
}

// Returns the item of the news that mentions the call, where items are separated by "||". In
// "A||P5DX on 20m||B" the call P5DX is found at 3, the separators around it at 1 and 14, and the
// 11 characters from 3 on are returned. The first hit decides, and the call must already be in
// upper case, since only the news is raised.
QString DxNewsItem(const QString &news, const QString &call)
{
    // An empty call would be found at position 0 and return the first item.
    if (call.isEmpty())
        return {};
    // Letter for letter: a whole-text upper case turns a sharp s into "SS" and
    // moves every position after it off the news itself.
    QString upper = news;
    for (QChar &c : upper)
        c = c.toUpper();
    const qsizetype at = upper.indexOf(call);
    if (at < 0)
        return {};
    const qsizetype before = news.lastIndexOf(QStringLiteral("||"), at);
    // Without a separator in front the item starts at the beginning of the news. Without one
    // behind it the length of -1 lets mid take everything to the end.
    const qsizetype start = before < 0 ? 0 : before + 2;
    const qsizetype after = news.indexOf(QStringLiteral("||"), at + call.size());
    return news.mid(start, after < 0 ? -1 : after - start);
}

// Picture paths that start at the root of the callbook site would be looked up next to the local
// page, so the host is put in front. qrzAddress must not end in a slash, because the one before
// hampages is kept.
QString BiographyWithHosts(QString biography, const QString &qrzAddress)
{
    biography.replace(QStringLiteral("src=\"/hampages"),
                      QStringLiteral("src=\"") + qrzAddress + QStringLiteral("/hampages"));
    biography.replace(QStringLiteral("\n\r\n\r"), QStringLiteral("<p>"));
    return biography;
}

// Prepares the content of the narrow spots frame: the font is made smaller in the text as it came,
// and the result then passes through SafeHtml. Without comments a fixed page says that no spots
// were found, so the frame never stays blank.
QString SpotCommentsPage(QString comments)
{
    comments.replace(QStringLiteral("size='3'"), QStringLiteral("size='1'"));
    if (comments.isEmpty())
        return QStringLiteral("<body bgcolor='#DFECF9'><font face='Arial' size='2'><center><p>"
                              "&nbsp;<p>No spots found.</center></font></body>");
    return SafeHtml(comments);
}

// Writes the bytes as given, so encoding is the caller's task. A failure is traced and reported as
// false, never thrown from here.
bool WriteInstantWebFile(const QString &path, const QByteArray &bytes)
{
    // A file that cannot be written leaves the one before; the trace says so.
    QString error;
    if (velorin::platform::WritePrivateFile(path, bytes, &error))
        return true;
    DebugTrace(QStringLiteral("Instant web file not written: ") + path + QStringLiteral(": ") +
               error);
    return false;
}

// Every line, the last one included, ends in CR LF, so a value spread over several list entries
// has line breaks inside it in the file. The encoding must stay the one that the charset line in
// HeadStart names.
bool WritePageFile(const QString &path, const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return WriteInstantWebFile(path, EncodeWindows1252Html(text));
}

} // namespace velorin::website
