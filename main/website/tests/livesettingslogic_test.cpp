/*
 * Checks the text, number and database rules behind the live settings pages by calling their
 * functions and classes straight from the tests. The text rules take a string or a small record
 * and compare the result with literal text, so a changed byte in a page, address or record shows
 * at once. The playlist and log tests work on SQLite files in a temporary folder, and the recorder
 * tests replace the sound system with hooks. Counts and Keys serve the statistics tests: one
 * builds the input, the other reduces the resulting rows to their keys.
 */
#include "main/core/dbconnection.h"
#include "main/website/bannerpage.h"
#include "main/website/biographypage.h"
#include "main/website/clipspage.h"
#include "main/website/htmleditor.h"
#include "main/website/logstats.h"
#include "main/website/optionpages.h"
#include "main/website/pagerecorder.h"
#include "main/website/playlistdatabase.h"
#include "main/website/playlistfiles.h"
#include "main/website/recorderpages.h"
#include "main/website/siteclient.h"
#include "main/website/sitelayout.h"
#include "main/website/smeterpages.h"
#include "main/website/tests/testsoundcards.h"
#include "main/website/voippage.h"
#include "testsupport/tempfolder.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <gtest/gtest.h>

using namespace velorin::website;
using velorin::testing::TempFolder;

// Each writer changes only its fields; what followed the last "|" goes, so
// saving again never grows the line; a field the record lacks is not added.
TEST(SiteLayout, WritersChangeOnlyTheirFields)
{
    // The record carries its line end here, as an answer from the site may. LayoutWithFields takes
    // whole fields up to the last "|", so the "\r\n" is gone from what it returns and the caller
    // adds it again.
    const QString site = DefaultLayoutRecord(QStringLiteral("w1aw")) + QStringLiteral("\r\n");
    // The call is put in capitals. The record has 15 fields, each closed by a "|": the call, B,
    // six times A and seven empty ones.
    EXPECT_EQ(DefaultLayoutRecord(QStringLiteral("w1aw")),
              QStringLiteral("W1AW|B|A|A|A|A|A|A||||||||"));
    // The album is the third field, so its A becomes B and the other fourteen stay as they were.
    const QString once = LayoutWithFields(site, {{layout::Album, QStringLiteral("B")}});
    EXPECT_EQ(once, QStringLiteral("W1AW|B|B|A|A|A|A|A||||||||"));
    QString again = once + QStringLiteral("\r\n");
    // The result is fed back three times with a fresh line end. If the old line end were kept as a
    // field or as text, the record would be longer after each turn.
    for (int i = 0; i < 3; ++i)
        again = LayoutWithFields(again, {{layout::Album, QStringLiteral("B")}}) +
                QStringLiteral("\r\n");
    EXPECT_EQ(again, once + QStringLiteral("\r\n"));
    // Four fields written in one call: latitude, longitude, zoom and visitor zoom are the ninth to
    // the twelfth, and the three empty fields after them must survive.
    const QString maps = LayoutWithFields(site, {{layout::MapLatitude, QStringLiteral("45.5")},
                                                 {layout::MapLongitude, QStringLiteral("-122.8")},
                                                 {layout::MapZoom, QStringLiteral("7")},
                                                 {layout::VisitorZoom, QStringLiteral("Y")}});
    EXPECT_EQ(maps, QStringLiteral("W1AW|B|A|A|A|A|A|A|45.5|-122.8|7|Y||||"));
    // This record ends after its third field and so has no place for an e-mail. It comes back
    // unchanged rather than padded with empty fields, which would give the other fields a made-up
    // value.
    EXPECT_EQ(LayoutWithFields(QStringLiteral("W1AW|B|A|"), {{layout::Email, QStringLiteral("x")}}),
              QStringLiteral("W1AW|B|A|"));
    // A "|" would start a new field and a line feed would end the record, so a value with either
    // cannot be stored. An ordinary address passes.
    EXPECT_TRUE(BreaksLayout(QStringLiteral("a|b")));
    EXPECT_TRUE(BreaksLayout(QStringLiteral("a\nb")));
    EXPECT_FALSE(BreaksLayout(QStringLiteral("ham@example.org")));
}

TEST(SiteLayout, WhatTheLoadShowsAndWhatCameBack)
{
    // An empty optional means the record gives no word on that box, which differs from false.
    // Latitude 0 with longitude 0 turns the map off, while 0 with -122.8 leaves it on, and so do
    // two empty fields. An empty zoom reads as "5". A visitor field other than "Y" and an album
    // field "B" give no value, as do records too short to hold the fields and a page of HTML.
    const struct
    {
        const char *record;
        std::optional<QString> zoom;
        std::optional<bool> map, visitor, album;
    } cases[] = {
        {"W1AW|B|A|A|A|A|A|A|0|0||N||||", QStringLiteral("5"), false, std::nullopt, true},
        {"W1AW|B|B|A|A|A|A|A|0|-122.8|9|Y||||", QStringLiteral("9"), true, true, std::nullopt},
        {"W1AW|B|A|A|A|A|A|A||||||||", QStringLiteral("5"), true, std::nullopt, true},
        {"W1AW|B|", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"<html>Not Found</html>", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        const LayoutBoxes b = ReadLayoutBoxes(QLatin1String(c.record));
        EXPECT_EQ(b.zoom, c.zoom) << c.record;
        EXPECT_EQ(b.map, c.map) << c.record;
        EXPECT_EQ(b.visitorZoom, c.visitor) << c.record;
        EXPECT_EQ(b.albumShown, c.album) << c.record;
    }
    // A 404 means that the station has no layout record yet, a normal case that must stay apart
    // from a failure.
    SiteAnswer missing;
    missing.httpStatus = 404;
    EXPECT_EQ(ClassifyLayoutAnswer(missing).kind, LayoutFetch::Missing);
    SiteAnswer none; // no answer at all
    // With no HTTP status there was no answer, and the operator reads the common text for an
    // unreachable site instead of the client's own.
    none.error = QStringLiteral("Could not resolve host: www.velorinlive.com");
    EXPECT_EQ(ClassifyLayoutAnswer(none).kind, LayoutFetch::Failed);
    EXPECT_EQ(ClassifyLayoutAnswer(none).error, SiteUnreachableText);
    SiteAnswer refused; // an HTTP error keeps the client's text
    refused.httpStatus = 500;
    refused.error = QStringLiteral("HTTP 500");
    EXPECT_EQ(ClassifyLayoutAnswer(refused).error, "HTTP 500");
    // Status 200 alone proves nothing: a maintenance page arrives with it too, so the body has to
    // look like a record.
    SiteAnswer page{true, 200, "<html><body>Maintenance</body></html>", {}, false};
    EXPECT_EQ(ClassifyLayoutAnswer(page).kind, LayoutFetch::Failed);
    // A short record is still a record. Which of its fields can be used is left to
    // ReadLayoutBoxes.
    SiteAnswer record{true, 200, "W1AW|B|A|\r\n", {}, false};
    EXPECT_EQ(ClassifyLayoutAnswer(record).kind, LayoutFetch::Record);
}

// The sizes: pixels, margin and line height of each HTML size.
TEST(Banner, SizeTable)
{
    // The pieces follow from the pixels, which are 15 + 5 × size: the top margin is 40 minus half
    // the pixels and the line height is half the pixels rounded down. Size 2 gives 25 px, margin
    // 27.5 and line height 12. A size outside 1 to 7, or none, counts as 0 px, hence margin 40 and
    // line height 0.
    const struct
    {
        const char *size;
        const char *pieces;
    } cases[] = {
        {"1", "margin-top: 30px; line-height: 10px; font-size: 20px; "},
        {"2", "margin-top: 27.5px; line-height: 12px; font-size: 25px; "},
        {"3", "margin-top: 25px; line-height: 15px; font-size: 30px; "},
        {"4", "margin-top: 22.5px; line-height: 17px; font-size: 35px; "},
        {"5", "margin-top: 20px; line-height: 20px; font-size: 40px; "},
        {"6", "margin-top: 17.5px; line-height: 22px; font-size: 45px; "},
        {"7", "margin-top: 15px; line-height: 25px; font-size: 50px; "},
        {"8", "margin-top: 40px; line-height: 0px; font-size: 0px; "},
        {"", "margin-top: 40px; line-height: 0px; font-size: 0px; "},
    };
    for (const auto &c : cases) {
        BannerStyle s;
        s.htmlSize = QLatin1String(c.size);
        // The three properties are matched as one run of text, so their order and spacing are
        // checked as well as their numbers.
        EXPECT_TRUE(BannerPageText(s).contains(QLatin1String(c.pieces))) << c.size;
    }
}

// Get Call of a page Save Call wrote: centred, bold, 40 px, transparent; the
// editor's HTML gives the same page back.
TEST(Banner, GetCallOfASavedPage)
{
    BannerStyle saved;
    saved.text = QStringLiteral("W1AW Newington");
    saved.face = QStringLiteral("DejaVu Sans");
    saved.colour = QStringLiteral("#000000");
    saved.background = QStringLiteral("transparent");
    saved.alignment = QStringLiteral("center");
    saved.htmlSize = QStringLiteral("5");
    saved.bold = true;
    const QString page = BannerPageText(saved);
    // The whole page is compared, because ReadBannerPage has to find its values again in just this
    // text.
    EXPECT_EQ(page, QStringLiteral("<html><head><style type=\"text/css\"> body {background-color: "
                                   "transparent; font-family: \"DejaVu Sans\"; font-style: "
                                   "normal; font-weight: bold; text-decoration: none; "
                                   "margin-top: 20px; line-height: 20px; font-size: 40px; "
                                   "text-align: center; color: #000000; }</style></head><body>"
                                   "<p>W1AW Newington</p></body></html>"));
    // The reading turns the 40 px of the page back into size digit "5", so a page read and saved
    // again keeps its size.
    const std::optional<BannerStyle> read = ReadBannerPage(page);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->alignment, QStringLiteral("center"));
    EXPECT_EQ(read->htmlSize, QStringLiteral("5"));
    EXPECT_EQ(read->background, QStringLiteral("transparent"));
    EXPECT_TRUE(read->bold);
    // The editor's HTML carries the size as the digit of the FONT tag, not in pixels, and boldness
    // as a B tag around the text.
    const QString editorHtml = BannerEditorHtml(*read);
    EXPECT_TRUE(editorHtml.startsWith(QStringLiteral("<P align=center><FONT face=\"DejaVu Sans\" "
                                                     "color=#000000  style=\"Line-Height: 20px; "
                                                     "BACKGROUND-COLOR: transparent\"  size=5>")))
        << editorHtml.toStdString();
    EXPECT_TRUE(editorHtml.contains(QStringLiteral("<B>W1AW Newington</B>")));

    // Through the editor and back: the same page.
    HtmlEditor editor;
    // The editor may write its HTML differently from what it was given, so the comparison is made
    // on the banner page built from it and not on the HTML itself.
    editor.setDocumentHtml(editorHtml);
    EXPECT_EQ(BannerPageText(BannerFromEditor(editor.documentHtml(), true)), page)
        << editor.documentHtml().toStdString();
    // Not transparent: the editor's background colour.
    EXPECT_FALSE(ReadBannerPage(QStringLiteral("<html><body>nothing</body></html>")));

    // Only the pixel texts Save Call writes become a size digit.
    const struct
    {
        const char *pixels;
        const char *size;
    } sizes[] = {{"20", "1"}, {"50", "7"}, {"040", "040"}, {"42", "42"}};
    // The pixels are compared as text: "20" becomes "1" and "50" becomes "7", but "040" is not
    // taken for 40, and "42" belongs to no size. Both come back as they were written.
    for (const auto &c : sizes) {
        QString other = page;
        // The margin and line height stay those of 40 px, so the size can come from the font size
        // alone.
        other.replace(QStringLiteral("font-size: 40px"),
                      QStringLiteral("font-size: %1px").arg(QLatin1String(c.pixels)));
        const std::optional<BannerStyle> read = ReadBannerPage(other);
        ASSERT_TRUE(read) << c.pixels;
        EXPECT_EQ(read->htmlSize, QLatin1String(c.size)) << c.pixels;
    }
}

TEST(Biography, PagesAndPictures)
{
    // The folder on the site that the addresses of uploaded pictures are to point into.
    const QString images = QStringLiteral("https://site.example/w1aw/images/");
    const QString plain = QStringLiteral("<P align=left><FONT face=\"Arial\" color=#000000 "
                                         "size=3>Hello</FONT></P>");
    // With a background and without local pictures there is nothing to change, so the text has to
    // come back byte for byte.
    EXPECT_EQ(BioUploadText(plain, false, images).html, plain);

    // Two FONT tags carry the colour, one of them with no other attribute, so removing just the
    // first would be noticed.
    const QString coloured =
        QStringLiteral("<P align=left><FONT face=\"Arial\" color=#000000 "
                       "size=3 style=\"BACKGROUND-COLOR: #FFFF00\">Hi</FONT>"
                       "<FONT style=\"BACKGROUND-COLOR: #FFFF00\">!</FONT></P>");
    // A transparent page gets a BODY wrapper that says so, and the background colours inside are
    // removed, as they would still paint over it.
    const BioUpload clear = BioUploadText(coloured, true, images);
    EXPECT_TRUE(clear.html.startsWith(
        QStringLiteral("<BODY style=\"BACKGROUND-COLOR: transparent\">\r\n<P")));
    EXPECT_TRUE(clear.html.endsWith(QStringLiteral("</P></BODY>")));
    EXPECT_FALSE(clear.html.contains(QStringLiteral("#FFFF00")));

    // One picture lies on this computer and one on the web. The first has to be uploaded and its
    // address changed; the second is already reachable.
    const QString pictures =
        QStringLiteral("<P align=left><IMG src=\"file:///tmp/pics/My%20Dog.jpg\">"
                       "<IMG src=\"https://other.example/cat.jpg\"></P>");
    // The page keeps the file name in its encoded form, "My%20Dog.jpg", while the upload list
    // holds the decoded local path "/tmp/pics/My Dog.jpg", which is what a file can be opened by.
    const BioUpload sent = BioUploadText(pictures, false, images);
    EXPECT_EQ(sent.html, QStringLiteral("<P align=left><IMG src=\"https://site.example/w1aw/"
                                        "images/My%20Dog.jpg\"><IMG src=\"https://other.example/"
                                        "cat.jpg\"></P>"));
    EXPECT_EQ(sent.pictures, QStringList{QStringLiteral("/tmp/pics/My Dog.jpg")});

    // "src=" in the text before a picture is text.
    const BioUpload told = BioUploadText(
        QStringLiteral("<P align=left>src=x <IMG src=\"file:///tmp/a.jpg\"></P>"), false, images);
    EXPECT_EQ(told.html, QStringLiteral("<P align=left>src=x <IMG "
                                        "src=\"https://site.example/w1aw/images/a.jpg\"></P>"));
    EXPECT_EQ(told.pictures, QStringList{QStringLiteral("/tmp/a.jpg")});
}

namespace {

// Builds the counts a logbook would give. The bands come out in the order of StatBands() with 0
// where the caller names none, and a band outside that list is dropped. The total is set on its
// own, so a test can leave contacts that no band accounts for.
LogStatsCounts Counts(int total, QList<std::pair<QString, int>> bands,
                      QList<std::pair<QString, int>> modes, int worked = 0, int confirmed = 0,
                      int reference = 0)
{
    LogStatsCounts c;
    c.total = total;
    for (const QString &b : StatBands()) {
        int n = 0;
        for (const auto &[band, count] : bands)
            if (band == b)
                n = count;
        c.bands << std::pair(b, n);
    }
    c.modes = std::move(modes);
    c.worked = worked;
    c.confirmed = confirmed;
    c.reference = reference;
    return c;
}

// Keeps the order of the rows, so the comparisons below check the order of the slices as well as
// their choice.
QStringList Keys(const QList<LogStatRow> &rows, int kind)
{
    QStringList out;
    for (const LogStatRow &r : rows)
        if (r.row.kind == kind)
            out << r.keyName;
    return out;
}

} // namespace

TEST(LogStats, ThresholdCases)
{
    // 99 contacts: threshold 0, every band and mode with a contact counts.
    QList<LogStatRow> rows =
        LogStatsRows(Counts(99, {{"20m", 98}, {"12m", 1}}, {{"CW", 1}, {"FT8", 98}}));
    // The bands come in the order of the band list, 20M before 12M, and not by their counts.
    EXPECT_EQ(Keys(rows, ByBand), (QStringList{"20M", "12M"}));
    EXPECT_EQ(Keys(rows, ByMode), (QStringList{"CW", "FT8"}));

    // 250 contacts with 2 on 12 m: no 12M slice, and not in the band Other
    // either; a mode group of 2 goes into the mode Other.
    rows = LogStatsRows(Counts(250, {{"20m", 200}, {"12m", 2}, {"40m", 48}},
                               {{"CW", 2}, {"FT8", 200}, {"RTTY", 48}}));
    // The numbers fit a threshold of a hundredth of the total in whole contacts, which a count has
    // to exceed: 0 for 99 contacts, 2 for 250, 3 for 300. Here the 2 contacts on 12 m do not
    // exceed 2.
    EXPECT_EQ(Keys(rows, ByBand), (QStringList{"40M", "20M"}));
    EXPECT_EQ(Keys(rows, ByMode), (QStringList{"FT8", "RTTY"}));
    // A band outside the list is the band Other.
    rows = LogStatsRows(Counts(100, {{"20m", 90}}, {{"CW", 100}}));
    EXPECT_EQ(Keys(rows, ByBand), (QStringList{"20M", "Other"}));
    // The band Other is the total less what the listed bands hold: 100 - 90 = 10 contacts, or 10
    // percent. This is why a listed band that is too small does not enter it.
    EXPECT_DOUBLE_EQ(rows.at(1).row.count, 10.0);

    // USB and LSB are one SSB slice; an SSB group at the threshold is Other.
    rows = LogStatsRows(Counts(100, {{"20m", 100}}, {{"LSB", 20}, {"USB", 30}, {"CW", 50}}));
    // LSB 20 and USB 30 are added before the threshold is applied, giving 50. The SSB row follows
    // the other modes, wherever its parts stood in the input.
    EXPECT_EQ(Keys(rows, ByMode), (QStringList{"CW", "SSB"}));
    EXPECT_DOUBLE_EQ(rows.last().row.count, 50.0);
    rows = LogStatsRows(Counts(300, {{"20m", 300}}, {{"USB", 3}, {"FM", 2}, {"CW", 295}}));
    EXPECT_EQ(Keys(rows, ByMode), (QStringList{"CW", "Other"}));
    // USB 3 does not exceed the threshold of 3 and joins FM 2, so Other holds 5 of 300. The 300.0
    // keeps the division from being one of whole numbers.
    EXPECT_DOUBLE_EQ(rows.last().row.count, 5 / 300.0 * 100);

    // Entities: all confirmed gives "Confirmed" alone at 100; with 340
    // reference entities 3 needed make no slice and 4 do.
    rows = LogStatsRows(Counts(10, {{"20m", 10}}, {{"CW", 10}}, 340, 340, 340));
    // The last three arguments are worked, confirmed and reference. With a reference of 0, as in
    // the calls above, no entity row appears and the last row is a mode.
    EXPECT_EQ(Keys(rows, Entities), QStringList{"Confirmed"});
    EXPECT_DOUBLE_EQ(rows.last().row.count, 100.0);
    EXPECT_EQ(rows.last().row.description, QStringLiteral("Conf"));
    // 340 - 337 leaves 3 needed, which does not exceed 3, a hundredth of 340.
    rows = LogStatsRows(Counts(10, {{"20m", 10}}, {{"CW", 10}}, 337, 337, 340));
    EXPECT_EQ(Keys(rows, Entities), QStringList{"Confirmed"});
    // Here 340 - 336 = 4 entities are needed and 336 - 300 = 36 are worked but not confirmed, so
    // the three slices appear.
    rows = LogStatsRows(Counts(10, {{"20m", 10}}, {{"CW", 10}}, 336, 300, 340));
    EXPECT_EQ(Keys(rows, Entities), (QStringList{"Confirmed", "Worked", "Needed"}));
    // An empty log gives nothing.
    EXPECT_TRUE(LogStatsRows(Counts(0, {}, {})).isEmpty());
}

// A deleted band's share moves into Other; without an Other row one is made.
TEST(LogStats, RecountAfterADelete)
{
    // The log still has 30 contacts on 40 m, but no row in the list below stands for them: that is
    // the deleted slice.
    const QHash<QString, int> counts{{"20M", 60}, {"40M", 30}, {"80M", 10}};
    const auto count = [&](const QString &key) { return counts.value(key); };
    const QList<LogStatRow> left{{1, "20M", {"20M", 60, 0, ByBand}},
                                 {3, "80M", {"80M", 10, 0, ByBand}},
                                 {4, "Other", {"Other", 0, 0, ByBand}}};
    // 60 + 10 contacts have a row of their own, so the row with id 4 receives 100 - 70 = 30. An
    // existing Other row is updated in place and no new one is asked for.
    StatsRecount r = RecountStats(left, 100, count);
    ASSERT_EQ(r.updates.size(), 3);
    EXPECT_EQ(r.updates.last(), std::pair(qint64(4), 30.0));
    EXPECT_FALSE(r.newOther);
    // The same list without its last row: the 30 have no row to go to, so they come back as the
    // value for a new one.
    r = RecountStats(left.mid(0, 2), 100, count);
    EXPECT_EQ(r.newOther, 30.0);
}

// The counts of a real logbook read modes and QSL marks as the recount
// does: "cw" is the CW slice, a card marked "y" confirms.
TEST(LogStats, ModesAndMarksWhateverTheirLetterCase)
{
    TempFolder tmp;
    // The table is written over a connection of its own, closed at the end of the block, before
    // CountLogStats opens the file by its path.
    const QString book = tmp.file(QStringLiteral("logbook.db"));
    {
        velorin::DbConnection c(book, velorin::DbConnection::Mode::CreateIfMissing);
        ASSERT_TRUE(c.isOpen());
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE MainLog (log_name TEXT, band TEXT, "
                                          "mode TEXT, dxcc INTEGER, qsl_received TEXT)")));
        // Four of the five rows count, as "main" is the same log as "Main" and "Other" is not.
        // Three of them are CW in three spellings. They hold two entities, 291 and 230, and the
        // "y" confirms the first.
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO MainLog VALUES ('Main','20m','CW',291,'y'),('Main','20M','cw',291,'N'),"
            "('main','40m','Cw',230,'N'),('Main','40m','FT8',230,''),('Other','20m','cw',1,'Y')")));
    }
    const LogStatsCounts counts = CountLogStats(book, QString(), QStringLiteral("Main"));
    EXPECT_EQ(counts.total, 4);
    ASSERT_EQ(counts.modes.size(), 2);
    QHash<QString, int> modes;
    // Which spelling stands for the group is left open, so the modes are put in capitals before
    // the look-up.
    for (const auto &[mode, n] : counts.modes)
        modes.insert(mode.toUpper(), n);
    EXPECT_EQ(modes.value(QStringLiteral("CW")), 3);
    // The first count and the later recount of one mode must agree, or a slice would change its
    // size without a new contact.
    EXPECT_EQ(modes.value(QStringLiteral("CW")),
              CountLogContacts(book, QStringLiteral("Main"), QStringLiteral("mode"),
                               QStringLiteral("CW")));
    EXPECT_EQ(counts.worked, 2);
    EXPECT_EQ(counts.confirmed, 1);
    const QStringList slices = Keys(LogStatsRows(counts), ByMode);
    EXPECT_EQ(slices.filter(QStringLiteral("CW"), Qt::CaseInsensitive).size(), 1)
        << slices.join(QLatin1Char(',')).toStdString();
}

TEST(SmeterCalibration, PointsAndRefusals)
{
    QString refusal;
    // The text is low|high and the flag tells which point the reading sets. 128 becomes 120 while
    // 212 stays, and the next call then sets the high point to 205.
    std::optional<QString> c = CalibratedWith(QStringLiteral("128|212"), 120, true, &refusal);
    ASSERT_TRUE(c);
    c = CalibratedWith(*c, 205, false, &refusal);
    EXPECT_EQ(c, QStringLiteral("120|205"));
    EXPECT_EQ(CalibratedWith(*c, 210, false, &refusal), QStringLiteral("120|210"));
    // A reading of 0 counts as no reading and is refused with a text for the operator, whichever
    // point it was meant for.
    EXPECT_FALSE(CalibratedWith(QStringLiteral("128|212"), 0, true, &refusal));
    EXPECT_TRUE(refusal.contains(QStringLiteral("No S-meter reading")));
    // The high point has to lie above the low one: 120 equals it and 90 lies below it, so both are
    // refused.
    EXPECT_FALSE(CalibratedWith(QStringLiteral("120|212"), 120, false, &refusal));
    EXPECT_FALSE(CalibratedWith(QStringLiteral("120|212"), 90, false, &refusal));
}

TEST(LiveSettingsValues, PortsCaptionsFieldsAndAddresses)
{
    // A port is a whole number from 1 to 65535. Letters after the digits spoil it, so "50a" is not
    // read as 50.
    EXPECT_EQ(VoipPort(QStringLiteral("5060")), 5060);
    EXPECT_EQ(VoipPort(QStringLiteral("65535")), 65535);
    EXPECT_FALSE(VoipPort(QStringLiteral("0")));
    EXPECT_FALSE(VoipPort(QStringLiteral("65536")));
    EXPECT_FALSE(VoipPort(QStringLiteral("50a")));
    EXPECT_EQ(KeyerLabelsText({"A", "B", "C", "D", "E", "F", "G", "H", "I"}),
              QStringLiteral("A|B|C|D|E|F|G|H|I|"));
    // Labels are found by their position, so an empty one keeps its place between two bars. Each
    // label, the last included, is followed by a bar.
    EXPECT_EQ(KeyerLabelsText({"A", "", "C"}), QStringLiteral("A||C|"));
    QStringList names;
    // The latitude is passed before the longitude, but the fields come out the other way round.
    // The distinct values would show the two being swapped.
    for (const auto &[name, value] : LocationFields("c", "co", "s", "ct", "la", "lo", "e", "g"))
        names << name + QLatin1Char('=') + value;
    EXPECT_EQ(names, (QStringList{"City=c", "County=co", "State=s", "Country=ct", "Longitude=lo",
                                  "Latitude=la", "Entity=e", "Grid=g"}));
    // The address carries the bare file name without its folder, and the call in capitals. The "&"
    // in the name is sent as %26, as it would otherwise start a new parameter.
    EXPECT_EQ(
        DeleteClipAddress(QStringLiteral("site.example"), QStringLiteral("audio/my clip&1.mp3"),
                          QStringLiteral("w1aw")),
        QStringLiteral("https://site.example/programs/deletedxclip.php?Fname=my%20clip%261.mp3"
                       "&Owner=W1AW"));
    // An error page that happens to parse is no playlist.
    EXPECT_FALSE(ReadPlaylist(QStringLiteral("<html><body>Maintenance</body></html>")));
}

TEST(PlaylistDatabase, MadeWhenMissingAndSetAsideWhenDamaged)
{
    TempFolder t;
    const QString path = t.file(QStringLiteral("Databases/playlist.db"));
    {
        // The block closes the database at its end, which has to happen before the file is
        // overwritten below.
        PlaylistDatabase db(path);
        ASSERT_TRUE(db.isOpen());
        EXPECT_TRUE(db.notice().isEmpty());
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(db.addSlide({QStringLiteral("/p/%1.jpg").arg(i),
                                     QStringLiteral("photo %1").arg(i), QString(), i}));
        const QList<qint64> ids = db.slideIds();
        // The second of four slides goes and the ones after it move up, so the order numbers run
        // 0, 1, 2 again without a gap.
        ASSERT_TRUE(db.deleteSlides({ids.at(1)}));
        QStringList order;
        for (const SlideRow &r : db.slideRows())
            order << r.description + QLatin1Char('@') + QString::number(r.photoOrder);
        EXPECT_EQ(order, (QStringList{"photo 0@0", "photo 2@1", "photo 3@2"}));
        // The model behind the grid has to follow the table without being told by the caller.
        EXPECT_EQ(db.slides()->rowCount(), 3);
    }
    // Opening for writing empties the file, so nothing of the database's own header is left.
    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("this is no database at all, only text that got here by mistake");
    damaged.close();
    // Opening a damaged file still gives a usable database: the old file is kept under ".damaged",
    // an empty one takes its place and the notice tells the operator.
    PlaylistDatabase again(path);
    ASSERT_TRUE(again.isOpen());
    EXPECT_TRUE(again.notice().contains(QStringLiteral("could not be read")))
        << again.notice().toStdString();
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".damaged")));
    EXPECT_TRUE(again.slideRows().isEmpty());
}

TEST(RecorderLines, TheDesktopsInputsAreTheCardsAndTheirLines)
{
    // The part of the name before its last dot tells the card: inputs 0, 2 and 5 share
    // "alsa_input.pci-0000_00_1f.3". An input without such a name, "bluez" or the empty one, makes
    // a card of its own.
    const QList<AudioInput> inputs = {
        {"alsa_input.pci-0000_00_1f.3.analog-stereo", "Built-in Audio Analog Stereo"},
        {"alsa_input.usb-Burr-Brown_USB_Audio_CODEC-00.analog-stereo", "USB Audio CODEC"},
        {"alsa_input.pci-0000_00_1f.3.analog-mono", "Built-in Audio Analog Mono"},
        {"bluez", "Headset"},
        {"", "Unnamed"},
        {"alsa_input.pci-0000_00_1f.3.iec958-stereo", "Built-in Audio Digital Stereo"},
    };
    const QList<InputCard> cards = GroupInputCards(inputs);
    ASSERT_EQ(cards.size(), 4);
    // A card is called after the first of its inputs. Its list holds positions in the flat list
    // above, which need not follow one another.
    EXPECT_EQ(cards.at(0).name, QStringLiteral("Built-in Audio Analog Stereo"));
    EXPECT_EQ(cards.at(0).inputs, (QList<int>{0, 2, 5}));
    EXPECT_EQ(cards.at(1).inputs, QList<int>{1});
    EXPECT_EQ(cards.at(2).inputs, QList<int>{3});
    EXPECT_EQ(cards.at(3).inputs, QList<int>{4});

    // The recorder records the line chosen on the card chosen.
    QList<int> opened;
    tests::TestSoundCards sound;
    sound.on.soundCards = [&] { return inputs; };
    // Refusing to open lets the test see which input was asked for without any sound hardware, and
    // the text set here has to come back from start().
    sound.on.openSoundCard = [&](int input, QObject *, QString *error) -> QIODevice * {
        opened << input;
        *error = QStringLiteral("no sound here");
        return nullptr;
    };
    PageRecorder rec(sound);
    rec.setOutputFile(QStringLiteral("/nonexistent/rec.mp3"));
    EXPECT_EQ(rec.deviceCount(), 4);
    ASSERT_TRUE(rec.selectDevice(0));
    EXPECT_EQ(rec.lineCount(), 3);
    EXPECT_EQ(rec.lineName(1), QStringLiteral("Built-in Audio Analog Mono"));
    EXPECT_EQ(rec.lineName(3), QString());
    ASSERT_TRUE(rec.selectLine(2));
    EXPECT_FALSE(rec.selectLine(3));
    EXPECT_EQ(rec.start(2, 11025), QStringLiteral("no sound here"));
    ASSERT_TRUE(rec.selectDevice(1));
    EXPECT_EQ(rec.line(), 0);
    EXPECT_EQ(rec.lineCount(), 1);
    EXPECT_FALSE(rec.start(2, 11025).isEmpty());
    EXPECT_EQ(opened, (QList<int>{5, 1}));

    // No inputs at all: one line, "Default", and nothing to open.
    tests::TestSoundCards noSound;
    noSound.on.soundCards = [] { return QList<AudioInput>{}; };
    PageRecorder none(noSound);
    EXPECT_EQ(none.lineCount(), 1);
    EXPECT_EQ(none.lineName(0), QStringLiteral("Default"));
}

// A replacement that fails on its way keeps every row as it was, in the
// table and in the grid's model.
TEST(PlaylistDatabase, AFailedReplacementKeepsTheRows)
{
    TempFolder t;
    const QString path = t.file(QStringLiteral("playlist.db"));
    PlaylistDatabase db(path);
    ASSERT_TRUE(db.isOpen());
    ASSERT_TRUE(db.addSlide({QStringLiteral("/p/a.jpg"), QStringLiteral("kept"), QString(), 0}));
    ASSERT_TRUE(db.addClip({QStringLiteral("K1ABC"), QStringLiteral("W1AW"), QStringLiteral("kept"),
                            QString(), QStringLiteral("a.mp3")}));
    {
        // A second connection adds the triggers while the database under test stays open.
        velorin::DbConnection c(path);
        QSqlQuery q(c.db());
        // The trigger refuses just the rows described as "bad". An insert of any other row still
        // works, so a replacement can fail in its middle.
        for (const char *table : {"slideshow", "MainPlaylist"})
            ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON %1 "
                                              "WHEN NEW.Description = 'bad' BEGIN SELECT "
                                              "RAISE(ABORT, 'refused'); END")
                                   .arg(QLatin1String(table))));
    }
    // The old row has gone and "new" is in before "bad" is refused, so one transaction has to
    // cover the deletion and the inserts for "kept" to come back.
    EXPECT_FALSE(
        db.replaceSlides({{QStringLiteral("/p/b.jpg"), QStringLiteral("new"), QString(), 0},
                          {QStringLiteral("/p/c.jpg"), QStringLiteral("bad"), QString(), 1}}));
    ASSERT_EQ(db.slideRows().size(), 1);
    EXPECT_EQ(db.slideRows().at(0).description, QStringLiteral("kept"));
    EXPECT_EQ(db.slides()->rowCount(), 1);
    // The clips have a table and a model of their own and have to give the same guarantee.
    EXPECT_FALSE(db.replaceClips({{QStringLiteral("K2X"), QString(), QStringLiteral("new")},
                                  {QStringLiteral("K3X"), QString(), QStringLiteral("bad")}}));
    ASSERT_EQ(db.clipRows().size(), 1);
    EXPECT_EQ(db.clipRows().at(0).description, QStringLiteral("kept"));
    EXPECT_EQ(db.clips()->rowCount(), 1);
    // Without the refused row the same replacement goes through.
    EXPECT_TRUE(
        db.replaceSlides({{QStringLiteral("/p/b.jpg"), QStringLiteral("new"), QString(), 0}}));
    EXPECT_EQ(db.slides()->rowCount(), 1);
    EXPECT_EQ(db.slideRows().at(0).description, QStringLiteral("new"));
}
