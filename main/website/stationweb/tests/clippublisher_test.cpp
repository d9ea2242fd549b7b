/*
 * Checks how clip lists, descriptions and answers are parsed, and what publishing a clip uploads,
 * writes and announces. The tests replace both ends of the site: ClipList makes the song list that
 * would be fetched, and Uploads records the files that would be sent. The generated files are then
 * read back from a temporary folder, and the announcement address is decoded into its values.
 */
#include "main/website/stationweb/clippublisher.h"
#include "testsupport/sitepeer.h"
#include "testsupport/tempfolder.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace velorin::stationweb;
using velorin::testing::SitePeer;
using velorin::testing::TempFolder;

namespace {

// Builds a list of `fields` texts, "f0", "f1" and so on, joined by "|". Fields 2 and 6 are left
// empty; they are the third field of the first two clips, at four fields a clip.
QString ClipList(int fields)
{
    QStringList f;
    for (int i = 0; i < fields; ++i)
        f << (i % 4 == 2 && i < 8 ? QString() : QStringLiteral("f%1").arg(i));
    return f.join(QLatin1Char('|'));
}

// Stands in for the site's upload. The function it returns holds a pointer to this object, so the
// object must outlive it. Refused calls count down `failFirst` and leave no entry in `sent`.
struct Uploads
{
    QStringList sent; // "folder/name"
    int failFirst = 0;
    SiteUpload upload()
    {
        return [this](const QString &path, const QString &folder) {
            if (failFirst > 0) {
                --failFirst;
                return false;
            }
            sent << folder + QLatin1Char('/') + QFileInfo(path).fileName();
            return true;
        };
    }
};

} // namespace

TEST(ClipPublisher, ShortListsAndDescriptionsPublishNothing)
{
    // 39 fields are refused as a whole, although they hold nine full clips. 41 fields give ten
    // clips, and the odd one at the end is dropped.
    EXPECT_FALSE(ParseClipList(ClipList(39), QStringLiteral("W1AW")));
    const std::optional<QList<ClipEntry>> clips =
        ParseClipList(ClipList(41), QStringLiteral("W1AW"));
    ASSERT_TRUE(clips);
    ASSERT_EQ(clips->size(), 10);
    // Field 2 is empty in this list, so the artist falls back to a text made from the station's
    // call.
    EXPECT_EQ(clips->at(0).artist, QStringLiteral("Recorded by W1AW"));
    // The tenth clip covers fields 36 to 39, and its description is the last of them.
    EXPECT_EQ(clips->at(9).description, QStringLiteral("f39"));
    EXPECT_FALSE(ParseClipDescription(QStringLiteral("k1abc|text")));
    EXPECT_EQ(ParseClipDescription(QStringLiteral("k1abc|text|Logged by W1AW|x"))->call,
              QStringLiteral("K1ABC"));
    EXPECT_EQ(ClipFileName(QDateTime(QDate(2024, 3, 5), QTime(14, 32))),
              QStringLiteral("VEDE_05-Mar-2024_1432.mp3"));
    EXPECT_EQ(ClipCountFromAnswer(QStringLiteral("CLIPS found: 7 for K1ABC")), 7);
    EXPECT_EQ(ClipCountFromAnswer(QStringLiteral("nothing: 7")), 0);
    // The character after the 7 is a digit outside ASCII. It ends the number, so the count stays
    // 7.
    EXPECT_EQ(ClipCountFromAnswer(QStringLiteral("CLIPS found: 7\u0663 for K1ABC")), 7);
}

TEST(ClipPublisher, TheClipGoesOnTopOfTheSitesListAndIsAnnouncedEncoded)
{
    TempFolder audio;
    audio.writeFile(QStringLiteral("output.mp3"), "mp3");
    audio.writeFile(QStringLiteral("output1.swf"), "swf");
    ClipPublication p;
    p.audioFolder = audio.path();
    p.myCall = QStringLiteral("W1AW");
    p.now = QDateTime(QDate(2024, 3, 5), QTime(14, 32));
    p.announcement.host = QStringLiteral("site.example");
    p.announcement.myCall = QStringLiteral("W1AW");
    p.announcement.mode = QStringLiteral("USB");
    p.announcement.entity = QStringLiteral("291");
    p.announcement.frequency = 1420000;
    // The blanks, "&", "#" and "%" would cut or change the announcement's query if they went out
    // unencoded, and "&" would break the XML lists.
    p.announcement.description = {QStringLiteral("K1ABC"), QStringLiteral("Big & loud #1 100%"),
                                  QStringLiteral("Logged by W1AW")};
    Uploads u;
    u.failFirst = 1; // the song list goes on its repeat
    const PublicationResult r = PublishClip(p, u.upload(), [] { return ClipList(40); });
    const QString f = QStringLiteral("VEDE_05-Mar-2024_1432.mp3");
    // The order matters here, and the clip itself is sent twice, fourth and last. The refused
    // first call is not in the list, so each entry is an upload that succeeded.
    EXPECT_EQ(u.sent,
              (QStringList{QStringLiteral("/audioPlayer05.xml"), QStringLiteral("/audioPlayer.xml"),
                           QStringLiteral("/audioplayer.php"), QStringLiteral("audio/") + f,
                           QStringLiteral("audio/output1.swf"), QStringLiteral("audio/") + f}));
    // Cutting at "/programs" leaves the path and query for the decoder, without scheme and host.
    const QMap<QString, QString> v = SitePeer::values(
        r.announcementUrl.mid(r.announcementUrl.indexOf(QLatin1String("/programs"))));
    EXPECT_EQ(v.value("Note"), QStringLiteral("Big & loud #1 100%"));
    EXPECT_EQ(v.value("Credit"), QStringLiteral("Logged by W1AW"));
    EXPECT_EQ(v.value("Fname"), f);
    EXPECT_EQ(v.value("FilePath"), QStringLiteral("https://site.example/w1aw/audio"));

    QXmlStreamReader playlist(audio.readFile(QStringLiteral("audioPlayer.xml")));
    QStringList sources;
    // atEnd is also true after a parse error, so the loop ends on broken XML too and hasError has
    // to be checked afterwards.
    while (!playlist.atEnd())
        if (playlist.readNext() == QXmlStreamReader::StartElement &&
            playlist.name() == QLatin1String("FILE"))
            sources << playlist.attributes().value(QStringLiteral("src")).toString();
    EXPECT_FALSE(playlist.hasError()) << playlist.errorString().toStdString();
    // Ten clips from the 40 fields plus the new one make 11. The assertion also stops the test
    // before the reads below could touch a missing element.
    ASSERT_EQ(sources.size(), 11);
    EXPECT_EQ(sources.first(), QStringLiteral("audio/") + f);
    EXPECT_EQ(sources.at(1), QStringLiteral("audio/f0"));
    const QByteArray page = audio.readFile(QStringLiteral("audioplayer.php"));
    EXPECT_TRUE(page.startsWith("<?php $filename='audio/stream.mp3';"));
    EXPECT_TRUE(page.contains("audioplayer.php?t=<?php echo microtime(); ?>"));
    EXPECT_TRUE(page.endsWith(" <?php } ?>"));
    EXPECT_TRUE(
        audio.readFile(QStringLiteral("audioPlayer05.xml")).contains("K1ABC Big &amp; loud"));

    // A stream piece only replaces stream.mp3.
    Uploads stream;
    // The list source now returns an empty text, yet the piece is still sent, and no announcement
    // address results.
    p.streamMode = true;
    EXPECT_TRUE(
        PublishClip(p, stream.upload(), [] { return QString(); }).announcementUrl.isEmpty());
    EXPECT_EQ(stream.sent, QStringList{QStringLiteral("audio/stream.mp3")});
}
