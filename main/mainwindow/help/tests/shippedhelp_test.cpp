/*
 * Checks the real help folder, named by SHIPPED_HELP, against the code that reads it: the pages
 * behind HelpPageUrl, the links between pages, the answers of SearchHelpPages and the pop-up text
 * file. Read turns a file that cannot be opened into an empty string, so the tests take an empty
 * page as a missing one. The tests share only the folder's path and can run in any order.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include "main/mainwindow/help/contexthelp.h"
#include "main/mainwindow/help/helpsearch.h"
#include "main/mainwindow/help/popuptexts.h"

// The help folder as the build lays it next to the program.

namespace velorin {
namespace {

const QString kFolder = QStringLiteral(SHIPPED_HELP);

QString Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The quotes are part of the match, so a search for "rig" does not stop at id="rig2". Only
// double-quoted attributes with no space around the equals sign count, and case matters.
bool HasAnchor(const QString &html, const QString &anchor)
{
    const QString quoted = QLatin1Char('"') + anchor + QLatin1Char('"');
    return html.contains(QStringLiteral("id=") + quoted) ||
           html.contains(QStringLiteral("name=") + quoted);
}

QStringList Pages()
{
    // Bare file names, so they compare directly with the file part of a link.
    return QDir(kFolder).entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
}

TEST(ShippedHelp, EveryTopicTheProgramOpensHasItsPageAndPlace)
{
    ASSERT_TRUE(QFileInfo(kFolder).isDir()) << "the build lays out " << kFolder.toStdString();
    QStringList topics = HelpTopics();
    // A lower bound lets topics be added freely, yet keeps a nearly empty list from passing the
    // loop below.
    ASSERT_GT(topics.size(), 40);
    topics << QString(); // the default page: Help > Index, windows without a page
    for (const QString &topic : topics) {
        // The local path leaves out the fragment, so the page is read first and the place on it is
        // checked apart.
        const QUrl url = HelpPageUrl(kFolder, topic);
        const QString html = Read(url.toLocalFile());
        ASSERT_FALSE(html.isEmpty()) << "no page for " << topic.toStdString();
        EXPECT_TRUE(html.contains(QLatin1String("<title>"))) << topic.toStdString();
        if (url.hasFragment()) {
            EXPECT_TRUE(HasAnchor(html, url.fragment()))
                << "no place " << url.fragment().toStdString() << " for " << topic.toStdString();
        }
    }
}

// Every link of every page leads to a page of the folder (and to a place
// on it); the index reaches every page.
TEST(ShippedHelp, LinksLeadToPagesAndTheIndexReachesThemAll)
{
    static const QRegularExpression link(QStringLiteral("href=\"([^\"]*)\""));
    QSet<QString> linkedFromIndex;
    QStringList broken;
    for (const QString &page : Pages()) {
        const QString html = Read(QDir(kFolder).filePath(page));
        for (auto m = link.globalMatch(html); m.hasNext();) {
            const QString target = m.next().captured(1);
            // A colon marks a scheme such as "mailto:", which no file of the folder can answer.
            if (target.contains(QLatin1Char(':'))) {
                broken << page + QStringLiteral(": leaves the folder: ") + target;
                continue;
            }
            // "PSK.htm#macro" splits into "PSK.htm" and "macro"; "#macro" has an empty file part
            // and is looked up on the page that holds the link.
            const QString file = target.section(QLatin1Char('#'), 0, 0);
            const QString anchor = target.section(QLatin1Char('#'), 1);
            const QString html2 = file.isEmpty() ? html : Read(QDir(kFolder).filePath(file));
            if (html2.isEmpty() || (!anchor.isEmpty() && !HasAnchor(html2, anchor)))
                broken << page + QStringLiteral(": ") + target;
            if (page == QLatin1String("index.htm") && !file.isEmpty())
                linkedFromIndex << file;
        }
    }
    EXPECT_TRUE(broken.isEmpty()) << broken.join(QLatin1Char('\n')).toStdString();
    // A second pass is needed because index.htm comes somewhere in the middle of the name order,
    // so the set is complete only after the first loop.
    for (const QString &page : Pages()) {
        if (page != QLatin1String("index.htm"))
            EXPECT_TRUE(linkedFromIndex.contains(page))
                << page.toStdString() << " not in the index";
    }
}

TEST(ShippedHelp, TheSearchFindsThePagesOfAWord)
{
    const struct
    {
        const char *words, *page;
    } cases[] = {
        {"WinKeyer", "Configuring_Velorin.htm"},
        {"great circle", "Configuring_Velorin.htm"},
        {"macro", "PSK.htm"},
        {"express setup", "Express_start.htm"},
    };
    for (const auto &c : cases) {
        // Only the presence of the page counts here; the order of hits is checked further down.
        QStringList found;
        for (const HelpPageHit &hit : SearchHelpPages(kFolder, QLatin1String(c.words)))
            found << hit.file;
        EXPECT_TRUE(found.contains(QLatin1String(c.page))) << c.words;
    }
    EXPECT_TRUE(SearchHelpPages(kFolder, QStringLiteral("xyzzyplugh")).isEmpty());
    // The page named by the words comes first, before pages that use them
    // more often.
    EXPECT_EQ(SearchHelpPages(kFolder, QStringLiteral("band spotter")).value(0).title,
              QStringLiteral("Band Spotter"));
    // Here and above, value(0) on an empty list gives a default hit, so a search without results
    // fails the comparison instead of reading past the end.
    EXPECT_EQ(SearchHelpPages(kFolder, QStringLiteral("Band Plan")).value(0).file,
              QStringLiteral("Band_Plan.htm"));
}

// The folder carries the controls' pop-up texts, the same the program has
// built in for a folder without them.
TEST(ShippedHelp, ThePopupTextsShipInTheFolder)
{
    const QString path = PopupTextPath(kFolder);
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(kFolder).absoluteFilePath());
    EXPECT_EQ(Read(path), Read(QStringLiteral(":/help/VelorinText.txt")));
    // Two unreadable files would compare equal as empty strings, so the number of texts is checked
    // as well.
    EXPECT_GT(PopupTexts::fromFile(path).size(), 200);
}

} // namespace
} // namespace velorin
