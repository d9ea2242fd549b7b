/*
 * Checks the writers and readers of the files behind a site's slide show, clip player and chart
 * pages, and the environment variable that is set for the web engine. Many tests are round trips:
 * rows or a design are written to XML or PHP text, the exact text is compared where its form
 * matters, and the reader must then give the same data back. The chart pages are made differently,
 * by replacing the lines between markers in a template, so writing twice must change nothing. The
 * writers that can fail do so on incomplete rows, with a message and no document.
 */
#include "main/website/chartfiles.h"
#include "main/website/playlistfiles.h"
#include "main/website/slideshow.h"
#include "main/website/statschart.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace velorin::website;

namespace {

QString Text(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

// Gives a path below the build folder, so the chart tests need their templates in place there.
// VELORIN_BINARY_DIR must be a string literal, because it is joined to `/main/` at compile time.
QString ProgramFile(const QString &relative)
{
    return QStringLiteral(VELORIN_BINARY_DIR "/main/") + relative;
}

} // namespace

TEST(Slideshow, EmptyAlbumIsTheIntroSlide)
{
    // A named variable and not a temporary, because SlideshowXml takes the rows by reference and
    // may fill in their transitions.
    QList<SlideRow> rows;
    const QString xml = Text(*SlideshowXml(rows, false));
    EXPECT_TRUE(xml.contains(QStringLiteral("<image url='photos/vllive.jpg' />")));
    // The intro starts by itself although autoStart is passed as false: `next` is 1 and the play
    // button is on.
    EXPECT_TRUE(xml.contains(QStringLiteral("<navigation next='1' />")));
    EXPECT_TRUE(xml.contains(QStringLiteral("play_visible='true'")));
    EXPECT_TRUE(xml.contains(QStringLiteral("alpha='75'>1</text>")));
    // The intro reads back as one row.
    const std::optional<QList<SlideRow>> back = ReadSlideshow(xml);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 1);
    EXPECT_EQ(back->at(0).imageUrl, QStringLiteral("photos/vllive.jpg"));
    EXPECT_EQ(back->at(0).description, QStringLiteral("Photo Album"));
    EXPECT_EQ(back->at(0).transition, QStringLiteral("dissolve"));
    // Rows count from 0, while the label written on the slide counts from 1.
    EXPECT_EQ(back->at(0).photoOrder, 0);
}

// The flag shifts `next` by one: slide i points to i + 1 with auto start and to i without it. With
// three photos that gives 1, 2, 3 or 0, 1, 2. Only the first slide has `backward`, and it leads to
// the last photo: 2 for three photos, 0 for one.
TEST(Slideshow, NavigationFollowsAutoStart)
{
    const struct
    {
        int photos;
        bool autoStart;
        // One piece of text per slide, in slide order. Where it ends in `/>`, it also proves that
        // no `backward` follows.
        QStringList navigation;
        // When it is off the attribute is still written, but empty; it does not say `false`.
        const char *playVisible;
    } cases[] = {
        {1, false, {QStringLiteral("next='0' backward='0'")}, "play_visible=''"},
        {1, true, {QStringLiteral("next='1' backward='0'")}, "play_visible='true'"},
        {3,
         true,
         {QStringLiteral("next='1' backward='2'"), QStringLiteral("next='2' />"),
          QStringLiteral("next='3' />")},
         "play_visible='true'"},
        {3,
         false,
         {QStringLiteral("next='0' backward='2'"), QStringLiteral("next='1' />"),
          QStringLiteral("next='2' />")},
         "play_visible=''"},
    };
    for (const auto &c : cases) {
        QList<SlideRow> rows;
        for (int i = 0; i < c.photos; ++i)
            rows << SlideRow{QStringLiteral("photos/p%1.jpg").arg(i), QStringLiteral("P%1").arg(i),
                             QStringLiteral("Fade"), i};
        const QString xml = Text(*SlideshowXml(rows, c.autoStart));
        // Each navigation element stands on a line of its own, so splitting at CRLF gives one
        // entry for each slide.
        const QStringList lines = xml.split(QStringLiteral("\r\n"));
        QStringList navigation;
        for (const QString &line : lines)
            if (line.contains(QStringLiteral("<navigation")))
                navigation << line;
        // Both lists are indexed together below, so a different length has to stop the test here.
        ASSERT_EQ(navigation.size(), c.navigation.size());
        for (int i = 0; i < navigation.size(); ++i)
            EXPECT_TRUE(navigation.at(i).contains(c.navigation.at(i)))
                << navigation.at(i).toStdString();
        EXPECT_TRUE(xml.contains(QLatin1String(c.playVisible)));
        EXPECT_TRUE(xml.endsWith(QStringLiteral("</slideshow>\r\n\r\n")));
        EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("\t<slide>")));
    }
}

TEST(Slideshow, TransitionsPlacesAndEscaping)
{
    // The three rows cover a Windows path, an absolute Unix path and a path already in site form.
    // The middle one has no transition.
    QList<SlideRow> rows{
        {QStringLiteral("C:\\Pics\\beach.jpg"), QStringLiteral("Sea & <sand> 'n' \"sun\""),
         QStringLiteral("Squeeze down"), 0},
        {QStringLiteral("/home/op/Pictures/mast.jpg"), QStringLiteral("Mast"), QString(), 1},
        {QStringLiteral("photos/beach.jpg"), QStringLiteral("Été"), QStringLiteral("Fade to black"),
         2},
    };
    const QString xml = Text(*SlideshowXml(rows, false));
    EXPECT_TRUE(xml.contains(QStringLiteral("<image url='photos/beach.jpg' duration='6' />")));
    // Only the file name is kept and put behind `photos/`, so `/home/op/Pictures/mast.jpg` becomes
    // `photos/mast.jpg`.
    EXPECT_TRUE(xml.contains(QStringLiteral("<image url='photos/mast.jpg' duration='6' />")));
    // The name is lowered and its blanks become underscores: `Squeeze down` is written as
    // `squeeze_down`. `dissolve` is written without the duration that this one gets.
    EXPECT_TRUE(xml.contains(QStringLiteral("<transition type='squeeze_down' duration='2' />")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<transition type='dissolve' />")));
    EXPECT_TRUE(
        xml.contains(QStringLiteral("Sea &amp; &lt;sand&gt; &apos;n&apos; &quot;sun&quot;")));
    // The writer puts the default into the caller's own row, so the list passed in is changed by a
    // successful call.
    EXPECT_EQ(rows.at(1).transition, QStringLiteral("dissolve"));

    const std::optional<QList<SlideRow>> back = ReadSlideshow(xml);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 3);
    EXPECT_EQ(back->at(0).description, QStringLiteral("Sea & <sand> 'n' \"sun\""));
    // Reading turns the underscore back into a blank but cannot restore the capital, so a round
    // trip ends in lower case.
    EXPECT_EQ(back->at(0).transition, QStringLiteral("squeeze down"));
    EXPECT_EQ(back->at(1).imageUrl, QStringLiteral("photos/mast.jpg"));
    EXPECT_EQ(back->at(2).transition, QStringLiteral("fade to black"));
    EXPECT_EQ(back->at(2).description, QStringLiteral("Été"));
    EXPECT_EQ(back->at(2).photoOrder, 2);
}

TEST(Slideshow, MissingDescriptionWritesNothing)
{
    QList<SlideRow> rows{{QStringLiteral("photos/a.jpg"), QStringLiteral("A"), QString(), 0},
                         {QStringLiteral("photos/b.jpg"), QString(), QString(), 1}};
    QString error;
    EXPECT_FALSE(SlideshowXml(rows, true, &error));
    EXPECT_EQ(error, QStringLiteral("Description must be entered."));
    // The first row is complete apart from its transition, and the faulty row comes second. The
    // default is still not filled in, so a refused call must leave the rows as they were.
    EXPECT_TRUE(rows.at(0).transition.isEmpty());
}

// Only a document that was read replaces the album.
TEST(Slideshow, ReaderRefusesWhatItCannotRead)
{
    // The first text of a slide is its number and the second its description.
    const QString noTransition =
        QStringLiteral("<slideshow><slide><image url='photos/x.jpg'/><draw_text><text>1</text>"
                       "<text>X</text></draw_text></slide><control/></slideshow>");
    const std::optional<QList<SlideRow>> one = ReadSlideshow(noTransition);
    ASSERT_TRUE(one);
    // The reader's default has a capital, unlike the lower-case `dissolve` that the writer fills
    // in.
    EXPECT_EQ(one->at(0).transition, QStringLiteral("Dissolve"));
    // An error page can be well-formed XML and is refused all the same. The last text loses 20
    // characters, the 12 of `</slideshow>` and 8 of `<control/>`: its slide is complete, but the
    // document is not.
    for (const QString &bad : {QString(), QStringLiteral("<html><body>404 Not Found</body></html>"),
                               QStringLiteral("<slideshow><slide><image url='a & b'/>"),
                               noTransition.left(noTransition.size() - 20)})
        EXPECT_FALSE(ReadSlideshow(bad)) << bad.toStdString();
}

TEST(Playlist, OrderIdsAndEscaping)
{
    // The last row still has a path on the local disk, while the other two are already in the
    // site's form.
    const QList<PlaylistRow> rows{
        {QStringLiteral("K1ABC"), QStringLiteral("W1AW"), QStringLiteral("First's <one>"),
         QStringLiteral("l1"), QStringLiteral("audio/k1abc.mp3")},
        {QStringLiteral("DL2XY"), QStringLiteral("W1AW"),
         QStringLiteral("Second & audioplayer.php"), QStringLiteral("l2"),
         QStringLiteral("audio/dl2xy.mp3")},
        {QStringLiteral("JA1ZZ"), QStringLiteral("W1AW"), QStringLiteral("New"),
         QStringLiteral("l3"), QStringLiteral("/home/op/audio/ja1zz clip.mp3")},
    };
    const std::optional<PlayerFiles> files =
        ClipsPlayerFiles(rows, QStringLiteral("w1aw"), QStringLiteral("site.example"));
    ASSERT_TRUE(files);
    // Parsed with a real XML reader, which undoes the escaping, so the values can be compared with
    // the plain text of the rows. The escaped form is checked separately below.
    QXmlStreamReader list(files->playlist);
    QStringList sources, titles;
    while (!list.atEnd())
        if (list.readNext() == QXmlStreamReader::StartElement &&
            list.name() == QLatin1String("FILE")) {
            sources << list.attributes().value(QLatin1String("src")).toString();
            titles << list.attributes().value(QLatin1String("description")).toString();
        }
    // An XML error also makes atEnd() true, so the loop would end quietly on a broken document.
    // This check tells the two endings apart.
    EXPECT_FALSE(list.hasError());
    // The last row comes out first and the other two follow in their given order. Its local path
    // is cut to the file name and put behind `audio/`, with the blank kept.
    EXPECT_EQ(sources,
              (QStringList{QStringLiteral("audio/ja1zz clip.mp3"),
                           QStringLiteral("audio/k1abc.mp3"), QStringLiteral("audio/dl2xy.mp3")}));
    EXPECT_EQ(titles.at(1), QStringLiteral("First's <one>"));
    EXPECT_TRUE(Text(files->playlist).contains(QStringLiteral("First&apos;s &lt;one&gt;")));
    EXPECT_TRUE(Text(files->playlist).contains(QStringLiteral("delay='2' stop_play='false'/>")));

    QXmlStreamReader songs(files->songList);
    QStringList ids;
    while (!songs.atEnd())
        if (songs.readNext() == QXmlStreamReader::StartElement &&
            songs.name() == QLatin1String("song"))
            ids << songs.attributes().value(QLatin1String("id")).toString();
    EXPECT_FALSE(songs.hasError());
    // The first song has number 0 and the count starts at 0 again for the rest, so three songs
    // give 0, 0, 1 and the numbers are not unique.
    EXPECT_EQ(ids, (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")}));

    // The page's playlist is the document with every "audioplayer.php" stamped.
    const QString page = Text(files->page);
    // The stamp is a plain text replacement over the whole document, so it also reaches the same
    // words inside a clip's description.
    EXPECT_TRUE(
        page.contains(QStringLiteral("Second &amp; audioplayer.php?t=<?php echo microtime(); ?>")));
    EXPECT_TRUE(page.contains(QStringLiteral("artist='W1AW' title='Audio Stream (Delayed)'")));

    // Read back: the same clips; the writer's order.
    const std::optional<QList<PlaylistRow>> back = ReadPlaylist(Text(files->playlist));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 3);
    EXPECT_EQ(back->at(1).description, QStringLiteral("First's <one>"));
    EXPECT_EQ(back->at(0).audioUrl, QStringLiteral("audio/ja1zz clip.mp3"));

    QString error;
    // Only the middle row loses its call, and one incomplete row is enough to refuse the whole
    // set.
    QList<PlaylistRow> noCall = rows;
    noCall[1].dxCall.clear();
    EXPECT_FALSE(ClipsPlayerFiles(noCall, QStringLiteral("w1aw"), QStringLiteral("h"), &error));
    EXPECT_EQ(error, QStringLiteral("DX Call must be entered."));
}

TEST(Playlist, PlayerPageByteForByte)
{
    const PlayerFiles intro =
        IntroPlayerFiles(QStringLiteral("w1aw"), QStringLiteral("site.example"));
    // The host is used as the link just as it was passed, with no scheme put in front.
    const QString list =
        QStringLiteral("<root><playerSettings autostart='no' continuousPlay='no' loop='no' "
                       "shuffle='no' xmlFile='audioplayer.php' delay='10' "
                       "stop_play='false'></playerSettings><playlist><FILE src='audio/vllive.mp3' "
                       "artist='Recorded by the VelorinLive team' title='VelorinLive Intro' "
                       "description='This intro will be replaced by your first clip.' "
                       "link='site.example'></FILE></playlist></root>");
    EXPECT_EQ(Text(intro.playlist), list);
    EXPECT_EQ(Text(intro.songList),
              QStringLiteral("<?xml version='1.0' encoding='utf-8' ?><songlist><song "
                             "id='0'><title>Welcome to VelorinLive!</title><songURL>audio/"
                             "vllive.mp3</songURL></song></songlist>"));
    // The PHP chooses by the age of the stream file: over 30 seconds or no file gives `Y` and the
    // ordinary list, over 5 gives `S` and the buffering entry, anything newer gives `N` and the
    // stream. So 30 seconds is still `S` and 5 is `N`. The blanks count too, even the double one
    // after `'S';`. The call passed as `w1aw` appears here in capitals.
    const QString expected =
        QStringLiteral(
            "<?php $filename='audio/stream.mp3'; if (file_exists($filename)) { "
            "$streamlastmodified=filectime($filename); $streamtime=(time() - "
            "$streamlastmodified); if ($streamtime > 30) { $usefull='Y'; }elseif "
            "($streamtime > 5) { $usefull='S';  }else{ $usefull='N'; } }else{ "
            "$usefull='Y'; } if ($usefull=='N') { ?> <root><playerSettings "
            "autostart='yes' continuousPlay='yes' loop='no' shuffle='no' "
            "xmlFile='audioplayer.php?t=<?php echo microtime(); ?>' delay='2' "
            "stop_play='false'></playerSettings><playlist><FILE "
            "src='audio/stream.mp3?t=<?php echo microtime(); ?>' artist='W1AW' "
            "title='Audio Stream (Delayed)' description='Click RIGHT ARROW to play' "
            "link='site.example'></FILE></playlist></root><?php }elseif "
            "($usefull=='S') { ?> <root><playerSettings autostart='yes' "
            "continuousPlay='yes' loop='no' shuffle='no' xmlFile='audioplayer.php?t=<?php "
            "echo microtime(); ?>' delay='1' stop_play='false'></playerSettings>"
            "<playlist><FILE src='./audio/buffer.mp3?t=<?php echo microtime(); ?>' "
            "artist='W1AW' title='Audio Stream (Buffering)' description='Click RIGHT "
            "ARROW to play' link='site.example'></FILE></playlist></root><?php }else{ "
            "?>") +
        list + QStringLiteral(" <?php } ?>");
    EXPECT_EQ(Text(intro.page), expected);

    // The intro entry is left out when read back, in any letter case.
    EXPECT_TRUE(ReadPlaylist(list)->isEmpty());
    QString upper = list;
    upper.replace(QStringLiteral("VelorinLive Intro"), QStringLiteral("VELORINLIVE INTRO"));
    EXPECT_TRUE(ReadPlaylist(upper)->isEmpty());
    // Artist and link may be missing. A missing description is read as one blank, not as empty
    // text.
    const std::optional<QList<PlaylistRow>> blank = ReadPlaylist(QStringLiteral(
        "<root><playlist><FILE src='audio/a.mp3' title='K1ABC'/></playlist></root>"));
    ASSERT_EQ(blank->size(), 1);
    EXPECT_EQ(blank->at(0).description, QStringLiteral(" "));
    // The document is cut off after a complete FILE element and is refused, not read as a list of
    // one clip.
    EXPECT_FALSE(ReadPlaylist(QStringLiteral("<root><FILE src='a' title='x'>")));
}

TEST(Playlist, WritesTheThreeFilesWhole)
{
    QTemporaryDir dir;
    const PlayerFiles files = IntroPlayerFiles(QStringLiteral("w1aw"), QStringLiteral("h"));
    ASSERT_TRUE(WritePlayerFiles(dir.path(), files));
    // The page goes into `18-1.xml`, and what is on disk must match the bytes in memory exactly.
    QFile page(dir.filePath(QStringLiteral("18-1.xml")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_EQ(page.readAll(), files.page);
    // The target folder must already exist: missing folders are not created, and the call reports
    // false.
    EXPECT_FALSE(WritePlayerFiles(dir.filePath(QStringLiteral("none/deeper")), files));
}

TEST(Charts, BlockRuleAndValues)
{
    // The number holds red in its lowest byte, so the bytes change places: 05 00 A0 is written as
    // A0 00 05. Only the lower 24 bits count, which is why -1 gives `FFFFFF`.
    const struct
    {
        qint32 color;
        const char *hex;
    } colors[] = {{0x0500A0, "A00005"}, {0x11DD88, "88DD11"}, {0, "000000"}, {-1, "FFFFFF"}};
    for (const auto &c : colors)
        EXPECT_EQ(ColorHex(c.color), QLatin1String(c.hex));
    // Quote, dollar sign and backslash each get a backslash, since the text ends up in a
    // double-quoted PHP string, where `$c` would be taken for a variable.
    EXPECT_EQ(PhpString(QStringLiteral("a\"b$c\\d")), QStringLiteral("a\\\"b\\$c\\\\d"));

    QString page = QStringLiteral("head //x> \r\nold\r\nlines\r\n//<x tail");
    // Both markers stay, as do the blank after the first and the text around them. Only the lines
    // between them are exchanged, so the page can be rewritten later.
    ASSERT_TRUE(RewriteBlock(page,
                             MarkedBlock{QStringLiteral("//x>"), 1, false, QStringLiteral("//<x")},
                             {QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_EQ(page, QStringLiteral("head //x> \r\none\r\ntwo\r\n//<x tail"));
    // A missing marker leaves the page alone.
    const QString before = page;
    EXPECT_FALSE(RewriteBlock(page,
                              MarkedBlock{QStringLiteral("//y>"), 0, false, QStringLiteral("//<y")},
                              {QStringLiteral("z")}));
    // Here the start marker is found and only the end marker is missing, so both have to be
    // located before anything is cut.
    EXPECT_FALSE(RewriteBlock(page,
                              MarkedBlock{QStringLiteral("//x>"), 0, false, QStringLiteral("//<q")},
                              {QStringLiteral("z")}));
    EXPECT_EQ(page, before);
}

TEST(Charts, StatsPageFromTheTemplate)
{
    const std::optional<QString> templ =
        ReadChartPage(ProgramFile(QStringLiteral("CleanDB/stats_init.php")));
    ASSERT_TRUE(templ);
    StatsAppearance look;
    look.pie3d = false;
    look.transition = QStringLiteral("dissolve");
    // Thirteen different colours, from 0x010203 up to 0x0D1A27, so a colour read back from the
    // wrong place would show.
    for (int i = 0; i < 13; ++i)
        look.colors[size_t(i)] = 0x010203 * (i + 1);
    look.colors[0] = 0x0500A0;
    // The last number sorts the rows into their charts: two rows have 3, one has 4 and three have
    // 5. Each chart needs at least one row. Quote and dollar sign are there to test the escaping.
    const QList<StatsRow> rows{
        {QStringLiteral("20M"), 3.0 / 7 * 100, 0, 3}, {QStringLiteral("40M"), 4.0 / 7 * 100, 5, 3},
        {QStringLiteral("SSB \"wide\""), 100, 0, 4},  {QStringLiteral("Confirmed"), 50, 0, 5},
        {QStringLiteral("Not confirmed"), 25, 10, 5}, {QStringLiteral("$Pending"), 25, 0, 5},
    };
    const std::optional<QString> once = StatsChartPage(*templ, look, rows);
    ASSERT_TRUE(once);
    // The finished page serves as the template for a second run. Equal bytes show that blocks are
    // replaced, not added to, and that the markers are still in place.
    const std::optional<QString> twice = StatsChartPage(*once, look, rows);
    ASSERT_TRUE(twice);
    EXPECT_EQ(once->toUtf8(), twice->toUtf8());
    // 3 / 7 * 100 is written with 15 significant digits.
    EXPECT_TRUE(once->contains(QStringLiteral("<number bevel='data'>42.8571428571429</number>")));
    EXPECT_TRUE(once->contains(QStringLiteral("Print \"<color>A00005</color>\";")));
    EXPECT_TRUE(once->contains(QStringLiteral("<string>SSB \\\"wide\\\"</string>")));
    EXPECT_TRUE(once->contains(QStringLiteral("<string>\\$Pending</string>")));
    EXPECT_TRUE(once->contains(QStringLiteral("print \"<chart_type>pie</chart_type>\";")));
    // Every marker once: the blocks of each kind list the same slices.
    EXPECT_EQ(once->count(QStringLiteral("<number>")), 6);
    EXPECT_EQ(once->count(QStringLiteral("//explode5>")), 1);

    const StatsAppearance read = ReadStatsAppearance(*once);
    EXPECT_FALSE(read.pie3d);
    EXPECT_EQ(read.transition, QStringLiteral("dissolve"));
    EXPECT_EQ(read.colors, look.colors);
    // The template itself reads as 3D, so the false read above can only come from what was
    // written.
    EXPECT_TRUE(ReadStatsAppearance(*templ).pie3d);
    // A page without markers still gives a result, with `None` as the transition.
    EXPECT_EQ(ReadStatsAppearance(QStringLiteral("no markers")).transition, QStringLiteral("None"));

    // A kind without rows stops before anything is written.
    QString error;
    // The first three rows hold kinds 3 and 4 but no 5, so the third chart would have no slices.
    EXPECT_FALSE(StatsChartPage(*templ, look, rows.mid(0, 3), &error));
    EXPECT_EQ(error,
              QStringLiteral("Log stats not found.  Please open Stats Data and Make Stats."));
}

TEST(Charts, SmeterPageRoundTrip)
{
    const std::optional<QString> templ =
        ReadChartPage(ProgramFile(QStringLiteral("CleanDB/subcharts.php")));
    ASSERT_TRUE(templ);
    // The five colours all differ, so two fields exchanged by the writer or the reader would be
    // noticed.
    const SmeterDesign d{QStringLiteral("line"), 0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0x0500A0};
    const QString page = SubchartsPage(*templ, d);
    // Writing the same design into the finished page must give the same page again.
    EXPECT_EQ(SubchartsPage(page, d), page);
    EXPECT_TRUE(page.contains(QStringLiteral("$locolor=\"FF0000\";")));
    // This is the last colour, 0x0500A0, with its bytes in the order that ColorHex writes.
    EXPECT_TRUE(page.contains(QStringLiteral("print \"positive_color='A00005' \";")));
    const SmeterDesign back = ReadSmeterDesign(page);
    EXPECT_EQ(back.style, d.style);
    EXPECT_EQ(back.peak, d.peak);
    EXPECT_EQ(back.back, d.back);
}

#include "main/website/webenginesetup.h"

namespace {

// Root gets the engine without Chromium's sandbox (which would end the
// program); anyone else, or a value set outside, is left as it is.
TEST(WebEngineSetup, RootRunsWithoutTheSandbox)
{
    // The value alone cannot tell an unset variable from an empty one, so both facts are kept for
    // the restore at the end.
    const QByteArray before = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const bool wasSet = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
    // A value already set would be left alone by PrepareWebEngine, so the test has to start
    // without one.
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    // The argument is the user's number: 1000 stands for an ordinary user and 0 is root.
    velorin::website::PrepareWebEngine(1000);
    EXPECT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"));
    velorin::website::PrepareWebEngine(0);
    EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), "1");
    // A value set beforehand wins even for root: `0` must not be replaced by `1`.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "0");
    velorin::website::PrepareWebEngine(0);
    EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), "0");
    // The environment belongs to the whole process, so later tests would otherwise see what this
    // one left behind.
    if (wasSet)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", before);
    else
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
}

} // namespace
