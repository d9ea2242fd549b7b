/*
 * Checks the steps from a window to its help page: HelpTopicFor turns a window name and tree key
 * into a topic, and HelpPageUrl turns a topic and the folder found by FindHelpFolder into a file
 * URL.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "main/mainwindow/help/contexthelp.h"

namespace velorin {
namespace {

TEST(ContextHelp, TopicsByWindowAndTreeKey)
{
    struct Case
    {
        const char *window, *key;
        std::optional<QString> topic;
    };
    // Three results are told apart: a topic with its page, an empty string for the default page,
    // and nullopt for no topic at all. Form61 without a key gives nullopt, while frmOptions
    // without one has a page.
    const Case cases[] = {
        {"MDIForm1", "", QStringLiteral("::/Main_Window.htm")},
        {"Form54", "", QStringLiteral("::/Awards.htm#DXCC_Entity_Status_Grid")},
        {"Form85", "", QStringLiteral("::/Log.htm")},
        {"form23", "", QString()}, // names compare exactly: the default page
        {"Form95", "", QString()},
        {"Form37", "", QStringLiteral("::/DX_Spots.htm")}, // a value dialog of the rule editor
        {"Form61", "Radio C Name", QStringLiteral("::/Configuring_Velorin.htm#Radio")},
        {"Form61", "Radio A Log Name", std::nullopt},
        {"Form61", "All Radios Modes", QStringLiteral("::/Configuring_Velorin.htm#AllRadios")},
        {"Form61", "PstRotator", QStringLiteral("::/Rotors_and_Antennas.htm")},
        {"Form61", "WinKeyer Outputs", QStringLiteral("::/Configuring_Velorin.htm#winkeyer")},
        {"Form61", "", std::nullopt},
        {"Form43", "External DX Atlas", QStringLiteral("::/Configuring_Velorin.htm#External")},
        {"Form44", "Unknown", std::nullopt},
        {"Form44", "Circle Map", QStringLiteral("::/Configuring_Velorin.htm#CircleMap")},
        {"frmOptions", "Callbook US", QStringLiteral("::/Callsign_Lookup.htm")},
        {"frmOptions", "", QStringLiteral("::/Configuring_Velorin.htm")},
    };
    // The rows share one check, so the window and key are printed to tell which one failed.
    for (const Case &c : cases)
        EXPECT_EQ(HelpTopicFor(QLatin1String(c.window), QLatin1String(c.key)), c.topic)
            << c.window << " " << c.key;
}

TEST(ContextHelp, PagesOfTheHelpFolder)
{
    QTemporaryDir program;
    EXPECT_EQ(FindHelpFolder(program.path()), QString()); // no help folder
    EXPECT_TRUE(HelpPageUrl(QString(), QStringLiteral("::/Log.htm")).isEmpty());
    ASSERT_TRUE(QDir(program.path()).mkpath(QStringLiteral("Help/Velorin")));
    const QString folder = FindHelpFolder(program.path());
    EXPECT_EQ(folder, program.path() + QStringLiteral("/Help/Velorin"));
    const QUrl page = HelpPageUrl(folder, QStringLiteral("::/Awards.htm#DXCC_Award"));
    EXPECT_EQ(page.toLocalFile(), folder + QStringLiteral("/Awards.htm"));
    EXPECT_EQ(page.fragment(), QStringLiteral("DXCC_Award"));
    // An empty topic, as form23 gets above, leads to index.htm.
    EXPECT_EQ(HelpPageUrl(folder, QString()).toLocalFile(), folder + QStringLiteral("/index.htm"));
    // From Help/Velorin the two steps up lead to the program's directory, outside the help folder,
    // so no URL comes back.
    EXPECT_TRUE(HelpPageUrl(folder, QStringLiteral("::/../../etc/passwd")).isEmpty());
}

} // namespace
} // namespace velorin
