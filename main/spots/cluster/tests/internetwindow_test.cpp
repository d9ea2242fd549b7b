#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <gtest/gtest.h>
#include <optional>

#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/core/settingsstore.h"
#include "main/core/tests/settingsfilefixture.h"
#include "main/core/textencoders.h"
#include "main/radio/webconnector.h"
#include "main/spots/cluster/finddialog.h"
#include "main/spots/cluster/internetcluster.h"
#include "netservers/tests/testservers.h"
#include "nimbrelproxy.h"
#include "testsupport/hovertip.h"
#include "testsupport/modalanswer.h"
#include "testsupport/tempfolder.h"

using namespace velorin;
using namespace velorin::cluster;

namespace {
// One line as the web cluster's spot table gives it: spotter (10), kHz (9),
// a blank, call (10), comment (30), a blank, time.
QString TableLine(const char *spotter, const char *khz, const char *call, const char *comment)
{
    return QString::fromLatin1(spotter).leftJustified(10) +
           QString::fromLatin1(khz).rightJustified(9) + QLatin1Char(' ') +
           QString::fromLatin1(call).leftJustified(10) +
           QString::fromLatin1(comment).leftJustified(30) + QStringLiteral(" 1234 17 Dec\r\n");
}
const QString kNewest = TableLine("W3LPL-@", "14025.0", "JA1ABC", "CQ TEST up 2");
const QString kOlder = TableLine("K1TTT-#", "7003.5", "ZS6ABC", "CW");
// The web cluster site's page around its lines.
QByteArray Page(const QString &lines)
{
    return ("<html><head><title>DX Summit</title></head><body><pre>\r\n" + lines +
            "</pre></body></html>")
        .toLatin1();
}
} // namespace

TEST(InternetCluster, SummaryTuneAndProgressTexts)
{
    // Up to 75 characters the comment is cut to 30, beyond to 36.
    ASSERT_EQ(kNewest.size(), 74);
    const auto s = SummariseSpotPane(kNewest);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->announce, QStringLiteral("JA1ABC"));
    EXPECT_EQ(s->announce1, QStringLiteral("14025.0 CQ TEST up 2 (tnx W3LPL via the Web) "));
    const auto longer = SummariseSpotPane(kNewest + kOlder);
    ASSERT_TRUE(longer);
    EXPECT_EQ(longer->announce1,
              QStringLiteral("14025.0 CQ TEST up 2                   1 (tnx W3LPL via the Web) "));
    const auto skimmer = SummariseSpotPane(kOlder + kNewest);
    ASSERT_TRUE(skimmer);
    EXPECT_TRUE(skimmer->announce1.endsWith(QLatin1String("(tnx K1TTT via Skimmer) ")));
    EXPECT_FALSE(SummariseSpotPane(kNewest.left(72)));

    const std::pair<QString, RadioFrequency> tunes[] = {
        // Seven characters from the tenth: the tenths digit is not read.
        {QStringLiteral("W3LPL     14195.5  JA1ABC"), 1419500},
        {QStringLiteral("W3LPL-@   7003.5   ZS6ABC"), 700350},
        {QStringLiteral("W3LPL    1 4 195.5 JA1ABC"), 1419500}, // blanks inside are skipped
        {QStringLiteral("AB1CDEFGHI14195.0  X"), 0},            // a ten-letter spotter
        // A digit of another script ends the number.
        {QStringLiteral("W3LPL     14195\u0663.5 JA1ABC"), 1419500},
        {QStringLiteral("W3LPL     1419\u06635  JA1ABC"), 141900},
        {QString(), 0}};
    for (const auto &[pane, want] : tunes)
        EXPECT_EQ(NewestSpotFrequency(pane), want) << pane.toStdString();

    EXPECT_EQ(WebProgressText(1),
              QStringLiteral("Looking up the IP address of the web cluster..."));
    EXPECT_EQ(WebProgressText(100), QStringLiteral("Web access cancelled."));
    EXPECT_EQ(WebProgressText(8), QString());
    EXPECT_FALSE(WebProgressText(42));
    EXPECT_FALSE(WebProgressText(0)) << "status 0 leaves the panel's text";
}

// The real web server program, started in a scratch home, and a local site.
class InternetClusterWeb : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
        velorin::testing::UseScratchHome(home);
        connector.emplace();
        ASSERT_TRUE(connector->clsWeb()) << "nimbrel did not start";
        connector->clsWeb()->NimbrelOK();
        connector->clsWeb()->EnableWebOperation();
    }

    // A window whose web cluster page is the site's "/spots".
    Form5 &openOnSite()
    {
        siteGlobals.SpotManager.chooseWebCluster(site.base() + QStringLiteral("/spots"));
        window = std::make_unique<Form5>(siteGlobals, siteInternet, Form5::Services{});
        return *window;
    }

    velorin::testing::TempFolder home;
    std::optional<radio::WebConnector> connector;
    velorin::testing::TestHttpServer site;
    Globals siteGlobals;
    InternetState siteInternet;
    std::unique_ptr<Form5> window;
};

// Against a local web server through the real web server program: Get DX
// tests the connection, asks for the page and shows it newest first; Hold
// keeps the next page back until it is released; Tune files the newest.
TEST_F(InternetClusterWeb, PagesFromALocalWebServer)
{
    site.setPage("/spots.txt", Page(kOlder));
    Globals g;
    g.WebClusterEnable = true;
    g.SpotManager.chooseWebCluster(site.base() + QStringLiteral("/spots.txt"));
    g.PingHost = QStringLiteral("127.0.0.1");
    int offline = 0;
    Form5::Services services;
    InternetState internet;
    Form5 w(g, internet, services);
    QObject::connect(&w, &Form5::markOffline, [&offline](int, const QString &) { ++offline; });
    auto *spotsPane = w.findChild<QTextEdit *>(QStringLiteral("RemoteText"));
    NimbrelProxy &web = *connector->clsWeb();

    // Asking: with the internet the page comes, without it the offline box.
    w.getDXSpots();
    ASSERT_TRUE(QTest::qWaitFor([&] { return offline > 0 || !site.requests().isEmpty(); }, 10000));

    // Every delivered page shows, whoever asked for it.
    web.GetWebClusterSpots(g.SpotManager.WebClusterURL());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return spotsPane->toPlainText().contains("ZS6ABC"); }, 10000));
    site.setPage("/spots.txt", Page(kNewest));
    web.GetWebClusterSpots(g.SpotManager.WebClusterURL());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return spotsPane->toPlainText().startsWith("W3LPL"); }, 10000));
    EXPECT_TRUE(spotsPane->toPlainText().contains("ZS6ABC"));
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("Announce"))->text(), QStringLiteral("JA1ABC"));
    // Tune reads seven characters from the tenth, here "   1402".
    w.tuneToNewestSpot();
    EXPECT_EQ(g.Rig().lPendingFrequency, 140200);

    // Held: the page waits; released: it shows.
    w.toggleHold();
    site.setPage("/spots.txt", Page(TableLine("DL1XYZ", "21025.0", "VP8XYZ", "QRX")));
    QSignalSpy delivered(&web, &NimbrelProxy::WebData);
    web.GetWebClusterSpots(g.SpotManager.WebClusterURL());
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.count() > 0; }, 10000));
    EXPECT_FALSE(spotsPane->toPlainText().contains("VP8XYZ"));
    // Released: the pending text shows, the page shown last and the held one.
    w.toggleHold();
    EXPECT_TRUE(spotsPane->toPlainText().contains("VP8XYZ"));
}

// The site's spot table becomes lines only on a page that names the site;
// Hold keeps pages in the order they came, and the text stays pending after
// it is shown on release. Tune reads the formatted frequency column.
TEST_F(InternetClusterWeb, TablePagesAndHeldPagesFromALocalWebServer)
{
    Globals &g = siteGlobals;
    Form5 &w = openOnSite();
    auto *pane = w.findChild<QTextEdit *>(QStringLiteral("RemoteText"));
    NimbrelProxy &web = *connector->clsWeb();
    QSignalSpy delivered(&web, &NimbrelProxy::WebData);
    const auto deliver = [&](const QByteArray &page) {
        site.setPage("/spots", page);
        const int before = delivered.count();
        web.GetWebClusterSpots(g.SpotManager.WebClusterURL());
        return QTest::qWaitFor([&] { return delivered.count() > before; }, 10000);
    };
    const auto tool = [&w](const char *name) {
        w.findChild<QAction *>(QLatin1String(name))->trigger();
    };
    const QByteArray table =
        "<table id=\"ctl00_content_GridView2\"><tr>\n<td class=\"toptd\">W3LPL-@</td>"
        "<td class=\"frequency\"><a href=\"/x?frequency=14025.5\">14025.5</a></td>"
        "<td class=\"toptd\">JA1ABC</td><td class=\"toptd\">CQ TEST</td>"
        "<td class=\"toptd\">930 17.12</td>\n</tr>\n</table>";

    ASSERT_TRUE(deliver("<html><body><p>DX-Summit</p>" + table + "</body></html>"));
    EXPECT_TRUE(
        pane->toPlainText().startsWith(QStringLiteral("W3LPL     14025.5   JA1ABC    CQ TEST")))
        << pane->toPlainText().toStdString();
    tool("tbWebTune");
    EXPECT_EQ(g.Rig().lPendingFrequency, 1402500);

    tool("tbWebClear");
    ASSERT_TRUE(deliver("<html><body><p>DX Summit</p>" + table + "</body></html>"));
    EXPECT_TRUE(pane->toPlainText().startsWith(QStringLiteral("<html>")))
        << pane->toPlainText().toStdString();

    tool("tbWebClear");
    tool("tbWebHold");
    ASSERT_TRUE(deliver(Page(kOlder)));
    ASSERT_TRUE(deliver(Page(kNewest)));
    EXPECT_TRUE(pane->toPlainText().isEmpty());
    tool("tbWebHold");
    // The page shown last, then the held pages in the order they came.
    const auto inOrder = [pane](const QStringList &calls) {
        const QString text = pane->toPlainText();
        qsizetype at = 0;
        for (const QString &call : calls)
            if ((at = text.indexOf(call, at)) < 0)
                return false;
        return true;
    };
    EXPECT_TRUE(inOrder({"<html>", "ZS6ABC", "JA1ABC"})) << pane->toPlainText().toStdString();
    tool("tbWebClear");
    tool("tbWebHold");
    ASSERT_TRUE(deliver(Page(TableLine("DL1XYZ", "21025.0", "VP8XYZ", "QRX"))));
    tool("tbWebHold");
    EXPECT_TRUE(inOrder({"<html>", "ZS6ABC", "JA1ABC", "VP8XYZ"}))
        << pane->toPlainText().toStdString();

    // With the site's own address, released text shows as delivered.
    ASSERT_TRUE(deliver(Page(kOlder)));
    tool("tbWebClear");
    tool("tbWebHold");
    ASSERT_TRUE(deliver("<html><body><p>DX-Summit</p>" + table + "</body></html>"));
    g.SpotManager.chooseWebCluster(QStringLiteral("http://www.DXSummit.fi/DXSpots.aspx"));
    tool("tbWebHold");
    EXPECT_TRUE(inOrder({"ZS6ABC", "<html>", "W3LPL-@"})) << pane->toPlainText().toStdString();

    // A table page shown is kept as its lines: released again, the lines show.
    g.SpotManager.chooseWebCluster(site.base() + QStringLiteral("/spots"));
    tool("tbWebClear");
    ASSERT_TRUE(deliver("<html><body><p>DX-Summit</p>" + table + "</body></html>"));
    g.SpotManager.chooseWebCluster(QStringLiteral("http://www.dxsummit.fi/DXSpots.aspx"));
    tool("tbWebHold");
    tool("tbWebHold");
    EXPECT_TRUE(inOrder({"W3LPL     14025.5", "W3LPL     14025.5"}))
        << pane->toPlainText().toStdString();
    EXPECT_FALSE(pane->toPlainText().contains(QStringLiteral("<html>")));
}

// The table's columns count characters: one beyond the basic plane (an
// emoji in a comment) is one character and is never cut in half.
TEST_F(InternetClusterWeb, TableColumnsCountCharactersBeyondTheBasicPlaneOnce)
{
    Form5 &w = openOnSite();
    auto *pane = w.findChild<QTextEdit *>(QStringLiteral("RemoteText"));
    const QString smile = QString::fromUcs4(U"\U0001F600", 1);
    const auto row = [](const QString &note) {
        return QStringLiteral("<tr>\n<td class=\"toptd\">W3LPL</td><td class=\"frequency\"><a "
                              "href=\"/x?frequency=14025.5\">14025.5</a></td><td "
                              "class=\"toptd\">JA1ABC</td><td class=\"toptd\">%1</td><td "
                              "class=\"toptd\">930 17.12</td>\n</tr>\n")
            .arg(note);
    };
    const QString atTheCut = QString(29, QLatin1Char('x')) + smile + QStringLiteral("yz");
    const QString early = QStringLiteral("tnx ") + smile + QLatin1Char(' ') + QString(40, 'a');
    site.setPage("/spots", (QStringLiteral("<html><body><p>DX-Summit</p><table "
                                           "id=\"ctl00_content_GridView2\">") +
                            row(atTheCut) + row(early) + QStringLiteral("</table></body></html>"))
                               .toUtf8());
    connector->clsWeb()->GetWebClusterSpots(siteGlobals.SpotManager.WebClusterURL());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->toPlainText().contains("930 17.12"); }, 10000));
    const QStringList lines = pane->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << pane->toPlainText().toStdString();
    const QString head = QStringLiteral("W3LPL     14025.5   JA1ABC    ");
    EXPECT_EQ(lines.at(0), head + QString(29, QLatin1Char('x')) + smile + " 930 17.12");
    EXPECT_EQ(lines.at(1), head + QStringLiteral("tnx ") + smile + QLatin1Char(' ') +
                               QString(24, 'a') + " 930 17.12");

    // The summary's comment, the 36 characters after the frequency, ends
    // with the whole emoji.
    site.setPage("/spots", (QStringLiteral("<html><body><p>DX-Summit</p><table "
                                           "id=\"ctl00_content_GridView2\">") +
                            row(QString(24, QLatin1Char('x')) + smile + QStringLiteral("yz")) +
                            QStringLiteral("</table></body></html>"))
                               .toUtf8());
    connector->clsWeb()->GetWebClusterSpots(siteGlobals.SpotManager.WebClusterURL());
    auto *summary = w.findChild<QLabel *>(QStringLiteral("Announce1"));
    ASSERT_TRUE(summary);
    ASSERT_TRUE(QTest::qWaitFor([&] { return summary->text().contains(smile); }, 10000))
        << summary->text().toStdString();
    EXPECT_EQ(summary->text(), QStringLiteral("14025.5 JA1ABC    ") + QString(24, 'x') + smile +
                                   QStringLiteral(" (tnx W3LPL) "));

    // The pane keeps its first 2000 characters: here the 2000th is the
    // emoji that begins the last row's comment (a first row of 123
    // characters, then rows of 71 with their line ends).
    w.findChild<QAction *>(QStringLiteral("tbWebClear"))->trigger();
    QString rows =
        row(QStringLiteral("cq"))
            .replace(QStringLiteral("930 17.12"), QStringLiteral("930 17.12") + QString(52, 't'));
    for (int i = 1; i < 27; ++i)
        rows += row(QStringLiteral("cq"));
    rows += row(smile + QStringLiteral(" up 2"));
    site.setPage("/spots", (QStringLiteral("<html><body><p>DX-Summit</p><table "
                                           "id=\"ctl00_content_GridView2\">") +
                            rows + QStringLiteral("</table></body></html>"))
                               .toUtf8());
    connector->clsWeb()->GetWebClusterSpots(siteGlobals.SpotManager.WebClusterURL());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane->toPlainText().isEmpty(); }, 10000));
    const QString shown = pane->toPlainText();
    EXPECT_EQ(CharacterCount(shown), 2000);
    EXPECT_TRUE(shown.endsWith(head + smile)) << shown.right(80).toStdString();
}

// A font changed in the settings reaches the panes at the next activation.
TEST(InternetCluster, TheTextFontFollowsTheSettingsAtActivation)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    Globals g;
    g.Settings = velorin::testing::ScratchSettings(home);
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("TelnetFontSize"), 8);
    InternetState internet;
    QMdiArea mdi;
    QMdiSubWindow *cluster = mdi.addSubWindow(new Form5(g, internet, Form5::Services{}));
    QMdiSubWindow *other = mdi.addSubWindow(new QWidget);
    mdi.show();
    cluster->show();
    other->show();
    auto *spots = cluster->findChild<QTextEdit *>(QStringLiteral("RemoteText"));
    mdi.setActiveSubWindow(cluster);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spots->font().pointSize() == 8; }, 5000));
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("TelnetFontSize"), 12);
    mdi.setActiveSubWindow(other);
    EXPECT_EQ(spots->font().pointSize(), 8);
    mdi.setActiveSubWindow(cluster);
    EXPECT_EQ(spots->font().pointSize(), 12);
    EXPECT_EQ(cluster->findChild<QTextEdit *>(QStringLiteral("PrivateText"))->font().pointSize(),
              12);
}

// The window's Alt keys act when they are let go, wherever the focus is;
// after a click on the bar the top panel holds the focus.
TEST(InternetCluster, KeysActOnReleaseAndABarClickFocusesTheTopPanel)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    Globals g;
    InternetState internet;
    Form5 w(g, internet, Form5::Services{});
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *hold = w.findChild<QAction *>(QStringLiteral("tbWebHold"));
    auto *tabs = w.findChild<QWidget *>(QStringLiteral("SSTab1"));
    tabs->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabs->hasFocus(); }, 2000));
    QTest::keyPress(tabs, Qt::Key_O, Qt::AltModifier);
    EXPECT_FALSE(hold->isChecked()) << "pressed only";
    QTest::keyRelease(tabs, Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(hold->isChecked());

    auto *bar = w.findChild<QToolBar *>(QStringLiteral("ActiveBar1"));
    ASSERT_TRUE(bar);
    QTest::mouseClick(bar->widgetForAction(hold), Qt::LeftButton);
    EXPECT_FALSE(hold->isChecked());
    auto *panel = w.findChild<QWidget *>(QStringLiteral("Picture1"));
    EXPECT_EQ(QApplication::focusWidget(), panel);
    // The top panel's divider runs across it.
    auto *line = panel->findChild<QFrame *>(QStringLiteral("Line1"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->frameShape(), QFrame::HLine);
    const auto *summary = panel->findChild<QLabel *>(QStringLiteral("Announce1"));
    EXPECT_GE(line->geometry().right(), summary->geometry().right());
}

// Ctrl+F over a selection of two lines: the search box opens with the
// selected lines as the pane's text holds them, and Find Next (Enter) finds
// that selection itself.
TEST(InternetCluster, FindOpensWithTheSelectedLinesAndFindsThem)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    Globals g;
    InternetState internet;
    Form5 w(g, internet, Form5::Services{});
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *spots = w.findChild<QTextEdit *>(QStringLiteral("RemoteText"));
    spots->setPlainText(
        QStringLiteral("W3LPL 14025.0 JA1ABC\nK1TTT 7003.5 ZS6ABC\nJA1ABC\nK1TTT\n"));
    QTextCursor c = spots->textCursor();
    c.setPosition(14);
    c.setPosition(26, QTextCursor::KeepAnchor); // "JA1ABC" to "K1TTT"
    spots->setTextCursor(c);
    spots->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spots->hasFocus(); }, 2000));
    QString searched;
    bool found = false;
    velorin::testing::ModalAnswer<Dialog10> answer([&](Dialog10 &find) {
        auto *what = find.findChild<QLineEdit *>(QStringLiteral("Text1"));
        auto *next = find.findChild<QPushButton *>(QStringLiteral("OKButton"));
        searched = what->text();
        spots->moveCursor(QTextCursor::End);
        QTest::keyClick(what, Qt::Key_Return);
        found = next->isEnabled() && spots->textCursor().selectionStart() == 14 &&
                spots->textCursor().selectionEnd() == 26;
        QTest::keyClick(what, Qt::Key_Escape);
    });
    QTest::keyPress(spots, Qt::Key_F, Qt::ControlModifier);
    QTest::keyRelease(spots, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(searched, QStringLiteral("JA1ABC\nK1TTT"));
    EXPECT_TRUE(found);
}

// The pointer resting on a tool of the bar shows its tip while tool tips
// are on, and nothing (not even the caption) while they are off.
TEST(InternetCluster, TheBarShowsTipsOnlyWithToolTipsOn)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    for (const bool tips : {true, false}) {
        SCOPED_TRACE(tips ? "tips on" : "tips off");
        Globals g;
        g.DisplayToolTips = tips;
        InternetState internet;
        Form5 w(g, internet, Form5::Services{});
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        auto *bar = w.findChild<QToolBar *>(QStringLiteral("ActiveBar1"));
        auto *tune = w.findChild<QAction *>(QStringLiteral("tbWebTune"));
        ASSERT_TRUE(bar && tune && bar->widgetForAction(tune));
        EXPECT_EQ(velorin::testing::HoverTip(*bar->widgetForAction(tune)),
                  tips ? QStringLiteral("Tune rig to this frequency") : QString());
    }
}

// Each tool of the window, the one kept off the bar included, has its
// caption and tip.
TEST(InternetCluster, EveryToolHasItsCaptionAndTip)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    Globals g;
    g.DisplayToolTips = true;
    InternetState internet;
    Form5 w(g, internet, Form5::Services{});
    const struct
    {
        const char *name, *caption, *tip;
    } tools[] = {{"tbWebTune", "T&une", "Tune rig to this frequency"},
                 {"tbWebClear", "&Clear", "Clear dx spot panel"},
                 {"tbWebHold", "H&old", "Stop incoming data"},
                 {"tbWebGetDX", "Get D&X", "Get latest spots"},
                 {"tbWebGetAnn", "&Get Ann", "Get public announcements"},
                 {"tbWebCancel", "Cance&l", "Stop transfer"},
                 {"tbWebAnnounce", "A&nnounce", "Sent dx spot announcement"},
                 {"tbWebGetProp", "Get Prop", "Get propagation forecasts"}};
    for (const auto &t : tools) {
        SCOPED_TRACE(t.name);
        const auto *tool = w.findChild<QAction *>(QLatin1String(t.name));
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->text(), QLatin1String(t.caption));
        EXPECT_EQ(tool->toolTip(), QLatin1String(t.tip));
    }
}
